// The form skinner's list of control skinners: each is listed once, looked up by window or
// control, and freed with the skin (restored first while its window lives).
#include <algorithm>

#include "control_dispatch.h"
#include "form_skinner_seam.h"
#include "skin_control.h"
#include "skin_data.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin {

// Returns true when the skinner was already listed and nothing was added, false when it was newly
// added, so the list never holds duplicates.
bool TWinSkinForm::AddSkinner(TSkinControl* skinner) {
    if (std::find(skinners_.begin(), skinners_.end(), skinner) != skinners_.end()) return true;
    skinners_.push_back(skinner);
    return false;
}

void TWinSkinForm::RemoveSkinner(TSkinControl* skinner) {
    // Searches from the end and removes the last occurrence. std::next(found).base() turns the
    // reverse iterator into the forward iterator of that element.
    const auto found = std::find(skinners_.rbegin(), skinners_.rend(), skinner);
    if (found != skinners_.rend()) skinners_.erase(std::next(found).base());
}

TSkinControl* TWinSkinForm::FindSkinnerByWindow(HWND window) const {
    for (TSkinControl* skinner : skinners_)
        if (skinner->Handle == window) return skinner;
    return nullptr;
}

// A control counts as skinned if its window answers SKIN_QUERY with 1, or if a listed skinner
// holds it.
bool TWinSkinForm::IsControlSkinned(tk::TControl* control) const {
    if (auto* windowed = dynamic_cast<tk::TWinControl*>(control))
        if (windowed->HandleAllocated() && SendMessageW(windowed->Handle(), SKIN_QUERY, 0, 0) == 1) return true;
    return std::any_of(skinners_.begin(), skinners_.end(),
                       [control](TSkinControl* skinner) { return skinner->Control == control; });
}

bool TWinSkinForm::IsWindowHandled(tk::TControl* control) const {
    auto* windowed = dynamic_cast<tk::TWinControl*>(control);
    // Controls with no window, or no handle yet, count as handled, and so do those carrying the
    // skin's disable tag.
    if (windowed == nullptr || !windowed->HandleAllocated()) return true;
    if (ctx_.Skin != nullptr && control->Tag() == ctx_.Skin->DisableTag()) return true;
    return SendMessageW(windowed->Handle(), SKIN_QUERY, 0, 0) == 1;
}

void TWinSkinForm::FreeSkinners() {
    // Taken out first: a skinner's destructor leaves the list itself.
    std::vector<TSkinControl*> skinners;
    skinners.swap(skinners_);
    for (TSkinControl* skinner : skinners) {
        // Colours are restored only while the skinner's window still exists.
        if (skinner->State != scWindowDestroyed) skinner->RestoreColor();
        delete skinner;
    }
}

void TWinSkinForm::FreeTransientSkinners() {
    // Walks backwards by index, and skips any index that a removal during a delete has left past
    // the end.
    for (size_t i = skinners_.size(); i-- > 0;) {
        if (i >= skinners_.size()) continue;
        TSkinControl* skinner = skinners_[i];
        if (skinner->State != scWindowDestroyed) continue;
        skinners_.erase(skinners_.begin() + static_cast<std::ptrdiff_t>(i));
        delete skinner;
    }
}

void TWinSkinForm::SkinWindowByClass(HWND window) {
    ControlDispatch(*this).SkinWindowByClass(window);
}

}  // namespace skin
