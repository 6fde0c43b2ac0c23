// The decision texts' variables for a nation of the fixture world.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "descriptions/events/decision_substitutions.hpp"
#include "tests/support/window_world.hpp"

namespace decision_substitutions_test {

namespace {

using text::variable;

template<typename T>
T value_of(text::substitution_map const& map, variable v) {
	auto const* s = map.find(v);
	if(!s || !std::holds_alternative<T>(*s))
		return T{};
	return std::get<T>(*s);
}

TEST(decision_substitutions, the_nation_its_state_and_no_sphere_overlord_or_crisis) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	c.nation.in_sphere_of[n] = dcon::nation_id{};
	c.nation_set_ruler(n, dcon::nation_id{});
	c.nation.infamy[n] = 3.25f;
	s.crisis_state = sys::crisis_record{};

	text::substitution_map map;
	map.add(variable::country, dcon::nation_id{}); // an earlier value is replaced
	ui::fill_decision_substitutions(s, map, n);
	for(auto v : {variable::country, variable::countryname, variable::thiscountry})
		EXPECT_EQ(value_of<dcon::nation_id>(map, v), n);
	EXPECT_EQ(value_of<dcon::province_id>(map, variable::capital), c.nation.capital[n]);
	EXPECT_EQ(value_of<int64_t>(map, variable::year), int64_t(s.current_date.to_ymd(s.start_date).year));
	EXPECT_EQ(value_of<text::fp_two_places>(map, variable::infamy).value, 3.25f);
	EXPECT_EQ(value_of<text::fp_two_places>(map, variable::badboy).value, 3.25f);
	EXPECT_EQ(value_of<sys::date>(map, variable::now), s.current_date);
	// No sphere leader, overlord or crisis: those name nothing.
	for(auto v : {variable::spheremaster, variable::overlord, variable::crisisattacker, variable::crisisdefender, variable::crisistarget})
		EXPECT_FALSE(value_of<dcon::nation_id>(map, v)) << int(v);
	EXPECT_FALSE(value_of<dcon::national_identity_id>(map, variable::crisistaker));
	EXPECT_FALSE(value_of<dcon::state_instance_id>(map, variable::crisisarea));

	// The province picked is one the nation owns, and the same on every call.
	auto const any = value_of<dcon::province_id>(map, variable::anyprovince);
	auto const owned = c.province_ownership_of_nation(n);
	ASSERT_FALSE(owned.empty());
	EXPECT_TRUE(std::any_of(owned.begin(), owned.end(), [&](auto o) { return dcon::province_id(o) == any; }));
	text::substitution_map again;
	ui::fill_decision_substitutions(s, again, n);
	EXPECT_EQ(value_of<dcon::province_id>(again, variable::anyprovince), any);

	// A sphere leader and an overlord are named once there are ones.
	dcon::nation_id other;
	for(auto o : c.nation_range())
		if(c.nation_is_valid(o) && o != n)
			other = o;
	ASSERT_TRUE(other);
	c.nation.in_sphere_of[n] = other;
	c.nation_set_ruler(n, other);
	ui::fill_decision_substitutions(s, again, n);
	EXPECT_EQ(value_of<dcon::nation_id>(again, variable::spheremaster), other);
	EXPECT_EQ(value_of<dcon::nation_id>(again, variable::overlord), other);
}

} // namespace

} // namespace decision_substitutions_test
