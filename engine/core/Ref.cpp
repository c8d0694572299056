/*
 * Frees an object when its last reference is dropped, and lets a reference be parked in one shared
 * pool that gives it back at the next drain.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace lark {

void Ref::release() {
    assert(references_ > 0);
    if (--references_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may free objects that autorelease others; keep draining until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Empties objects_ first, so objects autoreleased during the loop join the next batch.
        batch.swap(objects_);
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace lark
