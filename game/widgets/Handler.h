#pragma once

/// Turns a screen's button handler, a member function taking the sender, into the callback
/// a button calls.

#include "engine/ui/Menu.h"

/// Calls `handler` on `owner`, which must outlive the button (the button is its child).
template <class Owner>
lark::MenuItem::Callback handlerOf(Owner* owner, void (Owner::*handler)(lark::Ref*)) {
    return [owner, handler](lark::Ref* sender) { (owner->*handler)(sender); };
}
