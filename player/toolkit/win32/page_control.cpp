/*
 * Keeps a TPageControl's ordered list of TTabSheet pages in step with the tab items of the native
 * tab control, so that a page's index in pages_ is always its tab index. A page joins through
 * SetPageControl and InsertPage and leaves through RemovePage, which either side's destructor may
 * trigger. ShowActive selects the active tab, lays every page over the display rectangle and
 * leaves only the active page visible. A TCN_SELCHANGE notification is mapped back to
 * SetActivePage, which fires OnChange.
 */
#include "page_control.h"

#include <commctrl.h>

#include <algorithm>

#include "published_properties.h"

namespace tk {

TK_CLASS_INFO(TTabSheet, TWinControl, { PublishString<Self>(c, L"Caption", &Self::Caption, &Self::SetCaption); })
TK_CLASS_INFO(TCustomTabControl, TWinControl)
TK_CLASS_INFO(TPageControl, TCustomTabControl, {
    PublishEnum<Self, TTabPosition>(c, L"TabPosition", {L"tpTop", L"tpBottom", L"tpLeft", L"tpRight"},
                                    &Self::TabPosition, &Self::SetTabPosition);
    PublishEnum<Self, TTabStyle>(c, L"Style", {L"tsTabs", L"tsButtons", L"tsFlatButtons"}, &Self::Style,
                                 &Self::SetStyle);
})

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    // Pages start hidden; ShowActive later shows only the active one.
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    BeginDestroy();
    // Unlinking here keeps pages_ from holding a pointer to a freed page, and RemovePage picks a
    // new active page.
    if (pageControl_ != nullptr) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    // Re-attaching to the same control does nothing, so a page never appears twice in pages_. A
    // move detaches from the old control first, then appends to the end of the new one.
    if (pageControl == pageControl_) return;
    if (pageControl_ != nullptr) pageControl_->RemovePage(this);
    if (pageControl != nullptr) pageControl->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    // Returns -1 when the page is detached; otherwise the page is in pages_, because InsertPage
    // and RemovePage set and clear pageControl_ together with the vector.
    if (pageControl_ == nullptr) return -1;
    auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::TextChanged() {
    TWinControl::TextChanged();
    // A caption change is copied into the page's tab text.
    if (pageControl_ != nullptr) pageControl_->UpdateTab(this);
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    BeginDestroy();
    // Clearing each back pointer stops the pages' destructors, if they run later, from calling
    // RemovePage on this freed control.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
    pages_.clear();
}

void TPageControl::CreateParams(TCreateParams& params) {
    TCustomTabControl::CreateParams(params);
    params.SystemClass = WC_TABCONTROLA;
    params.Style |= WS_CLIPCHILDREN;
    switch (tabPosition_) {
        case TTabPosition::tpBottom:
            params.Style |= TCS_BOTTOM;
            break;
        case TTabPosition::tpLeft:
            // Vertical tabs are combined with TCS_MULTILINE for both left and right positions.
            params.Style |= TCS_VERTICAL | TCS_MULTILINE;
            break;
        case TTabPosition::tpRight:
            params.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE;
            break;
        default:
            break;
    }
    if (style_ == TTabStyle::tsButtons) params.Style |= TCS_BUTTONS;
    if (style_ == TTabStyle::tsFlatButtons) params.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
}

void TPageControl::InsertTab(TTabSheet* page, int index) {
    std::wstring caption = page->Caption();
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    // The tab control only reads pszText. The const_cast is needed because TCITEMW's field is
    // non-const, and the local string outlives the synchronous SendMessageW.
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    SendMessageW(Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TPageControl::AfterCreateHandle() {
    // Pages added before the window existed get their tabs here, in vector order, so tab i matches
    // pages_[i].
    for (size_t i = 0; i < pages_.size(); ++i) InsertTab(pages_[i], static_cast<int>(i));
    ShowActive();
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->pageControl_ = this;
    page->SetParent(this);
    // The page was appended, so its tab goes last, at PageCount() - 1. The first page added
    // becomes active.
    if (HandleAllocated()) InsertTab(page, PageCount() - 1);
    if (activePage_ == nullptr) activePage_ = page;
    ShowActive();
}

void TPageControl::RemovePage(TTabSheet* page) {
    int index = page->PageIndex();
    if (index < 0) return;
    // Erasing at the same index that TCM_DELETEITEM removes keeps the tab and vector indices
    // aligned.
    pages_.erase(pages_.begin() + index);
    page->pageControl_ = nullptr;
    if (HandleAllocated()) SendMessageW(Handle(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    if (activePage_ == page)
        activePage_ = pages_.empty() ? nullptr : pages_[std::min<size_t>(index, pages_.size() - 1)];
    if (!Destroying()) ShowActive();
}

void TPageControl::UpdateTab(TTabSheet* page) {
    // Without a window there is nothing to update; AfterCreateHandle reads the current caption
    // when the tabs are built.
    if (!HandleAllocated()) return;
    std::wstring caption = page->Caption();
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(page->PageIndex()), reinterpret_cast<LPARAM>(&item));
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page of another control is ignored; nullptr is accepted and clears the active page.
    // OnChange fires on every accepted call, even when the page was already active.
    if (page != nullptr && page->pageControl_ != this) return;
    activePage_ = page;
    ShowActive();
    if (OnChange) OnChange(this);
}

void TPageControl::ShowActive() {
    if (HandleAllocated() && activePage_ != nullptr)
        SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(activePage_->PageIndex()), 0);
    Realign();
    if (activePage_ != nullptr) activePage_->SetVisible(true);
    for (TTabSheet* page : pages_)
        if (page != activePage_) page->SetVisible(false);
    if (activePage_ != nullptr && activePage_->HandleAllocated()) activePage_->BringToFront();
}

RECT TPageControl::AlignRect() {
    RECT r = ClientRect();
    if (HandleAllocated()) {
        SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    } else {
        // Example: the default 289x193 client gives 0,24,289,193, then after the 4-pixel inset
        // 4,28,285,189.
        r.top += 24;  // an estimate until the window can tell
        InflateRect(&r, -4, -4);
    }
    return r;
}

void TPageControl::Realign() {
    TCustomTabControl::Realign();
    RECT r = AlignRect();
    // Every page, not only the active one, gets the same bounds, so switching pages needs no new
    // layout.
    for (TTabSheet* page : pages_) page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::Dispatch(TMessage& message) {
    if (message.Msg == CN_NOTIFY) {
        // LParam values below 0x10000 are rejected before being read as an NMHDR pointer.
        if (message.LParam < 0x10000) return;
        auto* header = reinterpret_cast<NMHDR*>(message.LParam);
        if (header->hwndFrom != Handle()) return;
        if (header->code == TCN_SELCHANGE) {
            // The new selection is read from the control and range-checked before it indexes
            // pages_.
            int index = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
            if (index >= 0 && index < PageCount()) SetActivePage(pages_[static_cast<size_t>(index)]);
        }
        // Every CN_NOTIFY ends here with result 0 and is not passed to the base class.
        message.Result = 0;
        return;
    }
    TCustomTabControl::Dispatch(message);
}

}  // namespace tk
