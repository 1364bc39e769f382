/*
 * Runs one match's pitch, adding team slots and timed glides to the physics bodies. Place or
 * GlideInto sets a formation, Kick starts a shot, and RunFrame advances the glides and then the
 * physics until Settled holds; Replay does a whole shot in one call. ViewOf and Apply carry
 * positions and velocities between devices. Code that moves a disc directly must also clear its
 * glide, or the glide takes the disc back.
 */
#include "games/soccer/table/SoccerTable.h"

#include <algorithm>
#include <vector>

#include "games/soccer/rules/SoccerPlaces.h"

namespace SOCCER {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

physics::Vec3 ToPhysics(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromPhysics(physics::Vec3 v) { return {v.x, v.y, v.z}; }

// Eases in and out: a quarter of the time covers about 0.16 of the way, half the time covers half.
// The clamp keeps a last frame that overshoots from passing the target.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    return from + (to - from) * t;
}

}  // namespace

physics::Body& SoccerTable::Body(Side side, int index) { return pitch.Disc(Slot(side, index)); }

const physics::Body& SoccerTable::Body(Side side, int index) const { return pitch.Disc(Slot(side, index)); }

void SoccerTable::Place(const Placement& placement, int size) {
    teamSize = size;
    // A glide left over from before would drag its disc off the new place on the next frame.
    glides = {};
    std::array<physics::Vec3, physics::scenarios::SoccerPitch::kDiscs> places{};
    for (const Side side : {Side::Owner, Side::Other})
        for (int i = 0; i < kTeamSize; ++i)
            places[static_cast<std::size_t>(Slot(side, i))] =
                ToPhysics(placement.discs[static_cast<std::size_t>(Index(side))][static_cast<std::size_t>(i)]);
    pitch.Place(places, ToPhysics(placement.ball));
    // Discs out of play are parked beyond the goal lines and touch nothing.
    for (const Side side : {Side::Owner, Side::Other})
        for (int i = 0; i < kTeamSize; ++i) Body(side, i).SetColliderEnabled(i < teamSize);
}

Vec3 SoccerTable::Disc(Side side, int index) const { return FromPhysics(Body(side, index).Position()); }

Vec3 SoccerTable::DiscVelocity(Side side, int index) const { return FromPhysics(Body(side, index).LinearVelocity()); }

void SoccerTable::MoveDisc(Side side, int index, Vec3 position) {
    physics::Body& disc = Body(side, index);
    glides[static_cast<std::size_t>(Slot(side, index))].reset();
    disc.ResetTo({ToPhysics(position), {}});
    disc.SetColliderEnabled(index < teamSize);
    disc.Sleep();
}

Vec3 SoccerTable::Ball() const { return FromPhysics(pitch.Ball().Position()); }

void SoccerTable::MoveBall(Vec3 position) {
    pitch.Ball().ResetTo({ToPhysics(position), {}});
    pitch.Ball().Sleep();
}

Vec3 SoccerTable::BallVelocity() const { return FromPhysics(pitch.Ball().LinearVelocity()); }

int SoccerTable::DiscsInGoals() const {
    int count = 0;
    for (const Side side : {Side::Owner, Side::Other})
        for (int i = 0; i < teamSize; ++i) count += IsInGoal(Disc(side, i).x) ? 1 : 0;
    return count;
}

void SoccerTable::MoveDiscsOutOfGoals(Chance& chance, bool glide) {
    for (const Side side : {Side::Owner, Side::Other}) {
        for (int i = 0; i < teamSize; ++i) {
            // The list is rebuilt for each disc so that one just moved out is seen at its new
            // place, and two discs leaving the same goal don't get the same spot.
            std::vector<Vec3> discs;
            for (const Side s : {Side::Owner, Side::Other})
                for (int j = 0; j < teamSize; ++j) {
                    const auto& g = glides[static_cast<std::size_t>(Slot(s, j))];
                    // A gliding disc counts where it will land, since its body is still on the
                    // way.
                    discs.push_back(g ? g->to : Disc(s, j));
                }
            if (const auto target = OutOfGoalTarget(Disc(side, i), discs, Ball(), chance)) {
                if (glide) Glide(side, i, *target);
                else MoveDisc(side, i, *target);
            }
        }
    }
}

// Starts from wherever the disc is now, so a second call during a glide begins a full new one from
// there. RunFrame does the moving.
void SoccerTable::Glide(Side side, int index, Vec3 target) {
    physics::Body& disc = Body(side, index);
    disc.Sleep();
    disc.SetColliderEnabled(false);
    glides[static_cast<std::size_t>(Slot(side, index))] = GlideState{FromPhysics(disc.Position()), target, 0};
}

// All five discs of the side glide, even when size is 1; those beyond size arrive with their
// colliders still off.
void SoccerTable::GlideInto(const Placement& placement, Side side, int size) {
    teamSize = size;
    for (int i = 0; i < kTeamSize; ++i)
        Glide(side, i, placement.discs[static_cast<std::size_t>(Index(side))][static_cast<std::size_t>(i)]);
    MoveBall(placement.ball);
}

bool SoccerTable::Gliding() const {
    return std::any_of(glides.begin(), glides.end(), [](const auto& g) { return g.has_value(); });
}

void SoccerTable::Kick(Side side, int index, Vec3 impulse) { Body(side, index).AddImpulse(ToPhysics(impulse)); }

void SoccerTable::RunFrame(double realSeconds) {
    // Glides are timed in game seconds: at a time scale of 2 a frame of 1/60 second adds 1/30, so
    // a glide takes about 30 frames.
    const float gameSeconds = static_cast<float>(realSeconds) * pitch.GetWorld().Settings().timeScale;
    for (int slot = 0; slot < physics::scenarios::SoccerPitch::kDiscs; ++slot) {
        auto& glide = glides[static_cast<std::size_t>(slot)];
        if (!glide) continue;
        glide->t += gameSeconds / kGlideGameSeconds;
        physics::Body& disc = pitch.Disc(slot);
        const Vec3 p{SmoothStep(glide->from.x, glide->to.x, glide->t), SmoothStep(glide->from.y, glide->to.y, glide->t), glide->to.z};
        disc.ResetTo({ToPhysics(p), {}});
        disc.Sleep();
        if (glide->t >= 1) {
            // The remainder turns a slot back into the index within its team: slot 7 is disc 2 of
            // the other side.
            disc.SetColliderEnabled(slot % kTeamSize < teamSize);
            glide.reset();
        }
    }
    pitch.RunFrame(realSeconds);
}

// A gliding disc is put to sleep every frame, so the glides have to be asked about separately.
bool SoccerTable::Settled() const { return pitch.Settled() && !Gliding(); }

int SoccerTable::Replay(Side side, int index, Vec3 impulse) {
    physics::World& world = pitch.GetWorld();
    const auto before = world.StepCount();
    Kick(side, index, impulse);
    // Steps the pitch directly, not through this class's RunFrame, so glides don't advance during
    // a replay. The limit stops the loop after 3600 frames.
    for (int frame = 0; frame < kMaxFrames && !pitch.Settled(); ++frame) pitch.RunFrame(kFrameSeconds);
    // Nothing should still move; if it does, it stops where it is.
    for (physics::Body* body : world.Bodies()) body->Sleep();
    return static_cast<int>(world.StepCount() - before);
}

wire::Snapshot SoccerTable::ViewOf(Side receiver) const {
    wire::Snapshot snapshot{{}, false, false};
    auto add = [&](const physics::Body& body) {
        snapshot.vectors.push_back(FromPhysics(body.Position()));
        snapshot.vectors.push_back(FromPhysics(body.LinearVelocity()));
        snapshot.vectors.push_back(FromPhysics(body.AngularVelocity()));
    };
    add(pitch.Ball());
    // The sender is the side opposite the receiver, so its discs go first. Apply walks the same
    // order, and changing one without the other would swap the teams.
    for (const Side side : {Opposite(receiver), receiver})
        for (int i = 0; i < teamSize; ++i) add(Body(side, i));
    return snapshot;
}

bool SoccerTable::Apply(const wire::Snapshot& snapshot, Side receiver) {
    // Three vectors a body make 33 with five discs a side and 9 with one. Checked before anything
    // moves, so a refusal leaves the pitch as it was.
    if (snapshot.vectors.size() != static_cast<std::size_t>(3 + 6 * teamSize)) return false;
    std::size_t at = 0;
    auto take = [&](physics::Body& body) {
        const Vec3 p = snapshot.vectors[at], v = snapshot.vectors[at + 1], w = snapshot.vectors[at + 2];
        at += 3;
        // The snapshot has no rotation, so the body keeps its own.
        body.ResetTo({ToPhysics(p), body.Rotation()});
        if (v == Vec3{} && w == Vec3{}) return body.Sleep();
        body.SetLinearVelocity(ToPhysics(v));
        body.SetAngularVelocity(ToPhysics(w));
    };
    take(pitch.Ball());
    for (const Side side : {Opposite(receiver), receiver})
        for (int i = 0; i < teamSize; ++i) {
            // An unfinished glide would overwrite the received place on the next frame, and its
            // disc's collider is still off.
            glides[static_cast<std::size_t>(Slot(side, i))].reset();
            physics::Body& disc = Body(side, i);
            disc.SetColliderEnabled(true);
            take(disc);
        }
    return true;
}

}  // namespace SOCCER
