#pragma once

/// A wall clock set to a chosen instant that then runs with the frame clock, so a run can
/// start on any date and its days still pass as the game plays.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/Clock.h"

namespace lark {

class FrameCalendar : public Calendar {
  public:
    /// Starts at `epochSeconds` now; `frameClock` (not owned) moves it on, or real
    /// monotonic time when it is null.
    FrameCalendar(std::int64_t epochSeconds, const Clock* frameClock);
    std::int64_t epochSeconds() const override;

  private:
    SteadyClock steadyClock_;
    const Clock* clock_;
    std::int64_t start_;
    double startedAt_;
};

/// The instant of a local date and time written YYYY-MM-DDTHH:MM:SS, in the time zone TZ
/// names; nothing for any other text or a time that does not exist on that day.
std::optional<std::int64_t> parseLocalDateTime(const std::string& text);

}  // namespace lark
