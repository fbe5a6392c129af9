// The control skinner base and the control dispatch on real windows (one wine process).
//
// The dispatch tables judge real toolkit controls built with the classes, properties and nesting
// of the player's main window (TForm1) and settings dialog (TForm4), and controls of foreign
// classes declared only through the class registry. The base cases put a recorder in a control's
// WindowProc (or a window's procedure) below the skinner and check what reaches it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bit_btn.h"
#include "button.h"
#include "check_box.h"
#include "control_dispatch.h"
#include "dispatch_rules.h"
#include "edit.h"
#include "exceptions.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "form_skinner_fixture.h"
#include "gauge.h"
#include "group_box.h"
#include "gui_test_environment.h"
#include "label.h"
#include "page_control.h"
#include "panel.h"
#include "skin_control.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_manager_seam.h"
#include "spin_edit.h"
#include "status_bar.h"
#include "string_list.h"
#include "tree_view.h"
#include "win_skin_form.h"

namespace skin {
namespace {

// ---- classes this program does not link, known only by their registered names -------------

// A class that adds nothing to its toolkit base but its registered name.
#define NAMED_CONTROL_CLASS(Name, Base) \
    class Name : public tk::Base {      \
        TK_CLASS(Name)                  \
    public:                             \
        using tk::Base::Base;           \
    };                                  \
    TK_CLASS_INFO(Name, tk::Base)

// Each expansion gives a class whose ClassName is the given name but whose behaviour is its
// toolkit base, so the dispatch tables see foreign class names.
NAMED_CONTROL_CLASS(TRzCheckBox, TWinControl)
NAMED_CONTROL_CLASS(TDBComboBoxEh, TCustomEdit)
NAMED_CONTROL_CLASS(TFancyEdit, TCustomEdit)
// Begins with the name of TFancyEdit: a Skin3rd line for TFancyEdit must not reach it.
NAMED_CONTROL_CLASS(TFancyEditPlus, TCustomEdit)
NAMED_CONTROL_CLASS(TZIV, TWinControl)  // the player's video control, by name only
NAMED_CONTROL_CLASS(TMyRadioGroup, TWinControl)

// A control whose window cannot be made.
class TBrokenControl : public tk::TWinControl {
    // TK_CLASS and TK_CLASS_INFO register the class name that the dispatch later reads.
    TK_CLASS(TBrokenControl)
public:
    using tk::TWinControl::TWinControl;

protected:
    // Any step that needs this control's window throws, which lets the walk test check that one
    // failing control does not stop the others.
    void CreateHandle() override { throw tk::EOutOfResources(L"no window"); }
};
TK_CLASS_INFO(TBrokenControl, tk::TWinControl)

// ---- fixtures -------------------------------------------------------------------------------

using tk::testing_support::Pump;

// A skinner that paints nothing but counts its paints.
class TCountingSkinner : public TSkinControl {
    TK_CLASS(TCountingSkinner)
public:
    using TSkinControl::TSkinControl;
    // Paints nothing. Tests compare Paints before and after an action to tell whether the skinner
    // painted.
    void PaintSkin(HDC, const RECT&) override { ++Paints; }
    int Paints = 0;
};
TK_CLASS_INFO(TCountingSkinner, TSkinControl)

// Sits in a control's WindowProc below the skinner and logs what the skinner passes on.
struct ProcRecorder {
    // The WindowProc that was in place before the recorder was installed. Proc forwards to it so
    // the control keeps working.
    tk::TWndMethod old;
    std::vector<tk::TMessage> log;
    void Proc(tk::TMessage& m) {
        // Copies the message before it is forwarded, so the log holds what the skinner passed down
        // and not the result.
        log.push_back(m);
        old(m);
    }
    // Bound to this object, so the recorder has to outlive its installation, which is why the
    // fixture keeps it as a member.
    tk::TWndMethod Method() { return tk::MakeWndMethod<ProcRecorder, &ProcRecorder::Proc>(this); }
    bool Saw(UINT msg) const {
        return std::any_of(log.begin(), log.end(), [msg](const tk::TMessage& m) { return m.Msg == msg; });
    }
};

class ControlSkinTest : public testing::FreshManagerTest {
protected:
    void SetUp() override {
        // The FLAT_FRAME skin supplies the colours that the group-box and colour tests compare
        // against.
        ASSERT_NO_FATAL_FAILURE(UseSkin("FLAT_FRAME"));
        form_ = tk::TCustomForm::Create<tk::TForm>(nullptr);
        form_->SetBounds(100, 100, 500, 400);
        // The form is shown and pumped before it is skinned, so its window exists when
        // SkinToolkitForm attaches.
        form_->Show();
        Pump();
        skinner_ = testing::SkinToolkitForm(form_, skin_.data);
        ASSERT_NE(skinner_, nullptr);
    }
    void TearDown() override {
        // The form owns every control that Add makes and also owns the form skinner, so one delete
        // frees them all before the base teardown.
        delete form_;
        form_ = nullptr;
        FreshManagerTest::TearDown();
    }

    template <class T>
    T* Add(tk::TWinControl* parent, const wchar_t* name = L"") {
        // The owner is always the form, while the parent can be any container, so nesting never
        // changes who frees the control.
        auto* control = new T(form_);
        // The name shows up in failure messages and in the OnSkinControl log.
        control->SetName(name);
        control->SetParent(parent);
        return control;
    }

    // The skinner class the dispatch chooses for a control, "" for none.
    std::wstring Chosen(tk::TControl* control) {
        // The window is made first because a choice can depend on window styles, as
        // EditSkinTypeNeedsABorder shows.
        if (auto* windowed = dynamic_cast<tk::TWinControl*>(control)) windowed->HandleNeeded();
        const SkinnerChoice choice = ChooseSkinner(*skin_.data, *control);
        // An undecided choice is reported as "", the same as a decision for no skinner.
        return choice.Decided ? choice.Skinner : L"";
    }

    void SetSkin3rd(const std::vector<const wchar_t*>& lines) {
        tk::TStringList list;
        for (const wchar_t* line : lines) list.Add(line);
        // Each call hands over a freshly built list, so the cases in
        // Skin3rdNamesWholeClassesInAnyCase do not carry lines over from one to the next.
        skin_.data->SetSkin3rd(&list);
    }

    tk::TCustomForm* form_ = nullptr;
    TWinSkinForm* skinner_ = nullptr;  // owned by the form
};

struct Expected {
    tk::TControl* control;
    const wchar_t* skinner;  // "" for none
};

void ExpectChoices(ControlSkinTest& test, const std::vector<Expected>& table,
                   std::wstring (ControlSkinTest::*chosen)(tk::TControl*)) {
    // Calls through a member pointer so that the fixture's Chosen can be used from this free
    // function. Each failure names the control and its class.
    for (const Expected& row : table)
        EXPECT_EQ((test.*chosen)(row.control), row.skinner) << "control " << std::wstring(row.control->Name()).c_str()
                                                            << " of class " << row.control->ClassName().c_str();
}

// ---- the dispatch ---------------------------------------------------------------------------

class DispatchTest : public ControlSkinTest {
public:
    using ControlSkinTest::Chosen;
};

TEST_F(DispatchTest, MainWindowControlsGetTheirSkinners) {
    // The nesting of TForm1: status bar, the tree panel with its page control, and the video panel.
    ASSERT_FALSE(HasTabObject(*skin_.data)) << "the tab sheet row needs a skin without tab pictures";
    // The controls mirror TForm1's nesting, so each row tests the parent chain that the real
    // window has.
    auto* statusBar = Add<tk::TStatusBar>(form_, L"StatusBar1");
    auto* panel2 = Add<tk::TPanel>(form_, L"Panel2");
    auto* pages = Add<tk::TPageControl>(panel2, L"PageControl1");
    // A tab sheet joins its page control through SetPageControl rather than SetParent, so it is
    // not made with Add.
    auto* sheet1 = new tk::TTabSheet(form_);
    sheet1->SetName(L"TabSheet1");
    sheet1->SetPageControl(pages);
    auto* tree1 = Add<tk::TTreeView>(sheet1, L"TreeView1");
    auto* panel5 = Add<tk::TPanel>(sheet1, L"Panel5");
    auto* label1 = Add<tk::TLabel>(panel5, L"Label1");
    auto* gauge1 = Add<tk::TGauge>(panel5, L"Gauge1");
    auto* panel1 = Add<tk::TPanel>(form_, L"Panel1");
    auto* ziv = Add<TZIV>(panel1, L"ZIV1");
    auto* bitBtn = Add<tk::TBitBtn>(form_, L"BitBtn1");

    ExpectChoices(*this,
                  {{statusBar, L"TSkinStatusBar"},
                   {panel2, L"TSkinBox"},
                   {pages, L""},
                   {sheet1, L""},  // without the tab pictures: not a box either
                   {tree1, L"TSkinScrollbar"},
                   {panel5, L"TSkinBox"},
                   {label1, L""},
                   {gauge1, L""},
                   {panel1, L"TSkinBox"},
                   {ziv, L""},
                   {bitBtn, L"TSkinBitButton"}},
                  &DispatchTest::Chosen);

    // A bit button without xcBitBtn keeps its native look; it must not become a push button.
    skin_.data->SetSkinControls(skin_.data->SkinControls() & ~SetBit(xcBitBtn));
    // Clearing the xcBitBtn bit in SkinControls switches off the bit-button row, and the button
    // then gets no skinner at all.
    EXPECT_EQ(Chosen(bitBtn), L"");
}

TEST_F(DispatchTest, SettingsDialogControlsGetTheirSkinners) {
    // The nesting of TForm4: labels and spin edits, the network-type radio group box, the
    // options group box with check boxes, and the two buttons.
    auto* label = Add<tk::TLabel>(form_, L"Label1");
    // A spin edit is expected to get the edit skinner, like a plain edit.
    auto* spin = Add<tk::TSpinEdit>(form_, L"SpinEdit1");
    auto* group1 = Add<tk::TGroupBox>(form_, L"GroupBox1");
    auto* radio = Add<tk::TRadioButton>(group1, L"RadioButton1");
    auto* group2 = Add<tk::TGroupBox>(form_, L"GroupBox2");
    auto* check = Add<tk::TCheckBox>(group2, L"CheckBox1");
    auto* ok = Add<tk::TButton>(form_, L"Button1");

    ExpectChoices(*this,
                  {{label, L""},
                   {spin, L"TSkinEdit"},
                   {group1, L"TSkinGroupBox"},
                   {radio, L"TSkinRadioButton"},
                   {group2, L"TSkinGroupBox"},
                   {check, L"TSkinCheckBox"},
                   {ok, L"TSkinButton"}},
                  &DispatchTest::Chosen);
}

TEST_F(DispatchTest, Skin3rdNamesWholeClassesInAnyCase) {
    auto* fancy = Add<TFancyEdit>(form_, L"Fancy");
    auto* fancyPlus = Add<TFancyEditPlus>(form_, L"FancyPlus");
    auto* rz = Add<TRzCheckBox>(form_, L"Rz");
    auto* eh = Add<TDBComboBoxEh>(form_, L"Eh");

    struct Case {
        std::vector<const wchar_t*> lines;
        tk::TControl* control;
        const wchar_t* skinner;
    };
    // Each case sets its own Skin3rd lines before asking. The fancyPlus case shows that a line
    // matches only the whole class name, not a prefix.
    const std::vector<Case> cases = {
        {{}, fancy, L"TSkinEdit"},                                           // the TCustomEdit row
        {{L"TFancyEdit=nil"}, fancy, L""},                                   // nil keeps it native
        {{L"tfancyedit=BUTTON"}, fancy, L"TSkinButton"},                     // any case
        {{L"TFancyEdit=nil"}, fancyPlus, L"TSkinEdit"},                      // only the whole name
        {{L"TFancyEdit=wibble"}, fancy, L""},                                // unknown word: no built-in row
        {{L"TFancyEdit=button", L"TFancyEdit=nil"}, fancy, L"TSkinButton"},  // the first line wins
        {{}, rz, L"TSkinObjImage"},                                          // a foreign row by name
        {{}, eh, L""},                                                       // never skinned
    };
    for (const Case& c : cases) {
        SetSkin3rd(c.lines);
        // The message names the class and the first Skin3rd line, or "no lines".
        EXPECT_EQ(Chosen(c.control), c.skinner)
            << c.control->ClassName().c_str() << " with " << (c.lines.size() ? *c.lines.begin() : L"no lines");
    }
}

TEST_F(DispatchTest, EditSkinTypeNeedsABorder) {
    SetSkin3rd({L"TFancyEdit=edit"});
    auto* bordered = Add<TFancyEdit>(form_, L"Bordered");
    EXPECT_EQ(Chosen(bordered), L"TSkinEdit");
    auto* flat = Add<TFancyEdit>(form_, L"Flat");
    flat->HandleNeeded();
    // Removes every extended style and then WS_BORDER, so the window has no frame of any kind.
    SetWindowLongW(flat->Handle(), GWL_EXSTYLE, 0);
    SetWindowLongW(flat->Handle(), GWL_STYLE, GetWindowLongW(flat->Handle(), GWL_STYLE) & ~WS_BORDER);
    // SWP_FRAMECHANGED makes the window recompute its frame from the new styles.
    SetWindowPos(flat->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The same class that a Skin3rd line maps to edit gets no skinner once the border is gone.
    EXPECT_EQ(Chosen(flat), L"");
}

TEST(ButtonStyles, EachStyleValueGetsItsSkinner) {
    // 2 and 4 are mask values: BS_CHECKBOX and BS_AUTO3STATE are check boxes, BS_RADIOBUTTON a
    // radio button; group boxes and owner-drawn buttons get nothing.
    struct Row {
        DWORD style;
        const wchar_t* skinner;
    };
    const Row rows[] = {
        {BS_PUSHBUTTON, L"TSkinButton"},       {BS_DEFPUSHBUTTON, L"TSkinButton"},
        {BS_CHECKBOX, L"TSkinCheckBox"},       {BS_AUTOCHECKBOX, L"TSkinCheckBox"},
        {BS_RADIOBUTTON, L"TSkinRadioButton"}, {BS_3STATE, L"TSkinCheckBox"},
        {BS_AUTO3STATE, L"TSkinCheckBox"},     {BS_GROUPBOX, L""},
        {BS_USERBUTTON, L"TSkinButton"},       {BS_AUTORADIOBUTTON, L"TSkinRadioButton"},
        {BS_PUSHBOX, L"TSkinCheckBox"},        {BS_OWNERDRAW, L""},
    };
    // A skin data object with no owner, used for its default settings.
    TSkinData data(nullptr);
    for (const Row& row : rows) {
        // WS_CHILD is added to every style to match how a child button is created.
        EXPECT_EQ(ChooseWindowSkinner(data, L"button", row.style | WS_CHILD).Skinner, row.skinner)
            << "style " << row.style;
    }
    EXPECT_EQ(ChooseWindowSkinner(data, L"button", BS_PUSHBUTTON | 0x80).Skinner, L"");  // BS_ICON
    // Clearing the xcRadioButton bit makes radio-style buttons fall to no skinner.
    data.SetSkinControls(data.SkinControls() & ~SetBit(xcRadioButton));
    EXPECT_EQ(ChooseWindowSkinner(data, L"button", BS_RADIOBUTTON).Skinner, L"");
}

TEST(WindowClasses, ComboScrollbarAndNestedDialog) {
    TSkinData data(nullptr);
    EXPECT_EQ(ChooseWindowSkinner(data, L"combobox", CBS_DROPDOWN).Skinner, L"TSkinComBox");
    // A simple combo box with its list always shown is left native, unlike the drop-down style.
    EXPECT_EQ(ChooseWindowSkinner(data, L"combobox", CBS_SIMPLE).Skinner, L"");
    EXPECT_EQ(ChooseWindowSkinner(data, L"scrollbar", SBS_SIZEGRIP).Skinner, L"TSkinSizer");
    // A size grip with WS_TABSTOP also set gets no skinner.
    EXPECT_EQ(ChooseWindowSkinner(data, L"scrollbar", SBS_SIZEGRIP | WS_TABSTOP).Skinner, L"");
    const WindowChoice dialog = ChooseWindowSkinner(data, L"#32770", WS_CHILD);
    // For a child dialog, the flag says the dialog's child windows are handled before the dialog
    // itself.
    EXPECT_TRUE(dialog.ChildWindowsFirst);
    EXPECT_EQ(dialog.Skinner, L"TSkinBoxH");
    EXPECT_EQ(ChooseWindowSkinner(data, L"#32770", WS_CHILD | WS_TABSTOP).Skinner, L"");
    EXPECT_EQ(ChooseWindowSkinner(data, L"systreeview32", WS_CHILD).Skinner, L"");
}

TEST_F(DispatchTest, WalkSkipsABrokenControlAndKeepsTaggedSubtreesNative) {
    auto* before = Add<tk::TButton>(form_, L"Before");
    auto* broken = new TBrokenControl(form_);
    broken->SetName(L"Broken");
    // SetParent makes the window, so it throws here. The parent link is still expected to be set,
    // and the next line checks that.
    try {
        broken->SetParent(form_);
    } catch (const tk::Exception&) {
        // its window cannot be made here either
    }
    ASSERT_EQ(broken->Parent(), form_);
    auto* after = Add<tk::TButton>(form_, L"After");
    auto* tagged = Add<tk::TPanel>(form_, L"Tagged");
    // A control tagged with DisableTag keeps itself and everything under it native.
    tagged->SetTag(skin_.data->DisableTag());
    auto* inside = Add<tk::TButton>(tagged, L"Inside");
    auto* group = Add<TMyRadioGroup>(form_, L"Group");
    group->SetTag(skin_.data->DisableTag());
    auto* groupRadio = Add<tk::TRadioButton>(group, L"GroupRadio");

    std::vector<std::wstring> asked;
    TCountingSkinner* given = nullptr;
    // The program's hook is called for each control that the walk considers. Setting skinned
    // replaces the built-in choice with the program's own skinner.
    skin_.data->OnSkinControl = [&](tk::TComponent* sender, TSkinData*, tk::TControl*, tk::TControl* control,
                                    const std::wstring& controlClass, tk::TComponent*& skinned) {
        EXPECT_EQ(sender, skinner_);
        asked.push_back(control->Name() + L":" + controlClass);
        // Only After gets the program's skinner. Before is left to the dispatch rules.
        if (control == after) skinned = given = new TCountingSkinner(after);
    };
    ControlDispatch(*skinner_).SkinFormControls(*form_);

    // Broken, Tagged, Inside, Group and GroupRadio never reach the hook. The class arrives in
    // upper case.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Before:TBUTTON", L"After:TBUTTON"}));
    // Before went on through the rules to the push-button skinner, After took the program's.
    const auto& skinners = skinner_->Skinners();
    EXPECT_TRUE(std::any_of(skinners.begin(), skinners.end(),
                            [&](TSkinControl* s) { return s->Control == before && s->ClassName() == L"TSkinButton"; }));
    ASSERT_NE(given, nullptr);
    EXPECT_TRUE(given->Attached);
    // SKIN_QUERY answers 1 only from a window that has a skinner attached.
    EXPECT_EQ(SendMessageW(after->Handle(), SKIN_QUERY, 0, 0), 1);
    // The program's skinner is listed once, not added a second time by the walk.
    EXPECT_EQ(std::count(skinner_->Skinners().begin(), skinner_->Skinners().end(), given), 1);
    EXPECT_EQ(SendMessageW(before->Handle(), SKIN_QUERY, 0, 0), 1);
    EXPECT_NE(SendMessageW(inside->Handle(), SKIN_QUERY, 0, 0), 1);
    // The walk also puts the tag on the radio group's buttons.
    EXPECT_EQ(groupRadio->Tag(), skin_.data->DisableTag());  // the group's buttons are tagged too

    // A second walk leaves the skinned controls alone.
    asked.clear();
    // The count is taken before the second walk, which must add nothing and call the hook for
    // nothing.
    const size_t count = skinners.size();
    ControlDispatch(*skinner_).SkinFormControls(*form_);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(skinners.size(), count);
}

TEST_F(DispatchTest, AGroupBoxTakesTheSkinsFaceAndItsLabelsFollowUntilUnskinned) {
    // The settings dialog's options box: labels on a group box, which fills itself with the
    // skin's face. A label keeping the system face would show as a lighter block.
    auto* group = Add<tk::TGroupBox>(form_, L"GroupBox2");
    auto* label = Add<tk::TLabel>(group, L"Label5");
    const tk::TColor before = group->Color();
    // The test means something only if the group box does not already have the skin's face colour.
    ASSERT_NE(before, skin_.data->Colours.ButtonFace);
    ControlDispatch(*skinner_).SkinFormControls(*form_);
    EXPECT_EQ(group->Color(), skin_.data->Colours.ButtonFace);
    EXPECT_EQ(label->Color(), skin_.data->Colours.ButtonFace);
    // Unskinning gives both controls back the colour they had before.
    skinner_->Unskin();
    EXPECT_EQ(group->Color(), before);
    EXPECT_EQ(label->Color(), before);
}

// ---- the base -------------------------------------------------------------------------------

class SkinControlBaseTest : public ControlSkinTest {
protected:
    // A panel with the recorder in its WindowProc, then the counting skinner attached to it.
    TCountingSkinner* SkinnedPanel(bool changeColor = false, tk::TColor colour = 0x0000FF) {
        panel_ = Add<tk::TPanel>(form_, L"Panel");
        // The colour is set before attaching, so the colour test can check that it comes back.
        panel_->SetColor(colour);
        panel_->SetBounds(10, 10, 120, 60);
        panel_->HandleNeeded();
        recorder_.old = panel_->WindowProc();
        // The recorder is installed before the skinner attaches, so the skinner sits above it and
        // the recorder logs only what the skinner passes down.
        panel_->SetWindowProc(recorder_.Method());
        auto* skinner = new TCountingSkinner(panel_);
        // changeColor decides whether the skinner replaces the panel's colour.
        skinner->AttachControl(skinner_, skin_.data, changeColor, skinner_->ControlCanvas());
        Pump();
        return skinner;
    }

    tk::TPanel* panel_ = nullptr;
    ProcRecorder recorder_;
};

TEST_F(SkinControlBaseTest, SkinQueryIsAnsweredWithoutReachingTheControl) {
    TCountingSkinner* skinner = SkinnedPanel();
    EXPECT_EQ(skinner->State, scAttached);
    EXPECT_EQ(skinner->Handle, panel_->Handle());
    recorder_.log.clear();
    // The skinner answers SKIN_QUERY with 1 itself, and the control's own procedure never receives
    // it.
    EXPECT_EQ(SendMessageW(panel_->Handle(), SKIN_QUERY, 0, 0), 1);
    EXPECT_FALSE(recorder_.Saw(SKIN_QUERY));

    // A second attach changes nothing.
    const tk::TWndMethod installed = panel_->WindowProc();
    // A second attach, even one asking for a colour change, leaves the installed procedure,
    // ChangeColor and the list entry as they were.
    skinner->AttachControl(skinner_, skin_.data, true, nullptr);
    EXPECT_EQ(panel_->WindowProc(), installed);
    EXPECT_FALSE(skinner->ChangeColor);
    EXPECT_EQ(std::count(skinner_->Skinners().begin(), skinner_->Skinners().end(), skinner), 1);
}

TEST_F(SkinControlBaseTest, SkinEnableZeroMakesTheControlNativeAndOneRepaints) {
    TCountingSkinner* skinner = SkinnedPanel();
    // SKIN_ENABLE with 0 turns the skin off for this control.
    SendMessageW(panel_->Handle(), SKIN_ENABLE, 0, 0);
    EXPECT_FALSE(skinner->SkinActive);
    recorder_.log.clear();
    const int paints = skinner->Paints;

    // While the skin is off, even SKIN_QUERY is passed down with its parameters intact, as the log
    // checks show.
    SendMessageW(panel_->Handle(), SKIN_QUERY, 11, 22);
    SendMessageW(panel_->Handle(), WM_USER + 7, 33, 44);
    InvalidateRect(panel_->Handle(), nullptr, TRUE);
    UpdateWindow(panel_->Handle());

    ASSERT_GE(recorder_.log.size(), 2u);
    EXPECT_EQ(recorder_.log[0].Msg, SKIN_QUERY);
    EXPECT_EQ(recorder_.log[0].WParam, 11u);
    EXPECT_EQ(recorder_.log[0].LParam, 22);
    EXPECT_EQ(recorder_.log[1].Msg, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(recorder_.log[1].WParam, 33u);
    EXPECT_TRUE(recorder_.Saw(WM_PAINT));
    EXPECT_EQ(skinner->Paints, paints);  // nothing of the skin painted

    recorder_.log.clear();
    // SKIN_ENABLE with 1 turns the skin on again, is consumed by the skinner, and repaints at
    // once.
    SendMessageW(panel_->Handle(), SKIN_ENABLE, 1, 0);
    EXPECT_TRUE(skinner->SkinActive);
    EXPECT_FALSE(recorder_.Saw(SKIN_ENABLE));
    EXPECT_GT(skinner->Paints, paints);  // repainted at once
}

TEST_F(SkinControlBaseTest, FreeingGivesTheWindowProcBackAndTheColour) {
    // The form's colour is what ParentColorOf(0) is expected to report.
    form_->SetColor(0x123456);
    TCountingSkinner* skinner = SkinnedPanel(true, 0x0000FF);
    // With changeColor set, the panel takes the flat skin's button face.
    EXPECT_EQ(tk::ColorToRGB(panel_->Color()), flatskin::kColourButtonFace) << std::hex << panel_->Color();
    EXPECT_EQ(skinner->ParentColorOf(0), 0x123456u);
    skinner_->FreeSkinners();
    // FreeSkinners puts the recorder back as the WindowProc, restores the colour and empties the
    // list.
    EXPECT_EQ(panel_->WindowProc(), recorder_.Method());
    EXPECT_EQ(panel_->Color(), 0x0000FFu);
    EXPECT_TRUE(skinner_->Skinners().empty());
    EXPECT_NE(SendMessageW(panel_->Handle(), SKIN_QUERY, 0, 0), 1);
}

TEST_F(SkinControlBaseTest, ParentBackgroundIsClearedWhileSkinnedAndGivenBack) {
    // Runs once with ParentBackground set and once without, using a fresh panel for each pass.
    for (const bool initially : {true, false}) {
        auto* panel = Add<tk::TPanel>(form_, L"Background");
        panel->SetParentBackground(initially);
        auto* skinner = new TCountingSkinner(panel);
        skinner->AttachControl(skinner_, skin_.data, true, nullptr);
        EXPECT_FALSE(panel->ParentBackground()) << initially;
        // ParentBackgroundCleared records whether the skinner had to clear ParentBackground, so it
        // is restored only when it was set. NoMouseForward is expected to follow the same flag.
        EXPECT_EQ(skinner->ParentBackgroundCleared, initially);
        EXPECT_EQ(skinner->NoMouseForward, initially);
        skinner_->FreeSkinners();
        EXPECT_EQ(panel->ParentBackground(), initially);
        delete panel;
    }
}

TEST_F(SkinControlBaseTest, ControlDestroyedFirstLeavesTheList) {
    TCountingSkinner* skinner = SkinnedPanel();
    (void)skinner;
    // Deleting the control while its skinner is still attached takes the skinner out of the form
    // skinner's list.
    delete panel_;
    panel_ = nullptr;
    EXPECT_TRUE(skinner_->Skinners().empty());
}

// ---- plain windows --------------------------------------------------------------------------

std::vector<UINT>& OriginalLog() {
    // A function-local static, because a plain WNDPROC has no object through which to reach a log.
    static std::vector<UINT> log;
    return log;
}
LRESULT CALLBACK OriginalProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    OriginalLog().push_back(msg);
    return DefWindowProcW(window, msg, wparam, lparam);
}

// Holds the procedure that ForeignProc replaced, which is the skinner's when the subclass is
// installed after it.
WNDPROC foreignOld = nullptr;
int foreignCalls = 0;
LRESULT CALLBACK ForeignProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    ++foreignCalls;
    return CallWindowProcW(foreignOld, window, msg, wparam, lparam);
}

class PlainWindowTest : public ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        WNDCLASSW cls{};
        cls.lpfnWndProc = OriginalProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"SkinControlTestPlain";
        // The return value is ignored. After the first test the class is already registered with
        // the same procedure.
        RegisterClassW(&cls);
        window_ = CreateWindowExW(0, L"SkinControlTestPlain", L"plain", WS_CHILD | WS_VISIBLE, 10, 10, 80, 30,
                                  form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        // Clears the messages logged during creation, so only later messages are counted.
        OriginalLog().clear();
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
        ControlSkinTest::TearDown();
    }
    LONG_PTR Proc() const { return GetWindowLongPtrW(window_, GWLP_WNDPROC); }

    HWND window_ = nullptr;
};

TEST_F(PlainWindowTest, ProcedureComesBackInEitherOrder) {
    // The first pass frees the skinner while it is still on top of the window. The second pass
    // frees it after another subclass has been installed over it.
    for (const bool foreignAfter : {false, true}) {
        const LONG_PTR original = Proc();
        auto* skinner = new TCountingSkinner(skinner_);
        // Attaching reads the window's caption into WindowText.
        skinner->AttachWindow(window_, skin_.data, skinner_, nullptr);
        EXPECT_EQ(skinner->WindowText, L"plain");
        EXPECT_NE(Proc(), original);
        EXPECT_EQ(SendMessageW(window_, SKIN_QUERY, 0, 0), 1);
        EXPECT_TRUE(std::find(OriginalLog().begin(), OriginalLog().end(), SKIN_QUERY) == OriginalLog().end());

        if (!foreignAfter) {
            skinner_->FreeSkinners();
            EXPECT_EQ(Proc(), original);
            continue;
        }
        // A foreign subclass is installed above the skinner, remembering the skinner's procedure
        // as the one to forward to.
        foreignOld = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForeignProc)));
        skinner_->FreeSkinners();
        EXPECT_EQ(Proc(), reinterpret_cast<LONG_PTR>(ForeignProc));  // the later subclass stays on top
        foreignCalls = 0;
        OriginalLog().clear();
        EXPECT_NE(SendMessageW(window_, SKIN_QUERY, 0, 0), 1);  // passed straight through
        EXPECT_EQ(foreignCalls, 1);
        // Once the skinner is freed, its relay passes SKIN_QUERY to the original procedure
        // unchanged.
        EXPECT_EQ(OriginalLog(), std::vector<UINT>{SKIN_QUERY});
        // The foreign subclass lets go in its turn; the relay left behind leaves with the next
        // message, and the original is back.
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(foreignOld));
        // Any message lets the relay take itself out of the chain, once the foreign subclass has
        // put it back on top.
        SendMessageW(window_, WM_NULL, 0, 0);
        EXPECT_EQ(Proc(), original);
    }
}

TEST_F(PlainWindowTest, WindowDestroyedMarksTheSkinnerAndTransientOnesAreFreed) {
    auto* skinner = new TCountingSkinner(skinner_);
    skinner->AttachWindow(window_, skin_.data, skinner_, nullptr);
    // The skinner is not freed by this, only marked and switched off.
    DestroyWindow(window_);
    EXPECT_EQ(skinner->State, scWindowDestroyed);
    EXPECT_FALSE(skinner->SkinActive);
    // FreeTransientSkinners frees skinners whose windows are gone, which leaves the list empty.
    skinner_->FreeTransientSkinners();
    EXPECT_TRUE(skinner_->Skinners().empty());
}

TEST(SkinControlHelpers, DesktopChildIsFoundByTheDesktopHandle) {
    HWND popup = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // A top-level popup counts as a popup.
    EXPECT_TRUE(TSkinControl::IsPopupOrDesktopChild(popup));
    DestroyWindow(popup);
    HWND child =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, GetDesktopWindow(), nullptr, nullptr, nullptr);
    // Creating a child of the desktop may fail, in which case there is nothing to check. Otherwise
    // the answer must match whether the parent really is the desktop window.
    if (child != nullptr) {
        EXPECT_EQ(TSkinControl::IsPopupOrDesktopChild(child), GetParent(child) == GetDesktopWindow());
        DestroyWindow(child);
    }
}

}  // namespace
}  // namespace skin
