// Writes seeds for the game file, file layout and record stream fuzz targets: small scenario and
// save files of the fuzz world, in both input forms of the game file target and as plain files,
// and its record streams. Run by the fuzz build and the test build.
#include <cstdio>
#include "core/make_state.hpp"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/game_files_world.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/sections.hpp"

namespace {

bool put(std::filesystem::path const& p, std::vector<uint8_t> const& bytes) {
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
	return bool(out);
}

std::vector<uint8_t> with_first_byte(uint8_t first, std::vector<uint8_t> const& file) {
	std::vector<uint8_t> out{ first };
	out.insert(out.end(), file.begin(), file.end());
	return out;
}

// The game file target's seeds go into `folder`, the plain files into `plain`.
bool scenario_seeds(sys::state& s, std::filesystem::path const& folder, std::filesystem::path const& plain, std::string const& name) {
	std::vector<uint8_t> file;
	sys::scenario_file_parts parts;
	if(!sys::make_scenario_file(s, 1, 0, file) || !sys::parse_scenario_file(file.data(), file.size(), parts))
		return false;
	std::vector<uint8_t> prefix(file.begin(), file.begin() + 88 + long(parts.mod_path_utf16le.size()));
	return put(folder / (name + ".bin"), with_first_byte(fuzz_world::as_written, file))
		&& put(folder / (name + "_raw.bin"), fuzz_world::raw_form(prefix, { parts.scenario_section, parts.save_section }))
		&& put(plain / (name + ".bin"), file);
}

bool save_seeds(sys::state& s, std::filesystem::path const& folder, std::filesystem::path const& plain, std::string const& name) {
	std::vector<uint8_t> file;
	sys::checksum_key scenario;
	std::memcpy(scenario.data, s.scenario_checksum.data(), 64);
	sys::save_header h;
	std::vector<uint8_t> section;
	if(!sys::make_save_file(s, "seed", 0, file) || !sys::parse_save_file(file.data(), file.size(), scenario, h, section))
		return false;
	std::vector<uint8_t> prefix(file.begin(), file.begin() + 124);
	return put(folder / (name + ".bin"), with_first_byte(fuzz_world::as_written, file))
		&& put(folder / (name + "_raw.bin"), fuzz_world::raw_form(prefix, { section }))
		&& put(plain / (name + ".bin"), file);
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: game_files_seeds <corpus folder>\n");
		return 2;
	}
	std::filesystem::path const root = argv[1];
	auto const files = root / "game_files";
	auto const plain = root / "file_headers";
	auto const streams = root / "record_stream";
	std::filesystem::create_directories(files);
	std::filesystem::create_directories(plain);
	std::filesystem::create_directories(streams);

	auto loaded = sys::make_state();
	fuzz_world::fill(*loaded, 1);
	auto other = sys::make_state();
	fuzz_world::fill(*other, 2);
	bool ok = scenario_seeds(*loaded, files, plain, "scenario") && scenario_seeds(*other, files, plain, "other_scenario");
	// Saves of the scenario the target loads: its own, and another game's under its checksum.
	other->scenario_checksum = loaded->scenario_checksum;
	ok = ok && save_seeds(*loaded, files, plain, "save") && save_seeds(*other, files, plain, "other_save");

	dcon::property_mask scenario_mask;
	dcon::property_mask save_mask;
	dcon::make_scenario_mask(scenario_mask);
	dcon::make_save_mask(save_mask);
	// The record stream target reads under the save section's rules when its first byte is odd.
	ok = ok && put(streams / "scenario_stream.bin", with_first_byte(0, sys::write_record_stream(*loaded, scenario_mask)))
		&& put(streams / "save_stream.bin", with_first_byte(1, sys::write_record_stream(*loaded, save_mask)));
	if(!ok) {
		std::fprintf(stderr, "game_files_seeds: could not write the seeds into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
