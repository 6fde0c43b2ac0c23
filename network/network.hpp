// The multiplayer network: one host and its clients run the same game in lockstep over TCP.
//
// Every command a player posts goes to the host; the host accepts a client's command only for that
// client's own nation and only when it passes validation, checks the sender's nation once more when
// it relays it (the commands ahead of it may have moved the player), then sends every accepted
// command to all clients and runs it itself in the same order, so every machine runs the same
// stream. Days come only from the host's tick command. There is no network thread: the game loop
// calls send_and_receive_commands once per pass, and every socket the host holds is non-blocking.
//
// A client that finds its state differs from the checksum of a tick reports it once; a host
// without a window then sends every machine its state again and play goes on. A report is taken
// only after a tick that carried a checksum, one per slot and tick, and acted on only from a peer
// that holds a nation, at most once per oos_report_spacing_days for each peer (a report inside the
// spacing is held and acted on once it has passed). A peer whose reports keep being refused is
// dropped.
//
// The password travels as 16 clear bytes of the client handshake; that protects a lobby on a
// trusted network only. The host keeps no clear copy: it compares a keyed hash in constant time.
#pragma once

#include "core/state.hpp"
#include "core/network/network_state.hpp"
#include "core/threads.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace network {

inline constexpr size_t server_handshake_size = 200;
inline constexpr size_t client_handshake_size = 112;
// Connections that have not given the password: at most this many in all and from one address.
// A newcomer from an address with fewer of them than another takes the place of the oldest one of
// the address that holds the most, so that a few addresses cannot keep everyone else out.
inline constexpr size_t max_unauthenticated_slots = 16;
inline constexpr size_t max_unauthenticated_per_address = 4;
// A peer's out-of-sync report is acted on (relayed, and on a host without a window answered with a
// resync of every machine) at most once in this many game days. A resync of a full-size world costs
// every machine seconds; a year bounds what a peer that holds a nation can cost to one a game year,
// while a real difference that comes back is still mended, once the year is up.
inline constexpr int32_t oos_report_spacing_days = 365;
// A peer with this many reports refused or held in a row (no report of it relayed and no state sent
// to it between them) is dropped. A real client reports once for each state it is sent, and one
// that crosses a resync on the wire is not counted, so it never has two in a row; the third leaves
// a margin and still ends a peer that reports at every checked tick within three of them.
inline constexpr uint8_t max_refused_oos_reports = 3;
// A slot with more unsent bytes than this is dropped.
inline constexpr size_t send_buffer_cap = size_t(64) << 20;
// The host posts no tick while a joined slot has more unsent bytes than this.
inline constexpr size_t pacing_limit = size_t(1) << 20;
// The host reads no socket while its game thread queue holds more records than this.
inline constexpr size_t receive_queue_limit = 4096;
// A client's save stream must grow by this many bytes (or end) within each stall time-out; one that
// does not ends networking as a silent host does.
inline constexpr uint64_t save_stream_progress_bytes = uint64_t(64) << 10;
// A joined peer that sent this many records of a type no client may send, or from a nation it never
// played, is dropped. One from a nation it played before its latest switches is refused uncounted:
// a client on a slow link sends those until it hears of the switch.
inline constexpr uint8_t max_refused_records = 16;
// What the host relays of one peer's chat: seven 41-byte pieces (one 256-byte line) a second.
inline constexpr int32_t chat_pieces_per_second = 7;
// The longest refusal after failed passwords, in seconds.
inline constexpr int32_t max_backoff_seconds = 300;

// The value of sys::state::quit_requested by which the game thread ends the program after a fatal
// error whose message has been shown: the game loop returns, a window closes, networking ends and
// the program exits with code 1.
inline constexpr uint8_t quit_after_fatal_error = 2;

// Opens networking after the scenario is loaded (network mode 1 or 2; nothing in single player):
// a host binds and listens and takes a nation for its own player; a client connects to the host.
// A failure here is fatal: the message goes out with the fatal caption, networking stays closed and
// quit_requested takes quit_after_fatal_error, so that the program ends in order with exit code 1.
// With a window it runs on the game thread while the window is open.
void init(sys::state& s);
// One pass of the game loop: a host receives, runs and relays, accepts and sends; a client runs
// what the host sent and sends its own posts.
void send_and_receive_commands(sys::state& s);
// Copies what the lobby shows of each client slot into network_state::published_slots (the host's
// pass does it after each pass).
void publish_client_slots(sys::state& s);
// A client's copy of its save stream's progress into network_state::published_save_received/total
// (both 0 while no stream is arriving); runs after each client pass and in `finish`.
void publish_save_progress(sys::state& s);
// Client, after its connection failed: networking ends and this machine plays on as a single-player
// game. Once the host's game had arrived the player keeps its nation (an observer leaves every nation
// to the computer) and the scene stays; before that it goes back to the front end. Every other
// nation goes to the computer. Takes the exclusive hold itself.
void play_on_alone(sys::state& s);
// Ends networking; with `flush` a client first sends what is queued and its leave notice.
void finish(sys::state& s, bool flush);

// Game thread: moves the interface's posts waiting on the outgoing ring to the end of the game
// thread's queue, in the order they were made; the pass takes them from there before the ring (a
// client sends them, a host runs them).
void queue_interface_posts(sys::state& s);

// The game thread's exclusive hold for work a frame may be waiting on: while the lock is held
// elsewhere it runs queue_interface_posts between tries. A post made under the shared hold waits
// while the outgoing ring is full, so a hold that did not empty it would never be granted while a
// frame posts more records than the ring holds.
class write_hold_queueing_posts {
public:
	explicit write_hold_queueing_posts(sys::state& s) : queue_posts{ s }, hold(s.threads, queue_posts) { }

private:
	struct queue_posts_of {
		sys::state& s;
		void operator()() const {
			queue_interface_posts(s);
		}
	};
	queue_posts_of queue_posts;
	sys::game_state_write_hold hold;
};

// Host: accepts at most one waiting connection into the first free slot.
void accept_new_clients(sys::state& s);
// Host: reads every slot's complete handshakes and commands; accepted commands go to the game
// thread's queue with the slot as their origin. A joined slot whose peer closed is marked closing
// and dropped by the host pass once its queued commands ran.
void receive_from_client(sys::state& s);
// Host: appends the record's wire bytes to every connected slot (never a save_game).
void broadcast_command(sys::state& s, command::command_record const& r);
// Host: drops a slot; a joined slot whose nation is player-controlled is announced as leaving and
// its seat is held for the same address and player name.
void disconnect_client(sys::state& s, size_t slot);
// Host: closes the slot's socket and clears it to the free state, without any notice.
void reset_slot(sys::state& s, size_t slot);
// Sends from the front of `buffer` while the socket takes bytes, removing what went; 0 when all
// went or the socket would block, else the error number.
[[nodiscard]] int send_pending_data(int socket_fd, std::vector<uint8_t>& buffer);
// Host: a listening non-blocking socket on `s.network_data.port` (0: any free port; the port
// bound is written back); `address` receives the bound address. -1 on failure, with
// `error_context` naming the step that failed.
[[nodiscard]] int open_host_socket(sys::state& s, uint8_t as_v6, sockaddr_storage& address, char const*& error_context);
// Client: a socket connected to the host named by `host_text` on `s.network_data.port`; `as_v6`
// and `address` receive the address used. -1 on failure, with `error_context` set.
[[nodiscard]] int connect_to_host(sys::state& s, uint8_t& as_v6, sockaddr_storage& address, std::string const& host_text,
	char const*& error_context);
// Host: the first nation by rank that no player holds and that owns a province; 0 when none.
[[nodiscard]] dcon::nation_id pick_free_nation(sys::state const& s);
// The text for the last socket error: a prefix by the error, then "Technical details: ", the
// code, " => " and the system's message.
[[nodiscard]] std::string get_last_error_text();
[[nodiscard]] std::string error_text(int error_number);

// Host: the nation's seat is no longer held for the address that last played it.
void forget_held_seat(sys::state& s, dcon::nation_id n);
// The player of `n` left it to the computer: on the host the joined slots that played it play no
// nation (their commands for it are refused); a machine whose own player it was plays none.
void player_gave_up_nation(sys::state& s, dcon::nation_id n);
// Single player: the local player leaves its nation (when it has one) to the computer and plays `n`.
void play_nation_locally(sys::state& s, dcon::nation_id n);
// The state was replaced (a load, a join reload, a resync): the cached checksum is dropped, and no
// slot may report out-of-sync until a tick with a checksum of the new state went to it.
void state_replaced(sys::state& s);
// Host: no tick is due while a joined slot has more than pacing_limit bytes unsent.
[[nodiscard]] bool host_may_tick(sys::state const& s);

// The host's keyed password hash of 16 password bytes.
[[nodiscard]] std::array<uint8_t, 32> password_hash(std::array<uint8_t, 32> const& key, uint8_t const* password16);
// Equal in constant time (every byte is looked at whatever the first difference).
[[nodiscard]] bool equal_in_constant_time(uint8_t const* a, uint8_t const* b, size_t n);
// Overwrites the bytes with zeros in a way the compiler keeps.
void wipe(void* data, size_t n);

} // namespace network
