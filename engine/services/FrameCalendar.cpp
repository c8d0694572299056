#include "engine/services/FrameCalendar.h"

#include <cmath>
#include <ctime>

namespace lark {

FrameCalendar::FrameCalendar(std::int64_t epochSeconds, const Clock* frameClock)
    : clock_(frameClock != nullptr ? frameClock : &steadyClock_),
      start_(epochSeconds),
      startedAt_(clock_->now()) {}

std::int64_t FrameCalendar::epochSeconds() const {
    return start_ + static_cast<std::int64_t>(std::floor(clock_->now() - startedAt_));
}

namespace {

// Reads `count` digits at `at`; false when any of them is not a digit.
bool readDigits(const std::string& text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> parseLocalDateTime(const std::string& text) {
    constexpr std::size_t kLength = 19;  // YYYY-MM-DDTHH:MM:SS
    if (text.size() != kLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month) ||
        !readDigits(text, 8, 2, day) || !readDigits(text, 11, 2, hour) ||
        !readDigits(text, 14, 2, minute) || !readDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    tzset();
    std::tm wanted{};
    wanted.tm_year = year - 1900;
    wanted.tm_mon = month - 1;
    wanted.tm_mday = day;
    wanted.tm_hour = hour;
    wanted.tm_min = minute;
    wanted.tm_sec = second;
    wanted.tm_isdst = -1;
    std::tm probe = wanted;
    const std::time_t instant = std::mktime(&probe);
    // mktime rolls 30 February into March and a skipped daylight-saving hour into the next:
    // the instant must read back as the very date and time written.
    std::tm back{};
    if (localtime_r(&instant, &back) == nullptr || back.tm_year != wanted.tm_year ||
        back.tm_mon != wanted.tm_mon || back.tm_mday != wanted.tm_mday ||
        back.tm_hour != wanted.tm_hour || back.tm_min != wanted.tm_min ||
        back.tm_sec != wanted.tm_sec) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(instant);
}

}  // namespace lark
