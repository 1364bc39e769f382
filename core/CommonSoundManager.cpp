/*
 * Keeps one looping music track and one effect sequence on two audio sources. Start begins the
 * music; Play_Effect runs PlaySequence as a coroutine, replacing the sequence before it. The two
 * sides meet only in Update, which watches the effect source each frame and sets the music's
 * volume from it.
 */
#include "core/CommonSoundManager.h"

#include "core/Global.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"

engine::Ref<CommonSoundManager> CommonSoundManager::Instance;

void CommonSoundManager::Awake() { engine::ClaimSingleton(Instance, *this); }

void CommonSoundManager::Start() { Play_Music(); }

void CommonSoundManager::Play_Music() {
    if (!audio_BackGround || clips_BackGround.empty()) return;
    if (audio_BackGround->isPlaying() && index_clip_music == 0) return;
    index_clip_music = 0;
    audio_BackGround->Stop();
    audio_BackGround->clip = clips_BackGround[static_cast<std::size_t>(index_clip_music)];
    audio_BackGround->loop = true;
    audio_BackGround->Play();
}

void CommonSoundManager::Stop_Music() {
    if (audio_BackGround) audio_BackGround->Stop();
}

void CommonSoundManager::Play_Effect(std::vector<std::shared_ptr<engine::audio::AudioClip>> effectClipList, bool isLoop) {
    if (!Global::IsSoundEffect) return;
    if (effectRoutine) StopCoroutine(effectRoutine);
    effectRoutine = StartCoroutine(PlaySequence(std::move(effectClipList), isLoop));
}

engine::Routine CommonSoundManager::PlaySequence(std::vector<std::shared_ptr<engine::audio::AudioClip>> clips, bool isLoop) {
    // Needed for loops too: an empty list would reach Play_Effect below without ever waiting, and
    // so restart itself endlessly.
    if (clips.empty()) co_return;
    for (const auto& clip : clips) {
        if (audio_Effect) {
            audio_Effect->clip = clip;
            audio_Effect->loop = false;
            audio_Effect->Play();
        }
        // Real time, so the sequence keeps pace even at a time scale of 0.
        co_await engine::WaitForSecondsRealtime{clip->length()};
    }
    // Each repetition asks the switch again, so turning effects off ends a loop after its pass.
    if (isLoop) Play_Effect(std::move(clips), true);
}

void CommonSoundManager::Stop_Effect() {
    // Stopping the source alone would let the routine start the next clip.
    if (effectRoutine) StopCoroutine(effectRoutine);
    if (audio_Effect) audio_Effect->Stop();
}

void CommonSoundManager::Set_Effect_Volume(float val) {
    if (audio_Effect) audio_Effect->volume = val;
}

void CommonSoundManager::Update() {
    if (!audio_BackGround) return;
    if (audio_Effect && audio_Effect->isPlaying()) {
        audio_BackGround->volume = 0;
        // Each sounding frame restarts the count, so a 0.1 second gap between clips does not bring
        // the music back.
        delayTime = 0;
    } else if (delayTime < 0.3f) {
        delayTime += engine::Time::unscaledDeltaTime();
    } else {
        audio_BackGround->volume = 0.3f;
    }
}
