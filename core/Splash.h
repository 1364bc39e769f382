#pragma once

// A splash scene: plays its clips one after another and, 4 seconds plus their total length
// after the scene starts, loads the next scene directly (no loading panel, no scene loader).

#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class Splash : public engine::Component {
public:
    // The next scene is a setting each splash scene must give; there is no default.
    explicit Splash(std::string nextSceneName) : NextSceneName(std::move(nextSceneName)) {}

    std::vector<std::shared_ptr<engine::audio::AudioClip>> clipList;
    float Time_Limit = 4;
    std::string NextSceneName;
    float timeCount = 0;
    bool isTimer = true;

    void Start() override;
    void Update() override;

private:
    engine::Routine PlayClips();
};

// The intro scene "3_Login&Register": login or registration, and straight to the login for a
// returning player (a saved phone number) unless the player came back here on purpose.
class PrepareToStart : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::audio::AudioClip>> effectClipList;

    void Start() override;
    void Click_Login();
    void Click_Register();
};
