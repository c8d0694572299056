#pragma once

/// The desktop glue: the frame loop in a window or headless on a virtual clock,
/// and the scripts that drive headless runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/BackendParts.h"
#include "engine/glue/DesktopOptions.h"
#include "engine/glue/Script.h"
#include "engine/services/Clock.h"

namespace lark {

class Application;

/// Handler of a script command the glue leaves to others (the host's "pay" and "message").
using ScriptHandler = std::function<void(const ScriptCommand&)>;

/// Runs one application on one backend until it ends.
class DesktopRunner {
  public:
    DesktopRunner(DesktopOptions options, std::unique_ptr<Backend> backend);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    void setScriptHandler(const std::string& command, ScriptHandler handler);
    /// Reads the script and sets up files, store, events and backend, before the app exists.
    /// Returns 0, or the exit code to stop with (2 for a bad script).
    int prepare();
    /// Launches the application and runs frames until the app ends, the script ends or the
    /// frame limit is reached. Returns the process exit code.
    int run(Application& app);

    /// The same run in pieces, for a loop that must return to its caller between frames (a
    /// web page): launch and play the script, then one frame per call, then the ending.
    void start(Application& app);
    /// Runs one frame; false once the app has ended or the frame limit is reached. Between
    /// frames it sleeps to the frame interval, unless the caller's loop paces them.
    bool step();
    /// Frames come from a loop that paces them itself (a browser's animation frames).
    void setPacedByCaller(bool paced) { pacedByCaller_ = paced; }
    /// Game time advances one frame interval a frame, as headless, also in a window: frame N
    /// shows what a headless run's frame N shows. Before prepare().
    void useVirtualTime() { virtualTime_ = true; }
    /// Writes the screenshot asked for; returns the process exit code.
    int finish();

  private:
    void frame();
    void injectTouch(int kind, float x, float y, int id = 0,
                     PointerButton button = PointerButton::Primary);
    void injectWheel(float x, float y, float steps);
    /// A key's press and release with these modifiers held.
    void injectKey(KeyCode key, KeyMods mods);
    bool runCommand(const ScriptCommand& command);
    bool frameLimitReached() const;

    DesktopOptions options_;
    std::unique_ptr<Backend> backend_;
    VirtualClock virtualClock_;
    Application* app_ = nullptr;
    std::map<std::string, ScriptHandler> handlers_;
    std::optional<Script> script_;
    long framesRun_ = 0;
    double nextFrameAt_ = 0;
    bool lastFramePresented_ = true;
    bool pacedByCaller_ = false;
    bool virtualTime_ = false;
};

}  // namespace lark
