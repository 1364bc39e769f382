#include "platform/engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/FrameHook.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"

namespace engine::audio {
namespace {

// The one sound card and the sources that keep time: process state of the platform.
struct Mixer {
    bool open = false;
    std::vector<AudioSource*> sources;
    std::unique_ptr<FrameHook> hook;
};

// Never destroyed: sources may still leave it while the engine's objects are torn down at
// exit, after function statics made later than the engine's are gone.
Mixer& State() {
    static Mixer* mixer = new Mixer;
    return *mixer;
}

void AdvanceAll() {
    const double dt = Time::unscaledDeltaTime();
    // A source may stop (and so change nothing in the list) but never detach while it advances.
    const std::vector<AudioSource*> sources = State().sources;
    for (AudioSource* s : sources) {
        if (std::find(State().sources.begin(), State().sources.end(), s) != State().sources.end()) s->Advance(dt);
    }
}

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

bool AudioDevice::Open() {
    Mixer& m = State();
    if (m.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound system: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: no sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m.open = true;
    return true;
}

void AudioDevice::Close() {
    Mixer& m = State();
    if (!m.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.open = false;
}

bool AudioDevice::IsOpen() { return State().open; }

int AudioDevice::Start(const AudioClip& clip, bool loops, float volume) {
    if (!State().open) return -1;
    Mix_Chunk* chunk = clip.DeviceChunk();
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loops ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    return channel;
}

void AudioDevice::Halt(int channel, const AudioClip& clip) {
    // The mixer hands a finished channel to the next sound: halt it only while it still
    // plays this clip.
    if (!State().open || channel < 0) return;
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == clip.DeviceChunk()) Mix_HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (State().open && channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void AudioDevice::Attach(AudioSource& source) {
    Mixer& m = State();
    if (!m.hook) m.hook = std::make_unique<FrameHook>(FramePhase::EarlyUpdate, AdvanceAll);
    if (std::find(m.sources.begin(), m.sources.end(), &source) == m.sources.end()) m.sources.push_back(&source);
}

void AudioDevice::Detach(AudioSource& source) { std::erase(State().sources, &source); }

}  // namespace engine::audio
