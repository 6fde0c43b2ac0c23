// Searches running at once on several threads give the paths they give one after another.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gamerules/provinces/paths.hpp"
#include "tests/gamerules/provinces/map_fixture.hpp"

namespace provinces_concurrent_search_test {

namespace {

using paths_test::map_world;

constexpr int32_t side = 24; // a side x side grid of land
constexpr int32_t grid_land = side * side;
constexpr int32_t grid_sea = side; // a row of sea below the grid
// Stride of the flat result vector: search_all fills r[0] to r[7] and the test recovers the kind
// with i % kinds, so a new kind of search needs this raised.
constexpr int32_t kinds = 8;

struct grid_world : map_world {
	grid_world() : map_world(grid_land, grid_sea, 2) {
		uint32_t x = 12345;
		// The seed is fixed and unsigned arithmetic wraps, so the map is the same in each run. An
		// extra draw shifts those after it and redraws the rest of the map. The first draw is
		// 21468, a multiple of 6, so nation 1 controls land 0.
		auto const next = [&] {
			x = x * 1103515245u + 12345u;
			return (x >> 16) & 0x7FFF;
		};
		for(int32_t r = 0; r < side; ++r)
			for(int32_t col = 0; col < side; ++col) {
				int32_t const i = r * side + col;
				place(i, float(col), float(r));
				own(i, 0);
				if(next() % 6 == 0)
					control(i, 1); // closed to nation 0
				if(col + 1 < side)
					link(i, i + 1, next() % 9 == 0 ? paths_test::impassable : 0);
				if(r + 1 < side)
					link(i, i + side, next() % 9 == 0 ? paths_test::impassable : 0);
			}
		for(int32_t col = 0; col < side; ++col) {
			int32_t const s = grid_land + col, coast = (side - 1) * side + col;
			place(s, float(col), float(side));
			link(coast, s, paths_test::land_to_sea);
			c.province.port_to[p(coast)] = p(s);
			c.province.is_coast.set(p(coast), true);
			if(col + 1 < side)
				link(s, s + 1);
			if(col % 5 == 0)
				navy(0, s, 3);
		}
		// Comes last, since adjacency distances are computed from the centres and links made
		// above.
		finish();
	}
};

using paths = std::vector<std::vector<dcon::province_id>>;

// Every kind of search for each pair, with the caller's buffers or the thread's own scratch.
paths search_all(grid_world const& w, std::vector<std::pair<int32_t, int32_t>> const& pairs, dcon::army_id army,
	bool own_buffers, size_t start) {
	provinces::path_buffers b;
	auto const n = w.n(0);
	paths out(pairs.size() * kinds);
	for(size_t k = 0; k < pairs.size(); ++k) {
		// start rotates the order of visits, but results are stored under the pair's own index:
		// with start 7, step 35 handles pair 2 and fills slots 16 to 23.
		size_t const i = (start + k) % pairs.size();
		auto const o = w.p(pairs[i].first), t = w.p(pairs[i].second);
		auto const sea_o = w.p(grid_land + pairs[i].first % grid_sea);
		auto const port = w.p((side - 1) * side + pairs[i].second % side);
		auto* r = &out[i * kinds];
		// The next search reuses b, so each path is copied out before that happens.
		auto const keep = [](std::span<dcon::province_id const> s) { return std::vector<dcon::province_id>(s.begin(), s.end()); };
		if(own_buffers) {
			r[0] = keep(provinces::make_land_path(b, w.ws, o, t, n, army));
			r[1] = keep(provinces::make_safe_land_path(b, w.ws, o, t, n));
			r[2] = keep(provinces::make_unowned_land_path(b, w.ws, o, t));
			r[3] = keep(provinces::make_naval_path(b, w.ws, sea_o, port));
			r[4] = keep(provinces::make_naval_retreat_path(b, w.ws, n, sea_o));
			r[5] = keep(provinces::make_land_retreat_path(b, w.ws, n, o));
			r[6] = keep(provinces::make_land_path_to_nearest_coast(b, w.ws, n, o));
			r[7] = keep(provinces::make_unrestricted_path_to_nearest_coast(b, w.ws, o));
		} else {
			r[0] = provinces::make_land_path(w.ws, o, t, n, army);
			r[1] = provinces::make_safe_land_path(w.ws, o, t, n);
			r[2] = provinces::make_unowned_land_path(w.ws, o, t);
			r[3] = provinces::make_naval_path(w.ws, sea_o, port);
			r[4] = provinces::make_naval_retreat_path(w.ws, n, sea_o);
			r[5] = provinces::make_land_retreat_path(w.ws, n, o);
			r[6] = provinces::make_land_path_to_nearest_coast(w.ws, n, o);
			r[7] = provinces::make_unrestricted_path_to_nearest_coast(w.ws, o);
		}
	}
	return out;
}

TEST(path_searches, four_threads_at_once_find_what_one_finds_alone) {
	grid_world w;
	auto const army = w.army(0, 0, 2);
	// Start and target differ in each pair: they would meet only if 174 * i + 101 were a multiple
	// of 576, and that sum is odd.
	std::vector<std::pair<int32_t, int32_t>> pairs;
	for(int32_t i = 0; i < 40; ++i)
		pairs.push_back({(i * 37) % grid_land, (i * 211 + 101) % grid_land});
	paths const alone = search_all(w, pairs, army, true, 0);
	// The searches must have work to do: most kinds find paths for many pairs.
	std::vector<int32_t> found(kinds, 0);
	for(size_t i = 0; i < alone.size(); ++i)
		found[i % kinds] += alone[i].empty() ? 0 : 1;
	for(int32_t k = 0; k < kinds; ++k)
		EXPECT_GT(found[k], 5) << k;

	// Sized before the threads start, so each thread writes its own element and the vector does
	// not move under them.
	std::vector<paths> at_once(4);
	std::vector<std::thread> threads;
	// t is captured by value because the loop goes on changing it. Threads 0 and 2 bring buffers,
	// 1 and 3 use the thread's scratch, and they begin at pairs 0, 7, 14 and 21.
	for(size_t t = 0; t < at_once.size(); ++t)
		threads.emplace_back([&, t] { at_once[t] = search_all(w, pairs, army, t % 2 == 0, t * 7); });
	for(auto& t : threads)
		t.join();
	for(size_t t = 0; t < at_once.size(); ++t)
		EXPECT_EQ(at_once[t], alone) << t;
}

} // namespace

} // namespace provinces_concurrent_search_test
