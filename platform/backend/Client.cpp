/*
 * Keeps one connection to the backend, matches replies to requests and passes messages to
 * listeners. Everything is driven by Poll: network handlers change the state and the pending
 * table, while callbacks and listeners are queued as events and run at the end of the poll.
 * Requests made while the link is not ready wait in the table and are written by BecomeReady.
 * After a loss the client reconnects with growing delays and, if it holds a token, resumes the
 * session before it lets waiting requests out.
 */
#include "platform/backend/Client.h"

#include <charconv>
#include <deque>
#include <map>

#include <boost/asio.hpp>

#include "platform/backend/FramedLink.h"
#include "protocol/Frame.h"
#include "protocol/Messages.h"

namespace backend {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

using Connection = FramedLink;

// Connecting leads to Ready, by way of Resuming when there is a token. A lost link leads to
// Waiting, from which Poll connects again.
enum class Phase { kStopped, kConnecting, kResuming, kReady, kWaiting };
// Decides how a reply is treated: kAuthenticates may store a session, and kResume is the client's
// own request, with no callback.
enum class Purpose { kUser, kAuthenticates, kResume };

// A request from Send until its reply, time-out or disconnection. sentOn tells whether it has been
// written, and so whether losing the link fails it.
struct Pending {
    protocol::Json request;
    ReplyCallback callback;
    Clock::time_point deadline;
    Purpose purpose = Purpose::kUser;
    std::shared_ptr<Connection> sentOn;  // none while waiting for a connection
};

Purpose PurposeOf(const protocol::Json& request) {
    const std::string kind = protocol::ClassOf(request).value_or("");
    if (kind == protocol::kAuthenticationRequest || kind == protocol::kRegistrationRequest) {
        return Purpose::kAuthenticates;
    }
    return Purpose::kUser;
}

std::optional<std::uint64_t> ParseId(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a" stops early and an empty text is an error, so neither
    // matches a request.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// errors_ is read from json_, not from the moved parameter, so json_ must be declared first in the
// class.
Reply::Reply(protocol::Json json) : json_(std::move(json)), errors_(protocol::ErrorsOf(json_)) {}

Data Reply::GetScriptData() const {
    auto it = json_.find(protocol::kScriptDataKey);
    // An absent or non-object member gives a default Data instead of an error.
    return it != json_.end() && it->is_object() ? Data(*it) : Data();
}

class Client::Impl {
public:
    Impl(asio::io_context& io, Settings settings) : io_(io), settings_(std::move(settings)) {
        backoff_ = settings_.reconnectDelayMin;
    }

    ~Impl() {
        // The link's handlers hold a pointer to this object, and a caller's io_context can live on
        // after it. Requests still pending are dropped without a callback.
        if (conn_) conn_->Close();
    }

    void Configure(Settings settings) {
        const bool moved =
            settings.host != settings_.host || settings.port != settings_.port || settings.caFile != settings_.caFile;
        settings_ = std::move(settings);
        // Only a new host, port or CA file needs another link, and that fails waiting requests
        // too. Other settings apply from their next use.
        if (moved && phase_ != Phase::kStopped) Reconnect();
    }

    const Settings& GetSettings() const { return settings_; }

    void Start() {
        if (phase_ == Phase::kStopped) Connect();
    }

    void Poll() {
        if (phase_ == Phase::kWaiting && Now() >= nextAttempt_) Connect();
        // An io_context that ran out of work stops; it must be restarted before it runs again.
        if (io_.stopped()) io_.restart();
        // Network input is handled before the deadlines are checked, so a reply that is read in
        // this poll still beats its time-out.
        io_.poll();
        ExpireRequests();
        RunEvents();
    }

    bool IsAvailable() const { return phase_ == Phase::kReady; }
    bool IsAuthenticated() const { return authenticated_; }

    void Reset() {
        // The session is forgotten before reconnecting; otherwise OnConnected would resume it on
        // the new link.
        authenticated_ = false;
        authToken_.clear();
        if (phase_ == Phase::kStopped) return;
        Reconnect();
    }

    void Send(protocol::Json request, ReplyCallback callback, Purpose purpose) {
        const std::uint64_t seq = nextSeq_++;
        request[protocol::kRequestIdKey] = std::to_string(seq);
        Pending& p = pending_[seq];
        p.request = std::move(request);
        p.callback = std::move(callback);
        // The time-out runs from this call, not from the write, so a request can expire while it
        // waits for a connection.
        p.deadline = Now() + settings_.requestTimeout;
        p.purpose = purpose;
        // During a resume only the resume request itself may go out; the others stay in the table
        // until BecomeReady.
        const bool mayGo = purpose == Purpose::kResume ? phase_ == Phase::kResuming : IsAvailable();
        if (mayGo) Write(p);
    }

    // Creates the list on first use. Map nodes do not move, so the returned reference stays valid
    // when other kinds are added.
    MessageListeners& Messages(const std::string& kind) { return messages_[kind]; }
    asio::io_context& Io() { return io_; }
    AvailabilityListeners& Availability() { return availability_; }

private:
    Clock::time_point Now() const { return settings_.now ? settings_.now() : Clock::now(); }

    void Log(const std::string& line) const {
        if (settings_.log) settings_.log(line);
    }

    // --- connection ---------------------------------------------------------------------

    // A link's handlers run only while it is the current one: every link is closed before
    // another takes its place.
    void Connect() {
        phase_ = Phase::kConnecting;
        conn_ = std::make_shared<Connection>(
            io_, protocol::kMaxApiFrameSize, settings_.caFile,
            FramedLink::Handlers{[this] { OnConnected(); }, [this](std::string payload) { OnPayload(payload); },
                                 [this](const std::string& why) { Drop(conn_, why); }});
        conn_->Open(settings_.host, settings_.port);
    }

    void OnConnected() {
        // Only failures in a row lengthen the delay; a successful connection starts it afresh.
        backoff_ = settings_.reconnectDelayMin;
        Log("backend: connected to " + settings_.host + ":" + std::to_string(settings_.port));
        if (authToken_.empty()) return BecomeReady();
        phase_ = Phase::kResuming;
        Send(protocol::MakeSessionResumeRequest("", authToken_), nullptr, Purpose::kResume);
    }

    void OnPayload(const std::string& payload) {
        std::string why;
        auto message = protocol::ParseJsonPayload(payload, &why);
        // A frame that cannot be parsed ends the connection instead of being skipped.
        if (!message) return Drop(conn_, "bad frame: " + why);
        Handle(std::move(*message));
    }

    void BecomeReady() {
        phase_ = Phase::kReady;
        // The table is ordered by sequence number, so waiting requests go out in the order they
        // were sent.
        for (auto& [seq, p] : pending_) {
            if (!p.sentOn) Write(p);
        }
        SetAvailable(true);
    }

    void Write(Pending& p) {
        p.sentOn = conn_;
        conn_->Write(protocol::EncodeJsonFrame(p.request));
    }

    // Closes the current connection and fails the requests written to it.
    void CloseCurrent(bool failQueued) {
        if (conn_) conn_->Close();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // After a lost link, written requests fail and unwritten ones stay for the next
            // connection; with failQueued those fail as well. A resume request belongs to its link
            // and is removed without a reply.
            const bool fail = it->second.sentOn || failQueued || it->second.purpose == Purpose::kResume;
            if (!fail) {
                ++it;
                continue;
            }
            // Taken out of the table before it is failed, so that each request is completed only
            // once.
            Pending p = std::move(it->second);
            it = pending_.erase(it);
            if (p.purpose != Purpose::kResume) Fail(std::move(p), protocol::kErrorDisconnected);
        }
        conn_.reset();
        SetAvailable(false);
    }

    void Drop(const std::shared_ptr<Connection>& conn, const std::string& why) {
        if (conn != conn_) return;
        Log("backend: connection lost (" + why + ")");
        CloseCurrent(false);
        phase_ = Phase::kWaiting;
        // The current delay is used before it is doubled: with a minimum of 1 s and a maximum of 8
        // s, repeated failures wait 1, 2, 4, 8 and again 8 s.
        nextAttempt_ = Now() + backoff_;
        backoff_ = std::min(backoff_ * 2, settings_.reconnectDelayMax);
    }

    void Reconnect() {
        CloseCurrent(true);
        backoff_ = settings_.reconnectDelayMin;
        Connect();
    }

    // --- messages -----------------------------------------------------------------------

    void Handle(protocol::Json message) {
        if (protocol::IsReply(message)) return HandleReply(std::move(message));
        const std::string kind = protocol::ClassOf(message).value_or("");
        // The session ends at once but the listeners run later, so they already see
        // IsAuthenticated as false.
        if (kind == protocol::kSessionTerminatedMessage) EndSession();
        events_.push_back([this, kind, data = Data(std::move(message))] {
            // Looked up when the event runs, so listeners added in the meantime are included. find
            // avoids creating an empty list for kinds nobody asked for.
            auto it = messages_.find(kind);
            if (it != messages_.end()) it->second.Fire(data);
        });
    }

    void HandleReply(protocol::Json message) {
        const auto seq = ParseId(protocol::RequestIdOf(message).value_or(""));
        auto it = seq ? pending_.find(*seq) : pending_.end();
        if (it == pending_.end()) return;  // answered after its time-out: already called back
        Pending p = std::move(it->second);
        pending_.erase(it);
        Reply reply(std::move(message));
        if (p.purpose == Purpose::kResume) return Resumed(reply);
        if (p.purpose == Purpose::kAuthenticates && !reply.HasErrors()) {
            // Without a userId the session state stays as it was. The state is set before the
            // callback is queued, so the callback sees the new login.
            if (auto userId = reply.GetFields().GetString("userId")) {
                authenticated_ = true;
                authToken_ = reply.GetFields().GetString("authToken").value_or("");
            }
        }
        Complete(std::move(p), std::move(reply));
    }

    void Resumed(const Reply& reply) {
        if (reply.HasErrors()) {
            Log("backend: session could not be resumed");
            EndSession();
            // Listeners get the same kind of message as when the server ends a session. It is
            // queued before the availability event, so they hear of the ended session first.
            events_.push_back([this, data = Data(protocol::MakeSessionTerminatedMessage())] {
                SessionTerminatedListeners().Fire(data);
            });
        }
        // A refused resume does not cost the connection: it becomes ready without a session.
        BecomeReady();
    }

    void EndSession() {
        authenticated_ = false;
        authToken_.clear();
    }

    MessageListeners& SessionTerminatedListeners() {
        return messages_[protocol::kSessionTerminatedMessage];
    }

    // --- requests and events ------------------------------------------------------------

    void ExpireRequests() {
        const auto now = Now();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // A deadline equal to the present moment counts as expired.
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            Pending p = std::move(it->second);
            it = pending_.erase(it);
            if (p.purpose == Purpose::kResume) {
                // This copy keeps the link alive until Drop has finished, since Drop clears conn_.
                const auto current = conn_;
                Drop(current, "no answer to the session resume");
                return;  // Drop changed the table; the rest expire on the next poll
            }
            Fail(std::move(p), protocol::kErrorTimeout);
        }
    }

    void Fail(Pending p, const char* code) {
        // Gives local failures the form of a server reply, so a callback handles both in one way.
        // The request is still needed here, before p is moved.
        protocol::Json reply = protocol::MakeErrorReply(p.request, protocol::MakeErrorRecord(code));
        Complete(std::move(p), Reply(std::move(reply)));
    }

    void Complete(Pending p, Reply reply) {
        if (!p.callback) return;
        // Callbacks are never run directly, because they may call Send or Reset while the pending
        // table is being walked.
        events_.push_back([callback = std::move(p.callback), reply = std::move(reply)] { callback(reply); });
    }

    void SetAvailable(bool available) {
        // Only changes are reported: a connection attempt that fails before it becomes ready
        // produces no event.
        if (available == reportedAvailable_) return;
        reportedAvailable_ = available;
        events_.push_back([this, available] { availability_.Fire(available); });
    }

    void RunEvents() {
        // A callback may queue more (a reset fails what is in flight); those run in this poll too.
        while (!events_.empty()) {
            // Moved out and removed before it runs, so a handler can add events and one that
            // throws is not run again. Only MalformedData is caught; other exceptions leave Poll
            // with the remaining events still queued.
            auto event = std::move(events_.front());
            events_.pop_front();
            try {
                event();
            } catch (const MalformedData& e) {
                Log(std::string("backend: handler stopped on a malformed reply: ") + e.what());
            }
        }
    }

    asio::io_context& io_;
    Settings settings_;
    Phase phase_ = Phase::kStopped;
    std::shared_ptr<Connection> conn_;
    std::map<std::uint64_t, Pending> pending_;
    // Never reset, even on reconnecting, so a late reply cannot be taken for the answer to a newer
    // request.
    std::uint64_t nextSeq_ = 1;
    std::deque<std::function<void()>> events_;
    bool authenticated_ = false;
    std::string authToken_;
    // The last value queued for listeners, which IsAvailable does not consult.
    bool reportedAvailable_ = false;
    Clock::time_point nextAttempt_{};
    std::chrono::milliseconds backoff_{};
    std::map<std::string, MessageListeners> messages_;
    AvailabilityListeners availability_;
};

// --- Client -------------------------------------------------------------------------------

Client::Client(Settings settings)
    : ownedIo_(std::make_unique<asio::io_context>()),
      impl_(std::make_unique<Impl>(*ownedIo_, std::move(settings))) {}

// The caller's context must outlive the client, which keeps only a reference to it. Poll still
// runs that context, including work that is not the client's.
Client::Client(asio::io_context& io, Settings settings)
    : impl_(std::make_unique<Impl>(io, std::move(settings))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
Client::~Client() = default;

void Client::Configure(Settings settings) { impl_->Configure(std::move(settings)); }
const Settings& Client::GetSettings() const { return impl_->GetSettings(); }
void Client::Start() { impl_->Start(); }
void Client::Poll() { impl_->Poll(); }
bool Client::IsAvailable() const { return impl_->IsAvailable(); }
bool Client::IsAuthenticated() const { return impl_->IsAuthenticated(); }
void Client::Reset() { impl_->Reset(); }

void Client::Send(protocol::Json request, ReplyCallback callback) {
    // Read in a statement of its own, because the order in which arguments are evaluated is not
    // fixed and the request is moved in the next call.
    const auto purpose = PurposeOf(request);
    impl_->Send(std::move(request), std::move(callback), purpose);
}

MessageListeners& Client::Messages(const std::string& messageClass) { return impl_->Messages(messageClass); }
MessageListeners& Client::ScriptMessages() { return Messages(protocol::kScriptMessage); }
MessageListeners& Client::SessionTerminated() { return Messages(protocol::kSessionTerminatedMessage); }
MessageListeners& Client::UploadComplete() { return Messages(protocol::kUploadCompleteMessage); }
AvailabilityListeners& Client::Availability() { return impl_->Availability(); }

asio::io_context& Client::Io() { return impl_->Io(); }

}  // namespace backend
