#pragma once

// The persistent watcher that keeps Global.IsOnline true to the app's connection: backend
// availability (polled every frame), application pause, and a game's own presence check.
// Before login it only shows or hides "Connecting"; in a game scene (an object named
// "RT_Manager") it tells that object; elsewhere it shows the offline panel and, on
// reconnecting, reloads the record and checks that this device still holds the account.

#include "core/Global.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class ConnectManager : public engine::Component {
public:
    static engine::Ref<ConnectManager> Instance;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void Disconnect(CONNECT_SOURCE connect_source);
    void Connect(CONNECT_SOURCE connect_source);

private:
    // Returns true when the scene is a pre-login one (and the report was handled there).
    bool MirrorBeforeLogin();
    void ShowOffline(bool shown);
    void ReloadAfterReconnect();
};
