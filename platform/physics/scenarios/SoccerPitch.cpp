/*
 * Builds a disc-soccer table in a physics world of its own and decides when its pieces have come
 * to rest. The constructor registers materials, raises the walls, creates the ball and discs,
 * installs the contact handler, then sets out the formation through Place. Each RunFrame call
 * advances the world and passes every piece to Settle, which puts slow ones to sleep; Settled
 * reads only that sleep state. Place and RunFrame share slowFrames_, whose slots follow disc order
 * with the ball last.
 */
#include "platform/physics/scenarios/SoccerPitch.h"

#include <cmath>
#include <string>

#include "platform/physics/scenarios/StaticBox.h"

namespace physics::scenarios {
namespace {

constexpr float kMinSpeed = 0.1f;
// Counted per RunFrame call, not per physics step: at 60 calls a second this is a quarter of a
// second.
constexpr int kSlowFrames = 15;
constexpr float kPostHalf = 0.25f;

constexpr Vec3 kFormation[5] = {{-14, -0.75f, 0}, {-9, -5, 0}, {-9, 3.5f, 0}, {-4, -3, 0}, {-4, 1.5f, 0}};

}  // namespace

SoccerPitch::SoccerPitch()
    : world_(WorldSettings{{0, 0, 10}, 0, 0.000001f, 0.0001f, 10, 1, 2}, StepConfig{0.02, 4, true}) {
    discMat_ = world_.AddMaterial({});
    ballMat_ = world_.AddMaterial({});
    borderMat_ = world_.AddMaterial({});
    world_.SetMaterialPair(discMat_, discMat_, {0.1f, 0.7f});
    world_.SetMaterialPair(discMat_, ballMat_, {0.1f, 0.8f});
    world_.SetMaterialPair(ballMat_, borderMat_, {0.1f, 0.7f});
    world_.SetMaterialPair(discMat_, borderMat_, {0.1f, 0.5f});
    // The net takes a shot's pace: a ball driven into the goal stays there, as goals are judged
    // where the ball comes to rest.
    netMat_ = world_.AddMaterial({});
    world_.SetMaterialPair(ballMat_, netMat_, {0.1f, 0.05f});
    world_.SetMaterialPair(discMat_, netMat_, {0.1f, 0.05f});
    // Walls are created with borderMat_ and netMat_, so both must be registered before this; until
    // then the members hold 0.
    BuildBorders();
    BodyDesc b;
    b.name = b.tag = "ball";
    b.shape = SphereShape{kBallRadius};
    b.mass = kBallMass;
    b.angularDrag = 2;
    b.material = ballMat_;
    b.constraints = kFreezePositionZ | kFreezeRotationX | kFreezeRotationY;
    b.surface = {SurfaceFriction::Model::Pitch, 0.30f, 0, 0};
    ball_ = &world_.CreateBody(b);
    for (int i = 0; i < kDiscs; ++i) {
        BodyDesc d;
        d.name = "Disc" + std::to_string(i);
        d.tag = i < 5 ? "Player" : "Opponent";
        d.shape = CylinderShape{kDiscRadius, 2 * kDiscHalfHeight, 2};
        d.mass = kDiscMass;
        d.angularDrag = 2;
        d.material = discMat_;
        d.constraints = kFreezePositionZ | kFreezeRotationX | kFreezeRotationY;
        d.surface = {SurfaceFriction::Model::Pitch, 0.35f, 0, 0};
        discs_[static_cast<std::size_t>(i)] = &world_.CreateBody(d);
    }
    // A ball that hits a goal post stops dead there, on every device and on the referee alike.
    world_.SetEventHandler([this](const ContactEvent& e) {
        // The observer runs first, so it still sees the ball's velocity before a post clears it.
        if (observer_) observer_(e);
        if (e.kind == EventKind::CollisionEnter && e.self == ball_ && e.other && e.other->Tag() == "gatePost") {
            ball_->SetLinearVelocity({});
        }
    });
    PlaceFormation();
}

void SoccerPitch::BuildBorders() {
    auto box = [&](const char* tag, float x0, float x1, float y0, float y1) {
        AddStaticBox(world_, tag, {x0, y0, kZ - 1}, {x1, y1, kZ + 1}, 0.01f, borderMat_);
    };
    const float t = 1, back = kEndX + kGoalDepth;
    box("Border", -back - t, back + t, kSideBottom - t, kSideBottom);
    box("Border", -back - t, back + t, kSideTop, kSideTop + t);
    for (float sign : {-1.0f, 1.0f}) {
        // Gives an x interval on the current side, lower end first: 16.7 to 17.7 becomes -17.7 to
        // -16.7. Without the swap AddStaticBox would compute a negative half size.
        auto xs = [&](float a, float b) { return sign > 0 ? std::pair{a, b} : std::pair{-b, -a}; };
        auto [e0, e1] = xs(kEndX, kEndX + t);
        box("Border", e0, e1, kSideBottom, kMouthBottom);
        box("Border", e0, e1, kMouthTop, kSideTop);
        auto net = [&](float x0, float x1, float y0, float y1) {
            AddStaticBox(world_, "Border", {x0, y0, kZ - 1}, {x1, y1, kZ + 1}, 0.01f, netMat_);
        };
        auto [g0, g1] = xs(kEndX, back);
        net(g0, g1, kMouthBottom - t, kMouthBottom);
        net(g0, g1, kMouthTop, kMouthTop + t);
        auto [b0, b1] = xs(back, back + t);
        net(b0, b1, kMouthBottom - t, kMouthTop + t);
        // Posts straddle the end line, 16.45 to 16.95, and stand inside the mouth, narrowing the
        // opening from 6 units to 5 (y from -3.25 to 1.75).
        auto [p0, p1] = xs(kEndX - kPostHalf, kEndX + kPostHalf);
        box("gatePost", p0, p1, kMouthBottom, kMouthBottom + 2 * kPostHalf);
        box("gatePost", p0, p1, kMouthTop - 2 * kPostHalf, kMouthTop);
    }
}

void SoccerPitch::PlaceFormation() {
    std::array<Vec3, kDiscs> places{};
    for (int i = 0; i < kDiscs; ++i) {
        const Vec3 f = kFormation[i % 5];
        // Both teams use the same five places, the second mirrored in x: disc 7 takes entry 2 and
        // stands at (9, 3.5).
        places[static_cast<std::size_t>(i)] = i < 5 ? Vec3{f.x, f.y, kZ} : Vec3{-f.x, f.y, kZ};
    }
    Place(places, {0, -0.75f, kZ});
}

void SoccerPitch::Place(const std::array<Vec3, kDiscs>& discs, Vec3 ball) {
    for (int i = 0; i < kDiscs; ++i) {
        const Vec3 p = discs[static_cast<std::size_t>(i)];
        Disc(i).ResetTo({{p.x, p.y, kZ}, {}});
        Disc(i).Sleep();
    }
    ball_->ResetTo({{ball.x, ball.y, kZ}, {}});
    ball_->Sleep();
    // A count left from earlier frames would put a slow piece to sleep before its full 15 frames.
    slowFrames_.fill(0);
}

void SoccerPitch::RunFrame(double realSeconds) {
    world_.AdvanceRealTime(realSeconds);
    for (int i = 0; i < kDiscs; ++i) Settle(Disc(i), slowFrames_[static_cast<std::size_t>(i)]);
    Settle(*ball_, slowFrames_[kDiscs]);
}

void SoccerPitch::Settle(Body& body, int& slowFrames) {
    if (body.LinearVelocity().Length() > kMinSpeed) {
        slowFrames = 0;
        return;
    }
    // Sleeping does not reset the count, so a piece that stays slow is put to sleep again on each
    // further frame.
    if (++slowFrames >= kSlowFrames) body.Sleep();
}

bool SoccerPitch::Settled() const {
    if (!ball_->IsSleeping()) return false;
    for (const Body* d : discs_) {
        if (!d->IsSleeping()) return false;
    }
    return true;
}

bool SoccerPitch::Inside(const Body& body) const {
    const Vec3 p = body.Position();
    // Both tests use the body's centre, so a disc may overhang an edge by its radius and still
    // count as inside.
    const bool inGoalBox = std::fabs(p.x) <= kEndX + kGoalDepth && p.y >= kMouthBottom && p.y <= kMouthTop;
    const bool onPitch = std::fabs(p.x) <= kEndX && p.y >= kSideBottom && p.y <= kSideTop;
    return (inGoalBox || onPitch) && std::fabs(p.z - kZ) < 1e-4f;
}

}  // namespace physics::scenarios
