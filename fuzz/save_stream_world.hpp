// The fixture world that the save stream target and its seed generator share: built once from the
// game data folder, as a client holds it before a host's stream arrives, the two input forms, and
// the world kept with its scenario file so that a target can put it back after each input.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "scenario/build_scenario.hpp"
#include "core/make_state.hpp"
#include "platform/file_system.hpp"
#include "serialization/game_files.hpp"

namespace save_stream_world {

// The input's first byte.
enum form : uint8_t {
	as_sent = 0, // the stream as the host sends it: [u32 compressed size][u32 raw size][zstd frame]
	raw_section = 1, // the save section itself; the target compresses it into a stream, so that
	                 // mutations reach the section reader instead of stopping at the frame's checksum
};

// The fixture world built from FIXTURE_WORLD with its derived data, or null (reported) when the
// build fails.
inline std::unique_ptr<sys::state> build_fixture_world() {
	auto s = sys::make_state();
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(FIXTURE_WORLD);
	parsers::error_handler err;
	bool const rooted = s->file_roots.add_root(".");
	if(rooted)
		sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
	std::filesystem::current_path(previous);
	if(!rooted || err.fatal) {
		std::fprintf(stderr, "save stream world: the fixture world could not be built\n");
		return nullptr;
	}
	sys::fill_unsaved_data(*s);
	return s;
}

// The fixture world with its scenario file, by which a target puts it back after an input.
struct fixture_game {
	std::unique_ptr<sys::state> state = build_fixture_world();
	std::unique_ptr<sys::state> scratch = sys::make_state();
	std::vector<uint8_t> scenario_file;

	fixture_game() {
		if(!state || !sys::make_scenario_file(*state, 1, 0, scenario_file))
			std::abort();
		back_to_fixture();
	}
	void back_to_fixture() {
		if(!sys::read_scenario_file(*state, scenario_file.data(), scenario_file.size(), "fixture.bin", *scratch))
			std::abort();
		sys::fill_unsaved_data(*state);
	}
};

} // namespace save_stream_world
