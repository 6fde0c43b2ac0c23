// Events, decisions and on-action lists: their file readers, the event number registry that ties
// events to what fires them, the option and picture handlers, and the pass that compiles every
// event fired by number.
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

namespace sys {
struct state;
}

namespace parsers {

// ---- events ----

// What a first look at an event block tells: its number and whether only something else fires it.
struct scanned_event_header {
	bool is_triggered_only = false;
	int32_t id = 0;
};

// The slots an event's script is compiled in.
struct event_building_context {
	scenario_building_context& outer;
	trigger::slot_contents main_slot = trigger::slot_contents::empty;
	trigger::slot_contents this_slot = trigger::slot_contents::empty;
	trigger::slot_contents from_slot = trigger::slot_contents::empty;
};

// One event block, compiled.
struct parsed_event {
	int32_t id = 0;
	dcon::trigger_key trigger;
	dcon::value_modifier_key mtth;
	std::array<sys::event_option, sys::max_event_options> options = {};
	int32_t option_count = 0;
	dcon::effect_key immediate;
	bool is_major = false;
	bool fire_only_once = false;
	bool allow_multiple_instances = false;
	dcon::gfx_object_id picture;
	dcon::text_key title;
	dcon::text_key desc;
	dcon::issue_id issue_group;

	// Appends an option; past the eighteenth it is reported and dropped.
	void add_option(sys::event_option option, error_handler& err, int32_t line, event_building_context& context);
	void set_issue_group(std::string_view name, error_handler& err, int32_t line, event_building_context& context);
	void set_picture(std::string_view name, error_handler& err, int32_t line, event_building_context& context);
};

// Reads an event block's top level (the generator after its "{", through its "}").
scanned_event_header scan_event_block(token_generator& gen, error_handler& err, scenario_building_context& context);
// Compiles an event block (the generator after its "{", through its "}") in the context's slots.
parsed_event parse_event(token_generator& gen, error_handler& err, event_building_context& context);

// The handlers of the events files' two keys: a free event is compiled at once, one fired only by
// number waits in the registry for its first reference.
void make_country_event(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_province_event(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_events_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// Compiles every event that is both defined and fired by number, in the slots of its first
// reference, until no compilation names a new one; then warns of numbers referenced but never
// defined and of events defined but never fired.
void report_event_references(error_handler& err, scenario_building_context& context);

// An option block (the generator after its "{") compiled in the event's slots.
[[nodiscard]] sys::event_option make_event_option(token_generator& gen, error_handler& err, event_building_context& context);

// "<name>.tga" when the folder holds the picture as .tga, .dds or .png, else "GFX_event_no_image.tga".
std::string find_event_picture_file(fs::folder const& folder, std::string_view name);
// The sprite of a picture path (doubled backslashes collapsed), made with its texture on first use.
[[nodiscard]] dcon::gfx_object_id register_picture_sprite(std::string_view path, scenario_building_context& context,
	error_handler& err, int32_t line);

// Gives every on-action entry that names the event its condition (and, on the election tick, its issue group).
void set_on_action_conditions(sys::state& s, dcon::national_event_id id, dcon::trigger_key condition, dcon::issue_id issue_group);
void set_on_action_conditions(sys::state& s, dcon::provincial_event_id id, dcon::trigger_key condition);

// ---- decisions ----

struct decision_context {
	scenario_building_context& outer;
	dcon::decision_id id;
};

void make_decision(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void parse_decision(token_generator& gen, error_handler& err, decision_context& context);
void parse_decision_list(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_decisions_file(token_generator& gen, error_handler& err, scenario_building_context& context);

void set_decision_potential(dcon::trigger_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_allow(dcon::trigger_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_effect(dcon::effect_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_ai_will_do(dcon::value_modifier_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_picture(std::string_view name, error_handler& err, int32_t line, decision_context& context);

// "<name>.tga" when the folder holds the picture as .dds, .tga or .png, else "noimage.tga".
std::string find_decision_picture_file(fs::folder const& folder, std::string_view name);

// ---- on-actions ----

void parse_on_actions_file(token_generator& gen, error_handler& err, scenario_building_context& context);

} // namespace parsers
