// The condition evaluator's interface: evaluation of a stored condition for one slot triple, the six
// tables of test functions that callers and scopes dispatch through, value modifiers, and the
// candidate sets of the iterating scopes.
//
// Slots are row indices (id - 1); -1 is the empty slot. The kind of object a slot holds is fixed by
// the condition code that reads it. Every code has one entry in each of six tables:
//   scalar                    one primary, one `this`, one `from`                 -> bool
//   contiguous                primary and `this` four consecutive rows each       -> four lanes
//   contiguous_this           one primary, `this` four consecutive rows           -> four lanes
//   broadcast                 one primary, one `this`; the answer in all lanes    -> four lanes
//   gathered                  four arbitrary primaries, one `this`                -> four lanes
//   gathered_contiguous_this  four arbitrary primaries, `this` four consecutive   -> four lanes
// Lane k of a four-lane entry is the scalar answer for lane k's slots. Contiguous blocks start at
// multiples of 4. The tables are generated from one definition per code (trigger/eval/leaf.hpp).
#pragma once
#include <array>
#include <cstdint>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/ve/ve.hpp"
#include "script/trigger/codes.hpp"

namespace sys {
struct state;
}

namespace trigger {

inline constexpr int32_t dead_lane = -1;
inline constexpr int32_t code_count = 791;

// Four consecutive rows and four arbitrary rows of the kind the code reads.
using contiguous_slots = ve::contiguous_tags<ve::plain_index>;
using gathered_slots = ve::tagged_vector<ve::plain_index>;

using scalar_function = bool (*)(uint16_t const* node, sys::state const& ws, int32_t primary, int32_t this_slot,
	int32_t from_slot);
using contiguous_function = ve::vbitfield_type (*)(uint16_t const* node, sys::state const& ws, contiguous_slots primary,
	contiguous_slots this_slot, int32_t from_slot);
using contiguous_this_function = ve::vbitfield_type (*)(uint16_t const* node, sys::state const& ws, int32_t primary,
	contiguous_slots this_slot, int32_t from_slot);
using broadcast_function = ve::vbitfield_type (*)(uint16_t const* node, sys::state const& ws, int32_t primary,
	int32_t this_slot, int32_t from_slot);
using gathered_function = ve::vbitfield_type (*)(uint16_t const* node, sys::state const& ws, gathered_slots primary,
	int32_t this_slot, int32_t from_slot);
using gathered_contiguous_this_function = ve::vbitfield_type (*)(uint16_t const* node, sys::state const& ws,
	gathered_slots primary, contiguous_slots this_slot, int32_t from_slot);

extern std::array<scalar_function, code_count> const scalar_trigger_functions;
extern std::array<contiguous_function, code_count> const contiguous_trigger_functions;
extern std::array<contiguous_this_function, code_count> const contiguous_this_trigger_functions;
extern std::array<broadcast_function, code_count> const broadcast_trigger_functions;
extern std::array<gathered_function, code_count> const gathered_trigger_functions;
extern std::array<gathered_contiguous_this_function, code_count> const gathered_contiguous_this_trigger_functions;

// Whether a code has its own definition yet (codes without one assert when evaluated).
[[nodiscard]] bool code_is_defined(uint16_t code) noexcept;

// The condition stored under `key` for one slot triple. Key 0 gives false: callers for which no
// condition means "yes" test the key themselves.
[[nodiscard]] bool evaluate(sys::state const& ws, dcon::trigger_key key, int32_t primary, int32_t this_slot,
	int32_t from_slot);

// A slot read as kind k, as every test reads it: an index outside [0, rows of k) is the empty slot
// (-1); a slot of no fixed kind passes as it is. For readers outside the evaluator (the descriptions).
[[nodiscard]] int32_t slot_as_kind(sys::state const& ws, code_kind k, int32_t slot) noexcept;

// The node of a stored condition (key 0: the sentinel word).
uint16_t const* condition_node(sys::state const& ws, dcon::trigger_key key) noexcept;

// The same for four consecutive primaries (and four consecutive `this` rows); the block starts at a
// multiple of 4.
template<typename tag_p, typename tag_t>
[[nodiscard]] ve::vbitfield_type evaluate_contiguous(sys::state const& ws, dcon::trigger_key key,
	ve::contiguous_tags<tag_p> primary, ve::contiguous_tags<tag_t> this_slot, int32_t from_slot) {
	uint16_t const* node = condition_node(ws, key);
	return contiguous_trigger_functions[node[0] & code_mask](node, ws, contiguous_slots(primary.value),
		contiguous_slots(this_slot.value), from_slot);
}

// Members of a scope node combined with the same slots, one combiner per table.
[[nodiscard]] bool evaluate_scope_members(uint16_t const* node, sys::state const& ws, int32_t primary, int32_t this_slot,
	int32_t from_slot);
[[nodiscard]] ve::vbitfield_type evaluate_scope_members_contiguous(uint16_t const* node, sys::state const& ws,
	contiguous_slots primary, contiguous_slots this_slot, int32_t from_slot);
[[nodiscard]] ve::vbitfield_type evaluate_scope_members_contiguous_this(uint16_t const* node, sys::state const& ws,
	int32_t primary, contiguous_slots this_slot, int32_t from_slot);
[[nodiscard]] ve::vbitfield_type evaluate_scope_members_broadcast(uint16_t const* node, sys::state const& ws,
	int32_t primary, int32_t this_slot, int32_t from_slot);
[[nodiscard]] ve::vbitfield_type evaluate_scope_members_gathered(uint16_t const* node, sys::state const& ws,
	gathered_slots primary, int32_t this_slot, int32_t from_slot);
[[nodiscard]] ve::vbitfield_type evaluate_scope_members_gathered_contiguous_this(uint16_t const* node,
	sys::state const& ws, gathered_slots primary, contiguous_slots this_slot, int32_t from_slot);

// ---- comparisons: the association of the code word applied as left OP right ----

// The relation selected by the association bits; 0 and 7 act as ge. Works on scalars and lanes.
template<typename A, typename B>
inline auto compare_op(uint16_t code_word, A left, B right) {
	switch(code_word & association_mask) {
	case association_eq:
		return left == right;
	case association_gt:
		return left > right;
	case association_lt:
		return left < right;
	case association_le:
		return left <= right;
	case association_ne:
		return left != right;
	default:
		return left >= right;
	}
}
// True for the associations that negate a yes/no condition (gt, lt, ne).
constexpr bool association_negates(uint16_t code_word) noexcept {
	auto const a = code_word & association_mask;
	return a == association_gt || a == association_lt || a == association_ne;
}
// The yes/no rule: the condition under eq, ge, le, 0 and 7; its negation under gt, lt and ne.
constexpr bool compare_to_true(uint16_t code_word, bool condition) noexcept {
	return association_negates(code_word) ? !condition : condition;
}
inline ve::vbitfield_type compare_to_true(uint16_t code_word, ve::vbitfield_type condition) noexcept {
	return association_negates(code_word) ? ~condition : condition;
}

// The named comparisons: game value (scalar or lanes) on the left, payload on the right; each brings
// both to the common type its name gives (all fit signed 32-bit lanes).
template<typename L>
inline auto compare_values_float(uint16_t w, L left, float right) { return compare_op(w, left, right); }
template<typename L>
inline auto compare_values_float_short(uint16_t w, L left, int16_t right) { return compare_op(w, left, float(right)); }
template<typename L>
inline auto compare_values_ushort_int(uint16_t w, L left, int32_t right) { return compare_op(w, left, right); }
template<typename L>
inline auto compare_values_int_ushort(uint16_t w, L left, uint16_t right) { return compare_op(w, left, int32_t(right)); }
template<typename L>
inline auto compare_values_uchar_short(uint16_t w, L left, int16_t right) { return compare_op(w, left, int32_t(right)); }
template<typename L>
inline auto compare_values_char_short(uint16_t w, L left, int16_t right) { return compare_op(w, left, int32_t(right)); }
template<typename L>
inline auto compare_values_ushort(uint16_t w, L left, uint16_t right) { return compare_op(w, left, int32_t(right)); }

// The tests that depend only on the association.
constexpr bool test_always(uint16_t code_word) noexcept { return compare_to_true(code_word, true); }
constexpr bool test_never(uint16_t code_word) noexcept { return compare_to_true(code_word, false); }

// ---- value modifiers (never called with key 0) ----
[[nodiscard]] float evaluate_multiplicative_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot);
[[nodiscard]] float evaluate_additive_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot);
// Four consecutive primaries and `this` rows; conditions see the empty `from` slot.
[[nodiscard]] ve::fp_vector evaluate_multiplicative_modifier_contiguous(sys::state const& ws,
	dcon::value_modifier_key key, contiguous_slots primary, contiguous_slots this_slot);
[[nodiscard]] ve::fp_vector evaluate_additive_modifier_contiguous(sys::state const& ws, dcon::value_modifier_key key,
	contiguous_slots primary, contiguous_slots this_slot);
template<typename tag_p, typename tag_t>
[[nodiscard]] ve::fp_vector evaluate_multiplicative_modifier_contiguous(sys::state const& ws,
	dcon::value_modifier_key key, ve::contiguous_tags<tag_p> primary, ve::contiguous_tags<tag_t> this_slot) {
	return evaluate_multiplicative_modifier_contiguous(ws, key, contiguous_slots(primary.value),
		contiguous_slots(this_slot.value));
}
template<typename tag_p, typename tag_t>
[[nodiscard]] ve::fp_vector evaluate_additive_modifier_contiguous(sys::state const& ws, dcon::value_modifier_key key,
	ve::contiguous_tags<tag_p> primary, ve::contiguous_tags<tag_t> this_slot) {
	return evaluate_additive_modifier_contiguous(ws, key, contiguous_slots(primary.value), contiguous_slots(this_slot.value));
}

// ---- iterating scopes: (scope node, state, primary, this, from) ----
[[nodiscard]] bool evaluate_over_neighbor_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_neighbor_countries(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_war_enemies(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_great_powers(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_state_owned_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_nation_owned_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_core_holders(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_core_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_states(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_substates(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_sphere_members(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_province_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_state_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_nation_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_state_definition_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_all_countries(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_state_neighbor_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
[[nodiscard]] bool evaluate_over_region_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);

// What the members of a scope without a parameter word read of `this`: nothing, or only the nation
// behind it when it holds a province, or a nation, or more (other; also for codes not listed). Lanes
// of an iterating scope with one primary and one such nation then have one answer.
enum class this_read : uint8_t { nothing, owner_of_province, nation, other };
[[nodiscard]] this_read members_this_read(uint16_t const* scope) noexcept;

// ---- per-object tests shared by a code's forms ----
// An unowned land province borders the province.
[[nodiscard]] bool has_empty_adjacent_state(sys::state const& ws, int32_t province);
// An unowned land province outside the state borders a province of the state owned by its owner.
[[nodiscard]] bool state_has_empty_adjacent_state(sys::state const& ws, int32_t state);
// Lanes whose candidate province is land, outside the state and unowned.
[[nodiscard]] ve::vbitfield_type state_adjacent_unowned_filter_4(sys::state const& ws, int32_t state,
	int32_t first_sea_index, ve::int_vector candidates);

// The first end of the province's adjacency rows (in list order, first end before second) that is a
// sea zone (provinces::is_sea: on a map without sea there is none); none when there is no such end.
[[nodiscard]] dcon::province_id first_adjacent_sea_zone(sys::state const& ws, dcon::province_id p) noexcept;

} // namespace trigger
