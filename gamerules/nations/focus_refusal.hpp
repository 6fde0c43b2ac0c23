// Why a nation may not put a national focus on a state: the first of the checks that refuses it.
#pragma once

#include <cstdint>

#include "core/state.hpp"

namespace nations {

// The first check that keeps n from putting focus f on state st, in the order they are made; `none`
// when it may. Abroad only the flashpoint focus goes, in a state of an owner that does not accept n's
// culture, by a releasable nation below the colonial ranks, where no flashpoint focus is yet and the
// owner holds a core of n; at home any other focus whose ideology is enabled (and open to n) and whose
// limit holds.
enum class focus_refusal : uint8_t {
	none,
	not_owner,
	culture_accepted,
	not_releasable,
	ranked_power,
	flashpoint_taken,
	no_core_held,
	flashpoint_at_home,
	ideology_disabled,
	ideology_civilized_only,
	limit_unmet,
};
[[nodiscard]] focus_refusal national_focus_refusal(sys::state const& s, dcon::nation_id n, dcon::state_instance_id st,
	dcon::national_focus_id f);

} // namespace nations
