// Bringing a machine's state into line with the host's: the state checksum, the compressed save
// stream a host sends, joining a game, the reloads of host and clients, and a load asked for while
// a game runs (the pending load).
//
// Every path that replaces the state checks the incoming bytes in full (sizes, the zstd frame, the
// save section read into a scratch state) before it clears anything: a stream or file that fails
// leaves the state as it was.
#pragma once

#include "core/state.hpp"
#include "platform/native_string.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace network {

using checksum_bytes = std::array<uint8_t, 64>;

// A client refuses a save stream of this many bytes or more.
inline constexpr uint32_t max_save_stream_length = 32'000'000;
// The largest save section a stream may say it decompresses to.
inline constexpr uint32_t max_save_stream_raw_size = 1u << 30;

// The state checksum: unkeyed BLAKE2b-512 of the saved members every machine holds alike (date,
// seed, crisis, pending and scheduled events, requests, ...; not the local nation nor the local
// player's histories) followed by the record stream the save mask selects.
[[nodiscard]] checksum_bytes state_checksum(sys::state const& s);
[[nodiscard]] bool is_zero(checksum_bytes const& c) noexcept;

// Host: builds the save stream of the current state (local nation written as none) into
// current_save_buffer / current_save_length and its checksum into current_save_checksum. False,
// with no stream kept, when the section could not be compressed.
[[nodiscard]] bool prepare_save_for_transfer(sys::state& s);

// Host: queues `r` (a notify_save_loaded record: checksum, stream length and target are filled in
// here) and the stream behind it to every joined slot the record's target names (0 = every one).
void send_save_to_clients(sys::state& s, command::command_record& r, uint8_t const* bytes, uint32_t length,
	checksum_bytes const& checksum);

// Host: a client's handshake in `slot` was accepted. Queues the join notices, the state when the
// game has left its scenario start (a running game makes every machine reload it), the console
// switches the game rules read, and behind them what was queued for the slot before. False when
// the join is refused because the host has no state it can send and read back itself (the
// message goes to the error output): nothing is queued for the slot, the game goes on unchanged
// for everyone else, and the caller closes the slot. A newcomer never plays a game of its own.
[[nodiscard]] bool send_state_to_joining_client(sys::state& s, size_t slot);

// Client: the host's 200-byte handshake is complete. Finds and loads the scenario of the host's
// checksum when the loaded one differs, takes over checksum, seed and nation, and queues the
// client's handshake. False when no scenario matches (the fatal message has been shown: the
// program ends with exit code 1) or the handshake names a nation that does not exist ("Network
// Error" shown; networking ends); the state is then untouched. Takes the exclusive hold itself.
[[nodiscard]] bool client_check_scenario(sys::state& s);

// Client: runs the record in network_data.recv_buffer (bytes past its wire size read as zero) and,
// after a notify_save_loaded, sizes save_data for the stream that follows. False when the stream
// is refused for its length ("Network Error" shown; networking ends).
[[nodiscard]] bool client_handle_message(sys::state& s);

// Client: the whole stream is in save_data. Checks and decompresses it, reads it into a scratch
// state and only then replaces the state. False when any of it fails: "Network Error" is shown,
// the game clock stops for good (the game-over scene) and the caller ends networking (headless:
// exit code 1).
[[nodiscard]] bool client_load_received_save(sys::state& s);

// Game thread: loads the named save (or restarts the loaded scenario) asked for during a game; on
// the host the new state is streamed to every client.
void load_pending_save(sys::state& s, native_string const& name, bool is_scenario);

// Every machine, for notify_reload: rebuilds the state from itself by writing its save section and
// reading it back (the local nation written as none; player control and the local nation kept).
void reload_own_state(sys::state& s);

// Reads a save section into a scratch state and, only when all of it is accepted, replaces the
// state with it: reset_state, the records and members moved over, the local nation none while
// fill_unsaved_data runs, then the player-controlled nations, the local nation and the started
// flag of the state before put back. False with the state untouched when the section is refused.
[[nodiscard]] bool replace_state_from_section(sys::state& s, uint8_t const* section, size_t size);

// Host, after an out-of-sync report: reloads its own state from a fresh stream and sends it to
// every client, so that all machines hold the same state again.
void resync_clients(sys::state& s);

// The stream's checks: at least 8 bytes and below the length limit, the compressed size is the
// rest, 0 < raw size <= max_save_stream_raw_size, the frame states exactly that content size, its
// blocks can produce it, and it decompresses to exactly that many bytes. With `walked` (any state:
// its members only lend the layout) the section is followed while it is decompressed, in steps, so
// that a stream that can only be refused is refused before it is all produced
// (sys::section_scan). The section goes to `section`, whose room is reused; a stream refused while it
// is decompressed leaves it empty.
[[nodiscard]] bool decode_save_stream(uint8_t const* bytes, size_t length, std::vector<uint8_t>& section,
	sys::state const* walked = nullptr);

// ---- The pending load (the byte sys::state::pending_load)

// Interface thread: asks for a load of the named save (or a restart of the scenario). False when a
// load is already queued.
[[nodiscard]] bool request_pending_load(sys::state& s, native_string const& name, bool is_scenario);
// Game thread, at the start of a pass: runs a requested load; true when one ran.
bool run_pending_load(sys::state& s);

} // namespace network
