// The console's cheats run through the one dispatch: their effects on the war-test world, the nation
// fields that stand for the source when 0, the switches, and the guards on population and date.
#include <gtest/gtest.h>
#include "core/network/network_state.hpp"

#include "gamerules/economy/economy.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "commands/cheats.hpp"
#include "commands/command_table.hpp"
#include "tests/gamerules/military/war_world.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace cheats_test {

namespace {

using namespace war_test;
using command::command_type;

struct cheats : ::testing::Test {
	world w;
	sys::state& s = w.state();
	dcon::data_container& c = w.con();
	dcon::invention_id invention;

	cheats() {
		// The treasury is the stockpile of the money commodity: the world needs it before the
		// per-commodity columns are sized.
		while(c.commodity_size() <= economy::money.index())
			(void)c.create_commodity();
		invention = c.create_invention();
		dcon::size_all_arrays(s);
	}

	void run(command::command_record const& r) {
		command::execute_command(s, r);
	}
	template<typename P>
	void run(command_type t, dcon::nation_id source, P const& payload) {
		run(command::make_record(t, source, payload));
	}
	void run(command_type t, dcon::nation_id source) {
		run(command::make_record(t, source));
	}
	dcon::pop_id add_pop(int32_t province, float size) {
		auto const q = c.create_pop();
		c.pop_set_province(q, prov(province));
		c.pop.size[q] = size;
		return q;
	}
	void set_total_population(dcon::nation_id n, float total) {
		c.nation.demographics.get(n, demographics::key(demographics::total)) = total;
	}
};

// Each amount cheat adds to its own column of the named nation, or of the source when the nation
// field is 0, and leaves the other nation alone.
TEST_F(cheats, amount_cheats_add_to_the_named_nation_or_the_source) {
	struct column_case {
		char const* name;
		command_type type;
		std::function<float&(dcon::nation_id)> column;
	};
	std::vector<column_case> const cases = {
		{"diplomatic points", command_type::cheat_add_diplomatic_points,
			[&](dcon::nation_id n) -> float& { return c.nation.diplomatic_points[n]; }},
		{"money", command_type::cheat_add_money,
			[&](dcon::nation_id n) -> float& { return c.nation.stockpiles.get(n, economy::money); }},
		{"research points", command_type::cheat_add_research_points,
			[&](dcon::nation_id n) -> float& { return c.nation.research_points[n]; }},
		{"cb progress", command_type::cheat_add_cb_progress,
			[&](dcon::nation_id n) -> float& { return c.nation.constructing_cb_progress[n]; }},
		{"infamy", command_type::cheat_add_infamy, [&](dcon::nation_id n) -> float& { return c.nation.infamy[n]; }},
		{"prestige", command_type::cheat_add_prestige,
			[&](dcon::nation_id n) -> float& { return c.nation.prestige[n]; }},
	};
	for(auto const& t : cases) {
		SCOPED_TRACE(t.name);
		t.column(nation(0)) = 10.0f;
		t.column(nation(1)) = 3.0f;
		// Named nation: only nation 1 moves.
		run(t.type, nation(0), command::cheat_amount_nation_data{2.5f, nation(1)});
		EXPECT_EQ(t.column(nation(1)), 5.5f);
		EXPECT_EQ(t.column(nation(0)), 10.0f);
		// Nation 0: the source receives it.
		run(t.type, nation(0), command::cheat_amount_nation_data{-4.0f, {}});
		EXPECT_EQ(t.column(nation(0)), 6.0f);
		EXPECT_EQ(t.column(nation(1)), 5.5f);
		// A malformed record changes nothing: an amount that is no number, a nation id past the rows.
		run(t.type, nation(0), command::cheat_amount_nation_data{std::nanf(""), {}});
		run(t.type, nation(0), command::cheat_amount_nation_data{1.0f, dcon::nation_id::from_index(500)});
		run(t.type, nation(0), command::cheat_amount_nation_data{std::numeric_limits<float>::infinity(), nation(1)});
		// Source 0 (an observer) may not cheat.
		run(t.type, dcon::nation_id{}, command::cheat_amount_nation_data{1.0f, nation(1)});
		EXPECT_EQ(t.column(nation(0)), 6.0f);
		EXPECT_EQ(t.column(nation(1)), 5.5f);
	}
}

// Every game-wide switch flips on its own toggle, and only that switch.
TEST_F(cheats, toggles_flip_their_switch_and_no_other) {
	struct toggle_case {
		command_type type;
		uint8_t sys::console_cheats::*member;
	};
	using cc = sys::console_cheats;
	toggle_case const cases[] = {
		{command_type::cheat_toggle_instant_army, &cc::instant_army},
		{command_type::cheat_toggle_instant_industry, &cc::instant_industry},
		{command_type::cheat_toggle_instant_navy, &cc::instant_navy},
		{command_type::cheat_toggle_always_allow_wargoals, &cc::always_allow_wargoals},
		{command_type::cheat_toggle_always_allow_reforms, &cc::always_allow_reforms},
		{command_type::cheat_toggle_always_accept_deals, &cc::always_accept_deals},
		{command_type::cheat_toggle_always_allow_decisions, &cc::always_allow_decisions},
		{command_type::cheat_toggle_always_display_decisions, &cc::always_display_decisions},
	};
	for(auto const& t : cases) {
		SCOPED_TRACE(command::type_name(uint8_t(t.type)));
		run(t.type, nation(2));
		for(auto const& other : cases)
			EXPECT_EQ(s.console_cheats.*other.member, &other == &t ? 1 : 0);
		run(t.type, nation(2));
		for(auto const& other : cases)
			EXPECT_EQ(s.console_cheats.*other.member, 0);
	}
}

TEST_F(cheats, instant_research_list_keeps_the_order_of_the_others) {
	auto const& list = s.console_cheats.instant_research_nations;
	using v = std::vector<dcon::nation_id>;
	run(command_type::cheat_toggle_instant_research, nation(0));
	run(command_type::cheat_toggle_instant_research, nation(2));
	run(command_type::cheat_toggle_instant_research, nation(1));
	EXPECT_EQ(list, (v{nation(0), nation(2), nation(1)}));
	run(command_type::cheat_toggle_instant_research, nation(2));
	EXPECT_EQ(list, (v{nation(0), nation(1)}));
	run(command_type::cheat_toggle_instant_research, nation(2));
	EXPECT_EQ(list, (v{nation(0), nation(1), nation(2)}));
	// Twice for the same nation: as before.
	run(command_type::cheat_toggle_instant_research, nation(4));
	run(command_type::cheat_toggle_instant_research, nation(4));
	EXPECT_EQ(list, (v{nation(0), nation(1), nation(2)}));
}

// The amount is spread over the source's pops by their share of its total, each part rounded up.
TEST_F(cheats, add_population_spreads_the_amount_by_pop_size) {
	// Nation 0 owns provinces 0 to 2; nation 1 owns 3.
	dcon::pop_id even[4] = {add_pop(0, 500.0f), add_pop(1, 500.0f), add_pop(1, 500.0f), add_pop(2, 500.0f)};
	auto const elsewhere = add_pop(3, 500.0f);
	set_total_population(nation(0), 2000.0f);
	run(command_type::cheat_add_population, nation(0), command::cheat_number_data{1000});
	for(auto q : even)
		EXPECT_EQ(c.pop.size[q], 750.0f);
	EXPECT_EQ(c.pop.size[elsewhere], 500.0f);

	// Uneven shares round up: 10 × 300 / 400 = 7.5 -> 8, 10 × 100 / 400 = 2.5 -> 3; and a negative
	// amount rounds towards zero: -10 × 300 / 400 = -7.5 -> -7.
	auto const big = add_pop(9, 300.0f);
	auto const small = add_pop(10, 100.0f);
	set_total_population(nation(4), 400.0f);
	run(command_type::cheat_add_population, nation(4), command::cheat_number_data{10});
	EXPECT_EQ(c.pop.size[big], 308.0f);
	EXPECT_EQ(c.pop.size[small], 103.0f);
	set_total_population(nation(4), 400.0f);
	run(command_type::cheat_add_population, nation(4), command::cheat_number_data{-10});
	EXPECT_EQ(c.pop.size[big], 301.0f);
}

// A nation whose total population is zero (or not yet counted) has nothing to spread the amount
// over: its pops stay as they are rather than becoming infinite or NaN.
TEST_F(cheats, add_population_with_zero_total_changes_nothing) {
	auto const q = add_pop(4, 250.0f);
	for(float total : {0.0f, -1.0f}) {
		set_total_population(nation(1), total);
		run(command_type::cheat_add_population, nation(1), command::cheat_number_data{1000});
		EXPECT_EQ(c.pop.size[q], 250.0f);
	}
}

// The date moves either way but never before the first day.
TEST_F(cheats, add_days_moves_the_date_and_stops_at_the_first_day) {
	struct day_case {
		uint32_t from;
		int32_t days;
		uint32_t to;
	} const cases[] = {
		{1000, 5, 1005},
		{1000, -10, 990},
		{1000, -999, 1},
		{1000, -1000, 1},
		{1000, -5000, 1},
		{1000, std::numeric_limits<int32_t>::min(), 1},
		{std::numeric_limits<uint32_t>::max() - 2, 10, std::numeric_limits<uint32_t>::max()},
	};
	for(auto const& t : cases) {
		s.current_date = sys::date(t.from);
		run(command_type::cheat_add_days, nation(0), command::cheat_number_data{t.days});
		EXPECT_EQ(s.current_date.to_raw_value(), t.to) << t.from << " + " << t.days;
	}
}

TEST_F(cheats, militancy_goes_to_every_pop_in_the_source_provinces_unclamped) {
	auto const own = add_pop(0, 100.0f);
	auto const own2 = add_pop(2, 100.0f);
	auto const other = add_pop(3, 100.0f);
	c.pop.militancy[own] = 9.0f;
	c.pop.militancy[own2] = 1.0f;
	c.pop.militancy[other] = 2.0f;
	run(command_type::cheat_add_militancy, nation(0), command::cheat_amount_data{4.0f});
	EXPECT_EQ(c.pop.militancy[own], 13.0f);
	EXPECT_EQ(c.pop.militancy[own2], 5.0f);
	EXPECT_EQ(c.pop.militancy[other], 2.0f);
}

TEST_F(cheats, province_owner_and_controller_move_to_the_named_nation_or_the_source) {
	run(command_type::cheat_change_province_owner, nation(0), command::cheat_province_nation_data{prov(3), nation(2)});
	EXPECT_EQ(c.province_ownership.nation[prov(3)], nation(2));
	run(command_type::cheat_change_province_owner, nation(0), command::cheat_province_nation_data{prov(4), {}});
	EXPECT_EQ(c.province_ownership.nation[prov(4)], nation(0));
	EXPECT_EQ(c.province_ownership.nation[prov(5)], nation(1));

	run(command_type::cheat_change_province_controller, nation(4),
		command::cheat_province_nation_data{prov(6), {}});
	EXPECT_EQ(c.province_control.nation[prov(6)], nation(4));
	EXPECT_EQ(c.province_ownership.nation[prov(6)], nation(2));

	// Province 0 is no province: refused before anything runs.
	run(command_type::cheat_change_province_owner, nation(0), command::cheat_province_nation_data{{}, nation(2)});
	EXPECT_EQ(c.province_ownership.nation[prov(0)], nation(0));
}

TEST_F(cheats, switch_nation_moves_the_player_to_an_unplayed_nation) {
	c.nation.is_player_controlled.set(nation(0), true);
	c.nation.is_player_controlled.set(nation(1), true);
	s.local_player_nation = nation(0);
	auto const identity = [](int32_t i) { return dcon::national_identity_id::from_index(i); };

	// Refused: a nation another player holds, and the source's own nation.
	EXPECT_FALSE(command::can_cheat_switch_nation(s, nation(0), { identity(1) }));
	EXPECT_FALSE(command::can_cheat_switch_nation(s, nation(0), { identity(0) }));
	run(command_type::cheat_switch_nation, nation(0), command::cheat_identity_data{identity(1)});
	EXPECT_EQ(s.local_player_nation, nation(0));
	EXPECT_TRUE(c.nation.is_player_controlled.get(nation(0)));

	network::name_block name{};
	name[0] = 'A';
	name[1] = 'd';
	s.network_data.player_names[nation(0)] = name;
	EXPECT_TRUE(command::can_cheat_switch_nation(s, nation(0), { identity(2) }));
	run(command_type::cheat_switch_nation, nation(0), command::cheat_identity_data{identity(2)});
	EXPECT_EQ(s.local_player_nation, nation(2));
	// The player's name goes with the player.
	ASSERT_EQ(s.network_data.player_names.count(nation(2)), 1u);
	EXPECT_EQ(s.network_data.player_names.at(nation(2)), name);
	EXPECT_FALSE(c.nation.is_player_controlled.get(nation(0)));
	EXPECT_TRUE(c.nation.is_player_controlled.get(nation(2)));
	EXPECT_TRUE(c.nation.is_player_controlled.get(nation(1)));

	// Another machine's player switching leaves this machine's nation alone.
	run(command_type::cheat_switch_nation, nation(1), command::cheat_identity_data{identity(4)});
	EXPECT_EQ(s.local_player_nation, nation(2));
	EXPECT_FALSE(c.nation.is_player_controlled.get(nation(1)));
	EXPECT_TRUE(c.nation.is_player_controlled.get(nation(4)));
}

TEST_F(cheats, switch_nation_gives_an_observer_the_nation) {
	// A game where the computer plays every nation: the console's switch comes from nation 0.
	s.local_player_nation = dcon::nation_id{};
	auto const identity = dcon::national_identity_id::from_index(3);
	ASSERT_EQ(c.national_identity_get_holder(identity), nation(3));
	run(command_type::cheat_switch_nation, dcon::nation_id{}, command::cheat_identity_data{identity});
	EXPECT_EQ(s.local_player_nation, nation(3));
	EXPECT_TRUE(c.nation.is_player_controlled.get(nation(3)));
}

TEST_F(cheats, nation_flags_alliance_and_core_toggles) {
	run(command_type::cheat_westernize, nation(3));
	EXPECT_TRUE(c.nation.is_civilized.get(nation(3)));
	EXPECT_FALSE(c.nation.is_civilized.get(nation(2)));
	run(command_type::cheat_unwesternize, nation(3));
	EXPECT_FALSE(c.nation.is_civilized.get(nation(3)));

	run(command_type::cheat_toggle_ai, nation(0), command::cheat_nation_data{nation(4)});
	EXPECT_TRUE(c.nation.is_player_controlled.get(nation(4)));
	run(command_type::cheat_toggle_ai, nation(4), command::cheat_nation_data{});
	EXPECT_FALSE(c.nation.is_player_controlled.get(nation(4)));

	run(command_type::cheat_force_alliance, nation(0), command::cheat_nation_data{nation(4)});
	EXPECT_TRUE(nations::are_allied(s, nation(0), nation(4)));
	EXPECT_FALSE(nations::are_allied(s, nation(0), nation(1)));

	// Nation 2 holds identity 2: a core of it in province 0 appears, then goes.
	auto const identity = dcon::national_identity_id::from_index(2);
	run(command_type::cheat_toggle_core, nation(0), command::cheat_province_nation_data{prov(0), nation(2)});
	EXPECT_TRUE(c.find_core(prov(0), identity));
	run(command_type::cheat_toggle_core, nation(0), command::cheat_province_nation_data{prov(0), nation(2)});
	EXPECT_FALSE(c.find_core(prov(0), identity));
	// Nation 0 stands for the source: identity 0's core in its own province marks it as a core.
	run(command_type::cheat_toggle_core, nation(0), command::cheat_province_nation_data{prov(1), {}});
	EXPECT_TRUE(c.find_core(prov(1), dcon::national_identity_id::from_index(0)));
	EXPECT_TRUE(c.province.is_owner_core.get(prov(1)));
}

// Each of the source's building constructions is paid twice over, so that it completes when
// constructions are next resolved; others' constructions stay as they are.
TEST_F(cheats, complete_constructions_pays_the_source_constructions_twice_over) {
	auto& fort = s.economy_definitions.building_definitions[size_t(economy::province_building_type::fort)];
	fort.cost.commodity_type[0] = 2;
	fort.cost.commodity_amounts[0] = 30.0f;
	fort.cost.commodity_type[1] = 3;
	fort.cost.commodity_amounts[1] = 4.5f;
	auto const mine = c.create_province_building_construction(prov(0), nation(0));
	c.province_building_construction.type[mine] = uint8_t(economy::province_building_type::fort);
	c.province_building_construction.purchased_goods[mine].commodity_amounts[0] = 7.0f;
	auto const odd = c.create_province_building_construction(prov(1), nation(0));
	c.province_building_construction.type[odd] = 200; // no such building kind
	auto const theirs = c.create_province_building_construction(prov(3), nation(1));
	c.province_building_construction.type[theirs] = uint8_t(economy::province_building_type::fort);

	run(command_type::cheat_complete_constructions, nation(0));
	auto const& bought = c.province_building_construction.purchased_goods[mine].commodity_amounts;
	EXPECT_EQ(bought[0], 60.0f);
	EXPECT_EQ(bought[1], 9.0f);
	EXPECT_EQ(bought[2], 0.0f);
	EXPECT_EQ(c.province_building_construction.purchased_goods[odd].commodity_amounts[0], 0.0f);
	EXPECT_EQ(c.province_building_construction.purchased_goods[theirs].commodity_amounts[0], 0.0f);
}

TEST_F(cheats, auto_choice_is_set_and_cleared_on_every_event_kind) {
	auto const ne = c.create_national_event();
	auto const fne = c.create_free_national_event();
	auto const pe = c.create_provincial_event();
	auto const fpe = c.create_free_provincial_event();
	auto const all = [&] {
		return std::vector<int>{c.national_event.auto_choice[ne], c.free_national_event.auto_choice[fne],
			c.provincial_event.auto_choice[pe], c.free_provincial_event.auto_choice[fpe]};
	};
	run(command_type::cheat_set_auto_choice_all, nation(0));
	EXPECT_EQ(all(), (std::vector<int>{1, 1, 1, 1}));
	run(command_type::cheat_clear_auto_choice_all, nation(0));
	EXPECT_EQ(all(), (std::vector<int>{0, 0, 0, 0}));
}

// The first free national event (in id order) with the number fires for the nation, with today as
// the first random value and (nation id - 1) XOR the number as the second.
TEST_F(cheats, fire_event_fires_the_first_event_with_the_number) {
	auto const make_event = [&](uint32_t legacy) {
		auto const e = c.create_free_national_event();
		c.free_national_event.name[e] = dcon::text_key(1);
		c.free_national_event.legacy_id[e] = legacy;
		return e;
	};
	(void)make_event(5);
	auto const first = make_event(77);
	(void)make_event(77);
	// Player-run nations keep the event pending, which shows what fired, for whom and with what.
	c.nation.is_player_controlled.set(nation(1), true);
	c.nation.is_player_controlled.set(nation(2), true);
	auto const& pending = s.pending_free_national_events;

	run(command_type::cheat_fire_event, nation(1), command::cheat_number_data{77});
	ASSERT_EQ(pending.size(), 1u);
	EXPECT_EQ(pending[0].e, first);
	EXPECT_EQ(pending[0].n, nation(1));
	EXPECT_EQ(pending[0].r_lo, 1000u);
	EXPECT_EQ(pending[0].r_hi, (1u ^ 77u) + 1u); // the pending record keeps the second value plus one

	run(command_type::cheat_fire_event_for_nation, nation(1), command::cheat_number_nation_data{77, nation(2)});
	ASSERT_EQ(pending.size(), 2u);
	EXPECT_EQ(pending[1].n, nation(2));
	EXPECT_EQ(pending[1].r_hi, (2u ^ 77u) + 1u);

	// No event with the number, or no nation named: nothing fires.
	run(command_type::cheat_fire_event, nation(1), command::cheat_number_data{78});
	run(command_type::cheat_fire_event_for_nation, nation(1), command::cheat_number_nation_data{77, {}});
	EXPECT_EQ(pending.size(), 2u);
}

// The crisis cheat chooses the most tense flashpoint at peace, else the first flashpoint of a minor
// power at peace, and raises its tension so far that the crisis rules start a crisis over it.
TEST_F(cheats, start_crisis_picks_the_flashpoint_to_heat_up) {
	// Identity 5 (nation 5 owns nothing) has cores in province 3 (nation 1) and province 9 (nation 4),
	// and a culture neither owner accepts: both owners' states become its flashpoints.
	auto const rebel_identity = dcon::national_identity_id::from_index(5);
	c.national_identity.primary_culture[rebel_identity] = dcon::culture_id::from_index(1);
	ASSERT_TRUE(provinces::add_core(s, prov(3), rebel_identity));
	ASSERT_TRUE(provinces::add_core(s, prov(9), rebel_identity));
	auto const state_b = c.province.state_membership[prov(3)];
	auto const state_e = c.province.state_membership[prov(9)];
	ASSERT_LT(state_b.index(), state_e.index());
	float const heated = 10000.0f / s.defines.crisis_base_chance;
	auto const start = [&](float tension_b, float tension_e) {
		c.state_instance.flashpoint_tension[state_b] = tension_b;
		c.state_instance.flashpoint_tension[state_e] = tension_e;
		run(command_type::cheat_start_crisis, nation(0));
	};
	// The world has no great powers, so no crisis starts and the chosen tension stays visible.

	// The most tense state wins.
	start(40.0f, 60.0f);
	EXPECT_EQ(c.state_instance.flashpoint_tag[state_e], rebel_identity);
	EXPECT_EQ(c.state_instance.flashpoint_tension[state_e], heated);
	EXPECT_LT(c.state_instance.flashpoint_tension[state_b], 50.0f);

	// Its owner at war: the other one.
	c.nation.is_at_war.set(nation(4), true);
	start(40.0f, 60.0f);
	EXPECT_EQ(c.state_instance.flashpoint_tension[state_b], heated);
	EXPECT_LT(c.state_instance.flashpoint_tension[state_e], 100.0f);
	c.nation.is_at_war.set(nation(4), false);

	// No tension anywhere: the first flashpoint state whose owner is no great power.
	c.nation.is_great_power.set(nation(1), true);
	start(0.0f, 0.0f);
	EXPECT_EQ(c.state_instance.flashpoint_tension[state_e], heated);
	EXPECT_EQ(c.state_instance.flashpoint_tension[state_b], 0.0f);

	// A crisis already running: nothing changes.
	s.crisis_state.type = 2;
	s.crisis_state.temperature = 30.0f;
	start(40.0f, 60.0f);
	EXPECT_EQ(c.state_instance.flashpoint_tension[state_b], 40.0f);
	EXPECT_EQ(c.state_instance.flashpoint_tension[state_e], 60.0f);
	EXPECT_EQ(s.crisis_state.temperature, 30.0f);
}

TEST_F(cheats, innovate_applies_the_invention_to_the_source) {
	c.invention.colonial_points[invention] = 5;
	c.nation.permanent_colonial_points[nation(3)] = 10;
	run(command_type::cheat_innovate, nation(3), command::cheat_invention_data{invention});
	EXPECT_TRUE(c.nation.active_inventions.get(nation(3), invention));
	EXPECT_EQ(c.nation.permanent_colonial_points[nation(3)], 15);
	EXPECT_FALSE(c.nation.active_inventions.get(nation(2), invention));
	// No invention named: refused before it runs.
	run(command_type::cheat_innovate, nation(2), command::cheat_invention_data{});
	EXPECT_EQ(c.nation.permanent_colonial_points[nation(2)], 0);
}

TEST_F(cheats, end_game_ends_the_scene) {
	s.current_scene.id = ui::scene_id::in_game;
	run(command_type::cheat_end_game, nation(0));
	EXPECT_EQ(s.current_scene.id, ui::scene_id::game_over);
}

// The console's post functions put whole records on the ring; the drain runs them.
TEST_F(cheats, posted_cheats_run_in_the_single_player_drain) {
	s.current_scene.id = ui::scene_id::in_game;
	c.nation.stockpiles.get(nation(1), economy::money) = 100.0f;
	command::post::cheat_add_money(s, nation(1), 25.0f, {});
	command::post::cheat_toggle_always_allow_wargoals(s, nation(1));
	command::post::cheat_add_days(s, nation(1), 3);
	EXPECT_EQ(command::run_single_player_commands(s), 3u);
	EXPECT_EQ(c.nation.stockpiles.get(nation(1), economy::money), 125.0f);
	EXPECT_EQ(s.console_cheats.always_allow_wargoals, 1);
	EXPECT_EQ(s.current_date.to_raw_value(), 1003u);
}

} // namespace

} // namespace cheats_test
