// Writes seeds for the network readers' targets from loopback games of the fixture world: a host and
// a client in this process, joined through a relay that keeps every byte each side sent. The lobby
// game starts from the front end (the client picks a nation, the host starts); the running one is
// joined in play (a save stream). Each side then chats and the host runs days. The bytes each side
// sent become the seeds of the readers on the other side: of its handshake reader from the first
// byte, of its command reader from the end of the handshake; the lines the players typed, the chat
// entry's. Run by every build.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands.hpp"
#include "fuzz/net_fuzz_world.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

// A loopback listener the client dials; it dials the host and passes every byte on, keeping them.
struct relay {
	int listener = -1;
	int to_client = -1;
	int to_host = -1;
	uint16_t port = 0;
	std::vector<uint8_t> from_host;
	std::vector<uint8_t> from_client;

	relay() {
		listener = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(a);
		if(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && ::listen(listener, 2) == 0
			&& ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) == 0)
			port = ntohs(a.sin_port);
	}
	~relay() {
		for(int fd : { listener, to_client, to_host })
			if(fd >= 0)
				::close(fd);
	}
	relay(relay const&) = delete;
	relay& operator=(relay const&) = delete;

	bool connect_through(uint16_t host_port) {
		to_client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
		to_host = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_port = htons(host_port);
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return to_client >= 0 && ::connect(to_host, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
	}
	static void pass_on(int from, int to, std::vector<uint8_t>& kept) {
		uint8_t buffer[1 << 16];
		for(;;) {
			ssize_t const n = ::recv(from, buffer, sizeof(buffer), MSG_DONTWAIT);
			if(n <= 0)
				return;
			kept.insert(kept.end(), buffer, buffer + n);
			for(ssize_t sent = 0; sent < n;) {
				ssize_t const m = ::send(to, buffer + sent, size_t(n - sent), MSG_NOSIGNAL);
				if(m <= 0)
					return;
				sent += m;
			}
		}
	}
	void pump() {
		pass_on(to_host, to_client, from_host);
		pass_on(to_client, to_host, from_client);
	}
};

struct game {
	net_fuzz_world::fixture_game host;
	net_fuzz_world::fixture_game client;
	relay r;

	void passes(std::chrono::milliseconds for_how_long) {
		auto const until = clock_type::now() + for_how_long;
		while(clock_type::now() < until) {
			network::send_and_receive_commands(*host.state);
			r.pump();
			network::send_and_receive_commands(*client.state);
			r.pump();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}
	template<typename Done>
	bool passes_until(Done&& done) {
		auto const until = clock_type::now() + std::chrono::seconds(20);
		while(clock_type::now() < until) {
			passes(std::chrono::milliseconds(5));
			if(done())
				return true;
		}
		return false;
	}
	void post_tick() {
		auto& s = *host.state;
		command::advance_tick_data d{};
		d.speed = 3;
		command::post_from_game_thread(s, command::make_record(command::command_type::advance_tick, s.local_player_nation, d));
	}
	~game() {
		network::finish(*client.state, false);
		network::finish(*host.state, false);
	}
};

std::vector<std::string> const typed_lines = {
	"hello there",
	"@BEL a word for you alone",
	"a line longer than one piece of chat, so that it goes out in more pieces than one",
	"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
	"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
};

// One loopback game; false, with the step named, when a step did not happen.
bool failed(char const* step) {
	std::fprintf(stderr, "net_seeds: %s\n", step);
	return false;
}
bool play(game& g, bool in_lobby) {
	auto& hs = *g.host.state;
	auto& cs = *g.client.state;
	hs.network_mode = sys::network_mode_type::host;
	hs.current_scene.id = in_lobby ? ui::scene_id::nation_picking : ui::scene_id::in_game;
	hs.network_data.port = 0;
	net_fuzz_world::copy_name(hs.network_data.player_name, "Host");
	network::init(hs);
	if(hs.network_data.finished || g.r.port == 0)
		return failed("the host or the relay did not listen");
	cs.network_mode = sys::network_mode_type::client;
	cs.current_scene.id = ui::scene_id::nation_picking;
	cs.network_data.port = g.r.port;
	net_fuzz_world::copy_name(cs.network_data.player_name, "Client");
	network::init(cs);
	if(cs.network_data.finished || !g.r.connect_through(hs.network_data.port))
		return failed("the client did not connect through the relay");
	auto const joined = [&] {
		return cs.network_data.handshake == 0 && cs.network_data.save_stream == 0
			&& std::none_of(hs.network_data.clients.begin(), hs.network_data.clients.end(),
				[](auto const& c) { return c.socket_fd >= 0 && (c.handshake || !c.send_buffer.empty()); });
	};
	if(!g.passes_until(joined) || (!in_lobby && !cs.network_data.state_arrived))
		return failed("the client did not join");
	if(in_lobby) {
		// The client takes another nation, then the host starts the game for both.
		for(auto n : cs.container.nation_range()) {
			if(command::can_notify_player_picks_nation(cs, cs.local_player_nation, n)) {
				command::post::notify_player_picks_nation(cs, cs.local_player_nation, n);
				break;
			}
		}
		g.passes(std::chrono::milliseconds(100));
		command::post::notify_start_game(hs, hs.local_player_nation);
		if(!g.passes_until([&] { return cs.current_scene.id == ui::scene_id::in_game; }))
			return failed("the game did not start");
	}
	for(auto const& line : typed_lines) {
		auto const plan = ui::plan_chat_message(cs, line);
		for(auto const& piece : plan.pieces)
			command::post::chat_message(cs, cs.local_player_nation, piece, plan.target);
	}
	command::post::chat_message(hs, hs.local_player_nation, "welcome", {});
	auto const before = cs.current_date;
	for(int i = 0; i < 3; ++i) {
		g.post_tick();
		g.passes(std::chrono::milliseconds(30));
	}
	if(!g.passes_until([&] { return cs.current_date.to_raw_value() >= before.to_raw_value() + 3; }))
		return failed("the days did not reach the client");
	return true;
}

bool put(std::filesystem::path const& p, uint8_t nation, uint8_t scene, std::vector<uint8_t> const& bytes, size_t skip) {
	if(bytes.size() <= skip)
		return false;
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.put(char(nation));
	out.put(char(scene));
	out.write(reinterpret_cast<char const*>(bytes.data() + skip), std::streamsize(bytes.size() - skip));
	return bool(out);
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: net_seeds <folder>\n");
		return 2;
	}
	std::filesystem::path const folder = argv[1];
	command::install_notice_rows();
	for(char const* sub : { "net_host_read", "net_client_read", "net_host_handshake", "net_client_handshake", "chat_plan" })
		std::filesystem::create_directories(folder / sub);
	bool ok = true;
	for(bool const in_lobby : { true, false }) {
		game g;
		char const* name = in_lobby ? "lobby" : "running";
		if(!play(g, in_lobby)) {
			std::fprintf(stderr, "net_seeds: the %s game did not play\n", name);
			ok = false;
			continue;
		}
		auto const client_nation = uint8_t(g.client.state->local_player_nation.value);
		uint8_t const scene = in_lobby ? 0 : 1;
		// The handshake readers read from the first byte; the host's reads the nation it offered.
		uint8_t const offered = g.r.from_host.size() > 132 ? g.r.from_host[132] : 0;
		auto const file = std::string(name) + ".bin";
		ok = put(folder / "net_host_read" / file, client_nation, scene, g.r.from_client, network::client_handshake_size)
			&& put(folder / "net_client_read" / file, client_nation, scene, g.r.from_host, network::server_handshake_size)
			&& put(folder / "net_host_handshake" / file, offered, scene, g.r.from_client, 0)
			&& put(folder / "net_client_handshake" / file, 0, 0, g.r.from_host, 0) && ok;
	}
	for(size_t i = 0; i < typed_lines.size(); ++i) {
		std::ofstream out(folder / "chat_plan" / ("line_" + std::to_string(i) + ".txt"), std::ios::binary | std::ios::trunc);
		out << typed_lines[i];
		ok = ok && bool(out);
	}
	if(!ok) {
		std::fprintf(stderr, "net_seeds: could not write the seeds into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
