// The map definition files on small texts: the province table, colours, adjacencies and canals,
// terrain, states and regions, continents and climates, with their exact reports.
#include "scenario/map/map_definitions.hpp"
#include "core/make_state.hpp"
#include <memory>

#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "parsing/definitions/colours.hpp"
#include "parsing/text/csv_lines.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "core/map_state.hpp"

namespace map_map_definitions_test {

namespace {

struct map_fixture : ::testing::Test {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	parsers::error_handler err{"map.txt"};

	template<typename F>
	void run(F&& parse, std::string const& text) {
		parsers::token_generator gen{std::string_view(text)};
		parse(gen, err, ctx);
	}
	void csv(void (*reader)(char const*, char const*, parsers::error_handler&, parsers::scenario_building_context&), std::string const& text) {
		reader(text.data(), text.data() + text.size(), err, ctx);
	}
	std::string_view text_of(dcon::text_key k) {
		return sys::key_string(state->key_buffer, k);
	}
	dcon::province_id province(int32_t file_number) {
		return ctx.original_id_to_prov_id_map[size_t(file_number)];
	}
	// max_provinces = n + 1, sea_starts as given.
	void provinces(int n, std::string const& seas = "") {
		run(parsers::parse_default_map_file, "max_provinces = " + std::to_string(n + 1) + "\nsea_starts = { " + seas + " }\n");
	}
	uint8_t adjacency_type(int32_t a, int32_t b) {
		auto row = state->container.find_province_adjacency(province(a), province(b));
		return row ? state->container.province_adjacency.type[row] : 0xFF;
	}
	dcon::modifier_id modifier(std::string_view name) {
		auto const* id = ctx.map_of_modifiers.find(name);
		return id ? *id : dcon::modifier_id{};
	}
};

// ---- default.map ----

TEST_F(map_fixture, land_rows_come_before_sea_rows) {
	run(parsers::parse_default_map_file, "max_provinces = 5\nsea_starts = { 2 4 4 }\nborder_heights = { 1 }\ndefinitions = \"x.csv\"\n");
	EXPECT_EQ(state->container.province_size(), 4u);
	std::vector<uint16_t> map;
	for(auto p : ctx.original_id_to_prov_id_map)
		map.push_back(p.value);
	EXPECT_EQ(map, (std::vector<uint16_t>{0, 1, 3, 2, 4}));
	EXPECT_EQ(ctx.province_origins, (std::vector<int32_t>{1, 3, 2, 4}));
	EXPECT_EQ(state->province_definitions.first_sea_province, dcon::province_id{3});
	EXPECT_EQ(text_of(state->container.province.name[dcon::province_id{2}]), "PROV3");
	EXPECT_EQ(err.errors(), "");
}

TEST_F(map_fixture, default_map_reports) {
	run(parsers::parse_default_map_file,
		"sea_starts = { 1 }\nmax_provinces = 0\nmax_provinces = 99999\nmax_provinces = 5\nmax_provinces = 7\n"
		"sea_starts = { 5 0 -3 x }\nborder_heights = 3\nclimate = \"c.txt\"\n");
	EXPECT_EQ(state->container.province_size(), 4u);
	EXPECT_EQ(state->province_definitions.first_sea_province, dcon::province_id{5});
	EXPECT_EQ(err.errors(), "Province id 1 is too large (map.txt line 1)\n"
		"max_provinces 0 is not between 1 and 17001 (map.txt line 2)\n"
		"max_provinces 99999 is not between 1 and 17001 (map.txt line 3)\n"
		"max_provinces 7 is given a second time (map.txt line 5)\n"
		"Province id 5 is too large (map.txt line 6)\n"
		"Province id 0 is too large (map.txt line 6)\n"
		"Province id -3 is too large (map.txt line 6)\n"
		"tried to parse  x as an integer on line 6 of file map.txt\n"
		"Province id 0 is too large (map.txt line 6)\n"
		"unexpected value key border_heights found on line 7 of file map.txt\n"
		"unexpected value key climate found on line 8 of file map.txt\n");
}

TEST_F(map_fixture, a_map_without_provinces_has_first_sea_province_one) {
	run(parsers::parse_default_map_file, "max_provinces = 1\n");
	EXPECT_EQ(state->container.province_size(), 0u);
	EXPECT_EQ(state->province_definitions.first_sea_province, dcon::province_id{1});
}

// ---- definition.csv ----

TEST_F(map_fixture, province_colours) {
	provinces(4, "4");
	csv(parsers::read_province_definitions, "1;10;20;30;first\r\n# comment\r\n\r\n2;256;-1;7;x;y\r\n0;1;1;1\n"
		"-2;1;1;1\n9;1;1;1\n3;10;20\n4;10;20;30\n;5;5;5\n");
	auto colour = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
	// The first line is a header whatever it holds: (10, 20, 30) is province 4's, from the later line.
	EXPECT_EQ(*ctx.province_by_colour.find(colour(0, 255, 7)), province(2));
	EXPECT_EQ(*ctx.province_by_colour.find(colour(10, 20, 0)), province(3));
	EXPECT_EQ(*ctx.province_by_colour.find(colour(10, 20, 30)), province(4));
	EXPECT_EQ(ctx.province_by_colour.size(), 3u);
	EXPECT_EQ(err.errors(), "Province id -2 is too large (map.txt)\n"
		"Province id 9 is too large (map.txt)\n"
		"tried to parse   as an integer on line 0 of file map.txt\n");
}

TEST_F(map_fixture, colour_aliases_give_the_missing_colour_the_province_of_the_present_one) {
	provinces(3);
	auto colour = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
	ctx.province_by_colour.insert_or_assign(colour(240, 208, 1), province(1));
	ctx.province_by_colour.insert_or_assign(colour(128, 65, 96), province(2));
	ctx.province_by_colour.insert_or_assign(colour(128, 65, 97), province(3));
	ctx.province_by_colour.insert_or_assign(colour(247, 248, 245), province(3));
	parsers::apply_colour_aliases(ctx);
	EXPECT_EQ(*ctx.province_by_colour.find(colour(240, 208, 0)), province(1));
	EXPECT_EQ(*ctx.province_by_colour.find(colour(128, 65, 96)), province(2)); // present: kept
	EXPECT_EQ(*ctx.province_by_colour.find(colour(89, 202, 202)), province(3)); // fourth pair, the third had no source
	EXPECT_FALSE(ctx.province_by_colour.contains(colour(94, 53, 41)));
}

// ---- adjacencies.csv ----

TEST_F(map_fixture, adjacency_rows_and_canals) {
	provinces(8, "4 8");
	csv(parsers::read_adjacencies, "From;To;Type;Through;Data;Comment\n"
		"1;5;sea;4;0;x\n2;3;IMPASSABLE;0;0\n4;8;canal;6;3\n7;0;impassable;0;0\n6;0;sea;0;0\n1;2;land;0;0\n"
		"2;5;sea;0;0\n2;5;impassable;0;0\n-1;-1;;-1;-1\n");
	EXPECT_EQ(adjacency_type(1, 5), 0x10);
	EXPECT_EQ(adjacency_type(2, 3), 0x08);
	EXPECT_EQ(adjacency_type(4, 8), 0x18);
	EXPECT_EQ(adjacency_type(2, 5), 0x08);
	EXPECT_EQ(adjacency_type(1, 2), 0xFF);
	EXPECT_EQ(state->container.province_adjacency_size(), 4u);
	auto const& pd = state->province_definitions;
	ASSERT_EQ(pd.canals.size(), 3u);
	EXPECT_FALSE(pd.canals[0]);
	EXPECT_EQ(pd.canals[2], state->container.find_province_adjacency(province(4), province(8)));
	ASSERT_EQ(pd.canal_provinces.size(), 3u);
	EXPECT_EQ(pd.canal_provinces[2], province(6));
	EXPECT_EQ(ctx.impassable_provinces, (std::vector<dcon::province_id>{province(7)}));
	EXPECT_EQ(err.errors(), "");
}

TEST_F(map_fixture, a_canal_keeps_its_row_when_a_later_line_replaces_another_pair) {
	provinces(8, "4 8");
	csv(parsers::read_adjacencies, "h\n1;2;sea;0;0\n4;8;canal;6;1\n1;2;impassable;0;0\n");
	auto const canal = state->province_definitions.canals[0];
	EXPECT_EQ(state->container.province_adjacency.type[canal], 0x18);
	EXPECT_EQ(state->container.find_province_adjacency(province(4), province(8)), canal);
	EXPECT_EQ(adjacency_type(1, 2), 0x08);
}

TEST_F(map_fixture, bad_canal_and_province_numbers) {
	provinces(8, "4 8");
	csv(parsers::read_adjacencies, "h\n4;8;canal;6;0\n4;8;canal;6;4000000000\n4;8;canal;6;70000\n4;8;canal;99;2\n"
		"12;1;sea;0;0\n1;12;sea;0;0\n12;0;impassable;0;0\n");
	// The adjacency stays a canal row, but only canal 2 (with no through province) is listed.
	EXPECT_EQ(adjacency_type(4, 8), 0x18);
	ASSERT_EQ(state->province_definitions.canals.size(), 2u);
	EXPECT_TRUE(state->province_definitions.canals[1]);
	EXPECT_FALSE(state->province_definitions.canal_provinces[1]);
	EXPECT_EQ(err.errors(), "Canal in 4 is invalid (map.txt)\n"
		"Canal in 4 is invalid (map.txt)\n"
		"Canal in 4 is invalid (map.txt)\n"
		"Province id 99 is too large (map.txt)\n"
		"Province id 12 is too large (map.txt)\n"
		"Province id 12 is too large (map.txt)\n"
		"Province id 12 is too large (map.txt)\n");
}

TEST(csv_lines, fields_line_ends_and_comment_lines) {
	std::string const text = "1;2\r\n\r\n;;;\r# c\n# d\n 5;6;7;8;9;10\n\"a;b\";x";
	std::vector<std::array<std::string_view, 4>> calls;
	char const* p = text.data();
	char const* const end = text.data() + text.size();
	while(p < end)
		p = parsers::split_csv_line<4>(p, end, [&](std::array<std::string_view, 4> const& f) { calls.push_back(f); });
	using line = std::array<std::string_view, 4>;
	EXPECT_EQ(calls, (std::vector<line>{{"1", "2", "", ""}, {"", "", "", ""}, {" 5", "6", "7", "8"}, {"\"a", "b\"", "x", ""}}));
	std::string const header_only = "province;red\r\n# x\r\n";
	EXPECT_EQ(parsers::next_csv_line(header_only.data(), header_only.data() + header_only.size()),
		header_only.data() + header_only.size());
}

TEST(colour_blocks, integer_colours_keep_the_low_byte_of_the_last_three_values) {
	struct {
		char const* text;
		uint32_t color;
	} const cases[] = {
		{"255 0 128 }", 255u | 128u << 16}, {"}", 0}, {"7 }", 7u << 16}, {"10 20 }", 10u << 8 | 20u << 16},
		{"1 2 3 4 }", 2u | 3u << 8 | 4u << 16}, {"300 -1 0 }", 44u | 255u << 8}, {"0.5 0.8 1.0 }", 1u << 16},
	};
	for(auto const& c : cases) {
		int dummy = 0;
		parsers::error_handler err("c.txt");
		parsers::token_generator gen{std::string_view(c.text)};
		EXPECT_EQ(parsers::parse_color(gen, err, dummy), c.color) << c.text;
		EXPECT_EQ(err.errors(), "") << c.text;
	}
	parsers::error_handler err("c.txt");
	parsers::token_generator gen{std::string_view("red 10 20 }")};
	int dummy = 0;
	EXPECT_EQ(parsers::parse_color(gen, err, dummy), 10u << 8 | 20u << 16);
	EXPECT_EQ(err.errors(), "tried to parse  red as an integer on line 1 of file c.txt\n");
}

TEST(colour_blocks, fractional_colours_are_truncated_and_not_masked) {
	struct {
		char const* text;
		uint32_t color;
	} const cases[] = {
		{"1 1 1 }", 255u | 255u << 8 | 255u << 16}, {"0 0 0 }", 0}, {"}", 0}, {"0.5 0 0 }", 127u},
		{"0.2 0.4 0.6 }", 51u | 102u << 8 | 153u << 16}, {"1 }", 255u << 16}, {"0.1 0.2 0.3 0.4 }", 51u | 76u << 8 | 102u << 16},
		{"2 0 0 }", 510u},
	};
	for(auto const& c : cases) {
		parsers::error_handler err("c.txt");
		parsers::token_generator gen{std::string_view(c.text)};
		EXPECT_EQ(parsers::parse_fractional_color(gen, err), c.color) << c.text;
		EXPECT_EQ(err.errors(), "") << c.text;
	}
	parsers::error_handler err("c.txt");
	parsers::token_generator gen{std::string_view("r = 0.5 0.1 0.2 0.3 }")};
	EXPECT_EQ(parsers::parse_fractional_color(gen, err), 25u | 51u << 8 | 76u << 16);
	EXPECT_EQ(err.errors(), "unexpected value key r found on line 1 of file c.txt\n");
}

// ---- terrain.txt ----

TEST_F(map_fixture, terrain_types_and_palette) {
	ctx.gfx_context.map_of_names.emplace("GFX_terrainimg_hills", dcon::gfx_object_id{7});
	run(parsers::parse_terrain_file,
		"early = { type = plains color = { 3 } }\n"
		"terrain = 5\n"
		"categories = {\n"
		" plains = { color = { 10 20 30 } movement_cost = 1.5 is_water = yes tree = 3 icon = 2 }\n"
		" hills = { COLOR = { 1 2 3 } defence = 1 colour = { 1 } color = 4 }\n"
		" bad = 3\n"
		"}\n"
		"m1 = { type = plains color = { 9 5 } priority = 1 has_texture = yes }\n"
		"m2 = { type = hills color = { 254 } }\n"
		"m3 = { type = nowhere color = { 6 } }\n"
		"m4 = { type = hills color = { 64 } }\n");
	auto const plains = modifier("plains");
	auto const hills = modifier("hills");
	ASSERT_TRUE(plains && hills);
	auto const& m = state->container.modifier;
	EXPECT_EQ(m.icon[plains], 2);
	EXPECT_EQ(m.province_values[plains].offsets[0], 42);
	EXPECT_EQ(m.province_values[plains].values[0], 1.5f);
	EXPECT_EQ(text_of(m.desc[plains]), "plains_desc");
	EXPECT_EQ(ctx.map_of_terrain_types.find("plains")->colour, 10u | 20u << 8 | 30u << 16);
	EXPECT_EQ(ctx.map_of_terrain_types.find("hills")->colour, 1u | 2u << 8 | 3u << 16);
	EXPECT_EQ(ctx.terrain_by_image_index[5], plains);
	EXPECT_EQ(ctx.terrain_colour_by_image_index[5], 10u | 20u << 8 | 30u << 16);
	EXPECT_FALSE(ctx.terrain_by_image_index[3]);
	EXPECT_FALSE(ctx.terrain_by_image_index[6]);
	EXPECT_EQ(ctx.ocean_terrain, hills);
	EXPECT_EQ(state->province_definitions.terrain_gfx.size(), 1u);
	EXPECT_EQ(state->province_definitions.terrain_gfx.at(hills), dcon::gfx_object_id{7});
	EXPECT_EQ(err.errors(), "unexpected group key colour found on line 5 of file map.txt\n"
		"unexpected value key color found on line 5 of file map.txt\n"
		"unexpected value key bad found on line 6 of file map.txt\n");
}

// ---- region.txt ----

TEST_F(map_fixture, states_and_regions) {
	provinces(6);
	run(parsers::parse_region_file, "S1 = { 1 2 3 }\nS2 = { 4 }\nR1 = { 1 4 }\nEmpty = { }\nMixed = { 1 5 0 9 }\n");
	auto& c = state->container;
	auto const s1 = *ctx.map_of_state_names.find("S1");
	EXPECT_EQ(c.province_get_state(province(2)), s1);
	EXPECT_EQ(text_of(c.state_definition.name[s1]), "S1");
	EXPECT_FALSE(ctx.map_of_region_names.contains("S1"));
	auto const r1 = *ctx.map_of_region_names.find("R1");
	EXPECT_FALSE(ctx.map_of_state_names.contains("R1"));
	EXPECT_EQ(c.region_membership_of_region(r1).size(), 2u);
	EXPECT_TRUE(ctx.map_of_region_names.contains("Empty"));
	// Mixed: a state of province 5 only, and a region of both.
	auto const mixed_state = *ctx.map_of_state_names.find("Mixed");
	EXPECT_EQ(c.province_get_state(province(5)), mixed_state);
	EXPECT_EQ(c.province_get_state(province(1)), s1);
	EXPECT_EQ(c.region_membership_of_region(*ctx.map_of_region_names.find("Mixed")).size(), 2u);
	EXPECT_EQ(err.warnings(), "Province id 0 was not found (map.txt line 5)\n"
		"State Mixed mixes assigned and unassigned provinces (map.txt)\n"
		"Province 1 on state Mixed is already assigned to a state (map.txt)\n");
	EXPECT_EQ(err.errors(), "Province id 9 is too large (map.txt line 5)\n");
}

// ---- continent.txt and climate.txt ----

TEST_F(map_fixture, continents) {
	provinces(4);
	run(parsers::parse_continent_file,
		"Europe = { provinces = { 1 2 } 3 attack = 0.1 attack = { 1 } provinces = 4 }\n"
		"europe_east = { 0 -3 2 }\n");
	auto const europe = modifier("Europe");
	auto const east = modifier("europe_east");
	EXPECT_EQ(state->province_definitions.europe, europe);
	EXPECT_EQ(state->container.province.continent[province(1)], europe);
	EXPECT_EQ(state->container.province.continent[province(2)], east);
	EXPECT_FALSE(state->container.province.continent[province(4)]);
	EXPECT_EQ(state->container.modifier.province_values[europe].offsets[0], 44);
	EXPECT_EQ(err.errors(), "unexpected group key attack found on line 1 of file map.txt\n"
		"unexpected value key provinces found on line 1 of file map.txt\n"
		"Province id -3 is too large (map.txt line 2)\n");
	EXPECT_EQ(err.warnings(), "Province 2 (2) assigned to multiple continents (map.txt line 2)\n");
}

TEST_F(map_fixture, climates_share_one_modifier_per_name) {
	provinces(3);
	run(parsers::parse_event_modifiers_file, "dry = { icon = 5 prestige = 1 }");
	run(parsers::parse_climate_file,
		"temperate = { farm_rgo_size = 0.1 }\ntemperate = { 1 2 }\ncold = { 3 x }\ncold = { icon = 2 attrition = 1 3 }\n"
		"temperate = { provinces = { 3 } 7 }\ndry = { attack = 1 }\n");
	auto const temperate = modifier("temperate");
	auto const cold = modifier("cold");
	auto const& m = state->container.modifier;
	EXPECT_EQ(state->container.modifier_size(), 3u);
	EXPECT_EQ(m.province_values[temperate].offsets[0], 30);
	EXPECT_EQ(m.icon[cold], 2);
	EXPECT_EQ(state->container.province.climate[province(1)], temperate);
	EXPECT_EQ(state->container.province.climate[province(3)], cold);
	// A modifier of another kind named like the climate is shared: values replaced, name kept.
	auto const dry = modifier("dry");
	EXPECT_EQ(m.icon[dry], 5);
	EXPECT_EQ(m.province_values[dry].offsets[0], 44);
	EXPECT_EQ(m.national_values[dry].offsets[0], 54);
	EXPECT_EQ(err.errors(), "tried to parse  x as an integer on line 3 of file map.txt\n"
		"unexpected group key provinces found on line 5 of file map.txt\n"
		"Province id 7 is too large (map.txt line 5)\n");
	EXPECT_EQ(err.warnings(), "Province 3 (3) assigned to multiple climates (map.txt line 4)\n");
}

// ---- fix-ups ----

TEST_F(map_fixture, ports_take_the_first_passable_coastal_adjacency) {
	provinces(5, "4 5");
	auto& c = state->container;
	auto link = [&](int a, int b, uint8_t type) { c.province_adjacency.type[c.create_province_adjacency(province(a), province(b))] = type; };
	link(1, 2, 0x00);
	link(1, 4, 0x0C); // coastal but impassable
	link(1, 5, 0x04);
	link(2, 4, 0x04 | 0x01);
	link(4, 5, 0x00);
	parsers::set_port_locations(*state);
	EXPECT_EQ(c.province.port_to[province(1)], province(5));
	EXPECT_TRUE(c.province.is_coast.get(province(1)));
	EXPECT_EQ(c.province.port_to[province(2)], province(4));
	EXPECT_FALSE(c.province.port_to[province(3)]);
	EXPECT_FALSE(c.province.is_coast.get(province(3)));
	EXPECT_FALSE(c.province.port_to[province(4)]);
}

// Land 1-4, sea 5-8 (file numbers = ids). Seas 5-6 touch each other, 7 touches 8 only through an
// impassable row, so the regions are {8}, {7}, {6, 5}: the two-member one is the ocean and 7 and 8
// are lakes. Land 4 is an impassable wasteland.
TEST_F(map_fixture, adjacency_kinds_lakes_impassable_provinces_and_ports) {
	provinces(8, "5 6 7 8");
	auto& c = state->container;
	auto link = [&](int a, int b, uint8_t type) { c.province_adjacency.type[c.create_province_adjacency(province(a), province(b))] = type; };
	link(1, 7, 0x00); // 1 touches the lake first, then the ocean
	link(1, 5, 0x00);
	link(1, 2, 0x10); // a sea crossing keeps its bit
	link(2, 6, 0x00);
	link(3, 8, 0x00);
	link(3, 4, 0x00);
	link(4, 6, 0x00);
	link(5, 6, 0x00);
	link(7, 8, 0x08);
	ctx.impassable_provinces.push_back(province(4));
	auto const arn = c.create_nation();
	for(int p : {1, 2})
		c.province_ownership_set_nation(dcon::province_ownership_id(province(p).value), arn);
	c.province.is_coast.set(province(3), true); // cleared: its only sea is a lake
	c.province.port_to[province(3)] = province(8);

	parsers::classify_adjacencies(*state);
	parsers::mark_lakes(*state);
	parsers::mark_impassable_provinces(*state, ctx);
	parsers::set_port_locations(*state);

	struct {
		int a, b;
		uint8_t type;
	} const rows[] = {
		{1, 7, 0x0E}, {1, 5, 0x06}, {1, 2, 0x10}, {2, 6, 0x06}, {3, 8, 0x0C}, {3, 4, 0x08}, {4, 6, 0x0C},
		{5, 6, 0x00}, {7, 8, 0x08},
	};
	for(auto const& r : rows)
		EXPECT_EQ(adjacency_type(r.a, r.b), r.type) << r.a << "-" << r.b;
	auto const& region = c.province.connected_region_id;
	EXPECT_EQ(region[province(8)], 1);
	EXPECT_EQ(region[province(7)], 2);
	EXPECT_EQ(region[province(6)], 3);
	EXPECT_EQ(region[province(5)], 3);
	EXPECT_EQ(region[province(1)], 0);
	EXPECT_EQ(c.province.port_to[province(1)], province(5));
	EXPECT_EQ(c.province.port_to[province(2)], province(6));
	EXPECT_FALSE(c.province.port_to[province(3)]);
	EXPECT_FALSE(c.province.is_coast.get(province(3)));
	EXPECT_FALSE(c.province.port_to[province(4)]);
	for(int p : {1, 2})
		EXPECT_TRUE(c.province.is_coast.get(province(p)));
}

TEST_F(map_fixture, of_equal_sea_regions_the_first_found_is_the_ocean) {
	provinces(3, "2 3");
	auto& c = state->container;
	c.create_province_adjacency(province(1), province(2));
	c.create_province_adjacency(province(1), province(3));
	parsers::classify_adjacencies(*state);
	parsers::mark_lakes(*state);
	parsers::set_port_locations(*state);
	// Province 3, the last, starts region 1: the ocean. 2 is a lake.
	EXPECT_EQ(adjacency_type(1, 2), 0x0C);
	EXPECT_EQ(adjacency_type(1, 3), 0x04);
	EXPECT_EQ(state->container.province.port_to[province(1)], province(3));
}

TEST_F(map_fixture, terrain_from_the_image_index_unless_history_gave_one) {
	provinces(4, "4");
	auto& c = state->container;
	auto const plains = c.create_modifier();
	auto const hills = c.create_modifier();
	auto const ocean = c.create_modifier();
	ctx.terrain_by_image_index[5] = plains;
	ctx.ocean_terrain = ocean;
	c.province.terrain[province(2)] = hills;
	// Per province id: 1 plains index, 2 plains index but hills from history, 3 no land pixel (64).
	state->world_map.dominant_terrain_by_province = {0, 5, 5, 64, 64};
	parsers::set_province_terrain(*state, ctx);
	EXPECT_EQ(c.province.terrain[province(1)], plains);
	EXPECT_EQ(c.province.terrain[province(2)], hills);
	EXPECT_FALSE(c.province.terrain[province(3)]);
	EXPECT_EQ(c.province.terrain[province(4)], ocean);
	// Without map images only the seas get a terrain.
	c.province.terrain[province(1)] = dcon::modifier_id{};
	state->world_map.dominant_terrain_by_province.clear();
	parsers::set_province_terrain(*state, ctx);
	EXPECT_FALSE(c.province.terrain[province(1)]);
}

TEST_F(map_fixture, rgo_workers_follow_whether_the_good_is_mined) {
	provinces(4, "4");
	auto& c = state->container;
	auto const farmers = c.create_pop_type();
	auto const laborers = c.create_pop_type();
	auto const clerks = c.create_pop_type();
	state->culture_definitions.farmers = farmers;
	state->culture_definitions.laborers = laborers;
	auto const ore = c.create_commodity();
	auto const grain = c.create_commodity();
	c.commodity.is_mine.set(ore, true);
	c.province.rgo[province(1)] = ore;
	c.province.rgo[province(2)] = grain; // province 3 has no good yet: not a mine
	auto pop = [&](int province_number, dcon::pop_type_id type) {
		auto const p = c.create_pop();
		c.pop.poptype[p] = type;
		c.pop_location_set_province(dcon::pop_location_id(p.value), province(province_number));
		return p;
	};
	struct {
		int province;
		dcon::pop_type_id before, after;
	} const cases[] = {
		{1, farmers, laborers}, {1, laborers, laborers}, {1, clerks, clerks},
		{2, laborers, farmers}, {2, farmers, farmers}, {3, laborers, farmers}, {4, laborers, laborers},
	};
	std::vector<dcon::pop_id> pops;
	for(auto const& k : cases)
		pops.push_back(pop(k.province, k.before));
	parsers::fix_rgo_worker_types(*state);
	for(size_t i = 0; i < pops.size(); ++i)
		EXPECT_EQ(c.pop.poptype[pops[i]], cases[i].after) << i;
}

TEST_F(map_fixture, land_provinces_without_a_good_are_reported_and_given_the_first) {
	provinces(3, "3");
	state->container.province.rgo[province(2)] = dcon::commodity_id{4};
	parsers::check_missing_rgos(*state, err);
	EXPECT_EQ(state->container.province.rgo[province(1)], dcon::commodity_id{1});
	EXPECT_EQ(state->container.province.rgo[province(2)], dcon::commodity_id{4});
	EXPECT_FALSE(state->container.province.rgo[province(3)]);
	EXPECT_EQ(err.errors(), "province PROV1 is missing an rgo\n");
	parsers::error_handler again("map.txt");
	parsers::check_missing_rgos(*state, again);
	EXPECT_EQ(again.errors(), "");
}

} // namespace

} // namespace map_map_definitions_test
