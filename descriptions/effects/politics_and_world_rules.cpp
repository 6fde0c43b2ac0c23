// The describers of ideologies and ruling parties, plurality, modifier removals, alliances, issue and
// reform options, crimes, nationalisation, factories built in the capital, technologies and
// inventions given, and the world's war rules: one line each; none draws.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

// The id in a payload word when it names a row of a table of `size` rows (ids are rows + 1).
template<typename Id>
Id id_word(uint32_t word, uint32_t size) noexcept {
	// With a table of 5 rows, words 1 to 5 give an id, while 0 and 6 give the empty id. The
	// callers test the result before indexing, so a bad word costs the line its name and never
	// reads past the table.
	return word != 0 && word <= size ? Id::from_value(word) : Id{};
}

} // namespace

// The switch picks the key and, where the payload yields a valid id, binds the names; the box is
// opened once after it. An id that fails its check therefore still produces the line, with the
// variable left unbound.
EFFECT_DESCRIBER(describe_political_line) {
	using enum effect::code;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	auto const name = [&](dcon::text_key key) { map.add(text::variable::text, text::substitution{key}); };
	std::string_view key;
	switch(code) {
	case enable_ideology:
	case ruling_party_ideology_name:
		key = code == enable_ideology ? "enable_ideology" : "change_ruling_party";
		// The id sits in the low byte, so the high byte is masked off before the range check: a
		// word of 0x0103 is read as id 3.
		if(auto const g = id_word<dcon::ideology_id>(node[1] & 0xFFu, c.ideology_size()))
			name(c.ideology.name[g]);
		break;
	case remove_province_modifier_province:
	case remove_province_modifier_state:
	case remove_country_modifier:
		key = code == remove_country_modifier ? "remove_nat_mod" : "remove_prov_mod";
		if(auto const m = id_word<dcon::modifier_id>(node[1], c.modifier_size()))
			name(c.modifier.name[m]);
		break;
	case social_reform_nation:
	case political_reform_nation:
	case social_reform_province:
	case political_reform_province:
		key = "issue_change";
		// Two variables are bound here: "text" is the option and "issue" the parent it belongs to.
		// An option without a parent still gives its own name.
		if(auto const o = id_word<dcon::issue_option_id>(node[1], c.issue_option_size())) {
			name(c.issue_option.name[o]);
			if(auto const issue = c.issue_option.parent_issue[o])
				map.add(text::variable::issue, text::substitution{c.issue.name[issue]});
		}
		break;
	case military_reform:
	case economic_reform:
		key = "issue_change";
		// Same key and variables as the issue case, but the word indexes the reform tables. The
		// two option tables number their rows separately, so the cases cannot be merged.
		if(auto const o = id_word<dcon::reform_option_id>(node[1], c.reform_option_size())) {
			name(c.reform_option.name[o]);
			if(auto const reform = c.reform_option.parent_reform[o])
				map.add(text::variable::issue, text::substitution{c.reform.name[reform]});
		}
		break;
	case add_crime_name: {
		key = "add_crime";
		auto const& crimes = state.culture_definitions.crimes;
		// Crimes are a plain sequence indexed from 0, so word 1 reads crimes[0] and the last
		// usable word equals the size.
		if(node[1] != 0 && size_t(node[1]) <= crimes.size())
			name(crimes[size_t(node[1]) - 1].name);
		break;
	}
	case add_crime_none: key = "remove_crime"; break;
	case nationalize: key = "perform_nationalization"; break;
	case build_factory_in_capital_state:
		key = "build_factory_in_capital";
		if(auto const f = id_word<dcon::factory_type_id>(node[1], c.factory_type_size()))
			name(c.factory_type.name[f]);
		break;
	case activate_technology_technology:
		key = "enable_technology";
		if(auto const tech = id_word<dcon::technology_id>(node[1], c.technology_size()))
			name(c.technology.name[tech]);
		break;
	case activate_technology_invention:
		key = "enable_invention";
		if(auto const inv = id_word<dcon::invention_id>(node[1], c.invention_size()))
			name(c.invention.name[inv]);
		break;
	case great_wars_enabled_yes: key = "enable_great_wars"; break;
	case great_wars_enabled_no: key = "disable_great_wars"; break;
	case world_wars_enabled_yes: key = "enable_world_wars"; break;
	// Reached by whatever code has no case above, so a new code sent to this describer needs its
	// own case or it will read as the end of world wars.
	default: key = "disable_world_wars"; break;
	}
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_plurality) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, "plurality");
	text::add_space_to_box(state, layout, box);
	// The payload is in percentage points and the writer is handed a fraction: 5 becomes 0.05.
	add_signed_percentage(effect::payload_float(node + 1) / 100.0f, true, state, layout, box);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
