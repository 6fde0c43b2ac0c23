// Read-only nation questions the conditions ask: accepted cultures, release as a vassal, the number
// of great powers, alliances, influence levels, prestige for ranking and a nation's status.
#pragma once
#include "core/state.hpp"
#include "queries/modifier_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"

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

// The standing of a nation, best first.
enum class status : uint8_t {
	great_power = 0,
	secondary_power = 1,
	civilized = 2,
	westernizing = 3,
	uncivilized = 4,
	primitive = 5,
};

// A great power; else a nation ranked within the colonial rank (an unranked nation, rank 0, counts);
// else civilised; else by its civilisation progress: below 0.15 primitive, below 0.5 uncivilised,
// else westernising.
[[nodiscard]] status get_status(sys::state const& ws, dcon::nation_id n) noexcept;

// The rank is within the define `colonial_rank`, truncated toward zero as the processor does (NaN and
// out-of-range values give the most negative integer, and a negative define admits every rank).
[[nodiscard]] bool rank_within_colonial_rank(sys::state const& ws, uint16_t rank) noexcept;

// The prestige that ranks a nation: prestige plus its permanent prestige, within [0, 2^31].
[[nodiscard]] float prestige_score(sys::state const& ws, dcon::nation_id n) noexcept;

// The pair is allied; false without a relation between them.
[[nodiscard]] bool are_allied(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;

// Great power g's influence level in t (the low three bits of the status), 0 without a relationship.
[[nodiscard]] uint8_t get_influence_level(sys::state const& ws, dcon::nation_id g, dcon::nation_id t) noexcept;

// Whether `ruler` rules `n`, directly or through other subjects. The walk up the chain of rulers is
// bounded by the number of nation slots, so a cycle already in the data cannot hang it.
[[nodiscard]] bool rules_over(sys::state const& ws, dcon::nation_id ruler, dcon::nation_id n) noexcept;

// A crisis is heating up: both sides have their leaders, and only then may an offer settle it.
[[nodiscard]] bool crisis_heating_up(sys::state const& ws) noexcept;

} // namespace nations
