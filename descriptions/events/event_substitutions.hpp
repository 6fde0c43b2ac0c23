// The values of an event's text placeholders: the event's nation, province, state and capital, the
// objects that caused it, the crisis and a few picks fixed for the nation and the day.
#pragma once

#include <cstdint>

#include "core/state_members.hpp"
#include "core/container_types.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace event {

// What an event's texts read of its definition, whatever the kind; all none for a record whose event
// is no row of its table.
struct event_texts {
	dcon::text_key name;
	dcon::text_key description;
	dcon::effect_key immediate;
	sys::event_option const* options = nullptr;
	dcon::gfx_object_id image;
};
[[nodiscard]] event_texts texts_of(sys::state const& state, pending_event const& e) noexcept;

// Writes every variable of the event's texts into the map (replacing what it held). Reads the state
// only; an object that no longer exists counts as none.
void fill_event_substitutions(sys::state const& state, text::substitution_map& map, pending_event const& target);

// The text of the message that tells of the event: its name in a box of its own, then a box that
// opens with an empty line and holds its description, both with the event's substitutions.
void write_message_text(sys::state& state, text::layout_base& writer, pending_event const& target);

} // namespace event
