// TSkinListView: the scroll-bar skinner of a list view (panels over its bars, flat border, corner)
// that also gives the list view's header window a TSkinHeader. The header skinner is owned by
// the list view control, like this skinner; a list view skinner made again for the same list view
// (after its window was made anew) takes over the header skinner already on the header window
// instead of putting a second one there. GUI thread only.
#pragma once

#include "skin_scrollbar.h"

namespace skin {

class TSkinHeader;

class TSkinListView : public TSkinScrollbar {
    TK_CLASS(TSkinListView)
public:
    explicit TSkinListView(tk::TComponent* owner);
    ~TSkinListView() override;

    void AttachScrolling(tk::TControl* control, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) override;
    void Notification(tk::TComponent* component, tk::TOperation operation) override;

    TSkinHeader* Header = nullptr;  // the header window's skinner, or none
};

}  // namespace skin
