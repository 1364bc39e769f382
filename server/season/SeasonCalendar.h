#pragma once
// The server keys its boards and draws exactly as the app does: one calendar serves both.
#include "match/season/SeasonCalendar.h"

namespace server::season {
using namespace ::season::calendar;
}  // namespace server::season
