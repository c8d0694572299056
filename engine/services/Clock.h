#pragma once

/// Time sources: the frame clock (steady or virtual), the wall calendar and random numbers.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>

namespace lark {

/// Seconds from an arbitrary start; the director measures frames with it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

/// Real, monotonic time.
class SteadyClock : public Clock {
  public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

/// Time that moves only when told to: tests and headless runs.
class VirtualClock : public Clock {
  public:
    double now() const override { return seconds_; }
    void advance(double seconds) { seconds_ += seconds; }

  private:
    double seconds_ = 0;
};

/// Wall-clock time and the local calendar date.
class Calendar {
  public:
    virtual ~Calendar() = default;
    /// Seconds since 1 January 1970.
    virtual std::int64_t epochSeconds() const {
        return static_cast<std::int64_t>(std::time(nullptr));
    }
    /// Local date and time of an instant.
    virtual std::tm localTime(std::int64_t epoch) const {
        const auto t = static_cast<std::time_t>(epoch);
        std::tm out{};
        localtime_r(&t, &out);
        return out;
    }
};

/// Uniform non-negative integers from a seed; the same seed gives the same draws.
class Random {
  public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    /// A draw from 0 to 2^31 - 1.
    int next() { return static_cast<int>(engine_() & 0x7fffffffu); }

  private:
    std::mt19937 engine_;
};

}  // namespace lark
