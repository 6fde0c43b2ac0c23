// Pop growth and the estimated changes of militancy, consciousness and literacy.
#include "gamerules/population/pop_moves.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gamerules/population/pop_rule_constants.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace demographics {

namespace {

// The estimates count the day's decay of militancy and consciousness as this share of the old value.
inline constexpr float daily_decay = 0.01f;
// The militancy estimate counts the owner's war exhaustion times this.
inline constexpr float estimated_war_exhaustion_militancy = 0.005f;

// A null key, or one beyond the columns the table holds now, reads as 0 instead of indexing past
// them; keys count from 1, so `key_count()` itself is still a valid key.
float province_key_value(sys::state const& ws, dcon::province_id p, dcon::demographic_key_key k) noexcept {
	auto const& d = ws.container.province.demographics;
	return k && k.value <= d.key_count() ? d.get(p, k) : 0.0f;
}
// The summed key, not a count of the pops: it is as recent as the last recount. Both callers below
// return 0 when it is not positive, before they divide by it.
float nation_total(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& d = ws.container.nation.demographics;
	auto const k = key(total);
	return k.value <= d.key_count() ? d.get(n, k) : 0.0f;
}

// The clergy's share of the province's population; 0 without clergy type or without people, so an
// empty province never turns a pop's estimate into a division by zero.
float clergy_share(sys::state const& ws, dcon::province_id p) noexcept {
	auto const clergy = ws.culture_definitions.clergy;
	if(!clergy)
		return 0.0f;
	// Written as a negated comparison so that a NaN total also takes the early return; `people <=
	// 0.0f` would let it through to the division.
	float const people = province_key_value(ws, p, key(total));
	if(!(people > 0.0f))
		return 0.0f;
	return province_key_value(ws, p, to_key(ws, clergy)) / people;
}

// Reads the pop's own share column, not the sums, so it does not depend on a recount having run.
float ideology_support(sys::state const& ws, dcon::pop_id p, dcon::ideology_id i) noexcept {
	if(!i)
		return 0.0f;
	auto const& d = ws.container.pop.demographics;
	auto const k = pop_key(ws, i);
	return k.value <= d.key_count() ? d.get(p, k) : 0.0f;
}

// Visits every pop in the provinces that n owns, in province list order, then location list order.
template<typename F>
void for_each_owned_pop(sys::state const& ws, dcon::nation_id n, F&& f) {
	// Ownership alone decides which pops count, so colonies are visited too and the callbacks
	// treat them apart. The callers add floats in this order; another order could change the last
	// bits of their results.
	auto const& c = ws.container;
	for(auto po : c.province_ownership_of_nation(n)) {
		auto const prov = dcon::province_id(po);
		for(auto pl : c.pop_location_of_province(prov))
			f(prov, dcon::pop_id(pl));
	}
}

} // namespace

// The result is a fractional number of people and is negative for a shrinking pop; nothing is
// written to the pop.
float get_monthly_pop_increase(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const type = c.pop.poptype[p];
	// The test of `type` keeps a pop without a type from matching when no slave type is defined,
	// as both ids would then be null.
	if(type && type == ws.culture_definitions.slaves)
		return 0.0f;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	float const lr = float(c.province.life_rating[prov]) *
		(1.0f + provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::life_rating));
	// The cap applies to the rating after its modifier. The floor at 0 means that a rating below
	// the minimum adds nothing but leaves `base_popgrowth` whole.
	float const g = std::max((std::min(lr, growth_life_rating_cap) - d.min_life_rating_for_growth) * d.life_rating_growth_bonus, 0.0f) +
		d.base_popgrowth;
	// With `g` positive, life needs below the starvation limit turn the first product negative.
	// The modifiers are added outside that product, so they count in full however hungry the pop
	// is.
	return ((c.pop.life_needs_satisfaction[p] - d.life_need_starvation_limit) * g * growth_life_needs_scale +
			(nations::national_modifier(ws, owner, sys::national_mod_offsets::pop_growth) +
				provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::population_growth)) * growth_modifier_scale) *
		c.pop.size[p];
}

float get_monthly_pop_increase_of_province(sys::state const& ws, dcon::province_id p) noexcept {
	float sum = 0.0f;
	for(auto pl : ws.container.pop_location_of_province(p))
		sum += get_monthly_pop_increase(ws, dcon::pop_id(pl));
	return sum;
}

float get_monthly_pop_increase_of_state(sys::state const& ws, dcon::state_instance_id s) noexcept {
	auto const& c = ws.container;
	auto const owner = c.state_instance_get_nation(s);
	float sum = 0.0f;
	if(!owner)
		return sum;
	// The definition lists the whole region, which several nations may share; the owner test keeps
	// the sum to this instance's part of it.
	for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		auto const prov = dcon::province_id(m);
		if(c.province_ownership.nation[prov] == owner)
			sum += get_monthly_pop_increase_of_province(ws, prov);
	}
	return sum;
}

float get_monthly_pop_increase_of_nation(sys::state const& ws, dcon::nation_id n) noexcept {
	float sum = 0.0f;
	if(!n)
		return sum;
	for(auto po : ws.container.province_ownership_of_nation(n))
		sum += get_monthly_pop_increase_of_province(ws, dcon::province_id(po));
	return sum;
}

// The result is a signed change, not a new militancy, and is not clamped to any range.
float get_estimated_militancy_change(sys::state const& ws, dcon::pop_id p) noexcept {
	using nm = sys::national_mod_offsets;
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	bool const colonial = c.province.is_colonial.get(prov);

	float const e = c.pop.everyday_needs_satisfaction[p] - needs_neutral_point;
	float const l = c.pop.life_needs_satisfaction[p] - needs_neutral_point;
	float const x = c.pop.luxury_needs_satisfaction[p] - needs_neutral_point;

	// Each half is zero on the other side of the neutral point. With `e` at -0.2 the first term is
	// 0 and the second adds 0.2 x `mil_lack_everyday_need`. Below, life needs count only when
	// short and luxury needs only when in surplus.
	float sum = std::max(e, 0.0f) * d.mil_has_everyday_need - std::min(e, 0.0f) * d.mil_lack_everyday_need;
	sum -= std::min(l, 0.0f) * d.mil_no_life_need;
	sum += std::max(x, 0.0f) * d.mil_has_luxury_need;
	if(!c.pop.is_primary_or_accepted_culture.get(p))
		sum += (1.0f + nations::national_modifier(ws, owner, nm::non_accepted_pop_militancy_modifier)) * d.mil_non_accepted;
	sum += c.nation.war_exhaustion[owner] * estimated_war_exhaustion_militancy;
	// The term shrinks as `overseas_penalty` times `spending_level` grows, so paying less of it
	// raises the estimate. Without an owner or a capital it is left out.
	if(owner && c.nation.capital[owner] && provinces::is_overseas(ws, prov))
		sum += (overseas_base - c.nation.overseas_penalty[owner] * c.nation.spending_level[owner]) * overseas_militancy_scale * d.bramo_overseas_mil;
	sum += nations::national_modifier(ws, owner, nm::global_pop_militancy_modifier) +
		provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::pop_militancy_modifier);
	if(!colonial)
		sum += nations::national_modifier(ws, owner, nm::core_pop_militancy_modifier);
	if(!colonial)
		sum += (c.pop.social_reform_desire[p] + c.pop.political_reform_desire[p]) * d.mil_require_reform * reform_desire_militancy;
	// When the ruling party's ideology is the conservative one, the same share counts twice, here
	// and in the ruling party's term.
	sum += ideology_support(ws, p, ws.culture_definitions.conservative) * d.mil_ideology;
	if(auto const ruling = c.nation.ruling_party[owner]; ruling) {
		if(auto const i = c.political_party.ideology[ruling]; i)
			sum += ideology_support(ws, p, i) * d.mil_ruling_party;
	}
	// The decay grows with the current value, so the estimate settles: if the other terms add up
	// to 0.03, it reaches 0 at militancy 3.
	sum -= c.pop.militancy[p] * daily_decay;
	return sum;
}

// An average weighted by pop size: pops of 1000 and 3000 changing by 0.02 and -0.01 give (20 - 30)
// / 4000 = -0.0025.
float get_estimated_consciousness_change(sys::state const& ws, dcon::nation_id n) noexcept {
	using nm = sys::national_mod_offsets;
	auto const& c = ws.container;
	auto const& d = ws.defines;
	float const people = nation_total(ws, n);
	if(!n || !(people > 0.0f))
		return 0.0f;
	float const literacy_impact = 1.0f + nations::national_modifier(ws, n, nm::literacy_con_impact);
	float const plurality = c.nation.plurality[n];
	float const global_mod = nations::national_modifier(ws, n, nm::global_pop_consciousness_modifier);
	float const core_mod = nations::national_modifier(ws, n, nm::core_pop_consciousness_modifier);
	float const non_accepted_mod = nations::national_modifier(ws, n, nm::non_accepted_pop_consciousness_modifier);

	float sum = 0.0f;
	for_each_owned_pop(ws, n, [&](dcon::province_id prov, dcon::pop_id p) {
		bool const colonial = c.province.is_colonial.get(prov);
		// The colonial factor scales the literacy term alone; clergy, luxury goods and modifiers
		// count in full in a colony, which only loses the core modifier.
		float const t = colonial ? d.con_colonial_factor : 1.0f;
		auto const type = c.pop.poptype[p];
		float const clergy_factor = c.pop_type.strata[type] > 0 ? d.con_midrich_clergy : d.con_poor_clergy;
		float delta = literacy_impact * (plurality / plurality_divisor) * d.con_literacy * c.pop.literacy[p] * t / literacy_consciousness_divisor +
			clergy_share(ws, prov) * clergy_factor + d.con_luxury_goods * c.pop.luxury_needs_satisfaction[p] + global_mod +
			provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::pop_consciousness_modifier);
		if(!colonial)
			delta += core_mod;
		if(!c.pop.is_primary_or_accepted_culture.get(p))
			delta += non_accepted_mod;
		delta -= c.pop.consciousness[p] * daily_decay;
		sum += delta * c.pop.size[p];
	});
	return sum / people;
}

float get_estimated_literacy_change(sys::state const& ws, dcon::nation_id n) noexcept {
	using nm = sys::national_mod_offsets;
	auto const& c = ws.container;
	auto const& d = ws.defines;
	float const people = nation_total(ws, n);
	if(!n || !(people > 0.0f))
		return 0.0f;
	float const base = d.base_clergy_for_literacy;
	float const span = d.max_clergy_for_literacy - base;
	// The national part of the formula, grouped as written: spending share, clergy factor, efficiencies.
	float const spending = float(c.nation.education_spending[n]) / 100.0f * c.nation.spending_level[n];
	// The two efficiencies multiply instead of adding: modifiers of 0.1 and 0.2 give 1.1 x 1.2 =
	// 1.32.
	float const efficiency = 1.0f + nations::national_modifier(ws, n, nm::education_efficiency_modifier);
	float const tech = 1.0f + nations::national_modifier(ws, n, nm::education_efficiency);

	float sum = 0.0f;
	for_each_owned_pop(ws, n, [&](dcon::province_id prov, dcon::pop_id p) {
		// The share is placed between the two limits and clamped to 0..1: with limits of 0.01 and
		// 0.04, a share of 0.025 gives 0.5, and anything above 0.04 gives no more than 1.
		float const share = clergy_share(ws, prov);
		// With no room between the two clergy limits the ramp is a step at the lower limit.
		float const s = span > 0.0f ? std::max(std::min((share - base) / span, 1.0f), 0.0f) : (share > base ? 1.0f : 0.0f);
		float const old = c.pop.literacy[p];
		// The clamp comes before the difference is taken, so only the change a pop can still make
		// is counted: at 0.995 with a gain of 0.01 it adds 0.005 per head, and at 1 nothing.
		float const next = std::min(
			std::max(spending * s * efficiency * tech * d.literacy_change_speed * literacy_speed_scale + old, least_literacy), 1.0f);
		sum += (next - old) * c.pop.size[p];
	});
	return sum / people;
}

} // namespace demographics
