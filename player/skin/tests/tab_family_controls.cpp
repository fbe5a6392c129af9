/*
 * Gives the test controls declared in tab_family_controls.h their class info and their few
 * behaviours. Each TK_CLASS_INFO block names the parent class the toolkit's registry records and
 * publishes the properties the skin engine looks up by name, through the getters and setters of
 * the header. The constructors give each control a default size and its owned bitmaps or lists,
 * which the skinners then fill.
 */
#include "tab_family_controls.h"

#include <windows.h>
#include <commctrl.h>

#include "panel.h"
#include "published_properties.h"

namespace skin::testing {

// Published names are the ones the skin engine searches for, so renaming one hides that property
// from it.
TK_CLASS_INFO(TTabSet, tk::TCustomControl, {
    PublishObject<Self, tk::TStringList>(c, L"Tabs", &Self::Tabs);
    PublishInteger<Self>(c, L"TabIndex", &Self::TabIndex, &Self::SetTabIndex);
    PublishInteger<Self>(c, L"FirstIndex", &Self::FirstIndex, &Self::SetFirstIndex);
    PublishInteger<Self>(c, L"StartMargin", &Self::StartMargin, &Self::SetStartMargin);
    PublishInteger<Self>(c, L"EndMargin", &Self::EndMargin, &Self::SetEndMargin);
})

TK_CLASS_INFO(TGlyphButton, tk::TCustomControl, {
    PublishObject<Self, tk::TBitmap>(c, L"CustomGlyphs", &Self::CustomGlyphs);
    PublishInteger<Self>(c, L"TransparentColor", &Self::TransparentColor, &Self::SetTransparentColor);
    PublishBool<Self>(c, L"UseCustomGlyphs", &Self::UseCustomGlyphs, &Self::SetUseCustomGlyphs);
})
TK_CLASS_INFO(TRzCheckBox, TGlyphButton, {})
TK_CLASS_INFO(TRzRadioButton, TGlyphButton, {})

TK_CLASS_INFO(TcxCheckBoxProperties, tk::TPersistent, { PublishObject<Self, tk::TBitmap>(c, L"Glyph", &Self::Glyph); })
TK_CLASS_INFO(TcxCheckBox, tk::TCustomControl,
              { PublishObject<Self, TcxCheckBoxProperties>(c, L"Properties", &Self::Properties); })

TK_CLASS_INFO(TAdvPageControl, tk::TWinControl, {
    PublishObject<Self, tk::TBitmap>(c, L"TabBackGround", &Self::TabBackGround);
    PublishObject<Self, tk::TBitmap>(c, L"TabBackGroundActive", &Self::TabBackGroundActive);
})

TK_CLASS_INFO(TFamilyScrollBar, tk::TWinControl, {
    PublishEnum<Self, TScrollBarKind>(c, L"Kind", {L"sbHorizontal", L"sbVertical"}, &Self::Kind, &Self::SetKind);
})

// ---- TTabSet ----------------------------------------------------------------------------------

TTabSet::TTabSet(tk::TComponent* owner) : tk::TCustomControl(owner), tabs_(std::make_unique<tk::TStringList>()) {
    SetBounds(0, 0, 300, 21);
    // Owned by the set but not parented yet, so it is the set's first owned component while no
    // window of it exists.
    auto* scroller = new tk::TPanel(this);
    scroller->SetVisible(false);
    scroller_ = scroller;
}

void TTabSet::ShowScroller(bool shown) {
    // Only the first call parents it and places it on the right edge at full height, e.g. x = 376
    // for a width of 400; later calls only show or hide it, so a later resize does not move it.
    if (scroller_->Parent() == nullptr) {
        scroller_->SetParent(this);
        scroller_->SetBounds(Width() - 24, 0, 24, Height());
    }
    scroller_->SetVisible(shown);
}

void TTabSet::Paint() {
    RECT all{0, 0, Width(), Height()};
    // All-white, so any pixel the skin leaves unpainted shows as white.
    FillRect(Canvas()->Handle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// ---- the glyph-taking buttons -----------------------------------------------------------------

TGlyphButton::TGlyphButton(tk::TComponent* owner)
    : tk::TCustomControl(owner), glyphs_(std::make_unique<tk::TBitmap>()) {
    SetBounds(0, 0, 120, 20);
}

void TGlyphButton::SetUseCustomGlyphs(bool v) {
    // Counts only a change from false to true: setting true twice counts once.
    if (v && !useCustomGlyphs_) ++SwitchedOn;
    useCustomGlyphs_ = v;
}

TcxCheckBoxProperties::TcxCheckBoxProperties() : glyph_(std::make_unique<tk::TBitmap>()) {}

TcxCheckBox::TcxCheckBox(tk::TComponent* owner)
    : tk::TCustomControl(owner), properties_(std::make_unique<TcxCheckBoxProperties>()) {
    SetBounds(0, 0, 120, 20);
}

// ---- TAdvPageControl --------------------------------------------------------------------------

TAdvPageControl::TAdvPageControl(tk::TComponent* owner)
    : TSystemControl(owner, WC_TABCONTROLA, WS_CLIPCHILDREN),
      normal_(std::make_unique<tk::TBitmap>()),
      active_(std::make_unique<tk::TBitmap>()) {
    SetBounds(0, 0, 200, 120);
}

void TAdvPageControl::AddTab(const std::wstring& text) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    // Appending at index count puts each new tab last, e.g. the fourth tab goes at index 3.
    const auto count = SendMessageW(Handle(), TCM_GETITEMCOUNT, 0, 0);
    SendMessageW(Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
}

// ---- TFamilyScrollBar -------------------------------------------------------------------------

TFamilyScrollBar::TFamilyScrollBar(tk::TComponent* owner) : TSystemScrollBar(owner) {
    // SM_CYHSCROLL is the system's horizontal scroll-bar height, the default Kind's thickness.
    SetBounds(0, 0, 200, GetSystemMetrics(SM_CYHSCROLL));
}

void TFamilyScrollBar::AfterCreateHandle() {
    // PushBar does nothing without a window, so range 0-100, page 10 and position 0 are pushed
    // once the handle exists.
    PushBar(0, 100, 10, 0);
}

}  // namespace skin::testing
