// The window layer: Win32 class names, the ControlOfs property, the two-level dispatch with a
// replaceable WindowProc, subclass tolerance, callable instances and the error guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bit_btn.h"
#include "check_box.h"
#include "group_box.h"
#include "spin_edit.h"
#include "exceptions.h"
#include "control_atom.h"
#include "control_atom_name.h"
#include "gui_test_environment.h"
#include "object_instance.h"
#include "page_control.h"
#include "panel.h"
#include "status_bar.h"
#include "text_convert.h"
#include "tree_view.h"

namespace tk {
namespace {
using testing_support::ReportedErrors;
using testing_support::TTestForm;

// A message number in the WM_APP range that the controls do not handle themselves, so the trace
// shows exactly which levels it passed.
constexpr UINT kProbe = WM_APP + 0x50;
// Shared by all recorders below. Each check clears it just before sending the probe, so it holds
// one message's path.
std::vector<std::string> g_trace;

// Records the levels a probe message passes through.
template <class Base>
class Traced : public Base {
public:
    using Base::Base;
    // When set, WndProc throws while handling the probe, which exercises the error guard.
    bool throwOnProbe = false;
    // Set once, at the first message WndProc sees. It shows the ControlOfs property already exists
    // while creation messages are handled.
    UINT firstMessage = 0;
    HANDLE propertyAtFirstMessage = nullptr;

protected:
    void WndProc(TMessage& message) override {
        if (firstMessage == 0) {
            firstMessage = message.Msg;
            propertyAtFirstMessage = GetPropA(this->Handle(), MAKEINTATOM(ControlAtom()));
        }
        if (message.Msg == kProbe) {
            g_trace.push_back("WndProc");
            if (throwOnProbe) throw EInvalidOperation(L"probe failed");
        }
        // Forwarding keeps the real behaviour, so the trace records the order of levels without
        // replacing any of them.
        Base::WndProc(message);
    }
    void DefaultHandler(TMessage& message) override {
        if (message.Msg == kProbe) g_trace.push_back("default");
        Base::DefaultHandler(message);
    }
};

WNDPROC g_previousProc = nullptr;
// This is a Win32-level subclass. It records the probe and then forwards to the procedure it
// replaced, which the installer stored in g_previousProc.
LRESULT CALLBACK RecordingSubclass(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == kProbe) g_trace.push_back("subclass");
    return CallWindowProcA(g_previousProc, window, msg, wparam, lparam);
}

// A layer-level hook installed with SetWindowProc. It calls the method it saved, so dispatch goes
// on to WndProc.
struct Hook {
    TWndMethod saved;
    void Handle(TMessage& message) {
        if (message.Msg == kProbe) g_trace.push_back("hook");
        saved(message);
    }
};

class WindowLayer : public testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        // ReportedErrors collects what the error guard reports. Clearing it lets each test count
        // only its own errors.
        ReportedErrors().clear();
        form.reset(TCustomForm::Create<TTestForm>(nullptr));
        form->SetBounds(0, 0, 400, 300);
    }
    std::unique_ptr<TTestForm> form;
};

template <class C>
C* Make(TWinControl* parent) {
    // The owner is the parent's owner when there is one, otherwise the parent itself, so controls
    // on a form are owned by the form. The parent is set separately afterwards.
    auto* control = new C(parent->Owner() != nullptr ? parent->Owner() : parent);
    control->SetParent(parent);
    return control;
}

TEST_F(WindowLayer, WindowClassNamesInstanceAndControlProperty) {
    std::vector<TWinControl*> controls = {form.get(),
                                          Make<TPanel>(form.get()),
                                          Make<TButton>(form.get()),
                                          Make<TBitBtn>(form.get()),
                                          Make<TTreeView>(form.get()),
                                          Make<TStatusBar>(form.get()),
                                          Make<TCheckBox>(form.get()),
                                          Make<TRadioButton>(form.get()),
                                          Make<TGroupBox>(form.get()),
                                          Make<TEdit>(form.get()),
                                          Make<TSpinEdit>(form.get()),
                                          Make<TPageControl>(form.get())};
    // The tab sheet is attached to the page control, which is the last entry made above, before
    // its window is requested in the loop.
    auto* sheet = new TTabSheet(form.get());
    sheet->SetPageControl(static_cast<TPageControl*>(controls.back()));
    controls.push_back(sheet);
    char atomName[64] = {};
    // The global atom's name must equal ControlAtomName for this module and thread, so the
    // property name differs per module and per thread.
    GlobalGetAtomNameA(ControlAtom(), atomName, sizeof atomName);
    EXPECT_EQ(std::string(atomName),
              ControlAtomName(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)), GetCurrentThreadId()));
    for (TWinControl* control : controls) {
        HWND window = control->Handle();
        // Each window's Win32 class name must equal the toolkit class name in UTF-8. The class
        // must be registered to this module's instance and the window must be ANSI.
        std::string expected = WideToUtf8(control->ClassName());
        SCOPED_TRACE(expected);
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        EXPECT_EQ(std::string(className), expected);
        EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), GetModuleHandleA(nullptr));
        EXPECT_FALSE(IsWindowUnicode(window));
        // The property stores the control pointer itself, and ControlOfWindow must read back the
        // same pointer.
        EXPECT_EQ(GetPropA(window, MAKEINTATOM(ControlAtom())), reinterpret_cast<HANDLE>(control));
        EXPECT_EQ(ControlOfWindow(window), control);
    }
}

TEST_F(WindowLayer, PropertyIsThereAtTheFirstMessageAndGoneAfterDestroy) {
    auto* traced = TCustomForm::Create<Traced<TTestForm>>(nullptr);
    HWND window = traced->Handle();
    EXPECT_NE(traced->firstMessage, 0u);
    // The comparison goes through TWinControl* because that base pointer is what the property
    // holds.
    EXPECT_EQ(traced->propertyAtFirstMessage, reinterpret_cast<HANDLE>(static_cast<TWinControl*>(traced)));
    delete traced;
    // After delete, the window is gone and looking up the stale HWND gives null.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ControlOfWindow(window), nullptr);
}

TEST_F(WindowLayer, ApplicationWindowIsHiddenWithoutPropertyAndHasIcons) {
    HWND app = Application->Handle();
    char className[64] = {};
    GetClassNameA(app, className, sizeof className);
    EXPECT_STREQ(className, "TApplication");
    RECT r;
    GetWindowRect(app, &r);
    // The application window has zero width and height, is hidden and carries no ControlOfs
    // property. It still answers WM_GETICON for both icon sizes.
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    EXPECT_FALSE(IsWindowVisible(app));
    EXPECT_EQ(GetPropA(app, MAKEINTATOM(ControlAtom())), nullptr);
    EXPECT_NE(SendMessageA(app, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(SendMessageA(app, WM_GETICON, ICON_BIG, 0), 0);
}

// Runs the subclass/hook scenario on an own-class control and on a superclassed one.
template <class C>
void CheckDispatchChain(TWinControl* parent) {
    auto* control = Make<Traced<C>>(parent);
    HWND window = control->Handle();
    WNDPROC layerProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // Before any subclass is installed, the Win32 procedure is the layer's StdWndProc, for both
    // the own-class panel and the superclassed tree view.
    EXPECT_EQ(layerProc, &TWinControl::StdWndProc);

    // The subclass goes on top, and the returned old procedure is kept so that RecordingSubclass
    // can forward to it.
    g_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingSubclass)));
    // The hook must save the current WindowProc before SetWindowProc replaces it. Saving
    // afterwards would make the hook call itself.
    Hook hook{control->WindowProc()};
    control->SetWindowProc(MakeWndMethod<Hook, &Hook::Handle>(&hook));

    g_trace.clear();
    SendMessageA(window, kProbe, 0, 0);
    // Expected order: the Win32 subclass first, then the replaceable WindowProc (the hook), then
    // the virtual WndProc, then DefaultHandler.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"subclass", "hook", "WndProc", "default"}));

    // Layer work must not touch the Win32 procedure that someone else installed.
    control->SetVisible(false);
    control->SetVisible(true);
    control->SetEnabled(false);
    control->SetEnabled(true);
    control->SetBounds(1, 2, 50, 40);
    // Hiding, disabling and moving the control must leave the foreign Win32 procedure installed.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)), &RecordingSubclass);

    // Non-LIFO removal: the Win32 subclass goes first, the hook stays.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousProc));
    g_trace.clear();
    SendMessageA(window, kProbe, 0, 0);
    // With the Win32 subclass gone, the probe still passes through the layer hook.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"hook", "WndProc", "default"}));

    // Putting back the saved method must compare equal to DefaultWindowProc. The Win32 procedure
    // must again be the one read before any subclass.
    control->SetWindowProc(hook.saved);
    EXPECT_TRUE(control->WindowProc() == control->DefaultWindowProc());
    g_trace.clear();
    SendMessageA(window, kProbe, 0, 0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"WndProc", "default"}));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)), layerProc);
}

TEST_F(WindowLayer, DispatchChainWithSubclassAndHookOnOwnAndSuperclassedControls) {
    {
        SCOPED_TRACE("TPanel");
        CheckDispatchChain<TPanel>(form.get());
    }
    {
        SCOPED_TRACE("TTreeView");
        CheckDispatchChain<TTreeView>(form.get());
    }
}

TEST_F(WindowLayer, ErrorInHandlerReachesTheReportAndTheWindowGoesOn) {
    auto* panel = Make<Traced<TPanel>>(form.get());
    // The throw inside WndProc has to end up in ReportedErrors instead of leaving SendMessageA.
    panel->throwOnProbe = true;
    SendMessageA(panel->Handle(), kProbe, 0, 0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0], L"probe failed");
    panel->throwOnProbe = false;
    g_trace.clear();
    SendMessageA(panel->Handle(), kProbe, 0, 0);
    // After the error, the same window dispatches the next probe through the normal levels.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"WndProc", "default"}));
}

struct Target {
    int index;
    // The result encodes index*10 + msg, so each call shows which object it reached: index 997
    // with msg 3 gives 9973.
    static LRESULT __stdcall Proc(void* object, HWND, UINT msg, WPARAM, LPARAM) {
        return static_cast<Target*>(object)->index * 10 + static_cast<LRESULT>(msg);
    }
};

TEST_F(WindowLayer, TenThousandCallableInstancesReachTheirObjects) {
    std::vector<Target> targets(10000);
    std::vector<WNDPROC> instances;
    for (int i = 0; i < 10000; ++i) {
        targets[i].index = i;
        instances.push_back(MakeObjectInstance(&targets[i], &Target::Proc));
        ASSERT_NE(instances.back(), nullptr);
    }
    // Every 997th instance is checked (0, 997, ..., 9970). Each call must reach its own object.
    for (int i = 0; i < 10000; i += 997) EXPECT_EQ(CallWindowProcA(instances[i], nullptr, 3, 0, 0), i * 10 + 3);
    for (WNDPROC instance : instances) FreeObjectInstance(instance);
}

TEST_F(WindowLayer, OwnedControlFreedByOtherLeavesOwnerAndParent) {
    auto* panel = Make<TPanel>(form.get());
    HWND window = panel->Handle();
    // Counts are taken before deleting. Deleting the panel directly must drop it from both the
    // form's components and its controls, and destroy its window.
    int components = form->ComponentCount(), controls = form->ControlCount();
    delete panel;
    EXPECT_EQ(form->ComponentCount(), components - 1);
    EXPECT_EQ(form->ControlCount(), controls - 1);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace tk
