#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/physics/World.h"

namespace physics::scenarios {

// The 8-ball table in game units: balls held on the cloth plane (z frozen) with the cloth
// friction model, box cushions with cut-back corner and side pockets, pocket triggers and an
// outer wall. Used by the physics tests and benchmarks; the game builds its own scene from the
// same numbers.
class PoolTable {
public:
    static constexpr float kBallRadius = 0.19f;
    static constexpr float kBallMass = 0.1f;
    static constexpr float kBallZ = -0.24f;
    static constexpr float kMaxAngularVelocity = 190;
    // Cushion faces (where a ball's surface meets a rail).
    static constexpr float kLeft = -5.355f, kRight = 5.393f, kBottom = -3.288f, kTop = 1.995f;
    static constexpr float kSlidingFriction = 0.2f, kRollingFriction = 0.01f, kSpinDeceleration = 2.73f;
    static constexpr int kBallLayer = 8, kStrikeLayer = 11;
    // Rack apex and head spot (inside the area behind the head string where the breaker places
    // the cue ball).
    static constexpr float kApexX = 2.706f, kSpotY = -0.69f, kHeadX = -2.9f;
    static constexpr float kFullStrike = 2.05f;

    PoolTable();

    World& GetWorld() { return world_; }
    // 0 is the cue ball ("WhiteBall"), n the ball tagged "Ball" n.
    Body& Ball(int n) { return *balls_[static_cast<std::size_t>(n)]; }
    const Body& Ball(int n) const { return *balls_[static_cast<std::size_t>(n)]; }
    // Picks one of `count` free spots of the triangle, 0 to count - 1; count is at least 1.
    using SpotChooser = std::function<int(int count)>;
    // Cue ball on the head spot, balls 1 to 15 in the triangle, all at rest: the 8 in the
    // middle of the third row, 1 and 15 in the back corners, 9 beside 15, the others where the
    // chooser puts them (without one, always the first free spot).
    void Rack(const SpotChooser& choose = {});
    void PlaceBall(int n, float x, float y);
    // Ball n counts as potted and lies out of play, off the table.
    void TakeOff(int n);
    // Impulse on the cue ball at its centre plus the spin offset.
    void Strike(const Vec3& impulse, const Vec3& spinOffset = {});
    // The per-ball rest rule: a ball slower than both thresholds is stopped dead and sleeps.
    void ApplyRestRule();
    bool AtRest() const;
    // Physics steps with the rest rule after each, until all rest; the steps taken, or -1.
    int StepUntilRest(int maxSteps);
    bool Potted(int n) const { return potted_[static_cast<std::size_t>(n)]; }
    int PottedCount() const;
    // Ball-on-cushion contacts started since the rack.
    int CushionTouches() const { return cushionTouches_; }
    bool OnTable(int n) const;
    // The world has one contact handler and the table keeps it; an observer sees every event
    // the table receives, before the table acts on it (a shot recorder, say).
    void SetEventObserver(std::function<void(const ContactEvent&)> observer) { observer_ = std::move(observer); }

private:
    void BuildCushions();
    void BuildPockets();
    void OnEvent(const ContactEvent& e);

    World world_;
    MaterialId ballMaterial_ = 0, cushionMaterial_ = 0;
    std::array<Body*, 16> balls_{};
    std::array<bool, 16> potted_{};
    int cushionTouches_ = 0;
    std::function<void(const ContactEvent&)> observer_;
};

// FNV-1a over x/y/z of every body's position and the x/y/z/w of its rotation, in creation
// order: two runs of the same shot agree bit for bit exactly when this agrees.
std::uint64_t HashPoses(const World& world);

}  // namespace physics::scenarios
