// The descriptions of conditions, effects and modifiers that tooltips write (the map's tooltips and
// the interface's): conditions in descriptions/conditions/, effects in descriptions/effects/, modifier
// texts and explanations in descriptions/modifiers/.
#pragma once
#include <cstdint>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace ui {

// A condition with its primary, this and from slots, its lines marked met or not (key 0: nothing).
// Each line is a box of its own: call it with no box of the caller open.
void trigger_description(sys::state& state, text::layout_base& writer, dcon::trigger_key key, int32_t primary_slot,
		int32_t this_slot, int32_t from_slot);
// An effect with its slots and the random pair its execution draws from, passed as effect::execute
// takes them (its sixth and seventh arguments). Writes its own lines, one box each, from
// indentation 0; key 0 writes the "no_effect" line. No box of the caller open.
void effect_description(sys::state& state, text::layout_base& writer, dcon::effect_key key, int32_t primary_slot,
		int32_t this_slot, int32_t from_slot, uint32_t random_first, uint32_t random_second);
// Every value of the modifier, one line each.
void modifier_description(sys::state& state, text::layout_base& writer, dcon::modifier_id modifier, int32_t indentation);
// The sources of one national value of the nation, with the value's name as heading when asked.
void active_modifiers_description(sys::state& state, text::layout_base& writer, dcon::nation_id nation,
		int32_t indentation, uint32_t national_slot, bool with_heading);
// The voting and special rules set in the rule bits of issue and reform options.
void issue_rules_description(sys::state& state, text::layout_base& writer, uint32_t rules);
// The sources of one provincial value of the province; the heading goes before the first source
// unless `heading_written` is already set (it is set once written).
void province_modifier_breakdown(sys::state& state, text::layout_base& writer, dcon::province_id province,
		int32_t indentation, bool& heading_written, uint32_t provincial_slot);

// Gives the state the describers that message bodies call (sys::state::message_describers).
void set_message_describers(sys::state& state);

} // namespace ui
