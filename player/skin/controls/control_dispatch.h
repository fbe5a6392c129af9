// The control dispatch: the walks that give each control and child window of a skinned window
// its control skinner. Toolkit forms are walked through their components and tab order, windows
// without toolkit objects through their child windows and Win32 class names. Which skinner a
// control gets is decided in dispatch_rules.h, and the skinner is made by skinner_factory.h.
//
// The program steers the walk through the skin data: DisableTag keeps a control and everything
// below it native, OnSkinControl may hand over a skinner of its own, Skin3rd names skin types for
// classes, and SkinControls switches kinds of skinners off.
#pragma once

#include <windows.h>

namespace tk {
class TComponent;
class TControl;
class TCustomForm;
class TWinControl;
}  // namespace tk

namespace skin {

class TSkinControl;
class TSkinData;
class TWinSkinForm;
struct SkinnerChoice;

class ControlDispatch {
public:
    explicit ControlDispatch(TWinSkinForm& form);

    // The whole walk for a toolkit form: dead skinners freed, its components, then its tab order.
    void SkinFormControls(tk::TCustomForm& form);
    // Each TControl component of owner, in component order.
    void SkinComponents(tk::TComponent& owner);
    // Each child control of parent, in order.
    void SkinChildren(tk::TWinControl& parent);
    // The decision chain for one control.
    void SkinChildControls(tk::TComponent* component, tk::TControl* parent);
    // Each WS_CHILD child window in z-order.
    void SkinChildWindows(HWND window);
    // One window without a toolkit object, by its Win32 class.
    void SkinWindowByClass(HWND window);
    // SKIN_RESKINSCROLL: the scroll-bar skinner of window made again.
    void ReskinScrollbar(HWND window);

private:
    // Makes and attaches the skinner a choice names; none when the factory has no such class.
    TSkinControl* Attach(const SkinnerChoice& choice, tk::TControl& control);
    void Apply(const SkinnerChoice& choice, tk::TControl& control);
    void TagDisabledGroup(tk::TControl& control);
    bool InsideDisabled(const tk::TControl& control) const;
    bool AskProgram(tk::TControl& control, tk::TControl* parent);

    TWinSkinForm& form_;
    TSkinData& data_;
};

}  // namespace skin
