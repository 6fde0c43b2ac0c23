// The condition compiler: its building context, the rules every keyword handler shares, and the
// entry points that turn a condition block of the game's script into one stored condition.
#pragma once
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/context/slot_contents.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "script/trigger/codes.hpp"

namespace parsers {

// One compilation: the words written so far and what the three slots hold at this point.
struct trigger_building_context {
	trigger_building_context(scenario_building_context& outer, trigger::slot_contents main_slot,
		trigger::slot_contents this_slot, trigger::slot_contents from_slot)
		: outer(outer), main_slot(main_slot), this_slot(this_slot), from_slot(from_slot) {
		// Room for a typical condition at once, where growing word by word allocated five times.
		compiled_trigger.reserve(32);
	}

	scenario_building_context& outer;
	std::vector<uint16_t> compiled_trigger;
	float current_factor = 0.0f; // set by `factor` and `base` inside a block; read by value modifiers
	trigger::slot_contents main_slot = trigger::slot_contents::empty;
	trigger::slot_contents this_slot = trigger::slot_contents::empty;
	trigger::slot_contents from_slot = trigger::slot_contents::empty;
	// A scope grew past what its 16-bit size word holds: the words cannot be walked or stored.
	bool oversized = false;

	// Writes the size word of the scope whose code word stands at `start`, now that its members
	// are written; a scope too long for the word marks the compilation oversized.
	void close_scope(size_t start) noexcept {
		size_t const size = compiled_trigger.size() - start - 1;
		if(size > 0xFFFF) {
			oversized = true;
			compiled_trigger[start + 1] = 0xFFFF;
		} else {
			compiled_trigger[start + 1] = uint16_t(size);
		}
	}
};

// Comparison bits for a test against a number: a plain "=" asks for at least that number.
constexpr uint16_t association_to_trigger_code(association_type a) noexcept {
	switch(a) {
	case association_type::eq:
		return trigger::association_eq;
	case association_type::lt:
		return trigger::association_lt;
	case association_type::le:
		return trigger::association_le;
	case association_type::gt:
		return trigger::association_gt;
	case association_type::ne:
		return trigger::association_ne;
	default:
		return trigger::association_ge;
	}
}
// Comparison bits for a test whose value names something the object must have or be.
constexpr uint16_t association_to_bool_code(association_type a) noexcept {
	switch(a) {
	case association_type::eq:
	case association_type::le:
	case association_type::ge:
	case association_type::eq_default:
		return trigger::association_eq;
	case association_type::lt:
	case association_type::gt:
	case association_type::ne:
		return trigger::association_ne;
	default:
		return trigger::association_ge;
	}
}
// The yes/no rule: eq for yes with "==" or "=", or for no with any other relation; else ne.
constexpr uint16_t yes_no_comparison(association_type a, bool yes) noexcept {
	bool const plain = a == association_type::eq || a == association_type::eq_default;
	return plain == yes ? trigger::association_eq : trigger::association_ne;
}
// Yes when the text begins with 1, Y or y.
constexpr bool is_yes_text(std::string_view v) noexcept {
	return !v.empty() && (v[0] == '1' || v[0] == 'Y' || v[0] == 'y');
}

// trunc(x) as a 32-bit integer; values outside the range give the lowest integer, as the
// processor's own conversion does, without the undefined behaviour of the cast.
constexpr int32_t truncate_to_int32(float x) noexcept {
	if(!(x >= -2147483648.0f && x < 2147483648.0f))
		return INT32_MIN;
	return int32_t(x);
}

void add_float_to_payload(std::vector<uint16_t>& words, float f);
void add_int32_to_payload(std::vector<uint16_t>& words, int32_t i);
inline void add_float_to_payload(trigger_building_context& context, float f) {
	add_float_to_payload(context.compiled_trigger, f);
}
inline void add_int32_to_payload(trigger_building_context& context, int32_t i) {
	add_int32_to_payload(context.compiled_trigger, i);
}

// "<key text><kind name> (<file>, line <n>)\n"; `tight` writes "(" without the blank.
void report_wrong_scope(error_handler& err, std::string_view key_text, trigger::slot_contents kind, int32_t line,
	bool tight = false);
// "<text>\"<value>\" (<file>, line <n>)\n".
void report_invalid_value(error_handler& err, std::string_view text, std::string_view value, int32_t line);
// "<text><file>, line <n>)\n": the text ends in "(".
void report_plain(error_handler& err, std::string_view text, int32_t line);

// Writes an and-group header, compiles the block's members (the generator stands after its "{")
// and sets the size word. Also the handler of the key `and`.
void parse_trigger_and_scope(token_generator& gen, error_handler& err, trigger_building_context& context);
// Compiles, simplifies and stores one condition block; key 0 for a block that simplifies to
// nothing or cannot be stored. The simplified words stay in the context.
[[nodiscard]] dcon::trigger_key make_trigger(token_generator& gen, error_handler& err, trigger_building_context& context);
// The condition of a triggered modifier: main nation, this nation, from empty.
[[nodiscard]] dcon::trigger_key make_triggered_modifier_trigger(token_generator& gen, error_handler& err,
	scenario_building_context& context);

// The limit of a national focus (main province, this nation) and a decision's condition blocks
// (main nation, this nation), compiled in the per-file context of their reader, which holds the
// scenario building context as `outer`.
template<typename file_context>
[[nodiscard]] dcon::trigger_key make_focus_limit(token_generator& gen, error_handler& err, file_context& context) {
	trigger_building_context t(context.outer, trigger::slot_contents::province, trigger::slot_contents::nation,
		trigger::slot_contents::empty);
	return make_trigger(gen, err, t);
}
template<typename file_context>
[[nodiscard]] dcon::trigger_key make_decision_trigger(token_generator& gen, error_handler& err, file_context& context) {
	trigger_building_context t(context.outer, trigger::slot_contents::nation, trigger::slot_contents::nation,
		trigger::slot_contents::empty);
	return make_trigger(gen, err, t);
}

// Simplifies and stores the words of a finished compilation (make_trigger's last steps).
[[nodiscard]] dcon::trigger_key finish_trigger(error_handler& err, int32_t line, trigger_building_context& context);

} // namespace parsers
