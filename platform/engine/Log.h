#pragma once

#include <functional>
#include <string>
#include <string_view>

// The diagnostic log: plain lines to stderr and to "log.txt" in the app's data folder.
// Warnings and errors carry a "WARNING: " / "ERROR: " marker; info lines are as given.
namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Extra receiver of every line (tests read the log through it); empty to remove.
    static void SetListener(std::function<void(LogLevel, const std::string&)> listener);
    static void SetEchoToStderr(bool echo);
    // Called when the data folder changes: the next line opens the log file there.
    static void ReopenFile();
};

// A source with a fixed prefix: Logger("WHOT_RT").Info("x") writes "[WHOT_RT] x".
class Logger {
public:
    explicit Logger(std::string source) : prefix_("[" + std::move(source) + "] ") {}
    void Info(std::string_view line) const { Log::Info(prefix_ + std::string(line)); }
    void Warning(std::string_view line) const { Log::Warning(prefix_ + std::string(line)); }
    void Error(std::string_view line) const { Log::Error(prefix_ + std::string(line)); }

private:
    std::string prefix_;
};

}  // namespace engine
