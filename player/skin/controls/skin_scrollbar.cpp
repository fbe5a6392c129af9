/*
 * Skins a scrolling control. It lays a TWScrollbar panel over each native bar, and it can swap the
 * control's FixedColor for the skin's ButtonFace. AttachScrolling hooks the control, decides
 * DrawBorder and then creates both panels. BeforeDefault takes over WM_NCPAINT when DrawBorder is
 * set: it paints the flat border and the corner after the native frame. Without the border,
 * AfterDefault paints only the corner. Size, position, visibility and enabled messages keep the
 * panels placed. Scroll and wheel messages repaint them. RestoreColor writes FixedColor back
 * before releasing the panels, and the destructor frees them.
 */
#include "skin_scrollbar.h"

#include <string>

#include "control.h"
#include "form_skinner_seam.h"
#include "published_properties.h"
#include "skin_data.h"
#include "text_case.h"
#include "w_scrollbar.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TSkinScrollbar, TSkinControl, {})

namespace {

// True only when the control's class has a property of that name of integer kind; a null control
// gives false.
bool HasIntegerProperty(tk::TControl* control, const wchar_t* name) {
    const tk::PropInfo* info = control != nullptr ? control->ClassType().FindProperty(name) : nullptr;
    return info != nullptr && info->kind == tk::PropKind::Integer;
}

}  // namespace

TSkinScrollbar::TSkinScrollbar(tk::TComponent* owner) : TSkinControl(owner) {}

TSkinScrollbar::~TSkinScrollbar() {
    FreePanels(HorzBar, VertBar);
}

void TSkinScrollbar::AttachControl(TWinSkinForm* form, TSkinData* data, bool, tk::TCanvas* canvas) {
    AttachScrolling(dynamic_cast<tk::TControl*>(Owner()), data, form, canvas);
}

void TSkinScrollbar::AttachScrolling(tk::TControl* control, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    // Only the skinner's own owner is attached, and only once.
    if (Attached || control == nullptr || control != Owner() || data == nullptr) return;
    // Registers with the form skinner and puts this skinner in front of the control's WindowProc.
    TSkinControl::AttachControl(form, data, false, canvas);
    if (!Attached) return;
    // BorderStyle is lowercased first, so any casing of "bsNone" counts. A TImageScrollBox never
    // gets the flat border.
    DrawBorder = Lower(tk::GetEnumPropByName(control, L"BorderStyle")) != L"bsnone" &&
                 control->ClassName() != L"TImageScrollBox";
    TakeFixedColor();
    HorzBar = new TWScrollbar(this);
    VertBar = new TWScrollbar(this);
    HorzBar->AttachBar(this, control, bkHorizontal);
    VertBar->AttachBar(this, control, bkVertical);
    // A control that is hidden at attach starts with both panels hidden.
    for (TWScrollbar* bar : {HorzBar, VertBar}) {
        bar->FollowEnabled(control);
        if (!control->Visible()) bar->HidePanel();
    }
}

// The old FixedColor goes into SavedColor, and ChangeColor marks that RestoreColor must write it
// back. A control without the property is left untouched.
void TSkinScrollbar::TakeFixedColor() {
    if (!HasIntegerProperty(Control, L"FixedColor")) return;
    SavedColor = tk::GetOrdPropByName(Control, L"FixedColor");
    ChangeColor = true;
    tk::SetPropByName(Control, L"FixedColor", std::to_wstring(SkinData->Colours.ButtonFace));
}

void TSkinScrollbar::RestoreColor() {
    // Clearing ChangeColor makes a second restore write nothing. The colour goes back before the
    // base restore and before the panels are released.
    if (ChangeColor && Control != nullptr) tk::SetPropByName(Control, L"FixedColor", std::to_wstring(SavedColor));
    ChangeColor = false;
    TSkinControl::RestoreColor();
    // The last argument tells ReleasePanels whether the control's window is already destroyed.
    ReleasePanels(HorzBar, VertBar, State == scWindowDestroyed);
}

void TSkinScrollbar::ApplyColor() {
    TakeFixedColor();
    RepaintControl();
}

bool TSkinScrollbar::BeforeDefault(tk::TMessage& message) {
    if (message.Msg == WM_NCPAINT && DrawBorder) {
        // The default pass draws the native frame and bars first, so the border and corner land on
        // top. Returning false keeps the default from running a second time.
        CallDefault(message);
        HDC dc = GetWindowDC(Handle);
        if (dc != nullptr) {
            PaintBorder(dc);
            PaintCorner(dc);
            ReleaseDC(Handle, dc);
        }
        return false;
    }
    return TSkinControl::BeforeDefault(message);
}

void TSkinScrollbar::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            PlacePanels(HorzBar, VertBar, Handle);
            return;
        case WM_NCPAINT: {
            // Reached only without the border: the native frame drew its own corner box.
            HDC dc = GetWindowDC(Handle);
            if (dc != nullptr) {
                PaintCorner(dc);
                ReleaseDC(Handle, dc);
            }
            return;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            ShowScrolledPart(HorzBar, VertBar, message);
            return;
        case WM_MOUSEWHEEL:
            RepaintShownPanels(HorzBar, VertBar);
            return;
        case tk::CM_VISIBLECHANGED:
            // A nonzero WParam means the control became visible.
            if (message.WParam != 0) {
                PlacePanels(HorzBar, VertBar, Handle);
            } else {
                HidePanels(HorzBar, VertBar);
            }
            return;
        case tk::CM_ENABLEDCHANGED:
            for (TWScrollbar* bar : {HorzBar, VertBar})
                if (bar != nullptr) bar->FollowEnabled(Control);
            return;
        case tk::CM_RECREATEWND:
            // Posted rather than sent, so the form handles the reskin after this message ends,
            // with the old handle in WParam.
            if (SkinForm != nullptr && SkinForm->WindowHandle() != nullptr)
                PostMessageW(SkinForm->WindowHandle(), SKIN_RESKINSCROLL, reinterpret_cast<WPARAM>(Handle), 0);
            return;
        case SKIN_FRAMEREGION:
            // A SKIN_FRAMEREGION without kSkinMagic in LParam goes on to the base handler.
            if (message.LParam != kSkinMagic) break;
            if (message.WParam != 0) PaintBorder(reinterpret_cast<HDC>(message.WParam));
            message.Result = kSkinMagic;
            return;
        default:
            break;
    }
    TSkinControl::AfterDefault(message);
}

// Draws two one-pixel rings: ButtonShadow outside and ButtonFace inside. The window rectangle is
// shifted to start at 0,0; a window at (100,50)-(300,250) becomes (0,0)-(200,200), with the inner
// ring at (1,1)-(199,199).
void TSkinScrollbar::PaintBorder(HDC dc) {
    RECT r{};
    if (SkinData == nullptr || !GetWindowRect(Handle, &r)) return;
    OffsetRect(&r, -r.left, -r.top);
    HBRUSH shadow = CreateSolidBrush(tk::ColorToRGB(SkinData->Colours.ButtonShadow));
    FrameRect(dc, &r, shadow);
    DeleteObject(shadow);
    InflateRect(&r, -1, -1);
    HBRUSH face = CreateSolidBrush(tk::ColorToRGB(SkinData->Colours.ButtonFace));
    FrameRect(dc, &r, face);
    DeleteObject(face);
}

void TSkinScrollbar::PaintCorner(HDC dc) {
    RECT corner;
    if (PanelCorner(HorzBar, VertBar, Handle, corner)) FillSkinColor(dc, corner);
}

// A panel that is not yet shown while the window style has that bar is placed, which covers a bar
// that has just appeared. A shown panel is only repainted.
void TSkinScrollbar::PaintSkin(HDC dc, const RECT&) {
    const LONG style = WindowLongOf(Handle, GWL_STYLE);
    if (HorzBar != nullptr) {
        if (HorzBar->Shown) HorzBar->Repaint();
        else if ((style & WS_HSCROLL) != 0) HorzBar->Place(Handle);
    }
    if (VertBar != nullptr) {
        if (VertBar->Shown) VertBar->Repaint();
        else if ((style & WS_VSCROLL) != 0) VertBar->Place(Handle);
    }
    PaintCorner(dc);
}

}  // namespace skin
