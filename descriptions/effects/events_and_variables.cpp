// The describers of the codes that schedule events and of the national variables: one line each,
// the event named by its title with every variable its own texts get (its nation or province and its
// from object, as the event will see them), the variable by its name with the value; none draws.
#include "descriptions/effects/describer_frame.hpp"
#include "descriptions/events/event_substitutions.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/resolved.hpp"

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

// The codes whose event goes to the owner of the primary province.
bool goes_to_the_owner(uint16_t code) noexcept {
	return code >= uint16_t(effect::code::country_event_province_this_nation) &&
		code <= uint16_t(effect::code::country_event_immediate_province_this_pop);
}

// The kind of the event's from object: the kind of the this slot, which the code tells.
event::slot_type from_kind(uint16_t code) noexcept {
	using enum effect::code;
	switch(code) {
	case country_event_this_nation: case country_event_immediate_this_nation:
	case province_event_this_nation: case province_event_immediate_this_nation:
	case country_event_province_this_nation: case country_event_immediate_province_this_nation:
		return event::slot_type::nation;
	case country_event_this_state: case country_event_immediate_this_state:
	case province_event_this_state: case province_event_immediate_this_state:
	case country_event_province_this_state: case country_event_immediate_province_this_state:
		return event::slot_type::state;
	case country_event_this_province: case country_event_immediate_this_province:
	case province_event_this_province: case province_event_immediate_this_province:
	case country_event_province_this_province: case country_event_immediate_province_this_province:
		return event::slot_type::province;
	default:
		return event::slot_type::pop;
	}
}

} // namespace

// An event id of 0 or past the events leaves "text" unset; the event's variables are those of the
// event for its target as execution would schedule it today (none for a slot that is not there).
EFFECT_DESCRIBER(describe_event) {
	auto const& c = state.container;
	text::substitution_map map;
	uint16_t const id = node[1];
	uint16_t const code = uint16_t(node[0] & effect::code_mask);
	auto const from = from_kind(code);
	dcon::text_key name;
	bool known = false;
	if(schedules_provincial_event(code)) {
		known = id != 0 && id <= c.provincial_event_size();
		if(known)
			name = c.provincial_event.name[dcon::provincial_event_id(id)];
		event::pending_provincial_event target;
		target.r_lo = r_lo;
		target.r_hi = r_hi;
		target.from_slot = t;
		target.date = state.current_date;
		target.e = known ? dcon::provincial_event_id(id) : dcon::provincial_event_id{};
		target.p = effect::province_slot(state, p);
		target.ft = from;
		event::fill_event_substitutions(state, map, event::pending_event(target));
	} else {
		known = id != 0 && id <= c.national_event_size();
		if(known)
			name = c.national_event.name[dcon::national_event_id(id)];
		auto const nation = goes_to_the_owner(code) ? effect::province_owner(state, effect::province_slot(state, p))
													: effect::nation_slot(state, p);
		event::pending_national_event target;
		target.r_lo = r_lo;
		target.r_hi = r_hi;
		target.primary_slot = nation ? nation.index() : -1;
		target.from_slot = t;
		target.date = state.current_date;
		target.e = known ? dcon::national_event_id(id) : dcon::national_event_id{};
		target.n = nation;
		target.pt = event::slot_type::nation;
		target.ft = from;
		event::fill_event_substitutions(state, map, event::pending_event(target));
	}
	// The name's own variables (its target's name, say) are the event's, as its window shows them.
	std::string const shown = known ? text::resolve_string(state, name, map) : std::string{};
	if(known)
		map.add(text::variable::text, text::substitution{std::string_view(shown)});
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
