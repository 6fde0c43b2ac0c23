// Shared helpers of the rebel services' files: reusable scratch lists of the game thread and small
// tests over factions and armies.
#pragma once
#include <cstdint>
#include <vector>

#include "core/state.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "queries/province_kinds.hpp"

namespace rebel::detail {

// A rebel hunter and its strength.
struct hunter {
	dcon::army_id army;
	float strength = 0.0f;
};

// Scratch of the game thread's rebel services, reused between calls. One per thread, so two games on
// two threads of one process never share it; the parallel passes never touch it.
struct scratch_lists {
	std::vector<float> nation_floats;
	std::vector<dcon::army_id> new_armies;
	std::vector<dcon::province_id> provinces;
	std::vector<hunter> hunters;
	std::vector<uint8_t> flags;
	std::vector<rebel_target> targets;
};
scratch_lists& scratch();

inline bool is_pan_nationalist(sys::state const& s, dcon::rebel_type_id t) noexcept {
	auto const& c = s.container;
	return c.rebel_type.defection[t] == defection_pan_nationalist ||
		c.rebel_type.independence[t] == independence_pan_nationalist;
}
inline bool has_target(sys::state const& s, dcon::rebel_type_id t) noexcept {
	auto const& c = s.container;
	return c.rebel_type.defection[t] != defection_none || c.rebel_type.independence[t] != independence_none;
}

} // namespace rebel::detail
