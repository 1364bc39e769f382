#pragma once

// A marker the scenes attach to widgets; it has no behaviour of its own.

#include "platform/engine/Component.h"

class MaterialAssigner : public engine::Component {};
