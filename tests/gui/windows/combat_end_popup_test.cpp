// The end-of-combat popups on the fixture world: which reports open one, what they show from the
// player's side, the loss tables, the go-to button, and the pools that own the closed popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/definitions/game_definitions.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/conditional.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace combat_end_popup_test {

namespace {

// Adds to the window world the two nations that fight, fixed texts for the keys the assertions
// read, and helpers that find a popup's children by name.
struct popup_world : test_support::window_world {
	dcon::nation_id player = dcon::nation_id(uint16_t(1));
	dcon::nation_id other = dcon::nation_id(uint16_t(2));

	popup_world() {
		// A constructor cannot abort the test, so without a state it leaves early and the failure
		// is left to ASSERT_TRUE(w) in the test body.
		if(!state)
			return;
		for(auto const& [key, text] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
				{"you_won", "Won"}, {"you_lost", "Lost"}, {"no_leader", "Nobody"}, {"battle_of", "Battle of"}})
			s().set_localised_text(s().add_key_utf8(key), s().add_locale_data_utf8(text));
	}
	// Takes the first province in the player's ownership list, or an invalid id when the player
	// owns none.
	dcon::province_id land() {
		for(auto p : s().container.province_ownership_of_nation(player))
			return dcon::province_id(p);
		return {};
	}
	// The popups in the root, front first.
	template<typename Popup>
	std::vector<Popup*> open_popups() {
		std::vector<Popup*> out;
		// The index runs over the root's children of every kind and a null child ends the loop;
		// the cast drops other windows and the other kind of popup, so out[0] is the frontmost
		// match.
		for(int32_t i = 0; auto* e = s().ui_data.root->child_at(i); ++i)
			if(auto* p = dynamic_cast<Popup*>(e))
				out.push_back(p);
		return out;
	}
	std::string text_of(ui::element* popup, std::string_view name) {
		auto* t = dynamic_cast<ui::simple_text*>(popup->find_child_by_name(s(), name));
		return t ? t->text : "<none>";
	}
	text::text_colour colour_of(ui::element* popup, std::string_view name) {
		auto* t = dynamic_cast<ui::single_color_text*>(popup->find_child_by_name(s(), name));
		return t ? t->color : text::text_colour::unspecified;
	}
	// Calls the button's action directly, with no mouse routing, so it also works on a popup that
	// has been taken out of the root. The name must belong to a button.
	void press(ui::element* popup, std::string_view name) {
		dynamic_cast<ui::button*>(popup->find_child_by_name(s(), name))->button_action(s());
	}
};

// Sets only the two sides and the result; player_won is passed separately and not worked out from
// attacker_won, so callers may pair them freely.
military::land_battle_report land_report(dcon::nation_id attacker, dcon::nation_id defender, bool attacker_won, bool player_won) {
	military::land_battle_report r;
	r.lead_attacker = attacker;
	r.lead_defender = defender;
	r.attacker_won = attacker_won;
	r.player_won = player_won;
	return r;
}

TEST(combat_end_popups, only_reports_the_player_should_hear_of_open_a_popup) {
	popup_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	struct row {
		dcon::nation_id attacker, defender;
		bool player_won;
		uint8_t notify_rebels;
		bool shown;
	};
	// An invalid nation id as one side of the battle stands for rebels.
	auto const p = w.player, o = w.other, rebels = dcon::nation_id{};
	for(auto const& r : std::vector<row>{
			{p, o, true, 1, true},       // a victory between nations
			{p, o, false, 0, true},      // every defeat
			{p, rebels, false, 0, true}, // a defeat by rebels
			{p, rebels, true, 1, true},  // a victory over rebels, asked for
			{p, rebels, true, 0, false}, // ... and not
		}) {
		// The setting decides only the last two rows, victories over rebels; the defeats are shown
		// even with it at 0.
		s.user_settings.notify_rebels_defeat = r.notify_rebels;
		EXPECT_EQ(ui::accept_land_battle_report(s, land_report(r.attacker, r.defender, true, r.player_won)), r.shown)
			<< r.player_won << " " << int(r.notify_rebels);
	}
	s.user_settings.notify_rebels_defeat = 1;
	// The setting is back at 1 and the report is a defeat, a kind accepted above, so the missing
	// local player is what refuses it.
	s.local_player_nation = dcon::nation_id{};
	EXPECT_FALSE(ui::accept_land_battle_report(s, land_report(p, o, true, false)));
	// Drained from the rings, land first: one land popup (the other report refused), one naval.
	s.local_player_nation = w.player;
	(void)s.land_battle_reports.push(land_report(p, o, true, true));
	// Reports are judged when they are drained, not when pushed, so both land reports meet this 0;
	// the first still opens because it is between nations.
	s.user_settings.notify_rebels_defeat = 0;
	(void)s.land_battle_reports.push(land_report(p, rebels, true, true));
	(void)s.naval_battle_reports.push(military::naval_battle_report{});
	ui::show_battle_reports(s);
	EXPECT_EQ(w.open_popups<ui::land_combat_end_popup>().size(), 1u);
	EXPECT_EQ(w.open_popups<ui::naval_combat_end_popup>().size(), 1u);
	// A refused report must leave the ring as well, or it would come up again at the next drain.
	military::land_battle_report left;
	EXPECT_FALSE(s.land_battle_reports.pop(left));
}

TEST(combat_end_popups, show_the_battle_from_the_players_side) {
	popup_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// Report strengths count regiments and the popup shows men, so 2.5 infantry becomes 2.5 * 3000
	// = 7500.
	s.defines.pop_size_per_regiment = 3000.0f;
	// The player defended and won: our side reads the defender's figures.
	auto r = land_report(w.other, w.player, false, true);
	r.battle_location = w.land();
	r.war_score = 2.5f;
	r.prestige_change = 1.5f;
	r.defender_infantry = 2.5f;
	r.defender_infantry_lost = 0.25f;
	r.defender_cav = 1.0f;
	r.defender_cav_lost = 3.0f; // more than it had
	r.attacker_support = 4.0f;
	auto const general = c.create_leader();
	c.leader_set_nation(general, w.player);
	c.leader.name[general] = s.add_unit_name("Hald");
	r.defending_general = general;
	ui::show_land_combat_end_popup(s, r);
	auto popups = w.open_popups<ui::land_combat_end_popup>();
	ASSERT_EQ(popups.size(), 1u);
	auto* p = popups[0];
	EXPECT_TRUE(p->is_visible());
	auto fmt = [](int64_t v) { return text::format_large_number(v); };
	// In these names the first number is the row (infantry, cavalry, support) and the second the
	// column: strength, loss as a negative, what is left. Infantry gives 7500, -750 and 6750.
	EXPECT_EQ(w.text_of(p, "our_unit_type_1_1_text"), fmt(7500));
	EXPECT_EQ(w.text_of(p, "our_unit_type_1_2_text"), fmt(-750));
	EXPECT_EQ(w.text_of(p, "our_unit_type_1_3_text"), fmt(6750));
	// The loss in a row is capped at its strength: 1.0 cavalry with 3.0 lost shows -3000, not
	// -9000, and 0 left.
	EXPECT_EQ(w.text_of(p, "our_unit_type_2_2_text"), fmt(-3000));
	EXPECT_EQ(w.text_of(p, "our_unit_type_2_3_text"), fmt(0));
	EXPECT_EQ(w.text_of(p, "our_unit_type_3_1_text"), fmt(0));
	// Totals from the summed figures: 3.5 against 3.25 lost.
	EXPECT_EQ(w.text_of(p, "our_total_armies"), fmt(10500));
	// The total is not the sum of the capped rows, which would be -3750: (0.25 + 3.0) * 3000 =
	// 9750 lost, and 10500 - 9750 = 750 left.
	EXPECT_EQ(w.text_of(p, "our_total_loss"), fmt(-9750));
	EXPECT_EQ(w.text_of(p, "our_total_left"), fmt(750));
	EXPECT_EQ(w.text_of(p, "enemy_unit_type_3_1_text"), fmt(12000));
	EXPECT_EQ(w.text_of(p, "ourleader"), "Hald");
	// The report names no attacking general, so the no_leader text stands in.
	EXPECT_EQ(w.text_of(p, "enemyleader"), "Nobody");
	EXPECT_EQ(w.text_of(p, "line1"), "Battle of " + text::key_to_plain_string(s, c.province.name[w.land()]));
	// One figure feeds both sides: ours as reported, the enemy's negated, each coloured by its own
	// sign.
	EXPECT_EQ(w.text_of(p, "prestige_number"), "1.50");
	EXPECT_EQ(w.colour_of(p, "prestige_number"), text::text_colour::green);
	EXPECT_EQ(w.text_of(p, "prestige_number2"), "-1.50");
	EXPECT_EQ(w.colour_of(p, "prestige_number2"), text::text_colour::red);
	EXPECT_EQ(w.text_of(p, "warscore"), "2.5");
	EXPECT_EQ(w.text_of(p, "winorlose"), "Won");
	EXPECT_EQ(w.colour_of(p, "winorlose"), text::text_colour::dark_green);
	// Both pictures exist in the popup whatever the result; their shown flags pick one.
	auto* won = dynamic_cast<ui::conditional_image*>(p->find_child_by_name(s, "combat_end_land_won"));
	auto* lost = dynamic_cast<ui::conditional_image*>(p->find_child_by_name(s, "combat_end_land_lost"));
	ASSERT_TRUE(won && lost);
	EXPECT_TRUE(won->shown);
	EXPECT_FALSE(lost->shown);
	// A leader gone since shows as none; the numbers stay the report's.
	c.delete_leader(general);
	// The popup looks the general up again on each update, so the name changes only after this
	// call.
	p->dispatch_update(s);
	EXPECT_EQ(w.text_of(p, "ourleader"), "Nobody");
	// A naval victory shows its war score with a plus sign; its icons are the ship kinds.
	military::naval_battle_report n;
	n.player_won = 1;
	n.attacker_won = 1;
	n.war_score = 1.0f;
	n.attacker_big_ships = 3;
	n.attacker_big_ships_lost = 5;
	ui::show_naval_combat_end_popup(s, n);
	auto* naval = w.open_popups<ui::naval_combat_end_popup>().at(0);
	EXPECT_EQ(w.text_of(naval, "warscore"), "+1.0");
	// Ships are counted singly, without the regiment factor, and the cap holds here too: 5 lost of
	// 3 shows -3.
	EXPECT_EQ(w.text_of(naval, "our_unit_type_1_2_text"), fmt(-3));
	EXPECT_EQ(dynamic_cast<ui::image*>(naval->find_child_by_name(s, "our_unit_type_2"))->frame, 4);
	EXPECT_EQ(dynamic_cast<ui::image*>(p->find_child_by_name(s, "our_unit_type_2"))->frame, 1);
}

TEST(combat_end_popups, closed_popups_wait_in_their_own_pool_and_are_reused) {
	popup_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	for(int32_t i = 0; i < 3; ++i) {
		auto r = land_report(w.player, w.other, true, true);
		// The score serves as a mark: 0, 1 and 2 in order of opening, so the order in the root can
		// be read back.
		r.war_score = float(i);
		ui::show_land_combat_end_popup(s, r);
	}
	auto popups = w.open_popups<ui::land_combat_end_popup>();
	ASSERT_EQ(popups.size(), 3u);
	EXPECT_EQ(popups[0]->report.war_score, 2.0f) << "the newest in front";
	// New popups open at the same x, so the 17 set below can only survive if reuse does not place
	// the popup again.
	EXPECT_EQ(popups[0]->base_data.position_x, popups[2]->base_data.position_x);
	auto* front = popups[0];
	front->base_data.position_x = 17; // dragged
	w.press(front, "agreebutton");
	EXPECT_EQ(w.open_popups<ui::land_combat_end_popup>().size(), 2u);
	// Closing moves ownership from the root to the pool; the object stays alive, so the pointer
	// can still be compared and used below.
	ASSERT_EQ(s.ui_data.spare_popups.size(), 1u);
	EXPECT_EQ(s.ui_data.spare_popups[0].get(), front);
	EXPECT_EQ(front->parent, nullptr);
	EXPECT_FALSE(front->is_visible());
	// A naval report makes a popup of its own kind; the land one waits.
	ui::show_naval_combat_end_popup(s, military::naval_battle_report{});
	// The pool is one list for both kinds, so a reuse has to match the kind; the count staying at
	// 1 shows the land popup was not taken.
	EXPECT_EQ(s.ui_data.spare_popups.size(), 1u);
	// The next land report takes the pooled popup where it was left, with its texts refreshed.
	auto r = land_report(w.player, w.other, true, false);
	r.war_score = -4.0f;
	ui::show_land_combat_end_popup(s, r);
	EXPECT_TRUE(s.ui_data.spare_popups.empty());
	popups = w.open_popups<ui::land_combat_end_popup>();
	ASSERT_EQ(popups.size(), 3u);
	// A reused popup goes to the front like a new one, ahead of the two still open.
	EXPECT_EQ(popups[0], front);
	EXPECT_TRUE(front->is_visible());
	EXPECT_EQ(front->base_data.position_x, 17);
	EXPECT_EQ(w.text_of(front, "warscore"), "-4.0");
	EXPECT_EQ(w.colour_of(front, "warscore"), text::text_colour::red);
	// Closing one that is not in the root only hides it.
	auto taken = s.ui_data.root->remove_child(front);
	// Here the test holds the popup through taken, so the root has nothing to hand over and the
	// pool must stay empty.
	w.press(front, "agreebutton");
	EXPECT_TRUE(s.ui_data.spare_popups.empty());
	// A pooled popup goes with the interface: the pool owns it.
	s.ui_data.root->add_child_to_front(std::move(taken));
	w.press(front, "agreebutton");
	EXPECT_EQ(s.ui_data.spare_popups.size(), 1u);
}

TEST(combat_end_popups, go_to_opens_a_land_battles_province_and_leaves_a_sea_battle_alone) {
	popup_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto r = land_report(w.player, w.other, true, true);
	dcon::province_id sea;
	// Stops at the first sea province; sea stays invalid if the map has none, and the sea half of
	// the test is then skipped.
	for(uint32_t i = 0; i < s.container.province_size() && !sea; ++i)
		if(provinces::is_sea(s, dcon::province_id::from_index(int32_t(i))))
			sea = dcon::province_id::from_index(int32_t(i));
	// Start values that differ from what go-to sets, so both a jump and the lack of one can be
	// seen.
	s.map_view.zoom = 2.0f;
	s.map_view.selected_province = dcon::province_id{};
	if(sea) {
		r.battle_location = sea;
		ui::show_land_combat_end_popup(s, r);
		auto* p = w.open_popups<ui::land_combat_end_popup>().at(0);
		w.press(p, "declinebutton");
		EXPECT_EQ(s.map_view.selected_province, dcon::province_id{});
		EXPECT_EQ(s.map_view.zoom, 2.0f);
	}
	r.battle_location = w.land();
	ui::show_land_combat_end_popup(s, r);
	// Go-to does not close a popup, so an earlier one may still be open; the newest is in front,
	// at index 0.
	auto* p = w.open_popups<ui::land_combat_end_popup>().at(0);
	w.press(p, "declinebutton");
	EXPECT_EQ(s.map_view.selected_province, w.land());
	EXPECT_TRUE(s.map_view.selection_changed);
	// The jump zooms in from 2 to 8 as well as selecting the province.
	EXPECT_EQ(s.map_view.zoom, 8.0f);
	EXPECT_TRUE(p->is_visible());
}

} // namespace

} // namespace combat_end_popup_test
