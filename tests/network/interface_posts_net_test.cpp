// A frame that posts more records than the outgoing ring holds, under its shared hold, while the
// client's game thread asks for the exclusive hold (for a command or a state from the host, a save,
// a load the interface asked for): the hold empties the ring while it waits, the frame finishes,
// and every record reaches the host once, in the order it was posted.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands.hpp"
#include "commands/event_choices.hpp"
#include "core/network/network_state.hpp"
#include "core/threads.hpp"
#include "engine/game_loop.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "serialization/game_files.hpp"
#include "tests/network/loopback_peers.hpp"

namespace interface_posts_net_test {

namespace {

using namespace net_test;
using command::command_type;
using war_test::nation;

// The host, played by hand over loopback: it gives the client its own scenario and nation 1, and
// collects what the client sends after its handshake.
struct recording_host : hand_host {
	std::vector<uint8_t> received;

	bool send_bytes(void const* bytes, size_t n) {
		return ::send(peer, bytes, n, MSG_NOSIGNAL) == ssize_t(n);
	}
	bool send_record(command::command_record const& r) {
		return send_bytes(&r, command::wire_size(r.type));
	}
	void read_what_came() {
		uint8_t sink[1 << 16];
		for(;;) {
			ssize_t const n = ::recv(peer, sink, sizeof(sink), MSG_DONTWAIT);
			if(n <= 0)
				return;
			received.insert(received.end(), sink, sink + n);
		}
	}
	// The chat lines among the complete records after the client's handshake, in the order sent;
	// a save never leaves the client.
	std::vector<std::string> chat_lines(size_t& saves) const {
		std::vector<std::string> out;
		saves = 0;
		size_t at = network::client_handshake_size;
		while(at + 4 <= received.size()) {
			uint8_t const type = received[at];
			size_t const wire = command::wire_size(type);
			if(wire < 4 || at + wire > received.size())
				break;
			if(type == uint8_t(command_type::chat_message))
				out.emplace_back(reinterpret_cast<char const*>(received.data() + at + 4));
			saves += type == uint8_t(command_type::save_game) ? 1 : 0;
			at += wire;
		}
		return out;
	}
};

std::string line(size_t i) {
	char text[16];
	std::snprintf(text, sizeof(text), "post %zu", i);
	return text;
}

// More than the ring holds, so the frame waits on it with its shared hold.
constexpr size_t post_count = network::outgoing_command_capacity + 300;

struct client_case {
	char const* name;
	// Where the frame posts a save among its chat lines (post_count: none).
	size_t save_at;
	// Before the frame posts.
	std::function<void(machine&, recording_host&, test_support::temp_home&)> prepare;
	// Once the frame waits on the full ring, before the game thread's work.
	std::function<void(machine&, recording_host&)> trigger;
	// The game thread's work that asks for the exclusive hold.
	std::function<void(machine&)> work;
	// What the work did besides, once it is done.
	std::function<void(machine&)> check = [](machine&) { };
};

void one_pass(machine& m) {
	network::send_and_receive_commands(m.s());
}

std::vector<uint8_t> stream_bytes;
network::checksum_bytes stream_checksum{};

std::vector<client_case> const& client_cases() {
	static std::vector<client_case> const cases = {
		{ "a command from the host; a save posted meanwhile still runs", 600,
			[](machine&, recording_host& h, test_support::temp_home&) {
				command::chat_data d{};
				std::memcpy(d.body.data(), "from the host", 13);
				ASSERT_TRUE(h.send_record(command::make_record(command_type::chat_message, nation(0), d)));
			},
			[](machine&, recording_host&) { }, one_pass },
		{ "a save the frame posted first", 0, [](machine&, recording_host&, test_support::temp_home&) { },
			[](machine&, recording_host&) { }, one_pass },
		{ "a load the interface asked for", post_count,
			[](machine& m, recording_host&, test_support::temp_home& home) {
				ASSERT_TRUE(sys::write_save_file(m.s(), sys::save_kind::normal, std::string{}));
				std::filesystem::directory_iterator const first(home.saves());
				ASSERT_NE(first, std::filesystem::directory_iterator{});
				ASSERT_TRUE(network::request_pending_load(m.s(), first->path().filename().string(), false));
			},
			[](machine&, recording_host&) { },
			[](machine& m) { sys::game_loop_pass(m.s(), sys::speed_delays(m.s())); } },
		{ "a state the host sends", post_count,
			[](machine& m, recording_host& h, test_support::temp_home&) {
				// The record first: the stream that follows comes once the frame waits.
				machine source;
				ASSERT_TRUE(network::prepare_save_for_transfer(source.s()));
				auto const& nd = source.nd();
				stream_bytes.assign(nd.current_save_buffer.begin(), nd.current_save_buffer.begin() + nd.current_save_length);
				stream_checksum = nd.current_save_checksum;
				command::save_loaded_data d{};
				d.checksum = stream_checksum;
				d.length = uint32_t(stream_bytes.size());
				ASSERT_TRUE(h.send_record(command::make_record(command_type::notify_save_loaded, nation(0), d)));
				ASSERT_TRUE(pump({ &m }, [&] { return m.nd().save_stream != 0; }));
			},
			[](machine&, recording_host& h) { ASSERT_TRUE(h.send_bytes(stream_bytes.data(), stream_bytes.size())); },
			[](machine& m) {
				auto const until = clock_type::now() + 5s;
				while(m.nd().save_stream && std::atomic_ref<uint8_t>(m.nd().finished).load() == 0 && clock_type::now() < until)
					one_pass(m);
			},
			[](machine& m) { EXPECT_EQ(network::state_checksum(m.s()), stream_checksum) << "the host's state was not taken"; } },
	};
	return cases;
}

} // namespace

TEST(interface_posts_net, a_client_hold_taken_while_a_frame_waits_on_the_full_ring_lets_every_record_go_in_order) {
	for(auto const& c : client_cases()) {
		SCOPED_TRACE(c.name);
		test_support::temp_home home;
		recording_host h;
		ASSERT_NE(h.port, 0);
		machine client;
		auto& s = client.s();
		s.network_mode = sys::network_mode_type::client;
		s.current_scene.id = ui::scene_id::in_game;
		client.nd().port = h.port;
		network::init(s);
		ASSERT_TRUE(h.take());
		std::array<uint8_t, network::server_handshake_size> hs{};
		std::memcpy(hs.data(), s.scenario_checksum.data(), 64);
		auto const own = nation(1);
		std::memcpy(hs.data() + 132, &own, sizeof(own));
		ASSERT_TRUE(h.send_bytes(hs.data(), hs.size()));
		ASSERT_TRUE(pump({ &client }, [&] { return client.nd().handshake == 0 && client.nd().send_buffer.empty(); }));
		ASSERT_EQ(s.local_player_nation, own);
		c.prepare(client, h, home);
		if(::testing::Test::HasFatalFailure())
			return;

		// The frame: every post under one shared hold, as an input handler makes them.
		std::atomic<bool> frame_done = false;
		std::thread frame([&] {
			sys::game_state_read_hold const hold(s.threads);
			for(size_t i = 0; i < post_count; ++i) {
				if(i == c.save_at)
					command::post::save_game(s, own, false);
				command::post::chat_message(s, own, line(i), dcon::nation_id{});
			}
			frame_done = true;
		});
		auto const full_by = clock_type::now() + 5s;
		while(client.nd().outgoing_commands.read_available() < network::outgoing_command_capacity && clock_type::now() < full_by)
			std::this_thread::yield();
		EXPECT_EQ(client.nd().outgoing_commands.read_available(), network::outgoing_command_capacity);
		c.trigger(client, h);

		std::atomic<bool> work_done = false;
		std::thread game_thread([&] {
			c.work(client);
			work_done = true;
		});
		auto const until = clock_type::now() + 10s;
		while(!(work_done && frame_done) && clock_type::now() < until)
			std::this_thread::sleep_for(1ms);
		bool const in_time = work_done && frame_done;
		if(!in_time) {
			// Both threads wait on each other: ending networking lets the frame drop its posts and go.
			std::atomic_ref<uint8_t>(client.nd().finished).store(1);
		}
		game_thread.join();
		frame.join();
		ASSERT_TRUE(in_time) << "the game thread's hold waited for a frame that waited for the ring";

		std::vector<std::string> expected;
		for(size_t i = 0; i < post_count; ++i)
			expected.push_back(line(i));
		std::vector<std::string> got;
		size_t saves_sent = 0;
		bool const all_came = pump({ &client }, [&] {
			h.read_what_came();
			got = h.chat_lines(saves_sent);
			return got.size() >= expected.size();
		});
		EXPECT_TRUE(all_came) << got.size() << " of " << expected.size();
		EXPECT_EQ(got, expected);
		EXPECT_EQ(saves_sent, 0u);
		EXPECT_EQ(client.nd().finished, 0);
		EXPECT_FALSE(client.nd().save_stream);
		EXPECT_EQ(s.pending_load.load(), sys::load_request::idle);
		c.check(client);
		if(c.save_at < post_count) {
			bool const saved = std::filesystem::exists(home.saves()) && !std::filesystem::is_empty(home.saves());
			EXPECT_TRUE(saved) << "the save posted among the records did not run";
		}
	}
}

} // namespace interface_posts_net_test
