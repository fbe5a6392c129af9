/*
 * Draws push buttons from the skin and runs their press and click by itself. MouseState bits
 * smPressed and smHot carry the press and hover. Mouse, key and capture messages set these bits.
 * PaintSkin reads them through ReadFaceState and PushButtonFrame, composes face and caption in
 * FaceBitmap, and blits the result to the window.
 */
#include "skin_button.h"

#include "button_drawing.h"
#include "control.h"
#include "optional_user32.h"
#include "parent_background.h"
#include "published_properties.h"
#include "skin_data.h"
#include "text_case.h"

namespace skin {

TK_CLASS_INFO(TSkinButton, TSkinControl, {})

TSkinButton::TSkinButton(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinButton::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    if (Control == nullptr) return;
    // rfind with position 0 is a prefix test on the lowered class name. Controls whose class
    // starts with "trz" or "tel" do not get the mouse-down forwarded.
    const std::wstring cls = Lower(Control->ClassType().Name());
    NoMouseForward = cls.rfind(L"trz", 0) == 0 || cls.rfind(L"tel", 0) == 0;
    // This choice is read by PrepareFace each time the face is composed.
    DrawParentBackground =
        Control->Tag() == 5555 || (data != nullptr && (data->Options() & SetBit(xoTransparent)) != 0);
}

bool TSkinButton::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            // A DC in wParam is painted into directly. Otherwise BeginPaint and EndPaint bracket
            // the paint so the update region is validated and WM_PAINT does not repeat.
            if (dc == nullptr) {
                dc = BeginPaint(Handle, &ps);
                PaintFrame(dc);
                EndPaint(Handle, &ps);
            } else {
                PaintFrame(dc);
            }
            message.Result = 0;
            return false;
        }
        case WM_ERASEBKGND:
            // A result of 1 reports the background as erased. The face blit covers the whole
            // window, so nothing needs erasing.
            message.Result = 1;
            return false;
        case WM_TIMER:
            // Timer id 1 is stopped here and the message is kept from the default procedure.
            KillTimer(Handle, 1);
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Press();
            // Only toolkit controls get the mouse-down forwarded, and only when their class was
            // not excluded in AttachControl.
            if (!NoMouseForward && Control != nullptr) ForwardMouseDown(message);
            message.Result = 0;
            return false;
        case WM_CAPTURECHANGED:
            // The press ends without a click when someone else takes the mouse.
            if ((MouseState & smPressed) != 0 && reinterpret_cast<HWND>(message.LParam) != Handle) {
                MouseState &= ~smPressed;
                RepaintControl();
            }
            return TSkinControl::BeforeDefault(message);
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

void TSkinButton::Press() {
    // Focus is taken first so that ReadFaceState sees the button as focused on the immediate
    // repaint below.
    if (GetFocus() != Handle) SetFocus(Handle);
    MouseState |= smPressed;
    // The native button never sees the press, so it does not capture the mouse: the skinner
    // does, to hear the release wherever it happens.
    SetCapture(Handle);
    PaintFrame(nullptr);
}

void TSkinButton::Release(const tk::TMessage& message) {
    if ((MouseState & smPressed) == 0) return;
    // Casting to short keeps negative coordinates, which arrive under capture when the release
    // lands left of or above the window. For example, a low word of 0xFFF6 becomes -10, which is
    // outside the client rectangle, so no click follows.
    POINT at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    RECT client{};
    GetClientRect(Handle, &client);
    const bool inside = PtInRect(&client, at) != FALSE;
    // The press state and capture are dropped before Click. This way the button repaints unpressed
    // even if the click handler opens a dialog.
    MouseState &= ~smPressed;
    if (GetCapture() == Handle) ReleaseCapture();
    RepaintControl();
    if (inside) Click();
}

void TSkinButton::Click() {
    if (Control != nullptr) {
        Control->Click();
        return;
    }
    const bool toolkitButton = LowerClassNameOf(Handle) == L"tbutton";
    // WM_COMMAND's high word is the notification code. It is 0 here, which equals BN_CLICKED. A
    // toolkit "tbutton" window is sent id 0, and any other window is sent its dialog id. The
    // message is posted, so it runs after the current message has finished.
    const WPARAM id = toolkitButton ? 0 : static_cast<WPARAM>(GetDlgCtrlID(Handle));
    PostMessageA(GetParent(Handle), WM_COMMAND, id, reinterpret_cast<LPARAM>(Handle));
}

void TSkinButton::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_SETTEXT:
            PaintFrame(nullptr);
            break;
        case WM_KEYDOWN:
            // The default procedure has already handled the space key. Here only the pressed look
            // follows it.
            if (message.WParam == VK_SPACE) {
                MouseState |= smPressed;
                RepaintControl();
            }
            break;
        case WM_KEYUP:
            if (message.WParam == VK_SPACE) {
                MouseState &= ~smPressed;
                RepaintControl();
            }
            break;
        case WM_MOUSEMOVE:
            if (Enabled && (MouseState & smHot) == 0) {
                MouseState |= smHot;
                RepaintControl();
            }
            // Tracking is renewed on every move so that WM_MOUSELEAVE arrives once the pointer is
            // gone.
            TrackMouseLeave(Handle);
            break;
        case WM_LBUTTONUP:
            Release(message);
            break;
        case WM_MOUSELEAVE:
            // While the press holds the capture the mouse may leave and come back.
            MouseState &= GetCapture() == Handle ? ~smHot : ~(smHot | smPressed);
            RepaintControl();
            break;
        case tk::CM_DIALOGKEY:
        case tk::CM_FOCUSCHANGED:
            RepaintControl();
            break;
        default:
            TSkinControl::AfterDefault(message);
            break;
    }
}

ButtonFaceState TSkinButton::ReadFaceState() {
    // These fields are refreshed on every paint, because focus, style and caption can change
    // without a message reaching this skinner.
    Focused = GetFocus() == Handle;
    Enabled = (GetWindowLongW(Handle, GWL_STYLE) & WS_DISABLED) == 0;
    WindowText = Control != nullptr ? Control->Caption() : WindowTextOf(Handle);
    ButtonFaceState state;
    state.pressed = (MouseState & smPressed) != 0;
    state.hot = (MouseState & smHot) != 0;
    state.focused = Focused;
    state.enabled = Enabled;
    return state;
}

TDataSkinObject* TSkinButton::FaceObject() const {
    // With no picture, PaintSkin returns before drawing anything.
    if (SkinData == nullptr || !SkinData->Buttons || SkinData->Buttons->Image.Empty()) return nullptr;
    return SkinData->Buttons.get();
}

void TSkinButton::PrepareFace(const RECT& rect) {
    // The bitmap takes the rectangle's size. For example, (10,5)-(85,30) gives 75 by 25, and the
    // face is later blitted back at (10,5).
    FaceBitmap.SetSize(rect.right - rect.left, rect.bottom - rect.top);
    HDC face = FaceBitmap.Canvas().Handle();
    if (DrawParentBackground && Control != nullptr) PaintParentBackground(*Control, face);
    else FillSkinColor(face, RECT{0, 0, FaceBitmap.Width(), FaceBitmap.Height()});
}

HDC TSkinButton::PaintFace(const RECT& rect, int frame, TDataSkinObject& object) {
    PrepareFace(rect);
    HDC face = FaceBitmap.Canvas().Handle();
    // The frame count of the "Buttons" strip tells DrawButtonFace how to slice the image.
    DrawButtonFace(face, RECT{0, 0, FaceBitmap.Width(), FaceBitmap.Height()}, SkinData->Buttons->Frame, frame, object);
    return face;
}

HGDIOBJ TSkinButton::SelectCaptionFont(int frame) {
    HDC face = FaceBitmap.Canvas().Handle();
    HGDIOBJ old = nullptr;
    tk::TColor colour = SkinData->Colours.ButtonText;
    tk::TFont* font =
        Control != nullptr ? dynamic_cast<tk::TFont*>(tk::GetObjectPropByName(Control, L"Font")) : nullptr;
    if (font != nullptr) {
        old = SelectObject(face, font->Handle());
        colour = font->Color();
    } else {
        HFONT windowFont = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
        old = SelectObject(face, windowFont != nullptr ? windowFont : GetStockObject(DEFAULT_GUI_FONT));
    }
    const TDataSkinButton& buttons = *SkinData->Buttons;
    // ButtonTextSourceOf picks the caption colour from the frame and from which of the three
    // alternate colours the skin defines. The Font case keeps the colour chosen above.
    switch (
        ButtonTextSourceOf(frame, {buttons.HasNormalColour2, buttons.HasMouseOverColour2, buttons.HasPressedColour2})) {
        case ButtonTextSource::NormalColour2:
            colour = buttons.NormalColour2;
            break;
        case ButtonTextSource::MouseOverColour2:
            colour = buttons.MouseOverColour2;
            break;
        case ButtonTextSource::PressedColour2:
            colour = buttons.PressedColour2;
            break;
        case ButtonTextSource::ButtonShadow:
            colour = tk::clBtnShadow;
            break;
        case ButtonTextSource::Font:
            break;
    }
    SetTextColor(face, tk::ColorToRGB(colour));
    return old;
}

bool TSkinButton::ShowsFocusRect() const {
    return Focused && (SkinData->Options() & SetBit(xoNoFocusRect)) == 0;
}

void TSkinButton::PaintSkin(HDC dc, const RECT& rect) {
    TDataSkinObject* object = FaceObject();
    if (object == nullptr) return;
    const int frame = PushButtonFrame(ReadFaceState());
    HDC face = PaintFace(rect, frame, *object);
    const RECT whole{0, 0, FaceBitmap.Width(), FaceBitmap.Height()};
    HGDIOBJ oldFont = SelectCaptionFont(frame);
    DrawCaption(*this, face, whole, DT_CENTER, ShowsFocusRect());
    // Only the face's size is copied, placed at the rectangle's origin. The old font is selected
    // back into the face DC only after the copy.
    BitBlt(dc, rect.left, rect.top, whole.right, whole.bottom, face, 0, 0, SRCCOPY);
    SelectObject(face, oldFont);
}

}  // namespace skin
