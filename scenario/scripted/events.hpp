// Events, decisions and on-action lists: their file readers, the event number registry that ties
// events to what fires them and the pass that compiles every event fired by number. The script of
// one event block (options, pictures, inline events) is script/event_blocks.hpp.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/interface/gfx_ids.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/context/slot_contents.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "platform/file_system.hpp"
#include "script/event_blocks.hpp"

namespace sys {
struct state;
}

namespace parsers {

// ---- events ----

// The handlers of the events files' two keys: a free event is compiled at once, one fired only by
// number waits in the registry for its first reference.
void make_country_event(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_province_event(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_events_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// Compiles every event that is both defined and fired by number, in the slots of its first
// reference, until no compilation names a new one; checks the block of every event defined but
// never fired, in a free event's slots, for its reports alone (it gets no row and stores nothing);
// then warns of numbers referenced but never defined and of events defined but never fired.
void report_event_references(error_handler& err, scenario_building_context& context);

// Gives every on-action entry that names the event its condition (and, on the election tick, its issue group).
void set_on_action_conditions(sys::state& s, dcon::national_event_id id, dcon::trigger_key condition, dcon::issue_id issue_group);
void set_on_action_conditions(sys::state& s, dcon::provincial_event_id id, dcon::trigger_key condition);

// ---- decisions ----

void parse_decisions_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- on-actions ----

void parse_on_actions_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- news, tutorial and battle plans: read for their reports only ----

// A news file: every group is skipped without a report; value keys and free values are reported.
void parse_news_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// A tutorial file: "tutorial" groups are skipped; anything else is reported.
void parse_tutorial_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// A battle plan file: the four tool groups are skipped; anything else is reported.
void parse_battleplan_file(token_generator& gen, error_handler& err, scenario_building_context& context);

} // namespace parsers
