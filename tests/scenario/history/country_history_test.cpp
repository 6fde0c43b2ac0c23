// Country history files over a hand-filled world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/history/history_fixture.hpp"

namespace history_country_history_test {

namespace {

using history_test::world;

// Reads country history text for ENG over a hand-filled world, then checks what reaches the
// nation, its tag, its pops and the global flags, along with the exact messages. The constructor
// makes ENG's nation and adds definitions, parties, a decision, flags and two owned provinces;
// read() parses a text into that world and leaves the decisions it meets in a list beside it. The
// tests rely on the ids given there, such as tories being party 1. A bad value is reported and
// reading goes on, so one text can hold many cases.
struct country_world {
	world w;
	std::vector<parsers::pending_decision> decisions;
	dcon::nation_id eng;

	country_world() {
		auto& c = w.c;
		auto& ctx = w.context;
		eng = parsers::country_history_nation(*w.state, dcon::national_identity_id(1));
		EXPECT_TRUE(c.government_type_resize(2));
		ctx.map_of_governments.try_emplace("monarchy", dcon::government_type_id(1));
		ctx.map_of_governments.try_emplace("republic", dcon::government_type_id(2));
		c.government_type.flag[dcon::government_type_id(2)] = 3;
		ctx.map_of_modifiers.try_emplace("nv_order", dcon::modifier_id(5));
		EXPECT_TRUE(c.technology_resize(1));
		ctx.map_of_technologies.try_emplace("steam", parsers::pending_content<dcon::technology_id>{{}, dcon::technology_id(1)});
		EXPECT_TRUE(c.issue_resize(2));
		EXPECT_TRUE(c.issue_option_resize(4));
		ctx.map_of_issue_names.try_emplace("trade_policy", dcon::issue_id(1));
		ctx.map_of_issue_names.try_emplace("religion_policy", dcon::issue_id(2));
		ctx.map_of_ioptions.try_emplace("free_trade", parsers::pending_content<dcon::issue_option_id>{{}, dcon::issue_option_id(2)});
		w.state->culture_definitions.party_issues = {dcon::issue_id(1), dcon::issue_id(2)};
		w.state->national_definitions.flag_variable_names.push_back(w.state->add_key_utf8("flag_a"));
		// This has to follow the definition counts above and come before the party positions
		// below, since party_issues is indexed by issue and needs its room first.
		w.size_arrays();
		// Parties: ENG has "tories"; FRA has "Parti Québécois" (a non-ASCII name, stored as UTF-8).
		EXPECT_TRUE(c.political_party_resize(2));
		auto const tories = dcon::political_party_id(1);
		c.political_party.name[tories] = w.state->add_key_utf8("tories");
		c.political_party.party_issues.get(tories, dcon::issue_id(1)) = dcon::issue_option_id(3);
		// A tag's parties are a run of ids, given by the first id and a count. ENG's run holds
		// party 1 alone, so party 2 is a foreign party to it.
		c.national_identity.political_party_first[dcon::national_identity_id(1)] = tories;
		c.national_identity.political_party_count[dcon::national_identity_id(1)] = 1;
		auto const pq = dcon::political_party_id(2);
		// The literal is split because b and c are hex digits: written in one piece, the escape
		// before them would swallow them and name a different character.
		c.political_party.name[pq] = w.state->add_key_utf8("Parti Qu\xC3\xA9" "b\xC3\xA9" "cois");
		c.political_party.party_issues.get(pq, dcon::issue_id(2)) = dcon::issue_option_id(4);
		c.national_identity.political_party_first[dcon::national_identity_id(2)] = pq;
		c.national_identity.political_party_count[dcon::national_identity_id(2)] = 1;
		EXPECT_TRUE(c.decision_resize(2));
		// The key carries a _title suffix that history files leave out: "decision = build_canal"
		// has to find this entry.
		c.decision.name[dcon::decision_id(2)] = w.state->add_key_utf8("build_canal_title");
		ctx.map_of_national_flags.try_emplace("flag_a", uint16_t(1));
		ctx.map_of_global_flags.try_emplace("global_b", uint16_t(2));
		// ENG owns provinces 1 (colonial) and 2, each with one pop.
		for(uint16_t i = 1; i <= 2; ++i) {
			auto const p = dcon::province_id(i);
			c.province_ownership_set_nation(p, eng);
			auto const pop = c.create_pop();
			c.pop.culture[pop] = dcon::culture_id(i);
			c.pop_set_province(pop, p);
		}
		c.province.is_colonial.set(dcon::province_id(1), true);
	}


	// Each call builds a new context but shares the decisions list, so decisions from several
	// reads on one country_world would add up.
	parsers::error_handler read(std::string_view text) {
		return history_test::read(text, [&](parsers::token_generator& gen, parsers::error_handler& err) {
			parsers::country_history_context ctx{w.context, dcon::national_identity_id(1), eng, decisions};
			parsers::parse_country_history_file(gen, err, ctx);
		});
	}
};

TEST(country_history, keys_dated_blocks_and_identity_defaults) {
	country_world cw;
	auto& c = cw.w.c;
	auto const id = dcon::national_identity_id(1);
	auto const err = cw.read(
		"capital = 1 primary_culture = english culture = french religion = protestant government = monarchy\n"
		"nationalvalue = nv_order schools = nv_order prestige = 12.5 plurality = 3 civilized = yes colonial_points = 70000\n"
		"consciousness = 2 nonstate_consciousness = 5 literacy = 0.25 non_state_culture_literacy = 0.5\n"
		"steam = yes trade_policy = free_trade ruling_party = tories decision = build_canal\n"
		"set_country_flag = flag_a set_global_flag = global_b set_country_flag = unused is_releasable_vassal = no\n"
		"govt_flag = { government = monarchy flag = republic }\n"
		"upper_house = { liberal = 0.4 anarchist = 0.1 }\n"
		"1836.1.5 = { capital = 2 religion = catholic 1836.1.12 = { capital = 3 } remove_culture = french }\n"
		"1836.1.20 = { capital = 5 }\n"
		"oob = \"x.txt\" last_election = 1830.1.1\n");
	// The current date is 1836.1.11. The 1836.1.5 block applies and changes capital 1 to 2; the
	// 1836.1.12 block nested in it and the 1836.1.20 block are still ahead and change nothing.
	EXPECT_EQ(c.nation.capital[cw.eng], dcon::province_id(2));
	// The tag keeps the undated value, here and for religion: a dated block changes the nation but
	// not the tag's defaults.
	EXPECT_EQ(c.national_identity.capital[id], dcon::province_id(1));
	EXPECT_EQ(c.nation.religion[cw.eng], dcon::religion_id(2));
	EXPECT_EQ(c.national_identity.religion[id], dcon::religion_id(1));
	EXPECT_EQ(c.national_identity.primary_culture[id], dcon::culture_id(1));
	EXPECT_FALSE(c.nation.accepted_cultures.get(cw.eng, dcon::culture_id(2)));
	EXPECT_EQ(c.nation.government_type[cw.eng], dcon::government_type_id(1));
	EXPECT_EQ(c.nation.national_value[cw.eng], dcon::modifier_id(5));
	EXPECT_FLOAT_EQ(c.nation.prestige[cw.eng], 12.5f);
	EXPECT_TRUE(c.nation.is_civilized.get(cw.eng));
	// 70000 - 65536 = 4464.
	EXPECT_EQ(c.nation.permanent_colonial_points[cw.eng], int16_t(4464)); // low 16 bits
	// No key in the text sets this; it comes from country_history_nation, which made ENG in the
	// constructor.
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[cw.eng], 1.0f);
	EXPECT_TRUE(c.nation.active_technologies.get(cw.eng, dcon::technology_id(1)));
	// The ruling party's positions replace every party issue, its empty ones included.
	EXPECT_EQ(c.nation.ruling_party[cw.eng], dcon::political_party_id(1));
	// The text first sets trade_policy to free_trade, option 2; ruling_party comes later on the
	// same line and puts the tories' option 3 in its place.
	EXPECT_EQ(c.nation.issues.get(cw.eng, dcon::issue_id(1)), dcon::issue_option_id(3));
	ASSERT_EQ(cw.decisions.size(), 1u);
	EXPECT_EQ(cw.decisions[0].decision, dcon::decision_id(2));
	auto const pop1 = c.pop_location_of_province(dcon::province_id(1))[0];
	auto const pop2 = c.pop_location_of_province(dcon::province_id(2))[0];
	// Consciousness goes by province: province 1 is colonial, so its pop takes
	// nonstate_consciousness. Literacy below goes by culture, so this same pop gets the state
	// value.
	EXPECT_FLOAT_EQ(c.pop.consciousness[pop1], 5.0f);
	EXPECT_FLOAT_EQ(c.pop.consciousness[pop2], 2.0f);
	EXPECT_FLOAT_EQ(c.pop.literacy[pop1], 0.25f); // english: the primary culture
	// The value was written when the literacy key was read, so the later remove_culture in the
	// 1836.1.5 block does not undo it.
	EXPECT_FLOAT_EQ(c.pop.literacy[pop2], 0.25f); // french: accepted then
	EXPECT_TRUE(c.nation.flag_variables.get(cw.eng, dcon::national_flag_key(1)));
	auto const& globals = cw.w.state->national_definitions.global_flag_variables;
	ASSERT_EQ(globals.size(), 2u);
	// Flag ids start at 1, so global_b with id 2 sits at index 1.
	EXPECT_TRUE(globals[1]);
	// The file's key is positive and the stored flag is its opposite: "no" sets it.
	EXPECT_TRUE(c.national_identity.is_not_releasable.get(id));
	// The stored number is one above the flag of the republic, which the constructor set to 3.
	EXPECT_EQ(c.national_identity.government_flag_type.get(id, dcon::government_type_id(1)), 4);
	EXPECT_FLOAT_EQ(c.nation.upper_house.get(cw.eng, dcon::ideology_id(2)), 0.4f);
	EXPECT_EQ(err.errors(), "invalid ideology anarchist encountered  (f.txt line 7)\n");
	EXPECT_EQ(err.warnings(), "");
}

TEST(country_history, file_names_give_the_identity) {
	world w;
	parsers::error_handler err;
	// The tag is the first three letters after the last slash of either kind; whatever follows it,
	// such as " - France", is ignored.
	EXPECT_EQ(parsers::country_history_file_identity(w.context, "history/countries/FRA - France.txt", err),
		dcon::national_identity_id(2));
	EXPECT_EQ(parsers::country_history_file_identity(w.context, "a\\ENG.txt", err), dcon::national_identity_id(1));
	// Refused without a warning, unlike the next name, which has a full form but a tag in lower
	// case; tags match by exact case.
	EXPECT_FALSE(parsers::country_history_file_identity(w.context, "x/ENG.t", err));
	EXPECT_FALSE(parsers::country_history_file_identity(w.context, "eng - England.txt", err));
	EXPECT_EQ(err.warnings(), "invalid tag eng encountered while scanning country history files\n");
	// A tag's first history file makes its nation, with diplomatic points 1; a nation already made keeps its own.
	auto const fra = parsers::country_history_nation(*w.state, dcon::national_identity_id(2));
	EXPECT_FLOAT_EQ(w.c.nation.diplomatic_points[fra], 1.0f);
	// The fixture made this nation through get_or_create_nation, which gives no diplomatic points,
	// hence the 0 below.
	EXPECT_EQ(parsers::country_history_nation(*w.state, dcon::national_identity_id(4)), w.rus);
	EXPECT_FLOAT_EQ(w.c.nation.diplomatic_points[w.rus], 0.0f);
}

TEST(country_history, bad_values_parties_decisions_and_investment) {
	country_world cw;
	auto& c = cw.w.c;
	// FRA needs a nation before the read, since investment is taken for tags that a nation holds.
	// PRU is left without one to get the error.
	auto const fra = parsers::get_or_create_nation(*cw.w.state, dcon::national_identity_id(2));
	// Parti Québécois as the files write it: Windows-1252.
	auto const err = cw.read(
		"capital = 7 capital = -1 primary_culture = welsh religion = sun government = tyranny nationalvalue = nv_x\n"
		"trade_policy = closed steam = no badkey = 1\n"
		"ruling_party = \"Parti Qu\xE9" "b\xE9" "cois\" ruling_party = whigs decision = nothing\n"
		"foreign_investment = { FRA = 10 FRA = 20 PRU = 5 FRAN = 1 }\n");
	// The party belongs to FRA, so it is found outside ENG's own run and still applied, with a
	// warning. The unknown whigs after it is an error and leaves this choice in place.
	EXPECT_EQ(c.nation.ruling_party[cw.eng], dcon::political_party_id(2));
	// This party has no position on issue 1, so the issue ends up empty.
	EXPECT_EQ(c.nation.issues.get(cw.eng, dcon::issue_id(1)), dcon::issue_option_id{});
	EXPECT_EQ(c.nation.issues.get(cw.eng, dcon::issue_id(2)), dcon::issue_option_id(4));
	auto const investment = c.find_unilateral_relationship(fra, cw.eng);
	ASSERT_TRUE(investment);
	// The second FRA entry overwrites the first: 20, not 30. The size below shows that it reused
	// the same relationship and that PRU and FRAN made none.
	EXPECT_FLOAT_EQ(c.unilateral_relationship.foreign_investment[investment], 20.0f);
	EXPECT_EQ(c.unilateral_relationship_size(), 1u);
	EXPECT_TRUE(cw.decisions.empty());
	// Messages come in file order. Province 7 is the first number past the table, whose 7 entries
	// are numbered 0 to 6; "steam = no" is valid and gives no message.
	EXPECT_EQ(err.errors(),
		"Province id 7 is too large (f.txt line 1)\n"
		"Province id -1 is too large (f.txt line 1)\n"
		"invalid culture welsh encountered  (f.txt line 1)\n"
		"invalid religion sun encountered  (f.txt line 1)\n"
		"invalid government type tyranny encountered  (f.txt line 1)\n"
		"invalid modifier nv_x encountered  (f.txt line 1)\n"
		"invalid issue option name closed encountered  (f.txt line 2)\n"
		"invalid key badkey encountered  (f.txt line 2)\n"
		"globally invalid political party whigs encountered  (f.txt line 3)\n"
		"no decision named nothing found  (f.txt line 3)\n"
		"foreign investment in PRU, a tag that no nation holds, ignored (f.txt line 4)\n"
		"invalid tag FRAN encountered  (f.txt line 4)\n");
	// The message repeats the name in the file's own bytes, although the lookup matched it against
	// a UTF-8 key.
	EXPECT_EQ(err.warnings(), "invalid political party Parti Qu\xE9" "b\xE9" "cois encountered  (f.txt line 3)\n");
}

} // namespace

} // namespace history_country_history_test
