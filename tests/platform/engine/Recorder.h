/*
 * Lets tests check the order of life-cycle callbacks, across several components too, by having
 * each override pass a name to Note, which appends it to a list owned by the test.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

// A component that writes every life-cycle call into a shared list as "<tag>.<call>".
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) { log_.push_back(tag_ + "." + what); }
    // A reference, so the vector must outlive the component: OnDestroy still writes to it.
    std::vector<std::string>& log_;
    std::string tag_;
};
