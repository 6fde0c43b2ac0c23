// War history dated blocks and war effect goals, read with stand-in handlers that record calls.
#include "parsing/history/war_blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace history_war_blocks_test {

namespace {

struct history_goal {
	std::string casus_belli;
};

// Takes the place of the real war context. It has no base class: the templated reader finds these
// members by name, so their names and parameters must match what parse_war_dated_block calls.
struct war_context {
	std::vector<std::string> attackers;
	std::vector<std::string> defenders;
	std::vector<history_goal> wargoals;
	bool great_war = false;

	void war_add_attacker(std::string_view tag, parsers::error_handler&, int32_t) {
		attackers.emplace_back(tag);
	}
	void war_add_defender(std::string_view tag, parsers::error_handler&, int32_t) {
		defenders.emplace_back(tag);
	}
	// std::erase removes every equal entry and does nothing when the tag is not in the list.
	void war_rem_attacker(std::string_view tag, parsers::error_handler&, int32_t) {
		std::erase(attackers, std::string(tag));
	}
	void war_rem_defender(std::string_view tag, parsers::error_handler&, int32_t) {
		std::erase(defenders, std::string(tag));
	}
	// Only declared here, because its body needs goal_block, and goal_block in turn names
	// war_context.
	static history_goal parse_history_war_goal(parsers::token_generator& gen, parsers::error_handler& err, war_context& c);
	void add_war_goal(history_goal&& g) {
		wargoals.push_back(std::move(g));
	}
};

// Ties the key casus_belli to the member of the same name; it is the one key a goal accepts in
// these tests.
inline constexpr auto goal_block =
	parsers::make_block<history_goal, war_context>(parsers::field<&history_goal::casus_belli>("casus_belli"));
history_goal war_context::parse_history_war_goal(parsers::token_generator& gen, parsers::error_handler& err, war_context& c) {
	return parsers::parse_block(goal_block, gen, err, c);
}

// Reads "{ ... } { ... }" as consecutive dated blocks.
war_context read_blocks(std::string_view text, parsers::error_handler& err) {
	war_context c;
	parsers::token_generator gen(text);
	// This get() takes the opening brace, and the block reader then consumes everything up to and
	// including the matching closing one. The next get() therefore sees either another block or
	// the end of the text, which ends the loop.
	while(gen.get().type == parsers::token_type::open_brace)
		parsers::parse_war_dated_block(gen, err, c);
	return c;
}

TEST(war_blocks, dated_blocks_apply_in_order) {
	parsers::error_handler err("war.txt");
	auto const c = read_blocks("{ add_attacker = ENG add_defender = FRA world_war = yes war_goal = { casus_belli = conquest } "
							   "war_goal = { casus_belli = humiliate } }\n"
							   "{ ADD_ATTACKER = PRU rem_attacker = ENG world_war = no foo = 1 }",
		err);
	// Both blocks work on one context: ENG joins in the first, then PRU joins and ENG leaves in
	// the second. The key in capitals counts like the lower case one.
	EXPECT_EQ(c.attackers, (std::vector<std::string>{"PRU"}));
	EXPECT_EQ(c.defenders, (std::vector<std::string>{"FRA"}));
	ASSERT_EQ(c.wargoals.size(), 2u);
	EXPECT_EQ(c.wargoals[0].casus_belli, "conquest");
	EXPECT_EQ(c.wargoals[1].casus_belli, "humiliate");
	// The "no" of the second block replaces the "yes" of the first.
	EXPECT_FALSE(c.great_war);
	EXPECT_EQ(err.errors(), "unexpected value key foo found on line 2 of file war.txt\n");
}

TEST(war_blocks, world_war_reads_like_a_bool) {
	parsers::error_handler err("war.txt");
	EXPECT_TRUE(read_blocks("{ world_war = Yes }", err).great_war);
	// Only "yes" in some letter case switches the flag on; "true" reads as false and is not
	// reported.
	EXPECT_FALSE(read_blocks("{ world_war = true }", err).great_war);
	EXPECT_TRUE(err.errors().empty());
}

// Records each handler call in order. The handlers are static and write into the goal that the
// reader passes by reference, so the log shows the calls and the goal shows their effect.
struct effect_context {
	std::vector<std::string> calls;

	// The tag id is made from the length of the text, so TAG2 gives 4 and no table of tags is
	// needed.
	static void effect_war_goal_country(parsers::war_effect_goal& g, std::string_view v, parsers::error_handler&, int32_t,
		effect_context& c) {
		c.calls.push_back("country " + std::string(v));
		if(parsers::is_fixed_token_ci(v, "this"))
			g.tag_is_this = true;
		else
			g.tag = dcon::national_identity_id(uint16_t(v.size()));
	}
	static void effect_war_goal_casus_belli(parsers::war_effect_goal& g, std::string_view v, parsers::error_handler&, int32_t line,
		effect_context& c) {
		c.calls.push_back("cb " + std::string(v) + " line " + std::to_string(line));
		g.casus_belli = dcon::cb_type_id(7);
	}
	// The number arrives already parsed. For text that is no number the reader reports it and
	// still calls the handler, with 0.
	static void effect_war_goal_province(parsers::war_effect_goal& g, int32_t n, parsers::error_handler&, int32_t,
		effect_context& c) {
		c.calls.push_back("province " + std::to_string(n));
		g.state_province = dcon::province_id(uint16_t(n));
	}
};

TEST(war_blocks, effect_goal_keys) {
	effect_context c;
	parsers::error_handler err("event.txt");
	// The text starts inside the goal, after its opening brace. The word behind the closing brace
	// shows where the reader stops: it takes that brace and nothing more.
	parsers::token_generator gen(std::string_view("target = THIS\ncountry = TAG2 casus_belli = x state_province_id = abc } after"));
	auto const g = parsers::parse_war_effect_goal(gen, err, c);
	EXPECT_EQ(gen.get().content, "after");
	EXPECT_EQ(c.calls, (std::vector<std::string>{"country THIS", "country TAG2", "cb x line 2", "province 0"}));
	// target and country go to the same handler. THIS sets the flag, TAG2 then sets the tag, and
	// neither clears what the other wrote.
	EXPECT_TRUE(g.tag_is_this);
	EXPECT_EQ(g.tag, dcon::national_identity_id(4));
	EXPECT_EQ(g.casus_belli, dcon::cb_type_id(7));
	EXPECT_EQ(err.errors(), "tried to parse  abc as an integer on line 2 of file event.txt\n");

	// A fresh goal starts with everything none or false.
	parsers::war_effect_goal const fresh;
	EXPECT_FALSE(fresh.tag || fresh.casus_belli || fresh.state_province || fresh.tag_is_this || fresh.tag_is_from ||
		fresh.test_end_war || fresh.call_allies_cb);
}

} // namespace

} // namespace history_war_blocks_test
