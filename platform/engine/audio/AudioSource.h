#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine::audio {

// Plays clips on its object. Playback keeps time with the frame loop in unscaled time, the
// way sound runs on regardless of slow motion: a clip started in a frame is playing until
// its length of unscaled time has passed, from the next frame on. Heard only while a sound
// device is open (AudioDevice); headless and in tests it is silent but keeps the same time.
// Disabling the component or its object stops it.
class AudioSource : public engine::Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;

    // Plays `clip` from its start (again, when it is playing). Nothing without a clip, or
    // while the source is not active and enabled.
    void Play();
    void Stop();
    // Plays a clip over whatever plays, once, at volume * volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
    // The clip started by Play, or a one-shot, is still sounding.
    bool isPlaying() const { return main_.has_value() || !oneShots_.empty(); }
    // Seconds into the clip started by Play (0 when stopped).
    float time() const { return main_ ? static_cast<float>(main_->position) : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

    // Moves playback on by one frame; the engine's audio mixer calls it.
    void Advance(double seconds);

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float scale = 1;
        int channel = -1;
        bool deviceLoops = false;
    };

    void StartOnDevice(Voice& voice, bool loops);
    void ApplyVolume(const Voice& voice) const;

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine::audio
