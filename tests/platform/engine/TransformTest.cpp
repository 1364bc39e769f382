/*
 * Checks Euler angle conversion and how a child's world placement follows from its parent,
 * including what reparenting keeps.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, EulerRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 200, 300}, {350, 20, 5}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Rotations are compared instead of angles, because different Euler triples can describe
        // the same rotation.
        EXPECT_LT(engine::Angle(Quaternion::Euler(q.EulerAngles()), q), 0.01f);
    }
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
}

TEST(Transform, WorldFollowsParentAndReparentKeepsWorld) {
    engine::testing::Harness h;
    auto& parent = engine::GameObject::Create("P");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localRotation = Quaternion::Euler(0, 90, 0);
    parent.transform.localScale = {2, 2, 2};
    auto& child = parent.CreateChild("C");
    child.transform.localPosition = {0, 0, 1};
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (10, 0, 0),
    // giving (12, 0, 0).
    ExpectNear(child.transform.position(), {12, 0, 0});
    ExpectNear(child.transform.lossyScale(), {2, 2, 2});

    child.SetParent(nullptr);
    ExpectNear(child.transform.localPosition, {12, 0, 0});
    ExpectNear(child.transform.localScale, {2, 2, 2});
    EXPECT_LT(engine::Angle(child.transform.rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

    // Passing false keeps the local values instead, so the child moves in the world.
    child.SetParent(&parent, false);
    ExpectNear(child.transform.localPosition, {12, 0, 0});
    parent.SetParent(&child);  // a cycle is refused
    EXPECT_EQ(parent.parent(), nullptr);
}

}  // namespace
