// Windows a newcomer meets, drawn as the program draws them on the fixture world and on a generated
// world, and read back: every word of their texts stands out from what is behind it (4.5:1, or 3:1
// from 18 px), the texts that stand on the map read over light land and dark sea alike, the
// game-over window's button says what it does and its flags show the nations' flags, the front
// end's pie charts stand in their frames, and the politics window's legend swatches are the colours
// of its pie's slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "console/execute.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/legibility_judge.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "worldgen/worldgen.hpp"

namespace readable_windows_gl_test {

namespace {

// The world with the interface the program makes at its start, in the fonts the user's settings
// choose. The game folder is entered first, so that the whole start reads the world's own files.
struct program_world : private test_support::in_folder, test_support::gl_world {
	gltest::framebuffer target{width, height};

	explicit program_world(std::filesystem::path const& folder) : in_folder(folder), gl_world(folder) { }

	[[nodiscard]] bool start() {
		return start_as_program();
	}
	// The scene's root over a ground of that colour (what the map shows behind the windows).
	std::vector<uint8_t> draw(float ground = 0.0f) {
		target.bind();
		glClearColor(ground, ground, ground, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		// The program's window is this size: windows that stretch over it read it.
		s().window_size.x_size = width;
		s().window_size.y_size = height;
		ogl::begin_interface_pass(s(), width, height);
		ui::scene_root(s())->dispatch_render(s(), 0, 0);
		return target.read();
	}
	void shot(std::string const& name) {
		if(auto const* dir = std::getenv("BRAMO_TEST_PNG_DIR")) {
			ui::scene_root(s())->dispatch_update(s());
			(void)draw();
			(void)target.write_png(std::string(dir) + "/" + name + ".png");
		}
	}
};

text::layout* layout_of(ui::element& e) {
	if(auto* b = dynamic_cast<ui::button*>(&e))
		return &b->text_layout;
	if(auto* t = dynamic_cast<ui::simple_text*>(&e))
		return &t->text_layout;
	if(auto* m = dynamic_cast<ui::multiline_text*>(&e))
		return &m->text_layout;
	return nullptr;
}

bool is_words(text::text_chunk const& c) {
	return !c.glyphs.empty() && !std::holds_alternative<text::flag_icon>(c.source) &&
			!std::holds_alternative<text::check_icon>(c.source);
}

template<typename F>
void visit_shown(ui::element& e, F const& f) {
	if(!e.is_visible())
		return;
	f(e);
	for(int32_t i = 0; auto* c = e.child_at(i); ++i)
		visit_shown(*c, f);
}

std::string name_of(sys::state& s, ui::element const& e) {
	return e.base_data.name ? std::string(s.to_string_view(dcon::text_key(e.base_data.name))) : std::string("(unnamed)");
}

// The grounds a window is drawn over: the map's white land and its dark sea. A text on a panel
// reads the same over both; a text standing on the map must read over each.
constexpr float grounds[] = {0.0f, 1.0f};

// The frame over each ground, with every text.
struct frames {
	std::vector<uint8_t> over[std::size(grounds)];
};
frames draw_over_grounds(program_world& w) {
	frames f;
	for(size_t g = 0; g < std::size(grounds); ++g)
		f.over[g] = w.draw(grounds[g]);
	return f;
}

// A chunk's contrast: its glyph pixels are where the frame with it differs from the frame without
// it, over either ground, inside the element's box. Each pixel's contrast is the drawn colour's
// against what stood there without the chunk; over each ground the chunk reads when a tenth of its
// pixels (its strokes' cores) reach the ratio, and its contrast is that of the worse ground. None
// (0 pixels) for a chunk that draws no pixel over either ground.
struct chunk_pixels {
	size_t count = 0;
	double ratio = 0.0;
};
chunk_pixels pixels_of_chunk(program_world& w, ui::element& e, text::layout& layout, size_t chunk, frames const& with) {
	auto const saved = layout.chunks[chunk];
	layout.chunks.erase(layout.chunks.begin() + ptrdiff_t(chunk));
	auto const without = draw_over_grounds(w);
	layout.chunks.insert(layout.chunks.begin() + ptrdiff_t(chunk), saved);
	auto const at = ui::absolute_position(w.s(), e);
	std::vector<size_t> glyph;
	for(int32_t y = std::max(0, int32_t(at.y)); y < std::min(w.height, at.y + e.base_data.size_y); ++y)
		for(int32_t x = std::max(0, int32_t(at.x)); x < std::min(w.width, at.x + e.base_data.size_x); ++x) {
			size_t const i = size_t(y * w.width + x) * 4;
			for(size_t g = 0; g < std::size(grounds); ++g) {
				auto const& a = with.over[g];
				auto const& b = without.over[g];
				if(test_support::pixel_change(a, b, i) > test_support::glyph_change) {
					glyph.push_back(i);
					break;
				}
			}
		}
	chunk_pixels out;
	out.count = glyph.size();
	out.ratio = glyph.empty() ? 0.0 : 1.0e9;
	for(size_t g = 0; g < std::size(grounds) && !glyph.empty(); ++g) {
		std::vector<double> ratios;
		for(auto const i : glyph)
			ratios.push_back(test_support::contrast_ratio(test_support::luminance(&with.over[g][i]), test_support::luminance(&without.over[g][i])));
		auto const k = ratios.begin() + ptrdiff_t(ratios.size() * 9 / 10);
		std::nth_element(ratios.begin(), k, ratios.end());
		out.ratio = std::min(out.ratio, *k);
	}
	return out;
}

// "<window> / <element>: chunk <n> 1.3:1" for every shown chunk of words under `window` that does
// not stand out from what is behind it.
void check_contrast(program_world& w, ui::element& window, std::vector<std::string>& out) {
	auto& s = w.s();
	window.dispatch_update(s);
	auto const with = draw_over_grounds(w);
	visit_shown(window, [&](ui::element& e) {
		auto* layout = layout_of(e);
		if(!layout)
			return;
		double const needed = test_support::needed_contrast(e);
		for(size_t i = 0; i < layout->chunks.size(); ++i) {
			if(!is_words(layout->chunks[i]))
				continue;
			auto const p = pixels_of_chunk(w, e, *layout, i, with);
			if(p.count > 0 && p.ratio < needed) {
				char ratio[16];
				std::snprintf(ratio, sizeof(ratio), "%.1f:1", p.ratio);
				out.push_back(name_of(s, window) + " / " + name_of(s, e) + ": chunk " + std::to_string(i) + " " + ratio);
			}
		}
	});
}

// The root's first shown window of that class.
template<typename T>
T* shown_in_root(sys::state& s) {
	for(int32_t i = 0; auto* e = ui::scene_root(s)->child_at(i); ++i)
		if(auto* t = dynamic_cast<T*>(e); t && t->is_visible())
			return t;
	return nullptr;
}

using test_support::listed;

// The worlds the checks run on: the fixture and a generated world of each seed.
struct world_case {
	char const* name;
	uint32_t seed; // 0: the fixture
};
constexpr world_case worlds[] = {{"fixture", 0}, {"generated_7", 7}, {"generated_11", 11}};

class on_each_world : public ::testing::TestWithParam<world_case> {
protected:
	test_support::temp_dir generated;
	std::filesystem::path folder() {
		if(GetParam().seed == 0)
			return test_support::data_path("mini_world");
		std::string error;
		EXPECT_TRUE(worldgen::generate(worldgen::options{GetParam().seed, 0.25}, generated.path(), error)) << error;
		return generated.path();
	}
	std::string shot(std::string const& what) const {
		return std::string(GetParam().name) + "_" + what;
	}
};

TEST_P(on_each_world, windows_a_newcomer_meets_read_at_every_word) {
	GL_TEST_REQUIRE_CONTEXT();
	program_world w(folder());
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	std::vector<std::string> offences;

	// The military window, and the end of a battle the player won.
	if(auto* military = ui::open_window(s, ui::window_id::military)) {
		w.shot(shot("military"));
		check_contrast(w, *military, offences);
		military->set_visible(s, false);
	}
	military::land_battle_report report;
	report.lead_attacker = s.local_player_nation;
	report.lead_defender = dcon::nation_id::from_index(2);
	report.attacker_won = true;
	report.player_won = true;
	report.prestige_change = 1.5f;
	report.war_score = 2.5f;
	report.attacker_infantry = 3.0f;
	report.attacker_infantry_lost = 0.5f;
	report.defender_infantry = 2.0f;
	report.defender_infantry_lost = 1.5f;
	ui::show_land_combat_end_popup(s, report);
	if(auto* popup = shown_in_root<ui::land_combat_end_popup>(s)) {
		w.shot(shot("combat_end"));
		check_contrast(w, *popup, offences);
		popup->set_visible(s, false);
	}
	// The console with its help.
	if(auto* console = ui::open_window(s, ui::window_id::console)) {
		for(auto const& c : console::command_table())
			ui::ingame_console_print(s, console::help_line(c));
		w.shot(shot("console"));
		check_contrast(w, *console, offences);
		console->set_visible(s, false);
	}
	// The state selection with the world's first states to pick from.
	for(auto d : s.container.state_definition_range())
		if(s.state_selection_states.size() < 4)
			s.state_selection_states.push_back(d);
	ui::switch_scene(s, ui::scene_id::state_selection);
	w.shot(shot("state_selection"));
	check_contrast(w, *ui::scene_root(s), offences);
	// The front end, whose texts stand on the map.
	ui::switch_scene(s, ui::scene_id::nation_picking);
	w.shot(shot("front_end"));
	check_contrast(w, *ui::scene_root(s), offences);
	// The game's end.
	ui::switch_scene(s, ui::scene_id::game_over);
	w.shot(shot("game_over"));
	check_contrast(w, *ui::scene_root(s), offences);
	ui::switch_scene(s, ui::scene_id::in_game);

	EXPECT_TRUE(offences.empty()) << offences.size() << " chunks below their contrast:" << listed(offences);
}

// The share of the element's box whose pixels change when `change` is applied (and undone after).
template<typename F>
double changed_share(program_world& w, ui::element& e, F const& change) {
	auto const before = w.draw();
	change(true);
	auto const after = w.draw();
	change(false);
	auto const at = ui::absolute_position(w.s(), e);
	int64_t changed = 0;
	int64_t all = 0;
	for(int32_t y = std::max(0, int32_t(at.y)); y < std::min(w.height, at.y + e.base_data.size_y); ++y)
		for(int32_t x = std::max(0, int32_t(at.x)); x < std::min(w.width, at.x + e.base_data.size_x); ++x) {
			size_t const i = size_t(y * w.width + x) * 4;
			++all;
			changed += test_support::pixel_change(before, after, i) > 24 ? 1 : 0;
		}
	return all ? double(changed) / double(all) : 0.0;
}

// How much of the flag's box its texture shows: the share of the box that changes without it.
double flag_share(program_world& w, ui::flag_button& flag) {
	uint32_t const handle = flag.flag_texture_handle;
	return changed_share(w, flag, [&](bool off) { flag.flag_texture_handle = off ? 0 : handle; });
}

TEST_P(on_each_world, the_game_over_window_labels_its_button_and_shows_its_flags) {
	GL_TEST_REQUIRE_CONTEXT();
	program_world w(folder());
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	ui::switch_scene(s, ui::scene_id::game_over);
	auto* root = ui::window_of(s, ui::window_id::end_game);
	ASSERT_TRUE(root && root->is_visible());
	root->dispatch_update(s);
	w.shot(shot("game_over"));
	auto* exit = dynamic_cast<ui::button*>(root->find_child_by_name(s, "exit"));
	ASSERT_NE(exit, nullptr);
	EXPECT_TRUE(std::any_of(exit->text_layout.chunks.begin(), exit->text_layout.chunks.end(), is_words)) << "the exit button has no label";
	size_t flags = 0;
	visit_shown(*root, [&](ui::element& e) {
		auto* flag = dynamic_cast<ui::flag_button*>(&e);
		if(!flag || flag->flag_texture_handle == 0)
			return;
		++flags;
		EXPECT_GT(flag_share(w, *flag), 0.1) << name_of(s, e) << " at " << ui::absolute_position(s, e).x << "," << ui::absolute_position(s, e).y;
	});
	// The fixture draws its nations' flags (a generated world has no flag images).
	if(GetParam().seed == 0) {
		EXPECT_GE(flags, 3u) << "the player's two flags and a great power's";
	}
}

TEST_P(on_each_world, the_front_ends_nation_panel_shows_its_flag_and_centres_its_pies_in_their_frames) {
	GL_TEST_REQUIRE_CONTEXT();
	program_world w(folder());
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	ui::switch_scene(s, ui::scene_id::nation_picking);
	auto* root = ui::scene_root(s);
	ASSERT_NE(root, nullptr);
	root->dispatch_update(s);
	w.shot(shot("front_end"));
	auto* panel = root->find_child_by_name(s, "singleplayer");
	ASSERT_NE(panel, nullptr);
	auto* shield = dynamic_cast<ui::flag_button*>(panel->find_child_by_name(s, "player_shield"));
	ASSERT_NE(shield, nullptr);
	if(GetParam().seed == 0) {
		ASSERT_NE(shield->flag_texture_handle, 0u);
		EXPECT_GT(flag_share(w, *shield), 0.1);
	}

	// Each pie drawn and hidden: the pixels it draws inside its ring's frame span a disc centred at the
	// frame's centre (the middle of their extremes: a slice of the panel's colour leaves its pixels
	// unchanged, not the disc's edges).
	std::vector<ui::element*> pies;
	std::vector<ui::element*> rings;
	visit_shown(*panel, [&](ui::element& e) {
		if(name_of(s, e) == "selected_population_chart_overlay")
			rings.push_back(&e);
		else if(name_of(s, e) == "selected_population_chart")
			pies.push_back(&e);
	});
	ASSERT_EQ(rings.size(), 3u);
	ASSERT_EQ(pies.size(), 3u);
	auto const with = w.draw();
	for(auto* p : pies)
		p->set_visible(s, false);
	auto const without = w.draw();
	for(auto* p : pies)
		p->set_visible(s, true);
	size_t measured = 0;
	for(auto* ring : rings) {
		auto const at = ui::absolute_position(s, *ring);
		int32_t left = w.width, right = -1, top = w.height, bottom = -1;
		for(int32_t y = at.y; y < at.y + ring->base_data.size_y; ++y)
			for(int32_t x = at.x; x < at.x + ring->base_data.size_x; ++x) {
				size_t const i = size_t(y * w.width + x) * 4;
				if(test_support::pixel_change(with, without, i) > 24) {
					left = std::min(left, x);
					right = std::max(right, x);
					top = std::min(top, y);
					bottom = std::max(bottom, y);
				}
			}
		// A pie of no shares draws nothing.
		if(right < 0)
			continue;
		++measured;
		EXPECT_NEAR((left + right + 1) / 2.0, at.x + ring->base_data.size_x / 2.0, 2.0) << "frame at " << at.x << "," << at.y;
		EXPECT_NEAR((top + bottom + 1) / 2.0, at.y + ring->base_data.size_y / 2.0, 2.0) << "frame at " << at.x << "," << at.y;
	}
	EXPECT_GE(measured, 2u);
}

TEST_P(on_each_world, the_politics_legend_swatches_are_the_colours_of_the_pies_slices) {
	GL_TEST_REQUIRE_CONTEXT();
	program_world w(folder());
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	// Seats for the first three ideologies: three slices, three legend rows.
	int32_t k = 0;
	for(auto i : c.ideology_range())
		c.nation.upper_house.get(n, i) = k < 3 ? float(50 - 15 * k++) : 0.0f;
	auto* window = ui::open_window(s, ui::window_id::politics);
	ASSERT_NE(window, nullptr);
	window->dispatch_update(s);
	w.shot(shot("politics"));
	auto* pie = window->find_child_by_name(s, "chart_upper_house");
	ASSERT_NE(pie, nullptr);
	auto const frame = w.draw();
	auto pixel = [&](int32_t x, int32_t y) { return &frame[size_t(y * w.width + x) * 4]; };
	// The colours the pie draws, each channel in steps of 4.
	std::vector<uint32_t> slices;
	auto const pat = ui::absolute_position(s, *pie);
	for(int32_t y = pat.y; y < pat.y + pie->base_data.size_y; ++y)
		for(int32_t x = pat.x; x < pat.x + pie->base_data.size_x; ++x) {
			auto const* p = pixel(x, y);
			slices.push_back(uint32_t(p[0] / 4) << 16 | uint32_t(p[1] / 4) << 8 | uint32_t(p[2] / 4));
		}
	std::sort(slices.begin(), slices.end());
	auto near_a_slice = [&](uint8_t const* p) {
		for(int dr = -1; dr <= 1; ++dr)
			for(int dg = -1; dg <= 1; ++dg)
				for(int db = -1; db <= 1; ++db) {
					uint32_t const key = uint32_t(std::clamp(p[0] / 4 + dr, 0, 63)) << 16 | uint32_t(std::clamp(p[1] / 4 + dg, 0, 63)) << 8 |
							uint32_t(std::clamp(p[2] / 4 + db, 0, 63));
					if(std::binary_search(slices.begin(), slices.end(), key))
						return true;
				}
		return false;
	};
	size_t swatches = 0;
	visit_shown(*window, [&](ui::element& e) {
		if(name_of(s, e) != "ideology_icon")
			return;
		++swatches;
		auto const at = ui::absolute_position(s, e);
		auto const* p = pixel(at.x + e.base_data.size_x / 2, at.y + e.base_data.size_y / 2);
		EXPECT_TRUE(near_a_slice(p)) << "the swatch at " << at.x << "," << at.y << " is " << int(p[0]) << "," << int(p[1]) << ","
									 << int(p[2]) << ", no slice's colour";
	});
	EXPECT_EQ(swatches, 3u);
}

TEST_P(on_each_world, the_message_log_opened_by_its_button_stands_on_a_panel_and_its_lines_read) {
	GL_TEST_REQUIRE_CONTEXT();
	program_world w(folder());
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	ASSERT_NE(bar, nullptr);
	auto* open = dynamic_cast<ui::button*>(bar->find_child_by_name(s, "openbutton"));
	ASSERT_NE(open, nullptr);
	open->button_action(s);
	auto* log = ui::window_of(s, ui::window_id::message_log);
	ASSERT_TRUE(log && log->is_visible());
	notification::message m;
	m.title = "ok";
	m.source = s.local_player_nation;
	m.body = [](sys::state& st, text::layout_base& l) { text::add_key_name_line(st, l, "agree"); };
	ui::typed_payload payload(ui::message_log_append{&m});
	(void)log->on_message(s, payload);
	log->dispatch_update(s);
	w.shot(shot("message_log"));
	// Over white land and dark sea alike the log's box shows the same pixels: it has a panel.
	auto const dark = w.draw(0.0f);
	auto const light = w.draw(1.0f);
	auto const at = ui::absolute_position(s, *log);
	int64_t same = 0;
	int64_t all = 0;
	for(int32_t y = std::max(0, int32_t(at.y)); y < std::min(w.height, at.y + log->base_data.size_y); ++y)
		for(int32_t x = std::max(0, int32_t(at.x)); x < std::min(w.width, at.x + log->base_data.size_x); ++x) {
			size_t const i = size_t(y * w.width + x) * 4;
			++all;
			same += dark[i] == light[i] && dark[i + 1] == light[i + 1] && dark[i + 2] == light[i + 2] ? 1 : 0;
		}
	ASSERT_GT(all, 0);
	EXPECT_GT(double(same) / double(all), 0.95) << "the log's box lets the map through";
	std::vector<std::string> offences;
	check_contrast(w, *log, offences);
	EXPECT_TRUE(offences.empty()) << listed(offences);
}

INSTANTIATE_TEST_SUITE_P(worlds, on_each_world, ::testing::ValuesIn(worlds), [](auto const& info) { return std::string(info.param.name); });

} // namespace

} // namespace readable_windows_gl_test
