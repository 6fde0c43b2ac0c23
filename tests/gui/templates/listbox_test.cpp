// The list template on GUI definitions parsed from text: how many rows a height holds, which items
// they show as the slider and the items change, how often a row is sent new content, the wheel,
// missing definitions, the chat list's order and the background.
#include "gui/elements/default_factory.hpp"
#include "gui/templates/listbox.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/draw_sink.hpp"
#include "gui/elements/flags.hpp"
#include "tests/gui/gui_world.hpp"
#include "tests/support/drawn_picture.hpp"

namespace templates_listbox_test {

namespace {

using gui_test::gui_world;

constexpr char const* row_definitions = R"(guiTypes = {
	windowType = {
		name = "default_listbox_entry"
		position = { x = 0 y = 5 }
		size = { x = 80 y = 20 }
	}
	windowType = {
		name = "flat_entry"
		position = { x = 0 y = -20 }
		size = { x = 80 y = 20 }
	}
})";

struct list_world : gui_world {
	list_world() {
		parsers::state_text_keys keys(*state);
		parsers::building_gfx_context context(keys, state->ui_definitions);
		parsers::token_generator gen(row_definitions);
		parsers::parse_gui_file(gen, err, context);
		EXPECT_TRUE(err.errors().empty()) << err.errors();
		ui::fill_definitions_by_name(*state);
		ui::install_default_factory(*state);
	}
};

// A row counting the new items it is sent and its updates.
struct counting_row : ui::listbox_row<int32_t> {
	int32_t contents_taken = 0;
	int32_t updates = 0;
	ui::message_result on_message(sys::state& state, ui::typed_payload& payload) override {
		if(payload.holds<ui::new_row_content<int32_t>>())
			++contents_taken;
		return listbox_row<int32_t>::on_message(state, payload);
	}
	void on_update(sys::state&) override { ++updates; }
};

struct int_list : ui::listbox<counting_row, int32_t> {
	std::string row_name = "default_listbox_entry";
	std::string_view row_definition_name() override { return row_name; }

	std::vector<int32_t> shown() const {
		std::vector<int32_t> r;
		for(auto* row : rows)
			if(row->is_visible())
				r.push_back(row->content);
		return r;
	}
	int32_t contents_taken() const {
		int32_t n = 0;
		for(auto* row : rows)
			n += row->contents_taken;
		return n;
	}
	void fill(int32_t n) {
		items.clear();
		for(int32_t i = 0; i < n; ++i)
			items.push_back(100 + i);
	}
};

std::unique_ptr<int_list> make_list(sys::state& state, int16_t height, std::string row_name = "default_listbox_entry") {
	auto list = std::make_unique<int_list>();
	list->base_data = ui::make_element_definition(ui::element_kind::listbox);
	list->base_data.size_x = 100;
	list->base_data.size_y = height;
	list->row_name = std::move(row_name);
	list->on_create(state);
	return list;
}

std::vector<int32_t> range(int32_t from, int32_t count) {
	std::vector<int32_t> r;
	for(int32_t i = 0; i < count; ++i)
		r.push_back(100 + from + i);
	return r;
}

TEST(listbox, rows_stack_from_the_row_gap_as_many_as_the_height_holds) {
	list_world w;
	struct row {
		int16_t height;
		char const* row_name;
		std::vector<int16_t> ys;
	};
	for(auto const& r : {
					row{98, "default_listbox_entry", {5, 30, 55, 80}},
					row{10, "default_listbox_entry", {5}},   // shorter than a row: still one
					row{98, "flat_entry", {-20}},            // a row that takes no room: exactly one
					row{-1, "default_listbox_entry", {}},    // negative height: none
					row{98, "no_such_entry", {}},            // no row definition: none
			}) {
		auto list = make_list(w.s(), r.height, r.row_name);
		std::vector<int16_t> ys;
		for(auto* row : list->rows) {
			ys.push_back(row->base_data.position_y);
			EXPECT_EQ(row->parent, list.get());
		}
		EXPECT_EQ(ys, r.ys) << r.row_name << " in " << r.height;
		ASSERT_NE(list->slider, nullptr);
		EXPECT_EQ(list->children.front().get(), list->slider); // hit first, drawn last
		EXPECT_FALSE(list->slider->is_visible());
		EXPECT_EQ(list->slider->base_data.position_x, 100);
		EXPECT_EQ(list->slider->base_data.size_y, r.height);
	}
	// Without rows the slider still shows that there are items; the wheel cannot move anything.
	auto list = make_list(w.s(), -1);
	list->fill(3);
	list->update_rows(w.s());
	EXPECT_TRUE(list->slider->is_visible());
	EXPECT_EQ(list->on_scroll(w.s(), 0, 0, -1.0f, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_TRUE(list->shown().empty());
}

TEST(listbox, the_wheel_moves_one_item_and_only_when_items_overflow) {
	list_world w;
	auto list = make_list(w.s(), 98);
	auto const wheel = [&](float amount) { return list->on_scroll(w.s(), 0, 0, amount, sys::key_modifiers::none); };
	using ui::message_result;

	EXPECT_EQ(wheel(-1.0f), message_result::unseen); // no items
	EXPECT_EQ(list->test_mouse(w.s(), 0, 0, ui::mouse_probe::scroll), message_result::unseen);
	list->fill(4);
	list->update_rows(w.s());
	EXPECT_EQ(list->shown(), range(0, 4));
	EXPECT_FALSE(list->slider->is_visible());
	EXPECT_EQ(wheel(-1.0f), message_result::unseen); // everything fits

	list->fill(7);
	list->update_rows(w.s());
	EXPECT_TRUE(list->slider->is_visible());
	EXPECT_EQ(list->test_mouse(w.s(), 0, 0, ui::mouse_probe::scroll), message_result::consumed);
	EXPECT_EQ(list->test_mouse(w.s(), 0, 0, ui::mouse_probe::click), message_result::unseen);
	w.s().ui_data.last_tooltip_element = list.get();
	for(int32_t n = 1; n <= 4; ++n)
		EXPECT_EQ(wheel(-120.0f), message_result::consumed) << n;
	EXPECT_EQ(w.s().ui_data.last_tooltip_element, nullptr);
	EXPECT_EQ(list->slider->raw_value, 3); // the fourth wheel-down is consumed at the end
	EXPECT_EQ(list->shown(), range(3, 4));
	EXPECT_EQ(wheel(0.0f), message_result::consumed); // zero counts as up
	EXPECT_EQ(list->shown(), range(2, 4));
	EXPECT_EQ(wheel(0.5f), message_result::consumed);
	EXPECT_EQ(list->shown(), range(1, 4));
}

TEST(listbox, refills_keep_the_slider_value_clamped_to_the_items) {
	list_world w;
	auto list = make_list(w.s(), 98);
	list->fill(7);
	list->update_rows(w.s());
	list->slider->update_raw_value(w.s(), 3);
	list->update_rows(w.s());
	EXPECT_EQ(list->shown(), range(3, 4));

	list->fill(5); // overflow 1: the first item shown is item 1
	list->update_rows(w.s());
	EXPECT_EQ(list->shown(), range(1, 4));
	EXPECT_EQ(list->slider->raw_value, 1);

	list->fill(4); // fits: hidden, the value kept
	list->update_rows(w.s());
	EXPECT_FALSE(list->slider->is_visible());
	EXPECT_EQ(list->slider->raw_value, 1);
	EXPECT_EQ(list->shown(), range(0, 4));

	list->fill(9); // grows: resumes where it was
	list->update_rows(w.s());
	EXPECT_TRUE(list->slider->is_visible());
	EXPECT_EQ(list->shown(), range(1, 4));

	// Ten rows in 248: 25 items scrolled to 15, then 12 items (offset 2), then 8 (the last two rows hide).
	auto tall = make_list(w.s(), 248);
	ASSERT_EQ(tall->rows.size(), 10u);
	tall->fill(25);
	tall->update_rows(w.s());
	tall->slider->update_raw_value(w.s(), 15);
	tall->update_rows(w.s());
	EXPECT_EQ(tall->shown(), range(15, 10));
	tall->fill(12);
	tall->update_rows(w.s());
	EXPECT_EQ(tall->shown(), range(2, 10));
	tall->fill(8);
	tall->update_rows(w.s());
	EXPECT_EQ(tall->shown(), range(0, 8));
	EXPECT_FALSE(tall->rows[8]->is_visible());
	EXPECT_FALSE(tall->rows[9]->is_visible());
	EXPECT_FALSE(tall->slider->is_visible());
}

TEST(listbox, rows_are_sent_only_items_they_do_not_hold) {
	list_world w;
	auto list = make_list(w.s(), 98);
	list->fill(6);
	list->update_rows(w.s());
	EXPECT_EQ(list->contents_taken(), 4);
	// A shown row that gets new content is refreshed twice: by its own message and by the list.
	EXPECT_EQ(list->rows[0]->updates, 2); // its own on the new item, then the one of being shown
	int32_t const updates_before = list->rows[1]->updates;

	list->update_rows(w.s()); // unchanged refill
	EXPECT_EQ(list->contents_taken(), 4);
	EXPECT_EQ(list->rows[1]->updates, updates_before);

	list->items[1] = 7; // one visible item changed
	list->update_rows(w.s());
	EXPECT_EQ(list->contents_taken(), 5);
	EXPECT_EQ(list->rows[1]->contents_taken, 2);
	EXPECT_EQ(list->rows[1]->updates, updates_before + 2);

	// A child of a row asking for the item is answered by that row.
	auto child = std::make_unique<ui::element>();
	child->parent = list->rows[2];
	EXPECT_EQ(ui::query_up<int32_t>(w.s(), child.get()), 102);
}

// Above a list or a box: records the new items that reach it, taking none.
struct recording_parent : ui::container {
	std::vector<int32_t> contents_seen;
	ui::message_result on_message(sys::state&, ui::typed_payload& payload) override {
		if(auto const* fresh = payload.get<ui::new_row_content<int32_t>>())
			contents_seen.push_back(fresh->item);
		return ui::message_result::unseen;
	}
};

// A row that logs, in order, each new item it is sent and the item it holds at each update.
struct logging_row : ui::listbox_row<int32_t> {
	std::vector<std::string> log;
	ui::message_result on_message(sys::state& state, ui::typed_payload& payload) override {
		if(auto const* fresh = payload.get<ui::new_row_content<int32_t>>())
			log.push_back("content " + std::to_string(fresh->item));
		return listbox_row<int32_t>::on_message(state, payload);
	}
	void on_update(sys::state&) override { log.push_back("update " + std::to_string(content)); }
};
// A row that takes no new items.
struct deaf_row : ui::window {
	int32_t updates = 0;
	void on_update(sys::state&) override { ++updates; }
};

template<typename Row>
struct rows_of : ui::listbox<Row, int32_t> {
	std::string_view row_definition_name() override { return "default_listbox_entry"; }
};
template<typename Sub>
struct box_of : ui::overlapping_box<int32_t, Sub> {
	std::string_view subelement_name(sys::state&) override { return "default_listbox_entry"; }
	void update_subelement(sys::state& state, Sub& sub, int32_t const& item) override {
		ui::update_subelement_by_content(state, sub, item);
	}
};

template<typename Row>
rows_of<Row>& list_under(sys::state& state, recording_parent& above) {
	auto list = std::make_unique<rows_of<Row>>();
	list->base_data = ui::make_element_definition(ui::element_kind::listbox);
	list->base_data.size_x = 100;
	list->base_data.size_y = 98;
	list->on_create(state);
	auto& made = *list;
	above.add_child_to_front(std::move(list));
	made.items = {100, 101, 102};
	made.update_rows(state);
	return made;
}
template<typename Sub>
box_of<Sub>& box_under(sys::state& state, recording_parent& above) {
	above.add_child_to_front(ui::make_element_by_name<box_of<Sub>>(state, "kinds_flags"));
	auto& box = *static_cast<box_of<Sub>*>(above.child_at(0));
	box.contents = {7, 8};
	box.update_subelements(state);
	return box;
}

TEST(listbox, rows_and_box_sub_elements_get_their_items_by_message_and_pass_on_what_they_do_not_take) {
	list_world w;
	using log_t = std::vector<std::string>;
	{
		// A row holds its item before any update: the message came first.
		recording_parent above;
		auto& list = list_under<logging_row>(w.s(), above);
		ASSERT_EQ(list.rows.size(), 4u);
		for(size_t k = 0; k < 3; ++k) {
			auto const n = std::to_string(100 + k);
			EXPECT_EQ(list.rows[k]->log, (log_t{"content " + n, "update " + n, "update " + n})) << k;
		}
		EXPECT_TRUE(list.rows[3]->log.empty());
		EXPECT_TRUE(above.contents_seen.empty());
	}
	{
		// Rows that do not take it: each item goes on up from the list to its parent.
		recording_parent above;
		auto& list = list_under<deaf_row>(w.s(), above);
		EXPECT_EQ(above.contents_seen, (std::vector<int32_t>{100, 101, 102}));
		EXPECT_EQ(list.rows[0]->updates, 1);
		EXPECT_TRUE(list.rows[2]->is_visible());
	}
	{
		recording_parent above;
		auto& box = box_under<logging_row>(w.s(), above);
		ASSERT_EQ(box.subelements.size(), 2u);
		EXPECT_EQ(box.subelements[0]->log, (log_t{"content 7", "update 7", "update 7"}));
		EXPECT_EQ(box.subelements[1]->log, (log_t{"content 8", "update 8", "update 8"}));
		EXPECT_TRUE(above.contents_seen.empty());
		// A new item for a sub-element made before.
		box.contents = {9};
		box.update_subelements(w.s());
		EXPECT_EQ(box.subelements[0]->log.back(), "update 9");
		EXPECT_EQ(box.subelements[0]->content, 9);
	}
	{
		recording_parent above;
		auto& box = box_under<deaf_row>(w.s(), above);
		ASSERT_EQ(box.subelements.size(), 2u);
		EXPECT_EQ(above.contents_seen, (std::vector<int32_t>{7, 8}));
		EXPECT_EQ(box.subelements[0]->updates, 1);
	}
}

// A legend list: a NaN share never equals itself, so its row is sent it at every refresh.
struct legend_row : ui::listbox_row<ui::legend_entry<dcon::culture_id>> {
	int32_t contents_taken = 0;
	ui::message_result on_message(sys::state& state, ui::typed_payload& payload) override {
		if(payload.holds<ui::new_row_content<ui::legend_entry<dcon::culture_id>>>())
			++contents_taken;
		return listbox_row::on_message(state, payload);
	}
};
struct legend_list : ui::listbox<legend_row, ui::legend_entry<dcon::culture_id>> {
	std::string_view row_definition_name() override { return "default_listbox_entry"; }
};

TEST(listbox, item_equality_by_kind) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	using entry = ui::legend_entry<dcon::culture_id>;
	EXPECT_TRUE(ui::row_items_equal(entry{dcon::culture_id(1), 0.5f}, entry{dcon::culture_id(1), 0.5f}));
	EXPECT_FALSE(ui::row_items_equal(entry{dcon::culture_id(1), 0.5f}, entry{dcon::culture_id(2), 0.5f}));
	EXPECT_FALSE(ui::row_items_equal(entry{dcon::culture_id(1), nan}, entry{dcon::culture_id(1), nan}));

	struct alt_case {
		ui::army_list_entry a, b;
		bool equal;
	};
	for(auto const& c : {
					alt_case{{{4, 0}}, {{4, 0}}, true},
					alt_case{{{4, 0}}, {{5, 0}}, false},
					alt_case{{{4, 0}}, {{4, 1}}, false},
					alt_case{{{4, 255}}, {{9, 255}}, true}, // the empty kind carries no id
			})
		EXPECT_EQ(ui::row_items_equal(c.a, c.b), c.equal) << c.a.id << "/" << int(c.a.alternative);

	ui::chat_message m{dcon::nation_id(1), dcon::nation_id(), "hello"};
	auto other = m;
	EXPECT_TRUE(ui::row_items_equal(m, other));
	other.body = "hello!";
	EXPECT_FALSE(ui::row_items_equal(m, other));

	list_world w;
	legend_list list;
	list.base_data = ui::make_element_definition(ui::element_kind::listbox);
	list.base_data.size_y = 98;
	list.on_create(w.s());
	list.items = {entry{dcon::culture_id(1), 0.25f}, entry{dcon::culture_id(2), nan}};
	list.update_rows(w.s());
	list.update_rows(w.s());
	list.update_rows(w.s());
	EXPECT_EQ(list.rows[0]->contents_taken, 1);
	EXPECT_EQ(list.rows[1]->contents_taken, 3);
}

TEST(listbox, the_slider_counts_whole_items_and_drives_the_rows) {
	list_world w;
	auto list = make_list(w.s(), 98);
	// The fixture's slider definition asks for steps of 0.1; the list's slider steps by 1 anyway.
	auto const def = ui::find_definition_by_name(w.s(), "standardlistbox_slider");
	ASSERT_TRUE(def);
	ASSERT_NE(ui::definition_of(w.s(), def)->data.scrollbar.scrollbar_flags & ui::step_size_mask, 0);
	EXPECT_EQ(list->slider->scale, 1);
	list->fill(10);
	list->update_rows(w.s());
	EXPECT_EQ(list->slider->upper_value, 6);
	// A change made through the slider refreshes the list.
	list->slider->update_raw_value(w.s(), 2);
	list->slider->on_value_change(w.s(), 2);
	EXPECT_EQ(list->shown(), range(2, 4));
}

// The slider's buttons point the way they move the list: the top one, which shows earlier items,
// draws the up arrow and the bottom one the down arrow; the knob and the track draw their own.
TEST(listbox, the_sliders_top_button_points_up_and_the_bottom_one_down) {
	list_world w;
	auto list = make_list(w.s(), 98);
	list->fill(10);
	list->update_rows(w.s());
	auto* bar = list->slider;
	ASSERT_TRUE(bar && bar->vertical && bar->left && bar->right && bar->slider && bar->track);
	auto texture_of = [&](ui::element const& e) { return test_support::picture_of(w.s(), e).path; };
	ui::element* top = bar->left->base_data.position_y < bar->right->base_data.position_y ? bar->left : bar->right;
	ui::element* bottom = top == bar->left ? bar->right : bar->left;
	EXPECT_TRUE(texture_of(*top).ends_with("bramo_scroll_up.dds")) << texture_of(*top);
	EXPECT_TRUE(texture_of(*bottom).ends_with("bramo_scroll_down.dds")) << texture_of(*bottom);
	EXPECT_TRUE(texture_of(*bar->slider).ends_with("bramo_scroll_knob.dds")) << texture_of(*bar->slider);
	EXPECT_TRUE(texture_of(*bar->track).ends_with("bramo_scroll_track.dds")) << texture_of(*bar->track);
	// The top button steps back toward the first item.
	bar->update_raw_value(w.s(), 3);
	bar->on_value_change(w.s(), 3);
	auto* top_button = dynamic_cast<ui::button*>(top);
	ASSERT_NE(top_button, nullptr);
	top_button->button_action(w.s());
	EXPECT_LT(bar->raw_value, 3);
}

TEST(listbox, without_a_slider_definition_the_list_stays_at_its_start) {
	list_world w;
	auto const key = w.s().key_lookup.find(std::string_view("standardlistbox_slider"));
	ASSERT_NE(key, w.s().key_lookup.end());
	w.s().ui_data.defs_by_name.erase(*key);
	auto list = make_list(w.s(), 98);
	EXPECT_EQ(list->slider, nullptr);
	list->fill(9);
	list->update_rows(w.s());
	EXPECT_EQ(list->shown(), range(0, 4));
	EXPECT_EQ(list->on_scroll(w.s(), 0, 0, -1.0f, sys::key_modifiers::none), ui::message_result::unseen);
	EXPECT_EQ(list->test_mouse(w.s(), 0, 0, ui::mouse_probe::scroll), ui::message_result::unseen);
}

TEST(listbox, the_chat_list_shows_the_newest_lines_oldest_first) {
	list_world w;
	auto& ring = w.s().chat_messages;
	for(size_t i = 0; i < ring.size(); ++i)
		ring[i] = ui::chat_message{dcon::nation_id(uint16_t(i + 1)), dcon::nation_id(), "line " + std::to_string(i)};
	w.s().chat_message_index = 5;

	std::vector<ui::chat_message> items;
	ui::fill_chat_items(w.s(), items, 6);
	std::vector<std::string> bodies;
	for(auto const& m : items)
		bodies.push_back(m.body);
	EXPECT_EQ(bodies, (std::vector<std::string>{"line 31", "line 0", "line 1", "line 2", "line 3", "line 4"}));

	// Empty slots are skipped; fewer lines than rows are all kept.
	for(size_t i = 0; i < ring.size(); ++i)
		if(i % 2 == 1 || i > 9)
			ring[i] = ui::chat_message{};
	ui::fill_chat_items(w.s(), items, 6);
	bodies.clear();
	for(auto const& m : items)
		bodies.push_back(m.body);
	EXPECT_EQ(bodies, (std::vector<std::string>{"line 6", "line 8", "line 0", "line 2", "line 4"}));

	// A chat row takes a line sent to it; a line sent to no row reaches nobody.
	ui::listbox_row<ui::chat_message> row;
	ui::container above;
	row.parent = &above;
	auto const line = items[1];
	EXPECT_EQ(ui::send_row_content(w.s(), &row, line), ui::message_result::consumed);
	EXPECT_EQ(row.content.body, "line 8");
	EXPECT_EQ(ui::send_up(nullptr, w.s(), line), ui::message_result::unseen);
}

uint32_t fake_handle(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}

TEST(listbox, the_background_is_drawn_only_for_a_list_with_a_sprite) {
	list_world w;
	ogl::recording_sink sink;
	sink.install(w.s());
	w.s().ui_data.textures.handle = &fake_handle;
	auto& gfx = w.s().ui_definitions.gfx;
	ui::gfx_object bordered{};
	bordered.flags = uint8_t(ui::gfx_object::bordered_rect | ui::gfx_object::flip_v);
	bordered.primary_texture_handle = dcon::texture_id(3);
	bordered.type_dependent = 8;
	gfx.push_back(bordered);
	auto const bordered_id = uint16_t(gfx.size());
	ui::gfx_object plain{};
	plain.primary_texture_handle = dcon::texture_id(4);
	gfx.push_back(plain);
	auto const plain_id = uint16_t(gfx.size());

	auto list = make_list(w.s(), 60);
	list->base_data.data.listbox.background = bordered_id;
	list->render(w.s(), 10, 20);
	ASSERT_EQ(sink.records().size(), 1u);
	auto const& r = sink.records()[0];
	EXPECT_EQ(r.kind, ogl::primitive::bordered_rect);
	EXPECT_EQ(r.value, 8.0f);
	EXPECT_EQ(r.x, 10.0f);
	EXPECT_EQ(r.width, 100.0f);
	EXPECT_EQ(r.height, 60.0f);
	EXPECT_TRUE(r.flipped);

	sink.clear();
	list->base_data.data.listbox.background = plain_id;
	list->render(w.s(), 10, 20);
	ASSERT_EQ(sink.records().size(), 1u);
	EXPECT_EQ(sink.records()[0].kind, ogl::primitive::textured_quad);

	for(uint16_t bad : {uint16_t(0), uint16_t(plain_id + 1), uint16_t(60000)}) {
		sink.clear();
		list->base_data.data.listbox.background = bad;
		list->render(w.s(), 10, 20);
		EXPECT_TRUE(sink.records().empty()) << bad;
	}
	// Another kind's bytes are not read as a background.
	sink.clear();
	list->base_data.data.listbox.background = plain_id;
	list->base_data.type = uint8_t(ui::element_kind::window);
	list->render(w.s(), 10, 20);
	EXPECT_TRUE(sink.records().empty());
}

} // namespace

} // namespace templates_listbox_test
