// The common body of a property setter: store the new value, then call the owner's reaction to
// the change (repaint, realign, tell the owner). ChangeProperty reacts only when the value
// differs, for setters whose reaction sends a message or redraws, which an unchanged value must
// not cause.
#pragma once

#include <utility>

namespace tk {

template <class T, class V, class Owner, class Reaction>
void SetProperty(T& field, V&& value, Owner* owner, Reaction reaction) {
    field = std::forward<V>(value);
    (owner->*reaction)();
}

template <class T, class V, class Owner, class Reaction>
void ChangeProperty(T& field, V&& value, Owner* owner, Reaction reaction) {
    if (field == value) return;
    SetProperty(field, std::forward<V>(value), owner, reaction);
}

}  // namespace tk
