/*
 * Searches the scheduled national events linearly for an exact duplicate, changing nothing.
 */
#include "gamerules/events.hpp"

#include "core/state.hpp"

namespace event {

bool event_is_pending(sys::state const& ws, dcon::national_event_id e, dcon::nation_id n, sys::date d) {
	if(ws.container.national_event.allow_multiple_instances.get(e))
		return false;
	// An entry due even one day later doesn't match.
	for(auto const& r : ws.scheduled_national_events)
		if(r.e == e && r.n == n && r.date == d)
			return true;
	return false;
}

} // namespace event
