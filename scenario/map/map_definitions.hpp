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
// The provinces' name keys ("PROV" and the file number), made from the last row down; default.map
// makes them itself unless the context's province_names_later is set.
void name_provinces(scenario_building_context& context);

// ---- map/definition.csv and map/adjacencies.csv ----

void read_province_definitions(char const* begin, char const* end, error_handler& err, scenario_building_context& context);
void read_adjacencies(char const* begin, char const* end, error_handler& err, scenario_building_context& context);

// The builder's colour aliases, in order: where the first colour of a pair has no province and the
// second has one, the first gets the second's province (the fourth pair acts only when the third did not).
void apply_colour_aliases(scenario_building_context& context);

// ---- map/terrain.txt ----

void parse_terrain_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- map/region.txt, region_sea.txt, super_region.txt ----

void parse_region_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- map/continent.txt ----

void parse_continent_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- map/climate.txt ----

void parse_climate_file(token_generator& gen, error_handler& err, scenario_building_context& context);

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
