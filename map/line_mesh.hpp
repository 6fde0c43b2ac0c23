// Textured line meshes: smooth curves through map points as triangle strips of textured_line_vertex,
// with side normals mitred at the joints and a distance that runs along the line. Rivers and railroads
// are built from them; the callers emit each line's first vertex pair and record its start and count.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "core/world_map.hpp"

namespace map {

// The cubic Bezier curve of four points at t.
glm::vec2 bezier(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) noexcept;
// The normal at b1 of the path b0, b1, b2: the bisector of the turn, on the left of b0 -> b1; the
// left normal itself where the path runs straight on (or a segment has no length).
glm::vec2 bend_normal(glm::vec2 b0, glm::vec2 b1, glm::vec2 b2) noexcept;

// One vertex at a point of the map (pixels) with a side normal, side byte and running distance.
textured_line_vertex line_vertex(glm::vec2 p, glm::vec2 normal, uint8_t side, float distance, float width, float height) noexcept;

// Ends the piece from a to b: the running distance grows by half the piece's length (horizontal
// differences counted double), then the pair at b with normals m and -m.
void append_line_pair(std::vector<textured_line_vertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 m, float width,
	float height, float& distance);

// The curve from p0 to p3 as k pieces (k pairs, none at p0). d0 is the unit direction leaving p0, d3 the
// unit direction pointing back from p3 along the incoming line.
void append_line_curve(std::vector<textured_line_vertex>& out, glm::vec2 p0, glm::vec2 p3, glm::vec2 d0, glm::vec2 d3,
	float width, float height, int32_t k, float& distance);

} // namespace map
