// Unit types of the units folder: their definitions and the infantry, irregular and artillery roles.
#include <array>

#include "core/state.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/nations/military.hpp"

namespace parsers {
namespace {

void make_unit_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

void set_unit_land_or_naval(military::unit_definition& u, std::string_view value, error_handler& err, int32_t line);
void set_unit_type_kind(military::unit_definition& u, std::string_view value, error_handler& err, int32_t line);

using military::unit_definition;

constexpr auto invalid_land_or_naval = make_report(report::name, " is not a valid land/naval type (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_unit_type = make_report(report::name, " is not a valid unit type (", report::file, " line ", report::line, ")\n");
constexpr auto too_many_unit_types = make_report("Too many unit types: ", report::name, " was not created (", report::file,
	" line ", report::line, ")\n");
constexpr auto irregular_by_name = make_report("Fallbacking to detecting an irregular from name ", report::file, "\n");
constexpr auto artillery_by_name = make_report("Fallbacking to detecting an artillery from name ", report::file, "\n");

// The position in this list is cast to military::unit_type, so the order must follow that
// enumeration.
constexpr std::array<std::string_view, 7> unit_type_names = {"support", "big_ship", "cavalry", "transport", "light_ship",
	"special", "infantry"};

void set_sprite(unit_definition& u, std::string_view v, scenario_building_context& c) {
	u.sprite = c.state.add_key_win1252(v);
}
// The parsed commodity block is a temporary, of which only the finished set is kept.
void set_build_cost(unit_definition& u, commodity_set_block&& b) {
	u.build_cost = b.set;
}
void set_supply_cost(unit_definition& u, commodity_set_block&& b) {
	u.supply_cost = b.set;
}
// A land type needs some discipline: none or a negative one counts as full.
void close_unit_type(unit_definition& u) {
	// The negated comparison also catches a value that is not a number. This runs when the block
	// closes, so it does not matter whether "type" comes before or after "discipline". Ships are
	// left alone: an evasion of 0 stays 0.
	if(u.is_land && !(u.discipline_or_evasion > 0.0f))
		u.discipline_or_evasion = 1.0f;
}

// Chooses the reader by the member's type: a float member uses the default reader of field, any
// other goes through parse_int. The table below can thus list its numbers without naming a reader.
template<auto member>
constexpr auto stat(std::string_view key) {
	if constexpr(std::is_same_v<std::remove_cvref_t<decltype(std::declval<unit_definition&>().*member)>, float>)
		return field<member>(key);
	else
		return field<member, &parse_int>(key);
}

// Several keys write to one member, since land and naval units share their fields: "attack" and
// "gun_power" both set attack_or_gun_power, and "defence", "defense" and "hull" all set
// defence_or_hull. The keys listed as ignored are accepted, but their values are not kept.
inline constexpr auto unit_type_block = make_block<unit_definition, scenario_building_context>(
	group<&parse_commodity_set, &set_build_cost>("build_cost"),
	group<&parse_commodity_set, &set_supply_cost>("supply_cost"),
	stat<&unit_definition::build_time>("build_time"),
	stat<&unit_definition::default_organisation>("default_organisation"),
	stat<&unit_definition::maximum_speed>("maximum_speed"),
	stat<&unit_definition::defence_or_hull>("defence"),
	stat<&unit_definition::defence_or_hull>("defense"),
	stat<&unit_definition::defence_or_hull>("hull"),
	stat<&unit_definition::attack_or_gun_power>("attack"),
	stat<&unit_definition::attack_or_gun_power>("gun_power"),
	stat<&unit_definition::supply_consumption>("supply_consumption"),
	stat<&unit_definition::support>("support"),
	stat<&unit_definition::siege_or_torpedo_attack>("siege"),
	stat<&unit_definition::siege_or_torpedo_attack>("torpedo_attack"),
	stat<&unit_definition::reconnaissance_or_fire_range>("reconnaissance"),
	stat<&unit_definition::reconnaissance_or_fire_range>("fire_range"),
	stat<&unit_definition::discipline_or_evasion>("discipline"),
	stat<&unit_definition::discipline_or_evasion>("evasion"),
	stat<&unit_definition::maneuver>("maneuver"),
	stat<&unit_definition::colonial_points>("colonial_points"),
	stat<&unit_definition::min_port_level>("min_port_level"),
	stat<&unit_definition::supply_consumption_score>("supply_consumption_score"),
	stat<&unit_definition::icon>("icon"),
	stat<&unit_definition::naval_icon>("naval_icon"),
	value<&set_sprite>("sprite"),
	value<&set_unit_land_or_naval>("type"),
	value<&set_unit_type_kind>("unit_type"),
	field<&unit_definition::active>("active"),
	field<&unit_definition::capital>("capital"),
	field<&unit_definition::primary_culture>("primary_culture"),
	field<&unit_definition::can_build_overseas>("can_build_overseas"),
	ignore_value("sail"), ignore_value("priority"), ignore_value("transport"), ignore_value("move_sound"),
	ignore_value("select_sound"), ignore_value("max_strength"), ignore_value("sprite_mount"), ignore_value("floating_flag"),
	ignore_value("limit_per_port"), ignore_value("weighted_value"), ignore_value("sprite_override"),
	ignore_value("sprite_mount_attach_node"),
	finish<&close_unit_type>());

inline constexpr auto units_file = make_block<no_result, scenario_building_context>(any_group<&make_unit_type>());

// An unknown value is reported and leaves is_land as it was.
void set_unit_land_or_naval(unit_definition& u, std::string_view value, error_handler& err, int32_t line) {
	if(equals_ascii_ci(value, "land"))
		u.is_land = true;
	else if(equals_ascii_ci(value, "naval"))
		u.is_land = false;
	else
		err.error(invalid_land_or_naval, value, line);
}

void set_unit_type_kind(unit_definition& u, std::string_view value, error_handler& err, int32_t line) {
	// The comparison ignores case: "Cavalry" matches position 2. When no name matches, the type
	// keeps its earlier value and only the error is raised.
	for(size_t i = 0; i < unit_type_names.size(); ++i) {
		if(equals_ascii_ci(value, unit_type_names[i])) {
			u.type = military::unit_type(i);
			return;
		}
	}
	err.error(invalid_unit_type, value, line);
}

} // namespace

unit_definition parse_unit_type(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(unit_type_block, gen, err, context);
}

namespace {

void make_unit_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	auto& state = context.state;
	auto& definitions = state.military_definitions;
	auto& units = definitions.unit_definitions;
	// Ids are made from the size plus one in 8 bits, so a 256th type would wrap to 0. Its group is
	// skipped, so the types after it are refused one by one in the same way.
	if(units.size() >= max_unit_types) {
		err.error(too_many_unit_types, name, line);
		gen.discard_group();
		return;
	}
	auto const key = state.add_key_win1252(name);
	// Computed before the definition is appended, so it is the id the new entry will have: 1 for
	// the first.
	auto const id = dcon::unit_type_id(uint8_t(units.size() + 1));
	units.push_back(parse_unit_type(gen, err, context));
	auto& u = units.back();
	// The parsed definition replaces the whole entry, so the name can only be set afterwards.
	u.name = key;
	// A repeated name adds another definition, and the map then leads to the later one.
	context.map_of_unit_types.insert_or_assign(name, id);

	if(name == "infantry")
		definitions.infantry = id;
	// The roles are found by properties, and each match overwrites the previous one, so the last
	// fitting type read holds the role. An irregular is active infantry not limited to the primary
	// culture.
	if(u.active && !u.primary_culture && u.type == military::unit_type::infantry)
		definitions.irregular = id;
	if(u.active && (u.type == military::unit_type::support || u.type == military::unit_type::special))
		definitions.artillery = id;
	if(u.is_land) {
		// Land types get a flat 10 on top of the file's numbers: an attack of 2 is stored as 12.
		// It is added after the block is complete, so the order of its keys has no influence.
		u.attack_or_gun_power += 10.0f;
		u.defence_or_hull += 10.0f;
	}
	// The name counts only if no type has filled the role by its properties so far. A later type
	// that fits by properties still replaces this choice.
	if(!definitions.irregular && name == "irregular") {
		definitions.irregular = id;
		err.warning(irregular_by_name, name, line);
	}
	if(!definitions.artillery && name == "artillery") {
		definitions.artillery = id;
		err.warning(artillery_by_name, name, line);
	}
}

} // namespace

void parse_units_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(units_file, gen, err, context);
}

} // namespace parsers
