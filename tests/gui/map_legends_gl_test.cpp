// A map legend drawn with GL on the fixture world, from the program's own definitions and sprites:
// its background, its swatches and its English texts show where the definition puts them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/frame/map_legends.hpp"
#include "gui/framework/window_registry.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"
#include "text/shaping.hpp"

namespace map_legends_gl_test {

namespace {

using gltest::rgba;

// The fixture world's interface with the program's own definitions, its locale started and a renderer.
void start_fixture(sys::state& s) {
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	ASSERT_TRUE(s.file_roots.add_root("."));
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	parsers::error_handler err{"fixture"};
	{
		parsers::state_text_keys keys(s);
		parsers::building_gfx_context context(keys, s.ui_definitions);
		ui::load_definitions(s.file_roots, err, context);
	}
	// The locale's own font faces, not the game's bitmap fonts.
	s.user_settings.use_classic_fonts = 0;
	text::start_locale(s);
	bool const started = test_support::start_renderer(s);
	std::filesystem::current_path(previous);
	EXPECT_EQ(err.errors(), "");
	ASSERT_TRUE(started);
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
	ui::make_interface_roots(s);
}

TEST(map_legends_gl, the_rank_legend_draws_its_background_swatches_and_texts) {
	GL_TEST_REQUIRE_CONTEXT();
	constexpr int width = 480;
	constexpr int height = 120;
	auto state = sys::make_state();
	auto& s = *state;
	start_fixture(s);
	if(testing::Test::HasFatalFailure())
		return;
	s.ui_data.root->base_data.size_x = width;
	s.ui_data.root->base_data.size_y = height;
	ui::show_map_legends(s, 17);
	auto* const legend = ui::window_of(s, ui::window_id::rank_legend);
	ASSERT_NE(legend, nullptr);
	// A root the legend's width and its height plus the gap below it: the legend places itself at (0, 0).
	s.ui_data.root->base_data.size_x = legend->base_data.size_x;
	s.ui_data.root->base_data.size_y = int16_t(legend->base_data.size_y + 12);
	{
		gltest::framebuffer target(width, height);
		test_support::draw_frame(s, target, *legend, test_support::update_first::yes);
		test_support::write_png_if_asked(target);
		// The background's light inside and its dark rim; the first swatch, in the rank legend's green
		// for the first rank, at (12, 34); its label to its right, in the black of plain texts.
		EXPECT_TRUE(gltest::near(target.pixel(200, 66), rgba{205, 195, 165, 255}, 12)) << "background";
		EXPECT_TRUE(gltest::near(target.pixel(1, 40), rgba{90, 75, 50, 255}, 12)) << "rim";
		EXPECT_EQ(legend->base_data.position_x, 0);
		EXPECT_EQ(legend->base_data.position_y, 0);
		EXPECT_TRUE(gltest::near(target.pixel(19, 41), rgba{31, 157, 33, 255}, 8)) << "swatch";
		int32_t dark = 0;
		for(int y = 33; y < 50; ++y)
			for(int x = 32; x < 200; ++x)
				dark += target.pixel(x, y).r < 120 ? 1 : 0;
		EXPECT_GT(dark, 30) << "no label text";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
	ogl::release_renderer(s);
}

// Every text of every legend is shown whole: the gradient legend's end texts change with the mode,
// so each mode that shows it is drawn; a text too long for its box is cut with an ellipsis, which
// leaves a legend that cannot be read.
TEST(map_legends_gl, every_legend_shows_its_texts_whole_inside_their_boxes) {
	GL_TEST_REQUIRE_CONTEXT();
	auto state = sys::make_state();
	auto& s = *state;
	start_fixture(s);
	if(testing::Test::HasFatalFailure())
		return;
	struct shown {
		uint8_t mode;
		ui::window_id legend;
	};
	using enum ui::window_id;
	constexpr shown cases[] = {{3, gradient_legend}, {8, gradient_legend}, {12, gradient_legend}, {15, gradient_legend},
		{18, gradient_legend}, {20, gradient_legend}, {21, gradient_legend}, {26, gradient_legend}, {27, gradient_legend},
		{28, gradient_legend}, {29, gradient_legend}, {30, gradient_legend}, {33, gradient_legend}, {35, gradient_legend},
		{36, gradient_legend}, {37, gradient_legend}, {38, gradient_legend}, {39, gradient_legend}, {40, gradient_legend},
		{44, gradient_legend}, {19, civ_level_legend}, {7, colonial_legend}, {4, diplomatic_legend},
		{6, infrastructure_legend}, {22, naval_legend}, {17, rank_legend}, {9, rec_legend}};
	for(auto const& c : cases) {
		s.map_view.active_map_mode = map::mode(c.mode);
		ui::show_map_legends(s, c.mode);
		auto* const legend = ui::window_of(s, c.legend);
		ASSERT_NE(legend, nullptr) << "mode " << int(c.mode);
		legend->dispatch_update(s);
		int32_t texts = 0;
		for(int32_t i = 0; auto* e = legend->child_at(i); ++i) {
			auto* const t = dynamic_cast<ui::simple_text*>(e);
			if(!t || t->text.empty())
				continue;
			++texts;
			uint16_t const font = ui::definition_font(t->base_data);
			text::glyph_run whole;
			text::shape_text(whole, s, text::kind_of(font), t->text);
			float const width = text::measure_glyph_run(s, whole, 0, whole.size(), font);
			int32_t const room = t->base_data.size_x - 2 * t->base_data.data.text.border_x;
			EXPECT_LE(width, float(room)) << "mode " << int(c.mode) << ": \"" << t->text << "\" is cut";
			EXPECT_LE(t->base_data.position_x + t->base_data.size_x, legend->base_data.size_x)
					<< "mode " << int(c.mode) << ": \"" << t->text << "\" stands outside the legend";
		}
		// The title and at least two labels or ends.
		EXPECT_GE(texts, 3) << "mode " << int(c.mode);
	}
	ogl::release_renderer(s);
}

} // namespace

} // namespace map_legends_gl_test
