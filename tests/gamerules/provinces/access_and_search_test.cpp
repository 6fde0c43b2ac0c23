// The access tests and the path searches on small hand-drawn maps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamerules/provinces/paths.hpp"
#include "tests/gamerules/provinces/map_fixture.hpp"

namespace provinces_access_and_search_test {

namespace {

using paths_test::impassable;
using paths_test::indices;
using paths_test::land_to_sea;
using paths_test::map_world;
using paths_test::sea_crossing;
using path_indices = std::vector<int32_t>;

constexpr int32_t mover = 0; // the nation whose units move
constexpr int32_t other = 1;

TEST(access, who_may_enter_a_province) {
	struct case_t {
		char const* name;
		std::function<void(map_world&)> setup; // the province is 0, the mover nation 0 unless changed
		bool access, naval, safe;
		int32_t nation = mover;
	};
	case_t const cases[] = {
		{"held by the nation itself", [](map_world& w) { w.control(0, mover); }, true, true, true},
		{"uncontrolled", [](map_world&) {}, true, false, true},
		{"uncontrolled, held by rebels",
			[](map_world& w) { w.c.province_set_rebel_faction(w.p(0), w.c.create_rebel_faction()); }, true, false,
			false},
		{"held by another nation", [](map_world& w) { w.control(0, other); }, false, false, false},
		{"held by a nation that grants access",
			[](map_world& w) {
				w.control(0, other);
				w.grant_access(other, mover);
			},
			true, true, true},
		{"held by a nation that was granted access by the mover",
			[](map_world& w) {
				w.control(0, other);
				w.grant_access(mover, other);
			},
			false, false, false},
		{"held by a nation in the mover's sphere",
			[](map_world& w) {
				w.control(0, other);
				w.c.nation.in_sphere_of[w.n(other)] = w.n(mover);
			},
			true, true, true},
		{"held by the mover's sphere leader",
			[](map_world& w) {
				w.control(0, other);
				w.c.nation.in_sphere_of[w.n(mover)] = w.n(other);
			},
			false, false, false},
		{"held by the mover's subject",
			[](map_world& w) {
				w.control(0, other);
				w.c.nation_set_ruler(w.n(other), w.n(mover));
			},
			true, true, true},
		{"held by the mover's overlord",
			[](map_world& w) {
				w.control(0, other);
				w.c.nation_set_ruler(w.n(mover), w.n(other));
			},
			false, false, false},
		{"held by an ally in a war", [](map_world& w) {
			 w.control(0, other);
			 w.war({mover, other}, {2});
		 }, true, true, true},
		{"held by an enemy in a war", [](map_world& w) {
			 w.control(0, other);
			 w.war({mover}, {other});
		 }, true, false, false},
		{"held by a nation at war beside the mover's enemy", [](map_world& w) {
			 w.control(0, other);
			 w.war({mover}, {2});
			 w.war({other}, {2});
		 }, false, false, false},
		// Rebels go anywhere, and plan anywhere, but have no ports: no one is the sphere leader of a
		// nation without one.
		{"rebels in a province held by a nation without sphere leader", [](map_world& w) { w.control(0, other); }, true,
			false, true, -1},
	};
	map_world w(1, 0, 3, int32_t(std::size(cases)));
	for(w.site = 0; w.site < w.copies; ++w.site)
		cases[w.site].setup(w);
	for(w.site = 0; w.site < w.copies; ++w.site) {
		auto const& tc = cases[w.site];
		auto const n = tc.nation < 0 ? dcon::nation_id{} : w.n(tc.nation);
		EXPECT_EQ(provinces::has_access_to_province(w.ws, n, w.p(0)), tc.access) << tc.name;
		EXPECT_EQ(provinces::has_naval_access_to_province(w.ws, n, w.p(0)), tc.naval) << tc.name;
		EXPECT_EQ(provinces::has_safe_access_to_province(w.ws, n, w.p(0)), tc.safe) << tc.name;
	}
}

// O(0) -- U(1) -- T(2)     the straight way, two steps
//    \           /
//     `- W(3) --'          the detour, two diagonal steps
struct detour_map : map_world {
	static constexpr int32_t o = 0, u = 1, t = 2, w = 3;
	explicit detour_map(int32_t copies = 1) : map_world(4, 0, 2, copies) {
		for(site = 0; site < copies; ++site) {
			place(o, 0, 0);
			place(u, 1, 0);
			place(t, 2, 0);
			place(w, 1, 1);
			link(o, u);
			link(u, t);
			link(o, w);
			link(w, t);
			for(int32_t i = 0; i < 4; ++i)
				own(i, mover);
		}
		site = 0;
		finish();
	}
};

TEST(land_path, armies_and_access_steer_the_way) {
	struct case_t {
		char const* name;
		std::function<void(detour_map&)> setup;
		path_indices expected;
	};
	using m = detour_map;
	case_t const cases[] = {
		{"the straight way", [](m&) {}, {m::t, m::u}},
		{"an army of the nation first in line", [](m& w) { w.army(mover, m::u, 1); }, {m::t, m::u}},
		{"a foreign army first in line costs four times", [](m& w) { w.army(other, m::u, 1); }, {m::t, m::w}},
		{"only the first army in line counts",
			[](m& w) {
				w.army(mover, m::u, 1);
				w.army(other, m::u, 1);
			},
			{m::t, m::u}},
		{"no access to the way", [](m& w) { w.control(m::u, other); }, {m::t, m::w}},
		{"access granted", [](m& w) {
			 w.control(m::u, other);
			 w.grant_access(other, mover);
		 }, {m::t, m::u}},
		{"an enemy's province: armies at war enter it", [](m& w) {
			 w.control(m::u, other);
			 w.war({mover}, {other});
		 }, {m::t, m::u}},
		{"a target without access is still reached", [](m& w) { w.control(m::t, other); }, {m::t, m::u}},
		{"no access anywhere but the origin", [](m& w) {
			 w.control(m::u, other);
			 w.control(m::w, other);
		 }, {}},
	};
	detour_map w(int32_t(std::size(cases)));
	for(w.site = 0; w.site < w.copies; ++w.site)
		cases[w.site].setup(w);
	for(w.site = 0; w.site < w.copies; ++w.site) {
		auto const& tc = cases[w.site];
		EXPECT_EQ(indices(w, provinces::make_land_path(w.ws, w.p(m::o), w.p(m::t), w.n(mover), dcon::army_id{})),
			tc.expected)
			<< tc.name;
	}
}

TEST(safe_land_path, keeps_to_unbesieged_provinces_it_may_safely_enter) {
	struct case_t {
		char const* name;
		std::function<void(detour_map&)> setup;
		path_indices expected;
	};
	using m = detour_map;
	case_t const cases[] = {
		{"the straight way", [](m&) {}, {m::t, m::u}},
		{"any siege progress blocks", [](m& w) { w.c.province.siege_progress[w.p(m::u)] = 0.01f; }, {m::t, m::w}},
		{"held by rebels", [](m& w) {
			 w.control(m::u, -1);
			 w.c.province_set_rebel_faction(w.p(m::u), w.c.create_rebel_faction());
		 }, {m::t, m::w}},
		{"uncontrolled and free of rebels", [](m& w) { w.control(m::u, -1); }, {m::t, m::u}},
		{"a foreign army does not matter", [](m& w) { w.army(other, m::u, 1); }, {m::t, m::u}},
		{"held by another nation", [](m& w) { w.control(m::u, other); }, {m::t, m::w}},
		{"held by an enemy in a war", [](m& w) {
			 w.control(m::u, other);
			 w.war({mover}, {other});
		 }, {m::t, m::w}},
		{"held by an ally in a war", [](m& w) {
			 w.control(m::u, other);
			 w.war({mover, other}, {});
		 }, {m::t, m::u}},
	};
	detour_map w(int32_t(std::size(cases)));
	for(w.site = 0; w.site < w.copies; ++w.site)
		cases[w.site].setup(w);
	for(w.site = 0; w.site < w.copies; ++w.site) {
		auto const& tc = cases[w.site];
		EXPECT_EQ(indices(w, provinces::make_safe_land_path(w.ws, w.p(m::o), w.p(m::t), w.n(mover))), tc.expected)
			<< tc.name;
	}
}

TEST(unowned_land_path, ignores_every_rule_of_access) {
	detour_map w;
	w.control(detour_map::u, other);
	w.army(other, detour_map::u, 1);
	w.c.province.siege_progress[w.p(detour_map::u)] = 0.5f;
	EXPECT_EQ(indices(w, provinces::make_unowned_land_path(w.ws, w.p(0), w.p(2))),
		(path_indices{detour_map::t, detour_map::u}));
}

// O(0) -- T(1) directly by a link of the case's kind, and O -- A(2) -- T around.
TEST(land_searches, straits_and_impassable_links) {
	struct case_t {
		char const* name;
		uint8_t direct;
		path_indices expected;
	};
	case_t const cases[] = {
		{"a land border", 0, {1}},
		{"a strait over the sea", sea_crossing, {1}},
		{"an impassable border", impassable, {1, 2}},
		{"an impassable strait", impassable | sea_crossing, {1, 2}},
	};
	map_world w(3, 0, 1, int32_t(std::size(cases)));
	for(w.site = 0; w.site < w.copies; ++w.site) {
		w.place(0, 0, 0);
		w.place(1, 1, 0);
		w.place(2, 0.5f, 2);
		w.link(0, 1, cases[w.site].direct);
		w.link(0, 2);
		w.link(2, 1);
		for(int32_t i = 0; i < 3; ++i)
			w.own(i, mover);
	}
	w.finish();
	for(w.site = 0; w.site < w.copies; ++w.site) {
		auto const& tc = cases[w.site];
		auto const o = w.p(0), t = w.p(1);
		EXPECT_EQ(indices(w, provinces::make_land_path(w.ws, o, t, w.n(mover), dcon::army_id{})), tc.expected)
			<< tc.name;
		EXPECT_EQ(indices(w, provinces::make_safe_land_path(w.ws, o, t, w.n(mover))), tc.expected) << tc.name;
		EXPECT_EQ(indices(w, provinces::make_unowned_land_path(w.ws, o, t)), tc.expected) << tc.name;
	}
}

// O(0) -- S(2, sea) -- T(1): the only way is over the sea, where the army must find a transport.
TEST(land_path, crosses_the_sea_only_where_a_transport_of_the_nation_can_carry_the_army) {
	struct case_t {
		char const* name;
		int32_t regiments;
		std::function<void(map_world&)> setup;
		bool crosses;
	};
	constexpr int32_t sea = 2;
	case_t const cases[] = {
		{"no navy", 2, [](map_world&) {}, false},
		{"two transports for two regiments", 2, [](map_world& w) { w.navy(mover, sea, 2); }, true},
		{"one transport for two regiments", 2, [](map_world& w) { w.navy(mover, sea, 1, 3); }, false},
		{"the larger of two navies", 2,
			[](map_world& w) {
				w.navy(mover, sea, 1);
				w.navy(mover, sea, 2);
			},
			true},
		{"room taken by a carried army", 2,
			[](map_world& w) {
				auto const v = w.navy(mover, sea, 2);
				w.c.army_set_navy(w.army(mover, sea, 1), v);
			},
			false},
		{"a navy in a naval battle", 2,
			[](map_world& w) { w.c.navy_set_battle(w.navy(mover, sea, 2), w.c.create_naval_battle()); }, false},
		{"another nation's navy", 2, [](map_world& w) { w.navy(other, sea, 2); }, false},
		{"an army without regiments needs no transport", 0, [](map_world&) {}, true},
	};
	map_world w(2, 1, 2, int32_t(std::size(cases)));
	std::vector<dcon::army_id> armies;
	for(w.site = 0; w.site < w.copies; ++w.site) {
		w.place(0, 0, 0);
		w.place(sea, 1, 0);
		w.place(1, 2, 0);
		w.link(0, sea, land_to_sea);
		w.link(sea, 1, land_to_sea);
		w.own(0, mover);
		w.own(1, mover);
		armies.push_back(w.army(mover, 0, cases[w.site].regiments));
		cases[w.site].setup(w);
	}
	w.finish();
	for(w.site = 0; w.site < w.copies; ++w.site) {
		auto const& tc = cases[w.site];
		auto const army = armies[size_t(w.site)];
		EXPECT_EQ(military::can_embark_at(w.ws, w.n(mover), w.p(sea), army), tc.crosses) << tc.name;
		EXPECT_EQ(indices(w, provinces::make_land_path(w.ws, w.p(0), w.p(1), w.n(mover), army)),
			(tc.crosses ? path_indices{1, sea} : path_indices{}))
			<< tc.name;
		// Planning paths never cross the sea.
		EXPECT_TRUE(provinces::make_safe_land_path(w.ws, w.p(0), w.p(1), w.n(mover)).empty());
		EXPECT_TRUE(provinces::make_unowned_land_path(w.ws, w.p(0), w.p(1)).empty());
	}
}

// O(0) at the left; U(1) and D(2) both one step right, at the same place and equally far; T(3) beyond.
TEST(guided_searches, equal_sums_open_the_higher_province_id_first) {
	for(bool lower_first : {true, false}) {
		map_world w(4, 0, 1);
		w.place(0, 0, 0);
		w.place(1, 1, 0);
		w.place(2, 1, 0);
		w.place(3, 2, 0);
		// The order of the adjacency lists must not matter, only the ids.
		w.link(0, lower_first ? 1 : 2);
		w.link(0, lower_first ? 2 : 1);
		w.link(lower_first ? 1 : 2, 3);
		w.link(lower_first ? 2 : 1, 3);
		w.finish();
		for(int32_t i = 0; i < 4; ++i)
			w.own(i, mover);
		auto const o = w.p(0), t = w.p(3);
		path_indices const expected{3, 2};
		EXPECT_EQ(indices(w, provinces::make_land_path(w.ws, o, t, w.n(mover), dcon::army_id{})), expected);
		EXPECT_EQ(indices(w, provinces::make_safe_land_path(w.ws, o, t, w.n(mover))), expected);
		EXPECT_EQ(indices(w, provinces::make_unowned_land_path(w.ws, o, t)), expected);
	}
}

// Ports P1(0) and P2(1); seas S1(2), S2(3), S3(4) in a row. P1 opens to S1, P2 to S3; P2 also
// touches S2, lies half a step from S3, and the two ports share a land border.
struct sea_map : map_world {
	sea_map() : map_world(2, 3, 2) {
		place(0, 0, 0);
		place(2, 1, 0);
		place(3, 2, 0);
		place(4, 3, 0);
		place(1, 3, -0.5f);
		link(0, 1);
		link(0, 2, land_to_sea);
		link(2, 3);
		link(3, 4);
		link(1, 3, land_to_sea);
		link(1, 4, land_to_sea);
		c.province.port_to[p(0)] = p(2);
		c.province.port_to[p(1)] = p(4);
		finish();
		own(0, mover);
		own(1, mover);
	}
};

TEST(naval_path, leaves_and_enters_ports_only_through_their_own_sea) {
	sea_map w;
	EXPECT_EQ(indices(w, provinces::make_naval_path(w.ws, w.p(0), w.p(1))), (path_indices{1, 4, 3, 2}));
	EXPECT_EQ(indices(w, provinces::make_naval_path(w.ws, w.p(2), w.p(4))), (path_indices{4, 3}));
	EXPECT_EQ(indices(w, provinces::make_naval_path(w.ws, w.p(3), w.p(0))), (path_indices{0, 2}));
	// A port without its sea province on the way cannot be reached.
	w.c.province.port_to[w.p(1)] = dcon::province_id{};
	EXPECT_TRUE(provinces::make_naval_path(w.ws, w.p(0), w.p(1)).empty());
}

TEST(naval_path, the_other_seas_of_a_port_stay_open_to_the_rest_of_the_search) {
	// P1 touches S2 too, closer to the target than its own sea S1. Leaving P1 through S1 only must not
	// close S2 to the rest of the search: S2 is the only way on to S3.
	sea_map w;
	w.link(0, 3, land_to_sea);
	w.finish();
	EXPECT_EQ(indices(w, provinces::make_naval_path(w.ws, w.p(0), w.p(4))), (path_indices{4, 3, 2}));
}

TEST(naval_retreat_path, the_nearest_port_the_nation_may_use) {
	sea_map w;
	// From S2: P2 touches S2 but opens to S3, so it is entered from S3.
	EXPECT_EQ(indices(w, provinces::make_naval_retreat_path(w.ws, w.n(mover), w.p(3))),
		(path_indices{1, 4}));
	// From S1, P1 (its port) is nearest; closed to the nation, the retreat goes on to P2.
	EXPECT_EQ(indices(w, provinces::make_naval_retreat_path(w.ws, w.n(mover), w.p(2))), (path_indices{0}));
	w.control(0, other);
	EXPECT_EQ(indices(w, provinces::make_naval_retreat_path(w.ws, w.n(mover), w.p(2))),
		(path_indices{1, 4, 3}));
	w.control(1, -1);
	EXPECT_TRUE(provinces::make_naval_retreat_path(w.ws, w.n(mover), w.p(2)).empty());
	// A navy in port has nowhere to retreat to.
	EXPECT_TRUE(provinces::make_naval_retreat_path(w.ws, w.n(mover), w.p(1)).empty());
}

// O(0); A(1) one step right and B(2) two steps right; C(3) three steps down; sea S(4) just above O.
TEST(land_retreat_path, the_nearest_other_province_open_to_the_nation) {
	struct case_t {
		char const* name;
		std::function<void(map_world&)> setup;
		path_indices expected;
	};
	case_t const cases[] = {
		{"the nearest neighbour", [](map_world&) {}, {1}},
		{"through a closed province to the nearer open one", [](map_world& w) { w.control(1, other); }, {2, 1}},
		{"the nearest open one is further along another way",
			[](map_world& w) {
				w.control(1, other);
				w.control(2, other);
			},
			{3}},
		{"nowhere to go", [](map_world& w) {
			 for(int32_t i = 1; i < 4; ++i)
				 w.control(i, other);
		 }, {}},
	};
	map_world w(4, 1, 2, int32_t(std::size(cases)));
	for(w.site = 0; w.site < w.copies; ++w.site) {
		w.place(0, 0, 0);
		w.place(1, 1, 0);
		w.place(2, 2, 0);
		w.place(3, 0, 3);
		w.place(4, 0, -1);
		w.link(0, 4, land_to_sea);
		w.link(0, 1);
		w.link(1, 2);
		w.link(0, 3);
		for(int32_t i = 0; i < 4; ++i)
			w.own(i, mover);
		cases[w.site].setup(w);
	}
	w.finish();
	for(w.site = 0; w.site < w.copies; ++w.site) {
		auto const& tc = cases[w.site];
		EXPECT_EQ(indices(w, provinces::make_land_retreat_path(w.ws, w.n(mover), w.p(0))), tc.expected)
			<< tc.name;
	}
}

TEST(land_retreat_path, equal_costs_take_the_higher_province_id) {
	for(bool lower_first : {true, false}) {
		map_world w(3, 0, 1);
		w.place(0, 0, 0);
		w.place(1, 1, 0);
		w.place(2, 1, 0);
		w.link(0, lower_first ? 1 : 2);
		w.link(0, lower_first ? 2 : 1);
		w.finish();
		for(int32_t i = 0; i < 3; ++i)
			w.own(i, mover);
		EXPECT_EQ(indices(w, provinces::make_land_retreat_path(w.ws, w.n(mover), w.p(0))), (path_indices{2}));
	}
}

// O(0) inland; A(1) a coast one step right, B(2) a coast two steps down, M(3) inland between O and B;
// sea S(4) beside A.
TEST(nearest_coast, over_land_to_the_nearest_coastal_province) {
	map_world w(4, 1, 2);
	w.place(0, 0, 0);
	w.place(1, 1, 0);
	w.place(3, 0, 1);
	w.place(2, 0, 2);
	w.place(4, 2, 0);
	w.link(0, 1);
	w.link(0, 3);
	w.link(3, 2);
	w.link(1, 4, land_to_sea);
	w.finish();
	for(int32_t i = 0; i < 4; ++i)
		w.own(i, mover);
	w.c.province.is_coast.set(w.p(1), true);
	w.c.province.is_coast.set(w.p(2), true);
	auto const n = w.n(mover);
	auto const o = w.p(0);
	EXPECT_EQ(indices(w, provinces::make_land_path_to_nearest_coast(w.ws, n, o)), (path_indices{1}));
	EXPECT_EQ(indices(w, provinces::make_unrestricted_path_to_nearest_coast(w.ws, o)), (path_indices{1}));
	// A coast closed to the nation's navies is passed over for the next one; not without the rules.
	w.control(1, other);
	EXPECT_EQ(indices(w, provinces::make_land_path_to_nearest_coast(w.ws, n, o)), (path_indices{2, 3}));
	EXPECT_EQ(indices(w, provinces::make_unrestricted_path_to_nearest_coast(w.ws, o)), (path_indices{1}));
	w.control(3, other);
	EXPECT_TRUE(provinces::make_land_path_to_nearest_coast(w.ws, n, o).empty());
	// Standing on a coast already: nowhere to go.
	EXPECT_TRUE(provinces::make_land_path_to_nearest_coast(w.ws, n, w.p(2)).empty());
	EXPECT_TRUE(provinces::make_unrestricted_path_to_nearest_coast(w.ws, w.p(1)).empty());
}

TEST(guided_searches, no_path_to_an_unreachable_target_or_to_the_origin_itself) {
	// Two islands: 0 - 1 and 2 - 3, all owned by the mover; sea 4 and 5 beside them, unlinked.
	map_world w(4, 2, 1);
	for(int32_t i = 0; i < 6; ++i)
		w.place(i, float(i), 0);
	w.link(0, 1);
	w.link(2, 3);
	w.link(1, 4, land_to_sea);
	w.link(2, 5, land_to_sea);
	w.c.province.port_to[w.p(1)] = w.p(4);
	w.c.province.port_to[w.p(2)] = w.p(5);
	w.finish();
	for(int32_t i = 0; i < 4; ++i)
		w.own(i, mover);
	auto const n = w.n(mover);
	using search = std::function<std::span<dcon::province_id const>(int32_t, int32_t)>;
	provinces::path_buffers b;
	search const searches[] = {
		[&](int32_t o, int32_t t) { return provinces::make_land_path(b, w.ws, w.p(o), w.p(t), n, {}); },
		[&](int32_t o, int32_t t) { return provinces::make_safe_land_path(b, w.ws, w.p(o), w.p(t), n); },
		[&](int32_t o, int32_t t) { return provinces::make_unowned_land_path(b, w.ws, w.p(o), w.p(t)); },
		[&](int32_t o, int32_t t) { return provinces::make_naval_path(b, w.ws, w.p(o), w.p(t)); },
	};
	for(size_t i = 0; i < std::size(searches); ++i) {
		EXPECT_TRUE(searches[i](0, 3).empty()) << i;
		EXPECT_TRUE(searches[i](1, 1).empty()) << i;
		EXPECT_TRUE(searches[i](4, 5).empty()) << i;
		// The buffers serve the next search as if new.
		EXPECT_FALSE(searches[i](i == 3 ? 1 : 0, i == 3 ? 4 : 1).empty()) << i;
	}
	// A null or unknown province gives no path rather than a read outside the tables.
	EXPECT_TRUE(provinces::make_unowned_land_path(w.ws, dcon::province_id{}, w.p(1)).empty());
	EXPECT_TRUE(provinces::make_unowned_land_path(w.ws, w.p(0), dcon::province_id(uint16_t(999))).empty());
	EXPECT_TRUE(provinces::make_land_retreat_path(w.ws, n, dcon::province_id{}).empty());
}

} // namespace

} // namespace provinces_access_and_search_test
