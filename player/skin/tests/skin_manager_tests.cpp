// The skin manager over real windows of this thread (toolkit forms, raw windows, dialogs and a
// message box), with a form-skinner double that records what the manager asks of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control_atom.h"
#include "control_of_window.h"
#include "form.h"
#include "gui_test_environment.h"
#include "install_skin_manager.h"
#include "panel.h"
#include "skin_data.h"
#include "skin_manage.h"

namespace skin::testing {
namespace {

// Every call a skinner double hears, in order: "Recolor 2" is the second skinner made.
std::vector<std::string>& Calls() {
    // Function-local static, so it is built on first use and shared by every skinner of the
    // process; SetUp clears it, so each test sees only the calls made during that test.
    static std::vector<std::string> calls;
    return calls;
}

// The request's form is passed as the component owner, so deleting that form deletes this skinner
// too. A raw window gives a null form and so no owner. Each interface method answers from the
// stored request or records its own name.
class RecordingSkinner : public tk::TComponent, public IFormSkinner {
public:
    // number is the skinner's 1-based place in Made() when it was made, so "Free 2" always means
    // the second skinner the factory built.
    RecordingSkinner(const FormSkinnerRequest& request, int number)
        : tk::TComponent(request.Form), request_(request), number_(number) {}
    // Records "Free" before telling the manager, so in Calls() the free of a skinner comes after
    // whatever the manager asked of it. ForgetForm keeps the manager's list from holding this
    // pointer once it is gone.
    ~RecordingSkinner() override {
        Record("Free");
        // The manager is reached only when SkinManager() returns one; ResetSkinManager and the
        // destroy test free skinners while the manager is being torn down.
        if (ISkinManager* manager = SkinManager()) manager->ForgetForm(this);
    }

    HWND WindowHandle() const override { return request_.Window; }
    TSkinData* SkinData() const override { return request_.Data; }
    // Tests set state to ssDestroyed to make the manager treat the skinner's window as gone.
    int SkinState() const override { return state; }
    int ManagerTag() const override { return request_.ManagerTag; }
    uint8_t FormKind() const override { return 0; }
    void ComputeBorders() override { Record("ComputeBorders"); }
    // The name is recorded before onRecolor runs, so any call the callback causes (such as "Free
    // 2") follows "Recolor N" in Calls().
    void Recolor() override {
        Record("Recolor");
        if (onRecolor) onRecolor();
    }
    void Unskin() override { Record("Unskin"); }
    void UnskinForDestroy() override { Record("UnskinForDestroy"); }
    void FreeCaptionButtons() override { Record("FreeCaptionButtons"); }
    void SkinWindowByClass(HWND) override { Record("SkinWindowByClass"); }

    const FormSkinnerRequest& Request() const { return request_; }
    int state = ssSkinned;
    std::function<void()> onRecolor;

private:
    // Builds entries of the form "<what> <number>", for example "ComputeBorders 3".
    void Record(const char* what) const { Calls().push_back(std::string(what) + " " + std::to_string(number_)); }

    FormSkinnerRequest request_;
    int number_;
};

// The skinners the factory made, in order; entries are not owned (the manager frees them).
std::vector<RecordingSkinner*>& Made() {
    static std::vector<RecordingSkinner*> made;
    return made;
}

// The number is Made().size() + 1 taken before the push, so the first skinner of a test is 1, the
// next is 2, and so on.
IFormSkinner* RecordingFactory(const FormSkinnerRequest& request) {
    auto* skinner = new RecordingSkinner(request, static_cast<int>(Made().size()) + 1);
    Made().push_back(skinner);
    return skinner;
}

// Counts the skinners whose request named this handle. A value of 2 would mean the same window was
// skinned twice, which the rows below rule out.
int RequestsFor(HWND window) {
    return static_cast<int>(std::count_if(Made().begin(), Made().end(),
                                          [window](RecordingSkinner* s) { return s->Request().Window == window; }));
}

using tk::testing_support::Pump;

// The executable's own module, which is the module the hook accepts for raw windows.
HINSTANCE OurModule() {
    return GetModuleHandleW(nullptr);
}
// kernel32 is loaded in every Win32 process, so it serves as a module that is not ours. Classes
// and dialogs are made in it to see how the manager treats windows of another module.
HINSTANCE OtherModule() {
    return GetModuleHandleW(L"kernel32.dll");
}

// Registers each class name once per module. Later calls find the class through GetClassInfoW and
// return, so rows and tests can reuse a name. DefWindowProcW gives the window no behaviour of its
// own.
void EnsureClass(const wchar_t* name, HINSTANCE instance) {
    WNDCLASSW existing{};
    if (GetClassInfoW(instance, name, &existing)) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
}

// Returns FALSE for every message, so the dialog manager's default handling does all the work.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Answers 1 to SKIN_QUERY, standing in for a window that already reports itself skinned; every
// other message goes to the default procedure.
LRESULT CALLBACK AnswersSkinQuery(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return m == SKIN_QUERY ? 1 : DefWindowProcW(w, m, wp, lp);
}

// The message box is modal: a thread timer, run by its own message loop, finds it and closes it.
HWND g_messageBox = nullptr;
// Runs on each timer tick inside MessageBoxW's modal loop. It finds the box by the dialog class
// and the title the test passes; before the box exists it returns and waits for the next tick.
// Posting IDOK ends the modal loop.
void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", L"manager test");
    if (box == nullptr) return;
    // The handle is kept for the assertions after MessageBoxW returns; RequestsFor only compares
    // handle values, so the box being gone by then does not matter.
    g_messageBox = box;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A small in-memory dialog template: no controls, no font.
HWND MakeDialog(DWORD style, HINSTANCE instance) {
    // The vector is zero-filled, so cdit, x and y stay 0. The four extra WORDs are the empty menu,
    // class and title entries plus padding.
    std::vector<WORD> tpl(sizeof(DLGTEMPLATE) / sizeof(WORD) + 4, 0);  // + menu, class, title (, pad)
    auto* t = reinterpret_cast<DLGTEMPLATE*>(tpl.data());
    // WS_VISIBLE is cleared so the dialog first shows, and is first activated, inside Activate.
    // DS_SETFONT is cleared because the template holds no font entry after the title.
    t->style = style & ~static_cast<DWORD>(WS_VISIBLE | DS_SETFONT);
    t->cx = 120;
    t->cy = 80;
    // The instance passed here is the module the dialog names, which the "#32770 of another
    // module" row depends on.
    return CreateDialogIndirectParamW(instance, t, nullptr, QuietDialogProc, 0);
}

// These are the exact styles the rows give to #32770 dialogs; the row that ORs 0x200 into the
// first one expects no skinning.
constexpr DWORD kMessageBoxStyle = 0x84C801C4;
constexpr DWORD kFileDialogStyle = 0x86C800C4;

class SkinManagerTest : public ::testing::Test {
public:
    // InstallSkinManager comes before NewData because the data's Loaded works with the installed
    // manager (the hook test shows it installs the hook). manager_ is then read back from
    // SkinManager().
    void SetUp() override {
        ResetSkinManager();
        Calls().clear();
        Made().clear();
        InstallSkinManager(RecordingFactory);
        main_ = NewData(TSkinFormType::sfMainform);
        manager_ = static_cast<TSkinManage*>(SkinManager());
    }

    // Order matters. Raw windows go first, then forms newest first while the manager still exists,
    // so the skinners they own can call ForgetForm. The manager is reset next, and only then is
    // the skin data deleted. The factory is cleared and leftover messages are pumped.
    void TearDown() override {
        for (HWND w : windows_)
            if (IsWindow(w)) DestroyWindow(w);
        for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
        ResetSkinManager();
        for (auto it = datas_.rbegin(); it != datas_.rend(); ++it) delete *it;
        SetSkinManagerFactory({});
        Pump();
    }

    // A component with a skin, loaded as if streamed with its form (owner).
    TSkinData* NewData(TSkinFormType type, tk::TComponent* owner = nullptr) {
        // A data object with an owner is deleted by that owner, so only ownerless ones are tracked
        // in datas_ for TearDown.
        auto* data = new TSkinData(owner);
        data->SetSkinFormtype(type);
        data->NoSkin = false;
        // Loaded is called by hand to finish setup as streaming would; the tests then expect the
        // data to be known to the manager as main, dialog or form-only skin.
        data->Loaded();
        if (owner == nullptr) datas_.push_back(data);
        return data;
    }

    tk::TForm* NewForm(int tag = 0) {
        auto* form = new tk::TForm(nullptr);
        form->SetTag(tag);
        // A nonzero size matters because the rules skip zero-area windows.
        form->SetBounds(80, 80, 300, 200);
        forms_.push_back(form);
        return form;
    }

    // An overlapped window gets the system's minimum size; a popup keeps the size it is given.
    HWND NewWindow(const wchar_t* className, HINSTANCE instance = OurModule(), int width = 200, int height = 150) {
        EnsureClass(className, instance);
        // Example: NewWindow(L"MgrPlain", OurModule(), 0, 0) makes a 0x0 WS_POPUP at (60, 60),
        // which is the zero-area row.
        const DWORD style = width == 0 || height == 0 ? WS_POPUP : WS_OVERLAPPEDWINDOW;
        HWND w =
            CreateWindowExW(0, className, L"test", style, 60, 60, width, height, nullptr, nullptr, instance, nullptr);
        // The handle is recorded even when null; TearDown's IsWindow check skips it.
        windows_.push_back(w);
        return w;
    }

    HWND NewDialog(DWORD style, HINSTANCE instance = OurModule()) {
        HWND w = MakeDialog(style, instance);
        windows_.push_back(w);
        return w;
    }

    // Shows the window, which activates it: the hook sees HCBT_ACTIVATE.
    static void Activate(HWND window) {
        ShowWindow(window, SW_SHOW);
        // SetActiveWindow runs only when showing did not already activate the window. Pump lets
        // the hook and any posted messages run before the caller asserts.
        if (GetActiveWindow() != window) SetActiveWindow(window);
        Pump();
    }

    TSkinManage& Manager() { return *manager_; }

    // The first sfMainform component, made in SetUp; the unregister test deletes it and sets this
    // to null.
    TSkinData* main_ = nullptr;
    // Tests that replace or free the manager update or null this; TearDown does not read it.
    TSkinManage* manager_ = nullptr;
    std::vector<TSkinData*> datas_;
    std::vector<tk::TForm*> forms_;
    std::vector<HWND> windows_;
};

// ---- the hook's rules ----------------------------------------------------------------------

struct HookCase {
    const char* name;
    // Builds the row's window through the fixture, so the window is recorded for TearDown.
    std::function<HWND(SkinManagerTest&)> make;
    // Expected outcome: one skinner for the window and a manager lookup that finds it, or neither.
    bool skinned;
};

// Rows run in order in one fixture, so windows pile up and each row checks only its own handle.
// The xoPreview bit set in the sixth row stays set for the later rows.
TEST_F(SkinManagerTest, HookSkinsAtFirstActivationOnlyTheWindowsTheRulesAllow) {
    const std::vector<HookCase> cases = {
        {"toolkit form", [](SkinManagerTest& t) { return t.NewForm()->Handle(); }, true},
        {"toolkit form with Tag 99", [](SkinManagerTest& t) { return t.NewForm(99)->Handle(); }, false},
        {"raw window of this module", [](SkinManagerTest& t) { return t.NewWindow(L"MgrPlain"); }, true},
        {"the application window's class", [](SkinManagerTest& t) { return t.NewWindow(L"TApplication"); }, false},
        {"a preview class without xoPreview",
         [](SkinManagerTest& t) {
             SkinManagerTest& h = t;
             h.main_->SetOptions(h.main_->Options() & ~SetBit(xoPreview));
             return h.NewWindow(L"TfrmPreview");
         },
         false},
        {"a preview class with xoPreview",
         [](SkinManagerTest& t) {
             SkinManagerTest& h = t;
             h.main_->SetOptions(h.main_->Options() | SetBit(xoPreview));
             return h.NewWindow(L"TfrmPreview2");
         },
         true},
        {"a popup edit window", [](SkinManagerTest& t) { return t.NewWindow(L"TcxPopupEditPopupWindowX"); }, false},
        {"zero-area window", [](SkinManagerTest& t) { return t.NewWindow(L"MgrPlain", OurModule(), 0, 0); }, false},
        {"#32770 with style 0x200", [](SkinManagerTest& t) { return t.NewDialog(kMessageBoxStyle | 0x200); }, false},
        {"#32770 with the message box's style", [](SkinManagerTest& t) { return t.NewDialog(kMessageBoxStyle); }, true},
        {"#32770 with the file dialog's style", [](SkinManagerTest& t) { return t.NewDialog(kFileDialogStyle); }, true},
        {"raw window of another module", [](SkinManagerTest& t) { return t.NewWindow(L"MgrForeign", OtherModule()); },
         false},
        {"#32770 of another module", [](SkinManagerTest& t) { return t.NewDialog(kFileDialogStyle, OtherModule()); },
         true},
        {"toolkit form whose window names another module",
         [](SkinManagerTest& t) {
             // Rewriting GWLP_HINSTANCE makes the window name kernel32. The row still expects
             // skinning, unlike the raw window of another module.
             HWND w = t.NewForm()->Handle();
             SetWindowLongPtrW(w, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(OtherModule()));
             return w;
         },
         true},
    };
    // Skinning is switched on once, before the first row, so every row runs with the manager
    // started by that row's activation or an earlier one.
    Manager().SetSkinning(true);
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = c.make(*this);
        ASSERT_NE(window, nullptr);
        Activate(window);
        // Without this guard a row expecting no skinner would pass even if the hook never saw the
        // window activate.
        ASSERT_EQ(GetActiveWindow(), window) << "the window was never activated, so the row shows nothing";
        EXPECT_EQ(RequestsFor(window), c.skinned ? 1 : 0);
        // The factory's count and the manager's own lookup must agree, so a skinner made but not
        // listed, or listed without a request, fails.
        EXPECT_EQ(Manager().FindFormSkinner(window) != nullptr, c.skinned);
    }
}

TEST_F(SkinManagerTest, FirstActivationStartsTheManagerAndASecondOneMakesNoSecondSkinner) {
    Manager().SetSkinning(true);
    // No window has been activated yet in this test, so the state is still 0.
    ASSERT_EQ(Manager().ActivationState(), 0);
    tk::TForm* a = NewForm();
    tk::TForm* b = NewForm();
    a->Show();
    Pump();
    // Showing a activates it; the state moves from 0 to 1 on that first activation.
    EXPECT_EQ(Manager().ActivationState(), 1);
    b->Show();
    Pump();
    // Activating both forms again after their first activation must not make new skinners; the
    // counts below stay at 1.
    Activate(a->Handle());
    Activate(b->Handle());
    EXPECT_EQ(RequestsFor(a->Handle()), 1);
    EXPECT_EQ(RequestsFor(b->Handle()), 1);
    ASSERT_EQ(Made().size(), 2u);
    // The toolkit form is handed over as the form, with the window's class and the main skin.
    EXPECT_EQ(Made()[0]->Request().Form, a);
    EXPECT_EQ(Made()[0]->Request().ClassText, L"TForm");
    EXPECT_EQ(Made()[0]->Request().Data, main_);
}

TEST_F(SkinManagerTest, NothingIsSkinnedWhileSkinningIsOff) {
    // The hook still sees the activation, and the state below reaches 1, but with skinning off the
    // factory is never called.
    Manager().SetSkinning(false);
    tk::TForm* form = NewForm();
    form->Show();
    Pump();
    EXPECT_EQ(Manager().ActivationState(), 1);
    EXPECT_TRUE(Made().empty());
}

TEST_F(SkinManagerTest, SkinningPostsTheStartMessageToTheWindow) {
    Manager().SetSkinning(true);
    HWND window = NewWindow(L"MgrPlain");
    // SkinFormNow skins at once, with no activation needed.
    ASSERT_TRUE(Manager().SkinFormNow(window));
    MSG start{};
    // The filter takes only SKIN_START addressed to this window, and PM_REMOVE takes it off the
    // queue.
    ASSERT_TRUE(PeekMessageW(&start, window, SKIN_START, SKIN_START, PM_REMOVE));
    EXPECT_EQ(start.wParam, 0u);
    EXPECT_EQ(start.lParam, kSkinStartDelay);
    EXPECT_EQ(Made()[0]->Request().Form, nullptr);  // a raw window is attached as a plain window
}

// The manager asks the window first; a window answering SKIN_QUERY with 1 gets no skinner and
// SkinFormNow returns false.
TEST_F(SkinManagerTest, AWindowThatAnswersTheSkinQueryIsNotSkinnedAgain) {
    Manager().SetSkinning(true);
    static const wchar_t* kClass = L"MgrAlreadySkinned";
    WNDCLASSW wc{};
    wc.lpfnWndProc = AnswersSkinQuery;
    wc.hInstance = OurModule();
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, kClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, OurModule(), nullptr);
    windows_.push_back(window);
    EXPECT_FALSE(Manager().SkinFormNow(window));
    EXPECT_TRUE(Made().empty());
}

TEST_F(SkinManagerTest, AMessageBoxIsSkinnedWhileItIsUp) {
    Manager().SetSkinning(true);
    g_messageBox = nullptr;
    // A thread timer with no window calls CloseMessageBox every 100 ms from whatever message loop
    // the thread runs, here the box's own loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseMessageBox);
    // Blocks until the timer posts IDOK. While the box is up, its activation reaches the hook and
    // it is skinned.
    MessageBoxW(nullptr, L"skinned?", L"manager test", MB_OK);
    KillTimer(nullptr, timer);
    ASSERT_NE(g_messageBox, nullptr);
    ASSERT_EQ(RequestsFor(g_messageBox), 1);
    EXPECT_EQ(Made()[0]->Request().ClassText, L"#32770");
}

TEST_F(SkinManagerTest, ASizeGripMadeInASkinnedFormIsHandedToTheFormsSkinner) {
    Manager().SetSkinning(true);
    tk::TForm* form = NewForm();
    ASSERT_TRUE(Manager().SkinFormNow(form->Handle()));
    // Creating child scrollbars in the skinned form reaches the manager. Only the SBS_SIZEGRIP one
    // is handed to skinner 1, so the count of "SkinWindowByClass 1" is exactly 1, not 2.
    HWND grip = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | SBS_SIZEGRIP, 0, 0, 16, 16, form->Handle(), nullptr,
                                OurModule(), nullptr);
    HWND bar =
        CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD, 0, 20, 100, 16, form->Handle(), nullptr, OurModule(), nullptr);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "SkinWindowByClass 1"), 1);
    DestroyWindow(grip);
    DestroyWindow(bar);
}

TEST_F(SkinManagerTest, AToolkitControlThatIsNotAFormIsSkinnedAsAPlainWindow) {
    Manager().SetSkinning(true);
    tk::TForm* form = NewForm();
    // ControlOfWindow maps a toolkit window back to its control and gives null for a null handle.
    EXPECT_EQ(ControlOfWindow(form->Handle()), form);
    EXPECT_EQ(ControlOfWindow(nullptr), nullptr);
    // A top-level window that the toolkit made for some other control (a hint window, say).
    tk::TPanel panel(nullptr);
    HWND window = NewWindow(L"MgrPlain");
    tk::AttachControl(window, &panel);
    ASSERT_EQ(ControlOfWindow(window), &panel);
    panel.SetTag(99);
    // A Tag of 99 refuses skinning here just as it does for a TForm in the hook rows.
    EXPECT_FALSE(Manager().SkinFormNow(window)) << "its Tag counts like a form's";
    panel.SetTag(0);
    ASSERT_TRUE(Manager().SkinFormNow(window));
    // The control is not a TForm, so the request carries no form and no component owner for the
    // skinner.
    EXPECT_EQ(Made()[0]->Request().Form, nullptr);
    tk::DetachControl(window);
}

TEST_F(SkinManagerTest, AnMdiChildIsSkinnedAsItIsMadeAndAnyOtherChildNever) {
    Manager().SetSkinning(true);
    HWND frame = NewWindow(L"MgrPlain");
    // Zeroed: no window menu and a first child id of 0, which is all MDICLIENT needs here.
    CLIENTCREATESTRUCT client{};
    HWND mdiClient = CreateWindowExW(0, L"MDICLIENT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 180, 120, frame, nullptr,
                                     OurModule(), &client);
    ASSERT_NE(mdiClient, nullptr);
    HWND child = CreateMDIWindowW(L"MgrPlain", L"child", 0, 0, 0, 100, 80, mdiClient, OurModule(), 0);
    ASSERT_NE(child, nullptr);
    // Checked straight after CreateMDIWindowW, with no Activate and no SkinFormNow, so the
    // skinning happened during creation.
    EXPECT_EQ(RequestsFor(child), 1);
    HWND plainChild =
        CreateWindowExW(0, L"MgrPlain", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr, OurModule(), nullptr);
    // A plain WS_CHILD window is refused. Made() holding only the MDI child also shows that the
    // frame, never activated, has no skinner.
    EXPECT_FALSE(Manager().SkinFormNow(plainChild));
    EXPECT_EQ(Made().size(), 1u);
}

// ---- which skin data a window takes ----------------------------------------------------------

TEST_F(SkinManagerTest, SkinDataForPrefersTheFormsOwnThenDialogThenMainThenFirst) {
    tk::TForm* own = NewForm();
    HWND ownWindow = own->Handle();
    HWND other = NewForm()->Handle();
    TSkinData* dialog1 = NewData(TSkinFormType::sfDialog);
    TSkinData* dialog2 = NewData(TSkinFormType::sfDialog);
    TSkinData* main2 = NewData(TSkinFormType::sfMainform);
    TSkinData* only = NewData(TSkinFormType::sfOnlyThisForm, own);
    // Rows trace the order: the own form's sfOnlyThisForm component wins even for #32770.
    // Otherwise #32770 and TMessageForm take the later of the two dialog components (dialog2), and
    // TForm takes main2, the last sfMainform.
    struct Case {
        HWND window;
        const wchar_t* className;
        TSkinData* expected;
    } cases[] = {
        {ownWindow, L"TForm", only},                                     // the form's own component first
        {ownWindow, L"#32770", only},      {other, L"#32770", dialog2},  // the last sfDialog
        {other, L"TMessageForm", dialog2}, {other, L"TForm", main2},     // the last sfMainform
    };
    for (const Case& c : cases) {
        // &c - cases is the row's index, so a failure names its row.
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(Manager().SkinDataFor(c.window, c.className), c.expected);
    }
    (void)dialog1;
    // MainSkinData stays main_ even though SkinDataFor picked main2, so the two follow different
    // rules.
    EXPECT_EQ(Manager().MainSkinData(), main_);  // the first sfMainform is the main one
}

TEST_F(SkinManagerTest, SkinDataForFallsBackToTheFirstComponentAndToNone) {
    HWND window = NewWindow(L"MgrPlain");
    // A fresh manager knows no components, so the first lookup returns null.
    ResetSkinManager();
    InstallSkinManager(RecordingFactory);
    auto& manager = static_cast<TSkinManage&>(EnsureSkinManager());
    EXPECT_EQ(manager.SkinDataFor(window, L"TForm"), nullptr);
    TSkinData* dll = NewData(TSkinFormType::sfDLL);
    NewData(TSkinFormType::sfDialog);
    // With no own, dialog or main component for a TForm, the lookup falls back to the first one
    // registered, the sfDLL one, not the later sfDialog.
    EXPECT_EQ(manager.SkinDataFor(window, L"TForm"), dll);
    // Keeps manager_ pointing at the live manager; the one from SetUp was freed by the reset.
    manager_ = &manager;
}

TEST_F(SkinManagerTest, AComponentWithoutASkinSkinsNothing) {
    Manager().SetSkinning(true);
    // main_ is the only component, so with NoSkin set no data is left to skin with.
    main_->NoSkin = true;
    EXPECT_FALSE(Manager().SkinFormNow(NewWindow(L"MgrPlain")));
}

// ---- deferred actions ------------------------------------------------------------------------

TEST_F(SkinManagerTest, BeforeTheFirstActivationARequestOnlySwitchesSkinning) {
    // While ActivationState is 0, RequestAction only sets the Skinning flag: Skin sets it, Unskin
    // clears it, Refresh leaves it. The delay is ignored and the timer is never started.
    ASSERT_FALSE(Manager().TimerEnabled());  // the timer starts disabled
    Manager().RequestAction(SkinAction::Skin, 250);
    EXPECT_TRUE(Manager().Skinning());
    EXPECT_FALSE(Manager().TimerEnabled());
    Manager().RequestAction(SkinAction::Unskin, 250);
    EXPECT_FALSE(Manager().Skinning());
    EXPECT_FALSE(Manager().TimerEnabled());
    Manager().RequestAction(SkinAction::Refresh, 250);
    EXPECT_FALSE(Manager().Skinning());
    EXPECT_FALSE(Manager().TimerEnabled());
}

TEST_F(SkinManagerTest, OnceRunningTheTimerCarriesTheRequestOut) {
    tk::TForm* form = NewForm();
    form->Show();
    Pump();
    ASSERT_EQ(Manager().ActivationState(), 1);
    // SetUp never switched skinning on, so the first activation made no skinner.
    ASSERT_TRUE(Made().empty()) << "skinning is still off";
    Manager().SetPendingSkinData(main_);
    Manager().RequestAction(SkinAction::Skin, 50);
    EXPECT_TRUE(Manager().TimerEnabled());
    // Waits at most 100 × 20 ms, about 2 s. Pumping lets the timer message run the action, which
    // clears PendingSkinData when done.
    for (int i = 0; i < 100 && Manager().PendingSkinData() != nullptr; ++i) {
        Sleep(20);
        Pump();
    }
    EXPECT_EQ(Manager().PendingSkinData(), nullptr);
    EXPECT_FALSE(Manager().TimerEnabled());
    EXPECT_TRUE(Manager().Skinning());
    EXPECT_EQ(RequestsFor(form->Handle()), 1);
    EXPECT_FALSE(Manager().SkinningAll());
}

TEST_F(SkinManagerTest, SkinAllSkinsEveryVisibleForm) {
    tk::TForm* shown = NewForm();
    tk::TForm* hidden = NewForm();
    shown->Show();
    Pump();
    Manager().SetPendingSkinData(main_);
    Manager().RequestAction(SkinAction::Skin, 250);
    // DoDeferredAction runs the pending action at once instead of waiting for the timer.
    Manager().DoDeferredAction();
    EXPECT_EQ(RequestsFor(shown->Handle()), 1);
    // The hidden form was never given a window; skinning all forms does not create handles, so
    // Made() has one entry.
    EXPECT_FALSE(hidden->HandleAllocated());
    EXPECT_EQ(Made().size(), 1u);
}

TEST_F(SkinManagerTest, UnskinAllUnskinsRepaintsAndFreesEveryForm) {
    Manager().SetSkinning(true);
    tk::TForm* form = NewForm();
    ASSERT_TRUE(Manager().SkinFormNow(form->Handle()));
    ASSERT_TRUE(Manager().SkinFormNow(NewWindow(L"MgrPlain")));
    Manager().SetPendingSkinData(main_);
    Manager().RequestAction(SkinAction::Unskin, 250);
    Manager().DoDeferredAction();
    EXPECT_FALSE(Manager().Skinning());
    EXPECT_TRUE(Manager().FormSkinners().empty());
    // Each skinner is unskinned and then freed, in the order made, before the next one starts.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Unskin 1", "Free 1", "Unskin 2", "Free 2"}));
    // The skinner was a component of the form; freeing it removes it from the form's list.
    EXPECT_EQ(form->ComponentCount(), 0) << "the skinner left its form";
    EXPECT_EQ(Manager().PendingSkinData(), nullptr);
}

TEST_F(SkinManagerTest, RefreshRebuildsTheBordersOfAllThenRecoloursAll) {
    Manager().SetSkinning(true);
    TSkinData* dialog = NewData(TSkinFormType::sfDialog);
    ASSERT_TRUE(Manager().SkinFormNow(NewForm()->Handle()));
    // The middle skinner (2) takes the dialog component, so a refresh of main_ leaves it out.
    ASSERT_TRUE(Manager().SkinFormNow(NewDialog(kMessageBoxStyle)));  // takes the dialog component
    ASSERT_TRUE(Manager().SkinFormNow(NewForm()->Handle()));
    Manager().SetPendingSkinData(main_);
    Manager().RequestAction(SkinAction::Refresh, 250);
    Manager().DoDeferredAction();
    // All matching skinners get ComputeBorders before any gets Recolor; skinner 2 gets neither
    // because its data is not the pending one.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ComputeBorders 1", "ComputeBorders 3", "Recolor 1", "Recolor 3"}));
    (void)dialog;
}

TEST_F(SkinManagerTest, ARecolorThatActivatesANewWindowOrFreesAFormDoesNotDerailTheWalk) {
    Manager().SetSkinning(true);
    tk::TForm* first = NewForm();
    tk::TForm* doomed = NewForm();
    ASSERT_TRUE(Manager().SkinFormNow(first->Handle()));
    ASSERT_TRUE(Manager().SkinFormNow(doomed->Handle()));
    tk::TForm* late = NewForm();
    // Inside Recolor 1: showing late adds skinner 3 to the manager's list mid-walk, and deleting
    // doomed frees skinner 2 before it is recoloured.
    Made()[0]->onRecolor = [&] {
        late->Show();  // activates: the hook lists a new skinner in the middle of the walk
        Pump();
        // Taken out of forms_ so TearDown does not delete it a second time.
        forms_.erase(std::find(forms_.begin(), forms_.end(), doomed));
        delete doomed;  // frees the second skinner before the walk reaches it
    };
    Manager().SetPendingSkinData(main_);
    Manager().RequestAction(SkinAction::Refresh, 250);
    Manager().DoDeferredAction();
    // After "Recolor 1" come only "Free 2" from the callback, no Recolor for the freed skinner 2,
    // and no call for skinner 3, which was added during the walk.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ComputeBorders 1", "ComputeBorders 2", "Recolor 1", "Free 2"}));
    EXPECT_EQ(RequestsFor(late->Handle()), 1);
    // first and late remain; doomed's skinner has left the list.
    EXPECT_EQ(Manager().FormSkinners().size(), 2u);
}

TEST_F(SkinManagerTest, ActionsForOneFormTouchOnlyItsOwnComponentsSkinner) {
    tk::TForm* owner = NewForm();
    owner->Show();
    Pump();
    TSkinData* only = NewData(TSkinFormType::sfOnlyThisForm, owner);
    // Skinning is off, yet the Skin action for the form-only component below still skins its
    // owner.
    Manager().SetSkinning(false);
    Manager().SetPendingSkinData(only);
    Manager().RequestAction(SkinAction::Skin, 250);
    Manager().DoDeferredAction();
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(Made()[0]->Request().Data, only);
    ASSERT_TRUE(Manager().SkinFormNow(NewForm()->Handle()));  // a main-skinned form beside it
    Calls().clear();
    Manager().SetPendingSkinData(only);
    Manager().RequestAction(SkinAction::Refresh, 250);
    Manager().DoDeferredAction();
    // Refresh with the form-only component pending touches skinner 1 only; the main-skinned
    // skinner 2 gets no call.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ComputeBorders 1", "Recolor 1"}));
    Calls().clear();
    Manager().SetPendingSkinData(only);
    Manager().RequestAction(SkinAction::Unskin, 250);
    Manager().DoDeferredAction();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Unskin 1", "Free 1"}));
    // Unskinning the form-only component frees only skinner 1; skinner 2 stays listed.
    EXPECT_EQ(Manager().FormSkinners().size(), 1u);
}

// ---- lifetime --------------------------------------------------------------------------------

TEST_F(SkinManagerTest, FreeingAFormFreesItsSkinnerAndTheManagerForgetsIt) {
    Manager().SetSkinning(true);
    tk::TForm* form = NewForm();
    HWND window = form->Handle();
    ASSERT_TRUE(Manager().SkinFormNow(window));
    // The form is the last entry, so pop_back keeps TearDown from deleting it again.
    forms_.pop_back();
    delete form;
    // Deleting the form deletes the skinner it owns, whose destructor records "Free 1" and calls
    // ForgetForm; no Unskin is asked for.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Free 1"}));
    EXPECT_EQ(Manager().FindFormSkinner(window), nullptr);
    EXPECT_TRUE(Manager().FormSkinners().empty());
}

TEST_F(SkinManagerTest, TheNextSkinningFreesSkinnersWhoseWindowIsGone) {
    Manager().SetSkinning(true);
    HWND gone = NewWindow(L"MgrPlain");
    ASSERT_TRUE(Manager().SkinFormNow(gone));
    // The window still exists, but the manager goes by SkinState and treats skinner 1's window as
    // gone.
    Made()[0]->state = ssDestroyed;
    ASSERT_TRUE(Manager().SkinFormNow(NewWindow(L"MgrPlain")));
    // The next SkinFormNow first frees the stale skinner ("Free 1"); making skinner 2 records
    // nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Free 1"}));
    EXPECT_EQ(Manager().FormSkinners().size(), 1u);
}

TEST_F(SkinManagerTest, UnregisteringAComponentClearsItAsMainAndPending) {
    // A second sfMainform, registered after main_, becomes main once main_ is gone.
    TSkinData* second = NewData(TSkinFormType::sfMainform);
    tk::TForm* form = NewForm();
    form->Show();
    Pump();
    Manager().SetPendingSkinData(main_);
    Manager().RequestAction(SkinAction::Refresh, 250);
    ASSERT_TRUE(Manager().TimerEnabled());
    // main_ is the first entry of datas_, so it is removed there before deletion to keep TearDown
    // from deleting it again.
    datas_.erase(datas_.begin());
    delete main_;
    main_ = nullptr;
    EXPECT_EQ(Manager().PendingSkinData(), nullptr);
    // Unregistering the pending component also stops the timer, so its refresh never runs.
    EXPECT_FALSE(Manager().TimerEnabled());
    EXPECT_EQ(Manager().MainSkinData(), second);
    Manager().DoDeferredAction();  // nothing pending: nothing happens
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SkinManagerTest, TheHookNeverMakesWindowsForOtherForms) {
    tk::TForm* unshown = NewForm();
    // The component's owner is a form with no window; a lookup through this component must not
    // create one.
    NewData(TSkinFormType::sfOnlyThisForm, unshown);  // asks for its owner's window
    Manager().SetSkinning(true);
    tk::TForm* shown = NewForm();
    shown->Show();
    Pump();
    EXPECT_EQ(RequestsFor(shown->Handle()), 1);
    // Skinning the shown form left the unshown form without a window.
    EXPECT_FALSE(unshown->HandleAllocated());
}

TEST_F(SkinManagerTest, ASecondHookInstallKeepsTheFirstHook) {
    // The hook was installed during SetUp by the first component's Loaded.
    HHOOK first = Manager().HookHandle();
    ASSERT_NE(first, nullptr);
    NewData(TSkinFormType::sfMainform);  // its Loaded installs the hook again
    EXPECT_EQ(Manager().HookHandle(), first);
}

TEST_F(SkinManagerTest, DestroyLetsEverySkinnerGoLastFirstAndRemovesTheHook) {
    Manager().SetSkinning(true);
    ASSERT_TRUE(Manager().SkinFormNow(NewForm()->Handle()));
    ASSERT_TRUE(Manager().SkinFormNow(NewWindow(L"MgrPlain")));
    HHOOK hook = Manager().HookHandle();
    // Freeing the manager asks each skinner for UnskinForDestroy and frees it, newest first, and
    // then removes the hook.
    ResetSkinManager();
    // The manager is freed, so manager_ must not be used afterwards.
    manager_ = nullptr;
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UnskinForDestroy 2", "Free 2", "UnskinForDestroy 1", "Free 1"}));
    // forms_[0] is the form skinned first; its skinner component is gone.
    EXPECT_EQ(forms_[0]->ComponentCount(), 0);
    // The handle was already unhooked, so unhooking it again fails.
    EXPECT_FALSE(UnhookWindowsHookEx(hook)) << "the hook is already gone";
    // Windows activated now reach no manager.
    tk::TForm* after = NewForm();
    after->Show();
    Pump();
    // No hook and no manager remain, so showing a new form makes no third skinner.
    EXPECT_EQ(Made().size(), 2u);
}

}  // namespace
}  // namespace skin::testing
