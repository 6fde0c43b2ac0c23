// Scalar meaning of the evaluator's core, of codes 0-31 and of the scopes, against hand-computed
// answers on the small test world; value modifiers; the hand-over of scopes between the forms.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <limits>
#include <vector>

#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/lanes.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace trigger_eval_evaluator_test {

namespace {

namespace tc = trigger::codes;

using namespace trigger;
using eval_test::nth;
using words = std::vector<uint16_t>;

constexpr uint16_t eq = association_eq, gt = association_gt, ge = association_ge, lt = association_lt,
				   le = association_le, ne = association_ne;
constexpr uint16_t np = no_payload;
constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();

bool run(sys::state const& ws, words const& node, int32_t p, int32_t t = -1, int32_t f = -1) {
	return scalar_trigger_functions[node[0] & code_mask](node.data(), ws, p, t, f);
}
// A scope node with its size word filled in.
words scope(uint16_t code_word, words members, int32_t parameter = -1) {
	words node{code_word, 0};
	if(parameter >= 0)
		node.push_back(uint16_t(parameter));
	node.insert(node.end(), members.begin(), members.end());
	node[1] = uint16_t(node.size() - 1);
	return node;
}
words concat(std::initializer_list<words> parts) {
	words r;
	for(auto const& p : parts)
		r.insert(r.end(), p.begin(), p.end());
	return r;
}
words float_payload(uint16_t code_word, float f) {
	auto const bits = std::bit_cast<uint32_t>(f);
	return {code_word, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}
words is_port(uint16_t assoc = eq) { return {uint16_t(tc::port_province | assoc | np)}; }
words life_rating_at_least(uint16_t rating) { return {uint16_t(tc::life_rating_province | ge), rating}; }

struct core : ::testing::Test {
	std::unique_ptr<sys::state> world = eval_test::make_world();
	sys::state& ws = *world;
	dcon::data_container& c = ws.container;

	void set_life_ratings(std::initializer_list<std::pair<int32_t, uint8_t>> values) {
		for(int32_t p = 0; p < eval_test::province_count; ++p)
			c.province.life_rating[nth<dcon::province_id>(p)] = 0;
		for(auto [p, v] : values)
			c.province.life_rating[nth<dcon::province_id>(p)] = v;
	}
};

// ---- the core: keys, combiners, associations ----

TEST_F(core, key_zero_is_false_for_every_slot_triple) {
	for(int32_t p : {-1, 0, 3})
		for(int32_t t : {-1, 2})
			EXPECT_FALSE(evaluate(ws, dcon::trigger_key{}, p, t, -1));
}

TEST_F(core, empty_scopes_and_member_combination) {
	EXPECT_TRUE(run(ws, scope(scope_code::generic_scope, {}), 0));
	EXPECT_FALSE(run(ws, scope(or_generic_scope, {}), 0));
	set_life_ratings({{1, 120}});
	c.province.is_coast.set(nth<dcon::province_id>(1), false);
	// A nested scope is skipped by its size word; the parameter word of 782 is no member.
	auto const nested = concat({scope(or_generic_scope, concat({is_port(), life_rating_at_least(100)})), is_port(ne)});
	EXPECT_TRUE(run(ws, scope(scope_code::generic_scope, nested), 1));
	EXPECT_FALSE(run(ws, scope(scope_code::generic_scope, concat({nested, is_port()})), 1));
	EXPECT_TRUE(run(ws, scope(scope_code::integer_scope, life_rating_at_least(100), 2), -1));
	EXPECT_FALSE(run(ws, scope(scope_code::integer_scope, life_rating_at_least(100), 3), -1));
}

TEST_F(core, associations_and_the_yes_no_rule) {
	set_life_ratings({{0, 50}});
	c.province.is_coast.set(nth<dcon::province_id>(0), true);
	struct row {
		uint16_t assoc;
		uint16_t payload;
		bool numeric;
		bool yes_no;
	};
	// life rating 50 against the payload; is_coast (true) under the association.
	for(auto r : {row{0x0000, 50, true, true}, row{0x7000, 51, false, true}, row{eq, 50, true, true},
			row{gt, 50, false, false}, row{ge, 49, true, true}, row{lt, 51, true, false}, row{le, 50, true, true},
			row{ne, 50, false, false}}) {
		EXPECT_EQ(run(ws, {uint16_t(tc::life_rating_province | r.assoc), r.payload}, 0), r.numeric) << r.assoc;
		EXPECT_EQ(run(ws, {uint16_t(tc::port_province | r.assoc | np)}, 0), r.yes_no) << r.assoc;
	}
}

TEST_F(core, comparison_functions_follow_their_operand_types) {
	EXPECT_FALSE(compare_values_float(eq, nan_f, nan_f));
	EXPECT_TRUE(compare_values_float(ne, nan_f, 1.0f));
	for(uint16_t a : {gt, ge, lt, le, uint16_t(0)})
		EXPECT_FALSE(compare_values_float(a, nan_f, 0.0f)) << a;
	EXPECT_TRUE(compare_values_float(eq, -0.0f, 0.0f));
	EXPECT_TRUE(compare_values_ushort(gt, uint16_t(0xFFFF), uint16_t(1)));
	EXPECT_TRUE(compare_values_uchar_short(gt, uint8_t(200), int16_t(-1)));
	EXPECT_TRUE(compare_values_char_short(lt, int8_t(-1), int16_t(0)));
	EXPECT_TRUE(compare_values_float_short(eq, -5.0f, int16_t(-5)));
	EXPECT_TRUE(compare_values_int_ushort(gt, int32_t(70000), uint16_t(0xFFFF)));
	// Four lanes: the unsigned payload stays 65535.
	auto const m = compare_values_ushort(lt, ve::int_vector(1, 65535, 0, 70000), uint16_t(0xFFFF));
	EXPECT_EQ(m.bits(), 0b0101u);
	EXPECT_FALSE(test_always(ne));
	EXPECT_TRUE(test_always(0x7000));
	EXPECT_TRUE(test_never(ne));
	EXPECT_FALSE(test_never(le));
}

TEST(lane_reads, widening_loads_keep_the_sign_of_their_type) {
	int8_t const s8[4] = {-128, -1, 0, 127};
	uint8_t const u8[4] = {0, 1, 200, 255};
	int16_t const s16[4] = {-32768, -1, 1, 32767};
	uint16_t const u16[4] = {0, 1, 40000, 65535};
	for(int k = 0; k < 4; ++k) {
		EXPECT_EQ(ve::load4_widened(s8)[k], s8[k]);
		EXPECT_EQ(ve::load4_widened(u8)[k], u8[k]);
		EXPECT_EQ(ve::load4_widened(s16)[k], s16[k]);
		EXPECT_EQ(ve::load4_widened(u16)[k], u16[k]);
	}
	// Rows 4-7 and 8-11 of a bit row: the high nibble of byte 0 and the low nibble of byte 1.
	uint8_t const bits[2] = {0b1010'0000, 0b0000'0110};
	EXPECT_EQ(ve::load_bit_nibble(bits, 4).bits(), 0b1010u);
	EXPECT_EQ(ve::load_bit_nibble(bits, 8).bits(), 0b0110u);
}

// A bit column and a byte column read through four gathered rows answer, lane by lane, as the
// single-row reads do for the id of each row index: the null row, rows on both sides of byte
// boundaries, repeated rows, and (for 16-bit ids) an index the id type wraps to the null id.
template<typename Id, uint32_t capacity>
void expect_gathered_reads_match_get(std::vector<ve::int_vector> const& cases) {
	auto bits = std::make_unique<dcon::bit_column<Id, capacity>>();
	auto bytes = std::make_unique<dcon::column<uint8_t, Id, capacity>>();
	for(uint32_t r = 0; r < capacity; ++r) {
		bits->set(Id::from_index(int32_t(r)), ((r * 2654435761u) >> 13) % 3 != 0);
		(*bytes)[Id::from_index(int32_t(r))] = uint8_t(r * 37 + 1);
	}
	// The raw bit and value just past the rows, which an index wrapped by a 16-bit id must not reach.
	dcon::bit_vector_set(bits->bits(), int32_t(capacity), true);
	bytes->rows()[capacity] = 255;
	for(auto const& idx : cases) {
		uint32_t expected = 0;
		for(int32_t k = 0; k < 4; ++k)
			expected |= uint32_t(bits->get(Id::from_index(idx[k]))) << k;
		EXPECT_EQ(read(gath{idx}, *bits).bits(), expected) << idx[0] << ' ' << idx[1] << ' ' << idx[2] << ' ' << idx[3];
		ve::int_vector const values = read(gath{idx}, *bytes);
		for(int32_t k = 0; k < 4; ++k)
			EXPECT_EQ(values[k], (*bytes)[Id::from_index(idx[k])]) << idx[k];
	}
}
TEST(lane_reads, gathered_reads_match_the_single_row_read) {
	std::vector<ve::int_vector> cases = {ve::int_vector(-1, 0, 1, 2), ve::int_vector(7, 8, 15, 16), ve::int_vector(-1),
		ve::int_vector(3, 3, -1, 3), ve::int_vector(64, 63, 1000, 999), ve::int_vector(65534, 65535, 0, 65533)};
	for(int32_t k = 0; k < 64; ++k)
		cases.push_back(ve::int_vector(k * 7 % 65534, k * 131 % 65534, k * 1009 % 65534, k * 40009 % 65534));
	expect_gathered_reads_match_get<dcon::typed_id<struct gathered_bits16_tag, uint16_t>, 65535>(cases);
	cases.push_back(ve::int_vector(65536, 65535, 65537, 65536 + 8));
	expect_gathered_reads_match_get<dcon::typed_id<struct gathered_bits32_tag, uint32_t>, 65599>(cases);
}

TEST_F(core, the_none_and_spare_codes_hold_under_any_association) {
	using trigger::association_shift;
	uint16_t const none = trigger::codes::none, spare = trigger::codes::spare_always_true;
	for(uint16_t a = 0; a < 8; ++a) {
		EXPECT_TRUE(run(ws, {uint16_t(none | (a << association_shift) | np)}, -1));
		EXPECT_TRUE(run(ws, {uint16_t(spare | (a << association_shift) | np)}, -1));
		EXPECT_EQ(contiguous_trigger_functions[spare](words{uint16_t(spare | (a << association_shift))}.data(), ws,
					  contiguous_slots(0), contiguous_slots(0), -1)
					  .bits(),
			0xFu);
	}
}

TEST_F(core, stored_conditions_keep_the_slots_and_apply_the_yes_no_rule) {
	c.province.is_coast.set(nth<dcon::province_id>(4), true);
	c.province.is_coast.set(nth<dcon::province_id>(5), false);
	EXPECT_TRUE(run(ws, {uint16_t(tc::test | eq), 1}, 4));
	EXPECT_FALSE(run(ws, {uint16_t(tc::test | eq), 1}, 5));
	EXPECT_TRUE(run(ws, {uint16_t(tc::test | ne), 1}, 5));
	// A scripted condition whose body was empty (key 0): false under eq, true under ne.
	auto const empty = c.create_stored_trigger();
	EXPECT_FALSE(run(ws, {uint16_t(tc::test | eq), empty.value}, 4));
	EXPECT_TRUE(run(ws, {uint16_t(tc::test | ne), empty.value}, 4));
}

// ---- codes 1 to 31 ----

TEST_F(core, calendar_tests_ignore_the_slots) {
	ws.current_date = sys::date(1); // the first day of the start year
	int32_t const year = ws.current_date.to_ymd(ws.start_date).year;
	for(int32_t p : {-1, 0, 7}) {
		EXPECT_TRUE(run(ws, {uint16_t(tc::year | ge), uint16_t(year)}, p));
		EXPECT_FALSE(run(ws, {uint16_t(tc::year | ge), uint16_t(year + 1)}, p));
		EXPECT_TRUE(run(ws, {uint16_t(tc::month | eq), 1}, p));
	}
}

TEST_F(core, rank_puts_the_payload_on_the_left) {
	auto const n = nth<dcon::nation_id>(0);
	for(auto [rank, assoc, want] : {std::tuple{uint16_t(8), ge, true}, std::tuple{uint16_t(0), ge, true},
			std::tuple{uint16_t(9), ge, false}, std::tuple{uint16_t(8), gt, false}, std::tuple{uint16_t(7), gt, true}}) {
		c.nation.rank[n] = rank;
		EXPECT_EQ(run(ws, {uint16_t(tc::rank_nation | assoc), 8}, 0), want) << rank;
	}
}

TEST_F(core, empty_adjacent_state_counts_unowned_land_only) {
	// Province 0 borders unowned land 9; province 2's only unowned neighbour is sea 11; province 8
	// reaches 9 over an impassable border, which still counts.
	EXPECT_TRUE(run(ws, {uint16_t(tc::has_empty_adjacent_state_province | eq | np)}, 0));
	EXPECT_FALSE(run(ws, {uint16_t(tc::has_empty_adjacent_state_province | eq | np)}, 2));
	EXPECT_TRUE(run(ws, {uint16_t(tc::has_empty_adjacent_state_province | eq | np)}, 8));
	// State 0 (provinces 0, 1, 7 of nation 0) borders 9; state 1 (2, 3) borders nothing unowned.
	EXPECT_TRUE(run(ws, {uint16_t(tc::has_empty_adjacent_state_state | eq | np)}, 0));
	EXPECT_FALSE(run(ws, {uint16_t(tc::has_empty_adjacent_state_state | eq | np)}, 1));
	// Giving province 0 to nation 1 takes it out of state 0's walk, and 1 and 7 border no unowned land.
	c.province_ownership_set_nation(nth<dcon::province_id>(0), nth<dcon::nation_id>(1));
	EXPECT_FALSE(run(ws, {uint16_t(tc::has_empty_adjacent_state_state | eq | np)}, 0));
}

TEST_F(core, state_id_guards_ids_beyond_the_province_count) {
	// Payload 0 (no province): the null definition matches provinces beyond the count only.
	EXPECT_TRUE(run(ws, {uint16_t(tc::state_id_province | eq), 0}, 30));
	EXPECT_FALSE(run(ws, {uint16_t(tc::state_id_province | eq), 0}, 0));
	EXPECT_TRUE(run(ws, {uint16_t(tc::state_id_province | eq), 2}, 7)); // provinces 1 and 7 share definition 0
	EXPECT_FALSE(run(ws, {uint16_t(tc::state_id_province | eq), 3}, 7));
	EXPECT_TRUE(run(ws, {uint16_t(tc::state_id_state | eq), 7}, 3)); // province 6 in definition 3, state 3
	EXPECT_FALSE(run(ws, {uint16_t(tc::state_id_state | eq), 0}, 3));
	EXPECT_FALSE(run(ws, {uint16_t(tc::state_id_state | eq), 400}, 3));
}

TEST_F(core, unemployment_is_zero_without_employable_people_or_size) {
	auto const n = nth<dcon::nation_id>(0);
	c.nation.demographics.get(n, demographics::key(demographics::employable)) = 0.0f;
	c.nation.demographics.get(n, demographics::key(demographics::employed)) = 5.0f;
	EXPECT_TRUE(run(ws, float_payload(14 | ge, 0.0f), 0));
	EXPECT_FALSE(run(ws, float_payload(14 | gt, 0.0f), 0));
	c.nation.demographics.get(n, demographics::key(demographics::employable)) = 20.0f;
	EXPECT_TRUE(run(ws, float_payload(14 | eq, 0.75f), 0));
	// A pop of size 0 whose type has unemployment counts as 0, not NaN.
	auto const pop = nth<dcon::pop_id>(3);
	c.pop.poptype[pop] = nth<dcon::pop_type_id>(0);
	c.pop.size[pop] = 0.0f;
	EXPECT_TRUE(run(ws, float_payload(17 | eq, 0.0f), 3));
	c.pop.size[pop] = 100.0f;
	c.pop.employment[pop] = 25.0f;
	EXPECT_TRUE(run(ws, float_payload(17 | eq, 0.75f), 3));
	c.pop.poptype[pop] = nth<dcon::pop_type_id>(1); // no unemployment
	EXPECT_TRUE(run(ws, float_payload(17 | eq, 0.0f), 3));
}

TEST_F(core, independence_and_minorities) {
	EXPECT_FALSE(run(ws, {uint16_t(tc::is_independant_nation | eq | np)}, 1)); // vassal of nation 0
	EXPECT_TRUE(run(ws, {uint16_t(tc::is_independant_nation | ne | np)}, 1));
	EXPECT_TRUE(run(ws, {uint16_t(tc::is_independant_nation | eq | np)}, 0));
	// Unowned province 9 with population has a minority; with none it has not.
	auto const p9 = nth<dcon::province_id>(9);
	c.province.demographics.get(p9, demographics::key(demographics::total)) = 10.0f;
	EXPECT_TRUE(run(ws, {uint16_t(tc::has_national_minority_province | eq | np)}, 9));
	c.province.demographics.get(p9, demographics::key(demographics::total)) = 0.0f;
	EXPECT_FALSE(run(ws, {uint16_t(tc::has_national_minority_province | eq | np)}, 9));
	// Nation 5 has no primary culture and a population.
	c.nation.demographics.get(nth<dcon::nation_id>(5), demographics::key(demographics::total)) = 3.0f;
	EXPECT_TRUE(run(ws, {uint16_t(tc::has_national_minority_nation | eq | np)}, 5));
}

TEST_F(core, government_compares_the_low_byte_and_a_pop_reads_its_owner) {
	c.nation.government_type[nth<dcon::nation_id>(1)] = dcon::government_type_id(2);
	EXPECT_TRUE(run(ws, {uint16_t(tc::government_nation | eq), 0x0102}, 1));
	// Pop 2 lives in province 2 (nation 1); pop 9 in unowned province 9 reads government 0.
	EXPECT_TRUE(run(ws, {uint16_t(tc::government_pop | eq), 2}, 2));
	EXPECT_TRUE(run(ws, {uint16_t(tc::government_pop | eq), 0}, 9));
}

// ---- scopes ----

TEST_F(core, iterating_scopes_over_empty_sets_are_false) {
	// Nation 5 owns no province and no state; province 13 has no pops.
	for(uint16_t flags : {uint16_t(0), is_existence_scope}) {
		EXPECT_FALSE(run(ws, scope(scope_code::x_owned_province_scope_nation | flags, {}), 5));
		EXPECT_FALSE(run(ws, scope(scope_code::x_state_scope | flags, {}), 5));
		EXPECT_FALSE(run(ws, scope(scope_code::x_pop_scope_province | flags, {}), 13));
	}
}

TEST_F(core, iterating_scopes_decide_on_real_candidates_only) {
	// Nation 1 owns provinces 2 and 3: a group of two whose dead lanes would fail "is a port".
	c.province.is_coast.set(nth<dcon::province_id>(2), true);
	c.province.is_coast.set(nth<dcon::province_id>(3), true);
	EXPECT_TRUE(run(ws, scope(scope_code::x_owned_province_scope_nation, is_port()), 1));
	c.province.is_coast.set(nth<dcon::province_id>(3), false);
	EXPECT_FALSE(run(ws, scope(scope_code::x_owned_province_scope_nation, is_port()), 1));
	EXPECT_TRUE(run(ws, scope(scope_code::x_owned_province_scope_nation | is_existence_scope, is_port()), 1));
	// Province 1's neighbours are 0 and 2; province 9 reaches only 0 (its border with 8 is impassable).
	set_life_ratings({{8, 200}});
	EXPECT_FALSE(run(ws, scope(scope_code::x_neighbor_province_scope | is_existence_scope, life_rating_at_least(100)), 9));
	set_life_ratings({{0, 200}});
	EXPECT_TRUE(run(ws, scope(scope_code::x_neighbor_province_scope | is_existence_scope, life_rating_at_least(100)), 9));
}

TEST_F(core, war_enemies_great_powers_and_all_countries) {
	// Nation 0 fights nation 2 in two wars and nation 3 in the second: enemies 2, 2, 3 ("rank at most 5").
	c.nation.rank[nth<dcon::nation_id>(2)] = 5;
	c.nation.rank[nth<dcon::nation_id>(3)] = 5;
	EXPECT_TRUE(run(ws, scope(scope_code::x_war_countries_scope_nation, {uint16_t(tc::rank_nation | ge), 5}), 0));
	c.nation.rank[nth<dcon::nation_id>(3)] = 9;
	EXPECT_FALSE(run(ws, scope(scope_code::x_war_countries_scope_nation, {uint16_t(tc::rank_nation | ge), 5}), 0));
	// Great powers in rank order are 0, 2, 1, cut at great_nations_count = 2: nation 1 is not visited.
	for(int32_t n = 0; n < eval_test::nation_count; ++n)
		c.nation.rank[nth<dcon::nation_id>(n)] = uint16_t(n == 1 ? 20 : 1);
	EXPECT_TRUE(run(ws, scope(scope_code::x_greater_power_scope, {uint16_t(tc::rank_nation | ge), 10}), -1));
	ws.defines.great_nations_count = 3.9f;
	EXPECT_FALSE(run(ws, scope(scope_code::x_greater_power_scope, {uint16_t(tc::rank_nation | ge), 10}), -1));
	// Every country skips nation 5, which owns nothing.
	c.nation.rank[nth<dcon::nation_id>(1)] = 1;
	c.nation.rank[nth<dcon::nation_id>(5)] = 20;
	EXPECT_TRUE(run(ws, scope(scope_code::x_country_scope, {uint16_t(tc::rank_nation | ge), 10}), -1));
}

TEST_F(core, state_neighbours_include_the_states_own_provinces) {
	// State 1 holds provinces 2 and 3 (2 borders 3): 3 is among the candidates of 2 and vice versa.
	set_life_ratings({{3, 200}});
	auto const any_rated = scope(scope_code::x_neighbor_province_scope_state | is_existence_scope, life_rating_at_least(100));
	EXPECT_TRUE(run(ws, any_rated, 1));
	set_life_ratings({{11, 200}}); // the sea zone beside province 2
	EXPECT_TRUE(run(ws, any_rated, 1));
	set_life_ratings({{6, 200}});
	EXPECT_FALSE(run(ws, any_rated, 1));
}

// A slot whose index lies outside the rows of the kind its code reads it as (an event's from holding
// another kind, a stale id) reads as the empty slot, whatever the column holds past the last row:
// the main slot by the code's declared kind, `this` and `from` by the kinds the rows fix.
TEST_F(core, slots_outside_their_kinds_rows_read_as_empty) {
	int32_t const past_nations = eval_test::nation_count + 1;
	int32_t const past_provinces = eval_test::province_count + 2;
	// What the columns hold past the last row: what an unguarded read would see.
	c.nation.rank[nth<dcon::nation_id>(past_nations)] = 5;
	c.nation.prestige[nth<dcon::nation_id>(past_nations)] = 100.0f;
	c.province.is_coast.set(nth<dcon::province_id>(past_provinces), true);
	c.nation.prestige[nth<dcon::nation_id>(0)] = 1.0f;
	c.nation.rank[nth<dcon::nation_id>(0)] = 3;
	words const rank_5 = {uint16_t(tc::rank_nation | eq), 5};
	words const port = is_port();
	words const above_this = {uint16_t(tc::prestige_this_nation | ge)};
	words const above_from = {uint16_t(tc::prestige_from_nation | ge)};
	struct slot_case {
		char const* what;
		words const& node;
		int32_t p, t, f;
		bool expected;
	};
	for(auto const& k : {
			slot_case{"main past the nations", rank_5, past_nations, -1, -1, false},
			slot_case{"main far past the nations", rank_5, 1 << 24, -1, -1, false},
			slot_case{"main past the provinces", port, past_provinces, -1, -1, false},
			slot_case{"this past the nations", above_this, 0, past_nations, -1, true},
			slot_case{"from past the nations", above_from, 0, -1, past_nations, true},
			slot_case{"from far past the nations", above_from, 0, -1, 1 << 24, true},
		}) {
		EXPECT_EQ(run(ws, k.node, k.p, k.t, k.f), k.expected) << k.what;
	}
	// Gathered primaries: each lane on its own.
	gathered_slots const g(ve::int_vector(past_nations, 0, 1 << 24, -1));
	EXPECT_EQ(gathered_trigger_functions[tc::rank_nation](rank_5.data(), ws, g, -1, -1).bits(), 0b0000u);
	words const rank_3 = {uint16_t(tc::rank_nation | eq), 3};
	EXPECT_EQ(gathered_trigger_functions[tc::rank_nation](rank_3.data(), ws, g, -1, -1).bits(), 0b0010u);
	words const rank_0 = {uint16_t(tc::rank_nation | eq), 0};
	EXPECT_EQ(gathered_trigger_functions[tc::rank_nation](rank_0.data(), ws, g, -1, -1).bits(), 0b1101u);
}

TEST_F(core, slot_changing_scopes_and_missing_targets) {
	set_life_ratings({{10, 200}});
	EXPECT_EQ(first_adjacent_sea_zone(ws, nth<dcon::province_id>(0)), nth<dcon::province_id>(10));
	EXPECT_FALSE(first_adjacent_sea_zone(ws, nth<dcon::province_id>(1)));
	EXPECT_EQ(first_adjacent_sea_zone(ws, nth<dcon::province_id>(10)), nth<dcon::province_id>(10));
	EXPECT_TRUE(run(ws, scope(scope_code::sea_zone_scope, life_rating_at_least(100)), 0));
	// An unowned province's owner is the empty slot: a flag test fails, "at least 0" holds.
	EXPECT_FALSE(run(ws, scope(scope_code::owner_scope_province, {uint16_t(tc::is_slave_nation | eq | np)}), 9));
	EXPECT_TRUE(run(ws, scope(scope_code::owner_scope_province, {uint16_t(tc::rank_nation | le), 0}), 9));
	// Identity 5 is unheld: its members see the empty primary (rank 0); identity 4 is nation 3's.
	c.nation.rank[nth<dcon::nation_id>(3)] = 3;
	EXPECT_TRUE(run(ws, scope(scope_code::tag_scope, {uint16_t(tc::rank_nation | eq), 0}, 5), 1));
	EXPECT_TRUE(run(ws, scope(scope_code::tag_scope, {uint16_t(tc::rank_nation | eq), 3}, 4), 1));
	// Nation 1's overlord is nation 0; nation 2 has none.
	c.nation.rank[nth<dcon::nation_id>(0)] = 1;
	EXPECT_TRUE(run(ws, scope(scope_code::overlord_scope, {uint16_t(tc::rank_nation | eq), 1}), 1));
	EXPECT_FALSE(run(ws, scope(scope_code::overlord_scope, {uint16_t(tc::rank_nation | eq), 1}), 2));
	// Independence reads the rebel faction in `from`, whatever the primary.
	c.nation.rank[nth<dcon::nation_id>(2)] = 2;
	EXPECT_TRUE(run(ws, scope(scope_code::independence_scope, {uint16_t(tc::rank_nation | eq), 2}), -1, -1, 0));
	EXPECT_FALSE(run(ws, scope(scope_code::independence_scope, {uint16_t(tc::rank_nation | eq), 2}), 2, -1, 1));
}

// The hand-over table: which slots the members of a scope see in each four-lane form. The member
// "rank = k" (eq) identifies the nation; ranks are the nation's index + 1.
TEST_F(core, scopes_hand_over_to_the_form_of_their_new_primary) {
	for(int32_t n = 0; n < eval_test::nation_count; ++n)
		c.nation.rank[nth<dcon::nation_id>(n)] = uint16_t(n + 1);
	auto member = [](uint16_t rank) { return words{uint16_t(tc::rank_nation | eq), rank}; };
	auto this_scope = [&](uint16_t r) { return scope(scope_code::this_scope_nation, member(r)); };
	auto from_scope = [&](uint16_t r) { return scope(scope_code::from_scope_nation, member(r)); };
	auto tag_scope = [&](uint16_t r) { return scope(scope_code::tag_scope, member(r), 4); }; // nation 3
	auto owner_scope = [&](uint16_t r) { return scope(scope_code::owner_scope_province, member(r)); };
	struct row {
		char const* what;
		words node;
		uint32_t contiguous, contiguous_this, gathered, gathered_contiguous_this, broadcast;
	};
	// Primary block 0 (provinces 0-3: owners 0, 0, 1, 1), `this` block/single 0 (nations 0-3 / 0),
	// gathered primaries (2, 3, 4, 5) (owners 1, 1, 2, 2), from 3.
	for(auto const& r : {
			row{"this is nation 1", this_scope(2), 0b0010, 0b0010, 0b0000, 0b0010, 0b0000},
			row{"this is nation 0", this_scope(1), 0b0001, 0b0001, 0b1111, 0b0001, 0b1111},
			row{"from is nation 3", from_scope(4), 0b1111, 0b1111, 0b1111, 0b1111, 0b1111},
			row{"tag held by nation 3", tag_scope(4), 0b1111, 0b1111, 0b1111, 0b1111, 0b1111},
			row{"owner is nation 1", owner_scope(2), 0b1100, 0b0000, 0b0011, 0b0011, 0b0000},
			row{"owner is nation 0", owner_scope(1), 0b0011, 0b1111, 0b0000, 0b0000, 0b1111},
		}) {
		uint16_t const* n = r.node.data();
		uint16_t const code = n[0] & code_mask;
		gathered_slots const g(ve::int_vector(2, 3, 4, 5));
		EXPECT_EQ(contiguous_trigger_functions[code](n, ws, contiguous_slots(0), contiguous_slots(0), 3).bits(), r.contiguous) << r.what;
		EXPECT_EQ(contiguous_this_trigger_functions[code](n, ws, 0, contiguous_slots(0), 3).bits(), r.contiguous_this) << r.what;
		EXPECT_EQ(gathered_trigger_functions[code](n, ws, g, 0, 3).bits(), r.gathered) << r.what;
		EXPECT_EQ(gathered_contiguous_this_trigger_functions[code](n, ws, g, contiguous_slots(0), 3).bits(),
			r.gathered_contiguous_this)
			<< r.what;
		EXPECT_EQ(broadcast_trigger_functions[code](n, ws, 0, 0, 3).bits(), r.broadcast) << r.what;
	}
}

TEST_F(core, any_core_holder_of_any_owned_province_as_the_province_walk_finds_it) {
	// "any owned province has a core holder that ...": the holders repeat over the provinces and are
	// tested once each. A second member that always holds keeps the walk province by province: the
	// same answer, for every nation, `this` pop and combination of any and every.
	c.nation.is_civilized.set(nth<dcon::nation_id>(0), true);
	c.nation.is_civilized.set(nth<dcon::nation_id>(1), false);
	words const always = scope(scope_code::generic_scope, {});
	words const civilized = {uint16_t(tc::civilized_nation | eq | np)};
	words const culture_of_this = {uint16_t(tc::is_primary_culture_nation_this_pop | eq | np)};
	std::vector<words> const tests = {{}, civilized, {uint16_t(tc::civilized_nation | ne | np)}, culture_of_this,
		concat({culture_of_this, civilized}), scope(or_generic_scope, concat({culture_of_this, civilized}))};
	size_t held = 0;
	size_t failed = 0;
	for(auto const& members : tests) {
		for(uint16_t outer : {uint16_t(0), is_existence_scope}) {
			for(uint16_t inner : {uint16_t(0), is_existence_scope}) {
				auto const any_core = scope(scope_code::x_core_scope_province | inner, members);
				auto const direct = scope(scope_code::x_owned_province_scope_nation | outer, any_core);
				auto const walked = scope(scope_code::x_owned_province_scope_nation | outer, concat({any_core, always}));
				for(int32_t n = 0; n < eval_test::nation_count; ++n) {
					for(int32_t t : {-1, 0, 4, 9}) {
						bool const r = run(ws, direct, n, t);
						EXPECT_EQ(r, run(ws, walked, n, t)) << "nation " << n << ", this " << t << ", flags " << outer << "/" << inner;
						(r ? held : failed) += 1;
					}
				}
			}
		}
	}
	EXPECT_GT(held, 0u);
	EXPECT_GT(failed, 0u);
}

TEST_F(core, what_a_scope_reads_of_this_is_listed_per_code) {
	words const core_of_this_province = {uint16_t(tc::is_core_province_this_province | eq | np)};
	words const core_of_this_nation = {uint16_t(tc::is_core_province_this_nation | eq | np)};
	words const culture_of_this = {uint16_t(tc::is_primary_culture_nation_this_province | eq | np)};
	words const civilized = {uint16_t(tc::civilized_nation | eq | np)};
	words const literacy_of_this_pop = scope(tc::this_scope_pop, float_payload(uint16_t(tc::literacy_pop | ge), 0.5f));
	struct row {
		words members;
		this_read expected;
	};
	std::vector<row> const rows = {
		{{}, this_read::nothing},
		{life_rating_at_least(10), this_read::nothing},
		{core_of_this_province, this_read::owner_of_province},
		{concat({scope(scope_code::x_core_scope_province, concat({culture_of_this, civilized})), core_of_this_province}),
			this_read::owner_of_province},
		{core_of_this_nation, this_read::nation},
		{concat({core_of_this_nation, core_of_this_province}), this_read::other},
		{literacy_of_this_pop, this_read::other},
		{scope(scope_code::generic_scope, concat({civilized, literacy_of_this_pop})), this_read::other},
	};
	for(size_t i = 0; i < rows.size(); ++i)
		EXPECT_EQ(members_this_read(scope(scope_code::x_owned_province_scope_nation, rows[i].members).data()), rows[i].expected)
			<< "row " << i;
}

TEST_F(core, lanes_of_one_primary_keep_their_own_answers_in_the_iterating_scopes) {
	// Four lanes of one nation weighing its provinces against `this` provinces of different owners:
	// the lanes whose `this` has the same owner share an answer, the others must not.
	words const core_of_this = {uint16_t(tc::is_core_province_this_province | eq | np)};
	words const culture_of_this = {uint16_t(tc::is_primary_culture_nation_this_province | eq | np)};
	words const core_of_this_nation = {uint16_t(tc::is_core_province_this_nation | eq | np)};
	std::vector<words> const member_lists = {core_of_this, scope(scope_code::x_core_scope_province, culture_of_this),
		concat({scope(scope_code::x_core_scope_province, culture_of_this), core_of_this}),
		scope(or_generic_scope, concat({core_of_this, life_rating_at_least(200)})), core_of_this_nation,
		concat({core_of_this_nation, core_of_this})};
	size_t held = 0;
	size_t failed = 0;
	size_t split = 0; // blocks whose lanes of one primary answer differently
	for(auto const& members : member_lists) {
		for(uint16_t flags : {uint16_t(0), is_existence_scope}) {
			auto const owned = scope(scope_code::x_owned_province_scope_nation | flags, members);
			auto const holders = scope(scope_code::x_core_scope_province | flags, members);
			for(int32_t n = 0; n < eval_test::nation_count; ++n) {
				gathered_slots const same(ve::int_vector(n, n, n, n));
				gathered_slots const pairs(ve::int_vector(n, n, (n + 1) % eval_test::nation_count, n));
				for(int32_t first : {0, 4, 8}) {
					for(auto const& primaries : {same, pairs}) {
						uint32_t const got = gathered_contiguous_this_trigger_functions[owned[0] & code_mask](owned.data(), ws,
							primaries, contiguous_slots(first), -1).bits();
						uint32_t const lane_holders = gathered_contiguous_this_trigger_functions[holders[0] & code_mask](
							holders.data(), ws, gathered_slots(ve::int_vector(first, first, first + 1, first)),
							contiguous_slots(first), -1).bits();
						bool seen[2] = {false, false};
						for(int32_t k = 0; k < 4; ++k) {
							bool const plain = run(ws, owned, primaries.value[k], first + k);
							EXPECT_EQ((got >> k & 1u) != 0, plain) << "nation " << primaries.value[k] << ", this " << first + k;
							int32_t const holder_primary = k == 2 ? first + 1 : first;
							EXPECT_EQ((lane_holders >> k & 1u) != 0, run(ws, holders, holder_primary, first + k))
								<< "province " << holder_primary << ", this " << first + k;
							(plain ? held : failed) += 1;
							if(primaries.value[k] == n)
								seen[plain] = true;
						}
						split += seen[0] && seen[1] ? 1 : 0;
					}
				}
			}
		}
	}
	EXPECT_GT(held, 0u);
	EXPECT_GT(failed, 0u);
	EXPECT_GT(split, 0u) << "some lanes of one primary must differ, or sharing answers could not be caught";
}

// ---- value modifiers ----

TEST_F(core, value_modifiers_in_scalar_form) {
	c.province.is_coast.set(nth<dcon::province_id>(0), true);
	auto const port = sys::commit_trigger_data(ws, is_port());
	auto const not_port = sys::commit_trigger_data(ws, is_port(ne));
	auto const add = eval_test::add_value_modifier(ws, 2.0f, 1.0f, {{0.5f, port}, {-0.25f, port}, {7.0f, not_port}});
	EXPECT_EQ(evaluate_additive_modifier(ws, add, 0, -1, -1), 2.5f);
	auto const none = eval_test::add_value_modifier(ws, 3.0f, 0.5f, {});
	EXPECT_EQ(evaluate_multiplicative_modifier(ws, none, 0, -1, -1), 3.0f);
	EXPECT_EQ(evaluate_additive_modifier(ws, none, 0, -1, -1), 1.5f);
	// Once zero, later segments (an infinite factor here) are not applied; a condition of 0 never is.
	auto const zeroed = eval_test::add_value_modifier(ws, 4.0f, 0.0f,
		{{0.5f, port}, {0.0f, port}, {std::numeric_limits<float>::infinity(), port}});
	EXPECT_EQ(evaluate_multiplicative_modifier(ws, zeroed, 0, -1, -1), 0.0f);
	auto const unconditional = eval_test::add_value_modifier(ws, 4.0f, 1.0f, {{0.5f, dcon::trigger_key{}}});
	EXPECT_EQ(evaluate_multiplicative_modifier(ws, unconditional, 0, -1, -1), 4.0f);
	EXPECT_EQ(evaluate_additive_modifier(ws, unconditional, 0, -1, -1), 4.0f);
	EXPECT_EQ(evaluate_additive_modifier_contiguous(ws, unconditional, contiguous_slots(0), contiguous_slots(0))[2], 4.0f);
}

TEST_F(core, four_lane_value_modifiers_see_the_empty_from_slot) {
	// "from: primary culture is nation 0's": true for from = nation 0, false for the empty slot.
	auto const culture = c.nation.primary_culture[nth<dcon::nation_id>(0)];
	auto const from_culture = sys::commit_trigger_data(ws, scope(scope_code::from_scope_nation, {uint16_t(tc::is_primary_culture_nation | eq), culture.value}));
	auto const vm = eval_test::add_value_modifier(ws, 1.0f, 0.0f, {{5.0f, from_culture}});
	EXPECT_EQ(evaluate_multiplicative_modifier(ws, vm, 0, 0, 0), 5.0f);
	EXPECT_EQ(evaluate_multiplicative_modifier(ws, vm, 0, 0, -1), 1.0f);
	auto const lanes = evaluate_multiplicative_modifier_contiguous(ws, vm, contiguous_slots(0), contiguous_slots(0));
	for(int k = 0; k < 4; ++k)
		EXPECT_EQ(lanes[k], 1.0f);
}

} // namespace

} // namespace trigger_eval_evaluator_test
