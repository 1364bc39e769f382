#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Geometry.h"

namespace engine::ui {

class Graphic;
class InputField;

struct PointerEventData {
    Vec2 position;       // screen pixels, y up
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last pointer event
    Vec2 scrollDelta;    // wheel turn of a scroll event: y > 0 turned away from the player (up)
    GameObject* pressed = nullptr;  // the object that took the press, if any
};

// Implemented by components that take pointer events. Each event goes to the nearest object,
// from the hit graphic up through its parents, with an active and enabled component that
// handles that kind of event.
class PointerHandler {
public:
    enum Kind : unsigned {
        kDown = 1u << 0,
        kUp = 1u << 1,
        kClick = 1u << 2,
        kBeginDrag = 1u << 3,
        kDrag = 1u << 4,
        kEndDrag = 1u << 5,
        kScroll = 1u << 6,
    };
    virtual ~PointerHandler() = default;
    virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
};

struct RaycastHit {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // drawing order within the frame; later is on top
};

// Routes one pointer and the keyboard to the widgets of every loaded canvas. Input arrives
// as plain calls, from the window layer or from tests alike.
class EventSystem : public engine::Component {
public:
    static engine::Ref<EventSystem> current;
    float dragThreshold = 10;  // pixels the pointer moves before a press becomes a drag

    void Awake() override;
    void OnDestroy() override;

    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    // Down and up at one point.
    void Click(float x, float y);
    // The mouse wheel turned by `wheel` notches (> 0 up) with the pointer at the point.
    void Scroll(float x, float y, float wheel);

    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();  // the Enter key

    InputField* focused() const { return focused_.get(); }
    void SetFocus(InputField* field);
    bool IsPointerDown() const { return pointerDown_; }

    // Every pointer target under the point, topmost first.
    static std::vector<RaycastHit> RaycastAll(Vec2 screen);

private:
    PointerHandler* HandlerFor(GameObject* start, PointerHandler::Kind kind, GameObject** owner) const;

    PointerEventData data_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    engine::Ref<engine::Component> downTarget_;
    engine::Ref<engine::Component> clickTarget_;
    engine::Ref<engine::Component> dragTarget_;
    engine::Ref<InputField> focused_;
};

}  // namespace engine::ui
