// Two worlds played side by side: the same days on each, in turns of a few days, so that a change of
// the machine's speed over the run slows both alike and their ratio holds where each one's figure
// swings.
#pragma once
#include <chrono>
#include <cstdint>

#include "core/state.hpp"
#include "simulation/game_day.hpp"

namespace bench {

// Each world's seconds over its timed days, and the count of those days (the same for both).
struct side_by_side_times {
	double seconds[2] = {};
	int32_t timed_days = 0;
};

// Plays `days` days on both worlds in turns of `turn_days` days (which world goes first changes every
// turn), each day as the game plays it; the first day of a turn brings back into the caches what the
// other world's turn took and is not timed.
inline side_by_side_times play_side_by_side(sys::state* const (&worlds)[2], int32_t days, int32_t turn_days) {
	using clock_type = std::chrono::steady_clock;
	auto const steps = sys::game_day_steps();
	side_by_side_times out;
	for(int32_t first = 0, turn = 0; first < days; first += turn_days, ++turn) {
		int32_t const count = days - first < turn_days ? days - first : turn_days;
		for(int32_t k = 0; k < 2; ++k) {
			int32_t const which = (turn + k) % 2;
			auto& s = *worlds[which];
			for(int32_t d = 0; d < count; ++d) {
				s.current_date += 1;
				auto const dv = sys::calendar_of(s);
				auto const t0 = clock_type::now();
				for(auto const& step : steps)
					if(sys::is_due(step.when, dv))
						step.run(s, dv);
				if(d > 0)
					out.seconds[which] += std::chrono::duration<double>(clock_type::now() - t0).count();
				notification::message m;
				while(s.notification_queue.pop(m)) {
				}
			}
		}
		out.timed_days += count - 1;
	}
	return out;
}

} // namespace bench
