// The caption's title: measured in the caption font, placed by the title rules, drawn over its
// background band.
#include <vector>

#include "colors.h"
#include "draw_slices.h"
#include "frame_painter.h"
#include "model_views.h"
#include "skin_data.h"
#include "skin_text.h"

namespace skin {
namespace {

// The W or A call is chosen by the window's character set, and A text is widened with AnsiToWide.
// The buffer holds length + 1 so the terminator fits. A zero or negative length gives an empty
// string, and so does a failed read (got 0).
std::wstring WindowText(HWND window, bool wide) {
    if (wide) {
        const int length = GetWindowTextLengthW(window);
        if (length <= 0) return {};
        std::vector<wchar_t> text(length + 1);
        const int got = GetWindowTextW(window, text.data(), length + 1);
        return std::wstring(text.data(), got > 0 ? got : 0);
    }
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::vector<char> text(length + 1);
    const int got = GetWindowTextA(window, text.data(), length + 1);
    return AnsiToWide(std::string(text.data(), got > 0 ? got : 0));
}

// Restores the DC's background mode when the title is drawn.
class TransparentText {
public:
    // The previous background mode is saved when the guard is built and put back when it goes out
    // of scope. Copying is deleted so that the mode is restored only once.
    explicit TransparentText(HDC dc) : dc_(dc), old_(SetBkMode(dc, TRANSPARENT)) {}
    ~TransparentText() { SetBkMode(dc_, old_); }
    TransparentText(const TransparentText&) = delete;
    TransparentText& operator=(const TransparentText&) = delete;

private:
    HDC dc_;
    int old_;
};

}  // namespace

void DrawTitleText(FramePaintContext& frame, tk::TCanvas& canvas, const RECT& title) {
    if (frame.Skin == nullptr || frame.Handle == nullptr) return;
    // The leading space pads the title away from the left edge of its rectangle. The caption
    // suffix follows the window's own text.
    const std::wstring text = L" " + WindowText(frame.Handle, frame.IsUnicode) + frame.CaptionSuffix;
    TransparentText transparent(canvas.Handle());
    if (frame.CaptionFont != nullptr) canvas.Font().Assign(frame.CaptionFont);
    const SkinColours& colours = frame.Skin->Colours;
    canvas.Font().SetColor(frame.Frame.WindowActive ? colours.TitleTextActive : colours.TitleTextNoActive);

    RECT measured = title;
    // DT_CALCRECT only measures: it moves measured's right and bottom to fit the text, and that
    // width and height feed PlaceTitleText.
    canvas.DrawText(text, measured, DT_CALCRECT | DT_NOCLIP);
    // A skin without a Title entry places the text with a default-constructed style.
    const TitleTextStyle style = frame.Skin->Title ? TitleTextStyleOf(*frame.Skin->Title) : TitleTextStyle{};
    const SliceRect caption{title.left, title.top, title.right, title.bottom};
    const TitleTextPlacement placed = PlaceTitleText(
        caption, measured.right - measured.left, measured.bottom - measured.top, style, frame.Frame, frame.Placement);

    // The band is drawn before the text so that the text lands on top of it.
    if (style.HasTextBack) {
        // Two frames stacked (active, inactive); only the caps keep their width.
        SkinPicture back = frame.Skin->Title->Picture(FrameLayout::Stacked);
        back.frameCount = 2;
        back.transparent = true;
        // The left and right caps come from the TXTBack margins and keep their width, so only the
        // middle stretches to BackRect.
        back.margins = SliceMargins{style.TXTBackleft, 0, style.TXTBackRight, 0};
        DrawThreeSlice(canvas, ToRect(placed.BackRect), back, placed.BackFrame);
    }
    RECT textRect = ToRect(placed.TextRect);
    // The rules decide the rectangle and the DrawText flags, such as the alignment and clipping.
    canvas.DrawText(text, textRect, placed.DrawFlags);
}

}  // namespace skin
