// Religions, culture groups and cultures, and the pop type files.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/context/building_context.hpp"
#include "platform/file_system.hpp"

namespace parsers {

// ---- religions (common/religion.txt) ----

struct religion_context {
	dcon::religion_id id;
	scenario_building_context& outer_context;
};

void parse_religion_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_religion_group(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_religion(token_generator& gen, error_handler& err, religion_context& context);

// ---- cultures (common/cultures.txt) ----

struct culture_group_context {
	dcon::culture_group_id id;
	scenario_building_context& outer_context;
};
struct culture_context {
	dcon::culture_id id;
	scenario_building_context& outer_context;
};
struct names_list_context {
	dcon::culture_id id;
	bool first_names = true;
	scenario_building_context& outer_context;
};

void parse_cultures_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_culture_group(token_generator& gen, error_handler& err, culture_group_context& context);
void parse_culture(token_generator& gen, error_handler& err, culture_context& context);
void parse_names_list(token_generator& gen, error_handler& err, names_list_context& context);
void set_culture_group_union(culture_group_context& context, uint32_t tag, error_handler& err, int32_t line);
// A culture of the group `group`, named `name`, whose block follows; also a culture declared inside another culture's block.
void make_culture(std::string_view name, dcon::culture_group_id group, token_generator& gen, error_handler& err, int32_t line,
	scenario_building_context& context);

// ---- pop type files (poptypes/<name>.txt) ----

struct poptype_context {
	scenario_building_context& outer_context;
	dcon::pop_type_id id;
};

// One pop type per file of the poptypes folder, in listing order, named after the file.
void list_pop_type_files(fs::folder const& root, error_handler& err, scenario_building_context& context);
void parse_poptype_file(token_generator& gen, error_handler& err, poptype_context& context);
// common/pop_types.txt: the seven pop movement chances.
void parse_pop_types_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// A file of the "scripted triggers" folder: every group is one definition of a named condition.
void parse_scripted_triggers_file(token_generator& gen, error_handler& err, scenario_building_context& context);

} // namespace parsers
