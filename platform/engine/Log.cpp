/*
 * Sends each line to up to three places: stderr, an append-mode file and a listener, in that
 * order. The level calls all end in Write, which adds the marker once, so the three receive the
 * same text. One static state holds the switches, the open file and the listener between calls.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/engine/Application.h"

namespace engine {

namespace {

struct LogState {
    std::function<void(LogLevel, const std::string&)> listener;
    bool echo = true;
    bool fileTried = false;
    std::ofstream file;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Marker(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "WARNING: ";
        case LogLevel::Error: return "ERROR: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    std::string text = std::string(Marker(level)) + std::string(line);
    if (s.echo) std::cerr << text << '\n';
    // Before a data path exists the flag stays unset, so a later line still opens the file; a
    // failed open is not retried until ReopenFile.
    if (!s.fileTried && Application::HasDataPath()) {
        s.fileTried = true;
        s.file.open(Application::persistentDataPath() + "/log.txt", std::ios::app);
    }
    if (s.file.is_open()) {
        s.file << text << '\n';
        // Flushed per line so that a crash of the process keeps what was logged.
        s.file.flush();
    }
    if (s.listener) {
        auto listener = s.listener;  // a listener may replace itself
        listener(level, text);
    }
}

void Log::SetListener(std::function<void(LogLevel, const std::string&)> listener) {
    State().listener = std::move(listener);
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::ReopenFile() {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    s.fileTried = false;
}

}  // namespace engine
