#include "engine/backends/sdl/FontLookup.h"

#include <system_error>

#include "engine/backends/sdl/EmojiFont.h"

namespace lark {

std::shared_ptr<FontLookup> FontLookup::startAhead() {
    auto lookup = std::make_shared<FontLookup>();
#ifndef __EMSCRIPTEN__
    try {
        lookup->pending_ = std::async(std::launch::async, &FontLookup::lookUp);
    } catch (const std::system_error&) {
        // No thread to be had: the first text looks up on its own thread.
    }
#endif
    return lookup;
}

FontLookup::~FontLookup() {
    if (pending_.valid())
        pending_.wait();
}

FontLookup::Found FontLookup::lookUp() {
    // Both through fontconfig, one after the other on one thread.
    Found found;
    found.fonts = std::make_unique<SystemFonts>();
    found.emojiFile = EmojiFont::systemFile();
    return found;
}

FontLookup::Found& FontLookup::found() {
    if (!found_)
        found_ = pending_.valid() ? pending_.get() : lookUp();
    return *found_;
}

const SystemFonts& FontLookup::systemFonts() {
    return *found().fonts;
}

const std::string& FontLookup::emojiFile() {
    return found().emojiFile;
}

}  // namespace lark
