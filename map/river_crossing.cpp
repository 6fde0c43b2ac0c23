// Whether the line between two adjacent provinces' mid points crosses a river.
#include <algorithm>
#include <cmath>

#include "map/adjacency.hpp"

namespace map {

namespace {

// Walks the major axis from a to b; at each step looks at five pixels across the line, each clamped
// into the line's own range on the minor axis. `at(major, minor)` answers whether a pixel is river.
template<typename F>
bool walk_line(int32_t a_major, int32_t a_minor, int32_t b_major, int32_t b_minor, F const& at) {
	if(a_major > b_major) {
		std::swap(a_major, b_major);
		std::swap(a_minor, b_minor);
	}
	int32_t const lo = std::min(a_minor, b_minor);
	int32_t const hi = std::max(a_minor, b_minor);
	float const span = float(std::max(1, b_major - a_major));
	for(int32_t m = a_major; m <= b_major; ++m) {
		int32_t const centre = a_minor + int32_t(float(m - a_major) / span * float(b_minor - a_minor));
		for(int32_t k = centre - 2; k <= centre + 2; ++k) {
			if(at(m, std::clamp(k, lo, hi)))
				return true;
		}
	}
	return false;
}

} // namespace

void mark_river_crossing(river_test_context const& ctx, dcon::province_adjacency_id id) {
	auto& c = ctx.state.container;
	auto const a = c.province_adjacency_get_connected_provinces(id, 0);
	auto const b = c.province_adjacency_get_connected_provinces(id, 1);
	if(!a || !b)
		return;
	glm::vec2 const ma = c.province.mid_point[a];
	glm::vec2 const mb = c.province.mid_point[b];
	int32_t const ax = int32_t(std::round(ma.x));
	int32_t const ay = int32_t(std::round(ma.y));
	int32_t const bx = int32_t(std::round(mb.x));
	int32_t const by = int32_t(std::round(mb.y));
	auto river = [&](int32_t x, int32_t y) {
		if(x < 0 || y < 0 || x >= ctx.width || y >= ctx.height)
			return false;
		return ctx.river_classes[size_t(x) + size_t(y) * size_t(ctx.width)] < 16;
	};
	bool const crosses = std::abs(ax - bx) > std::abs(ay - by)
		? walk_line(ax, ay, bx, by, [&](int32_t m, int32_t n) { return river(m, n); })
		: walk_line(ay, ax, by, bx, [&](int32_t m, int32_t n) { return river(n, m); });
	if(crosses)
		c.province_adjacency.type[id] = uint8_t(c.province_adjacency.type[id] | adjacency_type::river_crossing);
}

} // namespace map
