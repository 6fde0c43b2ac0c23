// The political definition files: rows, name maps, kept blocks and the exact reports of their handlers.
#include "scenario/politics/politics.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/container_sizing.hpp"
#include "core/state.hpp"

namespace politics_politics_test {

namespace {

using parsers::token_generator;

// Parses short texts in the format of the political definition files and checks the rows, name
// maps and exact reports they leave. Many definitions are read in two passes: the first makes a
// row and keeps the block as a token generator beside the id, and the tests look at that
// generator's first token to see which block was kept. Names are resolved while reading, so a test
// loads ideologies, issues or pop types before the text that refers to them. The last tests drive
// the parsers past their row limits and through the fixture world's files.
class politics : public ::testing::Test {
protected:
	// Declared first because ctx and dc are bound to it when they are initialised.
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	parsers::error_handler err{"test.txt"};
	dcon::data_container& dc = state->container;

	// Turns a stored key back into its spelling, so that tests can compare names as plain text.
	std::string key(dcon::text_key k) const {
		return std::string(sys::key_string(state->key_buffer, k));
	}
	// Runs one file parser over text. Reports gather in err over several calls, while the line in
	// a report counts from the start of that call's text.
	template<typename F>
	void parse(F fn, std::string_view text) {
		token_generator gen(text);
		fn(gen, err, ctx);
	}
	// The first token of a kept block: where the second pass starts reading.
	static std::string first_token(token_generator gen) {
		// The generator was passed by value, so reading a token here does not move the one kept in
		// the map.
		return std::string(gen.get().content);
	}
};

// ---- ideologies ----

TEST_F(politics, ideology_groups_make_ideologies_and_keep_their_bodies) {
	parse(parsers::parse_ideologies_file, R"(
conservative_group = { conservative = { color = { 1 2 3 } } }
progressive_group = {
	liberal = { date = 1800.1.1 }
	liberal = { second = yes }
}
)");
	EXPECT_EQ(err.errors(), "");
	ASSERT_EQ(dc.ideology_group_size(), 2u);
	// conservative has index 0 and the two liberal blocks have 1 and 2; the count runs on across
	// groups.
	ASSERT_EQ(dc.ideology_size(), 3u);
	auto const g2 = *ctx.map_of_ideology_group_names.find("progressive_group");
	EXPECT_EQ(key(dc.ideology_group.name[g2]), "progressive_group");
	auto const* conservative = ctx.map_of_ideologies.find("conservative");
	ASSERT_NE(conservative, nullptr);
	EXPECT_EQ(key(dc.ideology.name[conservative->id]), "conservative");
	EXPECT_EQ(first_token(conservative->generator), "color");
	// A repeated name keeps both rows; the map and the second pass take the later body.
	auto const* liberal = ctx.map_of_ideologies.find("liberal");
	EXPECT_EQ(liberal->id, dcon::ideology_id::from_index(2));
	EXPECT_EQ(first_token(liberal->generator), "second");
	// The row that the repeated name replaced in the map is still a member of its group, so the
	// group counts two.
	EXPECT_EQ(dc.ideology_get_ideology_group(dcon::ideology_id::from_index(1)), g2);
	EXPECT_EQ(dc.ideology_get_ideology_group(liberal->id), g2);
	EXPECT_EQ(dc.ideology_group_membership_of_ideology_group(g2).size(), 2u);
}

TEST_F(politics, a_65th_ideology_is_refused_and_the_64th_still_takes_the_last_bit) {
	std::string text = "many = {\n";
	for(int i = 1; i <= 65; ++i)
		text += "\ti" + std::to_string(i) + " = { x = { 1 } }\n";
	text += "}\nlater = { }\n";
	parse(parsers::parse_ideologies_file, text);
	EXPECT_EQ(dc.ideology_size(), 64u);
	EXPECT_EQ(err.errors(), "too many ideologies (at most 64): i65 not created, found on line 66 of file test.txt\n");
	EXPECT_FALSE(ctx.map_of_ideologies.contains("i65"));
	EXPECT_EQ(dc.ideology_group_size(), 2u); // the file goes on after the refused block

	parse(parsers::parse_governments_file, "gov = { i64 = yes i1 = yes i65 = yes }");
	auto const gov = *ctx.map_of_governments.find("gov");
	// An ideology's bit is its zero-based index: i1 sets bit 0 and i64 sets bit 63. i65 has no id,
	// so it sets no bit and is reported.
	EXPECT_EQ(dc.government_type.ideologies_allowed[gov], (uint64_t(1) << 63) | 1u);
	// err still holds the report about the 65th ideology; cutting after the first newline leaves
	// the one from the governments text.
	EXPECT_EQ(err.errors().substr(err.errors().find('\n') + 1), "Unknown ideology i65 in file test.txt line 1\n");
}

// ---- issues and reforms ----

TEST_F(politics, issues_file_sorts_issues_and_reforms_into_their_groups) {
	// Party, political and social groups make issues; military and economic groups make reforms,
	// which have their own rows and name maps.
	parse(parsers::parse_issues_file, R"(
PARTY_ISSUES = {
	trade = { protection = { min_tariff = 0.1 } free_trade = { } }
}
political_reforms = { vote = { next_step_only = yes none = { } } }
social_reforms = { service = { administrative = yes trained = { } } }
foo_reforms = { odd = { } }
military_reforms = { drill = { next_step_only = yes administrative = yes old = { } } }
economic_reforms = { land = { titles = { technology_cost = 200 } } }
)");
	EXPECT_EQ(err.errors(), "Unknown issue group foo_reforms in file test.txt\n"
				"Error, only issues can be administrative (test.txt line 8)\n");
	auto const& cd = state->culture_definitions;
	// Both helpers use the lookup result without a null check, so they only work for names that
	// were created.
	auto const issue = [&](char const* n) { return *ctx.map_of_issue_names.find(n); };
	auto const reform = [&](char const* n) { return *ctx.map_of_reform_names.find(n); };
	// The unknown group foo_reforms is reported, yet its entry odd is created and joins the party
	// issues.
	EXPECT_EQ(cd.party_issues, (std::vector{issue("trade"), issue("odd")}));
	EXPECT_EQ(cd.political_issues, std::vector{issue("vote")});
	EXPECT_EQ(cd.social_issues, std::vector{issue("service")});
	EXPECT_EQ(cd.military_issues, std::vector{reform("drill")});
	EXPECT_EQ(cd.economic_issues, std::vector{reform("land")});
	EXPECT_EQ(key(dc.issue.desc[issue("trade")]), "trade_desc");
	EXPECT_EQ(key(dc.reform.desc[reform("land")]), "land_desc");
	EXPECT_TRUE(dc.issue.is_next_step_only.get(issue("vote")));
	EXPECT_FALSE(dc.issue.is_next_step_only.get(issue("trade")));
	EXPECT_TRUE(dc.issue.is_administrative.get(issue("service")));
	// The misplaced administrative key is reported without spoiling the rest: next_step_only on
	// the same reform is kept.
	EXPECT_TRUE(dc.reform.is_next_step_only.get(reform("drill")));

	auto const* protection = ctx.map_of_ioptions.find("protection");
	ASSERT_NE(protection, nullptr);
	EXPECT_EQ(key(dc.issue_option.name[protection->id]), "protection");
	// Three keys come from one option name: the name itself, one with movement_ in front and one
	// with _desc behind.
	EXPECT_EQ(key(dc.issue_option.movement_name[protection->id]), "movement_protection");
	EXPECT_EQ(key(dc.issue_option.desc[protection->id]), "protection_desc");
	EXPECT_EQ(first_token(protection->generator), "min_tariff");
	auto const& slots = dc.issue.options[issue("trade")];
	// Options fill the slots from 0 in file order, and slots without an option hold the null id.
	EXPECT_EQ(slots[0], protection->id);
	EXPECT_EQ(slots[1], ctx.map_of_ioptions.find("free_trade")->id);
	EXPECT_EQ(slots[2], dcon::issue_option_id{});
	// This list is indexed by the option's zero-based index and leads back from an option to the
	// issue that declared it.
	EXPECT_EQ(ctx.declaring_issue_of_ioption[size_t(protection->id.index())], issue("trade"));
	auto const* titles = ctx.map_of_roptions.find("titles");
	EXPECT_EQ(key(dc.reform_option.desc[titles->id]), "titles_desc");
	EXPECT_EQ(dc.reform.options[reform("land")][0], titles->id);
	EXPECT_EQ(first_token(titles->generator), "technology_cost");

	// Type codes come from a separate step after the whole file: 0 party, 1 political, 2 social, 3
	// military, 4 economic.
	parsers::set_issue_types(ctx);
	EXPECT_EQ(dc.issue.issue_type[issue("trade")], 0);
	EXPECT_EQ(dc.issue.issue_type[issue("vote")], 1);
	EXPECT_EQ(dc.issue.issue_type[issue("service")], 2);
	EXPECT_EQ(dc.reform.reform_type[reform("drill")], 3);
	EXPECT_EQ(dc.reform.reform_type[reform("land")], 4);
}

TEST_F(politics, a_twelfth_option_is_made_and_kept_but_belongs_to_no_issue) {
	std::string text = "party_issues = { crowded = {\n";
	// Twelve options in one issue and twelve in one reform, one more than the eleven slots of
	// each.
	for(int i = 1; i <= 12; ++i)
		text += "\to" + std::to_string(i) + " = { }\n";
	text += "} }\nmilitary_reforms = { r = { ";
	for(int i = 1; i <= 12; ++i)
		text += "r" + std::to_string(i) + " = { } ";
	text += "} }\n";
	parse(parsers::parse_issues_file, text);
	EXPECT_EQ(err.errors(), "Option o12 in file test.txt was the 10th or later option\n"
				"Option r12 in file test.txt was the 10th or later option\n");
	auto const& slots = dc.issue.options[*ctx.map_of_issue_names.find("crowded")];
	// o1 to o11 fill slots 0 to 10 in order, so the twelfth has not pushed any of them out.
	for(int i = 0; i < 11; ++i)
		EXPECT_EQ(slots[size_t(i)], ctx.map_of_ioptions.find("o" + std::to_string(i + 1))->id);
	auto const* twelfth = ctx.map_of_ioptions.find("o12");
	// The twelfth option has a row and a map entry, so its name still resolves; only its place in
	// the issue is lost.
	ASSERT_NE(twelfth, nullptr);
	EXPECT_EQ(key(dc.issue_option.name[twelfth->id]), "o12");
	EXPECT_EQ(dc.issue_option_size(), 12u);
	EXPECT_EQ(dc.reform_option_size(), 12u);
}

// ---- governments ----

TEST_F(politics, governments_read_elections_flags_and_allowed_ideologies) {
	// This order gives liberal bit 0 and conservative bit 1 in the masks below.
	parse(parsers::parse_ideologies_file, "g = { liberal = { } conservative = { } }");
	parse(parsers::parse_governments_file, R"(
monarchy = {
	conservative = yes
	liberal = no
	nonsense = no
	nonsense = yes
	election = yes
	appoint_ruling_party = yes
	duration = 200
	flagType = Monarchy
	flagtype = monarchy4
	sub = { }
}
republic = { liberal = yes duration = x }
monarchy = { }
)");
	// The unknown ideology is reported for nonsense = yes only; with no nothing has to be set, so
	// the name goes by unreported.
	EXPECT_EQ(err.errors(), "Unknown ideology nonsense in file test.txt line 6\n"
				"Unknown flag type monarchy4 in file test.txt line 11\n"
				"unexpected group key sub found on line 12 of file test.txt\n"
				"tried to parse  x as an integer on line 14 of file test.txt\n");
	// A repeated government name makes a new row: two called monarchy and one called republic. The
	// map ends at the later monarchy, index 2.
	ASSERT_EQ(dc.government_type_size(), 3u);
	auto const first = dcon::government_type_id::from_index(0);
	EXPECT_EQ(key(dc.government_type.name[first]), "monarchy");
	EXPECT_EQ(key(dc.government_type.desc[first]), "monarchy_desc");
	EXPECT_EQ(key(dc.government_type.ruler_name[first]), "monarchy_ruler");
	EXPECT_EQ(dc.government_type.ideologies_allowed[first], 2u); // conservative is the second ideology
	EXPECT_TRUE(dc.government_type.has_elections.get(first));
	EXPECT_TRUE(dc.government_type.can_appoint_ruling_party.get(first));
	// The duration is kept in a signed byte, so 200 is stored as 200 - 256 = -56.
	EXPECT_EQ(dc.government_type.duration[first], -56);
	// Key and value match in mixed case, and the unknown monarchy4 after it leaves the code
	// already set.
	EXPECT_EQ(dc.government_type.flag[first], 4);
	auto const republic = *ctx.map_of_governments.find("republic");
	EXPECT_EQ(dc.government_type.ideologies_allowed[republic], 1u);
	// A duration that is not a number is reported and leaves 0; without a flag key the flag code
	// is 0 as well.
	EXPECT_EQ(dc.government_type.duration[republic], 0);
	EXPECT_EQ(dc.government_type.flag[republic], 0);
	EXPECT_EQ(*ctx.map_of_governments.find("monarchy"), dcon::government_type_id::from_index(2));
}

TEST_F(politics, every_flag_type_name_has_its_code) {
	// The position in this list fixes the code: names[0] is 1, names[3] is 4. Inserting a name
	// anywhere but at the end changes the expected code of those after it.
	char const* names[] = {"republic", "communist", "fascist", "monarchy", "theocracy", "special", "spare", "populist", "realm",
		"other", "monarchy2", "monarchy3", "republic2", "republic3", "communist2", "communist3", "fascist2", "fascist3",
		"theocracy2", "theocracy3", "cosmetic_1", "cosmetic_2", "colonial", "nationalist", "sectarian", "socialist", "dominion",
		"agrarism", "national_syndicalist", "theocratic", "slot1", "slot2", "slot3", "slot4", "anarcho_liberal", "green",
		"traditionalist", "ultranationalist"};
	std::string text;
	// All of the governments are called g. Each block still makes a row, so the check below goes
	// by row index and not through the name map.
	for(auto n : names)
		text += std::string("g = { flagtype = ") + n + " }\n";
	parse(parsers::parse_governments_file, text);
	EXPECT_EQ(err.errors(), "");
	ASSERT_EQ(dc.government_type_size(), 38u);
	for(uint32_t i = 0; i < 38; ++i)
		EXPECT_EQ(dc.government_type.flag[dcon::government_type_id::from_index(int32_t(i))], i + 1) << names[i];
}

// ---- party entries ----

TEST_F(politics, party_entries_name_an_ideology_and_options_of_party_issues_only) {
	parse(parsers::parse_ideologies_file, "g = { liberal = { } }");
	parse(parsers::parse_issues_file, R"(
political_reforms = { vote = { none = { } } }
party_issues = { trade = { protection = { } free_trade = { } } church = { secular = { } } }
military_reforms = { drill = { old = { } } }
)");
	// The party row and the issues exist before the sizing, because positions are stored per party
	// and party issue.
	auto const party = dc.create_political_party();
	dcon::size_arrays(*state, {dcon::array_key::party_issue}); // as the builder sizes them
	parsers::party_context party_ctx{ctx, party};
	struct entry {
		char const* issue;
		char const* option;
		char const* report; // empty: stored
	};
	// vote is a political issue and drill a reform, so they fail with different reports: one is
	// known but of the wrong group, the other is no issue at all.
	entry const cases[] = {
		{"vote", "none", "vote is not a proper party issue (test.txt line 7)\n"},
		{"drill", "old", "drill is not a valid issue name (test.txt line 7)\n"},
		{"trade", "nothing", "nothing is not a valid option name (test.txt line 7)\n"},
		{"trade", "protection", ""},
		{"trade", "free_trade", ""}, // a second line replaces the first
		{"church", "protection", ""}, // an option of another issue is taken as it is
	};
	for(auto const& c : cases) {
		// A handler per case, so that the report compared is the one this line caused and nothing
		// earlier.
		parsers::error_handler e("test.txt");
		parsers::read_party_issue(party_ctx, c.issue, parsers::association_type::eq_default, c.option, e, 7);
		EXPECT_EQ(e.errors(), c.report) << c.issue << " = " << c.option;
	}
	auto const& positions = dc.political_party.party_issues;
	// free_trade came after protection for the same issue, and the refused option nothing left no
	// trace.
	EXPECT_EQ(positions.get(party, *ctx.map_of_issue_names.find("trade")), ctx.map_of_ioptions.find("free_trade")->id);
	EXPECT_EQ(positions.get(party, *ctx.map_of_issue_names.find("church")), ctx.map_of_ioptions.find("protection")->id);

	parsers::read_party_ideology(party_ctx, "socialist", err, 3);
	EXPECT_EQ(err.errors(), "socialist is not a valid ideology (test.txt line 3)\n");
	// An unknown ideology leaves the party without one; the valid name read next is then stored as
	// usual.
	EXPECT_EQ(dc.political_party.ideology[party], dcon::ideology_id{});
	parsers::read_party_ideology(party_ctx, "liberal", err, 4);
	EXPECT_EQ(dc.political_party.ideology[party], ctx.map_of_ideologies.find("liberal")->id);
}

// ---- rebel types ----

TEST_F(politics, rebel_types_first_pass_makes_rows_with_four_keys_and_keeps_the_block) {
	parse(parsers::parse_rebel_types_file, "rebx = { icon = 2 area = nation }\nreby = { }\nrebx = { area = all }\n");
	EXPECT_EQ(err.errors(), "");
	// Each block makes its own row, the repeated rebx included, so the names map to indexes 0, 1
	// and 2 in file order.
	ASSERT_EQ(dc.rebel_type_size(), 3u);
	auto const first = dcon::rebel_type_id::from_index(0);
	EXPECT_EQ(key(dc.rebel_type.name[first]), "rebx_name");
	EXPECT_EQ(key(dc.rebel_type.description[first]), "rebx_desc");
	EXPECT_EQ(key(dc.rebel_type.army_name[first]), "rebx_army");
	EXPECT_EQ(key(dc.rebel_type.title[first]), "rebx_title");
	auto const* kept = ctx.map_of_rebeltypes.find("rebx");
	// The map keeps the later rebx, row 2, together with its block, whose first key is area where
	// the earlier one began with icon.
	EXPECT_EQ(kept->id, dcon::rebel_type_id::from_index(2));
	EXPECT_EQ(first_token(kept->generator), "area");
	EXPECT_EQ(dc.rebel_type.area[first], 0); // the block is read only in the second pass
}

TEST_F(politics, rebel_type_block_reads_codes_ideology_and_government_changes) {
	parse(parsers::parse_ideologies_file, "g = { liberal = { } }");
	parse(parsers::parse_governments_file, "gov_a = { } gov_b = { }");
	auto const id = dc.create_rebel_type();
	parsers::rebel_type_context rebel{ctx, id};
	// The text begins inside the block. The after line behind the closing brace shows that the
	// parser stops exactly there.
	token_generator gen(R"(
	area = ALL
	defection = nation
	independence = colonial
	ideology = Liberal
	icon = 261
	defect_delay = 7abc
	occupation_mult = 300
	break_alliance_on_win = yes
	allow_all_cultures = no
	allow_all_culture_groups = no
	smart = yes
	government = { gov_a = nonexistent nonexistent = gov_b gov_b = gov_a }
	will_rise = { factor = 1 }
}
after = 1)");
	parsers::parse_rebel_type(gen, err, rebel);
	// Letter case counts for ideology names, so Liberal is not liberal, while the keyword ALL is
	// accepted in capitals. The government line gives one report for a bad source and one for a
	// bad target.
	EXPECT_EQ(err.errors(), "Invalid rebel defection nation (test.txt line 3)\n"
				"Invalid ideology Liberal (test.txt line 5)\n"
				"Invalid government nonexistent (test.txt line 13)\n"
				"Invalid government nonexistent (test.txt line 13)\n");
	EXPECT_EQ(gen.get().content, "after");
	EXPECT_EQ(dc.rebel_type.area[id], 7);
	// A refused defection value leaves the code at 0.
	EXPECT_EQ(dc.rebel_type.defection[id], 0);
	EXPECT_EQ(dc.rebel_type.independence[id], 4);
	EXPECT_EQ(dc.rebel_type.ideology[id], dcon::ideology_id{});
	// Only the low byte of the icon is kept: 261 - 256 = 5.
	EXPECT_EQ(dc.rebel_type.icon[id], 5);
	// Reading the number stops at the first letter, so 7abc is 7 and gives no report.
	EXPECT_EQ(dc.rebel_type.defect_delay[id], 7);
	EXPECT_EQ(dc.rebel_type.occupation_multiplier[id], 44.0f);
	EXPECT_TRUE(dc.rebel_type.break_alliance_on_win.get(id));
	// The allow_all keys are stored turned round: no to allowing all cultures means a culture
	// restriction. The ideology restriction was not mentioned and stays off.
	EXPECT_TRUE(dc.rebel_type.culture_restriction.get(id));
	EXPECT_FALSE(dc.rebel_type.ideology_restriction.get(id));
	EXPECT_TRUE(dc.rebel_type.culture_group_restriction.get(id));
	auto const gov_a = *ctx.map_of_governments.find("gov_a");
	auto const gov_b = *ctx.map_of_governments.find("gov_b");
	// The entry gov_b = gov_a is stored under gov_b with gov_a as the new government. Neither
	// half-valid pair leaves an entry, so gov_a has none.
	EXPECT_EQ(dc.rebel_type.government_change.get(id, gov_b), gov_a);
	EXPECT_EQ(dc.rebel_type.government_change.get(id, gov_a), dcon::government_type_id{});
}

TEST_F(politics, rebel_occupation_multiplier_keeps_a_whole_byte) {
	auto const id = dc.create_rebel_type();
	parsers::rebel_type_context rebel{ctx, id};
	// The fraction is dropped and the low byte kept: 1.5 gives 1, 300 gives 300 - 256 = 44 and -1
	// gives 255. 1e10 is not read as a power of ten, whose low byte would be 0.
	std::pair<char const*, float> const cases[] = {{"0.5", 0.0f}, {"1.5", 1.0f}, {"300", 44.0f}, {"-1", 255.0f}, {"1e10", 110.0f},
		{"99999999999", 0.0f}};
	// The same row is used for all cases; each text sets the multiplier again, so the value
	// checked is the one just read.
	for(auto [text, expected] : cases) {
		std::string block = std::string("occupation_mult = ") + text + " }";
		token_generator gen(block);
		parsers::parse_rebel_type(gen, err, rebel);
		EXPECT_EQ(dc.rebel_type.occupation_multiplier[id], expected) << text;
	}
	EXPECT_EQ(err.errors(), "");
}

// ---- casus belli ----

TEST_F(politics, a_repeated_casus_belli_name_reuses_its_row_and_keeps_the_later_block) {
	parse(parsers::parse_cb_types_file, R"(
cb_x = { first = 1 }
Liberate_Country = { }
peace_order = { cb_x unknown_cb }
peace_order = { a = b }
cb_x = { second = 2 }
STATUS_QUO = { }
uninstall_communist_gov_cb = { }
)");
	EXPECT_EQ(err.errors(), "unexpected value key a found on line 5 of file test.txt\n");
	// Four names make four rows. peace_order is a list and makes none, and the unknown name inside
	// it is not reported.
	ASSERT_EQ(dc.cb_type_size(), 4u);
	auto const* cb_x = ctx.map_of_cb_types.find("cb_x");
	// Unlike a repeated ideology or government, a repeated casus belli keeps its first row, index
	// 0. Only the kept block is replaced, so ids handed out earlier stay valid.
	EXPECT_EQ(cb_x->id, dcon::cb_type_id::from_index(0));
	EXPECT_EQ(first_token(cb_x->generator), "second");
	EXPECT_EQ(key(dc.cb_type.name[cb_x->id]), "cb_x");
	EXPECT_EQ(key(dc.cb_type.short_desc[cb_x->id]), "cb_x_desc");
	EXPECT_EQ(key(dc.cb_type.long_desc[cb_x->id]), "cb_x_setup");
	EXPECT_EQ(key(dc.cb_type.shortest_desc[cb_x->id]), "cb_x_short");
	// Values before the second pass: speed 1 and no type bits, even though a block has been kept.
	EXPECT_EQ(dc.cb_type.construction_speed[cb_x->id], 1.0f);
	EXPECT_EQ(dc.cb_type.type_bits[cb_x->id], 0u);
	auto const& md = state->military_definitions;
	// Names with a built-in role are matched without regard to letter case, while the map finds
	// them by the spelling in the file.
	EXPECT_EQ(md.liberate, ctx.map_of_cb_types.find("Liberate_Country")->id);
	EXPECT_EQ(md.standard_status_quo, ctx.map_of_cb_types.find("STATUS_QUO")->id);
	EXPECT_EQ(md.uninstall_communist_gov, ctx.map_of_cb_types.find("uninstall_communist_gov_cb")->id);

	parsers::read_cb_war_name(ctx, cb_x->id, "X");
	// The war name key is the given name with normal_ in front.
	EXPECT_EQ(key(dc.cb_type.war_name[cb_x->id]), "normal_X");
}

// ---- leader traits ----

TEST_F(politics, traits_are_personalities_before_the_background_group) {
	parse(parsers::parse_traits_file, R"(
Personality = {
	No_Background = { }
	brave = { Morale = 0.5 defence = 1 defense = 2 attrition = 9 speed = { 1 } }
	value = 3
}
background = {
	no_background = { }
	no_personality = { organisation = 0.1 attack = 1 reconnaissance = 2 experience = 3 reliability = 4 }
}
personalities = { }
)");
	// A group where a value is expected, a value where a trait is expected and an unknown group
	// are each reported and passed over. attrition is accepted without a report.
	EXPECT_EQ(err.errors(), "unexpected group key speed found on line 4 of file test.txt\n"
				"unexpected value key value found on line 5 of file test.txt\n"
				"unexpected group key personalities found on line 11 of file test.txt\n");
	// Both groups share one row sequence: No_Background 0, brave 1, no_background 2,
	// no_personality 3.
	ASSERT_EQ(dc.leader_trait_size(), 4u);
	auto const& md = state->military_definitions;
	// This id is the border between the two kinds: traits before it are personalities. It is why
	// the personality group has to be read first.
	EXPECT_EQ(md.first_background_trait, dcon::leader_trait_id::from_index(2));
	// The role ends at the entry in the background group, index 2, and not at No_Background among
	// the personalities.
	EXPECT_EQ(md.no_background, dcon::leader_trait_id::from_index(2));
	// no_personality is found by its name even though it stands in the background group.
	EXPECT_EQ(md.no_personality, dcon::leader_trait_id::from_index(3));
	auto const brave = *ctx.map_of_leader_traits.find("brave");
	EXPECT_EQ(key(dc.leader_trait.name[brave]), "brave");
	EXPECT_EQ(dc.leader_trait.morale[brave], 0.5f);
	// defence = 1 and defense = 2 write the same column, so the later line wins.
	EXPECT_EQ(dc.leader_trait.defense[brave], 2.0f);
	// speed was given as a group, which is reported, and the column keeps 0.
	EXPECT_EQ(dc.leader_trait.speed[brave], 0.0f);
	auto const np = md.no_personality;
	EXPECT_EQ(dc.leader_trait.organisation[np], 0.1f);
	EXPECT_EQ(dc.leader_trait.attack[np], 1.0f);
	EXPECT_EQ(dc.leader_trait.reconnaissance[np], 2.0f);
	EXPECT_EQ(dc.leader_trait.experience[np], 3.0f);
	EXPECT_EQ(dc.leader_trait.reliability[np], 4.0f);
}

// Every value key of a trait fills its own column; defence and defense are one column.
TEST_F(politics, each_trait_value_key_fills_its_column) {
	using column = float (*)(dcon::data_container const&, dcon::leader_trait_id);
	// One row per key: the spelling in the file and a getter for the column it should fill.
	struct case_t {
		std::string_view key;
		column get;
	};
	case_t const cases[] = {
		{"organisation", [](auto const& c, auto id) { return c.leader_trait.organisation[id]; }},
		{"morale", [](auto const& c, auto id) { return c.leader_trait.morale[id]; }},
		{"attack", [](auto const& c, auto id) { return c.leader_trait.attack[id]; }},
		{"defence", [](auto const& c, auto id) { return c.leader_trait.defense[id]; }},
		{"defense", [](auto const& c, auto id) { return c.leader_trait.defense[id]; }},
		{"reconnaissance", [](auto const& c, auto id) { return c.leader_trait.reconnaissance[id]; }},
		{"speed", [](auto const& c, auto id) { return c.leader_trait.speed[id]; }},
		{"experience", [](auto const& c, auto id) { return c.leader_trait.experience[id]; }},
		{"reliability", [](auto const& c, auto id) { return c.leader_trait.reliability[id]; }},
	};
	std::string text = "personality = {\n";
	// Each key gets a trait of its own, named t_ and the key. The attrition = 7 beside it must not
	// show up in any column.
	for(auto const& t : cases)
		text += "t_" + std::string(t.key) + " = { " + std::string(t.key) + " = 2.5 attrition = 7 }\n";
	text += "}\n";
	parse(parsers::parse_traits_file, text);
	EXPECT_EQ(err.errors(), "");
	for(auto const& t : cases) {
		SCOPED_TRACE(t.key);
		auto const id = *ctx.map_of_leader_traits.find("t_" + std::string(t.key));
		float total = 0.0f;
		// Adds up what all getters read for this trait. 2.5 has an exact float value, so the sum
		// can be compared without a tolerance.
		for(auto const& u : cases)
			total += u.get(dc, id);
		EXPECT_EQ(t.get(dc, id), 2.5f);
		// Nothing else of the trait was written (defence and defense read the same column twice).
		EXPECT_EQ(total, t.key.starts_with("defen") ? 5.0f : 2.5f);
	}
}

// ---- crimes ----

TEST_F(politics, crimes_get_entries_in_file_order_and_a_repeated_name_keeps_the_later_block) {
	parse(parsers::parse_crime_file, "smuggling = { active = yes }\nbanditry = { icon = 2 }\nsmuggling = { later = yes }\n");
	EXPECT_EQ(err.errors(), "");
	auto const& crimes = state->culture_definitions.crimes;
	// The repeated name makes a third entry; the first smuggling entry stays where it was, and
	// only the map moves on to the later one.
	ASSERT_EQ(crimes.size(), 3u);
	EXPECT_EQ(key(crimes[0].name), "smuggling");
	EXPECT_EQ(key(crimes[1].name), "banditry");
	EXPECT_FALSE(crimes[0].available_by_default); // the block is read in the second pass
	auto const* smuggling = ctx.map_of_crimes.find("smuggling");
	EXPECT_EQ(smuggling->id, dcon::crime_id::from_index(2));
	EXPECT_EQ(first_token(smuggling->generator), "later");
	EXPECT_EQ(ctx.map_of_crimes.find("banditry")->id, dcon::crime_id::from_index(1));
}

TEST_F(politics, crime_ids_do_not_wrap_past_255) {
	std::string text;
	for(int i = 1; i <= 256; ++i)
		text += "c" + std::to_string(i) + " = { }\n";
	parse(parsers::parse_crime_file, text);
	EXPECT_EQ(state->culture_definitions.crimes.size(), 255u);
	EXPECT_EQ(err.errors(), "too many crimes (at most 255): c256 not created, found on line 256 of file test.txt\n");
	// The last crime that fits uses the highest value, 255.
	EXPECT_EQ(ctx.map_of_crimes.find("c255")->id.value, 255);
}

// ---- national focuses ----

TEST_F(politics, focuses_take_their_category_and_their_own_keys) {
	parse(parsers::parse_ideologies_file, "g = { conservative = { } }");
	// Pop types and commodities come from other files, so they are made and named by hand before
	// the focuses that refer to them.
	auto const soldiers = dc.create_pop_type();
	ctx.map_of_poptypes.insert_or_assign("soldiers", soldiers);
	// An unnamed first commodity, so that grain is not the first row and a value stored at the
	// wrong position shows.
	dc.create_commodity();
	auto const grain = dc.create_commodity();
	ctx.map_of_commodity_names.insert_or_assign("grain", grain);
	ctx.map_of_commodity_names.insert_or_assign("soldiers", grain); // a pop type's name wins over a commodity's
	parse(parsers::parse_national_focus_file, R"(
Rail_Focus = {
	rail_push = { railroads = 0.2 icon = 1 limit = { is_coastal = yes } own_provinces = yes supply_limit = 2 }
}
fancy_focus = {
	odd = { ideology = socialist soldiers = 0.2 soldiers = 0.3 grain = 0.25 nothing = 1 }
}
massive_promotion_focus = {
	flash = { has_flashpoint = yes flashpoint_tension = 0.1 ideology = conservative loyalty_value = 0.01 }
	flash_2 = { has_flashpoint = no flashpoint_tension = 0.3 }
}
)");
	// The unknown group is reported but its focus is still made. Within that focus the bad
	// ideology and the bad name are reported, and the remaining keys are still read.
	EXPECT_EQ(err.errors(), "Unknown national focus group name fancy_focus (test.txt)\n"
				"Invalid ideology socialist (test.txt line 6)\n"
				"Invalid pop type / commodity nothing (test.txt line 6)\n");
	ASSERT_EQ(dc.national_focus_size(), 4u);
	auto const focus = [&](char const* n) { return *ctx.map_of_national_focuses.find(n); };
	auto const& rows = dc.national_focus;
	EXPECT_EQ(key(rows.name[focus("rail_push")]), "rail_push");
	// The group name decides the type and matches in mixed case: Rail_Focus gives 1.
	EXPECT_EQ(rows.type[focus("rail_push")], 1);
	EXPECT_EQ(rows.icon[focus("rail_push")], 1);
	EXPECT_EQ(rows.railroads[focus("rail_push")], 0.2f);
	// The limit is compiled with a province in the main slot: is_coastal takes its province form.
	auto const limit = rows.limit[focus("rail_push")];
	ASSERT_TRUE(limit);
	// The index list leads from the trigger's id to the start of its compiled words. The mask
	// keeps the low 11 bits, which hold the trigger's number, and drops the bits above.
	EXPECT_EQ(state->trigger_data[state->trigger_data_indices[limit.value]] & 0x07FF, 222);
	// Modifier keys make the focus's modifier, named like it, with its icon; a focus without them has none.
	auto const modifier = rows.modifier[focus("rail_push")];
	ASSERT_TRUE(modifier);
	EXPECT_EQ(dc.modifier.name[modifier], rows.name[focus("rail_push")]);
	EXPECT_EQ(dc.modifier.icon[modifier], 1);
	// supply_limit is the only modifier value given, so it takes the first slot, with its amount
	// at the same position in values.
	EXPECT_EQ(dc.modifier.province_values[modifier].offsets[0], uint8_t(sys::provincial_mod_offsets::supply_limit));
	EXPECT_EQ(dc.modifier.province_values[modifier].values[0], 2.0f);
	EXPECT_FALSE(rows.modifier[focus("odd")]);
	EXPECT_FALSE(rows.limit[focus("odd")]);
	// A focus from an unknown group keeps type 0.
	EXPECT_EQ(rows.type[focus("odd")], 0);
	// soldiers went to the pop type although a commodity has the same name, and its second line
	// replaced 0.2 with 0.3.
	EXPECT_EQ(rows.promotion_type[focus("odd")], soldiers);
	EXPECT_EQ(rows.promotion_amount[focus("odd")], 0.3f);
	// A commodity name stores its amount per focus and commodity, not as a promotion.
	EXPECT_EQ(rows.production_focus.get(focus("odd"), grain), 0.25f);
	EXPECT_EQ(rows.ideology[focus("odd")], dcon::ideology_id{});
	EXPECT_EQ(rows.type[focus("flash")], 24);
	EXPECT_EQ(rows.ideology[focus("flash")], ctx.map_of_ideologies.find("conservative")->id);
	EXPECT_EQ(rows.loyalty_value[focus("flash")], 0.01f);
	// has_flashpoint = no in flash_2 does not take the role from flash.
	EXPECT_EQ(state->national_definitions.flashpoint_focus, focus("flash"));
	// The amount is one value for the whole game, not one per focus, so the 0.3 of flash_2
	// replaced the 0.1 of flash.
	EXPECT_EQ(state->national_definitions.flashpoint_amount, 0.3f);
}

// ---- row limits ----

// count entries named e1, e2, ... one per line, between head and tail.
std::string numbered(char const* head, uint32_t count, char const* tail) {
	// Entries start with a newline and head has none, so entry N is on line N + 1 and the tail
	// shares the line of the last entry.
	std::string t = head;
	for(uint32_t i = 1; i <= count; ++i)
		t += "\ne" + std::to_string(i) + " = { }";
	return t + tail;
}
// count options named e1, e2, ... spread over issues of eleven each, the most an issue holds.
std::string spread_options(char const* group, uint32_t count) {
	std::string t = std::string(group) + " = {";
	for(uint32_t i = 1; i <= count; ++i) {
		// A new issue starts at options 1, 12, 23 and so on. Before all but the first, the
		// previous issue is closed. 721 options need 66 issues, which stays under the limit of
		// 120, so only the option limit is reached.
		if((i - 1) % 11 == 0)
			t += std::string(i == 1 ? "" : " }") + "\nq" + std::to_string(i) + " = {";
		t += "\ne" + std::to_string(i) + " = { }";
	}
	// The first brace closes the last issue, the second the group.
	return t + " } }";
}

// Past a kind's capacity a definition is reported with its name and line and nothing is made for it.
TEST(politics_limits, each_kind_stops_at_its_capacity_with_one_report) {
	// One row per kind of definition: its name in the report, its limit, the parser, a builder for
	// the text and a getter for the row count. All parsers share one signature, so plain function
	// pointers are enough.
	struct limit_case {
		char const* kind;
		uint32_t capacity;
		void (*parse)(token_generator&, parsers::error_handler&, parsers::scenario_building_context&);
		std::string (*text)(uint32_t count); // count entries named e1, e2, ... one per line
		uint32_t (*size)(dcon::data_container const&);
	};
	// The capacities are written out on purpose, so changing a limit means changing its row here.
	limit_case const cases[] = {
		{"ideology groups", 64, parsers::parse_ideologies_file, [](uint32_t n) { return numbered("", n, ""); },
			[](dcon::data_container const& c) { return c.ideology_group_size(); }},
		{"issues", 120, parsers::parse_issues_file, [](uint32_t n) { return numbered("party_issues = {", n, " }"); },
			[](dcon::data_container const& c) { return c.issue_size(); }},
		{"reforms", 120, parsers::parse_issues_file, [](uint32_t n) { return numbered("economic_reforms = {", n, " }"); },
			[](dcon::data_container const& c) { return c.reform_size(); }},
		{"issue options", 720, parsers::parse_issues_file, [](uint32_t n) { return spread_options("social_reforms", n); },
			[](dcon::data_container const& c) { return c.issue_option_size(); }},
		{"reform options", 720, parsers::parse_issues_file, [](uint32_t n) { return spread_options("military_reforms", n); },
			[](dcon::data_container const& c) { return c.reform_option_size(); }},
		{"government types", 100, parsers::parse_governments_file, [](uint32_t n) { return numbered("", n, ""); },
			[](dcon::data_container const& c) { return c.government_type_size(); }},
		{"rebel types", 127, parsers::parse_rebel_types_file, [](uint32_t n) { return numbered("", n, ""); },
			[](dcon::data_container const& c) { return c.rebel_type_size(); }},
		{"casus belli types", 150, parsers::parse_cb_types_file, [](uint32_t n) { return numbered("", n, ""); },
			[](dcon::data_container const& c) { return c.cb_type_size(); }},
		{"leader traits", 2800, parsers::parse_traits_file, [](uint32_t n) { return numbered("background = {", n, " }"); },
			[](dcon::data_container const& c) { return c.leader_trait_size(); }},
		{"national focuses", 124, parsers::parse_national_focus_file,
			[](uint32_t n) { return numbered("tier_1_focus = {", n, " }"); },
			[](dcon::data_container const& c) { return c.national_focus_size(); }},
	};
	for(auto const& c : cases) {
		// The state is new for each kind, because several rows use the same parser and earlier
		// rows would count towards the limit.
		auto state = sys::make_state();
		parsers::scenario_building_context ctx(*state);
		parsers::error_handler err("test.txt");
		// One entry more than fits, so exactly one report is expected.
		auto const text = c.text(c.capacity + 1);
		token_generator gen(text);
		c.parse(gen, err, ctx);
		EXPECT_EQ(c.size(state->container), c.capacity) << c.kind;
		auto const last = "e" + std::to_string(c.capacity + 1);
		auto const line = std::to_string(std::count(text.begin(), text.begin() + text.find(last + " ="), '\n') + 1);
		auto const expected = std::string("too many ") + c.kind + " (at most " + std::to_string(c.capacity) + "): " + last +
			" not created, found on line " + line + " of file test.txt\n";
		// Comparing the full report text also rules out a second report.
		EXPECT_EQ(err.errors(), expected) << c.kind;
	}
}

// ---- the fixture world ----

std::string read_fixture(char const* name) {
	// A file that cannot be opened gives an empty string here; the caller's check for empty text
	// then names it.
	std::ifstream in(std::string(ENGINE_TEST_DATA_DIR) + "/mini_world/common/" + name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(politics, fixture_world_common_files_read_without_reports) {
	// Names the focuses refer to, from files read before this family's.
	ctx.map_of_poptypes.insert_or_assign("soldiers", dc.create_pop_type());
	// As in the focus test, grain is the second commodity.
	dc.create_commodity();
	ctx.map_of_commodity_names.insert_or_assign("grain", dc.create_commodity());

	using file_parser = void (*)(token_generator&, parsers::error_handler&, parsers::scenario_building_context&);
	// The order matters: governments and focuses name ideologies, so ideologies.txt is read first.
	std::pair<char const*, file_parser> const files[] = {{"ideologies.txt", parsers::parse_ideologies_file},
		{"issues.txt", parsers::parse_issues_file}, {"governments.txt", parsers::parse_governments_file},
		{"cb_types.txt", parsers::parse_cb_types_file}, {"traits.txt", parsers::parse_traits_file},
		{"crime.txt", parsers::parse_crime_file}, {"rebel_types.txt", parsers::parse_rebel_types_file},
		{"national_focus.txt", parsers::parse_national_focus_file}};
	std::vector<std::string> texts;
	for(auto [name, fn] : files) {
		texts.push_back(read_fixture(name));
		ASSERT_FALSE(texts.back().empty()) << name;
		// One handler serves all the files, so its name is changed per file and a report points to
		// the right one.
		err.file_name = name;
		token_generator gen(texts.back());
		fn(gen, err, ctx);
		// Issue types are set straight after the issues file, once its groups are complete; the
		// type of press_rights is checked below.
		if(fn == parsers::parse_issues_file)
			parsers::set_issue_types(ctx);
	}
	// Covers all files at once: a single report from any parser fails here with its file name in
	// the text.
	EXPECT_EQ(err.errors(), "");
	EXPECT_EQ(err.warnings(), "");

	EXPECT_EQ(dc.ideology_size(), 3u);
	EXPECT_EQ(dc.ideology_group_size(), 2u);
	auto const& cd = state->culture_definitions;
	EXPECT_EQ(cd.party_issues.size(), 2u);
	EXPECT_EQ(cd.political_issues.size(), 2u);
	EXPECT_EQ(cd.social_issues.size(), 1u);
	EXPECT_EQ(cd.military_issues.size(), 1u);
	EXPECT_EQ(cd.economic_issues.size(), 1u);
	EXPECT_EQ(dc.issue_option_size(), 11u);
	EXPECT_EQ(dc.reform_option_size(), 4u);
	EXPECT_EQ(dc.issue.issue_type[*ctx.map_of_issue_names.find("press_rights")], 1);
	EXPECT_TRUE(dc.issue.is_administrative.get(*ctx.map_of_issue_names.find("civil_service")));

	auto const constitutional = *ctx.map_of_governments.find("constitutional_monarchy");
	// There are three ideologies, so 7 = 1 + 2 + 4 allows all of them, while the absolute
	// monarchy's 1 allows only the first.
	EXPECT_EQ(dc.government_type.ideologies_allowed[constitutional], 7u);
	EXPECT_EQ(dc.government_type.ideologies_allowed[*ctx.map_of_governments.find("absolute_monarchy")], 1u);
	// 4 is the code of the flag type monarchy.
	EXPECT_EQ(dc.government_type.flag[constitutional], 4);
	EXPECT_EQ(dc.government_type.duration[constitutional], 48);

	EXPECT_EQ(dc.cb_type_size(), 3u); // conquest, status_quo, border_claim
	EXPECT_EQ(state->military_definitions.standard_status_quo, ctx.map_of_cb_types.find("status_quo")->id);
	EXPECT_EQ(dc.leader_trait_size(), 4u);
	// The no-background trait opens the background group, so both ids are the same.
	EXPECT_EQ(state->military_definitions.first_background_trait, state->military_definitions.no_background);
	EXPECT_EQ(cd.crimes.size(), 2u);
	EXPECT_EQ(dc.rebel_type_size(), 2u);
	EXPECT_EQ(dc.national_focus_size(), 5u);
	EXPECT_EQ(state->national_definitions.flashpoint_focus, *ctx.map_of_national_focuses.find("home_rule_focus"));
	EXPECT_EQ(dc.national_focus.promotion_type[*ctx.map_of_national_focuses.find("soldier_focus")],
		*ctx.map_of_poptypes.find("soldiers"));
}

} // namespace

} // namespace politics_politics_test
