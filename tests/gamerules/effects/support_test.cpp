// The effects on political opinion, run on the condition tests' world with three ideologies and four
// issue options. Each case names the cells it must change; every other cell of the arrays these
// effects write (the null rows included) must keep its value.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "queries/demographics.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "platform/parallel.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_support_test {

namespace {

using words = std::vector<uint16_t>;
namespace ec = effect;
using eval_test::nth;

constexpr int32_t ideologies = 3;
constexpr int32_t options = 4;

// A node: the code and its id words, then a float in two words, low word first.
words with_float(std::initializer_list<uint16_t> head, float v) {
	words w(head);
	uint32_t const bits = std::bit_cast<uint32_t>(v);
	w.push_back(uint16_t(bits & 0xFFFF));
	w.push_back(uint16_t(bits >> 16));
	return w;
}
uint16_t signed_word(int16_t v) {
	return uint16_t(v);
}

// The world: every pop supports the ideologies 0.25, 0.25, 0.5 and the options 0.1, 0.2, 0.3, 0.4;
// nation 1's upper house is 20, 30, 50 percent; every province is 0.2 loyal to every ideology.
std::unique_ptr<sys::state> make_world() {
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	for(int32_t i = 0; i < ideologies; ++i)
		(void)c.create_ideology();
	for(int32_t i = 0; i < options; ++i)
		(void)c.create_issue_option();
	dcon::size_all_arrays(*ws);
	float const ideology_support[ideologies] = {0.25f, 0.25f, 0.5f};
	float const option_support[options] = {0.1f, 0.2f, 0.3f, 0.4f};
	for(int32_t q = 0; q < eval_test::pop_count; ++q) {
		auto const pop = nth<dcon::pop_id>(q);
		for(int32_t i = 0; i < ideologies; ++i)
			c.pop.demographics.get(pop, demographics::pop_key(*ws, nth<dcon::ideology_id>(i))) = ideology_support[i];
		for(int32_t o = 0; o < options; ++o)
			c.pop.demographics.get(pop, demographics::pop_key(*ws, nth<dcon::issue_option_id>(o))) = option_support[o];
	}
	float const house[ideologies] = {20.0f, 30.0f, 50.0f};
	for(int32_t i = 0; i < ideologies; ++i)
		c.nation.upper_house.get(nth<dcon::nation_id>(1), nth<dcon::ideology_id>(i)) = house[i];
	for(int32_t p = 0; p < eval_test::province_count; ++p)
		for(int32_t i = 0; i < ideologies; ++i)
			c.province.party_loyalty.get(nth<dcon::province_id>(p), nth<dcon::ideology_id>(i)) = 0.2f;
	return ws;
}

// One cell of the written arrays: the array, the object's row index and the key's index.
enum class array { support, house, loyalty };
struct cell {
	array a;
	int32_t row;
	int32_t key; // for supports: ideologies first, then options
	float value;
};
float& at(sys::state& ws, array a, uint32_t id_value, uint32_t key_value) {
	auto& c = ws.container;
	switch(a) {
	case array::support:
		return c.pop.demographics.values(key_value)[id_value];
	case array::house:
		return c.nation.upper_house.values(key_value)[id_value];
	case array::loyalty:
		return c.province.party_loyalty.values(key_value)[id_value];
	}
	return c.pop.demographics.values(key_value)[id_value];
}
uint32_t rows(sys::state const& ws, array a) {
	auto const& c = ws.container;
	return a == array::support ? c.pop_size() : a == array::house ? c.nation_size() : c.province_size();
}
uint32_t keys(sys::state& ws, array a) {
	auto& c = ws.container;
	return a == array::support ? c.pop.demographics.key_count()
		: a == array::house ? c.nation.upper_house.key_count() : c.province.party_loyalty.key_count();
}

// Every cell of the three arrays: by array, key index and raw id (0 is the null row).
using all_cells = std::vector<std::vector<std::vector<float>>>;
all_cells cells(sys::state& ws) {
	all_cells r;
	for(auto a : {array::support, array::house, array::loyalty}) {
		auto& by_key = r.emplace_back();
		for(uint32_t k = 1; k <= keys(ws, a); ++k) {
			auto& by_row = by_key.emplace_back();
			for(uint32_t id = 0; id <= rows(ws, a); ++id)
				by_row.push_back(at(ws, a, id, k));
		}
	}
	return r;
}
void put_cells(sys::state& ws, all_cells const& values) {
	for(auto a : {array::support, array::house, array::loyalty})
		for(uint32_t k = 1; k <= keys(ws, a); ++k)
			for(uint32_t id = 0; id <= rows(ws, a); ++id)
				at(ws, a, id, k) = values[size_t(a)][k - 1][id];
}

// The same change of supports in several pops.
std::vector<cell> in_pops(std::initializer_list<int32_t> pops, std::initializer_list<std::pair<int32_t, float>> values) {
	std::vector<cell> r;
	for(int32_t q : pops)
		for(auto [key, v] : values)
			r.push_back({array::support, q, key, v});
	return r;
}
constexpr int32_t option(int32_t o) {
	return ideologies + o;
}

struct support_case {
	std::string what;
	words effect;
	int32_t primary;
	std::vector<cell> expected;
	std::function<void(sys::state&)> setup = nullptr;
};

// Setups: one support of a pop, one share of nation 1's house, one loyalty of a province.
std::function<void(sys::state&)> support_at(int32_t pop, int32_t ideology, float v) {
	return [=](sys::state& ws) {
		auto const key = demographics::pop_key(ws, nth<dcon::ideology_id>(ideology));
		ws.container.pop.demographics.get(nth<dcon::pop_id>(pop), key) = v;
	};
}
std::function<void(sys::state&)> house_share(int32_t ideology, float v) {
	return [=](sys::state& ws) {
		ws.container.nation.upper_house.get(nth<dcon::nation_id>(1), nth<dcon::ideology_id>(ideology)) = v;
	};
}
std::function<void(sys::state&)> loyalty_at(int32_t province, int32_t ideology, float v) {
	return [=](sys::state& ws) {
		ws.container.province.party_loyalty.get(nth<dcon::province_id>(province), nth<dcon::ideology_id>(ideology)) = v;
	};
}

TEST(support_effects, each_code_changes_exactly_its_cells) {
	using enum array;
	// Option 2 (0.3) raised by 0.2: 0.5, then every option divided by 1.2.
	std::initializer_list<std::pair<int32_t, float>> const option_2_raised = {
		{option(0), 0.1f / 1.2f}, {option(1), 0.2f / 1.2f}, {option(2), 0.5f / 1.2f}, {option(3), 0.4f / 1.2f}};
	// Ideology 1 (0.25) raised by 0.5: 0.75, then every ideology divided by 1.5.
	std::initializer_list<std::pair<int32_t, float>> const ideology_1_raised = {
		{0, 0.25f / 1.5f}, {1, 0.5f}, {2, 0.5f / 1.5f}};
	// Pops by province: q sits in province q % 11. Nation 0 owns provinces 0, 1 and 7; state 3 is
	// province 6 of its definition (province 8 of the same definition is nation 4's).
	std::vector<support_case> const cases = {
		{"ideology: raised, then the group divided by its new total", with_float({ec::ideology, 2}, 0.5f), 4,
			in_pops({4}, ideology_1_raised)},
		{"ideology: only the low byte of the word names the ideology", with_float({ec::ideology, 0x0702}, 0.5f), 4,
			in_pops({4}, ideology_1_raised)},
		{"ideology: lowered below 0 stores 0 and divides by 1 - old", with_float({ec::ideology, 3}, -0.75f), 5,
			in_pops({5}, {{0, 0.5f}, {1, 0.5f}, {2, 0.0f}})},
		{"ideology: a new total of 0 leaves the group unscaled", with_float({ec::ideology, 1}, -1.0f), 5,
			in_pops({5}, {{0, 0.5f}}), support_at(5, 0, 1.5f)},
		{"ideology: no pop in the slot", with_float({ec::ideology, 2}, 0.5f), -1, {}},
		{"ideology: a slot beyond the pops", with_float({ec::ideology, 2}, 0.5f), 1000, {}},
		{"ideology: an ideology that does not exist", with_float({ec::ideology, ideologies + 1}, 0.5f), 4, {}},
		{"upper_house: 0.1 adds 10 points, then the house is scaled back to 100", with_float({ec::upper_house, 1}, 0.1f), 1,
			{{house, 1, 0, 30.0f * 100.0f / 110.0f}, {house, 1, 1, 30.0f * 100.0f / 110.0f},
				{house, 1, 2, 50.0f * 100.0f / 110.0f}}},
		{"upper_house: lowered below 0 stores 0", with_float({ec::upper_house, 3}, -0.6f), 1,
			{{house, 1, 0, 40.0f}, {house, 1, 1, 60.0f}, {house, 1, 2, 0.0f}}},
		{"upper_house: a new total of 0 leaves the house unscaled", with_float({ec::upper_house, 1}, -1.0f), 1,
			{{house, 1, 0, 50.0f}}, house_share(0, 150.0f)},
		{"upper_house: no nation in the slot", with_float({ec::upper_house, 1}, 0.1f), -1, {}},
		{"dominant_issue (pop)", with_float({ec::dominant_issue_pop, 3}, 0.2f), 4, in_pops({4}, option_2_raised)},
		{"dominant_issue (pop): an option that does not exist", with_float({ec::dominant_issue_pop, options + 1}, 0.2f), 4,
			{}},
		{"dominant_issue (nation): every pop of its provinces", with_float({ec::dominant_issue_nation, 3}, 0.2f), 0,
			in_pops({0, 1, 7, 11, 12}, option_2_raised)},
		{"dominant_issue (nation): a nation without provinces", with_float({ec::dominant_issue_nation, 3}, 0.2f), 5, {}},
		{"move_issue_percentage (nation): half of 0.4 moves to the first option",
			with_float({ec::move_issue_percentage_nation, 4, 1}, 0.5f), 0,
			in_pops({0, 1, 7, 11, 12}, {{option(3), 0.2f}, {option(0), 0.3f}})},
		{"move_issue_percentage (state): a province of the definition owned by another nation is left",
			with_float({ec::move_issue_percentage_state, 4, 1}, 0.5f), 3,
			in_pops({6, 17}, {{option(3), 0.2f}, {option(0), 0.3f}})},
		{"move_issue_percentage (province): fraction 1 moves the whole support",
			with_float({ec::move_issue_percentage_province, 2, 3}, 1.0f), 2,
			in_pops({2, 13}, {{option(1), 0.0f}, {option(2), 0.5f}})},
		{"move_issue_percentage (pop)", with_float({ec::move_issue_percentage_pop, 1, 2}, 0.5f), 9,
			in_pops({9}, {{option(0), 0.05f}, {option(1), 0.25f}})},
		{"move_issue_percentage (pop): fraction 0 moves nothing", with_float({ec::move_issue_percentage_pop, 1, 2}, 0.0f), 9,
			{}},
		{"move_issue_percentage (state): no state in the slot", with_float({ec::move_issue_percentage_state, 4, 1}, 0.5f), -1,
			{}},
		{"party_loyalty (named province): 0.95 raised by 10 is capped at 1", {ec::party_loyalty_province_id, 5, 2, 10}, -1,
			{{loyalty, 4, 1, 1.0f}}, loyalty_at(4, 1, 0.95f)},
		{"party_loyalty (named province): -0.95 lowered by 10 stops at -1",
			{ec::party_loyalty_province_id, 5, 2, signed_word(-10)}, 3, {{loyalty, 4, 1, -1.0f}}, loyalty_at(4, 1, -0.95f)},
		{"party_loyalty (named province): province 0 names none", {ec::party_loyalty_province_id, 0, 2, 10}, 4, {}},
		{"party_loyalty (named province): a province beyond the rows", {ec::party_loyalty_province_id, 999, 2, 10}, 4, {}},
		{"party_loyalty: the primary province", {ec::party_loyalty, 3, signed_word(-25)}, 3, {{loyalty, 3, 2, -0.05f}}},
		{"party_loyalty: no province in the slot", {ec::party_loyalty, 3, 25}, -1, {}},
		{"party_loyalty: ideology 0 names none", {ec::party_loyalty, 0, 25}, 3, {}},
	};
	// One world for every case: each case starts from the cells the world was made with.
	auto ws = make_world();
	auto const made = cells(*ws);
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		put_cells(*ws, made);
		if(c.setup)
			c.setup(*ws);
		// What every cell must hold afterwards: what it holds now, but for the expected changes.
		auto expected = cells(*ws);
		for(auto const& e : c.expected)
			expected[size_t(e.a)][size_t(e.key)][size_t(e.row) + 1] = e.value;

		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, c.effect), c.primary, 2, 0, 7, 11), 0u);
		auto const after = cells(*ws);
		for(auto a : {array::support, array::house, array::loyalty})
			for(size_t k = 0; k < after[size_t(a)].size(); ++k)
				for(size_t id = 0; id < after[size_t(a)][k].size(); ++id)
					EXPECT_FLOAT_EQ(after[size_t(a)][k][id], expected[size_t(a)][k][id])
						<< "array " << int(a) << ", key " << k << ", row " << int32_t(id) - 1;
	}
}

// The nation's issue effect gives every pop of its provinces, bit for bit, what the pop's own effect
// gives it, pop by pop, where the pops' supports all differ: nation 0's five pops fill one group of four
// divided together and one left over, and a pop whose new total is not above 0 keeps its supports.
// With ten more pops of consecutive rows in its first province (divided in place four at a time) the
// same holds, and a pop in their middle whose total is not above 0 splits them into a run of four and
// one of five. With thousands more and 48 options, the options' columns are divided by four workers
// side by side.
TEST(support_effects, the_nation_issue_effect_gives_each_pop_what_the_pop_effect_gives_it) {
	struct raise_case {
		char const* what;
		uint16_t option_word;
		float amount;
	};
	raise_case const cases[] = {
		{"raised", 3, 0.2f},
		{"lowered below 0, one pop's total not above 0", 3, -2.0f},
		{"the last option raised a little", 4, 0.01f},
	};
	auto bits = [](sys::state& ws) {
		std::vector<uint32_t> out;
		auto const all = cells(ws);
		for(auto const& by_key : all[size_t(array::support)])
			for(float v : by_key)
				out.push_back(std::bit_cast<uint32_t>(v));
		return out;
	};
	constexpr int32_t consecutive = 10;
	constexpr int32_t side_by_side = 2500;
	constexpr int32_t many_options = 48;
	for(int32_t const more : {0, consecutive, side_by_side})
		for(auto const& k : cases) {
			SCOPED_TRACE(std::string(k.what) + (more != 0 ? ", with consecutive pops" : "") +
				(more == side_by_side ? ", 48 options on four workers" : ""));
			auto world = [&] {
				auto ws = make_world();
				auto& c = ws->container;
				if(more == side_by_side)
					for(int32_t o = options; o < many_options; ++o)
						(void)c.create_issue_option();
				for(int32_t q = 0; q < more; ++q)
					c.pop_set_province(c.create_pop(), nth<dcon::province_id>(0));
				dcon::size_all_arrays(*ws);
				uint32_t seed = 7u;
				for(int32_t q = 0; q < int32_t(c.pop_size()); ++q)
					for(int32_t o = 0; o < int32_t(c.issue_option_size()); ++o) {
						seed = seed * 1664525u + 1013904223u;
						c.pop.demographics.get(nth<dcon::pop_id>(q), demographics::pop_key(*ws, nth<dcon::issue_option_id>(o))) =
							float(seed >> 9) / float(1u << 23) * 0.7f;
					}
				// Pop 7 (nation 0's) and the fifth of the consecutive pops: lowered by 2, their new total
				// is 1 - 1.6 + 0.
				for(int32_t q : {7, eval_test::pop_count + 4})
					if(q < int32_t(c.pop_size()))
						c.pop.demographics.get(nth<dcon::pop_id>(q), demographics::pop_key(*ws, nth<dcon::issue_option_id>(2))) = 1.6f;
				return ws;
			};
			auto by_nation = world();
			auto const before = bits(*by_nation);
			{
				// The workers are kept awake, so that they take their part of the options.
				if(more == side_by_side)
					parallel::set_worker_count(4);
				parallel::ready_workers const ready;
				parallel::for_each_range(0, 64, [](size_t, size_t) {});
				EXPECT_EQ(ec::execute(*by_nation, sys::commit_effect_data(*by_nation, with_float({ec::dominant_issue_nation, k.option_word}, k.amount)),
					0, 2, 0, 7, 11), 0u);
			}
			parallel::set_worker_count(0);
			auto by_pop = world();
			auto const each = sys::commit_effect_data(*by_pop, with_float({ec::dominant_issue_pop, k.option_word}, k.amount));
			std::vector<int32_t> nation_pops = {0, 1, 7, 11, 12};
			for(int32_t q = 0; q < more; ++q)
				nation_pops.push_back(eval_test::pop_count + q);
			for(int32_t q : nation_pops)
				EXPECT_EQ(ec::execute(*by_pop, each, q, 2, 0, 7, 11), 0u);
			auto const expected = bits(*by_pop);
			EXPECT_NE(expected, before);
			EXPECT_EQ(bits(*by_nation), expected);
		}
}

// The pops whose supports an effect reached are marked for the day's recomputation of their dominant
// ideology and issue option (both marks), and no other pop is.
TEST(support_effects, the_pops_an_effect_reaches_are_marked_for_the_next_day) {
	struct mark_case {
		char const* what;
		words effect;
		int32_t primary;
		std::vector<int32_t> marked;
	};
	std::vector<mark_case> const cases = {
		{"ideology", with_float({ec::ideology, 2}, 0.5f), 4, {4}},
		{"ideology: a new total of 0", with_float({ec::ideology, 1}, -1.0f), 5, {5}},
		{"ideology that does not exist", with_float({ec::ideology, ideologies + 1}, 0.5f), 4, {}},
		{"dominant_issue (nation)", with_float({ec::dominant_issue_nation, 3}, 0.2f), 0, {0, 1, 7, 11, 12}},
		{"move_issue_percentage (province)", with_float({ec::move_issue_percentage_province, 2, 3}, 1.0f), 2, {2, 13}},
		{"move_issue_percentage (pop): fraction 0", with_float({ec::move_issue_percentage_pop, 1, 2}, 0.0f), 9, {9}},
		{"upper_house", with_float({ec::upper_house, 1}, 0.1f), 1, {}},
	};
	auto ws = make_world();
	auto& c = ws->container;
	for(auto const& m : cases) {
		SCOPED_TRACE(m.what);
		for(int32_t q = 0; q < eval_test::pop_count; ++q) {
			c.pop.ideology_support_changed.set(nth<dcon::pop_id>(q), false);
			c.pop.issue_support_changed.set(nth<dcon::pop_id>(q), false);
		}
		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, m.effect), m.primary, 2, 0, 7, 11), 0u);
		std::vector<int32_t> ideology_marked;
		std::vector<int32_t> issue_marked;
		for(int32_t q = 0; q < eval_test::pop_count; ++q) {
			if(c.pop.ideology_support_changed.get(nth<dcon::pop_id>(q)))
				ideology_marked.push_back(q);
			if(c.pop.issue_support_changed.get(nth<dcon::pop_id>(q)))
				issue_marked.push_back(q);
		}
		EXPECT_EQ(ideology_marked, m.marked);
		EXPECT_EQ(issue_marked, m.marked);
	}
}

} // namespace

} // namespace effects_support_test
