/*
 * Paints a spin control's two arrow halves into an off-screen bitmap, either from a skin strip or
 * as flat buttons with a drawn arrow. PaintSkin splits the control in two according to UDS_HORZ
 * and gives each half a state from the enabled style, the cursor position and MouseState. It hands
 * each half to PaintHalf, which maps arrow and state to a strip frame through UpDownFrame.
 * BeforeDefault and AfterDefault keep the pressed flag in step with button presses and lost
 * capture, so the next repaint shows the right look.
 */
#include "skin_up_down.h"

#include <commctrl.h>

#include "bitmap.h"
#include "draw_frame.h"
#include "paint_helpers.h"
#include "skin_data.h"

namespace skin {

TK_CLASS_INFO(TSkinUpDown, TSkinControl, {})

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// An edit's frame as the edit skinner draws it: one shadow row and two white ones.
constexpr int kEditFrame = 3;

// The fallback arrow: a triangle of 4 rows (7, 5, 3, 1 pixels) pointing at the arrow's side,
// its centre at (cx, cy).
void DrawArrowGlyph(HDC dc, int arrow, int cx, int cy, COLORREF colour) {
    // Rows are drawn base first. For udaUp, i=0 is the 7-pixel row at cy+1 and i=3 the single
    // pixel at cy-2; the down arrow mirrors this from cy-2 to cy+1, and left and right do the same
    // along x. LineTo stops short of its end point, hence the +1. Any arrow value other than the
    // first three draws the right-pointing glyph.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < 4; ++i) {
        const int reach = 3 - i;  // half the row's length
        switch (arrow) {
            case udaUp:
                MoveToEx(dc, cx - reach, cy + 1 - i, nullptr);
                LineTo(dc, cx + reach + 1, cy + 1 - i);
                break;
            case udaDown:
                MoveToEx(dc, cx - reach, cy - 2 + i, nullptr);
                LineTo(dc, cx + reach + 1, cy - 2 + i);
                break;
            case udaLeft:
                MoveToEx(dc, cx + 1 - i, cy - reach, nullptr);
                LineTo(dc, cx + 1 - i, cy + reach + 1);
                break;
            default:
                MoveToEx(dc, cx - 2 + i, cy - reach, nullptr);
                LineTo(dc, cx - 2 + i, cy + reach + 1);
                break;
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

TSkinUpDown::TSkinUpDown(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinUpDown::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT:
            PaintByWmPaint(*this, message);
            return false;
        case WM_ERASEBKGND:
            // Filled white only when no control object is attached and a DC is given; the result
            // reports the background as erased in every case.
            if (Control == nullptr && message.WParam != 0) {
                RECT client{};
                GetClientRect(Handle, &client);
                FillColor(reinterpret_cast<HDC>(message.WParam), client, kWhite);
            }
            message.Result = 1;
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The control steps its value (and starts repeating) before the half shows pressed.
            PressAfterDefault(message);
            return false;
        case WM_LBUTTONUP:
            // The pressed flag is cleared before the control sees the release, so the repaint
            // afterwards shows the half unpressed.
            MouseState &= ~smPressed;
            CallDefault(message);
            PaintFrame(nullptr);
            return false;
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

void TSkinUpDown::AfterDefault(tk::TMessage& message) {
    // A press whose capture is taken away (another window, Alt+Tab) never sees its release:
    // the half must not stay pressed.
    if (message.Msg == WM_CAPTURECHANGED && (MouseState & smPressed) != 0) {
        ShowPressed(false);
        return;
    }
    TSkinControl::AfterDefault(message);
}

void TSkinUpDown::PaintHalf(HDC dc, const RECT& half, int arrow, int state) {
    const bool horizontal = arrow == udaLeft || arrow == udaRight;
    // Left and right arrows take the horizontal strip, up and down the vertical one. SkinData must
    // be non-null; PaintSkin checks it before calling.
    TDataSkinBorder* strip = horizontal ? SkinData->UpDownHorz.get() : SkinData->UpDownVert.get();
    if (strip != nullptr && !strip->Image.Empty()) {
        // Example: the down arrow when hot (4) gives frame 8, and the up arrow when pressed gives
        // frame 2.
        const int frame = UpDownFrame(arrow, state);
        DrawFrame(dc, half, strip->Image, true, strip->Frame, frame);
        if (!strip->Image2.Empty()) DrawFrameCentered(dc, half, strip->Image2, true, strip->Frame, frame);
        return;
    }
    // Without a strip, pressed and hot halves get ButtonShadow and normal and disabled halves get
    // ButtonFace; the outline and the arrow share ButtonDkShadow.
    const tk::TColor fill =
        state == udsNormal || state == udsDisabled ? SkinData->Colours.ButtonFace : SkinData->Colours.ButtonShadow;
    const COLORREF line = tk::ColorToRGB(SkinData->Colours.ButtonDkShadow);
    HBRUSH brush = CreateSolidBrush(tk::ColorToRGB(fill));
    HPEN pen = CreatePen(PS_SOLID, 1, line);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, half.left, half.top, half.right, half.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    const int cx = (half.left + half.right) / 2;
    int cy = (half.top + half.bottom) / 2;
    // Vertical halves lift the glyph 2 pixels. A half from 0 to 16 has cy 8, moved to 6, so an up
    // arrow's rows span 4 to 7.
    if (!horizontal) cy -= 2;
    DrawArrowGlyph(dc, arrow, cx, cy, line);
}

void TSkinUpDown::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr || Handle == nullptr) return;
    RECT r = rect;
    // The whole client area is whitened first so that the strips left free along the edit's frame
    // match the edit. Then the top, bottom and right sides are each pulled in by however much the
    // control's distance from the edit's outer edge falls short of kEditFrame; the left side is
    // not adjusted. Example: lying 1 pixel below the edit's top gives r.top += 2.
    if (InEdit) {
        RECT client{};
        GetClientRect(Handle, &client);
        FillColor(dc, client, kWhite);
        RECT own{}, edit{};
        GetWindowRect(Handle, &own);
        GetWindowRect(GetParent(Handle), &edit);
        if (own.top - edit.top < kEditFrame) r.top += kEditFrame - (own.top - edit.top);
        if (edit.bottom - own.bottom < kEditFrame) r.bottom -= kEditFrame - (edit.bottom - own.bottom);
        if (edit.right - own.right < kEditFrame) r.right -= kEditFrame - (edit.right - own.right);
    }
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;

    tk::TBitmap work;
    work.SetSize(width, height);
    // A failed allocation leaves the bitmap empty, and nothing is drawn then.
    if (work.Empty()) return;
    HDC w = work.Canvas().Handle();
    FillColor(w, RECT{0, 0, width, height}, SkinData->Colours.ButtonFace);

    POINT cursor{};
    GetCursorPos(&cursor);
    // The cursor is taken in client coordinates and compared with the half point to decide which
    // half it is over.
    ScreenToClient(Handle, &cursor);
    const LONG style = WindowLongOf(Handle, GWL_STYLE);
    Enabled = (style & WS_DISABLED) == 0;
    const bool horizontal = (style & UDS_HORZ) != 0;
    const int half = horizontal ? width / 2 : height / 2;
    const bool inFirst = horizontal ? cursor.x < half : cursor.y < half;

    // Disabled wins over everything, pressed wins over hot, and only the half under the cursor can
    // show pressed or hot. Example: height 20 splits at 10, and a cursor at y 4 with smHot set
    // gives a hot up half and a normal down half.
    auto stateOf = [&](bool cursorInHalf) {
        if (!Enabled) return static_cast<int>(udsDisabled);
        if (!cursorInHalf) return static_cast<int>(udsNormal);
        if (MouseState & smPressed) return static_cast<int>(udsPressed);
        if (MouseState & smHot) return static_cast<int>(udsHot);
        return static_cast<int>(udsNormal);
    };
    if (horizontal) {
        PaintHalf(w, RECT{0, 0, half, height}, udaLeft, stateOf(inFirst));
        PaintHalf(w, RECT{half, 0, width, height}, udaRight, stateOf(!inFirst));
    } else {
        PaintHalf(w, RECT{0, 0, width, half}, udaUp, stateOf(inFirst));
        PaintHalf(w, RECT{0, half, width, height}, udaDown, stateOf(!inFirst));
    }
    // Copied at r's origin, which inside an edit may be inset from the client rectangle.
    BitBlt(dc, r.left, r.top, width, height, w, 0, 0, SRCCOPY);
}

}  // namespace skin
