/*
 * Cuts a glyph strip for a check box or radio button of another control family out of the skin's
 * check or radio picture, and hands it to the control through its bitmap properties.
 * GlyphCellCount gives the number of target cells for a kind, GlyphCellCopies maps source cells to
 * target cells, and BuildGlyphStrip copies those cells into a new 24-bit strip. TSkinObjImage
 * builds the strip on attach and again on ApplyColor, then writes it into "Properties.Glyph" (kind
 * 3) or "CustomGlyphs" (kinds 1 and 2). RestoreColor undoes this by emptying that Glyph or by
 * switching "UseCustomGlyphs" off.
 */
#include "skin_obj_image.h"

#include <string>

#include "control.h"
#include "published_properties.h"
#include "skin_data.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TSkinObjImage, TSkinControl, {})

namespace {

// The families key their glyphs with magenta.
constexpr tk::TColor kGlyphKey = 0xFF00FF;

// The fifth cell (a greyed or third-state glyph) is spread only from a strip of exactly five.
constexpr int kFullStrip = 5;

// Gives null when the property holds no TBitmap.
tk::TBitmap* BitmapProperty(tk::TObject* object, const wchar_t* name) {
    return dynamic_cast<tk::TBitmap*>(tk::GetObjectPropByName(object, name));
}

}  // namespace

// The counts are one past the highest target cell in GlyphCellCopies: cell 8 for kind 1, and cell
// 5 for kinds 2 and 3.
int GlyphCellCount(int kind) {
    switch (kind) {
        case oikCheckBox:
            return 9;
        case oikRadioButton:
        case oikSecondFamilyCheckBox:
            return 6;
        default:
            return 0;
    }
}

// One source cell can fill several targets, for example cell 0 into targets 0 and 3. For kind 1
// with frames 4, the cell-4 copies are never added, and all six base copies pass the filter, so
// targets 2, 5 and 8 stay uncopied. With frames 3, {3, 7} is dropped as well.
std::vector<GlyphCellCopy> GlyphCellCopies(int kind, int frames) {
    std::vector<GlyphCellCopy> all;
    switch (kind) {
        case oikCheckBox:
            all = {{0, 0}, {0, 3}, {1, 1}, {1, 4}, {2, 6}, {3, 7}};
            if (frames == kFullStrip) all.insert(all.end(), {{4, 2}, {4, 5}, {4, 8}});
            break;
        case oikRadioButton:
            all = {{0, 0}, {0, 2}, {1, 1}, {1, 3}, {2, 4}, {3, 5}};
            break;
        case oikSecondFamilyCheckBox:
            all = {{0, 0}, {0, 3}, {1, 1}, {1, 4}};
            if (frames == kFullStrip) all.insert(all.end(), {{4, 2}, {4, 5}});
            break;
        default:
            break;
    }
    // Keeps only copies whose source cell exists in a strip of `frames` cells.
    std::vector<GlyphCellCopy> copies;
    for (const GlyphCellCopy& c : all)
        if (c.source < frames) copies.push_back(c);
    return copies;
}

std::unique_ptr<tk::TBitmap> BuildGlyphStrip(tk::TBitmap& source, int frames, int kind) {
    const int cells = GlyphCellCount(kind);
    if (source.Empty() || frames < 1 || cells == 0) return nullptr;
    // The cell width is integer division. A 65-pixel picture of 5 frames gives 13-pixel cells. A
    // 10-pixel picture of 4 frames gives 2-pixel cells, and its last 2 columns are never read.
    const int w = source.Width() / frames, h = source.Height();
    // More frames than pixel columns leaves a zero cell width, so no strip is made.
    if (w < 1) return nullptr;
    auto strip = std::make_unique<tk::TBitmap>();
    strip->SetPixelFormat(tk::TPixelFormat::pf24bit);
    strip->SetSize(w * cells, h);
    HDC from = source.Canvas().Handle();
    HDC to = strip->Canvas().Handle();
    for (const GlyphCellCopy& c : GlyphCellCopies(kind, frames))
        BitBlt(to, c.target * w, 0, w, h, from, c.source * w, 0, SRCCOPY);
    return strip;
}

TSkinObjImage::TSkinObjImage(tk::TComponent* owner) : TSkinControl(owner) {}

// The control keeps its own procedure: it draws the glyphs it is given.
void TSkinObjImage::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // A second attach, or a failed TakeOwnerControl, leaves the control as it is.
    if (Attached || !TakeOwnerControl(form, data, changeColor, canvas)) return;
    if (form != nullptr) form->AddSkinner(this);
    BuildGlyphs();
    Attached = true;
    State = scAttached;
}

void TSkinObjImage::ApplyColor() {
    BuildGlyphs();
}

void TSkinObjImage::RestoreColor() {
    if (Control == nullptr) return;
    // Kind 3 has no switch property, so its glyph is emptied to size 0 instead.
    if (ImageKind == oikSecondFamilyCheckBox) {
        if (tk::TBitmap* glyph = BitmapProperty(tk::GetObjectPropByName(Control, L"Properties"), L"Glyph"))
            glyph->SetSize(0, 0);
        return;
    }
    tk::SetPropByName(Control, L"UseCustomGlyphs", L"false");
}

void TSkinObjImage::BuildGlyphs() {
    // Without the skin's button data the control keeps its own glyphs.
    if (Control == nullptr || SkinData == nullptr || SkinData->Buttons == nullptr) return;
    TDataSkinButton& buttons = *SkinData->Buttons;
    const bool radio = ImageKind == oikRadioButton;
    // Kinds 1 and 3 both cut their strip from the check picture; only kind 2 uses the radio
    // picture.
    tk::TBitmap& source = radio ? buttons.RadioImage : buttons.CheckImage;
    const int frames = radio ? buttons.RadioButtonFrame : buttons.CheckButtonFrame;
    std::unique_ptr<tk::TBitmap> strip = BuildGlyphStrip(source, frames, ImageKind);
    if (strip == nullptr) return;
    if (ImageKind == oikSecondFamilyCheckBox) {
        tk::TBitmap* glyph = BitmapProperty(tk::GetObjectPropByName(Control, L"Properties"), L"Glyph");
        if (glyph == nullptr) return;
        glyph->Assign(strip.get());
        glyph->SetTransparentColor(kGlyphKey);
        glyph->SetTransparent(false);
        return;
    }
    tk::TBitmap* target = BitmapProperty(Control, L"CustomGlyphs");
    if (target == nullptr) return;
    target->Assign(strip.get());
    // The key is written as its decimal text, "16711935".
    tk::SetPropByName(Control, L"transparentcolor", std::to_wstring(kGlyphKey));
    // Off and on again: the control takes up the new glyphs only when the switch changes.
    tk::SetPropByName(Control, L"UseCustomGlyphs", L"false");
    tk::SetPropByName(Control, L"UseCustomGlyphs", L"true");
}

}  // namespace skin
