// Buildings of common/buildings.txt: factory types, the eight province buildings and the two marker buildings.
#include <array>

#include "core/state.hpp"
#include "parsing/definitions/modifier_block.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/modifiers.hpp"

namespace parsers {
namespace {

// Turns each top-level block of the file into game data in two steps: the whole block is read into
// a building_definition, then make_building stores it where its type belongs. Factories become
// rows of the factory type table, province buildings each fill a fixed slot in the economy
// definitions, and the two markers only reserve a modifier row. Storing waits for the end of the
// block because the type key, which decides the target, may stand anywhere in it. The goods must
// be in the shared scenario context first, since their number bounds the costs that are copied.
std::vector<int32_t> parse_int_list(token_generator& gen, error_handler& err, scenario_building_context& context);

void make_building(std::string_view name, building_definition&& b, error_handler& err, int32_t line, scenario_building_context& context);

// The order is that of building_kind from 0 to 7, since set_building_kind casts the position to
// the enum: university at position 4 becomes building_kind::university.
constexpr std::array<std::string_view, economy::max_building_types> province_building_names = {
	"railroad", "fort", "naval_base", "bank", "university", "mine", "farmland", "urban_center"};

constexpr auto unknown_building_type = make_report("Unknown building type ", report::name, " in file ", report::file,
	" line ", report::line, "\n");
constexpr auto too_many_factory_cost_goods = make_report("Too many factory cost goods in ", report::name, " (", report::file, ")\n");
constexpr auto too_many_special_cost_goods = make_report("Too many special building cost goods in ", report::name, " (",
	report::file, ")\n");
constexpr auto too_many_factory_types = make_report("Too many factory types: ", report::name, " was not created (",
	report::file, " line ", report::line, ")\n");
constexpr auto too_many_modifiers = make_report("Too many modifiers: the modifier of ", report::name, " was not created (",
	report::file, " line ", report::line, ")\n");

// make_building checks these limits before it creates a factory or marker row, so a building that
// would pass one is reported and stores nothing.
constexpr uint32_t factory_type_capacity = 256;
constexpr uint32_t modifier_capacity = 10000;

// Takes any number of values in file order; make_building later copies only as many as the
// definition has room for.
void add_int(std::vector<int32_t>& list, int32_t v) {
	list.push_back(v);
}
inline constexpr auto int_list_block = make_block<std::vector<int32_t>, scenario_building_context>(free_value<&add_int>());

// The modifier keys and "icon" beside the building's own keys; any other key is reported.
inline constexpr auto building_block = make_modifier_block<building_definition, scenario_building_context>(
	group_field<&parse_commodity_amounts, &building_definition::goods_cost>("goods_cost"),
	group_field<&parse_int_list, &building_definition::colonial_points>("colonial_points"),
	value<&set_building_kind>("type"),
	field<&building_definition::time, &parse_int>("time"),
	field<&building_definition::max_level, &parse_int>("max_level"),
	field<&building_definition::colonial_range, &parse_int>("colonial_range"),
	field<&building_definition::infrastructure>("infrastructure"),
	field<&building_definition::default_enabled>("default_enabled"),
	field<&building_definition::production_type>("production_type"),
	field<&building_definition::cost, &parse_int>("cost"),
	field<&building_definition::naval_capacity, &parse_int>("naval_capacity"),
	ignore_value("port"), ignore_value("sail"), ignore_value("onmap"), ignore_value("steam"), ignore_value("capital"),
	ignore_value("province"), ignore_value("fort_level"), ignore_value("visibility"), ignore_value("on_completion"),
	ignore_value("one_per_state"), ignore_value("completion_size"), ignore_value("advanced_factory"),
	ignore_value("pop_build_factory"), ignore_value("strategic_factory"), ignore_value("spawn_railway_track"));

void on_building(scenario_building_context& ctx, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto b = parse_building_type(gen, err, ctx);
	make_building(name, std::move(b), err, line, ctx);
}
// Any key at the top level is taken as a building name; what the building is depends on its type
// key alone.
inline constexpr auto buildings_file = make_block<no_result, scenario_building_context>(any_group<&on_building>());

} // namespace

// The keywords match in any case, and infrastructure is another word for the railroad. The
// province building names are tried last and must match exactly, so fort is found and Fort is
// reported. A report leaves the type as it was: factory, unless an earlier type key in the block
// changed it.
void set_building_kind(building_definition& b, std::string_view text, error_handler& err, int32_t line) {
	if(is_fixed_token_ci(text, "factory")) {
		b.type = building_kind::factory;
	} else if(is_fixed_token_ci(text, "province_selector")) {
		b.type = building_kind::province_selector;
	} else if(is_fixed_token_ci(text, "immigrator") || is_fixed_token_ci(text, "immigrator_selector") ||
		is_fixed_token_ci(text, "province_immigrator")) {
		b.type = building_kind::immigrator;
	} else if(is_fixed_token_ci(text, "infrastructure")) {
		b.type = building_kind::railroad;
	} else {
		for(size_t i = 0; i < province_building_names.size(); ++i) {
			if(province_building_names[i] == text) {
				b.type = building_kind(i);
				return;
			}
		}
		err.error(unknown_building_type, text, line);
	}
}

namespace {

std::vector<int32_t> parse_int_list(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(int_list_block, gen, err, context);
}

} // namespace

// production_type in the result points into the mapped file, so the definition has to be used
// while that file is still mapped.
building_definition parse_building_type(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(building_block, gen, err, context);
}

namespace {

void make_building(std::string_view name, building_definition&& b, error_handler& err, int32_t line, scenario_building_context& context) {
	auto& state = context.state;
	auto& container = state.container;
	uint32_t const commodity_count = container.commodity_size();
	switch(b.type) {
	case building_kind::factory: {
		if(container.factory_type_size() >= factory_type_capacity) {
			err.error(too_many_factory_types, name, line);
			return;
		}
		auto const id = container.create_factory_type();
		// A second factory of the same name gets its own row, and the name then leads to the later
		// one.
		context.map_of_factory_names.insert_or_assign(name, id);
		container.factory_type.description[id] = state.add_key_win1252(std::string(name) + "_desc");
		container.factory_type.name[id] = state.add_key_win1252(name);
		container.factory_type.construction_time[id] = int16_t(b.time);
		container.factory_type.is_available_from_start.set(id, b.default_enabled);
		auto& costs = container.factory_type.construction_costs[id];
		// Entry 0 of goods_cost is commodity 1: amounts 0, 50, 0, 20 fill the slots with 50 of
		// commodity 2 and 20 of commodity 4. Goods beyond the slots are reported as errors here,
		// but as warnings for province buildings.
		fill_commodity_slots(costs.commodity_amounts, costs.commodity_type, b.goods_cost, commodity_count, too_many_factory_cost_goods,
			name, err, false);
		if(!b.production_type.empty())
			context.map_of_production_types.insert_or_assign(b.production_type, id);
		return;
	}
	case building_kind::province_selector:
	case building_kind::immigrator: {
		// A marker: the modifier row is reserved, nothing of the block is stored in it.
		if(container.modifier_size() >= modifier_capacity) {
			err.error(too_many_modifiers, name, line);
			return;
		}
		auto const id = container.create_modifier();
		// A repeated marker of the same kind reserves another row, and the definition then refers
		// to the later one.
		if(b.type == building_kind::province_selector)
			state.economy_definitions.selector_modifier = id;
		else
			state.economy_definitions.immigrator_modifier = id;
		return;
	}
	default: {
		// Only kinds 0 to 7 get here, because the other three are handled above, so the kind can
		// serve as the index. A second building of the same kind writes to the same slot.
		auto& def = state.economy_definitions.building_definitions[size_t(b.type)];
		def.defined = 1;
		// Stops at the shorter of the two lists: surplus values are dropped, and places without a
		// value keep what they held.
		for(size_t i = 0; i < def.colonial_points.size() && i < b.colonial_points.size(); ++i)
			def.colonial_points[i] = b.colonial_points[i];
		def.colonial_range = b.colonial_range;
		fill_commodity_slots(def.cost.commodity_amounts, def.cost.commodity_type, b.goods_cost, commodity_count,
			too_many_special_cost_goods, name, err, true);
		def.infrastructure = b.infrastructure;
		def.max_level = b.max_level;
		def.time = b.time;
		// Set before the modifier is made, because the modifier takes its name from def.name.
		def.name = state.add_key_win1252(name);
		// Only a building with a provincial value gets a modifier: both lists as read, named like the building.
		if(b.province_count > 0) {
			// A null id leaves province_modifier as it was.
			auto const id = make_definition_modifier(def.name, b, modifier_storage::both_lists, err, line, context);
			if(id)
				def.province_modifier = id;
		}
		return;
	}
	}
}

} // namespace

void parse_buildings_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(buildings_file, gen, err, context);
}

} // namespace parsers
