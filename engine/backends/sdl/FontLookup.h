#pragma once

/// The system's font list and colour emoji font, looked up once through fontconfig: at a
/// text's first need, or ahead on a worker thread so that fontconfig's start overlaps the
/// rest of the program's and a text waits only for what is left of it.

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl/SystemFonts.h"

namespace lark {

class FontLookup {
  public:
    /// Looks up at first need, on the thread that asks.
    FontLookup() = default;
    /// Starts looking up on a worker thread now; a web page, with one thread, looks up at
    /// first need, and so does a program that cannot start a thread.
    static std::shared_ptr<FontLookup> startAhead();
    /// Waits for a lookup under way.
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    /// The sans-serif fallback list; waits for the lookup.
    const SystemFonts& systemFonts();
    /// The colour emoji font's file, empty when there is none; waits for the lookup.
    const std::string& emojiFile();

  private:
    struct Found {
        std::unique_ptr<SystemFonts> fonts;
        std::string emojiFile;
    };
    static Found lookUp();
    Found& found();

    std::future<Found> pending_;
    std::optional<Found> found_;
};

}  // namespace lark
