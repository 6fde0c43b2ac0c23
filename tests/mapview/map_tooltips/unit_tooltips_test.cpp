// The tooltips of army and navy icons on the fixture world: the counts by kind, the standing and
// moving lines, a unit whose arrival date has no path, the rebels' flag and name, the navy's
// strength figures, the supply cost and a missing text.
#include "mapview/map_tooltips/unit_tooltips.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamerules/rebels/rebels.hpp"
#include "tests/mapview/map_tooltips/tooltip_world.hpp"

namespace map_tooltips_unit_tooltips_test {

namespace {

class unit_tooltips : public tooltip_test::world {
protected:
	void SetUp() override {
		tooltip_test::world::SetUp();
		arn = nation_of("ARN");
		ASSERT_TRUE(arn);
	}
	// A unit type of this kind appended to the definitions.
	dcon::unit_type_id type_of_kind(military::unit_type kind, float supply = 1.0f) {
		military::unit_definition d;
		d.type = kind;
		d.supply_consumption = supply;
		d.is_land = kind != military::unit_type::big_ship && kind != military::unit_type::light_ship &&
			kind != military::unit_type::transport;
		auto& defs = s().military_definitions.unit_definitions;
		defs.push_back(d);
		return dcon::unit_type_id(dcon::unit_type_id::value_base_t(defs.size()));
	}
	dcon::army_id army(std::vector<military::unit_type> const& kinds, dcon::nation_id owner) {
		auto& c = s().container;
		auto const a = c.create_army();
		if(owner)
			c.army_control_set_controller(dcon::army_control_id(a), owner);
		c.army_set_location(a, dcon::province_id{1});
		for(auto k : kinds) {
			auto const r = c.create_regiment();
			c.regiment.type[r] = type_of_kind(k);
			c.regiment.strength[r] = 1.0f;
			c.regiment_set_army(r, a);
		}
		return a;
	}
	dcon::navy_id navy(std::vector<military::unit_type> const& kinds) {
		auto& c = s().container;
		auto const v = c.create_navy();
		c.navy_set_controller(v, arn);
		for(auto k : kinds) {
			auto const sh = c.create_ship();
			c.ship.type[sh] = type_of_kind(k);
			c.ship_set_navy(sh, v);
		}
		return v;
	}
	dcon::nation_id arn;
};

TEST_F(unit_tooltips, counts_by_kind) {
	using k = military::unit_type;
	auto const a = army({k::infantry, k::infantry, k::cavalry, k::infantry, k::support, k::cavalry, k::special}, arn);
	auto const ca = map::count_army_regiments_by_kind(s(), a);
	EXPECT_EQ(ca.first, 3);
	EXPECT_EQ(ca.second, 2);
	EXPECT_EQ(ca.third, 2);
	// Ship kinds in an army and land kinds in a navy are not counted.
	auto const v = navy({k::big_ship, k::light_ship, k::transport, k::light_ship, k::infantry});
	auto const cv = map::count_navy_ships_by_kind(s(), v);
	EXPECT_EQ(cv.first, 1);
	EXPECT_EQ(cv.second, 2);
	EXPECT_EQ(cv.third, 1);
	auto const ships_only = map::count_army_regiments_by_kind(s(), army({k::big_ship, k::transport}, arn));
	EXPECT_EQ(ships_only.first + ships_only.second + ships_only.third, 0);
}

TEST_F(unit_tooltips, standing_moving_and_a_date_without_a_path) {
	localised("unit_standing_text", "$m$ $n$ $x$ $y$ standing");
	localised("unit_moving_text", "$n$ $x$ $y$ to $prov$");
	using k = military::unit_type;
	auto& c = s().container;
	auto const a = army({k::infantry, k::cavalry, k::support}, arn);

	auto standing = lines_of([&](auto& w) { map::unit_tooltip(s(), w, a); });
	ASSERT_EQ(standing.size(), 1u);
	EXPECT_EQ(standing[0], "[flag][icon] 1 1 1 standing");

	dcon::province_id const path[] = {dcon::province_id{2}, dcon::province_id{1}};
	c.army.path.assign(a, std::span<dcon::province_id const>(path));
	c.army.arrival_time[a] = sys::date{5};
	auto moving = lines_of([&](auto& w) { map::unit_tooltip(s(), w, a); });
	ASSERT_EQ(moving.size(), 1u);
	EXPECT_EQ(moving[0], "[flag]1 1 1 to Arnholt"); // the last province of the path is entered next

	// A loaded save may pair an arrival date with an empty path: the unit is shown standing.
	c.army.path.assign(a, std::span<dcon::province_id const>{});
	auto damaged = lines_of([&](auto& w) { map::unit_tooltip(s(), w, a); });
	ASSERT_EQ(damaged.size(), 1u);
	EXPECT_EQ(damaged[0], "[flag][icon] 1 1 1 standing");
}

TEST_F(unit_tooltips, rebels_show_their_flag_and_name_and_a_navy_its_fixed_strength) {
	localised("unit_standing_text", "$attunit$/$defunit$");
	using k = military::unit_type;
	auto& c = s().container;
	auto const a = army({k::infantry}, dcon::nation_id{});
	auto const f = c.create_rebel_faction();
	auto const type = c.create_rebel_type();
	localised("band_of_rebels", "Hill Band");
	c.rebel_type.name[type] = s().find_key("band_of_rebels");
	c.rebel_faction.type[f] = type;
	c.army_rebel_control_set_controller(dcon::army_rebel_control_id(a), f);
	auto rebel_lines = lines_of([&](auto& w) { map::unit_tooltip(s(), w, a); });
	ASSERT_EQ(layout.chunks.size() >= 2, true);
	EXPECT_EQ(std::get<text::flag_icon>(layout.chunks[0].source).identity, s().national_definitions.rebel_id);
	ASSERT_EQ(rebel::rebel_name(s(), f), "Hill Band");
	EXPECT_EQ(rebel_lines[0].rfind("[flag]Hill Band", 0), 0u) << rebel_lines[0];
	EXPECT_EQ(colour_of("Hill Band"), text::text_colour::white);

	auto const v = navy({k::big_ship});
	auto navy_lines = lines_of([&](auto& w) { map::unit_tooltip(s(), w, v); });
	ASSERT_EQ(navy_lines.size(), 1u);
	EXPECT_EQ(navy_lines[0], "[flag]1.0/1.0");
}

TEST_F(unit_tooltips, supply_cost_uses_base_prices_and_a_floor_on_the_modifier) {
	localised("unit_standing_text", "$cost$");
	auto& c = s().container;
	auto const g = dcon::commodity_id{1};
	c.commodity.cost[g] = 2.0f;
	auto const t = type_of_kind(military::unit_type::infantry, 3.0f);
	auto& d = s().military_definitions.unit_definitions[size_t(t.index())];
	d.supply_cost.commodity_type[0] = uint8_t(g.value);
	d.supply_cost.commodity_amounts[0] = 5.0f;
	auto const a = c.create_army();
	c.army_control_set_controller(dcon::army_control_id(a), arn);
	for(int i = 0; i < 2; ++i) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = t;
		c.regiment_set_army(r, a);
	}
	struct row {
		float modifier;
		std::string shown;
	};
	// 2 regiments (their own consumption, as the type is new to the nation's table) x 3 consumption x 5 goods x 2.0 base price x max(1 + modifier, 0.01).
	for(auto const& r : {row{0.0f, "60.0 \xC2\xA3"}, row{-0.5f, "30.0 \xC2\xA3"}, row{-1.5f, "0.60 \xC2\xA3"}}) {
		c.nation.modifier_values.get(arn, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::supply_consumption))) = r.modifier;
		auto l = lines_of([&](auto& w) { map::unit_tooltip(s(), w, a); });
		ASSERT_EQ(l.size(), 1u);
		EXPECT_EQ(l[0], "[flag]" + r.shown) << r.modifier;
	}
}

TEST_F(unit_tooltips, without_the_game_s_text_the_program_s_shows) {
	auto const a = army({military::unit_type::infantry}, arn);
	auto l = lines_of([&](auto& w) { map::unit_tooltip(s(), w, a); });
	ASSERT_EQ(l.size(), 1u);
	EXPECT_EQ(l[0], "[flag]Standing still");
}

} // namespace

} // namespace map_tooltips_unit_tooltips_test
