// Test-only toolkit classes for the speed-button, menu-button and toolbar skinners, which the
// player never reaches: a speed button (a graphic control with the published properties the
// skinner reads by name), a menu button known to the dispatch by its class name, and a toolbar
// over the common controls' "ToolbarWindow32" that hands its custom-draw stages to handlers.
// Each is declared through the toolkit's class registry like the toolkit's own classes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "bit_btn.h"
#include "bitmap.h"
#include "button.h"
#include "graphic_control.h"
#include "graphics.h"
#include "property_setter.h"
#include "system_control.h"

namespace skin::testing {

// A button without a window: Down, Flat, a glyph strip of NumGlyphs with Layout, Margin and
// Spacing, a caption and a font. Unskinned it paints a plain grey square with its caption.
class TSpeedButton : public tk::TGraphicControl {
    TK_CLASS(TSpeedButton)
public:
    explicit TSpeedButton(tk::TComponent* owner);
    bool Down() const { return down_; }
    void SetDown(bool v) { tk::SetProperty(down_, v, this, &TSpeedButton::Invalidate); }
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { tk::SetProperty(flat_, v, this, &TSpeedButton::Invalidate); }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int v) { tk::SetProperty(numGlyphs_, v, this, &TSpeedButton::Invalidate); }
    int Margin() const { return margin_; }
    void SetMargin(int v) { tk::SetProperty(margin_, v, this, &TSpeedButton::Invalidate); }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { tk::SetProperty(spacing_, v, this, &TSpeedButton::Invalidate); }
    tk::TButtonLayout Layout() const { return layout_; }
    void SetLayout(tk::TButtonLayout v) { tk::SetProperty(layout_, v, this, &TSpeedButton::Invalidate); }
    tk::TBitmap* Glyph() const { return glyph_.get(); }

protected:
    void Paint() override;

private:
    bool down_ = false, flat_ = false;
    int numGlyphs_ = 1, margin_ = -1, spacing_ = 4;
    tk::TButtonLayout layout_ = tk::TButtonLayout::blGlyphLeft;
    std::unique_ptr<tk::TBitmap> glyph_ = std::make_unique<tk::TBitmap>();
};

// A push button whose class name the default Skin3rd list gives the "menubtn" skin type.
class TRzMenuButton : public tk::TButton {
    TK_CLASS(TRzMenuButton)
public:
    explicit TRzMenuButton(tk::TComponent* owner) : tk::TButton(owner) {}
};

// A flat toolbar of text-less buttons of a fixed size. Its NM_CUSTOMDRAW stages (reflected
// from the parent) go to OnCustomDraw (the whole bar, before the buttons) and
// OnCustomDrawButton (each button, with its item state) with Canvas() on the custom-draw DC;
// the canvas's font colour becomes the button's text colour.
class TToolBar : public TSystemControl {
    TK_CLASS(TToolBar)
public:
    explicit TToolBar(tk::TComponent* owner);
    // count buttons of width x height; commands 100, 101, ...
    void SetButtons(int count, int width, int height);
    tk::TCanvas* Canvas() { return &canvas_; }
    // The button's rectangle in the bar's client coordinates.
    RECT ButtonRect(int index);

    std::function<void(TToolBar*, const RECT&)> OnCustomDraw;
    std::function<void(TToolBar*, int index, const RECT& bounds, unsigned itemState)> OnCustomDrawButton;
    COLORREF LastTextColour = CLR_INVALID;  // what the last button handler left for the text

protected:
    void AfterCreateHandle() override;
    void Dispatch(tk::TMessage& message) override;

private:
    void HandleCustomDraw(tk::TMessage& message);
    tk::TCanvas canvas_;
    int count_ = 0, buttonWidth_ = 24, buttonHeight_ = 22;
};

}  // namespace skin::testing
