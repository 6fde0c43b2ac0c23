// Second pass over technologies and inventions: their blocks, the invention effect block, the unit
// modifier and commodity list blocks, the modifiers made from them and the invention categories
// taken from the limits.
#include "core/state.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/scripted/script_blocks.hpp"
#include "script/trigger/codes.hpp"

namespace parsers {
namespace {

// The stat changes of one unit type (a technology's or invention's block named after it).
sys::unit_modifier parse_unit_modifier(token_generator& gen, error_handler& err, scenario_building_context& context);
// ai_chance: a value modifier over a nation (main and this slots).
dcon::value_modifier_key make_technology_ai_chance(token_generator& gen, error_handler& err, technology_context& context);

// Declared ahead because invention_block below takes its address, while the definition has to
// follow invention_effect_block.
modifier_base parse_invention_effect(token_generator& gen, error_handler& err, invention_context& context);

constexpr auto invalid_unit_type = make_report("Invalid unit type ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_factory_type = make_report("Invalid factory type ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_commodity = make_report("Invalid commodity ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_folder = make_report("Invalid technology folder name ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_crime = make_report("Invalid crime ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_rebel_type = make_report("Invalid rebel type ", report::name, " (", report::file, " line ", report::line,
	")\n");
constexpr auto unknown_key = make_report("unknown technology key ", report::name, " (", report::file, " line ", report::line, ")\n");
// The text adds "max_" itself, so the caller passes the building name without its prefix: "fort"
// is printed as max_fort.
constexpr auto max_only_one = make_report("max_", report::name, " may only be 1 (", report::file, " line ", report::line, ")\n");
constexpr auto too_many_merged = make_report("Too many modifiers attached to invention (", report::file, " line ", report::line,
	")\n");

// A name's position is the building type number: province_building_of returns it and
// set_increase_building hands it to from_index. Reordering the list would therefore change which
// building a script raises, and a new name needs the array size raised with it.
constexpr std::array<std::string_view, 8> province_building_names = {"railroad", "fort", "naval_base", "bank", "university", "mine",
	"farmland", "urban_center"};

// Lets one handler body serve both kinds of block by picking the table from the context type. The
// choice must be made with if constexpr, since the two tables have different types and a plain if
// would leave the function with two return types. A context type other than technology_context
// gets the invention table.
template<typename C>
auto& rows(C& c) {
	if constexpr(std::is_same_v<C, technology_context>)
		return c.outer_context.state.container.technology;
	else
		return c.outer_context.state.container.invention;
}
// The column helpers in the blocks below take the row accessor as a template argument, so both
// instantiations are given a name here.
constexpr auto technology_rows = &rows<technology_context>;
constexpr auto invention_rows = &rows<invention_context>;

// The comparison is exact, including case: "naval_base" gives 2, "Naval_Base" gives -1. Callers
// must test for a negative result before using it as a type.
int32_t province_building_of(std::string_view text) {
	for(size_t i = 0; i < province_building_names.size(); ++i) {
		if(text == province_building_names[i])
			return int32_t(i);
	}
	return -1;
}

template<typename C>
void set_increase_building(C& c, int32_t type) {
	// The column holds one flag per building for each technology or invention. It has to have a
	// key for the type before set is called, and it is widened only when it is too short, so the
	// first raised building does the sizing. Raising the same building twice just sets the flag
	// again.
	auto& column = rows(c).increase_building;
	if(column.key_count() < province_building_names.size())
		column.set_key_count(uint32_t(province_building_names.size()));
	column.set(c.id, dcon::province_building_type_key::from_index(type), true);
}

// ---- shared handlers (the record is the block's modifier_base) ----

template<typename C>
void activate_unit(modifier_base&, std::string_view name, error_handler& err, int32_t line, C& c) {
	// An unknown name is reported and leaves the row untouched; parsing goes on with the next key.
	auto const* unit = c.outer_context.map_of_unit_types.find(name);
	if(!unit) {
		err.error(invalid_unit_type, name, line);
		return;
	}
	auto& column = rows(c).activate_unit;
	// The width comes from the number of unit definitions at the time of the call, so the unit
	// types must have been collected before a technology or invention is read.
	auto const units = uint32_t(c.outer_context.state.military_definitions.unit_definitions.size());
	if(column.key_count() < units)
		column.set_key_count(units);
	column.set(c.id, *unit, true);
}

// A province building name (exact) raises that building; anything else names a factory type.
template<typename C>
void activate_building(modifier_base&, std::string_view name, error_handler& err, int32_t line, C& c) {
	// Building names are tried before factory names, so a factory type sharing a name with one of
	// the eight buildings could not be reached through this key. "fort" gives type 1 and ends
	// here.
	if(auto const type = province_building_of(name); type >= 0) {
		set_increase_building(c, type);
		return;
	}
	auto const* factory = c.outer_context.map_of_factory_names.find(name);
	if(!factory) {
		err.error(invalid_factory_type, name, line);
		return;
	}
	// Same sizing rule as for units: one flag per factory type, with the width brought up to the
	// current number of types before the flag is set.
	auto& column = rows(c).activate_building;
	if(column.key_count() < c.outer_context.state.container.factory_type_size())
		column.set_key_count(c.outer_context.state.container.factory_type_size());
	column.set(c.id, *factory, true);
}

// max_<building> = 1 raises the building; every other unknown key is reported.
template<typename C>
void other_key(modifier_base&, std::string_view key, association_type, int32_t value, error_handler& err, int32_t line, C& c) {
	// This is the fallback for values that no other entry of the block took. "max_railroad" loses
	// its first four characters and "railroad" gives type 0, so a value of 1 raises the railroad.
	// A value of 2 raises nothing and is reported. A name that is not a building, as in
	// "max_something", drops through to the unknown key report with its whole key.
	if(has_fixed_prefix_ci(key, "max_")) {
		auto const rest = key.substr(4);
		if(auto const type = province_building_of(rest); type >= 0) {
			if(value == 1)
				set_increase_building(c, type);
			else
				err.error(max_only_one, rest, line);
			// Leaves for both outcomes above, so a known building with a wrong value is not
			// reported a second time as an unknown key.
			return;
		}
	}
	err.error(unknown_key, key, line);
}

// Registered as the any_group handler, so a group whose key the block does not list is taken to be
// named after a unit type.
template<typename C>
void add_unit_modifier(modifier_base&, std::string_view key, token_generator& gen, error_handler& err, int32_t line, C& c) {
	// The block is read before its key is checked. The generator must be moved past the group even
	// when the unit is unknown, or the outer block would go on reading inside it.
	auto stats = parse_unit_modifier(gen, err, c.outer_context);
	auto const* unit = c.outer_context.map_of_unit_types.find(key);
	if(!unit) {
		err.error(invalid_unit_type, key, line);
		return;
	}
	// The stat block does not know which unit it belongs to, so the type is filled in here from
	// the key. Entries are appended, so two blocks for the same unit give two entries in the list.
	stats.type = *unit;
	rows(c).modified_units.push_back(c.id, stats);
}

// One commodity list block: every name = amount entry appended to the list `column`.
template<typename C, auto column>
void add_commodity_entry(C& c, std::string_view name, association_type, float amount, error_handler& err, int32_t line) {
	// A name that is not a commodity is reported and skipped, and the other entries of the same
	// list still count.
	auto const* commodity = c.outer_context.map_of_commodity_names.find(name);
	if(!commodity) {
		err.error(invalid_commodity, name, line);
		return;
	}
	// The braces zero the entry first, so a field not assigned below holds zero instead of an
	// undefined value.
	sys::commodity_modifier entry{};
	entry.amount = amount;
	entry.type = commodity->value;
	(rows(c).*column).push_back(c.id, entry);
}
// The block has no result of its own: each entry goes straight into the row that the context
// points at. Its keys are commodity names, hence one any_value handler and no fixed keys.
template<typename C, auto column>
inline constexpr auto commodity_list = make_block<no_result, C>(any_value<&add_commodity_entry<C, column>>());
// The target list is a template argument, so each list gets a function of its own with the plain
// signature that group<> expects.
template<typename C, auto column>
void parse_commodity_list(token_generator& gen, error_handler& err, C& c) {
	(void)parse_block(commodity_list<C, column>, gen, err, c);
}

using tk = dcon::detail::technology_kind;
using ik = dcon::detail::invention_kind;

// ---- unit modifiers ----

using um = sys::unit_modifier;
// Land and naval units share storage, so several keys lead to one field: "attack" and "gun_power"
// both set attack_or_gun_power, and "defence", "defense" and "hull" all set defence_or_hull. The
// block does not check which spelling suits the unit. "maneuver" is accepted and dropped.
inline constexpr auto unit_modifier_block = make_block<sys::unit_modifier, scenario_building_context>(
	field<&um::build_time>("build_time"), field<&um::default_organisation>("default_organisation"),
	field<&um::maximum_speed>("maximum_speed"), field<&um::defence_or_hull>("defence"), field<&um::defence_or_hull>("defense"),
	field<&um::defence_or_hull>("hull"), field<&um::attack_or_gun_power>("attack"), field<&um::attack_or_gun_power>("gun_power"),
	field<&um::supply_consumption>("supply_consumption"), field<&um::support>("support"),
	field<&um::siege_or_torpedo_attack>("siege"), field<&um::siege_or_torpedo_attack>("torpedo_attack"),
	field<&um::reconnaissance_or_fire_range>("reconnaissance"), field<&um::reconnaissance_or_fire_range>("fire_range"),
	field<&um::discipline_or_evasion>("discipline"), field<&um::discipline_or_evasion>("evasion"), ignore_value("maneuver"));

// ---- technologies ----

auto const& tech_folders_of(technology_context& c) {
	// The folder map belongs to the outer context; column_lookup reaches it through this function
	// to turn the name given for "area" into a folder index.
	return c.outer_context.map_of_tech_folders;
}

// Two kinds of output leave this block. Columns, lists and flags are written to the technology's
// row while parsing, and the modifier values are gathered in the returned modifier_base.
// Throughput entries for rgo goods join the same list as output entries. The any_group and
// any_value entries take the keys that are not named here, so a new key needs its own entry or it
// is treated as a unit name or an unknown key.
inline constexpr auto technology_block = make_modifier_block<modifier_base, technology_context>(
	group_column<&make_technology_ai_chance, technology_rows, &tk::ai_chance>("ai_chance"),
	group<&parse_commodity_list<technology_context, &tk::rgo_size>>("rgo_size"),
	group<&parse_commodity_list<technology_context, &tk::rgo_goods_output>>("rgo_goods_output"),
	group<&parse_commodity_list<technology_context, &tk::rgo_goods_output>>("rgo_goods_throughput"),
	group<&parse_commodity_list<technology_context, &tk::factory_goods_output>>("factory_goods_output"),
	any_group<&add_unit_modifier<technology_context>>(),
	column<technology_rows, &tk::year>("year"),
	column<technology_rows, &tk::cost>("cost"),
	column<technology_rows, &tk::colonial_points>("colonial_points"),
	column<technology_rows, &tk::plurality>("plurality"),
	column_lookup<technology_rows, &tk::folder_index, &tech_folders_of, &invalid_folder>("area"),
	value<&activate_unit<technology_context>>("activate_unit"),
	value<&activate_building<technology_context>>("activate_building"),
	ignore_value("unit"),
	ignore_value("unciv_military"),
	any_value<&other_key<technology_context>>());

// ---- inventions ----

void enable_crime(modifier_base&, std::string_view name, error_handler& err, int32_t line, invention_context& c) {
	// Works like activate_unit, with the crime list giving the width of the flag column. The map
	// entry carries more than the number, so its id is picked out for the key.
	auto const* crime = c.outer_context.map_of_crimes.find(name);
	if(!crime) {
		err.error(invalid_crime, name, line);
		return;
	}
	auto& column = rows(c).activate_crime;
	auto const crimes = uint32_t(c.outer_context.state.culture_definitions.crimes.size());
	if(column.key_count() < crimes)
		column.set_key_count(crimes);
	column.set(c.id, crime->id, true);
}

// rebel_org_gain = { faction = <rebel type or all> value = <amount> }: one entry per block.
struct rebel_org_gain {
	float value = 0.0f;
	// Left at its default, unset id when the block says "all" or gives no faction. The raw value
	// of that unset id is then what the stored entry carries as its type.
	dcon::rebel_type_id faction;
};
// "all" is tested before the lookup, because it is not the name of a rebel type and would
// otherwise be reported as invalid.
void set_faction(rebel_org_gain& r, std::string_view name, error_handler& err, int32_t line, invention_context& c) {
	if(equals_lower_ci(name, "all"))
		return;
	auto const* found = c.outer_context.map_of_rebeltypes.find(name);
	if(!found) {
		err.error(invalid_rebel_type, name, line);
		return;
	}
	r.faction = found->id;
}
// Both keys fill one small record, so faction and value may come in either order.
inline constexpr auto rebel_org_gain_block = make_block<rebel_org_gain, invention_context>(value<&set_faction>("faction"),
	field<&rebel_org_gain::value>("value"));
rebel_org_gain parse_rebel_org_gain(token_generator& gen, error_handler& err, invention_context& c) {
	return parse_block(rebel_org_gain_block, gen, err, c);
}
// Runs once the whole block has been read by parse_rebel_org_gain, when both halves of the entry
// are known. Two blocks for the same faction stay two entries; they are not added up here.
void add_rebel_org_gain(modifier_base&, rebel_org_gain&& gain, invention_context& c) {
	sys::rebel_org_modifier entry{};
	entry.amount = gain.value;
	entry.type = gain.faction.value;
	rows(c).rebel_org.push_back(c.id, entry);
}

// The context is the one of the enclosing invention, so these columns and lists land in the same
// row as the keys outside the effect. Only the modifier values are returned, to be joined by
// merge_invention_effect. Unlike in technologies, throughput of factory goods has a list of its
// own, and both spellings of gas defence set one flag.
inline constexpr auto invention_effect_block = make_modifier_block<modifier_base, invention_context>(
	group<&parse_commodity_list<invention_context, &ik::rgo_size>>("rgo_size"),
	group<&parse_commodity_list<invention_context, &ik::rgo_goods_output>>("rgo_goods_output"),
	group<&parse_commodity_list<invention_context, &ik::rgo_goods_output>>("rgo_goods_throughput"),
	group<&parse_commodity_list<invention_context, &ik::factory_goods_output>>("factory_goods_output"),
	group<&parse_commodity_list<invention_context, &ik::factory_goods_throughput>>("factory_goods_throughput"),
	ignore_group("factory_goods_input"),
	group<&parse_rebel_org_gain, &add_rebel_org_gain>("rebel_org_gain"),
	any_group<&add_unit_modifier<invention_context>>(),
	column<invention_rows, &ik::shared_prestige>("shared_prestige"),
	column<invention_rows, &ik::plurality>("plurality"),
	column<invention_rows, &ik::colonial_points>("colonial_points"),
	column<invention_rows, &ik::enable_gas_attack>("gas_attack"),
	column<invention_rows, &ik::enable_gas_defense>("gas_defence"),
	column<invention_rows, &ik::enable_gas_defense>("gas_defense"),
	value<&activate_unit<invention_context>>("activate_unit"),
	value<&activate_building<invention_context>>("activate_building"),
	value<&enable_crime>("enable_crime"),
	any_value<&other_key<invention_context>>());

// Appends the effect's values behind the invention's own; a full list is reported once and the rest
// of that list dropped.
void merge_invention_effect(modifier_base& own, modifier_base&& effect, error_handler& err, int32_t line) {
	// The counts are passed by reference, so the invention's own record grows. With 3 own national
	// values and 2 from the effect, the new ones go to positions 3 and 4 and the count ends at 5.
	auto merge = [&](auto& to, uint32_t& to_count, auto const& from, uint32_t from_count) {
		for(uint32_t i = 0; i < from_count; ++i) {
			// Checked before each write, because the arrays have a fixed size. The return leaves
			// only the lambda, so a full national list does not stop the province list from being
			// merged.
			if(to_count >= sys::modifier_definition_size) {
				err.error(too_many_merged, {}, line);
				return;
			}
			// Offsets and values are parallel arrays: the same index names the modifier and its
			// amount, so both are copied before the count moves on.
			to.offsets[to_count] = from.offsets[i];
			to.values[to_count] = from.values[i];
			++to_count;
		}
	};
	merge(own.national_values, own.national_count, effect.national_values, effect.national_count);
	merge(own.province_values, own.province_count, effect.province_values, effect.province_count);
}

// The limit and chance are compiled with the nation as both main and this slot and no from slot.
// The limit's key is kept in the row because find_invention_categories walks the compiled
// condition later. The effect is a nested block read by one function and merged by another, which
// is why its entry names two.
inline constexpr auto invention_block = make_modifier_block<modifier_base, invention_context>(
	group_column<&read_condition<slot::nation, slot::nation, slot::empty, invention_context>, invention_rows, &ik::limit>("limit"),
	group_column<&read_value_modifier<slot::nation, slot::nation, slot::empty, invention_context>, invention_rows,
		&ik::chance>("chance"),
	group<&parse_invention_effect, &merge_invention_effect>("effect"),
	column<invention_rows, &ik::shared_prestige>("shared_prestige"),
	ignore_value("news"));

// Guards the creation of a modifier: a record that gathered no values does not get one.
bool has_values(modifier_base const& r) {
	return r.national_count > 0 || r.province_count > 0;
}

sys::unit_modifier parse_unit_modifier(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(unit_modifier_block, gen, err, context);
}

// Wraps the template call so that it has the exact signature group_column needs, with the slots
// fixed to nation, nation and empty.
dcon::value_modifier_key make_technology_ai_chance(token_generator& gen, error_handler& err, technology_context& context) {
	return read_value_modifier<slot::nation, slot::nation, slot::empty>(gen, err, context);
}

} // namespace

// The record holds just the modifier values; the rest has already gone into the row of context.id,
// so that row must exist before the call.
modifier_base parse_technology(token_generator& gen, error_handler& err, technology_context& context) {
	return parse_block(technology_block, gen, err, context);
}

namespace {

modifier_base parse_invention_effect(token_generator& gen, error_handler& err, invention_context& context) {
	return parse_block(invention_effect_block, gen, err, context);
}

} // namespace

modifier_base parse_invention(token_generator& gen, error_handler& err, invention_context& context) {
	return parse_block(invention_block, gen, err, context);
}

// The row named by id must already exist with its name set, since the modifier made at the end is
// named after it. When the block has no modifier values the modifier column is left as it was.
void read_pending_technology(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::technology_id id) {
	technology_context c{context, id};
	auto const record = parse_technology(gen, err, c);
	if(!has_values(record))
		return;
	rows(c).modifier[id] = make_definition_modifier(rows(c).name[id], record, modifier_storage::national_only, err, 0, context);
}

// Follows the same path as technologies. The record tested here already includes the values from
// the effect block, so an invention with modifiers only inside its effect still gets one.
void read_pending_invention(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::invention_id id) {
	invention_context c{context, id};
	auto const record = parse_invention(gen, err, c);
	if(!has_values(record))
		return;
	rows(c).modifier[id] = make_definition_modifier(rows(c).name[id], record, modifier_storage::national_only, err, 0, context);
}

namespace {

// Walks one compiled condition from `node`; every technology test gives the invention that
// technology's category. Returns the word after the condition.
uint16_t const* invention_category_from_limit(uint16_t const* node, sys::state& state, dcon::invention_id id) {
	// The mask removes the flag bits, so the plain code can be compared and used as a table index.
	// The unmasked word is still needed below to see whether the scope has a parameter.
	auto const code = uint16_t(node[0] & trigger::code_mask);
	if(code >= trigger::first_scope_code) {
		// The word after a scope's code counts itself and what follows. A value of 4 means the
		// scope ends 5 words after its start. Members begin at word 2, or at word 3 when a
		// parameter sits between.
		uint16_t const* const end = node + 1 + node[1];
		uint16_t const* member = node + (trigger::scope_has_parameter(node[0]) ? 3 : 2);
		// Each call returns the start of the next member, so the walk depends on exact sizes.
		// Scopes are walked alike whatever they mean, and with several technology tests the last
		// one found decides the category.
		while(member < end)
			member = invention_category_from_limit(member, state, id);
		return end;
	}
	if(code == 5) {
		auto const technology = dcon::technology_id(node[1]);
		// The folder comes from the technology's row, so technologies must be read before this
		// runs. An index beyond the folder list leaves the category alone.
		auto const folder = state.container.technology.folder_index[technology];
		auto const& folders = state.culture_definitions.tech_folders;
		if(folder < folders.size())
			state.container.invention.technology_type[id] = uint8_t(folders[folder].category);
	}
	// The table gives the number of data words after the code word, so a condition with one data
	// word advances the walk by two.
	return node + 1 + trigger::data_sizes[code];
}

} // namespace

// Must run after the limits have been compiled and the technologies have their folders, because
// both are read here.
void find_invention_categories(error_handler& err, scenario_building_context& context) {
	static constexpr auto no_category = make_report("failed to find a technology category for invention ", report::name, "\n");
	auto& state = context.state;
	auto& inventions = state.container.invention;
	for(auto id : state.container.invention_range()) {
		// none_of_them marks an invention without a category; one that already has a category is
		// left as it is.
		if(inventions.technology_type[id] != uint8_t(culture::tech_category::none_of_them))
			continue;
		auto const limit = inventions.limit[id];
		// A condition is found in two steps: the key picks a position from trigger_data_indices,
		// and that position leads to the first word in trigger_data. An invention without a limit
		// skips the walk and reaches the warning below.
		if(limit && size_t(limit.value) < state.trigger_data_indices.size())
			(void)invention_category_from_limit(state.trigger_data.data() + state.trigger_data_indices[limit.value], state, id);
		// Tested again because the walk reports nothing itself: a limit may contain no technology
		// test at all.
		if(inventions.technology_type[id] == uint8_t(culture::tech_category::none_of_them))
			err.warning(no_category, state.to_string_view(inventions.name[id]), 0);
	}
}

} // namespace parsers
