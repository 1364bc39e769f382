/*
 * Lists the pictures once per request, shows them as pages of buttons on a canvas of its own and
 * ends in Finish, whether a row is clicked or the choice is cancelled. The canvas, the listing and
 * the callback belong to the one open request and are cleared together. An empty path tells the
 * receiver that nothing was chosen.
 */
#include "platform/gallery/FileChooser.h"

#include <utility>

#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Theme.h"

namespace gallery {
namespace ui = engine::ui;

namespace {
// Above the shell's own canvases, which stay usable underneath only once the chooser closes.
constexpr int kSortingOrder = 900;
constexpr float kRowHeight = 80;

// Gone at once for lookups by name; the engine removes it at the end of the frame.
void Close(engine::GameObject& object) {
    object.name = "Closed";
    object.SetActive(false);
    engine::Destroy(object);
}

void OnClick(engine::GameObject& button, const engine::Object& owner, std::function<void()> action) {
    button.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(owner), std::move(action));
}
}  // namespace

void FileChooser::PickImage(const std::string&, int, std::function<void(const std::string&)> done) {
    // A second request while the chooser is open replaces the first, which then counts as cancelled.
    if (canvas_) Finish("");
    done_ = std::move(done);
    // Paging works on this one listing, so rows keep their places while the chooser is open, even
    // if the folders change.
    files_ = ListPictures(folders_, maxBytes_);
    auto& canvas = ui::CreateCanvas(kCanvasName, ui::kLandscape, kSortingOrder);
    canvas_ = canvas;
    ShowPage(canvas, 0);
}

void FileChooser::ShowPage(engine::GameObject& canvas, std::size_t first) {
    const ui::Theme& look = ui::Theme::Current();
    // The old panel gives up its name before the new one takes it, so a lookup cannot find the
    // outgoing page.
    if (auto* old = canvas.FindChild("Panel_Gallery")) Close(*old);
    auto& panel = ui::MakeBlockingPanel(canvas, "Panel_Gallery", ui::Fill(), look.dialog);
    ui::CreateText(panel, "TXT_Title", ui::Centre(1400, 80, 0, 440), "Choose a picture", look.title.size);
    if (files_.empty()) ui::CreateText(panel, "TXT_Empty", ui::Centre(1400, 80, 0, 100), "No pictures found");
    for (std::size_t i = first; i < files_.size() && i < first + kRowsPerPage; ++i) {
        // Rows lie 88 units apart: the first is at 340 and the eighth at -276, which leaves room
        // for the buttons at -440.
        const float y = 340 - kRowHeight * 1.1f * static_cast<float>(i - first);
        auto& row = ui::CreateButton(panel, "Item_" + std::to_string(i - first), ui::Centre(1400, kRowHeight, 0, y), files_[i].label);
        row.GetComponent<ui::Image>()->color = look.row;
        // Copied for the listener, since Finish empties `files_` before it passes the path on.
        const std::string path = files_[i].path.string();
        OnClick(row, canvas, [this, path] { Finish(path); });
    }
    engine::GameObject* self = &canvas;
    // Pages start at 0 and move by whole pages, so a `first` above 0 is at least one page and the
    // unsigned subtraction cannot wrap.
    if (first > 0) OnClick(ui::CreateButton(panel, "BTN_Prev", ui::Centre(240, 90, -500, -440), "PREV"), canvas,
                           [this, self, first] { ShowPage(*self, first - kRowsPerPage); });
    // With 20 files the pages start at 0, 8 and 16; the last has no NEXT because 24 is past the
    // end.
    if (first + kRowsPerPage < files_.size())
        OnClick(ui::CreateButton(panel, "BTN_Next", ui::Centre(240, 90, 500, -440), "NEXT"), canvas,
                [this, self, first] { ShowPage(*self, first + kRowsPerPage); });
    OnClick(ui::CreateButton(panel, "BTN_Cancel", ui::Centre(300, 90, 0, -440), "CANCEL"), canvas, [this] { Finish(""); });
}

void FileChooser::Finish(const std::string& path) {
    if (canvas_) Close(*canvas_);
    canvas_ = engine::Ref<engine::GameObject>();
    files_.clear();
    // The callback is taken out and called last, when the chooser is already reset, so it may open
    // a new choice at once. The exchange also keeps it from running twice.
    if (auto done = std::exchange(done_, {})) done(path);
}

}  // namespace gallery
