/*
 * Checks playback timing, the clip registry, tone generation and WAV loading, mostly with no sound
 * device open. Sources are made on fresh objects and time moves only when the harness steps frames
 * of 1/60 s, so the moment a clip ends can be checked to the frame. One test opens SDL's dummy
 * driver to run the mixer as well, then closes it while a source is playing. The clip registry is
 * shared by all tests, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <set>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"

namespace engine::audio {
namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() { AudioClips::Clear(); }
    ~AudioTest() override { AudioClips::Clear(); }

    AudioSource& NewSource(float clipSeconds) {
        // The source belongs to this new object, so the returned reference is good only until the
        // object is destroyed.
        auto& object = GameObject::Create("Speaker");
        auto& source = object.AddComponent<AudioSource>();
        source.clip = AudioClip::Tone("knock", clipSeconds);
        return source;
    }

    testing::Harness harness;
};

TEST_F(AudioTest, NoDeviceUnderTests) { EXPECT_FALSE(AudioDevice::IsOpen()); }

// Sound is not slowed or paused by the time scale: a clip lasts its length of unscaled time.
TEST_F(AudioTest, PlaysForTheClipLengthInUnscaledTimeAtAnyTimeScale) {
    // Zero is the telling case: game time stands still, yet the clip must still end after 30
    // frames.
    for (float scale : {1.0f, 0.5f, 0.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        AudioSource& source = NewSource(0.5f);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        harness.StepFrames(29);  // 29/60 s
        EXPECT_TRUE(source.isPlaying());
        EXPECT_NEAR(source.time(), 29.0f / 60.0f, 1e-4);
        harness.StepFrames(1);  // 0.5 s
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.time(), 0.0f);
        Destroy(source.gameObject());
    }
    // The time scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndWraps) {
    AudioSource& source = NewSource(0.25f);
    source.loop = true;
    source.Play();
    // 186 frames are 3.1 s; twelve passes of 0.25 s take 3.0 s and leave 0.1 s.
    harness.StepFrames(60 * 3 + 6);  // twelve passes and a tenth of one
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-3);
    source.loop = false;  // finishes the current pass, then stops
    // The source is 6 frames into a 15-frame pass; 8 more reach frame 14, and the single step
    // after that ends it.
    harness.StepFrames(8);
    EXPECT_TRUE(source.isPlaying());
    harness.StepFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayRestartsStopEndsAndDisablingStops) {
    AudioSource& source = NewSource(1.0f);
    source.Play();
    harness.StepFrames(40);
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    harness.StepFrames(40);
    // 80 frames have passed, more than the 60 the clip lasts, so it is still playing only because
    // the second Play started it over.
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();  // refused while inactive
    EXPECT_FALSE(source.isPlaying());
    source.gameObject().SetActive(true);
    // The object is active again here, so the refusal comes from the disabled component alone.
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayWithoutClipDoesNothing) {
    AudioSource& source = NewSource(1.0f);
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource& source = NewSource(1.0f);
    source.PlayOneShot(AudioClip::Tone("ding", 0.1f));
    EXPECT_TRUE(source.isPlaying());
    // A one-shot counts as playing, but time() follows only the main clip, which was not started.
    EXPECT_EQ(source.time(), 0.0f);
    harness.StepFrames(6);
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.PlayOneShot(AudioClip::Tone("ding", 0.1f));
    // Stop ends the one-shot along with the main clip; otherwise the source would still report
    // playing.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, DestroyedSourceLeavesTheMixer) {
    AudioSource& source = NewSource(1.0f);
    source.Play();
    Destroy(source.gameObject());
    harness.StepFrames(3);  // the mixer must not reach the freed source
    AudioSource& other = NewSource(0.05f);
    other.Play();
    harness.StepFrames(3);
    EXPECT_FALSE(other.isPlaying());
}

// The silent driver stands in for a sound card, so the mixer path runs without one.
TEST_F(AudioTest, DevicePathPlaysLoopsAndHaltsOnTheSilentDriver) {
    // SDL reads this variable when it picks an audio driver, so it must be set before the device
    // is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::Open()) GTEST_SKIP() << "no audio driver";
    AudioSource& source = NewSource(0.1f);
    source.loop = true;
    source.volume = 0.3f;
    source.Play();
    source.PlayOneShot(AudioClips::Get("Click"));
    // 20 frames are about 0.33 s, over three passes of the 0.1 s clip, so the loop is exercised on
    // the device path.
    harness.StepFrames(20);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    AudioDevice::Close();
    harness.StepFrames(2);  // keeps time with the device gone
    EXPECT_TRUE(source.isPlaying());
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, GeneratedTonesAreDistinctAndRepeatable) {
    const char* names[] = {"Search", "Win", "Lose", "Card_1", "Card_2", "Dice_Knock", "Click", "Music_Menu"};
    std::set<std::vector<std::int16_t>> seen;
    for (const char* name : names) {
        auto tone = AudioClip::Tone(name);
        EXPECT_EQ(tone->name(), name);
        EXPECT_NEAR(tone->length(), AudioClip::kDefaultToneLength, 1e-4);
        // The set compares sample contents, and insert reports false when an equal tone is already
        // there.
        EXPECT_TRUE(seen.insert(tone->samples()).second) << name << " sounds like another tone";
        EXPECT_EQ(tone->samples(), AudioClip::Tone(name)->samples());
        int peak = 0;
        for (std::int16_t s : tone->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 5000) << name << " is not audible";
    }
    auto tune = AudioClip::Tone("Music_Menu", 8.0f);
    EXPECT_NEAR(tune->length(), 8.0f, 1e-4);
    EXPECT_NE(tune->samples(), AudioClip::Tone("Music_Game", 8.0f)->samples());
}

TEST_F(AudioTest, RegistryGeneratesUnknownNamesOnceAndKeepsRegisteredClips) {
    // Asking whether a name exists does not generate it; only Get does.
    EXPECT_FALSE(AudioClips::Has("Win"));
    auto win = AudioClips::Get("Win");
    EXPECT_TRUE(AudioClips::Has("Win"));
    EXPECT_EQ(AudioClips::Get("Win"), win);
    EXPECT_NEAR(AudioClips::Get("Music", 4.0f)->length(), 4.0f, 1e-4);

    // 4410 samples at 44100 per second make the 0.1 s checked below.
    auto recorded = std::make_shared<AudioClip>("Win", std::vector<std::int16_t>(4410, 100));
    AudioClips::Register(recorded);
    // Registering under a name already in use replaces the generated clip.
    EXPECT_EQ(AudioClips::Get("Win"), recorded);
    EXPECT_NEAR(recorded->length(), 0.1f, 1e-6);
}

TEST_F(AudioTest, LoadWavConvertsToTheClipFormatAndRejectsMissingFiles) {
    EXPECT_EQ(AudioClip::LoadWav((harness.dataDir() / "none.wav").string(), "x"), nullptr);
    // A 0.5 s stereo 8-bit 22050 Hz file becomes 0.5 s of mono 44100 Hz samples.
    const auto path = harness.dataDir() / "stereo.wav";
    // 11025 frames at 22050 Hz last 0.5 s; two channels of one byte each make 2 bytes a frame,
    // 22050 bytes in all.
    const std::uint32_t frames = 11025, bytes = frames * 2;
    // A 44-byte header comes before the samples. 8-bit WAV samples are unsigned around 128, so 200
    // is a steady level of (200 - 128) * 256 = 18432 in 16 bits, well over the 10000 checked at
    // the end.
    std::vector<unsigned char> wav(44 + bytes, 200);
    // Writes the low n bytes of v in little-endian order, as WAV headers require.
    auto put = [&](std::size_t at, std::uint32_t v, int n) { for (int i = 0; i < n; ++i) wav[at + i] = static_cast<unsigned char>(v >> (8 * i)); };
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 + bytes - 8.
    put(4, 36 + bytes, 4);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    // In order: format chunk size, PCM, 2 channels, sample rate, bytes per second (22050 * 2),
    // bytes per frame, bits per sample.
    put(16, 16, 4); put(20, 1, 2); put(22, 2, 2); put(24, 22050, 4); put(28, 44100, 4); put(32, 2, 2); put(34, 8, 2);
    std::memcpy(&wav[36], "data", 4);
    put(40, bytes, 4);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), f);
    // Closing flushes the buffered bytes, so the loader sees the complete file.
    std::fclose(f);
    auto clip = AudioClip::LoadWav(path.string(), "stereo");
    ASSERT_NE(clip, nullptr);
    // The tolerance leaves room for a few samples gained or lost in resampling.
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    EXPECT_GT(clip->samples()[clip->samples().size() / 2], 10000);
}

}  // namespace
}  // namespace engine::audio
