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

// The root a window opens in: the in-game root or the front end's.
enum class window_root : uint8_t { in_game, front_end };

// How a row's window is made and kept.
enum window_flags : uint16_t {
	no_window_flags = 0,
	window_at_front = 2,         // made at the front of its root (else at the back)
	window_last_definition = 4,  // made from the last definition of its name, not the indexed one
	// Its root's own windows: made and attached when the root is built.
	window_in_root = 8,
	window_hidden = 16,          // hidden once attached
	window_updated = 32,         // updated once before it is attached
	window_chat_offset = 64,     // moved by chat_window_offset from its definition's place
	window_network_only = 128,   // shown only in a network game
	// Opened with a payload: offered it before it is shown (a shown window is only offered it).
	window_offered_first = 256,
	// Made by its parent among its children or in its own build, from a definition and at a place the
	// parent chooses; the opener never makes it, so that it cannot come to be outside its parent.
	window_made_by_parent = 512,
	// Made as its root itself: the root's slot owns it, it is attached nowhere.
	window_is_root = 1024,
	// Made by its maker alone, from no GUI definition: an element of the program's own, such as the
	// hidden receivers of the interface's payloads or the units' root.
	window_without_definition = 2048,
};

// How an opening treats a shown window: a row's own, and those a call adds.
enum window_opening : uint8_t {
	opens_plainly = 0,
	window_toggles = 1,      // opening it while it is shown hides it
	window_keeps_place = 2,  // the opening leaves it where it is among its parent's children (else it comes to the front)
};

// The place a window's chat offset moves it by, right and down.
struct window_offset {
	int16_t x;
	int16_t y;
};
inline constexpr window_offset chat_window_offset{156, 24};

#define BRAMO_WINDOW(id, name, group, root, flags, opening, maker) id,
#define BRAMO_WINDOW_FORM(id, other, group, root, flags, opening, maker) id,
enum class window_id : uint16_t {
#include "gui/framework/window_list.inc"
};
#undef BRAMO_WINDOW_FORM
#undef BRAMO_WINDOW

using window_maker = owned_element (*)(sys::state& state, element_definition_id definition);

struct window_row {
	window_id id;
	std::string_view gui_name;
	window_group group;
	window_root root;
	uint16_t flags;       // window_flags
	uint8_t opening;      // window_opening, added to every call's
	window_maker make;
	// The row whose GUI name the window is made from when its own is empty: its own id, or the row
	// of the window it is a second form of.
	window_id named;
};

// The rows in id order.
std::span<window_row const> window_rows() noexcept;
window_row const& row_of(window_id id) noexcept;

// The maker a row may name besides a window's own: a plain window whose children the default
// factory makes.
owned_element make_plain_window(sys::state& state, element_definition_id definition);

// The definition of that name read last from the GUI files, among all definitions (children
// included); none when no definition has the name.
[[nodiscard]] element_definition_id find_last_definition_named(sys::state const& s, std::string_view name) noexcept;

// The GUI name a row's window is made from: its own, or that of the row it is a second form of.
std::string_view definition_name_of(window_row const& row) noexcept;
// The definition a row's window is made from, as its name and flags say; reported once by name when
// the GUI files lack it, none when the row names none.
element_definition_id definition_of_row(sys::state& state, window_row const& row);

// The window, null until it is made.
element* window_of(sys::state const& state, window_id id) noexcept;

// Makes the window on first use from its row's definition (definition_of_row) and attaches it to
// `parent` (at the front or the back); the window made before when there is one. Null when the GUI
// files lack the definition (reported once by name) or the window's class is not written yet.
element* make_window(sys::state& state, window_id id, element& parent, bool at_front);
// Makes a window_is_root window (the front end) on first use from its row's definition as its root,
// replacing the root made before (nothing points into that one after); the window made before when
// there is one. Null for another row, or when the definition is missing or makes nothing.
element* make_root_window(sys::state& state, window_id id);
// Makes the window from `definition` (one its builder chooses: a child definition of the parent, a
// definition of another name) and records it; the builder places it and attaches it at once, or
// returns it from its make_child. Null when the window is made already, so that a second copy never
// takes the first one's place, or when the definition is none or makes nothing.
[[nodiscard]] owned_element make_window_from(sys::state& state, window_id id, element_definition_id definition);

// The root windows of that kind open in: null while it is not made.
element* root_element(sys::state const& state, window_root root) noexcept;

// Opens the window in its row's root: made on first use (at the back, or the front when its row
// says so; a window_is_root window as its root; a window_made_by_parent or window_without_definition
// window is not made: the call answers null until its maker has made it, then opens it where it
// is), the shown window of its group hidden, then shown (a window already shown is hidden, updated
// and shown again, or only hidden when its row or `how` toggles) and brought to the front of its
// parent. Answers the window when it is shown after the call; null while its root is not made (the
// front end is made for a window that opens in it). `how` adds to the row's opening for this call:
// window_toggles for an opener that hides the window when it is shown, window_keeps_place for one
// that leaves it where it is among its parent's children.
element* open_window(sys::state& state, window_id id, window_opening how = opens_plainly);
// Opens the window and then offers it the payload (then its parent, unless it consumes it); a
// window_offered_first window is offered it first, then shown when hidden, and brought to the front;
// one shown that hides itself when offered it (a second opening on what it shows) stays hidden, and
// the call answers null.
element* open_window(sys::state& state, window_id id, typed_payload& payload, window_opening how = opens_plainly);
template<typename T>
element* open_window_with(sys::state& state, window_id id, T value, window_opening how = opens_plainly) {
	typed_payload payload(std::move(value));
	return open_window(state, id, payload, how);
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
