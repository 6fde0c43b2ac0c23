// A client whose host goes away, over loopback TCP against a host played by hand: before the host's
// game arrived it goes back to the front end, after it the machine plays on alone; a save stream
// that stops growing ends networking as a silent host does. And a client that goes away itself on a
// termination signal while many days behind.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "engine/game_loop.hpp"
#include "network/network.hpp"
#include "platform/termination.hpp"
#include "tests/network/join_fixture.hpp"
#include "tests/network/loopback_peers.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"

namespace lost_host_net_test {

namespace {

using namespace net_test;
using command::command_type;
using war_test::nation;

void start_client_of(machine& m, uint16_t port) {
	auto& s = m.s();
	s.network_mode = sys::network_mode_type::client;
	s.current_scene.id = ui::scene_id::nation_picking;
	m.nd().port = port;
	m.nd().ip_address = "127.0.0.1";
	copy_text(m.nd().player_name.data(), 48, "Client");
	network::init(s);
}

void send_to(hand_host& h, void const* p, size_t n) {
	ASSERT_EQ(::send(h.peer, p, n, MSG_NOSIGNAL), ssize_t(n));
}
void send_record(hand_host& h, command::command_record const& r) {
	send_to(h, &r, command::wire_size(r.type));
}

// The host's handshake for this client's own scenario, giving it `own`.
void send_handshake(hand_host& h, machine& client, dcon::nation_id own) {
	std::array<uint8_t, network::server_handshake_size> hs{};
	std::memcpy(hs.data(), client.s().scenario_checksum.data(), 64);
	std::memcpy(hs.data() + 132, &own, sizeof(own));
	send_to(h, hs.data(), hs.size());
}

command::command_record tick_at_speed(dcon::nation_id host, int32_t speed) {
	command::advance_tick_data d{};
	d.speed = speed;
	return command::make_record(command_type::advance_tick, host, d);
}

bool controlled(machine& m, dcon::nation_id n) {
	return m.s().container.nation.is_player_controlled.get(n);
}

} // namespace

// The host names itself nation 0's player, another player (nation 2) and starts the game; the
// connection is then cut at a chosen point. Before a tick or a save stream of the host's game ran the
// client never had that game: it goes back to the front end. After it, the game stays and the
// machine plays it alone, with its own nation (an observer with none), every other to the computer.
TEST(lost_host_net, a_cut_before_the_hosts_game_arrived_returns_to_the_front_end_and_after_it_plays_on_alone) {
	struct case_row {
		char const* name;
		bool observer;
		bool tick_first;   // a day of the host's game ran before the cut
		bool cut_in_stream; // the cut comes inside an announced save stream
		ui::scene_id scene_after;
		char const* context;
	};
	case_row const rows[] = {
		{ "cut inside the save stream of a join", false, false, true, ui::scene_id::nation_picking,
			"Network client save stream receive error: " },
		{ "cut after the start, before any day", false, false, false, ui::scene_id::nation_picking,
			"Network client command receive error: " },
		{ "cut after a day, a player", false, true, false, ui::scene_id::in_game, "Network client command receive error: " },
		{ "cut after a day, an observer", true, true, false, ui::scene_id::in_game, "Network client command receive error: " },
		{ "cut inside a resync's stream after a day", false, true, true, ui::scene_id::in_game,
			"Network client save stream receive error: " },
	};
	for(auto const& row : rows) {
		SCOPED_TRACE(row.name);
		join_test::temp_home home;
		hand_host h;
		ASSERT_NE(h.port, 0);
		machine client;
		start_client_of(client, h.port);
		ASSERT_TRUE(h.take());
		auto const own = row.observer ? dcon::nation_id{} : nation(1);
		send_handshake(h, client, own);
		ASSERT_TRUE(pump({ &client }, [&] { return client.nd().handshake == 0; }));
		command::player_name_data host_name{};
		copy_text(host_name.name.data(), 48, "Host");
		send_record(h, command::make_record(command_type::notify_player_joins, nation(0), host_name));
		send_record(h, command::make_record(command_type::notify_player_joins, nation(2), host_name));
		send_record(h, command::make_record(command_type::notify_start_game, nation(0)));
		auto const start = client.s().current_date;
		ASSERT_TRUE(pump({ &client }, [&] { return client.s().current_scene.id == ui::scene_id::in_game; }));
		if(row.tick_first) {
			send_record(h, tick_at_speed(nation(0), 3));
			ASSERT_TRUE(pump({ &client }, [&] { return client.s().current_date != start; }));
			// The wars' world is past its end date: its day ends the game, so the scene is put back.
			client.s().current_scene.id = ui::scene_id::in_game;
		}
		EXPECT_TRUE(controlled(client, nation(2)));
		if(row.cut_in_stream) {
			command::save_loaded_data d{};
			d.length = 6'700;
			send_record(h, command::make_record(command_type::notify_save_loaded, nation(0), d));
			std::vector<uint8_t> part(3'000, 0x5a);
			send_to(h, part.data(), part.size());
			ASSERT_TRUE(pump({ &client }, [&] { return client.nd().recv_count == part.size(); }));
		}
		testing::internal::CaptureStderr();
		::shutdown(h.peer, SHUT_RDWR);
		bool const ended = pump({ &client }, [&] { return client.nd().finished != 0; });
		auto const said = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(ended);
		EXPECT_NE(said.find(std::string("Network Error\n") + row.context + "Host game was lost! "), std::string::npos) << said;
		EXPECT_EQ(client.s().network_mode, sys::network_mode_type::single_player);
		EXPECT_EQ(client.s().current_scene.id, row.scene_after);
		EXPECT_EQ(client.s().game_started != 0, row.scene_after == ui::scene_id::in_game);
		EXPECT_EQ(client.s().local_player_nation, own);
		if(own) {
			EXPECT_TRUE(controlled(client, own)) << "the player keeps its nation";
		}
		EXPECT_FALSE(controlled(client, nation(0))) << "the lost host's nation goes to the computer";
		EXPECT_FALSE(controlled(client, nation(2))) << "another player's nation goes to the computer";
		EXPECT_EQ(client.nd().save_stream, 0);
		EXPECT_EQ(client.nd().went_alone.load(), 1);
		EXPECT_EQ(client.s().quit_requested.load(), 0);
	}
}

// A stream announced at just under the size limit, followed by nothing but ticks at a trickle: it
// ends networking with the popup once it has not grown by enough within the stall time-out.
TEST(lost_host_net, a_save_stream_that_stops_growing_ends_networking_with_the_popup) {
	join_test::temp_home home;
	hand_host h;
	machine client;
	client.nd().stall_timeout_ms = 200;
	start_client_of(client, h.port);
	ASSERT_TRUE(h.take());
	send_handshake(h, client, nation(1));
	ASSERT_TRUE(pump({ &client }, [&] { return client.nd().handshake == 0; }));
	command::save_loaded_data d{};
	d.length = 31'999'999;
	send_record(h, command::make_record(command_type::notify_save_loaded, nation(0), d));
	ASSERT_TRUE(pump({ &client }, [&] { return client.nd().save_stream != 0; }));
	testing::internal::CaptureStderr();
	// A tick every 20 ms reaches the stream as bytes, far too few of them to be a stream.
	auto const deadline = clock_type::now() + 3s;
	while(client.nd().finished == 0 && clock_type::now() < deadline) {
		send_record(h, tick_at_speed(nation(0), 2));
		network::send_and_receive_commands(client.s());
		std::this_thread::sleep_for(20ms);
	}
	auto const said = testing::internal::GetCapturedStderr();
	ASSERT_NE(client.nd().finished, 0) << "the client waits for the stream for ever";
	EXPECT_NE(said.find("Network Error\nNetwork client save stream receive error: "), std::string::npos) << said;
	EXPECT_EQ(client.nd().socket_fd, -1);
	EXPECT_EQ(client.s().network_mode, sys::network_mode_type::single_player);
	EXPECT_EQ(client.s().current_scene.id, ui::scene_id::nation_picking);
}

// A client 300 days behind its host (all of them waiting on its socket) is sent SIGINT: the pass
// under way runs at most the day it is in, the game loop ends, and the client's leave notice goes to
// the host behind what it sent before. In a child process: the signal's note stays for the process.
TEST(client_end_death_test, a_client_many_days_behind_ends_between_two_days_after_a_signal) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	constexpr int32_t days_behind = 300;
	auto const run = [] {
		join_test::temp_home home;
		hand_host h;
		machine client;
		start_client_of(client, h.port);
		client.s().current_scene.id = ui::scene_id::in_game;
		if(!h.take())
			return 10;
		send_handshake(h, client, nation(1));
		if(!pump({ &client }, [&] { return client.nd().handshake == 0; }))
			return 11;
		auto const tick = tick_at_speed(nation(0), 5);
		for(int32_t i = 0; i < days_behind; ++i)
			send_record(h, tick);
		int waiting = 0;
		auto const deadline = clock_type::now() + 2s;
		while(waiting < int(days_behind * command::wire_size(tick.type)) && clock_type::now() < deadline)
			(void)::ioctl(client.nd().socket_fd, FIONREAD, &waiting);
		if(waiting < int(days_behind * command::wire_size(tick.type)))
			return 12;
		sys::install_termination_handler();
		std::raise(SIGINT);
		auto const before = client.s().current_date;
		network::send_and_receive_commands(client.s());
		int32_t const days = client.s().current_date - before;
		if(days > 1) {
			std::fprintf(stderr, "%d days ran after the signal\n", int(days));
			return 13;
		}
		sys::game_loop(client.s());
		if(client.s().quit_requested.load() != 1)
			return 14;
		network::finish(client.s(), true);
		// Its handshake, then its leave notice giving its nation to the computer.
		std::vector<uint8_t> got(network::client_handshake_size + command::wire_size(uint8_t(command_type::notify_player_leaves)));
		size_t read = 0;
		while(read < got.size()) {
			ssize_t const n = ::recv(h.peer, got.data() + read, got.size() - read, 0);
			if(n <= 0)
				return 15;
			read += size_t(n);
		}
		auto const* leave = got.data() + network::client_handshake_size;
		dcon::nation_id source;
		std::memcpy(&source, leave + 2, 2);
		if(leave[0] != uint8_t(command_type::notify_player_leaves) || source != nation(1) || leave[4] != 1)
			return 16;
		return 0;
	};
	EXPECT_EXIT(std::_Exit(run()), testing::ExitedWithCode(0), "");
}

} // namespace lost_host_net_test
