// The media player bar skinner over a test-only media player control on a shown toolkit form
// under the flat button skin, given to it by a form skinner's dispatch: the bar laid over the
// control and kept there, its cells with their faces and pictures by button state, and real
// clicks handed on to the control. The test program embeds the buttons' pictures; expected
// pixels come from the flat skins' colour header.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "button.h"
#include "control_dispatch.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "gui_test_environment.h"
#include "media_test_control.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_manager_seam.h"
#include "skin_media_player.h"
#include "win_skin_form.h"

namespace skin::testing {
namespace {

using flatskin::zone::kCentre;

uint32_t Face(int frame) {
    return flatskin::kButtonsColours[frame - 1][kCentre];
}

enum Picture { kEnabledPicture, kDisabledPicture, kColouredPicture, kNoPicture };
uint32_t PictureColour(Picture kind, int button) {
    return flatskin::kMediaPlayerColours[kind][button];
}

unsigned Bits(std::initializer_list<int> buttons) {
    unsigned bits = 0;
    for (int b : buttons) bits |= 1u << b;
    return bits;
}
constexpr unsigned kAll = 0x1FF;

// 9 cells of 28 x 30 and one pixel to spare on the right.
constexpr int kCell = 28, kBarWidth = 9 * kCell + 1, kBarHeight = 30;

// A shown form under the flat button skin with a form skinner whose dispatch hands out the
// skinners, and a button elsewhere.
class MediaBarTest : public SkinnedFormTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseSkin("FLAT_BUTTONS"));
        const POINT elsewhere{330, 230};
        ShowSkinnedForm(420, 300, &elsewhere);
    }
    // A media player skinned by the form skinner's dispatch.
    TMediaPlayer* Player(int x, int y) {
        auto* player = new TMediaPlayer(form_);
        player->SetParent(form_);
        player->SetBounds(x, y, kBarWidth, kBarHeight);
        SkinByDispatch(player);
        return player;
    }
    TSkinMP* SkinnerOf(TMediaPlayer* player) { return KeptSkinner<TSkinMP>(player->Handle()); }
    // The bar as the screen shows it after it painted itself again.
    std::unique_ptr<Capture> Shoot(TSkinMP* skinner) { return CaptureWindow(skinner->Player->Handle(), kRepaint); }
    // A point of the bar on the screen.
    POINT OnBar(TSkinMP* skinner, int x, int y) {
        POINT p{x, y};
        ClientToScreen(skinner->Player->Handle(), &p);
        return p;
    }
    // The picture's square of the cell at `left`, moved by shift when pressed: its top-left.
    static POINT Square(int left, int shift) {
        const int x = left + (kCell - flatskin::kMediaPlayerPictureWidth) / 2 + shift;
        const int y = (kBarHeight - flatskin::kMediaPlayerPictureHeight) / 2 + shift;
        return POINT{x + flatskin::kMediaPlayerSquare.x, y + flatskin::kMediaPlayerSquare.y};
    }
    // Checks the cell at `left`: its face frame, and the picture (or none) at its place.
    void ExpectCell(Capture& shot, int left, int frame, Picture picture, int button, int shift, const char* what) {
        const uint32_t face = Face(frame);
        EXPECT_EQ(shot.At(left + 2, 3), flatskin::kButtonsColours[frame - 1][flatskin::zone::kTopLeft]) << what;
        EXPECT_EQ(shot.At(left + kCell / 2, kBarHeight - 6), face) << what << ": face below the picture";
        const POINT s = Square(left, shift);
        const flatskin::Block& q = flatskin::kMediaPlayerSquare;
        EXPECT_EQ(shot.At(s.x - 1, s.y - 1), face) << what << ": the olive around the square is transparent";
        const uint32_t inside = picture == kNoPicture ? face : PictureColour(picture, button);
        EXPECT_EQ(shot.At(s.x, s.y), inside) << what << ": the square's first pixel";
        EXPECT_EQ(shot.At(s.x + q.w - 1, s.y + q.h - 1), inside) << what << ": the square's last pixel";
    }
};

TEST_F(MediaBarTest, TheBarCoversTheControlFollowsItAndGoesWhenTheFormIsUnskinned) {
    TMediaPlayer* player = Player(20, 30);
    TSkinMP* skinner = SkinnerOf(player);
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(skinner->Player, nullptr);
    HWND bar = skinner->Player->Handle();
    EXPECT_EQ(GetParent(bar), form_->Handle());
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), player->Handle()) << "just above the control";
    auto place = [&] {
        RECT r{};
        GetWindowRect(bar, &r);
        MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; };
    EXPECT_TRUE(same(place(), player->BoundsRect()));

    // A walk that reaches the bar leaves it alone: it is not skinned as the panel it is.
    ControlDispatch(*skinner_).SkinChildControls(skinner->Player, form_);
    Settle();
    EXPECT_EQ(skinner_->FindSkinnerByWindow(bar), nullptr);
    EXPECT_NE(SendMessageW(bar, SKIN_QUERY, 0, 0), 1);

    player->SetBounds(40, 80, 200, 40);
    Settle();
    EXPECT_TRUE(same(place(), player->BoundsRect())) << "moved and resized";
    player->Hide();
    Settle();
    EXPECT_FALSE(IsWindowVisible(bar)) << "hidden";
    player->Show();
    Settle();
    EXPECT_TRUE(IsWindowVisible(bar)) << "shown again";
    // Skinning switched off for the control: the control shows itself until it is back on.
    SendMessageW(player->Handle(), SKIN_ENABLE, 0, 0);
    Settle();
    EXPECT_FALSE(IsWindowVisible(bar)) << "skinning off";
    SendMessageW(player->Handle(), SKIN_ENABLE, 1, 0);
    Settle();
    EXPECT_TRUE(IsWindowVisible(bar)) << "skinning on again";

    // Without the button bit the control keeps its own look.
    skin_.data->SetSkinControls(skin_.data->SkinControls() & ~SetBit(xcButton));
    TMediaPlayer* native = Player(20, 200);
    EXPECT_EQ(SkinnerOf(native), nullptr);
    skin_.data->SetSkinControls(skin_.data->SkinControls() | SetBit(xcButton));

    skinner_->FreeSkinners();
    Settle();
    EXPECT_FALSE(IsWindow(bar)) << "the bar goes with its skinner";
    EXPECT_EQ(SendMessageW(player->Handle(), SKIN_QUERY, 0, 0), 0);
}

TEST_F(MediaBarTest, EachVisibleButtonHasACellWithTheFaceAndPictureOfItsState) {
    TMediaPlayer* player = Player(20, 30);
    TSkinMP* skinner = SkinnerOf(player);
    ASSERT_NE(skinner, nullptr);

    // Play coloured, pause plain, stop disabled (its colour does not count), next hidden, the rest
    // coloured; the cells close up over the hidden one.
    player->SetVisibleButtons(kAll & ~Bits({mbNext}));
    player->SetEnabledButtons(kAll & ~Bits({mbStop}));
    player->SetColoredButtons(kAll & ~Bits({mbPause}));
    const int width = kBarWidth / 8;
    auto shot = Shoot(skinner);
    struct Cell {
        int button, frame;
        Picture picture;
    };
    const Cell cells[] = {{mbPlay, 1, kColouredPicture},
                          {mbPause, 1, kEnabledPicture},
                          {mbStop, 3, kDisabledPicture},
                          {mbPrev, 1, kColouredPicture},
                          {mbEject, 1, kColouredPicture}};
    for (const Cell& c : cells) {
        const int index = c.button < mbNext ? c.button : c.button - 1;
        // Cells are `width` wide; the picture is centred in each.
        const int left = index * width;
        const int x = left + (width - flatskin::kMediaPlayerPictureWidth) / 2 + flatskin::kMediaPlayerSquare.x;
        const int y = (kBarHeight - flatskin::kMediaPlayerPictureHeight) / 2 + flatskin::kMediaPlayerSquare.y;
        EXPECT_EQ(shot->At(left + width / 2, kBarHeight - 6), Face(c.frame)) << "button " << c.button;
        EXPECT_EQ(shot->At(x, y), PictureColour(c.picture, c.button)) << "button " << c.button;
        EXPECT_EQ(shot->At(x - 1, y - 1), Face(c.frame)) << "button " << c.button << ": olive is transparent";
    }
    EXPECT_EQ(shot->At(kBarWidth - 1, kBarHeight / 2), flatskin::kColourButtonFace) << "the spare pixels right";

    // Without the pictures in the program the faces stay bare.
    player->SetVisibleButtons(kAll);
    skinner->Player->LoadPictures(GetModuleHandleW(L"kernel32.dll"));
    shot = Shoot(skinner);
    for (int b = 0; b < mbCount; ++b) ExpectCell(*shot, b * kCell, b == mbStop ? 3 : 1, kNoPicture, b, 0, "bare");

    // No visible button: the skin's face colour all over.
    player->SetVisibleButtons(0);
    shot = Shoot(skinner);
    for (int x : {0, kBarWidth / 2, kBarWidth - 1}) EXPECT_EQ(shot->At(x, kBarHeight / 2), flatskin::kColourButtonFace);
}

TEST_F(MediaBarTest, APressShowsTheButtonPressedAndAReleaseOnItClicksTheControl) {
    TMediaPlayer* player = Player(20, 30);
    TSkinMP* skinner = SkinnerOf(player);
    ASSERT_NE(skinner, nullptr);
    auto cellCentre = [&](int button) { return OnBar(skinner, button * kCell + kCell / 2, kBarHeight / 2); };
    auto press = [&](int button) {
        MoveMouse(cellCentre(button));
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Settle();
    };
    auto release = [&](POINT at) {
        MoveMouse(at);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Settle();
    };

    auto shot = Shoot(skinner);
    ExpectCell(*shot, mbStop * kCell, 1, kColouredPicture, mbStop, 0, "stop before");

    // Held: face 2, the picture one pixel right and down; the control heard the press.
    press(mbStop);
    shot = ReadScreen(skinner->Player->Handle());
    ExpectCell(*shot, mbStop * kCell, 2, kColouredPicture, mbStop, 1, "stop held");
    ExpectCell(*shot, mbPlay * kCell, 1, kColouredPicture, mbPlay, 0, "play beside it");
    EXPECT_EQ(player->Presses, std::vector<int>{mbStop});
    release(cellCentre(mbStop));
    EXPECT_EQ(player->Clicks, std::vector<int>{mbStop});
    shot = ReadScreen(skinner->Player->Handle());
    ExpectCell(*shot, mbStop * kCell, 1, kColouredPicture, mbStop, 0, "stop released");

    // A quick double click on a button clicks it twice.
    player->Clicks.clear();
    MoveMouse(cellCentre(mbNext));
    for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
        SendMouse(flags);
    Settle();
    EXPECT_EQ(player->Clicks, (std::vector<int>{mbNext, mbNext}));

    // Released over another button, or outside the bar: no click, and the press ends.
    player->Clicks.clear();
    press(mbPlay);
    release(cellCentre(mbPause));
    press(mbPlay);
    RECT formRect{};
    GetWindowRect(form_->Handle(), &formRect);
    release(POINT{formRect.right + 30, formRect.bottom + 30});
    EXPECT_TRUE(player->Clicks.empty());
    EXPECT_FALSE(skinner->Player->Pressed);
    shot = ReadScreen(skinner->Player->Handle());
    ExpectCell(*shot, mbPlay * kCell, 1, kColouredPicture, mbPlay, 0, "play after a release outside");
}

}  // namespace
}  // namespace skin::testing
