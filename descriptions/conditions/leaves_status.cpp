// Leaf describers of the date, rank and status, technologies and inventions, province, state and pop
// properties, rebel factions and the named stored conditions.
#include "descriptions/conditions/leaves.hpp"

#include "descriptions/conditions/leaf_shapes.hpp"

namespace ui::conditions {

namespace {

using rf = real_form;

// "belongs_to_same_state" / "contains_blank" and their negations, with the province as $text$; no line
// when the key is unknown.
template<literal yes, literal no>
void describe_state_membership(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	bool const eq = (node[0] & trigger::association_mask) == trigger::association_eq;
	auto const k = state.find_key(eq ? yes.view() : no.view());
	// The lookup comes first and its failure exits before a box is opened, so a missing key leaves
	// neither a bare mark in the layout nor a box without its close_box.
	if(!k)
		return;
	text::substitution_map map;
	// payload_id compares the word with the province count before making an id of it: with 3000
	// provinces the word 3000 passes, while 3001 becomes the null id. The line is written in both
	// cases, so an out of range word costs the province in the text and not the whole line.
	map.add(text::variable::text, payload_id<dcon::province_id>(state, node[1]));
	auto box = text::open_layout_box(layout, indentation);
	// Pieces go into the box in the order they are added, so the line start has to come before the
	// key text.
	trigger_line_start(node, state, layout, primary, this_slot, from_slot, show_met, box);
	text::add_key_text_to_box(state, layout, box, k, map);
	layout.close_box(box);
}

// The stored condition's name, then its own lines one step deeper. A stored condition with no body
// (function 0) has only the first line: describing key 0 would describe the sentinel.
void describe_stored_condition(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The id may come back null for a word past the stored conditions' rows. The function doesn't
	// leave at once: the phrase is still written, and the checks on the name and the body below
	// decide what follows it.
	auto const stored = payload_id<dcon::stored_trigger_id>(state, node[1]);
	auto box = text::open_layout_box(layout, indentation);
	trigger_line_start(node, state, layout, primary, this_slot, from_slot, show_met, box);
	// Any association other than association_eq gives the negated phrase.
	bool const eq = (node[0] & trigger::association_mask) == trigger::association_eq;
	add_condition_key(state, layout, box, eq ? "meets_the_conditions_of" : "does_not_meet_the_conditions_of");
	// Without a name key the line ends after the phrase.
	if(auto const k = name_key(state, stored))
		text::add_key_text_to_box(state, layout, box, k);
	// Closed before the body is described, because the body writes lines of its own and each of
	// those belongs in its own box.
	layout.close_box(box);
	auto const function = state.container.stored_trigger.function[stored];
	// function.value is used directly as the position in trigger_data_indices, so it must be below
	// the table's size: a table of 10 entries accepts 1 to 9, and 0 has already left through the
	// first test.
	if(!function || size_t(function.value) >= state.trigger_data_indices.size())
		return;
	auto const offset = state.trigger_data_indices[function.value];
	// The sign is tested before the cast to size_t, so the second comparison deals with a
	// non-negative offset. An offset equal to the size is refused too, since not even the node's
	// first word would lie inside the data.
	if(offset < 0 || size_t(offset) >= state.trigger_data.size())
		return;
	// The body is described with the same primary, this and from slots, as the stored condition
	// moves to no other object. show_met is handed on as it came, also under the negated phrase,
	// so the negation shows in the first line and not in the lines below it.
	describe_condition_node(state.trigger_data.data() + offset, state, layout, primary, this_slot, from_slot,
		indentation + condition_indentation_step, show_met);
}

} // namespace

// Gives the table that ties condition codes to their describers. Where the two codes of a row
// differ, as in unemployment_nation and unemployment_pop, one describer serves both because the
// text doesn't depend on the kind of the primary. The number in a payload template such as u16<1>
// or name<dcon::province_id, 1> is the node word it concerns.
std::span<leaf_row const> status_leaves() noexcept {
	using namespace trigger::codes;
	// Static and constexpr, so the describer templates are instantiated here once and the rows
	// exist without any set-up at run time.
	static constexpr leaf_row rows[] = {
		{year, year, describe_line<labelled<key<"year">, u16<1>>>},
		{month, month, describe_line<labelled<key<"month">, u16<1>>>},
		{port_province, port_province, describe_line<has_compared<key<"a_port">>>},
		{rank_nation, rank_nation, describe_line<labelled<key<"national_rank">, u16<1>>>},
		{invention_technology_nation, invention_technology_nation,
			describe_line<has_compared<key<"att_technology">>, space, markup<dcon::technology_id, 1>>},
		{invention_technology_province, invention_technology_province,
			describe_line<has_compared<key<"att_technology">>, space, markup<dcon::technology_id, 1>>},
		{invention_technology_pop, invention_technology_pop,
			describe_line<has_compared<key<"att_technology">>, space, markup<dcon::technology_id, 1>>},
		{strata_rich_pop, strata_rich_pop, describe_line<labelled<key<"strata">, key<"rich">>>},
		{strata_middle_pop, strata_middle_pop, describe_line<labelled<key<"strata">, key<"middle">>>},
		{strata_poor_pop, strata_poor_pop, describe_line<labelled<key<"strata">, key<"poor">>>},
		{life_rating_province, life_rating_province, describe_line<labelled<key<"life_rating">, i16<1>>>},
		{life_rating_state, life_rating_state, describe_line<labelled<key<"minimum_state_life_rating">, i16<1>>>},
		{has_empty_adjacent_state_province, has_empty_adjacent_state_state,
			describe_line<has_compared<key<"an_empty_adj_prov">>>},
		{has_empty_adjacent_province_province, has_empty_adjacent_province_province, describe_line<has_compared<key<"an_empty_adj_prov">>>},
		{state_id_province, state_id_province, describe_state_membership<"belongs_to_same_state", "does_not_belong_to_same_state">},
		{state_id_state, state_id_state, describe_state_membership<"contains_blank", "does_not_contain_blank">},
		{cash_reserves_pop, cash_reserves_pop,
			describe_line<labelled<key<"pop_savings">, real<1, rf::three>>, space, piece<key<"times_target_needs_spending">>>},
		{unemployment_nation, unemployment_pop, describe_line<labelled<key<"unemployment">, real<1, rf::percent>>>},
		{pop_unemployment_pop, pop_unemployment_pop, describe_line<labelled<key<"unemployment">, real<1, rf::percent>>>},
		{is_slave_nation, is_slave_nation, describe_line<labelled<key<"slavery">, key<"allowed">>>},
		{is_slave_state, is_slave_province, describe_line<compared<key<"a_slave_state">>>},
		{is_slave_pop, is_slave_pop, describe_line<compared<key<"a_slave">>>},
		{is_independant_nation, is_independant_nation, describe_line<compared<key<"an_independent_nation">>>},
		{has_national_minority_province, has_national_minority_nation,
			describe_line<has_compared<key<"non_prim_culture_pops">>>},
		{government_nation, government_pop,
			describe_line<labelled<key<"government">, name<dcon::government_type_id, 1, true>>>},
		{capital_nation, capital_nation, describe_line<labelled<key<"capital">, name<dcon::province_id, 1>>>},
		{tech_school_nation, tech_school_nation, describe_line<labelled<key<"technology_school">, name<dcon::modifier_id, 1>>>},
		{terrain_province, terrain_pop, describe_line<labelled<key<"province_terrain">, name<dcon::modifier_id, 1>>>},
		{trade_goods_province, trade_goods_province,
			describe_line<labelled<key<"rgo_production">, name<dcon::commodity_id, 1, true>>>},
		{is_secondary_power_pop, is_secondary_power_nation, describe_line<compared<key<"a_secondary_power">>>},
		{has_faction_nation, has_faction_nation,
			describe_line<labelled<name<dcon::rebel_type_id, 1>, key<"an_active_rebel">>>},
		{has_faction_pop, has_faction_pop,
			describe_line<compared<key<"a_member_of">>, space, piece<name<dcon::rebel_type_id, 1>>>},
		{has_unclaimed_cores_nation, has_unclaimed_cores_nation, describe_line<has_compared<key<"unclaimed_cores">>>},
		{invention_invention_nation, invention_invention_nation,
			describe_line<has_compared<key<"invention">>, space, markup<dcon::invention_id, 1>>},
		{invention_invention_province, invention_invention_province,
			describe_line<has_compared<key<"invention">>, space, markup<dcon::invention_id, 1>>},
		{invention_invention_pop, invention_invention_pop,
			describe_line<has_compared<key<"invention">>, space, markup<dcon::invention_id, 1>>},
		{test, test, describe_stored_condition},
	};
	// The span points into the static array and stays valid after the return; with a local array
	// it would dangle.
	return rows;
}

} // namespace ui::conditions
