// Tracing of province borders and coast lines along pixel edges, and their triangle strips.
#include "map/borders.hpp"
#include "core/world_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/parallel.hpp"

namespace map {

namespace {

struct edge {
	int32_t x = 0;
	int32_t a = 0;
};

bool is_vertical(edge e) noexcept {
	return (e.a & 1) == 0;
}
int32_t row_of(edge e) noexcept {
	return is_vertical(e) ? e.a / 2 : (e.a - 1) / 2;
}
// Rows 0 .. size_y - 1 have vertical edges; only rows 0 .. size_y - 2 have an edge below them.
bool in_grid(world_map const& d, edge e) noexcept {
	return e.a >= 0 && e.a <= int32_t(d.size_y) * 2 - 2;
}
// The two pixels of an in-grid edge: left and right, or above and below.
std::array<uint16_t, 2> pixels_of(world_map const& d, edge e) noexcept {
	int32_t const y = row_of(e);
	if(is_vertical(e))
		return {province_at(d, e.x - 1, y), province_at(d, e.x, y)};
	return {province_at(d, e.x, y), province_at(d, e.x, y + 1)};
}
glm::vec2 midpoint(edge e) noexcept {
	int32_t const y = row_of(e);
	if(is_vertical(e))
		return glm::vec2(float(e.x), float(y) + 0.5f);
	return glm::vec2(float(e.x) + 0.5f, float(y + 1));
}

// The side test of the walk tables: for a vertical edge whether its left pixel, for a horizontal
// edge whether its upper pixel, is on the traced side.
template<typename side_fn>
bool first_pixel_on_side(world_map const& d, edge e, side_fn const& on_side) {
	return on_side(pixels_of(d, e)[0]);
}

// The three edges at the corner ahead, in the order turn left, go straight, turn right. With
// `flag` the first pixel of the edge is on the side kept to the right (the forward walk); the
// backward walk passes the flag inverted.
std::array<edge, 3> candidates(edge e, bool flag) noexcept {
	int32_t const x = e.x;
	int32_t const a = e.a;
	if(is_vertical(e)) {
		if(!flag)
			return {edge{x - 1, a - 1}, edge{x, a - 2}, edge{x, a - 1}};
		return {edge{x, a + 1}, edge{x, a + 2}, edge{x - 1, a + 1}};
	}
	if(flag)
		return {edge{x, a + 1}, edge{x - 1, a}, edge{x, a - 1}};
	return {edge{x + 1, a - 1}, edge{x + 1, a}, edge{x + 1, a + 1}};
}

glm::vec2 end_corner(edge e, bool flag) noexcept {
	int32_t const y = row_of(e);
	if(is_vertical(e))
		return flag ? glm::vec2(float(e.x), float(y + 1)) : glm::vec2(float(e.x), float(y));
	return flag ? glm::vec2(float(e.x), float(y + 1)) : glm::vec2(float(e.x + 1), float(y + 1));
}

bool try_border_edge(world_map const& d, edge_set& visited, uint16_t a, uint16_t b, edge e,
	std::vector<glm::vec2>& points) {
	if(!in_grid(d, e) || visited.test(e.x, e.a))
		return false;
	auto const p = pixels_of(d, e);
	if(!((p[0] == a && p[1] == b) || (p[0] == b && p[1] == a)))
		return false;
	visited.set(e.x, e.a);
	points.push_back(midpoint(e));
	return true;
}

// Walks from the start edge, appending midpoints; gives the last edge reached.
edge border_walk(world_map const& d, edge_set& visited, uint16_t a, uint16_t b, edge start, bool backward,
	std::vector<glm::vec2>& points) {
	auto on_a = [a](uint16_t p) { return p == a; };
	edge current = start;
	while(true) {
		bool const flag = first_pixel_on_side(d, current, on_a) != backward;
		bool moved = false;
		for(edge const next : candidates(current, flag)) {
			if(try_border_edge(d, visited, a, b, next, points)) {
				current = next;
				moved = true;
				break;
			}
		}
		if(!moved)
			return current;
	}
}

float length(glm::vec2 v) noexcept {
	return std::sqrt(v.x * v.x + v.y * v.y);
}

// The copy of n (shifted by a whole map width or not) whose x is nearest to x.
glm::vec2 nearest_copy(glm::vec2 n, float x, float width) noexcept {
	glm::vec2 best = n;
	for(float shift : {-width, width}) {
		if(std::abs(n.x + shift - x) < std::abs(best.x - x))
			best = glm::vec2(n.x + shift, n.y);
	}
	return best;
}

uint16_t fraction_u16(float value) noexcept {
	return uint16_t(int64_t(value * 65535.0f));
}
int16_t fraction_i16(float value) noexcept {
	return int16_t(uint16_t(int64_t(value * 32767.0f)));
}

void push_pair(std::vector<border_vertex>& out, world_map const& d, glm::vec2 p, glm::vec2 before,
	glm::vec2 after, float distance) {
	float const w = float(d.size_x);
	float const h = float(d.size_y);
	border_vertex v;
	v.position = {fraction_u16(p.x / w), fraction_u16(p.y / h)};
	v.distance = fraction_u16(distance);
	v.previous_point = {fraction_i16(before.x / w), fraction_i16(before.y / h)};
	v.next_point = {fraction_i16(after.x / w), fraction_i16(after.y / h)};
	v.side = 0;
	out.push_back(v);
	v.previous_point = {fraction_i16(after.x / w), fraction_i16(after.y / h)};
	v.next_point = {fraction_i16(before.x / w), fraction_i16(before.y / h)};
	v.side = 255;
	out.push_back(v);
}

// Calls f(here, left, below, x, y, has_below) for every pixel in row order: the pixel, its neighbour
// on the left (across the seam for column 0) and, but in the last row, the one below it. The scan
// starts the tracing at the first edge of each line, so it skips only pixels whose edges are all
// between equal ids, which start nothing.
// Rows first_row up to end_row, or every row.
template<typename pixel_fn>
void for_each_edge_from_pixel(world_map const& d, size_t first_row, size_t end_row, pixel_fn const& f) {
	size_t const w = d.size_x;
	size_t const h = d.size_y;
	uint16_t const* ids = d.province_id_map.data();
	for(size_t y = first_row; y < std::min(end_row, h); ++y) {
		uint16_t const* row = ids + y * w;
		uint16_t const* next = y + 1 < h ? row + w : row;
		bool const has_below = y + 1 < h;
		for(size_t x = 0; x < w; ++x) {
			uint16_t const here = row[x];
			uint16_t const left = row[x == 0 ? w - 1 : x - 1];
			uint16_t const below = next[x];
			if(here == left && here == below)
				continue;
			f(here, left, below, int32_t(x), int32_t(y), has_below);
		}
	}
}

float step_length(world_map const& d, glm::vec2 from, glm::vec2 to) noexcept {
	float const dx = 2.0f * (to.x - from.x) / float(d.size_x);
	float const dy = (to.y - from.y) / float(d.size_y);
	return std::sqrt(dx * dx + dy * dy);
}

} // namespace

std::vector<glm::vec2> trace_border(world_map const& d, edge_set& visited, uint16_t a, uint16_t b,
	int32_t x, int32_t a_index) {
	auto on_a = [a](uint16_t p) { return p == a; };
	edge const start{x, a_index};
	std::vector<glm::vec2> points;
	points.push_back(midpoint(start));
	visited.set(start.x, start.a);
	edge const forward_end = border_walk(d, visited, a, b, start, false, points);
	points.push_back(end_corner(forward_end, first_pixel_on_side(d, forward_end, on_a)));
	std::reverse(points.begin(), points.end());
	edge const backward_end = border_walk(d, visited, a, b, start, true, points);
	points.push_back(end_corner(backward_end, !first_pixel_on_side(d, backward_end, on_a)));
	return points;
}

void make_border_strip(world_map& d, std::vector<glm::vec2> const& points) {
	append_border_strip(d.border_vertices, d, points);
}

void append_border_strip(std::vector<border_vertex>& out, world_map const& d, std::vector<glm::vec2> const& points) {
	size_t const n = points.size();
	if(n <= 2)
		return;
	float const w = float(d.size_x);
	// Emitted from the last point to the first.
	auto emitted = [&](size_t i) { return points[n - 1 - i]; };
	float distance = 0.0f;
	for(size_t i = 0; i < n; ++i) {
		glm::vec2 const p = emitted(i);
		glm::vec2 const after = i + 1 < n ? nearest_copy(emitted(i + 1), p.x, w) : 2.0f * p - points[1];
		glm::vec2 const before = i > 0 ? nearest_copy(emitted(i - 1), p.x, w) : 2.0f * p - after;
		push_pair(out, d, p, before, after, distance);
		if(i + 1 < n)
			distance += 0.5f * step_length(d, p, emitted(i + 1));
	}
}

namespace {

// One record per adjacency row, in row order, each without vertices.
uint32_t start_border_records(world_map& d, dcon::data_container const& c) {
	uint32_t const rows = c.province_adjacency_size();
	d.border_records.assign(rows, border_record{});
	for(uint32_t k = 0; k < rows; ++k)
		d.border_records[k].adj = dcon::province_adjacency_id::from_index(int32_t(k));
	return rows;
}

// The next line of an adjacency row's border, its vertices appended by `append`: into the row's own
// record while that holds none, else into a new record at the end.
template<typename append_fn>
void place_border_line(world_map& d, uint32_t row, append_fn const& append) {
	size_t record = row;
	if(d.border_records[record].count != 0) {
		d.border_records.push_back(border_record{0, 0, dcon::province_adjacency_id::from_index(int32_t(row))});
		record = d.border_records.size() - 1;
	}
	size_t const first = d.border_vertices.size();
	d.border_records[record].first = int32_t(first);
	append();
	d.border_records[record].count = int32_t(d.border_vertices.size() - first);
}

} // namespace

void make_province_borders_in_one_pass(world_map& d, sys::state const& s, edge_set& visited) {
	auto const& c = s.container;
	(void)start_border_records(d, c);

	auto start = [&](uint16_t a, uint16_t b, edge e) {
		if(a == b || a == 0 || b == 0 || visited.test(e.x, e.a))
			return;
		// Provinces that touch only within the last pixel row have no row: their boundary is not drawn.
		auto const row = c.find_province_adjacency(dcon::province_id{a}, dcon::province_id{b});
		if(!row)
			return;
		place_border_line(d, uint32_t(row.index()), [&] { make_border_strip(d, trace_border(d, visited, a, b, e.x, e.a)); });
	};
	for_each_edge_from_pixel(d, 0, d.size_y, [&](uint16_t here, uint16_t left, uint16_t below, int32_t x, int32_t y, bool has_below) {
		start(here, left, edge{x, 2 * y});
		if(has_below)
			start(here, below, edge{x, 2 * y + 1});
	});
}

namespace {

// The pixel rows of one band of the parallel scan for the edges that can start a line.
constexpr size_t border_band_rows = 32;

// An edge between two provinces with an adjacency row, as the scan meets it: the line it may start
// is traced from here with `a` on the side the walk keeps.
struct start_edge {
	uint32_t row = 0; // the pair's adjacency row
	uint16_t a = 0;
	uint16_t b = 0;
	edge e;
	uint32_t place = 0; // among the start edges of its band, in the scan's order
};

// A traced line: where its start edge stands among all the scan's edges, and its vertices in the
// vertices of the task that traced it.
struct traced_line {
	uint64_t order = 0;
	uint32_t row = 0;
	uint32_t first = 0;
	uint32_t count = 0;
	uint32_t task = 0;
};

} // namespace

// A line starts at the first edge of its pair, in the scan's order, that no line of that pair took;
// a trace walks only edges of its own pair. So the pairs are traced side by side, each pair's start
// edges taken in the scan's order by one task, and the lines are then placed in the order of their
// start edges, as the one-pass scan places them: the same records and vertices.
void make_province_borders(world_map& d, sys::state const& s, edge_set& visited) {
	auto const& c = s.container;
	uint32_t const rows = start_border_records(d, c);
	size_t const w = d.size_x;
	size_t const h = d.size_y;
	if(w == 0 || h == 0 || rows == 0)
		return;

	// Each task traces the pairs of its range of rows, walking its start edges in the scan's order. The
	// scan sorts each band's start edges by the task that takes them, so that a task reads only its own.
	size_t const tasks = std::min<size_t>(rows, 64);
	std::vector<uint8_t> task_of_row(rows);
	for(size_t t = 0; t < tasks; ++t) {
		uint32_t const low = uint32_t(uint64_t(rows) * t / tasks);
		uint32_t const high = uint32_t(uint64_t(rows) * (t + 1) / tasks);
		std::fill(task_of_row.begin() + low, task_of_row.begin() + high, uint8_t(t));
	}
	size_t const bands = (h + border_band_rows - 1) / border_band_rows;
	std::vector<std::vector<start_edge>> found(bands * tasks); // band by band, then task by task
	std::vector<uint64_t> band_start(bands + 1, 0);
	parallel::for_each_range(0, bands, [&](size_t first, size_t last) {
		for(size_t band = first; band < last; ++band) {
			auto* const out = found.data() + band * tasks;
			uint32_t place = 0;
			auto consider = [&](uint16_t a, uint16_t b, edge e) {
				if(a == b || a == 0 || b == 0)
					return;
				// Provinces that touch only within the last pixel row have no row: their boundary is not drawn.
				if(auto const row = c.find_province_adjacency(dcon::province_id{a}, dcon::province_id{b}); row) {
					auto const r = uint32_t(row.index());
					out[task_of_row[r]].push_back(start_edge{r, a, b, e, place++});
				}
			};
			for_each_edge_from_pixel(d, band * border_band_rows, (band + 1) * border_band_rows,
				[&](uint16_t here, uint16_t left, uint16_t below, int32_t x, int32_t y, bool has_below) {
					consider(here, left, edge{x, 2 * y});
					if(has_below)
						consider(here, below, edge{x, 2 * y + 1});
				});
			band_start[band + 1] = place;
		}
	});
	for(size_t band = 0; band < bands; ++band)
		band_start[band + 1] += band_start[band];

	std::vector<std::vector<border_vertex>> vertices(tasks);
	std::vector<std::vector<traced_line>> lines(tasks);
	parallel::for_each_range(0, tasks, [&](size_t first_task, size_t last_task) {
		for(size_t t = first_task; t < last_task; ++t) {
			for(size_t band = 0; band < bands; ++band) {
				for(auto const& f : found[band * tasks + t]) {
					if(visited.test(f.e.x, f.e.a))
						continue;
					uint32_t const at = uint32_t(vertices[t].size());
					append_border_strip(vertices[t], d, trace_border(d, visited, f.a, f.b, f.e.x, f.e.a));
					lines[t].push_back(traced_line{band_start[band] + f.place, f.row, at, uint32_t(vertices[t].size()) - at, uint32_t(t)});
				}
			}
		}
	});

	std::vector<traced_line> all;
	for(auto const& l : lines)
		all.insert(all.end(), l.begin(), l.end());
	std::sort(all.begin(), all.end(), [](traced_line const& x, traced_line const& y) { return x.order < y.order; });
	for(auto const& line : all) {
		place_border_line(d, line.row, [&] {
			auto const& from = vertices[line.task];
			d.border_vertices.insert(d.border_vertices.end(), from.begin() + line.first, from.begin() + line.first + line.count);
		});
	}
}

std::vector<glm::vec2> trace_coast(world_map const& d, sys::state const& s, edge_set& visited, int32_t x, int32_t a_index) {
	auto water = [&s](uint16_t p) { return is_water(s, p); };
	edge current{x, a_index};
	std::vector<glm::vec2> points;
	points.push_back(midpoint(current));
	visited.set(current.x, current.a);
	int32_t removals = 0;
	while(true) {
		bool const flag = first_pixel_on_side(d, current, water);
		bool moved = false;
		for(edge const next : candidates(current, flag)) {
			if(!in_grid(d, next) || visited.test(next.x, next.a))
				continue;
			auto const p = pixels_of(d, next);
			if(!is_coast_edge(s, p[0], p[1]))
				continue;
			visited.set(next.x, next.a);
			glm::vec2 const n = midpoint(next);
			if(points.size() > 2) {
				glm::vec2 const l = points.back();
				glm::vec2 const k = points[points.size() - 2];
				// A point on the straight segment between its neighbours adds nothing; a long straight
				// stretch still keeps one point in every 65.
				if(length(k - l) + length(l - n) == length(k - n) && removals < 64) {
					points.pop_back();
					++removals;
				} else {
					removals = 0;
				}
			}
			points.push_back(n);
			current = next;
			moved = true;
			break;
		}
		if(!moved)
			return points;
	}
}

void make_coast_strip(world_map& d, std::vector<glm::vec2> const& points) {
	size_t const n = points.size();
	if(n <= 2)
		return;
	float const w = float(d.size_x);
	size_t const first = d.coastal_vertices.size();
	d.coastal_starts.push_back(int32_t(first));
	auto emitted = [&](size_t i) { return points[n - 1 - i]; };
	float distance = 0.0f;
	for(size_t i = 0; i < n; ++i) {
		glm::vec2 const p = emitted(i);
		glm::vec2 const before = i > 0 ? nearest_copy(emitted(i - 1), p.x, w) : nearest_copy(points[0], p.x, w);
		glm::vec2 const after = nearest_copy(i + 1 < n ? emitted(i + 1) : points[n - 1], p.x, w);
		push_pair(d.coastal_vertices, d, p, before, after, distance);
		distance += step_length(d, p, i + 1 < n ? emitted(i + 1) : points[n - 1]);
	}
	// The strip closes on its first point.
	glm::vec2 const last = points[n - 1];
	push_pair(d.coastal_vertices, d, last, nearest_copy(points[0], last.x, w), nearest_copy(points[n - 2], last.x, w), distance);
	d.coastal_counts.push_back(int32_t(d.coastal_vertices.size() - first));
}

void make_coastline_meshes(world_map& d, sys::state const& s, edge_set& visited) {
	auto start = [&](uint16_t p, uint16_t q, int32_t x, int32_t a) {
		if(!is_coast_edge(s, p, q) || visited.test(x, a))
			return;
		make_coast_strip(d, trace_coast(d, s, visited, x, a));
	};
	for_each_edge_from_pixel(d, 0, d.size_y, [&](uint16_t here, uint16_t left, uint16_t below, int32_t x, int32_t y, bool has_below) {
		start(left, here, x, 2 * y);
		if(has_below)
			start(here, below, x, 2 * y + 1);
	});
}

} // namespace map
