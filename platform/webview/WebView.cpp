/*
 * Keeps a browsing history and shows a panel naming the current address, while the page itself
 * goes to the system browser. LoadURL, GoBack and GoForward move position_ and then call Open, so
 * stepping through the history launches and records the address again.
 */
#include "platform/webview/WebView.h"

#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Screen.h"
#include "platform/webview/Browser.h"

namespace webview {

namespace ui = engine::ui;

void WebView::LoadURL(const std::string& url) {
    // A new address drops the forward entries: with A, B, C and position 0, loading D leaves A, D
    // at position 1. An address that Browser refuses still stays in the history.
    if (!history_.empty()) history_.resize(position_ + 1);
    history_.push_back(url);
    position_ = history_.size() - 1;
    Open();
}

void WebView::GoBack() {
    if (!CanGoBack()) return;
    --position_;
    Open();
}

void WebView::GoForward() {
    if (!CanGoForward()) return;
    ++position_;
    Open();
}

void WebView::Open() {
    const bool opened = Browser::Open(Url());
    if (TXT_Address) TXT_Address->text = (opened ? "Opened in your browser:\n" : "This page cannot be opened:\n") + Url();
}

void WebView::SetFrame(float x, float y, float width, float height) {
    auto* rect = Page ? Page->GetComponent<ui::RectTransform>() : nullptr;
    const float w = ui::Screen::width(), h = ui::Screen::height();
    // The screen size is a divisor below, so a zero size leaves the old frame in place.
    if (!rect || w <= 0 || h <= 0) return;
    // Anchors are fractions of the screen: x 100 and width 400 on a 1000-wide screen give 0.1 to
    // 0.5. Zeroed offsets make the page fill exactly that span.
    rect->anchorMin = {x / w, y / h};
    rect->anchorMax = {(x + width) / w, (y + height) / h};
    rect->anchoredPosition = {};
    rect->sizeDelta = {};
}

// Shown and hidden at once: the transition time is for a platform view that animates.
void WebView::Show(float) { gameObject().SetActive(true); }
void WebView::Hide(float) { gameObject().SetActive(false); }

engine::Prefab WebViewPrefab(int sortingOrder) {
    // The order is captured by value because the builder can run after this function has returned.
    return {"WebView", [sortingOrder](engine::GameObject& root) {
                root.AddComponent<ui::RectTransform>();
                root.AddComponent<ui::Canvas>().sortingOrder = sortingOrder;
                auto& view = root.AddComponent<WebView>();
                auto& page = ui::CreateImage(root, "Page", ui::Fill(), ui::Color::Rgba8(250, 250, 250));
                view.Page = page;
                auto& address = ui::CreateText(page, "TXT_Address", ui::Fill(40), "", 34);
                view.TXT_Address = address.GetComponent<ui::Text>();
                view.TXT_Address->alignment = ui::TextAnchor::MiddleCenter;
                view.TXT_Address->color = ui::Color::Rgba8(30, 30, 40);
            }};
}

}  // namespace webview
