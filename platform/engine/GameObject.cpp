/*
 * Maintains the tree of scene objects and answers searches and messages on it. Changes are made to
 * the object's own fields first and then reported to the runtime, which owns the object list and
 * does the follow-up work. Destroyed objects and components can stay in the lists for a while, so
 * searches and message delivery test for them. Within a tree the root's scene handle decides which
 * scene the whole tree belongs to.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

using detail::Runtime;

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Empty parts are dropped, so "/A//B/" gives A and B, and "/" gives nothing.
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool Findable(const GameObject& o, bool includeInactive = false) {
    return o.IsAlive() && !o.IsBeingDestroyed() && (includeInactive || o.activeInHierarchy());
}

// Whether `o` ends the chain of names `parts` (last part is o's own name).
bool MatchesPath(const GameObject& o, const std::vector<std::string>& parts, bool anchored) {
    const GameObject* cur = &o;
    // Compares from the last name upwards: for "A/B", the object must be called B and its parent
    // A.
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!cur || cur->name != parts[i]) return false;
        cur = cur->parent();
    }
    // Here cur is the parent of the object matched by the first name; an anchored path needs that
    // to be null, which makes the match a root.
    return !anchored || cur == nullptr;
}

}  // namespace

GameObject::GameObject(Key, std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Runtime::Get().ActiveScene().CreateGameObject(std::move(name));
}

GameObject& GameObject::CreateChild(std::string childName) {
    return Runtime::Get().NewObject(std::move(childName), this, sceneHandle_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    Runtime::Get().OnActiveChanged(*this);
}

bool GameObject::IsPersistent() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    // DontDestroyOnLoad marks only the root, so a child's own handle cannot answer this.
    return root->sceneHandle_ == Runtime::kPersistentScene;
}

GameObject& GameObject::Root() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (GameObject* c : children_) {
        if (c->IsAlive()) out.push_back(c);
    }
    return out;
}

GameObject* GameObject::GetChild(std::size_t index) const {
    // The index counts live children only: if the first of three is destroyed, index 0 gives the
    // second.
    std::vector<GameObject*> live = Children();
    return index < live.size() ? live[index] : nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || !IsAlive()) return;
    // A loop in the parent links would keep the walks up to the root from ending.
    if (newParent == this || (newParent && newParent->IsChildOf(*this))) {
        Log::Error("SetParent refused: " + name + " would become its own ancestor");
        return;
    }
    // The world pose depends on the old parents, so it is read before the links change.
    Vector3 worldPosition = transform.position();
    Quaternion worldRotation = transform.rotation();
    Vector3 worldScale = transform.lossyScale();
    // A child's own handle may be out of date, so the scene is taken from the old root while it
    // can still be reached.
    int handle = Root().sceneHandle_;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
    } else {
        // As a root the object now speaks for its subtree, which therefore stays in the scene it
        // was in, or stays persistent.
        sceneHandle_ = handle;
    }
    // When this is false the local values are left alone and the object takes its place relative
    // to the new parent.
    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        Vector3 parentScale = newParent ? newParent->transform.lossyScale() : Vector3::One();
        // Local scale is world scale over parent scale: 6 under a parent of 2 gives 3. A parent
        // axis of zero gives 0 instead of a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        transform.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                div(worldScale.z, parentScale.z)};
    }
    // Reported last, once the links and the pose are final.
    Runtime::Get().OnParentChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    // A cached "none" for a type this component provides would hide it, so the cache is emptied
    // before the runtime hears of the addition.
    ForgetLookups();
    Runtime::Get().OnComponentAdded(*this);
}

bool GameObject::SendMessage(const std::string& message, const std::any& arg) {
    bool reached = false;
    // The count is fixed up front, so components added by a handler miss this message. Indexing
    // stays valid if adding them makes the vector reallocate.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Checked again for each component, as an earlier handler may have deactivated or
        // destroyed the object.
        if (!Findable(*this)) break;
        Component* c = components_[i].get();
        // Copies, so that a handler may register more handlers or destroy its component.
        std::vector<std::shared_ptr<MessageHandler>> matching;
        for (const auto& [handlerName, handler] : c->handlers_) {
            if (handlerName == message) matching.push_back(handler);
        }
        for (const auto& handler : matching) {
            // One handler can disable or destroy its component, which cuts off the component's
            // remaining handlers; other components still get their turn.
            if (!c->IsAlive() || !c->enabledState_ || c->pendingDestroy_ || !Findable(*this)) break;
            (*handler)(arg);
            reached = true;
        }
    }
    return reached;
}

GameObject* GameObject::Find(const std::string& nameOrPath, bool includeInactive) {
    bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    std::vector<std::string> parts = SplitPath(nameOrPath);
    // An empty path or a lone slash names no object, and without this check it would match the
    // first one findable.
    if (parts.empty()) return nullptr;
    const auto& objects = Runtime::Get().Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (Findable(o, includeInactive) && MatchesPath(o, parts, anchored)) return &o;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    for (const auto& o : Runtime::Get().Objects()) {
        if (Findable(*o) && o->tag == t) out.push_back(o.get());
    }
    return out;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    std::vector<GameObject*> all = FindGameObjectsWithTag(t);
    // With several matches, the first in the runtime's object list wins.
    return all.empty() ? nullptr : all.front();
}

GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    for (const std::string& part : SplitPath(path)) {
        const GameObject* next = nullptr;
        // Takes the first live child of that name and does not return to try a later namesake. An
        // empty path runs no step and yields this object itself.
        for (GameObject* c : cur->children_) {
            if (c->IsAlive() && c->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

void Destroy(GameObject& object) { Runtime::Get().Destroy(object); }

void Destroy(GameObject* object) {
    if (object) Runtime::Get().Destroy(*object);
}

void Destroy(Component& component) { Runtime::Get().Destroy(component); }

// Marking the root covers the whole tree, since IsPersistent looks there.
void DontDestroyOnLoad(GameObject& object) { object.Root().sceneHandle_ = Runtime::kPersistentScene; }

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) {
    Runtime& rt = Runtime::Get();
    // Holds back Awake until EndBuild, so that it sees the fields the builder has wired.
    rt.BeginBuild();
    GameObject& root = parent ? parent->CreateChild(prefab.name) : GameObject::Create(prefab.name);
    // A prefab without a builder still gives a named, bare object.
    if (prefab.build) prefab.build(root);
    rt.EndBuild();
    return root;
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent) {
    Runtime& rt = Runtime::Get();
    // This outer build spans the one inside the nested Instantiate, so the pose is already set
    // when Awake runs.
    rt.BeginBuild();
    GameObject& root = Instantiate(prefab, parent);
    // Set after the builder has run, so this pose replaces one the builder gave the root.
    root.transform.SetPosition(position);
    root.transform.SetRotation(rotation);
    rt.EndBuild();
    return root;
}

}  // namespace engine
