// Which skinner a control or a child window gets: the decisions of the control dispatch, apart
// from the walks that apply them (control_dispatch.h) and from the making of skinners
// (skinner_factory.h). Every function answers with a SkinnerChoice; none creates anything.
//
// Type tests go by the class registry's names (a class and its descendants), so controls of
// classes this program does not link, declared only through the registry, are judged the same
// way as the toolkit's own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tk {
class ClassInfo;
class TControl;
class TStrings;
}  // namespace tk

namespace skin {

class TSkinData;

// What else the walk does around the skinner of a control.
enum class ChildWalk {
    None,
    ChildrenFirst,    // SkinChildren of the control, then its skinner
    ChildrenAfter,    // its skinner, then SkinChildren
    EachChildAfter,   // its skinner, then SkinChildControls of each child control
    ComponentsAfter,  // its skinner, then SkinComponents of it (a form inside a form)
    EmbedScrollbars,  // each child with scroll bars (or a tree view) gets TSkinScrollbar
    RadioChildren,    // each child a radio skinner, then the control's group box skinner
    CheckChildren,    // each child a check skinner, then the control's group box skinner
};

struct SkinnerChoice {
    bool Decided = false;  // a rule matched: the dispatch stops here, skinned or native
    std::wstring Skinner;  // the skinner's class name; empty: the control stays native
    bool WithColour = false;
    int ImageKind = 0;  // TSkinObjImage: 1 check box, 2 radio button, 3 second family
    ChildWalk Walk = ChildWalk::None;
    bool AsWindow = false;        // attach to the control's handle as a plain window
    bool SetTransparent = false;  // the control's "Transparent" property := "True" first
    bool SingleBar = false;       // TSkinScrollbar in single-bar mode
};

// Whether info or an ancestor of it is registered as className.
bool IsKindOf(const tk::ClassInfo& info, const std::wstring& className);

// The skin has the tab pictures: a "Tabs" object with its border picture.
bool HasTabObject(const TSkinData& data);

// The skin-type word the Skin3rd lines give a class: the first line that begins, compared in
// lower case, with "<class>=" (so "TFoo=" never matches class "TFooBar"); at most 50 characters.
std::optional<std::wstring> Skin3rdWord(const tk::TStrings* lines, const std::wstring& className);

// What a skin-type word means for a control. Always Decided: an unknown word, or a missing
// SkinControls bit, leaves the control native and still ends the dispatch. key is "<class>=" in
// lower case.
SkinnerChoice ChooseBySkinType(const TSkinData& data, tk::TControl& control, const std::wstring& word,
                               const std::wstring& key);

// The built-in table, first matching row; not Decided when no row matches. upperClass is the
// control's class name in upper case. A windowed control must have its handle.
SkinnerChoice ChooseBuiltIn(const TSkinData& data, tk::TControl& control, const std::wstring& upperClass);

// The whole decision for one control after the tags and OnSkinControl: Skin3rd, the classes that
// are never skinned, then the built-in table.
SkinnerChoice ChooseSkinner(const TSkinData& data, tk::TControl& control);

// The skinner of a child of a "radiogroup" or "checkgroup" control by its class name.
SkinnerChoice ChooseGroupChild(const TSkinData& data, const std::wstring& className, ChildWalk group);

// Win32 windows: the skinner of a "button" by its style, none for owner-drawn buttons and for
// group boxes.
std::wstring ButtonSkinnerOf(const TSkinData& data, DWORD style);

// What SkinWindowByClass does with a window of class className (lower case) and style.
struct WindowChoice {
    std::wstring Skinner;
    bool ChildWindowsFirst = false;  // SkinChildWindows of it first
    bool FirstChild = false;         // the skinner goes to its first child window
    bool ButtonFaceColour = false;   // its toolkit control (if any) takes the skin's ButtonFace
};
WindowChoice ChooseWindowSkinner(const TSkinData& data, const std::wstring& className, DWORD style);

}  // namespace skin
