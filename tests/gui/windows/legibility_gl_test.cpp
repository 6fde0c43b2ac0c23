// Every window of the fixture world and of a generated world drawn as the program draws it, over
// the map where the scene shows one, read back and judged as a reader would: each text's glyphs
// stand out from what is drawn beneath them, it ends inside its box and its window whole (not cut
// with the ellipsis), no two texts of a window are drawn over each other or closer than a space on
// their line, no text lies under or over an icon of its window, every checkbox says what it is,
// the top bar's date holds the longest date, every button and checkbox takes a press at its
// middle, no scrollbar and button are drawn over each other, no text stands on the bare map and
// nothing stands over a list's rows. A panel of a dialog does not stand over another
// panel's texts by design, as the dialog itself stands over its window's. A failure lists every
// offence by window and element.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/popup.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gamerules/military/wars.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/events/event_window.hpp"
#include "gui/windows/menus/main_menu.hpp"
#include "gui/windows/menus/options_window.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/military/reorganisation_window.hpp"
#include "gui/windows/diplomacy/request_windows.hpp"
#include "gui/frame/selection.hpp"
#include "queries/province_kinds.hpp"
#include "gui/windows/messages/message_popup.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/build_factory_window.hpp"
#include "gui/windows/production/production_window.hpp"
#include "gamerules/military/units.hpp"
#include "gui/windows/technology/technology_window.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "gui/windows/units/units_messages.hpp"
#include "graphics/window_frame.hpp"
#include "core/interface/popup_request.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "mapview/render_pass.hpp"
#include "platform/code_pages.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/all_of.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/legibility_judge.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/placed_army.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"
#include "text/lines.hpp"
#include "text/resolved.hpp"
#include "text/shaping.hpp"
#include "worldgen/worldgen.hpp"

namespace legibility_gl_test {

namespace {

constexpr int screen_w = 1024;
constexpr int screen_h = 768;

// The world drawn with the program's renderer in the fonts the user's settings choose (the game's
// bitmap faces by default, where gl_world takes the locale's faces for all): what a newcomer sees.
// The game folder is entered (the first base) before the world is made: its whole start, interface
// included, reads the world's fonts and texts from there, as the program does.
struct drawn_world : private test_support::in_folder, test_support::gl_world {
	explicit drawn_world(std::filesystem::path const& folder) : in_folder(folder), gl_world(folder) { }

	[[nodiscard]] bool start() {
		if(!state)
			return false;
		// The front end's root, as the program makes it at its start, and the in-game interface (the
		// top bar, the outliner, the province view and the other windows of the root).
		ui::create_ui_roots(s());
		ui::build_ingame_ui(s());
		// The locale's faces, which draw the fonts the game has no bitmap face for (the program's
		// own windows' among them), as at the program's start.
		if(!s().file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR))
			return false;
		text::start_locale(s());
		renderer_started = true;
		if(!test_support::start_renderer(s()))
			return false;
		ui::scene_root(s())->dispatch_reset_text(s());
		// The map, seen whole from afar in the political mode, the pointer off the screen.
		auto& st = s();
		st.window_size.x_size = width;
		st.window_size.y_size = height;
		st.user_settings.map_projection = map::projection::flat;
		st.map_view.zoom = 1.0f;
		st.map_view.camera_position = {0.5f, 0.5f};
		st.map_view.globe_rotation = map::globe_rotation_for(st.map_view.camera_position);
		st.mouse_state.mouse_x = -10000;
		st.mouse_state.mouse_y = -10000;
		map::load_map(st);
		if(!st.map_view.map_data.loaded)
			return false;
		map::set_map_mode(st, map::mode::political);
		return true;
	}
	~drawn_world() {
		if(state)
			map::release(s().map_view.map_data);
	}
	// Draws magenta in place of the map (and the black around it): what shows through the interface.
	bool without_map = false;
	// One frame as the program draws it: black, the map where the scene shows it, the interface.
	void draw_into(gltest::framebuffer& target) {
		auto& st = s();
		target.bind();
		if(without_map)
			glClearColor(1, 0, 1, 1);
		else
			glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		if(st.current_scene.shows_map && !without_map)
			map::render(st);
		target.bind();
		ogl::begin_interface_pass(st, width, height);
		ui::scene_root(st)->dispatch_render(st, 0, 0);
		ogl::end_interface_pass();
	}
	std::vector<uint8_t> draw() {
		gltest::framebuffer target(width, height);
		draw_into(target);
		return target.read();
	}
};

std::string name_of(sys::state& s, ui::element const& e) {
	if(e.base_data.name == 0)
		return "(unnamed)";
	return std::string(s.to_string_view(dcon::text_key(e.base_data.name)));
}

// The window an element belongs to: its ancestor just below the root.
ui::element const* window_of_element(sys::state& s, ui::element const& e) {
	ui::element const* at = &e;
	while(at->parent && at->parent != ui::scene_root(s))
		at = at->parent;
	return at;
}

// The nearest window holding the element (itself when it is one).
ui::element const* window_around(ui::element const& e) {
	for(auto const* at = &e; at; at = at->parent)
		if(dynamic_cast<ui::window const*>(at))
			return at;
	return nullptr;
}

// Whether the element holds the other (or is it).
bool holds(ui::element const* outer, ui::element const* inner) {
	for(auto const* at = inner; at; at = at->parent)
		if(at == outer)
			return true;
	return false;
}

// Whether a window standing over the element is another window of the root, or a dialog of the
// element's window (a window opened inside it), which stand over it by design: not a panel of a
// dialog standing over another panel of that dialog, which the dialog's layout lets overlap.
bool stands_over_by_design(sys::state& s, ui::element const& over, ui::element const& e) {
	auto const* shared = over.parent;
	while(shared && !holds(shared, &e))
		shared = shared->parent;
	return !shared || shared == ui::scene_root(s) || shared == window_of_element(s, e);
}

std::string where(sys::state& s, ui::element const& e) {
	return name_of(s, *window_of_element(s, e)) + " / " + name_of(s, e);
}

using test_support::for_each_shown;

// The laid-out text of an element and where its chunks' top left corner lies relative to the box
// (the chunk's own offsets added by the caller); null for an element that shows no such text.
struct text_of {
	text::layout* layout = nullptr;
	int32_t left = 0;
	int32_t top = 0;
	bool each_line_own_top = true; // false: every chunk stands at `top` (a button's one line)
	int32_t limit_x = 0;           // where its text must end
};

text_of text_of_element(sys::state& s, ui::element& e) {
	text_of t;
	auto const kind = ui::get_kind(e.base_data);
	uint16_t const font = ui::definition_font(e.base_data);
	if(auto* b = dynamic_cast<ui::button*>(&e)) {
		t.layout = &b->text_layout;
		t.top = int32_t((float(e.base_data.size_y) - text::line_height(s, font)) / 2.0f);
		t.each_line_own_top = false;
		t.limit_x = e.base_data.size_x;
	} else if(auto* m = dynamic_cast<ui::multiline_text*>(&e)) {
		t.layout = &m->text_layout;
		t.top = -int32_t(float(m->current_line) * m->line_height);
		t.limit_x = e.base_data.size_x;
		if(kind == ui::element_kind::text)
			t.limit_x -= e.base_data.data.text.border_x;
	} else if(auto* l = dynamic_cast<ui::simple_text*>(&e)) {
		t.layout = &l->text_layout;
		if(kind == ui::element_kind::button) {
			t.top = int32_t((float(e.base_data.size_y) - text::line_height(s, font)) / 2.0f);
			t.each_line_own_top = false;
			t.limit_x = e.base_data.size_x;
		} else if(kind == ui::element_kind::text) {
			t.left = e.base_data.data.text.border_x;
			t.top = e.base_data.data.text.border_y;
			t.limit_x = e.base_data.size_x - e.base_data.data.text.border_x;
		}
	}
	if(t.layout && kind != ui::element_kind::button && kind != ui::element_kind::text)
		t.layout = nullptr;
	// The top bar's values draw their text moved into their widened box.
	if(auto const* p = dynamic_cast<ui::topbar_padded_text*>(&e)) {
		t.left += p->text_offset_x;
		t.top += p->text_offset_y;
		t.limit_x = e.base_data.size_x - p->right_margin;
	}
	return t;
}

bool is_text_chunk(text::text_chunk const& c) {
	return !c.glyphs.empty() && !std::holds_alternative<text::flag_icon>(c.source) &&
			!std::holds_alternative<text::check_icon>(c.source);
}

// Whether the chunk holds a character that draws (not only spaces), by the bytes the bitmap faces
// draw; with the locale's faces every glyph counts.
bool shows_a_character(sys::state& s, text::text_chunk const& c) {
	if(s.user_settings.use_classic_fonts == 0)
		return true;
	return std::any_of(c.glyphs.begin(), c.glyphs.end(), [](auto const& g) {
		auto const b = text::bitmap_glyph_byte(g.glyph);
		return b > 0x20 && b != 0xA0;
	});
}

// Whether another window stands over a point of the element (its texts are hidden there by design).
bool covered_at(sys::state& s, ui::element& e, int32_t x, int32_t y) {
	// A window of the root drawn after the element's own (nearer the front), whose box holds the point.
	auto* root = ui::scene_root(s);
	for(int32_t i = 0; auto* w = root->child_at(i); ++i) {
		if(w == window_of_element(s, e))
			break;
		auto const at = ui::absolute_position(s, *w);
		if(w->is_visible() && x >= at.x && y >= at.y && x < at.x + w->base_data.size_x && y < at.y + w->base_data.size_y)
			return true;
	}
	auto const hit = ui::scene_root(s)->hit_test(s, x, y, ui::mouse_probe::click);
	if(!hit.under_mouse)
		return false;
	auto const* over = window_around(*hit.under_mouse);
	return !over || (!holds(over, &e) && stands_over_by_design(s, *over, e));
}

struct offences {
	std::set<std::string> drawn;
	std::set<std::string> contrast;
	std::set<std::string> inside;
	std::set<std::string> cut;
	std::set<std::string> overlap;
	std::set<std::string> crowded;
	std::set<std::string> pictured;
	std::set<std::string> unlabelled;
	std::set<std::string> reachable;
	std::set<std::string> scrollbars;
	std::set<std::string> off_screen;
	std::set<std::string> on_map;
	std::set<std::string> over_lists;
};

struct rect {
	int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the last pixel
	bool empty() const { return x0 >= x1 || y0 >= y1; }
	rect meet(rect const& o) const { return rect{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
	// The smallest box holding both; an empty one adds nothing.
	rect joined(rect const& o) const {
		if(o.empty())
			return *this;
		if(empty())
			return o;
		return rect{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
	}
};

std::string shown(rect const& r) {
	return "(" + std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")";
}

// A shown text of the frame: its element and the screen boxes its chunks' glyphs are drawn in.
struct shown_text {
	ui::element* e = nullptr;
	std::vector<rect> chunk_boxes;
	// Where its characters' bodies are drawn, whether or not something covers them: each chunk's
	// glyphs' width, the middle half of its line.
	std::vector<rect> bodies;
	bool any_character = false;
};

std::vector<shown_text> shown_texts(sys::state& s) {
	std::vector<shown_text> all;
	for_each_shown(*ui::scene_root(s), [&](ui::element& e) {
		auto const t = text_of_element(s, e);
		if(!t.layout)
			return;
		shown_text st{&e, {}, {}, false};
		auto const at = ui::absolute_position(s, e);
		rect const box{std::max(0, int32_t(at.x)), std::max(0, int32_t(at.y)), std::min(screen_w, at.x + e.base_data.size_x),
				std::min(screen_h, at.y + e.base_data.size_y)};
		uint16_t const font = ui::definition_font(e.base_data);
		for(auto const& c : t.layout->chunks) {
			if(!is_text_chunk(c))
				continue;
			st.any_character = st.any_character || shows_a_character(s, c);
			int32_t const cx = at.x + t.left + int32_t(c.x);
			int32_t const cy = at.y + t.top + (t.each_line_own_top ? c.y : 0);
			int32_t const ch = t.each_line_own_top ? c.height : int32_t(text::line_height(s, font));
			auto const r = box.meet(rect{cx, cy, cx + c.width, cy + ch});
			if(!r.empty())
				st.chunk_boxes.push_back(r);
			int32_t const drawn = int32_t(std::ceil(text::measure_glyph_run(s, c.glyphs, 0, c.glyphs.size(), font)));
			auto const body = box.meet(rect{cx, cy + ch / 4, cx + drawn, cy + ch - ch / 4});
			if(!body.empty() && shows_a_character(s, c))
				st.bodies.push_back(body);
		}
		if(!box.empty())
			all.push_back(std::move(st));
	});
	return all;
}

// The frame drawn with every text, and once with none (the chunks of every shown text set aside):
// where they differ inside a text's chunks are its glyphs, and the second is what lies beneath them.
struct frames {
	std::vector<uint8_t> with_text;
	std::vector<uint8_t> without_text;
	std::vector<shown_text> texts;
};

// Draws the frame with only the given texts' chunks kept.
std::vector<uint8_t> draw_keeping(drawn_world& w, std::vector<shown_text> const& texts, std::set<ui::element*> const& kept) {
	auto& s = w.s();
	std::vector<std::pair<text::layout*, std::vector<text::text_chunk>>> hidden;
	for(auto const& t : texts) {
		if(kept.count(t.e))
			continue;
		auto* layout = text_of_element(s, *t.e).layout;
		hidden.emplace_back(layout, std::move(layout->chunks));
		layout->chunks.clear();
	}
	auto pixels = w.draw();
	for(auto& [layout, chunks] : hidden)
		layout->chunks = std::move(chunks);
	return pixels;
}

frames draw_frames(drawn_world& w) {
	frames f;
	f.texts = shown_texts(w.s());
	f.with_text = w.draw();
	f.without_text = draw_keeping(w, f.texts, {});
	return f;
}

// Each shown text's glyph pixels against the pixels beneath them (the frame without texts, the map
// included), judged as a whole: the median contrast over the ink of its strokes.
void check_contrast(drawn_world& w, frames const& f, std::set<std::string>& out, std::set<std::string>& out_nothing) {
	auto& s = w.s();
	for(auto const& t : f.texts) {
		auto& e = *t.e;
		if(!t.any_character)
			continue;
		std::vector<std::pair<int, double>> glyphs; // change, contrast
		bool partly_covered = false;
		bool middle_covered = false;
		for(auto const& r : t.chunk_boxes) {
			if(covered_at(s, e, (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2))
				middle_covered = true;
			for(int32_t y = r.y0; y < r.y1; ++y)
				for(int32_t x = r.x0; x < r.x1; ++x) {
					size_t const i = size_t(y * screen_w + x) * 4;
					int const d = test_support::pixel_change(f.with_text, f.without_text, i);
					if(d <= test_support::glyph_change)
						continue;
					// A changed pixel where another window or dialog stands on top is that one's text.
					if(covered_at(s, e, x, y)) {
						partly_covered = true;
						continue;
					}
					glyphs.emplace_back(d, test_support::contrast_ratio(test_support::luminance(&f.with_text[i]), test_support::luminance(&f.without_text[i])));
				}
		}
		// A text another window or dialog stands over is hidden there by design.
		if(middle_covered)
			continue;
		// A text with characters of which no pixel shows has a face that draws nothing (a font
		// whose files are missing).
		if(glyphs.empty() && !partly_covered)
			out_nothing.insert(where(s, e) + ": draws nothing");
		if(glyphs.empty())
			continue;
		// The ink: the quarter of the glyph pixels that changed most (the rest is the faces' soft
		// edges, partly the ground's colour), judged by its median.
		std::sort(glyphs.begin(), glyphs.end(), [](auto const& a, auto const& b) { return a.first > b.first; });
		std::vector<double> ink;
		for(size_t i = 0; i < std::max<size_t>(1, glyphs.size() / 4); ++i)
			ink.push_back(glyphs[i].second);
		std::nth_element(ink.begin(), ink.begin() + ink.size() / 2, ink.end());
		double const ratio = ink[ink.size() / 2];
		double const needed = test_support::needed_contrast(e);
		if(ratio < needed) {
			char shown[16];
			std::snprintf(shown, sizeof(shown), "%.1f", ratio);
			out.insert(where(s, e) + (needed > 3.0 ? ": under 4.5:1 (" : ": under 3:1 (") + shown + ":1)");
		}
	}
}

// The boxes of the pixels each chunk of a text draws on its own (every other text set aside): empty
// where nothing of it shows, as under a dialog standing over it. Drawn when first asked for.
struct alone_boxes {
	drawn_world& w;
	frames const& f;
	std::vector<std::optional<std::vector<rect>>> chunks;

	alone_boxes(drawn_world& world, frames const& drawn) : w(world), f(drawn), chunks(drawn.texts.size()) { }

	std::vector<rect> const& of_chunks(size_t i) {
		if(!chunks[i]) {
			auto const alone = draw_keeping(w, f.texts, {f.texts[i].e});
			std::vector<rect> boxes;
			for(auto const& r : f.texts[i].chunk_boxes)
				boxes.push_back(changed_box(alone, f.without_text, r));
			chunks[i] = std::move(boxes);
		}
		return *chunks[i];
	}
	rect of(size_t i) {
		rect b;
		for(auto const& r : of_chunks(i))
			b = b.joined(r);
		return b;
	}
	// The box of the pixels of `area` that differ between two frames.
	static rect changed_box(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b, rect const& area) {
		rect c;
		for(int32_t y = area.y0; y < area.y1; ++y)
			for(int32_t x = area.x0; x < area.x1; ++x)
				if(test_support::pixel_change(a, b, size_t(y * screen_w + x) * 4) > test_support::glyph_change)
					c = c.joined(rect{x, y, x + 1, y + 1});
		return c;
	}
};

// The frame without texts drawn again with some shown elements hidden as well, each set of them
// drawn once; every frame stays where it was made, so that several can be read side by side.
struct hidden_frames {
	drawn_world& w;
	frames const& f;
	std::map<std::vector<ui::element*>, std::vector<uint8_t>> drawn;

	hidden_frames(drawn_world& world, frames const& shown) : w(world), f(shown) { }

	std::vector<uint8_t> const& without(std::vector<ui::element*> const& hidden) {
		auto [at, made] = drawn.try_emplace(hidden);
		if(made) {
			std::vector<uint8_t> flags;
			for(auto* e : hidden) {
				flags.push_back(e->flags);
				e->flags |= ui::element::is_invisible_mask;
			}
			at->second = draw_keeping(w, f.texts, {});
			for(size_t i = hidden.size(); i-- > 0;)
				hidden[i]->flags = flags[i];
		}
		return at->second;
	}
};

// Pairs of shown texts of one window, both showing a character.
template<typename F>
void for_each_pair_in_a_window(sys::state& s, frames const& f, F&& pair) {
	for(size_t i = 0; i < f.texts.size(); ++i)
		for(size_t j = i + 1; j < f.texts.size(); ++j) {
			auto const& a = f.texts[i];
			auto const& b = f.texts[j];
			if(a.any_character && b.any_character && window_of_element(s, *a.e) == window_of_element(s, *b.e))
				pair(i, j);
		}
}

// No two texts of a window are drawn over each other: the boxes of the glyphs each draws on its
// own neither meet nor touch. Texts whose chunks' boxes meet are drawn alone to see what of them shows.
void check_overlap(drawn_world& w, frames const& f, alone_boxes& alone, std::set<std::string>& out) {
	auto& s = w.s();
	for_each_pair_in_a_window(s, f, [&](size_t i, size_t j) {
		bool meet = false;
		for(auto const& ra : f.texts[i].chunk_boxes)
			for(auto const& rb : f.texts[j].chunk_boxes)
				meet = meet || !ra.meet(rb).empty();
		if(!meet)
			return;
		auto const a = alone.of(i);
		auto const b = alone.of(j);
		// Glyphs that touch are as hard to tell apart as glyphs drawn over each other.
		rect const around{a.x0 - 1, a.y0 - 1, a.x1 + 1, a.y1 + 1};
		if(!a.empty() && !b.empty() && !around.meet(b).empty())
			out.insert(where(s, *f.texts[i].e) + " and " + name_of(s, *f.texts[j].e) + ": drawn over each other");
	});
	// A panel of the window laid across a text of it hides it only in part: what shows of the text
	// ends at the panel's edge ("Mobilisati"), and the panel's own texts stand on the rest of its
	// line. A panel that hides a text whole, or lets it show through, is left alone, and so is a
	// dialog the player drags aside (one with a draggable background) and the panels inside it.
	auto movable = [&](ui::element const& panel) {
		for(auto* at = const_cast<ui::element*>(&panel); at && at != window_of_element(s, panel); at = at->parent)
			for(int32_t k = 0; auto const* child = at->child_at(k); ++k)
				if(dynamic_cast<ui::draggable_target const*>(child))
					return true;
		return false;
	};
	std::vector<ui::element*> panels;
	for_each_shown(*ui::scene_root(s), [&](ui::element& e) {
		if(dynamic_cast<ui::window*>(&e) && window_of_element(s, e) != &e && !movable(e))
			panels.push_back(&e);
	});
	for(size_t i = 0; i < f.texts.size(); ++i) {
		auto const& t = f.texts[i];
		if(!t.any_character)
			continue;
		for(auto* panel : panels) {
			if(holds(panel, t.e) || window_of_element(s, *panel) != window_of_element(s, *t.e))
				continue;
			auto const at = ui::absolute_position(s, *panel);
			rect const box{int32_t(at.x), int32_t(at.y), at.x + panel->base_data.size_x, at.y + panel->base_data.size_y};
			bool const partly = std::any_of(t.bodies.begin(), t.bodies.end(), [&](rect const& b) {
				auto const under = b.meet(box);
				return under.x1 - under.x0 >= 3 && under.y1 - under.y0 >= 3 && (b.x0 < box.x0 || b.x1 > box.x1 || b.y0 < box.y0 || b.y1 > box.y1);
			});
			if(!partly)
				continue;
			auto const showing = alone.of(i);
			if(!showing.empty() && showing.meet(box).empty())
				out.insert(where(s, *t.e) + " and " + name_of(s, *panel) + ": cut by a panel of its window laid over it");
		}
	}
}

// A text laid out on one line without a limit in an element's font: the width its box must hold.
int32_t natural_width(sys::state& s, ui::element const& e, std::string_view str) {
	text::layout natural;
	auto p = ui::box_layout_parameters(s, e.base_data, true);
	p.right = 30000;
	p.single_line = 1;
	text::single_line_layout writer(natural, p, false);
	text::add_parsed_text_to_single_line(writer, s, str);
	writer.close_box(writer.box);
	int32_t width = 0;
	for(auto const& c : natural.chunks)
		width = std::max(width, int32_t(std::ceil(c.x)) + c.width);
	return width;
}

// The width a space adds between two words of the element's font, as the layout sets it.
int32_t space_width(sys::state& s, ui::element const& e) {
	return natural_width(s, e, "a a") - natural_width(s, e, "aa");
}

// Two texts of a window side by side on a line stand at least a space of their font apart: closer,
// they read as one word ("Neutral0.0"). Side by side on a line: two of their chunks' glyph boxes
// share half the lower one's height. The gap is the empty columns between the glyphs each draws on
// its own.
void check_crowded(drawn_world& w, frames const& f, alone_boxes& alone, std::set<std::string>& out) {
	auto& s = w.s();
	std::vector<int32_t> spaces(f.texts.size(), -1);
	auto space_of = [&](size_t i) {
		if(spaces[i] < 0)
			spaces[i] = space_width(s, *f.texts[i].e);
		return spaces[i];
	};
	for_each_pair_in_a_window(s, f, [&](size_t i, size_t j) {
		int32_t const least = std::max(space_of(i), space_of(j));
		// The glyphs lie inside their chunks' boxes: chunks this far apart cannot be too close.
		bool near = false;
		for(auto const& ra : f.texts[i].chunk_boxes)
			for(auto const& rb : f.texts[j].chunk_boxes)
				near = near || !rect{ra.x0 - least, ra.y0, ra.x1 + least, ra.y1}.meet(rb).empty();
		if(!near)
			return;
		for(auto const& ra : alone.of_chunks(i))
			for(auto const& rb : alone.of_chunks(j)) {
				if(ra.empty() || rb.empty())
					continue;
				int32_t const shared = std::min(ra.y1, rb.y1) - std::max(ra.y0, rb.y0);
				if(2 * shared < std::min(ra.y1 - ra.y0, rb.y1 - rb.y0))
					continue;
				int32_t const gap = std::max(rb.x0 - ra.x1, ra.x0 - rb.x1);
				if(gap >= 0 && gap < least) {
					out.insert(where(s, *f.texts[i].e) + " " + shown(ra) + " and " + name_of(s, *f.texts[j].e) + " " + shown(rb) + ": " +
							std::to_string(gap) + " px apart on a line, a space is " + std::to_string(least));
					return;
				}
			}
	});
}

// No text lies under or over a picture of its own window that does not hold it whole: an icon, a
// button's face or a scrollbar drawn across its glyphs hides or muddles them. A picture whose box
// holds the text's glyphs whole is the ground it stands on (a row's background, its button's face),
// and so is every element holding the text; a dialog drawn in front of it stands over it by design.
// The picture is judged by the pixels it draws: the frame without texts drawn again with it hidden.
void check_pictures(drawn_world& w, frames const& f, std::set<std::string>& out) {
	auto& s = w.s();
	// The shown elements in the order they are drawn: each before its children, the last child first.
	std::vector<ui::element*> order;
	auto in_drawing_order = [&](auto&& self, ui::element& e) -> void {
		if(!e.is_visible())
			return;
		order.push_back(&e);
		int32_t count = 0;
		while(e.child_at(count))
			++count;
		for(int32_t i = count; i-- > 0;)
			self(self, *e.child_at(i));
	};
	in_drawing_order(in_drawing_order, *ui::scene_root(s));
	auto rank_of = [&](ui::element const* e) { return size_t(std::find(order.begin(), order.end(), e) - order.begin()); };
	hidden_frames hidden(w, f);
	for(auto const& t : f.texts) {
		if(!t.any_character)
			continue;
		// Its glyphs as drawn, and their bodies where something may hide them.
		rect ink;
		for(auto const& r : t.chunk_boxes)
			ink = ink.joined(alone_boxes::changed_box(f.with_text, f.without_text, r));
		for(auto const& r : t.bodies)
			ink = ink.joined(r);
		if(ink.empty() || covered_at(s, *t.e, (ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2))
			continue;
		auto const* window = window_of_element(s, *t.e);
		std::vector<ui::element*> pictures;
		for(auto* p : order) {
			if(holds(p, t.e) || window_of_element(s, *p) != window || p->base_data.size_x <= 0 || p->base_data.size_y <= 0)
				continue;
			// A dialog of the window drawn in front of the text stands over it by design.
			auto const* own = window_around(*p);
			if(own && !holds(own, t.e) && rank_of(own) > rank_of(t.e) && stands_over_by_design(s, *own, *t.e))
				continue;
			auto const at = ui::absolute_position(s, *p);
			rect const box{int32_t(at.x), int32_t(at.y), at.x + p->base_data.size_x, at.y + p->base_data.size_y};
			if(box.x0 <= ink.x0 && box.y0 <= ink.y0 && box.x1 >= ink.x1 && box.y1 >= ink.y1)
				continue;
			bool draws_there = false;
			for(auto const& r : t.bodies)
				draws_there = draws_there || (!box.meet(r).empty() && !alone_boxes::changed_box(hidden.without({p}), f.without_text, box.meet(r)).empty());
			if(draws_there)
				pictures.push_back(p);
		}
		// A picture's own pieces that draw there name it better than the picture holding them.
		for(auto* p : pictures) {
			if(std::any_of(pictures.begin(), pictures.end(), [&](ui::element* q) { return q != p && holds(p, q); }))
				continue;
			auto const at = ui::absolute_position(s, *p);
			out.insert(where(s, *t.e) + " " + shown(ink) + (rank_of(p) > rank_of(t.e) ? ": under " : ": over ") + name_of(s, *p) + " " +
					shown(rect{int32_t(at.x), int32_t(at.y), at.x + p->base_data.size_x, at.y + p->base_data.size_y}));
		}
	}
}

// The texture a button's or an icon's definition draws; none for other kinds.
dcon::texture_id texture_of(sys::state& s, ui::element_definition const& d) {
	uint16_t sprite = 0;
	if(ui::get_kind(d) == ui::element_kind::button)
		sprite = d.data.button.sprite;
	else if(ui::get_kind(d) == ui::element_kind::image)
		sprite = d.data.image.sprite;
	auto const& gfx = s.ui_definitions.gfx;
	if(sprite == 0 || sprite > gfx.size())
		return dcon::texture_id{};
	return gfx[sprite - 1].primary_texture_handle;
}

// Every shown checkbox shows whether it is on (its sprite has a second frame) and says what it is:
// by its own text, a text beside it on its line, or a picture of its own. A picture is its own when no other definition of the interface draws its texture and
// no other shown element does (the rows a list made from one definition): a frame that checkboxes
// share, however shaded, or a strip that icons draw too names none of them. A plain swatch, its
// box drawn in two colours or fewer, says nothing either.
void check_labels(drawn_world& w, frames const& f, std::set<std::string>& out) {
	auto& s = w.s();
	auto picture_of_its_own = [&](ui::element& e) {
		auto const texture = texture_of(s, e.base_data);
		if(!texture)
			return false;
		int32_t definitions = 0;
		for(auto const& d : s.ui_definitions.gui)
			if(texture_of(s, d) == texture)
				++definitions;
		bool shared = definitions > 1;
		for_each_shown(*ui::scene_root(s), [&](ui::element& other) {
			shared = shared || (&other != &e && texture_of(s, other.base_data) == texture);
		});
		return !shared;
	};
	for_each_shown(*ui::scene_root(s), [&](ui::element& e) {
		if(!dynamic_cast<ui::checkbox*>(&e) || e.base_data.size_x <= 0 || e.base_data.size_y <= 0)
			return;
		auto const at = ui::absolute_position(s, e);
		rect const box{int32_t(at.x), int32_t(at.y), at.x + e.base_data.size_x, at.y + e.base_data.size_y};
		if(box.x0 < 0 || box.y0 < 0 || box.x1 > screen_w || box.y1 > screen_h)
			return;
		if(covered_at(s, e, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2))
			return;
		// A box without a text of its own draws its sprite's second frame when checked: with one frame
		// it says nothing of whether it is on. (A checkbox with its own words is a tab or a toggle, and
		// says so by its face.)
		if(auto const sprite = e.base_data.data.button.sprite; sprite != 0 && sprite <= s.ui_definitions.gfx.size()
			&& s.ui_definitions.gfx[sprite - 1].number_of_frames < 2 && static_cast<ui::checkbox&>(e).text.empty())
			out.insert(where(s, e) + ": looks the same checked or not");
		for(auto const& t : f.texts) {
			if(!t.any_character || window_of_element(s, *t.e) != window_of_element(s, e))
				continue;
			for(auto const& r : t.chunk_boxes) {
				// Its own text, or one beside it: on its line, at most 12 pixels from its edges.
				rect const near{box.x0 - 12, box.y0 + e.base_data.size_y / 4, box.x1 + 12, box.y1 - e.base_data.size_y / 4};
				if(!r.meet(near).empty())
					return;
			}
		}
		std::set<uint32_t> colours;
		for(int32_t y = box.y0 + 2; y < box.y1 - 2; ++y)
			for(int32_t x = box.x0 + 2; x < box.x1 - 2; ++x) {
				auto const* p = &f.without_text[size_t(y * screen_w + x) * 4];
				colours.insert(uint32_t(p[0] / 16) | uint32_t(p[1] / 16) << 4 | uint32_t(p[2] / 16) << 8);
			}
		if(colours.size() <= 2 || !picture_of_its_own(e))
			out.insert(where(s, e) + ": has no label");
	});
}

// Every text ends inside its box whole, and its box inside its window.
void check_inside(drawn_world& w, std::set<std::string>& out, std::set<std::string>& out_cut) {
	auto& s = w.s();
	for_each_shown(*ui::scene_root(s), [&](ui::element& e) {
		auto const t = text_of_element(s, e);
		if(!t.layout)
			return;
		// A cut chunk keeps the width of its whole text: what is drawn is its glyphs' width, and a
		// chunk whose whole text passes its box, or whose glyphs draw less than it, was cut.
		uint16_t const font = ui::definition_font(e.base_data);
		int32_t right = 0;
		int32_t whole = 0;
		bool cut = false;
		for(auto const& c : t.layout->chunks) {
			float const drawn = is_text_chunk(c) ? text::measure_glyph_run(s, c.glyphs, 0, c.glyphs.size(), font) : float(c.width);
			right = std::max(right, t.left + int32_t(std::ceil(c.x + drawn)));
			whole = std::max(whole, t.left + int32_t(std::ceil(c.x)) + c.width);
			if(is_text_chunk(c) && shows_a_character(s, c) &&
					(drawn + 0.5f < float(c.width) || float(t.left) + c.x + float(c.width) > float(t.limit_x)))
				cut = true;
		}
		if(right > t.limit_x + 1)
			out.insert(where(s, e) + ": ends past its box");
		else if(cut)
			out_cut.insert(where(s, e) + ": cut with the ellipsis (its text takes " + std::to_string(whole) + " of " +
					std::to_string(t.limit_x) + " pixels)");
		// Lines of a text that does not scroll end above its box's bottom: a line drawn across it
		// runs over what stands below, and a line past it is lost.
		if(auto* m = dynamic_cast<ui::multiline_text*>(&e); m && !dynamic_cast<ui::scrollable_text*>(e.parent)) {
			// The event title's lines stand closer than their height, and its box holds their line
			// advances: a line's advance is what it takes of the box there.
			auto const* title = dynamic_cast<ui::event_title_text*>(&e);
			int32_t const advance = title ? int32_t(std::ceil(text::line_height(s, ui::definition_font(e.base_data)))) + title->leading : 0;
			int32_t bottom = 0;
			for(auto const& c : t.layout->chunks)
				bottom = std::max(bottom, t.top + c.y + (title ? advance : c.height));
			if(bottom > e.base_data.size_y + 1)
				out.insert(where(s, e) + ": ends below its box");
		}
		auto const* window = window_of_element(s, e);
		if(window == &e || t.layout->chunks.empty())
			return;
		// Inside its window, or inside a panel of it that the window hangs beyond its own edges (a
		// unit's top panel above it): the panel is then the window the text stands in.
		auto const at = ui::absolute_position(s, e);
		bool inside = false;
		for(auto const* holder = e.parent; holder && !inside; holder = holder == window ? nullptr : holder->parent) {
			if(holder != window && !dynamic_cast<ui::window const*>(holder))
				continue;
			auto const wat = ui::absolute_position(s, *holder);
			inside = at.x + right <= wat.x + holder->base_data.size_x + 1 && at.x >= wat.x && at.y >= wat.y &&
					at.y + e.base_data.size_y <= wat.y + holder->base_data.size_y + 1;
		}
		if(!inside)
			out.insert(where(s, e) + ": text outside its window");
	});
}

// Every shown, enabled button takes a press at its middle.
void check_reachable(drawn_world& w, std::set<std::string>& out) {
	auto& s = w.s();
	auto* root = ui::scene_root(s);
	for_each_shown(*root, [&](ui::element& e) {
		auto* b = dynamic_cast<ui::button*>(&e);
		if(!b || b->disabled || e.base_data.size_x <= 0 || e.base_data.size_y <= 0)
			return;
		auto const at = ui::absolute_position(s, e);
		int32_t const x = at.x + e.base_data.size_x / 2;
		int32_t const y = at.y + e.base_data.size_y / 2;
		if(x < 0 || y < 0 || x >= screen_w || y >= screen_h)
			return;
		// A button that declines presses by itself (a flag with no nation to show) is left alone.
		if(e.test_mouse(s, e.base_data.size_x / 2, e.base_data.size_y / 2, ui::mouse_probe::click) != ui::message_result::consumed)
			return;
		auto const hit = root->hit_test(s, x, y, ui::mouse_probe::click);
		if(hit.under_mouse == &e)
			return;
		// A dialog or window standing over the button's own window takes its presses by design.
		if(hit.under_mouse && !holds(window_around(*hit.under_mouse), e.parent))
			return;
		out.insert(where(s, e) + ": its middle goes to " + (hit.under_mouse ? name_of(s, *hit.under_mouse) : std::string("nothing")));
	});
}

// No shown scrollbar of a window and shown button of it that it is not part of are drawn over one
// another: a scrollbar over a button hides the button's face and takes the presses meant for it, a
// button over a scrollbar hides the track the player drags on. Judged by the pixels where their
// boxes meet: drawn with the other hidden, each shows at a pixel there that the frame with both
// hidden lacks. What a dialog or a panel of the window covers shows nothing there, whichever of
// the window's panels holds the scrollbar.
void check_scrollbars(drawn_world& w, frames const& f, std::set<std::string>& out) {
	auto& s = w.s();
	auto* root = ui::scene_root(s);
	std::vector<ui::element*> bars;
	std::vector<ui::element*> buttons;
	for_each_shown(*root, [&](ui::element& e) {
		if(e.base_data.size_x <= 0 || e.base_data.size_y <= 0)
			return;
		if(dynamic_cast<ui::scrollbar*>(&e))
			bars.push_back(&e);
		else if(dynamic_cast<ui::button*>(&e))
			buttons.push_back(&e);
	});
	auto box_of = [&](ui::element const& e) {
		auto const at = ui::absolute_position(s, e);
		return rect{int32_t(at.x), int32_t(at.y), at.x + e.base_data.size_x, at.y + e.base_data.size_y};
	};
	rect const screen{0, 0, screen_w, screen_h};
	hidden_frames hidden(w, f);
	for(auto* bar : bars)
		for(auto* b : buttons) {
			if(holds(bar, b) || window_of_element(s, *bar) != window_of_element(s, *b))
				continue;
			auto const meet = box_of(*bar).meet(box_of(*b)).meet(screen);
			if(meet.empty())
				continue;
			auto const& bar_alone = hidden.without({b});
			auto const& button_alone = hidden.without({bar});
			auto const& neither = hidden.without({bar, b});
			bool both = false;
			for(int32_t y = meet.y0; y < meet.y1 && !both; ++y)
				for(int32_t x = meet.x0; x < meet.x1 && !both; ++x) {
					size_t const i = size_t(y * screen_w + x) * 4;
					both = test_support::pixel_change(bar_alone, neither, i) > test_support::glyph_change &&
							test_support::pixel_change(button_alone, neither, i) > test_support::glyph_change;
				}
			if(both)
				out.insert(where(s, *b) + " " + shown(box_of(*b)) + ": under or over the scrollbar " + shown(box_of(*bar)));
		}
}

// No text of a window in game stands on the bare map: a window's texts stand on a panel of it, where the
// map's colours and borders that change as the view moves do not show through. Judged by the
// pixels: over the bodies of its glyphs, the frame without texts against the same drawn with
// magenta in place of the map; where they differ the map shows through.
void check_on_map(drawn_world& w, frames const& f, std::set<std::string>& out) {
	auto& s = w.s();
	// The front end's texts stand on the map by design, drawn to read over land and sea alike.
	if(!s.current_scene.shows_map || ui::current_scene_id(s) != ui::scene_id::in_game)
		return;
	w.without_map = true;
	auto const no_map = draw_keeping(w, f.texts, {});
	w.without_map = false;
	for(auto const& t : f.texts) {
		if(!t.any_character)
			continue;
		int64_t pixels = 0;
		int64_t bare = 0;
		for(auto const& r : t.bodies)
			for(int32_t y = r.y0; y < r.y1; ++y)
				for(int32_t x = r.x0; x < r.x1; ++x) {
					if(covered_at(s, *t.e, x, y))
						continue;
					++pixels;
					if(test_support::pixel_change(f.without_text, no_map, size_t(y * screen_w + x) * 4) > test_support::glyph_change)
						++bare;
				}
		if(pixels > 0 && 2 * bare > pixels)
			out.insert(where(s, *t.e) + ": stands on the bare map");
	}
}

// No shown button or text of a window that a list does not hold stands over the rows the list made
// (shown or not): a list drawn with fewer rows than it holds fills them in a longer
// game or a larger world, under whatever stands there. A dialog of the window stands over it by design, and so does what holds the list.
void check_lists(drawn_world& w, frames const& f, std::set<std::string>& out) {
	auto& s = w.s();
	auto box_of = [&](ui::element const& e) {
		auto const at = ui::absolute_position(s, e);
		return rect{int32_t(at.x), int32_t(at.y), at.x + e.base_data.size_x, at.y + e.base_data.size_y};
	};
	// A text takes the lines it draws, a button its box.
	std::vector<ui::element*> lists;
	std::vector<std::pair<ui::element*, rect>> others;
	for_each_shown(*ui::scene_root(s), [&](ui::element& e) {
		if(e.base_data.size_x <= 0 || e.base_data.size_y <= 0)
			return;
		if(ui::get_kind(e.base_data) == ui::element_kind::listbox)
			lists.push_back(&e);
		else if(dynamic_cast<ui::button*>(&e))
			others.emplace_back(&e, box_of(e));
	});
	for(auto const& t : f.texts) {
		if(dynamic_cast<ui::button*>(t.e) || !t.any_character)
			continue;
		rect lines;
		for(auto const& r : t.chunk_boxes)
			lines = lines.joined(r);
		others.emplace_back(t.e, lines);
	}
	auto rows_of = [&](ui::element& list) {
		rect all;
		for(int32_t i = 0; auto* row = list.child_at(i); ++i)
			if(!dynamic_cast<ui::scrollbar*>(row))
				all = all.joined(box_of(*row));
		return all;
	};
	for(auto* list : lists)
		for(auto const& [e, taken] : others) {
			if(holds(list, e) || holds(e, list) || window_of_element(s, *e) != window_of_element(s, *list))
				continue;
			if(auto const* dialog = window_around(*e); dialog && !holds(dialog, list) && stands_over_by_design(s, *dialog, *list))
				continue;
			// What the list's own window holds above it is also in front of it.
			if(auto const* dialog = window_around(*list); dialog && !holds(dialog, e) && stands_over_by_design(s, *dialog, *e))
				continue;
			auto const rows = rows_of(*list);
			if(!taken.meet(rows).empty())
				out.insert(where(s, *e) + " " + shown(taken) + ": over the rows of " + name_of(s, *list) + " " + shown(rows));
		}
}

// Every shown window of the root stands on the screen whole: what passes its right or bottom edge
// cannot be seen.
void check_on_screen(drawn_world& w, std::set<std::string>& out) {
	auto& s = w.s();
	auto* root = ui::scene_root(s);
	for(int32_t i = 0; auto* e = root->child_at(i); ++i) {
		if(!e->is_visible() || e->base_data.size_x <= 0 || e->base_data.size_y <= 0)
			continue;
		auto const at = ui::absolute_position(s, *e);
		int32_t const right = at.x + e->base_data.size_x;
		int32_t const bottom = at.y + e->base_data.size_y;
		if(right > screen_w || bottom > screen_h)
			out.insert(name_of(s, *e) + ": reaches (" + std::to_string(right) + ", " + std::to_string(bottom) + ") past the " +
					std::to_string(screen_w) + "x" + std::to_string(screen_h) + " screen");
	}
}

void check_frame(drawn_world& w, offences& found, std::string const& shot) {
	auto& s = w.s();
	ui::scene_root(s)->dispatch_update(s);
	if(auto const* dir = std::getenv("BRAMO_TEST_PNG_DIR")) {
		gltest::framebuffer target(screen_w, screen_h);
		w.draw_into(target);
		(void)target.write_png(std::string(dir) + "/" + shot + ".png");
	}
	auto const f = draw_frames(w);
	check_contrast(w, f, found.contrast, found.drawn);
	alone_boxes alone(w, f);
	check_overlap(w, f, alone, found.overlap);
	check_crowded(w, f, alone, found.crowded);
	check_pictures(w, f, found.pictured);
	check_labels(w, f, found.unlabelled);
	check_inside(w, found.inside, found.cut);
	check_reachable(w, found.reachable);
	check_scrollbars(w, f, found.scrollbars);
	check_on_map(w, f, found.on_map);
	check_lists(w, f, found.over_lists);
	check_on_screen(w, found.off_screen);
}

// The top bar's date holds every month's longest date of the game's locale.
void check_date(drawn_world& w, std::set<std::string>& out) {
	auto& s = w.s();
	auto* topbar = ui::window_of(s, ui::window_id::topbar);
	if(!topbar)
		return;
	auto* date = dynamic_cast<ui::simple_text*>(topbar->find_child_by_name(s, "datetext"));
	if(!date)
		return;
	auto const saved = s.current_date;
	static constexpr int last_day[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	auto const start = s.start_date;
	for(int m = 1; m <= 12; ++m) {
		sys::year_month_day const ymd{1836, uint16_t(m), uint16_t(last_day[m - 1] == 29 ? 28 : last_day[m - 1])};
		s.current_date = sys::date(ymd, start);
		date->on_update(s);
		std::string const full = text::date_to_string(s, s.current_date);
		int32_t const width = natural_width(s, *date, full);
		int32_t const limit = date->base_data.size_x - 2 * date->base_data.data.text.border_x;
		if(width > limit)
			out.insert("topbar / datetext: \"" + full + "\" is " + std::to_string(width) + " wide, its box " +
					std::to_string(limit));
	}
	s.current_date = saved;
	date->on_update(s);
}

// The unit windows: an army's and a navy's details, two armies selected together, an army's
// reorganisation, and a naval battle of the player's navy.
void check_unit_windows(drawn_world& w, offences& found, std::string const& shot_prefix) {
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	dcon::province_id home;
	dcon::province_id sea;
	for(auto p : c.province_range()) {
		if(!home && c.province_ownership.nation[p] == player)
			home = p;
		if(!sea && provinces::is_sea(s, p))
			sea = p;
	}
	if(!home)
		return;
	auto const first = test_support::placed_army(s, player, home);
	auto const second = test_support::placed_army(s, player, home);
	auto const navy = c.create_navy();
	c.navy_control_set_controller(navy, player);
	c.navy_set_location(navy, sea ? sea : home);
	auto const ship = c.create_ship();
	c.ship.type[ship] = dcon::unit_type_id::from_index(0);
	c.ship.strength[ship] = 1.0f;
	c.ship_set_navy(ship, navy);
	auto select = [&](std::vector<dcon::army_id> armies, std::vector<dcon::navy_id> navies) {
		s.selected_armies = std::move(armies);
		s.selected_navies = std::move(navies);
		ui::ingame_on_selection_update(s);
	};
	select({first}, {});
	check_frame(w, found, shot_prefix + "army_status");
	(void)ui::open_window_with(s, ui::window_id::army_reorg, ui::reorganisation_opening<dcon::army_id>{first}, ui::window_keeps_place);
	if(auto* reorg = ui::window_of(s, ui::window_id::army_reorg); reorg && reorg->is_visible()) {
		check_frame(w, found, shot_prefix + "army_reorg");
		reorg->set_visible(s, false);
	}
	select({first, second}, {});
	check_frame(w, found, shot_prefix + "multi_unit");
	select({}, {navy});
	check_frame(w, found, shot_prefix + "navy_status");
	select({}, {});
	auto const battle = c.create_naval_battle();
	c.naval_battle.start_date[battle] = s.current_date;
	if(sea)
		c.naval_battle_set_location(battle, sea);
	c.navy_set_battle(navy, battle);
	if(auto* window = ui::open_window_with(s, ui::window_id::naval_combat, ui::battle_opening<dcon::naval_battle_id>{battle}, ui::window_keeps_place)) {
		check_frame(w, found, shot_prefix + "naval_combat");
		window->set_visible(s, false);
	}
}

// The windows as the player sees them with the player's own things in them: the production window
// on one of the player's states with its build-factory dialog, then its state list and goods
// filters; the population window on that state's pops; the military window's lists with the
// player's first army led by a general of the player and more leaders waiting; and the diplomacy
// window with another nation selected.
void check_player_windows(drawn_world& w, offences& found, std::string const& shot_prefix) {
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	dcon::state_instance_id first;
	for(auto st : c.state_ownership_of_nation(player)) {
		first = dcon::state_instance_id(st);
		break;
	}
	if(first) {
		(void)ui::open_window_with(s, ui::window_id::production, ui::production_at_state{first});
		if(auto* window = ui::production_window_of(s); window && window->is_visible()) {
			if(window->build_window && window->build_window->is_visible()) {
				check_frame(w, found, shot_prefix + "build_factory");
				// Its first factory type chosen, as a click on its row chooses it.
				auto* build = dynamic_cast<ui::build_factory_window*>(window->build_window);
				auto* row = build && build->list && !build->list->rows.empty() ? build->list->rows.front() : nullptr;
				if(auto* choose = row ? dynamic_cast<ui::button*>(row->find_child_by_name(s, "bg")) : nullptr) {
					choose->button_action(s);
					check_frame(w, found, shot_prefix + "build_factory_chosen");
				}
				window->build_window->set_visible(s, false);
			}
			check_frame(w, found, shot_prefix + "production_states");
			window->set_visible(s, false);
		}
		// The player's pops lean to every ideology and issue option alike, and every stratum votes:
		// the ideology and electorate legends list every name.
		auto const ideologies = float(c.ideology_size());
		auto const options = float(c.issue_option_size());
		for(auto p : c.pop_range()) {
			if(c.province_ownership.nation[c.pop_get_province(p)] != player)
				continue;
			for(auto i : c.ideology_range())
				c.pop.demographics.get(p, demographics::pop_key(s, i)) = 1.0f / ideologies;
			for(auto o : c.issue_option_range())
				c.pop.demographics.get(p, demographics::pop_key(s, o)) = 1.0f / options;
		}
		for(auto const m : {sys::national_mod_offsets::poor_vote, sys::national_mod_offsets::middle_vote, sys::national_mod_offsets::rich_vote})
			if(uint8_t(m) <= c.nation.modifier_values.key_count())
				c.nation.modifier_values.get(player, dcon::national_modifier_value_key(uint8_t(m))) = 1.0f;
		if(auto* window = ui::open_window(s, ui::window_id::population)) {
			ui::typed_payload pick(ui::pop_left_side_data{uint16_t(first.value), ui::pop_left_side_data::state});
			(void)window->dispatch_broadcast(s, pick);
			check_frame(w, found, shot_prefix + "population_state");
			window->set_visible(s, false);
		}
	}
	dcon::army_id army;
	for(auto a : c.army_control_of_controller(player)) {
		army = dcon::army_id(a);
		break;
	}
	if(army && !c.army_get_general(army))
		c.army_set_general(army, military::create_leader(s, player, true));
	// Two more generals and an admiral waiting for a command: the leader list shows several rows.
	for(bool const general : {true, true, false})
		(void)military::create_leader(s, player, general);
	if(auto* window = ui::open_window(s, ui::window_id::military)) {
		check_frame(w, found, shot_prefix + "military_lists");
		// Its build lists, as its build army and build navy buttons open them.
		for(bool const naval : {false, true}) {
			auto* build = ui::open_window_with(s, ui::window_id::build_unit_view_large, ui::build_units_mode{naval});
			if(!build || !build->is_visible()) {
				ADD_FAILURE() << shot_prefix << "the build list does not open";
				continue;
			}
			check_frame(w, found, shot_prefix + (naval ? "military_build_navy" : "military_build_army"));
			build->set_visible(s, false);
		}
		window->set_visible(s, false);
	}
	if(army) {
		s.selected_armies = {army};
		s.selected_navies.clear();
		ui::ingame_on_selection_update(s);
		check_frame(w, found, shot_prefix + "first_army");
		s.selected_armies.clear();
		ui::ingame_on_selection_update(s);
	}
	if(auto* window = dynamic_cast<ui::diplomacy_window*>(ui::open_window(s, ui::window_id::diplomacy))) {
		window->selected = dcon::nation_id::from_index(1);
		check_frame(w, found, shot_prefix + "diplomacy_nation");
		window->set_visible(s, false);
	}
}

// The player at war with another nation, a third on the defenders' side, declared as the game
// declares wars: the diplomacy window's wars tab and the top bar.
void check_war_windows(drawn_world& w, offences& found, std::string const& shot_prefix) {
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	std::vector<dcon::nation_id> others;
	for(auto n : c.nation_range())
		if(n != player && c.nation.owned_province_count[n] > 0 && others.size() < 2)
			others.push_back(n);
	if(others.size() < 2 || c.cb_type_size() == 0)
		return;
	auto const target = others[0];
	dcon::state_definition_id aimed;
	for(auto st : c.state_ownership_of_nation(target)) {
		aimed = c.state_instance.definition[dcon::state_instance_id(st)];
		break;
	}
	auto const war = military::create_war(s, player, target, dcon::cb_type_id::from_index(0), aimed, {}, {});
	if(!war)
		return;
	military::add_to_war(s, war, others[1], false, false);
	check_frame(w, found, shot_prefix + "at_war");
	if(auto* window = dynamic_cast<ui::diplomacy_window*>(ui::open_window(s, ui::window_id::diplomacy))) {
		window->selected = target;
		// Its wars tab, as a press on the tab shows it.
		auto const tab = [&](ui::diplomacy_pane pane) {
			ui::typed_payload payload(ui::diplomacy_tab{pane});
			(void)window->on_message(s, payload);
		};
		tab(ui::diplomacy_pane::wars);
		check_frame(w, found, shot_prefix + "diplomacy_wars");
		tab(ui::diplomacy_pane::great_powers);
		window->set_visible(s, false);
	}
}

// A console line with a word wider than any console.
constexpr std::string_view long_console_line = "Loaded the world: "
		"Averyveryveryveryveryveryveryveryveryveryveryveryveryveryveryverylongwordwithoutanyspaceinit";

offences check_world(std::filesystem::path const& folder, std::string const& shot_prefix) {
	offences found;
	drawn_world w(folder);
	EXPECT_TRUE(w.start());
	if(!w.state)
		return found;
	auto& s = w.s();
	check_date(w, found.inside);
	// In game on the longest date of the year, the player's population grown by the most the top
	// bar's change shows in its three digits.
	s.current_date = sys::date(sys::year_month_day{1836, 9, 30}, s.start_date);
	s.player_history_stamp = 40;
	s.player_demographics_history[(s.player_history_stamp + 2) & 31] = 0.0f;
	s.player_demographics_history[s.player_history_stamp & 31] = 99'900.0f;
	check_frame(w, found, shot_prefix + "in_game");
	for(auto const& row : ui::window_rows()) {
		// The front end is drawn as its own scene below.
		if((row.flags & ui::window_in_root) || row.id == ui::window_id::frontend)
			continue;
		// A window shown inside another before it is opened (the military window's unit lists) is
		// left shown afterwards, so that it is drawn with that window too.
		auto const* made_before = ui::window_of(s, row.id);
		bool const shown_before = made_before && made_before->is_visible();
		auto* window = ui::open_window(s, row.id);
		if(!window || !window->is_visible())
			continue;
		auto const put_back = [&] { window->set_visible(s, shown_before && window == made_before); };
		// The front end's own windows stand in its root: they are drawn with it below.
		if(window_of_element(s, *window)->parent != ui::scene_root(s)) {
			put_back();
			continue;
		}
		// The console with a line and a word longer than it is wide.
		if(row.id == ui::window_id::console) {
			ui::ingame_console_print(s, long_console_line);
			window->dispatch_update(s);
		}
		check_frame(w, found, shot_prefix + (row.gui_name.empty() ? "window_" + std::to_string(int(row.id)) : std::string(row.gui_name)));
		put_back();
	}
	check_player_windows(w, found, shot_prefix);
	// The province view on the player's capital, as a click on it shows it.
	if(auto const capital = s.container.nation.capital[s.local_player_nation]) {
		ui::set_selected_province(s, capital);
		if(auto* view = ui::window_of(s, ui::window_id::province); view && view->is_visible())
			check_frame(w, found, shot_prefix + "province_view");
		ui::set_selected_province(s, dcon::province_id{});
	}
	// The game menu's two pages: the options and the message settings.
	if(auto* menu = dynamic_cast<ui::main_menu_window*>(ui::open_window(s, ui::window_id::main_menu))) {
		for(auto page : {ui::menu_page::options, ui::menu_page::message_settings}) {
			ui::typed_payload payload(ui::main_menu_page{page});
			(void)menu->on_message(s, payload);
			check_frame(w, found, shot_prefix + (page == ui::menu_page::options ? "options" : "message_settings"));
			// The options' other tabs.
			auto* options = dynamic_cast<ui::settings_menu_window*>(menu->options_menu);
			if(page != ui::menu_page::options || !options)
				continue;
			for(uint8_t tab = 1; tab < options->pages.size(); ++tab) {
				if(!options->pages[tab])
					continue;
				options->show_tab(s, tab);
				check_frame(w, found, shot_prefix + "options_" + std::to_string(tab + 1));
			}
			options->show_tab(s, 0);
		}
		for(auto* e : {menu->options_menu, menu->message_settings})
			if(e)
				e->set_visible(s, false);
		menu->set_visible(s, false);
	}
	// The technology window with its lowest shown technology selected, as a click on it selects it,
	// and again once its start button is pressed.
	if(auto* window = dynamic_cast<ui::technology_window*>(ui::open_window(s, ui::window_id::technology))) {
		std::vector<ui::technology_entry_button*> entries;
		for_each_shown(*window, [&](ui::element& e) {
			if(auto* b = dynamic_cast<ui::technology_entry_button*>(&e))
				entries.push_back(b);
		});
		std::stable_sort(entries.begin(), entries.end(),
				[&](auto* a, auto* b) { return ui::absolute_position(s, *a).y > ui::absolute_position(s, *b).y; });
		if(!entries.empty()) {
			entries.front()->button_action(s);
			check_frame(w, found, shot_prefix + "technology_selected");
		}
		// The lowest technology research can start on, started.
		for(auto* entry : entries) {
			entry->button_action(s);
			window->dispatch_update(s);
			auto* start = window->panel ? dynamic_cast<ui::button*>(window->panel->find_child_by_name(s, "start")) : nullptr;
			if(start && !start->disabled) {
				start->button_action(s);
				check_frame(w, found, shot_prefix + "technology_started");
				break;
			}
		}
		window->set_visible(s, false);
	}
	// The diplomacy window's war and justification dialogs, aimed at the second nation.
	if(auto* window = dynamic_cast<ui::diplomacy_window*>(ui::open_window(s, ui::window_id::diplomacy))) {
		window->selected = dcon::nation_id::from_index(1);
		static constexpr std::pair<ui::diplomacy_dialog, char const*> dialogs[] = {{ui::diplomacy_dialog::declare_war, "declare_war"},
				{ui::diplomacy_dialog::make_cb, "justify_war"}, {ui::diplomacy_dialog::offer_peace, "peace_offer"}};
		for(auto const& [dialog, shot] : dialogs) {
			ui::typed_payload payload(ui::diplomacy_action{dialog});
			(void)window->on_message(s, payload);
			check_frame(w, found, shot_prefix + shot);
			// The war goal's country list, as choosing a goal aimed at a country shows it.
			if(dialog == ui::diplomacy_dialog::declare_war && window->dialogs.war) {
				for(auto cb : s.container.cb_type_range()) {
					if(!ui::is_country_goal(s, cb))
						continue;
					ui::typed_payload pick(ui::cb_type_selection{cb});
					(void)window->dialogs.war->on_message(s, pick);
					if(window->dialogs.war->country_list_window && window->dialogs.war->country_list_window->is_visible())
						check_frame(w, found, shot_prefix + "declare_war_countries");
					break;
				}
			}
			window->dialogs.hide_all(s);
			if(auto* offer = ui::window_of(s, ui::window_id::peace_offer))
				offer->set_visible(s, false);
		}
		window->set_visible(s, false);
	}
	// A message in the notification popup, as a rule's message reaches it.
	if(auto* popup = ui::open_window(s, ui::window_id::message_popup)) {
		notification::message m;
		m.title = "ok";
		m.source = s.local_player_nation;
		m.body = [](sys::state& st, text::layout_base& l) {
			text::add_key_name_line(st, l, "agree");
			text::add_key_name_line(st, l, "decline");
		};
		ui::typed_payload payload(ui::message_popup_append{&m});
		(void)popup->on_message(s, payload);
		popup->set_visible(s, true);
		check_frame(w, found, shot_prefix + "message_popup");
		popup->set_visible(s, false);
	}
	// The info popup with a client's network error, as the frame shows a raised one.
	ui::set_pending_popup(s, "Network Error", "Host game was lost! The game goes on as a single-player game.");
	ui::make_info_popup(s);
	if(auto* popup = ui::window_of(s, ui::window_id::info_popup); popup && popup->is_visible()) {
		check_frame(w, found, shot_prefix + "info_popup");
		popup->set_visible(s, false);
	} else {
		ADD_FAILURE() << shot_prefix << "the info popup is not shown";
	}
	// The end of a land battle the player won, as the popup reports it.
	{
		military::land_battle_report report;
		report.lead_attacker = s.local_player_nation;
		report.lead_defender = dcon::nation_id::from_index(2);
		report.attacker_won = true;
		report.player_won = true;
		report.attacker_infantry = 3.0f;
		report.defender_infantry = 2.0f;
		ui::show_land_combat_end_popup(s, report);
		ui::element* shown = nullptr;
		for(int32_t i = 0; auto* c = ui::scene_root(s)->child_at(i); ++i)
			if(dynamic_cast<ui::land_combat_end_popup*>(c) && c->is_visible())
				shown = c;
		if(shown) {
			check_frame(w, found, shot_prefix + "combat_end");
			shown->set_visible(s, false);
		} else {
			ADD_FAILURE() << shot_prefix << "the end of battle popup is not shown";
		}
	}
	// The first national event of the world, fired for the player.
	if(s.container.national_event_size() > 0) {
		event::pending_national_event r;
		r.e = dcon::national_event_id::from_index(0);
		r.n = s.local_player_nation;
		r.date = s.current_date;
		r.pt = event::slot_type::nation;
		r.primary_slot = r.n.index();
		if(ui::open_event_window(s, event::pending_event(r), ui::event_window_kind::national)) {
			check_frame(w, found, shot_prefix + "event_window");
			for(int32_t i = 0; auto* c = ui::scene_root(s)->child_at(i); ++i)
				if(dynamic_cast<ui::event_window*>(c))
					c->set_visible(s, false);
		}
	}
	check_unit_windows(w, found, shot_prefix);
	// A diplomatic request from another nation in the request popup.
	s.user_settings.diplomatic_message_popup = 1;
	for(auto n : s.container.nation_range()) {
		diplomatic_message::message m;
		m.kind = diplomatic_message::type::alliance_request;
		m.from = n;
		m.to = s.local_player_nation;
		m.when = s.current_date;
		if(n == s.local_player_nation || s.container.nation.owned_province_count[n] == 0 || !ui::request_is_live(s, m))
			continue;
		ui::receive_diplomatic_request(s, m);
		ui::show_waiting_requests(s);
		if(auto* popup = ui::window_of(s, ui::window_id::request_popup); popup && popup->is_visible()) {
			check_frame(w, found, shot_prefix + "request_popup");
			popup->set_visible(s, false);
		}
		break;
	}
	// The state selection, over two of the player's states.
	{
		std::vector<dcon::state_definition_id> states;
		for(auto si : s.container.state_instance_range())
			if(s.container.state_ownership.nation[si] == s.local_player_nation && states.size() < 2)
				states.push_back(s.container.state_instance.definition[si]);
		if(!states.empty()) {
			ui::start_state_selection(s, states, nullptr, nullptr);
			if(ui::current_scene_id(s) == ui::scene_id::state_selection)
				check_frame(w, found, shot_prefix + "state_selection");
			ui::cancel_state_selection(s);
		}
	}
	check_war_windows(w, found, shot_prefix);
	// The game's end.
	ui::switch_scene(s, ui::scene_id::game_over);
	if(auto* end = ui::window_of(s, ui::window_id::end_game); end && ui::scene_root(s)) {
		end->set_visible(s, true);
		check_frame(w, found, shot_prefix + "game_over");
	}
	// The front end, where a game starts.
	ui::switch_scene(s, ui::scene_id::nation_picking);
	if(ui::scene_root(s)) {
		check_frame(w, found, shot_prefix + "front_end");
		// Its console with a line and a word longer than the console is wide, and its multiplayer
		// window, as the console key and Tab show them there.
		ui::nation_picker_console_print(s, long_console_line);
		for(auto const id : {ui::window_id::frontend_console, ui::window_id::frontend_chat}) {
			auto* window = ui::window_of(s, id);
			if(!window)
				continue;
			window->set_visible(s, true);
			ui::scene_root(s)->move_child_to_front(window);
			check_frame(w, found, shot_prefix + "front_end_" + std::string(ui::row_of(id).gui_name.empty() ? ui::definition_name_of(ui::row_of(id)) : ui::row_of(id).gui_name));
			window->set_visible(s, false);
		}
		// Its menu, as Escape opens it there.
		ui::show_main_menu(s);
		if(auto* menu = ui::window_of(s, ui::window_id::frontend_main_menu); menu && menu->is_visible()) {
			check_frame(w, found, shot_prefix + "front_end_menu");
			menu->set_visible(s, false);
		}
	}
	ui::switch_scene(s, ui::scene_id::in_game);
	return found;
}

using test_support::listed;

void expect_none(offences const& found, std::string const& world) {
	EXPECT_TRUE(found.drawn.empty()) << world << ": texts that draw nothing" << listed(found.drawn);
	EXPECT_TRUE(found.contrast.empty()) << world << ": texts below their contrast" << listed(found.contrast);
	EXPECT_TRUE(found.inside.empty()) << world << ": texts out of their box" << listed(found.inside);
	EXPECT_TRUE(found.cut.empty()) << world << ": texts cut short" << listed(found.cut);
	EXPECT_TRUE(found.overlap.empty()) << world << ": texts drawn over each other" << listed(found.overlap);
	EXPECT_TRUE(found.crowded.empty()) << world << ": texts closer than a space on their line" << listed(found.crowded);
	EXPECT_TRUE(found.pictured.empty()) << world << ": texts under or over a picture of their window" << listed(found.pictured);
	EXPECT_TRUE(found.unlabelled.empty()) << world << ": checkboxes without a label" << listed(found.unlabelled);
	EXPECT_TRUE(found.reachable.empty()) << world << ": buttons another element covers" << listed(found.reachable);
	EXPECT_TRUE(found.scrollbars.empty()) << world << ": buttons under or over a scrollbar" << listed(found.scrollbars);
	EXPECT_TRUE(found.off_screen.empty()) << world << ": windows past the screen's edge" << listed(found.off_screen);
	EXPECT_TRUE(found.on_map.empty()) << world << ": texts on the bare map" << listed(found.on_map);
	EXPECT_TRUE(found.over_lists.empty()) << world << ": elements over a list's rows" << listed(found.over_lists);
}

// Each rule finds an offence planted on the fixture world: the trade window's stockpile button moved
// over its lower list's rows, the province view without its panel, and a text of the build list
// laid over a line of the military window.
TEST(legibility_gl, the_rules_find_planted_offences) {
	GL_TEST_REQUIRE_CONTEXT();
	drawn_world w(test_support::data_path("mini_world"));
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto has = [](std::set<std::string> const& all, std::string const& part) {
		return std::any_of(all.begin(), all.end(), [&](auto const& o) { return o.find(part) != std::string::npos; });
	};
	{
		auto* trade = ui::open_window(s, ui::window_id::trade);
		ASSERT_NE(trade, nullptr);
		auto* list = trade->find_child_by_name(s, "government_needs_list");
		auto* button = trade->find_child_by_name(s, "bramo_buy_from_stockpile");
		ASSERT_TRUE(list && button);
		offences clean;
		check_frame(w, clean, "planted_trade_before");
		EXPECT_FALSE(has(clean.over_lists, "bramo_buy_from_stockpile")) << listed(clean.over_lists);
		auto const saved = std::pair{button->base_data.position_x, button->base_data.position_y};
		button->base_data.position_x = int16_t(list->base_data.position_x + 4);
		button->base_data.position_y = int16_t(list->base_data.position_y + list->base_data.size_y - 30);
		offences found;
		check_frame(w, found, "planted_trade");
		EXPECT_TRUE(has(found.over_lists, "bramo_buy_from_stockpile")) << listed(found.over_lists);
		button->base_data.position_x = saved.first;
		button->base_data.position_y = saved.second;
		trade->set_visible(s, false);
	}
	{
		auto* view = ui::window_of(s, ui::window_id::province);
		ASSERT_NE(view, nullptr);
		dcon::province_id p;
		for(auto q : s.container.province_range())
			if(s.container.province_ownership.nation[q]) {
				p = q;
				break;
			}
		ASSERT_TRUE(p);
		ui::set_selected_province(s, p);
		ASSERT_TRUE(view->is_visible());
		auto* panel = view->find_child_by_name(s, "background");
		ASSERT_NE(panel, nullptr);
		offences clean;
		check_frame(w, clean, "planted_province_before");
		EXPECT_FALSE(has(clean.on_map, "province_view")) << listed(clean.on_map);
		panel->flags |= ui::element::is_invisible_mask;
		offences found;
		check_frame(w, found, "planted_province");
		EXPECT_TRUE(has(found.on_map, "province_view")) << listed(found.on_map);
		panel->flags &= uint8_t(~ui::element::is_invisible_mask);
		view->set_visible(s, false);
	}
	{
		auto* military = ui::open_window(s, ui::window_id::military);
		ASSERT_NE(military, nullptr);
		auto* build = ui::open_window_with(s, ui::window_id::build_unit_view_large, ui::build_units_mode{false});
		ASSERT_TRUE(build && build->is_visible());
		auto* panel = build->find_child_by_name(s, "military_recruit_bg");
		ASSERT_NE(panel, nullptr);
		offences clean;
		check_frame(w, clean, "planted_build_before");
		EXPECT_TRUE(clean.overlap.empty()) << listed(clean.overlap);
		// The build list's count laid on a line of the military window: its panel hides the line;
		// without the panel the two are drawn over each other.
		auto* count = dynamic_cast<ui::simple_text*>(build->find_child_by_name(s, "units_being_built_number"));
		ASSERT_NE(count, nullptr);
		// A line of the military window beneath the build list's panel.
		auto const over = ui::absolute_position(s, *build);
		ui::simple_text* line = nullptr;
		for_each_shown(*military, [&](ui::element& e) {
			auto* t = dynamic_cast<ui::simple_text*>(&e);
			auto const at = ui::absolute_position(s, e);
			if(!line && t && !holds(build, t) && !t->text.empty() && at.x >= over.x + 10 && at.y >= over.y + 10 &&
					at.x + e.base_data.size_x < over.x + build->base_data.size_x && at.y + 20 < over.y + build->base_data.size_y)
				line = t;
		});
		ASSERT_NE(line, nullptr);
		auto const saved = std::pair{count->base_data.position_x, count->base_data.position_y};
		auto const target = ui::absolute_position(s, *line);
		auto const from = ui::absolute_position(s, *count->parent);
		count->base_data.position_x = int16_t(target.x - from.x);
		count->base_data.position_y = int16_t(target.y - from.y);
		offences covered;
		check_frame(w, covered, "planted_build_covered");
		EXPECT_FALSE(has(covered.overlap, "units_being_built_number")) << listed(covered.overlap);
		panel->flags |= ui::element::is_invisible_mask;
		offences found;
		check_frame(w, found, "planted_build");
		EXPECT_TRUE(has(found.overlap, "units_being_built_number")) << listed(found.overlap);
		count->base_data.position_x = saved.first;
		count->base_data.position_y = saved.second;
		panel->flags &= uint8_t(~ui::element::is_invisible_mask);
		build->set_visible(s, false);
		military->set_visible(s, false);
	}
}

// The first shown element of that name under e.
ui::element* shown_named(sys::state& s, ui::element& e, std::string_view name) {
	ui::element* found = nullptr;
	for_each_shown(e, [&](ui::element& c) {
		if(!found && c.base_data.name && s.to_string_view(dcon::text_key(c.base_data.name)) == name)
			found = &c;
	});
	return found;
}

// Places the element so that its top left corner stands at (x, y) on the screen.
void place_at(sys::state& s, ui::element& e, int32_t x, int32_t y) {
	auto const from = ui::absolute_position(s, *e.parent);
	e.base_data.position_x = int16_t(x - from.x);
	e.base_data.position_y = int16_t(y - from.y);
}

// One offence planted on the fixture world's trade window: what it changes (its undo returned), the
// rule that must find it and the element the offence names.
struct planted_offence {
	char const* rule;
	std::set<std::string> offences::*found;
	char const* named;
	std::function<std::function<void()>(sys::state&, ui::element& window)> plant;
};

// A plant that moves the element and puts it back.
std::function<void()> moved_back(ui::element& e) {
	return [&e, saved = std::pair{e.base_data.position_x, e.base_data.position_y}] {
		e.base_data.position_x = saved.first;
		e.base_data.position_y = saved.second;
	};
}

// Each rule fails on an offence planted for it in the trade window, and no other rule finds anything
// the window did not show before.
TEST(legibility_gl, each_rule_finds_its_own_planted_offence_and_only_it) {
	GL_TEST_REQUIRE_CONTEXT();
	drawn_world w(test_support::data_path("mini_world"));
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* trade = ui::open_window(s, ui::window_id::trade);
	ASSERT_NE(trade, nullptr);
	auto* title = dynamic_cast<ui::simple_text*>(shown_named(s, *trade, "trade_title"));
	auto* name = dynamic_cast<ui::simple_text*>(shown_named(s, *trade, "goods_title"));
	auto* price = dynamic_cast<ui::simple_text*>(shown_named(s, *trade, "goods_price"));
	auto* stock = dynamic_cast<ui::simple_text*>(shown_named(s, *trade, "confirm_trade"));
	auto* icon = shown_named(s, *trade, "goods_icon");
	auto* slider = shown_named(s, *trade, "sell_slider");
	auto* sort = shown_named(s, *trade, "market_activity_sort_by_goods");
	auto* flow = shown_named(s, *trade, "goods_details");
	auto* sell = shown_named(s, *trade, "sell_stockpile");
	auto* sell_label = shown_named(s, *trade, "sell_stockpile_label");
	ASSERT_NE(title, nullptr);
	ASSERT_NE(name, nullptr);
	ASSERT_NE(price, nullptr);
	ASSERT_NE(stock, nullptr);
	ASSERT_NE(icon, nullptr);
	ASSERT_NE(slider, nullptr);
	ASSERT_NE(sort, nullptr);
	ASSERT_NE(flow, nullptr);
	ASSERT_NE(dynamic_cast<ui::checkbox*>(sell), nullptr);
	ASSERT_NE(sell_label, nullptr);
	ASSERT_FALSE(name->text_layout.chunks.empty());
	planted_offence const table[] = {
		{"cut label", &offences::cut, "trade_title", [&](sys::state& st, ui::element&) -> std::function<void()> {
			// The title's box narrowed below its word's width, the word laid out again in it.
			auto const text = title->text;
			auto const width = title->base_data.size_x;
			title->base_data.size_x = 30;
			title->set_text(st, "");
			title->set_text(st, text);
			return [title, text, width, &st] {
				title->base_data.size_x = width;
				title->set_text(st, "");
				title->set_text(st, text);
			};
		}},
		{"overlap", &offences::overlap, "goods_price", [&](sys::state& st, ui::element&) -> std::function<void()> {
			auto undo = moved_back(*price);
			auto const at = ui::absolute_position(st, *name);
			place_at(st, *price, at.x + 4, at.y + 2);
			return undo;
		}},
		{"too close", &offences::crowded, "goods_price", [&](sys::state& st, ui::element&) -> std::function<void()> {
			// On the good's name's line, one pixel past its last glyph.
			auto undo = moved_back(*price);
			auto const at = ui::absolute_position(st, *name);
			auto const& last = name->text_layout.chunks.back();
			place_at(st, *price, at.x + int32_t(std::ceil(last.x)) + last.width + 1, at.y);
			return undo;
		}},
		{"under a picture", &offences::pictured, "confirm_trade", [&](sys::state& st, ui::element&) -> std::function<void()> {
			// The good's icon moved across the middle of the stock's line.
			auto undo = moved_back(*icon);
			auto const at = ui::absolute_position(st, *stock);
			place_at(st, *icon, at.x + 50, at.y - 3);
			return undo;
		}},
		{"scrollbar over a button", &offences::scrollbars, "market_activity_sort_by_goods",
			[&](sys::state& st, ui::element&) -> std::function<void()> {
				// The details panel's sell slider laid over the window's first sort button.
				auto undo = moved_back(*slider);
				auto const at = ui::absolute_position(st, *sort);
				place_at(st, *slider, at.x, at.y);
				return undo;
			}},
		{"button over a scrollbar", &offences::scrollbars, "goods_details", [&](sys::state& st, ui::element&) -> std::function<void()> {
			// The sell slider moved below the trade flow button, which is drawn after it: the
			// button's lowest six rows over the slider's top.
			auto undo = moved_back(*slider);
			auto const at = ui::absolute_position(st, *flow);
			place_at(st, *slider, at.x, at.y + flow->base_data.size_y - 6);
			return undo;
		}},
		{"checkbox without a label", &offences::unlabelled, "sell_stockpile", [&](sys::state& st, ui::element&) -> std::function<void()> {
			// The sell checkbox drawn as the message settings draw theirs, in the program's swatch
			// frame whose rim shades its box, the text beside it hidden: nothing says what it does.
			auto const& all = st.ui_definitions.gui;
			auto const drawn_as = std::find_if(all.begin(), all.end(), [&](auto const& d) {
				return d.name != 0 && st.to_string_view(dcon::text_key(d.name)) == "message_notify_rebels_defeat_checkbox";
			});
			EXPECT_NE(drawn_as, all.end());
			auto const saved = sell->base_data;
			if(drawn_as != all.end()) {
				sell->base_data.data.button.sprite = drawn_as->data.button.sprite;
				sell->base_data.size_x = drawn_as->size_x;
				sell->base_data.size_y = drawn_as->size_y;
			}
			sell_label->flags |= ui::element::is_invisible_mask;
			return [sell, sell_label, saved] {
				sell->base_data = saved;
				sell_label->flags &= uint8_t(~ui::element::is_invisible_mask);
			};
		}},
		{"contrast", &offences::contrast, "trade_title", [&](sys::state&, ui::element&) -> std::function<void()> {
			// White where the window's own title is black.
			auto const saved = title->text_layout.chunks;
			for(auto& c : title->text_layout.chunks)
				c.colour = text::text_colour::white;
			return [title, saved] { title->text_layout.chunks = saved; };
		}},
		{"outside the screen", &offences::off_screen, "country_trade", [&](sys::state& st, ui::element& window) -> std::function<void()> {
			auto undo = moved_back(window);
			auto const at = ui::absolute_position(st, window);
			place_at(st, window, screen_w - window.base_data.size_x + 6, at.y);
			return undo;
		}},
	};
	offences clean;
	check_frame(w, clean, "planted_rules_before");
	std::set<std::string> offences::* const every[] = {&offences::drawn, &offences::contrast, &offences::inside,
		&offences::cut, &offences::overlap, &offences::crowded, &offences::pictured, &offences::unlabelled,
		&offences::reachable, &offences::scrollbars, &offences::off_screen, &offences::on_map, &offences::over_lists};
	for(auto const& row : table) {
		SCOPED_TRACE(row.rule);
		auto const undo = row.plant(s, *trade);
		offences found;
		check_frame(w, found, std::string("planted_rule_") + row.named);
		undo();
		std::set<std::string> added;
		std::set_difference((found.*row.found).begin(), (found.*row.found).end(), (clean.*row.found).begin(),
			(clean.*row.found).end(), std::inserter(added, added.end()));
		EXPECT_TRUE(std::any_of(added.begin(), added.end(), [&](auto const& o) { return o.find(row.named) != std::string::npos; }))
			<< "not found" << listed(found.*row.found);
		for(auto const set : every) {
			if(set == row.found)
				continue;
			std::set<std::string> other;
			std::set_difference((found.*set).begin(), (found.*set).end(), (clean.*set).begin(), (clean.*set).end(),
				std::inserter(other, other.end()));
			EXPECT_TRUE(other.empty()) << "another rule reports" << listed(other);
		}
	}
	trade->set_visible(s, false);
}

// The build list moved so that its left edge falls on a line of the military window: the line shows
// up to the list's edge, and the overlap rule names the two.
TEST(legibility_gl, a_panel_that_hides_part_of_a_line_of_its_window_is_an_overlap) {
	GL_TEST_REQUIRE_CONTEXT();
	drawn_world w(test_support::data_path("mini_world"));
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* military = ui::open_window(s, ui::window_id::military);
	ASSERT_NE(military, nullptr);
	auto* build = ui::open_window_with(s, ui::window_id::build_unit_view_large, ui::build_units_mode{false});
	ASSERT_TRUE(build && build->is_visible());
	auto has = [](std::set<std::string> const& all, std::string const& a, std::string const& b) {
		return std::any_of(all.begin(), all.end(), [&](auto const& o) { return o.find(a) != std::string::npos && o.find(b) != std::string::npos; });
	};
	offences clean;
	check_frame(w, clean, "planted_cut_before");
	EXPECT_TRUE(clean.overlap.empty()) << listed(clean.overlap);
	// A line of the military window outside the build list, at least 40 pixels wide.
	ui::simple_text* line = nullptr;
	for_each_shown(*military, [&](ui::element& e) {
		auto* t = dynamic_cast<ui::simple_text*>(&e);
		if(!line && t && !holds(build, t) && !t->text.empty() && !t->text_layout.chunks.empty() && t->text_layout.chunks.front().width >= 40)
			line = t;
	});
	ASSERT_NE(line, nullptr);
	auto const target = ui::absolute_position(s, *line);
	auto const from = ui::absolute_position(s, *military);
	auto const saved = std::pair{build->base_data.position_x, build->base_data.position_y};
	build->base_data.position_x = int16_t(target.x - from.x + line->text_layout.chunks.front().x + 20);
	build->base_data.position_y = int16_t(target.y - from.y - 10);
	offences found;
	check_frame(w, found, "planted_cut");
	EXPECT_TRUE(has(found.overlap, name_of(s, *line), "cut by a panel")) << name_of(s, *line) << listed(found.overlap);
	build->base_data.position_x = saved.first;
	build->base_data.position_y = saved.second;
	build->set_visible(s, false);
	military->set_visible(s, false);
}

TEST(legibility_gl, the_fixture_worlds_windows_are_legible_inside_and_reachable) {
	GL_TEST_REQUIRE_CONTEXT();
	expect_none(check_world(test_support::data_path("mini_world"), "fixture_"), "fixture");
}

// A world whose interface lacks windows that a mod finds in its base game: the program's own stand
// in, and read as well as the world's own.
TEST(legibility_gl, the_programs_own_windows_in_a_world_that_lacks_them_are_legible_inside_and_reachable) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	auto const world = test_support::copy_fixture_world(folder.path());
	test_support::delete_top_level_definitions(world, test_support::base_game_window_names());
	ASSERT_FALSE(HasFailure());
	expect_none(check_world(world, "program_windows_"), "program windows");
}

TEST(legibility_gl, a_generated_worlds_windows_are_legible_inside_and_reachable) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 1.0}, folder.path(), error)) << error;
	expect_none(check_world(folder.path(), "generated_"), "generated");
}

} // namespace

} // namespace legibility_gl_test
