#pragma once

#include <string>

namespace app {

// Registers every scene builder of the client with the engine.
void RegisterScenes();
// The scene the client opens with.
std::string FirstScene();

}  // namespace app
