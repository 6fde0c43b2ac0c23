// What a pop's conditions read of it, and their answers kept by group of pops against the plain
// evaluation: conditions and value modifiers on the pop's type, culture, religion, own values, its
// province, state and owner, on a world whose pops of one nation differ in all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace pop_groups_test {

namespace {

namespace tc = trigger::codes;
namespace pr = trigger::pop_reads;
using eval_test::nth;
using words = std::vector<uint16_t>;

constexpr uint16_t eq = trigger::association_eq;
constexpr uint16_t ge = trigger::association_ge;
constexpr uint16_t np = trigger::no_payload;

words scope(uint16_t code_word, words members) {
	return eval_test::scope_words(code_word, std::move(members));
}
words concat(std::initializer_list<words> parts) {
	return eval_test::joined_words(parts);
}
words all(words members) {
	return scope(trigger::scope_code::generic_scope, std::move(members));
}
words any_of(words members) {
	return scope(trigger::scope_code::generic_scope | trigger::is_disjunctive_scope, std::move(members));
}
words location(words members) {
	return scope(tc::location_scope, std::move(members));
}
words owner(words members) {
	return scope(tc::owner_scope_province, std::move(members));
}
words country(words members) {
	return scope(tc::country_scope_pop, std::move(members));
}
words pop_state(words members) {
	return scope(tc::state_scope_pop, std::move(members));
}
words capital(words members) {
	return scope(tc::capital_scope, std::move(members));
}
words this_pop(words members) {
	return scope(tc::this_scope_pop, std::move(members));
}

words const culture_is = {uint16_t(tc::is_primary_culture_pop | eq), 1};
words const religion_is = {uint16_t(tc::religion_pop | eq), 1};
words const type_is = {uint16_t(tc::has_pop_type_pop | eq), 1};
words const poor = {uint16_t(tc::strata_poor_pop | eq | np)};
words const fertile = {uint16_t(tc::life_rating_province | ge), 50};
words const coastal = {uint16_t(tc::is_coastal_province | eq | np)};
words const state_fertile = {uint16_t(tc::life_rating_state | ge), 50};
words const ranked = {uint16_t(tc::rank_nation | ge), 3};
words const civilized = {uint16_t(tc::civilized_nation | eq | np)};
words const civilized_owner = {uint16_t(tc::civilized_pop | eq | np)};
words const later = {uint16_t(tc::year | ge), 1830};
words const literate() {
	auto const bits = std::bit_cast<uint32_t>(0.5f);
	return {uint16_t(tc::literacy_pop | ge), uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}
// A code whose reads are not listed: the owner's provinces, one by one.
words any_owned(words members) {
	return scope(tc::x_owned_province_scope_nation | trigger::is_existence_scope, std::move(members));
}

struct row {
	char const* what;
	words condition;
	uint8_t reads;
};

std::vector<row> rows() {
	return {
		{"the date only", later, pr::none},
		{"the pop's culture", culture_is, pr::culture},
		{"the pop's religion", religion_is, pr::religion},
		{"the pop's type", type_is, pr::type},
		{"the pop's strata", poor, pr::type},
		{"the pop's province", location(fertile), pr::province},
		{"the pop's state", pop_state(state_fertile), pr::state},
		{"the pop's owner through its province", location(owner(ranked)), pr::nation},
		{"the pop's country", country(civilized), pr::nation},
		{"the owner from the pop", civilized_owner, pr::nation},
		{"the owner's capital", country(capital(fertile)), pr::nation},
		{"province and owner: the province", location(concat({fertile, owner(ranked)})), pr::province},
		{"state and owner: the state", all(concat({pop_state(state_fertile), country(ranked)})), pr::state},
		{"culture or religion in a ranked nation", all(concat({any_of(concat({culture_is, religion_is})), country(ranked)})),
			uint8_t(pr::culture | pr::religion | pr::nation)},
		{"type and coast", all(concat({type_is, location(coastal)})), uint8_t(pr::type | pr::province)},
		{"the pop's literacy", literate(), pr::pop},
		{"culture and literacy", all(concat({culture_is, literate()})), pr::pop},
		{"the pop in this", this_pop(literate()), pr::pop},
		{"an unlisted scope", country(any_owned(fertile)), pr::pop},
	};
}

TEST(pop_groups, reads_of_conditions) {
	for(auto const& r : rows())
		EXPECT_EQ(trigger::pop_group_reads(r.condition.data()), r.reads) << r.what;
}

// Pops of one nation in provinces, states, types, cultures and religions that differ, so that a
// group taken too wide answers a pop with another's answer.
struct grouped_world {
	std::unique_ptr<sys::state> world = eval_test::make_world();
	grouped_world() {
		auto& c = world->container;
		int32_t i = 0;
		for(auto p : c.province_range())
			c.province.life_rating[p] = uint8_t(20 + 15 * (i++ % 5));
		for(auto p : c.pop_range()) {
			c.pop.literacy[p] = p.index() % 3 == 0 ? 0.2f : 0.8f;
			c.pop.culture[p] = nth<dcon::culture_id>(p.index() % 3);
			c.pop.religion[p] = nth<dcon::religion_id>((p.index() / 2) % 3);
		}
	}
};

TEST(pop_groups, kept_answers_are_the_plain_ones) {
	grouped_world g;
	auto& ws = *g.world;
	auto const table = rows();
	std::vector<dcon::trigger_key> keys;
	for(auto const& r : table)
		keys.push_back(sys::commit_trigger_data(ws, r.condition));

	// Twice over the pops, in row order.
	trigger::pop_group_conditions memo(ws);
	for(int32_t walk = 0; walk < 2; ++walk) {
		for(auto p : ws.container.pop_range()) {
			for(size_t i = 0; i < table.size(); ++i)
				EXPECT_EQ(memo.holds(keys[i], p.index()), trigger::evaluate(ws, keys[i], p.index(), p.index(), -1))
					<< table[i].what << ", pop " << p.index() << ", walk " << walk;
		}
	}
	// In a scrambled order, where a place's pops come back after others: the answers kept for a
	// nation, province, type, culture or religion serve it again, and only it.
	uint32_t const pops = ws.container.pop_size();
	for(uint32_t i = 0; i < pops; ++i) {
		int32_t const p = int32_t((i * 7u + 3u) % pops);
		for(size_t k = 0; k < table.size(); ++k)
			EXPECT_EQ(memo.holds(keys[k], p), trigger::evaluate(ws, keys[k], p, p, -1))
				<< table[k].what << ", pop " << p << ", scrambled";
	}
	EXPECT_FALSE(memo.holds(dcon::trigger_key{}, 0));
	// Answers are shared: the date's and the owner's members over the walk, and every member of a
	// pop asked again; yet not all alike: the per-pop and province conditions give different answers
	// to pops of one nation.
	EXPECT_GT(memo.hits(), 0u);
	auto const last = int32_t(ws.container.pop_size()) - 1;
	for(size_t i = 0; i < table.size(); ++i)
		(void)memo.holds(keys[i], last);
	auto const evaluated = memo.misses();
	for(size_t i = 0; i < table.size(); ++i)
		EXPECT_EQ(memo.holds(keys[i], last), trigger::evaluate(ws, keys[i], last, last, -1)) << table[i].what;
	EXPECT_EQ(memo.misses(), evaluated);
	size_t differing = 0;
	for(auto p : ws.container.pop_range())
		for(auto k : keys)
			differing += trigger::evaluate(ws, k, p.index(), p.index(), -1) != trigger::evaluate(ws, k, 0, 0, -1);
	EXPECT_GT(differing, 0u);
}

TEST(pop_groups, value_modifiers_are_the_plain_ones_bit_for_bit) {
	grouped_world g;
	auto& ws = *g.world;
	auto const table = rows();
	std::vector<eval_test::segment> segments;
	float f = 0.5f;
	for(auto const& r : table) {
		segments.push_back({f, sys::commit_trigger_data(ws, r.condition)});
		f = f * 1.37f - 0.11f; // factors of many bits, one of them negative
	}
	// A factor of 0 stops the product (a negative one after it would make it -0); one without a
	// condition is never applied.
	auto stopping = segments;
	stopping.insert(stopping.begin() + 3, eval_test::segment{0.0f, sys::commit_trigger_data(ws, culture_is)});
	stopping.push_back({3.0f, dcon::trigger_key{}});
	stopping.push_back({-2.0f, sys::commit_trigger_data(ws, later)});
	dcon::value_modifier_key const keys[] = {eval_test::add_value_modifier(ws, 1.25f, 0.0f, segments),
		eval_test::add_value_modifier(ws, 0.75f, 0.3f, segments), eval_test::add_value_modifier(ws, 1.0f, 0.1f, stopping)};
	trigger::pop_group_conditions memo(ws);
	for(int32_t walk = 0; walk < 2; ++walk) {
		for(auto p : ws.container.pop_range()) {
			int32_t const r = p.index();
			for(auto k : keys) {
				EXPECT_EQ(std::bit_cast<uint32_t>(memo.multiplicative(k, r)),
					std::bit_cast<uint32_t>(trigger::evaluate_multiplicative_modifier(ws, k, r, r, -1)))
					<< "pop " << r << ", key " << k.index();
				EXPECT_EQ(std::bit_cast<uint32_t>(memo.additive(k, r)),
					std::bit_cast<uint32_t>(trigger::evaluate_additive_modifier(ws, k, r, r, -1)))
					<< "pop " << r << ", key " << k.index();
			}
		}
	}
	EXPECT_GT(memo.hits(), 0u);

	// The pops as lanes, each with another pop in `this` (the condition on `this` then differs from
	// the pop's own), asked all at once, every second lane, and one lane; the lanes not asked keep
	// what out held.
	std::vector<int32_t> rows, others;
	for(auto p : ws.container.pop_range())
		rows.push_back(p.index());
	ASSERT_GE(rows.size(), 4u);
	ASSERT_LE(rows.size(), size_t(trigger::pop_group_conditions::max_lanes));
	for(size_t i = 0; i < rows.size(); ++i)
		others.push_back(rows[rows.size() - 1 - i]);
	uint64_t const every = rows.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << rows.size()) - 1;
	trigger::pop_group_conditions lanes(ws);
	lanes.look_at_lanes(rows.data(), others.data(), uint32_t(rows.size()));
	constexpr float untouched = 1234.5f;
	for(uint64_t const asked : {every, uint64_t(every & 0x5555555555555555ull), uint64_t(uint64_t(1) << 2)}) {
		for(auto k : keys) {
			for(bool const multiply : {true, false}) {
				float out[trigger::pop_group_conditions::max_lanes];
				std::fill(std::begin(out), std::end(out), untouched);
				if(multiply)
					lanes.multiplicative_lanes(k, asked, out);
				else
					lanes.additive_lanes(k, asked, out);
				for(size_t i = 0; i < rows.size(); ++i) {
					float const plain = !(asked >> i & 1) ? untouched
						: multiply ? trigger::evaluate_multiplicative_modifier(ws, k, rows[i], others[i], -1)
								   : trigger::evaluate_additive_modifier(ws, k, rows[i], others[i], -1);
					EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain))
						<< "lane " << i << ", key " << k.index() << (multiply ? ", multiplicative" : ", additive");
				}
			}
		}
	}
}

// Members that compare the pop's type, culture or religion with one id, as equal or not: every id,
// the empty id and one that no pop has, alone and in a conjunction with the pop's literacy, asked for
// every lane, for every second lane and for one lane first (so that a member is answered for some
// lanes before the others are asked).
TEST(pop_groups, lanes_compared_with_one_id_are_the_plain_ones) {
	grouped_world g;
	auto& ws = *g.world;
	auto& c = ws.container;
	for(auto p : c.pop_range())
		c.pop.poptype[p] = nth<dcon::pop_type_id>(p.index() % 2);
	struct compared {
		uint16_t code;
		uint32_t ids;
	};
	compared const codes[] = { { tc::has_pop_type_pop, c.pop_type_size() }, { tc::is_primary_culture_pop, c.culture_size() },
		{ tc::religion_pop, c.religion_size() } };
	std::vector<eval_test::segment> segments;
	float f = 0.75f;
	for(auto const& k : codes) {
		for(uint16_t const association : { eq, trigger::association_ne }) {
			// The empty id, every id, and one past them that no pop has.
			for(uint32_t id = 0; id <= k.ids + 1; ++id) {
				words const member = { uint16_t(k.code | association), uint16_t(id) };
				segments.push_back({ f, sys::commit_trigger_data(ws, member) });
				segments.push_back({ 1.0f / f, sys::commit_trigger_data(ws, all(concat({ literate(), member }))) });
				f = f * 1.21f - 0.07f;
			}
		}
	}
	auto const key = eval_test::add_value_modifier(ws, 1.5f, 0.0f, segments);
	std::vector<int32_t> rows;
	for(auto p : c.pop_range())
		rows.push_back(p.index());
	ASSERT_LE(rows.size(), size_t(trigger::pop_group_conditions::max_lanes));
	uint64_t const every = rows.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << rows.size()) - 1;
	for(uint64_t const first : { every, uint64_t(every & 0x5555555555555555ull), uint64_t(1) }) {
		trigger::pop_group_conditions lanes(ws);
		lanes.look_at_lanes(rows.data(), nullptr, uint32_t(rows.size()));
		for(uint64_t const asked : { first, every }) {
			for(bool const multiply : { true, false }) {
				float out[trigger::pop_group_conditions::max_lanes] = {};
				if(multiply)
					lanes.multiplicative_lanes(key, asked, out);
				else
					lanes.additive_lanes(key, asked, out);
				for(size_t i = 0; i < rows.size(); ++i) {
					if(!(asked >> i & 1))
						continue;
					float const plain = multiply ? trigger::evaluate_multiplicative_modifier(ws, key, rows[i], rows[i], -1)
												 : trigger::evaluate_additive_modifier(ws, key, rows[i], rows[i], -1);
					EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain))
						<< "lane " << i << (multiply ? ", multiplicative" : ", additive") << ", first lanes " << first;
				}
			}
		}
	}
	// A member asked where a later member of the segment was answered for some lanes only: the lanes
	// it left unanswered are asked too.
	auto const literate_key =
		eval_test::add_value_modifier(ws, 1.0f, 0.0f, { { 2.0f, sys::commit_trigger_data(ws, literate()) } });
	words const no_such_type = { uint16_t(tc::has_pop_type_pop | trigger::association_ne), 200 };
	auto const after_key = eval_test::add_value_modifier(ws, 1.0f, 0.0f,
		{ { 3.0f, sys::commit_trigger_data(ws, all(concat({ no_such_type, literate() }))) } });
	for(uint64_t const first : { uint64_t(every & 0x5555555555555555ull), uint64_t(1) }) {
		trigger::pop_group_conditions lanes(ws);
		lanes.look_at_lanes(rows.data(), nullptr, uint32_t(rows.size()));
		float out[trigger::pop_group_conditions::max_lanes] = {};
		lanes.multiplicative_lanes(literate_key, first, out);
		lanes.multiplicative_lanes(after_key, every, out);
		for(size_t i = 0; i < rows.size(); ++i)
			EXPECT_EQ(std::bit_cast<uint32_t>(out[i]),
				std::bit_cast<uint32_t>(trigger::evaluate_multiplicative_modifier(ws, after_key, rows[i], rows[i], -1)))
				<< "lane " << i << " after the lanes " << first;
	}
	// The pops differ in each of the three, so that every comparison holds for some and not others.
	for(auto const& k : codes) {
		words const member = { uint16_t(k.code | eq), 1 };
		auto const one = sys::commit_trigger_data(ws, member);
		size_t holding = 0;
		for(int32_t const r : rows)
			holding += trigger::evaluate(ws, one, r, r, -1) ? 1 : 0;
		EXPECT_GT(holding, 0u) << k.code;
		EXPECT_LT(holding, rows.size()) << k.code;
	}
}

// A full look of pops, each of a culture and religion of its own with ids spread over three times as
// many, so that the ids of a look share slots of a table of the look's size: a member comparing with
// one id finds the lanes of that id, and no others, whichever lanes share its slot; an id of none of
// the lanes, beside them, finds none. Asked for every lane, for every third lane first and for the
// upper half first (lanes not from the first one).
TEST(pop_groups, lanes_of_many_cultures_compared_with_one_id_are_the_plain_ones) {
	auto world = eval_test::make_world();
	auto& ws = *world;
	auto& c = ws.container;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	// Cultures to 3 x 64 + 1 and religions to 2 x 32 + 1, and one id past them.
	while(c.culture_size() < 3 * lanes_count + 2)
		ASSERT_TRUE(c.create_culture());
	while(c.religion_size() < 2 * (lanes_count / 2) + 2)
		ASSERT_TRUE(c.create_religion());
	while(c.pop_size() < lanes_count)
		ASSERT_TRUE(c.create_pop());
	std::vector<int32_t> rows;
	for(uint32_t i = 0; i < lanes_count; ++i) {
		auto const p = dcon::pop_id::from_index(int32_t(i));
		c.pop.culture[p] = dcon::culture_id::from_index(int32_t(3 * i + 1));
		// Two lanes a religion, lanes i and i + 32.
		c.pop.religion[p] = dcon::religion_id::from_index(int32_t(2 * (i % 32) + 1));
		c.pop.literacy[p] = i % 5 < 2 ? 0.2f : 0.8f;
		rows.push_back(int32_t(i));
	}
	std::vector<eval_test::segment> segments;
	float f = 0.75f;
	struct compared {
		uint16_t code;
		uint32_t ids;
	};
	for(auto const& k : { compared{ tc::is_primary_culture_pop, c.culture_size() }, compared{ tc::religion_pop, c.religion_size() } }) {
		uint16_t const code = k.code;
		for(uint16_t const association : { eq, trigger::association_ne }) {
			for(uint32_t id = 0; id <= k.ids; ++id) {
				words const member = { uint16_t(code | association), uint16_t(id) };
				segments.push_back({ f, sys::commit_trigger_data(ws, all(concat({ literate(), member }))) });
				f = f * 1.07f - 0.03f;
				if(f > 2.0f)
					f = 0.6f;
			}
		}
	}
	auto const key = eval_test::add_value_modifier(ws, 1.5f, 0.0f, segments);
	uint64_t const every = ~uint64_t(0);
	for(uint64_t const first : { every, uint64_t(0x9249249249249249ull), uint64_t(0xFFFFFFFF00000000ull) }) {
		trigger::pop_group_conditions lanes(ws);
		lanes.look_at_lanes(rows.data(), nullptr, lanes_count);
		for(uint64_t const asked : { first, every }) {
			float out[lanes_count] = {};
			lanes.multiplicative_lanes(key, asked, out);
			for(uint32_t i = 0; i < lanes_count; ++i) {
				float const plain = trigger::evaluate_multiplicative_modifier(ws, key, rows[i], rows[i], -1);
				EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(asked >> i & 1 ? plain : 0.0f))
					<< "lane " << i << ", first lanes " << first;
			}
		}
	}
}

// A full look of pops, pop i in province 3 * (i % provinces) + 1 (provinces enough made): their rows.
std::vector<int32_t> pops_in_provinces(sys::state& ws, uint32_t provinces) {
	auto& c = ws.container;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	while(c.province_size() < 3 * provinces + 1)
		(void)c.create_province();
	while(c.pop_size() < lanes_count)
		(void)c.create_pop();
	std::vector<int32_t> rows;
	for(uint32_t i = 0; i < lanes_count; ++i) {
		c.pop_set_province(dcon::pop_id::from_index(int32_t(i)), dcon::province_id::from_index(int32_t(3 * (i % provinces) + 1)));
		rows.push_back(int32_t(i));
	}
	return rows;
}

// A full look of pops, each in a province of its own (pops_in_provinces), the provinces fertile or not
// by a bit of a mix of the pop's index: no period that lanes sharing a slot of a table share.
std::vector<int32_t> pops_in_mixed_provinces(sys::state& ws) {
	auto& c = ws.container;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	auto rows = pops_in_provinces(ws, lanes_count);
	for(uint32_t i = 0; i < lanes_count; ++i) {
		auto const prov = c.pop_get_province(dcon::pop_id::from_index(int32_t(i)));
		c.province.life_rating[prov] = uint8_t((i * 0x2545F491u) >> 13 & 1u ? 60 : 30);
	}
	return rows;
}

// A full look of lanes, each pop in a province of its own with ids spread over three times as many
// provinces, fertile or not without a pattern: the places of one look are told apart however many
// share a slot of a table of the look's size, so that no lane takes another province's answer.
// Provinces not answered yet are evaluated four at a time: looks with from one to nine of them (a
// lone one, part of a four and whole fours), and a look whose unanswered provinces lie between
// answered ones (every third asked first), give the plain answers too.
TEST(pop_groups, lanes_in_many_provinces_are_the_plain_ones) {
	auto world = eval_test::make_world();
	auto& ws = *world;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	auto const rows = pops_in_mixed_provinces(ws);
	auto const fertile_province = sys::commit_trigger_data(ws, location(fertile));
	auto const fertile_and_later = sys::commit_trigger_data(ws, all(concat({later, location(fertile)})));
	dcon::value_modifier_key const key = eval_test::add_value_modifier(ws, 1.5f, 0.0f,
		{ { 2.0f, fertile_province }, { 0.25f, fertile_and_later } });
	trigger::pop_group_conditions lanes(ws);
	lanes.look_at_lanes(rows.data(), nullptr, lanes_count);
	float out[lanes_count];
	lanes.multiplicative_lanes(key, ~uint64_t(0), out);
	uint32_t fertile_lanes = 0;
	for(uint32_t i = 0; i < lanes_count; ++i) {
		float const plain = trigger::evaluate_multiplicative_modifier(ws, key, rows[i], rows[i], -1);
		EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain)) << "lane " << i;
		fertile_lanes += plain != 1.5f ? 1 : 0;
	}
	// Both answers are given, neither to all.
	EXPECT_GT(fertile_lanes, 0u);
	EXPECT_LT(fertile_lanes, lanes_count);

	// The province member alone: each look evaluates it once per province.
	dcon::value_modifier_key const of_provinces = eval_test::add_value_modifier(ws, 1.5f, 0.0f, { { 2.0f, fertile_province } });
	auto check = [&](trigger::pop_group_conditions& look, uint32_t count, uint64_t asked, std::string const& when) {
		float some[lanes_count] = {};
		look.multiplicative_lanes(of_provinces, asked, some);
		for(uint32_t i = 0; i < count; ++i) {
			if(!(asked >> i & 1))
				continue;
			float const plain = trigger::evaluate_multiplicative_modifier(ws, of_provinces, rows[i], rows[i], -1);
			EXPECT_EQ(std::bit_cast<uint32_t>(some[i]), std::bit_cast<uint32_t>(plain)) << "lane " << i << ", " << when;
		}
	};
	for(uint32_t count = 1; count <= 9; ++count) {
		trigger::pop_group_conditions look(ws);
		look.look_at_lanes(rows.data(), nullptr, count);
		check(look, count, (uint64_t(1) << count) - 1, std::to_string(count) + " provinces");
		EXPECT_EQ(look.misses(), count) << count << " provinces";
	}
	uint64_t every_third = 0;
	for(uint32_t i = 0; i < lanes_count; i += 3)
		every_third |= uint64_t(1) << i;
	trigger::pop_group_conditions look(ws);
	look.look_at_lanes(rows.data(), nullptr, lanes_count);
	check(look, lanes_count, every_third, "every third province");
	check(look, lanes_count, ~uint64_t(0), "every province after every third");
	EXPECT_EQ(look.misses(), lanes_count);
}

// The pop's own values (literacy, militancy, consciousness and its needs) compared alone, for lanes
// whose `this` is another pop: the lanes asked, from one to all, give the plain answers, those that
// a look asks four at a time with the last row repeated as those it asks alone.
TEST(pop_groups, lanes_of_the_pops_own_values_are_the_plain_ones) {
	auto world = eval_test::make_world();
	auto& ws = *world;
	auto& c = ws.container;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	auto const rows = pops_in_provinces(ws, 8);
	std::vector<int32_t> this_slots(rows.rbegin(), rows.rend());
	for(uint32_t i = 0; i < lanes_count; ++i) {
		auto const p = dcon::pop_id::from_index(int32_t(i));
		uint32_t const mix = i * 0x2545F491u;
		c.pop.literacy[p] = float(mix >> 11 & 7u) / 8.0f;
		c.pop.militancy[p] = float(mix >> 14 & 7u);
		c.pop.consciousness[p] = float(mix >> 17 & 7u);
		c.pop.life_needs_satisfaction[p] = float(mix >> 20 & 7u) / 8.0f;
		c.pop.everyday_needs_satisfaction[p] = float(mix >> 23 & 7u) / 8.0f;
		c.pop.luxury_needs_satisfaction[p] = float(mix >> 26 & 7u) / 8.0f;
	}
	auto value_is = [](uint16_t code, uint16_t association, float v) {
		auto const bits = std::bit_cast<uint32_t>(v);
		return words{ uint16_t(code | association), uint16_t(bits & 0xFFFF), uint16_t(bits >> 16) };
	};
	constexpr uint16_t lt = trigger::association_lt;
	struct value_case {
		char const* what;
		words condition;
	};
	value_case const cases[] = {
		{ "literacy", value_is(tc::literacy_pop, ge, 0.5f) },
		{ "militancy", value_is(tc::militancy_pop, lt, 3.0f) },
		{ "consciousness", value_is(tc::consciousness_pop, ge, 4.0f) },
		{ "life needs", value_is(tc::life_needs_pop, ge, 0.5f) },
		{ "everyday needs", value_is(tc::everyday_needs_pop, lt, 0.25f) },
		{ "luxury needs", value_is(tc::luxury_needs_pop, ge, 0.625f) },
		{ "literacy and militancy", all(concat({ value_is(tc::literacy_pop, ge, 0.25f), value_is(tc::militancy_pop, ge, 2.0f) })) },
	};
	uint64_t every_third = 0;
	for(uint32_t i = 0; i < lanes_count; i += 3)
		every_third |= uint64_t(1) << i;
	uint64_t const asked_lanes[] = { uint64_t(1) << 9, 0b11, 0b1011, 0b1101'0011, every_third, ~uint64_t(0) };
	for(auto const& vc : cases) {
		dcon::value_modifier_key const key = eval_test::add_value_modifier(ws, 1.5f, 0.0f,
			{ { 2.0f, sys::commit_trigger_data(ws, vc.condition) }, { 0.75f, sys::commit_trigger_data(ws, vc.condition) } });
		uint32_t holding = 0;
		for(uint64_t const asked : asked_lanes) {
			trigger::pop_group_conditions lanes(ws);
			lanes.look_at_lanes(rows.data(), this_slots.data(), lanes_count);
			float out[lanes_count] = {};
			lanes.multiplicative_lanes(key, asked, out);
			for(uint32_t i = 0; i < lanes_count; ++i) {
				float const plain = trigger::evaluate_multiplicative_modifier(ws, key, rows[i], this_slots[i], -1);
				float const expected = asked >> i & 1 ? plain : 0.0f;
				EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(expected))
					<< vc.what << ", lane " << i << " of " << std::popcount(asked) << " asked";
				holding += asked == ~uint64_t(0) && plain != 1.5f ? 1 : 0;
			}
		}
		// Both answers are given.
		EXPECT_GT(holding, 0u) << vc.what;
		EXPECT_LT(holding, lanes_count) << vc.what;
	}
}

// Lanes of two pops a province (lanes i and i + 32), literate or not and the provinces fertile or
// coastal or not without a pattern: a province member that a segment's literacy leaves to some of
// the lanes is answered for their provinces only, and the others' later; looks at overlapping halves
// of the pops give the plain answers. The province members are kept by id: an epoch's second object
// evaluates none of them again, and an object after a change of a province's values sees the change.
TEST(pop_groups, lanes_province_members_kept_by_id_are_the_plain_ones) {
	auto world = eval_test::make_world();
	auto& ws = *world;
	auto& c = ws.container;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	constexpr uint32_t provinces = lanes_count / 2;
	auto const rows = pops_in_provinces(ws, provinces);
	for(uint32_t i = 0; i < lanes_count; ++i) {
		auto const p = dcon::pop_id::from_index(int32_t(i));
		auto const prov = c.pop_get_province(p);
		uint32_t const mix = i * 0x2545F491u;
		c.province.life_rating[prov] = uint8_t(mix >> 13 & 1u ? 60 : 30);
		c.province.is_coast.set(prov, (mix >> 17 & 1u) != 0);
		c.pop.literacy[p] = mix >> 21 & 1u ? 0.8f : 0.2f;
	}
	auto const literate_and_fertile = sys::commit_trigger_data(ws, all(concat({ literate(), location(fertile) })));
	auto const fertile_province = sys::commit_trigger_data(ws, location(fertile));
	auto const coastal_province = sys::commit_trigger_data(ws, location(coastal));
	dcon::value_modifier_key const gated = eval_test::add_value_modifier(ws, 1.5f, 0.0f,
		{ { 3.0f, literate_and_fertile }, { 2.0f, fertile_province }, { 0.75f, coastal_province } });
	dcon::value_modifier_key const of_provinces =
		eval_test::add_value_modifier(ws, 1.25f, 0.0f, { { 2.0f, fertile_province }, { 0.5f, coastal_province } });
	std::vector<int32_t> const halves[] = { std::vector<int32_t>(rows.begin(), rows.begin() + 40),
		std::vector<int32_t>(rows.begin() + 24, rows.end()), rows };
	std::vector<uint32_t> seen;
	auto ask = [&](trigger::pop_group_conditions& lanes, std::vector<int32_t> const& look, dcon::value_modifier_key key,
				   std::string const& when) {
		lanes.look_at_lanes(look.data(), nullptr, uint32_t(look.size()));
		float out[lanes_count] = {};
		lanes.multiplicative_lanes(key, look.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << look.size()) - 1, out);
		for(size_t i = 0; i < look.size(); ++i) {
			float const plain = trigger::evaluate_multiplicative_modifier(ws, key, look[i], look[i], -1);
			EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain)) << "pop " << look[i] << ", " << when;
			seen.push_back(std::bit_cast<uint32_t>(plain));
		}
	};
	{
		trigger::pop_group_conditions lanes(ws);
		for(size_t h = 0; h < std::size(halves); ++h)
			for(auto key : { gated, of_provinces })
				ask(lanes, halves[h], key, "look " + std::to_string(h) + " of one object");
	}
	for(size_t h = 0; h < std::size(halves); ++h) {
		trigger::pop_group_conditions lanes(ws);
		ask(lanes, halves[h], gated, "an object of its own for look " + std::to_string(h));
	}
	// The literacy, fertility and coasts give the modifiers many values.
	std::sort(seen.begin(), seen.end());
	EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 6);

	// The provinces' life ratings turned over between two objects of no epoch: the second answers
	// for the state it sees.
	for(uint32_t i = 0; i < provinces; ++i) {
		auto const prov = c.pop_get_province(dcon::pop_id::from_index(int32_t(i)));
		c.province.life_rating[prov] = uint8_t(90 - c.province.life_rating[prov]);
	}
	{
		trigger::pop_group_conditions lanes(ws);
		ask(lanes, rows, gated, "after the provinces changed");
	}
	trigger::pop_group_epoch const still(ws);
	uint32_t misses[2] = {};
	for(uint32_t& m : misses) {
		trigger::pop_group_conditions lanes(ws);
		ask(lanes, rows, of_provinces, "an epoch's object");
		m = lanes.misses();
	}
	EXPECT_EQ(misses[0], 2 * provinces);
	EXPECT_EQ(misses[1], 0u);
}

// Lanes of one type fold their value modifiers without the members that the type and date fix: pops
// of one type, of the other, of the first again and of both together, asked by one object and by
// objects of their own, on days whose year and month members answer as the day before, and
// otherwise. Segments fail or hold by the type or the date alone or with the pop's literacy, and a
// factor of 0 that the type and date let through stops the product before a negative one.
TEST(pop_groups, lanes_of_one_type_on_a_date_are_the_plain_ones) {
	grouped_world g;
	auto& ws = *g.world;
	auto& c = ws.container;
	for(auto p : c.pop_range())
		c.pop.poptype[p] = nth<dcon::pop_type_id>(p.index() % 2);
	words const since_1840 = { uint16_t(tc::year | ge), 1840 };
	words const since_1860 = { uint16_t(tc::year | ge), 1860 };
	words const from_june = { uint16_t(tc::month | ge), 6 };
	auto type_is_nth = [](uint16_t association, uint16_t id) { return words{ uint16_t(tc::has_pop_type_pop | association), id }; };
	std::vector<eval_test::segment> segments;
	float f = 0.8f;
	auto add = [&](words const& condition) {
		segments.push_back({ f, sys::commit_trigger_data(ws, condition) });
		f = f * 1.17f - 0.05f;
	};
	for(uint16_t id = 0; id < 3; ++id) {
		add(type_is_nth(eq, id));
		add(all(concat({ type_is_nth(trigger::association_ne, id), literate() })));
		add(all(concat({ type_is_nth(eq, id), since_1840, literate() })));
	}
	for(words const& date : { since_1840, since_1860, from_june }) {
		add(date);
		add(all(concat({ date, literate() })));
		add(all(concat({ literate(), date, type_is_nth(eq, 1) })));
	}
	auto stopping = segments;
	stopping.insert(stopping.begin() + 4,
		eval_test::segment{ 0.0f, sys::commit_trigger_data(ws, all(concat({ type_is_nth(eq, 0), since_1860 }))) });
	stopping.push_back({ -2.0f, sys::commit_trigger_data(ws, literate()) });
	dcon::value_modifier_key const keys[] = { eval_test::add_value_modifier(ws, 1.25f, 0.0f, segments),
		eval_test::add_value_modifier(ws, 0.75f, 0.3f, segments), eval_test::add_value_modifier(ws, 1.0f, 0.1f, stopping) };

	std::vector<int32_t> of_type[2], both;
	for(auto p : c.pop_range()) {
		of_type[p.index() % 2].push_back(p.index());
		both.push_back(p.index());
	}
	ASSERT_LE(both.size(), size_t(trigger::pop_group_conditions::max_lanes));
	ASSERT_FALSE(of_type[0].empty());
	ASSERT_FALSE(of_type[1].empty());
	std::vector<uint32_t> seen;
	auto ask = [&](trigger::pop_group_conditions& lanes, std::vector<int32_t> const& rows, std::string const& when) {
		lanes.look_at_lanes(rows.data(), nullptr, uint32_t(rows.size()));
		uint64_t const every = rows.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << rows.size()) - 1;
		for(auto k : keys) {
			for(bool const multiply : { true, false }) {
				float out[trigger::pop_group_conditions::max_lanes] = {};
				if(multiply)
					lanes.multiplicative_lanes(k, every, out);
				else
					lanes.additive_lanes(k, every, out);
				for(size_t i = 0; i < rows.size(); ++i) {
					float const plain = multiply ? trigger::evaluate_multiplicative_modifier(ws, k, rows[i], rows[i], -1)
												 : trigger::evaluate_additive_modifier(ws, k, rows[i], rows[i], -1);
					EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain))
						<< "pop " << rows[i] << ", key " << k.index() << (multiply ? ", multiplicative, " : ", additive, ") << when;
					seen.push_back(std::bit_cast<uint32_t>(plain));
				}
			}
		}
	};
	ws.start_date = sys::year_month_day_to_days({ 1830, 1, 1 });
	sys::year_month_day const days[] = { { 1850, 1, 1 }, { 1850, 3, 1 }, { 1850, 7, 1 }, { 1870, 7, 1 }, { 1835, 2, 1 } };
	for(auto const& day : days) {
		ws.current_date = sys::date(day, ws.start_date);
		ASSERT_EQ(ws.current_date.to_ymd(ws.start_date), day);
		std::string const when = "year " + std::to_string(day.year) + ", month " + std::to_string(day.month);
		{
			trigger::pop_group_conditions lanes(ws);
			ask(lanes, of_type[0], "the first type, " + when);
			ask(lanes, of_type[1], "the second type, " + when);
			ask(lanes, of_type[0], "the first type again, " + when);
			ask(lanes, both, "both types, " + when);
		}
		for(auto const* rows : { &of_type[1], &of_type[0] }) {
			trigger::pop_group_conditions lanes(ws);
			ask(lanes, *rows, "an object of its own, " + when);
		}
	}
	// Another world on the same day with its value modifiers in another order: the same indices of
	// modifiers and the same types, whose programs are not those of the first world.
	grouped_world other;
	auto& ows = *other.world;
	for(auto p : ows.container.pop_range())
		ows.container.pop.poptype[p] = nth<dcon::pop_type_id>(p.index() % 2);
	ows.start_date = ws.start_date;
	ows.current_date = ws.current_date;
	std::vector<eval_test::segment> reversed;
	for(auto const& s : stopping) {
		auto const at = ws.trigger_data.data() + ws.trigger_data_indices[s.condition.value];
		reversed.insert(reversed.begin(),
			eval_test::segment{ s.factor, sys::commit_trigger_data(ows, words(at, at + trigger::node_length(at))) });
	}
	auto const other_key = eval_test::add_value_modifier(ows, 1.0f, 0.1f, reversed);
	ASSERT_EQ(other_key, keys[0]);
	trigger::pop_group_conditions lanes(ows);
	lanes.look_at_lanes(of_type[0].data(), nullptr, uint32_t(of_type[0].size()));
	float out[trigger::pop_group_conditions::max_lanes] = {};
	lanes.multiplicative_lanes(other_key, (uint64_t(1) << of_type[0].size()) - 1, out);
	for(size_t i = 0; i < of_type[0].size(); ++i)
		EXPECT_EQ(std::bit_cast<uint32_t>(out[i]),
			std::bit_cast<uint32_t>(trigger::evaluate_multiplicative_modifier(ows, other_key, of_type[0][i], of_type[0][i], -1)))
			<< "pop " << of_type[0][i] << " of the other world";

	// The types, dates and literacy give the modifiers many values.
	std::sort(seen.begin(), seen.end());
	EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 12);
}

// Within an epoch the objects made one after another share the answers of the members kept by id
// (the owners'): the second look at the same pops evaluates none of them again, and gives the plain
// answers. An object of another state between them, its rows laid out otherwise, leaves the next
// object of the epoch the plain answers too; after the epoch each object answers on its own again.
TEST(pop_groups, an_epochs_objects_share_the_answers_kept_by_id) {
	grouped_world g;
	auto& ws = *g.world;
	auto const key = eval_test::add_value_modifier(ws, 1.5f, 0.0f,
		{ { 2.0f, sys::commit_trigger_data(ws, country(civilized)) }, { 0.5f, sys::commit_trigger_data(ws, country(ranked)) },
			{ 3.0f, sys::commit_trigger_data(ws, location(owner(ranked))) } });
	// Another world with more nations and more members of them: its rows by id lie otherwise.
	auto other = eval_test::make_world();
	while(other->container.nation_size() < 40)
		(void)other->container.create_nation();
	std::vector<eval_test::segment> many;
	for(uint16_t rank = 0; rank < 70; ++rank)
		many.push_back({ 1.0f + float(rank) / 64.0f,
			sys::commit_trigger_data(*other, country(words{ uint16_t(tc::rank_nation | ge), rank })) });
	auto const other_key = eval_test::add_value_modifier(*other, 1.0f, 0.0f, many);

	std::vector<int32_t> rows;
	for(auto p : ws.container.pop_range())
		rows.push_back(p.index());
	std::vector<int32_t> other_rows;
	for(auto p : other->container.pop_range())
		other_rows.push_back(p.index());
	uint64_t const every = (uint64_t(1) << rows.size()) - 1;
	auto ask = [&](char const* when) {
		trigger::pop_group_conditions lanes(ws);
		lanes.look_at_lanes(rows.data(), nullptr, uint32_t(rows.size()));
		float out[trigger::pop_group_conditions::max_lanes];
		lanes.multiplicative_lanes(key, every, out);
		for(size_t i = 0; i < rows.size(); ++i)
			EXPECT_EQ(std::bit_cast<uint32_t>(out[i]),
				std::bit_cast<uint32_t>(trigger::evaluate_multiplicative_modifier(ws, key, rows[i], rows[i], -1)))
				<< "lane " << i << ", " << when;
		return lanes.misses();
	};
	auto ask_other = [&] {
		trigger::pop_group_conditions lanes(*other);
		lanes.look_at_lanes(other_rows.data(), nullptr, uint32_t(other_rows.size()));
		float out[trigger::pop_group_conditions::max_lanes];
		lanes.multiplicative_lanes(other_key, (uint64_t(1) << other_rows.size()) - 1, out);
		for(size_t i = 0; i < other_rows.size(); ++i)
			EXPECT_EQ(std::bit_cast<uint32_t>(out[i]),
				std::bit_cast<uint32_t>(trigger::evaluate_multiplicative_modifier(*other, other_key, other_rows[i], other_rows[i], -1)))
				<< "lane " << i << " of the other world";
	};
	uint32_t first = 0;
	{
		trigger::pop_group_epoch const still(ws);
		first = ask("the epoch's first object");
		EXPECT_GT(first, 0u);
		EXPECT_EQ(ask("the epoch's second object"), 0u);
		ask_other();
		EXPECT_EQ(ask("after another world's object"), first);
		EXPECT_EQ(ask("the epoch's object after that"), 0u);
	}
	EXPECT_EQ(ask("after the epoch"), first);
	EXPECT_EQ(ask("after the epoch, again"), first);
}

// Two objects alive on one thread at once, each asking of its own world (the same counts of ids, so
// the same rows by id, but other ranks and life ratings): each reads only the answers kept for itself,
// though the other's questions came between its own, in the look's first question and after it.
TEST(pop_groups, interleaved_objects_keep_their_own_answers_by_id) {
	grouped_world g[2];
	std::vector<int32_t> rows;
	for(auto& w : g) {
		rows = pops_in_mixed_provinces(*w.world);
		int32_t i = 0;
		for(auto n : w.world->container.nation_range())
			w.world->container.nation.rank[n] = uint16_t(1 + 2 * (i++ % 3));
	}
	// The second world's answers turned over: its owners' ranks and its provinces' life ratings.
	auto& other = g[1].world->container;
	for(auto n : other.nation_range())
		other.nation.rank[n] = uint16_t(6 - other.nation.rank[n]);
	for(auto p : other.province_range())
		other.province.life_rating[p] = uint8_t(90 - other.province.life_rating[p]);
	dcon::value_modifier_key keys[2][2];
	for(uint32_t w = 0; w < 2; ++w) {
		auto& ws = *g[w].world;
		auto const of_owner = sys::commit_trigger_data(ws, country(ranked));
		auto const of_province = sys::commit_trigger_data(ws, location(fertile));
		keys[w][0] = eval_test::add_value_modifier(ws, 1.5f, 0.0f, { { 2.0f, of_owner }, { 0.5f, of_province } });
		keys[w][1] = eval_test::add_value_modifier(ws, 1.25f, 0.0f, { { 3.0f, of_province }, { 0.75f, of_owner } });
	}
	trigger::pop_group_conditions a(*g[0].world);
	trigger::pop_group_conditions b(*g[1].world);
	trigger::pop_group_conditions* const objects[2] = { &a, &b };
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	uint32_t const half = lanes_count / 2;
	std::vector<uint32_t> seen;
	// Each object's lanes asked in two parts: its first question of the look, the other object's look
	// and questions, then its second.
	auto ask = [&](uint32_t w, uint32_t key, uint64_t lanes, char const* when) {
		float out[lanes_count] = {};
		objects[w]->multiplicative_lanes(keys[w][key], lanes, out);
		for(uint32_t i = 0; i < lanes_count; ++i) {
			if(!(lanes >> i & 1))
				continue;
			float const plain = trigger::evaluate_multiplicative_modifier(*g[w].world, keys[w][key], rows[i], rows[i], -1);
			EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain))
				<< "world " << w << ", lane " << i << ", " << when;
			seen.push_back(std::bit_cast<uint32_t>(plain));
		}
	};
	uint64_t const low = (uint64_t(1) << half) - 1;
	a.look_at_lanes(rows.data(), nullptr, lanes_count);
	ask(0, 0, low, "before the other's look");
	b.look_at_lanes(rows.data(), nullptr, lanes_count);
	ask(1, 0, ~uint64_t(0), "after the other's first question");
	ask(0, 1, ~uint64_t(0), "after the other's look");
	ask(1, 1, ~uint64_t(0), "after the other's second question");
	a.look_at_lanes(rows.data(), nullptr, lanes_count);
	ask(0, 0, ~uint64_t(0), "in a new look");
	// The worlds' ranks and life ratings give the modifiers several values.
	std::sort(seen.begin(), seen.end());
	EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 4);
}

// The owners' and provinces' scopes from the pop in lanes of pops in every land province, one of them
// unowned: the members are evaluated for the groups' owners and provinces themselves, four at a time
// and one left over, and give the plain answers; the lanes of the unowned province take the answer
// of no owner, not that of a nation (nation 0 holds every owner's member here).
TEST(pop_groups, lanes_of_owners_and_provinces_are_the_plain_ones) {
	grouped_world g;
	auto& ws = *g.world;
	auto& c = ws.container;
	constexpr uint32_t lanes_count = trigger::pop_group_conditions::max_lanes;
	while(c.pop_size() < lanes_count)
		(void)c.create_pop();
	std::vector<int32_t> rows;
	for(uint32_t i = 0; i < lanes_count; ++i) {
		// Land provinces 0-9 in an order without a period of four; province 9 has no owner.
		uint32_t const province = (i * 7 + i / 10) % 10;
		c.pop_set_province(dcon::pop_id::from_index(int32_t(i)), nth<dcon::province_id>(int32_t(province)));
		rows.push_back(int32_t(i));
	}
	c.nation.rank[nth<dcon::nation_id>(0)] = 9;
	c.nation.is_civilized.set(nth<dcon::nation_id>(0), true);
	words const unranked = { uint16_t(tc::rank_nation | trigger::association_lt), 3 };
	dcon::value_modifier_key const key = eval_test::add_value_modifier(ws, 1.5f, 0.0f,
		{ { 2.0f, sys::commit_trigger_data(ws, country(ranked)) }, { 0.5f, sys::commit_trigger_data(ws, country(civilized)) },
			{ 3.0f, sys::commit_trigger_data(ws, country(unranked)) }, { 0.75f, sys::commit_trigger_data(ws, location(fertile)) },
			{ 1.25f, sys::commit_trigger_data(ws, location(owner(ranked))) },
			{ 0.5f, sys::commit_trigger_data(ws, location(concat({ coastal, owner(civilized) }))) },
			// Members of the owner and of the province that are not the pop's scope to them: they are
			// evaluated for the pops, not for the owners or provinces.
			{ 1.5f, sys::commit_trigger_data(ws, civilized_owner) },
			{ 0.8f, sys::commit_trigger_data(ws, any_of(concat({ location(fertile), location(coastal) }))) },
			{ 1.1f, sys::commit_trigger_data(ws, any_of(concat({ country(unranked), civilized_owner }))) },
			// An or-scope of one member is that member; an empty scope holds for every owner.
			{ 0.9f, sys::commit_trigger_data(ws, scope(tc::country_scope_pop | trigger::is_disjunctive_scope, ranked)) },
			{ 1.2f, sys::commit_trigger_data(ws, country({})) } });
	std::vector<uint32_t> seen;
	for(uint32_t count : { 5u, 10u, lanes_count }) {
		trigger::pop_group_conditions lanes(ws);
		lanes.look_at_lanes(rows.data(), nullptr, count);
		float out[lanes_count] = {};
		lanes.multiplicative_lanes(key, count == lanes_count ? ~uint64_t(0) : (uint64_t(1) << count) - 1, out);
		for(uint32_t i = 0; i < count; ++i) {
			float const plain = trigger::evaluate_multiplicative_modifier(ws, key, rows[i], rows[i], -1);
			EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(plain)) << "lane " << i << " of " << count;
			seen.push_back(std::bit_cast<uint32_t>(plain));
		}
	}
	// The owners and provinces give the modifier several values.
	std::sort(seen.begin(), seen.end());
	EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 3);
}

} // namespace

} // namespace pop_groups_test
