// The console in a network game: a client's cheat line goes out as a chat line and as its record,
// and the host runs neither the record nor relays it; the host's own line runs on every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "console/execute.hpp"
#include "core/network/network_state.hpp"
#include "gamerules/economy/economy.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "tests/network/join_fixture.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace console_net_test {

namespace {

// One player's machine with a world of its own, so host and client share nothing but the network.
struct machine {
	std::unique_ptr<sys::state> state = day_test::build_fixture_world();
	sys::state& s() {
		return *state;
	}
	network::network_state& nd() {
		return state->network_data;
	}
	// Runs before the state member is freed, so the network is shut down while the world it works
	// on still exists.
	~machine() {
		network::finish(*state, false);
	}
};

// The password is cleared first because the copy brings two bytes and no terminator; the rest of
// the array stays zero.
void name_and_password(machine& m, char const* name) {
	m.nd().player_name = join_test::name_of(name);
	m.nd().password = {};
	std::memcpy(m.nd().password.data(), "pw", 2);
}

// A null host makes this machine the host, on port 0 so that the system picks a free one. A client
// copies the host's port, so the host has to be started first.
void start(machine& m, sys::network_mode_type mode, machine* host, char const* name) {
	auto& s = m.s();
	s.network_mode = mode;
	s.current_scene.id = ui::scene_id::in_game;
	m.nd().port = host ? host->nd().port : 0;
	if(host)
		m.nd().ip_address = "127.0.0.1";
	name_and_password(m, name);
	network::init(s);
	if(!host)
		network::send_and_receive_commands(s);
}

// Both ends must agree: the client has a nation, and its handshake and save stream are over, while
// the host holds a live slot for that nation with nothing left to send.
bool joined(machine& host, machine& client) {
	auto const n = client.s().local_player_nation;
	return client.nd().handshake == 0 && !client.nd().save_stream && n &&
		std::any_of(host.nd().clients.begin(), host.nd().clients.end(),
			[&](auto const& c) { return c.socket_fd >= 0 && c.handshake == 0 && c.playing_as == n && c.send_buffer.empty(); });
}

bool saw_chat(sys::state const& s, std::string_view line) {
	return std::any_of(s.chat_messages.begin(), s.chat_messages.end(), [&](auto const& m) { return m.body == line; });
}

float treasury(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.stockpiles.get(n, economy::money);
}

struct quiet_sink : console::line_sink {
	void write_line(std::string_view) override { }
	void clear_lines() override { }
};

TEST(console_net, a_clients_cheat_runs_nowhere_while_the_hosts_runs_everywhere) {
	join_test::temp_home home;
	machine host;
	machine client;
	start(host, sys::network_mode_type::host, nullptr, "Host");
	start(client, sys::network_mode_type::client, &host, "Alpha");
	ASSERT_TRUE(join_test::pump({&host, &client}, [&] { return joined(host, client); }));
	auto const them = client.s().local_player_nation;
	auto const us = host.s().local_player_nation;
	ASSERT_NE(them, us);
	// Read from the host's world, but compared with the client's too, which relies on the join
	// having made both equal.
	float const theirs = treasury(host.s(), them);
	float const ours = treasury(host.s(), us);

	quiet_sink sink;
	EXPECT_EQ(console::execute_line(client.s(), "money 100", sink), console::line_result::executed);
	// The line goes first, as chat; the record after it reaches the host and is dropped there.
	ASSERT_TRUE(join_test::pump({&host, &client}, [&] {
		// Empty queues alone would also hold before anything was sent; the chat line shows that
		// the client's traffic has arrived.
		return saw_chat(host.s(), "money 100") && client.nd().outgoing_commands.read_available() == 0 &&
			host.s().game_thread_commands.empty();
	}));
	(void)join_test::pump({&host, &client}, [] { return false; }, std::chrono::milliseconds(200));
	// The pump above never meets its condition and so runs out its time, giving a late change the
	// chance to show.
	EXPECT_EQ(treasury(host.s(), them), theirs);
	EXPECT_EQ(treasury(client.s(), them), theirs);

	EXPECT_EQ(console::execute_line(host.s(), "money 100", sink), console::line_result::executed);
	// Waits on the client, which the host's command reaches over the network.
	ASSERT_TRUE(join_test::pump({&host, &client}, [&] { return treasury(client.s(), us) != ours; }));
	EXPECT_EQ(treasury(host.s(), us), ours + 100.0f);
	EXPECT_EQ(treasury(client.s(), us), ours + 100.0f);
	EXPECT_EQ(treasury(client.s(), them), theirs);
}

} // namespace

} // namespace console_net_test
