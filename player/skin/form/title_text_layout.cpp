/*
 * Places the caption's title text. A box the size of the measured text plus its background caps
 * starts at the caption's top-left corner. It is shifted horizontally by alignment and vertically
 * toward the centre, then its right edge is clipped against the caption buttons or TextRightClip.
 * The band and text rectangles are derived from that box, which is also written back into the
 * caller's CaptionPlacement.
 */
#include "title_text_layout.h"

namespace skin {
namespace {

constexpr int kButtonGap = 5;        // between the title and the right-aligned buttons
constexpr int kDialogIconRoom = 16;  // the icon room that dialog-kind frames give back to the title

// freeWidth is the caption width minus the box width, and right-to-left forms ignore
// TextAlignment. For example, freeWidth 100 with TextRightClip 10 gives 90 when right-aligned and
// 50 when centred; an unknown alignment gives 0.
int HorizontalShift(const TitleTextStyle& style, bool rightToLeft, int freeWidth) {
    const int rightAligned = freeWidth - style.TextRightClip;
    if (rightToLeft) return rightAligned;
    switch (style.TextAlignment) {
        case 0:
            return style.TextShift;
        case 1:
            return freeWidth / 2;
        case 2:
            return rightAligned;
        default:
            return 0;
    }
}

}  // namespace

TitleTextPlacement PlaceTitleText(const SliceRect& caption, int textWidth, int textHeight, const TitleTextStyle& style,
                                  const FormFrameState& form, CaptionPlacement& placement) {
    SliceRect x{caption.left, caption.top, caption.left + textWidth + style.TXTBackleft + style.TXTBackRight,
                caption.top + textHeight};
    const int dx = HorizontalShift(style, form.RightToLeft, caption.Width() - x.Width());
    // For example, caption height 20, box height 14 and TextShiftVert 4 give dy = 3 + 2 = 5.
    const int dy = (caption.Height() - x.Height()) / 2 + style.TextShiftVert / 2;
    x = SliceRect{x.left + dx, x.top + dy, x.right + dx, x.bottom + dy};

    const int buttonsLeft = placement.RightButtonsLeft;
    // Clipping only ever pulls the right edge in. For example, RightButtonsLeft 200 and x.right
    // 230 give 195.
    if ((form.WindowStyle & kStylePopup) != 0 && buttonsLeft > kButtonGap) {
        if (buttonsLeft - kButtonGap < x.right) x.right = buttonsLeft - kButtonGap;
    } else if (caption.right - style.TextRightClip < x.right) {
        x.right = caption.right - style.TextRightClip;
    }
    // This comes after clipping, so only the left edge moves out.
    if (form.BorderKind == bkDialog && style.TextAlignment == 0) x.left -= kDialogIconRoom;
    placement.TitleTextRect = x;

    TitleTextPlacement result;
    result.TitleTextRect = x;
    result.BackFrame = form.WindowActive ? 1 : 2;
    if (style.HasTextBack) result.BackRect = SliceRect{x.left, caption.top, x.right, caption.bottom};
    // The caps are taken back off both sides, so the text sits between them.
    result.TextRect = SliceRect{x.left + style.TXTBackleft, x.top, x.right - style.TXTBackRight, x.bottom};
    result.DrawFlags = form.RightToLeft ? kTitleDrawFlagsRtl : kTitleDrawFlags;
    return result;
}

}  // namespace skin
