// What one peer may cost the others, over loopback TCP: records it may not send, chat faster than a
// person types, and a backlog it does not read that holds everyone's days. A peer dropped for its
// conduct waits before its next join, longer after each drop.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "network/network.hpp"
#include "tests/network/join_fixture.hpp"
#include "tests/network/loopback_peers.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"

namespace peer_bounds_net_test {

namespace {

using namespace net_test;
using command::command_type;
using war_test::nation;

size_t count_of(std::string const& text, std::string_view part) {
	size_t n = 0;
	for(size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++n;
	return n;
}

// Whether a new connection from the loopback address is taken: the host sends its handshake.
bool accepted_again(machine& host) {
	raw_peer again(host.nd().port);
	std::array<uint8_t, network::server_handshake_size> hs{};
	return again.fd >= 0 && again.read_exact(host, hs.data(), hs.size());
}

command::command_record chat_from(dcon::nation_id source, char const* text) {
	command::chat_data d{};
	std::memcpy(d.body.data(), text, std::min(std::strlen(text), d.body.size() - 1));
	return command::make_record(command_type::chat_message, source, d);
}

size_t chat_lines_saying(sys::state const& s, std::string_view text) {
	return size_t(std::count_if(s.chat_messages.begin(), s.chat_messages.end(), [&](auto const& m) { return m.body == text; }));
}

} // namespace

// Each refused record is dropped as before; the sixteenth drops the connection, named once on the
// error output. Whatever made the records, the peer's address then waits before it may join again,
// twice as long after its second drop.
TEST(peer_bounds_net, sixteen_refused_records_drop_the_peer_and_its_address_waits_longer_after_each_drop) {
	struct case_row {
		char const* name;
		command::command_record (*record)(dcon::nation_id own);
	};
	case_row const rows[] = {
		{ "ticks, which only the host sends",
			[](dcon::nation_id own) { return command::make_record(command_type::advance_tick, own, command::advance_tick_data{}); } },
		{ "chat from a nation not its own",
			[](dcon::nation_id own) { return chat_from(dcon::nation_id(uint16_t(own.value + 1)), "forged"); } },
	};
	for(auto const& row : rows) {
		SCOPED_TRACE(row.name);
		join_test::temp_home home;
		machine host;
		start_host(host, "pw");
		host.nd().backoff_unit_ms = 300;
		for(int32_t drop = 1; drop <= 2; ++drop) {
			SCOPED_TRACE(drop);
			joined_peer p(host);
			ASSERT_TRUE(p.ok);
			auto const own = p.hs.nation();
			testing::internal::CaptureStderr();
			auto const r = row.record(own);
			for(int32_t i = 0; i < 15; ++i)
				p.peer.send_record(r);
			ASSERT_TRUE(pump({ &host }, [&] { return p.slot(host) && p.slot(host)->refused_records == 15; }));
			EXPECT_NE(p.slot(host), nullptr) << "fifteen refused records keep the connection";
			for(int32_t i = 0; i < 3; ++i)
				p.peer.send_record(r);
			bool const closed = p.peer.closed_by_host(host);
			auto const said = testing::internal::GetCapturedStderr();
			ASSERT_TRUE(closed);
			EXPECT_EQ(count_of(said, "is dropped: it sent records no client may send"), 1u) << said;
			EXPECT_FALSE(accepted_again(host)) << "the address joins again at once";
			// The first drop costs one unit (300 ms), the second two: at 450 ms only the first is over.
			std::this_thread::sleep_for(450ms);
			EXPECT_EQ(accepted_again(host), drop == 1);
			if(drop == 2) {
				std::this_thread::sleep_for(300ms);
				EXPECT_TRUE(accepted_again(host));
			}
		}
	}
}

// Random bytes after a good handshake: the host reads them as records, refuses them and drops the
// peer before it has read them all.
TEST(peer_bounds_net, random_bytes_after_the_handshake_drop_the_peer) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer p(host);
	ASSERT_TRUE(p.ok);
	std::mt19937 random(84);
	std::vector<uint8_t> junk(64 * 1024);
	for(auto& b : junk)
		b = uint8_t(random());
	testing::internal::CaptureStderr();
	(void)::send(p.peer.fd, junk.data(), junk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
	bool const closed = p.peer.closed_by_host(host);
	auto const said = testing::internal::GetCapturedStderr();
	EXPECT_TRUE(closed) << "the peer stays however much it sends that no client may send";
	EXPECT_EQ(count_of(said, "is dropped"), 1u) << said;
}

// A peer's chat is relayed at the pace of a person typing: seven pieces of 41 bytes (one line of
// 256) a second; the rest is dropped, and the peer is named once, however long it goes on.
TEST(peer_bounds_net, a_peers_chat_is_relayed_at_most_seven_pieces_a_second) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer p(host);
	ASSERT_TRUE(p.ok);
	auto const own = p.hs.nation();
	ASSERT_TRUE(own);
	testing::internal::CaptureStderr();
	for(int32_t i = 0; i < 20; ++i)
		p.peer.send_record(chat_from(own, "flood"));
	p.peer.send_record(chat_from(own, "end of the first burst"));
	// Seven run at once; the host then reads on for a while, in which the rest would run.
	ASSERT_TRUE(pump({ &host }, [&] { return chat_lines_saying(host.s(), "flood") >= 7u; }));
	(void)join_test::pump({ &host }, [] { return false; }, 100ms);
	EXPECT_EQ(chat_lines_saying(host.s(), "flood"), 7u);
	EXPECT_EQ(chat_lines_saying(host.s(), "end of the first burst"), 0u);
	// A second later there is room for seven more.
	std::this_thread::sleep_for(1100ms);
	for(int32_t i = 0; i < 10; ++i)
		p.peer.send_record(chat_from(own, "again"));
	ASSERT_TRUE(pump({ &host }, [&] { return chat_lines_saying(host.s(), "again") >= 7u; }));
	(void)join_test::pump({ &host }, [] { return false; }, 100ms);
	auto const said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(chat_lines_saying(host.s(), "again"), 7u);
	EXPECT_EQ(count_of(said, "sends chat faster than a person types"), 1u) << said;
	EXPECT_NE(p.slot(host), nullptr) << "a flood of chat is dropped, not its sender";
}

// A line of a sender that no list shows (an observer's, nation 0) takes no place in the ring of 32, so
// that it cannot push the players' lines out.
TEST(peer_bounds_net, an_observers_chat_line_takes_no_place_in_the_ring) {
	machine m;
	auto& s = m.s();
	command::execute_command(s, chat_from(nation(1), "a player's line"));
	for(int32_t i = 0; i < 40; ++i)
		command::execute_command(s, chat_from(dcon::nation_id{}, "an observer's line"));
	EXPECT_EQ(chat_lines_saying(s, "a player's line"), 1u);
	EXPECT_EQ(chat_lines_saying(s, "an observer's line"), 0u);
}

// A peer that joins and never reads while the others play: once its backlog passes the pacing limit
// the host posts no day for anyone; within the hold time-out (here 300 ms) the peer is dropped and
// the honest client's days go on.
TEST(peer_bounds_net, a_peer_whose_unread_backlog_holds_the_days_is_dropped_within_the_hold_time_out) {
	join_test::temp_home home;
	machine host;
	machine client;
	start_host(host, "pw");
	host.nd().hold_timeout_ms = 300;
	start_client(client, host, "Honest", "pw");
	ASSERT_TRUE(pump({ &host, &client }, [&] { return client.nd().handshake == 0 && network::host_may_tick(host.s()); }));
	joined_peer silent(host, "Silent");
	ASSERT_TRUE(silent.ok);
	// What the others said while it did not read: more than the loopback's buffers take.
	auto* slot = silent.slot(host);
	ASSERT_NE(slot, nullptr);
	slot->send_buffer.resize(size_t(24) << 20, 0);
	network::send_and_receive_commands(host.s());
	ASSERT_FALSE(network::host_may_tick(host.s())) << "the silent peer's backlog is not holding the days";
	testing::internal::CaptureStderr();
	auto const start = clock_type::now();
	bool const resumed = pump({ &host, &client }, [&] { return network::host_may_tick(host.s()); });
	auto const held_for = clock_type::now() - start;
	auto const said = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(resumed) << "the days stay held";
	EXPECT_LT(held_for, 1500ms);
	EXPECT_EQ(count_of(said, "its unread backlog held every player's days"), 1u) << said;
	EXPECT_EQ(silent.slot(host), nullptr);
	auto const before = client.s().current_date;
	post_tick(host);
	EXPECT_TRUE(pump({ &host, &client }, [&] { return client.s().current_date != before; }));
	EXPECT_FALSE(accepted_again(host)) << "the dropped peer joins again at once";
}

// A joiner that never reads the save stream of its join holds every player's days: it is dropped
// within the hold time-out (here 300 ms), named, and its address waits before it joins again, as
// after any drop. The host's send buffer is set small, so that the kernel does not take the stream;
// the stream stands for a full world's, larger than the pacing limit.
TEST(peer_bounds_net, a_joiner_that_never_reads_its_save_stream_is_dropped_by_name_within_the_hold_time_out) {
	join_test::temp_home home;
	machine host;
	machine client;
	start_host(host, "pw");
	host.nd().hold_timeout_ms = 300;
	host.nd().backoff_unit_ms = 2000;
	host.nd().slot_send_buffer_bytes = 4096;
	start_client(client, host, "Honest", "pw");
	ASSERT_TRUE(pump({ &host, &client }, [&] { return client.nd().handshake == 0 && network::host_may_tick(host.s()); }));
	raw_peer silent(host.nd().port);
	int const small = 4096;
	ASSERT_EQ(::setsockopt(silent.fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small)), 0);
	std::array<uint8_t, network::server_handshake_size> hs{};
	ASSERT_TRUE(silent.read_exact(host, hs.data(), hs.size()));
	silent.send_handshake("Silent", "pw");
	uint16_t const port = silent.local_port();
	ASSERT_TRUE(pump({ &host, &client }, [&] {
		auto const* c = slot_of(host, port);
		return c && c->handshake == 0 && c->save_stream_size != 0;
	}));
	auto* slot = slot_of(host, port);
	ASSERT_NE(slot, nullptr);
	// Its stream, unsent, is all of its backlog.
	slot->send_buffer.resize(size_t(3) << 20, 0);
	slot->save_stream_offset = slot->total_sent_bytes;
	slot->save_stream_size = slot->send_buffer.size();
	testing::internal::CaptureStderr();
	network::send_and_receive_commands(host.s());
	ASSERT_FALSE(network::host_may_tick(host.s())) << "the unread stream is not holding the days";
	auto const start = clock_type::now();
	bool const resumed = join_test::pump({ &host, &client }, [&] { return network::host_may_tick(host.s()); }, 3s);
	auto const held_for = clock_type::now() - start;
	auto const said = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(resumed) << "the days stay held";
	EXPECT_LT(held_for, 1500ms);
	EXPECT_EQ(count_of(said, "(slot "), 1u) << said;
	EXPECT_EQ(count_of(said, "it read nothing of its backlog while it held every player's days"), 1u) << said;
	EXPECT_EQ(slot_of(host, port), nullptr);
	EXPECT_FALSE(accepted_again(host)) << "the dropped peer joins again at once";
	auto const before = client.s().current_date;
	post_tick(host);
	EXPECT_TRUE(pump({ &host, &client }, [&] { return client.s().current_date != before; }));
}

// Each join into a running game makes every machine reload the state: one address joins so at most
// once a spacing (here 600 ms), and the run of waits is named once however often it tries; the one
// that waited joins when its turn has come. In the lobby, where a join costs the others nothing, it
// joins at will.
TEST(peer_bounds_net, an_address_joins_a_running_game_at_most_once_a_spacing) {
	for(bool const running : { true, false }) {
		SCOPED_TRACE(running);
		join_test::temp_home home;
		machine host;
		start_host(host, "pw");
		host.s().current_scene.id = running ? ui::scene_id::in_game : ui::scene_id::nation_picking;
		host.nd().join_spacing_ms = 600;
		testing::internal::CaptureStderr();
		joined_peer first(host, "First");
		bool const first_joined = first.ok;
		int32_t again[2] = {};
		for(int32_t i = 0; i < 2; ++i)
			again[i] = join_answer(host, "Soon", "127.0.0.1");
		std::this_thread::sleep_for(700ms);
		int32_t const later = join_answer(host, "Soon", "127.0.0.1");
		auto const said = testing::internal::GetCapturedStderr();
		EXPECT_TRUE(first_joined);
		EXPECT_EQ(again[0], running ? 1 : 0); // told to wait (a second, rounded up), or joined
		EXPECT_EQ(again[1], running ? 1 : 0);
		EXPECT_EQ(later, 0);
		EXPECT_EQ(count_of(said, "joins into the running game come more often than once in 0.6 s"), running ? 1u : 0u) << said;
	}
}

} // namespace peer_bounds_net_test
