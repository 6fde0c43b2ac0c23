// Flag and variable registries, pop types from the poptypes folder, base unit types and the other
// small registries of a build.
#include "scenario/registries.hpp"

#include <array>
#include <string>

#include "core/state.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"

namespace parsers {

// Adds the two base unit types and, when the commodity table is empty, one commodity row to the
// state; unit names are stored directly or through conversion, depending on whether their text
// already reads the same as UTF-8.
void make_base_unit_types(scenario_building_context& context) {
	auto& units = context.state.military_definitions.unit_definitions;
	auto add = [&](std::string_view name, bool land) {
		units.emplace_back();
		// Taken after the row is appended, so ids count from one: the first row makes the size 1
		// and gets id 1, not index 0.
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

dcon::unit_name_id add_unit_name(sys::state& state, std::string_view game_text) {
	return text::game_text_is_utf8_as_is(game_text) ? state.add_unit_name_utf8(game_text) : state.add_unit_name(game_text);
}

} // namespace parsers
