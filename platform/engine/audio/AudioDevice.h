#pragma once

namespace engine::audio {

class AudioSource;

// The sound card, through SDL_mixer. Until Open succeeds (never under tests) sources are
// silent and only keep time.
class AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Opens the default output device; false (and a log line) when there is none.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // Channel bookkeeping for sources: -1 when nothing was started.
    static int Start(const class AudioClip& clip, bool loops, float volume);
    static void Halt(int channel, const class AudioClip& clip);
    static void SetVolume(int channel, float volume);

    // Sources move on every frame while they are active and enabled.
    static void Attach(AudioSource& source);
    static void Detach(AudioSource& source);
};

}  // namespace engine::audio
