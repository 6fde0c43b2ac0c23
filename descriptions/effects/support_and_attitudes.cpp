// The describers of ideology, upper house, issue and loyalty support, scaled militancy and
// consciousness, new leaders, war goals, issue moves, capital railroads and forts, relations with the
// rebels' nation and stockpiles: one or two lines each; none draws.
#include <string>

#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui::effect_text {

namespace {

template<typename Id>
Id id_word(uint32_t word, uint32_t size) noexcept {
	return word != 0 && word <= size ? Id::from_value(word) : Id{};
}

// The name key of an ideology (low byte) or an issue option in a payload word; none past the table.
void add_ideology_name(sys::state const& state, text::substitution_map& map, uint16_t word) {
	auto const& c = state.container;
	if(auto const g = id_word<dcon::ideology_id>(word & 0xFFu, c.ideology_size()))
		map.add(text::variable::text, text::substitution{c.ideology.name[g]});
}
void add_option_name(sys::state const& state, text::substitution_map& map, uint16_t word) {
	auto const& c = state.container;
	if(auto const o = id_word<dcon::issue_option_id>(word, c.issue_option_size()))
		map.add(text::variable::text, text::substitution{c.issue_option.name[o]});
}

// Key with "text", a space, the amount as a signed percentage (a rise is good).
void support_line(sys::state& state, text::layout_base& layout, std::string_view key, text::substitution_map const& map,
	float amount, int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	text::add_space_to_box(state, layout, box);
	add_signed_percentage(amount, true, state, layout, box);
	layout.close_box(box);
}

} // namespace

EFFECT_DESCRIBER(describe_support) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	switch(code) {
	case ideology:
	case upper_house:
		add_ideology_name(state, map, node[1]);
		support_line(state, layout, code == ideology ? "support_for_blank" : "uh_support_for_blank", map,
			effect::payload_float(node + 2), indentation);
		break;
	case dominant_issue_pop:
	case dominant_issue_nation:
		add_option_name(state, map, node[1]);
		support_line(state, layout, "support_for_blank", map, effect::payload_float(node + 2), indentation);
		break;
	case party_loyalty:
		add_ideology_name(state, map, node[1]);
		support_line(state, layout, "blank_loyalty", map, float(int16_t(node[2])) / 100.0f, indentation);
		break;
	default: { // party loyalty in a named province: the province, then the loyalty line below it
		auto box = text::open_layout_box(layout, indentation);
		if(auto const q = id_word<dcon::province_id>(node[1], state.container.province_size()))
			text::add_substitution_to_box(state, layout, box, text::substitution{q}, text::text_colour::white);
		layout.close_box(box);
		add_ideology_name(state, map, node[2]);
		support_line(state, layout, "blank_loyalty", map, float(int16_t(node[3])) / 100.0f, indentation + indentation_step);
		break;
	}
	}
	return 0;
}

// The factor with one place (a rise of militancy is bad, of consciousness good), then the word and
// what scales it.
EFFECT_DESCRIBER(describe_scaled_attitude) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	uint16_t const first = code >= scaled_militancy_issue_province ? uint16_t(scaled_militancy_issue_province)
		: code >= scaled_militancy_issue_state ? uint16_t(scaled_militancy_issue_state)
		: code >= scaled_militancy_issue_nation ? uint16_t(scaled_militancy_issue_nation)
		: uint16_t(scaled_militancy_issue_pop);
	uint16_t const variant = uint16_t(code - first); // issue, ideology, unemployment; militancy then consciousness
	bool const militancy = variant < 3;
	uint16_t const by = variant % 3;
	float const factor = effect::payload_float(node + (by == 2 ? 1 : 2));
	auto box = text::open_layout_box(layout, indentation);
	add_signed_float(factor, !militancy, state, layout, box);
	text::add_space_to_box(state, layout, box);
	add_key_word(state, layout, box, militancy ? "militancy" : "consciousness");
	text::substitution_map map;
	if(by == 0)
		add_option_name(state, map, node[1]);
	else if(by == 1)
		add_ideology_name(state, map, node[1]);
	text::add_key_name_text_to_box(state, layout, box, by == 2 ? "scaled_unemployment" : "scaled_support", map);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_new_leader_or_capital_building) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	int32_t at = indentation + indentation_step;
	std::string_view key;
	if(code == define_general || code == define_admiral) {
		key = code == define_general ? "create_general" : "create_admiral";
		at = indentation;
	} else if(code <= build_railway_in_capital_yes_whole_state_no_limit) {
		key = "railroad_in_capital_state";
	} else if(code <= build_railway_in_capital_no_whole_state_no_limit) {
		key = "railroad_in_capital";
	} else if(code <= build_fort_in_capital_yes_whole_state_no_limit) {
		key = "fort_in_capital_state";
	} else {
		key = "fort_in_capital";
	}
	auto box = text::open_layout_box(layout, at);
	text::add_key_name_text_to_box(state, layout, box, key);
	layout.close_box(box);
	return 0;
}

// The casus belli and the nation it is pressed against: the primary, or the plain text of
// "this_nation" without one.
EFFECT_DESCRIBER(describe_war_goal) {
	auto const& c = state.container;
	std::string placeholder; // lives until the box is closed
	text::substitution_map map;
	if(auto const cb = id_word<dcon::cb_type_id>(node[1], c.cb_type_size()))
		map.add(text::variable::text, text::substitution{c.cb_type.name[cb]});
	if(auto const n = effect::nation_slot(state, p)) {
		map.add(text::variable::nation, text::substitution{n});
	} else {
		placeholder = text::key_name_to_plain_string(state, "this_nation");
		map.add(text::variable::nation, text::substitution{std::string_view(placeholder)});
	}
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "add_war_goal", map);
	layout.close_box(box);
	return 0;
}

// The share leaving one option (shown as a fall) and reaching the other.
EFFECT_DESCRIBER(describe_issue_move) {
	float const share = effect::payload_float(node + 3);
	text::substitution_map from_map;
	add_option_name(state, from_map, node[1]);
	support_line(state, layout, "support_for_blank", from_map, -share, indentation);
	text::substitution_map to_map;
	add_option_name(state, to_map, node[2]);
	support_line(state, layout, "support_for_blank", to_map, share, indentation);
	return 0;
}

EFFECT_DESCRIBER(describe_rebel_relation) {
	auto const target = effect::identity_holder(state, effect::rebel_target_identity(state, f));
	text::substitution_map map;
	map.add(text::variable::text, target ? text::substitution{target} : slot_placeholder(state, "from_nation"));
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "relations_with", map);
	text::add_space_to_box(state, layout, box);
	add_signed_integer(int64_t(int16_t(node[1])), true, state, layout, box);
	layout.close_box(box);
	return 0;
}

// The amount first, then "stockpile_of" and the good.
EFFECT_DESCRIBER(describe_stockpile) {
	auto const& c = state.container;
	text::substitution_map map;
	if(auto const good = id_word<dcon::commodity_id>(node[1] & 0xFFu, c.commodity_size()))
		map.add(text::variable::text, text::substitution{c.commodity.name[good]});
	auto box = text::open_layout_box(layout, indentation);
	add_signed_float(effect::payload_float(node + 2), true, state, layout, box);
	text::add_key_name_text_to_box(state, layout, box, "stockpile_of", map);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
