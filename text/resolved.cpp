// Resolved strings, split-state names and dates.
#include "text/resolved.hpp"

#include "core/state.hpp"
#include "text/markup.hpp"
#include "text/names.hpp"

namespace text {

// Builds plain strings from localised texts by running the markup reader and keeping only its text
// and value runs. Keys and key names lead into resolve_text. The composed names, those of split
// states and dates, fill a substitution map and resolve a template key with it, while simpler
// state names go through the markup stripper, which drops variables.
std::string resolve_text(sys::state const& state, std::string_view text, substitution_map const& map) {
	std::string out;
	out.reserve(text.size());
	read_markup(state, text, map, text_colour::black, markup_options{ false }, [&](markup_run const& r) {
		switch(r.kind) {
		case markup_run_kind::text:
			out += r.text;
			break;
		case markup_run_kind::value:
			// The value's string is appended as it comes; a "$" inside it is not expanded here.
			out += substitution_to_string(state, r.source);
			break;
		// A line break leaves no space behind: "one\ntwo" comes out as "onetwo".
		case markup_run_kind::line_break:
		case markup_run_kind::icon:
			break;
		}
	});
	return out;
}

std::string resolve_string(sys::state const& state, dcon::text_key key, substitution_map const& map) {
	if(!key)
		return std::string();
	return resolve_text(state, state.key_to_localised_text_view(key), map);
}

std::string resolve_key_name_string(sys::state const& state, std::string_view name, substitution_map const& map) {
	if(auto const key = state.find_key(name); key)
		return resolve_string(state, key, map);
	return std::string(name);
}

namespace {

bool is_split(sys::state const& state, dcon::state_instance_id s, dcon::state_definition_id definition) {
	auto const& c = state.container;
	for(auto const p : c.abstract_state_membership_of_state(definition)) {
		auto const member = c.province.state_membership[p];
		// Provinces outside any state instance do not count. With provinces in instances 4 and 9
		// the definition is split seen from either one.
		if(member && member != s)
			return true;
	}
	return false;
}

} // namespace

std::string get_dynamic_state_name(sys::state const& state, dcon::state_instance_id s) {
	auto const& c = state.container;
	auto const definition = c.state_instance.definition[s];
	// The definition is tested first, since is_split walks its provinces. Without one,
	// get_state_name can still use the capital.
	if(!definition || !is_split(state, s, definition))
		return get_state_name(state, s);
	auto const owner = c.state_ownership_get_nation(s);
	auto const adjective = owner ? get_adjective(state, owner) : dcon::text_key{};
	auto const name = c.state_definition.name[definition];
	auto const capital = c.state_instance.capital[s];
	// An unowned state has adjective key 0, which is never localised, so it takes the plain name
	// below.
	if(is_localised(state, adjective)) {
		substitution_map map;
		map.add(variable::adj, substitution{ adjective });
		if(is_localised(state, name))
			map.add(variable::state, substitution{ definition });
		else
			map.add(variable::state, substitution{ capital });
		// Where the template key is not registered, the result is the template's name itself.
		return resolve_key_name_string(state, "compose_dynamic_adj_state", map);
	}
	if(is_localised(state, name))
		return key_to_plain_string(state, name);
	return capital ? key_to_plain_string(state, c.province.name[capital]) : std::string();
}

std::string get_province_state_name(sys::state const& state, dcon::province_id p) {
	auto const& c = state.container;
	if(auto const s = c.province.state_membership[p]; s)
		return get_dynamic_state_name(state, s);
	// A province in no state instance still belongs to a definition, which then supplies the name.
	auto const definition = c.abstract_state_membership_get_state(p);
	if(!definition)
		return std::string();
	auto const name = c.state_definition.name[definition];
	if(is_localised(state, name))
		return key_to_plain_string(state, name);
	auto const provinces = c.abstract_state_membership_of_state(definition);
	if(!provinces.empty())
		return key_to_plain_string(state, c.province.name[provinces.front()]);
	return key_to_plain_string(state, name);
}

std::string date_to_string(sys::state const& state, sys::date d) {
	static constexpr std::string_view months[] = { "january", "february", "march", "april", "may_month_name", "june", "july",
		"august", "september", "october", "november", "december" };
	// The date is counted from the state's start date, so the same value means another day under
	// another start.
	auto const ymd = d.to_ymd(state.start_date);
	// Months count from 1, so 5 reads entry 4, "may_month_name"; a number outside 1 to 12 falls
	// back to "january".
	auto const month = (ymd.month >= 1 && ymd.month <= 12) ? months[ymd.month - 1] : months[0];
	substitution_map map;
	map.add(variable::year, substitution{ int64_t(ymd.year) });
	map.add(variable::month, substitution{ state.find_key(month) });
	map.add(variable::day, substitution{ int64_t(ymd.day) });
	return resolve_key_name_string(state, "date_string_ymd", map);
}

} // namespace text
