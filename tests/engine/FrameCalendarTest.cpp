/*
 * Checks the game's wall clock: reading a local date and time, refusing bad ones on the command
 * line, and advancing with the frame clock. parseLocalDateTime turns the text into epoch seconds,
 * and FrameCalendar turns them back and counts on from there as its clock advances. The last test
 * takes the whole path, from --now through a DesktopRunner to the calendar an application reads at
 * launch. The time zone belongs to the whole process, so the fixture saves TZ before each test and
 * restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "engine/services/FrameCalendar.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

/// Runs each case in the time zone it names and puts the caller's zone back afterwards.
class FrameCalendarTest : public ::testing::Test {
  protected:
    // The value is copied into a string because later setenv calls may overwrite what getenv
    // returned.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            savedTz_ = tz;
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            // TZ was not set at all, which differs from being set to an empty value, so it has to
            // be removed.
            unsetenv("TZ");
        }
        // The C library may go on using the zone it read earlier until tzset is called.
        tzset();
    }
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> savedTz_;
};

TEST_F(FrameCalendarTest, TheDateAndTimeAreReadInTheLocalZone) {
    struct Case {
        const char* zone;
        const char* text;
        std::int64_t epoch;
    };
    // Each epoch is the same reading in UTC less the zone's offset. Noon in Taipei, eight hours
    // ahead, comes 8 * 3600 seconds before noon UTC; noon in New York comes five hours after it in
    // winter and four in summer.
    const Case cases[] = {
        {"UTC", "2016-01-15T12:00:00", 1452859200},
        {"Asia/Taipei", "2016-01-15T12:00:00", 1452859200 - 8 * 3600},
        {"America/New_York", "2016-01-15T12:00:00", 1452859200 + 5 * 3600},
        {"America/New_York", "2016-07-01T12:00:00", 1467374400 + 4 * 3600},  // summer time
        {"UTC", "1970-01-01T00:00:00", 0},
        {"Asia/Taipei", "2016-02-29T23:59:59", 1456790399 - 8 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.text);
        useZone(c.zone);
        EXPECT_EQ(parseLocalDateTime(c.text), std::optional<std::int64_t>(c.epoch));
        // The calendar gives the same date and time back in that zone.
        const std::tm local = FrameCalendar(c.epoch, nullptr).localTime(c.epoch);
        // The written form takes 19 characters and a closing null, so 32 is ample.
        char written[32];
        std::strftime(written, sizeof written, "%Y-%m-%dT%H:%M:%S", &local);
        EXPECT_EQ(std::string(written), c.text);
    }
}

TEST_F(FrameCalendarTest, ABadDateIsRefusedWithTheOptionNamed) {
    // The last case depends on this zone: 02:30 on that date is skipped in New York but exists in
    // UTC.
    useZone("America/New_York");
    // The rows cover a missing value, a wrong layout, characters that are not digits, fields out
    // of range and days the month lacks. "+016" has the right width, so a reader that accepts a
    // sign would let it through, and 29 February fails in 2015 though it is valid in 2016.
    const std::vector<std::vector<std::string>> bad = {
        {"--now"},
        {"--now", ""},
        {"--now", "2016-01-15"},
        {"--now", "2016-01-15 12:00:00"},
        {"--now", "2016-1-15T12:00:00"},
        {"--now", "2016-01-15T12:00:00Z"},
        {"--now", "2016-01-15T12:00"},
        {"--now", "20l6-01-15T12:00:00"},
        {"--now", "+016-01-15T12:00:00"},
        {"--now", "2016-13-01T00:00:00"},
        {"--now", "2016-00-10T00:00:00"},
        {"--now", "2016-02-30T10:00:00"},
        {"--now", "2015-02-29T10:00:00"},
        {"--now", "2016-01-00T10:00:00"},
        {"--now", "2016-01-15T24:00:00"},
        {"--now", "2016-01-15T12:60:00"},
        {"--now", "2016-01-15T12:00:60"},
        {"--now", "2016-03-13T02:30:00"},  // the clocks jump from 2:00 to 3:00 that night
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : "(no value)");
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parseDesktopOptions(args, options, error));
        EXPECT_EQ(error, "--now needs a local date and time that exists, as YYYY-MM-DDTHH:MM:SS");
    }

    DesktopOptions options;
    std::string error;
    // The application's own options pass through to it.
    const std::vector<AppOption> appOptions = {
        {"--stage", "Z:S", "open a stage", "Z:S", [](const std::string&) { return true; }}};
    ASSERT_TRUE(parseDesktopOptions({"--now", "2016-01-15T12:00:00", "--stage", "1:2"}, options,
                                    error, appOptions));
    // January is winter time in New York, hence five hours.
    EXPECT_EQ(options.now, std::optional<std::int64_t>(1452859200 + 5 * 3600));
    EXPECT_EQ(options.appArguments, (std::vector<std::string>{"--stage", "1:2"}));

    DesktopOptions plain;
    ASSERT_TRUE(parseDesktopOptions({"--frames", "3"}, plain, error));
    EXPECT_FALSE(plain.now.has_value());
}

TEST_F(FrameCalendarTest, TheSetClockRunsWithTheFrameClock) {
    VirtualClock clock;
    // Advanced before the calendar is made, so the calendar must count from the clock's reading at
    // that moment and not from zero.
    clock.advance(100);  // the frame clock's own start does not matter
    const FrameCalendar calendar(1452859200, &clock);
    EXPECT_EQ(calendar.epochSeconds(), 1452859200);
    clock.advance(0.6);
    // Fractions are dropped, not rounded: 0.6 seconds still shows the starting second, and 1.2
    // seconds shows one more. The day added below brings the total to 86401.2, shown as 86401.
    EXPECT_EQ(calendar.epochSeconds(), 1452859200);
    clock.advance(0.6);
    EXPECT_EQ(calendar.epochSeconds(), 1452859201);
    clock.advance(86400);
    EXPECT_EQ(calendar.epochSeconds(), 1452859200 + 86401);
}

/// Records the wall clock it sees at launch.
class ClockReader : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        // Read inside the launch call, before a frame of this scene has run, so it gives the time
        // the game starts with.
        atLaunch = Director::getInstance()->getCalendar().epochSeconds();
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    // Stays at -1 if the launch call is never made, which no expected time matches.
    std::int64_t atLaunch = -1;
};

/// The wall clock a headless run of `frames` frames shows at its start and at its end.
std::pair<std::int64_t, std::int64_t> headlessRun(std::vector<std::string> args) {
    // Declared before the runner and so destroyed after it: the folder still exists while the
    // runner closes down.
    larktest::TempDir data;
    args.insert(args.end(), {"--headless", "--data-dir", data.path().string()});
    DesktopOptions options;
    std::string error;
    EXPECT_TRUE(parseDesktopOptions(args, options, error)) << error;
    DesktopRunner runner(std::move(options), makeNullBackend());
    EXPECT_EQ(runner.prepare(), 0);
    ClockReader app;
    EXPECT_EQ(runner.run(app), 0);
    // Taken while the runner still exists, since it is destroyed when this function returns.
    const std::int64_t atEnd = Director::getInstance()->getCalendar().epochSeconds();
    EventLog::getInstance().setKeepInMemory(true);  // the runner streams it to a file only
    return {app.atLaunch, atEnd};
}

TEST_F(FrameCalendarTest, TheDesktopProgramStartsTheGameAtTheGivenTime) {
    useZone("Asia/Taipei");
    // 150 frames at 60 a second: two and a half seconds of game time.
    const auto [start, end] = headlessRun({"--now", "2016-01-15T12:00:00", "--frames", "150"});
    EXPECT_EQ(start, 1452859200 - 8 * 3600);
    // Two and a half seconds have passed, and the half is dropped.
    EXPECT_EQ(end, start + 2);

    // Without --now the start is the real time, which cannot be known in advance, so it is held
    // between readings taken before and after the run.
    const auto before = static_cast<std::int64_t>(std::time(nullptr));
    const auto [realStart, realEnd] = headlessRun({"--frames", "3"});
    EXPECT_GE(realStart, before);
    EXPECT_LE(realEnd, static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace
