#pragma once

/// The game's application object: fixes the surface, the design size, the frame rate and
/// the first scene, and stops or restarts the frame loop around the background.

#include "engine/core/Application.h"

class GameApplication : public lark::Application {
  public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
