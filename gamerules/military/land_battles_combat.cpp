// The daily combat of land battles: dice, rolls, the attacks along the lines, the refill from the
// reserves, and the daily pass over every battle.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/rng.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/land_battles_common.hpp"
#include "platform/parallel.hpp"

namespace military {

// The share of its damage a side deals, by its roll clamped to [0, 18].
float battle_roll_factor(int64_t roll) noexcept {
	static constexpr std::array<float, 19> table = {0.0f, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f, 0.16f, 0.20f,
		0.25f, 0.30f, 0.35f, 0.40f, 0.45f, 0.50f, 0.60f, 0.70f, 0.80f, 0.90f};
	return table[size_t(std::clamp<int64_t>(roll, 0, 18))];
}

namespace {

// A regiment's damage grows by this share for each point of its attack.
inline constexpr float attack_per_point = 0.1f;
// Damage received is divided by 1 + this x the attacker's experience.
inline constexpr float experience_per_point = 0.1f;
// Each fort level of a defended province adds this to the divisor of the attackers' damage.
inline constexpr float fort_level_factor = 0.1f;
// A regiment with less organisation than this leaves the battle lines.
inline constexpr float least_line_org = 0.1f;

using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;
using line = std::array<dcon::regiment_id, battle_line_width>;

// Damage that is not a number or below 0 counts as none; +inf stays and destroys the target.
float usable_damage(float v) noexcept {
	return v > 0.0f ? v : 0.0f;
}

// What one side brings to the day's attacks.
struct side_view {
	dcon::leader_id general;
	float factor = 0.0f;        // the roll's factor
	float experience_gain = 0.0f; // 1 + the general's experience trait value
	float organisation = 0.0f;    // 1 + the general's organisation trait value
};

struct day_context {
	side_view attacker;
	side_view defender;
	float fort = 1.0f;
};

// The nation of a regiment in a line (the controller of its army).
dcon::nation_id regiment_nation(sys::state const& ws, dcon::regiment_id r) noexcept {
	return detail::army_nation(ws, ws.container.regiment_get_army(r));
}

// One attack of regiment `from` at `target`; `attacker_fires` tells which side fires.
// One battle's losses of the day, added up attack by attack in the order the columns would take them
// and stored once: neighbouring battles share cache lines, and columns written at every attack would
// make the parallel tasks wait on each other.
struct day_losses {
	float attacker_casualties = 0.0f;
	float defender_casualties = 0.0f;
	float attacker_infantry = 0.0f;
	float defender_infantry = 0.0f;
	float attacker_cav = 0.0f;
	float defender_cav = 0.0f;
	float attacker_support = 0.0f;
	float defender_support = 0.0f;
};

void attack(sys::state& ws, day_context const& day, day_losses& losses, bool attacker_fires, bool from_back_line,
	dcon::regiment_id from, dcon::regiment_id target) noexcept {
	auto& c = ws.container;
	side_view const& own = attacker_fires ? day.attacker : day.defender;
	side_view const& other = attacker_fires ? day.defender : day.attacker;

	auto const n = regiment_nation(ws, from);
	auto const m = regiment_nation(ws, target);
	auto const own_stats = detail::unit_stats_of(ws, n, c.regiment.type[from]);
	auto const target_stats = detail::unit_stats_of(ws, m, c.regiment.type[target]);

	float base = (1.0f + attack_per_point * own_stats.attack_or_gun_power) * c.regiment.strength[from] * own.factor;
	if(from_back_line)
		base *= own_stats.support;
	// A regiment that brings nothing (or less) to the fight makes no attack.
	if(!(base > 0.0f))
		return;
	float const x = 1.0f + experience_per_point * c.regiment.experience[from];

	float strength_divisor = nations::national_modifier(ws, m, nmod::military_tactics) + ws.defines.base_military_tactics;
	if(attacker_fires)
		strength_divisor *= day.fort;
	float const strength_damage = usable_damage(base / strength_divisor * x);

	float org_divisor = other.organisation * target_stats.discipline_or_evasion *
		(1.0f + nations::national_modifier(ws, m, nmod::land_organisation));
	if(attacker_fires)
		org_divisor *= day.fort;
	float const org_damage = usable_damage(base / org_divisor * x);

	float& experience = c.regiment.experience[from];
	float const gained = experience + own.experience_gain * strength_damage * ws.defines.exp_gain_div;
	if(!std::isnan(gained))
		experience = std::clamp(gained, 0.0f, 1.0f);

	float& strength = c.regiment.strength[target];
	float const actual = std::min(strength, strength_damage);
	strength -= actual;
	c.regiment.pending_damage[target] += actual;
	c.regiment.org[target] = std::max(0.0f, c.regiment.org[target] - org_damage);

	bool const target_attacks = !attacker_fires;
	(target_attacks ? losses.attacker_casualties : losses.defender_casualties) += actual;
	switch(detail::class_of(ws, target)) {
	case detail::battle_class::infantry:
		(target_attacks ? losses.attacker_infantry : losses.defender_infantry) += actual;
		break;
	case detail::battle_class::cavalry:
		(target_attacks ? losses.attacker_cav : losses.defender_cav) += actual;
		break;
	case detail::battle_class::support:
		(target_attacks ? losses.attacker_support : losses.defender_support) += actual;
		break;
	}
}

// A front-line regiment's target: the slot opposite, else the first occupied slot of i-2, i-4, ...
// within the regiment's maneuver.
dcon::regiment_id front_target(sys::state const& ws, line const& opposite, uint32_t i, dcon::regiment_id from) noexcept {
	if(opposite[i])
		return opposite[i];
	float const maneuver = detail::maneuver_of(ws, ws.container.regiment.type[from]);
	uint32_t steps = 1;
	for(uint32_t j = i; j >= 2 && float(steps) <= maneuver; j -= 2, ++steps) {
		if(opposite[j - 2])
			return opposite[j - 2];
	}
	return dcon::regiment_id{};
}

// Takes the last reserve entry of the type out (the last entry takes its place); none when absent.
dcon::regiment_id take_reserve(sys::state& ws, dcon::land_battle_id b, uint16_t type) noexcept {
	auto& reserves = ws.container.land_battle.reserves;
	auto const entries = reserves.get(b);
	for(size_t i = entries.size(); i-- > 0;) {
		if(entries[i].flags == type) {
			auto const r = dcon::regiment_id(entries[i].regiment);
			entries[i] = entries[entries.size() - 1];
			reserves.resize(b, uint32_t(entries.size() - 1));
			return r;
		}
	}
	return dcon::regiment_id{};
}

void refill_front(sys::state& ws, dcon::land_battle_id b, line& front, line& back, uint32_t i, uint16_t infantry,
	uint16_t cavalry) noexcept {
	if(front[i])
		return;
	if(auto const r = take_reserve(ws, b, infantry)) {
		front[i] = r;
	} else if(auto const r2 = take_reserve(ws, b, cavalry)) {
		front[i] = r2;
	} else {
		front[i] = back[i];
		back[i] = dcon::regiment_id{};
	}
}

} // namespace

void compact_battle_line(line& slots, uint32_t width) noexcept {
	width = std::min(width, battle_line_width);
	for(uint32_t parity = 0; parity < 2; ++parity) {
		uint32_t next = parity;
		for(uint32_t i = parity; i < width; i += 2) {
			if(slots[i]) {
				auto const r = slots[i];
				slots[i] = dcon::regiment_id{};
				slots[next] = r;
				next += 2;
			}
		}
	}
	if(width > 1 && !slots[0]) {
		slots[0] = slots[1];
		slots[1] = dcon::regiment_id{};
	}
}

uint8_t make_dice_rolls(sys::state const& ws, uint32_t value) {
	auto const draw = rng::random128(ws, value);
	return uint8_t(uint32_t(draw.first % 10u) | (uint32_t(draw.second % 10u) << 4));
}

battle_result land_battle_daily_step(sys::state& ws, dcon::land_battle_id b) {
	auto& c = ws.container;
	auto& lb = c.land_battle;

	if((ws.current_date - lb.start_date[b]) % 5 == 4)
		lb.dice_rolls[b] = make_dice_rolls(ws, uint32_t(b.index()));

	auto const lead_attacker = get_land_battle_lead_attacker(ws, b);
	auto const lead_defender = get_land_battle_lead_defender(ws, b);
	bool const attacker_gas = lead_attacker && c.nation.has_gas_attack.get(lead_attacker);
	bool const attacker_gas_defence = lead_attacker && c.nation.has_gas_defense.get(lead_attacker);
	bool const defender_gas = lead_defender && c.nation.has_gas_attack.get(lead_defender);
	bool const defender_gas_defence = lead_defender && c.nation.has_gas_defense.get(lead_defender);
	int32_t const gas = detail::whole(ws.defines.gas_attack_modifier, -100, 100);

	auto const location = c.land_battle_get_location(b);
	uint8_t const dice = lb.dice_rolls[b];
	uint8_t const bonus = lb.defender_bonus[b];
	int32_t const crossing = (bonus & 0x80) != 0 ? -2 : (bonus & 0x40) != 0 ? -1 : 0;

	day_context day;
	day.attacker.general = c.attacking_general.general[b];
	day.defender.general = c.defending_general.general[b];
	auto const& traits = c.leader_trait;

	int32_t const attacker_roll = int32_t(dice & 0x0F) + 3 +
		detail::whole(detail::side_trait(ws, day.attacker.general, traits.attack), -100, 100) +
		(attacker_gas && !defender_gas_defence ? gas : 0) + crossing;
	int32_t const defender_roll = int32_t(dice >> 4) + 3 +
		detail::whole(detail::side_trait(ws, day.defender.general, traits.defense), -100, 100) + int32_t(bonus & 0x3F) +
		detail::whole(provinces::provincial_modifier(ws, location, pmod::defence), -100, 100) +
		(defender_gas && !attacker_gas_defence ? gas : 0);
	day.attacker.factor = battle_roll_factor(attacker_roll);
	day.defender.factor = battle_roll_factor(defender_roll);
	for(auto* side : {&day.attacker, &day.defender}) {
		side->experience_gain = 1.0f + detail::side_trait(ws, side->general, traits.experience);
		side->organisation = 1.0f + detail::side_trait(ws, side->general, traits.organisation);
	}

	auto const controller = detail::controller_of(ws, location);
	bool const fortified = lead_attacker ? (are_at_war(ws, lead_attacker, controller) || !controller) : bool(controller);
	if(fortified) {
		auto const& levels = c.province.building_level;
		auto const fort = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort));
		float const level = fort.value <= levels.key_count() ? float(levels.get(location, fort)) : 0.0f;
		day.fort = 1.0f + fort_level_factor * level;
	}

	uint32_t const width = std::min(uint32_t(lb.combat_width[b]), battle_line_width);
	line& attacker_front = lb.attacker_front_line[b];
	line& attacker_back = lb.attacker_back_line[b];
	line& defender_front = lb.defender_front_line[b];
	line& defender_back = lb.defender_back_line[b];

	// The day's casualties start from 0; the losses by class go on from the battle's totals.
	day_losses losses;
	losses.attacker_infantry = lb.attacker_infantry_lost[b];
	losses.defender_infantry = lb.defender_infantry_lost[b];
	losses.attacker_cav = lb.attacker_cav_lost[b];
	losses.defender_cav = lb.defender_cav_lost[b];
	losses.attacker_support = lb.attacker_support_lost[b];
	losses.defender_support = lb.defender_support_lost[b];
	for(uint32_t i = 0; i < width; ++i) {
		if(attacker_back[i] && defender_front[i])
			attack(ws, day, losses, true, true, attacker_back[i], defender_front[i]);
		if(defender_back[i] && attacker_front[i])
			attack(ws, day, losses, false, true, defender_back[i], attacker_front[i]);
		if(auto const r = attacker_front[i]) {
			if(auto const t = front_target(ws, defender_front, i, r))
				attack(ws, day, losses, true, false, r, t);
		}
		if(auto const r = defender_front[i]) {
			if(auto const t = front_target(ws, attacker_front, i, r))
				attack(ws, day, losses, false, false, r, t);
		}
	}
	lb.attacker_casualties[b] = losses.attacker_casualties;
	lb.defender_casualties[b] = losses.defender_casualties;
	lb.attacker_infantry_lost[b] = losses.attacker_infantry;
	lb.defender_infantry_lost[b] = losses.defender_infantry;
	lb.attacker_cav_lost[b] = losses.attacker_cav;
	lb.defender_cav_lost[b] = losses.defender_cav;
	lb.attacker_support_lost[b] = losses.attacker_support;
	lb.defender_support_lost[b] = losses.defender_support;

	// Regiments without strength or organisation leave the lines; they stay in their armies.
	for(line* l : {&attacker_front, &attacker_back, &defender_front, &defender_back}) {
		for(uint32_t i = 0; i < width; ++i) {
			auto const r = (*l)[i];
			if(r && (c.regiment.strength[r] <= 0.0f || c.regiment.org[r] < least_line_org))
				(*l)[i] = dcon::regiment_id{};
		}
		compact_battle_line(*l, width);
	}

	for(uint32_t i = 0; i < width; ++i) {
		if(!attacker_back[i])
			attacker_back[i] = take_reserve(ws, b, reserve_type::attacker_support);
		if(!defender_back[i])
			defender_back[i] = take_reserve(ws, b, reserve_type::defender_support);
	}
	for(uint32_t i = 0; i < width; ++i) {
		refill_front(ws, b, attacker_front, attacker_back, i, reserve_type::attacker_infantry, reserve_type::attacker_cavalry);
		refill_front(ws, b, defender_front, defender_back, i, reserve_type::defender_infantry, reserve_type::defender_cavalry);
	}

	if(!defender_front[0])
		return battle_result::attacker_won;
	if(!attacker_front[0])
		return battle_result::defender_won;
	return battle_result::indecisive;
}

void update_land_combat(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const count = c.land_battle_size();
	// One result byte per battle row; the table holds at most 1000 battles.
	std::array<battle_result, 1000> results{};
	auto const step = [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const b = dcon::land_battle_id::from_index(int32_t(i));
			if(c.land_battle_is_valid(b))
				results[i] = land_battle_daily_step(ws, b);
		}
	};
	if(count >= 2)
		parallel::for_each_range(0, count, step);
	else
		step(0, count);

	for(uint32_t i = count; i-- > 0;) {
		auto const b = dcon::land_battle_id::from_index(int32_t(i));
		if(results[i] != battle_result::indecisive && c.land_battle_is_valid(b))
			end_land_battle(ws, b, results[i] == battle_result::attacker_won ? battle_result::attacker_won
																					 : battle_result::defender_won);
	}
}

} // namespace military
