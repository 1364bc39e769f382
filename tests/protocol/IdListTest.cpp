/*
 * Checks that id lists survive joining with slashes, empty positions included, and that decimals
 * are read strictly.
 */
#include "protocol/IdList.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

TEST(IdList, JoinsAndSplitsKeepingEveryPosition) {
    // The empty list must come back empty, not as one empty id.
    const std::vector<std::vector<std::string>> lists = {
        {}, {"A"}, {"A", "B", "C"}, {"", ""}, {"A", "", "C"}, {"", "B"}};
    for (const auto& ids : lists) EXPECT_EQ(SplitIds(JoinIds(ids)), ids) << JoinIds(ids);
    EXPECT_EQ(JoinIds(std::vector<std::string>{"A", "B"}), "A/B");
    EXPECT_EQ(SplitIds("A/"), (std::vector<std::string>{"A", ""}));
}

TEST(IdList, DecimalsAreWholeTextsOnly) {
    EXPECT_EQ(ReadDecimal("42"), 42);
    EXPECT_EQ(ReadDecimal("-3"), -3);
    // The last value does not fit 32 bits.
    for (const char* bad : {"", "3x", "+3", " 3", "4.5", "99999999999"}) EXPECT_FALSE(ReadDecimal(bad)) << bad;
}

}  // namespace
}  // namespace protocol
