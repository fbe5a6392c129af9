/*
 * Wraps the common controls' date-time picker for tests. The constructor registers the date
 * classes and sets the default bounds. At window creation, the client-edge and left-scroll-bar
 * extended styles are added from the flags, and an unbordered picker has its edge stripped once
 * the handle exists. Each DTN_DROPDOWN notification is counted before the message goes on to the
 * base dispatch.
 */
#include "date_time_picker.h"

#include <windows.h>
#include <commctrl.h>

#include "messages.h"

namespace skin::testing {

TK_CLASS_INFO(TDateTimePicker, tk::TWinControl)

TDateTimePicker::TDateTimePicker(tk::TComponent* owner)
    : TSystemControl(owner, DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES};
    InitCommonControlsEx(&init);
    SetBounds(0, 0, 186, 24);
    SetTabStop(true);
}

void TDateTimePicker::CreateParams(tk::TCreateParams& params) {
    TSystemControl::CreateParams(params);
    if (Bordered) params.ExStyle |= WS_EX_CLIENTEDGE;
    if (LeftScrollBar) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
}

// The picker gives itself a client edge when it is made, whatever the styles asked for: a picker
// without a border loses it afterwards.
void TDateTimePicker::AfterCreateHandle() {
    if (Bordered) return;
    HWND window = Handle();
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    // Frame style changes take effect only after SetWindowPos with SWP_FRAMECHANGED; the other
    // flags keep the position, size, z-order and activation as they are.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HWND TDateTimePicker::MonthCalendar() {
    return HandleAllocated() ? reinterpret_cast<HWND>(SendMessageW(Handle(), DTM_GETMONTHCAL, 0, 0)) : nullptr;
}

void TDateTimePicker::Dispatch(tk::TMessage& message) {
    if (IsNotification(message, DTN_DROPDOWN)) ++DropDowns;
    tk::TWinControl::Dispatch(message);
}

}  // namespace skin::testing
