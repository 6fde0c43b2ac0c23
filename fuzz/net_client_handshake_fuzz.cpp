// Fuzz target: a client's reading of its host from the first byte, the fixture world built once:
// the server handshake (the scenario found by its checksum, the state checksum, the seed, the nation
// the client is given), then the records and save streams that follow.
//
// Input: see net_fuzz_world.hpp; the first byte is the client's nation before the handshake, the
// second its scene; then the bytes as the host sends them, its handshake first. The documents
// folder is empty: a scenario other than the fixture's is never found.
//
// Checks: the client never crashes; when networking ended it holds no socket; once the handshake is
// done its password is gone from memory and its nation is one that exists, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/net_fuzz_world.hpp"
#include "network/network.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static net_fuzz_world::fixture_game g;
	static net_fuzz_world::empty_documents const documents;
	if(size < net_fuzz_world::header_bytes)
		return 0;
	auto& s = net_fuzz_world::begin_input(g, sys::network_mode_type::client, data[1]);
	auto& nd = s.network_data;
	net_fuzz_world::socket_link link;
	net_fuzz_world::start_client(s, data[0], link.give_reader(), true);
	nd.password.fill('p');
	net_fuzz_world::copy_name(nd.player_name, "Client");
	link.feed(
		data + net_fuzz_world::header_bytes, size - net_fuzz_world::header_bytes,
		[&] { network::send_and_receive_commands(s); }, [&] { return nd.socket_fd >= 0; });
	if(nd.finished) {
		if(nd.socket_fd >= 0)
			std::abort(); // ended networking holds its socket
	} else if(nd.handshake && nd.recv_count >= network::server_handshake_size) {
		std::abort(); // a handshake half read is never longer than the handshake
	}
	if(!nd.handshake) {
		for(auto b : nd.password)
			if(b != 0)
				std::abort(); // the password stays in memory after it left
		if(s.local_player_nation && !s.container.nation_is_valid(s.local_player_nation))
			std::abort();
	}

	net_fuzz_world::end_input(g);
	return 0;
}
