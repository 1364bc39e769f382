#pragma once

// The opcodes of the session layer every game shares, spoken alike by the client's managers
// and the server's relay. A game's own opcodes live in its wire module.

#include <cstdint>

namespace protocol::opcode {

inline constexpr std::int32_t kChat = 1;
inline constexpr std::int32_t kPlayerLeft = 98;     // client: the exit notice; server: player left
inline constexpr std::int32_t kOnlinePlayers = 99;  // server only
inline constexpr std::int32_t kStartGame = 100;     // server only
inline constexpr std::int32_t kOnlineStatus = 101;  // client: the heartbeat; server: presence echo
inline constexpr std::int32_t kCancelGame = 102;    // server only
inline constexpr std::int32_t kReady = 105;

}  // namespace protocol::opcode
