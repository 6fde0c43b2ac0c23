// Windows built from the fixture's GUI definitions through the default factory, the construction
// pattern by id and by name, the index of definitions by name, and window dragging.
#include <gtest/gtest.h>

#include "gui/elements/default_factory.hpp"
#include "gui/frame/element_kinds.hpp"
#include "tests/gui/gui_world.hpp"

namespace window_factory_test {

namespace {

using gui_test::gui_world;

// The strip sprite's texture is 90 x 30 (three frames of 30).
bool strip_size(sys::state&, dcon::texture_id, int32_t& w, int32_t& h) {
	w = 90;
	h = 30;
	return true;
}

TEST(window_from_definitions, default_factory_builds_the_whole_tree) {
	gui_world w;
	w.s().ui_data.textures.size = &strip_size;
	auto window = ui::make_element_by_name<ui::window>(w.s(), "tree_window");
	ASSERT_TRUE(window);
	// Added children first, then own children from the last definition to the first; the
	// overlapping box has no default class.
	EXPECT_EQ(w.child_names(*window), (std::vector<std::string>{"tree_added", "inner", "Close", "title", "bg"}));
	for(auto& c : window->children)
		EXPECT_EQ(c->parent, window.get());

	auto* inner = dynamic_cast<ui::window*>(window->find_child_by_name(w.s(), "inner"));
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(w.child_names(*inner), (std::vector<std::string>{"inner_icon"}));
	auto* inner_icon = dynamic_cast<ui::image*>(inner->child_at(0));
	ASSERT_NE(inner_icon, nullptr);
	// Sized from the texture: 90 / 3 frames by 30, then scaled by 0.5.
	EXPECT_EQ(inner_icon->base_data.size_x, 15);
	EXPECT_EQ(inner_icon->base_data.size_y, 15);

	auto* close = window->find_child_by_name(w.s(), "close");
	ASSERT_NE(dynamic_cast<ui::button*>(close), nullptr);
	EXPECT_EQ(close->base_data.size_x, 24); // from the sprite record's size
	EXPECT_EQ(close->base_data.size_y, 16);
	auto* title = window->find_child_by_name(w.s(), "title");
	ASSERT_NE(dynamic_cast<ui::simple_text*>(title), nullptr);
	EXPECT_EQ(title->base_data.size_x, 100);
	EXPECT_EQ(title->base_data.size_y, 20);
	EXPECT_NE(dynamic_cast<ui::image*>(window->find_child_by_name(w.s(), "bg")), nullptr);

	// The front child is tested first: the added icon at x 100 lies over the window's box.
	auto const hit = window->hit_test(w.s(), 105, 5, ui::mouse_probe::click);
	EXPECT_EQ(hit.under_mouse, window->child_at(0));
	EXPECT_EQ(hit.relative_location.x, 5);
	// The window itself answers no click.
	EXPECT_EQ(window->hit_test(w.s(), 150, 90, ui::mouse_probe::click).under_mouse, nullptr);
	auto const on_close = window->hit_test(w.s(), 200 - 30 + 2, 4 + 2, ui::mouse_probe::click);
	EXPECT_EQ(on_close.under_mouse, close);
}

// A window that makes its own element for "close" and leaves the rest to the default factory.
struct own_close_window : ui::window {
	std::vector<std::string> asked;
	ui::owned_element make_child(sys::state&, std::string_view name, ui::element_definition_id) override {
		asked.emplace_back(name);
		if(name == "close")
			return std::make_unique<ui::element>();
		return nullptr;
	}
};

TEST(window_from_definitions, own_factory_is_asked_first_with_lower_cased_names) {
	gui_world w;
	auto window = ui::make_element_by_name<own_close_window>(w.s(), "tree_window");
	ASSERT_TRUE(window);
	EXPECT_EQ(window->asked, (std::vector<std::string>{"tree_added", "inner", "flags", "close", "title", "bg"}));
	ASSERT_EQ(window->children.size(), 5u);
	auto* close = window->child_at(2);
	EXPECT_EQ(dynamic_cast<ui::button*>(close), nullptr);
	EXPECT_EQ(typeid(*close), typeid(ui::element));
	EXPECT_EQ(close->parent, window.get());
}

TEST(window_from_definitions, a_definition_of_another_type_makes_no_children) {
	gui_world w;
	auto fake = ui::make_element<ui::window>(w.s(), w.any_definition("bg"));
	ASSERT_TRUE(fake);
	EXPECT_TRUE(fake->children.empty());
}

TEST(default_factory, class_by_type_and_button_sub_kind) {
	gui_world w;
	struct row {
		ui::element_kind kind;
		uint16_t button_bits;
		char const* expected; // class, or null for no element
	};
	row const rows[] = {
		{ui::element_kind::button, 0, "button"},
		{ui::element_kind::button, ui::button_is_province_script, "province"},
		{ui::element_kind::button, ui::button_is_nation_script, "nation"},
		{ui::element_kind::button, ui::button_script_mask, "button"},
		{ui::element_kind::text, 0, "text"},
		{ui::element_kind::image, 0, "image"},
		{ui::element_kind::scrollbar, 0, "scrollbar"},
		{ui::element_kind::window, 0, "window"},
		{ui::element_kind(4), 0, nullptr},
		{ui::element_kind::overlapping_box, 0, nullptr},
		{ui::element_kind::listbox, 0, nullptr},
	};
	for(auto const& r : rows) {
		auto d = ui::make_element_definition(r.kind);
		if(r.kind == ui::element_kind::button)
			d.data.button.button_flags = r.button_bits;
		auto const id = w.add_definition(d);
		auto made = ui::make_element_by_gui_type(w.s(), id);
		std::string got = "none";
		if(auto* p = dynamic_cast<ui::province_script_button*>(made.get())) {
			got = "province";
			EXPECT_EQ(p->definition, id);
		} else if(auto* n = dynamic_cast<ui::nation_script_button*>(made.get())) {
			got = "nation";
			EXPECT_EQ(n->definition, id);
		} else if(dynamic_cast<ui::button*>(made.get()))
			got = "button";
		else if(dynamic_cast<ui::simple_text*>(made.get()))
			got = "text";
		else if(dynamic_cast<ui::image*>(made.get()))
			got = "image";
		else if(dynamic_cast<ui::scrollbar*>(made.get()))
			got = "scrollbar";
		else if(dynamic_cast<ui::window*>(made.get()))
			got = "window";
		EXPECT_EQ(got, r.expected ? r.expected : "none") << int(r.kind) << " " << r.button_bits;
	}
	// An id past the definitions makes nothing.
	EXPECT_EQ(ui::make_element_by_gui_type(w.s(), ui::element_definition_id(uint16_t(60000))), nullptr);
}

TEST(default_factory, texts_and_scrollbars_keep_a_zero_size_while_images_take_the_sprite_size) {
	gui_world w;
	auto const sized = uint16_t(w.s().ui_definitions.gfx.size()); // any sprite with a size record
	w.s().ui_definitions.gfx.back().size = ui::xy_pair{12, 8};
	for(auto kind : {ui::element_kind::text, ui::element_kind::scrollbar, ui::element_kind::image, ui::element_kind::button}) {
		auto d = ui::make_element_definition(kind);
		if(kind == ui::element_kind::image)
			d.data.image.sprite = sized;
		if(kind == ui::element_kind::button)
			d.data.button.sprite = sized;
		auto made = ui::make_element_by_gui_type(w.s(), w.add_definition(d));
		ASSERT_TRUE(made);
		bool const from_sprite = kind == ui::element_kind::image || kind == ui::element_kind::button;
		EXPECT_EQ(made->base_data.size_x, from_sprite ? 12 : 0) << int(kind);
		EXPECT_EQ(made->base_data.size_y, from_sprite ? 8 : 0) << int(kind);
	}
	// A definition with both sizes keeps them; a strip of zero frames counts as one frame.
	auto d = ui::make_element_definition(ui::element_kind::image);
	d.data.image.sprite = sized;
	d.size_x = 3;
	d.size_y = 4;
	auto kept = ui::make_element_by_gui_type(w.s(), w.add_definition(d));
	EXPECT_EQ(kept->base_data.size_x, 3);
	w.s().ui_data.textures.size = &strip_size;
	auto strip = ui::make_element_definition(ui::element_kind::button);
	for(size_t i = 0; i < w.s().ui_definitions.gfx.size(); ++i)
		if(w.s().ui_definitions.gfx[i].number_of_frames == 0)
			strip.data.button.sprite = uint16_t(i + 1);
	ASSERT_NE(strip.data.button.sprite, 0);
	auto no_frames = ui::make_element_by_gui_type(w.s(), w.add_definition(strip));
	EXPECT_EQ(no_frames->base_data.size_x, 90);
	EXPECT_EQ(no_frames->base_data.size_y, 30);
}

// Counts constructions, and records what the element had when on_create ran.
struct counted : ui::element {
	static inline int made = 0;
	int argument = 0;
	int argument_at_create = -1;
	int16_t width_at_create = -1;
	explicit counted(int a = 0) : argument(a) { ++made; }
	void on_create(sys::state&) override {
		argument_at_create = argument;
		width_at_create = base_data.size_x;
	}
};

TEST(make_element, by_name_finds_top_level_definitions_and_builds_before_create) {
	gui_world w;
	counted::made = 0;
	EXPECT_EQ(ui::make_element_by_name<counted>(w.s(), "no_such_window"), nullptr);
	EXPECT_EQ(ui::make_element_by_name<counted>(w.s(), "bg"), nullptr); // a child, not indexed
	EXPECT_EQ(ui::make_element_by_name<counted>(w.s(), ""), nullptr);
	EXPECT_EQ(counted::made, 0);

	auto e = ui::make_element_by_name<counted>(w.s(), "TREE_WINDOW", 7);
	ASSERT_TRUE(e);
	EXPECT_EQ(counted::made, 1);
	EXPECT_EQ(e->argument_at_create, 7);
	EXPECT_EQ(e->width_at_create, 200); // the first of the two definitions of that name
	EXPECT_EQ(e->base_data.position_x, 10);

	auto icon = ui::make_element_by_name<counted>(w.s(), "tree_masked_flag");
	ASSERT_TRUE(icon);
	EXPECT_EQ(icon->width_at_create, 20);
}

TEST(definitions_by_name, index_holds_top_level_names_the_first_of_each) {
	gui_world w;
	auto const& index = w.s().ui_data.defs_by_name;
	EXPECT_LE(index.max_load_factor(), 0.8f);
	auto const first = w.any_definition("tree_window");
	EXPECT_EQ(ui::find_definition_by_name(w.s(), "tree_window"), first);
	EXPECT_EQ(ui::find_definition_by_name(w.s(), "mini_window"), w.any_definition("mini_window"));
	EXPECT_EQ(ui::find_definition_by_name(w.s(), "mini_improve_land"), w.any_definition("mini_improve_land"));
	EXPECT_FALSE(ui::find_definition_by_name(w.s(), "mini_icon"));
	for(auto const& [key, id] : index)
		EXPECT_TRUE(ui::is_top_level(w.s().ui_definitions.gui[size_t(id.index())]));
}

TEST(window_drag, stays_inside_the_screen_unless_wider_and_mirrors_under_rtl) {
	gui_world w(800, 600);
	auto window = std::make_unique<ui::window>();
	window->base_data = ui::make_element_definition(ui::element_kind::window);
	window->base_data.position_x = 20;
	window->base_data.position_y = 30;
	window->base_data.size_x = 100;
	window->base_data.size_y = 50;
	struct row {
		int32_t old_x, old_y, x, y;
		int16_t want_x, want_y;
	};
	row const rows[] = {
		{25, 35, -75, 35, 0, 30},	// 100 left from 20: stops at the edge
		{5, 35, 105, 535, 100, 530}, // down 500: stops at 600 - 50
		{5, 5, 50, 50, 100, 530},	 // the old point is outside the window: nothing
	};
	for(auto const& r : rows) {
		window->on_drag(w.s(), r.old_x, r.old_y, r.x, r.y, sys::key_modifiers::none);
		EXPECT_EQ(window->base_data.position_x, r.want_x);
		EXPECT_EQ(window->base_data.position_y, r.want_y);
	}
	// Wider than the screen: moved freely in x.
	window->base_data.size_x = 900;
	window->base_data.position_x = 0;
	window->on_drag(w.s(), 10, 540, -190, 540, sys::key_modifiers::none);
	EXPECT_EQ(window->base_data.position_x, -200);

	// Mirrored, the stored x counts from the right edge: a drag to the right lowers it.
	w.s().ui_data.rtl = true;
	window->base_data.size_x = 100;
	window->base_data.position_x = 50; // on screen at 800 - 100 - 50 = 650
	window->on_drag(w.s(), 660, 540, 690, 540, sys::key_modifiers::none);
	EXPECT_EQ(window->base_data.position_x, 20);
	window->on_drag(w.s(), 690, 540, 790, 540, sys::key_modifiers::none);
	EXPECT_EQ(window->base_data.position_x, 0);
}

} // namespace

} // namespace window_factory_test
