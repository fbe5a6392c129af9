/*
 * Implements ownership and removal notices. An owner keeps its components in creation order and
 * deletes them last first. Free-notification links are recorded on both components. Destroying a
 * component first marks it and sends every notice once through NotifyRemoval. Then its own
 * components are freed, and finally it leaves its owner's list.
 */
#include "component.h"

#include <algorithm>

#include "exceptions.h"

namespace tk {
namespace {
void Erase(std::vector<TComponent*>& list, TComponent* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

TK_CLASS_INFO(TPersistent, TObject)
TK_CLASS_INFO(TComponent, TPersistent)

void TPersistent::Assign(TPersistent* source) {
    std::wstring from = source == nullptr ? L"nil" : source->ClassName();
    throw EConvertError(L"Cannot assign a " + from + L" to a " + ClassName());
}

TComponent::TComponent(TComponent* owner) {
    if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    BeginDestroy();
    DestroyComponents();
    if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::BeginDestroy() {
    state_ |= csDestroying;
    NotifyRemoval();
}

void TComponent::NotifyRemoval() {
    if (removalNotified_) return;
    removalNotified_ = true;
    // Everyone who keeps a pointer to this component drops it before the memory goes.
    std::vector<TComponent*> listeners;
    // The list is moved out before the loop, so nothing the callbacks do can change the vector
    // being walked.
    listeners.swap(freeNotifies_);
    for (TComponent* listener : listeners) {
        listener->RemoveFreeNotification(this);
        listener->Notification(this, TOperation::opRemove);
    }
    // An owner that is itself being destroyed hears nothing, since it is in the middle of deleting
    // its own components.
    if (owner_ != nullptr && !owner_->Destroying()) owner_->Notification(this, TOperation::opRemove);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Clearing owner_ keeps the child's destructor from calling RemoveComponent on this list,
        // which no longer holds it.
        last->owner_ = nullptr;
        delete last;
    }
}

TComponent* TComponent::FindComponent(const std::wstring& name) const {
    for (TComponent* c : components_)
        if (c->name_ == name) return c;
    return nullptr;
}

void TComponent::Loaded() {
    state_ &= ~csLoading;
}

void TComponent::DefineProperties(TFiler&) {}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove) Erase(freeNotifies_, component);
    // Walks a copy because a notified component may change this list; the component being reported
    // is skipped.
    for (TComponent* c : std::vector<TComponent*>(components_))
        if (c != component) c->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* other) {
    if (other == nullptr || other == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    // Symmetric: whichever of the two goes first tells the other.
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) == other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    Erase(freeNotifies_, other);
}

void TComponent::InsertComponent(TComponent* component) {
    // A component that already has an owner leaves that owner's list before it joins this one.
    if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
    Erase(components_, component);
    if (component->owner_ == this) component->owner_ = nullptr;
}

}  // namespace tk
