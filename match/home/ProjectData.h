#pragma once

// The server-kept project data ("LOAD_DATA_PROJECT"): contact numbers, two feature switches,
// the social page addresses and the chat templates, stored into Global.

#include "platform/backend/Data.h"
#include "platform/engine/Component.h"

// Stores the reply's script data in the order of its keys.
void Apply_ProjectData(const backend::Data& scriptData);
// Sends the load without a loading panel; the reply is applied while `screen` is there.
void Load_ProjectData(const engine::Component& screen);
