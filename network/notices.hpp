// Network notices, the daily tick and chat: the commands that must happen on every machine at the
// same point of the command stream (players joining, leaving, kicked, banned or changing nation,
// out-of-sync reports, start, stop and pause, state reloads), the host's tick and chat lines.
#pragma once

#include "commands/commands.hpp"
#include "commands/notice_payloads.hpp"
#include "core/interface/interface_members.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace command {

// ---- Chat

// Shows and logs a chat line: a private line only on the machines of its two ends.
void post_chat_message(sys::state& s, ui::chat_message&& m);
// Posts a chat line: at most 41 bytes of the text.
namespace post {
void chat_message(sys::state& s, dcon::nation_id source, std::string_view body, dcon::nation_id target);
} // namespace post
void execute_chat_message(sys::state& s, dcon::nation_id source, chat_data const& d);

// The name text of a nation's player: its name block cut at the first NUL or space, "???" when
// neither occurs; "" for a nation without a block (0 included).
[[nodiscard]] std::string player_name_text(sys::state const& s, dcon::nation_id n);

// ---- Player management

[[nodiscard]] bool can_notify_player_picks_nation(sys::state const& s, dcon::nation_id source, dcon::nation_id target);
namespace post {
void notify_player_picks_nation(sys::state& s, dcon::nation_id source, dcon::nation_id target);
} // namespace post
void execute_notify_player_picks_nation(sys::state& s, dcon::nation_id source, dcon::nation_id target);

[[nodiscard]] bool can_notify_player_kick(sys::state const& s, dcon::nation_id source, dcon::nation_id target);
namespace post {
void notify_player_kick(sys::state& s, dcon::nation_id source, dcon::nation_id target);
void notify_player_ban(sys::state& s, dcon::nation_id source, dcon::nation_id target);
} // namespace post
void execute_notify_player_kick(sys::state& s, dcon::nation_id source, dcon::nation_id target);
[[nodiscard]] bool can_notify_player_ban(sys::state const& s, dcon::nation_id source, dcon::nation_id target);
void execute_notify_player_ban(sys::state& s, dcon::nation_id source, dcon::nation_id target);

void execute_notify_player_joins(sys::state& s, dcon::nation_id source, player_name_data const& name);
[[nodiscard]] bool can_notify_player_leaves(sys::state const& s, dcon::nation_id source);
// With make_ai the nation goes back to the computer and its player plays none from then on.
void execute_notify_player_leaves(sys::state& s, dcon::nation_id source, bool make_ai);

// ---- Game control

// Every machine writes its out-of-sync dump and one with a window pauses; a host without one then
// sends every client its state again (the headless resync) and play goes on.
void execute_notify_player_oos(sys::state& s, dcon::nation_id source);
void execute_notify_save_loaded(sys::state& s, dcon::nation_id source, save_loaded_data const& d);
void execute_notify_reload(sys::state& s, dcon::nation_id source, std::array<uint8_t, 64> const& checksum);
namespace post {
// Start, stop and pause: no payload; a client's are refused by the host.
void notify_start_game(sys::state& s, dcon::nation_id source);
void notify_stop_game(sys::state& s, dcon::nation_id source);
void notify_pause_game(sys::state& s, dcon::nation_id source);
} // namespace post
void execute_notify_start_game(sys::state& s, dcon::nation_id source);
void execute_notify_stop_game(sys::state& s, dcon::nation_id source);
void execute_notify_pause_game(sys::state& s, dcon::nation_id source);

// Host, before relaying a tick: on the first day of a month, or every day while the console's daily
// check is on, the checksum of the state as it is before the day runs; otherwise it stays zero
// (and no client compares).
void fill_tick_checksum(sys::state const& s, command_record& tick);

// The tick: a client checks a non-zero checksum against its own state and takes the host's speed
// (clamped to 0..5); every machine then runs one day.
void execute_advance_tick(sys::state& s, dcon::nation_id source, advance_tick_data const& d);

// Puts the notice commands' rows into the command table; the program does it once at start-up.
void install_notice_rows() noexcept;

} // namespace command
