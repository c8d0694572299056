/*
 * Turns an action's progress from 0 to 1 into a frame index and swaps the target sprite's picture
 * when that index changes. begin() notes the picture to put back and stop() restores it once; a
 * target that is not a Sprite is left alone.
 */
#include "engine/ui/Animate.h"

#include <algorithm>

#include "engine/ui/Sprite.h"

namespace lark {

Animate* Animate::create(const Animation& animation) {
    if (animation.frames.empty() || animation.loops < 1)
        return nullptr;
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

Animate::Animate(const Animation& animation)
    : IntervalAction(animation.delayPerUnit * static_cast<double>(animation.frames.size()) *
                     animation.loops),
      animation_(animation) {}

void Animate::begin() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    original_ = sprite != nullptr ? sprite->getImageName() : "";
    shown_ = -1;
    restored_ = false;
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite == nullptr || t >= 1.0)
        return;
    // With 4 frames and 2 loops there are 8 steps: t = 0.6 gives 4.8, so index 4, which is frame 0
    // of the second pass.
    const int total = static_cast<int>(animation_.frames.size()) * animation_.loops;
    const int index = std::clamp(static_cast<int>(t * total), 0, total - 1);
    if (index == shown_)
        return;
    shown_ = index;
    sprite->setTexture(
        animation_.frames[static_cast<std::size_t>(index) % animation_.frames.size()]);
}

void Animate::stop() {
    // restored_ starts out true, so a stop without a begin changes nothing.
    if (restored_)
        return;
    restored_ = true;
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite != nullptr && !original_.empty())
        sprite->setTexture(original_);
}

}  // namespace lark
