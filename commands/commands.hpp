// Commands: the record every player, console and network action travels as, its types and wire
// sizes, the two ways to post one, and the single dispatch that checks and runs it.
//
// A record is 76 bytes: the type, a zero byte, the source nation and 72 bytes of payload laid out
// by the type. Only the first wire_size(type) bytes cross the network. Every record is checked
// twice with the same rule: where it is posted (a window may grey out its button) and on the game
// thread right before it runs, against the state as it then is; a record that fails is dropped
// without a trace on every machine alike.
#pragma once

#include "core/state.hpp"
#include "commands/command_list.hpp"
#include "platform/parallel.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace command {

// The command types, numbered as they travel (command_list.hpp).
enum class command_type : uint8_t {
	invalid = 0,
#define COMMAND_ENUM_ENTRY(number, name, kind, wire, payload, rule, effect) name = number,
	COMMAND_TYPES(COMMAND_ENUM_ENTRY)
#undef COMMAND_ENUM_ENTRY
};

// The payload of a command that carries none.
struct no_payload {};

enum class command_kind : uint8_t { never_valid, player_action, network_notice, tick, chat, cheat };

// Bytes of a record of this type that go over the network: the header and the type's payload.
[[nodiscard]] uint32_t wire_size(uint8_t type) noexcept;
[[nodiscard]] command_kind kind_of(uint8_t type) noexcept;
// The type's name as the command table spells it; "" for a number no command has.
[[nodiscard]] char const* type_name(uint8_t type) noexcept;

// ---- Building records

// A zeroed record of the type and source with `payload` laid from the first payload byte.
template<typename T>
[[nodiscard]] command_record make_record(command_type type, dcon::nation_id source, T const& payload) noexcept {
	static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(command_record::data));
	command_record r;
	r.type = uint8_t(type);
	r.source = source;
	std::memcpy(r.data.data(), &payload, sizeof(T));
	return r;
}
[[nodiscard]] inline command_record make_record(command_type type, dcon::nation_id source) noexcept {
	command_record r;
	r.type = uint8_t(type);
	r.source = source;
	return r;
}
// The payload of a record read as T.
template<typename T>
[[nodiscard]] T payload_of(command_record const& r) noexcept {
	static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(command_record::data));
	T out;
	std::memcpy(&out, r.data.data(), sizeof(T));
	return out;
}

// ---- Posting

// Posts from the interface thread (windows, map, console). Dropped while the scene takes no orders
// (except network notices and chat); otherwise the first post clears the network's new-game flag.
// Single player: onto the command ring; a post that finds it full, and every later post while any
// waits there, goes to the ring's guarded overflow instead, so none is lost and the order holds.
// Client or host: onto the outgoing ring, waiting while it is full until the game thread drains it
// or networking has finished. One thread posts (the interface's).
void add_to_command_queue(sys::state& s, command_record const& r);
// Posts from the game thread (ticks, notices, computer players, a host's accepted client commands):
// onto the game thread's own queue, which never blocks and is drained before the interface's ring.
// The scene test is the same as for add_to_command_queue.
void post_from_game_thread(sys::state& s, command_record const& r,
	int16_t origin = int16_t(command_origin::game_thread));

// ---- Checking and running

// The payload is sound for its type against the state now: every id names a row in use (zero only
// where the type allows none), every float is finite and every small number is in its range.
[[nodiscard]] bool well_formed(sys::state const& s, command_record const& r);
// The source may perform the command now: well formed, a source nation where the type needs one,
// and the type's own rule.
[[nodiscard]] bool can_perform_command(sys::state const& s, command_record const& r);
// Runs the command when can_perform_command holds; otherwise nothing happens.
void execute_command(sys::state& s, command_record const& r);

// Single player: the interface's posts wait in the ring or its overflow.
[[nodiscard]] bool interface_posts_waiting(sys::state const& s);
// On the game thread: hands every interface post waiting to `take` in the order they were posted
// (the ring's, rechecked after each record so that posts made meanwhile come too, then the
// overflow's); returns how many. Allocates only while the overflow holds records.
size_t take_interface_posts(sys::state& s, parallel::function_ref<void(command_record const&)> take);
// Runs every record of the game thread's queue, then every interface post (take_interface_posts);
// after a batch of at least one record it brings the derived data up to date. Returns the records run.
size_t run_single_player_commands(sys::state& s);
// The derived-data step after a batch of commands: connected regions when ownership changed,
// province statistics and relation counts when flagged, then the interface refresh.
void update_after_commands(sys::state& s);

} // namespace command
