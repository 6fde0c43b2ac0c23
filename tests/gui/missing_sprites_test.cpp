// Elements made without their sprite (its name defined by no sprite file, or its texture unreadable):
// the size they take, the neutral frame they draw with their text, the mouse they take, and the names
// reported once; clickable buttons left without a size; a list's shown rows keep clicks from the map.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "gui/elements/default_factory.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/templates/listbox.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace missing_sprites_test {

namespace {

using gui_test::gui_text_world;
using ogl::primitive;

constexpr uint16_t unreadable_texture = 1;

bool fake_unreadable(sys::state&, dcon::texture_id t) {
	return t.value == unreadable_texture;
}

struct missing_world : gui_text_world {
	uint16_t frame_sprite = 0;
	uint16_t unreadable_sprite = 0;

	missing_world() {
		auto& defs = s().ui_definitions;
		// The program's frame: a bordered sprite of its own texture, found by its definition's name.
		ui::gfx_object frame;
		frame.flags = ui::gfx_object::bordered_rect;
		frame.primary_texture_handle = dcon::texture_id(uint16_t(2));
		frame.type_dependent = 2;
		defs.gfx.push_back(frame);
		frame_sprite = uint16_t(defs.gfx.size());
		ui::gfx_object lost;
		lost.primary_texture_handle = dcon::texture_id(unreadable_texture);
		defs.gfx.push_back(lost);
		unreadable_sprite = uint16_t(defs.gfx.size());
		auto d = ui::make_element_definition(ui::element_kind::image);
		d.name = s().add_key_win1252("bramo_missing_sprite").value;
		d.flags = ui::flag_top_level;
		d.data.image.sprite = frame_sprite;
		(void)add_definition(d);
		ui::fill_definitions_by_name(s());
		ui::install_default_factory(s());
		s().ui_data.textures.unreadable = &fake_unreadable;
	}
	// A definition of the kind and size whose sprite name no sprite file defined.
	ui::element_definition_id without_sprite(ui::element_kind kind, int16_t w, int16_t h, std::string_view sprite_name,
		std::string_view text = {}) {
		auto const id = definition(kind, w, h);
		auto& d = s().ui_definitions.gui[size_t(id.index())];
		if(!text.empty())
			d.data.button.text = s().add_key_win1252(text).value;
		s().ui_definitions.missing_sprites.push_back(ui::missing_sprite{id, 0, s().add_key_win1252(sprite_name).value});
		return id;
	}
	// The definition of a list's rows: "list_row", 100 x 20.
	ui::element_definition_id list_row() {
		auto row = ui::make_element_definition(ui::element_kind::window);
		row.name = s().add_key_win1252("list_row").value;
		row.flags = ui::flag_top_level;
		row.size_x = 100;
		row.size_y = 20;
		return add_definition(row);
	}
};

size_t count_of(std::string const& text, std::string_view line) {
	size_t n = 0;
	for(auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
		++n;
	return n;
}

// A negative size is no size.
TEST(missing_sprite, keeps_a_size_or_takes_its_texts_or_16_and_draws_the_frame_with_its_text) {
	missing_world w;
	auto& s = w.s();
	// garamond_14: 8 pixels a character, lines of 16.
	struct row {
		char const* what;
		ui::element_kind kind;
		int16_t w, h;
		char const* text;
		bool unreadable; // a sprite that is defined, whose texture cannot be read
		int16_t want_w, want_h;
	};
	row const rows[] = {
		{"sized button", ui::element_kind::button, 100, 30, "Play", false, 100, 30},
		{"sized one way", ui::element_kind::button, 0, 30, "Play", false, 0, 30},
		{"button by its text", ui::element_kind::button, 0, 0, "Start", false, 5 * 8 + 8, 16 + 8},
		{"button without text", ui::element_kind::button, 0, 0, "", false, 16, 16},
		{"negative size", ui::element_kind::button, -10, -10, "Start", false, 5 * 8 + 8, 16 + 8},
		{"negative height", ui::element_kind::button, 0, -1, "", false, 16, 16},
		{"negative width", ui::element_kind::button, -1, 30, "Go", false, 2 * 8 + 8, 16 + 8},
		{"icon", ui::element_kind::image, 0, 0, "", false, 16, 16},
		{"unreadable texture", ui::element_kind::button, 0, 0, "Go", true, 2 * 8 + 8, 16 + 8},
	};
	testing::internal::CaptureStderr();
	for(auto const& r : rows) {
		ui::element_definition_id id;
		if(r.unreadable) {
			id = w.definition(r.kind, r.w, r.h);
			auto& d = s.ui_definitions.gui[size_t(id.index())];
			d.data.button.sprite = w.unreadable_sprite;
			d.data.button.text = s.add_key_win1252(r.text).value;
		} else {
			id = w.without_sprite(r.kind, r.w, r.h, "GFX_absent", r.text);
		}
		auto made = r.kind == ui::element_kind::button ? ui::owned_element(ui::make_element<ui::button>(s, id))
													   : ui::owned_element(ui::make_element<ui::image>(s, id));
		ASSERT_NE(made, nullptr) << r.what;
		EXPECT_TRUE(made->sprite_missing(s)) << r.what;
		EXPECT_EQ(made->base_data.size_x, r.want_w) << r.what;
		EXPECT_EQ(made->base_data.size_y, r.want_h) << r.what;
		// Taken as its kind takes the mouse, over its whole box.
		if(r.want_w > 0) {
			EXPECT_EQ(made->hit_test(s, r.want_w - 1, r.want_h - 1, ui::mouse_probe::click).under_mouse, made.get()) << r.what;
		}
		w.sink.clear();
		made->render(s, 10, 20);
		ASSERT_FALSE(w.sink.records().empty()) << r.what;
		auto const* frame = &w.sink.records()[0]; // under the text
		ASSERT_EQ(frame->kind, primitive::bordered_rect) << r.what;
		EXPECT_EQ(frame->texture, gui_test::fake_handle(s, dcon::texture_id(uint16_t(2)), false)) << r.what;
		EXPECT_EQ(frame->x, 10.0f);
		EXPECT_EQ(frame->width, float(r.want_w)) << r.what;
		EXPECT_EQ(frame->height, float(r.want_h)) << r.what;
		EXPECT_EQ(w.sink.count(primitive::sprite_frame) + w.sink.count(primitive::textured_quad), 0u) << r.what;
		auto const* label = w.sink.find(primitive::bitmap_text);
		if(!*r.text) {
			EXPECT_EQ(label, nullptr) << r.what;
		} else if(r.want_w > 0) { // over the frame, inside it
			ASSERT_NE(label, nullptr) << r.what;
			EXPECT_EQ(label->text, r.text);
			EXPECT_TRUE(label->x >= 10.0f && label->x + 8.0f * float(label->text.size()) <= 10.0f + float(r.want_w)) << r.what;
		}
	}
	auto const reported = testing::internal::GetCapturedStderr();
	EXPECT_EQ(count_of(reported, "missing sprite GFX_absent\n"), 1u) << reported;
	EXPECT_EQ(s.ui_data.reported_missing_sprites.count("GFX_absent"), 1u);
}

TEST(missing_sprite, a_defined_sprite_is_not_missing_and_a_clickable_button_without_a_size_is_named_once) {
	missing_world w;
	auto& s = w.s();
	auto const strip = w.sprite_where([](ui::gfx_object const& g) { return g.number_of_frames == 3; });
	ASSERT_NE(strip, 0);
	auto const sized = w.definition(ui::element_kind::button, 30, 20);
	s.ui_definitions.gui[size_t(sized.index())].data.button.sprite = strip;
	auto const bare = w.definition(ui::element_kind::button, 0, 0);
	s.ui_definitions.gui[size_t(bare.index())].name = s.add_key_win1252("bare_button").value;
	// Written with a size of 0, sized by its sprite: named all the same.
	auto const zero = w.definition(ui::element_kind::button, 0, 0);
	auto& zero_d = s.ui_definitions.gui[size_t(zero.index())];
	zero_d.name = s.add_key_win1252("zero_button").value;
	zero_d.data.button.sprite = strip;
	zero_d.flags = uint8_t(zero_d.flags | ui::flag_zero_size_written);
	zero_d.size_x = 30;
	zero_d.size_y = 20;
	testing::internal::CaptureStderr();
	auto with_sprite = ui::make_element<ui::button>(s, sized);
	auto first = ui::make_element<ui::button>(s, bare);
	auto second = ui::make_element<ui::button>(s, bare);
	auto hidden = ui::make_element<ui::invisible_element>(s, bare);
	auto zero_sized = ui::make_element<ui::button>(s, zero);
	auto const reported = testing::internal::GetCapturedStderr();
	EXPECT_FALSE(with_sprite->sprite_missing(s));
	EXPECT_FALSE(first->sprite_missing(s)) << "a button that names no sprite misses none";
	EXPECT_EQ(first->base_data.size_x, 0);
	EXPECT_EQ(reported, "zero-size clickable element bare_button\nzero-size clickable element zero_button\n");
	w.sink.clear();
	with_sprite->render(s, 0, 0);
	EXPECT_EQ(w.sink.count(primitive::bordered_rect), 0u);
	EXPECT_EQ(w.sink.count(primitive::sprite_frame), 1u);
}

// A window's button made without sprite or size takes the box spanned by its 16 x 16 corner box and
// the siblings drawn over it that overlap it, joined as long as one more does (a tab's icon and
// label); a sibling behind it or apart from it does not count, and a button that none overlaps keeps
// its text's size. Presses on the icon and the label over it are the button's.
// A window's child: a size of 0 x 0 with a sprite no file defines.
struct child {
	ui::element_kind kind;
	int16_t x, y, w, h;
	char const* text;
};

// A 300 x 100 window of the children, in file order.
ui::owned_element make_window_of(missing_world& w, std::span<child const> children) {
	auto& s = w.s();
	auto window = ui::make_element_definition(ui::element_kind::window);
	window.size_x = 300;
	window.size_y = 100;
	auto const window_id = w.add_definition(window);
	uint16_t first = 0;
	for(auto const& c : children) {
		auto const id = c.w == 0 ? w.without_sprite(c.kind, 0, 0, "GFX_absent", c.text) : w.definition(c.kind, c.w, c.h);
		auto& d = s.ui_definitions.gui[size_t(id.index())];
		d.position_x = c.x;
		d.position_y = c.y;
		if(c.kind == ui::element_kind::text && *c.text)
			d.data.text.text = s.add_key_win1252(c.text).value;
		if(!first)
			first = id.value;
	}
	auto& wd = s.ui_definitions.gui[size_t(window_id.index())].data.window;
	wd.first_child = first;
	wd.child_count = uint8_t(children.size());
	testing::internal::CaptureStderr();
	auto made = ui::make_element<ui::window>(s, window_id);
	(void)testing::internal::GetCapturedStderr();
	return made;
}

// A sprite-less icon whose tooltip is its own.
struct tipped_icon : ui::image {
	ui::tooltip_behavior tooltip_kind(sys::state&) override {
		return ui::tooltip_behavior::built_on_arrival;
	}
};

TEST(missing_sprite, a_button_without_sprite_or_size_spans_the_siblings_drawn_over_it) {
	missing_world w;
	auto& s = w.s();
	// In file order: each drawn over the ones before it.
	child const children[] = {
		{ui::element_kind::text, 0, 0, 40, 16, ""},       // behind the tab, over its corner box
		{ui::element_kind::button, 10, 10, 0, 0, "Go"},   // the tab
		{ui::element_kind::image, 12, 12, 0, 0, ""},      // its icon: 16 x 16, over the corner box
		{ui::element_kind::text, 26, 10, 40, 16, "Tab"},  // its label: over the icon, not the corner box
		{ui::element_kind::text, 100, 10, 40, 16, "Far"}, // apart
		{ui::element_kind::button, 200, 50, 0, 0, "Start"},
	};
	auto made = make_window_of(w, children);
	ASSERT_NE(made, nullptr);
	ASSERT_NE(made->child_at(5), nullptr);
	// Index 0 is in front: the last in the file.
	auto* tab = made->child_at(4);
	auto* start = made->child_at(0);
	// The corner box [10, 26) joins the icon's [12, 28), then the label's [26, 66) x [10, 26).
	EXPECT_EQ(tab->base_data.position_x, 10);
	EXPECT_EQ(tab->base_data.position_y, 10);
	EXPECT_EQ(tab->base_data.size_x, 56);
	EXPECT_EQ(tab->base_data.size_y, 18);
	// Overlapped by none: its text, 5 letters of 8, and the 4-pixel margins.
	EXPECT_EQ(start->base_data.size_x, 5 * 8 + 8);
	EXPECT_EQ(start->base_data.size_y, 16 + 8);
	struct press {
		int32_t x, y;
		ui::element* reaches;
	};
	press const presses[] = {{14, 14, tab}, {50, 15, tab}, {64, 26, tab}, {5, 5, nullptr}, {110, 15, nullptr}};
	for(auto const& p : presses)
		EXPECT_EQ(made->hit_test(s, p.x, p.y, ui::mouse_probe::click).under_mouse, p.reaches) << p.x << ", " << p.y;
	// The icon has no tooltip of its own: resting on it shows the tab's, as a press on it is the tab's.
	EXPECT_EQ(made->hit_test(s, 14, 14, ui::mouse_probe::tooltip).under_mouse, tab);
	// An icon of the same kind with a tooltip of its own shows that one.
	auto tipped = std::make_unique<tipped_icon>();
	tipped->base_data = made->child_at(3)->base_data;
	tipped->flags = made->child_at(3)->flags;
	auto* tipped_at = tipped.get();
	made->add_child_to_front(std::move(tipped));
	EXPECT_EQ(made->hit_test(s, 14, 14, ui::mouse_probe::tooltip).under_mouse, tipped_at);
	EXPECT_EQ(made->hit_test(s, 14, 14, ui::mouse_probe::click).under_mouse, tab);
}

// A label that stands on a sprite-less, size-less button's row right after it (and what joined it)
// in the file, touching its box or right of it before the next button on the row (or a few pixels
// on its left), is taken in: a press on it is the button's. Any other text keeps passing presses on.
TEST(missing_sprite, a_button_without_sprite_or_size_takes_in_the_label_beside_it) {
	struct tab_case {
		char const* what;
		child label;
		bool between; // a sized icon stands, apart, between the tab's icon and the label in the file
		int16_t want_x, want_w, want_h; // the tab's box (from y = 10)
	};
	// The tab at (10, 10) with its icon over its corner box: [10, 26).
	tab_case const cases[] = {
		{"touching", {ui::element_kind::text, 26, 10, 40, 16, "Tab"}, false, 10, 56, 16},
		{"4 pixels right", {ui::element_kind::text, 30, 12, 40, 16, "Tab"}, false, 10, 60, 18},
		{"4 pixels left", {ui::element_kind::text, 0, 10, 6, 16, "Tab"}, false, 0, 26, 16},
		{"5 pixels right", {ui::element_kind::text, 31, 10, 40, 16, "Tab"}, false, 10, 61, 16},
		{"5 pixels left", {ui::element_kind::text, 0, 10, 5, 16, "Tab"}, false, 10, 16, 16},
		{"below", {ui::element_kind::text, 10, 26, 40, 16, "Tab"}, false, 10, 16, 16},
		{"an icon, not a text", {ui::element_kind::image, 28, 10, 40, 16, ""}, false, 10, 16, 16},
		{"not right after", {ui::element_kind::text, 26, 10, 40, 16, "Tab"}, true, 10, 16, 16},
	};
	for(auto const& c : cases) {
		missing_world w;
		auto& s = w.s();
		std::vector<child> children = {
			{ui::element_kind::button, 10, 10, 0, 0, "Go"}, // the tab
			{ui::element_kind::image, 10, 10, 0, 0, ""},    // its icon
		};
		if(c.between)
			children.push_back({ui::element_kind::image, 200, 60, 20, 20, ""});
		children.push_back(c.label);
		auto made = make_window_of(w, children);
		ASSERT_NE(made, nullptr) << c.what;
		auto* tab = made->child_at(int32_t(children.size()) - 1);
		auto* label = made->child_at(0);
		ASSERT_NE(tab, nullptr) << c.what;
		EXPECT_EQ(tab->base_data.position_x, c.want_x) << c.what;
		EXPECT_EQ(tab->base_data.size_x, c.want_w) << c.what;
		EXPECT_EQ(tab->base_data.size_y, c.want_h) << c.what;
		// A press in the label's middle.
		auto const& l = label->base_data;
		auto* pressed = made->hit_test(s, l.position_x + l.size_x / 2, l.position_y + l.size_y / 2, ui::mouse_probe::click).under_mouse;
		bool const taken = c.want_w > 16;
		if(taken)
			EXPECT_EQ(pressed, tab) << c.what;
		else
			EXPECT_NE(pressed, tab) << c.what;
	}
}

struct row_item {
	int32_t value = 0;
	friend bool operator==(row_item, row_item) = default;
};
struct item_list : ui::listbox<ui::listbox_row<row_item>, row_item> {
	std::string_view row_definition_name() override {
		return "list_row";
	}
};

// A press on a shown row, where none of its elements is, is the list's: it does not fall through to
// the map. Below the last shown row it does.
TEST(listbox_rows, a_press_on_a_shown_row_is_the_lists) {
	missing_world w;
	auto& s = w.s();
	(void)w.list_row();
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
	auto list_id = w.definition(ui::element_kind::listbox, 100, 100);
	auto list = ui::make_element<item_list>(s, list_id);
	ASSERT_EQ(list->rows.size(), 5u);
	list->items = {row_item{1}, row_item{2}};
	list->update_rows(s);
	EXPECT_EQ(list->hit_test(s, 50, 10, ui::mouse_probe::click).under_mouse, list.get());
	EXPECT_EQ(list->hit_test(s, 50, 30, ui::mouse_probe::click).under_mouse, list.get());
	EXPECT_EQ(list->hit_test(s, 50, 50, ui::mouse_probe::click).under_mouse, nullptr) << "the third row is hidden";
	EXPECT_EQ(list->hit_test(s, 50, 10, ui::mouse_probe::tooltip).under_mouse, nullptr);
}

// A row's button made without sprite or size reaches from its place to the row's edges, whatever
// is drawn over it.
TEST(listbox_rows, a_row_button_without_sprite_or_size_reaches_the_rows_edges) {
	missing_world w;
	auto& s = w.s();
	auto const row_id = w.list_row();
	auto const button = w.without_sprite(ui::element_kind::button, 0, 0, "GFX_absent");
	s.ui_definitions.gui[size_t(button.index())].position_x = 5;
	auto const flag = w.definition(ui::element_kind::button, 20, 12);
	s.ui_definitions.gui[size_t(flag.index())].position_x = 8;
	s.ui_definitions.gui[size_t(flag.index())].position_y = 4;
	auto& rd = s.ui_definitions.gui[size_t(row_id.index())].data.window;
	rd.first_child = button.value;
	rd.child_count = 2;
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
	auto list_id = w.definition(ui::element_kind::listbox, 100, 100);
	testing::internal::CaptureStderr();
	auto list = ui::make_element<item_list>(s, list_id);
	(void)testing::internal::GetCapturedStderr();
	ASSERT_FALSE(list->rows.empty());
	auto* pick = list->rows[0]->child_at(1);
	ASSERT_NE(pick, nullptr);
	EXPECT_EQ(pick->base_data.position_x, 5);
	EXPECT_EQ(pick->base_data.size_x, 95);
	EXPECT_EQ(pick->base_data.size_y, 20);
	list->items = {row_item{1}};
	list->update_rows(s);
	EXPECT_EQ(list->hit_test(s, 90, 15, ui::mouse_probe::click).under_mouse, pick);
	EXPECT_EQ(list->hit_test(s, 10, 6, ui::mouse_probe::click).under_mouse, list->rows[0]->child_at(0)) << "the flag in front";
}

} // namespace

} // namespace missing_sprites_test
