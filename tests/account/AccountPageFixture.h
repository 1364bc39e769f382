#pragma once

// The account pages on a scene of their own, against the real server in process: the shell,
// the pages a test builds on one canvas "Canvas_Normal", and a new player logged into the app
// with Global filled from the record.

#include <functional>
#include <span>
#include <string>

#include "app/scenes/SceneBuilders.h"
#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "match/messages/ScriptMessageManager.h"
#include "platform/engine/testing/UiHarness.h"
#include "server/store/Ledger.h"
#include "tests/support/AppServerFixture.h"

namespace account_testing {

namespace harness = engine::ui::harness;

class AccountPageFixture : public test_support::AppServerFixture {
protected:
    // The pages `build` puts on the canvas, and the player `phone` logged in as `nickname`
    // (none: no nickname yet).
    std::string OpenPages(const std::function<void(engine::GameObject& canvas)>& build, const std::string& phone,
                          const std::string& nickname) {
        BootShell([build] {
            AddScriptMessageObjects();
            build(app::scenes::ScreenCanvas("Canvas_Normal"));
        });
        std::string id;
        backend::Client& setup = LoggedIn(phone, &id);
        if (!nickname.empty()) {
            EXPECT_FALSE(Event(setup, "REGISTER_PLAYER_NICK", {{"NickName", nickname}}).HasErrors());
        }
        EXPECT_FALSE(LogInTheApp(phone).HasErrors());
        Reload();
        return id;
    }

    void Reload() {
        bool done = false;
        Backend_Manager::Instance->LoadData_Player([&](bool) { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
    }

    void Book(const std::string& player, server::store::Currency currency, std::int64_t amount, const char* reason,
              std::int64_t atMs) {
        server::store::LedgerEntry entry{player, currency, amount};
        server::store::Ledger(server->Database()).Book(std::span(&entry, 1), reason, atMs);
    }

    static bool LoadingShown() { return CommonCanvasManager::Instance->IsLoadingShown(); }
    static bool Shown(const std::string& path) {
        auto* object = harness::FindByPath("Canvas_Normal/" + path);
        return object && object->activeInHierarchy();
    }
    static std::string Text(const std::string& path) { return harness::TextOf("Canvas_Normal/" + path); }
    bool Click(const std::string& path) {
        const bool clicked = harness::Click("Canvas_Normal/" + path);
        harness.StepFrames(1);
        return clicked;
    }
    bool WaitText(const std::string& path, const std::string& text) {
        const bool ok = StepUntil([&] { return Text(path) == text; });
        EXPECT_EQ(Text(path), text) << path;
        return ok;
    }
};

}  // namespace account_testing
