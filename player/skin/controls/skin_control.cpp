/*
 * Implements the base skinner's life and the drawing helpers its subclasses share. AttachControl
 * hooks a toolkit control's WindowProc through a ProcedureRelay, while AttachWindow installs a
 * relay on a plain window's procedure and keeps its ObjectInstance and OldWndProc; both register
 * with the form skinner. Every message then enters ControlWndProc, where SKIN_ENABLE flips
 * SkinActive, an inactive skinner only calls the previous procedure, and an active one runs
 * BeforeDefault, CallDefault and AfterDefault in turn. Painting goes through PaintFrame, which
 * hands the whole window, moved to (0, 0), to the subclass's PaintSkin. The destructor calls
 * Detach, which releases the relay and leaves the form's list.
 */
#include "skin_control.h"

#include <algorithm>
#include <vector>

#include "application.h"
#include "control.h"
#include "procedure_relay.h"
#include "published_properties.h"
#include "skin_data.h"
#include "text_case.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TSkinControl, tk::TComponent, {})

TSkinControl::TSkinControl(tk::TComponent* owner) : tk::TComponent(owner) {}

TSkinControl::~TSkinControl() {
    // Detaching here takes the freed skinner's procedure out of the window's chain and its entry
    // out of the form skinner's list.
    Detach();
}

// Gives the procedures back and leaves the form skinner's list.
void TSkinControl::Detach() {
    if (relay_ != nullptr) {
        // A control being destroyed frees its skinner after its own destructors ran.
        if (Control != nullptr && Control->Destroying()) relay_->ForgetControl();
        relay_->Release();
        relay_ = nullptr;
    }
    // ObjectInstance came from the relay just released, so it is cleared with it.
    ObjectInstance = nullptr;
    if (SkinForm != nullptr) SkinForm->RemoveSkinner(this);
    SkinForm = nullptr;
}

// Nothing is stored unless the owner is a TControl. Handle is set only for a windowed control, and
// IsUnicode stays false while there is no handle.
bool TSkinControl::TakeOwnerControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    auto* control = dynamic_cast<tk::TControl*>(Owner());
    if (control == nullptr) return false;
    ChangeColor = changeColor;
    SkinData = data;
    SkinForm = form;
    Canvas = canvas;
    Control = control;
    if (auto* windowed = dynamic_cast<tk::TWinControl*>(control)) Handle = windowed->Handle();
    IsUnicode = Handle != nullptr && IsWindowUnicode(Handle);
    return true;
}

void TSkinControl::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // A second attach does nothing. When the owner is not a control, nothing is hooked or
    // registered.
    if (Attached || !TakeOwnerControl(form, data, changeColor, canvas)) return;
    tk::TControl* control = Control;
    // Read before hooking so CallDefault can still reach the procedure the hook replaces. Its
    // non-null Code makes CallDefault prefer it over OldWndProc.
    OldWindowProc = control->WindowProc();
    relay_ =
        ProcedureRelay::HookControlFor(tk::MakeWndMethod<TSkinControl, &TSkinControl::ControlWndProc>(this), control);
    if (form != nullptr) form->AddSkinner(this);
    if (ChangeColor) {
        // ParentBackground is switched off before the colour is read, and SavedColor keeps what
        // RestoreColor later puts back.
        SetParentBackground(true);
        SavedColor = control->Color();
        control->SetColor(data->Colours.ButtonFace);
    }
    if (ParentBackgroundCleared) NoMouseForward = true;
    // The invalidation makes the first paint after attaching pass through the hook.
    control->Invalidate();
    Attached = true;
    State = scAttached;
}

void TSkinControl::AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    if (Attached) return;
    SkinData = data;
    Canvas = canvas;
    SkinForm = form;
    Handle = window;
    // A plain window is taken as enabled, and its text is captured once, at attach time.
    Enabled = true;
    NoMouseForward = false;
    if (form != nullptr) form->AddSkinner(this);
    IsUnicode = IsWindowUnicode(window) != FALSE;
    WindowText = WindowTextOf(window);
    relay_ = ProcedureRelay::InstallFor(tk::MakeWndMethod<TSkinControl, &TSkinControl::ControlWndProc>(this), window,
                                        IsUnicode);
    // When InstallFor returns null, ObjectInstance and OldWndProc stay null and CallDefault finds
    // no procedure to run.
    if (relay_ != nullptr) {
        ObjectInstance = relay_->Instance();
        OldWndProc = relay_->OldWndProc();
    }
    InvalidateRect(window, nullptr, TRUE);
    Attached = true;
    State = scAttached;
}

void TSkinControl::SetParentBackground(bool on) {
    if (SkinData == nullptr || (SkinData->Options() & SetBit(xoParentBackGround)) != 0) return;
    if (Control == nullptr || Control->ClassType().FindProperty(L"ParentBackground") == nullptr) return;
    if (on) {
        // Only a True value is changed and remembered, so the off branch gives back only what the
        // on branch changed. A second on call with the property already False changes nothing.
        if (IsTrueProperty(Control, L"ParentBackground")) {
            ParentBackgroundCleared = true;
            tk::SetPropByName(Control, L"ParentBackground", L"False");
        }
    } else if (ParentBackgroundCleared) {
        tk::SetPropByName(Control, L"ParentBackground", L"True");
        ParentBackgroundCleared = false;
    }
}

void TSkinControl::RestoreColor() {
    // Does nothing unless the attach gave the control the skin's colour.
    if (!ChangeColor || Control == nullptr) return;
    SetParentBackground(false);
    Control->SetColor(SavedColor);
}

void TSkinControl::ApplyColor() {
    // The repaint happens even when ChangeColor is off.
    if (ChangeColor && Control != nullptr && SkinData != nullptr) Control->SetColor(SkinData->Colours.ButtonFace);
    RepaintControl();
}

void TSkinControl::ControlWndProc(tk::TMessage& message) {
    // Handled before the SkinActive test so an inactive skinner can be switched on again. Any
    // wParam above 0 means on, and the previous procedure never sees this message.
    if (message.Msg == SKIN_ENABLE) {
        SkinActive = message.WParam > 0;
        SkinActiveChanged();
        if (SkinActive) RepaintControl();
        return;
    }
    // While inactive, neither hook runs, so SKIN_QUERY also goes on to the previous procedure
    // unanswered.
    if (!SkinActive) {
        CallDefault(message);
        return;
    }
    // AfterDefault runs after the previous procedure, so it sees the result and can paint over
    // what the control drew.
    if (BeforeDefault(message)) {
        CallDefault(message);
        AfterDefault(message);
    }
}

void TSkinControl::CallDefault(tk::TMessage& message) {
    // A toolkit-control attach takes precedence. When neither procedure is set, message.Result is
    // left as it was.
    if (OldWindowProc.Code != nullptr) {
        OldWindowProc(message);
        return;
    }
    if (OldWndProc != nullptr)
        message.Result = CallWindowProcA(OldWndProc, Handle, message.Msg, message.WParam, message.LParam);
}

void TSkinControl::ShowPressed(bool pressed) {
    if (pressed) MouseState |= smPressed;
    else MouseState &= ~smPressed;
    PaintFrame(nullptr);
}

void TSkinControl::PressAfterDefault(tk::TMessage& message) {
    CallDefault(message);
    ShowPressed(true);
}

bool TSkinControl::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        // The previous procedure runs first. The skinner then goes inactive so later messages pass
        // straight through, and it gives the colour back. Returning false keeps CallDefault from
        // running a second time.
        case WM_NCDESTROY:
            CallDefault(message);
            SkinActive = false;
            State = scWindowDestroyed;
            RestoreColor();
            return false;
        case SKIN_QUERY:
            // A result of 1 tells the sender that the window already wears a skinner (TSkinEdit
            // checks for it before skinning a spin button).
            message.Result = 1;
            return false;
        default:
            return true;
    }
}

void TSkinControl::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_SETTEXT:
        case tk::CM_ENABLEDCHANGED:
            RepaintControl();
            break;
        case WM_PAINT:
            // A non-zero wParam is used as the DC to paint on. For 0, PaintFrame fetches the
            // window DC.
            PaintFrame(reinterpret_cast<HDC>(message.WParam));
            break;
        default:
            break;
    }
}

void TSkinControl::PaintFrame(HDC dc) {
    RECT rect{};
    // The screen rectangle is saved and then moved to the origin: (100, 50)-(300, 72) becomes (0,
    // 0)-(200, 22).
    if (Handle == nullptr || !GetWindowRect(Handle, &rect)) return;
    WindowRect = rect;
    OffsetRect(&rect, -rect.left, -rect.top);
    HDC windowDc = nullptr;
    // The window DC fetched here is released even when PaintSkin throws. A DC passed in by the
    // caller is never released here.
    try {
        if (dc == nullptr) {
            windowDc = GetWindowDC(Handle);
            dc = windowDc;
        }
        PaintSkin(dc, rect);
    } catch (...) {
        // A skinner that cannot paint leaves the window as it is.
    }
    if (windowDc != nullptr) ReleaseDC(Handle, windowDc);
}

void TSkinControl::PaintSkin(HDC, const RECT&) {}

void TSkinControl::RepaintControl() {
    // A helper control takes the invalidation in place of the window. UpdateWindow paints at once
    // instead of waiting for the next WM_PAINT.
    if (HelperControl != nullptr) {
        HelperControl->Invalidate();
    } else if (Handle != nullptr) {
        InvalidateRect(Handle, nullptr, TRUE);
        UpdateWindow(Handle);
    }
}

// ---- helpers ------------------------------------------------------------------------------

void TSkinControl::FillColor(HDC dc, const RECT& rect, tk::TColor colour) {
    HBRUSH brush = CreateSolidBrush(tk::ColorToRGB(colour));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void TSkinControl::FrameColor(HDC dc, const RECT& rect, tk::TColor colour) {
    HBRUSH brush = CreateSolidBrush(tk::ColorToRGB(colour));
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void TSkinControl::FrameFlatOutline(HDC dc, const RECT& rect, int whiteRows) {
    RECT r = rect;
    FrameColor(dc, r, SkinData->Colours.ButtonShadow);
    // Each white row is one pixel further in. With whiteRows 2 on a 100x20 rect, the shadow row
    // lies on the outer edge, and the white rows lie on 98x18 and 96x16.
    for (int row = 0; row < whiteRows; ++row) {
        InflateRect(&r, -1, -1);
        FrameColor(dc, r, tk::clWhite);
    }
}

void TSkinControl::FillSkinColor(HDC dc, const RECT& rect) {
    if (SkinData != nullptr) FillColor(dc, rect, SkinData->Colours.ButtonFace);
}

void TSkinControl::FillParentColor(HDC dc, const RECT& rect) {
    // With no skin data, clBtnFace is the fallback.
    const tk::TColor face = SkinData != nullptr ? SkinData->Colours.ButtonFace : tk::clBtnFace;
    FillColor(dc, rect, ParentColorOf(face));
}

tk::TColor TSkinControl::ParentColorOf(tk::TColor fallback) const {
    if (Control == nullptr || Control->Parent() == nullptr) return fallback;
    const tk::PropInfo* info = Control->Parent()->ClassType().FindProperty(L"Color");
    // Only an integer-kind Color is read. A missing or differently typed property gives the
    // fallback.
    if (info == nullptr || info->kind != tk::PropKind::Integer) return fallback;
    return static_cast<tk::TColor>(tk::GetOrdPropByName(Control->Parent(), L"Color"));
}

LONG TSkinControl::WindowLongOf(HWND window, int index) const {
    return IsUnicode ? GetWindowLongW(window, index) : GetWindowLongA(window, index);
}

void TSkinControl::DrawTextFocus(HDC dc, UINT flags, const RECT& rect) {
    RECT text = rect;
    // DT_CALCRECT only measures: text keeps rect's top-left and takes the text's size.
    DrawTextW(dc, WindowText.c_str(), static_cast<int>(WindowText.size()), &text, flags | DT_CALCRECT | DT_NOCLIP);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int textWidth = text.right - text.left, textHeight = text.bottom - text.top;
    // Rect 100x20 and text 40x14 with DT_CENTER give an offset of (30, 2). DT_RIGHT moves only
    // horizontally, and left-aligned text stays put.
    if (flags & DT_CENTER) OffsetRect(&text, (width - textWidth) / 2, (height - textHeight) / 2 - 1);
    else if (flags & DT_RIGHT) OffsetRect(&text, width - textWidth, 0);
    // The rectangle is widened by 2 and heightened by 1 around the text, then clipped so it never
    // leaves rect.
    InflateRect(&text, 2, 1);
    RECT clipped{};
    IntersectRect(&clipped, &text, &rect);
    DrawFocusRect(dc, &clipped);
}

void TSkinControl::ForwardMouseDown(const tk::TMessage& message) {
    if (Control == nullptr) return;
    // Casting to short keeps positions left of or above the control negative.
    int x = static_cast<short>(LOWORD(message.LParam));
    int y = static_cast<short>(HIWORD(message.LParam));
    // Past 32767 the 16-bit position in lParam wraps; the cursor still knows where it is.
    if (Control->Width() > 32768 || Control->Height() > 32768) {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (Handle != nullptr) ScreenToClient(Handle, &cursor);
        x = cursor.x;
        y = cursor.y;
    }
    Control->MouseDown(tk::TMouseButton::mbLeft, static_cast<unsigned>(message.WParam), x, y);
}

std::wstring TSkinControl::WindowTextOf(HWND window) {
    // The buffer holds the exact length plus the terminator. The result is cut to what
    // GetWindowTextW really returned, and never below 0.
    if (tk::TApplication::Win32Platform() == VER_PLATFORM_WIN32_NT) {
        const int length = GetWindowTextLengthW(window);
        if (length <= 0) return {};
        std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
        const int got = GetWindowTextW(window, text.data(), length + 1);
        return std::wstring(text.data(), static_cast<size_t>(std::max(got, 0)));
    }
    // Without the NT call, at most 1000 bytes are requested from the window, then converted from
    // the ANSI code page.
    char text[1001] = {};
    const LRESULT got = SendMessageA(window, WM_GETTEXT, 1000, reinterpret_cast<LPARAM>(text));
    const int size = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(got), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(got), wide.data(), size);
    return wide;
}

bool TSkinControl::IsPopupOrDesktopChild(HWND window) {
    if ((GetWindowLongW(window, GWL_STYLE) & WS_POPUP) != 0) return true;
    // The desktop's handle differs between systems: ask for it, never assume it.
    return GetParent(window) == GetDesktopWindow();
}

void TSkinControl::CopyBitmap(tk::TBitmap& source, tk::TBitmap& target) {
    // The pixel format is set before the size, and then the whole source is copied at (0, 0), so
    // the target ends up the source's size.
    target.SetPixelFormat(source.PixelFormat());
    target.SetSize(source.Width(), source.Height());
    BitBlt(target.Canvas().Handle(), 0, 0, source.Width(), source.Height(), source.Canvas().Handle(), 0, 0, SRCCOPY);
}

}  // namespace skin
