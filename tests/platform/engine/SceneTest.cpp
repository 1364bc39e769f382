/*
 * Steps frames by hand through a harness to check when a scene load waits, activates, is replaced
 * or fails. The fixture registers builders for scenes A and B, and each logs its name and makes a
 * manager plus a root with one child, so the tests can tell which builders ran and which objects
 * survived. The manager's static reference links the scenes: the first manager claims it and later
 * copies lose. The last test checks that Awake waits until a builder or prefab has set everything
 * up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Singleton.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// A persistent manager in the shape the app's managers use.
class Manager : public engine::Component {
public:
    static Ref<Manager> Instance;
    int value = 0;
    int starts = 0;
    int updates = 0;
    void Awake() override {
        // A copy that loses the claim returns here with value still 0, so a value of 1 marks a
        // manager that won.
        if (!engine::ClaimSingleton(Instance, *this)) return;
        value = 1;
    }
    void Start() override { starts++; }
    void Update() override { updates++; }
};
Ref<Manager> Manager::Instance;

struct Scenes : ::testing::Test {
    engine::testing::Harness h;
    // Scene names in the order their builders ran; it stays empty while a load is held back.
    std::vector<std::string> built;

    Scenes() {
        for (std::string name : {"A", "B"}) {
            // The name is captured by value because the builder runs long after this loop variable
            // is gone.
            SceneManager::Register(name, [this, name](engine::Scene& scene) {
                built.push_back(name);
                scene.CreateGameObject("Manager").AddComponent<Manager>();
                scene.CreateGameObject("Root_" + name).CreateChild("Child");
            });
        }
    }
    // The registered builders hold this fixture's address, so they must leave the registry before
    // it dies.
    ~Scenes() override { SceneManager::ClearRegistry(); }
};

TEST_F(Scenes, AsyncLoadHoldsAtNinetyUntilAllowedThenActivatesOnALaterFrame) {
    auto op = SceneManager::LoadSceneAsync("A");
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0f);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // Thirty more frames show that the hold does not time out.
    h.StepFrames(30);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");

    op->allowSceneActivation = true;
    EXPECT_FALSE(op->isDone);  // nothing happens between frames
    h.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    EXPECT_NE(GameObject::Find("Root_A/Child"), nullptr);
}

TEST_F(Scenes, AllowedFromTheStartStillTakesTwoFrames) {
    auto op = SceneManager::LoadSceneAsync("A");
    h.StepFrames(1);
    EXPECT_FALSE(op->isDone);
    h.StepFrames(1);
    EXPECT_TRUE(op->isDone);
}

TEST_F(Scenes, PersistentSingletonSurvivesAndLaterCopyDestroysItself) {
    ASSERT_TRUE(h.LoadScene("A"));
    Ref<Manager> first = Manager::Instance;
    ASSERT_TRUE(first);
    // 42 differs from the 1 that Awake writes, so a manager awakened again or replaced by B's
    // would show up below.
    first->value = 42;
    // The reference tests false once its object is destroyed, so it can be checked after the next
    // load.
    Ref<GameObject> rootA = GameObject::Find("Root_A");
    h.StepFrames(1);

    ASSERT_TRUE(h.LoadScene("B"));
    h.StepFrames(3);
    EXPECT_FALSE(rootA);
    EXPECT_EQ(Manager::Instance, first);
    EXPECT_EQ(first->value, 42);
    EXPECT_TRUE(first->gameObject().IsPersistent());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u);  // Manager, Root_B, Child
    int managers = 0;
    for (GameObject* o : SceneManager::GetRootGameObjects()) managers += o->name == "Manager";
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(first->starts, 1);
    // One frame in A and three in B make 4, so neither load added an update and the manager kept
    // running across the change.
    EXPECT_EQ(first->updates, 4);
}

TEST_F(Scenes, SecondCopyGetsNoStartOrUpdate) {
    ASSERT_TRUE(h.LoadScene("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    Manager* copy = nullptr;
    h.StepFrames(2);  // B activates at the end of the second frame; its copy dies with it
    for (GameObject* o : SceneManager::GetRootGameObjects()) {
        // Stays null unless a root manager other than the claimed one is still present.
        if (o->name == "Manager" && o->GetComponent<Manager>() != Manager::Instance.get()) copy = o->GetComponent<Manager>();
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(Manager::Instance->value, 1);
}

TEST_F(Scenes, NewestLoadWins) {
    auto a = SceneManager::LoadSceneAsync("A");
    a->allowSceneActivation = false;
    h.StepFrames(2);
    auto b = SceneManager::LoadSceneAsync("B");
    // Asking for B finishes A's operation at once, before any frame is stepped, so code waiting on
    // it does not hang.
    EXPECT_TRUE(a->isDone);
    EXPECT_TRUE(a->superseded);
    EXPECT_GE(a->progress, 0.9f);  // a loop waiting for 0.9 ends
    h.StepFrames(2);
    EXPECT_TRUE(b->isDone);
    EXPECT_FALSE(b->superseded);
    // A was still held when B replaced it, so its builder never ran.
    EXPECT_THAT(built, ::testing::ElementsAre("B"));

    auto c = SceneManager::LoadSceneAsync("A");
    EXPECT_TRUE(h.LoadScene("B"));  // a synchronous load supersedes too
    EXPECT_TRUE(c->superseded);
    // Three frames are more than the two a pending load needs, so the replaced load would have
    // activated by now if it were still queued.
    h.StepFrames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

TEST_F(Scenes, UnknownSceneChangesNothing) {
    ASSERT_TRUE(h.LoadScene("A"));
    EXPECT_FALSE(h.LoadScene("Nope"));
    // An unknown name gives an operation that is already done and marked failed, not a null
    // result.
    auto op = SceneManager::LoadSceneAsync("Nope");
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    h.StepFrames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    EXPECT_NE(GameObject::Find("Root_A"), nullptr);
}

// Fields a builder sets after AddComponent are there when Awake runs.
class Wired : public engine::Component {
public:
    Ref<GameObject> panel;
    bool sawPanel = false;
    bool sawSibling = false;
    void Awake() override {
        // The panel is assigned after AddComponent returns, so this is true only if Awake is put
        // off until the build ends.
        sawPanel = static_cast<bool>(panel);
        sawSibling = GetComponent<Manager>() != nullptr;
    }
};

TEST_F(Scenes, BuildersAndPrefabsAwakeAfterTheWholeBuild) {
    SceneManager::Register("W", [](engine::Scene& scene) {
        auto& root = scene.CreateGameObject("Root");
        auto& wired = root.AddComponent<Wired>();
        wired.panel = root.CreateChild("Panel");
        // Added after Wired, so Wired can see this sibling only when the whole object is built
        // before any Awake.
        root.AddComponent<Manager>();
    });
    ASSERT_TRUE(h.LoadScene("W"));
    auto* wired = h.Get<Wired>("Root");
    ASSERT_NE(wired, nullptr);
    EXPECT_TRUE(wired->sawPanel);
    EXPECT_TRUE(wired->sawSibling);

    engine::Prefab prefab{"Item", [](GameObject& o) {
                              auto& w = o.AddComponent<Wired>();
                              w.panel = o.CreateChild("Panel");
                          }};
    auto& item = engine::Instantiate(prefab, {1, 2, 3}, engine::Quaternion::Identity());
    // No frame is stepped after Instantiate, so Awake has already run by the time it returns.
    EXPECT_TRUE(item.GetComponent<Wired>()->sawPanel);
    EXPECT_EQ(item.transform.position(), (engine::Vector3{1, 2, 3}));
}

}  // namespace
