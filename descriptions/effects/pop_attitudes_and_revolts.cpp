// The describers of assimilation, literacy, crisis interest and temperature, flashpoint tension,
// consciousness, militancy, RGO size, fort and naval base levels and revolts: one line each (a revolt
// its filters below it); none draws.
#include <string>

#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui::effect_text {

// The primary culture of the owner of the primary province, state or pop; the plain text of
// "owner_primary_culture" without an owner.
EFFECT_DESCRIBER(describe_assimilation) {
	using enum effect::code;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	dcon::nation_id owner;
	if(code == assimilate_province)
		owner = effect::province_owner(state, effect::province_slot(state, p));
	else if(code == assimilate_state)
		owner = effect::state_owner(state, effect::state_slot(state, p));
	else
		owner = effect::pop_owner(state, effect::pop_slot(state, p));
	std::string placeholder; // lives until the box is closed
	text::substitution_map map;
	if(owner) {
		auto const culture = c.nation.primary_culture[owner];
		map.add(text::variable::text, text::substitution{
			culture && culture.index() < int32_t(c.culture_size()) ? c.culture.name[culture] : dcon::text_key{}});
	} else {
		placeholder = text::key_name_to_plain_string(state, "owner_primary_culture");
		map.add(text::variable::text, text::substitution{std::string_view(placeholder)});
	}
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, code == assimilate_pop ? "assimilate_pop" : "assimilate_province", map);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_attitude_amount) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	auto box = text::open_layout_box(layout, indentation);
	auto const label = [&](std::string_view key) {
		text::add_key_name_text_to_box(state, layout, box, key);
		text::add_space_to_box(state, layout, box);
	};
	// The float payload only where the code has one: the whole-number codes carry a single word, and
	// their node may end the effect data.
	auto const amount = [&] { return effect::payload_float(node + 1); };
	int64_t const whole = int64_t(int16_t(node[1]));
	switch(code) {
	case literacy: label("literacy"); add_signed_percentage(amount(), true, state, layout, box); break;
	case flashpoint_tension_state:
	case flashpoint_tension_province:
		label("flashpoint_tension_label");
		add_signed_integer(int64_t(amount()), true, state, layout, box);
		break;
	case add_crisis_temperature:
		label("crisis_temperature_plain");
		add_signed_integer(int64_t(amount()), true, state, layout, box);
		break;
	case consciousness_pop: case consciousness_province: case consciousness_state: case consciousness_nation:
		label("consciousness");
		add_signed_float(amount(), true, state, layout, box);
		break;
	case militancy_pop: case militancy_province: case militancy_state: case militancy_nation:
		label("militancy");
		add_signed_float(amount(), false, state, layout, box);
		break;
	case rgo_size: label("rgo_size"); add_signed_integer(whole, false, state, layout, box); break;
	case fort_province: case fort_state: label("fort_level"); add_signed_integer(whole, true, state, layout, box); break;
	default: label("naval_base_level"); add_signed_integer(whole, true, state, layout, box); break;
	}
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_crisis_interest) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "add_crisis_interest");
	layout.close_box(box);
	return 0;
}

// "trigger_every_revolt", then a line for each filter given, 15 deeper; ids past their tables write
// their line without a name.
EFFECT_DESCRIBER(describe_revolt) {
	auto const& c = state.container;
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "trigger_every_revolt");
	layout.close_box(box);
	auto const filter = [&](uint16_t id, uint32_t size, auto const& names, auto make_id, std::string_view key) {
		if(id == 0)
			return;
		text::substitution_map map;
		if(id <= size)
			map.add(text::variable::text, text::substitution{names[make_id(id)]});
		auto line = text::open_layout_box(layout, indentation + indentation_step);
		text::add_key_name_text_to_box(state, layout, line, key, map);
		layout.close_box(line);
	};
	filter(node[1], c.rebel_type_size(), c.rebel_type.name, [](uint16_t v) { return dcon::rebel_type_id::from_value(v); }, "of_type");
	filter(node[2], c.culture_size(), c.culture.name, [](uint16_t v) { return dcon::culture_id::from_value(v); }, "where_culture_is");
	filter(uint16_t(node[3] & 0xFF), c.religion_size(), c.religion.name,
		[](uint16_t v) { return dcon::religion_id::from_value(v); }, "where_religion_is");
	filter(uint16_t(node[4] & 0xFF), c.ideology_size(), c.ideology.name,
		[](uint16_t v) { return dcon::ideology_id::from_value(v); }, "where_ideology_is");
	return 0;
}

} // namespace ui::effect_text
