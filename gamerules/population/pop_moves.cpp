// Promotion, assimilation, migration and emigration of pops: estimates, destination draws and the
// receiving pop.
#include "gamerules/population/pop_moves.hpp"

#include <algorithm>
#include <cmath>

#include "core/dates.hpp"
#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/population/pop_rule_constants.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace demographics {

namespace {

// Passed to the evaluator for a slot the caller has nothing to put in, here the last argument of
// each modifier call.
constexpr int32_t no_slot = -1;
// Compared with pop_type.strata; pops at this strata take no part in colonial migration.
constexpr uint8_t rich_strata = 2;

dcon::nation_id owner_of_pop(sys::state const& ws, dcon::pop_id p) noexcept {
	return ws.container.province_ownership.nation[ws.container.pop_get_province(p)];
}

// A pop chance value modifier of the pop types file for the pop; a chance the file left out is 0.
float chance(sys::state const& ws, dcon::value_modifier_key m, dcon::pop_id p) noexcept {
	// The pop's row fills both leading slots, so conditions on either of them read this same pop.
	return m ? trigger::evaluate_additive_modifier(ws, m, p.index(), p.index(), no_slot) : 0.0f;
}

// A special type the definitions left out is null and matches nothing; without the first test a
// null t would equal it.
bool is_type(dcon::pop_type_id t, dcon::pop_type_id special) noexcept {
	return special && t == special;
}

// min(ceil(a), size): a whole number of people, never more than the pop holds.
float whole_amount(float a, float size) noexcept {
	// Any positive fraction rounds up to one person: 0.2 from a pop of 1000 gives 1. The size
	// bound matters for tiny pops: 0.1 from a pop of 0.5 rounds to 1 and is cut back to 0.5.
	return std::min(std::ceil(a), size);
}

bool is_state_capital(sys::state const& ws, dcon::province_id p) noexcept {
	auto const s = ws.container.province.state_membership[p];
	// A province outside any state is no capital, so types limited to state capitals can't go
	// there.
	return s && ws.container.state_instance.capital[s] == p;
}

// The promotion and demotion chances of a pop with its state's focus applied.
struct promotion_chances {
	float up = 0.0f;
	float down = 0.0f;
	dcon::pop_type_id focus_type;
	float focus_amount = 0.0f;
};
// Evaluates both chances first, then lets the focus of the pop's state change one of them. The
// caller decides the direction by comparing the two, so a focus can turn a promotion into a
// demotion.
promotion_chances get_promotion_chances(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	promotion_chances r;
	r.up = chance(ws, ws.culture_definitions.promotion_chance, p);
	r.down = chance(ws, ws.culture_definitions.demotion_chance, p);
	auto const focus = c.state_instance.owner_focus[c.province.state_membership[c.pop_get_province(p)]];
	r.focus_type = c.national_focus.promotion_type[focus];
	if(r.focus_type) {
		r.focus_amount = c.national_focus.promotion_amount[focus];
		auto const type = c.pop.poptype[p];
		// The order of the cases matters: the pop's own type is ruled out first, so the last case
		// covers other types of the same or a higher strata. With up 0.03, down 0.01 and a focus
		// of 0.05, a lower strata focus gives down 0.06 and the pop demotes; an equal or higher
		// one gives up 0.08 and it promotes.
		if(type == r.focus_type)
			r.up = 0.0f;
		else if(c.pop_type.strata[r.focus_type] < c.pop_type.strata[type])
			r.down += r.focus_amount;
		else
			r.up += r.focus_amount;
	}
	return r;
}

// The additive value of the pop type's promotion entry into `target`; no value without an entry.
bool promotion_weight(sys::state const& ws, dcon::pop_id p, dcon::pop_type_id target, float& value) noexcept {
	auto const& table = ws.container.pop_type.promotion;
	auto const from = ws.container.pop.poptype[p];
	// Id values count from 1, so the last key of the table has a value equal to key_count;
	// anything above lies outside the table and must not be looked up.
	if(!target || target.value > table.key_count())
		return false;
	auto const m = table.get(from, target);
	if(!m)
		return false;
	// Written only when an entry exists. A result of 0 with an entry differs from no entry: a
	// focus amount may lift the first above 0, but can't open a way for the second.
	value = trigger::evaluate_additive_modifier(ws, m, p.index(), p.index(), no_slot);
	return true;
}

// Candidate weights of the province draws, kept for the walk of the first provinces so that most
// draws evaluate each weight once; the rest are evaluated again, with the same result.
constexpr uint32_t kept_weights = 256;

// How the candidates' weights are evaluated: with the parts that no candidate changes kept and four
// candidates at a time (shared), or every condition for every candidate (plain, the reference). Both
// give the same weights.
enum class weighing : uint8_t { shared, plain };

// The multiplicative weights of `count` (1 to 4) candidates of a walk, lane by lane.
template<weighing how>
ve::fp_vector candidate_weights(sys::state const& ws, trigger::candidate_modifier& weights, dcon::value_modifier_key w,
	dcon::pop_id p, int32_t const* rows, uint32_t count) noexcept {
	// Lanes past `count` keep -1, which stands for no candidate. Callers read only the first
	// `count` lanes of the result, so what the others hold has no effect.
	int32_t lanes[4] = {-1, -1, -1, -1};
	for(uint32_t k = 0; k < count; ++k)
		lanes[k] = rows[k];
	if constexpr(how == weighing::shared) {
		return weights.weights(ve::int_vector(lanes[0], lanes[1], lanes[2], lanes[3]));
	} else {
		float m[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		// Only the used lanes are evaluated, one candidate after the other; the unused ones stay
		// 0.
		for(uint32_t k = 0; k < count; ++k)
			m[k] = trigger::evaluate_multiplicative_modifier(ws, w, lanes[k], p.index(), no_slot);
		return ve::fp_vector(m[0], m[1], m[2], m[3]);
	}
}

// The weights of one pop's candidates, starting from the cache's shared answers where one is given.
trigger::candidate_modifier make_weights(sys::state const& ws, dcon::value_modifier_key w, dcon::pop_id p, bool same_owner,
	int32_t candidate_set, trigger::shared_answers* cache) noexcept {
	// The candidate set matters only to shared answers, so it is passed only along with a cache.
	if(cache)
		return trigger::candidate_modifier(ws, w, p.index(), same_owner, candidate_set, *cache);
	return trigger::candidate_modifier(ws, w, p.index(), no_slot, same_owner);
}

// Draws one of n's provinces with a chance in proportion to its weight. A first walk weighs the
// candidates and sums them, a second subtracts each share from a random number until it falls
// below 0. Both walks must see the same provinces in the same order with the same weights, or the
// shares would not fit the sum. Returns a null id when the type has no target modifier, n is null
// or no weight is positive.
template<weighing how, typename Candidate>
dcon::province_id draw_province(sys::state const& ws, dcon::nation_id n, dcon::pop_id p, uint32_t draw_value,
	trigger::shared_answers* cache, Candidate&& is_candidate) noexcept {
	auto const& c = ws.container;
	auto const type = c.pop.poptype[p];
	auto const w = c.pop_type.migration_target[type];
	if(!w || !n)
		return dcon::province_id{};
	bool const capital_only = c.pop_type.state_capital_only.get(type);
	// Every candidate is a province of n: the scopes to the owner see n alone.
	auto weights = make_weights(ws, w, p, true, n.index(), cache);
	// The cheap tests that need no modifier, made before weighing. A type bound to state capitals
	// passes only provinces that are the capital of their state.
	auto take = [&](int32_t row) {
		auto const prov = dcon::province_id::from_index(row);
		return is_candidate(prov) && !(capital_only && !is_state_capital(ws, prov));
	};
	auto weight_from = [&](dcon::province_id prov, float m) {
		// The attraction modifier scales the conditions' weight: 0.25 with a weight of 2 gives
		// 2.5. A modifier below -1 would turn it negative, which counts as 0 so that it can't
		// reduce the sum.
		float const v = (1.0f + provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::immigrant_attract)) * m;
		return v > 0.0f ? v : 0.0f;
	};
	// Weighs a single province again in the second walk, for positions beyond the kept ones. It
	// must agree with weigh_block, so it makes the same `take` test and goes through weight_from
	// as well.
	auto weight_of = [&](dcon::province_id prov) {
		if(!take(prov.index()))
			return 0.0f;
		float const m = how == weighing::shared ? weights.weight(prov.index())
												: trigger::evaluate_multiplicative_modifier(ws, w, prov.index(), p.index(), no_slot);
		return weight_from(prov, m);
	};

	// The candidates that `take` accepts are weighed four at a time in list order (the others weigh
	// 0), and summed in list order.
	float kept[kept_weights];
	auto const owned = c.province_ownership_of_nation(n);
	float sum = 0.0f;
	int32_t rows[4];
	uint32_t at[4];
	uint32_t count = 0;
	// Weighs the provinces gathered so far and empties the block. `at` holds each one's position
	// in the owned list, since rejected provinces leave gaps between the rows of a block.
	auto weigh_block = [&] {
		auto const m = candidate_weights<how>(ws, weights, w, p, rows, count);
		for(uint32_t k = 0; k < count; ++k) {
			float const v = weight_from(dcon::province_id::from_index(rows[k]), m[int32_t(k)]);
			if(at[k] < kept_weights)
				kept[at[k]] = v;
			sum += v;
		}
		count = 0;
	};
	for(uint32_t i = 0; i < owned.size(); ++i) {
		int32_t const row = dcon::province_id(owned[i]).index();
		if(!take(row)) {
			// The array starts uninitialised and the second walk reads every kept position, so a
			// rejected province needs its 0 written here.
			if(i < kept_weights)
				kept[i] = 0.0f;
			continue;
		}
		rows[count] = row;
		at[count] = i;
		if(++count == 4)
			weigh_block();
	}
	// The last block may hold one to three candidates; without this call they would be missing
	// from both the sum and the kept weights.
	if(count > 0)
		weigh_block();
	// Written as a negation so that a sum that is not a number also ends here, before the division
	// by it.
	if(!(sum > 0.0f))
		return dcon::province_id{};
	// The low 16 bits give a number from 0 up to 65535/65536, never 1.
	float r = float(rng::random64(ws, draw_value) & 0xFFFF) / 65536.0f;
	for(uint32_t i = 0; i < owned.size(); ++i) {
		float const v = i < kept_weights ? kept[i] : weight_of(dcon::province_id(owned[i]));
		// Passing over a weight of 0 keeps such a province from being chosen.
		if(v <= 0.0f)
			continue;
		// With weights 1, 0 and 3 the sum is 4. A draw of 0.5 becomes 0.25 after the first, skips
		// the second and falls to -0.5 at the third, which is returned. A draw of exactly 0.25
		// reaches 0 at the first and goes on, so each share includes its lower end and not its
		// upper.
		r -= v / sum;
		if(r < 0.0f)
			return dcon::province_id(owned[i]);
	}
	// Reached when rounding in the subtractions leaves r at 0 or above after the last weight; the
	// pop then has no target.
	return dcon::province_id{};
}

// Pops are visited in blocks of 16 rows once a calendar month; the blocks of slice s are s, s + D,
// s + 2D, ... in a month of D days, and on day d the work of offset k takes slice (d + k) mod D.
constexpr uint32_t rotation_block = 16;
// Must equal pop_work::emigration, as rotation_block must equal rotation_block_size; otherwise the
// dates computed below would miss the day the work is done.
constexpr uint32_t emigration_offset = 10;

// Counts the days between the first of this month and the first of the next, so leap years come
// from the calendar function; December steps into January of the next year.
int32_t days_in_month(int32_t year, uint32_t month) noexcept {
	int32_t const next_year = month == 12 ? year + 1 : year;
	uint32_t const next_month = month == 12 ? 1 : month + 1;
	return sys::days_from_civil(next_year, next_month, 1) - sys::days_from_civil(year, month, 1);
}
// The day of a month of `length` days on which the block's emigration is processed (1 to length).
int32_t emigration_day_of_month(uint32_t block, int32_t length) noexcept {
	uint32_t const d = uint32_t(length);
	// Solves (day + offset) mod d = block mod d for the day. Adding d before subtracting keeps the
	// unsigned value from wrapping below 0. Block 3 in a month of 30 days gives (3 + 30 - 10) mod
	// 30 = 23, and (23 + 10) mod 30 is 3 again.
	uint32_t const day = (block % d + d - emigration_offset % d) % d;
	// Days run from 1, so a remainder of 0 means the last day: block 10 in a month of 30 days
	// falls on day 30.
	return day == 0 ? length : int32_t(day);
}
// The date, today or later, on which the daily update processes the pop's emigration.
sys::date emigration_date(sys::state const& ws, dcon::pop_id p) noexcept {
	uint32_t const block = uint32_t(p.index()) / rotation_block;
	auto const today = ws.current_date.to_ymd(ws.start_date);
	int32_t const length = days_in_month(today.year, today.month);
	int32_t const day = emigration_day_of_month(block, length);
	// Today still counts as ahead, giving a distance of 0.
	if(day >= int32_t(today.day))
		return ws.current_date + (day - int32_t(today.day));
	// The next month's day is worked out with that month's own length, because the slices change
	// with it. On 28 January block 3 has had its day, the 24th; in a February of 28 days it comes
	// on the 21st, so the date is 31 - 28 + 21 = 24 days ahead.
	int32_t const next_year = today.month == 12 ? today.year + 1 : today.year;
	uint32_t const next_month = today.month == 12 ? 1 : today.month + 1u;
	int32_t const next_day = emigration_day_of_month(block, days_in_month(next_year, next_month));
	return ws.current_date + (length - int32_t(today.day) + next_day);
}

} // namespace

// Covers both directions, and the result is positive for a demotion too;
// estimated_type_change_is_promotion tells which one it is.
float get_estimated_promotion(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const ch = get_promotion_chances(ws, p);
	if(ch.up <= 0.0f && ch.down <= 0.0f)
		return 0.0f;
	// Administrative efficiency slows or speeds promotion only. The larger chance is taken, and as
	// at least one is above 0 here, the chosen one is positive.
	float const rate = ch.down <= ch.up ? ch.up * c.nation.administrative_efficiency[owner_of_pop(ws, p)] : ch.down;
	float const size = c.pop.size[p];
	return whole_amount(size * rate * ws.defines.promotion_scale, size);
}

bool estimated_type_change_is_promotion(sys::state const& ws, dcon::pop_id p) noexcept {
	// Also true when both chances are 0, so the answer means something only for a pop whose
	// estimated promotion is above 0.
	auto const ch = get_promotion_chances(ws, p);
	return ch.down <= ch.up;
}

float get_estimated_assimilation(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const prov = c.pop_get_province(p);
	// Slaves keep their culture, and a pop of a primary or accepted culture has nothing to change.
	if(is_type(c.pop.poptype[p], ws.culture_definitions.slaves) || c.pop.is_primary_or_accepted_culture.get(p))
		return 0.0f;
	// Both conditions are needed: an overseas province that is no colony, or a colony that is not
	// overseas, still assimilates.
	if(c.province.is_colonial.get(prov) && provinces::is_overseas(ws, prov))
		return 0.0f;
	auto const owner = c.province_ownership.nation[prov];
	float const size = c.pop.size[p];
	// Each factor is held at 0 or above on its own. Otherwise two negative ones would multiply to
	// a positive number of people.
	float a = std::max(1.0f + provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::assimilation_rate), 0.0f) *
		ws.defines.assimilation_scale *
		std::max(1.0f + nations::national_modifier(ws, owner, sys::national_mod_offsets::global_assimilation_rate), 0.0f) *
		std::max(chance(ws, ws.culture_definitions.assimilation_chance, p), 0.0f) * size;
	auto const culture = c.pop.culture[p];
	// Cultures whose group is not marked overseas assimilate more slowly, by this divisor.
	if(!c.culture_group.is_overseas.get(c.culture_get_group(culture)))
		a /= assimilation_group_divisor;
	// Each core held by an identity with the pop's culture divides the amount further, so a
	// culture holds out longer where it has a core.
	for(auto core : c.core_of_province(prov)) {
		if(c.national_identity.primary_culture[c.core.identity[core]] == culture)
			a /= assimilation_core_divisor;
	}
	// The threshold is tested before rounding up; afterwards any small fraction would already
	// count as a whole person.
	return a < least_planned_move ? 0.0f : whole_amount(a, size);
}

float get_estimated_internal_migration(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const prov = c.pop_get_province(p);
	// Only free pops of non-colonial provinces move this way, matching migration_target, which
	// also offers only non-colonial provinces.
	if(c.province.is_colonial.get(prov) || is_type(c.pop.poptype[p], ws.culture_definitions.slaves))
		return 0.0f;
	float const size = c.pop.size[p];
	float const a = std::max(chance(ws, ws.culture_definitions.migration_chance, p), 0.0f) * size *
		std::max(1.0f + provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::immigrant_push), 0.0f) *
		ws.defines.immigration_scale;
	return a <= 0.0f ? 0.0f : whole_amount(a, size);
}

float get_estimated_colonial_migration(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	auto const type = c.pop.poptype[p];
	// The owner is tested first because its colonial flag and, later, its migration modifier are
	// read through it.
	if(!owner || !c.nation.is_colonial_nation.get(owner))
		return 0.0f;
	// Rich pops, slaves and both kinds of factory worker stay, and so do pops already living in a
	// colony.
	if(c.pop_type.strata[type] == rich_strata || c.province.is_colonial.get(prov) || is_type(type, cd.slaves) ||
		is_type(type, cd.primary_factory_worker) || is_type(type, cd.secondary_factory_worker))
		return 0.0f;
	float const size = c.pop.size[p];
	float const a = std::max(chance(ws, cd.colonialmigration_chance, p), 0.0f) * size *
		std::max(1.0f + provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::immigrant_push), 0.0f) *
		std::max(1.0f + nations::national_modifier(ws, owner, sys::national_mod_offsets::colonial_migration), 0.0f) *
		ws.defines.immigration_scale;
	return a <= 0.0f ? 0.0f : whole_amount(a, size);
}

float get_estimated_emigration(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	// An unowned province has no emigrants; neither do uncivilized nations, colonies or slaves.
	if(!owner || !c.nation.is_civilized.get(owner) || c.province.is_colonial.get(prov) ||
		is_type(c.pop.poptype[p], ws.culture_definitions.slaves))
		return 0.0f;
	if(!c.culture_group.is_overseas.get(c.culture_get_group(c.pop.culture[p])))
		return 0.0f;
	float const size = c.pop.size[p];
	float const m = 1.0f + provinces::provincial_modifier(ws, prov, sys::provincial_mod_offsets::immigrant_push);
	// The push modifier counts twice when above 1 and once below: m = 1.5 gives 1.5 * 1.5 = 2.25,
	// m = 0.5 gives 0.5 * 1 = 0.5, and a negative m gives 0.
	float const a = std::max(chance(ws, ws.culture_definitions.emigration_chance, p), 0.0f) * size * std::max(m, 0.0f) *
		std::max(m, 1.0f) * ws.defines.immigration_scale;
	return a <= 0.0f ? 0.0f : whole_amount(a, size);
}

// Estimates the net change in n's pops of type t. Pops already of that type give their growth less
// those who change type or emigrate; every other pop gives the part of its movers expected to
// become t. Destinations are not drawn: movers are split by weight, so the result may hold
// fractions.
float get_estimated_type_change(sys::state const& ws, dcon::nation_id n, dcon::pop_type_id t) noexcept {
	auto const& c = ws.container;
	if(!n || !t)
		return 0.0f;
	float const admin = c.nation.administrative_efficiency[n];
	float inflow = 0.0f;
	float outflow = 0.0f;
	for(auto po : c.province_ownership_of_nation(n)) {
		auto const prov = dcon::province_id(po);
		bool const capital = is_state_capital(ws, prov);
		for(auto pl : c.pop_location_of_province(prov)) {
			auto const q = dcon::pop_id(pl);
			auto const q_type = c.pop.poptype[q];
			float const size = c.pop.size[q];
			if(q_type == t) {
				// A signed balance despite its name: it is positive when growth exceeds the
				// losses. Promotion and demotion both count as losses, since either way the people
				// leave the type.
				outflow += -get_estimated_promotion(ws, q) + get_monthly_pop_increase(ws, q) - get_estimated_emigration(ws, q);
				continue; // a pop never moves into its own type
			}
			auto const ch = get_promotion_chances(ws, q);
			if(!(ch.up > 0.0f || ch.down > 0.0f))
				continue;
			bool const promoting = ch.down <= ch.up;
			float const rate = promoting ? ch.up * admin : ch.down;
			// The same rounding as get_estimated_promotion, written out because the chances and
			// the direction are needed again below.
			float moved = std::min(std::ceil(size * rate * ws.defines.promotion_scale), size);
			if(moved < least_planned_move)
				continue;
			auto const q_strata = c.pop_type.strata[q_type];
			auto strata_allows = [&](dcon::pop_type_id a) {
				// Pops of the same strata are allowed in both directions.
				return promoting ? c.pop_type.strata[a] >= q_strata : c.pop_type.strata[a] <= q_strata;
			};
			auto capital_allows = [&](dcon::pop_type_id a) { return capital || !c.pop_type.state_capital_only.get(a); };

			// The focus type takes every mover when it qualifies; no other type then receives any.
			if(ch.focus_type && strata_allows(ch.focus_type) && capital_allows(ch.focus_type)) {
				float v = 0.0f;
				// The focus type needs an entry in the promotion table as well as a positive
				// weight; failing either, the movers are shared among all allowed types below.
				if(promotion_weight(ws, q, ch.focus_type, v) && v + ch.focus_amount > 0.0f) {
					if(ch.focus_type == t)
						inflow += moved;
					// Leaves this pop even when the focus type is not t, because then t receives
					// none of its movers.
					continue;
				}
			}
			float weight_sum = 0.0f;
			float weight_t = 0.0f;
			for(auto a : c.pop_type_range()) {
				if(a == q_type || !capital_allows(a))
					continue;
				if(promoting ? c.pop_type.strata[a] < q_strata : c.pop_type.strata[a] > q_strata)
					continue;
				float v = 0.0f;
				if(!promotion_weight(ws, q, a, v))
					continue;
				// Holding each weight at 0 or above keeps a discouraged type from shrinking the
				// sum and so inflating the other shares.
				float const w = std::max(v + (a == ch.focus_type ? ch.focus_amount : 0.0f), 0.0f);
				weight_sum += w;
				if(a == t)
					weight_t = w;
			}
			// With 10 movers, a weight of 1 for t and a sum of 4, the inflow grows by 2.5. A sum
			// of 0 means no type accepts the pop, and nobody is counted.
			if(weight_sum > 0.0f)
				inflow += moved * weight_t / weight_sum;
		}
	}
	return inflow + outflow;
}

namespace {

template<weighing how>
dcon::province_id migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p,
	trigger::shared_answers* cache) noexcept {
	auto const& c = ws.container;
	// The three draws of one pop use 4v - 3, 4v - 2 and 4v - 1 for its id value v: 1, 2, 3 for the
	// first pop and 5, 6, 7 for the second. No two pops or movements share a value, so their draws
	// stay separate.
	return draw_province<how>(ws, n, p, 4u * p.value - 3u, cache,
		[&](dcon::province_id prov) { return !c.province.is_colonial.get(prov); });
}

template<weighing how>
dcon::province_id colonial_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p,
	trigger::shared_answers* cache) noexcept {
	auto const& c = ws.container;
	return draw_province<how>(ws, n, p, 4u * p.value - 2u, cache,
		[&](dcon::province_id prov) { return c.province.is_colonial.get(prov); });
}

// The destinations of the emigrants, found for a pop alone (a day's plan finds them once).
std::span<emigration_destination const> destinations_now(sys::state const& ws) {
	// One list per thread, refilled at each call. The returned span refers to it, so it holds only
	// until the next call on the same thread.
	thread_local std::vector<emigration_destination> found;
	find_emigration_destinations(ws, found);
	return found;
}

// Picks a nation for an emigrant in two steps: the three most attractive are kept, then one of
// them is drawn in proportion to its weight. Returns a null id when the type has no country
// modifier or no nation weighs above 0.
template<weighing how>
dcon::nation_id emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p, uint32_t counter,
	trigger::shared_answers* cache, std::span<emigration_destination const> destinations) noexcept {
	auto const& c = ws.container;
	auto const w = c.pop_type.country_migration_target[c.pop.poptype[p]];
	if(!w)
		return dcon::nation_id{};
	// The candidates are nations other than the owner, so unlike in draw_province no shared owner
	// can be assumed.
	auto weights = make_weights(ws, w, p, false, -1, cache);
	auto const continent = c.province.continent[c.pop_get_province(p)];

	// The three largest positive weights, largest first; a tie keeps the earlier nation.
	dcon::nation_id best[3];
	float weight[3] = {0.0f, 0.0f, 0.0f};
	// A nation whose capital lies on the pop's own continent must border the owner; one with its
	// capital on another continent needs no border.
	auto take = [&](emigration_destination const& d) {
		return d.nation != owner && !(d.capital_continent == continent && !c.find_nation_adjacency(d.nation, owner));
	};
	// The nations that `take` accepts are weighed four at a time in row order.
	int32_t rows[4];
	float attraction[4];
	uint32_t count = 0;
	auto weigh_block = [&] {
		auto const m = candidate_weights<how>(ws, weights, w, p, rows, count);
		for(uint32_t k = 0; k < count; ++k) {
			auto const x = dcon::nation_id::from_index(rows[k]);
			float const v = m[int32_t(k)] * attraction[k];
			// The slots start at 0, so this also drops weights of 0 and values that are not
			// numbers; a filled slot always has a positive weight.
			if(!(v > weight[2]))
				continue;
			int32_t at = 2;
			// Moves smaller entries down to make room. With 5, 3, 1 kept and a new 4, the 1 drops
			// out, the 3 moves to the last slot and the 4 takes the middle. The strict comparison
			// leaves an equal, earlier nation ahead.
			while(at > 0 && v > weight[at - 1]) {
				weight[at] = weight[at - 1];
				best[at] = best[at - 1];
				--at;
			}
			weight[at] = v;
			best[at] = x;
		}
		count = 0;
	};
	for(auto const& d : destinations) {
		if(!take(d))
			continue;
		rows[count] = d.nation.index();
		attraction[count] = d.attraction;
		if(++count == 4)
			weigh_block();
	}
	if(count > 0)
		weigh_block();
	float const sum = weight[0] + weight[1] + weight[2];
	if(!(sum > 0.0f))
		return dcon::nation_id{};
	// The counter comes from the caller, so a draw can be made for another day than today, as
	// estimate_emigration_balance does.
	float r = float(rng::random64_with_counter(ws, counter, 4u * p.value - 1u) & 0xFFFF) / 65536.0f;
	for(int32_t i = 0; i < 3; ++i) {
		// Slots fill from the front, so the first empty one ends the list.
		if(!best[i])
			break;
		// With weights 5, 4 and 3 the sum is 12. A draw of 0.5 leaves about 0.08 after the first
		// and falls below 0 at the second, which is chosen.
		r -= weight[i] / sum;
		if(r < 0.0f)
			return best[i];
	}
	return dcon::nation_id{};
}

} // namespace

dcon::province_id get_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p) noexcept {
	return migration_target<weighing::shared>(ws, n, p, nullptr);
}
dcon::province_id get_colonial_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p) noexcept {
	return colonial_migration_target<weighing::shared>(ws, n, p, nullptr);
}
dcon::nation_id get_emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p,
	uint32_t counter) noexcept {
	return emigration_target<weighing::shared>(ws, owner, p, counter, nullptr, destinations_now(ws));
}
dcon::province_id get_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p,
	trigger::shared_answers& cache) noexcept {
	return migration_target<weighing::shared>(ws, n, p, &cache);
}
dcon::province_id get_colonial_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p,
	trigger::shared_answers& cache) noexcept {
	return colonial_migration_target<weighing::shared>(ws, n, p, &cache);
}
dcon::nation_id get_emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p, uint32_t counter,
	trigger::shared_answers& cache) noexcept {
	// Shares the conditions' answers but still searches the destinations anew; the overload below
	// takes a list found once and spares that for each pop.
	return emigration_target<weighing::shared>(ws, owner, p, counter, &cache, destinations_now(ws));
}
dcon::nation_id get_emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p, uint32_t counter,
	trigger::shared_answers& cache, std::span<emigration_destination const> destinations) noexcept {
	// The list has to come from find_emigration_destinations for the same state: its order settles
	// ties, and its attraction values are used as they stand.
	return emigration_target<weighing::shared>(ws, owner, p, counter, &cache, destinations);
}
// The plain variants evaluate every condition for every candidate and serve to check the shared
// ones, which must return the same target.
dcon::province_id get_migration_target_plain(sys::state const& ws, dcon::nation_id n, dcon::pop_id p) noexcept {
	return migration_target<weighing::plain>(ws, n, p, nullptr);
}
dcon::province_id get_colonial_migration_target_plain(sys::state const& ws, dcon::nation_id n, dcon::pop_id p) noexcept {
	return colonial_migration_target<weighing::plain>(ws, n, p, nullptr);
}
dcon::nation_id get_emigration_target_plain(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p,
	uint32_t counter) noexcept {
	return emigration_target<weighing::plain>(ws, owner, p, counter, nullptr, destinations_now(ws));
}

void find_emigration_destinations(sys::state const& ws, std::vector<emigration_destination>& out) {
	auto const& c = ws.container;
	// Emptying the vector keeps its memory, so a list used again need not allocate each time.
	out.clear();
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const x = dcon::nation_id::from_index(int32_t(i));
		// A nation without provinces can't receive anyone; testing this first also comes before
		// its capital is used for the continent.
		if(c.province_ownership_of_nation(x).empty() || !c.nation.is_civilized.get(x))
			continue;
		// A modifier below -1 gives an attraction of 0. The nation stays in the list, but its
		// weight becomes 0 and it is never chosen.
		out.push_back({x, c.province.continent[c.nation.capital[x]],
			std::max(1.0f + nations::national_modifier(ws, x, sys::national_mod_offsets::global_immigrant_attract), 0.0f)});
	}
}

dcon::pop_type_id receiving_type(sys::state const& ws, dcon::province_id location, dcon::pop_type_id type) noexcept {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	// Farm and mine workers are one kind of worker: the province's resource decides which.
	bool const mine = c.commodity.is_mine.get(c.province.rgo[location]);
	// The swap needs the other type to exist; if the definitions lack it, the pop keeps its type.
	// Farmers arriving at a mine become laborers, and laborers arriving elsewhere become farmers.
	if(mine && is_type(type, cd.farmers) && cd.laborers)
		return cd.laborers;
	if(!mine && is_type(type, cd.laborers) && cd.farmers)
		return cd.farmers;
	return type;
}

dcon::pop_id find_pop(sys::state const& ws, dcon::province_id location, dcon::culture_id culture,
	dcon::religion_id religion, dcon::pop_type_id type) noexcept {
	auto const& c = ws.container;
	// The pops of a province mostly share their culture and religion: the type tells them apart first.
	for(auto pl : c.pop_location_of_province(location)) {
		auto const q = dcon::pop_id(pl);
		if(c.pop.poptype[q] == type && c.pop.culture[q] == culture && c.pop.religion[q] == religion)
			return q;
	}
	return dcon::pop_id{};
}

bool is_accepted_in(sys::state const& ws, dcon::province_id location, dcon::culture_id culture) noexcept {
	auto const& c = ws.container;
	auto const owner = c.province_ownership.nation[location];
	// The primary culture is accepted without a table entry. The bound on the culture's value must
	// come before the table lookup, which holds only key_count cultures.
	return owner && culture &&
		(c.nation.primary_culture[owner] == culture ||
			(culture.value <= c.nation.accepted_cultures.key_count() && c.nation.accepted_cultures.get(owner, culture)));
}

// Sets the identity, literacy, place and acceptance of a new pop, but neither its size nor its
// support: those are left to the caller. `accepted` is stored as given, so it must match
// is_accepted_in for the same province and culture.
dcon::pop_id make_pop(sys::state& ws, dcon::province_id location, dcon::culture_id culture, dcon::religion_id religion,
	dcon::pop_type_id type, float literacy, bool accepted) {
	auto& c = ws.container;
	auto const p = c.create_pop();
	if(!p)
		return p; // the pop table is full: the caller moves nobody
	c.pop.poptype[p] = type;
	c.pop.culture[p] = culture;
	c.pop.religion[p] = religion;
	c.pop.literacy[p] = literacy;
	c.pop_set_province(p, location);
	c.pop.is_primary_or_accepted_culture.set(p, accepted);
	return p;
}

dcon::pop_id make_pop(sys::state& ws, dcon::province_id location, dcon::culture_id culture, dcon::religion_id religion,
	dcon::pop_type_id type, float literacy) {
	return make_pop(ws, location, culture, religion, type, literacy, is_accepted_in(ws, location, culture));
}

dcon::pop_id find_or_create_pop(sys::state& ws, dcon::province_id location, dcon::culture_id culture,
	dcon::religion_id religion, dcon::pop_type_id type, float literacy) {
	// The type is settled before the search. Otherwise farmers sent to a mine would miss the
	// laborers already there and get a pop of their own.
	type = receiving_type(ws, location, type);
	// A pop that already exists keeps its own literacy here; the argument serves only a new one.
	if(auto const q = find_pop(ws, location, culture, religion, type))
		return q;
	auto const p = make_pop(ws, location, culture, religion, type, literacy);
	set_initial_support(ws, p);
	return p;
}

// Handles the emigrants of one nation x, as seen from `selected`. If x is the selected nation,
// each destination's entry falls by what it receives; otherwise x's own entry rises by what it
// sends to the selected nation. Amounts are added to what `balance` already holds, so it must be
// cleared before the first call.
void estimate_emigration_balance(sys::state const& ws, dcon::nation_id selected, uint32_t x, std::span<float> balance) {
	auto const& c = ws.container;
	auto const from = dcon::nation_id::from_index(int32_t(x));
	ENGINE_ASSERT(balance.size() >= c.nation_size(), "one balance entry per nation slot");
	for(auto po : c.province_ownership_of_nation(from)) {
		for(auto pl : c.pop_location_of_province(dcon::province_id(po))) {
			auto const p = dcon::pop_id(pl);
			float const e = get_estimated_emigration(ws, p);
			if(!(e > 0.0f))
				continue;
			// Uses the date on which this pop's emigration is due as the counter, not today's, so
			// that the estimate draws with that day's number.
			auto const to = get_emigration_target(ws, from, p, emigration_date(ws, p).value);
			if(from == selected && to)
				balance[size_t(to.index())] -= e;
			// Never true together with the case above, since emigration_target doesn't return the
			// pop's own nation.
			if(to && to == selected)
				balance[size_t(x)] += e;
		}
	}
}

} // namespace demographics
