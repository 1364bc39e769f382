#pragma once

// The in-app web view: it loads an address, keeps a history it can go back and forward in,
// clears its cache, and is shown in a frame given in screen pixels. On the desktop the page
// itself opens in the system browser (Browser); the view shows which address it sent there,
// so the frame, the history and closing behave as on a phone.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

namespace webview {

// The scene tag every web view carries; open web views are found by it alone.
inline constexpr const char* kWebViewTag = "WebView";

class WebView : public engine::Component {
public:
    // Set by the template: the framed page and its address label.
    engine::Ref<engine::GameObject> Page;
    engine::Ref<engine::ui::Text> TXT_Address;

    // Drops any forward history, like following a link.
    void LoadURL(const std::string& url);
    bool CanGoBack() const { return position_ > 0; }
    bool CanGoForward() const { return position_ + 1 < history_.size(); }
    void GoBack();
    void GoForward();
    void CleanCache() {}
    // Screen pixels, origin at the bottom left.
    void SetFrame(float x, float y, float width, float height);
    void Show(float transitionSeconds);
    void Hide(float transitionSeconds);

    std::string Url() const { return history_.empty() ? std::string() : history_[position_]; }

private:
    void Open();

    std::vector<std::string> history_;
    std::size_t position_ = 0;
};

// The template of a web view: a root canvas drawn above the shared canvas's backdrop, with the
// WebView component, the page frame and its label.
engine::Prefab WebViewPrefab(int sortingOrder);

}  // namespace webview
