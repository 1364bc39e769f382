#pragma once

// One match's pitch: the bodies of both teams and the ball at the places the rules give, a
// shot kicked or replayed on them, and the pitch as a snapshot laid out for either device.
// The server referees on it and every device plays on it, so both run the same physics.
// The owner's side is discs 0-4, the other side 5-9; in the shoot-out only the first disc of
// each side takes part and the others stand parked, touching nothing.

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "games/soccer/rules/SoccerChance.h"
#include "games/soccer/rules/SoccerMatch.h"
#include "games/soccer/wire/SoccerWire.h"
#include "platform/physics/scenarios/SoccerPitch.h"

namespace SOCCER {

class SoccerTable {
public:
    static constexpr int kMaxFrames = 60 * 60;  // a minute of real time: every shot rests long before
    // A glide into a formation or out of a goal lasts one game second.
    static constexpr float kGlideGameSeconds = 1;

    void Place(const Placement& placement, int teamSize);
    int TeamSizeInPlay() const { return teamSize; }
    Vec3 Disc(Side side, int index) const;
    Vec3 DiscVelocity(Side side, int index) const;
    void MoveDisc(Side side, int index, Vec3 position);
    Vec3 Ball() const;
    // The ball at rest at `position`.
    void MoveBall(Vec3 position);
    Vec3 BallVelocity() const;
    // The discs in play lying in a goal.
    int DiscsInGoals() const;
    // Moves every disc in play that lies in a goal out to a free place (at once, or by a glide
    // when `glide`); those without one stay.
    void MoveDiscsOutOfGoals(Chance& chance, bool glide = false);

    // A disc glides to `target` over one game second, its collider off meanwhile.
    void Glide(Side side, int index, Vec3 target);
    // Every disc of the side glides to the placement's places; the ball is put at once.
    void GlideInto(const Placement& placement, Side side, int teamSize);
    bool Gliding() const;

    // The disc is kicked; the caller runs the frames.
    void Kick(Side side, int index, Vec3 impulse);
    // One frame of real time: the glides, the physics, the settle rule.
    void RunFrame(double realSeconds);
    bool Settled() const;
    // Kicks and runs frames of 1/60 real second until everything rests. Returns the physics
    // steps it took.
    int Replay(Side side, int index, Vec3 impulse);

    // The pitch as the snapshot to a device on `receiver` lays it out: the ball, then the other
    // side's discs (the sender's own team), then the receiver's.
    wire::Snapshot ViewOf(Side receiver) const;
    // The same layout read back by a device on `receiver`: every body takes the snapshot's
    // position and velocities. False (and nothing changes) when the snapshot does not hold the
    // discs in play.
    bool Apply(const wire::Snapshot& snapshot, Side receiver);

    physics::World& World() { return pitch.GetWorld(); }
    void SetContactObserver(std::function<void(const physics::ContactEvent&)> observer) {
        pitch.SetContactObserver(std::move(observer));
    }
    const physics::scenarios::SoccerPitch& Pitch() const { return pitch; }

private:
    physics::Body& Body(Side side, int index);
    const physics::Body& Body(Side side, int index) const;
    static int Slot(Side side, int index) { return Index(side) * kTeamSize + index; }

    struct GlideState {
        Vec3 from, to;
        float t = 0;
    };

    physics::scenarios::SoccerPitch pitch;
    int teamSize = kTeamSize;
    std::array<std::optional<GlideState>, physics::scenarios::SoccerPitch::kDiscs> glides{};
};

}  // namespace SOCCER
