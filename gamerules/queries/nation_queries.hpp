// Read-only nation questions the conditions ask: accepted cultures, release as a vassal, the number
// of great powers.
#pragma once
#include "core/state.hpp"

namespace nations {

// The culture is the nation's primary culture, or the nation is not null and has it accepted. A null
// nation accepts only the null culture.
[[nodiscard]] bool nation_accepts_culture(sys::state const& ws, dcon::nation_id n, dcon::culture_id c) noexcept;

// The identity is releasable, held by no nation owning a province, has cores, at least one of them
// in a province of n and none on n's capital, and n is at peace.
[[nodiscard]] bool can_release_as_vassal(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id t) noexcept;

// How many nations count as great powers: the define GREAT_NATIONS_COUNT as a whole number, at
// least 0 and at most the number of nations the container can hold (NaN gives 0).
[[nodiscard]] uint32_t great_nations_count(sys::state const& ws) noexcept;

} // namespace nations
