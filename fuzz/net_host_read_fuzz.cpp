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

#include "fuzz/net_fuzz_world.hpp"
#include "network/network.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static net_fuzz_world::fixture_game g;
	if(size < net_fuzz_world::header_bytes)
		return 0;
	auto& s = net_fuzz_world::begin_input(g, sys::network_mode_type::host, data[1]);
	// The host plays the first nation; the peer the one its byte names, as a joined player.
	net_fuzz_world::socket_link link;
	auto& c = net_fuzz_world::start_host_slot(s, data[0], link.give_reader(), false);
	if(c.playing_as)
		s.container.nation.is_player_controlled.set(c.playing_as, true);

	link.feed(
		data + net_fuzz_world::header_bytes, size - net_fuzz_world::header_bytes,
		[&] { network::send_and_receive_commands(s); }, [&] { return c.socket_fd >= 0; });
	if(c.socket_fd >= 0 && !c.closing && c.recv_count >= sizeof(c.recv_buffer))
		std::abort(); // a record half read is never longer than the receive area

	net_fuzz_world::end_input(g);
	return 0;
}
