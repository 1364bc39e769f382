#pragma once

#include "app/Scenes.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/ShellFixture.h"

// The shell test bed with the app's real scenes registered over the stand-ins, pointed at the
// fixture's fake backend.
struct AppFixture : shell::testing::ShellFixture {
    AppFixture() {
        app::AppConfig config;
        config.shell.serverPort = server().Port();
        app::RegisterScenes(config);
    }

    static engine::ui::InputField& Field(const std::string& path) {
        return *engine::ui::harness::FindByPath(path)->GetComponent<engine::ui::InputField>();
    }
    static bool Shown(const std::string& path) {
        auto* object = engine::ui::harness::FindByPath(path);
        return object && object->activeInHierarchy();
    }
};
