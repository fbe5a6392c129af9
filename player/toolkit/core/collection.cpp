/*
 * Defines the collection metadata, how an item finds its position, and how it reports changes
 * through its collection's callback.
 */
#include "collection.h"

namespace tk {

TK_CLASS_INFO(TCollectionItem, TPersistent)
TK_CLASS_INFO(TCollection, TPersistent)

int TCollectionItem::Index() const {
    // Searches by identity and gives -1 when the item is not in the list.
    for (int i = 0; i < collection_->Count(); ++i)
        if (collection_->ItemAt(i) == this) return i;
    return -1;
}

void TCollectionItem::Changed() {
    if (collection_ != nullptr) collection_->Changed();
}

void TCollection::Clear() {
    items_.clear();
    Changed();
}

void TCollection::Delete(int index) {
    items_.erase(items_.begin() + index);
    Changed();
}

}  // namespace tk
