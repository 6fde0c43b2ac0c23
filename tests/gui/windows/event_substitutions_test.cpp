// The values of an event's placeholders on the fixture world: national and provincial events,
// their from objects by slot type, the picks fixed by nation and day, and slots naming no row.
#include <gtest/gtest.h>

#include <variant>

#include "core/state.hpp"
#include "descriptions/events/event_substitutions.hpp"
#include "gui/framework/container.hpp"
#include "tests/support/window_world.hpp"

namespace event_substitutions_test {

namespace {

// A missing placeholder and one holding a different variant alternative both come back as a
// default T. An EXPECT_FALSE on an id therefore passes in either case, and a test that needs to
// know whether an entry exists has to call find itself.
template<typename T>
T value_of(text::substitution_map const& m, text::variable v) {
	auto const* s = m.find(v);
	if(!s)
		return T{};
	auto const* t = std::get_if<T>(s);
	return t ? *t : T{};
}

struct world : test_support::window_world {
	dcon::nation_id player() { return s().local_player_nation; }
	dcon::province_id capital(dcon::nation_id n) { return s().container.nation.capital[n]; }
	text::substitution_map fill(event::pending_event const& e) {
		// Every call fills a new map, so a second fill in the same test cannot show values left
		// over from the first.
		text::substitution_map m;
		event::fill_event_substitutions(s(), m, e);
		return m;
	}
	// A nation other than the player's that owns provinces.
	dcon::nation_id other() {
		auto& c = s().container;
		for(uint32_t i = 0; i < c.nation_size(); ++i) {
			// Ids start at 1 and the zero id is the empty one, so row i is reached as id i + 1:
			// row 0 is nation 1.
			dcon::nation_id const n(uint16_t(i + 1));
			if(n != player() && c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
				return n;
		}
		return {};
	}
};

TEST(event_substitutions, a_free_national_event_names_its_nation_and_no_from_objects) {
	world w;
	ASSERT_TRUE(w);
	auto const n = w.player();
	event::pending_free_national_event e;
	e.n = n;
	// Day 10 belongs to the event alone; below, date must follow it while now must follow the
	// world's current date.
	e.date = sys::date(10);
	auto const m = w.fill(event::pending_event(e));
	using text::variable;
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::country), n);
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::countryname), n);
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::thiscountry), n);
	EXPECT_EQ(value_of<dcon::province_id>(m, variable::provincename), w.capital(n));
	EXPECT_EQ(value_of<dcon::province_id>(m, variable::capital), w.capital(n));
	EXPECT_FALSE(value_of<dcon::nation_id>(m, variable::fromcountry));
	EXPECT_FALSE(value_of<dcon::province_id>(m, variable::fromprovince));
	EXPECT_FALSE(value_of<dcon::text_key>(m, variable::fromcapital));
	EXPECT_FALSE(value_of<dcon::text_key>(m, variable::fromruler));
	EXPECT_EQ(value_of<sys::date>(m, variable::date), sys::date(10));
	EXPECT_EQ(value_of<sys::date>(m, variable::now), w.s().current_date);
	// A sys::date counts days from the start date, so the expected year and day come from the same
	// conversion with the same start date.
	auto const ymd = sys::date(10).to_ymd(w.s().start_date);
	EXPECT_EQ(value_of<int64_t>(m, variable::year), ymd.year);
	EXPECT_EQ(value_of<int64_t>(m, variable::day), ymd.day);
	// Two placeholder names share one value here. They are compared with each other because the
	// test expects no particular good.
	EXPECT_EQ(value_of<dcon::text_key>(m, variable::good), value_of<dcon::text_key>(m, variable::resource));
	EXPECT_EQ(value_of<dcon::text_key>(m, variable::culture), value_of<dcon::text_key>(m, variable::countryculture));
	EXPECT_NE(m.find(variable::anyprovince), nullptr) << "the nation owns provinces";
}

TEST(event_substitutions, from_objects_follow_the_slot_types) {
	world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.player();
	auto const from = w.other();
	ASSERT_TRUE(from);
	auto const state_of_capital = c.province.state_membership[w.capital(n)];
	ASSERT_TRUE(state_of_capital);
	using text::variable;
	// A from nation with a state as the primary object: the from province is that state's capital.
	event::pending_national_event e;
	e.n = n;
	e.date = sys::date(3);
	e.pt = event::slot_type::state;
	// Slots hold plain row indexes, not ids, so index() is stored, and pt or ft says which table
	// the number belongs to.
	e.primary_slot = state_of_capital.index();
	e.ft = event::slot_type::nation;
	e.from_slot = from.index();
	auto m = w.fill(event::pending_event(e));
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::fromcountry), from);
	// The from province comes from the primary state here, while fromcapital two lines below is
	// still the name of the from nation's own capital.
	EXPECT_EQ(value_of<dcon::province_id>(m, variable::fromprovince), c.state_instance.capital[state_of_capital]);
	EXPECT_EQ(value_of<dcon::state_instance_id>(m, variable::fromstatename), state_of_capital);
	EXPECT_EQ(value_of<dcon::text_key>(m, variable::fromcapital), c.province.name[w.capital(from)]);
	EXPECT_EQ(value_of<dcon::state_instance_id>(m, variable::state), state_of_capital);
	// A from state: its owner is the from nation.
	e.pt = event::slot_type::none;
	// The primary slot is switched off first, so the state in the from slot is the only source
	// left for the from nation.
	e.ft = event::slot_type::state;
	e.from_slot = state_of_capital.index();
	m = w.fill(event::pending_event(e));
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::fromcountry), c.state_ownership.nation[state_of_capital]);
	// Slots naming no row, or a negative one, are none.
	e.ft = event::slot_type::nation;
	// 60000 still fits a 16-bit id, so it is not cut down to some other nation by accident; it has
	// to be recognised as lying past the last row.
	e.from_slot = 60000;
	m = w.fill(event::pending_event(e));
	EXPECT_FALSE(value_of<dcon::nation_id>(m, variable::fromcountry));
	e.from_slot = -1;
	m = w.fill(event::pending_event(e));
	EXPECT_FALSE(value_of<dcon::nation_id>(m, variable::fromcountry));
}

TEST(event_substitutions, a_provincial_event_takes_its_owner_and_its_states_capital) {
	world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.player();
	auto const owned = c.province_ownership_of_nation(n);
	ASSERT_FALSE(owned.empty());
	// The first owned province need not be the nation's capital, which is why the expected capital
	// below is looked up through the province's state.
	dcon::province_id const p(*owned.begin());
	event::pending_free_provincial_event e;
	e.p = p;
	e.date = sys::date(5);
	auto const m = w.fill(event::pending_event(e));
	using text::variable;
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::country), n);
	EXPECT_EQ(value_of<dcon::province_id>(m, variable::provincename), p);
	// For a provincial event the capital placeholder is the capital of the province's state; for a
	// national event the first test expects the nation's own capital.
	EXPECT_EQ(value_of<dcon::province_id>(m, variable::capital), c.state_instance.capital[c.province.state_membership[p]]);
	EXPECT_EQ(value_of<dcon::nation_id>(m, variable::owner), n);
	// An unowned province: no nation, no picks.
	event::pending_free_provincial_event none;
	// The empty province id leads to no owner, so everything that is drawn from a nation has to be
	// left out.
	none.p = dcon::province_id{};
	auto const empty = w.fill(event::pending_event(none));
	EXPECT_FALSE(value_of<dcon::nation_id>(empty, variable::country));
	// find is used directly because value_of would give the same empty id for an entry that exists
	// but holds nothing.
	EXPECT_EQ(empty.find(variable::anyprovince), nullptr);
	EXPECT_EQ(empty.find(variable::culture_first_name), nullptr);
}

TEST(event_substitutions, the_picks_depend_on_the_nation_and_the_day_only) {
	world w;
	ASSERT_TRUE(w);
	auto const n = w.player();
	event::pending_free_national_event a;
	a.n = n;
	a.date = sys::date(20);
	a.e = dcon::free_national_event_id(uint16_t(1));
	// This event differs from the first in kind and in id (2 against 1) but shares nation and day
	// 20, so a pick that also took the event into account could come out different.
	event::pending_national_event b;
	b.n = n;
	b.date = sys::date(20);
	b.e = dcon::national_event_id(uint16_t(2));
	auto const ma = w.fill(event::pending_event(a));
	auto const mb = w.fill(event::pending_event(b));
	using text::variable;
	EXPECT_EQ(value_of<dcon::province_id>(ma, variable::anyprovince), value_of<dcon::province_id>(mb, variable::anyprovince));
	// Without this check two absent picks would pass the comparison above, as both would read as
	// the empty id.
	EXPECT_TRUE(value_of<dcon::province_id>(ma, variable::anyprovince));
	auto const owned = w.s().container.province_ownership_of_nation(n);
	bool listed = false;
	for(auto o : owned)
		listed = listed || dcon::province_id(o) == value_of<dcon::province_id>(ma, variable::anyprovince);
	EXPECT_TRUE(listed) << "the pick is one of the nation's provinces";
}

} // namespace

} // namespace event_substitutions_test
