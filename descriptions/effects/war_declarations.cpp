// The describers of a war declared: the target nation, "without allies" for the forms that call none,
// then the attacker's war goal (its casus belli, state and country) and the defender's when it has
// one, 15 deeper; none draws. A tag nobody holds writes nothing; a slot that gives no nation is named
// by its placeholder.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

void line(sys::state& state, text::layout_base& layout, std::string_view key, text::substitution_map const& map,
	int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
}

// One goal of three words (casus belli type, province, country): its label, then the state that
// holds the province and the country, each when given.
void goal_lines(sys::state& state, text::layout_base& layout, uint16_t const* goal, std::string_view label, int32_t indentation) {
	auto const& c = state.container;
	text::substitution_map map;
	auto const cb = goal[0] != 0 && goal[0] <= c.cb_type_size() ? dcon::cb_type_id(goal[0]) : dcon::cb_type_id{};
	map.add(text::variable::text, text::substitution{cb ? c.cb_type.name[cb] : dcon::text_key{}});
	line(state, layout, label, map, indentation);
	if(auto const q = effect::province_word(state, goal[1]))
		if(auto const s = c.province.state_membership[q]) {
			text::substitution_map state_map;
			state_map.add(text::variable::text, text::substitution{s});
			line(state, layout, "for_text", state_map, indentation);
		}
	if(auto const identity = effect::identity_word(state, goal[2])) {
		text::substitution_map country_map;
		country_map.add(text::variable::text, text::substitution{identity});
		line(state, layout, "for_text", country_map, indentation);
	}
}

} // namespace

EFFECT_DESCRIBER(describe_war_declaration) {
	using enum effect::code;
	uint16_t code = node[0] & effect::code_mask;
	bool const no_allies = code >= war_no_ally_tag;
	if(no_allies)
		code = uint16_t(code - war_no_ally_tag + war_tag); // the same forms in the same order
	dcon::nation_id target;
	std::string_view placeholder = "this_nation";
	switch(code) {
	case war_tag:
		target = effect::identity_holder(state, effect::identity_word(state, node[1]));
		if(!target)
			return 0;
		break;
	case war_this_nation: target = effect::nation_slot(state, t); break;
	case war_this_state: target = effect::state_owner(state, effect::state_slot(state, t)); break;
	case war_this_province: target = effect::province_owner(state, effect::province_slot(state, t)); break;
	case war_this_pop: target = effect::pop_owner(state, effect::pop_slot(state, t)); break;
	case war_from_nation: target = effect::nation_slot(state, f); placeholder = "from_nation"; break;
	default: target = effect::province_owner(state, effect::province_slot(state, f)); placeholder = "from_nation"; break;
	}
	text::substitution_map map;
	map.add(text::variable::text, target ? text::substitution{target} : slot_placeholder(state, placeholder));
	line(state, layout, "declare_war_on", map, indentation);
	if(no_allies)
		line(state, layout, "attacker_no_allies", {}, indentation);
	// The defender's goal comes first in the payload, the attacker's after it.
	uint16_t const* const defender = node + (code == war_tag ? 2 : 1);
	goal_lines(state, layout, defender + 3, "attacker_wg_label", indentation + indentation_step);
	if(defender[0] != 0)
		goal_lines(state, layout, defender, "defender_wg_label", indentation + indentation_step);
	return 0;
}

} // namespace ui::effect_text
