// The speed button and menu button skinners and the toolbars' custom-draw handlers on real
// controls of a shown toolkit form under the flat button skin, read back from the screen: speed
// buttons (graphic controls) by state, flat or not, Down, and hot under the real mouse; menu
// buttons' faces, caption and drop-down arrow; a real "ToolbarWindow32" whose custom draw goes
// to the handlers. Expected pixels come from the flat skins' colour header.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "button.h"
#include "colour_mix.h"
#include "dispatch_rules.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_seam.h"
#include "screen_fixture.h"
#include "gui_test_environment.h"
#include "shown_form_fixture.h"
#include "skin_data_fixture.h"
#include "skin_menu_button.h"
#include "skin_speed_button.h"
#include "skinner_factory.h"
#include "speed_test_controls.h"
#include "toolbar_paint.h"

namespace skin::testing {
namespace {

using flatskin::zone::kCentre;
using flatskin::zone::kTopLeft;
using tk::testing_support::Pump;

uint32_t Face(int frame) {
    return flatskin::kButtonsColours[frame - 1][kCentre];
}

// The client area of window (no repaint asked for): what the screen shows there now.
std::unique_ptr<Capture> CaptureClient(HWND window) {
    return ReadScreen(window, CaptureArea::Client);
}

// The same after the window and its children painted themselves again.
std::unique_ptr<Capture> RepaintAndCapture(HWND window) {
    return CaptureWindow(window, kRepaint, CaptureArea::Client);
}

// A real move of the mouse to a screen point.
void MoveMouseTo(POINT p) {
    SetCursorPos(p.x, p.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Settle();
}

// A form skinner that is only a skin state.
class StateOnlyFormSkinner : public IFormSkinner {
public:
    explicit StateOnlyFormSkinner(int state) : state_(state) {}
    HWND WindowHandle() const override { return nullptr; }
    TSkinData* SkinData() const override { return nullptr; }
    int SkinState() const override { return state_; }
    int ManagerTag() const override { return 0; }
    uint8_t FormKind() const override { return 0; }
    void ComputeBorders() override {}
    void Recolor() override {}
    void Unskin() override {}
    void UnskinForDestroy() override {}
    void FreeCaptionButtons() override {}

private:
    int state_;
};

// A glyph strip of `count` glyphs of 10 x 10: each a square of its colour on a green key (the
// bottom-left pixel, transparent when drawn).
constexpr int kGlyphSize = 10;
constexpr uint32_t kGlyphKey = 0x0000FF00;
constexpr uint32_t kGlyphColours[4] = {0x00102030, 0x00203040, 0x00304050, 0x00405060};

void MakeGlyphStrip(tk::TBitmap& strip, int count) {
    strip.SetPixelFormat(tk::TPixelFormat::pf24bit);
    strip.SetSize(kGlyphSize * count, kGlyphSize);
    HDC dc = strip.Canvas().Handle();
    for (int g = 0; g < count; ++g) {
        RECT all{g * kGlyphSize, 0, (g + 1) * kGlyphSize, kGlyphSize};
        HBRUSH key = CreateSolidBrush(kGlyphKey);
        FillRect(dc, &all, key);
        DeleteObject(key);
        RECT inner{g * kGlyphSize + 2, 2, (g + 1) * kGlyphSize - 2, kGlyphSize - 2};
        HBRUSH colour = CreateSolidBrush(kGlyphColours[g]);
        FillRect(dc, &inner, colour);
        DeleteObject(colour);
    }
}

// A shown form holding the controls under test, and a button that can take the focus.
class SpeedSkinnerTest : public ShownFormTest {
protected:
    void SetUp() override {
        const POINT elsewhere{330, 250};
        ShowForm("FLAT_BUTTONS", 420, 320, &elsewhere);
    }
    // The skinner the dispatch names for the control, made and attached as the dispatch does.
    template <class S>
    S* Skin(tk::TControl* control) {
        const SkinnerChoice choice = ChooseSkinner(*skin_.data, *control);
        EXPECT_TRUE(choice.Decided);
        auto* skinner = dynamic_cast<S*>(CreateSkinnerOfClass(choice.Skinner, control));
        EXPECT_NE(skinner, nullptr) << "the dispatch chose "
                                    << std::string(choice.Skinner.begin(), choice.Skinner.end());
        if (skinner == nullptr) return nullptr;
        skinner->AttachControl(nullptr, skin_.data, choice.WithColour, nullptr);
        Settle();
        return skinner;
    }
    POINT ScreenPoint(int clientX, int clientY) {
        POINT p{clientX, clientY};
        ClientToScreen(form_->Handle(), &p);
        return p;
    }
};

// ---- dispatch --------------------------------------------------------------------------------

TEST_F(SpeedSkinnerTest, TheDispatchGivesSpeedAndMenuButtonsTheirSkinners) {
    auto* speed = Make<TSpeedButton>(10, 10, 50, 30);
    auto* menu = Make<TRzMenuButton>(10, 50, 100, 30, L"Menu");
    auto* speedSkinner = Skin<TSkinSpeedButton>(speed);
    auto* menuSkinner = Skin<TSkinMenuButton>(menu);
    ASSERT_NE(speedSkinner, nullptr);
    ASSERT_NE(menuSkinner, nullptr);
    // Both sit in front of their control; the speed button has no window, its helper repaints.
    EXPECT_EQ(speed->Perform(SKIN_QUERY, 0, 0), 1);
    EXPECT_EQ(SendMessageW(menu->Handle(), SKIN_QUERY, 0, 0), 1);
    EXPECT_EQ(speedSkinner->HelperControl, speed);
    EXPECT_EQ(speedSkinner->Handle, nullptr);
    EXPECT_TRUE(menuSkinner->NoMouseForward) << "a class of that family takes no forwarded press";

    // Without the speed-button bit the button keeps its own look.
    skin_.data->SetSkinControls(skin_.data->SkinControls() & ~SetBit(xcSpeedButton));
    auto* native = Make<TSpeedButton>(70, 10, 50, 30);
    EXPECT_TRUE(ChooseSkinner(*skin_.data, *native).Skinner.empty());
}

// ---- speed buttons ---------------------------------------------------------------------------

TEST_F(SpeedSkinnerTest, SpeedButtonFaceAndGlyphFollowTheState) {
    constexpr int kW = 50, kH = 30;
    struct Case {
        const char* name;
        bool flat, down, enabled;
        unsigned mouse;
        int glyphs;      // in the strip and NumGlyphs; 0: NumGlyphs 0 with a one-glyph strip
        int face;        // expected frame, 0: no face (the skin's ButtonFace)
        int glyph;       // expected glyph, 0: the disabled (grey) glyph 2
        int margin = 4;  // with Spacing 4
        int glyphX = 4;  // expected, in the button
    };
    const Case cases[] = {
        {"normal", false, false, true, 0, 4, 1, 1},
        {"hot", false, false, true, smHot, 4, 4, 1},
        {"pressed", false, false, true, smHot | smPressed, 4, 2, 3},
        {"disabled", false, false, false, 0, 4, 3, 0},
        {"down", false, true, true, 0, 4, 2, 4},
        {"down with two glyphs", false, true, true, 0, 2, 2, 1},
        {"down and hot", false, true, true, smHot, 4, 2, 4},
        {"flat normal", true, false, true, 0, 4, 0, 1},
        {"flat disabled", true, false, false, 0, 4, 0, 0},
        {"flat hot", true, false, true, smHot, 4, 4, 1},
        {"flat pressed", true, false, true, smHot | smPressed, 4, 2, 3},
        {"flat down", true, true, true, 0, 4, 2, 4},
        {"no glyph count", false, false, true, 0, 0, 1, 1},
        // Margin -1 with a given spacing centres the glyph one pixel further right.
        {"centred", false, false, true, 0, 4, 1, 1, -1, (kW - kGlyphSize) / 2 + 1},
    };
    for (const Case& c : cases) {
        auto* button = Make<TSpeedButton>(10, 10, kW, kH);
        MakeGlyphStrip(*button->Glyph(), std::max(c.glyphs, 1));
        button->SetNumGlyphs(c.glyphs);
        button->SetMargin(c.margin);
        button->SetSpacing(4);
        button->SetFlat(c.flat);
        button->SetDown(c.down);
        button->SetEnabled(c.enabled);
        auto* skinner = Skin<TSkinSpeedButton>(button);
        ASSERT_NE(skinner, nullptr);
        skinner->MouseState = c.mouse;
        auto shot = RepaintAndCapture(form_->Handle());
        // No caption: the glyph alone, at the margin and centred across.
        const int gx = 10 + c.glyphX, gy = 10 + (kH - kGlyphSize + 1) / 2;
        const uint32_t faceColour = c.face == 0 ? flatskin::kColourButtonFace : Face(c.face);
        EXPECT_EQ(shot->At(10 + 40, 10 + 15), faceColour) << c.name << ": face";
        EXPECT_EQ(shot->At(10 + 25, 10 + 6), faceColour) << c.name << ": face";
        EXPECT_EQ(shot->At(gx, gy), faceColour) << c.name << ": the glyph's key is transparent";
        EXPECT_EQ(shot->At(gx + 1, gy + kGlyphSize / 2), faceColour) << c.name << ": left of the glyph's square";
        EXPECT_EQ(shot->At(gx + 2, gy + kGlyphSize / 2), shot->At(gx + kGlyphSize / 2, gy + kGlyphSize / 2))
            << c.name << ": the glyph's square starts 2 px into it";
        const uint32_t glyph = shot->At(gx + kGlyphSize / 2, gy + kGlyphSize / 2);
        if (c.glyph != 0) {
            EXPECT_EQ(glyph, kGlyphColours[c.glyph - 1]) << c.name << ": glyph " << c.glyph;
        } else {
            for (uint32_t colour : kGlyphColours) EXPECT_NE(glyph, colour) << c.name << ": a grey glyph";
            EXPECT_NE(glyph, faceColour) << c.name << ": a glyph is drawn";
        }
        delete button;
        Settle();
    }
}

TEST_F(SpeedSkinnerTest, Tag5555SpeedButtonIsDrawnOverItsParent) {
    constexpr tk::TColor kFormColour = 0x00305070;
    form_->SetColor(kFormColour);
    // The parent's painting paints its graphic children too, this button among them: that
    // nested paint must do nothing, or the button would recurse into itself.
    auto* flat = Make<TSpeedButton>(10, 10, 50, 30);
    flat->SetFlat(true);
    flat->SetTag(5555);
    auto* solid = Make<TSpeedButton>(70, 10, 50, 30);
    solid->SetTag(5555);
    ASSERT_NE(Skin<TSkinSpeedButton>(flat), nullptr);
    ASSERT_NE(Skin<TSkinSpeedButton>(solid), nullptr);
    auto shot = RepaintAndCapture(form_->Handle());
    EXPECT_EQ(shot->At(10 + 25, 10 + 15), static_cast<uint32_t>(kFormColour)) << "flat: the parent shows";
    EXPECT_EQ(shot->At(70 + 25, 10 + 15), Face(1)) << "not flat: the face over the parent";
}

TEST_F(SpeedSkinnerTest, SpeedButtonCaptionTakesTheTextColourOfItsFace) {
    auto* button = Make<TSpeedButton>(10, 10, 80, 30, L"WWW");
    Crisp(button);
    auto* skinner = Skin<TSkinSpeedButton>(button);
    ASSERT_NE(skinner, nullptr);
    const RECT area{10, 10, 90, 40};
    struct Case {
        unsigned mouse;
        bool down;
        uint32_t text;
    };
    const Case cases[] = {
        {0, false, flatskin::kButtonsNormalColour2},
        {smHot, false, flatskin::kButtonsMouseOverColour2},
        {0, true, flatskin::kButtonsPressedColour2},
    };
    for (const Case& c : cases) {
        button->SetDown(c.down);
        skinner->MouseState = c.mouse;
        auto shot = RepaintAndCapture(form_->Handle());
        const RECT text = shot->Bounds(c.text, area);
        ASSERT_LT(text.left, text.right) << "no caption in colour " << std::hex << c.text;
        // Centred in the button.
        EXPECT_NEAR((text.left + text.right) / 2, 50, 3);
        EXPECT_NEAR((text.top + text.bottom) / 2, 25, 3);
    }
}

TEST_F(SpeedSkinnerTest, SpeedButtonTurnsHotUnderTheRealMouseAndPressedWhileHeld) {
    auto* button = Make<TSpeedButton>(40, 40, 60, 30);
    int clicks = 0;
    button->OnClick = [&clicks](tk::TObject*) { ++clicks; };
    auto* skinner = Skin<TSkinSpeedButton>(button);
    ASSERT_NE(skinner, nullptr);
    const POINT inside = ScreenPoint(70, 55), beside = ScreenPoint(200, 150);
    MoveMouseTo(beside);
    auto shot = RepaintAndCapture(form_->Handle());
    ASSERT_EQ(shot->At(45, 45), Face(1));

    // Each change is painted at once, without the parent repainting: the captures below ask
    // for no repaint.
    MoveMouseTo(inside);
    EXPECT_NE(skinner->MouseState & smHot, 0u);
    EXPECT_EQ(CaptureClient(form_->Handle())->At(45, 45), Face(4)) << "hot";

    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_EQ(CaptureClient(form_->Handle())->At(45, 45), Face(2)) << "held";
    SendMouse(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(skinner->MouseState & smPressed, 0u);
    EXPECT_EQ(CaptureClient(form_->Handle())->At(45, 45), Face(4)) << "released, still hot";

    MoveMouseTo(beside);
    EXPECT_EQ(skinner->MouseState, 0u);
    EXPECT_EQ(CaptureClient(form_->Handle())->At(45, 45), Face(1)) << "left";

    // Out of the form altogether, from over the button.
    MoveMouseTo(inside);
    ASSERT_NE(skinner->MouseState & smHot, 0u);
    RECT formRect{};
    GetWindowRect(form_->Handle(), &formRect);
    MoveMouseTo(POINT{formRect.right + 40, formRect.bottom + 40});
    Sleep(600);  // the leave notice of the form's window is polled
    Settle();
    EXPECT_EQ(skinner->MouseState, 0u);
    EXPECT_EQ(CaptureClient(form_->Handle())->At(45, 45), Face(1)) << "left the form";
}

// ---- menu buttons ----------------------------------------------------------------------------

TEST_F(SpeedSkinnerTest, MenuButtonFacesCaptionAndArrow) {
    constexpr int kW = 100, kH = 30;
    auto* button = Make<TRzMenuButton>(10, 10, kW, kH, L"WWW");
    Crisp(button);
    auto* skinner = Skin<TSkinMenuButton>(button);
    ASSERT_NE(skinner, nullptr);
    const uint32_t windowText = GetSysColor(COLOR_WINDOWTEXT), shadow = GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        const char* name;
        unsigned mouse;
        bool focused, enabled;
        int frame;
        uint32_t text, arrow;
    };
    const Case cases[] = {
        {"normal", 0, false, true, 1, flatskin::kButtonsNormalColour2, windowText},
        {"hot", smHot, false, true, 4, flatskin::kButtonsMouseOverColour2, windowText},
        {"focused", 0, true, true, 4, flatskin::kButtonsMouseOverColour2, windowText},
        {"pressed", smHot | smPressed, true, true, 2, flatskin::kButtonsPressedColour2, windowText},
        {"disabled", 0, false, false, 3, shadow, shadow},
    };
    for (const Case& c : cases) {
        button->SetEnabled(c.enabled);
        Focus(c.focused ? static_cast<tk::TWinControl*>(button) : elsewhere_);
        skinner->MouseState = c.mouse;
        auto shot = RepaintAndCapture(button->Handle());
        const uint32_t face = Face(c.frame);
        EXPECT_EQ(shot->At(6, 6), face) << c.name;
        EXPECT_EQ(shot->At(kW - 6, kH - 6), face) << c.name;

        // The caption is centred in the part left of the arrow's room (searched up to the arrow,
        // which may have the caption's colour).
        const RECT text = shot->Bounds(c.text, RECT{0, 0, kW - 15, kH});
        ASSERT_LT(text.left, text.right) << c.name << ": no caption in its colour";
        EXPECT_LE(text.right, kW - kMenuButtonArrowRoom) << c.name;
        EXPECT_NEAR((text.left + text.right) / 2, (kW - kMenuButtonArrowRoom) / 2 + 2, 3) << c.name;

        // The arrow: its tip at (W - 12, H / 2 + 2), its top edge from W - 15 to W - 9 at H / 2 - 1.
        const int tipX = kW - 12, tipY = kH / 2 + 2, topY = kH / 2 - 1;
        EXPECT_EQ(shot->At(tipX, tipY), c.arrow) << c.name << ": tip";
        EXPECT_EQ(shot->At(tipX, topY + 1), c.arrow) << c.name << ": inside";
        EXPECT_EQ(shot->At(kW - 15, topY), c.arrow) << c.name << ": left corner";
        EXPECT_EQ(shot->At(kW - 9, topY), c.arrow) << c.name << ": right corner";
        EXPECT_EQ(shot->At(tipX, tipY + 1), face) << c.name << ": below the tip";
        EXPECT_EQ(shot->At(tipX, topY - 1), face) << c.name << ": above the top edge";
        EXPECT_EQ(shot->At(kW - 16, topY), face) << c.name << ": left of the arrow";
        EXPECT_EQ(shot->At(kW - 8, topY), face) << c.name << ": right of the arrow";
    }
    button->SetEnabled(true);
    skinner->MouseState = 0;
}

// ---- toolbars --------------------------------------------------------------------------------

TEST_F(SpeedSkinnerTest, ToolbarButtonFaceByCustomDrawState) {
    const StateOnlyFormSkinner skinned(ssSkinned), attached(ssAttached);
    struct Case {
        unsigned state;
        const IFormSkinner* form;
        int frame;      // 0: nothing drawn
        uint32_t text;  // the canvas's font colour afterwards
    };
    constexpr uint32_t kUnchanged = 0x00123456;
    const Case cases[] = {
        {CDIS_SELECTED, &skinned, 2, flatskin::kButtonsPressedColour2},
        {CDIS_SELECTED | CDIS_DISABLED, &skinned, 2, flatskin::kButtonsPressedColour2},
        {CDIS_HOT, &skinned, 4, flatskin::kButtonsMouseOverColour2},
        {CDIS_FOCUS, &skinned, 4, flatskin::kButtonsMouseOverColour2},
        {CDIS_HOT | CDIS_DEFAULT, &skinned, 4, flatskin::kButtonsMouseOverColour2},
        {CDIS_DEFAULT, &skinned, 1, flatskin::kButtonsNormalColour2},
        {CDIS_DEFAULT | CDIS_GRAYED, &skinned, 0, kUnchanged},
        {CDIS_DEFAULT | CDIS_DISABLED, &skinned, 0, kUnchanged},
        {CDIS_CHECKED, &skinned, 0, kUnchanged},
        {0, &skinned, 0, kUnchanged},
        {CDIS_SELECTED, &attached, 0, kUnchanged},  // the form is not skinned yet
        {CDIS_SELECTED, nullptr, 0, kUnchanged},
    };
    constexpr uint32_t kSentinel = 0x00010203;
    for (const Case& c : cases) {
        tk::TBitmap target;
        target.SetPixelFormat(tk::TPixelFormat::pf24bit);
        target.SetSize(40, 30);
        HBRUSH sentinel = CreateSolidBrush(kSentinel);
        RECT all{0, 0, 40, 30};
        FillRect(target.Canvas().Handle(), &all, sentinel);
        DeleteObject(sentinel);
        tk::TCanvas canvas;
        canvas.SetHandle(target.Canvas().Handle());
        canvas.Font().SetColor(static_cast<tk::TColor>(kUnchanged));
        EXPECT_EQ(PaintToolbarButton(*skin_.data, c.form, canvas, all, c.state), c.frame) << "state " << c.state;
        EXPECT_EQ(static_cast<uint32_t>(canvas.Font().Color()), c.text) << "state " << c.state;
        EXPECT_EQ(PixelAt(target, 0, 0), kSentinel) << "state " << c.state << ": the bounds are inset by 1";
        if (c.frame == 0) {
            EXPECT_EQ(PixelAt(target, 20, 15), kSentinel) << "state " << c.state;
        } else {
            EXPECT_EQ(PixelAt(target, 20, 15), Face(c.frame)) << "state " << c.state;
            EXPECT_EQ(PixelAt(target, 1, 1), flatskin::kButtonsColours[c.frame - 1][kTopLeft]) << "state " << c.state;
        }
    }
}

class ToolbarSkinTest : public SpeedSkinnerTest {
protected:
    void SetUp() override {
        SpeedSkinnerTest::SetUp();
        bar_ = new TToolBar(form_);
        bar_->SetParent(form_);
        bar_->SetBounds(0, 0, 300, 80);
        bar_->SetButtons(3, 40, 30);
        bar_->HandleNeeded();
        bar_->OnCustomDraw = [this](TToolBar* bar, const RECT& rect) {
            PaintToolbarBackground(*skin_.data, *bar->Canvas(), rect);
        };
        bar_->OnCustomDrawButton = [this](TToolBar* bar, int, const RECT& bounds, unsigned state) {
            PaintToolbarButton(*skin_.data, &form_skinner_, *bar->Canvas(), bounds, state);
        };
    }
    void KeepToolbarBackground(bool keep) {
        const uint32_t options = skin_.data->Options() & ~SetBit(xoToolbarBK);
        skin_.data->SetOptions(static_cast<TSkinOptions>(keep ? options | SetBit(xoToolbarBK) : options));
    }
    TToolBar* bar_ = nullptr;
    StateOnlyFormSkinner form_skinner_{ssSkinned};
};

TEST_F(ToolbarSkinTest, BackgroundIsTheToolbarPictureStretchedUnlessKeptNative) {
    tk::TBitmap& picture = skin_.data->Toolbar->Image;
    ASSERT_EQ(picture.Height(), 40);
    KeepToolbarBackground(false);
    auto shot = RepaintAndCapture(bar_->Handle());
    RECT client{};
    GetClientRect(bar_->Handle(), &client);
    ASSERT_EQ(client.bottom, 80);
    EXPECT_EQ(shot->At(250, 0), Mix(flatskin::kColourButtonFace, 0xFFFFFF, 150, 1000)) << "the picture's top";
    for (int y = 0; y < 80; y += 3)
        for (int x : {200, 250, 298}) EXPECT_EQ(shot->At(x, y), PixelAt(picture, 5, y / 2)) << x << "," << y;
    EXPECT_NE(shot->At(250, 0), shot->At(250, 79)) << "a gradient from top to bottom";

    KeepToolbarBackground(true);
    shot = RepaintAndCapture(bar_->Handle());
    for (int y : {0, 40, 79}) EXPECT_NE(shot->At(250, y), PixelAt(picture, 5, y / 2)) << "kept native, row " << y;
}

TEST_F(ToolbarSkinTest, ButtonFacesComeFromTheRealCustomDraw) {
    KeepToolbarBackground(false);
    SendMessageW(bar_->Handle(), TB_PRESSBUTTON, 100, TRUE);
    SendMessageW(bar_->Handle(), TB_SETHOTITEM, 1, 0);
    auto shot = RepaintAndCapture(bar_->Handle());
    const RECT pressed = bar_->ButtonRect(0), hot = bar_->ButtonRect(1), normal = bar_->ButtonRect(2);
    auto centre = [&](const RECT& r) { return shot->At((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    EXPECT_EQ(centre(pressed), Face(2)) << "pressed";
    EXPECT_EQ(centre(hot), Face(4)) << "hot";
    // A button in no state the handler knows is the toolbar's own, over the skinned background.
    const int y = (normal.top + normal.bottom) / 2;
    EXPECT_EQ(centre(normal), PixelAt(skin_.data->Toolbar->Image, 5, y / 2)) << "normal";
}

}  // namespace
}  // namespace skin::testing
