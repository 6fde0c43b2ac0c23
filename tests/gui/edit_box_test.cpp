// Edit boxes: typing code points around the cursor, the editing keys, focus, the bar drawn at the
// cursor; the console window's log, focus and closing keys.
#include <gtest/gtest.h>

#include "gui/framework/typed_payload.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace edit_box_test {

namespace {

using gui_test::gui_text_world;
using sys::key_modifiers;

// Keeps what the box hands to its two hooks. Updates pile up in order, so a test can count them
// and see each intermediate text; entered holds just the latest one. The views are copied into
// strings, since a view may not outlive the call.
struct recording_box : ui::edit_box {
	std::vector<std::string> updates;
	std::string entered;
	void edit_box_update(sys::state&, std::string_view t) override { updates.emplace_back(t); }
	void edit_box_enter(sys::state&, std::string_view t) override { entered = t; }
};

// A world with one box that already has the focus. Without edit_target set, on_text and
// on_key_down would ignore what the tests send.
struct box_world : gui_text_world {
	// The base class is constructed before this member, so s() and definition() can be used in its
	// initializer.
	std::unique_ptr<recording_box> box = ui::make_element<recording_box>(s(), definition(ui::element_kind::text, 300, 20));
	box_world() { s().ui_data.edit_target = box.get(); }
	void type(std::initializer_list<uint32_t> codes) {
		for(auto c : codes)
			box->on_text(s(), c);
	}
	// Checks the answer too, so it suits keys the box takes while focused and shown. A key with
	// nothing left to do, such as left at position 0, still has to answer consumed.
	void key(sys::virtual_key k, key_modifiers m = key_modifiers::none) {
		EXPECT_EQ(box->on_key_down(s(), k, m), ui::message_result::consumed);
	}
};

TEST(edit_box, typing_inserts_at_the_cursor_and_steps_over_whole_code_points) {
	box_world w;
	w.type({'a', 'b'});
	w.key(window::vk::left); // left
	w.type({'c'});
	EXPECT_EQ(w.box->text, "acb");
	// The cursor is a byte offset: 2 after "ab", 1 after left, and 2 again once "c" went in at 1.
	EXPECT_EQ(w.box->cursor, 2);
	// Moving the cursor reports nothing, so three typed characters give three updates.
	EXPECT_EQ(w.box->updates, (std::vector<std::string>{"a", "ab", "acb"}));

	// Ignored: control codes, the grave accent, delete, surrogates.
	w.type({31, 96, 127, 0xD800});
	EXPECT_EQ(w.box->text, "acb");
	EXPECT_EQ(w.box->updates.size(), 3u);

	// Two-, three- and four-byte characters go in whole and are stepped over whole.
	w.type({0xE9, 0x20AC, 0x1F600});
	EXPECT_EQ(w.box->text, "ac\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b");
	// From 2, the e-acute adds two bytes, the euro sign three and the face four, which puts the
	// cursor at 11, just before "b".
	EXPECT_EQ(w.box->cursor, 2 + 2 + 3 + 4);
	w.key(window::vk::left);
	EXPECT_EQ(w.box->cursor, 2 + 2 + 3);
	w.key(window::vk::backspace); // backspace takes the euro sign
	EXPECT_EQ(w.box->text, "ac\xC3\xA9\xF0\x9F\x98\x80" "b");
	// The cursor falls from 7 to 4 because the three bytes of the euro sign go together; removing
	// one byte would leave broken UTF-8.
	EXPECT_EQ(w.box->cursor, 4);
	w.key(window::vk::del); // delete takes the face
	EXPECT_EQ(w.box->text, "ac\xC3\xA9" "b");
	w.key(window::vk::right);
	w.key(window::vk::right); // at the end it stays
	EXPECT_EQ(w.box->cursor, 5);
	// Four characters are left in five bytes, so six presses also cover two at the start, where
	// the cursor stays at 0.
	for(int i = 0; i < 6; ++i)
		w.key(window::vk::left);
	EXPECT_EQ(w.box->cursor, 0);
	auto const before = w.box->updates.size();
	w.key(window::vk::backspace); // nothing before the cursor: no update
	EXPECT_EQ(w.box->updates.size(), before);
}

TEST(edit_box, control_backspace_removes_a_word_and_return_empties_the_box) {
	struct row {
		int32_t cursor;
		std::string_view left;
		int32_t after;
	};
	// The space before a word goes with it: at 8, between "wo" and "rld", the three bytes " wo"
	// are removed and the cursor lands on 5. At 6 the space just before the cursor is taken along
	// with "hello".
	row const rows[] = {{11, "hello", 5}, {5, " world", 0}, {6, "world", 0}, {8, "hellorld", 5}};
	for(auto const& r : rows) {
		box_world w;
		w.box->set_text(w.s(), "hello world");
		w.box->set_cursor(w.s(), r.cursor);
		w.key(window::vk::backspace, key_modifiers::control);
		EXPECT_EQ(w.box->text, r.left) << r.cursor;
		EXPECT_EQ(w.box->cursor, r.after) << r.cursor;
	}
	box_world w;
	w.type({'g', 'o'});
	w.key(window::vk::enter);
	// The hook gets the text before the box is emptied.
	EXPECT_EQ(w.box->entered, "go");
	EXPECT_EQ(w.box->text, "");
	EXPECT_EQ(w.box->cursor, 0);
}

TEST(edit_box, a_shorter_text_set_by_a_class_pulls_the_cursor_back) {
	box_world w;
	w.type({'a', 'b', 'c', 'd'});
	w.box->set_text(w.s(), "xy");
	// The cursor was 4 and the new text has two bytes, so it has to drop to 2 before "z" can go
	// in.
	w.type({'z'});
	EXPECT_EQ(w.box->text, "xyz");
	w.box->set_text(w.s(), "\xC3\xA9");
	w.box->cursor = 1; // inside the character
	// Inserting at byte 1 would split the two-byte character. The cursor goes back to its start at
	// 0 instead, so "q" lands in front.
	w.type({'q'});
	EXPECT_EQ(w.box->text, "q\xC3\xA9");
}

TEST(edit_box, without_the_focus_or_hidden_it_takes_nothing) {
	box_world w;
	w.s().ui_data.edit_target = nullptr;
	w.type({'a'});
	EXPECT_EQ(w.box->on_key_down(w.s(), window::vk::left, key_modifiers::none), ui::message_result::unseen);
	EXPECT_EQ(w.box->text, "");
	// A click takes the focus.
	EXPECT_EQ(w.box->on_lbutton_down(w.s(), 0, 0, key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(w.s().ui_data.edit_target, w.box.get());
	// The flag is set directly and edit_target still names the box, so being hidden is enough to
	// refuse input even with the focus.
	w.box->flags |= ui::element::is_invisible_mask;
	w.type({'a'});
	EXPECT_EQ(w.box->on_key_down(w.s(), window::vk::backspace, key_modifiers::none), ui::message_result::unseen);
	EXPECT_EQ(w.box->text, "");
}

TEST(edit_box, draws_its_background_and_the_bar_at_the_cursor) {
	gui_text_world w;
	auto console = ui::make_element_by_name<ui::console_window>(w.s(), "console_wnd");
	ASSERT_TRUE(console && console->edit);
	auto& edit = *console->edit;
	w.s().ui_data.edit_target = &edit;
	console->set_visible(w.s(), true);
	for(uint32_t c : {'a', 'b'})
		edit.on_text(w.s(), c);
	// Puts the cursor between "a" and "b", so that the bar has to appear inside the typed text.
	edit.on_key_down(w.s(), window::vk::left, key_modifiers::none);
	w.sink.clear();
	edit.render(w.s(), 10, 20);
	ASSERT_GE(w.sink.records().size(), 2u);
	auto const& bg = w.sink.records()[0];
	EXPECT_EQ(bg.kind, ogl::primitive::bordered_rect);
	EXPECT_EQ(bg.texture, 1003u); // the transparency background is fixed texture 3
	EXPECT_EQ(bg.value, 16.0f);
	std::string drawn;
	for(auto const& r : w.sink.of_kind(ogl::primitive::bitmap_text))
		drawn += r.text;
	// The console's line adds its grey hints: the rest of "abort" after the typed text, and what it
	// does with its right end 24 pixels inside the box.
	EXPECT_EQ(drawn, "a|bortAbnormally terminates execution");
	// The bar exists in the drawn run alone; the stored text stays without it.
	EXPECT_EQ(edit.text, "ab");
	auto const texts = w.sink.of_kind(ogl::primitive::bitmap_text);
	// The runs are "a|b", the rest of the command name, and its description. The asserted count
	// guards the indexing below.
	ASSERT_EQ(texts.size(), 3u);
	EXPECT_EQ(texts[1].text, "ort");
	EXPECT_EQ(texts[2].text, "Abnormally terminates execution");
	auto const grey = ui::get_text_color(w.s(), text::text_colour::grey);
	for(size_t i : {size_t(1), size_t(2)}) {
		EXPECT_EQ(texts[i].colour.r, grey.r) << i;
		EXPECT_EQ(texts[i].colour.b, grey.b) << i;
	}
	// Finds the right edge of the typed text as the largest x plus width over its chunks; the
	// first hint has to start there.
	float typed_end = 0.0f;
	for(auto const& c : edit.text_layout.chunks)
		typed_end = std::max(typed_end, c.x + float(c.width));
	EXPECT_GT(typed_end, 0.0f);
	// 10 is the x passed to render, and border_x is the inset of the text within the box.
	float const left = float(10 + edit.base_data.data.text.border_x);
	EXPECT_FLOAT_EQ(texts[1].x, left + typed_end);
	EXPECT_LT(texts[2].x, left + float(edit.base_data.size_x - 24));
	EXPECT_GT(texts[2].x, texts[1].x);
}

TEST(console_window, logs_lines_while_closed_and_keeps_the_newest) {
	gui_text_world w;
	auto console = ui::make_element_by_name<ui::console_window>(w.s(), "console_wnd");
	ASSERT_TRUE(console && console->list && console->edit);
	EXPECT_FALSE(console->is_visible());
	EXPECT_EQ(ui::send_up(console->edit, w.s(), std::string("first")), ui::message_result::consumed);
	// The line separator in the log is the two characters backslash and n, not a newline, so
	// "first" takes seven characters.
	EXPECT_EQ(console->log, "first\\n");
	ASSERT_TRUE(console->list->text_area);
	EXPECT_FALSE(console->list->text_area->text_layout.chunks.empty());
	// The console consumes a notice but logs no line for it, while a payload it has no use for
	// comes back unseen. The log is therefore unchanged below.
	EXPECT_EQ(ui::send_up(console->edit, w.s(), ui::console_notice{7}), ui::message_result::consumed);
	EXPECT_EQ(ui::send_up(console->edit, w.s(), ui::slider_value{1}), ui::message_result::unseen);
	EXPECT_EQ(console->log, "first\\n");

	// With "first" this makes 601 lines, of which the newest 500 stay: 100 to 599.
	for(int i = 0; i < 600; ++i)
		console->append_line(w.s(), "line " + std::to_string(i));
	EXPECT_EQ(console->log.substr(0, 10), "line 100\\n");
	// The distance from the last match to the end equals the length of the line, so nothing
	// follows it.
	EXPECT_EQ(console->log.size() - console->log.rfind("line 599\\n"), std::string_view("line 599\\n").size());
	console->clear_log(w.s());
	EXPECT_TRUE(console->log.empty());

	// Opening gives the command line the focus; escape, "`" and "\" close it.
	for(sys::virtual_key k : {window::vk::escape, window::vk::backquote, window::vk::backslash}) {
		// Each pass has to reopen the window, because the key of the pass before closed it and
		// dropped the focus.
		console->set_visible(w.s(), true);
		EXPECT_EQ(w.s().ui_data.edit_target, console->edit);
		console->edit->on_key_down(w.s(), k, key_modifiers::none);
		EXPECT_FALSE(console->is_visible()) << int(k);
		EXPECT_EQ(w.s().ui_data.edit_target, nullptr);
	}
	console->set_visible(w.s(), true);
	// A line that names no command is not kept; a command is.
	for(uint32_t c : {'h', 'i'})
		console->edit->on_text(w.s(), c);
	console->edit->on_key_down(w.s(), window::vk::enter, key_modifiers::none);
	EXPECT_TRUE(console->edit->history.empty());
	for(uint32_t c : {'c', 'l', 'r'})
		console->edit->on_text(w.s(), c);
	console->edit->on_key_down(w.s(), window::vk::enter, key_modifiers::none);
	// Return also emptied the line after the unknown "hi"; otherwise this entry would not be plain
	// "clr".
	EXPECT_EQ(console->edit->history, (std::vector<std::string>{"clr"}));
}

} // namespace

} // namespace edit_box_test
