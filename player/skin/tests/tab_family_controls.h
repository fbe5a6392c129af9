// Test-only toolkit controls under the class names of other control families, for the skinners
// that only such controls reach. None of these families exists here: each class carries just the
// name and the published properties the skin engine finds and uses by name.
//   TTabSet            the bottom-tab strip: Tabs, TabIndex, FirstIndex, StartMargin, EndMargin;
//                      its first owned component is its scroller (hidden until ShowScroller). It
//                      paints itself white, so what the skin leaves unpainted shows.
//   TRzCheckBox,       check box and radio button taking a glyph strip "CustomGlyphs" with
//   TRzRadioButton     "transparentcolor" and "UseCustomGlyphs"; they count the switches on.
//   TcxCheckBox        a check box with the object "Properties" holding the bitmap "Glyph".
//   TAdvPageControl    a tab control (SysTabControl32) drawing its tabs from "TabBackGround" and
//                      "TabBackGroundActive".
//   TFamilyScrollBar   a scroll-bar control (the system's "ScrollBar") with "Kind", range 0-100,
//                      page 10.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"
#include "custom_control.h"
#include "property_setter.h"
#include "string_list.h"
#include "system_control.h"
#include "system_scroll_bar.h"

namespace skin::testing {

class TTabSet : public tk::TCustomControl {
    TK_CLASS(TTabSet)
public:
    explicit TTabSet(tk::TComponent* owner);
    tk::TStringList* Tabs() const { return tabs_.get(); }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int v) { tk::SetProperty(tabIndex_, v, this, &TTabSet::Invalidate); }
    int FirstIndex() const { return firstIndex_; }
    void SetFirstIndex(int v) { tk::SetProperty(firstIndex_, v, this, &TTabSet::Invalidate); }
    int StartMargin() const { return startMargin_; }
    void SetStartMargin(int v) { tk::SetProperty(startMargin_, v, this, &TTabSet::Invalidate); }
    int EndMargin() const { return endMargin_; }
    void SetEndMargin(int v) { tk::SetProperty(endMargin_, v, this, &TTabSet::Invalidate); }
    void ShowScroller(bool shown);

protected:
    void Paint() override;

private:
    std::unique_ptr<tk::TStringList> tabs_;
    tk::TWinControl* scroller_ = nullptr;  // the first owned component
    int tabIndex_ = 0, firstIndex_ = 0, startMargin_ = 5, endMargin_ = 5;
};

// What the glyph-taking check boxes and radio buttons share.
class TGlyphButton : public tk::TCustomControl {
    TK_CLASS(TGlyphButton)
public:
    explicit TGlyphButton(tk::TComponent* owner);
    tk::TBitmap* CustomGlyphs() const { return glyphs_.get(); }
    int TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(int v) { transparentColor_ = v; }
    bool UseCustomGlyphs() const { return useCustomGlyphs_; }
    void SetUseCustomGlyphs(bool v);
    int SwitchedOn = 0;  // times UseCustomGlyphs went from false to true

private:
    std::unique_ptr<tk::TBitmap> glyphs_;
    int transparentColor_ = 0;
    bool useCustomGlyphs_ = false;
};

class TRzCheckBox : public TGlyphButton {
    TK_CLASS(TRzCheckBox)
public:
    using TGlyphButton::TGlyphButton;
};

class TRzRadioButton : public TGlyphButton {
    TK_CLASS(TRzRadioButton)
public:
    using TGlyphButton::TGlyphButton;
};

class TcxCheckBoxProperties : public tk::TPersistent {
    TK_CLASS(TcxCheckBoxProperties)
public:
    TcxCheckBoxProperties();
    tk::TBitmap* Glyph() const { return glyph_.get(); }

private:
    std::unique_ptr<tk::TBitmap> glyph_;
};

class TcxCheckBox : public tk::TCustomControl {
    TK_CLASS(TcxCheckBox)
public:
    explicit TcxCheckBox(tk::TComponent* owner);
    TcxCheckBoxProperties* Properties() const { return properties_.get(); }

private:
    std::unique_ptr<TcxCheckBoxProperties> properties_;
};

class TAdvPageControl : public TSystemControl {
    TK_CLASS(TAdvPageControl)
public:
    explicit TAdvPageControl(tk::TComponent* owner);
    tk::TBitmap* TabBackGround() const { return normal_.get(); }
    tk::TBitmap* TabBackGroundActive() const { return active_.get(); }
    void AddTab(const std::wstring& text);

private:
    std::unique_ptr<tk::TBitmap> normal_, active_;
};

using TFamilyScrollBarKind = TScrollBarKind;  // the name the family tests know Kind's values by

// Unlike the scroll tests' TScrollBar it leaves its position alone on the scroll requests it hears.
class TFamilyScrollBar : public TSystemScrollBar {
    TK_CLASS(TFamilyScrollBar)
public:
    explicit TFamilyScrollBar(tk::TComponent* owner);

protected:
    void AfterCreateHandle() override;
};

}  // namespace skin::testing
