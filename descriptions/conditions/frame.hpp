// The frame every condition describer shares: the describer type and the table indexed by condition
// code, the walk over a scope's members and their count, the start of a line (a met / not-met mark or
// a bullet), the comparison words and the four writers of label, comparison and value. Describers
// read the game under the frame's shared hold and write laid-out text; they change nothing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "script/trigger/codes.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace ui {

// Describes one node (the code word, then its payload or members) for the three slots (row indexes,
// -1 empty) at an indentation in pixels; show_met marks the line by the node's evaluation, else a
// bullet starts it. A describer that writes opens and closes its own boxes.
using trigger_describer = void (*)(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met);

// What a scope adds to the indentation of its members and of its heading.
inline constexpr int32_t condition_indentation_step = 15;

// One describer per condition code 0 .. 790; `codes::none` and `codes::spare_always_true` write nothing.
extern std::array<trigger_describer, trigger::last_scope_code + 1> const trigger_description_functions;
static_assert(trigger::last_scope_code + 1 == 791);

// Whether a code's describer writes its line (false only for the codes whose describer is not written
// yet). `codes::none` and `codes::spare_always_true` count as described: an empty node and a condition
// that always holds have nothing to explain.
[[nodiscard]] bool condition_code_described(uint16_t code) noexcept;

// Describes one node through the table; a code past the table writes nothing.
void describe_condition_node(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met);

// The words of a node after its code word (payload, or size and members).
[[nodiscard]] uint32_t condition_node_length(uint16_t const* node) noexcept;

// Every member of the scope node, in order, with the slots, indentation and show-met as given.
void describe_trigger_children(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met);
// The members that will write a line: the flag tests that stay hidden without spoilers do not count;
// 0 for a leaf.
[[nodiscard]] uint32_t count_trigger_children(sys::state const& state, uint16_t const* node) noexcept;

// The mark (met / not met, by the node's evaluation with these slots) or the bullet, then a space.
void trigger_line_start(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, bool show_met, text::layout_box& box);

// The key of the comparison of a code word ("cmp_eq" for eq, 0 and 7).
[[nodiscard]] std::string_view comparison_key(uint16_t code_word) noexcept;
[[nodiscard]] std::string_view has_comparison_key(uint16_t code_word) noexcept;

// Label, space, comparison word, space, value; and the forms without the label. A piece given as a
// string view is written as plain text with no source (the view need only live for the call); any
// other piece through its substitution, so nations, states and provinces become links.
void add_labelled_comparison(uint16_t code_word, text::substitution const& label, text::substitution const& value,
	sys::state& state, text::layout_base& layout, text::layout_box& box);
void add_labelled_has_comparison(uint16_t code_word, text::substitution const& label, text::substitution const& value,
	sys::state& state, text::layout_base& layout, text::layout_box& box);
void add_comparison(uint16_t code_word, text::substitution const& value, sys::state& state, text::layout_base& layout,
	text::layout_box& box);
void add_has_comparison(uint16_t code_word, text::substitution const& value, sys::state& state,
	text::layout_base& layout, text::layout_box& box);

// ---- pieces the describers share ----

// One piece in colour 1 (white): a string view as plain text without source, anything else through
// its substitution.
void add_condition_piece(sys::state& state, text::layout_base& layout, text::layout_box& box,
	text::substitution const& piece);
// A key's localised plain text (its own name when it has none), white, no source.
void add_condition_key(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key);

} // namespace ui
