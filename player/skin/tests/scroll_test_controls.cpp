/*
 * Test-only controls that wrap a native scroll bar and a native combo box for the scroll-bar
 * skinner tests. TScrollBar keeps its own minimum, maximum, page size and position and sends all
 * four to the native bar through PushRange. It does this after every setter and once more when its
 * window is made, so values set before the window exists still reach it. Scroll requests from the
 * native bar come in through WndProc and become SetPosition calls, which clamp the position.
 * TComboBox picks its style bits only when its window is created, and fills its numbered items
 * either at once or later in AfterCreateHandle.
 */
#include "scroll_test_controls.h"

#include <windows.h>

#include <algorithm>

#include "property_setter.h"
#include "published_properties.h"

namespace skin::testing {

// Publishes the properties by name for streaming. Kind's accessors are inherited from the base,
// and the enum names are listed in the order of the enum's values.
TK_CLASS_INFO(TScrollBar, tk::TWinControl, {
    PublishEnum<Self, TScrollBarKind>(c, L"Kind", {L"sbHorizontal", L"sbVertical"}, &Self::Kind, &Self::SetKind);
    PublishInteger<Self>(c, L"Min", &Self::Min, &Self::SetMin);
    PublishInteger<Self>(c, L"Max", &Self::Max, &Self::SetMax);
    PublishInteger<Self>(c, L"PageSize", &Self::PageSize, &Self::SetPageSize);
    PublishInteger<Self>(c, L"Position", &Self::Position, &Self::SetPosition);
})

TK_CLASS_INFO(TAltScrollBar, TScrollBar)

TK_CLASS_INFO(TComboBox, tk::TWinControl, {
    PublishEnum<Self, TComboBoxStyle>(c, L"Style", {L"csDropDown", L"csSimple", L"csDropDownList"}, &Self::Style,
                                      &Self::SetStyle);
})

// ---- TScrollBar -------------------------------------------------------------------------------

TScrollBar::TScrollBar(tk::TComponent* owner) : TSystemScrollBar(owner) {
    // The height is the system's standard horizontal scroll-bar height, so the default bar runs
    // across and is 121 pixels long.
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
}

void TScrollBar::AfterCreateHandle() {
    // Sends the fields that were set before the window existed, because their setters could not
    // reach a window that was not there yet.
    PushRange();
}

void TScrollBar::PushRange() {
    // Sends all four values together, so each setter resends the whole range and not only the
    // value it changed.
    PushBar(min_, max_, page_, position_);
}

void TScrollBar::SetMin(int v) {
    // PushRange is handed over as the callback, so the native bar is updated from the stored
    // fields.
    tk::SetProperty(min_, v, this, &TScrollBar::PushRange);
}

void TScrollBar::SetMax(int v) {
    tk::SetProperty(max_, v, this, &TScrollBar::PushRange);
}

void TScrollBar::SetPageSize(int v) {
    tk::SetProperty(page_, v, this, &TScrollBar::PushRange);
}

void TScrollBar::SetPosition(int v) {
    // The last position at which a full page still fits. With max 100 and page 10 this is 91. With
    // page 0 it is max itself.
    const int last = page_ > 0 ? max_ - page_ + 1 : max_;
    // Clamps into [min, last]. With min 0, max 100 and page 10, 200 becomes 91 and -5 becomes 0.
    // If min is above last, min wins.
    tk::SetProperty(position_, std::max(min_, std::min(v, last)), this, &TScrollBar::PushRange);
}

void TScrollBar::Scroll(int code, int thumb) {
    // With a page size of 0, a page step moves one unit instead of none.
    const int page = std::max(page_, 1);
    switch (code) {
        case SB_LINEUP:
            SetPosition(position_ - 1);
            break;
        case SB_LINEDOWN:
            SetPosition(position_ + 1);
            break;
        case SB_PAGEUP:
            SetPosition(position_ - page);
            break;
        case SB_PAGEDOWN:
            SetPosition(position_ + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetPosition(thumb);
            break;
        case SB_TOP:
            SetPosition(min_);
            break;
        case SB_BOTTOM:
            // The maximum is still clamped by SetPosition, so with page 10 SB_BOTTOM lands on 91
            // and not 100.
            SetPosition(max_);
            break;
        default:
            break;
    }
}

void TScrollBar::WndProc(tk::TMessage& message) {
    if (message.Msg == tk::CN_HSCROLL || message.Msg == tk::CN_VSCROLL) {
        // The low word is the request code. The high word is the thumb position, read as a signed
        // 16-bit value.
        Scroll(LOWORD(message.WParam), static_cast<short>(HIWORD(message.WParam)));
        // The message is handled here completely and never reaches the base WndProc.
        message.Result = 0;
        return;
    }
    tk::TWinControl::WndProc(message);
}

// ---- TComboBox --------------------------------------------------------------------------------

TComboBox::TComboBox(tk::TComponent* owner) : TSystemControl(owner, "COMBOBOX", WS_VSCROLL | CBS_NOINTEGRALHEIGHT) {
    // The height of 200 includes the room for the dropped-down list, because CBS_NOINTEGRALHEIGHT
    // keeps the list at exactly this size.
    SetBounds(0, 0, 145, 200);
    SetTabStop(true);
}

void TComboBox::CreateParams(tk::TCreateParams& params) {
    TSystemControl::CreateParams(params);
    // style_ is read only here, so SetStyle affects only windows created after it is called.
    switch (style_) {
        case TComboBoxStyle::csDropDown:
            params.Style |= CBS_DROPDOWN;
            break;
        case TComboBoxStyle::csSimple:
            params.Style |= CBS_SIMPLE;
            break;
        case TComboBoxStyle::csDropDownList:
            params.Style |= CBS_DROPDOWNLIST;
            break;
    }
}

void TComboBox::AfterCreateHandle() {
    // Takes the count stored by SetItemCount while there was no window, and replays it now that
    // the handle exists.
    const int count = items_;
    items_ = 0;
    SetItemCount(count);
}

void TComboBox::SetItemCount(int count) {
    // Without a window the count is only stored, and AfterCreateHandle applies it later.
    if (!HandleAllocated()) {
        items_ = count;
        return;
    }
    // Clears the list first, so a second call replaces the items instead of adding to them.
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const std::wstring text = L"Item " + std::to_wstring(i);
        // For a count of 3 this adds "Item 0", "Item 1" and "Item 2". A count of zero or less
        // leaves the list empty.
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    items_ = count;
    // Selects the first item so the edit part shows text. An empty list gets no selection.
    if (count > 0) SendMessageW(Handle(), CB_SETCURSEL, 0, 0);
}

}  // namespace skin::testing
