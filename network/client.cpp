// The client: the host's handshake, the command stream and save streams from the host, and
// sending this machine's own posts.
#include "network/network.hpp"
#include "core/threads.hpp"
#include "core/network/network_state.hpp"
#include <chrono>

#include "commands/commands.hpp"
#include "network/passes.hpp"
#include "network/save_stream.hpp"
#include "core/interface/popup_request.hpp"
#include "core/interface/interface_members.hpp"
#include "core/map_state.hpp"
#include "platform/termination.hpp"
#include "text/names.hpp"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace network {

namespace {

using clock = std::chrono::steady_clock;
using ct = command::command_type;

void close_connection(sys::state& s) {
	auto& nd = s.network_data;
	std::atomic_ref<uint8_t>(nd.finished).store(1);
	if(nd.socket_fd >= 0) {
		::shutdown(nd.socket_fd, SHUT_RDWR);
		::close(nd.socket_fd);
		nd.socket_fd = -1;
	}
}

// A client error shows the "Network Error" popup and ends networking for the rest of the run; the
// game goes on alone.
void client_error(sys::state& s, char const* context, int error_number) {
	auto text = context + error_text(error_number);
	// A game that came from the host goes on here: the player is told so below the error.
	if(s.network_data.state_arrived)
		text += "\n" + text::key_to_plain_string(s, s.find_key("bramo_host_lost_alone"));
	ui::set_pending_popup(s, "Network Error", text);
	close_connection(s);
	play_on_alone(s);
}

// Values a hostile host could send out of range are brought into it before the record runs.
void sanitise_received(command_buffer& b) {
	switch(ct(b[0])) {
	case ct::advance_tick: {
		int32_t speed = 0;
		std::memcpy(&speed, b.data() + 4 + 64, sizeof(speed));
		speed = std::clamp(speed, 0, 5);
		std::memcpy(b.data() + 4 + 64, &speed, sizeof(speed));
		break;
	}
	case ct::chat_message:
		b[4 + 41] = 0;
		break;
	case ct::notify_player_joins:
		b[4 + 47] = 0;
		break;
	default:
		break;
	}
}

void append_record(std::vector<uint8_t>& out, command::command_record const& r) {
	auto const* p = reinterpret_cast<uint8_t const*>(&r);
	out.insert(out.end(), p, p + std::min<uint32_t>(command::wire_size(r.type), uint32_t(sizeof(r))));
}

// This machine's posts go to the host, which echoes what it accepts; a save is made here only.
// The game thread's queue goes before the interface's ring: what the interface posts while a save
// waits for the exclusive hold moves to the queue and is taken next, so the records leave in the
// order they were made and a save among them still runs in its place.
bool drain_own_posts(sys::state& s) {
	auto& nd = s.network_data;
	bool executed = false;
	command::command_record r;
	for(;;) {
		if(!s.game_thread_commands.empty()) {
			r = s.game_thread_commands.front().record;
			s.game_thread_commands.pop_front();
		} else if(!nd.outgoing_commands.pop(r)) {
			break;
		}
		if(r.type == uint8_t(ct::save_game)) {
			write_hold_queueing_posts const hold(s);
			command::execute_command(s, r);
			executed = true;
		} else {
			append_record(nd.send_buffer, r);
		}
	}
	return executed;
}

// Whether a save stream being received still grows fast enough: by save_stream_progress_bytes in
// each stall time-out.
bool save_stream_progressing(network_state& nd) {
	auto const now = clock::now();
	if(nd.recv_count >= nd.save_progress_mark + save_stream_progress_bytes) {
		nd.save_progress_mark = nd.recv_count;
		nd.save_progress_at = now;
		return true;
	}
	return std::chrono::duration_cast<std::chrono::milliseconds>(now - nd.save_progress_at).count() <= nd.stall_timeout_ms;
}

// The program ends in order after a fatal error whose message has been shown: the game loop
// returns, and the start-up ends networking and the program with exit code 1.
void end_program(sys::state& s) {
	s.quit_requested.store(quit_after_fatal_error);
}

// Reads every complete unit the host has sent. False once networking has ended.
bool receive_from_host(sys::state& s, bool& executed) {
	auto& nd = s.network_data;
	for(;;) {
		if(nd.socket_fd < 0 || std::atomic_ref<uint8_t>(nd.finished).load())
			return false;
		int error = 0;
		read_result got;
		char const* context = "Network client command receive error: ";
		if(nd.handshake) {
			context = "Network client handshake receive error: ";
			got = gather(nd.socket_fd, nd.server_handshake.data(), server_handshake_size, nd.recv_count, error);
			if(got == read_result::complete) {
				nd.recv_count = 0;
				if(!client_check_scenario(s)) {
					bool const no_scenario = std::memcmp(nd.server_handshake.data(), s.scenario_checksum.data(), 64) != 0;
					close_connection(s);
					if(no_scenario)
						end_program(s);
					else
						play_on_alone(s);
					return false;
				}
				continue;
			}
		} else if(nd.save_stream) {
			context = "Network client save stream receive error: ";
			got = gather(nd.socket_fd, nd.save_data.data(), nd.save_data.size(), nd.recv_count, error);
			if(got == read_result::complete) {
				nd.recv_count = 0;
				executed = true;
				if(!client_load_received_save(s)) {
					close_connection(s);
					if(nd.headless)
						end_program(s); // this state must never play on
					return false;
				}
				nd.state_arrived = 1;
				continue;
			}
			if(got == read_result::waiting && !save_stream_progressing(nd)) {
				client_error(s, context, ETIMEDOUT);
				return false;
			}
		} else if(nd.receiving_header) {
			if(nd.recv_count == 0)
				nd.recv_buffer = {}; // nothing of an earlier command stays behind this one
			got = gather(nd.socket_fd, nd.recv_buffer.data(), 4, nd.recv_count, error);
			if(got == read_result::complete) {
				nd.recv_count = 0;
				nd.receiving_header = 0;
				continue;
			}
		} else {
			uint64_t const payload = command::wire_size(nd.recv_buffer[0]) - 4;
			got = gather(nd.socket_fd, nd.recv_buffer.data() + 4, payload, nd.recv_count, error);
			if(got == read_result::complete) {
				nd.recv_count = 0;
				nd.receiving_header = 1;
				sanitise_received(nd.recv_buffer);
				executed = true;
				bool handled = false;
				{
					write_hold_queueing_posts const hold(s);
					handled = client_handle_message(s);
				}
				if(!handled) {
					close_connection(s);
					play_on_alone(s);
					return false;
				}
				if(nd.recv_buffer[0] == uint8_t(ct::notify_join_waits)) {
					// The host takes this join later: the player is told when, in words.
					ui::set_pending_popup(s, "Network Error",
						"The host did not take this join yet: joins into a running game are spaced: wait "
							+ std::to_string(std::max<uint16_t>(nd.join_wait_seconds, 1)) + " s, then join again.");
					close_connection(s);
					play_on_alone(s);
					return false;
				}
				if(nd.save_stream) {
					nd.save_progress_at = clock::now();
					nd.save_progress_mark = 0;
				} else if(nd.recv_buffer[0] == uint8_t(ct::advance_tick)) {
					nd.state_arrived = 1; // a day of the host's game ran here
					// A client far behind its host reads many days at once: an end asked for
					// meanwhile comes between two of them, not after the last.
					if(sys::termination_requested() || s.quit_requested.load() != 0)
						return true;
				}
				continue;
			}
		}
		if(got == read_result::waiting)
			return true;
		// An orderly close by the host reads as the host game lost.
		client_error(s, context, got == read_result::closed ? ECONNRESET : error);
		return false;
	}
}

} // namespace

void play_on_alone(sys::state& s) {
	auto& nd = s.network_data;
	if(s.network_mode != sys::network_mode_type::client)
		return;
	write_hold_queueing_posts const hold(s);
	// What was posted for the host is not run here: it was never accepted, and the host's notices
	// mean nothing alone.
	s.game_thread_commands.clear();
	command::command_record dropped;
	while(nd.outgoing_commands.pop(dropped)) { }
	s.network_mode = sys::network_mode_type::single_player;
	auto& c = s.container;
	for(auto n : c.nation_range())
		if(n != s.local_player_nation)
			c.nation.is_player_controlled.set(n, false);
	std::erase_if(nd.player_names, [&](auto const& e) { return e.first != s.local_player_nation; });
	nd.save_data.clear();
	nd.save_data.shrink_to_fit();
	std::atomic_ref<uint8_t>(nd.save_stream).store(0);
	if(!nd.state_arrived) {
		// The game it would have played never came: the player picks a game anew, and the join's
		// chat goes with it.
		s.game_started = 0;
		s.chat_messages.fill(ui::chat_message{});
		s.chat_message_index = 0;
		std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::nation_picking);
		s.map_view.selected_province = dcon::province_id{};
		s.map_labels_dirty.store(1);
	}
	nd.went_alone.store(1);
	s.ui_refresh_requested.store(1);
}

void client_pass(sys::state& s) {
	auto& nd = s.network_data;
	bool executed = false;
	if(nd.handshake
		&& std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - nd.connected_at).count()
			> nd.server_handshake_timeout_ms) {
		client_error(s, "Network client handshake receive error: ", ETIMEDOUT);
		return;
	}
	bool const open = receive_from_host(s, executed);
	if(s.network_mode != sys::network_mode_type::client)
		return; // the host was lost: this machine plays alone from now on
	if(open && !nd.handshake && !nd.save_stream)
		executed = drain_own_posts(s) || executed;
	if(open && !nd.save_stream && !nd.send_buffer.empty()) {
		if(int const e = send_pending_data(nd.socket_fd, nd.send_buffer); e != 0) {
			client_error(s, "Network client command send error: ", e);
			return;
		}
	}
	if(executed) {
		if(nd.out_of_sync && !nd.reported_oos) {
			command::post_from_game_thread(s, command::make_record(ct::notify_player_oos, s.local_player_nation));
			nd.reported_oos = 1;
		}
		s.ui_refresh_requested.store(1);
	}
}

void client_flush_at_exit(sys::state& s) {
	auto& nd = s.network_data;
	if(nd.socket_fd < 0 || nd.handshake || nd.save_stream)
		return;
	(void)drain_own_posts(s);
	if(s.local_player_nation)
		append_record(nd.send_buffer, command::make_record(ct::notify_player_leaves, s.local_player_nation, uint8_t(1)));
	// The socket is non-blocking: wait for room a little at a time, two seconds at most.
	auto const deadline = clock::now() + std::chrono::seconds(2);
	while(!nd.send_buffer.empty() && clock::now() < deadline) {
		if(send_pending_data(nd.socket_fd, nd.send_buffer) != 0)
			break;
		if(!nd.send_buffer.empty()) {
			pollfd p{ nd.socket_fd, POLLOUT, 0 };
			(void)::poll(&p, 1, 50);
		}
	}
}

} // namespace network
