/*
 * Turns a failed lookup into a failure recorded at the caller's line, followed by an exception.
 * RequireObject passes on its own defaulted source_location, so the line reported is the test's
 * and not one in here.
 */
#include "tests/support/Require.h"

#include <gtest/gtest.h>

namespace test_support {

void FailRequire(const std::string& what, const std::source_location& where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
    throw RequireFailed(what);
}

engine::GameObject& RequireObject(const std::string& path, std::source_location where) {
    // Anchored at a root, as the UI harness reads paths.
    const std::string anchored = path.starts_with('/') ? path : "/" + path;
    if (engine::GameObject* object = engine::GameObject::Find(anchored, true)) return *object;
    FailRequire("no object at \"" + path + "\"", where);
}

}  // namespace test_support
