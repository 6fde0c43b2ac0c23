// The monthly movements of people between pops: plans made in parallel from a read-only state, then
// applied one kind after another on the game thread.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/population/pop_day.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "platform/assertion.hpp"

namespace demographics {

void pop_move_plan::fit(uint32_t pops) {
	if(pops <= amount.size())
		return;
	size_t const rows = (size_t(pops) + 63) / 64 * 64;
	amount.assign(rows, 0.0f);
	type.assign(rows, dcon::pop_type_id{});
	province.assign(rows, dcon::province_id{});
}

} // namespace demographics
