#include <gtest/gtest.h>

#include "core/ReplyTo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"

namespace {

// What the asker heard lives outside it, so a call on a destroyed asker would show here.
std::vector<std::string> heard;

struct Asker : engine::Component {
    void OnReply(const backend::Reply& reply) { heard.push_back(reply.Json().dump()); }
    void OnTagged(const std::string& tag, const backend::Reply& reply) { heard.push_back(tag + reply.Json().dump()); }
};

TEST(ReplyToTest, RepliesReachTheLivingOwnerAndNotADestroyedOne) {
    engine::testing::Harness harness;
    auto& object = engine::GameObject::Create("Asker");
    Asker& asker = object.AddComponent<Asker>();
    backend::ReplyCallback plain = ReplyTo(asker, &Asker::OnReply);
    backend::ReplyCallback tagged = ReplyTo(asker, &Asker::OnTagged, std::string("id-7:"));
    const backend::Reply reply(protocol::Json{{"ok", 1}});
    plain(reply);
    tagged(reply);
    EXPECT_EQ(heard, (std::vector<std::string>{R"({"ok":1})", R"(id-7:{"ok":1})"}));

    engine::Destroy(object);
    harness.StepFrames(1);
    heard.clear();
    // A late reply after the scene is gone.
    plain(reply);
    tagged(reply);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
