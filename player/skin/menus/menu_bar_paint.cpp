// Drawing the menu bar: the band from the menu-bar object (or the skin's menu-bar colour), the
// captions centred in their items; and one item again on its own when its state changes.
#include "centered_text.h"
#include "draw_frame.h"
#include "draw_skin_bitmap.h"
#include "screen.h"
#include "skin_data.h"
#include "skin_menu_bar.h"

namespace skin {

namespace {

// The band's picture frame: 1 while the window is active, 2 while not.
int BandFrame(const INcHost& form) {
    return form.Frame().WindowActive ? 1 : 2;
}

std::unique_ptr<tk::TBitmap> DrawBand(TSkinData* data, const INcHost& form, int width, int height) {
    if (data != nullptr && data->MenuBar && !data->MenuBar->Image.Empty())
        return DrawSkinBitmap(width, height, data->MenuBar->Picture(), BandFrame(form));
    auto band = std::make_unique<tk::TBitmap>();
    band->SetSize(width, height);
    band->Canvas().Brush().SetStyle(tk::TBrushStyle::bsSolid);
    band->Canvas().Brush().SetColor(data != nullptr ? data->Colours.Menubar : tk::clBtnFace);
    band->Canvas().FillRect(RECT{0, 0, width, height});
    return band;
}

tk::TColor TextColour(const TSkinData* data) {
    return data != nullptr ? data->Colours.MenuBarText : tk::clWindowText;
}

void DrawCaption(tk::TCanvas& canvas, const RECT& rect, const TMenuBtn& button, const TSkinData* data) {
    canvas.Font().Assign(&tk::Screen->MenuFont());
    canvas.Font().SetColor(TextColour(data));
    DrawCenteredText(canvas, rect, button.Caption, TTextAlignment::Center, button.Enabled);
}

}  // namespace

// Paints the whole bar at rect in one blit: the band, then captions and MDI child buttons, all
// drawn in a bitmap the size of rect.
void TWinSkinMenu::Paint(HDC dc, const SliceRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    std::unique_ptr<tk::TBitmap> band = DrawBand(SkinData, *Form, rect.Width(), rect.Height());
    // Background keeps a copy of the bare band, taken before any caption is drawn.
    // TMenuBtn::PaintTo restores an item's area from this copy, so it must stay free of captions.
    Background.Assign(band.get());
    // Lays the items out again in rect. This also sets BarRect to rect, which is the origin
    // PaintTo uses when reading Background.
    LayoutIn(rect);
    tk::TCanvas& canvas = band->Canvas();
    for (const auto& button : Buttons) {
        if (!button->Visible || button->Caption.empty()) continue;
        const SliceRect& r = button->Rect;
        // Button rectangles are in window coordinates, so rect's origin is subtracted to reach
        // band coordinates. For example, rect.left 4 and an item's left 30 give x 26 in the band.
        DrawCaption(canvas, RECT{r.left - rect.left, r.top - rect.top, r.right - rect.left, r.bottom - rect.top},
                    *button, SkinData);
    }
    // An MDI frame whose active child is maximized shows that child's buttons at the bar's end.
    const std::vector<TWinSysButton*> mdiButtons = Form->MenuBarButtons();
    for (TWinSysButton* button : mdiButtons) {
        TDataSkinSysButton& skin = *button->Skin;
        const SliceRect& r = button->Rect;
        DrawFrame(canvas.Handle(), RECT{r.left - rect.left, r.top - rect.top, r.right - rect.left, r.bottom - rect.top},
                  skin.Image, true, skin.Frame, 1);
    }
    if (!mdiButtons.empty()) Form->MenuBarShowsMdiChildButtons();
    BitBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), canvas.Handle(), 0, 0, SRCCOPY);
}

// The bar lies in the non-client area, so the item is drawn through the window DC, whose origin is
// the window's top-left corner. Nothing is drawn when no DC can be had.
void TMenuBtn::Paint() {
    HWND window = Form->WindowHandle();
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) return;
    PaintTo(dc);
    ReleaseDC(window, dc);
}

void TMenuBtn::PaintTo(HDC dc) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    // The item's offset from BarRect's origin is its place in Background. Without a background
    // copy, the caption goes over whatever the window already shows.
    const SliceRect& bar = Bar->BarRect;
    if (!Bar->Background.Empty())
        BitBlt(dc, Rect.left, Rect.top, Rect.Width(), Rect.Height(), Bar->Background.Canvas().Handle(),
               Rect.left - bar.left, Rect.top - bar.top, SRCCOPY);
    tk::TCanvas canvas;
    canvas.SetHandle(dc);
    const RECT rect = ToRect(Rect);
    // Hot and pressed items get a one-pixel frame in the brush colour: the skin's ButtonHilight,
    // or the system highlight without skin data.
    if (State == ncPressed || State == ncHot) {
        canvas.Brush().SetStyle(tk::TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Bar->SkinData != nullptr ? Bar->SkinData->Colours.ButtonHilight : tk::clBtnHighlight);
        canvas.FrameRect(rect);
    }
    DrawCaption(canvas, rect, *this, Bar->SkinData);
}

}  // namespace skin
