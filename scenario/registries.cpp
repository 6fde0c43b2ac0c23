// Flag and variable registries, pop types from the poptypes folder, base unit types and the other
// small registries of a build.
#include "scenario/registries.hpp"

#include <array>
#include <string>

#include "core/state.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"

namespace parsers {


void list_pop_type_files(error_handler& err, scenario_building_context& context) {
	auto const folder = fs::subfolder(fs::root_folder(context.state.file_roots), "poptypes");
	for(auto const& f : fs::list_files(folder, ".txt")) {
		auto const file_name = text::wide_to_narrow(f.name());
		auto const dot = file_name.rfind('.');
		auto const name = file_name.substr(0, dot);
		auto const id = context.state.container.create_pop_type();
		if(!id) {
			static constexpr auto too_many = make_report("more than 20 pop types; the pop type file ", report::name,
				" was not read\n");
			err.error(too_many, file_name, 0);
			continue;
		}
		context.state.container.pop_type.name[id] = context.state.add_key_utf8(name);
		context.map_of_poptypes.insert_or_assign(name, id);
	}
}

void make_base_unit_types(scenario_building_context& context) {
	auto& units = context.state.military_definitions.unit_definitions;
	auto add = [&](std::string_view name, bool land) {
		units.emplace_back();
		auto const id = dcon::unit_type_id(uint8_t(units.size()));
		auto& def = units.back();
		def.name = context.state.add_key_win1252(name);
		def.is_land = land;
		def.active = false;
		context.map_of_unit_types.insert_or_assign(std::string(name), id);
		return id;
	};
	context.state.military_definitions.army_base_type = add("army_base", true);
	context.state.military_definitions.navy_base_type = add("navy_base", false);
}

void make_reserved_commodity(scenario_building_context& context) {
	if(context.state.container.commodity_size() == 0)
		(void)context.state.container.create_commodity();
}

} // namespace parsers
