// The count functions of the counted array keys.
#include "core/array_key_counts.hpp"

#include <algorithm>

#include "core/state.hpp"

namespace sys {

uint32_t unit_type_count(state const& s) {
	return uint32_t(s.military_definitions.unit_definitions.size());
}

uint32_t crime_count(state const& s) {
	return uint32_t(s.culture_definitions.crimes.size());
}

// With 12 pop types, 100 cultures, 7 ideologies, 40 issue options and 5 religions this is 23 + 24
// + 100 + 7 + 40 + 5 = 199.
uint32_t demographic_key_count(state const& s) {
	auto const& c = s.container;
	return fixed_demographic_key_count + 2 * c.pop_type_size() + c.culture_size() + c.ideology_size() + c.issue_option_size() +
		c.religion_size();
}

uint32_t pop_demographic_key_count(state const& s) {
	return s.container.ideology_size() + s.container.issue_option_size();
}

uint32_t national_flag_count(state const& s) {
	return uint32_t(s.national_definitions.flag_variable_names.size());
}

uint32_t national_variable_count(state const& s) {
	return uint32_t(s.national_definitions.variable_names.size());
}

uint32_t province_flag_count(state const& s) {
	return uint32_t(s.province_definitions.flag_variable_names.size());
}

// The width is the highest raw id, not the number of party issues, because a key's raw value picks
// its row: ids 1, 2 and 5 give 5. An empty list gives 0.
uint32_t party_issue_width(state const& s) {
	uint32_t w = 0;
	// A null id has value 0 and so never widens the result.
	for(auto id : s.culture_definitions.party_issues)
		w = std::max(w, uint32_t(id.value));
	return w;
}

uint32_t issue_option_count(state const& s) {
	return s.container.issue_option_size();
}

} // namespace sys
