// The renderer's files without a context: where the fixed interface textures and the program's own
// assets are found, and which names are refused.
#include "graphics/renderer.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "tests/support/temp_dir.hpp"

namespace renderer_test {

namespace {

struct loaded_file {
	std::string bytes;
	uint32_t flags = 0;
};
std::vector<loaded_file> loads;

// Stands in for the DDS reader: the handle is the file's first byte.
uint32_t fake_dds(char const* data, int64_t size, uint32_t flags) {
	loads.push_back({ std::string(data, size_t(size)), flags });
	return size > 0 ? uint8_t(data[0]) : 0;
}

class renderer_files : public ::testing::Test {
protected:
	void SetUp() override {
		previous = std::filesystem::current_path();
		game.write("gfx/interface/icon_money_big.dds", "M");
		game.write("gfx/interface/topbar_army.dds", "A");
		game.write("assets/trigger_yes.dds", "Y"); // the game's own assets win
		// The program's folder inside the game folder, so a name that climbs out of it would reach a file.
		game.write("program/trigger_yes.dds", "y");
		game.write("program/trigger_not.dds", "N");
		game.write("program/trigger_not_cb.dds", "C");
		game.write("program/shaders/x.glsl", "void main() {}");
		game.write("secret.txt", "S");
		ASSERT_EQ(chdir(game.path().c_str()), 0);
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.add_root("."));
		ASSERT_TRUE(state->file_roots.set_assets_folder((game.path() / "program").native()));
		loads.clear();
	}
	void TearDown() override {
		std::filesystem::current_path(previous);
	}
	std::filesystem::path previous;
	test_support::temp_dir game;
	std::unique_ptr<sys::state> state;
};

TEST_F(renderer_files, fixed_textures_come_from_the_content_roots_and_the_program_assets_with_repeat) {
	ogl::load_fixed_ui_textures(*state, fake_dds);
	auto const& t = state->gl_data.fixed_textures;
	EXPECT_EQ(t[ogl::fixed_texture::money_icon], uint32_t('M'));
	EXPECT_EQ(t[ogl::fixed_texture::check_mark], uint32_t('Y'));
	EXPECT_EQ(t[ogl::fixed_texture::cross], uint32_t('N'));
	EXPECT_EQ(t[ogl::fixed_texture::colour_blind_cross], uint32_t('C'));
	EXPECT_EQ(t[ogl::fixed_texture::army_icon], uint32_t('A'));
	EXPECT_EQ(t[ogl::fixed_texture::navy_icon], 0u); // no file
	ASSERT_EQ(loads.size(), 5u);
	for(auto const& l : loads)
		EXPECT_EQ(l.flags, 4u) << l.bytes;

	// Without a reader every slot stays 0.
	state->gl_data.fixed_textures = {};
	ogl::load_fixed_ui_textures(*state, nullptr);
	for(auto h : state->gl_data.fixed_textures)
		EXPECT_EQ(h, 0u);
}

TEST_F(renderer_files, program_assets_are_found_by_plain_names_below_the_folder_only) {
	auto shader = ogl::open_program_asset(*state, "shaders/x.glsl");
	ASSERT_TRUE(shader.has_value());
	EXPECT_EQ(shader->contents().file_size, 14);
	std::string const outside = game.path().string() + "/secret.txt";
	for(std::string_view bad : { "../secret.txt", "shaders/../../secret.txt", "", "missing.glsl" })
		EXPECT_FALSE(ogl::open_program_asset(*state, bad).has_value()) << bad;
	EXPECT_FALSE(ogl::open_program_asset(*state, outside).has_value());
}

} // namespace

} // namespace renderer_test
