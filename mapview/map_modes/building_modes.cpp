// Building, colonial and military map modes: what the local player can build, colonise or raise.
#include <algorithm>

#include "gamerules/military/units.hpp"
#include "gamerules/provinces/eligibility.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "mapview/map_modes/mode_colors.hpp"
#include "mapview/map_modes/mode_rules.hpp"

namespace map::rules {

namespace {

using economy::province_building_type;

// Both masks are tested against a nation's combined_issue_rules in infrastructure.
constexpr uint32_t rule_build_railway = 1u << 30;
constexpr uint32_t rule_allow_foreign_investment = 1u << 18;

constexpr uint32_t built_full = rgb(0x0EF02C);
constexpr uint32_t built_none = rgb(0x2905F5);
constexpr uint32_t refused = rgb(0xDE072E);

dcon::nation_id owner_of(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_ownership.nation[p];
}
// The greatest level of a building kind, at least 1 so a level divides by it.
float max_level(sys::state const& s, province_building_type b) noexcept {
	return float(std::max(s.economy_definitions.building_definitions[size_t(b)].max_level, 1));
}
float level_of(sys::state const& s, dcon::province_id p, province_building_type b) noexcept {
	return float(provinces::building_level(s, p, b));
}

} // namespace

void infrastructure(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	float const top = max_level(s, province_building_type::railroad);
	// The highest railway level the player's nation has unlocked, or 0 without a player.
	uint8_t const reachable =
		player ? keyed(c.nation.max_building_level, player, provinces::building_key(province_building_type::railroad)) : uint8_t(0);
	for(auto p : c.province_range()) {
		auto const o = owner_of(s, p);
		// The rules tested are those of the province's owner. The player's own land needs the
		// railway rule, while land of another nation needs that nation to allow foreign
		// investment. Unowned provinces are refused.
		bool const allowed = o && ((o == player && (c.nation.combined_issue_rules[o] & rule_build_railway) != 0) ||
			(o != player && (c.nation.combined_issue_rules[o] & rule_allow_foreign_investment) != 0));
		float const level = level_of(s, p, province_building_type::railroad);
		uint32_t primary = refused;
		if(allowed) {
			// A province that can take a railway is shaded by its level: 2 of a top level of 8
			// gives 0.25. One that can't, but already stands at the unlocked level, turns yellow;
			// the others keep the refused colour.
			if(player && provinces::can_build_railroad(s, p, player))
				primary = lerp_packed_color(level / top, built_full, built_none);
			else if(provinces::building_level(s, p, province_building_type::railroad) == reachable)
				primary = yellow;
		}
		// A railway under construction, whoever ordered it, changes only the secondary layer, so
		// the level colour stays visible on the primary one.
		bool building = false;
		for(auto row : c.province_building_construction_of_province(p))
			building = building || c.province_building_construction.type[row] == uint8_t(province_building_type::railroad);
		out.primary(p, primary);
		out.secondary(p, building ? yellow : primary);
	}
}

void forts(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	float const top = max_level(s, province_building_type::fort);
	for(auto p : c.province_range()) {
		float const level = level_of(s, p, province_building_type::fort);
		// Level 0 gets its own grey instead of the low end of the gradient. Level 3 of 6 gives a
		// factor of 0.5.
		uint32_t const primary = level > 0.0f ? lerp_packed_color(level / top, built_full, built_none) : dark_grey;
		uint32_t secondary = primary;
		// Being able to build is tested first, so the construction colour shows only where the
		// player can't build a fort now.
		if(player && provinces::can_build_fort(s, p, player))
			secondary = yellow;
		else if(player && owner_of(s, p) == player && provinces::has_fort_being_built(s, p))
			secondary = red;
		out.primary(p, primary);
		out.secondary(p, secondary);
	}
}

void naval_bases(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	// Without a player the layers are left as they were passed in. With one, only the provinces
	// the player owns are written.
	if(!player)
		return;
	for(auto p : c.province_ownership_of_nation(player)) {
		bool const based = provinces::building_level(s, p, province_building_type::naval_base) > 0;
		// Construction takes precedence over both other cases, whether or not a base stands there
		// already.
		if(provinces::has_naval_base_being_built(s, p)) {
			out.primary(p, rgb(0x00FF00));
			out.secondary(p, rgb(0x005500));
		} else if(provinces::can_build_naval_base(s, p, player)) {
			out.both(p, based ? rgb(0x00FF00) : rgb(0x3296C8));
		} else {
			out.both(p, based ? rgb(0x005500) : dark_grey);
		}
	}
}

void recruitment(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	if(!player)
		return;
	for(auto p : c.province_ownership_of_nation(player)) {
		int32_t const most = military::regiments_max_possible_from_province(s, p);
		uint32_t primary = rgb(0x35C435);
		// Zero is tested first, because a province that can raise no regiments would also pass the
		// next test with 0 >= 0.
		if(most == 0)
			primary = rgb(0x9B9C95);
		else if(military::regiments_from_province(s, p) >= most)
			primary = rgb(0xD4D63E);
		// Either kind of rally point is enough, and both share one colour here; rally_points tells
		// them apart by layer.
		bool const rally = c.province.land_rally_point.get(p) || c.province.naval_rally_point.get(p);
		out.primary(p, primary);
		out.secondary(p, rally ? rgb(0x8080FF) : primary);
	}
}

void national_focus(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	if(!player)
		return;
	for(auto p : c.province_ownership_of_nation(player)) {
		// Provinces outside a state, or in a state without a focus of its owner, are not written.
		auto const state = c.province.state_membership[p];
		if(state && c.state_instance.owner_focus[state])
			out.both(p, green);
	}
}

void colonial(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	for(auto p : c.province_range()) {
		auto const d = c.abstract_state_membership.state[p];
		// Only unowned provinces that belong to a state definition are coloured, and all of those
		// in one definition that are unowned get the same colour.
		if(owner_of(s, p) || !d)
			continue;
		bool const colonizing = player && provinces::is_colonizing(s, player, d);
		// Red stays when the player can neither invest nor start a colony there, and also when
		// there is no player.
		uint32_t color = red;
		// Once the player is colonising, the question is whether another investment is possible
		// now; can_start_colony is not asked.
		if(colonizing)
			color = provinces::can_invest_in_colony(s, player, d) ? rgb(0x8CF70F) : rgb(0xFAFA05);
		else if(player && provinces::can_start_colony(s, player, d))
			color = green;
		out.both(p, color);
	}
}

void rally_points(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	for(auto p : c.province_range()) {
		// Each kind writes its own layer, so a province with both shows both colours, and one with
		// a single kind leaves the other layer alone.
		if(c.province.land_rally_point.get(p))
			out.primary(p, green);
		if(c.province.naval_rally_point.get(p))
			out.secondary(p, rgb(0x2E0FF7));
	}
}

} // namespace map::rules
