#pragma once

// A backend reply may come after the object that asked for it is gone (a scene change): the
// callback holds an engine::Ref and does nothing once the owner is destroyed.

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/backend/Client.h"
#include "platform/engine/Ref.h"

// owner.*method(bound..., reply) while owner lives; bound values are copied into the callback.
template <class T, class Method, class... Bound>
    requires std::is_invocable_v<Method, T&, const Bound&..., const backend::Reply&>
backend::ReplyCallback ReplyTo(T& owner, Method method, Bound... bound) {
    return [self = engine::Ref<T>(&owner), method, ... bound = std::move(bound)](const backend::Reply& reply) {
        if (T* live = self.get()) std::invoke(method, *live, bound..., reply);
    };
}
