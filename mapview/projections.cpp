// The map's projections: picking, screen placement and the shaders' matrix.
#define GLM_ENABLE_EXPERIMENTAL
#include "mapview/projections.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/intersect.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace map {

namespace {

// Converts between window pixels and map fractions in the map's projections and builds the
// matching matrices. The overloads that take the game state pack it into a camera_view first, so
// the conversions themselves read no game state. Both globe branches pass through
// map_of_view_point on the way in and rotated on the way out, while the flat branch of
// map_to_screen goes through projection_matrix. The inverses are written out separately, so a
// change to one direction must be carried into the other and into the matrix.
constexpr float half_angle = 0.5235988f; // pi / 6, the perspective camera's vertical half-angle
constexpr float camera_distance = 1.2f;
// The depth of the globe's horizon as seen from the camera: a ray touching the sphere of radius 1
// / pi meets it at 1.2 - (1 / pi)^2 / 1.2 = 1.1155657. It therefore depends on camera_distance and
// the radius.
constexpr float far_clip = 1.1155657f;

float perspective_focal(float zoom) noexcept {
	return 0.1f / (std::tan(half_angle) * 0.1f / zoom);
}

// The map position of a point in the globe's view space (its length does not matter).
glm::vec2 map_of_view_point(glm::mat4 const& rotation, glm::vec3 p) noexcept {
	// The zero fourth component keeps any translation out. p is opposite the point globe_point
	// gives, which the half turn in x and the acos without a minus undo: unrotated, (1, 0, 0)
	// gives (0.5, 0.5), whose globe_point is (-1, 0, 0).
	glm::vec4 const r = glm::inverse(rotation) * glm::vec4(p, 0.0f);
	// Rounding can push the quotient just past 1, where acos gives NaN.
	float const n = std::clamp(r.z / glm::length(glm::vec3(r)), -1.0f, 1.0f);
	return glm::vec2(std::atan2(r.y, r.x) / two_pi + 0.5f, std::acos(n) / pi);
}

bool flat_screen_to_map(camera_view const& c, glm::vec2 screen, glm::vec2 size, glm::vec2& out) noexcept {
	// The inverse of the flat branch of map_to_screen, tilt included (at tilt 0 the plain scaling).
	double const X = 2.0 * double(screen.x) / double(size.x) - 1.0;
	double const Y = 2.0 * double(screen.y) / double(size.y) - 1.0;
	double const theta = double(flat_map_tilt_angle(c.zoom, c.tilt_factor));
	double const z = double(c.zoom);
	double const a = (double(size.y) / double(size.x)) * (double(c.map_width) / double(c.map_height));
	double const denominator = std::cos(theta) + Y * std::sin(theta);
	// The forward path gives Y = cy cos(theta) / (1 - cy sin(theta)); this is that equation solved
	// for cy, the height before the tilt.
	double const cy = Y / denominator;
	double const cx = X * (1.0 - cy * std::sin(theta));
	double const x = double(wrap_unit(c.camera_position.x)) + cx / (2.0 * z * a);
	double const y = double(c.camera_position.y) + cy / (2.0 * z);
	out = glm::vec2(wrap_unit(float(x)), float(y));
	// A denominator of 0 or less means the screen point is at or past the tilted plane's horizon.
	// The double x is tested because wrap_unit turns NaN into 0.
	return denominator > 0.0 && std::isfinite(y) && y >= 0.0 && y <= 1.0 && std::isfinite(x);
}

bool globe_screen_to_map(camera_view const& c, glm::vec2 screen, glm::vec2 size, glm::vec2& out) noexcept {
	// Lengths are in window heights. The ray starts outside the globe's radius of zoom / pi, so it
	// hits the near side first; at zoom 1 in a window 1000 pixels high that radius is about 318
	// pixels.
	glm::vec3 const origin(((screen.x - size.x / 2.0f) / size.x) * (size.x / size.y), -10.0f * c.zoom,
		-(screen.y - size.y / 2.0f) / size.y);
	float const radius = c.zoom / pi;
	float distance = 0.0f;
	if(!glm::intersectRaySphere(origin, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f), radius * radius, distance))
		return false;
	out = map_of_view_point(c.globe_rotation, origin + glm::vec3(0.0f, 1.0f, 0.0f) * distance);
	return true;
}

bool perspective_screen_to_map(camera_view const& c, glm::vec2 screen, glm::vec2 size, glm::vec2& out) noexcept {
	float const s = std::tan(half_angle) * 0.1f / c.zoom;
	float const dx = ((screen.x - size.x / 2.0f) / (-size.x)) * 2.0f * (size.x / size.y) * s;
	float const dy = ((screen.y - size.y / 2.0f) / (-size.y)) * 2.0f * s;
	glm::vec3 const direction = glm::vec3(dx, dy, -0.1f) / std::sqrt(dx * dx + dy * dy + 0.01f);
	float const radius = 1.0f / pi;
	float distance = 0.0f;
	if(!glm::intersectRaySphere(glm::vec3(0.0f), direction, glm::vec3(0.0f, 0.0f, -camera_distance), radius * radius, distance))
		return false;
	glm::vec3 const p = direction * distance;
	// Moves the hit to the globe's centre and swaps the axes into the view space of
	// globe_screen_to_map, where the near side has negative y.
	out = map_of_view_point(c.globe_rotation, glm::vec3(-p.x, -(p.z + camera_distance), p.y));
	return true;
}

glm::vec3 rotated(camera_view const& c, glm::vec2 map_pos) noexcept {
	return glm::mat3(c.globe_rotation) * globe_point(map_pos);
}

} // namespace

float wrap_unit(float x) noexcept {
	float const r = x - std::floor(x);
	return r < 1.0f ? r : 0.0f;
}

float flat_map_tilt_angle(float zoom, float tilt_factor) noexcept {
	if(zoom <= 5.0f)
		return 0.0f;
	// The sine starts from 0 at zoom 5, so the tilt sets in without a jump; at zoom 75 and factor
	// 0.185 it is about 0.45 radians.
	return (pi / 2.0f) * std::sin((zoom - 5.0f) / 70.0f * tilt_factor * pi / 2.0f);
}

glm::vec3 globe_point(glm::vec2 map_pos) noexcept {
	float const steps = 200.0f * map_pos.x;
	float const a0 = std::floor(steps) * two_pi / 200.0f;
	float const a1 = std::floor(steps + 1.0f) * two_pi / 200.0f;
	// fmod keeps the sign of x while floor goes down, so x must not be negative. At x = 0.2525
	// steps is 50.5, halfway between meridians 50 and 51.
	float const t = std::fmod(steps, 1.0f);
	float const ring = std::sin(pi * map_pos.y);
	return glm::vec3((std::cos(a0) * (1.0f - t) + std::cos(a1) * t) * ring,
		(std::sin(a0) * (1.0f - t) + std::sin(a1) * t) * ring, -std::cos(pi * map_pos.y));
}

glm::mat4 globe_rotation_for(glm::vec2 camera_position) noexcept {
	glm::mat4 const r1 = glm::rotate(glm::mat4(1.0f), (0.25f - camera_position.x) * 2.0f * pi, glm::vec3(0.0f, 0.0f, 1.0f));
	glm::vec4 const v = r1 * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
	// The first turn brings the camera's longitude to +y. This axis is the x axis with that turn
	// undone, so the second turn, applied before r1, acts about the viewer's own x axis and brings
	// the latitude to +y too.
	glm::vec3 const axis = glm::vec3(v.x, -v.y, 0.0f) / glm::length(glm::vec2(v.x, v.y));
	return glm::rotate(r1, (0.5f - camera_position.y) * pi, axis);
}

camera_view camera_of(map_state const& m, world_map const& w, float tilt_factor) noexcept {
	return camera_view{m.camera_position, m.zoom, m.globe_rotation, float(w.size_x), float(w.size_y), tilt_factor};
}

bool screen_to_map(camera_view const& c, glm::vec2 screen, glm::vec2 size, uint8_t setting, glm::vec2& out) noexcept {
	uint8_t const proj = projection_of(setting);
	if(proj == projection::globe)
		return globe_screen_to_map(c, screen, size, out);
	if(proj == projection::globe_perspective)
		return perspective_screen_to_map(c, screen, size, out);
	return flat_screen_to_map(c, screen, size, out);
}

bool map_to_screen(camera_view const& c, glm::vec2 map_pos, glm::vec2 size, uint8_t setting, glm::vec2& out) noexcept {
	uint8_t const proj = projection_of(setting);
	if(proj == projection::globe) {
		glm::vec3 const r = rotated(c, map_pos);
		if(-r.y / pi > 0.0f)
			return false;
		float const u = 0.5f - r.x / pi;
		float const t = 0.5f + r.z / pi;
		out = glm::vec2(((2.0f * u - 1.0f) * c.zoom * (size.y / size.x) + 1.0f) / 2.0f * size.x,
			((2.0f * t - 1.0f) * c.zoom + 1.0f) / 2.0f * size.y);
		return true;
	}
	if(proj == projection::globe_perspective) {
		glm::vec3 const r = rotated(c, map_pos);
		float const f = perspective_focal(c.zoom);
		float const d = r.y / pi - camera_distance;
		float const clip_x = -f * r.x / pi;
		float const clip_y = -f * r.z / pi;
		float const clip_w = -d;
		float const clip_z = -1.1969346f * d - 0.21969347f;
		// At the far plane clip_z equals the eye distance, so this drops exactly the points beyond
		// the horizon. Points outside the window still return true in both globe branches.
		if(clip_z > far_clip)
			return false;
		float const x = clip_x / clip_w;
		float const y = clip_y / clip_w;
		out = glm::vec2(((size.y / size.x) * x + 1.0f) / 2.0f * size.x, (1.0f - y) / 2.0f * size.y);
		return true;
	}
	float const cam_x = wrap_unit(c.camera_position.x);
	float const tilt = flat_map_tilt_angle(c.zoom, c.tilt_factor);
	glm::mat4 const m = projection_matrix(projection::flat, glm::mat4(1.0f), glm::vec2(cam_x - 0.5f, 0.5f - c.camera_position.y),
		(size.y / size.x) * (c.map_width / c.map_height), tilt, c.zoom);
	// Shifts the camera to x = 0.5 and wraps, so a point across the seam lands on its near side:
	// with the camera at 0.95, map x 0.05 becomes 0.6, a tenth to the right.
	glm::vec4 const p = m * glm::vec4(wrap_unit(map_pos.x - (cam_x - 0.5f)), map_pos.y, 0.0f, 1.0f);
	float const x = p.x / (1.0f - p.z);
	float const y = p.y / (1.0f - p.z);
	// The negated form also refuses the NaN a zero divisor can give.
	if(!(x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f))
		return false;
	out = glm::vec2((x + 1.0f) / 2.0f * size.x, (y + 1.0f) / 2.0f * size.y);
	for(int32_t i = 0; i < 2; ++i) {
		if(out[i] >= 16383.5f || out[i] <= -16384.0f || out[i] < 0.0f || out[i] > size[i])
			return false;
	}
	return true;
}

bool screen_to_map(sys::state const& s, glm::vec2 screen, glm::vec2 size, uint8_t proj, glm::vec2& out) noexcept {
	return screen_to_map(camera_of(s.map_view, s.world_map, s.user_settings.map_perspective_factor), screen, size, proj, out);
}

bool map_to_screen(sys::state const& s, glm::vec2 map_pos, glm::vec2 size, glm::vec2& out) noexcept {
	return map_to_screen(camera_of(s.map_view, s.world_map, s.user_settings.map_perspective_factor), map_pos, size,
		s.user_settings.map_projection, out);
}

glm::mat4 projection_matrix(uint8_t proj, glm::mat4 const& view, glm::vec2 offset, float a, float tilt, float zoom) noexcept {
	glm::mat4 m(1.0f);
	float const z = zoom;
	if(proj == projection::globe) {
		m[0][0] = -2.0f * z / (a * pi);
		m[1][1] = 0.0f;
		m[1][2] = 0.04f * z / pi;
		m[2][1] = -2.0f * z / pi;
		m[2][2] = 1.0f;
		m[3][3] = 1.0f;
		return m * view;
	}
	if(proj == projection::flat) {
		m[0][0] = 2.0f * z * a;
		m[3][0] = -z * a;
		m[1][1] = 2.0f * z;
		// offset.x is unused because wrapping cannot be put in a matrix; map_to_screen shifts and
		// wraps x beforehand. The fourth component stays 1, so the caller must divide by 1 - z to
		// get the tilt's perspective.
		m[3][1] = 2.0f * z * offset.y - z;
		m[2][2] = z;
		m[3][3] = 1.0f;
		return glm::rotate(glm::mat4(1.0f), tilt, glm::vec3(1.0f, 0.0f, 0.0f)) * m;
	}
	if(proj == projection::globe_perspective) {
		float const f = perspective_focal(z);
		m[0][0] = -f / (a * pi);
		m[1][1] = 0.0f;
		m[2][1] = -f / pi;
		m[1][2] = -0.3809961f;
		m[2][2] = 0.0f;
		m[3][2] = 1.2166282f;
		m[1][3] = -0.31830987f;
		m[3][3] = 1.2f;
		return m * view;
	}
	// Any other value gets the identity, so pass raw settings through projection_of first.
	return m;
}

} // namespace map
