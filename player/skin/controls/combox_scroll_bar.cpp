#include "combox_scroll_bar.h"

#include <windowsx.h>

#include "optional_user32.h"
#include "scroll_rules.h"
#include "skin_data.h"
#include "w_scrollbar.h"

namespace skin {

TK_CLASS_INFO(TComboxScrollBar, TSkinControl, {})

namespace {

// The list message the system's combo box sends its list; it only asks for a repaint here.
constexpr UINT kComboListMessage = 0x01AE;

// While waiting for input the drag looks again this often whether it was cut short without a
// message (the list or the capture gone).
constexpr DWORD kDragWaitMs = 100;

bool SameRange(const SCROLLINFO& a, const SCROLLINFO& b) {
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
}

}  // namespace

TComboxScrollBar::TComboxScrollBar(tk::TComponent* owner) : TSkinControl(owner) {
    ArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

TComboxScrollBar::~TComboxScrollBar() {
    // Freed from inside its own drag (the list destroyed meanwhile): the loop must not touch it.
    if (alive_ != nullptr) *alive_ = false;
}

bool TComboxScrollBar::ReadBar(SCROLLBARINFO& info) const {
    info = SCROLLBARINFO{};
    info.cbSize = sizeof info;
    return Handle != nullptr && SafeGetScrollBarInfo(Handle, OBJID_VSCROLL, info) &&
           (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

bool TComboxScrollBar::ReadRange(SCROLLINFO& info) const {
    info = SCROLLINFO{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    return Handle != nullptr && (GetWindowLongW(Handle, GWL_STYLE) & WS_VSCROLL) != 0 &&
           GetScrollInfo(Handle, SB_VERT, &info);
}

bool TComboxScrollBar::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_NCPAINT:
            PaintFrameWithoutBar(message);
            PaintFrame(nullptr);
            message.Result = 0;
            return false;
        case WM_NCMOUSEMOVE:
            // The native bar's hot tracking would paint over the skin.
            message.Result = 0;
            return false;
        case WM_NCLBUTTONDOWN:
            if (message.WParam == HTVSCROLL && !Dragging &&
                DragThumb(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)})) {
                message.Result = 0;
                return false;
            }
            break;
        case WM_CANCELMODE:
            if (Dragging) dragCut_ = true;
            break;
        case WM_CAPTURECHANGED:
            if (Dragging && reinterpret_cast<HWND>(message.LParam) != Handle) dragCut_ = true;
            break;
        default:
            break;
    }
    return TSkinControl::BeforeDefault(message);
}

void TComboxScrollBar::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL:
        case kComboListMessage:
            PaintFrame(nullptr);
            return;
        default:
            break;
    }
    TSkinControl::AfterDefault(message);
    // The list sets its bar itself (wheel, keys, selection) and the system redraws the native bar
    // at once: whenever the range or position moved, the skin's bar goes back over it.
    if (Handle == nullptr || !IsWindowVisible(Handle) || message.Msg == WM_PAINT) return;
    SCROLLINFO now;
    if (ReadRange(now) && !SameRange(now, painted_)) PaintFrame(nullptr);
}

// The frame without the bar: the default draws the border (and whatever else the frame holds)
// through a region that leaves the bar out, so the native bar never shows under the skin's.
void TComboxScrollBar::PaintFrameWithoutBar(tk::TMessage& message) {
    RECT window{};
    GetWindowRect(Handle, &window);
    HRGN region = CreateRectRgnIndirect(&window);
    if (message.WParam > 1) CombineRgn(region, reinterpret_cast<HRGN>(message.WParam), nullptr, RGN_COPY);
    SCROLLBARINFO info;
    if (ReadBar(info)) {
        HRGN bar = CreateRectRgnIndirect(&info.rcScrollBar);
        CombineRgn(region, region, bar, RGN_DIFF);
        DeleteObject(bar);
    }
    const WPARAM given = message.WParam;
    message.WParam = reinterpret_cast<WPARAM>(region);
    CallDefault(message);
    message.WParam = given;
    DeleteObject(region);
}

void TComboxScrollBar::PaintSkin(HDC dc, const RECT&) {
    if (SkinData == nullptr || SkinData->Scrollbar == nullptr || SkinData->Scrollbar->Image.Empty()) return;
    SCROLLBARINFO info;
    RECT window{};
    if (!ReadBar(info) || !GetWindowRect(Handle, &window)) return;
    RECT bar = info.rcScrollBar;
    OffsetRect(&bar, -window.left, -window.top);
    ThumbStart = info.xyThumbTop;
    ThumbEnd = info.xyThumbBottom;
    BarPaint look;
    look.vertical = true;
    look.width = bar.right - bar.left;
    look.height = bar.bottom - bar.top;
    look.arrowSize = ArrowSize;
    look.enabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0 && IsWindowEnabled(Handle);
    look.thumbStart = ThumbStart;
    look.thumbEnd = ThumbEnd;
    PaintSkinBar(dc, POINT{bar.left, bar.top}, look, *this);
    ReadRange(painted_);
}

// The thumb follows the cursor until the release, or until the drag is cut short; each end sends
// the final position and the end of the scroll as a release does. The loop sleeps while the queue
// is empty.
bool TComboxScrollBar::DragThumb(POINT screen) {
    SCROLLBARINFO bar;
    if (!ReadBar(bar)) return false;
    const int p = screen.y - bar.rcScrollBar.top;
    if (p < bar.xyThumbTop || p > bar.xyThumbBottom) return false;
    HWND list = Handle;
    SetCapture(list);
    POINT start{};
    GetCursorPos(&start);
    SCROLLINFO scroll;
    if (!ReadRange(scroll)) scroll = SCROLLINFO{};
    const ScrollRange range{scroll.nMin, scroll.nMax, static_cast<int>(scroll.nPage), scroll.nPos};
    const int offset = bar.xyThumbTop - ArrowSize;
    const int track = bar.rcScrollBar.bottom - bar.rcScrollBar.top - 2 * ArrowSize;
    const int thumb = bar.xyThumbBottom - bar.xyThumbTop;
    int last = scroll.nPos;

    bool alive = true;
    alive_ = &alive;
    Dragging = true;
    dragCut_ = false;
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        if (!alive || dragCut_ || !IsWindow(list) || GetCapture() != list) break;
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kDragWaitMs, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP || msg.message == WM_CANCELMODE ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!alive) break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            POINT cursor{};
            GetCursorPos(&cursor);
            const int pos = ComboDragPosition(range, offset, cursor.y - start.y, track, thumb);
            if (pos != last && IsWindow(list)) SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
            last = pos;
        }
    }
    if (alive) {
        Dragging = false;
        alive_ = nullptr;
    }
    if (IsWindow(list)) {
        SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, last), 0);
        PostMessageW(list, WM_VSCROLL, SB_ENDSCROLL, 0);
    }
    if (GetCapture() == list) ReleaseCapture();
    // The quit belongs to the program's own loop.
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return true;
}

}  // namespace skin
