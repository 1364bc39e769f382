/*
 * Checks the slash-separated text of challenge terms in both directions: three numbers, and for
 * Soccer, game 2, an optional type as a fourth part.
 */
#include "protocol/ChallengeText.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

TEST(ChallengeText, WritesAndReadsTheTerms) {
    struct Case {
        ChallengeTerms terms;
        const char* text;
    };
    const Case cases[] = {
        {{1, 500, 2, ""}, "1/500/2"},
        {{5, 100, 4, ""}, "5/100/4"},
        {{2, 200, 2, kSoccerPenalty}, "2/200/2/PENALTY"},
        {{2, 200, 2, kSoccerKickOff}, "2/200/2/KICKOFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteChallengeText(c.terms), c.text);
        EXPECT_EQ(ReadChallengeText(c.text), c.terms) << c.text;
    }
    // A Soccer challenge without a type searches kick-off; the type may come as its number.
    EXPECT_EQ(WriteChallengeText({2, 100, 2, ""}), "2/100/2/KICKOFF");
    // Reading leaves a missing type empty while writing fills it in, so 2/100/2 read and written
    // again becomes 2/100/2/KICKOFF.
    EXPECT_EQ(ReadChallengeText("2/100/2")->soccerType, "");
    EXPECT_EQ(ReadChallengeText("2/100/2/1")->soccerType, kSoccerPenalty);
    EXPECT_EQ(ReadChallengeText("2/100/2/0")->soccerType, kSoccerKickOff);
}

TEST(ChallengeText, RefusesWhatIsNotTheTerms) {
    // The first number must lie from 1 to 5. A trailing slash is an empty type, not a missing one,
    // and is refused.
    for (const char* bad : {"", "1/500", "1/500/2/3/4", "1/five/2", "1/500/2 ", "1//2", "1/500/2/PENALTY",
                            "2/200/2/CORNER", "2/200/2/", "1/99999999999/2", "0/100/2", "6/100/2", "+1/100/2"})
        EXPECT_FALSE(ReadChallengeText(bad)) << bad;
}

}  // namespace
}  // namespace protocol
