// The game day: the fixed schedule of the whole simulation after the date has moved, with its three
// concurrent parts, and the two province steps that only the day runs (crime and nationalism).
#pragma once
#include <cstdint>
#include <span>

#include "core/state.hpp"
#include "platform/parallel.hpp"

namespace sys {

// The calendar values of the day, computed once after the date moves.
struct day_values {
	int32_t year = 0;
	int32_t month = 0;         // 1-12
	int32_t day = 0;           // day of the month, 1-31
	int32_t days_in_month = 0; // 28-31
};
// The calendar values of the current date.
[[nodiscard]] day_values calendar_of(state const& s);

// Advances the world by one day: the date moves (at the end date the game-over scene is entered and
// nothing else runs), then the whole game day below.
void single_game_tick(state& s);

// Every step of the day after the date has moved (single_game_tick moves it and ends the game).
void run_game_day(state& s);

// The day's steps in their fixed order, by name: run_game_day runs each once with the day's calendar
// values; a benchmark may time them one by one.
struct day_step {
	char const* name;
	void (*run)(state& s, day_values const& dv);
};
[[nodiscard]] std::span<day_step const> game_day_steps() noexcept;

// Runs body(n) for every existing nation on the parallel-for facility; each call writes only its own
// nation's data.
template<typename F>
void for_each_nation_parallel(state& s, F const& body) {
	auto const& c = s.container;
	parallel::for_each_range(0, c.nation_size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			if(c.nation_is_valid(n))
				body(n);
		}
	});
}

// First concurrent part: ideology and issue weights and the six pop-movement plans (tasks 0-7).
void concurrent_part_a(day_values const& dv, state& s, uint32_t task);
// Second concurrent part: the per-pop updates of the rotation and the two migration clears (tasks 0-7).
void concurrent_part_b(day_values const& dv, state& s, uint32_t task);
// Third concurrent part: seventeen nation- and province-level refreshes (tasks 0-16).
void concurrent_part_c(state& s, uint32_t task);

} // namespace sys

namespace provinces {

// Day 10: every owned land province clears its crime or may gain one, by its crime fighting.
void update_crime(sys::state& s);
// Day 11: every land province's nationalism decays by 0.083, not below 0.
void decay_nationalism(sys::state& s);

} // namespace provinces
