/*
 * Models a pool table lying in the x-y plane, with gravity along +z. Cushions and outer walls are
 * static boxes, pockets are trigger spheres, and balls are held in the plane by a frozen z
 * position, so no table surface is needed. Strike sets the cue ball moving, StepUntilRest steps
 * the world and applies the rest rule, and contact events count cushion touches and drop potted
 * balls. potted_ decides which balls still count for being at rest.
 */
#include "platform/physics/scenarios/PoolTable.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/physics/scenarios/StaticBox.h"

namespace physics::scenarios {
namespace {

constexpr float kCushionThickness = 0.5f;
constexpr float kCornerCut = 0.57f;
constexpr float kSideGap = 0.84f;
constexpr float kSideX = 0.019f;
constexpr float kPocketRadius = 0.31f;
// Side triggers sit this far outside the rail line, so a ball running along the rail misses
// them while one that enters the gap meets them.
constexpr float kSidePocketOut = 0.35f;
constexpr float kOuterWall = 1.0f;
// The first limit is a squared speed, about 0.07 before squaring; the angular one is compared as
// it is.
constexpr float kRestSpeedSqr = 0.005f, kRestAngular = 0.25f;

// Spots of the triangle as (row, place in row), rows toward +x. The order matters: the fixed
// balls take their spot by its distance from the end of the list of spots still free.
struct Spot {
    int row, place;
};
constexpr Spot kSpots[15] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 2}, {3, 0}, {3, 1}, {3, 2},
                             {3, 3}, {4, 1}, {4, 2}, {4, 3}, {4, 0}, {4, 4}, {2, 1}};

// Which free spot ball n takes out of `count`: 1 the back corner at count - 3, 8 the middle of
// the third row (last), 9 the back-row place at count - 2; 2 to 7 keep off the last four, 10
// to 15 off the last, which is left for 15.
int SpotIndex(int n, int count, const PoolTable::SpotChooser& choose) {
    // With 15 spots free, ball 1 gets index 12, which is {4, 0}. Ball 8 comes when 8 are left and
    // takes the last, {2, 1}. This works only if balls are placed in rising order and each spot is
    // erased once used.
    if (n == 1) return count - 3;
    if (n == 8) return count - 1;
    if (n == 9) return count - 2;
    const int bound = n < 8 ? count - 4 : count - 1;
    // Without a chooser a free ball takes the first spot left, so ball 2 lands on the apex and the
    // rack is the same each time.
    if (bound <= 0 || !choose) return 0;
    const int index = choose(bound);
    return index >= 0 && index < bound ? index : 0;
}

// Mixes in the exact bits, lowest byte first, so the smallest rounding difference changes the
// hash, and 0 and -0 count as different.
void Hash(std::uint64_t& h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
}

}  // namespace

PoolTable::PoolTable()
    : world_(WorldSettings{{0, 0, 10}, 0, 0.000001f, 0.0001f, 10, 1, 2}, StepConfig{0.02, 5, true}) {
    // Both materials must exist before the cushions and balls that use them are built.
    ballMaterial_ = world_.AddMaterial({});
    cushionMaterial_ = world_.AddMaterial({});
    world_.SetMaterialPair(ballMaterial_, ballMaterial_, {0.05f, 0.95f});
    world_.SetMaterialPair(ballMaterial_, cushionMaterial_, {0.2f, 0.85f});
    BuildCushions();
    BuildPockets();
    for (int n = 0; n < 16; ++n) {
        BodyDesc d;
        d.name = n == 0 ? "WhiteBall" : "Ball" + std::to_string(n);
        d.tag = d.name;
        d.shape = SphereShape{kBallRadius};
        d.mass = kBallMass;
        d.angularDrag = 0;
        d.layer = kBallLayer;
        d.material = ballMaterial_;
        d.maxAngularVelocity = kMaxAngularVelocity;
        d.constraints = kFreezePositionZ;
        d.surface = {SurfaceFriction::Model::Cloth, kSlidingFriction, kRollingFriction, kSpinDeceleration};
        balls_[static_cast<std::size_t>(n)] = &world_.CreateBody(d);
    }
    world_.SetEventHandler([this](const ContactEvent& e) { OnEvent(e); });
    Rack();
}

void PoolTable::BuildCushions() {
    const float t = kCushionThickness;
    auto box = [&](const char* tag, float x0, float x1, float y0, float y1) {
        AddStaticBox(world_, tag, {x0, y0, kBallZ - 0.5f}, {x1, y1, kBallZ + 0.5f}, 0.004f, cushionMaterial_);
    };
    // The side pocket gap is centred on kSideX: 0.019 ± 0.42 gives edges at -0.401 and 0.439.
    const float sideL = kSideX - kSideGap * 0.5f, sideR = kSideX + kSideGap * 0.5f;
    for (float y : {kBottom - t, kTop}) {
        box("bumper", kLeft + kCornerCut, sideL, y, y + t);
        box("bumper", sideR, kRight - kCornerCut, y, y + t);
    }
    box("bumper", kLeft - t, kLeft, kBottom + kCornerCut, kTop - kCornerCut);
    box("bumper", kRight, kRight + t, kBottom + kCornerCut, kTop - kCornerCut);
    const float w = kOuterWall, o = kOuterWall + t;
    // A closed ring outside the cushions stops balls that leave through a gap. Its tag differs
    // from the cushions' tag, so hitting it is not counted as a cushion touch.
    box("wall", kLeft - o, kRight + o, kBottom - o, kBottom - w);
    box("wall", kLeft - o, kRight + o, kTop + w, kTop + o);
    box("wall", kLeft - o, kLeft - w, kBottom - w, kTop + w);
    box("wall", kRight + w, kRight + o, kBottom - w, kTop + w);
}

void PoolTable::BuildPockets() {
    const Vec3 spots[6] = {{kLeft, kTop, kBallZ},  {kSideX, kTop + kSidePocketOut, kBallZ},
                           {kRight, kTop, kBallZ}, {kLeft, kBottom, kBallZ},
                           {kSideX, kBottom - kSidePocketOut, kBallZ}, {kRight, kBottom, kBallZ}};
    for (int i = 0; i < 6; ++i) {
        BodyDesc d;
        // OnEvent recognises pockets by the "Pot" prefix of the tag.
        d.name = d.tag = "Pot" + std::to_string(i + 1);
        d.type = BodyType::Static;
        d.isTrigger = true;
        d.shape = SphereShape{kPocketRadius};
        d.pose.position = spots[i];
        world_.CreateBody(d);
    }
}

void PoolTable::Rack(const SpotChooser& choose) {
    PlaceBall(0, kHeadX, kSpotY);
    const float r = kBallRadius;
    std::vector<Spot> free(std::begin(kSpots), std::end(kSpots));
    for (int n = 1; n <= 15; ++n) {
        const auto at = free.begin() + SpotIndex(n, static_cast<int>(free.size()), choose);
        const auto row = static_cast<float>(at->row), place = static_cast<float>(at->place);
        // Row 1 puts its two balls at r either side of the centre line, 1.8 r behind the apex.
        // Neighbours in adjacent rows are then about 2.06 r apart, just over a diameter, so the
        // rack starts without overlap.
        PlaceBall(n, kApexX + row * 1.8f * r, kSpotY + row * r - place * 2 * r);
        free.erase(at);
    }
    potted_.fill(false);
    cushionTouches_ = 0;
}

// Undoes the frozen axis, collider and potted changes made when a ball left the table. The ball is
// put to sleep last, so a fresh rack counts as at rest.
void PoolTable::PlaceBall(int n, float x, float y) {
    Body& ball = Ball(n);
    ball.SetConstraints(kFreezePositionZ);
    ball.SetColliderEnabled(true);
    ball.SetLayer(kBallLayer);
    ball.ResetTo({{x, y, kBallZ}, {}});
    ball.Sleep();
    potted_[static_cast<std::size_t>(n)] = false;
}

void PoolTable::TakeOff(int n) {
    Body& ball = Ball(n);
    ball.SetColliderEnabled(false);
    ball.SetConstraints(kFreezeNone);
    ball.SetUseGravity(false);
    // Parked balls stand in a line beside the table, one diameter apart, so no two share a place.
    ball.ResetTo({{kLeft - 2, kTop + 2 + static_cast<float>(n) * 2 * kBallRadius, 5}, {}});
    ball.Sleep();
    potted_[static_cast<std::size_t>(n)] = true;
}

void PoolTable::Strike(const Vec3& impulse, const Vec3& spinOffset) {
    Body& cue = Ball(0);
    // The offset is measured from the ball's centre; zero gives a push without spin.
    cue.AddImpulseAtPoint(impulse, cue.Position() + spinOffset);
}

void PoolTable::ApplyRestRule() {
    for (int n = 0; n < 16; ++n) {
        Body& ball = Ball(n);
        if (Potted(n)) {
            // Fallen through the pocket: park it.
            if (!ball.IsSleeping() && ball.Position().z > 3) {
                // Without this a potted ball would go on falling, since nothing lies below to stop
                // it.
                ball.SetUseGravity(false);
                ball.Sleep();
            }
            continue;
        }
        if (ball.IsSleeping()) continue;
        if (ball.LinearVelocity().SqrLength() < kRestSpeedSqr && ball.AngularVelocity().Length() < kRestAngular) {
            ball.Sleep();
        }
    }
}

// Potted balls are left out, so one still falling does not hold up the end of a shot.
bool PoolTable::AtRest() const {
    for (int n = 0; n < 16; ++n) {
        if (!potted_[static_cast<std::size_t>(n)] && !balls_[static_cast<std::size_t>(n)]->IsSleeping()) return false;
    }
    return true;
}

// Returns the number of steps taken, or -1 if balls still move after maxSteps. One step runs
// before the first test, so a table already at rest gives 1.
int PoolTable::StepUntilRest(int maxSteps) {
    for (int step = 1; step <= maxSteps; ++step) {
        world_.Step();
        ApplyRestRule();
        if (AtRest()) return step;
    }
    return -1;
}

int PoolTable::PottedCount() const {
    int count = 0;
    for (bool p : potted_) count += p ? 1 : 0;
    return count;
}

bool PoolTable::OnTable(int n) const {
    const Vec3 p = balls_[static_cast<std::size_t>(n)]->Position();
    // A ball resting against a cushion may sit slightly inside it, and the slack still counts it
    // as on the table.
    const float slack = 1e-3f;
    return p.x >= kLeft + kBallRadius - slack && p.x <= kRight - kBallRadius + slack &&
           p.y >= kBottom + kBallRadius - slack && p.y <= kTop - kBallRadius + slack;
}

// Each contact arrives once from either side, so only the report whose self is a ball is used. The
// observer runs first and sees the potted flags as they were before this event.
void PoolTable::OnEvent(const ContactEvent& e) {
    if (observer_) observer_(e);
    const bool isBall = e.self->Tag().find("Ball") != std::string::npos;
    if (!isBall) return;
    if (e.kind == EventKind::CollisionEnter && e.other->Tag() == "bumper") ++cushionTouches_;
    if (e.kind != EventKind::TriggerEnter || e.other->Tag().rfind("Pot", 0) != 0) return;
    for (int n = 0; n < 16; ++n) {
        // A ball already marked is skipped, so meeting a second pocket trigger does not drop it
        // again.
        if (balls_[static_cast<std::size_t>(n)] != e.self || potted_[static_cast<std::size_t>(n)]) continue;
        // Drop it through the pocket: free of the plane, touching nothing, falling.
        potted_[static_cast<std::size_t>(n)] = true;
        e.self->SetConstraints(kFreezeNone);
        e.self->SetColliderEnabled(false);
        const Vec3 v = e.self->LinearVelocity();
        // Positive z is down here; the sideways speed is kept.
        e.self->SetLinearVelocity({v.x, v.y, 10});
    }
}

// Covers positions and rotations in creation order, not velocities. Two worlds hash alike only
// when their bodies were created in the same order, barring a chance collision.
std::uint64_t HashPoses(const World& world) {
    std::uint64_t h = 14695981039346656037ull;
    for (const Body* body : world.Bodies()) {
        const Pose p = body->GetPose();
        for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                        p.rotation.z, p.rotation.w}) {
            Hash(h, v);
        }
    }
    return h;
}

}  // namespace physics::scenarios
