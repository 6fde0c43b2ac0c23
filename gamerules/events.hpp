// The rules of events: what is waiting to fire.
#pragma once
#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/dates.hpp"

namespace sys {
struct state;
}

namespace event {

// Whether national event `e` already waits among the scheduled events for nation `n` on day `d`; an
// event that allows several instances never waits in this sense, so it is scheduled every time.
[[nodiscard]] bool event_is_pending(sys::state const& ws, dcon::national_event_id e, dcon::nation_id n, sys::date d);

} // namespace event
