// Naval battles: arrival at sea, the slots of the ships, the daily combat step of every battle, the
// end of a battle with its score, prestige and report, and the deletion and retreat of navies.
#include "gamerules/military/naval_battles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/rng.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units_common.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/paths.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "queries/province_kinds.hpp"

namespace military {

namespace {

// A ship makes good at least this share of its speed each day; its draw adds up to as much again.
inline constexpr float least_speed_share = 0.5f;
// Damage to a ship is divided by 1 + this x its experience x its hull.
inline constexpr float hull_experience_factor = 0.1f;
// The battle score of a naval battle is the loser's losses minus the winner's, divided by this.
inline constexpr float naval_battle_score_divisor = 10.0f;
// The two lead nations gain and lose the battle score divided by this in prestige.
inline constexpr float naval_prestige_divisor = 50.0f;
// The two admirals gain and lose the battle score divided by this in prestige.
inline constexpr float naval_leader_prestige_divisor = 5000.0f;

using nmod = sys::national_mod_offsets;

constexpr battle_result attacker_won = battle_result::attacker_won;
constexpr battle_result defender_won = battle_result::defender_won;

// Rows the naval battle table can hold.
constexpr uint32_t naval_battle_capacity = 1000;

// The side a navy fights on: the attacking side when its controller's war role being "attacker"
// agrees with the battle's flag.
bool navy_on_attacking_side(sys::state const& ws, dcon::naval_battle_id b, dcon::navy_id v) noexcept {
	auto const& c = ws.container;
	bool const war_attacker = get_role(ws, c.naval_battle_get_war(b), c.navy_get_controller(v)) == war_role::attacker;
	return war_attacker == c.naval_battle.war_attacker_is_attacker.get(b);
}

// The class a ship of the type fights as; false for a type that takes no slot.
bool fighting_class(sys::state const& ws, dcon::unit_type_id t, ship_class& out) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!t || size_t(t.index()) >= defs.size())
		return false;
	switch(defs[size_t(t.index())].type) {
	case unit_type::big_ship:
		out = ship_class::big;
		return true;
	case unit_type::light_ship:
		out = ship_class::light;
		return true;
	case unit_type::transport:
		out = ship_class::transport;
		return true;
	default:
		return false;
	}
}

uint16_t& joined_count(dcon::data_container& c, dcon::naval_battle_id b, bool attacker, ship_class cls) noexcept {
	switch(cls) {
	case ship_class::big:
		return attacker ? c.naval_battle.attacker_big_ships[b] : c.naval_battle.defender_big_ships[b];
	case ship_class::light:
		return attacker ? c.naval_battle.attacker_small_ships[b] : c.naval_battle.defender_small_ships[b];
	default:
		return attacker ? c.naval_battle.attacker_transport_ships[b] : c.naval_battle.defender_transport_ships[b];
	}
}
uint16_t& lost_count(dcon::data_container& c, dcon::naval_battle_id b, bool attacker, ship_class cls) noexcept {
	switch(cls) {
	case ship_class::big:
		return attacker ? c.naval_battle.attacker_big_ships_lost[b] : c.naval_battle.defender_big_ships_lost[b];
	case ship_class::light:
		return attacker ? c.naval_battle.attacker_small_ships_lost[b] : c.naval_battle.defender_small_ships_lost[b];
	default:
		return attacker ? c.naval_battle.attacker_transport_ships_lost[b]
		                : c.naval_battle.defender_transport_ships_lost[b];
	}
}
void add_one(uint16_t& counter) noexcept {
	if(counter < UINT16_MAX)
		++counter;
}

// The statistics of the ship's type for the nation; zeroes for a type or nation outside the table.
sys::unit_variable_stats ship_stats(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t) noexcept {
	auto const& stats = ws.container.nation.unit_stats;
	if(!n || !t || t.value > stats.key_count())
		return {};
	return stats.get(n, t);
}

// The nation whose statistics and modifiers a ship uses: the controller of its navy.
dcon::nation_id ship_nation(sys::state const& ws, dcon::ship_id s) noexcept {
	return ws.container.navy_get_controller(ws.container.ship_get_navy(s));
}

// The summed trait values of an admiral in battle; a missing personality or background (or a side
// without an admiral) counts as the traits "no_personality" and "no_background".
struct admiral_traits {
	float attack = 0.0f;
	float defense = 0.0f;
	float organisation = 0.0f;
	float experience = 0.0f;
};
admiral_traits battle_traits(sys::state const& ws, dcon::leader_id l) noexcept {
	auto const& c = ws.container;
	auto const& md = ws.military_definitions;
	auto personality = l ? c.leader.personality[l] : dcon::leader_trait_id{};
	auto background = l ? c.leader.background[l] : dcon::leader_trait_id{};
	if(!personality)
		personality = md.no_personality;
	if(!background)
		background = md.no_background;
	admiral_traits t;
	for(auto const trait : {personality, background}) {
		if(!trait)
			continue;
		t.attack += c.leader_trait.attack[trait];
		t.defense += c.leader_trait.defense[trait];
		t.organisation += c.leader_trait.organisation[trait];
		t.experience += c.leader_trait.experience[trait];
	}
	return t;
}

// Damage that is not a positive number counts as none; +inf stays and sinks the target.
float usable_damage(float d) noexcept {
	return d > 0.0f ? d : 0.0f;
}

// The share of its speed a ship makes good today, from its draw: 0.5 to 1.0.
float draw_share(uint64_t r) noexcept {
	return float(r & 0x7FFF) / 65535.0f + least_speed_share;
}

// One ship fires at its target. `factor` is its side's roll factor, `target_admiral` the target
// side's admiral traits and `own_admiral` its own side's.
void fire(sys::state& ws, ship_in_battle const& shooter, ship_in_battle const& target, float factor,
	admiral_traits const& own_admiral, admiral_traits const& target_admiral) noexcept {
	auto& c = ws.container;
	auto const s = dcon::ship_id(dcon::ship_id::value_base_t(shooter.ship));
	auto const t = dcon::ship_id(dcon::ship_id::value_base_t(target.ship));
	auto const sn = ship_nation(ws, s);
	auto const tn = ship_nation(ws, t);
	auto const s_stats = ship_stats(ws, sn, c.ship.type[s]);
	auto const t_stats = ship_stats(ws, tn, c.ship.type[t]);

	float const fire_power = get_ship_class(target) == ship_class::big
		? s_stats.attack_or_gun_power + s_stats.siege_or_torpedo_attack
		: s_stats.attack_or_gun_power;
	float const base = fire_power * c.ship.strength[s] * factor;
	// A shot without any force is no attack at all.
	if(base == 0.0f)
		return;
	float const hull_divisor = 1.0f + hull_experience_factor * c.ship.experience[t] * t_stats.defence_or_hull;

	float const org_damage = usable_damage(base * ws.defines.naval_combat_damage_org_mult /
		((1.0f + nations::national_modifier(ws, tn, nmod::naval_organisation)) * (1.0f + target_admiral.organisation) *
			hull_divisor));
	float const org = std::max(0.0f, c.ship.org[t] - org_damage);
	c.ship.org[t] = org;

	// Hulls take the full blow while the crew holds; a ship without organisation takes more.
	float const hull_factor = org > 0.0f ? 1.0f : ws.defines.naval_combat_damage_mult_no_org;
	float const hull_damage =
		usable_damage(base * hull_factor * ws.defines.naval_combat_damage_str_mult / hull_divisor);
	c.ship.strength[t] = std::max(0.0f, c.ship.strength[t] - hull_damage);

	float const gained = (1.0f + own_admiral.experience) * hull_damage * ws.defines.exp_gain_div;
	c.ship.experience[s] = std::min(1.0f, std::max(0.0f, c.ship.experience[s] + gained));
}

// The daily step of one battle; writes only its own slots, counters and the ships in them. Returns
// the result found at the start of the step (0 while both sides still fight).
uint8_t naval_battle_step(sys::state& ws, dcon::naval_battle_id b) noexcept {
	auto& c = ws.container;
	auto const slots = c.naval_battle.slots.get(b);

	uint32_t active_attackers = 0;
	uint32_t active_defenders = 0;
	for(auto const& s : slots) {
		if(ship_is_active(s))
			++(ship_is_attacker(s) ? active_attackers : active_defenders);
	}
	if(active_defenders == 0)
		return uint8_t(attacker_won);
	if(active_attackers == 0)
		return uint8_t(defender_won);

	// Every five days of the battle's life the dice are rolled anew, with the battle's index.
	if((ws.current_date - c.naval_battle.start_date[b]) % 5 == 4)
		c.naval_battle.dice_rolls[b] = make_dice_rolls(ws, uint32_t(b.index()));
	uint8_t const dice = c.naval_battle.dice_rolls[b];
	auto const attacking = battle_traits(ws, c.attacking_admiral.admiral[b]);
	auto const defending = battle_traits(ws, c.defending_admiral.admiral[b]);
	float const attacker_factor = battle_roll_factor(int64_t(dice & 0x0F) + 3 + detail::to_int32(attacking.attack));
	float const defender_factor = battle_roll_factor(int64_t(dice >> 4) + 3 + detail::to_int32(defending.defense));

	float const speed_factor = ws.defines.naval_combat_speed_to_distance_factor;
	uint32_t const count = uint32_t(slots.size());
	for(uint32_t i = count; i-- > 0;) {
		auto& slot = slots[i];
		auto const st = get_ship_state(slot);
		if(st == ship_state::sunk || st == ship_state::retreated)
			continue;
		bool const attacker = ship_is_attacker(slot);
		auto const ship = dcon::ship_id(dcon::ship_id::value_base_t(slot.ship));
		auto const stats = ship_stats(ws, ship_nation(ws, ship), c.ship.type[ship]);
		uint64_t const r = rng::random64(ws, uint32_t(slot.ship));
		uint32_t const distance = ship_distance(slot);
		switch(st) {
		case ship_state::seeking: {
			uint32_t const enemies = attacker ? active_defenders : active_attackers;
			if(enemies == 0)
				break;
			uint32_t pick = uint32_t(r % enemies);
			for(uint32_t j = count; j-- > 0;) {
				if(ship_is_active(slots[j]) && ship_is_attacker(slots[j]) != attacker) {
					if(pick == 0) {
						slot.target_slot = uint16_t(j);
						break;
					}
					--pick;
				}
			}
			set_ship_state(slot, ship_state::approaching);
			set_ship_distance(slot, distance <= 600 ? distance + 400 : ship_max_distance);
			break;
		}
		case ship_state::approaching: {
			auto const& target = slots[slot.target_slot < count ? slot.target_slot : i];
			auto const tst = get_ship_state(target);
			if(slot.target_slot >= count || tst == ship_state::sunk || tst == ship_state::retreated) {
				set_ship_state(slot, ship_state::seeking);
				break;
			}
			float const raw = stats.maximum_speed * 1000.0f * speed_factor * draw_share(r);
			uint32_t const step = uint32_t(detail::saturate(std::ceil(raw), 0, distance));
			uint32_t const left = distance - step;
			set_ship_distance(slot, left);
			int64_t const range = detail::saturate(stats.reconnaissance_or_fire_range * 1000.0f, INT32_MIN, INT32_MAX);
			if(left == 0 || int64_t(left) + int64_t(ship_distance(target)) < range)
				set_ship_state(slot, ship_state::engaged);
			break;
		}
		case ship_state::engaged: {
			auto const& target = slots[slot.target_slot < count ? slot.target_slot : i];
			auto const tst = get_ship_state(target);
			if(slot.target_slot >= count || tst == ship_state::sunk || tst == ship_state::retreated) {
				set_ship_state(slot, ship_state::seeking);
				break;
			}
			if(attacker)
				fire(ws, slot, target, attacker_factor, attacking, defending);
			else
				fire(ws, slot, target, defender_factor, defending, attacking);
			break;
		}
		case ship_state::retreating: {
			float const raw = stats.maximum_speed * 1000.0f * ws.defines.naval_combat_retreat_speed_mod * speed_factor *
				draw_share(r);
			int64_t const step = detail::saturate(std::ceil(raw), 0, ship_max_distance);
			set_ship_distance(slot, uint32_t(std::min<int64_t>(int64_t(distance) + step, ship_max_distance)));
			break;
		}
		default:
			break;
		}
	}

	float const retreat_level = ws.defines.naval_combat_retreat_str_org_level;
	auto const& defs = ws.military_definitions.unit_definitions;
	for(uint32_t i = count; i-- > 0;) {
		auto& slot = slots[i];
		auto const st = get_ship_state(slot);
		if(st == ship_state::sunk || st == ship_state::retreated)
			continue;
		bool const attacker = ship_is_attacker(slot);
		auto const ship = dcon::ship_id(dcon::ship_id::value_base_t(slot.ship));
		float const strength = c.ship.strength[ship];
		if(st == ship_state::retreating) {
			if(strength <= 0.0f) {
				set_ship_state(slot, ship_state::sunk);
				add_one(lost_count(c, b, attacker, get_ship_class(slot)));
			} else if(ship_distance(slot) >= ship_max_distance) {
				set_ship_state(slot, ship_state::retreated);
			}
			continue;
		}
		if(strength <= 0.0f) {
			set_ship_state(slot, ship_state::sunk);
			add_one(lost_count(c, b, attacker, get_ship_class(slot)));
			auto const type = c.ship.type[ship];
			float const score = type && size_t(type.index()) < defs.size()
				? float(defs[size_t(type.index())].supply_consumption_score)
				: 0.0f;
			(attacker ? c.naval_battle.attacker_loss_value[b] : c.naval_battle.defender_loss_value[b]) += score;
		} else if(strength <= retreat_level || c.ship.org[ship] <= retreat_level) {
			set_ship_state(slot, ship_state::retreating);
		}
	}
	return 0;
}

// The report of a finished battle for the local player, who leads one of its sides.
naval_battle_report make_report(sys::state const& ws, dcon::naval_battle_id b, battle_result result, float score,
	dcon::nation_id lead_attacker, dcon::nation_id lead_defender) noexcept {
	auto const& c = ws.container;
	auto const& nb = c.naval_battle;
	naval_battle_report r;
	auto const player = ws.local_player_nation;
	bool const player_attacks = is_attacker(ws, c.naval_battle_get_war(b), player) == nb.war_attacker_is_attacker.get(b);
	bool const player_won = player_attacks ? result == attacker_won : result == defender_won;
	r.war_score = player_won ? score : -score;
	r.prestige_change = player_won ? score / naval_prestige_divisor : -score / naval_prestige_divisor;
	r.attacker_big_ships = nb.attacker_big_ships[b];
	r.attacker_small_ships = nb.attacker_small_ships[b];
	r.attacker_transport_ships = nb.attacker_transport_ships[b];
	r.attacker_big_ships_lost = nb.attacker_big_ships_lost[b];
	r.attacker_small_ships_lost = nb.attacker_small_ships_lost[b];
	r.attacker_transport_ships_lost = nb.attacker_transport_ships_lost[b];
	r.defender_big_ships = nb.defender_big_ships[b];
	r.defender_small_ships = nb.defender_small_ships[b];
	r.defender_transport_ships = nb.defender_transport_ships[b];
	r.defender_big_ships_lost = nb.defender_big_ships_lost[b];
	r.defender_small_ships_lost = nb.defender_small_ships_lost[b];
	r.defender_transport_ships_lost = nb.defender_transport_ships_lost[b];
	r.attacking_admiral = c.attacking_admiral.admiral[b];
	r.defending_admiral = c.defending_admiral.admiral[b];
	r.lead_attacker = lead_attacker;
	r.lead_defender = lead_defender;
	r.battle_location = c.naval_battle_get_location(b);
	r.attacker_won = result == attacker_won ? 1 : 0;
	r.player_won = player_won ? 1 : 0;
	return r;
}

// A navy that lost its battle early, or has nowhere to retreat to, is left without controller and
// retreating, so that the daily clean-up deletes it.
void mark_navy_for_removal(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	c.navy_set_controller(v, {});
	c.navy.is_retreating.set(v, true);
}

// While the navy's transports cannot hold the regiments it carries (transports were sunk), the first
// regiment of the first carried army that still has one is lost.
void lose_regiments_beyond_transports(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	for(int32_t room = free_transport_capacity(ws, v); room < 0; ++room) {
		dcon::regiment_id lost;
		for(auto a : c.army_transport_of_navy(v)) {
			auto const regiments = c.army_membership_of_army(a);
			if(!regiments.empty()) {
				lost = regiments[0];
				break;
			}
		}
		if(!lost)
			return;
		c.delete_regiment(lost);
	}
}

// A navy that stays in the field takes up its path again, and so do the armies it carries.
void resume_path(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	if(auto const path = c.navy.path.get(v); !path.empty())
		c.navy.arrival_time[v] = navy_arrival_time(ws, v, path.back());
	for(auto a : c.army_transport_of_navy(v)) {
		if(auto const path = c.army.path.get(a); !path.empty())
			c.army.arrival_time[a] = army_arrival_time(ws, a, path.back());
	}
}

} // namespace

dcon::nation_id get_naval_battle_lead_attacker(sys::state const& ws, dcon::naval_battle_id b) noexcept {
	auto const& c = ws.container;
	if(auto const admiral = c.attacking_admiral.admiral[b])
		return c.leader_get_nation(admiral);
	auto const w = c.naval_battle_get_war(b);
	bool const flag = c.naval_battle.war_attacker_is_attacker.get(b);
	for(auto v : c.navy_battle_participation_of_battle(b)) {
		auto const n = c.navy_get_controller(v);
		if(n && is_attacker(ws, w, n) == flag)
			return n;
	}
	return {};
}

dcon::nation_id get_naval_battle_lead_defender(sys::state const& ws, dcon::naval_battle_id b) noexcept {
	auto const& c = ws.container;
	if(auto const admiral = c.defending_admiral.admiral[b])
		return c.leader_get_nation(admiral);
	auto const w = c.naval_battle_get_war(b);
	bool const flag = c.naval_battle.war_attacker_is_attacker.get(b);
	for(auto v : c.navy_battle_participation_of_battle(b)) {
		auto const n = c.navy_get_controller(v);
		if(n && is_attacker(ws, w, n) != flag)
			return n;
	}
	return {};
}

void add_navy_to_battle(sys::state& ws, dcon::navy_id v, dcon::naval_battle_id b, war_role role) {
	auto& c = ws.container;
	bool const attacker = (role == war_role::attacker) == c.naval_battle.war_attacker_is_attacker.get(b);
	auto const admiral = c.navy_get_admiral(v);
	if(attacker) {
		if(!c.attacking_admiral.admiral[b] && admiral)
			c.attacking_admiral_set_admiral(b, admiral);
	} else {
		if(!c.defending_admiral.admiral[b] && admiral)
			c.defending_admiral_set_admiral(b, admiral);
	}
	for(auto s : c.navy_membership_of_navy(v)) {
		ship_class cls = ship_class::transport;
		if(!(c.ship.strength[s] > 0.0f) || !fighting_class(ws, c.ship.type[s], cls))
			continue;
		(void)c.naval_battle.slots.push_back(b, ship_in_battle{uint16_t(s.value), 0, joining_ship_flags(attacker, cls)});
		add_one(joined_count(c, b, attacker, cls));
	}
	c.navy_set_battle(v, b);
	c.navy.arrival_time[v] = sys::date{};
	for(auto a : c.army_transport_of_navy(v))
		c.army.arrival_time[a] = sys::date{};
}

void navy_arrives_in_province(sys::state& ws, dcon::navy_id v, dcon::province_id p, dcon::naval_battle_id excluded) {
	auto& c = ws.container;
	c.navy_set_location(v, p);
	if(c.navy.is_retreating.get(v) || !provinces::is_sea(ws, p) ||
		c.navy_membership_of_navy(v).empty())
		return;
	auto const n = c.navy_get_controller(v);

	for(auto b : c.naval_battle_location_of_location(p)) {
		if(b == excluded)
			continue;
		auto const role = get_role(ws, c.naval_battle_get_war(b), n);
		if(role != war_role::none) {
			add_navy_to_battle(ws, v, b, role);
			return;
		}
	}

	for(auto o : c.navy_location_of_location(p)) {
		if(o == v || c.navy.is_retreating.get(o) || c.navy_get_battle(o))
			continue;
		auto const w = find_war_between(ws, n, c.navy_get_controller(o));
		if(!w)
			continue;
		auto const b = c.create_naval_battle();
		// A full battle table starts nothing: the navies stay where they are, at peace for the day.
		if(!b)
			return;
		auto const role = get_role(ws, w, n);
		c.naval_battle.war_attacker_is_attacker.set(b, role == war_role::attacker);
		c.naval_battle.start_date[b] = ws.current_date;
		c.naval_battle_set_war(b, w);
		c.naval_battle_set_location(b, p);
		c.naval_battle.dice_rolls[b] = make_dice_rolls(ws, uint32_t(b.value));
		add_navy_to_battle(ws, v, b, role);
		add_navy_to_battle(ws, o, b, role == war_role::attacker ? war_role::defender : war_role::attacker);
		// Every further idle navy of a participant joins (adding a navy moves none, so the list holds).
		for(auto other : c.navy_location_of_location(p)) {
			if(c.navy.is_retreating.get(other) || c.navy_get_battle(other))
				continue;
			auto const other_role = get_role(ws, w, c.navy_get_controller(other));
			if(other_role != war_role::none)
				add_navy_to_battle(ws, other, b, other_role);
		}
		return;
	}
}

void update_naval_combat(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const battles = c.naval_battle_size();
	// One result byte per battle row, written only by that battle's task.
	ENGINE_ASSERT(battles <= naval_battle_capacity, "the naval battle table holds at most its capacity");
	std::array<uint8_t, naval_battle_capacity> results{};
	auto step = [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const b = dcon::naval_battle_id::from_index(int32_t(i));
			if(c.naval_battle_is_valid(b))
				results[i] = naval_battle_step(ws, b);
		}
	};
	if(battles >= 2)
		parallel::for_each_range(0, battles, step);
	else
		step(0, battles);

	for(uint32_t i = battles; i-- > 0;) {
		auto const b = dcon::naval_battle_id::from_index(int32_t(i));
		if(results[i] != 0 && c.naval_battle_is_valid(b))
			end_naval_battle(ws, b, battle_result(results[i]));
	}
	for(uint32_t i = c.ship_size(); i-- > 0;) {
		auto const s = dcon::ship_id::from_index(int32_t(i));
		if(c.ship_is_valid(s) && c.ship.strength[s] <= 0.0f)
			c.delete_ship(s);
	}
}

void end_naval_battle(sys::state& ws, dcon::naval_battle_id b, battle_result result) {
	auto& c = ws.container;
	if(!c.naval_battle_is_valid(b))
		return;
	auto const w = c.naval_battle_get_war(b);
	auto const location = c.naval_battle_get_location(b);
	bool const decided = result == attacker_won || result == defender_won;
	// The sides' leaders as they fought, before losing navies give up their controllers below.
	auto const lead_attacker = get_naval_battle_lead_attacker(ws, b);
	auto const lead_defender = get_naval_battle_lead_defender(ws, b);
	auto const attacking_admiral = c.attacking_admiral.admiral[b];
	auto const defending_admiral = c.defending_admiral.admiral[b];
	bool const early = c.naval_battle.start_date[b] + battle_loss_window_days >= ws.current_date;

	for(auto v : c.navy_battle_participation_of_battle(b)) {
		bool const attacking = navy_on_attacking_side(ws, b, v);
		lose_regiments_beyond_transports(ws, v);
		bool const lost = attacking ? result == defender_won : result == attacker_won;
		if(lost) {
			if(early || !retreat_navy(ws, v))
				mark_navy_for_removal(ws, v);
		} else {
			resume_path(ws, v);
		}
	}

	if(decided) {
		auto const& nb = c.naval_battle;
		if(w && c.war.number_of_battles[w] < UINT16_MAX)
			++c.war.number_of_battles[w];
		bool const attacker_side_won = result == attacker_won;
		float const winner_loss = attacker_side_won ? nb.attacker_loss_value[b] : nb.defender_loss_value[b];
		float const loser_loss = attacker_side_won ? nb.defender_loss_value[b] : nb.attacker_loss_value[b];
		float const score = std::max(0.0f, (loser_loss - winner_loss) / naval_battle_score_divisor);
		if(w) {
			bool const war_attackers_won = attacker_side_won == nb.war_attacker_is_attacker.get(b);
			(war_attackers_won ? c.war.attacker_battle_score[w] : c.war.defender_battle_score[w]) += score;
		}
		if(lead_attacker && lead_defender) {
			auto const winner = attacker_side_won ? lead_attacker : lead_defender;
			auto const loser = attacker_side_won ? lead_defender : lead_attacker;
			nations::adjust_prestige(ws, winner, score / naval_prestige_divisor);
			nations::adjust_prestige(ws, loser, -score / naval_prestige_divisor);
			adjust_leader_prestige(ws, attacker_side_won ? attacking_admiral : defending_admiral, score / naval_leader_prestige_divisor);
			adjust_leader_prestige(ws, attacker_side_won ? defending_admiral : attacking_admiral, -score / naval_leader_prestige_divisor);
			auto const player = ws.local_player_nation;
			if(player && (player == lead_attacker || player == lead_defender)) {
				// A full ring drops the report; the battle is resolved all the same.
				(void)ws.naval_battle_reports.push(make_report(ws, b, result, score, lead_attacker, lead_defender));
			}
		}

		// The survivors (and losers without a retreat, who stay put) arrive again where they are, so that
		// they may join or start another battle there.
		while(!c.navy_battle_participation_of_battle(b).empty()) {
			auto const v = c.navy_battle_participation_of_battle(b)[0];
			c.navy_set_battle(v, {});
			navy_arrives_in_province(ws, v, location, b);
		}
	}
	c.delete_naval_battle(b);
}

bool retreat_navy(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	auto const n = c.navy_get_controller(v);
	if(!n)
		return false;
	auto const path = provinces::make_naval_retreat_path(ws, n, c.navy_get_location(v));
	if(path.empty())
		return false;
	c.navy.is_retreating.set(v, true);
	c.navy.path.assign(v, std::span<dcon::province_id const>(path.data(), path.size()));
	c.navy.arrival_time[v] = navy_arrival_time(ws, v, path.back());
	for(auto a : c.army_transport_of_navy(v)) {
		c.army.path.resize(a, 0);
		c.army.arrival_time[a] = sys::date{};
	}
	return true;
}

void cleanup_navy(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	if(!c.navy_is_valid(v))
		return;
	auto const b = c.navy_get_battle(v);
	if(b) {
		// The navy's ships leave their battle's slots before their rows are freed, so that no slot
		// names a deleted (or later reused) ship.
		auto const navy_of = [&](uint16_t ship) {
			auto const s = dcon::ship_id(dcon::ship_id::value_base_t(ship));
			return ship != 0 && c.ship_is_valid(s) ? c.ship_get_navy(s) : dcon::navy_id{};
		};
		for(auto& slot : c.naval_battle.slots.get(b)) {
			if(navy_of(slot.ship) == v) {
				slot.ship = 0;
				set_ship_state(slot, ship_state::retreated);
			}
		}
	}
	while(!c.navy_membership_of_navy(v).empty()) {
		auto const ships = c.navy_membership_of_navy(v);
		c.delete_ship(ships[ships.size() - 1]);
	}
	while(!c.army_transport_of_navy(v).empty()) {
		auto const armies = c.army_transport_of_navy(v);
		cleanup_army(ws, armies[armies.size() - 1]);
	}
	c.navy.is_retreating.set(v, true);

	auto const n = c.navy_get_controller(v);
	if(b && n) {
		bool allied_left = false;
		for(auto o : c.navy_battle_participation_of_battle(b)) {
			if(o != v && are_allied_in_war(ws, n, c.navy_get_controller(o)))
				allied_left = true;
		}
		// The battle is lost for the side of the deleted navy, unless an ally fights on.
		if(!allied_left)
			end_naval_battle(ws, b, navy_on_attacking_side(ws, b, v) ? defender_won : attacker_won);
	}
	c.delete_navy(v);
}

} // namespace military
