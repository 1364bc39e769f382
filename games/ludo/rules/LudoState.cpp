/*
 * Builds game states, answers questions about them and holds the two edits through which a game is
 * won. NewGame fills the seats and checks the settings; PlaceSeed returns an altered copy. Each
 * seed that comes to rest on the board passes through detail::Settle, which stamps its arrival and
 * calls detail::Win when its owner has enough seeds home. SeedsOnSquare later sorts by those
 * stamps, which is how captures find the earliest seed.
 */
#include "games/ludo/rules/LudoState.h"

#include <algorithm>
#include <stdexcept>

#include "games/ludo/rules/LudoStateDetail.h"

namespace LUDO {

int SeedsHomeToWin(int maxPlayers) { return maxPlayers > kPlayersMax ? 1 : kSeedsPerPlayer; }

GameState NewGame(const std::vector<SeedColour>& colours, int seedsToWin, int firstPlayer) {
    if (colours.empty() || colours.size() > static_cast<std::size_t>(kPlayersMax)) {
        throw std::invalid_argument("a Ludo game seats one to four players");
    }
    if (seedsToWin < 1 || seedsToWin > kSeedsPerPlayer) throw std::invalid_argument("seeds to win");
    GameState state;
    for (SeedColour colour : colours) {
        PlayerState player;
        player.colour = colour;
        state.players.push_back(player);
    }
    // The seat test counts the players already added, so it can only run after the loop above.
    if (!IsValidSeat(state, firstPlayer)) throw std::out_of_range("first player");
    state.currentPlayerIndex = firstPlayer;
    state.seedsToWin = seedsToWin;
    // The game starts out Finished here, so a later Roll, MakeMove or EndTurn on it throws.
    if (state.players.size() == 1) detail::Win(state, 0);
    return state;
}

GameState NewGame(int playerCount, int seedsToWin, int firstPlayer) {
    // The count is checked before the loop so that ColourOfSeat is only asked about seats of a
    // game of one to four.
    if (playerCount < 1 || playerCount > kPlayersMax) {
        throw std::invalid_argument("a Ludo game seats one to four players");
    }
    std::vector<SeedColour> colours;
    for (int seat = 0; seat < playerCount; ++seat) colours.push_back(ColourOfSeat(playerCount, seat));
    return NewGame(colours, seedsToWin, firstPlayer);
}

bool IsValidSeat(const GameState& state, int playerIndex) {
    return playerIndex >= 0 && playerIndex < static_cast<int>(state.players.size());
}

bool IsValidSeed(const GameState& state, SeedRef ref) {
    return IsValidSeat(state, ref.playerIndex) && ref.index >= 0 && ref.index < kSeedsPerPlayer;
}

const Seed& SeedAt(const GameState& state, SeedRef ref) {
    if (!IsValidSeed(state, ref)) throw std::out_of_range("seed");
    return state.players[static_cast<std::size_t>(ref.playerIndex)]
        .seeds[static_cast<std::size_t>(ref.index)];
}

std::vector<SeedRef> SeedsOnSquare(const GameState& state, const Square& square) {
    std::vector<SeedRef> found;
    for (int p = 0; p < static_cast<int>(state.players.size()); ++p) {
        const PlayerState& player = state.players[static_cast<std::size_t>(p)];
        for (int s = 0; s < kSeedsPerPlayer; ++s) {
            const int position = player.seeds[static_cast<std::size_t>(s)].currentPosition;
            // A yard seed has index -1, outside the 0..56 that RouteSquare takes, so it must be
            // skipped before the lookup.
            if (position == kYardPosition) continue;
            // Squares are compared because equal route indexes of two colours name different
            // squares. Start squares lie 13 apart, so yellow's index 13 is the same square as
            // green's index 0.
            if (RouteSquare(player.colour, position) == square) found.push_back({p, s});
        }
    }
    // Seeds with equal stamps would keep seat order, then seed order.
    std::stable_sort(found.begin(), found.end(), [&](SeedRef a, SeedRef b) {
        return SeedAt(state, a).arrival < SeedAt(state, b).arrival;
    });
    return found;
}

int SeedsHome(const GameState& state, int playerIndex) {
    // The at() call throws std::out_of_range for a seat that does not exist, a negative one
    // included.
    const PlayerState& player = state.players.at(static_cast<std::size_t>(playerIndex));
    return static_cast<int>(std::count_if(player.seeds.begin(), player.seeds.end(),
                                          [](const Seed& s) { return s.currentPosition == kHomeIndex; }));
}

int PlayersInGame(const GameState& state) {
    return static_cast<int>(std::count_if(state.players.begin(), state.players.end(),
                                          [](const PlayerState& p) { return p.inGame; }));
}

GameState PlaceSeed(const GameState& state, SeedRef ref, int position) {
    if (!IsValidSeed(state, ref)) throw std::out_of_range("seed");
    if (position < kYardPosition || position > kHomeIndex) throw std::out_of_range("route position");
    GameState next = state;
    next.players[static_cast<std::size_t>(ref.playerIndex)].seeds[static_cast<std::size_t>(ref.index)]
        .currentPosition = position;
    // A seed put in the yard gets no stamp and no finish test. For the others the order of calls
    // matters: of two seeds placed on one square, the one placed first counts as the earlier
    // arrival.
    if (position != kYardPosition) detail::Settle(next, ref);
    return next;
}

namespace detail {

void Settle(GameState& state, SeedRef ref) {
    Seed& seed = state.players[static_cast<std::size_t>(ref.playerIndex)]
                     .seeds[static_cast<std::size_t>(ref.index)];
    // The counter rises before it is handed out, so the first stamp is 1 and 0 marks a seed that
    // has never settled.
    seed.arrival = ++state.arrivals;
    // The seed's new position must already be stored, since SeedsHome counts it too: with three
    // seeds home and four needed, this one makes the fourth. The phase test keeps an earlier
    // winner from being replaced.
    if (seed.currentPosition == kHomeIndex && state.phase != TurnPhase::Finished &&
        SeedsHome(state, ref.playerIndex) >= state.seedsToWin) {
        Win(state, ref.playerIndex);
    }
}

void Win(GameState& state, int playerIndex) {
    state.winner = playerIndex;
    state.phase = TurnPhase::Finished;
}

}  // namespace detail

}  // namespace LUDO
