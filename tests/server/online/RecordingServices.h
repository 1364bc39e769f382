#pragma once
// The session's services as a script sees them, every call passed on to the real session, with
// each send, settlement and cancel written to a log: tests then check on the server side the
// order of "TRANSACTION" (booked inside Settle) and the packets that announce the result.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "protocol/PacketData.h"

#include "server/relay/SessionScript.h"

namespace server::testing {

class RecordingServices final : public relay::SessionServices {
public:
    // Log entries: the opcode of each send, "settled <winners joined by '/'>" or "unpaid", "cancel".
    RecordingServices(relay::SessionServices& inner, std::vector<std::string>& log) : inner(inner), log(log) {}

    const std::string& MatchId() const override { return inner.MatchId(); }
    const match::MatchKind& Kind() const override { return inner.Kind(); }
    std::int64_t Stake() const override { return inner.Stake(); }
    const std::vector<relay::SessionPlayer>& Players() const override { return inner.Players(); }
    const relay::SessionPlayer* PlayerOfPeer(relay::PeerId peer) const override { return inner.PlayerOfPeer(peer); }
    void Send(const std::vector<relay::PeerId>& targets, std::int32_t opCode,
              const protocol::PacketData& data) override {
        log.push_back(std::to_string(opCode));
        inner.Send(targets, opCode, data);
    }
    bool Settle(const std::vector<std::string>& winners) override {
        const bool paid = inner.Settle(winners);
        log.push_back(paid ? "settled " + Joined(winners) : "unpaid");
        return paid;
    }
    void Cancel() override {
        log.push_back("cancel");
        inner.Cancel();
    }
    std::string PayoutTransactionId() const override { return inner.PayoutTransactionId(); }
    TimerId StartTimer(std::int64_t delayMs, std::function<void()> callback) override {
        return inner.StartTimer(delayMs, std::move(callback));
    }
    void CancelTimer(TimerId id) override { inner.CancelTimer(id); }

private:
    static std::string Joined(const std::vector<std::string>& ids) {
        std::string text;
        for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? "/" : "") + ids[i];
        return text;
    }

    relay::SessionServices& inner;
    std::vector<std::string>& log;
};

// A game's script built on RecordingServices; every call of the session reaches it unchanged.
template <class Script>
class RecordedScript final : public relay::SessionScript {
public:
    template <class Options>
    RecordedScript(relay::SessionServices& inner, Options options, std::vector<std::string>& log)
        : services(inner, log), script(services, std::move(options)) {}

    std::set<std::int32_t> PeerOpcodes() const override { return script.PeerOpcodes(); }
    std::optional<std::int32_t> StateOpcode() const override { return script.StateOpcode(); }
    void OnReady(relay::PeerId p, const protocol::PacketData& d) override { script.OnReady(p, d); }
    protocol::PacketData StartData() override { return script.StartData(); }
    void OnStart() override { script.OnStart(); }
    void OnPacket(relay::PeerId p, std::int32_t op, const protocol::PacketData& d) override {
        script.OnPacket(p, op, d);
    }
    void OnStateRequest(relay::PeerId p) override { script.OnStateRequest(p); }
    void OnPlayerLeft(relay::PeerId p) override { script.OnPlayerLeft(p); }

private:
    RecordingServices services;
    Script script;
};

}  // namespace server::testing
