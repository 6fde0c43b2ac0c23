// Fuzz target: a host's save stream as a joining client checks, decompresses and reads it into its
// state, the fixture world built once.
//
// Input: a form byte (see save_stream_world.hpp), then the stream, or in the raw form the save
// section, which the target compresses into a stream itself.
//
// Checks: an accepted stream states its raw size in its second word and decodes to exactly that
// many bytes; a section the client refuses leaves its state as it was (the state checksum is
// unchanged); an accepted one gives a state whose own save section reads back to the same state.
// After an accepted section the state goes back to the fixture world.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/save_stream_world.hpp"
#include "network/save_stream.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "core/make_state.hpp"

namespace {

struct world {
	save_stream_world::fixture_game game;
	sys::state* state = game.state.get();
	network::checksum_bytes as_built = network::state_checksum(*state);

	void back_to_fixture() {
		game.back_to_fixture();
		as_built = network::state_checksum(*state);
	}
};

// The stream of a raw section, as the host makes it (at the fastest level).
std::vector<uint8_t> stream_of(uint8_t const* section, size_t size) {
	std::vector<uint8_t> out(size_t(sys::compressed_section_bound(size)));
	auto const* end = sys::write_compressed_section(out.data(), section, size, 1);
	out.resize(end ? size_t(end - out.data()) : 0);
	return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static world w;
	if(size < 1)
		return 0;
	std::vector<uint8_t> stream = data[0] == save_stream_world::raw_section && size > 1 ? stream_of(data + 1, size - 1)
																						 : std::vector<uint8_t>(data + 1, data + size);
	std::vector<uint8_t> section;
	if(!network::decode_save_stream(stream.data(), stream.size(), section))
		return 0;
	uint32_t raw = 0;
	std::memcpy(&raw, stream.data() + 4, sizeof(raw));
	if(stream.size() < 8 || section.size() != raw)
		std::abort();

	auto& s = *w.state;
	// SAVE_STREAM_FUZZ_TRACE set: what each decoded input became, on stderr.
	bool const trace = std::getenv("SAVE_STREAM_FUZZ_TRACE") != nullptr;
	if(!network::replace_state_from_section(s, section.data(), section.size())) {
		if(trace)
			std::fprintf(stderr, "decoded, section of %zu bytes refused\n", section.size());
		if(network::state_checksum(s) != w.as_built)
			std::abort(); // a refused section changed the state
		return 0;
	}
	// What the state now holds, written and read again, is the same state.
	auto const read = network::state_checksum(s);
	auto const sizes = sys::sizeof_save_section(s);
	std::vector<uint8_t> own(size_t(sizes.total));
	auto const* end = sys::write_save_section(own.data(), s);
	if(!network::replace_state_from_section(s, own.data(), size_t(end - own.data())) || network::state_checksum(s) != read)
		std::abort();
	if(trace)
		std::fprintf(stderr, "decoded, section of %zu bytes read\n", section.size());
	w.back_to_fixture();
	return 0;
}
