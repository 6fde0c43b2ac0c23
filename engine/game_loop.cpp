// The game loop and the game day.
#include "engine/game_loop.hpp"
#include "platform/termination.hpp"
#include "core/interface/interface_members.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "core/state.hpp"
#include "core/threads.hpp"
#include "simulation/game_day.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/events/events.hpp"
#include "gui/windows/events/event_window.hpp"
#include "commands/commands.hpp"
#include "commands/notice_payloads.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "platform/parallel.hpp"

namespace sys {

namespace {

using clock = std::chrono::steady_clock;

// Waits at least `ms` milliseconds of the steady clock, whatever the system sleep rounds to.
void sleep_ms(int32_t ms) {
	auto const deadline = clock::now() + std::chrono::milliseconds(ms);
	while(clock::now() < deadline)
		std::this_thread::sleep_until(deadline);
}

int32_t delay_from_define(float value) {
	if(!(value >= -2147483648.0f && value < 2147483648.0f))
		return INT32_MIN;
	return int32_t(std::trunc(value));
}

bool stops_game_clock(ui::game_scene const& scene) {
	auto const id = std::atomic_ref<ui::scene_id const>(scene.id).load();
	return id == ui::scene_id::nation_picking || id == ui::scene_id::game_over;
}

// The clock is held by a speed of zero or less, an open popup, a scene that stops it, or, in a
// single-player game, an open event window of a kind the player asked to pause for.
bool clock_held(state const& s, int32_t speed) {
	return speed <= 0 || s.paused_by_popup.load() != 0 || stops_game_clock(s.current_scene) ||
		(s.network_mode == network_mode_type::single_player && ui::events_pause_game(s));
}

// The host's tick: every machine runs the day when it executes this command.
command::command_record make_advance_tick(state const& s, int32_t speed) {
	command::advance_tick_data d{};
	d.speed = speed; // the checksum stays zero until the host sends the record
	return command::make_record(command::command_type::advance_tick, s.local_player_nation, d);
}

} // namespace

std::array<int32_t, 4> speed_delays(state const& s) {
	return { delay_from_define(s.defines.bramo_speed_1), delay_from_define(s.defines.bramo_speed_2),
		delay_from_define(s.defines.bramo_speed_3), delay_from_define(s.defines.bramo_speed_4) };
}

void game_loop_pass(state& s, std::array<int32_t, 4> const& delays) {
	// A load the interface asked for runs first, while the interface reads nothing. In a multiplayer
	// game a frame may be waiting on a full outgoing ring: the hold empties it while it waits.
	if(s.pending_load.load() == sys::load_request::requested) {
		network::write_hold_queueing_posts const hold(s);
		if(network::run_pending_load(s))
			network::state_replaced(s);
	}
	if(s.network_mode == network_mode_type::single_player) {
		// A single-player post never waits (a full ring sends it to the overflow): this hold, and the
		// day's below, which only a single-player game reaches, need no drain.
		if(!s.game_thread_commands.empty() || command::interface_posts_waiting(s)) {
			game_state_write_hold const hold(s.threads);
			command::run_single_player_commands(s);
		}
	} else {
		// Runs the commands of a multiplayer game, each batch under the exclusive hold, its socket
		// I/O outside it.
		network::send_and_receive_commands(s);
	}
	// Request and event copies that found the interface's rings full move into them as they empty.
	diplomatic_message::flush_request_queue(s);
	event::flush_event_queues(s);

	if(s.network_mode == network_mode_type::client) {
		sleep_ms(15); // a client's days come as tick commands from the host
		return;
	}
	int32_t const speed = s.game_speed.load();
	if(clock_held(s, speed)) {
		sleep_ms(15);
		return;
	}
	auto const now = clock::now();
	auto const elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - s.loop_times.last_update).count();
	if(speed <= 4 && elapsed < delays[size_t(speed - 1)]) {
		sleep_ms(1);
		return;
	}
	if(s.network_mode == network_mode_type::host) {
		// A client that is far behind in reading holds the days back until it catches up or is dropped.
		if(!network::host_may_tick(s)) {
			sleep_ms(1);
			return;
		}
		s.loop_times.last_update = now;
		// The day runs when the tick is executed, in the next pass, on the host as on every client.
		command::post_from_game_thread(s, make_advance_tick(s, speed));
	} else {
		game_state_write_hold const hold(s.threads);
		// A frame holding the state meanwhile may have paused the game (its input runs under that
		// hold): the clock is read again, so that no day begins after the player's pause.
		if(clock_held(s, s.game_speed.load()))
			return;
		s.loop_times.last_update = now;
		single_game_tick(s);
	}
}

bool ended_by_fatal_error(state const& s) {
	return s.quit_requested.load() == network::quit_after_fatal_error;
}

void game_loop(state& s) {
	auto const delays = speed_delays(s);
	// Days that follow each other at once find the workers ready from the day before.
	parallel::ready_workers const ready;
	while(!s.quit_requested.load()) {
		// A termination signal ends the run as a quit does: the day under way is finished first.
		if(termination_requested()) {
			uint8_t running = 0;
			(void)s.quit_requested.compare_exchange_strong(running, 1);
			break;
		}
		game_loop_pass(s, delays);
	}
}

} // namespace sys
