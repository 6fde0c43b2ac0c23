// The message log: messages routed to it arrive while it is hidden, at most the hundred newest are
// kept even before it is first opened, its rows show them, each line the message's title (its body's
// first line), and its category switches toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/elements/texts.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/window_world.hpp"

namespace message_log_test {

namespace {

notification::message numbered(int32_t i, dcon::nation_id source) {
	notification::message m;
	m.title = "msg_title";
	m.source = source;
	m.type = 0;
	m.body = [i](sys::state& s, text::layout_base& writer) {
		auto box = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(s, writer, box, std::to_string(i), text::text_colour::white, {});
		writer.close_box(box);
	};
	return m;
}

ui::message_log_window* make_log(test_support::window_world& w) {
	auto& s = w.s();
	return dynamic_cast<ui::message_log_window*>(ui::make_window(s, ui::window_id::message_log, *s.ui_data.root, true));
}

TEST(message_log, a_hidden_log_keeps_the_hundred_newest_in_order) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* log = make_log(w);
	ASSERT_NE(log, nullptr);
	EXPECT_FALSE(log->is_visible()) << "made hidden";
	for(int32_t i = 0; i < 150; ++i) {
		auto const m = numbered(i, s.local_player_nation);
		ui::typed_payload payload(ui::message_log_append{&m});
		EXPECT_EQ(log->on_message(s, payload), ui::message_result::consumed);
	}
	ASSERT_EQ(log->entries.size(), ui::message_log_window::entry_limit);
	// The first kept entry is message 50: its body writes "50".
	text::layout l;
	text::layout_parameters p;
	p.right = 400;
	p.bottom = 400;
	text::multi_column_layout writer(s, l, p, 10);
	log->entries.front().body(s, writer);
	test_support::glyph_text glyphs;
	EXPECT_EQ(glyphs.of(l, s, p.font_id), "50");
}

TEST(message_log, shown_its_rows_take_the_entries_and_the_categories_toggle) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* log = make_log(w);
	ASSERT_NE(log, nullptr);
	ASSERT_NE(log->list, nullptr);
	for(int32_t i = 0; i < 3; ++i)
		log->append(s, numbered(i, s.local_player_nation));
	log->set_visible(s, true);
	EXPECT_EQ(log->list->items.size(), 3u);
	EXPECT_EQ(log->list->items.back(), ui::message_log_index{2});
	auto* combat = dynamic_cast<ui::message_log_category_checkbox*>(log->find_child_by_name(s, "messagecat_combat"));
	ASSERT_NE(combat, nullptr);
	EXPECT_FALSE(combat->is_active(s));
	combat->button_action(s);
	EXPECT_TRUE(combat->is_active(s));
	EXPECT_TRUE(log->categories[size_t(ui::message_category::combat)]);
	auto* close = dynamic_cast<ui::action_button*>(log->find_child_by_name(s, "close"));
	ASSERT_NE(close, nullptr);
	close->button_action(s);
	EXPECT_FALSE(log->is_visible());
	EXPECT_EQ(log->entries.size(), 3u) << "closing keeps the entries";
}

// The characters of a line's chunks, icons as '#'.
std::string line_text(sys::state& s, ui::message_log_entry const& e) {
	test_support::glyph_text glyphs;
	std::string out;
	for(auto const& c : e.lines_layout.chunks) {
		if(c.glyphs.empty())
			out += '#';
		out += glyphs.of(c, s, ui::definition_font(e.base_data));
	}
	return out;
}

TEST(message_log, each_line_shows_its_messages_title_not_its_kind) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* log = make_log(w);
	ASSERT_NE(log, nullptr);
	// An event's message: the kind's title key, and a body of the event's name and then its text.
	notification::message event;
	event.title = "msg_title";
	event.source = s.local_player_nation;
	event.body = [](sys::state& st, text::layout_base& writer) {
		auto name = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(st, writer, name, "Flood", text::text_colour::white, {});
		writer.close_box(name);
		auto text = text::open_layout_box(writer, 0);
		text::add_line_break_to_box(st, writer, text);
		text::add_unparsed_text_to_box(st, writer, text, "Rivers", text::text_colour::white, {});
		writer.close_box(text);
	};
	notification::message bare = event;
	bare.body = nullptr;
	log->append(s, event);
	log->append(s, bare);
	log->set_visible(s, true);
	auto const entries = test_support::all_of<ui::message_log_entry>(*log);
	std::vector<std::string> shown;
	for(auto* e : entries)
		if(e->is_visible() && !e->lines_layout.chunks.empty())
			shown.push_back(line_text(s, *e));
	ASSERT_EQ(shown.size(), 2u);
	auto const kind = text::key_name_to_plain_string(s, "msg_title");
	ASSERT_FALSE(kind.empty());
	// The rows stand in the list's order: find each message's line by what it shows.
	auto const event_line = shown[0].find("Flood") != std::string::npos ? shown[0] : shown[1];
	auto const bare_line = shown[0].find("Flood") != std::string::npos ? shown[1] : shown[0];
	// Spaces are gaps between chunks, not characters.
	EXPECT_NE(event_line.find(":Flood"), std::string::npos) << event_line;
	EXPECT_EQ(event_line.find("Rivers"), std::string::npos) << "only the body's first line: " << event_line;
	EXPECT_EQ(event_line.find(kind), std::string::npos) << "not the message's kind: " << event_line;
	EXPECT_NE(bare_line.find(":" + kind), std::string::npos) << "a message without a body names its kind: " << bare_line;
}

} // namespace

} // namespace message_log_test
