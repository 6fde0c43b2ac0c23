// The effect block parsers: the members of an effect block, of a random_by_modifier body, of an
// event option and of a random_list, and the scopes that nest them.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/container_types.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"

namespace parsers {

struct effect_building_context;

// The result of an effect block: its last `chance` value (only `random` uses it).
struct effect_body {
	int32_t chance = 0;
};
// An event option: also its automatic-pick weight and its name.
struct event_option : effect_body {
	dcon::value_modifier_key ai_chance;
	dcon::text_key name;
};

// Each reads the members after the block's "{", through its "}", compiling each key.
effect_body parse_effect_body(token_generator& gen, error_handler& err, effect_building_context& context);
event_option parse_event_option(token_generator& gen, error_handler& err, effect_building_context& context);

// The top scope of every effect.
void compile_effect_scope_hidden_tooltip(token_generator& gen, error_handler& err, effect_building_context& context);

// A value whose key is no keyword: a commodity, technology, invention, issue or reform by name.
void compile_effect_by_name(std::string_view key, std::string_view value, error_handler& err, int32_t line,
	effect_building_context& context);

} // namespace parsers
