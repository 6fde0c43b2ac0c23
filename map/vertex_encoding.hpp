// The one encoder of the map's vertex fields: fractions and unit vectors into 16-bit integers, with
// NaN stored as 0 and every value brought into the field's range before it is converted.
#pragma once
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace map {

// Conversions to integers truncate toward zero, so each field is trunc(value x scale) once the value is
// known to be in range.

// trunc(v x 65535), clamped into [0, 65535]: positions that must not wrap (y, markers, the drag box).
inline uint16_t unorm16_clamped(float v) noexcept {
	float const t = v * 65535.0f;
	if(!(t > 0.0f))
		return 0;
	return t >= 65535.0f ? uint16_t(65535) : uint16_t(t);
}
// The low 16 bits of trunc(v x 65535): x positions past the seam wrap to the other side, as distances
// along a line repeat.
inline uint16_t unorm16_wrapped(float v) noexcept {
	float const t = v * 65535.0f;
	if(!(t == t))
		return 0;
	float const bounded = t < -4.0e18f ? -4.0e18f : (t > 4.0e18f ? 4.0e18f : t);
	return uint16_t(uint64_t(int64_t(bounded)));
}
// The low 8 bits of trunc(v x 255): the model vertices' normal bytes.
inline uint8_t unorm8_wrapped(float v) noexcept {
	float const t = v * 255.0f;
	if(!(t == t))
		return 0;
	float const bounded = t < -4.0e18f ? -4.0e18f : (t > 4.0e18f ? 4.0e18f : t);
	return uint8_t(uint64_t(int64_t(bounded)));
}
// trunc(v x 32767), clamped into [-32767, 32767]: unit vector components.
inline int16_t snorm16(float v) noexcept {
	float const t = v * 32767.0f;
	if(!(t == t))
		return 0;
	return t >= 32767.0f ? int16_t(32767) : (t <= -32767.0f ? int16_t(-32767) : int16_t(t));
}
// The unit vector along v; (0, 0) for a vector too short to have a direction (equal points).
inline glm::vec2 normalize_or_zero(glm::vec2 v) noexcept {
	float const l = glm::length(v);
	return l < 1e-12f || !(l == l) ? glm::vec2(0.0f, 0.0f) : v / l;
}

} // namespace map
