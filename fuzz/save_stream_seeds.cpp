// Writes seeds for the save stream target: the fixture world's save stream as a host sends it, and
// its save section in the raw form, at the start and after some days of play. Run by every build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game_loop.hpp"
#include "fuzz/save_stream_world.hpp"
#include "network/save_stream.hpp"
#include "serialization/sections.hpp"
#include "core/network/network_state.hpp"
#include "simulation/game_day.hpp"

namespace {

bool put(std::filesystem::path const& p, uint8_t form, uint8_t const* bytes, size_t size) {
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.put(char(form));
	out.write(reinterpret_cast<char const*>(bytes), std::streamsize(size));
	return bool(out);
}

bool seeds_of(sys::state& s, std::filesystem::path const& folder, std::string const& name) {
	if(!network::prepare_save_for_transfer(s))
		return false;
	auto const& nd = s.network_data;
	auto const sizes = sys::sizeof_save_section(s);
	std::vector<uint8_t> section(size_t(sizes.total));
	auto const* end = sys::write_save_section(section.data(), s);
	return put(folder / (name + "_stream.bin"), save_stream_world::as_sent, nd.current_save_buffer.data(), nd.current_save_length)
		&& put(folder / (name + "_raw.bin"), save_stream_world::raw_section, section.data(), size_t(end - section.data()));
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: save_stream_seeds <folder>\n");
		return 2;
	}
	std::filesystem::path const folder = argv[1];
	std::filesystem::create_directories(folder);
	auto s = save_stream_world::build_fixture_world();
	bool ok = s && seeds_of(*s, folder, "start");
	// A month of play: markets, pops and computer players have moved the state on.
	if(ok) {
		for(int i = 0; i < 31; ++i)
			sys::single_game_tick(*s);
		ok = seeds_of(*s, folder, "month");
	}
	if(!ok) {
		std::fprintf(stderr, "save_stream_seeds: could not write the seeds into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
