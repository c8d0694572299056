#pragma once

// A fixture that runs the real engine on the null backend and a virtual clock, with the
// store in a fresh temporary folder and assets under a folder the test chooses.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/EventLog.h"

namespace larktest {

/// A temporary folder removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// Writes a file holding just the PNG signature and header of a w x h image (enough for the
/// null backend, which reads only the size).
void writePngHeader(const std::filesystem::path& path, int width, int height);
void writeTextFile(const std::filesystem::path& path, const std::string& text);

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Points asset names at a folder (default: a fresh empty one, see assets()).
    void useAssetRoot(const std::filesystem::path& root);
    const std::filesystem::path& assets() const { return assets_.path(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    /// Sets the wall clock as the desktop program's `--now WHEN` does (a local date and time,
    /// YYYY-MM-DDTHH:MM:SS); it then runs with the virtual frame clock. Fails the test for a
    /// date the option refuses.
    void setNow(const std::string& when);
    /// The instant `--now WHEN` stands for.
    static std::int64_t instantOf(const std::string& when);

    void runFrames(int count);
    /// Runs frames for this many seconds of virtual time at 60 frames per second.
    void runSeconds(double seconds);
    /// Moves the virtual clock on with no frame drawn: a stalled frame or time in the
    /// background.
    void advanceClockOnly(double seconds);

    /// One touch or key event through the engine's input path, as the backend would send it.
    void input(lark::InputEvent::Kind kind, float x, float y, int id = 0,
               lark::PointerButton button = lark::PointerButton::Primary);
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(int id = 0);
    /// Down and up at one point, with a frame after each.
    void tap(float x, float y);
    /// The right button's down or up, as the mouse sends it (with no moves between).
    void rightDown(float x, float y);
    void rightUp(float x, float y);
    /// The right button's down and up at one point, with a frame after each.
    void rightTap(float x, float y);
    /// One turn of the wheel at a point, then a frame.
    void turnWheel(float x, float y, float steps);
    /// Press and release of the Back key.
    void pressBack();
    /// Press and release of a key with these modifiers held.
    void pressKey(lark::KeyCode key, lark::KeyMods mods = {});

    lark::NullRenderer& renderer() { return *nullRenderer_; }
    lark::NullAudio& audio() { return *nullAudio_; }
    lark::Director& director() { return *lark::Director::getInstance(); }
    std::vector<lark::LogEvent> events(const std::string& type) const;

  private:
    TempDir assets_;
    TempDir data_;
    std::unique_ptr<lark::Backend> backend_;
    lark::NullRenderer* nullRenderer_ = nullptr;
    lark::NullAudio* nullAudio_ = nullptr;
    lark::VirtualClock clock_;
};

/// An EngineTest with an empty scene already running and its first frame drawn.
class SceneTest : public EngineTest {
  protected:
    void SetUp() override;

    lark::Scene* scene() const { return scene_; }

  private:
    lark::Scene* scene_ = nullptr;
};

}  // namespace larktest
