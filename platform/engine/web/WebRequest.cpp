/*
 * Collects a request's settings in a shared state, then hands that state to a single driver that
 * runs the transfers on one curl multi handle. Send registers the state with the driver, and a
 * frame hook polls curl, fills in the response and calls back. The WebRequest and the driver share
 * ownership of the state, so a transfer goes on when the caller lets go of its request. The
 * settings are read when the transfer starts, so they must be made before Send. Nothing here
 * locks, so all calls belong on the thread that runs the frames.
 */
#include "platform/engine/web/WebRequest.h"

#include <curl/curl.h>

#include <map>
#include <stdexcept>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/Ref.h"

namespace engine::web {
namespace detail {

// Curl holds raw pointers into this object while `easy` is set (the body, the error buffer and the
// write target), so it must neither move nor die before Release.
struct RequestState {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::vector<std::string> headers;
    double timeout = 30;

    bool started = false;
    bool done = false;
    bool hasOwner = false;
    std::shared_ptr<engine::detail::Liveness> owner;
    Callback onDone;
    Response response;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // `hasOwner` tells a request sent without an owner, which is never orphaned, from one whose
    // owner is gone; a null `owner` counts as gone.
    bool OwnerGone() const { return hasOwner && !(owner && owner->alive); }
};

namespace {

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* state = static_cast<RequestState*>(user);
    // Curl may deliver the body in several pieces, so each is appended. Returning any other count
    // than the one received would make curl fail the transfer.
    state->response.body.insert(state->response.body.end(), data, data + size * count);
    return size * count;
}

// The one curl multi handle of the process, polled at the start of every frame.
class Driver {
public:
    static Driver& Get() {
        static Driver driver;
        return driver;
    }

    void Start(const std::shared_ptr<RequestState>& state) {
        CURL* easy = curl_easy_init();
        if (!easy) throw std::runtime_error("curl_easy_init failed");
        state->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
        // Curl takes milliseconds, so 1.5 becomes 1500; 0 switches its limit off.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(state->timeout * 1000));
        if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
        if (state->method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Curl does not copy this data, so the body must stay unchanged until the transfer
            // ends. The explicit size lets it contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state->body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state->body.size()));
        }
        for (const std::string& h : state->headers) state->headerList = curl_slist_append(state->headerList, h.c_str());
        if (state->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state->headerList);
        curl_multi_add_handle(multi_, easy);
        // This reference keeps the state, and with it the buffers given to curl, alive until the
        // request finishes or is dropped.
        running_[easy] = state;
    }

    void Abort(RequestState& state) {
        if (!state.easy) return;
        // Looked up before Release, which clears the handle that serves as the key.
        auto it = running_.find(state.easy);
        Release(state);
        if (it != running_.end()) running_.erase(it);
    }

    std::size_t Running() const { return running_.size(); }
    void SetCaFile(std::string path) { caFile_ = std::move(path); }

private:
    Driver() : hook_(FramePhase::EarlyUpdate, [this] { Poll(); }) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~Driver() {
        // Curl wants the easy handles removed before their multi handle is cleaned up.
        for (auto& [easy, state] : running_) Release(*state);
        curl_multi_cleanup(multi_);
    }

    void Release(RequestState& state) {
        // The order matters: the handle leaves the multi handle before it is freed, and the header
        // list goes last because curl uses it without copying. Clearing both pointers makes a
        // later Abort of the driver do nothing.
        curl_multi_remove_handle(multi_, state.easy);
        curl_easy_cleanup(state.easy);
        curl_slist_free_all(state.headerList);
        state.easy = nullptr;
        state.headerList = nullptr;
    }

    void Poll() {
        if (running_.empty()) return;
        // Runs before curl is driven, so a transfer whose owner has gone cannot finish in this
        // poll.
        DropOrphans();
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        std::vector<std::shared_ptr<RequestState>> finished;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running_.find(msg->easy_handle);
            if (it == running_.end()) continue;
            // The copy keeps the state alive once its map entry is erased.
            auto state = it->second;
            running_.erase(it);
            // The result is passed by value because the message does not outlive the handle's
            // removal in Finish.
            Finish(*state, msg->data.result);
            finished.push_back(std::move(state));
        }
        // Callbacks last: they may start or abort requests.
        for (auto& state : finished) {
            // Moved out first, so a callback that aborts its own request does not destroy itself
            // while running. The owner is checked again because an earlier callback of this batch
            // may have destroyed it; one that aborts a later request leaves that request no
            // callback to run.
            Callback callback = std::move(state->onDone);
            if (callback && !state->OwnerGone()) callback(state->response);
        }
    }

    // A destroyed owner's requests stop before they can answer.
    void DropOrphans() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->second->OwnerGone()) {
                it->second->onDone = nullptr;
                Release(*it->second);
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Finish(RequestState& state, CURLcode result) {
        if (result == CURLE_OK) {
            // Read before Release frees the handle. An HTTP failure such as 404 also comes this
            // way, with its status set and `error` left empty.
            curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &state.response.status);
        } else {
            // The buffer holds curl's more detailed message, but it may be empty; then the general
            // text for the code is used.
            state.response.error = state.errorBuffer[0] ? state.errorBuffer : curl_easy_strerror(result);
        }
        Release(state);
        state.done = true;
    }

    CURLM* multi_ = nullptr;
    std::string caFile_;
    std::map<CURL*, std::shared_ptr<RequestState>> running_;
    FrameHook hook_;
};

}  // namespace
}  // namespace detail

WebRequest WebRequest::Get(std::string url) {
    auto state = std::make_shared<detail::RequestState>();
    state->url = std::move(url);
    return WebRequest(std::move(state));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto state = std::make_shared<detail::RequestState>();
    state->url = std::move(url);
    state->method = "POST";
    state->body = std::move(body);
    state->headers.push_back("Content-Type: " + contentType);
    return WebRequest(std::move(state));
}

WebRequest& WebRequest::SetHeader(const std::string& name, const std::string& value) {
    // Headers are added, not replaced: setting the same name twice puts two lines in the list.
    state_->headers.push_back(name + ": " + value);
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    state_->timeout = seconds;
    return *this;
}

WebRequest& WebRequest::Send(Callback onDone) {
    // A request is sent once; a further Send changes nothing and discards its callback.
    if (state_->started) return *this;
    state_->started = true;
    state_->onDone = std::move(onDone);
    detail::Driver::Get().Start(state_);
    return *this;
}

WebRequest& WebRequest::Send(const Component& owner, Callback onDone) {
    if (state_->started) return *this;
    // The owner must be in place before the plain Send starts the transfer, as the driver checks
    // it on the next poll.
    state_->hasOwner = true;
    state_->owner = owner.Liveness();
    return Send(std::move(onDone));
}

void WebRequest::Abort() {
    // Cleared even when the request is not running: one that has finished but not yet called back
    // stays silent too. Before Send this is the only effect, and the request can still be sent.
    state_->onDone = nullptr;
    if (!state_->started || state_->done) return;
    detail::Driver::Get().Abort(*state_);
    state_->response.error = "aborted";
    state_->done = true;  // a routine waiting on it goes on
}

bool WebRequest::IsDone() const { return state_->done; }

const Response& WebRequest::response() const { return state_->response; }

std::size_t RunningRequests() { return detail::Driver::Get().Running(); }

void SetCaFile(std::string path) { detail::Driver::Get().SetCaFile(std::move(path)); }

}  // namespace engine::web
