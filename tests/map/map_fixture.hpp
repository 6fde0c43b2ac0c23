// A small map world for the map tests: provinces drawn as character grids, images written on the fly.
//
// Grid characters: '.' is no province, '1'..'9' provinces 1-9, 'A'..'Z' provinces 10-35. Province p has
// the colour (p, 50, 200). Grid row 0 is array row 0 of the province map (in an image written with
// write_png_grid it becomes the bottom image row, as the PNG set reads it).
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "map/map_loading.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/world_map.hpp"
#include "platform/file_system.hpp"

namespace map_test {

inline uint16_t id_of(char c) {
	if(c >= '1' && c <= '9')
		return uint16_t(c - '0');
	if(c >= 'A' && c <= 'Z')
		return uint16_t(10 + c - 'A');
	return 0;
}
inline uint32_t colour_of(uint16_t province) {
	return province == 0 ? sys::pack_color(255, 255, 255) : sys::pack_color(province, 50, 200);
}

struct rgb {
	uint8_t r = 0, g = 0, b = 0;
};

// PNG bytes of a w x h picture, rows from the top.
inline std::string png_bytes(int32_t w, int32_t h, std::vector<rgb> const& top_first) {
	std::vector<uint8_t> rgba;
	for(auto const& p : top_first) {
		rgba.insert(rgba.end(), {p.r, p.g, p.b, 255});
	}
	std::string out;
	stbi_write_png_to_func(
		[](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); },
		&out, w, h, 4, rgba.data(), w * 4);
	return out;
}

// The pixels of a grid as the PNG set expects them: the last grid row on top.
inline std::vector<rgb> grid_pixels_bottom_up(std::vector<std::string> const& grid) {
	std::vector<rgb> px;
	for(size_t r = grid.size(); r-- > 0;) {
		for(char ch : grid[r]) {
			uint32_t const c = colour_of(id_of(ch));
			px.push_back(rgb{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
		}
	}
	return px;
}

class map_world : public ::testing::Test {
protected:
	void SetUp() override {
		char buffer[4096];
		ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
		previous = buffer;
		ASSERT_EQ(chdir(tmp.path().c_str()), 0);
		ASSERT_TRUE(state->file_roots.add_root("."));
	}
	void TearDown() override {
		ASSERT_EQ(chdir(previous.c_str()), 0);
	}

	// Provinces 1 .. count exist; those from first_sea on are sea (0: none).
	void provinces(uint32_t count, uint16_t first_sea) {
		ASSERT_TRUE(state->container.province_resize(count));
		state->province_definitions.first_sea_province = dcon::province_id{first_sea};
		for(uint32_t p = 1; p <= count; ++p)
			colours[colour_of(uint16_t(p))] = dcon::province_id{uint16_t(p)};
	}
	// Fills the display data's province map from a grid directly, without an image.
	void grid(std::vector<std::string> const& rows) {
		d.size_y = uint32_t(rows.size());
		d.size_x = uint32_t(rows[0].size());
		d.province_id_map.clear();
		for(auto const& r : rows)
			for(char ch : r)
				d.province_id_map.push_back(id_of(ch));
	}
	void write_map_file(std::string_view name, std::string_view bytes) {
		tmp.write("map/" + std::string(name), bytes);
	}
	void write_png_grid(std::string_view name, std::vector<std::string> const& rows) {
		write_map_file(name, png_bytes(int32_t(rows[0].size()), int32_t(rows.size()), grid_pixels_bottom_up(rows)));
	}
	map::loading_context context() {
		return map::loading_context{*state, colours};
	}
	dcon::province_adjacency_id row_of(uint16_t a, uint16_t b) const {
		return state->container.find_province_adjacency(dcon::province_id{a}, dcon::province_id{b});
	}
	uint8_t type_of(uint16_t a, uint16_t b) const {
		return state->container.province_adjacency.type[row_of(a, b)];
	}
	glm::vec2 mid_point(uint16_t p) const {
		return state->container.province.mid_point[dcon::province_id{p}];
	}

	test_support::temp_dir tmp;
	std::string previous;
	std::unique_ptr<sys::state> state = sys::make_state();
	map::colour_to_province_map colours;
	map::world_map d;
	map::load_report report;
};

} // namespace map_test
