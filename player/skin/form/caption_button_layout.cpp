/*
 * Places each visible caption button that has a picture in window coordinates, one frame wide,
 * according to its Align code. It reports the largest left edge among the right-aligned buttons
 * back through placement.
 */
#include "caption_button_layout.h"

#include <algorithm>

namespace skin {

void LayoutCaptionButtons(const std::vector<CaptionButtonSpec>& buttons, std::vector<CaptionButtonState>& states,
                          const FormFrameState& form, int menuBarLeftWidth, CaptionPlacement& placement) {
    int rightButtonsLeft = 0;
    // Only indexes present in both lists are laid out; extra specs or states are left untouched.
    const size_t count = std::min(buttons.size(), states.size());
    for (size_t i = 0; i < count; ++i) {
        const CaptionButtonSpec& b = buttons[i];
        if (!states[i].Visible || !b.HasPicture()) continue;
        // A 60-wide picture with 3 frames gives a 20-wide rect.
        const int w = b.PictureWidth / std::max(b.Frame, 1);
        const int h = b.PictureHeight;
        int x = 0, y = b.Ycoord;
        switch (b.Align) {
            case 0:
                x = b.Xcoord;
                break;
            case 1:
                // Align 1 measures back from the right edge: with width 800 and Xcoord 30 the
                // button's left edge is at 770.
                x = form.WindowWidth - b.Xcoord;
                rightButtonsLeft = std::max(rightButtonsLeft, x);
                break;
            case 2:
            case 8:
                // Align 2 and 8 sit Xcoord to the left of the title text, and 3 and 9 sit Xcoord
                // to its right, so TitleTextRect must already be set.
                x = placement.TitleTextRect.left - w - b.Xcoord;
                break;
            case 3:
            case 9:
                x = placement.TitleTextRect.right + b.Xcoord;
                break;
            case 100:
                // Align 100 puts the button in the menu bar, inside the right border and
                // menuBarLeftWidth, and centres it vertically in the menu band.
                x = form.WindowWidth - b.Xcoord - form.BorderRight - menuBarLeftWidth;
                y = form.BorderTop + (form.MenuBarHeight - h) / 2;
                break;
            default:
                y = 0;
                break;
        }
        states[i].Rect = SliceRect{x, y, x + w, y + h};
    }
    // RightButtonsLeft is left as it was when no right-aligned button was placed at a positive x.
    if (rightButtonsLeft > 0) placement.RightButtonsLeft = rightButtonsLeft;
}

}  // namespace skin
