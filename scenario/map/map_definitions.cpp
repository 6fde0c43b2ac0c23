// The map definition text files and the rows they make: provinces, colours, adjacencies and
// canals, terrain types, states and regions, continents and climates.
#include "scenario/map/map_definitions.hpp"
#include "core/world_map.hpp"

#include <algorithm>
#include <string>
#include <tuple>

#include "core/state.hpp"
#include "parsing/text/csv_lines.hpp"
#include "parsing/map/province_list.hpp"
#include "parsing/map/terrain_rgo.hpp"
#include "platform/assertion.hpp"
#include "queries/province_kinds.hpp"
#include "scenario/scripted/modifiers.hpp"

namespace parsers {

namespace {

// One number of sea_starts: marks the province of that file number as sea.
void mark_sea_province(int32_t number, error_handler& err, int32_t line, scenario_building_context& context);
// Lays the province rows out, land before sea, each group in file-number order; names them PROV<n>.
void finish_default_map(scenario_building_context& context);

// The fields of one line: number, red, green, blue.
using definition_line = std::array<std::string_view, 4>;
// From, To, Type, Through, Data.
using adjacency_line = std::array<std::string_view, 5>;

// Carries what a line handler needs besides the fields. It holds references and lives for one
// read_csv_file call.
struct csv_line_context {
	error_handler& err;
	scenario_building_context& context;
};

void make_province_colour(csv_line_context& ctx, definition_line const& line);

void make_adjacency(csv_line_context& ctx, adjacency_line const& line);

void parse_terrain_categories(token_generator& gen, error_handler& err, scenario_building_context& context);
// One terrain type of the categories block: its modifier row, image and name entries.
void make_terrain_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

// A palette mapping block: the terrain its palette index shows.
struct terrain_mapping {
	std::string_view type;
	// A block that gives no color keeps 0 and so maps palette index 0.
	int32_t color = 0;
};
terrain_mapping parse_terrain_mapping(token_generator& gen, error_handler& err, scenario_building_context& context);

// Gathers the block's provinces first, because make_state_or_region must know the whole list
// before it can choose between a state and a region.
struct region_context {
	scenario_building_context& outer;
	std::vector<dcon::province_id> provinces;
};

// One block: a state of its provinces when none has a state yet, a region when all have one, both
// (with warnings) when they are mixed.
void make_state_or_region(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

// id is the continent's modifier row, already made when this context is built, so provinces can be
// pointed at it while the block is still being read.
struct continent_context {
	scenario_building_context& outer;
	dcon::modifier_id id;
};

void make_continent(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

void set_province_continent(int32_t number, error_handler& err, int32_t line, continent_context& context);

// id may belong to a row that an earlier climate block of the same name made.
struct climate_context {
	scenario_building_context& outer;
	dcon::modifier_id id;
};

// The modifier of a climate name: the one already named so, else a new row (0 when none is left).
dcon::modifier_id get_or_make_climate_modifier(scenario_building_context& context, std::string_view name, error_handler& err, int32_t line);
modifier_base parse_climate(token_generator& gen, error_handler& err, climate_context& context);
void set_province_climate(modifier_base& values, int32_t number, error_handler& err, int32_t line, climate_context& context);

// The largest province count the container holds, plus one (file numbers run 1..max_provinces - 1).
constexpr int32_t max_provinces_limit = int32_t(dcon::detail::province_kind::capacity) + 1;
// Canal numbers are stored in one 16-bit word by the conditions and effects that name them.
constexpr uint32_t max_canal_number = 65535;

constexpr auto province_too_large_at = make_report("Province id ", report::name, " is too large (", report::file, " line ",
	report::line, ")\n");
// For the csv readers, which have no line number to give and pass 0.
constexpr auto province_too_large = make_report("Province id ", report::name, " is too large (", report::file, ")\n");
constexpr auto province_not_found = make_report("Province id ", report::name, " was not found (", report::file, " line ",
	report::line, ")\n");
constexpr auto canal_invalid = make_report("Canal in ", report::name, " is invalid (", report::file, ")\n");
// The 17001 is plain text, whereas the test uses max_provinces_limit; a change of the container's
// capacity needs this text changed with it.
constexpr auto max_provinces_out_of_range = make_report("max_provinces ", report::name, " is not between 1 and 17001 (",
	report::file, " line ", report::line, ")\n");
constexpr auto max_provinces_repeated = make_report("max_provinces ", report::name, " is given a second time (", report::file,
	" line ", report::line, ")\n");
constexpr auto too_many_adjacencies = make_report("Too many province adjacencies; ", report::name, " was not created (",
	report::file, ")\n");
constexpr auto too_many_states = make_report("Too many states; ", report::name, " was not created (", report::file, " line ",
	report::line, ")\n");
constexpr auto too_many_regions = make_report("Too many regions; ", report::name, " was not created (", report::file, " line ",
	report::line, ")\n");
constexpr auto too_many_region_memberships = make_report("Too many region memberships; province ", report::name,
	" was not added (", report::file, " line ", report::line, ")\n");
constexpr auto mixed_state = make_report("State ", report::name, " mixes assigned and unassigned provinces (", report::file, ")\n");
// The name slot gets more than a number: make_state_or_region passes text such as "12 on state X",
// which gives "Province 12 on state X is already assigned to a state".
constexpr auto already_assigned = make_report("Province ", report::name, " is already assigned to a state (", report::file, ")\n");
constexpr auto multiple_continents = make_report("Province ", report::name, " assigned to multiple continents (", report::file,
	" line ", report::line, ")\n");
constexpr auto multiple_climates = make_report("Province ", report::name, " assigned to multiple climates (", report::file,
	" line ", report::line, ")\n");

// With max_provinces = 100 the table has 100 entries and 0 to 99 pass. Number 0 passes although
// its entry is the null id, so callers must rule out 0 or test the id they get. The 64-bit
// parameter lets unsigned 32-bit input through without turning negative.
bool is_province_number(scenario_building_context const& ctx, int64_t n) {
	return n >= 0 && n < int64_t(ctx.original_id_to_prov_id_map.size());
}

// The way back from a row to its file number, for messages: ids start at 1, so row 4 is read from
// entry 3. An id outside the list gives 0.
int32_t file_number_of(scenario_building_context const& ctx, dcon::province_id p) {
	auto const i = size_t(p.index());
	return i < ctx.province_origins.size() ? ctx.province_origins[i] : 0;
}

// ---- map/default.map ----

void set_max_provinces(scenario_building_context& ctx, int32_t n, error_handler& err, int32_t line) {
	// A second value would reset the tables that later keys have already written to, so the first
	// one stands. A refused value does not set the flag, so a valid one may still follow.
	if(ctx.max_provinces_given) {
		err.error(max_provinces_repeated, std::to_string(n), line);
		return;
	}
	if(n < 1 || n > max_provinces_limit) {
		err.error(max_provinces_out_of_range, std::to_string(n), line);
		return;
	}
	ctx.max_provinces_given = true;
	// The value counts file number 0, which has no row. For max_provinces = 101 there are 100
	// rows, for numbers 1 to 100, and a table of 101 entries whose entry 0 stays null.
	uint32_t const rows = uint32_t(n - 1);
	bool const sized = ctx.state.container.province_resize(rows);
	ENGINE_ASSERT(sized, "the province count is within the container's capacity");
	ctx.original_id_to_prov_id_map.assign(size_t(n), dcon::province_id{});
	// Starts with row order equal to file order, entry k holding number k + 1; finish_default_map
	// puts it in its final order.
	ctx.province_origins.resize(rows);
	for(uint32_t k = 0; k < rows; ++k)
		ctx.province_origins[k] = int32_t(k + 1);
	ctx.sea_province_marks.assign(rows, 0);
}

// Depends on set_max_provinces having sized the marks. Numbers listed before max_provinces find no
// mark to set and are reported as too large.
void read_sea_starts(scenario_building_context& ctx, token_generator& gen, error_handler& err, int32_t) {
	parse_province_list<&mark_sea_province>(gen, err, ctx);
}

// The closing step stands last because the row layout needs both the province count and the
// complete set of sea marks, in whatever order the file gives its other keys.
constexpr auto default_map_file = make_block<no_result, scenario_building_context>(value<&set_max_provinces>("max_provinces"),
	group_reader<&read_sea_starts>("sea_starts"), ignore_group("border_heights"), ignore_group("terrain_sheet_heights"),
	ignore_value("definitions"), ignore_value("positions"), ignore_value("provinces"), ignore_value("terrain"),
	ignore_value("rivers"), ignore_value("tree"), ignore_value("continent"), ignore_value("region"), ignore_value("region_sea"),
	ignore_value("adjacencies"), ignore_value("border_cutoff"), ignore_value("tree_definition"), ignore_value("terrain_definition"),
	ignore_value("province_flag_sprite"), finish<&finish_default_map>());

} // namespace

void parse_default_map_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(default_map_file, gen, err, context);
}

namespace {

void mark_sea_province(int32_t number, error_handler& err, int32_t line, scenario_building_context& context) {
	// Marks are kept by file number less one, so number 0 has none and is refused along with
	// numbers past the end.
	if(number >= 1 && size_t(number) <= context.sea_province_marks.size()) {
		context.sea_province_marks[size_t(number - 1)] = 1;
		return;
	}
	err.error(province_too_large_at, std::to_string(number), line);
}

// Example: of provinces 1 to 5 with 2 and 4 marked as sea, origins becomes 1, 3, 5, 2, 4. File
// number 2 then has row 4, and first_sea_province is 4. Later code relies on this split: an id
// below first_sea_province is land, the rest are sea.
void finish_default_map(scenario_building_context& context) {
	auto& origins = context.province_origins;
	auto& marks = context.sea_province_marks;
	std::vector<int32_t> land;
	std::vector<int32_t> sea;
	for(size_t k = 0; k < origins.size(); ++k)
		(k < marks.size() && marks[k] ? sea : land).push_back(origins[k]);
	origins = land;
	origins.insert(origins.end(), sea.begin(), sea.end());
	// The marks follow file numbers, not rows, so they are dropped once the row order itself tells
	// land from sea.
	marks.clear();

	// r is the row's id, which starts at 1 because 0 is the null id; hence the r - 1 when reading
	// origins.
	for(size_t r = origins.size(); r >= 1; --r)
		context.original_id_to_prov_id_map[size_t(origins[r - 1])] = dcon::province_id{uint16_t(r)};
	// With no sea province this is one past the last row, a case number_sea_regions tests for.
	context.state.province_definitions.first_sea_province = dcon::province_id{uint16_t(land.size() + 1)};
	// With province_names_later set, the rows stay unnamed until name_provinces is called.
	if(!context.province_names_later)
		name_provinces(context);
}

} // namespace

// The name keys are made from the last row down, so the key text lies in that order.
void name_provinces(scenario_building_context& context) {
	// Names carry the file number, not the row: if row 4 holds file number 2, it is named PROV2.
	// So this needs origins in its final order.
	auto const& origins = context.province_origins;
	for(size_t r = origins.size(); r >= 1; --r)
		context.state.container.province.name[dcon::province_id{uint16_t(r)}] =
			context.state.add_key_win1252("PROV" + std::to_string(origins[r - 1]));
}

// ---- map/definition.csv and map/adjacencies.csv ----

namespace {

int32_t csv_int(std::string_view field, error_handler& err) {
	return parse_int(trim_csv_field(field), 0, err);
}

template<typename line_type, auto handler>
void read_csv_file(char const* begin, char const* end, error_handler& err, scenario_building_context& context) {
	// One instance serves each file layout: the number of fields to split off comes from
	// line_type, 4 for definitions and 5 for adjacencies. Reading begins where next_csv_line leads
	// from begin, so the first line does not reach the handler.
	csv_line_context ctx{err, context};
	char const* p = next_csv_line(begin, end);
	while(p < end)
		p = split_csv_line<std::tuple_size_v<line_type>>(p, end, [&](line_type const& fields) { handler(ctx, fields); });
}

} // namespace

// Needs the number table that the default map file set up; without it each numbered line would be
// refused as too large.
void read_province_definitions(char const* begin, char const* end, error_handler& err, scenario_building_context& context) {
	read_csv_file<definition_line, &make_province_colour>(begin, end, err, context);
}

namespace {

void make_province_colour(csv_line_context& ctx, definition_line const& line) {
	// Tested before parsing, so a line without a number is passed over quietly instead of going to
	// the number parser.
	if(trim_csv_field(line[0]).empty())
		return;
	int32_t const n = csv_int(line[0], ctx.err);
	if(n == 0)
		return;
	if(!is_province_number(ctx.context, n)) {
		ctx.err.error(province_too_large, std::to_string(n), 0);
		return;
	}
	dcon::province_id const p = ctx.context.original_id_to_prov_id_map[size_t(n)];
	// Blue first, so bad colour fields are reported in that order.
	uint32_t const blue = uint32_t(csv_int(line[3], ctx.err)) & 0xFFu;
	// The mask keeps the low byte, so a value of 256 becomes 0 and cannot spill into the
	// neighbouring channel of the packed colour.
	uint32_t const green = uint32_t(csv_int(line[2], ctx.err)) & 0xFFu;
	uint32_t const red = uint32_t(csv_int(line[1], ctx.err)) & 0xFFu;
	// Red is the lowest byte: 240, 208, 0 packs to 240 + 208 * 256 = 53488. When two lines share a
	// colour, the later province keeps it.
	ctx.context.province_by_colour.insert_or_assign(red | (green << 8) | (blue << 16), p);
}

} // namespace

void read_adjacencies(char const* begin, char const* end, error_handler& err, scenario_building_context& context) {
	read_csv_file<adjacency_line, &make_adjacency>(begin, end, err, context);
}

namespace {

// The row of a pair, made anew or taken over with its type replaced: the latest line for a pair wins.
// Taking the row over keeps every other row's id (a deletion would move the last row, and with it a
// canal's row, to another id).
dcon::province_adjacency_id adjacency_row(csv_line_context& ctx, int32_t from, dcon::province_id a, dcon::province_id b, uint8_t type) {
	auto& container = ctx.context.state.container;
	dcon::province_adjacency_id row = container.find_province_adjacency(a, b);
	if(!row)
		row = container.create_province_adjacency(a, b);
	if(!row) {
		ctx.err.error(too_many_adjacencies, std::to_string(from), 0);
		return row;
	}
	container.province_adjacency.type[row] = type;
	return row;
}

// Lengthens but never shortens, so a low canal number read after a high one leaves the higher
// entries in place.
template<typename T>
void grow_to(std::vector<T>& v, size_t n) {
	if(v.size() < n)
		v.resize(n);
}

// Handles three line forms: a pair of provinces with a type, a canal, which also fills the canal
// tables, and a single province marked impassable by a To below 1. A pair whose type is not sea,
// impassable or canal makes no row here.
void make_adjacency(csv_line_context& ctx, adjacency_line const& line) {
	if(trim_csv_field(line[0]).empty())
		return;
	// Both numbers are parsed before either is tested, so a malformed To field is reported even on
	// a line that is then skipped.
	int32_t const from = csv_int(line[0], ctx.err);
	int32_t const to = csv_int(line[1], ctx.err);
	if(from < 1)
		return;
	auto& context = ctx.context;
	std::string_view const type = trim_csv_field(line[2]);
	if(!is_province_number(context, from)) {
		ctx.err.error(province_too_large, std::to_string(from), 0);
		return;
	}
	// Without a second province the line speaks of the whole province. It is put on a list for
	// now, since adjacencies of that province may still follow; mark_impassable_provinces later
	// closes those that exist by then.
	if(to < 1) {
		if(is_fixed_token_ci(type, "impassable"))
			context.impassable_provinces.push_back(context.original_id_to_prov_id_map[size_t(from)]);
		return;
	}
	if(!is_province_number(context, to)) {
		ctx.err.error(province_too_large, std::to_string(to), 0);
		return;
	}
	dcon::province_id const a = context.original_id_to_prov_id_map[size_t(from)];
	dcon::province_id const b = context.original_id_to_prov_id_map[size_t(to)];
	ENGINE_ASSERT(a && b, "every file number from 1 on names a province row");

	if(is_fixed_token_ci(type, "sea")) {
		(void)adjacency_row(ctx, from, a, b, 0x10);
	} else if(is_fixed_token_ci(type, "impassable")) {
		(void)adjacency_row(ctx, from, a, b, 0x08);
	} else if(is_fixed_token_ci(type, "canal")) {
		// 0x18 is the sea branch's 0x10 together with the impassable bit 0x08, so a canal starts
		// closed and the sea search in number_sea_regions does not pass through it.
		dcon::province_adjacency_id const row = adjacency_row(ctx, from, a, b, 0x18);
		uint32_t const c = parse_uint(trim_csv_field(line[4]), 0, ctx.err);
		// Number 0 has no slot, as canal c sits at entry c - 1. The upper bound also limits how
		// far the two lists below can grow. A refused canal keeps the adjacency row made above.
		if(c == 0 || c > max_canal_number) {
			ctx.err.error(canal_invalid, std::to_string(from), 0);
			return;
		}
		auto& pd = context.state.province_definitions;
		// If canal 3 comes first, the list gets three entries, with those of canals 1 and 2 null
		// until their lines arrive. A canal number used again replaces the earlier row.
		grow_to(pd.canals, c);
		pd.canals[c - 1] = row;
		uint32_t const through = parse_uint(trim_csv_field(line[3]), 0, ctx.err);
		// Grown before Through is checked, so that canals and canal_provinces both have an entry
		// for c even when the province is refused.
		grow_to(pd.canal_provinces, c);
		// Widened to 64 bits because through is unsigned: 4294967295 must fail the range test
		// rather than turn into -1. A Through of 0 passes and leaves the null province.
		if(!is_province_number(context, int64_t(through))) {
			ctx.err.error(province_too_large, std::to_string(through), 0);
			pd.canal_provinces[c - 1] = dcon::province_id{};
			return;
		}
		pd.canal_provinces[c - 1] = context.original_id_to_prov_id_map[through];
	}
}

// Maps a colour to a province, replacing the province of a colour already present.
void assign_colour_alias(ordered_map<uint32_t, dcon::province_id>& colours, uint32_t colour, dcon::province_id province) {
	colours.insert_or_assign(colour, province);
}

} // namespace

// Works on the colours that read_province_definitions stored, so it has to run after it. A colour
// that already has a province keeps it, and an alias whose source colour is unknown adds nothing.
// For example, 240, 208, 0 takes the province of 240, 208, 1 if no line defined it.
void apply_colour_aliases(scenario_building_context& context) {
	constexpr auto pack = [](uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); };
	struct alias {
		uint32_t target;
		uint32_t source;
	};
	constexpr alias aliases[] = {{pack(240, 208, 0), pack(240, 208, 1)}, {pack(128, 65, 96), pack(128, 65, 97)},
		{pack(89, 202, 202), pack(94, 53, 41)}, {pack(89, 202, 202), pack(247, 248, 245)}};
	auto& colours = context.province_by_colour;
	for(auto const& a : aliases) {
		// Once the third pair gave the colour a province, the fourth finds it present and does nothing.
		if(colours.contains(a.target))
			continue;
		// The province is handed on by value, so p need not stay valid while the insertion changes
		// the map it points into.
		if(auto const* p = colours.find(a.source))
			assign_colour_alias(colours, a.target, *p);
	}
}

// ---- map/terrain.txt ----

namespace {

// The returned mapping is not needed: the block's closing step, apply_terrain_mapping, has already
// stored it.
void read_terrain_mapping(scenario_building_context& ctx, std::string_view, token_generator& gen, error_handler& err, int32_t) {
	(void)parse_terrain_mapping(gen, err, ctx);
}

// A palette index takes the terrain only when the categories block defined it before this block.
void apply_terrain_mapping(terrain_mapping& m, scenario_building_context& ctx) {
	auto const* terrain = ctx.map_of_terrain_types.find(m.type);
	if(!terrain)
		return;
	// Index 254 sets the terrain that set_province_terrain gives to sea provinces and gets no
	// table entry. Other indices are compared as unsigned, so a negative one becomes very large
	// and fails the same size test.
	if(m.color == 254) {
		ctx.ocean_terrain = terrain->modifier;
	} else if(uint32_t(m.color) < ctx.terrain_by_image_index.size()) {
		ctx.terrain_colour_by_image_index[size_t(m.color)] = terrain->colour;
		ctx.terrain_by_image_index[size_t(m.color)] = terrain->modifier;
	}
}

// "categories" is listed by name so that its block is not taken for one of the palette mappings,
// which may have any name.
constexpr auto terrain_file = make_block<no_result, scenario_building_context>(group<&parse_terrain_categories>("categories"),
	any_group<&read_terrain_mapping>(), ignore_value("terrain"));
constexpr auto terrain_categories_block = make_block<no_result, scenario_building_context>(any_group<&make_terrain_type>());
// The mapping is applied when the block ends, so type and color may come in either order.
constexpr auto terrain_mapping_block = make_block<terrain_mapping, scenario_building_context>(field<&terrain_mapping::type>("type"),
	ignore_value("priority"), ignore_value("has_texture"),
	group_field<&parse_terrain_color_group<scenario_building_context>, &terrain_mapping::color>("color"),
	finish<&apply_terrain_mapping>());

} // namespace

void parse_terrain_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(terrain_file, gen, err, context);
}

namespace {

void parse_terrain_categories(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_block(terrain_categories_block, gen, err, context);
}

terrain_mapping parse_terrain_mapping(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(terrain_mapping_block, gen, err, context);
}

void make_terrain_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	// The body is read before the row is requested, so if no row can be made the tokens are
	// already consumed and there is nothing to discard.
	terrain_type const t = parse_terrain_type(gen, err, context);
	dcon::modifier_id const id = make_modifier(name, true, err, line, context);
	if(!id)
		return;
	std::string gfx_name = "GFX_terrainimg_";
	gfx_name += name;
	// The image is optional. A terrain "plains" looks for GFX_terrainimg_plains, and without such
	// an entry it is simply absent from terrain_gfx.
	if(auto it = context.gfx_context.map_of_names.find(gfx_name); it != context.gfx_context.map_of_names.end())
		context.state.province_definitions.terrain_gfx.insert_or_assign(id, it->second);
	set_modifier_values(id, t, modifier_storage::both_lists, context.state);
	context.map_of_modifiers.insert_or_assign(name, id);
	// Kept apart from map_of_modifiers because the palette mappings also need the colour, and
	// because they must find terrain types, not just any modifier of that name.
	context.map_of_terrain_types.insert_or_assign(name, terrain_entry{id, t.color});
}

} // namespace

// ---- map/region.txt, region_sea.txt, super_region.txt ----

namespace {

constexpr auto region_file = make_block<no_result, scenario_building_context>(any_group<&make_state_or_region>());

// Returns a null id after reporting a full table, and the name is then not registered. The key
// comes from the caller, so a state and a region made from one block share one name text.
dcon::state_definition_id make_state(std::string_view name, dcon::text_key key, error_handler& err, int32_t line,
	scenario_building_context& ctx) {
	dcon::state_definition_id const s = ctx.state.container.create_state_definition();
	if(!s) {
		err.error(too_many_states, name, line);
		return s;
	}
	ctx.map_of_state_names.insert_or_assign(name, s);
	ctx.state.container.state_definition.name[s] = key;
	return s;
}

dcon::region_id make_region(std::string_view name, dcon::text_key key, error_handler& err, int32_t line, scenario_building_context& ctx) {
	dcon::region_id const r = ctx.state.container.create_region();
	if(!r) {
		err.error(too_many_regions, name, line);
		return r;
	}
	ctx.map_of_region_names.insert_or_assign(name, r);
	ctx.state.container.region.name[r] = key;
	return r;
}

// A membership is a row of its own, so a province can be in several regions, while it has one
// state at most. The message gives the file number, since row ids differ from what the map files
// use.
void add_membership(dcon::province_id p, dcon::region_id r, error_handler& err, int32_t line, scenario_building_context& ctx) {
	if(!ctx.state.container.create_region_membership(p, r))
		err.error(too_many_region_memberships, std::to_string(file_number_of(ctx, p)), line);
}

} // namespace

void parse_region_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(region_file, gen, err, context);
}

namespace {

void add_region_province(int32_t number, error_handler& err, int32_t line, region_context& context) {
	if(!is_province_number(context.outer, number)) {
		err.error(province_too_large_at, std::to_string(number), line);
		return;
	}
	// Number 0 passes the range test but has the null id, so it ends in the warning below, while
	// numbers past the table get the error above.
	dcon::province_id const p = context.outer.original_id_to_prov_id_map[size_t(number)];
	if(p)
		context.provinces.push_back(p);
	else
		err.warning(province_not_found, std::to_string(number), line);
}

// The outcome depends on the blocks read before. If 1 and 2 have no state, a block of both makes a
// state; a later block of both makes a region. A block of 1 and a stateless 3 then makes a region
// of both and a state holding just 3. Reordering the blocks or files changes the result.
void make_state_or_region(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	dcon::text_key const key = context.state.add_key_win1252(name);
	region_context block{context, {}};
	parse_province_list<&add_region_province>(gen, err, block);

	auto& container = context.state.container;
	bool any_assigned = false;
	bool any_unassigned = false;
	// An empty list leaves both flags false and so falls under the first case below, a region
	// without members.
	for(auto p : block.provinces)
		(container.province_get_state(p) ? any_assigned : any_unassigned) = true;

	if(!any_unassigned) {
		// No provinces, or all of them in states already: a region.
		dcon::region_id const r = make_region(name, key, err, line, context);
		if(!r)
			return;
		for(auto p : block.provinces)
			add_membership(p, r, err, line, context);
	} else if(!any_assigned) {
		dcon::state_definition_id const s = make_state(name, key, err, line, context);
		if(!s)
			return;
		for(auto p : block.provinces)
			container.province_set_state(p, s);
	} else {
		err.warning(mixed_state, name, line);
		for(auto p : block.provinces) {
			if(container.province_get_state(p))
				err.warning(already_assigned, std::to_string(file_number_of(context, p)) + " on state " + std::string(name), line);
		}
		// Either table may be full while the other has room, so the two ids are tested separately
		// in the loop.
		dcon::state_definition_id const s = make_state(name, key, err, line, context);
		dcon::region_id const r = make_region(name, key, err, line, context);
		for(auto p : block.provinces) {
			if(r)
				add_membership(p, r, err, line, context);
			// A province that already has a state keeps it; the new state takes the unassigned
			// ones.
			if(s && !container.province_get_state(p))
				container.province_set_state(p, s);
		}
	}
}

} // namespace

// ---- map/continent.txt ----

namespace {

void parse_continent_provinces(token_generator& gen, error_handler& err, continent_context& ctx) {
	parse_province_list<&set_province_continent>(gen, err, ctx);
}
// Numbers written directly in the continent's block count as provinces too, just like those inside
// its "provinces" group.
void continent_number(modifier_base&, int32_t n, error_handler& err, int32_t line, continent_context& ctx) {
	set_province_continent(n, err, line, ctx);
}

constexpr auto continent_block = make_modifier_block<modifier_base, continent_context>(
	group<&parse_continent_provinces>("provinces"), free_value<&continent_number>());
constexpr auto continent_file = make_block<no_result, scenario_building_context>(any_group<&make_continent>());

// Pairs a lower-case continent name with the member of province_definitions that is to hold its
// modifier id.
struct named_continent {
	std::string_view name;
	dcon::modifier_id province::province_definitions::*member;
};
constexpr named_continent named_continents[] = {{"europe", &province::province_definitions::europe},
	{"asia", &province::province_definitions::asia}, {"africa", &province::province_definitions::africa},
	{"north_america", &province::province_definitions::north_america},
	{"south_america", &province::province_definitions::south_america}, {"oceania", &province::province_definitions::oceania}};

} // namespace

void parse_continent_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(continent_file, gen, err, context);
}

namespace {

modifier_base parse_continent(token_generator& gen, error_handler& err, continent_context& context) {
	return parse_block(continent_block, gen, err, context);
}

void make_continent(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	// The row exists before the block is read: its provinces point at it as they are listed.
	dcon::modifier_id const id = make_modifier(name, true, err, line, context);
	// Nothing has been read from the block yet, so it must be skipped here for reading to go on at
	// the next continent.
	if(!id) {
		gen.discard_group();
		return;
	}
	// A new row is made for each block, unlike climates, which share a row by name. If a
	// continent's name comes twice, the maps and the named members point to the later row.
	context.map_of_modifiers.insert_or_assign(name, id);
	continent_context block{context, id};
	modifier_base const values = parse_continent(gen, err, block);
	set_modifier_values(id, values, modifier_storage::both_lists, context.state);
	// A continent with another name still works as a modifier of its provinces; it just fills none
	// of these members.
	for(auto const& c : named_continents) {
		if(equals_lower_ci(name, c.name))
			context.state.province_definitions.*c.member = id;
	}
}

} // namespace

// Gives the province of a file number a continent or climate modifier; a second one replaces the
// first with a warning.
template<typename form_type>
void set_province_modifier(scenario_building_context& outer, int32_t number, error_handler& err, int32_t line,
	dcon::modifier_id id, dcon::modifier_id& (*column)(sys::state&, dcon::province_id), form_type const& again) {
	if(!is_province_number(outer, number)) {
		err.error(province_too_large_at, std::to_string(number), line);
		return;
	}
	dcon::province_id const p = outer.original_id_to_prov_id_map[size_t(number)];
	// Number 0 passes the range test above but has no row, and is dropped here without a message.
	if(!p)
		return;
	// column gives a reference to the province's own cell, so the test and the write act on the
	// stored value. A number listed twice in one block warns as well, since the cell then already
	// holds this id.
	auto& slot = column(outer.state, p);
	if(slot)
		err.warning(again, std::to_string(file_number_of(outer, p)) + " (" + std::to_string(number) + ")", line);
	slot = id;
}

// This and climate_of exist as functions so that set_province_modifier can be given the column to
// write as a pointer.
dcon::modifier_id& continent_of(sys::state& s, dcon::province_id p) {
	return s.container.province.continent[p];
}
dcon::modifier_id& climate_of(sys::state& s, dcon::province_id p) {
	return s.container.province.climate[p];
}

namespace {

void set_province_continent(int32_t number, error_handler& err, int32_t line, continent_context& context) {
	set_province_modifier(context.outer, number, err, line, context.id, &continent_of, multiple_continents);
}

} // namespace

// ---- map/climate.txt ----

namespace {

void read_climate(scenario_building_context& ctx, std::string_view key, token_generator& gen, error_handler& err, int32_t line) {
	// The row must exist before the block is read, because each province number in it is assigned
	// at once.
	dcon::modifier_id const id = get_or_make_climate_modifier(ctx, key, err, line);
	if(!id) {
		gen.discard_group();
		return;
	}
	climate_context block{ctx, id};
	modifier_base const values = parse_climate(gen, err, block);
	// A block of provinces only leaves the values of another block of the same name in place.
	auto& m = ctx.state.container.modifier;
	if(values.icon != 0)
		m.icon[id] = values.icon;
	// Values are replaced as a whole, not merged: a later block with at least one province value
	// drops the earlier block's province values.
	if(values.province_count != 0)
		m.province_values[id] = values.province_values;
	if(values.national_count != 0)
		m.national_values[id] = values.national_values;
}

// Bare numbers are the climate's provinces; the named keys are read as modifier values.
constexpr auto climate_block = make_modifier_block<modifier_base, climate_context>(free_value<&set_province_climate>());
constexpr auto climate_file = make_block<no_result, scenario_building_context>(any_group<&read_climate>());

} // namespace

void parse_climate_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(climate_file, gen, err, context);
}

namespace {

dcon::modifier_id get_or_make_climate_modifier(scenario_building_context& context, std::string_view name, error_handler& err, int32_t line) {
	// The search covers any modifier registered so far, not just climates, so a climate with the
	// name of an existing modifier shares its row.
	if(auto const* id = context.map_of_modifiers.find(name))
		return *id;
	dcon::modifier_id const id = make_modifier(name, true, err, line, context);
	if(id)
		context.map_of_modifiers.insert_or_assign(name, id);
	return id;
}

modifier_base parse_climate(token_generator& gen, error_handler& err, climate_context& context) {
	return parse_block(climate_block, gen, err, context);
}

void set_province_climate(modifier_base&, int32_t number, error_handler& err, int32_t line, climate_context& context) {
	set_province_modifier(context.outer, number, err, line, context.id, &climate_of, multiple_climates);
}

} // namespace

// ---- fix-ups ----

namespace {

// Bits of an adjacency's type. classify_adjacencies computes the first three anew from the present
// data; impassable comes from the map files or from the marking functions below and is left alone
// there.
constexpr uint8_t different_states = 0x01;
constexpr uint8_t different_owners = 0x02;
constexpr uint8_t coastal = 0x04;
constexpr uint8_t impassable = 0x08;

// Provinces with ids below this one are land.
uint16_t land_end(sys::state const& state) {
	return state.province_definitions.first_sea_province.value;
}

// Adjacencies do not say which end is which, so a walk from p must ask for the far side. The
// result is null if that end is empty.
dcon::province_id other_end(sys::state const& state, dcon::province_adjacency_id adjacency, dcon::province_id p) {
	auto const& c = state.container;
	dcon::province_id const a = c.province_adjacency_get_connected_provinces(adjacency, 0);
	return a == p ? c.province_adjacency_get_connected_provinces(adjacency, 1) : a;
}

} // namespace

// Can be run again whenever states or owners change: it clears its own three bits first and keeps
// the others, so 0x1F becomes 0x18 before the tests. The lake, port and coast steps read the
// coastal bit and need this run first.
void classify_adjacencies(sys::state& state) {
	auto& c = state.container;
	for(auto adjacency : c.province_adjacency_range()) {
		dcon::province_id const a = c.province_adjacency_get_connected_provinces(adjacency, 0);
		dcon::province_id const b = c.province_adjacency_get_connected_provinces(adjacency, 1);
		uint8_t& type = c.province_adjacency.type[adjacency];
		type = uint8_t(type & ~(different_states | different_owners | coastal));
		if(!a || !b)
			continue;
		// Two provinces without a state compare equal and get no border bit; the same holds below
		// for two without an owner.
		if(c.province_get_state(a) != c.province_get_state(b))
			type |= different_states;
		if(c.province_ownership_get_nation(a) != c.province_ownership_get_nation(b))
			type |= different_owners;
		if(provinces::is_sea(state, a) != provinces::is_sea(state, b))
			type |= coastal;
	}
}

// Sea provinces get the ocean terrain whatever they held. A land province keeps a terrain it
// already has; otherwise it takes that of its dominant palette index, so the terrain file and the
// map's dominant indices must be ready.
void set_province_terrain(sys::state& state, scenario_building_context const& context) {
	auto& c = state.container;
	auto const& dominant = state.world_map.dominant_terrain_by_province;
	for(auto p : c.province_range()) {
		if(provinces::is_sea(state, p)) {
			c.province.terrain[p] = context.ocean_terrain;
			continue;
		}
		// The list is indexed by the id's value, which starts at 1, not by the zero-based row
		// index.
		if(c.province.terrain[p] || p.value >= dominant.size())
			continue;
		uint8_t const index = dominant[p.value];
		if(index < context.terrain_by_image_index.size())
			c.province.terrain[p] = context.terrain_by_image_index[index];
	}
}

// Returns the number of the largest connected body of sea, or 0 if there is none. As a side effect
// it overwrites connected_region_id for the whole map, leaving 0 on land.
uint16_t number_sea_regions(sys::state& state) {
	auto& c = state.container;
	uint32_t const count = c.province_size();
	uint16_t const first_sea = land_end(state);
	for(auto p : c.province_range())
		c.province.connected_region_id[p] = 0;
	if(first_sea == 0 || first_sea > count)
		return 0;
	// Sea regions over passable sea-to-sea adjacencies, numbered from the last province down.
	std::vector<uint32_t> region_sizes{0};
	// Entries are not removed: next walks along the list while new neighbours are appended, and
	// the region is complete when next reaches the end.
	std::vector<dcon::province_id> queue;
	// first_sea is at least 1 here, so the unsigned counter ends the loop before it could wrap
	// below 0.
	for(uint32_t i = count; i >= first_sea; --i) {
		dcon::province_id const start{uint16_t(i)};
		if(c.province.connected_region_id[start] != 0)
			continue;
		uint16_t const region = uint16_t(region_sizes.size());
		region_sizes.push_back(0);
		queue.assign(1, start);
		// Numbered when queued rather than when visited, so a province reached from two neighbours
		// is queued and counted once. Region 0 means not yet reached, which is why the size list
		// starts with an unused entry.
		c.province.connected_region_id[start] = region;
		for(size_t next = 0; next < queue.size(); ++next) {
			++region_sizes[region];
			for(auto adjacency : c.province_adjacency_of_connected_provinces(queue[next])) {
				// Skipping coastal links keeps the search at sea, as other links join provinces of
				// the same kind. Skipping impassable ones keeps seas joined just by a canal apart.
				if(c.province_adjacency.type[adjacency] & (coastal | impassable))
					continue;
				dcon::province_id const q = other_end(state, adjacency, queue[next]);
				if(q && c.province.connected_region_id[q] == 0) {
					c.province.connected_region_id[q] = region;
					queue.push_back(q);
				}
			}
		}
	}
	// The largest region is the ocean; of equal sizes the first found.
	uint16_t ocean = 1;
	// Sizes 5, 120 and 120 for regions 1 to 3 give region 2, since an equal size does not replace
	// the one found.
	for(uint16_t r = 2; r < region_sizes.size(); ++r) {
		if(region_sizes[r] > region_sizes[ocean])
			ocean = r;
	}
	return ocean;
}

// Treats sea provinces outside the largest region as lakes and closes them off from their
// neighbours. It clears port_to of the neighbouring land even where that port lies on the ocean,
// so set_port_locations should run afterwards to give such provinces their port.
void mark_lakes(sys::state& state) {
	auto& c = state.container;
	uint32_t const count = c.province_size();
	uint16_t const first_sea = land_end(state);
	uint16_t const ocean = number_sea_regions(state);
	if(ocean == 0)
		return;
	for(uint32_t i = first_sea; i <= count; ++i) {
		dcon::province_id const lake{uint16_t(i)};
		if(c.province.connected_region_id[lake] == ocean)
			continue;
		c.province.port_to[lake] = dcon::province_id{};
		for(auto adjacency : c.province_adjacency_of_connected_provinces(lake)) {
			if(dcon::province_id const q = other_end(state, adjacency, lake))
				c.province.port_to[q] = dcon::province_id{};
			// A closed shore no longer counts as a coast: the port and coast tests want coastal
			// without impassable.
			c.province_adjacency.type[adjacency] |= impassable;
		}
	}
}

// Closes the adjacencies that exist at the time of the call, so all of them must have been made
// before; one created later would stay open.
void mark_impassable_provinces(sys::state& state, scenario_building_context const& context) {
	auto& c = state.container;
	for(auto p : context.impassable_provinces) {
		if(!p)
			continue;
		for(auto adjacency : c.province_adjacency_of_connected_provinces(p))
			c.province_adjacency.type[adjacency] |= impassable;
	}
}

// A port is the first open sea neighbour in adjacency order. A province that has none keeps the
// port_to it had, so lakes and impassable provinces should be marked before this.
void set_port_locations(sys::state& state) {
	auto& container = state.container;
	uint16_t const first_sea = land_end(state);
	for(uint16_t i = 1; i < first_sea && i <= container.province_size(); ++i) {
		dcon::province_id const p{i};
		for(auto adjacency : container.province_adjacency_of_connected_provinces(p)) {
			dcon::province_id const q = other_end(state, adjacency, p);
			// Wants the coastal bit set and the impassable bit clear: type 0x05 gives 0x04 under
			// the mask and passes, 0x0C does not.
			if(q && (container.province_adjacency.type[adjacency] & (coastal | impassable)) == coastal) {
				container.province.port_to[p] = q;
				break;
			}
		}
	}
	set_coasts(state);
}

// Uses the same test as set_port_locations, so a land province counts as coast exactly when it has
// an open sea neighbour. Sea provinces get false.
void set_coasts(sys::state& state) {
	auto& c = state.container;
	uint16_t const first_sea = land_end(state);
	for(auto p : c.province_range()) {
		bool coast = false;
		if(p.value < first_sea) {
			for(auto adjacency : c.province_adjacency_of_connected_provinces(p))
				coast = coast || (c.province_adjacency.type[adjacency] & (coastal | impassable)) == coastal;
		}
		c.province.is_coast.set(p, coast);
	}
}

// Makes the workers match the good: farmers in a mine province become laborers, and laborers
// elsewhere become farmers. Other pop types are untouched. The goods and pops must be in place
// before it runs.
void fix_rgo_worker_types(sys::state& state) {
	auto& c = state.container;
	auto const farmers = state.culture_definitions.farmers;
	auto const laborers = state.culture_definitions.laborers;
	if(!farmers || !laborers)
		return; // a swap with a missing role would leave pops without a type
	uint16_t const first_sea = land_end(state);
	for(uint16_t i = 1; i < first_sea && i <= c.province_size(); ++i) {
		dcon::province_id const p{i};
		// A province without a good yet counts as not a mine (there is no commodity 0 to ask).
		auto const good = c.province.rgo[p];
		// Commodity ids start at 1, so an id equal to the size is still valid. Both tests come
		// before is_mine, which must not be asked about an id outside the table.
		bool const mine = good && good.value <= c.commodity_size() && c.commodity.is_mine.get(good);
		auto const from = mine ? farmers : laborers;
		auto const to = mine ? laborers : farmers;
		for(auto pop : c.pop_location_of_province(p)) {
			if(c.pop.poptype[pop] == from)
				c.pop.poptype[pop] = to;
		}
	}
}

// Covers land only. The stand-by good is written into the province, so when this runs before
// fix_rgo_worker_types, workers are matched to that good instead of to the no-mine case.
void check_missing_rgos(sys::state& state, error_handler& err) {
	static constexpr auto missing_rgo = make_report("province ", report::name, " is missing an rgo\n");
	auto& container = state.container;
	uint16_t const first_sea = state.province_definitions.first_sea_province.value;
	for(uint16_t i = 1; i < first_sea && i <= container.province_size(); ++i) {
		dcon::province_id const p{i};
		if(container.province.rgo[p])
			continue;
		err.error(missing_rgo, sys::key_string(state.key_buffer, container.province.name[p]), 0);
		// The first good defined; a data error already reported.
		container.province.rgo[p] = dcon::commodity_id{1};
	}
}

} // namespace parsers
