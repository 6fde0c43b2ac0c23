// Value modifier texts: heading, base and the segments with their conditions.
#include "descriptions/conditions/value_modifiers.hpp"

#include <cmath>

#include "core/state.hpp"
#include "descriptions/conditions/frame.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Opens and closes a box of its own, so callers must have closed theirs before calling.
void key_line(sys::state& state, text::layout_base& layout, int32_t indentation, std::string_view key,
	text::substitution_map const& map) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
}

void value_line(sys::state& state, text::layout_base& layout, int32_t indentation, std::string_view key, float value) {
	text::substitution_map map;
	map.add(text::variable::val, text::fp_two_places{value});
	key_line(state, layout, indentation, key, map);
}

// Each segment with a condition: bullet, its factor (green when 0 or more, red otherwise, a NaN too),
// then the condition two steps in.
void segments(sys::state& state, text::layout_base& layout, sys::value_modifier_description const& record, int32_t primary,
	int32_t this_slot, int32_t from_slot) {
	size_t const first = record.first_segment_offset;
	// Clamps the walk to the stored segments: offset 10 with 5 segments in an array of 12 visits
	// 10 and 11, and an offset past the end visits none.
	size_t const end = std::min(first + record.segments_count, state.value_modifier_segments.size());
	for(size_t i = first; i < end; ++i) {
		auto const& segment = state.value_modifier_segments[i];
		if(!segment.condition)
			continue;
		auto box = text::open_layout_box(layout, condition_indentation_step);
		text::add_unparsed_text_to_box(state, layout, box, "\xE2\x80\xA2", text::text_colour::white, text::substitution{});
		text::add_space_to_box(state, layout, box);
		text::add_substitution_to_box(state, layout, box, text::fp_two_places{segment.factor},
			segment.factor >= 0.0f ? text::text_colour::green : text::text_colour::red);
		// Closed before the condition is described, so that its lines do not start while the
		// factor's box is still open.
		layout.close_box(box);
		// The key's raw value is the index here, without the minus 1 that record_of applies. A key
		// out of range keeps its factor line and loses only the condition text.
		if(size_t(segment.condition.value) >= state.trigger_data_indices.size())
			continue;
		auto const offset = state.trigger_data_indices[segment.condition.value];
		// The offset is signed, so the negative test has to come before the cast to size_t, which
		// would turn -1 into a huge number.
		if(offset < 0 || size_t(offset) >= state.trigger_data.size())
			continue;
		// The last argument asks for met or not marks; with a primary of -1 there is nothing to
		// test against, so the condition is written unmarked.
		describe_condition_node(state.trigger_data.data() + offset, state, layout, primary, this_slot, from_slot,
			2 * condition_indentation_step, primary != -1);
	}
}

// Keys count from 1 and the array from 0: with 40 modifiers, key 40 is valid and gives element 39,
// while key 41 gives null. The pointer refers into the state's own array, so use it at once and do
// not keep it across changes to that array.
sys::value_modifier_description const* record_of(sys::state const& state, dcon::value_modifier_key key) {
	// Key 0 is no modifier; its record would be the one before the first.
	if(!key || size_t(key.value) > state.value_modifiers.size())
		return nullptr;
	return &state.value_modifiers[key.value - 1];
}

} // namespace

void multiplicative_value_modifier_description(sys::state& state, text::layout_base& layout,
	dcon::value_modifier_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
	auto const* record = record_of(state, key);
	if(!record)
		return;
	// Without a primary only the total is dropped; the base and the segments follow at the same
	// indentation as before.
	if(primary != -1)
		value_line(state, layout, 0, "value_mod_product",
			trigger::evaluate_multiplicative_modifier(state, key, primary, this_slot, from_slot));
	// Here the record's `factor` is the base, whereas the additive text takes its base from `base`
	// and shows `factor` beside the total.
	if(record->factor != 0.0f)
		value_line(state, layout, condition_indentation_step, "comwid_base", record->factor);
	segments(state, layout, *record, primary, this_slot, from_slot);
}

void additive_value_modifier_description(sys::state& state, text::layout_base& layout, dcon::value_modifier_key key,
	int32_t primary, int32_t this_slot, int32_t from_slot) {
	auto const* record = record_of(state, key);
	if(!record)
		return;
	float const total = trigger::evaluate_additive_modifier(state, key, primary, this_slot, from_slot);
	// An exact comparison: a factor of 1 gives the plain sum line, while 0.5 picks the longer key,
	// with the total as `val` and 0.5 as `x`.
	if(record->factor == 1.0f) {
		value_line(state, layout, 0, "value_mod_sum", total);
	} else {
		text::substitution_map map;
		map.add(text::variable::val, text::fp_two_places{total});
		map.add(text::variable::x, text::fp_two_places{record->factor});
		key_line(state, layout, 0, "value_mod_sum_factor", map);
	}
	// Written even when it is 0, unlike the base of the multiplicative text.
	value_line(state, layout, condition_indentation_step, "comwid_base", record->base);
	segments(state, layout, *record, primary, this_slot, from_slot);
}

} // namespace ui
