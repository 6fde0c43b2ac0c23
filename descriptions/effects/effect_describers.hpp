// The effect describers: one per effect code in a 512-entry table, each writing the lines of its
// node and answering how many random values execution of that node consumes, so that a random
// choice named in a tooltip is the one execution makes. The random pair has the interpreter's
// meaning (gamerules/effects/frame.hpp): a describer gets (r_lo, r_hi), draws with
// rng::random64_with_counter(state, r_lo, r_hi) and hands its members what the interpreter hands
// them. The chain flag of if / else_if is one per description, shared by every level like the
// interpreter's. Describers only read the game; they are called under the frame's shared hold.
#pragma once
#include <array>
#include <cstdint>

#include "script/effect/codes.hpp"
#include "text/colours.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace ui {

// (state, node, layout, primary, this, from, r_lo, r_hi, indentation, chain flag) -> values consumed.
using effect_describer = uint32_t (*)(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain);

extern std::array<effect_describer, effect::code_count> const effect_description_functions;

// Whether code c has a describer that writes its lines; the others write nothing and count what
// execution of a plain code consumes.
[[nodiscard]] bool describer_is_built(uint16_t c) noexcept;

// The members of scope node `node` with the slots given, member k with (r_hi + what its elder
// siblings consumed, r_lo), as the interpreter walks them; the total consumed.
uint32_t describe_effect_children(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain);

// The "where" line of a scope's limit at indentation + 15 and its condition at + 30 (marks when
// the primary is set, bullets when it is -1); nothing without a limit or for a limit word of 0.
void describe_effect_scope_limit(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation);

// ---- pieces of effect lines ----

// The plain text of a key name in white, no source; an unknown name shows as written.
void add_key_word(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key_name);
// A line holding only the plain text of a key name.
void add_key_word_line(sys::state& state, text::layout_base& layout, std::string_view key_name, int32_t indentation);

// A signed amount: "+" before a value >= 0, the value, a space; green when the change is good for
// the player (`positive_is_good` and value >= 0, or not and value < 0), red otherwise. Money is
// always good when positive: its flag is accepted and ignored.
void add_signed_integer(int64_t value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box);
void add_signed_money(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box);
void add_signed_percentage(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box);
void add_signed_float(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box);

// The value the slot words stand for where no object fills them: the text key of that name when the
// locale has one, else the name itself (a view of a static literal).
[[nodiscard]] text::substitution slot_placeholder(sys::state const& state, std::string_view key_name);

// Sets the map's "adj" to the adjective of the nation an id leads to (ids are slot + 1, so 0 is
// none), or to the placeholder "this_nation" ("from_nation" for the from and rebel forms).
void add_adjective_of_nation(sys::state const& state, text::substitution_map& map, int32_t nation_id);
void add_adjective_of_province_owner(sys::state const& state, text::substitution_map& map, int32_t province_id);
void add_adjective_of_state_owner(sys::state const& state, text::substitution_map& map, int32_t state_id);
void add_adjective_of_pop_owner(sys::state const& state, text::substitution_map& map, int32_t pop_id);
void add_adjective_of_rebel_independence(sys::state const& state, text::substitution_map& map, int32_t rebel_id);
void add_adjective_of_from_nation(sys::state const& state, text::substitution_map& map, int32_t nation_id);
void add_adjective_of_from_province_owner(sys::state const& state, text::substitution_map& map, int32_t province_id);

} // namespace ui
