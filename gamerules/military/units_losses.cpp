// Unit losses and upkeep: pending damage becomes pop losses, destroyed regiments, organisation
// recovery, reinforcement of armies, repair of ships and the goods units consume.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamerules/military/units.hpp"
#include "gamerules/military/units_common.hpp"

namespace military {

namespace {

// The naval supply factor of a nation without naval supply points.
inline constexpr float unsupplied_naval_factor = 0.25f;
// The naval supply used over the points available counts at most this ...
inline constexpr float naval_overuse_cap = 1.75f;
// ... and above 1 the naval supply factor is this minus that share.
inline constexpr float naval_overuse_base = 2.0f;
// Pop losses of regiment damage: damage x pop size per regiment x the damage define / ((1 + loss technology) x
// this).
inline constexpr float soldier_loss_divisor = 3.0f;
// A regiment lost without its pop adds this / recruitable regiments to the nation's war exhaustion.
inline constexpr float exhaustion_per_lost_regiment = 0.5f;
// Organisation recovers up to this x the spending (or naval supply factor x spending) ...
inline constexpr float org_cap_per_spending = 0.75f;
// ... plus this, plus the leader's prestige share.
inline constexpr float org_cap_base = 0.25f;
// Daily organisation regain: the spending x (regain modifier + leader's morale + 1) / this.
inline constexpr float org_regain_divisor = 150.0f;
// Reinforcement outside the nation's own and controlled provinces runs at this factor ...
inline constexpr float foreign_reinforce_factor = 0.1f;
// ... at home at this factor (1 where the nation controls only).
inline constexpr float home_reinforce_factor = 2.0f;
// Fresh men dilute a unit's experience: experience / (reinforcement / this + 1).
inline constexpr float experience_dilution = 3.0f;

using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// The morale of a leader's two traits; a missing trait (or leader) counts 0.
float morale_of(sys::state const& ws, dcon::leader_id l) noexcept {
	auto const& c = ws.container;
	if(!l)
		return 0.0f;
	float total = 0.0f;
	if(auto const t = c.leader.personality[l])
		total += c.leader_trait.morale[t];
	if(auto const t = c.leader.background[l])
		total += c.leader_trait.morale[t];
	return total;
}
float prestige_of(sys::state const& ws, dcon::leader_id l) noexcept {
	return l ? ws.container.leader.prestige[l] : 0.0f;
}

// The nation whose modifiers an army uses, and whether it is a rebel army.
struct army_side {
	dcon::nation_id nation;
	bool rebel = false;
};
army_side side_of(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	if(c.army_rebel_control.controller[a])
		return {detail::rebel_army_nation(ws, a), true};
	return {c.army_control.controller[a], false};
}

// The naval supply factor: full while the navies fit their supply, less when above it, a quarter
// without naval supply points.
float naval_supply_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	uint16_t const available = c.nation.naval_supply_points[n];
	if(available == 0)
		return unsupplied_naval_factor;
	float const r = std::min(naval_overuse_cap, float(c.nation.used_naval_supply_points[n]) / float(available));
	return r <= 1.0f ? 1.0f : naval_overuse_base - r;
}

// Removes the regiment's entry from the battle's reserves: the last entry takes its place.
void remove_from_reserves(sys::state& ws, dcon::land_battle_id b, dcon::regiment_id r) {
	auto& reserves = ws.container.land_battle.reserves;
	auto const entries = reserves.get(b);
	for(size_t i = entries.size(); i-- > 0;) {
		if(entries[i].regiment == r.value) {
			entries[i] = entries[entries.size() - 1];
			reserves.resize(b, uint32_t(entries.size() - 1));
			return;
		}
	}
}

// Adds an amount of a commodity to the set: to its entry, else to the first free one.
void add_to_set(economy::commodity_set& set, uint8_t commodity, float amount) noexcept {
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		if(set.commodity_type[i] == commodity) {
			set.commodity_amounts[i] += amount;
			return;
		}
		if(set.commodity_type[i] == 0) {
			set.commodity_type[i] = commodity;
			set.commodity_amounts[i] = amount;
			return;
		}
	}
	// A set already holding eight other goods has no room for a ninth: its amount is not shown.
}

// The supply goods one unit of the type uses for the nation, added into the set.
void add_unit_supply(sys::state const& ws, economy::commodity_set& set, dcon::nation_id n, dcon::unit_type_id type) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!type || size_t(type.index()) >= defs.size() || type.value > ws.container.nation.unit_stats.key_count())
		return;
	auto const& cost = defs[size_t(type.index())].supply_cost;
	float const stat = ws.container.nation.unit_stats.get(n, type).supply_consumption;
	float const factor = std::max(0.01f, 1.0f + nations::national_modifier(ws, n, nmod::supply_consumption));
	for(uint32_t i = 0; i < economy::commodity_set::set_size && cost.commodity_type[i] != 0; ++i)
		add_to_set(set, cost.commodity_type[i], stat * cost.commodity_amounts[i] * factor);
}

} // namespace

void apply_regiment_damage(sys::state& ws) {
	auto& c = ws.container;
	float const per = ws.defines.pop_size_per_regiment;
	for(uint32_t i = c.regiment_size(); i-- > 0;) {
		auto const r = dcon::regiment_id::from_index(int32_t(i));
		if(!c.regiment_is_valid(r))
			continue;
		auto const army = c.regiment_get_army(r);
		auto const side = army ? side_of(ws, army) : army_side{};
		float const pending = c.regiment.pending_damage[r];
		// Damage that is not a positive number (NaN, negative) counts as none.
		if(pending > 0.0f) {
			if(auto const pop = c.regiment_get_pop(r)) {
				float const loss_tech = nations::national_modifier(ws, side.nation, nmod::soldier_to_pop_loss);
				float const loss = pending * per * ws.defines.soldier_to_pop_damage / ((1.0f + loss_tech) * soldier_loss_divisor);
				if(!std::isnan(loss)) {
					float const left = c.pop.size[pop] - loss;
					if(left <= 1.0f)
						c.delete_pop(pop);
					else
						c.pop.size[pop] = left;
				}
			}
		}
		c.regiment.pending_damage[r] = 0.0f;

		if(!(c.regiment.strength[r] <= 0.0f))
			continue;
		auto const pop = c.regiment_get_pop(r);
		if(side.rebel) {
			float const reduction = ws.defines.reduction_after_defeat;
			if(pop && detail::usable_divisor(reduction))
				c.pop.militancy[pop] = c.pop.militancy[pop] / reduction;
		} else if(side.nation) {
			uint16_t const recruitable = c.nation.recruitable_regiments[side.nation];
			if(recruitable > 0 && pop) {
				float const limit = nations::national_modifier(ws, side.nation, nmod::max_war_exhaustion);
				c.nation.war_exhaustion[side.nation] =
					std::min(limit, c.nation.war_exhaustion[side.nation] + exhaustion_per_lost_regiment / float(recruitable));
			}
		}
		if(army) {
			if(auto const battle = c.army_battle_participation.battle[army])
				remove_from_reserves(ws, battle, r);
		}
		if(side.rebel || !pop || c.pop.size[pop] < ws.defines.pop_min_size_for_regiment)
			c.delete_regiment(r);
		else
			c.regiment.strength[r] = 0.0f; // kept at 0 until it is reinforced
	}
}

void recover_org(sys::state& ws) {
	auto& c = ws.container;
	for(auto a : c.army_range()) {
		if(c.army_battle_participation.battle[a] || c.army_transport.navy[a])
			continue;
		auto const side = side_of(ws, a);
		float const spending = side.rebel ? 1.0f : c.nation.effective_land_spending[side.nation];
		auto const general = c.army_leadership.general[a];
		float const cap = org_cap_per_spending * spending + org_cap_base + prestige_of(ws, general) * ws.defines.leader_prestige_to_max_org_factor;
		float const regain = nations::national_modifier(ws, side.nation, nmod::org_regain);
		float const rate = spending * (regain + morale_of(ws, general) + 1.0f) / org_regain_divisor;
		for(auto r : c.army_membership_of_army(a)) {
			float const org = c.regiment.org[r];
			c.regiment.org[r] = std::min(std::max(cap, org), org + rate);
		}
	}
	for(auto v : c.navy_range()) {
		if(c.navy_battle_participation.battle[v])
			continue;
		auto const n = c.navy_control.controller[v];
		float const g = naval_supply_factor(ws, n) * c.nation.effective_naval_spending[n];
		auto const admiral = c.navy_leadership.admiral[v];
		float const prestige = prestige_of(ws, admiral);
		float const cap = prestige * ws.defines.leader_prestige_to_max_org_factor + org_cap_per_spending * g + org_cap_base;
		float const regain = nations::national_modifier(ws, n, nmod::org_regain);
		float const rate =
			g * (regain + morale_of(ws, admiral) + 1.0f + prestige * ws.defines.leader_prestige_to_morale_factor) / org_regain_divisor;
		for(auto s : c.navy_membership_of_navy(v)) {
			float const org = c.ship.org[s];
			c.ship.org[s] = std::min(std::max(cap, org), org + rate);
		}
	}
}

void reinforce_regiments(sys::state& ws) {
	auto& c = ws.container;
	float const per = ws.defines.pop_size_per_regiment;
	float const full = ws.defines.bramo_full_reinforce;
	for(auto a : c.army_range()) {
		if(c.army_battle_participation.battle[a] || c.army_transport.navy[a] || c.army.is_retreating.get(a))
			continue;
		auto const side = side_of(ws, a);
		auto const n = side.nation;
		float const spending = side.rebel ? 1.0f : c.nation.effective_land_spending[n];
		auto const location = c.army_location.location[a];
		float place = foreign_reinforce_factor;
		if(side.rebel) {
			// A rebel faction owns nothing; it counts as the controller where it holds the province.
			auto const faction = c.army_rebel_control.controller[a];
			if(location && c.province_rebel_control.rebel_faction[location] == faction)
				place = 1.0f;
		} else if(n && detail::owner_of(ws, location) == n) {
			place = home_reinforce_factor;
		} else if(n && detail::controller_of(ws, location) == n) {
			place = 1.0f;
		}
		float const gain = spending * ws.defines.reinforce_speed * place *
			(1.0f + nations::national_modifier(ws, n, nmod::reinforce_speed)) *
			(1.0f + nations::national_modifier(ws, n, nmod::reinforce_rate));
		float const least = (nations::national_modifier(ws, n, nmod::land_unit_start_experience) +
			nations::national_modifier(ws, n, nmod::regular_experience_level)) * 0.01f;
		for(auto r : c.army_membership_of_army(a)) {
			auto const pop = c.regiment_get_pop(r);
			float const cap = pop && detail::usable_divisor(per) ? std::max(std::min(c.pop.size[pop] / per, 1.0f), full) : full;
			float const old = c.regiment.strength[r];
			float const now = std::min(cap, old + gain);
			c.regiment.experience[r] = std::max(c.regiment.experience[r] / ((now - old) / experience_dilution + 1.0f), least);
			c.regiment.strength[r] = now;
		}
	}
}

void repair_ships(sys::state& ws) {
	auto& c = ws.container;
	auto const& levels = c.province.building_level;
	auto const naval_base = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	if(naval_base.value > levels.key_count())
		return;
	for(auto v : c.navy_range()) {
		auto const location = c.navy_location.location[v];
		if(c.navy.path.size(v) != 0 || !location || levels.get(location, naval_base) == 0)
			continue;
		auto const n = c.navy_control.controller[v];
		float const gain = (1.0f + provinces::provincial_modifier(ws, location, pmod::local_repair)) *
			(1.0f + nations::national_modifier(ws, n, nmod::reinforce_speed)) * naval_supply_factor(ws, n) *
			c.nation.effective_naval_spending[n];
		float const least = (nations::national_modifier(ws, n, nmod::naval_unit_start_experience) +
			nations::national_modifier(ws, n, nmod::regular_experience_level)) * 0.01f;
		for(auto s : c.navy_membership_of_navy(v)) {
			float const old = c.ship.strength[s];
			float const now = std::min(1.0f, old + gain);
			c.ship.experience[s] = std::max(c.ship.experience[s] / ((now - old) / experience_dilution + 1.0f), least);
			c.ship.strength[s] = now;
		}
	}
}

economy::commodity_set army_supply_consumption(sys::state const& ws, dcon::nation_id n, dcon::army_id a) noexcept {
	economy::commodity_set set;
	auto const& c = ws.container;
	for(auto r : c.army_membership_of_army(a))
		add_unit_supply(ws, set, n, c.regiment.type[r]);
	return set;
}

economy::commodity_set navy_supply_consumption(sys::state const& ws, dcon::nation_id n, dcon::navy_id v) noexcept {
	economy::commodity_set set;
	if(!n)
		return set;
	auto const& c = ws.container;
	for(auto s : c.navy_membership_of_navy(v))
		add_unit_supply(ws, set, n, c.ship.type[s]);
	return set;
}

} // namespace military
