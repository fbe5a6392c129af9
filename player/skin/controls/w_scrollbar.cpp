#include "w_scrollbar.h"

#include <windowsx.h>

#include <cstdlib>

#include "draw_skin_bitmap.h"
#include "optional_user32.h"
#include "skin_control.h"
#include "skin_data.h"
#include "strip_frame.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TWScrollbar, tk::TCustomPanel, {})

namespace {

// Frames of the arrows' and grips' strip.
constexpr int kStripFrames = 23;
// Frames of the tracks.
constexpr int kTrackFrames = 4;

// One work bitmap for every panel: each paint sizes it to its bar.
tk::TBitmap& WorkBitmap() {
    static tk::TBitmap work;
    return work;
}

// The rectangle [from, to) along the axis of bar (whose cross size is kept).
RECT Along(const RECT& bar, bool vertical, int from, int to) {
    RECT r = bar;
    if (vertical) {
        r.top = from;
        r.bottom = to;
    } else {
        r.left = from;
        r.right = to;
    }
    return r;
}

// A bar is disabled when the system says so for the whole bar, when both its arrows are
// (EnableScrollBar with ESB_DISABLE_BOTH, which some systems report on the arrows only), or when
// its window is disabled: the native bar then draws itself disabled and ignores the mouse.
bool BarEnabled(HWND window, const SCROLLBARINFO& info) {
    if ((info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0 || !IsWindowEnabled(window)) return false;
    return (info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) == 0 || (info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

}  // namespace

TWScrollbar::TWScrollbar(TSkinControl* skinner) : tk::TCustomPanel(nullptr), Skinner(skinner) {
    SetVisible(false);  // the window is made hidden; Place shows it over the bar
    SetBevelOuter(tk::TBevelCut::bvNone);
    SetTabStop(false);
    ArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

TWScrollbar::~TWScrollbar() = default;

void TWScrollbar::CreateParams(tk::TCreateParams& params) {
    tk::TCustomPanel::CreateParams(params);
    params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TWScrollbar::AttachBar(TSkinControl* skinner, tk::TControl* control, TBarKind kind) {
    auto* windowed = dynamic_cast<tk::TWinControl*>(control);
    if (windowed == nullptr) return;
    TargetControl = control;
    if (skinner != nullptr && skinner->SkinData != nullptr)
        SetColor(skinner->ParentColorOf(skinner->SkinData->Colours.ButtonFace));
    AttachBarWindow(skinner, windowed->Handle(), kind);
}

void TWScrollbar::AttachBarWindow(TSkinControl* skinner, HWND window, TBarKind kind) {
    // A scroll-bar control (kind 2) has no overlay yet: it keeps its native look.
    if (window == nullptr || kind == bkControl) return;
    Skinner = skinner;
    Target = window;
    BarKind = kind;
    Vertical = kind == bkVertical ? 1 : 0;
    SetParentWindow(GetParent(window));
    HandleNeeded();
    Place(window);
}

bool TWScrollbar::ReadBar(SCROLLBARINFO& info) const {
    info = SCROLLBARINFO{};
    info.cbSize = sizeof info;
    return Target != nullptr && SafeGetScrollBarInfo(Target, Vertical ? OBJID_VSCROLL : OBJID_HSCROLL, info);
}

void TWScrollbar::HidePanel() {
    Shown = false;
    if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

void TWScrollbar::Place(HWND window) {
    if (!HandleAllocated() || window != Target) return;
    SCROLLBARINFO info;
    // A bar that cannot be read is not covered: the panel would hide whatever is there.
    if (!ReadBar(info)) {
        HidePanel();
        return;
    }
    if ((GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) == 0 || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0) {
        HidePanel();
        return;
    }
    const RECT& bar = info.rcScrollBar;
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    BarOrigin = POINT{bar.left, bar.top};
    BarRect = bar;
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&BarRect), 2);
    TrackLength = Vertical ? height : width;

    // Just above the target: past the other panels of the same target that already sit there.
    HWND self = Handle();
    bool inPlace = false;
    HWND above = GetWindow(window, GW_HWNDPREV);
    while (above != nullptr) {
        if (above == self) {
            inPlace = true;
            break;
        }
        auto* other = dynamic_cast<TWScrollbar*>(tk::ControlOfWindow(above));
        if (other == nullptr || other->Target != window) break;
        above = GetWindow(above, GW_HWNDPREV);
    }
    if (!inPlace) SetWindowPos(self, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    POINT origin = BarOrigin;
    ScreenToClient(GetParent(self), &origin);
    MoveWindow(self, origin.x, origin.y, width, height, TRUE);
    if (!IsWindowVisible(self)) ShowWindow(self, SW_SHOWNA);
    Shown = true;
}

int TWScrollbar::HitTest(POINT point) const {
    return ScrollHitTest(BarGeometry{ArrowSize, TrackLength, ThumbStart, ThumbEnd}, Vertical ? point.y : point.x);
}

void TWScrollbar::Repaint() {
    if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
}

void TWScrollbar::WndProc(tk::TMessage& message) {
    switch (message.Msg) {
    case WM_ERASEBKGND:
        message.Result = 1;  // the paint covers everything in one blit
        return;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        const bool begun = dc == nullptr;
        if (begun) dc = BeginPaint(Handle(), &ps);
        PaintBar(dc);
        if (begun) EndPaint(Handle(), &ps);
        message.Result = 0;
        return;
    }
    case WM_MOUSEMOVE:
        tk::TCustomPanel::WndProc(message);
        MouseMove(message);
        return;
    case WM_MOUSELEAVE:
        tk::TCustomPanel::WndProc(message);
        MouseLeave();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        tk::TCustomPanel::WndProc(message);
        ButtonDown(message);
        return;
    case WM_LBUTTONUP:
        tk::TCustomPanel::WndProc(message);
        ButtonUp(message);
        return;
    default:
        tk::TCustomPanel::WndProc(message);
        return;
    }
}

void TWScrollbar::MouseMove(tk::TMessage& message) {
    const int part = HitTest(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
    if (part != HotPart) {
        HotPart = part;
        Repaint();
    }
    TrackMouseLeave(Handle());
}

void TWScrollbar::MouseLeave() {
    if (Pressed) return;
    HotPart = spNone;
    Repaint();
}

// The press goes to the target as the non-client press on its bar: the system's tracking runs
// inside the SendMessage (scrolling, auto-repeat, the thumb drag) and returns at the release.
void TWScrollbar::ButtonDown(tk::TMessage& message) {
    GetCursorPos(&PressCursor);
    SCROLLBARINFO info;
    if (ReadBar(info)) {
        PressThumbStart = info.xyThumbTop;
        BarOrigin = POINT{info.rcScrollBar.left, info.rcScrollBar.top};
    }
    const POINT point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    HotPart = HitTest(point);
    const POINT screen{point.x + BarOrigin.x, point.y + BarOrigin.y};
    Pressed = true;
    Repaint();
    HotPart = HitTest(point);
    ReleaseCapture();
    SendMessageW(Target, WM_NCLBUTTONDOWN, HitCode(), MAKELPARAM(screen.x, screen.y));
    Pressed = false;
    ReleaseCapture();
    // The tracking is over: the pressed look goes, whatever the target reported last.
    Repaint();
}

void TWScrollbar::ButtonUp(tk::TMessage& message) {
    Pressed = false;
    ReleaseCapture();
    const POINT screen{GET_X_LPARAM(message.LParam) + BarOrigin.x, GET_Y_LPARAM(message.LParam) + BarOrigin.y};
    PostMessageW(Target, WM_NCLBUTTONUP, HitCode(), MAKELPARAM(screen.x, screen.y));
}

void TWScrollbar::PaintBar(HDC dc) {
    TSkinData* data = Skinner != nullptr ? Skinner->SkinData : nullptr;
    if (data == nullptr || data->Scrollbar == nullptr || data->Scrollbar->Image.Empty()) return;
    SCROLLBARINFO info;
    if (!ReadBar(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0) return;
    const bool enabled = BarEnabled(Target, info);
    RECT bar = info.rcScrollBar;
    OffsetRect(&bar, -bar.left, -bar.top);
    RECT client{};
    GetClientRect(Handle(), &client);
    if (bar.right <= 0 || bar.bottom <= 0 || bar.right > client.right || bar.bottom > client.bottom) return;
    const bool vertical = Vertical != 0;
    TrackLength = vertical ? bar.bottom : bar.right;

    tk::TBitmap& strip = data->Scrollbar->Image;
    int thickness = strip.Height();
    if (std::abs(thickness - ArrowSize) > 2) thickness = ArrowSize;
    tk::TBitmap& work = WorkBitmap();
    work.SetSize(bar.right, bar.bottom);
    if (work.Empty()) return;
    const RECT whole = bar;
    HDC w = work.Canvas().Handle();
    SetStretchBltMode(w, HALFTONE);
    Skinner->FillSkinColor(w, whole);
    if (vertical) bar.right = thickness;
    else bar.bottom = thickness;

    // The track between the arrows.
    TDataSkinObject* track = vertical ? data->VertScroll.get() : data->HorzScroll.get();
    if (track != nullptr && !track->Image.Empty()) {
        SkinPicture picture = track->Picture();
        picture.frameCount = kTrackFrames;
        DrawSkinPicture(w, Along(bar, vertical, ArrowSize, TrackLength - ArrowSize), picture, TrackFrame(enabled));
    }

    // The arrows, halved on a bar shorter than two of them.
    const int arrow = ArrowLength(ArrowSize, TrackLength);
    DrawStripFrame(work.Canvas(), Along(bar, vertical, 0, arrow), kStripFrames,
                   ArrowFrame(vertical, spFirstArrow, LookOf(spFirstArrow, HotPart, Pressed)), strip);
    DrawStripFrame(work.Canvas(), Along(bar, vertical, TrackLength - arrow, TrackLength), kStripFrames,
                   ArrowFrame(vertical, spSecondArrow, LookOf(spSecondArrow, HotPart, Pressed)), strip);

    // The thumb: under the cursor while it is dragged, else where the system has it.
    if (Pressed && HotPart == spThumb) {
        POINT cursor{};
        GetCursorPos(&cursor);
        const int travel = vertical ? cursor.y - PressCursor.y : cursor.x - PressCursor.x;
        const int length = ThumbEnd - ThumbStart;
        ThumbStart = DraggedThumbStart(PressThumbStart, travel, ArrowSize, TrackLength, ThumbStart, ThumbEnd);
        ThumbEnd = ThumbStart + length;
    } else {
        ThumbStart = info.xyThumbTop;
        ThumbEnd = info.xyThumbBottom;
    }
    const int thumbLength = ThumbEnd - ThumbStart;
    if (enabled && thumbLength > 0 && ThumbStart >= 0 && ThumbEnd <= TrackLength) {
        const ScrollLook look = LookOf(spThumb, HotPart, Pressed);
        TDataSkinObject* thumb = vertical ? data->VertScrollThumb.get() : data->HorzScrollThumb.get();
        if (thumb != nullptr && !thumb->Image.Empty()) {
            SkinPicture picture = thumb->Picture();
            picture.tileCentre = false;
            DrawSkinPicture(w, Along(bar, vertical, ThumbStart, ThumbEnd), picture, ThumbFrame(look));
        }
        const int glyph = strip.Height();
        const int offset = (thumbLength - glyph) / 2;
        const int from = ThumbStart + offset, to = from + glyph;
        if (glyph < thumbLength + 2 && from >= 0 && to <= TrackLength)
            DrawStripFrame(work.Canvas(), Along(bar, vertical, from, to), kStripFrames, GripFrame(vertical, look), strip);
    }

    BitBlt(dc, 0, 0, whole.right, whole.bottom, w, 0, 0, SRCCOPY);
}

}  // namespace skin
