// Choosing a map mode with a renderer: both colour layers reach the map's colour texture as the
// processor filled them, and mode 1 keeps what the texture holds.
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/province_colors.hpp"
#include "tests/support/gl_harness.hpp"

namespace map_modes_gl_test {

namespace {

// Both layers of a 256 x 256 two-layer colour texture.
std::vector<uint32_t> read_layers(GLuint texture) {
	std::vector<uint32_t> texels(size_t(256) * 256 * 2, 0xDEADBEEFu);
	glGetTextureImage(texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(texels.size() * 4), texels.data());
	return texels;
}

TEST(map_modes_gl, both_layers_reach_the_texture_and_mode_one_keeps_them) {
	GL_TEST_REQUIRE_CONTEXT();
	// 300 provinces: layers 512 wide, two rows each. Owners and controllers differ, so the two
	// layers differ.
	auto state = sys::make_state();
	auto& s = *state;
	auto& c = s.container;
	ASSERT_TRUE(c.province_resize(300));
	dcon::nation_id nations[3];
	uint32_t const colors[3] = {0x2040F0u, 0x10A020u, 0x8000C0u};
	for(int32_t i = 0; i < 3; ++i) {
		nations[i] = c.create_nation();
		ASSERT_TRUE(nations[i]);
		c.nation.color[nations[i]] = colors[i];
	}
	for(auto p : c.province_range()) {
		if(p.value % 5 == 0)
			continue;
		c.province_ownership_set_nation(p, nations[p.value % 3]);
		c.province_control_set_nation(p, nations[(p.value + 1) % 3]);
	}

	GLuint texture = 0;
	glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &texture);
	glTextureStorage3D(texture, 1, GL_RGBA8, 256, 256, 2);
	s.map_view.map_data.province_color_texture = texture;

	map::set_map_mode(s, map::mode::political);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political);
	std::vector<uint32_t> want;
	ASSERT_TRUE(map::fill_province_colors(s, 2, want));
	uint32_t const w = map::province_colors::layer_width(300);
	ASSERT_EQ(w, 512u);
	ASSERT_EQ(want.size(), 2u * w);
	auto const got = read_layers(texture);
	size_t const layer = size_t(256) * 256;
	int32_t wrong = 0;
	for(uint32_t i = 0; i < w; ++i) {
		wrong += got[i] != want[i];
		wrong += got[layer + i] != want[w + i];
	}
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(got[1], colors[1]);            // province 1: owner 1, controller 2
	EXPECT_EQ(got[layer + 1], colors[2]);
	EXPECT_EQ(got[5], 0xFFFFFFu);            // unowned
	EXPECT_EQ(got[301], 0u);                 // past the provinces
	EXPECT_EQ(got[layer + 301], 0u);

	// Mode 1 leaves the texture as it is; mode 46 changes nothing either.
	map::set_map_mode(s, map::mode::terrain);
	map::set_map_mode(s, 46);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::terrain);
	EXPECT_EQ(read_layers(texture), got);
	glDeleteTextures(1, &texture);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace map_modes_gl_test
