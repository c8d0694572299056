#pragma once

/// Colours as the renderer takes them, eight bits a channel.

#include <cstdint>

namespace lark {

/// An opaque RGB colour.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend bool operator==(Color3B a, Color3B b) = default;
};

/// An RGBA colour.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(Color4B a, Color4B b) = default;
};

}  // namespace lark
