/*
 * Hands SDL's events on as input, sharing ownership of the display, which also answers whether
 * frames are paced by vsync, and keeping one mapper for the window's whole life.
 */
#pragma once

/// The Window on SDL's event queue.

#include <memory>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/backends/sdl/SdlDisplay.h"
#include "engine/backends/sdl/SdlInputMapper.h"

namespace lark {

class SdlWindow final : public Window {
  public:
    explicit SdlWindow(std::shared_ptr<SdlDisplay> display) : display_(std::move(display)) {}

    void pollEvents(std::vector<InputEvent>& out) override;
    bool pacedByDisplay() const override { return display_->vsync(); }

  private:
    std::shared_ptr<SdlDisplay> display_;
    SdlInputMapper mapper_;
};

}  // namespace lark
