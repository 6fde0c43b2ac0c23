// The menu bar over the map drawn on the fixture world and on a generated one, as the program draws
// it, and read back: each of its buttons shows a picture of its own (no two share a sprite or a
// texture, and none is one flat colour inside its rim) and its tooltip names it. A bar whose message
// log button is planted back on the plain legend swatch fails. The army template builder's close
// button, drawn the same way, is a picture and says what it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/menubar_buttons.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace menubar_buttons_gl_test {

namespace {

using test_support::menubar_buttons;

// Whether the element's box, 3 pixels in from its edges (inside any rim), holds more than one
// colour: at least 8 pixels differ from its first by more than 24 in a channel.
bool shows_a_picture(sys::state& s, ui::element const& e, gltest::framebuffer const& target) {
	auto const at = ui::absolute_position(s, e);
	std::vector<gltest::rgba> inside;
	for(int y = at.y + 3; y < at.y + e.base_data.size_y - 3; ++y)
		for(int x = at.x + 3; x < at.x + e.base_data.size_x - 3; ++x)
			if(x >= 0 && y >= 0 && x < target.width() && y < target.height())
				inside.push_back(target.pixel(x, y));
	if(inside.empty())
		return false;
	auto const far = [](uint8_t a, uint8_t b) { return (a > b ? a - b : b - a) > 24; };
	int differing = 0;
	for(auto const& p : inside)
		differing += far(p.r, inside[0].r) || far(p.g, inside[0].g) || far(p.b, inside[0].b) ? 1 : 0;
	return differing >= 8;
}

// The world started as the program starts it, in game on a 1024 x 768 window.
struct started_world : test_support::gl_world {
	explicit started_world(std::filesystem::path const& folder) : gl_world(folder) { }
	[[nodiscard]] bool begin() {
		if(!start_as_program())
			return false;
		s().window_size.x_size = width;
		s().window_size.y_size = height;
		s().mouse_state.mouse_x = -10000;
		s().mouse_state.mouse_y = -10000;
		return true;
	}
};

// Every offence of the bar's buttons, by button.
std::vector<std::string> bar_offences(started_world& w) {
	auto& s = w.s();
	std::vector<std::string> found;
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	if(!bar)
		return {"no menu bar"};
	gltest::framebuffer target(w.width, w.height);
	w.draw(target);
	test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", "_menubar.png");
	std::map<ui::gfx_object const*, std::string_view> by_sprite;
	std::map<uint32_t, std::string_view> by_texture;
	for(auto const& b : menubar_buttons) {
		std::string const name(b.name);
		auto* e = bar->find_child_by_name(s, b.name);
		if(!e || !e->is_visible()) {
			found.push_back(name + ": not shown");
			continue;
		}
		auto const sprite = ui::resolve_sprite(s, e->base_data);
		if(!sprite.sprite || sprite.texture == 0) {
			found.push_back(name + ": no sprite");
			continue;
		}
		if(auto const [at, fresh] = by_sprite.emplace(sprite.sprite, b.name); !fresh)
			found.push_back(name + ": the sprite of " + std::string(at->second));
		else if(auto const [t, new_texture] = by_texture.emplace(sprite.texture, b.name); !new_texture)
			found.push_back(name + ": the texture of " + std::string(t->second));
		if(!shows_a_picture(s, *e, target))
			found.push_back(name + ": one flat colour");
		if(auto const tooltip = test_support::read_tooltip(s, *e); tooltip != b.tooltip)
			found.push_back(name + ": the tooltip reads '" + tooltip + "'");
	}
	return found;
}

using test_support::listed;

// The army template builder's close button, drawn with its window.
void expect_a_close_picture(started_world& w) {
	auto& s = w.s();
	auto* builder = ui::open_window(s, ui::window_id::macro_builder);
	ASSERT_NE(builder, nullptr);
	auto* close = builder->find_child_by_name(s, "close");
	ASSERT_NE(close, nullptr);
	gltest::framebuffer target(w.width, w.height);
	w.draw(target);
	EXPECT_TRUE(shows_a_picture(s, *close, target));
	EXPECT_EQ(test_support::read_tooltip(s, *close), "Close");
	builder->set_visible(s, false);
}

TEST(menubar_buttons_gl, each_button_of_the_fixture_worlds_bar_shows_its_own_picture_and_names_itself) {
	GL_TEST_REQUIRE_CONTEXT();
	started_world w(test_support::data_path("mini_world"));
	ASSERT_TRUE(w.begin());
	auto const found = bar_offences(w);
	EXPECT_TRUE(found.empty()) << listed(found);
	expect_a_close_picture(w);
}

TEST(menubar_buttons_gl, each_button_of_a_generated_worlds_bar_shows_its_own_picture_and_names_itself) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	started_world w(folder.path());
	ASSERT_TRUE(w.begin());
	auto const found = bar_offences(w);
	EXPECT_TRUE(found.empty()) << listed(found);
	expect_a_close_picture(w);
}

// The program's assets with the message log's button drawn with the legend swatch again, read while
// the world is built (the scenario keeps the interface's definitions).
TEST(menubar_buttons_gl, a_button_planted_on_the_plain_swatch_is_found) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir assets;
	std::filesystem::copy(ENGINE_TEST_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
	auto const gui = assets.path() / "interface" / "province.gui";
	auto text = test_support::read_file(gui);
	std::string const from = "name = \"openbutton\"\n\t\t\tspriteType = \"GFX_bramo_button_message_log\"";
	auto const at = text.find(from);
	ASSERT_NE(at, std::string::npos) << "the menu bar's definition changed shape";
	text.replace(at, from.size(), "name = \"openbutton\"\n\t\t\tspriteType = \"GFX_bramo_swatch\"");
	std::ofstream(gui, std::ios::binary | std::ios::trunc) << text;
	ASSERT_EQ(setenv("BRAMO_ASSETS_DIR", assets.path().c_str(), 1), 0);
	started_world w(test_support::data_path("mini_world"));
	unsetenv("BRAMO_ASSETS_DIR");
	ASSERT_TRUE(w.begin());
	auto const found = bar_offences(w);
	EXPECT_EQ(found, std::vector<std::string>{"openbutton: one flat colour"}) << listed(found);
}

} // namespace

} // namespace menubar_buttons_gl_test
