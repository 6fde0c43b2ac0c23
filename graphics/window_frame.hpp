// The window's own framebuffer around a frame: clearing it before the frame, closing the interface
// pass after it, and reading the finished picture back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ogl {

// Binds the window's framebuffer, sets the viewport to the window and clears colour, depth and
// stencil, the colour to the given one (opaque).
void clear_window(int32_t width, int32_t height, std::array<float, 3> colour);

// The end of the interface pass: blending off again, as the map pass expects it.
void end_interface_pass();

// The window's back buffer as RGBA rows, top row first (GL reads bottom row first); empty for an
// empty window.
[[nodiscard]] std::vector<uint8_t> read_back_buffer(int32_t width, int32_t height);

} // namespace ogl
