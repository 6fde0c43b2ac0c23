// The describers of the codes that schedule events and of the national variables: one line each,
// the event named by its title, the variable by its name with the value; none draws. The event's
// own variables (its nation, province and from object) are the event texts' substitutions; until
// they are filled here the line names the event only.
#include "descriptions/effects/describer_frame.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

bool schedules_provincial_event(uint16_t code) noexcept {
	using enum effect::code;
	switch(code) {
	case province_event_this_nation: case province_event_immediate_this_nation:
	case province_event_this_state: case province_event_immediate_this_state:
	case province_event_this_province: case province_event_immediate_this_province:
	case province_event_this_pop: case province_event_immediate_this_pop:
		return true;
	default:
		return false;
	}
}

} // namespace

// An event id of 0 or past the events leaves "text" unset.
EFFECT_DESCRIBER(describe_event) {
	auto const& c = state.container;
	text::substitution_map map;
	uint16_t const id = node[1];
	if(schedules_provincial_event(uint16_t(node[0] & effect::code_mask))) {
		if(id != 0 && id <= c.provincial_event_size())
			map.add(text::variable::text, text::substitution{c.provincial_event.name[dcon::provincial_event_id(id)]});
	} else if(id != 0 && id <= c.national_event_size()) {
		map.add(text::variable::text, text::substitution{c.national_event.name[dcon::national_event_id(id)]});
	}
	key_line(state, layout, "event_fires", map, indentation);
	return 0;
}

// Set to a value, or raised (lowered) by its size; a variable id of 0 or past the names leaves
// "text" unset.
EFFECT_DESCRIBER(describe_national_variable) {
	auto const& names = state.national_definitions.variable_names;
	float const value = effect::payload_float(node + 2);
	bool const set = (node[0] & effect::code_mask) == effect::code::set_variable;
	bool const raise = value >= 0.0f; // a NaN lowers
	std::string const shown = text::format_float(set || raise ? value : -value, 1);
	text::substitution_map map;
	if(node[1] != 0 && size_t(node[1]) <= names.size())
		map.add(text::variable::text, text::substitution{names[size_t(node[1]) - 1]});
	map.add(text::variable::value, text::substitution{std::string_view(shown)});
	key_line(state, layout,
		set ? "set_national_variable_to" : raise ? "increase_national_variable_by" : "decrease_national_variable_by", map,
		indentation);
	return 0;
}

} // namespace ui::effect_text
