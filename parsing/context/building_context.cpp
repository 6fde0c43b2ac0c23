// Construction of the scenario building context and the state's text services for the readers.
#include "parsing/context/building_context.hpp"
#include "core/interface/ui_definitions.hpp"

#include "core/state.hpp"
#include "parsing/interface/font_ids.hpp"

namespace parsers {

uint32_t state_text_keys::add_key_win1252(std::string_view text) {
	return state.add_key_win1252(text).value;
}

uint16_t state_text_keys::name_to_font_id(std::string_view name) {
	return text::name_to_font_id(state, name);
}

uint16_t state_text_keys::program_font_id(std::string_view name) {
	return text::program_font_id(state, name);
}

// gfx_context is given text_keys, so text_keys must stay declared before it in the class: members
// are built in declaration order, whatever the order written here.
scenario_building_context::scenario_building_context(sys::state& s)
	: text_keys(s), gfx_context(text_keys, s.ui_definitions), state(s) { }

namespace {

// Ids are 16 bits: the 65536th name cannot be stored without wrapping onto another one.
constexpr size_t max_registry_names = 65535;

// Shared by the four getters below. A name already known gives its id even during a check; 0 is
// never a real id and means that nothing was stored.
uint16_t find_or_register(ordered_map<std::string, uint16_t>& names, std::vector<dcon::text_key>& keys, sys::state& state,
	std::string const& name, std::string_view what, error_handler& err, int32_t line, bool checking_only) {
	if(auto const* found = names.find(name))
		return *found;
	if(checking_only)
		return 0; // a check stores no name; the words it compiles are dropped
	if(names.size() >= max_registry_names) {
		err.error_at_line({ "more than 65535 ", what, "; ", name, " was not added on line " }, line);
		return 0;
	}
	// Ids start at 1, so id n has its text key at keys[n - 1]: the third new name gets id 3 and
	// fills keys[2]. The list grows only when it is too short for the id.
	auto const id = uint16_t(names.size() + 1);
	names.try_emplace(name, id);
	auto const key = state.add_key_win1252(name);
	if(keys.size() < id)
		keys.resize(id);
	keys[id - 1] = key;
	return id;
}

} // namespace

// The dictionary and the state's list passed here belong together, since an id from one is a
// position in the other. Pairing a dictionary with another list would overwrite the keys of
// unrelated names.
uint16_t scenario_building_context::get_national_variable(std::string const& name, error_handler& err, int32_t line) {
	return find_or_register(map_of_national_variables, state.national_definitions.variable_names, state, name,
		"national variables", err, line, checking_only);
}

uint16_t scenario_building_context::get_national_flag(std::string const& name, error_handler& err, int32_t line) {
	return find_or_register(map_of_national_flags, state.national_definitions.flag_variable_names, state, name, "national flags",
		err, line, checking_only);
}

uint16_t scenario_building_context::get_global_flag(std::string const& name, error_handler& err, int32_t line) {
	return find_or_register(map_of_global_flags, state.national_definitions.global_flag_variable_names, state, name,
		"global flags", err, line, checking_only);
}

// Each registry counts for itself, so one name used as a provincial and as a national flag may
// have two different ids.
uint16_t scenario_building_context::get_provincial_flag(std::string const& name, error_handler& err, int32_t line) {
	return find_or_register(map_of_provincial_flags, state.province_definitions.flag_variable_names, state, name,
		"province flags", err, line, checking_only);
}

} // namespace parsers
