// TSkinTab31: paints the older bottom-tab strip control ("TTabSet"), which has no window-level
// tab items: the skinner lays the tabs out itself from the control's published tab list, first
// visible tab, selected tab and start and end margins, left to right from the start margin.
// Each tab is as wide as its text plus 9 and wears the skin's "Tabs" picture turned upside down
// (frame 2 selected, 1 the others) with the tabs' text colours. A tab that would reach into
// the end margin is not drawn, nor any tab after it; while the control's own scroller shows,
// 12 more pixels are kept free for it.
//
// The control's own painting still runs after the skin's (it lays out its scroller as it
// paints), but only into the already validated update region, so it shows nothing.
//
// GUI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "bitmap.h"
#include "skin_control.h"

namespace skin {

class TSkinTab31 : public TSkinControl {
    TK_CLASS(TSkinTab31)
public:
    explicit TSkinTab31(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;
    void ApplyColor() override;

    tk::TBitmap TabImage;  // the "Tabs" picture upside down

private:
    void PrepareImage();
    // The control's scroller (its first owned component, when that is a control) is showing.
    bool ScrollerShown() const;
};

// Where the bottom-tab strip draws its tabs, from firstIndex on: tab i, whose text is widths[i]
// wide, takes widths[i] + 9 pixels from x (starting at startMargin) while x + widths[i] + 9, or
// + 21 with the scroller shown, stays within room; the first tab that does not fit ends the list.
struct Tab31Cell {
    int index;
    int left, right;
};
std::vector<Tab31Cell> Tab31Layout(const std::vector<int>& widths, int firstIndex, int startMargin, int room,
                                   bool scrollerShown);

}  // namespace skin
