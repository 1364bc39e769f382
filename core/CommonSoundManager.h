#pragma once

// The persistent background music and effect sequences of the whole app. Only one effect
// sequence plays at a time; while an effect sounds the music is silent, and it returns at
// volume 0.3 once the effects have been quiet for 0.3 seconds.

#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class CommonSoundManager : public engine::Component {
public:
    static engine::Ref<CommonSoundManager> Instance;

    // Set in the scene.
    engine::Ref<engine::audio::AudioSource> audio_BackGround;
    engine::Ref<engine::audio::AudioSource> audio_Effect;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> clips_BackGround;

    int index_clip_music = 0;
    float delayTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Play_Music();
    void Stop_Music();
    void Play_Effect(std::vector<std::shared_ptr<engine::audio::AudioClip>> effectClipList, bool isLoop);
    void Stop_Effect();
    void Set_Effect_Volume(float val);

    bool IsEffectRunning() const { return effectRoutine.IsRunning(); }

private:
    engine::Routine PlaySequence(std::vector<std::shared_ptr<engine::audio::AudioClip>> clips, bool isLoop);

    engine::RoutineHandle effectRoutine;
};
