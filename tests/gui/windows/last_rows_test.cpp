// Lists over every row of a kind, on the fixture world whose last nation (Corvania) owns land and
// whose last casus-belli type (border_claim) any nation may fabricate: the diplomacy window's nations
// and continents, the fabrication, declare-war and crisis-offer dialogs' lists, the "Justify war"
// button and the peace cost of a goal on the last state, each against the rows named by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/make_cb_dialog.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/window_world.hpp"

namespace windows_last_rows_test {

namespace {

struct last_rows_world : test_support::window_world {
	ui::diplomacy_window* window = nullptr;
	dcon::nation_id dul, arn, bel, reb, cor;
	dcon::cb_type_id conquest, status_quo, border_claim;

	last_rows_world() {
		if(!*this)
			return;
		dul = nation_of("DUL");
		arn = nation_of("ARN");
		bel = nation_of("BEL");
		reb = nation_of("REB");
		cor = nation_of("COR");
		conquest = cb_of("conquest");
		status_quo = cb_of("status_quo");
		border_claim = cb_of("border_claim");
		window = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
	}
	dcon::nation_id nation_of(std::string_view tag) {
		auto& c = s().container;
		for(auto i : c.national_identity_range())
			if(nations::identifying_int_to_tag(c.national_identity.identifying_int[i]) == tag)
				return c.national_identity_get_holder(i);
		return {};
	}
	dcon::national_identity_id identity_of(dcon::nation_id n) {
		return dcon::national_identity_id::from_value(s().container.identity_holder_of_nation(n).value);
	}
	dcon::cb_type_id cb_of(std::string_view name) {
		auto& c = s().container;
		for(auto cb : c.cb_type_range())
			if(s().to_string_view(c.cb_type.name[cb]) == name)
				return cb;
		return {};
	}
	ui::diplomacy_command_button* button(ui::diplomacy_command a) {
		return find_button(*window, a);
	}
	static ui::diplomacy_command_button* find_button(ui::element& e, ui::diplomacy_command a) {
		if(auto* b = dynamic_cast<ui::diplomacy_command_button*>(&e); b && b->action == a)
			return b;
		for(int32_t i = 0; auto* child = e.child_at(i); ++i)
			if(auto* b = find_button(*child, a))
				return b;
		return nullptr;
	}
};

TEST(last_rows, the_fixture_ends_with_a_landed_nation_and_a_fabricable_type) {
	last_rows_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	// Rows as the fixture's notes give them: the rebels' nation is made before Corvania's.
	EXPECT_EQ(w.dul, dcon::nation_id::from_index(0));
	EXPECT_EQ(w.reb, dcon::nation_id::from_index(3));
	EXPECT_EQ(w.cor, dcon::nation_id::from_index(4));
	EXPECT_EQ(c.nation_size(), 5u);
	EXPECT_EQ(w.border_claim, dcon::cb_type_id::from_index(2));
	EXPECT_EQ(c.cb_type_size(), 3u);
	EXPECT_EQ(w.s().local_player_nation, w.dul);
}

TEST(last_rows, the_diplomacy_list_holds_every_landed_nation_and_a_continent_of_the_last_province_is_found) {
	last_rows_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	std::vector<dcon::nation_id> listed;
	ui::diplomacy_list_nations(s, ui::nation_list_filter{}, ui::nation_sort_state{}, listed);
	std::sort(listed.begin(), listed.end());
	// Every nation with a province, the player's own among them; the rebels own none.
	EXPECT_EQ(listed, (std::vector<dcon::nation_id>{w.dul, w.arn, w.bel, w.cor}));
	auto items = w.window->country_list->items;
	std::sort(items.begin(), items.end());
	EXPECT_EQ(items, listed);

	// The last province (the Outer Deep, a sea) given a continent of its own: its button finds it.
	auto& c = s.container;
	auto const last = dcon::province_id::from_index(int32_t(c.province_size()) - 1);
	auto const hills = c.province.terrain[dcon::province_id::from_value(2)]; // Velmora's terrain
	ASSERT_TRUE(hills);
	EXPECT_FALSE(ui::continent_named(s, "hills"));
	c.province.continent[last] = hills;
	EXPECT_EQ(ui::continent_named(s, "hills"), hills);
}

TEST(last_rows, the_last_type_is_fabricated_listed_in_each_dialog_and_enables_justify_war_alone) {
	last_rows_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	// The player is Belmark's subject: it may fabricate against its overlord only.
	ASSERT_EQ(c.nation_get_ruler(w.dul), w.bel);
	c.nation.diplomatic_points[w.dul] = 100.0f;
	std::vector<dcon::cb_type_id> types;
	ui::fabricable_cbs(s, w.dul, w.bel, types);
	// Only the flags "always" and "constructing_cb = no" keep a type from fabrication: status_quo, only
	// triggered by events, may be fabricated too.
	EXPECT_EQ(types, (std::vector<dcon::cb_type_id>{w.conquest, w.status_quo, w.border_claim}));

	// Declaring war: the types the player holds against the target, then the countries a goal of the
	// last type may hand the state to: every other nation that owns land, the last one included.
	(void)c.nation.available_cbs.push_back(w.dul, military::available_cb{sys::date{}, w.bel.value, w.conquest.value});
	(void)c.nation.available_cbs.push_back(w.dul, military::available_cb{sys::date{}, w.bel.value, w.border_claim.value});
	ui::war_goal_choices(s, w.dul, w.bel, types);
	EXPECT_EQ(types, (std::vector<dcon::cb_type_id>{w.conquest, w.border_claim}));
	std::vector<dcon::national_identity_id> countries;
	ui::war_goal_countries(s, w.dul, w.bel, w.border_claim, countries);
	auto const landed_others = std::vector<dcon::national_identity_id>{w.identity_of(w.arn), w.identity_of(w.bel), w.identity_of(w.cor)};
	EXPECT_EQ(countries, landed_others);

	// The crisis offer: every type whose conditions hold that is not barred from fabrication.
	ui::crisis_goal_choices(s, w.dul, w.bel, types);
	EXPECT_EQ(types, (std::vector<dcon::cb_type_id>{w.conquest, w.status_quo, w.border_claim}));
	ui::crisis_goal_countries(s, w.dul, w.bel, w.border_claim, countries);
	EXPECT_EQ(countries, landed_others);

	// With the others barred from fabrication the last type is the only one: "Justify war" stays usable.
	c.cb_type.type_bits[w.conquest] |= military::cb_flag::is_not_constructing_cb;
	c.cb_type.type_bits[w.status_quo] |= military::cb_flag::is_not_constructing_cb;
	ui::fabricable_cbs(s, w.dul, w.bel, types);
	EXPECT_EQ(types, (std::vector<dcon::cb_type_id>{w.border_claim}));
	EXPECT_TRUE(ui::can_fabricate_any_cb(s, w.dul, w.bel));
	(void)ui::send_up(w.window, s, ui::diplomacy_select_nation{w.bel});
	auto* justify = w.button(ui::diplomacy_command::make_cb);
	ASSERT_NE(justify, nullptr);
	justify->on_update(s);
	EXPECT_FALSE(justify->disabled);
}

TEST(last_rows, a_goal_on_the_last_state_is_priced) {
	last_rows_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// The last state instance is Corvania's COR_1, of which Corvania owns Corvain (6) only.
	dcon::state_instance_id last;
	for(auto si : c.state_instance_range())
		last = si;
	ASSERT_TRUE(last);
	ASSERT_EQ(c.state_ownership.nation[last], w.cor);
	ASSERT_EQ(c.province_ownership_of_nation(w.cor).size(), 1u);
	auto const d = c.state_instance.definition[last];
	// Handing COR_1 to Belmark, a goal of Arnland's (not at war with Corvania): the transfer option's
	// define 1, plus all of the provinces' 280 points since the state holds all of Corvania's land,
	// times the type's factor 0.25: 281 x 0.25 = 70.25, cut to 70.
	ASSERT_EQ(s.defines.peace_cost_transfer_provinces, 1.0f);
	EXPECT_EQ(ui::war_goal_peace_cost(s, w.cor, w.border_claim, d, w.identity_of(w.bel), w.arn), 70);
}

} // namespace

} // namespace windows_last_rows_test
