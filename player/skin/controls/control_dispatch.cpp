/*
 * Walks a skinned form's controls and child windows and attaches a skinner to each one the rules
 * pick. SkinFormControls frees the form's transient skinners, walks the form's components and then
 * its tab-order list. Each control passes through SkinChildControls: the disable tag, the parent
 * chain, handle creation and the program's OnSkinControl hook come before ChooseSkinner decides.
 * Apply then places the child walk before or after the attach as the choice's Walk says, recursing
 * through SkinChildren and SkinComponents. Windows without toolkit objects go through
 * SkinWindowByClass and ChooseWindowSkinner instead.
 */
#include "control_dispatch.h"

#include <vector>

#include "control.h"
#include "control_of_window.h"
#include "dispatch_rules.h"
#include "form.h"
#include "published_properties.h"
#include "skin_control.h"
#include "skin_data.h"
#include "skin_obj_image.h"
#include "skinner_factory.h"
#include "text_case.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin {

namespace {

// The child controls as they are now: skinning may change the list under the walk.
std::vector<tk::TControl*> ChildrenOf(tk::TControl& control) {
    std::vector<tk::TControl*> children;
    // Only windowed controls hold children here; any other control gives an empty vector.
    if (auto* parent = dynamic_cast<tk::TWinControl*>(&control))
        for (int i = 0; i < parent->ControlCount(); ++i) children.push_back(parent->Controls(i));
    return children;
}

}  // namespace

// The form's component walk reaches controls whatever their parent: one placed inside a control
// tagged to stay native stays native with it.
bool ControlDispatch::InsideDisabled(const tk::TControl& control) const {
    // Starts at the parent: a control carrying the tag itself is caught earlier in
    // SkinChildControls, where TagDisabledGroup also runs.
    for (const tk::TControl* p = control.Parent(); p != nullptr; p = p->Parent())
        if (p->Tag() == data_.DisableTag()) return true;
    return false;
}

namespace {

// A control without an allocated handle counts as having no scroll bars, and no handle is created
// here to find out.
bool HasScrollBarsOrIsTree(tk::TControl& control) {
    if (IsKindOf(control.ClassType(), L"TCustomTreeView")) return true;
    auto* windowed = dynamic_cast<tk::TWinControl*>(&control);
    if (windowed == nullptr || !windowed->HandleAllocated()) return false;
    return (GetWindowLongW(windowed->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

}  // namespace

// The form must already have skin data when the dispatch is built, since the pointer is
// dereferenced here and data_ keeps that one object.
ControlDispatch::ControlDispatch(TWinSkinForm& form) : form_(form), data_(*form.SkinData()) {}

void ControlDispatch::SkinFormControls(tk::TCustomForm& form) {
    form_.FreeTransientSkinners();
    SkinComponents(form);
    // Controls already skinned by the component walk are stopped again by IsControlSkinned in
    // SkinChildControls, so the second walk does not stack skinners.
    std::vector<tk::TWinControl*> tabOrder;
    form.GetTabOrderList(tabOrder);
    for (tk::TWinControl* control : tabOrder)
        if (!form_.IsWindowHandled(control)) SkinChildControls(control, &form);
}

void ControlDispatch::SkinComponents(tk::TComponent& owner) {
    // The controls are collected first, so components added while skinning do not shift the
    // indices being read.
    std::vector<tk::TControl*> controls;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* control = dynamic_cast<tk::TControl*>(owner.Components(i))) controls.push_back(control);
    // Null when the owner is not itself a control; the parent argument is only handed on to
    // OnSkinControl.
    auto* ownerControl = dynamic_cast<tk::TControl*>(&owner);
    for (tk::TControl* control : controls) SkinChildControls(control, ownerControl);
    // The owner-drawn popup menus (xcPopupMenu) come with the skinned menu items.
}

void ControlDispatch::SkinChildren(tk::TWinControl& parent) {
    for (tk::TControl* child : ChildrenOf(parent)) SkinChildControls(child, &parent);
}

// A radio or check group tagged to stay native takes its buttons along.
void ControlDispatch::TagDisabledGroup(tk::TControl& control) {
    auto* group = dynamic_cast<tk::TWinControl*>(&control);
    if (group == nullptr || group->ControlCount() == 0) return;
    const std::wstring name = Lower(control.ClassName());
    // A substring match on the lower-cased class name, so for example tdbradiogroup matches too.
    if (name.find(L"radiogroup") == std::wstring::npos && name.find(L"checkgroup") == std::wstring::npos) return;
    // Each child's own tag is overwritten, so the tag check below keeps every button native when
    // it is reached.
    for (int i = 0; i < group->ControlCount(); ++i) group->Controls(i)->SetTag(data_.DisableTag());
}

void ControlDispatch::SkinChildControls(tk::TComponent* component, tk::TControl* parent) {
    auto* control = dynamic_cast<tk::TControl*>(component);
    if (control == nullptr) return;
    if (control->Tag() == data_.DisableTag()) {
        TagDisabledGroup(*control);
        return;
    }
    if (InsideDisabled(*control)) return;
    // Skipping controls that already have a skinner keeps the component walk and the tab-order
    // walk from skinning a control twice.
    if (control->Parent() == nullptr || form_.IsControlSkinned(control)) return;
    if (auto* windowed = dynamic_cast<tk::TWinControl*>(control)) {
        try {
            // The window is made before the rules run because StyleOf and HasBorder read the style
            // and rectangles only when a handle exists.
            windowed->HandleNeeded();
        } catch (...) {
            return;  // a control without a window is left alone; the walk goes on
        }
    }
    if (AskProgram(*control, parent)) return;
    const SkinnerChoice choice = ChooseSkinner(data_, *control);
    // An undecided choice means no rule matched: the control stays native and its children are not
    // walked from here.
    if (choice.Decided) Apply(choice, *control);
}

// OnSkinControl may hand over a skinner of the program's own.
bool ControlDispatch::AskProgram(tk::TControl& control, tk::TControl* parent) {
    if (!data_.OnSkinControl) return false;
    tk::TComponent* given = nullptr;
    // given stays null unless the hook fills it, and anything that is not a TSkinControl counts as
    // declined.
    data_.OnSkinControl(&form_, &data_, parent, &control, Upper(control.ClassName()), given);
    auto* skinner = dynamic_cast<TSkinControl*>(given);
    if (skinner == nullptr) return false;
    form_.AddSkinner(skinner);
    skinner->AttachControl(&form_, &data_, skinner->ChangeColor, form_.ControlCanvas());
    // Only panel kinds get their children walked after a program skinner; other containers are
    // left to the form's other walks.
    if (auto* panel = dynamic_cast<tk::TWinControl*>(&control); panel && IsKindOf(control.ClassType(), L"TCustomPanel"))
        SkinChildren(*panel);
    return true;
}

void ControlDispatch::Apply(const SkinnerChoice& choice, tk::TControl& control) {
    auto* windowed = dynamic_cast<tk::TWinControl*>(&control);
    // Set before any attach, so the skinner finds the control already transparent.
    if (choice.SetTransparent) tk::SetPropByName(&control, L"Transparent", L"True");
    switch (choice.Walk) {
        case ChildWalk::ChildrenFirst:
            if (windowed != nullptr) SkinChildren(*windowed);
            Attach(choice, control);
            return;
        case ChildWalk::ChildrenAfter:
        // Treated exactly as ChildrenAfter.
        case ChildWalk::EachChildAfter:
            Attach(choice, control);
            if (windowed != nullptr) SkinChildren(*windowed);
            return;
        case ChildWalk::ComponentsAfter:
            Attach(choice, control);
            SkinComponents(control);
            return;
        case ChildWalk::EmbedScrollbars:
            // The control itself gets no skinner; each direct child with a scroll style, or a tree
            // view, gets TSkinScrollbar, and grandchildren are not walked.
            for (tk::TControl* child : ChildrenOf(control)) {
                SkinnerChoice bar;
                bar.Decided = true;
                bar.Skinner = L"TSkinScrollbar";
                if (HasScrollBarsOrIsTree(*child)) Attach(bar, *child);
            }
            return;
        case ChildWalk::RadioChildren:
        case ChildWalk::CheckChildren:
            for (tk::TControl* child : ChildrenOf(control))
                Attach(ChooseGroupChild(data_, child->ClassName(), choice.Walk), *child);
            Attach(choice, control);
            return;
        case ChildWalk::None:
            Attach(choice, control);
            return;
    }
}

TSkinControl* ControlDispatch::Attach(const SkinnerChoice& choice, tk::TControl& control) {
    // An empty name is a decided native: nothing is made.
    if (choice.Skinner.empty()) return nullptr;
    // A window attach makes the skinner with the form as owner; otherwise the control is the
    // owner.
    if (choice.AsWindow) {
        auto* windowed = dynamic_cast<tk::TWinControl*>(&control);
        if (windowed == nullptr) return nullptr;
        TSkinControl* skinner = CreateSkinnerOfClass(choice.Skinner, &form_);
        if (skinner != nullptr) skinner->AttachWindow(windowed->Handle(), &data_, &form_, form_.ControlCanvas());
        return skinner;
    }
    TSkinControl* skinner = CreateSkinnerOfClass(choice.Skinner, &control);
    if (skinner == nullptr) return nullptr;
    // Which glyphs a control of another family takes is known only here.
    if (auto* glyphs = dynamic_cast<TSkinObjImage*>(skinner)) glyphs->ImageKind = choice.ImageKind;
    skinner->AttachControl(&form_, &data_, choice.WithColour, form_.ControlCanvas());
    return skinner;
}

void ControlDispatch::SkinChildWindows(HWND window) {
    for (HWND child = GetTopWindow(window); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & WS_CHILD) != 0) SkinWindowByClass(child);
}

void ControlDispatch::SkinWindowByClass(HWND window) {
    // A window that already has a skinner is skipped, so repeated calls do not stack skinners.
    if (window == nullptr || form_.FindSkinnerByWindow(window) != nullptr) return;
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const WindowChoice choice = ChooseWindowSkinner(data_, LowerClassNameOf(window), style);
    if (choice.ChildWindowsFirst) SkinChildWindows(window);
    if (choice.ButtonFaceColour)
        if (tk::TWinControl* control = ControlOfWindow(window)) control->SetColor(data_.Colours.ButtonFace);
    if (choice.Skinner.empty()) return;
    // FirstChild puts the skinner on the window's first child; with no child nothing is attached.
    HWND target = choice.FirstChild ? GetWindow(window, GW_CHILD) : window;
    if (target == nullptr) return;
    if (TSkinControl* skinner = CreateSkinnerOfClass(choice.Skinner, &form_))
        skinner->AttachWindow(target, &data_, &form_, form_.ControlCanvas());
}

void ControlDispatch::ReskinScrollbar(HWND window) {
    const auto& skinners = form_.Skinners();
    // Walks from the newest skinner back, so only the latest one on this window is replaced.
    for (auto it = skinners.rbegin(); it != skinners.rend(); ++it) {
        TSkinControl* old = *it;
        if (old->Handle != window) continue;
        // The kind and control are read before the delete, since old is not touched after it.
        const bool listView = IsKindOf(old->ClassType(), L"TSkinListView");
        tk::TControl* control = old->Control;
        form_.RemoveSkinner(old);
        delete old;
        if (control == nullptr) return;
        SkinnerChoice choice;
        choice.Decided = true;
        choice.Skinner = listView ? L"TSkinListView" : L"TSkinScrollbar";
        Attach(choice, *control);
        return;
    }
}

}  // namespace skin
