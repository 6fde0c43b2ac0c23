// The map definition text files: default.map and the province table, definition.csv colours,
// adjacencies.csv rows and canals, terrain types, states and regions, continents and climates.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "parsing/definitions/modifier_block.hpp"
#include "parsing/map/terrain_type.hpp"
#include "parsing/context/building_context.hpp"

namespace parsers {

// ---- map/default.map ----

void parse_default_map_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// One number of sea_starts: marks the province of that file number as sea.
void mark_sea_province(int32_t number, error_handler& err, int32_t line, scenario_building_context& context);
// Lays the province rows out, land before sea, each group in file-number order; names them PROV<n>.
void finish_default_map(scenario_building_context& context);

// ---- map/definition.csv and map/adjacencies.csv ----

// The fields of one line: number, red, green, blue.
using definition_line = std::array<std::string_view, 4>;
// From, To, Type, Through, Data.
using adjacency_line = std::array<std::string_view, 5>;

struct csv_line_context {
	error_handler& err;
	scenario_building_context& context;
};

void read_province_definitions(char const* begin, char const* end, error_handler& err, scenario_building_context& context);
void make_province_colour(csv_line_context& ctx, definition_line const& line);
void read_adjacencies(char const* begin, char const* end, error_handler& err, scenario_building_context& context);
void make_adjacency(csv_line_context& ctx, adjacency_line const& line);

// Maps a colour to a province, replacing the province of a colour already present.
void assign_colour_alias(ordered_map<uint32_t, dcon::province_id>& colours, uint32_t colour, dcon::province_id province);
// The builder's colour aliases, in order: where the first colour of a pair has no province and the
// second has one, the first gets the second's province (the fourth pair acts only when the third did not).
void apply_colour_aliases(scenario_building_context& context);

// ---- map/terrain.txt ----

void parse_terrain_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_terrain_categories(token_generator& gen, error_handler& err, scenario_building_context& context);
// One terrain type of the categories block: its modifier row, image and name entries.
void make_terrain_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

// A palette mapping block: the terrain its palette index shows.
struct terrain_mapping {
	std::string_view type;
	int32_t color = 0;
};
terrain_mapping parse_terrain_mapping(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- map/region.txt, region_sea.txt, super_region.txt ----

struct region_context {
	scenario_building_context& outer;
	std::vector<dcon::province_id> provinces;
};

void parse_region_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// One block: a state of its provinces when none has a state yet, a region when all have one, both
// (with warnings) when they are mixed.
void make_state_or_region(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void add_region_province(int32_t number, error_handler& err, int32_t line, region_context& context);

// ---- map/continent.txt ----

struct continent_context {
	scenario_building_context& outer;
	dcon::modifier_id id;
};

void parse_continent_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_continent(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
modifier_base parse_continent(token_generator& gen, error_handler& err, continent_context& context);
void set_province_continent(int32_t number, error_handler& err, int32_t line, continent_context& context);

// ---- map/climate.txt ----

struct climate_context {
	scenario_building_context& outer;
	dcon::modifier_id id;
};

void parse_climate_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// The modifier of a climate name: the one already named so, else a new row (0 when none is left).
dcon::modifier_id get_or_make_climate_modifier(scenario_building_context& context, std::string_view name, error_handler& err, int32_t line);
modifier_base parse_climate(token_generator& gen, error_handler& err, climate_context& context);
void set_province_climate(modifier_base& values, int32_t number, error_handler& err, int32_t line, climate_context& context);

// ---- fix-ups once the map data is joined and the history is read ----

// In this order once the map thread is joined. Adjacency bits 0x01 (other state), 0x02 (other
// owner) and 0x04 (land to sea) are set afresh; the others are kept.
void classify_adjacencies(sys::state& state);
// Land provinces without a terrain take the one of their dominant terrain-image index; seas the ocean's.
void set_province_terrain(sys::state& state, scenario_building_context const& context);
// Numbers the sea regions over passable sea-to-sea adjacencies (a derived value, so a loaded game
// numbers them again); returns the ocean's number, 0 without seas.
uint16_t number_sea_regions(sys::state& state);
// A land province is a coast when one of its adjacencies is coastal and passable; derived, so a
// loaded game sets it again.
void set_coasts(sys::state& state);
// Numbers the sea regions; every sea outside the largest is a lake: it and its neighbours lose coast
// and port, and its adjacencies become impassable.
void mark_lakes(sys::state& state);
// Every adjacency of an impassable province (adjacencies.csv rows without a To) becomes impassable.
void mark_impassable_provinces(sys::state& state, scenario_building_context const& context);
// Each land province's port: the sea province of its first coastal, passable adjacency.
void set_port_locations(sys::state& state);
// Farmers of a mine province become laborers, laborers of any other province farmers.
void fix_rgo_worker_types(sys::state& state);
// A land province without a raw-goods good is reported and given commodity 1.
void check_missing_rgos(sys::state& state, error_handler& err);

} // namespace parsers
