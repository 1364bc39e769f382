/*
 * Provides one shared read-only theme, built on the first call.
 */
#include "platform/engine/ui/Theme.h"

namespace engine::ui {

const Theme& Theme::Current() {
    static const Theme theme;
    return theme;
}

}  // namespace engine::ui
