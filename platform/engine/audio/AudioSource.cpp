/*
 * Playback is a clock kept in voices: one for Play and a list for one-shots. OnEnable attaches the
 * source to AudioDevice, whose frame hook then calls Advance; the positions summed there decide
 * when a voice ends, whether or not a channel was started for it. Stop halts the channels and
 * drops the voices.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioDevice.h"

namespace engine::audio {
namespace {

// Float lengths summed frame by frame land a hair short of the clip's end.
constexpr double kEndSlack = 1e-6;

}  // namespace

// The device keeps plain pointers to sources, so a destroyed one must leave its list.
AudioSource::~AudioSource() { AudioDevice::Detach(*this); }

void AudioSource::OnEnable() { AudioDevice::Attach(*this); }

void AudioSource::OnDisable() {
    Stop();
    AudioDevice::Detach(*this);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    if (main_) AudioDevice::Halt(main_->channel, *main_->clip);
    main_ = Voice{clip};
    StartOnDevice(*main_, loop);
}

void AudioSource::Stop() {
    if (main_) AudioDevice::Halt(main_->channel, *main_->clip);
    for (const Voice& v : oneShots_) AudioDevice::Halt(v.channel, *v.clip);
    main_.reset();
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    oneShots_.push_back(Voice{std::move(shot), 0, volumeScale});
    StartOnDevice(oneShots_.back(), false);
}

void AudioSource::StartOnDevice(Voice& voice, bool loops) {
    voice.deviceLoops = loops;
    voice.channel = AudioDevice::Start(*voice.clip, loops, mute ? 0.0f : volume * voice.scale);
}

void AudioSource::ApplyVolume(const Voice& voice) const {
    AudioDevice::SetVolume(voice.channel, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * voice.scale);
}

void AudioSource::Advance(double seconds) {
    if (main_) {
        Voice& v = *main_;
        const double length = v.clip->length();
        v.position += seconds;
        if (v.position + kEndSlack >= length) {
            if (loop && length > 0) {
                // The overshoot carries into the next round: 0.31 s into a 0.30 s clip becomes
                // about 0.01 s.
                v.position = std::fmod(v.position + kEndSlack, length);
                // `loop` was switched on after Play, so the channel was started to sound just
                // once.
                if (!v.deviceLoops) StartOnDevice(v, true);
            } else {
                // `loop` was switched off meanwhile, and a looping channel would never end by
                // itself.
                if (v.deviceLoops) AudioDevice::Halt(v.channel, *v.clip);
                main_.reset();
            }
        }
        if (main_) ApplyVolume(*main_);
    }
    for (Voice& v : oneShots_) v.position += seconds;
    std::erase_if(oneShots_, [](const Voice& v) { return v.position + kEndSlack >= v.clip->length(); });
    for (const Voice& v : oneShots_) ApplyVolume(v);
}

}  // namespace engine::audio
