// Textured line meshes: pairs and Bezier curves.
#include "map/line_mesh.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "map/vertex_encoding.hpp"

namespace map {

glm::vec2 bezier(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) noexcept {
	float const u = 1.0f - t;
	return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

glm::vec2 bend_normal(glm::vec2 b0, glm::vec2 b1, glm::vec2 b2) noexcept {
	glm::vec2 const f = normalize_or_zero(b1 - b0);
	glm::vec2 const left{-f.y, f.x};
	// On a straight path the two unit vectors cancel, so the sum has no usable direction and the
	// left normal stands in. For (0,0), (1,0), (1,1) the sum is (1,-1), which lies right of
	// travel, so it is flipped to about (-0.71, 0.71).
	glm::vec2 const s = normalize_or_zero(b1 - b2) + normalize_or_zero(b1 - b0);
	float const ls = glm::length(s);
	if(ls < 0.00001f)
		return left;
	glm::vec2 const normal = s / ls;
	return glm::dot(normal, left) < 0.0f ? -normal : normal;
}

textured_line_vertex line_vertex(glm::vec2 p, glm::vec2 normal, uint8_t side, float distance, float width, float height) noexcept {
	textured_line_vertex v;
	v.position = {unorm16_wrapped(p.x / width), unorm16_clamped(p.y / height)};
	v.normal = {snorm16(normal.x), snorm16(normal.y)};
	v.side = side;
	v.distance = unorm16_wrapped(distance);
	return v;
}

void append_line_pair(std::vector<textured_line_vertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 m, float width,
	float height, float& distance) {
	// On a map 200 by 100, ten pixels along either axis add 0.05, so texture spacing does not
	// depend on direction there.
	float const dx = 2.0f * (a.x - b.x) / width;
	float const dy = (a.y - b.y) / height;
	distance += 0.5f * std::sqrt(dx * dx + dy * dy);
	out.push_back(line_vertex(b, m, 0, distance, width, height));
	out.push_back(line_vertex(b, -m, 255, distance, width, height));
}

void append_line_curve(std::vector<textured_line_vertex>& out, glm::vec2 p0, glm::vec2 p3, glm::vec2 d0, glm::vec2 d3,
	float width, float height, int32_t k, float& distance) {
	// Keeps the division by k valid; k = 1 skips the loop and emits only the closing pair.
	if(k < 1)
		return;
	float const l = 0.3f * glm::length(p3 - p0);
	glm::vec2 const p1 = p0 + d0 * l;
	glm::vec2 const p2 = p3 + d3 * l;
	auto at = [&](int32_t i) { return bezier(p0, p1, p2, p3, float(i) / float(k)); };
	// Each normal needs the point after it, so k = 4 gives pairs at t = 1/4, 1/2 and 3/4 here.
	for(int32_t i = 0; i + 2 <= k; ++i) {
		glm::vec2 const b0 = at(i);
		glm::vec2 const b1 = at(i + 1);
		glm::vec2 const b2 = at(i + 2);
		glm::vec2 const normal = bend_normal(b0, b1, b2);
		append_line_pair(out, b0, b1, normal, width, height, distance);
	}
	// Travel at p3 runs along -d3, whose left normal is (d3.y, -d3.x), keeping both sides
	// consistent with the earlier pairs.
	append_line_pair(out, at(k - 1), p3, glm::vec2(d3.y, -d3.x), width, height, distance);
}

} // namespace map
