#include "skin_track_bar.h"

#include "skin_data.h"
#include "strip_frame.h"
#include "value_bar_rules.h"

namespace skin {

TK_CLASS_INFO(TSkinTrackBar, TSkinControl, {})

namespace {

// The thumb strips hold normal, hot, pressed, disabled and focused looks; the skinned thumb is
// always the second.
constexpr int kThumbFrames = 5;
constexpr int kThumbFrame = 2;

// Copies one slice of the picture stretched, along x when horizontal, else along y; across the
// slice the picture is copied unstretched to [acrossStart, acrossStart + acrossLength).
void CopySlice(HDC dc, HDC source, const AxisSlice& slice, bool horizontal, int acrossStart, int acrossLength) {
    if (slice.Empty() || acrossLength <= 0) return;
    if (horizontal)
        StretchBlt(dc, slice.targetStart, acrossStart, slice.targetLength, acrossLength, source, slice.sourceStart, 0,
                   slice.sourceLength, acrossLength, SRCCOPY);
    else
        StretchBlt(dc, acrossStart, slice.targetStart, acrossLength, slice.targetLength, source, 0, slice.sourceStart,
                   acrossLength, slice.sourceLength, SRCCOPY);
}

// The notification header of a WM_NOTIFY or its reflection, or none. The skin engine's own
// SKIN_APPLIED shares CN_NOTIFY's number and carries a small marker (kSkinAppliedMarker), never
// a pointer.
const NMHDR* NotificationOf(const tk::TMessage& message) {
    if (message.Msg != WM_NOTIFY && message.Msg != tk::CN_NOTIFY) return nullptr;
    if (static_cast<ULONG_PTR>(message.LParam) < 0x10000) return nullptr;
    return reinterpret_cast<const NMHDR*>(message.LParam);
}

}  // namespace

TSkinTrackBar::TSkinTrackBar(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinTrackBar::BeforeDefault(tk::TMessage& message) {
    const NMHDR* header = NotificationOf(message);
    if (header == nullptr) return TSkinControl::BeforeDefault(message);
    // Only this control's own drawing questions (a plain window's parent may pass on others').
    if (header->code != static_cast<UINT>(NM_CUSTOMDRAW) || header->hwndFrom != Handle) return true;
    message.Result = CustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(header));
    return false;
}

LRESULT TSkinTrackBar::CustomDraw(const NMCUSTOMDRAW& draw) {
    if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    switch (draw.dwItemSpec) {
        case TBCD_THUMB:
            DrawThumb(draw.hdc);
            return CDRF_SKIPDEFAULT;
        case TBCD_CHANNEL:
            DrawChannel(draw.hdc);
            return CDRF_SKIPDEFAULT;
        default:  // the tick marks, and anything else, are the system's
            return CDRF_DODEFAULT;
    }
}

void TSkinTrackBar::DrawThumb(HDC dc) {
    if (!IsWindow(Handle) || SkinData == nullptr || dc == nullptr) return;
    RECT thumb{};
    SendMessageW(Handle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const bool vertical = (WindowLongOf(Handle, GWL_STYLE) & TBS_VERT) != 0;
    TDataSkinObject* strip = nullptr;
    if (vertical && SkinData->ThumbVert != nullptr) strip = SkinData->ThumbVert.get();
    else if (SkinData->ThumbHorz != nullptr) strip = SkinData->ThumbHorz.get();
    if (strip != nullptr && !strip->Image.Empty()) {
        DrawStripFrameDC(dc, thumb, kThumbFrames, kThumbFrame, strip->Image);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, tk::ColorToRGB(SkinData->Colours.ButtonShadow));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, thumb.left, thumb.top, thumb.right, thumb.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void TSkinTrackBar::DrawChannel(HDC dc) {
    if (!IsWindow(Handle) || SkinData == nullptr || dc == nullptr) return;
    RECT channel{};
    SendMessageW(Handle, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    const bool vertical = (WindowLongOf(Handle, GWL_STYLE) & TBS_VERT) != 0;
    TDataSkinObject* picture = nullptr;
    if (vertical && SkinData->TrackVert != nullptr && !SkinData->TrackVert->Image.Empty()) {
        picture = SkinData->TrackVert.get();
        // The system gives a vertical bar's channel lying down, as for a horizontal one; a
        // system that gives it standing up already is taken as it is.
        if (channel.right - channel.left > channel.bottom - channel.top)
            channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    } else if (!vertical && SkinData->Track != nullptr && !SkinData->Track->Image.Empty()) {
        picture = SkinData->Track.get();
    }
    // Without a picture for the bar's direction the system's channel stays undrawn; a horizontal
    // picture is not laid across a vertical channel.
    if (picture == nullptr) return;

    const int width = picture->Image.Width(), height = picture->Image.Height();
    HDC source = picture->Image.Canvas().Handle();
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    if (vertical) {
        const int x = CentredStart(channel.left, channel.right - channel.left, width);
        for (const AxisSlice& slice :
             ThreeSlices(channel.top, channel.bottom - channel.top, height, picture->TopHeight, picture->BottomHeight))
            CopySlice(dc, source, slice, false, x, width);
    } else {
        const int y = CentredStart(channel.top, channel.bottom - channel.top, height);
        for (const AxisSlice& slice :
             ThreeSlices(channel.left, channel.right - channel.left, width, picture->LeftWidth, picture->RightWidth))
            CopySlice(dc, source, slice, true, y, height);
    }
    SetStretchBltMode(dc, oldMode);
}

void TSkinTrackBar::ApplyColor() {
    // Taking the focus makes the control draw itself anew; whoever had it gets it back.
    if (Handle == nullptr || !IsWindow(Handle)) return;
    HWND previous = SetFocus(Handle);
    if (previous != nullptr && previous != Handle && IsWindow(previous)) SetFocus(previous);
}

}  // namespace skin
