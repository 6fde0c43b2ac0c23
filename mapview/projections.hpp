// The map's three projections on the processor: screen positions to map positions (picking, zoom
// anchors, dragging), map positions to screen positions (icons over provinces), and the matrix the
// map's shaders receive.
//
// Screen positions are window pixels, y growing downward. Map positions are fractions of the map:
// x in [0, 1) from the left edge, y in [0, 1] from the top.
#pragma once
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/map_state.hpp"

namespace sys {
struct state;
}

namespace map {

// The projection setting's values.
namespace projection {
inline constexpr uint8_t globe = 0;
inline constexpr uint8_t flat = 1;
inline constexpr uint8_t globe_perspective = 2;
} // namespace projection

// The projection a setting draws and picks in: any value other than globe and globe_perspective is
// the flat map (a damaged settings file may hold any byte).
constexpr uint8_t projection_of(uint8_t setting) noexcept {
	return setting == projection::globe || setting == projection::globe_perspective ? setting : projection::flat;
}

inline constexpr float pi = 3.1415927f;
inline constexpr float two_pi = 6.2831855f;
inline constexpr float min_zoom = 1.0f;
inline constexpr float max_zoom = 75.0f;

// x - floor(x), kept below 1 (a tiny negative x would round up to 1 in floats).
float wrap_unit(float x) noexcept;

// The tilt of the flat map for the zoom and the tilt factor of the settings: none up to zoom 5.
float flat_map_tilt_angle(float zoom, float tilt_factor) noexcept;

// The point of the globe mesh for a map position: longitude interpolated between its 200 meridians,
// so a position between two meridians lies on the chord, where the drawn mesh is.
glm::vec3 globe_point(glm::vec2 map_pos) noexcept;

// The globe's rotation for a camera position: the camera's point faces the viewer.
glm::mat4 globe_rotation_for(glm::vec2 camera_position) noexcept;

// The view's camera as the projections read it.
struct camera_view {
	glm::vec2 camera_position = {0.5f, 0.5f};
	float zoom = 1.0f;
	glm::mat4 globe_rotation = glm::mat4(1.0f);
	float map_width = 0.0f;  // size_x
	float map_height = 0.0f; // size_y
	float tilt_factor = 0.185f;
};
camera_view camera_of(map_state const& m, world_map const& w, float tilt_factor) noexcept;

// The map position under a screen position. In the flat projection the position is written even when
// it fails (the middle-button drag uses it unconditionally); it fails off the map's top or bottom and
// where the tilted map does not reach. The globe projections fail off the globe and leave out alone.
[[nodiscard]] bool screen_to_map(camera_view const& c, glm::vec2 screen, glm::vec2 size, uint8_t proj, glm::vec2& out) noexcept;
// The screen position of a map position; false when it is not visible (the far side of the globe,
// outside the window in the flat view).
[[nodiscard]] bool map_to_screen(camera_view const& c, glm::vec2 map_pos, glm::vec2 size, uint8_t proj, glm::vec2& out) noexcept;

// The same for the state's view and settings (the projection setting for map_to_screen).
[[nodiscard]] bool screen_to_map(sys::state const& s, glm::vec2 screen, glm::vec2 size, uint8_t proj, glm::vec2& out) noexcept;
[[nodiscard]] bool map_to_screen(sys::state const& s, glm::vec2 map_pos, glm::vec2 size, glm::vec2& out) noexcept;

// The shaders' model_proj_view: view is globe_rotation without its translation; a is w / h for the
// globe projections and (h / w) (W / H) for the flat one; tilt the flat map's tilt angle.
glm::mat4 projection_matrix(uint8_t proj, glm::mat4 const& view, glm::vec2 offset, float a, float tilt, float zoom) noexcept;

} // namespace map
