// The close boxes of a marked page control under real clicks, and the skinners of tab strips,
// page controls and check boxes of other families, on a shown toolkit form whose form skinner's
// dispatch hands the skinners out. The other families exist only as test classes of their names
// (tab_family_controls.h). Pixels are read back from the screen or from the bitmaps handed to
// the controls; expected colours come from the flat skins' colour header.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "control_dispatch.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "gui_test_environment.h"
#include "page_control.h"
#include "screen_fixture.h"
#include "skin_adv_page.h"
#include "skin_data.h"
#include "shown_form_fixture.h"
#include "skin_data_fixture.h"
#include "skin_manager_seam.h"
#include "skin_obj_image.h"
#include "skin_sc_control.h"
#include "skin_tab.h"
#include "skin_tab31.h"
#include "skin_tab_btn.h"
#include "skin_up_down.h"
#include "tab_family_controls.h"
#include "w_scrollbar.h"
#include "win_skin_form.h"

namespace skin::testing {
namespace {

namespace zone = flatskin::zone;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A form that answers SKIN_CLOSETAB as the test says and notes each request with the number of
// pages the page control had while the request was being answered.
class TCloseTabForm : public tk::TForm {
public:
    explicit TCloseTabForm(tk::TComponent* owner) : tk::TForm(owner) {}
    struct Request {
        WPARAM window;
        LPARAM index;
        int pagesMeanwhile;
    };
    std::vector<Request> Requests;
    LRESULT Answer = 0;
    tk::TPageControl* Watched = nullptr;

protected:
    void WndProc(tk::TMessage& message) override {
        if (message.Msg == SKIN_CLOSETAB) {
            Requests.push_back({message.WParam, message.LParam, Watched != nullptr ? Watched->PageCount() : -1});
            message.Result = Answer;
            return;
        }
        tk::TForm::WndProc(message);
    }
};

// A real left click at a point of window's client area; never the second of a double click.
void ClickAt(HWND window, POINT client) {
    PumpFor(GetDoubleClickTime() + 50);
    ClientToScreen(window, &client);
    SetCursorPos(client.x, client.y);
    SendMouse(MOUSEEVENTF_MOVE);
    Settle();
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpFor(300);
    Settle();
}

RECT ItemRect(HWND tabs, int index) {
    RECT r{};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

// A shown form with a form skinner, whose dispatch skins the controls the test adds.
class FamilyTest : public SkinnedFormTest {
protected:
    void SetUp() override { Start("FLAT_TAB_BUTTONS"); }
    // A new form with its form skinner under the skin: the dispatch takes the skin of its form skinner.
    void Start(const char* resource) {
        CloseSkinnedForm();
        ASSERT_NO_FATAL_FAILURE(UseSkin(resource));
        ShowSkinnedForm<TCloseTabForm>(480, 340);
    }
    template <class C>
    C* Add(int x, int y, int w, int h) {
        auto* control = new C(form_);
        control->SetParent(form_);
        control->SetBounds(x, y, w, h);
        return control;
    }
    // The skinner the dispatch gives the control, of the class expected.
    template <class S>
    S* Dispatch(tk::TControl* control) {
        SkinByDispatch(control);
        for (TSkinControl* s : skinner_->Skinners())
            if (s->Owner() == control) return dynamic_cast<S*>(s);
        return nullptr;
    }
    tk::TPageControl* MakePages(const std::vector<std::wstring>& captions, int tag, tk::TTabStyle style) {
        auto* pages = new tk::TPageControl(form_);
        Crisp(pages);
        pages->SetTag(tag);
        pages->SetStyle(style);
        pages->SetParent(form_);
        pages->SetBounds(20, 20, 420, 220);
        for (const std::wstring& caption : captions) {
            auto* sheet = new tk::TTabSheet(form_);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
        pages->HandleNeeded();
        if (!captions.empty()) pages->SetActivePage(pages->Pages(0));
        Settle();
        return pages;
    }
};

// ---- close boxes -------------------------------------------------------------------------------

// Where tab i's close box is drawn: 6 pixels square near the top right of the tab, which sits one
// pixel lower in the strip than its item rectangle.
RECT CloseBoxOf(HWND tabs, int index) {
    const RECT item = ItemRect(tabs, index);
    return RECT{item.right - 8, item.top + 3, item.right - 2, item.top + 9};
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class CloseBoxTest : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        pages_ = MakePages({L"First page", L"Second page", L"Third page"}, kCloseBoxesTag, tk::TTabStyle::tsTabs);
        for (int i = 0; i < 3; ++i) original_.push_back(pages_->Pages(i));
        closeTabForm_ = static_cast<TCloseTabForm*>(form_);
        closeTabForm_->Watched = pages_;
        ASSERT_NE(Dispatch<TSkinTab>(pages_), nullptr);
        RedrawWindow(pages_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
    }
    TCloseTabForm* closeTabForm_ = nullptr;  // form_, which records the close requests
    tk::TPageControl* pages_ = nullptr;
    std::vector<tk::TTabSheet*> original_;
};

TEST_F(CloseBoxTest, EveryTabShowsItsCloseBoxOnlyWhenTheControlIsMarked) {
    auto shot = CaptureWindow(pages_->Handle());
    for (int i = 0; i < 3; ++i) {
        const RECT box = CloseBoxOf(pages_->Handle(), i);
        EXPECT_EQ(shot->At(box.left + 3, box.top), kBlack) << "tab " << i << ": the box's top edge";
        EXPECT_EQ(shot->At(box.right, box.top + 3), kBlack) << "tab " << i << ": its right edge";
        EXPECT_EQ(shot->At(box.left + 3, box.top + 3), kBlack) << "tab " << i << ": the diagonals cross";
        EXPECT_NE(shot->At(box.left + 1, box.top + 3), kBlack) << "tab " << i << ": the box is not filled";
    }
    // Unmarked, or marked with tabs below: no boxes.
    struct Case {
        int tag;
        tk::TTabPosition position;
    };
    for (const Case& c : {Case{0, tk::TTabPosition::tpTop}, Case{kCloseBoxesTag, tk::TTabPosition::tpBottom}}) {
        auto* other = new tk::TPageControl(form_);
        other->SetTag(c.tag);
        other->SetTabPosition(c.position);
        other->SetParent(form_);
        other->SetBounds(20, 250, 420, 80);
        for (const wchar_t* caption : {L"One", L"Two"}) {
            auto* sheet = new tk::TTabSheet(form_);
            sheet->SetCaption(caption);
            sheet->SetPageControl(other);
        }
        auto* skinner = Dispatch<TSkinTab>(other);
        ASSERT_NE(skinner, nullptr);
        EXPECT_FALSE(skinner->CloseBoxes) << "tag " << c.tag;
        if (c.position == tk::TTabPosition::tpTop) {
            auto plain = CaptureWindow(other->Handle());
            const RECT box = CloseBoxOf(other->Handle(), 1);
            EXPECT_NE(plain->At(box.left + 3, box.top), kBlack) << "tag " << c.tag;
            EXPECT_NE(plain->At(box.left + 3, box.top + 3), kBlack) << "tag " << c.tag;
        }
        delete other;
        Settle();
    }
}

// The click asks the form; answered 0 the page goes only once the answer is in, and it is the
// page whose box was clicked. Answered otherwise the page stays. Either way the click is the
// box's: the tab under it is not selected.
TEST_F(CloseBoxTest, AClickOnACloseBoxAsksTheFormAndFreesThePageWhenItAnswersZero) {
    struct Case {
        LRESULT answer;
        std::vector<int> left;  // the original pages that remain, in order
    };
    const Case cases[] = {{1, {0, 1, 2}}, {0, {0, 2}}};
    for (const Case& c : cases) {
        closeTabForm_->Answer = c.answer;
        closeTabForm_->Requests.clear();
        RedrawWindow(pages_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
        ClickAt(pages_->Handle(), Centre(CloseBoxOf(pages_->Handle(), 1)));
        ASSERT_EQ(closeTabForm_->Requests.size(), 1u) << "answer " << c.answer;
        EXPECT_EQ(closeTabForm_->Requests[0].window, reinterpret_cast<WPARAM>(pages_->Handle()));
        EXPECT_EQ(closeTabForm_->Requests[0].index, 1);
        EXPECT_EQ(closeTabForm_->Requests[0].pagesMeanwhile, 3) << "the page went while the form was still answering";
        ASSERT_EQ(pages_->PageCount(), static_cast<int>(c.left.size())) << "answer " << c.answer;
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(pages_->Pages(static_cast<int>(i)), original_[static_cast<size_t>(c.left[i])])
                << "answer " << c.answer;
        EXPECT_EQ(pages_->ActivePage(), original_[0]) << "the click selected the tab under the box";
        EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(c.left.size()));
    }
    // The strip is painted anew: the remaining tabs have their boxes where they are now.
    auto shot = CaptureWindow(pages_->Handle());
    const RECT box = CloseBoxOf(pages_->Handle(), 1);
    EXPECT_EQ(shot->At(box.left + 3, box.top), kBlack);
}

// Pages removed since the last paint leave boxes behind: a press on such a box neither asks the
// form nor frees a page, whether the box's index is past the pages now or names another page.
TEST_F(CloseBoxTest, ABoxWhosePageWentOrMovedSinceThePaintDoesNothing) {
    struct Case {
        const char* what;
        int removed;  // the original page freed behind the strip's back
        int clicked;  // the box pressed, as painted
        std::vector<int> left;
    };
    const Case cases[] = {
        {"the last page went", 2, 2, {0, 1}},
        {"a page before it went", 0, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three pages again, painted with their boxes.
        while (pages_->PageCount() > 0) delete pages_->Pages(0);
        original_.clear();
        for (const wchar_t* caption : {L"First page", L"Second page", L"Third page"}) {
            auto* sheet = new tk::TTabSheet(form_);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages_);
            original_.push_back(sheet);
        }
        pages_->SetActivePage(original_[0]);
        RedrawWindow(pages_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
        const POINT press = Centre(CloseBoxOf(pages_->Handle(), c.clicked));
        closeTabForm_->Requests.clear();
        closeTabForm_->Answer = 0;
        // No message runs between the removal and the press: the strip is not painted anew.
        delete original_[static_cast<size_t>(c.removed)];
        SendMessageW(pages_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        SendMessageW(pages_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        Settle();
        EXPECT_TRUE(closeTabForm_->Requests.empty());
        ASSERT_EQ(pages_->PageCount(), static_cast<int>(c.left.size()));
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(pages_->Pages(static_cast<int>(i)), original_[static_cast<size_t>(c.left[i])]);
    }
}

// ---- the bottom-tab strip ----------------------------------------------------------------------

// The tab set's tabs from the first visible one: frame 2 for the selected tab, frame 1 for the
// others, each its text width plus 9 wide from the start margin, with the tabs' text colours; a
// tab that would reach into the end margin (or, with the scroller showing, 12 pixels more) is
// left out with every tab after it, and the rest is the skin's ButtonFace.
TEST_F(FamilyTest, TabSetFacesStopBeforeTheEndMarginOrTheScroller) {
    auto* set = Add<TTabSet>(20, 40, 400, 21);
    Crisp(set);
    for (const wchar_t* text : {L"Alpha", L"Beta", L"Gamma", L"Delta wide tab"}) set->Tabs()->Add(text);
    set->SetTabIndex(1);
    set->SetStartMargin(6);
    ASSERT_NE(Dispatch<TSkinTab31>(set), nullptr);

    // The tabs' places as the layout rule puts them, from the texts' widths in the control's font.
    std::vector<int> widths;
    HDC dc = GetDC(set->Handle());
    HGDIOBJ old = SelectObject(dc, set->Font()->Handle());
    for (int i = 0; i < set->Tabs()->Count(); ++i) {
        const std::wstring& text = set->Tabs()->Strings(i);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widths.push_back(size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(set->Handle(), dc);
    auto placesFrom = [&](int first) {
        std::vector<RECT> places(widths.size(), RECT{});
        int x = 6;
        for (size_t i = static_cast<size_t>(first); i < widths.size(); ++i) {
            places[i] = RECT{x, 0, x + widths[i] + 9, 21};
            x += widths[i] + 9;
        }
        return places;
    };

    struct Case {
        const char* what;
        int first;
        bool scroller;
        int slack;      // room left after the third drawn tab's end, less the gap it needs
        int lastDrawn;  // the last tab drawn
    };
    const Case cases[] = {
        {"the third tab fits exactly", 0, false, 0, 2},
        {"the third tab is one pixel too wide", 0, false, -1, 1},
        {"with the scroller, the third tab needs 12 more", 0, true, 0, 2},
        {"with the scroller, 9 pixels are not enough", 0, true, -12, 1},
        {"from the second tab on", 1, false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RECT> places = placesFrom(c.first);
        const int third = c.first + 2;
        const int room = places[static_cast<size_t>(third)].right + (c.scroller ? 12 : 0) + c.slack;
        set->SetFirstIndex(c.first);
        set->SetEndMargin(set->Width() - room);
        set->ShowScroller(c.scroller);
        auto shot = CaptureWindow(set->Handle());
        for (int i = c.first; i < set->Tabs()->Count(); ++i) {
            const RECT& at = places[static_cast<size_t>(i)];
            if (at.left + 2 >= room) break;
            const bool drawn = i <= c.lastDrawn;
            const int frame = i == 1 ? 2 : 1;
            const uint32_t text = i == 1 ? flatskin::kTabsMouseOverColour2 : flatskin::kTabsNormalColour2;
            if (drawn) {
                EXPECT_EQ(shot->At(at.left + 1, 10), flatskin::kTabsColours[frame - 1][zone::kLeft]) << "tab " << i;
                EXPECT_EQ(shot->At(at.right - 2, 10), flatskin::kTabsColours[frame - 1][zone::kRight]) << "tab " << i;
                EXPECT_TRUE(shot->Holds(text, at)) << "tab " << i << ": no text";
            } else {
                EXPECT_EQ(shot->At(at.left + 1, 10), flatskin::kColourButtonFace) << "tab " << i << " is drawn";
                EXPECT_FALSE(shot->Holds(text, at)) << "tab " << i << " has its text";
            }
        }
        if (c.first > 0) {
            EXPECT_EQ(shot->At(2, 10), flatskin::kColourButtonFace) << "before the start margin";
        }
        EXPECT_FALSE(shot->Holds(kWhite, RECT{0, 0, room, 21})) << "the control's own painting shows";
    }
}

// ---- tabs that are buttons -----------------------------------------------------------------------

TEST_F(FamilyTest, ButtonTabsWearButtonFacesOnTheSkinsFace) {
    auto* pages = MakePages({L"Music", L"Radio", L"Video"}, 0, tk::TTabStyle::tsButtons);
    pages->SetActivePage(pages->Pages(1));
    ASSERT_NE(Dispatch<TSkinTabBtn>(pages), nullptr);
    const int focused = static_cast<int>(SendMessageW(pages->Handle(), TCM_GETCURFOCUS, 0, 0));
    ASSERT_GE(focused, 0);
    auto shot = CaptureWindow(pages->Handle());
    RECT last{};
    for (int i = 0; i < 3; ++i) {
        RECT at = ItemRect(pages->Handle(), i);
        OffsetRect(&at, 0, 1);
        last = at;
        const int frame = i == focused ? 2 : 1;
        const int middle = (at.top + at.bottom) / 2;
        EXPECT_EQ(shot->At(at.left + 1, middle), flatskin::kButtonsColours[frame - 1][zone::kLeft]) << "tab " << i;
        EXPECT_EQ(shot->At(at.left + 1, at.top + 1), flatskin::kButtonsColours[frame - 1][zone::kTopLeft])
            << "tab " << i;
        const uint32_t text = i == focused ? flatskin::kButtonsPressedColour2 : flatskin::kButtonsNormalColour2;
        EXPECT_TRUE(shot->Holds(text, at)) << "tab " << i << ": text colour";
    }
    EXPECT_EQ(shot->At(last.right + 20, (last.top + last.bottom) / 2), flatskin::kColourButtonFace)
        << "the strip right of the tabs";

    // Disabled, the texts are greyed.
    EnableWindow(pages->Handle(), FALSE);
    auto disabled = CaptureWindow(pages->Handle());
    RECT first = ItemRect(pages->Handle(), 0);
    OffsetRect(&first, 0, 1);
    EXPECT_FALSE(disabled->Holds(flatskin::kButtonsNormalColour2, first));
    EXPECT_EQ(disabled->At(first.left + 1, (first.top + first.bottom) / 2), flatskin::kButtonsColours[0][zone::kLeft]);
}

// A skin without button faces would paint nothing at all: the control keeps its own look.
TEST_F(FamilyTest, ButtonTabsStayNativeUnderASkinWithoutButtonFaces) {
    Start("FLAT_TABS");
    auto* pages = MakePages({L"Music", L"Radio"}, 0, tk::TTabStyle::tsButtons);
    ASSERT_NE(Dispatch<TSkinTabBtn>(pages), nullptr);
    auto shot = CaptureWindow(pages->Handle());
    const RECT item = ItemRect(pages->Handle(), 0);
    EXPECT_TRUE(shot->Holds(GetSysColor(COLOR_BTNTEXT), item)) << "the tab's own text is not drawn";
}

// ---- another family's page control -------------------------------------------------------------

TEST_F(FamilyTest, AnotherFamilysPageControlTakesTheTabFramesAsItsTabBackgrounds) {
    skin_.data->Skin3rd()->Add(L"TAdvPageControl=AdvPageControl");
    auto* pages = Add<TAdvPageControl>(20, 20, 160, 100);
    pages->HandleNeeded();
    for (int i = 1; i <= 12; ++i) pages->AddTab(L"Page " + std::to_wstring(i));  // they overflow
    auto* skinner = Dispatch<TSkinAdvPage>(pages);
    ASSERT_NE(skinner, nullptr);

    struct Case {
        tk::TBitmap* bitmap;
        int frame;
    };
    for (const Case& c : {Case{pages->TabBackGround(), 1}, Case{pages->TabBackGroundActive(), 2}}) {
        ASSERT_EQ(c.bitmap->Width(), kAdvPageTabWidth) << "frame " << c.frame;
        ASSERT_EQ(c.bitmap->Height(), kAdvPageTabHeight) << "frame " << c.frame;
        const uint32_t* colours = flatskin::kTabsColours[c.frame - 1];
        EXPECT_EQ(PixelAt(*c.bitmap, 1, 1), colours[zone::kTopLeft]) << "frame " << c.frame;
        EXPECT_EQ(PixelAt(*c.bitmap, 50, 10), colours[zone::kCentre]) << "frame " << c.frame;
        EXPECT_EQ(PixelAt(*c.bitmap, 98, 10), colours[zone::kRight]) << "frame " << c.frame;
        EXPECT_EQ(PixelAt(*c.bitmap, 50, 20), colours[zone::kBottom]) << "frame " << c.frame;
    }

    // Its tab scroller gets an up-down skinner once the control has painted.
    HWND scroller = FindWindowExW(pages->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(scroller, nullptr) << "the tabs do not overflow";
    RedrawWindow(pages->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    EXPECT_NE(KeptSkinner<TSkinUpDown>(scroller), nullptr);

    // Unskinned, the control draws its own tabs again.
    skinner->RestoreColor();
    EXPECT_TRUE(pages->TabBackGround()->Empty());
    EXPECT_TRUE(pages->TabBackGroundActive()->Empty());

    // In another tab style the control keeps its own tab backgrounds.
    auto* other = Add<TAdvPageControl>(200, 20, 160, 100);
    other->HandleNeeded();
    auto* styled = new TSkinAdvPage(other);
    styled->TabStyle = 0;
    styled->AttachControl(nullptr, skin_.data, false, nullptr);
    EXPECT_TRUE(other->TabBackGround()->Empty());
    EXPECT_TRUE(other->TabBackGroundActive()->Empty());
}

// ---- other families' check boxes and radio buttons ---------------------------------------------

// The target cell a glyph-strip cell shows: -1 for a cell nothing is copied into.
struct GlyphCase {
    const char* skin;
    int kind;
    std::vector<int> sources;  // per target cell
};

TEST_F(FamilyTest, OtherFamiliesGlyphStripsAreCutCellByCellFromTheSkinsGlyphs) {
    const GlyphCase cases[] = {
        {"FLAT_TAB_BUTTONS", oikCheckBox, {0, 1, 4, 0, 1, 4, 2, 3, 4}},
        {"FLAT_TAB_BUTTONS", oikRadioButton, {0, 1, 0, 1, 2, 3}},
        {"FLAT_TAB_BUTTONS", oikSecondFamilyCheckBox, {0, 1, 4, 0, 1, 4}},
        {"FLAT_BUTTONS", oikCheckBox, {0, 1, -1, 0, 1, -1, 2, 3, -1}},  // 4 frames: no fifth cell
        {"FLAT_BUTTONS", oikSecondFamilyCheckBox, {0, 1, -1, 0, 1, -1}},
    };
    std::string skin = "FLAT_TAB_BUTTONS";  // the fixture's
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " kind " + std::to_string(c.kind));
        if (skin != c.skin) {
            skin = c.skin;
            Start(c.skin);
        }
        const bool fiveFrames = std::string(c.skin) == "FLAT_TAB_BUTTONS";
        const flatskin::Object& object = c.kind == oikRadioButton ? flatskin::kRadio
                                         : fiveFrames             ? flatskin::kCheck5
                                                                  : flatskin::kCheck;
        const uint32_t(*colours)[zone::kCount] = c.kind == oikRadioButton ? flatskin::kRadioColours
                                                 : fiveFrames             ? flatskin::kCheck5Colours
                                                                          : flatskin::kCheckColours;

        tk::TControl* control = nullptr;
        tk::TBitmap* strip = nullptr;
        if (c.kind == oikSecondFamilyCheckBox) {
            auto* box = Add<TcxCheckBox>(20, 20, 120, 20);
            control = box;
            strip = box->Properties()->Glyph();
        } else if (c.kind == oikRadioButton) {
            auto* radio = Add<TRzRadioButton>(20, 20, 120, 20);
            control = radio;
            strip = radio->CustomGlyphs();
        } else {
            auto* check = Add<TRzCheckBox>(20, 20, 120, 20);
            control = check;
            strip = check->CustomGlyphs();
        }
        auto* skinner = Dispatch<TSkinObjImage>(control);
        ASSERT_NE(skinner, nullptr);
        EXPECT_EQ(skinner->ImageKind, c.kind);

        const int w = object.frameWidth;
        ASSERT_EQ(strip->Width(), w * static_cast<int>(c.sources.size()));
        ASSERT_EQ(strip->Height(), object.frameHeight);
        for (size_t cell = 0; cell < c.sources.size(); ++cell) {
            const uint32_t pixel = PixelAt(*strip, static_cast<int>(cell) * w + w / 2, object.frameHeight / 2);
            const int source = c.sources[cell];
            if (source >= 0) {
                EXPECT_EQ(pixel, colours[source][zone::kCentre]) << "cell " << cell;
                continue;
            }
            for (int f = 0; f < object.frames; ++f) EXPECT_NE(pixel, colours[f][zone::kCentre]) << "cell " << cell;
        }

        if (c.kind == oikSecondFamilyCheckBox) {
            EXPECT_EQ(strip->TransparentColor(), static_cast<tk::TColor>(0xFF00FF));
            EXPECT_FALSE(strip->Transparent());
            skinner->RestoreColor();
            EXPECT_TRUE(strip->Empty()) << "restored, the control keeps the skin's glyphs";
        } else {
            auto* glyphs = static_cast<TGlyphButton*>(control);
            EXPECT_EQ(glyphs->TransparentColor(), 0xFF00FF);
            EXPECT_TRUE(glyphs->UseCustomGlyphs());
            EXPECT_EQ(glyphs->SwitchedOn, 1) << "the control was not switched over to the new glyphs";
            skinner->RestoreColor();
            EXPECT_FALSE(glyphs->UseCustomGlyphs()) << "restored, the control keeps the skin's glyphs";
        }
    }
}

// A skin without check glyphs hands nothing over: the control keeps its own glyphs.
TEST_F(FamilyTest, ASkinWithoutCheckGlyphsLeavesOtherFamiliesWithTheirOwn) {
    Start("FLAT_TABS");
    auto* check = Add<TRzCheckBox>(20, 20, 120, 20);
    auto* box = Add<TcxCheckBox>(20, 50, 120, 20);
    ASSERT_NE(Dispatch<TSkinObjImage>(check), nullptr);
    ASSERT_NE(Dispatch<TSkinObjImage>(box), nullptr);
    EXPECT_TRUE(check->CustomGlyphs()->Empty());
    EXPECT_FALSE(check->UseCustomGlyphs());
    EXPECT_EQ(check->SwitchedOn, 0);
    EXPECT_TRUE(box->Properties()->Glyph()->Empty());
}

// ---- another family's scroll-bar control ------------------------------------------------------

RECT WindowRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// No dispatch rule makes this skinner, so it is attached directly. The panel lies over the whole
// control wearing the skin's bar, follows it as it moves, hides and shows, and goes when the
// skinner unskins; the control keeps its colour throughout.
TEST_F(FamilyTest, AnotherFamilysScrollBarIsCoveredByAPanelThatFollowsIt) {
    Start("FLAT_SCROLL");
    auto* bar = Add<TFamilyScrollBar>(40, 60, 240, GetSystemMetrics(SM_CYHSCROLL));
    bar->SetShowHint(true);
    bar->SetHint(L"Volume");
    bar->HandleNeeded();
    const tk::TColor colour = bar->Color();
    auto* skinner = new TSkinScControl(bar);
    skinner->AttachControl(skinner_, skin_.data, true, nullptr);
    Settle();
    ASSERT_NE(skinner->Panel, nullptr);
    TWScrollbar& panel = *skinner->Panel;
    EXPECT_EQ(bar->Color(), colour);
    EXPECT_TRUE(panel.ShowHint());
    EXPECT_EQ(panel.Hint(), L"Volume");

    auto covers = [&](const char* when) {
        ASSERT_TRUE(panel.HandleAllocated()) << when;
        const RECT control = WindowRectOf(bar->Handle()), covered = WindowRectOf(panel.Handle());
        EXPECT_TRUE(EqualRect(&control, &covered)) << when;
        EXPECT_TRUE(IsWindowVisible(panel.Handle())) << when;
        auto shot = CaptureWindow(bar->Handle());
        EXPECT_EQ(shot->At(3, shot->height / 2), flatskin::kScrollbarColours[0][zone::kCentre])
            << when << ": the left arrow";
    };
    covers("attached");
    bar->SetBounds(60, 120, 200, bar->Height());
    Settle();
    covers("moved");
    bar->SetVisible(false);
    Settle();
    EXPECT_FALSE(IsWindowVisible(panel.Handle())) << "the panel stayed over a hidden control";
    bar->SetVisible(true);
    Settle();
    covers("shown again");

    skinner->RestoreColor();
    Settle();
    EXPECT_EQ(skinner->Panel, nullptr);
    EXPECT_EQ(bar->Color(), colour);
    const RECT control = WindowRectOf(bar->Handle());
    EXPECT_EQ(WindowFromPoint(POINT{(control.left + control.right) / 2, (control.top + control.bottom) / 2}),
              bar->Handle());
}

// While the control's own loop drags the thumb nobody sets its scroll info: the panel learns of
// each step only from the scroll the parent reflects back to the control, whichever way the bar
// runs. The thumb the panel last painted is spoilt so that only a new paint puts it back.
struct ReflectedScrollCase {
    const char* name;
    TFamilyScrollBarKind kind;
    UINT reflected;
};

TEST_F(FamilyTest, AnotherFamilysScrollBarPanelRepaintsOnTheReflectedScrollOfEitherDirection) {
    const int thickness = GetSystemMetrics(SM_CYHSCROLL);
    const ReflectedScrollCase cases[] = {
        {"horizontal", TFamilyScrollBarKind::sbHorizontal, tk::CN_HSCROLL},
        {"vertical", TFamilyScrollBarKind::sbVertical, tk::CN_VSCROLL},
    };
    Start("FLAT_SCROLL");
    for (const ReflectedScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool vertical = c.kind == TFamilyScrollBarKind::sbVertical;
        auto* bar =
            vertical ? Add<TFamilyScrollBar>(320, 40, thickness, 240) : Add<TFamilyScrollBar>(40, 40, 240, thickness);
        bar->SetKind(c.kind);
        bar->HandleNeeded();
        auto* skinner = new TSkinScControl(bar);
        skinner->AttachControl(skinner_, skin_.data, false, nullptr);
        Settle();
        ASSERT_NE(skinner->Panel, nullptr);
        TWScrollbar& panel = *skinner->Panel;
        const int start = panel.ThumbStart;
        ASSERT_GT(start, 0);
        panel.ThumbStart = -1;
        bar->Perform(c.reflected, SB_THUMBTRACK, 0);
        EXPECT_EQ(panel.ThumbStart, start) << "the panel was not repainted";
    }
}

// A disabled control's panel takes no presses, from the start and as the control changes.
TEST_F(FamilyTest, AnotherFamilysScrollBarPanelTakesTheControlsEnabledState) {
    Start("FLAT_SCROLL");
    auto* bar = Add<TFamilyScrollBar>(40, 60, 240, GetSystemMetrics(SM_CYHSCROLL));
    bar->HandleNeeded();
    bar->SetEnabled(false);
    auto* skinner = new TSkinScControl(bar);
    skinner->AttachControl(skinner_, skin_.data, false, nullptr);
    Settle();
    ASSERT_NE(skinner->Panel, nullptr);
    ASSERT_TRUE(skinner->Panel->HandleAllocated());
    const HWND panel = skinner->Panel->Handle();
    EXPECT_FALSE(IsWindowEnabled(panel)) << "attached to a disabled control";
    bar->SetEnabled(true);
    Settle();
    EXPECT_TRUE(IsWindowEnabled(panel)) << "the control was enabled";
    bar->SetEnabled(false);
    Settle();
    EXPECT_FALSE(IsWindowEnabled(panel)) << "the control was disabled";
}

}  // namespace
}  // namespace skin::testing
