/*
 * Checks that Require finds an object by its path from a root, inactive ones included, and that a
 * wrong path or a missing component becomes a recorded test failure.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "tests/support/Require.h"

namespace {

using test_support::Require;
using test_support::RequireFailed;

struct Marker : engine::Component {};

// Catches the exception that ends a failed Require, so the call returns normally and
// EXPECT_NONFATAL_FAILURE can look at the failure recorded before it.
void RequireMarker(const char* path) {
    try {
        Require<Marker>(path);
    } catch (const RequireFailed&) {
    }
}

TEST(RequireTest, AWrongPathOrMissingComponentIsARecordedFailureNotACrash) {
    engine::testing::Harness harness;
    auto& root = engine::GameObject::Create("Canvas");
    auto& child = engine::GameObject::Create("Panel");
    child.SetParent(&root);
    child.SetActive(false);
    child.AddComponent<Marker>();

    EXPECT_EQ(&Require<Marker>("Canvas/Panel"), child.GetComponent<Marker>()) << "inactive objects are found";
    EXPECT_EQ(&Require<engine::GameObject>("Canvas"), &root);
    EXPECT_NONFATAL_FAILURE(RequireMarker("Canvas/Missing"), "no object at \"Canvas/Missing\"");
    // Paths start at a root.
    EXPECT_NONFATAL_FAILURE(RequireMarker("Panel"), "no object at \"Panel\"");
    EXPECT_NONFATAL_FAILURE(RequireMarker("Canvas"), "has no component");
}

}  // namespace
