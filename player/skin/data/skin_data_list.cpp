/*
 * Keeps the registered components free of duplicates, together with the main one: Add fills the
 * main slot only while it is empty, and Remove refills it from the entries that remain.
 */
#include "skin_data_list.h"

#include <algorithm>

#include "skin_data.h"

namespace skin {

void SkinDataList::Add(TSkinData* data) {
    if (std::find(all_.begin(), all_.end(), data) != all_.end()) return;
    all_.push_back(data);
    if (main_ == nullptr && data->SkinFormtype() == TSkinFormType::sfMainform) main_ = data;
}

void SkinDataList::Remove(TSkinData* data) {
    all_.erase(std::remove(all_.begin(), all_.end(), data), all_.end());
    if (main_ != data) return;
    main_ = nullptr;
    // The scan runs in registration order, so the earliest remaining sfMainform entry becomes
    // main; when there is none, main stays null.
    for (TSkinData* other : all_)
        if (other->SkinFormtype() == TSkinFormType::sfMainform) {
            main_ = other;
            break;
        }
}

void SkinDataList::Clear() {
    all_.clear();
    main_ = nullptr;
}

}  // namespace skin
