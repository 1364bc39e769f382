/*
 * Checks nicknames against a table of accepted and refused samples. The table covers the length
 * limit, blanks, control and invisible characters, markup and malformed UTF-8, and a single loop
 * runs it.
 */
#include <gtest/gtest.h>

#include "server/events/Services.h"

namespace server::events {
namespace {

TEST(NickNameTest, NamesOtherPlayersSeeCarryNoHiddenOrMarkupCharacters) {
    struct Case {
        const char* label;
        std::string nick;
        bool valid;
    };
    // Length counts code points, not bytes: ten two-byte letters take 20 bytes and pass, eleven
    // fail. The last four samples are raw bytes that are not valid UTF-8, such as C0 AF, a
    // two-byte form of the slash, and ED A0 80, which would be the surrogate U+D800. A new rule
    // needs a sample on each side of its limit.
    const std::vector<Case> cases = {
        {"plain", "Ada", true},
        {"ten letters", "abcdefghij", true},
        {"ten code points of two bytes", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", true},
        {"four-byte letters", "\U0001D400\U0001D401", true},
        {"eleven code points", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false},
        {"empty", "", false},
        {"blank", "Ada Obi", false},
        {"no-break space", "Ada\u00a0Obi", false},
        {"ideographic space", "Ada\u3000", false},
        {"tab", "Ada\t", false},
        {"escape", "Ada\x1b[31m", false},
        {"C1 control", "Ada\u0085", false},
        {"zero-width space", "Ad\u200ba", false},
        {"zero-width joiner", "Ad\u200da", false},
        {"byte order mark", "\ufeffAda", false},
        {"soft hyphen", "Ad\u00ada", false},
        {"right-to-left override", "\u202eadA", false},
        {"right-to-left isolate", "\u2067adA", false},
        {"arabic letter mark", "Ada\u061c", false},
        {"variation selector", "Ada\ufe0f", false},
        {"tag character", "Ada\U000E0041", false},
        {"colour markup", "<color=red>A", false},
        {"sprite markup", "<sprite=1>", false},
        {"lone continuation byte", "Ada\x80", false},
        {"overlong slash", "A\xc0\xaf", false},
        {"truncated sequence", "Ada\xe2\x80", false},
        {"surrogate", "A\xed\xa0\x80", false},
    };
    // The label is printed on failure because many of these names look alike or show nothing at
    // all.
    for (const Case& c : cases) EXPECT_EQ(IsValidNickName(c.nick), c.valid) << c.label;
}

}  // namespace
}  // namespace server::events
