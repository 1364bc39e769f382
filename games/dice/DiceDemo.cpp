/*
 * Connects a panel of buttons, sliders and toggles to a dice roller, and follows which face of
 * each die is up. Start ties the controls to the roller's own fields, so a change lands in the
 * roller without a copy kept here. The buttons collect wanted faces or start a throw, and Update
 * reads the roller back to refresh the two score texts, of which a throw shows one and hides the
 * other. The per-die helpers work as a pair: one keeps the number of the highest face marker, the
 * other lights the marker with that number.
 */
#include "games/dice/DiceDemo.h"

#include <cmath>
#include <random>

#include "core/Global.h"
#include "games/dice/DeterministicDice.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/DiceTrayView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSource.h"

namespace ui = engine::ui;

const std::vector<DiceSkin>& DiceSkins() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. ChangeSkin picks by position, so moving a row changes which skin an index selects.
    static const std::vector<DiceSkin> skins = {
        {"Black, green dots", ui::Color::Rgba8(30, 30, 30), ui::Color::Rgba8(60, 220, 90), false},
        {"Black, white dots", ui::Color::Rgba8(30, 30, 30), ui::Color::White(), false},
        {"Black, white numbers", ui::Color::Rgba8(30, 30, 30), ui::Color::White(), true},
        {"Blue, white numbers", ui::Color::Rgba8(40, 80, 200), ui::Color::White(), true},
        {"Red, white numbers", ui::Color::Rgba8(200, 40, 40), ui::Color::White(), true},
        {"Stripes, white numbers", ui::Color::Rgba8(120, 60, 160), ui::Color::White(), true},
        {"White, black dots", ui::Color::Rgba8(250, 248, 240), ui::Color::Rgba8(20, 20, 20), false},
        {"White, black numbers", ui::Color::Rgba8(250, 248, 240), ui::Color::Rgba8(20, 20, 20), true},
        {"White, red dots", ui::Color::Rgba8(250, 248, 240), ui::Color::Rgba8(200, 30, 30), false},
        {"Yellow, white numbers", ui::Color::Rgba8(240, 190, 30), ui::Color::White(), true},
    };
    return skins;
}

namespace {

// Joins the faces without a separator: 3 and 5 give "35".
std::string Faces(const std::vector<int>& faces) {
    std::string text;
    for (int f : faces) text += std::to_string(f);
    return text;
}

}  // namespace

void Button1to6::Start() {
    if (!diceRollScript) return;
    DeterministicDiceRoller& roller = *diceRollScript;
    // The listener keeps a reference to the roller's field, so the roller must outlive it. The
    // cast drops the fraction: 9.9 is stored as 9.
    auto bindSlider = [this](ui::Slider* slider, int& field) {
        if (!slider) return;
        slider->onValueChanged.AddListener(ui::OwnedBy(*this), [&field](float v) { field = static_cast<int>(v); });
    };
    bindSlider(forceSlider, roller.forceMultiplier);
    bindSlider(replaySpeedSlider, roller.replaySpeed);
    bindSlider(torqueSlider, roller.torqueMultiplier);
    if (textureDropdown) textureDropdown->onValueChanged.AddListener(ui::OwnedBy(*this), [this](int k) { ChangeSkin(k); });
    // Each toggle flips the roller's flag on any change, whatever the toggle now shows.
    auto bindToggle = [this](ui::Toggle* toggle, bool& flag) {
        if (toggle) toggle->onValueChanged.AddListener(ui::OwnedBy(*this), [&flag](bool) { flag = !flag; });
    };
    bindToggle(addForce, roller.addForce);
    bindToggle(addTorque, roller.addTorque);
    bindToggle(returnToOrigin, roller.returnToOrigin);
    ui::Button* faces[] = {button1, button2, button3, button4, button5, button6};
    // i is captured by value, so each button keeps its own number: the first passes 1, the sixth
    // 6.
    for (int i = 0; i < 6; ++i)
        if (faces[i]) faces[i]->onClick.AddListener(ui::OwnedBy(*this), [this, i] { Face(i + 1); });
    if (rollDiceDeterministic) rollDiceDeterministic->onClick.AddListener(ui::OwnedBy(*this), [this] { RollDeterministic(); });
    if (rollDiceNormal) rollDiceNormal->onClick.AddListener(ui::OwnedBy(*this), [this] { RollNormal(); });
}

void Button1to6::Face(int face) {
    if (!diceRollScript) return;
    auto& wanted = diceRollScript->wantedRoll;
    // A full list starts over: with two dice, pressing 3, 5 and then 6 leaves just 6. With no dice
    // listed the test also holds, so the list keeps the latest press alone.
    if (wanted.size() >= diceRollScript->dicesList.size()) wanted.clear();
    wanted.push_back(face);
    if (diceRollText) diceRollText->gameObject().SetActive(false);
    if (wantedRoll) wantedRoll->gameObject().SetActive(true);
}

void Button1to6::RollDeterministic() {
    if (!diceRollScript) return;
    diceRollScript->rollDice = true;
    if (diceRollText) diceRollText->gameObject().SetActive(false);
    if (wantedRoll) wantedRoll->gameObject().SetActive(true);
}

void Button1to6::RollNormal() {
    if (!diceRollScript) return;
    diceRollScript->NormalRoll();
    if (diceRollText) diceRollText->gameObject().SetActive(true);
    if (wantedRoll) wantedRoll->gameObject().SetActive(false);
}

void Button1to6::ChangeSkin(int index) {
    const auto& skins = DiceSkins();
    if (!diceMaterial || index < 0 || static_cast<std::size_t>(index) >= skins.size()) return;
    const DiceSkin& skin = skins[static_cast<std::size_t>(index)];
    diceMaterial->dieColour = skin.body;
    diceMaterial->markColour = skin.mark;
    diceMaterial->numbers = skin.numbers;
}

void Button1to6::Update() {
    if (!diceRollScript) return;
    if (wantedRoll && !diceRollScript->wantedRoll.empty()) wantedRoll->text = Faces(diceRollScript->wantedRoll);
    if (diceRollText && !diceRollScript->dicesList.empty()) {
        std::vector<int> rest;
        for (engine::GameObject* die : diceRollScript->dicesList)
            if (auto* d = die->GetComponent<DeterministicDice>()) rest.push_back(d->diceRoll);
        diceRollText->text = Faces(rest);
    }
}

void DiceStats::Update() {
    for (std::size_t i = 0; i < diceSides.size(); ++i) {
        // side is read afresh on each pass, so a marker is measured against the highest found so
        // far. Only a strictly higher one takes over, which keeps the number steady when two are
        // level. A side of 0 becomes a huge index in the cast and fails the range test.
        const std::size_t current = static_cast<std::size_t>(side - 1);
        if (current >= diceSides.size() || !diceSides[i] || !diceSides[current]) continue;
        if (diceSides[i]->transform.position().y > diceSides[current]->transform.position().y) side = static_cast<int>(i) + 1;
    }
}

void DiceStats::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->name != "Floor") return;
    // Only the first touch of the floor plays the sound and adds the spin; the flag is cleared
    // below, and later touches do nothing unless it is set again.
    if (isEnable_Event) {
        if (Global::IsSoundEffect)
            if (auto* source = GetComponent<engine::audio::AudioSource>()) source->Play();
        static std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<int> r(-1, 0);
        if (auto* body = GetComponent<engine::PhysicsBody>())
            body->AddTorque({0, 500.0f * static_cast<float>(r(random)), 500.0f * static_cast<float>(r(random))});
    }
    isEnable_Event = false;
}

void DiceHighlight::Update() {
    // The markers go dark before one is lit, so the previous face doesn't stay on once side
    // changes.
    for (engine::GameObject* s : sides)
        if (s) s->SetActive(false);
    if (!diceStats) return;
    const std::size_t index = static_cast<std::size_t>(diceStats->side - 1);
    if (index < sides.size() && sides[index]) sides[index]->SetActive(true);
}
