/*
 * Turns raw pointer and keyboard calls into events on widgets. A press hit-tests the draw list
 * once and picks separate targets for down, click and drag, which are then kept until release, so
 * a drag goes on when the pointer leaves its widget. Moves and releases without a press are
 * ignored. Text goes to the focused field, and focus is changed through SetFocus so that editing
 * is ended and begun in pairs.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

engine::Ref<EventSystem> EventSystem::current;

namespace {

PointerHandler* AsHandler(const engine::Ref<engine::Component>& c) {
    return c ? dynamic_cast<PointerHandler*>(c.get()) : nullptr;
}

bool InsideClip(const DrawItem& item, Vec2 p) { return !item.clip || item.clip->Contains(p); }

}  // namespace

void EventSystem::Awake() {
    // The first system to wake takes the slot; a later one leaves it alone, and OnDestroy clears
    // it only for its holder.
    if (!current) current = this;
}

void EventSystem::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 p) {
    std::vector<RaycastHit> hits;
    for (const DrawItem& item : CollectDrawList()) {
        const Graphic& g = *item.graphic;
        if (!g.raycastTarget || !item.blocksRaycasts || !InsideClip(item, p)) continue;
        // The clip is tested in world space, but the rect in the graphic's own space, so a turned
        // or scaled graphic is hit by its true shape and not by its bounds.
        if (!item.rect.Contains(item.toWorld.Inverse().Apply(p))) continue;
        hits.push_back({const_cast<Graphic*>(&g), item.sortingOrder, item.depth});
    }
    // Items come in drawing order, and what is drawn last lies on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Climbs from start and returns the first match, so different kinds can land on different objects:
// a press on a button inside a draggable list may give the click to the button and the drag to the
// list. Owner is written only when a handler is found.
PointerHandler* EventSystem::HandlerFor(GameObject* start, PointerHandler::Kind kind, GameObject** owner) const {
    for (GameObject* o = start; o; o = o->parent()) {
        for (engine::Component* c : o->GetComponents<engine::Component>()) {
            auto* h = dynamic_cast<PointerHandler*>(c);
            if (h && c->isActiveAndEnabled() && (h->HandledPointerEvents() & kind)) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

namespace {

engine::Ref<engine::Component> AsComponent(PointerHandler* h) {
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(h));
}

}  // namespace

void EventSystem::PointerDown(float x, float y) {
    data_ = PointerEventData{{x, y}, {x, y}, {0, 0}, {0, 0}, nullptr};
    pointerDown_ = true;
    dragging_ = false;
    const auto hits = RaycastAll({x, y});
    // Only the topmost graphic counts. If neither it nor its parents handle a kind of event, that
    // event is not passed to what lies beneath.
    GameObject* hit = hits.empty() ? nullptr : &hits.front().graphic->gameObject();
    PointerHandler* down = hit ? HandlerFor(hit, PointerHandler::kDown, nullptr) : nullptr;
    PointerHandler* click = hit ? HandlerFor(hit, PointerHandler::kClick, &data_.pressed) : nullptr;
    PointerHandler* drag = hit ? HandlerFor(hit, PointerHandler::kDrag, nullptr) : nullptr;
    downTarget_ = AsComponent(down);
    clickTarget_ = AsComponent(click);
    dragTarget_ = AsComponent(drag);
    // Focus follows the press: pressing anything but the focused field ends its editing.
    auto* field = click ? dynamic_cast<InputField*>(click) : nullptr;
    // Runs before OnPointerDown, so the old field has finished editing when the pressed widget
    // hears of the press. A field that is not interactable takes no focus but still ends the
    // other's editing.
    if (focused_.get() != field) SetFocus(field && field->IsInteractable() ? field : nullptr);
    if (down) down->OnPointerDown(data_);
}

void EventSystem::PointerMove(float x, float y) {
    if (!pointerDown_) return;
    // Must come before position is overwritten, as it is the step from the previous point.
    data_.delta = Vec2{x, y} - data_.position;
    data_.position = {x, y};
    PointerHandler* drag = AsHandler(dragTarget_);
    if (!drag) return;
    if (!dragging_) {
        const Vec2 moved = data_.position - data_.pressPosition;
        // Measured from the press, not from the last move, so slow movement adds up. With a
        // threshold of 10, an offset of (6, 8) is exactly 10 and starts the drag.
        if (std::hypot(moved.x, moved.y) < dragThreshold) return;
        dragging_ = true;
        clickTarget_ = nullptr;  // a press that turned into a drag is no click
        if (drag->HandledPointerEvents() & PointerHandler::kBeginDrag) drag->OnBeginDrag(data_);
    }
    // Looked up again because OnBeginDrag may have removed the target.
    if ((drag = AsHandler(dragTarget_))) drag->OnDrag(data_);
}

void EventSystem::PointerUp(float x, float y) {
    if (!pointerDown_) return;
    // Plays the last stretch as a move first, so a release far from the press becomes a drag
    // rather than a click.
    PointerMove(x, y);
    pointerDown_ = false;
    data_.position = {x, y};
    if (PointerHandler* up = AsHandler(downTarget_); up && (up->HandledPointerEvents() & PointerHandler::kUp)) {
        up->OnPointerUp(data_);
    }
    if (dragging_) {
        if (PointerHandler* drag = AsHandler(dragTarget_); drag && (drag->HandledPointerEvents() & PointerHandler::kEndDrag)) {
            drag->OnEndDrag(data_);
        }
    }
    // A click needs the release over the object that took the press.
    PointerHandler* click = AsHandler(clickTarget_);
    if (click && !dragging_) {
        const auto hits = RaycastAll({x, y});
        GameObject* hit = hits.empty() ? nullptr : &hits.front().graphic->gameObject();
        // The hit graphic may differ from the pressed one, as long as both lead to the same
        // handler.
        if (hit && HandlerFor(hit, PointerHandler::kClick, nullptr) == click) click->OnPointerClick(data_);
    }
    dragging_ = false;
    downTarget_ = clickTarget_ = dragTarget_ = nullptr;
}

void EventSystem::Click(float x, float y) {
    PointerDown(x, y);
    PointerUp(x, y);
}

void EventSystem::Scroll(float x, float y, float wheel) {
    const auto hits = RaycastAll({x, y});
    if (hits.empty()) return;
    PointerHandler* handler = HandlerFor(&hits.front().graphic->gameObject(), PointerHandler::kScroll, nullptr);
    if (!handler) return;
    // A separate event, so turning the wheel during a press leaves that press's data_ untouched.
    PointerEventData e{{x, y}, {x, y}, {0, 0}, {0, wheel}, nullptr};
    handler->OnScroll(e);
}

void EventSystem::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    // Stored before EndEdit runs, so code called from there already sees the new focus.
    focused_ = field;
    if (old) old->EndEdit();
    if (field) field->BeginEdit();
}

void EventSystem::TypeText(std::string_view utf8) {
    // Checked on each input, since a field can stop being interactable while it holds the focus.
    if (InputField* f = focused_.get(); f && f->IsInteractable()) f->Type(utf8);
}

void EventSystem::Backspace() {
    if (InputField* f = focused_.get(); f && f->IsInteractable()) f->DeleteBackward();
}

void EventSystem::Submit() {
    // Enter ends editing by dropping the focus, which calls the field's EndEdit.
    if (focused_) SetFocus(nullptr);
}

}  // namespace engine::ui
