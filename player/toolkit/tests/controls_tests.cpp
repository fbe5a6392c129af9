// Control notifications, menus, layout and published properties of the real controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bit_btn.h"
#include "exceptions.h"
#include "check_box.h"
#include "edit.h"
#include "gauge.h"
#include "group_box.h"
#include "spin_edit.h"
#include "gui_test_environment.h"
#include "label.h"
#include "menus.h"
#include "page_control.h"
#include "panel.h"
#include "published_properties.h"
#include "status_bar.h"
#include "tree_view.h"

namespace tk {
namespace {
using testing_support::TTestForm;

// One caught notification: the message, its wparam, and whether the window was already visible and
// enabled at the moment the message arrived, so a test can tell that the window changed before the
// notice went out.
struct Seen {
    UINT msg;
    WPARAM wparam;
    bool windowVisible;
    bool windowEnabled;
};
// Two journals fed by the same messages: the first by the subclassed Win32 window procedure, the
// second by the toolkit WindowProc hook. SetUp clears both before each test.
std::vector<Seen> g_win32Seen, g_hookSeen;
// The procedure Watch forwards to; it is set when a test subclasses a window and must be put back
// before the test ends, because Watch reads this one global.
WNDPROC g_oldProc = nullptr;

// Only these three control messages are recorded; every other message passes through unrecorded.
bool IsNotification(UINT msg) {
    return msg == CM_VISIBLECHANGED || msg == CM_ENABLEDCHANGED || msg == CM_MENUCHANGED;
}

// Records before forwarding, so the visible and enabled flags show the window as it was when the
// notice came, not after the original procedure handled it.
LRESULT CALLBACK Watch(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (IsNotification(msg))
        g_win32Seen.push_back({msg, wparam, IsWindowVisible(window) != FALSE, IsWindowEnabled(window) != FALSE});
    return CallWindowProcA(g_oldProc, window, msg, wparam, lparam);
}

// The same recording one level up, in the toolkit's message chain: saved is the WindowProc
// installed before the hook, and window is the HWND whose state is sampled.
struct HookWatch {
    TWndMethod saved;
    HWND window;
    void Handle(TMessage& m) {
        if (IsNotification(m.Msg))
            g_hookSeen.push_back({m.Msg, m.WParam, IsWindowVisible(window) != FALSE, IsWindowEnabled(window) != FALSE});
        // Passing every message on keeps the control's own handling intact while it is watched.
        saved(m);
    }
};

// Each test gets a fresh form with no owner. The unique_ptr frees it at the end of the test, and
// with it every control made through Add, since the form owns them.
class Controls : public testing::Test {
protected:
    void SetUp() override {
        g_win32Seen.clear();
        g_hookSeen.clear();
        form.reset(TCustomForm::Create<TTestForm>(nullptr));
        // 608 by 463 is also the minimum size the layout test sets, so clamping there returns to
        // this size.
        form->SetBounds(0, 0, 608, 463);
    }
    // A control the form owns, placed on `parent` (the form itself when none is given).
    template <class T>
    T* Add(TWinControl* parent = nullptr) {
        // The form is always the owner, so freeing the form frees the control; the parent only
        // decides where the control shows.
        auto* control = new T(form.get());
        control->SetParent(parent != nullptr ? parent : form.get());
        return control;
    }
    template <class T>
    T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
        T* control = Add<T>(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }
    std::unique_ptr<TTestForm> form;
};

// Hiding, disabling and showing again must each reach both the Win32 procedure and the toolkit
// hook exactly once, in that order, with the window already in its new state.
TEST_F(Controls, VisibleAndEnabledNotifyBothLevelsAfterTheWindowChanged) {
    // The form is shown first because IsWindowVisible is false for any window whose parent is
    // hidden, so the third notice could never see a visible window otherwise.
    form->Show();
    auto* tree = Add<TTreeView>();
    HWND window = tree->Handle();
    // SetWindowLongPtrA returns the procedure it replaces; Watch forwards to it, and the test puts
    // it back at the end.
    g_oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch)));
    HookWatch hook{tree->WindowProc(), window};
    tree->SetWindowProc(MakeWndMethod<HookWatch, &HookWatch::Handle>(&hook));

    tree->SetVisible(false);
    tree->SetEnabled(false);
    tree->SetVisible(true);
    // Both journals must agree: visible off with wparam 0, then enabled off, then visible on with
    // wparam 1.
    for (auto* seen : {&g_win32Seen, &g_hookSeen}) {
        ASSERT_EQ(seen->size(), 3u);
        EXPECT_EQ((*seen)[0].msg, CM_VISIBLECHANGED);
        EXPECT_EQ((*seen)[0].wparam, 0u);
        EXPECT_FALSE((*seen)[0].windowVisible);
        EXPECT_EQ((*seen)[1].msg, CM_ENABLEDCHANGED);
        EXPECT_FALSE((*seen)[1].windowEnabled);
        EXPECT_EQ((*seen)[2].msg, CM_VISIBLECHANGED);
        EXPECT_EQ((*seen)[2].wparam, 1u);
        EXPECT_TRUE((*seen)[2].windowVisible);
    }
    // Undone in reverse order of installing. The hook points at a local HookWatch, so leaving it
    // installed would leave the control calling into a dead object once the test returns.
    tree->SetWindowProc(hook.saved);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldProc));
}

// Disabling a menu item must change the existing Win32 item rather than rebuild the menu, and the
// form window must be told with CM_MENUCHANGED.
TEST_F(Controls, MenuItemChangeIsAppliedInPlaceAndTellsTheForm) {
    auto* menu = new TMainMenu(form.get());
    auto* top = new TMenuItem(form.get());
    top->SetCaption(L"File");
    // The menu bar gets one top item, File, whose submenu holds Open at position 0 and Exit at
    // position 1. The form owns every item, so it frees them.
    menu->Items()->Add(top);
    auto* first = new TMenuItem(form.get());
    first->SetCaption(L"Open");
    auto* second = new TMenuItem(form.get());
    second->SetCaption(L"Exit");
    top->Add(first);
    top->Add(second);
    form->SetMenu(menu);
    HWND window = form->Handle();
    // The bar stays findable from outside the process when a skin takes it off the window.
    EXPECT_EQ(GetPropW(window, kMenuBarProperty), menu->Handle());
    // The form window is subclassed only after the menu is set, so g_win32Seen catches the notice
    // of the later change.
    g_oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch)));

    // Someone else (a skin) owner-draws the sibling with its own Win32 call.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_OWNERDRAW;
    // Position 1, taken by position because the fourth argument is TRUE, is Exit. Its owner-draw
    // type is set outside the toolkit.
    SetMenuItemInfoW(top->Handle(), 1, TRUE, &info);

    first->SetEnabled(false);
    // The gray flag shows on position 0 of the same submenu handle, so the existing item was
    // changed.
    EXPECT_EQ(GetMenuState(top->Handle(), 0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(top->Handle(), 1, TRUE, &info);
    // Exit is still owner-drawn. If the toolkit had rebuilt the submenu to apply the change, the
    // type set from outside would be gone.
    EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
    ASSERT_FALSE(g_win32Seen.empty());
    // The last of the three watched messages the form saw is the menu change.
    EXPECT_EQ(g_win32Seen.back().msg, CM_MENUCHANGED);

    // Ids: items with a submenu carry their command too, and both lookups find them.
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    GetMenuItemInfoW(menu->Handle(), 0, TRUE, &info);
    EXPECT_EQ(info.wID, top->Command());
    EXPECT_EQ(menu->FindItem(top->Command(), TFindItemKind::fkCommand), top);
    // The fkHandle lookup takes the submenu handle narrowed to UINT, the same value the Win32 item
    // carries with a submenu.
    EXPECT_EQ(menu->FindItem(static_cast<UINT>(reinterpret_cast<UINT_PTR>(top->Handle())), TFindItemKind::fkHandle),
              top);
    // The Win32 procedure is restored before the menu is removed, so Watch records nothing after
    // this point.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldProc));
    form->SetMenu(nullptr);
    // Taking the menu off the form also removes the property that pointed at the bar.
    EXPECT_EQ(GetPropW(window, kMenuBarProperty), nullptr);
}

// Hiding an alRight panel must widen the alClient panel at once, an anchored button must keep its
// 9-pixel gap through resizes, and the form's minimum size must hold.
TEST_F(Controls, HidingTheRightPanelRealignsAtOnceAndAnchorsKeepTheButtonGap) {
    form->Constraints().MinWidth = 608;
    form->Constraints().MinHeight = 463;
    auto* right = Add<TPanel>();
    right->SetWidth(159);
    right->SetAlign(TAlign::alRight);
    auto* client = Add<TPanel>();
    client->SetAlign(TAlign::alClient);
    auto* button = Add<TBitBtn>();
    // The button is a child of the form, not of the client panel: left = client width - 26 - 9, so
    // its right edge sits 9 pixels inside the client panel's right edge.
    button->SetBounds(client->Width() - 26 - 9, 300, 26, 20);
    button->SetAnchors(akRight | akBottom);
    form->Show();
    // Before hiding, the client panel takes the form's client width less the right panel's 159.
    ASSERT_EQ(client->Width(), form->ClientWidth() - 159);

    // There is no pump between Hide and the check, so the realignment has to happen inside the
    // Hide call.
    right->Hide();
    EXPECT_EQ(client->Width(), form->ClientWidth());
    // The form did not change size, so the anchors did not move the button. The test moves it to
    // the new right edge itself, which restores the 9-pixel gap.
    button->SetLeft(client->Width() - button->Width() - 9);
    EXPECT_EQ(client->Width() - (button->Left() + button->Width()), 9);

    // Widening the form grows the client panel and moves the right-anchored button by the same
    // amount, so the gap stays 9.
    form->SetBounds(form->Left(), form->Top(), 800, 600);
    EXPECT_EQ(client->Width() - (button->Left() + button->Width()), 9);
    RECT r;
    GetWindowRect(button->Handle(), &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(form->Handle(), &topLeft);
    // The real window's position, mapped into form client coordinates, matches Left(), so the
    // anchored move reached the Win32 window too.
    EXPECT_EQ(topLeft.x, button->Left());

    // 300 by 200 is below the 608 by 463 minimum, so both sides are clamped to it.
    form->SetBounds(form->Left(), form->Top(), 300, 200);
    EXPECT_EQ(form->Width(), 608);
    EXPECT_EQ(form->Height(), 463);
}

TEST_F(Controls, PaintControlsDrawsGraphicChildrenAtTheirPlaceOnAnyDc) {
    auto* panel = Add<TPanel>(0, 0, 100, 60);
    // The gauge covers panel x 20 to 59 and y 10 to 29.
    auto* gauge = Add<TGauge>(20, 10, 40, 20, panel);
    gauge->SetBackColor(0x0000FF);  // red in COLORREF order
    gauge->SetShowText(false);
    // With progress 0 there is no fore-colour fill, so the gauge's inside is all back colour.
    gauge->SetProgress(0);
    HDC screen = GetDC(nullptr);
    // An off-screen bitmap the size of the panel, so pixels can be read back without showing
    // anything.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 60);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 100, 60};
    // The bitmap starts white, so pixels the gauge did not touch are easy to tell apart.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetViewportOrgEx(memory, 5, 5, nullptr);  // the caller's own origin is honoured
    panel->PaintControls(memory, nullptr);
    // The origin is reset so GetPixel reads device pixels: logical (30, 20) shifted by the 5-pixel
    // origin is device (35, 25).
    SetViewportOrgEx(memory, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(memory, 5 + 30, 5 + 20), RGB(255, 0, 0));      // inside the gauge
    // Logical (25, 10) lies on the gauge's top row, y 10, where the frame is drawn.
    EXPECT_EQ(GetPixel(memory, 5 + 25, 5 + 10), RGB(0, 0, 0));        // its frame
    // Logical x 70 lies right of the gauge's last column, 59, so nothing there may be painted.
    EXPECT_EQ(GetPixel(memory, 5 + 70, 5 + 20), RGB(255, 255, 255));  // clipped to its bounds
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// How well text of colour a reads on colour b: the ratio of their relative luminances, 1 to 21.
double ContrastRatio(COLORREF a, COLORREF b) {
    auto luminance = [](COLORREF c) {
        auto channel = [](int v) {
            double x = v / 255.0;
            // Linearises one 0 to 255 channel: small values scale linearly, larger ones by a 2.4
            // power, so 255 gives 1 and 0 gives 0.
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        // Green weighs most and blue least; the weights sum to 1, so white has luminance 1.
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top and both sides add 0.05, so argument order does not matter:
    // white on black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(Controls, GaugePercentageReadsOnTheFilledAndTheEmptyPart) {
    // The splash's text gauge and the update panel's bar, at their own sizes and colours.
    struct Case {
        TGaugeKind kind;
        int width, height;
        TColor fore, back;
        int percent;
        bool textOnFill, textOnRest;
    };
    // Each case names the parts that must carry readable text: textOnFill for the done part,
    // textOnRest for the remaining part.
    const Case cases[] = {
        {TGaugeKind::gkHorizontalBar, 139, 11, clBlue, clWhite, 100, true, false},
        {TGaugeKind::gkHorizontalBar, 139, 11, clBlue, clWhite, 0, false, true},
        {TGaugeKind::gkText, 35, 35, clNavy, clBlack, 0, false, true},
        {TGaugeKind::gkText, 35, 35, clNavy, clBlack, 50, true, true},  // the line between runs through the text
        {TGaugeKind::gkText, 35, 35, clNavy, clBlack, 100, true, false},
    };
    // One panel is shared by all cases. Each gauge is added, painted and taken off again before
    // the next one.
    auto* panel = Add<TPanel>(0, 0, 160, 40);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // No owner, so the unique_ptr alone frees the gauge at the end of the iteration.
        // SetParent(nullptr) comes before that, so later cases paint only their own gauge.
        auto gauge = std::make_unique<TGauge>(nullptr);
        gauge->SetParent(panel);
        gauge->SetBounds(0, 0, c.width, c.height);
        gauge->SetKind(c.kind);
        gauge->SetForeColor(c.fore);
        gauge->SetBackColor(c.back);
        gauge->SetProgress(c.percent);
        // The bitmap is not cleared between cases. Each gauge paints over its whole rectangle, and
        // only that rectangle is scanned.
        panel->PaintControls(memory, nullptr);
        // The text's pixels are those of neither fill colour; its core colour (not the smoothed edges
        // of its glyphs) is the one that reads best.
        const COLORREF fills[2] = {ColorToRGB(c.fore), ColorToRGB(c.back)};
        // Index 0 counts the done part and index 1 the rest. best starts at 1, the lowest ratio
        // there is.
        int textPixels[2] = {0, 0};
        double best[2] = {1, 1};
        // The one-pixel frame on every side is skipped.
        for (int y = 1; y < c.height - 1; ++y)
            for (int x = 1; x < c.width - 1; ++x) {
                COLORREF pixel = GetPixel(memory, x, y);
                // The bar fills from the left across the inner width, and the text gauge fills
                // from the bottom. For example, a 139-wide bar at 100 % gives 137 * 100 / 100 =
                // 137, so every inner x is done. A 35-high text gauge at 50 % gives 33 * 50 / 100
                // = 16, so rows with y of 18 and above are done.
                bool done = c.kind == TGaugeKind::gkHorizontalBar
                                ? x - 1 < (c.width - 2) * c.percent / 100
                                : c.height - 1 - y <= (c.height - 2) * c.percent / 100;
                int part = done ? 0 : 1;
                // Pixels of either fill colour are background, not text.
                if (pixel == fills[part] || pixel == fills[1 - part]) continue;
                ++textPixels[part];
                // The maximum keeps the glyph cores; smoothed edges blend toward the fill and
                // score lower.
                best[part] = std::max(best[part], ContrastRatio(pixel, fills[part]));
            }
        for (int part = 0; part < 2; ++part) {
            SCOPED_TRACE(part == 0 ? "on the fill" : "on the rest");
            bool text = part == 0 ? c.textOnFill : c.textOnRest;
            // Parts not expected to carry text are not checked.
            if (!text) continue;
            // Text must cover more than 4 pixels, and its best pixel must reach a ratio of at
            // least 4.5 against that part's fill.
            EXPECT_GT(textPixels[part], 4);
            EXPECT_GE(best[part], 4.5);
        }
        gauge->SetParent(nullptr);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(Controls, GaugeAsksForARepaintOnlyWhenItsPictureChanges) {
    auto* gauge = Add<TGauge>(10, 10, 35, 35);
    gauge->SetKind(TGaugeKind::gkText);
    gauge->SetMaxValue(9999);
    form->Show();
    // UpdateWindow paints whatever is pending, so the update region starts empty before the first
    // check.
    UpdateWindow(form->Handle());
    // Reports whether the last step left an update region, then validates the form so the next
    // check sees only what the next step adds.
    auto repaintAsked = [&] {
        RECT r;
        bool asked = GetUpdateRect(form->Handle(), &r, FALSE) != FALSE;
        ValidateRect(form->Handle(), nullptr);
        return asked;
    };
    gauge->SetProgress(50);  // still 0 % and no pixel of fill
    EXPECT_FALSE(repaintAsked());
    gauge->SetProgress(150);  // 1 %
    // With a maximum of 9999, 150 gives 150 * 100 / 9999 = 1 %, a visible change.
    EXPECT_TRUE(repaintAsked());
    gauge->SetMaxValue(-1);  // an empty database: 0 %
    EXPECT_TRUE(repaintAsked());
}

TEST_F(Controls, PublishedPropertiesOfTheControls) {
    auto* bar = Add<TStatusBar>();
    TStatusPanel* panel = bar->Panels().Add();
    auto* button = new TBitBtn(form.get());
    auto* tree = new TTreeView(form.get());
    auto* pages = new TPageControl(form.get());
    auto* box = new TPanel(form.get());

    // Property names are matched without regard to case: simpletext finds SimpleText, and likewise
    // layout, color and bidimode below.
    SetPropByName(bar, L"simpletext", L"ready");
    EXPECT_EQ(GetTextPropByName(bar, L"SimpleText"), L"ready");
    SetPropByName(panel, L"Text", L"panel text");
    EXPECT_EQ(panel->Text(), L"panel text");
    EXPECT_TRUE(GetObjectPropByName(bar, L"Panels") != nullptr);
    EXPECT_TRUE(GetObjectPropByName(button, L"Font")->Is<TFont>());
    EXPECT_EQ(GetEnumPropByName(button, L"layout"), L"blGlyphLeft");
    EXPECT_EQ(GetOrdPropByName(button, L"Margin"), -1);
    EXPECT_EQ(GetOrdPropByName(button, L"Spacing"), 4);
    SetPropByName(tree, L"BorderStyle", L"bsNone");
    EXPECT_EQ(tree->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(GetEnumPropByName(pages, L"TabPosition"), L"tpTop");
    EXPECT_EQ(GetEnumPropByName(pages, L"Style"), L"tsTabs");
    // A boolean property is read back through the enum getter as the text False.
    EXPECT_EQ(GetEnumPropByName(form.get(), L"AutoScroll"), L"False");
    // The value is written as hex with a $ prefix and read back as the ordinal 0x00FF00.
    SetPropByName(box, L"Color", L"$00FF00");
    EXPECT_EQ(GetOrdPropByName(box, L"color"), 0x00FF00);
    EXPECT_EQ(GetEnumPropByName(box, L"ParentBackground"), L"False");
    // An unknown name gives -1 rather than throwing, the same value Margin gave above.
    EXPECT_EQ(GetOrdPropByName(box, L"NoSuchProperty"), -1);
    // A value that does not convert throws EConvertError.
    EXPECT_THROW(SetPropByName(box, L"Color", L"abc"), EConvertError);
}

// The toolkit's own class info must answer InheritsFrom as listed, both where a class descends
// from the base and where it does not.
TEST_F(Controls, ClassHierarchyThatControlDispatchRelieOn) {
    struct Case {
        const ClassInfo& type;
        const ClassInfo& base;
        bool inherits;
    };
    const Case cases[] = {
        {TBitBtn::StaticClass(), TButton::StaticClass(), true},
        {TPageControl::StaticClass(), TCustomTabControl::StaticClass(), true},
        {TTabSheet::StaticClass(), TCustomPanel::StaticClass(), false},
        {TTabSheet::StaticClass(), TWinControl::StaticClass(), true},
        {TCustomForm::StaticClass(), TCustomPanel::StaticClass(), false},
        {TTreeView::StaticClass(), TWinControl::StaticClass(), true},
        {TStatusBar::StaticClass(), TWinControl::StaticClass(), true},
        {TLabel::StaticClass(), TGraphicControl::StaticClass(), true},
        {TGauge::StaticClass(), TGraphicControl::StaticClass(), true},
        {TPanel::StaticClass(), TCustomControl::StaticClass(), true},
        {TGauge::StaticClass(), TWinControl::StaticClass(), false},
        {TRadioButton::StaticClass(), TCustomCheckBox::StaticClass(), false},
        {TCheckBox::StaticClass(), TCustomCheckBox::StaticClass(), true},
        {TSpinEdit::StaticClass(), TCustomEdit::StaticClass(), true},
        {TGroupBox::StaticClass(), TCustomGroupBox::StaticClass(), true},
        {TGroupBox::StaticClass(), TCustomPanel::StaticClass(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(c.type.InheritsFrom(c.base), c.inherits);
    }
}

TEST_F(Controls, CheckBoxRadioButtonsAndSpinEditKeepTheirWindowsTruthful) {
    auto* box = Add<TCheckBox>();
    auto* first = Add<TRadioButton>();
    auto* second = Add<TRadioButton>();
    auto* spin = Add<TSpinEdit>();
    int changes = 0;
    // The handler clamps any value above 10 by calling SetValue from inside OnChange itself.
    spin->OnChange = [&](TObject*) {
        ++changes;
        if (spin->Value() > 10) spin->SetValue(10);  // re-entrant set from inside OnChange
    };
    form->Show();

    box->SetState(TCheckBoxState::cbGrayed);
    // Only the low two bits of BM_GETSTATE hold the check state; grayed shows there as
    // BST_INDETERMINATE.
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETSTATE, 0, 0) & 3, BST_INDETERMINATE);
    box->SetChecked(true);
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    // The published State follows SetChecked, not only the window.
    EXPECT_EQ(GetEnumPropByName(box, L"State"), L"cbChecked");

    first->SetChecked(true);
    // Both radio buttons sit on the form, so checking the second unchecks the first, both in the
    // toolkit and in its window.
    second->SetChecked(true);
    EXPECT_FALSE(first->Checked());
    EXPECT_EQ(SendMessageA(first->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(second->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);

    spin->SetValue(7);
    EXPECT_EQ(spin->Value(), 7);
    EXPECT_GE(changes, 1);
    spin->SetValue(25);
    // 25 fires OnChange, which sets 10 from inside the handler, and the final value is 10.
    EXPECT_EQ(spin->Value(), 10);
    // The character goes straight to the spin edit's window, bypassing the toolkit setters.
    SendMessageW(spin->Handle(), WM_CHAR, L'5', 0);
    EXPECT_EQ(spin->Value(), 10);  // typing is ignored
    char className[64] = {};
    GetClassNameA(spin->Button()->Handle(), className, sizeof className);
    EXPECT_STREQ(className, "TSpinButton");
    // The button's window is a child of the spin edit's own window.
    EXPECT_EQ(GetParent(spin->Button()->Handle()), spin->Handle());
    EXPECT_EQ(GetWindowLongPtrA(spin->Button()->Handle(), GWL_STYLE) & (WS_TABSTOP | 0x40), 0);
}

TEST_F(Controls, RightClickOnAGraphicChildAsksItForItsContextPopup) {
    auto* label = Add<TLabel>(10, 10, 100, 20);
    int clicks = 0, popups = 0;
    label->OnClick = [&](TObject*) { ++clicks; };
    // at is relative to the label: the click at form x 15 minus the label's left of 10 gives 5.
    label->OnContextPopup = [&](TObject*, POINT at, bool& handled) {
        ++popups;
        EXPECT_EQ(at.x, 5);
        handled = true;
    };
    form->Show();
    // Form point (15, 12) lies in the label's rectangle, x 10 to 109 and y 10 to 29.
    LPARAM at = MAKELPARAM(15, 12);
    // The label has no window of its own, so the clicks go to the form's window, which must pass
    // them on to the label.
    SendMessageA(form->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageA(form->Handle(), WM_RBUTTONUP, 0, at);
    EXPECT_EQ(popups, 1);
    SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(form->Handle(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(clicks, 1);
    // The left click fires OnClick once and does not ask for another popup.
    EXPECT_EQ(popups, 1);
}

TEST_F(Controls, TreeNodesWalkInOrderAfterARemoval) {
    auto* tree = Add<TTreeView>();
    std::vector<TTreeNode*> nodes;
    // A null parent makes each node top-level, so the walk below sees all four.
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"}) nodes.push_back(tree->Items().AddChild(nullptr, text));
    auto walk = [&] {
        std::wstring seen;
        // Only top-level siblings are visited, starting from the first node.
        for (TTreeNode* node = tree->Items().GetFirstNode(); node != nullptr; node = node->getNextSibling())
            seen += node->Text();
        return seen;
    };
    EXPECT_EQ(walk(), L"abcd");
    nodes[1]->Delete();
    EXPECT_EQ(walk(), L"acd");
    // After b goes, c links straight to d.
    EXPECT_EQ(nodes[2]->getNextSibling(), nodes[3]);
    tree->Items().AddChild(nullptr, L"e");
    // After e is appended and a is removed, the first node is c, so the walk starts there.
    nodes[0]->Delete();
    EXPECT_EQ(walk(), L"cde");
}

// Both the form's window and a tree view's window must answer 0 to CN_NOTIFY carrying
// kSkinAppliedMarker as lparam.
TEST_F(Controls, NotifyLikeSkinMarkerToAFormIsIgnored) {
    HWND window = form->Handle();
    EXPECT_EQ(SendMessageA(window, CN_NOTIFY, 0, kSkinAppliedMarker), 0);
    auto* tree = Add<TTreeView>();
    EXPECT_EQ(SendMessageA(tree->Handle(), CN_NOTIFY, 0, kSkinAppliedMarker), 0);
}

// ---- notifications of the mouse and the focus -------------------------------------------------

// The notices each watched control's WindowProc saw, in the order they came.
struct Notice {
    const TControl* control;
    UINT msg;
    LPARAM lparam;
    // All three fields must match, so EXPECT_EQ on whole vectors compares control, kind and
    // lparam.
    bool operator==(const Notice& other) const {
        return control == other.control && msg == other.msg && lparam == other.lparam;
    }
};

// Used by gtest to print vectors that differ. Any message not named in the chain prints as
// focuschanged.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
    const char* name = n.msg == CM_MOUSEENTER   ? "enter"
                       : n.msg == CM_MOUSELEAVE ? "leave"
                       : n.msg == CM_EXIT       ? "exit"
                                                : "focuschanged";
    return out << "{" << static_cast<const void*>(n.control) << " " << name << " " << n.lparam << "}";
}

// Wraps the WindowProc of each watched control and appends messages of the chosen kinds to seen,
// in the order they arrive; the destructor puts every saved WindowProc back.
class NoticeLog {
public:
    explicit NoticeLog(std::initializer_list<UINT> kinds) : kinds_(kinds) {}
    ~NoticeLog() {
        for (auto& watch : watches_) watch->control->SetWindowProc(watch->saved);
    }
    void Watch(TControl* control) {
        // Each Watcher sits behind a unique_ptr so the address given to MakeWndMethod stays the
        // same when watches_ grows.
        watches_.push_back(std::make_unique<Watcher>(Watcher{control, control->WindowProc(), this}));
        control->SetWindowProc(MakeWndMethod<Watcher, &Watcher::Handle>(watches_.back().get()));
    }
    std::vector<Notice> seen;

private:
    struct Watcher {
        TControl* control;
        TWndMethod saved;
        NoticeLog* log;
        // Recording before passing on keeps seen in arrival order even when handling one message
        // sends another.
        void Handle(TMessage& m) {
            if (std::find(log->kinds_.begin(), log->kinds_.end(), m.Msg) != log->kinds_.end())
                log->seen.push_back({control, m.Msg, m.LParam});
            saved(m);
        }
    };
    std::vector<UINT> kinds_;
    std::vector<std::unique_ptr<Watcher>> watches_;
};

// Real mouse input: an absolute move of the system cursor, as a user's mouse makes it.
void MoveMouseTo(POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the screen; adding half the width rounds. On a
    // 1920-wide screen, x 960 gives (960 * 65535 + 960) / 1919 = 32785.
    input.mi.dx =
        static_cast<LONG>((screen.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy =
        static_cast<LONG>((screen.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// Pumps until `done` holds or a few seconds passed (the system may report leaving late).
template <class Done>
void PumpUntil(Done done) {
    // At most 150 rounds of 20 ms, about three seconds.
    for (int i = 0; i < 150 && !done(); ++i) {
        testing_support::Pump();
        Sleep(20);
    }
}

// Pumps for longer than the system takes to notice that the mouse left a window.
void Linger() {
    // 35 rounds of 20 ms, about 0.7 seconds.
    for (int i = 0; i < 35; ++i) {
        testing_support::Pump();
        Sleep(20);
    }
}

TEST_F(Controls, RealMouseEntersAndLeavesWindowedAndGraphicControlsInOrder) {
    auto* first = Add<TPanel>(20, 20, 100, 60);
    auto* second = Add<TPanel>(140, 20, 100, 60);
    auto* label = Add<TLabel>();
    label->SetAutoSize(false);
    label->SetBounds(20, 120, 100, 20);
    label->SetCaption(L"label");
    form->Show();
    // The form is brought to the front so the points the test moves to fall on it.
    SetForegroundWindow(form->Handle());
    RECT frame{};
    GetWindowRect(form->Handle(), &frame);
    // 40 pixels past the frame's bottom-right corner, off the form.
    const POINT outside{frame.right + 40, frame.bottom + 40};
    MoveMouseTo(outside);
    Linger();  // whatever the cursor did over the new form ends here

    // The log is made after Linger, so notices from the cursor's earlier path are never recorded.
    NoticeLog log{CM_MOUSEENTER, CM_MOUSELEAVE};
    for (TControl* c : std::initializer_list<TControl*>{form.get(), first, second, label}) log.Watch(c);
    auto inForm = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(form->Handle(), &p);
        return p;
    };
    const Notice enterFirst{first, CM_MOUSEENTER, 0}, leaveFirst{first, CM_MOUSELEAVE, 0};
    const Notice enterSecond{second, CM_MOUSEENTER, 0}, leaveSecond{second, CM_MOUSELEAVE, 0};
    const Notice enterForm{form.get(), CM_MOUSEENTER, 0}, leaveForm{form.get(), CM_MOUSELEAVE, 0};
    const Notice enterLabel{label, CM_MOUSEENTER, 0}, leaveLabel{label, CM_MOUSELEAVE, 0};
    struct Step {
        POINT to;
        std::vector<Notice> then;  // what the move adds to the log
    };
    // The first panel spans x 20 to 119 and the second x 140 to 239, both at y 20 to 79. The label
    // spans y 120 to 139, and (300, 200) is bare form.
    const Step steps[] = {
        {inForm(70, 50), {enterFirst}},
        {inForm(190, 50), {leaveFirst, enterSecond}},  // from one window straight into the other
        {inForm(300, 200), {leaveSecond, enterForm}},
        {inForm(70, 130), {enterLabel}},  // a graphic child: the form stays entered
        {inForm(300, 200), {leaveLabel}},
        {inForm(70, 130), {enterLabel}},
        {outside, {leaveLabel, leaveForm}},  // off the form: the system's leave notice
    };
    std::vector<Notice> expected;
    // expected grows step by step. The test pumps until the log has at least that many entries, so
    // each move is handled before the next one.
    for (const Step& step : steps) {
        expected.insert(expected.end(), step.then.begin(), step.then.end());
        MoveMouseTo(step.to);
        PumpUntil([&] { return log.seen.size() >= expected.size(); });
    }
    Linger();  // nothing more comes late
    // The whole sequence is compared, so order matters and any extra or late notice fails.
    EXPECT_EQ(log.seen, expected);
}

TEST_F(Controls, FocusMovingBetweenEditsTellsTheFirstItWasLeftAndEveryControlOfTheChange) {
    auto* first = Add<TEdit>(10, 10, 100, 22);
    auto* group = Add<TGroupBox>(10, 40, 200, 80);
    auto* second = Add<TEdit>(10, 20, 100, 22, group);
    auto* label = Add<TLabel>(120, 20, 60, 13, group);
    form->Show();
    SetForegroundWindow(form->Handle());
    first->SetFocus();
    // Focus is set before the log exists, so the first edit's own focus notices are not recorded.
    testing_support::Pump();

    NoticeLog log{CM_EXIT, CM_FOCUSCHANGED};
    // The label cannot take focus but is watched too; it must still get CM_FOCUSCHANGED.
    for (TControl* c : std::initializer_list<TControl*>{form.get(), first, group, second, label}) log.Watch(c);
    second->SetFocus();
    testing_support::Pump();
    // CM_FOCUSCHANGED carries the newly focused control as its lparam.
    const auto to = [](TControl* c) { return reinterpret_cast<LPARAM>(c); };
    // The control that had the focus first, then the form and everything below it, nested ones too.
    const std::vector<Notice> moved{{first, CM_EXIT, 0},
                                    {form.get(), CM_FOCUSCHANGED, to(second)},
                                    {first, CM_FOCUSCHANGED, to(second)},
                                    {group, CM_FOCUSCHANGED, to(second)},
                                    {second, CM_FOCUSCHANGED, to(second)},
                                    {label, CM_FOCUSCHANGED, to(second)}};
    EXPECT_EQ(log.seen, moved);

    // The focus goes to another form and comes back to the same edit: nobody left it for
    // another control of this form, so there is no CM_EXIT, only the change.
    std::unique_ptr<TTestForm> other(TCustomForm::Create<TTestForm>(nullptr));
    auto* elsewhere = new TEdit(other.get());
    elsewhere->SetParent(other.get());
    other->Show();
    SetForegroundWindow(other->Handle());
    elsewhere->SetFocus();
    testing_support::Pump();
    // Cleared after focus went to the other form, so only the notices of the return are checked.
    log.seen.clear();
    SetForegroundWindow(form->Handle());
    second->SetFocus();
    testing_support::Pump();
    EXPECT_TRUE(std::none_of(log.seen.begin(), log.seen.end(), [](const Notice& n) { return n.msg == CM_EXIT; }));
    // At least one change must name the second edit; more than one is allowed.
    EXPECT_TRUE(std::count(log.seen.begin(), log.seen.end(), Notice{second, CM_FOCUSCHANGED, to(second)}) >= 1);
}

TEST_F(Controls, BiDiModeIsPublishedAndFollowsTheParentUntilSet) {
    auto* group = Add<TGroupBox>();
    auto* check = Add<TCheckBox>(group);
    auto* bar = Add<TStatusBar>();
    TStatusPanel* panel = bar->Panels().Add();
    TStatusPanel* own = bar->Panels().Add();
    // This panel sets its own mode, so it stops following the status bar.
    own->SetBiDiMode(TBiDiMode::bdRightToLeftReadingOnly);

    EXPECT_EQ(GetEnumPropByName(check, L"BiDiMode"), L"bdLeftToRight");
    SetPropByName(form.get(), L"bidimode", L"bdRightToLeft");
    struct Case {
        TObject* object;
        const wchar_t* mode;
        const wchar_t* parentMode;
    };
    const Case followingTheForm[] = {
        {form.get(), L"bdRightToLeft", L"False"},     {group, L"bdRightToLeft", L"True"},
        {check, L"bdRightToLeft", L"True"},  // through the group box
        {panel, L"bdRightToLeft", L"True"},  // through its status bar
        {own, L"bdRightToLeftReadingOnly", L"False"},
    };
    for (const Case& c : followingTheForm) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - followingTheForm));
        EXPECT_EQ(GetEnumPropByName(c.object, L"BiDiMode"), c.mode);
        EXPECT_EQ(GetEnumPropByName(c.object, L"ParentBiDiMode"), c.parentMode);
    }
    // Setting BiDiMode directly clears the group's ParentBiDiMode, and the check box follows the
    // group to left-to-right.
    SetPropByName(group, L"BiDiMode", L"bdLeftToRight");
    EXPECT_EQ(check->BiDiMode(), TBiDiMode::bdLeftToRight);
    EXPECT_FALSE(group->ParentBiDiMode());
    // Turning ParentBiDiMode back on brings the form's right-to-left down through the group again.
    SetPropByName(group, L"ParentBiDiMode", L"True");
    EXPECT_EQ(check->BiDiMode(), TBiDiMode::bdRightToLeft);
    // Turning ParentBiDiMode off keeps what the control showed.
    check->SetParentBiDiMode(false);
    form->SetBiDiMode(TBiDiMode::bdLeftToRight);
    EXPECT_EQ(check->BiDiMode(), TBiDiMode::bdRightToLeft);
    // The panel still follows the form through its status bar, so it changes while the detached
    // check box does not.
    EXPECT_EQ(panel->BiDiMode(), TBiDiMode::bdLeftToRight);
}

}  // namespace
}  // namespace tk
