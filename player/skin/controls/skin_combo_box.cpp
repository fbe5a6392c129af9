#include "skin_combo_box.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "draw_skin_bitmap.h"
#include "optional_user32.h"
#include "procedure_relay.h"
#include "skin_data.h"
#include "skinner_factory.h"
#include "strip_frame.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TSkinComBox, TSkinControl, {})

namespace {

constexpr int kFlatStyle = 1, kStripStyle = 2;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

bool IsEditClass(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return _wcsicmp(name, L"Edit") == 0;
}

// The combo is not of the simple kind (CBS_SIMPLE is 1; a drop-down style has bit 1).
bool HasDropDown(DWORD style) {
    return (style & 1) == 0 || (style & 2) != 0;
}

// The mirrored strips are whole strips turned left to right, so their frames come in reverse
// order: frame f of the state is the mirror's frame (count + 1 - f).
int MirroredFrame(int frame, int frameCount) {
    const int count = std::max(frameCount, 1);
    return frame >= 1 && frame <= count ? count + 1 - frame : frame;
}

}  // namespace

TSkinComBox::TSkinComBox(tk::TComponent* owner) : TSkinControl(owner) {}

TSkinComBox::~TSkinComBox() {
    ReleaseEdit();
    FreeListSkinners(false);
}

void TSkinComBox::Notification(tk::TComponent* component, tk::TOperation operation) {
    TSkinControl::Notification(component, operation);
    if (operation != tk::TOperation::opRemove) return;
    if (component == ListSkinner) ListSkinner = nullptr;
    if (component == DropListSkinner) DropListSkinner = nullptr;
}

bool TSkinComBox::ReadComboInfo() {
    const auto getInfo = OptionalUser32Functions().getComboBoxInfo;
    ComboInfo = COMBOBOXINFO{};
    ComboInfo.cbSize = sizeof ComboInfo;
    return getInfo != nullptr && Handle != nullptr && getInfo(Handle, &ComboInfo);
}

// The edit the combo reports, else its first child of class "Edit" (the edit of an extended
// combo box is one the combo does not report). The first child window as such may be anything:
// a drop-down list has no edit at all.
HWND TSkinComBox::InnerEdit() {
    if (Handle == nullptr) return nullptr;
    if (ReadComboInfo()) {
        HWND item = ComboInfo.hwndItem;
        if (item != nullptr && item != Handle && IsEditClass(item)) return item;
    }
    for (HWND child = GetTopWindow(Handle); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsEditClass(child)) return child;
    return nullptr;
}

// A Unicode combo keeps its inner edit as it is.
void TSkinComBox::SubclassEdit() {
    if (IsUnicode || editRelay_ != nullptr) return;
    HWND edit = InnerEdit();
    if (edit == nullptr) return;
    editRelay_ =
        ProcedureRelay::InstallFor(tk::MakeWndMethod<TSkinComBox, &TSkinComBox::EditWndProc>(this), edit, false);
    if (editRelay_ != nullptr) EditWindow = edit;
}

void TSkinComBox::ReleaseEdit() {
    if (editRelay_ != nullptr) editRelay_->Release();
    editRelay_ = nullptr;
    EditWindow = nullptr;
}

void TSkinComBox::EditWndProc(tk::TMessage& message) {
    ProcedureRelay* relay = editRelay_;
    if (relay == nullptr) return;
    message.Result = CallWindowProcA(relay->OldWndProc(), EditWindow, message.Msg, message.WParam, message.LParam);
    switch (message.Msg) {
        case WM_PAINT:
            if (SkinActive) PaintFrame(nullptr);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            SetPressed(message.Msg != WM_LBUTTONUP);
            break;
        case WM_NCDESTROY:
            // The edit is gone before the skinner lets go of it.
            ReleaseEdit();
            break;
        default:
            break;
    }
}

TSkinControl* TSkinComBox::MakeListSkinner(const wchar_t* className, HWND list) {
    // Owned by this skinner's owner and by this skinner alone: not listed by the form skinner,
    // which would otherwise free it a second time.
    TSkinControl* skinner = CreateSkinnerOfClass(className, Owner());
    if (skinner == nullptr) return nullptr;
    skinner->FreeNotification(this);
    skinner->AttachWindow(list, SkinData, nullptr, Canvas);
    return skinner;
}

void TSkinComBox::FreeListSkinners(bool restore) {
    for (TSkinControl** slot : {&ListSkinner, &DropListSkinner}) {
        TSkinControl* skinner = *slot;
        *slot = nullptr;
        if (skinner == nullptr) continue;
        if (restore && skinner->State != scWindowDestroyed) skinner->RestoreColor();
        delete skinner;
    }
}

void TSkinComBox::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    if (Attached) return;
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    if (Handle == nullptr) return;
    WindowStyle = static_cast<DWORD>(WindowLongOf(Handle, GWL_STYLE));
    if (HasDropDown(WindowStyle)) {
        if ((WindowStyle & CBS_DROPDOWN) != 0 && ReadComboInfo())
            DropListSkinner = MakeListSkinner(L"TComboxScrollBar", ComboInfo.hwndList);
        SubclassEdit();
    } else if (ReadComboInfo() && ComboInfo.hwndList != nullptr && !IsPopupOrDesktopChild(ComboInfo.hwndList) &&
               (GetWindowLongW(ComboInfo.hwndList, GWL_STYLE) & WS_CHILD) != 0) {
        ListSkinner = MakeListSkinner(L"TSkinScrollbarH", ComboInfo.hwndList);
    }
}

void TSkinComBox::AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    if (Attached) return;
    TSkinControl::AttachWindow(window, data, form, canvas);
    WindowStyle = static_cast<DWORD>(WindowLongOf(Handle, GWL_STYLE));
    if (HasDropDown(WindowStyle)) SubclassEdit();
}

void TSkinComBox::RestoreColor() {
    TSkinControl::RestoreColor();
    ReleaseEdit();
    FreeListSkinners(true);
}

// The button shows pressed while the left button is down on the combo or its edit.
void TSkinComBox::SetPressed(bool pressed) {
    if (pressed) MouseState |= smPressed;
    else MouseState &= ~smPressed;
    RepaintControl();
}

void TSkinComBox::SetHot(bool hot) {
    if (hot == ((MouseState & smHot) != 0)) return;
    if (hot) {
        MouseState |= smHot;
        // A plain window hears no CM_MOUSELEAVE: the system tells it when the mouse left.
        TrackMouseLeave(Handle);
    } else {
        MouseState &= ~smHot;
    }
    RepaintControl();
}

void TSkinComBox::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case tk::CN_COMMAND:
            break;
        case WM_MOUSEMOVE: {
            Enabled = (WindowLongOf(Handle, GWL_STYLE) & WS_DISABLED) == 0;
            if (!Enabled) break;  // a disabled combo ignores the mouse
            const POINT point{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
            SetHot(PtInRect(&ButtonRect, point) != FALSE);
            break;
        }
        case WM_DRAWITEM:
        case WM_NCPAINT:
            RepaintControl();
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            SetPressed(message.Msg != WM_LBUTTONUP);
            break;
        case tk::CM_MOUSELEAVE:
        case WM_MOUSELEAVE:
            SetHot(false);
            break;
        case WM_ENABLE:
            // Disabled under the mouse: it must not come back hot or pressed when enabled again.
            if (message.WParam == 0) MouseState &= ~(smHot | smPressed);
            TSkinControl::AfterDefault(message);
            break;
        default:
            TSkinControl::AfterDefault(message);
            break;
    }
}

int TSkinComBox::ButtonState() {
    Enabled = (WindowStyle & WS_DISABLED) == 0;
    HWND focus = GetFocus();
    Focused = focus != nullptr && (focus == Handle || focus == ComboInfo.hwndItem || focus == EditWindow);
    if (!Enabled) return 3;
    if (MouseState & smPressed) return 2;
    if (Focused || (MouseState & smHot)) return 4;
    return 1;
}

void TSkinComBox::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr || Handle == nullptr) return;
    TDataSkinBorder* button = SkinData->ComboButton.get();
    if (button == nullptr || button->Image.Empty()) return;
    WindowStyle = static_cast<DWORD>(WindowLongOf(Handle, GWL_STYLE));
    WindowExStyle = static_cast<DWORD>(WindowLongOf(Handle, GWL_EXSTYLE));
    if (ReadComboInfo()) {
        ButtonRect = ComboInfo.rcButton;
        if ((ComboInfo.stateButton & STATE_SYSTEM_INVISIBLE) != 0) return;  // a simple combo has no button
    }
    if (button->Style == kFlatStyle) {
        PaintFlat(dc, rect);
        return;
    }
    const int frame = ButtonState();
    if (button->Style == kStripStyle) PaintStrip(dc, rect, frame);
    else PaintEdgeAndButton(dc, rect, frame);
}

// The composed strip over the whole control; its interior is transparent.
void TSkinComBox::PaintStrip(HDC dc, const RECT& rect, int frame) {
    const bool left = (WindowExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    TDataSkinObject* source =
        left ? SkinData->SunkEdge.get() : static_cast<TDataSkinObject*>(SkinData->ComboButton.get());
    if (source == nullptr || source->Image.Empty()) return;
    SkinPicture picture = source->Picture();
    picture.transparent = true;
    picture.tileCentre = false;
    DrawSkinPicture(dc, rect, picture, left ? MirroredFrame(frame, source->Frame) : frame);
}

void TSkinComBox::PaintEdgeAndButton(HDC dc, const RECT& rect, int frame) {
    TDataSkinBorder& button = *SkinData->ComboButton;
    const int b = GetSystemMetrics(SM_CXHSCROLL);
    const int width = Width(rect), height = Height(rect);
    const bool left = (WindowExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    RECT area{}, glyph{};
    const int saved = SaveDC(dc);
    if (left) {
        ExcludeClipRect(dc, b + 4, 2, width - 2, height - 2);
        area = RECT{0, 0, b + 2, height};
        glyph = RECT{2, 0, b + 2, height};
    } else {
        ExcludeClipRect(dc, 2, 2, width - b - 4, height - 2);
        area = RECT{width - b - 2, 0, width, height};
        glyph = RECT{width - b - 2, 0, width - 2, height};
    }
    if (TDataSkinObject* edge = SkinData->SunkEdge.get(); edge != nullptr && !edge->Image.Empty())
        DrawSkinPicture(dc, rect, edge->Picture(), frame);
    const bool mirrored = left && !button.Image2.Empty();
    BlitStripFrame(dc, area, button.Frame, mirrored ? MirroredFrame(frame, button.Frame) : frame,
                   mirrored ? button.Image2 : button.Image);
    ButtonRect = area;
    if (TDataSkinObject* extra = SkinData->ExtraImages.get(); extra != nullptr && !extra->Image.Empty()) {
        const int frames = std::max(extra->Frame, 1);
        const int w = extra->Image.Width() / frames, h = extra->Image.Height();
        const int x = glyph.left + (Width(glyph) - w) / 2, y = glyph.top + (Height(glyph) - h) / 2;
        DrawStripFrameDC(dc, RECT{x, y, x + w, y + h}, frames, frame, extra->Image);
    }
    RestoreDC(dc, saved);
}

// ComboButton Style 1: a flat outline in ButtonShadow, the rows inside it and the button's side
// in the DC's brush, and the button picture at that side.
void TSkinComBox::PaintFlat(HDC dc, const RECT& rect) {
    TDataSkinBorder& button = *SkinData->ComboButton;
    Enabled = (WindowStyle & WS_DISABLED) == 0;
    HWND focus = GetFocus();
    Focused = focus != nullptr && (focus == Handle || focus == ComboInfo.hwndItem || focus == EditWindow);
    int frame = Enabled ? 1 : 3;
    if (MouseState & smPressed) frame = 2;
    else if (Focused || (MouseState & smHot)) frame = 4;
    const int frames = std::max(button.Frame, 1);
    const int frameWidth = button.Image.Width() / frames;
    const int b = GetSystemMetrics(SM_CYVTHUMB);
    const bool left = (WindowExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    HBRUSH brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
    RECT r = rect;
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, brush);
    InflateRect(&r, -1, -1);
    RECT side = left ? RECT{r.left, r.top, r.left + b, r.bottom} : RECT{r.right - b, r.top, r.right, r.bottom};
    FillRect(dc, &side, brush);
    RECT image = left ? RECT{r.left, r.top, r.left + frameWidth, r.bottom}
                      : RECT{r.right - frameWidth, r.top, r.right, r.bottom};
    if (button.Image.Height() < b) image.bottom = image.top + button.Image.Height();
    HBRUSH shadow = CreateSolidBrush(tk::ColorToRGB(SkinData->Colours.ButtonShadow));
    FrameRect(dc, &rect, shadow);
    DeleteObject(shadow);
    ButtonRect = image;
    DrawStripFrameDC(dc, image, frames, frame, button.Image);
}

}  // namespace skin
