// Movements: joining (higher support wins, next-step-only options, the join and independence draws),
// leaving, support and radicalism against hand values, validity, collapse and suppression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "rebels_world.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace rebels_movements_test {

using namespace rebels_test;

namespace {

dcon::movement_id make_movement(world& w, int32_t n, int32_t o, int32_t independence = -1) {
	auto& c = w.con();
	auto const m = c.create_movement();
	if(o >= 0)
		c.movement.associated_issue_option[m] = option(o);
	if(independence >= 0)
		c.movement.associated_independence[m] = identity(independence);
	(void)c.try_create_movement_within(m, nation(n));
	return m;
}

// The join draw of pop p for option o today: succeeds when the chance is strictly greater.
bool join_roll(sys::state const& s, dcon::pop_id p, int32_t o, float chance) {
	uint32_t const value = (8u * uint32_t(p.value)) ^ uint32_t(o);
	auto const bits = rng::random64_with_counter(s, s.current_date.value, value);
	return chance > float(bits & 0xFFFF) / 65536.0f;
}

} // namespace

// Option 2 is two steps from the current option 0 of a next-step-only issue: never a goal even with the
// highest support and a certain roll. Options 1 (0.3) and 4 (0.5): option 4 wins with its higher
// support, whatever option 1's roll gives.
TEST(movements, a_pop_joins_the_movement_of_its_best_supported_reachable_option) {
	world w;
	auto& c = w.con();
	c.culture.radicalism[cult(0)] = 3;
	auto const p = w.add_pop({.province = 1, .size = 1000.0f, .consciousness = 2.0f, .literacy = 0.5f});
	w.share(p, 1) = 0.3f;
	w.share(p, 2) = 0.9f;
	w.share(p, 4) = 0.5f;

	rebel::update_movements(w.s());

	ASSERT_EQ(c.movement_size(), 1u);
	auto const m = c.pop_get_movement(p);
	ASSERT_TRUE(m);
	EXPECT_EQ(c.movement.associated_issue_option[m], option(4));
	EXPECT_EQ(c.movement_get_nation(m), nation(0));
	EXPECT_FLOAT_EQ(c.movement.pop_support[m], 500.0f);
	// 0.5 base + 3 culture + 500 / 100000 of support
	EXPECT_FLOAT_EQ(c.movement.radicalism[m], 3.505f);

	// Leaving takes the contribution back out.
	rebel::remove_pop_from_movement(w.s(), p);
	EXPECT_FALSE(c.pop_get_movement(p));
	EXPECT_FLOAT_EQ(c.movement.pop_support[m], 0.0f);
}

// Consciousness 1.4 and literacy 0.2 keep a pop out; literacy 0.25 lets it consider joining.
TEST(movements, only_conscious_or_literate_pops_consider_joining) {
	struct join_case {
		float consciousness;
		float literacy;
		bool joins;
	};
	for(auto k : {join_case{1.4f, 0.2f, false}, join_case{1.4f, 0.25f, true}, join_case{1.5f, 0.0f, true}}) {
		world w;
		auto const p = w.add_pop({.province = 1, .consciousness = k.consciousness, .literacy = k.literacy});
		// A share of 1 gives a chance of at least 9 x 0.025: certain for the literate pop; the conscious
		// one rolls against 1.5 x 0.1 x 9 = 1.35 (certain too).
		w.share(p, 4) = 1.0f;
		rebel::update_pop_movement(w.s(), p);
		EXPECT_EQ(bool(w.con().pop_get_movement(p)), k.joins) << k.consciousness << " " << k.literacy;
	}
}

// Only the options of political and social issues (types 1 and 2) are demanded: with its issue of
// another type, or with no issue, option 4 draws nobody, by the monthly update or a pop alone.
TEST(movements, only_political_and_social_options_are_demanded) {
	struct kind_case {
		char const* name;
		int32_t issue_type; // of issue 1, option 4's; -1: option 4 has no issue
		bool joins;
	};
	kind_case const cases[] = {
		{"political", 1, true},
		{"social", 2, true},
		{"party", 0, false},
		{"economic", 3, false},
		{"no issue", -1, false},
	};
	for(auto const& k : cases) {
		for(bool const monthly : {false, true}) {
			world w;
			auto& c = w.con();
			if(k.issue_type < 0)
				c.issue_option.parent_issue[option(4)] = dcon::issue_id{};
			else
				c.issue.issue_type[issue(1)] = uint8_t(k.issue_type);
			auto const p = w.add_pop({.province = 1, .consciousness = 2.0f, .literacy = 0.5f});
			w.share(p, 4) = 1.0f;
			if(monthly)
				rebel::update_movements(w.s());
			else
				rebel::update_pop_movement(w.s(), p);
			auto const m = c.pop_get_movement(p);
			EXPECT_EQ(bool(m), k.joins) << k.name << (monthly ? " monthly" : " alone");
			if(m) {
				EXPECT_EQ(c.movement.associated_issue_option[m], option(4)) << k.name;
			}
		}
	}
}

// The draw counter is (8 x pop id) ^ option index with today's date: a chance of one half joins exactly
// the pops whose draw says so.
TEST(movements, the_join_draw_uses_pop_and_option) {
	world w;
	auto& c = w.con();
	std::vector<dcon::pop_id> pops;
	for(int32_t i = 0; i < 24; ++i) {
		// chance = (0.5 x 0.1) x share x 9 with share 5/9: 0.25
		auto const p = w.add_pop({.province = 1, .literacy = 0.5f});
		w.share(p, 4) = 5.0f / 9.0f;
		pops.push_back(p);
	}
	float const chance = (0.5f * 0.1f + 0.0f) * (5.0f / 9.0f) * 9.0f;
	int32_t joined = 0;
	for(auto p : pops) {
		rebel::update_pop_movement(w.s(), p);
		bool const expected = join_roll(w.s(), p, 4, chance);
		EXPECT_EQ(bool(c.pop_get_movement(p)), expected) << p.index();
		joined += expected ? 1 : 0;
	}
	EXPECT_GT(joined, 0);
	EXPECT_LT(joined, 24);
}

// A pop not of an accepted culture, militant enough, with no option to demand: one chance in ten by
// its own id to join the independence movement of identity 3 (culture 1 has a core on province 2).
TEST(movements, the_independence_draw_uses_the_pop_id) {
	world w;
	auto& c = w.con();
	std::vector<dcon::pop_id> pops;
	for(int32_t i = 0; i < 40; ++i)
		pops.push_back(w.add_pop({.province = 2, .culture = 1, .militancy = 6.0f, .consciousness = 2.0f,
			.accepted = false}));
	int32_t joined = 0;
	for(auto p : pops) {
		rebel::update_pop_movement(w.s(), p);
		uint64_t const r = rng::random64_with_counter(w.s(), w.s().current_date.value, uint32_t(p.value)) & 0xFFFFFFFFull;
		bool const expected = ((r * 10u) >> 32) == 0;
		ASSERT_EQ(bool(c.pop_get_movement(p)), expected) << p.index();
		if(expected) {
			++joined;
			EXPECT_EQ(c.movement.associated_independence[c.pop_get_movement(p)], identity(3));
			// Joining an independence movement adds no support until the monthly recount.
			EXPECT_FLOAT_EQ(c.movement.pop_support[c.pop_get_movement(p)], 0.0f);
		}
	}
	EXPECT_GT(joined, 0);
	EXPECT_LE(c.movement_size(), 1u);
}

TEST(movements, members_leave_or_stay_by_militancy_and_support) {
	struct leave_case {
		char const* name;
		bool independence;
		float militancy;
		float share;
		int32_t province;
		int32_t type;
		bool in_faction;
		bool stays;
	};
	leave_case const cases[] = {
		{"militancy at the rebel threshold", false, 8.0f, 1.0f, 1, 0, false, false},
		{"support below the leave limit", false, 0.0f, 0.049f, 1, 0, false, false},
		{"support at the leave limit", false, 0.0f, 0.05f, 1, 0, false, true},
		{"nationalist below the cap", true, 4.9f, 0.0f, 2, 0, false, false},
		{"nationalist at the cap", true, 5.0f, 0.0f, 2, 0, false, true},
		{"slaves keep their membership", false, 9.0f, 0.0f, 1, 2, false, true},
		{"rebels keep their membership", false, 9.0f, 0.0f, 1, 0, true, true},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const p = w.add_pop({.province = k.province, .culture = k.independence ? 1 : 0, .militancy = k.militancy,
			.accepted = !k.independence, .type = k.type});
		w.share(p, 4) = k.share;
		auto const m = k.independence ? make_movement(w, 0, -1, 3) : make_movement(w, 0, 4);
		rebel::add_pop_to_movement(w.s(), p, m);
		if(k.in_faction)
			c.pop_set_rebel_faction(p, c.create_rebel_faction());
		rebel::update_pop_movement(w.s(), p);
		EXPECT_EQ(c.pop_get_movement(p) == m, k.stays) << k.name;
	}
}

// The monthly update decides every pop's step at once and takes the steps in pop order: many pops
// joining one goal share the one movement the first of them creates, nationalists join their
// independence movement, members leave, as when the pops are taken one by one.
TEST(movements, the_monthly_update_equals_the_pops_taken_one_by_one) {
	auto fill = [](world& w) {
		auto& c = w.con();
		auto const leaving = make_movement(w, 0, 1);
		for(int32_t i = 0; i < 60; ++i) {
			bool const nationalist = i % 2 == 1;
			auto const p = w.add_pop({.province = nationalist ? 2 : 1, .culture = nationalist ? 1 : 0,
				.size = 100.0f + float(i), .militancy = nationalist ? 6.0f : (i % 7 == 3 ? 9.0f : 0.0f),
				.consciousness = 2.0f, .literacy = 0.5f, .accepted = !nationalist});
			w.share(p, 1) = nationalist ? 0.0f : 0.2f;
			w.share(p, 4) = nationalist ? 0.0f : 0.5f + 0.005f * float(i % 9);
			if(i % 3 == 0)
				rebel::add_pop_to_movement(w.s(), p, leaving);
		}
		return c.pop_size();
	};
	auto goals = [](world& w) {
		auto& c = w.con();
		std::vector<std::pair<int32_t, int32_t>> out; // by pop: the movement's option and identity
		for(auto p : c.pop_range()) {
			auto const m = c.pop_get_movement(p);
			out.emplace_back(m ? c.movement.associated_issue_option[m].index() : -2,
				m ? c.movement.associated_independence[m].index() : -2);
		}
		return out;
	};
	auto movements = [](world& w) {
		std::vector<int32_t> out; // by pop: the movement's row
		for(auto p : w.con().pop_range())
			out.push_back(w.con().pop_get_movement(p).index());
		return out;
	};
	world plain;
	world fast;
	uint32_t const pops = fill(plain);
	ASSERT_EQ(fill(fast), pops);
	for(uint32_t i = 0; i < pops; ++i)
		rebel::update_pop_movement(plain.s(), dcon::pop_id::from_index(int32_t(i)));
	rebel::update_movements(fast.s());

	auto const expected = goals(plain);
	EXPECT_EQ(goals(fast), expected);
	EXPECT_EQ(movements(fast), movements(plain));
	// The case joins, keeps and leaves: some pops in option 4's movement, some in option 1's, some in
	// an independence movement, some in none; one movement per goal.
	auto count = [&](int32_t o, int32_t i) { return std::count(expected.begin(), expected.end(), std::pair{o, i}); };
	EXPECT_GT(count(4, -1), 1);
	EXPECT_GT(count(1, -1), 0);
	EXPECT_GT(count(-1, 3), 0);
	EXPECT_GT(count(-2, -2), 0);
	EXPECT_EQ(fast.con().movement_size(), plain.con().movement_size());
}

// Radicalism = max(0, base + transient + passed-reform effect x R + culture radicalism + nationalism
// factor x N + support factor x support / non-colonial population), with the defaults 0.5, -10, 1, 1.
TEST(movements, radicalism_follows_its_terms) {
	struct radicalism_case {
		char const* name;
		float transient;
		int32_t current_option; // of the next-step-only political issue: R = its position
		int8_t culture_radicalism;
		bool independence;     // of identity 3, cores on provinces 2 (nationalism 4) and 3 (7)
		float member_size;     // one member pop with share 0.5 (issue) or 1 (independence)
		float population;
		float expected;
	};
	radicalism_case const cases[] = {
		{"base", 0.0f, 0, 0, false, 0.0f, 100000.0f, 0.5f},
		{"transient and support", 2.0f, 0, 0, false, 4000.0f, 10000.0f, 0.5f + 2.0f + 0.2f},
		{"two passed reforms", 30.0f, 2, 0, false, 0.0f, 100000.0f, 0.5f + 30.0f - 20.0f},
		{"never below zero", 0.0f, 1, 1, false, 0.0f, 100000.0f, 0.0f},
		{"culture", 0.0f, 0, 4, false, 0.0f, 100000.0f, 4.5f},
		{"no non-colonial population", 0.0f, 0, 0, false, 4000.0f, 0.0f, 0.5f},
		{"nationalism of the cores", 0.0f, 0, 0, true, 1000.0f, 10000.0f, 0.5f + 7.0f + 0.1f},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		c.culture.radicalism[cult(0)] = k.culture_radicalism;
		c.nation.issues.get(nation(0), issue(0)) = option(k.current_option);
		c.nation.non_colonial_population[nation(0)] = k.population;
		c.province.nationalism[prov(2)] = 4.0f;
		c.province.nationalism[prov(3)] = 7.0f;
		c.province.nationalism[prov(5)] = 9.0f; // not nation 0's
		auto const m = k.independence ? make_movement(w, 0, -1, 3) : make_movement(w, 0, 4);
		c.movement.transient_radicalism[m] = k.transient;
		if(k.member_size > 0.0f) {
			auto const p = w.add_pop({.province = 1, .size = k.member_size});
			w.share(p, 4) = 0.5f;
			c.pop_set_movement(p, m);
		}
		rebel::update_movement_values(w.s());
		EXPECT_FLOAT_EQ(c.movement.radicalism[m], k.expected) << k.name;
	}
}

// The monthly validity pass removes movements whose goal went away; radicalism 100 exactly collapses a
// movement and raises its members' militancy to at least mil_on_reb_move.
TEST(movements, invalid_and_radical_movements_go_at_the_monthly_update) {
	world w;
	auto& c = w.con();
	w.s().defines.mil_on_reb_move = 3.0f;
	(void)make_movement(w, 0, 0);     // the nation's current option: goes
	(void)make_movement(w, 0, 2);     // two steps away on a next-step-only issue: goes
	(void)make_movement(w, 1, -1, 3); // identity 3 has no core in nation 1: goes
	auto const radical = make_movement(w, 0, 4);
	auto const kept = make_movement(w, 0, 1); // stays
	(void)make_movement(w, 2, 4);             // stays
	c.movement.transient_radicalism[radical] = 99.5f; // + 0.5 base = 100
	c.nation.non_colonial_population[nation(0)] = 0.0f;
	auto const calm = w.add_pop({.province = 1, .militancy = 1.0f});
	auto const angry = w.add_pop({.province = 1, .militancy = 5.0f});
	for(auto p : {calm, angry}) {
		w.share(p, 4) = 1.0f;
		rebel::add_pop_to_movement(w.s(), p, radical);
	}

	// A member of a movement that stays keeps it while rows move into the freed places.
	auto const member = w.add_pop({.province = 2});
	w.share(member, 1) = 0.5f;
	rebel::add_pop_to_movement(w.s(), member, kept);

	rebel::update_movements(w.s());

	ASSERT_TRUE(c.pop_get_movement(member));
	EXPECT_EQ(c.movement.associated_issue_option[c.pop_get_movement(member)], option(1));
	EXPECT_EQ(c.movement_get_nation(c.pop_get_movement(member)), nation(0));
	std::vector<std::pair<int32_t, int32_t>> left; // (nation, option)
	for(auto m : c.movement_range())
		left.emplace_back(c.movement_get_nation(m).index(), c.movement.associated_issue_option[m].index());
	std::sort(left.begin(), left.end());
	EXPECT_EQ(left, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 4}}));
	EXPECT_FLOAT_EQ(c.pop.militancy[calm], 3.0f);
	EXPECT_FLOAT_EQ(c.pop.militancy[angry], 5.0f);
	EXPECT_FALSE(c.pop_get_movement(calm));
}

TEST(movements, an_option_whose_allow_condition_fails_is_no_valid_goal) {
	world w;
	auto& c = w.con();
	using namespace trigger;
	c.issue_option.allow[option(4)] = sys::commit_trigger_data(w.s(), {uint16_t(codes::always | no_payload | association_ne)});
	EXPECT_FALSE(rebel::movement_goal_is_valid(w.s(), nation(0), option(4)));
	EXPECT_TRUE(rebel::movement_goal_is_valid(w.s(), nation(0), option(1)));
	EXPECT_FALSE(rebel::movement_goal_is_valid(w.s(), nation(0), option(0)));
	EXPECT_FALSE(rebel::movement_goal_is_valid(w.s(), nation(0), option(2)));
	auto const m = make_movement(w, 0, 4);
	rebel::update_movements(w.s());
	EXPECT_EQ(c.movement_size(), 0u);
	(void)m;
}

TEST(movements, suppression_empties_the_movement_and_raises_its_transient_radicalism) {
	world w;
	auto& c = w.con();
	w.s().defines.suppression_radicalisation_hit = 10.0f;
	auto const m = make_movement(w, 0, 4);
	c.movement.transient_radicalism[m] = 1.5f;
	auto const a = w.add_pop({.province = 1, .size = 1000.0f, .consciousness = 6.0f});
	auto const b = w.add_pop({.province = 2, .size = 3000.0f, .consciousness = 0.5f});
	w.share(a, 4) = 0.5f;
	w.share(b, 4) = 0.5f;
	rebel::add_pop_to_movement(w.s(), a, m);
	rebel::add_pop_to_movement(w.s(), b, m);
	ASSERT_FLOAT_EQ(c.movement.pop_support[m], 2000.0f);

	rebel::suppress_movement(w.s(), nation(0), m);

	EXPECT_EQ(c.movement_size(), 1u);
	EXPECT_TRUE(c.pop_movement_membership_of_movement(m).empty());
	EXPECT_FALSE(c.pop_get_movement(a));
	EXPECT_FALSE(c.pop_get_movement(b));
	EXPECT_FLOAT_EQ(c.pop.consciousness[a], 1.0f);
	EXPECT_FLOAT_EQ(c.pop.consciousness[b], 1.0f);
	EXPECT_FLOAT_EQ(c.movement.transient_radicalism[m], 11.5f);
	EXPECT_FLOAT_EQ(c.movement.pop_support[m], 2000.0f);
}

// A pop whose province passes to another nation leaves its movement and its faction, each losing the
// pop's contribution.
TEST(movements, a_pop_leaves_its_movement_and_faction_when_its_province_changes_owner) {
	world w;
	auto& c = w.con();
	auto const m = make_movement(w, 0, 4);
	auto const f = c.create_rebel_faction();
	(void)c.try_create_rebellion_within(f, nation(0));
	auto const p = w.add_pop({.province = 3, .size = 2600.0f, .militancy = 9.0f});
	w.share(p, 4) = 0.5f;
	rebel::add_pop_to_movement(w.s(), p, m);
	rebel::add_pop_to_faction(w.s(), p, f);
	ASSERT_FLOAT_EQ(c.movement.pop_support[m], 1300.0f);
	ASSERT_EQ(c.rebel_faction.possible_regiments[f], 2);

	ASSERT_TRUE(provinces::change_province_owner(w.s(), prov(3), nation(1)));

	EXPECT_FALSE(c.pop_get_movement(p));
	EXPECT_FALSE(c.pop_get_rebel_faction(p));
	EXPECT_FLOAT_EQ(c.movement.pop_support[m], 0.0f);
	EXPECT_EQ(c.rebel_faction.possible_regiments[f], 0);
}

} // namespace rebels_movements_test
