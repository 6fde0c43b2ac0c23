// Conditions whose payload names a key of a per-nation or per-province array: the null key, a key
// past its kind's rows, and any key of a kind the world has no rows of (its arrays hold nothing)
// read as false or 0, as a null slot does, in every form; the last real key still reads its row.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "script/trigger/eval/evaluator.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace trigger_eval_absent_keys_test {

namespace {

namespace tc = trigger::codes;

using eval_test::nth;
using words = std::vector<uint16_t>;

enum class kind { nation, state, province, pop };

int32_t rows_of(kind k) {
	switch(k) {
	case kind::nation:
		return eval_test::nation_count;
	case kind::state:
		return eval_test::state_count;
	case kind::province:
		return eval_test::province_count;
	case kind::pop:
		return eval_test::pop_count;
	}
	return 0;
}

words leaf(uint16_t code, uint16_t assoc, words payload) {
	words r{uint16_t(code | assoc)};
	r.insert(r.end(), payload.begin(), payload.end());
	return r;
}
words with_float(uint16_t id, float f) {
	uint32_t const bits = std::bit_cast<uint32_t>(f);
	return {id, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}

struct key_case {
	char const* what;
	words node;
	kind main;
	std::vector<int32_t> true_rows; // rows of the main kind where the node holds; false elsewhere
};

// The fixture world has technologies, cultures, goods, national flags and issues, but no inventions,
// reforms or provincial flags, so their arrays have no rows at all.
class absent_keys : public ::testing::Test {
protected:
	void SetUp() override {
		world = eval_test::make_world();
		auto& c = world->container;
		// Only nation 0 holds the last technology, accepts the last culture and has the last flag.
		for(int32_t n = 0; n < eval_test::nation_count; ++n) {
			auto const id = nth<dcon::nation_id>(n);
			c.nation.active_technologies.set(id, nth<dcon::technology_id>(eval_test::technology_count - 1), n == 0);
			c.nation.accepted_cultures.set(id, nth<dcon::culture_id>(eval_test::culture_count - 1), n == 0);
			c.nation.flag_variables.set(id, dcon::national_flag_key(3), n == 0);
		}
	}
	std::unique_ptr<sys::state> world;
};

TEST_F(absent_keys, keys_an_array_does_not_hold_read_false_in_every_form) {
	uint16_t const eq = trigger::association_eq, ge = trigger::association_ge;
	uint16_t const past_techs = uint16_t(eval_test::technology_count + 1);
	uint16_t const past_cultures = uint16_t(eval_test::culture_count + 1);
	uint16_t const past_goods = uint16_t(eval_test::commodity_count + 1);
	uint16_t const past_issues = uint16_t(eval_test::issue_count + 1);
	std::vector<key_case> const cases = {
		// No inventions in the world.
		{"invention of a nation, null", leaf(tc::invention_invention_nation, eq, {0}), kind::nation, {}},
		{"invention of a nation, none exist", leaf(tc::invention_invention_nation, eq, {1}), kind::nation, {}},
		{"invention of a province's owner", leaf(tc::invention_invention_province, eq, {0}), kind::province, {}},
		{"invention of a pop's owner", leaf(tc::invention_invention_pop, eq, {1}), kind::pop, {}},
		// Technologies: null, past the rows, and far past them.
		{"technology, null", leaf(tc::invention_technology_nation, eq, {0}), kind::nation, {}},
		{"technology past the rows", leaf(tc::invention_technology_nation, eq, {past_techs}), kind::nation, {}},
		{"technology far past the rows", leaf(tc::invention_technology_nation, eq, {4000}), kind::nation, {}},
		{"technology of a province's owner", leaf(tc::invention_technology_province, eq, {past_techs}), kind::province, {}},
		{"technology of a pop's owner", leaf(tc::invention_technology_pop, eq, {0}), kind::pop, {}},
		{"last technology", leaf(tc::invention_technology_nation, eq, {uint16_t(eval_test::technology_count)}),
			kind::nation, {0}},
		// National flags (three named), provincial flags (none).
		{"national flag, null", leaf(tc::has_country_flag_nation, eq, {0}), kind::nation, {}},
		{"national flag past the names", leaf(tc::has_country_flag_nation, eq, {4}), kind::nation, {}},
		{"national flag of a pop's owner", leaf(tc::has_country_flag_pop, eq, {4}), kind::pop, {}},
		{"national flag of a province's owner", leaf(tc::has_country_flag_province, eq, {0}), kind::province, {}},
		{"national flag of a state's owner", leaf(tc::has_country_flag_state, eq, {4}), kind::state, {}},
		{"last national flag", leaf(tc::has_country_flag_nation, eq, {3}), kind::nation, {0}},
		{"provincial flag, null", leaf(tc::has_province_flag_province, eq, {0}), kind::province, {}},
		{"provincial flag, none named", leaf(tc::has_province_flag_province, eq, {1}), kind::province, {}},
		// Cultures and goods.
		{"accepted culture past the rows", leaf(tc::is_accepted_culture_nation, eq, {past_cultures}), kind::nation, {}},
		{"last accepted culture", leaf(tc::is_accepted_culture_nation, eq, {uint16_t(eval_test::culture_count)}),
			kind::nation, {0}},
		{"produced good past the rows", leaf(tc::produces_nation, eq, {past_goods}), kind::nation, {}},
		{"stockpile of a good past the rows", leaf(tc::variable_good_name, ge, with_float(past_goods, 1.0f)),
			kind::nation, {}},
		// Issues (two) and reforms (none).
		{"issue past the rows", leaf(tc::variable_issue_group_name_nation, eq, {past_issues, 1}), kind::nation, {}},
		{"reform, none exist", leaf(tc::variable_reform_group_name_nation, eq, {0, 1}), kind::nation, {}},
		{"reform of a pop's owner", leaf(tc::variable_reform_group_name_pop, eq, {1, 1}), kind::pop, {}},
		{"next reform option, none exist", leaf(tc::is_next_reform_reform_option_nation, eq, {0}), kind::nation, {}},
	};
	for(auto const& c : cases) {
		uint16_t const code = c.node[0] & trigger::code_mask;
		int32_t const rows = rows_of(c.main);
		auto const holds = [&](int32_t row) {
			return std::find(c.true_rows.begin(), c.true_rows.end(), row) != c.true_rows.end();
		};
		// The same node written the other way round holds exactly where this one does not.
		words negated = c.node;
		negated[0] = uint16_t((c.node[0] & ~trigger::association_mask) |
			trigger::inverse_association(uint16_t(c.node[0] & trigger::association_mask)));
		for(bool flip : {false, true}) {
			uint16_t const* n = flip ? negated.data() : c.node.data();
			std::string const what = std::string(c.what) + (flip ? " (negated)" : "");
			for(int32_t r = -1; r < rows; ++r)
				EXPECT_EQ(trigger::scalar_trigger_functions[code](n, *world, r, -1, -1), (r >= 0 && holds(r)) != flip)
					<< what << ", row " << r;
			for(int32_t first = 0; first + 4 <= rows; first += 4) {
				uint32_t expected = 0;
				for(int32_t k = 0; k < 4; ++k)
					expected |= uint32_t(holds(first + k) != flip) << k;
				EXPECT_EQ(trigger::contiguous_trigger_functions[code](n, *world, trigger::contiguous_slots(first),
							  trigger::contiguous_slots(0), -1)
							  .bits(),
					expected)
					<< what << ", rows from " << first;
			}
			int32_t const lanes[4] = {rows - 1, 0, -1, 1};
			uint32_t expected = 0;
			for(int32_t k = 0; k < 4; ++k)
				expected |= uint32_t((lanes[k] >= 0 && holds(lanes[k])) != flip) << k;
			trigger::gathered_slots const g(ve::int_vector(lanes[0], lanes[1], lanes[2], lanes[3]));
			EXPECT_EQ(trigger::gathered_trigger_functions[code](n, *world, g, -1, -1).bits(), expected)
				<< what << ", gathered";
		}
	}
}

} // namespace

} // namespace trigger_eval_absent_keys_test
