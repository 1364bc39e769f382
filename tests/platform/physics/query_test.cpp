/*
 * Each test sets up a scene whose distances can be worked out by hand, then casts a ray or a
 * sphere and checks the body hit, the distance and the filtering by layer mask. The pool table
 * serves the sphere casts, including triggers and a start in contact with another ball; a bare
 * World with two boxes serves the rays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/scenarios/PoolTable.h"

namespace physics {
namespace {

using scenarios::PoolTable;

TEST(PhysicsQueries, SphereCastFromARestingCueBall) {
    PoolTable table;
    const float r = PoolTable::kBallRadius;
    // Parks the balls in a row at y = 1.5, away from the casts along y = -1; balls 1 and 2 are
    // then moved into the scene.
    for (int n = 1; n <= 15; ++n) table.PlaceBall(n, -4 + 0.5f * static_cast<float>(n), 1.5f);
    table.PlaceBall(0, -2, -1);
    table.PlaceBall(1, 0, -0.9f);
    table.PlaceBall(2, -2 - 2 * r, -1);  // touching the cue ball from behind
    World& world = table.GetWorld();
    const Vec3 from = table.Ball(0).Position();

    auto hit = world.SphereCast(from, r, {1, 0, 0}, 15);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &table.Ball(1));
    // The spheres touch when their centres are 2r apart. Ball 1 lies 2 ahead and 0.1 to the side,
    // so the cast stops sqrt(4r^2 - 0.1^2) short of 2.
    EXPECT_NEAR(hit->distance, 2 - std::sqrt(4 * r * r - 0.01f), 1e-4f);
    EXPECT_FALSE(hit->isTrigger);

    auto back = world.SphereCast(from, r, {-1, 0, 0}, 15);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->body->Tag(), "bumper") << "the touching ball and the cue ball itself are skipped";

    // Only the cushion layer: balls are not seen.
    auto cushionsOnly = world.SphereCast(from, r, {1, 0, 0}, 15, 1u << 0);
    ASSERT_TRUE(cushionsOnly);
    EXPECT_EQ(cushionsOnly->body->Tag(), "bumper");

    // Towards a corner pocket: the trigger is reported, marked as such, before the cushion.
    const Vec3 corner{PoolTable::kRight, PoolTable::kBottom, PoolTable::kBallZ};
    table.PlaceBall(0, corner.x - 1.5f, corner.y + 1.5f);
    // The direction is the plain difference (1.5, -1.5, 0), not a unit vector.
    auto all = world.SphereCastAll(table.Ball(0).Position(), r, corner - table.Ball(0).Position(), 15);
    ASSERT_GE(all.size(), 2u);
    EXPECT_TRUE(all[0].isTrigger);
    EXPECT_EQ(all[0].body->Tag(), "Pot6");
    EXPECT_FALSE(all[1].isTrigger);
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
}

TEST(PhysicsQueries, RayCastHitsNearestWithinRangeAndMask) {
    World world;
    BodyDesc box;
    box.type = BodyType::Static;
    box.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    box.name = "near";
    box.layer = 3;
    box.pose.position = {3, 0, 0};
    world.CreateBody(box);
    box.name = "far";
    box.layer = 4;
    box.pose.position = {6, 0, 0};
    world.CreateBody(box);

    // The near face is at 3 - 0.5 = 2.5. The direction has length 2, yet the distance comes back
    // in world units, not in multiples of it.
    auto hit = world.RayCast({0, 0, 0}, {2, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body->Name(), "near");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
    // A range of 2 ends before the face at 2.5.
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {1, 0, 0}, 2));
    // Bit 4 selects layer 4, so the ray passes through the nearer box on layer 3.
    auto masked = world.RayCast({0, 0, 0}, {1, 0, 0}, 10, 1u << 4);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->body->Name(), "far");
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 1, 0}, 10));
}

}  // namespace
}  // namespace physics
