// A client whose host goes away, over loopback TCP against a host played by hand: before the host's
// game arrived it goes back to the front end, after it the machine plays on alone; a save stream
// that stops growing ends networking as a silent host does.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "network/network.hpp"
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

} // namespace lost_host_net_test
