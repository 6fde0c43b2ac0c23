// The multiplayer half of the game state: sockets, client slots, outgoing commands, lobby data.
#pragma once

#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "core/owned.hpp"
#include "core/rings.hpp"
#include "core/state_members.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace network {

inline constexpr size_t max_clients = 128;
inline constexpr size_t outgoing_command_capacity = 1024;
// A connection that has not given the password this long after it was accepted is closed. A real
// client answers the server's handshake at once, or after reading the host's scenario file when it
// must load it first (seconds on a full-size world); a silent one holds a waiting place no longer.
inline constexpr int32_t handshake_deadline_ms = 20'000;

// A command as it arrives: 4-byte header and 72 bytes of payload.
using command_buffer = std::array<uint8_t, 76>;
using name_block = std::array<uint8_t, 48>;

struct client_data {
	dcon::nation_id playing_as;
	int socket_fd = -1; // -1: free slot (0 is a valid descriptor here)
	sockaddr_storage address{};
	std::array<uint8_t, 112> hshake_buffer = {};
	// The name its handshake gave, before the host made it unique: the one its seat is kept under.
	name_block sent_name = {};
	uint8_t receiving_header = 1; // the next bytes start a command
	command_buffer recv_buffer = {};
	uint64_t recv_count = 0;
	std::vector<uint8_t> send_buffer;
	std::vector<uint8_t> early_send_buffer;
	uint64_t total_sent_bytes = 0;
	uint64_t save_stream_offset = 0;
	uint64_t save_stream_size = 0;
	uint8_t handshake = 1; // the client's handshake is still to be read
	// A tick carrying a checksum went to this slot since its state was last replaced, and no
	// out-of-sync report of it was taken since: only then can a report be a real one.
	uint8_t may_report_oos = 0;
	// Its report waits in the game thread's queue to be relayed.
	uint8_t oos_report_queued = 0;
	// A report of a player taken within the spacing after its last relayed one: relayed once the
	// spacing has passed, unless the peer was sent a state meanwhile.
	uint8_t oos_report_held = 0;
	// Reports refused or held since its last relayed one or the last state it was sent.
	uint8_t refused_oos_reports = 0;
	sys::date oos_relayed_on{}; // the day its last report was relayed; none while invalid
	// The peer closed or failed while its commands may still wait in the game thread's queue: the
	// slot is dropped once they ran, so that they are judged against the nation it then plays.
	uint8_t closing = 0;
	// Records refused since the peer joined for a type no client sends or a source it never played.
	uint8_t refused_records = 0;
	// The nations the slot played before, the latest last: a record of one of them was sent before
	// its peer heard that it moved, which an honest client on a slow link cannot avoid.
	std::array<dcon::nation_id, 16> earlier_nations = {};
	uint8_t earlier_count = 0;
	// Its chat beyond what a person can type was dropped and named on the error output.
	uint8_t chat_flood_named = 0;
	// Its backlog holds the days (above the pacing limit) since `holding_since`.
	uint8_t holding = 0;
	std::chrono::steady_clock::time_point holding_since{};
	// The chat pieces it may still send: its next piece is relayed only while this lies less than a
	// second ahead of now; each relayed piece moves it on by a seventh of a second.
	std::chrono::steady_clock::time_point chat_paced_until{};
	std::chrono::steady_clock::time_point accepted_at{};   // for the handshake time-out
	std::chrono::steady_clock::time_point last_progress{}; // the last time its send backlog shrank

	// Moves the slot to `n`; the nation it leaves is kept among its earlier ones (the oldest goes
	// when they are all taken).
	void move_to(dcon::nation_id n) {
		if(n == playing_as)
			return;
		if(!played_before(playing_as)) {
			if(earlier_count == earlier_nations.size()) {
				std::copy(earlier_nations.begin() + 1, earlier_nations.end(), earlier_nations.begin());
				--earlier_count;
			}
			earlier_nations[earlier_count++] = playing_as;
		}
		playing_as = n;
	}
	[[nodiscard]] bool played_before(dcon::nation_id n) const {
		return std::find(earlier_nations.begin(), earlier_nations.begin() + earlier_count, n)
			!= earlier_nations.begin() + earlier_count;
	}
};

// What the lobby shows of a host's client slot. Socket I/O changes the slots outside the game-state
// lock, so the host's network pass copies these after each pass and the interface reads only them.
struct published_slot {
	std::atomic<uint16_t> playing_as{0}; // the nation id's value; 0 while the slot is not connected
	std::atomic<uint64_t> total_sent_bytes{0};
	std::atomic<uint64_t> save_stream_offset{0};
	std::atomic<uint64_t> save_stream_size{0};
	std::atomic<uint8_t> has_unsent{0}; // connected, with bytes still waiting to be sent to it
};

// An address as the host compares it: IPv4 in the first 4 bytes, the rest zero, or 16 IPv6 bytes.
struct peer_address {
	std::array<uint8_t, 16> bytes = {};
	uint8_t is_v6 = 0;
	bool operator==(peer_address const&) const = default;
};

// Failed passwords from one address: refused at accept until `refused_until`.
struct login_failures {
	peer_address address;
	uint32_t count = 0;
	std::chrono::steady_clock::time_point refused_until{};
};

// A joiner told to wait for its turn to join the running game: the address and name it joins from,
// and when its turn comes.
struct join_turn {
	peer_address address;
	name_block sent_name = {};
	std::chrono::steady_clock::time_point at{};
};

// A player nation whose client dropped: kept player-controlled and offered to the same address and
// the name its player sent.
struct held_seat {
	dcon::nation_id nation;
	peer_address address;
	name_block sent_name = {};
};

// The nation a player name last played, offered back when it joins again and nobody holds it.
struct last_seat {
	name_block sent_name = {};
	dcon::nation_id nation;
};

struct nation_hash {
	size_t operator()(dcon::nation_id n) const noexcept {
		return size_t(n.value);
	}
};

// Members are destroyed in reverse order: the client slots from the last to the first, and the
// outgoing command ring after them.
struct network_state {
	std::array<uint8_t, 200> server_handshake = {};
	name_block player_name = {};
	std::array<uint8_t, 64> current_save_checksum = {};
	sockaddr_storage address{};
	sys::ring<command::command_record, outgoing_command_capacity> outgoing_commands;
	std::array<client_data, max_clients> clients;
	std::array<published_slot, max_clients> published_slots;
	// Client: the save stream's received and total bytes, copied after each network pass (the
	// interface's progress reads only these).
	std::atomic<uint64_t> published_save_received{0};
	std::atomic<uint64_t> published_save_total{0};
	std::vector<std::array<uint8_t, 16>> v6_banlist;
	std::vector<std::array<uint8_t, 4>> v4_banlist;
	std::string ip_address = "127.0.0.1";
	std::vector<uint8_t> send_buffer;
	uint8_t receiving_header = 1; // the next bytes from the host start a command
	command_buffer recv_buffer = {};
	std::vector<uint8_t> save_data;
	std::unordered_map<dcon::nation_id, name_block, nation_hash> player_names;
	std::vector<uint8_t> current_save_buffer;
	uint32_t current_save_length = 0;
	uint64_t recv_count = 0;
	int socket_fd = -1;
	std::array<uint8_t, 16> password = {};
	uint8_t as_v6 = 0;
	uint8_t save_stream = 0;
	uint8_t is_new_game = 1; // both threads touch it: read and written through std::atomic_ref
	uint8_t out_of_sync = 0;
	uint8_t reported_oos = 0;
	uint8_t handshake = 1; // a client still has to read the host's handshake
	uint8_t finished = 0;
	// Client: the host's game reached this machine (a save stream of it was loaded, or one of its
	// ticks ran); a lost host before then sends the player back to the front end.
	uint8_t state_arrived = 0;
	// Client: the host's list of the players already there, which follows the handshake, is being
	// read: its joins post no chat line. It ends with the client's own join, or with any record but
	// a join, a pick or a save stream's (an observer gets no join of its own).
	uint8_t hearing_roster = 0;
	// Client: the seconds the host told this join to wait for its turn (0: none was told).
	uint16_t join_wait_seconds = 0;
	// Client: networking ended and the game went on alone; the frame takes it by exchange to put
	// the multiplayer windows away once.
	std::atomic<uint8_t> went_alone{0};
	// Client: when the save stream being received last grew by save_stream_progress_bytes (or
	// began), and how much of it had arrived then: a stream that does not grow so much within the
	// stall time-out ends networking.
	std::chrono::steady_clock::time_point save_progress_at{};
	uint64_t save_progress_mark = 0;

	// Port bound by the host and dialled by a client; tests set 0 for the host (any free port, read
	// back after binding) and copy the result to their clients.
	uint16_t port = 1984;
	// Time-outs in milliseconds, settable by tests.
	int32_t handshake_timeout_ms = handshake_deadline_ms; // host: a slot's client handshake
	int32_t server_handshake_timeout_ms = 30000; // client: the host's server handshake
	int32_t connect_timeout_ms = 10000;          // client: the connection itself
	int32_t stall_timeout_ms = 30000;            // host: a slot whose backlog does not shrink; client: a save stream
	int32_t backoff_unit_ms = 1000;              // host: the first refusal after a failed password or a drop
	int32_t hold_timeout_ms = 5000;              // host: a slot whose backlog holds the days
	std::chrono::steady_clock::time_point connected_at{}; // client: when the connection was made
	uint8_t headless = 0; // no window: a client whose state could not be loaded ends the program
	// Host: BLAKE2b-256 of the 16 password bytes, keyed with 32 random bytes of this run; the clear
	// bytes are wiped once this is made.
	std::array<uint8_t, 32> password_key = {};
	std::array<uint8_t, 32> password_hash = {};
	std::vector<login_failures> failed_logins;
	// Addresses whose peer was dropped for holding the others or for refused records: refused at
	// accept as after failed passwords, the wait growing with each drop.
	std::vector<login_failures> dropped_peers;
	std::vector<held_seat> held_seats;
	std::vector<last_seat> last_seats;
	// Host: each join into a running game makes every machine reload the state, so the game takes at
	// most one in `join_spacing_ms`. A joiner that comes within it is told when its turn comes; the
	// turns follow in order of arrival, each one spacing after the one before.
	std::chrono::steady_clock::time_point last_join_reload{};
	uint8_t any_join_reload = 0;
	std::vector<join_turn> join_turns;
	uint8_t join_flood_named = 0; // the joins coming faster than the spacing were named on the error output
	int32_t join_spacing_ms = 15000;
	// Tests: the send buffer of each accepted socket in bytes (0: the system's default).
	int32_t slot_send_buffer_bytes = 0;
	// Host: the state checksum of the state as it is now, while `checksum_cached` is set.
	std::array<uint8_t, 64> cached_checksum = {};
	uint8_t checksum_cached = 0;
	// The state a replacement from the host (a join, a resync) is read into before it is accepted:
	// made on first use, since a state is too large to build for every load, and used only by the
	// game thread of the state that holds it.
	sys::owned<sys::state> reload_scratch;

	network_state() {
		player_names.max_load_factor(0.8f);
	}
	network_state(network_state const&) = delete;
	network_state& operator=(network_state const&) = delete;
};

} // namespace network
