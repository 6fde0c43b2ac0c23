// A node's view reads each payload word as the value its kind in the code table holds: floats and
// 32-bit keys over two words low half first, counts signed or unsigned as their kind says, ids in
// their own width, and a scope's parameter word by the scope's parameter kind.
#include <gtest/gtest.h>

#include <bit>
#include <type_traits>
#include <vector>

#include "script/trigger/eval/leaf_words.hpp"

namespace trigger_eval_leaf_words_test {

namespace {

namespace tc = trigger::codes;
using trigger::leaf_words;

std::vector<uint16_t> node_of(uint16_t code, std::vector<uint16_t> payload) {
	payload.insert(payload.begin(), uint16_t(code | trigger::association_ge));
	return payload;
}
uint16_t low(uint32_t v) { return uint16_t(v & 0xFFFF); }
uint16_t high(uint32_t v) { return uint16_t(v >> 16); }

TEST(trigger_leaf_words, numbers_are_read_as_their_kinds_say) {
	uint32_t const bits = std::bit_cast<uint32_t>(-2.5f);
	auto const infamy = node_of(tc::badboy_nation, {low(bits), high(bits)});
	EXPECT_EQ(leaf_words<tc::badboy_nation>(infamy.data()).get<1>(), -2.5f);
	EXPECT_EQ(leaf_words<tc::badboy_nation>(infamy.data()).code(), infamy[0]);

	// The same word is a large count for the rank and a negative one for the life rating.
	auto const rank = node_of(tc::rank_nation, {0xFFFB});
	auto const life = node_of(tc::life_rating_province, {0xFFFB});
	EXPECT_EQ(leaf_words<tc::rank_nation>(rank.data()).get<1>(), 65531);
	EXPECT_EQ(leaf_words<tc::life_rating_province>(life.data()).get<1>(), -5);
	auto const tax = node_of(tc::rich_tax_nation, {0xFF9C});
	EXPECT_EQ(leaf_words<tc::rich_tax_nation>(tax.data()).get<1>(), -100);

	// Values at the second and third word: a relation's identity, a loyalty's province, count and
	// ideology, a variable after its float.
	auto const relation = node_of(tc::relation_tag_nation, {0xFF9C, 4});
	leaf_words<tc::relation_tag_nation> const r(relation.data());
	EXPECT_EQ(r.get<1>(), -100);
	EXPECT_EQ(r.get<2>(), dcon::national_identity_id(4));
	EXPECT_EQ(r.slot<2>().index, 3);
	auto const loyalty = node_of(tc::party_loyalty_nation_province_id, {7, 0xFFF6, 2});
	leaf_words<tc::party_loyalty_nation_province_id> const l(loyalty.data());
	EXPECT_EQ(l.get<1>(), dcon::province_id(7));
	EXPECT_EQ(l.get<2>(), -10);
	EXPECT_EQ(l.get<3>(), dcon::ideology_id(2));
	auto const variable = node_of(tc::check_variable, {low(bits), high(bits), 9});
	EXPECT_EQ(leaf_words<tc::check_variable>(variable.data()).get<1>(), -2.5f);
	EXPECT_EQ(leaf_words<tc::check_variable>(variable.data()).get<3>(), dcon::national_variable_key(9));
}

TEST(trigger_leaf_words, ids_are_read_in_their_own_width) {
	// A 16-bit id takes the whole word, an 8-bit id (a religion, a focus) its low byte.
	auto const culture = node_of(tc::is_primary_culture_nation, {0x0103});
	auto const religion = node_of(tc::religion_pop, {0x0103});
	auto const focus = node_of(tc::has_national_focus_state, {0x0205});
	EXPECT_EQ(leaf_words<tc::is_primary_culture_nation>(culture.data()).get<1>(), dcon::culture_id(0x0103));
	EXPECT_EQ(leaf_words<tc::religion_pop>(religion.data()).get<1>(), dcon::religion_id(3));
	EXPECT_EQ(leaf_words<tc::religion_pop>(religion.data()).slot<1>().index, 2);
	EXPECT_EQ(leaf_words<tc::has_national_focus_state>(focus.data()).get<1>(), dcon::national_focus_id(5));

	// Id 0 is the empty slot; a province id is a slot of the province kind.
	auto const owns = node_of(tc::owns_nation, {0});
	auto const s = leaf_words<tc::owns_nation>(owns.data()).slot<1>();
	static_assert(std::is_same_v<decltype(s), trigger::one_of<trigger::code_kind::province> const>);
	EXPECT_EQ(s.index, -1);
}

TEST(trigger_leaf_words, keys_stored_less_one_read_back_as_keys) {
	// A text key or unit name id is stored less one over two words, so that none (all ones) is 0.
	auto const party = node_of(tc::ruling_party_nation, {0xFFFF, 0xFFFF});
	EXPECT_EQ(leaf_words<tc::ruling_party_nation>(party.data()).get<1>(), dcon::text_key(0));
	uint32_t const name = 0x00012344;
	auto const leader = node_of(tc::has_leader_nation, {low(name), high(name)});
	EXPECT_EQ(leaf_words<tc::has_leader_nation>(leader.data()).get<1>(), dcon::unit_name_id(0x00012345));
}

TEST(trigger_leaf_words, scope_parameters_are_read_by_the_scope_kind) {
	std::vector<uint16_t> const tag{trigger::scope_code::tag_scope, 2, 6};
	std::vector<uint16_t> const province{trigger::scope_code::integer_scope, 2, 0x1234};
	std::vector<uint16_t> const state{trigger::scope_code::x_provinces_in_variable_region, 2, 11};
	std::vector<uint16_t> const region{trigger::scope_code::x_provinces_in_variable_region_proper, 2, 12};
	EXPECT_EQ(leaf_words<tc::tag_scope>(tag.data()).parameter(), dcon::national_identity_id(6));
	EXPECT_EQ(leaf_words<tc::integer_scope>(province.data()).parameter(), dcon::province_id(0x1234));
	EXPECT_EQ(trigger::scope_parameter<tc::x_provinces_in_variable_region>(state.data()), dcon::state_definition_id(11));
	EXPECT_EQ(trigger::scope_parameter<tc::x_provinces_in_variable_region_proper>(region.data()), dcon::region_id(12));
	EXPECT_EQ(leaf_words<tc::tag_scope>(tag.data()).scope(), tag.data());
}

} // namespace

} // namespace trigger_eval_leaf_words_test
