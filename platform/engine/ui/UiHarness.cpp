/*
 * Finds objects by path, works out where their centres are and sends pointer and text input there
 * through the current event system. Whether the object itself takes the input is decided by a
 * raycast at that point, so a covered widget reports false although the input is still sent.
 * Typing goes through a click first and stops when that click is blocked.
 */
#include "platform/engine/ui/UiHarness.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui::harness {
namespace {

EventSystem& Events() {
    // The return below relies on AddComponent having set `current`.
    if (!EventSystem::current) GameObject::Create("EventSystem").AddComponent<EventSystem>();
    return *EventSystem::current;
}

// Whether the object that takes a press at the point is `target` or inside it.
bool Reaches(const GameObject& target, Vec2 p) {
    const auto hits = EventSystem::RaycastAll(p);
    if (hits.empty()) return false;
    const GameObject& hit = hits.front().graphic->gameObject();
    return &hit == &target || hit.IsChildOf(target);
}

}  // namespace

GameObject* FindByPath(std::string_view path) {
    const std::string p(path);
    // Only the first slash matters here: "Canvas/Panel/BTN" gives the root "Canvas" and leaves
    // "Panel/BTN" to FindChild. Several roots may share a name, so a root without the child does
    // not end the search.
    const auto slash = p.find('/');
    const std::string rootName = p.substr(0, slash);
    for (GameObject* root : SceneManager::GetRootGameObjects()) {
        if (root->name != rootName) continue;
        if (slash == std::string::npos) return root;
        if (GameObject* found = root->FindChild(p.substr(slash + 1))) return found;
    }
    return nullptr;
}

Vec2 CenterOf(const GameObject& object) {
    // Pending layout has to be applied first, or the rect read below could be out of date.
    Canvas::ForceUpdateCanvases();
    const RectTransform* rt = object.GetComponent<RectTransform>();
    return rt ? rt->LocalToWorld().Apply(rt->rect().Center()) : Vec2{};
}

bool Click(GameObject& object) {
    const Vec2 c = CenterOf(object);
    // Asked before the click, because its handlers may hide, move or cover the object.
    const bool reached = Reaches(object, c);
    Events().Click(c.x, c.y);
    return reached;
}

bool Click(std::string_view path) {
    GameObject* o = FindByPath(path);
    return o && Click(*o);
}

bool Type(std::string_view path, std::string_view text, bool submit) {
    GameObject* o = FindByPath(path);
    if (!o || !Click(*o)) return false;
    Events().TypeText(text);
    if (submit) Events().Submit();
    return true;
}

bool Drag(std::string_view path, Vec2 delta, int steps) {
    GameObject* o = FindByPath(path);
    if (!o) return false;
    const Vec2 c = CenterOf(*o);
    const bool reached = Reaches(*o, c);
    EventSystem& events = Events();
    events.PointerDown(c.x, c.y);
    for (int i = 1; i <= steps; ++i) {
        // The moves are even parts of the whole: 5 steps over 100 units stop at 20, 40, 60, 80 and
        // 100. With no steps the loop is skipped and the release alone lands at the end point.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        events.PointerMove(c.x + delta.x * f, c.y + delta.y * f);
    }
    events.PointerUp(c.x + delta.x, c.y + delta.y);
    return reached;
}

std::string TextOf(std::string_view path) {
    GameObject* o = FindByPath(path);
    if (!o) return {};
    if (const InputField* f = o->GetComponent<InputField>()) return f->text();
    if (const Text* t = o->GetComponent<Text>()) return t->PlainText();
    return {};
}

}  // namespace engine::ui::harness
