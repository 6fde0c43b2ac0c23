// Buttons: which action a press, a release, a right press or the shortcut runs; what they draw in
// the looks and the colour-blind tints, with their text on the middle line; checkboxes, the
// close button and the image with a pixel test.
#include <gtest/gtest.h>

#include "tests/gui/gui_text_world.hpp"
#include "tests/support/answering.hpp"

namespace buttons_test {

namespace {

using gui_test::gui_text_world;
using ogl::primitive;
using sys::key_modifiers;

// Notes which action ran and how often. The plain right action is deliberately not overridden, so
// that its fallback to the main action can be seen.
struct counting_button : ui::button {
	std::string last;
	int32_t actions = 0;
	void note(char const* what) {
		last = what;
		// The count reveals an action that ran twice, which the last name alone would hide.
		++actions;
	}
	void button_action(sys::state&) override { note("main"); }
	void button_shift_action(sys::state&) override { note("shift"); }
	void button_ctrl_action(sys::state&) override { note("ctrl"); }
	void button_shift_right_action(sys::state&) override { note("shift_right"); }
};

TEST(button_input, presses_releases_and_right_presses_choose_their_action) {
	gui_text_world w;
	auto b = ui::make_element<counting_button>(w.s(), w.definition(ui::element_kind::button, 40, 20));
	enum class how { press, release_over, release_away, right };
	struct row {
		// 0 acts on the press and ignores the release; 1 acts on the release, and then only if the
		// mouse is still over the button.
		uint8_t act_on_release;
		bool disabled;
		how input;
		key_modifiers mods;
		char const* expected; // "" nothing
	};
	auto const shift = key_modifiers::shift;
	auto const ctrl = key_modifiers::control;
	// Shift and control together count as neither, so the main action runs.
	row const rows[] = {
		{0, false, how::press, key_modifiers::none, "main"},
		{0, false, how::press, shift, "shift"},
		{0, false, how::press, ctrl, "ctrl"},
		{0, false, how::press, shift | ctrl, "main"},
		{0, false, how::release_over, key_modifiers::none, ""},
		{1, false, how::press, key_modifiers::none, ""},
		{1, false, how::release_over, shift, "shift"},
		{1, false, how::release_away, key_modifiers::none, ""},
		{0, true, how::press, key_modifiers::none, ""},
		{1, true, how::release_over, key_modifiers::none, ""},
		// No right action of its own: the main one; shift alone has one.
		{0, false, how::right, key_modifiers::none, "main"},
		{0, false, how::right, shift, "shift_right"},
		{0, true, how::right, key_modifiers::none, ""},
	};
	for(auto const& r : rows) {
		w.s().user_settings.left_mouse_click_mode = r.act_on_release;
		b->disabled = r.disabled;
		// One button serves all rows, so what the previous row recorded has to go first.
		b->last.clear();
		b->actions = 0;
		// Starts as the wrong answer, so a row whose input reached no case would fail.
		ui::message_result answer = ui::message_result::unseen;
		switch(r.input) {
		case how::press:
			answer = b->on_lbutton_down(w.s(), 1, 1, r.mods);
			break;
		case how::release_over:
			// The last argument tells whether the mouse was still over the button when it was let
			// go.
			answer = b->on_lbutton_up(w.s(), 1, 1, r.mods, true);
			break;
		case how::release_away:
			answer = b->on_lbutton_up(w.s(), 1, 1, r.mods, false);
			break;
		case how::right:
			answer = b->on_rbutton_down(w.s(), 1, 1, r.mods);
			break;
		}
		// Holds for every row, even where nothing runs: a disabled button still takes the click,
		// so it does not fall through to what lies behind.
		EXPECT_EQ(answer, ui::message_result::consumed);
		EXPECT_EQ(b->last, r.expected) << int(r.input) << " " << int(r.mods) << " " << int(r.act_on_release);
		EXPECT_LE(b->actions, 1);
	}
}

// The action and its test ask the button's window, as a row of a window's child table would.
struct acting_window : test_support::answering<dcon::nation_id> {
	// acted and told count the runs of the two functions below, and allowed is what the test
	// function answers.
	int32_t acted = 0;
	int32_t told = 0;
	bool allowed = true;
};
// Null if the parent is not an acting_window. The functions below use the result unchecked, so
// their buttons must already be children of such a window.
acting_window* window_of_button(ui::element& self) {
	return dynamic_cast<acting_window*>(self.parent);
}
void act(sys::state&, ui::element& self) {
	++window_of_button(self)->acted;
}
// Asked at two moments: on an update, to set the button's disabled flag, and again just before
// acting.
bool may_act(sys::state&, ui::element& self) {
	return window_of_button(self)->allowed;
}
// The address of the contents handed over last, to show that the caller's own object was passed
// through rather than another one.
text::multi_column_layout* written_into = nullptr;
void tell(sys::state&, ui::element& self, text::multi_column_layout& contents) {
	++window_of_button(self)->told;
	written_into = &contents;
}

TEST(action_button, acts_through_its_function_and_its_test_disables_it) {
	gui_text_world w;
	acting_window window;
	auto const id = w.definition(ui::element_kind::button, 40, 20);
	window.add_child_to_back(ui::action_child<acting_window, act, may_act>(window, w.s(), id));
	auto* b = static_cast<ui::action_button*>(window.child_at(0));
	// The disabled flag comes from the test during an update; changing allowed has no effect on it
	// until then.
	window.dispatch_update(w.s());
	EXPECT_FALSE(b->disabled);
	EXPECT_EQ(b->on_lbutton_down(w.s(), 1, 1, key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(window.acted, 1);

	window.allowed = false;
	window.dispatch_update(w.s());
	EXPECT_TRUE(b->disabled);
	(void)b->on_lbutton_down(w.s(), 1, 1, key_modifiers::none);
	EXPECT_EQ(window.acted, 1);
	// The test is asked again before acting: a state that changed since the update is seen.
	b->disabled = false;
	// Called directly, this goes past the press handling. With the flag cleared by hand and
	// allowed still false, only the second asking of the test can stop the action.
	b->button_action(w.s());
	EXPECT_EQ(window.acted, 1);

	// Without a test it always acts.
	window.add_child_to_back(ui::make_action_button<act>(w.s(), id));
	auto* plain = static_cast<ui::action_button*>(window.child_at(1));
	window.dispatch_update(w.s());
	// The window still refuses, but this button has no test to ask, so the update leaves it
	// enabled and its action runs.
	EXPECT_FALSE(plain->disabled);
	plain->button_action(w.s());
	EXPECT_EQ(window.acted, 2);
	EXPECT_EQ(plain->tooltip_kind(w.s()), ui::tooltip_behavior::no_tooltip);

	// With a tooltip the text is written again after updates, by the function, into the contents.
	window.add_child_to_back(ui::action_child<acting_window, act, nullptr, tell>(window, w.s(), id));
	auto* told = static_cast<ui::action_button*>(window.child_at(2));
	// Giving a text function is enough to get a tooltip, and without a kind being named it is this
	// one.
	EXPECT_EQ(told->tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
	text::layout l;
	text::layout_parameters p;
	text::multi_column_layout contents(w.s(), l, p, 10);
	told->fill_tooltip(w.s(), 0, 0, contents);
	EXPECT_EQ(window.told, 1);
	EXPECT_EQ(written_into, &contents);
	// The button without a text function writes nothing, so the count stays at 1.
	plain->fill_tooltip(w.s(), 0, 0, contents);
	EXPECT_EQ(window.told, 1);
	// A text that does not change is written once, as the mouse arrives.
	window.add_child_to_back(
		ui::action_child<acting_window, act, nullptr, tell, ui::tooltip_behavior::built_on_arrival>(window, w.s(), id));
	EXPECT_EQ(window.child_at(3)->tooltip_kind(w.s()), ui::tooltip_behavior::built_on_arrival);
}

TEST(button_input, the_shortcut_key_runs_the_action_and_minus_matches_the_keypad) {
	gui_text_world w;
	auto const id = w.definition(ui::element_kind::button, 40, 20);
	// The shortcut belongs to the definition, not to the button, and is set before the button is
	// made from it.
	w.s().ui_definitions.gui[id.index()].data.button.shortcut = 189; // "-"
	auto b = ui::make_element<counting_button>(w.s(), id);
	EXPECT_EQ(b->on_key_down(w.s(), window::vk::minus, key_modifiers::none), ui::message_result::consumed);
	// The keypad's minus matches the same shortcut, and the modifiers choose the action as they do
	// for a press.
	EXPECT_EQ(b->on_key_down(w.s(), window::vk::subtract, key_modifiers::control), ui::message_result::consumed);
	EXPECT_EQ(b->last, "ctrl");
	// A key that is not the shortcut stays unseen, so that something else can still take it.
	EXPECT_EQ(b->on_key_down(w.s(), window::vk::add, key_modifiers::none), ui::message_result::unseen);
	b->disabled = true;
	// Unlike a click, the shortcut of a disabled button is not consumed.
	EXPECT_EQ(b->on_key_down(w.s(), window::vk::minus, key_modifiers::none), ui::message_result::unseen);
	EXPECT_EQ(b->actions, 2);
	// Without a shortcut no key is one.
	auto plain = ui::make_element<counting_button>(w.s(), w.definition(ui::element_kind::button, 40, 20));
	// Key 0 is the critical one: compared carelessly, it would equal a shortcut that is not set.
	EXPECT_EQ(plain->on_key_down(w.s(), 0, key_modifiers::none), ui::message_result::unseen);
}

TEST(button_render, the_chosen_frame_its_look_or_tint_then_the_text_on_the_middle_line) {
	gui_text_world w;
	// Sprite numbers start at 1 and 0 means none, hence the check below. Three frames are needed
	// for frame 2 to exist.
	auto const strip = w.sprite_where([](ui::gfx_object const& g) { return g.number_of_frames == 3; });
	ASSERT_NE(strip, 0);
	auto const id = w.definition(ui::element_kind::button, 60, 30);
	w.s().ui_definitions.gui[id.index()].data.button.sprite = strip;
	auto b = ui::make_element<ui::button>(w.s(), id);
	b->frame = 2;
	b->set_button_text(w.s(), "Go");
	ASSERT_EQ(b->text_layout.chunks.size(), 1u);
	struct row {
		int32_t mode;
		bool hovered, disabled;
		primitive kind;
		// Bit 1 stands for disabled and bit 2 for hovered, so 3 is both.
		uint8_t modification;
		ogl::color3 tint;
		float text_red; // the text's colour (white or black)
	};
	// Half and a quarter of 255 with the fraction dropped: 127.5 becomes 127 and 63.75 becomes 63.
	float const grey_hi = 127.0f / 255.0f;
	float const grey_lo = 63.0f / 255.0f;
	// Mode 0 leaves the look to the modification of a plain frame. The other modes draw a tinted
	// frame: a hovered button turns greenish in mode 3 and bluish in mode 1, and a disabled one
	// turns grey in mode 2, with its text black.
	row const rows[] = {
		{0, false, false, primitive::sprite_frame, 0, {1, 1, 1}, 1.0f},
		{0, true, false, primitive::sprite_frame, 2, {1, 1, 1}, 1.0f},
		{0, true, true, primitive::sprite_frame, 3, {1, 1, 1}, 1.0f},
		{3, true, false, primitive::tinted_sprite_frame, 2, {0.75f, 1.0f, 0.75f}, 1.0f},
		{1, true, false, primitive::tinted_sprite_frame, 2, {0.75f, 0.75f, 1.0f}, 1.0f},
		{1, false, false, primitive::tinted_sprite_frame, 0, {1, 1, 1}, 1.0f},
		{2, true, true, primitive::tinted_sprite_frame, 3, {grey_hi, grey_hi, grey_hi}, 0.0f},
		{2, false, true, primitive::tinted_sprite_frame, 1, {grey_lo, grey_lo, grey_lo}, 0.0f},
	};
	// Asks for white text, so the black in the last two rows can only come from the mode.
	b->black_text = false;
	for(auto const& r : rows) {
		w.s().user_settings.color_blind_mode = sys::colour_blind_mode(r.mode);
		// Hovering is nothing more than this pointer naming the button, so no mouse event is
		// needed.
		w.s().ui_data.under_mouse = r.hovered ? b.get() : nullptr;
		b->disabled = r.disabled;
		w.sink.clear();
		b->render(w.s(), 100, 200);
		// The frame and the label, in that order: drawn the other way round, the frame would cover
		// the text.
		ASSERT_EQ(w.sink.records().size(), 2u) << r.mode;
		auto const& quad = w.sink.records()[0];
		EXPECT_EQ(quad.kind, r.kind) << r.mode;
		EXPECT_EQ(quad.frame, 2);
		EXPECT_EQ(quad.x, 100.0f);
		EXPECT_EQ(quad.width, 60.0f);
		// A plain frame carries its look in the modification, a tinted one in its colour, so each
		// kind is checked by the field that matters to it.
		if(r.kind == primitive::sprite_frame) {
			EXPECT_EQ(quad.modification, r.modification);
		} else {
			EXPECT_FLOAT_EQ(quad.colour.r, r.tint.r) << r.mode;
			EXPECT_FLOAT_EQ(quad.colour.g, r.tint.g) << r.mode;
			EXPECT_FLOAT_EQ(quad.colour.b, r.tint.b) << r.mode;
		}
		auto const& label = w.sink.records()[1];
		EXPECT_EQ(label.kind, primitive::bitmap_text);
		EXPECT_EQ(label.text, "Go");
		EXPECT_EQ(label.x, 100.0f + b->text_layout.chunks[0].x);
		EXPECT_EQ(label.y, 200.0f + 7.0f); // (30 - 16) / 2
		// The label gets the modification in every mode, also where the frame under it shows the
		// look as a tint.
		EXPECT_EQ(label.modification, r.modification);
		EXPECT_EQ(label.colour.r, r.text_red) << r.mode;
	}
	// The text is centred in the box: "Go" is 16 pixels wide.
	EXPECT_EQ(b->text_layout.chunks[0].x, 22.0f);
}

TEST(button_kinds, checkbox_frames_close_buttons_and_tinted_colours) {
	gui_text_world w;
	struct checked : ui::checkbox {
		bool on = false;
		bool is_active(sys::state&) override { return on; }
	};
	auto const strip = w.sprite_where([](ui::gfx_object const& g) { return g.number_of_frames == 3; });
	auto const id = w.definition(ui::element_kind::button, 60, 30);
	w.s().ui_definitions.gui[id.index()].data.button.sprite = strip;
	auto c = ui::make_element<checked>(w.s(), id);
	// On comes first, so the second pass shows that the frame goes back to 0 and is not merely
	// left at its starting value.
	for(bool on : {true, false}) {
		c->on = on;
		w.sink.clear();
		c->render(w.s(), 0, 0);
		ASSERT_FALSE(w.sink.records().empty());
		EXPECT_EQ(w.sink.records()[0].frame, on ? 1 : 0);
	}

	// The close button hides its parent once, with on_hide.
	struct hiding_window : ui::container {
		int32_t hides = 0;
		void on_hide(sys::state&) override { ++hides; }
	} holder;
	holder.add_child_to_front(ui::make_element<ui::generic_close_button>(w.s(), id));
	static_cast<ui::button*>(holder.child_at(0))->button_action(w.s());
	EXPECT_FALSE(holder.is_visible());
	// The parent is already hidden, so the second run must not call on_hide again.
	static_cast<ui::button*>(holder.child_at(0))->button_action(w.s());
	EXPECT_EQ(holder.hides, 1);

	// A tinted button: red 200, green 100, blue 0, highlighted adds 0.1, disabled is a quarter of the sum.
	auto t = ui::make_element<ui::tinted_button>(w.s(), id);
	// Red sits in the lowest byte, green in the next and blue above them, here 0.
	t->color = 200u | (100u << 8);
	struct row {
		bool hovered, disabled;
		ogl::color3 expected;
	};
	// The channels add up to 300 of 255, and a quarter of that is about 75 of 255, used for all
	// three. The cast to a byte drops the fraction, so the expected values have to be cut in the
	// same way.
	float const quarter = float(uint8_t(0.25f * (300.0f / 255.0f) * 255.0f)) / 255.0f;
	// Highlighting comes after the quarter is taken: 75 plus 25.5 is 100.5, cut to 100.
	float const quarter_lit = float(uint8_t((0.25f * (300.0f / 255.0f) + 0.1f) * 255.0f)) / 255.0f;
	// Highlighting adds 25.5 of 255 to each channel before the cut, so 200, 100 and 0 become 225,
	// 125 and 25.
	row const rows[] = {
		{false, false, {200.0f / 255.0f, 100.0f / 255.0f, 0.0f}},
		{true, false, {float(uint8_t((200.0f / 255.0f + 0.1f) * 255.0f)) / 255.0f, float(uint8_t((100.0f / 255.0f + 0.1f) * 255.0f)) / 255.0f, float(uint8_t(0.1f * 255.0f)) / 255.0f}},
		{false, true, {quarter, quarter, quarter}},
		{true, true, {quarter_lit, quarter_lit, quarter_lit}},
	};
	for(auto const& r : rows) {
		w.s().ui_data.under_mouse = r.hovered ? t.get() : nullptr;
		t->disabled = r.disabled;
		w.sink.clear();
		t->render(w.s(), 0, 0);
		ASSERT_FALSE(w.sink.records().empty());
		EXPECT_FLOAT_EQ(w.sink.records()[0].colour.r, r.expected.r);
		EXPECT_FLOAT_EQ(w.sink.records()[0].colour.g, r.expected.g);
		EXPECT_FLOAT_EQ(w.sink.records()[0].colour.b, r.expected.b);
	}
	// The world outlives the button, so the pointer is cleared before the button goes.
	w.s().ui_data.under_mouse = nullptr;
}

// A 4 x 2 texture whose pixels are opaque but (1, 0).
bool mask_size(sys::state&, dcon::texture_id, int32_t& w, int32_t& h) {
	// Smaller than the 10 x 10 element of the test, so that some points lie on the element but
	// past the texture.
	w = 4;
	h = 2;
	// True reports the size as known; without one the image takes every click.
	return true;
}
uint8_t mask_alpha(sys::state&, dcon::texture_id, int32_t x, int32_t y) {
	// Outside the texture the answer is transparent, so a probe there that went by the alpha would
	// pass through, and the rows past the edge would fail.
	if(x < 0 || y < 0 || x >= 4 || y >= 2)
		return 0;
	return x == 1 && y == 0 ? 0 : 255;
}

TEST(image_with_mask, only_transparent_pixels_inside_the_texture_pass) {
	gui_text_world w;
	auto const kept = w.sprite_where([](ui::gfx_object const& g) { return g.size.x == 24; });
	ASSERT_NE(kept, 0);
	auto d = ui::make_element_definition(ui::element_kind::image);
	d.data.image.sprite = kept;
	d.size_x = 10;
	d.size_y = 10;
	// Cleared first, so the check below proves that making the image sets the flag and that it was
	// not already set in the loaded sprite.
	w.s().ui_definitions.gfx[kept - 1].flags &= uint8_t(~ui::gfx_object::do_transparency_check);
	auto e = ui::make_image_with_mask(w.s(), w.add_definition(d));
	ASSERT_TRUE(e);
	EXPECT_NE(w.s().ui_definitions.gfx[kept - 1].flags & ui::gfx_object::do_transparency_check, 0);
	// Without the texture's size: every probe is taken.
	EXPECT_EQ(e->test_mouse(w.s(), 1, 0, ui::mouse_probe::click), ui::message_result::consumed);
	// Installed only now, as the probe above needs the state in which no size is known.
	w.s().ui_data.textures.size = &mask_size;
	w.s().ui_data.textures.alpha_at = &mask_alpha;
	struct row {
		int32_t x, y;
		ui::mouse_probe probe;
		ui::message_result expected;
	};
	using ui::message_result;
	using ui::mouse_probe;
	// Clicks and tooltips pass only through the one transparent pixel, while a scroll passes even
	// over an opaque one. Read as one run of pixels, 5,0 would land on index 5, which is pixel 1,1
	// in a row of 4.
	row const rows[] = {
		{0, 0, mouse_probe::click, message_result::consumed},
		{1, 0, mouse_probe::click, message_result::unseen},
		{1, 0, mouse_probe::tooltip, message_result::unseen},
		{0, 0, mouse_probe::scroll, message_result::unseen},
		// Past the width does not read the next row's pixel (1, 1 would be opaque, 1, 0 is not).
		{5, 0, mouse_probe::click, message_result::consumed},
		{0, 2, mouse_probe::click, message_result::consumed},
	};
	for(auto const& r : rows)
		EXPECT_EQ(e->test_mouse(w.s(), r.x, r.y, r.probe), r.expected) << r.x << "," << r.y;
}

} // namespace

} // namespace buttons_test
