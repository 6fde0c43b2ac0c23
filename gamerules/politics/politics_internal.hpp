// Small readers shared by the politics services.
#pragma once
#include <cstdint>

#include "core/state.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace politics::detail {

// Whether government type t allows ideology g (bit g - 1 of its mask); no type allows nothing.
inline bool allows(sys::state const& s, dcon::government_type_id t, dcon::ideology_id g) noexcept {
	if(!t || !g || g.index() >= 64)
		return false;
	return (s.container.government_type.ideologies_allowed[t] >> uint32_t(g.index())) & 1u;
}

// The parties of n's identity, in their stored order: [first, first + count).
struct party_range {
	int32_t first = 0;
	int32_t count = 0;
	dcon::political_party_id operator[](int32_t i) const noexcept {
		return dcon::political_party_id::from_index(first + i);
	}
};
inline party_range parties_of(sys::state const& s, dcon::nation_id n) noexcept {
	auto const& c = s.container;
	auto const holder = c.identity_holder_of_nation(n);
	if(!holder)
		return {};
	dcon::national_identity_id const identity(holder);
	auto const first = c.national_identity.political_party_first[identity];
	if(!first)
		return {};
	return party_range{first.index(), int32_t(c.national_identity.political_party_count[identity])};
}

} // namespace politics::detail
