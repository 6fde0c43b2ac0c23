// The lobby: the multiplayer panel of the front end (the players with their save transfer, kick and
// ban, the player count and the checksum code), the read-me text, and the lobby's chat log.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The stamp of this build, eight characters "hh:mm:ss".
extern char const build_stamp[9];
// Sixteen characters from the 64 checksum bytes that players compare at a glance.
std::string checksum_code(std::array<uint8_t, 64> const& checksum);
// The players the lobby lists: the local player's nation in single player (0 included), otherwise
// every player-controlled nation in id order.
std::vector<dcon::nation_id> lobby_players(sys::state const& state);
// The host's save transfer to the nation's client: "" when there is nothing to show ("ready"),
// otherwise the share of the save's bytes sent.
std::string save_transfer_text(sys::state& state, dcon::nation_id n);

class lobby_player_row : public listbox_row<dcon::nation_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class lobby_player_list : public listbox<lobby_player_row, dcon::nation_id> {
public:
	std::string_view row_definition_name() override {
		return "multiplayer_entry_server";
	}
	void on_update(sys::state& state) override;
};
class player_count_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The build and game check in words, over as many lines as its box needs; empty in single player.
class lobby_checksum_text : public multiline_text {
public:
	std::string text;
	void on_update(sys::state& state) override;
};
// Shown only to the host.
class save_stream_progress_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void refresh(sys::state& state);
};
class player_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// Only the host acts, and never on its own row.
class kick_player_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class ban_player_button : public kick_player_button {
public:
	void button_action(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class frontend_multiplayer_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// The read-me: two texts with an empty line between them, laid out again on a change of language.
class readme_text : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_reset_text(sys::state& state) override;
	void lay_out(sys::state& state);
};

// ---- Chat

// A row of a chat list: as tall as its line's laid-out lines (never less than its definition).
class chat_entry_row : public listbox_row<chat_message> {
public:
	int16_t defined_y = 0;
	int16_t defined_height = 0;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	// The row's message, and its sender as the nation.
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// Grows (or shrinks back) the row and its texts to hold every line of its message.
	void fit_to_lines();
};
// The sender's name and ": " in orange, then the body in white (orange when private), wrapped onto
// as many lines as it takes; its row makes it as tall as they are.
class chat_message_text : public multiline_text {
public:
	int16_t defined_height = 0;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	// The height that holds every laid-out line inside the definition's borders.
	[[nodiscard]] int32_t height_for_lines() const noexcept;
protected:
	void lay_out_line(sys::state& state, bool shadow);
};
// The chat rows stacked by their heights inside the list, from its head (the rows that do not fit are
// hidden at the foot), or from its foot when the newest line would otherwise not fit (hidden at the
// head).
void stack_chat_rows(sys::state& state, listbox<chat_entry_row, chat_message>& list);
// The same line in black.
class chat_message_shadow_text : public chat_message_text {
public:
	void on_update(sys::state& state) override;
};
// Every message of the ring, oldest first; scrolls to the newest when one arrived.
class chat_log : public listbox<chat_entry_row, chat_message> {
public:
	uint8_t last_index = 0;
	std::string_view row_definition_name() override {
		return "chat_entry";
	}
	void on_update(sys::state& state) override;
	void place_rows(sys::state& state) override;
};

} // namespace ui
