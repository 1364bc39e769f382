/*
 * Checks which addresses may be handed to the browser and how a web view moves through its
 * history. Both tests read the same static record of opened addresses, so each one resets it
 * before it opens anything.
 */
#include "platform/webview/Browser.h"

#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/ui/Builders.h"
#include "platform/webview/WebView.h"

namespace webview {
namespace {

TEST(BrowserTest, OnlyPlainWebAddressesOpen) {
    // The scheme matches in either letter case and a host must follow it. Spaces, quotes and line
    // breaks are refused wherever they stand, as is text before the scheme.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.com/withdraw", true},
                 {"HTTP://example.com", true},
                 {"http://example.com/a?b=c&d=%20e", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///path", false},
                 {"https://example.com/a b", false},
                 {"https://example.com/\"; rm -rf ~", false},
                 {"https://example.com/\n--new-window", false},
                 {"-https://example.com", false},
                 {"", false}};
    Browser::ResetRecorded();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Browser::Open(c.url), c.opens) << c.url;
        // Only accepted addresses are expected, so one that is refused but still recorded fails
        // the final comparison.
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(Browser::Opened(), expected);
}

TEST(WebViewTest, HistoryGoesBackAndForwardAndANewPageDropsTheForwardPart) {
    engine::testing::Harness harness;
    Browser::ResetRecorded();
    auto* made = engine::Instantiate(WebViewPrefab(1)).GetComponent<WebView>();
    ASSERT_NE(made, nullptr);
    WebView& view = *made;
    EXPECT_FALSE(view.CanGoBack());
    view.LoadURL("https://a.example");
    view.LoadURL("https://b.example");
    EXPECT_TRUE(view.CanGoBack());
    view.GoBack();
    EXPECT_EQ(view.Url(), "https://a.example");
    EXPECT_TRUE(view.CanGoForward());
    view.LoadURL("https://c.example");
    EXPECT_FALSE(view.CanGoForward());
    // Loading c after going back to a left the history as a, c. Going back therefore lands on a,
    // and b is gone.
    view.GoBack();
    EXPECT_EQ(view.Url(), "https://a.example");
    // Going back opens the address again, so a appears three times although it was loaded once.
    EXPECT_EQ(Browser::Opened(), (std::vector<std::string>{"https://a.example", "https://b.example", "https://a.example",
                                                           "https://c.example", "https://a.example"}));
    EXPECT_EQ(view.TXT_Address->text, "Opened in your browser:\nhttps://a.example");
}

}  // namespace
}  // namespace webview
