// The condition lines of a unit order that is off.
#include "gui/windows/military/unit_order_reasons.hpp"

#include <type_traits>

#include "gamerules/military/unit_order_checks.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Both overloads below come here. The id type picks the container calls at compile time, so an
// army never reaches the navy queries or the other way round. An allowed order adds no line, and a
// null unit adds just the first line, since every later check reads the unit.
template<typename T>
void conditions_of(sys::state& state, T u, bool allowed, bool needs_access, text::multi_column_layout& contents) {
	constexpr bool army = std::is_same_v<T, dcon::army_id>;
	if(allowed)
		return;
	if(!u) {
		text::add_condition_line(state, contents, "bramo_unit_selected", false);
		return;
	}
	auto const& c = state.container;
	auto const player = state.local_player_nation;
	bool usable, in_battle;
	dcon::province_id location;
	if constexpr(army) {
		usable = command::usable_army(state, player, u);
		in_battle = bool(c.army_get_battle(u));
		location = c.army_get_location(u);
	} else {
		usable = command::usable_navy(state, player, u);
		in_battle = bool(c.navy_get_battle(u));
		location = c.navy_get_location(u);
	}
	text::add_condition_line(state, contents, "bramo_unit_usable", usable);
	text::add_condition_line(state, contents, "bramo_unit_not_in_battle", !in_battle);
	// Without `needs_access` the province is not asked about and access counts as met, so it
	// cannot hold back the last navy line below.
	bool const access = !needs_access || command::strict_access_at(state, player, location);
	if(needs_access)
		text::add_condition_line(state, contents, "bramo_unit_on_usable_land", access);
	if constexpr(army) {
		if(!needs_access)
			text::add_condition_line(state, contents, "bramo_army_not_embarked", !c.army_get_navy(u));
	} else {
		// Carried armies are not looked up here: the line is inferred from the refusal itself. A
		// new check in the navy's order therefore needs its own line above and a place in this
		// condition, or the carried armies get the blame for it.
		if(usable && !in_battle && access)
			text::add_condition_line(state, contents, "bramo_navy_carries_none", false);
	}
}

} // namespace

void unit_order_conditions(sys::state& state, dcon::army_id u, bool allowed, bool needs_access,
	text::multi_column_layout& contents) {
	conditions_of(state, u, allowed, needs_access, contents);
}
void unit_order_conditions(sys::state& state, dcon::navy_id u, bool allowed, bool needs_access,
	text::multi_column_layout& contents) {
	conditions_of(state, u, allowed, needs_access, contents);
}

} // namespace ui
