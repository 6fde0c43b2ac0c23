// The notification popup: messages routed to it, its pages and their arrows, the close button, and
// the wheel over a scrollable text.
#include <gtest/gtest.h>

#include <string>

#include "gui/frame/game_updates.hpp"
#include "gui/windows/messages/message_popup.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/lines.hpp"

namespace message_popup_test {

namespace {

// Feeds messages to the notification popup, either straight through its append payload or through
// the routing function, and checks the page count, title, visibility and pause flag that result.
// The helper type opens the popup and builds messages with a chosen source nation, which lets a
// test tell which message is on show by querying upward from the title text. Appending is followed
// by an update, since the checks read the texts that the update fills.
struct popup_world : test_support::window_world {
	ui::generic_popup* popup = nullptr;
	popup_world() {
		// A constructor cannot use the ASSERT macros, so on failure it leaves popup null and each
		// test checks the world and the pointer first.
		if(!*this)
			return;
		// The body's "garamond_16" has no bitmap font in this world: its lines are measured shaped.
		text::set_bitmap_mode(s(), false);
		popup = dynamic_cast<ui::generic_popup*>(open(ui::window_id::message_popup));
	}
	notification::message message(dcon::nation_id source, char const* title, int lines = 1) {
		notification::message m;
		m.title = title;
		m.source = source;
		// The line count is captured by value because the body runs later, when this function has
		// returned.
		m.body = [lines](sys::state& s, text::layout_base& l) {
			for(int i = 0; i < lines; ++i)
				text::add_key_name_line(s, l, "line");
		};
		return m;
	}
	void add(notification::message const& m) {
		// The payload carries the address of m. Callers pass temporaries, which live until add
		// returns, so the address holds for both calls below.
		ui::typed_payload payload(ui::message_popup_append{&m});
		(void)popup->on_message(s(), payload);
		popup->dispatch_update(s());
	}
	// A bare bool is the page step: true goes to the previous page, false to the next.
	void step(bool back) {
		ui::typed_payload payload(back);
		(void)popup->on_message(s(), payload);
	}
	dcon::nation_id nation(int i) {
		return dcon::nation_id::from_index(i);
	}
};

TEST(message_popup, the_newest_message_shows_first_and_the_pages_wrap) {
	popup_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.popup, nullptr);
	ASSERT_NE(w.popup->page_text, nullptr);
	ASSERT_NE(w.popup->title_text, nullptr);
	for(int i = 0; i < 3; ++i)
		w.add(w.message(w.nation(i), i == 2 ? "third_title" : "a_title"));
	EXPECT_EQ(w.popup->page_text->text, "3/3");
	EXPECT_EQ(w.popup->title_text->text, "third_title") << "a key without text shows its name";
	w.add(w.message(w.nation(3), "fourth_title"));
	EXPECT_EQ(w.popup->page_text->text, "4/4");
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), w.popup->title_text), w.nation(3));
	// From the last page, 4/4, a step forward wraps to 1/4, the oldest message, from nation 0; the
	// step back below wraps to 4/4 again.
	w.step(false);
	EXPECT_EQ(w.popup->page_text->text, "1/4");
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), w.popup->title_text), w.nation(0));
	w.step(true);
	EXPECT_EQ(w.popup->page_text->text, "4/4");
	// The arrows stand at the top right: next at W - 2 x 20, the count and the previous arrow left of it.
	ui::popup_page_button* next = nullptr;
	ui::popup_page_button* previous = nullptr;
	// The loop ends at the first null child. The arrows share one type, so their back flag tells
	// which is which.
	for(int32_t i = 0; auto* c = w.popup->child_at(i); ++i)
		if(auto* b = dynamic_cast<ui::popup_page_button*>(c))
			(b->back ? previous : next) = b;
	ASSERT_TRUE(next && previous);
	// The places run leftwards from the popup's width of 500: the next arrow at 460, the count 40
	// further left at 420, the previous arrow another 20 left at 400.
	EXPECT_EQ(next->base_data.position_x, 500 - 40);
	EXPECT_EQ(next->base_data.position_y, 20);
	EXPECT_EQ(next->frame, 1);
	EXPECT_EQ(w.popup->page_text->base_data.position_x, 460 - 40);
	EXPECT_EQ(previous->base_data.position_x, 420 - 20);
	EXPECT_EQ(previous->frame, 0);
	next->button_action(w.s());
	EXPECT_EQ(w.popup->page_text->text, "1/4");
}

TEST(message_popup, the_close_button_discards_every_message_and_lets_the_game_run) {
	popup_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.popup, nullptr);
	for(int i = 0; i < 4; ++i)
		w.add(w.message(w.nation(i), "a_title"));
	// Set by hand, as if a message had paused the game, so that the 0 checked after closing must
	// come from the close button.
	w.s().paused_by_popup.store(1);
	w.popup->set_visible(w.s(), true);
	auto* ok = dynamic_cast<ui::action_button*>(w.popup->find_child_by_name(w.s(), "centerok"));
	ASSERT_NE(ok, nullptr);
	ok->button_action(w.s());
	EXPECT_TRUE(w.popup->messages.empty());
	EXPECT_FALSE(w.popup->is_visible());
	EXPECT_EQ(w.s().paused_by_popup.load(), 0);
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), w.popup->title_text), dcon::nation_id{});
	// The title text outlives the messages, so with an empty list the popup must still answer its
	// queries, with a null nation and a null message.
	auto const shown = ui::query_up<ui::current_popup_message>(w.s(), w.popup->title_text);
	EXPECT_EQ(shown.message, nullptr);
}

TEST(message_popup, a_message_routed_to_the_popup_shows_it_and_may_pause) {
	popup_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.popup, nullptr);
	auto& s = w.s();
	// The helper has already opened the popup; hiding it makes the later visibility check prove
	// that routing shows it.
	w.popup->set_visible(s, false);
	// All three arrays get the same flags, so the outcome does not depend on which of them routing
	// reads for this source.
	for(auto* settings : {&s.user_settings.self_message_settings, &s.user_settings.interesting_message_settings,
			&s.user_settings.other_message_settings})
		settings->fill(sys::message_handling::popup | sys::message_handling::pause);
	auto m = w.message(s.local_player_nation, "a_title");
	m.type = 0;
	auto const out = ui::route_notification(s, m);
	EXPECT_TRUE(out.popped_up);
	EXPECT_TRUE(out.paused);
	EXPECT_EQ(w.popup->messages.size(), 1u);
	EXPECT_TRUE(w.popup->is_visible());
	EXPECT_EQ(w.popup->page_text->text, "1/1");
	// Reads the flag and clears it in one step, so that the 0 checked after the hosted message is
	// not confused with this pause.
	EXPECT_EQ(s.paused_by_popup.exchange(0), 1);
	// Only a single-player game is held.
	s.network_mode = sys::network_mode_type::host;
	auto const hosted = ui::route_notification(s, m);
	EXPECT_TRUE(hosted.popped_up);
	EXPECT_FALSE(hosted.paused);
	EXPECT_EQ(s.paused_by_popup.load(), 0);
	s.network_mode = sys::network_mode_type::single_player;
}

TEST(message_popup, the_wheel_moves_a_long_text_one_line_a_notch_and_a_short_one_not_at_all) {
	popup_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.popup, nullptr);
	auto& s = w.s();
	auto* body = w.popup->body;
	ASSERT_NE(body, nullptr);
	ASSERT_NE(body->text_area, nullptr);
	w.add(w.message(w.nation(0), "a_title", 1));
	// A text that fits leaves the wheel event unseen instead of consuming it.
	EXPECT_EQ(body->on_scroll(s, 1, 1, 1.0f, sys::key_modifiers::none), ui::message_result::unseen) << "the text fits";
	EXPECT_EQ(body->text_area->current_line, 0);
	w.add(w.message(w.nation(0), "a_title", 40));
	ASSERT_GT(body->text_area->text_layout.number_of_lines, body->text_area->visible_lines);
	ASSERT_NE(body->text_slider, nullptr);
	// The slider and the text area each hold a position, so both are set to 5 before the wheel
	// moves them.
	body->text_slider->update_raw_value(s, 5);
	body->text_area->current_line = 5;
	struct row {
		float amount;
		int32_t line;
	};
	for(auto const r : {row{1.0f, 4}, row{3.0f, 3}, row{-1.0f, 4}, row{-7.0f, 5}}) {
		EXPECT_EQ(body->on_scroll(s, 1, 1, r.amount, sys::key_modifiers::none), ui::message_result::consumed);
		EXPECT_EQ(body->text_area->current_line, r.line) << r.amount;
	}
}

} // namespace

} // namespace message_popup_test
