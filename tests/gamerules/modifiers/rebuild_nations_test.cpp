// The rebuild of the national value table: which sources each nation takes, the scaled static modifiers,
// triggered modifiers, expiry, the one-nation rebuild against the whole-table one.
#include <gtest/gtest.h>

#include <cstring>

#include "queries/demographics.hpp"
#include "tests/gamerules/modifiers/modifier_world.hpp"

namespace modifiers_rebuild_nations_test {

namespace {

using namespace modifier_test;
using nslot = sys::national_value_slot;

constexpr uint8_t probe = uint8_t(nslot::tax_efficiency);

// Every nation's whole row of the national table.
std::vector<float> national_rows(sys::state& ws) {
	std::vector<float> out;
	for(uint8_t s = 1; s <= 126; ++s)
		for(int32_t n = 0; n < nation_count; ++n)
			out.push_back(national(ws, nid(n), s));
	return out;
}

// Each source gives the probe slot its own power of two, so a nation's sum names the sources it took.
enum source : uint32_t {
	national_value = 1u << 0,
	tech_school = 1u << 1,
	timed = 1u << 2,
	technology = 1u << 3,
	invention = 1u << 4,
	party_issue = 1u << 5,
	political_issue = 1u << 6,
	reform = 1u << 7,
	war = 1u << 8,
	peace = 1u << 9,
	great_power = 1u << 10,
	second_power = 1u << 11,
	civ_nation = 1u << 12,
	unciv_nation = 1u << 13,
	disarming = 1u << 14,
	bankrupt = 1u << 15,
};

dcon::modifier_id probe_modifier(sys::state& ws, uint32_t bit) {
	return make_modifier(ws, {{probe, float(bit)}});
}

// Nation 0: a civilised great power at war, disarmed, bankrupt, holding every kind of source.
// Nation 1: civilised, rank just past the colonial rank. Nation 2: civilised, rank equal to it, its
// disarmament ending today. Nation 3: uncivilised with issue and reform options. Nation 4: civilised,
// rank 0. Nation 5: civilised, rank past the colonial rank, at war.
void set_sources(sys::state& ws) {
	auto& c = ws.container;
	auto& d = ws.national_definitions;
	ws.defines.colonial_rank = 16.0f;
	d.war = probe_modifier(ws, war);
	d.peace = probe_modifier(ws, peace);
	d.great_power = probe_modifier(ws, great_power);
	d.second_power = probe_modifier(ws, second_power);
	d.civ_nation = probe_modifier(ws, civ_nation);
	d.unciv_nation = probe_modifier(ws, unciv_nation);
	d.disarming = probe_modifier(ws, disarming);
	d.in_bankrupcy = probe_modifier(ws, bankrupt);

	auto const tech = dcon::technology_id::from_index(0);
	auto const inv = dcon::invention_id::from_index(1);
	c.technology.modifier[tech] = probe_modifier(ws, technology);
	c.invention.modifier[inv] = probe_modifier(ws, invention);
	auto const party_option = dcon::issue_option_id::from_index(0);
	auto const political_option = dcon::issue_option_id::from_index(2);
	auto const reform_option = dcon::reform_option_id::from_index(1);
	c.issue_option.modifier[party_option] = probe_modifier(ws, party_issue);
	c.issue_option.modifier[political_option] = probe_modifier(ws, political_issue);
	c.reform_option.modifier[reform_option] = probe_modifier(ws, reform);
	auto const own = probe_modifier(ws, national_value);
	auto const school = probe_modifier(ws, tech_school);
	auto const timed_one = probe_modifier(ws, timed);

	for(int32_t i : {0, 3}) {
		auto const n = nid(i);
		c.nation.issues.get(n, dcon::issue_id::from_index(0)) = party_option;
		c.nation.issues.get(n, dcon::issue_id::from_index(1)) = political_option;
		c.nation.reforms.get(n, dcon::reform_id::from_index(0)) = reform_option;
	}
	auto const n0 = nid(0);
	c.nation.national_value[n0] = own;
	c.nation.tech_school[n0] = school;
	c.nation.current_modifiers.push_back(n0, sys::dated_modifier{sys::date(0), timed_one.value, 0});
	c.nation.active_technologies.set(n0, tech, true);
	c.nation.active_inventions.set(n0, inv, true);
	c.nation.is_great_power.set(n0, true);
	c.nation.disarmed_until[n0] = ws.current_date + 1;
	c.nation.is_bankrupt.set(n0, true);
	c.nation.disarmed_until[nid(2)] = ws.current_date;

	uint16_t const ranks[nation_count] = {1, 17, 16, 3, 0, 40};
	for(int32_t i = 0; i < nation_count; ++i) {
		c.nation.is_civilized.set(nid(i), i != 3);
		c.nation.rank[nid(i)] = ranks[i];
	}
	auto const w = c.create_war();
	(void)c.create_war_participant(w, n0);
	(void)c.create_war_participant(w, nid(5));
}

constexpr uint32_t expected_sources[nation_count] = {
	national_value | tech_school | timed | technology | invention | party_issue | political_issue | war | great_power |
		disarming | bankrupt,
	peace | civ_nation,
	peace | second_power,
	party_issue | reform | peace | unciv_nation,
	peace | second_power,
	war | civ_nation,
};

TEST(NationalRebuild, EachNationTakesItsSources) {
	auto ws = make_world();
	set_sources(*ws);
	national(*ws, nid(4), probe) = 1.0e6f; // stale values are cleared first
	sys::recompute_all_national_modifiers(*ws, true);
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(national(*ws, nid(n), probe), float(expected_sources[n])) << "nation " << n;

	for(int32_t n = 0; n < nation_count; ++n) {
		national(*ws, nid(n), probe) = -3.0f;
		sys::recompute_national_modifiers(*ws, nid(n));
		EXPECT_EQ(national(*ws, nid(n), probe), float(expected_sources[n])) << "nation " << n << " alone";
	}
}

// The bankruptcy modifier counts once, whether it comes from the bit, from a timed entry or from both.
TEST(NationalRebuild, BankruptcyModifierAppliesOnce) {
	struct bankruptcy_case {
		bool bit;
		bool timed_entry;
		float expected;
	};
	constexpr bankruptcy_case cases[] = {{false, false, 0.0f}, {true, false, 1.0f}, {false, true, 1.0f}, {true, true, 1.0f}};
	for(auto const& tc : cases) {
		auto ws = make_world();
		auto const m = make_modifier(*ws, {{probe, 1.0f}});
		ws->national_definitions.in_bankrupcy = m;
		auto const n = nid(2);
		ws->container.nation.is_bankrupt.set(n, tc.bit);
		if(tc.timed_entry)
			sys::add_modifier_to_nation(*ws, n, m, ws->current_date + 365);
		sys::recompute_all_national_modifiers(*ws, true);
		EXPECT_EQ(national(*ws, n, probe), tc.expected) << tc.bit << tc.timed_entry;
		sys::recompute_national_modifiers(*ws, n);
		EXPECT_EQ(national(*ws, n, probe), tc.expected) << tc.bit << tc.timed_entry << " alone";
	}
}

// Scaled static modifiers, each in its own slot, against factors worked out by hand.
TEST(NationalRebuild, ScaledStaticModifiersUseEachNationsFactor) {
	auto ws = make_world();
	auto& c = ws->container;
	auto& d = ws->national_definitions;
	uint8_t const s_badboy = uint8_t(nslot::min_tax), s_plurality = uint8_t(nslot::max_tax),
				  s_exhaustion = uint8_t(nslot::min_tariff), s_literacy = uint8_t(nslot::max_tariff),
				  s_blockade = uint8_t(nslot::prestige), s_occupation = uint8_t(nslot::badboy);
	d.badboy = make_modifier(*ws, {{s_badboy, 2.0f}});
	d.plurality = make_modifier(*ws, {{s_plurality, 3.0f}});
	d.war_exhaustion = make_modifier(*ws, {{s_exhaustion, -0.5f}});
	d.average_literacy = make_modifier(*ws, {{s_literacy, 4.0f}});
	d.total_blockaded = make_modifier(*ws, {{s_blockade, 8.0f}});
	d.total_occupation = make_modifier(*ws, {{s_occupation, 10.0f}});

	auto const n0 = nid(0);
	c.nation.infamy[n0] = 1.5f;
	c.nation.plurality[n0] = 0.25f;
	c.nation.war_exhaustion[n0] = 6.0f;
	c.nation.demographics.get(n0, demographics::key(demographics::total)) = 120.0f;
	c.nation.demographics.get(n0, demographics::key(demographics::literacy)) = 30.0f;
	c.nation.central_ports[n0] = 4;
	c.nation.central_blockaded[n0] = 1;
	// Nation 2: blockaded ports counted but no central port, and no population: both factors 0.
	c.nation.central_blockaded[nid(2)] = 2;
	c.nation.demographics.get(nid(2), demographics::key(demographics::literacy)) = 5.0f;

	// Continents: provinces 0-3 and 7 on the first, the rest on the second. Nation 0 (capital 0) owns
	// 0, 1, 2 and 7: 1 is held by nation 1, 2 by rebels (no controller), 7 by nation 2: 2 of 4 occupied.
	// Nation 1 (capital 3) owns only 3, held by nation 0: all occupied. Nation 3's capital lies on the
	// second continent, where it owns 6, its own: none occupied.
	auto const first = make_modifier(*ws, {});
	auto const second = make_modifier(*ws, {});
	for(int32_t p = 0; p < first_sea; ++p)
		c.province.continent[pid(p)] = (p <= 3 || p == 7) ? first : second;
	c.nation.capital[n0] = pid(0);
	c.nation.capital[nid(1)] = pid(3);
	c.nation.capital[nid(3)] = pid(6);
	c.province_control_set_nation(pid(1), nid(1));
	c.province_control_set_nation(pid(2), dcon::nation_id{});
	c.province_control_set_nation(pid(7), nid(2));
	c.province_control_set_nation(pid(3), n0);

	sys::recompute_all_national_modifiers(*ws, false);
	EXPECT_EQ(national(*ws, n0, s_badboy), 3.0f);
	EXPECT_EQ(national(*ws, n0, s_plurality), 0.75f);
	EXPECT_EQ(national(*ws, n0, s_exhaustion), -3.0f);
	EXPECT_EQ(national(*ws, n0, s_literacy), 1.0f);
	EXPECT_EQ(national(*ws, n0, s_blockade), 2.0f);
	EXPECT_EQ(national(*ws, n0, s_occupation), 5.0f);
	EXPECT_EQ(national(*ws, nid(1), s_occupation), 10.0f);
	EXPECT_EQ(national(*ws, nid(3), s_occupation), 0.0f);
	EXPECT_EQ(national(*ws, nid(2), s_blockade), 0.0f);
	EXPECT_EQ(national(*ws, nid(2), s_literacy), 0.0f);
	EXPECT_EQ(national(*ws, nid(5), s_occupation), 0.0f); // owns nothing

	auto const whole = national_rows(*ws);
	for(int32_t n = 0; n < nation_count; ++n)
		sys::recompute_national_modifiers(*ws, nid(n));
	EXPECT_EQ(national_rows(*ws), whole);
}

// A triggered modifier whose condition holds for every uncivilised row: with six nations the last group
// of four has two live lanes, and the rows past the nation count must stay untouched.
TEST(NationalRebuild, TriggeredModifiersOnlyOnTheMonthlyRunAndOnlyForLiveLanes) {
	auto ws = make_world();
	auto& c = ws->container;
	namespace tc = trigger::codes;
	auto const uncivilised =
		add_condition(*ws, {uint16_t(tc::civilized_nation | trigger::association_ne | trigger::no_payload)});
	auto const m = make_modifier(*ws, {{probe, 2.0f}});
	ws->national_definitions.triggered_modifiers.push_back({m, uncivilised});
	ws->national_definitions.triggered_modifiers.push_back({m, dcon::trigger_key{}}); // no condition: skipped
	for(int32_t n : {0, 2, 3})
		c.nation.is_civilized.set(nid(n), true);

	sys::recompute_all_national_modifiers(*ws, false);
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(national(*ws, nid(n), probe), 0.0f) << n;

	sys::recompute_all_national_modifiers(*ws, true);
	float const expected[nation_count] = {0.0f, 2.0f, 0.0f, 0.0f, 2.0f, 2.0f};
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(national(*ws, nid(n), probe), expected[n]) << n;
	float const* column = c.nation.modifier_values.values(probe);
	EXPECT_EQ(column[nation_count + 1], 0.0f);
	EXPECT_EQ(column[nation_count + 2], 0.0f);

	// The one-nation rebuild always includes them.
	sys::recompute_national_modifiers(*ws, nid(4));
	EXPECT_EQ(national(*ws, nid(4), probe), 2.0f);
}

// Entries that expired before today go on the monthly run only; one expiring today stays for the day.
TEST(NationalRebuild, MonthlyRunExpiresTimedModifiersFirst) {
	auto ws = make_world();
	auto const n = nid(1);
	uint32_t const expirations[] = {99, 100, 0, 101, 1};
	float bit = 1.0f;
	for(uint32_t e : expirations) {
		auto const m = make_modifier(*ws, {{probe, bit}});
		ws->container.nation.current_modifiers.push_back(n, sys::dated_modifier{sys::date(e), m.value, 0});
		bit *= 2.0f;
	}
	sys::recompute_all_national_modifiers(*ws, false);
	EXPECT_EQ(national(*ws, n, probe), 31.0f);
	EXPECT_EQ(ws->container.nation.current_modifiers.size(n), 5u);

	sys::recompute_national_modifiers(*ws, n); // never expires
	EXPECT_EQ(ws->container.nation.current_modifiers.size(n), 5u);

	sys::recompute_all_national_modifiers(*ws, true);
	EXPECT_EQ(national(*ws, n, probe), 2.0f + 4.0f + 8.0f);
	auto const left = ws->container.nation.current_modifiers.get(n);
	ASSERT_EQ(left.size(), 3u);
	for(auto const& e : left)
		EXPECT_TRUE(!e.expiration || e.expiration >= ws->current_date) << e.expiration.value;
}

} // namespace

} // namespace modifiers_rebuild_nations_test
