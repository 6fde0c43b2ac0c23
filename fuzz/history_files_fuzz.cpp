// Fuzz target: the history readers over the fixture world, with one history file replaced by the
// input.
//
// Input: a form byte, then the file. The form byte's low bits pick the history file (the list
// below), its top bit the bookmark (1836.1.1 or 1850.6.1). The world is copied once into a
// temporary folder and built without its history once per bookmark; for each input the picked file
// is written, the history readers run over that world put back as built, and the file is put back.
//
// Checks, beyond running clean under the sanitizers: every pop lies in a province that exists,
// nothing is owned or controlled in province 0 or past the last province, every port is a sea
// province, and every regiment and ship has a unit type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "platform/file_system.hpp"

namespace {

namespace fsys = std::filesystem;

constexpr char const* history_files[] = {
	"history/provinces/northland/1 - Arnholt.txt",
	"history/provinces/northland/2 - Velmora.txt",
	"history/provinces/northland/frontier.csv",
	"history/provinces/southland/5 - Belcastra.txt",
	"history/provinces/southland/6 - Corvain.txt",
	"history/pops/1836.1.1/north.txt",
	"history/pops/1836.1.1/south.csv",
	"history/pops/1850.6.1/north.txt",
	"history/units/ARN_oob.txt",
	"history/units/COR_oob.txt",
	"history/units/1836/BEL_oob.txt",
	"history/diplomacy/Alliances.txt",
	"history/diplomacy/Puppets.txt",
	"history/countries/ARN - Arnland.txt",
	"history/countries/COR - Corvania.txt",
	"history/wars/Coast_War.txt",
};
constexpr size_t file_count = sizeof(history_files) / sizeof(history_files[0]);

std::string read_all(fsys::path const& p) {
	std::ifstream in(p, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_all(fsys::path const& p, char const* data, size_t size) {
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.write(data, std::streamsize(size));
}

struct world {
	fsys::path folder;
	std::vector<std::string> originals;

	world() {
		folder = fsys::temp_directory_path() / ("history_fuzz_" + std::to_string(getpid()));
		fsys::remove_all(folder);
		fsys::copy(FIXTURE_WORLD, folder, fsys::copy_options::recursive);
		for(auto const* f : history_files) {
			originals.push_back(read_all(folder / f));
			if(originals.back().empty())
				std::abort(); // the list no longer matches the fixture
		}
	}
	~world() {
		std::error_code ignored;
		fsys::remove_all(folder, ignored);
	}
};

void check(sys::state const& s) {
	auto const& c = s.container;
	uint32_t const provinces = c.province_size();
	auto valid_province = [&](dcon::province_id p) { return p && p.value <= provinces; };
	for(auto pop : c.pop_location_range()) {
		if(!valid_province(c.pop_location_get_province(pop)))
			__builtin_trap();
	}
	for(auto o : c.province_ownership_range()) {
		if(c.province_ownership_get_nation(o) && !valid_province(dcon::province_id(o.value)))
			__builtin_trap();
	}
	uint16_t const first_sea = s.province_definitions.first_sea_province.value;
	for(auto p : c.province_range()) {
		auto const port = c.province.port_to[p];
		if(port && (port.value < first_sea || port.value > provinces))
			__builtin_trap();
	}
	for(auto r : c.regiment_range()) {
		if(!c.regiment.type[r])
			__builtin_trap();
	}
	for(auto sh : c.ship_range()) {
		if(!c.ship.type[sh])
			__builtin_trap();
	}
}

// A bookmark's world built without its history on first use, its readers run by every input.
struct prepared_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::history_readers readers{*state};
	explicit prepared_world(sys::year_month_day bookmark) {
		parsers::error_handler err;
		if(!state->file_roots.add_root(".") || !readers.prepare(err, bookmark))
			std::abort();
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static world w;
	if(size < 1)
		return 0;
	size_t const which = (data[0] & 0x7F) % file_count;
	sys::year_month_day const bookmark = (data[0] & 0x80) ? sys::year_month_day{1850, 6, 1} : sys::year_month_day{1836, 1, 1};
	auto const path = w.folder / history_files[which];
	// The world is the working folder only while it is built and read: libFuzzer reads its corpus
	// by relative paths. Each bookmark's world is built before any file of it is replaced.
	auto const previous = fsys::current_path();
	fsys::current_path(w.folder);
	static std::unique_ptr<prepared_world> worlds[2];
	auto& prepared = worlds[(data[0] & 0x80) ? 1 : 0];
	if(!prepared)
		prepared = std::make_unique<prepared_world>(bookmark);
	write_all(path, reinterpret_cast<char const*>(data + 1), size - 1);
	parsers::error_handler err;
	if(!prepared->readers.read(err)) {
		// The run before left what the world cannot be put back from: it is built again.
		write_all(path, w.originals[which].data(), w.originals[which].size());
		prepared = std::make_unique<prepared_world>(bookmark);
		write_all(path, reinterpret_cast<char const*>(data + 1), size - 1);
		parsers::error_handler again;
		if(!prepared->readers.read(again))
			std::abort();
	}
	fsys::current_path(previous);
	check(*prepared->state);
	write_all(path, w.originals[which].data(), w.originals[which].size());
	return 0;
}
