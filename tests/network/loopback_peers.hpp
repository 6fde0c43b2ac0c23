// Machines and hand-written peers for the loopback tests of the host: a host and real clients of
// the wars' world, and raw peers that speak the wire by hand from a chosen loopback address.
#pragma once
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "commands/commands.hpp"
#include "network/network.hpp"
#include "tests/network/join_fixture.hpp"
#include "core/network/network_state.hpp"
#include "core/network/network_state.hpp"
#include <memory>

namespace net_test {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

struct machine {
	std::unique_ptr<war_test::world> w = join_test::settled_world();
	sys::state& s() {
		return *w->ws;
	}
	network::network_state& nd() {
		return w->ws->network_data;
	}
	~machine() {
		network::finish(*w->ws, false);
	}
};

inline void copy_text(uint8_t* out, size_t size, char const* text) {
	std::memset(out, 0, size);
	std::memcpy(out, text, std::min(size, std::strlen(text)));
}

inline void start_host(machine& m, char const* password) {
	auto& s = m.s();
	s.nations_by_rank.clear();
	for(int32_t i = 0; i < war_test::nation_count; ++i)
		s.nations_by_rank.push_back(war_test::nation(i));
	s.network_mode = sys::network_mode_type::host;
	s.current_scene.id = ui::scene_id::in_game;
	m.nd().port = 0; // any free port; init writes back the one bound
	// Joins of one address follow each other at once here; the join spacing's own test sets it.
	m.nd().join_spacing_ms = 0;
	copy_text(m.nd().password.data(), 16, password);
	copy_text(m.nd().player_name.data(), 48, "Host");
	network::init(s);
	// The host's own join notice runs in its first pass.
	network::send_and_receive_commands(s);
}

inline void start_client(machine& m, machine& host, char const* name, char const* password) {
	auto& s = m.s();
	s.network_mode = sys::network_mode_type::client;
	s.current_scene.id = ui::scene_id::in_game;
	m.nd().port = host.nd().port;
	m.nd().ip_address = "127.0.0.1";
	copy_text(m.nd().password.data(), 16, password);
	copy_text(m.nd().player_name.data(), 48, name);
	network::init(s);
}

// Runs network passes on the machines until `done` holds or two seconds pass.
template<typename Done>
bool pump(std::initializer_list<machine*> machines, Done&& done) {
	return join_test::pump(machines, done, std::chrono::seconds(2));
}

// A peer that speaks the wire by hand, from the loopback address `from`.
struct raw_peer {
	int fd = -1;
	explicit raw_peer(uint16_t port, char const* from = "127.0.0.1") {
		fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in local{};
		local.sin_family = AF_INET;
		inet_pton(AF_INET, from, &local.sin_addr);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_port = htons(port);
		inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
		if(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0
			|| ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
			::close(fd);
			fd = -1;
		}
	}
	raw_peer(raw_peer const&) = delete;
	raw_peer& operator=(raw_peer const&) = delete;
	~raw_peer() {
		if(fd >= 0)
			::close(fd);
	}
	// The local port, by which the host's slot of this peer is found.
	uint16_t local_port() const {
		sockaddr_in a{};
		socklen_t length = sizeof(a);
		if(fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
			return 0;
		return ntohs(a.sin_port);
	}
	void send_bytes(void const* p, size_t n) {
		ASSERT_EQ(::send(fd, p, n, MSG_NOSIGNAL), ssize_t(n));
	}
	void send_record(command::command_record const& r) {
		send_bytes(&r, command::wire_size(r.type));
	}
	void send_handshake(char const* name, char const* password) {
		std::array<uint8_t, network::client_handshake_size> hs{};
		copy_text(hs.data(), 48, name);
		copy_text(hs.data() + 48, 16, password);
		send_bytes(hs.data(), hs.size());
	}
	// Reads exactly n bytes while the host runs its passes; false when the host closed first or
	// two seconds passed.
	bool read_exact(machine& host, uint8_t* out, size_t n) {
		size_t got = 0;
		auto const deadline = clock_type::now() + 2s;
		while(got < n && clock_type::now() < deadline) {
			network::send_and_receive_commands(host.s());
			ssize_t const r = ::recv(fd, out + got, n - got, MSG_DONTWAIT);
			if(r == 0)
				return false;
			if(r > 0)
				got += size_t(r);
			else
				std::this_thread::sleep_for(1ms);
		}
		return got == n;
	}
	// True when the host closed the connection (after everything it sent was read).
	bool closed_by_host(machine& host) {
		auto const deadline = clock_type::now() + 2s;
		uint8_t sink[4096];
		while(clock_type::now() < deadline) {
			network::send_and_receive_commands(host.s());
			ssize_t const r = ::recv(fd, sink, sizeof(sink), MSG_DONTWAIT);
			if(r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
				return true;
			if(r < 0)
				std::this_thread::sleep_for(1ms);
		}
		return false;
	}
};

// A listening socket on a loopback port of the system's choosing that plays a host by hand: a
// client started on `port` connects, take() accepts it, and the test speaks the wire on `peer`.
struct hand_host {
	int listener = -1;
	int peer = -1;
	uint16_t port = 0;

	hand_host() {
		listener = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(a);
		if(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && ::listen(listener, 4) == 0
			&& ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) == 0)
			port = ntohs(a.sin_port);
	}
	~hand_host() {
		if(peer >= 0)
			::close(peer);
		::close(listener);
	}
	hand_host(hand_host const&) = delete;
	hand_host& operator=(hand_host const&) = delete;

	// Accepts the client within two seconds.
	bool take() {
		pollfd p{ listener, POLLIN, 0 };
		if(::poll(&p, 1, 2000) != 1)
			return false;
		peer = ::accept(listener, nullptr, nullptr);
		return peer >= 0;
	}
};

struct server_handshake {
	std::array<uint8_t, network::server_handshake_size> bytes{};
	dcon::nation_id nation() const {
		dcon::nation_id n;
		std::memcpy(&n, bytes.data() + 132, 2);
		return n;
	}
	uint32_t seed() const {
		uint32_t v = 0;
		std::memcpy(&v, bytes.data() + 128, 4);
		return v;
	}
};

// The host's slot of the peer with this local port; nullptr when it has none.
inline network::client_data* slot_of(machine& host, uint16_t port) {
	for(auto& c : host.nd().clients) {
		if(c.socket_fd < 0 || c.address.ss_family != AF_INET)
			continue;
		if(ntohs(reinterpret_cast<sockaddr_in const&>(c.address).sin_port) == port)
			return &c;
	}
	return nullptr;
}

// A raw peer whose handshake the host has accepted.
struct joined_peer {
	raw_peer peer;
	server_handshake hs;
	bool ok = false;
	joined_peer(machine& host, char const* name = "Raw", char const* password = "pw", char const* address = "127.0.0.1")
		: peer(host.nd().port, address) {
		if(peer.fd < 0 || !peer.read_exact(host, hs.bytes.data(), hs.bytes.size()))
			return;
		peer.send_handshake(name, password);
		uint16_t const port = peer.local_port();
		ok = pump({ &host }, [&] {
			auto const* c = slot_of(host, port);
			return c && c->handshake == 0 && c->send_buffer.empty();
		});
		if(ok)
			drain();
	}
	network::client_data* slot(machine& host) const {
		return slot_of(host, peer.local_port());
	}
	// Reads what the host has sent until it stays quiet for 20 ms (the join notices and the state).
	std::vector<uint8_t> drain() {
		std::vector<uint8_t> got;
		uint8_t sink[1 << 16];
		auto const quiet_until = [] { return clock_type::now() + 20ms; };
		auto until = quiet_until();
		while(clock_type::now() < until) {
			ssize_t const r = ::recv(peer.fd, sink, sizeof(sink), MSG_DONTWAIT);
			if(r > 0) {
				got.insert(got.end(), sink, sink + r);
				until = quiet_until();
			} else {
				std::this_thread::sleep_for(1ms);
			}
		}
		return got;
	}
};

// What the host answers a raw peer's join from `address`: the seconds of its wait notice when it
// has to wait (the connection then closes), 0 when it joined, -1 for anything else.
inline int32_t join_answer(machine& host, char const* name, char const* address) {
	raw_peer p(host.nd().port, address);
	server_handshake hs;
	if(p.fd < 0 || !p.read_exact(host, hs.bytes.data(), hs.bytes.size()))
		return -1;
	p.send_handshake(name, "pw");
	uint16_t const port = p.local_port();
	uint8_t answer[6] = {};
	size_t got = 0;
	auto const deadline = clock_type::now() + 2s;
	while(clock_type::now() < deadline) {
		network::send_and_receive_commands(host.s());
		if(auto const* c = slot_of(host, port); c && c->handshake == 0)
			return 0;
		ssize_t const r = ::recv(p.fd, answer + got, sizeof(answer) - got, MSG_DONTWAIT);
		if(r > 0)
			got += size_t(r);
		if(got == sizeof(answer))
			break;
		if(r == 0)
			return -1;
		std::this_thread::sleep_for(1ms);
	}
	if(got != sizeof(answer) || answer[0] != uint8_t(command::command_type::notify_join_waits) || !p.closed_by_host(host))
		return -1;
	uint16_t seconds = 0;
	std::memcpy(&seconds, answer + 4, 2);
	return seconds;
}

// The wars' world runs no whole day: past its end date a tick only moves the date on and ends the
// game, so the scene is put back before each tick is posted.
inline void post_tick(machine& host) {
	host.s().current_scene.id = ui::scene_id::in_game;
	command::advance_tick_data d{};
	d.speed = 3;
	command::post_from_game_thread(host.s(), command::make_record(command::command_type::advance_tick, host.s().local_player_nation, d));
}

inline size_t first_used_slot(network::network_state const& nd) {
	for(size_t i = 0; i < nd.clients.size(); ++i)
		if(nd.clients[i].socket_fd >= 0)
			return i;
	return nd.clients.size();
}

inline size_t used_slots(network::network_state const& nd) {
	return size_t(std::count_if(nd.clients.begin(), nd.clients.end(), [](auto const& c) { return c.socket_fd >= 0; }));
}

} // namespace net_test
