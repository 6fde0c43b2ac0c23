// The outliner's list: rows added as the height grows, the answer a row's element gets for its
// entry at the scroll position, the wheel and the scrollbar's notice, and rows that take no room.
#include "gui/elements/default_factory.hpp"
#include "gui/templates/outliner_list.hpp"

#include <gtest/gtest.h>

#include "tests/gui/gui_world.hpp"

namespace templates_outliner_list_test {

namespace {

constexpr int16_t pitch = 20;

constexpr char const* outliner_definitions = R"(guiTypes = {
	windowType = {
		name = "outliner_entry"
		position = { x = 0 y = 2 }
		size = { x = 150 y = 18 }
	}
	windowType = {
		name = "flat_outliner_entry"
		position = { x = 0 y = -18 }
		size = { x = 150 y = 18 }
	}
	iconType = {
		name = "outliner_bottom"
		position = { x = 0 y = 0 }
		size = { x = 150 y = 10 }
	}
})";

struct outliner_world : gui_test::gui_world {
	outliner_world() : gui_world(800, 600) {
		parsers::state_text_keys keys(*state);
		parsers::building_gfx_context context(keys, state->ui_definitions);
		parsers::token_generator gen(outliner_definitions);
		parsers::parse_gui_file(gen, err, context);
		EXPECT_TRUE(err.errors().empty()) << err.errors();
		ui::fill_definitions_by_name(*state);
		ui::install_default_factory(*state);
	}
};

// Counts its rebuilds; its rows may come from another definition.
struct test_outliner : ui::outliner_list {
	int32_t fills = 0;
	char const* row_name = "outliner_entry";
	void fill_entries(sys::state&) override { ++fills; }
	ui::owned_element make_row(sys::state& state) override {
		auto const id = ui::find_definition_by_name(state, row_name);
		return id ? ui::make_element<ui::pulling_row>(state, id) : nullptr;
	}
};

std::unique_ptr<test_outliner> make_outliner(sys::state& state, int16_t height, char const* row_name = "outliner_entry") {
	auto list = std::make_unique<test_outliner>();
	list->row_name = row_name;
	list->base_data = ui::make_element_definition(ui::element_kind::listbox);
	list->base_data.position_y = 100;
	list->base_data.size_x = 150;
	list->base_data.size_y = height;
	list->on_create(state);
	return list;
}

void fill(ui::outliner_list& list, int32_t n) {
	list.entries.clear();
	for(int32_t i = 0; i < n; ++i)
		list.entries.push_back(ui::outliner_item{uint16_t(100 + i), uint8_t(1 + i % 3), 0});
}

int32_t shown_rows(ui::outliner_list const& list) {
	int32_t n = 0;
	for(auto* r : list.rows)
		n += r->is_visible() ? 1 : 0;
	return n;
}

TEST(outliner_list, rows_follow_the_height_in_whole_pitches_and_are_never_removed) {
	outliner_world w;
	auto list = make_outliner(w.s(), 3 * pitch);
	ASSERT_NE(list->scrollbar, nullptr);
	ASSERT_NE(list->bottom, nullptr);
	EXPECT_EQ(list->rows.size(), 3u);
	EXPECT_EQ(list->visible_rows, 3);
	int16_t const slider_x = list->scrollbar->base_data.position_x;
	EXPECT_EQ(slider_x, 150 - 16); // fitted 16 inside the list
	EXPECT_EQ(list->base_data.size_x, 150);

	list->resize_to_height(w.s(), 5 * pitch);
	ASSERT_EQ(list->rows.size(), 5u);
	EXPECT_EQ(list->rows[3]->base_data.position_y, 2 + 3 * pitch);
	EXPECT_EQ(list->rows[4]->base_data.position_y, 2 + 4 * pitch);
	EXPECT_EQ(list->base_data.size_y, 5 * pitch);
	EXPECT_EQ(list->children.back().get(), list->rows[4]); // at the back: drawn first, hit last

	list->resize_to_height(w.s(), 3 * pitch);
	EXPECT_EQ(list->rows.size(), 5u);
	EXPECT_EQ(list->visible_rows, 3);
	fill(*list, 5);
	list->update_rows(w.s());
	EXPECT_EQ(shown_rows(*list), 3);
	EXPECT_FALSE(list->rows[3]->is_visible());
	EXPECT_TRUE(list->scrollbar->is_visible());

	list->resize_to_height(w.s(), 3 * pitch + 7); // truncated to whole rows
	EXPECT_EQ(list->visible_rows, 3);
	EXPECT_EQ(list->base_data.size_y, 3 * pitch);
	list->scrollbar->base_data.position_x = 77;
	for(int32_t h : {pitch - 1, -50}) { // below one pitch, and negative: no rows shown, no refit
		list->resize_to_height(w.s(), h);
		EXPECT_EQ(list->visible_rows, 0) << h;
		EXPECT_EQ(list->base_data.size_y, 0) << h;
		EXPECT_EQ(list->scrollbar->base_data.position_x, 77) << h;
	}
	EXPECT_EQ(list->rows.size(), 5u);
}

TEST(outliner_list, an_element_of_row_i_gets_entry_v_plus_i) {
	outliner_world w;
	auto list = make_outliner(w.s(), 3 * pitch);
	fill(*list, 5);
	list->update_rows(w.s());
	auto ask_from_row = [&](size_t i) {
		ui::element child;
		child.parent = list->rows[i];
		return ui::query_up<ui::outliner_item>(w.s(), &child);
	};
	EXPECT_EQ(ask_from_row(0).id, 100);
	EXPECT_EQ(ask_from_row(2).id, 102);
	list->scrollbar->update_raw_value(w.s(), 2);
	EXPECT_EQ(ask_from_row(0).id, 102);
	EXPECT_EQ(ask_from_row(2).id, 104);
	list->resize_to_height(w.s(), 5 * pitch);
	EXPECT_EQ(ask_from_row(4), ui::outliner_item{}); // 2 + 4 is past the entries

	// A row the list did not make names itself and gets nothing, even right after a real row asked.
	EXPECT_EQ(ask_from_row(0).id, 102);
	ui::pulling_row stranger;
	stranger.parent = list.get();
	ui::element child;
	child.parent = &stranger;
	EXPECT_EQ(ui::query_up<ui::outliner_item>(w.s(), &child), ui::outliner_item{});
	EXPECT_EQ(list->current_index, -1);
	// Anything else goes on past the list.
	ui::typed_payload other(int32_t(5));
	EXPECT_EQ(list->on_message(w.s(), other), ui::message_result::unseen);
}

TEST(outliner_list, the_wheel_and_the_scrollbar_rebuild_the_list) {
	outliner_world w;
	auto list = make_outliner(w.s(), 3 * pitch);
	auto wheel = [&](float amount) { return list->on_scroll(w.s(), 0, 0, amount, sys::key_modifiers::none); };
	fill(*list, 3);
	list->update_rows(w.s());
	EXPECT_FALSE(list->scrollbar->is_visible());
	EXPECT_EQ(wheel(-1.0f), ui::message_result::unseen); // as many entries as rows
	EXPECT_EQ(list->test_mouse(w.s(), 0, 0, ui::mouse_probe::scroll), ui::message_result::unseen);

	// The default rebuild keeps the caller's entries; 40 entries fit 13 rows above the reserved space.
	fill(*list, 6);
	list->fills = 0;
	EXPECT_EQ(wheel(-1.0f), ui::message_result::consumed);
	EXPECT_EQ(list->fills, 1);
	EXPECT_EQ(list->scrollbar->raw_value, 0); // the rebuild fitted all six
	fill(*list, 40);
	list->dispatch_update(w.s());
	EXPECT_EQ(list->visible_rows, (600 - 100 - 232) / pitch);
	EXPECT_EQ(list->bottom->base_data.position_y, list->base_data.size_y);
	EXPECT_EQ(list->test_mouse(w.s(), 0, 0, ui::mouse_probe::scroll), ui::message_result::consumed);
	int32_t const surplus = 40 - list->visible_rows;
	for(int32_t n = 0; n < surplus + 2; ++n)
		EXPECT_EQ(wheel(-0.01f), ui::message_result::consumed);
	EXPECT_EQ(list->scrollbar->raw_value, surplus); // clamped, still consumed
	EXPECT_EQ(wheel(0.0f), ui::message_result::consumed); // zero goes up
	EXPECT_EQ(list->scrollbar->raw_value, surplus - 1);

	// The user moving the scrollbar: its value counts rows (no step scaling), and the list rebuilds.
	EXPECT_EQ(list->scrollbar->scale, 1);
	list->fills = 0;
	list->scrollbar->on_value_change(w.s(), 0);
	EXPECT_EQ(list->fills, 1);

	// Fewer entries than fit: the list shrinks to them and the scrollbar goes back to 0.
	fill(*list, 4);
	list->dispatch_update(w.s());
	EXPECT_EQ(list->visible_rows, 4);
	EXPECT_EQ(shown_rows(*list), 4);
	EXPECT_EQ(list->scrollbar->raw_value, 0);
	EXPECT_FALSE(list->scrollbar->is_visible());
}

TEST(outliner_list, rows_that_take_no_room_or_are_not_defined_show_nothing) {
	outliner_world w;
	for(char const* name : {"flat_outliner_entry", "no_outliner_entry"}) {
		auto list = make_outliner(w.s(), 3 * pitch, name);
		EXPECT_LE(list->rows.size(), 1u) << name;
		EXPECT_EQ(list->visible_rows, 0) << name;
		EXPECT_EQ(list->base_data.size_y, 0) << name;
		fill(*list, 8);
		list->dispatch_update(w.s());
		EXPECT_EQ(shown_rows(*list), 0) << name;
		EXPECT_EQ(list->base_data.size_y, 0) << name;
		EXPECT_EQ(list->on_scroll(w.s(), 0, 0, -1.0f, sys::key_modifiers::none), ui::message_result::consumed) << name;
	}
}

} // namespace

} // namespace templates_outliner_list_test
