// Fuzz target: the host's reading of a newcomer from its first byte, the fixture world built once:
// the client handshake (the password's keyed hash, the name the host holds for it, the seat it
// gets), the join it completes in the host's scene, and the records that follow.
//
// Input: see net_fuzz_world.hpp; the first byte is the nation the host offered in its handshake, the
// second the host's scene; then the bytes as the newcomer sends them, its handshake first. The
// host's password is 16 zero bytes, as in the games the seeds come from.
//
// Checks: the host never crashes nor reads past a unit; a slot whose join it completed holds no
// password byte, a name that ends inside its block and is not the host player's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/net_fuzz_world.hpp"
#include "network/network.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static net_fuzz_world::fixture_game g;
	if(size < net_fuzz_world::header_bytes)
		return 0;
	auto& s = net_fuzz_world::begin_input(g, sys::network_mode_type::host, data[1]);
	auto& nd = s.network_data;
	net_fuzz_world::socket_link link;
	auto& c = net_fuzz_world::start_host_slot(s, data[0], link.give_reader(), true);
	net_fuzz_world::copy_name(nd.player_name, "Host");
	// A fixed key: every input meets the same hash of the zero password.
	for(size_t i = 0; i < nd.password_key.size(); ++i)
		nd.password_key[i] = uint8_t(i + 1);
	std::array<uint8_t, 16> const no_password{};
	nd.password_hash = network::password_hash(nd.password_key, no_password.data());

	link.feed(
		data + net_fuzz_world::header_bytes, size - net_fuzz_world::header_bytes,
		[&] { network::send_and_receive_commands(s); }, [&] { return c.socket_fd >= 0; });
	if(c.socket_fd >= 0) {
		if(c.handshake && c.recv_count >= network::client_handshake_size)
			std::abort(); // a handshake half read is never longer than the handshake
		if(!c.handshake && !c.closing && c.recv_count >= sizeof(c.recv_buffer))
			std::abort(); // a record half read is never longer than the receive area
		if(!c.handshake) {
			auto const* hs = c.hshake_buffer.data();
			for(size_t i = 48; i < 64; ++i)
				if(hs[i] != 0)
					std::abort(); // the password stays in memory
			if(hs[47] != 0 || std::memcmp(hs, nd.player_name.data(), nd.player_name.size()) == 0)
				std::abort(); // a name without its end, or the host player's
		}
	}

	net_fuzz_world::end_input(g);
	return 0;
}
