/*
 * Paints a group box as a rounded ButtonShadow frame whose top line sits at half the caption
 * font's digit height, with the caption drawn opaque in ButtonFace over that line. AttachControl
 * sets OwnPaint only when a toolkit control is attached. With OwnPaint set, BeforeDefault routes
 * WM_PAINT to PaintByWmPaint, so PaintSkin draws everything, child controls included. A plain
 * window keeps its own painting, and PaintSkin first covers the native frame with two ButtonFace
 * rings before drawing the skin's frame.
 */
#include "skin_group_box.h"

#include "control.h"
#include "paint_helpers.h"
#include "published_properties.h"
#include "skin_data.h"
#include "skin_text.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TSkinGroupBox, TSkinControl, {})

int GroupBoxLineRow(int digitHeight) {
    // Example: a digit 13 pixels high gives 13 / 2 - 1 = 5, so the frame's top line runs along row
    // 5, through the caption's middle.
    return digitHeight / 2 - 1;
}

TSkinGroupBox::TSkinGroupBox(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinGroupBox::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    // Only a toolkit control can be painted whole, since its children are drawn through its
    // PaintControls at the end of PaintSkin.
    OwnPaint = Control != nullptr;
}

bool TSkinGroupBox::BeforeDefault(tk::TMessage& message) {
    if (!TSkinControl::BeforeDefault(message)) return false;
    if (OwnPaint && message.Msg == WM_PAINT) {
        PaintByWmPaint(*this, message);
        return false;
    }
    return true;
}

void TSkinGroupBox::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr) return;
    std::wstring text = WindowTextOf(Handle);
    if (text.empty() && Control != nullptr) text = Control->Caption();
    if (Control != nullptr) FillSkinColor(dc, rect);

    const int saved = SaveDC(dc);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    if (Control != nullptr && Control->EffectiveFont() != nullptr) {
        font = Control->EffectiveFont()->Handle();
        SetTextColor(dc, tk::ColorToRGB(Control->EffectiveFont()->Color()));
    }
    if (font != nullptr) SelectObject(dc, font);
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    const int t = GroupBoxLineRow(digit.cy);

    const COLORREF face = tk::ColorToRGB(SkinData->Colours.ButtonFace);
    if (!OwnPaint) {
        // Covers the native frame, which the button's own painting drew.
        HBRUSH brush = CreateSolidBrush(face);
        RECT cover{0, t, rect.right, rect.bottom};
        FrameRect(dc, &cover, brush);
        InflateRect(&cover, -1, -1);
        FrameRect(dc, &cover, brush);
        DeleteObject(brush);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, tk::ColorToRGB(SkinData->Colours.ButtonShadow));
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, 1, t, rect.right - 1, rect.bottom - 1, 5, 5);

    SetBkColor(dc, face);
    SetBkMode(dc, OPAQUE);
    if (!text.empty()) {
        if ((WindowLongOf(Handle, GWL_EXSTYLE) & WS_EX_RIGHT) != 0) {
            RECT caption{rect.left, rect.top, rect.right - 8, rect.bottom};
            DrawTextAuto(dc, text, caption, AddRtlReading(*this, DT_RIGHT | DT_EXPANDTABS));
        } else {
            RECT caption{rect.left + 8, rect.top, rect.right, rect.bottom};
            DrawTextAuto(dc, text, caption, DT_EXPANDTABS);
        }
    }
    RestoreDC(dc, saved);
    // The pen is deleted only after RestoreDC has deselected it from dc.
    DeleteObject(pen);
    if (OwnPaint)
        if (auto* windowed = dynamic_cast<tk::TWinControl*>(Control)) windowed->PaintControls(dc, nullptr);
}

}  // namespace skin
