// Read-only military questions: wars between nations, sides, war goals, truces and naval bases.
#include "queries/military_queries.hpp"

#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include "queries/state_queries.hpp"

namespace military {

namespace {

// a's participation and b's in their first common war (a's participations in list order); none when
// they share no war.
struct common_war {
	// Both ids are set or both are null, so callers test mine alone.
	dcon::war_participant_id mine;
	dcon::war_participant_id other;
};

// The inner loop also meets a's own entry, so with a equal to b both ids are the same
// participation. Only the first match counts: if a and b are allied in the first war they share
// and opposed in the second, are_at_war is false and find_war_between gives no war.
common_war first_common_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const& con = ws.container;
	if(!a || !b)
		return {};
	for(auto mine : con.war_participant_of_nation(a)) {
		for(auto other : con.war_participant_of_war(con.war_participant.war[mine])) {
			if(con.war_participant.nation[other] == b)
				return {mine, other};
		}
	}
	return {};
}

// Needs both ids set; callers check c.mine first.
bool same_side(sys::state const& ws, common_war const& c) noexcept {
	return ws.container.war_participant.is_attacker.get(c.mine) == ws.container.war_participant.is_attacker.get(c.other);
}

bool has_status_quo(sys::state const& ws, dcon::wargoal_id g) noexcept {
	return (ws.container.cb_type.type_bits[ws.container.wargoal.type[g]] & cb_flag::po_status_quo) != 0;
}

} // namespace

bool are_at_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const c = first_common_war(ws, a, b);
	return c.mine && !same_side(ws, c);
}

bool are_allied_in_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const c = first_common_war(ws, a, b);
	return c.mine && same_side(ws, c);
}

bool are_in_same_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	return bool(first_common_war(ws, a, b).mine);
}

dcon::war_id find_war_between(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const c = first_common_war(ws, a, b);
	if(!c.mine || same_side(ws, c))
		return {};
	return ws.container.war_participant.war[c.mine];
}

dcon::war_participant_id find_participation(sys::state const& ws, dcon::war_id w, dcon::nation_id n) noexcept {
	auto const& con = ws.container;
	if(!w || !n)
		return {};
	for(auto p : con.war_participant_of_war(w))
		if(con.war_participant.nation[p] == n)
			return p;
	return {};
}

// False covers both a defender and a nation outside the war; get_role tells them apart.
bool is_attacker(sys::state const& ws, dcon::war_id w, dcon::nation_id n) noexcept {
	auto const p = find_participation(ws, w, n);
	return p && ws.container.war_participant.is_attacker.get(p);
}

war_role get_role(sys::state const& ws, dcon::war_id w, dcon::nation_id n) noexcept {
	auto const p = find_participation(ws, w, n);
	if(!p)
		return war_role::none;
	return ws.container.war_participant.is_attacker.get(p) ? war_role::attacker : war_role::defender;
}

// Goes through the participants of the wars n fights and asks for their role in w. Example: n
// attacks beside P elsewhere and P defends in w; joining as attacker gives false, while joining as
// defender passes P. A nation without wars gets true, since nothing can clash. A nation already in
// w gets false if w has anyone on the other side, because that enemy has a role in w.
bool war_sides_compatible(sys::state const& ws, dcon::nation_id n, dcon::war_id w, bool as_attacker) noexcept {
	auto const& con = ws.container;
	for(auto mine : con.war_participant_of_nation(n)) {
		// The side n holds in the war it already fights, not in w; it separates partners from
		// enemies.
		bool const side = con.war_participant.is_attacker.get(mine);
		for(auto other : con.war_participant_of_war(con.war_participant.war[mine])) {
			auto const role = get_role(ws, w, con.war_participant.nation[other]);
			if(role == war_role::none)
				continue;
			// From here on role is attacker or defender, so not being attacker means defending.
			if(con.war_participant.is_attacker.get(other) == side) {
				// A partner (or the nation itself) fighting in w on the other side.
				if((role == war_role::attacker) != as_attacker)
					return false;
			} else {
				// An enemy taking part in w at all.
				return false;
			}
		}
	}
	return true;
}

bool has_great_powers_on_both_sides(sys::state const& ws, dcon::war_id w) noexcept {
	auto const& con = ws.container;
	int32_t attackers = 0;
	int32_t defenders = 0;
	for(auto p : con.war_participant_of_war(w)) {
		if(!con.nation.is_great_power.get(con.war_participant.nation[p]))
			continue;
		if(con.war_participant.is_attacker.get(p))
			++attackers;
		else
			++defenders;
	}
	// Three against one is not enough: both counts must reach two.
	return attackers >= 2 && defenders >= 2;
}

bool is_civil_war(sys::state const& ws, dcon::war_id w) noexcept {
	auto const& con = ws.container;
	for(auto g : con.wargoals_attached_of_war(w))
		if((con.cb_type.type_bits[con.wargoal.type[g]] & cb_flag::is_civil_war) != 0)
			return true;
	return false;
}

// The role is looked up now, not when the goal was added. Once a defender leaves, its status-quo
// goal stops counting for defender_has_flagged_wargoals and starts counting for
// attacker_has_flagged_wargoals, which negates this test.
bool wargoal_added_by_defender(sys::state const& ws, dcon::war_id w, dcon::wargoal_id g) noexcept {
	return get_role(ws, w, ws.container.wargoal.added_by[g]) == war_role::defender;
}

// Status-quo goals are left out here and found by defender_has_flagged_wargoals, so both can be
// true for one war.
bool defender_has_wargoals(sys::state const& ws, dcon::war_id w) noexcept {
	for(auto g : ws.container.wargoals_attached_of_war(w))
		if(!has_status_quo(ws, g) && wargoal_added_by_defender(ws, w, g))
			return true;
	return false;
}

bool defender_has_flagged_wargoals(sys::state const& ws, dcon::war_id w) noexcept {
	for(auto g : ws.container.wargoals_attached_of_war(w))
		if(has_status_quo(ws, g) && wargoal_added_by_defender(ws, w, g))
			return true;
	return false;
}

bool attacker_has_flagged_wargoals(sys::state const& ws, dcon::war_id w) noexcept {
	for(auto g : ws.container.wargoals_attached_of_war(w))
		if(has_status_quo(ws, g) && !wargoal_added_by_defender(ws, w, g))
			return true;
	return false;
}

bool has_truce_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	if(!a || !b)
		return false;
	auto const until = ws.container.diplomatic_relation.truce_until[ws.container.find_diplomatic_relation(a, b)];
	// Date 0 counts as no truce. The end date is exclusive: a truce until day 100 still runs on
	// day 99 and is over on day 100.
	return until.value != 0 && ws.current_date.value < until.value;
}

bool has_truce_with_any_defender(sys::state const& ws, dcon::nation_id n, dcon::war_id w) noexcept {
	auto const& con = ws.container;
	// Truces with attackers are passed over; one running truce with a defender settles it.
	for(auto p : con.war_participant_of_war(w))
		if(!con.war_participant.is_attacker.get(p) && has_truce_with(ws, n, con.war_participant.nation[p]))
			return true;
	return false;
}

bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const naval_base =
		dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	// The array's row count is set apart from the building enum, so the key is checked before the
	// lambda reads a level with it.
	if(naval_base.value > levels.key_count())
		return false;
	return provinces::any_owned_province(ws, s, [&](dcon::province_id p) { return levels.get(p, naval_base) > 0; });
}

} // namespace military
