// Condition scopes, the by-name scopes, scripted triggers and value modifiers.
#include <gtest/gtest.h>

#include "script/script_definitions.hpp"
#include "tests/script/script_fixture.hpp"
#include "tests/script/trigger/code_words.hpp"

namespace trigger_scopes_test {

namespace {

using namespace script_test;
using namespace script_test::code_words;
using words = std::vector<uint16_t>;

constexpr uint16_t crisis = tc::is_liberation_crisis | no_payload | eq; // is_liberation_crisis = yes, any slot

// One row: a condition text, the three slots it is compiled with, and the exact words and reports
// it must give. An empty `errors` means that nothing may be reported, an empty `expected` that
// nothing may be written.
struct scope_case {
	char const* text;
	sc main;
	sc this_slot;
	sc from;
	words expected; // the members' words as written, before simplification
	char const* errors;
};

// A scope is a code word, a size word that counts itself and everything after it, then the
// members. So `{generic_scope, 2, crisis}` holds one member word, size 1 is an empty body, and in
// the by-name rows size 3 covers itself, the id and one member. A scope of the wrong kind or an
// unknown name leaves no word and its body is skipped, while an invalid province number leaves
// `tc::none` in its place. The rows with a test after such a scope show that compiling goes on.
scope_case const scope_cases[] = {
	{"any_owned_province = { is_liberation_crisis = yes }", sc::province, sc::empty, sc::empty, {tc::generic_scope, 2,
		crisis}, ""},
	{"any_owned = { has_empty_adjacent_province = yes }", sc::state, sc::empty, sc::empty,
		{tc::x_owned_province_scope_state | is_existence_scope, 2,
		tc::has_empty_adjacent_province_province | no_payload | eq}, ""},
	{"owner = { }", sc::nation, sc::empty, sc::empty, {tc::generic_scope, 1}, ""},
	{"state_scope = { }", sc::state, sc::empty, sc::empty, {tc::generic_scope, 1}, ""},
	{"location = { controlled_by_rebels = yes }", sc::province, sc::empty, sc::empty, {tc::generic_scope, 2,
		tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"location = { controlled_by_rebels = yes }", sc::pop, sc::empty, sc::empty, {tc::location_scope, 2,
		tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"any_neighbor_province = { controlled_by_rebels = yes }", sc::state, sc::empty, sc::empty,
		{tc::x_neighbor_province_scope_state | is_existence_scope, 2,
		tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"any_core = { controlled_by_rebels = yes }", sc::nation, sc::empty, sc::empty,
		{tc::x_core_scope_nation | is_existence_scope, 2, tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"any_core = { has_national_minority = yes }", sc::province, sc::empty, sc::empty,
		{tc::x_core_scope_province | is_existence_scope, 2, tc::has_national_minority_nation | no_payload | eq}, ""},
	{"all_war_countries = { }", sc::pop, sc::empty, sc::empty, {tc::x_war_countries_scope_pop, 1}, ""},
	{"any_war_countries = { }", sc::pop, sc::empty, sc::empty, {tc::x_war_countries_scope_pop | is_existence_scope, 1},
		""},
	{"every_country = { has_national_minority = yes }", sc::province, sc::empty, sc::empty, {tc::x_country_scope, 2,
		tc::has_national_minority_nation | no_payload | eq}, ""},
	{"any_known_country = { }", sc::empty, sc::empty, sc::empty, {tc::x_country_scope | is_existence_scope, 1}, ""},
	{"this = { controlled_by_rebels = yes }", sc::nation, sc::province, sc::empty, {tc::this_scope_province, 2,
		tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"from = { has_national_minority = yes }", sc::pop, sc::empty, sc::nation, {tc::from_scope_nation, 2,
		tc::has_national_minority_nation | no_payload | eq}, ""},
	{"Or = { }", sc::pop, sc::empty, sc::empty, {or_generic_scope, 1}, ""},
	{"NOT = { }", sc::pop, sc::empty, sc::empty, {placeholder_not_scope, 1}, ""},
	{"any_state = { is_liberation_crisis = yes } is_liberation_crisis = yes", sc::province, sc::empty, sc::empty,
		{crisis},
		"any_state trigger scope used in an incorrect scope type province (f.txt)\n"},
	{"independence = { }", sc::nation, sc::empty, sc::nation, {},
		"independence trigger scope used in an incorrect scope type nation (f.txt)\n"},
	{"independence = { }", sc::nation, sc::empty, sc::rebel, {tc::independence_scope, 1}, ""},
	{"any_owned = { }", sc::pop, sc::empty, sc::empty, {},
		"any_owned_province trigger scope used in an incorrect scope type pop (f.txt)\n"},
	{"any_war_countries = { }", sc::state, sc::empty, sc::empty, {},
		"war_countries trigger scope used in an incorrect scope type state (f.txt)\n"},
	{"this = { }", sc::nation, sc::rebel, sc::empty, {},
		"'this' trigger scope used in an incorrect scope type nation (f.txt)\n"},
	// by name: state definition before region, tags, province numbers
	{"NORTH = { controlled_by_rebels = yes }", sc::nation, sc::empty, sc::empty, {tc::x_provinces_in_variable_region, 3,
		12, tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"ENG = { }", sc::province, sc::empty, sc::empty, {tc::x_provinces_in_variable_region, 2, 14}, ""},
	{"FRA = { has_national_minority = yes }", sc::province, sc::empty, sc::empty, {tc::tag_scope, 3, 4,
		tc::has_national_minority_nation | no_payload | eq}, ""},
	{"north_sea = { }", sc::pop, sc::empty, sc::empty, {tc::x_provinces_in_variable_region_proper, 2, 13}, ""},
	{"7 = { controlled_by_rebels = yes }", sc::nation, sc::empty, sc::empty, {tc::integer_scope, 3, 107,
		tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"-5 = { controlled_by_rebels = yes } is_liberation_crisis = yes", sc::nation, sc::empty, sc::empty, {tc::none,
		crisis},
		"integer trigger scope given an invalid province id (f.txt)\n"},
	{"10 = { }", sc::nation, sc::empty, sc::empty, {tc::none},
		"integer trigger scope given an invalid province id (f.txt)\n"},
	{"XYZ = { a = b } war = { }", sc::nation, sc::empty, sc::empty, {},
		"unknown scope XYZ introduced in a trigger (f.txt)\nunknown scope war introduced in a trigger (f.txt)\n"},
};

TEST(trigger_scopes, words_and_reports) {
	world w;
	for(auto const& c : scope_cases) {
		auto const r = compile_members(w, c.text, c.main, c.this_slot, c.from);
		EXPECT_EQ(r.words, c.expected) << c.text;
		EXPECT_EQ(r.errors, c.errors) << c.text;
	}
}

// `is_secondary_power` has different codes for a pop and a nation, so a slot that was not restored
// would show as a second `is_secondary_power_pop`. Size 2 covers only the first test, which puts
// the other one outside the scope.
TEST(trigger_scopes, members_are_compiled_in_the_scope_kind_and_the_slot_comes_back) {
	world w;
	// In a nation: any_pop members are pops; the test after the scope is a nation's again.
	auto const r = compile_members(w, "any_pop = { is_secondary_power = yes } is_secondary_power = yes", sc::nation);
	EXPECT_EQ(r.words, (words{tc::x_pop_scope_nation | is_existence_scope, 2,
		tc::is_secondary_power_pop | no_payload | eq, tc::is_secondary_power_nation | no_payload | eq}));
}

TEST(trigger_scopes, the_frame_reports_free_values_and_groups) {
	world w;
	// The stray value and the stray group are both reported and leave no word, and the test after
	// them still compiles.
	auto const r = compile_members(w, "yes { a = b } is_liberation_crisis = yes", sc::nation);
	EXPECT_EQ(r.words, words{crisis});
	EXPECT_NE(r.errors.find("unexpected free value yes"), std::string::npos) << r.errors;
	EXPECT_NE(r.errors.find("unhandled free set beginning with  {"), std::string::npos) << r.errors;
}

TEST(trigger_factor, factor_and_base_write_no_word) {
	world w;
	parsers::error_handler err("f.txt");
	parsers::token_generator gen("factor = 2 base = 3 is_liberation_crisis = yes");
	parsers::trigger_building_context t(w.ctx, sc::nation, sc::empty, sc::empty);
	(void)parsers::parse_trigger_body(gen, err, t);
	EXPECT_EQ(t.compiled_trigger, words{crisis});
	// `base` writes the same field as `factor` here and the later one wins: 2 is replaced by 3. At
	// the top level of a value modifier the two are kept apart, as the tests further down show.
	EXPECT_EQ(t.current_factor, 3.0f);
}

// ---- scripted triggers ----

void define(world& w, parsers::error_handler& err, std::string_view name, std::string_view body) {
	// The body starts after the opening brace and must bring its own closing one. Reports of
	// several definitions gather in the caller's handler, so the tests compare the whole text at
	// the end.
	parsers::token_generator gen(body);
	parsers::make_stored_trigger(name, gen, err, gen.current_line, w.ctx);
}

// A name may have several definitions as long as their slot kinds differ. `country` is read as
// nation, so the third `is_big` clashes with the first although its condition is another one. Keys
// and kinds are matched without regard to case, as `MAIN_PARAMETER = Province` shows.
TEST(stored_triggers, definitions_by_slot_kinds) {
	world w;
	parsers::error_handler err("st.txt");
	define(w, err, "is_big", "main_parameter = nation is_secondary_power = yes }");
	define(w, err, "is_big", "MAIN_PARAMETER = Province controlled_by_rebels = yes }");
	define(w, err, "is_big", "main_parameter = country has_national_minority = yes }");
	define(w, err, "params_only", "main_parameter = pop this_parameter = Nation from_parameter = rebel }");
	EXPECT_EQ(err.errors(),
		"two stored triggers with the name is_big defined for the same types of parameters (st.txt)\n");
	auto const* list = w.ctx.map_of_stored_triggers.find("is_big");
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->size(), 2u);
	EXPECT_EQ((*list)[0].main_slot, sc::nation);
	EXPECT_EQ((*list)[1].main_slot, sc::province);
	// Two `is_big` and one `params_only`: the rejected duplicate takes no place in the container
	// either.
	EXPECT_EQ(w.state->container.stored_trigger_size(), 3u);
	// The way from a definition to its words: the id gives the condition key, the key indexes
	// `trigger_data_indices`, and the offset found there points into `trigger_data`. A single
	// member is stored without an enclosing scope, so the first word is the test itself.
	auto const f0 = w.state->container.stored_trigger.function[(*list)[0].id];
	EXPECT_EQ(w.state->trigger_data[size_t(w.state->trigger_data_indices[f0.value])],
		tc::is_secondary_power_nation | no_payload | eq);
	auto const* p = w.ctx.map_of_stored_triggers.find("params_only");
	ASSERT_NE(p, nullptr);
	EXPECT_EQ((*p)[0].main_slot, sc::pop);
	EXPECT_EQ((*p)[0].this_slot, sc::nation);
	EXPECT_EQ((*p)[0].from_slot, sc::rebel);
	// Parameters write no words, so this condition is empty and gets key 0.
	EXPECT_EQ(w.state->container.stored_trigger.function[(*p)[0].id].value, 0);
}

TEST(stored_triggers, parameter_reports) {
	world w;
	parsers::error_handler err("st.txt");
	define(w, err, "a", "is_liberation_crisis = yes\nmain_parameter = nation }");
	define(w, err, "b", "this_parameter = nations }");
	// The first test meets a main slot that is still empty, so it is reported and writes nothing.
	// With no word written yet, the parameter after it is still accepted, and `is_secondary_power`
	// then compiles for a nation.
	define(w, err, "c", "has_national_minority = yes main_parameter = nation is_secondary_power = yes }");
	// Parameters are known only at the top level of the body; inside a scope the same key is an
	// unknown one.
	define(w, err, "d", "or = { main_parameter = nation } }");
	EXPECT_EQ(err.errors(),
		"parameters for a scripted trigger must be given first (st.txt, line 2)\n"
		"unknown parameter type nations defined for a scripted trigger (st.txt, line 1)\n"
		"has_national_minority trigger used in an incorrect scope type empty (st.txt, line 1)\n"
		"unknown key: main_parameter found in trigger(st.txt, line 1)\n");
	auto const* c = w.ctx.map_of_stored_triggers.find("c");
	ASSERT_NE(c, nullptr);
	EXPECT_EQ((*c)[0].main_slot, sc::nation);
}

TEST(stored_triggers, capacity_is_tested_before_creating) {
	world w;
	parsers::error_handler err("st.txt");
	// Fills the container to its limit, so that the next definition is one too many.
	ASSERT_TRUE(w.state->container.stored_trigger_resize(2000));
	define(w, err, "late", "is_liberation_crisis = yes }");
	EXPECT_EQ(err.errors(), "too many scripted triggers: late is not stored (st.txt, line 1)\n");
	EXPECT_EQ(w.ctx.map_of_stored_triggers.find("late"), nullptr);
	EXPECT_EQ(w.state->container.stored_trigger_size(), 2000u);
}

// ---- value modifiers ----

dcon::value_modifier_key value_modifier(world& w, parsers::error_handler& err, std::string_view text) {
	parsers::token_generator gen(text);
	parsers::trigger_building_context t(w.ctx, sc::nation, sc::empty, sc::empty);
	auto const key = parsers::make_value_modifier(gen, err, t);
	// The segments' conditions must not stay behind in the context, or they would run into
	// whatever is compiled with it next.
	EXPECT_TRUE(t.compiled_trigger.empty());
	return key;
}

TEST(value_modifiers, factors_bases_and_segments) {
	world w;
	parsers::error_handler err("vm.txt");
	auto& s = *w.state;
	// Keys count from 1 and the array from 0, so key 1 is `value_modifiers[0]`; the lookup by
	// `k.value - 1` below relies on this.
	EXPECT_EQ(value_modifier(w, err, "days = 30 }").value, 1);
	EXPECT_EQ(s.value_modifiers[0].factor, 30.0f);
	(void)value_modifier(w, err, "years = 2 }");
	// A year counts as 365 days: 2 * 365 = 730.
	EXPECT_EQ(s.value_modifiers[1].factor, 730.0f);
	(void)value_modifier(w, err, "factor = 2 months = 3 }");
	// A month counts as 30 days, and the result replaces the earlier factor instead of multiplying
	// it: 3 * 30 = 90, not 180.
	EXPECT_EQ(s.value_modifiers[2].factor, 90.0f);
	(void)value_modifier(w, err, "base = 5 }");
	// `base` has its own field here and leaves the factor at 1.
	EXPECT_EQ(s.value_modifiers[3].factor, 1.0f);
	EXPECT_EQ(s.value_modifiers[3].base, 5.0f);
	EXPECT_EQ(s.value_modifiers[3].segments_count, 0);

	// Five segments come out, in the order written. The group is flattened: its inner modifier
	// becomes segment 1 and its own factor 5 appears nowhere. Within a modifier the last factor
	// wins, even one from a nested scope, so 4 gives way to 6.
	auto const k = value_modifier(w, err,
		"factor = 1 modifier = { factor = 2 is_secondary_power = yes } group = { factor = 5 modifier = { factor = 3 "
		"is_liberation_crisis = yes } } modifier = { factor = 4 or = { is_secondary_power = yes factor = 6 } } "
		"modifier = { factor = 0.5 } modifier = { is_secondary_power = yes } }");
	auto const& d = s.value_modifiers[k.value - 1];
	EXPECT_EQ(d.factor, 1.0f);
	EXPECT_EQ(d.first_segment_offset, 0);
	ASSERT_EQ(d.segments_count, 5);
	auto const& seg = s.value_modifier_segments;
	EXPECT_EQ(seg[0].factor, 2.0f);
	EXPECT_EQ(seg[1].factor, 3.0f);
	EXPECT_EQ(seg[2].factor, 6.0f);
	EXPECT_EQ(seg[3].factor, 0.5f);
	EXPECT_EQ(seg[3].condition.value, 0);
	// A modifier without a factor gets 0; the 0.5 of the one before it is not carried over.
	EXPECT_EQ(seg[4].factor, 0.0f);
	// Same conditions, one key.
	EXPECT_EQ(seg[0].condition, seg[2].condition);
	// The `or` around a single test is simplified away, which is why segment 2 shares the key of
	// segments 0 and 4.
	EXPECT_EQ(seg[0].condition, seg[4].condition);
	// Equal keys would prove little if all of them were 0, the key of an empty condition.
	EXPECT_NE(seg[0].condition.value, 0);
	EXPECT_EQ(err.errors(), "");

	(void)value_modifier(w, err, "day = 5 modifier = 5 }");
	// The handler was still empty before this call, so the text holds these two reports alone.
	// `day` is not accepted in place of `days`, and `modifier` with a plain value is taken as a
	// value key, not as a group.
	EXPECT_EQ(err.errors(),
		"unexpected value key day found on line 1 of file vm.txt\nunexpected value key modifier found on line 1 of file vm.txt\n");
}

} // namespace

} // namespace trigger_scopes_test
