#pragma once

// The fixed texts of the 8-ball table. The referee's fault texts travel between devices
// (opcode 32) and are compared there, so they must stay byte for byte as they are.

namespace SNOOKER::Snooker_StaticStrings {

inline constexpr const char* faultCueBallDidntStrike = "Cue ball didn't strike another ball";
inline constexpr const char* failedToHitStriped = "You failed to hit striped ball";
inline constexpr const char* failedToHitSolid = "You failed to hit solid ball";
inline constexpr const char* failedToHit8Ball = "You failed to hit 8 ball";
inline constexpr const char* potedCueBall = "You poted cue ball";
inline constexpr const char* invalidStrike = "Invalid Strike";
inline constexpr const char* runOutOfTime = "ran out of time";
inline constexpr const char* waitingForOpponent = "Waiting for your opponent";
inline constexpr const char* youAreBreaking = "You are breaking, good luck";
inline constexpr const char* opponentIsBreaking = "is breaking";
inline constexpr const char* callPocket = "Call Pocket";
inline constexpr const char* opponentCalledPocket = "called pocket";
inline constexpr const char* offlineModePlayer1Name = "Player 1";
inline constexpr const char* offlineModePlayer2Name = "Player 2";
inline constexpr float netDisconnectTimeout = 45;

}  // namespace SNOOKER::Snooker_StaticStrings
