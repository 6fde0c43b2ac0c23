// The diplomatic request popup and the top bar's request icons on the fixture world: where a request
// goes when it arrives, the pages, the answers and what they post, and the icons' clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/alliances.hpp"
#include "commands/commands.hpp"
#include "core/settings/user_settings.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/request_windows.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/window_world.hpp"
#include "text/locales.hpp"
#include "text/localisation.hpp"

namespace diplomacy_requests_test {

namespace {

namespace dm = diplomatic_message;

using test_support::all_of;

// A world with the request popup and the request icons both built on the root, and a stock of
// requests the player could receive. Tests hand these over with receive_diplomatic_request, act on
// the popup or the icons, and read the result from their vectors and from the posted commands. A
// world that did not load leaves both pointers null and `live` empty, hence the assertions at the
// start of each test.
struct requests_world : test_support::window_world {
	ui::diplomatic_request_popup* popup = nullptr;
	ui::diplomatic_request_icons* icons = nullptr;
	std::vector<dm::message> live; // acceptable requests to the player, one sender and kind each
	requests_world() {
		if(!*this)
			return;
		{
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
			if(auto const locale = text::current_locale(s()))
				text::load_locale_localisation(s(), locale);
		}
		// Made as the in-game root and the top bar make them.
		auto& root = *s().ui_data.root;
		// Both windows have to be there before a request arrives, because the tests look for it in
		// one or the other.
		popup = dynamic_cast<ui::diplomatic_request_popup*>(ui::make_window(s(), ui::window_id::request_popup, root, true));
		icons = dynamic_cast<ui::diplomatic_request_icons*>(ui::make_window(s(), ui::window_id::request_icons, root, true));
		// The stock is dated day 95, so on day 100 its requests are five days old and well within
		// their time.
		s().current_date = sys::date(100);
		auto& c = s().container;
		auto const p = s().local_player_nation;
		// Kinds are the outer loop, so the live access requests come before the alliance requests,
		// and one nation may appear once under each. How many pass request_is_live depends on the
		// fixture; tests assert the size they need.
		for(auto kind : {dm::access_request, dm::alliance_request})
			for(auto n : c.nation_range())
				if(c.nation_is_valid(n) && n != p && c.nation.owned_province_count[n] != 0) {
					auto const m = request(kind, n, 95);
					if(ui::request_is_live(s(), m))
						live.push_back(m);
				}
	}
	// The payload stays as a new message has it; a test that needs one sets it afterwards.
	dm::message request(dm::type kind, dcon::nation_id from, uint32_t when) {
		dm::message m;
		m.kind = kind;
		m.from = from;
		m.to = s().local_player_nation;
		m.when = sys::date(when);
		return m;
	}
	// A missing popup or page text gives a string that matches no page, so the test fails on a
	// comparison and not on a null pointer.
	std::string page() {
		return popup && popup->page_text ? popup->page_text->text : std::string("(no page text)");
	}
	// Asks the popup itself which request is on its page, the same way a child such as an answer
	// button could ask upwards.
	dm::message shown() {
		return ui::query_up<dm::message>(s(), popup);
	}
	std::vector<command::command_record> posts() {
		std::vector<command::command_record> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) { out.push_back(r); });
		return out;
	}
	// Finds the button by what it answers. It dereferences `popup`, so that has to be asserted
	// before, and it gives null when there is no such button.
	ui::diplomatic_request_answer_button* answer(bool accept) {
		for(auto* b : all_of<ui::diplomatic_request_answer_button>(*popup))
			if(b->accept == accept)
				return b;
		return nullptr;
	}
};

// All five fields count, the payload included: the twins of the icon test differ in nothing else.
bool same(dm::message const& a, dm::message const& b) {
	return a.kind == b.kind && a.from == b.from && a.to == b.to && a.when == b.when && a.payload == b.payload;
}

TEST(diplomatic_request_popup, pages_wrap_and_each_answer_posts_the_request_it_shows) {
	requests_world w;
	ASSERT_TRUE(w && w.popup);
	ASSERT_GE(w.live.size(), 3u) << "the fixture offers three acceptable requests";
	auto& s = w.s();
	// Setting 1 sends arriving requests to the popup. The posts are emptied next so that only the
	// answers are counted.
	s.user_settings.diplomatic_message_popup = 1;
	(void)w.posts();
	EXPECT_FALSE(w.popup->is_visible());
	for(size_t i = 0; i < 3; ++i)
		ui::receive_diplomatic_request(s, w.live[i]);
	ui::show_waiting_requests(s);
	ASSERT_TRUE(w.popup->is_visible());
	EXPECT_EQ(w.page(), "1/3");
	EXPECT_TRUE(same(w.shown(), w.live[0]));
	// Back from the first page is the last; on from the last is the first.
	(void)ui::send_up(w.popup, s, true);
	// `true` turns back and `false` turns on. From 1/3 a step back wraps to 3/3, and the next step
	// on wraps to 1/3 again.
	EXPECT_EQ(w.page(), "3/3");
	EXPECT_TRUE(same(w.shown(), w.live[2]));
	(void)ui::send_up(w.popup, s, false);
	EXPECT_EQ(w.page(), "1/3");
	(void)ui::send_up(w.popup, s, false);
	EXPECT_EQ(w.page(), "2/3");

	// Accepting page 2 posts its sender, kind, date and payload and drops it.
	w.answer(true)->button_action(s);
	auto got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::respond_to_diplomatic_message));
	EXPECT_EQ(got[0].source, s.local_player_nation);
	auto const d = command::payload_of<command::diplomatic_answer_data>(got[0]);
	EXPECT_EQ(d.from, w.live[1].from);
	EXPECT_EQ(d.type, uint8_t(w.live[1].kind));
	EXPECT_EQ(d.accept, 1);
	EXPECT_EQ(d.when, w.live[1].when);
	EXPECT_EQ(d.payload, w.live[1].payload);
	// With the second of three gone, the popup stays at the second place, which now holds what was
	// the third: "2/2".
	EXPECT_EQ(w.popup->requests.size(), 2u);
	EXPECT_EQ(w.page(), "2/2");

	// Declining the rest empties the popup, which hides.
	w.answer(false)->button_action(s);
	// The first decline removes the last page, so the popup has to fall back to the one request
	// left for the second press to answer it. Two posts show that each press answered one.
	w.answer(false)->button_action(s);
	got = w.posts();
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(command::payload_of<command::diplomatic_answer_data>(got[0]).accept, 0);
	EXPECT_TRUE(w.popup->requests.empty());
	EXPECT_FALSE(w.popup->is_visible());
	// Nothing to answer: a press posts nothing.
	w.answer(true)->button_action(s);
	EXPECT_TRUE(w.posts().empty());
}

TEST(diplomatic_request_popup, a_request_leaves_on_its_fifteenth_day_and_the_setting_chooses_popup_or_icon) {
	requests_world w;
	ASSERT_TRUE(w && w.popup && w.icons);
	ASSERT_GE(w.live.size(), 2u);
	auto& s = w.s();
	s.user_settings.diplomatic_message_popup = 1;
	ui::receive_diplomatic_request(s, w.live[0]);
	EXPECT_EQ(w.popup->requests.size(), 1u);
	EXPECT_TRUE(w.icons->waiting.empty());
	// The setting is read as each request arrives: the first stays in the popup, the second goes
	// to the icons.
	s.user_settings.diplomatic_message_popup = 0;
	ui::receive_diplomatic_request(s, w.live[1]);
	EXPECT_EQ(w.popup->requests.size(), 1u);
	EXPECT_EQ(w.icons->waiting.size(), 1u);

	// Posted on day 95: still there on day 109, gone on day 110, from both.
	s.current_date = sys::date(109);
	// A new date alone removes nothing; each window drops its old requests when it is updated. Day
	// 109 is 14 days after day 95 and keeps them, day 110 is 15 and does not.
	w.popup->dispatch_update(s);
	w.icons->dispatch_update(s);
	EXPECT_EQ(w.popup->requests.size(), 1u);
	EXPECT_EQ(w.icons->waiting.size(), 1u);
	s.current_date = sys::date(110);
	w.popup->dispatch_update(s);
	w.icons->dispatch_update(s);
	EXPECT_TRUE(w.popup->requests.empty());
	EXPECT_TRUE(w.icons->waiting.empty());
}

TEST(diplomatic_request_icons, a_click_moves_only_its_own_request_into_the_popup) {
	requests_world w;
	ASSERT_TRUE(w && w.popup && w.icons);
	ASSERT_GE(w.live.size(), 2u);
	auto& s = w.s();
	s.user_settings.diplomatic_message_popup = 0;
	// Two requests equal but for their payload (as two calls to arms of one ally posted the same
	// day would be), and one of another kind.
	auto twin = w.live[0];
	// One byte of the payload sets the twin apart. A click that looked its request up by sender,
	// kind and date alone could not tell the two.
	twin.payload[11] = 1;
	for(auto const& m : {w.live[0], twin, w.live[1]})
		ui::receive_diplomatic_request(s, m);
	// Arrivals go into `waiting`; the update turns them into entries, in the order received: the
	// first request, its twin, the other one.
	w.icons->dispatch_update(s);
	ASSERT_EQ(w.icons->contents.size(), 3u);
	auto entries = w.icons->subelements;
	ASSERT_GE(entries.size(), 3u);
	EXPECT_TRUE(same(entries[2]->request, w.live[1]));
	ASSERT_TRUE(entries[0]->icon && entries[2]->icon);
	// Indexed by the kind's number, so it serves only kinds below 3; the requests in `live` are of
	// the access and alliance kinds.
	int32_t const frame_of[] = {0, 1, 2};
	EXPECT_EQ(entries[0]->icon->frame, frame_of[int(w.live[0].kind)]);
	EXPECT_EQ(entries[2]->icon->frame, frame_of[int(w.live[1].kind)]);

	// The first icon's flag does what its icon does.
	auto flags = all_of<ui::diplomatic_request_icon_flag>(*entries[0]);
	ASSERT_EQ(flags.size(), 1u);
	flags[0]->button_action(s);
	// One click moves one request and opens the popup without show_waiting_requests. The twin is
	// now at the front of those waiting, and the rest keep their order.
	ASSERT_EQ(w.popup->requests.size(), 1u);
	EXPECT_TRUE(same(w.popup->requests[0], w.live[0]));
	EXPECT_TRUE(w.popup->is_visible());
	ASSERT_EQ(w.icons->waiting.size(), 2u);
	EXPECT_TRUE(same(w.icons->waiting[0], twin));
	EXPECT_TRUE(same(w.icons->waiting[1], w.live[1]));
}

TEST(diplomatic_request_popup, a_peace_offer_lists_its_goals_or_a_white_peace) {
	requests_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	dcon::nation_id from;
	// Ends with the last valid nation that is not the player. It needs no land, since the offer is
	// made by hand and only described.
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && n != s.local_player_nation)
			from = n;
	ASSERT_TRUE(from);
	auto const o = c.create_peace_offer();
	c.peace_offer_set_nation(o, from);
	auto m = w.request(dm::peace_offer, from, 95);
	dm::set_peace(m, o);
	// Captures by reference and describes the message anew at each call, so goals attached to the
	// offer between two calls show up in the second.
	auto lines = [&] {
		text::layout l;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		test_support::layout_lines writer(s, l, p);
		ui::describe_diplomatic_request(s, writer, m);
		return writer.lines;
	};
	auto const white = lines();
	// An offer without goals takes two lines: who offers, then the white peace.
	ASSERT_EQ(white.size(), 2u);
	EXPECT_NE(white[0].find("offers peace"), std::string::npos) << white[0];
	EXPECT_EQ(white[1], "0|White peace");
	for(int k = 0; k < 2; ++k) {
		auto const g = c.create_wargoal();
		c.wargoal.type[g] = dcon::cb_type_id::from_index(0);
		c.wargoal.added_by[g] = from;
		c.wargoal.target_nation[g] = s.local_player_nation;
		c.wargoal_set_peace_offer(g, o);
	}
	auto const goals = lines();
	// The opening line and one for each of the two goals; the white peace line gives way to them.
	EXPECT_EQ(goals.size(), 3u);
	EXPECT_TRUE(std::none_of(goals.begin(), goals.end(), [](auto const& l) { return l.find("White peace") != std::string::npos; }));
}

} // namespace

} // namespace diplomacy_requests_test
