/*
 * Moves node actions along in time: startWithTarget binds and resets an action, and advance spends
 * dt and returns what is left once it has finished. IntervalAction turns elapsed time into
 * progress for update, while Sequence and RepeatForever drive child actions through the same calls
 * and pass leftover time on, so that chains do not lose part of a frame at each step. Both retain
 * their children and release them when destroyed.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace lark {

namespace {
// Frame times summed in floating point land a hair short of round durations.
constexpr double kTimeEpsilon = 1e-7;

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    begin();
}

double IntervalAction::advance(double dt) {
    if (done_)
        return dt;
    elapsed_ += dt;
    // Ten steps of 0.1 sum to just under 1.0; the epsilon lets them finish a one-second action.
    // The final update gets exactly 1, and the clamp keeps the leftover from going negative.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return 0;
}

DelayTime* DelayTime::create(double seconds) {
    return autoreleased(new DelayTime(seconds));
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action);
}

double CallFunc::advance(double dt) {
    if (done_)
        return dt;
    // Set before the call, so that advancing this action again from inside the callback does not
    // run it twice.
    done_ = true;
    if (function_)
        function_();
    return dt;
}

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    auto* sequence = new Sequence();
    for (Action* action : actions) {
        if (action == nullptr)
            continue;
        action->retain();
        sequence->actions_.push_back(action);
    }
    return autoreleased(sequence);
}

Sequence::~Sequence() {
    for (Action* action : actions_)
        action->release();
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    if (actions_.empty())
        done_ = true;
}

double Sequence::advance(double dt) {
    // Hold a reference: a callback in the sequence may stop it and drop the last other one.
    retain();
    while (!done_ && current_ < actions_.size()) {
        Action* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // A 0.5 s delay given 0.6 s hands 0.1 s to the next action within the same frame.
        dt = action->advance(dt);
        if (!action->isDone())
            break;
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
    // The index can lie beyond the end: a callback that stops the sequence sets it to the size,
    // and the loop then adds one.
    if (current_ >= actions_.size())
        done_ = true;
    // Worked out before release, which may destroy this object.
    const double left = done_ ? dt : 0;
    release();
    return left;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    // Whatever happens now, nothing more of this sequence runs.
    current_ = actions_.size();
    done_ = true;
}

double Sequence::getDuration() const {
    double total = 0;
    // RepeatForever reports -1, which must not shorten the total.
    for (const Action* action : actions_)
        total += std::max(0.0, action->getDuration());
    return total;
}

RepeatForever* RepeatForever::create(Action* action) {
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    if (action != nullptr)
        action->retain();
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() {
    if (inner_ != nullptr)
        inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_ != nullptr)
        inner_->startWithTarget(target);
}

double RepeatForever::advance(double dt) {
    if (inner_ == nullptr)
        return 0;
    // Bounded: an action of no length would otherwise spin forever within one frame.
    for (int rounds = 0; rounds < 64 && !done_; ++rounds) {
        // An inner action of 0.25 s given 0.6 s runs through twice and starts a third round with
        // 0.1 s.
        dt = inner_->advance(dt);
        if (!inner_->isDone())
            break;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (dt <= 0)
            break;
    }
    return 0;
}

void RepeatForever::stop() {
    if (inner_ != nullptr)
        inner_->stop();
    done_ = true;
}

RotateTo* RotateTo::create(double seconds, float degrees) {
    return autoreleased(new RotateTo(seconds, degrees));
}

void RotateTo::begin() {
    start_ = target_->getRotation();
}

void RotateTo::update(double t) {
    // Plain interpolation, not the shortest way round: from 350 to 10 it turns back through 340
    // degrees.
    target_->setRotation(static_cast<float>(start_ + (end_ - start_) * t));
}

ScaleTo* ScaleTo::create(double seconds, float scale) {
    return autoreleased(new ScaleTo(seconds, scale));
}

void ScaleTo::begin() {
    startX_ = target_->getScaleX();
    startY_ = target_->getScaleY();
}

void ScaleTo::update(double t) {
    target_->setScaleX(static_cast<float>(startX_ + (end_ - startX_) * t));
    target_->setScaleY(static_cast<float>(startY_ + (end_ - startY_) * t));
}

FadeTo* FadeTo::create(double seconds, int opacity) {
    return autoreleased(new FadeTo(seconds, std::clamp(opacity, 0, 255)));
}

void FadeTo::begin() {
    start_ = target_->getOpacity();
}

void FadeTo::update(double t) {
    const double value = start_ + (end_ - start_) * t;
    // Both ends lie in 0..255, so the rounded value fits the byte; halfway from 255 to 0 gives
    // 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace lark
