// Read-only nation questions: accepted cultures, release as a vassal, the number of great powers,
// alliances, influence levels, prestige for ranking and status.
#include "queries/nation_queries.hpp"

#include <algorithm>
#include <climits>

namespace nations {

bool nation_accepts_culture(sys::state const& ws, dcon::nation_id n, dcon::culture_id c) noexcept {
	auto const& con = ws.container;
	// This comparison runs before the null checks, so a null culture is accepted wherever the
	// primary culture is null too.
	if(con.nation.primary_culture[n] == c)
		return true;
	return bool(n) && c && con.nation.accepted_cultures.get(n, c);
}

bool can_release_as_vassal(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id t) noexcept {
	auto const& con = ws.container;
	if(!t || con.national_identity.is_not_releasable.get(t))
		return false;
	// An identity without a holder yields the null nation here, so its release depends on that
	// slot's count reading 0.
	if(con.nation.owned_province_count[con.identity_holder.nation[t]] != 0)
		return false;
	auto const cores = con.core_of_identity(t);
	if(cores.empty())
		return false;
	auto const capital = con.nation.capital[n];
	bool owns_one = false;
	for(auto row : cores) {
		auto const p = con.core.province[row];
		// A core on the capital refuses the release even after an owned core was found, so the
		// loop cannot stop early at the first owned one.
		if(p == capital)
			return false;
		if(con.province_ownership.nation[p] == n)
			owns_one = true;
	}
	return owns_one && !con.nation.is_at_war.get(n);
}

uint32_t great_nations_count(sys::state const& ws) noexcept {
	// The define comes from data: a huge or NaN value must not size anything.
	float const wanted = ws.defines.great_nations_count;
	constexpr uint32_t most = dcon::detail::nation_kind::capacity;
	// Written as a negated comparison so that NaN, which fails every comparison, also returns 0.
	if(!(wanted > 0.0f))
		return 0;
	// The cap is tested before the cast, because converting a float too large for the integer is
	// undefined. A define of 8.9 gives 8.
	return wanted >= float(most) ? most : uint32_t(wanted);
}

bool rank_within_colonial_rank(sys::state const& ws, uint16_t rank) noexcept {
	float const d = ws.defines.colonial_rank;
	// The upper bound is exclusive, since 2147483648 no longer fits an int32_t. A define of 16.9
	// admits rank 16 but not 17; -0.5 becomes 0 and admits only rank 0.
	int32_t const k = (d >= -2147483648.0f && d < 2147483648.0f) ? int32_t(d) : INT32_MIN;
	return k < 0 || int32_t(rank) <= k;
}

status get_status(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& con = ws.container;
	if(con.nation.is_great_power.get(n))
		return status::great_power;
	// Tested before civilisation, so an uncivilised nation of sufficient rank is still a secondary
	// power.
	if(rank_within_colonial_rank(ws, con.nation.rank[n]))
		return status::secondary_power;
	if(con.nation.is_civilized.get(n))
		return status::civilized;
	float const p = national_modifier(ws, n, sys::national_mod_offsets::civilization_progress_modifier);
	if(p < 0.15f)
		return status::primitive;
	if(p < 0.5f)
		return status::uncivilized;
	return status::westernizing;
}

float prestige_score(sys::state const& ws, dcon::nation_id n) noexcept {
	float const v = ws.container.nation.prestige[n] + national_modifier(ws, n, sys::national_mod_offsets::permanent_prestige);
	// NaN counts as 0, so that the rankings always sort by a total order.
	return v > 0.0f ? std::min(v, 2147483648.0f) : 0.0f;
}

bool are_allied(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const row = ws.container.find_diplomatic_relation(a, b);
	return row && ws.container.diplomatic_relation.are_allied.get(row);
}

bool rules_over(sys::state const& ws, dcon::nation_id ruler, dcon::nation_id n) noexcept {
	auto const& con = ws.container;
	uint32_t steps = con.nation_size();
	// The walk starts at n's own ruler, so a nation outside a cycle does not rule itself.
	for(auto r = con.nation_get_ruler(n); r && steps > 0; r = con.nation_get_ruler(r), --steps) {
		if(r == ruler)
			return true;
	}
	return false;
}

bool crisis_heating_up(sys::state const& ws) noexcept {
	return ws.crisis_state.type != 0 && ws.crisis_state.phase == 3;
}

uint8_t get_influence_level(sys::state const& ws, dcon::nation_id g, dcon::nation_id t) noexcept {
	// The relationship is looked up with the target first and the great power second, the reverse
	// of this function's parameters.
	auto const row = ws.container.find_gp_relationship(t, g);
	return row ? uint8_t(ws.container.gp_relationship.status[row] & 0x07) : uint8_t(0);
}

} // namespace nations
