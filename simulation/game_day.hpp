// The game day as data: one schedule of named steps, each with the days it runs on, and the parallel
// sections as arrays of named tasks with what each writes. The single tick moves the date and walks
// the schedule.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/state.hpp"
#include "platform/parallel.hpp"

namespace sys {

// The calendar values of the day, computed once after the date moves.
struct day_values {
	int32_t year = 0;
	int32_t month = 0;         // 1-12
	int32_t day = 0;           // day of the month, 1-31
	int32_t days_in_month = 0; // 28-31
	uint32_t date = 0;         // the date's day number since the start
};
// The calendar values of the current date.
[[nodiscard]] day_values calendar_of(state const& s);

// When a step runs.
struct day_when {
	enum class kind : uint8_t { daily, days_of_month, months, every_k_days };
	kind k = kind::daily;
	uint32_t mask = 0;   // days_of_month: bit d for day d (1-31); months: bit m for month m (1-12), on its first day
	uint16_t period = 1; // every_k_days: the date's day number modulo period is phase
	uint16_t phase = 0;

	friend constexpr bool operator==(day_when const&, day_when const&) = default;
};
constexpr day_when daily() noexcept {
	return {};
}
constexpr day_when on_days(std::initializer_list<int32_t> days) noexcept {
	day_when w{ day_when::kind::days_of_month };
	for(auto d : days)
		w.mask |= uint32_t(1) << d;
	return w;
}
// On the first day of each of the months.
constexpr day_when in_months(std::initializer_list<int32_t> months) noexcept {
	day_when w{ day_when::kind::months };
	for(auto m : months)
		w.mask |= uint32_t(1) << m;
	return w;
}
constexpr day_when every_k_days(uint16_t period, uint16_t phase) noexcept {
	return day_when{ day_when::kind::every_k_days, 0, period, phase };
}
[[nodiscard]] constexpr bool is_due(day_when const& w, day_values const& dv) noexcept {
	switch(w.k) {
	case day_when::kind::daily:
		return true;
	case day_when::kind::days_of_month:
		return (w.mask >> dv.day) & 1;
	case day_when::kind::months:
		return dv.day == 1 && ((w.mask >> dv.month) & 1);
	case day_when::kind::every_k_days:
		return uint32_t(dv.date) % w.period == w.phase;
	}
	return false;
}

// One step of the day's schedule.
struct day_step {
	char const* name;
	day_when when;
	void (*run)(state& s, day_values const& dv);
};
// The schedule in its fixed order: run_game_day runs each step that is due once, in this order; a
// benchmark may time them one by one.
[[nodiscard]] std::span<day_step const> game_day_steps() noexcept;

// One task of a parallel section, with the columns (or whole kinds, or state members) it writes: no two
// tasks of one section write the same thing, so they may run at once in any order.
struct day_task {
	char const* name;
	void (*run)(state& s, day_values const& dv);
	std::array<std::string_view, 4> writes;
};
struct day_section {
	char const* name;
	std::span<day_task const> tasks;
};
// The parallel sections, each run by one step of the schedule.
[[nodiscard]] std::span<day_section const> game_day_sections() noexcept;
// The task of that name in the section of that name, or null.
[[nodiscard]] day_task const* find_day_task(std::string_view section, std::string_view task) noexcept;

// What a tool that measures the day sees: it is called before and after each step that runs, and only
// reads. The game runs without one.
struct day_watcher {
	virtual void before_step(state const& s, day_step const& step) = 0;
	virtual void after_step(state const& s, day_step const& step) = 0;

protected:
	~day_watcher() = default;
};

// Advances the world by one day: the date moves (at the end date the game-over scene is entered and
// nothing else runs), then the whole game day, watched when a watcher is given.
void single_game_tick(state& s, day_watcher* watcher = nullptr);
// Every step of the day that is due, after the date has moved.
void run_game_day(state& s, day_watcher* watcher = nullptr);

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

} // namespace sys
