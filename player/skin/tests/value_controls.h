// Test-only toolkit controls over the system's progress bar and track bar, for the skinners of
// value controls that the player never shows: "TProgressBar" superclasses msctls_progress32 and
// "TTrackBar" msctls_trackbar32, each with the published properties a form would stream and the
// skin engine reads or writes by name. State set before the window exists is pushed into it when
// it is made; Orientation (and the track bar's ShowSelRange and ThumbLength) only take effect
// then, so they are set before the handle is first needed.
#pragma once

#include "system_control.h"

namespace skin::testing {

enum class TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TSystemControl {
    TK_CLASS(TProgressBar)
public:
    explicit TProgressBar(tk::TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation v) { orientation_ = v; }
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v) { smooth_ = v; }

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void AfterCreateHandle() override;

private:
    void PushRange();

    int min_ = 0, max_ = 100, position_ = 0;
    TProgressBarOrientation orientation_ = TProgressBarOrientation::pbHorizontal;
    bool smooth_ = true;
};

enum class TTrackBarOrientation { trHorizontal, trVertical };

class TTrackBar : public TSystemControl {
    TK_CLASS(TTrackBar)
public:
    explicit TTrackBar(tk::TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const;  // the window's, once it exists: the user moves the thumb
    void SetPosition(int v);
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation v) { orientation_ = v; }
    // A selection range widens the channel (the system draws the selection in it).
    bool ShowSelRange() const { return showSelRange_; }
    void SetShowSelRange(bool v) { showSelRange_ = v; }
    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int v) { thumbLength_ = v; }
    // Written by the skin's dispatch; the system control has no such look, so it is only kept.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void AfterCreateHandle() override;

private:
    int min_ = 0, max_ = 10, position_ = 0;
    TTrackBarOrientation orientation_ = TTrackBarOrientation::trHorizontal;
    bool showSelRange_ = true;
    int thumbLength_ = 20;
    bool transparent_ = false;
};

}  // namespace skin::testing
