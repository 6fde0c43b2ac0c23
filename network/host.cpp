// The host: the listening socket, the client slots with their handshakes, receiving, relaying and
// running commands; and the start and end of networking for both roles.
#include "network/network.hpp"
#include "core/threads.hpp"
#include "core/network/network_state.hpp"
#include <chrono>

#include "commands/commands.hpp"
#include "network/notices.hpp"
#include "network/passes.hpp"
#include "network/save_stream.hpp"
#include "platform/assertion.hpp"
#include "platform/code_pages.hpp"
#include "platform/message_box.hpp"
#include "text/names.hpp"
#include "core/interface/interface_members.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace network {

namespace {

using clock = std::chrono::steady_clock;
using ct = command::command_type;

bool joined(client_data const& c) {
	return c.socket_fd >= 0 && c.handshake == 0;
}

int64_t ms_between(clock::time_point from, clock::time_point to) {
	return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

peer_address address_of(sockaddr_storage const& a) {
	peer_address out;
	if(a.ss_family == AF_INET6) {
		std::memcpy(out.bytes.data(), &reinterpret_cast<sockaddr_in6 const&>(a).sin6_addr, 16);
		out.is_v6 = 1;
	} else if(a.ss_family == AF_INET) {
		std::memcpy(out.bytes.data(), &reinterpret_cast<sockaddr_in const&>(a).sin_addr, 4);
	}
	return out;
}

bool is_banned(network_state const& nd, peer_address const& a) {
	if(a.is_v6) {
		return std::any_of(nd.v6_banlist.begin(), nd.v6_banlist.end(),
			[&](auto const& b) { return std::memcmp(b.data(), a.bytes.data(), 16) == 0; });
	}
	return std::any_of(nd.v4_banlist.begin(), nd.v4_banlist.end(),
		[&](auto const& b) { return std::memcmp(b.data(), a.bytes.data(), 4) == 0; });
}

bool refused_in(std::vector<login_failures> const& table, peer_address const& a, clock::time_point now) {
	for(auto const& f : table)
		if(f.address == a)
			return now < f.refused_until;
	return false;
}

bool backing_off(network_state const& nd, peer_address const& a, clock::time_point now) {
	return refused_in(nd.failed_logins, a, now) || refused_in(nd.dropped_peers, a, now);
}

// Whether a join now makes every machine reload the state: the game has left the lobby.
bool joins_running_game(sys::state const& s) {
	auto const scene = std::atomic_ref<ui::scene_id const>(s.current_scene.id).load();
	return scene == ui::scene_id::in_game || scene == ui::scene_id::state_selection;
}

std::string address_text(sockaddr_storage const& a) {
	char text[INET6_ADDRSTRLEN] = {};
	if(a.ss_family == AF_INET6)
		(void)inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 const&>(a).sin6_addr, text, sizeof(text));
	else if(a.ss_family == AF_INET)
		(void)inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in const&>(a).sin_addr, text, sizeof(text));
	return text;
}

int64_t ms_until(clock::time_point now, clock::time_point at) {
	return at > now ? ms_between(now, at) : 0;
}

// How long a joiner (an address and the name it sent) waits before it may join the running game;
// 0: it joins now. The game takes one join in each join spacing, whatever address it comes from. A
// joiner that has to wait is given a turn, one spacing after the turn before it, so that joiners go
// in the order they came; a turn not taken within a spacing of its time lapses. The first wait of a
// run of joins is named on the error output.
int64_t join_wait_ms(sys::state& s, sockaddr_storage const& peer, name_block const& name, clock::time_point now) {
	auto& nd = s.network_data;
	if(!joins_running_game(s))
		return 0;
	auto const a = address_of(peer);
	auto const spacing = std::chrono::milliseconds(nd.join_spacing_ms);
	std::erase_if(nd.join_turns, [&](join_turn const& t) { return t.at + spacing < now; });
	auto const free_at = nd.any_join_reload ? nd.last_join_reload + spacing : now;
	auto const mine = std::find_if(nd.join_turns.begin(), nd.join_turns.end(),
		[&](join_turn const& t) { return t.address == a && t.sent_name == name; });
	if(mine == nd.join_turns.end()) {
		if(nd.join_turns.empty() && now >= free_at)
			return 0;
		auto const at = nd.join_turns.empty() ? free_at : std::max(free_at, nd.join_turns.back().at + spacing);
		// A game holds no more turns than it has slots: a joiner beyond them is told the wait but
		// takes no turn, so that a flood of names cannot grow the list without bound.
		if(nd.join_turns.size() < max_clients)
			nd.join_turns.push_back(join_turn{ a, name, at });
		if(!nd.join_flood_named) {
			nd.join_flood_named = 1;
			std::fprintf(stderr,
				"Network: joins into the running game come more often than once in %g s (the peer at %s waits first): "
				"each waits its turn\n",
				double(nd.join_spacing_ms) / 1000.0, address_text(peer).c_str());
			std::fflush(stderr);
		}
		return std::max<int64_t>(ms_until(now, at), 1);
	}
	// Its turn has come once its time and the spacing after the last join have passed and no turn
	// before it is still open.
	if(mine == nd.join_turns.begin() && now >= mine->at && now >= free_at)
		return 0;
	auto const before_mine = mine == nd.join_turns.begin() ? now : (mine - 1)->at + spacing;
	return std::max<int64_t>({ ms_until(now, mine->at), ms_until(now, free_at), ms_until(now, before_mine), 1 });
}

// A join into the running game reloaded every machine: the next one waits a spacing.
void note_running_join(network_state& nd, peer_address const& a, name_block const& name, clock::time_point now) {
	std::erase_if(nd.join_turns, [&](join_turn const& t) { return t.address == a && t.sent_name == name; });
	nd.last_join_reload = now;
	nd.any_join_reload = 1;
	if(nd.join_turns.empty())
		nd.join_flood_named = 0;
}

// Tells a joiner that must wait how long, and closes its connection: the notice is all it gets.
void refuse_waiting_joiner(sys::state& s, size_t slot, int64_t wait_ms) {
	auto& c = s.network_data.clients[slot];
	command::join_waits_data d{};
	d.seconds = uint16_t(std::clamp<int64_t>((wait_ms + 999) / 1000, 1, 65535));
	auto const r = command::make_record(ct::notify_join_waits, dcon::nation_id{}, d);
	// The connection is fresh and its peer waits for this: the few bytes go at once.
	(void)::send(c.socket_fd, &r, command::wire_size(r.type), MSG_NOSIGNAL | MSG_DONTWAIT);
	reset_slot(s, slot);
}

// After k failed passwords (or k drops) the address is refused for 2^(k-1) units, at most
// max_backoff_seconds.
void note_refusal(network_state const& nd, std::vector<login_failures>& table, peer_address const& a, clock::time_point now) {
	auto it = std::find_if(table.begin(), table.end(), [&](auto const& f) { return f.address == a; });
	if(it == table.end()) {
		// Addresses that have stayed away for an hour since their last refusal are forgotten, so the
		// table does not grow with every address that ever failed.
		std::erase_if(table, [&](auto const& f) { return f.refused_until + std::chrono::hours(1) < now; });
		table.push_back(login_failures{ a, 0, now });
		it = table.end() - 1;
	}
	it->count = std::min<uint32_t>(it->count + 1, 31);
	int64_t const wait_ms = std::min<int64_t>(int64_t(nd.backoff_unit_ms) << (it->count - 1),
		int64_t(max_backoff_seconds) * 1000);
	it->refused_until = now + std::chrono::milliseconds(wait_ms);
}

void note_failed_login(network_state& nd, peer_address const& a, clock::time_point now) {
	note_refusal(nd, nd.failed_logins, a, now);
}

void forget_failed_logins(network_state& nd, peer_address const& a) {
	std::erase_if(nd.failed_logins, [&](auto const& f) { return f.address == a; });
}

// The seat held for this address whose player sent the handshake's name, if any.
std::vector<held_seat>::iterator held_seat_of(network_state& nd, peer_address const& a, name_block const& sent) {
	return std::find_if(nd.held_seats.begin(), nd.held_seats.end(),
		[&](held_seat const& h) { return h.address == a && h.sent_name == sent; });
}

// Whether a newcomer may play `n`: a nation that owns a province, which no player holds and no
// connected slot plays.
bool nation_is_free(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	if(!n || !c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) || c.nation.owned_province_count[n] == 0)
		return false;
	return std::none_of(s.network_data.clients.begin(), s.network_data.clients.end(),
		[&](client_data const& cl) { return cl.socket_fd >= 0 && cl.playing_as == n; });
}

// Keeps the nation a player name plays as the one it gets back when it joins again.
void remember_seat(network_state& nd, name_block const& sent, dcon::nation_id n) {
	if(!n || sent[0] == 0)
		return;
	std::erase_if(nd.last_seats, [&](last_seat const& l) { return l.sent_name == sent || l.nation == n; });
	// The oldest names are forgotten first; a game has far fewer players than this.
	if(nd.last_seats.size() >= 4 * max_clients)
		nd.last_seats.erase(nd.last_seats.begin());
	nd.last_seats.push_back(last_seat{ sent, n });
}

// The nation the name last played, when it is free again; 0 otherwise.
dcon::nation_id last_seat_of(sys::state const& s, name_block const& sent) {
	auto const& seats = s.network_data.last_seats;
	auto const it = std::find_if(seats.begin(), seats.end(), [&](last_seat const& l) { return l.sent_name == sent; });
	return it != seats.end() && nation_is_free(s, it->nation) ? it->nation : dcon::nation_id{};
}

// The name of a player who gave none: the one the player list shows in single player.
name_block default_name(sys::state const& s) {
	auto const text = text::key_name_to_plain_string(s, "player");
	name_block out{};
	auto const kept = platform::cut_at_code_point(text, out.size() - 1);
	std::memcpy(out.data(), kept.data(), kept.size());
	return out;
}

// A name block as the player lists and chat show it: up to the first NUL or space, the rest zero;
// its last byte is always zero.
name_block shown_name(uint8_t const* block) {
	name_block out{};
	for(size_t i = 0; i + 1 < out.size() && block[i] != 0 && block[i] != ' '; ++i)
		out[i] = block[i];
	return out;
}

// Whether a player other than the slot's holds the name: the host's own, a joined slot's, or the
// player of a seat held for its return (other than the one the slot takes back).
bool name_taken(sys::state const& s, size_t slot, name_block const& name) {
	auto const& nd = s.network_data;
	if(shown_name(nd.player_name.data()) == name)
		return true;
	for(size_t i = 0; i < nd.clients.size(); ++i)
		if(i != slot && joined(nd.clients[i]) && shown_name(nd.clients[i].hshake_buffer.data()) == name)
			return true;
	auto const own = nd.clients[slot].playing_as;
	for(auto const& h : nd.held_seats) {
		if(h.nation == own)
			continue;
		auto const held = nd.player_names.find(h.nation);
		if(held != nd.player_names.end() && shown_name(held->second.data()) == name)
			return true;
	}
	return false;
}

// The joining player's name as the host holds it from now on: the handshake's, or, when another
// connected player holds that one, the first of it with "(2)", "(3)" and so on that nobody holds, so
// that no peer can speak under another player's name.
void give_unique_name(sys::state& s, size_t slot) {
	auto& c = s.network_data.clients[slot];
	auto name = shown_name(c.hshake_buffer.data());
	if(name_taken(s, slot, name)) {
		std::string_view const base(reinterpret_cast<char const*>(name.data()));
		for(size_t k = 2; k <= max_clients + 2; ++k) {
			auto const suffix = "(" + std::to_string(k) + ")";
			auto const kept = platform::cut_at_code_point(base, name.size() - 1 - suffix.size());
			name_block candidate{};
			std::memcpy(candidate.data(), kept.data(), kept.size());
			std::memcpy(candidate.data() + kept.size(), suffix.data(), suffix.size());
			if(!name_taken(s, slot, candidate)) {
				name = candidate;
				break;
			}
		}
	}
	std::memcpy(c.hshake_buffer.data(), name.data(), name.size());
}

// The record held in a receive buffer: its header and the payload its type sends; the rest zero.
command::command_record record_from(command_buffer const& b) {
	command::command_record r;
	r.type = b[0];
	r.padding = 0;
	std::memcpy(&r.source, b.data() + 2, sizeof(r.source));
	auto const wire = std::min<uint32_t>(command::wire_size(r.type), uint32_t(sizeof(r)));
	if(wire > 4)
		std::memcpy(r.data.data(), b.data() + 4, wire - 4);
	return r;
}

// Types a client may never send: the host's own notices, the tick, saving, and type 0.
bool host_only(uint8_t type) {
	switch(ct(type)) {
	case ct::invalid:
	case ct::save_game:
	case ct::notify_player_ban:
	case ct::notify_player_kick:
	case ct::notify_player_joins:
	case ct::notify_save_loaded:
	case ct::notify_start_game:
	case ct::notify_stop_game:
	case ct::notify_pause_game:
	case ct::notify_reload:
	case ct::notify_join_waits:
	case ct::advance_tick:
		return true;
	default:
		return false;
	}
}

// Networking could not start: the message goes out, and the program ends in order through the
// quit flag (the game loop returns, a window closes, the game thread is joined, exit code 1).
void fatal(sys::state& s, std::string const& text) {
	window::emit_error_message(text, true);
	std::atomic_ref<uint8_t>(s.network_data.finished).store(1);
	s.quit_requested.store(quit_after_fatal_error);
}

std::array<uint8_t, 64> const& current_checksum(sys::state& s) {
	auto& nd = s.network_data;
	if(!nd.checksum_cached) {
		nd.cached_checksum = state_checksum(s);
		nd.checksum_cached = 1;
	}
	return nd.cached_checksum;
}

void append_record(std::vector<uint8_t>& out, command::command_record const& r) {
	auto const* p = reinterpret_cast<uint8_t const*>(&r);
	out.insert(out.end(), p, p + std::min<uint32_t>(command::wire_size(r.type), uint32_t(sizeof(r))));
}

// Puts a record for this slot alone ahead of everything queued for it.
void put_first(client_data& c, command::command_record const& r) {
	std::vector<uint8_t> bytes;
	append_record(bytes, r);
	c.send_buffer.insert(c.send_buffer.begin(), bytes.begin(), bytes.end());
	if(c.save_stream_size != 0 && c.save_stream_offset >= c.total_sent_bytes)
		c.save_stream_offset += bytes.size();
}

// The client's handshake is complete: the password, the seat, then the state for the newcomer.
void complete_handshake(sys::state& s, size_t slot, clock::time_point now) {
	auto& nd = s.network_data;
	auto& c = nd.clients[slot];
	auto const from = address_of(c.address);
	// An address that is waiting after a failed password gets no guess looked at, however many
	// connections it opened before the failure.
	if(backing_off(nd, from, now)) {
		reset_slot(s, slot);
		return;
	}
	auto const guess = password_hash(nd.password_key, c.hshake_buffer.data() + 48);
	wipe(c.hshake_buffer.data() + 48, 16);
	if(!equal_in_constant_time(guess.data(), nd.password_hash.data(), guess.size())) {
		// No answer: the connection is closed, and the address waits longer after each failure.
		note_failed_login(nd, from, now);
		reset_slot(s, slot);
		return;
	}
	forget_failed_logins(nd, from);
	// The name ends inside its block, and the block holds only what is shown of it.
	auto sent_name = shown_name(c.hshake_buffer.data());
	// An empty name takes the default one, as a player who left the name field empty expects.
	if(sent_name[0] == 0)
		sent_name = default_name(s);
	std::memcpy(c.hshake_buffer.data(), sent_name.data(), sent_name.size());
	c.sent_name = sent_name;

	if(int64_t const wait = join_wait_ms(s, c.address, sent_name, now); wait > 0) {
		refuse_waiting_joiner(s, slot, wait);
		return;
	}
	bool const running = joins_running_game(s);

	// The server handshake offered a free nation. A player coming back to the seat held for it (same
	// address, same name) is moved there; anyone else from that address plays what was offered.
	auto const offered = c.playing_as;
	auto seat = offered;
	auto const& cn = s.container;
	auto const held = held_seat_of(nd, from, sent_name);
	bool const reclaims_held_seat = held != nd.held_seats.end() && offered;
	auto const played_before = offered ? last_seat_of(s, sent_name) : dcon::nation_id{};
	if(reclaims_held_seat) {
		seat = held->nation;
	} else if(played_before) {
		// A player who left, joining again under its name, plays the nation it played.
		seat = played_before;
	} else if(offered && (cn.nation.is_player_controlled.get(offered) || cn.nation.owned_province_count[offered] == 0)) {
		// Taken or gone while the handshake was pending.
		reset_slot(s, slot);
		return;
	}
	c.move_to(seat);
	give_unique_name(s, slot);
	// The join runs notices and may replace the state: under the exclusive hold, as a batch of
	// commands does. Posts the interface makes meanwhile wait in the game thread's queue.
	bool sent = false;
	{
		write_hold_queueing_posts const hold(s);
		sent = send_state_to_joining_client(s, slot);
	}
	if(!sent) {
		// The host has no state it can send: the newcomer is turned away instead of playing alone,
		// and a seat held for it stays held.
		reset_slot(s, slot);
		return;
	}
	// The seat is released once the join has succeeded.
	if(reclaims_held_seat)
		std::erase_if(nd.held_seats, [&](held_seat const& h) { return h.nation == seat && h.address == from; });
	// The newcomer believes it plays the offered nation: before anything else it hears, and it
	// alone, that its player moves to the held seat.
	if(seat != offered)
		put_first(c, command::make_record(ct::notify_player_picks_nation, offered, command::nation_target_data{ seat }));
	// A join into a running game reloads the host's state.
	if(running)
		note_running_join(nd, from, sent_name, now);
	nd.checksum_cached = 0;
	c.handshake = 0;
	c.receiving_header = 1;
	c.recv_count = 0;
	c.last_progress = now;
	s.ui_refresh_requested.store(1);
}

// Whether a report of this peer may be relayed today: none of it was in the spacing before. A
// state loaded from an earlier day does not hold its reports back.
bool past_oos_spacing(sys::state const& s, client_data const& c) {
	return !c.oos_relayed_on || s.current_date < c.oos_relayed_on
		|| s.current_date - c.oos_relayed_on >= oos_report_spacing_days;
}

bool holds_a_nation(sys::state const& s, client_data const& c) {
	return c.playing_as && s.container.nation.is_player_controlled.get(c.playing_as);
}

// An out-of-sync report: relayed only when a real client could have sent it and the peer's share of
// resyncs allows; a peer whose reports keep being refused goes.
void judge_oos_report(sys::state& s, size_t slot, command::command_record const& r) {
	auto& c = s.network_data.clients[slot];
	// A client finds a difference only in a tick that carried a checksum, and reports it once: a
	// report without one since its state was last replaced is not a real one.
	if(!c.may_report_oos)
		return;
	c.may_report_oos = 0;
	bool const player = holds_a_nation(s, c);
	if(player && past_oos_spacing(s, c)) {
		c.oos_report_queued = 1;
		command::post_from_game_thread(s, r, int16_t(slot));
		return;
	}
	// An observer's report is never acted on: no other machine's game depends on its state, and it
	// gets the state again with the next resync anyone's report starts.
	if(player)
		c.oos_report_held = 1;
	c.refused_oos_reports = uint8_t(c.refused_oos_reports + 1);
	if(c.refused_oos_reports >= max_refused_oos_reports) {
		std::fprintf(stderr, "Network: the peer at %s (slot %zu) is dropped: %u out-of-sync reports in a row were refused\n",
			address_text(c.address).c_str(), slot, unsigned(c.refused_oos_reports));
		std::fflush(stderr);
		c.closing = 1; // dropped by the host pass, once the commands it sent before ran
	}
}

// A peer whose conduct holds or floods the others goes, named once on the error output, and its
// address waits before its next join, longer after each such drop.
void drop_for_conduct(sys::state& s, size_t slot, char const* why) {
	auto& nd = s.network_data;
	auto& c = nd.clients[slot];
	std::fprintf(stderr, "Network: the peer at %s (slot %zu) is dropped: %s\n", address_text(c.address).c_str(), slot, why);
	std::fflush(stderr);
	note_refusal(nd, nd.dropped_peers, address_of(c.address), clock::now());
	c.closing = 1; // dropped by the host pass, once the commands it sent before ran
}

// Whether a chat piece of this peer is within what a person can type; the first one beyond it names
// the peer on the error output.
bool chat_within_pace(client_data& c, size_t slot, clock::time_point now) {
	constexpr auto piece = std::chrono::microseconds(1'000'000 / chat_pieces_per_second);
	constexpr auto window = std::chrono::microseconds(1'000'000);
	auto const from = std::max(c.chat_paced_until, now);
	if(from + piece > now + window) {
		if(!c.chat_flood_named) {
			c.chat_flood_named = 1;
			std::fprintf(stderr, "Network: the peer at %s (slot %zu) sends chat faster than a person types: the rest is dropped\n",
				address_text(c.address).c_str(), slot);
			std::fflush(stderr);
		}
		return false;
	}
	c.chat_paced_until = from + piece;
	return true;
}

// A complete command from a joined slot: accepted ones go to the game thread's queue.
void judge_command(sys::state& s, size_t slot, clock::time_point now) {
	auto& c = s.network_data.clients[slot];
	auto r = record_from(c.recv_buffer);
	// A client speaks for its own nation only (an observer's is 0), and never with the host's
	// records or a type that does not exist. A record from a nation it played before was sent before
	// it heard that it moved: refused, but no sign of a hostile peer.
	bool const no_clients_type = host_only(r.type) || command::kind_of(r.type) == command::command_kind::never_valid;
	if(!no_clients_type && r.source != c.playing_as && c.played_before(r.source))
		return;
	if(no_clients_type || r.source != c.playing_as) {
		c.refused_records = uint8_t(c.refused_records + 1);
		if(c.refused_records == max_refused_records)
			drop_for_conduct(s, slot, "it sent records no client may send");
		return;
	}
	if(r.type == uint8_t(ct::chat_message)) {
		if(!chat_within_pace(c, slot, now))
			return;
		r.data[command::chat_body_size - 1] = 0; // the text ends inside its body, the payload's first field
	}
	if(r.type == uint8_t(ct::notify_player_oos)) {
		judge_oos_report(s, slot, r);
		return;
	}
	if(!command::can_perform_command(s, r))
		return;
	command::post_from_game_thread(s, r, int16_t(slot));
}

// A client's command is checked once more when it is relayed: the commands ahead of it may have
// moved the sender to another nation (leaving it to the computer, picking one) or dropped it.
bool still_the_senders(sys::state& s, command::command_record const& r, int16_t origin) {
	if(origin < 0)
		return true; // the host's own
	auto& nd = s.network_data;
	if(size_t(origin) >= nd.clients.size())
		return false;
	auto& c = nd.clients[size_t(origin)];
	if(!joined(c) || r.source != c.playing_as)
		return false;
	if(r.type == uint8_t(ct::notify_player_oos)) {
		// A report taken before the peer was sent a state (a resync ahead of it) is not relayed.
		if(!c.oos_report_queued)
			return false;
		c.oos_report_queued = 0;
		c.oos_report_held = 0;
		c.refused_oos_reports = 0;
		c.oos_relayed_on = s.current_date;
	}
	return true;
}

// Every joined slot has now been sent a checksum to compare with its own.
void note_checked_tick(network_state& nd, command::command_record const& tick) {
	auto const& sum = command::payload_of<command::advance_tick_data>(tick).checksum;
	if(is_zero(sum))
		return;
	for(auto& c : nd.clients)
		if(joined(c))
			c.may_report_oos = 1;
}

// All waiting places are taken: a newcomer whose address holds `newcomer_share` of them takes the
// place of the oldest waiting connection (then the lowest slot) of an address that holds the most,
// when that is more than the newcomer's. Whoever fills the places from a few addresses loses its
// own oldest ones to everyone else. The number of slots when none is given up.
size_t waiting_slot_to_give_up(network_state const& nd, size_t newcomer_share) {
	auto const waiting = [](client_data const& c) { return c.socket_fd >= 0 && c.handshake != 0; };
	size_t best = nd.clients.size();
	size_t best_share = newcomer_share;
	for(size_t i = 0; i < nd.clients.size(); ++i) {
		auto const& c = nd.clients[i];
		if(!waiting(c))
			continue;
		auto const a = address_of(c.address);
		size_t share = 0;
		for(auto const& o : nd.clients)
			share += waiting(o) && address_of(o.address) == a ? 1 : 0;
		bool const better = share > best_share
			|| (share == best_share && best < nd.clients.size() && c.accepted_at < nd.clients[best].accepted_at);
		if(better) {
			best = i;
			best_share = share;
		}
	}
	return best;
}

void receive_slot(sys::state& s, size_t slot, clock::time_point now) {
	auto& nd = s.network_data;
	auto& c = nd.clients[slot];
	for(;;) {
		if(c.socket_fd < 0 || c.closing)
			return;
		// The game thread's queue is long: reading more waits for a later pass.
		if(s.game_thread_commands.size() > receive_queue_limit)
			return;
		int error = 0;
		read_result got;
		if(c.handshake) {
			got = gather(c.socket_fd, c.hshake_buffer.data(), client_handshake_size, c.recv_count, error);
			if(got == read_result::complete) {
				c.recv_count = 0;
				complete_handshake(s, slot, now);
				continue;
			}
		} else if(c.receiving_header) {
			if(c.recv_count == 0)
				c.recv_buffer = {}; // nothing of an earlier command stays behind this one
			got = gather(c.socket_fd, c.recv_buffer.data(), 4, c.recv_count, error);
			if(got == read_result::complete) {
				c.recv_count = 0;
				c.receiving_header = 0;
				continue;
			}
		} else {
			uint64_t const payload = command::wire_size(c.recv_buffer[0]) - 4;
			got = gather(c.socket_fd, c.recv_buffer.data() + 4, payload, c.recv_count, error);
			if(got == read_result::complete) {
				c.recv_count = 0;
				c.receiving_header = 1;
				judge_command(s, slot, now);
				continue;
			}
		}
		if(got != read_result::waiting) {
			// Closed by the peer, or an error. A joined slot goes after this pass's commands ran:
			// what it sent last (a leave notice at exit among them) is still its own.
			if(joined(c))
				c.closing = 1;
			else
				disconnect_client(s, slot);
		}
		return;
	}
}

void send_slot(sys::state& s, size_t slot, clock::time_point now) {
	auto& nd = s.network_data;
	auto& c = nd.clients[slot];
	size_t sent = 0;
	// The server handshake goes first; the rest only once the password was accepted.
	if(!c.early_send_buffer.empty()) {
		size_t const before = c.early_send_buffer.size();
		int const e = send_pending_data(c.socket_fd, c.early_send_buffer);
		sent += before - c.early_send_buffer.size();
		if(e != 0) {
			disconnect_client(s, slot);
			return;
		}
	}
	if(c.handshake == 0 && c.early_send_buffer.empty() && !c.send_buffer.empty()) {
		size_t const before = c.send_buffer.size();
		int const e = send_pending_data(c.socket_fd, c.send_buffer);
		sent += before - c.send_buffer.size();
		if(e != 0) {
			c.total_sent_bytes += sent;
			disconnect_client(s, slot);
			return;
		}
	}
	c.total_sent_bytes += sent;

	if(c.send_buffer.size() > send_buffer_cap) {
		disconnect_client(s, slot);
		return;
	}
	if(c.handshake) {
		if(ms_between(c.accepted_at, now) > nd.handshake_timeout_ms)
			disconnect_client(s, slot);
		return;
	}
	// A client that stops reading holds back the ticks.
	if(c.send_buffer.size() <= pacing_limit || sent != 0)
		c.last_progress = now;
	if(c.send_buffer.size() <= pacing_limit) {
		c.holding = 0;
		return;
	}
	if(!c.holding) {
		c.holding = 1;
		c.holding_since = now;
	}
	// One whose backlog beyond the save stream it is still being sent holds everyone's days for
	// longer than the hold time-out goes, whether it reads a little or not at all: the stream of a
	// join may take its time on a slow link, what piles up behind it may not.
	uint64_t const stream_end = c.save_stream_offset + c.save_stream_size;
	uint64_t const stream_unsent = stream_end > c.total_sent_bytes ? stream_end - c.total_sent_bytes : 0;
	if(c.send_buffer.size() - std::min<uint64_t>(stream_unsent, c.send_buffer.size()) > pacing_limit
		&& ms_between(c.holding_since, now) > nd.hold_timeout_ms) {
		drop_for_conduct(s, slot, "its unread backlog held every player's days");
		disconnect_client(s, slot);
		return;
	}
	// So does one that took nothing at all of its backlog, a join's stream included, for the hold
	// time-out (or the stall time-out, when that is shorter).
	if(ms_between(c.last_progress, now) > std::min(nd.hold_timeout_ms, nd.stall_timeout_ms)) {
		drop_for_conduct(s, slot, "it read nothing of its backlog while it held every player's days");
		disconnect_client(s, slot);
	}
}

// A player's report held within its spacing is relayed once the spacing has passed.
void post_held_oos_reports(sys::state& s) {
	auto& nd = s.network_data;
	for(size_t i = 0; i < nd.clients.size(); ++i) {
		auto& c = nd.clients[i];
		if(!c.oos_report_held || !joined(c) || c.closing || !past_oos_spacing(s, c))
			continue;
		c.oos_report_held = 0;
		if(!holds_a_nation(s, c))
			continue;
		c.oos_report_queued = 1;
		command::post_from_game_thread(s, command::make_record(ct::notify_player_oos, c.playing_as), int16_t(i));
	}
}

void host_pass(sys::state& s) {
	auto& nd = s.network_data;
	auto const now = clock::now();
	receive_from_client(s);
	post_held_oos_reports(s);

	bool executed = false;
	auto run = [&](command::command_record r, int16_t origin) {
		// Cheats run only when the host's own player gave them, never for an observer.
		if(r.type >= uint8_t(ct::cheat_switch_nation)
			&& !(origin == int16_t(command::command_origin::local_interface) && r.source))
			return;
		if(!still_the_senders(s, r, origin))
			return;
		if(r.type == uint8_t(ct::advance_tick))
			command::fill_tick_checksum(s, r);
		broadcast_command(s, r);
		if(r.type == uint8_t(ct::advance_tick))
			note_checked_tick(nd, r);
		// A player who leaves its nation to the computer may come back to it under its name.
		if(r.type == uint8_t(ct::notify_player_leaves) && origin >= 0 && size_t(origin) < nd.clients.size()
			&& joined(nd.clients[size_t(origin)]) && nd.clients[size_t(origin)].playing_as == r.source)
			remember_seat(nd, nd.clients[size_t(origin)].sent_name, r.source);
		command::execute_command(s, r);
		nd.checksum_cached = 0;
		executed = true;
		// A player who left for good (its nation back to the computer) keeps no seat, even when
		// its connection closed before its notice ran.
		if(r.type == uint8_t(ct::notify_player_leaves) && r.data[0] != 0
			&& !s.container.nation.is_player_controlled.get(r.source))
			forget_held_seat(s, r.source);
	};
	// The interface's posts are taken off their ring before the exclusive hold and while waiting for
	// it: a post made under the shared hold waits while the ring is full.
	std::vector<command::command_record> from_interface;
	auto const drain_interface = [&] {
		command::command_record r;
		while(nd.outgoing_commands.pop(r))
			from_interface.push_back(r);
	};
	drain_interface();
	if(!s.game_thread_commands.empty() || !from_interface.empty()) {
		sys::game_state_write_hold const hold(s.threads, drain_interface);
		while(!s.game_thread_commands.empty()) {
			auto const q = s.game_thread_commands.front();
			s.game_thread_commands.pop_front();
			run(q.record, q.origin);
		}
		drain_interface();
		for(auto const& r : from_interface)
			run(r, int16_t(command::command_origin::local_interface));
	}
	for(size_t i = 0; i < nd.clients.size(); ++i)
		if(nd.clients[i].socket_fd >= 0 && nd.clients[i].closing)
			disconnect_client(s, i);

	accept_new_clients(s);
	for(size_t i = 0; i < nd.clients.size(); ++i)
		if(nd.clients[i].socket_fd >= 0)
			send_slot(s, i, now);

	if(executed) {
		if(nd.out_of_sync && !nd.reported_oos) {
			command::post_from_game_thread(s, command::make_record(ct::notify_player_oos, s.local_player_nation));
			nd.reported_oos = 1;
		}
		s.ui_refresh_requested.store(1);
	}
}

} // namespace

dcon::nation_id pick_free_nation(sys::state const& s) {
	auto const& c = s.container;
	auto const& nd = s.network_data;
	for(auto n : s.nations_by_rank) {
		if(!n || c.nation.is_player_controlled.get(n) || c.nation.owned_province_count[n] == 0)
			continue;
		bool const taken = std::any_of(nd.clients.begin(), nd.clients.end(),
			[&](client_data const& cl) { return cl.socket_fd >= 0 && cl.playing_as == n; });
		if(!taken)
			return n;
	}
	return dcon::nation_id{};
}

void reset_slot(sys::state& s, size_t slot) {
	ENGINE_ASSERT(slot < s.network_data.clients.size(), "a host has 128 slots");
	auto& c = s.network_data.clients[slot];
	if(c.socket_fd >= 0) {
		::shutdown(c.socket_fd, SHUT_RDWR);
		::close(c.socket_fd);
	}
	wipe(c.hshake_buffer.data(), c.hshake_buffer.size());
	c = client_data{};
}

void forget_held_seat(sys::state& s, dcon::nation_id n) {
	std::erase_if(s.network_data.held_seats, [&](held_seat const& h) { return h.nation == n; });
}

void disconnect_client(sys::state& s, size_t slot) {
	auto& nd = s.network_data;
	ENGINE_ASSERT(slot < nd.clients.size(), "a host has 128 slots");
	auto& c = nd.clients[slot];
	if(c.socket_fd < 0)
		return;
	auto const n = c.playing_as;
	// Only a player who had joined leaves; the seat stays player-controlled, held for the address.
	if(joined(c) && n && s.container.nation.is_player_controlled.get(n)) {
		command::post_from_game_thread(s,
			command::make_record(ct::notify_player_leaves, n, uint8_t(0)));
		forget_held_seat(s, n);
		nd.held_seats.push_back(held_seat{ n, address_of(c.address), c.sent_name });
	}
	if(joined(c))
		remember_seat(nd, c.sent_name, n);
	reset_slot(s, slot);
}

void broadcast_command(sys::state& s, command::command_record const& r) {
	if(r.type == uint8_t(ct::save_game))
		return; // a save is made by each machine for itself
	for(auto& c : s.network_data.clients)
		if(c.socket_fd >= 0)
			append_record(c.send_buffer, r);
}

void accept_new_clients(sys::state& s) {
	auto& nd = s.network_data;
	if(nd.socket_fd < 0)
		return;
	auto free_slot = std::find_if(nd.clients.begin(), nd.clients.end(), [](client_data const& c) { return c.socket_fd < 0; });
	if(free_slot == nd.clients.end())
		return; // the connection waits in the listen queue
	pollfd p{ nd.socket_fd, POLLIN, 0 };
	if(::poll(&p, 1, 1) <= 0 || (p.revents & POLLIN) == 0)
		return;
	sockaddr_storage peer{};
	socklen_t length = sizeof(peer);
	int const fd = ::accept4(nd.socket_fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
	if(fd < 0)
		return;
	auto const now = clock::now();
	auto const from = address_of(peer);
	size_t unauthenticated = 0;
	size_t from_address = 0;
	for(auto const& c : nd.clients) {
		if(c.socket_fd >= 0 && c.handshake) {
			++unauthenticated;
			from_address += address_of(c.address) == from ? 1 : 0;
		}
	}
	// One address cannot fill the waiting slots and keep every newcomer out. A join that has to
	// wait for its turn is told so once its password was taken.
	if(from_address >= max_unauthenticated_per_address || is_banned(nd, from) || backing_off(nd, from, now)) {
		::shutdown(fd, SHUT_RDWR);
		::close(fd);
		return;
	}
	if(unauthenticated >= max_unauthenticated_slots) {
		size_t const evicted = waiting_slot_to_give_up(nd, from_address);
		if(evicted == nd.clients.size()) {
			::shutdown(fd, SHUT_RDWR);
			::close(fd);
			return;
		}
		reset_slot(s, evicted);
	}
	size_t const slot = size_t(free_slot - nd.clients.begin());
	reset_slot(s, slot);
	auto& c = nd.clients[slot];
	c.socket_fd = fd;
	if(nd.slot_send_buffer_bytes > 0)
		(void)::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &nd.slot_send_buffer_bytes, sizeof(nd.slot_send_buffer_bytes));
	c.address = peer;
	c.accepted_at = now;
	c.last_progress = now;
	// The first free nation by rank; a player coming back to a held seat is moved there once its
	// handshake names it.
	c.playing_as = pick_free_nation(s);

	std::array<uint8_t, server_handshake_size> hs{};
	std::memcpy(hs.data(), s.scenario_checksum.data(), 64);
	auto const& sum = current_checksum(s);
	std::memcpy(hs.data() + 64, sum.data(), 64);
	std::memcpy(hs.data() + 128, &s.game_seed, sizeof(s.game_seed));
	std::memcpy(hs.data() + 132, &c.playing_as, sizeof(c.playing_as));
	c.early_send_buffer.insert(c.early_send_buffer.end(), hs.begin(), hs.end());
}

void receive_from_client(sys::state& s) {
	auto const now = clock::now();
	for(size_t i = 0; i < s.network_data.clients.size(); ++i)
		if(s.network_data.clients[i].socket_fd >= 0)
			receive_slot(s, i, now);
}

bool host_may_tick(sys::state const& s) {
	return std::none_of(s.network_data.clients.begin(), s.network_data.clients.end(),
		[](client_data const& c) { return joined(c) && c.send_buffer.size() > pacing_limit; });
}

void init(sys::state& s) {
	auto& nd = s.network_data;
	if(s.network_mode == sys::network_mode_type::single_player)
		return;
	std::atomic_ref<uint8_t>(nd.finished).store(0);
	char const* context = "";
	if(s.network_mode == sys::network_mode_type::host) {
		// The password is kept only as a hash keyed for this run; a restart of networking in the
		// same run keeps the hash, the clear bytes being gone.
		bool const keyed = std::any_of(nd.password_key.begin(), nd.password_key.end(), [](uint8_t b) { return b != 0; });
		if(!keyed) {
			if(::getrandom(nd.password_key.data(), nd.password_key.size(), 0) != ssize_t(nd.password_key.size())) {
				fatal(s, std::string("Network random key error: ") + get_last_error_text());
				return;
			}
			nd.password_hash = password_hash(nd.password_key, nd.password.data());
		}
		wipe(nd.password.data(), nd.password.size());
		if(shown_name(nd.player_name.data())[0] == 0)
			nd.player_name = default_name(s);

		int const fd = open_host_socket(s, nd.as_v6, nd.address, context);
		if(fd < 0) {
			fatal(s, context + get_last_error_text());
			return;
		}
		nd.socket_fd = fd;
		auto const own = pick_free_nation(s);
		// The join notice goes first, ahead of anything the interface posted meanwhile.
		if(own) {
			command::player_name_data d{ nd.player_name };
			command::post_from_game_thread(s, command::make_record(ct::notify_player_joins, own, d));
		}
		// A window may be drawing from the state already.
		write_hold_queueing_posts const hold(s);
		s.local_player_nation = own;
	} else {
		int const fd = connect_to_host(s, nd.as_v6, nd.address, nd.ip_address, context);
		if(fd < 0) {
			fatal(s, context + get_last_error_text());
			return;
		}
		nd.socket_fd = fd;
		nd.connected_at = clock::now();
		nd.handshake = 1;
		nd.receiving_header = 1;
		nd.recv_count = 0;
	}
}

void queue_interface_posts(sys::state& s) {
	command::command_record r;
	while(s.network_data.outgoing_commands.pop(r))
		s.game_thread_commands.push_back(command::queued_command{ r, int16_t(command::command_origin::local_interface) });
}

void publish_client_slots(sys::state& s) {
	auto& nd = s.network_data;
	for(size_t i = 0; i < nd.clients.size(); ++i) {
		auto const& c = nd.clients[i];
		auto& p = nd.published_slots[i];
		p.total_sent_bytes.store(c.total_sent_bytes);
		p.save_stream_offset.store(c.save_stream_offset);
		p.save_stream_size.store(c.save_stream_size);
		p.playing_as.store(c.socket_fd >= 0 ? c.playing_as.value : uint16_t(0));
		p.has_unsent.store(c.socket_fd >= 0 && !c.send_buffer.empty() ? uint8_t(1) : uint8_t(0));
	}
}

void publish_save_progress(sys::state& s) {
	auto& nd = s.network_data;
	bool const arriving = nd.save_stream != 0;
	nd.published_save_received.store(arriving ? nd.recv_count : 0);
	nd.published_save_total.store(arriving ? uint64_t(nd.save_data.size()) : 0);
}

void send_and_receive_commands(sys::state& s) {
	if(std::atomic_ref<uint8_t>(s.network_data.finished).load())
		return;
	if(s.network_mode == sys::network_mode_type::host) {
		host_pass(s);
		publish_client_slots(s);
	} else if(s.network_mode == sys::network_mode_type::client) {
		client_pass(s);
		publish_save_progress(s);
	}
}

void finish(sys::state& s, bool flush) {
	auto& nd = s.network_data;
	if(s.network_mode == sys::network_mode_type::single_player)
		return;
	bool const already = std::atomic_ref<uint8_t>(nd.finished).exchange(1) != 0;
	if(already && nd.socket_fd < 0)
		return;
	if(s.network_mode == sys::network_mode_type::client && flush && !already)
		client_flush_at_exit(s);
	if(nd.socket_fd >= 0) {
		::shutdown(nd.socket_fd, SHUT_RDWR);
		::close(nd.socket_fd);
		nd.socket_fd = -1;
	}
	for(size_t i = 0; i < nd.clients.size(); ++i)
		if(nd.clients[i].socket_fd >= 0)
			reset_slot(s, i);
	publish_client_slots(s);
	publish_save_progress(s);
}

} // namespace network
