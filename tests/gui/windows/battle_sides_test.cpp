// The battle windows' side panels on the fixture world: who is on which side, the means and troops
// they show, the terms of the day's roll, and the land battle's grid of its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/definitions/game_definitions.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/battle_sides.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"

namespace battle_sides_test {

namespace {

using kind = ui::combat_modifier_kind;

// Builds the battles these tests look at directly in the game's data, without a war or any
// movement. Everything stands in one province of nation 1, so an army's side follows from its
// controller and the battle's flag.
struct battle_world : test_support::window_world {
	dcon::nation_id player = dcon::nation_id(uint16_t(1));

	// The first province the player owns, or an invalid id if there is none.
	dcon::province_id home() {
		for(auto p : s().container.province_ownership_of_nation(player))
			return dcon::province_id(p);
		return {};
	}
	// A battle against rebels at home; with the flag set the rebels attack.
	dcon::land_battle_id land_battle(bool rebels_attack) {
		auto& c = s().container;
		auto const b = c.create_land_battle();
		c.land_battle_set_location(b, home());
		c.land_battle.war_attacker_is_attacker.set(b, rebels_attack);
		return b;
	}
	// Makes one regiment for each strength, all of the first unit type and at half organisation.
	// An invalid controller leaves the army without one, which is how these tests make rebels.
	dcon::army_id army(dcon::land_battle_id b, dcon::nation_id controller, std::vector<float> strengths) {
		auto& c = s().container;
		auto const a = c.create_army();
		if(controller)
			c.army_control_set_controller(a, controller);
		c.army_set_location(a, home());
		c.army_set_battle(a, b);
		for(float st : strengths) {
			auto const r = c.create_regiment();
			c.regiment.type[r] = dcon::unit_type_id::from_index(0);
			c.regiment.strength[r] = st;
			c.regiment.org[r] = 0.5f;
			c.regiment_set_army(r, a);
		}
		return a;
	}
	ui::land_combat_window* open_land(dcon::land_battle_id b) {
		auto* root = s().ui_data.root.get();
		auto* w = dynamic_cast<ui::land_combat_window*>(ui::make_window(s(), ui::window_id::land_combat, *root, true));
		if(w) {
			// The battle is set before the window is shown, so it already has one when it becomes
			// visible. A window of another class gives null.
			w->battle = b;
			w->set_visible(s(), true);
		}
		return w;
	}
};

TEST(battle_sides, rebels_take_the_side_the_flag_gives_and_the_panels_show_their_means) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// Fixes the men in a full regiment, so the 1500 expected further down does not depend on the
	// scenario's defines.
	s.defines.pop_size_per_regiment = 1000.0f;
	auto const b = w.land_battle(true);
	auto const mine = w.army(b, w.player, {1.0f, 0.5f});
	auto const rebels = w.army(b, dcon::nation_id{}, {0.2f});
	// The last argument picks the side, true for the attacker. The rebels have one regiment and
	// the player two, so the sizes alone tell who stands where.
	EXPECT_EQ(ui::side_regiments(s, b, true).size(), 1u);
	EXPECT_EQ(ui::side_regiments(s, b, false).size(), 2u);
	c.land_battle.war_attacker_is_attacker.set(b, false);
	EXPECT_EQ(ui::side_regiments(s, b, true).size(), 2u) << "the flag clear: the rebels defend";
	// Set back before the window opens, as the panel checks below expect the player to be the
	// defender.
	c.land_battle.war_attacker_is_attacker.set(b, true);
	(void)mine;
	(void)rebels;
	auto* win = w.open_land(b);
	ASSERT_NE(win, nullptr);
	auto* defender = win->find_child_by_name(s, "defender");
	ASSERT_NE(defender, nullptr);
	auto text_of = [&](ui::element* panel, std::string_view name) {
		auto* t = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s, name));
		return t ? t->text : std::string("<none>");
	};
	// The mean over the regiments, not the sum: (1.0 + 0.5) / 2 = 0.75. Each has organisation 0.5,
	// which gives the 50.0% of the next line.
	EXPECT_EQ(text_of(defender, "strength_text"), "75.0%");
	EXPECT_EQ(text_of(defender, "morale_text"), "50.0%");
	auto* bar = dynamic_cast<ui::progress_bar*>(defender->find_child_by_name(s, "strength"));
	ASSERT_NE(bar, nullptr);
	EXPECT_FLOAT_EQ(bar->progress, 0.75f);
	// The troops of the regiments' class: 1.5 regiments at a mean of 0.75, in dark green; a class
	// without regiments shows 0 in dark red.
	auto const& d = s.military_definitions.unit_definitions[0];
	// The first unit type comes from the scenario, so its class picks the row: 1 for infantry, 2
	// for cavalry and 3 for the rest.
	int32_t const row = d.type == military::unit_type::infantry ? 1 : d.type == military::unit_type::cavalry ? 2 : 3;
	auto* troops = dynamic_cast<ui::single_color_text*>(defender->find_child_by_name(s, "unit_type_" + std::to_string(row) + "_value"));
	ASSERT_NE(troops, nullptr);
	// Strengths 1.0 and 0.5 of 1000 men make 1500. The check runs only for the four classes named
	// here.
	if(d.type == military::unit_type::infantry || d.type == military::unit_type::cavalry || d.type == military::unit_type::support
		|| d.type == military::unit_type::special) {
		EXPECT_EQ(troops->text, text::format_large_number(1500));
		EXPECT_EQ(troops->color, text::text_colour::dark_green);
	}
	auto* attacker = win->find_child_by_name(s, "attacker");
	EXPECT_EQ(text_of(attacker, "strength_text"), "20.0%");
	// Picks a row that cannot be the regiments' own: 2 if theirs is 1, otherwise 1.
	auto* other_row = dynamic_cast<ui::single_color_text*>(attacker->find_child_by_name(s, "unit_type_" + std::to_string(row == 1 ? 2 : 1) + "_value"));
	ASSERT_NE(other_row, nullptr);
	EXPECT_EQ(other_row->text, text::format_large_number(0));
	EXPECT_EQ(other_row->color, text::text_colour::dark_red);
	// The land panels' bars stand one higher than defined; the shield 4 to the right, turned.
	auto* shield = defender->find_child_by_name(s, "shield");
	ASSERT_NE(shield, nullptr);
	EXPECT_EQ(shield->base_data.position_x, 8);
	EXPECT_EQ(shield->base_data.size_x, 30);
	EXPECT_EQ(bar->base_data.position_y, 95);
	// Hovering the whole window changes nothing in the game.
	auto const before = network::state_checksum(s);
	// The lower bound keeps the checksum comparison from passing just because hardly anything was
	// hovered.
	EXPECT_GT(w.hover_subtree(*win), 150);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

TEST(battle_sides, the_terms_of_the_roll_by_side) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const b = w.land_battle(true);
	auto const attacker = w.army(b, dcon::nation_id{}, {1.0f});
	(void)attacker;
	w.army(b, w.player, {1.0f});
	// One byte holds both rolls: the low four bits, A, are the attacker's 10 and the high four, 5,
	// the defender's.
	c.land_battle.dice_rolls[b] = 0x5A; // attacker 10, defender 5
	// Two terms share this byte as well. The low bits give the defender's dig-in of 3, and 0x80
	// gives the attacker a crossing term of -2.
	c.land_battle.defender_bonus[b] = 0x80 | 3;
	// Leader traits: 0.9 in all gives no term, -1.5 gives -1.
	auto const no_bg = s.military_definitions.no_background, no_pers = s.military_definitions.no_personality;
	// A scenario may lack either of these traits, and an invalid id must not be written through.
	auto set_trait = [&](dcon::leader_trait_id t, float attack, float defense) {
		if(t) {
			c.leader_trait.attack[t] = attack;
			c.leader_trait.defense[t] = defense;
		}
	};
	set_trait(no_bg, 0.9f, -1.0f);
	// The two traits add up before the fraction is dropped towards zero. Attack is 0.9 + 0.0,
	// which becomes 0 and shows no term; defence is -1.0 - 0.5 = -1.5, which becomes -1 and not
	// -2.
	set_trait(no_pers, 0.0f, -0.5f);
	using m = ui::combat_modifier;
	auto const defend = ui::land_combat_modifiers(s, b, false);
	auto const attack = ui::land_combat_modifiers(s, b, true);
	ASSERT_GE(defend.size(), 2u);
	// The order of the terms is part of the result: the die comes first, then dig-in for the
	// defender or the crossing for the attacker.
	EXPECT_EQ(defend[0], (m{int32_t(kind::dice), 5}));
	EXPECT_EQ(defend[1], (m{int32_t(kind::dig_in), 3}));
	ASSERT_GE(attack.size(), 2u);
	EXPECT_EQ(attack[0], (m{int32_t(kind::dice), 10}));
	EXPECT_EQ(attack[1], (m{int32_t(kind::crossing), -2}));
	for(auto const& e : attack)
		EXPECT_NE(e.kind, int32_t(kind::terrain)) << "an attacker never shows terrain";
	// The leader terms rest on the values written into both traits, so they are checked only if
	// both exist.
	if(no_bg && no_pers) {
		EXPECT_EQ(std::count(attack.begin(), attack.end(), m{int32_t(kind::leader), 0}), 0);
		EXPECT_EQ(std::count_if(attack.begin(), attack.end(), [](m const& e) { return e.kind == int32_t(kind::leader); }), 0);
		EXPECT_EQ(defend.back(), (m{int32_t(kind::leader), -1}));
	}
	// A river crossing; no dig-in; the die always shows, even at 0.
	c.land_battle.defender_bonus[b] = 0x40;
	// Clears both sides' rolls at once. Other terms disappear at 0, but the die has to stay at the
	// front.
	c.land_battle.dice_rolls[b] = 0;
	auto const river = ui::land_combat_modifiers(s, b, true);
	EXPECT_EQ(river[0], (m{int32_t(kind::dice), 0}));
	// 0x40 alone gives -1, where 0x80 gave -2 above.
	EXPECT_EQ(river[1], (m{int32_t(kind::crossing), -1}));
	auto const plain = ui::land_combat_modifiers(s, b, false);
	EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](m const& e) { return e.kind == int32_t(kind::dig_in); }), 0);
	// Gas: the player's side attacks with it against rebels, who have no defence.
	c.nation.has_gas_attack.set(w.player, true);
	auto const gassed = ui::land_combat_modifiers(s, b, false);
	// The player defends in this battle, so the term is looked for on the defender's side. It
	// comes last, and the define is cut to a whole number.
	EXPECT_EQ(gassed.back(), (m{int32_t(kind::gas), int32_t(s.defines.gas_attack_modifier)}));
}

TEST(battle_sides, the_grid_puts_even_positions_left_of_the_middle_and_tints_by_strength) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	EXPECT_EQ(ui::combat_line_tint(0xFF8040, 1.0f), 0xFF8040u);
	// Each channel is scaled by itself and cut down: 255 * 0.25 = 63.75 becomes 3F, 128 becomes 32
	// (20) and 64 becomes 16 (10).
	EXPECT_EQ(ui::combat_line_tint(0xFF8040, 0.25f), 0x3F2010u);
	EXPECT_EQ(ui::combat_line_tint(0x808080, 0.0f), 0u);
	EXPECT_EQ(ui::combat_line_tint(0xFFFFFF, 2.0f), 0xFFFFFFu) << "a channel never passes 255";
	auto const b = w.land_battle(true);
	auto const a = w.army(b, w.player, {1.0f, 0.5f});
	std::vector<dcon::regiment_id> regiments;
	for(auto r : c.army_membership_of_army(a))
		regiments.push_back(dcon::regiment_id(r));
	auto lines = c.land_battle.attacker_front_line[b];
	// The full-strength regiment goes to slot 0 and the half-strength one to slot 1, which relies
	// on the army listing its regiments in the order they were made.
	lines[0] = regiments[0];
	lines[1] = regiments[1];
	// The changed line is put back whole, and before the window opens, so the icons have the
	// regiments to show.
	c.land_battle.attacker_front_line[b] = lines;
	auto* win = w.open_land(b);
	ASSERT_NE(win, nullptr);
	std::vector<ui::combat_line_slot_icon*> icons;
	for(int32_t i = 0; auto* e = win->child_at(i); ++i)
		if(auto* icon = dynamic_cast<ui::combat_line_slot_icon*>(e))
			icons.push_back(icon);
	ASSERT_EQ(icons.size(), 120u);
	int32_t shown = 0;
	// Columns are 12 pixels apart from x = 21. Even slots run left from the middle: slot 0 is in
	// column 14 at x = 189 and slot 28 in column 0 at x = 21. Slot 1 starts the right half in
	// column 15, at x = 201.
	for(auto* icon : icons) {
		if(icon->line == 0 && icon->slot == 28) {
			EXPECT_EQ(icon->base_data.position_x, 21);
		}
		if(icon->line == 0 && icon->slot == 0) {
			EXPECT_EQ(icon->base_data.position_x, 21 + 12 * 14);
		}
		if(icon->line == 0 && icon->slot == 1) {
			EXPECT_EQ(icon->base_data.position_x, 21 + 12 * 15);
			// Slot 1 holds the regiment of strength 0.5, so its icon takes the nation's colour at
			// half brightness. Red is the lowest byte of the packed colour and blue the third.
			uint32_t const half = ui::combat_line_tint(c.nation.color[w.player], 0.5f);
			EXPECT_EQ(icon->red, uint8_t(half & 0xFF));
			EXPECT_EQ(icon->blue, uint8_t((half >> 16) & 0xFF));
		}
		if(icon->line == 0) {
			EXPECT_EQ(icon->base_data.position_y, 243);
		}
		shown += icon->has_regiment ? 1 : 0;
	}
	// Counted over all 120 icons, so a regiment drawn twice or in a slot of another line would
	// raise the number.
	EXPECT_EQ(shown, 2);
}

} // namespace

} // namespace battle_sides_test
