// Province borders and coast lines traced along pixel edges into triangle strips.
//
// Edges are addressed by (x, a), a being a doubled row index: a = 2y is the vertical edge on the left
// of pixel (x, y), between (x - 1, y) and (x, y); a = 2y + 1 the horizontal edge below pixel (x, y),
// between (x, y) and (x, y + 1). Columns wrap east to west, so x may run below 0 or past the width
// while a line is traced across the seam. Edges outside the rows of the map are never accepted.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "map/map_loading.hpp"
#include "core/world_map.hpp"

namespace map {

// One visited bit per edge: 2 x size_x x size_y bits, all clear when made.
class edge_set {
public:
	edge_set(uint32_t size_x, uint32_t size_y)
		: width(size_x), bits((size_t(size_x) * size_y * 2 + 63) / 64, 0) { }
	// Tasks that set different edges may share a word: the bits are read and set atomically.
	bool test(int32_t x, int32_t a) const noexcept {
		size_t const i = index(x, a);
		return (__atomic_load_n(&bits[i / 64], __ATOMIC_RELAXED) >> (i % 64)) & 1;
	}
	void set(int32_t x, int32_t a) noexcept {
		size_t const i = index(x, a);
		(void)__atomic_fetch_or(&bits[i / 64], uint64_t(1) << (i % 64), __ATOMIC_RELAXED);
	}

private:
	size_t index(int32_t x, int32_t a) const noexcept {
		int32_t const w = int32_t(width);
		int32_t const col = (x >= 0 && x < w) ? x : ((x % w) + w) % w;
		return size_t(col) + size_t(a) * width;
	}
	uint32_t width;
	std::vector<uint64_t> bits;
};

// The province id value at (x, y): the column wraps, the row is clamped into the map.
inline uint16_t province_at(world_map const& d, int32_t x, int32_t y) noexcept {
	int32_t const w = int32_t(d.size_x);
	int32_t const h = int32_t(d.size_y);
	int32_t const col = (x >= 0 && x < w) ? x : ((x % w) + w) % w; // divisions only off the map
	int32_t const row = y < 0 ? 0 : (y >= h ? h - 1 : y);
	return d.province_id_map[size_t(col) + size_t(row) * size_t(w)];
}

inline bool is_coast_edge(sys::state const& s, uint16_t a, uint16_t b) noexcept {
	return is_water(s, a) != is_water(s, b);
}

// Fills border_records (one per adjacency row, plus one more per further piece of a broken border)
// and border_vertices. A boundary between two provinces without an adjacency row is not drawn.
// The pairs are traced side by side; the records and vertices are those of the one pass over the
// pixels in order.
void make_province_borders(world_map& d, sys::state const& s, edge_set& visited);
void make_province_borders_in_one_pass(world_map& d, sys::state const& s, edge_set& visited);
// One border polyline between provinces a and b from the start edge (x, a_index): from one end
// corner through the edge midpoints to the other.
std::vector<glm::vec2> trace_border(world_map const& d, edge_set& visited, uint16_t a, uint16_t b,
	int32_t x, int32_t a_index);
void make_border_strip(world_map& d, std::vector<glm::vec2> const& points);
void append_border_strip(std::vector<border_vertex>& out, world_map const& d, std::vector<glm::vec2> const& points);

// Fills coastal_vertices, coastal_starts and coastal_counts.
void make_coastline_meshes(world_map& d, sys::state const& s, edge_set& visited);
std::vector<glm::vec2> trace_coast(world_map const& d, sys::state const& s, edge_set& visited, int32_t x, int32_t a_index);
void make_coast_strip(world_map& d, std::vector<glm::vec2> const& points);

} // namespace map
