// The province tooltip on the fixture world: the header's variants, the supply and attrition lines
// of selected units, the attrition estimate, the dispatcher's empty modes and the nation-picking
// scene, which modes stop at the header over sea and unowned provinces, and the lines of the modes
// whose figures can go wrong (guards on zero, NaN, saturation, crimes past the table, shares and
// the ten-culture cut).
#include "mapview/map_tooltips/province_tooltip.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/container_sizing.hpp"
#include "core/network/network_state.hpp"
#include "gamerules/military/units.hpp"
#include "queries/demographics.hpp"
#include "queries/province_kinds.hpp"
#include "tests/mapview/map_tooltips/tooltip_world.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace map_tooltips_province_tooltip_test {

namespace {

using lines = std::vector<std::string>;

constexpr dcon::province_id arnholt{1};   // ARN's, with six pops and ARN's army
constexpr dcon::province_id unowned{6};   // land nobody owns
constexpr dcon::province_id sea{7};

class province_tooltip : public tooltip_test::world {
protected:
	void SetUp() override {
		tooltip_test::world::SetUp();
		arn = nation_of("ARN");
		ASSERT_TRUE(arn);
		ASSERT_EQ(owner(arnholt), arn);
		ASSERT_FALSE(owner(unowned));
		ASSERT_TRUE(provinces::is_sea(s(), sea));
		ASSERT_FALSE(provinces::is_sea(s(), unowned));
		s().local_player_nation = arn;
	}
	dcon::nation_id owner(dcon::province_id p) { return s().container.province_ownership.nation[p]; }
	lines tip(dcon::province_id p, uint8_t mode) {
		s().map_view.active_map_mode = map::mode(mode);
		return lines_of([&](auto& w) { map::province_tooltip(s(), w, p); });
	}
	float& demographic(dcon::province_id p, dcon::demographic_key_key k) {
		return s().container.province.demographics.get(p, k);
	}
	float& demographic(dcon::province_id p, int32_t row) { return demographic(p, demographics::key(row)); }

	dcon::nation_id arn;
};

TEST_F(province_tooltip, header_variants) {
	EXPECT_EQ(tip(arnholt, 2), (lines{"Arnholt ([flag] Arnland)"}));
	EXPECT_EQ(tip(unowned, 2), (lines{"Greyspine"}));

	s().console_cheats.show_ids_in_tooltips = 1;
	EXPECT_EQ(tip(arnholt, 2), (lines{"Province id: 0", "Tag: ARN", "Sorting distance: 0.000", " ",
		"Arnholt ([flag] Arnland)"}));
	// Nothing follows the colon for a province without owner; the distance is read from the selection.
	s().map_view.selected_province = arnholt;
	auto const debug = tip(unowned, 2);
	ASSERT_EQ(debug.size(), 5u);
	EXPECT_EQ(debug[1], "Tag:");
	EXPECT_NE(debug[2], "Sorting distance: 0.000");
	EXPECT_EQ(debug[4], "Greyspine");
}

TEST_F(province_tooltip, selected_units_add_the_supply_limit_and_for_armies_the_attrition_line) {
	localised("bramo_supply_limit_desc", "Supply $x$");
	auto const supply = "Supply " + std::to_string(military::supply_limit_in_province(s(), arn, arnholt));
	auto& c = s().container;
	dcon::army_id own;
	for(auto a : c.army_range())
		if(c.army_control.controller[a] == arn)
			own = a;
	ASSERT_TRUE(own);
	auto const& counts = c.army_membership_of_army(own);
	ASSERT_EQ(counts.size(), 2u);

	// The supply limit's sources follow it: the fixture's land province modifier.
	s().selected_navies = {dcon::navy_id{1}};
	lines const sources{"Supply limit:", "Land: +2"};
	EXPECT_EQ(tip(arnholt, 2), (lines{"Arnholt ([flag] Arnland)", supply, sources[0], sources[1]}));

	// Armies and navies together take the army branch; without the game's text the program's own.
	s().selected_armies = {own};
	EXPECT_EQ(tip(arnholt, 2), (lines{"Arnholt ([flag] Arnland)", supply, sources[0], sources[1], "[flag][icon] 1/0/1: attrition 0.00%"}));

	localised("unit_relative_attrition", "$m$ $n$ $x$ $y$ at $val$");
	auto const l = tip(arnholt, 2);
	ASSERT_EQ(l.size(), 5u);
	// The player's flag, the army icon, then infantry, cavalry and support: the army has one
	// infantry regiment and one support regiment.
	EXPECT_EQ(l[4], "[flag][icon] 1 0 1 at 0.00");
}

TEST_F(province_tooltip, attrition_counts_listed_and_present_armies_and_skips_idle_ones) {
	auto& c = s().container;
	auto const supply = float(military::supply_limit_in_province(s(), arn, arnholt));
	ASSERT_GT(supply, 1.0f);
	// An army standing in Arnholt whose regiments need just under the supply limit.
	auto const a = c.create_army();
	c.army_control_set_controller(dcon::army_control_id(a), arn);
	c.army_set_location(a, arnholt);
	auto const r = c.create_regiment();
	c.regiment.strength[r] = (supply - 0.5f) / 3.0f;
	c.regiment_set_army(r, a);
	for(auto other : c.army_location_of_location(arnholt))
		if(dcon::army_id(other) != a)
			c.army.is_retreating.set(dcon::army_id(other), true);

	std::vector<dcon::army_id> none;
	std::vector<dcon::army_id> listed{a};
	EXPECT_EQ(map::province_attrition(s(), arn, none, arnholt), 0.0f);
	EXPECT_EQ(map::province_attrition(s(), arn, listed, arnholt), 1.0f); // listed and present: twice
	c.army.black_flag.set(a, true);
	EXPECT_EQ(map::province_attrition(s(), arn, listed, arnholt), 0.0f);
	c.army.black_flag.set(a, false);
	c.army.is_retreating.set(a, true);
	EXPECT_EQ(map::province_attrition(s(), arn, listed, arnholt), 0.0f);
}

TEST_F(province_tooltip, empty_modes_and_the_nation_picking_scene) {
	EXPECT_TRUE(tip(arnholt, 0).empty());
	EXPECT_TRUE(tip(arnholt, 46).empty());
	EXPECT_TRUE(tip(arnholt, 255).empty());

	localised("bramo_pnt_culture", "Culture $x$");
	s().current_scene.id = ui::scene_id::nation_picking;
	s().current_scene.nation_picking_tooltips = 1;
	auto const picking = tip(arnholt, 2);
	ASSERT_GE(picking.size(), 3u);
	EXPECT_EQ(picking[0], "Arnholt ([flag] Arnland)");
	EXPECT_EQ(picking[1], "Arnland");
	EXPECT_EQ(tip(arnholt, 13), picking);
	EXPECT_EQ(tip(arnholt, 0), picking);
	EXPECT_EQ(tip(unowned, 2), (lines{"Greyspine"}));
}

TEST_F(province_tooltip, sea_and_unowned_provinces_stop_where_their_mode_says) {
	auto const header_sea = tip(sea, 2);
	ASSERT_EQ(header_sea.size(), 1u);
	for(uint8_t mode = 1; mode <= 45; ++mode) {
		auto const l = tip(sea, mode);
		if(mode == 18) {
			EXPECT_TRUE(l.empty()) << "mode 18"; // no owner: nothing at all
		} else if(mode == 1) {
			EXPECT_GT(l.size(), 1u) << "mode 1"; // the terrain lines follow even at sea
		} else {
			EXPECT_EQ(l, header_sea) << "mode " << int(mode);
		}
	}
	// Modes defined through an owner show the header alone over land nobody owns.
	for(uint8_t mode : {4, 8, 9, 14, 15, 16, 17, 19, 20, 22, 31, 34}) {
		EXPECT_EQ(tip(unowned, mode), (lines{"Greyspine"})) << "mode " << int(mode);
	}
	EXPECT_TRUE(tip(unowned, 18).empty());

	// A world without sea provinces (no first sea province) is all land.
	s().province_definitions.first_sea_province = dcon::province_id{};
	EXPECT_EQ(tip(sea, 12).size(), 2u);
}

TEST_F(province_tooltip, figures_with_zero_nan_and_saturated_inputs) {
	auto& c = s().container;
	localised("infra_level_here", "Rail $val$");
	localised("flashpoint_tension", "Tension $value$");
	localised("mapmode_tooltip_con_average", "Consciousness $val$");
	localised("avg_mil_on_map", "Militancy $value$");
	localised("mapmode_tooltip_literacy_rate", "Literacy ");
	localised("mapmode_tooltip_38", "Officers $x$ $y$ $value$");
	auto const railroad = dcon::province_building_type_key(uint8_t(economy::province_building_type::railroad));
	auto const si = c.province.state_membership[arnholt];
	ASSERT_TRUE(si);
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();

	struct row {
		char const* name;
		uint8_t mode;
		std::function<void()> set;
		std::string shown; // the last line
	};
	std::vector<row> const rows = {
		{"no railroad allowed", 6, [&] { c.nation.max_building_level.get(arn, railroad) = 0; c.province.building_level.get(arnholt, railroad) = 2; }, "Rail 0"},
		{"railroad at the maximum", 6, [&] { c.nation.max_building_level.get(arn, railroad) = 3; c.province.building_level.get(arnholt, railroad) = 3; }, "Rail 1"},
		{"tension truncated", 21, [&] { c.state_instance.flashpoint_tension[si] = 12.9f; }, "Tension 12"},
		{"tension not a number", 21, [&] { c.state_instance.flashpoint_tension[si] = nan; }, "Tension 0"},
		{"tension past the integers", 21, [&] { c.state_instance.flashpoint_tension[si] = 1e30f; }, "Tension 9223372036854775807"},
		{"average consciousness", 27, [&] { demographic(arnholt, demographics::total) = 200.0f; demographic(arnholt, demographics::consciousness) = 300.0f; }, "Consciousness 1.5"},
		{"no people", 27, [&] { demographic(arnholt, demographics::total) = 0.0f; demographic(arnholt, demographics::consciousness) = 5.0f; }, "Consciousness 0.0"},
		{"people not a number", 28, [&] { demographic(arnholt, demographics::total) = nan; demographic(arnholt, demographics::militancy) = 5.0f; }, "Militancy 0.0"},
		{"infinite militancy", 28, [&] { demographic(arnholt, demographics::total) = 10.0f; demographic(arnholt, demographics::militancy) = inf; }, "Militancy 0.0"},
		{"literacy", 29, [&] { demographic(arnholt, demographics::total) = 200.0f; demographic(arnholt, demographics::literacy) = 100.0f; }, "Literacy 50.0%"},
		{"literacy of nobody", 29, [&] { demographic(arnholt, demographics::total) = 0.0f; }, "Literacy 0.0%"},
		{"officers among fewer than one person", 38, [&] {
			 demographic(arnholt, demographics::total) = 0.5f;
			 demographic(arnholt, demographics::to_key(s(), s().culture_definitions.officers)) = 0.25f; }, "Officers 0 25.0% 2.0%"},
		{"officers not a number", 38, [&] {
			 demographic(arnholt, demographics::total) = nan;
			 demographic(arnholt, demographics::to_key(s(), s().culture_definitions.officers)) = nan; }, "Officers 0 0.0% 2.0%"},
	};
	ASSERT_TRUE(s().culture_definitions.officers);
	for(auto const& r : rows) {
		r.set();
		auto const l = tip(arnholt, r.mode);
		ASSERT_GE(l.size(), 2u) << r.name;
		EXPECT_EQ(l.back(), r.shown) << r.name;
	}
}

TEST_F(province_tooltip, employment_colours_at_the_thresholds) {
	localised("mapmode_tooltip_total_employment", "Employed ");
	localised("mapmode_tooltip_employment_none", "No workers");
	auto& c = s().container;
	auto const pops = c.pop_location_of_province(arnholt);
	auto const worker = dcon::pop_id(pops[0]);
	auto& cd = s().culture_definitions;
	cd.primary_factory_worker = c.pop.poptype[worker];
	cd.secondary_factory_worker = dcon::pop_type_id{};
	for(auto pl : pops)
		if(dcon::pop_id(pl) != worker && c.pop.poptype[dcon::pop_id(pl)] == cd.primary_factory_worker)
			c.pop.size[dcon::pop_id(pl)] = 0.0f;
	c.pop.size[worker] = 10000.0f;
	struct row {
		float employed;
		char const* shown;
		text::text_colour colour;
	};
	for(auto const& r : {row{0.75f, "75.0%", text::text_colour::green}, row{0.7499f, "75.0%", text::text_colour::orange},
			row{0.25f, "25.0%", text::text_colour::orange}, row{0.2499f, "25.0%", text::text_colour::red}}) {
		// The colour follows the share, not its rounded text.
		c.pop.employment[worker] = r.employed * 10000.0f;
		auto const l = tip(arnholt, 30);
		ASSERT_EQ(l.size(), 2u);
		EXPECT_EQ(l[1], std::string("Employed ") + r.shown);
		EXPECT_EQ(colour_of(r.shown), r.colour) << r.employed;
	}
	cd.primary_factory_worker = dcon::pop_type_id{};
	EXPECT_EQ(tip(arnholt, 30)[1], "No workers");
}

TEST_F(province_tooltip, a_crime_past_the_table_counts_as_none) {
	auto& c = s().container;
	auto const& crimes = s().culture_definitions.crimes;
	ASSERT_FALSE(crimes.empty());
	localised("provinceview_admin", "Admin $value$");
	localised("mapmode_tooltip_41", "Crime: $x$");
	localised(s().to_string_view(crimes[0].name), "Banditry");

	c.province.crime[arnholt] = dcon::crime_id(dcon::crime_id::value_base_t(1));
	auto const with = tip(arnholt, 8);
	// Header, efficiency, then below an empty line the crime's name and its modifier's values.
	ASSERT_EQ(with.size(), 4u);
	EXPECT_EQ(with[2], "Banditry");
	EXPECT_EQ(with[3], "Resource output: -10.0%");
	EXPECT_EQ(tip(arnholt, 41), (lines{"Arnholt ([flag] Arnland)", "Crime: Banditry", with[3]}));

	for(uint32_t past : {uint32_t(crimes.size() + 1), uint32_t(250)}) {
		c.province.crime[arnholt] = dcon::crime_id(dcon::crime_id::value_base_t(past));
		auto const admin = tip(arnholt, 8);
		ASSERT_EQ(admin.size(), 2u) << past;
		EXPECT_EQ(admin[1].rfind("Admin ", 0), 0u);
		EXPECT_EQ(tip(arnholt, 41), (lines{"Arnholt ([flag] Arnland)"})) << past;
	}
}

TEST_F(province_tooltip, players_names_end_at_a_blank_or_are_unknown) {
	localised("mapmode_tooltip_34", "Player $x$");
	localised("mapmode_tooltip_34_ai", "Computer");
	localised("mapmode_tooltip_34_you_sp", "You");
	auto& c = s().container;
	auto const cor = owner(dcon::province_id{4});
	ASSERT_TRUE(cor && cor != arn);
	auto& names = s().network_data.player_names;
	auto name_of = [](std::string_view t) {
		network::name_block b{};
		std::copy(t.begin(), t.end(), b.begin());
		return b;
	};
	// The local player without the player flag gets both its own line and the computer's.
	EXPECT_EQ(tip(arnholt, 34), (lines{"Arnholt ([flag] Arnland)", "YouComputer"}));
	c.nation.is_player_controlled.set(cor, true);
	EXPECT_EQ(tip(dcon::province_id{4}, 34).back(), "Player ");
	EXPECT_EQ(names.count(cor), 0u); // the lookup adds no entry
	names[cor] = name_of("Two words");
	EXPECT_EQ(tip(dcon::province_id{4}, 34).back(), "Player Two");
	names[cor] = name_of(std::string(48, 'x'));
	EXPECT_EQ(tip(dcon::province_id{4}, 34).back(), "Player ???");
}

TEST_F(province_tooltip, who_holds_the_province) {
	auto& c = s().container;
	auto const cor = nation_of("COR");
	ASSERT_TRUE(cor && cor != arn);
	// Corvania is neither ARN's ally nor grants it access.
	if(auto const r = c.find_diplomatic_relation(cor, arn))
		c.diplomatic_relation.are_allied.set(r, false);
	if(auto const u = c.find_unilateral_relationship(cor, arn))
		c.unilateral_relationship.military_access.set(u, false);
	lines const header{"Arnholt ([flag] Arnland)"};
	EXPECT_EQ(tip(arnholt, 2), header);
	EXPECT_EQ(tip(arnholt, 45), header);

	// Supply: the owner's multiplier while the player holds its own province.
	auto const supply = tip(arnholt, 15);
	ASSERT_EQ(supply.size(), 4u);
	EXPECT_EQ(supply[3], "Our own province: x 2.500");
	EXPECT_EQ(colour_of("2.500"), text::text_colour::green);

	// Occupied by another nation: its flag and name; a siege gives the red multiplier.
	auto const rebels_faction = c.create_rebel_faction();
	c.province_control_set_nation(dcon::province_control_id(arnholt), cor);
	c.province.siege_progress[arnholt] = 0.5f;
	EXPECT_EQ(tip(arnholt, 2), (lines{header[0], "[flag] Corvania"}));
	auto const own_core = tip(arnholt, 15); // the occupied province is ARN's core
	ASSERT_EQ(own_core.size(), 4u);
	EXPECT_EQ(own_core[3], "Our core: x 2");
	EXPECT_EQ(colour_of("2"), text::text_colour::green);
	std::vector<dcon::core_id> cores(c.core_of_province(arnholt).begin(), c.core_of_province(arnholt).end());
	for(auto k : cores)
		c.delete_core(k);
	auto const besieged = tip(arnholt, 15);
	ASSERT_EQ(besieged.size(), 4u);
	EXPECT_EQ(besieged[3], "Under siege: x 2");
	EXPECT_EQ(colour_of("2"), text::text_colour::red);
	auto const fort = dcon::province_building_type_key(uint8_t(economy::province_building_type::fort));
	c.province.building_level.get(arnholt, fort) = 1;
	localised("mapmode_tooltip_can_build_fort", "Can build");
	for(auto const& l : tip(arnholt, 24))
		EXPECT_EQ(l.find("Can build"), std::string::npos); // never in an occupied province
	c.province.siege_progress[arnholt] = 0.0f;

	// Held by rebels and no nation: the rebels' flag and the faction's name.
	auto const type = c.create_rebel_type();
	localised("band_of_rebels", "Hill Band");
	c.rebel_type.name[type] = s().find_key("band_of_rebels");
	c.rebel_faction.type[rebels_faction] = type;
	c.province_control_set_nation(dcon::province_control_id(arnholt), arn);
	c.province_set_rebel_faction(arnholt, rebels_faction);
	EXPECT_EQ(tip(arnholt, 2), (lines{header[0], "[flag] Hill Band"}));

	// A great power's sphere line is all the sphere mode says.
	localised("sphere_of_infl_great_power", "Great power $country$");
	c.nation.is_great_power.set(arn, true);
	EXPECT_EQ(tip(arnholt, 14), (lines{header[0], "Great power Arnland"}));

	// Every identity with a core is listed under the claims heading.
	localised("following_have_claims", "Claims");
	auto identity = [&](dcon::nation_id n) {
		return dcon::national_identity_id(dcon::national_identity_id::value_base_t(c.identity_holder_of_nation(n).value));
	};
	c.create_core(arnholt, identity(arn));
	c.create_core(arnholt, identity(cor));
	ASSERT_EQ(c.core_of_province(arnholt).size(), 2u);
	auto const diplomatic = tip(arnholt, 4);
	auto const heading = std::find(diplomatic.begin(), diplomatic.end(), "Claims");
	ASSERT_NE(heading, diplomatic.end());
	EXPECT_EQ(size_t(diplomatic.end() - heading - 1), c.core_of_province(arnholt).size());
}

TEST_F(province_tooltip, the_diplomatic_view_is_the_selected_owners) {
	auto& c = s().container;
	localised("following_have_claims", "Claims");
	auto const cor = nation_of("COR");
	dcon::province_id cor_province;
	for(auto p : c.province_range())
		if(owner(p) == cor)
			cor_province = p;
	ASSERT_TRUE(cor_province);
	c.nation.is_great_power.set(cor, true);
	// Seen from the local player (not a great power, no overlord either way): the claims follow.
	auto const own_view = tip(arnholt, 4);
	ASSERT_GE(own_view.size(), 2u);
	EXPECT_EQ(own_view[1], "Claims");
	// Seen from the great power owning the selected province: Arnland and its influence level.
	s().map_view.selected_province = cor_province;
	auto const gp_view = tip(arnholt, 4);
	ASSERT_GE(gp_view.size(), 3u);
	EXPECT_EQ(gp_view[1], "Arnland: " + text::get_influence_level_name(s(), nations::get_influence_level(s(), cor, arn)));
	EXPECT_EQ(gp_view[2], "Claims");
}

TEST_F(province_tooltip, naval_base_capacity_doubles_with_each_level) {
	auto& c = s().container;
	auto const port = dcon::province_id{5};
	ASSERT_TRUE(c.province.is_coast.get(port));
	auto const holder = owner(port);
	ASSERT_TRUE(holder);
	localised("mapmode_naval_tooltip_level", "Level $lvl$");
	localised("mapmode_naval_tooltip_cap", "Cap $cap$");
	localised("mapmode_naval_tooltip_no_base", "No base");
	EXPECT_EQ(tip(port, 22).size(), 1u); // another nation's port: the header alone
	s().local_player_nation = holder;
	auto const naval = dcon::province_building_type_key(uint8_t(economy::province_building_type::naval_base));
	for(auto m : c.abstract_state_membership_of_state(c.province_get_state(port)))
		c.province.building_level.get(dcon::province_id(m), naval) = 0;
	EXPECT_EQ(tip(port, 22)[1], "No base");
	s().defines.naval_base_supply_score_base = 10.0f;
	struct row {
		uint8_t level;
		char const* cap;
	};
	for(auto const& r : {row{1, "Cap 10"}, row{3, "Cap 40"}, row{200, "Cap 9223372036854775807"}}) {
		c.province.building_level.get(port, naval) = r.level;
		auto const l = tip(port, 22);
		ASSERT_GE(l.size(), 3u);
		EXPECT_EQ(l[1], "Level " + std::to_string(r.level));
		EXPECT_EQ(l[2], r.cap) << int(r.level);
	}
}

TEST_F(province_tooltip, ten_cultures_are_listed_and_the_rest_from_one_person) {
	localised("mapmode_tooltip_culture_majorities", "Cultures of $prov$");
	localised("mapmode_tooltip_culture_minorities", "Others $x$");
	auto& c = s().container;
	while(c.culture_size() < 11) {
		auto const k = c.create_culture();
		c.culture.name[k] = s().add_key_utf8("culture_" + std::to_string(k.index()));
	}
	for(auto k : c.culture_range())
		localised(s().to_string_view(c.culture.name[k]), "C" + std::to_string(k.index()));
	dcon::size_arrays(s(), {dcon::array_key::culture, dcon::array_key::demographic_key});
	std::vector<dcon::pop_id> pops;
	for(auto pl : c.pop_location_of_province(arnholt))
		pops.push_back(dcon::pop_id(pl));
	while(pops.size() < 11) {
		auto const pop = c.create_pop();
		c.pop.poptype[pop] = c.pop.poptype[pops[0]];
		c.pop_set_province(pop, arnholt);
		pops.push_back(pop);
	}
	auto const primary = c.nation.primary_culture[arn];
	ASSERT_TRUE(primary);
	// Pop i holds culture i (culture 10 only when eleven are asked for); culture i has 100 + i
	// people, the last one `rest`.
	auto setup = [&](size_t cultures, float rest) {
		float total = 0.0f;
		for(size_t i = 0; i < pops.size(); ++i) {
			auto const k = dcon::culture_id(dcon::culture_id::value_base_t(i < cultures ? i + 1 : 1));
			c.pop.culture[pops[i]] = k;
		}
		for(auto k : c.culture_range()) {
			float const v = size_t(k.index()) < 10 ? 100.0f + float(k.index()) : rest;
			demographic(arnholt, demographics::to_key(s(), k)) = v;
			total += v;
		}
		demographic(arnholt, demographics::total) = total;
	};
	setup(10, 0.0f);
	auto ten = tip(arnholt, 13);
	ASSERT_EQ(ten.size(), 12u); // header, heading, ten cultures
	EXPECT_EQ(ten[1], "Cultures of Arnholt");
	EXPECT_EQ(ten[2], "C9 (" + text::format_float(109.0f / 1045.0f * 100.0f, 2) + "%)"); // largest first
	EXPECT_EQ(ten[11], "C0 (" + text::format_float(100.0f / 1045.0f * 100.0f, 2) + "%)");
	auto const shown = text::format_float(float(primary.index() + 100) / 1045.0f * 100.0f, 2) + "%";
	EXPECT_EQ(colour_of(shown), text::text_colour::green); // the owner's own culture

	setup(11, 0.5f);
	EXPECT_EQ(tip(arnholt, 13).size(), 12u); // half a person is no line
	setup(11, 50.0f);
	auto eleven = tip(arnholt, 13);
	ASSERT_EQ(eleven.size(), 13u);
	EXPECT_EQ(eleven[12], "Others 4%"); // 50 of 1095

	// A culture whose sum is not a number goes last and shows no share.
	setup(10, 0.0f);
	demographic(arnholt, demographics::to_key(s(), dcon::culture_id(dcon::culture_id::value_base_t(10)))) = std::numeric_limits<float>::quiet_NaN();
	demographic(arnholt, demographics::total) = 1000.0f;
	auto with_nan = tip(arnholt, 13);
	ASSERT_EQ(with_nan.size(), 12u);
	EXPECT_EQ(with_nan[11], "C9 (0.00%)");
}

} // namespace

namespace {

// The ideology and issue modes list what the province holds, largest first with its share, ties in
// id order; the issues stop at five.
TEST_F(province_tooltip, ideologies_and_issues_largest_first_and_at_most_five_issues) {
	localised("mapmode_tooltip_dominant_ideology", "Ideologies of $prov$");
	localised("mapmode_tooltip_dominant_issues", "Issues of $prov$");
	auto& c = s().container;
	while(c.issue_option_size() < 7)
		(void)c.create_issue_option();
	while(c.ideology_size() < 3)
		(void)c.create_ideology();
	dcon::size_arrays(s(), {dcon::array_key::issue_option, dcon::array_key::ideology, dcon::array_key::demographic_key});
	for(auto i : c.issue_option_range()) {
		c.issue_option.name[i] = s().add_key_utf8("issue_" + std::to_string(i.index()));
		localised("issue_" + std::to_string(i.index()), "I" + std::to_string(i.index()));
	}
	for(auto i : c.ideology_range()) {
		c.ideology.name[i] = s().add_key_utf8("ideology_" + std::to_string(i.index()));
		localised("ideology_" + std::to_string(i.index()), "D" + std::to_string(i.index()));
	}
	demographic(arnholt, demographics::total) = 1000.0f;
	auto pct = [](float v) { return text::format_float(v / 1000.0f * 100.0f, 2) + "%"; };
	// Issues 0-6: 10, 70, 0, 40, 40, 20, 30 people, any others none; those with none are left out, 40
	// and 40 keep id order.
	float const issue_people[] = { 10.0f, 70.0f, 0.0f, 40.0f, 40.0f, 20.0f, 30.0f };
	for(auto i : c.issue_option_range())
		demographic(arnholt, demographics::to_key(s(), i)) = i.index() < 7 ? issue_people[i.index()] : 0.0f;
	auto const issues = tip(arnholt, 32);
	ASSERT_EQ(issues.size(), 7u); // header, heading, five issues
	EXPECT_EQ(issues[1], "Issues of Arnholt");
	EXPECT_EQ(issues[2], "I1 (" + pct(70.0f) + ")");
	EXPECT_EQ(issues[3], "I3 (" + pct(40.0f) + ")");
	EXPECT_EQ(issues[4], "I4 (" + pct(40.0f) + ")");
	EXPECT_EQ(issues[5], "I6 (" + pct(30.0f) + ")");
	EXPECT_EQ(issues[6], "I5 (" + pct(20.0f) + ")");

	float const ideology_people[] = { 5.0f, 0.0f, 600.0f };
	for(auto i : c.ideology_range())
		demographic(arnholt, demographics::to_key(s(), i)) = i.index() < 3 ? ideology_people[i.index()] : 0.0f;
	auto const ideologies = tip(arnholt, 25);
	ASSERT_EQ(ideologies.size(), 4u); // header, heading, the two held
	EXPECT_EQ(ideologies[1], "Ideologies of Arnholt");
	EXPECT_EQ(ideologies[2], "D2 (" + pct(600.0f) + ")");
	EXPECT_EQ(ideologies[3], "D0 (" + pct(5.0f) + ")");
}

} // namespace

} // namespace map_tooltips_province_tooltip_test
