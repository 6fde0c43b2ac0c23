// The describers of technologies and inventions switched by name, the flags and country modifiers
// set from a province, relations changed from a province, money from a province and a leader killed
// by name: one line each (a modifier's values under its line with spoilers on); none draws.
#include "core/settings/user_settings.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

// The name at id - 1 of a list; nothing for 0 or past the list.
void add_listed_name(text::substitution_map& map, std::vector<dcon::text_key> const& names, uint16_t id) {
	// The map is left untouched when the test fails, so the caller still prints its line, only
	// without a name. With three names, id 3 reads names[2] and id 4 adds nothing; testing for 0
	// first keeps the subtraction from wrapping.
	if(id != 0 && size_t(id) <= names.size())
		map.add(text::variable::text, text::substitution{names[size_t(id) - 1]});
}

// Turns a raw effect word into a modifier id that can index the modifier arrays, or into the empty
// id, which callers must test before reading a name or values.
dcon::modifier_id modifier_word(sys::state const& state, uint16_t word) noexcept {
	auto const m = dcon::modifier_id::from_value(word);
	return m && m.index() < int32_t(state.container.modifier_size()) ? m : dcon::modifier_id{};
}

} // namespace

// Serves both technologies and inventions: the code picks the table that node[1] is looked up in,
// and also the enable or disable key. An id of 0 or above the table's size adds no name, yet the
// line is still shown.
EFFECT_DESCRIBER(describe_switch_by_name) {
	using enum effect::code;
	auto const& c = state.container;
	// Only the bits under the mask identify the effect, so the comparisons below must use this
	// value and not the raw word.
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	uint16_t const id = node[1];
	// Codes other than these two are treated as invention switches.
	if(code == variable_technology_name_yes || code == variable_technology_name_no) {
		if(id != 0 && id <= c.technology_size())
			map.add(text::variable::text, text::substitution{c.technology.name[dcon::technology_id(id)]});
	} else if(id != 0 && id <= c.invention_size()) {
		map.add(text::variable::text, text::substitution{c.invention.name[dcon::invention_id(id)]});
	}
	bool const enables = code == variable_technology_name_yes || code == variable_invention_name_yes;
	key_line(state, layout, enables ? "enable_blank" : "disable_blank", map, indentation);
	return 0;
}

EFFECT_DESCRIBER(describe_flag_from_province) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	// Country and province flags are numbered in separate tables, so the same id names a different
	// flag in each branch.
	if(code == set_country_flag_province) {
		add_listed_name(map, state.national_definitions.flag_variable_names, node[1]);
		key_line(state, layout, "o_set_national_flag", map, indentation);
	} else {
		add_listed_name(map, state.province_definitions.flag_variable_names, node[1]);
		key_line(state, layout, code == set_province_flag ? "o_set_provincial_flag" : "o_clr_provincial_flag", map, indentation);
	}
	return 0;
}

// The end date is the one execution gives the timed entry. The province-scope grants to the owner
// take the "o_" keys.
EFFECT_DESCRIBER(describe_owner_modifier) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	bool const timed = code == add_country_modifier_timed_province || code == add_province_modifier_timed_province ||
		code == add_province_modifier_timed_state || code == add_country_modifier_timed_nation;
	// Independent of timed, so the two booleans select among four keys:
	// add_country_modifier_timed_province sets both and gives "o_add_modifier_until", while
	// add_province_modifier_timed_state is timed only and gives "add_modifier_until".
	bool const owner = code == add_country_modifier_timed_province || code == add_country_modifier_province;
	auto const m = modifier_word(state, node[1]);
	text::substitution_map map;
	if(m)
		map.add(text::variable::text, text::substitution{state.container.modifier.name[m]});
	if(timed)
		map.add(text::variable::date, text::substitution{effect::expiration_of(state, node)});
	key_line(state, layout,
		owner ? (timed ? "o_add_modifier_until" : "o_add_modifier") : (timed ? "add_modifier_until" : "add_modifier"), map,
		indentation);
	// The values are indented one step deeper to sit beneath the modifier's line, and need a valid
	// id to look up.
	if(m && state.user_settings.spoilers != 0)
		modifier_description(state, layout, m, indentation + indentation_step);
	return 0;
}

// Resolves the other nation from the code's own kind of slot, then prints it with the signed
// change in relations.
EFFECT_DESCRIBER(describe_owner_relation) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	dcon::nation_id target;
	std::string_view placeholder = "from_nation";
	switch(code) {
	case relation_province_tag:
		target = effect::identity_holder(state, effect::identity_word(state, node[1]));
		// A tag that no nation holds returns before a box is opened, so no line appears; the other
		// cases fall back to a placeholder instead.
		if(!target)
			return 0;
		break;
	case relation_province_this_nation: target = effect::nation_slot(state, t); placeholder = "this_nation"; break;
	case relation_province_this_province:
		target = effect::province_owner(state, effect::province_slot(state, t));
		placeholder = "this_nation";
		break;
	case relation_province_from_nation: target = effect::nation_slot(state, f); break;
	case relation_province_from_province: target = effect::province_owner(state, effect::province_slot(state, f)); break;
	// Takes the remaining codes, reading f as a rebel slot; without a holder the line keeps the
	// "from_nation" placeholder.
	default: target = effect::identity_holder(state, effect::rebel_target_identity(state, f)); break;
	}
	text::substitution_map map;
	map.add(text::variable::text, target ? text::substitution{target} : slot_placeholder(state, placeholder));
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "o_relations_with", map);
	text::add_space_to_box(state, layout, box);
	// The tag form stores its identity in node[1], which pushes the amount to node[2]. The cast to
	// int16_t restores the sign: a word of 0xFFF6 shows as -10, not 65526.
	add_signed_integer(int64_t(int16_t(node[code == relation_province_tag ? 2 : 1])), true, state, layout, box);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_owner_treasury) {
	auto box = text::open_layout_box(layout, indentation);
	// The amount is a float payload starting right after the code word, and is written before the
	// text, unlike the relations line.
	add_signed_money(effect::payload_float(node + 1), true, state, layout, box);
	text::add_key_name_text_to_box(state, layout, box, "o_add_to_treasury");
	layout.close_box(box);
	return 0;
}

// The name is bounded by the unit name table: an id of 0 or past it shows nothing.
EFFECT_DESCRIBER(describe_kill_leader) {
	// The id spans two words, low half first: node[1] = 2 and node[2] = 1 give 65538. Widening
	// before the shift keeps the high half in unsigned arithmetic.
	uint32_t const stored = uint32_t(node[1]) | (uint32_t(node[2]) << 16);
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "e_kill_leader");
	text::add_space_to_box(state, layout, box);
	text::add_unparsed_text_to_box(state, layout, box, state.to_string_view(dcon::unit_name_id(stored + 1)),
		text::text_colour::white, text::substitution{});
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
