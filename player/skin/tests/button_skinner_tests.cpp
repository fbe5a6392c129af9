// The button, check box, radio button, status bar, group box and box skinners attached directly
// to real controls on a shown toolkit form (and to a message box's button), read back from the
// screen. Expected pixels come from the flat skins' colour header.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bit_btn.h"
#include "button.h"
#include "check_box.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "group_box.h"
#include "gui_test_environment.h"
#include "panel.h"
#include "screen_fixture.h"
#include "shown_form_fixture.h"
#include "skin_bit_button.h"
#include "skin_box.h"
#include "skin_button.h"
#include "skin_check_box.h"
#include "skin_data_fixture.h"
#include "skin_group_box.h"
#include "skin_status_bar.h"
#include "status_bar.h"

namespace skin::testing {
namespace {

using flatskin::zone::kCentre;
using tk::testing_support::Pump;

// A shown form holding the controls under test, and another button that can take the focus.
class ButtonSkinnerTest : public ShownFormTest {
protected:
    // Each test starts on the FLAT_BUTTONS skin with a 420 x 320 form; tests needing other strips
    // call UseSkin before making their controls.
    void SetUp() override {
        const POINT elsewhere{300, 250};
        ShowForm("FLAT_BUTTONS", 420, 320, &elsewhere);
    }
};

// ---- push buttons ---------------------------------------------------------------------------

TEST_F(ButtonSkinnerTest, PushButtonFaceAndTextColourFollowTheState) {
    // Wide W letters give the caption many text pixels, so Holds can find the text colour inside
    // the caption rectangle.
    auto* button = Make<tk::TButton>(10, 10, 90, 30, L"WWWW");
    Crisp(button);
    auto* skinner = Skin<TSkinButton>(button);
    // The part of the 90 x 30 face where the centred caption falls; the frame samples below stay
    // outside it.
    const RECT caption{20, 8, 70, 22};
    struct Case {
        const char* name;
        unsigned mouse;
        bool focused, enabled;
        int frame;
        uint32_t text;  // 0: not checked
    };
    const Case cases[] = {
        {"normal", 0, false, true, 1, flatskin::kButtonsNormalColour2},
        {"hot", smHot, false, true, 4, flatskin::kButtonsMouseOverColour2},
        {"pressed", smHot | smPressed, false, true, 2, flatskin::kButtonsPressedColour2},
        {"focused", 0, true, true, 5, 0},
        {"disabled", 0, false, false, 3, 0},
    };
    // One button serves every case, so each case sets enabled, focus and mouse state afresh before
    // taking the capture.
    for (const Case& c : cases) {
        button->SetEnabled(c.enabled);
        Focus(c.focused ? static_cast<tk::TWinControl*>(button) : elsewhere_);
        skinner->MouseState = c.mouse;
        auto shot = CaptureWindow(button->Handle());
        // Frames are numbered from 1, hence c.frame - 1; the points (6, 6) and (85, 25) sit near
        // opposite corners of the face, clear of the caption, and both must show the frame's
        // centre colour.
        EXPECT_EQ(shot->At(6, 6), flatskin::kButtonsColours[c.frame - 1][kCentre]) << c.name;
        EXPECT_EQ(shot->At(85, 25), flatskin::kButtonsColours[c.frame - 1][kCentre]) << c.name;
        if (c.text != 0) EXPECT_TRUE(shot->Holds(c.text, caption)) << c.name << ": caption colour";
    }
    // Leaves the skinner neither hot nor pressed once the cases are done.
    skinner->MouseState = 0;
}

// Counts clicks and whether the native procedure saw a press.
struct ClickCounter {
    int clicks = 0;
};

// Messages are sent straight to the button, so no real mouse or cursor position is involved.
TEST_F(ButtonSkinnerTest, ThePressIsTheSkinnersAndOnlyAReleaseInsideClicks) {
    auto* button = Make<tk::TButton>(10, 10, 90, 30, L"Go");
    ClickCounter counter;
    button->OnClick = [&counter](tk::TObject*) { ++counter.clicks; };
    auto* skinner = Skin<TSkinButton>(button);
    HWND h = button->Handle();

    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    // BST_PUSHED clear means the press stopped at the skinner and the native button never entered
    // its pushed state.
    EXPECT_EQ(SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "the native button saw the press";
    // The skinner takes the capture on press, so the release reaches it even when the pointer has
    // left the button.
    EXPECT_EQ(GetCapture(), h);
    EXPECT_EQ(counter.clicks, 0);
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(skinner->MouseState & smPressed, 0u);

    // Released outside: no click.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    // (-30, 50) lies outside the 90 x 30 button: the release ends the press and the capture but
    // fires no OnClick.
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(-30, 50));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_NE(GetCapture(), h);

    // The capture taken away in between: the press is over, the release clicks nothing.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    // Setting the capture on the form takes it from the button, which then gets WM_CAPTURECHANGED;
    // the check after ReleaseCapture shows that this alone ends the press.
    SetCapture(form_->Handle());
    ReleaseCapture();
    EXPECT_EQ(skinner->MouseState & smPressed, 0u);
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    EXPECT_EQ(counter.clicks, 1);
}

// A message box's OK button, skinned inside the box's own modal loop and clicked with real input.
struct BoxDriver {
    // Null until FindBox sees the box's title; DriveBox looks again on each tick until then.
    HWND box = nullptr;
    TSkinData* data = nullptr;
    TSkinButton* skinner = nullptr;
    // Counts the ticks that found the box: 0 skins and aims, 1 presses, 2 releases, and later ones
    // only wait.
    int step = 0;
    POINT target{};
};
// A timer procedure receives no user data, so the test and DriveBox share the driver through this
// pointer, set only while the box is up.
BoxDriver* g_driver = nullptr;

// Keeps enumerating after a match, so with several windows of that title the last one seen is
// kept.
BOOL CALLBACK FindBox(HWND window, LPARAM) {
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (std::wstring(title) == L"Skinned box") g_driver->box = window;
    return TRUE;
}

// Runs every 100 ms from the box's own modal loop; returning before the switch means step only
// advances once the box has been found.
void CALLBACK DriveBox(HWND, UINT, UINT_PTR, DWORD) {
    BoxDriver& d = *g_driver;
    if (d.box == nullptr) EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
    if (d.box == nullptr) return;
    HWND ok = GetDlgItem(d.box, IDOK);
    switch (d.step++) {
        case 0: {
            // The skinner has no owner and is attached to the raw OK handle; the test deletes it
            // after the box has closed.
            d.skinner = new TSkinButton(nullptr);
            d.skinner->AttachWindow(ok, d.data, nullptr, nullptr);
            RECT r{};
            GetWindowRect(ok, &r);
            // GetWindowRect gives screen coordinates, the same space SetCursorPos uses, so the
            // cursor lands on the button's centre.
            d.target = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            // Brought to the front so the mouse input sent on the next ticks reaches the box
            // rather than a window over it.
            SetForegroundWindow(d.box);
            SetCursorPos(d.target.x, d.target.y);
            break;
        }
        case 1:
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            break;
        case 2:
            SendMouse(MOUSEEVENTF_LEFTUP);
            break;
        default:
            // At 100 ms a tick this is about six seconds without the box closing; MessageBoxW then
            // returns IDCANCEL instead of IDOK.
            if (d.step > 60) EndDialog(d.box, IDCANCEL);  // never hang: the test then fails
            break;
    }
}

TEST_F(ButtonSkinnerTest, ASkinnedMessageBoxOkClosesTheBox) {
    BoxDriver driver;
    driver.data = skin_.data;
    g_driver = &driver;
    // A thread timer with no window is served by any message loop on this thread, including the
    // one MessageBoxW runs until the box closes.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveBox);
    const int answer = MessageBoxW(nullptr, L"Press OK", L"Skinned box", MB_OKCANCEL);
    // The timer is killed and the pointer cleared before the checks, so no late tick reaches a
    // driver that has gone out of scope.
    KillTimer(nullptr, timer);
    g_driver = nullptr;
    EXPECT_EQ(answer, IDOK);
    // Step 3 or more means the skinning, press and release ticks all ran.
    EXPECT_GE(driver.step, 3);
    delete driver.skinner;
}

// ---- bit buttons ----------------------------------------------------------------------------

TEST_F(ButtonSkinnerTest, BitButtonGlyphSitsWhereTheLayoutPutsIt) {
    tk::TBitmap glyph;
    glyph.LoadFromResourceName(GetModuleHandleW(nullptr), L"BITBTN1GLYPH");
    ASSERT_FALSE(glyph.Empty());
    glyph.SetPixelFormat(tk::TPixelFormat::pf24bit);
    // The bottom-left pixel gives the glyph's background; pixels of that colour are skipped below
    // and should show the face instead.
    const uint32_t background = PixelAt(glyph, 0, glyph.Height() - 1);
    struct Case {
        tk::TButtonLayout layout;
        int margin, spacing, numGlyphs;
        int width, height;
        int x, y;  // the glyph's top-left in the button
    };
    // The expected corners fit a 12 x 12 glyph: right 60 - 5 - 12 = 43, top (60 - 12) / 2 = 24 and
    // (40 - 12) / 2 = 14, bottom 40 - 3 - 12 = 25, and left (30 - 12) / 2 = 9 down.
    const Case cases[] = {
        {tk::TButtonLayout::blGlyphLeft, 5, 4, 1, 60, 30, 5, 9},
        {tk::TButtonLayout::blGlyphRight, 5, 4, 0, 60, 30, 43, 9},   // NumGlyphs 0 draws one glyph
        {tk::TButtonLayout::blGlyphTop, -1, -1, 1, 60, 40, 24, 14},  // no text: spacing 0, centred
        {tk::TButtonLayout::blGlyphBottom, 3, 4, 1, 60, 40, 24, 25},
    };
    for (const Case& c : cases) {
        auto* button = Make<tk::TBitBtn>(10, 60, c.width, c.height);
        button->Glyph()->Assign(&glyph);
        button->SetLayout(c.layout);
        button->SetMargin(c.margin);
        button->SetSpacing(c.spacing);
        button->SetNumGlyphs(c.numGlyphs);
        Skin<TSkinBitButton>(button);
        auto shot = CaptureWindow(button->Handle());
        // Counts the glyph pixels actually compared; the EXPECT_GT after the loop makes sure a
        // mostly blank resource cannot pass.
        int arrow = 0;
        for (int gy = 0; gy < glyph.Height(); ++gy)
            for (int gx = 0; gx < glyph.Width(); ++gx) {
                const uint32_t g = PixelAt(glyph, gx, gy);
                if (g == background) continue;
                ++arrow;
                // ASSERT ends the whole test at the first misplaced pixel instead of flooding the
                // log with the rest of the glyph.
                ASSERT_EQ(shot->At(c.x + gx, c.y + gy), g)
                    << "layout " << static_cast<int>(c.layout) << " glyph pixel " << gx << "," << gy;
            }
        EXPECT_GT(arrow, 10);
        // The glyph's background is transparent: the face shows there.
        EXPECT_EQ(shot->At(c.x, c.y), flatskin::kButtonsColours[0][kCentre]);
        // Each case builds its own button at the same place, so the old one is deleted before the
        // next capture.
        delete button;
        Settle();
    }
}

// ---- check boxes and radio buttons ----------------------------------------------------------

constexpr int kGlyph = 13;  // the flat check and radio glyphs are 13 x 13

TEST_F(ButtonSkinnerTest, CheckAndRadioFramesIncludingTheLongStrips) {
    struct Case {
        const char* skin;
        const uint32_t* colours;  // frames x zones of the strip
        bool radio;
        tk::TCheckBoxState state;
        bool enabled;
        int frame;
    };
    using S = tk::TCheckBoxState;
    // FLAT_BUTTONS rows use 4-frame strips and FLAT_BUTTONS_REMAP rows the long ones, so the frame
    // numbers are those CheckBoxFrame and RadioButtonFrame give for 4, 12 and 8 frames.
    const Case cases[] = {
        {"FLAT_BUTTONS", &flatskin::kCheckColours[0][0], false, S::cbUnchecked, true, 1},
        {"FLAT_BUTTONS", &flatskin::kCheckColours[0][0], false, S::cbChecked, true, 2},
        {"FLAT_BUTTONS", &flatskin::kCheckColours[0][0], false, S::cbUnchecked, false, 3},
        {"FLAT_BUTTONS", &flatskin::kCheckColours[0][0], false, S::cbChecked, false, 4},
        {"FLAT_BUTTONS", &flatskin::kCheckColours[0][0], false, S::cbGrayed, true, 4},
        {"FLAT_BUTTONS", &flatskin::kRadioColours[0][0], true, S::cbChecked, true, 2},
        {"FLAT_BUTTONS", &flatskin::kRadioColours[0][0], true, S::cbUnchecked, false, 3},
        {"FLAT_BUTTONS_REMAP", &flatskin::kCheck12Colours[0][0], false, S::cbChecked, true, 5},
        {"FLAT_BUTTONS_REMAP", &flatskin::kCheck12Colours[0][0], false, S::cbUnchecked, false, 4},
        {"FLAT_BUTTONS_REMAP", &flatskin::kCheck12Colours[0][0], false, S::cbChecked, false, 8},
        {"FLAT_BUTTONS_REMAP", &flatskin::kCheck12Colours[0][0], false, S::cbGrayed, true, 9},
        {"FLAT_BUTTONS_REMAP", &flatskin::kCheck12Colours[0][0], false, S::cbGrayed, false, 12},
        {"FLAT_BUTTONS_REMAP", &flatskin::kRadio8Colours[0][0], true, S::cbUnchecked, true, 1},
        {"FLAT_BUTTONS_REMAP", &flatskin::kRadio8Colours[0][0], true, S::cbChecked, true, 5},
        {"FLAT_BUTTONS_REMAP", &flatskin::kRadio8Colours[0][0], true, S::cbUnchecked, false, 4},
        {"FLAT_BUTTONS_REMAP", &flatskin::kRadio8Colours[0][0], true, S::cbChecked, false, 8},
    };
    for (const Case& c : cases) {
        UseSkin(c.skin);
        tk::TWinControl* control = nullptr;
        if (c.radio) {
            auto* radio = Make<tk::TRadioButton>(10, 120, 140, 21, L"Radio");
            // A radio has no grayed state, so only cbChecked turns it on.
            radio->SetChecked(c.state == S::cbChecked);
            Skin<TSkinRadioButton>(radio);
            control = radio;
        } else {
            auto* check = Make<tk::TCheckBox>(10, 120, 140, 21, L"Check");
            check->SetAllowGrayed(true);
            check->SetState(c.state);
            Skin<TSkinCheckBox>(check);
            control = check;
        }
        control->SetEnabled(c.enabled);
        auto shot = CaptureWindow(control->Handle());
        // The glyph is centred in the 21 px height: (21 - 13) / 2 = 4, so its centre pixel is (6,
        // 10).
        const int top = (21 - kGlyph) / 2;
        // colours points at a flat frames by zones array, so frame f's centre is at (f - 1) *
        // kCount + kCentre.
        EXPECT_EQ(shot->At(kGlyph / 2, top + kGlyph / 2), c.colours[(c.frame - 1) * flatskin::zone::kCount + kCentre])
            << c.skin << (c.radio ? " radio" : " check") << " state " << static_cast<int>(c.state) << " enabled "
            << c.enabled << ": frame " << c.frame;
        // (130, 3) is right of the short caption, where the background should be the skin's face
        // colour.
        EXPECT_EQ(shot->At(130, 3), flatskin::kColourButtonFace);
        delete control;
        Settle();
    }
}

TEST_F(ButtonSkinnerTest, LeftTextPutsTheGlyphRightAndTheCaptionBeforeIt) {
    auto* check = Make<tk::TCheckBox>(10, 120, 100, 21, L"WWWWWWWWWWWWWWWWWWWW");
    Crisp(check);
    // BS_LEFTTEXT is added straight on the window after creation, before the skinner attaches.
    SetWindowLongW(check->Handle(), GWL_STYLE, GetWindowLongW(check->Handle(), GWL_STYLE) | BS_LEFTTEXT);
    Skin<TSkinCheckBox>(check);
    auto shot = CaptureWindow(check->Handle());
    const int top = (21 - kGlyph) / 2;
    // With the text on the left the glyph sits at the right edge: its centre column is 100 - 6 - 1
    // = 93.
    EXPECT_EQ(shot->At(100 - kGlyph / 2 - 1, top + kGlyph / 2), flatskin::kCheckColours[0][kCentre]);
    EXPECT_NE(shot->At(kGlyph / 2, top + kGlyph / 2), flatskin::kCheckColours[0][kCentre]);
    // The caption (too long for the box) stops 2 px before the glyph.
    const RECT gap{100 - kGlyph - 2, 0, 100 - kGlyph, 21};
    for (int y = gap.top; y < gap.bottom; ++y)
        for (int x = gap.left; x < gap.right; ++x)
            EXPECT_EQ(shot->At(x, y), flatskin::kColourButtonFace) << x << "," << y;
    // The caption is drawn in the window text colour in what is left of the width.
    EXPECT_TRUE(shot->Holds(GetSysColor(COLOR_WINDOWTEXT), RECT{0, 0, 100 - kGlyph - 2, 21})) << "no caption drawn";
}

TEST_F(ButtonSkinnerTest, Tag5555ShowsTheParentAndASkinWithoutGlyphsStaysNative) {
    constexpr tk::TColor kFormColour = 0x00305070;
    // A form colour unlike the skin's, so seeing it proves the parent shows through.
    form_->SetColor(kFormColour);
    auto* transparent = Make<tk::TCheckBox>(10, 120, 140, 21, L"See through");
    transparent->SetTag(5555);
    Skin<TSkinCheckBox>(transparent);
    auto shot = CaptureWindow(transparent->Handle());
    // (135, 3) lies past the caption, where tag 5555 lets the form's colour through instead of the
    // face.
    EXPECT_EQ(shot->At(135, 3), kFormColour);
    // The glyph itself is still drawn from the skin's strip.
    EXPECT_EQ(shot->At(kGlyph / 2, 10), flatskin::kCheckColours[0][kCentre]);

    UseSkin("FLAT_TABS");  // "Buttons" without check or radio strips
    auto* native = Make<tk::TCheckBox>(10, 150, 140, 21, L"Native");
    auto* skinner = Skin<TSkinCheckBox>(native);
    // OwnPaint false means the skinner leaves painting to the native control.
    EXPECT_FALSE(skinner->OwnPaint);
    auto nativeShot = CaptureWindow(native->Handle());
    // The native check matches none of the skin's four frame centres, and its background is not
    // the face colour.
    for (int f = 0; f < 4; ++f) EXPECT_NE(nativeShot->At(kGlyph / 2, 10), flatskin::kCheckColours[f][kCentre]);
    EXPECT_NE(nativeShot->At(135, 3), flatskin::kColourButtonFace);
}

// ---- right-to-left reading ------------------------------------------------------------------

// Where a caption "W......" stands in the picture: only the W reaches above the dots, so the
// upper half of the text's pixels is the W. Sides are -1 (left) and +1 (right).
struct CaptionPlace {
    int wSide = 0;     // of the W within the text: the reading order
    int textSide = 0;  // of the text within the area: the alignment
    bool found = false;
};

// A first pass takes the box around all pixels of the colour, starting inverted so that no match
// leaves top past bottom and found false; a second pass averages x over the box's upper half,
// where only the W reaches, and compares that mean with the box's middle. textSide compares the
// box's middle with the area's, so a centred caption can fall either way, which is why a textSide
// of 0 skips that check.
CaptionPlace PlaceOfCaption(Capture& shot, uint32_t colour, const RECT& area) {
    int top = area.bottom, bottom = area.top, left = area.right, right = area.left;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.At(x, y) == colour) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    CaptionPlace place;
    if (top > bottom) return place;
    long sum = 0, count = 0;
    for (int y = top; y < (top + bottom) / 2; ++y)
        for (int x = left; x <= right; ++x)
            if (shot.At(x, y) == colour) sum += x, ++count;
    place.found = count > 0;
    // Say the text spans x 10 to 50: a W drawn first has its upper pixels near 10 to 20, mean 15
    // below the middle 30, so wSide is -1.
    if (count > 0) place.wSide = sum / count < (left + right) / 2 ? -1 : 1;
    place.textSide = (left + right) / 2 < (area.left + area.right) / 2 ? -1 : 1;
    return place;
}

TEST_F(ButtonSkinnerTest, RightToLeftReadingAndAlignmentReachTheCaptions) {
    enum Kind { kPushButton, kLeftTextCheckBox, kStatusPanel };
    using B = tk::TBiDiMode;
    struct Case {
        const char* name;
        Kind kind;
        B control;            // the control's BiDiMode (the status bar's for a panel)
        B panel;              // a status panel's own BiDiMode; the bar's when it is the same
        int wSide, textSide;  // expected; textSide 0: centred, not checked
    };
    const Case cases[] = {
        {"push button", kPushButton, B::bdLeftToRight, B::bdLeftToRight, -1, 0},
        {"push button rtl", kPushButton, B::bdRightToLeft, B::bdRightToLeft, 1, 0},
        {"push button reading only", kPushButton, B::bdRightToLeftReadingOnly, B::bdRightToLeftReadingOnly, -1, 0},
        {"left-text check box", kLeftTextCheckBox, B::bdLeftToRight, B::bdLeftToRight, -1, -1},
        {"left-text check box rtl", kLeftTextCheckBox, B::bdRightToLeft, B::bdRightToLeft, 1, 1},
        {"status panel", kStatusPanel, B::bdLeftToRight, B::bdLeftToRight, -1, -1},
        {"status bar rtl", kStatusPanel, B::bdRightToLeft, B::bdRightToLeft, 1, 1},
        // The panel's own mode turns its alignment; the reading order is the bar's.
        {"status panel rtl in a ltr bar", kStatusPanel, B::bdLeftToRight, B::bdRightToLeft, -1, 1},
    };
    // The W is the only glyph taller than the dots, which is what PlaceOfCaption relies on.
    const wchar_t* caption = L"W......";
    for (const Case& c : cases) {
        tk::TWinControl* control = nullptr;
        uint32_t colour = 0;
        RECT area{};
        switch (c.kind) {
            case kPushButton: {
                UseSkin("FLAT_BUTTONS");
                auto* button = Make<tk::TButton>(10, 10, 120, 30, caption);
                Crisp(button);
                button->SetBiDiMode(c.control);
                // Mouse state 0 keeps the normal frame, whose text colour is
                // kButtonsNormalColour2.
                Skin<TSkinButton>(button)->MouseState = 0;
                control = button;
                colour = flatskin::kButtonsNormalColour2;
                area = RECT{0, 0, 120, 30};
                break;
            }
            case kLeftTextCheckBox: {
                UseSkin("FLAT_BUTTONS");
                auto* check = Make<tk::TCheckBox>(10, 120, 140, 21, caption);
                Crisp(check);
                check->SetBiDiMode(c.control);
                SetWindowLongW(check->Handle(), GWL_STYLE, GetWindowLongW(check->Handle(), GWL_STYLE) | BS_LEFTTEXT);
                Skin<TSkinCheckBox>(check);
                control = check;
                colour = GetSysColor(COLOR_WINDOWTEXT);
                // The caption's part of the 140 px box: everything left of the 13 px glyph and its
                // 2 px gap.
                area = RECT{0, 0, 140 - kGlyph - 2, 21};
                break;
            }
            case kStatusPanel: {
                UseSkin("FLAT_TABS");
                // Each status case builds its own bar on FLAT_TABS, with a 150 px captioned panel
                // followed by a 50 px one.
                auto* bar = new tk::TStatusBar(form_);
                bar->SetParent(form_);
                bar->SetBounds(0, 200, 300, 22);
                bar->HandleNeeded();
                Crisp(bar);
                tk::TStatusPanel* panel = bar->Panels().Add();
                panel->SetWidth(150);
                panel->SetText(caption);
                bar->Panels().Add()->SetWidth(50);
                bar->SetBiDiMode(c.control);
                // The panel's mode is set only when it differs, so in the other rows the panel
                // follows the bar.
                if (c.panel != c.control) panel->SetBiDiMode(c.panel);
                Skin<TSkinStatusBar>(bar);
                control = bar;
                colour = flatskin::kStatusBarEdgesNormalColour2;
                area = RECT{0, 0, 152, 22};
                break;
            }
        }
        auto shot = CaptureWindow(control->Handle());
        const CaptionPlace place = PlaceOfCaption(*shot, colour, area);
        ASSERT_TRUE(place.found) << c.name << ": no caption drawn";
        EXPECT_EQ(place.wSide, c.wSide) << c.name << ": reading order";
        if (c.textSide != 0) EXPECT_EQ(place.textSide, c.textSide) << c.name << ": alignment";
        // Every case makes its own control, deleted here before the next one is placed at the same
        // spot.
        delete control;
        Settle();
    }
}

// ---- status bar, group box, box -------------------------------------------------------------

class StatusBarSkinnerTest : public ButtonSkinnerTest {
protected:
    void SetUp() override {
        ButtonSkinnerTest::SetUp();
        UseSkin("FLAT_TABS");
        // The bar is made on FLAT_TABS but not skinned; each test adds its panels and styles
        // before attaching TSkinStatusBar.
        bar_ = new tk::TStatusBar(form_);
        bar_->SetParent(form_);
        bar_->SetBounds(0, 200, 300, 22);
        // Forces the window to exist, since the tests change its style through the handle before
        // skinning.
        bar_->HandleNeeded();
    }
    tk::TStatusBar* bar_ = nullptr;
};

TEST_F(StatusBarSkinnerTest, PanelsTextAndSizeGrip) {
    // SBARS_SIZEGRIP is set before skinning so the capture has a grip to look for.
    SetWindowLongW(bar_->Handle(), GWL_STYLE, GetWindowLongW(bar_->Handle(), GWL_STYLE) | SBARS_SIZEGRIP);
    tk::TStatusPanel* first = bar_->Panels().Add();
    first->SetWidth(100);
    first->SetText(L"WWWWW");
    Crisp(bar_);
    bar_->Panels().Add()->SetWidth(50);
    Skin<TSkinStatusBar>(bar_);
    auto shot = CaptureWindow(bar_->Handle());
    const uint32_t lowered = flatskin::kStatusBarEdgesColours[0][kCentre];
    // Frame 1's centre shows in the first panel, in the second, and at x = 250, beyond the 50 px
    // the second panel was given.
    EXPECT_EQ(shot->At(90, 4), lowered) << "first panel";
    EXPECT_EQ(shot->At(130, 11), lowered) << "last panel";
    EXPECT_EQ(shot->At(250, 11), lowered) << "the last panel reaches the right edge";
    EXPECT_TRUE(shot->Holds(flatskin::kStatusBarEdgesNormalColour2, RECT{2, 2, 98, 20})) << "panel text colour";
    // The bar is bottom-aligned, so it spans the form's client width rather than the 300 px asked for.
    RECT client{};
    GetClientRect(bar_->Handle(), &client);
    const int w = client.right, h = client.bottom;
    const int grip = flatskin::kExtraImages.frameWidth;
    const uint32_t gripColour = flatskin::kExtraImagesColours[4][kCentre];
    // The grip is a square of frameWidth pixels whose bottom-right is (w - 2, h - 2), one pixel in
    // from the corner, so its top-left is (w - 1 - grip, h - 1 - grip): with grip 10 and w 400,
    // columns 389 to 398.
    EXPECT_EQ(shot->At(w - 1 - grip, h - 1 - grip), gripColour) << "grip's top-left, bar " << w << "x" << h;
    EXPECT_EQ(shot->At(w - 2, h - 2), gripColour) << "grip's bottom-right";
    EXPECT_NE(shot->At(w - 2 - grip, h - 2), gripColour) << "left of the grip";
    EXPECT_NE(shot->At(w - 2, h - 2 - grip), gripColour) << "above the grip";
    EXPECT_NE(shot->At(w - 1, h - 1), gripColour) << "1 px inside the corner";
}

TEST_F(StatusBarSkinnerTest, EmptySimplePanelIsFrameOneWithoutText) {
    // The panel's text must not appear: a simple panel with empty text replaces the panels
    // entirely.
    bar_->Panels().Add()->SetText(L"hidden");
    bar_->SetSimplePanel(true);
    bar_->SetSimpleText(L"");
    Skin<TSkinStatusBar>(bar_);
    auto shot = CaptureWindow(bar_->Handle());
    const uint32_t lowered = flatskin::kStatusBarEdgesColours[0][kCentre];
    for (int x : {4, 60, 150, 280}) EXPECT_EQ(shot->At(x, 11), lowered) << x;
    // Nothing across the whole bar is drawn in the panel text colour.
    EXPECT_FALSE(shot->Holds(flatskin::kStatusBarEdgesNormalColour2, RECT{0, 0, 300, 22}));
}

TEST_F(ButtonSkinnerTest, GroupBoxOutlineRowAndCaptionPlace) {
    auto* box = Make<tk::TGroupBox>(10, 100, 200, 100, L"Group");
    Skin<TSkinGroupBox>(box);
    HDC dc = GetDC(box->Handle());
    HGDIOBJ old = SelectObject(dc, box->EffectiveFont()->Handle());
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    SelectObject(dc, old);
    ReleaseDC(box->Handle(), dc);
    // The outline runs through the middle of the caption's height: a 16 px digit puts it on row 7.
    const int t = digit.cy / 2 - 1;

    auto shot = CaptureWindow(box->Handle());
    EXPECT_EQ(shot->At(100, t), flatskin::kColourButtonShadow) << "outline row " << t;
    // Three rows lower is inside the box, where the face colour fills.
    EXPECT_EQ(shot->At(100, t + 3), flatskin::kColourButtonFace);
    EXPECT_EQ(shot->At(1, 50), flatskin::kColourButtonShadow);
    // The outline reaches x = 7 and breaks at 8, where the caption's own area begins.
    EXPECT_EQ(shot->At(7, t), flatskin::kColourButtonShadow) << "the caption starts at x = 8";
    EXPECT_NE(shot->At(8, t), flatskin::kColourButtonShadow);

    // WS_EX_RIGHT moves the caption to the right end: its area now ends at x = 191, and x = 8 is
    // outline again.
    SetWindowLongW(box->Handle(), GWL_EXSTYLE, GetWindowLongW(box->Handle(), GWL_EXSTYLE) | WS_EX_RIGHT);
    shot = CaptureWindow(box->Handle());
    EXPECT_EQ(shot->At(200 - 8, t), flatskin::kColourButtonShadow) << "the caption ends 8 px from the right";
    EXPECT_NE(shot->At(200 - 9, t), flatskin::kColourButtonShadow);
    EXPECT_EQ(shot->At(8, t), flatskin::kColourButtonShadow);
}

TEST_F(ButtonSkinnerTest, BoxOnlyChangesTheColour) {
    auto* panel = Make<tk::TPanel>(10, 100, 100, 50);
    constexpr tk::TColor kOwnColour = 0x00123456;
    panel->SetColor(kOwnColour);
    // The window procedure is noted so the test can show the skinner never replaces it.
    const LONG_PTR procedure = GetWindowLongPtrW(panel->Handle(), GWLP_WNDPROC);
    auto* skinner = new TSkinBox(panel);
    skinner->AttachControl(nullptr, skin_.data, true, nullptr);
    // Attaching only recolours: the panel takes the skin's ButtonFace, its procedure is untouched
    // and the skinner reports itself not attached.
    EXPECT_EQ(panel->Color(), skin_.data->Colours.ButtonFace);
    EXPECT_EQ(GetWindowLongPtrW(panel->Handle(), GWLP_WNDPROC), procedure);
    EXPECT_FALSE(skinner->Attached);
    // RestoreColor brings back the colour the panel had before attaching, so the skinner kept it.
    skinner->RestoreColor();
    EXPECT_EQ(panel->Color(), kOwnColour);
}

}  // namespace
}  // namespace skin::testing
