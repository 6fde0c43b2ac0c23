// Joining a running game and the resync after an out-of-sync report, between a host and clients
// over loopback TCP in one process: every machine ends with the host's state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "network/notices.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "engine/game_loop.hpp"
#include "network/network.hpp"
#include "platform/user_folders.hpp"
#include "network/save_stream.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/network/join_fixture.hpp"
#include "core/network/network_state.hpp"
#include "core/threads.hpp"
#include "platform/file_system.hpp"

namespace join_net_test {

namespace {

using namespace std::chrono_literals;
using command::command_type;
using clock_type = std::chrono::steady_clock;

// A machine of the fixture world, where whole days run.
struct machine {
	std::unique_ptr<sys::state> state = day_test::build_fixture_world();
	sys::state& s() {
		return *state;
	}
	network::network_state& nd() {
		return state->network_data;
	}
	~machine() {
		network::finish(*state, false);
	}
};

void name_and_password(machine& m, char const* name) {
	auto& nd = m.nd();
	nd.player_name = join_test::name_of(name);
	nd.password = {};
	std::memcpy(nd.password.data(), "pw", 2);
}

void start_host(machine& m) {
	auto& s = m.s();
	s.network_mode = sys::network_mode_type::host;
	s.current_scene.id = ui::scene_id::in_game;
	m.nd().port = 0;
	m.nd().join_spacing_ms = 0; // its clients, all of one address, join one after another
	name_and_password(m, "Host");
	network::init(s);
	network::send_and_receive_commands(s);
}

void start_client(machine& m, machine& host, char const* name) {
	auto& s = m.s();
	s.network_mode = sys::network_mode_type::client;
	s.current_scene.id = ui::scene_id::in_game;
	m.nd().port = host.nd().port;
	m.nd().ip_address = "127.0.0.1";
	name_and_password(m, name);
	network::init(s);
}

using join_test::pump;

bool joined(machine& host, machine& client) {
	auto const n = client.s().local_player_nation;
	return client.nd().handshake == 0 && !client.nd().save_stream && n
		&& std::any_of(host.nd().clients.begin(), host.nd().clients.end(),
			[&](auto const& c) { return c.socket_fd >= 0 && c.handshake == 0 && c.playing_as == n && c.send_buffer.empty(); });
}

// The host's game loop posts a tick; its next pass fills the checksum, relays and runs it.
void post_tick(machine& host) {
	command::advance_tick_data d{};
	d.speed = 1;
	command::post_from_game_thread(host.s(), command::make_record(command_type::advance_tick, host.s().local_player_nation, d));
}

bool caught_up(machine& host, std::initializer_list<machine*> clients) {
	for(auto const& c : host.nd().clients)
		if(c.socket_fd >= 0 && !c.send_buffer.empty())
			return false;
	for(auto* m : clients)
		if(m->s().current_date != host.s().current_date || m->nd().save_stream)
			return false;
	return host.s().game_thread_commands.empty();
}

// A waiting event whose from slot names no nation: a load refuses a state that holds it.
void add_unloadable_event(sys::state& s) {
	event::scheduled_provincial_event bad{};
	bad.e = dcon::provincial_event_id(1);
	bad.p = dcon::province_id::from_index(0);
	bad.from_slot = int32_t(s.container.nation_size()) + 7;
	bad.ft = event::slot_type::nation;
	bad.date = s.current_date + 100;
	s.scheduled_provincial_events.push_back(bad);
}

} // namespace

TEST(join_net, a_join_while_the_host_ticks_brings_every_machine_to_one_state_and_days_stay_in_step) {
	join_test::temp_home home;
	machine host;
	machine a;
	machine b;
	start_host(host);
	host.s().console_cheats.daily_oos_check = 1; // every tick carries the host's checksum
	start_client(a, host, "Alpha");
	ASSERT_TRUE(pump({ &host, &a }, [&] { return joined(host, a); }));
	for(int day = 0; day < 3; ++day)
		post_tick(host);
	ASSERT_TRUE(pump({ &host, &a }, [&] { return caught_up(host, { &a }); }));

	// The newcomer connects; the host runs days before the newcomer's handshake arrives.
	start_client(b, host, "Bravo");
	ASSERT_TRUE(pump({ &host, &a }, [&] {
		return std::any_of(host.nd().clients.begin(), host.nd().clients.end(),
			[](auto const& c) { return c.socket_fd >= 0 && c.handshake == 1; });
	}));
	auto const before_join = host.s().current_date;
	for(int day = 0; day < 4; ++day) {
		post_tick(host);
		network::send_and_receive_commands(host.s());
	}
	EXPECT_EQ(host.s().current_date, before_join + 4);
	ASSERT_TRUE(pump({ &host, &a, &b }, [&] { return joined(host, b) && caught_up(host, { &a, &b }); }));
	// Those days are part of the state the newcomer loaded and ran nowhere twice.
	EXPECT_EQ(b.s().current_date, host.s().current_date);
	for(int day = 0; day < 5; ++day)
		post_tick(host);
	ASSERT_TRUE(pump({ &host, &a, &b }, [&] { return caught_up(host, { &a, &b }); }));

	auto const sum = network::state_checksum(host.s());
	for(auto* m : { &a, &b }) {
		EXPECT_EQ(m->nd().out_of_sync, 0);
		EXPECT_EQ(network::state_checksum(m->s()), sum);
		for(auto* player : { &host, &a, &b })
			EXPECT_TRUE(m->s().container.nation.is_player_controlled.get(player->s().local_player_nation));
	}
	EXPECT_EQ(command::player_name_text(a.s(), b.s().local_player_nation), "Bravo");
}

// A request to the host's nation waits for the host: a join reloads every machine, and the request,
// already taken from the interface's ring before the join, is offered to the host again instead of
// waiting unseen until it expires as the host's refusal; the host's nation is still a person's, so a
// new request waits for it too.
TEST(join_net, a_request_to_the_hosts_nation_reaches_the_host_after_a_join_reload) {
	join_test::temp_home home;
	machine host;
	machine a;
	machine b;
	start_host(host);
	start_client(a, host, "Alpha");
	ASSERT_TRUE(pump({ &host, &a }, [&] { return joined(host, a); }));
	auto const me = host.s().local_player_nation;
	auto const asker = a.s().local_player_nation;
	ASSERT_TRUE(me && asker && me != asker);

	diplomatic_message::message m;
	m.kind = diplomatic_message::type::alliance_request;
	m.from = asker;
	m.to = me;
	diplomatic_message::post(host.s(), m);
	diplomatic_message::message shown;
	ASSERT_TRUE(host.s().diplomatic_request_queue.pop(shown)); // the interface took it
	ASSERT_EQ(shown.from, asker);

	start_client(b, host, "Bravo");
	ASSERT_TRUE(pump({ &host, &a, &b }, [&] { return joined(host, b) && caught_up(host, { &a, &b }); }));

	auto& hs = host.s();
	EXPECT_TRUE(hs.container.nation.is_player_controlled.get(me));
	diplomatic_message::message again;
	ASSERT_TRUE(hs.diplomatic_request_queue.pop(again));
	EXPECT_EQ(again.from, asker);
	EXPECT_EQ(again.to, me);
	EXPECT_EQ(again.kind, diplomatic_message::type::alliance_request);
	EXPECT_FALSE(hs.diplomatic_request_queue.pop(again));
	// The client that is not the receiver is offered nothing.
	EXPECT_EQ(a.s().diplomatic_request_queue.read_available(), 0u);

	m.from = b.s().local_player_nation;
	diplomatic_message::post(hs, m);
	size_t waiting = 0;
	for(auto const& slot : hs.pending_diplomatic_messages)
		waiting += slot.kind != diplomatic_message::type::none && slot.to == me ? 1 : 0;
	EXPECT_EQ(waiting, 2u);
}

// A frame reading the host's state while a newcomer's handshake arrives sees the state as it was
// until it lets go: the join (its notices and the reload of every machine) waits for the frame,
// and then completes.
TEST(join_net, a_join_waits_for_a_frame_that_reads_the_hosts_state) {
	join_test::temp_home home;
	machine host;
	machine a;
	machine b;
	start_host(host);
	start_client(a, host, "Alpha");
	ASSERT_TRUE(pump({ &host, &a }, [&] { return joined(host, a); }));
	post_tick(host);
	ASSERT_TRUE(pump({ &host, &a }, [&] { return caught_up(host, { &a }); }));

	// The newcomer has its server handshake and has sent its own; the host has not read it yet.
	start_client(b, host, "Bravo");
	dcon::nation_id offered;
	ASSERT_TRUE(pump({ &host, &b }, [&] {
		for(auto const& c : host.nd().clients)
			if(c.socket_fd >= 0 && c.handshake == 1 && c.playing_as)
				offered = c.playing_as;
		return offered && b.nd().handshake == 0 && b.nd().send_buffer.empty();
	}));
	ASSERT_FALSE(host.s().container.nation.is_player_controlled.get(offered));

	std::atomic<bool> frame_in = false;
	bool changed_under_the_frame = false;
	std::thread frame([&] {
		sys::game_state_read_hold const hold(host.s().threads);
		frame_in = true;
		auto const until = clock_type::now() + 300ms;
		while(clock_type::now() < until)
			changed_under_the_frame = changed_under_the_frame || host.s().container.nation.is_player_controlled.get(offered);
	});
	while(!frame_in)
		std::this_thread::yield();
	bool const done = pump({ &host, &a, &b }, [&] { return joined(host, b) && caught_up(host, { &a, &b }); });
	frame.join();
	EXPECT_FALSE(changed_under_the_frame) << "the join changed the state while a frame read it";
	ASSERT_TRUE(done);
	EXPECT_TRUE(host.s().container.nation.is_player_controlled.get(offered));
	EXPECT_EQ(network::state_checksum(b.s()), network::state_checksum(host.s()));
}

TEST(join_net, a_drifted_client_reports_out_of_sync_and_the_headless_host_resyncs_everyone_and_plays_on) {
	join_test::temp_home home;
	machine host;
	machine a;
	machine b;
	start_host(host);
	host.s().console_cheats.daily_oos_check = 1;
	start_client(a, host, "Alpha");
	ASSERT_TRUE(pump({ &host, &a }, [&] { return joined(host, a); }));
	start_client(b, host, "Bravo");
	ASSERT_TRUE(pump({ &host, &a, &b }, [&] { return joined(host, b) && caught_up(host, { &a, &b }); }));
	for(auto* m : { &host, &a, &b })
		m->s().game_speed.store(3);

	b.s().container.nation.poor_tax[host.s().local_player_nation] += 1; // b's state is no longer the host's
	post_tick(host);
	// b flags and reports; every machine dumps; the host sends its state to all, which clears the
	// flags. Nobody without a window pauses: the host's speed stays and the days go on.
	ASSERT_TRUE(pump({ &host, &a, &b }, [&] {
		return b.nd().out_of_sync == 0 && caught_up(host, { &a, &b })
			&& network::state_checksum(b.s()) == network::state_checksum(host.s());
	}));
	// (A client's speed is the one its last tick carried.)
	EXPECT_EQ(host.s().game_speed.load(), 3);
	EXPECT_EQ(a.s().game_speed.load(), 1);
	EXPECT_EQ(b.s().game_speed.load(), 1);
	EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fs::oos_folder().relative_path) / "save.bin"));
	EXPECT_EQ(a.nd().out_of_sync, 0);
	EXPECT_EQ(b.nd().reported_oos, 0);
	auto const sum = network::state_checksum(host.s());
	EXPECT_EQ(network::state_checksum(a.s()), sum);
	EXPECT_EQ(network::state_checksum(b.s()), sum);

	// The host's game loop goes on posting days, and the checks go on and pass.
	auto const day = host.s().current_date;
	auto const delays = sys::speed_delays(host.s());
	auto const deadline = clock_type::now() + 5s;
	while(clock_type::now() < deadline && !(host.s().current_date >= day + 2 && caught_up(host, { &a, &b }))) {
		sys::game_loop_pass(host.s(), delays);
		network::send_and_receive_commands(a.s());
		network::send_and_receive_commands(b.s());
	}
	EXPECT_GE(host.s().current_date, day + 2);
	ASSERT_TRUE(caught_up(host, { &a, &b }));
	EXPECT_EQ(b.nd().out_of_sync, 0);
	EXPECT_EQ(network::state_checksum(b.s()), network::state_checksum(host.s()));
}

// A host whose state a load would refuse turns a newcomer away over the wire: the slot is closed
// before any state, notice or tick reaches the newcomer, whose networking ends; the client already
// in the game hears nothing of it and stays in step.
TEST(join_net, a_host_that_cannot_send_its_state_closes_the_newcomers_connection) {
	join_test::temp_home home;
	machine host;
	machine a;
	machine b;
	start_host(host);
	host.s().console_cheats.daily_oos_check = 1;
	start_client(a, host, "Alpha");
	ASSERT_TRUE(pump({ &host, &a }, [&] { return joined(host, a); }));

	// A waiting event whose from slot names no nation, on the host and (to stay in step) on a.
	for(auto* m : { &host, &a })
		add_unloadable_event(m->s());
	auto const before = network::state_checksum(host.s());
	start_client(b, host, "Bravo");
	b.s().current_scene.id = ui::scene_id::nation_picking;
	ASSERT_TRUE(pump({ &host, &a, &b }, [&] {
		return b.nd().finished != 0 && std::none_of(host.nd().clients.begin(), host.nd().clients.end(),
			[&](auto const& c) { return c.socket_fd >= 0 && c.playing_as != a.s().local_player_nation; });
	}));
	EXPECT_EQ(b.nd().save_stream, 0);
	EXPECT_EQ(b.s().current_scene.id, ui::scene_id::nation_picking);
	EXPECT_EQ(network::state_checksum(host.s()), before);
	EXPECT_TRUE(joined(host, a));

	post_tick(host);
	ASSERT_TRUE(pump({ &host, &a }, [&] { return caught_up(host, { &a }); }));
	EXPECT_EQ(a.nd().out_of_sync, 0);
	EXPECT_EQ(network::state_checksum(a.s()), network::state_checksum(host.s()));
}

// A player whose connection died comes back to a host that cannot send its state: the rejoin is
// refused and the seat stays held for that player, who takes it once the host can send again.
TEST(join_net, a_refused_rejoin_keeps_the_seat_held_for_its_player) {
	join_test::temp_home home;
	machine host;
	start_host(host);
	dcon::nation_id seat;
	{
		machine a;
		start_client(a, host, "Alpha");
		ASSERT_TRUE(pump({ &host, &a }, [&] { return joined(host, a); }));
		seat = a.s().local_player_nation;
	} // killed: its connection closes without a leave notice
	ASSERT_TRUE(pump({ &host }, [&] {
		return host.nd().held_seats.size() == 1 && host.s().game_thread_commands.empty();
	}));
	EXPECT_EQ(host.nd().held_seats[0].nation, seat);

	add_unloadable_event(host.s());
	{
		machine again;
		start_client(again, host, "Alpha");
		ASSERT_TRUE(pump({ &host, &again }, [&] { return again.nd().finished != 0; }));
		// It was offered a free nation and turned away before the host could move it to its seat.
		EXPECT_NE(again.s().local_player_nation, seat);
	}
	ASSERT_TRUE(pump({ &host }, [&] {
		return std::none_of(host.nd().clients.begin(), host.nd().clients.end(), [](auto const& c) { return c.socket_fd >= 0; });
	}));
	ASSERT_EQ(host.nd().held_seats.size(), 1u);
	EXPECT_EQ(host.nd().held_seats[0].nation, seat);
	EXPECT_TRUE(host.s().container.nation.is_player_controlled.get(seat));

	host.s().scheduled_provincial_events.clear();
	machine back;
	start_client(back, host, "Alpha");
	ASSERT_TRUE(pump({ &host, &back }, [&] { return joined(host, back) && caught_up(host, { &back }); }));
	EXPECT_EQ(back.s().local_player_nation, seat);
	EXPECT_TRUE(host.nd().held_seats.empty());
	EXPECT_EQ(network::state_checksum(back.s()), network::state_checksum(host.s()));
}

} // namespace join_net_test
