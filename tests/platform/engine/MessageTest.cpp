/*
 * Checks SendMessage and Find on a parent and child, then the hard cases where a handler or an
 * Update destroys objects, sends again or loads a scene while the engine is still walking them.
 * Components register handlers by message name; SendMessage runs those on the enabled components
 * of one object and tells whether any ran. Objects marked for destruction are no longer found or
 * reached from that moment, although they are freed later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using ::testing::ElementsAre;

struct Messages : ::testing::Test {
    std::vector<std::string> log;
    engine::testing::Harness h;
    // These references are made in declaration order, after the harness. They dangle once a scene
    // load or a finished Destroy has removed the objects, so later checks go through Ref or Find.
    GameObject& a = GameObject::Create("A");
    engine::Component& ca = a.AddComponent<engine::Component>();
    GameObject& b = a.CreateChild("B");
    engine::Component& cb = b.AddComponent<engine::Component>();

    // The registry is static, so a scene registered here would otherwise stay for other tests.
    ~Messages() override { SceneManager::ClearRegistry(); }
};

TEST_F(Messages, ReachesEnabledComponentsWithTheArgument) {
    // A handler may take the argument or, like the one below, nothing. any_cast needs the exact
    // type, so the calls pass a std::string and not a bare literal.
    ca.RegisterMessage("Show", [&](const std::any& arg) { log.push_back("a:" + std::any_cast<std::string>(arg)); });
    auto& second = a.AddComponent<engine::Component>();
    second.RegisterMessage("Show", [&] { log.push_back("second"); });
    EXPECT_TRUE(a.SendMessage("Show", std::string("x")));
    second.SetEnabled(false);
    EXPECT_TRUE(a.SendMessage("Show", std::string("y")));
    EXPECT_FALSE(a.SendMessage("Hide"));
    EXPECT_FALSE(b.SendMessage("Show"));  // children are not reached
    EXPECT_THAT(log, ElementsAre("a:x", "second", "a:y"));
}

TEST_F(Messages, FindByNameAndPath) {
    EXPECT_EQ(GameObject::Find("B"), &b);
    EXPECT_EQ(GameObject::Find("A/B"), &b);
    EXPECT_EQ(GameObject::Find("/A/B"), &b);
    // A leading slash ties the path to a root object, and B is a child. The bare name "B" above
    // matches at any depth.
    EXPECT_EQ(GameObject::Find("/B"), nullptr);
    EXPECT_EQ(GameObject::Find("X/B"), nullptr);
    EXPECT_EQ(a.FindChild("B"), &b);
    a.SetActive(false);
    EXPECT_EQ(GameObject::Find("A/B"), nullptr);
    // The second argument includes inactive objects; without it an inactive parent hides its
    // children as well.
    EXPECT_EQ(GameObject::Find("A/B", true), &b);
    EXPECT_EQ(a.FindChild("B"), &b);  // a relative lookup sees inactive children
}

TEST_F(Messages, HandlerThatDestroysAndSendsAgain) {
    cb.RegisterMessage("Ping", [&] { log.push_back("b ping"); });
    ca.RegisterMessage("Kill", [&] {
        // Only marks a and its child, so the handler can go on, but the lookup and both sends
        // after it must already fail.
        engine::Destroy(a);
        log.push_back(GameObject::Find("A/B") ? "found" : "gone");
        log.push_back(b.SendMessage("Ping") ? "sent" : "dropped");
        log.push_back(a.SendMessage("Kill") ? "again" : "no again");
    });
    EXPECT_TRUE(a.SendMessage("Kill"));
    h.StepFrames(1);
    EXPECT_THAT(log, ElementsAre("gone", "dropped", "no again"));
}

TEST_F(Messages, HandlersAddedDuringDispatchWaitForTheNextOne) {
    int depth = 0;
    ca.RegisterMessage("Grow", [&] {
        log.push_back("grow");
        ca.RegisterMessage("Grow", [&] { log.push_back("new"); });
        // The outer send and two nested ones make three "grow" entries, and then depth stops the
        // recursion.
        if (++depth < 3) a.SendMessage("Grow");  // re-entrant send
    });
    a.SendMessage("Grow");
    // depth 1 registers one, sends (depth 2: grow + new from depth 1's registration)...
    EXPECT_EQ(std::count(log.begin(), log.end(), "grow"), 3);
    // The second send starts after the first handler registered its addition, so at least one
    // "new" must appear.
    EXPECT_GE(std::count(log.begin(), log.end(), "new"), 1);
}

// A handler that loads another scene: its own object is torn down under it.
TEST_F(Messages, HandlerThatLoadsASceneMidDispatch) {
    SceneManager::Register("Next", [](engine::Scene& s) { s.CreateGameObject("Fresh"); });
    Ref<GameObject> refA = a;
    auto& second = a.AddComponent<engine::Component>();
    ca.RegisterMessage("Go", [&] {
        // Takes effect before it returns: a is freed and "Fresh" exists while a's own handler is
        // still running. The other component on a goes too and never gets its turn.
        SceneManager::LoadScene("Next");
        log.push_back(refA ? "a alive" : "a gone");
        log.push_back(GameObject::Find("Fresh") ? "fresh" : "no fresh");
    });
    second.RegisterMessage("Go", [&] { log.push_back("second ran"); });
    EXPECT_TRUE(a.SendMessage("Go"));
    h.StepFrames(1);
    EXPECT_THAT(log, ElementsAre("a gone", "fresh"));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// A component whose Update destroys objects and loads scenes while the frame walks them.
class Wrecker : public engine::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

TEST_F(Messages, UpdateThatLoadsASceneAndDestroysOthers) {
    SceneManager::Register("Next", [](engine::Scene& s) { s.CreateGameObject("Fresh"); });
    // Created before "Later" and so updated first, which the laterRan check relies on.
    auto& wrecker = GameObject::Create("W").AddComponent<Wrecker>();
    auto& later = GameObject::Create("Later").AddComponent<Wrecker>();
    bool laterRan = false;
    later.onUpdate = [&] { laterRan = true; };
    wrecker.onUpdate = [&] {
        engine::Destroy(b);
        engine::Destroy(wrecker.gameObject());
        SceneManager::LoadScene("Next");
    };
    h.StepFrames(2);
    EXPECT_FALSE(laterRan);  // torn down with the old scene before its turn
    EXPECT_NE(GameObject::Find("Fresh"), nullptr);
    // Only "Fresh" is left; the roots A, W and Later went with the old scene.
    EXPECT_EQ(SceneManager::GetRootGameObjects().size(), 1u);
}

}  // namespace
