// Province history: text files with dated blocks, and the 8-column CSV form.
#include <array>
#include <string>

#include "core/state.hpp"
#include "parsing/map/terrain_rgo.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "platform/assertion.hpp"
#include "scenario/history/history.hpp"
#include "scenario/history/history_common.hpp"

namespace parsers {

namespace {

// Writes the starting setup of provinces straight into the state's container while the text is
// being read, so a later value for the same key replaces an earlier one, while cores and factories
// are added as they come. The text form runs on block tables that hand each key to a handler, and
// a dated block that applies runs through the same table again. A CSV row first settles its
// province, then uses the same tag and trade goods handlers. The handlers share a context holding
// the target province and the scenario's name maps, which must be filled beforehand. A name not
// found there is reported and its value left unapplied.
struct province_party_loyalty {
	// A whole percentage: 25 in the file is stored in the province as 0.25.
	int32_t loyalty_value = 0;
	// Stays null when the block names no ideology or an unknown one, and the block is then
	// dropped.
	dcon::ideology_id ideology;
};

constexpr auto invalid_tag = make_report("Invalid tag ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto removing_core = make_report("Removing a core of ", report::name,
	" that wasn't even there in the first place (", report::file, " line ", report::line, ")\n");
constexpr auto bad_commodity = make_report(report::name, " is not a valid commodity name (", report::file, " line ", report::line, ")\n");
constexpr auto bad_terrain = make_report("Invalid terrain '", report::name, "' (", report::file, " line ", report::line, ")\n");
constexpr auto unknown_key = make_report("unknown province history key ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto bad_ideology = make_report(report::name, " is not a valid ideology name (", report::file, " line ", report::line, ")\n");
constexpr auto bad_factory = make_report(report::name, " is not a valid factory name (", report::file, " line ", report::line, ")\n");
// The text repeats the fallback number that apply_rgo_entry uses, so the two must be changed
// together.
constexpr auto bad_employment_define = make_report("The define ", report::name,
	" is not above 0; 40000 is used in its place (", report::file, " line ", report::line, ")\n");

// The identity of a tag code, or null after the "Invalid tag" report.
dcon::national_identity_id identity_or_report(province_file_context& ctx, uint32_t tag, error_handler& err, int32_t line) {
	auto const* found = ctx.outer_context.map_of_national_tags.find(tag);
	if(!found) {
		err.error(invalid_tag, nations::identifying_int_to_tag(tag), line);
		return dcon::national_identity_id{};
	}
	return *found;
}

// Finds the nation of a tag for both owner and controller, creating it if the identity has none
// yet. A null result has already been reported, as an unknown tag or as a full nation table, so
// callers just skip their write.
dcon::nation_id owning_nation(province_file_context& ctx, uint32_t tag, error_handler& err, int32_t line) {
	auto const identity = identity_or_report(ctx, tag, err, line);
	if(!identity)
		return dcon::nation_id{};
	auto& state = ctx.outer_context.state;
	auto const n = get_or_create_nation(state, identity);
	if(!n)
		report_table_full(err, "nation", line);
	return n;
}

} // namespace

void province_history_owner(province_file_context& ctx, uint32_t tag, error_handler& err, int32_t line) {
	if(auto const n = owning_nation(ctx, tag, err, line); n)
		ctx.outer_context.state.container.province_ownership_set_nation(ctx.id, n);
}

void province_history_controller(province_file_context& ctx, uint32_t tag, error_handler& err, int32_t line) {
	if(auto const n = owning_nation(ctx, tag, err, line); n)
		ctx.outer_context.state.container.province_control_set_nation(ctx.id, n);
}

void province_history_add_core(province_file_context& ctx, uint32_t tag, error_handler& err, int32_t line) {
	auto const identity = identity_or_report(ctx, tag, err, line);
	if(!identity)
		return;
	auto& c = ctx.outer_context.state.container;
	// The core is looked for first, so one given twice is left alone and makes no report. Only
	// when it is absent and creating it also yields nothing is the table reported as full.
	if(!c.find_core(ctx.id, identity) && !c.create_core_if_absent(ctx.id, identity))
		report_table_full(err, "core", line);
}

void province_history_remove_core(province_file_context& ctx, uint32_t tag, error_handler& err, int32_t line) {
	auto const identity = identity_or_report(ctx, tag, err, line);
	if(!identity)
		return;
	auto& c = ctx.outer_context.state.container;
	// Entries act in the order they are read, so a core can be removed only if an earlier entry,
	// or the state before this file, has it. A missing one is just a warning and changes nothing.
	if(auto const core = c.find_core(ctx.id, identity); core)
		c.delete_core(core);
	else
		err.warning(removing_core, nations::identifying_int_to_tag(tag), line);
}

void province_history_trade_goods(province_file_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_commodity_names.find(name); found)
		ctx.outer_context.state.container.province.rgo[ctx.id] = *found;
	else
		err.error(bad_commodity, name, line);
}

void province_history_terrain(province_file_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	// The province stores the modifier of the terrain type, not the map entry itself.
	if(auto const* found = ctx.outer_context.map_of_terrain_types.find(name); found)
		ctx.outer_context.state.container.province.terrain[ctx.id] = found->modifier;
	else
		err.error(bad_terrain, name, line);
}

// Any other value key names a building, compared exactly (case-sensitive).
void province_history_building(province_file_context& ctx, std::string_view key, association_type, uint32_t value,
	error_handler& err, int32_t line) {
	// The position in this list is the building type's index, so the order must stay in step with
	// province_building_type_key. For example, "fort" is at position 1 and sets the level at
	// from_index(1).
	static constexpr std::array<std::string_view, 8> names = {"railroad", "fort", "naval_base", "bank", "university", "mine",
		"farmland", "urban_center"};
	for(size_t i = 0; i < names.size(); ++i) {
		if(key == names[i]) {
			// The level is set, not added to, so the last value read for a building stands.
			ctx.outer_context.state.container.province.building_level.get(ctx.id,
				dcon::province_building_type_key::from_index(int32_t(i))) = uint8_t(value);
			return;
		}
	}
	err.error(unknown_key, key, line);
}

namespace {

void set_life_rating(province_file_context& ctx, uint32_t v) {
	ctx.outer_context.state.container.province.life_rating[ctx.id] = uint8_t(v);
}
// Serves both "colony" and "colonial" as well as any nonzero number: 1 and 2 both mark the
// province colonial, 0 clears it.
void set_colonial(province_file_context& ctx, uint32_t v) {
	ctx.outer_context.state.container.province.is_colonial.set(ctx.id, v != 0);
}
void set_slave(province_file_context& ctx, bool v) {
	ctx.outer_context.state.container.province.is_slave.set(ctx.id, v);
}

void province_party_loyalty_ideology(province_party_loyalty& r, std::string_view name, error_handler& err, int32_t line,
	province_file_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_ideologies.find(name); found)
		r.ideology = found->id;
	else
		err.error(bad_ideology, name, line);
}

void state_building_building(state_building& r, std::string_view name, error_handler& err, int32_t line,
	province_file_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_factory_names.find(name); found)
		r.building = *found;
	else
		err.error(bad_factory, name, line);
}

constexpr auto party_loyalty_block = make_block<province_party_loyalty, province_file_context>(
	value<&province_party_loyalty_ideology>("ideology"), field<&province_party_loyalty::loyalty_value>("loyalty_value"));

// "upgrade" is accepted and dropped, so files that give it cause no unknown key report.
constexpr auto state_building_block = make_block<state_building, province_file_context>(field<&state_building::level>("level"),
	value<&state_building_building>("building"), ignore_value("upgrade"));

} // namespace

province_party_loyalty parse_province_party_loyalty(token_generator& gen, error_handler& err, province_file_context& ctx) {
	return parse_block(party_loyalty_block, gen, err, ctx);
}

state_building parse_state_building(token_generator& gen, error_handler& err, province_file_context& ctx) {
	return parse_block(state_building_block, gen, err, ctx);
}

namespace {

// The terrain_rgo entry parser asks its context for the trade_good handler.
struct rgo_entry_context {
	province_file_context& file;

	static void rgo_distribution_trade_good(rgo_distribution_entry& e, std::string_view name, error_handler& err, int32_t line,
		rgo_entry_context& ctx) {
		if(auto const* found = ctx.file.outer_context.map_of_commodity_names.find(name); found)
			e.trade_good = *found;
		else
			err.error(bad_commodity, name, line);
	}
};

void apply_rgo_entry(province_file_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	rgo_entry_context entry_ctx{ctx};
	auto const e = parse_rgo_distribution_entry(gen, err, entry_ctx);
	// Without a known trade good there is no column to write to, so the entry is dropped before
	// the define is even looked at. An unknown name was reported when it was read.
	if(!e.trade_good)
		return;
	auto& state = ctx.outer_context.state;
	float per_size = state.defines.bramo_rgo_per_size_employment;
	// Written as a negated test so that a NaN define is caught along with zero and negative ones.
	// The value divides below, and the fallback keeps the result finite for a finite employment.
	if(!(per_size > 0.0f)) {
		err.error(bad_employment_define, "bramo_rgo_per_size_employment", line);
		per_size = 40000.0f;
	}
	// Turns employment into a size: with 40000 workers per size, a max_employment of 100000 gives
	// 2.5.
	state.container.province.rgo_max_size_per_good.get(ctx.id, e.trade_good) = e.max_employment / per_size;
	// Set once an entry has been applied; a distribution block whose entries were all dropped
	// leaves the flag as it was.
	state.container.province.rgo_was_set_during_scenario_creation.set(ctx.id, true);
}

constexpr auto rgo_distribution_block = make_block<no_result, province_file_context>(group_reader<&apply_rgo_entry>("entry"));

void read_rgo_distribution(province_file_context& ctx, token_generator& gen, error_handler& err, int32_t) {
	parse_block(rgo_distribution_block, gen, err, ctx);
}

void apply_party_loyalty(province_file_context& ctx, province_party_loyalty&& r) {
	if(r.ideology)
		ctx.outer_context.state.container.province.party_loyalty.get(ctx.id, r.ideology) = float(r.loyalty_value) / 100.0f;
}

void apply_state_building(province_file_context& ctx, state_building&& r, error_handler& err, int32_t line) {
	// Tested before the factory is created, so a block with no known building takes up no row in
	// the factory table.
	if(!r.building)
		return;
	auto& c = ctx.outer_context.state.container;
	auto const f = c.create_factory();
	if(!f) {
		report_table_full(err, "factory", line);
		return;
	}
	c.factory.building_type[f] = r.building;
	c.factory.level[f] = uint8_t(r.level);
	c.factory_set_province(f, ctx.id);
}

// Declared ahead because the table below names this handler, while the handler itself parses with
// that table.
void province_history_dated_block(province_file_context& ctx, std::string_view key, token_generator& gen, error_handler& err,
	int32_t line);

// Value keys not listed go to the building handler and groups not listed are taken as dated
// blocks. The ignored keys must therefore stay listed: "set_province_flag" would otherwise be
// reported as an unknown key. "revolt" is listed twice to cover both its value and its group form.
constexpr auto province_history_block = make_block<no_result, province_file_context>(
	value<&province_history_owner, &parse_tag>("owner"), value<&province_history_controller, &parse_tag>("controller"),
	value<&province_history_add_core, &parse_tag>("add_core"), value<&province_history_remove_core, &parse_tag>("remove_core"),
	value<&province_history_trade_goods>("trade_goods"), value<&province_history_terrain>("terrain"),
	value<&set_life_rating>("life_rating"), value<&set_colonial>("colony"), value<&set_colonial>("colonial"),
	value<&set_slave>("is_slave"), ignore_value("revolt"), ignore_group("revolt"), ignore_value("set_province_flag"),
	ignore_value("clr_province_flag"), group<&parse_province_party_loyalty, &apply_party_loyalty>("party_loyalty"),
	group<&parse_state_building, &apply_state_building>("state_building"),
	group_reader<&read_rgo_distribution>("rgo_distribution"),
	any_value<&province_history_building>(), any_group<&province_history_dated_block>());

void province_history_dated_block(province_file_context& ctx, std::string_view key, token_generator& gen, error_handler& err,
	int32_t line) {
	auto const& state = ctx.outer_context.state;
	// Blocks that apply take effect where they stand in the file, without sorting by date, so of
	// two that set the owner the later in the file wins. One that does not apply still has to be
	// consumed, so that reading resumes after its end.
	if(history_date_applies(state, history_block_date(state, key, line, err)))
		parse_block(province_history_block, gen, err, ctx);
	else
		gen.discard_group();
}

// The CSV integer: an optional "-" and digits; no digit reported as bad_int on line 0.
int32_t csv_int(std::string_view field, error_handler& err) {
	return parse_int(field, 0, err);
}

// The CSV reports name no line, since rows are handled without one and pass 0.
constexpr auto unspecified_province = make_report("Unspecified province id (", report::file, ")\n");
constexpr auto unspecified_goods = make_report("Unspecified trade_goods (", report::file, ")\n");
constexpr auto province_number_invalid = make_report("Province id ", report::name, " is invalid (", report::file, ")\n");

} // namespace

void parse_province_history_file(token_generator& gen, error_handler& err, province_file_context& context) {
	// The handlers index province columns with this id without testing it, so the caller must have
	// resolved it first, for instance with province_history_file_province.
	ENGINE_ASSERT(bool(context.id), "a province history file is read for a province");
	parse_file(province_history_block, gen, err, context);
}

// Takes the province from the digits that begin a file name: "12 - Name.txt" gives number 12. The
// result is null when the name begins with anything else, or when the number is 0 or belongs to no
// province.
dcon::province_id province_history_file_province(scenario_building_context const& context, std::string_view file_name) {
	size_t digits = 0;
	while(digits < file_name.size() && file_name[digits] >= '0' && file_name[digits] <= '9')
		++digits;
	if(digits == 0)
		return dcon::province_id{};
	// Reports from the number parse go to this local handler and are dropped; the caller sees only
	// the null id.
	error_handler quiet;
	auto const number = parse_int(file_name.substr(0, digits), 0, quiet);
	return number > 0 ? province_of_number(context, number) : dcon::province_id{};
}

namespace {

// Columns are province id, owner, controller, core, trade goods, life rating, colonial and slave.
// The id and trade goods are required, and a row failing those checks is left before anything is
// written.
void province_csv_row(std::array<std::string_view, 8> const& fields, error_handler& err, scenario_building_context& context) {
	if(fields[0].empty()) {
		err.error(unspecified_province, {}, 0);
		return;
	}
	if(fields[4].empty()) {
		err.error(unspecified_goods, {}, 0);
		return;
	}
	auto const number = csv_int(fields[0], err);
	auto const province = province_of_number(context, number);
	if(!province) {
		// Outside the table, or a number no province has: never applied to province 0.
		err.error(province_number_invalid, fields[0], 0);
		return;
	}
	province_file_context ctx{context, province};
	// An empty tag column leaves the owner, controller or cores as they were.
	if(!fields[1].empty())
		province_history_owner(ctx, parse_tag(fields[1], 0, err), err, 0);
	if(!fields[2].empty())
		province_history_controller(ctx, parse_tag(fields[2], 0, err), err, 0);
	if(!fields[3].empty())
		province_history_add_core(ctx, parse_tag(fields[3], 0, err), err, 0);
	// An unknown commodity is reported here, but the row goes on and its last three columns are
	// still applied.
	province_history_trade_goods(ctx, fields[4], err, 0);
	auto& p = context.state.container.province;
	// Unlike the tags, these three are written for every row that gets this far, and an empty
	// field is reported by csv_int instead of being passed over.
	p.life_rating[province] = uint8_t(csv_int(fields[5], err));
	p.is_colonial.set(province, csv_int(fields[6], err) != 0);
	p.is_slave.set(province, csv_int(fields[7], err) != 0);
}

} // namespace

void parse_province_history_csv(sys::state&, char const* begin, char const* end, error_handler& err,
	scenario_building_context& context) {
	// Each row stands alone: a rejected one returns from its own call and the following rows are
	// still read.
	for_each_csv_row<8>(begin, end, [&](auto const& fields) { province_csv_row(fields, err, context); });
}

} // namespace parsers
