// The railroad network mesh.
#include "mapview/railroads.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/interface/interface_records.hpp"
#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "map/line_mesh.hpp"
#include "mapview/unit_arrows.hpp"
#include "map/vertex_encoding.hpp"

namespace map {

namespace {

// Turns the provinces' railroad levels into lines of points, then into vertex strips. The
// collecting pass first walks chains from province to nearest unvisited neighbour, then adds
// single-link spurs for what the chains left unused; the two passes share the visited and used
// flags of railroad_walk and the chain end flags, so the spurs must come second. The lines lie end
// to end in railroad_points, with railroad_line_firsts marking where each begins, and
// build_railroad_mesh needs nothing else but the map size.
bool has_railroad(sys::state const& s, dcon::province_id p) noexcept {
	return provinces::building_level(s, p, economy::province_building_type::railroad) != 0;
}

dcon::province_id other_end(sys::state const& s, dcon::province_adjacency_id j, dcon::province_id a) noexcept {
	// Does not check that a belongs to j: if it is neither end, the first end is returned.
	auto const first = s.container.province_adjacency_get_connected_provinces(j, 0);
	return first == a ? s.container.province_adjacency_get_connected_provinces(j, 1) : first;
}

glm::vec2 mid(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province.mid_point[p];
}

// The adjacencies of v in its list order, stably sorted by distance.
void sort_by_distance(sys::state const& s, std::vector<dcon::province_adjacency_id>& list) {
	std::stable_sort(list.begin(), list.end(), [&](auto x, auto y) {
		return s.container.province_adjacency.distance[x] < s.container.province_adjacency.distance[y];
	});
}

} // namespace

void build_railroad_mesh(display_data& d) {
	d.railroad_vertices.clear();
	d.railroad_starts.clear();
	d.railroad_counts.clear();
	float const w = d.railroad_map_size.x;
	float const h = d.railroad_map_size.y;
	auto const& points = d.railroad_points;
	auto const& firsts = d.railroad_line_firsts;
	for(size_t l = 0; l < firsts.size(); ++l) {
		size_t const first = firsts[l];
		size_t const end = l + 1 < firsts.size() ? firsts[l + 1] : points.size();
		// Leaves before anything is pushed, so starts and counts stay paired.
		// collect_railroad_lines meets the minimum, since a link between two provinces already
		// gives three points: mid, jittered middle, mid.
		if(end - first < 3)
			continue;
		auto const p = [&](size_t i) { return points[first + i]; };
		// Moves a point by whole map widths next to x, so directions and curves take the short way
		// across the seam.
		auto const copy_near = [&](glm::vec2 q, float x) { return glm::vec2(nearest_horizontal_copy(q.x, x, w), q.y); };
		size_t const m = end - first - 1;
		int32_t const start = int32_t(d.railroad_vertices.size());
		d.railroad_starts.push_back(start);
		float distance = 0.0f;
		glm::vec2 b = p(m);
		glm::vec2 const dir = normalize_or_zero(copy_near(p(m - 1), b.x) - b);
		d.railroad_vertices.push_back(line_vertex(b, glm::vec2(-dir.y, dir.x), 0, 0.0f, w, h));
		d.railroad_vertices.push_back(line_vertex(b, glm::vec2(dir.y, -dir.x), 255, 0.0f, w, h));
		glm::vec2 start_dir = dir;
		// Walks from the last point to the first: b is where the piece starts, o where it ends and
		// r the point after that.
		for(size_t i = m; i >= 1; --i) {
			glm::vec2 const o = copy_near(p(i - 1), b.x);
			glm::vec2 end_dir;
			if(i == 1) {
				end_dir = normalize_or_zero(b - o);
			} else {
				glm::vec2 const r = copy_near(p(i - 2), o.x);
				glm::vec2 const a = normalize_or_zero(o - b);
				glm::vec2 const bb = normalize_or_zero(o - r);
				// a runs into o and bb from r back to o, so their sum is square to the line's
				// tangent at o. With b (0, 0), o (1, 0) and r (1, 1) the sum is (1, -1), and the
				// perpendicular, turned to point backwards, is (-0.71, -0.71).
				glm::vec2 const s = a + bb;
				float const ls = glm::length(s);
				// On a straight run a and bb cancel out and leave nothing to normalise; the
				// tangent is then simply a reversed.
				if(ls < 0.00001f) {
					end_dir = -a;
				} else {
					end_dir = glm::vec2(-s.y, s.x) / ls;
					if(glm::dot(end_dir, a) > 0.0f)
						end_dir = -end_dir;
				}
			}
			append_line_curve(d.railroad_vertices, b, o, start_dir, end_dir, w, h, 12, distance);
			// The next piece leaves along the tangent this one arrived on, which keeps the joint
			// free of a kink.
			start_dir = -end_dir;
			b = p(i - 1);
		}
		d.railroad_counts.push_back(int32_t(d.railroad_vertices.size()) - start);
	}
}

bool railroad_link_usable(sys::state const& s, dcon::province_id a, dcon::province_adjacency_id j, dcon::province_id& other) noexcept {
	// other is written before any test, so it may be invalid when the result is false. Whether a
	// itself has a railroad is left to the caller.
	other = other_end(s, j, a);
	if(!other || !s.container.province_is_valid(other) || !has_railroad(s, other))
		return false;
	uint8_t const type = s.container.province_adjacency.type[j];
	if((type & 8) != 0 || (type & 16) != 0)
		return false;
	// The mid points are compared without wrapping: on a map 4000 wide the limit is 500, so x 100
	// and 3900 are refused though they are near across the seam. Long links elsewhere are refused
	// too.
	return std::fabs(mid(s, a).x - mid(s, other).x) <= float(s.world_map.size_x) * 0.125f;
}

void add_railroad_step(sys::state const& s, std::vector<glm::vec2>& points, dcon::province_id a, dcon::province_id b) {
	glm::vec2 const ma = mid(s, a);
	glm::vec2 const mb = mid(s, b);
	points.push_back(ma);
	uint32_t const ia = uint32_t(a.index());
	uint32_t const r = uint32_t(rng::random64_with_counter(s, ia, ia ^ uint32_t(b.index())));
	// The shift leaves 13 bits, 0 to 8191, so g runs from 0 to just under 4. It is not negative,
	// so the push is to one side of the direction from a to b.
	float const g = float(r >> 19) * (1.0f / 2048.0f);
	glm::vec2 const delta = mb - ma;
	// The mid point of b is not added: the next step adds it as its own start, and the caller must
	// add it after the last one.
	points.push_back((ma + mb) / 2.0f + g * normalize_or_zero(glm::vec2(-delta.y, delta.x)));
}

bool extend_railroad_chain(sys::state const& s, railroad_walk& walk, std::vector<dcon::province_id>& chain, dcon::province_id a) {
	if(!has_railroad(s, a) || walk.visited[size_t(a.index())])
		return false;
	// Each step goes on to the nearest unvisited railroad neighbour, which always extends the chain, so
	// the walk never has to come back: a loop in place of the recursion it stands for.
	while(true) {
		// Marking before the search keeps a from being chosen again and bounds the loop by the
		// number of provinces.
		walk.visited[size_t(a.index())] = 1;
		chain.push_back(a);
		dcon::province_adjacency_id best;
		dcon::province_id best_other;
		float best_distance = 0.0f;
		for(auto j : s.container.province_adjacency_of_connected_provinces(a)) {
			dcon::province_id b;
			if(!railroad_link_usable(s, a, j, b) || walk.visited[size_t(b.index())])
				continue;
			float const dist = s.container.province_adjacency.distance[j];
			// The strict comparison keeps the first of equally distant neighbours.
			if(!best || dist < best_distance) {
				best = j;
				best_other = b;
				best_distance = dist;
			}
		}
		if(!best)
			return true;
		walk.used_adjacency[size_t(best.index())] = 1;
		a = best_other;
	}
}

void collect_railroad_lines(display_data& d, sys::state const& s) {
	auto const& c = s.container;
	uint32_t const count = c.province_size();
	railroad_walk walk{std::vector<uint8_t>(count, 0), std::vector<uint8_t>(c.province_adjacency_size(), 0)};
	std::vector<uint8_t> chain_end(count, 0);
	auto& points = d.railroad_points;
	auto& firsts = d.railroad_line_firsts;
	points.clear();
	firsts.clear();
	d.railroad_map_size = glm::vec2(float(s.world_map.size_x), float(s.world_map.size_y));
	std::vector<dcon::province_id> chain;
	auto const begin_line = [&] { firsts.push_back(uint32_t(points.size())); };

	if(s.world_map.size_x != 0 && s.world_map.size_y != 0) {
		for(auto a : c.province_range()) {
			chain.clear();
			// A province without usable neighbours gives a chain of one. It gets no line here but
			// stays marked visited, so the spur pass still looks at it.
			if(!extend_railroad_chain(s, walk, chain, a) || chain.size() < 2)
				continue;
			begin_line();
			for(size_t i = 0; i + 1 < chain.size(); ++i)
				add_railroad_step(s, points, chain[i], chain[i + 1]);
			points.push_back(mid(s, chain.back()));
			chain_end[size_t(chain.front().index())] = 1;
			chain_end[size_t(chain.back().index())] = 1;
		}

		std::vector<dcon::province_adjacency_id> spurs;
		for(auto v : c.province_range()) {
			if(!walk.visited[size_t(v.index())])
				continue;
			bool const v_end = chain_end[size_t(v.index())] != 0;
			auto const state = c.province.state_membership[v];
			// The product is truncated: an efficiency of 0.8 gives 2.2, so 2 links, which a chain
			// end raises to 3.
			int32_t allowed = std::max(int32_t(provinces::state_admin_efficiency(s, state) * 2.75f), v_end ? 3 : 1);
			spurs.clear();
			for(auto j : c.province_adjacency_of_connected_provinces(v)) {
				if(allowed == 0)
					break;
				dcon::province_id b;
				if(!railroad_link_usable(s, v, j, b))
					continue;
				// Every usable link spends the allowance, even one a chain already uses, and in
				// list order rather than by distance.
				--allowed;
				// A province inside a chain leaves links to chain ends alone; the end can claim
				// them on its own turn. Marking the link used keeps the other side from laying it
				// twice.
				if(!walk.used_adjacency[size_t(j.index())] && (v_end || !chain_end[size_t(b.index())])) {
					walk.used_adjacency[size_t(j.index())] = 1;
					spurs.push_back(j);
				}
			}
			// The choice is already made, so the sort affects only the order in which the spurs
			// are stored.
			sort_by_distance(s, spurs);
			for(auto j : spurs) {
				auto const b = other_end(s, j, v);
				begin_line();
				add_railroad_step(s, points, v, b);
				points.push_back(mid(s, b));
			}
		}
	}
}

void update_railroads(display_data& d, sys::state const& s) {
	collect_railroad_lines(d, s);
	build_railroad_mesh(d);
}

} // namespace map
