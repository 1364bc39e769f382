#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine::audio {

// A sound: 16-bit mono samples at kSampleRate, and the length they last. Clips are shared:
// several sources may hold one.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kDefaultToneLength = 0.3f;

    AudioClip(std::string name, std::vector<std::int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    // A short sound of its own for a name: the pitch and the shape of the notes come from a
    // hash of the name, so two effects never sound alike. Lengths above one second become a
    // little tune of quarter-second notes (for music that has no recording).
    static std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds = kDefaultToneLength);
    // A WAV file of any format, converted to the clip format. Null when it cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name);

    // The clip as the sound device plays it; made on first use while a device is open.
    Mix_Chunk* DeviceChunk() const;

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    mutable std::shared_ptr<Mix_Chunk> chunk_;
};

// The app's clips by name. Asking for a name nobody registered yields its generated tone,
// kept for the next call, so every effect the screens name is audible.
class AudioClips {
public:
    static void Register(std::shared_ptr<AudioClip> clip);
    static std::shared_ptr<AudioClip> Get(const std::string& name);
    // Like Get, with the length a generated tone should have.
    static std::shared_ptr<AudioClip> Get(const std::string& name, float toneSeconds);
    static bool Has(const std::string& name);
    static void Clear();
};

}  // namespace engine::audio
