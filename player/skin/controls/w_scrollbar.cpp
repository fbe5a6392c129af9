#include "w_scrollbar.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "draw_skin_bitmap.h"
#include "optional_user32.h"
#include "published_properties.h"
#include "skin_control.h"
#include "skin_data.h"
#include "strip_frame.h"
#include "text_case.h"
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
    if (kind != bkControl) {
        AttachBarWindow(skinner, windowed->Handle(), kind);
        return;
    }
    // A scroll-bar control runs across unless its Kind says it runs horizontally.
    const std::wstring direction = Lower(tk::GetEnumPropByName(control, L"Kind"));
    Cover(skinner, windowed->Handle(), kind, direction == L"sbhorizontal" ? 0 : 1);
}

void TWScrollbar::AttachBarWindow(TSkinControl* skinner, HWND window, TBarKind kind) {
    // A scroll-bar control is only covered through its toolkit control, which says its direction.
    if (kind == bkControl) return;
    Cover(skinner, window, kind, kind == bkVertical ? 1 : 0);
}

void TWScrollbar::Cover(TSkinControl* skinner, HWND window, TBarKind kind, int vertical) {
    if (window == nullptr) return;
    Skinner = skinner;
    Target = window;
    BarKind = kind;
    Vertical = vertical;
    SetParentWindow(GetParent(window));
    HandleNeeded();
    Place(window);
}

bool TWScrollbar::ReadBar(SCROLLBARINFO& info) const {
    info = SCROLLBARINFO{};
    info.cbSize = sizeof info;
    if (Target == nullptr) return false;
    if (BarKind == bkControl) return ReadControlBar(info);
    return SafeGetScrollBarInfo(Target, Vertical ? OBJID_VSCROLL : OBJID_HSCROLL, info);
}

// The control is the bar: its whole window, its range, and its thumb by the rule painting and
// pressing share (an empty range never divides by zero).
bool TWScrollbar::ReadControlBar(SCROLLBARINFO& info) const {
    if (!IsWindow(Target) || !GetWindowRect(Target, &info.rcScrollBar)) return false;
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    if (!GetScrollInfo(Target, SB_CTL, &scroll)) return false;
    const RECT& r = info.rcScrollBar;
    const int length = Vertical ? r.bottom - r.top : r.right - r.left;
    const ThumbRange thumb = ControlThumb(
        ScrollRange{scroll.nMin, scroll.nMax, static_cast<int>(scroll.nPage), scroll.nPos}, length, ArrowSize);
    info.xyThumbTop = thumb.start;
    info.xyThumbBottom = thumb.end;
    info.dxyLineButton = ArrowSize;
    if (!IsWindowEnabled(Target)) info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return true;
}

void TWScrollbar::HidePanel() {
    Shown = false;
    if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

void TWScrollbar::FollowEnabled(const tk::TControl* control) {
    if (!HandleAllocated()) return;
    EnableWindow(Handle(), control != nullptr && control->Enabled() ? TRUE : FALSE);
    Repaint();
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
    if (BarKind == bkControl) ScreenToClient(GetParent(window), &BarOrigin);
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
    if (!inPlace)
        SetWindowPos(self, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    POINT origin{bar.left, bar.top};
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
        default:
            break;
    }
    // Everything else is the panel's first; the mouse then drives the bar.
    tk::TCustomPanel::WndProc(message);
    switch (message.Msg) {
        case WM_MOUSEMOVE:
            MouseMove(message);
            break;
        case WM_MOUSELEAVE:
            MouseLeave();
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ButtonDown(message);
            break;
        case WM_LBUTTONUP:
            ButtonUp(message);
            break;
        default:
            break;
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

// The press goes to the target as the press on its bar the native code expects: the system's
// tracking runs inside the SendMessage (scrolling, auto-repeat, the thumb drag) and returns at the
// release.
void TWScrollbar::ButtonDown(tk::TMessage& message) {
    GetCursorPos(&PressCursor);
    SCROLLBARINFO info;
    if (ReadBar(info)) {
        PressThumbStart = info.xyThumbTop;
        if (BarKind != bkControl) BarOrigin = POINT{info.rcScrollBar.left, info.rcScrollBar.top};
    }
    const POINT point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    HotPart = HitTest(point);
    Pressed = true;
    Repaint();
    HotPart = HitTest(point);
    ReleaseCapture();
    HandToTarget(true, point, true);
    Pressed = false;
    ReleaseCapture();
    // The tracking is over: the pressed look goes, whatever the target reported last.
    Repaint();
}

void TWScrollbar::ButtonUp(tk::TMessage& message) {
    Pressed = false;
    ReleaseCapture();
    HandToTarget(false, POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)}, false);
    if (BarKind == bkControl) Repaint();
}

void TWScrollbar::HandToTarget(bool down, POINT point, bool send) {
    UINT msg = 0;
    WPARAM wparam = 0;
    if (BarKind == bkControl) {
        msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        wparam = down ? MK_LBUTTON : 0;
    } else {
        msg = down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
        wparam = HitCode();
        point.x += BarOrigin.x;
        point.y += BarOrigin.y;
    }
    const LPARAM lparam = MAKELPARAM(point.x, point.y);
    if (send) SendMessageW(Target, msg, wparam, lparam);
    else PostMessageW(Target, msg, wparam, lparam);
}

void TWScrollbar::PaintBar(HDC dc) {
    TSkinData* data = Skinner != nullptr ? Skinner->SkinData : nullptr;
    if (data == nullptr || data->Scrollbar == nullptr || data->Scrollbar->Image.Empty()) return;
    SCROLLBARINFO info;
    if (!ReadBar(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0) return;
    RECT bar = info.rcScrollBar;
    OffsetRect(&bar, -bar.left, -bar.top);
    RECT client{};
    GetClientRect(Handle(), &client);
    if (bar.right <= 0 || bar.bottom <= 0 || bar.right > client.right || bar.bottom > client.bottom) return;
    const bool vertical = Vertical != 0;
    TrackLength = vertical ? bar.bottom : bar.right;

    // The thumb: under the cursor while the system drags a window's bar, else where the system (or
    // for a control, its range) has it.
    if (Pressed && HotPart == spThumb && BarKind != bkControl) {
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
    BarPaint look;
    look.vertical = vertical;
    look.width = bar.right;
    look.height = bar.bottom;
    look.arrowSize = ArrowSize;
    look.enabled = BarEnabled(Target, info);
    look.thumbStart = ThumbStart;
    look.thumbEnd = ThumbEnd;
    look.hotPart = HotPart;
    look.pressed = Pressed;
    PaintSkinBar(dc, POINT{0, 0}, look, *Skinner);
}

void PaintSkinBar(HDC dc, POINT at, const BarPaint& look, TSkinControl& skinner) {
    TSkinData* data = skinner.SkinData;
    if (data == nullptr || data->Scrollbar == nullptr || data->Scrollbar->Image.Empty()) return;
    if (look.width <= 0 || look.height <= 0) return;
    const bool vertical = look.vertical;
    const int arrowSize = look.arrowSize;
    const int trackLength = vertical ? look.height : look.width;
    tk::TBitmap& strip = data->Scrollbar->Image;
    int thickness = strip.Height();
    if (std::abs(thickness - arrowSize) > 2) thickness = arrowSize;
    tk::TBitmap& work = WorkBitmap();
    work.SetSize(look.width, look.height);
    if (work.Empty()) return;
    const RECT whole{0, 0, look.width, look.height};
    HDC w = work.Canvas().Handle();
    SetStretchBltMode(w, HALFTONE);
    // ButtonFace under everything, also beside the elements of a bar thicker than they are.
    skinner.FillSkinColor(w, whole);
    RECT bar = whole;
    if (vertical) bar.right = std::min<LONG>(bar.right, thickness);
    else bar.bottom = std::min<LONG>(bar.bottom, thickness);

    // The track between the arrows.
    TDataSkinObject* track = vertical ? data->VertScroll.get() : data->HorzScroll.get();
    if (track != nullptr && !track->Image.Empty()) {
        SkinPicture picture = track->Picture();
        picture.frameCount = kTrackFrames;
        DrawSkinPicture(w, Along(bar, vertical, arrowSize, trackLength - arrowSize), picture, TrackFrame(look.enabled));
    }

    // The arrows, halved on a bar shorter than two of them.
    const int arrow = ArrowLength(arrowSize, trackLength);
    DrawStripFrame(work.Canvas(), Along(bar, vertical, 0, arrow), kStripFrames,
                   ArrowFrame(vertical, spFirstArrow, LookOf(spFirstArrow, look.hotPart, look.pressed)), strip);
    DrawStripFrame(work.Canvas(), Along(bar, vertical, trackLength - arrow, trackLength), kStripFrames,
                   ArrowFrame(vertical, spSecondArrow, LookOf(spSecondArrow, look.hotPart, look.pressed)), strip);

    const int thumbLength = look.thumbEnd - look.thumbStart;
    if (look.enabled && thumbLength > 0 && look.thumbStart >= 0 && look.thumbEnd <= trackLength) {
        const ScrollLook state = LookOf(spThumb, look.hotPart, look.pressed);
        TDataSkinObject* thumb = vertical ? data->VertScrollThumb.get() : data->HorzScrollThumb.get();
        if (thumb != nullptr && !thumb->Image.Empty()) {
            SkinPicture picture = thumb->Picture();
            picture.tileCentre = false;
            DrawSkinPicture(w, Along(bar, vertical, look.thumbStart, look.thumbEnd), picture, ThumbFrame(state));
        }
        const int glyph = strip.Height();
        const int offset = (thumbLength - glyph) / 2;
        const int from = look.thumbStart + offset, to = from + glyph;
        if (glyph < thumbLength + 2 && from >= 0 && to <= trackLength)
            DrawStripFrame(work.Canvas(), Along(bar, vertical, from, to), kStripFrames, GripFrame(vertical, state),
                           strip);
    }

    BitBlt(dc, at.x, at.y, look.width, look.height, w, 0, 0, SRCCOPY);
}

void PlacePanels(TWScrollbar* horz, TWScrollbar* vert, HWND window) {
    for (TWScrollbar* bar : {horz, vert})
        if (bar != nullptr) bar->Place(window);
}

void HidePanels(TWScrollbar* horz, TWScrollbar* vert) {
    for (TWScrollbar* bar : {horz, vert})
        if (bar != nullptr) bar->HidePanel();
}

void FreePanels(TWScrollbar*& horz, TWScrollbar*& vert) {
    delete horz;
    delete vert;
    horz = nullptr;
    vert = nullptr;
}

void ReleasePanels(TWScrollbar*& horz, TWScrollbar*& vert, bool windowDestroyed) {
    if (windowDestroyed) HidePanels(horz, vert);
    else FreePanels(horz, vert);
}

void RepaintShownPanels(TWScrollbar* horz, TWScrollbar* vert) {
    for (TWScrollbar* bar : {horz, vert})
        if (bar != nullptr && bar->Shown) bar->Repaint();
}

void ShowScrolledPart(TWScrollbar* horz, TWScrollbar* vert, const tk::TMessage& message) {
    TWScrollbar* bar = message.Msg == WM_HSCROLL ? horz : vert;
    if (bar == nullptr) return;
    bar->HotPart = LOWORD(message.WParam);
    bar->Repaint();
}

bool PanelCorner(const TWScrollbar* horz, const TWScrollbar* vert, HWND window, RECT& corner) {
    if (horz == nullptr || vert == nullptr || !horz->Shown || !vert->Shown) return false;
    RECT outer{};
    POINT client{0, 0};
    if (!GetWindowRect(window, &outer) || !ClientToScreen(window, &client)) return false;
    const int dx = client.x - outer.left, dy = client.y - outer.top;
    corner = RECT{vert->BarRect.left + dx, horz->BarRect.top + dy, vert->BarRect.right + dx, horz->BarRect.bottom + dy};
    return true;
}

}  // namespace skin
