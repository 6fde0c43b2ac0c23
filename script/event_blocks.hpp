// The script of one event block: its parse in given slots, its options and picture, the rows it
// fills, and the inline events written inside an effect.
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

struct effect_building_context;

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
};

// What every kind of event row keeps of a parsed block.
template<typename rows_t, typename id_t>
void copy_common(rows_t& rows, id_t id, parsed_event const& e) {
	rows.name[id] = e.title;
	rows.description[id] = e.desc;
	rows.immediate_effect[id] = e.immediate;
	rows.options[id] = e.options;
}

// Compiles an event block (the generator after its "{", through its "}") in the context's slots.
parsed_event parse_event(token_generator& gen, error_handler& err, event_building_context& context);

// An option block (the generator after its "{") compiled in the event's slots.
[[nodiscard]] sys::event_option make_event_option(token_generator& gen, error_handler& err, event_building_context& context);

// The properties a fixed event row takes from its block (no condition, no issue group).
void to_national_event(sys::state& s, dcon::national_event_id id, parsed_event const& e);
void to_provincial_event(sys::state& s, dcon::provincial_event_id id, parsed_event const& e);

// An event block written inside an effect (the generator after its "{"): compiled at once as a
// new fixed event, and the effect that fires it at once appended to the effect's words.
void compile_effect_lambda_country_event(token_generator& gen, error_handler& err, effect_building_context& context);
void compile_effect_lambda_province_event(token_generator& gen, error_handler& err, effect_building_context& context);

// "<name>.tga" when the folder holds the picture as .dds, .tga or .png, else "noimage.tga".
// With `known`, the answers looked for ahead come from there.
std::string find_decision_picture_file(fs::folder const& folder, std::string_view name, known_files const* known = nullptr);
// The sprite of a picture path (doubled backslashes collapsed), made with its texture on first use.
[[nodiscard]] dcon::gfx_object_id register_picture_sprite(std::string_view path, scenario_building_context& context,
	error_handler& err, int32_t line);
// The same for a path whose doubled backslashes are already collapsed.
[[nodiscard]] dcon::gfx_object_id register_collapsed_picture_sprite(std::string const& collapsed,
	scenario_building_context& context, error_handler& err, int32_t line);

// The path that `paths` holds for a picture name; on the name's first use `make()` gives it (already
// collapsed) and it is kept.
template<typename F>
std::string const& picture_path_of(ordered_map<std::string, std::string>& paths, std::string_view name, F&& make) {
	if(auto const* path = paths.find(name))
		return *path;
	return *paths.try_emplace(name, make()).first;
}

} // namespace parsers
