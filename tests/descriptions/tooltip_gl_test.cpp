// The script button's tooltip in the running window: the fixture world's "mini_window" made at the
// back of the in-game root, a pushed mouse motion over its nation script button, frames run until
// the tooltip shows: its layout holds the heading, then the condition's line with its mark; its
// background is drawn (a probe inside differs from one just below it) and a screenshot is written.
#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/interface/ui_state.hpp"
#include "engine/windowed_start.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scenes.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/window_world.hpp"

namespace descriptions_tooltip_gl_test {

namespace {

using test_support::push_motion;

struct seen_t {
	int frames = 0;
	int shown_at = 0;
	int icons = 0;
	int met = 0;
	int text_chunks_before_icon = 0;
	bool made = false;
	ui::element* window = nullptr;
	uint8_t inside[4] = {};
	uint8_t outside[4] = {};
	bool screenshot = false;
	int tip_x = 0, tip_y = 0, tip_w = 0, tip_h = 0;
} seen;

::window::handlers engine_handlers;

void frame(sys::state& s) {
	++seen.frames;
	if(!seen.made && s.ui_data.root) {
		ui::switch_scene(s, ui::scene_id::in_game);
		if(auto w = ui::make_element_by_name<ui::window>(s, "mini_window")) {
			// The fixture's sprite has no image, so the button takes a size of its own.
			for(int32_t i = 0; auto* c = w->child_at(i); ++i) {
				if(c->base_data.size_x == 0 || c->base_data.size_y == 0) {
					c->base_data.size_x = 24;
					c->base_data.size_y = 24;
				}
			}
			seen.window = w.get();
			s.ui_data.root->add_child_to_back(std::move(w));
			seen.made = true;
		}
	}
	engine_handlers.on_frame(s);
	if(seen.made && (seen.frames == 3 || seen.frames == 4)) {
		// The in-game windows made since (the fixture's top bar lies at 0, 0 too) stay behind it.
		s.ui_data.root->move_child_to_front(seen.window);
		push_motion(s, 46, 10); // over "mini_raise_funds" (x 40, y 4 in the window at 0, 0)
	}
	auto* tip = s.ui_data.tooltip_window.get();
	if(seen.shown_at == 0 && tip && tip->is_visible() && s.ui_data.tooltip_text) {
		seen.shown_at = seen.frames;
		for(auto const& c : s.ui_data.tooltip_text->chunks) {
			if(c.source.tag() == text::substitution_tag::check_icon) {
				++seen.icons;
				seen.met += std::get<text::check_icon>(c.source).kind == 0 ? 1 : 0;
			} else if(seen.icons == 0 && !c.glyphs.empty()) {
				++seen.text_chunks_before_icon;
			}
		}
	}
	// Where the tooltip is in the frame about to be drawn: it follows the pointer, and the map under
	// it may scroll (the pointer rests near the window's top edge).
	if(seen.shown_at != 0 && tip && tip->is_visible()) {
		seen.tip_x = tip->base_data.position_x;
		seen.tip_y = tip->base_data.position_y;
		seen.tip_w = tip->base_data.size_x;
		seen.tip_h = tip->base_data.size_y;
		// With the tooltip mode that follows the pointer (the default) it is drawn beside the pointer,
		// kept on the screen, not at its own place.
		if(s.user_settings.tooltip_mode != 0) {
			auto const m = ui::mouse_in_interface_units(s);
			auto const screen = ui::screen_size(s);
			seen.tip_x = m.x + 10 + seen.tip_w > screen.x ? screen.x - seen.tip_w : m.x + 10;
			seen.tip_y = m.y + 10 + seen.tip_h > screen.y ? screen.y - seen.tip_h : m.y + 10;
		}
	}
	if(seen.frames > 240)
		::window::request_close();
}

void frame_submit(sys::state& s) {
	engine_handlers.on_frame_submit(s);
	if(seen.shown_at != 0 && seen.frames >= seen.shown_at + 2 && !seen.screenshot) {
		int vw = 0, vh = 0;
		SDL_GetWindowSizeInPixels(s.window_data->window, &vw, &vh);
		glReadBuffer(GL_BACK);
		int const ix = seen.tip_x + seen.tip_w / 2;
		int const iy = seen.tip_y + seen.tip_h / 2;
		glReadPixels(ix, vh - 1 - iy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen.inside);
		// Just below the tooltip: the map (which the edge scrolling may have moved anywhere, so no
		// fixed point of the window is known to be the map).
		int const below = std::min(vh - 1, seen.tip_y + seen.tip_h + 4);
		glReadPixels(ix, vh - 1 - below, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen.outside);
		seen.screenshot = engine::write_back_buffer(s, (std::filesystem::temp_directory_path() / "descriptions_tooltip.png").string());
		::window::request_close();
	}
}

TEST(script_button_tooltip, shows_the_condition_with_its_mark_in_the_running_window) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	gltest::pointer_lock const pointer;
	// The world's files are found from its folder (its root is "."), the program's shaders from the
	// build's assets.
	test_support::in_folder const here(test_support::data_path("mini_world"));
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	seen = seen_t{};
	engine_handlers = engine::frame_handlers();
	auto h = engine_handlers;
	h.on_frame = &frame;
	h.on_frame_submit = &frame_submit;
	auto const settings = gltest::normal_window(800, 600);
	ASSERT_EQ(::window::run_window(s, settings, h), 0);
	ASSERT_TRUE(seen.made);
	ASSERT_NE(seen.shown_at, 0) << "the tooltip never showed";
	EXPECT_GE(seen.text_chunks_before_icon, 1); // the heading
	EXPECT_EQ(seen.icons, 1);                   // war = no: one line
	bool const at_peace = !s.container.nation.is_at_war.get(s.local_player_nation);
	EXPECT_EQ(seen.met, at_peace ? 1 : 0);
	EXPECT_TRUE(seen.screenshot);
	bool const differs = seen.inside[0] != seen.outside[0] || seen.inside[1] != seen.outside[1] ||
		seen.inside[2] != seen.outside[2];
	EXPECT_TRUE(differs) << int(seen.inside[0]) << "," << int(seen.inside[1]) << "," << int(seen.inside[2]) << " vs "
											 << int(seen.outside[0]) << "," << int(seen.outside[1]) << "," << int(seen.outside[2]);
	std::printf("tooltip at %d,%d size %dx%d shown at frame %d\n", seen.tip_x, seen.tip_y, seen.tip_w, seen.tip_h,
		seen.shown_at);
}

} // namespace

} // namespace descriptions_tooltip_gl_test
