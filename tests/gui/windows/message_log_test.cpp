// The message log: messages routed to it arrive while it is hidden, at most the hundred newest are
// kept even before it is first opened, its rows show them, and its category switches toggle.
#include <gtest/gtest.h>

#include <string>

#include "gui/frame/game_updates.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "text/layout_text.hpp"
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
	std::string shown;
	for(auto const& c : l.chunks)
		for(auto const& g : c.glyphs)
			shown.push_back(char(g.glyph));
	EXPECT_EQ(shown, "50");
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

} // namespace

} // namespace message_log_test
