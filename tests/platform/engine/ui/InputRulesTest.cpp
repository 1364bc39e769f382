/*
 * Checks the text rules behind input fields: which typed characters a content type accepts, how a
 * length limit cuts input, and what is displayed. AppendTyped returns the new text from the
 * current text and the typed run.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/InputRules.h"

namespace engine::ui {
namespace {

TEST(InputRules, ContentTypesFilterTypedCharacters) {
    struct Case {
        ContentType type;
        const char* current;
        const char* typed;
        const char* expected;
    };
    // Position matters as well as the character: "-12a3-" keeps its leading minus but loses the
    // last one, and "-1.5.2" loses its second point.
    const Case cases[] = {
        {ContentType::IntegerNumber, "", "-12a3-", "-123"},
        {ContentType::DecimalNumber, "", "-1.5.2", "-1.52"},
        {ContentType::DecimalNumber, "3", "-", "3"},
        {ContentType::Phone, "", "+234 803-1", "+2348031"},
        {ContentType::Pin, "", "12ab34", "1234"},
        {ContentType::Alphanumeric, "", "ab-1 ₦", "ab1"},
        {ContentType::Standard, "", "a\nb ₦", "ab ₦"},
        {ContentType::Password, "", "p@ss w", "p@ss w"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppendTyped(c.type, 0, c.current, c.typed), c.expected) << c.typed;
}

TEST(InputRules, LimitCountsCharactersNotBytes) {
    EXPECT_EQ(AppendTyped(ContentType::Standard, 3, "₦", "₦₦₦"), "₦₦₦");
    EXPECT_EQ(AppendTyped(ContentType::Standard, 3, "abc", "d"), "abc");
    // Four characters plus seven reach 11, so the final 8 is dropped.
    EXPECT_EQ(AppendTyped(ContentType::Phone, 11, "0803", "12345678"), "08031234567");
}

TEST(InputRules, PasswordsShowMasked) {
    EXPECT_EQ(DisplayedText(ContentType::Password, "a₦1"), "***");
    EXPECT_EQ(DisplayedText(ContentType::Pin, "12"), "**");
    EXPECT_EQ(DisplayedText(ContentType::Standard, "a₦1"), "a₦1");
}

}  // namespace
}  // namespace engine::ui
