// The progress bar and track bar skinners on real system controls of a shown toolkit form
// (test-only toolkit wrappers), handed to them by the real control dispatch of a form skinner.
// Pixels are read back from the screen and compared with the flat skins' colour table.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "button.h"
#include "control_dispatch.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "gui_test_environment.h"
#include "published_properties.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_manager_seam.h"
#include "skin_progress.h"
#include "skin_track_bar.h"
#include "string_list.h"
#include "value_controls.h"
#include "win_skin_form.h"

namespace skin {
namespace {

using flatskin::zone::kBottom;
using flatskin::zone::kCentre;
using flatskin::zone::kLeft;
using flatskin::zone::kRight;
using flatskin::zone::kTop;
using testing::Capture;
using testing::Settle;
using testing::TProgressBar;
using testing::TProgressBarOrientation;
using testing::TTrackBar;
using testing::TTrackBarOrientation;
using tk::testing_support::Pump;

// A window's client area as the screen shows it, after a repaint of the frame too.
std::unique_ptr<Capture> CaptureClient(HWND window) {
    return testing::CaptureWindow(window, testing::kRepaintWithFrame, testing::CaptureArea::Client);
}

// The system gives every progress bar a one-pixel static edge; the skin paints inside it.
constexpr int kProgressEdge = 1;

uint32_t ProgressColour(int frame, int zone) {
    return flatskin::kProgressColours[frame - 1][zone];
}
uint32_t TrackColour(int zone) {
    return flatskin::kTrackColours[0][zone];
}
uint32_t TrackVertColour(int zone) {
    return flatskin::kTrackVertColours[0][zone];
}

bool IsTrackColour(uint32_t colour) {
    for (int z = 0; z < flatskin::zone::kCount; ++z)
        if (colour == TrackColour(z) || colour == TrackVertColour(z)) return true;
    return false;
}

RECT ThumbRect(HWND track) {
    RECT r{};
    SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

RECT ChannelRect(HWND track) {
    RECT r{};
    SendMessageW(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

// A shown form under a flat skin with a form skinner whose dispatch hands out the skinners. The
// skin's class list names the test track bar a track bar, as a program with one would.
class ValueBarSkinTest : public testing::SkinnedFormTest {
protected:
    void Start(const char* skin) {
        ASSERT_NO_FATAL_FAILURE(UseSkin(skin));
        skin_.data->Skin3rd()->Add(L"TTrackBar=trackbar");
        ShowSkinnedForm(520, 360);
    }
    // A progress bar skinned as the dispatch finds it among a window's children: by its class.
    // w and h are the client area's, inside the control's edge.
    TProgressBar* Progress(int x, int y, int w, int h, int min, int max, int position, bool vertical = false) {
        auto* bar = new TProgressBar(form_);
        bar->SetOrientation(vertical ? TProgressBarOrientation::pbVertical : TProgressBarOrientation::pbHorizontal);
        bar->SetParent(form_);
        bar->SetBounds(x, y, w + 2 * kProgressEdge, h + 2 * kProgressEdge);
        bar->SetMin(min);
        bar->SetMax(max);
        bar->SetPosition(position);
        EXPECT_NE(SkinWindow<TSkinProgress>(bar->Handle()), nullptr);
        return bar;
    }
    // A track bar skinned through the dispatch of toolkit controls.
    TTrackBar* Track(int x, int y, int w, int h, int position, bool vertical = false) {
        auto* track = new TTrackBar(form_);
        track->SetOrientation(vertical ? TTrackBarOrientation::trVertical : TTrackBarOrientation::trHorizontal);
        track->SetParent(form_);
        track->SetBounds(x, y, w, h);
        track->SetPosition(position);
        SkinByDispatch(track);
        EXPECT_NE(KeptSkinner<TSkinTrackBar>(track->Handle()), nullptr);
        return track;
    }
};

// ---- progress bars --------------------------------------------------------------------------

TEST_F(ValueBarSkinTest, AProgressBarFillsPositionOverItsUpperLimitOverItsBackground) {
    Start("FLAT_OTHER");
    struct Case {
        int min, max, position;
        int filled;  // pixels of the 200-pixel bar in frame 2
        const char* what;
    };
    const Case cases[] = {
        {50, 100, 75, 150, "the lower limit is not taken off: three quarters"},
        {0, 100, 0, 0, "position 0: only the background"},
        {-10, 0, -5, 0, "upper limit 0: only the background"},
        {0, 100, 100, 200, "full"},
    };
    constexpr int kWidth = 200, kHeight = 20, kRow = kHeight / 2;
    int y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TProgressBar* bar = Progress(10, y, kWidth, kHeight, c.min, c.max, c.position);
        y += kHeight + 10;
        ASSERT_EQ(SendMessageW(bar->Handle(), PBM_GETPOS, 0, 0), c.position);
        ASSERT_EQ(SendMessageW(bar->Handle(), PBM_GETRANGE, FALSE, 0), c.max);
        auto shot = CaptureClient(bar->Handle());
        ASSERT_EQ(shot->width, kWidth);
        ASSERT_EQ(shot->height, kHeight);
        if (c.filled == 0) {
            EXPECT_EQ(shot->At(0, kRow), ProgressColour(1, kLeft));
            EXPECT_EQ(shot->At(kWidth / 2, kRow), ProgressColour(1, kCentre));
            EXPECT_EQ(shot->At(kWidth - 1, kRow), ProgressColour(1, kRight));
            EXPECT_EQ(shot->At(kWidth / 2, 0), ProgressColour(1, kTop));
            continue;
        }
        // Frame 2 stretched over the filled part, its right edge where the fill ends.
        EXPECT_EQ(shot->At(0, kRow), ProgressColour(2, kLeft));
        EXPECT_EQ(shot->At(c.filled - 4, kRow), ProgressColour(2, kCentre));
        EXPECT_EQ(shot->At(c.filled - 1, kRow), ProgressColour(2, kRight));
        EXPECT_EQ(shot->At(c.filled / 2, kHeight - 1), ProgressColour(2, kBottom));
        if (c.filled < kWidth) {
            EXPECT_EQ(shot->At(c.filled, kRow), ProgressColour(1, kCentre));
            EXPECT_EQ(shot->At(kWidth - 1, kRow), ProgressColour(1, kRight));
        }
    }
}

TEST_F(ValueBarSkinTest, AProgressBarFollowsItsPosition) {
    Start("FLAT_OTHER");
    TProgressBar* bar = Progress(10, 10, 200, 20, 0, 100, 20);
    EXPECT_EQ(CaptureClient(bar->Handle())->At(100, 10), ProgressColour(1, kCentre));
    bar->SetPosition(60);  // the control repaints itself; the skinner paints the new fill
    Settle();
    auto shot = CaptureClient(bar->Handle());
    EXPECT_EQ(shot->At(100, 10), ProgressColour(2, kCentre));
    EXPECT_EQ(shot->At(119, 10), ProgressColour(2, kRight));
    EXPECT_EQ(shot->At(120, 10), ProgressColour(1, kCentre));
}

TEST_F(ValueBarSkinTest, AVerticalProgressBarFillsFromTheBottom) {
    Start("FLAT_OTHER");
    constexpr int kWidth = 20, kHeight = 120, kColumn = kWidth / 2;
    TProgressBar* bar = Progress(10, 10, kWidth, kHeight, 0, 100, 25, true);
    auto shot = CaptureClient(bar->Handle());
    ASSERT_EQ(shot->height, kHeight);
    // The bottom quarter (30 rows) is frame 2, its start edge at the bottom and its end edge up.
    EXPECT_EQ(shot->At(kColumn, kHeight - 1), ProgressColour(2, kLeft));
    EXPECT_EQ(shot->At(kColumn, kHeight - 15), ProgressColour(2, kCentre));
    EXPECT_EQ(shot->At(kColumn, kHeight - 30), ProgressColour(2, kRight));
    // The rest is the background, its end edge at the top.
    EXPECT_EQ(shot->At(kColumn, kHeight - 31), ProgressColour(1, kCentre));
    EXPECT_EQ(shot->At(kColumn, 20), ProgressColour(1, kCentre));
    EXPECT_EQ(shot->At(kColumn, 0), ProgressColour(1, kRight));
    // Across the bar: the picture's top rows lie at the left after the quarter turn.
    EXPECT_EQ(shot->At(0, 20), ProgressColour(1, kTop));
    EXPECT_EQ(shot->At(kWidth - 1, 20), ProgressColour(1, kBottom));
}

TEST_F(ValueBarSkinTest, AChunkStyleBarDrawsItsChunksInsideTheBackground) {
    Start("FLAT_OTHER_CHUNK");
    ASSERT_EQ(skin_.data->Progress->Style, 1);
    constexpr int kWidth = 200, kHeight = 20, kInset = 2;
    const uint32_t chunk = flatskin::kProgressChunkColours[0][kCentre];
    auto background = [](int zone) { return flatskin::kProgressStyle1Colours[0][zone]; };

    TProgressBar* half = Progress(10, 10, kWidth, kHeight, 0, 100, 50);
    auto shot = CaptureClient(half->Handle());
    // The chunk picture stretched over the filled 100 pixels, 2 pixels in from the edge.
    EXPECT_EQ(shot->At(kInset, kInset), chunk);
    EXPECT_EQ(shot->At(50, kHeight / 2), chunk);
    EXPECT_EQ(shot->At(kInset + 99, kHeight - kInset - 1), chunk);
    EXPECT_EQ(shot->At(kInset + 100, kHeight / 2), background(kCentre));
    EXPECT_EQ(shot->At(50, kInset - 1), background(kTop));
    EXPECT_EQ(shot->At(50, kHeight - kInset), background(kBottom));
    EXPECT_EQ(shot->At(kInset - 1, kHeight / 2), background(kLeft));

    TProgressBar* empty = Progress(10, 50, kWidth, kHeight, 0, 100, 0);
    auto none = CaptureClient(empty->Handle());
    EXPECT_EQ(none->At(50, kHeight / 2), background(kCentre));
    EXPECT_EQ(none->At(kWidth - 1, kHeight / 2), background(kRight));
}

// ---- track bars -----------------------------------------------------------------------------

TEST_F(ValueBarSkinTest, TheThumbIsFrameTwoOfItsStripAtTheThumbRectangle) {
    Start("FLAT_OTHER");
    struct Case {
        bool vertical;
        const uint32_t (*colours)[flatskin::zone::kCount];
        const char* what;
    };
    const Case cases[] = {{false, flatskin::kThumbHorzColours, "horizontal"},
                          {true, flatskin::kThumbVertColours, "vertical"}};
    int x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTrackBar* track = c.vertical ? Track(x, 10, 45, 200, 3, true) : Track(x, 10, 200, 45, 3);
        x += c.vertical ? 60 : 220;
        for (int position : {3, 8}) {
            track->SetPosition(position);
            const RECT thumb = ThumbRect(track->Handle());
            ASSERT_GT(thumb.right - thumb.left, 4);
            ASSERT_GT(thumb.bottom - thumb.top, 4);
            auto shot = CaptureClient(track->Handle());
            const uint32_t frame2 = c.colours[1][kCentre];
            EXPECT_EQ(shot->At(thumb.left + 1, thumb.top + 1), frame2) << "position " << position;
            EXPECT_EQ(shot->At((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), frame2);
            EXPECT_EQ(shot->At(thumb.right - 2, thumb.bottom - 2), frame2);
            // Beside the thumb along the bar there is no thumb.
            const POINT beside = c.vertical ? POINT{(thumb.left + thumb.right) / 2, thumb.bottom + 2}
                                            : POINT{thumb.right + 2, (thumb.top + thumb.bottom) / 2};
            EXPECT_NE(shot->At(beside.x, beside.y), frame2);
        }
    }
}

TEST_F(ValueBarSkinTest, WithoutThumbPicturesTheThumbIsAButtonShadowOutline) {
    Start("FLAT_FRAME");
    ASSERT_EQ(skin_.data->ThumbHorz, nullptr);
    TTrackBar* track = Track(10, 10, 200, 45, 4);
    const RECT thumb = ThumbRect(track->Handle());
    auto shot = CaptureClient(track->Handle());
    const int midX = (thumb.left + thumb.right) / 2, midY = (thumb.top + thumb.bottom) / 2;
    EXPECT_EQ(shot->At(thumb.left, midY), flatskin::kColourButtonShadow);
    EXPECT_EQ(shot->At(thumb.right - 1, midY), flatskin::kColourButtonShadow);
    EXPECT_EQ(shot->At(midX, thumb.top), flatskin::kColourButtonShadow);
    EXPECT_EQ(shot->At(midX, thumb.bottom - 1), flatskin::kColourButtonShadow);
    // Hollow: the system's thumb face is not drawn inside it.
    EXPECT_NE(shot->At(midX, midY), flatskin::kColourButtonShadow);
}

TEST_F(ValueBarSkinTest, AChannelPictureNarrowerThanTheChannelIsCentredAcrossIt) {
    Start("FLAT_OTHER");
    // Horizontal: the 5-row "Track" picture in the channel a selection range widens.
    TTrackBar* track = Track(10, 10, 200, 45, 5);
    const RECT channel = ChannelRect(track->Handle());
    const int channelHeight = channel.bottom - channel.top;
    ASSERT_GT(channelHeight, flatskin::kTrack.frameHeight) << "the channel must be taller than the picture";
    const int top = channel.top + (channelHeight - flatskin::kTrack.frameHeight) / 2;
    const int x = channel.left + (channel.right - channel.left) / 4;  // away from the thumb in the middle
    auto shot = CaptureClient(track->Handle());
    EXPECT_FALSE(IsTrackColour(shot->At(x, top - 1)));
    EXPECT_EQ(shot->At(x, top), TrackColour(kTop));
    EXPECT_EQ(shot->At(x, top + 2), TrackColour(kCentre));
    EXPECT_EQ(shot->At(x, top + 4), TrackColour(kBottom));
    EXPECT_FALSE(IsTrackColour(shot->At(x, top + 5)));
    // The caps at the channel's ends, the middle stretched between them.
    EXPECT_EQ(shot->At(channel.left + 1, top + 2), TrackColour(kLeft));
    EXPECT_EQ(shot->At(channel.left + flatskin::kTrack.left, top + 2), TrackColour(kCentre));
    EXPECT_EQ(shot->At(channel.right - 1, top + 2), TrackColour(kRight));
}

TEST_F(ValueBarSkinTest, AVerticalChannelIsCentredAcrossItsWidth) {
    Start("FLAT_OTHER");
    TTrackBar* track = Track(10, 10, 45, 200, 5, true);
    RECT channel = ChannelRect(track->Handle());
    // The system may give a vertical channel lying down; the channel stands along the bar.
    if (channel.right - channel.left > channel.bottom - channel.top)
        channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    const int channelWidth = channel.right - channel.left;
    ASSERT_GT(channelWidth, flatskin::kTrackVert.frameWidth);
    const int left = channel.left + (channelWidth - flatskin::kTrackVert.frameWidth) / 2;
    const int y = channel.top + (channel.bottom - channel.top) / 4;
    auto shot = CaptureClient(track->Handle());
    EXPECT_FALSE(IsTrackColour(shot->At(left - 1, y)));
    EXPECT_EQ(shot->At(left, y), TrackVertColour(kLeft));
    EXPECT_EQ(shot->At(left + 2, y), TrackVertColour(kCentre));
    EXPECT_EQ(shot->At(left + 4, y), TrackVertColour(kRight));
    EXPECT_FALSE(IsTrackColour(shot->At(left + 5, y)));
    EXPECT_EQ(shot->At(left + 2, channel.top + 1), TrackVertColour(kTop));
    EXPECT_EQ(shot->At(left + 2, channel.bottom - 1), TrackVertColour(kBottom));
}

TEST_F(ValueBarSkinTest, TheDispatchMakesTheSkinnersAndMarksTheTrackBarTransparent) {
    Start("FLAT_OTHER");
    TTrackBar* track = Track(10, 10, 200, 45, 2);  // checks the skinner's class itself
    EXPECT_EQ(tk::GetEnumPropByName(track, L"Transparent"), L"True");
    Progress(10, 80, 200, 20, 0, 10, 5);  // likewise

    // The skin engine's own SKIN_APPLIED shares the reflected notification's number: it is no
    // notification, and it goes on to the control.
    EXPECT_EQ(track->Perform(tk::CN_NOTIFY, 0, tk::kSkinAppliedMarker), 0);
    // The custom-draw answers themselves.
    auto* skinner = KeptSkinner<TSkinTrackBar>(track->Handle());
    ASSERT_NE(skinner, nullptr);
    NMCUSTOMDRAW draw{};
    draw.hdr.hwndFrom = track->Handle();
    draw.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
    struct Case {
        DWORD stage;
        DWORD_PTR item;
        LRESULT answer;
    };
    const Case cases[] = {
        {CDDS_PREPAINT, 0, CDRF_NOTIFYITEMDRAW},
        {CDDS_ITEMPREPAINT, TBCD_TICS, CDRF_DODEFAULT},  // the tick marks stay the system's
        {CDDS_ITEMPREPAINT, TBCD_THUMB, CDRF_SKIPDEFAULT},
        {CDDS_ITEMPREPAINT, TBCD_CHANNEL, CDRF_SKIPDEFAULT},
        {CDDS_ITEMPOSTPAINT, TBCD_THUMB, CDRF_DODEFAULT},
        {CDDS_POSTPAINT, 0, CDRF_DODEFAULT},
    };
    HDC memory = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        draw.dwDrawStage = c.stage;
        draw.dwItemSpec = c.item;
        draw.hdc = memory;
        EXPECT_EQ(track->Perform(tk::CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), c.answer)
            << "stage " << c.stage << " item " << c.item;
    }
    // Another window's drawing question, and other notifications, are the control's own.
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdr.hwndFrom = form_->Handle();
    EXPECT_EQ(track->Perform(tk::CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_DODEFAULT);
    draw.hdr.hwndFrom = track->Handle();
    draw.hdr.code = static_cast<UINT>(NM_RELEASEDCAPTURE);
    EXPECT_EQ(track->Perform(tk::CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), 0);
    DeleteDC(memory);
}

}  // namespace
}  // namespace skin
