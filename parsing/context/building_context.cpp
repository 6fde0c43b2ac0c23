// Construction of the scenario building context and the state's text services for the readers.
#include "parsing/context/building_context.hpp"

#include "core/state.hpp"
#include "text/font_ids.hpp"

namespace parsers {

uint32_t state_text_keys::add_key_win1252(std::string_view text) {
	return state.add_key_win1252(text).value;
}

uint16_t state_text_keys::name_to_font_id(std::string_view name) {
	return text::name_to_font_id(state, name);
}

scenario_building_context::scenario_building_context(sys::state& s)
	: text_keys(s), gfx_context(text_keys, s.ui_definitions), state(s) { }

namespace {
uint16_t flag_id(ordered_map<std::string, uint16_t>& flags, std::string_view name) {
	return *flags.try_emplace(name, uint16_t(flags.size() + 1)).first;
}
} // namespace

uint16_t scenario_building_context::get_provincial_flag(std::string_view name) {
	return flag_id(map_of_provincial_flags, name);
}
uint16_t scenario_building_context::get_global_flag(std::string_view name) {
	return flag_id(map_of_global_flags, name);
}

} // namespace parsers
