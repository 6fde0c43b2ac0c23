// Condition, effect and value modifier blocks of the definition files, compiled with fixed slot
// kinds, in the shape the block parser frame calls a group reader.
#pragma once
#include "parsing/context/building_context.hpp"
#include "parsing/context/slot_contents.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "script/effect/compiler.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

using slot = trigger::slot_contents;

// The building context behind a per-block context (its `outer_context` or `outer` member).
template<typename C>
scenario_building_context& building_context_of(C& c) {
	if constexpr(std::is_same_v<C, scenario_building_context>)
		return c;
	else if constexpr(requires { c.outer_context; })
		return c.outer_context;
	else
		return c.outer;
}

// Each reads the block after its "{" through its "}" and gives the stored key (0: none).
template<slot main, slot this_slot, slot from, typename C>
dcon::trigger_key read_condition(token_generator& gen, error_handler& err, C& c) {
	trigger_building_context t(building_context_of(c), main, this_slot, from);
	return make_trigger(gen, err, t);
}
template<slot main, slot this_slot, slot from, typename C>
dcon::effect_key read_effect(token_generator& gen, error_handler& err, C& c) {
	effect_building_context e(building_context_of(c), main, this_slot, from);
	return make_effect(gen, err, e);
}
template<slot main, slot this_slot, slot from, typename C>
dcon::value_modifier_key read_value_modifier(token_generator& gen, error_handler& err, C& c) {
	trigger_building_context t(building_context_of(c), main, this_slot, from);
	return make_value_modifier(gen, err, t);
}

} // namespace parsers
