// The edit, up-down and combo-box skinners on real windows of a shown toolkit form, given to
// them by the real control dispatch of a form skinner, and on the combo boxes of a real
// open-file dialog. Pixels are read back from the screen and compared with the flat "other"
// skin's colour table; mouse input is real (SendInput).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "button.h"
#include "control_dispatch.h"
#include "edit.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "gui_test_environment.h"
#include "open_dialog.h"
#include "skin_combo_box.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_edit.h"
#include "skin_manager_seam.h"
#include "screen_fixture.h"
#include "skin_up_down.h"
#include "spin_edit.h"
#include "win_skin_form.h"

namespace skin {
namespace {

using flatskin::zone::kCentre;
using testing::Capture;
using testing::MoveMouse;
using testing::SendMouse;
using testing::Settle;
using tk::testing_support::Pump;

constexpr uint32_t kWhite = 0xFFFFFF;

// The window as the screen shows it, from its top-left corner, its frame repainted too.
std::unique_ptr<Capture> CaptureWindow(HWND window) {
    return testing::CaptureWindow(window, testing::kRepaintWithFrame);
}

// Colour of frame f (from 1) of an object, in the zone given.
uint32_t ComboButtonColour(int frame) {
    // Frames count from 1 while the table's rows count from 0, so frame 1 reads row 0; frame must
    // be at least 1. Only the centre zone's colour is compared.
    return flatskin::kComboButtonColours[frame - 1][kCentre];
}
// Uses the same indexing over the vertical up-down table. The spin test below shows the lower
// half's frames lying 4 above the upper half's.
uint32_t UpDownColour(int frame) {
    return flatskin::kUpDownVertColours[frame - 1][kCentre];
}

// Compares a colour with the centre colour of every combo-button frame from 1 to
// kComboButton.frames. It serves checks that only need some skinned button face, whatever its
// state.
bool IsComboButtonColour(uint32_t colour) {
    for (int f = 1; f <= flatskin::kComboButton.frames; ++f)
        if (colour == ComboButtonColour(f)) return true;
    return false;
}

// A shown form under the flat "other" skin with a form skinner whose dispatch hands out the
// skinners, and a button elsewhere that can take the focus.
class EditSkinTest : public testing::SkinnedFormTest {
protected:
    // Uses the flat "other" skin, shows a 460x300 form with the focusable button at 360,220, and
    // parks the mouse on an empty spot so that no control starts hot.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseSkin("FLAT_OTHER"));
        const POINT elsewhere{360, 220};
        ASSERT_NO_FATAL_FAILURE(ShowSkinnedForm(460, 300, &elsewhere));
        MoveMouse(Away());
    }
    // Windows made by Child belong to no toolkit object, so they are destroyed here, before the
    // base fixture tears down the form. IsWindow skips handles that are already gone.
    void TearDown() override {
        for (HWND window : windows_)
            if (IsWindow(window)) DestroyWindow(window);
        SkinnedFormTest::TearDown();
    }

    // A point of the form far from every control under test.
    POINT Away() const { return OnForm(430, 20); }
    // Makes a visible child of the form through either the ANSI or the wide CreateWindowEx, which
    // decides whether the window is a Unicode one. The class name is widened byte by byte, which
    // holds only for ASCII names. Each window made gets the stock GUI font and is recorded for
    // TearDown; a failed creation returns null and records nothing.
    HWND Child(const char* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h, bool unicode = false) {
        HWND window = nullptr;
        if (unicode) {
            std::wstring wide(cls, cls + strlen(cls));
            window = CreateWindowExW(exStyle, wide.c_str(), L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                     form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        } else {
            window = CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, form_->Handle(),
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
        }
        if (window != nullptr) {
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
            windows_.push_back(window);
        }
        return window;
    }
    // The 200-pixel height leaves room for the dropped list. Three items are added and the first
    // is selected, so the box shows text.
    HWND Combo(DWORD style, DWORD exStyle, int x, int y, bool unicode = false) {
        HWND combo = Child("COMBOBOX", style | WS_TABSTOP | WS_VSCROLL, exStyle, x, y, 160, 200, unicode);
        for (const wchar_t* item : {L"one", L"two", L"three"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        return combo;
    }
    // Counts skinners of any class attached to the window, so a duplicate of any kind shows up.
    int CountSkinners(HWND window) const {
        const auto& all = skinner_->Skinners();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [window](TSkinControl* s) { return s->Handle == window; }));
    }

    std::vector<HWND> windows_;
};

// ---- edits ----------------------------------------------------------------------------------

TEST_F(EditSkinTest, BorderedEditsGetTheFlatFrameAndBorderlessOnesStayAsTheyAre) {
    // The toolkit edit goes through the form skinner's dispatch, while the plain edits are skinned
    // directly. The frame must follow WS_EX_CLIENTEDGE whichever route was taken.
    auto* toolkitEdit = new tk::TEdit(form_);
    toolkitEdit->SetParent(form_);
    toolkitEdit->SetBounds(20, 20, 120, 24);
    SkinByDispatch(toolkitEdit);
    HWND plainFramed = Child("EDIT", 0, WS_EX_CLIENTEDGE, 20, 60, 120, 24);
    HWND plainBare = Child("EDIT", 0, 0, 20, 100, 120, 24);
    SkinWindow<TSkinEdit>(plainFramed);
    SkinWindow<TSkinEdit>(plainBare);

    struct Case {
        const char* name;
        HWND window;
        bool framed;
    };
    const Case cases[] = {
        {"toolkit edit", toolkitEdit->Handle(), true},
        {"plain edit with a client edge", plainFramed, true},
        {"plain edit without a border", plainBare, false},
    };
    const uint32_t shadow = flatskin::kColourButtonShadow;
    for (const Case& c : cases) {
        ASSERT_NE(KeptSkinner<TSkinEdit>(c.window), nullptr) << c.name;
        auto shot = CaptureWindow(c.window);
        const int w = shot->width, h = shot->height, midX = w / 2, midY = h / 2;
        // A borderless edit must show none of the three frame rows, so each of its first three
        // columns is checked against the shadow colour.
        if (!c.framed) {
            for (int i = 0; i < 3; ++i) EXPECT_NE(shot->At(i, midY), shadow) << c.name << " column " << i;
            continue;
        }
        // The outer row in the shadow colour, the next two white, on all four sides.
        const struct {
            int x, y, dx, dy;
        } sides[] = {{0, midY, 1, 0}, {w - 1, midY, -1, 0}, {midX, 0, 0, 1}, {midX, h - 1, 0, -1}};
        for (const auto& s : sides) {
            EXPECT_EQ(shot->At(s.x, s.y), shadow) << c.name << " at " << s.x << "," << s.y;
            EXPECT_EQ(shot->At(s.x + s.dx, s.y + s.dy), kWhite) << c.name << " second row at " << s.x << "," << s.y;
            EXPECT_EQ(shot->At(s.x + 2 * s.dx, s.y + 2 * s.dy), kWhite)
                << c.name << " third row at " << s.x << "," << s.y;
        }
    }
}

// ---- spin edits -----------------------------------------------------------------------------

class SpinEditSkinTest : public EditSkinTest {
protected:
    // The editor is disabled and the value set to 5, so that a press can be seen stepping it down.
    // HandleNeeded makes the edit and its button exist before the walk looks for them.
    void SetUp() override {
        EditSkinTest::SetUp();
        spin_ = new tk::TSpinEdit(form_);
        spin_->SetParent(form_);
        spin_->SetBounds(40, 40, 65, 22);  // as the settings dialog lays them out
        spin_->SetEditorEnabled(false);
        spin_->SetValue(5);
        spin_->HandleNeeded();
        // The whole walk of the form, as SKIN_START runs it.
        ControlDispatch(*skinner_).SkinFormControls(*form_);
        Settle();
    }
    HWND Button() const { return spin_->Button()->Handle(); }
    // Counts only up-down skinners on the spin button, while CountSkinners counts every kind. Both
    // must be 1, so no skinner of another kind sits there either.
    int UpDownSkinners() const {
        const auto& all = skinner_->Skinners();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [this](TSkinControl* s) {
            return s->Handle == Button() && dynamic_cast<TSkinUpDown*>(s) != nullptr;
        }));
    }
    tk::TSpinEdit* spin_ = nullptr;
};

// Each round repaints the edit three ways: RedrawWindow with its frame, a direct PaintFrame and a
// sent WM_PAINT. Any path that attaches a spin skinner while painting therefore runs six times.
// The count must still be one, and the edit's SpinSkinner must be that skinner, marked InEdit and
// answering SKIN_QUERY with 1.
TEST_F(SpinEditSkinTest, TheSpinButtonGetsExactlyOneUpDownSkinnerHoweverOftenTheEditPaints) {
    auto* edit = KeptSkinner<TSkinEdit>(spin_->Handle());
    ASSERT_NE(edit, nullptr) << "the spin edit has no edit skinner";
    for (int i = 0; i < 6; ++i) {
        RedrawWindow(spin_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        edit->PaintFrame(nullptr);
        SendMessageW(spin_->Handle(), WM_PAINT, 0, 0);
        Settle();
    }
    // A second walk of the form (a refresh) makes no other either.
    ControlDispatch(*skinner_).SkinFormControls(*form_);
    Settle();
    EXPECT_EQ(UpDownSkinners(), 1);
    EXPECT_EQ(CountSkinners(Button()), 1);
    ASSERT_NE(edit->SpinSkinner, nullptr);
    EXPECT_TRUE(edit->SpinSkinner->InEdit);
    EXPECT_EQ(edit->SpinSkinner->Handle, Button());
    EXPECT_EQ(SendMessageW(Button(), SKIN_QUERY, 0, 0), 1);

    // Unskinned, every skinner goes, and a spin skinner freed first leaves no dangling pointer.
    skinner_->FreeSkinners();
    EXPECT_EQ(UpDownSkinners(), 0);
    EXPECT_NE(SendMessageW(Button(), SKIN_QUERY, 0, 0), 1);
}

// At rest the upper half shows frame 1 and the lower half frame 5, the down frames lying 4 above
// the up ones. Sampling 3 pixels from the right edge, at a quarter and at three quarters of the
// height, stays clear of the glyphs.
TEST_F(SpinEditSkinTest, APressOnTheLowerHalfShowsOnlyThatHalfPressedAndStepsTheValue) {
    ASSERT_EQ(UpDownSkinners(), 1);
    RECT b{};
    GetWindowRect(Button(), &b);
    const int bw = b.right - b.left, bh = b.bottom - b.top;
    // Inside each half, clear of its centred glyph.
    const POINT upper{bw - 3, bh / 4}, lower{bw - 3, bh * 3 / 4};
    struct Look {
        int up, down;  // the frames each half shows
    };
    auto expectLook = [&](const char* when, const Look& look) {
        auto shot = CaptureWindow(Button());
        EXPECT_EQ(shot->At(upper.x, upper.y), UpDownColour(look.up)) << when << ": upper half";
        EXPECT_EQ(shot->At(lower.x, lower.y), UpDownColour(look.down)) << when << ": lower half";
    };
    expectLook("before", {1, 5});

    // A real press at three quarters of the height lands on the lower half. The value set to 5 in
    // SetUp must drop below 5 on release.
    MoveMouse(POINT{b.left + bw / 2, b.top + bh * 3 / 4});
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Settle();
    expectLook("held on the lower half", {1, 6});  // down arrow pressed = frame 2 + 4
    SendMouse(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_LT(spin_->Value(), 5) << "the press no longer reaches the spin button";
    MoveMouse(Away());
    expectLook("released", {1, 5});

    // A press whose capture is taken away never sees its release: the half must not stay pressed.
    auto* upDown = KeptSkinner<TSkinUpDown>(Button());
    ASSERT_NE(upDown, nullptr);
    // The press is sent straight to the button, so it sets smPressed without real input. Moving
    // the capture to the form and then releasing it takes the capture from whichever window held
    // it, and the skinner must clear the press then.
    SendMessageW(Button(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bw / 2, bh * 3 / 4));
    EXPECT_NE(upDown->MouseState & smPressed, 0u);
    SetCapture(form_->Handle());
    ReleaseCapture();
    Settle();
    EXPECT_EQ(upDown->MouseState & smPressed, 0u);
    // SetCursorPos puts the cursor back over the lower half without a click, so the look is
    // checked with the mouse over the released half.
    SetCursorPos(b.left + bw / 2, b.top + bh * 3 / 4);
    expectLook("capture lost over the lower half", {1, 5});
    MoveMouse(Away());

    // The edit's frame stays visible around the halves: its right side too.
    auto shot = CaptureWindow(spin_->Handle());
    const int midY = shot->height / 2;
    EXPECT_EQ(shot->At(0, midY), flatskin::kColourButtonShadow);
    EXPECT_EQ(shot->At(shot->width - 1, midY), flatskin::kColourButtonShadow);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(shot->At(i, midY), kWhite) << "left row " << i;
        EXPECT_EQ(shot->At(shot->width - 1 - i, midY), kWhite) << "right row " << i;
    }
}

// ---- combo boxes ----------------------------------------------------------------------------

class ComboSkinTest : public EditSkinTest {
protected:
    // A pixel well inside the skinned button when it sits at the right (left) edge.
    static POINT RightButtonPoint(const Capture& shot) { return POINT{shot.width - 10, shot.height / 2}; }
    static POINT LeftButtonPoint(const Capture& shot) { return POINT{10, shot.height / 2}; }
    // GetComboBoxInfo gives the button rectangle in the combo's client coordinates. Its centre is
    // mapped to the screen for the real mouse.
    POINT ButtonCentre(HWND combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetComboBoxInfo(combo, &info));
        POINT p{(info.rcButton.left + info.rcButton.right) / 2, (info.rcButton.top + info.rcButton.bottom) / 2};
        ClientToScreen(combo, &p);
        return p;
    }
};

// Each step acts, then checks the skinner's hot flag and the button's centre colour: frame 1 is
// normal, 4 hot, 2 pressed and 3 disabled. The steps run in order, each starting from the state
// the previous one left.
TEST_F(ComboSkinTest, ButtonFramesFollowHoverPressAndDisablingAndADisabledComboIgnoresTheMouse) {
    HWND combo = Combo(CBS_DROPDOWNLIST, 0, 20, 20);
    auto* skinner = SkinWindow<TSkinComBox>(combo);
    ASSERT_NE(skinner, nullptr);
    const POINT button = ButtonCentre(combo);

    struct Step {
        const char* name;
        std::function<void()> act;
        int frame;
        bool hot;
    };
    const Step steps[] = {
        {"normal", [&] { MoveMouse(Away()); }, 1, false},
        {"hot over the button", [&] { MoveMouse(button); }, 4, true},
        {"left again",
         [&] {
             MoveMouse(Away());
             Sleep(600);  // the mouse's leaving is polled
             Settle();
         },
         1, false},
        {"pressed",
         [&] {
             MoveMouse(button);
             SendMouse(MOUSEEVENTF_LEFTDOWN);
             Settle();
         },
         2, true},
        {"released, the list closed, focused",
         [&] {
             SendMouse(MOUSEEVENTF_LEFTUP);
             Settle();
             // The click opened the list, so it is closed by message. The mouse still over the
             // button keeps it hot, at frame 4.
             SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
             Settle();
         },
         4, true},
        {"disabled while hot",
         [&] {
             // The focus moves elsewhere before disabling. The combo must then drop its hot state,
             // even though the mouse is still over its button.
             Focus(elsewhere_->Handle());
             EnableWindow(combo, FALSE);
             Settle();
         },
         3, false},
        {"disabled, the mouse moved over the button",
         [&] {
             MoveMouse(Away());
             MoveMouse(button);
             // Even a move that does reach it changes nothing.
             RECT r{};
             GetWindowRect(combo, &r);
             // The position is taken relative to the combo's window rectangle, so the message
             // names the button centre.
             SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(button.x - r.left, button.y - r.top));
             Settle();
         },
         3, false},
        {"enabled again, the mouse away",
         [&] {
             EnableWindow(combo, TRUE);
             MoveMouse(Away());
             Settle();
         },
         1, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ((skinner->MouseState & smHot) != 0, step.hot) << step.name;
        auto shot = CaptureWindow(combo);
        const POINT p = RightButtonPoint(*shot);
        EXPECT_EQ(shot->At(p.x, p.y), ComboButtonColour(step.frame)) << step.name;
    }
}

TEST_F(ComboSkinTest, LeftScrollBarStyleMirrorsTheButtonToTheLeft) {
    struct Case {
        const char* name;
        DWORD exStyle;
        bool buttonLeft;
    };
    const Case cases[] = {{"plain", 0, false}, {"WS_EX_LEFTSCROLLBAR", WS_EX_LEFTSCROLLBAR, true}};
    int y = 20;
    for (const Case& c : cases) {
        HWND combo = Combo(CBS_DROPDOWNLIST, c.exStyle, 20, y);
        y += 50;
        ASSERT_NE(SkinWindow<TSkinComBox>(combo), nullptr) << c.name;
        auto shot = CaptureWindow(combo);
        const POINT left = LeftButtonPoint(*shot), right = RightButtonPoint(*shot);
        // The end without the button is checked against every frame, not just frame 1, so a second
        // button drawn in any state fails.
        const POINT button = c.buttonLeft ? left : right, other = c.buttonLeft ? right : left;
        EXPECT_EQ(shot->At(button.x, button.y), ComboButtonColour(1)) << c.name;
        EXPECT_FALSE(IsComboButtonColour(shot->At(other.x, other.y))) << c.name << ": a button on both sides";
    }
}

// Subclassing of the inner edit is expected only for the ANSI drop-down; the Unicode drop-down
// keeps its edit's procedure. The drop-down list gets a STATIC child to show that the skinner does
// not adopt an arbitrary child as its edit.
TEST_F(ComboSkinTest, OnlyTheInnerEditOfAnAnsiComboIsSubclassed) {
    HWND ansi = Combo(CBS_DROPDOWN, 0, 20, 20);
    HWND wide = Combo(CBS_DROPDOWN, 0, 20, 60, true);
    HWND list = Combo(CBS_DROPDOWNLIST, 0, 20, 100);
    // A drop-down list has no edit; a child of another kind must not be taken for one.
    HWND stranger =
        CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 4, 4, list, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(stranger, nullptr);
    // hwndItem counts as the edit only when it differs from the combo itself; otherwise the lambda
    // gives null, which the assertion below rejects.
    auto innerEdit = [](HWND combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo, &info);
        return info.hwndItem != combo ? info.hwndItem : nullptr;
    };
    struct Case {
        const char* name;
        HWND combo, inner;
        bool subclassed;
    };
    const Case cases[] = {
        {"ANSI drop-down", ansi, innerEdit(ansi), true},
        {"Unicode drop-down", wide, innerEdit(wide), false},
        {"drop-down list with a foreign child", list, stranger, false},
    };
    // Procedures are read before any skinning, one per case and in case order, so the later loops
    // compare them by index.
    std::vector<LONG_PTR> before;
    for (const Case& c : cases) {
        ASSERT_NE(c.inner, nullptr) << c.name;
        before.push_back(GetWindowLongPtrW(c.inner, GWLP_WNDPROC));
        ASSERT_NE(SkinWindow<TSkinComBox>(c.combo), nullptr) << c.name;
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* skinner = KeptSkinner<TSkinComBox>(c.combo);
        // A changed procedure marks subclassing, and EditWindow must name the edit exactly when
        // that happened.
        EXPECT_EQ(GetWindowLongPtrW(c.inner, GWLP_WNDPROC) != before[i], c.subclassed) << c.name;
        EXPECT_EQ(skinner->EditWindow, c.subclassed ? c.inner : nullptr) << c.name;
        if (!c.subclassed) continue;
        // A press in the edit shows the combo pressed until the release.
        SendMessageW(c.inner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_NE(skinner->MouseState & smPressed, 0u) << c.name;
        SendMessageW(c.inner, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(skinner->MouseState & smPressed, 0u) << c.name;
    }
    // Unskinned, the edit has its own procedure back.
    skinner_->FreeSkinners();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GetWindowLongPtrW(cases[i].inner, GWLP_WNDPROC), before[i]) << cases[i].name;
}

// ---- the open-file dialog -------------------------------------------------------------------

// What the test learns about one combo box of the dialog while it is open.
struct DialogCombo {
    HWND combo = nullptr;
    HWND edit = nullptr;  // its inner edit, if any
    // The edit's procedure as read when the combos are listed, before skinning starts; Inspect
    // compares the later procedure with it.
    LONG_PTR editProc = 0;
    bool skinned = false;
    bool editProcKept = false;
    // Colour 10 pixels in from the right edge at mid-height, read while the dialog is still
    // skinned.
    uint32_t buttonPixel = 0;
};

// State shared between the test and the timer callback, reached through g_dialog because a timer
// procedure gets no context pointer. It lives on the test's stack, and g_dialog is cleared once
// the dialog has returned.
struct DialogDriver {
    TSkinData* data = nullptr;
    HWND dialog = nullptr;
    std::unique_ptr<IFormSkinner> skinner;
    std::vector<DialogCombo> combos;
    // Ticks so far, which bound the wait.
    int ticks = 0;
    // Set while a tick runs, so a tick reached again through a message loop inside it returns at
    // once.
    bool busy = false;
    // Set once the combos have been read; the test fails without it.
    bool inspected = false;
};
DialogDriver* g_dialog = nullptr;

// Picks the first visible window of the standard dialog class on this thread. Returning FALSE once
// one is found stops the enumeration.
BOOL CALLBACK FindDialog(HWND window, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(window)) g_dialog->dialog = window;
    return g_dialog->dialog == nullptr;
}

// Records each visible ComboBox child, matched without regard to case, together with its inner
// edit and that edit's procedure at this moment. The enumeration always continues, and it reaches
// nested children too.
BOOL CALLBACK ListCombos(HWND window, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(window, cls, 32);
    if (_wcsicmp(cls, L"ComboBox") != 0 || !IsWindowVisible(window)) return TRUE;
    DialogCombo combo;
    combo.combo = window;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // An hwndItem equal to the combo is not taken as an edit, and the search for an Edit child
    // runs instead.
    if (GetComboBoxInfo(window, &info) && info.hwndItem != nullptr && info.hwndItem != window)
        combo.edit = info.hwndItem;
    else combo.edit = FindWindowExW(window, nullptr, L"Edit", nullptr);  // an extended combo's edit
    if (combo.edit != nullptr) combo.editProc = GetWindowLongPtrW(combo.edit, GWLP_WNDPROC);
    g_dialog->combos.push_back(combo);
    return TRUE;
}

// Reads, while the dialog is still skinned, whether each combo answers SKIN_QUERY with 1 and
// whether its edit still has the recorded procedure; a combo without an edit counts as kept. It
// also reads the button-side pixel.
void Inspect(DialogDriver& d) {
    for (DialogCombo& c : d.combos) {
        c.skinned = SendMessageW(c.combo, SKIN_QUERY, 0, 0) == 1;
        c.editProcKept = c.edit == nullptr || GetWindowLongPtrW(c.edit, GWLP_WNDPROC) == c.editProc;
        auto shot = CaptureWindow(c.combo);
        c.buttonPixel = shot->At(shot->width - 10, shot->height / 2);
    }
    d.inspected = true;
}

// Runs every 150 ms from the dialog's modal loop. The first tick that finds the dialog lists its
// combos and then skins the dialog. A later tick inspects, unskins and cancels, so that Execute
// returns.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver& d = *g_dialog;
    if (d.busy) return;
    d.busy = true;
    ++d.ticks;
    if (d.dialog == nullptr) EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
    if (d.dialog != nullptr && d.skinner == nullptr) {
        // Combos are listed before the skinner exists, so the recorded edit procedures are the
        // dialog's own.
        EnumChildWindows(d.dialog, ListCombos, 0);
        // Skinned as the manager skins it at its first activation: a plain-window form skinner,
        // then SKIN_START walks the child windows.
        FormSkinnerRequest request;
        request.Window = d.dialog;
        request.ClassText = L"#32770";
        request.Data = d.data;
        d.skinner.reset(MakeFormSkinner(request));
        SendMessageW(d.dialog, SKIN_START, 0, kSkinStartDelay);
    } else if (d.skinner != nullptr && !d.inspected) {
        Inspect(d);
        // Unskin runs while the dialog still exists, before the posted cancel is handled.
        d.skinner->Unskin();
        PostMessageW(d.dialog, WM_COMMAND, IDCANCEL, 0);
    }
    // Never hang: the test then fails.
    if (d.ticks > 100 && d.dialog != nullptr) PostMessageW(d.dialog, WM_COMMAND, IDCANCEL, 0);
    d.busy = false;
}

// A thread timer with no window drives the dialog from inside Execute's modal loop, and the driver
// cancels it, so Execute returns false. The dialog must show at least two combos, each skinned,
// showing a combo-button colour at its button side and keeping its inner edit's procedure, and at
// least one of them must have an edit.
TEST_F(EditSkinTest, TheOpenFileDialogsCombosGetASkinnedButtonAndKeepTheirInnerEdit) {
    DialogDriver driver;
    driver.data = skin_.data;
    g_dialog = &driver;
    // The timer is made before Execute blocks and killed after it returns, so ticks fire only
    // while the dialog runs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, DriveDialog);
    tk::TOpenDialog open(nullptr);
    open.SetFilter(L"Channel lists (*.xml)|*.xml|All files|*.*");
    EXPECT_FALSE(open.Execute());
    KillTimer(nullptr, timer);
    g_dialog = nullptr;

    ASSERT_TRUE(driver.inspected) << "the dialog never came";
    ASSERT_GE(driver.combos.size(), 2u);
    int withEdit = 0;
    for (const DialogCombo& c : driver.combos) {
        EXPECT_TRUE(c.skinned) << "combo " << c.combo;
        EXPECT_TRUE(IsComboButtonColour(c.buttonPixel))
            << "combo " << c.combo << " shows " << std::hex << c.buttonPixel;
        EXPECT_TRUE(c.editProcKept) << "the inner edit of combo " << c.combo << " was subclassed";
        if (c.edit != nullptr) ++withEdit;
    }
    EXPECT_GE(withEdit, 1) << "no combo of the dialog has an edit: the file-name box is missing";
}

}  // namespace
}  // namespace skin
