// Players who come back, over loopback TCP: a player joining again under its name plays the nation
// it played, a seat held for a dropped player keeps that player's name, joins into a running game
// wait their turns whatever address they come from and are told how long, and a player without a
// name takes the default one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "commands/commands.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "tests/network/loopback_peers.hpp"
#include "text/names.hpp"

namespace rejoin_net_test {

namespace {

using namespace net_test;
using command::command_type;
using war_test::nation;

// The client has its handshake and state, the host's slot of it is sent out and both states agree.
bool in_step(machine& host, machine& client) {
	auto const slot = std::find_if(host.nd().clients.begin(), host.nd().clients.end(),
		[&](auto const& c) { return c.socket_fd >= 0 && c.handshake == 0 && c.playing_as == client.s().local_player_nation; });
	return client.nd().handshake == 0 && !client.nd().save_stream && slot != host.nd().clients.end()
		&& slot->send_buffer.empty() && network::state_checksum(client.s()) == network::state_checksum(host.s());
}

bool controlled(machine& m, dcon::nation_id n) {
	return m.s().container.nation.is_player_controlled.get(n);
}

size_t count_of(std::string const& text, std::string_view part) {
	size_t n = 0;
	for(size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		++n;
	return n;
}

} // namespace

// Anna and then Bert join a running game and both leave their nations to the computer. Anna joins
// again: she plays her nation again, not the first free one by rank (which the fixture makes
// another), and a newcomer under another name does not get hers.
TEST(rejoin_net, a_player_who_left_and_joins_again_under_its_name_plays_its_nation_again) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	dcon::nation_id annas;
	{
		machine anna;
		machine bert;
		start_client(anna, host, "Anna", "pw");
		ASSERT_TRUE(pump({ &host, &anna }, [&] { return in_step(host, anna); }));
		start_client(bert, host, "Bert", "pw");
		ASSERT_TRUE(pump({ &host, &bert, &anna }, [&] { return in_step(host, anna) && in_step(host, bert); }));
		annas = anna.s().local_player_nation;
		ASSERT_TRUE(annas && bert.s().local_player_nation && bert.s().local_player_nation != annas);
		network::finish(anna.s(), true); // leaves for good
		network::finish(bert.s(), true);
	}
	ASSERT_TRUE(pump({ &host }, [&] {
		return used_slots(host.nd()) == 0 && host.s().game_thread_commands.empty() && !controlled(host, annas);
	}));
	EXPECT_TRUE(host.nd().held_seats.empty());
	auto const first_free = network::pick_free_nation(host.s());
	ASSERT_TRUE(first_free && first_free != annas) << "the fixture cannot show a player given another nation";

	machine back;
	start_client(back, host, "Anna", "pw");
	ASSERT_TRUE(pump({ &host, &back }, [&] { return in_step(host, back); }));
	EXPECT_EQ(back.s().local_player_nation, annas);
	EXPECT_EQ(back.nd().finished, 0);
	for(auto* m : { &host, &back }) {
		EXPECT_TRUE(controlled(*m, annas));
		EXPECT_FALSE(controlled(*m, first_free)) << "the nation first offered stays the computer's";
		EXPECT_EQ(command::player_name_text(m->s(), annas), "Anna");
	}
	machine carl;
	start_client(carl, host, "Carl", "pw");
	ASSERT_TRUE(pump({ &host, &back, &carl }, [&] { return in_step(host, carl) && in_step(host, back); }));
	EXPECT_TRUE(carl.s().local_player_nation);
	EXPECT_NE(carl.s().local_player_nation, annas);
}

// Two clients named "HONEST" join; the second is shown as "HONEST(2)" and drops, its seat held. A
// peer from another address named "HONEST" is not given "HONEST(2)", which the held seat still
// shows: no two players show one name. The dropped player comes back under the name it sent and
// takes its seat and its name again.
TEST(rejoin_net, a_held_seat_keeps_its_players_name) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	machine first;
	start_client(first, host, "HONEST", "pw");
	ASSERT_TRUE(pump({ &host, &first }, [&] { return in_step(host, first); }));
	dcon::nation_id dropped;
	{
		machine second;
		start_client(second, host, "HONEST", "pw");
		ASSERT_TRUE(pump({ &host, &first, &second }, [&] { return in_step(host, second) && in_step(host, first); }));
		dropped = second.s().local_player_nation;
		ASSERT_TRUE(dropped);
		EXPECT_EQ(command::player_name_text(host.s(), dropped), "HONEST(2)");
		network::finish(second.s(), false); // dropped, not leaving
	}
	ASSERT_TRUE(pump({ &host, &first }, [&] { return host.nd().held_seats.size() == 1 && host.s().game_thread_commands.empty(); }));

	joined_peer other(host, "HONEST", "pw", "127.0.0.2");
	ASSERT_TRUE(other.ok);
	auto const other_nation = other.slot(host)->playing_as;
	ASSERT_TRUE(other_nation && other_nation != dropped);
	std::set<std::string> shown;
	size_t players = 0;
	for(int32_t i = 0; i < war_test::nation_count; ++i) {
		if(!controlled(host, nation(i)))
			continue;
		++players;
		shown.insert(command::player_name_text(host.s(), nation(i)));
	}
	EXPECT_EQ(players, 4u);
	EXPECT_EQ(shown.size(), players) << "two players show one name";
	EXPECT_EQ(command::player_name_text(host.s(), dropped), "HONEST(2)");

	machine back;
	start_client(back, host, "HONEST", "pw");
	ASSERT_TRUE(pump({ &host, &first, &back }, [&] { return in_step(host, back) && in_step(host, first); }));
	EXPECT_EQ(back.s().local_player_nation, dropped);
	EXPECT_EQ(command::player_name_text(host.s(), dropped), "HONEST(2)");
	EXPECT_TRUE(host.nd().held_seats.empty());
}

// With a join spacing of 600 ms in a running game, peers from three addresses join at once: the
// first joins, the second is told to wait 1 s and the third 2 s (its turn comes after the second's),
// each connection then closed. After 700 ms the third still waits for the second, which joins; the
// third then waits a spacing after it. The run of waits is named once. A real client that must wait
// shows the wait in words, without technical details, and goes back to the front end. In the lobby,
// where a join costs the others nothing, all join at once.
TEST(rejoin_net, joins_into_a_running_game_wait_their_turns_in_order_and_are_told_how_long) {
	for(bool const running : { true, false }) {
		SCOPED_TRACE(running);
		join_test::temp_home home;
		machine host;
		start_host(host, "pw");
		host.s().current_scene.id = running ? ui::scene_id::in_game : ui::scene_id::nation_picking;
		host.nd().join_spacing_ms = 600;
		testing::internal::CaptureStderr();
		auto const start = clock_type::now();
		int32_t const first = join_answer(host, "First", "127.0.0.1");
		int32_t const second = join_answer(host, "Second", "127.0.0.2");
		int32_t const third = join_answer(host, "Third", "127.0.0.3");
		auto const quick = clock_type::now() - start;
		std::this_thread::sleep_for(700ms - quick);
		int32_t const third_again = join_answer(host, "Third", "127.0.0.3");
		int32_t const second_again = running ? join_answer(host, "Second", "127.0.0.2") : 0;
		int32_t const third_after = running ? join_answer(host, "Third", "127.0.0.3") : 0;
		auto const said = testing::internal::GetCapturedStderr();
		std::string client_said;
		if(running) {
			machine late;
			testing::internal::CaptureStderr();
			start_client(late, host, "Late", "pw");
			EXPECT_TRUE(pump({ &host, &late }, [&] { return late.nd().finished != 0; }));
			client_said = testing::internal::GetCapturedStderr();
			EXPECT_EQ(late.s().network_mode, sys::network_mode_type::single_player);
			EXPECT_EQ(late.s().current_scene.id, ui::scene_id::nation_picking);
		}
		ASSERT_LT(quick, 200ms) << "the first joins took too long for the turns' figures";
		EXPECT_EQ(first, 0);
		if(!running) {
			EXPECT_EQ(second, 0);
			EXPECT_EQ(third, 0);
			EXPECT_EQ(third_again, 0);
			EXPECT_EQ(count_of(said, "come more often than once"), 0u) << said;
			continue;
		}
		EXPECT_EQ(second, 1);
		EXPECT_EQ(third, 2);
		EXPECT_GE(third_again, 1) << "the third joined ahead of the second";
		EXPECT_EQ(second_again, 0);
		EXPECT_EQ(third_after, 1);
		EXPECT_NE(client_said.find("joins into a running game are spaced: wait "), std::string::npos) << client_said;
		EXPECT_EQ(client_said.find("Technical details"), std::string::npos) << client_said;
		EXPECT_EQ(client_said.find("lost"), std::string::npos) << client_said;
		EXPECT_EQ(count_of(said, "joins into the running game come more often than once in 0.6 s"), 1u) << said;
		EXPECT_EQ(count_of(client_said, "come more often than once"), 0u) << "the run of waits was named again";
	}
}

// A peer whose handshake left the name empty is given the name the player list shows for a player
// without one, never an empty one.
TEST(rejoin_net, a_player_without_a_name_takes_the_default_name) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer nameless(host, "");
	ASSERT_TRUE(nameless.ok);
	auto const n = nameless.slot(host)->playing_as;
	ASSERT_TRUE(n);
	auto const name = command::player_name_text(host.s(), n);
	EXPECT_FALSE(name.empty());
	EXPECT_EQ(name, text::key_name_to_plain_string(host.s(), "player"));
}

// A password holder joining under a new name each time cannot grow the turns without bound: the game
// holds as many turns as it has slots, and each joiner beyond them is still told to wait.
TEST(rejoin_net, joiners_under_ever_new_names_hold_no_more_turns_than_the_game_has_slots) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	host.nd().join_spacing_ms = 60'000;
	ASSERT_EQ(join_answer(host, "First", "127.0.0.1"), 0);
	for(size_t i = 0; i < network::max_clients + 8; ++i) {
		auto const name = "N" + std::to_string(i);
		ASSERT_GE(join_answer(host, name.c_str(), "127.0.0.2"), 1) << name;
	}
	EXPECT_EQ(host.nd().join_turns.size(), network::max_clients);
}

} // namespace rejoin_net_test
