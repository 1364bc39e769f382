#pragma once

// Looks up an object (or one of its components) by path for a test. A wrong path or a missing
// component is one failed test, reported where Require was called, and never a null pointer
// that crashes the whole test binary: the failure is recorded and an exception ends the test.

#include <source_location>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"

namespace test_support {

// Thrown by Require after recording the failure; GoogleTest ends the test on it.
struct RequireFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Records a failure at `where` and throws RequireFailed.
[[noreturn]] void FailRequire(const std::string& what, const std::source_location& where);

// The object at `path` ("Canvas_Login/Panel_Login/BTN_Next", from a root), active or not.
engine::GameObject& RequireObject(const std::string& path, std::source_location where = std::source_location::current());

// The component T of the object at `path`.
template <class T>
T& Require(const std::string& path, std::source_location where = std::source_location::current()) {
    engine::GameObject& object = RequireObject(path, where);
    if (T* component = object.GetComponent<T>()) return *component;
    FailRequire("the object at \"" + path + "\" has no component of the requested type", where);
}

template <>
inline engine::GameObject& Require<engine::GameObject>(const std::string& path, std::source_location where) {
    return RequireObject(path, where);
}

}  // namespace test_support
