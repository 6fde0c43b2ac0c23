// The describers of income added to the treasury, pop sizes, pop moves and types, years of research
// and prestige factors: one line each; none draws. With a nation in the primary slot the income and
// research lines show the amount execution gives it; with none, the script's figure.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

EFFECT_DESCRIBER(describe_relative_income) {
	float const factor = effect::payload_float(node + 1);
	auto box = text::open_layout_box(layout, indentation);
	if(auto const n = effect::nation_slot(state, p)) {
		auto const& c = state.container;
		// The order of the rule's sum: rich, middle, poor.
		float const income = c.nation.total_rich_income[n] + c.nation.total_middle_income[n] + c.nation.total_poor_income[n];
		add_signed_money(income * factor, true, state, layout, box);
		text::add_key_name_text_to_box(state, layout, box, "add_to_treasury");
	} else {
		add_signed_percentage(factor, true, state, layout, box);
		text::add_key_name_text_to_box(state, layout, box, "add_relative_income");
	}
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_years_of_research) {
	float const years = effect::payload_float(node + 1);
	auto box = text::open_layout_box(layout, indentation);
	if(auto const n = effect::nation_slot(state, p)) {
		float const points = nations::daily_research_points(state, n) * 365.0f * years;
		text::add_key_name_text_to_box(state, layout, box, "research_points");
		text::add_space_to_box(state, layout, box);
		// A float product: 2 * 365 * 1.3 comes out a hair under 949, which the cut would show as 948.
		// Held within 64 bits, for a payload of any size.
		add_signed_integer(narrowing::saturate(text::near_whole(points), INT64_MIN, INT64_MAX), true, state, layout, box);
	} else {
		add_signed_float(years, true, state, layout, box);
		text::add_key_name_text_to_box(state, layout, box, "years_of_research");
	}
	layout.close_box(box);
	return 0;
}

// "pop_size" with the factor less one, "prestige" with the factor, as percentages.
EFFECT_DESCRIBER(describe_factor) {
	bool const pop_size = (node[0] & effect::code_mask) != effect::code::prestige_factor_positive &&
		(node[0] & effect::code_mask) != effect::code::prestige_factor_negative;
	float const factor = effect::payload_float(node + 1);
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, pop_size ? "pop_size" : "prestige");
	text::add_space_to_box(state, layout, box);
	add_signed_percentage(pop_size ? factor - 1.0f : factor, true, state, layout, box);
	layout.close_box(box);
	return 0;
}

// The destination province, or the new pop type; an id of 0 or past its table leaves "text" unset.
EFFECT_DESCRIBER(describe_pop_move_or_type) {
	auto const& c = state.container;
	bool const move = (node[0] & effect::code_mask) == effect::code::move_pop;
	text::substitution_map map;
	if(move) {
		if(auto const q = dcon::province_id::from_value(node[1]); q && q.index() < int32_t(c.province_size()))
			map.add(text::variable::text, text::substitution{q});
	} else if(auto const type = dcon::pop_type_id::from_value(node[1] & 0xFF);
		type && type.index() < int32_t(c.pop_type_size())) {
		map.add(text::variable::text, text::substitution{c.pop_type.name[type]});
	}
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, move ? "move_pop_to" : "change_pop_type", map);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
