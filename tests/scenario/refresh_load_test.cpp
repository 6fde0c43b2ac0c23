// What the refresh after a load derives from the saved values of a small world: the war bit, the
// pops' ideology shares, overdue arrivals, units saved without a type, the budget sliders, and the
// local player's items.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cmath>
#include <iterator>
#include <limits>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "queries/demographics.hpp"

namespace refresh_load_test {

namespace {

TEST(refresh_load, wars_ideology_shares_and_arrivals_are_made_consistent) {
	auto s = sys::make_state();
	auto& c = s->container;
	s->current_date = sys::date(10);
	auto const fighting = c.create_nation();
	auto const peaceful = c.create_nation();
	(void)c.create_war_participant(c.create_war(), fighting);

	dcon::ideology_id ideologies[3];
	for(auto& i : ideologies)
		i = c.create_ideology();
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct shares {
		float before[3];
		float after[3];
	};
	// Values outside 0..1 or not numbers count as 0; a positive sum is scaled to 1; all 0 stays 0.
	// Shares that a game normalised, whose float sum is 1 but for rounding (here 1.00000012), keep
	// every bit: dividing by their sum would change them (the first by one unit in the last place).
	shares const table[] = {
		{ { 1.5f, 0.6f, 0.2f }, { 0.0f, 0.75f, 0.25f } },
		{ { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f } },
		{ { nan, -0.2f, 0.5f }, { 0.0f, 0.0f, 1.0f } },
		{ { 0.2f, 0.2f, 0.1f }, { 0.4f, 0.4f, 0.2f } },
		{ { 0.393091798f, 0.269429892f, 0.337478369f }, { 0.393091798f, 0.269429892f, 0.337478369f } },
	};
	constexpr size_t rows = std::size(table);
	dcon::pop_id pops[rows];
	for(auto& p : pops)
		p = c.create_pop();
	dcon::size_all_arrays(*s);
	for(size_t k = 0; k < rows; ++k)
		for(size_t i = 0; i < 3; ++i)
			c.pop.demographics.get(pops[k], demographics::pop_key(*s, ideologies[i])) = table[k].before[i];

	// Arrival dates: today and yesterday become tomorrow; a later one and none stay.
	struct arrival {
		sys::date saved, refreshed;
	};
	arrival const arrivals[] = { { sys::date(10), sys::date(11) }, { sys::date(3), sys::date(11) },
		{ sys::date(12), sys::date(12) }, { sys::date(), sys::date() } };
	dcon::army_id armies[4];
	for(size_t k = 0; k < 4; ++k) {
		armies[k] = c.create_army();
		c.army.arrival_time[armies[k]] = arrivals[k].saved;
	}
	auto const navy = c.create_navy();
	c.navy.arrival_time[navy] = sys::date(9);

	sys::fill_unsaved_data(*s);

	EXPECT_TRUE(c.nation.is_at_war.get(fighting));
	EXPECT_FALSE(c.nation.is_at_war.get(peaceful));
	for(size_t k = 0; k < rows; ++k)
		for(size_t i = 0; i < 3; ++i)
			EXPECT_FLOAT_EQ(c.pop.demographics.get(pops[k], demographics::pop_key(*s, ideologies[i])), table[k].after[i])
				<< "pop " << k << " ideology " << i;
	for(size_t i = 0; i < 3; ++i)
		EXPECT_EQ(c.pop.demographics.get(pops[rows - 1], demographics::pop_key(*s, ideologies[i])), table[rows - 1].after[i]) << i;
	for(size_t k = 0; k < 4; ++k)
		EXPECT_EQ(c.army.arrival_time[armies[k]], arrivals[k].refreshed) << k;
	EXPECT_EQ(c.navy.arrival_time[navy], sys::date(11));
}

// Regiments and land constructions saved without a type take the irregulars; ships take the first
// active naval type, and keep none when no naval type is active.
TEST(refresh_load, units_saved_without_a_type_get_one) {
	for(bool active_navy : { true, false }) {
		auto s = sys::make_state();
		auto& c = s->container;
		auto& units = s->military_definitions.unit_definitions;
		units.resize(4);
		units[0].is_land = true; // irregulars
		units[1].is_land = false;
		units[1].active = false;
		units[2].is_land = false;
		units[2].active = active_navy;
		units[3].is_land = false;
		units[3].active = active_navy;
		auto const irregular = dcon::unit_type_id::from_index(0);
		s->military_definitions.irregular = irregular;
		auto const typed = c.create_regiment();
		c.regiment.type[typed] = dcon::unit_type_id::from_index(1);
		auto const untyped = c.create_regiment();
		auto const ship = c.create_ship();
		auto const n = c.create_nation();
		auto const construction = c.create_province_land_construction(c.create_pop(), n);

		sys::fill_unsaved_data(*s);

		EXPECT_EQ(c.regiment.type[typed], dcon::unit_type_id::from_index(1));
		EXPECT_EQ(c.regiment.type[untyped], irregular);
		EXPECT_EQ(c.province_land_construction.type[construction], irregular);
		EXPECT_EQ(c.ship.type[ship], active_navy ? dcon::unit_type_id::from_index(2) : dcon::unit_type_id{}) << active_navy;
	}
}

// Saved budget sliders keep their values inside the sliders' fixed ranges, even outside the bounds of
// the tables the refresh rebuilds (here none: every bound 0); values outside the ranges are brought
// to their ends.
TEST(refresh_load, saved_sliders_are_kept_within_their_fixed_ranges) {
	auto s = sys::make_state();
	auto& c = s->container;
	auto const kept = c.create_nation();
	auto const cut = c.create_nation();
	dcon::size_all_arrays(*s);
	auto const set = [&](dcon::nation_id n, int8_t tariff, int8_t tax, int8_t spending) {
		c.nation.tariffs[n] = tariff;
		c.nation.poor_tax[n] = c.nation.middle_tax[n] = c.nation.rich_tax[n] = tax;
		c.nation.military_spending[n] = c.nation.social_spending[n] = c.nation.domestic_investment_spending[n] = spending;
	};
	set(kept, -37, 64, 12);
	set(cut, -128, 120, -5);

	sys::fill_unsaved_data(*s);

	struct expected {
		dcon::nation_id n;
		int tariff, tax, spending;
	};
	for(auto const& e : { expected{ kept, -37, 64, 12 }, expected{ cut, -100, 100, 0 } }) {
		EXPECT_EQ(int(c.nation.tariffs[e.n]), e.tariff) << e.n.index();
		for(auto const* tax : { &c.nation.poor_tax, &c.nation.middle_tax, &c.nation.rich_tax })
			EXPECT_EQ(int((*tax)[e.n]), e.tax) << e.n.index();
		for(auto const* spending : { &c.nation.military_spending, &c.nation.social_spending, &c.nation.domestic_investment_spending })
			EXPECT_EQ(int((*spending)[e.n]), e.spending) << e.n.index();
	}
}

// The local player's pending events (those without an automatic choice) and requests are offered to
// the interface again, and its histories start at today's values; without a local player nothing is
// offered and the histories are left alone.
TEST(refresh_load, the_local_players_items_are_offered_again) {
	for(bool has_player : { true, false }) {
		auto s = sys::make_state();
		auto& c = s->container;
		auto const player = c.create_nation();
		auto const other = c.create_nation();
		auto const goods = c.create_commodity();
		auto const definition = c.create_state_definition();
		auto const home = c.create_province();
		c.province_set_state(home, definition);
		c.province_ownership_set_nation(dcon::province_ownership_id(home.value), player);
		auto const st = c.create_state_instance();
		c.state_instance.definition[st] = definition;
		c.state_ownership_set_nation(dcon::state_ownership_id{ st.value }, player);
		auto const pop = c.create_pop();
		c.pop_set_province(pop, home);
		c.pop.size[pop] = 1000.0f;
		dcon::size_all_arrays(*s);
		c.nation.stockpiles.get(player, goods) = 5.0f;
		s->player_stockpile_history.fill(7.0f);
		s->player_demographics_history.fill(7.0f);
		if(has_player)
			s->local_player_nation = player;

		auto const chooses = c.create_national_event();
		c.national_event.auto_choice[chooses] = 1;
		auto const asks = c.create_national_event();
		s->pending_national_events.push_back({ .date = {}, .e = asks, .n = player });
		s->pending_national_events.push_back({ .date = {}, .e = chooses, .n = player });
		s->pending_national_events.push_back({ .date = {}, .e = asks, .n = other });
		auto const province_event = c.create_provincial_event();
		s->pending_provincial_events.push_back({ .date = {}, .e = province_event, .p = home });
		auto const free_event = c.create_free_national_event();
		s->pending_free_national_events.push_back({ .date = {}, .e = free_event, .n = player });
		auto& requests = s->pending_diplomatic_messages;
		requests[0] = { .when = {}, .from = other, .to = player, .kind = diplomatic_message::type::alliance_request };
		requests[1] = { .when = {}, .from = player, .to = other, .kind = diplomatic_message::type::alliance_request };
		requests[2] = { .when = {}, .from = other, .to = player, .kind = diplomatic_message::type::none };

		sys::fill_unsaved_data(*s);

		size_t const offered = has_player ? 1 : 0;
		EXPECT_EQ(s->new_national_event_queue.read_available(), offered);
		EXPECT_EQ(s->new_provincial_event_queue.read_available(), offered);
		EXPECT_EQ(s->new_free_national_event_queue.read_available(), offered);
		EXPECT_EQ(s->new_free_provincial_event_queue.read_available(), 0u);
		EXPECT_EQ(s->diplomatic_request_queue.read_available(), offered);
		if(has_player) {
			event::pending_national_event e;
			ASSERT_TRUE(s->new_national_event_queue.pop(e));
			EXPECT_EQ(e.e, asks);
			EXPECT_EQ(e.n, player);
			diplomatic_message::message m;
			ASSERT_TRUE(s->diplomatic_request_queue.pop(m));
			EXPECT_EQ(m.from, other);
		}
		float const stockpile = has_player ? 5.0f : 7.0f;
		float const people = has_player ? 1000.0f : 7.0f;
		for(size_t d = 0; d < s->player_stockpile_history.size(); ++d) {
			EXPECT_EQ(s->player_stockpile_history[d], stockpile) << d;
			EXPECT_EQ(s->player_demographics_history[d], people) << d;
		}
	}
}

} // namespace

} // namespace refresh_load_test
