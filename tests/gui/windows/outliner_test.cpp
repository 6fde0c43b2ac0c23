// The outliner on the fixture world: the groups and their members, the entries' texts and colours,
// what a click on a row does, the view toggles with the settings file, and the top bar's button.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/definitions/game_definitions.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/outliner_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace outliner_test {

namespace {

using ui::outliner_item;
using kind = ui::outliner_kind;

struct outliner_world : test_support::window_world {
	dcon::nation_id player = dcon::nation_id(uint16_t(1));

	outliner_world() {
		if(!state)
			return;
		s().set_localised_text(s().add_key_utf8("ol_unit_standing_text"), s().add_locale_data_utf8("$n$/$x$/$y$"));
		s().set_localised_text(s().add_key_utf8("ol_armies"), s().add_locale_data_utf8("Armies"));
	}
	dcon::province_id owned(size_t nth = 0) {
		auto& c = s().container;
		for(auto p : c.province_ownership_of_nation(player))
			if(nth-- == 0)
				return dcon::province_id(p);
		return {};
	}
	dcon::army_id army(dcon::province_id where) {
		auto& c = s().container;
		auto const a = c.create_army();
		c.army_control_set_controller(a, player);
		c.army_set_location(a, where);
		return a;
	}
	std::vector<outliner_item> entries() {
		std::array<bool, ui::outliner_view_total> on;
		on.fill(true);
		std::vector<outliner_item> out;
		ui::outliner_entries(s(), on, out);
		return out;
	}
	// The members of a group, in order; empty when the group shows no header.
	std::vector<outliner_item> group(ui::outliner_view v) {
		auto const all = entries();
		std::vector<outliner_item> out;
		bool in = false;
		for(auto const& e : all) {
			if(kind(e.kind) == kind::header) {
				in = e.id == uint16_t(v);
				continue;
			}
			if(in)
				out.push_back(e);
		}
		return out;
	}
	ui::outliner_window* window() {
		ui::build_ingame_ui(s());
		return dynamic_cast<ui::outliner_window*>(ui::window_of(s(), ui::window_id::outliner));
	}
};

outliner_item item(kind k, uint16_t id) {
	return outliner_item{id, uint8_t(k), 0};
}

TEST(outliner_entries, groups_list_their_members_once_and_empty_groups_show_no_header) {
	outliner_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// Start from a player with no units, battles or constructions of the fixture.
	for(auto a : std::vector<dcon::army_id>(c.army_control_of_controller(w.player).begin(), c.army_control_of_controller(w.player).end()))
		c.army_control_set_controller(a, dcon::nation_id{});
	EXPECT_TRUE(w.group(ui::outliner_view::armies).empty());
	auto const first = w.owned(0);
	ASSERT_TRUE(first);
	auto const second = dcon::province_id(uint16_t(first.value == 1 ? 2 : 1));
	auto const a1 = w.army(first), a2 = w.army(first), a3 = w.army(second);
	EXPECT_EQ(w.group(ui::outliner_view::armies),
		(std::vector<outliner_item>{item(kind::army, a1.value), item(kind::army, a2.value), item(kind::army, a3.value)}));
	// Two armies besieging one province give one siege, at the first army's place.
	c.province.siege_progress[first] = 0.5f;
	EXPECT_EQ(w.group(ui::outliner_view::sieges), (std::vector<outliner_item>{item(kind::my_siege, uint16_t(first.value))}));
	// Two armies in one battle give one combat entry.
	auto const b = c.create_land_battle();
	c.army_set_battle(a1, b);
	c.army_set_battle(a3, b);
	EXPECT_EQ(w.group(ui::outliner_view::combat), (std::vector<outliner_item>{item(kind::land_battle, b.value)}));
	// A province held by rebels; a controller back gives it up.
	c.province_control_set_nation(first, dcon::nation_id{});
	EXPECT_EQ(w.group(ui::outliner_view::rebel_occupations), std::vector<outliner_item>{item(kind::rebel_occupation, uint16_t(first.value))});
	c.province_control_set_nation(first, w.player);
	EXPECT_TRUE(w.group(ui::outliner_view::rebel_occupations).empty());
	// A rally point that is both kinds is one entry.
	c.province.land_rally_point.set(first, true);
	c.province.naval_rally_point.set(first, true);
	EXPECT_EQ(w.group(ui::outliner_view::rallypoints), (std::vector<outliner_item>{item(kind::rally_point, uint16_t(first.value))}));
	// Influence: only a relationship with a priority is listed.
	auto const other = dcon::nation_id(uint16_t(2));
	auto const r = c.create_gp_relationship(other, w.player);
	c.gp_relationship.influence[r] = 80.0f;
	EXPECT_TRUE(w.group(ui::outliner_view::gp_influence).empty());
	c.gp_relationship.status[r] = 0x08;
	EXPECT_EQ(w.group(ui::outliner_view::gp_influence), (std::vector<outliner_item>{item(kind::gp_relationship, r.value)}));
	// A stockpile target lists the good.
	auto const g = dcon::commodity_id::from_index(1);
	c.nation.stockpile_targets.get(w.player, g) = 2000.0f;
	EXPECT_EQ(w.group(ui::outliner_view::stockpile), (std::vector<outliner_item>{item(kind::commodity, uint16_t(g.value))}));
	// A view switched off drops its header and members; no player, no entries.
	std::array<bool, ui::outliner_view_total> on;
	on.fill(false);
	on[size_t(ui::outliner_view::navies)] = true;
	std::vector<outliner_item> out;
	ui::outliner_entries(s, on, out);
	EXPECT_TRUE(out.empty() || std::all_of(out.begin(), out.end(), [](auto const& e) {
		return kind(e.kind) == kind::navy || (kind(e.kind) == kind::header && e.id == uint16_t(ui::outliner_view::navies));
	}));
	s.local_player_nation = dcon::nation_id{};
	EXPECT_TRUE(w.entries().empty());
}

TEST(outliner_entries, texts_and_colours_follow_the_entrys_state) {
	outliner_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const home = w.owned();
	auto const a = w.army(home);
	for(int32_t i = 0; i < 2; ++i) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = dcon::unit_type_id::from_index(0);
		c.regiment_set_army(r, a);
	}
	auto const expected_type = s.military_definitions.unit_definitions[0].type;
	std::string const counts = expected_type == military::unit_type::infantry ? "2/0/0" : "";
	s.army_control_groups[2].push_back(a);
	s.army_control_groups[5].push_back(a);
	auto const army_text = ui::outliner_entry_text_of(s, item(kind::army, a.value));
	std::string const where = " (" + text::key_to_plain_string(s, c.province.name[home]) + ")";
	if(!counts.empty()) {
		EXPECT_EQ(army_text.text, counts + "(2)(5)" + where);
	}
	EXPECT_TRUE(army_text.text.ends_with("(2)(5)" + where)) << army_text.text;
	c.army_set_battle(a, c.create_land_battle());
	EXPECT_EQ(ui::outliner_entry_text_of(s, item(kind::army, a.value)).colour, text::text_colour::orange);
	auto const v = c.create_navy();
	c.navy_control_set_controller(v, w.player);
	EXPECT_EQ(ui::outliner_entry_text_of(s, item(kind::navy, v.value)).colour, text::text_colour::white);
	c.navy_set_battle(v, c.create_naval_battle());
	EXPECT_EQ(ui::outliner_entry_text_of(s, item(kind::navy, v.value)).colour, text::text_colour::red);
	// Stockpiles: whole amounts; green unless the nation draws on them.
	auto const g = dcon::commodity_id::from_index(1);
	c.nation.stockpiles.get(w.player, g) = 1500.7f;
	c.nation.stockpile_targets.get(w.player, g) = 2000.0f;
	auto const stock = ui::outliner_entry_text_of(s, item(kind::commodity, uint16_t(g.value)));
	EXPECT_EQ(stock.text, text::format_large_number(1500) + "/" + text::format_large_number(2000) + " "
		+ text::key_to_plain_string(s, c.commodity.name[g]));
	EXPECT_EQ(stock.colour, text::text_colour::green);
	// Sieges read alike; against the player in red.
	c.province.siege_progress[home] = 0.25f;
	auto const hostile = ui::outliner_entry_text_of(s, item(kind::hostile_siege, home.value));
	auto const mine = ui::outliner_entry_text_of(s, item(kind::my_siege, home.value));
	EXPECT_EQ(hostile.text, text::key_to_plain_string(s, c.province.name[home]) + " (25%)");
	EXPECT_EQ(mine.text, hostile.text);
	EXPECT_EQ(hostile.colour, text::text_colour::red);
	EXPECT_EQ(mine.colour, text::text_colour::white);
	// A regiment in the making without a type leaves the text alone; a dead army shows nothing.
	auto const pop = c.create_pop();
	c.pop_set_province(pop, home);
	auto const lc = c.create_province_land_construction(pop, w.player);
	EXPECT_FALSE(ui::outliner_entry_text_of(s, item(kind::land_construction, lc.value)).changed);
	c.delete_army(a);
	EXPECT_EQ(ui::outliner_entry_text_of(s, item(kind::army, a.value)).text, "");
	EXPECT_EQ(ui::outliner_entry_text_of(s, item(kind::header, 3)).text, "");
}

TEST(outliner_window, rows_select_their_units_and_toggles_flip_the_saved_views) {
	outliner_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	ASSERT_NE(win->list, nullptr);
	EXPECT_TRUE(win->is_visible());
	auto const a = w.army(w.owned());
	auto const b = w.army(w.owned());
	win->dispatch_update(s);
	auto& entries = win->list->entries;
	auto const at = std::find(entries.begin(), entries.end(), item(kind::army, a.value));
	ASSERT_NE(at, entries.end());
	size_t const index = size_t(at - entries.begin());
	ASSERT_LT(index, win->list->rows.size()) << "the fixture shows it without scrolling";
	auto* row = win->list->rows[index];
	auto* button = dynamic_cast<ui::button*>(row->find_child_by_name(s, "outliner_standard"));
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(ui::query_up<outliner_item>(s, button), item(kind::army, a.value));
	s.selected_armies = {b};
	button->button_action(s);
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{a}));
	s.selected_armies = {b};
	button->button_shift_action(s);
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{b, a}));
	// The header row's button does nothing.
	auto* header_button = dynamic_cast<ui::button*>(win->list->rows[0]->find_child_by_name(s, "outliner_standard"));
	s.selected_armies.clear();
	header_button->button_action(s);
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_TRUE(header_button->disabled);
	// Toggling the armies twice: the settings file is written each time with the view's byte.
	auto const file = w.home.dir.path() / "data/Sorvelin Engine/user_settings.dat";
	auto* toggle = dynamic_cast<ui::checkbox*>(win->find_child_by_name(s, "outliner_view_armies"));
	ASSERT_NE(toggle, nullptr);
	EXPECT_TRUE(toggle->is_active(s));
	size_t const byte = 25 + size_t(ui::outliner_view::armies);
	toggle->button_action(s);
	EXPECT_FALSE(toggle->is_active(s));
	auto const off = test_support::read_file(file);
	ASSERT_GT(off.size(), byte);
	EXPECT_EQ(off[byte], 0);
	EXPECT_EQ(std::count(entries.begin(), entries.end(), item(kind::army, a.value)), 0) << "gone at once";
	std::filesystem::remove(file);
	toggle->button_action(s);
	auto const on = test_support::read_file(file);
	ASSERT_GT(on.size(), byte);
	EXPECT_EQ(on[byte], 1);
	EXPECT_EQ(std::count(entries.begin(), entries.end(), item(kind::army, a.value)), 1);
	// The stockpile view has no byte: flipping it leaves the file's bytes as they were.
	auto* stockpile = dynamic_cast<ui::checkbox*>(win->find_child_by_name(s, "outliner_view_stockpile"));
	ASSERT_NE(stockpile, nullptr);
	stockpile->button_action(s);
	EXPECT_FALSE(stockpile->is_active(s));
	EXPECT_EQ(test_support::read_file(file), on);
}

TEST(outliner_window, the_top_bar_button_shows_and_hides_it) {
	outliner_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	auto* button = dynamic_cast<ui::button*>(ui::window_of(s, ui::window_id::outliner_button));
	ASSERT_NE(button, nullptr);
	EXPECT_NE(ui::window_of(s, ui::window_id::outliner_button_background), nullptr);
	button->dispatch_update(s);
	EXPECT_EQ(button->frame, 1);
	button->button_action(s);
	EXPECT_FALSE(win->is_visible());
	EXPECT_EQ(button->frame, 0);
	button->button_action(s);
	EXPECT_TRUE(win->is_visible());
	EXPECT_EQ(button->frame, 1);
	// Hovering the whole outliner changes nothing in the game.
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*win), 20);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace outliner_test
