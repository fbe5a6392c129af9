// The header and list view skinners on real "SysHeader32" and report-style "SysListView32" windows
// of a shown toolkit form: the items and the room right of them from the flat skin's header
// strip (read back from the screen; expected pixels come from the flat skins' colour header), the
// hot item following real mouse input, item texts and images, a skin without a header picture,
// and the list view skinner's header and scroll-bar panels, also when the form skinner makes the
// list view skinner anew (one wine process).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "form_skinner_seam.h"
#include "gui_test_environment.h"
#include "list_header_controls.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_header.h"
#include "skin_list_view.h"
#include "skin_manager_seam.h"
#include "w_scrollbar.h"
#include "win_skin_form.h"

namespace skin::testing {
namespace {

using flatskin::zone::kCentre;
using flatskin::zone::kTop;
using tk::testing_support::Pump;

uint32_t HeaderColour(int frame, int zone) {
    return flatskin::kHeaderbarColours[frame - 1][zone];
}

bool IsHeaderColour(uint32_t colour) {
    for (int f = 1; f <= flatskin::kHeaderbar.frames; ++f)
        for (int z = 0; z < flatskin::zone::kCount; ++z)
            if (colour == HeaderColour(f, z)) return true;
    return false;
}

// A window's pixels as the screen shows them, from its top-left corner.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    explicit Capture(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        width = r.right - r.left;
        height = r.bottom - r.top;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels of rect (window coordinates, clipped to the window) for which test holds.
    template <class Test>
    int Count(const RECT& rect, Test test) const {
        int n = 0;
        for (int y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, height); ++y)
            for (int x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, width); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    // The leftmost and rightmost columns of rect holding a pixel for which test holds; {-1, -1}
    // when none does.
    template <class Test>
    std::pair<int, int> Columns(const RECT& rect, Test test) const {
        std::pair<int, int> span{-1, -1};
        for (int x = rect.left; x < rect.right; ++x)
            for (int y = rect.top; y < rect.bottom; ++y)
                if (test(At(x, y))) {
                    if (span.first < 0) span.first = x;
                    span.second = x;
                    break;
                }
        return span;
    }
};

void Redraw(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Settle();
}

// Fills the window's pixels on the screen with a colour no painter uses, without touching its
// update region: what shows afterwards is only what the next paint draws.
void Scribble(HWND window) {
    HDC dc = GetDC(window);
    RECT all{};
    GetClientRect(window, &all);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0xF7, 0x34));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

RECT ItemRect(HWND header, int index) {
    RECT r{};
    SendMessageW(header, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

// ---- real mouse input ---------------------------------------------------------------------------

void SendMouseMove(int dx) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    input.mi.dx = dx;
    SendInput(1, &input, sizeof input);
}

// Puts the cursor at the client point p of window with a real one-pixel move event (longer
// relative steps are accelerated by the display), so the window under it hears of it.
void MoveTo(HWND window, POINT p) {
    ClientToScreen(window, &p);
    SetCursorPos(p.x - 1, p.y);
    SendMouseMove(1);
    Sleep(50);
    Settle();
}

// ---- the fixture --------------------------------------------------------------------------------

// A shown form under one of the flat skins, for the headers and list views under test.
class HeaderSkinTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete form_;
        form_ = nullptr;
        if (images_ != nullptr) ImageList_Destroy(images_);
        images_ = nullptr;
        skin_ = {};
        ResetSkinManager();
        Settle();
    }
    void Open(const char* skin) {
        ResetSkinManager();
        skin_ = StreamTestSkin(skin);
        ASSERT_NE(skin_.data, nullptr);
        ASSERT_FALSE(skin_.data->NoSkin);
        form_ = tk::TCustomForm::Create<tk::TForm>(nullptr);
        form_->SetBounds(60, 80, 660, 340);
        form_->Show();
        Settle();
        SetForegroundWindow(form_->Handle());
        Settle();
        AwayFromEverything();
    }
    void AwayFromEverything() { MoveTo(form_->Handle(), POINT{600, 280}); }

    THeaderControl* MakeHeader(int width) {
        auto* header = new THeaderControl(form_);
        header->SetParent(form_);
        header->SetBounds(10, 10, width, 24);
        header->HandleNeeded();
        return header;
    }
    TSkinHeader* Skin(THeaderControl* header) {
        auto* skinner = new TSkinHeader(header);
        skinner->AttachWindow(header->Handle(), skin_.data, nullptr, nullptr);
        Settle();
        return skinner;
    }
    TListView* MakeListView(int rows) {
        auto* list = new TListView(form_);
        list->SetParent(form_);
        list->SetBounds(10, 10, 300, 200);
        list->AddColumn(L"Channel", 120);
        list->AddColumn(L"Peers", 80, LVCFMT_RIGHT);
        for (int i = 0; i < rows; ++i) list->AddRow(L"Channel " + std::to_wstring(i));
        list->HandleNeeded();
        Settle();
        return list;
    }
    // A 16 x 16 image list of one pure red image.
    HIMAGELIST RedImages() {
        images_ = ImageList_Create(16, 16, ILC_COLOR24, 1, 0);
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all{0, 0, 16, 16};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(memory, &all, red);
        DeleteObject(red);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        ImageList_Add(images_, bitmap, nullptr);
        DeleteObject(bitmap);
        return images_;
    }

    StreamedSkin skin_;
    tk::TForm* form_ = nullptr;
    HIMAGELIST images_ = nullptr;
};

// ---- items, the room right of them, texts -------------------------------------------------------

TEST_F(HeaderSkinTest, ItemsAndTheRoomRightOfThemShowTheNormalFrame) {
    Open("FLAT_OTHER");
    ASSERT_NE(skin_.data->Headerbar, nullptr);
    THeaderControl* header = MakeHeader(400);
    header->AddSection(L"A", 120);
    header->AddSection(L"B", 100);
    Skin(header);
    HWND h = header->Handle();
    const Capture shot(h);
    const int mid = shot.height / 2;

    struct Probe {
        const char* name;
        int x, y, zone;
    };
    const RECT first = ItemRect(h, 0), second = ItemRect(h, 1);
    ASSERT_EQ(second.right, 220);
    const Probe probes[] = {
        {"first item, right of its text", first.right - 20, mid, kCentre},
        {"first item's top edge", (first.left + first.right) / 2, 1, kTop},
        {"second item, right of its text", second.right - 20, mid, kCentre},
        {"second item's top edge", (second.left + second.right) / 2, 1, kTop},
        {"room right of the items", (second.right + shot.width) / 2, mid, kCentre},
        {"room right of the items, top edge", (second.right + shot.width) / 2, 1, kTop},
    };
    for (const Probe& p : probes) EXPECT_EQ(shot.At(p.x, p.y), HeaderColour(1, p.zone)) << p.name;

    // With no items at all the whole header is the room right of them.
    auto* empty = new THeaderControl(form_);
    empty->SetParent(form_);
    empty->SetBounds(10, 60, 200, 24);
    empty->HandleNeeded();
    Skin(empty);
    const Capture bare(empty->Handle());
    EXPECT_EQ(bare.At(100, bare.height / 2), HeaderColour(1, kCentre));
    EXPECT_EQ(bare.At(100, 1), HeaderColour(1, kTop));
}

TEST_F(HeaderSkinTest, TextsSitByTheirAlignmentAndOnlyItemsWithTextShowTheirImage) {
    Open("FLAT_OTHER");
    THeaderControl* header = MakeHeader(600);
    header->SetImages(RedImages());
    header->AddSection(L"Left", 150, HDF_LEFT);
    header->AddSection(L"Centre", 150, HDF_CENTER);
    header->AddSection(L"Right", 150, HDF_RIGHT);
    header->AddSection(L"Icon", 60, HDF_LEFT, 0);
    header->AddSection(L"", 60, HDF_LEFT, 0);
    Skin(header);
    HWND h = header->Handle();
    const Capture shot(h);
    auto text = [](uint32_t c) { return !IsHeaderColour(c) && c != RGB(255, 0, 0); };
    auto red = [](uint32_t c) { return c == RGB(255, 0, 0); };

    struct Case {
        const char* name;
        int item;
        int from, to;  // thirds of the item the text lies in
    };
    const Case cases[] = {{"left", 0, 0, 1}, {"centre", 1, 1, 2}, {"right", 2, 2, 3}};
    for (const Case& c : cases) {
        const RECT r = ItemRect(h, c.item);
        const auto [first, last] = shot.Columns(r, text);
        ASSERT_GE(first, 0) << c.name << ": no text drawn";
        const int third = (r.right - r.left) / 3;
        EXPECT_GE(first, r.left + c.from * third - 1) << c.name;
        EXPECT_LE(last, r.left + c.to * third + 1) << c.name;
        EXPECT_EQ(shot.Count(r, red), 0) << c.name << ": an item without an image";
    }

    const RECT icon = ItemRect(h, 3), blank = ItemRect(h, 4);
    EXPECT_GT(shot.Count(icon, red), 100) << "the image beside the text";
    EXPECT_GT(shot.Count(icon, text), 0) << "the text after the image";
    EXPECT_EQ(shot.Count(blank, [](uint32_t c) { return !IsHeaderColour(c); }), 0)
        << "an item without text shows its background only, image or not";
}

// ---- the hot item -------------------------------------------------------------------------------

TEST_F(HeaderSkinTest, TheHotItemStaysUntilTheMouseEntersAnotherItemOrLeaves) {
    Open("FLAT_OTHER");
    THeaderControl* header = MakeHeader(400);
    header->AddSection(L"", 120);
    header->AddSection(L"", 100);
    TSkinHeader* skinner = Skin(header);
    HWND h = header->Handle();
    const RECT first = ItemRect(h, 0), second = ItemRect(h, 1);
    const int mid = (first.top + first.bottom) / 2;
    ASSERT_EQ(skinner->ItemRects.size(), 2u);

    struct Step {
        const char* name;
        POINT at;           // header client point; x < 0: away from the header
        int hot;            // HotItem afterwards
        int first, second;  // frames the items show
    };
    const Step steps[] = {
        {"into the first item", {first.left + 30, mid}, 0, 2, 1},
        {"onto the first item's last pixels", {first.right - 2, mid}, 0, 2, 1},
        {"onto the second item's first pixels", {second.left + 1, mid}, 0, 2, 1},
        {"into the second item", {second.left + 30, mid}, 1, 1, 2},
        {"into the room right of the items", {second.right + 60, mid}, 1, 1, 2},
        {"back into the first item", {first.left + 10, mid}, 0, 2, 1},
        {"out of the header", {-1, 0}, -1, 1, 1},
    };
    for (const Step& s : steps) {
        if (s.at.x < 0) {
            AwayFromEverything();
            PumpFor(700);  // the header hears of the leave through TrackMouseEvent's polling
        } else {
            MoveTo(h, s.at);
        }
        EXPECT_EQ(skinner->HotItem, s.hot) << s.name;
        const Capture shot(h);
        EXPECT_EQ(shot.At((first.left + first.right) / 2, mid), HeaderColour(s.first, kCentre)) << s.name;
        EXPECT_EQ(shot.At((second.left + second.right) / 2, mid), HeaderColour(s.second, kCentre)) << s.name;
        EXPECT_EQ(shot.At((second.right + shot.width) / 2, mid), HeaderColour(1, kCentre))
            << s.name << ": the room right of the items is never hot";
    }
}

// ---- a skin without a header picture ------------------------------------------------------------

TEST_F(HeaderSkinTest, WithoutAHeaderPictureTheHeaderPaintsItself) {
    Open("FLAT_SCROLL");
    ASSERT_TRUE(skin_.data->Headerbar == nullptr || skin_.data->Headerbar->Image.Empty());
    THeaderControl* header = MakeHeader(400);
    header->AddSection(L"Channel", 120);
    header->AddSection(L"Peers", 100, HDF_RIGHT);
    Settle();
    HWND h = header->Handle();
    Redraw(h);
    const Capture native(h);
    ASSERT_GT(native.Count(RECT{0, 0, native.width, native.height}, [&](uint32_t c) { return c != native.At(60, 1); }),
              0)
        << "the native header draws more than one colour";

    TSkinHeader* skinner = Skin(header);
    EXPECT_EQ(SendMessageW(h, SKIN_QUERY, 0, 0), 1);
    Scribble(h);
    Redraw(h);
    const Capture skinned(h);
    EXPECT_EQ(skinned.pixels, native.pixels) << "the native header, titles and all";

    MoveTo(h, POINT{30, 10});
    Redraw(h);
    EXPECT_EQ(skinner->HotItem, -1) << "no item was painted, so none can be hot";
}

// ---- list views ---------------------------------------------------------------------------------

TEST_F(HeaderSkinTest, AListViewSkinnerSkinsItsHeaderAndLaysPanelsOverItsBars) {
    Open("FLAT_OTHER");
    TListView* list = MakeListView(60);
    HWND header = list->HeaderHandle();
    ASSERT_NE(header, nullptr);
    auto* skinner = new TSkinListView(list);
    skinner->AttachScrolling(list, skin_.data, nullptr, nullptr);
    Settle();

    ASSERT_NE(skinner->Header, nullptr);
    EXPECT_EQ(skinner->Header->Handle, header);
    EXPECT_EQ(skinner->Header->Owner(), list) << "the list view owns its header's skinner";
    EXPECT_EQ(SendMessageW(header, SKIN_QUERY, 0, 0), 1);
    Redraw(header);
    const Capture shot(header);
    const RECT peers = ItemRect(header, 1);
    EXPECT_EQ(shot.At(20 + 1, 1), HeaderColour(1, kTop)) << "the first column's header";
    EXPECT_EQ(shot.At(peers.left + 10, shot.height / 2), HeaderColour(1, kCentre))
        << "a right-aligned column, left of its text";
    EXPECT_EQ(shot.At((peers.right + shot.width) / 2, shot.height / 2), HeaderColour(1, kCentre))
        << "right of the last column";

    // Its bars are the scroll-bar skinner's: a panel over the native vertical bar.
    ASSERT_NE(skinner->VertBar, nullptr);
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(list->Handle(), OBJID_VSCROLL, &info));
    ASSERT_EQ(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u) << "60 rows overflow";
    RECT panel{};
    GetWindowRect(skinner->VertBar->Handle(), &panel);
    EXPECT_TRUE(IsWindowVisible(skinner->VertBar->Handle()));
    EXPECT_TRUE(EqualRect(&panel, &info.rcScrollBar));

    // Freed with the list view: the header skinner goes with it and gives the header back.
    delete list;
    Settle();
}

TEST_F(HeaderSkinTest, AListViewsBarsWearTheScrollSkinWhileItsHeaderStaysNative) {
    Open("FLAT_SCROLL");
    TListView* list = MakeListView(60);
    HWND header = list->HeaderHandle();
    Redraw(header);
    const Capture native(header);
    auto* skinner = new TSkinListView(list);
    skinner->AttachScrolling(list, skin_.data, nullptr, nullptr);
    Settle();
    ASSERT_NE(skinner->Header, nullptr);
    Scribble(header);
    Redraw(header);
    EXPECT_EQ(Capture(header).pixels, native.pixels) << "no header picture: the header draws itself";

    TWScrollbar* bar = skinner->VertBar;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Shown);
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    const Capture panel(bar->Handle());
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_EQ(panel.At(panel.width / 2, arrow / 2), flatskin::kScrollbarColours[9 - 1][kCentre]) << "up arrow";
    EXPECT_EQ(panel.At(panel.width / 2, panel.height - arrow / 2), flatskin::kScrollbarColours[13 - 1][kCentre])
        << "down arrow";
}

TEST_F(HeaderSkinTest, AListViewSkinnerMadeAnewKeepsOneSkinnerOnTheHeader) {
    Open("FLAT_OTHER");
    TListView* list = MakeListView(5);
    HWND header = list->HeaderHandle();
    auto* formSkinner = SkinToolkitForm(form_, skin_.data);
    ASSERT_NE(formSkinner, nullptr);
    auto* first = new TSkinListView(list);
    first->AttachScrolling(list, skin_.data, formSkinner, formSkinner->ControlCanvas());
    Settle();
    ASSERT_NE(first->Header, nullptr);
    TSkinHeader* headerSkinner = first->Header;

    auto skinnersOf = [&](HWND window) {
        const auto& all = formSkinner->Skinners();
        return std::count_if(all.begin(), all.end(), [window](TSkinControl* s) { return s->Handle == window; });
    };
    EXPECT_EQ(skinnersOf(header), 1);

    // What the form skinner does when the list view says its window was made anew.
    SendMessageW(form_->Handle(), SKIN_RESKINSCROLL, reinterpret_cast<WPARAM>(list->Handle()), 0);
    Settle();
    auto* second = dynamic_cast<TSkinListView*>(formSkinner->FindSkinnerByWindow(list->Handle()));
    ASSERT_NE(second, nullptr) << "a list view skinner again";
    EXPECT_EQ(skinnersOf(list->Handle()), 1);
    EXPECT_EQ(skinnersOf(header), 1) << "one window, one skinner";
    EXPECT_EQ(second->Header, headerSkinner) << "the header keeps its skinner";

    // And the header still works as a skinned one.
    Redraw(header);
    EXPECT_EQ(Capture(header).At(60, 1), HeaderColour(1, kTop));
}

}  // namespace
}  // namespace skin::testing
