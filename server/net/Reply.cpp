#include "server/net/Reply.h"

#include "protocol/Messages.h"

namespace server::net {

Reply::Reply(std::weak_ptr<Connection> c, protocol::Json r) : connection(std::move(c)), request(std::move(r)) {}

Reply::Reply(Reply&& other) noexcept
    : connection(std::move(other.connection)), request(std::move(other.request)), answered(other.answered) {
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

void Reply::Fail(protocol::Json errors) { Send(protocol::MakeErrorReply(request, std::move(errors))); }

}  // namespace server::net
