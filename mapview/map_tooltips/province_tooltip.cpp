/*
 * Dispatches the hovered province to one writer: the owner's details during nation picking,
 * otherwise the function of the active map mode. The dispatcher writes no header itself, so a
 * mode's writer has to call province_tooltip_header before its own lines. The header reads the
 * current unit selection from the game state and, for selected armies, feeds their summed regiment
 * counts and the result of province_attrition into one localised line. Text goes into the layout
 * through boxes that are opened, filled and closed in turn.
 */
#include "mapview/map_tooltips/province_tooltip.hpp"

#include <string>

#include "core/map_state.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/provinces/paths.hpp"
#include "descriptions/descriptions.hpp"
#include "mapview/map_tooltips/tooltip_support.hpp"
#include "mapview/map_tooltips/unit_tooltips.hpp"
#include "queries/military_queries.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace map {

using namespace tooltip;

namespace {

// The scenes that show the owner's details in place of the map mode's lines (nation picking).
bool nation_picking_tooltips(sys::state const& s) noexcept {
	return s.current_scene.nation_picking_tooltips != 0;
}

// Writes into the box the header has already opened, so these lines share it with the province
// name. The closing line break and blank line make the name start on a line of its own.
void debug_lines(sys::state& s, text::multi_column_layout& w, text::layout_box& b, dcon::province_id p) {
	key(s, w, b, "province_id");
	plain(s, w, b, ":");
	space(s, w, b);
	value(s, w, b, text::substitution{int64_t(p.index())}, text::text_colour::white);
	line_break(s, w, b);

	key(s, w, b, "nation_tag");
	plain(s, w, b, ":");
	space(s, w, b);
	// An unowned province has no tag: nothing after the colon.
	if(auto const tag = tag_of(s, identity_of(s, owner_of(s, p))); !tag.empty())
		text::add_string_to_box(s, w, b, tag, text::text_colour::white);
	line_break(s, w, b);

	key(s, w, b, "province_sorting_distance");
	plain(s, w, b, ":");
	space(s, w, b);
	// Without a selection the distance is read from the null province (0).
	auto const selected = s.map_view.selected_province;
	// The index check also rejects a selection past the province table. In either case
	// sorting_distance is not called and 0 is shown.
	bool const valid = selected && uint32_t(selected.index()) < s.container.province_size();
	float const d = valid ? provinces::sorting_distance(s, selected, p) : 0.0f;
	value(s, w, b, text::substitution{text::fp_three_places{d}}, text::text_colour::white);
	line_break(s, w, b);
	text::add_blank_line(s, w, b);
}

// The limit is the one the local player's nation gets in p, whoever owns the province. The
// modifier breakdown after it lists the sources of p's supply limit modifier.
void supply_limit_lines(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	text::add_line_with_variable(s, w, "bramo_supply_limit_desc", text::variable::x,
		text::substitution{text::int_wholenum{military::supply_limit_in_province(s, s.local_player_nation, p)}});
	bool heading_written = false;
	ui::province_modifier_breakdown(s, w, p, 0, heading_written, uint8_t(sys::provincial_mod_offsets::supply_limit));
}

} // namespace

void province_tooltip_header(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	auto b = open(w);
	if(s.console_cheats.show_ids_in_tooltips)
		debug_lines(s, w, b, p);
	text::add_key_text_to_box(s, w, b, s.container.province.name[p]);
	// A province without an owner shows its bare name, with no brackets or flag.
	if(auto const o = owner_of(s, p)) {
		plain(s, w, b, " (");
		text::add_flag_icon_to_box(s, w, b, identity_of(s, o));
		space(s, w, b);
		text::add_key_text_to_box(s, w, b, text::get_name(s, o));
		plain(s, w, b, ")");
	}
	// This box has to be closed before the supply lines and the attrition box are written below
	// it.
	w.close_box(b);

	// Armies take precedence: if both lists were filled, the navies would add nothing. A navy
	// selection gets the supply lines but no regiment counts and no attrition.
	if(!s.selected_armies.empty()) {
		supply_limit_lines(s, w, p);
		// One set of counts runs through the whole loop, so the line shows totals over all
		// selected armies, not one line per army.
		unit_kind_counts counts;
		for(auto a : s.selected_armies)
			add_army_regiments_by_kind(s, a, counts);
		// For a tag ABC this gives "@ABC@(A)", markup that the parsing step below turns into
		// icons. The string needs a name of its own because the substitution is built from a view
		// of it, which must stay valid until resolve_string has run.
		std::string const m = "@" + tag_of(s, identity_of(s, s.local_player_nation)) + "@(A)";
		text::substitution_map map;
		map.add(text::variable::m, text::substitution{std::string_view(m)});
		map.add(text::variable::n, text::substitution{int64_t(counts.first)});
		map.add(text::variable::x, text::substitution{int64_t(counts.second)});
		map.add(text::variable::y, text::substitution{int64_t(counts.third)});
		// province_attrition answers yes or no, so the figure shown here is either 0 or 1, not a
		// percentage.
		map.add(text::variable::val,
			text::substitution{text::fp_two_places{province_attrition(s, s.local_player_nation, s.selected_armies, p)}});
		auto const k = s.find_key("unit_relative_attrition");
		// Two passes are needed: the variables are filled in first, then the finished line is
		// parsed with an empty map, so that markup brought in by a variable is parsed too. Without
		// a localised text the bare key name is shown and the figures are dropped.
		std::string const line = k && text::is_localised(s, k) ? text::resolve_string(s, k, map) : std::string("unit_relative_attrition");
		auto box = open(w);
		text::add_parsed_text_to_box(s, w, box, line, text::substitution_map{});
		w.close_box(box);
	} else if(!s.selected_navies.empty()) {
		supply_limit_lines(s, w, p);
	}
}

float province_attrition(sys::state const& s, dcon::nation_id n, std::vector<dcon::army_id> const& armies, dcon::province_id p) {
	auto const& c = s.container;
	float strength = 0.0f;
	auto add = [&](dcon::army_id a) {
		// The null and validity tests come first so that the flags are read for live armies only.
		// An army aboard a navy is left out because it does not draw on the land.
		if(!a || !c.army_is_valid(a) || c.army.black_flag.get(a) || c.army.is_retreating.get(a) || c.army_get_navy(a))
			return;
		for(auto r : c.army_membership_of_army(a))
			strength += 3.0f * c.regiment.strength[dcon::regiment_id(r)];
	};
	for(auto a : armies)
		add(a);
	// Armies standing in p count whichever nation controls them; n plays no part in choosing them.
	for(auto l : c.army_location_of_location(p))
		add(dcon::army_id(l));

	float const supply = float(military::supply_limit_in_province(s, n, p));
	float const attrition = provinces::provincial_modifier(s, p, sys::provincial_mod_offsets::attrition);
	uint8_t fort = 0;
	constexpr uint8_t coastal_or_impassable = 4 | 8;
	for(auto adj : c.province_adjacency_of_connected_provinces(p)) {
		// Either bit is enough to skip the border: a type of 9 (8 + 1) is passed over, a type of 1
		// is not.
		if((c.province_adjacency.type[adj] & coastal_or_impassable) != 0)
			continue;
		// The pair is stored in no fixed order relative to p, so the neighbour is whichever entry
		// is not p.
		auto const q0 = c.province_adjacency.connected_provinces[adj][0];
		auto const q = q0 == p ? c.province_adjacency.connected_provinces[adj][1] : q0;
		if(!q)
			continue;
		auto const level = building_level(s, q, economy::province_building_type::fort);
		// Keeps the highest level rather than a sum: hostile forts of 2 and 5 give 5. The
		// controller decides, not the owner, so an occupied fort counts for the side holding it.
		// The war test stands last and runs only for a level that would raise the result.
		if(level != 0 && level > fort && military::are_at_war(s, n, controller_of(s, q)))
			fort = level;
	}
	float const excess = (nations::national_modifier(s, n, sys::national_mod_offsets::land_attrition) + 1.0f) * strength -
		(supply + attrition + float(fort));
	// The size of the excess is discarded. Demand that exactly meets the supply gives 0, and so
	// does an excess that is not a number.
	return excess > 0.0f ? 1.0f : 0.0f;
}

void province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	// The writers index province tables with p directly, so a null or out-of-range id has to stop
	// here.
	if(!p || uint32_t(p.index()) >= s.container.province_size())
		return;
	// Tested before the switch, so the active map mode has no influence while nations are being
	// picked.
	if(nation_picking_tooltips(s)) {
		pop_details_province_tooltip(s, w, p);
		return;
	}
	// A new map mode needs a case here as well as its writer; without one it falls to the default
	// and its tooltip stays empty.
	switch(s.map_view.active_map_mode) {
	case mode::terrain: terrain_province_tooltip(s, w, p); break;
	case mode::political: political_province_tooltip(s, w, p); break;
	case mode::rebels: rebels_province_tooltip(s, w, p); break;
	case mode::diplomatic: diplomatic_province_tooltip(s, w, p); break;
	case mode::region: region_province_tooltip(s, w, p); break;
	case mode::infrastructure: infrastructure_province_tooltip(s, w, p); break;
	case mode::colonial: colonial_province_tooltip(s, w, p); break;
	case mode::administration: administration_province_tooltip(s, w, p); break;
	case mode::recruitment: recruitment_province_tooltip(s, w, p); break;
	case mode::national_focus: national_focus_province_tooltip(s, w, p); break;
	case mode::rgo_output: rgo_output_province_tooltip(s, w, p); break;
	case mode::population_density: population_density_province_tooltip(s, w, p); break;
	case mode::culture: culture_province_tooltip(s, w, p); break;
	case mode::sphere: sphere_province_tooltip(s, w, p); break;
	case mode::supply: supply_province_tooltip(s, w, p); break;
	case mode::party_loyalty: party_loyalty_province_tooltip(s, w, p); break;
	case mode::rank: rank_province_tooltip(s, w, p); break;
	case mode::migration: migration_province_tooltip(s, w, p); break;
	case mode::civilization_level: civilization_level_province_tooltip(s, w, p); break;
	case mode::relations: relations_province_tooltip(s, w, p); break;
	case mode::crisis: crisis_province_tooltip(s, w, p); break;
	case mode::naval: naval_province_tooltip(s, w, p); break;
	case mode::religion: religion_province_tooltip(s, w, p); break;
	case mode::fort: fort_province_tooltip(s, w, p); break;
	case mode::ideology: ideology_province_tooltip(s, w, p); break;
	case mode::income: income_province_tooltip(s, w, p); break;
	case mode::consciousness: consciousness_province_tooltip(s, w, p); break;
	case mode::militancy: militancy_province_tooltip(s, w, p); break;
	case mode::literacy: literacy_province_tooltip(s, w, p); break;
	case mode::employment: employment_province_tooltip(s, w, p); break;
	case mode::factories: factories_province_tooltip(s, w, p); break;
	case mode::issues: issues_province_tooltip(s, w, p); break;
	case mode::population_change: population_change_province_tooltip(s, w, p); break;
	case mode::players: players_province_tooltip(s, w, p); break;
	case mode::life_needs: life_needs_province_tooltip(s, w, p); break;
	case mode::everyday_needs: everyday_needs_province_tooltip(s, w, p); break;
	case mode::luxury_needs: luxury_needs_province_tooltip(s, w, p); break;
	case mode::officers: officers_province_tooltip(s, w, p); break;
	case mode::factory_workers: factory_workers_province_tooltip(s, w, p); break;
	case mode::life_rating: life_rating_province_tooltip(s, w, p); break;
	case mode::crime: crime_province_tooltip(s, w, p); break;
	case mode::rally_points: rally_points_province_tooltip(s, w, p); break;
	case mode::pop_types: pop_types_province_tooltip(s, w, p); break;
	case mode::mobilization: mobilization_province_tooltip(s, w, p); break;
	// Selecting states has no writer of its own and shares the political one.
	case mode::state_select: political_province_tooltip(s, w, p); break;
	default: break; // a number past the modes: no tooltip at all
	}
}

} // namespace map
