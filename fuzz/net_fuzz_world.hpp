// What the network readers' fuzz targets and their seed writer share: the fixture world as one
// machine holds it, put back after each input, and a connected pair of local sockets through which
// the input reaches the reader as a peer's bytes would.
//
// An input for the host's or the client's reader: a byte naming the reading machine's nation
// (its id's value; 0 or one past the nations: none, an observer), a byte naming the scene
// (0 the front end, anything else the game), then the bytes as the other side sends them once the
// handshakes are done (for the handshake readers' targets: from the first byte, the handshake
// included).
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/network/network_state.hpp"
#include "fuzz/save_stream_world.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "network/save_stream.hpp"
#include "platform/message_box.hpp"

namespace net_fuzz_world {

inline constexpr size_t header_bytes = 2;

// The fixture world with the network notices' command rows installed, as the program has them.
struct fixture_game : save_stream_world::fixture_game {
	fixture_game() {
		command::install_notice_rows();
	}
	~fixture_game() {
		drop_notifications();
	}
	// The messages the input's records posted for the interface, which no interface takes here: the
	// queue does not destroy what it still holds when the state goes.
	void drop_notifications() {
		notification::message m;
		while(state->notification_queue.pop(m)) { }
	}
};

// The start of an input: networking open in the mode, the scene its byte names.
inline sys::state& begin_input(fixture_game& g, sys::network_mode_type mode, uint8_t scene_byte);

// The input's nation: a valid one, or none.
inline dcon::nation_id nation_of(sys::state const& s, uint8_t value) {
	dcon::nation_id n;
	n.value = value;
	return value != 0 && s.container.nation_is_valid(n) ? n : dcon::nation_id{};
}

// A name block holding the text, the rest zero.
inline void copy_name(network::name_block& out, char const* text) {
	out = {};
	for(size_t i = 0; text[i] && i < out.size(); ++i)
		out[i] = uint8_t(text[i]);
}

// The documents folder (scenarios, saves, dumps) moved to an empty folder of its own for the life
// of the target, so that no file of the machine's user is read; the fatal messages the inputs
// raise are dropped.
struct empty_documents {
	std::filesystem::path folder;
	empty_documents() {
		char name[] = "/tmp/net_fuzz_documents_XXXXXX";
		if(!::mkdtemp(name))
			std::abort();
		folder = name;
		::setenv("XDG_DOCUMENTS_DIR", name, 1);
		(void)window::set_message_hook([](std::string_view, std::string_view, bool) { });
	}
	~empty_documents() {
		std::error_code ec;
		std::filesystem::remove_all(folder, ec);
	}
	empty_documents(empty_documents const&) = delete;
	empty_documents& operator=(empty_documents const&) = delete;
};

inline ui::scene_id scene_of(uint8_t value) {
	return value == 0 ? ui::scene_id::nation_picking : ui::scene_id::in_game;
}

inline sys::state& begin_input(fixture_game& g, sys::network_mode_type mode, uint8_t scene_byte) {
	auto& s = *g.state;
	s.network_mode = mode;
	std::atomic_ref<uint8_t>(s.network_data.finished).store(0);
	s.current_scene.id = scene_of(scene_byte);
	return s;
}

// The end of an input: no socket, record or message of it stays, and the world is the fixture's.
inline void end_input(fixture_game& g) {
	auto& s = *g.state;
	auto& nd = s.network_data;
	for(size_t i = 0; i < nd.clients.size(); ++i)
		network::reset_slot(s, i);
	if(nd.socket_fd >= 0) {
		::close(nd.socket_fd);
		nd.socket_fd = -1;
	}
	s.game_thread_commands.clear();
	command::command_record dropped;
	while(nd.outgoing_commands.pop(dropped)) { }
	nd.held_seats.clear();
	nd.dropped_peers.clear();
	nd.failed_logins.clear();
	nd.join_turns.clear();
	nd.any_join_reload = 0;
	nd.join_flood_named = 0;
	nd.last_seats.clear();
	nd.hearing_roster = 0;
	nd.player_names.clear();
	nd.checksum_cached = 0;
	nd.save_data.clear();
	nd.save_data.shrink_to_fit();
	nd.save_stream = 0;
	nd.send_buffer.clear();
	nd.out_of_sync = 0;
	nd.reported_oos = 0;
	nd.went_alone.store(0);
	s.quit_requested.store(0);
	g.drop_notifications();
	g.back_to_fixture();
}

// A machine's own nation from the input's byte: a valid one, player-controlled, or none.
inline dcon::nation_id play_nation(sys::state& s, uint8_t value) {
	auto const n = nation_of(s, value);
	s.local_player_nation = n;
	if(n)
		s.container.nation.is_player_controlled.set(n, true);
	return n;
}

// A client headless, as the fuzz world runs it, its nation from the input's byte, reading its host
// on `fd`: from its handshake on when `handshake` is set, else from the first record after it.
inline void start_client(sys::state& s, uint8_t nation_byte, int fd, bool handshake) {
	auto& nd = s.network_data;
	(void)play_nation(s, nation_byte);
	nd.headless = 1;
	nd.handshake = handshake ? 1 : 0;
	nd.receiving_header = 1;
	nd.recv_count = 0;
	nd.state_arrived = 0;
	nd.connected_at = std::chrono::steady_clock::now();
	nd.socket_fd = fd;
}

// The host playing the first nation, and its first slot reading a peer from the loopback address
// on `fd`, offered or playing the nation of the input's byte (the host's own: none, an observer),
// from its handshake on when `handshake` is set.
inline network::client_data& start_host_slot(sys::state& s, uint8_t nation_byte, int fd, bool handshake) {
	auto const host_nation = play_nation(s, 1);
	auto peer_nation = nation_of(s, nation_byte);
	if(peer_nation == host_nation)
		peer_nation = dcon::nation_id{};
	auto& c = s.network_data.clients[0];
	c = network::client_data{};
	c.socket_fd = fd;
	c.handshake = handshake ? 1 : 0;
	c.receiving_header = 1;
	c.playing_as = peer_nation;
	auto& a = reinterpret_cast<sockaddr_in&>(c.address);
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	c.accepted_at = std::chrono::steady_clock::now();
	c.last_progress = c.accepted_at;
	return c;
}

// Two connected non-blocking stream sockets: `reader` is the machine's, `writer` the peer's.
struct socket_link {
	int reader = -1;
	int writer = -1;
	socket_link() {
		int fds[2];
		if(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
			std::abort();
		reader = fds[0];
		writer = fds[1];
	}
	socket_link(socket_link const&) = delete;
	socket_link& operator=(socket_link const&) = delete;
	~socket_link() {
		if(writer >= 0)
			::close(writer);
	}
	// The reader's end belongs to the machine once given: it closes it.
	int give_reader() {
		int const r = reader;
		reader = -1;
		return r;
	}

	// Feeds the bytes to the machine's reader, running `pass` between writes, until all went and
	// the machine stopped taking them (or its end closed); what the machine sends back is read and
	// dropped. The passes are bounded by the input's size.
	template<typename Pass, typename Open>
	void feed(uint8_t const* data, size_t size, Pass&& pass, Open&& open) {
		size_t written = 0;
		size_t idle = 0;
		uint8_t sink[4096];
		for(size_t round = 0; round < size / 8 + 64 && idle < 4; ++round) {
			if(written < size) {
				ssize_t const n = ::send(writer, data + written, size - written, MSG_NOSIGNAL | MSG_DONTWAIT);
				if(n > 0)
					written += size_t(n);
			}
			pass();
			while(::recv(writer, sink, sizeof(sink), MSG_DONTWAIT) > 0) { }
			if(!open())
				return;
			int waiting = 0;
			(void)::ioctl(writer, TIOCOUTQ, &waiting);
			idle = written == size && waiting == 0 ? idle + 1 : 0;
		}
	}
};

} // namespace net_fuzz_world
