// The digest's population ledger: for each listed nation, its people and what changed them, measured
// around the day's steps that change pop sizes (a day watcher; it changes nothing in the game).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "simulation/game_day.hpp"

namespace digest {

// What changed a nation's people. The moves within a nation (promotion to assimilation) count the
// people who arrived in another pop of the nation; the rest count the change of the nation's total.
enum class pop_cause : uint8_t {
	growth,      // the pops' monthly growth (negative below the starvation limit)
	emigration,  // people leaving for another nation (negative)
	immigration, // people arriving from another nation
	battle,      // soldiers' pops lost to regiment damage (battles, attrition; negative)
	rebellion,   // rebels' pops lost the same way (negative)
	removed,     // pops too small to count, taken out (negative)
	other,       // everything else: provinces won or lost, events, ... (what the others leave of the change)
	promotion,   // promoted or demoted, moved within the nation
	internal,    // internal migration
	colonial,    // colonial migration
	assimilation,
	conversion,
	count
};
inline constexpr size_t pop_cause_count = size_t(pop_cause::count);

struct population_line {
	int day = 0;
	bool exists = false;
	double population = 0.0;
	double change = 0.0; // since the previous line (or the start)
	std::array<double, pop_cause_count> by_cause{};
};

class population_log final : public sys::day_watcher {
public:
	// The tags listed; an unknown tag is reported by `unknown_tag`.
	population_log(sys::state const& s, std::vector<std::string> tags);
	// The first tag no identity has, or "" when all are known.
	std::string const& unknown_tag() const {
		return unknown;
	}

	void before_step(sys::state const& s, sys::day_step const& step) override;
	void after_step(sys::state const& s, sys::day_step const& step) override;

	// Closes the running line of every listed nation and prints them.
	void print(sys::state const& s, int day, std::FILE* out);
	// The lines printed so far, per listed nation.
	std::vector<std::vector<population_line>> const& lines() const {
		return printed;
	}

private:
	enum class watch : uint8_t { none, totals, rows, split_totals };
	void map_nations(sys::state const& s);
	int32_t slot_of_pop(sys::state const& s, uint32_t row) const;
	// Per slot: the people of the listed nations' pops; with `rebels` the rebels' pops are in the
	// second half.
	void sum_people(sys::state const& s, std::vector<double>& out, bool rebels) const;

	std::vector<std::string> tag_list;
	std::vector<dcon::national_identity_id> identities;
	std::string unknown;
	std::vector<int32_t> slot_of_nation;
	std::vector<std::array<double, pop_cause_count>> running;
	std::vector<double> last_total;
	std::vector<std::vector<population_line>> printed;

	watch watching = watch::none;
	pop_cause cause = pop_cause::other;
	std::vector<double> sums_before;
	std::vector<double> sums_after;
	std::vector<float> sizes_before;
};

} // namespace digest
