// Whether a nation may order the next railroad, fort or naval base level in a province.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "gamerules/provinces/eligibility.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/gamerules/provinces/map_fixture.hpp"

namespace provinces_eligibility_test {

namespace {

using paths_test::map_world;
using building = economy::province_building_type;

// Roles are offsets into a site's three nations, resolved by build_site::n. A negative role stands
// for no nation, both in build_site::control and in case_t::nation.
constexpr int32_t owner = 0;   // a civilised minor
constexpr int32_t power = 1;   // a great power
constexpr int32_t stranger = 2;

// One site per case, so that a table shares one world: in site i, province 0 (coastal) sits in the
// site's state together with the coastal province 1; both are owned and held by the site's nation 0,
// a civilised minor that may build railroads and allows foreign investment; nation 1 is a great
// power. Every nation reaches level 3 of each building; province 0 has railroad level 1 and nothing else.
struct build_site {
	// Refers to the container of the building_world that made the site, so a copied site still
	// acts on the same world and must not outlive it.
	dcon::data_container& c;
	int32_t i;
	dcon::state_instance_id state;

	// Nations are numbered site by site: in site 2 the owner is nation 6, the great power 7 and
	// the stranger 8. The stride of 3 has to match the nation count building_world passes to
	// map_world.
	dcon::nation_id n(int32_t role) const {
		return dcon::nation_id::from_index(3 * i + role);
	}
	// The same scheme with two provinces to a site: site 2 has provinces 4 and 5.
	dcon::province_id p(int32_t k) const {
		return dcon::province_id::from_index(2 * i + k);
	}
	static dcon::province_building_type_key key(building b) {
		return dcon::province_building_type_key::from_index(int32_t(b));
	}
	// Returns a reference into the container, so a case sets a level by assigning to the call.
	uint8_t& level(building b, int32_t province = 0) {
		return c.province.building_level.get(p(province), key(b));
	}
	void slot(sys::provincial_mod_offsets o, float v) {
		c.province.modifier_values.get(p(0), dcon::provincial_modifier_value_key(uint8_t(o))) = v;
	}
	void control(int32_t province, int32_t role) {
		c.province_control_set_nation(p(province), role < 0 ? dcon::nation_id{} : n(role));
	}
	// The construction is placed in province 0 and paid for by the owner's nation slot; its type
	// is written separately because creating the row takes just the province and the nation.
	void building_under_way(building b) {
		auto const row = c.create_province_building_construction(p(0), n(owner));
		c.province_building_construction.type[row] = uint8_t(b);
	}
	// Each call starts a new war with a as the attacker and b as the defender.
	void war(int32_t a, int32_t b) {
		auto const w = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(a)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(b)), false);
	}
};

struct building_world : map_world {
	std::vector<build_site> sites;
	explicit building_world(int32_t count) : map_world(2 * count, 0, 3 * count) {
		for(int32_t i = 0; i < count; ++i) {
			build_site s{c, i, c.create_state_instance()};
			for(int32_t k = 0; k < 2; ++k) {
				c.province_ownership_set_nation(s.p(k), s.n(owner));
				c.province_control_set_nation(s.p(k), s.n(owner));
				c.province.is_coast.set(s.p(k), true);
				c.province.state_membership[s.p(k)] = s.state;
			}
			// The stranger gets level 3 as well, so when it is refused a railroad the cause is its
			// rank and not its building level.
			for(int32_t r = 0; r < 3; ++r)
				for(int32_t b = 0; b < 3; ++b)
					c.nation.max_building_level.get(s.n(r), build_site::key(building(b))) = 3;
			c.nation.is_civilized.set(s.n(owner), true);
			// Cases replace this whole word instead of clearing a bit: 1u << 18 leaves foreign
			// investment without railways, and 1u << 30 the reverse.
			c.nation.combined_issue_rules[s.n(owner)] = (1u << 30) | (1u << 18); // build_railway, allow_foreign_investment
			c.nation.is_great_power.set(s.n(power), true);
			c.nation.is_civilized.set(s.n(power), true);
			// Starting at 1 rather than 0 lets a case refuse the great power by lowering its
			// highest level to 1, as 1 is not below 1.
			s.level(building::railroad) = 1;
			sites.push_back(s);
		}
	}
};

struct case_t {
	char const* name;
	int32_t nation;
	std::function<void(build_site&)> setup;
	bool expected;
};

// Every case is set up on its own site first, then every test is asked: a case that leaked into
// another site would show.
void run(case_t const* first, case_t const* last, bool (*test)(sys::state const&, dcon::province_id, dcon::nation_id)) {
	// One site for each case, matched by position: the case at first + 4 is set up and asked in
	// sites[4]. Both pointers must therefore come from the same array.
	building_world w(int32_t(last - first));
	for(auto const* tc = first; tc != last; ++tc)
		tc->setup(w.sites[size_t(tc - first)]);
	for(auto const* tc = first; tc != last; ++tc) {
		auto const& s = w.sites[size_t(tc - first)];
		auto const n = tc->nation < 0 ? dcon::nation_id{} : s.n(tc->nation);
		// The question is put about province 0 alone; province 1 matters just through the state
		// they share.
		EXPECT_EQ(test(w.ws, s.p(0), n), tc->expected) << tc->name;
	}
}

using slot = sys::provincial_mod_offsets;
using bw = build_site;

// A refusing case departs from a site where the answer would be yes, usually in a single fact, so
// a wrong answer points at the rule that fact belongs to.
TEST(can_build_railroad, the_owner_and_foreign_great_powers) {
	case_t const cases[] = {
		{"the owner with the railway rule", owner, [](bw&) {}, true},
		{"the owner without the railway rule", owner, [](bw& w) { w.c.nation.combined_issue_rules[w.n(owner)] = 1u << 18; },
			false},
		{"one level left", owner, [](bw& w) { w.level(building::railroad) = 2; }, true},
		{"at the nation's highest level", owner, [](bw& w) { w.level(building::railroad) = 3; }, false},
		// The province's adjustment is taken off the nation's level: +1 reaches one level less.
		{"an adjustment of +1 at level 2", owner,
			[](bw& w) {
				// The level must be below the highest level less the adjustment: 3 - 1 = 2, and 2
				// is not below 2.
				w.level(building::railroad) = 2;
				w.slot(slot::min_build_railroad, 1.0f);
			},
			false},
		{"an adjustment of -1 at level 3", owner,
			[](bw& w) {
				// Here the limit rises to 3 + 1 = 4, so level 3 can still grow.
				w.level(building::railroad) = 3;
				w.slot(slot::min_build_railroad, -1.0f);
			},
			true},
		{"an adjustment of 1.9 counts as 1", owner, [](bw& w) { w.slot(slot::min_build_railroad, 1.9f); }, true},
		{"an adjustment of 1.9 counts as 1, at level 2", owner,
			[](bw& w) {
				// Together with the case above this pins the fraction being cut off. Rounding 1.9
				// up to 2 would give a limit of 1 and refuse level 1 there; ignoring it would
				// leave 3 and allow level 2 here.
				w.level(building::railroad) = 2;
				w.slot(slot::min_build_railroad, 1.9f);
			},
			false},
		{"an adjustment of -0.9 counts as 0, at level 3", owner,
			[](bw& w) {
				// Cutting toward zero leaves the limit at 3 and refuses level 3. Rounding down to
				// -1 would make it 4 and allow the order.
				w.level(building::railroad) = 3;
				w.slot(slot::min_build_railroad, -0.9f);
			},
			false},
		{"an adjustment that is not a number adjusts nothing", owner,
			[](bw& w) { w.slot(slot::min_build_railroad, std::numeric_limits<float>::quiet_NaN()); }, true},
		{"any siege progress", owner, [](bw& w) { w.c.province.siege_progress[w.p(0)] = 0.01f; }, false},
		{"held by another nation", owner, [](bw& w) { w.control(0, stranger); }, false},
		{"a railroad under way", owner, [](bw& w) { w.building_under_way(building::railroad); }, false},
		{"a fort under way does not matter", owner, [](bw& w) { w.building_under_way(building::fort); }, true},
		{"a great power in a minor that allows foreign investment", power, [](bw&) {}, true},
		{"a great power, even without the minor's railway rule", power,
			[](bw& w) { w.c.nation.combined_issue_rules[w.n(owner)] = 1u << 18; }, true},
		{"a great power within its own highest level", power,
			[](bw& w) { w.c.nation.max_building_level.get(w.n(power), build_site::key(building::railroad)) = 1; }, false},
		{"a great power at war with the minor", power, [](bw& w) { w.war(power, owner); }, false},
		{"a great power at war with someone else", power, [](bw& w) { w.war(power, stranger); }, true},
		{"a minor that does not allow foreign investment", power,
			[](bw& w) { w.c.nation.combined_issue_rules[w.n(owner)] = 1u << 30; }, false},
		{"an uncivilised minor", power, [](bw& w) { w.c.nation.is_civilized.set(w.n(owner), false); }, false},
		{"an owner that is a great power too", power, [](bw& w) { w.c.nation.is_great_power.set(w.n(owner), true); },
			false},
		{"a nation that is not a great power", stranger, [](bw&) {}, false},
		{"no nation", -1, [](bw&) {}, false},
		{"an unowned province", owner,
			[](bw& w) {
				// Control is cleared along with ownership, so the nation asked about neither owns
				// nor holds the province.
				w.c.province_ownership_set_nation(w.p(0), dcon::nation_id{});
				w.control(0, -1);
			},
			false},
	};
	run(std::begin(cases), std::end(cases), provinces::can_build_railroad);
}

// The great power is refused on the untouched site where it may order a railroad: foreign
// investment does not extend to forts.
TEST(can_build_fort, only_the_owner_of_a_province_it_holds) {
	case_t const cases[] = {
		{"the owner", owner, [](bw&) {}, true},
		{"a great power", power, [](bw&) {}, false},
		{"at the highest level", owner, [](bw& w) { w.level(building::fort) = 3; }, false},
		{"an adjustment of +1 at level 2", owner,
			[](bw& w) {
				// Same limit of 3 - 1 = 2, read from the fort's own adjustment slot.
				w.level(building::fort) = 2;
				w.slot(slot::min_build_fort, 1.0f);
			},
			false},
		{"any siege progress", owner, [](bw& w) { w.c.province.siege_progress[w.p(0)] = 0.5f; }, false},
		{"held by another nation", owner, [](bw& w) { w.control(0, stranger); }, false},
		{"a fort under way", owner, [](bw& w) { w.building_under_way(building::fort); }, false},
		{"a naval base under way does not matter", owner, [](bw& w) { w.building_under_way(building::naval_base); }, true},
	};
	run(std::begin(cases), std::end(cases), provinces::can_build_fort);
}

TEST(can_build_naval_base, one_per_state_on_a_coast_the_owner_holds) {
	case_t const cases[] = {
		{"the owner", owner, [](bw&) {}, true},
		{"another nation", power, [](bw&) {}, false},
		{"inland", owner, [](bw& w) { w.c.province.is_coast.set(w.p(0), false); }, false},
		{"the state's naval base is elsewhere", owner,
			[](bw& w) {
				// The level and the state's flag are set together, as for a real base in province
				// 1. Province 0 has level 0 while the flag is up, which is what refuses it.
				w.level(building::naval_base, 1) = 1;
				w.c.state_instance.naval_base_is_taken.set(w.state, true);
			},
			false},
		{"upgrading the state's naval base", owner,
			[](bw& w) {
				// The flag is up here too, but province 0 has level 1 itself, so the base is its
				// own and may grow from 1 toward 3.
				w.level(building::naval_base) = 1;
				w.c.state_instance.naval_base_is_taken.set(w.state, true);
			},
			true},
		{"outside any state", owner, [](bw& w) { w.c.province.state_membership[w.p(0)] = {}; }, true},
		{"at the highest level", owner, [](bw& w) { w.level(building::naval_base) = 3; }, false},
		{"an adjustment of +1 at level 2", owner,
			[](bw& w) {
				// The state's flag stays down, so the refusal comes from the limit of 2 and not
				// from the rule of one base per state.
				w.level(building::naval_base) = 2;
				w.slot(slot::min_build_naval_base, 1.0f);
			},
			false},
		{"any siege progress", owner, [](bw& w) { w.c.province.siege_progress[w.p(0)] = 0.5f; }, false},
		{"held by another nation", owner, [](bw& w) { w.control(0, stranger); }, false},
		{"a naval base under way", owner, [](bw& w) { w.building_under_way(building::naval_base); }, false},
	};
	run(std::begin(cases), std::end(cases), provinces::can_build_naval_base);
}

TEST(buildings_under_way, each_test_sees_only_its_own_type) {
	building_world w(1);
	auto& s = w.sites[0];
	auto const p = s.p(0);
	EXPECT_FALSE(provinces::has_railroad_being_built(w.ws, p) || provinces::has_fort_being_built(w.ws, p)
		|| provinces::has_naval_base_being_built(w.ws, p));
	// A fort is the one construction in the world, so a test that ignored the type would answer
	// yes for the railroad or the naval base.
	s.building_under_way(building::fort);
	EXPECT_FALSE(provinces::has_railroad_being_built(w.ws, p));
	EXPECT_TRUE(provinces::has_fort_being_built(w.ws, p));
	EXPECT_FALSE(provinces::has_naval_base_being_built(w.ws, p));
	// Province 1 shares the state with province 0 and still reports nothing: the lookup is by
	// province, not by state.
	EXPECT_FALSE(provinces::has_fort_being_built(w.ws, s.p(1)));
}

} // namespace

} // namespace provinces_eligibility_test
