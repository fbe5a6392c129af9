/*
 * Paints a menu button as a skinned button face with a centred caption and a small filled arrow at
 * the right. PaintSkin takes the face from the TSkinButton machinery (FaceObject, ReadFaceState,
 * PaintFace). It then draws the caption, the focus rectangle and the arrow into the face bitmap
 * before copying that bitmap to the target DC.
 */
#include "skin_menu_button.h"

#include "paint_helpers.h"
#include "skin_data.h"
#include "skin_text.h"

namespace skin {

TK_CLASS_INFO(TSkinMenuButton, TSkinButton, {})

TSkinMenuButton::TSkinMenuButton(tk::TComponent* owner) : TSkinButton(owner) {}

void MenuButtonArrow(int width, int height, POINT corners[3]) {
    // For a 75x23 button: the tip is at (63, 13) and the base runs from (60, 10) to (66, 10), a
    // downward triangle 6 pixels wide.
    corners[0] = POINT{width - 12, height / 2 + 2};
    corners[1] = POINT{width - 15, height / 2 - 1};
    corners[2] = POINT{width - 9, height / 2 - 1};
}

void TSkinMenuButton::PaintSkin(HDC dc, const RECT& rect) {
    TDataSkinObject* object = FaceObject();
    if (object == nullptr) return;
    const ButtonFaceState state = ReadFaceState();
    const int frame = MenuButtonFrame(state);
    HDC face = PaintFace(rect, frame, *object);
    const int w = FaceBitmap.Width(), h = FaceBitmap.Height();
    HGDIOBJ oldFont = SelectCaptionFont(frame);

    // The caption, centred in the part left of the arrow.
    RECT t{0, 0, w - kMenuButtonArrowRoom, h};
    InflateRect(&t, -2, -2);
    if (WindowText.empty()) {
        // With no caption the rectangle collapses to zero size, so the focus rectangle becomes a
        // 4x4 box centred left of the arrow.
        t.right = t.left, t.bottom = t.top;
    } else {
        // DT_CALCRECT only measures: t takes the size of the wrapped text, and nothing is drawn.
        DrawTextAuto(face, WindowText, t, DT_CALCRECT | DT_WORDBREAK);
    }
    const int tw = t.right - t.left, th = t.bottom - t.top;
    // Centres the measured block in the width left of the arrow, shifted 2 pixels right; the
    // height is centred, rounding the odd pixel down.
    t.left = (w - kMenuButtonArrowRoom - tw) / 2 + 2;
    t.top = (h - th + 1) / 2;
    t.right = t.left + tw;
    t.bottom = t.top + th;
    if (!WindowText.empty()) {
        const int oldMode = SetBkMode(face, TRANSPARENT);
        DrawTextAuto(face, WindowText, t, AddRtlReading(*this, DT_WORDBREAK));
        SetBkMode(face, oldMode);
    }
    if (ShowsFocusRect()) {
        InflateRect(&t, 2, 2);
        DrawFocusRect(face, &t);
    }

    // A disabled button gets its arrow in the button shadow colour instead of the window text
    // colour.
    const COLORREF arrowColour = tk::ColorToRGB(state.enabled ? tk::clWindowText : tk::clBtnShadow);
    HPEN pen = CreatePen(PS_SOLID, 1, arrowColour);
    HBRUSH brush = CreateSolidBrush(arrowColour);
    HGDIOBJ oldPen = SelectObject(face, pen);
    HGDIOBJ oldBrush = SelectObject(face, brush);
    POINT corners[3];
    MenuButtonArrow(w, h, corners);
    Polygon(face, corners, 3);
    SelectObject(face, oldBrush);
    SelectObject(face, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);

    BitBlt(dc, rect.left, rect.top, w, h, face, 0, 0, SRCCOPY);
    SelectObject(face, oldFont);
}

}  // namespace skin
