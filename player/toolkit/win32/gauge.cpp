/*
 * Implements the gauge. Each value setter goes through ChangeValue, which compares the percentage
 * and the done rectangle before and after the change and invalidates only if one of them differs.
 * Paint draws a black frame and fills the inside with the back colour, then fills the done part
 * with the fore colour. It then draws the percentage twice, each time clipped to one part and in a
 * colour that reads on that part's fill.
 */
#include "gauge.h"

#include <string>

#include "gauge_math.h"
#include "published_properties.h"

namespace tk {
namespace {
// Black on light colours and white on dark ones, by the colour's relative luminance.
COLORREF LegibleOn(COLORREF background) {
    // Luminance is weighted over 0..255 channels and tested against 140. Pure red gives 0.2126*255
    // ≈ 54, so white text. Yellow gives 54 + 182 ≈ 237, so black.
    double luminance = 0.2126 * GetRValue(background) + 0.7152 * GetGValue(background) + 0.0722 * GetBValue(background);
    return luminance > 140 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// The text in the given colour, drawn only inside `clip`.
void DrawTextClipped(TCanvas& canvas, const std::wstring& text, RECT area, const RECT& clip, COLORREF color) {
    // An empty part, such as the done part at 0% or the rest at 100%, has nothing to draw.
    if (IsRectEmpty(&clip)) return;
    HDC dc = canvas.Handle();
    // SaveDC/RestoreDC bracket the clip change, so the clip region of the lent DC is back as it
    // was after the text.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    canvas.Font().SetColor(static_cast<TColor>(color));
    canvas.DrawText(text, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
}
}  // namespace

// Only Progress and MaxValue are published to the streaming system.
TK_CLASS_INFO(TGauge, TGraphicControl, {
    PublishInteger<Self>(c, L"Progress", &Self::Progress, &Self::SetProgress);
    PublishInteger<Self>(c, L"MaxValue", &Self::MaxValue, &Self::SetMaxValue);
})

TGauge::TGauge(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 100, 100);
}

void TGauge::SetMinValue(int v) {
    ChangeValue(minValue_, v);
}
void TGauge::SetMaxValue(int v) {
    ChangeValue(maxValue_, v);
}
void TGauge::SetProgress(int v) {
    ChangeValue(progress_, v);
}

// Both snapshots use the same rectangle Paint fills, the client area inside the 1-pixel frame. A
// change that moves neither the percentage nor the done edge causes no repaint.
void TGauge::ChangeValue(int& value, int v) {
    // Setting the current value again does nothing.
    if (v == value) return;
    RECT inside = ClientRect();
    InflateRect(&inside, -1, -1);
    const int percentBefore = PercentDone();
    const RECT doneBefore = DoneRect(inside);
    value = v;
    const RECT doneAfter = DoneRect(inside);
    if (PercentDone() != percentBefore || !EqualRect(&doneBefore, &doneAfter)) Invalidate();
}

int TGauge::PercentDone() const {
    return GaugePercent(minValue_, maxValue_, progress_);
}

RECT TGauge::DoneRect(const RECT& inside) const {
    RECT done = inside;
    const int percent = PercentDone();
    // A bar grows from the left and a text gauge from the bottom, with integer division
    // truncating. An inside width of 98 at 50% gives done.right = left + 49.
    if (kind_ == TGaugeKind::gkHorizontalBar) done.right = inside.left + (inside.right - inside.left) * percent / 100;
    else done.top = inside.bottom - (inside.bottom - inside.top) * percent / 100;
    return done;
}

void TGauge::Paint() {
    RECT r = ClientRect();
    Canvas()->Brush().SetColor(clBlack);
    Canvas()->FrameRect(r);
    InflateRect(&r, -1, -1);
    Canvas()->Brush().SetColor(backColor_);
    Canvas()->FillRect(r);
    const RECT done = DoneRect(r);
    Canvas()->Brush().SetColor(foreColor_);
    Canvas()->FillRect(done);
    if (!showText_) return;
    // The part of the gauge that is not done: the rest of the bar, or the top of a text gauge.
    RECT rest = r;
    // rest is what remains of the inside once the done part is taken out, on the same edge.
    if (kind_ == TGaugeKind::gkHorizontalBar) rest.left = done.right;
    else rest.bottom = done.top;
    const std::wstring text = std::to_wstring(PercentDone()) + L"%";
    // Both calls lay the text out over the whole inside, so its position is the same. A glyph that
    // crosses the done edge is split between the two colours.
    DrawTextClipped(*Canvas(), text, r, done, LegibleOn(ColorToRGB(foreColor_)));
    DrawTextClipped(*Canvas(), text, r, rest, LegibleOn(ColorToRGB(backColor_)));
}

}  // namespace tk
