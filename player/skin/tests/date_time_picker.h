// A test-only toolkit control over the common controls' date-time picker ("SysDateTimePick32"),
// which the player never shows, for the date-time skinner: a drop-down picker with the sunken
// client edge a form would give it, or without a border, and optionally with
// WS_EX_LEFTSCROLLBAR. It counts the DTN_DROPDOWN notifications its parent reflects to it (the
// calendar opening). The window styles take effect when the window is made.
#pragma once

#include "system_control.h"

namespace skin::testing {

class TDateTimePicker : public TSystemControl {
    TK_CLASS(TDateTimePicker)
public:
    explicit TDateTimePicker(tk::TComponent* owner);

    bool Bordered = true;
    bool LeftScrollBar = false;
    int DropDowns = 0;

    // The drop-down calendar while it is open (DTM_GETMONTHCAL), else none.
    HWND MonthCalendar();

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void AfterCreateHandle() override;
    void Dispatch(tk::TMessage& message) override;
};

}  // namespace skin::testing
