#pragma once

#include <memory>
#include <type_traits>

// Weak handles to engine objects. Every GameObject and Component carries a small shared
// liveness record; a Ref keeps that record (never the object) and reads as empty from the
// moment the object is destroyed. A late callback holding a Ref to a screen that is gone
// therefore finds nothing, instead of freed memory.
namespace engine {

namespace detail {
struct Liveness {
    bool alive = true;
};
class Runtime;
}  // namespace detail

// Base of everything a Ref can point to.
class Object {
public:
    Object() : liveness_(std::make_shared<detail::Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { liveness_->alive = false; }

    // False once the engine has destroyed the object (its memory may still be held until
    // the end of the frame, but nothing may use it).
    bool IsAlive() const { return liveness_->alive; }
    const std::shared_ptr<detail::Liveness>& Liveness() const { return liveness_; }

private:
    friend class detail::Runtime;
    void MarkDead() { liveness_->alive = false; }

    std::shared_ptr<detail::Liveness> liveness_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(T& object) { Reset(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* get() const { return liveness_ && liveness_->alive ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void Reset(T* object) {
        object_ = object;
        liveness_ = object ? static_cast<const Object*>(object)->Liveness() : nullptr;
    }

    T* object_ = nullptr;
    std::shared_ptr<detail::Liveness> liveness_;
};

}  // namespace engine
