// The effect compiler: its building context, the message shapes every effect handler shares, and
// the entry points that turn an effect block of the game's script into one stored effect.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/context/slot_contents.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

// One compilation: the words written so far, the limit word of the innermost open scope and what
// the three slots hold at this point.
struct effect_building_context {
	effect_building_context(scenario_building_context& outer, trigger::slot_contents main_slot, trigger::slot_contents this_slot,
		trigger::slot_contents from_slot)
		: outer(outer), main_slot(main_slot), this_slot(this_slot), from_slot(from_slot) {
		// Room for a typical effect at once, where growing word by word allocated five times.
		compiled_effect.reserve(32);
	}

	scenario_building_context& outer;
	std::vector<uint16_t> compiled_effect;
	size_t limit_position = 0;
	bool in_event = false; // an event's immediate block or one of its options
	trigger::slot_contents main_slot = trigger::slot_contents::empty;
	trigger::slot_contents this_slot = trigger::slot_contents::empty;
	trigger::slot_contents from_slot = trigger::slot_contents::empty;
};

// "<literal><kind name> (<file>, line <n>)\n": the wrong-scope line of the effect keywords.
void report_effect_scope(error_handler& err, std::string_view literal, trigger::slot_contents kind, int32_t line);
// "<literal><file>, line <n>)\n": a literal that ends in "(".
void report_effect_line(error_handler& err, std::string_view literal, int32_t line);

// Compiles one effect block (the generator after its "{") as the top generic scope, simplifies
// and stores it. Key 0 for a block that simplifies to nothing or cannot be stored; the words stay
// in the context.
[[nodiscard]] dcon::effect_key make_effect(token_generator& gen, error_handler& err, effect_building_context& context);
// Simplifies and stores the words of a finished compilation (make_effect's last steps).
[[nodiscard]] dcon::effect_key finish_effect(error_handler& err, effect_building_context& context);

// The condition of a `limit` block, compiled in the context's slots and stored.
[[nodiscard]] dcon::trigger_key compile_effect_scope_limit(token_generator& gen, error_handler& err, effect_building_context& context);
// Stores a limit's key in the limit word of the innermost open scope; the last limit wins.
void set_effect_scope_limit(dcon::trigger_key key, effect_building_context& context);

// A value modifier block in the context's slots (the chance of random_by_modifier, an option's ai_chance).
[[nodiscard]] dcon::value_modifier_key make_effect_value_modifier(token_generator& gen, error_handler& err,
	effect_building_context& context);

} // namespace parsers
