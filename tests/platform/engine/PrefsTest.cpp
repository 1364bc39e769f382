/*
 * Checks PlayerPrefs both as a typed key-value store and as the prefs.json file behind it. Changes
 * stay in memory until a frame ends, Save is called or the data path changes, and setting the path
 * then reads the file in that folder. Restart uses this to save and reload, while WriteRaw
 * followed by SetDataPath swaps the file's content underneath the store. A file that does not hold
 * valid prefs reads as empty, not as an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/FileUtil.h"
#include "platform/engine/Harness.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

struct Prefs : ::testing::Test {
    engine::testing::Harness h;

    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    void WriteRaw(const std::string& file, const std::string& text) {
        std::ofstream(h.dataDir() / file, std::ios::binary) << text;
    }
    // Reads back what is on disk, as a restarted client would.
    void Restart() {
        PlayerPrefs::Save();
        // Setting the same path again drops the values in memory and rereads the file.
        engine::Application::SetDataPath(h.dataDir().string());
    }
};

TEST_F(Prefs, TypedValuesWithDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    PlayerPrefs::SetInt("SET_SOUND", 1);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("USER_PHONENUMBER", "08012345678");
    EXPECT_EQ(PlayerPrefs::GetInt("SET_SOUND"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("USER_PHONENUMBER"), "08012345678");
    // The stored text is all digits, yet it is not parsed as a number.
    EXPECT_EQ(PlayerPrefs::GetInt("USER_PHONENUMBER", -1), -1);  // another type reads as default
    PlayerPrefs::DeleteKey("SET_SOUND");
    EXPECT_FALSE(PlayerPrefs::HasKey("SET_SOUND"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
}

TEST_F(Prefs, SavedAtTheEndOfTheFrameAndReadBack) {
    PlayerPrefs::SetString("USER_PHONENUMBER", "0801");
    PlayerPrefs::SetInt("DICE_RULE", 1);
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "prefs.json"));
    h.StepFrames(1);
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "prefs.json"));
    // A save goes through this temporary name, and nothing may be left under it afterwards.
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "prefs.json.tmp"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("USER_PHONENUMBER"), "0801");
    EXPECT_EQ(PlayerPrefs::GetInt("DICE_RULE"), 1);
}

TEST_F(Prefs, DamagedFilesReadAsEmpty) {
    PlayerPrefs::SetString("USER_PHONENUMBER", "0801");
    Restart();
    std::string good = *engine::ReadFile((h.dataDir() / "prefs.json").string());
    const std::string cases[] = {
        good.substr(0, good.size() / 2),        // truncated by a crash
        "\x00\x01garbage\xff",                  // garbage
        "[1, 2, 3]",                            // valid JSON, not ours
        R"({"USER_PHONENUMBER": {"int": "x"}})",  // wrong value type
        "",
    };
    // No change is pending after Restart, so the reload has nothing to write over the damaged
    // text. The key must then be absent, not merely unreadable, and the caller's default comes
    // back.
    for (const std::string& text : cases) {
        WriteRaw("prefs.json", text);
        engine::Application::SetDataPath(h.dataDir().string());
        EXPECT_FALSE(PlayerPrefs::HasKey("USER_PHONENUMBER")) << text;
        EXPECT_EQ(PlayerPrefs::GetString("USER_PHONENUMBER", "none"), "none");
    }
    std::filesystem::remove(h.dataDir() / "prefs.json");
    engine::Application::SetDataPath(h.dataDir().string());
    EXPECT_FALSE(PlayerPrefs::HasKey("USER_PHONENUMBER"));
}

TEST_F(Prefs, StaleTempFileIsIgnoredAndReplaced) {
    PlayerPrefs::SetInt("SET_MUSIC", 1);
    Restart();
    // The text lacks its closing brace, and its values differ from the saved ones, so reading it
    // by mistake would show in the checks below.
    WriteRaw("prefs.json.tmp", R"({"SET_MUSIC": {"int": 0}, "EXTRA": {"int": 9})");  // half-done write
    engine::Application::SetDataPath(h.dataDir().string());
    EXPECT_EQ(PlayerPrefs::GetInt("SET_MUSIC"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("EXTRA"));
    // The next save has to succeed with the stale file still in its way.
    PlayerPrefs::SetInt("SET_MUSIC", 2);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("SET_MUSIC"), 2);
}

TEST_F(Prefs, EachDataFolderHasItsOwn) {
    PlayerPrefs::SetString("USER_PHONENUMBER", "first");
    auto other = h.dataDir() / "other";
    engine::Application::SetDataPath(other.string());  // saves the first folder's changes
    EXPECT_FALSE(PlayerPrefs::HasKey("USER_PHONENUMBER"));
    PlayerPrefs::SetString("USER_PHONENUMBER", "second");
    // Going back reads the first folder's file, which the "second" set in between must not have
    // touched.
    engine::Application::SetDataPath(h.dataDir().string());
    EXPECT_EQ(PlayerPrefs::GetString("USER_PHONENUMBER"), "first");
}

}  // namespace
