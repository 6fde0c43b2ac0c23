// Effect scopes, named scopes, limits and random choices; simplification and the store.
#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "tests/script/effect/effect_fixture.hpp"
#include "script/effect/simplify.hpp"
#include "script/effect/store.hpp"

namespace effect_scopes_test {

namespace {

using namespace effect_test;

// Compiles short effect texts and compares the 16-bit words and the error reports with
// hand-written lists. compile_members gives the words as the handlers write them, while
// compile_effect also simplifies them and puts the result in the store under a key. An ordinary
// scope is a code word, a size word that counts itself and all that follows, a limit word, then
// the members; a limit word of 0 means no limit, and simplification drops it. Each test builds its
// own world, but the cases inside a test share it, so flag ids, stored triggers and stored effects
// carry over from one case to the next.
constexpr auto E = sc::empty;

// Words as the handlers write them, before simplification.
keyword_case const scope_cases[] = {
	// the members take the row's kind; the key after the block is back in the outer kind
	{"any_pop = { militancy = 1 } fort = 1", sc::state, E, E, {limited(effect::x_pop_scope_state), 5, 0, effect::militancy_pop,
		0x0000, 0x3F80, effect::fort_state, 1}, ""},
	{"random_pop = { }", sc::province, E, E, {random_limited(effect::x_pop_scope_province), 2, 0}, ""},
	{"owner = { prestige = 1 }", sc::nation, E, E, {limited(effect::generic_scope), 5, 0, effect::prestige, 0x0000, 0x3F80}, ""},
	{"all_core = { prestige = 1 }", sc::province, E, E, {limited(effect::x_core_scope_province), 5, 0, effect::prestige, 0x0000,
		0x3F80}, ""},
	{"this = { fort = 1 }", sc::nation, sc::province, E, {limited(effect::this_scope_nation), 4, 0, effect::fort_province, 1},
		""},
	{"from_bounce = { from = { fort = 1 } } from = { prestige = 1 }", sc::province, E, sc::nation,
		{limited(effect::from_bounce_scope), 7, 0, limited(effect::from_scope_province), 4, 0, effect::fort_province, 1,
			limited(effect::from_scope_province), 5, 0, effect::prestige, 0x0000, 0x3F80}, ""},
	// random_owned simplifies itself at once; any_owned waits for the whole effect
	{"random_owned = { } any_owned = { }", sc::province, E, E, {limited(effect::generic_scope), 2, 0}, ""},
	{"random_province = { fort = 1 }", sc::province, E, E, {effect::fort_province, 1}, ""},
	{"random = { chance = 30 prestige = 1 }", sc::nation, E, E, {limited(effect::random_scope), 6, 0, 30, effect::prestige,
		0x0000, 0x3F80}, ""},
	{"random = { chance = 70000 chance = 5 }", sc::nation, E, E, {limited(effect::random_scope), 3, 0, 5}, ""},
	{"random = { chance = 70000 }", sc::nation, E, E, {limited(effect::random_scope), 3, 0, 4464}, ""},
	{"random_by_modifier = { prestige = 1 }", sc::nation, E, E, {limited(effect::random_by_modifier_scope), 6, 0, 0xFFFF,
		effect::prestige, 0x0000, 0x3F80}, ""},
	{"random_list = { 10 = { } 20 = { limit = { } } }", sc::nation, E, E, {effect::random_list_scope, 10, 30, 10,
		limited(effect::generic_scope), 2, 0, 20, limited(effect::generic_scope), 2, 0}, ""},
	{"random_list = { }", sc::nation, E, E, {effect::random_list_scope, 2, 1}, ""},
	{"random_list = { 0 = { } 50abc = { } }", sc::nation, E, E, {effect::random_list_scope, 10, 50, 0,
		limited(effect::generic_scope), 2, 0, 50, limited(effect::generic_scope), 2, 0}, ""},
	{"random_list = { limit = { } x = 5 foo }", sc::nation, E, E, {effect::random_list_scope, 6, 1, 0,
		limited(effect::generic_scope), 2, 0},
		"tried to parse  limit as an integer on line 1 of file f.txt\n"
		"unexpected value key x found on line 1 of file f.txt\n"
		"unexpected free value foo found on line 1 of file f.txt\n"},
	// chances and totals past 16 bits are stored at the nearer end and reported
	{"random_list = { 70000 = { } -5 = { } }", sc::nation, E, E, {effect::random_list_scope, 10, 65535, 65535,
		limited(effect::generic_scope), 2, 0, 0, limited(effect::generic_scope), 2, 0},
		"random_list chance 70000 is stored as 65535 (f.txt, line 1)\nrandom_list chance -5 is stored as 0 (f.txt, line 1)\n"},
	{"random_list = { 40000 = { } 40000 = { } }", sc::nation, E, E, {effect::random_list_scope, 10, 65535, 40000,
		limited(effect::generic_scope), 2, 0, 40000, limited(effect::generic_scope), 2, 0},
		"random_list chances add up to 80000, which is stored as 65535 (f.txt, line 1)\n"},
	// wrong scopes: the block is skipped, nothing written, no line number
	{"independence = { prestige = 1 } prestige = 2", sc::nation, E, E, {effect::prestige, 0x0000, 0x4000},
		"independence effect scope used in an incorrect scope type (f.txt)\n"},
	{"any_prov = { }", sc::pop, E, E, {}, "any_owned effect scope used in an incorrect scope type (f.txt)\n"},
	{"any_empty_neighbor_province = { }", sc::nation, E, E, {}, "any_empty_neighbor_province effect scope used in an incorrect scope type(f.txt)\n"},
	// named scopes: state definition before region, pop type before tag, then numbers and tags
	{"NORTH = { }", sc::nation, E, E, {limited(effect::region_scope), 3, 0, 12}, ""},
	{"north_sea = { fort = 1 }", sc::nation, E, E, {limited(effect::region_proper_scope), 5, 0, 13, effect::fort_province, 1},
		""},
	{"ABC = { }", sc::state, E, E, {limited(effect::pop_type_scope_state), 3, 0, 28}, ""},
	{"ABC = { }", sc::pop, E, E, {}, "pop type effect scope used in an incorrect scope type (f.txt)\n"},
	{"FRA = { prestige = 1 } fort = 1", sc::province, E, E, {limited(effect::tag_scope), 6, 0, 4, effect::prestige, 0x0000,
		0x3F80, effect::fort_province, 1}, ""},
	{"0 = { } 3 = { }", sc::nation, E, E, {limited(effect::integer_scope), 3, 0, 0, limited(effect::integer_scope), 3, 0, 103},
		""},
	{"-3 = { } 10 = { }", sc::nation, E, E, {},
		"Invalid province id used as an effect scope (f.txt)\nInvalid province id used as an effect scope (f.txt)\n"},
	{"fra = { }", sc::nation, E, E, {}, "Invalid tag fra used as an effect scope (f.txt)\n"},
	{"\xC4NG = { }", sc::nation, E, E, {limited(effect::tag_scope), 3, 0, 5}, ""}, // tag bytes pack unsigned
	{"nope = { } money = { }", sc::nation, E, E, {}, "unknown effect scope nope (f.txt)\nunknown effect scope money (f.txt)\n"},
	// the sub-parsers report unknown keys and keep what they read
	{"add_province_modifier = { name = harbour type = { } colour = 1 }", sc::province, E, E,
		{effect::add_province_modifier_province, 7},
		"unexpected group key type found on line 1 of file f.txt\nunexpected value key colour found on line 1 of file f.txt\n"},
};

// A row holds the text, the kinds of the main, this and from slots, the expected words and the
// expected report. A float takes two words, low half first: 1.0 is 0x3F800000, written 0x0000,
// 0x3F80. In the first row the any_pop size is 5: the size word, the limit word and the three
// words of militancy.
TEST(EffectScopes, WordsAndReportsOfEachCase) {
	world w;
	// A random_list has its chance total where other scopes have the limit word, and the limit
	// sits in the generic scope of each entry. Chances 10 and 20 give total 30 and size 10: size,
	// total, and two entries of four words. The total is never written below 1, as the empty list
	// shows. In the from_bounce row, from means the province inside the block and is the nation
	// again after it.
	expect_cases(w, scope_cases);
}

// The word for any_country depends on the main slot kind, on in_event and on a define, so the four
// combinations run with the define untouched before it is changed.
TEST(EffectScopes, AnyCountryCodeByDefineAndEvent) {
	world w;
	struct {
		sc main;
		bool in_event;
		uint16_t word;
	} const cases[] = {{sc::nation, true, limited(effect::x_event_country_scope_nation)}, {sc::province, true,
		limited(effect::x_event_country_scope)},
		{sc::nation, false, limited(effect::x_decision_country_scope_nation)}, {sc::province, false,
			limited(effect::x_decision_country_scope)}};
	for(auto const& c : cases) {
		parsers::error_handler err("f.txt");
		parsers::token_generator gen("any_country = { } random_country = { }");
		// The context is built by hand because in_event has to be set before the body is parsed.
		parsers::effect_building_context e(w.ctx, c.main, E, E);
		e.in_event = c.in_event;
		(void)parsers::parse_effect_body(gen, err, e);
		// Both keys share one code and differ only in the random bit. Size 2 covers the size word
		// and the limit word of an empty block.
		EXPECT_EQ(e.compiled_effect, (words{c.word, 2, 0, uint16_t(c.word | effect::is_random_scope), 2, 0}));
	}
	// With this define on, any_country no longer takes an event or decision code. The setting
	// stays in the world, so the loop above has to run first.
	w.state->defines.bramo_disable_divergent_any_country_effect = 1.0f;
	EXPECT_EQ(compile_members(w, "any_country = { }", sc::nation).w, (words{limited(effect::x_country_scope), 2, 0}));
	EXPECT_EQ(compile_members(w, "any_country = { }", sc::province).w, (words{limited(effect::x_country_scope_nation), 2, 0}));
}

// Checks that a limit is written into the word reserved at the head of its scope, wherever it
// stands among the members.
TEST(EffectScopes, LimitFillsTheOpenScopeAndTheLastOneWins) {
	world w;
	// The limits come after prestige on purpose: the words keep their order and only the third
	// word of the owner scope changes.
	auto const r = compile_members(w, "owner = { prestige = 1 limit = { is_canal_enabled = 1 } limit = { is_canal_enabled = 2 } }",
		sc::state);
	EXPECT_EQ(r.errors, "");
	// Six words are the three of the scope head and the three of prestige, so a second limit adds
	// none. The assert also guards the read of word 2 below.
	ASSERT_EQ(r.w.size(), 6u);
	auto const& s = *w.state;
	// The limit word is not an offset itself: it picks an entry in trigger_data_indices, and that
	// entry gives the start in trigger_data.
	auto const* stored = s.trigger_data.data() + s.trigger_data_indices[r.w[2]];
	// Both limits were stored, the first under 1 and the second under 2; the later one overwrote
	// the word.
	EXPECT_EQ(r.w[2], 2);
	EXPECT_EQ(stored[0], trigger::codes::is_canal_enabled | trigger::association_eq);
	EXPECT_EQ(stored[1], 2);
	// An empty limit keeps the word 0; a limit in a random_list entry limits that entry alone.
	EXPECT_EQ(compile_members(w, "owner = { limit = { } }", sc::state).w, (words{limited(effect::owner_scope_state), 2, 0}));
	// The trigger with canal 1 was stored by the first compile in this world, so the limit word
	// here is 1 again. The total is 5 + 6 = 11.
	auto const list = compile_members(w, "random_list = { 5 = { limit = { is_canal_enabled = 1 } } 6 = { } }", sc::nation);
	EXPECT_EQ(list.w, (words{effect::random_list_scope, 10, 11, 5, limited(effect::generic_scope), 2, 1, 6,
		limited(effect::generic_scope), 2, 0}));
}

// The block form of chance makes a value modifier and writes its index after the limit word.
// Without a chance block that word stays 0xFFFF, as in the table of cases above.
TEST(EffectScopes, RandomByModifierStoresTheModifierIndex) {
	world w;
	auto const r = compile_members(w, "random_by_modifier = { chance = { factor = 20 } chance = 5 }", sc::nation);
	EXPECT_EQ(r.errors, "");
	// One entry for two chance keys: the plain value is accepted without a report and adds no
	// modifier, nor does it replace index 0.
	ASSERT_EQ(w.state->value_modifiers.size(), 1u);
	EXPECT_EQ(r.w, (words{limited(effect::random_by_modifier_scope), 3, 0, 0}));
	// Inside a nested scope `chance` with a block is no key: it goes to the named-scope fallback.
	auto const nested = compile_members(w, "random_by_modifier = { if = { chance = { factor = 2 } } }", sc::nation);
	EXPECT_EQ(nested.errors, "unknown effect scope chance (f.txt)\n");
}

// ---- simplification and the store ----

struct stored_case {
	char const* text;
	sc main;
	words expected; // the words stored under the key
};

// The top scope survives only around two or more members; a single one is stored bare. Clears of
// neighbouring flags merge up to nine at a time, so ten become a run of nine and one single, with
// size 1 + 10 + 2 = 13. In the random_list row the empty entry goes but the total stays 60, so the
// others keep their shares of 10 and 30 in 60.
TEST(EffectStore, SimplifiedWordsAsStored) {
	world w;
	// Flag ids in order of first use: a = 1, b = 2, ...
	stored_case const cases[] = {
		{"prestige = 1", sc::nation, {effect::prestige, 0x0000, 0x3F80}},
		{"clr_global_flag = a clr_global_flag = b clr_global_flag = c", sc::nation, {effect::clr_global_flags_3, 1, 2, 3}},
		{"clr_global_flag = a clr_global_flag = b clr_global_flag = c clr_global_flag = d clr_global_flag = e clr_global_flag = f "
		 "clr_global_flag = g clr_global_flag = h clr_global_flag = i clr_global_flag = j",
			sc::nation, {effect::generic_scope, 13, effect::clr_global_flags_9, 1, 2, 3, 4, 5, 6, 7, 8, 9,
				effect::clr_global_flag, 10}},
		{"clr_global_flag = a fort = 1 clr_global_flag = b", sc::province, {effect::generic_scope, 7, effect::clr_global_flag, 1,
			effect::fort_province, 1, effect::clr_global_flag, 2}},
		// a clear inside a one-member scope joins the run once that scope is unwrapped
		{"clr_global_flag = a hidden_tooltip = { } hidden_tooltip = { clr_global_flag = b }", sc::nation,
			{effect::clr_global_flags_2, 1, 2}},
		{"if = { }", sc::nation, {effect::if_scope, 1}},
		{"owner = { set_global_flag = a clr_global_flag = b } fort = 1", sc::province, {effect::generic_scope, 7,
			effect::set_global_flag, 1, effect::clr_global_flag, 2, effect::fort_province, 1}},
		{"owner = { limit = { is_canal_enabled = 1 } set_global_flag = a }", sc::province, {limited(effect::owner_scope_province),
			4, 1, effect::set_global_flag, 1}},
		{"owner = { }", sc::province, {}},
		{"owner = { limit = { } prestige = 1 }", sc::state, {effect::owner_scope_state, 4, effect::prestige, 0x0000, 0x3F80}},
		{"random_list = { 10 = { prestige = 1 } 20 = { } 30 = { prestige = 2 } }", sc::nation,
			{effect::random_list_scope, 10, 60, 10, effect::prestige, 0x0000, 0x3F80, 30, effect::prestige, 0x0000, 0x4000}},
		{"any_owned = { } random_owned = { }", sc::province, {}},
		{"if = { limit = { is_canal_enabled = 1 } } else = { prestige = 1 }", sc::nation,
			{effect::generic_scope, 9, limited(effect::if_scope), 2, 1, effect::else_if_scope, 4, effect::prestige, 0x0000,
				0x3F80}},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.text);
		// The shared world fixes the numbers: flags a to c get ids 1 to 3 in the second row, and d
		// to j get 4 to 10 in the third. A new flag in an earlier row would shift the expected ids
		// after it.
		auto const r = compile_effect(w, c.text, c.main);
		EXPECT_EQ(r.errors, "");
		EXPECT_EQ(r.w, c.expected);
		// An effect that simplifies to nothing gets the empty key and not a key to zero words.
		EXPECT_EQ(bool(r.key), !c.expected.empty());
	}
}

// A numbered province scope around a lone renaming becomes one effect that carries the province as
// its last word.
TEST(EffectStore, ProvinceRenamingFoldsIntoOneEffect) {
	world w;
	// The two payload words are taken from a plain compile, so the test need not know how the name
	// is encoded. Province 3 in the text is id 103 in the words.
	auto const plain = compile_members(w, "change_province_name = Kent", sc::province);
	ASSERT_EQ(plain.w.size(), 3u);
	EXPECT_EQ(compile_effect(w, "3 = { change_province_name = Kent }", sc::nation).w,
		(words{effect::change_province_name_of_number, plain.w[1], plain.w[2], 103}));
	// The folded effect has no limit word, so a scope with a real limit has to stay a scope.
	auto const with_limit = compile_effect(w, "3 = { limit = { is_canal_enabled = 1 } change_province_name = Kent }", sc::nation);
	EXPECT_EQ(with_limit.w[0], limited(effect::integer_scope));
}

TEST(EffectStore, SentinelKeysAndSharing) {
	world w;
	// A reference, so the checks below see the store as it grows.
	auto const& s = *w.state;
	auto const empty = compile_effect(w, "", sc::nation);
	EXPECT_FALSE(empty.key);
	EXPECT_EQ(s.effect_data, (words{effect::no_effect_sentinel}));
	EXPECT_EQ(s.effect_data_indices, (std::vector<int32_t>{0}));

	auto const both = compile_effect(w, "prestige = 1 badboy = 2", sc::nation);
	auto const again = compile_effect(w, "prestige = 1 badboy = 2", sc::nation);
	// Equal words are found in the store and their key is returned again.
	EXPECT_EQ(both.key, again.key);
	size_t const words_stored = s.effect_data.size();
	// A sequence inside a stored effect gets a new key that reads the stored words.
	auto const inner = compile_effect(w, "badboy = 2", sc::nation);
	EXPECT_NE(inner.key, both.key);
	EXPECT_EQ(s.effect_data.size(), words_stored);
	// The stored words of the pair start with the generic scope, its size and the three words of
	// prestige, so badboy begins at 3 + 2 = 5.
	EXPECT_EQ(s.effect_data_indices[inner.key.value], s.effect_data_indices[both.key.value] + 5);
}

TEST(EffectStore, EffectOf65535WordsOrMoreIsReportedAndNotStored) {
	world w;
	// The top scope has 3 words; prestige writes 3, research_points 2.
	auto const text = [](int prestige, int points) {
		std::string t;
		for(int i = 0; i < prestige; ++i)
			t += "prestige = 1\n";
		for(int i = 0; i < points; ++i)
			t += "research_points = 1\n";
		return t;
	};
	// 3 + 21843 * 3 + 2 = 65534 words, the largest size accepted.
	auto const fits = compile_effect(w, text(21843, 1), sc::nation);
	EXPECT_TRUE(fits.key);
	EXPECT_EQ(fits.errors, "");
	EXPECT_EQ(fits.w.size(), 65533u); // compiled with 65534 words, the top limit word dropped
	size_t const before = w.state->effect_data.size();
	// 3 + 23331 * 3 + 2 * 2 = 70000 words, the number the report quotes, so the top limit word is
	// still counted.
	auto const big = compile_effect(w, text(23331, 2), sc::nation);
	EXPECT_FALSE(big.key);
	EXPECT_EQ(big.errors, "effect is 70000 cells big, which exceeds 64 KB bytecode limit (f.txt)\n");
	EXPECT_EQ(w.state->effect_data.size(), before);
}

TEST(EffectStore, AFullStoreIsFatal) {
	world w;
	// Of these 65536 entries one belongs to the sentinel, which leaves the 65535 effects named in
	// the report.
	w.state->effect_data_indices.resize(0x10000);
	parsers::error_handler err("f.txt");
	parsers::token_generator gen("prestige = 1");
	parsers::effect_building_context e(w.ctx, sc::nation, E, E);
	EXPECT_FALSE(parsers::make_effect(gen, err, e));
	EXPECT_EQ(err.errors(), "the effect store holds 65535 effects; no more can be stored (f.txt)\n");
	EXPECT_TRUE(err.fatal);
}

TEST(EffectStore, SimplifyingTwiceChangesNothing) {
	world w;
	// The text mixes an unwrapped scope, a kept limit, merged clears, a removed list entry and a
	// nested one-member scope, so a second pass meets the result of several rewrites.
	auto const r = compile_effect(w,
		"owner = { set_global_flag = a } if = { limit = { is_canal_enabled = 1 } clr_global_flag = a clr_global_flag = b } "
		"random_list = { 1 = { } 2 = { hidden_tooltip = { prestige = 1 } } }",
		sc::province);
	// simplify_effect works in place, so it gets a copy and the stored words remain for
	// comparison.
	auto again = r.w;
	ASSERT_FALSE(again.empty());
	// The call gets no length: it finds the end from the words themselves and returns the new word
	// count.
	EXPECT_EQ(size_t(effect::simplify_effect(again.data())), r.w.size());
	EXPECT_EQ(again, r.w);
}

} // namespace

} // namespace effect_scopes_test
