// The tab skinner on real page controls of a shown toolkit form (tabs on each side, overflowing
// tabs with their scroller), the tab sheet skinner with a label on the page, and the container
// skinners of a real open-file dialog skinned as a plain window. Pixels are read back from the
// screen (or from a memory DC the control painted into); expected colours come from the flat
// skins' colour header.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_seam.h"
#include "gui_test_environment.h"
#include "label.h"
#include "page_control.h"
#include "screen_fixture.h"
#include "skin_box_h.h"
#include "skin_data.h"
#include "shown_form_fixture.h"
#include "skin_data_fixture.h"
#include "skin_sizer.h"
#include "skin_tab.h"
#include "skin_tab_sheet.h"
#include "win_skin_form.h"

namespace skin::testing {
namespace {

namespace zone = flatskin::zone;
using tk::testing_support::Pump;

// What a window shows (on the screen, or in a memory DC it painted into), from its top-left.
using Shot = Capture;

std::unique_ptr<Shot> ScreenShot(HWND window) {
    return CaptureWindow(window);
}

constexpr uint32_t kUntouched = 0x123456;  // no flat skin colour

// The window painted by message into a memory DC first filled with kUntouched.
std::unique_ptr<Shot> PaintedBy(HWND window, UINT message) {
    RECT r{};
    GetWindowRect(window, &r);
    auto shot = std::make_unique<Shot>();
    shot->bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
    shot->bitmap.SetSize(r.right - r.left, r.bottom - r.top);
    HDC dc = shot->bitmap.Canvas().Handle();
    HBRUSH fill = CreateSolidBrush(kUntouched);
    RECT all{0, 0, r.right - r.left, r.bottom - r.top};
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), message == WM_PRINTCLIENT ? PRF_CLIENT : 0);
    GdiFlush();
    return shot;
}

RECT ItemRect(tk::TPageControl* pages, int index) {
    RECT r{};
    SendMessageW(pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

RECT Inflated(RECT r, int by) {
    InflateRect(&r, by, by);
    return r;
}

// A shown form to hold the page controls under test.
class TabSkinnerTest : public ShownFormTest {
protected:
    void UseSkin(const char* resource) {
        ShownFormTest::UseSkin(resource);
        ASSERT_NE(skin_.data->Tabs, nullptr);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseSkin("FLAT_TABS"));
        MakeForm<tk::TForm>(460, 360, nullptr);
        BringToFront();
    }
    tk::TPageControl* MakePages(tk::TTabPosition position, const std::vector<std::wstring>& captions, int active,
                                int width = 300, int height = 200) {
        auto* pages = new tk::TPageControl(form_);
        Crisp(pages);  // before the window exists: the tab control is made with this font
        pages->SetTabPosition(position);
        pages->SetParent(form_);
        pages->SetBounds(20, 20, width, height);
        for (const std::wstring& caption : captions) {
            auto* sheet = new tk::TTabSheet(form_);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
        pages->HandleNeeded();
        pages->SetActivePage(pages->Pages(active));
        Settle();
        return pages;
    }
    // Where the skin's pane goes: the display area grown by 4, one pixel into the strip.
    static RECT PaneOf(tk::TPageControl* pages, int side) {
        RECT r{};
        GetClientRect(pages->Handle(), &r);
        SendMessageW(pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        InflateRect(&r, 4, 4);
        if (side == tsTop) r.top += 1;
        if (side == tsBottom) r.bottom -= 1;
        return r;
    }
};

// ---- the strip ---------------------------------------------------------------------------------

TEST_F(TabSkinnerTest, SelectedTabWearsFrameTwoAndItsTextColourTheOthersFrameOne) {
    auto* pages = MakePages(tk::TTabPosition::tpTop, {L"One", L"Two", L"Three"}, 1);
    Skin<TSkinTab>(pages);
    for (int selected : {1, 2}) {
        pages->SetActivePage(pages->Pages(selected));
        auto shot = ScreenShot(pages->Handle());
        for (int i = 0; i < 3; ++i) {
            const int frame = i == selected ? 2 : 1;
            RECT drawn = ItemRect(pages, i);
            OffsetRect(&drawn, 0, 1);  // top tabs sit one pixel lower in the strip
            const POINT centre{drawn.left + 6, drawn.top + 6};
            EXPECT_EQ(shot->At(centre), flatskin::kTabsColours[frame - 1][zone::kCentre])
                << "tab " << i << " with " << selected << " selected";
            EXPECT_EQ(shot->At(drawn.left + 1, drawn.top + 1), flatskin::kTabsColours[frame - 1][zone::kTopLeft])
                << "tab " << i;
            const uint32_t text = i == selected ? flatskin::kTabsMouseOverColour2 : flatskin::kTabsNormalColour2;
            const uint32_t otherText = i == selected ? flatskin::kTabsNormalColour2 : flatskin::kTabsMouseOverColour2;
            EXPECT_TRUE(shot->Holds(text, drawn)) << "tab " << i << ": text colour";
            EXPECT_FALSE(shot->Holds(otherText, drawn)) << "tab " << i << ": the other text colour";
        }
    }
}

TEST_F(TabSkinnerTest, PaneMarginsFollowTheTabsStyle) {
    struct Case {
        const char* skin;
        const uint32_t* colours;  // one frame of zones
        int top, bottom;          // the margins the pane is drawn with
    };
    const Case cases[] = {
        {"FLAT_TABS", &flatskin::kTabsBorderColours[0][0], 5, 4},    // Style 0: the Border, 4/5/4/4
        {"FLAT_TABS_PANE", &flatskin::kTabPaneColours[0][0], 4, 4},  // Style 1: Tab.Pane's margins
    };
    for (const Case& c : cases) {
        UseSkin(c.skin);
        auto* pages = MakePages(tk::TTabPosition::tpTop, {L"One", L"Two"}, 0);
        Skin<TSkinTab>(pages);
        auto shot = ScreenShot(pages->Handle());
        const RECT pane = PaneOf(pages, tsTop);
        const int left = pane.left + 1, right = pane.right - 2;  // beside the sheet, inside the side zones
        for (int k = 0; k < c.top; ++k) {
            EXPECT_EQ(shot->At(left, pane.top + k), c.colours[zone::kTopLeft]) << c.skin << " row " << k;
            EXPECT_EQ(shot->At(right, pane.top + k), c.colours[zone::kTopRight]) << c.skin << " row " << k;
        }
        EXPECT_EQ(shot->At(left, pane.top + c.top), c.colours[zone::kLeft]) << c.skin << ": below the top margin";
        EXPECT_EQ(shot->At(left, (pane.top + pane.bottom) / 2), c.colours[zone::kLeft]) << c.skin;
        EXPECT_EQ(shot->At(right, (pane.top + pane.bottom) / 2), c.colours[zone::kRight]) << c.skin;
        for (int k = 0; k < c.bottom; ++k)
            EXPECT_EQ(shot->At(left, pane.bottom - 1 - k), c.colours[zone::kBottomLeft]) << c.skin << " row " << k;
        EXPECT_EQ(shot->At(left, pane.bottom - 1 - c.bottom), c.colours[zone::kLeft]) << c.skin;
        EXPECT_EQ(shot->At((pane.left + pane.right) / 2, pane.bottom - 2), c.colours[zone::kBottom]) << c.skin;
        delete pages;
        Settle();
    }
}

// A skin change re-reads the pictures: the pane of the new skin's style shows without a new skinner.
TEST_F(TabSkinnerTest, ASkinChangePreparesThePicturesAgain) {
    auto* pages = MakePages(tk::TTabPosition::tpBottom, {L"One", L"Two"}, 0);
    auto* skinner = Skin<TSkinTab>(pages);
    const RECT pane = PaneOf(pages, tsBottom);
    const POINT leftEdge{pane.left + 1, (pane.top + pane.bottom) / 2};
    EXPECT_EQ(ScreenShot(pages->Handle())->At(leftEdge), flatskin::kTabsBorderColours[0][zone::kLeft]);
    StreamedSkin other = StreamTestSkin("FLAT_TABS_PANE");
    ASSERT_NE(other.data, nullptr);
    skinner->SkinData = other.data;
    skinner->ApplyColor();
    EXPECT_EQ(ScreenShot(pages->Handle())->At(leftEdge), flatskin::kTabPaneColours[0][zone::kLeft]);
    skinner->SkinData = skin_.data;
    delete pages;
    Settle();
}

// Bottom tabs are the top tabs upside down: down the tab's left edge, the picture's top corner
// rows come after its side rows instead of before them. (The picture's bottom row lies under the
// pane's edge, as the selected tab opens into the pane.)
TEST_F(TabSkinnerTest, BottomTabsAreMirrored) {
    const uint32_t corner = flatskin::kTabsColours[1][zone::kTopLeft];
    const uint32_t side = flatskin::kTabsColours[1][zone::kLeft];
    for (auto position : {tk::TTabPosition::tpTop, tk::TTabPosition::tpBottom}) {
        auto* pages = MakePages(position, {L"One", L"Two"}, 0);
        Skin<TSkinTab>(pages);
        auto shot = ScreenShot(pages->Handle());
        const RECT item = ItemRect(pages, 0);
        const RECT column{item.left + 1, item.top - 3, item.left + 2, item.bottom + 3};
        const RECT corners = shot->Bounds(corner, column), sides = shot->Bounds(side, column);
        ASSERT_GT(corners.bottom, 0) << "no top corner of the picture in the tab";
        ASSERT_GT(sides.bottom, 0) << "no left side of the picture in the tab";
        if (position == tk::TTabPosition::tpTop) {
            EXPECT_EQ(corners.bottom - corners.top, flatskin::kTabs.top);
            EXPECT_EQ(corners.bottom, sides.top) << "top tabs";
        } else {
            EXPECT_EQ(sides.bottom, corners.top) << "bottom tabs are not mirrored";
        }
        delete pages;
        Settle();
    }
}

// Side tabs are drawn lying down and turned: their text runs along the strip (down the tab),
// the tab still wears its frame, and the strip stays beside the pane.
TEST_F(TabSkinnerTest, SideTabsAreTurnedWithTheirTextAlongTheStrip) {
    struct Case {
        tk::TTabPosition position;
        bool upright;  // the text runs across the control
    };
    const Case cases[] = {
        {tk::TTabPosition::tpTop, true},
        {tk::TTabPosition::tpLeft, false},
        {tk::TTabPosition::tpRight, false},
    };
    for (const Case& c : cases) {
        auto* pages = MakePages(c.position, {L"WWWWWW", L"MMMMMM"}, 0);
        auto* skinner = Skin<TSkinTab>(pages);
        EXPECT_EQ(skinner->TabSide, static_cast<int>(c.position));
        auto shot = ScreenShot(pages->Handle());
        const RECT selected = Inflated(ItemRect(pages, 0), 1), other = Inflated(ItemRect(pages, 1), 1);
        const RECT text = shot->Bounds(flatskin::kTabsMouseOverColour2, selected);
        ASSERT_GT(text.right, 0) << static_cast<int>(c.position) << ": no text in the selected tab";
        const int wide = text.right - text.left, high = text.bottom - text.top;
        if (c.upright) EXPECT_GT(wide, 2 * high) << "top tab text";
        else EXPECT_GT(high, 2 * wide) << static_cast<int>(c.position) << ": side tab text runs across";
        EXPECT_TRUE(shot->Holds(flatskin::kTabsColours[1][zone::kCentre], selected));
        EXPECT_FALSE(shot->Holds(flatskin::kTabsColours[0][zone::kCentre], selected));
        EXPECT_TRUE(shot->Holds(flatskin::kTabsColours[0][zone::kCentre], other));
        EXPECT_TRUE(shot->Holds(flatskin::kTabsNormalColour2, other));
        delete pages;
        Settle();
    }
}

// The scroller of overflowing tabs is a child window: a paint into a DC without child clipping
// (a WM_PAINT given a DC) must leave its place alone, while the strip around it is drawn.
TEST_F(TabSkinnerTest, AVisibleScrollerIsNeverPaintedOver) {
    std::vector<std::wstring> captions;
    for (int i = 1; i <= 12; ++i) captions.push_back(L"Page " + std::to_wstring(i));
    auto* pages = MakePages(tk::TTabPosition::tpTop, captions, 0, 220, 150);
    Skin<TSkinTab>(pages);
    HWND scroller = FindWindowExW(pages->Handle(), nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(scroller, nullptr) << "the tabs do not overflow";
    ASSERT_TRUE(IsWindowVisible(scroller));
    RECT self{}, area{};
    GetWindowRect(pages->Handle(), &self);
    GetWindowRect(scroller, &area);
    OffsetRect(&area, -self.left, -self.top);

    auto painted = PaintedBy(pages->Handle(), WM_PAINT);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ASSERT_EQ(painted->At(x, y), kUntouched) << "the strip covered the scroller at " << x << "," << y;
    RECT first = ItemRect(pages, 0);
    OffsetRect(&first, 0, 1);
    EXPECT_EQ(painted->At(first.left + 6, first.top + 6), flatskin::kTabsColours[1][zone::kCentre]);
    // Left of the scroller the strip is drawn up to its edge.
    const int y = (area.top + area.bottom) / 2;
    EXPECT_NE(painted->At(area.left - 1, y), kUntouched);

    // On the screen the scroller shows no tab picture either.
    auto shot = ScreenShot(pages->Handle());
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_FALSE(shot->Holds(flatskin::kTabsColours[frame][zone::kCentre], Inflated(area, -1)));
}

// ---- tab sheets --------------------------------------------------------------------------------

TEST_F(TabSkinnerTest, TabSheetWearsTheButtonFaceAndItsLabelsStillShow) {
    auto* pages = MakePages(tk::TTabPosition::tpTop, {L"One", L"Two"}, 0);
    tk::TTabSheet* sheet = pages->Pages(0);
    auto* label = new tk::TLabel(form_);
    label->SetParent(sheet);
    label->SetBounds(10, 10, 120, 20);
    label->SetCaption(L"Channel list");
    Crisp(label);
    label->Font()->SetColor(static_cast<tk::TColor>(0x0000C0));
    Settle();
    const RECT labelArea{label->Left(), label->Top(), label->Left() + label->Width(), label->Top() + label->Height()};
    {
        auto native = ScreenShot(sheet->Handle());
        ASSERT_NE(native->At(150, 80), flatskin::kColourButtonFace) << "the sheet is already in the skin's colour";
        ASSERT_TRUE(native->Holds(0x0000C0, labelArea));
    }
    Skin<TSkinTab>(pages);
    Skin<TSkinTabSheet>(sheet);

    struct Case {
        const char* how;
        std::unique_ptr<Shot> shot;
    };
    Case cases[] = {
        {"on the screen", ScreenShot(sheet->Handle())},
        {"WM_PRINTCLIENT", PaintedBy(sheet->Handle(), WM_PRINTCLIENT)},
        {"WM_PAINT with a DC", PaintedBy(sheet->Handle(), WM_PAINT)},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.shot->At(150, 80), flatskin::kColourButtonFace) << c.how;
        EXPECT_EQ(c.shot->At(2, 2), flatskin::kColourButtonFace) << c.how;
        EXPECT_EQ(c.shot->At(sheet->Width() - 3, sheet->Height() - 3), flatskin::kColourButtonFace) << c.how;
        EXPECT_TRUE(c.shot->Holds(0x0000C0, labelArea)) << c.how << ": the label's text is gone";
    }

    // The erase answers for the whole client area with the skin's brush.
    auto erased = PaintedBy(sheet->Handle(), WM_ERASEBKGND);
    EXPECT_EQ(erased->At(150, 80), flatskin::kColourButtonFace);
}

// ---- the open-file dialog ------------------------------------------------------------------------

struct DialogFinding {
    std::wstring className;
    HWND window = nullptr;
    std::wstring skinner;     // the class of its skinner, or empty
    bool faceShown = false;   // the skin's ButtonFace is on the screen in it
    LRESULT colourBrush = 0;  // for statics: what the dialog answers WM_CTLCOLORSTATIC with
};

struct DialogDriver {
    TSkinData* data = nullptr;
    HWND dialog = nullptr;
    std::unique_ptr<IFormSkinner> skinner;
    std::vector<DialogFinding> findings;
    int step = 0;
    bool inspected = false;
};
DialogDriver* g_dialog = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) g_dialog->dialog = window;
    return TRUE;
}

void InspectDialog(DialogDriver& d) {
    auto* form = dynamic_cast<TWinSkinForm*>(d.skinner.get());
    for (HWND child = GetTopWindow(d.dialog); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        DialogFinding f;
        f.className = name;
        f.window = child;
        if (f.className != L"ToolbarWindow32" && f.className != L"Static" && f.className != L"ScrollBar") continue;
        if (!IsWindowVisible(child)) continue;
        if (form != nullptr)
            if (TSkinControl* s = form->FindSkinnerByWindow(child)) f.skinner = s->ClassName();
        auto shot = ScreenShot(child);
        RECT all{0, 0, shot->bitmap.Width(), shot->bitmap.Height()};
        f.faceShown = shot->Holds(flatskin::kColourButtonFace, all);
        if (f.className == L"Static") {
            HDC dc = GetDC(child);
            f.colourBrush = SendMessageW(d.dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(child));
            ReleaseDC(child, dc);
        }
        d.findings.push_back(f);
    }
}

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver& d = *g_dialog;
    ++d.step;
    if (d.dialog == nullptr) EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
    if (d.step > 100 && d.dialog != nullptr) PostMessageW(d.dialog, WM_COMMAND, IDCANCEL, 0);  // never hang
    if (d.dialog == nullptr || d.inspected) return;
    if (d.skinner == nullptr) {
        FormSkinnerRequest request;
        request.Window = d.dialog;
        request.Data = d.data;
        d.skinner.reset(MakeFormSkinner(request));
        SendMessageW(d.dialog, SKIN_START, 0, kSkinStartDelay);
        return;
    }
    d.inspected = true;
    InspectDialog(d);
    PostMessageW(d.dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(TabSkinnerTest, OpenFileDialogToolbarsStaticTextsAndGripWearTheSkin) {
    DialogDriver driver;
    driver.data = skin_.data;
    g_dialog = &driver;
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = form_->Handle();
    ofn.lpstrFilter = L"All files\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST;
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, DriveDialog);
    const BOOL chosen = GetOpenFileNameW(&ofn);
    KillTimer(nullptr, timer);
    g_dialog = nullptr;
    EXPECT_FALSE(chosen);
    ASSERT_TRUE(driver.inspected) << "the dialog was never found";
    driver.skinner.reset();

    int toolbars = 0, statics = 0, grips = 0;
    for (const DialogFinding& f : driver.findings) {
        if (f.className == L"ToolbarWindow32") {
            ++toolbars;
            EXPECT_EQ(f.skinner, L"TSkinBoxH");
            EXPECT_TRUE(f.faceShown) << "a tool bar is not erased in the skin's ButtonFace";
        } else if (f.className == L"Static") {
            wchar_t text[64] = {};
            if (GetWindowTextW(f.window, text, 64) == 0 && !f.faceShown) continue;  // an empty placeholder
            ++statics;
            EXPECT_EQ(f.colourBrush, reinterpret_cast<LRESULT>(skin_.data->BackgroundBrush)) << "static text";
            EXPECT_TRUE(f.faceShown) << "a static text is not on the skin's brush";
        } else if (f.className == L"ScrollBar") {
            ++grips;
            EXPECT_EQ(f.skinner, L"TSkinSizer");
            EXPECT_TRUE(f.faceShown) << "the size grip is not filled with the skin's ButtonFace";
        }
    }
    EXPECT_GE(toolbars, 1);
    EXPECT_GE(statics, 2);
    EXPECT_GE(grips, 1);
}

}  // namespace
}  // namespace skin::testing
