// A push button with a glyph, drawn by the layer (BS_OWNERDRAW) when no skin draws it. The
// glyph is the Glyph picture (its bottom-left pixel is transparent); a button without one shows
// a small arrow drawn in code.
#pragma once

#include <memory>

#include "bitmap.h"
#include "button.h"
#include "property_setter.h"

namespace tk {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
    TK_CLASS(TBitBtn)
public:
    explicit TBitBtn(TComponent* owner);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout v) { SetProperty(layout_, v, this, &TBitBtn::Invalidate); }
    int Margin() const { return margin_; }
    void SetMargin(int v) { SetProperty(margin_, v, this, &TBitBtn::Invalidate); }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { SetProperty(spacing_, v, this, &TBitBtn::Invalidate); }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int v) { numGlyphs_ = v; }
    // Owned by the button; assign or load into it to change the glyph.
    TBitmap* Glyph() const { return glyph_.get(); }

protected:
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;

private:
    void DrawFace(const DRAWITEMSTRUCT& item);
    void DrawGlyph(HDC dc, int cx, int cy);
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    int numGlyphs_ = 1;
    std::unique_ptr<TBitmap> glyph_ = std::make_unique<TBitmap>();
};

}  // namespace tk
