// A host and its clients over loopback TCP in one process: the handshakes, relaying and running
// commands, what a host refuses from a client, passwords, kicked slots, closed connections, limits
// and hostile bytes.
#include <gtest/gtest.h>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands/cheats.hpp"
#include "commands/commands.hpp"
#include "network/notices.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "platform/message_box.hpp"
#include "tests/network/join_fixture.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "tests/network/loopback_peers.hpp"
#include "core/interface/interface_members.hpp"

namespace protocol_net_test {

namespace {

using namespace net_test;
using command::command_type;
using war_test::nation;

std::vector<dcon::nation_id> notification_sources(sys::state& s) {
	std::vector<dcon::nation_id> out;
	notification::message m;
	while(s.notification_queue.pop(m))
		out.push_back(m.source);
	return out;
}

float infamy(sys::state& s, dcon::nation_id n) {
	return s.container.nation.infamy[n];
}

} // namespace

TEST(protocol_net, client_joins_and_commands_run_on_host_and_client_in_one_order) {
	join_test::temp_home home;
	machine host;
	machine client;
	start_host(host, "pw");
	EXPECT_NE(host.nd().port, 0);
	EXPECT_EQ(host.s().local_player_nation, nation(0));
	EXPECT_TRUE(host.s().container.nation.is_player_controlled.get(nation(0)));

	start_client(client, host, "Guest", "pw");
	auto const joined = [&] {
		auto const& slot = host.nd().clients[0];
		return client.nd().handshake == 0 && !client.nd().save_stream && slot.socket_fd >= 0 && slot.handshake == 0
			&& slot.send_buffer.empty() && client.nd().player_names.contains(nation(1));
	};
	ASSERT_TRUE(pump({ &host, &client }, joined));
	EXPECT_EQ(client.s().local_player_nation, nation(1));
	EXPECT_EQ(host.nd().clients[0].playing_as, nation(1));
	EXPECT_EQ(client.s().game_seed, host.s().game_seed);
	for(auto* m : { &host, &client }) {
		EXPECT_TRUE(m->s().container.nation.is_player_controlled.get(nation(0)));
		EXPECT_TRUE(m->s().container.nation.is_player_controlled.get(nation(1)));
		EXPECT_EQ(command::player_name_text(m->s(), nation(0)), "Host");
		EXPECT_EQ(command::player_name_text(m->s(), nation(1)), "Guest");
	}
	EXPECT_EQ(network::state_checksum(client.s()), network::state_checksum(host.s()));
	// The client keeps no clear copy of the password once its handshake is queued.
	EXPECT_EQ(client.nd().password, (std::array<uint8_t, 16>{}));
	std::vector<dcon::nation_id> host_sources;
	std::vector<dcon::nation_id> client_sources;
	auto collect = [&] {
		for(auto n : notification_sources(host.s()))
			host_sources.push_back(n);
		for(auto n : notification_sources(client.s()))
			client_sources.push_back(n);
	};
	collect();
	host_sources.clear();
	client_sources.clear();

	// Client, host, client: each machine runs the three in the order the host ran them.
	float const before = infamy(host.s(), nation(0));
	command::post::chat_message(client.s(), nation(1), "one", dcon::nation_id{});
	ASSERT_TRUE(pump({ &host, &client }, [&] {
		collect();
		return !host_sources.empty();
	}));
	command::post::cheat_add_infamy(host.s(), nation(0), 5.0f, dcon::nation_id{});
	command::post::chat_message(client.s(), nation(1), "two", dcon::nation_id{});
	ASSERT_TRUE(pump({ &host, &client }, [&] {
		collect();
		return client_sources.size() >= 2 && infamy(client.s(), nation(0)) == before + 5.0f;
	}));
	EXPECT_EQ(host_sources, (std::vector<dcon::nation_id>{ nation(1), nation(1) }));
	EXPECT_EQ(client_sources, host_sources);
	EXPECT_EQ(infamy(host.s(), nation(0)), before + 5.0f);
	EXPECT_EQ(network::state_checksum(client.s()), network::state_checksum(host.s()));
}

TEST(protocol_net, host_refuses_foreign_sources_host_only_types_and_relays_no_client_cheat) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer p(host);
	ASSERT_TRUE(p.ok);
	EXPECT_EQ(p.hs.nation(), nation(1));
	EXPECT_EQ(p.hs.seed(), host.s().game_seed);
	size_t const slot = first_used_slot(host.nd());
	ASSERT_LT(slot, host.nd().clients.size());
	auto& cl = host.nd().clients[slot];

	auto chat = [](dcon::nation_id source, char const* text) {
		command::chat_data d{};
		std::memcpy(d.body.data(), text, std::strlen(text));
		return command::make_record(command_type::chat_message, source, d);
	};
	struct refused_case {
		command::command_record record;
		char const* why;
	};
	command::command_record never{};
	never.type = 57;
	never.source = nation(1);
	command::command_record high{};
	high.type = 200;
	high.source = nation(1);
	refused_case const refused[] = {
		{ chat(nation(2), "foreign"), "another nation's source" },
		{ chat(dcon::nation_id{}, "nobody"), "source 0 from a player" },
		{ command::make_record(command_type::advance_tick, nation(1)), "tick" },
		{ command::make_record(command_type::save_game, nation(1)), "save" },
		{ command::make_record(command_type::notify_start_game, nation(1)), "start" },
		{ command::make_record(command_type::notify_player_kick, nation(1), command::nation_target_data{ nation(0) }), "kick" },
		{ command::make_record(command_type::invalid, nation(1)), "type 0" },
		{ never, "type 57" },
		{ high, "type 200" },
	};
	for(auto const& c : refused)
		p.peer.send_record(c.record);
	command::cheat_amount_nation_data cheat{};
	cheat.amount = 1000.0f;
	p.peer.send_record(command::make_record(command_type::cheat_add_infamy, nation(1), cheat));
	p.peer.send_record(chat(nation(1), "last"));

	// Only what the host reads is looked at here: its game thread's queue.
	auto const deadline = clock_type::now() + 2s;
	while(clock_type::now() < deadline && host.s().game_thread_commands.size() < 2) {
		network::receive_from_client(host.s());
		std::this_thread::sleep_for(1ms);
	}
	ASSERT_EQ(host.s().game_thread_commands.size(), 2u);
	EXPECT_EQ(host.s().game_thread_commands[0].record.type, uint8_t(command_type::cheat_add_infamy));
	EXPECT_EQ(host.s().game_thread_commands[1].record.type, uint8_t(command_type::chat_message));
	EXPECT_EQ(host.s().game_thread_commands[1].origin, int16_t(slot));

	// The cheat passed the receive check but is never run nor relayed: it did not come from the
	// host's own player.
	EXPECT_TRUE(cl.send_buffer.empty());
	float const before = infamy(host.s(), nation(1));
	network::send_and_receive_commands(host.s());
	EXPECT_EQ(infamy(host.s(), nation(1)), before);
	uint8_t echoed[48] = {};
	ASSERT_TRUE(p.peer.read_exact(host, echoed, sizeof(echoed)));
	EXPECT_EQ(echoed[0], uint8_t(command_type::chat_message));
	EXPECT_EQ(std::string(reinterpret_cast<char const*>(echoed + 4)), "last");
}

TEST(protocol_net, a_wrong_password_is_closed_without_an_answer_and_the_address_backs_off) {
	join_test::temp_home home;
	machine host;
	machine client;
	start_host(host, "secret");
	host.nd().backoff_unit_ms = 60'000;
	// The clear password is gone from the host; only its keyed hash stays.
	EXPECT_EQ(host.nd().password, (std::array<uint8_t, 16>{}));

	start_client(client, host, "Guest", "secreT"); // one byte differs
	ASSERT_TRUE(pump({ &host, &client }, [&] { return client.nd().finished != 0; }));
	EXPECT_EQ(used_slots(host.nd()), 0u);
	// The client never heard of any player: nothing beyond the server handshake reached it.
	EXPECT_FALSE(client.nd().player_names.contains(nation(0)));
	EXPECT_FALSE(host.s().container.nation.is_player_controlled.get(nation(1)));

	// The address now waits: a new connection is closed at accept, before any handshake.
	raw_peer again(host.nd().port);
	ASSERT_GE(again.fd, 0);
	EXPECT_TRUE(again.closed_by_host(host));
	EXPECT_EQ(used_slots(host.nd()), 0u);
	ASSERT_EQ(host.nd().failed_logins.size(), 1u);
	EXPECT_EQ(host.nd().failed_logins[0].count, 1u);
}

TEST(protocol_net, failed_passwords_double_the_wait_and_a_success_clears_it) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	host.nd().backoff_unit_ms = 200;
	for(uint32_t k = 1; k <= 2; ++k) {
		// Past the earlier wait the address is heard again.
		if(k > 1)
			std::this_thread::sleep_for(250ms);
		raw_peer p(host.nd().port);
		server_handshake hs;
		ASSERT_TRUE(p.read_exact(host, hs.bytes.data(), hs.bytes.size())) << k;
		p.send_handshake("x", "wrong");
		EXPECT_TRUE(p.closed_by_host(host));
		ASSERT_EQ(host.nd().failed_logins.size(), 1u);
		EXPECT_EQ(host.nd().failed_logins[0].count, k);
		auto const wait = host.nd().failed_logins[0].refused_until - clock_type::now();
		EXPECT_GT(wait, std::chrono::milliseconds((200 << (k - 1)) - 150));
		EXPECT_LE(wait, std::chrono::milliseconds(200 << (k - 1)));
	}
	std::this_thread::sleep_for(450ms);
	joined_peer ok(host);
	EXPECT_TRUE(ok.ok);
	EXPECT_TRUE(host.nd().failed_logins.empty());
}

TEST(protocol_net, a_kicked_slot_takes_a_new_peer_only_through_a_new_handshake) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer first(host);
	ASSERT_TRUE(first.ok);
	size_t const slot = first_used_slot(host.nd());

	command::add_to_command_queue(host.s(),
		command::make_record(command_type::notify_player_kick, nation(0), command::nation_target_data{ nation(1) }));
	EXPECT_TRUE(first.peer.closed_by_host(host));
	EXPECT_EQ(host.nd().clients[slot].socket_fd, -1);
	EXPECT_EQ(host.nd().clients[slot].handshake, 1);
	EXPECT_TRUE(host.nd().held_seats.empty());

	// The next peer in that slot gets a server handshake and must pass the password: a command
	// sent in place of the handshake is read as one, and fails.
	raw_peer second(host.nd().port);
	server_handshake hs;
	ASSERT_TRUE(second.read_exact(host, hs.bytes.data(), hs.bytes.size()));
	EXPECT_EQ(host.nd().clients[slot].handshake, 1);
	// The handshake carries the state's checksum as it is, kept until a command runs.
	auto const sum = network::state_checksum(host.s());
	EXPECT_EQ(0, std::memcmp(hs.bytes.data() + 64, sum.data(), 64));
	EXPECT_EQ(host.nd().checksum_cached, 1);
	command::chat_data d{};
	auto const chat = command::make_record(command_type::chat_message, hs.nation(), d);
	std::array<uint8_t, network::client_handshake_size> bytes{};
	for(size_t at = 0; at + 48 <= bytes.size(); at += 48)
		std::memcpy(bytes.data() + at, &chat, 48);
	second.send_bytes(bytes.data(), bytes.size());
	EXPECT_TRUE(second.closed_by_host(host));
	EXPECT_TRUE(host.s().game_thread_commands.empty());
}

TEST(protocol_net, an_orderly_close_is_noticed_on_both_sides_and_the_seat_is_held_for_its_player) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	{
		joined_peer p(host, "Anna");
		ASSERT_TRUE(p.ok);
		ASSERT_TRUE(pump({ &host }, [&] { return host.nd().player_names.contains(nation(1)); }));
	} // the peer closes its end
	ASSERT_TRUE(pump({ &host }, [&] { return used_slots(host.nd()) == 0 && host.s().game_thread_commands.empty(); }));
	// The leave notice ran: the nation stays a player's, held for the address.
	EXPECT_TRUE(host.s().container.nation.is_player_controlled.get(nation(1)));
	ASSERT_EQ(host.nd().held_seats.size(), 1u);
	EXPECT_EQ(host.nd().held_seats[0].nation, nation(1));

	// (Who gets the held seat back: the hostile tests.)

	// A host that goes away is noticed by its client.
	machine client;
	start_client(client, host, "Carl", "pw");
	ASSERT_TRUE(pump({ &host, &client }, [&] { return client.nd().handshake == 0 && !client.nd().save_stream; }));
	network::finish(host.s(), false);
	ASSERT_TRUE(pump({ &client }, [&] { return client.nd().finished != 0; }));
	EXPECT_EQ(client.nd().socket_fd, -1);
	// The client's player learns it from the "Network Error" popup: the context, the host-lost text
	// for the reset that an orderly close reads as, and the technical details.
	auto& ui = client.s().ui_data;
	std::lock_guard const lock(ui.popup_lock);
	EXPECT_TRUE(ui.popup_pending);
	EXPECT_EQ(ui.popup_title, "Network Error");
	EXPECT_EQ(ui.popup_text, "Network client command receive error: Host game was lost! Technical details: 104 => Connection reset by peer");
}

TEST(protocol_net, a_header_in_pieces_is_assembled_and_hostile_bytes_only_drop_their_sender) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer p(host);
	ASSERT_TRUE(p.ok);
	size_t const slot = first_used_slot(host.nd());

	command::chat_data d{};
	std::memcpy(d.body.data(), "split", 5);
	auto const r = command::make_record(command_type::chat_message, nation(1), d);
	auto const* bytes = reinterpret_cast<uint8_t const*>(&r);
	p.peer.send_bytes(bytes, 1);
	network::receive_from_client(host.s());
	std::this_thread::sleep_for(5ms);
	p.peer.send_bytes(bytes + 1, 3);
	network::receive_from_client(host.s());
	std::this_thread::sleep_for(5ms);
	p.peer.send_bytes(bytes + 4, 44);
	auto const deadline = clock_type::now() + 2s;
	while(clock_type::now() < deadline && host.s().game_thread_commands.empty()) {
		network::receive_from_client(host.s());
		std::this_thread::sleep_for(1ms);
	}
	ASSERT_EQ(host.s().game_thread_commands.size(), 1u);
	EXPECT_EQ(0, std::memcmp(host.s().game_thread_commands[0].record.data.data(), "split", 6));
	ASSERT_TRUE(pump({ &host }, [&] { return host.nd().clients[slot].send_buffer.empty(); }));
	p.drain();

	// A chat whose text has no end is cut inside its body.
	std::memset(d.body.data(), 'x', d.body.size());
	p.peer.send_record(command::make_record(command_type::chat_message, nation(1), d));
	uint8_t echoed[48] = {};
	ASSERT_TRUE(p.peer.read_exact(host, echoed, sizeof(echoed)));
	EXPECT_EQ(echoed[4 + 40], 'x');
	EXPECT_EQ(echoed[4 + 41], 0);

	// Garbage: the host survives, runs nothing of a foreign source, and a second peer still joins.
	std::mt19937 gen(27);
	std::vector<uint8_t> noise(1 << 16);
	for(auto& b : noise)
		b = uint8_t(gen());
	p.peer.send_bytes(noise.data(), noise.size());
	for(int i = 0; i < 50; ++i) {
		network::send_and_receive_commands(host.s());
		std::this_thread::sleep_for(1ms);
	}
	::shutdown(p.peer.fd, SHUT_WR); // a truncated unit, then the close
	ASSERT_TRUE(pump({ &host }, [&] { return host.nd().clients[slot].socket_fd < 0; }));
	// (The dropped player's seat is held for 127.0.0.1: the next peers come from other addresses.)
	joined_peer second(host, "Next", "pw", "127.0.0.2");
	EXPECT_TRUE(second.ok);

	// Hostile handshakes: random bytes instead of a handshake close the connection.
	raw_peer third(host.nd().port, "127.0.0.3");
	server_handshake hs;
	ASSERT_TRUE(third.read_exact(host, hs.bytes.data(), hs.bytes.size()));
	third.send_bytes(noise.data(), network::client_handshake_size);
	EXPECT_TRUE(third.closed_by_host(host));
}

// Connections that never give the password: one address holds at most its share of the waiting
// places, four addresses fill them all, and still a newcomer from a fifth gets in and plays, in the
// place of the oldest waiting connection; the silent ones are closed once their deadline is past.
TEST(protocol_net, silent_connections_keep_no_newcomer_out_and_are_closed_after_their_deadline) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	auto const waiting = [&] {
		return size_t(std::count_if(host.nd().clients.begin(), host.nd().clients.end(),
			[](auto const& c) { return c.socket_fd >= 0 && c.handshake != 0; }));
	};
	struct wave {
		char const* from;
		size_t peers;
	};
	// One past the bound of its address for the first.
	wave const waves[] = { { "127.0.0.2", network::max_unauthenticated_per_address + 1 },
		{ "127.0.0.3", network::max_unauthenticated_per_address }, { "127.0.0.4", network::max_unauthenticated_per_address },
		{ "127.0.0.5", network::max_unauthenticated_per_address } };
	static_assert(4 * network::max_unauthenticated_per_address == network::max_unauthenticated_slots);
	std::vector<std::unique_ptr<raw_peer>> silent;
	size_t expected = 0;
	for(auto const& w : waves) {
		for(size_t i = 0; i < w.peers; ++i) {
			silent.push_back(std::make_unique<raw_peer>(host.nd().port, w.from));
			ASSERT_GE(silent.back()->fd, 0) << w.from;
			// Each taken before the next, so that their ages are their order.
			expected = std::min(expected + 1, std::min(network::max_unauthenticated_slots,
				network::max_unauthenticated_per_address * size_t(&w - waves + 1)));
			ASSERT_TRUE(pump({ &host }, [&] { return waiting() == expected; })) << w.from;
		}
		for(int i = 0; i < 20; ++i) // a refused one is taken from the listen queue too
			network::send_and_receive_commands(host.s());
		ASSERT_EQ(waiting(), expected) << w.from;
	}
	ASSERT_EQ(waiting(), network::max_unauthenticated_slots);
	auto const closed_now = [](raw_peer& p) {
		uint8_t b[256];
		ssize_t r;
		while((r = ::recv(p.fd, b, sizeof(b), MSG_DONTWAIT)) > 0) { }
		return r == 0;
	};
	EXPECT_TRUE(closed_now(*silent[network::max_unauthenticated_per_address])) << "one past its address's bound";

	// The newcomer (from 127.0.0.1) takes the place of the oldest, and plays.
	machine newcomer;
	start_client(newcomer, host, "New", "pw");
	ASSERT_TRUE(pump({ &host, &newcomer }, [&] {
		auto const* slot = std::find_if(host.nd().clients.begin(), host.nd().clients.end(), [&](auto const& c) {
			return c.socket_fd >= 0 && c.handshake == 0 && c.playing_as == newcomer.s().local_player_nation;
		});
		return newcomer.nd().handshake == 0 && !newcomer.nd().save_stream && newcomer.s().local_player_nation
			&& slot != host.nd().clients.end() && slot->send_buffer.empty()
			&& network::state_checksum(newcomer.s()) == network::state_checksum(host.s());
	}));
	EXPECT_EQ(newcomer.nd().finished, 0);
	EXPECT_TRUE(closed_now(*silent[0]));
	EXPECT_EQ(waiting(), network::max_unauthenticated_slots - 1);
	for(size_t i = 1; i < silent.size(); ++i) {
		if(i != network::max_unauthenticated_per_address) {
			EXPECT_FALSE(closed_now(*silent[i])) << i;
		}
	}
	auto const own = newcomer.s().local_player_nation;
	command::post::chat_message(newcomer.s(), own, "in", dcon::nation_id{});
	ASSERT_TRUE(pump({ &host, &newcomer }, [&] {
		return std::any_of(host.s().chat_messages.begin(), host.s().chat_messages.end(),
			[&](auto const& m) { return m.body == "in" && m.source == own; });
	}));

	// Past the deadline the silent ones go; the player stays.
	host.nd().handshake_timeout_ms = 20;
	std::this_thread::sleep_for(30ms);
	network::send_and_receive_commands(host.s());
	EXPECT_EQ(waiting(), 0u);
	EXPECT_EQ(used_slots(host.nd()), 1u);
	for(auto& p : silent)
		EXPECT_TRUE(closed_now(*p));
}

TEST(protocol_net, a_client_that_stops_reading_holds_the_ticks_then_is_dropped) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	host.nd().backoff_unit_ms = 1;
	joined_peer p(host);
	ASSERT_TRUE(p.ok);
	size_t const slot = first_used_slot(host.nd());
	auto& cl = host.nd().clients[slot];
	EXPECT_TRUE(network::host_may_tick(host.s()));

	// More than the pacing limit stays unsent once the socket's buffers are full.
	cl.send_buffer.assign(size_t(24) << 20, 0);
	network::send_and_receive_commands(host.s());
	network::send_and_receive_commands(host.s());
	ASSERT_GT(cl.send_buffer.size(), network::pacing_limit);
	EXPECT_FALSE(network::host_may_tick(host.s()));
	host.nd().stall_timeout_ms = 10;
	std::this_thread::sleep_for(20ms);
	network::send_and_receive_commands(host.s());
	EXPECT_EQ(cl.socket_fd, -1);
	EXPECT_TRUE(network::host_may_tick(host.s()));

	// Beyond the cap a slot goes at once. The stalled peer's address waits after its drop (here 1 ms).
	std::this_thread::sleep_for(5ms);
	joined_peer q(host);
	ASSERT_TRUE(q.ok);
	size_t const other = first_used_slot(host.nd());
	host.nd().clients[other].send_buffer.assign(network::send_buffer_cap + (size_t(8) << 20), 0);
	network::send_and_receive_commands(host.s());
	EXPECT_EQ(host.nd().clients[other].socket_fd, -1);
}

TEST(protocol_net, a_client_leaving_at_exit_hands_its_nation_to_the_computer_and_keeps_no_seat) {
	join_test::temp_home home;
	machine host;
	machine client;
	start_host(host, "pw");
	start_client(client, host, "Guest", "pw");
	ASSERT_TRUE(pump({ &host, &client }, [&] {
		return client.nd().handshake == 0 && !client.nd().save_stream && host.s().container.nation.is_player_controlled.get(nation(1));
	}));
	network::finish(client.s(), true);
	EXPECT_EQ(client.nd().socket_fd, -1);
	ASSERT_TRUE(pump({ &host }, [&] { return used_slots(host.nd()) == 0 && host.s().game_thread_commands.empty(); }));
	EXPECT_FALSE(host.s().container.nation.is_player_controlled.get(nation(1)));
	EXPECT_TRUE(host.nd().held_seats.empty());
}

TEST(protocol_net, an_ipv6_host_takes_ipv6_peers) {
	join_test::temp_home home;
	machine host;
	host.nd().as_v6 = 1;
	start_host(host, "pw");
	int const fd = ::socket(AF_INET6, SOCK_STREAM, 0);
	sockaddr_in6 a{};
	a.sin6_family = AF_INET6;
	a.sin6_port = htons(host.nd().port);
	a.sin6_addr = in6addr_loopback;
	if(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
		::close(fd);
		GTEST_SKIP() << "no IPv6 loopback here";
	}
	raw_peer p(0);
	::close(p.fd);
	p.fd = fd;
	server_handshake hs;
	ASSERT_TRUE(p.read_exact(host, hs.bytes.data(), hs.bytes.size()));
	EXPECT_EQ(hs.nation(), nation(1));
	size_t const slot = first_used_slot(host.nd());
	ASSERT_LT(slot, host.nd().clients.size());
	EXPECT_EQ(host.nd().clients[slot].address.ss_family, AF_INET6);
}

namespace {

void start_client_of(machine& m, uint16_t port) {
	auto& s = m.s();
	s.network_mode = sys::network_mode_type::client;
	s.current_scene.id = ui::scene_id::in_game;
	m.nd().port = port;
	network::init(s);
}

} // namespace

TEST(protocol_net, a_client_refuses_a_host_that_names_no_nation_or_stays_silent) {
	join_test::temp_home home;
	{
		hand_host h;
		ASSERT_NE(h.port, 0);
		machine client;
		auto const before = network::state_checksum(client.s());
		start_client_of(client, h.port);
		ASSERT_TRUE(h.take());
		std::array<uint8_t, network::server_handshake_size> hs{};
		std::memcpy(hs.data(), client.s().scenario_checksum.data(), 64); // the same scenario
		uint16_t const nation_id = 65535;
		std::memcpy(hs.data() + 132, &nation_id, 2);
		// In two pieces, to be put together across passes.
		ASSERT_EQ(::send(h.peer, hs.data(), 100, MSG_NOSIGNAL), 100);
		network::send_and_receive_commands(client.s());
		EXPECT_EQ(client.nd().finished, 0);
		ASSERT_EQ(::send(h.peer, hs.data() + 100, 100, MSG_NOSIGNAL), 100);
		ASSERT_TRUE(pump({ &client }, [&] { return client.nd().finished != 0; }));
		EXPECT_EQ(client.nd().socket_fd, -1);
		EXPECT_FALSE(client.s().local_player_nation);
		EXPECT_EQ(network::state_checksum(client.s()), before);
	}
	{
		hand_host h;
		machine client;
		client.nd().server_handshake_timeout_ms = 30;
		start_client_of(client, h.port);
		ASSERT_TRUE(h.take());
		ASSERT_TRUE(pump({ &client }, [&] { return client.nd().finished != 0; }));
		EXPECT_EQ(client.nd().socket_fd, -1);
	}
}

// A client that cannot play the host's game ends the program through the quit flag, so that the
// start-up ends it in order (a window closes first) with exit code 1: without the host's scenario,
// or headless with a state from the host it cannot read. With a window, that state only ends the game.
TEST(protocol_net, a_client_that_must_not_play_on_asks_the_program_to_end_with_code_1) {
	struct case_row {
		char const* name;
		bool same_scenario;
		bool headless;
		uint8_t quit;
	};
	case_row const rows[] = {
		{ "no scenario of the host's", false, false, network::quit_after_fatal_error },
		{ "an unreadable state, headless", true, true, network::quit_after_fatal_error },
		{ "an unreadable state, with a window", true, false, 0 },
	};
	for(auto const& row : rows) {
		SCOPED_TRACE(row.name);
		join_test::temp_home home;
		hand_host h;
		machine client;
		client.nd().headless = row.headless ? 1 : 0;
		start_client_of(client, h.port);
		ASSERT_TRUE(h.take());
		std::array<uint8_t, network::server_handshake_size> hs{};
		std::memcpy(hs.data(), client.s().scenario_checksum.data(), 64);
		if(!row.same_scenario)
			hs[0] ^= 0xff;
		auto const own = nation(1);
		std::memcpy(hs.data() + 132, &own, sizeof(own));
		ASSERT_EQ(::send(h.peer, hs.data(), hs.size(), MSG_NOSIGNAL), ssize_t(hs.size()));
		if(row.same_scenario) {
			ASSERT_TRUE(pump({ &client }, [&] { return client.nd().handshake == 0; }));
			std::array<uint8_t, 16> junk;
			junk.fill(0x5a);
			command::save_loaded_data d{};
			d.length = uint32_t(junk.size());
			auto const r = command::make_record(command_type::notify_save_loaded, nation(0), d);
			ASSERT_EQ(::send(h.peer, &r, command::wire_size(r.type), MSG_NOSIGNAL), ssize_t(command::wire_size(r.type)));
			ASSERT_EQ(::send(h.peer, junk.data(), junk.size(), MSG_NOSIGNAL), ssize_t(junk.size()));
		}
		ASSERT_TRUE(pump({ &client }, [&] { return client.nd().finished != 0; }));
		EXPECT_EQ(client.nd().socket_fd, -1);
		EXPECT_EQ(client.s().quit_requested.load(), row.quit);
		if(row.same_scenario) {
			EXPECT_EQ(client.s().current_scene.id, ui::scene_id::game_over) << "the unreadable state stops the game clock";
		}
	}
}

} // namespace protocol_net_test

namespace protocol_net_test {

namespace {

struct shown_message {
	std::string caption;
	std::string text;
	bool fatal = false;
};
std::vector<shown_message> shown;
void collect(std::string_view caption, std::string_view text, bool fatal) {
	shown.push_back(shown_message{ std::string(caption), std::string(text), fatal });
}

// A loopback port that refuses connections: bound, never listening.
struct refusing_port {
	int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	uint16_t port = 0;
	refusing_port() {
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(a);
		if(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0
			&& ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
			port = ntohs(a.sin_port);
	}
	~refusing_port() {
		::close(fd);
	}
	refusing_port(refusing_port const&) = delete;
	refusing_port& operator=(refusing_port const&) = delete;
};

} // namespace

// Networking that cannot start shows its fatal message and asks the program to end through the
// quit flag (the start-up then ends it in order with exit code 1) instead of exiting where it
// stands: a client whose connect is refused, a host whose port is taken.
TEST(protocol_net, networking_that_cannot_start_asks_the_program_to_end_with_code_1) {
	struct case_row {
		char const* name;
		sys::network_mode_type mode;
		char const* context;
	};
	case_row const rows[] = {
		{ "a refused connect", sys::network_mode_type::client, "Network connect error: " },
		{ "a port taken", sys::network_mode_type::host, "Network bind error: " },
	};
	for(auto const& row : rows) {
		SCOPED_TRACE(row.name);
		join_test::temp_home home;
		refusing_port refusing;
		hand_host listening; // takes a port for itself
		ASSERT_NE(refusing.port, 0);
		ASSERT_NE(listening.port, 0);
		machine m;
		auto& s = m.s();
		s.network_mode = row.mode;
		s.current_scene.id = ui::scene_id::in_game;
		m.nd().port = row.mode == sys::network_mode_type::client ? refusing.port : listening.port;
		shown.clear();
		auto const before = window::set_message_hook(&collect);
		network::init(s);
		window::set_message_hook(before);
		ASSERT_EQ(shown.size(), 1u);
		EXPECT_TRUE(shown[0].fatal);
		EXPECT_EQ(shown[0].text.rfind(row.context, 0), 0u) << shown[0].text;
		EXPECT_EQ(s.quit_requested.load(), network::quit_after_fatal_error);
		EXPECT_EQ(m.nd().socket_fd, -1);
		EXPECT_EQ(m.nd().finished, 1);
		EXPECT_FALSE(s.local_player_nation);
		// Nothing runs after it: no pass sends or receives.
		network::send_and_receive_commands(s);
		EXPECT_TRUE(s.game_thread_commands.empty());
		s.quit_requested.store(0);
	}
}

} // namespace protocol_net_test
