// The multiplayer window ("ingame_lobby_window"), in game and in the front end: the players with
// the host's kick, the chat log and its entry, and the way back to the lobby; and the in-game chat
// list shown over the map.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/edit_box.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/frontend/lobby.hpp"

namespace ui {

// What the chat entry sends for a typed text: the target (none: everyone) and the pieces, each at
// most chat_piece_bytes long. Nothing to send: no pieces.
inline constexpr size_t chat_piece_bytes = 41;
struct chat_send_plan {
	dcon::nation_id target;
	std::vector<std::string> pieces;
};
[[nodiscard]] chat_send_plan plan_chat_message(sys::state const& state, std::string_view typed);

// Sent up by the chat entry after it sent its text.
struct chat_message_sent { };

class multiplayer_close_button : public generic_close_button {
public:
	void on_create(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class multiplayer_player_entry : public listbox_row<dcon::nation_id> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Every nation a person plays, in id order.
class multiplayer_player_list : public listbox<multiplayer_player_entry, dcon::nation_id> {
public:
	std::string_view row_definition_name() override {
		return "ingame_multiplayer_entry";
	}
	void on_update(sys::state& state) override;
};

// Enter sends the text as chat; Tab hides the window and lets the keyboard go.
class lobby_chat_edit : public edit_box {
public:
	void on_create(sys::state& state) override;
	void edit_box_enter(sys::state& state, std::string_view text) override;
	void edit_box_tab(sys::state& state, std::string_view text) override;
};

// Every machine back to the lobby; disabled there.
class back_to_lobby_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class multiplayer_lobby_window : public window {
public:
	chat_log* chat = nullptr;
	lobby_chat_edit* chat_entry = nullptr;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	// A sent line scrolls the chat log to its end; a chat_opening shows or hides it (Tab).
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
owned_element make_multiplayer_lobby_window(sys::state& state, element_definition_id definition);

// The chat over the map: the newest lines, oldest first, as many as it has rows; the mouse goes
// through it to the map.
class ingame_chat_list : public listbox<chat_entry_row, chat_message> {
public:
	std::string_view row_definition_name() override {
		return "chat_entry";
	}
	void on_update(sys::state& state) override;
	void place_rows(sys::state& state) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};
owned_element make_chat_list_window(sys::state& state, element_definition_id definition);

} // namespace ui
