/*
 * Turns one request into at most one outgoing message. The sending paths set the answered flag
 * before they touch the connection, and the connection is held weakly, so a reply kept for later
 * does not keep a closed link alive.
 */
#include "server/net/Reply.h"

#include "protocol/Messages.h"

namespace server::net {

Reply::Reply(std::weak_ptr<Connection> c, protocol::Json r) : connection(std::move(c)), request(std::move(r)) {}

Reply::Reply(Reply&& other) noexcept
    : connection(std::move(other.connection)), request(std::move(other.request)), answered(other.answered) {
    // The moved-from reply counts as answered; otherwise its destructor would send an error for a
    // request the new object still has to answer.
    other.answered = true;
}

Reply::~Reply() {
    if (!answered) Fail(protocol::MakeErrorRecord("internal"));
}

void Reply::Send(protocol::Json reply) {
    if (answered) return;
    answered = true;
    if (auto c = connection.lock()) c->Send(reply);
}

void Reply::Ok(protocol::Json scriptData) { Send(protocol::MakeScriptDataReply(request, std::move(scriptData))); }

void Reply::Ok(const std::function<void(protocol::JsonFrameWriter&)>& writeScriptData) {
    if (answered) return;
    answered = true;
    auto c = connection.lock();
    if (!c) return;
    protocol::JsonFrameWriter out;
    out.BeginObject()
        .Field(protocol::kClassKey, protocol::ReplyClassFor(protocol::ClassOf(request).value_or("")))
        .Field(protocol::kRequestIdKey, protocol::RequestIdOf(request).value_or(""))
        .BeginObject(protocol::kScriptDataKey);
    // The callback runs inside the open script data object, so it must add members only and close
    // whatever it opens itself.
    writeScriptData(out);
    out.EndObject().EndObject();
    c->SendFrame(std::make_shared<const std::string>(out.Finish()));
}

void Reply::Fail(protocol::Json errors) { Send(protocol::MakeErrorReply(request, std::move(errors))); }

}  // namespace server::net
