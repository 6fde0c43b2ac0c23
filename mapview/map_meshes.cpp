// The map's fixed meshes on the processor.
#include "mapview/map_meshes.hpp"

#include "map/vertex_encoding.hpp"

namespace map {

namespace {

// The step counts are one less than the columns or rows, so the last vertex lands on 1.0. Vertices
// go row by row, which the index builders rely on.
void build_grid(std::vector<std::array<uint16_t, 2>>& vertices, uint32_t columns, uint32_t rows, float x_steps,
	float y_steps) {
	vertices.clear();
	vertices.reserve(size_t(columns) * rows);
	for(uint32_t i = 0; i < rows; ++i)
		for(uint32_t j = 0; j < columns; ++j)
			vertices.push_back({unorm16_clamped(float(j) / x_steps), unorm16_clamped(float(i) / y_steps)});
}

} // namespace

void build_flat_map_vertices(std::vector<std::array<uint16_t, 2>>& vertices) {
	build_grid(vertices, flat_map_columns, 2, float(flat_map_columns - 1), 1.0f);
}

void build_flat_map_indices(std::vector<uint16_t>& indices) {
	indices.clear();
	// Two opening indices, a pair for each of the 42 columns left, and the restart: 2 + 84 + 1 =
	// 87.
	indices.reserve(2 * flat_map_columns + 1);
	indices.push_back(uint16_t(flat_map_columns));
	indices.push_back(0);
	for(uint32_t i = 0; i + 1 < flat_map_columns; ++i) {
		indices.push_back(uint16_t(i + flat_map_columns + 1));
		indices.push_back(uint16_t(i + 1));
	}
	indices.push_back(restart_index);
}

void build_globe_map_vertices(std::vector<std::array<uint16_t, 2>>& vertices) {
	float const steps = float(globe_map_columns - 1);
	build_grid(vertices, globe_map_columns, globe_map_columns, steps, steps);
}

void build_globe_map_indices(std::vector<uint16_t>& indices) {
	indices.clear();
	// Each of the 200 strips takes 403 indices, 80600 in all. The highest vertex is 201 * 201 - 1
	// = 40400, which fits 16 bits and stays clear of the restart index.
	indices.reserve(size_t(globe_map_columns - 1) * (2 * globe_map_columns + 1));
	for(uint32_t f = 0; f + 1 < globe_map_columns; ++f) {
		uint32_t const g = (f + 1) * globe_map_columns;
		uint32_t const o = f * globe_map_columns;
		indices.push_back(uint16_t(g));
		indices.push_back(uint16_t(o));
		for(uint32_t k = 1; k < globe_map_columns; ++k) {
			indices.push_back(uint16_t(g + k));
			indices.push_back(uint16_t(o + k));
		}
		indices.push_back(restart_index);
	}
}

void add_drag_box_edge(std::vector<std::array<uint16_t, 2>>& vertices, glm::vec2 a, glm::vec2 b, glm::vec2 pixel,
	bool vertical) {
	glm::vec2 offset;
	// a and b are moved apart along the edge, while offset widens it across; vertical decides
	// which axis is which.
	if(vertical) {
		a.y -= pixel.y;
		b.y += pixel.y;
		offset = glm::vec2(pixel.x, 0.0f);
	} else {
		a.x -= pixel.x;
		b.x += pixel.x;
		offset = glm::vec2(0.0f, pixel.y);
	}
	// Two triangles that share the diagonal from b - offset to a + offset, so those two corners
	// appear twice.
	glm::vec2 const corners[6] = {{a.x + offset.x, a.y - offset.y}, {a.x - offset.x, a.y + offset.y},
		{b.x - offset.x, b.y + offset.y}, {b.x - offset.x, b.y + offset.y}, {b.x + offset.x, b.y - offset.y},
		{a.x + offset.x, a.y - offset.y}};
	for(auto const& c : corners)
		vertices.push_back({unorm16_clamped(c.x), unorm16_clamped(c.y)});
}

} // namespace map
