// A window that the game's interface lacks, drawn from the program's own definition in a world that
// has a font of the same name as the program's but of another width, and lacks the window's texts:
// the window's label reads the program's text, drawn in the program's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/renderer.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/temp_dir.hpp"

namespace stand_in_window_gl_test {

namespace {

// The world's own font files of that base name, with every character's advance set to `advance`.
void narrow_the_worlds_font(std::filesystem::path const& world, std::string const& base, int advance) {
	auto const file = world / "gfx" / "fonts" / (base + ".fnt");
	std::string text = test_support::read_file(file);
	ASSERT_FALSE(text.empty()) << file;
	int changed = 0;
	for(size_t at = text.find("xadvance="); at != std::string::npos; at = text.find("xadvance=", at + 1)) {
		size_t const end = text.find_first_not_of("0123456789", at + 9);
		text.replace(at + 9, end - at - 9, std::to_string(advance));
		++changed;
	}
	EXPECT_GT(changed, 90);
	test_support::write_file(file, text);
}

// Every line of the world's tables that gives the key a text goes.
void drop_the_worlds_text(std::filesystem::path const& world, std::string const& key) {
	int dropped = 0;
	for(auto const& e : std::filesystem::directory_iterator(world / "localisation")) {
		std::string text = test_support::read_file(e.path());
		for(size_t at = text.find(key + ";"); at != std::string::npos; at = text.find(key + ";")) {
			if(at != 0 && text[at - 1] != '\n')
				break;
			text.erase(at, text.find('\n', at) + 1 - at);
			++dropped;
		}
		if(dropped > 0)
			test_support::write_file(e.path(), text);
	}
	EXPECT_GT(dropped, 0) << key << " has no text in the world";
}

struct program_world : private test_support::in_folder, test_support::gl_world {
	gltest::framebuffer target{width, height};
	explicit program_world(std::filesystem::path const& folder) : in_folder(folder), gl_world(folder) { }
	std::vector<uint8_t> draw() {
		target.bind();
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		s().window_size.x_size = width;
		s().window_size.y_size = height;
		ogl::begin_interface_pass(s(), width, height);
		ui::scene_root(s())->dispatch_render(s(), 0, 0);
		return target.read();
	}
};

// The budget window's totals label, "Income, expenses, balance" in the program's texts, stands in the
// program's garamond_14: 8 pixels a character, so its 25 characters span close to 200 pixels. The
// world's garamond_14 gives 4 pixels a character (about 100), and the key itself 19 characters.
TEST(stand_in_window_gl, its_label_reads_the_programs_text_in_the_programs_font) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	auto const world = test_support::copy_fixture_world(folder.path());
	test_support::delete_top_level_definitions(world, {"country_budget"});
	narrow_the_worlds_font(world, "garamond_14", 4);
	drop_the_worlds_text(world, "budget_totals_label");
	ASSERT_FALSE(testing::Test::HasFailure());

	program_world w(world);
	ASSERT_TRUE(w.start_as_program());
	auto& s = w.s();
	ASSERT_EQ(s.user_settings.use_classic_fonts, 1);
	auto* window = ui::open_window(s, ui::window_id::budget);
	ASSERT_NE(window, nullptr);
	window->dispatch_update(s);
	auto* label = window->find_child_by_name(s, "budget_totals_label");
	ASSERT_NE(label, nullptr);
	if(auto const* dir = std::getenv("BRAMO_TEST_PNG_DIR")) {
		(void)w.draw();
		(void)w.target.write_png(std::string(dir) + "/stand_in_budget.png");
	}
	auto const with = w.draw();
	label->set_visible(s, false);
	auto const without = w.draw();
	label->set_visible(s, true);

	// The columns where the label's glyphs change the picture.
	auto const at = ui::absolute_position(s, *label);
	int left = w.width;
	int right = -1;
	for(int y = std::max(0, int(at.y)); y < std::min(w.height, at.y + label->base_data.size_y + 4); ++y)
		for(int x = std::max(0, int(at.x)); x < std::min(w.width, at.x + label->base_data.size_x + 40); ++x) {
			size_t const i = (size_t(y) * size_t(w.width) + size_t(x)) * 4;
			int const change = std::max({std::abs(with[i] - without[i]), std::abs(with[i + 1] - without[i + 1]),
				std::abs(with[i + 2] - without[i + 2])});
			if(change > 48) {
				left = std::min(left, x);
				right = std::max(right, x);
			}
		}
	ASSERT_GE(right, left) << "the label drew nothing";
	int const ink = right - left + 1;
	EXPECT_GE(ink, 180) << "the label is narrower than the program's text in the program's font";
	EXPECT_LE(ink, 204) << "the label is wider than the program's text in the program's font";
}

} // namespace

} // namespace stand_in_window_gl_test
