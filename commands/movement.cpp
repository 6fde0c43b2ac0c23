// Movement orders of armies and navies: routes, embarking, and leaving battles by order.
#include "commands/movement.hpp"

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "commands/command_table.hpp"
#include "commands/commands.hpp"
#include "queries/province_kinds.hpp"

#include <cstring>

namespace command {

namespace {

// Search scratch of the calling thread: the validators run on the interface thread as well as on
// the game thread, so each keeps its own.
provinces::path_buffers& route_buffers() {
	thread_local provinces::path_buffers b;
	return b;
}

// Where a new leg starts: the current final destination, else where the unit stands.
template<typename column_t>
dcon::province_id leg_start(column_t const& path, dcon::province_id location) noexcept {
	return path.empty() ? location : path[0];
}

// Writes the route in front of the unit's current path (element 0 is the final destination), so that
// the unit finishes its old route before it follows the new leg.
template<typename unit_id, typename path_column>
void prepend_route(path_column& column, unit_id u, std::span<dcon::province_id const> route) {
	uint32_t const old_size = uint32_t(column.get(u).size());
	uint32_t const added = uint32_t(route.size());
	column.resize(u, old_size + added);
	auto const path = column.get(u);
	std::memmove(path.data() + added, path.data(), old_size * sizeof(dcon::province_id));
	std::memcpy(path.data(), route.data(), added * sizeof(dcon::province_id));
}

// The army's route from `start` (where its new leg begins) to the destination; empty when the
// order is not allowed.
std::span<dcon::province_id const> army_route(provinces::path_buffers& b, sys::state const& ws,
	dcon::nation_id source, dcon::army_id a, dcon::province_id start, dcon::province_id destination) {
	auto const& c = ws.container;
	if(!destination || c.army_control.controller[a] != source || c.army.is_retreating.get(a))
		return {};
	if(start == destination)
		return {};
	if(auto const battle = c.army_get_battle(a); battle && !battle_allows_leaving(ws, c.land_battle.start_date[battle]))
		return {};
	if(!provinces::is_land(ws, destination) && !military::can_embark_at(ws, source, destination, a))
		return {};
	if(c.army.black_flag.get(a))
		return provinces::make_unowned_land_path(b, ws, start, destination);
	if(provinces::is_land(ws, destination) && !provinces::has_access_to_province(ws, source, destination))
		return {};
	return provinces::make_land_path(b, ws, start, destination, source, a);
}

// The navy's route from `start` to the destination; empty when the order is not allowed.
std::span<dcon::province_id const> navy_route(provinces::path_buffers& b, sys::state const& ws,
	dcon::nation_id source, dcon::navy_id v, dcon::province_id start, dcon::province_id destination) {
	auto const& c = ws.container;
	if(!destination || c.navy_control.controller[v] != source || c.navy.is_retreating.get(v))
		return {};
	if(start == destination)
		return {};
	if(auto const battle = c.navy_get_battle(v); battle && !battle_allows_leaving(ws, c.naval_battle.start_date[battle]))
		return {};
	if(provinces::is_land(ws, destination)) {
		if(!c.province.is_coast.get(destination) || !provinces::has_naval_access_to_province(ws, source, destination))
			return {};
	}
	return provinces::make_naval_path(b, ws, start, destination);
}

// The general (admiral) with the highest score among the units still in the battle that the side's
// lead nation controls; ties keep the earlier unit's leader and a score of at most 0 counts for none.
template<typename units_t, typename controller_fn, typename leader_fn>
dcon::leader_id best_leader(sys::state const& ws, units_t const& units, dcon::nation_id lead, controller_fn&& controller,
	leader_fn&& leader) {
	dcon::leader_id best;
	float best_score = 0.0f;
	if(!lead)
		return best;
	for(auto u : units) {
		if(controller(u) != lead)
			continue;
		auto const l = leader(u);
		float const score = military::leader_value_score(ws, l);
		if(score > best_score) {
			best_score = score;
			best = l;
		}
	}
	return best;
}

// The army leaves its land battle: it retreats, its regiments leave the lines and reserves, and the
// battle's generals are chosen again from the armies that stay.
void leave_land_battle(sys::state& ws, dcon::army_id a, dcon::land_battle_id b) {
	auto& c = ws.container;
	auto& lb = c.land_battle;
	c.army.is_retreating.set(a, true);
	c.army_set_battle(a, dcon::land_battle_id{});
	for(auto r : c.army_membership_of_army(a)) {
		for(auto* line : {&lb.attacker_front_line[b], &lb.attacker_back_line[b], &lb.defender_front_line[b],
				&lb.defender_back_line[b]}) {
			for(auto& slot : *line)
				if(slot == r)
					slot = dcon::regiment_id{};
		}
		auto const reserves = lb.reserves.get(b);
		for(size_t i = 0; i < reserves.size(); ++i) {
			if(reserves[i].regiment == r.value) {
				reserves[i] = reserves[reserves.size() - 1];
				lb.reserves.resize(b, uint32_t(reserves.size() - 1));
				break;
			}
		}
	}

	auto const armies = c.army_battle_participation_of_battle(b);
	auto const controller = [&](dcon::army_id x) { return c.army_control.controller[x]; };
	auto const general = [&](dcon::army_id x) { return c.army_get_general(x); };
	auto const attacking = best_leader(ws, armies, military::get_land_battle_lead_attacker(ws, b), controller, general);
	auto const defending = best_leader(ws, armies, military::get_land_battle_lead_defender(ws, b), controller, general);
	c.attacking_general_set_general(b, attacking);
	c.defending_general_set_general(b, defending);
}

// The navy leaves its naval battle: it retreats, the slots of its ships are emptied and marked as
// retreated, and the battle's admirals are chosen again from the navies that stay.
void leave_naval_battle(sys::state& ws, dcon::navy_id v, dcon::naval_battle_id b) {
	auto& c = ws.container;
	c.navy.is_retreating.set(v, true);
	c.navy_set_battle(v, dcon::naval_battle_id{});
	auto const slots = c.naval_battle.slots.get(b);
	for(auto& slot : slots) {
		if(!slot.ship)
			continue;
		auto const s = dcon::ship_id(slot.ship);
		if(c.ship_get_navy(s) != v)
			continue;
		slot.ship = 0;
		military::set_ship_state(slot, military::ship_state::retreated);
	}

	auto const navies = c.navy_battle_participation_of_battle(b);
	auto const controller = [&](dcon::navy_id x) { return c.navy_control.controller[x]; };
	auto const admiral = [&](dcon::navy_id x) { return c.navy_get_admiral(x); };
	auto const attacking = best_leader(ws, navies, military::get_naval_battle_lead_attacker(ws, b), controller, admiral);
	auto const defending = best_leader(ws, navies, military::get_naval_battle_lead_defender(ws, b), controller, admiral);
	c.attacking_admiral_set_admiral(b, attacking);
	c.defending_admiral_set_admiral(b, defending);
}

} // namespace

bool battle_allows_leaving(sys::state const& ws, sys::date start) noexcept {
	return start + military::battle_loss_window_days < ws.current_date;
}

// ---- move_army, move_navy

std::span<dcon::province_id const> can_move_army(provinces::path_buffers& b, sys::state const& ws,
	dcon::nation_id source, dcon::army_id a, dcon::province_id destination) {
	auto const& c = ws.container;
	if(!a || !c.army_is_valid(a))
		return {};
	return army_route(b, ws, source, a, leg_start(c.army.path.get(a), c.army_get_location(a)), destination);
}

provinces::path can_move_army(sys::state const& ws, dcon::nation_id source, dcon::army_id a,
	dcon::province_id destination) {
	auto const route = can_move_army(route_buffers(), ws, source, a, destination);
	return provinces::path(route.begin(), route.end());
}

bool can_move_army(sys::state const& ws, dcon::nation_id source, move_army_data const& d) {
	return !can_move_army(route_buffers(), ws, source, d.army, d.destination).empty();
}

std::span<dcon::province_id const> can_move_navy(provinces::path_buffers& b, sys::state const& ws,
	dcon::nation_id source, dcon::navy_id v, dcon::province_id destination) {
	auto const& c = ws.container;
	if(!v || !c.navy_is_valid(v))
		return {};
	return navy_route(b, ws, source, v, leg_start(c.navy.path.get(v), c.navy_get_location(v)), destination);
}

provinces::path can_move_navy(sys::state const& ws, dcon::nation_id source, dcon::navy_id v,
	dcon::province_id destination) {
	auto const route = can_move_navy(route_buffers(), ws, source, v, destination);
	return provinces::path(route.begin(), route.end());
}

bool can_move_navy(sys::state const& ws, dcon::nation_id source, move_navy_data const& d) {
	return !can_move_navy(route_buffers(), ws, source, d.navy, d.destination).empty();
}

void execute_move_army(sys::state& ws, dcon::nation_id source, move_army_data const& d) {
	dcon::army_id const a = d.army;
	dcon::province_id const destination = d.destination;
	bool const reset = d.reset != 0;
	auto& c = ws.container;
	if(c.army_control.controller[a] != source || c.army.is_retreating.get(a))
		return;
	auto const battle = c.army_get_battle(a);
	if(battle) {
		// Leaving a battle needs a place to go that the army may reach at once.
		if(!destination)
			return;
		bool const reachable = provinces::is_land(ws, destination) ? provinces::has_naval_access_to_province(ws, source, destination)
		                                                : military::can_embark_at(ws, source, destination, a);
		if(!reachable)
			return;
	}
	if(!destination) {
		c.army.path.resize(a, 0);
		c.army.arrival_time[a] = sys::date{};
		return;
	}

	auto const old_path = c.army.path.get(a);
	auto const old_next = old_path.empty() ? dcon::province_id{} : old_path.back();
	auto const start = reset ? c.army_get_location(a) : leg_start(old_path, c.army_get_location(a));
	auto const route = army_route(route_buffers(), ws, source, a, start, destination);
	// An army that left its battle without a route would stay marked as retreating with nowhere to
	// go, out of reach of any later order.
	if(battle && route.empty())
		return;
	if(reset)
		c.army.path.resize(a, 0);

	if(!route.empty()) {
		prepend_route(c.army.path, a, route);
		// The date of a step already under way stands; a unit without one (a battle clears it)
		// needs one, or it would never move on.
		auto const next = c.army.path.get(a).back();
		if(next != old_next || !c.army.arrival_time[a])
			c.army.arrival_time[a] = military::army_arrival_time(ws, a, next);
		c.army.dig_in[a] = 0;
		c.army.is_rebel_hunter.set(a, false);
	} else if(reset) {
		c.army.arrival_time[a] = sys::date{};
	}
	c.army.moving_to_merge.set(a, false);

	if(battle)
		leave_land_battle(ws, a, battle);
}

void execute_move_navy(sys::state& ws, dcon::nation_id source, move_navy_data const& d) {
	dcon::navy_id const v = d.navy;
	dcon::province_id const destination = d.destination;
	bool const reset = d.reset != 0;
	auto& c = ws.container;
	if(c.navy_control.controller[v] != source || c.navy.is_retreating.get(v))
		return;
	auto const battle = c.navy_get_battle(v);
	if(battle) {
		if(!destination)
			return;
		if(provinces::is_land(ws, destination) && !provinces::has_naval_access_to_province(ws, source, destination))
			return;
	}
	if(!destination) {
		c.navy.path.resize(v, 0);
		c.navy.arrival_time[v] = sys::date{};
		return;
	}

	auto const old_path = c.navy.path.get(v);
	auto const old_next = old_path.empty() ? dcon::province_id{} : old_path.back();
	auto const start = reset ? c.navy_get_location(v) : leg_start(old_path, c.navy_get_location(v));
	auto const route = navy_route(route_buffers(), ws, source, v, start, destination);
	// A navy that left its battle without a route would stay marked as retreating with nowhere to go.
	if(battle && route.empty())
		return;
	if(reset)
		c.navy.path.resize(v, 0);

	if(!route.empty()) {
		prepend_route(c.navy.path, v, route);
		auto const next = c.navy.path.get(v).back();
		if(next != old_next || !c.navy.arrival_time[v])
			c.navy.arrival_time[v] = military::navy_arrival_time(ws, v, next);
	} else if(reset) {
		c.navy.arrival_time[v] = sys::date{};
	}
	c.navy.moving_to_merge.set(v, false);

	if(battle)
		leave_naval_battle(ws, v, battle);
}

void post::move_army(sys::state& ws, dcon::nation_id source, dcon::army_id a, dcon::province_id destination, bool reset) {
	add_to_command_queue(ws,
		make_record(command_type::move_army, source, move_army_data{ a, destination, uint8_t(reset ? 1 : 0), 0 }));
}
void post::move_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v, dcon::province_id destination, bool reset) {
	add_to_command_queue(ws,
		make_record(command_type::move_navy, source, move_navy_data{ v, destination, uint8_t(reset ? 1 : 0), 0 }));
}

// ---- embark_army

bool can_embark_army(sys::state const& ws, dcon::nation_id source, embark_army_data const& d) {
	dcon::army_id const a = d.army;
	auto const& c = ws.container;
	if(!a || !c.army_is_valid(a))
		return false;
	if(c.army_control.controller[a] != source || c.army.is_retreating.get(a))
		return false;
	auto const location = c.army_get_location(a);
	if(!location || !provinces::is_land(ws, location) || c.army_get_battle(a))
		return false;
	if(c.army_get_navy(a))
		return true;
	return military::can_embark_at(ws, source, location, a);
}

void execute_embark_army(sys::state& ws, dcon::nation_id source, embark_army_data const& d) {
	dcon::army_id const a = d.army;
	auto& c = ws.container;
	auto const location = c.army_get_location(a);
	if(c.army_control.controller[a] != source || c.army.is_retreating.get(a) || c.army_get_battle(a) || !location ||
		!provinces::is_land(ws, location))
		return;
	if(c.army_get_navy(a)) {
		c.army_set_navy(a, dcon::navy_id{});
		military::army_arrives_in_province(ws, a, location, military::crossing_type::none);
	} else if(auto const v = military::find_transport_navy(ws, source, location, a); v) {
		c.army_set_navy(a, v);
		c.army.black_flag.set(a, false);
	}
	c.army.is_rebel_hunter.set(a, false);
	c.army.dig_in[a] = 0;
}

void post::embark_army(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::embark_army, source, embark_army_data{ a, {} }));
}

// ---- retreat_from_naval_battle, retreat_from_land_battle

bool can_retreat_from_naval_battle(sys::state const& ws, dcon::nation_id source, naval_battle_data const& d) {
	dcon::naval_battle_id const b = d.battle;
	auto const& c = ws.container;
	if(!source || !b || !c.naval_battle_is_valid(b) || !battle_allows_leaving(ws, c.naval_battle.start_date[b]))
		return false;
	return source == military::get_naval_battle_lead_attacker(ws, b) ||
		source == military::get_naval_battle_lead_defender(ws, b);
}

bool can_retreat_from_land_battle(sys::state const& ws, dcon::nation_id source, land_battle_data const& d) {
	dcon::land_battle_id const b = d.battle;
	auto const& c = ws.container;
	if(!source || !b || !c.land_battle_is_valid(b) || !battle_allows_leaving(ws, c.land_battle.start_date[b]))
		return false;
	return source == military::get_land_battle_lead_attacker(ws, b) ||
		source == military::get_land_battle_lead_defender(ws, b);
}

void execute_retreat_from_naval_battle(sys::state& ws, dcon::nation_id source, naval_battle_data const& d) {
	dcon::naval_battle_id const b = d.battle;
	auto const& c = ws.container;
	if(!battle_allows_leaving(ws, c.naval_battle.start_date[b]))
		return;
	if(source == military::get_naval_battle_lead_attacker(ws, b))
		military::end_naval_battle(ws, b, military::battle_result::defender_won);
	else if(source == military::get_naval_battle_lead_defender(ws, b))
		military::end_naval_battle(ws, b, military::battle_result::attacker_won);
}

void execute_retreat_from_land_battle(sys::state& ws, dcon::nation_id source, land_battle_data const& d) {
	dcon::land_battle_id const b = d.battle;
	auto const& c = ws.container;
	if(!battle_allows_leaving(ws, c.land_battle.start_date[b]))
		return;
	if(source == military::get_land_battle_lead_attacker(ws, b))
		military::end_land_battle(ws, b, military::battle_result::defender_won);
	else if(source == military::get_land_battle_lead_defender(ws, b))
		military::end_land_battle(ws, b, military::battle_result::attacker_won);
}

void post::retreat_from_naval_battle(sys::state& ws, dcon::nation_id source, dcon::naval_battle_id b) {
	add_to_command_queue(ws, make_record(command_type::retreat_from_naval_battle, source, naval_battle_data{ b }));
}
void post::retreat_from_land_battle(sys::state& ws, dcon::nation_id source, dcon::land_battle_id b) {
	add_to_command_queue(ws, make_record(command_type::retreat_from_land_battle, source, land_battle_data{ b }));
}

} // namespace command
