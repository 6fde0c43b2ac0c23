// The game menu in the running program on the fixture world: Escape in the front end opens it, and
// each of its six buttons shows its label, read back from the drawn frame as pixels that stand out
// from the button behind them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/window_registry.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"
#include "text/shaping.hpp"

namespace game_menu_gl_test {

namespace {

constexpr uint64_t step_limit_ms = 20'000;
// Counted from the start of a step, so the menu has frames in which to lay out and draw before its
// pixels are read.
constexpr uint64_t settle_ms = 300;

// The name is given beforehand and read_label fills the rest; a button not found keeps an empty
// text and zero counts, which the test reports under that name.
struct label_seen {
	std::string_view name;
	std::string text;
	int box_pixels = 0;
	int standing_out = 0; // pixels of the label's box far from the button's own colour beside it
};

enum class step { front, escaped, done };

// The labels stand in the same order as the expected texts in the test, which pairs them by index.
struct seen_t : test_support::step_run<step, step::done> {
	label_seen labels[6] = {{"settings", {}}, {"message_settings", {}}, {"save", {}}, {"save_and_exit", {}}, {"exit", {}}, {"close_button", {}}};
	std::string png;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// The weights sum to 1000, so the result stays on the 0 to 255 scale of the channels: pure white
// gives 255.
int luminance(gltest::rgba p) {
	return (int(p.r) * 299 + int(p.g) * 587 + int(p.b) * 114) / 1000;
}

// The label's chunks' box in the window's pixels, compared with the button's colour just left of it.
void read_label(sys::state& s, ui::button const& b, label_seen& out) {
	out.text = b.text;
	float const scale = ::window::interface_scale(s);
	float const line = text::line_height(s, b.base_data.data.button.font);
	// Leaving here keeps box_pixels at 0, which the test takes as no label laid out.
	if(b.text_layout.chunks.empty() || line <= 0.0f)
		return;
	// Starting from the opposite edges lets the loop shrink to the text: in a button 100 wide, one
	// chunk at 20 with width 60 gives left 20 and right 80.
	float left = float(b.base_data.size_x);
	float right = 0.0f;
	for(auto const& c : b.text_layout.chunks) {
		left = std::min(left, c.x);
		right = std::max(right, c.x + float(c.width));
	}
	auto const at = ui::absolute_position(s, b);
	// The text line is taken as centred in the button's height: a line of 18 in a button of 30
	// starts 6 below its top.
	float const top = float(at.y) + (float(b.base_data.size_y) - line) / 2.0f;
	int const x = int((float(at.x) + left) * scale);
	int const y = int(top * scale);
	int const w = int((right - left) * scale);
	int const h = int(line * scale);
	int const h_window = s.window_size.y_size;
	// The sample must fall on the button's face, clear of the glyphs, as every pixel of the box is
	// measured against it.
	auto const beside = luminance(gltest::back_buffer_pixel(x - int(6 * scale), y + h / 2, h_window));
	auto const box = gltest::back_buffer_rect(x, y, w, h, h_window);
	out.box_pixels = int(box.size());
	for(auto const p : box)
		if(std::abs(luminance(p) - beside) > 96)
			++out.standing_out;
}

void frame(sys::state& s) {
	// The program draws first, so the pixels read further down belong to this frame.
	program_frame(s);
	program_submit(s);
	switch(seen.at) {
	case step::front:
		// A fresh run has step_ms at 0; without this the waits would not be measured from the
		// first frame.
		if(seen.step_ms == 0)
			seen.step_ms = seen.now();
		if(s.current_scene.installed_id != ui::scene_id::nation_picking || !s.ui_data.nation_picker_root || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("no front end");
			break;
		}
		{
			SDL_Event e{};
			e.type = SDL_KEYDOWN;
			e.key.keysym.sym = SDLK_ESCAPE;
			SDL_PushEvent(&e);
		}
		seen.next(step::escaped);
		break;
	case step::escaped: {
		auto* menu = ui::window_of(s, ui::window_id::frontend_main_menu);
		if(!menu || !menu->is_visible() || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("Escape did not open the game menu");
			break;
		}
		if(!seen.png.empty())
			(void)engine::write_back_buffer(s, seen.png);
		for(auto& label : seen.labels) {
			// A missing child or one of another type gives null here and is skipped, leaving the
			// test to report it.
			auto* b = dynamic_cast<ui::button*>(menu->find_child_by_name(s, label.name));
			if(b && b->is_visible())
				read_label(s, *b, label);
		}
		seen.at = step::done;
		::window::request_close();
		break;
	}
	case step::done:
		break;
	}
}

TEST(game_menu_gl, escape_opens_the_menu_and_each_button_shows_its_label) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	s->local_player_nation = dcon::nation_id{};
	// The reset also puts the step and its time back to the start, so it has to come before the
	// picture's path is set.
	seen = seen_t{};
	if(auto const* png = std::getenv("BRAMO_TEST_PNG_GAME_MENU"))
		seen.png = png;
	ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768), 0);
	ASSERT_EQ(seen.failed_at, "");
	char const* const texts[] = {"Settings", "Message settings", "Save", "Save and quit", "Quit", "Close"};
	for(size_t i = 0; i < 6; ++i) {
		auto const& l = seen.labels[i];
		std::printf("%.*s \"%s\": %d of %d pixels stand out\n", int(l.name.size()), l.name.data(), l.text.c_str(),
			l.standing_out, l.box_pixels);
		EXPECT_EQ(l.text, texts[i]) << l.name;
		ASSERT_GT(l.box_pixels, 0) << l.name << ": no label laid out";
		// More than a tenth of the box must differ: of 1000 pixels, 101 pass and 100 do not.
		EXPECT_GT(l.standing_out * 10, l.box_pixels) << l.name << ": the label does not stand out from its button";
	}
}

} // namespace

} // namespace game_menu_gl_test
