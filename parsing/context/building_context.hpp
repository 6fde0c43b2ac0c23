// The scenario building context: name dictionaries, blocks kept for second passes, kept files,
// the province numbering of the game files and the small tables that only matter while building.
//
// One context lives for one scenario build. Its dictionaries iterate in insertion order, which
// decides the order of the second passes. Kept files stay mapped until the context is destroyed,
// since the lexer copies in the pending blocks point into them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/definitions/game_definitions.hpp"
#include "parsing/interface/gfx_context.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "platform/file_system.hpp"
#include "parsing/context/ordered_map.hpp"
#include "parsing/context/slot_contents.hpp"

namespace sys {
struct state;
}

namespace parsers {

// A block read again once every name exists: a lexer copy right after its "{" and the row the
// first pass made for it.
template<typename id_type>
struct pending_content {
	token_generator generator;
	id_type id;
};

// The trigger block of one triggered modifier and that modifier's index in the state's list.
struct pending_triggered_modifier {
	token_generator generator;
	uint32_t index = 0;
};

// The interface reader's view of the state: text keys and GUI font names.
class state_text_keys final : public text_key_source {
public:
	explicit state_text_keys(sys::state& s) : state(s) { }
	uint32_t add_key_win1252(std::string_view text) override;
	uint16_t name_to_font_id(std::string_view name) override;
	uint16_t program_font_id(std::string_view name) override;

private:
	sys::state& state;
};

// A terrain entry of map/terrain.txt: its modifier and its colour on the map.
struct terrain_entry {
	dcon::modifier_id modifier;
	uint32_t colour = 0;
};

// One definition of a scripted trigger: its row and the slot kinds it was written for.
struct stored_trigger_signature {
	dcon::stored_trigger_id id;
	trigger::slot_contents main_slot = trigger::slot_contents::empty;
	trigger::slot_contents this_slot = trigger::slot_contents::empty;
	trigger::slot_contents from_slot = trigger::slot_contents::empty;
};

// A decision named in a country history, run once all history has been read.
struct pending_decision {
	dcon::nation_id nation;
	dcon::decision_id decision;
};
static_assert(sizeof(pending_decision) == 4, "one word: the nation in the low half, the decision in the high half");

// An event number of the game data, as the event files and the effects that fire it by number
// know it: the row given to it, the slots its script is compiled in, where its block was read.
struct pending_event {
	std::string source_file = {};
	uint16_t id = 0; // national_event or provincial_event id; 0 = none yet
	trigger::slot_contents main_slot = trigger::slot_contents::empty;
	trigger::slot_contents this_slot = trigger::slot_contents::empty;
	trigger::slot_contents from_slot = trigger::slot_contents::empty;
	token_generator generator_state = {};
	bool defined = false;
	bool resolved = false;
	bool free_only = false; // known only as a free event of this number; nothing fires it by number
	// The block at generator_state says is_triggered_only: it was not compiled as a free event when
	// its file was read.
	bool triggered_only = false;
};

// Whether files of one folder exist: fs::find_file's answers, asked ahead of the readers (in
// parallel); a name not asked ahead is looked for when it is needed. The files do not change while
// the build reads, so an answer asked ahead is the one the reader would get.
struct known_files {
	std::unordered_map<native_string, bool> found;

	bool exists(fs::folder const& folder, native_string const& name) const {
		if(auto const it = found.find(name); it != found.end())
			return it->second;
		return fs::find_file(folder, name).has_value();
	}
};

struct scenario_building_context {
	explicit scenario_building_context(sys::state& s);

	state_text_keys text_keys;
	building_gfx_context gfx_context;
	sys::state& state;
	// While set, script is compiled only for its reports: no condition, effect, value modifier, text
	// key, picture, flag or variable name, event row or event reference is stored (an event that
	// nothing fires is checked so).
	bool checking_only = false;

	ordered_map<uint32_t, dcon::national_identity_id> map_of_national_tags;
	// Per national identity index: its file path relative to common, as countries.txt writes it.
	std::vector<std::string> country_file_names;
	ordered_map<std::string, dcon::religion_id> map_of_religion_names;
	ordered_map<std::string, dcon::culture_id> map_of_culture_names;
	ordered_map<std::string, dcon::culture_group_id> map_of_culture_group_names;
	ordered_map<std::string, dcon::commodity_id> map_of_commodity_names;
	ordered_map<std::string, dcon::factory_type_id> map_of_production_types;
	ordered_map<std::string, dcon::factory_type_id> map_of_factory_names;
	ordered_map<std::string, pending_content<dcon::ideology_id>> map_of_ideologies;
	ordered_map<std::string, dcon::ideology_group_id> map_of_ideology_group_names;
	ordered_map<std::string, pending_content<dcon::issue_option_id>> map_of_ioptions;
	ordered_map<std::string, pending_content<dcon::reform_option_id>> map_of_roptions;
	std::vector<dcon::issue_id> declaring_issue_of_ioption; // by issue option index: the issue whose block declared it
	ordered_map<std::string, dcon::issue_id> map_of_issue_names;
	ordered_map<std::string, dcon::reform_id> map_of_reform_names;
	ordered_map<std::string, dcon::government_type_id> map_of_governments;
	ordered_map<std::string, pending_content<dcon::cb_type_id>> map_of_cb_types;
	ordered_map<std::string, dcon::leader_trait_id> map_of_leader_traits;
	ordered_map<std::string, pending_content<dcon::crime_id>> map_of_crimes;
	std::vector<pending_triggered_modifier> triggered_modifiers;
	ordered_map<std::string, dcon::modifier_id> map_of_modifiers;
	ordered_map<std::string, dcon::pop_type_id> map_of_poptypes;
	ordered_map<std::string, pending_content<dcon::rebel_type_id>> map_of_rebeltypes;
	ordered_map<std::string, terrain_entry> map_of_terrain_types;
	ordered_map<std::string, uint8_t> map_of_tech_folders;
	ordered_map<std::string, pending_content<dcon::technology_id>> map_of_technologies;
	ordered_map<std::string, pending_content<dcon::invention_id>> map_of_inventions;
	ordered_map<std::string, dcon::unit_type_id> map_of_unit_types;
	ordered_map<std::string, uint16_t> map_of_national_variables;
	ordered_map<std::string, uint16_t> map_of_national_flags;
	ordered_map<std::string, uint16_t> map_of_global_flags;
	ordered_map<std::string, dcon::state_definition_id> map_of_state_names;
	ordered_map<std::string, dcon::region_id> map_of_region_names;
	ordered_map<std::string, dcon::leader_images_id> map_of_leader_graphics;
	ordered_map<std::string, dcon::national_focus_id> map_of_national_focuses;
	ordered_map<std::string, uint16_t> map_of_provincial_flags;
	// Scripted triggers by name, one signature per definition in the order read.
	ordered_map<std::string, std::vector<stored_trigger_signature>> map_of_stored_triggers;
	// Event numbers of the game data: national and provincial events.
	ordered_map<int32_t, pending_event> map_of_national_events;
	ordered_map<int32_t, pending_event> map_of_provincial_events;

	// Creating lookups of the flag and variable registries: the id of the name, made on first use
	// (16 bits, 1-based, in order of first use). Past 65535 names the name is refused with an error
	// and 0 is returned.
	uint16_t get_national_variable(std::string const& name, error_handler& err, int32_t line);
	uint16_t get_national_flag(std::string const& name, error_handler& err, int32_t line);
	uint16_t get_global_flag(std::string const& name, error_handler& err, int32_t line);
	uint16_t get_provincial_flag(std::string const& name, error_handler& err, int32_t line);

	// The province numbers of the game files and the province ids they stand for.
	std::vector<int32_t> province_origins;                         // by province index
	std::vector<dcon::province_id> original_id_to_prov_id_map;     // by file number
	ordered_map<uint32_t, dcon::province_id> province_by_colour;   // red | green << 8 | blue << 16
	std::vector<uint8_t> sea_province_marks;                        // by file number - 1, while default.map is read
	bool max_provinces_given = false;                               // default.map sizes the table once
	// Set, default.map leaves the provinces' name keys to name_provinces (the build makes them after
	// the interface files' keys, having read the map first).
	bool province_names_later = false;
	// By province index: provinces whose pops an earlier pop history folder gave (read no further).
	std::vector<bool> pop_history_skip;

	std::optional<fs::file> ideologies_file;
	std::optional<fs::file> issues_file;
	std::optional<fs::file> cb_types_file;
	std::optional<fs::file> crimes_file;
	std::optional<fs::file> triggered_modifiers_file;
	std::optional<fs::file> rebel_types_file;
	std::vector<fs::file> invention_files;
	// Templates of country files being read, innermost last: a template may not include itself.
	std::vector<std::string> open_country_templates;
	// Decisions taken by the country history files, in file order.
	std::vector<pending_decision> history_decisions;
	// The pictures of gfx/pictures/events and gfx/pictures/decisions that the event and decision files
	// may name, looked for before those files are read.
	known_files event_pictures;
	known_files decision_pictures;
	// The sprite path (doubled backslashes collapsed) of each picture name the event and decision
	// blocks give, made on a name's first use: the same few pictures recur in hundreds of blocks.
	// A decision picture that is not found has an empty path.
	ordered_map<std::string, std::string> event_picture_paths;
	ordered_map<std::string, std::string> decision_picture_paths;
	// The pictures of gfx/pictures/tech that the technologies may have, looked for as each file of
	// technologies is opened.
	known_files tech_pictures;

	std::vector<dcon::province_id> impassable_provinces;
	std::array<dcon::modifier_id, 64> terrain_by_image_index = {};
	std::array<uint32_t, 64> terrain_colour_by_image_index = {};
	dcon::modifier_id ocean_terrain;
	uint32_t number_of_commodities_seen = 0;
	bool money_good_found = false;
	uint32_t number_of_national_values_seen = 0;
};

} // namespace parsers
