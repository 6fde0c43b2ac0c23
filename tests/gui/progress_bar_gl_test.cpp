// A progress bar drawn with GL from its sprite's two texture files, loaded through the renderer's
// texture slots: the first texture up to the fraction, the second beyond it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace progress_bar_gl_test {

namespace {

using gltest::rgba;

// A 2 x 2 uncompressed 24-bit TGA of one colour.
std::string solid_tga(rgba c) {
	std::string f = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0 };
	for(int i = 0; i < 4; ++i)
		f += { char(c.b), char(c.g), char(c.r) };
	return f;
}

class progress_bar_gl : public ::testing::Test {
protected:
	static constexpr int width = 96;
	static constexpr int height = 48;
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		dir.write("gfx/full.tga", solid_tga(green));
		dir.write("gfx/empty.tga", solid_tga(red));
		old_cwd = std::filesystem::current_path();
		std::filesystem::current_path(dir.path());
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		ASSERT_TRUE(state->file_roots.add_root("."));
		ASSERT_TRUE(test_support::start_renderer(*state));
		target = std::make_unique<gltest::framebuffer>(width, height);
		test_support::begin_frame(*state, *target);
	}
	void TearDown() override {
		target.reset();
		if(state)
			ogl::release_renderer(*state);
		if(!old_cwd.empty())
			std::filesystem::current_path(old_cwd);
	}
	rgba at(int x, int y) const { return target->pixel(x, y); }

	// A bar of 64 x 16 (or as given) whose sprite names the two files (texture ids 1 and 2).
	std::unique_ptr<ui::progress_bar> make_bar(uint8_t kind = uint8_t(ui::gfx_object::horizontal_progress_bar),
			int16_t size_x = 64, int16_t size_y = 16) {
		auto& defs = state->ui_definitions;
		defs.textures.push_back(state->add_key_utf8("gfx\\full.tga").value);
		defs.textures.push_back(state->add_key_utf8("gfx\\empty.tga").value);
		ui::gfx_object sprite{};
		sprite.flags = kind;
		sprite.primary_texture_handle = dcon::texture_id(1);
		sprite.type_dependent = 2;
		defs.gfx.push_back(sprite);
		auto bar = std::make_unique<ui::progress_bar>();
		bar->base_data = ui::make_element_definition(ui::element_kind::image);
		bar->base_data.data.image.sprite = uint16_t(defs.gfx.size());
		bar->base_data.size_x = size_x;
		bar->base_data.size_y = size_y;
		return bar;
	}

	static constexpr rgba green{ 0, 200, 0, 255 };
	static constexpr rgba red{ 200, 0, 0, 255 };
	test_support::temp_dir dir;
	std::filesystem::path old_cwd;
	std::unique_ptr<sys::state> state;
	std::unique_ptr<gltest::framebuffer> target;
};

TEST_F(progress_bar_gl, the_first_texture_fills_up_to_the_fraction_and_the_second_the_rest) {
	auto bar = make_bar();
	bar->progress = 0.25f;
	// Unit 1 holds something else before the draw: the bar must bind its own second texture.
	glActiveTexture(GL_TEXTURE1);
	glBindTexture(GL_TEXTURE_2D, 0);
	glActiveTexture(GL_TEXTURE0);
	bar->render(*state, 0, 0);
	// The boundary is at x = 16 of 64.
	struct probe {
		int x, y;
		rgba colour;
	};
	for(auto const& p : { probe{ 2, 8, green }, probe{ 13, 8, green }, probe{ 19, 8, red }, probe{ 60, 8, red },
					probe{ 70, 8, rgba{ 0, 0, 0, 255 } } }) {
		EXPECT_TRUE(gltest::near(at(p.x, p.y), p.colour)) << p.x << "," << p.y;
	}
	EXPECT_TRUE(state->gl_data.textures.slots[0].loaded);
	EXPECT_TRUE(state->gl_data.textures.slots[1].loaded);

	// Under a right-to-left locale the fill starts at the right end.
	state->ui_data.rtl = true;
	bar->render(*state, 0, 24);
	EXPECT_TRUE(gltest::near(at(60, 32), green));
	EXPECT_TRUE(gltest::near(at(51, 32), green));
	EXPECT_TRUE(gltest::near(at(45, 32), red));
	EXPECT_TRUE(gltest::near(at(2, 32), red));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(progress_bar_gl, a_vertical_bar_fills_from_the_bottom_up) {
	auto bar = make_bar(uint8_t(ui::gfx_object::vertical_progress_bar), 16, 40);
	bar->progress = 0.25f;
	bar->render(*state, 8, 4);
	// 16 x 40 at (8, 4): the lowest 10 rows (34 to 43) full, the 30 above empty, whatever the locale.
	EXPECT_TRUE(gltest::probe_rect(*target, 9, 36, 14, 6, green));
	EXPECT_TRUE(gltest::probe_rect(*target, 9, 5, 14, 27, red));
	EXPECT_TRUE(gltest::probe_rect(*target, 26, 4, 4, 40, rgba{ 0, 0, 0, 255 }));
	state->ui_data.rtl = true;
	bar->render(*state, 40, 4);
	EXPECT_TRUE(gltest::probe_rect(*target, 41, 36, 14, 6, green));
	EXPECT_TRUE(gltest::probe_rect(*target, 41, 5, 14, 27, red));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace progress_bar_gl_test
