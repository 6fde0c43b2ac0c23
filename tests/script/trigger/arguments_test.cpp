// Argument blocks of the block-valued condition keys, and what the condition block does with them.
#include <gtest/gtest.h>

#include "script/trigger/arguments.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/script_fixture.hpp"

namespace trigger_arguments_test {

namespace {

using namespace script_test;

// The parse function is a template argument, so one helper serves all the argument parsers, and
// auto takes over the result type of whichever one is passed.
template<auto parse>
auto read(world& w, parsers::error_handler& err, std::string_view text) {
	// The text begins inside the block: the opening brace is already consumed, and the unpaired }
	// at the end of each sample is what closes it.
	parsers::token_generator gen(text);
	parsers::trigger_building_context t(w.ctx, sc::nation, sc::empty, sc::empty);
	auto r = parse(gen, err, t);
	// Reading arguments may only fill the returned record. A parser that also wrote condition
	// words would fail here, whichever sample it was reading.
	EXPECT_TRUE(t.compiled_trigger.empty());
	return r;
}

TEST(trigger_arguments, records_as_written) {
	world w;
	// Worker names are looked up in this map, so two distinct ids are entered by hand; the name
	// nobody is left out to provoke the lookup error.
	w.ctx.map_of_poptypes.try_emplace("clerk", dcon::pop_type_id(3));
	w.ctx.map_of_poptypes.try_emplace("farmer", dcon::pop_type_id(4));
	parsers::error_handler err("a.txt");
	using parsers::association_type;

	auto const r1 = read<&parsers::parse_relation_arguments>(w, err, "who = this value > 50 }");
	EXPECT_EQ(r1.who, "this");
	EXPECT_EQ(r1.value, 50);
	EXPECT_EQ(r1.association, association_type::gt);
	// Keys match in any case and order, while the value FRA keeps its case. The integer field
	// drops the fraction, so 50.5 becomes 50.
	auto const r2 = read<&parsers::parse_relation_arguments>(w, err, "VALUE = 50.5 WHO = FRA }");
	EXPECT_EQ(r2.who, "FRA");
	EXPECT_EQ(r2.value, 50);
	EXPECT_EQ(r2.association, association_type::eq_default);
	// None of the three mistakes stops the parse: the bad number becomes 0, the group and the
	// stray word are passed over, and the reports come in text order.
	auto const r3 = read<&parsers::parse_relation_arguments>(w, err, "value = abc who = { } this }");
	EXPECT_EQ(r3.value, 0);
	EXPECT_EQ(err.errors(), "tried to parse  abc as an integer on line 1 of file a.txt\n"
							"unexpected group key who found on line 1 of file a.txt\n"
							"unexpected free value this found on line 1 of file a.txt\n");

	// A fresh handler keeps the three reports above out of the final check, which expects exactly
	// one.
	parsers::error_handler err2("a.txt");
	auto const p = read<&parsers::parse_party_loyalty_arguments>(w, err2, "ideology = liberal value = 20 }");
	EXPECT_EQ(p.ideology, "liberal");
	EXPECT_EQ(p.value, 20.0f);
	EXPECT_EQ(p.province_id, 0);
	// With no value key the association stays none, which differs from the eq_default that a plain
	// = records.
	auto const c = read<&parsers::parse_check_variable_arguments>(w, err2, "which = my_var }");
	EXPECT_EQ(c.association, association_type::none);
	auto const k = read<&parsers::parse_can_build_in_capital_arguments>(w, err2, "in_whole_capital_state = yes }");
	EXPECT_TRUE(k.in_whole_capital_state);
	EXPECT_FALSE(k.limit_to_world_greatest_level);
	auto const b = read<&parsers::parse_can_build_in_province_arguments>(w, err2, "building = fort limit_to_world_greatest_level = 1 }");
	EXPECT_EQ(b.building, "fort");
	EXPECT_TRUE(b.limit_to_world_greatest_level);
	auto const wa = read<&parsers::parse_work_available_arguments>(w, err2, "worker = clerk worker = farmer\nworker = nobody }");
	EXPECT_EQ(wa.workers, (std::vector<dcon::pop_type_id>{dcon::pop_type_id(3), dcon::pop_type_id(4)}));
	EXPECT_EQ(err2.errors(), "nobody is not a valid pop type name (a.txt line 2)\n");
}

TEST(trigger_limits, a_condition_of_65535_words_or_more_is_not_stored) {
	world w;
	std::string text = "any_pop = { ";
	// Each member takes three words, so 22000 of them need 66000 and pass the limit; the 21000
	// below need 63000, plus 2 for the enclosing scope.
	for(int i = 0; i < 22000; ++i)
		text += "rich_strata_militancy = 1 ";
	text += "}";
	auto const r = compile_condition(w, text, sc::nation);
	EXPECT_EQ(r.key.value, 0);
	EXPECT_EQ(r.errors, "a condition of 65535 words or more cannot be stored (f.txt, line 1)\n");
	EXPECT_TRUE(w.state->trigger_data.empty());

	std::string fits = "any_pop = { ";
	for(int i = 0; i < 21000; ++i)
		fits += "rich_strata_militancy = 1 ";
	fits += "}";
	auto const ok = compile_condition(w, fits, sc::nation);
	EXPECT_NE(ok.key.value, 0);
	EXPECT_EQ(ok.words.size(), 63002u);
}

} // namespace

namespace {

TEST(trigger_limits, a_full_key_space_fails_the_build_and_stores_nothing) {
	script_test::world w;
	auto& s = *w.state;
	(void)sys::commit_trigger_data(s, {});
	// Key 0 is the result of a failed compile, so 65536 index entries leave 65535 usable keys, all
	// of them taken.
	s.trigger_data_indices.resize(65536, 0);
	auto const r = script_test::compile_condition(w, "is_liberation_crisis = yes", script_test::sc::nation);
	EXPECT_EQ(r.key.value, 0);
	EXPECT_EQ(r.errors, "the condition store holds 65535 conditions; no more can be stored (f.txt, line 1)\n");
	EXPECT_TRUE(r.fatal);
	// Still the single word from the empty commit above: the refused condition must leave neither
	// words nor an index entry behind.
	EXPECT_EQ(s.trigger_data.size(), 1u);
	EXPECT_EQ(s.trigger_data_indices.size(), 65536u);
}

} // namespace

} // namespace trigger_arguments_test
