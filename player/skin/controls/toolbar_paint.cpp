/*
 * Paints the toolbar's custom-draw stages from the skin data. The background stretches the whole
 * Toolbar picture over the rectangle. Each button gets one of five faces of the Buttons picture,
 * chosen by ToolbarButtonFrame from the item state. Each function returns without drawing when a
 * picture, the DC or a condition is missing.
 */
#include "toolbar_paint.h"

#include "button_rules.h"
#include "draw_skin_bitmap.h"
#include "form_skinner_seam.h"
#include "graphics.h"
#include "skin_data.h"

namespace skin {

void PaintToolbarBackground(TSkinData& data, tk::TCanvas& canvas, const RECT& rect) {
    // When this option bit is set, the toolbar keeps its own background.
    if ((data.Options() & SetBit(xoToolbarBK)) != 0) return;
    if (!data.Toolbar || data.Toolbar->Image.Empty()) return;
    HDC dc = canvas.Handle();
    if (dc == nullptr) return;
    tk::TBitmap& picture = data.Toolbar->Image;
    // COLORONCOLOR is set only for this copy, and the DC's old mode is put back afterwards.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, picture.Canvas().Handle(), 0, 0,
               picture.Width(), picture.Height(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

int PaintToolbarButton(TSkinData& data, const IFormSkinner* form, tk::TCanvas& canvas, const RECT& bounds,
                       unsigned itemState) {
    if (!data.Buttons || data.Buttons->Image.Empty()) return 0;
    if (form == nullptr || form->SkinState() != ssSkinned) return 0;
    const int frame = ToolbarButtonFrame(itemState);
    // Frame 0 means the state maps to no face; returning 0 leaves the button to the toolbar.
    if (frame == 0) return 0;
    const TDataSkinButton& buttons = *data.Buttons;
    if (frame == bfNormal && buttons.HasNormalColour2) canvas.Font().SetColor(buttons.NormalColour2);
    if (frame == bfHot && buttons.HasMouseOverColour2) canvas.Font().SetColor(buttons.MouseOverColour2);
    if (frame == bfPressed && buttons.HasPressedColour2) canvas.Font().SetColor(buttons.PressedColour2);
    HDC dc = canvas.Handle();
    if (dc == nullptr) return 0;
    SkinPicture picture = data.Buttons->Picture();
    // The Buttons picture is cut into five equal faces side by side.
    picture.frameCount = 5;
    picture.tileCentre = false;  // the centre is stretched
    RECT face = bounds;
    // The face is inset 1 pixel on each side, so bounds 0,0,24,22 become 1,1,23,21.
    InflateRect(&face, -1, -1);
    DrawSkinPicture(dc, face, picture, frame);
    return frame;
}

}  // namespace skin
