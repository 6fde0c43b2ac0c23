// The owned-province scopes answered once per nation while a list keeps them: every answer against
// the plain evaluation on the small test world, in the scalar and four-lane forms, for scopes of the
// same words at two places, of other words, nested, and asked with another `this`; after the state
// changes and the list forgets, the new state's answers; and asked with a pop in `this` and any
// `from`, kept by what their members read of those or walked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/script/trigger/eval/eval_fixture.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"

namespace trigger_eval_owned_province_answers_test {

namespace {

namespace tc = trigger::codes;

using namespace trigger;
using eval_test::nth;
using words = std::vector<uint16_t>;
constexpr auto scope = eval_test::scope_words;
constexpr auto concat = eval_test::joined_words;

constexpr uint16_t eq = association_eq;
constexpr uint16_t ge = association_ge;
constexpr uint16_t np = no_payload;

words life_rating_at_least(uint16_t rating) { return {uint16_t(tc::life_rating_province | ge), rating}; }

struct answers_world : ::testing::Test {
	std::unique_ptr<sys::state> world = eval_test::make_world();
	sys::state& ws = *world;
	dcon::data_container& c = ws.container;
	std::vector<dcon::trigger_key> keys;

	answers_world() {
		words const any_rated = scope(scope_code::x_owned_province_scope_nation | is_existence_scope, life_rating_at_least(30));
		words const every_rated = scope(scope_code::x_owned_province_scope_nation, life_rating_at_least(30));
		words const any_core_of_this = scope(scope_code::x_owned_province_scope_nation | is_existence_scope,
			{uint16_t(tc::is_core_province_this_nation | eq | np)});
		words const nested = scope(scope_code::x_owned_province_scope_nation | is_existence_scope,
			scope(scope_code::owner_scope_province, any_core_of_this));
		words const civilized = {uint16_t(tc::civilized_nation | eq | np)};
		// The any-rated scope at two places (alone, and after a leaf), the every-rated scope of the same
		// members but other words, the scope that reads `this`, and one inside another.
		for(auto const& w : {any_rated, concat({civilized, any_rated}), every_rated, any_core_of_this, nested})
			keys.push_back(sys::commit_trigger_data(ws, scope(scope_code::generic_scope, w)));
	}
	void set_life_ratings(std::vector<uint8_t> const& ratings) {
		for(int32_t p = 0; p < eval_test::province_count; ++p)
			c.province.life_rating[nth<dcon::province_id>(p)] = p < int32_t(ratings.size()) ? ratings[size_t(p)] : 0;
	}
	// Each key for each nation (with `this` the nation), one and four at a time: the plain answers,
	// then the kept ones in key order, twice, against them. The plain answers, key by key.
	std::vector<uint32_t> expect_kept_as_plain(owned_province_answers const& answers) {
		std::vector<uint32_t> plain;
		for(auto key : keys) {
			uint32_t bits = 0;
			for(int32_t n = 0; n < eval_test::nation_count; ++n)
				bits |= evaluate(ws, key, n, n, -1) ? 1u << n : 0u;
			plain.push_back(bits);
		}
		keeping_owned_province_answers const keep(answers);
		for(int round = 0; round < 2; ++round) {
			for(size_t k = 0; k < keys.size(); ++k) {
				for(int32_t first : {0, 4}) {
					auto const group = ve::contiguous_tags<dcon::nation_id>(first);
					uint32_t const four = evaluate_contiguous(ws, keys[k], group, group, -1).bits();
					for(int32_t j = 0; j < 4 && first + j < eval_test::nation_count; ++j)
						EXPECT_EQ((four >> j & 1u) != 0, (plain[k] >> (first + j) & 1u) != 0)
							<< "key " << k << ", nation " << first + j << ", four lanes, round " << round;
				}
				for(int32_t n = 0; n < eval_test::nation_count; ++n)
					EXPECT_EQ(evaluate(ws, keys[k], n, n, -1), (plain[k] >> n & 1u) != 0)
						<< "key " << k << ", nation " << n << ", round " << round;
			}
		}
		return plain;
	}
};

TEST_F(answers_world, kept_answers_are_the_plain_answers_until_the_state_changes) {
	owned_province_answers answers;
	answers.clear();
	for(auto key : keys)
		answers.add_condition(ws, key);
	answers.finish(ws);
	// Nation 0 owns provinces 0, 1 and 7, nation 1 provinces 2 and 3, nation 2 provinces 4 and 5,
	// nation 3 province 6, nation 4 province 8; nation 5 owns none.
	set_life_ratings({40, 10, 40, 40, 10, 10, 40, 10, 10});
	auto const before = expect_kept_as_plain(answers);
	// Some nations have rated provinces and some not; any and every differ for nation 0.
	EXPECT_NE(before[0], 0u);
	EXPECT_NE(before[0], (1u << eval_test::nation_count) - 1u);
	EXPECT_NE(before[0], before[2]);

	set_life_ratings({10, 10, 10, 10, 40, 40, 10, 40, 40});
	answers.forget();
	auto const after = expect_kept_as_plain(answers);
	EXPECT_NE(before[0], after[0]) << "the change must move an answer, or keeping stale ones could not be caught";
}

TEST_F(answers_world, a_scope_asked_with_another_this_is_walked) {
	owned_province_answers answers;
	answers.clear();
	answers.add_condition(ws, keys[3]);
	answers.finish(ws);
	bool plain[eval_test::nation_count][eval_test::nation_count];
	for(int32_t n = 0; n < eval_test::nation_count; ++n)
		for(int32_t t = 0; t < eval_test::nation_count; ++t)
			plain[n][t] = evaluate(ws, keys[3], n, t, -1);
	keeping_owned_province_answers const keep(answers);
	size_t differing = 0;
	for(int32_t n = 0; n < eval_test::nation_count; ++n) {
		// The nation's own answer is kept first; the other `this` rows must not take it.
		EXPECT_EQ(evaluate(ws, keys[3], n, n, -1), plain[n][n]) << "nation " << n;
		for(int32_t t = 0; t < eval_test::nation_count; ++t) {
			EXPECT_EQ(evaluate(ws, keys[3], n, t, -1), plain[n][t]) << "nation " << n << ", this " << t;
			differing += plain[n][t] != plain[n][n] ? 1 : 0;
		}
	}
	EXPECT_GT(differing, 0u) << "some nation must answer otherwise for another this";
}

// A pop in `this` and any `from`: a scope whose members read neither is kept per nation, one that
// reads of `this` only the pop's culture per nation and culture; one that reads more of the pop (its
// owner's cores), reads `from`, or reads `this` both as a pop and as a nation is walked. Every answer
// against the plain one, asked first with one pop and `from` and then with the others; and again after
// provinces change hands (which changes the core holders each nation sees) and the list forgets.
TEST_F(answers_world, scopes_asked_for_a_pop_are_kept_by_what_their_members_read) {
	constexpr uint16_t any_owned = scope_code::x_owned_province_scope_nation | is_existence_scope;
	constexpr uint16_t any_core = scope_code::x_core_scope_province | is_existence_scope;
	words const culture_of_this = {uint16_t(tc::is_primary_culture_nation_this_pop | eq | np)};
	struct row {
		words scope;
		owned_answer_key key;
	};
	std::vector<row> const rows = {
		{scope(any_owned, life_rating_at_least(30)), owned_answer_key::nation},
		{scope(any_owned, scope(any_core, culture_of_this)), owned_answer_key::nation_and_pop_culture},
		{scope(scope_code::x_owned_province_scope_nation,
			 scope(any_core, {uint16_t(tc::is_accepted_culture_nation_this_pop | eq | np)})),
			owned_answer_key::nation_and_pop_culture},
		// Nested: the inner scope, asked of each core holder, walks other nations meanwhile.
		{scope(any_owned, scope(any_core, scope(any_owned, scope(any_core, culture_of_this)))),
			owned_answer_key::nation_and_pop_culture},
		{scope(any_owned, {uint16_t(tc::is_core_province_this_pop | eq | np)}), owned_answer_key::self},
		{scope(any_owned, scope(any_core, {uint16_t(tc::primary_culture_from_nation | eq | np)})), owned_answer_key::self},
		{scope(any_owned, scope(any_core, scope(or_generic_scope,
			 concat({culture_of_this, {uint16_t(tc::is_primary_culture_nation_this_nation | eq | np)}})))),
			owned_answer_key::self},
	};
	std::vector<dcon::trigger_key> asked;
	for(auto const& r : rows)
		asked.push_back(sys::commit_trigger_data(ws, scope(scope_code::generic_scope, r.scope)));
	// Some cores held by nations of the pops' cultures, so that the culture's answers differ.
	for(int32_t p = 0; p < eval_test::pop_count; ++p)
		c.pop.culture[nth<dcon::pop_id>(p)] = nth<dcon::culture_id>(p % eval_test::culture_count);
	set_life_ratings({40, 10, 40, 40, 10, 10, 40, 10, 10});

	owned_province_answers answers;
	answers.clear();
	for(auto key : asked)
		answers.add_condition(ws, key);
	answers.finish(ws);
	for(size_t k = 0; k < rows.size(); ++k) {
		int32_t const kind = answers.kind_of(condition_node(ws, asked[k]) + 2);
		ASSERT_GE(kind, 0) << "scope " << k;
		EXPECT_EQ(answers.kind_keys[size_t(kind)], rows[k].key) << "scope " << k;
	}

	constexpr int32_t froms = eval_test::nation_count + 1; // `from` -1, then each nation
	auto at = [&](size_t k, int32_t n, int32_t t, int32_t f) {
		return ((k * eval_test::nation_count + size_t(n)) * eval_test::pop_count + size_t(t)) * froms + size_t(f + 1);
	};
	auto plain_answers = [&] {
		std::vector<uint8_t> plain(rows.size() * eval_test::nation_count * eval_test::pop_count * froms);
		for(size_t k = 0; k < rows.size(); ++k)
			for(int32_t n = 0; n < eval_test::nation_count; ++n)
				for(int32_t t = 0; t < eval_test::pop_count; ++t)
					for(int32_t f = -1; f < eval_test::nation_count; ++f)
						plain[at(k, n, t, f)] = evaluate(ws, asked[k], n, t, f) ? 1 : 0;
		return plain;
	};
	auto expect_kept_as_plain = [&](std::vector<uint8_t> const& plain) {
		keeping_owned_province_answers const keep(answers);
		for(int32_t t = 0; t < eval_test::pop_count; ++t)
			for(int32_t f = -1; f < eval_test::nation_count; ++f)
				for(size_t k = 0; k < rows.size(); ++k)
					for(int32_t n = 0; n < eval_test::nation_count; ++n)
						EXPECT_EQ(evaluate(ws, asked[k], n, t, f), plain[at(k, n, t, f)] != 0)
							<< "scope " << k << ", nation " << n << ", pop " << t << ", from " << f;
		// The kept kinds were answered from the table.
		size_t kept = 0;
		for(size_t i = 0; i < answers.kind_first.back(); ++i)
			kept += answers.answers[i].load() >> 1 == answers.generation ? 1 : 0;
		EXPECT_GE(kept, size_t(eval_test::nation_count));
	};

	auto const before = plain_answers();
	// Each scope's plain answers differ where what it reads differs: by pop for those reading the pop,
	// by `from` for the one reading `from` (a kept answer taken for the wrong key would show).
	auto differs = [&](size_t k, bool by_pop) {
		for(int32_t n = 0; n < eval_test::nation_count; ++n)
			for(int32_t t = 0; t < eval_test::pop_count; ++t)
				for(int32_t f = -1; f < eval_test::nation_count; ++f)
					if(before[at(k, n, t, f)] != before[at(k, n, by_pop ? 0 : t, by_pop ? f : -1)])
						return true;
		return false;
	};
	EXPECT_TRUE(differs(1, true));
	EXPECT_TRUE(differs(2, true));
	EXPECT_TRUE(differs(4, true));
	EXPECT_TRUE(differs(5, false));
	EXPECT_TRUE(differs(6, true));
	expect_kept_as_plain(before);

	// Nation 0's provinces (0, 1 and 7) go to nation 3.
	for(int32_t p : {0, 1, 7})
		c.province_ownership_set_nation(nth<dcon::province_id>(p), nth<dcon::nation_id>(3));
	answers.forget();
	auto const after = plain_answers();
	EXPECT_NE(before, after) << "the change must move an answer, or keeping stale ones could not be caught";
	expect_kept_as_plain(after);
}

} // namespace

} // namespace trigger_eval_owned_province_answers_test
