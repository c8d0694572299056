// Writes the bot's play of a run of stages as a script for the desktop program, so the
// long proofs can clear stages in a separate process through the same touches.
// Usage: bot_script ZONE FIRST COUNT OUT [stay]
// The script starts the moment the program opens with "--stage ZONE:FIRST" on a record whose
// training picture was already offered; it clears COUNT stages and presses Next after each
// (but the last, with "stay").

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/content/Zones.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "tests/game/play/BotAssets.h"
#include "tests/game/play/BotPlayer.h"
#include "tests/support/EngineTest.h"

namespace {

using Kind = lark::InputEvent::Kind;

// After a winning release: the 0.3 s delay, then the result dialog over the next stage.
constexpr int kFramesUntilResult = 22;

/// Runs the engine and writes what it is asked to do as script lines: a touch becomes a
/// "down", "move" or "up" line, which runs one frame; other frames become "frames N".
class Recorder {
  public:
    explicit Recorder(lark::VirtualClock& clock) : clock_(clock) {}

    void touch(Kind kind, lark::Vec2 at) {
        if (pending_)
            emit(1);  // two touches in one frame cannot be written; give the first its frame
        lark::InputEvent event;
        event.kind = kind;
        event.position = at;
        lark::Director::getInstance()->handleInput(event);
        pending_ = {kind, at};
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(lark::Director::getInstance()->getAnimationInterval());
            lark::Director::getInstance()->drawFrame();
        }
        emit(count);
    }
    std::string text() const { return out_.str(); }

  private:
    void emit(int count) {
        if (pending_) {
            const char* name = pending_->first == Kind::TouchDown ? "down"
                               : pending_->first == Kind::TouchUp ? "up"
                                                                  : "move";
            char line[96];
            std::snprintf(line, sizeof line, "%s %.9g %.9g\n", name,
                          static_cast<double>(pending_->second.x),
                          static_cast<double>(pending_->second.y));
            out_ << line;
            pending_.reset();
            --count;
        }
        if (count > 0)
            out_ << "frames " << count << "\n";
    }

    lark::VirtualClock& clock_;
    std::optional<std::pair<Kind, lark::Vec2>> pending_;
    std::ostringstream out_;
};

int record(int zone, int first, int count, const std::string& outPath, bool stay) {
    const larktest::TempDir scratch;
    const larktest::TempDir data;
    auto backend = lark::makeNullBackend();
    lark::VirtualClock clock;
    lark::EventLog::getInstance().setKeepInMemory(false);
    lark::Director* director = lark::Director::getInstance();
    director->setRenderer(backend->renderer.get());
    director->setClock(&clock);
    lark::Audio::getInstance().setDevice(backend->audio.get());
    lark::FileUtils::getInstance().setAssetRoot(bot::prepareAssetRoot(scratch.path()).string());
    lark::KeyValueStore::getInstance().open(data.path().string());
    lark::KeyValueStore::getInstance().setIntegerForKey("isTrainingAlready", 1);
    lark::KeyValueStore::getInstance().flush();

    const auto text = lark::FileUtils::getInstance().getDataFromFile(zoneStageFile(zone));
    if (!text) {
        std::fprintf(stderr, "bot_script: no stage file for zone %d\n", zone);
        return 1;
    }
    const bot::ZoneFile file(*text);
    Recorder recorder(clock);
    bot::StagePlayer player({[&](Kind kind, lark::Vec2 at) { recorder.touch(kind, at); },
                             [&](int n) { recorder.frames(n); },
                             [] {
                                 return static_cast<lark::Node*>(
                                     lark::Director::getInstance()->getRunningScene());
                             }});
    director->runWithScene(
        createFirstScene({"--stage", std::to_string(zone) + ":" + std::to_string(first)}));
    recorder.frames(2);
    for (int n = first; n < first + count; ++n) {
        std::string error;
        const auto plan = file.stage(n, error);
        if (!plan || !player.play(*plan, error)) {
            std::fprintf(stderr, "bot_script: stage %d:%d: %s\n", zone, n, error.c_str());
            return 1;
        }
        recorder.frames(kFramesUntilResult);
        if (stay && n == first + count - 1)
            break;
        // The rate request after stage 10 lies over the result: closed first, as a player would.
        const bot::BoardView over = bot::look(director->getRunningScene());
        if (const bot::SeenButton* close = over.button("images/RateLayer/CloseBtn.png")) {
            const lark::Vec2 at = bot::centre(close->rect);
            recorder.touch(Kind::TouchDown, at);
            recorder.frames(1);
            recorder.touch(Kind::TouchUp, at);
            recorder.frames(1);
        }
        const bot::BoardView view = bot::look(director->getRunningScene());
        const bot::SeenButton* next = view.button("images/NextBtn.png");
        if (next == nullptr) {
            std::fprintf(stderr, "bot_script: stage %d:%d shows no Next button\n", zone, n);
            return 1;
        }
        const lark::Vec2 at = bot::centre(next->rect);
        recorder.touch(Kind::TouchDown, at);
        recorder.frames(1);
        recorder.touch(Kind::TouchUp, at);
        recorder.frames(1);
    }
    lark::Director::destroyInstance();
    lark::Audio::getInstance().setDevice(nullptr);
    lark::KeyValueStore::getInstance().close();
    std::ofstream out(outPath);
    out << "# zone " << zone << ", stages " << first << " to " << first + count - 1
        << ", written by bot_script\n"
        << recorder.text();
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool stay = argc == 6 && std::string(argv[5]) == "stay";
    if (argc != 5 && !stay) {
        std::fprintf(stderr, "usage: bot_script ZONE FIRST COUNT OUT [stay]\n");
        return 2;
    }
    GameData::getInstance()->resetRunFields();
    return record(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), argv[4], stay);
}
