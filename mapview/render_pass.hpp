// The map's render pass: each frame's drawing of the map surface, borders, rivers, railroads,
// arrows, markers, labels and models, into the multisampled target when antialiasing is on.
#pragma once

#include <cstdint>

namespace sys {
struct state;
}
namespace map {

// Draws the map for the current window size; does nothing until the map's GL objects are loaded.
// The same as prepare_render then submit_render.
void render(sys::state& s);
// The frame's CPU part, under the game-state hold: reads the game and the world's map (the border
// classes, highlights, models, the decisions) into the pass's own record. No GL call.
void prepare_render(sys::state& s);
// The GL submission of the prepared frame, after the hold is let go: reads the record, the display
// data and the settings, never the game. Nothing when no frame was prepared since the last one.
// While nothing the picture depends on has changed since the last frame (the camera, the window's
// size, the settings the pass reads, the border and highlight strips, no write into the map's GL
// objects) and the frame needs no clock (the far surface, no models), the submission copies the
// picture it kept instead of drawing it again.
void submit_render(sys::state& s);
// How the surface reaches a multisampled target. Drawn once a pixel into the resolved target, under
// a multisampled layer of everything else (what the pass does where the surface's own edges on the
// screen are rows only: the flat map, untilted, its seam off the screen; the rows of its top and
// bottom edges are drawn into the layer too), or drawn sample by sample into the multisampled target
// with everything else (the reference: the first gives its picture within 1 or 2 a channel).
enum class surface_path : uint8_t { once_a_pixel, every_sample };
void set_surface_path(surface_path p);
// The last submission that drew drew its surface once a pixel.
bool surface_drawn_once_a_pixel();
// The last submission that drew started its multisampled layer from the rivers, railroads and border
// classes it kept (they are kept, at the zooms the picture is, once two frames drawn in a row had the
// same: a click on a standing map redraws the surface and the highlights only).
bool layer_drawn_from_kept();
// Deletes the kept picture (with the map's GL objects, while the context is current).
void forget_kept_frame();

} // namespace map
