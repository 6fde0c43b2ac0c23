// The window registry: every window the interface keeps, by id, with its GUI name, its group and
// its maker (the rows are in window_list.inc), and the one opener of a window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/interface/ui_definitions.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/typed_payload.hpp"

namespace ui {

// Windows of one group are shown one at a time.
enum class window_group : uint8_t { none, topbar, legend };

enum window_flags : uint8_t {
	no_window_flags = 0,
	window_toggles = 1,  // opening it while it is shown hides it
	window_at_front = 2, // attached at the front of the in-game root (else at the back)
};

#define BRAMO_WINDOW(id, name, group, flags, maker) id,
enum class window_id : uint16_t {
#include "gui/framework/window_list.inc"
};
#undef BRAMO_WINDOW

using window_maker = owned_element (*)(sys::state& state, element_definition_id definition);

struct window_row {
	window_id id;
	std::string_view gui_name;
	window_group group;
	uint8_t flags;
	window_maker make;
};

// The rows in id order.
std::span<window_row const> window_rows() noexcept;
window_row const& row_of(window_id id) noexcept;

// The maker a row may name besides a window's own: a plain window whose children the default
// factory makes.
owned_element make_plain_window(sys::state& state, element_definition_id definition);

// The window, null until it is made.
element* window_of(sys::state const& state, window_id id) noexcept;
// Records a window its builder made (null forgets it).
void set_window(sys::state& state, window_id id, element* window) noexcept;

// Makes the window on first use from its row's definition and attaches it to `parent` (at the
// front or the back); the window made before when there is one. Null when the GUI files lack the
// definition (reported once by name) or the window's class is not written yet.
element* make_window(sys::state& state, window_id id, element& parent, bool at_front);
// The same for a window of no GUI name of its own, made from the definition of another row's name
// (a second form of one window).
element* make_window_from(sys::state& state, window_id id, window_id named, element& parent, bool at_front);

// Opens the window in the in-game root: made on first use (at the back, or the front when its row
// says so), the shown window of its group hidden, then shown (a window already shown is hidden,
// updated and shown again, or only hidden when its row toggles) and brought to the front. Answers
// the window when it is shown after the call.
element* open_window(sys::state& state, window_id id);
// Opens the window and then offers it the payload (then its parent, unless it consumes it).
element* open_window(sys::state& state, window_id id, typed_payload& payload);
template<typename T>
element* open_window_with(sys::state& state, window_id id, T value) {
	typed_payload payload(std::move(value));
	return open_window(state, id, payload);
}

// The shown window of a group, null when none is.
element* shown_window_of_group(sys::state const& state, window_group group) noexcept;
// The window the top bar shows, null when none is.
inline element* current_topbar_window(sys::state const& state) noexcept {
	return shown_window_of_group(state, window_group::topbar);
}
// Hides every shown window of the group.
void hide_group(sys::state& state, window_group group);

} // namespace ui
