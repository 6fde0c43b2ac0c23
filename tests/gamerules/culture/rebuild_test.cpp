// The rebuild after a load: technology and invention tables, rule bits and reform desires from the
// saved facts, against what play built step by step.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "queries/demographics.hpp"
#include "serialization/sections.hpp"
#include "tests/gamerules/culture/research_snapshot.hpp"
#include "tests/gamerules/culture/research_world.hpp"

namespace culture_rebuild_test {

namespace {

using namespace research_test;

// Two issues (a political one with rules 0x1 / 0x2 on its options, a social one with 0x4) and a
// reform with rules 0x10 / 0x20, after the war world's party issue (jingoism, rules 0x100).
struct politics_world : world {
	dcon::issue_option_id political_a, political_b, social_a;
	dcon::reform_option_id reform_a, reform_b;
	dcon::issue_id political, social;

	// The base world is already built at this point, so the new issues and options get ids after
	// its own.
	politics_world() {
		auto& c = con();
		political = c.create_issue();
		social = c.create_issue();
		auto const reform = c.create_reform();
		political_a = c.create_issue_option();
		political_b = c.create_issue_option();
		social_a = c.create_issue_option();
		reform_a = c.create_reform_option();
		reform_b = c.create_reform_option();
		auto const party = dcon::issue_id::from_index(0);
		// The categories as raw values: 0 party, 1 political, 2 social. The reform desire test
		// depends on this split, since party support counts in the total but in neither desire.
		c.issue.issue_type[party] = 0;
		c.issue.issue_type[political] = 1;
		c.issue.issue_type[social] = 2;
		c.issue_option.parent_issue[jingoism] = party;
		c.issue_option.parent_issue[political_a] = political;
		c.issue_option.parent_issue[political_b] = political;
		c.issue_option.parent_issue[social_a] = social;
		// Each option has a bit of its own, so a combined value shows exactly which options went
		// into it.
		c.issue_option.rules[jingoism] = 0x100;
		c.issue_option.rules[political_a] = 0x1;
		c.issue_option.rules[political_b] = 0x2;
		c.issue_option.rules[social_a] = 0x4;
		c.reform_option.rules[reform_a] = 0x10;
		c.reform_option.rules[reform_b] = 0x20;
		c.issue.options[political][0] = political_a;
		c.issue.options[political][1] = political_b;
		(void)c.create_pop();
		// The tables per nation and per pop are sized once all rows exist. The choices below are
		// written into them, so they have to come after this call.
		dcon::size_all_arrays(state());
		for(int32_t n = 0; n < nation_count; ++n) {
			c.nation.issues.get(nation(n), party) = jingoism;
			c.nation.issues.get(nation(n), political) = n % 2 == 0 ? political_a : political_b;
			// Nations 0 to 2 hold reform_a and nation 3 holds reform_b. The rest have no reform,
			// which covers an invalid option id when rules are combined.
			c.nation.reforms.get(nation(n), reform) = n < 3 ? reform_a : (n == 3 ? reform_b : dcon::reform_option_id{});
		}
		c.nation.issues.get(nation(1), social) = social_a;
	}
};

// The refresh's steps for research, in their order, and the national modifier rebuild.
void refresh(sys::state& s) {
	// Statistics and effects are cleared before anything is reapplied, because reapplying adds to
	// what is there; without that, a second refresh would count each technology twice. The base
	// unit statistics are spread only after all technologies and inventions have put their
	// modifiers on the base rows.
	auto& c = s.container;
	military::reset_unit_stats(s);
	culture::clear_technology_and_invention_effects(s);
	for(auto t : c.technology_range())
		culture::reapply_technology(s, t);
	for(auto i : c.invention_range())
		culture::reapply_invention(s, i);
	military::apply_base_unit_stats(s);
	culture::update_all_nations_issue_rules(s);
	for(auto p : c.pop_range())
		culture::update_pop_reform_desires(s, p);
	sys::recompute_all_national_modifiers(s, false);
}

// The buffer gets exactly the announced size, and the writer must stop exactly at its end. This
// catches a size calculation that disagrees with what is written.
std::vector<uint8_t> save_section(sys::state& s) {
	std::vector<uint8_t> bytes(size_t(sys::sizeof_save_section(s).total));
	EXPECT_EQ(sys::write_save_section(bytes.data(), s), bytes.data() + bytes.size());
	return bytes;
}

// Derived values a save leaves behind that no holding grants any more.
void scramble(world& w) {
	// The values are chosen so that no correct rebuild gives them. If a refresh step failed to
	// clear one of these tables, the wrong value would survive into the snapshot comparison.
	auto& c = w.con();
	for(int32_t n = 0; n < nation_count; ++n) {
		c.nation.active_building.set(nation(n), factory(2), true);
		c.nation.active_unit.set(nation(n), unit(3), true);
		c.nation.active_crime.set(nation(n), crime(0), true);
		c.nation.has_gas_attack.set(nation(n), true);
		c.nation.has_gas_defense.set(nation(n), true);
		c.nation.max_building_level.get(nation(n), building(economy::province_building_type::mine)) = 9;
		c.nation.rgo_goods_output.get(nation(n), good(0)) = 7.0f;
		c.nation.rebel_org_modifier.get(nation(n), rebels(1)) = 3.0f;
		// With all sixteen low bits set, a rebuild that merged rules into the old value instead of
		// replacing it would be noticed.
		c.nation.combined_issue_rules[nation(n)] = 0xFFFF;
		c.nation.unit_stats.get(nation(n), unit(2)).maximum_speed = 99.0f;
	}
}

TEST(research_rebuild, a_reloaded_game_rebuilds_what_research_and_discovery_built) {
	politics_world a;
	auto& s = a.state();
	auto& c = a.con();
	sys::recompute_all_national_modifiers(s, false);
	// Play: history gives technologies, the day completes research, the month discovers inventions,
	// an effect takes a technology away again.
	culture::apply_technology(s, nation(1), a.tech_army);
	culture::apply_technology(s, nation(3), a.tech_army);
	culture::apply_technology(s, nation(1), a.tech_full);
	culture::apply_technology(s, nation(2), a.tech_full);
	c.nation.current_research[nation(0)] = a.tech_full;
	c.nation.research_points[nation(0)] = 1200.0f;
	culture::update_research(s, 1836);
	// A chance of 100 leaves nothing to luck, and the limit admits civilised nations only. Nation
	// 4 is made uncivilised next so that the limit has someone to turn away.
	c.invention.chance[a.inv_gas] = a.chance(100.0f);
	c.invention.limit[a.inv_gas] = a.civilized();
	c.nation.is_civilized.set(nation(4), false);
	culture::discover_inventions(s);
	culture::apply_invention(s, nation(2), a.inv_shared);
	// Nation 2 loses the technology but keeps inv_shared, so the rebuild must drop the effects of
	// the one and still apply those of the other.
	culture::remove_technology(s, nation(2), a.tech_full);
	// These checks make sure that research was really completed and the invention really
	// discovered; otherwise the comparison below would prove little.
	ASSERT_TRUE(c.nation.active_technologies.get(nation(0), a.tech_full));
	ASSERT_TRUE(c.nation.active_inventions.get(nation(3), a.inv_gas));
	// The rule bits as play combines them after each change of options.
	for(int32_t n = 0; n < nation_count; ++n)
		culture::update_nation_issue_rules(s, nation(n));
	// Nation 1 has jingoism 0x100, political_b 0x2, social_a 0x4 and reform_a 0x10, together
	// 0x116.
	ASSERT_EQ(c.nation.combined_issue_rules[nation(1)], 0x116u);
	auto const played = take_snapshot(s, true, true);
	auto const bytes = save_section(s);

	politics_world b;
	ASSERT_TRUE(sys::read_save_section(bytes.data(), bytes.data() + bytes.size(), b.state()));
	// Scrambling comes after loading, so that reading the save cannot overwrite the wrong values,
	// and before the refresh that has to remove them.
	scramble(b);
	refresh(b.state());
	expect_same(take_snapshot(b.state(), true, true), played, 1e-5f);
}

TEST(research_rebuild, rebuilding_twice_gives_the_same_bits_as_once) {
	politics_world w;
	auto& c = w.con();
	// The conditions give a mix of holdings: nation 0 has both technologies, 1 only tech_full, 2
	// tech_army and the invention, 3 tech_full and the invention, 4 all three. Nation 5 has none.
	for(int32_t n = 0; n < 5; ++n) {
		c.nation.active_technologies.set(nation(n), w.tech_full, n != 2);
		c.nation.active_technologies.set(nation(n), w.tech_army, n % 2 == 0);
		c.nation.active_inventions.set(nation(n), w.inv_gas, n > 1);
	}
	refresh(w.state());
	auto const once = take_snapshot(w.state(), true, true);
	refresh(w.state());
	// The tolerance is zero because both runs add the same numbers in the same order. Any
	// difference means that something was left over from the first run.
	expect_same(take_snapshot(w.state(), true, true), once, 0.0f);
}

TEST(research_rebuild, base_type_modifiers_land_on_the_base_rows_and_spread_to_their_class) {
	world w;
	auto& c = w.con();
	c.nation.active_technologies.set(nation(0), w.tech_army, true);
	auto& s = w.state();
	military::reset_unit_stats(s);
	culture::clear_technology_and_invention_effects(s);
	culture::reapply_technology(s, w.tech_army);
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(0)).build_time, 2);
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(1)).attack_or_gun_power, 1.25f);
	// The base row's 2 has not reached the real unit type yet; it still reads 102.
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(2)).build_time, 102);
	military::apply_base_unit_stats(s);
	// Spreading adds the base row's 2 to the 102, giving 104. Nation 1 lacks the technology and
	// ends at 102 in the last check.
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(2)).build_time, 104);
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(3)).maximum_speed, 7.25f);
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(4)).attack_or_gun_power, 3.25f);
	EXPECT_EQ(c.nation.unit_stats.get(nation(1), unit(2)).build_time, 102);
}

TEST(research_rebuild, deleted_nation_slots_get_the_column_effects_of_their_bits_but_no_unit_statistics) {
	world w;
	auto& c = w.con();
	c.delete_nation(nation(4));
	// Deleting a nation in the middle leaves its slot in place, so loops over whole columns still
	// pass over it.
	ASSERT_EQ(c.nation_size(), uint32_t(nation_count));
	c.nation.active_technologies.set(nation(4), w.tech_full, true);
	c.nation.active_inventions.set(nation(4), w.inv_gas, true);
	c.nation.has_gas_defense.set(nation(4), false);
	// This is a copy and not a reference, so later writes to the table cannot change it.
	auto const stats_before = c.nation.unit_stats.get(nation(4), unit(3));
	auto& s = w.state();
	// Unit statistics are deliberately not reset here: anything the reapplied technology added to
	// the dead slot would remain visible.
	culture::clear_technology_and_invention_effects(s);
	for(auto t : c.technology_range())
		culture::reapply_technology(s, t);
	for(auto i : c.invention_range())
		culture::reapply_invention(s, i);
	// These effects are written for whole columns by the technology and invention bits, whether or
	// not the slot holds a living nation.
	EXPECT_EQ(c.nation.max_building_level.get(nation(4), building(economy::province_building_type::railroad)), 1);
	EXPECT_TRUE(c.nation.active_building.get(nation(4), factory(0)));
	EXPECT_TRUE(c.nation.has_gas_defense.get(nation(4)));
	EXPECT_EQ(c.nation.rebel_org_modifier.get(nation(4), rebels(1)), 0.75f);
	EXPECT_EQ(c.nation.unit_stats.get(nation(4), unit(3)).build_time, stats_before.build_time);
	EXPECT_EQ(c.nation.unit_stats.get(nation(4), unit(4)).maximum_speed, stats_before.maximum_speed);
}

TEST(research_rebuild, rule_bits_are_the_options_rules_and_touch_nothing_else) {
	politics_world w;
	auto& c = w.con();
	// A marked slave province shows that combining the rules does not also update slavery in the
	// provinces.
	auto const slave = war_test::prov(3);
	c.province.is_slave.set(slave, true);
	culture::update_all_nations_issue_rules(w.state());
	// For example nation 0 has 0x100, 0x1 and 0x10, giving 0x111, and nation 3 has 0x100, 0x2 and
	// 0x20, giving 0x122. Nations 4 and 5 have no reform, so only the party and political bits
	// remain.
	uint32_t const rules[nation_count] = {0x111, 0x116, 0x111, 0x122, 0x101, 0x102};
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(c.nation.combined_issue_rules[nation(n)], rules[n]) << n;
	EXPECT_TRUE(c.province.is_slave.get(slave));
}

TEST(research_rebuild, reform_desires_are_the_political_and_social_shares_of_issue_support) {
	struct row {
		char const* what;
		float jingoism, political_a, political_b, social_a;
		float political_desire, social_desire; // saved values 0.3 / 0.4 stay when support is 0
	};
	// Each desire is its category's support divided by the support for all issues, party included.
	// In the mixed row the total is 0.5 + 0.125 + 0.125 + 0.25 = 1, so both desires are 0.25. In
	// the last row 2 / 2 gives 1, so the support need not add up to 1. A total of 0 leaves no
	// share to compute.
	row const rows[] = {
		{"no support keeps the saved desires", 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.4f},
		{"all political", 0.0f, 0.25f, 0.75f, 0.0f, 1.0f, 0.0f},
		{"mixed with party support", 0.5f, 0.125f, 0.125f, 0.25f, 0.25f, 0.25f},
		{"all social", 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		politics_world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const p = dcon::pop_id::from_index(0);
		c.pop.political_reform_desire[p] = 0.3f;
		c.pop.social_reform_desire[p] = 0.4f;
		// The explicit reference type lets the assignments below write straight into the pop's
		// table.
		auto const support = [&](dcon::issue_option_id o) -> float& {
			return c.pop.demographics.get(p, demographics::pop_key(s, o));
		};
		support(w.jingoism) = r.jingoism;
		support(w.political_a) = r.political_a;
		support(w.political_b) = r.political_b;
		support(w.social_a) = r.social_a;
		culture::update_pop_reform_desires(s, p);
		EXPECT_FLOAT_EQ(c.pop.political_reform_desire[p], r.political_desire);
		EXPECT_FLOAT_EQ(c.pop.social_reform_desire[p], r.social_desire);
	}
}

} // namespace

} // namespace culture_rebuild_test
