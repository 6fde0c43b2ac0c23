// Movement arrows and map markers.
#include "mapview/unit_arrows.hpp"

#include <cmath>
#include <span>

#include <glm/geometric.hpp>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/military/movement.hpp"
#include "map/line_mesh.hpp"
#include "map/vertex_encoding.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"

namespace map {

namespace {

// The kind is stored in each vertex. Only a path's first pair can be under way; the pairs after it
// are untravelled, travelled or head.
constexpr uint8_t kind_untravelled = 0;
constexpr uint8_t kind_under_way = 2;
constexpr uint8_t kind_travelled = 128;
constexpr uint8_t kind_head = 192;
// Compared with the length of the sum of two unit vectors at a joint, which nears 0 as the path
// runs straight on and reaches 2 when it doubles back.
constexpr float army_straightness = 0.00001f;
constexpr float navy_straightness = 0.0001f;

// Writes one path's strip into the group it refers to. Vertices go in as pairs at one point with
// opposite normals, and close_filled_run relies on that pairing. Width and height are divisors, so
// both must be nonzero.
struct arrow_builder {
	arrow_group& group;
	float width;
	float height;

	// A vertex at a point given as map fractions.
	void push(glm::vec2 f, glm::vec2 normal, glm::vec2 direction, glm::vec2 tex, uint8_t kind) {
		unit_arrow_vertex v;
		// Nearest-copy shifting can put x outside 0 to 1, hence the wrapping conversion: on a map
		// 1000 wide, x = -10 gives -0.01, the same place as 0.99. The map doesn't repeat
		// vertically, so y is clamped.
		v.position = {unorm16_wrapped(f.x), unorm16_clamped(f.y)};
		v.normal = {snorm16(normal.x), snorm16(normal.y)};
		v.direction = {snorm16(direction.x), snorm16(direction.y)};
		v.texture = {unorm16_clamped(tex.x), unorm16_clamped(tex.y)};
		v.kind = kind;
		group.vertices.push_back(v);
	}
	void pair(glm::vec2 f, glm::vec2 normal, glm::vec2 direction, uint8_t kind) {
		push(f, normal, direction, {1.0f, 0.0f}, kind);
		push(f, -normal, direction, {1.0f, 1.0f}, kind);
	}
	glm::vec2 fraction(glm::vec2 p) const noexcept {
		return glm::vec2(p.x / width, p.y / height);
	}
	// Before an unfilled piece or the head, a filled run ends with a copy of its last pair as unfilled.
	void close_filled_run() {
		auto& v = group.vertices;
		if(!v.empty() && v.back().kind == kind_travelled) {
			// The path's starting pair is already in the group, so two vertices exist whenever the
			// last one is travelled.
			unit_arrow_vertex a = v[v.size() - 2];
			unit_arrow_vertex b = v[v.size() - 1];
			a.kind = kind_untravelled;
			b.kind = kind_untravelled;
			v.push_back(a);
			v.push_back(b);
		}
	}

	// Adds the piece from a to b, whose starting pair the previous call left in the strip. Normal
	// m belongs to the end b; fill is the travelled share of this piece alone.
	void sub_segment(glm::vec2 a, glm::vec2 b, glm::vec2 m, float fill, bool last) {
		glm::vec2 const d = normalize_or_zero(b - a);
		glm::vec2 const q{-d.y, d.x};
		glm::vec2 const fb = fraction(b);
		if(fill <= 0.0f) {
			close_filled_run();
			pair(fb, m, -d, kind_untravelled);
		} else if(fill < 1.0f) {
			glm::vec2 const fa = fraction(a);
			glm::vec2 const mid = fa + (fb - fa) * fill;
			// Two pairs at the same point, one of each kind, make the change of kind fall exactly
			// at the travelled share instead of spreading over the piece.
			pair(mid, q, -d, kind_travelled);
			pair(mid, q, -d, kind_untravelled);
			pair(fb, m, -d, kind_untravelled);
		} else {
			pair(fb, m, -d, kind_travelled);
		}
		if(last) {
			// The head pair repeats the end point, so a filled run is closed first; otherwise
			// travelled and head vertices would share a triangle.
			close_filled_run();
			pair(fb, m, -d, kind_head);
		}
	}

	// Draws one leg as a cubic Bezier in twelve pieces. d0 points forwards out of p0 and d3
	// backwards out of p3, so both control points lie between the ends, 0.3 of the chord away from
	// them.
	void curve(glm::vec2 p0, glm::vec2 p3, glm::vec2 d0, glm::vec2 d3, float progress, bool last) {
		float const l = 0.3f * glm::length(p3 - p0);
		glm::vec2 const p1 = p0 + d0 * l;
		glm::vec2 const p2 = p3 + d3 * l;
		// Eleven pieces only: each normal needs the point after the piece's end, and at i = 10
		// that point is already t = 1. The twelfth piece follows the loop.
		for(int32_t i = 0; i <= 10; ++i) {
			glm::vec2 const b0 = bezier(p0, p1, p2, p3, float(i) / 12.0f);
			glm::vec2 const b1 = bezier(p0, p1, p2, p3, float(i + 1) / 12.0f);
			glm::vec2 const b2 = bezier(p0, p1, p2, p3, float(i + 2) / 12.0f);
			glm::vec2 const normal = bend_normal(b0, b1, b2);
			float fill = 0.0f;
			if(progress > 0.0f) {
				float const lo = float(i) / 12.0f;
				float const hi = float(i + 1) / 12.0f;
				// Turns the leg's progress into this piece's share. With progress 0.3, pieces 0 to
				// 2 are full, piece 3 (0.25 to 0.333) gets 0.05 * 12 = 0.6, and later ones get 0.
				fill = progress >= hi ? 1.0f : (lo > progress ? 0.0f : (progress - lo) * 12.0f);
			}
			sub_segment(b0, b1, normal, fill, false);
		}
		// The Bezier weights at t = 11/12, for instance (1/12)^3 = 0.0005787 for p0, so this is
		// the point where the loop's last piece ended.
		glm::vec2 const b11 = 0.0005787033f * p0 + 0.019097213f * p1 + 0.2100694f * p2 + 0.77025467f * p3;
		float fill = 0.0f;
		if(progress > 0.0f)
			fill = progress >= 1.0f ? 1.0f : (progress < 0.9166667f ? 0.0f : (progress - 0.9166667f) * 12.0f);
		// No point follows p3, so the normal is the end tangent turned a quarter, on the same side
		// as q in sub_segment.
		sub_segment(b11, p3, glm::vec2(d3.y, -d3.x), fill, last);
	}
};

// Two triangles forming a square 8 map pixels wide, centred on p.
void add_marker(std::vector<screen_quad_vertex>& out, glm::vec2 p, float w, float h) {
	auto v = [&](float dx, float dy, float u, float t) {
		out.push_back(screen_quad_vertex{{unorm16_clamped((p.x + dx) / w), unorm16_clamped((p.y + dy) / h)},
			{unorm16_clamped(u), unorm16_clamped(t)}});
	};
	v(-4.0f, -4.0f, 0.0f, 0.0f);
	v(4.0f, -4.0f, 1.0f, 0.0f);
	v(4.0f, 4.0f, 1.0f, 1.0f);
	v(4.0f, 4.0f, 1.0f, 1.0f);
	v(-4.0f, 4.0f, 0.0f, 1.0f);
	v(-4.0f, -4.0f, 0.0f, 0.0f);
}

glm::vec2 mid_point(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_is_valid(p) ? glm::vec2(s.container.province.mid_point[p]) : glm::vec2(0.0f, 0.0f);
}

} // namespace

// Lets a path cross the map's side seam the short way. With width 1000, x = 990 and reference 10,
// the candidates are 1990, -10 and 990, and -10 wins at distance 20. The strict comparisons settle
// the ties.
float nearest_horizontal_copy(float x, float reference, float width) noexcept {
	float best = x + width;
	float best_distance = std::fabs(best - reference);
	float const west = x - width;
	if(std::fabs(west - reference) < best_distance) {
		best = west;
		best_distance = std::fabs(west - reference);
	}
	if(std::fabs(x - reference) < best_distance)
		best = x;
	return best;
}

float leg_progress(sys::date arrival, sys::date today, sys::date next_arrival) noexcept {
	// Also keeps the division below from having a zero divisor.
	if(next_arrival == today)
		return 1.0f;
	uint32_t const remaining = arrival.value - today.value;
	uint32_t const whole = next_arrival.value - today.value;
	// With arrival 3 days off and a whole leg of 10 days, the result is 0.7. It goes negative when
	// more remains than the whole leg takes, which the callers' progress > 0 tests read as nothing
	// travelled.
	return float(1.0 - double(remaining) / double(whole));
}

void append_arrow_path(arrow_group& g, float width, float height, glm::vec2 start, std::span<glm::vec2 const> points,
	float progress, float straightness) {
	int32_t const first = int32_t(g.vertices.size());
	// A start and a count are added even for an empty path, with count 0, so the two lists stay
	// parallel.
	g.starts.push_back(first);
	if(!points.empty()) {
		arrow_builder b{g, width, height};
		glm::vec2 n = points.back();
		n.x = nearest_horizontal_copy(n.x, start.x, width);
		glm::vec2 const dir = normalize_or_zero(n - start);
		glm::vec2 const q0{-dir.y, dir.x};
		uint8_t const kind = progress > 0.0f ? kind_under_way : kind_untravelled;
		glm::vec2 const fs = b.fraction(start);
		b.push(fs, q0, {0.0f, 0.0f}, {0.0f, 0.0f}, kind);
		b.push(fs, -q0, {0.0f, 0.0f}, {0.0f, 1.0f}, kind);

		glm::vec2 prev = start;
		glm::vec2 prev_dir = dir;
		// Runs backwards because the destination is stored first; the leg drawn first is the one
		// to points.back().
		for(size_t k = points.size(); k-- > 0;) {
			glm::vec2 const here = points[k];
			glm::vec2 cur = here;
			cur.x = nearest_horizontal_copy(cur.x, prev.x, width);
			glm::vec2 back;
			if(k > 0) {
				glm::vec2 nxt = points[k - 1];
				nxt.x = nearest_horizontal_copy(nxt.x, cur.x, width);
				glm::vec2 const a = normalize_or_zero(cur - prev);
				glm::vec2 const bb = normalize_or_zero(cur - nxt);
				// Here a points into the joint from the previous point and bb from the next one,
				// so their sum lies along the bisector, and vanishes when the path goes straight
				// on.
				glm::vec2 const s = a + bb;
				float const ls = glm::length(s);
				if(ls < straightness) {
					back = -a;
				} else {
					// The tangent is perpendicular to the bisector and flipped to face backwards.
					// Going east then towards +y, a = (1,0), bb = (0,-1) and s = (1,-1);
					// (0.71,0.71) flips to (-0.71,-0.71), so the path passes the joint diagonally.
					back = glm::vec2(-s.y, s.x) / ls;
					if(glm::dot(back, a) > 0.0f)
						back = -back;
				}
			} else {
				back = normalize_or_zero(prev - cur);
			}
			// Only the leg under way gets progress, and only the destination's leg gets the head.
			b.curve(prev, cur, prev_dir, back, k + 1 == points.size() ? progress : 0.0f, k == 0);
			// Leaving along the opposite of the arrival tangent keeps the joint free of a kink.
			prev_dir = -back;
			prev = here; // the next curve starts at the unshifted point
		}
	}
	g.counts.push_back(int32_t(g.vertices.size()) - first);
}

glm::vec2 get_port_location(sys::state const& s, dcon::province_id p) noexcept {
	auto const& c = s.container;
	auto const& d = s.world_map;
	if(!c.province_is_valid(p))
		return {0.0f, 0.0f};
	auto const port = c.province.port_to[p];
	if(!port)
		return {0.0f, 0.0f};
	auto const adj = c.find_province_adjacency(p, port);
	if(!adj || size_t(adj.index()) >= d.border_records.size())
		return {0.0f, 0.0f};
	auto const& record = d.border_records[size_t(adj.index())];
	// The sum is 64-bit so it can't overflow before the range check: first 100 and count 5 give
	// vertex 102.
	int64_t const at = int64_t(record.first) + record.count / 2;
	if(record.count <= 0 || at < 0 || size_t(at) >= d.border_vertices.size())
		return {0.0f, 0.0f};
	auto const& v = d.border_vertices[size_t(at)];
	// Undoes the 16-bit encoding, where 65535 stands for the full map width or height.
	return glm::vec2(float(v.position[0]) / 65535.0f * float(d.size_x), float(v.position[1]) / 65535.0f * float(d.size_y));
}

glm::vec2 get_navy_position(sys::state const& s, dcon::province_id p) noexcept {
	return provinces::is_sea(s, p) ? mid_point(s, p) : get_port_location(s, p);
}

void update_unit_arrows(sys::state const& s, display_data& d) {
	auto const& c = s.container;
	for(auto& g : d.unit_arrows) {
		g.vertices.clear();
		g.starts.clear();
		g.counts.clear();
	}
	d.selection_markers.clear();
	d.capital_markers.clear();
	// Comes after the clearing, so without a map the lists end up empty rather than stale, and
	// nothing is divided by a zero size.
	if(s.world_map.size_x == 0 || s.world_map.size_y == 0)
		return;
	float const w = float(s.world_map.size_x);
	float const h = float(s.world_map.size_y);
	auto const player = s.local_player_nation;
	auto group = [&](arrow_kind k) -> arrow_group& { return d.unit_arrows[size_t(k)]; };
	std::vector<glm::vec2> points;

	for(auto a : s.selected_armies) {
		if(!c.army_is_valid(a))
			continue;
		auto const location = c.army_location.location[a];
		glm::vec2 const start = mid_point(s, location);
		add_marker(d.selection_markers, start, w, h);
		auto const path = c.army.path.get(a);
		if(path.empty())
			continue;
		arrow_kind kind;
		// Retreat or a black flag decides the kind before war or AI control is looked at.
		if(c.army.black_flag.get(a) || c.army.is_retreating.get(a)) {
			kind = arrow_kind::retreat;
		} else {
			// path[0] is the destination; its controller, not its owner, decides whether the march
			// counts as hostile.
			auto const e = c.province_is_valid(path[0]) ? c.province_control.nation[path[0]] : dcon::nation_id{};
			bool const war = player && e && military::are_at_war(s, e, player);
			if(c.army.is_ai_controlled.get(a))
				kind = war ? arrow_kind::other_objective : arrow_kind::objective;
			else
				kind = war ? arrow_kind::attack : arrow_kind::move;
		}
		float progress = 0.0f;
		auto const arrival = c.army.arrival_time[a];
		// During a battle, or with no arrival date set, the arrow shows no progress.
		if(arrival && !c.army_battle_participation.battle[a])
			progress = leg_progress(arrival, s.current_date, military::army_arrival_time(s, a, path.back()));
		points.clear();
		for(auto p : path)
			points.push_back(mid_point(s, p));
		append_arrow_path(group(kind), w, h, start, points, progress, army_straightness);
	}

	for(auto v : s.selected_navies) {
		if(!c.navy_is_valid(v))
			continue;
		glm::vec2 const start = get_navy_position(s, c.navy_location.location[v]);
		add_marker(d.selection_markers, start, w, h);
		auto const path = c.navy.path.get(v);
		float progress = 0.0f;
		auto const arrival = c.navy.arrival_time[v];
		if(!path.empty() && arrival && !c.navy_battle_participation.battle[v])
			progress = leg_progress(arrival, s.current_date, military::navy_arrival_time(s, v, path.back()));
		points.clear();
		for(auto p : path)
			points.push_back(get_navy_position(s, p));
		// Navies use just two kinds, whatever the destination. One without a path still adds an
		// entry, of count 0.
		append_arrow_path(group(c.navy.is_retreating.get(v) ? arrow_kind::retreat : arrow_kind::move), w, h, start, points,
			progress, navy_straightness);
	}

	for(auto n : c.nation_range()) {
		// A nation holding no provinces gets no marker, even if its capital field is still a valid
		// province.
		if(c.nation.owned_province_count[n] == 0)
			continue;
		auto const capital = c.nation.capital[n];
		if(c.province_is_valid(capital))
			add_marker(d.capital_markers, glm::vec2(c.province.mid_point[capital]), w, h);
	}
}

} // namespace map
