// What the chart and the list draw with GL, probed in a framebuffer: the chart's slices where the
// tooltip finds them, and a list's bordered background.
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"

namespace templates_templates_gl_test {

namespace {

using gltest::rgba;

class templates_gl : public ::testing::Test {
protected:
	static constexpr int width = 128;
	static constexpr int height = 64;
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		ASSERT_TRUE(test_support::start_renderer(*state, test_support::texture_queries::none));
		target = std::make_unique<gltest::framebuffer>(width, height);
		test_support::begin_frame(*state, *target);
	}
	void TearDown() override {
		if(texture)
			glDeleteTextures(1, &texture);
		target.reset();
		if(state)
			ogl::release_renderer(*state);
	}
	rgba at(int x, int y) const { return target->pixel(x, y); }

	std::unique_ptr<sys::state> state;
	std::unique_ptr<gltest::framebuffer> target;
	GLuint texture = 0;
};

TEST_F(templates_gl, the_chart_shows_each_slice_where_its_tooltip_finds_it) {
	auto& c = state->container;
	dcon::culture_id cultures[3];
	uint32_t const colours[] = {0x0000FFu, 0x00FF00u, 0xFF0000u}; // red, green, blue
	for(int i = 0; i < 3; ++i) {
		cultures[i] = c.create_culture();
		c.culture.color[cultures[i]] = colours[i];
	}
	dcon::size_all_arrays(*state);
	{
		ui::piechart<dcon::culture_id> chart;
		chart.base_data.size_x = 32; // radius 32: a 64 square
		chart.base_data.size_y = 32;
		chart.on_create(*state);
		chart.entries = {{2.0f, cultures[1], 0}, {5.0f, cultures[0], 0}, {3.0f, cultures[2], 0}};
		chart.update_chart(*state); // red 0-99, blue 100-159, green 160-199
		chart.render(*state, 0, 0);
		EXPECT_EQ(chart.texture.data_updated, 0); // uploaded by the draw
		rgba const red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
		struct probe {
			int x, y;
			rgba colour;
		};
		// At 0.7 of the radius left, up, right, down and lower left of the centre.
		// Straight left is where the last slice meets the first: the probe sits a pixel above it.
		for(auto const& p : {probe{10, 31, red}, probe{32, 10, red}, probe{54, 32, blue}, probe{32, 54, blue},
						probe{16, 48, green}}) {
			EXPECT_TRUE(gltest::near(at(p.x, p.y), p.colour)) << p.x << "," << p.y;
			auto const* e = chart.entry_at(p.x, p.y);
			ASSERT_NE(e, nullptr);
			EXPECT_EQ(c.culture.color[e->key], uint32_t(p.colour.r) | uint32_t(p.colour.g) << 8 | uint32_t(p.colour.b) << 16)
					<< p.x << "," << p.y;
		}
	}
}

uint32_t background_texture = 0;
uint32_t background_handle(sys::state&, dcon::texture_id, bool) {
	return background_texture;
}

struct empty_list : ui::listbox<ui::listbox_row<int32_t>, int32_t> {
	std::string_view row_definition_name() override { return "no_rows_here"; }
};

TEST_F(templates_gl, a_list_draws_its_bordered_background_over_its_box) {
	// 8 x 8: a 2-texel red border round blue.
	std::vector<rgba> texels(64, rgba{0, 0, 255, 255});
	for(int y = 0; y < 8; ++y)
		for(int x = 0; x < 8; ++x)
			if(x < 2 || y < 2 || x >= 6 || y >= 6)
				texels[size_t(y * 8 + x)] = rgba{255, 0, 0, 255};
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	background_texture = texture;
	state->ui_data.textures.handle = &background_handle;
	ui::gfx_object sprite{};
	sprite.flags = uint8_t(ui::gfx_object::bordered_rect);
	sprite.primary_texture_handle = dcon::texture_id(1);
	sprite.type_dependent = 2;
	state->ui_definitions.gfx.push_back(sprite);

	empty_list list;
	list.base_data = ui::make_element_definition(ui::element_kind::listbox);
	list.base_data.size_x = 100;
	list.base_data.size_y = 60;
	list.base_data.data.listbox.background = uint16_t(state->ui_definitions.gfx.size());
	list.render(*state, 4, 2);
	EXPECT_TRUE(gltest::near(at(5, 3), rgba{255, 0, 0, 255}));   // corner: the border
	EXPECT_TRUE(gltest::near(at(54, 32), rgba{0, 0, 255, 255})); // centre: the fill
	EXPECT_TRUE(gltest::near(at(110, 32), rgba{0, 0, 0, 255}));  // past the list: nothing
}

} // namespace

} // namespace templates_templates_gl_test
