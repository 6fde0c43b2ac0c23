// Row counts for checked payload ids, and the plain names the describers write.
#include "descriptions/conditions/pieces.hpp"

#include "descriptions/conditions/leaf_shapes.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui::conditions {

// Writes one rows_of overload per kind by pasting the kind's name into both the id type and the
// container's size function. The id parameter has no name because its value is ignored: payload_id
// passes Id{} just to pick the overload.
#define CONDITION_ROWS(kind)                                                                                            \
	uint32_t rows_of(sys::state const& state, dcon::kind##_id) noexcept {                                              \
		return state.container.kind##_size();                                                                          \
	}
// A kind listed here needs its declaration in the header as well. A declaration without its row
// here compiles, but fails to link as soon as payload_id is used with that kind.
CONDITION_ROWS(nation)
CONDITION_ROWS(province)
CONDITION_ROWS(state_instance)
CONDITION_ROWS(national_identity)
CONDITION_ROWS(culture)
CONDITION_ROWS(culture_group)
CONDITION_ROWS(religion)
CONDITION_ROWS(government_type)
CONDITION_ROWS(modifier)
CONDITION_ROWS(commodity)
CONDITION_ROWS(rebel_type)
CONDITION_ROWS(technology)
CONDITION_ROWS(invention)
CONDITION_ROWS(stored_trigger)
CONDITION_ROWS(state_definition)
CONDITION_ROWS(region)
CONDITION_ROWS(ideology)
CONDITION_ROWS(pop_type)
CONDITION_ROWS(factory_type)
CONDITION_ROWS(issue_option)
CONDITION_ROWS(cb_type)
CONDITION_ROWS(national_focus)
CONDITION_ROWS(reform_option)
CONDITION_ROWS(issue)
CONDITION_ROWS(reform)
#undef CONDITION_ROWS

#define CONDITION_NAME_KEY(kind)                                                                                        \
	dcon::text_key name_key(sys::state const& state, dcon::kind##_id id) {                                             \
		return state.container.kind.name[id];                                                                          \
	}
CONDITION_NAME_KEY(government_type)
CONDITION_NAME_KEY(province)
CONDITION_NAME_KEY(modifier)
CONDITION_NAME_KEY(commodity)
CONDITION_NAME_KEY(rebel_type)
CONDITION_NAME_KEY(technology)
CONDITION_NAME_KEY(invention)
CONDITION_NAME_KEY(stored_trigger)
CONDITION_NAME_KEY(culture)
CONDITION_NAME_KEY(culture_group)
CONDITION_NAME_KEY(religion)
CONDITION_NAME_KEY(ideology)
CONDITION_NAME_KEY(pop_type)
CONDITION_NAME_KEY(factory_type)
CONDITION_NAME_KEY(issue_option)
CONDITION_NAME_KEY(cb_type)
CONDITION_NAME_KEY(state_definition)
CONDITION_NAME_KEY(region)
CONDITION_NAME_KEY(national_identity)
CONDITION_NAME_KEY(national_focus)
CONDITION_NAME_KEY(reform_option)
CONDITION_NAME_KEY(issue)
CONDITION_NAME_KEY(reform)
#undef CONDITION_NAME_KEY

std::string nation_name(sys::state const& state, dcon::nation_id n) {
	// The null test comes first, so get_name is not asked about a nation that doesn't exist.
	// Scopes rely on the empty result, as they build the name before deciding whether to show it.
	return n ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string();
}
std::string state_name(sys::state const& state, dcon::state_instance_id s) {
	// The state's name is made at the time of the call and arrives as a string, so no key is
	// turned into text here.
	return s ? text::get_dynamic_state_name(state, s) : std::string();
}
std::string province_name(sys::state const& state, dcon::province_id p) {
	// Unlike a nation's name, a province's is read straight from its stored key.
	return p ? text::key_to_plain_string(state, state.container.province.name[p]) : std::string();
}
std::string key_text(sys::state const& state, dcon::text_key key) {
	// Takes a key and not an object, for names with no function of their own here, such as a
	// culture group's.
	return text::key_to_plain_string(state, key);
}

} // namespace ui::conditions
