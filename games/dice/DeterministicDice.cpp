/*
 * Reads a die's value by comparing the world heights of its face markers. Update takes one reading
 * per rest: movement clears diceSleeping, and the first sleeping frame after it stores diceRoll.
 * The roller reads its simulated dice through the same TopFace.
 */
#include "games/dice/DeterministicDice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

int DeterministicDice::TopFace(const engine::GameObject& die, float bound) {
    int face = 0;
    float best = bound;
    for (int i = 0; i < kFaces; ++i) {
        const engine::GameObject* marker = die.GetChild(static_cast<std::size_t>(i));
        if (!marker) continue;
        const float height = marker->transform.position().y;
        // The comparison is strict, so of two markers at equal height the lower face number wins.
        if (height > best) {
            best = height;
            face = i + 1;
        }
    }
    return face;
}

void DeterministicDice::Update() {
    auto* body = GetComponent<engine::PhysicsBody>();
    if (!body || !body->body()) return;
    if (!body->IsSleeping()) {
        diceSleeping = false;
        return;
    }
    if (!diceSleeping) {
        diceRoll = TopFace(gameObject(), -5000000);
        diceSleeping = true;
    }
    // Keeps a resting die pressed onto the cloth so it never hovers after a teleport.
    body->AddForce({0, -1, 0});
}

void DeterministicDice::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->name == "Floor" && onFloorHit) onFloorHit();
}
