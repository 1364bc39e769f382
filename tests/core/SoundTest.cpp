/*
 * Checks how music and effects share the output: effects play as a list of clips, once or looped,
 * and the music is silent while they run. Generated clips of a known length let each sequence be
 * followed by counting frames at 60 a second. The effects switch in Global holds back new
 * sequences and further passes of a loop, but lets the current pass finish.
 */
#include <gtest/gtest.h>

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "tests/support/ShellFixture.h"

namespace {

using engine::audio::AudioClip;
using shell::testing::ShellFixture;

// Makes a silent clip: the vector is filled with zero samples, seconds times the sample rate of
// them.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate)));
}

CommonSoundManager& Sound() { return *CommonSoundManager::Instance; }

TEST(CommonSoundManagerTest, MusicStartsOnceAndIsNotRestarted) {
    ShellFixture f;
    f.Step(30);
    ASSERT_TRUE(Sound().audio_BackGround->isPlaying());
    float at = Sound().audio_BackGround->time();
    Sound().Play_Music();
    EXPECT_GE(Sound().audio_BackGround->time(), at);
    Sound().Stop_Music();
    EXPECT_FALSE(Sound().audio_BackGround->isPlaying());
}

TEST(CommonSoundManagerTest, MusicFallsSilentDuringEffectsAndReturnsAfterAPause) {
    ShellFixture f;
    f.Step(30);
    Sound().Play_Effect({Clip("a", 0.5f)}, false);
    f.Step(2);
    EXPECT_EQ(Sound().audio_BackGround->volume, 0);
    // At 32 frames (0.53 s) the half-second clip is over but the music still waits. At 52 frames
    // (0.87 s) it is back.
    f.Step(30);  // the clip has ended
    EXPECT_FALSE(Sound().audio_Effect->isPlaying());
    EXPECT_EQ(Sound().audio_BackGround->volume, 0);
    f.Step(20);
    EXPECT_FLOAT_EQ(Sound().audio_BackGround->volume, 0.3f);
}

TEST(CommonSoundManagerTest, EffectsSwitchedOffLeaveTheRunningSequenceAndEndALoopAfterItsPass) {
    ShellFixture f;
    auto a = Clip("a", 0.5f), b = Clip("b", 0.5f);
    Sound().Play_Effect({a, b}, true);
    Global::IsSoundEffect = false;
    Sound().Play_Effect({Clip("other", 1)}, false);
    EXPECT_EQ(Sound().audio_Effect->clip, a);  // still the first sequence
    // 40 frames (0.67 s) are past the end of a. 80 frames (1.33 s) are past the end of b as well.
    f.Step(40);
    EXPECT_EQ(Sound().audio_Effect->clip, b);
    f.Step(40);  // the pass is over and effects are off: no repetition
    EXPECT_FALSE(Sound().IsEffectRunning());
    EXPECT_EQ(Sound().audio_Effect->clip, b);
}

TEST(CommonSoundManagerTest, ALoopRepeatsAndANewSequenceCutsTheOldOneOff) {
    ShellFixture f;
    auto a = Clip("a", 0.25f), c = Clip("c", 2);
    Sound().Play_Effect({a}, true);
    // One second is four times the clip's length, so a sequence still running has repeated.
    f.Step(60);
    EXPECT_TRUE(Sound().IsEffectRunning());
    EXPECT_EQ(Sound().audio_Effect->clip, a);
    Sound().Play_Effect({c}, false);
    EXPECT_EQ(Sound().audio_Effect->clip, c);
    f.Step(60);
    EXPECT_EQ(Sound().audio_Effect->clip, c);
    Sound().Stop_Effect();
    EXPECT_FALSE(Sound().audio_Effect->isPlaying());
    // An empty list must end even with looping on, as it has no clip to wait for between passes.
    Sound().Play_Effect({}, true);
    f.Step(2);
    EXPECT_FALSE(Sound().IsEffectRunning());
}

}  // namespace
