// The history readers run alone over a world prepared once read each history file to the state the
// whole build reads it to, run after run.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/sections.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"

namespace history_history_readers_integration_test {

namespace {

namespace fsys = std::filesystem;

std::string read_all(fsys::path const& p) {
	std::ifstream in(p, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write_all(fsys::path const& p, std::string const& text) {
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out << text;
}

// Every record of the container but the map's, then what the readers write beside it: the unit
// names and the global flags. The whole build's map thread may still be writing the provinces'
// adjacencies and mid points when its last history step ends; no reader reads them.
std::vector<uint8_t> image_of(sys::state const& s) {
	auto const& cat = dcon::container_catalogue();
	dcon::property_mask mask;
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k)
		mask.set(k);
	// Records that carry no bit of the mask (no_bit) are left as they are.
	auto const leave_out = [&](uint16_t bit) {
		if(bit != dcon::stream::no_bit)
			mask.values[bit >> 3] &= uint8_t(~(1u << (bit & 7)));
	};
	for(uint32_t k = 0; k < cat.kind_count; ++k) {
		auto const& kind = cat.kinds[k];
		bool const map_kind = std::string_view(kind.name) == "province_adjacency";
		bool const province = std::string_view(kind.name) == "province";
		for(uint32_t r = kind.first_record; r < kind.first_record + kind.record_count; ++r) {
			auto const& rec = cat.records[r];
			if(map_kind || (province && rec.property && std::string_view(rec.property) == "mid_point"))
				leave_out(rec.bit);
		}
		if(map_kind)
			leave_out(kind.size_bit);
	}
	auto bytes = sys::write_record_stream(s, mask);
	auto append = [&](void const* p, size_t n) {
		auto const* b = static_cast<uint8_t const*>(p);
		bytes.insert(bytes.end(), b, b + n);
	};
	append(s.unit_names.text.data(), s.unit_names.text.size());
	append(s.unit_names.offsets.data(), s.unit_names.offsets.size() * sizeof(uint32_t));
	for(bool f : s.national_definitions.global_flag_variables)
		bytes.push_back(uint8_t(f));
	return bytes;
}

struct edit {
	char const* file; // empty: the world as it is
	char const* added;
};
// Each adds to one history file what its reader turns into new rows: a pop, an army with a leader, a
// province changing hands, an alliance, and a nation's prestige and its pops' literacy.
constexpr edit edits[] = {
	{"", ""},
	{"history/pops/1836.1.1/north.txt", "5 = { farmers = { culture = arnish religion = sunward size = 700 } }\n"},
	{"history/units/ARN_oob.txt",
		"leader = { name = \"Vel Arno\" date = 1835.1.1 type = land personality = steadfast background = old_guard }\n"
		"army = { name = \"Second Army\" location = 2 regiment = { name = \"2nd Guard\" type = infantry home = 1 } }\n"},
	{"history/provinces/southland/6 - Corvain.txt", "owner = BEL\ncontroller = BEL\n"},
	{"history/diplomacy/Alliances.txt", "alliance = { first = ARN second = COR start_date = 1830.1.1 end_date = 1900.1.1 }\n"},
	{"history/countries/COR - Corvania.txt", "1836.1.1 = { prestige = 15 }\nliteracy = 0.5\n"},
};

class world_copy {
public:
	test_support::temp_dir tmp;
	fsys::path root = tmp.path() / "world";
	world_copy() { fsys::copy(test_support::data_path("mini_world"), root, fsys::copy_options::recursive); }
	// The file with the edit's text added (the world as copied for an empty edit).
	void apply(edit const& e) {
		restore();
		if(*e.file == '\0')
			return;
		auto const path = root / e.file;
		originals.emplace(e.file, read_all(path));
		write_all(path, originals.at(e.file) + "\n" + e.added);
	}
	void restore() {
		for(auto const& [file, text] : originals)
			write_all(root / file, text);
		originals.clear();
	}

private:
	std::map<std::string, std::string> originals;
};

// The whole build's state as its last history reader left it, before the finish.
std::vector<uint8_t> built_image(fsys::path const& root, sys::year_month_day bookmark) {
	scenario_test::in_folder here(root);
	auto state = sys::make_state();
	EXPECT_TRUE(state->file_roots.add_root("."));
	parsers::error_handler err;
	std::vector<uint8_t> kept;
	bool seen = false;
	sys::build_options options;
	options.step_done = [&](std::string_view step) {
		if(step == "war history") {
			kept = image_of(*state);
			seen = true;
		}
	};
	sys::build_scenario(*state, err, bookmark, options);
	EXPECT_FALSE(err.fatal) << err.errors();
	EXPECT_TRUE(seen);
	return kept;
}

TEST(history_readers, each_run_reads_the_files_to_the_state_the_whole_build_reads_them_to) {
	for(auto const bookmark : {sys::year_month_day{1836, 1, 1}, sys::year_month_day{1850, 6, 1}}) {
		SCOPED_TRACE(bookmark.year);
		world_copy world;
		std::vector<std::vector<uint8_t>> built;
		for(auto const& e : edits) {
			world.apply(e);
			built.push_back(built_image(world.root, bookmark));
		}
		world.restore();
		// Every edit changes what the readers make.
		for(size_t i = 1; i < built.size(); ++i)
			EXPECT_NE(built[i], built[0]) << edits[i].file;

		scenario_test::in_folder here(world.root);
		auto state = sys::make_state();
		ASSERT_TRUE(state->file_roots.add_root("."));
		sys::history_readers readers(*state);
		parsers::error_handler prepared;
		ASSERT_TRUE(readers.prepare(prepared, bookmark)) << prepared.errors();
		// Each edit after another one and after the world as it is: every run starts from the world
		// as prepared, whatever the run before it made.
		size_t const order[] = {1, 0, 2, 3, 0, 4, 5, 1, 0};
		for(size_t i : order) {
			SCOPED_TRACE(edits[i].file);
			world.apply(edits[i]);
			parsers::error_handler err;
			ASSERT_TRUE(readers.read(err));
			EXPECT_TRUE(image_of(*state) == built[i]);
		}
		world.restore();
	}
}

TEST(history_readers, nothing_prepared_reads_nothing) {
	auto state = sys::make_state();
	sys::history_readers readers(*state);
	parsers::error_handler err;
	EXPECT_FALSE(readers.read(err));
	EXPECT_EQ(state->container.pop_size(), 0u);
}

} // namespace

} // namespace history_history_readers_integration_test
