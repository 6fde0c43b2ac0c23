// The campaign's event days and its pick among the on-action entries, open to the tests.
#pragma once
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace politics {

// Whether today is one of the four event days of n's running campaign.
[[nodiscard]] bool is_campaign_event_day(sys::state const& s, dcon::nation_id n);
// The election-tick event n's campaign fires today (none when no entry qualifies or the weights are 0).
[[nodiscard]] dcon::national_event_id pick_campaign_event(sys::state& s, dcon::nation_id n);

} // namespace politics
