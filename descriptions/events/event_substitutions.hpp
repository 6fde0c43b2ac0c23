// The values of an event's text placeholders: the event's nation, province, state and capital, the
// objects that caused it, the crisis and a few picks fixed for the nation and the day.
#pragma once

#include <cstdint>

#include "core/state_members.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace event {

// Which of the four pending records a fired event is.
enum class pending_kind : uint8_t { national = 0, free_national = 1, provincial = 2, free_provincial = 3 };

struct pending_event {
	pending_kind kind = pending_kind::national;
	union {
		pending_national_event national;
		pending_free_national_event free_national;
		pending_provincial_event provincial;
		pending_free_provincial_event free_provincial;
	};
	pending_event() noexcept : national{} { }
	explicit pending_event(pending_national_event const& e) noexcept : kind(pending_kind::national), national(e) { }
	explicit pending_event(pending_free_national_event const& e) noexcept : kind(pending_kind::free_national), free_national(e) { }
	explicit pending_event(pending_provincial_event const& e) noexcept : kind(pending_kind::provincial), provincial(e) { }
	explicit pending_event(pending_free_provincial_event const& e) noexcept : kind(pending_kind::free_provincial), free_provincial(e) { }
};

// Writes every variable of the event's texts into the map (replacing what it held). Reads the state
// only; an object that no longer exists counts as none.
void fill_event_substitutions(sys::state const& state, text::substitution_map& map, pending_event const& target);

} // namespace event
