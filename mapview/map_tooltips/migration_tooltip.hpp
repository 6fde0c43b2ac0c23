// The migration mode's estimate of the month's flows between a province's owner and every other
// nation, kept for one owner, game day and loaded game. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/dates.hpp"

namespace sys {
struct state;
}
namespace text {
class multi_column_layout;
}
namespace map {

struct migration_balance {
	float balance = 0.0f; // positive: people coming to the owner; negative: people leaving it
	dcon::nation_id nation;
};

struct migration_estimate {
	dcon::nation_id owner;
	sys::date date;
	uint32_t load_generation = 0;
	bool computed = false;
	std::vector<migration_balance> entries; // immigration largest first, then emigration largest first
	float total_in = 0.0f;
	float total_out = 0.0f; // negative
	uint64_t recomputations = 0;
};

// The estimate for the owner on the state's last completed day, recomputed when the owner, that day
// or the loaded game differs from the kept one.
migration_estimate const& migration_estimate_for(sys::state const& s, dcon::nation_id owner);

// The boxes after the owner's: immigration (heading, the ten largest sources, the rest when at
// least one person) then emigration the same way; nothing for an estimate without entries.
void migration_flow_lines(sys::state& s, text::multi_column_layout& contents, migration_estimate const& e);

} // namespace map
