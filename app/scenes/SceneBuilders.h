#pragma once

#include "app/Scenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Builders.h"

namespace app::scenes {

void BuildSplashLogo(const AppConfig& config);
void BuildSplashStart(const AppConfig& config);
void BuildIntro(const AppConfig& config);
void BuildLogin(const AppConfig& config);
void BuildRegister(const AppConfig& config);
void BuildHome(const AppConfig& config);

// Shared pieces of the pre-login screens' look.
engine::GameObject& ScreenCanvas(const std::string& name);
engine::GameObject& Title(engine::GameObject& parent, const std::string& text, float y, float size = 64);
engine::GameObject& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                          const engine::ui::Box& box, float size = 30);
engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& text,
                           const engine::ui::Box& box, std::function<void()> onClick, const engine::Object& owner);
engine::GameObject& Field(engine::GameObject& parent, const std::string& name, const std::string& placeholder,
                          const engine::ui::Box& box, engine::ui::ContentType type);

}  // namespace app::scenes
