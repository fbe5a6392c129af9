// A test-only stand-in for a media player control, which the player never has: a windowed
// toolkit control whose class name is the one the dispatch knows ("TMediaPlayer"), with the
// three published button sets the media bar skinner reads (VisibleButtons, EnabledButtons,
// ColoredButtons over btPlay ... btEject). Like a media player it lays its visible buttons side
// by side (ClientWidth div their count each) and clicks one when the left button goes down (the
// second press of a double click too) and comes up on it; every press and click is recorded.
// Unskinned it paints a plain grey bar.
#pragma once

#include <windows.h>

#include <vector>

#include "custom_control.h"
#include "property_setter.h"

namespace skin::testing {

class TMediaPlayer : public tk::TCustomControl {
    TK_CLASS(TMediaPlayer)
public:
    explicit TMediaPlayer(tk::TComponent* owner);

    // Bit b stands for button b of TMediaButton (skin_media_player.h).
    unsigned VisibleButtons() const { return visible_; }
    void SetVisibleButtons(unsigned v) { tk::SetProperty(visible_, v, this, &TMediaPlayer::Invalidate); }
    unsigned EnabledButtons() const { return enabled_; }
    void SetEnabledButtons(unsigned v) { tk::SetProperty(enabled_, v, this, &TMediaPlayer::Invalidate); }
    unsigned ColoredButtons() const { return coloured_; }
    void SetColoredButtons(unsigned v) { tk::SetProperty(coloured_, v, this, &TMediaPlayer::Invalidate); }

    std::vector<int> Presses;  // the button under each press, double clicks' included (-1 for none)
    std::vector<int> Clicks;   // the buttons clicked, in order

protected:
    void Paint() override;
    void Dispatch(tk::TMessage& message) override;

private:
    int ButtonAt(int x) const;

    unsigned visible_ = 0x1FF, enabled_ = 0x1FF, coloured_ = 0x1FF;
    int down_ = -1;
};

}  // namespace skin::testing
