#pragma once

/// The application base: the hooks the engine calls at launch and around the background.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Geometry.h"

namespace lark {

/// Bits per channel the drawing surface is asked for.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// How the design area is fitted to the window. Exact fit stretches x and y separately.
enum class ResolutionPolicy { ExactFit };

/// The drawing surface: its name, its window size and the design resolution laid out against.
class GLView : public Ref {
  public:
    static GLView* create(const std::string& name);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return name_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Under exact fit the visible area is always the whole design area.
    Size getVisibleSize() const { return design_; }
    void setFrameSize(float width, float height) { frame_ = {width, height}; }
    Size getFrameSize() const { return frame_; }

  private:
    GLView() = default;
    std::string name_;
    Size design_{720, 1136};
    Size frame_{720, 1136};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

/// The one application object; the engine calls its hooks.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application created most recently, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    /// Called once when the engine is ready; returns whether launching succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    /// Command-line options the desktop glue did not take itself.
    const std::vector<std::string>& getArguments() const { return arguments_; }
    void setArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }

  private:
    std::vector<std::string> arguments_;
};

}  // namespace lark
