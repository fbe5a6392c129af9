// The keys of the menu loop and the skinned system menu on a real toolkit form skinned with the
// flat frame skin. Keys and clicks are real input (SendInput), pumped through the application's
// loop so the key preview runs as in the player; a thread timer looks at every menu that opens
// and closes it (or chooses an item in it). The NT 4 cases (named *Nt4*) also run in a copy of
// this program pinned to NT 4.0 by the wine prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "application.h"
#include "bitmap.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "menu_loop.h"
#include "menus.h"
#include "owner_drawn_popup.h"
#include "shortcut.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_manager_seam.h"
#include "skin_menu_bar.h"
#include "system_menu.h"
#include "win_skin_form.h"

namespace skin {
namespace {

using testing::StreamTestSkin;

constexpr DWORD kNt4 = 0x00000004;     // 4.0 on the NT platform
constexpr UINT kProgramItem = 0x0110;  // an item the program adds to the system menu
constexpr UINT kMnGetHMenu = 0x01E1;   // MN_GETHMENU: a menu window's menu

// Pumps through the application's loop (key preview included) for at least ms milliseconds.
void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        tk::Application->ProcessMessages();
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Alt held around the keys (none: Alt alone).
void AltWith(std::vector<WORD> keys) {
    Key(VK_MENU, false);
    for (WORD k : keys) {
        Key(k, false);
        Key(k, true);
    }
    Key(VK_MENU, true);
}

void Click(POINT screen, bool right = false, int times = 1) {
    SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < times; ++i) {
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
    }
}

// A menu seen open: where, its items, and which bar item's loop it was.
struct SeenMenu {
    RECT rect{};
    HMENU menu = nullptr;
    std::vector<std::wstring> texts;
    int barIndex = -1;
};

std::wstring ItemText(HMENU menu, int position) {
    wchar_t text[80] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 80, MF_BYPOSITION);
    return text;
}

// Every menu that opens while it lives is recorded and then ended, unless choose picks an item
// of it (a position); then that item is clicked with the mouse. No menu outlives a test.
class MenuWatch {
public:
    std::function<int(const SeenMenu&)> choose;  // -1: just close it
    std::vector<SeenMenu> seen;

    MenuWatch() {
        Active() = this;
        timer_ = SetTimer(nullptr, 0, 50, Tick);
    }
    ~MenuWatch() {
        KillTimer(nullptr, timer_);
        Active() = nullptr;
    }

private:
    static MenuWatch*& Active() {
        static MenuWatch* active = nullptr;
        return active;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuWatch* self = Active();
        HWND popup = FindWindowA("#32768", nullptr);
        if (self == nullptr || popup == nullptr || !IsWindowVisible(popup)) return;
        auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, kMnGetHMenu, 0, 0));
        if (self->handled_ == menu && menu != nullptr) return;  // its chosen click is on its way
        SeenMenu s;
        GetWindowRect(popup, &s.rect);
        s.menu = menu;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) s.texts.push_back(ItemText(menu, i));
        s.barIndex = MenuLoop().CurrentIndex;
        self->seen.push_back(s);
        const int pick = self->choose ? self->choose(s) : -1;
        RECT item{};
        if (pick >= 0 && GetMenuItemRect(nullptr, menu, static_cast<UINT>(pick), &item)) {
            self->handled_ = menu;
            Click(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
            return;
        }
        EndMenu();
    }
    UINT_PTR timer_ = 0;
    HMENU handled_ = nullptr;
};

struct Logged {
    UINT msg;
    WPARAM wparam;
};

// Below the skinner in the form's WindowProc: records what the skinner passes on and swallows
// what would really close, move or resize the window.
struct FormRecorder {
    tk::TWndMethod old;
    std::vector<Logged> log;
    void Proc(tk::TMessage& m) {
        log.push_back({m.Msg, m.WParam});
        if (m.Msg == WM_SYSCOMMAND || m.Msg == WM_CLOSE) {
            m.Result = 0;
            return;
        }
        old(m);
    }
    bool Saw(UINT msg, WPARAM wparam) const {
        return std::any_of(log.begin(), log.end(), [&](const Logged& l) { return l.msg == msg && l.wparam == wparam; });
    }
};

// A shown, skinned form at (200, 150) with a File/Edit/Help bar, each with one item.
class SysMenuTest : public testing::FreshManagerTest {
protected:
    void SetUp() override { UseSkin("FLAT_FRAME"); }
    void TearDown() override {
        delete second_;
        delete form_;
        second_ = form_ = nullptr;
        FreshManagerTest::TearDown();
    }

    tk::TForm* MakeForm(bool asMainForm = false) {
        tk::TForm* form = nullptr;
        if (asMainForm && tk::Application->MainForm() == nullptr) tk::Application->CreateForm(form);
        else form = tk::TCustomForm::Create<tk::TForm>(nullptr);
        form->SetBounds(200, 150, 400, 300);
        auto* menu = new tk::TMainMenu(form);
        for (const wchar_t* caption : {L"&File", L"&Edit", L"&Help"}) {
            auto* item = new tk::TMenuItem(form);
            item->SetCaption(caption);
            auto* sub = new tk::TMenuItem(form);
            sub->SetCaption(L"Item");
            item->Add(sub);
            menu->Items()->Add(item);
        }
        form->Handle();
        form->SetMenu(menu);
        return form;
    }

    // The form shown and skinned with the version word the skinner is to read.
    void SkinForm(DWORD version = GetVersion(), bool asMainForm = false) {
        form_ = MakeForm(asMainForm);
        window_ = form_->Handle();
        form_->Show();
        PumpFor(0);
        recorder_.old = form_->WindowProc();
        form_->SetWindowProc(tk::MakeWndMethod<FormRecorder, &FormRecorder::Proc>(&recorder_));
        skinner_ = new TWinSkinForm(form_);
        skinner_->Version = version;
        skinner_->SetWindow(window_, 0, L"TForm");
        skinner_->AttachForm(skin_.data, form_);
        SendMessageW(window_, SKIN_START, 0, kSkinStartDelay);
        Activate(window_);
    }

    static void Activate(HWND window) {
        SetForegroundWindow(window);
        SetActiveWindow(window);
        SetFocus(window);
        PumpFor(100);
    }

    POINT ClientOrigin() const {
        POINT p{0, 0};
        ClientToScreen(window_, &p);
        return p;
    }
    POINT WindowPointOnScreen(POINT windowPoint) const {
        RECT w{};
        GetWindowRect(window_, &w);
        return POINT{w.left + windowPoint.x, w.top + windowPoint.y};
    }
    TWinSysButton* ButtonWithAction(int action) const {
        for (const auto& b : skinner_->SysButtons())
            if (b->Skin->Action == action && b->Visible) return b.get();
        return nullptr;
    }
    static std::vector<std::wstring> Captions(tk::TPopupMenu* popup) {
        std::vector<std::wstring> out;
        for (int i = 0; i < popup->Items()->Count(); ++i) out.push_back(popup->Items()->Items(i)->Caption());
        return out;
    }

    tk::TForm* form_ = nullptr;  // owns the skinner
    tk::TForm* second_ = nullptr;
    HWND window_ = nullptr;
    FormRecorder recorder_;
    TWinSkinForm* skinner_ = nullptr;
};

// ---- the entries, without a window -----------------------------------------------------------

TEST(SysMenuEntries, MirroredItemsTakeImagesAndEnablingByCommand) {
    struct Case {
        UINT id;
        UINT state;
        TWindowState windowState;
        bool boxes;
        int image;
        bool enabled;
        bool checked;
    } const cases[] = {
        {SC_RESTORE, 0, wsNormal, true, smiRestore, false, false},
        {SC_RESTORE, 0, wsMaximized, true, smiRestore, true, false},
        {SC_MOVE, 0, wsNormal, true, smiNone, true, false},
        {SC_SIZE, 0, wsMaximized, true, smiNone, false, false},
        {SC_MINIMIZE, 0, wsNormal, true, smiMinimize, true, false},
        {SC_MINIMIZE, 0, wsMinimized, true, smiMinimize, false, false},
        {SC_MINIMIZE, 0, wsNormal, false, smiMinimize, false, false},
        {SC_MAXIMIZE, 0, wsNormal, true, smiMaximize, true, false},
        {SC_MAXIMIZE, 0, wsMaximized, true, smiMaximize, false, false},
        {SC_MAXIMIZE, 0, wsNormal, false, smiMaximize, false, false},
        {SC_CLOSE, 0, wsMaximized, false, smiClose, true, false},
        {kProgramItem, 0, wsNormal, true, smiNone, true, false},
        {kProgramItem, MF_GRAYED | MF_DISABLED, wsNormal, true, smiNone, false, false},
        {kProgramItem, MF_GRAYED, wsNormal, true, smiNone, true, false},  // only both together disable
        {kProgramItem, MF_CHECKED, wsNormal, true, smiNone, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.id << " state " << c.state << " ws " << int(c.windowState));
        SysMenuWindow window;
        window.WindowState = c.windowState;
        window.MinimizeBox = window.MaximizeBox = c.boxes;
        const SysMenuEntry entry = MirrorSysMenuItem(c.id, c.state, L"Text", window);
        EXPECT_EQ(entry.Tag, static_cast<int>(c.id));
        EXPECT_EQ(entry.ImageIndex, c.image);
        EXPECT_EQ(entry.Enabled, c.enabled);
        EXPECT_EQ(entry.Checked, c.checked);
        EXPECT_EQ(entry.Caption, L"Text");
    }
    EXPECT_EQ(MirrorSysMenuItem(0, 0, L"", SysMenuWindow{}).Caption, L"-") << "a text-less item is a line";
    EXPECT_TRUE(MirrorSystemMenu(nullptr, SysMenuWindow{}).empty());
}

TEST(SysMenuEntries, Nt4IsTheNtPlatformBelowVersionFive) {
    struct Case {
        DWORD version;
        bool nt4;
    } const cases[] = {
        {0x05650004, true},   // 4.0, NT
        {0x00000A04, true},   // 4.10 on NT is still below 5
        {0xC0000004, false},  // 4.0 on the 9x family
        {0xC0000A04, false},  // 4.10, 9x
        {0x08930005, false},  // 5.0
        {0x1DB10106, false},  // 6.1
    };
    for (const Case& c : cases) EXPECT_EQ(IsNt4(c.version), c.nt4) << std::hex << c.version;
}

TEST(SysMenuEntriesNt4, FixedMenuHasFiveEntriesWithTheBoxes) {
    SysMenuWindow window;
    window.MinimizeBox = window.MaximizeBox = true;
    const std::vector<SysMenuEntry> all = FixedSysMenu(window);
    ASSERT_EQ(all.size(), 5u);
    const std::vector<std::wstring> captions{L" Restore ", L" Maximize ", L" Minimize ", L"-", L" Close "};
    const std::vector<int> tags{0, 1, 2, 100, 3}, images{0, 1, 2, -1, 3};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Caption, captions[i]);
        EXPECT_EQ(all[i].Tag, tags[i]);
        EXPECT_EQ(all[i].ImageIndex, images[i]);
        EXPECT_EQ(all[i].ShortCut, i == 4 ? tk::ShortCut(VK_F4, tk::scAlt) : tk::scNone);
    }
    // Without the boxes their entries are left out.
    window.MaximizeBox = false;
    EXPECT_EQ(FixedSysMenu(window).size(), 4u);
    window.MinimizeBox = false;
    const std::vector<SysMenuEntry> bare = FixedSysMenu(window);
    ASSERT_EQ(bare.size(), 3u);
    EXPECT_EQ(bare[0].Caption, L" Restore ");
    EXPECT_EQ(bare[2].Caption, L" Close ");
}

// ---- the system menu on a skinned form ---------------------------------------------------------

TEST_F(SysMenuTest, AltSpaceOpensTheMirrorAtTheClientOriginAndChoosingPostsItsCommand) {
    SkinForm();
    HMENU system = GetSystemMenu(window_, FALSE);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(AppendMenuA(system, MF_STRING, kProgramItem, "Program item"));
    const int systemCount = GetMenuItemCount(system);

    MenuWatch watch;
    watch.choose = [&](const SeenMenu& s) { return static_cast<int>(s.texts.size()) - 1; };  // the program's
    AltWith({VK_SPACE});
    PumpFor(1500);

    ASSERT_GE(watch.seen.size(), 1u) << "no menu opened";
    const SeenMenu& menu = watch.seen[0];
    const POINT origin = ClientOrigin();
    EXPECT_EQ(menu.rect.left, origin.x);
    EXPECT_EQ(menu.rect.top, origin.y);

    tk::TPopupMenu* popup = skinner_->SysMenuPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Tag(), kSysMenuPopupTag);
    EXPECT_TRUE(popup->OwnerDraw());
    EXPECT_EQ(menu.menu, popup->Handle()) << "the skinned popup, not the native system menu";
    ASSERT_EQ(popup->Items()->Count(), systemCount);
    for (int i = 0; i < systemCount; ++i) {
        SCOPED_TRACE(i);
        tk::TMenuItem* item = popup->Items()->Items(i);
        const std::wstring text = ItemText(system, i);
        EXPECT_EQ(item->Caption(), text.empty() ? L"-" : text);
        EXPECT_EQ(static_cast<UINT>(item->Tag()), GetMenuItemID(system, i));
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(popup->Handle(), static_cast<UINT>(i), TRUE, &info);
        EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
    }
    EXPECT_EQ(popup->Items()->Items(systemCount - 1)->Caption(), L"Program item");
    EXPECT_EQ(static_cast<UINT>(popup->Items()->Items(systemCount - 1)->Tag()), kProgramItem);
    EXPECT_TRUE(recorder_.Saw(WM_SYSCOMMAND, kProgramItem)) << "the chosen item's command";
    EXPECT_EQ(watch.seen.size(), 1u) << "no native system menu after the skinned one";
}

TEST_F(SysMenuTest, RightClickOnTheCaptionOpensItThere) {
    SkinForm();
    TWinSysButton* close = ButtonWithAction(0);
    ASSERT_NE(close, nullptr);
    // Left of the caption buttons, in the caption band.
    const POINT at = WindowPointOnScreen(POINT{close->Rect.left - 30, (close->Rect.top + close->Rect.bottom) / 2});
    MenuWatch watch;
    Click(at, true);
    PumpFor(1000);
    ASSERT_GE(watch.seen.size(), 1u) << "no menu opened";
    EXPECT_EQ(watch.seen[0].menu, skinner_->SysMenuPopup()->Handle());
    EXPECT_EQ(watch.seen[0].rect.left, at.x);
    EXPECT_EQ(watch.seen[0].rect.top, at.y);
}

TEST_F(SysMenuTest, DoubleClickOnTheIconButtonClosesTheWindow) {
    SkinForm();
    TWinSysButton* icon = ButtonWithAction(3);
    if (icon == nullptr) icon = ButtonWithAction(11);
    ASSERT_NE(icon, nullptr) << "the flat skin has an icon button";
    const POINT at =
        WindowPointOnScreen(POINT{(icon->Rect.left + icon->Rect.right) / 2, (icon->Rect.top + icon->Rect.bottom) / 2});
    MenuWatch watch;
    Click(at, false, 2);
    PumpFor(1200);
    EXPECT_TRUE(recorder_.Saw(WM_SYSCOMMAND, SC_CLOSE) || recorder_.Saw(WM_CLOSE, 0));
}

// The second call within the double-click time closes only while a caption object is hot.
TEST_F(SysMenuTest, SecondShowWithinTheDoubleClickTimeClosesWhileTheIconIsHot) {
    SkinForm();
    for (bool hot : {false, true}) {
        SCOPED_TRACE(hot);
        recorder_.log.clear();
        MenuWatch watch;
        skinner_->ShowSysMenu(ClientOrigin());  // the watch ends it within a tick
        ASSERT_EQ(watch.seen.size(), 1u);
        skinner_->SetHotObject(hot ? ButtonWithAction(0) : nullptr);
        skinner_->ShowSysMenu(ClientOrigin());
        PumpFor(0);
        EXPECT_EQ(watch.seen.size(), 1u) << "no second menu";
        EXPECT_EQ(recorder_.Saw(WM_CLOSE, 0), hot);
        skinner_->SetHotObject(nullptr);
        Sleep(GetDoubleClickTime() + 50);
    }
}

// The system menu's items are measured and drawn by the skin's item painter, as the form's own
// popups are: WM_MEASUREITEM and WM_DRAWITEM reach them through the toolkit's popup list, the
// drawing into memory.
TEST_F(SysMenuTest, SystemMenuItemsAreMeasuredAndDrawnByTheSkin) {
    skin_ = StreamTestSkin("FLAT_MENUS");
    ASSERT_FALSE(skin_.data->NoSkin);
    SkinForm();
    skinner_->BuildSysMenuPopup();
    tk::TPopupMenu* popup = skinner_->SysMenuPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->Images(), nullptr) << "the skin's menu images";
    tk::TMenuItem* close = nullptr;
    for (int i = 0; i < popup->Items()->Count(); ++i)
        if (popup->Items()->Items(i)->Tag() == SC_CLOSE) close = popup->Items()->Items(i);
    ASSERT_NE(close, nullptr);
    popup->Handle();
    const HWND list = tk::PopupListWindow();

    auto measure = [&](tk::TMenuItem* item) {
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_MENU;
        m.itemID = static_cast<UINT>(item->Command());
        m.itemData = reinterpret_cast<ULONG_PTR>(item);
        EXPECT_EQ(SendMessageW(list, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)), TRUE);
        return SIZE{static_cast<LONG>(m.itemWidth), static_cast<LONG>(m.itemHeight)};
    };
    tk::TMenuItem native(nullptr);
    native.SetCaption(close->Caption());
    const SIZE plain = measure(&native), skinned = measure(close);
    EXPECT_EQ(skinned.cx, plain.cx + flatskin::kMenuItem.left + 12) << "the popup measure with an image list";
    EXPECT_EQ(skinned.cy, plain.cy);

    constexpr int kWidth = 240, kHeight = 20;  // wide enough that no text reaches the right edge
    struct Case {
        const char* name;
        bool selected;
        int frame;  // from 0
        uint32_t text;
    } const cases[] = {
        {"normal", false, 0, flatskin::kColourMenuText},
        {"selected", true, 3, flatskin::kColourHilightText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::TBitmap target;
        target.SetPixelFormat(tk::TPixelFormat::pf24bit);
        target.SetSize(kWidth, kHeight);
        HDC dc = target.Canvas().Handle();
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = static_cast<UINT>(close->Command());
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = c.selected ? ODS_SELECTED : 0;
        draw.hwndItem = reinterpret_cast<HWND>(popup->Handle());
        draw.hDC = dc;
        draw.rcItem = RECT{0, 0, kWidth, kHeight};
        draw.itemData = reinterpret_cast<ULONG_PTR>(close);
        EXPECT_EQ(SendMessageW(list, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), TRUE);
        const auto& colours = flatskin::kMenuItemColours[c.frame];
        EXPECT_EQ(static_cast<uint32_t>(GetPixel(dc, kWidth / 2, 1)), colours[flatskin::zone::kTop]);
        EXPECT_EQ(static_cast<uint32_t>(GetPixel(dc, 1, kHeight / 2)), colours[flatskin::zone::kLeft]);
        EXPECT_EQ(static_cast<uint32_t>(GetPixel(dc, kWidth - 10, kHeight / 2)), colours[flatskin::zone::kCentre]);
        int caption = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) caption += static_cast<uint32_t>(GetPixel(dc, x, y)) == c.text ? 1 : 0;
        EXPECT_GT(caption, 0) << "the caption in the skin's text colour";
    }
}

// ---- the menu bar's keys -----------------------------------------------------------------------

TEST_F(SysMenuTest, AltLetterAndAltAloneOpenTheBar) {
    SkinForm();
    struct Case {
        std::vector<WORD> keys;
        int barIndex;
    } const cases[] = {
        {{'E'}, 1}, {{'H'}, 2}, {{}, 0},  // Alt alone: the first item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barIndex);
        MenuWatch watch;
        AltWith(c.keys);
        PumpFor(800);
        ASSERT_GE(watch.seen.size(), 1u) << "no drop-down opened";
        EXPECT_EQ(watch.seen[0].barIndex, c.barIndex);
        EXPECT_EQ(watch.seen[0].menu, skinner_->MenuBar()->Buttons[static_cast<size_t>(c.barIndex)]->Submenu);
    }
}

// Alt+letter on a secondary form that is not modal opens the main form's item.
TEST_F(SysMenuTest, AltLetterOnASecondaryFormReachesTheMainForm) {
    if (tk::Application->MainForm() != nullptr) GTEST_SKIP() << "another main form lives";
    SkinForm(GetVersion(), true);
    ASSERT_EQ(tk::Application->MainForm(), form_);
    second_ = tk::TCustomForm::Create<tk::TForm>(nullptr);
    second_->SetBounds(300, 200, 200, 150);
    second_->Show();
    auto* secondSkinner = new TWinSkinForm(second_);
    secondSkinner->SetWindow(second_->Handle(), 0, L"TForm");
    secondSkinner->AttachForm(skin_.data, second_);
    SendMessageW(second_->Handle(), SKIN_START, 0, kSkinStartDelay);
    ASSERT_EQ(secondSkinner->MenuBar(), nullptr);
    Activate(second_->Handle());

    MenuWatch watch;
    AltWith({'H'});
    PumpFor(1000);
    ASSERT_GE(watch.seen.size(), 1u) << "no drop-down opened";
    EXPECT_EQ(watch.seen[0].barIndex, 2);
    EXPECT_EQ(watch.seen[0].menu, skinner_->MenuBar()->Buttons[2]->Submenu);
}

// ---- NT 4: the version word injected; the pinned copy runs these too ---------------------------

TEST_F(SysMenuTest, Nt4BuildsTheFixedFiveEntryMenuAndItsCloseClosesTheWindow) {
    SkinForm(kNt4);
    MenuWatch watch;
    AltWith({VK_SPACE});
    PumpFor(1000);
    ASSERT_GE(watch.seen.size(), 1u) << "no menu opened";
    tk::TPopupMenu* popup = skinner_->SysMenuPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(watch.seen[0].menu, popup->Handle());
    EXPECT_EQ(GetMenuItemCount(popup->Handle()), 5);
    EXPECT_EQ(Captions(popup),
              (std::vector<std::wstring>{L" Restore ", L" Maximize ", L" Minimize ", L"-", L" Close "}));
    EXPECT_EQ(popup->Items()->Items(4)->ShortCut(), tk::ShortCut(VK_F4, tk::scAlt));
    EXPECT_EQ(popup->Items()->Items(4)->ImageIndex(), smiClose);
    EXPECT_EQ(popup->Tag(), kSysMenuPopupTag);

    // The fixed entries act themselves rather than post their tags.
    recorder_.log.clear();
    popup->Items()->Items(4)->Click();
    PumpFor(0);
    EXPECT_TRUE(recorder_.Saw(WM_CLOSE, 0));
    EXPECT_FALSE(skinner_->HoverTimer()->Enabled());
    popup->Items()->Items(1)->Click();
    PumpFor(0);
    EXPECT_TRUE(recorder_.Saw(WM_SYSCOMMAND, SC_MAXIMIZE));
}

// NT 4 takes the bar from the toolkit items: a hidden item is a bar item there (invisible), while
// the window's menu does not hold it at all. The system's own version word takes the NT 4 way in
// the copy pinned to NT 4.0 only.
TEST_F(SysMenuTest, Nt4BuildsTheBarFromTheToolkitItems) {
    for (DWORD version : {kNt4, static_cast<DWORD>(0x1DB10106), GetVersion()}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        form_ = MakeForm();
        auto* hidden = new tk::TMenuItem(form_);
        hidden->SetCaption(L"&Hidden");
        hidden->SetVisible(false);
        form_->Menu()->Items()->Insert(1, hidden);
        window_ = form_->Handle();
        skinner_ = new TWinSkinForm(form_);
        skinner_->Version = version;
        skinner_->SetWindow(window_, 0, L"TForm");
        skinner_->AttachForm(skin_.data, form_);
        TWinSkinMenu* bar = skinner_->MenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(GetMenu(window_), nullptr);
        if (IsNt4(version)) {
            ASSERT_EQ(bar->Buttons.size(), 4u);
            EXPECT_FALSE(bar->Buttons[1]->Visible);
            EXPECT_EQ(bar->Buttons[1]->Item, hidden);
        } else {
            ASSERT_EQ(bar->Buttons.size(), 3u);
        }
        EXPECT_EQ(bar->Buttons.back()->Caption, L"&Help");
        EXPECT_EQ(bar->Buttons.back()->Submenu, form_->Menu()->Items()->Items(3)->Handle());
        delete form_;
        form_ = nullptr;
    }
}

// The drop-downs are made owner-drawn by the version word the skinner reads, not the system's:
// left as the toolkit made them on NT 4.0 only.
TEST_F(SysMenuTest, Nt4InjectedKeepsTheDropDownsNative) {
    for (DWORD version : {kNt4, static_cast<DWORD>(0x1DB10106)}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        SkinForm(version);
        MenuWatch watch;
        AltWith({'E'});
        PumpFor(800);
        ASSERT_GE(watch.seen.size(), 1u) << "no drop-down opened";
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoW(watch.seen[0].menu, 0, TRUE, &info));
        EXPECT_EQ((info.fType & MFT_OWNERDRAW) != 0, version != kNt4);
        delete form_;
        form_ = nullptr;
        recorder_.log.clear();
    }
}

// Only in the copy pinned to NT 4.0: the skinner reads the system's version by itself, and the
// drop-downs stay as the toolkit made them (not owner-drawn).
TEST_F(SysMenuTest, Nt4PinnedProgramTakesTheFixedPathsByItself) {
    const DWORD version = GetVersion();
    if (!IsNt4(version)) GTEST_SKIP() << "not pinned to NT 4.0 (version " << std::hex << version << ")";
    EXPECT_EQ(LOBYTE(LOWORD(version)), 4);
    EXPECT_EQ(tk::TApplication::Win32Platform(), VER_PLATFORM_WIN32_NT);
    SkinForm();
    EXPECT_EQ(skinner_->Version, version);
    skinner_->BuildSysMenuPopup();
    EXPECT_EQ(Captions(skinner_->SysMenuPopup()).size(), 5u);

    MenuWatch watch;
    AltWith({'E'});
    PumpFor(800);
    ASSERT_GE(watch.seen.size(), 1u);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(watch.seen[0].menu, 0, TRUE, &info));
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u);
}

}  // namespace
}  // namespace skin
