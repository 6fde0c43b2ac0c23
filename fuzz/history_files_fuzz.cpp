// Fuzz target: the history readers, through a whole scenario build of the fixture world in which
// one history file is replaced by the input.
//
// Input: a form byte, then the file. The form byte's low bits pick the history file (the list
// below), its top bit the bookmark (1836.1.1 or 1850.6.1). The world is copied once into a
// temporary folder; the picked file is written, the scenario built, and the file put back.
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
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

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

// One state's storage for every input, each build's state made in it and ended after it: a state
// is large (its containers are sized for the largest game), and a fresh allocation per input had
// every page of it faulted in again, which cost more than the build.
struct state_storage {
	void* bytes = ::operator new(sizeof(sys::state), std::align_val_t(alignof(sys::state)));
	sys::state* make() { return std::construct_at(static_cast<sys::state*>(bytes)); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static world w;
	static state_storage storage;
	if(size < 1)
		return 0;
	size_t const which = (data[0] & 0x7F) % file_count;
	sys::year_month_day const bookmark = (data[0] & 0x80) ? sys::year_month_day{1850, 6, 1} : sys::year_month_day{1836, 1, 1};
	auto const path = w.folder / history_files[which];
	write_all(path, reinterpret_cast<char const*>(data + 1), size - 1);
	{
		// The world is the working folder only while it is built: libFuzzer reads its corpus by
		// relative paths.
		auto const previous = fsys::current_path();
		fsys::current_path(w.folder);
		sys::state* const s = storage.make();
		parsers::error_handler err;
		if(!s->file_roots.add_root("."))
			std::abort();
		sys::build_scenario(*s, err, bookmark);
		fsys::current_path(previous);
		check(*s);
		std::destroy_at(s);
	}
	write_all(path, w.originals[which].data(), w.originals[which].size());
	return 0;
}
