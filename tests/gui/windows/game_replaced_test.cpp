// A game state replaced under open windows: the request popup, the request icons, the message popup
// and the message log hold nothing of the game that went once the next frame has run, and the
// frame updates them without it; nor do the control groups, the end-of-combat popups, the
// diplomacy window's selection and the production window's investment page.
#include <gtest/gtest.h>

#include <memory>

#include "core/state.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/window_handlers.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/request_windows.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/production/production_messages.hpp"
#include "gui/windows/production/production_window.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "gui/windows/messages/message_popup.hpp"
#include "network/save_stream.hpp"
#include "tests/support/window_world.hpp"

namespace game_replaced_test {

namespace {

struct windows_holding_the_game {
	ui::diplomatic_request_popup* requests = nullptr;
	ui::diplomatic_request_icons* icons = nullptr;
	ui::generic_popup* popup = nullptr;
	ui::message_log_window* log = nullptr;
	// Owned by the popup's message body as long as the popup keeps the message.
	std::shared_ptr<int> captured = std::make_shared<int>(0);
};

// Opens the windows with a request waiting for the player and a message shown in the popup and
// logged, each through the windows' own entries.
windows_holding_the_game open_with_records(test_support::window_world& w) {
	auto& s = w.s();
	windows_holding_the_game h;
	h.requests = dynamic_cast<ui::diplomatic_request_popup*>(w.open(ui::window_id::request_popup));
	h.popup = dynamic_cast<ui::generic_popup*>(w.open(ui::window_id::message_popup));
	h.icons = dynamic_cast<ui::diplomatic_request_icons*>(ui::make_window(s, ui::window_id::request_icons, *s.ui_data.root, true));
	h.log = dynamic_cast<ui::message_log_window*>(ui::make_window(s, ui::window_id::message_log, *s.ui_data.root, true));
	if(!h.requests || !h.popup || !h.icons || !h.log)
		return h;
	// A request for military access the player could still grant: from the first nation that may ask.
	diplomatic_message::message m{};
	m.kind = diplomatic_message::type::access_request;
	m.to = s.local_player_nation;
	m.when = s.current_date;
	for(auto n : s.container.nation_range()) {
		m.from = n;
		if(ui::request_is_live(s, m))
			break;
		m.from = dcon::nation_id{};
	}
	if(!m.from)
		return windows_holding_the_game{};
	h.requests->add_request(s, m);
	h.icons->waiting.push_back(m);
	h.icons->contents.push_back(m);

	notification::message shown{};
	shown.source = m.from;
	shown.body = [kept = h.captured](sys::state&, text::layout_base&) { };
	ui::typed_payload to_popup(ui::message_popup_append{&shown});
	(void)h.popup->on_message(s, to_popup);
	ui::typed_payload to_log(ui::message_log_append{&shown});
	(void)h.log->on_message(s, to_log);
	return h;
}

TEST(game_replaced, a_reload_under_open_request_and_message_windows_leaves_them_holding_nothing_of_the_old_game) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto h = open_with_records(w);
	ASSERT_TRUE(h.requests && h.icons && h.popup && h.log);
	ASSERT_EQ(h.requests->requests.size(), 1u);
	ASSERT_EQ(h.popup->messages.size(), 1u);
	ASSERT_EQ(h.log->entries.size(), 1u);
	ASSERT_EQ(h.captured.use_count(), 3) << "the popup and the log each keep a copy of the body";

	// A frame with nothing replaced keeps what the windows hold.
	ui::on_frame_ui(s);
	EXPECT_EQ(h.requests->requests.size(), 1u);
	EXPECT_EQ(h.popup->messages.size(), 1u);
	EXPECT_EQ(h.log->entries.size(), 1u);

	// The game thread's reload replaces the state; the interface answers at its next frame, which
	// also runs the update the reload asked for.
	network::reload_own_state(s);
	ui::on_frame_ui(s);
	EXPECT_TRUE(h.requests->requests.empty());
	EXPECT_TRUE(h.icons->waiting.empty());
	EXPECT_TRUE(h.icons->contents.empty());
	EXPECT_TRUE(h.popup->messages.empty());
	EXPECT_TRUE(h.log->entries.empty());
	EXPECT_EQ(h.captured.use_count(), 1) << "a body callable of the old game is still kept";
	EXPECT_EQ(s.ui_refresh_requested.load(), 0) << "the frame ran the update after the reload";

	// Once answered, the next frame broadcasts nothing: what arrives for the new game stays.
	h = open_with_records(w);
	ASSERT_EQ(h.requests->requests.size(), 1u);
	ui::on_frame_ui(s);
	EXPECT_EQ(h.requests->requests.size(), 1u);
	EXPECT_EQ(h.popup->messages.size(), 1u);
}

// The window loop's hold answers a replacement before the input handlers run, also one before the
// first frame (the roots noted the game they were made for).
TEST(game_replaced, the_window_loops_hold_answers_a_replacement_before_the_first_frame) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto h = open_with_records(w);
	ASSERT_TRUE(h.requests && h.popup);
	::window::handlers slots;
	ui::install_interface_handlers(slots);
	ASSERT_NE(slots.on_hold_taken, nullptr);
	network::reload_own_state(s);
	slots.on_hold_taken(s);
	EXPECT_TRUE(h.requests->requests.empty());
	EXPECT_TRUE(h.popup->messages.empty());
}

// Ids kept across a reload name whatever the new game gives them: here the same units and nations,
// so that a kept group key would select the player's army again and the windows would show a
// nation chosen in the game that went.
TEST(game_replaced, a_reload_leaves_no_control_group_battle_popup_diplomacy_selection_or_investment_page) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const army = c.create_army();
	c.army_control_set_controller(army, player);
	auto const navy = c.create_navy();
	c.navy_control_set_controller(navy, player);
	for(auto p : c.province_ownership_of_nation(player)) {
		c.army_set_location(army, dcon::province_id(p));
		c.navy_set_location(navy, dcon::province_id(p));
		break;
	}
	dcon::nation_id other;
	for(auto n : c.nation_range())
		if(n != s.local_player_nation && !c.province_ownership_of_nation(n).empty())
			other = n;
	ASSERT_TRUE(other);

	// Ctrl+3 makes a group of the selection; the selection is then given up.
	s.selected_armies = {army};
	s.selected_navies = {navy};
	s.current_scene.on_key_down(s, window::vk::digit_0 + 3, uint8_t(sys::key_modifiers::control));
	ASSERT_EQ(s.army_control_groups[3], (std::vector<dcon::army_id>{army}));
	ASSERT_EQ(s.navy_control_groups[3], (std::vector<dcon::navy_id>{navy}));
	s.selected_armies.clear();
	s.selected_navies.clear();

	auto* diplomacy = dynamic_cast<ui::diplomacy_window*>(ui::open_window_with(s, ui::window_id::diplomacy, ui::diplomacy_select_nation{other}));
	ASSERT_NE(diplomacy, nullptr);
	ASSERT_EQ(diplomacy->selected, other);
	auto* production = dynamic_cast<ui::production_window*>(w.open(ui::window_id::production));
	ASSERT_NE(production, nullptr);
	ui::typed_payload invest(ui::open_foreign_investment{other});
	(void)production->on_message(s, invest);
	auto* header = production->find_child_by_name(s, "invest_buttons");
	auto* browser = production->find_child_by_name(s, "investment_browser");
	ASSERT_TRUE(header && browser);
	ASSERT_TRUE(header->is_visible());

	military::land_battle_report land{};
	land.lead_attacker = s.local_player_nation;
	land.lead_defender = other;
	land.attacker_won = true;
	land.player_won = true;
	ui::show_land_combat_end_popup(s, land);
	military::naval_battle_report naval{};
	naval.lead_attacker = other;
	naval.lead_defender = s.local_player_nation;
	ui::show_naval_combat_end_popup(s, naval);
	auto const popups = [&] {
		int32_t n = 0;
		for(int32_t i = 0; auto* e = s.ui_data.root->child_at(i); ++i)
			if((dynamic_cast<ui::land_combat_end_popup*>(e) || dynamic_cast<ui::naval_combat_end_popup*>(e)) && e->is_visible())
				++n;
		return n;
	};
	ASSERT_EQ(popups(), 2);

	network::reload_own_state(s);
	ui::on_frame_ui(s);
	ASSERT_TRUE(c.army_is_valid(army) && c.army_control.controller[army] == player && c.navy_is_valid(navy)
		&& c.navy_control.controller[navy] == player)
		<< "the new game gives the old ids to the player's units";
	for(size_t g = 0; g < sys::control_group_count; ++g) {
		EXPECT_TRUE(s.army_control_groups[g].empty()) << g;
		EXPECT_TRUE(s.navy_control_groups[g].empty()) << g;
	}
	EXPECT_EQ(popups(), 0);
	EXPECT_EQ(s.ui_data.spare_popups.size(), 1u) << "a closed popup waits in its pool";
	EXPECT_EQ(s.ui_data.naval_popup_pool.size(), 1u);
	EXPECT_FALSE(diplomacy->selected);
	EXPECT_FALSE(production->investment_nation);
	EXPECT_FALSE(header->is_visible()) << "the page of the nation invested in gives way to the browser";
	EXPECT_TRUE(browser->is_visible());

	// The group key selects nothing now.
	s.current_scene.on_key_down(s, window::vk::digit_0 + 3, uint8_t(sys::key_modifiers::none));
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_TRUE(s.selected_navies.empty());
}

} // namespace

} // namespace game_replaced_test
