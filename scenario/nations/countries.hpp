// Country tags (countries.txt) and the country definition files with their templates, parties and
// unit name lists.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/context/building_context.hpp"
#include "platform/file_system.hpp"
#include "scenario/politics/politics.hpp"

namespace parsers {

struct country_file_context {
	scenario_building_context& outer;
	dcon::national_identity_id id;
};

// One tag line of countries.txt: checks the tag, creates its national identity, keeps the file path
// and enters the tag in map_of_national_tags.
void make_national_identity(std::string_view tag, std::string_view value, error_handler& err, int32_t line,
	scenario_building_context& context);
// countries.txt and the files of common/extra_countries.
void parse_countries_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// A country file or a template it includes.
void parse_country_file(token_generator& gen, error_handler& err, country_file_context& context);
// The identities' files of the paths given (one per identity, in id order), opened under common on the
// worker pool; a path that leaves common is not opened.
struct opened_country_files {
	std::vector<std::string> paths;
	std::vector<std::optional<fs::file>> files;
};
opened_country_files open_country_files(sys::state const& s, std::vector<std::string> paths);
// Every identity's file, in id order, opened under common; missing files are passed over silently.
// A file opened ahead for the identity's path is taken from `ahead`.
void read_country_files(error_handler& err, scenario_building_context& context, opened_country_files ahead = {});

// The government-specific name keys of every identity: TAG_<government>, with _ADJ and _ruler.
void make_government_names(scenario_building_context& context);

} // namespace parsers
