// The console's information commands: they read the state and write lines, and change nothing.
#include "console/information.hpp"

#include <cmath>
#include <string>

#include "core/state.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace console {

namespace {

using count_of = uint32_t (*)(sys::state const&);

// One line of the stats output: its label, the section it belongs to and the function that counts
// its rows. The count is taken when the row is printed, so the table itself can be constant.
struct stats_row {
	std::string_view label;
	uint8_t section;
	count_of count;
};

// The lambda captures nothing, so it converts to the plain function pointer count_of. The kind is
// pasted in front of _size, so ROWS_OF(army) calls army_size() on the container, and a kind
// without such a method fails to compile.
#define ROWS_OF(kind) [](sys::state const& s) { return uint32_t(s.container.kind##_size()); }

constexpr uint8_t demo = stats_demographics, diplo = stats_diplomacy, eco = stats_economy, events = stats_events,
	mil = stats_military, tech = stats_technology, pol = stats_politics;

// In the order printed; a relationship keyed by an object shows that object's rows.
constexpr stats_row stats_rows[] = {
	{"?YNational Identities?W: ", demo, ROWS_OF(national_identity)},
	{"?YPolitical Parties?W: ", demo, ROWS_OF(political_party)},
	{"?YReligions?W: ", demo, ROWS_OF(religion)},
	{"?YCulture Groups?W: ", demo, ROWS_OF(culture_group)},
	{"?YCultures?W: ", demo, ROWS_OF(culture)},
	{"?YCulture Group Memberships?W: ", demo, ROWS_OF(culture)},
	{"?YCultural Unions (Of)?W: ", demo, ROWS_OF(culture_group)},
	{"?YCommodities?W: ", eco, ROWS_OF(commodity)},
	{"?YModifiers?W: ", eco, ROWS_OF(modifier)},
	{"?YFactory Types?W: ", eco, ROWS_OF(factory_type)},
	{"?YIdeology Groups?W: ", demo, ROWS_OF(ideology_group)},
	{"?YIdeologies?W: ", demo, ROWS_OF(ideology)},
	{"?YIdeology Group Memberships?W: ", demo, ROWS_OF(ideology)},
	{"?YIssues?W: ", demo, ROWS_OF(issue)},
	{"?YIssue Options?W: ", demo, ROWS_OF(issue_option)},
	{"?YReforms?W: ", demo, ROWS_OF(reform)},
	{"?YReform Options?W: ", demo, ROWS_OF(reform_option)},
	{"?YCB Types?W: ", diplo, ROWS_OF(cb_type)},
	{"?YLeader Traits?W: ", mil, ROWS_OF(leader_trait)},
	{"?YPop Types?W: ", demo, ROWS_OF(pop_type)},
	{"?YRebel Types?W: ", demo, ROWS_OF(rebel_type)},
	{"?YProvinces?W: ", demo, ROWS_OF(province)},
	{"?YProvince Adjacenciess?W: ", demo, ROWS_OF(province_adjacency)},
	{"?YNation Adjacencies?W: ", demo, ROWS_OF(nation_adjacency)},
	{"?YRegiments?W: ", mil, ROWS_OF(regiment)},
	{"?YShips?W: ", mil, ROWS_OF(ship)},
	{"?YArmies?W: ", mil, ROWS_OF(army)},
	{"?YNavies?W: ", mil, ROWS_OF(navy)},
	{"?YArmy Controls?W: ", mil, ROWS_OF(army)},
	{"?YArmy Locations?W: ", mil, ROWS_OF(army)},
	{"?YArmy Memberships?W: ", mil, ROWS_OF(regiment)},
	{"?YRegiment Sources?W: ", mil, ROWS_OF(regiment)},
	{"?YNavy Controls?W: ", mil, ROWS_OF(navy)},
	{"?YNavy Locations?W: ", mil, ROWS_OF(navy)},
	{"?YNavy Memberships?W: ", mil, ROWS_OF(ship)},
	{"?YLeaders?W: ", mil, ROWS_OF(leader)},
	{"?YArmy Leadership (leader<->army)?W: ", mil, ROWS_OF(army)},
	{"?YNavy Leadership (leader<->navy)?W: ", mil, ROWS_OF(navy)},
	{"?YLeader Loyalties (leader<->nation membership)?W: ", mil, ROWS_OF(leader)},
	{"?YWars?W: ", diplo, ROWS_OF(war)},
	{"?YWargoals?W: ", diplo, ROWS_OF(wargoal)},
	{"?YWar Participants?W: ", diplo, ROWS_OF(war_participant)},
	{"?YWargoals Attached (wargoal<->war)?W: ", diplo, ROWS_OF(wargoal)},
	{"?YState Definitions?W: ", demo, ROWS_OF(state_definition)},
	{"?YState Instances?W: ", demo, ROWS_OF(state_instance)},
	{"?YColonizations?W: ", diplo, ROWS_OF(colonization)},
	{"?YState Ownerships?W: ", demo, ROWS_OF(state_instance)},
	{"?YAbstract State Memberships?W: ", demo, ROWS_OF(province)},
	{"?YCores?W: ", demo, ROWS_OF(core)},
	{"?YIdentity Holders?W: ", demo, ROWS_OF(national_identity)},
	{"?YTechnologies?W: ", tech, ROWS_OF(technology)},
	{"?YInventions?W: ", tech, ROWS_OF(invention)},
	{"?YNations?W: ", diplo, ROWS_OF(nation)},
	{"?YDiplomatic Relations?W: ", diplo, ROWS_OF(diplomatic_relation)},
	{"?YUnilateral Relationships?W: ", diplo, ROWS_OF(unilateral_relationship)},
	{"?YGP Relationships?W: ", diplo, ROWS_OF(gp_relationship)},
	{"?YFactories?W: ", eco, ROWS_OF(factory)},
	{"?YFactory Locations?W: ", eco, ROWS_OF(factory)},
	{"?YProvince Ownerships?W: ", pol, ROWS_OF(province)},
	{"?YProvince Controls?W: ", pol, ROWS_OF(province)},
	{"?YProvince Rebel Controls?W: ", pol, ROWS_OF(province)},
	{"?YOverlords?W: ", pol, ROWS_OF(nation)},
	{"?YRebel Factions?W: ", pol, ROWS_OF(rebel_faction)},
	{"?YRebellions Within?W: ", pol, ROWS_OF(rebel_faction)},
	{"?YMovements?W: ", pol, ROWS_OF(movement)},
	{"?YMovements Within?W: ", pol, ROWS_OF(movement)},
	{"?YPop Movement Memberships?W: ", pol, ROWS_OF(pop)},
	{"?YPop Rebellion Memberships?W: ", pol, ROWS_OF(pop)},
	{"?YPops?W: ", demo, ROWS_OF(pop)},
	{"?YPop Locations?W: ", demo, ROWS_OF(pop)},
	{"?YNational Events?W: ", events, ROWS_OF(national_event)},
	{"?YProvincial Events?W: ", events, ROWS_OF(provincial_event)},
	{"?YFree National Events?W: ", events, ROWS_OF(free_national_event)},
	{"?YFree Provincial Events?W: ", events, ROWS_OF(free_provincial_event)},
	{"?YNational Focuses?W: ", events, ROWS_OF(national_focus)},
	{"?YDecisions?W: ", events, ROWS_OF(decision)},
};
#undef ROWS_OF
// Adding or dropping a row fails the build until the number here is changed with it, so a line
// cannot vanish from the table unnoticed.
static_assert(std::size(stats_rows) == 76);

std::string_view true_mark(bool on) {
	return on ? "@(T)" : "@(F)";
}

} // namespace

// Only the first letter counts, and for d and e the second as well; the rest of the word is not
// checked, so "pol", "pops" and "p" all pick politics. Capitals match no case and give 0, which
// means no section.
uint8_t stats_section_of(std::string_view w) noexcept {
	if(w.empty())
		return 0;
	switch(w[0]) {
	// "de" selects demographics; any other d word, a lone "d" included, selects diplomacy.
	case 'd': return w.size() > 1 && w[1] == 'e' ? stats_demographics : stats_diplomacy;
	// "ec" selects the economy; any other e word, a lone "e" included, selects events.
	case 'e': return w.size() > 1 && w[1] == 'c' ? stats_economy : stats_events;
	case 'm': return stats_military;
	case 't': return stats_technology;
	case 'p': return stats_politics;
	case 'a': return stats_all;
	default: return 0;
	}
}

// A null word asks for the list of options. A word that names no section, the empty one included,
// prints nothing: its section is 0 and shares no bit with a row.
void write_stats(sys::state const& state, line_sink& out, std::string_view const* word) {
	if(!word) {
		out.write_line("Valid options: demo(graphics), diplo(macy), eco(nomy), event(s), mil(itary)");
		out.write_line("tech(nology), pol(itics), a(ll)/all");
		out.write_line("Ex: \"stats pol\"");
		return;
	}
	uint8_t const section = stats_section_of(*word);
	// Sections are compared as bits, so one value can select several sections in a single pass,
	// and the lines keep the order of the table whatever the word.
	for(auto const& row : stats_rows)
		if((row.section & section) != 0)
			out.write_line(std::string(row.label) + std::to_string(row.count(state)));
}

// Each mark goes on a line of its own below its heading, and any nonzero setting counts as
// enabled.
void write_game_information(sys::state const& state, line_sink& out) {
	out.write_line("Seed: " + std::to_string(state.game_seed));
	out.write_line("Great Wars: ");
	out.write_line(true_mark(state.military_definitions.great_wars_enabled != 0));
	out.write_line("World Wars: ");
	out.write_line(true_mark(state.military_definitions.world_wars_enabled != 0));
}

void write_ai_eligibility(sys::state const& state, line_sink& out) {
	auto const n = state.local_player_nation;
	// A null nation counts as owning 0 provinces, and the table is not read with a null id.
	uint32_t const owned = n ? state.container.nation.owned_province_count[n] : 0;
	out.write_line("Owned provinces: " + std::to_string(owned));
	// The mark is true from one owned province up; nothing else is weighed.
	out.write_line(true_mark(owned != 0));
}

void write_colour_codes(line_sink& out) {
	for(auto const* line : {"?G?Y for Green.", "?R?Y for Red.", "?Y?Y for Yellow.", "?O?Y for Orange.", "?B?B for Blue.",
			"?g?g for Dark blue (*originally grey).", "?!?! for reseting to default.", "?W?b for Black.", "?W?W for White.",
			"?L?L for Lilac.", "?RRed?GGreen?BBlue"})
		out.write_line(line);
}

void write_national_variables(sys::state const& state, line_sink& out) {
	auto const n = state.local_player_nation;
	// Without a local nation there is no row to read, and the function returns without writing a
	// line.
	if(!n)
		return;
	auto const& names = state.national_definitions.variable_names;
	for(size_t i = 0; i < names.size(); ++i) {
		// The position of a name in the list is also the row of its variable, so the two must stay
		// in the same order.
		float const v = state.container.nation.variables.get(n, dcon::national_variable_key::from_index(int32_t(i)));
		// Variables at zero are left out, so a name that is not listed stands at 0. NaN is tested
		// for explicitly, so a value that has stopped being a number is listed and not hidden.
		if(v != 0.0f || std::isnan(v))
			out.write_line(text::key_to_plain_string(state, names[i]) + ": " + text::format_float(v, 4));
	}
}

void write_national_flags(sys::state const& state, line_sink& out) {
	auto const n = state.local_player_nation;
	if(!n)
		return;
	auto const& names = state.national_definitions.flag_variable_names;
	// The name alone is the message: a listed flag is set, and one that is not set gets no line.
	for(size_t i = 0; i < names.size(); ++i)
		if(state.container.nation.flag_variables.get(n, dcon::national_flag_key::from_index(int32_t(i))))
			out.write_line(text::key_to_plain_string(state, names[i]));
}

void write_global_flags(sys::state const& state, line_sink& out) {
	auto const& names = state.national_definitions.global_flag_variable_names;
	auto const& set = state.national_definitions.global_flag_variables;
	// Names and flags are two lists with sizes of their own, so the loop stops at the shorter one:
	// with 5 names and 3 flags it reads positions 0 to 2.
	for(size_t i = 0; i < names.size() && i < set.size(); ++i)
		if(set[i])
			out.write_line(text::key_to_plain_string(state, names[i]));
}

// The headings are written here and not by the three functions, which print bare lists when called
// alone. Without a local nation the first two headings stand with nothing below them, while the
// global flags are still listed.
void write_all_variables_and_flags(sys::state const& state, line_sink& out) {
	constexpr std::string_view rule = "-------------------------------";
	out.write_line(rule);
	out.write_line(text::key_name_to_plain_string(state, "national_variables"));
	write_national_variables(state, out);
	out.write_line(rule);
	out.write_line(text::key_name_to_plain_string(state, "national_flags"));
	write_national_flags(state, out);
	out.write_line(rule);
	out.write_line(text::key_name_to_plain_string(state, "global_flags"));
	write_global_flags(state, out);
}

} // namespace console
