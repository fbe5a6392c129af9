/*
 * Paints a size grip after its own painting by filling the given rectangle with the skin's
 * ButtonFace; without skin data it draws nothing.
 */
#include "skin_sizer.h"

#include "skin_data.h"

namespace skin {

TK_CLASS_INFO(TSkinSizer, TSkinControl, {})

TSkinSizer::TSkinSizer(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinSizer::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr) return;
    HBRUSH face = CreateSolidBrush(tk::ColorToRGB(SkinData->Colours.ButtonFace));
    FillRect(dc, &rect, face);
    DeleteObject(face);
}

}  // namespace skin
