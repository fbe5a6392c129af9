/*
 * Decides, from the skin data and a control's class, which skinner class a control or bare window
 * gets and how its children are walked. ChooseSkinner first looks the class up in the program's
 * Skin3rd lines: a word found there goes to ChooseBySkinType, and nil keeps the control native.
 * Otherwise a few classes are kept native and ChooseBuiltIn runs an ordered list of class tests
 * where the first match wins, so an earlier row shadows broader ones below it. A decided choice
 * with an empty skinner means native; an undecided one means no rule matched. ChooseWindowSkinner
 * does the same for windows by lower-case Win32 class name and style.
 */
#include "dispatch_rules.h"

#include <algorithm>

#include "class_info.h"
#include "control.h"
#include "published_properties.h"
#include "skin_data.h"
#include "string_list.h"
#include "text_case.h"
#include "win_control.h"

namespace skin {

namespace {

// The Skin3rd word is cut to this many characters after the key, so an overlong word matches no
// row and falls to native.
constexpr size_t kMaxSkinTypeWord = 50;

// Tests one SkinControls bit; most rows below gate their skinner on it.
bool Has(const TSkinData& data, TSkinControlType bit) {
    return (data.SkinControls() & SetBit(bit)) != 0;
}

// A decided choice with no skinner is the native answer, distinct from the undecided default-built
// SkinnerChoice.
SkinnerChoice Decided(std::wstring skinner = {}) {
    SkinnerChoice choice;
    choice.Decided = true;
    choice.Skinner = std::move(skinner);
    return choice;
}

// When the kind is switched off the choice is still decided, so no later row is tried and the
// control stays native.
SkinnerChoice DecidedIf(bool allowed, std::wstring skinner) {
    return Decided(allowed ? std::move(skinner) : L"");
}

SkinnerChoice WithColour(SkinnerChoice choice) {
    choice.WithColour = true;
    return choice;
}

SkinnerChoice Walking(SkinnerChoice choice, ChildWalk walk) {
    choice.Walk = walk;
    return choice;
}

bool IsKind(const tk::TControl& control, const wchar_t* className) {
    return IsKindOf(control.ClassType(), className);
}

// Exact, case-sensitive compare: callers pass an upper-cased class name and upper-case literals.
bool IsOneOf(const std::wstring& upperClass, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(), [&](const wchar_t* name) { return upperClass == name; });
}

// Zero while the control has no window, so no style bit can match before the handle exists.
DWORD StyleOf(tk::TControl& control) {
    auto* windowed = dynamic_cast<tk::TWinControl*>(&control);
    if (windowed == nullptr || !windowed->HandleAllocated()) return 0;
    return static_cast<DWORD>(GetWindowLongW(windowed->Handle(), GWL_STYLE));
}

// A border shows as a difference between the window and its client area.
bool HasBorder(tk::TControl& control) {
    auto* windowed = dynamic_cast<tk::TWinControl*>(&control);
    if (windowed == nullptr || !windowed->HandleAllocated()) return false;
    RECT window{}, client{};
    GetWindowRect(windowed->Handle(), &window);
    GetClientRect(windowed->Handle(), &client);
    // The client rectangle starts at 0,0, so right and bottom are the client size: a 100 by 20
    // window with a 96 by 16 client has a border, one with a 100 by 20 client has none.
    return (window.right - window.left) != client.right || (window.bottom - window.top) != client.bottom;
}

}  // namespace

// Climbs from info through each parent, so a class counts as a kind of itself and of every
// ancestor; names compare exactly.
bool IsKindOf(const tk::ClassInfo& info, const std::wstring& className) {
    for (const tk::ClassInfo* c = &info; c != nullptr; c = c->Parent())
        if (c->Name() == className) return true;
    return false;
}

bool HasTabObject(const TSkinData& data) {
    // Tab rows need the skin's second tab image, not only the xcTab bit.
    return data.Tabs != nullptr && !data.Tabs->Image2.Empty();
}

std::optional<std::wstring> Skin3rdWord(const tk::TStrings* lines, const std::wstring& className) {
    if (lines == nullptr) return std::nullopt;
    // The line is lower-cased before the prefix compare, so TMyEdit=Edit and tmyedit=edit both
    // give edit; the first matching line wins.
    const std::wstring key = Lower(className) + L"=";
    for (int i = 0; i < lines->Count(); ++i) {
        const std::wstring line = Lower(lines->Strings(i));
        if (line.compare(0, key.size(), key) != 0) continue;
        // The word comes back lower-case and may be empty, which falls through every row to
        // native.
        return line.substr(key.size(), kMaxSkinTypeWord);
    }
    return std::nullopt;
}

SkinnerChoice ChooseBySkinType(const TSkinData& data, tk::TControl& control, const std::wstring& word,
                               const std::wstring& key) {
    const std::wstring w = Lower(word);
    if (w == L"combobox") return DecidedIf(Has(data, xcCombo), L"TSkinComBox");
    // An edit whose window shows no border stays native even with xcEdit on.
    if (w == L"edit") return DecidedIf(Has(data, xcEdit) && HasBorder(control), L"TSkinEdit");
    if (w == L"radiobutton") return DecidedIf(Has(data, xcRadioButton), L"TSkinRadioButton");
    if (w == L"panel") {
        if (!Has(data, xcPanel)) return Decided();
        SkinnerChoice choice = WithColour(Decided(L"TSkinBox"));
        choice.SetTransparent = true;
        return choice;
    }
    if (w == L"trackbar") {
        // The track bar is gated on the button bit, and the control is made transparent.
        if (!Has(data, xcButton)) return Decided();
        SkinnerChoice choice = Decided(L"TSkinTrackBar");
        choice.SetTransparent = true;
        return choice;
    }
    if (w == L"button") return DecidedIf(Has(data, xcButton), L"TSkinButton");
    if (w == L"datetimepicker") return DecidedIf(Has(data, xcCombo), L"TSkinDateTime");
    if (w == L"mediaplayer") return DecidedIf(Has(data, xcButton), L"TSkinMP");
    if (w == L"bitbtn") {
        if (!Has(data, xcButton)) return Decided();
        // The drop-down skinner is chosen only for the tcxbutton key whose Kind reads
        // cxbkDropDownButton; any other class mapped to bitbtn gets the plain bit button.
        const bool dropDown = key == L"tcxbutton=" && tk::GetEnumPropByName(&control, L"Kind") == L"cxbkDropDownButton";
        return Decided(dropDown ? L"TSkinMenuButton" : L"TSkinBitButton");
    }
    if (w == L"pngbitbtn") {
        SkinnerChoice choice = DecidedIf(Has(data, xcButton), L"TSkinBitButton");
        choice.ImageKind = 1;  // the glyph comes from "PngImage"
        return choice;
    }
    if (w == L"menubtn") return DecidedIf(Has(data, xcButton), L"TSkinMenuButton");
    if (w == L"speedbutton") return DecidedIf(Has(data, xcSpeedButton), L"TSkinSpeedButton");
    if (w == L"tab") return DecidedIf(Has(data, xcTab) && HasTabObject(data), L"TSkinTab");
    if (w == L"progress") return DecidedIf(Has(data, xcProgress), L"TSkinProgress");
    if (w == L"scrollbar")
        return Has(data, xcScrollbar) ? Walking(Decided(L"TSkinScrollbar"), ChildWalk::ChildrenAfter) : Decided();
    if (w == L"singlescrollbar") {
        SkinnerChoice choice = DecidedIf(Has(data, xcScrollbar), L"TSkinScrollbar");
        choice.SingleBar = true;
        return choice;
    }
    if (w == L"embedscrollbar")
        return Has(data, xcScrollbar) ? Walking(Decided(), ChildWalk::EmbedScrollbars) : Decided();
    // Not gated by any bit: the control stays native but its children are walked first.
    if (w == L"container") return Walking(Decided(), ChildWalk::ChildrenFirst);
    if (w == L"groupbox") return Has(data, xcGroupBox) ? WithColour(Decided(L"TSkinGroupBox")) : Decided();
    if (w == L"advpagecontrol") return Has(data, xcTab) ? WithColour(Decided(L"TSkinAdvPage")) : Decided();
    if (w == L"radiogroup")
        return Has(data, xcGroupBox) ? Walking(WithColour(Decided(L"TSkinGroupBox")), ChildWalk::RadioChildren)
                                     : Decided();
    if (w == L"checkgroup") {
        // Without xcPanel the group's children are not walked at all; the group box skinner on the
        // group also needs xcGroupBox.
        if (!Has(data, xcPanel)) return Decided();
        SkinnerChoice choice = Walking(Decided(), ChildWalk::CheckChildren);
        if (Has(data, xcGroupBox)) choice = Walking(WithColour(Decided(L"TSkinGroupBox")), ChildWalk::CheckChildren);
        return choice;
    }
    if (w == L"checkbox") return DecidedIf(Has(data, xcCheckBox), L"TSkinCheckBox");
    return Decided();  // a word this engine does not know: native, and no built-in row either
}

SkinnerChoice ChooseGroupChild(const TSkinData& data, const std::wstring& className, ChildWalk group) {
    // Without xcRadioButton every group child stays native, check children included.
    if (!Has(data, xcRadioButton)) return Decided();
    // Class names containing TRZ get the image skinner, kind 2 under a radio group and 1 under a
    // check group, the same kinds ChooseBuiltIn gives those classes.
    const bool foreignFamily = Upper(className).find(L"TRZ") != std::wstring::npos;
    SkinnerChoice choice;
    if (foreignFamily) {
        choice = WithColour(Decided(L"TSkinObjImage"));
        choice.ImageKind = group == ChildWalk::RadioChildren ? 2 : 1;
    } else {
        choice = Decided(group == ChildWalk::RadioChildren ? L"TSkinRadioButton" : L"TSkinCheckBox");
    }
    return choice;
}

// Rows are tried top to bottom and the first match returns: a TCustomEdit kind whose window has a
// scroll style gets TSkinScrollbar, because that row sits above the edit row.
SkinnerChoice ChooseBuiltIn(const TSkinData& data, tk::TControl& control, const std::wstring& upperClass) {
    const bool tabs = Has(data, xcTab) && HasTabObject(data);
    auto objImage = [](int kind) {
        SkinnerChoice choice = WithColour(Decided(L"TSkinObjImage"));
        choice.ImageKind = kind;
        return choice;
    };

    if (IsKind(control, L"TCustomTabControl") && tabs) {
        if (!IsKind(control, L"TPageControl")) return Decided(L"TSkinTab");
        // A page control gets the button tab skinner unless its Style property reads tsTabs.
        return Decided(tk::GetEnumPropByName(&control, L"Style") != L"tsTabs" ? L"TSkinTabBtn" : L"TSkinTab");
    }
    if (upperClass == L"TTABSET" && tabs) return Decided(L"TSkinTab31");
    if (IsKind(control, L"TTabSheet") && tabs) return Decided(L"TSkinTabSheet");
    if (upperClass == L"TTABBEDNOTEBOOK" && tabs) return Decided(L"TSkinTab");
    // Native itself, with its children walked first.
    if (upperClass == L"TMVCPANEL") return Walking(Decided(), ChildWalk::ChildrenFirst);
    if (IsKind(control, L"TCustomCheckBox") && Has(data, xcCheckBox)) return Decided(L"TSkinCheckBox");
    if (IsOneOf(upperClass, {L"TUPDOWN", L"TSPINBUTTON"}) && Has(data, xcSpin)) return Decided(L"TSkinUpDown");
    if (upperClass == L"TMEDIAPLAYER" && Has(data, xcButton)) return Decided(L"TSkinMP");
    if (upperClass == L"TDBNAVIGATOR" && Has(data, xcPanel))
        return Walking(WithColour(Decided(L"TSkinBox")), ChildWalk::EachChildAfter);
    // Matched by exact upper-case name, not by kind, so subclasses of these fall through to the
    // generic rows.
    if (IsOneOf(upperClass, {L"TRZDBCHECKBOX", L"TRZCHECKBOX"}) && Has(data, xcCheckBox)) return objImage(1);
    if (IsOneOf(upperClass, {L"TRZRADIOBUTTON", L"TRZDBRADIOBUTTON"}) && Has(data, xcRadioButton)) return objImage(2);
    if (IsOneOf(upperClass, {L"TCXDBCHECKBOX", L"TCXCHECKBOX"}) && Has(data, xcCheckBox)) return objImage(3);
    // With the colour: the skinned box fills itself with the skin's face, so its labels, which
    // take their parent's colour, must take that one too or they show the system's face.
    if (IsKind(control, L"TCustomGroupBox") && Has(data, xcPanel))
        return Walking(WithColour(Decided(L"TSkinGroupBox")), ChildWalk::ChildrenFirst);
    if (IsKind(control, L"TRadioButton") && Has(data, xcRadioButton)) return Decided(L"TSkinRadioButton");
    if (IsKind(control, L"TCustomStatusBar") && Has(data, xcStatusBar)) return Decided(L"TSkinStatusBar");
    if (upperClass == L"TTNTCOMBOBOX" && Has(data, xcCombo)) return Decided(L"TSkinComBox");
    if (upperClass == L"TRICHEDIT" && Has(data, xcScrollbar)) return Decided(L"TSkinScrollbar");
    if (IsOneOf(upperClass, {L"TWWDBRICHEDIT", L"TDXDBMEMO"}) && Has(data, xcScrollbar))
        return Decided(L"TSkinScrollbar");
    // A bit button is decided here either way: without xcBitBtn it must not fall to the TButton row.
    if (IsKind(control, L"TBitBtn")) return DecidedIf(Has(data, xcBitBtn), L"TSkinBitButton");
    if (IsKind(control, L"TSpeedButton") && Has(data, xcSpeedButton)) return Decided(L"TSkinSpeedButton");
    if (IsKind(control, L"TCustomPanel") && Has(data, xcPanel))
        return Walking(WithColour(Decided(L"TSkinBox")), ChildWalk::ChildrenFirst);
    if (IsOneOf(upperClass, {L"TDXTREELIST", L"TDXDBTREELIST", L"TDXDBGRID"}) && Has(data, xcScrollbar))
        return Decided(L"TSkinScrollbar");
    // Any windowed control with either scroll bar bit ends here, ahead of the button, edit and
    // form rows.
    const bool scrolls = IsKind(control, L"TWinControl") && (StyleOf(control) & (WS_HSCROLL | WS_VSCROLL)) != 0;
    if ((scrolls || IsKind(control, L"TCustomTreeView")) && Has(data, xcScrollbar)) return Decided(L"TSkinScrollbar");
    if (IsKind(control, L"TButton") && Has(data, xcButton)) return Decided(L"TSkinButton");
    if (IsKind(control, L"TCustomEdit") && Has(data, xcEdit)) return Decided(L"TSkinEdit");
    // A form gets its skinner first and its owned components walked afterwards; the two TDC edit
    // classes are kept for their own row.
    if (!IsOneOf(upperClass, {L"TDCEDIT", L"TDCDBEDIT"}) && IsKind(control, L"TCustomForm"))
        return Walking(WithColour(Decided(L"TSkinBox")), ChildWalk::ComponentsAfter);
    if (IsOneOf(upperClass, {L"TDCEDIT", L"TDCDBEDIT"})) {
        // NumButtons picks the skinner: 1 gives a combo box, 0 an edit attached by window; any
        // other count, or the kind switched off, leaves it native.
        const int buttons = tk::GetOrdPropByName(&control, L"NumButtons");
        if (buttons == 1 && Has(data, xcCombo)) return Decided(L"TSkinComBox");
        if (buttons == 0 && Has(data, xcEdit)) {
            SkinnerChoice choice = Decided(L"TSkinEdit");
            choice.AsWindow = true;
            return choice;
        }
        return Decided();
    }
    // Undecided: no row matched.
    return SkinnerChoice{};
}

SkinnerChoice ChooseSkinner(const TSkinData& data, tk::TControl& control) {
    const std::wstring& className = control.ClassName();
    if (auto word = Skin3rdWord(data.Skin3rd(), className)) {
        // nil keeps the class native even where a built-in row would skin it.
        if (*word == L"nil") return Decided();
        // The key passed on is the same lower-case classname= prefix Skin3rdWord matched, which
        // the bitbtn row compares.
        return ChooseBySkinType(data, control, *word, Lower(className) + L"=");
    }
    const std::wstring upperClass = Upper(className);
    // These classes stay native before any built-in row is tried.
    if (IsOneOf(upperClass, {L"TDBCOMBOBOXEH", L"TFRDESIGNERPAGE", L"TFRPBOX"})) return Decided();
    return ChooseBuiltIn(data, control, upperClass);
}

std::wstring ButtonSkinnerOf(const TSkinData& data, DWORD style) {
    // The tests run in this order and the first hit decides; an empty name leaves the button
    // native.
    if ((style & 0xB) == 0xB) return {};                     // owner-drawn
    if ((style & 7) == 7 || (style & 0x80) != 0) return {};  // group box, or an icon/bitmap style bit
    // 2 and 4 are mask values here: BS_CHECKBOX (2), BS_AUTO3STATE (6) are check boxes and
    // BS_RADIOBUTTON (4) a radio button.
    if ((style & 3) == 3 || (style & 2) != 0 || (style & 5) == 5) return Has(data, xcCheckBox) ? L"TSkinCheckBox" : L"";
    if ((style & 9) == 9 || (style & 4) != 0) return Has(data, xcRadioButton) ? L"TSkinRadioButton" : L"";
    return Has(data, xcButton) ? L"TSkinButton" : L"";
}

WindowChoice ChooseWindowSkinner(const TSkinData& data, const std::wstring& className, DWORD style) {
    WindowChoice choice;
    // A button failing the owner-drawn test drops into the chain below, where no branch names
    // button, so it stays native.
    if (className == L"button" && (style & 0xB) != 0xB) {
        choice.Skinner = ButtonSkinnerOf(data, style);
        return choice;
    }
    if (className == L"combobox") {
        // The low two style bits hold the combo type; a simple combo box stays native.
        if (Has(data, xcCombo) && (style & 3) != CBS_SIMPLE) choice.Skinner = L"TSkinComBox";
    } else if (className == L"comboboxex32") {
        if (Has(data, xcCombo)) {
            choice.Skinner = L"TSkinComBox";
            // The extended combo box's skinner goes on its first child window rather than the
            // container.
            choice.FirstChild = true;
        }
    } else if (className == L"scrollbar") {
        // Only a scroll bar window without WS_TABSTOP gets the sizer skinner.
        if ((style & WS_TABSTOP) == 0) choice.Skinner = L"TSkinSizer";
    } else if (className == L"systreeview32") {
    } else if (className == L"#32770") {
        if ((style & WS_TABSTOP) == 0) {
            // Its child windows are skinned before the window itself takes TSkinBoxH, and only
            // when WS_TABSTOP is clear.
            choice.ChildWindowsFirst = true;
            choice.Skinner = L"TSkinBoxH";
        }
    } else if (className == L"tpanel" || className == L"ttntpanel.unicodeclass" ||
               className == L"ttntsilentpaintpanel.unicodeclass") {
        // These panels get no skinner: their child windows are skinned first and the toolkit
        // control, when one is found, takes the skin's button face colour.
        choice.ChildWindowsFirst = true;
        choice.ButtonFaceColour = true;
    } else if (className == L"tcheckbox") {
        if (Has(data, xcCheckBox)) choice.Skinner = L"TSkinCheckBox";
    } else if (className == L"tcombobox") {
        if (Has(data, xcCombo)) choice.Skinner = L"TSkinComBox";
    } else if (className == L"tbutton") {
        if (Has(data, xcButton)) choice.Skinner = L"TSkinButton";
    } else if (className == L"tprogressbar") {
        // Not gated by any SkinControls bit.
        choice.Skinner = L"TSkinProgress";
    } else if (className == L"tsilentpaintpanel") {
        choice.ButtonFaceColour = true;
    } else if (className == L"systabcontrol32") {
        // A tab control with style bit 0x2000 set stays native.
        if (Has(data, xcTab) && (style & 0x2000) == 0) choice.Skinner = L"TSkinTab";
    } else if (className == L"toolbarwindow32") {
        // Not gated by any SkinControls bit either.
        choice.Skinner = L"TSkinBoxH";
    } else if (className == L"edit") {
        if (Has(data, xcEdit)) choice.Skinner = L"TSkinEdit";
    }
    return choice;
}

}  // namespace skin
