/*
 * Keeps the copied text in process-wide storage and forwards each change to an optional sink;
 * Text() reads only the stored copy.
 */
#include "platform/engine/Clipboard.h"

namespace engine {
namespace {
std::string& Stored() {
    static std::string text;
    return text;
}
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
    // Stored before the sink runs, so a sink that calls Text() sees the new value.
    Stored() = text;
    if (Sink()) Sink()(text);
}

const std::string& Clipboard::Text() { return Stored(); }

void Clipboard::SetSystemSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

}  // namespace engine
