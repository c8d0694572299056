#include "engine/services/web/SerialSyncs.h"

#include <utility>

namespace lark {

void SerialSyncs::request(Answer answer) {
    waiting_.push_back(std::move(answer));
    if (!running_)
        beginWaiting();
}

void SerialSyncs::finished(const PersistOutcome& outcome) {
    std::vector<Answer> answered;
    answered.swap(inSync_);
    running_ = false;
    // An answer may ask again; it then waits for the sync begun below, or begins one.
    for (const Answer& answer : answered)
        answer(outcome);
    if (!running_ && !waiting_.empty())
        beginWaiting();
}

void SerialSyncs::beginWaiting() {
    inSync_.swap(waiting_);
    waiting_.clear();
    running_ = true;
    begin_();
}

}  // namespace lark
