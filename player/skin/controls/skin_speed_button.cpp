/*
 * Skins a speed button, which is a graphic control with no window of its own. AttachGraphicControl
 * hooks the control, keeps it as HelperControl and decides DrawParentBackground. A WM_PAINT
 * carrying a DC paints through the button's canvas with that DC swapped in. Mouse, key and
 * enter/leave messages update MouseState and repaint through PaintFrame. PaintFrame borrows the
 * parent window's DC when the canvas has none. PaintButton composes the face, glyph and caption in
 * FaceBitmap and copies it out in one BitBlt, and the Painting flag stops nested paints.
 */
#include "skin_speed_button.h"

#include "button_drawing.h"
#include "control.h"
#include "graphic_control.h"
#include "published_properties.h"
#include "skin_data.h"
#include "text_case.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TSkinSpeedButton, TSkinBitButton, {})

namespace {

// The toolkit's notice that a control is about to be released.
constexpr UINT kReleaseNotice = 0xB021;

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    // Holds a reference, so the scope must end before the flag it guards goes away.
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

TSkinSpeedButton::TSkinSpeedButton(tk::TComponent* owner) : TSkinBitButton(owner) {}

void TSkinSpeedButton::AttachControl(TWinSkinForm* form, TSkinData* data, bool, tk::TCanvas* canvas) {
    AttachGraphicControl(form, data, canvas);
}

void TSkinSpeedButton::AttachGraphicControl(TWinSkinForm* form, TSkinData* data, tk::TCanvas* canvas) {
    if (Attached) return;
    TSkinControl::AttachControl(form, data, false, canvas);
    if (Control == nullptr) return;
    HelperControl = Control;
    // The parent's background shows through when the control's Tag is 5555 or the skin options
    // carry xoTransparent.
    DrawParentBackground =
        Control->Tag() == 5555 || (data != nullptr && (data->Options() & SetBit(xoTransparent)) != 0);
}

bool TSkinSpeedButton::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT: {
            auto* button = dynamic_cast<tk::TGraphicControl*>(HelperControl);
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            // Paints only with a DC in WParam and outside another paint. In every case the
            // button's own painting is skipped and Result is 1.
            if (button != nullptr && dc != nullptr && !Painting) {
                tk::TCanvas& canvas = *button->Canvas();
                canvas.Lock();
                // The canvas's earlier handle is put back after the paint, under the lock.
                const HDC previous = canvas.Handle();
                canvas.SetHandle(dc);
                PaintButton(canvas);
                canvas.SetHandle(previous);
                canvas.Unlock();
            }
            message.Result = 1;
            return false;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The press goes to PressAfterDefault, and the button's own handling is skipped.
            PressAfterDefault(message);
            return false;
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            // The hot state comes with CM_MOUSEENTER; a graphic control has no window to track.
            return true;
        default:
            return TSkinBitButton::BeforeDefault(message);
    }
}

void TSkinSpeedButton::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_ENABLE:
        case WM_MOUSEMOVE:
        case tk::CM_FOCUSCHANGED:
        case tk::CM_ENABLEDCHANGED:
            // These messages are consumed here and never reach the base class.
            break;
        case WM_NCDESTROY:
        case kReleaseNotice:
            // From here on every message goes straight to the button; the skinner's destruction
            // takes itself out of the chain.
            SkinActive = false;
            break;
        case WM_KEYDOWN:
            // Space shows the pressed face while held; WM_KEYUP of space releases it.
            if (message.WParam == VK_SPACE) ShowPressed(true);
            break;
        case WM_KEYUP:
            if (message.WParam == VK_SPACE) ShowPressed(false);
            break;
        case WM_LBUTTONUP:
            ShowPressed(false);
            break;
        case tk::CM_MOUSEENTER:
            if (HelperControl != nullptr && HelperControl->Enabled()) {
                // A disabled button never turns hot. Leaving clears both hot and pressed.
                MouseState |= smHot;
                PaintFrame(nullptr);
            }
            break;
        case tk::CM_MOUSELEAVE:
            MouseState &= ~(smHot | smPressed);
            if (HelperControl != nullptr && HelperControl->Visible()) PaintFrame(nullptr);
            break;
        default:
            TSkinBitButton::AfterDefault(message);
            break;
    }
}

void TSkinSpeedButton::PaintFrame(HDC) {
    auto* button = dynamic_cast<tk::TGraphicControl*>(HelperControl);
    if (button == nullptr || SkinData == nullptr) return;
    tk::TCanvas& canvas = *button->Canvas();
    // The canvas holds a DC only while the parent's painting is under way.
    if (canvas.Handle() != nullptr) {
        PaintOnCanvas(canvas, canvas.Handle());
        return;
    }
    // Outside its parent's painting the button's canvas has no DC: draw through the parent
    // window's, moved and clipped to the button, as the parent's painting would.
    tk::TWinControl* parent = button->Parent();
    if (parent == nullptr || !parent->HandleAllocated() || !button->Visible()) return;
    HDC dc = GetDC(parent->Handle());
    if (dc == nullptr) return;
    // Moves the origin so the button's 0,0 lands on its place in the parent. For a 75x25 button at
    // (40,8), drawing at (0,0) appears at parent (40,8), clipped to 75x25.
    SetViewportOrgEx(dc, button->Left(), button->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, button->Width(), button->Height());
    PaintOnCanvas(canvas, dc);
    // The canvas lets go of the DC before it is released, so the canvas never holds a released DC.
    canvas.SetHandle(nullptr);
    ReleaseDC(parent->Handle(), dc);
}

void TSkinSpeedButton::PaintOnCanvas(tk::TCanvas& canvas, HDC dc) {
    canvas.Lock();
    canvas.SetHandle(dc);
    // Catching every exception keeps Unlock below always reached.
    try {
        PaintButton(canvas);
    } catch (...) {
        // A failed paint leaves the old picture; the next one tries again.
    }
    canvas.Unlock();
}

void TSkinSpeedButton::PaintButton(tk::TCanvas& canvas) {
    // A nested call returns at once. FlagScope clears the flag on every exit below, the early
    // returns included.
    if (Painting) return;
    FlagScope painting(Painting);
    TDataSkinObject* object = FaceObject();
    tk::TControl* button = HelperControl;
    if (object == nullptr || button == nullptr) return;
    const int w = button->Width(), h = button->Height();
    if (w <= 0 || h <= 0) return;
    // The parent's background below paints the parent's graphic children with another DC.
    const HDC target = canvas.Handle();
    // Without a DC on the canvas there is nothing to copy the face to.
    if (target == nullptr) return;

    const bool down = IsTrueProperty(button, L"Down");
    // Enabled is refreshed from the property on each paint.
    Enabled = IsTrueProperty(button, L"Enabled");
    ButtonFaceState state;
    state.pressed = (MouseState & smPressed) != 0;
    state.hot = (MouseState & smHot) != 0;
    state.enabled = Enabled;
    const int frame = SpeedButtonFrame(down, state);

    const RECT whole{0, 0, w, h};
    PrepareFace(whole);
    HDC face = FaceBitmap.Canvas().Handle();
    // The skin face is drawn only when SpeedButtonShowsFace allows it for this Flat setting and
    // frame; otherwise FaceBitmap keeps what PrepareFace left.
    if (SpeedButtonShowsFace(IsTrueProperty(button, L"Flat"), frame))
        DrawButtonFace(face, whole, SkinData->Buttons->Frame, frame, *object);
    WindowText = tk::GetTextPropByName(button, L"Caption");
    // The caption font stays selected in the face DC until after the final copy.
    HGDIOBJ oldFont = SelectCaptionFont(frame);

    auto* glyph = dynamic_cast<tk::TBitmap*>(tk::GetObjectPropByName(button, L"Glyph"));
    // A button without a glyph gets only its caption, centred.
    if (glyph == nullptr || glyph->Empty()) {
        DrawCaption(*this, face, whole, DT_CENTER, false);
    } else {
        const int count = GlyphCountOf(tk::GetOrdPropByName(button, L"NumGlyphs"));
        GlyphTextInput in;
        in.layout = GlyphLayoutOf(tk::GetEnumPropByName(button, L"Layout"));
        in.width = w;
        in.height = h;
        // The single glyph width is derived from the bitmap width and the NumGlyphs count.
        in.glyphWidth = GlyphWidthOf(glyph->Width(), count);
        in.glyphHeight = glyph->Height();
        in.margin = tk::GetOrdPropByName(button, L"Margin");
        in.spacing = tk::GetOrdPropByName(button, L"Spacing");
        const std::wstring text = CaptionWithLineBreak(WindowText);
        MeasureCaption(face, whole, text, in);
        const GlyphTextPlacement at = PlaceSpeedButtonGlyphAndText(in);
        const RECT glyphRect{at.glyphX, at.glyphY, at.glyphX + in.glyphWidth, at.glyphY + in.glyphHeight};
        DrawGlyph(face, glyphRect, count, SpeedButtonGlyphNumber(down, frame), *glyph);
        if (!text.empty()) DrawPlacedCaption(face, text, in, at);
    }
    // The whole composed face goes to the target in one copy.
    BitBlt(target, 0, 0, w, h, face, 0, 0, SRCCOPY);
    SelectObject(face, oldFont);
}

}  // namespace skin
