// Fuzz target: the host's reading of a joined peer, the fixture world built once: the record
// framing, each record as the host rebuilds and judges it (its type, its source, the chat pace, the
// out-of-sync reports, the count of refused records), and the host's pass that runs and relays what
// it accepted.
//
// Input: see net_fuzz_world.hpp; the first byte is the peer's nation, the second the host's scene.
//
// Checks: the host never crashes nor reads past a record; a slot it drops is free again, and a slot
// it keeps has no more than one record's bytes half read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "fuzz/net_fuzz_world.hpp"
#include "network/network.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static net_fuzz_world::fixture_game g;
	if(size < net_fuzz_world::header_bytes)
		return 0;
	auto& s = net_fuzz_world::begin_input(g, sys::network_mode_type::host, data[1]);
	auto& nd = s.network_data;
	// The host plays the first nation; the peer the one its byte names.
	auto const host_nation = net_fuzz_world::nation_of(s, 1);
	s.local_player_nation = host_nation;
	if(host_nation)
		s.container.nation.is_player_controlled.set(host_nation, true);
	auto peer_nation = net_fuzz_world::nation_of(s, data[0]);
	if(peer_nation == host_nation)
		peer_nation = dcon::nation_id{}; // an observer, as a peer offered no free nation is
	if(peer_nation)
		s.container.nation.is_player_controlled.set(peer_nation, true);

	net_fuzz_world::socket_link link;
	auto& c = nd.clients[0];
	c = network::client_data{};
	c.socket_fd = link.give_reader();
	c.handshake = 0;
	c.receiving_header = 1;
	c.playing_as = peer_nation;
	auto& a = reinterpret_cast<sockaddr_in&>(c.address);
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	c.accepted_at = std::chrono::steady_clock::now();
	c.last_progress = c.accepted_at;

	link.feed(
		data + net_fuzz_world::header_bytes, size - net_fuzz_world::header_bytes,
		[&] { network::send_and_receive_commands(s); }, [&] { return c.socket_fd >= 0; });
	if(c.socket_fd >= 0 && !c.closing && c.recv_count >= sizeof(c.recv_buffer))
		std::abort(); // a record half read is never longer than the receive area

	net_fuzz_world::end_input(g);
	return 0;
}
