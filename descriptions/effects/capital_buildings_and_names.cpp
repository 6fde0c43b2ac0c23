// The describers of the capital's banks and universities, bank and university levels, annexation to
// nobody, merged global flag removals, a province renamed by number, terrain changes and masquerades:
// one line each (flag lists a line per flag, terrains their values with spoilers on); none draws.
#include "core/settings/user_settings.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui::effect_text {

// Written 15 deeper than the describer's place.
EFFECT_DESCRIBER(describe_capital_building) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	std::string_view key = code <= build_bank_in_capital_yes_whole_state_no_limit ? "bank_in_capital_state"
		: code <= build_bank_in_capital_no_whole_state_no_limit ? "bank_in_capital"
		: code <= build_university_in_capital_yes_whole_state_no_limit ? "university_in_capital_state"
		: "university_in_capital";
	key_line(state, layout, key, {}, indentation + indentation_step);
	return 0;
}

EFFECT_DESCRIBER(describe_building_level) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, code <= bank_state ? "bank_level" : "university_level");
	text::add_space_to_box(state, layout, box);
	add_signed_integer(int64_t(int16_t(node[1])), true, state, layout, box);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_annex_to_nobody) {
	add_key_word_line(state, layout, "e_annex_null", indentation);
	return 0;
}

// One line per flag, with spoilers on only; a flag id of 0 or past the names leaves "text" unset.
EFFECT_DESCRIBER(describe_global_flag_removals) {
	if(state.user_settings.spoilers == 0)
		return 0;
	auto const& names = state.national_definitions.global_flag_variable_names;
	uint16_t const count = uint16_t((node[0] & effect::code_mask) - 424);
	for(uint16_t k = 1; k <= count; ++k) {
		text::substitution_map map;
		if(node[k] != 0 && size_t(node[k]) <= names.size())
			map.add(text::variable::text, text::substitution{names[size_t(node[k]) - 1]});
		key_line(state, layout, "remove_global_flag", map, indentation);
	}
	return 0;
}

// The province's name now, then the new one.
EFFECT_DESCRIBER(describe_province_renamed_by_number) {
	uint32_t const stored = uint32_t(node[1]) | (uint32_t(node[2]) << 16);
	auto box = text::open_layout_box(layout, indentation);
	auto const province = dcon::province_id::from_value(node[3]);
	if(province && province.index() < int32_t(state.container.province_size())) {
		text::add_unparsed_text_to_box(state, layout, box, text::key_to_plain_string(state, state.container.province.name[province]),
			text::text_colour::white, text::substitution{});
		text::add_space_to_box(state, layout, box);
	}
	text::substitution_map map;
	map.add(text::variable::text, text::substitution{dcon::text_key(stored + 1)});
	text::add_key_name_text_to_box(state, layout, box, "change_name_to", map);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_terrain_change) {
	bool const pop = (node[0] & effect::code_mask) == effect::code::change_terrain_pop;
	auto const m = dcon::modifier_id::from_value(node[1]);
	bool const known = m && m.index() < int32_t(state.container.modifier_size());
	text::substitution_map map;
	if(known)
		map.add(text::variable::text, text::substitution{state.container.modifier.name[m]});
	key_line(state, layout, pop ? "ett_change_pop_terrain_to" : "ett_change_province_terrain_to", map, indentation);
	if(known && state.user_settings.spoilers != 0)
		modifier_description(state, layout, m, indentation + indentation_step);
	return 0;
}

EFFECT_DESCRIBER(describe_masquerade) {
	bool const from = (node[0] & effect::code_mask) == effect::code::masquerade_as_nation_from;
	auto box = text::open_layout_box(layout, indentation);
	add_key_word(state, layout, box, "masquerade_as_nation");
	text::add_space_to_box(state, layout, box);
	if(auto const n = effect::nation_slot(state, from ? f : t))
		text::add_key_text_to_box(state, layout, box, text::get_name(state, n));
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
