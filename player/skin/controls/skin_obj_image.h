// TSkinObjImage: check boxes and radio buttons of other control families that take their glyphs
// from a bitmap property. The skinner does not hook the control: it hands it a glyph strip cut
// from the skin's "CheckButton" (or "RadioButton") picture, laid out in the order that family
// expects, and switches the control over to it; on unskinning the control goes back to its own.
//
// Kinds (set by the dispatch before attaching):
//   1  a check box with "CustomGlyphs", "transparentcolor" and "UseCustomGlyphs" (9 cells);
//   2  a radio button with the same properties (6 cells);
//   3  a check box whose object property "Properties" holds the bitmap "Glyph" (6 cells).
// A control without the property is left alone. GUI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "bitmap.h"
#include "skin_control.h"

namespace skin {

enum TObjImageKind : int { oikCheckBox = 1, oikRadioButton = 2, oikSecondFamilyCheckBox = 3 };

// The glyph cells of a kind: which source cell goes into which target cell.
struct GlyphCellCopy {
    int source;
    int target;
};

class TSkinObjImage : public TSkinControl {
    TK_CLASS(TSkinObjImage)
public:
    explicit TSkinObjImage(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void ApplyColor() override;
    void RestoreColor() override;

    int ImageKind = oikCheckBox;

private:
    void BuildGlyphs();
};

// The number of target cells of a kind (0 for an unknown kind).
int GlyphCellCount(int kind);
// The copies of a kind for a source strip of `frames` cells. Copies from a cell the strip does not
// have are left out, so a short strip leaves those target cells empty.
std::vector<GlyphCellCopy> GlyphCellCopies(int kind, int frames);

// The glyph strip of a kind cut from source (frames cells side by side), or nothing when the
// source is empty or the kind unknown.
std::unique_ptr<tk::TBitmap> BuildGlyphStrip(tk::TBitmap& source, int frames, int kind);

}  // namespace skin
