// Land battles: dice, leader scores and prestige, and the lead nations of a battle's sides.
#include <algorithm>
#include <cstdint>

#include "core/rng.hpp"
#include "gamerules/military/land_battles.hpp"

namespace military {

uint8_t make_dice_rolls(sys::state const& ws, uint32_t value) {
	auto const draw = rng::random128(ws, value);
	return uint8_t(uint32_t(draw.first % 10u) | (uint32_t(draw.second % 10u) << 4));
}

void adjust_leader_prestige(sys::state& ws, dcon::leader_id l, float delta) {
	if(!l)
		return;
	auto& prestige = ws.container.leader.prestige[l];
	prestige = std::clamp(prestige + delta, 0.0f, 1.0f);
}

} // namespace military
