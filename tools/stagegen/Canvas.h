#pragma once

/// An opaque picture to plot on, written out through the generators' PNG encoder.

#include <cstdint>
#include <string>
#include <vector>

namespace stagegen {

/// An RGB image with simple drawing.
class Canvas {
  public:
    Canvas(int width, int height, std::uint32_t background);
    /// Sets one pixel (0xRRGGBB); outside the image does nothing.
    void set(int x, int y, std::uint32_t color);
    /// A filled rectangle.
    void fill(int x0, int y0, int x1, int y1, std::uint32_t color);
    /// A line of the given thickness.
    void line(int x0, int y0, int x1, int y1, std::uint32_t color, int thickness = 1);
    /// The image as PNG bytes.
    std::string png() const;

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace stagegen
