// The date-time skinner on real date-time pickers (a test-only toolkit control over
// "SysDateTimePick32") of a shown toolkit form, handed out by a form skinner's dispatch through a
// Skin3rd line: the flat frame, the arrow button over the picker's own drop-down button with its
// frames from the skin's "ComboxArrow" strip, and real clicks on it opening the picker's own
// calendar. Pixels come from the flat "other" skin's colour table; mouse input is real.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "button.h"
#include "control_dispatch.h"
#include "date_time_picker.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "gui_test_environment.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_date_time.h"
#include "skin_manager_seam.h"
#include "string_list.h"
#include "win_skin_form.h"

namespace skin {
namespace {

using flatskin::zone::kCentre;
using testing::MoveMouse;
using testing::SendMouse;
using testing::Settle;
using testing::TDateTimePicker;

constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t ArrowColour(int frame) {
    return flatskin::kComboButtonColours[frame - 1][kCentre];
}

// A shown form under the flat "other" skin whose form skinner's dispatch gives date-time pickers
// the date-time skinner (the class is named by a Skin3rd line, as a program names it), and a
// button elsewhere that can take the focus.
class DateTimeSkinTest : public testing::SkinnedFormTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseSkin("FLAT_OTHER"));
        skin_.data->Skin3rd()->Add(L"TDateTimePicker=datetimepicker");
        const POINT elsewhere{360, 240};
        ASSERT_NO_FATAL_FAILURE(ShowSkinnedForm(460, 320, &elsewhere));
        MoveMouse(Away());
    }
    POINT Away() const { return OnForm(430, 20); }
    // A picker skinned by the form skinner's dispatch.
    TDateTimePicker* Picker(int x, int y, bool bordered = true, bool leftScrollBar = false) {
        auto* picker = new TDateTimePicker(form_);
        picker->Bordered = bordered;
        picker->LeftScrollBar = leftScrollBar;
        picker->SetParent(form_);
        picker->SetBounds(x, y, 186, 24);
        SkinByDispatch(picker);
        return picker;
    }
    TSkinDateTime* SkinnerOf(TDateTimePicker* picker) { return KeptSkinner<TSkinDateTime>(picker->Handle()); }
    // The arrow button's centre on the screen.
    POINT ArrowCentre(TSkinDateTime* skinner) {
        RECT r{};
        GetWindowRect(skinner->ArrowButton->Handle(), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    uint32_t ArrowPixel(TSkinDateTime* skinner) {
        auto shot = testing::ReadScreen(skinner->ArrowButton->Handle());
        return shot->At(shot->width / 2, shot->height / 2);
    }
};

TEST_F(DateTimeSkinTest, TheArrowButtonCoversThePickersButtonAndABorderedPickerGetsTheFlatFrame) {
    const int b = GetSystemMetrics(SM_CXHSCROLL);
    struct Case {
        const char* name;
        bool bordered, leftScrollBar;
        int arrowLeft;  // in the picker's client area
    };
    const Case cases[] = {
        {"bordered", true, false, 186 - b - 4},
        {"button on the left", true, true, 2},
        {"without a border", false, false, 186 - b - 4},
    };
    int y = 20;
    for (const Case& c : cases) {
        TDateTimePicker* picker = Picker(20, y, c.bordered, c.leftScrollBar);
        y += 50;
        TSkinDateTime* skinner = SkinnerOf(picker);
        ASSERT_NE(skinner, nullptr) << c.name;
        ASSERT_NE(skinner->ArrowButton, nullptr) << c.name;
        HWND arrow = skinner->ArrowButton->Handle();
        EXPECT_EQ(GetParent(arrow), picker->Handle()) << c.name;
        EXPECT_TRUE(IsWindowVisible(arrow)) << c.name;
        EXPECT_NE(GetWindowLongW(picker->Handle(), GWL_STYLE) & WS_CLIPCHILDREN, 0) << c.name << ": no overpainting";
        RECT r{};
        GetWindowRect(arrow, &r);
        MapWindowPoints(nullptr, picker->Handle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.arrowLeft) << c.name;
        EXPECT_EQ(r.top, 0) << c.name;
        EXPECT_EQ(r.right - r.left, b) << c.name;
        EXPECT_EQ(r.bottom - r.top, b + 1) << c.name;

        auto shot = testing::CaptureWindow(picker->Handle(), testing::kRepaintWithFrame);
        const int w = shot->width, h = shot->height;
        const uint32_t shadow = flatskin::kColourButtonShadow;
        if (c.bordered) {
            // The outer row in the shadow colour, the next one white, on all four sides.
            EXPECT_EQ(shot->At(0, h / 2), shadow) << c.name;
            EXPECT_EQ(shot->At(1, h / 2), kWhite) << c.name;
            EXPECT_EQ(shot->At(w - 1, h / 2), shadow) << c.name;
            EXPECT_EQ(shot->At(w - 2, h / 2), kWhite) << c.name;
            EXPECT_EQ(shot->At(w / 2, 0), shadow) << c.name;
            EXPECT_EQ(shot->At(w / 2, 1), kWhite) << c.name;
            EXPECT_EQ(shot->At(w / 2, h - 1), shadow) << c.name;
            EXPECT_EQ(shot->At(w / 2, h - 2), kWhite) << c.name;
        } else {
            EXPECT_NE(shot->At(0, h / 2), shadow) << c.name;
            EXPECT_NE(shot->At(w / 2, 0), shadow) << c.name;
        }
        EXPECT_EQ(ArrowPixel(skinner), ArrowColour(1)) << c.name << ": the arrow's normal frame";
    }
}

TEST_F(DateTimeSkinTest, TheArrowIsHotUnderTheMouseOnlyWhileThePickerIsEnabled) {
    TDateTimePicker* picker = Picker(20, 20);
    TSkinDateTime* skinner = SkinnerOf(picker);
    ASSERT_NE(skinner, nullptr);
    const POINT arrow = ArrowCentre(skinner);

    MoveMouse(arrow);
    EXPECT_TRUE(skinner->ArrowButton->Hot);
    EXPECT_EQ(ArrowPixel(skinner), ArrowColour(4)) << "hot";
    MoveMouse(Away());
    EXPECT_FALSE(skinner->ArrowButton->Hot);
    EXPECT_EQ(ArrowPixel(skinner), ArrowColour(1)) << "left";

    picker->SetEnabled(false);
    Settle();
    MoveMouse(arrow);
    EXPECT_FALSE(skinner->ArrowButton->Hot) << "a disabled picker's arrow stays normal";
    EXPECT_EQ(ArrowPixel(skinner), ArrowColour(1)) << "disabled";
}

TEST_F(DateTimeSkinTest, AClickOnTheArrowOpensThePickersCalendarAndLeavesTheFocusOnThePicker) {
    TDateTimePicker* picker = Picker(20, 20);
    TSkinDateTime* skinner = SkinnerOf(picker);
    ASSERT_NE(skinner, nullptr);
    ASSERT_EQ(GetFocus(), elsewhere_->Handle());
    ASSERT_EQ(picker->DropDowns, 0);

    MoveMouse(ArrowCentre(skinner));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Settle();
    SendMouse(MOUSEEVENTF_LEFTUP);
    Settle();

    EXPECT_EQ(picker->DropDowns, 1) << "the picker opened its calendar itself";
    HWND calendar = picker->MonthCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(IsWindowVisible(calendar));
    wchar_t cls[64] = {};
    GetClassNameW(calendar, cls, 64);
    EXPECT_STREQ(cls, L"SysMonthCal32");
    EXPECT_EQ(GetFocus(), picker->Handle());

    SendMessageW(picker->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Settle();
}

TEST_F(DateTimeSkinTest, SkinningSwitchedOffHidesTheArrowAndUnskinningRemovesIt) {
    TDateTimePicker* picker = Picker(20, 20);
    TSkinDateTime* skinner = SkinnerOf(picker);
    ASSERT_NE(skinner, nullptr);
    HWND arrow = skinner->ArrowButton->Handle();
    SendMessageW(picker->Handle(), SKIN_ENABLE, 0, 0);
    Settle();
    EXPECT_FALSE(IsWindowVisible(arrow)) << "the picker's own button shows";
    SendMessageW(picker->Handle(), SKIN_ENABLE, 1, 0);
    Settle();
    EXPECT_TRUE(IsWindowVisible(arrow));

    skinner_->FreeSkinners();
    Settle();
    EXPECT_FALSE(IsWindow(arrow)) << "the arrow button goes with its skinner";
}

}  // namespace
}  // namespace skin
