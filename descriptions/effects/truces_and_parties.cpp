// The describers of the truce of a war effect, its call to allies, and the ruling party following
// another nation's: one line each; none draws.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

// The target nation and the day the truce ends (as execution sets it); a tag nobody holds writes
// nothing, a slot that gives no nation is named by its placeholder.
EFFECT_DESCRIBER(describe_truce) {
	using enum effect::code;
	using effect::target_form;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	dcon::nation_id target;
	std::string_view placeholder = "this_nation";
	switch(code) {
	case war_truce_tag:
		target = effect::identity_holder(state, effect::identity_word(state, node[1]));
		if(!target)
			return 0;
		break;
	case war_truce_this_nation: target = effect::nation_slot(state, t); break;
	case war_truce_this_state: target = effect::state_owner(state, effect::state_slot(state, t)); break;
	case war_truce_this_province: target = effect::province_owner(state, effect::province_slot(state, t)); break;
	case war_truce_this_pop: target = effect::pop_owner(state, effect::pop_slot(state, t)); break;
	case war_truce_from_nation: target = effect::nation_slot(state, f); placeholder = "from_nation"; break;
	default: target = effect::province_owner(state, effect::province_slot(state, f)); placeholder = "from_nation"; break;
	}
	(void)c;
	uint16_t const months = node[code == war_truce_tag ? 2 : 1];
	text::substitution_map map;
	map.add(text::variable::text, target ? text::substitution{target} : slot_placeholder(state, placeholder));
	map.add(text::variable::y, text::substitution{state.current_date + effect::truce_days(months)});
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "att_truce_with", map);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_call_allies) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "att_call_allies_effect");
	layout.close_box(box);
	return 0;
}

// The ideology of the ruling party of the this (from) nation; text key 0 when there is none.
EFFECT_DESCRIBER(describe_ruling_party_follows) {
	auto const& c = state.container;
	bool const from = (node[0] & effect::code_mask) == effect::code::ruling_party_ideology_from;
	auto const n = effect::nation_slot(state, from ? f : t);
	auto const party = n ? c.nation.ruling_party[n] : dcon::political_party_id{};
	auto const ideology = party ? c.political_party.ideology[party] : dcon::ideology_id{};
	text::substitution_map map;
	map.add(text::variable::text, text::substitution{ideology ? c.ideology.name[ideology] : dcon::text_key{}});
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "change_ruling_party", map);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
