/*
 * Supplies sound clips as mono 16-bit samples, either read from a WAV file or synthesised from a
 * name. AudioClips::Get looks in a process-wide table first and falls back to AudioClip::Tone,
 * storing the result so that later requests share one clip. The samples are independent of the
 * audio device; DeviceChunk turns them into a mixer chunk when first asked and keeps it.
 */
#include "platform/engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"

namespace engine::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAmplitude = 0.35 * 32767.0;
constexpr double kTuneNote = 0.25;
constexpr int kPentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

// The same name gives the same hash in every run, so a synthesised clip always sounds the same.
std::uint64_t HashName(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Twelve steps double the frequency: a base of 261.63 with 12 steps gives 523.26.
double Semitones(double base, int steps) { return base * std::pow(2.0, steps / 12.0); }

// One note into out[begin, end): a sine with an overtone whose weight the name chooses, a
// quick attack and a decay, so notes are clicks-free and tell apart by timbre too.
void AddNote(std::vector<std::int16_t>& out, std::size_t begin, std::size_t end, double freq, double overtone) {
    const double count = static_cast<double>(end - begin);
    const double attack = 0.005 * AudioClip::kSampleRate;
    for (std::size_t i = begin; i < end; ++i) {
        const double n = static_cast<double>(i - begin);
        const double t = n / AudioClip::kSampleRate;
        // Rises over the first 5 ms, decays to about 5% (e to the -3) by the end, and fades to
        // nearly zero over the last 5 ms, so that neighbouring notes join without a jump.
        const double env = std::min(1.0, n / attack) * std::exp(-3.0 * n / count) * std::min(1.0, (count - n) / attack);
        const double wave = std::sin(kTwoPi * freq * t) + overtone * std::sin(kTwoPi * 2 * freq * t);
        // Dividing by 1 + overtone keeps the wave within -1 to 1, so a sample stays within about
        // 11468 and fits 16 bits.
        out[i] = static_cast<std::int16_t>(kAmplitude * env * wave / (1.0 + overtone));
    }
}

struct Registry {
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
};

// The clips the app named: process state of the platform, like the scene registry.
Registry& Clips() {
    static Registry registry;
    return registry;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Tone(const std::string& name, float seconds) {
    const std::uint64_t h = HashName(name);
    // A negative length counts as 0 and gives an empty clip.
    const auto count = static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate);
    std::vector<std::int16_t> samples(count, 0);
    // Different bits of the hash choose pitch, overtone and interval. The pitch lies 0 to 23
    // semitones above 261.63 Hz, the overtone weight between 0 and 0.5.
    const double base = Semitones(261.63, static_cast<int>(h % 24));
    const double overtone = static_cast<double>((h >> 8) % 5) / 8.0;
    if (seconds <= 1.0f) {
        // Two notes; the interval between them is part of the name's signature.
        const int interval = static_cast<int>((h >> 16) % 13) - 6;
        const std::size_t half = count / 2;
        AddNote(samples, 0, half, base, overtone);
        // The interval runs from -6 to 6; 0 would repeat the first note, so 7 takes its place.
        AddNote(samples, half, count, Semitones(base, interval == 0 ? 7 : interval), overtone);
    } else {
        const auto note = static_cast<std::size_t>(kTuneNote * kSampleRate);
        std::uint64_t seed = h;
        for (std::size_t begin = 0; begin < count; begin += note) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const int step = kPentatonic[(seed >> 33) % std::size(kPentatonic)];
            // Tunes start an octave below the short tones. The last note is cut to fit: 1.1
            // seconds gives four full notes and one of about 0.1.
            AddNote(samples, begin, std::min(count, begin + note), Semitones(base / 2, step), overtone);
        }
    }
    return std::make_shared<AudioClip>(name, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, const std::string& name) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length)) {
        Log::Warning("audio: cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 1, kSampleRate) < 0) {
        SDL_FreeWAV(buffer);
        Log::Warning("audio: unsupported format in " + path);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    // len_cvt is only meaningful after a conversion; a file already in the target format keeps its
    // original length.
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(name, std::move(samples));
}

Mix_Chunk* AudioClip::DeviceChunk() const {
    // Callers get a borrowed pointer: the clip keeps ownership. A failed attempt is not stored, so
    // the next call tries again.
    if (chunk_) return chunk_.get();
    // A WAV image in memory lets the mixer convert to whatever format the device opened with.
    const auto dataBytes = static_cast<Uint32>(samples_.size() * sizeof(std::int16_t));
    std::vector<Uint8> wav(44 + dataBytes);
    auto put32 = [&](std::size_t at, Uint32 v) { for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<Uint8>(v >> (8 * i)); };
    auto put16 = [&](std::size_t at, Uint16 v) { wav[at] = static_cast<Uint8>(v); wav[at + 1] = static_cast<Uint8>(v >> 8); };
    std::memcpy(&wav[0], "RIFF", 4);
    // The header takes 44 bytes, and this size field leaves out the first 8. With 1000 samples the
    // data is 2000 bytes, this field 2036 and the whole image 2044.
    put32(4, 36 + dataBytes);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kSampleRate);
    put32(28, kSampleRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataBytes);
    for (std::size_t i = 0; i < samples_.size(); ++i) put16(44 + 2 * i, static_cast<Uint16>(samples_[i]));
    // The final 1 makes the mixer close the stream. The chunk has its own copy of the audio, so
    // wav may go out of scope.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warning("audio: cannot prepare " + name_ + ": " + Mix_GetError());
        return nullptr;
    }
    chunk_ = std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
    return chunk;
}

void AudioClips::Register(std::shared_ptr<AudioClip> clip) {
    // Replaces a clip of the same name; code already holding the old one keeps it alive. A null
    // clip is ignored.
    if (clip) Clips().clips[clip->name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) { return Get(name, AudioClip::kDefaultToneLength); }

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name, float toneSeconds) {
    auto& clips = Clips().clips;
    auto it = clips.find(name);
    // The length counts only when the clip is first made: after Get("x", 2), Get("x", 5) still
    // returns the 2 second clip. A registered clip also wins over a tone.
    if (it != clips.end()) return it->second;
    auto clip = AudioClip::Tone(name, toneSeconds);
    clips.emplace(name, clip);
    return clip;
}

// Also true for names that Get has filled with a tone, not just for registered clips.
bool AudioClips::Has(const std::string& name) { return Clips().clips.contains(name); }

void AudioClips::Clear() { Clips().clips.clear(); }

}  // namespace engine::audio
