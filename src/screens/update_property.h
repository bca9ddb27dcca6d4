#pragma once

#include <utility>

// How a state object sets one of its properties: the member takes the value and the
// property's change signal is emitted, only when the value differs. True when it did.
template <typename Object, typename Member, typename Value = Member>
bool updateProperty(Object *object, Member &member, Value &&value, void (Object::*changed)()) {
    if (member == value)
        return false;
    member = std::forward<Value>(value);
    emit(object->*changed)();
    return true;
}
