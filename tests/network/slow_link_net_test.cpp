// An honest client on a slow link, over loopback TCP through a relay that holds every byte for a
// second each way: what it sends from a nation it has just left, before it hears that it moved, is
// refused without making it look hostile.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands.hpp"
#include "core/network/network_state.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "tests/network/loopback_peers.hpp"

namespace slow_link_net_test {

namespace {

using namespace net_test;

// A loopback listener that the client dials (on `port`); its thread dials the host and passes each
// piece read on `delay` after it arrived, in both directions, until it is destroyed.
class delaying_relay {
	hand_host in_; // the listener the client dials, and its connection once taken

public:
	delaying_relay(uint16_t host_port, std::chrono::milliseconds delay) : port(in_.port), delay_(delay) {
		worker_ = std::thread([this, host_port] { run(host_port); });
	}
	~delaying_relay() {
		stop_.store(true);
		worker_.join();
		if(host_ >= 0)
			::close(host_);
	}
	delaying_relay(delaying_relay const&) = delete;
	delaying_relay& operator=(delaying_relay const&) = delete;

	uint16_t const port;

private:
	struct piece {
		clock_type::time_point due;
		std::vector<uint8_t> bytes;
	};
	// Reads what `from` has into the queue; false once it closed or failed.
	bool take(int from, std::deque<piece>& queue) {
		uint8_t buffer[1 << 16];
		for(;;) {
			ssize_t const n = ::recv(from, buffer, sizeof(buffer), MSG_DONTWAIT);
			if(n > 0) {
				queue.push_back(piece{ clock_type::now() + delay_, std::vector<uint8_t>(buffer, buffer + n) });
				continue;
			}
			return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
		}
	}
	// Sends the pieces that are due, as far as `to` takes them.
	static void give(int to, std::deque<piece>& queue) {
		auto const now = clock_type::now();
		while(!queue.empty() && queue.front().due <= now) {
			auto& p = queue.front();
			ssize_t const n = ::send(to, p.bytes.data(), p.bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
			if(n <= 0)
				return;
			p.bytes.erase(p.bytes.begin(), p.bytes.begin() + n);
			if(!p.bytes.empty())
				return;
			queue.pop_front();
		}
	}
	void run(uint16_t host_port) {
		if(!in_.take())
			return;
		int const client = in_.peer;
		host_ = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_port = htons(host_port);
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		if(::connect(host_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0)
			return;
		std::deque<piece> to_host;
		std::deque<piece> to_client;
		bool open = true;
		while(!stop_.load() && open) {
			pollfd p[2] = { { client, POLLIN, 0 }, { host_, POLLIN, 0 } };
			(void)::poll(p, 2, 2);
			open = take(client, to_host) && take(host_, to_client);
			give(host_, to_host);
			give(client, to_client);
		}
	}

	std::chrono::milliseconds delay_;
	int host_ = -1;
	std::atomic<bool> stop_{ false };
	std::thread worker_;
};

} // namespace

// The client picks another nation every 100 ms, 60 times, each pick followed by a chat line, both
// from the nation it believes it plays: most of them leave before it hears of the pick before, two
// seconds away. The host refuses those, drops nothing, and the two agree on its nation in the end.
TEST(slow_link_net, a_client_whose_picks_cross_the_hosts_answers_is_never_dropped) {
	join_test::temp_home home;
	machine host;
	machine client;
	start_host(host, "pw");
	delaying_relay relay(host.nd().port, std::chrono::milliseconds(1000));
	ASSERT_NE(relay.port, 0);
	client.s().network_mode = sys::network_mode_type::client;
	client.s().current_scene.id = ui::scene_id::in_game;
	client.nd().port = relay.port;
	copy_text(client.nd().password.data(), 16, "pw");
	copy_text(client.nd().player_name.data(), 48, "Slow");
	network::init(client.s());
	ASSERT_GE(client.nd().socket_fd, 0);
	auto const joined = [&] {
		return client.nd().handshake == 0 && client.nd().save_stream == 0 && client.s().local_player_nation
			&& used_slots(host.nd()) == 1 && host.nd().clients[first_used_slot(host.nd())].send_buffer.empty();
	};
	ASSERT_TRUE(join_test::pump({ &host, &client }, joined, std::chrono::seconds(15)));
	(void)join_test::pump({ &host, &client }, [] { return false; }, std::chrono::milliseconds(2500));

	testing::internal::CaptureStderr();
	int32_t stale_after_the_first = 0;
	auto const first_source = client.s().local_player_nation;
	for(int32_t i = 0; i < 60; ++i) {
		auto& cs = client.s();
		std::vector<dcon::nation_id> free;
		for(int32_t n = 0; n < war_test::nation_count; ++n)
			if(command::can_notify_player_picks_nation(cs, cs.local_player_nation, war_test::nation(n)))
				free.push_back(war_test::nation(n));
		ASSERT_FALSE(free.empty());
		auto const source = cs.local_player_nation;
		stale_after_the_first += i > 0 && source == first_source ? 1 : 0;
		command::post::notify_player_picks_nation(cs, source, free[size_t(i) % free.size()]);
		command::post::chat_message(cs, source, "pick " + std::to_string(i), dcon::nation_id{});
		(void)join_test::pump({ &host, &client }, [] { return false; }, std::chrono::milliseconds(100));
	}
	// Everything in flight arrives and is answered.
	(void)join_test::pump({ &host, &client }, [] { return false; }, std::chrono::milliseconds(3000));
	auto const said = testing::internal::GetCapturedStderr();

	// Whatever it sent in its first two seconds came from the nation it started with.
	EXPECT_GE(stale_after_the_first, 16) << "too few records crossed a pick: the test shows nothing";
	EXPECT_EQ(said.find("is dropped"), std::string::npos) << said;
	ASSERT_EQ(client.s().network_mode, sys::network_mode_type::client) << "the client lost its host";
	ASSERT_EQ(used_slots(host.nd()), 1u);
	auto const& slot = host.nd().clients[first_used_slot(host.nd())];
	EXPECT_EQ(slot.refused_records, 0);
	EXPECT_EQ(slot.playing_as, client.s().local_player_nation);
	EXPECT_NE(client.s().local_player_nation, first_source) << "no pick ran";
	for(int32_t n = 0; n < war_test::nation_count; ++n)
		EXPECT_EQ(host.s().container.nation.is_player_controlled.get(war_test::nation(n)),
			client.s().container.nation.is_player_controlled.get(war_test::nation(n)))
			<< n;
}

} // namespace slow_link_net_test
