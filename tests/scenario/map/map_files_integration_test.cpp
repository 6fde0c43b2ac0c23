// The fixture world's map files and modifier files, read in the builder's order: the province table,
// colours, adjacencies, terrain, states, continents, climates and the modifier rows its README lists.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>

#include <string>

#include "core/state.hpp"
#include "scenario/map/map_definitions.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/scripted/static_modifiers.hpp"
#include "tests/support/temp_dir.hpp"

namespace map_map_files_integration_test {

namespace {

struct mini_world_map : ::testing::Test {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	parsers::error_handler err;
	std::vector<std::string> texts; // kept alive: pending blocks point into them

	std::string const& load(std::string_view relative) {
		err.file_name = std::string(relative.substr(relative.rfind('/') + 1));
		texts.push_back(test_support::read_file(test_support::data_path(std::string("mini_world/") + std::string(relative))));
		EXPECT_FALSE(texts.back().empty()) << relative;
		return texts.back();
	}
	void text_file(std::string_view relative, void (*parse)(parsers::token_generator&, parsers::error_handler&, parsers::scenario_building_context&)) {
		auto const& text = load(relative);
		parsers::token_generator gen{std::string_view(text)};
		parse(gen, err, ctx);
	}
	void csv_file(std::string_view relative, void (*read)(char const*, char const*, parsers::error_handler&, parsers::scenario_building_context&)) {
		auto const& text = load(relative);
		read(text.data(), text.data() + text.size(), err, ctx);
	}
	void SetUp() override {
		text_file("map/default.map", parsers::parse_default_map_file);
		csv_file("map/definition.csv", parsers::read_province_definitions);
		csv_file("map/adjacencies.csv", parsers::read_adjacencies);
		parsers::apply_colour_aliases(ctx);
		text_file("common/nationalvalues.txt", parsers::parse_nationalvalues_file);
		text_file("common/triggered_modifiers.txt", parsers::parse_triggered_modifiers_file);
		text_file("common/static_modifiers.txt", parsers::parse_static_modifiers_file);
		text_file("common/event_modifiers.txt", parsers::parse_event_modifiers_file);
		text_file("map/terrain.txt", parsers::parse_terrain_file);
		text_file("map/region.txt", parsers::parse_region_file);
		text_file("map/continent.txt", parsers::parse_continent_file);
		text_file("map/climate.txt", parsers::parse_climate_file);
	}
	dcon::province_id province(int32_t file_number) {
		return ctx.original_id_to_prov_id_map[size_t(file_number)];
	}
	dcon::modifier_id modifier(std::string_view name) {
		auto const* id = ctx.map_of_modifiers.find(name);
		return id ? *id : dcon::modifier_id{};
	}
};

TEST_F(mini_world_map, reads_without_a_report) {
	EXPECT_EQ(err.errors(), "");
	EXPECT_EQ(err.warnings(), "");
	EXPECT_FALSE(err.fatal);
}

TEST_F(mini_world_map, province_table_puts_land_first) {
	EXPECT_EQ(state->container.province_size(), 8u);
	std::vector<uint16_t> map;
	for(auto p : ctx.original_id_to_prov_id_map)
		map.push_back(p.value);
	EXPECT_EQ(map, (std::vector<uint16_t>{0, 1, 2, 3, 7, 4, 5, 6, 8}));
	EXPECT_EQ(ctx.province_origins, (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 4, 8}));
	EXPECT_EQ(state->province_definitions.first_sea_province, dcon::province_id{7});
	for(int f = 1; f <= 8; ++f)
		EXPECT_EQ(sys::key_string(state->key_buffer, state->container.province.name[province(f)]), "PROV" + std::to_string(f));
}

TEST_F(mini_world_map, colours_adjacencies_and_canal) {
	auto colour = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
	struct {
		int32_t number;
		uint32_t colour;
	} const colours[] = {{1, colour(10, 20, 200)}, {2, colour(20, 40, 200)}, {3, colour(200, 30, 30)}, {4, colour(5, 60, 220)},
		{5, colour(210, 80, 40)}, {6, colour(40, 200, 60)}, {7, colour(120, 120, 120)}, {8, colour(0, 30, 150)}};
	EXPECT_EQ(ctx.province_by_colour.size(), 8u);
	for(auto const& c : colours) {
		auto const* p = ctx.province_by_colour.find(c.colour);
		ASSERT_TRUE(p) << c.number;
		EXPECT_EQ(*p, province(c.number));
	}
	auto& container = state->container;
	auto type = [&](int a, int b) { return container.province_adjacency.type[container.find_province_adjacency(province(a), province(b))]; };
	EXPECT_EQ(container.province_adjacency_size(), 3u);
	EXPECT_EQ(type(1, 5), 0x10);
	EXPECT_EQ(type(2, 3), 0x08);
	EXPECT_EQ(type(4, 8), 0x18);
	auto const& pd = state->province_definitions;
	ASSERT_EQ(pd.canals.size(), 1u);
	EXPECT_EQ(pd.canals[0], container.find_province_adjacency(province(4), province(8)));
	EXPECT_EQ(pd.canal_provinces, (std::vector<dcon::province_id>{province(6)}));
	EXPECT_EQ(ctx.impassable_provinces, (std::vector<dcon::province_id>{province(7)}));
}

TEST_F(mini_world_map, terrain_states_continent_and_climates) {
	auto& container = state->container;
	EXPECT_EQ(ctx.terrain_by_image_index[5], modifier("plains"));
	EXPECT_EQ(ctx.terrain_by_image_index[6], modifier("hills"));
	EXPECT_EQ(ctx.terrain_by_image_index[7], modifier("mountain"));
	EXPECT_EQ(ctx.terrain_colour_by_image_index[6], 140u | 120u << 8 | 80u << 16);
	EXPECT_EQ(ctx.ocean_terrain, modifier("ocean"));

	EXPECT_EQ(container.state_definition_size(), 4u);
	EXPECT_EQ(container.region_size(), 0u);
	EXPECT_EQ(container.province_get_state(province(2)), *ctx.map_of_state_names.find("ARN_1"));
	EXPECT_EQ(container.province_get_state(province(7)), *ctx.map_of_state_names.find("COR_1"));
	EXPECT_FALSE(container.province_get_state(province(4)));

	auto const europe = modifier("europe");
	EXPECT_EQ(state->province_definitions.europe, europe);
	auto const temperate = modifier("temperate");
	auto const cold = modifier("cold");
	for(int f : {1, 2, 3, 5, 6, 7})
		EXPECT_EQ(container.province.continent[province(f)], europe) << f;
	for(int f : {1, 2, 5, 6})
		EXPECT_EQ(container.province.climate[province(f)], temperate) << f;
	for(int f : {3, 7})
		EXPECT_EQ(container.province.climate[province(f)], cold) << f;
	EXPECT_FALSE(container.province.continent[province(4)]);
	// The value blocks come first; the province blocks leave them in place.
	EXPECT_EQ(container.modifier.province_values[temperate].offsets[0], 30);
	EXPECT_EQ(container.modifier.province_values[cold].offsets[1], 1);
}

TEST_F(mini_world_map, modifier_files) {
	auto const& nd = state->national_definitions;
	auto const& m = state->container.modifier;
	EXPECT_EQ(m.icon[modifier("nv_equality")], 2);
	ASSERT_EQ(nd.triggered_modifiers.size(), 1u);
	EXPECT_EQ(nd.triggered_modifiers[0].modifier, modifier("harbour_boom"));
	EXPECT_EQ(ctx.triggered_modifiers.size(), 1u);
	for(auto const& row : parsers::static_modifier_table)
		EXPECT_EQ(nd.*row.member, modifier(row.name)) << row.name;
	for(auto const& row : parsers::static_modifier_table)
		EXPECT_TRUE(nd.*row.member) << row.name;
	EXPECT_EQ(m.icon[nd.bad_debter], 10);
	EXPECT_EQ(m.icon[modifier("good_harvest")], 4);
}

} // namespace

} // namespace map_map_files_integration_test
