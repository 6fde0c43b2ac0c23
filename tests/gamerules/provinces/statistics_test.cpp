// Connected regions, nation province statistics, blockades, coast flags and state administration.
#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <vector>

#include "gamerules/provinces/provinces.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/provinces/province_fixture.hpp"

namespace provinces_statistics_test {

namespace {

using namespace province_test;

// Nations A (0), B (1), C (2). Land 0-7, sea 8-9. Definitions 0 = {0, 1}, 1 = {2, 3}, 2 = {4, 5, 6, 7}.
// A: 0, 1, 2. B: 3, 4. C: 7. 5 and 6 unowned.
// Adjacencies: 0-1; 1-2 impassable; 2-3; 3-4 sea crossing; 4-5; 5-6; 6-7; 0-8 and 7-9 land to sea; 8-9.
struct map : world {
	// A and B each hold one half of definition 1, so a state instance there has a single province
	// and a wrong capital can easily be set up.
	map() : world(3, 8, 2, {0, 0, 1, 1, 2, 2, 2, 2}, 3) {
		for(int32_t p : {0, 1, 2})
			own(p, 0);
		for(int32_t p : {3, 4})
			own(p, 1);
		own(7, 2);
		// Links without a type are plain land links. Value 8 makes one impassable and 16 a sea
		// crossing, which still connects; 4 marks land to sea.
		adjacent(0, 1);
		adjacent(1, 2, 8);
		adjacent(2, 3);
		adjacent(3, 4, 16);
		adjacent(4, 5);
		adjacent(5, 6);
		adjacent(6, 7);
		adjacent(0, 8, 4);
		adjacent(7, 9, 4);
		adjacent(8, 9);
		// adjacent() writes the link alone, so the coast flags are set by hand to match the two
		// shore links.
		c.province.is_coast.set(prov(0), true);
		c.province.is_coast.set(prov(7), true);
		c.nation.capital[nat(0)] = prov(0);
		c.nation.capital[nat(1)] = prov(3);
		c.nation.capital[nat(2)] = prov(7);
	}
};

TEST(update_connected_regions, floods_same_owner_land_from_the_highest_id) {
	map m;
	auto& c = m.c;
	(void)c.create_nation_adjacency(nat(1), nat(2)); // stale: B and C no longer touch
	// The pass runs only while this flag is up, and it clears the flag when done.
	m.ws.province_ownership_changed = 1;
	m.ws.map_labels_dirty = 0;

	provinces::update_connected_regions(m.ws);

	// 7 alone; the unowned 6 and 5 together; 4 and 3 across the sea crossing; 2 cut off by the
	// impassable link; 1 and 0. Sea provinces get none.
	uint16_t const expected[10] = {5, 5, 4, 3, 3, 2, 2, 1, 0, 0};
	for(int32_t p = 0; p < 10; ++p)
		EXPECT_EQ(c.province.connected_region_id[prov(p)], expected[p]) << p;
	// The link 2-3 is the one place where two different owners touch: 3-4 lies within B, while 4-5
	// and 6-7 end in unowned land.
	ASSERT_EQ(c.nation_adjacency_size(), 1u) << "only A and B touch; unowned land joins nobody";
	auto const row = dcon::nation_adjacency_id::from_index(0);
	EXPECT_EQ(c.nation_adjacency_get_connected_nations(row, 0), nat(0));
	EXPECT_EQ(c.nation_adjacency_get_connected_nations(row, 1), nat(1));
	// Entry i describes region i + 1. The first is region 1 with the coastal province 7, the last
	// is region 5 with 0 and 1, where 0 is coastal.
	EXPECT_EQ(m.ws.province_definitions.connected_region_is_coastal, (std::vector<bool>{true, false, false, false, true}));
	EXPECT_EQ(m.ws.province_ownership_changed, 0);
	EXPECT_EQ(m.ws.map_labels_dirty.load(), 1);

	// Without the flag nothing is recomputed.
	c.province.connected_region_id[prov(0)] = 77;
	provinces::update_connected_regions(m.ws);
	EXPECT_EQ(c.province.connected_region_id[prov(0)], 77);
}

TEST(update_nation_province_statistics, counts_hand_checked) {
	map m;
	auto& c = m.c;
	m.ws.province_ownership_changed = 1;
	// Regions have to be known first: the central counts leave out overseas provinces, and that
	// test compares region as well as continent.
	provinces::update_connected_regions(m.ws);
	auto const home = dcon::modifier_id(1);
	for(int32_t p = 0; p < 8; ++p)
		c.province.continent[prov(p)] = home;
	c.province.continent[prov(2)] = dcon::modifier_id(2); // A's province 2: another continent and region

	c.province_control_set_nation(prov(0), nat(1));                 // occupied by B
	c.province_control_set_nation(prov(1), dcon::nation_id{});       // held by rebels
	c.province_set_rebel_faction(prov(1), c.create_rebel_faction());
	c.province.is_coast.set(prov(2), true);
	c.province.is_blockaded.set(prov(0), true);
	c.province.is_blockaded.set(prov(2), true);
	c.province.crime[prov(1)] = dcon::crime_id(uint8_t(1));
	c.province.is_colonial.set(prov(2), true);
	(void)c.create_core(prov(1), nth<dcon::national_identity_id>(0));
	(void)c.create_core(prov(0), nth<dcon::national_identity_id>(1));
	c.province.is_owner_core.set(prov(2), true); // stale
	c.nation.capital[nat(1)] = prov(0);             // stale: now A's
	c.national_identity.capital[nth<dcon::national_identity_id>(1)] = prov(4);
	// This map keeps no state ids, so the state is looked up by owner and definition.
	auto const a1 = m.state_of(nat(0), nth<dcon::state_definition_id>(1));
	c.state_instance.capital[a1] = prov(3); // stale
	c.nation.central_ports[nat(2)] = 9;     // stale

	provinces::update_nation_province_statistics(m.ws);

	auto const a = nat(0);
	EXPECT_EQ(c.nation.owned_province_count[a], 3);
	// Province 2 differs from the capital in both continent and region, so it is overseas and only
	// 0 and 1 count as central.
	EXPECT_EQ(c.nation.central_province_count[a], 2);
	EXPECT_EQ(c.nation.occupied_count[a], 1) << "rebel-held land is not occupied";
	EXPECT_EQ(c.nation.rebel_controlled_count[a], 1);
	EXPECT_EQ(c.nation.central_rebel_controlled[a], 1);
	// 0 and 2 are coastal, but 2 is overseas, so two ports in total and one central. The blockaded
	// count below drops province 2 for the same reason.
	EXPECT_EQ(c.nation.total_ports[a], 2);
	EXPECT_EQ(c.nation.central_ports[a], 1);
	EXPECT_EQ(c.nation.central_blockaded[a], 1);
	EXPECT_EQ(c.nation.central_crime_count[a], 1);
	// Provinces 0 and 1 form one state and province 2 the other. The colonial flag on 2 is enough
	// to make A a colonial nation.
	EXPECT_EQ(c.nation.owned_state_count[a], 2);
	EXPECT_TRUE(c.nation.is_colonial_nation.get(a));
	EXPECT_EQ(c.nation.capital[a], prov(0));

	EXPECT_EQ(c.nation.capital[nat(1)], prov(4)) << "re-picked from the identity's capital";
	EXPECT_EQ(c.nation.owned_state_count[nat(1)], 2);
	EXPECT_FALSE(c.nation.is_colonial_nation.get(nat(1)));
	// The stale 9 is replaced and not added to: the counts start from zero on each run.
	EXPECT_EQ(c.nation.central_ports[nat(2)], 1);
	EXPECT_EQ(c.nation.owned_province_count[nat(2)], 1);

	// A holds identity 0, which has its core on province 1. The core on 0 belongs to B's identity,
	// and 2 has none, so its old flag is cleared.
	EXPECT_TRUE(c.province.is_owner_core.get(prov(1)));
	EXPECT_FALSE(c.province.is_owner_core.get(prov(0)));
	EXPECT_FALSE(c.province.is_owner_core.get(prov(2)));
	// Province 3 belongs to B, so it cannot be the capital of A's state; 2 is that state's one
	// member.
	EXPECT_EQ(c.state_instance.capital[a1], prov(2));
}

// A war between A (attacker) and B (defender), and a navy of B in A's port (sea 8).
struct blockade_map : map {
	dcon::navy_id navy;
	// Sets up a case in which all conditions for a blockade of province 0 hold, so each row of the
	// test can break a single one.
	blockade_map() {
		auto const war = c.create_war();
		// The attacker flag puts A and B on opposite sides of the war; without it they would share
		// one.
		c.war_participant.is_attacker.set(c.create_war_participant(war, nat(0)), true);
		(void)c.create_war_participant(war, nat(1));
		c.province.port_to[prov(0)] = prov(8);
		navy = c.create_navy();
		c.navy_set_location(navy, prov(8));
		c.navy_set_controller(navy, nat(1));
	}
};

TEST(update_blockaded_provinces, an_enemy_navy_free_to_act_blockades_an_owned_port) {
	struct row {
		char const* name;
		// A plain function pointer is enough because the lambdas in the table capture nothing.
		void (*setup)(blockade_map&);
		bool blockaded;
	};
	std::vector<row> const rows = {
		{"enemy navy in port", [](blockade_map&) { }, true},
		{"navy retreating", [](blockade_map& m) { m.c.navy.is_retreating.set(m.navy, true); }, false},
		{"navy in battle", [](blockade_map& m) { m.c.navy_set_battle(m.navy, m.c.create_naval_battle()); }, false},
		{"navy of a nation not at war", [](blockade_map& m) { m.c.navy_set_controller(m.navy, nat(2)); }, false},
		{"occupied province", [](blockade_map& m) { m.c.province_control_set_nation(prov(0), nat(1)); }, false},
		{"no port", [](blockade_map& m) { m.c.province.port_to[prov(0)] = dcon::province_id{}; }, false},
	};
	for(auto const& r : rows) {
		blockade_map m;
		// Set beforehand to show that the pass also clears flags that no longer hold, whatever the
		// row does to province 0.
		m.c.province.is_blockaded.set(prov(1), true); // no port: cleared
		r.setup(m);
		provinces::update_blockaded_provinces(m.ws);
		EXPECT_EQ(m.c.province.is_blockaded.get(prov(0)), r.blockaded) << r.name;
		EXPECT_FALSE(m.c.province.is_blockaded.get(prov(1))) << r.name;
	}
}

TEST(update_blockades, recounts_central_blockaded_provinces) {
	blockade_map m;
	auto& c = m.c;
	// The region pass is needed here too, as province 2 must lie in another region than the
	// capital to count as overseas.
	m.ws.province_ownership_changed = 1;
	provinces::update_connected_regions(m.ws);
	c.province.continent[prov(2)] = dcon::modifier_id(2);
	c.province.port_to[prov(2)] = prov(8);
	// Wrong values for two nations: A has a blockade to count and C has none, so C's number must
	// fall to 0 even though no province of C takes part.
	c.nation.central_blockaded[nat(0)] = 7;
	c.nation.central_blockaded[nat(2)] = 7;
	provinces::update_blockaded_provinces(m.ws);
	provinces::update_blockades(m.ws);
	// Both ports open on sea 8, where B's navy lies, so both provinces are blockaded; yet the
	// nation's count takes in just province 0.
	EXPECT_TRUE(c.province.is_blockaded.get(prov(2)));
	EXPECT_EQ(c.nation.central_blockaded[nat(0)], 1) << "province 2 is overseas";
	EXPECT_EQ(c.nation.central_blockaded[nat(2)], 0);
}

TEST(refresh_coast_and_ports, sets_coast_and_naval_base_claims) {
	map m;
	auto& c = m.c;
	// Turned off so that the function must find both coasts again from the links 0-8 and 7-9.
	c.province.is_coast.set(prov(0), false);
	c.province.is_coast.set(prov(7), false);
	m.adjacent(3, 9, 4 | 8);                      // impassable shore: no coast
	c.province.is_coast.set(prov(5), true);       // never cleared here
	m.naval_base(4, 1);                           // B's state of definition 2
	auto const b_first = m.state_of(nat(1), nth<dcon::state_definition_id>(1));
	// A base under construction claims the state as well, so that a second one cannot be started
	// there meanwhile. The type counts from 0, so 2 is the building that the fixture stores under
	// key 3.
	auto const building = c.create_province_building_construction(prov(3), nat(1));
	c.province_building_construction.type[building] = 2; // a naval base being built in B's state 1
	auto const a0 = m.state_of(nat(0), nth<dcon::state_definition_id>(0));

	provinces::refresh_coast_and_ports(m.ws);

	EXPECT_TRUE(c.province.is_coast.get(prov(0)));
	EXPECT_TRUE(c.province.is_coast.get(prov(7)));
	EXPECT_FALSE(c.province.is_coast.get(prov(3)));
	EXPECT_TRUE(c.province.is_coast.get(prov(5)));
	EXPECT_TRUE(c.state_instance.naval_base_is_taken.get(m.state_of(nat(1), nth<dcon::state_definition_id>(2))));
	EXPECT_TRUE(c.state_instance.naval_base_is_taken.get(b_first));
	// A's state has neither a base nor one being built, so it stays unclaimed.
	EXPECT_FALSE(c.state_instance.naval_base_is_taken.get(a0));
	EXPECT_EQ(c.nation.total_ports[nat(0)], 1) << "the statistics ran";
}

// One nation owning definition 0 = {0, 1, 2} with a core only on 0; one social issue.
struct admin_world : world {
	dcon::state_instance_id s;
	admin_world() : world(1, 3, 0, {0, 0, 0}, 1) {
		for(int32_t p = 0; p < 3; ++p)
			s = own(p, 0);
		(void)c.create_core(prov(0), nth<dcon::national_identity_id>(0));
		auto const issue = c.create_issue();
		auto const option = c.create_issue_option();
		// The base constructor sized the arrays before the issue and its option existed, so they
		// are sized again before the nation's issues are indexed by them.
		dcon::size_all_arrays(ws);
		// This multiplier scales the bureaucracy increment: 2 × 0.01 + 0.02 = 0.04 is the share at
		// which bureaucrats give their full effect.
		c.issue_option.administrative_multiplier[option] = 2.0f;
		c.nation.issues.get(nat(0), issue) = option;
		ws.culture_definitions.social_issues.push_back(issue);
		ws.culture_definitions.bureaucrat_tax_efficiency = 0.2f;
		auto& d = ws.defines;
		d.noncore_tax_penalty = -0.1f;
		d.base_country_admin_efficiency = 0.3f;
		d.bureaucracy_percentage_increment = 0.01f;
		d.max_bureaucracy_percentage = 0.02f;
		c.nation.modifier_values.get(nat(0), dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::administrative_efficiency))) = 0.05f;
		// The three pops add up to 50 + 1000 + 950 = 2000. Only the 50 count as bureaucrats of the
		// state, because the 1000 are not of an accepted culture.
		auto const clerks = pop(0, bureaucrats, 0, 50.0f);
		c.pop.is_primary_or_accepted_culture.set(clerks, true);
		(void)pop(1, bureaucrats, 1, 1000.0f); // not of an accepted culture
		(void)pop(2, farmers, 0, 950.0f);
	}
};

TEST(state_admin_efficiency, hand_computed) {
	admin_world w;
	EXPECT_FLOAT_EQ(provinces::state_bureaucrat_population(w.ws, w.s), 50.0f);
	// N = -0.1 × 2 non-cores; B = min(1, 50 × 0.2 / 2000) = 0.005; B / (2 × 0.01 + 0.02) = 0.125.
	// -0.2 + 0.05 + 0.3 + 0.125 = 0.275.
	EXPECT_FLOAT_EQ(provinces::state_admin_efficiency(w.ws, w.s), 0.275f);
	// ((1 - 0.5) × 0.5 + 0.5 × 0.275) × (0.5 - 0) + 0 = 0.19375.
	w.ws.defines.admin_efficiency_crimefight_percent = 0.5f;
	w.ws.defines.max_crimefight_percent = 0.5f;
	w.ws.defines.min_crimefight_percent = 0.0f;
	// The nation's 0.5 and the state's 0.275 are weighted half and half: 0.25 + 0.1375 = 0.3875,
	// then scaled by the range of 0.5.
	w.c.nation.administrative_efficiency[nat(0)] = 0.5f;
	EXPECT_FLOAT_EQ(provinces::crime_fighting_percent(w.ws, prov(1)), 0.19375f);
}

TEST(state_admin_efficiency, zero_divisors_and_bounds) {
	{
		admin_world w; // no population: 0 whatever the modifiers
		// The total is the divisor of the bureaucrat share, so an empty state returns 0 early and
		// the high base efficiency does not show.
		w.c.state_instance.demographics.get(w.s, demographics::key(demographics::total)) = 0.0f;
		w.ws.defines.base_country_admin_efficiency = 0.9f;
		EXPECT_EQ(provinces::state_admin_efficiency(w.ws, w.s), 0.0f);
	}
	{
		admin_world w; // no bureaucracy share to reach: the bureaucrat term counts 0
		// 2 × 0.01 - 0.02 = 0 would be the divisor. The term is left out, and -0.2 + 0.05 + 0.3 =
		// 0.15 remains.
		w.ws.defines.max_bureaucracy_percentage = -0.02f;
		EXPECT_FLOAT_EQ(provinces::state_admin_efficiency(w.ws, w.s), 0.15f);
	}
	{
		admin_world w;
		// Two non-core provinces give -2, and with the other terms, worth 0.475, the sum is
		// -1.525, which is held at 0. The opposite sign gives 2.475, held at 1.
		w.ws.defines.noncore_tax_penalty = -1.0f;
		EXPECT_EQ(provinces::state_admin_efficiency(w.ws, w.s), 0.0f);
		w.ws.defines.noncore_tax_penalty = 1.0f;
		EXPECT_EQ(provinces::state_admin_efficiency(w.ws, w.s), 1.0f);
	}
	admin_world w;
	EXPECT_EQ(provinces::state_admin_efficiency(w.ws, dcon::state_instance_id{}), 0.0f);
	// Takes the province away from both owner and state, so there is no efficiency to read and the
	// result is 0.
	w.c.province_ownership_set_nation(prov(1), dcon::nation_id{});
	w.c.province.state_membership[prov(1)] = dcon::state_instance_id{};
	EXPECT_EQ(provinces::crime_fighting_percent(w.ws, prov(1)), 0.0f);
}

// A larger generated map: a grid of land with scattered owners, rebels, occupiers, coasts and navies.
std::unique_ptr<world> grid_world() {
	// 24 × 24 = 576 land provinces, six to a definition, which makes 96 definitions.
	int32_t const side = 24;
	int32_t const land = side * side;
	std::vector<int32_t> definitions;
	for(int32_t p = 0; p < land; ++p)
		definitions.push_back(p / 6);
	auto w = std::make_unique<world>(40, land, 8, std::initializer_list<int32_t>{}, land / 6);
	auto& c = w->c;
	// The list given to the constructor was empty, since an initializer_list cannot be filled at
	// run time. Definitions must be set before own() is called, because own() reads them to find
	// or create the state.
	for(int32_t p = 0; p < land; ++p)
		c.province_set_state(prov(p), nth<dcon::state_definition_id>(definitions[size_t(p)]));
	// A fixed seed and a plain integer sequence make each call build the same world. The order of
	// the draws below is part of that: one more or one fewer changes everything after it.
	uint32_t x = 12345;
	auto next = [&] {
		x = x * 1103515245u + 12345u;
		return (x >> 16) & 0x7FFF;
	};
	for(int32_t p = 0; p < land; ++p) {
		// Leaves about one province in seven unowned. Owners change roughly every 13 provinces,
		// with a random step to the next nation to make the borders uneven.
		if(next() % 7 != 0)
			w->own(p, int32_t((p / 13 + next() % 2) % 40));
		c.province.continent[prov(p)] = dcon::modifier_id(uint16_t(1 + (p / 100)));
		if(next() % 5 == 0) {
			c.province.is_coast.set(prov(p), true);
			c.province.port_to[prov(p)] = prov(land + int32_t(next() % 8));
		}
		if(next() % 11 == 0)
			c.province_control_set_nation(prov(p), nat(int32_t(next() % 40)));
		if(next() % 13 == 0)
			c.province_set_rebel_faction(prov(p), c.create_rebel_faction());
		c.province.demographics.get(prov(p), demographics::key(demographics::total)) = float(next() % 1000);
	}
	for(int32_t r = 0; r < side; ++r)
		for(int32_t col = 0; col < side; ++col) {
			int32_t const p = r * side + col;
			if(col + 1 < side)
				w->adjacent(p, p + 1, uint8_t(next() % 9 == 0 ? 8 : 0));
			if(r + 1 < side)
				w->adjacent(p, p + side, uint8_t(next() % 9 == 0 ? 16 : 0));
		}
	// Capitals are drawn from the whole land, so many are not owned by their nation and have to be
	// picked again, which puts that step under test as well.
	for(int32_t n = 0; n < 40; ++n)
		c.nation.capital[nat(n)] = prov(int32_t(next() % uint32_t(land)));
	// A chain of wars, 0 against 1 up to 5 against 6. Navies belong to nations 0 to 7, so those of
	// nation 7 are at war with nobody.
	for(int32_t k = 0; k < 6; ++k) {
		auto const war = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(war, nat(k)), true);
		(void)c.create_war_participant(war, nat(k + 1));
	}
	for(int32_t k = 0; k < 12; ++k) {
		auto const navy = c.create_navy();
		c.navy_set_location(navy, prov(land + k % 8));
		c.navy_set_controller(navy, nat(k % 8));
	}
	// Without this flag the region pass would return at once and leave the regions empty.
	w->ws.province_ownership_changed = 1;
	return w;
}

template<typename Column>
std::vector<std::byte> bytes_of(Column const& column, uint32_t rows) {
	// The copy begins at the slot of the default id and takes rows + 1 elements, so a stray write
	// through an invalid id shows up too. It needs elements that lie in one block and can be
	// copied as bytes.
	std::vector<std::byte> out(size_t(rows + 1) * sizeof(column[{}]));
	std::memcpy(out.data(), &column[{}], out.size());
	return out;
}

struct snapshot {
	std::vector<std::vector<std::byte>> columns;
	// Flags are read one at a time through get() and kept as vectors of bool, instead of being
	// copied as raw bytes.
	std::vector<bool> blockaded, owner_core, colonial;
	bool operator==(snapshot const&) const = default;
};

snapshot run_all(uint32_t workers) {
	parallel::set_worker_count(workers);
	auto w = grid_world();
	auto& ws = w->ws;
	auto& c = w->c;
	// Regions come first because the statistics that follow depend on them.
	provinces::update_connected_regions(ws);
	provinces::refresh_coast_and_ports(ws);
	provinces::update_blockades(ws);
	// Puts the setting back to 0, so the forced worker count does not carry over into other tests.
	parallel::set_worker_count(0);

	snapshot s;
	uint32_t const nations = c.nation_size();
	auto& n = c.nation;
	// The loop over pointers works because these columns share one type; a column of another type
	// needs its own line, like the capitals below.
	for(auto const* col : {&n.central_blockaded, &n.central_rebel_controlled, &n.owned_province_count, &n.owned_state_count,
			&n.central_province_count, &n.rebel_controlled_count, &n.occupied_count, &n.central_ports, &n.total_ports,
			&n.central_crime_count})
		s.columns.push_back(bytes_of(*col, nations));
	s.columns.push_back(bytes_of(n.capital, nations));
	s.columns.push_back(bytes_of(c.province.connected_region_id, c.province_size()));
	s.columns.push_back(bytes_of(c.state_instance.capital, c.state_instance_size()));
	for(auto p : c.province_range()) {
		s.blockaded.push_back(c.province.is_blockaded.get(p));
		s.owner_core.push_back(c.province.is_owner_core.get(p));
	}
	for(auto x : c.nation_range())
		s.colonial.push_back(n.is_colonial_nation.get(x));
	return s;
}

TEST(province_statistics, same_bytes_with_one_and_four_workers) {
	// Each run builds its own world from the same seed, so a difference can only come from how the
	// work was split among the workers.
	auto const one = run_all(1);
	auto const four = run_all(4);
	EXPECT_TRUE(one == four);
	// The world is not trivial: some nations were blockaded, occupied and held by rebels.
	int32_t blockaded = 0;
	// Comparing two empty results would prove little, so at least one blockade must exist.
	for(bool b : one.blockaded)
		blockaded += b;
	EXPECT_GT(blockaded, 0);
}

} // namespace

} // namespace provinces_statistics_test
