// Players' names across the network, over loopback TCP: no two connected players hold one name,
// chat shows the name the host holds for the sender, and each join is one line in every chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "tests/network/loopback_peers.hpp"

namespace player_names_net_test {

namespace {

using namespace net_test;

bool is_join_line(ui::chat_message const& m) {
	// The fixture has no localisation: the line is the key itself.
	return m.source && (m.body == "chat_player_joins" || m.body.ends_with(" joined the game."));
}

// The nations named by the join lines of the machine's chat, oldest first.
std::vector<dcon::nation_id> join_lines(sys::state const& s) {
	std::vector<dcon::nation_id> out;
	size_t const next = s.chat_message_index;
	for(size_t i = 0; i < s.chat_messages.size(); ++i) {
		auto const& m = s.chat_messages[(next + i) % s.chat_messages.size()];
		if(is_join_line(m))
			out.push_back(m.source);
	}
	return out;
}

std::string sender_of(sys::state const& s, std::string_view body) {
	for(auto const& m : s.chat_messages)
		if(m.body == body)
			return command::player_name_text(s, m.source);
	return "(no such line)";
}

} // namespace

// Two clients named "HONEST" and a raw peer named as the host's player join, in the lobby and in a
// running game. The host keeps the first "HONEST" and renames the others; the names reach every
// machine, the renamed client's chat line reads under its new name, and every machine's chat has one
// join line for each player that joined after it, none for those it found there.
TEST(player_names_net, a_joining_player_never_holds_a_connected_players_name) {
	for(auto const scene : { ui::scene_id::nation_picking, ui::scene_id::in_game }) {
		SCOPED_TRACE(int(scene));
		join_test::temp_home home;
		machine host;
		machine first;
		machine second;
		start_host(host, "pw");
		host.s().current_scene.id = scene;
		auto const joined = [&](machine& m) {
			return pump({ &host, &first, &second }, [&] {
				return m.nd().handshake == 0 && m.nd().save_stream == 0 && m.s().local_player_nation
					&& m.s().container.nation.is_player_controlled.get(m.s().local_player_nation)
					&& std::none_of(host.nd().clients.begin(), host.nd().clients.end(),
						[](auto const& c) { return c.socket_fd >= 0 && (c.handshake || !c.send_buffer.empty()); });
			});
		};
		start_client(first, host, "HONEST", "pw");
		first.s().current_scene.id = scene;
		ASSERT_TRUE(joined(first));
		start_client(second, host, "HONEST", "pw");
		second.s().current_scene.id = scene;
		ASSERT_TRUE(joined(second));
		joined_peer impostor(host, "Host");
		ASSERT_TRUE(impostor.ok);
		auto const a = first.s().local_player_nation;
		auto const b = second.s().local_player_nation;
		auto const c = impostor.hs.nation();
		ASSERT_TRUE(pump({ &host, &first, &second }, [&] {
			return first.nd().save_stream == 0 && second.nd().save_stream == 0
				&& first.s().container.nation.is_player_controlled.get(c)
				&& second.s().container.nation.is_player_controlled.get(c);
		}));
		auto const h = host.s().local_player_nation;
		EXPECT_EQ(command::player_name_text(host.s(), h), "Host");
		EXPECT_EQ(command::player_name_text(host.s(), a), "HONEST");
		EXPECT_EQ(command::player_name_text(host.s(), b), "HONEST(2)");
		EXPECT_EQ(command::player_name_text(host.s(), c), "Host(2)");
		for(auto* m : { &first, &second }) {
			EXPECT_EQ(command::player_name_text(m->s(), a), "HONEST");
			EXPECT_EQ(command::player_name_text(m->s(), b), "HONEST(2)");
		}

		command::post::chat_message(second.s(), b, "a line of the second", dcon::nation_id{});
		ASSERT_TRUE(pump({ &host, &first, &second },
			[&] { return sender_of(first.s(), "a line of the second") != "(no such line)"; }));
		EXPECT_EQ(sender_of(host.s(), "a line of the second"), "HONEST(2)");
		EXPECT_EQ(sender_of(first.s(), "a line of the second"), "HONEST(2)");

		EXPECT_EQ(join_lines(host.s()), (std::vector<dcon::nation_id>{ h, a, b, c }));
		EXPECT_EQ(join_lines(first.s()), (std::vector<dcon::nation_id>{ a, b, c }));
		EXPECT_EQ(join_lines(second.s()), (std::vector<dcon::nation_id>{ b, c }));
	}
}

} // namespace player_names_net_test
