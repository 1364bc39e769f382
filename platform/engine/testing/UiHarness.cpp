/*
 * Drives widgets from tests by path, through the shared EventSystem::current. An action finds its
 * object, brings layouts up to date while taking the centre, checks that the point can be pressed,
 * and only then sends events. The check must follow the layout pass, since it raycasts against the
 * current rects. Failed lookups and blocked presses are recorded as test failures by the actions,
 * while FindByPath, CanReach and TextOf report them only through their results.
 */
#include "platform/engine/testing/UiHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"

namespace engine::ui::harness {
namespace {

// Creates an event system on first need, so a test scene does not have to bring one. It relies on
// `current` being set once the component is added.
EventSystem& Events() {
    if (!EventSystem::current) GameObject::Create("EventSystem").AddComponent<EventSystem>();
    return *EventSystem::current;
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Why a player could not press `target` at the point, or nothing when they could: it must be
// shown, the point on the screen, and the topmost pointer target there `target` or inside it.
std::optional<std::string> Obstacle(const GameObject& target, Vec2 p) {
    if (!target.activeInHierarchy()) return "it is not shown";
    // The far edges are exclusive: on a screen 1920 wide, x = 1920 is already off.
    if (p.x < 0 || p.y < 0 || p.x >= Screen::width() || p.y >= Screen::height()) {
        std::ostringstream off;
        off << "the point is off the " << Screen::width() << "x" << Screen::height() << " screen";
        return off.str();
    }
    const auto hits = EventSystem::RaycastAll(p);
    if (hits.empty()) return "nothing there takes the pointer";
    const GameObject& hit = hits.front().graphic->gameObject();
    // A hit on a descendant counts as reaching the target, since a widget may be covered by its
    // own parts.
    if (&hit == &target || hit.IsChildOf(target)) return std::nullopt;
    return PathOf(hit) + " is on top there";
}

// Fails the running test when the press cannot be made.
bool Reaches(const GameObject& target, Vec2 p) {
    const auto obstacle = Obstacle(target, p);
    if (obstacle) ADD_FAILURE() << "cannot reach " << PathOf(target) << " at (" << p.x << ", " << p.y << "): " << *obstacle;
    return !obstacle;
}

}  // namespace

// Root names may repeat: when one matching root lacks the rest of the path, the search goes on to
// the next. Without a slash, substr takes the whole path as the root name.
GameObject* FindByPath(std::string_view path) {
    const std::string p(path);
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
    // Without this pass, changes made since the last frame would leave the rect, and so the press
    // point, out of date.
    Canvas::ForceUpdateCanvases();
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // An object without a RectTransform yields (0, 0), which callers then test like any other
    // point.
    return rt ? rt->LocalToWorld().Apply(rt->rect().Center()) : Vec2{};
}

bool Click(GameObject& object) {
    const Vec2 c = CenterOf(object);
    if (!Reaches(object, c)) return false;
    Events().Click(c.x, c.y);
    return true;
}

namespace {

GameObject* Require(std::string_view path) {
    GameObject* o = FindByPath(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o;
}

}  // namespace

bool CanReach(std::string_view path) {
    GameObject* o = FindByPath(path);
    // Asks Obstacle directly rather than through Reaches, which would record a failure.
    return o && !Obstacle(*o, CenterOf(*o));
}

bool Click(std::string_view path) {
    GameObject* o = Require(path);
    return o && Click(*o);
}

bool Scroll(std::string_view path, float wheel) {
    GameObject* o = Require(path);
    if (!o) return false;
    const Vec2 c = CenterOf(*o);
    if (!Reaches(*o, c)) return false;
    Events().Scroll(c.x, c.y, wheel);
    return true;
}

bool Type(std::string_view path, std::string_view text, bool submit) {
    GameObject* o = Require(path);
    // Typing names no target, so the click has to come first to give the field focus; if it is not
    // made, nothing is typed.
    if (!o || !Click(*o)) return false;
    Events().TypeText(text);
    if (submit) Events().Submit();
    return true;
}

// Only the press point is checked for obstacles, not the path or the release point. With steps at
// 0 the pointer goes down and up without a move between.
bool Drag(std::string_view path, Vec2 delta, int steps) {
    GameObject* o = Require(path);
    if (!o) return false;
    const Vec2 c = CenterOf(*o);
    if (!Reaches(*o, c)) return false;
    EventSystem& events = Events();
    events.PointerDown(c.x, c.y);
    for (int i = 1; i <= steps; ++i) {
        // The last fraction is exactly 1, so the final move and the release share a point: a delta
        // of 100 in 5 steps moves to 20, 40, 60, 80 and 100.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        events.PointerMove(c.x + delta.x * f, c.y + delta.y * f);
    }
    events.PointerUp(c.x + delta.x, c.y + delta.y);
    return true;
}

// A missing object, one without text and an empty label all give an empty string. An input field
// is asked before a label on the same object.
std::string TextOf(std::string_view path) {
    GameObject* o = FindByPath(path);
    if (!o) return {};
    if (const InputField* f = o->GetComponent<InputField>()) return f->text();
    if (const Text* t = o->GetComponent<Text>()) return t->PlainText();
    return {};
}

}  // namespace engine::ui::harness
