// Fuzz target: a client's reading of its host once the handshakes are done, the fixture world built
// once: the record framing, the values a host could send out of range, each record as the client
// runs it, the save stream's announcement and the stream itself as it is read, checked and loaded.
//
// Input: see net_fuzz_world.hpp; the first byte is the client's nation, the second its scene.
//
// Checks: the client never crashes; when networking ended it holds no socket; while it goes on it
// has no more than one record half read outside a save stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/net_fuzz_world.hpp"
#include "network/network.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static net_fuzz_world::fixture_game g;
	if(size < net_fuzz_world::header_bytes)
		return 0;
	auto& s = net_fuzz_world::begin_input(g, sys::network_mode_type::client, data[1]);
	auto& nd = s.network_data;
	net_fuzz_world::socket_link link;
	net_fuzz_world::start_client(s, data[0], link.give_reader(), false);
	link.feed(
		data + net_fuzz_world::header_bytes, size - net_fuzz_world::header_bytes,
		[&] { network::send_and_receive_commands(s); }, [&] { return nd.socket_fd >= 0; });
	if(nd.finished) {
		if(nd.socket_fd >= 0)
			std::abort(); // ended networking holds its socket
	} else if(!nd.save_stream && nd.recv_count >= sizeof(nd.recv_buffer)) {
		std::abort(); // a record half read is never longer than the receive area
	}

	net_fuzz_world::end_input(g);
	return 0;
}
