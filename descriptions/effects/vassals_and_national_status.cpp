// The describers of vassals released, canals, global flags, national values, civilisation, freed
// slaves, elections and neutrality: one line each (a national value's values below it with spoilers
// on); none draws.
#include <string>

#include "core/settings/user_settings.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui::effect_text {

// A vassal released: "release_as_vassal" for a nation that owns nothing yet, "becomes_independent"
// for one that does; the rebels' form is "release_as_independent". A tag nobody holds writes nothing.
EFFECT_DESCRIBER(describe_vassal_release) {
	using enum effect::code;
	uint16_t code = node[0] & effect::code_mask;
	// Folding the province codes onto the plain ones lets one switch serve both sets. It holds
	// only while the two runs of codes keep the same order, and the key chosen further down also
	// sees the folded code.
	if(code >= release_vassal_province_tag)
		code = uint16_t(code - release_vassal_province_tag + release_vassal_tag); // the province forms in the same order
	dcon::nation_id target;
	std::string_view placeholder = "from_nation";
	switch(code) {
	case release_vassal_tag:
		// Only the tag form reads its target from the payload; the others take it from the this or
		// from slot.
		target = effect::identity_holder(state, effect::identity_word(state, node[1]));
		if(!target)
			return 0;
		break;
	case release_vassal_this_nation: target = effect::nation_slot(state, t); placeholder = "this_nation"; break;
	case release_vassal_this_province:
		target = effect::province_owner(state, effect::province_slot(state, t));
		placeholder = "this_nation";
		break;
	case release_vassal_from_nation: target = effect::nation_slot(state, f); break;
	case release_vassal_from_province: target = effect::province_owner(state, effect::province_slot(state, f)); break;
	// The rebels' form lands here and keeps the "from_nation" placeholder for when no nation holds
	// the rebels' identity.
	default: target = effect::identity_holder(state, effect::rebel_target_identity(state, f)); break;
	}
	text::substitution_map map;
	map.add(text::variable::text, target ? text::substitution{target} : slot_placeholder(state, placeholder));
	// The rebels' code is tested first, so its key is used whatever the target owns. The null test
	// must precede the ownership lookup; a placeholder target therefore reads "release_as_vassal".
	std::string_view key = code == release_vassal_reb ? "release_as_independent"
		: target && !state.container.province_ownership_of_nation(target).empty() ? "becomes_independent"
		: "release_as_vassal";
	key_line(state, layout, key, map, indentation);
	return 0;
}

EFFECT_DESCRIBER(describe_national_status) {
	using enum effect::code;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	switch(code) {
	case enable_canal: {
		// The substitution takes a view of this string, so it has to outlive the key_line call. A
		// payload word of 2 looks up "canal_2".
		std::string const name = text::key_name_to_plain_string(state, "canal_" + std::to_string(node[1]));
		map.add(text::variable::name, text::substitution{std::string_view(name)});
		key_line(state, layout, "enable_canal", map, indentation);
		return 0;
	}
	case set_global_flag:
	case clr_global_flag: {
		// With spoilers off the flag's line is left out altogether.
		if(state.user_settings.spoilers == 0)
			return 0;
		auto const& names = state.national_definitions.global_flag_variable_names;
		// Flag words count from 1: word 1 reads names[0]. A word of 0 or past the table leaves
		// "text" unset, yet the line is still written.
		if(node[1] != 0 && size_t(node[1]) <= names.size())
			map.add(text::variable::text, text::substitution{names[size_t(node[1]) - 1]});
		key_line(state, layout, code == set_global_flag ? "set_global_flag" : "remove_global_flag", map, indentation);
		return 0;
	}
	case nationalvalue_province:
	case nationalvalue_nation: {
		auto const m = dcon::modifier_id::from_value(node[1]);
		// The index is one less than the word, so in a table of 10 word 10 passes and word 11 does
		// not.
		bool const known = m && m.index() < int32_t(c.modifier_size());
		if(known)
			map.add(text::variable::text, text::substitution{c.modifier.name[m]});
		key_line(state, layout, "change_national_value", map, indentation);
		// The modifier's values are looked up by id, so an unknown one stops at the line above.
		if(known && state.user_settings.spoilers != 0)
			modifier_description(state, layout, m, indentation + indentation_step);
		return 0;
	}
	case civilized_yes: key_line(state, layout, "become_civ", map, indentation); return 0;
	case civilized_no: key_line(state, layout, "become_unciv", map, indentation); return 0;
	case is_slave_state_no:
	case is_slave_province_no: key_line(state, layout, "free_slave_state", map, indentation); return 0;
	case is_slave_pop_no: key_line(state, layout, "free_slave_pop", map, indentation); return 0;
	case election: key_line(state, layout, "hold_election", map, indentation); return 0;
	// Any code without a case above is described as neutrality, so a new code sent here needs its
	// own case.
	default: key_line(state, layout, "make_neutral", map, indentation); return 0;
	}
}

} // namespace ui::effect_text
