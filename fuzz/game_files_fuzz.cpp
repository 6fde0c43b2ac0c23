// Fuzz target: whole scenario and save files loaded into a game state that holds a scenario.
//
// Input: a form byte (see game_files_world.hpp), then the file; a file whose header states the
// scenario version is read as a scenario file, any other as a save of the loaded scenario. In
// the raw-sections form the target compresses the sections itself, so that mutations reach the
// section readers instead of stopping at the frames' checksums; the fuzz build also takes the
// record stream digest of what it reads (ENGINE_FUZZ_DIGEST_FROM_INPUT).
//
// Checks: a refused file leaves the state as it was (both sections, the derived records, the
// roots and the file bookkeeping compare equal); an accepted file reads idempotently: what the
// state then writes, read again and written again, gives the same bytes (the timestamp is fixed
// and the freshly drawn game seed cleared for both writes). The state goes back to the loaded
// scenario after every accepted file.
#include <cstddef>
#include "core/make_state.hpp"
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/game_files_world.hpp"
#include "serialization/byte_io.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/file_headers.hpp"
#include "tests/serialization/state_image.hpp"

namespace {

struct world {
	std::unique_ptr<sys::state> target = sys::make_state();
	std::unique_ptr<sys::state> scratch = sys::make_state();
	std::vector<uint8_t> scenario_file;
	// The state's image as the loaded scenario: a refused file must leave it so. Taken again only
	// after the state was read back, not for every input (writing the image is most of what a
	// refused input costs).
	state_test::state_image loaded;

	world() {
		auto built = sys::make_state();
		fuzz_world::fill(*built, 1);
		if(!sys::make_scenario_file(*built, 1, 0, scenario_file))
			__builtin_trap();
		back_to_scenario();
	}
	void back_to_scenario() {
		if(!sys::read_scenario_file(*target, scenario_file.data(), scenario_file.size(), "base.bin", *scratch))
			__builtin_trap();
		loaded = state_test::image_of(*target);
	}
};

world& the_world() {
	static world w;
	return w;
}

bool states_scenario_version(uint8_t const* data, size_t size) {
	uint32_t version = 0;
	if(size < 8)
		return false;
	std::memcpy(&version, data + 4, 4);
	return version == sys::scenario_file_version;
}

// Compresses the raw sections of the raw-sections form into a file; false when the input does not
// have that layout.
bool compress_raw_sections(uint8_t const* data, size_t size, std::vector<uint8_t>& out) {
	bool const scenario = states_scenario_version(data, size);
	sys::byte_reader in(data, data + size);
	uint32_t length = 0;
	if(!in.value(length) || !in.skip(length))
		return false;
	if(scenario) {
		uint32_t units = 0;
		if(!in.value(units) || !in.skip(size_t(units) * 2))
			return false;
	}
	out.assign(data, in.pos);
	for(int i = 0; i < (scenario ? 2 : 1); ++i) {
		uint32_t raw = 0;
		if(!in.value(raw))
			return false;
		auto section = in.view(raw);
		if(!section)
			return false;
		size_t const at = out.size();
		out.resize(at + size_t(sys::compressed_section_bound(raw)));
		auto end = sys::write_compressed_section(out.data() + at, section, raw, 1);
		if(!end)
			return false;
		out.resize(size_t(end - out.data()));
	}
	return true;
}

bool read_file(world& w, bool scenario, std::vector<uint8_t> const& file) {
	return scenario ? sys::read_scenario_file(*w.target, file.data(), file.size(), "fuzz.bin", *w.scratch)
					: sys::read_save_file(*w.target, file.data(), file.size(), "fuzz.bin", *w.scratch);
}

bool write_file(world& w, bool scenario, std::vector<uint8_t>& out) {
	w.target->game_seed = 0;
	return scenario ? sys::make_scenario_file(*w.target, w.target->scenario_counter, 0, out)
					: sys::make_save_file(*w.target, "fuzz", 0, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	if(size < 1)
		return 0;
	auto& w = the_world();
	std::vector<uint8_t> file;
	if(data[0] != fuzz_world::raw_sections || !compress_raw_sections(data + 1, size - 1, file))
		file.assign(data + 1, data + size);
	bool const scenario = states_scenario_version(file.data(), file.size());

	if(!read_file(w, scenario, file)) {
		if(!(state_test::image_of(*w.target) == w.loaded))
			__builtin_trap(); // a refused file changed the state
		return 0;
	}
	std::vector<uint8_t> first;
	std::vector<uint8_t> second;
	if(!write_file(w, scenario, first))
		__builtin_trap();
	if(!read_file(w, scenario, first))
		__builtin_trap(); // what an accepted file left is refused when written and read again
	if(!write_file(w, scenario, second) || first != second)
		__builtin_trap(); // reading is not idempotent
	w.back_to_scenario();
	return 0;
}
