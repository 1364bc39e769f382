#pragma once
#include <string>
#include <vector>

#include "server/relay/Relay.h"
#include "server/relay/SessionScript.h"

namespace server::testing {

// The smallest game: the first player to send kClaim to the server wins the pot, and the
// result goes to everyone as kResult {s1 winner ID}. It exercises the session core and the
// settlement in tests, which register it for the games they name; the server never does.
class TestPotScript final : public relay::SessionScript {
public:
    static constexpr std::int32_t kClaim = 200;
    static constexpr std::int32_t kResult = 201;
    static constexpr std::int32_t kState = 50;
    // kEcho to the server is answered to its sender alone with the same data.
    static constexpr std::int32_t kEcho = 202;

    explicit TestPotScript(relay::SessionServices& services) : services(services) {}

    std::optional<std::int32_t> StateOpcode() const override { return kState; }
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override;
    void OnStateRequest(relay::PeerId peer) override;
    void OnPlayerLeft(relay::PeerId peer) override;

private:
    void Win(const std::string& winner);

    relay::SessionServices& services;
    std::string winner;
};

// Maps each game to the pot script in place of its own.
void RegisterPotScript(relay::ScriptRegistry& registry, const std::vector<std::string>& games);

}  // namespace server::testing
