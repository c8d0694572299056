#pragma once

/// Frame animation: a sprite shows a list of pictures in turn, then its picture from before.

#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace lark {

/// The pictures of an animation, the time each is shown and how often the list repeats.
struct Animation {
    std::vector<std::string> frames;
    double delayPerUnit = 0.1;
    int loops = 1;
};

class Animate : public IntervalAction {
  public:
    /// Null for an animation with no frames.
    static Animate* create(const Animation& animation);
    void stop() override;

  protected:
    explicit Animate(const Animation& animation);
    void begin() override;
    void update(double t) override;

  private:
    Animation animation_;
    std::string original_;
    int shown_ = -1;
    bool restored_ = true;
};

}  // namespace lark
