// What the test-only scroll-bar controls share: a toolkit control over the system's "ScrollBar"
// class that runs the way Kind says (it takes effect when the window is made, so it is set before
// the handle is first needed) and puts its range, page and position into the window.
#pragma once

#include <windows.h>

#include "system_control.h"

namespace skin::testing {

enum class TScrollBarKind { sbHorizontal, sbVertical };

class TSystemScrollBar : public TSystemControl {
public:
    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind v) { kind_ = v; }

protected:
    explicit TSystemScrollBar(tk::TComponent* owner) : TSystemControl(owner, "SCROLLBAR") {}

    void CreateParams(tk::TCreateParams& params) override {
        TSystemControl::CreateParams(params);
        params.Style |= kind_ == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ;
    }

    // Into the window, once there is one.
    void PushBar(int min, int max, int page, int position) {
        if (!HandleAllocated()) return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = min;
        info.nMax = max;
        info.nPage = static_cast<UINT>(page);
        info.nPos = position;
        SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
    }

private:
    TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
};

}  // namespace skin::testing
