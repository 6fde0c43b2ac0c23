// Read-only nation questions: accepted cultures, release as a vassal, the number of great powers.
#include "gamerules/queries/nation_queries.hpp"

namespace nations {

bool nation_accepts_culture(sys::state const& ws, dcon::nation_id n, dcon::culture_id c) noexcept {
	auto const& con = ws.container;
	if(con.nation.primary_culture[n] == c)
		return true;
	return bool(n) && c && con.nation.accepted_cultures.get(n, c);
}

bool can_release_as_vassal(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id t) noexcept {
	auto const& con = ws.container;
	if(!t || con.national_identity.is_not_releasable.get(t))
		return false;
	if(con.nation.owned_province_count[con.identity_holder.nation[t]] != 0)
		return false;
	auto const cores = con.core_of_identity(t);
	if(cores.empty())
		return false;
	auto const capital = con.nation.capital[n];
	bool owns_one = false;
	for(auto row : cores) {
		auto const p = con.core.province[row];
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
	if(!(wanted > 0.0f))
		return 0;
	return wanted >= float(most) ? most : uint32_t(wanted);
}

} // namespace nations
