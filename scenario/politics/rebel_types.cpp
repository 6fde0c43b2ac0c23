// rebel_types.txt: the rebel types (first pass: rows, text keys, kept blocks) and the keys of a
// rebel type block that name codes, ideologies and governments.
#include <cmath>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/politics/politics_support.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

// The handlers declared here are template arguments of the block tables below. Some of their
// bodies stand in the second unnamed namespace at the end, which is the same namespace within this
// source file.
void make_rebel_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);

void parse_rebel_government_changes(token_generator& gen, error_handler& err, rebel_type_context& context);
void read_rebel_area(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_rebel_defection(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_rebel_independence(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_rebel_government_change(rebel_type_context& context, std::string_view from, association_type, std::string_view to,
	error_handler& err, int32_t line);

// Codes are positions in these tables.
inline constexpr std::array<std::string_view, 8> rebel_area_names = {"none", "nation", "culture", "nation_culture",
	"nation_religion", "religion", "culture_group", "all"};
// The order differs between the tables, so a code means something only with its own table:
// "culture" is 2 as an area but 1 here. Moving an entry changes the codes that are stored.
inline constexpr std::array<std::string_view, 7> rebel_defection_names = {"none", "culture", "culture_group", "religion",
	"ideology", "any", "pan_nationalist"};
// Equal to the defection table except at position 4, which is "colonial" here and "ideology"
// there.
inline constexpr std::array<std::string_view, 7> rebel_independence_names = {"none", "culture", "culture_group", "religion",
	"colonial", "any", "pan_nationalist"};

// Gives the column entries and the handlers below the rebel type rows; the row itself is picked
// with context.id.
auto& rebel_rows(rebel_type_context& context) {
	return context.outer_context.state.container.rebel_type;
}

// The multiplier is kept as a whole number of 0 to 255: truncated, then its low eight bits.
void store_occupation_mult(rebel_type_context& context, float value) {
	// Stays 0 for infinities, NaN and values outside the 32-bit range, which are tested first
	// because converting them to an integer would be undefined. Otherwise 1.9 is stored as 1, 256
	// as 0, 257.5 as 1 and -1 as 255.
	float stored = 0.0f;
	if(std::isfinite(value) && value >= -2147483648.0f && value < 2147483648.0f)
		stored = float(uint8_t(uint32_t(int32_t(value))));
	rebel_rows(context).occupation_multiplier[context.id] = stored;
}
auto const& ideologies_of(rebel_type_context& context) {
	return context.outer_context.map_of_ideologies;
}
constexpr auto invalid_ideology = make_report("Invalid ideology ", report::name, " (", report::file, " line ", report::line, ")\n");

// Shared by the area, defection and independence keys. The target is the row's own cell and is
// written only when the name is found, so an unknown name is reported and the earlier code stays.
template<size_t N, size_t M>
void read_code(std::array<std::string_view, N> const& names, report_form<M> const& form, uint8_t& target, std::string_view value,
	error_handler& err, int32_t line) {
	auto const code = find_name_ci(names, value);
	if(code < 0) {
		err.error(form, value, line);
		return;
	}
	// The cast loses nothing, as the tables passed in have at most eight entries.
	target = uint8_t(code);
}

using rk = dcon::detail::rebel_type_kind;

// Neither side of a line is a fixed key: the left is the government changed from, the right the
// one changed to.
inline constexpr auto government_changes_block = make_block<no_result, rebel_type_context>(
	any_value<&read_rebel_government_change>());

// The conditions, effects and value modifiers see the rebels in the from slot; allow_all_religions
// has no property to go to and is accepted without one.
inline constexpr auto rebel_type_block = make_block<no_result, rebel_type_context>(
	column<&rebel_rows, &rk::icon, &parse_int>("icon"),
	value<&read_rebel_area>("area"),
	value<&read_rebel_defection>("defection"),
	value<&read_rebel_independence>("independence"),
	column_lookup<&rebel_rows, &rk::ideology, &ideologies_of, &invalid_ideology>("ideology"),
	column<&rebel_rows, &rk::defect_delay, &parse_int>("defect_delay"),
	value<&store_occupation_mult>("occupation_mult"),
	column<&rebel_rows, &rk::break_alliance_on_win>("break_alliance_on_win"),
	column<&rebel_rows, &rk::culture_restriction, &negated<>>("allow_all_cultures"),
	column<&rebel_rows, &rk::ideology_restriction, &negated<>>("allow_all_ideologies"),
	column<&rebel_rows, &rk::culture_group_restriction, &negated<>>("allow_all_culture_groups"),
	ignore_value("allow_all_religions"),
	ignore_value("smart"), ignore_value("general"), ignore_value("resilient"), ignore_value("reinforcing"),
	ignore_value("unit_transfer"), group<&parse_rebel_government_changes>("government"),
	group_column<&read_value_modifier<slot::nation, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::will_rise>("will_rise"),
	group_column<&read_value_modifier<slot::pop, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::spawn_chance>("spawn_chance"),
	group_column<&read_value_modifier<slot::province, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::movement_evaluation>("movement_evaluation"),
	group_column<&read_condition<slot::province, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::siege_won_trigger>("siege_won_trigger"),
	group_column<&read_effect<slot::province, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::siege_won_effect>("siege_won_effect"),
	group_column<&read_condition<slot::nation, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::demands_enforced_trigger>("demands_enforced_trigger"),
	group_column<&read_effect<slot::nation, slot::nation, slot::rebel, rebel_type_context>, &rebel_rows,
		&rk::demands_enforced_effect>("demands_enforced_effect"));

// At the top level of the file, a key followed by a block is a rebel type, and the key is its
// name.
inline constexpr auto rebel_types_file_block = make_block<no_result, scenario_building_context>(any_group<&make_rebel_type>());

// First pass for one type: it makes the row and its text keys but leaves the block unread. The
// block names ideologies and governments, which can only be looked up once their maps are filled.
void make_rebel_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.state;
	auto& container = state.container;
	// A type that doesn't fit gets no row, no text keys and no map entry, so no block is kept for
	// it either. Its block is skipped so that reading goes on with the next type.
	if(!has_room_for(err, container.rebel_type_size(), container.rebel_type.capacity, "rebel types", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_rebel_type();
	// The bare name is not used as a text key. A type called "reds" gets "reds_name", "reds_desc",
	// "reds_army" and "reds_title".
	container.rebel_type.name[id] = state.add_key_win1252_string(joined(name, "_name"));
	container.rebel_type.description[id] = state.add_key_win1252_string(joined(name, "_desc"));
	container.rebel_type.army_name[id] = state.add_key_win1252_string(joined(name, "_army"));
	container.rebel_type.title[id] = state.add_key_win1252_string(joined(name, "_title"));
	// This has to come before the discard below: here the generator still stands at the start of
	// the type's block, afterwards it is past it. A repeated name creates another row, and the
	// entry then holds the later row and block.
	context.map_of_rebeltypes.insert_or_assign(name, pending_content<dcon::rebel_type_id>{gen, id});
	// Moves the file's reader past the block that was just kept, to the next rebel type.
	gen.discard_group();
}

} // namespace

// First pass only. The types' own keys are read later, through read_pending_rebel_type.
void parse_rebel_types_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(rebel_types_file_block, gen, err, context);
}

// Returns nothing because the handlers write straight into the row of context.id. The ideologies
// and governments must be in their maps by now, or their names are reported as invalid.
void parse_rebel_type(token_generator& gen, error_handler& err, rebel_type_context& context) {
	parse_block(rebel_type_block, gen, err, context);
}

// Second pass for one type: gen should be the generator kept by make_rebel_type, standing at the
// start of the block, and id the row that was created with it.
void read_pending_rebel_type(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::rebel_type_id id) {
	rebel_type_context c{context, id};
	parse_rebel_type(gen, err, c);
}

namespace {

// Passes the same context on, so the pairs inside the government block go to the rebel type whose
// block is being read.
void parse_rebel_government_changes(token_generator& gen, error_handler& err, rebel_type_context& context) {
	parse_block(government_changes_block, gen, err, context);
}

// Hands read_code a reference to the cell in this type's row. "culture_group", for instance, is
// stored as 6.
void read_rebel_area(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Invalid rebel area ", report::name, " (", report::file, " line ", report::line, ")\n");
	read_code(rebel_area_names, form, rebel_rows(context).area[context.id], value, err, line);
}

// Works as for the area but with its own table, where "culture_group" is stored as 2.
void read_rebel_defection(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Invalid rebel defection ", report::name, " (", report::file, " line ", report::line,
		")\n");
	read_code(rebel_defection_names, form, rebel_rows(context).defection[context.id], value, err, line);
}

// Here "colonial" is stored as 4, the code that stands for "ideology" in the defection column.
void read_rebel_independence(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Invalid rebel independence ", report::name, " (", report::file, " line ",
		report::line, ")\n");
	read_code(rebel_independence_names, form, rebel_rows(context).independence[context.id], value, err, line);
}

// Handles one "from = to" line of the government block. Both names are looked up before anything
// is stored, so a line with an unknown government on either side is reported and changes nothing.
void read_rebel_government_change(rebel_type_context& context, std::string_view from, association_type, std::string_view to,
	error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Invalid government ", report::name, " (", report::file, " line ", report::line, ")\n");
	auto& ctx = context.outer_context;
	auto const* from_id = ctx.map_of_governments.find(from);
	if(!from_id) {
		err.error(form, from, line);
		return;
	}
	// Reported with the same form as the left side; the name in the message tells which of the two
	// was not found.
	auto const* to_id = ctx.map_of_governments.find(to);
	if(!to_id) {
		err.error(form, to, line);
		return;
	}
	// Keyed by government type; governments may have been added since the array was sized.
	auto& changes = rebel_rows(context).government_change;
	// The key count belongs to the whole column and not to this one row. It is only ever raised
	// here, and this must happen before the cell is written, since the left government's id is
	// used as the key.
	if(changes.key_count() < ctx.state.container.government_type_size())
		changes.set_key_count(ctx.state.container.government_type_size());
	// The cell is picked by the old government and holds the new one. If the same old government
	// appears twice, the later line stays; governments that aren't named on the left are not
	// touched.
	changes.get(context.id, *from_id) = *to_id;
}

} // namespace

} // namespace parsers
