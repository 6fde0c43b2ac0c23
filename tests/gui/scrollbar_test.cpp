// Scrollbars from the fixture's definitions: the scale and the parts' places, the step buttons,
// settings and limits, track presses and slider drags (mirrored under right to left), and the
// degenerate ranges and tracks that must not divide by zero; the list slider and the scrollable text.
#include <gtest/gtest.h>

#include "gui/framework/typed_payload.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace scrollbar_test {

namespace {

using gui_test::gui_text_world;
using sys::key_modifiers;

struct bar_world : gui_text_world {
	std::unique_ptr<ui::scrollbar> bar = ui::make_element_by_name<ui::scrollbar>(s(), "kinds_volume");
	ui::scrollbar_track& track() { return *static_cast<ui::scrollbar_track*>(bar->track); }
	ui::scrollbar_slider& slider() { return *static_cast<ui::scrollbar_slider*>(bar->slider); }
	ui::scrollbar_right_button& right() { return *static_cast<ui::scrollbar_right_button*>(bar->right); }
	ui::scrollbar_left_button& left() { return *static_cast<ui::scrollbar_left_button*>(bar->left); }
};

TEST(scrollbar, is_made_with_its_scale_and_parts_in_place) {
	bar_world w;
	auto& b = *w.bar;
	EXPECT_EQ(b.scale, 100);
	EXPECT_EQ(b.upper_value, 500);
	EXPECT_EQ(b.upper_limit, 500);
	EXPECT_FALSE(b.vertical);
	EXPECT_EQ(b.children.size(), 6u);
	ASSERT_TRUE(b.left && b.right && b.slider && b.track && b.minimum_limit_icon && b.maximum_limit_icon);
	EXPECT_EQ(w.name_of(*b.left), "kinds_left");
	EXPECT_FALSE(b.minimum_limit_icon->is_visible());
	EXPECT_FALSE(b.maximum_limit_icon->is_visible());
	EXPECT_EQ(b.button_length, 20);
	EXPECT_EQ(b.track_length, 180);
	EXPECT_EQ(b.left->base_data.position_x, 0);
	EXPECT_EQ(b.track->base_data.position_x, 20);
	EXPECT_EQ(b.track->base_data.position_y, 3); // across the axis the track keeps its place
	EXPECT_EQ(b.slider->base_data.position_x, 20);
	EXPECT_EQ(b.right->base_data.position_x, 200);
	EXPECT_EQ(w.right().step, 1);

	// Fewer than four child definitions: no parts; another definition type: nothing, scale 0.
	auto partless = ui::make_element_by_name<ui::scrollbar>(w.s(), "kinds_partless");
	ASSERT_TRUE(partless);
	EXPECT_TRUE(partless->children.empty());
	EXPECT_EQ(partless->upper_value, 10);
	auto other = ui::make_element<ui::scrollbar>(w.s(), w.definition(ui::element_kind::image, 10, 10));
	EXPECT_EQ(other->scale, 0);
	EXPECT_TRUE(other->children.empty());
}

TEST(scrollbar, step_buttons_move_by_their_step_and_to_the_end) {
	bar_world w;
	auto& b = *w.bar;
	struct row {
		bool right_button;
		key_modifiers mods;
		bool right_press;
		int32_t expected;
	};
	row const rows[] = {
		{true, key_modifiers::none, false, 1},   // 0.01 of the user value
		{true, key_modifiers::shift, false, 6},  // five steps
		{false, key_modifiers::none, false, 5},
		{true, key_modifiers::shift, true, 500}, // to the end
		{false, key_modifiers::shift, true, 0},
		{false, key_modifiers::none, false, 0},  // not below the lower end
	};
	for(auto const& r : rows) {
		ui::button& part = r.right_button ? static_cast<ui::button&>(w.right()) : w.left();
		if(r.right_press)
			part.on_rbutton_down(w.s(), 0, 0, r.mods);
		else
			part.on_lbutton_down(w.s(), 0, 0, r.mods);
		EXPECT_EQ(b.raw_value, r.expected);
		EXPECT_EQ(b.slider->base_data.position_x, b.position_of(r.expected));
	}
	EXPECT_EQ(b.slider->base_data.position_x, 20);
	// The held-down broadcast of the metrics type is taken by both buttons.
	ui::typed_payload held{ui::scrollbar_metrics{}};
	EXPECT_EQ(w.right().on_broadcast(w.s(), held), ui::message_result::consumed);
	ui::typed_payload other{ui::slider_value{}};
	EXPECT_EQ(w.left().on_broadcast(w.s(), other), ui::message_result::unseen);
}

TEST(scrollbar, its_parts_ask_it_for_its_metrics_and_an_unanswered_query_gives_the_defaults) {
	bar_world w;
	auto& b = *w.bar;
	b.change_settings(w.s(), ui::scrollbar_settings{0, 5, 1, 4, true});
	// From a part, the walk reaches the scrollbar, which measures its track on the way.
	b.track->base_data.size_x = 150;
	auto const m = ui::query_up<ui::scrollbar_metrics>(w.s(), b.slider);
	EXPECT_EQ(m.lower_value, 0);
	EXPECT_EQ(m.upper_value, 500);
	EXPECT_EQ(m.lower_limit, 100);
	EXPECT_EQ(m.upper_limit, 400);
	EXPECT_EQ(m.button_length, 20);
	EXPECT_EQ(m.track_length, 150);
	EXPECT_EQ(m.scale, 100);
	EXPECT_TRUE(m.using_limits);
	EXPECT_FALSE(m.vertical);

	// Nobody to ask, or nobody on the way who answers.
	auto const loose = ui::make_element<ui::image>(w.s(), w.definition(ui::element_kind::image, 10, 10));
	for(ui::element* start : {static_cast<ui::element*>(nullptr), static_cast<ui::element*>(loose.get())}) {
		auto const d = ui::query_up<ui::scrollbar_metrics>(w.s(), start);
		EXPECT_EQ(d.lower_value, 0);
		EXPECT_EQ(d.upper_value, 100);
		EXPECT_EQ(d.lower_limit, 0);
		EXPECT_EQ(d.upper_limit, 0);
		EXPECT_EQ(d.button_length, 20);
		EXPECT_EQ(d.track_length, 180);
		EXPECT_EQ(d.scale, 0);
		EXPECT_FALSE(d.using_limits);
		EXPECT_FALSE(d.vertical);
	}
}

TEST(scrollbar, settings_limits_and_inverted_bounds) {
	bar_world w;
	auto& b = *w.bar;
	// Limits 1 to 4 of 0 to 5: both icons shown at their places, the value pulled up to the limit.
	b.change_settings(w.s(), ui::scrollbar_settings{0, 5, 1, 4, true});
	EXPECT_EQ(b.lower_limit, 100);
	EXPECT_EQ(b.upper_limit, 400);
	ASSERT_TRUE(b.minimum_limit_icon->is_visible());
	EXPECT_EQ(b.minimum_limit_icon->base_data.position_x, 20 + 32);
	ASSERT_TRUE(b.maximum_limit_icon->is_visible());
	EXPECT_EQ(b.maximum_limit_icon->base_data.position_x, 128 + 40 - 10);
	EXPECT_EQ(b.raw_value, 100);
	EXPECT_EQ(b.slider->base_data.position_x, 52); // the full range places the slider
	w.right().on_rbutton_down(w.s(), 0, 0, key_modifiers::shift);
	EXPECT_EQ(b.raw_value, 400);

	// Upper below lower: lower + 1 (times the scale first).
	b.change_settings(w.s(), ui::scrollbar_settings{3, 1, 0, 0, false});
	EXPECT_EQ(b.lower_value, 300);
	EXPECT_EQ(b.upper_value, 301);
	EXPECT_FALSE(b.minimum_limit_icon->is_visible());
	EXPECT_EQ(b.raw_value, 301);

	// Inverted limits: the upper one wins.
	b.change_settings(w.s(), ui::scrollbar_settings{0, 5, 4, 1, true});
	b.update_raw_value(w.s(), 250);
	EXPECT_EQ(b.raw_value, 100);

	// A value inside the new range stays and the slider is not moved.
	b.change_settings(w.s(), ui::scrollbar_settings{0, 5, 0, 5, true});
	b.slider->base_data.position_x = 77;
	b.change_settings(w.s(), ui::scrollbar_settings{0, 4, 0, 4, true});
	EXPECT_EQ(b.raw_value, 100);
	EXPECT_EQ(b.slider->base_data.position_x, 77);
}

TEST(scrollbar, a_track_press_sets_the_value_and_starts_a_slider_drag) {
	bar_world w;
	auto& b = *w.bar;
	struct row {
		bool rtl;
		int32_t x;
		int32_t expected;
	};
	// h = 10; f = (c - 10) / 160; value = int(500 f).
	row const rows[] = {
		{false, 100, 281}, {false, 0, 0}, {false, 179, 500}, {true, 100, 218}, {true, 0, 500},
	};
	for(auto const& r : rows) {
		w.s().ui_data.rtl = r.rtl;
		w.s().ui_data.drag_target = nullptr;
		EXPECT_EQ(w.track().on_lbutton_down(w.s(), r.x, 5, key_modifiers::none), ui::message_result::consumed);
		EXPECT_EQ(b.raw_value, r.expected) << r.x << (r.rtl ? " rtl" : "");
		EXPECT_EQ(w.s().ui_data.drag_target, b.slider);
	}
	w.s().ui_data.rtl = false;
	// Dragged, the slider is not moved by the scrollbar.
	b.slider->base_data.position_x = 33;
	w.track().on_lbutton_down(w.s(), 100, 5, key_modifiers::none);
	EXPECT_EQ(b.slider->base_data.position_x, 33);
	w.s().ui_data.drag_target = nullptr;
}

TEST(scrollbar, a_slider_drag_past_the_track_stops_at_its_end) {
	bar_world w;
	auto& b = *w.bar;
	EXPECT_EQ(w.slider().on_lbutton_down(w.s(), 0, 0, key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(w.s().ui_data.drag_target, b.slider);
	// The slider is at x 20 of the bar, which sits at 0: a drag from inside it.
	w.slider().on_drag(w.s(), 25, 5, 425, 5, key_modifiers::none);
	EXPECT_EQ(b.slider->base_data.position_x, 180);
	EXPECT_EQ(b.raw_value, 500);
	w.slider().on_drag(w.s(), 185, 5, 145, 5, key_modifiers::none);
	EXPECT_EQ(b.slider->base_data.position_x, 140);
	EXPECT_EQ(b.raw_value, int32_t((140.0f - 20.0f) / 160.0f * 500.0f));
	// A move that starts outside the slider is ignored.
	w.slider().on_drag(w.s(), 5, 5, 100, 5, key_modifiers::none);
	EXPECT_EQ(b.slider->base_data.position_x, 140);
	// Under right to left the horizontal drag runs the other way.
	w.s().ui_data.rtl = true;
	auto const mirrored_x = ui::absolute_position(w.s(), *b.slider).x;
	w.slider().on_drag(w.s(), mirrored_x + 5, 5, mirrored_x + 15, 5, key_modifiers::none);
	EXPECT_EQ(b.slider->base_data.position_x, 130);
	w.s().ui_data.rtl = false;
	w.s().ui_data.drag_target = nullptr;
}

TEST(scrollbar, empty_ranges_short_tracks_and_scale_zero_divide_by_at_least_one) {
	bar_world w;
	auto& b = *w.bar;
	// Maximum 0: upper = lower.
	b.upper_value = 0;
	b.upper_limit = 0;
	b.using_limits = false;
	b.update_raw_value(w.s(), 7);
	EXPECT_EQ(b.raw_value, 0);
	EXPECT_EQ(b.slider->base_data.position_x, 20);
	// A track shorter than the button: the press takes the lower end.
	b.upper_value = 500;
	b.track->base_data.size_x = 10;
	w.track().on_lbutton_down(w.s(), 8, 5, key_modifiers::none);
	EXPECT_EQ(b.raw_value, 0);
	w.s().ui_data.drag_target = nullptr;
	b.track->base_data.size_x = 20; // as long as the button: the divisor counts as 1
	w.track().on_lbutton_down(w.s(), 15, 5, key_modifiers::none);
	EXPECT_EQ(b.raw_value, 0);
	w.s().ui_data.drag_target = nullptr;

	// A list slider made from another definition type has scale 0; its value is sent as it is.
	struct listening : ui::container {
		int32_t heard = -1;
		ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
			if(auto const* v = p.get<ui::slider_value>()) {
				heard = v->value;
				return ui::message_result::consumed;
			}
			return ui::message_result::unseen;
		}
	} list;
	list.add_child_to_front(ui::make_element<ui::float_value_slider>(w.s(), w.definition(ui::element_kind::image, 10, 10)));
	auto& odd = *static_cast<ui::float_value_slider*>(list.child_at(0));
	EXPECT_EQ(odd.scale, 0);
	odd.on_value_change(w.s(), 9);
	EXPECT_EQ(list.heard, 9);
}

TEST(scrollable_text, the_list_slider_shows_only_when_the_text_does_not_fit) {
	gui_text_world w;
	auto const id = w.any_definition("kinds_scroll_text");
	ASSERT_TRUE(id);
	w.s().ui_definitions.gui[id.index()].data.text.font = w.garamond;
	auto box = ui::make_element<ui::scrollable_text>(w.s(), id);
	box->make_parts(w.s());
	ASSERT_TRUE(box->text_area && box->text_slider);
	auto& bar = *box->text_slider;
	// The list slider has scale 1 whatever its step, and sits right of the text, bottom button down.
	EXPECT_EQ(bar.scale, 1);
	EXPECT_EQ(bar.base_data.position_x, 200);
	EXPECT_EQ(bar.base_data.size_y, 64);
	EXPECT_EQ(bar.left->base_data.position_y, 64 - 20);
	EXPECT_EQ(bar.track->base_data.size_y, 64 - 40);
	EXPECT_EQ(static_cast<ui::scrollbar_left_button*>(bar.left)->step, -1);
	EXPECT_EQ(box->text_area->visible_lines, 4);

	box->text_area->text_layout.number_of_lines = 9;
	box->update_scrollbar(w.s());
	EXPECT_TRUE(bar.is_visible());
	EXPECT_EQ(bar.upper_value, 5);
	// The bottom button scrolls down a line, the top one up; the text follows the slider's value.
	static_cast<ui::button*>(bar.right)->on_lbutton_down(w.s(), 0, 0, key_modifiers::none);
	EXPECT_EQ(bar.raw_value, 0);
	static_cast<ui::button*>(bar.left)->on_lbutton_down(w.s(), 0, 0, key_modifiers::none);
	static_cast<ui::button*>(bar.left)->on_lbutton_down(w.s(), 0, 0, key_modifiers::none);
	EXPECT_EQ(box->text_area->current_line, 2);
	static_cast<ui::button*>(bar.right)->on_lbutton_down(w.s(), 0, 0, key_modifiers::none);
	EXPECT_EQ(bar.raw_value, 1);
	EXPECT_EQ(box->text_area->current_line, 1);

	box->text_area->text_layout.number_of_lines = 4;
	box->update_scrollbar(w.s());
	EXPECT_FALSE(bar.is_visible());
	EXPECT_EQ(box->text_area->current_line, 0);
}

} // namespace

} // namespace scrollbar_test
