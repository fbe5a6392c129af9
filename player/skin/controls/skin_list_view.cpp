/*
 * Extends the scroll-bar skinner of a list view so that the list view's header window gets a
 * TSkinHeader. AttachScrolling attaches a header skinner only on the call that first makes this
 * skinner attached. Notification clears Header when that skinner is freed, and the destructor
 * drops the free notice.
 */
#include "skin_list_view.h"

#include <commctrl.h>

#include "control.h"
#include "form_skinner_seam.h"
#include "skin_header.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TSkinListView, TSkinScrollbar, {})

TSkinListView::TSkinListView(tk::TComponent* owner) : TSkinScrollbar(owner) {}

TSkinListView::~TSkinListView() {
    if (Header != nullptr) Header->RemoveFreeNotification(this);
}

void TSkinListView::AttachScrolling(tk::TControl* control, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    const bool wasAttached = Attached;
    TSkinScrollbar::AttachScrolling(control, data, form, canvas);
    // Acts only on the call that turns Attached from false to true, and only while no header
    // skinner is held.
    if (wasAttached || !Attached || Header != nullptr) return;
    const auto header = reinterpret_cast<HWND>(SendMessageW(Handle, LVM_GETHEADER, 0, 0));
    if (header == nullptr) return;
    // The header may still wear the skinner an earlier skinner of this list view gave it: one
    // window has one skinner, so that one is taken over.
    TSkinHeader* skinner = nullptr;
    // A reply of 1 to SKIN_QUERY means the header window already has a skinner.
    if (SendMessageW(header, SKIN_QUERY, 0, 0) == 1) {
        if (form == nullptr) return;
        skinner = tk::DynamicCast<TSkinHeader>(form->FindSkinnerByWindow(header));
        if (skinner == nullptr) return;
    } else {
        skinner = new TSkinHeader(Owner());
        skinner->AttachWindow(header, data, form, canvas);
    }
    Header = skinner;
    Header->FreeNotification(this);
}

void TSkinListView::Notification(tk::TComponent* component, tk::TOperation operation) {
    TSkinScrollbar::Notification(component, operation);
    if (operation == tk::TOperation::opRemove && component == Header) Header = nullptr;
}

}  // namespace skin
