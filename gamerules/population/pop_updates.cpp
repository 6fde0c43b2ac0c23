// The per-pop updates of the monthly rotation: militancy, consciousness, literacy and growth, each on
// one slice of the pops. Every body writes only the rows of its own slice, block by block.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/dates.hpp"
#include "core/state.hpp"
#include "gamerules/population/pop_changes.hpp"
#include "gamerules/population/pop_day.hpp"
#include "gamerules/population/pop_rule_constants.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace demographics {

namespace {

// Each day militancy and consciousness keep this share of their old value before the day's change is added.
inline constexpr float daily_retention = 0.99f;
// Literacy growth is scaled by (this + the education spending share x the spending level x ...
inline constexpr float education_base = 0.5f;
// ... this).
inline constexpr float education_spending_share = 0.5f;
// Growth never takes a pop above this many people.
inline constexpr float max_pop_size = 4'000'000.0f;

using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;

float province_key(sys::state const& ws, dcon::province_id p, dcon::demographic_key_key k) noexcept {
	auto const& d = ws.container.province.demographics;
	return k && k.value <= d.key_count() ? d.get(p, k) : 0.0f;
}

// Runs body(pop) for every pop row of the slice; blocks go to parallel tasks, each block touching only
// its own rows.
template<typename F>
void for_each_row(sys::state const& ws, uint32_t slice, uint32_t slice_count, F const& body) {
	ENGINE_ASSERT(slice_count > 0 && slice < slice_count, "a slice lies below the slice count");
	uint32_t const pop_count = ws.container.pop_size();
	uint32_t const blocks = slice_block_count(pop_count, slice, slice_count);
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		for(size_t j = first; j < last; ++j) {
			uint32_t const row = (slice + uint32_t(j) * slice_count) * rotation_block_size;
			uint32_t const end = std::min(row + rotation_block_size, pop_count);
			for(uint32_t r = row; r < end; ++r)
				body(dcon::pop_id::from_index(int32_t(r)));
		}
	});
}

float support_of(sys::state const& ws, dcon::pop_id p, dcon::ideology_id i) noexcept {
	if(!i)
		return 0.0f;
	auto const& d = ws.container.pop.demographics;
	auto const k = pop_key(ws, i);
	return k.value <= d.key_count() ? d.get(p, k) : 0.0f;
}

float clamp_to(float v, float lo, float hi) noexcept {
	return std::min(std::max(v, lo), hi);
}

} // namespace

month_position month_position_of(sys::state const& ws) noexcept {
	auto const today = ws.current_date.to_ymd(ws.start_date);
	int32_t const next_year = today.month == 12 ? today.year + 1 : today.year;
	uint32_t const next_month = today.month == 12 ? 1u : today.month + 1u;
	int32_t const length =
		sys::days_from_civil(next_year, next_month, 1) - sys::days_from_civil(today.year, today.month, 1);
	return month_position{ uint32_t(today.day), uint32_t(length) };
}

uint32_t slice_block_count(uint32_t pop_count, uint32_t slice, uint32_t slice_count) noexcept {
	uint32_t const blocks = (pop_count + rotation_block_size - 1) / rotation_block_size;
	return slice < blocks ? (blocks - slice + slice_count - 1) / slice_count : 0;
}

uint32_t rotation_slice(month_position m, pop_work w) noexcept {
	ENGINE_ASSERT(m.days_in_month > 0, "a month has days");
	return (m.day + uint32_t(w)) % m.days_in_month;
}

float clergy_share(sys::state const& ws, dcon::province_id p) noexcept {
	auto const clergy = ws.culture_definitions.clergy;
	float const people = province_key(ws, p, key(total));
	if(!clergy || !(people > 0.0f))
		return 0.0f;
	return province_key(ws, p, to_key(ws, clergy)) / people;
}

float literacy_clergy_factor(sys::state const& ws, float share) noexcept {
	float const base = ws.defines.base_clergy_for_literacy;
	float const span = ws.defines.max_clergy_for_literacy - base;
	return span > 0.0f ? clamp_to((share - base) / span, 0.0f, 1.0f) : (share > base ? 1.0f : 0.0f);
}

namespace {

// The day's militancy term of an owned pop, added to the retained share of its militancy.
float militancy_term(sys::state const& ws, dcon::pop_id p, dcon::province_id prov, dcon::nation_id owner) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	float const lux = c.pop.luxury_needs_satisfaction[p];
	float const ev = c.pop.everyday_needs_satisfaction[p];
	float const life = c.pop.life_needs_satisfaction[p];
	auto const ruling = c.nation.ruling_party[owner];
	auto const ruling_ideology = ruling ? c.political_party.ideology[ruling] : dcon::ideology_id{};

	float delta = d.mil_has_luxury_need * std::max(lux - needs_neutral_point, 0.0f) +
		d.mil_ideology * support_of(ws, p, ws.culture_definitions.conservative) +
		d.mil_ruling_party * support_of(ws, p, ruling_ideology);
	if(!c.province.is_colonial.get(prov)) {
		delta += reform_desire_militancy * d.mil_require_reform * (c.pop.political_reform_desire[p] + c.pop.social_reform_desire[p]) +
			nations::national_modifier(ws, owner, nm::core_pop_militancy_modifier);
	}
	delta += provinces::provincial_modifier(ws, prov, pm::pop_militancy_modifier) +
		nations::national_modifier(ws, owner, nm::global_pop_militancy_modifier);
	if(!c.pop.is_primary_or_accepted_culture.get(p))
		delta += (1.0f + nations::national_modifier(ws, owner, nm::non_accepted_pop_militancy_modifier)) *
			d.mil_non_accepted;
	delta += -d.mil_no_life_need * std::min(life - needs_neutral_point, 0.0f) + d.mil_has_everyday_need * std::max(ev - needs_neutral_point, 0.0f) -
		d.mil_lack_everyday_need * std::min(ev - needs_neutral_point, 0.0f);
	if(provinces::is_overseas(ws, prov))
		delta += overseas_militancy_scale * d.bramo_overseas_mil * (overseas_base - c.nation.overseas_penalty[owner] * c.nation.spending_level[owner]);
	delta += c.nation.war_exhaustion[owner] * d.mil_war_exhaustion;
	return delta;
}

float consciousness_term(sys::state const& ws, dcon::pop_id p, dcon::province_id prov, dcon::nation_id owner) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	bool const colonial = c.province.is_colonial.get(prov);
	float const clergy_factor = c.pop_type.strata[c.pop.poptype[p]] == 0 ? d.con_poor_clergy : d.con_midrich_clergy;
	float delta = d.con_luxury_goods * c.pop.luxury_needs_satisfaction[p] + clergy_factor * clergy_share(ws, prov);
	float const f = colonial ? d.con_colonial_factor : 1.0f;
	delta += (c.nation.plurality[owner] / plurality_divisor) *
		(1.0f + nations::national_modifier(ws, owner, nm::literacy_con_impact)) * d.con_literacy *
		c.pop.literacy[p] * f / literacy_consciousness_divisor;
	if(!colonial)
		delta += nations::national_modifier(ws, owner, nm::core_pop_consciousness_modifier);
	delta += nations::national_modifier(ws, owner, nm::global_pop_consciousness_modifier) +
		provinces::provincial_modifier(ws, prov, pm::pop_consciousness_modifier);
	if(!c.pop.is_primary_or_accepted_culture.get(p))
		delta += nations::national_modifier(ws, owner, nm::non_accepted_pop_consciousness_modifier);
	return delta;
}

float literacy_gain(sys::state const& ws, dcon::pop_id p, dcon::province_id prov, dcon::nation_id owner) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	float const ramp = literacy_clergy_factor(ws, clergy_share(ws, prov));
	float const old = c.pop.literacy[p];
	return d.literacy_change_speed * literacy_speed_scale * ramp *
		(education_base + float(c.nation.education_spending[owner]) / 100.0f * c.nation.spending_level[owner] * education_spending_share) *
		(1.0f + nations::national_modifier(ws, owner, nm::education_efficiency_modifier)) *
		(1.0f + nations::national_modifier(ws, owner, nm::education_efficiency)) * (1.0f - old);
}

dcon::nation_id owner_of(sys::state const& ws, dcon::pop_id p) noexcept {
	return ws.container.province_ownership.nation[ws.container.pop_get_province(p)];
}

} // namespace

float militancy_change(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	float const m = ws.container.pop.militancy[p];
	return owner ? (daily_retention * m + militancy_term(ws, p, prov, owner)) - m : -m;
}
float next_militancy(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	if(!owner)
		return 0.0f;
	return clamp_to(daily_retention * ws.container.pop.militancy[p] + militancy_term(ws, p, prov, owner), 0.0f, 10.0f);
}
float consciousness_change(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	float const v = ws.container.pop.consciousness[p];
	return owner ? (daily_retention * v + consciousness_term(ws, p, prov, owner)) - v : -v;
}
float next_consciousness(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	if(!owner)
		return 0.0f;
	return clamp_to(daily_retention * ws.container.pop.consciousness[p] + consciousness_term(ws, p, prov, owner), 0.0f, 10.0f);
}
float literacy_change(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	return owner ? literacy_gain(ws, p, prov, owner) : 0.0f;
}
float next_literacy(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	float const old = ws.container.pop.literacy[p];
	return owner ? clamp_to(old + literacy_gain(ws, p, prov, owner), least_literacy, 1.0f) : old;
}

float growth_per_person(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const slaves = ws.culture_definitions.slaves;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	auto const type = c.pop.poptype[p];
	if(!owner || (slaves && type == slaves))
		return 0.0f;
	float const rating = std::min(float(c.province.life_rating[prov]) *
			(1.0f + provinces::provincial_modifier(ws, prov, pm::life_rating)), growth_life_rating_cap);
	return (std::max(d.life_rating_growth_bonus * (rating - d.min_life_rating_for_growth), 0.0f) +
			   d.base_popgrowth) *
			(c.pop.life_needs_satisfaction[p] - d.life_need_starvation_limit) * growth_life_needs_scale +
		(provinces::provincial_modifier(ws, prov, pm::population_growth) +
			nations::national_modifier(ws, owner, nm::pop_growth)) *
			growth_modifier_scale;
}
float next_size(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const slaves = ws.culture_definitions.slaves;
	float const size = c.pop.size[p];
	if(!owner_of(ws, p) || (slaves && c.pop.poptype[p] == slaves))
		return size;
	return clamp_to(size + size * growth_per_person(ws, p), 0.0f, max_pop_size);
}

void update_militancy(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.militancy[p] = next_militancy(ws, p); });
}

void update_consciousness(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.consciousness[p] = next_consciousness(ws, p); });
}

void update_literacy(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.literacy[p] = next_literacy(ws, p); });
}

void grow_pops(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.size[p] = next_size(ws, p); });
}

} // namespace demographics
