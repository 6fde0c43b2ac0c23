// Fuzz target: the map definition files and the modifier files, read in the builder's order into
// one state.
//
// Input: up to eleven files separated by the byte 0x00, in this order: default.map, definition.csv,
// adjacencies.csv, nationalvalues.txt, triggered_modifiers.txt, static_modifiers.txt,
// event_modifiers.txt, terrain.txt, region.txt, continent.txt, climate.txt. Missing files are empty.
//
// Checks: nothing crashes or reads out of bounds; every province id the readers store names a row,
// and the province table is land before sea.
#include <cstddef>
#include "core/make_state.hpp"
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "scenario/map/map_definitions.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/scripted/static_modifiers.hpp"

namespace {

using text_reader = void (*)(parsers::token_generator&, parsers::error_handler&, parsers::scenario_building_context&);
using csv_reader = void (*)(char const*, char const*, parsers::error_handler&, parsers::scenario_building_context&);

sys::state& the_state() {
	static std::unique_ptr<sys::state> s = sys::make_state();
	return *s;
}

// Empties what the readers fill, so each input starts from the same state.
void reset(sys::state& s) {
	auto& c = s.container;
	bool ok = c.province_adjacency_resize(0) && c.region_membership_resize(0) && c.region_resize(0) &&
		c.state_definition_resize(0) && c.modifier_resize(0) && c.province_resize(0);
	ENGINE_ASSERT(ok, "shrinking to no rows succeeds");
	s.province_definitions.canals.clear();
	s.province_definitions.canal_provinces.clear();
	s.province_definitions.terrain_gfx.clear();
	s.national_definitions.triggered_modifiers.clear();
}

void check_province(sys::state const& s, dcon::province_id p) {
	ENGINE_ASSERT(!p || uint32_t(p.value) <= s.container.province_size(), "a stored province names a row");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	std::vector<std::string_view> files;
	char const* const text = reinterpret_cast<char const*>(data);
	size_t start = 0;
	for(size_t i = 0; i <= size && files.size() < 11; ++i) {
		if(i == size || data[i] == 0) {
			files.emplace_back(text + start, i - start);
			start = i + 1;
		}
	}
	files.resize(11);

	sys::state& s = the_state();
	reset(s);
	parsers::scenario_building_context ctx{s};
	parsers::error_handler err("fuzz.txt");
	auto run_text = [&](std::string_view f, text_reader read) {
		parsers::token_generator gen{f};
		read(gen, err, ctx);
	};
	auto run_csv = [&](std::string_view f, csv_reader read) { read(f.data(), f.data() + f.size(), err, ctx); };

	run_text(files[0], parsers::parse_default_map_file);
	run_csv(files[1], parsers::read_province_definitions);
	run_csv(files[2], parsers::read_adjacencies);
	parsers::apply_colour_aliases(ctx);
	run_text(files[3], parsers::parse_nationalvalues_file);
	run_text(files[4], parsers::parse_triggered_modifiers_file);
	run_text(files[5], parsers::parse_static_modifiers_file);
	run_text(files[6], parsers::parse_event_modifiers_file);
	run_text(files[7], parsers::parse_terrain_file);
	run_text(files[8], parsers::parse_region_file);
	run_text(files[9], parsers::parse_continent_file);
	run_text(files[10], parsers::parse_climate_file);
	parsers::set_port_locations(s);
	parsers::check_missing_rgos(s, err);

	for(auto p : ctx.original_id_to_prov_id_map)
		check_province(s, p);
	for(auto const& entry : ctx.province_by_colour)
		check_province(s, entry.second);
	for(auto p : s.province_definitions.canal_provinces)
		check_province(s, p);
	for(auto p : ctx.impassable_provinces)
		check_province(s, p);
	ENGINE_ASSERT(s.province_definitions.canals.size() <= 65535, "canal numbers fit one word");
	uint16_t const first_sea = s.province_definitions.first_sea_province.value;
	for(size_t r = 1; r < ctx.province_origins.size(); ++r) {
		bool const same_kind = (r < first_sea - 1u) == (r - 1 < first_sea - 1u);
		if(same_kind)
			ENGINE_ASSERT(ctx.province_origins[r - 1] < ctx.province_origins[r], "rows of one kind follow file numbers");
	}
	return 0;
}
