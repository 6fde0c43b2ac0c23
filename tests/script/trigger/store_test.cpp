// The de-duplicating condition store and the simplification of compiled conditions.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include "script/trigger/codes.hpp"
#include "script/trigger/simplify.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/script_fixture.hpp"

namespace trigger_store_test {

namespace {

using namespace script_test;
using words = std::vector<uint16_t>;

// Two leaf tests without payload (A, B) and one with a word of payload (C).
constexpr uint16_t A = 0x1000 | 0x0800 | 272;
constexpr uint16_t B = 0x1000 | 0x0800 | 247;
// Without the 0x0800 bit a payload word follows, 7 in the tests below.
constexpr uint16_t C = 0x1000 | 159;

TEST(trigger_store, first_commit_writes_the_sentinel_and_empty_gives_key_0) {
	auto s = sys::make_state();
	// Even an empty commit sets up the store, so offset 0 belongs to the sentinel before any
	// condition is written.
	EXPECT_EQ(sys::commit_trigger_data(*s, {}).value, 0);
	EXPECT_EQ(s->trigger_data, words{0x6934});
	EXPECT_EQ(s->trigger_data_indices, std::vector<int32_t>{0});
}

TEST(trigger_store, same_words_same_key_members_and_spans_reuse_the_data) {
	auto s = sys::make_state();
	words const first{739, 4, A, C, 7, B};
	words const second{739, 2, B, A};
	auto const k1 = sys::commit_trigger_data(*s, first);
	auto const k2 = sys::commit_trigger_data(*s, second);
	EXPECT_EQ(k1.value, 1);
	EXPECT_EQ(k2.value, 2);
	// 1 sentinel + 6 + 4 = 11 words, with `first` at offsets 1 to 6 and `second` at 7 to 10.
	auto const size = s->trigger_data.size();
	EXPECT_EQ(sys::commit_trigger_data(*s, first), k1);
	// A member of the first condition: a new key at its offset, no new words.
	auto const member = sys::commit_trigger_data(*s, {C, 7});
	EXPECT_EQ(member.value, 3);
	EXPECT_EQ(s->trigger_data_indices[3], 4);
	// The end of the first condition and the beginning of the second.
	auto const span = sys::commit_trigger_data(*s, {B, 739});
	// The match runs across the border between the two conditions, offsets 6 and 7: the search
	// compares plain words and takes no account of where a condition begins.
	EXPECT_EQ(s->trigger_data_indices[span.value], 6);
	EXPECT_EQ(s->trigger_data.size(), size);
	EXPECT_EQ(sys::commit_trigger_data(*s, {C, 7}), member);
}

TEST(trigger_store, the_sentinel_word_is_never_matched) {
	auto s = sys::make_state();
	(void)sys::commit_trigger_data(*s, {A});
	auto const k = sys::commit_trigger_data(*s, {0x6934});
	// Offset 0 holds the same word, but the search starts at 1, so a new copy is appended after
	// `A`.
	EXPECT_EQ(s->trigger_data_indices[k.value], 2);
	EXPECT_EQ(s->trigger_data, (words{0x6934, A, 0x6934}));
}

TEST(trigger_store, search_finds_the_first_occurrence_past_a_partial_match) {
	auto s = sys::make_state();
	(void)sys::commit_trigger_data(*s, {A, A, B, A, A, A, B});
	auto const k = sys::commit_trigger_data(*s, {A, A, A, B});
	// The first condition lies at offsets 1 to 7. A match at 1 fails on its third word, `B`
	// against `A`, and the full match begins at 4.
	EXPECT_EQ(s->trigger_data_indices[k.value], 4);
}

TEST(trigger_simplify, negation_of_leaves_and_scopes) {
	words leaf{A};
	trigger::invert_node(leaf.data());
	// The comparison sits in the bits 0x7000, and negation swaps 0x1000 with 0x6000: 0x1910
	// becomes 0x6910, and the second call brings it back.
	EXPECT_EQ(leaf[0], (A & ~0x7000) | 0x6000);
	trigger::invert_node(leaf.data());
	EXPECT_EQ(leaf[0], A);
	words placeholder{0x6934};
	trigger::invert_node(placeholder.data());
	EXPECT_EQ(placeholder[0], 0x1934);
	words scope{755 | 0x2000, 2, A};
	trigger::invert_subtrigger(scope.data());
	// For a scope the bits 0x2000 and 0x4000 both flip and the members are negated too: "some pop
	// passes" becomes "every pop fails".
	EXPECT_EQ(scope, (words{755 | 0x4000, 2, uint16_t((A & ~0x7000) | 0x6000)}));
	words owner{758 | 0x2000, 1};
	trigger::invert_node(owner.data());
	EXPECT_EQ(owner[0], 758 | 0x4000);
}

struct simplify_case {
	char const* text;
	sc main;
	words stored; // the words under the key; empty: key 0
};

// The same word as `A`: 0x1000 | 0x0800 | 0x0110.
constexpr uint16_t yes_adj = 0x1910;  // has_empty_adjacent_province = yes
constexpr uint16_t no_adj = 0x6910;
constexpr uint16_t yes_reb = 0x18F7;  // controlled_by_rebels = yes
constexpr uint16_t no_reb = 0x68F7;
constexpr uint16_t yes_crisis = 0x19E4;

// 739 joins its members with "and"; 0x42E3, which is 739 | 0x4000, joins them with "or". A nested
// group of the same kind moves into the outer one, a group with one member is replaced by that
// member, and empty scopes vanish. In the last row the `and` inside the `or` has to stay, and size
// 6 counts itself, `yes_adj` and the four words of the `and`.
simplify_case const simplify_cases[] = {
	{"has_empty_adjacent_province = yes", sc::province, {yes_adj}},
	{"not = { has_empty_adjacent_province = yes }", sc::province, {no_adj}},
	{"not = { has_empty_adjacent_province = yes controlled_by_rebels = yes }", sc::province, {739, 3, no_adj, no_reb}},
	{"not = { or = { has_empty_adjacent_province = yes controlled_by_rebels = yes } }", sc::province, {739, 3, no_adj, no_reb}},
	{"not = { and = { has_empty_adjacent_province = yes controlled_by_rebels = yes } }", sc::province,
		{0x42E3, 3, no_adj, no_reb}},
	{"not = { any_pop = { is_liberation_crisis = yes } }", sc::nation, {755 | 0x4000, 2, 0x69E4}},
	{"not = { every_country = { is_liberation_crisis = yes } }", sc::nation, {788 | 0x6000, 2, 0x69E4}},
	{"not = { } or = { } any_pop = { }", sc::nation, {}},
	{"or = { has_empty_adjacent_province = yes }", sc::province, {yes_adj}},
	{"and = { has_empty_adjacent_province = yes controlled_by_rebels = yes } is_liberation_crisis = yes", sc::province,
		{739, 4, yes_adj, yes_reb, yes_crisis}},
	{"north_sea = { or = { has_empty_adjacent_province = yes controlled_by_rebels = yes } }", sc::nation,
		{790 | 0x4000, 4, 13, yes_adj, yes_reb}},
	{"owner = { is_liberation_crisis = yes }", sc::province, {758, 2, yes_crisis}},
	{"or = { or = { has_empty_adjacent_province = yes } and = { controlled_by_rebels = yes is_liberation_crisis = yes } }",
		sc::province, {0x42E3, 6, yes_adj, 739, 3, yes_reb, yes_crisis}},
};

TEST(trigger_simplify, conditions_as_stored) {
	world w;
	for(auto const& c : simplify_cases) {
		auto const r = compile_condition(w, c.text, c.main);
		EXPECT_EQ(r.errors, "") << c.text;
		// Key 0 points at the sentinel, so there are no words to compare.
		if(c.stored.empty()) {
			EXPECT_EQ(r.key.value, 0) << c.text;
			continue;
		}
		ASSERT_NE(r.key.value, 0) << c.text;
		auto const offset = size_t(w.state->trigger_data_indices[r.key.value]);
		words const got(w.state->trigger_data.begin() + offset, w.state->trigger_data.begin() + offset + c.stored.size());
		EXPECT_EQ(got, c.stored) << c.text;
		EXPECT_EQ(r.words, c.stored) << c.text;
		// Simplifying again changes nothing.
		words again = r.words;
		// The return value is the simplified length in words, which here must be the whole input.
		EXPECT_EQ(trigger::simplify_trigger(again.data()), int32_t(again.size())) << c.text;
		EXPECT_EQ(again, r.words) << c.text;
	}
}

TEST(trigger_simplify, same_condition_same_key) {
	world w;
	auto const a = compile_condition(w, "is_liberation_crisis = yes any_pop = { is_liberation_crisis = no }", sc::nation);
	auto const size = w.state->trigger_data.size();
	auto const b = compile_condition(w, "IS_LIBERATION_CRISIS = yes Any_Pop = { is_liberation_crisis = no }", sc::nation);
	EXPECT_EQ(a.key, b.key);
	EXPECT_EQ(w.state->trigger_data.size(), size);
	// A member of it stored on its own reads the same words.
	auto const member = compile_condition(w, "any_pop = { is_liberation_crisis = no }", sc::nation);
	// A key stands for an offset: the member starts inside the words of `a`, so it needs a key of
	// its own although nothing is appended.
	EXPECT_NE(member.key, a.key);
	EXPECT_EQ(w.state->trigger_data.size(), size);
}

} // namespace

} // namespace trigger_store_test
