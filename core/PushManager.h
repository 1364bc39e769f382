#pragma once

// Connects the app to the push-notification service for the whole run: learns this device's
// identifier, starts the push client, keeps the token the login sends, subscribes to the news
// topic and shows a notification that arrives while the app runs in the message panel.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/push/Client.h"

class PushManager : public engine::Component {
public:
    static engine::Ref<PushManager> Instance;
    static constexpr const char* kNewsTopic = "/topics/news";

    void Awake() override;
    void Start() override;
    // The client's callbacks and events run here, on the main thread.
    void Update() override;

    void StartPush();
    void InitializePush();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const push::Message& message);
    void LoadMessageFromPush();

    // The push client (tests and a transport hand messages and the launch intent to it).
    push::Client* PushClient() const { return client_.get(); }

private:
    std::unique_ptr<push::Client> client_;
    push::ListenerList<const std::string&>::Subscription tokenReceived_;
    push::ListenerList<const push::Message&>::Subscription messageReceived_;
};
