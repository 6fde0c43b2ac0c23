// Condition codes 563 to 738 in the scalar form against hand-worked answers for the cases where a
// plausible implementation goes wrong: limits and bases of naval bases, shares with no population,
// pop shares, union groups, reform order, date boundaries, empty slots, armies without controller,
// other states of a definition, regiment ratios without regiments, signed taxes, unordered relations.
// The four-lane forms are held to these answers by the cross-form test.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <cstdint>
#include <vector>

#include "core/definitions/game_definitions.hpp"
#include "queries/economy_queries.hpp"
#include "queries/military_queries.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace trigger_eval_leaves_objects_test {

namespace {

namespace tc = trigger::codes;

using eval_test::nth;
using trigger::association_eq;
using trigger::association_ge;
using trigger::association_gt;
using trigger::association_le;
using trigger::association_ne;

// Each test gets a new world, because the framework builds a fixture object for every test, so
// tests may change rows freely. Since many rows are filled from a generator, a test first sets the
// ones its answer depends on, then builds a node with word() and evaluates it with eval(). Payload
// ids are one more than the slot index: payload 2 names row 1.
struct leaves_objects : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world(true);
	// This refers into the world held by ws, so it must be declared after it; members are
	// initialised in order of declaration.
	dcon::data_container& c = ws->container;

	// The code word with its association (and the no-payload bit when the code has no payload).
	static uint16_t word(uint16_t code, uint16_t association) {
		return uint16_t(code | association | (trigger::data_sizes[code] == 0 ? trigger::no_payload : 0));
	}
	// A float payload is stored low half first: 0.25f has the bits 0x3E800000, so lo() gives 0 and
	// hi() gives 0x3E80.
	static uint16_t lo(float v) { return uint16_t(std::bit_cast<uint32_t>(v) & 0xFFFF); }
	static uint16_t hi(float v) { return uint16_t(std::bit_cast<uint32_t>(v) >> 16); }
	// The primary, `this` and `from` are slot indexes, and -1 is the empty slot. A test that
	// leaves out the last two evaluates with both empty.
	bool eval(std::vector<uint16_t> const& node, int32_t p, int32_t t = -1, int32_t f = -1) const {
		return trigger::scalar_trigger_functions[node[0] & trigger::code_mask](node.data(), *ws, p, t, f);
	}
	static dcon::province_building_type_key building(economy::province_building_type b) {
		return dcon::province_building_type_key::from_index(int32_t(b));
	}
};

TEST(leaves_objects_table, every_code_of_the_range_has_a_definition) {
	for(uint16_t code = 563; code <= 738; ++code)
		EXPECT_TRUE(trigger::code_is_defined(code)) << code;
}

// State 1 holds provinces 2 and 3 (definition 1), both owned by nation 1.
TEST_F(leaves_objects, naval_base_needs_coast_a_level_below_the_limit_and_no_base_elsewhere_in_the_state) {
	auto const naval = building(economy::province_building_type::naval_base);
	auto const p2 = nth<dcon::province_id>(2), p3 = nth<dcon::province_id>(3);
	// Both provinces are made coastal so that the first checks depend only on levels and limits.
	c.province.is_coast.set(p2, true);
	c.province.is_coast.set(p3, true);
	c.province.building_level.get(p2, naval) = 0;
	c.province.building_level.get(p3, naval) = 1;
	c.nation.max_building_level.get(nth<dcon::nation_id>(0), naval) = 2;
	// The two forms differ in where the limiting nation comes from: the first reads `this`, the
	// second `from`. Both respect the limit, whatever their names say.
	uint16_t const this_form = word(tc::can_build_in_province_naval_base_no_limit_this_nation, association_eq), from_form = word(tc::can_build_in_province_naval_base_yes_limit_from_nation, association_eq);

	EXPECT_FALSE(eval({this_form}, 2, 0)) << "the state already has a base in province 3";
	EXPECT_TRUE(eval({this_form}, 3, 0)) << "an existing base may grow below the limit";
	EXPECT_FALSE(eval({from_form}, 3, -1, -1)) << "an empty limiting nation allows level 0 only";
	EXPECT_TRUE(eval({from_form}, 3, -1, 0));
	// This is the negated form of the first case: province 2 may not build, so "not equal" holds.
	EXPECT_TRUE(eval({word(tc::can_build_in_province_naval_base_yes_limit_this_nation, association_ne)}, 2, 0));
	c.nation.max_building_level.get(nth<dcon::nation_id>(0), naval) = 1;
	EXPECT_FALSE(eval({this_form}, 3, 0)) << "level 1 is not below a limit of 1";
	c.province.is_coast.set(p3, false);
	// The limit goes back to 2 so that only the missing coast can make the next check fail.
	c.nation.max_building_level.get(nth<dcon::nation_id>(0), naval) = 2;
	EXPECT_FALSE(eval({this_form}, 3, 0)) << "not coastal";

	// A base in a province of the state that another nation owns does not count.
	c.province_ownership_set_nation(p3, nth<dcon::nation_id>(0));
	// Province 3 still has level 1 but now belongs to nation 0, while the state belongs to nation
	// 1. Province 2, at level 0 below the limit of 2, may therefore build.
	EXPECT_FALSE(military::state_has_naval_base(*ws, nth<dcon::state_instance_id>(1)));
	EXPECT_TRUE(eval({this_form}, 2, 0));
}

TEST_F(leaves_objects, shares_are_zero_without_population_and_pop_shares_are_not_divided_again) {
	auto const total = demographics::key(demographics::total);
	auto const ideology = nth<dcon::ideology_id>(0);
	auto const key = demographics::to_key(*ws, ideology);
	auto const n0 = nth<dcon::nation_id>(0), n5 = nth<dcon::nation_id>(5);
	// Nation 0 has a share of 50 / 200 = 0.25, which a float holds exactly, so >= and > differ at
	// 0.25. Nation 5 has 50 over a total of 0; a plain division would give infinity where 0 is
	// expected.
	c.nation.demographics.get(n0, total) = 200.0f;
	c.nation.demographics.get(n0, key) = 50.0f;
	c.nation.demographics.get(n5, total) = 0.0f;
	c.nation.demographics.get(n5, key) = 50.0f;
	// The first payload word, 1, names ideology row 0, and the float to compare with follows it.
	auto share = [&](uint16_t code, uint16_t assoc, float v) { return std::vector<uint16_t>{word(code, assoc), 1, lo(v), hi(v)}; };
	struct row {
		std::vector<uint16_t> node;
		int32_t p;
		bool expected;
	};
	auto const pop0 = nth<dcon::pop_id>(0);
	c.pop.size[pop0] = 1000.0f;
	// With a size of 1000, dividing this row again would give 0.0004 and fail the check against
	// 0.3.
	c.pop.demographics.get(pop0, demographics::pop_key(*ws, ideology)) = 0.4f;
	row const rows[] = {
		{share(578, association_ge, 0.25f), 0, true},
		{share(578, association_gt, 0.25f), 0, false},
		{share(578, association_ge, 0.0f), 5, true},  // no population: the share is 0
		{share(578, association_gt, 0.0f), 5, false},
		{share(578, association_eq, 0.0f), 5, true},
		{share(581, association_ge, 0.3f), 0, true},  // the pop's row is its share already
		{share(581, association_le, 0.4f), 0, true},
	};
	for(auto const& r : rows)
		EXPECT_EQ(eval(r.node, r.p), r.expected) << "code " << (r.node[0] & trigger::code_mask) << " primary " << r.p;

	// Pops 0 and 11 live in province 0: a named pop type reads the province's share for both.
	auto const type = nth<dcon::pop_type_id>(1);
	auto const prov0 = nth<dcon::province_id>(0);
	// The province's share of type 1 is 30 / 120 = 0.25, again exact in a float.
	c.province.demographics.get(prov0, total) = 120.0f;
	c.province.demographics.get(prov0, demographics::to_key(*ws, type)) = 30.0f;
	// Neither pop has the named type 1, so an answer taken from the pop's own type would not pass
	// by chance.
	c.pop.poptype[pop0] = nth<dcon::pop_type_id>(0);
	c.pop.poptype[nth<dcon::pop_id>(11)] = nth<dcon::pop_type_id>(2);
	EXPECT_TRUE(eval({word(tc::variable_pop_type_name_pop, association_eq), 2, lo(0.25f), hi(0.25f)}, 0));
	EXPECT_TRUE(eval({word(tc::variable_pop_type_name_pop, association_eq), 2, lo(0.25f), hi(0.25f)}, 11));
}

TEST_F(leaves_objects, work_is_available_when_the_employed_reach_the_population_of_the_type) {
	auto const type = nth<dcon::pop_type_id>(1);
	auto const n0 = nth<dcon::nation_id>(0);
	// With 40 employed out of 40 the condition holds, and a single missing worker makes it fail.
	// The comparison must therefore include equality.
	c.nation.demographics.get(n0, demographics::to_key(*ws, type)) = 40.0f;
	c.nation.demographics.get(n0, demographics::to_employment_key(*ws, type)) = 40.0f;
	EXPECT_TRUE(eval({word(tc::work_available_nation, association_eq), 2}, 0));
	EXPECT_FALSE(eval({word(tc::work_available_nation, association_ne), 2}, 0));
	c.nation.demographics.get(n0, demographics::to_employment_key(*ws, type)) = 39.0f;
	EXPECT_FALSE(eval({word(tc::work_available_nation, association_eq), 2}, 0));
}

TEST_F(leaves_objects, a_cultural_union_needs_a_real_union_group) {
	// Group 0 (cultures 0 and 1) gets identity 0 (nation 0) as its union; culture 3 has no group.
	c.culture_group_set_identity(nth<dcon::culture_group_id>(0), nth<dcon::national_identity_id>(0));
	auto const primary = nth<dcon::pop_id>(4);
	// Despite their names these hold pop slots, not nations. They are passed as `this`, and the
	// nation is found through the province the pop lives in.
	int32_t const in_nation_0 = 0, in_nation_1 = 2; // pops 0 and 2 live in provinces 0 and 2
	auto const node = std::vector<uint16_t>{word(tc::is_cultural_union_pop_this_pop, association_eq)};
	// Culture 1 belongs to group 0, whose union identity is held by nation 0, so only the pop
	// living there matches.
	c.pop.culture[primary] = nth<dcon::culture_id>(1);
	EXPECT_TRUE(eval(node, 4, in_nation_0));
	EXPECT_FALSE(eval(node, 4, in_nation_1));
	c.pop.culture[primary] = nth<dcon::culture_id>(3);
	// Two empty ids would compare equal, so a missing group has to be ruled out before the
	// comparison. The negated form below is then true.
	EXPECT_FALSE(eval(node, 4, in_nation_1)) << "no group against no union";
	EXPECT_TRUE(eval({word(tc::is_cultural_union_pop_this_pop, association_ne)}, 4, in_nation_1));
}

TEST_F(leaves_objects, next_reform_dates_and_signed_taxes) {
	// The fixture spreads the options over three reforms. Putting all four under reform 0 gives it
	// the consecutive option ids 1 to 4.
	for(int32_t o = 0; o < 4; ++o)
		c.reform_option.parent_reform[nth<dcon::reform_option_id>(o)] = nth<dcon::reform_id>(0);
	auto const reform = nth<dcon::reform_id>(0);
	// The payloads are ids too: with option 2 current, only 3 is next.
	c.nation.reforms.get(nth<dcon::nation_id>(0), reform) = dcon::reform_option_id(2);
	c.nation.reforms.get(nth<dcon::nation_id>(1), reform) = dcon::reform_option_id{};
	EXPECT_TRUE(eval({word(tc::is_next_reform_reform_option_nation, association_eq), 3}, 0));
	EXPECT_FALSE(eval({word(tc::is_next_reform_reform_option_nation, association_eq), 2}, 0)) << "the current option is not the next one";
	EXPECT_TRUE(eval({word(tc::is_next_reform_reform_option_nation, association_eq), 1}, 1)) << "with nothing chosen the first option is next";
	EXPECT_FALSE(eval({word(tc::is_next_reform_reform_option_nation, association_eq), 2}, 1));

	// Pop 0 lives in province 0 of nation 0.
	auto const n0 = nth<dcon::nation_id>(0);
	auto const today = ws->current_date;
	struct row {
		uint16_t code;
		sys::date date;
		bool expected;
	};
	// A loss counts up to and including day 1825, while disarmament holds only if its end lies
	// after today. An unset date must fail for both codes and not be taken for a very old or a
	// current one.
	row const rows[] = {
		{tc::has_recently_lost_war_pop, today + (-1825), true},
		{tc::has_recently_lost_war_pop, today + (-1826), false},
		{tc::has_recently_lost_war_pop, sys::date{}, false},
		{tc::is_disarmed_pop, sys::date{}, false},
		{tc::is_disarmed_pop, today, false},
		{tc::is_disarmed_pop, today + 1, true},
	};
	// Each row writes only the date its code reads, so rows do not affect each other.
	for(auto const& r : rows) {
		(r.code == tc::has_recently_lost_war_pop ? c.nation.last_war_loss[n0] : c.nation.disarmed_until[n0]) = r.date;
		EXPECT_EQ(eval({word(r.code, association_eq)}, 0), r.expected) << r.code << " at day " << (r.date - today);
	}

	// The payload for -5 is the word 0xFFFB, which would be 65531 if read as unsigned. The last
	// check catches a tax byte read as unsigned: 251 would be greater than 3, but -5 is not.
	c.nation.rich_tax[n0] = -5;
	EXPECT_TRUE(eval({word(tc::rich_tax_pop, association_eq), uint16_t(int16_t(-5))}, 0));
	EXPECT_TRUE(eval({word(tc::rich_tax_pop, association_gt), uint16_t(int16_t(-6))}, 0));
	EXPECT_FALSE(eval({word(tc::rich_tax_pop, association_gt), 3}, 0));
}

// Armies: province 0 (nation 0), 3 (nation 2 and one without controller), 6 (nation 3), 8 (nation 4).
TEST_F(leaves_objects, armies_count_only_in_the_state_itself_and_an_empty_nation_matches_rebels) {
	EXPECT_TRUE(eval({word(tc::units_in_province_tag_province, association_eq), 3}, 3)) << "identity 2 is held by nation 2";
	// An army without controller also stands in province 3, so an identity without a holder must
	// not match it as if both were the same empty nation.
	EXPECT_FALSE(eval({word(tc::units_in_province_tag_province, association_eq), 5}, 3)) << "identity 4 is held by nobody";
	// An empty `from`, in contrast, does match the army without controller. The two cases differ
	// and cannot share one comparison of ids.
	EXPECT_TRUE(eval({word(tc::country_units_in_state_from_nation, association_eq)}, 1, -1, -1)) << "the army without controller in province 3";
	EXPECT_FALSE(eval({word(tc::country_units_in_state_tag_state, association_eq), 5}, 1)) << "an unheld identity has no armies";
	EXPECT_TRUE(eval({word(tc::country_units_in_state_this_nation, association_eq)}, 1, 2));
	// Nation 0 has an army, but in province 0, which lies outside state 1.
	EXPECT_FALSE(eval({word(tc::country_units_in_state_this_nation, association_eq)}, 1, 0));
	// States 3 and 4 share definition 3; nation 4's army stands in province 8 of state 4.
	EXPECT_TRUE(eval({word(tc::country_units_in_state_this_nation, association_eq)}, 4, 4));
	// The army stands in the other state of the same definition, so a search over the definition's
	// provinces would wrongly find it.
	EXPECT_FALSE(eval({word(tc::country_units_in_state_this_nation, association_eq)}, 3, 4));
	// The general of the army in province 3.
	EXPECT_TRUE(eval({word(tc::unit_has_leader_province, association_eq)}, 3));
	EXPECT_FALSE(eval({word(tc::unit_has_leader_province, association_eq)}, 0));
}

TEST_F(leaves_objects, ownership_and_cores_of_whole_definitions) {
	// The payload is a state definition, not a state: 1 names definition 0.
	EXPECT_TRUE(eval({word(tc::owns_state_nation, association_eq), 1}, 0)) << "definition 0 is provinces 0, 1 and 7 of nation 0";
	EXPECT_FALSE(eval({word(tc::owns_state_nation, association_eq), 4}, 3)) << "province 9 of definition 3 is unowned";
	// Cores of identity 5 on provinces 6 and 8; province 9 (another state's definition share) lacks one.
	for(int32_t p : {6, 8})
		(void)c.create_core(nth<dcon::province_id>(p), nth<dcon::national_identity_id>(5));
	// Definition 3 consists of provinces 6, 8 and 9, and each needs the core. State 3 is asked,
	// yet the missing core in province 9, outside that state, makes it fail.
	EXPECT_FALSE(eval({word(tc::is_core_tag_state, association_eq), 6}, 3));
	(void)c.create_core(nth<dcon::province_id>(9), nth<dcon::national_identity_id>(5));
	EXPECT_TRUE(eval({word(tc::is_core_tag_state, association_eq), 6}, 3));

	// The empty slot itself counts as an empty state, so the code must answer before it reads a
	// row.
	EXPECT_TRUE(eval({word(tc::empty_state, association_eq)}, -1));
	EXPECT_FALSE(eval({word(tc::empty_state, association_eq)}, 0));
	EXPECT_TRUE(eval({word(tc::empty_state, association_ne)}, 0));
	// With the owner removed, owner and `from` are both empty and count as equal here.
	c.state_instance_set_nation(nth<dcon::state_instance_id>(4), dcon::nation_id{});
	EXPECT_TRUE(eval({word(tc::owned_by_state_from_nation, association_eq)}, 4, -1, -1)) << "an unowned state and an empty from";

	// Pop 0 lives in province 0, the capital of state 0; a state without capital has no capital province.
	EXPECT_TRUE(eval({word(tc::is_state_capital_pop, association_eq)}, 0));
	c.state_instance.capital[nth<dcon::state_instance_id>(0)] = dcon::province_id{};
	// The pop's province must be compared with an empty capital without being taken for it.
	EXPECT_FALSE(eval({word(tc::is_state_capital_pop, association_eq)}, 0));
	c.state_instance.owner_focus[nth<dcon::state_instance_id>(0)] = dcon::national_focus_id{};
	EXPECT_TRUE(eval({word(tc::has_national_focus_state, association_eq), 0}, 0)) << "payload 0 names no focus";
}

TEST_F(leaves_objects, regiment_ratio_relation_and_overseas) {
	auto const n0 = nth<dcon::nation_id>(0), n1 = nth<dcon::nation_id>(1);
	// The ratio is 3 to 0 at first, where a fixed large value replaces the division. With 2 on the
	// other side it is 1.5, which a float holds exactly, so equality can be tested.
	c.nation.active_regiments[n0] = 3;
	c.nation.active_regiments[n1] = 0;
	auto ratio = [&](uint16_t assoc, float v) { return std::vector<uint16_t>{word(tc::brigades_compare_province_this_nation, assoc), lo(v), hi(v)}; };
	EXPECT_TRUE(eval(ratio(association_ge, 2.0f), 0, 1)) << "no regiments on the other side: one million";
	c.nation.active_regiments[n1] = 2;
	EXPECT_FALSE(eval(ratio(association_ge, 2.0f), 0, 1));
	EXPECT_TRUE(eval(ratio(association_eq, 1.5f), 0, 1));
	EXPECT_TRUE(eval({word(tc::stronger_army_than_this_nation, association_gt)}, 0, 1));
	EXPECT_FALSE(eval({word(tc::stronger_army_than_this_nation, association_gt)}, 1, 0));

	// The relation of nations 0 and 1 is 50 whichever side asks; pop 2 lives in nation 1, pop 0 in nation 0.
	EXPECT_TRUE(eval({word(tc::relation_this_pop, association_eq), 50}, 0, 2));
	// The relation was created with nation 0 first. Asking from nation 1 must find the same row,
	// so the lookup cannot depend on the order of the pair.
	EXPECT_TRUE(eval({word(tc::relation_this_pop, association_eq), 50}, 1, 0));
	EXPECT_TRUE(eval({word(tc::relation_this_pop, association_eq), 0}, 3, 0)) << "no relation row reads 0";

	// Pop 7 lives in province 7 of nation 0, whose capital is province 0.
	auto const p0 = nth<dcon::province_id>(0), p7 = nth<dcon::province_id>(7);
	// Overseas needs both another continent and another connected region. The three checks use a
	// different continent only, then both, then a different region only; just the second holds.
	c.province.continent[p0] = dcon::modifier_id(1);
	c.province.continent[p7] = dcon::modifier_id(2);
	c.province.connected_region_id[p0] = 4;
	c.province.connected_region_id[p7] = 4;
	EXPECT_FALSE(eval({word(tc::is_overseas_pop, association_eq)}, 7)) << "other continent, same connected region";
	c.province.connected_region_id[p7] = 5;
	EXPECT_TRUE(eval({word(tc::is_overseas_pop, association_eq)}, 7));
	c.province.continent[p7] = dcon::modifier_id(1);
	EXPECT_FALSE(eval({word(tc::is_overseas_pop, association_eq)}, 7));
}

TEST_F(leaves_objects, accepted_culture_of_a_pop_or_of_its_nation) {
	// Pop 2 (culture 2) lives in nation 1, whose primary culture 1 nation 0 accepts.
	auto const n0 = nth<dcon::nation_id>(0);
	c.pop.culture[nth<dcon::pop_id>(2)] = nth<dcon::culture_id>(2);
	c.nation.primary_culture[nth<dcon::nation_id>(1)] = nth<dcon::culture_id>(1);
	c.nation.primary_culture[n0] = nth<dcon::culture_id>(0);
	// Nation 0 accepts exactly culture 1, with all other bits cleared, including the one for its
	// own primary culture 0.
	for(int32_t k = 0; k < eval_test::culture_count; ++k)
		c.nation.accepted_cultures.set(n0, nth<dcon::culture_id>(k), k == 1);
	EXPECT_FALSE(eval({word(tc::is_accepted_culture_nation_this_pop, association_eq)}, 0, 2)) << "the pop's own culture";
	// The state form looks up the nation of the pop given as `this` and tests its primary culture
	// 1, while the nation form above tests the pop's culture 2. The same pop thus gives opposite
	// answers.
	EXPECT_TRUE(eval({word(tc::is_accepted_culture_state_this_pop, association_eq)}, 0, 2)) << "the primary culture of the pop's nation";
	EXPECT_FALSE(eval({word(tc::is_accepted_culture_nation_this_nation, association_eq)}, 0, 0)) << "a primary culture counts only with its bit";
}

TEST_F(leaves_objects, factories_count_in_owned_provinces_or_as_a_construction) {
	// Factories stand in provinces 1 (state 0), 4 (state 2) and the unowned province 9 (definition 3).
	auto state = [](int32_t s) { return nth<dcon::state_instance_id>(s); };
	EXPECT_TRUE(economy::state_has_factory(*ws, state(0)));
	EXPECT_FALSE(economy::state_has_factory(*ws, state(1)));
	// No factory stands in state 3 itself; the construction row alone makes the answer true.
	EXPECT_TRUE(economy::state_has_factory(*ws, state(3))) << "a construction counts";
	EXPECT_FALSE(economy::state_has_factory(*ws, state(4))) << "the factory of province 9 is not the owner's";
	// Province 9 does have a factory of type 0, so the search by type must apply the same
	// ownership rule.
	EXPECT_FALSE(economy::state_has_factory_of_type(*ws, state(4), nth<dcon::factory_type_id>(0)));
	EXPECT_TRUE(economy::state_has_factory_of_type(*ws, state(0), nth<dcon::factory_type_id>(0)));
	// A factory of type 1 exists only in province 4, outside state 0, so the type has to be
	// matched within the state.
	EXPECT_FALSE(economy::state_has_factory_of_type(*ws, state(0), nth<dcon::factory_type_id>(1)));
	// Province 7 has no factory of its own; the answer comes from province 1 of the same state.
	EXPECT_TRUE(eval({word(tc::has_building_factory_province, association_eq)}, 7)) << "province 7 belongs to state 0";
	EXPECT_TRUE(eval({word(tc::has_factories_nation, association_eq)}, 2));
	// Nation 1 owns provinces 2 and 3, and neither holds one of the three factories.
	EXPECT_FALSE(eval({word(tc::has_factories_nation, association_eq)}, 1));
}

} // namespace

} // namespace trigger_eval_leaves_objects_test
