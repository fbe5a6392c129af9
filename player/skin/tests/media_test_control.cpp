/*
 * Publishes the test media player's three button masks to the toolkit's class info as set
 * properties over nine named buttons, and gives the control its hit test, plain paint and mouse
 * handling. A left press records the button under the cursor in Presses and captures the mouse.
 * The matching release appends to Clicks only when it lands on the same enabled button.
 */
#include "media_test_control.h"

#include <windowsx.h>

#include "published_properties.h"

namespace skin::testing {

namespace {

// The position of each identifier in the list is its bit in the mask. The getter and setter
// convert between the unsigned mask and the int ordinal that the property system carries.
void PublishButtons(tk::ClassInfo& c, const wchar_t* name, unsigned (TMediaPlayer::*get)() const,
                    void (TMediaPlayer::*set)(unsigned)) {
    tk::PropInfo p;
    p.name = name;
    p.kind = tk::PropKind::Set;
    for (const wchar_t* id :
         {L"btPlay", L"btPause", L"btStop", L"btNext", L"btPrev", L"btStep", L"btBack", L"btRecord", L"btEject"})
        p.identifiers.emplace_back(id);
    p.getOrd = [get](tk::TObject& o) { return static_cast<int>((static_cast<TMediaPlayer&>(o).*get)()); };
    p.setOrd = [set](tk::TObject& o, int v) { (static_cast<TMediaPlayer&>(o).*set)(static_cast<unsigned>(v)); };
    c.AddProperty(std::move(p));
}

}  // namespace

TK_CLASS_INFO(TMediaPlayer, tk::TCustomControl, {
    PublishButtons(c, L"VisibleButtons", &Self::VisibleButtons, &Self::SetVisibleButtons);
    PublishButtons(c, L"EnabledButtons", &Self::EnabledButtons, &Self::SetEnabledButtons);
    PublishButtons(c, L"ColoredButtons", &Self::ColoredButtons, &Self::SetColoredButtons);
})

TMediaPlayer::TMediaPlayer(tk::TComponent* owner) : tk::TCustomControl(owner) {
    SetBounds(0, 0, 253, 30);
}

// Visible buttons share the client width evenly by integer division. With 253 px and nine visible
// buttons each cell is 28 wide, so x = 252 lies past the last cell and gives -1, as do no visible
// buttons and a negative x.
int TMediaPlayer::ButtonAt(int x) const {
    int count = 0;
    for (int b = 0; b < 9; ++b)
        if (visible_ & (1u << b)) ++count;
    if (count == 0 || x < 0) return -1;
    const int width = ClientWidth() / count;
    int index = 0;
    for (int b = 0; b < 9; ++b) {
        if ((visible_ & (1u << b)) == 0) continue;
        if (x >= index * width && x < (index + 1) * width) return b;
        ++index;
    }
    return -1;
}

void TMediaPlayer::Paint() {
    RECT r{0, 0, ClientWidth(), ClientHeight()};
    FillRect(Canvas()->Handle(), &r, GetSysColorBrush(COLOR_BTNFACE));
}

void TMediaPlayer::Dispatch(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The second press of a double click arrives as WM_LBUTTONDBLCLK and is taken as a
            // press, so it can produce a second click.
            down_ = ButtonAt(GET_X_LPARAM(message.LParam));
            Presses.push_back(down_);
            // As a media player does: it holds the mouse until the release.
            SetCapture(Handle());
            break;
        case WM_LBUTTONUP: {
            const int up = ButtonAt(GET_X_LPARAM(message.LParam));
            if (GetCapture() == Handle()) ReleaseCapture();
            // A click needs the release over the pressed button and that button enabled; down_ is
            // reset either way, so a later stray release clicks nothing.
            if (up != -1 && up == down_ && (enabled_ & (1u << up)) != 0) Clicks.push_back(up);
            down_ = -1;
            break;
        }
        default:
            break;
    }
    // Every message still reaches the toolkit's own handling after it is recorded.
    tk::TCustomControl::Dispatch(message);
}

}  // namespace skin::testing
