// The name maps, payload words and value messages of the keyword tables.
#include "script/keyword_forms.hpp"
#include <optional>

#include <string>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/trigger/compiler.hpp"

namespace keyword_forms {

namespace {

// Reads the raw id value out of a name map, whose entries may be the id itself or a record holding
// it. A missing name gives nullopt, which keeps it apart from an id value of 0.
template<typename M>
std::optional<uint16_t> find_id(M const& map, std::string_view name) {
	auto const* v = map.find(name);
	if(!v)
		return std::nullopt;
	// Picked at compile time by the entry's members; a record with both `id` and `modifier` would
	// give its `id`.
	if constexpr(requires { v->id; })
		return uint16_t(v->id.value);
	else if constexpr(requires { v->modifier; })
		return uint16_t(v->modifier.value);
	else
		return uint16_t(v->value);
}

} // namespace

// Reports nothing itself: an unknown name comes back as nullopt and the message is left to the
// caller.
std::optional<uint16_t> resolve_name(names map, std::string_view text, parsers::scenario_building_context const& outer) {
	switch(map) {
	case names::none:
		return std::nullopt;
	case names::tags: {
		// Guards the three index reads below; a text of two or four letters is no tag.
		if(text.size() != 3)
			return std::nullopt;
		auto const* v = outer.map_of_national_tags.find(nations::tag_to_identifying_int(text[0], text[1], text[2]));
		return v ? std::optional<uint16_t>(v->value) : std::nullopt;
	}
	case names::factory_types:
		return find_id(outer.map_of_factory_names, text);
	case names::ideologies:
		return find_id(outer.map_of_ideologies, text);
	case names::religions:
		return find_id(outer.map_of_religion_names, text);
	case names::cultures:
		return find_id(outer.map_of_culture_names, text);
	case names::modifiers:
		return find_id(outer.map_of_modifiers, text);
	case names::commodities:
		return find_id(outer.map_of_commodity_names, text);
	case names::cb_types:
		return find_id(outer.map_of_cb_types, text);
	case names::issue_options:
		return find_id(outer.map_of_ioptions, text);
	case names::culture_groups:
		return find_id(outer.map_of_culture_group_names, text);
	case names::reform_options:
		return find_id(outer.map_of_roptions, text);
	case names::technologies:
		return find_id(outer.map_of_technologies, text);
	case names::inventions:
		return find_id(outer.map_of_inventions, text);
	case names::crimes:
		return find_id(outer.map_of_crimes, text);
	case names::rebel_types:
		return find_id(outer.map_of_rebeltypes, text);
	case names::governments:
		return find_id(outer.map_of_governments, text);
	case names::terrains:
		return find_id(outer.map_of_terrain_types, text);
	case names::pop_types:
		return find_id(outer.map_of_poptypes, text);
	case names::state_definitions:
		return find_id(outer.map_of_state_names, text);
	case names::regions:
		return find_id(outer.map_of_region_names, text);
	case names::issues:
		return find_id(outer.map_of_issue_names, text);
	case names::reforms:
		return find_id(outer.map_of_reform_names, text);
	case names::unit_types:
		return find_id(outer.map_of_unit_types, text);
	case names::leader_traits:
		return find_id(outer.map_of_leader_traits, text);
	}
	return std::nullopt;
}

// The script's province number is an index into the map. With 100 entries, 0 to 99 are looked up,
// while -1 and 100 give nullopt.
std::optional<uint16_t> province_of_number(int32_t number, parsers::scenario_building_context const& outer) {
	if(number < 0 || size_t(number) >= outer.original_id_to_prov_id_map.size())
		return std::nullopt;
	return outer.original_id_to_prov_id_map[size_t(number)].value;
}

// Returns false for a province number outside the map and true otherwise, even when parsing a text
// reported an error through `err`.
bool append_payload(payload p, payload_source const& v, std::vector<uint16_t>& w, parsers::scenario_building_context& outer,
	parsers::error_handler& err, int32_t line) {
	auto& s = outer.state;
	switch(p) {
	case payload::none:
		break;
	case payload::float_value:
		parsers::add_float_to_payload(w, v.number);
		break;
	case payload::float_not_negative:
		// Negative numbers become 0, and so does NaN, for which the comparison is false.
		parsers::add_float_to_payload(w, v.number > 0.0f ? v.number : 0.0f);
		break;
	case payload::float_div_100:
		// Turns a percentage into a fraction: 25 becomes 0.25.
		parsers::add_float_to_payload(w, v.number / 100.0f);
		break;
	case payload::float_times_badboy_limit:
		// The limit is multiplied in at compile time, so the defines have to be read before the
		// scripts; a later change does not reach words already compiled.
		parsers::add_float_to_payload(w, v.number * s.defines.badboy_limit);
		break;
	case payload::float_times_100:
		parsers::add_float_to_payload(w, v.number * 100.0f);
		break;
	case payload::float_of_text:
		parsers::add_float_to_payload(w, parsers::parse_float(v.text, line, err));
		break;
	case payload::float_zero:
		parsers::add_float_to_payload(w, 0.0f);
		break;
	case payload::float_one:
		parsers::add_float_to_payload(w, 1.0f);
		break;
	case payload::float_minus_one:
		parsers::add_float_to_payload(w, -1.0f);
		break;
	case payload::hundredths:
		// Cut toward zero, then kept as 16 bits: 0.129 gives 12, and -0.25 gives -25, stored as
		// 65511.
		w.push_back(uint16_t(parsers::truncate_to_int32(v.number * 100.0f)));
		break;
	case payload::low_16:
	case payload::canal_index:
		// Keeps the low 16 bits without a range check: -1 is stored as 65535 and 70000 as 4464.
		w.push_back(uint16_t(v.integer));
		break;
	case payload::uint_of_text:
		w.push_back(uint16_t(parsers::parse_uint(v.text, line, err)));
		break;
	case payload::id:
		w.push_back(v.id);
		break;
	// Stored as the key's value minus 1, so value 5 becomes 4 and a null key, value 0, becomes -1,
	// the same number a check writes.
	case payload::text_key_int32:
		// A check stores no text; the words it compiles are dropped.
		parsers::add_int32_to_payload(w, outer.checking_only ? -1 : int32_t(s.add_key_win1252(v.text).value) - 1);
		break;
	case payload::unit_name_int32:
		parsers::add_int32_to_payload(w, outer.checking_only ? -1 : int32_t(s.add_unit_name(v.text).value) - 1);
		break;
	// Flag and variable names are looked up in a check too, unlike the texts above.
	case payload::provincial_flag:
		w.push_back(outer.get_provincial_flag(std::string(v.text), err, line));
		break;
	case payload::global_flag:
		w.push_back(outer.get_global_flag(std::string(v.text), err, line));
		break;
	case payload::national_flag:
		w.push_back(outer.get_national_flag(std::string(v.text), err, line));
		break;
	case payload::national_variable:
		w.push_back(outer.get_national_variable(std::string(v.text), err, line));
		break;
	case payload::province_number: {
		// A failed lookup still appends a word, 0, so the payload keeps its length while the false
		// result tells the caller.
		auto const province = province_of_number(v.integer, outer);
		w.push_back(province ? *province : uint16_t(0));
		return province.has_value();
	}
	case payload::selector_modifier:
		// Takes nothing from `v`; the modifier has to be set in the economy definitions before
		// this word is compiled.
		w.push_back(s.economy_definitions.selector_modifier.value);
		break;
	case payload::immigrator_modifier:
		w.push_back(s.economy_definitions.immigrator_modifier.value);
		break;
	}
	return true;
}

void report(message const& m, std::string_view text, int32_t number, parsers::error_handler& err, int32_t line) {
	using parsers::report::file;
	// Lives in the function's own scope because `shown` may view it until the report is made. For
	// parts other than decimal it stays empty, so a message that shows neither text nor number
	// prints nothing between literal and suffix.
	std::string const decimal = m.part == shows::decimal ? std::to_string(number) : std::string();
	std::string_view shown;
	if(m.part == shows::text || m.part == shows::quoted_text)
		shown = text;
	else
		shown = decimal;
	// The shown part is built into the report itself, which is why the name argument of err.error
	// is left empty.
	if(m.part == shows::quoted_text)
		err.error(parsers::make_report(m.literal, "\"", shown, "\"", m.suffix, file, ", line ", parsers::report::line, ")\n"), "", line);
	else
		err.error(parsers::make_report(m.literal, shown, m.suffix, file, ", line ", parsers::report::line, ")\n"), "", line);
}

} // namespace keyword_forms
