// Globe positions, distances, access tests and the path searches over the province adjacencies.
#include "gamerules/provinces/paths.hpp"
#include "core/world_map.hpp"

#include <algorithm>

#include "core/definitions/game_definitions.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "platform/assertion.hpp"

namespace provinces {

namespace {

// A land province whose first army belongs to another nation costs this many times its distance to pass.
inline constexpr float foreign_army_path_factor = 4.0f;

constexpr float pi = 3.1415927f;
constexpr float half_pi = 1.5707964f;
constexpr float two_pi = 6.2831855f;
constexpr float globe_radius = 637.8134f;

// These two bits repeat the values of adjacency_land_to_sea and adjacency_impassable in
// province_support.hpp; a change there has to be made here too, or the searches read the wrong
// bit.
constexpr uint8_t land_to_sea = 4;
constexpr uint8_t impassable = 8;

// Brings an angle into [-pi, pi] by one step of 2 pi; the polynomial is exact only there.
float wrap_once(float x) noexcept {
	// One step is enough for angles up to 3 pi from zero: 5.0 becomes 5.0 - 6.2832 = -1.2832,
	// which has the same sine.
	if(x < -pi)
		return x + two_pi;
	if(x > pi)
		return x - two_pi;
	return x;
}
float sine_polynomial(float x) noexcept {
	float const a = x * x;
	// The factors x, x - pi and x + pi force the zeros at 0 and at both ends of the range. The
	// constant 8.742278e-8 is the amount by which the float pi exceeds the real one, so it must be
	// applied after the subtraction, where it is not rounded away. Near 0 the first two factors
	// give about -9.8696, which times -0.10132118 is 1, so the result approaches x.
	float const s = (x - pi + 8.742278e-8f) * (x + pi - 8.742278e-8f)
		* (((((a * 1.3291342e-10f - 2.3317787e-8f) * a + 2.5222919e-6f) * a - 1.7350505e-4f) * a + 6.6208798e-3f) * a
			- 0.10132118f)
		* x;
	// Rounding can carry a peak slightly past 1, and the positions built from these sines should
	// stay on the unit sphere.
	return std::clamp(s, -1.0f, 1.0f);
}

float dot(glm::vec3 a, glm::vec3 b) noexcept {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Arc cosine of p by a rational polynomial, times the globe's radius.
float arc_distance(float p) noexcept {
	// The dot product of two rounded unit vectors can fall just outside [-1, 1], where an arc
	// cosine has no value. The ends are therefore answered directly: 0 for the same point, half
	// the circumference for opposite points.
	if(p >= 1.0f)
		return 0.0f;
	if(p <= -1.0f)
		return pi * globe_radius;
	// At p = 0 the fraction is half_pi / 1, a quarter of the circle, or about 1001.9 after scaling
	// by the radius.
	float const g = ((0.46436533f * p * p * p + 0.92178416f * p * p - 2.0178301f * p - 0.93911558f) * p + half_pi)
		/ ((0.29562414f * p * p - 1.2845906f) * p * p + 1.0f);
	return std::clamp(g, 0.0f, pi) * globe_radius;
}

float distance_between(sys::state const& ws, uint16_t a, uint16_t b) noexcept {
	// The centres are those written by compute_globe_positions, which has to run before any
	// distance is asked for.
	auto const& mid = ws.container.province.mid_point_b;
	return arc_distance(dot(mid[dcon::province_id(a)], mid[dcon::province_id(b)]));
}

uint16_t other_end(sys::state const& ws, dcon::province_adjacency_id adj, uint16_t p) noexcept {
	auto const ends = ws.container.province_adjacency.connected_provinces[adj];
	// p must be one of the two ends; for any other id the first end is returned.
	return ends[0].value == p ? ends[1].value : ends[0].value;
}

bool is_province(sys::state const& ws, dcon::province_id p) noexcept {
	// Id 0 is the null id and ids run up to and including the province count, hence <= and not <.
	// The searches rely on this test before they index the marks by id.
	return p && p.value <= ws.container.province_size();
}

// The nations the controller lets in everywhere a nation of its own would go: itself, its sphere
// leader, its overlord and those it grants military access.
bool controller_lets_in(sys::state const& ws, dcon::nation_id n, dcon::nation_id k) noexcept {
	auto const& con = ws.container;
	if(k == n || con.nation.in_sphere_of[k] == n || con.overlord.ruler[k] == n)
		return true;
	// The pair is looked up with the controller first, because it is the controller's grant that
	// counts and not the nation's own. A pair without a row has granted nothing.
	auto const access = con.find_unilateral_relationship(k, n);
	return access && con.unilateral_relationship.military_access.get(access);
}

// Walks from `from` back through the predecessors, up to but not including the origin, appending
// each province to the result.
void append_predecessors(path_buffers& b, uint16_t from, uint16_t origin, uint32_t province_count) {
	uint32_t steps = 0;
	// The origin is compared before its own predecessor is read, so whatever mark it carries
	// cannot send the walk round in a circle. With origin 5 and a route over 9 and 12, starting
	// from 12 appends 12, then 9, and stops at 5.
	for(uint16_t q = from; q != origin; q = b.predecessor(q)) {
		++steps;
		// A chain without a loop has at most one step per province, so a higher count means a
		// cycle, and 0 means a province this search never marked.
		ENGINE_ASSERT(q != 0 && steps <= province_count, "a path's predecessors must lead back to its origin");
		b.result.push_back(dcon::province_id(q));
	}
}

// What a search makes of a neighbour R it meets.
enum class verdict : uint8_t {
	push,   // open R with the given step and heuristic; Q becomes its predecessor
	block,  // mark R so that it is never examined again
	ignore, // pass over R without marking it
	reach,  // R is the target: the search ends here
};
struct decision {
	// The step and the heuristic are read only for push; the other verdicts leave them at 0.
	verdict what = verdict::ignore;
	float step = 0.0f;
	float heuristic = 0.0f;
};

// The searches steered by the distance left to the target. `rule(Q, R, adjacency, cost of Q)` decides
// each neighbour that is passable and unmarked; when `any_target` is set, meeting the target ends the
// search before the rule is asked.
template<bool any_target, typename Rule>
std::span<dcon::province_id const> guided_search(path_buffers& b, sys::state const& ws, dcon::province_id origin,
	dcon::province_id target, Rule&& rule) {
	// The clearing comes before the early return, so the buffers never show the path of an earlier
	// search. The span returned on success views this vector and holds only until the next search
	// with the same buffers.
	b.result.clear();
	if(origin == target || !is_province(ws, origin) || !is_province(ws, target))
		return {};
	auto const& con = ws.container;
	uint32_t const count = con.province_size();
	b.begin(count);
	auto& open = b.guided_open;
	open.clear();
	// On the heap's top: the smallest cost plus heuristic, the higher province id on a tie.
	auto const later = [](path_buffers::guided_node const& x, path_buffers::guided_node const& y) {
		float const fx = x.cost + x.heuristic;
		float const fy = y.cost + y.heuristic;
		// The standard heap keeps its greatest element on top, so the comparison is reversed. With
		// equal sums for provinces 7 and 12, 7 counts as later and 12 leaves first; the tie rule
		// keeps the order independent of how the heap happens to be laid out.
		return fx > fy || (fx == fy && x.province < y.province);
	};
	// A single element is already a heap, so no push_heap is needed here.
	open.push_back({0.0f, distance_between(ws, origin.value, target.value), origin.value});
	while(!open.empty()) {
		std::pop_heap(open.begin(), open.end(), later);
		// The node is copied out because the pushes below can reallocate the vector.
		auto const current = open.back();
		open.pop_back();
		for(auto adj : con.province_adjacency_of_connected_provinces(dcon::province_id(current.province))) {
			uint16_t const r = other_end(ws, adj, current.province);
			// A province keeps the predecessor it got when it was first opened and is not opened
			// again through another neighbour. The origin is not marked at the start and may be
			// opened once more from a neighbour, which does not disturb the walk back.
			if((con.province_adjacency.type[adj] & impassable) != 0 || b.predecessor(r) != 0)
				continue;
			decision d;
			// With any_target the target is accepted on sight, so the access, siege and
			// embarkation tests of the rules are not applied to it; only an impassable adjacency
			// still keeps it out.
			if(any_target && r == target.value)
				d.what = verdict::reach;
			else
				d = rule(current.province, r, adj, current.cost);
			switch(d.what) {
			case verdict::reach:
				// The target goes in first and the walk back adds the rest, which gives the
				// target-first order. When the current province is the origin the walk adds
				// nothing, and the path is the target alone.
				b.result.push_back(target);
				append_predecessors(b, current.province, origin.value, count);
				return b.result;
			case verdict::push:
				b.set_predecessor(r, current.province);
				// Only the step is added to the running cost; the heuristic is replaced at each
				// node, being an estimate of what remains from there.
				open.push_back({current.cost + d.step, d.heuristic, r});
				std::push_heap(open.begin(), open.end(), later);
				break;
			case verdict::block:
				// Any value but 0 marks the province as seen. The 1 is never followed as a
				// province id, since a blocked province gets no node and so cannot be part of a
				// path.
				b.set_predecessor(r, 1);
				break;
			// Without a mark, the same province can still be opened later from another neighbour.
			// Rules use this when the refusal depends on the adjacency or on where the search
			// comes from, and block when it depends on the province alone.
			case verdict::ignore:
				break;
			}
		}
	}
	return {};
}

// The searches for the nearest province of a kind, by cost alone. `goal(Q)` is tested as Q leaves
// the heap; `rule(Q, R, adjacency)` decides each passable, unmarked neighbour (push, block or ignore).
template<typename Goal, typename Rule>
std::span<dcon::province_id const> nearest_search(path_buffers& b, sys::state const& ws, dcon::province_id origin,
	bool mark_origin, Goal&& goal, Rule&& rule) {
	b.result.clear();
	if(!is_province(ws, origin))
		return {};
	auto const& con = ws.container;
	uint32_t const count = con.province_size();
	b.begin(count);
	auto& open = b.cost_open;
	open.clear();
	auto const later = [](path_buffers::cost_node const& x, path_buffers::cost_node const& y) {
		return x.cost > y.cost || (x.cost == y.cost && x.province < y.province);
	};
	// A marked origin is not opened again from its neighbours. The mark is not read as a
	// predecessor, because the walk back stops on reaching the origin.
	if(mark_origin)
		b.set_predecessor(origin.value, 1);
	open.push_back({0.0f, origin.value});
	while(!open.empty()) {
		std::pop_heap(open.begin(), open.end(), later);
		auto const current = open.back();
		open.pop_back();
		// The goal is tested on leaving the heap and not on being met, so of all open candidates
		// the one with the lowest cost wins.
		if(goal(current.province)) {
			// When the origin itself meets the goal the path is empty, which a caller cannot tell
			// from finding no province at all.
			if(current.province != origin.value)
				append_predecessors(b, current.province, origin.value, count);
			return b.result;
		}
		for(auto adj : con.province_adjacency_of_connected_provinces(dcon::province_id(current.province))) {
			uint16_t const r = other_end(ws, adj, current.province);
			if((con.province_adjacency.type[adj] & impassable) != 0 || b.predecessor(r) != 0)
				continue;
			switch(rule(current.province, r, adj)) {
			case verdict::push:
				b.set_predecessor(r, current.province);
				open.push_back({current.cost + con.province_adjacency.distance[adj], r});
				std::push_heap(open.begin(), open.end(), later);
				break;
			case verdict::block:
				b.set_predecessor(r, 1);
				break;
			default:
				break;
			}
		}
	}
	return {};
}

path_buffers& thread_buffers() {
	// All forms without buffers share this one set per thread, so each of their searches
	// overwrites the result of the one before.
	thread_local path_buffers buffers;
	return buffers;
}
path copy_of(std::span<dcon::province_id const> p) {
	// The span views the thread's scratch, which the next search clears; the copy belongs to the
	// caller.
	return path(p.begin(), p.end());
}

} // namespace

void path_buffers::begin(uint32_t province_count) {
	// Marks are indexed by id from 1 to the count, hence one extra entry. The vector only grows,
	// and new entries are 0, which reads as no predecessor.
	if(marks.size() < size_t(province_count) + 1)
		marks.resize(size_t(province_count) + 1, 0);
	// A mark has 16 bits for the generation: predecessor 9 in search 3 is stored as 0x00030009.
	// After 65535 searches the number no longer fits, so it restarts at 1, and the marks must be
	// wiped or those of the earlier search 1 would count as current.
	if(++generation > 0xFFFF) {
		std::fill(marks.begin(), marks.end(), 0u);
		generation = 1;
	}
}

float fast_sine(float x) noexcept {
	return sine_polynomial(wrap_once(x));
}

void compute_globe_positions(sys::state& ws) {
	auto& con = ws.container;
	auto const& map = ws.world_map;
	// A world without a map (size 0) keeps finite positions rather than dividing by zero.
	float const width = float(std::max(map.size_x, 1u));
	float const height = float(std::max(map.size_y, 1u));
	for(auto p : con.province_range()) {
		glm::vec2 const centre = con.province.mid_point[p];
		// The horizontal position becomes a longitude from 0 to 2 pi, the vertical one an angle
		// from 0 at one pole to pi at the other. On a map 5400 wide, x = 4050 gives 1.5 pi; for a
		// centre within the map, one wrap brings every angle used below into range.
		float const d = centre.x / width * 2.0f * pi;
		float const f = centre.y / height * pi;
		// The cosine is taken as the sine of pi/2 minus the angle, so a single polynomial serves
		// both.
		float const cos_d = fast_sine(half_pi - d);
		float const cos_f = fast_sine(half_pi - f);
		float const sin_d = sine_polynomial(wrap_once(d));
		float const sin_f = sine_polynomial(wrap_once(f));
		// The squares of the three parts add up to 1, which is why a plain dot product of two
		// positions is the cosine of the angle between them.
		con.province.mid_point_b[p] = glm::vec3(sin_f * cos_d, sin_f * sin_d, cos_f);
	}
	// This pass reads the positions of both ends and so has to follow the first one. The searches
	// take their step lengths from the stored values, which stay as they are until this function
	// runs again.
	for(auto adj : con.province_adjacency_range()) {
		auto const ends = con.province_adjacency.connected_provinces[adj];
		con.province_adjacency.distance[adj] = distance(ws, ends[0], ends[1]);
	}
}

float distance(sys::state const& ws, dcon::province_id a, dcon::province_id b) noexcept {
	return distance_between(ws, a.value, b.value);
}

float sorting_distance(sys::state const& ws, dcon::province_id a, dcon::province_id b) noexcept {
	auto const& mid = ws.container.province.mid_point_b;
	// The angle shrinks as the dot product grows, so the negated product sorts like the distance
	// and saves the arc cosine.
	return -dot(mid[a], mid[b]);
}

bool has_access_to_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const k = ws.container.province_control.nation[p];
	if(!k || !n)
		return true;
	// Any shared war opens the land here, so enemy territory can be entered, whereas the naval
	// test accepts only the nation's own side.
	return controller_lets_in(ws, n, k) || military::are_in_same_war(ws, n, k);
}

bool has_naval_access_to_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const k = ws.container.province_control.nation[p];
	// No nation is anyone's sphere leader or overlord: rebels have no naval access.
	if(!k || !n)
		return false;
	return controller_lets_in(ws, n, k) || military::are_allied_in_war(ws, n, k);
}

bool has_safe_access_to_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const& con = ws.container;
	// No controller can mean empty land or land held by rebels; the rebel faction tells them
	// apart.
	if(!con.province_control.nation[p])
		return !con.province_rebel_control.rebel_faction[p];
	// The null nation has to be let through before the naval test, which would turn it away.
	return !n || has_naval_access_to_province(ws, n, p);
}

std::span<dcon::province_id const> make_land_path(path_buffers& b, sys::state const& ws, dcon::province_id origin,
	dcon::province_id target, dcon::nation_id n, dcon::army_id a) {
	auto const& con = ws.container;
	return guided_search<true>(b, ws, origin, target, [&](uint16_t, uint16_t r, dcon::province_adjacency_id adj, float) {
		dcon::province_id const rp(r);
		float const dist = con.province_adjacency.distance[adj];
		if(is_land(ws, rp)) {
			if(!has_access_to_province(ws, n, rp))
				return decision{verdict::block};
			// Another nation's army standing first in line makes the province slow to pass.
			auto const armies = con.army_location_of_location(rp);
			// The emptiness test must come before front(). Only the first army is looked at, so an
			// own army further back does not lift the factor.
			float const factor = armies.empty() || con.army_control.controller[armies.front()] == n ? 1.0f : foreign_army_path_factor;
			// The factor applies to the remaining distance as well: a step of 10 with 30 left
			// counts 40 + 120 = 160 instead of 40, so such a province is tried late. The raised
			// estimate ends with that node, while the raised step stays in the cost.
			return decision{verdict::push, factor * dist, factor * distance_between(ws, r, target.value)};
		}
		// The test is made for each sea province met on the way, so a crossing of several seas
		// needs a suitable navy in each of them, apart from a sea province that is itself the
		// target.
		if(!military::can_embark_at(ws, n, rp, a))
			return decision{verdict::block};
		return decision{verdict::push, dist, distance_between(ws, r, target.value)};
	});
}

std::span<dcon::province_id const> make_safe_land_path(path_buffers& b, sys::state const& ws, dcon::province_id origin,
	dcon::province_id target, dcon::nation_id n) {
	auto const& con = ws.container;
	return guided_search<true>(b, ws, origin, target, [&](uint16_t, uint16_t r, dcon::province_adjacency_id adj, float) {
		dcon::province_id const rp(r);
		// All three refusals depend on the province alone, so it can be blocked for the whole
		// search.
		if(!is_land(ws, rp) || con.province.siege_progress[rp] != 0.0f || !has_safe_access_to_province(ws, n, rp))
			return decision{verdict::block};
		return decision{verdict::push, con.province_adjacency.distance[adj], distance_between(ws, r, target.value)};
	});
}

std::span<dcon::province_id const> make_unowned_land_path(path_buffers& b, sys::state const& ws,
	dcon::province_id origin, dcon::province_id target) {
	auto const& con = ws.container;
	return guided_search<true>(b, ws, origin, target, [&](uint16_t, uint16_t r, dcon::province_adjacency_id adj, float) {
		// The refusal belongs to the adjacency, so the province beyond it is left unmarked.
		if((con.province_adjacency.type[adj] & land_to_sea) != 0)
			return decision{verdict::ignore};
		return decision{verdict::push, con.province_adjacency.distance[adj], distance_between(ws, r, target.value)};
	});
}

std::span<dcon::province_id const> make_naval_path(path_buffers& b, sys::state const& ws, dcon::province_id origin,
	dcon::province_id target) {
	auto const& con = ws.container;
	// The search must not accept the target on sight here, because a port may be reached only from
	// one particular sea province; the rule itself decides when the target counts as reached.
	return guided_search<false>(b, ws, origin, target, [&](uint16_t q, uint16_t r, dcon::province_adjacency_id adj, float) {
		// This can be true only for the origin, since the rule never opens a land province.
		bool const land_q = is_land(ws, dcon::province_id(q));
		if(is_land(ws, dcon::province_id(r))) {
			// A port is entered only from its own sea province, and only as the target.
			if(!land_q && r == target.value && con.province.port_to[dcon::province_id(r)].value == q)
				return decision{verdict::reach};
			// The target port must stay unmarked: with port 30 belonging to sea 800, meeting it
			// from sea 801 is passed over and meeting it from 800 ends the search.
			return decision{verdict::ignore};
		}
		if(r == target.value)
			return decision{verdict::reach};
		// A navy leaves a port only through the port's sea province; the port's other sea neighbours
		// stay open to the rest of the search.
		if(land_q && con.province.port_to[dcon::province_id(q)].value != r)
			return decision{verdict::ignore};
		return decision{verdict::push, con.province_adjacency.distance[adj], distance_between(ws, r, target.value)};
	});
}

std::span<dcon::province_id const> make_naval_retreat_path(path_buffers& b, sys::state const& ws, dcon::nation_id n,
	dcon::province_id origin) {
	auto const& con = ws.container;
	// Any land province satisfies the goal below, so a land origin would count as its own refuge;
	// it is answered here. The result is cleared by hand because no search runs to do it.
	if(origin && is_land(ws, origin)) {
		b.result.clear();
		return {};
	}
	return nearest_search(
		b, ws, origin, false, [&](uint16_t q) { return is_land(ws, dcon::province_id(q)); },
		[&](uint16_t q, uint16_t r, dcon::province_adjacency_id) {
			if(!is_land(ws, dcon::province_id(r)))
				return verdict::push;
			// Another sea province may still be the one that serves this port, so it is not marked
			// yet.
			if(con.province.port_to[dcon::province_id(r)].value != q)
				return verdict::ignore;
			// Only this sea province can enter the port, so a refusal here is final and blocking
			// loses nothing. As no other land is opened, the goal needs to test for land only.
			return has_naval_access_to_province(ws, n, dcon::province_id(r)) ? verdict::push : verdict::block;
		});
}

std::span<dcon::province_id const> make_land_retreat_path(path_buffers& b, sys::state const& ws, dcon::nation_id n,
	dcon::province_id origin) {
	auto const& con = ws.container;
	return nearest_search(
		b, ws, origin, true,
		[&](uint16_t q) { return q != origin.value && has_naval_access_to_province(ws, n, dcon::province_id(q)); },
		[&](uint16_t, uint16_t, dcon::province_adjacency_id adj) {
			return (con.province_adjacency.type[adj] & land_to_sea) != 0 ? verdict::ignore : verdict::push;
		});
}

std::span<dcon::province_id const> make_land_path_to_nearest_coast(path_buffers& b, sys::state const& ws,
	dcon::nation_id n, dcon::province_id origin) {
	auto const& con = ws.container;
	// An origin that is already coastal gives an empty path at once. Access is tested before a
	// province is opened, so the goal need not ask again; the origin itself is not tested for it.
	return nearest_search(
		b, ws, origin, true, [&](uint16_t q) { return con.province.is_coast.get(dcon::province_id(q)); },
		[&](uint16_t, uint16_t r, dcon::province_adjacency_id adj) {
			if((con.province_adjacency.type[adj] & land_to_sea) != 0)
				return verdict::ignore;
			return has_naval_access_to_province(ws, n, dcon::province_id(r)) ? verdict::push : verdict::block;
		});
}

std::span<dcon::province_id const> make_unrestricted_path_to_nearest_coast(path_buffers& b, sys::state const& ws,
	dcon::province_id origin) {
	auto const& con = ws.container;
	return nearest_search(
		b, ws, origin, true, [&](uint16_t q) { return con.province.is_coast.get(dcon::province_id(q)); },
		[&](uint16_t, uint16_t, dcon::province_adjacency_id adj) {
			// Only the kind of adjacency matters here, so the route may cross land whatever its
			// controller.
			return (con.province_adjacency.type[adj] & land_to_sea) != 0 ? verdict::ignore : verdict::push;
		});
}

path make_land_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target, dcon::nation_id n,
	dcon::army_id a) {
	// The leading path_buffers argument selects the overload that does the search; this form adds
	// only the thread's scratch and the copy.
	return copy_of(make_land_path(thread_buffers(), ws, origin, target, n, a));
}
path make_safe_land_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target, dcon::nation_id n) {
	return copy_of(make_safe_land_path(thread_buffers(), ws, origin, target, n));
}
path make_unowned_land_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target) {
	return copy_of(make_unowned_land_path(thread_buffers(), ws, origin, target));
}
path make_naval_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target) {
	return copy_of(make_naval_path(thread_buffers(), ws, origin, target));
}
path make_naval_retreat_path(sys::state const& ws, dcon::nation_id n, dcon::province_id origin) {
	return copy_of(make_naval_retreat_path(thread_buffers(), ws, n, origin));
}
path make_land_retreat_path(sys::state const& ws, dcon::nation_id n, dcon::province_id origin) {
	return copy_of(make_land_retreat_path(thread_buffers(), ws, n, origin));
}
path make_land_path_to_nearest_coast(sys::state const& ws, dcon::nation_id n, dcon::province_id origin) {
	return copy_of(make_land_path_to_nearest_coast(thread_buffers(), ws, n, origin));
}
path make_unrestricted_path_to_nearest_coast(sys::state const& ws, dcon::province_id origin) {
	return copy_of(make_unrestricted_path_to_nearest_coast(thread_buffers(), ws, origin));
}

} // namespace provinces

namespace military {

bool can_embark_at(sys::state const& ws, dcon::nation_id n, dcon::province_id p, dcon::army_id a) noexcept {
	auto const& con = ws.container;
	// A null army counts as having no regiments and passes without any navy being present, which
	// opens every sea province to a land path asked for without an army.
	auto const regiments = a ? int32_t(con.army_membership_of_army(a).size()) : 0;
	if(regiments == 0)
		return true;
	auto const& units = ws.military_definitions.unit_definitions;
	for(auto v : con.navy_location_of_location(p)) {
		if(con.navy_control.controller[v] != n || con.navy_battle_participation.battle[v])
			continue;
		// Room is counted per navy and not added up over navies, because the army must fit into
		// one of them: two navies with 2 free places each cannot take 3 regiments.
		int32_t room = 0;
		for(auto s : con.navy_membership_of_navy(v)) {
			auto const type = con.ship.type[s];
			// The null and range tests have to come before the definition is indexed; a ship that
			// fails them gives no room.
			if(type && size_t(type.index()) < units.size() && units[type.index()].type == unit_type::transport)
				++room;
		}
		for(auto carried : con.army_transport_of_navy(v))
			room -= int32_t(con.army_membership_of_army(carried).size());
		if(room >= regiments)
			return true;
	}
	return false;
}

} // namespace military
