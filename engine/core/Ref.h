#pragma once

/// Reference counting with an autorelease pool that the director drains once per frame.

#include <vector>

namespace lark {

/// Base of every engine object that is shared by pointer. Starts with one reference.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++references_; }
    /// Drops one reference; the object deletes itself at zero.
    void release();
    /// Hands the creator's reference to the pool, which releases it at the end of the frame.
    Ref* autorelease();
    int getReferenceCount() const { return references_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    int references_ = 1;
};

/// Objects waiting for their deferred release.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every object added since the last drain.
    void drain();
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
};

/// Allocates T, runs its init(args...) and autoreleases it; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace lark
