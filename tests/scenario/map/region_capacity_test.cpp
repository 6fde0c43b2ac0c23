// Regions up to the container's capacity: a real mod declares 1,525 of them (most empty, used as scope
// names); all load and a scenario file keeps them, and only a region beyond the capacity is refused.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>

#include <string>
#include <vector>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "scenario/map/map_definitions.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/game_files.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace map_region_capacity_test {

namespace {

struct regions {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	parsers::error_handler err{"region.txt"};

	regions() {
		std::string const map = "max_provinces = 5\nsea_starts = { }\n";
		parsers::token_generator gen{std::string_view(map)};
		parsers::parse_default_map_file(gen, err, ctx);
	}

	// Two states of provinces 1..4, then `count` regions: the first names provinces of both states,
	// the rest are empty.
	void read(uint32_t count) {
		std::string text = "S1 = { 1 2 }\nS2 = { 3 4 }\nR0 = { 2 3 }\n";
		for(uint32_t i = 1; i < count; ++i)
			text += "R" + std::to_string(i) + " = { }\n";
		parsers::token_generator gen{std::string_view(text)};
		parsers::parse_region_file(gen, err, ctx);
	}
};

TEST(region_capacity, a_mods_1525_regions_load) {
	regions w;
	w.read(1525);
	auto& c = w.state->container;
	EXPECT_EQ(w.err.errors(), "");
	ASSERT_EQ(c.region_size(), 1525u);
	auto const* last = w.ctx.map_of_region_names.find("R1524");
	ASSERT_NE(last, nullptr);
	EXPECT_EQ(sys::key_string(w.state->key_buffer, c.region.name[*last]), "R1524");
	EXPECT_EQ(c.region_membership_of_region(*w.ctx.map_of_region_names.find("R0")).size(), 2u);
}

// The fixture world with regions added up to the mod's count: its scenario file keeps them all.
TEST(region_capacity, a_scenario_file_keeps_1525_regions) {
	scenario_test::build_fixture w;
	{
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		ASSERT_TRUE(w.state->file_roots.add_root("."));
		sys::build_scenario(*w.state, w.err, {1836, 1, 1});
	}
	ASSERT_FALSE(w.err.fatal) << w.err.errors();
	auto& c = w.state->container;
	auto const province = dcon::province_id(1);
	while(c.region_size() < 1525) {
		auto const r = c.create_region();
		ASSERT_TRUE(r);
		c.region.name[r] = w.state->add_key_utf8("R" + std::to_string(r.index()));
	}
	auto const last = dcon::region_id(uint16_t(1525));
	ASSERT_TRUE(c.create_region_membership(province, last));

	std::vector<uint8_t> file;
	ASSERT_TRUE(sys::make_scenario_file(*w.state, 0, 1, file));
	auto loaded = sys::make_state();
	auto scratch = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*loaded, file.data(), file.size(), "regions.bin", *scratch));
	ASSERT_EQ(loaded->container.region_size(), 1525u);
	EXPECT_EQ(sys::key_string(loaded->key_buffer, loaded->container.region.name[last]), "R1524");
	ASSERT_EQ(loaded->container.region_membership_of_region(last).size(), 1u);
	for(auto m : loaded->container.region_membership_of_region(last))
		EXPECT_EQ(loaded->container.region_membership.province[m], province);
}

TEST(region_capacity, only_the_regions_beyond_4000_are_refused) {
	regions w;
	w.read(4002);
	EXPECT_EQ(w.state->container.region_size(), 4000u);
	EXPECT_EQ(w.err.errors(), "Too many regions; R4000 was not created (region.txt line 4003)\n"
		"Too many regions; R4001 was not created (region.txt line 4004)\n");
}

} // namespace

} // namespace map_region_capacity_test
