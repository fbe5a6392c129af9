/*
 * Keeps status panel settings in the layer and pushes them into the native status bar. The
 * collection's OnChanged is wired to UpdatePanels, which rebuilds the parts and their texts
 * whenever a window exists. AfterCreateHandle replays the same update for changes made earlier.
 * Owner-drawn parts arrive as CN_DRAWITEM and are handed to OnDrawPanel with their panel.
 */
#include "status_bar.h"

#include <commctrl.h>

#include <vector>

#include "form.h"
#include "property_setter.h"
#include "published_properties.h"

namespace tk {

TK_CLASS_INFO(TStatusPanel, TCollectionItem, {
    PublishString<Self>(c, L"Text", &Self::Text, &Self::SetText);
    PublishInteger<Self>(c, L"Width", &Self::Width, &Self::SetWidth);
    PublishEnum<Self, TAlignment>(c, L"Alignment", {L"taLeftJustify", L"taRightJustify", L"taCenter"}, &Self::Alignment,
                                  &Self::SetAlignment);
    PublishEnum<Self, TStatusPanelBevel>(c, L"Bevel", {L"pbNone", L"pbLowered", L"pbRaised"}, &Self::Bevel,
                                         &Self::SetBevel);
    PublishEnum<Self, TStatusPanelStyle>(c, L"Style", {L"psText", L"psOwnerDraw"}, &Self::Style, &Self::SetStyle);
    PublishEnum<Self, TBiDiMode>(
        c, L"BiDiMode", {L"bdLeftToRight", L"bdRightToLeft", L"bdRightToLeftNoAlign", L"bdRightToLeftReadingOnly"},
        &Self::BiDiMode, &Self::SetBiDiMode);
    PublishBool<Self>(c, L"ParentBiDiMode", &Self::ParentBiDiMode, &Self::SetParentBiDiMode);
})
TK_CLASS_INFO(TStatusPanels, TCollection)
TK_CLASS_INFO(TCustomStatusBar, TWinControl)

TK_CLASS_INFO(TStatusBar, TCustomStatusBar, {
    PublishString<Self>(c, L"SimpleText", &Self::SimpleText, &Self::SetSimpleText, PropKind::WideString);
    PublishObject<Self, TFont>(c, L"Font", &Self::Font);
    PublishObject<Self, TStatusPanels>(c, L"Panels", &Self::PanelsObject);
})

void TStatusPanel::SetText(const std::wstring& v) {
    ChangeProperty(text_, v, this, &TStatusPanel::Changed);
}

void TStatusPanel::SetWidth(int v) {
    SetProperty(width_, v, this, &TStatusPanel::Changed);
}

void TStatusPanel::SetAlignment(TAlignment v) {
    SetProperty(alignment_, v, this, &TStatusPanel::Changed);
}

void TStatusPanel::SetBevel(TStatusPanelBevel v) {
    SetProperty(bevel_, v, this, &TStatusPanel::Changed);
}

void TStatusPanel::SetStyle(TStatusPanelStyle v) {
    SetProperty(style_, v, this, &TStatusPanel::Changed);
}

TBiDiMode TStatusPanel::BiDiMode() const {
    const TControl* bar = Collection() != nullptr ? static_cast<TStatusPanels*>(Collection())->Bar() : nullptr;
    // Falls back to the panel's own value when it is in no collection, or when its collection has
    // no bar.
    return parentBiDiMode_ && bar != nullptr ? bar->BiDiMode() : biDiMode_;
}

void TStatusPanel::SetBiDiMode(TBiDiMode v) {
    biDiMode_ = v;
    // Setting an explicit mode ends inheritance from the bar.
    parentBiDiMode_ = false;
    Changed();
}

void TStatusPanel::SetParentBiDiMode(bool v) {
    if (v == parentBiDiMode_) return;
    // Switching inheritance off first copies the currently inherited mode, so the effective mode
    // does not jump.
    if (!v) biDiMode_ = BiDiMode();
    parentBiDiMode_ = v;
    Changed();
}

TStatusBar::TStatusBar(TComponent* owner) : TCustomStatusBar(owner), panels_(this) {
    SetBounds(0, 0, 200, 19);
    SetAlign(TAlign::alBottom);
    // The lambda captures this; panels_ is a member of the bar, so the hook cannot outlive it.
    panels_.OnChanged = [this] { UpdatePanels(); };
}

void TStatusBar::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.SystemClass = STATUSCLASSNAMEA;
    // Both styles leave the control's position and size to the layer's alBottom alignment.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
    TCustomForm* form = GetParentForm(this);
    // A size grip is added only on a form with a sizeable border.
    if (sizeGrip_ && form != nullptr && form->BorderStyle() == TFormBorderStyle::bsSizeable)
        params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::AfterCreateHandle() {
    UpdatePanels();
}

void TStatusBar::SetSimplePanel(bool v) {
    SetProperty(simplePanel_, v, this, &TStatusBar::UpdatePanels);
}

void TStatusBar::SetSimpleText(const std::wstring& v) {
    simpleText_ = v;
    if (HandleAllocated() && simplePanel_)
        SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
}

void TStatusBar::UpdatePanels() {
    if (!HandleAllocated()) return;
    HWND window = Handle();
    // Simple mode is switched on or off on every update, so the window follows simplePanel_.
    SendMessageW(window, SB_SIMPLE, simplePanel_ ? TRUE : FALSE, 0);
    if (simplePanel_) {
        SendMessageW(window, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
        return;
    }
    int count = panels_.Count();
    // Part edges are cumulative right edges, and the last is -1 so it stretches to the right edge.
    // Example: widths 50,80,30 give 50,130,-1. With no panels a single -1 part is still sent.
    std::vector<int> edges(static_cast<size_t>(count > 0 ? count : 1), -1);
    int position = 0;
    for (int i = 0; i < count; ++i) {
        position += panels_[i]->Width();
        edges[static_cast<size_t>(i)] = i == count - 1 ? -1 : position;
    }
    SendMessageW(window, SB_SETPARTS, static_cast<WPARAM>(count > 0 ? count : 1),
                 reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < count; ++i) {
        TStatusPanel* panel = panels_[i];
        // A leading tab centres the text, two right-align it.
        std::wstring text = panel->Alignment() == TAlignment::taCenter         ? L"\t" + panel->Text()
                            : panel->Alignment() == TAlignment::taRightJustify ? L"\t\t" + panel->Text()
                                                                               : panel->Text();
        // pbNone maps to SBT_NOBORDERS, pbRaised to SBT_POPOUT, and pbLowered to 0, the default
        // sunken border.
        WPARAM style = panel->Bevel() == TStatusPanelBevel::pbNone     ? SBT_NOBORDERS
                       : panel->Bevel() == TStatusPanelBevel::pbRaised ? SBT_POPOUT
                                                                       : 0;
        if (panel->Style() == TStatusPanelStyle::psOwnerDraw) style |= SBT_OWNERDRAW;
        // wParam carries the part index with the drawing flags OR-ed in.
        SendMessageW(window, SB_SETTEXTW, static_cast<WPARAM>(i) | style, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void TStatusBar::Dispatch(TMessage& message) {
    // Taken only when OnDrawPanel is set; otherwise the message goes to the base class.
    if (message.Msg == CN_DRAWITEM && message.LParam != 0 && OnDrawPanel) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
        // Guards itemID against the panel count before indexing.
        if (draw->itemID < static_cast<UINT>(panels_.Count()))
            OnDrawPanel(this, panels_[static_cast<int>(draw->itemID)], draw->rcItem);
        message.Result = 1;
        return;
    }
    TWinControl::Dispatch(message);
}

}  // namespace tk
