// TSkinComBox: a combo box whose border and drop-down button come from the skin. With both a
// "SunkEdge" and a "ComboButton" in the skin the model composes the combo strip (ComboButton
// Style 2): the whole control is drawn from it, the interior left to the combo, and a
// WS_EX_LEFTSCROLLBAR combo takes the strip's mirror (the button on the left). Style 1 draws a
// flat outline with the button picture; any other Style the sunken edge with the button strip
// and the "ExtraImages" arrow. Button frames: 1 normal, 2 pressed, 3 disabled, 4 hot or focused.
//
// The skinner tracks the button's hot and pressed states itself; a disabled combo ignores the
// mouse. The inner edit of a drop-down combo (an ANSI window only) is subclassed so that its
// painting and presses repaint the combo. The lists' scroll bars get the scroll-bar skinners
// when the skin engine has them (made by name; none means the list keeps its native bars).
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class ProcedureRelay;

class TSkinComBox : public TSkinControl {
    TK_CLASS(TSkinComBox)
public:
    explicit TSkinComBox(tk::TComponent* owner);
    ~TSkinComBox() override;
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    DWORD WindowStyle = 0, WindowExStyle = 0;  // read again at every paint
    COMBOBOXINFO ComboInfo{};
    RECT ButtonRect{};                        // the button as last painted (hot tracking)
    HWND EditWindow = nullptr;                // the subclassed inner edit, or none
    TSkinControl* ListSkinner = nullptr;      // a simple combo's list
    TSkinControl* DropListSkinner = nullptr;  // the drop-down list

protected:
    void Notification(tk::TComponent* component, tk::TOperation operation) override;

private:
    bool ReadComboInfo();
    // The inner edit of COMBOBOXINFO (never the combo itself or a window of another class).
    HWND InnerEdit();
    void SubclassEdit();
    void ReleaseEdit();
    void EditWndProc(tk::TMessage& message);
    TSkinControl* MakeListSkinner(const wchar_t* className, HWND list);
    void FreeListSkinners(bool restore);
    void SetHot(bool hot);
    void SetPressed(bool pressed);
    int ButtonState();
    void PaintFlat(HDC dc, const RECT& rect);
    void PaintStrip(HDC dc, const RECT& rect, int frame);
    void PaintEdgeAndButton(HDC dc, const RECT& rect, int frame);

    ProcedureRelay* editRelay_ = nullptr;
};

}  // namespace skin
