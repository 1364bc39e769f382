/*
 * Copies the file's path to the clipboard and logs it with the subject and text, opening no share
 * dialog.
 */
#include "platform/share/Share.h"

#include "platform/engine/Clipboard.h"
#include "platform/engine/Log.h"

namespace share {

void ShareFile(const std::string& path, const std::string& subject, const std::string& text) {
    engine::Clipboard::SetText(path);
    engine::Log::Info("Shared " + path + " (" + subject + "): " + text + "; its path is on the clipboard");
}

}  // namespace share
