#pragma once

#include <array>
#include <functional>
#include <utility>

#include "platform/physics/World.h"

namespace physics::scenarios {

// The disc-soccer pitch in game units: discs and ball held on the pitch plane (z frozen, turning
// about z only) with pitch friction, side and end borders, goal mouths with posts ("gatePost")
// and goal boxes. The server referees online matches on it; the physics tests and benchmarks
// measure it.
class SoccerPitch {
public:
    static constexpr float kDiscRadius = 1, kDiscHalfHeight = 0.5f, kDiscMass = 0.1f;
    static constexpr float kBallRadius = 0.5f, kBallMass = 0.05f;
    static constexpr float kZ = -0.5f;
    static constexpr float kGoalLine = 16.2f;
    // Inner faces of the borders and the goal mouth.
    static constexpr float kSideBottom = -10.75f, kSideTop = 9.25f, kEndX = 16.7f;
    static constexpr float kMouthBottom = -3.75f, kMouthTop = 2.25f, kGoalDepth = 2.5f;
    static constexpr float kFullShot = 1.5f;
    static constexpr int kDiscs = 10;

    SoccerPitch();

    World& GetWorld() { return world_; }
    Body& Ball() { return *ball_; }
    const Body& Ball() const { return *ball_; }
    // 0-4 defend the goal at negative x, 5-9 the other one.
    Body& Disc(int i) { return *discs_[static_cast<std::size_t>(i)]; }
    const Body& Disc(int i) const { return *discs_[static_cast<std::size_t>(i)]; }
    void PlaceFormation();
    // Every disc and the ball at rest at these places (the ball at the pitch's z), with the
    // settle counts started afresh.
    void Place(const std::array<Vec3, kDiscs>& discs, Vec3 ball);
    // One frame of the given real time: automatic physics, then the settle rule.
    void RunFrame(double realSeconds);
    bool Settled() const;
    // Inside the borders (goal boxes included).
    bool Inside(const Body& body) const;

    // Sees every contact event before the pitch's own rules act on it (a device's sounds).
    void SetContactObserver(std::function<void(const ContactEvent&)> observer) { observer_ = std::move(observer); }

private:
    void BuildBorders();
    void Settle(Body& body, int& slowFrames);

    World world_;
    Body* ball_ = nullptr;
    std::array<Body*, kDiscs> discs_{};
    std::array<int, kDiscs + 1> slowFrames_{};
    MaterialId discMat_ = 0, ballMat_ = 0, borderMat_ = 0, netMat_ = 0;
    std::function<void(const ContactEvent&)> observer_;
};

}  // namespace physics::scenarios
