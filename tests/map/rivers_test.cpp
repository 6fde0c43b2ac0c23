// River tracing from river classes and the river strips.
#include "map/rivers.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rivers_test {

namespace {

// Grid characters: 'S' a source, 'J' a joint, 'b' river body, '.' land, '~' sea.
struct river_grid {
	int32_t width = 0;
	int32_t height = 0;
	std::vector<uint8_t> classes;
	std::vector<uint8_t> terrain;
};

river_grid grid_of(std::vector<std::string> const& rows) {
	river_grid g;
	g.height = int32_t(rows.size());
	g.width = int32_t(rows[0].size());
	for(auto const& r : rows) {
		for(char c : r) {
			g.classes.push_back(c == 'S' ? 0 : c == 'J' ? 1 : c == 'b' ? 2 : 255);
			g.terrain.push_back(c == '~' ? 255 : 3);
		}
	}
	return g;
}

std::vector<map::river_line> trace(river_grid const& g) {
	return map::trace_rivers(g.classes, g.terrain, g.width, g.height);
}

// "x,y*" per point (pixel coordinates, * for a key point).
std::string describe(map::river_line const& r) {
	std::string out;
	for(auto const& p : r) {
		if(!out.empty())
			out += ' ';
		out += std::to_string(int32_t(p.x)) + "," + std::to_string(int32_t(p.y)) + (p.key ? "*" : "");
	}
	return out;
}

std::vector<std::string> describe(std::vector<map::river_line> const& rivers) {
	std::vector<std::string> out;
	for(auto const& r : rivers)
		out.push_back(describe(r));
	return out;
}

TEST(rivers, tracing_follows_sources_forks_joints_and_mouths) {
	struct tracing_case {
		char const* name;
		std::vector<std::string> rows;
		std::vector<std::string> rivers;
	};
	tracing_case const cases[] = {
		{"a lone source is dropped", {"....", ".S..", "...."}, {}},
		{"a source beside the sea runs into it", {"....", ".S~.", "...."}, {"1,1* 2,1*"}},
		{"an inland river ends at its last body pixel", {"Sbbb."}, {"0,0* 1,0 2,0 3,0*"}},
		{"a river ending on the coast gains the sea pixel", {"Sbb~"}, {"0,0* 1,0 2,0 3,0*"}},
		// At the fork (2, 1) the river goes on to the left and a branch starts to the right; the branch
		// comes first in the list and begins at the fork, a key point of the river it leaves.
		{"a fork continues left and branches right", {"..S..", "bbbbb"},
			{"2,1* 3,1 4,1*", "2,0* 2,1* 1,1 0,1*"}},
		// The first river ends on the joint and the body pixel beside it, which lies on the second river:
		// that river comes later (the point's first place is the first river's own end), so no key
		// point is put on it.
		{"a joint ends on the river it flows into", {"Sb....", ".J....", "Sbbbbb"},
			{"0,0* 1,0 1,1 1,2*", "0,2* 1,2 2,2 3,2 4,2 5,2*"}},
		{"tracing does not wrap at the edges", {"bbS", "..."}, {"2,0* 1,0 0,0*"}},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		EXPECT_EQ(describe(trace(grid_of(tc.rows))), tc.rivers);
	}
}

TEST(rivers, a_river_joining_an_earlier_one_marks_the_junction_on_it) {
	// The upper river comes first; the lower one runs up into the joint at (2, 1) and ends on the upper
	// river's body pixel (2, 0), which becomes a key point of the upper river.
	auto const g = grid_of({"Sbbbbb", "..J...", "Sbb..."});
	auto const rivers = trace(g);
	ASSERT_EQ(rivers.size(), 2u);
	EXPECT_EQ(describe(rivers[0]), "0,0* 1,0 2,0* 3,0 4,0 5,0*");
	EXPECT_EQ(describe(rivers[1]), "0,2* 1,2 2,2 2,1 2,0*");
}

// The literal form: recursion as the river is read, the junction search scanning the list.
struct literal_tracer {
	river_grid const& g;
	std::vector<uint8_t> visited;
	std::vector<map::river_line>& rivers;

	bool inside(int32_t x, int32_t y) const {
		return x >= 0 && y >= 0 && x < g.width && y < g.height;
	}
	uint8_t cls(int32_t x, int32_t y) const {
		return g.classes[size_t(x + y * g.width)];
	}
	map::river_line trace(int32_t x, int32_t y, int32_t px, int32_t py) {
		static constexpr int32_t dx[4] = {-1, 1, 0, 0};
		static constexpr int32_t dy[4] = {0, 0, -1, 1};
		map::river_line pts;
		if(px >= 0)
			pts.push_back({float(px) + 0.5f, float(py) + 0.5f, 0});
		while(true) {
			visited[size_t(x + y * g.width)] = 1;
			pts.push_back({float(x) + 0.5f, float(y) + 0.5f, 0});
			int32_t nx = -1, ny = -1;
			for(int32_t k = 0; k < 4; ++k) {
				int32_t const ax = x + dx[k], ay = y + dy[k];
				if(!inside(ax, ay) || (ax == px && ay == py) || cls(ax, ay) < 2 || cls(ax, ay) >= 16 ||
						visited[size_t(ax + ay * g.width)])
					continue;
				visited[size_t(ax + ay * g.width)] = 1;
				if(nx < 0) {
					nx = ax;
					ny = ay;
				} else {
					pts.back().key = 1;
					rivers.push_back(trace(ax, ay, x, y));
				}
			}
			if(nx < 0)
				break;
			px = x;
			py = y;
			x = nx;
			y = ny;
		}
		bool joined = false;
		for(int32_t k = 0; k < 4 && !joined; ++k) {
			int32_t const jx = x + dx[k], jy = y + dy[k];
			if(!inside(jx, jy) || (jx == px && jy == py) || visited[size_t(jx + jy * g.width)] || cls(jx, jy) != 1)
				continue;
			joined = true;
			visited[size_t(jx + jy * g.width)] = 1;
			pts.push_back({float(jx) + 0.5f, float(jy) + 0.5f, 0});
			for(int32_t m = 0; m < 4; ++m) {
				int32_t const bx = jx + dx[m], by = jy + dy[m];
				if(inside(bx, by) && !(bx == x && by == y) && cls(bx, by) >= 2 && cls(bx, by) < 16) {
					pts.push_back({float(bx) + 0.5f, float(by) + 0.5f, 0});
					break;
				}
			}
		}
		if(!joined && g.terrain[size_t(x + y * g.width)] != 255) {
			for(int32_t k = 0; k < 4; ++k) {
				int32_t const mx = x + dx[k], my = y + dy[k];
				if(inside(mx, my) && !(mx == px && my == py) && g.terrain[size_t(mx + my * g.width)] == 255) {
					pts.push_back({float(mx) + 0.5f, float(my) + 0.5f, 0});
					break;
				}
			}
		}
		pts.front().key = 1;
		pts.back().key = 1;
		return pts;
	}
};

std::vector<map::river_line> literal_rivers(river_grid const& g) {
	std::vector<map::river_line> rivers;
	literal_tracer t{g, std::vector<uint8_t>(g.classes.size(), 0), rivers};
	for(int32_t y = 0; y < g.height; ++y)
		for(int32_t x = 0; x < g.width; ++x)
			if(g.classes[size_t(x + y * g.width)] == 0)
				rivers.push_back(t.trace(x, y, -1, -1));
	for(size_t i = rivers.size(); i-- > 0;) {
		if(rivers[i].size() < 2) {
			rivers[i] = rivers.back();
			rivers.pop_back();
		}
	}
	for(auto const& r : rivers) {
		auto const last = r.back();
		bool done = false;
		for(auto& other : rivers) {
			for(auto& p : other) {
				if(p.x == last.x && p.y == last.y) {
					p.key = 1;
					done = true;
					break;
				}
			}
			if(done)
				break;
		}
	}
	return rivers;
}

TEST(rivers, tracing_equals_the_recursive_reading_on_branching_images) {
	// Small images with sources, joints, body and sea drawn by a fixed mixing of the pixel index, so
	// that forks, joints and junctions all occur.
	int32_t total_rivers = 0;
	int32_t inner_keys = 0;
	for(uint32_t seed = 1; seed <= 40; ++seed) {
		SCOPED_TRACE(seed);
		river_grid g;
		g.width = 12;
		g.height = 9;
		for(int32_t i = 0; i < g.width * g.height; ++i) {
			uint32_t h = (uint32_t(i) + seed * 7919u) * 2654435761u;
			h ^= h >> 15;
			uint32_t const pick = h % 16;
			g.classes.push_back(pick < 2 ? 0 : pick < 3 ? 1 : pick < 11 ? 2 : 255);
			g.terrain.push_back(pick >= 14 ? 255 : 3);
			if(g.terrain.back() == 255)
				g.classes.back() = 255;
		}
		auto const rivers = trace(g);
		EXPECT_EQ(describe(rivers), describe(literal_rivers(g)));
		for(auto const& r : rivers) {
			total_rivers += 1;
			for(size_t k = 1; k + 1 < r.size(); ++k)
				inner_keys += r[k].key;
		}
	}
	// The images do fork and join: many rivers, many key points inside them.
	EXPECT_GT(total_rivers, 400);
	EXPECT_GT(inner_keys, 200);
}

TEST(rivers, a_staircase_of_nested_branches_is_traced_without_deep_recursion) {
	// Every step of the staircase forks again, so each branch nests inside the last: thousands deep.
	int32_t const n = 3000;
	river_grid g;
	g.width = n + 2;
	g.height = n + 2;
	g.classes.assign(size_t(g.width) * size_t(g.height), 255);
	g.terrain.assign(g.classes.size(), 3);
	g.classes[0] = 0;
	for(int32_t k = 0; k < n; ++k) {
		g.classes[size_t(k + 1 + k * g.width)] = 2;       // right of the step
		g.classes[size_t(k + 1 + (k + 1) * g.width)] = 2; // down from there
		g.classes[size_t(k + (k + 1) * g.width)] = 2;     // left below: the fork's first way
	}
	auto const rivers = trace(g);
	size_t points = 0;
	for(auto const& r : rivers)
		points += r.size();
	// One river per step and the first one; each a few points long.
	EXPECT_EQ(rivers.size(), size_t(n) + 1);
	EXPECT_EQ(points, size_t(4 * n + 1));
}

TEST(rivers, strips_run_from_the_end_through_used_points_to_the_source) {
	map::world_map d;
	d.size_x = 20;
	d.size_y = 10;
	// Seven points, key points first and last and one at 4: used are 4, 3 and 0 below the last (k mod 3
	// or key), so 2 + 2 x 4 x 3 vertices.
	map::river_line r;
	for(int32_t i = 0; i < 7; ++i)
		r.push_back({float(i) + 0.5f, 2.5f + (i == 5 ? 1.0f : 0.0f), uint8_t(i == 0 || i == 6 || i == 4)});
	map::append_river_meshes(d, {r, {{1.5f, 1.5f, 1}, {1.5f, 5.5f, 1}}});
	ASSERT_EQ(d.river_starts, (std::vector<int32_t>{0, 26}));
	ASSERT_EQ(d.river_counts, (std::vector<int32_t>{26, 2 + 8}));
	ASSERT_EQ(d.river_vertices.size(), 36u);
	// The first pair lies at the river's end with opposite normals and distance 0.
	auto const& a = d.river_vertices[0];
	auto const& b = d.river_vertices[1];
	EXPECT_EQ(a.position, b.position);
	EXPECT_EQ(a.position[0], uint16_t(6.5f / 20.0f * 65535.0f));
	EXPECT_EQ(a.side, 0);
	EXPECT_EQ(b.side, 255);
	EXPECT_EQ(a.normal[0], -b.normal[0]);
	EXPECT_EQ(a.normal[1], -b.normal[1]);
	EXPECT_EQ(a.distance, 0);
	// The strip ends at the source, the distance having grown on the way.
	auto const& end = d.river_vertices[25];
	EXPECT_EQ(end.position[0], uint16_t(0.5f / 20.0f * 65535.0f));
	EXPECT_GT(end.distance, 0);
	for(auto const& v : d.river_vertices) {
		EXPECT_LE(std::abs(int32_t(v.normal[0])), 32767);
		EXPECT_FALSE(v.normal[0] == 0 && v.normal[1] == 0);
	}
}

TEST(rivers, missing_or_short_inputs_give_no_rivers) {
	EXPECT_TRUE(map::trace_rivers({}, {}, 0, 0).empty());
	EXPECT_TRUE(map::trace_rivers({0, 2}, {3}, 2, 1).empty()); // terrain shorter than the map
	map::world_map d;
	map::make_river_meshes(d, {});
	EXPECT_TRUE(d.river_vertices.empty() && d.river_starts.empty());
}

} // namespace

} // namespace rivers_test
