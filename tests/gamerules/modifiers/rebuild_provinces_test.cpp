// The rebuild of the provincial value table and of the owners' shares of province-level modifiers:
// a hand-computed small world, expiry, the four-lane owner passes against plain province-by-province
// addition, and the same bytes for one and four workers.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>

#include <bit>
#include <cstring>

#include "platform/parallel.hpp"
#include "tests/gamerules/modifiers/modifier_world.hpp"

namespace modifiers_rebuild_provinces_test {

namespace {

using namespace modifier_test;
using nslot = sys::national_value_slot;
using pslot = sys::provincial_value_slot;

// The list sources and the fort all write to this pair of slots, so one expected number shows at
// once which of them reached a province or its owner.
constexpr uint8_t P = uint8_t(pslot::supply_limit);
constexpr uint8_t N = uint8_t(nslot::tax_efficiency);

// The national pass has to come first: the province pass adds the owners' shares on top of what
// the national pass leaves in the table. With full set, the rebuild also drops expired entries
// from the lists of land provinces; without it they stay and still count.
void rebuild(sys::state& ws, bool full) {
	sys::recompute_all_national_modifiers(ws, full);
	sys::recompute_all_province_modifiers(ws, full);
}

// The list sources carry different powers of two, so each sum can be taken apart again into the
// sources that made it. The sums are exact in float, which is why plain EXPECT_EQ is enough here.
TEST(ProvincialRebuild, SmallWorldByHand) {
	auto ws = make_world();
	auto& c = ws->container;
	auto& d = ws->national_definitions;

	// The list sources, all in slot P (and N for their owners).
	d.land_province = make_modifier(*ws, {{N, 1000.0f}}, {{P, 1.0f}}); // its national values are never applied
	auto const timed = make_modifier(*ws, {{N, 4.0f}}, {{P, 2.0f}});
	// Expiration 0 means the entry has no end date, so the full rebuild below keeps it.
	sys::add_modifier_to_province(*ws, pid(0), timed, sys::date(0));
	auto const terrain = make_modifier(*ws, {}, {{P, 8.0f}});
	for(int32_t p = 0; p < province_count; ++p)
		c.province.terrain[pid(p)] = terrain;
	// Climate reaches the owner as well: province 1 belongs to nation 0, which gets 32 in N.
	c.province.climate[pid(1)] = make_modifier(*ws, {{N, 32.0f}}, {{P, 16.0f}});
	c.province.continent[pid(3)] = make_modifier(*ws, {}, {{P, 64.0f}});
	auto const state = c.create_state_instance();
	auto const focus = c.create_national_focus();
	c.national_focus.modifier[focus] = make_modifier(*ws, {{N, 256.0f}}, {{P, 128.0f}});
	// The focus hangs on the state, not on a province, so it reaches both member provinces. Their
	// owner, nation 2, gets the national value once for each: 2 * 256 = 512.
	c.state_instance.owner_focus[state] = focus;
	c.province.state_membership[pid(4)] = state;
	c.province.state_membership[pid(5)] = state;
	ws->culture_definitions.crimes.push_back({});
	ws->culture_definitions.crimes.back().modifier = make_modifier(*ws, {{N, 2048.0f}}, {{P, 1024.0f}});
	// Index 0 names the crime just pushed only as long as the crime list was empty before.
	c.province.crime[pid(6)] = dcon::crime_id::from_index(0);

	// A fort modifier scaled by the level; infrastructure from the railroad level.
	auto const fort = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort));
	auto const railroad = dcon::province_building_type_key::from_index(0);
	// Both halves scale with the level. Level 2 in province 0 gives 2 * 0.5 = 1 in P and 2 * 0.25
	// = 0.5 in N for nation 0; level 1 in province 8 gives 0.5 and 0.25 for nation 4.
	ws->economy_definitions.building_definitions[1].province_modifier = make_modifier(*ws, {{N, 0.25f}}, {{P, 0.5f}});
	c.province.building_level.get(pid(0), fort) = 2;
	c.province.building_level.get(pid(8), fort) = 1;
	// The factor of the infrastructure modifier is level times this value: level 3 in province 2
	// gives 3 * 0.25 = 0.75, and 0.75 * 10 = 7.5 in P.
	ws->economy_definitions.building_definitions[0].infrastructure = 0.25f;
	d.infrastructure = make_modifier(*ws, {}, {{P, 10.0f}});
	c.province.building_level.get(pid(2), railroad) = 3;

	// The conditional statics, each in its own slot.
	uint8_t const s_nationalism = uint8_t(pslot::attrition), s_coast = uint8_t(pslot::max_attrition),
				  s_core = uint8_t(pslot::population_growth), s_siege = uint8_t(pslot::life_rating),
				  s_blockade = uint8_t(pslot::local_repair), s_overseas = uint8_t(pslot::local_ship_build);
	uint8_t const n_nationalism = uint8_t(nslot::min_tax), n_core = uint8_t(nslot::max_tax),
				  n_blockade = uint8_t(nslot::prestige), n_overseas = uint8_t(nslot::badboy);
	d.nationalism = make_modifier(*ws, {{n_nationalism, 1.0f}}, {{s_nationalism, 1.0f}});
	d.coastal = make_modifier(*ws, {}, {{s_coast, 1.0f}});
	// Coastal and non-coastal share a slot with values 1 and 100, so a province that got both
	// would show 101 and one that got neither 0.
	d.non_coastal = make_modifier(*ws, {}, {{s_coast, 100.0f}});
	d.core = make_modifier(*ws, {{n_core, 1.0f}}, {{s_core, 1.0f}});
	d.has_siege = make_modifier(*ws, {}, {{s_siege, 1.0f}});
	d.blockaded = make_modifier(*ws, {{n_blockade, 3.0f}}, {{s_blockade, 1.0f}});
	d.overseas = make_modifier(*ws, {{n_overseas, 0.5f}}, {{s_overseas, 1.0f}});
	// The nationalism modifier is scaled by the province's nationalism, so the unit value 1 turns
	// into 5 here and in the owner's slot.
	c.province.nationalism[pid(7)] = 5.0f;                                 // not a core: 5
	c.province.nationalism[pid(0)] = 7.0f;                                 // a core: nothing
	for(int32_t p : {0, 3})
		c.province.is_owner_core.set(pid(p), true);
	for(int32_t p : {0, 1})
		c.province.is_coast.set(pid(p), true);
	c.province.siege_progress[pid(3)] = 0.5f;
	// Progress of exactly 0 is no siege; the condition is strictly greater than zero.
	c.province.siege_progress[pid(4)] = 0.0f;
	// Province 9 has no owner: its own blockade value must appear, while no nation may receive a
	// share of it.
	for(int32_t p : {0, 1, 9})
		c.province.is_blockaded.set(pid(p), true);

	// Overseas: province 7 lies on another continent and in another region than its owner's capital
	// (province 0); province 8 on another continent but in the capital's region; the unowned province 9
	// on a continent and in a region, measured against no capital.
	auto const far = make_modifier(*ws, {});
	c.nation.capital[nid(0)] = pid(0);
	// Province 8 belongs to nation 4, whose capital has kept its default region, as province 8
	// has. The equal regions alone keep province 8 from counting as overseas.
	c.nation.capital[nid(4)] = pid(4);
	for(int32_t p : {7, 8, 9})
		c.province.continent[pid(p)] = far;
	c.province.connected_region_id[pid(7)] = 2;
	c.province.connected_region_id[pid(9)] = 3;

	// Sea rows get a marker value and a blockade flag, so both a clearing and an adding pass that
	// ran past the last land province would be noticed.
	for(int32_t p = first_sea; p < province_count; ++p) {
		provincial(*ws, pid(p), P) = 42.0f;
		c.province.is_blockaded.set(pid(p), true);
	}
	provincial(*ws, pid(9), P) = -7.0f; // stale: cleared

	rebuild(*ws, true);

	// Land gives 1 and terrain 8 to every land province, hence the base of 9. On top come, for
	// example, timed 2 and fort 1 in province 0 (12), climate 16 in province 1 (25) and
	// infrastructure 7.5 in province 2 (16.5).
	float const expected_p[first_sea] = {12.0f, 25.0f, 16.5f, 73.0f, 137.0f, 137.0f, 1033.0f, 9.0f, 9.5f, 9.0f};
	for(int32_t p = 0; p < first_sea; ++p)
		EXPECT_EQ(provincial(*ws, pid(p), P), expected_p[p]) << "province " << p;
	for(int32_t p = first_sea; p < province_count; ++p) {
		EXPECT_EQ(provincial(*ws, pid(p), P), 42.0f) << "sea " << p;
		EXPECT_EQ(provincial(*ws, pid(p), s_blockade), 0.0f) << "sea " << p;
	}
	// Nation 0 has 4 from the timed modifier, 32 from the climate and 0.5 from the fort. The 1000
	// of the land modifier shows up nowhere.
	float const expected_n[nation_count] = {36.5f, 0.0f, 512.0f, 2048.0f, 0.25f, 0.0f};
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(national(*ws, nid(n), N), expected_n[n]) << "nation " << n;

	float const nationalism[first_sea] = {0, 0, 0, 0, 0, 0, 0, 5.0f, 0, 0};
	float const coast[first_sea] = {1, 1, 100, 100, 100, 100, 100, 100, 100, 100};
	float const core[first_sea] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
	float const siege[first_sea] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
	float const blockade[first_sea] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
	float const overseas[first_sea] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
	for(int32_t p = 0; p < first_sea; ++p) {
		EXPECT_EQ(provincial(*ws, pid(p), s_nationalism), nationalism[p]) << p;
		EXPECT_EQ(provincial(*ws, pid(p), s_coast), coast[p]) << p;
		EXPECT_EQ(provincial(*ws, pid(p), s_core), core[p]) << p;
		EXPECT_EQ(provincial(*ws, pid(p), s_siege), siege[p]) << p;
		EXPECT_EQ(provincial(*ws, pid(p), s_blockade), blockade[p]) << p;
		EXPECT_EQ(provincial(*ws, pid(p), s_overseas), overseas[p]) << p;
	}
	EXPECT_EQ(national(*ws, nid(0), n_overseas), 0.5f);
	// Nation 4 owns province 8, which is not overseas, so it gets no share.
	EXPECT_EQ(national(*ws, nid(4), n_overseas), 0.0f);
	EXPECT_EQ(national(*ws, nid(0), n_nationalism), 5.0f);
	EXPECT_EQ(national(*ws, nid(0), n_core), 1.0f);
	EXPECT_EQ(national(*ws, nid(1), n_core), 1.0f);
	EXPECT_EQ(national(*ws, nid(0), n_blockade), 6.0f); // provinces 0 and 1: one owner, one group of four
	EXPECT_EQ(national(*ws, nid(5), n_blockade), 0.0f);
}

TEST(ProvincialRebuild, MonthlyRunExpiresLandProvinceModifiersOnly) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const old = make_modifier(*ws, {{N, 1.0f}}, {{P, 1.0f}});
	auto const current = make_modifier(*ws, {{N, 2.0f}}, {{P, 2.0f}});
	auto const land = pid(3);
	auto const sea = pid(11);
	for(auto p : {land, sea}) {
		// The two dates sit on either side of the boundary: the full run drops 99 and keeps 100.
		// An entry is thus still valid on its expiration date.
		c.province.current_modifiers.push_back(p, sys::dated_modifier{sys::date(99), old.value, 0});
		c.province.current_modifiers.push_back(p, sys::dated_modifier{sys::date(100), current.value, 0});
	}

	// Without full the expired entry still counts, in the province and for its owner: 1 + 2 = 3.
	rebuild(*ws, false);
	EXPECT_EQ(provincial(*ws, land, P), 3.0f);
	EXPECT_EQ(national(*ws, nid(1), N), 3.0f);
	EXPECT_EQ(c.province.current_modifiers.size(land), 2u);

	// The second run gives 2 and not 5, which also shows that both tables are rebuilt from nothing
	// and not added to.
	rebuild(*ws, true);
	EXPECT_EQ(provincial(*ws, land, P), 2.0f);
	EXPECT_EQ(national(*ws, nid(1), N), 2.0f);
	// ASSERT, because the next line reads entry 0 and must not do so on an empty list.
	ASSERT_EQ(c.province.current_modifiers.size(land), 1u);
	EXPECT_EQ(c.province.current_modifiers.get(land)[0].mod_id, current.value);
	// Sea lists are neither expired nor applied: both entries remain and the value stays 0.
	EXPECT_EQ(c.province.current_modifiers.size(sea), 2u);
	EXPECT_EQ(provincial(*ws, sea, P), 0.0f);
}

// A larger world whose owners come in runs, so that groups of four often share an owner, with factors
// and values whose sums round differently in another order.
constexpr int32_t big_land = 199; // the last group of four has three lanes
constexpr int32_t big_provinces = 203;
constexpr int32_t big_nations = 7;

// A xorshift generator with a fixed seed. The state must never be 0, since the shifts and xors
// would then return 0 for ever.
struct bits {
	uint64_t x = 0x2545F4914F6CDD1Dull;
	uint32_t next() {
		x ^= x << 13;
		x ^= x >> 7;
		x ^= x << 17;
		return uint32_t(x >> 16);
	}
};

// Each call starts a new generator, so two calls build the same world; the tests below rely on
// this. Every draw moves the ones after it, so adding, removing or reordering a draw changes the
// whole world from there on.
std::unique_ptr<sys::state> make_big_world() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	for(int32_t i = 0; i < big_nations; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < big_provinces; ++i)
		(void)c.create_province();
	dcon::size_all_arrays(*ws);
	ws->province_definitions.first_sea_province = pid(big_land);
	ws->current_date = sys::date(500);

	bits r;
	auto const fort = dcon::province_building_type_key::from_index(1);
	for(int32_t p = 0; p < big_provinces; ++p) {
		auto const id = pid(p);
		// Runs of about three provinces with a jittered edge. The remainder is 0 to 7, so the
		// owner is -1 (unowned) to 6: province 22 gives 22 / 3 = 7, and a draw of 0 makes it
		// nation 6, a draw of 1 wraps it round to unowned.
		int32_t const owner = int32_t((p / 3 + r.next() % 2) % (big_nations + 1)) - 1;
		if(owner >= 0)
			c.province_ownership_set_nation(id, nid(owner));
		// Dividing by 7 gives factors that are mostly not exact in binary, so the rounding depends
		// on the order of the additions.
		c.province.nationalism[id] = float(r.next() % 1000) / 7.0f;
		c.province.is_owner_core.set(id, r.next() % 3 == 0);
		c.province.is_coast.set(id, r.next() % 2 == 0);
		c.province.is_blockaded.set(id, r.next() % 4 == 0);
		c.province.siege_progress[id] = r.next() % 5 == 0 ? 0.3f : 0.0f;
		c.province.building_level.get(id, fort) = uint8_t(r.next() % 6);
		if(r.next() % 5 == 0) {
			auto const m = make_modifier(*ws, {{N, float(r.next() % 100) / 3.0f}}, {{P, 0.1f}});
			// Dates run from 0 to 999 around the current date 500, so the full rebuild finds both
			// expired and valid entries.
			c.province.current_modifiers.push_back(id, sys::dated_modifier{sys::date(r.next() % 1000), m.value, 0});
		}
	}
	auto& d = ws->national_definitions;
	ws->economy_definitions.building_definitions[1].province_modifier =
		make_modifier(*ws, {{N, 0.1f}, {uint8_t(nslot::min_tax), 0.7f}}, {{P, 0.3f}});
	d.nationalism = make_modifier(*ws, {{N, 0.013f}}, {{P, 0.017f}});
	d.non_coastal = make_modifier(*ws, {{N, 0.3f}}, {{P, 0.11f}});
	d.coastal = make_modifier(*ws, {{N, 0.7f}}, {{P, 0.19f}});
	d.core = make_modifier(*ws, {{N, 1.1f}, {uint8_t(nslot::min_tax), 0.9f}}, {});
	d.has_siege = make_modifier(*ws, {{N, -0.37f}}, {});
	d.blockaded = make_modifier(*ws, {{N, 2.3f}}, {{P, 0.23f}});
	d.peace = make_modifier(*ws, {{N, 0.333f}}, {});
	return ws;
}

// The national shares of the static and building modifiers, added province by province in id order on
// top of the table as the national rebuild and the list sources left it.
TEST(ProvincialRebuild, OwnerPassesEqualProvinceByProvinceAddition) {
	auto ws = make_big_world();
	auto& c = ws->container;
	auto& d = ws->national_definitions;
	sys::recompute_all_national_modifiers(*ws, true);

	// The reference starts from a run with only the list sources, i.e. without the owner passes.
	auto list_only = make_big_world();
	// Clearing the building and static modifiers leaves the same world with the same lists.
	// Whatever else enters the national table, such as the peace modifier, is then already in the
	// starting values and needs no add_shares call.
	auto& ld = list_only->national_definitions;
	list_only->economy_definitions.building_definitions[1].province_modifier = dcon::modifier_id{};
	ld.nationalism = ld.non_coastal = ld.coastal = ld.core = ld.has_siege = ld.blockaded = dcon::modifier_id{};
	rebuild(*list_only, true);
	std::vector<float> reference[2];
	uint8_t const slots[2] = {N, uint8_t(nslot::min_tax)};
	for(int32_t k = 0; k < 2; ++k)
		for(int32_t n = 0; n < big_nations; ++n)
			reference[k].push_back(national(*list_only, nid(n), slots[k]));

	auto const fort = dcon::province_building_type_key::from_index(1);
	// Adds one modifier's national values to the reference. Looping over the record outside and
	// the provinces inside is harmless, since each slot has its own sum and still sees the
	// provinces in id order.
	auto add_shares = [&](dcon::modifier_id m, auto factor) {
		auto const& r = c.modifier.national_values[m];
		for(int32_t i = 0; i < 22 && r.offsets[i] != 0; ++i) {
			// Anything other than N is taken for min_tax, which holds only while the modifiers
			// passed in name just these two slots.
			int32_t const k = r.offsets[i] == N ? 0 : 1;
			for(int32_t p = 0; p < big_land; ++p) {
				auto const owner = c.province_ownership.nation[pid(p)];
				float const f = factor(pid(p));
				if(owner && f != 0.0f)
					reference[k][owner.index()] += r.values[i] * f;
			}
		}
	};
	// The order of these calls is part of the expected result: float addition depends on order, so
	// the calls must follow the same sequence as the passes of the province rebuild.
	add_shares(ws->economy_definitions.building_definitions[1].province_modifier,
		[&](dcon::province_id p) { return float(c.province.building_level.get(p, fort)); });
	add_shares(d.nationalism,
		[&](dcon::province_id p) { return c.province.is_owner_core.get(p) ? 0.0f : c.province.nationalism[p]; });
	add_shares(d.non_coastal, [&](dcon::province_id p) { return c.province.is_coast.get(p) ? 0.0f : 1.0f; });
	add_shares(d.coastal, [&](dcon::province_id p) { return c.province.is_coast.get(p) ? 1.0f : 0.0f; });
	add_shares(d.core, [&](dcon::province_id p) { return c.province.is_owner_core.get(p) ? 1.0f : 0.0f; });
	// The factor is 1 for any progress above zero, not the progress itself: 0.3 still gives the
	// full value.
	add_shares(d.has_siege, [&](dcon::province_id p) { return c.province.siege_progress[p] > 0.0f ? 1.0f : 0.0f; });
	add_shares(d.blockaded, [&](dcon::province_id p) { return c.province.is_blockaded.get(p) ? 1.0f : 0.0f; });

	sys::recompute_all_province_modifiers(*ws, true);
	for(int32_t k = 0; k < 2; ++k)
		for(int32_t n = 0; n < big_nations; ++n)
			EXPECT_EQ(std::bit_cast<uint32_t>(national(*ws, nid(n), slots[k])), std::bit_cast<uint32_t>(reference[k][n]))
				<< "slot " << int(slots[k]) << " nation " << n << ": " << national(*ws, nid(n), slots[k]) << " vs "
				<< reference[k][n];
}

// Both tables, every slot and row in use, byte for byte.
std::vector<uint8_t> table_bytes(sys::state& ws) {
	std::vector<uint8_t> out;
	auto append = [&](float const* rows, uint32_t count) {
		auto const* b = reinterpret_cast<uint8_t const*>(rows);
		out.insert(out.end(), b, b + size_t(count) * sizeof(float));
	};
	// Slots start at 1 because slot 0 marks the end of a modifier record. The first float of each
	// array is skipped, and the count covers the rows after it.
	for(uint32_t s = 1; s <= 126; ++s)
		append(ws.container.nation.modifier_values.values(s) + 1, ws.container.nation_size());
	for(uint32_t s = 1; s <= 51; ++s)
		append(ws.container.province.modifier_values.values(s) + 1, ws.container.province_size());
	return out;
}

TEST(ProvincialRebuild, SameBytesForOneAndFourWorkers) {
	std::vector<uint8_t> result[2];
	uint32_t const workers[2] = {1, 4};
	for(int32_t i = 0; i < 2; ++i) {
		// The worker count is set outside the world and outlasts the test, so it goes back to 0
		// below, before the comparison.
		parallel::set_worker_count(workers[i]);
		auto ws = make_big_world();
		// If one way of splitting the work left a row uncleared, its old value of up to 6000 would
		// show up as a difference between the two results.
		for(int32_t n = 0; n < big_nations; ++n)
			national(*ws, nid(n), N) = float(n) * 1.0e3f; // stale values everywhere
		rebuild(*ws, true);
		result[i] = table_bytes(*ws);
	}
	parallel::set_worker_count(0);
	EXPECT_EQ(result[0], result[1]);
}

} // namespace

} // namespace modifiers_rebuild_provinces_test
