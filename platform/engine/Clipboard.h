#pragma once

// The system clipboard. The text is kept in the process (headless runs and tests read it back);
// a windowed run hands it on to the desktop's clipboard as well.

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& text);
    static const std::string& Text();
    // Where a copied text goes besides the process (the window layer installs the desktop's);
    // an empty function keeps it in the process only.
    static void SetSystemSink(std::function<void(const std::string&)> sink);
};

}  // namespace engine
