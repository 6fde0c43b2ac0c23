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

// Keys are 1-based, so a key equal to the key count is still valid. An invalid key, or one the
// province array does not hold yet, reads as 0 instead of reaching past the array.
float province_key(sys::state const& ws, dcon::province_id p, dcon::demographic_key_key k) noexcept {
	auto const& d = ws.container.province.demographics;
	return k && k.value <= d.key_count() ? d.get(p, k) : 0.0f;
}

// A slice of at most this many blocks is walked on the calling thread. The day's section runs the four
// updates side by side, each on a slice of about 110 blocks in the full world (13 to 44 us of work
// on one worker); as parallel loops they took 30 to 45 us on eight workers, and kept workers from
// the section's longest task.
inline constexpr uint32_t calling_thread_blocks = 256;

// Runs body(pop) for every pop row of the slice; the blocks of a larger slice go to parallel tasks,
// each block touching only its own rows.
template<typename F>
void for_each_row(sys::state const& ws, uint32_t slice, uint32_t slice_count, F const& body) {
	ENGINE_ASSERT(slice_count > 0 && slice < slice_count, "a slice lies below the slice count");
	uint32_t const pop_count = ws.container.pop_size();
	uint32_t const blocks = slice_block_count(pop_count, slice, slice_count);
	auto const walk = [&](size_t first, size_t last) {
		for(size_t j = first; j < last; ++j) {
			// Block j of a slice is block slice + j x slice_count of the table: slice 2 of 30
			// walks blocks 2, 32, 62 and so on. Two slices of the same slice count therefore share
			// no rows.
			uint32_t const row = (slice + uint32_t(j) * slice_count) * rotation_block_size;
			// The table's last block may be partly filled, so its end is cut to the pop count.
			uint32_t const end = std::min(row + rotation_block_size, pop_count);
			for(uint32_t r = row; r < end; ++r)
				body(dcon::pop_id::from_index(int32_t(r)));
		}
	};
	if(blocks <= calling_thread_blocks)
		walk(0, blocks);
	else
		parallel::for_each_range(0, blocks, walk);
}

// The pop's own share for the ideology. It is 0 for an invalid ideology, which is what a nation
// without a ruling party passes in, and for a key the pops' array does not hold.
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
	// December rolls over into January of the next year. The length is then the distance between
	// two firsts of the month, so leap years need no case of their own: February gives 28 or 29.
	int32_t const next_year = today.month == 12 ? today.year + 1 : today.year;
	uint32_t const next_month = today.month == 12 ? 1u : today.month + 1u;
	int32_t const length =
		sys::days_from_civil(next_year, next_month, 1) - sys::days_from_civil(today.year, today.month, 1);
	return month_position{ uint32_t(today.day), uint32_t(length) };
}

uint32_t slice_block_count(uint32_t pop_count, uint32_t slice, uint32_t slice_count) noexcept {
	uint32_t const blocks = (pop_count + rotation_block_size - 1) / rotation_block_size;
	// Counts the blocks whose number leaves the remainder `slice` when divided by slice_count.
	// With 10 blocks and 4 slices, slice 1 has (10 - 1 + 3) / 4 = 3 blocks (1, 5, 9) and slice 2
	// has 11 / 4 = 2 (2, 6). The test comes first because the unsigned subtraction would wrap for
	// a slice beyond the last block.
	return slice < blocks ? (blocks - slice + slice_count - 1) / slice_count : 0;
}

uint32_t rotation_slice(month_position m, pop_work w) noexcept {
	ENGINE_ASSERT(m.days_in_month > 0, "a month has days");
	// Over a month the day runs through every remainder once, so each kind of work visits every
	// slice once. The work's value shifts its slice, which keeps kinds with different values apart
	// on the same day: on day 29 of 30, a value of 3 gives 32 % 30 = slice 2.
	return (m.day + uint32_t(w)) % m.days_in_month;
}

// Both figures are the province's stored sums, not a fresh count of its pops, so the share is as
// old as the last recount of those keys.
float clergy_share(sys::state const& ws, dcon::province_id p) noexcept {
	auto const clergy = ws.culture_definitions.clergy;
	float const people = province_key(ws, p, key(total));
	// Written as a negated comparison so that a NaN total also gives 0, as an empty province does.
	if(!clergy || !(people > 0.0f))
		return 0.0f;
	return province_key(ws, p, to_key(ws, clergy)) / people;
}

float literacy_clergy_factor(sys::state const& ws, float share) noexcept {
	float const base = ws.defines.base_clergy_for_literacy;
	float const span = ws.defines.max_clergy_for_literacy - base;
	// A linear ramp from 0 at the base share to 1 at the maximum: with defines of 0.01 and 0.04, a
	// share of 0.025 gives 0.5. Where the maximum does not exceed the base, the ramp becomes a
	// step at the base, which avoids dividing by zero.
	return span > 0.0f ? clamp_to((share - base) / span, 0.0f, 1.0f) : (share > base ? 1.0f : 0.0f);
}

namespace {

// Needs a valid owner; both callers test for one first. A clergy share at or below the base makes
// the ramp, and with it the whole gain, 0.
float literacy_gain(sys::state const& ws, dcon::pop_id p, dcon::province_id prov, dcon::nation_id owner) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	float const ramp = literacy_clergy_factor(ws, clergy_share(ws, prov));
	float const old = c.pop.literacy[p];
	// The factor 1 - old slows the gain as literacy nears 1. Education spending of 100 at spending
	// level 1 makes the bracket 0.5 + 0.5 = 1, no spending leaves 0.5. The two efficiency
	// modifiers multiply instead of adding: 0.1 and 0.2 make 1.1 x 1.2 = 1.32.
	return d.literacy_change_speed * literacy_speed_scale * ramp *
		(education_base + float(c.nation.education_spending[owner]) / 100.0f * c.nation.spending_level[owner] * education_spending_share) *
		(1.0f + nations::national_modifier(ws, owner, nm::education_efficiency_modifier)) *
		(1.0f + nations::national_modifier(ws, owner, nm::education_efficiency)) * (1.0f - old);
}

// The pop's province and that province's owner.
struct pop_seat {
	dcon::province_id province;
	dcon::nation_id owner;
};
pop_seat seat_of(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	return { prov, ws.container.province_ownership.nation[prov] };
}

dcon::nation_id owner_of(sys::state const& ws, dcon::pop_id p) noexcept {
	return seat_of(ws, p).owner;
}

} // namespace

// Works out each cause of militancy on its own, so that the update and a display of the causes
// rest on the same figures. Callers must check `owned` before they use the sum, since a pop in an
// unowned province returns before any term is worked out.
militancy_terms militancy_terms_of(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const [prov, owner] = seat_of(ws, p);
	militancy_terms t;
	t.owned = bool(owner);
	if(!owner)
		return t;
	float const lux = c.pop.luxury_needs_satisfaction[p];
	float const ev = c.pop.everyday_needs_satisfaction[p];
	float const life = c.pop.life_needs_satisfaction[p];
	auto const ruling = c.nation.ruling_party[owner];
	auto const ruling_ideology = ruling ? c.political_party.ideology[ruling] : dcon::ideology_id{};
	t.luxury = d.mil_has_luxury_need * std::max(lux - needs_neutral_point, 0.0f);
	t.ideology = d.mil_ideology * support_of(ws, p, ws.culture_definitions.conservative);
	t.ruling_party = d.mil_ruling_party * support_of(ws, p, ruling_ideology);
	t.colonial = c.province.is_colonial.get(prov);
	// Colonies get neither the reform term nor the core modifier; sum() tests the same flag before
	// adding them.
	if(!t.colonial) {
		t.reform = reform_desire_militancy * d.mil_require_reform * (c.pop.political_reform_desire[p] + c.pop.social_reform_desire[p]);
		t.core = nations::national_modifier(ws, owner, nm::core_pop_militancy_modifier);
	}
	t.local = provinces::provincial_modifier(ws, prov, pm::pop_militancy_modifier);
	t.global = nations::national_modifier(ws, owner, nm::global_pop_militancy_modifier);
	t.accepted = c.pop.is_primary_or_accepted_culture.get(p);
	// Worked out for accepted pops too, although only the others get the term built from it.
	t.non_accepted_scale = 1.0f + nations::national_modifier(ws, owner, nm::non_accepted_pop_militancy_modifier);
	if(!t.accepted)
		t.non_accepted = t.non_accepted_scale * d.mil_non_accepted;
	// Counts only below the neutral point. The minimum is then negative and the leading minus
	// turns it around: satisfaction 0.3 gives +0.2 x the define.
	t.life = -d.mil_no_life_need * std::min(life - needs_neutral_point, 0.0f);
	// At most one of the two everyday terms differs from 0, as one counts the part above the
	// neutral point and the other the part below it.
	t.everyday_has = d.mil_has_everyday_need * std::max(ev - needs_neutral_point, 0.0f);
	t.everyday_lack = -(d.mil_lack_everyday_need * std::min(ev - needs_neutral_point, 0.0f));
	t.overseas_province = provinces::is_overseas(ws, prov);
	// Penalty x spending level works against the base of 0.5: a penalty of 1 at level 0.5 cancels
	// the term, and at level 1 it becomes 2 x define x -0.5, which is minus the define.
	if(t.overseas_province)
		t.overseas = overseas_militancy_scale * d.bramo_overseas_mil * (overseas_base - c.nation.overseas_penalty[owner] * c.nation.spending_level[owner]);
	t.war_exhaustion = c.nation.war_exhaustion[owner] * d.mil_war_exhaustion;
	return t;
}

// Conditional terms are added under the same flags that militancy_terms_of sets them by. Float
// addition depends on order, so regrouping these lines can change the last bits of the result.
float militancy_terms::sum() const noexcept {
	float delta = luxury + ideology + ruling_party;
	if(!colonial)
		delta += reform + core;
	delta += local + global;
	if(!accepted)
		delta += non_accepted;
	delta += life + everyday_has + everyday_lack;
	if(overseas_province)
		delta += overseas;
	delta += war_exhaustion;
	return delta;
}

consciousness_terms consciousness_terms_of(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const [prov, owner] = seat_of(ws, p);
	consciousness_terms t;
	t.owned = bool(owner);
	if(!owner)
		return t;
	t.colonial = c.province.is_colonial.get(prov);
	// Strata 0 takes the poor define, every other strata the shared one for middle and rich.
	float const clergy_factor = c.pop_type.strata[c.pop.poptype[p]] == 0 ? d.con_poor_clergy : d.con_midrich_clergy;
	t.luxury = d.con_luxury_goods * c.pop.luxury_needs_satisfaction[p];
	t.clergy_share = clergy_share(ws, prov);
	t.clergy = clergy_factor * t.clergy_share;
	// The colonial factor scales the literacy term alone; the luxury and clergy terms count in
	// full in colonies.
	float const f = t.colonial ? d.con_colonial_factor : 1.0f;
	t.plurality = c.nation.plurality[owner];
	t.literacy_impact = 1.0f + nations::national_modifier(ws, owner, nm::literacy_con_impact);
	// With plurality 50, no modifier, a con_literacy of 0.1 and literacy 0.4 outside a colony,
	// this is 5 x 0.1 x 0.4 / 10 = 0.02.
	t.literacy = (t.plurality / plurality_divisor) * t.literacy_impact * d.con_literacy * c.pop.literacy[p] * f /
		literacy_consciousness_divisor;
	if(!t.colonial)
		t.core = nations::national_modifier(ws, owner, nm::core_pop_consciousness_modifier);
	t.global = nations::national_modifier(ws, owner, nm::global_pop_consciousness_modifier);
	t.local = provinces::provincial_modifier(ws, prov, pm::pop_consciousness_modifier);
	t.accepted = c.pop.is_primary_or_accepted_culture.get(p);
	if(!t.accepted)
		t.non_accepted = nations::national_modifier(ws, owner, nm::non_accepted_pop_consciousness_modifier);
	return t;
}

float consciousness_terms::sum() const noexcept {
	float delta = luxury + clergy;
	delta += literacy;
	if(!colonial)
		delta += core;
	delta += global + local;
	if(!accepted)
		delta += non_accepted;
	return delta;
}

// The change before clamping, so it can exceed what next_militancy applies: at 9.95 with a sum of
// 0.5 it reports +0.4005, while the value stops at 10. Without an owner it is -m, matching the
// reset to 0.
float militancy_change(sys::state const& ws, dcon::pop_id p) noexcept {
	float const m = ws.container.pop.militancy[p];
	auto const t = militancy_terms_of(ws, p);
	return t.owned ? (daily_retention * m + t.sum()) - m : -m;
}
// The 1% lost each time balances a steady sum at 100 times that sum: 0.05 holds militancy at 5.
float next_militancy(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const t = militancy_terms_of(ws, p);
	return t.owned ? clamp_to(daily_retention * ws.container.pop.militancy[p] + t.sum(), 0.0f, 10.0f) : 0.0f;
}
float consciousness_change(sys::state const& ws, dcon::pop_id p) noexcept {
	float const v = ws.container.pop.consciousness[p];
	auto const t = consciousness_terms_of(ws, p);
	return t.owned ? (daily_retention * v + t.sum()) - v : -v;
}
float next_consciousness(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const t = consciousness_terms_of(ws, p);
	return t.owned ? clamp_to(daily_retention * ws.container.pop.consciousness[p] + t.sum(), 0.0f, 10.0f) : 0.0f;
}
// Also unclamped, so near the least literacy or 1 it can differ from the step next_literacy takes.
float literacy_change(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	return owner ? literacy_gain(ws, p, prov, owner) : 0.0f;
}
float next_literacy(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const prov = ws.container.pop_get_province(p);
	auto const owner = ws.container.province_ownership.nation[prov];
	float const old = ws.container.pop.literacy[p];
	// An unowned province leaves literacy as it was, where militancy and consciousness drop to 0.
	return owner ? clamp_to(old + literacy_gain(ws, p, prov, owner), least_literacy, 1.0f) : old;
}

growth_terms growth_terms_of(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	growth_terms t;
	auto const slaves = ws.culture_definitions.slaves;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	auto const type = c.pop.poptype[p];
	// The slave type is tested for validity first; otherwise, with no such type defined, a pop
	// without a type would compare equal to it and stop growing.
	if(!owner || (slaves && type == slaves))
		return t;
	t.grows = true;
	// The modifier applies before the cap: a rating of 35 with +0.2 gives 42 and counts as 40.
	t.life_rating = std::min(float(c.province.life_rating[prov]) *
			(1.0f + provinces::provincial_modifier(ws, prov, pm::life_rating)), growth_life_rating_cap);
	// The bonus is floored at 0 before the base growth is added, so a rating under the minimum
	// still leaves the base.
	t.rating_bonus = std::max(d.life_rating_growth_bonus * (t.life_rating - d.min_life_rating_for_growth), 0.0f) + d.base_popgrowth;
	// Negative below the starvation limit, which turns the needs part into shrinkage when the
	// rating bonus is positive.
	t.needs = c.pop.life_needs_satisfaction[p] - d.life_need_starvation_limit;
	t.local = provinces::provincial_modifier(ws, prov, pm::population_growth);
	t.national = nations::national_modifier(ws, owner, nm::pop_growth);
	return t;
}

float growth_terms::needs_part() const noexcept {
	// A bonus of 0.002 with needs 0.1 above the limit gives 0.002 x 0.1 x 4 = 0.0008, or 8 people
	// in a pop of 10,000.
	return rating_bonus * needs * growth_life_needs_scale;
}

float growth_terms::sum() const noexcept {
	return grows ? needs_part() + (local + national) * growth_modifier_scale : 0.0f;
}

float growth_per_person(sys::state const& ws, dcon::pop_id p) noexcept {
	return growth_terms_of(ws, p).sum();
}
float next_size(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const slaves = ws.culture_definitions.slaves;
	float const size = c.pop.size[p];
	// Returning here does more than skip zero growth: it also keeps the size limit from cutting a
	// pop that does not grow.
	if(!owner_of(ws, p) || (slaves && c.pop.poptype[p] == slaves))
		return size;
	return clamp_to(size + size * growth_per_person(ws, p), 0.0f, max_pop_size);
}

void update_militancy(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.militancy[p] = next_militancy(ws, p); });
}

// next_consciousness reads the pop's literacy, which update_literacy writes. When both run at the
// same time they must be given different slices of the same slice count, or one would read a row
// the other is writing.
void update_consciousness(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.consciousness[p] = next_consciousness(ws, p); });
}

void update_literacy(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.literacy[p] = next_literacy(ws, p); });
}

// Only the pops' sizes change here. The province totals that clergy_share reads keep their old
// values until the demographic sums are next recomputed.
void grow_pops(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	auto& c = ws.container;
	for_each_row(ws, slice, slice_count, [&](dcon::pop_id p) { c.pop.size[p] = next_size(ws, p); });
}

} // namespace demographics
