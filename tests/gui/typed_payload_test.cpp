// Typed messages: the payload's value holding, copying and moving, the walk up the tree and the
// queries that the nearest answering element decides.
#include <gtest/gtest.h>

#include <string>

#include "core/interface/ui_state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "tests/gui/gui_world.hpp"

namespace typed_payload_test {

namespace {

using gui_test::gui_world;

// Answers queries of one type with its value, or answers with another result without storing.
template<typename T>
struct answering : ui::container {
	T value{};
	ui::message_result answer = ui::message_result::consumed;
	bool store = true;
	int asked = 0;
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(!p.holds<T>())
			return ui::message_result::unseen;
		++asked;
		if(store)
			p.assign(value);
		return answer;
	}
};

struct scroll_request {
	int32_t amount = 5; // a member default: an unanswered query keeps it
	bool vertical = true;
};

TEST(query_up, nearest_answer_wins_and_unanswered_queries_give_the_default) {
	gui_world w;
	answering<dcon::nation_id> window;
	window.value = dcon::nation_id(uint16_t(3));
	auto row_owned = std::make_unique<answering<dcon::nation_id>>();
	auto* row = row_owned.get();
	row->value = dcon::nation_id(uint16_t(9));
	window.add_child_to_back(std::move(row_owned));
	auto leaf_owned = std::make_unique<answering<dcon::province_id>>();
	auto* leaf = leaf_owned.get();
	row->add_child_to_back(std::move(leaf_owned));

	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), nullptr), dcon::nation_id{});
	// From the leaf: the row answers, the window is never asked.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), leaf), dcon::nation_id(uint16_t(9)));
	EXPECT_EQ(window.asked, 0);
	// The element asked first answers for itself.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), &window), dcon::nation_id(uint16_t(3)));
	// A row that answers seen does not stop the query.
	row->answer = ui::message_result::seen;
	row->store = false;
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), leaf), dcon::nation_id(uint16_t(3)));
	// A consume without a stored value ends the walk with the default.
	row->answer = ui::message_result::consumed;
	window.asked = 0;
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), leaf), dcon::nation_id{});
	EXPECT_EQ(window.asked, 0);
	// Nobody answers: the value-initialised type with its member defaults.
	auto const r = ui::query_up<scroll_request>(w.s(), leaf);
	EXPECT_EQ(r.amount, 5);
	EXPECT_TRUE(r.vertical);
	EXPECT_EQ(ui::query_up<dcon::province_id>(w.s(), row), dcon::province_id{});
}

TEST(send_up, answers_consumed_only_when_an_element_consumes) {
	gui_world w;
	answering<bool> top;
	top.answer = ui::message_result::seen;
	auto child = std::make_unique<answering<bool>>();
	auto* c = child.get();
	c->answer = ui::message_result::seen;
	top.add_child_to_back(std::move(child));
	ui::typed_payload p(true);
	EXPECT_EQ(ui::send_up(c, w.s(), p), ui::message_result::unseen);
	EXPECT_EQ(top.asked, 1);
	top.answer = ui::message_result::consumed;
	EXPECT_EQ(ui::send_up(c, w.s(), p), ui::message_result::consumed);
	ui::typed_payload other(int32_t(1));
	EXPECT_EQ(ui::send_up(c, w.s(), other), ui::message_result::unseen);
	EXPECT_EQ(ui::send_up<int16_t>(nullptr, w.s(), int16_t(1)), ui::message_result::unseen);
}

TEST(typed_payload, holds_one_typed_value_copies_and_moves_release_it_once) {
	std::string const long_text(100, 'x');
	ui::typed_payload p(ui::chat_message{dcon::nation_id(uint16_t(2)), dcon::nation_id{}, long_text});
	ASSERT_NE(p.get<ui::chat_message>(), nullptr);
	EXPECT_EQ(p.get<dcon::nation_id>(), nullptr);
	EXPECT_EQ(p.get<ui::chat_message>()->body, long_text);

	ui::typed_payload copy(p);
	copy.get<ui::chat_message>()->body = "changed";
	EXPECT_EQ(p.get<ui::chat_message>()->body, long_text);

	// A short string lives inside itself: a moved payload must not point into the source.
	ui::typed_payload moved;
	{
		ui::typed_payload source(std::string("short"));
		moved = std::move(source);
		EXPECT_TRUE(source.empty());
		EXPECT_EQ(source.get<std::string>(), nullptr);
	}
	ASSERT_NE(moved.get<std::string>(), nullptr);
	EXPECT_EQ(*moved.get<std::string>(), "short");

	// Assigning another type releases the held value and changes the type.
	moved.assign(dcon::province_id(uint16_t(4)));
	EXPECT_EQ(moved.get<std::string>(), nullptr);
	EXPECT_EQ(*moved.get<dcon::province_id>(), dcon::province_id(uint16_t(4)));
	copy = moved;
	EXPECT_EQ(*copy.get<dcon::province_id>(), dcon::province_id(uint16_t(4)));
	ui::typed_payload empty;
	EXPECT_EQ(empty.get<int32_t>(), nullptr);
	EXPECT_EQ(empty.ops->get_if(empty.storage, &ui::payload_type_key<int32_t>), nullptr);
	// Types without a destructor share the empty destroy body, which callers skip.
	EXPECT_EQ(ui::payload_ops_of<dcon::nation_id>.destroy, ui::empty_payload_operations.destroy);
	EXPECT_NE(ui::payload_ops_of<std::string>.destroy, ui::empty_payload_operations.destroy);
}

} // namespace

} // namespace typed_payload_test
