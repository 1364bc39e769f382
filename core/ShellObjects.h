#pragma once

// The persistent objects the first scene holds: the scene loader, the backend session, the
// connection watcher, the shared canvas with its panels, the sound manager and the UI's event
// system. Each scene that may open first adds them; a later copy of a manager destroys itself.

#include <cstdint>
#include <string>

struct ShellSettings {
    std::string serverHost = "127.0.0.1";
    std::uint16_t serverPort = 7350;
    std::string caFile;  // the server's certificate authorities; empty: plain TCP
    std::string updatePageUrl = "https://example.com/update";
    std::string siteUrl = "https://example.com";  // the product site's base address
    bool debugButton = false;  // whether the debug button is active is a setting of the build
};

void AddShellObjects(const ShellSettings& settings);
