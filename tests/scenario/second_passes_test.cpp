// The second passes over kept definition blocks: what the fixture world's blocks compile to, and the
// exact reports of seeded mistakes.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/scenario/common_file_support.hpp"
#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/politics/politics.hpp"
#include "script/trigger/codes.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace second_passes_test {

namespace {

namespace fsys = std::filesystem;
namespace cb_flag = military::cb_flag;
using scenario_test::build_fixture;

// The stored words of a condition key.
std::vector<uint16_t> words_of(sys::state const& s, dcon::trigger_key key) {
	// An absent condition gives an empty list, so a missing limit can be compared in the same way
	// as a compiled one.
	if(!key)
		return {};
	auto const* start = s.trigger_data.data() + s.trigger_data_indices[key.value];
	// The low eleven bits of the first word are the code and the rest are flags: 0x3001 & 0x07FF
	// gives code 1.
	auto const code = start[0] & 0x07FF;
	// Codes from 739 on carry their length in the second word; for lower codes it comes from
	// data_sizes. Both count the words after the first, hence the added 1. The year condition is
	// therefore two words long: 0x3001 and the year.
	size_t const length = code >= 739 ? size_t(1 + start[1]) : size_t(1 + trigger::data_sizes[code]);
	return std::vector<uint16_t>(start, start + length);
}

// Builds a whole scenario from the mini_world data. The error handler is kept beside the state so
// that tests can search its reports.
struct fixture_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err;
	fixture_world() {
		// The file root is ".", so the working directory has to be the fixture's folder during the
		// build. It belongs to the whole process and is set back for the tests that follow.
		auto const previous = fsys::current_path();
		fsys::current_path(test_support::data_path("mini_world"));
		EXPECT_TRUE(state->file_roots.add_root("."));
		// The start date matters for the results, because stored dates are counted from it.
		sys::build_scenario(*state, err, {1836, 1, 1});
		fsys::current_path(previous);
	}
};

TEST(second_passes, fixture_world_blocks_compile) {
	fixture_world w;
	auto& s = *w.state;
	auto& c = s.container;
	std::vector<uint16_t> const year_1830 = {0x3001, 1830};
	// No second-pass file reports anything.
	for(auto file : {"ideologies.txt", "cb_types.txt", "crime.txt", "issues.txt", "technology file", "inventions file",
		"rebel_types.txt", "triggered_modifiers.txt", "pop_types.txt", "production_types.txt", "national_focus.txt",
		"cannot be compiled yet"})
		EXPECT_EQ(w.err.errors().find(file), std::string::npos) << file << "\n" << w.err.errors();
	// The reports are searched for the file names of the second passes instead of being compared
	// with an empty text, so a report from another file does not fail this test. A fatal error
	// from any file does.
	EXPECT_FALSE(w.err.fatal);

	// Ideologies: colour, date (not enabled), reform weights, the conservative one.
	dcon::ideology_id const conservative(1), reformist(3);
	EXPECT_EQ(s.culture_definitions.conservative, conservative);
	// The first colour component sits in the lowest byte: 40, then 60 shifted by 8 and 160 shifted
	// by 16.
	EXPECT_EQ(c.ideology.color[conservative], 40u | (60u << 8) | (160u << 16));
	EXPECT_FALSE(c.ideology.enabled.get(reformist));
	// An ideology with a date starts disabled and stores the day it becomes active, relative to
	// the start date.
	EXPECT_EQ(c.ideology.activation_date[reformist], sys::date(sys::year_month_day{1848, 3, 1}, s.start_date));
	EXPECT_TRUE(c.ideology.is_civilized_only.get(reformist)); // uncivilized = no
	EXPECT_TRUE(c.ideology.add_political_reform[conservative]);
	// Adding and removing a political reform are separate weights, so their stored keys must
	// differ.
	EXPECT_NE(c.ideology.add_political_reform[conservative], c.ideology.remove_political_reform[conservative]);

	// Triggered modifiers: the kept condition lands in the entry.
	ASSERT_EQ(s.national_definitions.triggered_modifiers.size(), 1u);
	EXPECT_EQ(words_of(s, s.national_definitions.triggered_modifiers[0].trigger), (std::vector<uint16_t>{0x3001, 1840}));

	// Casus belli: flags, the crisis cb, numbers, conditions and effects.
	dcon::cb_type_id const conquest(1), status_quo(2), border_claim(3);
	// The ids follow the order of the blocks in the fixture's file, so a block inserted before
	// these shifts them all.
	EXPECT_EQ(c.cb_type.type_bits[conquest], cb_flag::po_demand_state);
	EXPECT_EQ(c.cb_type.type_bits[status_quo], cb_flag::is_triggered_only | cb_flag::not_in_crisis | cb_flag::po_status_quo);
	EXPECT_EQ(c.cb_type.type_bits[border_claim], cb_flag::po_transfer_provinces);
	// border_claim has po_transfer_provinces without all_allowed_states and is taken as the
	// liberation cb; in casus_belli_flags the row with both flags is not.
	EXPECT_EQ(s.military_definitions.crisis_liberate, border_claim);
	EXPECT_EQ(c.cb_type.months[conquest], 12);
	EXPECT_FLOAT_EQ(c.cb_type.badboy_factor[conquest], 1.5f);
	EXPECT_EQ(s.to_string_view(c.cb_type.war_name[conquest]), "normal_CONQUEST");
	EXPECT_EQ(words_of(s, c.cb_type.can_use[conquest]), year_1830);
	EXPECT_EQ(c.cb_type.allowed_states[conquest], c.cb_type.can_use[conquest]); // one stored condition
	EXPECT_TRUE(c.cb_type.on_add[conquest]);

	// Crimes: condition, active flag, province modifiers.
	auto const& crimes = s.culture_definitions.crimes;
	ASSERT_EQ(crimes.size(), 2u);
	EXPECT_EQ(words_of(s, crimes[0].trigger), year_1830);
	// The active key only decides whether the crime is available from the start; the second crime
	// is stored and keeps its modifier without it.
	EXPECT_TRUE(crimes[0].available_by_default);
	EXPECT_FALSE(crimes[1].available_by_default);
	ASSERT_TRUE(crimes[1].modifier);
	EXPECT_EQ(s.to_string_view(c.modifier.name[crimes[1].modifier]), "banditry");
	EXPECT_EQ(c.modifier.icon[crimes[1].modifier], 2);

	// Issue and reform options.
	auto option = [&](std::string_view name) {
		// Options are found by name instead of by id, so the test does not depend on their order
		// in the file. A name that does not exist gives the null id.
		for(auto id : c.issue_option_range())
			if(s.to_string_view(c.issue_option.name[id]) == name)
				return id;
		return dcon::issue_option_id{};
	};
	auto const free_press = option("free_press");
	// Bit 30 is shared by build_railway and build_bank, and bit 0 is build_factory; the whole
	// mapping is checked in rule_keys_set_their_bits.
	EXPECT_EQ(c.issue_option.rules[free_press], (1u << 30) | 1u);
	EXPECT_EQ(s.culture_definitions.jingoism, free_press);
	EXPECT_EQ(words_of(s, c.issue_option.on_execute_trigger[free_press]), (std::vector<uint16_t>{0x3001, 1840}));
	EXPECT_TRUE(c.issue_option.on_execute_effect[free_press]);
	EXPECT_EQ(words_of(s, c.issue_option.allow[option("wealth_voting")]), (std::vector<uint16_t>{0x3001, 1840}));
	// The row is the option that owns the vote modifier, and the second index is the position of
	// the option it is set for. The typed id has to be turned into an unspecified key by way of
	// its index.
	EXPECT_TRUE(c.issue_option.support_modifiers.get(option("protectionism"),
		dcon::unspecified_key::from_index(option("free_trade").index())));
	for(auto id : c.reform_option_range()) {
		if(s.to_string_view(c.reform_option.name[id]) == "modern_drill") {
			EXPECT_EQ(c.reform_option.technology_cost[id], 300);
		}
	}

	// Technologies and inventions.
	dcon::technology_id const line_drill(1);
	EXPECT_TRUE(c.technology.modifier[line_drill]);
	EXPECT_TRUE(c.technology.ai_chance[line_drill]);
	// Index 1 is the building that max_fort allows, as the seeded technology further down also
	// shows.
	EXPECT_TRUE(c.technology.increase_building.get(line_drill, dcon::province_building_type_key::from_index(1)));
	EXPECT_EQ(c.technology.modified_units.size(line_drill), 1u);
	dcon::invention_id const percussion_caps(1), signal_flags(2);
	EXPECT_TRUE(c.invention.limit[percussion_caps]);
	EXPECT_TRUE(c.invention.chance[percussion_caps]);
	// The size is asserted first because element 0 is read in the next step.
	ASSERT_EQ(c.invention.rebel_org.size(percussion_caps), 1u);
	EXPECT_FLOAT_EQ(c.invention.rebel_org.get(percussion_caps)[0].amount, -0.1f);
	EXPECT_EQ(c.invention.modified_units.size(percussion_caps), 1u);
	// signal_flags activates the second crime of the file, the one that is not available by
	// default.
	EXPECT_TRUE(c.invention.activate_crime.get(signal_flags, dcon::crime_id(2)));
	EXPECT_TRUE(c.invention.modifier[signal_flags]);

	// The factory bonus condition and the focus limit.
	dcon::factory_type_id const steel_mill(1);
	EXPECT_EQ(words_of(s, c.factory_type.bonus_trigger[steel_mill][0]), (std::vector<uint16_t>{0x3001, 1840}));
	EXPECT_FLOAT_EQ(c.factory_type.bonus_amount[steel_mill][0], 0.25f);
	// All focuses are visited, so this also proves that no limit leaks to a focus without one:
	// those must give an empty word list.
	for(auto id : c.national_focus_range()) {
		auto const limited = s.to_string_view(c.national_focus.name[id]) == "grain_focus";
		EXPECT_EQ(words_of(s, c.national_focus.limit[id]), limited ? year_1830 : std::vector<uint16_t>{}) << id.index();
	}

	// Rebel types, pop types, the pop movement chances, scripted triggers.
	dcon::rebel_type_id const separatists(1);
	EXPECT_TRUE(c.rebel_type.will_rise[separatists]);
	EXPECT_TRUE(c.rebel_type.siege_won_trigger[separatists]);
	EXPECT_TRUE(c.rebel_type.siege_won_effect[separatists]);
	EXPECT_EQ(words_of(s, c.rebel_type.demands_enforced_trigger[separatists]), year_1830);
	EXPECT_TRUE(c.rebel_type.demands_enforced_effect[separatists]);
	for(auto id : c.pop_type_range()) {
		if(s.to_string_view(c.pop_type.name[id]) == "farmers") {
			EXPECT_TRUE(c.pop_type.migration_target[id] && c.pop_type.country_migration_target[id]);
		}
	}
	// These chances belong to the world as a whole and not to a single pop type, so they are
	// checked once, outside the loop.
	EXPECT_TRUE(s.culture_definitions.promotion_chance && s.culture_definitions.conversion_chance);
}

// Each block read by its second-pass reader from a first pass over the text.
struct second_pass_fixture : build_fixture {
	// Runs a second-pass reader over all the blocks a first pass kept, in map position order, each
	// with the id it was given there. The kept blocks point into the parsed text, so that text
	// must still be alive.
	template<typename id_type, typename read>
	void second(parsers::ordered_map<std::string, parsers::pending_content<id_type>>& kept, read r) {
		for(size_t i = 0; i < kept.size(); ++i) {
			// The generator is copied because reading moves it forward; the kept one still stands
			// at the start of its block.
			auto gen = kept.at_position(i).second.generator;
			r(gen, err, ctx, kept.at_position(i).second.id);
		}
	}
};

// Without the key, an ideology named conservative stands in; without either the world has none, and
// that is no fatal error (a world of its own ideologies plays without one).
TEST(second_passes, conservative_ideology_found_by_key_or_name_or_none) {
	struct case_t {
		std::string_view text;
		std::string_view warnings;
		bool found;
	};
	// The first text finds the ideology by its key. In the second, "no" does not count as the key,
	// so the name stands in, with a warning. The third shows that the fallback name is matched
	// with its letter case: "Conservative" is not found.
	case_t const cases[] = {
		{"g = { conservative = { } tory = { can_reduce_militancy = yes } }", "", true},
		{"g = { conservative = { can_reduce_militancy = no } }", "conservative ideology lacks \"can_reduce_militancy = 1\" key\n", true},
		{"g = { Conservative = { } }", "no ideology can reduce militancy (can_reduce_militancy) and none is named conservative: "
			"the rules that need one leave it out\n", false},
	};
	for(auto const& t : cases) {
		SCOPED_TRACE(t.text);
		second_pass_fixture f;
		f.run(parsers::parse_ideologies_file, t.text);
		f.second(f.ctx.map_of_ideologies, &parsers::read_pending_ideology);
		// This step has to follow the second pass, since can_reduce_militancy stands inside the
		// kept blocks and is not known before they are read.
		parsers::find_conservative_ideology(f.err, f.ctx);
		// The fallback and the absence are both warnings; the error text stays empty in each case.
		EXPECT_EQ(f.err.errors(), "");
		EXPECT_EQ(f.err.warnings(), t.warnings);
		EXPECT_FALSE(f.err.fatal);
		EXPECT_EQ(bool(f.state->culture_definitions.conservative), t.found);
	}
}

TEST(second_passes, casus_belli_flags) {
	struct case_t {
		std::string_view body;
		uint32_t bits;
	};
	// The cases fix how flags are read. "crisis" and "constructing_cb" are inverted and set a bit
	// when they are not yes, and "maybe" is not. "Y" and "1" count as yes. A later "po_annex = no"
	// does not clear the bit set before it. "mutual" is accepted but sets no bit.
	case_t const cases[] = {
		{"crisis = no", cb_flag::not_in_crisis},
		{"crisis = 0 constructing_cb = maybe", cb_flag::not_in_crisis | cb_flag::is_not_constructing_cb},
		{"crisis = yes po_annex = yes po_annex = no", cb_flag::po_annex},
		{"po_transfer_provinces = yes all_allowed_states = yes", cb_flag::po_transfer_provinces | cb_flag::all_allowed_states},
		{"is_civil_war = Y great_war_obligatory = 1 po_colony = yes",
			cb_flag::is_civil_war | cb_flag::great_war_obligatory | cb_flag::po_colony},
		{"po_clear_union_sphere = yes po_gunboat = yes po_add_to_sphere = yes po_disarmament = yes po_reparations = yes "
		 "po_remove_prestige = yes",
			cb_flag::po_clear_union_sphere | cb_flag::po_gunboat | cb_flag::po_add_to_sphere | cb_flag::po_disarmament |
				cb_flag::po_reparations | cb_flag::po_remove_prestige},
		{"po_make_puppet = yes po_release_puppet = yes po_install_communist_gov_type = yes po_uninstall_communist_gov_type = yes "
		 "po_remove_cores = yes po_destroy_forts = yes po_destroy_naval_bases = yes always = yes is_triggered_only = yes "
		 "mutual = yes",
			cb_flag::po_make_puppet | cb_flag::po_release_puppet | cb_flag::po_install_communist_gov_type |
				cb_flag::po_uninstall_communist_gov_type | cb_flag::po_remove_cores | cb_flag::po_destroy_forts |
				cb_flag::po_destroy_naval_bases | cb_flag::always | cb_flag::is_triggered_only},
	};
	for(auto const& t : cases) {
		SCOPED_TRACE(t.body);
		second_pass_fixture f;
		// Each body gets the same tail. months keeps the low byte, 300 - 256 = 44, and the
		// is_valid block is skipped without a report. The string is a local variable because the
		// kept blocks still point into it in the second pass.
		std::string const text = "a = { " + std::string(t.body) + " months = 300 is_valid = { x = y } }";
		f.run(parsers::parse_cb_types_file, text);
		f.second(f.ctx.map_of_cb_types, &parsers::read_pending_cb_type);
		dcon::cb_type_id const a(1);
		EXPECT_EQ(f.state->container.cb_type.type_bits[a], t.bits);
		EXPECT_EQ(f.state->container.cb_type.months[a], 44);
		EXPECT_EQ(f.state->military_definitions.crisis_liberate, dcon::cb_type_id{});
		// With one cb in the file, the civil war and colony slots either name it or stay null, so
		// comparing with the flag tests both directions at once.
		EXPECT_EQ(f.state->military_definitions.standard_civil_war == a, (t.bits & cb_flag::is_civil_war) != 0);
		EXPECT_EQ(f.state->military_definitions.crisis_colony == a, (t.bits & cb_flag::po_colony) != 0);
		EXPECT_EQ(f.err.errors(), "");
	}
}

// Every number and condition or effect key lands in its own column.
TEST(second_passes, casus_belli_numbers_and_blocks) {
	second_pass_fixture f;
	// The twelve factors carry the values 1 to 12 and the conditions three different years, so a
	// value written to a neighbouring column shows up.
	f.run(parsers::parse_cb_types_file, R"(a = {
	truce_months = 260 sprite_index = 7
	badboy_factor = 1 prestige_factor = 2 peace_cost_factor = 3 penalty_factor = 4
	break_truce_prestige_factor = 5 break_truce_infamy_factor = 6 break_truce_militancy_factor = 7
	good_relation_prestige_factor = 8 good_relation_infamy_factor = 9 good_relation_militancy_factor = 10
	construction_speed = 11 tws_battle_factor = 12
	allowed_countries = { year = 1830 } allowed_substate_regions = { year = 1831 } allowed_states_in_crisis = { year = 1832 }
	on_po_accepted = { prestige = 1 }
})");
	f.second(f.ctx.map_of_cb_types, &parsers::read_pending_cb_type);
	EXPECT_EQ(f.err.errors(), "");
	auto const& rows = f.state->container.cb_type;
	dcon::cb_type_id const a(1);
	EXPECT_EQ(rows.truce_months[a], 4); // low byte of 260
	EXPECT_EQ(rows.sprite_index[a], 7);
	// The array repeats the order of the keys in the text, so entry i must hold i + 1.
	float const numbers[] = {rows.badboy_factor[a], rows.prestige_factor[a], rows.peace_cost_factor[a], rows.penalty_factor[a],
		rows.break_truce_prestige_factor[a], rows.break_truce_infamy_factor[a], rows.break_truce_militancy_factor[a],
		rows.good_relation_prestige_factor[a], rows.good_relation_infamy_factor[a], rows.good_relation_militancy_factor[a],
		rows.construction_speed[a], rows.tws_battle_factor[a]};
	for(size_t i = 0; i < std::size(numbers); ++i)
		EXPECT_EQ(numbers[i], float(i + 1)) << i;
	EXPECT_EQ(words_of(*f.state, rows.allowed_countries[a]), (std::vector<uint16_t>{0x3001, 1830}));
	EXPECT_EQ(words_of(*f.state, rows.allowed_substate_regions[a]), (std::vector<uint16_t>{0x3001, 1831}));
	EXPECT_EQ(words_of(*f.state, rows.allowed_states_in_crisis[a]), (std::vector<uint16_t>{0x3001, 1832}));
	EXPECT_TRUE(rows.on_po_accepted[a]);
}

// Seeded mistakes in the blocks of the second passes, with the exact lines they give.
TEST(second_passes, seeded_mistakes_report_exactly) {
	// One fixture collects all the reports, so the expected text below also fixes the order in
	// which the steps report.
	second_pass_fixture f;
	// Only "coal" exists, which makes "Coal" in the technology an unknown good: names of goods are
	// matched with their letter case.
	f.add_goods({"coal"});
	f.run(parsers::parse_issues_file, R"(party_issues = { trade = { open = { vote_modifiers = { shut = { factor = 1 } nowhere = { factor = 1 } } } shut = { } } }
political_reforms = { press = { free = { technology_cost = 5 vote_modifiers = { open = { factor = 1 } } } } }
military_reforms = { drill = { modern = { administrative_multiplier = 1.5 vote_modifiers = { open = { factor = 1 } } is_jingoism = yes } } })");
	// The option readers tell party issues, other issues and uncivilized reforms apart, so the
	// types are set between the first pass and the second.
	parsers::set_issue_types(f.ctx);
	// Issue options are read before reform options, which puts the reports for the first two lines
	// of the text ahead of the one for military_reforms.
	f.second(f.ctx.map_of_ioptions, &parsers::read_pending_issue_option);
	f.second(f.ctx.map_of_roptions, &parsers::read_pending_reform_option);
	// The handler puts this name into its reports, so the technology's mistakes can be told from
	// those of the issues, which were reported as test.txt.
	f.err.file_name = "technology file";
	auto const tech = f.state->container.create_technology();
	parsers::technology_context tc{f.ctx, tech};
	// The max_ part is matched in any letter case, the building name exactly: MAX_fort = 1 passes
	// silently, while max_Fort is an unknown key. The value 2 is reported because only 1 is
	// allowed.
	f.run(parsers::parse_technology, R"(max_fort = 2 MAX_fort = 1 max_Fort = 1 activate_building = Fort
rgo_size = { coal = 0.1 Coal = 1 } area = nowhere tank = { attack = 1 })", tc);
	EXPECT_EQ(f.err.errors(),
		"attempted to set a vote modifier for unkown issue option nowhere in file test.txt\n"
		"Only uncivilized nation reforms may have a tech cost (test.txt line 2)\n"
		"attempted to set a vote modifier for a non-party issue press in file test.txt\n"
		"Error, only issues can have an administrative multiplier (test.txt line 3)\n"
		"attempted to set a vote modifier for an uncivilized reform in file test.txt\n"
		"max_fort may only be 1 (technology file line 1)\n"
		"unknown technology key max_Fort (technology file line 1)\n"
		"Invalid factory type Fort (technology file line 1)\n"
		"Invalid commodity Coal (technology file line 2)\n"
		"Invalid technology folder name nowhere (technology file line 2)\n"
		"Invalid unit type tank (technology file line 2)\n");
	auto& c = f.state->container;
	EXPECT_TRUE(c.technology.increase_building.get(tech, dcon::province_building_type_key::from_index(1)));
	// The good that failed adds no entry; the valid coal entry before it stays.
	EXPECT_EQ(c.technology.rgo_size.size(tech), 1u);
	// is_jingoism was written in a reform option, which gives no report and does not set the issue
	// option either.
	EXPECT_EQ(f.state->culture_definitions.jingoism, dcon::issue_option_id{});
	// The vote modifier of the party issue is kept for its target only.
	dcon::issue_option_id const open(1), shut(2);
	EXPECT_TRUE(c.issue_option.support_modifiers.get(open, dcon::unspecified_key::from_index(shut.index())));
}

TEST(second_passes, crime_modifier_needs_a_provincial_value) {
	second_pass_fixture f;
	// The first crime has only a national value and gets no modifier row, without any report. The
	// second has supply_limit, which is provincial, and that is enough for a row.
	f.run(parsers::parse_crime_file, R"(national = { active = yes research_points = 1 trigger = { year = 1830 } }
provincial = { active = true icon = 4 supply_limit = 1 research_points = 1 })");
	f.second(f.ctx.map_of_crimes, &parsers::read_pending_crime);
	auto const& crimes = f.state->culture_definitions.crimes;
	ASSERT_EQ(crimes.size(), 2u);
	EXPECT_TRUE(crimes[0].available_by_default);
	EXPECT_TRUE(crimes[0].trigger);
	EXPECT_FALSE(crimes[0].modifier);
	// "true" is not read as yes, so the crime stays unavailable.
	EXPECT_FALSE(crimes[1].available_by_default);
	ASSERT_TRUE(crimes[1].modifier);
	auto const& m = f.state->container.modifier;
	EXPECT_EQ(m.icon[crimes[1].modifier], 4);
	EXPECT_NE(m.province_values[crimes[1].modifier].offsets[0], 0);
	// Once the row exists its national list is filled as well.
	EXPECT_NE(m.national_values[crimes[1].modifier].offsets[0], 0);
	EXPECT_EQ(f.err.errors(), "");
}

TEST(second_passes, invention_effect_merge_overflows_once_per_list) {
	second_pass_fixture f;
	f.err.file_name = "inventions file";
	auto const inv = f.state->container.create_invention();
	parsers::invention_context ic{f.ctx, inv};
	std::string text;
	// 21 national values leave one slot. supply_limit goes to the other list and does not use it
	// up.
	for(int i = 0; i < 21; ++i)
		text += "prestige = 1 ";
	// The effect block is merged into the invention's own values: the first badboy takes national
	// slot 22 and the second finds none, while the provincial list grows to 2.
	text += "supply_limit = 1\neffect = { badboy = 1 badboy = 2 supply_limit = 2 rebel_org_gain = { faction = all value = 1 } }";
	parsers::token_generator gen(text);
	auto const r = parsers::parse_invention(gen, f.err, ic);
	EXPECT_EQ(r.national_count, 22u);
	EXPECT_EQ(r.province_count, 2u);
	EXPECT_EQ(f.err.errors(), "Too many modifiers attached to invention (inventions file line 2)\n");
	// The overflow concerns modifier values only; the rebel organisation entry of the same block
	// is still stored.
	EXPECT_EQ(f.state->container.invention.rebel_org.size(inv), 1u);
}

// Each invention effect key fills its own column; a goods list adds one entry per good.
TEST(second_passes, invention_effect_keys_fill_their_columns) {
	second_pass_fixture f;
	// Two goods are needed to show that a list keeps the written order: iron is added after coal
	// but stands first in factory_goods_throughput.
	f.add_goods({"coal", "iron"});
	auto const inv = f.state->container.create_invention();
	parsers::invention_context ic{f.ctx, inv};
	parsers::token_generator gen(R"(shared_prestige = 5
effect = { rgo_goods_throughput = { coal = 0.5 } factory_goods_throughput = { iron = 0.25 coal = 1 }
	factory_goods_input = { coal = 1 } shared_prestige = 2 plurality = 0.5 colonial_points = 70000
	gas_attack = yes gas_defence = no gas_defense = yes })");
	(void)parsers::parse_invention(gen, f.err, ic);
	EXPECT_EQ(f.err.errors(), "");
	auto const& rows = f.state->container.invention;
	// Turns the stored entries into pairs, so that one comparison covers the number, the order,
	// the goods and the amounts.
	auto entries = [](auto const& list) {
		std::vector<std::pair<uint8_t, float>> out;
		for(auto const& e : list)
			out.emplace_back(e.type, e.amount);
		return out;
	};
	using entry_list = std::vector<std::pair<uint8_t, float>>;
	EXPECT_EQ(entries(rows.rgo_goods_output.get(inv)), (entry_list{{uint8_t(f.good("coal").value), 0.5f}}));
	EXPECT_EQ(entries(rows.factory_goods_throughput.get(inv)),
		(entry_list{{uint8_t(f.good("iron").value), 0.25f}, {uint8_t(f.good("coal").value), 1.0f}}));
	EXPECT_EQ(rows.shared_prestige[inv], 2.0f); // the effect's value is read after the invention's own
	EXPECT_EQ(rows.plurality[inv], 0.5f);
	EXPECT_EQ(rows.colonial_points[inv], int16_t(4464)); // the low 16 bits of 70000
	// gas_attack and gas_defence only set a flag, which is why the "no" before gas_defense leaves
	// nothing to undo.
	EXPECT_TRUE(rows.enable_gas_attack.get(inv));
	EXPECT_TRUE(rows.enable_gas_defense.get(inv)); // either spelling; a later yes sets it
}

} // namespace

namespace {

// Reads one option block of either kind into a fresh row; the row's columns are returned.
template<typename C>
struct option_reader;
// Issue options and reform options have separate tables, id types and parsers. Each specialization
// offers the same two functions, so one test body serves both kinds.
template<>
struct option_reader<parsers::individual_issue_option_context> {
	static auto& rows(sys::state& s) {
		return s.container.issue_option;
	}
	// Each call makes a new row, so blocks read in one fixture do not touch each other. The parser
	// writes through the context to that row, and its return value is not needed.
	static dcon::issue_option_id read(second_pass_fixture& f, std::string_view text) {
		auto const id = f.state->container.create_issue_option();
		parsers::individual_issue_option_context c{f.ctx, id};
		parsers::token_generator gen(text);
		(void)parsers::parse_issue_option(gen, f.err, c);
		return id;
	}
};
template<>
struct option_reader<parsers::individual_option_context> {
	static auto& rows(sys::state& s) {
		return s.container.reform_option;
	}
	// Same contract as for issue options: a fresh row is filled through the context and its id
	// handed back.
	static dcon::reform_option_id read(second_pass_fixture& f, std::string_view text) {
		auto const id = f.state->container.create_reform_option();
		parsers::individual_option_context c{f.ctx, id};
		parsers::token_generator gen(text);
		(void)parsers::parse_reform_option(gen, f.err, c);
		return id;
	}
};

// The class is empty; its type parameter is the parser context, by which a test selects the
// matching option_reader.
template<typename C>
class option_blocks : public ::testing::Test { };
using option_kinds = ::testing::Types<parsers::individual_issue_option_context, parsers::individual_option_context>;
TYPED_TEST_SUITE(option_blocks, option_kinds);

// Each rule key sets its own bit (railway and bank share one); "no" sets nothing, and the bits of
// several rules blocks add up.
TYPED_TEST(option_blocks, rule_keys_set_their_bits) {
	struct case_t {
		std::string_view key;
		int bit;
	};
	// The bits 0 to 31 are all used, so the column has no room for a further rule.
	case_t const cases[] = {{"build_factory", 0}, {"expand_factory", 1}, {"open_factory", 2}, {"destroy_factory", 3},
		{"factory_priority", 4}, {"can_subsidise", 5}, {"pop_build_factory", 6}, {"pop_expand_factory", 7},
		{"pop_open_factory", 8}, {"delete_factory_if_no_input", 9}, {"build_factory_invest", 10},
		{"expand_factory_invest", 11}, {"open_factory_invest", 12}, {"build_railway_invest", 13},
		{"can_invest_in_pop_projects", 14}, {"pop_build_factory_invest", 15}, {"pop_expand_factory_invest", 16},
		{"pop_open_factory_invest", 17}, {"allow_foreign_investment", 18}, {"slavery_allowed", 19},
		{"primary_culture_voting", 20}, {"culture_voting", 21}, {"all_voting", 22}, {"largest_share", 23}, {"dhont", 24},
		{"sainte_laque", 25}, {"same_as_ruling_party", 26}, {"rich_only", 27}, {"state_vote", 28},
		{"population_vote", 29}, {"build_railway", 30}, {"build_bank", 30}, {"build_university", 31}};
	using reader = option_reader<TypeParam>;
	// One fixture serves all the cases because each read gets a row of its own; errors collected
	// on the way are checked once at the end.
	second_pass_fixture f;
	for(auto const& t : cases) {
		SCOPED_TRACE(t.key);
		std::string const yes = "rules = { " + std::string(t.key) + " = yes }";
		std::string const no = "rules = { " + std::string(t.key) + " = no }";
		// The shift is done on an unsigned 32-bit value, since bit 31 of build_university does not
		// fit a signed int.
		EXPECT_EQ(reader::rows(*f.state).rules[reader::read(f, yes)], uint32_t(1) << t.bit);
		EXPECT_EQ(reader::rows(*f.state).rules[reader::read(f, no)], 0u);
	}
	auto const both = reader::read(f, "rules = { dhont = yes } rules = { build_university = yes }");
	// The first block sets bit 24 and the second bit 31; both remain, so a later block does not
	// start from zero.
	EXPECT_EQ(reader::rows(*f.state).rules[both], (uint32_t(1) << 24) | (uint32_t(1) << 31));
	EXPECT_EQ(f.err.errors(), "");
}

// allow, war_exhaustion_effect and on_execute in either kind of option; a later on_execute
// block replaces both parts, a missing part leaving 0.
TYPED_TEST(option_blocks, allow_war_exhaustion_and_on_execute) {
	using reader = option_reader<TypeParam>;
	second_pass_fixture f;
	auto const id = reader::read(f, R"(allow = { year = 1830 } war_exhaustion_effect = -0.25
on_execute = { trigger = { year = 1840 } effect = { prestige = 5 } })");
	// The reference names the whole table, so it also serves for the rows read further down.
	auto const& rows = reader::rows(*f.state);
	EXPECT_EQ(words_of(*f.state, rows.allow[id]), (std::vector<uint16_t>{0x3001, 1830}));
	EXPECT_FLOAT_EQ(rows.war_exhaustion_effect[id], -0.25f);
	EXPECT_EQ(words_of(*f.state, rows.on_execute_trigger[id]), (std::vector<uint16_t>{0x3001, 1840}));
	EXPECT_TRUE(rows.on_execute_effect[id]);

	auto const replaced = reader::read(f, R"(on_execute = { trigger = { year = 1840 } effect = { prestige = 5 } }
on_execute = { effect = { prestige = 1 } })");
	// The second block names no trigger, and the one from the first block is not kept.
	EXPECT_FALSE(rows.on_execute_trigger[replaced]);
	EXPECT_TRUE(rows.on_execute_effect[replaced]);
	// The effects grant different prestige, 5 and 1, so different keys prove that the later effect
	// was stored and not the earlier one.
	EXPECT_NE(rows.on_execute_effect[replaced], rows.on_execute_effect[id]);

	// The opposite gap: a block with only a trigger leaves the effect null.
	auto const trigger_only = reader::read(f, "on_execute = { trigger = { year = 1831 } }");
	EXPECT_EQ(words_of(*f.state, rows.on_execute_trigger[trigger_only]), (std::vector<uint16_t>{0x3001, 1831}));
	EXPECT_FALSE(rows.on_execute_effect[trigger_only]);
	EXPECT_EQ(f.err.errors(), "");
}

// civilized and uncivilized write the same bit, the later key winning.
TEST(second_passes, ideology_civilized_keys) {
	struct case_t {
		std::string_view body;
		bool civilized_only;
	};
	// Without either key the bit is off. "uncivilized = no" sets it just as "civilized = yes"
	// does, and the last two cases swap the order of the keys to show that the later one decides.
	case_t const cases[] = {
		{"", false},
		{"civilized = yes", true},
		{"civilized = no", false},
		{"uncivilized = no", true},
		{"uncivilized = no civilized = no", false},
		{"civilized = no uncivilized = no", true},
	};
	for(auto const& t : cases) {
		SCOPED_TRACE(t.body);
		second_pass_fixture f;
		std::string const text = "g = { conservative = { " + std::string(t.body) + " } }"; // kept blocks point into it
		f.run(parsers::parse_ideologies_file, text);
		f.second(f.ctx.map_of_ideologies, &parsers::read_pending_ideology);
		// The group holds a single ideology, so its id is 1.
		EXPECT_EQ(f.state->container.ideology.is_civilized_only.get(dcon::ideology_id(1)), t.civilized_only);
		EXPECT_EQ(f.err.errors(), "");
	}
}

} // namespace

} // namespace second_passes_test
