/*
 * Publishes the two test bars' properties by name and builds their system windows. Each setter
 * stores its field and, only once the window exists, sends the matching system message.
 * AfterCreateHandle then pushes the stored values into the new window, so values set earlier still
 * take effect. Orientation, Smooth and ShowSelRange become window styles in CreateParams, so they
 * must be set before the handle is first made.
 */
#include "value_controls.h"

#include <windows.h>
#include <commctrl.h>

#include "property_setter.h"
#include "published_properties.h"

namespace skin::testing {

namespace {

// Min, Max and Position, which both bars publish first.
template <class Bar>
void PublishRange(tk::ClassInfo& c) {
    tk::PublishInteger<Bar>(c, L"Min", &Bar::Min, &Bar::SetMin);
    tk::PublishInteger<Bar>(c, L"Max", &Bar::Max, &Bar::SetMax);
    tk::PublishInteger<Bar>(c, L"Position", &Bar::Position, &Bar::SetPosition);
}

}  // namespace

TK_CLASS_INFO(TProgressBar, tk::TWinControl, {
    PublishRange<Self>(c);
    PublishEnum<Self, TProgressBarOrientation>(c, L"Orientation", {L"pbHorizontal", L"pbVertical"}, &Self::Orientation,
                                               &Self::SetOrientation);
    PublishBool<Self>(c, L"Smooth", &Self::Smooth, &Self::SetSmooth);
})

TK_CLASS_INFO(TTrackBar, tk::TWinControl, {
    PublishRange<Self>(c);
    PublishEnum<Self, TTrackBarOrientation>(c, L"Orientation", {L"trHorizontal", L"trVertical"}, &Self::Orientation,
                                            &Self::SetOrientation);
    PublishBool<Self>(c, L"ShowSelRange", &Self::ShowSelRange, &Self::SetShowSelRange);
    PublishInteger<Self>(c, L"ThumbLength", &Self::ThumbLength, &Self::SetThumbLength);
    PublishBool<Self>(c, L"Transparent", &Self::Transparent, &Self::SetTransparent);
})

// ---- TProgressBar -----------------------------------------------------------------------------

TProgressBar::TProgressBar(tk::TComponent* owner) : TSystemControl(owner, PROGRESS_CLASSA) {
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::CreateParams(tk::TCreateParams& params) {
    TSystemControl::CreateParams(params);
    if (orientation_ == TProgressBarOrientation::pbVertical) params.Style |= PBS_VERTICAL;
    if (smooth_) params.Style |= PBS_SMOOTH;
}

void TProgressBar::AfterCreateHandle() {
    // The range goes in before the position because the system clamps the position to its current
    // range: with a maximum of 200 and a position of 150, sending the position first would clamp
    // it to the default 100.
    PushRange();
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::PushRange() {
    // Before the window exists this does nothing; AfterCreateHandle sends it later.
    if (HandleAllocated()) SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
}

void TProgressBar::SetMin(int v) {
    tk::SetProperty(min_, v, this, &TProgressBar::PushRange);
}

void TProgressBar::SetMax(int v) {
    tk::SetProperty(max_, v, this, &TProgressBar::PushRange);
}

void TProgressBar::SetPosition(int v) {
    position_ = v;
    if (HandleAllocated()) SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(v), 0);
}

// ---- TTrackBar --------------------------------------------------------------------------------

TTrackBar::TTrackBar(tk::TComponent* owner) : TSystemControl(owner, TRACKBAR_CLASSA, TBS_AUTOTICKS | TBS_FIXEDLENGTH) {
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

void TTrackBar::CreateParams(tk::TCreateParams& params) {
    TSystemControl::CreateParams(params);
    // One of the two orientation styles is always set.
    params.Style |= orientation_ == TTrackBarOrientation::trVertical ? TBS_VERT : TBS_HORZ;
    if (showSelRange_) params.Style |= TBS_ENABLESELRANGE;
}

void TTrackBar::AfterCreateHandle() {
    // The thumb length only takes effect because the constructor asked for TBS_FIXEDLENGTH.
    SendMessageW(Handle(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumbLength_), 0);
    // The range is sent without a redraw and before the position, so the position is not clamped
    // to the system's default range. The last message then redraws the bar.
    SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min_);
    SendMessageW(Handle(), TBM_SETRANGEMAX, FALSE, max_);
    SendMessageW(Handle(), TBM_SETPOS, TRUE, position_);
}

int TTrackBar::Position() const {
    TTrackBar* self = const_cast<TTrackBar*>(this);
    // Reads the window's value rather than position_, which goes stale once the user drags the
    // thumb.
    return HandleAllocated() ? static_cast<int>(SendMessageW(self->Handle(), TBM_GETPOS, 0, 0)) : position_;
}

void TTrackBar::SetMin(int v) {
    min_ = v;
    // TRUE redraws the bar at once.
    if (HandleAllocated()) SendMessageW(Handle(), TBM_SETRANGEMIN, TRUE, v);
}

void TTrackBar::SetMax(int v) {
    max_ = v;
    if (HandleAllocated()) SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, v);
}

void TTrackBar::SetPosition(int v) {
    position_ = v;
    if (HandleAllocated()) SendMessageW(Handle(), TBM_SETPOS, TRUE, v);
}

}  // namespace skin::testing
