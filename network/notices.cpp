// Network notices, the tick and chat: their rules, their effects and their rows.
#include "network/notices.hpp"
#include <atomic>
#include "core/network/network_state.hpp"
#include "core/map_state.hpp"
#include "core/interface/interface_members.hpp"

#include "simulation/game_day.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "commands/command_table.hpp"
#include "commands/player_switch.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "platform/code_pages.hpp"
#include "serialization/game_files.hpp"
#include "text/lines.hpp"

#include <algorithm>
#include <cstring>

namespace command {

namespace {

bool is_host(sys::state const& s) {
	return s.network_mode == sys::network_mode_type::host;
}
bool is_client(sys::state const& s) {
	return s.network_mode == sys::network_mode_type::client;
}

// The localised text of a key with "$playername$" replaced by the name; the key itself when the
// localisation has no text for it.
std::string localised_line(sys::state const& s, std::string_view key, std::string_view player_name) {
	std::string text(key);
	if(auto const it = s.localised_text_index.find(key); it != s.localised_text_index.end()) {
		auto const& pos = it->second;
		if(size_t(pos.offset) + pos.length <= s.locale_text_buffer.size())
			text.assign(s.locale_text_buffer.data() + pos.offset, pos.length);
	}
	constexpr std::string_view variable = "$playername$";
	for(size_t at = text.find(variable); at != std::string::npos; at = text.find(variable, at + player_name.size()))
		text.replace(at, variable.size(), player_name);
	return text;
}

// The line that ends the player notices: the source, everyone, the key's text naming `named`'s player.
void notice_line(sys::state& s, dcon::nation_id source, std::string_view key, dcon::nation_id named) {
	post_chat_message(s, ui::chat_message{ source, dcon::nation_id{}, localised_line(s, key, player_name_text(s, named)) });
}

void set_player_controlled(sys::state& s, dcon::nation_id n, bool v) {
	if(n) // nation 0 is an observer: no per-nation effect
		s.container.nation.is_player_controlled.set(n, v);
}

void map_selection_cleared(sys::state& s) {
	s.map_view.selected_province = dcon::province_id{};
	s.map_labels_dirty.store(1);
}

// The host closes every slot that plays the target; a ban first records each slot's address.
void close_slots_of(sys::state& s, dcon::nation_id target, bool ban) {
	if(!is_host(s) || !target)
		return;
	auto& nd = s.network_data;
	for(size_t i = 0; i < nd.clients.size(); ++i) {
		auto& cl = nd.clients[i];
		if(cl.socket_fd < 0 || cl.playing_as != target)
			continue;
		if(ban) {
			if(nd.as_v6) {
				std::array<uint8_t, 16> a{};
				if(cl.address.ss_family == AF_INET6)
					std::memcpy(a.data(), &reinterpret_cast<sockaddr_in6 const&>(cl.address).sin6_addr, 16);
				nd.v6_banlist.push_back(a);
			} else {
				std::array<uint8_t, 4> a{};
				if(cl.address.ss_family == AF_INET)
					std::memcpy(a.data(), &reinterpret_cast<sockaddr_in const&>(cl.address).sin_addr, 4);
				nd.v4_banlist.push_back(a);
			}
		}
		// Closed without a leave notice and emptied for its next peer (handshake and password again).
		network::reset_slot(s, size_t(&cl - nd.clients.data()));
	}
	// A kicked or banned player's seat is not kept for its address.
	std::erase_if(nd.held_seats, [&](network::held_seat const& h) { return h.nation == target; });
}

std::array<uint8_t, 64> checksum_of(command_record const& r) {
	std::array<uint8_t, 64> c;
	std::memcpy(c.data(), r.data.data(), 64);
	return c;
}

// ---- Row adapters

bool validate_ban(sys::state const& s, command_record const& r) {
	return can_notify_player_ban(s, r.source, payload_of<nation_target_data>(r).target);
}
void run_ban(sys::state& s, command_record const& r) {
	execute_notify_player_ban(s, r.source, payload_of<nation_target_data>(r).target);
}
bool validate_kick(sys::state const& s, command_record const& r) {
	return can_notify_player_kick(s, r.source, payload_of<nation_target_data>(r).target);
}
void run_kick(sys::state& s, command_record const& r) {
	execute_notify_player_kick(s, r.source, payload_of<nation_target_data>(r).target);
}
bool validate_pick(sys::state const& s, command_record const& r) {
	return can_notify_player_picks_nation(s, r.source, payload_of<nation_target_data>(r).target);
}
void run_pick(sys::state& s, command_record const& r) {
	execute_notify_player_picks_nation(s, r.source, payload_of<nation_target_data>(r).target);
}
void run_joins(sys::state& s, command_record const& r) {
	execute_notify_player_joins(s, r.source, payload_of<player_name_data>(r));
}
bool validate_leaves(sys::state const& s, command_record const& r) {
	return can_notify_player_leaves(s, r.source);
}
void run_leaves(sys::state& s, command_record const& r) {
	execute_notify_player_leaves(s, r.source, payload_of<player_leaves_data>(r).make_ai != 0);
}
void run_oos(sys::state& s, command_record const& r) {
	execute_notify_player_oos(s, r.source);
}
void run_save_loaded(sys::state& s, command_record const& r) {
	execute_notify_save_loaded(s, r.source, payload_of<save_loaded_data>(r));
}
void run_start(sys::state& s, command_record const& r) {
	execute_notify_start_game(s, r.source);
}
void run_stop(sys::state& s, command_record const& r) {
	execute_notify_stop_game(s, r.source);
}
void run_pause(sys::state& s, command_record const& r) {
	execute_notify_pause_game(s, r.source);
}
void run_reload(sys::state& s, command_record const& r) {
	execute_notify_reload(s, r.source, checksum_of(r));
}
void run_join_waits(sys::state& s, command_record const& r) {
	s.network_data.join_wait_seconds = payload_of<join_waits_data>(r).seconds;
}
void run_tick(sys::state& s, command_record const& r) {
	execute_advance_tick(s, r.source, payload_of<advance_tick_data>(r));
}
void run_chat(sys::state& s, command_record const& r) {
	execute_chat_message(s, r.source, payload_of<chat_data>(r));
}

constexpr payload_field target_fields[] = { { 0, field_kind::nation } };
constexpr payload_field chat_fields[] = { { 42, field_kind::nation, zero_allowed } };

constexpr command_row rows[] = {
	make_row<nation_target_data>(command_type::notify_player_ban, command_kind::network_notice, target_fields, validate_ban, run_ban),
	make_row<nation_target_data>(command_type::notify_player_kick, command_kind::network_notice, target_fields, validate_kick, run_kick),
	make_row<nation_target_data>(command_type::notify_player_picks_nation, command_kind::network_notice, target_fields, validate_pick, run_pick),
	make_row<player_name_data>(command_type::notify_player_joins, command_kind::network_notice, {}, nullptr, run_joins),
	make_row<player_leaves_data>(command_type::notify_player_leaves, command_kind::network_notice, {}, validate_leaves, run_leaves),
	make_empty_row(command_type::notify_player_oos, command_kind::network_notice, nullptr, run_oos),
	make_row<save_loaded_data>(command_type::notify_save_loaded, command_kind::network_notice, {}, nullptr, run_save_loaded),
	make_empty_row(command_type::notify_start_game, command_kind::network_notice, nullptr, run_start),
	make_empty_row(command_type::notify_stop_game, command_kind::network_notice, nullptr, run_stop),
	make_empty_row(command_type::notify_pause_game, command_kind::network_notice, nullptr, run_pause),
	make_empty_row(command_type::notify_reload, command_kind::network_notice, nullptr, run_reload),
	make_row<join_waits_data>(command_type::notify_join_waits, command_kind::network_notice, {}, nullptr, run_join_waits),
	make_row<advance_tick_data>(command_type::advance_tick, command_kind::tick, {}, nullptr, run_tick),
	make_row<chat_data>(command_type::chat_message, command_kind::chat, chat_fields, nullptr, run_chat),
};

} // namespace

void install_notice_rows() noexcept {
	install_rows(rows);
}

// ---- Chat

void post_chat_message(sys::state& s, ui::chat_message&& m) {
	if(m.target && s.local_player_nation != m.source && s.local_player_nation != m.target)
		return; // a private line is seen only by its two ends
	// No list shows a line of nobody's (an observer's): it would only push the shown lines out.
	if(!m.source)
		return;
	auto const source = m.source;
	if(m.sender.empty())
		m.sender = player_name_text(s, source);
	// The body keeps its own copy of the line: the ring's slot is overwritten 32 lines later.
	notification::body_writer body;
	if(notification::wanted(s))
		body = [who = notification::identity_at_posting(s, source), text = m.body](sys::state& t, text::layout_base& w) {
			text::add_line_with_variable(t, w, "msg_chat_message_1", text::variable::x, who);
			text::add_line_with_variable(t, w, "msg_chat_message_2", text::variable::x, std::string_view(text));
		};
	s.chat_messages[s.chat_message_index] = std::move(m);
	s.chat_message_index = uint8_t((s.chat_message_index + 1) % ui::chat_ring_size);
	notification::post(s, notification::message_type::chat_message, "msg_chat_message_title", std::move(body), source);
}

void post::chat_message(sys::state& s, dcon::nation_id source, std::string_view body, dcon::nation_id target) {
	chat_data d{};
	// At most 41 bytes, cut where a character starts, so that no peer gets half a character.
	auto const kept = platform::cut_at_code_point(body, chat_body_size - 1);
	std::memcpy(d.body.data(), kept.data(), kept.size());
	d.body[chat_body_size - 1] = 0;
	d.target = target;
	add_to_command_queue(s, make_record(command_type::chat_message, source, d));
}

void execute_chat_message(sys::state& s, dcon::nation_id source, chat_data const& d) {
	// The body ends at its first NUL and never past its 41st byte, whatever the peer sent.
	size_t const n = std::find(d.body.begin(), d.body.begin() + (chat_body_size - 1), '\0') - d.body.begin();
	post_chat_message(s, ui::chat_message{ source, d.target, std::string(d.body.data(), n) });
}

std::string player_name_text(sys::state const& s, dcon::nation_id n) {
	// A lookup only: the interface calls this too, and must not insert into the game thread's map.
	auto const it = n ? s.network_data.player_names.find(n) : s.network_data.player_names.end();
	if(it == s.network_data.player_names.end())
		return {};
	auto const& block = it->second;
	auto const end = std::find_if(block.begin(), block.end(), [](uint8_t b) { return b == 0 || b == ' '; });
	if(end == block.end())
		return "???";
	return std::string(block.begin(), end);
}

// ---- Player management

bool can_notify_player_picks_nation(sys::state const& s, dcon::nation_id source, dcon::nation_id target) {
	auto const& c = s.container;
	if(!target || target == source || !c.nation_is_valid(target))
		return false;
	auto const rebels = s.national_definitions.rebel_id;
	if(rebels && c.identity_holder_of_nation(target) == rebels)
		return false;
	return !c.nation.is_player_controlled.get(target);
}

void post::notify_player_picks_nation(sys::state& s, dcon::nation_id source, dcon::nation_id target) {
	add_to_command_queue(s, make_record(command_type::notify_player_picks_nation, source, nation_target_data{ target }));
}

void post::notify_player_kick(sys::state& s, dcon::nation_id source, dcon::nation_id target) {
	add_to_command_queue(s, make_record(command_type::notify_player_kick, source, nation_target_data{ target }));
}
void post::notify_player_ban(sys::state& s, dcon::nation_id source, dcon::nation_id target) {
	add_to_command_queue(s, make_record(command_type::notify_player_ban, source, nation_target_data{ target }));
}
void post::notify_start_game(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::notify_start_game, source));
}
void post::notify_stop_game(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::notify_stop_game, source));
}
void post::notify_pause_game(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::notify_pause_game, source));
}

void execute_notify_player_picks_nation(sys::state& s, dcon::nation_id source, dcon::nation_id target) {
	network::switch_player_nation(s, target, source);
	set_player_controlled(s, source, false);
	set_player_controlled(s, target, true);
	if(s.local_player_nation == source)
		s.local_player_nation = target;
	for(auto& line : s.chat_messages)
		if(line.source == source)
			line.source = target;
	map_selection_cleared(s);
}

bool can_notify_player_kick(sys::state const&, dcon::nation_id source, dcon::nation_id target) {
	return target && target != source;
}

void execute_notify_player_kick(sys::state& s, dcon::nation_id source, dcon::nation_id target) {
	close_slots_of(s, target, false);
	set_player_controlled(s, target, false);
	notice_line(s, source, "chat_player_kick", target);
}

bool can_notify_player_ban(sys::state const& s, dcon::nation_id source, dcon::nation_id target) {
	return can_notify_player_kick(s, source, target);
}

void execute_notify_player_ban(sys::state& s, dcon::nation_id source, dcon::nation_id target) {
	close_slots_of(s, target, true);
	set_player_controlled(s, target, false);
	notice_line(s, source, "chat_player_ban", target);
}

void execute_notify_player_joins(sys::state& s, dcon::nation_id source, player_name_data const& name) {
	if(!source)
		return;
	set_player_controlled(s, source, true);
	s.network_data.player_names[source] = name.name;
	// In a running game the computer players' plans for the nation's units are dropped.
	if(s.game_started)
		ai::remove_ai_data(s, source);
	// A newcomer hears of the players already there before its own join: they are no news.
	auto& nd = s.network_data;
	bool const already_there = is_client(s) && nd.hearing_roster && source != s.local_player_nation;
	if(is_client(s) && source == s.local_player_nation)
		nd.hearing_roster = 0;
	if(!already_there)
		notice_line(s, source, "chat_player_joins", source);
}

bool can_notify_player_leaves(sys::state const& s, dcon::nation_id source) {
	return source && s.container.nation.is_player_controlled.get(source);
}

void execute_notify_player_leaves(sys::state& s, dcon::nation_id source, bool make_ai) {
	if(make_ai) {
		set_player_controlled(s, source, false);
		network::player_gave_up_nation(s, source);
	}
	notice_line(s, source, "chat_player_leaves", source);
}

// ---- Game control

void execute_notify_player_oos(sys::state& s, dcon::nation_id source) {
	// A player at a window resumes the game after the resync; a machine without one has nobody to do
	// so, and its speed stays (a client takes the host's from the next tick anyway).
	bool const headless = s.window_data == nullptr;
	if(!headless)
		s.game_speed.exchange(0);
	(void)sys::write_out_of_sync_dump(s); // a dump that cannot be written changes nothing in the game
	notice_line(s, source, "chat_player_oos", source);
	// Nobody could start the resync on a host without an interface: it runs at once, and the state it
	// sends reaches every client behind this notice.
	if(is_host(s) && headless)
		network::resync_clients(s);
}

void execute_notify_save_loaded(sys::state& s, dcon::nation_id source, save_loaded_data const& d) {
	s.network_state_checksum = d.checksum;
	std::atomic_ref<uint8_t>(s.network_data.is_new_game).store(0);
	s.network_data.out_of_sync = 0;
	s.network_data.reported_oos = 0;
	// A client may report again for the state it now holds; the host's count of each slot's refused
	// reports started again when it replaced its own (network::state_replaced).
	post_chat_message(s, ui::chat_message{ source, dcon::nation_id{}, localised_line(s, "save_transfer_begin", {}) });
}

void execute_notify_reload(sys::state& s, dcon::nation_id source, std::array<uint8_t, 64> const& checksum) {
	s.network_state_checksum = checksum;
	std::atomic_ref<uint8_t>(s.network_data.is_new_game).store(0);
	s.network_data.out_of_sync = 0;
	s.network_data.reported_oos = 0;
	network::reload_own_state(s);
	post_chat_message(s, ui::chat_message{ source, dcon::nation_id{}, localised_line(s, "multiplayer_notify_reload", {}) });
}

void execute_notify_start_game(sys::state& s, dcon::nation_id) {
	s.clear_unit_selections();
	// The next joining client gets a stream of the state as it then is.
	s.network_data.current_save_buffer.clear();
	s.network_data.current_save_buffer.shrink_to_fit();
	s.network_data.current_save_length = 0;
	// The computer players' plans for every played nation's units are dropped, and their decisions
	// taken once.
	for(auto n : s.container.nation_range()) {
		if(s.container.nation.is_player_controlled.get(n))
			ai::remove_ai_data(s, n);
	}
	ai::take_ai_decisions(s);
	s.game_started = 1;
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::in_game);
	map_selection_cleared(s);
}

void execute_notify_stop_game(sys::state& s, dcon::nation_id) {
	s.game_started = 0;
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::nation_picking);
	map_selection_cleared(s);
}

void execute_notify_pause_game(sys::state& s, dcon::nation_id) {
	s.game_speed.exchange(0);
}

void fill_tick_checksum(sys::state const& s, command_record& tick) {
	auto const today = s.current_date.to_ymd(s.start_date);
	if(today.day == 1 || s.console_cheats.daily_oos_check) {
		auto const sum = network::state_checksum(s);
		std::memcpy(tick.data.data(), sum.data(), sum.size());
	} else {
		std::memset(tick.data.data(), 0, 64);
	}
}

void execute_advance_tick(sys::state& s, dcon::nation_id, advance_tick_data const& d) {
	if(is_client(s)) {
		// Only a checksum the host filled in is compared: the host decides the days that are checked.
		auto& nd = s.network_data;
		if(!nd.out_of_sync && !network::is_zero(d.checksum) && network::state_checksum(s) != d.checksum) {
			nd.out_of_sync = 1;
			(void)sys::write_out_of_sync_dump(s);
		}
		s.game_speed.exchange(std::clamp(d.speed, int32_t(0), int32_t(5)));
	}
	sys::single_game_tick(s);
}

} // namespace command
