// The describers' frame: dispatch, member walk and count, line start, comparison words and writers,
// and the entry that describes a stored condition.
#include "descriptions/conditions/frame.hpp"

#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The flag tests, which write nothing while spoilers are off.
constexpr bool is_hidden_flag_test(uint16_t code) noexcept {
	using namespace trigger::codes;
	// Compares bare codes, so the caller masks the word first: with comparison bits still set, a
	// flag test would not match.
	return code == has_country_flag_nation || code == has_country_flag_pop || code == has_country_flag_province ||
		code == has_country_flag_state || code == has_global_flag || code == has_province_flag_province;
}
// Stops the build if either of these two codes is renumbered.
static_assert(trigger::codes::has_country_flag_nation == 120 && trigger::codes::has_global_flag == 310);

} // namespace

void describe_condition_node(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The bits outside the code mask carry the comparison, so they have to go before the code can
	// serve as an index.
	auto const code = uint16_t(node[0] & trigger::code_mask);
	// Stored bytecode never holds a code past the table; hand-made words may, and describe nothing.
	if(code > trigger::last_scope_code)
		return;
	// The describer gets the node with its first word unmasked, so it can still read the
	// comparison from it.
	trigger_description_functions[code](node, state, layout, primary, this_slot, from_slot, indentation, show_met);
}

// Words that follow the node's first one, so a whole node takes 1 + this many. A leaf's length
// comes from the table by code; a scope stores its own in node[1], and that count includes node[1]
// itself.
uint32_t condition_node_length(uint16_t const* node) noexcept {
	auto const code = uint16_t(node[0] & trigger::code_mask);
	return code < trigger::first_scope_code ? uint32_t(trigger::data_sizes[code]) : uint32_t(node[1]);
}

namespace {

// Visits the direct members of a scope in stored order; a leaf has none. Example: a scope without
// a parameter and with node[1] = 6 ends at node + 7. A leaf of data size 1 at node + 2 takes two
// words, the next at node + 4 with data size 2 takes three, and the walk stops at node + 7.
template<typename Visit>
void for_each_member(uint16_t const* node, Visit&& visit) {
	if((node[0] & trigger::code_mask) < trigger::first_scope_code)
		return;
	uint16_t const* const end = node + 1 + node[1];
	// A scope's parameter sits in node[2], which moves its first member on to node + 3.
	uint16_t const* member = node + (trigger::scope_has_parameter(node[0]) ? 3 : 2);
	while(member < end) {
		visit(member);
		// Steps over the member whole, nested members included, so a scope inside this one is
		// visited once and not entered.
		member += 1 + condition_node_length(member);
	}
}

} // namespace

void describe_trigger_children(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// Members get the same slots and indentation as passed in; a caller that moves to another slot
	// or indents its members passes the changed values itself.
	for_each_member(node, [&](uint16_t const* member) {
		describe_condition_node(member, state, layout, primary, this_slot, from_slot, indentation, show_met);
	});
}

// Counts direct members only. A nested scope counts as one even if it holds nothing but hidden
// flag tests, and a leaf gives 0.
uint32_t count_trigger_children(sys::state const& state, uint16_t const* node) noexcept {
	uint32_t n = 0;
	bool const hide_flags = state.user_settings.spoilers == 0;
	for_each_member(node, [&](uint16_t const* member) {
		auto const code = uint16_t(member[0] & trigger::code_mask);
		if(!(hide_flags && is_hidden_flag_test(code)))
			++n;
	});
	return n;
}

void trigger_line_start(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, bool show_met, text::layout_box& box) {
	if(show_met) {
		auto const code = uint16_t(node[0] & trigger::code_mask);
		// The range test comes first because the code indexes the function table; a code past the
		// table shows as not met.
		bool const met = code <= trigger::last_scope_code &&
			trigger::scalar_trigger_functions[code](node, state, primary, this_slot, from_slot);
		text::add_check_icon_to_box(state, layout, box, met ? 0 : 1);
	} else {
		// Nothing is evaluated on this path, so the slots are not used.
		text::add_unparsed_text_to_box(state, layout, box, "\xE2\x80\xA2", text::text_colour::white, text::substitution{});
	}
	text::add_space_to_box(state, layout, box);
}

// Looks only at the comparison bits, so a node's first word can be passed as it is. Any pattern
// not listed reads as equality.
std::string_view comparison_key(uint16_t code_word) noexcept {
	switch(code_word & trigger::association_mask) {
	case trigger::association_gt:
		return "cmp_gt";
	case trigger::association_ge:
		return "cmp_ge";
	case trigger::association_lt:
		return "cmp_lt";
	case trigger::association_le:
		return "cmp_le";
	case trigger::association_ne:
		return "cmp_ne";
	default:
		return "cmp_eq";
	}
}

// The same cases as comparison_key with the "has" wording; a comparison added to one needs adding
// to the other, or it falls through to equality there.
std::string_view has_comparison_key(uint16_t code_word) noexcept {
	switch(code_word & trigger::association_mask) {
	case trigger::association_gt:
		return "cmp_has_gt";
	case trigger::association_ge:
		return "cmp_has_ge";
	case trigger::association_lt:
		return "cmp_has_lt";
	case trigger::association_le:
		return "cmp_has_le";
	case trigger::association_ne:
		return "cmp_has_ne";
	default:
		return "cmp_has_eq";
	}
}

void add_condition_piece(sys::state& state, text::layout_base& layout, text::layout_box& box,
	text::substitution const& piece) {
	// A view as a chunk's source would outlive its characters: views are written without one.
	if(piece.tag() == text::substitution_tag::string_view)
		text::add_unparsed_text_to_box(state, layout, box, std::get<std::string_view>(piece), text::text_colour::white,
			text::substitution{});
	else
		text::add_substitution_to_box(state, layout, box, piece, text::text_colour::white);
}

// Resolves the key to plain text first, then writes it unparsed with an empty substitution as its
// source.
void add_condition_key(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key) {
	text::add_unparsed_text_to_box(state, layout, box, text::key_name_to_plain_string(state, key), text::text_colour::white,
		text::substitution{});
}

namespace {

// Writes label, space, comparison words, space, value. With key "cmp_ge" and value 5, the text of
// "cmp_ge" stands between the label and the 5.
void labelled(std::string_view key, text::substitution const& label, text::substitution const& value, sys::state& state,
	text::layout_base& layout, text::layout_box& box) {
	add_condition_piece(state, layout, box, label);
	text::add_space_to_box(state, layout, box);
	text::add_string_to_box(state, layout, box, text::key_name_to_plain_string(state, key), text::text_colour::white);
	text::add_space_to_box(state, layout, box);
	add_condition_piece(state, layout, box, value);
}

// Starts directly with the comparison words, so whatever should precede them, and the space after
// it, must already be in the box.
void unlabelled(std::string_view key, text::substitution const& value, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	text::add_string_to_box(state, layout, box, text::key_name_to_plain_string(state, key), text::text_colour::white);
	text::add_space_to_box(state, layout, box);
	add_condition_piece(state, layout, box, value);
}

} // namespace

void add_labelled_comparison(uint16_t code_word, text::substitution const& label, text::substitution const& value,
	sys::state& state, text::layout_base& layout, text::layout_box& box) {
	labelled(comparison_key(code_word), label, value, state, layout, box);
}
void add_labelled_has_comparison(uint16_t code_word, text::substitution const& label, text::substitution const& value,
	sys::state& state, text::layout_base& layout, text::layout_box& box) {
	labelled(has_comparison_key(code_word), label, value, state, layout, box);
}
void add_comparison(uint16_t code_word, text::substitution const& value, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	unlabelled(comparison_key(code_word), value, state, layout, box);
}
void add_has_comparison(uint16_t code_word, text::substitution const& value, sys::state& state,
	text::layout_base& layout, text::layout_box& box) {
	unlabelled(has_comparison_key(code_word), value, state, layout, box);
}

void trigger_description(sys::state& state, text::layout_base& layout, dcon::trigger_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot) {
	// The key's raw value is the index, without subtracting one, so it is checked against the
	// table's size as it stands.
	if(!key || size_t(key.value) >= state.trigger_data_indices.size())
		return;
	auto const offset = state.trigger_data_indices[key.value];
	// Offsets count 16-bit words into trigger_data; a negative one, or one at or past the end,
	// describes nothing.
	if(offset < 0 || size_t(offset) >= state.trigger_data.size())
		return;
	// Starts at indentation 0 with show_met on, so the condition is tested against the given slots
	// as it is described. The walk holds raw pointers into trigger_data, which must not be resized
	// until it returns.
	describe_condition_node(state.trigger_data.data() + offset, state, layout, primary, this_slot, from_slot, 0, true);
}

} // namespace ui
