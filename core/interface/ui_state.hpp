// The interface's own state and the chat lines: the element roots, the targets of the mouse and the
// keyboard and what the interface remembers between frames. No rule reads them.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/interface/gfx_ids.hpp"
#include "core/interface/gfx_objects.hpp"
#include "core/owned.hpp"

namespace sys {
struct state;
}
namespace text {
struct layout;
}

namespace ui {

// Made and destroyed by the interface library (gui/); the world only holds pointers to them.
class element;
class container;
class tooltip_window;
// What the interface's windows keep beside their elements (gui/framework/interface_state.hpp).
struct window_records;

// The index of the GUI definitions by element name. Text keys are unique per name (the key store
// folds ASCII case), so the key's value is the whole hash.
// A notice for the info popup: its title and its text.
struct popup_notice {
	std::string title;
	std::string text;
};

struct text_key_value_hash {
	size_t operator()(dcon::text_key k) const noexcept {
		return size_t(k.value) * size_t(0x9E3779B97F4A7C15ull);
	}
};
using definitions_by_name = std::unordered_map<dcon::text_key, element_definition_id, text_key_value_hash>;

// What the interface asks of the renderer's textures. The renderer installs the functions when it
// starts; without them (headless runs) no texture has a size or kept pixels.
struct texture_queries {
	// Loads the texture when needed; false when it cannot be had.
	bool (*size)(sys::state& s, dcon::texture_id texture, int32_t& width, int32_t& height) = nullptr;
	// The last channel of pixel (x, y) of a texture loaded with its pixels kept; 0 when it keeps none
	// or the point lies outside it.
	uint8_t (*alpha_at)(sys::state& s, dcon::texture_id texture, int32_t x, int32_t y) = nullptr;
	// The renderer's handle of the texture, loaded on first use (with its pixels kept when asked);
	// 0 when it cannot be loaded.
	uint32_t (*handle)(sys::state& s, dcon::texture_id texture, bool keep_pixels) = nullptr;
	// The renderer's handle of an identity's flag of a flag type; 0 when none loads.
	uint32_t (*flag)(sys::state& s, dcon::national_identity_id identity, uint8_t flag_type) = nullptr;
	// Loading the texture was tried and its file could not be read (the renderer draws a stand-in).
	bool (*unreadable)(sys::state& s, dcon::texture_id texture) = nullptr;
};

// The interface's half of the game state. Element pointers are non-owning unless held as
// sys::owned; the interface clears every pointer into an element before it destroys the element.
struct state {
	state();
	~state();
	state(state const&) = delete;
	state& operator=(state const&) = delete;

	// The mouse and the keyboard.
	element* under_mouse = nullptr;
	element* left_mouse_down_on = nullptr;
	uint16_t held_frames = 0;
	uint16_t frame_counter = 0;
	std::chrono::steady_clock::time_point frame_time = {};
	bool held_signal = false;
	float frame_rate = 0.0f;
	bool ingame_ui_built = false;
	// The world's load generation of the game the elements hold references into, once noted.
	bool game_noted = false;
	uint32_t noted_load_generation = 0;
	element* scroll_target = nullptr;
	element* drag_target = nullptr;
	element* edit_target = nullptr;
	element* last_tooltip_element = nullptr;
	element* mouse_sensitive_target = nullptr;
	xy_pair relative_mouse_location{0, 0}; // the mouse relative to under_mouse

	// The roots, in the order they are made; destroyed in the reverse order with everything attached.
	sys::owned<container> units_root;
	sys::owned<container> rgo_icons_root;
	sys::owned<container> province_values_root;
	sys::owned<container> root;
	sys::owned<element> nation_picker_root;
	sys::owned<element> end_screen_root;
	sys::owned<element> select_states_root;
	sys::owned<ui::tooltip_window> tooltip_window;
	// The tooltip's text, laid out by the frame for the element or the province under the mouse.
	sys::owned<text::layout> tooltip_text;

	// Event windows. Closed ones wait in the pool of their kind (hidden, without a parent) for the
	// next event of that kind; they are destroyed before the roots. The open counts are read by the
	// game thread's pacing. Windows whose event expired wait in the close list for the next update.
	using pooled_element = std::unique_ptr<element, void (*)(element*)>;
	std::array<std::vector<pooled_element>, 4> event_window_pools;
	std::array<std::atomic<int32_t>, 4> event_window_open_counts{};
	std::vector<element*> event_windows_to_close;
	definitions_by_name defs_by_name;
	// The GUI names asked for that no definition has, each reported once.
	mutable std::set<std::string, std::less<>> reported_missing_definitions;
	// The sprite names that elements gave and no sprite file defines, and the names of clickable
	// elements made without a size, each reported once.
	mutable std::set<std::string, std::less<>> reported_missing_sprites;
	mutable std::set<std::string, std::less<>> reported_zero_size_elements;

	// The windows of the interface's window registry by id, null until made; owned by the roots.
	std::vector<element*> windows;

	// A popup request may come from any thread: these are written and read under popup_lock (an
	// inner lock, taken with or without the game-state hold). popup_title and popup_text are the
	// request shown next; popup_waiting holds those raised after it, oldest first.
	std::mutex popup_lock;
	bool popup_pending = false;
	std::string popup_title;
	std::string popup_text;
	std::deque<popup_notice> popup_waiting;
	// Made by the interface library on first use.
	sys::owned<window_records> window_data;
	uint16_t main_menu_background = 0;
	// The closed end-of-combat popups (land, naval), detached from the root and owned here until
	// reused; destroyed through the deleter the interface gives them.
	std::vector<pooled_element> spare_popups;
	std::vector<pooled_element> naval_popup_pool;
	int32_t paused_game_speed = 1;
	uint16_t tooltip_font = 0;
	bool ctrl_held = false;

	// The in-game root and the map's mouse: the mouse-sensitive target's box in unscaled interface
	// units (x min, y min, x max, y max; a point on the border is inside), kept by whoever sets it.
	std::array<int16_t, 4> mouse_sensitive_box{0, 0, 0, 0};

	// The current locale writes right to left: set by whoever makes a locale current.
	bool rtl = false;
	texture_queries textures;
	// The default factory, handed to the interface's framework by its elements when the interface is
	// set up: the element of a window's child that the window does not make itself, chosen by the
	// definition's type alone. Until then such children are not made.
	std::unique_ptr<element> (*default_element)(sys::state& s, element_definition_id definition) = nullptr;

	// The pending state selection's two callables (its states and flag are the world's
	// state_selection_states and state_selection_pending): the pick, and the end without one.
	// Either may be empty.
	std::function<void(sys::state&, dcon::state_definition_id)> state_selection_on_select;
	std::function<void(sys::state&)> state_selection_on_cancel;

	// Every non-owning element pointer of the record besides the windows, so that none is left behind.
	static constexpr element* state::*element_pointers[] = {
		&state::under_mouse, &state::left_mouse_down_on, &state::scroll_target, &state::drag_target,
		&state::edit_target, &state::last_tooltip_element, &state::mouse_sensitive_target,
	};
	void clear_element_pointers() noexcept {
		for(auto m : element_pointers)
			this->*m = nullptr;
		windows.clear();
		spare_popups.clear();
		naval_popup_pool.clear();
		event_windows_to_close.clear();
	}
};

inline state::state() = default;
// Pointers first, then the vectors and strings, then the owned elements in the reverse order of
// their making (the members' reverse order).
inline state::~state() {
	clear_element_pointers();
}

// A chat line: target 0 is everyone. The sender's name is the one it had when the line came, so
// that a player who leaves, or a game that goes on alone, keeps the names of the lines shown.
struct chat_message {
	dcon::nation_id source;
	dcon::nation_id target;
	std::string body;
	std::string sender{};
};

} // namespace ui
