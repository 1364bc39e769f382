/*
 * Runs the in-game frame inside a small test scene and offers short helpers to tap, read and time
 * it. The scene's builder runs when Enter() loads the scene, so a test first sets the globals and
 * frameOptions, then calls Enter(), then works through the frame pointer. What the frame sends to
 * the game ends up in sent and exits, in the order of the calls. SetUp and TearDown put
 * process-wide globals back, because those outlive a single test.
 */
#pragma once

// A game scene with the in-game frame over a stand-in table, on the shell's test bed (the
// persistent managers against a scripted fake backend, the caches and the challenge
// manager). The frame's hooks record what reaches the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/InGameFrame.h"
#include "core/Global.h"
#include "core/caches/CacheObjects.h"
#include "match/challenge/InviteObjects.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/Builders.h"
#include "tests/support/ShellFixture.h"

class FrameTest : public ::testing::Test {
protected:
    // The lambda keeps this while frame, sent and exits are not yet constructed, as they are
    // declared after fx. It may therefore run only later, from Enter().
    FrameTest()
        : fx({{"TEST_Table", [this] {
                   AddCacheObjects();
                   AddInviteObjects();
                   auto& table = engine::ui::CreateCanvas("Canvas_Table");
                   engine::ui::CreateImage(table, "Felt", engine::ui::Fill(), engine::ui::Color::Rgba8(20, 90, 60));
                   app::scenes::InGameFrameOptions options = frameOptions;
                   // The frame gets the table so that it can hide it behind a result screen.
                   options.gamePlay = &table;
                   // Each Enter() builds a new frame and moves this pointer to it, so references
                   // taken from an earlier scene must not be kept.
                   frame = &app::scenes::BuildInGameFrame(options);
                   frame->hooks.Send_Message = [this](const std::string& m) { sent.push_back(m); };
                   frame->hooks.ExitGame = [this](bool again) { exits.push_back(again); };
               }}}) {}

    void SetUp() override {
        // Tests overwrite the chat list, so the original is held here and put back by TearDown.
        savedChat = Global::TempleteChatItems;
        Global::UserId = "P-1";
        Global::GameName = GAME_NAME::WHOT;
        Global::GameMode = GAME_MODE::NORMAL;
    }
    void TearDown() override {
        Global::TempleteChatItems = savedChat;
        Global::PlayerIdList.clear();
        Global::PlayerNameList.clear();
        Global::MaxPlayers = 2;
        Global::BetPlace = 0;
        Global::LAST_TRAN_ID.clear();
        Global::IsMusic_Game = false;
        Global::FirstDeposit = false;
    }
    void Enter() {
        fx.Enter("TEST_Table");
        fx.Step();
    }
    void Seconds(double s) { fx.harness().StepSeconds(s); }
    // False both for an object that does not exist and for one that is inactive itself or under an
    // inactive parent.
    static bool Shown(const std::string& path) {
        auto* o = engine::ui::harness::FindByPath(path);
        return o && o->activeInHierarchy();
    }
    static std::string Text(const std::string& path) { return engine::ui::harness::TextOf(path); }
    static bool Click(const std::string& path) { return engine::ui::harness::Click(path); }
    template <class T>
    static T& Get(const std::string& path) {
        auto* o = engine::ui::harness::FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->GetComponent<T>() : nullptr;
        // EXPECT_NE does not stop the test and a reference cannot be null, so a missing object or
        // component has to end the test by an exception.
        if (!t) throw std::runtime_error("missing " + path);
        return *t;
    }

    std::vector<std::string> savedChat;
    app::scenes::InGameFrameOptions frameOptions;
    shell::testing::ShellFixture fx;
    InGameFrame* frame = nullptr;
    std::vector<std::string> sent;
    std::vector<bool> exits;
};
