#include "skin_tab_btn.h"

#include <commctrl.h>

#include <algorithm>

#include "bitmap.h"
#include "button_drawing.h"
#include "paint_helpers.h"
#include "skin_data.h"
#include "skin_tab.h"

namespace skin {

TK_CLASS_INFO(TSkinTabBtn, TSkinControl, {})

TSkinTabBtn::TSkinTabBtn(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinTabBtn::BeforeDefault(tk::TMessage& message) {
    // Without button faces the skin would draw nothing and leave a hole: the control paints itself.
    const bool faces = SkinData != nullptr && SkinData->Buttons != nullptr && !SkinData->Buttons->Image.Empty();
    if (message.Msg == WM_PAINT && faces) {
        PaintByWmPaint(*this, message);
        return false;
    }
    return TSkinControl::BeforeDefault(message);
}

void TSkinTabBtn::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr || SkinData->Buttons == nullptr || SkinData->Buttons->Image.Empty() || Handle == nullptr)
        return;
    TDataSkinButton& buttons = *SkinData->Buttons;
    Enabled = IsWindowEnabled(Handle) != FALSE;  // the texts are greyed on a disabled control
    // The strip runs down to one pixel below the top of the display area grown by 4.
    RECT area = rect;
    SendMessageW(Handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    InflateRect(&area, 4, 4);
    const RECT strip{rect.left, rect.top, rect.right, area.top + 1};
    const int width = strip.right - strip.left, height = strip.bottom - strip.top;
    if (width <= 0 || height <= 0) return;
    const int count = static_cast<int>(SendMessageW(Handle, TCM_GETITEMCOUNT, 0, 0));
    const int focused = static_cast<int>(SendMessageW(Handle, TCM_GETCURFOCUS, 0, 0));
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle, TCM_GETIMAGELIST, 0, 0));

    tk::TBitmap work;
    work.SetPixelFormat(tk::TPixelFormat::pf24bit);
    work.SetSize(width, height);
    HDC w = work.Canvas().Handle();
    FillSkinColor(w, RECT{0, 0, width, height});
    auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(w, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(w, RGB(0, 0, 0));
    for (int i = 0; i < count; ++i) {
        int image = -1;
        const std::wstring text = TabItemText(Handle, IsUnicode, i, image);
        RECT at{};
        if (!SendMessageW(Handle, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&at))) continue;
        OffsetRect(&at, 0, 1);
        const int state = i == focused ? 2 : 1;
        DrawButtonFace(w, at, buttons.Frame, state, buttons);
        // A skin without the state's text colour keeps the colour the strip has so far.
        if (state == 1 && buttons.HasNormalColour2)
            SetTextColor(w, tk::ColorToRGB(static_cast<tk::TColor>(buttons.NormalColour2)));
        if (state == 2 && buttons.HasPressedColour2)
            SetTextColor(w, tk::ColorToRGB(static_cast<tk::TColor>(buttons.PressedColour2)));
        DrawImageAndText(*this, w, at, 1, text, image, images);
    }
    SelectObject(w, oldFont);
    BitBlt(dc, strip.left, strip.top, width, height, w, 0, 0, SRCCOPY);
}

}  // namespace skin
