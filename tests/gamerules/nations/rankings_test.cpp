// Scores, rankings, the great-power list with its grace period, and a nation's status.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_rankings_test {

namespace {

using namespace nations_test;

// Checks the chain from scores to rankings to great powers and status. The tests write score
// inputs straight into the nation columns, run the update functions and compare the resulting
// lists and ranks with values worked out by hand. Order matters along the chain: update_rankings
// has to run before update_great_powers, which works from the ranks it leaves. The lists are
// longer than the number of nations, so helpers such as ranked read only a given count of leading
// entries.
std::vector<int32_t> ranked(sys::state const& s, size_t count) {
	std::vector<int32_t> out;
	for(size_t i = 0; i < count; ++i)
		out.push_back(s.nations_by_rank[i].index());
	return out;
}

TEST(Rankings, OrderOfProvincesCivilisationIndependenceScoreAndId) {
	world w;
	auto& c = w.c;
	// Nation 4 gets no province, which puts it behind the rest whatever its score; nation 3 is the
	// only uncivilised one.
	for(int32_t n = 0; n < 4; ++n) {
		w.give(n, n);
		c.nation.is_civilized.set(nation(n), n != 3);
	}
	c.nation.is_civilized.set(nation(4), true);
	c.nation.industrial_score[nation(0)] = 10;
	c.nation.prestige[nation(0)] = 5.0f;
	c.nation.military_score[nation(1)] = 5;
	c.nation.prestige[nation(1)] = 10.0f;      // the same total as nation 0: the higher id first
	c.nation.prestige[nation(2)] = 100.0f;     // a vassal: below independent nations
	c.nation_set_ruler(nation(2), nation(0));
	c.nation.prestige[nation(3)] = 200.0f;     // uncivilised: below civilised ones
	c.nation.industrial_score[nation(4)] = 500; // owns nothing: last
	// The stale entries show how far the update writes: five nations fill slots 0 to 4, slot 5
	// becomes null as the end mark, and slot 6 keeps its old value. A reader has to stop at the
	// null.
	w.s.nations_by_rank.assign(2000, nation(3)); // stale entries
	nations::update_rankings(w.s);
	EXPECT_EQ(ranked(w.s, 5), (std::vector<int32_t>{1, 0, 2, 3, 4}));
	EXPECT_FALSE(w.s.nations_by_rank[5]);
	EXPECT_EQ(w.s.nations_by_rank[6], nation(3));
	EXPECT_EQ(c.nation.rank[nation(1)], 1);
	EXPECT_EQ(c.nation.rank[nation(0)], 2);
	EXPECT_EQ(c.nation.rank[nation(4)], 5);

	// Permanent prestige counts in the total; prestige below 0 counts 0.
	w.modifier(0, sys::national_mod_offsets::permanent_prestige) = 1.0f;
	// Nation 0 had 10 + 5 = 15 and now gains from the modifier, while nation 1 has 15 + 0. Without
	// the modifier they would tie and nation 1, the higher id, would lead again.
	c.nation.prestige[nation(1)] = -50.0f;
	c.nation.military_score[nation(1)] = 15;
	nations::update_rankings(w.s);
	EXPECT_EQ(ranked(w.s, 2), (std::vector<int32_t>{0, 1}));
	EXPECT_EQ(nations::prestige_score(w.s, nation(1)), 0.0f);

	// A vector the refresh has not sized yet is sized, not overrun.
	w.s.nations_by_rank.clear();
	nations::update_rankings(w.s);
	EXPECT_EQ(w.s.nations_by_rank.size(), 2000u);

	// Being a vassal does not count in the category lists: nation 2 leads by prestige although it
	// stands below the independent nations overall. A category rank of 0 means the nation is not
	// listed.
	nations::update_ranking_lists(w.s);
	EXPECT_EQ(w.s.nations_by_prestige[0], nation(2));    // civilised, prestige 100
	EXPECT_EQ(w.s.nations_by_prestige[3], nation(3));    // uncivilised last
	EXPECT_EQ(c.nation.prestige_rank[nation(0)], 2);
	EXPECT_EQ(c.nation.military_rank[nation(1)], 1);
	EXPECT_EQ(c.nation.industrial_rank[nation(4)], 0);   // owns nothing: not in the lists

	// Within a category equal values put the higher id first, and the civilised come first.
	c.nation.industrial_score[nation(0)] = 7;
	c.nation.industrial_score[nation(1)] = 7;
	c.nation.industrial_score[nation(2)] = 3;
	c.nation.industrial_score[nation(3)] = 90; // uncivilised
	nations::update_ranking_lists(w.s);
	// Nations 0 and 1 tie at 7, so 1 comes first; nation 3 is last despite its 90. Nation 4 is
	// left out with its 500, hence four entries.
	int32_t const expected[] = {1, 0, 2, 3};
	for(size_t i = 0; i < 4; ++i)
		EXPECT_EQ(w.s.nations_by_industrial_score[i], nation(expected[i])) << i;
	EXPECT_EQ(c.nation.industrial_rank[nation(1)], 1);
	EXPECT_EQ(c.nation.industrial_rank[nation(0)], 2);
	EXPECT_EQ(c.nation.industrial_rank[nation(3)], 4);
}

// The day's step sorts the overall ranking beside the three category lists: the same lists and ranks
// as the two in turn from the same lists and ranks before, on one worker and on several.
TEST(Rankings, AllAtOnceMatchTheOverallRankingThenTheLists) {
	world w;
	auto& c = w.c;
	for(int32_t n = 0; n < 4; ++n)
		w.give(n, n);
	// Orders that differ between the categories, with ties in each; nation 4 owns nothing.
	uint16_t const industrial[] = {30, 10, 30, 5, 90};
	uint16_t const military[] = {5, 40, 40, 1, 2};
	float const prestige[] = {12.0f, 3.0f, 0.0f, 12.0f, 7.0f};
	for(int32_t n = 0; n < nation_count; ++n) {
		c.nation.industrial_score[nation(n)] = industrial[n];
		c.nation.military_score[nation(n)] = military[n];
		c.nation.prestige[nation(n)] = prestige[n];
		c.nation.is_civilized.set(nation(n), n != 1);
	}
	// Overall, nation 2 leads with 30 + 40 + 0 = 70, ahead of nation 0 with 47. Nation 3 follows
	// as a vassal, then uncivilised nation 1 and landless nation 4.
	c.nation_set_ruler(nation(3), nation(0));

	// Holds the whole vectors, not just the ranked part, so the comparison also covers the end
	// mark and the untouched tail.
	struct outcome {
		std::vector<dcon::nation_id> overall, by_industry, by_military, by_prestige;
		std::vector<uint16_t> ranks;
		bool operator==(outcome const&) const = default;
	};
	auto take = [&] {
		outcome o{w.s.nations_by_rank, w.s.nations_by_industrial_score, w.s.nations_by_military_score, w.s.nations_by_prestige, {}};
		for(int32_t n = 0; n < nation_count; ++n)
			for(uint16_t r : {c.nation.rank[nation(n)], c.nation.industrial_rank[nation(n)], c.nation.military_rank[nation(n)],
					c.nation.prestige_rank[nation(n)]})
				o.ranks.push_back(r);
		return o;
	};
	// Puts lists and ranks into the same wrong state before each run. A value the update fails to
	// write then shows up, as 77 is no possible rank among five nations, and the tails stay
	// comparable slot by slot.
	auto scribble = [&] {
		for(auto* list : {&w.s.nations_by_rank, &w.s.nations_by_industrial_score, &w.s.nations_by_military_score,
				&w.s.nations_by_prestige})
			list->assign(list->size(), nation(4));
		for(int32_t n = 0; n < nation_count; ++n) {
			c.nation.rank[nation(n)] = 77;
			c.nation.industrial_rank[nation(n)] = 77;
			c.nation.military_rank[nation(n)] = 77;
			c.nation.prestige_rank[nation(n)] = 77;
		}
	};

	// The lists are sized first because scribble keeps their current size; on an empty list it
	// would write nothing.
	for(auto* list : {&w.s.nations_by_rank, &w.s.nations_by_industrial_score, &w.s.nations_by_military_score,
			&w.s.nations_by_prestige})
		list->resize(2000);
	scribble();
	nations::update_rankings(w.s);
	nations::update_ranking_lists(w.s);
	auto const expected = take();
	// These two anchor the reference itself, so the comparison below cannot pass on two equally
	// wrong results. By prestige, nations 0 and 3 tie at 12 and the higher id leads.
	ASSERT_EQ(expected.overall[0], nation(2));
	ASSERT_EQ(expected.by_prestige[0], nation(3));
	for(uint32_t workers : {1u, 4u}) {
		parallel::set_worker_count(workers);
		scribble();
		nations::update_all_rankings(w.s);
		EXPECT_TRUE(take() == expected) << workers << " workers";
	}
	// The worker count outlives this test, so the 4 from the last pass must not stay set for the
	// tests that follow.
	parallel::set_worker_count(0);
}

TEST(Rankings, IndustrialScoresFromFactoriesAndInvestmentDecayTowardsNewValues) {
	world w;
	auto& c = w.c;
	w.s.culture_definitions.primary_factory_worker = nth<dcon::pop_type_id>(0);
	w.s.culture_definitions.secondary_factory_worker = nth<dcon::pop_type_id>(1);
	w.s.defines.investment_score_factor = 0.001f;
	w.give(0, 0);
	w.give(1, 0);
	w.give(2, 1);
	auto const st = c.create_state_instance();
	// State definition 0 covers provinces 0 to 2, but only 0 and 1 belong to nation 0. The factory
	// in province 2 therefore adds none of its five levels, leaving 2 + 1 = 3.
	c.state_instance.definition[st] = nth<dcon::state_definition_id>(0);
	c.state_ownership_set_nation(st, nation(0));
	auto const type = c.create_factory_type();
	c.factory_type.base_workforce[type] = 1000;
	int32_t const where[] = {0, 1, 2}; // the factory in province 2 belongs to nation 1's province
	uint8_t const levels[] = {2, 1, 5};
	for(int32_t i = 0; i < 3; ++i) {
		auto const f = c.create_factory();
		c.factory.building_type[f] = type;
		c.factory.level[f] = levels[i];
		c.factory_set_province(f, prov(where[i]));
	}
	// Both worker types count as employment: 1000 + 500 = 1500, against room for 3 levels x 1000 =
	// 3000.
	c.state_instance.demographics.get(st, demographics::to_employment_key(w.s, nth<dcon::pop_type_id>(0))) = 1000.0f;
	c.state_instance.demographics.get(st, demographics::to_employment_key(w.s, nth<dcon::pop_type_id>(1))) = 500.0f;
	nations::adjust_foreign_investment(w.s, nation(0), nation(1), 1000.0f);

	// W / K = 1500 / 3000: 0.5 x 4 x 3 levels = 6, plus 1000 x 0.001.
	nations::update_industrial_scores(w.s);
	// The score rises from 0 straight to 7; the blend used for the fall below would have given
	// only 0.7.
	EXPECT_EQ(c.nation.industrial_score[nation(0)], 7);
	// Idle factories still count a twentieth: 0.05 x 4 x 3 = 0.6, plus 1 = 1.6; 0.9 x 7 + 0.16 = 6.46.
	c.state_instance.demographics.get(st, demographics::to_employment_key(w.s, nth<dcon::pop_type_id>(0))) = 0.0f;
	c.state_instance.demographics.get(st, demographics::to_employment_key(w.s, nth<dcon::pop_type_id>(1))) = 0.0f;
	nations::update_industrial_scores(w.s);
	EXPECT_EQ(c.nation.industrial_score[nation(0)], 6);

	// A nation without provinces decays by a tenth.
	c.nation.industrial_score[nation(3)] = 100;
	nations::update_industrial_scores(w.s);
	EXPECT_EQ(c.nation.industrial_score[nation(3)], 90);
	// The decay works on the stored score, so it compounds: 100, 90, then 0.9 x 90 = 81.
	nations::update_industrial_scores(w.s);
	EXPECT_EQ(c.nation.industrial_score[nation(3)], 81);
}

TEST(Rankings, MilitaryScoreByHand) {
	world w;
	auto& c = w.c;
	auto const n = nation(2);
	c.nation.recruitable_regiments[n] = 10;
	c.nation.active_regiments[n] = 2;
	c.nation.averge_land_unit_score[n] = 3.5f;
	c.nation.capital_ship_score[n] = 2.5f;
	// Three leaders give 3 x 0.5 = 1.5, which lies under the minimum of 2, so the leader term is 2
	// in each case.
	for(int32_t i = 0; i < 3; ++i)
		c.leader_set_nation(c.create_leader(), n);
	w.s.defines.bramo_military_score_leadership_factor = 0.5f;
	w.s.defines.disarmament_army_hit = 0.5f;
	struct {
		char const* name;
		float supply_modifier;
		int32_t disarmed_for;
		uint16_t expected;
	} const cases[] = {
		// min(10, 8) x 3.5 / 7 = 4, + 2.5, + max(3 x 0.5, 2) = 8.5: halves go to even.
		{"plain", 0.0f, 0, 8},
		// The land term halves: 2 + 2.5 + 2 = 6.5.
		{"disarmed", 0.0f, 5, 6},
		// The supply factor never drops below 0.1: 0.4 + 2.5 + 2 = 4.9.
		{"supply floor", -0.95f, 0, 5},
	};
	// Each row sets both inputs, so nothing carries over from the row before. The score is
	// replaced rather than blended: it goes from 8 to 6 in one update, where the industrial decay
	// would have stayed near 8. The rows also fix the rounding: 4.9 becomes 5, so it does not
	// truncate, and 6.5 becomes 6, so halves do not simply go up.
	for(auto const& k : cases) {
		w.modifier(2, sys::national_mod_offsets::supply_consumption) = k.supply_modifier;
		c.nation.disarmed_until[n] = k.disarmed_for ? w.s.current_date + k.disarmed_for : sys::date{};
		nations::update_military_scores(w.s);
		EXPECT_EQ(c.nation.military_score[n], k.expected) << k.name;
	}
	// A score past the column's range saturates.
	c.nation.capital_ship_score[n] = 1.0e9f;
	// Converting a float beyond the range of uint16_t is undefined in C++, so the value has to be
	// limited before it is stored, not after.
	nations::update_military_scores(w.s);
	EXPECT_EQ(c.nation.military_score[n], 65535);
}

// Common start for the great-power tests: two places, ten days of grace, and nations 0 to 3 with
// prestige 100, 90, 80 and 70, so the ranks follow the ids. Nation 4 is the local player, without
// whom no notification would be queued, and owns nothing.
struct great_powers : ::testing::Test {
	world w;
	void SetUp() override {
		w.s.local_player_nation = nation(4);
		w.s.defines.great_nations_count = 2.0f;
		w.s.defines.greatness_days = 10.0f;
		for(int32_t n = 0; n < 4; ++n) {
			w.give(n, n);
			w.c.nation.is_civilized.set(nation(n), true);
			w.c.nation.prestige[nation(n)] = float(100 - 10 * n);
		}
	}
	// Runs the two updates in the order they depend on each other. It does not advance the date; a
	// test that needs time to pass moves current_date itself.
	void day() {
		nations::update_rankings(w.s);
		nations::update_great_powers(w.s);
	}
	// Returns the list in its stored order and checks on the way that each member also carries the
	// is_great_power flag. EXPECT is used because a gtest ASSERT cannot return from a function
	// with a result.
	std::vector<int32_t> powers() {
		std::vector<int32_t> out;
		for(auto const& g : w.s.great_powers) {
			EXPECT_TRUE(w.c.nation.is_great_power.get(g.nation));
			out.push_back(g.nation.index());
		}
		return out;
	}
	// Counts matching records by draining the queue, so the others are lost and a second call sees
	// only what was posted in between.
	size_t posted(notification::message_type type, int32_t n) {
		size_t count = 0;
		notification::message m;
		while(w.s.notification_queue.pop(m))
			count += m.type == notification::type_byte(type) && m.source == nation(n);
		return count;
	}
};

TEST_F(great_powers, AFallenPowerKeepsItsPlaceForItsGraceDays) {
	day();
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 1}));
	EXPECT_EQ(posted(notification::message_type::become_great_power, 1), 1u);

	// Nation 2 climbs to rank 2: nation 1 keeps its status while its grace lasts, and counts.
	w.c.nation.prestige[nation(2)] = 95.0f;
	// The relationship record and in_sphere_of are separate data, so the test sets both by hand
	// and later expects both to be cleared.
	auto const sphere = w.c.create_gp_relationship(nation(3), nation(1));
	w.c.nation.in_sphere_of[nation(3)] = nation(1);
	(void)w.c.create_gp_relationship(nation(2), nation(0));
	w.c.nation.in_sphere_of[nation(2)] = nation(0);
	auto const st = w.c.create_state_instance();
	w.c.nation_set_state(nation(2), st);
	day();
	EXPECT_EQ(w.c.nation.rank[nation(1)], 3);
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 1}));
	EXPECT_FALSE(w.c.nation.is_great_power.get(nation(2)));
	// Nation 1 was last ranked high enough on day 1000, so on day 1010 exactly ten days have
	// passed and it still holds its place. The limit is inclusive; only day 1011 ends the grace.
	w.s.current_date += 10;
	day();
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 1}));
	EXPECT_TRUE(w.c.gp_relationship_is_valid(sphere));

	w.s.current_date += 1;
	day();
	// Sorted by rank: nation 2 is second now.
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 2}));
	EXPECT_FALSE(w.c.nation.is_great_power.get(nation(1)));
	// The fallen power's sphere dissolves; the new power is nobody's target and has no flashpoint.
	EXPECT_TRUE(w.c.gp_relationship_of_great_power(nation(1)).empty());
	EXPECT_FALSE(w.c.nation.in_sphere_of[nation(3)]);
	EXPECT_TRUE(w.c.gp_relationship_of_influence_target(nation(2)).empty());
	EXPECT_FALSE(w.c.nation.in_sphere_of[nation(2)]);
	EXPECT_FALSE(w.c.nation_get_state(nation(2)));
	// A new power enters with today as its last day of greatness, so its own grace counts from
	// here.
	EXPECT_EQ(w.s.great_powers[1].last_greatness, w.s.current_date);
	notification::message m;
	// The earlier call to posted emptied the queue, so this is what the later days produced: the
	// loss is posted before the gain, and nation 0, which kept its place, causes no record.
	std::vector<std::pair<uint8_t, int32_t>> seen;
	while(w.s.notification_queue.pop(m))
		seen.emplace_back(m.type, m.source.index());
	std::vector<std::pair<uint8_t, int32_t>> const expected = {
		{notification::type_byte(notification::message_type::lose_great_power), 1},
		{notification::type_byte(notification::message_type::become_great_power), 2},
	};
	EXPECT_EQ(seen, expected);
}

TEST_F(great_powers, APowerWithoutProvincesFallsInsideItsGrace) {
	day();
	w.c.nation.prestige[nation(2)] = 95.0f;
	day();
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 1}));
	// Owner and count are kept separately in this world, so both have to change. The date has not
	// moved, which shows that grace does not help a nation without land.
	w.c.province_ownership_set_nation(prov(1), dcon::nation_id{});
	w.c.nation.owned_province_count[nation(1)] = 0;
	day();
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 2}));
}

TEST_F(great_powers, FewerRankedNationsThanPowersLeaveTheListShort) {
	w.s.defines.great_nations_count = 8.0f;
	day();
	EXPECT_EQ(powers(), (std::vector<int32_t>{0, 1, 2, 3}));
	EXPECT_FALSE(w.c.nation.is_great_power.get(nation(4)));
	// A NaN count adds nobody.
	world v;
	// Nation 0 owns a province here, so the empty list below is due to the NaN count and not to a
	// lack of candidates.
	v.give(0, 0);
	v.s.defines.great_nations_count = std::numeric_limits<float>::quiet_NaN();
	nations::update_rankings(v.s);
	nations::update_great_powers(v.s);
	EXPECT_TRUE(v.s.great_powers.empty());
}

TEST_F(great_powers, NthGreatPowerAndStatus) {
	day();
	EXPECT_EQ(nations::get_nth_great_power(w.s, 0), nation(0));
	EXPECT_EQ(nations::get_nth_great_power(w.s, 1), nation(1));
	// The index starts at 0, so 2 is one past a list of two and yields a null id.
	EXPECT_FALSE(nations::get_nth_great_power(w.s, 2));

	w.s.defines.colonial_rank = 3.0f;
	auto& c = w.c;
	// The rows write rank and progress directly for nation 4, without running the rankings. Rank 0
	// passes as within the colonial rank, and both progress limits belong to the upper band: 0.15
	// is already uncivilised and 0.5 already westernising.
	struct {
		char const* name;
		uint16_t rank;
		bool civilized;
		float progress;
		nations::status expected;
	} const cases[] = {
		{"within the colonial rank", 3, false, 0.0f, nations::status::secondary_power},
		{"unranked", 0, false, 0.0f, nations::status::secondary_power},
		{"civilised", 4, true, 0.0f, nations::status::civilized},
		{"primitive", 4, false, 0.1f, nations::status::primitive},
		{"uncivilised from 0.15", 4, false, 0.15f, nations::status::uncivilized},
		{"still uncivilised", 4, false, 0.49f, nations::status::uncivilized},
		{"westernising from 0.5", 4, false, 0.5f, nations::status::westernizing},
	};
	for(auto const& k : cases) {
		c.nation.rank[nation(4)] = k.rank;
		c.nation.is_civilized.set(nation(4), k.civilized);
		w.modifier(4, sys::national_mod_offsets::civilization_progress_modifier) = k.progress;
		EXPECT_EQ(nations::get_status(w.s, nation(4)), k.expected) << k.name;
	}
	// Nation 1 has rank 2, inside the colonial rank of 3 as well, so membership among the great
	// powers has to take precedence over secondary_power.
	EXPECT_EQ(nations::get_status(w.s, nation(1)), nations::status::great_power);
}

} // namespace

} // namespace nations_rankings_test
