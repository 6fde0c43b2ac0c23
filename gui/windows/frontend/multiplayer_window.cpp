// The multiplayer window (players, chat, the way back to the lobby) and the in-game chat list.
#include "gui/windows/frontend/multiplayer_window.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "gui/elements/chat_opening.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "network/notices.hpp"
#include "parsing/text/values.hpp"
#include "platform/code_pages.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Compares plain characters, so the bytes of a multi-byte character are never taken for spaces.
bool is_chat_space(char c) noexcept {
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Trims the typed text, finds a private target, then cuts the text into pieces that are each sent
// as a message of their own. Blank input gives a plan without pieces, so nothing is posted. A null
// target means the message is for everyone.
chat_send_plan plan_chat_message(sys::state const& state, std::string_view typed) {
	chat_send_plan plan;
	size_t begin = 0;
	size_t end = typed.size();
	while(begin < end && is_chat_space(typed[begin]))
		++begin;
	while(end > begin && is_chat_space(typed[end - 1]))
		--end;
	auto const text = typed.substr(begin, end - begin);
	if(text.empty())
		return plan;
	// "@TAG ..." goes to the nation of that tag alone; the text keeps its prefix.
	if(text.size() > 4 && text[0] == '@') {
		// The size test above ensures that the three letters of the tag exist and that something
		// follows them. "@ENG hi" is looked up, while "@ENG" alone, with four characters, is
		// ordinary text.
		uint32_t const code = nations::tag_to_identifying_int(text[1], text[2], text[3]);
		auto const& c = state.container;
		for(uint32_t i = 0; i < c.national_identity_size(); ++i) {
			auto const id = dcon::national_identity_id::from_index(int32_t(i));
			// A tag that matches no identity, or an identity that no nation holds, leaves the
			// target null.
			if(c.national_identity.identifying_int[id] == code)
				plan.target = c.identity_holder.nation[id];
		}
	}
	// Pieces of at most chat_piece_bytes, broken before the last space that fits; a run without a
	// space is cut where a character starts, so that every piece is whole text.
	size_t at = 0;
	while(at < text.size()) {
		// Skips the space the previous piece was broken at. It also ensures that a piece never
		// starts with a space, so the search below cannot find one at position 0, and each pass
		// moves forward.
		while(at < text.size() && text[at] == ' ')
			++at;
		if(at >= text.size())
			break;
		size_t length = text.size() - at;
		// A rest shorter than the limit goes out whole. If the limit were 10, "hello there you"
		// would have the window "hello ther" with its last space at 5, giving "hello" and then
		// "there you".
		if(length >= chat_piece_bytes) {
			auto const window = text.substr(at, chat_piece_bytes);
			auto const space = window.rfind(' ');
			length = space == std::string_view::npos ? platform::cut_at_code_point(text.substr(at), chat_piece_bytes).size() : space;
		}
		plan.pieces.emplace_back(text.substr(at, length));
		at += length;
	}
	return plan;
}

// ---- buttons

void multiplayer_close_button::on_create(sys::state& state) {
	generic_close_button::on_create(state);
	set_button_text(state, text::key_name_to_plain_string(state, "close"));
}
tooltip_behavior multiplayer_close_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void multiplayer_close_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "reopen_with_tab");
}

void back_to_lobby_button::on_create(sys::state& state) {
	button::on_create(state);
	set_button_text(state, text::key_name_to_plain_string(state, "bramo_lobby_back"));
}
void back_to_lobby_button::on_update(sys::state& state) {
	// In the nation-picking scene the player is already in the lobby.
	disabled = state.current_scene.id == scene_id::nation_picking;
}
void back_to_lobby_button::button_action(sys::state& state) {
	// The scene may have changed since the last update set the disabled flag, so the press tests
	// it again.
	if(state.current_scene.id == scene_id::nation_picking)
		return;
	map::set_map_mode(state, map::mode::political);
	command::post::notify_stop_game(state, state.local_player_nation);
}
tooltip_behavior back_to_lobby_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void back_to_lobby_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The two lines are independent: a client in the lobby sees both, and a host in a running game
	// sees neither.
	if(state.current_scene.id == scene_id::nation_picking)
		text::add_key_name_line(state, contents, "bramo_lobby_back_tt_1");
	if(state.network_mode == sys::network_mode_type::client)
		text::add_key_name_line(state, contents, "bramo_lobby_back_tt_2");
}

// ---- players

void multiplayer_player_entry::on_create(sys::state& state) {
	listbox_row<dcon::nation_id>::on_create(state);
	// Done once at creation and after the base has set the row up, so the 6 is taken off a single
	// time: a row defined 40 high stays 34.
	base_data.size_y = int16_t(base_data.size_y - 6);
}

namespace {

// These are the lobby's own elements, which ask the row above them for the nation; the rules for
// kicking are therefore the same in both windows.
constexpr child_row<multiplayer_player_entry> multiplayer_player_entry_children[] = {
	{"player_shield", &child_of<multiplayer_player_entry, nation_flag_button>},
	{"name", &child_of<multiplayer_player_entry, player_name_text>},
	{"button_kick", &child_of<multiplayer_player_entry, kick_player_button>},
};
static_assert(child_names_unique(multiplayer_player_entry_children));

} // namespace

owned_element multiplayer_player_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<multiplayer_player_entry>(multiplayer_player_entry_children, *this, state, name, id);
}

// Read in the frame's shared hold: the nation table changes only under the exclusive one.
void multiplayer_player_list::on_update(sys::state& state) {
	items.clear();
	auto const& c = state.container;
	// Goes by the player-controlled flag in every network mode, where lobby_players lists the
	// local nation in single player. Walking the indices keeps the rows in id order.
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		if(c.nation.is_player_controlled.get(n))
			items.push_back(n);
	}
	update_rows(state);
}

// ---- chat entry

void lobby_chat_edit::on_create(sys::state& state) {
	edit_box::on_create(state);
	cursor = 0;
	set_text(state, "");
	base_data.size_y = int16_t(base_data.size_y + 4);
	// The border is a field of text definitions only, so the kind is tested before it is touched.
	// The box grows by 4 while its text moves by 8.
	if(get_kind(base_data) == element_kind::text)
		base_data.data.text.border_y = int16_t(base_data.data.text.border_y + 8);
}
void lobby_chat_edit::edit_box_enter(sys::state& state, std::string_view typed) {
	auto const plan = plan_chat_message(state, typed);
	// Posted in order and all to the same target, so the parts of a long private message stay
	// private.
	for(auto const& piece : plan.pieces)
		command::post::chat_message(state, state.local_player_nation, piece, plan.target);
	// Sent even when nothing was posted, so Enter on an empty line still scrolls the chat to its
	// end.
	send_up(parent, state, chat_message_sent{});
}
void lobby_chat_edit::edit_box_tab(sys::state& state, std::string_view) {
	// Hiding the window takes the keyboard from this entry; showing it gives the keyboard to it.
	if(state.current_scene.toggle_chat)
		state.current_scene.toggle_chat(state);
}

// ---- the window

namespace {

// The two kept children are also stored in the window's members. Such a member stays null when the
// definition lacks the element, which is why on_message tests chat before using it.
constexpr child_row<multiplayer_lobby_window> multiplayer_lobby_window_children[] = {
	{"start_button", &child_of<multiplayer_lobby_window, multiplayer_close_button>},
	{"background", &child_of<multiplayer_lobby_window, draggable_target>},
	{"chatlog", &kept_child<multiplayer_lobby_window, chat_log, &multiplayer_lobby_window::chat>},
	{"multiplayer_list", &child_of<multiplayer_lobby_window, multiplayer_player_list>},
	{"lobby_chat_edit", &kept_child<multiplayer_lobby_window, lobby_chat_edit, &multiplayer_lobby_window::chat_entry>},
	{"back_button", &child_of<multiplayer_lobby_window, back_to_lobby_button>},
	{"close_button", &child_of<multiplayer_lobby_window, generic_close_button>},
};
static_assert(child_names_unique(multiplayer_lobby_window_children));

} // namespace

owned_element multiplayer_lobby_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<multiplayer_lobby_window>(multiplayer_lobby_window_children, *this, state, name, id);
}
message_result multiplayer_lobby_window::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<chat_opening>()) {
		// Offered before it is shown. The entry has the keyboard exactly while it can be seen: keys
		// typed into a hidden entry would be sent to everyone unseen.
		auto* entry = find_child_by_name(state, "lobby_chat_edit");
		if(!is_visible()) {
			// Only the keyboard is handed over here; the window is not made visible in this
			// branch.
			state.ui_data.edit_target = entry;
			return message_result::consumed;
		}
		set_visible(state, false);
		// Released only when this entry holds it, so that another text box being typed into keeps
		// the keyboard.
		if(state.ui_data.edit_target == entry)
			state.ui_data.edit_target = nullptr;
		return message_result::consumed;
	}
	if(payload.holds<chat_message_sent>()) {
		// The slider moves first, and update_rows then fills the rows from the new position. The
		// items are those of the last update; the message just posted is scrolled to by
		// chat_log::on_update once it is in the ring.
		if(chat && chat->slider)
			chat->slider->update_raw_value(state, int32_t(chat->items.size()));
		if(chat)
			chat->update_rows(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}
owned_element make_multiplayer_lobby_window(sys::state& state, element_definition_id definition) {
	return make_element<multiplayer_lobby_window>(state, definition);
}

// ---- the chat over the map

// Read in the frame's shared hold of the game-state lock, under which no command writes the ring.
void ingame_chat_list::on_update(sys::state& state) {
	// Asks for no more messages than there are rows, so stack_chat_rows finds no overflow and
	// counts the newest as shown although the list is not scrolled.
	fill_chat_items(state, items, rows.size());
	update_rows(state);
}
void ingame_chat_list::place_rows(sys::state& state) {
	stack_chat_rows(state, *this);
}
message_result ingame_chat_list::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	// Declines every mouse probe, so the chat lying over the map does not catch clicks meant for
	// what is beneath it.
	return message_result::unseen;
}
owned_element make_chat_list_window(sys::state& state, element_definition_id definition) {
	return make_element<ingame_chat_list>(state, definition);
}

} // namespace ui
