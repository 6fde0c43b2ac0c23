// Land battles: starting and joining them on arrival, ending them, the lead nations of the sides,
// the deletion of armies, leader scores and prestige, retreats and removal of beaten armies.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamerules/ai/armies.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/land_battles_common.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/paths.hpp"

namespace military {

namespace {

// The battle score of a land battle is three tenths of the loser's losses minus the winner's, taken
// as times 3, then divided by 10: 0.3f is not three tenths, and its product can land a float step off.
inline constexpr float land_battle_score_numerator = 3.0f;
inline constexpr float land_battle_score_denominator = 10.0f;
// The two lead nations gain and lose the battle score divided by this in prestige.
inline constexpr float battle_prestige_divisor = 50.0f;
// The two leaders gain and lose the battle score divided by this in prestige.
inline constexpr float battle_leader_prestige_divisor = 5000.0f;
// A leader's rating weighs the organisation of its traits this much ...
inline constexpr float leader_organisation_weight = 5.0f;
// ... their experience this much ...
inline constexpr float leader_experience_weight = 1.5f;
// ... and their reconnaissance and reliability divided by this (the other traits count once).
inline constexpr float leader_minor_trait_divisor = 5.0f;

using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// An army that may be drawn into a battle where it stands.
bool free_to_fight(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	return !c.army.is_retreating.get(a) && !c.army.black_flag.get(a) && !c.army_get_navy(a) && !c.army_get_battle(a);
}

// The combat width of a new battle between the two nations (none for a rebel side) in the province.
uint8_t combat_width(sys::state const& ws, dcon::province_id p, dcon::nation_id a, dcon::nation_id b) noexcept {
	float const base = ws.defines.base_combat_width;
	float const narrowest = std::min(base + nations::national_modifier(ws, a, nmod::combat_width),
		base + nations::national_modifier(ws, b, nmod::combat_width));
	float const width = (1.0f + provinces::provincial_modifier(ws, p, pmod::combat_width)) * narrowest;
	// A width that is not a number counts as the narrowest.
	return uint8_t(std::max(2, detail::whole(width, 2, int32_t(battle_line_width))));
}

// Creates the battle that the arriving army starts against the opponent; nothing when every battle
// row is in use. `war` is none for a battle against rebels.
void start_battle(sys::state& ws, dcon::army_id arriving, dcon::army_id opponent, dcon::province_id p,
	crossing_type crossing, dcon::war_id war) {
	auto& c = ws.container;
	auto const b = c.create_land_battle();
	if(!b)
		return;
	bool const arriving_rebel = detail::is_rebel_army(ws, arriving);
	auto const arriving_role = war ? get_role(ws, war, c.army_control.controller[arriving])
	                               : (arriving_rebel ? war_role::attacker : war_role::defender);
	auto const opponent_role = war ? (arriving_role == war_role::attacker ? war_role::defender : war_role::attacker)
	                               : (arriving_rebel ? war_role::defender : war_role::attacker);

	auto& lb = c.land_battle;
	lb.war_attacker_is_attacker.set(b, war ? arriving_role == war_role::attacker : arriving_rebel);
	lb.start_date[b] = ws.current_date;
	if(war)
		c.land_battle_set_war(b, war);
	c.land_battle_set_location(b, p);
	lb.dice_rolls[b] = make_dice_rolls(ws, uint32_t(b.value));
	lb.defender_bonus[b] = uint8_t(0x3F | (crossing == crossing_type::river ? 0x40 : crossing == crossing_type::sea ? 0x80 : 0));
	lb.combat_width[b] = combat_width(ws, p, arriving_rebel ? dcon::nation_id{} : c.army_control.controller[arriving],
		detail::is_rebel_army(ws, opponent) ? dcon::nation_id{} : c.army_control.controller[opponent]);

	add_army_to_battle(ws, arriving, b, arriving_role);
	add_army_to_battle(ws, opponent, b, opponent_role);

	// Every other army standing there that may fight joins: in a war battle those whose controller
	// takes part in the war, in a battle against rebels all of them.
	for(auto other : c.army_location_of_location(p)) {
		if(!free_to_fight(ws, other) || c.army_membership_of_army(other).empty())
			continue;
		if(war) {
			auto const role = get_role(ws, war, c.army_control.controller[other]);
			if(role != war_role::none)
				add_army_to_battle(ws, other, b, role);
		} else {
			add_army_to_battle(ws, other, b, detail::is_rebel_army(ws, other) ? war_role::attacker : war_role::defender);
		}
	}
	// The computer players send their armies nearby to the battle: every computer-run participant of
	// the war, or in a battle against rebels the computer-run nation that fights them.
	if(war) {
		for(auto wp : c.war_participant_of_war(war)) {
			auto const n = c.war_participant.nation[wp];
			if(n && !c.nation.is_player_controlled.get(n))
				ai::gather_to_battle(ws, n, p);
		}
	} else {
		auto const n = arriving_rebel ? c.army_control.controller[opponent] : c.army_control.controller[arriving];
		if(n && !c.nation.is_player_controlled.get(n))
			ai::gather_to_battle(ws, n, p);
	}
}

// Takes the army's regiments out of the battle's lines and reserves.
void remove_regiments_from_battle(sys::state& ws, dcon::land_battle_id b, dcon::army_id a) {
	auto& c = ws.container;
	auto& lb = c.land_battle;
	for(auto r : c.army_membership_of_army(a)) {
		for(auto* l : {&lb.attacker_front_line[b], &lb.attacker_back_line[b], &lb.defender_front_line[b],
				 &lb.defender_back_line[b]}) {
			for(auto& slot : *l)
				if(slot == r)
					slot = dcon::regiment_id{};
		}
		auto const entries = lb.reserves.get(b);
		for(size_t i = entries.size(); i-- > 0;) {
			if(entries[i].regiment == r.value) {
				entries[i] = entries[entries.size() - 1];
				lb.reserves.resize(b, uint32_t(entries.size() - 1));
				break;
			}
		}
	}
}

// The first army of the battle (in list order) whose side is the one asked for; its controller.
dcon::nation_id first_controller_on_side(sys::state const& ws, dcon::land_battle_id b, bool attacking) noexcept {
	auto const& c = ws.container;
	for(auto a : c.army_battle_participation_of_battle(b)) {
		if(detail::fights_as_attacker(ws, b, detail::battle_role(ws, b, a)) == attacking)
			return c.army_control.controller[a];
	}
	return dcon::nation_id{};
}

// The lead nation of a side: its general's nation; else in a war battle the controller of the first
// army of the side; in a battle against rebels none for the rebel side, else the first army's
// controller that is a nation.
dcon::nation_id lead_nation(sys::state const& ws, dcon::land_battle_id b, bool attacking) noexcept {
	auto const& c = ws.container;
	auto const general = attacking ? c.attacking_general.general[b] : c.defending_general.general[b];
	if(general)
		return c.leader_get_nation(general);
	if(c.land_battle_get_war(b))
		return first_controller_on_side(ws, b, attacking);
	bool const rebels_attack = c.land_battle.war_attacker_is_attacker.get(b);
	if(rebels_attack == attacking)
		return dcon::nation_id{};
	for(auto a : c.army_battle_participation_of_battle(b)) {
		if(auto const n = c.army_control.controller[a])
			return n;
	}
	return dcon::nation_id{};
}

} // namespace

dcon::nation_id get_land_battle_lead_attacker(sys::state const& ws, dcon::land_battle_id b) noexcept {
	return lead_nation(ws, b, true);
}
dcon::nation_id get_land_battle_lead_defender(sys::state const& ws, dcon::land_battle_id b) noexcept {
	return lead_nation(ws, b, false);
}

void army_arrives_in_province(sys::state& ws, dcon::army_id a, dcon::province_id p, crossing_type crossing,
	dcon::land_battle_id excluded) {
	auto& c = ws.container;
	c.army_set_location(a, p);
	if(c.army.black_flag.get(a) || c.army.is_retreating.get(a) || c.army_membership_of_army(a).empty())
		return;

	bool const rebel = detail::is_rebel_army(ws, a);
	auto const controller = c.army_control.controller[a];
	for(auto b : c.land_battle_location_of_location(p)) {
		if(b == excluded)
			continue;
		if(auto const w = c.land_battle_get_war(b)) {
			auto const role = get_role(ws, w, controller);
			if(role != war_role::none) {
				add_army_to_battle(ws, a, b, role);
				return;
			}
		} else {
			add_army_to_battle(ws, a, b, rebel ? war_role::attacker : war_role::defender);
			return;
		}
	}

	for(auto other : c.army_location_of_location(p)) {
		if(other == a || !free_to_fight(ws, other))
			continue;
		bool const other_rebel = detail::is_rebel_army(ws, other);
		if(rebel != other_rebel) {
			start_battle(ws, a, other, p, crossing, dcon::war_id{});
			return;
		}
		if(!rebel) {
			if(auto const w = find_war_between(ws, controller, c.army_control.controller[other])) {
				start_battle(ws, a, other, p, crossing, w);
				return;
			}
		}
	}
}

void add_army_to_battle(sys::state& ws, dcon::army_id a, dcon::land_battle_id b, war_role role) {
	auto& c = ws.container;
	auto& lb = c.land_battle;
	bool const attacking = detail::fights_as_attacker(ws, b, role);
	auto const general = c.army_get_general(a);
	if(attacking) {
		if(!c.attacking_general.general[b] && general)
			c.attacking_general_set_general(b, general);
	} else {
		uint8_t const bonus = lb.defender_bonus[b];
		uint8_t const dig_in = std::min(uint8_t(bonus & 0x3F), c.army.dig_in[a]);
		lb.defender_bonus[b] = uint8_t((bonus & 0xC0) | (dig_in & 0x3F));
		if(!c.defending_general.general[b] && general)
			c.defending_general_set_general(b, general);
	}
	for(auto r : c.army_membership_of_army(a)) {
		float const strength = c.regiment.strength[r];
		if(!(strength > 0.0f))
			continue;
		uint16_t type = 0;
		switch(detail::class_of(ws, r)) {
		case detail::battle_class::support:
			type = attacking ? reserve_type::attacker_support : reserve_type::defender_support;
			(attacking ? lb.attacker_support[b] : lb.defender_support[b]) += strength;
			break;
		case detail::battle_class::cavalry:
			type = attacking ? reserve_type::attacker_cavalry : reserve_type::defender_cavalry;
			(attacking ? lb.attacker_cav[b] : lb.defender_cav[b]) += strength;
			break;
		case detail::battle_class::infantry:
			type = attacking ? reserve_type::attacker_infantry : reserve_type::defender_infantry;
			(attacking ? lb.attacker_infantry[b] : lb.defender_infantry[b]) += strength;
			break;
		}
		(void)lb.reserves.push_back(b, reserve_regiment{uint16_t(r.value), type});
	}
	c.army_set_battle(a, b);
	c.army.arrival_time[a] = sys::date{};
}

void end_land_battle(sys::state& ws, dcon::land_battle_id b, battle_result result) {
	auto& c = ws.container;
	if(!c.land_battle_is_valid(b))
		return;
	auto& lb = c.land_battle;
	auto const war = c.land_battle_get_war(b);
	auto const location = c.land_battle_get_location(b);
	bool const battle_attackers_are_war_attackers = lb.war_attacker_is_attacker.get(b);
	// The sides' lead nations as they fought, before the losers lose their controllers.
	auto const lead_attacker = get_land_battle_lead_attacker(ws, b);
	auto const lead_defender = get_land_battle_lead_defender(ws, b);

	bool const early = lb.start_date[b] + battle_loss_window_days >= ws.current_date;
	for(auto a : c.army_battle_participation_of_battle(b)) {
		bool const attacking = detail::fights_as_attacker(ws, b, detail::battle_role(ws, b, a));
		bool const lost = attacking ? result == battle_result::defender_won : result == battle_result::attacker_won;
		if(lost) {
			if(early || !retreat_army(ws, a))
				mark_army_for_removal(ws, a);
		} else if(auto const path = c.army.path.get(a); !path.empty()) {
			c.army.arrival_time[a] = army_arrival_time(ws, a, path.back());
		}
	}

	if(result != battle_result::indecisive) {
		bool const attacker_won = result == battle_result::attacker_won;
		float const attacker_losses = lb.attacker_infantry_lost[b] + lb.attacker_cav_lost[b] + lb.attacker_support_lost[b];
		float const defender_losses = lb.defender_infantry_lost[b] + lb.defender_cav_lost[b] + lb.defender_support_lost[b];
		float const loser_losses = attacker_won ? defender_losses : attacker_losses;
		float const winner_losses = attacker_won ? attacker_losses : defender_losses;
		float const score = std::max(0.0f, (loser_losses - winner_losses) * land_battle_score_numerator / land_battle_score_denominator);

		if(war) {
			auto& battles = c.war.number_of_battles[war];
			if(battles < UINT16_MAX)
				++battles;
			if(attacker_won == battle_attackers_are_war_attackers)
				c.war.attacker_battle_score[war] += score;
			else
				c.war.defender_battle_score[war] += score;
		}
		auto const winner = attacker_won ? lead_attacker : lead_defender;
		auto const loser = attacker_won ? lead_defender : lead_attacker;
		auto const attacking_general = c.attacking_general.general[b];
		auto const defending_general = c.defending_general.general[b];
		// Prestige, the nations' and the generals', moves only between two nations: not against rebels.
		if(winner && loser) {
			nations::adjust_prestige(ws, winner, score / battle_prestige_divisor);
			nations::adjust_prestige(ws, loser, -score / battle_prestige_divisor);
			adjust_leader_prestige(ws, attacker_won ? attacking_general : defending_general, score / battle_leader_prestige_divisor);
			adjust_leader_prestige(ws, attacker_won ? defending_general : attacking_general, -score / battle_leader_prestige_divisor);
		}

		// Only a game with a local player has an interface that takes the reports.
		auto const player = ws.local_player_nation;
		if(player && (player == lead_attacker || player == lead_defender)) {
			land_battle_report report;
			bool player_won = false;
			if(war) {
				bool const player_attacks = is_attacker(ws, war, player) == battle_attackers_are_war_attackers;
				player_won = player_attacks == attacker_won;
				report.war_score = player_won ? score : -score;
				report.prestige_change = player_won ? score / battle_prestige_divisor : -score / battle_prestige_divisor;
			} else {
				player_won = attacker_won != battle_attackers_are_war_attackers;
			}
			report.attacker_infantry = lb.attacker_infantry[b];
			report.attacker_cav = lb.attacker_cav[b];
			report.attacker_support = lb.attacker_support[b];
			report.attacker_infantry_lost = lb.attacker_infantry_lost[b];
			report.attacker_cav_lost = lb.attacker_cav_lost[b];
			report.attacker_support_lost = lb.attacker_support_lost[b];
			report.defender_infantry = lb.defender_infantry[b];
			report.defender_cav = lb.defender_cav[b];
			report.defender_support = lb.defender_support[b];
			report.defender_infantry_lost = lb.defender_infantry_lost[b];
			report.defender_cav_lost = lb.defender_cav_lost[b];
			report.defender_support_lost = lb.defender_support_lost[b];
			report.attacking_general = attacking_general;
			report.defending_general = defending_general;
			report.lead_attacker = lead_attacker;
			report.lead_defender = lead_defender;
			report.battle_location = location;
			report.attacker_won = attacker_won ? 1 : 0;
			report.player_won = player_won ? 1 : 0;
			// A full ring drops the report; the battle is resolved all the same.
			(void)ws.land_battle_reports.push(report);
		}

		// The survivors stay in the province and may join or start another battle there.
		while(!c.army_battle_participation_of_battle(b).empty()) {
			auto const a = c.army_battle_participation_of_battle(b)[0];
			c.army_set_battle(a, dcon::land_battle_id{});
			army_arrives_in_province(ws, a, location, crossing_type::none, b);
		}
	} else {
		while(!c.army_battle_participation_of_battle(b).empty())
			c.army_set_battle(c.army_battle_participation_of_battle(b)[0], dcon::land_battle_id{});
	}
	c.delete_land_battle(b);
}

void cleanup_army(sys::state& ws, dcon::army_id a) {
	auto& c = ws.container;
	if(!c.army_is_valid(a))
		return;
	auto const b = c.army_get_battle(a);
	// Regiments leave the battle's lines and reserves before they are deleted, so that no line keeps
	// the id of a deleted (or later reused) regiment.
	if(b)
		remove_regiments_from_battle(ws, b, a);
	while(!c.army_membership_of_army(a).empty()) {
		auto const members = c.army_membership_of_army(a);
		c.delete_regiment(members[members.size() - 1]);
	}

	if(b) {
		c.army.is_retreating.set(a, true);
		auto const controller = c.army_control.controller[a];
		bool const rebel = detail::is_rebel_army(ws, a);
		bool ends = true;
		if(controller) {
			bool other_exists = false;
			bool rebel_present = false;
			bool ally_present = false;
			for(auto o : c.army_battle_participation_of_battle(b)) {
				if(o == a)
					continue;
				other_exists = true;
				rebel_present = rebel_present || detail::is_rebel_army(ws, o);
				ally_present = ally_present || are_allied_in_war(ws, controller, c.army_control.controller[o]);
			}
			ends = !(ally_present || (other_exists && rebel_present));
		} else if(rebel) {
			ends = c.army_battle_participation_of_battle(b).size() <= 1;
		}
		if(ends) {
			// The battle is lost for the deleted army's side; an army that belongs to no one ends it as
			// the battle's flag says.
			bool const attacking_side = (controller || rebel)
				? detail::fights_as_attacker(ws, b, detail::battle_role(ws, b, a))
				: c.land_battle.war_attacker_is_attacker.get(b);
			end_land_battle(ws, b, attacking_side ? battle_result::defender_won : battle_result::attacker_won);
		} else {
			c.army_set_battle(a, dcon::land_battle_id{});
		}
	}
	c.delete_army(a);
}

float leader_value_score(sys::state const& ws, dcon::leader_id l) noexcept {
	if(!l)
		return 0.0f;
	auto const& c = ws.container;
	auto const& t = c.leader_trait;
	auto const personality = c.leader.personality[l];
	auto const background = c.leader.background[l];
	auto const sum = [&](auto const& column) {
		float const p = personality ? column[personality] : 0.0f;
		float const b = background ? column[background] : 0.0f;
		return p + b;
	};
	return (leader_organisation_weight * sum(t.organisation) + sum(t.attack) + sum(t.defense) + sum(t.morale) + sum(t.speed) +
			   leader_experience_weight * sum(t.experience) + sum(t.reconnaissance) / leader_minor_trait_divisor + sum(t.reliability) / leader_minor_trait_divisor) *
		(1.0f + c.leader.prestige[l]);
}

void adjust_leader_prestige(sys::state& ws, dcon::leader_id l, float delta) {
	if(!l)
		return;
	auto& prestige = ws.container.leader.prestige[l];
	float const next = prestige + delta;
	if(!std::isnan(next))
		prestige = std::clamp(next, 0.0f, 1.0f);
}

bool retreat_army(sys::state& ws, dcon::army_id a) {
	auto& c = ws.container;
	auto const controller = c.army_control.controller[a];
	if(!controller)
		return false;
	// Game-thread scratch of the retreat searches, reused between calls.
	thread_local provinces::path_buffers buffers;
	auto const path = provinces::make_land_retreat_path(buffers, ws, controller, c.army_get_location(a));
	if(path.empty())
		return false;
	c.army.is_retreating.set(a, true);
	c.army.path.assign(a, path);
	c.army.arrival_time[a] = army_arrival_time(ws, a, path.back());
	c.army.dig_in[a] = 0;
	return true;
}

void mark_army_for_removal(sys::state& ws, dcon::army_id a) {
	auto& c = ws.container;
	c.army_control_set_controller(a, dcon::nation_id{});
	c.army_rebel_control_set_controller(a, dcon::rebel_faction_id{});
	c.army.is_retreating.set(a, true);
}

} // namespace military
