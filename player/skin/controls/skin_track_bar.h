// TSkinTrackBar: a track bar whose channel and thumb come from the skin, drawn when the control
// asks its parent what to draw (NM_CUSTOMDRAW, which the toolkit reflects to the control as
// CN_NOTIFY); the tick marks stay the system's. The thumb is frame 2 of the "Trackbar.ThumbVert"
// or "Trackbar.ThumbHorz" strip stretched to the control's thumb rectangle, or, in a skin without
// thumb pictures, an outline in ButtonShadow. The channel is the "Track" picture (or
// "TRACKVERT" for a vertical bar) with its caps kept and its middle stretched along the channel,
// centred across it when the picture is narrower.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "skin_control.h"

namespace skin {

class TSkinTrackBar : public TSkinControl {
    TK_CLASS(TSkinTrackBar)
public:
    explicit TSkinTrackBar(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
    void ApplyColor() override;

    // The answer to one custom-draw notification of the control.
    LRESULT CustomDraw(const NMCUSTOMDRAW& draw);

private:
    void DrawThumb(HDC dc);
    void DrawChannel(HDC dc);
};

}  // namespace skin
