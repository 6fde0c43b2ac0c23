// Modifier rows of the scenario: the shared row maker, national values, triggered and event
// modifiers, and the readers of their files.
#pragma once
#include <cstdint>
#include <string_view>

#include "parsing/definitions/modifier_block.hpp"
#include "parsing/context/building_context.hpp"

namespace parsers {

// The plain modifier block read with the building context (compiled once, here).
modifier_base parse_modifier_base(token_generator& gen, error_handler& err, scenario_building_context& ctx);

// A new modifier row named `name` (a text key made from Windows-1252 text), with "<name>_desc" as
// its description when `with_desc` is set. When every modifier row is taken it reports the name with
// the file and line, creates nothing and gives 0.
dcon::modifier_id make_modifier(std::string_view name, bool with_desc, error_handler& err, int32_t line, scenario_building_context& ctx);

// The row's icon and value lists from a block: national-only rows store the national definition,
// the others both lists as read.
enum class modifier_storage : uint8_t { national_only, both_lists };
void set_modifier_values(dcon::modifier_id id, modifier_base const& values, modifier_storage storage, sys::state& state);

// The modifier of a definition read in a second pass: named by the object's own name key, no
// description. Reported and 0 when every modifier row is taken.
dcon::modifier_id make_definition_modifier(dcon::text_key name, modifier_base const& values, modifier_storage storage,
	error_handler& err, int32_t line, scenario_building_context& ctx);

// Second pass: compiles one kept "trigger" block (nation main and this slots) into the entry at index.
void read_pending_triggered_modifier_trigger(token_generator& gen, error_handler& err, scenario_building_context& ctx,
	uint32_t index);

// common/nationalvalues.txt, common/triggered_modifiers.txt, common/event_modifiers.txt (and each
// file of common/event_modifiers).
void parse_nationalvalues_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_triggered_modifiers_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_event_modifiers_file(token_generator& gen, error_handler& err, scenario_building_context& context);

} // namespace parsers
