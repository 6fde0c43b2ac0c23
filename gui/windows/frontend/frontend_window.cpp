// The front-end window: its child table, the start and back buttons and the year.
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/frontend/lobby.hpp"
#include "gui/windows/frontend/save_list.hpp"

#include <atomic>

#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "mapview/map_view.hpp"
#include "network/notices.hpp"
#include "platform/window_sdl.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

bool is_client(sys::state const& state) noexcept {
	return state.network_mode == sys::network_mode_type::client;
}
// The host's save is on its way to this client. The network pass writes the byte; it is read
// through an atomic view.
bool save_arriving(sys::state& state) noexcept {
	return std::atomic_ref<uint8_t>(state.network_data.save_stream).load() != 0;
}
bool is_host(sys::state const& state) noexcept {
	return state.network_mode == sys::network_mode_type::host;
}
// A connected client still has bytes to receive from the host (the save, above all).
bool slot_pending(network::published_slot const& slot) noexcept {
	// Both conditions are needed: unsent bytes in a slot that plays no nation do not count as a
	// waiting client.
	return slot.has_unsent.load() != 0 && slot.playing_as.load() != 0;
}

} // namespace

// Before the total is known it is 0, and the progress then reads as zero instead of dividing by
// it. Both counts are turned to float first, as whole-number division would give 0 until the last
// byte: 512 of 2048 gives 0.25.
std::string save_progress_text(sys::state& state) {
	uint64_t const total = state.network_data.published_save_total.load();
	uint64_t const received = state.network_data.published_save_received.load();
	float const fraction = total == 0 ? 0.0f : float(received) / float(total);
	return text::format_percentage(fraction, 2);
}

bool any_client_pending(sys::state& state) noexcept {
	for(auto const& slot : state.network_data.published_slots)
		if(slot_pending(slot))
			return true;
	return false;
}

namespace {

} // namespace

// ---- Start, back, year

void start_game_button::on_update(sys::state& state) {
	// Greys the button without a chosen nation, and for a client while the save arrives. A host's
	// waiting clients play no part here; `render` alone shows them.
	disabled = !state.local_player_nation || (is_client(state) && save_arriving(state));
}

void start_game_button::button_action(sys::state& state) {
	auto const n = state.local_player_nation;
	// A client cannot start the game even when its button is enabled and reads "ready". The nation
	// is tested again because `disabled` dates from the last update.
	if(is_client(state) || !n)
		return;
	// The nation was read once above, so the map view and the start command are given the same
	// one.
	map::show_nation_first_view(state, n);
	command::post::notify_start_game(state, n);
}

// The label is set at each draw and not in `on_update`, so a client's percentage follows the bytes
// as they come in.
void start_game_button::render(sys::state& state, int32_t x, int32_t y) {
	if(is_client(state)) {
		set_button_text(state, save_arriving(state) ? save_progress_text(state)
													: text::key_name_to_plain_string(state, "ready"));
		button::render(state, x, y);
		return;
	}
	// The definition's text again, also after a client's progress or "ready" (a failed join).
	auto const own = get_kind(base_data) == element_kind::button ? dcon::text_key(base_data.data.button.text) : dcon::text_key{};
	// Without a text key of its own the button is given an empty label, which also clears one left
	// from client mode.
	set_button_text(state, own ? text::key_to_plain_string(state, own) : std::string());
	// The host's button looks greyed while a client is still receiving; a click still starts.
	bool const was_disabled = disabled;
	if(is_host(state) && any_client_pending(state))
		disabled = true;
	button::render(state, x, y);
	// The grey look lasts for this draw only. Left set, the flag would disable the host's button
	// until the next update.
	disabled = was_disabled;
}

tooltip_behavior start_game_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Outside a network game it returns before a box is opened. A host gets one line for each client
// still receiving.
void start_game_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!is_client(state) && !is_host(state))
		return;
	auto box = text::open_layout_box(contents, 0);
	if(is_client(state) && save_arriving(state))
		text::add_key_name_text_to_box(state, contents, box, "host_is_streaming_save");
	if(is_host(state)) {
		for(auto const& slot : state.network_data.published_slots) {
			if(!slot_pending(slot))
				continue;
			// The player name variable is filled with the nation the client plays, not with a name
			// the player chose.
			text::add_key_name_text_with_variable_to_box(state, contents, box, "bramo_play_pending_client",
				text::variable::playername, dcon::nation_id(slot.playing_as.load()));
		}
	}
	contents.close_box(box);
}

// Shared by the exit button of the game-over window and the back button here. The leading `::` is
// required, since inside `ui` the name `window` means the GUI class.
void close_program(sys::state&, element&) {
	::window::request_close();
}

void world_year_text::on_update(sys::state& state) {
	int64_t const year = state.current_date.to_ymd(state.start_date).year;
	// When the text files lack the key, its bare name is shown, so the gap is visible on screen
	// and the label is not blank.
	auto const key = state.find_key("the_world_in");
	if(!key) {
		set_text(state, "the_world_in");
		return;
	}
	text::substitution_map map;
	map.add(text::variable::year, year);
	set_text(state, text::resolve_string(state, key, map));
}

// ---- The window

namespace {

using row = child_row<frontend_window>;

template<typename T>
owned_element child(frontend_window& w, sys::state& state, element_definition_id id) {
	return child_of<frontend_window, T>(w, state, id);
}

// The read-me stands where the front end's GUI places its chat log; without its definition there is none.
owned_element readme_in_place(frontend_window&, sys::state& state, element_definition_id id) {
	// Two definitions are combined: the read-me's own, and the chat log's for the position. If
	// either is missing, an invisible element takes the place.
	auto const readme = definition_or_report(state, "bramo_readme_text");
	auto const* place = definition_of(state, id);
	if(!readme || !place)
		return make_element<invisible_element>(state, id);
	auto made = make_element<readme_text>(state, readme);
	if(made) {
		// Only the position is taken over; the size stays that of the read-me's definition.
		made->base_data.position_x = place->position_x;
		made->base_data.position_y = place->position_y;
	}
	return made;
}

// The names mapped to `invisible_element` belong to parts of the GUI definition that this window
// does not show.
constexpr row frontend_children[] = {
	{"lobby_chat_edit", &child<invisible_element>},
	{"newgame_tab", &child<invisible_element>},
	{"savedgame_tab", &child<invisible_element>},
	{"bookmarks", &child<invisible_element>},
	{"chatlog", &readme_in_place},
	{"multiplayer", &child<frontend_multiplayer_window>},
	{"year_label", &child<world_year_text>},
	{"playable_countries_window", &child<playable_countries_window>},
	{"save_games", &child<save_game_list_window>},
	{"singleplayer", &child<selected_nation_panel>},
	{"back_button", &action_child<frontend_window, close_program>},
	{"play_button", &child<start_game_button>},
};
static_assert(child_names_unique(frontend_children));

} // namespace

void frontend_window::on_create(sys::state& state) {
	// The base class goes first, so that the children exist when they are looked up below. A
	// missing one is reported and the window still opens.
	window::on_create(state);
	for(auto const name : {"playable_countries_window", "play_button", "back_button"}) {
		if(!find_child_by_name(state, name))
			report_missing_definition(state, name);
	}
}

owned_element frontend_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<frontend_window>(frontend_children, *this, state, name, id);
}

// The nation may be null before one is chosen, so elements that ask for it must cope with that.
message_result frontend_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	return message_result::unseen;
}

owned_element make_frontend_window(sys::state& state, element_definition_id definition) {
	return make_element<frontend_window>(state, definition);
}

} // namespace ui
