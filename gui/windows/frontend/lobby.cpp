// The lobby's player list, player count, checksum code, save transfer, kick and ban, read-me and
// chat log.
#include "gui/windows/frontend/lobby.hpp"

#include <algorithm>
#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/network/network_state.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "network/notices.hpp"
#include "network/save_stream.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

// The time of day this file was compiled.
char const build_stamp[9] = __TIME__;

// The bytes are added into one sum of at most 64 * 255 = 16320, which fits 14 bits. Letter k is
// the sum shifted right by 2 * k bits, modulo the 62 letters, so from the eighth letter on the
// shift leaves nothing and the letter is "0". A sum of 100 gives 100 % 62 = 38 "c", then 25 "P", 6
// and 1: "cP61" and twelve zeros.
std::string checksum_code(std::array<uint8_t, 64> const& checksum) {
	static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
	uint32_t sum = 0;
	for(auto b : checksum)
		sum += b;
	std::string out(16, '0');
	for(uint32_t k = 0; k < 16; ++k)
		out[k] = alphabet[(uint64_t(sum) >> (2 * k)) % alphabet.size()];
	return out;
}

std::vector<dcon::nation_id> lobby_players(sys::state const& state) {
	std::vector<dcon::nation_id> out;
	if(state.network_mode == sys::network_mode_type::single_player) {
		// Pushed even when it is null, so that in single player the list has exactly one row and
		// the count reads 1.
		out.push_back(state.local_player_nation);
		return out;
	}
	for(auto n : state.container.nation_range())
		if(state.container.nation.is_player_controlled.get(n))
			out.push_back(n);
	return out;
}

std::string save_transfer_text(sys::state& state, dcon::nation_id n) {
	// A null id has the value 0 and would match a slot whose playing_as is 0.
	if(!n)
		return {};
	for(auto const& slot : state.network_data.published_slots) {
		if(slot.playing_as.load() != n.value)
			continue;
		// The fields are atomics, each loaded once into a local, so the test for zero and the
		// division below see the same size.
		uint64_t const size = slot.save_stream_size.load();
		if(size == 0)
			return {};
		// Sent bytes count from the start of the stream, in which the save begins at the offset.
		// With offset 1000 and size 4000, 2000 bytes sent give (2000 - 1000) / 4000 = 25 %. The
		// numbers are unsigned, so without the comparison below 500 sent bytes would wrap to a
		// huge share instead of 0.
		uint64_t const sent = slot.total_sent_bytes.load();
		uint64_t const offset = slot.save_stream_offset.load();
		// The bytes queued ahead of the save are still going out: nothing of the save is sent yet.
		float const fraction = sent < offset ? 0.0f : float(sent - offset) / float(size);
		// From 5000 sent bytes in that example the share reaches 1 and the text is empty, which
		// the caller shows as "ready"; bytes sent after the save keep it there.
		return fraction < 1.0f ? text::format_percentage(fraction, 2) : std::string();
	}
	return {};
}

namespace {

// The question starts at the parent, so the row that holds the element answers with its own
// nation. The kick and ban code tests the answer for null before using it.
dcon::nation_id row_nation(sys::state& state, element* parent) {
	return query_up<dcon::nation_id>(state, parent);
}

bool is_host(sys::state const& state) {
	return state.network_mode == sys::network_mode_type::host;
}

// Every element of a player row stands 10 right and 7 down of its definition's place.
template<typename T>
constexpr auto shifted = &child_with<lobby_player_row, T, moved_by<10, 7>>;

// Elements are chosen by their name in the GUI definition. Each finds its nation through
// row_nation, so none needs to be told when the row is given another player.
constexpr child_row<lobby_player_row> player_row_children[] = {
	{"player_shield", shifted<nation_flag_button>},
	{"name", shifted<player_name_text>},
	{"save_progress", shifted<save_stream_progress_text>},
	{"button_kick", shifted<kick_player_button>},
	{"button_ban", shifted<ban_player_button>},
	{"frontend_player_entry", shifted<image>},
};
static_assert(child_names_unique(player_row_children));

} // namespace

owned_element lobby_player_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<lobby_player_row>(player_row_children, *this, state, name, id);
}
message_result lobby_player_row::on_message(sys::state& state, typed_payload& payload) {
	return listbox_row<dcon::nation_id>::on_message(state, payload);
}

// Read in the frame's shared hold: the nation table changes only under the exclusive one.
void lobby_player_list::on_update(sys::state& state) {
	// The items come first: update_rows hands them out to the rows.
	items = lobby_players(state);
	update_rows(state);
}

void player_count_text::on_update(sys::state& state) {
	auto const count = int64_t(lobby_players(state).size());
	// Without the key there is no sentence to put the number in, so the bare key name is shown
	// instead.
	auto const key = state.find_key("fe_num_players");
	if(!key) {
		set_text(state, "fe_num_players");
		return;
	}
	text::substitution_map map;
	map.add(text::variable::num, count);
	set_text(state, text::resolve_string(state, key, map));
}

void lobby_checksum_text::on_update(sys::state& state) {
	// Cleared before the early return, so that a single player is left with an empty box and a
	// later update does not append to the old lines.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	text.clear();
	// Only the players of one game compare it: a single player has nothing to compare it with.
	if(state.network_mode == sys::network_mode_type::single_player)
		return;
	// A client shows the checksum the host sent it; the host the one it last sent a joiner (its last
	// computed checksum, kept after the state moves on), else that of the save it last sent.
	auto const& nd = state.network_data;
	auto const& checksum = !is_host(state) ? state.network_state_checksum
		: !network::is_zero(nd.cached_checksum) ? nd.cached_checksum : nd.current_save_checksum;
	// The code's last letters stand for bits the byte sum never reaches: they are always "0".
	auto code = checksum_code(checksum);
	// Only zeros at the end go: "cP61000000000000" becomes "cP61", while a sum of 62 keeps its
	// leading zero as "0F3". The size test leaves at least one letter. Every player trims the same
	// way, so equal codes stay equal.
	while(code.size() > 1 && code.back() == '0')
		code.pop_back();
	text::substitution_map map;
	map.add(text::variable::time, std::string_view(build_stamp));
	// The view points into the local code, which must live until the map is resolved below.
	map.add(text::variable::value, std::string_view(code));
	// The member has the same name as the namespace; in front of "::" the compiler looks only for
	// namespaces and types, so both can stand in one line.
	text = text::resolve_key_name_string(state, "bramo_lobby_game_check", map);
	text::stacked_layout writer(state, text_layout, box_layout_parameters(state, base_data, black_text));
	auto box = text::open_layout_box(writer, 0);
	text::add_unparsed_text_to_box(state, writer, box, text, writer.parameters.default_colour, {});
	writer.close_box(box);
}

// An empty transfer text means that no slot plays the nation, that no save size is set, or that
// the whole save is out; all three read "ready".
void save_stream_progress_text::refresh(sys::state& state) {
	auto const t = save_transfer_text(state, row_nation(state, parent));
	set_text(state, t.empty() ? text::key_name_to_plain_string(state, "ready") : t);
}
void save_stream_progress_text::on_update(sys::state& state) {
	if(!is_host(state)) {
		set_visible(state, false);
		return;
	}
	refresh(state);
}
// The transfer moves between updates: the text follows it every frame.
void save_stream_progress_text::render(sys::state& state, int32_t x, int32_t y) {
	refresh(state);
	simple_text::render(state, x, y);
}

void player_name_text::on_update(sys::state& state) {
	if(state.network_mode == sys::network_mode_type::single_player) {
		set_text(state, text::key_name_to_plain_string(state, "player"));
		return;
	}
	set_text(state, command::player_name_text(state, row_nation(state, parent)));
}

namespace {
// What a kick or ban does, then the conditions it waits for when it is off: the host's, on another's seat.
void removal_tooltip(sys::state& state, element const& self, text::multi_column_layout& contents, std::string_view key) {
	text::add_key_name_line(state, contents, key);
	auto const n = row_nation(state, self.parent);
	// The same test that disables the buttons, so the conditions are listed exactly when one of
	// them fails. A client pointing at another's row sees the first unmet and the second met; the
	// host on its own row sees the reverse.
	if(!is_host(state) || !n || n == state.local_player_nation) {
		text::add_condition_line(state, contents, "bramo_only_host_removes", is_host(state));
		text::add_condition_line(state, contents, "bramo_not_own_seat", n && n != state.local_player_nation);
	}
}
} // namespace

void kick_player_button::on_update(sys::state& state) {
	auto const n = row_nation(state, parent);
	disabled = !is_host(state) || !n || n == state.local_player_nation;
}
void kick_player_button::button_action(sys::state& state) {
	auto const n = row_nation(state, parent);
	// Tested again at the press, because the disabled flag is only as recent as the last update
	// and the row or the network mode may differ by now.
	if(is_host(state) && n && n != state.local_player_nation)
		command::post::notify_player_kick(state, state.local_player_nation, n);
}
tooltip_behavior kick_player_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void kick_player_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	removal_tooltip(state, *this, contents, "tip_kick");
}
// The ban button inherits the kick button's on_update and tooltip_kind, so a change to when
// kicking is allowed also changes when the ban button is enabled; the condition here has to be
// kept in step by hand.
void ban_player_button::button_action(sys::state& state) {
	auto const n = row_nation(state, parent);
	if(is_host(state) && n && n != state.local_player_nation)
		command::post::notify_player_ban(state, state.local_player_nation, n);
}
void ban_player_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	removal_tooltip(state, *this, contents, "tip_ban");
}

namespace {

constexpr child_row<frontend_multiplayer_window> frontend_multiplayer_window_children[] = {
	{"multiplayer_list", &child_of<frontend_multiplayer_window, lobby_player_list>},
	{"checksum", &child_of<frontend_multiplayer_window, lobby_checksum_text>},
	{"num_players", &child_of<frontend_multiplayer_window, player_count_text>},
};
static_assert(child_names_unique(frontend_multiplayer_window_children));

} // namespace

owned_element frontend_multiplayer_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<frontend_multiplayer_window>(frontend_multiplayer_window_children, *this, state, name, id);
}

// ---- Read-me

void readme_text::on_create(sys::state& state) {
	scrollable_text::on_create(state);
	// The parts must exist before the layout, which writes into text_area and does nothing without
	// it.
	make_parts(state);
	lay_out(state);
}
void readme_text::on_reset_text(sys::state& state) {
	// The laid-out chunks still hold the words of the former language, so the whole text is built
	// anew.
	lay_out(state);
}
void readme_text::lay_out(sys::state& state) {
	if(!text_area)
		return;
	auto& area = *text_area;
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto const p = box_layout_parameters(state, area.base_data, area.black_text);
	text::stacked_layout writer(state, area.text_layout, p);
	text::add_key_name_line(state, writer, "bramo_readme");
	// The game's own description, when its texts give one, after one empty line.
	if(auto const game = state.find_key("gc_desc"); game && text::is_localised(state, game)) {
		// The empty line writes no text, so both the height and the line count are advanced by
		// hand. With 40 used and a line height of 20 the description starts at 60; the cap is the
		// largest 16-bit coordinate.
		writer.total_height = std::min(writer.total_height + text::layout_line_height(state, p), 32767);
		area.text_layout.number_of_lines += 1;
		text::add_line(state, writer, game);
	}
	// Last, when the number of lines is final.
	update_scrollbar(state);
}

// ---- Chat

namespace {

constexpr child_row<chat_entry_row> chat_entry_row_children[] = {
	{"shield", &child_of<chat_entry_row, nation_flag_button>},
	{"text_shadow", &child_of<chat_entry_row, chat_message_shadow_text>},
	{"text", &child_of<chat_entry_row, chat_message_text>},
};
static_assert(child_names_unique(chat_entry_row_children));

} // namespace

void chat_entry_row::on_create(sys::state& state) {
	// Recorded before anything moves or resizes the row: stack_chat_rows overwrites position_y and
	// fit_to_lines overwrites size_y. Working from the overwritten values would let gaps and
	// heights grow with each pass.
	defined_y = base_data.position_y;
	defined_height = base_data.size_y;
	listbox_row<chat_message>::on_create(state);
}
void chat_entry_row::fit_to_lines() {
	// Starts from the defined height, not the current one, so a row that held a long message
	// shrinks when it is given a short one. The texts must already have laid out their current
	// message, since their line counts are read here.
	int32_t height = defined_height;
	for(int32_t i = 0; auto* child = child_at(i); ++i) {
		// The shadow text derives from chat_message_text, so the cast finds it too and both grow
		// alike. A text at y 4 that needs 60 makes a row defined 24 high 64 high.
		if(auto* t = dynamic_cast<chat_message_text*>(child)) {
			t->base_data.size_y = int16_t(std::min(t->height_for_lines(), int32_t(INT16_MAX)));
			height = std::max(height, int32_t(t->base_data.position_y) + t->base_data.size_y);
		}
	}
	base_data.size_y = int16_t(std::min(height, int32_t(INT16_MAX)));
}

void stack_chat_rows(sys::state& state, listbox<chat_entry_row, chat_message>& list) {
	// The number of messages that have no row. With 10 messages and 6 rows it is 4, and the newest
	// is among the rows once the slider stands at 4 or more. Without a slider an overflowing list
	// does not count as showing its newest.
	int32_t const overflow = int32_t(list.items.size()) - int32_t(list.rows.size());
	bool const newest_shown = overflow <= 0 || (list.slider && list.slider->raw_value >= overflow);
	int32_t const room = list.base_data.size_y;
	int32_t total = 0;
	// All heights are settled before any row is placed, because the total decides the direction.
	// Each row also takes its defined_y as the gap above it.
	for(auto* row : list.rows) {
		if(row->is_visible()) {
			row->fit_to_lines();
			total += row->defined_y + row->base_data.size_y;
		}
	}
	// Stacked from the foot only when the newest line would otherwise be pushed out of the list.
	bool const newest_in_view = newest_shown && total > room;
	// With room for 100 and three rows of 40 each, stacking from the foot puts y at 60, 20 and
	// -20, so the oldest row is hidden. From the head the rows end at 40, 80 and 120, so the last
	// one is hidden.
	int32_t y = newest_in_view ? room : 0;
	bool first = true; // the first row placed stays, even when it alone is taller than the list
	auto place = [&](chat_entry_row& row) {
		// A hidden row takes no room and does not use up the exception for the first.
		if(!row.is_visible())
			return;
		int32_t const step = row.defined_y + row.base_data.size_y;
		if(newest_in_view)
			y -= step;
		// Judged before y moves on in the downward case, but after it has moved in the upward
		// case, so that y is the row's top edge both times.
		bool const fits = newest_in_view ? y >= 0 : y + step <= room;
		row.base_data.position_y = int16_t(std::clamp(y + row.defined_y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		if(!newest_in_view)
			y += step;
		// A row hidden here has still moved y, so the rows after it do not slip into the gap out
		// of order.
		if(!fits && !first)
			row.set_visible(state, false);
		first = false;
	};
	// Walked backwards, so the newest row is placed first and is the one that stays whatever its
	// height.
	if(newest_in_view)
		std::for_each(list.rows.rbegin(), list.rows.rend(), [&](chat_entry_row* row) { place(*row); });
	else
		std::for_each(list.rows.begin(), list.rows.end(), [&](chat_entry_row* row) { place(*row); });
}

owned_element chat_entry_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<chat_entry_row>(chat_entry_row_children, *this, state, name, id);
}
message_result chat_entry_row::on_message(sys::state& state, typed_payload& payload) {
	// Answers the shield's question for a nation with the sender; other questions, such as the
	// texts' for the message, go to the base row.
	if(answer(payload, content.source))
		return message_result::consumed;
	return listbox_row<chat_message>::on_message(state, payload);
}

void chat_message_text::on_create(sys::state& state) {
	multiline_text::on_create(state);
	// Kept because fit_to_lines overwrites size_y, and height_for_lines needs the original as its
	// lower bound.
	defined_height = base_data.size_y;
}
int32_t chat_message_text::height_for_lines() const noexcept {
	// Three lines of 18.5 with a border of 2 need 2 * 2 + 56 = 60; rounding up keeps the last line
	// whole. A negative border counts as 0, and an empty layout as one line.
	int32_t const border = get_kind(base_data) == element_kind::text ? std::max(int32_t(base_data.data.text.border_y), 0) : 0;
	int32_t const lines = std::max(text_layout.number_of_lines, 1);
	return std::max(int32_t(defined_height), 2 * border + int32_t(std::ceil(float(lines) * line_height)));
}
void chat_message_text::lay_out_line(sys::state& state, bool shadow) {
	auto const m = query_up<chat_message>(state, parent);
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, base_data, black_text);
	// The text borders belong to definitions of the text kind only; for another kind the default
	// box stays.
	if(get_kind(base_data) == element_kind::text) {
		// The box inset by the definition's borders on each side.
		int32_t const bx = base_data.data.text.border_x;
		int32_t const by = base_data.data.text.border_y;
		// The left edge is held inside the box and the right edge never passes it. A width of 200
		// with a border of 10 gives 10 to 190; a border of 150 gives 150 to 150, an empty box
		// instead of an inverted one.
		p.left = int16_t(std::clamp(bx, 0, int32_t(base_data.size_x)));
		p.right = int16_t(std::max(int32_t(p.left), int32_t(base_data.size_x) - bx));
		p.top = int16_t(std::clamp(by, 0, int32_t(base_data.size_y)));
		p.bottom = int16_t(std::max(int32_t(p.top), int32_t(base_data.size_y) - by));
	}
	text::stacked_layout writer(state, text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	auto const name_colour = shadow ? text::text_colour::black : text::text_colour::orange;
	auto const body_colour = shadow ? text::text_colour::black
	                         : m.target ? text::text_colour::orange
	                                    : text::text_colour::white;
	text::add_unparsed_text_to_box(state, writer, box, m.sender + ": ", name_colour, {});
	text::add_unparsed_text_to_box(state, writer, box, m.body, body_colour, {});
	writer.close_box(box);
}
void chat_message_text::on_update(sys::state& state) {
	lay_out_line(state, false);
}
void chat_message_shadow_text::on_update(sys::state& state) {
	lay_out_line(state, true);
}

void chat_log::place_rows(sys::state& state) {
	// Rows differ in height, so their places come from the stacking shared with ingame_chat_list.
	stack_chat_rows(state, *this);
}

// Read in the frame's shared hold of the game-state lock, under which no command writes the ring.
void chat_log::on_update(sys::state& state) {
	fill_chat_items(state, items, chat_ring_size);
	update_rows(state);
	// Compared for a difference, not for order, because an index into a ring starts over. The
	// first update_rows has already taken in the new items, and a second follows because moving
	// the slider changes which messages the rows show.
	if(state.chat_message_index != last_index) {
		// A message arrived: show the newest.
		if(slider)
			slider->update_raw_value(state, int32_t(items.size()));
		// The rows now hold other messages, so the element last asked for a tooltip is forgotten.
		state.ui_data.last_tooltip_element = nullptr;
		update_rows(state);
	}
	last_index = state.chat_message_index;
}

} // namespace ui
