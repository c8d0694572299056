#pragma once

/// Timed actions on nodes: delay, callback, sequence, repeat forever, rotate, scale, fade.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Ref.h"

namespace lark {

class Node;

/// Something that happens to a node over time. Created autoreleased; run with Node::runAction.
class Action : public Ref {
  public:
    /// Binds the action to its node and (re)starts it from the beginning.
    virtual void startWithTarget(Node* target);
    /// Advances by dt seconds; returns the part of dt left once the action has finished.
    virtual double advance(double dt) = 0;
    bool isDone() const { return done_; }
    /// Called once when the action ends or is stopped.
    virtual void stop() {}
    Node* getTarget() const { return target_; }
    /// Seconds the action lasts (0 for instant actions; forever actions report -1).
    virtual double getDuration() const = 0;

  protected:
    Node* target_ = nullptr;
    bool done_ = false;
};

/// An action that lasts a fixed time and maps progress 0..1 through update().
class IntervalAction : public Action {
  public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double getDuration() const override { return duration_; }

  protected:
    explicit IntervalAction(double duration) : duration_(duration) {}
    /// Applies progress t in 0..1.
    virtual void update(double t) = 0;
    /// Reads the start values from the target.
    virtual void begin() {}

  private:
    double duration_;
    double elapsed_ = 0;
};

class DelayTime : public IntervalAction {
  public:
    static DelayTime* create(double seconds);

  protected:
    using IntervalAction::IntervalAction;
    void update(double /*t*/) override {}
};

/// Calls a function once, at once.
class CallFunc : public Action {
  public:
    static CallFunc* create(std::function<void()> function);
    double advance(double dt) override;
    double getDuration() const override { return 0; }

  private:
    std::function<void()> function_;
};

/// Runs actions one after another; leftover time flows into the next one.
class Sequence : public Action {
  public:
    static Sequence* create(std::initializer_list<Action*> actions);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double getDuration() const override;

  protected:
    ~Sequence() override;

  private:
    std::vector<Action*> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Repeats one action for as long as the node runs it.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double getDuration() const override { return -1; }

  protected:
    ~RepeatForever() override;

  private:
    Action* inner_ = nullptr;
};

/// Turns the node to an angle (degrees, clockwise).
class RotateTo : public IntervalAction {
  public:
    static RotateTo* create(double seconds, float degrees);

  protected:
    RotateTo(double seconds, float degrees) : IntervalAction(seconds), end_(degrees) {}
    void begin() override;
    void update(double t) override;

  private:
    float start_ = 0;
    float end_;
};

/// Scales the node to a factor on both axes.
class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(double seconds, float scale);

  protected:
    ScaleTo(double seconds, float scale) : IntervalAction(seconds), end_(scale) {}
    void begin() override;
    void update(double t) override;

  private:
    float startX_ = 1, startY_ = 1;
    float end_;
};

/// Fades the node's opacity to a value.
class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(double seconds, int opacity);

  protected:
    FadeTo(double seconds, int opacity) : IntervalAction(seconds), end_(opacity) {}
    void begin() override;
    void update(double t) override;

  private:
    int start_ = 255;
    int end_;
};

struct FadeIn {
    static FadeTo* create(double seconds) { return FadeTo::create(seconds, 255); }
};
struct FadeOut {
    static FadeTo* create(double seconds) { return FadeTo::create(seconds, 0); }
};

}  // namespace lark
