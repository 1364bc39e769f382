/*
 * Turns a table state into one computer move and plays it through the rules. The hand is cut down
 * to its playable indices, a priority picks one of them, and a shape is worked out only when that
 * card is a Whot card. A move holds a hand index, not a card, so it must be applied to the state
 * it was chosen from.
 */
#include "games/whot/rules/Whot_ComputerPlayer.h"

#include <array>

namespace Whot_Game {

namespace {

// Plain cards rank by their number, at most 13, so both of these beat them; the last resort of 1
// lies below the lowest plain card, a 2.
constexpr int kGeneralMarketFollowedPriority = 105;
constexpr int kHoldOnFollowedPriority = 103;
constexpr int kLastResortPriority = 1;

// Another card of the hand, not the one at `index`, of the same shape or the same number.
bool HasFollowUp(const Whot_CardList& hand, std::size_t index) {
    const Whot_CardInfo& card = hand[index];
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (i == index) continue;
        // A held Whot card does not count as a follow-up: Priority asks only about a 14 or a 1,
        // and no Whot card shares its shape or number.
        if (hand[i].GetShap() == card.GetShap() || hand[i].GetNumber() == card.GetNumber()) return true;
    }
    return false;
}

// Nullopt: the card never replaces an earlier choice.
std::optional<int> Priority(const Whot_CardList& hand, std::size_t index) {
    const Whot_CardInfo& card = hand[index];
    if (card.IsWhot()) return kLastResortPriority;
    const int number = card.GetNumber();
    if (number == kSpecialGeneralMarket) {
        if (HasFollowUp(hand, index)) return kGeneralMarketFollowedPriority;
        return std::nullopt;
    }
    if (number == kSpecialHoldOn) {
        return HasFollowUp(hand, index) ? kHoldOnFollowedPriority : kLastResortPriority;
    }
    return number;
}

}  // namespace

std::vector<std::size_t> AvailableCards(const Whot_TableState& state, int seat) {
    std::vector<std::size_t> available;
    if (!IsActiveMover(state, seat)) return available;
    const auto& hand = state.seats[static_cast<std::size_t>(seat)].playerCardList;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (CardMatches(state, hand[i])) available.push_back(i);
    }
    return available;
}

std::size_t GetAICardInfo(const Whot_CardList& hand, const std::vector<std::size_t>& available) {
    // Stays the choice when no card gets a priority, which is how a lone 14 still gets played.
    std::size_t choice = available.front();
    int choicePriority = 0;
    for (std::size_t index : available) {
        const auto priority = Priority(hand, index);
        if (priority && *priority > choicePriority) {
            choice = index;
            choicePriority = *priority;
        }
    }
    return choice;
}

Whot_CardShap GetPlayerAIShap(const Whot_CardList& hand) {
    constexpr std::size_t kShapes = static_cast<std::size_t>(Whot_CardShap::WHOT);
    std::array<int, kShapes> counts{};
    std::array<std::size_t, kShapes> firstSeen{};
    firstSeen.fill(hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i) {
        // WHOT has the value 5, one past the end of both arrays.
        if (hand[i].IsWhot()) continue;
        const auto shap = static_cast<std::size_t>(hand[i].GetShap());
        if (counts[shap]++ == 0) firstSeen[shap] = i;
    }
    std::optional<std::size_t> best;
    for (std::size_t shap = 0; shap < kShapes; ++shap) {
        if (counts[shap] == 0) continue;
        // The loop runs in enum order, so a tie needs the hand position: for STAR, CIRCLE, CIRCLE,
        // STAR it reaches CIRCLE first with 2, then STAR with 2 replaces it because 0 is less than
        // 1.
        if (!best || counts[shap] > counts[*best] ||
            (counts[shap] == counts[*best] && firstSeen[shap] < firstSeen[*best])) {
            best = shap;
        }
    }
    return best ? static_cast<Whot_CardShap>(*best) : Whot_CardShap::STAR;
}

Whot_ComputerMove ChooseComputerMove(const Whot_TableState& state, int seat) {
    const std::vector<std::size_t> available = AvailableCards(state, seat);
    if (available.empty()) return {};
    const auto& hand = state.seats[static_cast<std::size_t>(seat)].playerCardList;
    const std::size_t index = GetAICardInfo(hand, available);
    Whot_ComputerMove move{index, Whot_CardShap::BACK};
    if (hand[index].IsWhot()) move.shap = GetPlayerAIShap(hand);
    return move;
}

Whot_TableState ApplyComputerMove(const Whot_TableState& state, const Whot_ComputerMove& move) {
    if (!move.handIndex) return PickCard(state);
    Whot_TableState next = PlayCard(state, *move.handIndex);
    // A Whot card played as the last card awaits no shape, and the chosen one is then dropped.
    if (next.isPrepareSymbol) next = PlaySymbol(next, move.shap);
    return next;
}

}  // namespace Whot_Game
