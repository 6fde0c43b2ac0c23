// Promotion, assimilation, migration and emigration estimates, the destination draws and the search
// for the receiving pop, on the small world of moves_world.hpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/candidate_modifier.hpp"
#include "tests/gamerules/population/moves_world.hpp"

namespace population_moves_test {

namespace {

using namespace moves_test;
using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;

struct moves_world : world {
	moves_world() {
		auto& d = ws->defines;
		d.promotion_scale = 0.01f;
		d.assimilation_scale = 0.01f;
		d.immigration_scale = 0.01f;
		d.min_life_rating_for_growth = 30.0f;
		d.life_rating_growth_bonus = 0.0001f;
		d.base_popgrowth = 0.0001f;
		d.life_need_starvation_limit = 0.2f;
	}
	dcon::value_modifier_key additive(float v) {
		return constant_modifier(1.0f, v);
	}
	dcon::value_modifier_key multiplicative(float v) {
		return constant_modifier(v, 0.0f);
	}
	void set_focus(int32_t state, dcon::pop_type_id type, float amount) {
		auto& c = con();
		auto const f = c.create_national_focus();
		c.national_focus.promotion_type[f] = type;
		c.national_focus.promotion_amount[f] = amount;
		c.state_instance.owner_focus[state_of[state]] = f;
	}
	void set_promotion(dcon::pop_type_id from, dcon::pop_type_id to, float v) {
		con().pop_type.promotion.get(from, to) = additive(v);
	}
};

TEST(moves, promotion_estimate) {
	struct promotion_case {
		char const* name;
		float up, down;
		int32_t focus;       // -1 none, else the pop type index of the state's focus
		float focus_amount;
		int32_t pop_type;    // index
		float size;
		float expected;
	};
	// Pop types: 0 farmers (poor), 2 clergy (middle), 3 aristocrats (rich); administrative efficiency 0.5.
	promotion_case const cases[] = {
		// 1000 x 0.25 x 0.5 x 0.01 = 1.25
		{"promotion scales with administrative efficiency", 0.25f, 0.1f, -1, 0.0f, 0, 1000.0f, 2.0f},
		// 1000 x 0.35 x 0.01 = 3.5
		{"demotion ignores administrative efficiency", 0.1f, 0.35f, -1, 0.0f, 0, 1000.0f, 4.0f},
		{"no chance either way", 0.0f, 0.0f, -1, 0.0f, 0, 1000.0f, 0.0f},
		{"negative chances move nobody", -1.0f, -0.5f, -1, 0.0f, 0, 1000.0f, 0.0f},
		// the focus type's own pops lose their promotion chance: demotion 0.15 -> 1.5
		{"a pop of the focus type only demotes", 0.5f, 0.15f, 0, 0.25f, 0, 1000.0f, 2.0f},
		{"a pop of the focus type without demotion", 0.5f, 0.0f, 0, 0.25f, 0, 1000.0f, 0.0f},
		// a focus below the pop's strata raises demotion: 0.25 > 0.1, so 1000 x 0.25 x 0.01
		{"a focus of lower strata raises demotion", 0.1f, 0.0f, 0, 0.25f, 2, 1000.0f, 3.0f},
		// a focus above raises promotion: (0.1 + 0.25) x 0.5 x 10 = 1.75
		{"a focus of higher strata raises promotion", 0.1f, 0.0f, 3, 0.25f, 0, 1000.0f, 2.0f},
		{"never more than the pop's size", 500.0f, 0.0f, -1, 0.0f, 0, 10.0f, 10.0f},
	};
	// One world for the table: each case brings its own chances, focus and pop.
	moves_world w;
	w.con().nation.administrative_efficiency[nation(0)] = 0.5f;
	for(auto const& t : cases) {
		w.state().culture_definitions.promotion_chance = w.additive(t.up);
		w.state().culture_definitions.demotion_chance = w.additive(t.down);
		w.con().state_instance.owner_focus[w.state_of[0]] = dcon::national_focus_id{};
		if(t.focus >= 0)
			w.set_focus(0, dcon::pop_type_id::from_index(t.focus), t.focus_amount);
		auto const p = w.add_pop(0, dcon::pop_type_id::from_index(t.pop_type), t.size);
		EXPECT_FLOAT_EQ(demographics::get_estimated_promotion(w.state(), p), t.expected) << t.name;
	}
}

TEST(moves, assimilation_estimate) {
	// a = (1 + 1) x 0.01 x (1 - 0.5) x 0.5 x 1100100 = 5500.5 for a culture of an overseas group.
	struct assimilation_case {
		char const* name;
		void (*setup)(moves_world&, dcon::pop_id);
		float expected;
	};
	assimilation_case const cases[] = {
		{"culture of an overseas group", [](moves_world&, dcon::pop_id) {}, 5501.0f},
		// 5500.5 / 100
		{"one core of the pop's culture", [](moves_world& w, dcon::pop_id) {
			 auto& c = w.con();
			 c.national_identity.primary_culture[dcon::national_identity_id::from_index(3)] = w.overseas;
			 (void)c.create_core_if_absent(prov(1), dcon::national_identity_id::from_index(3));
		 }, 56.0f},
		// 5500.5 / 10000 = 0.55005
		{"two cores of the pop's culture", [](moves_world& w, dcon::pop_id) {
			 auto& c = w.con();
			 for(int32_t i : {3, 4}) {
				 c.national_identity.primary_culture[dcon::national_identity_id::from_index(i)] = w.overseas;
				 (void)c.create_core_if_absent(prov(1), dcon::national_identity_id::from_index(i));
			 }
		 }, 1.0f},
		{"a core of another culture divides nothing", [](moves_world& w, dcon::pop_id) {
			 auto& c = w.con();
			 c.national_identity.primary_culture[dcon::national_identity_id::from_index(3)] = w.home;
			 (void)c.create_core_if_absent(prov(1), dcon::national_identity_id::from_index(3));
		 }, 5501.0f},
		// 5500.5 / 10
		{"culture of a group that is not overseas",
			[](moves_world& w, dcon::pop_id p) {
				auto& c = w.con();
				auto const other = c.create_culture();
				c.culture_set_group(other, c.culture_get_group(w.home));
				c.pop.culture[p] = other;
			},
			551.0f},
		{"primary or accepted culture", [](moves_world& w, dcon::pop_id p) { w.con().pop.is_primary_or_accepted_culture.set(p, true); },
			0.0f},
		{"slaves", [](moves_world& w, dcon::pop_id p) { w.con().pop.poptype[p] = w.slaves; }, 0.0f},
		{"overseas colony", [](moves_world& w, dcon::pop_id p) { w.con().pop_set_province(p, prov(3)); }, 0.0f},
		{"a colony that is not overseas",
			[](moves_world& w, dcon::pop_id p) {
				w.con().pop_set_province(p, prov(3));
				w.con().province.connected_region_id[prov(3)] = w.con().province.connected_region_id[prov(0)];
				w.set_provincial(3, pm::assimilation_rate, 1.0f);
			},
			5501.0f},
		{"a negative chance", [](moves_world& w, dcon::pop_id) {
			 w.state().culture_definitions.assimilation_chance = w.additive(-0.5f);
		 }, 0.0f},
		// a tiny pop: a = 0.000001, below a thousandth, moves nobody
		{"below a thousandth", [](moves_world& w, dcon::pop_id p) { w.con().pop.size[p] = 0.0002f; }, 0.0f},
	};
	for(auto const& t : cases) {
		moves_world w;
		w.state().culture_definitions.assimilation_chance = w.additive(0.5f);
		w.set_provincial(1, pm::assimilation_rate, 1.0f);
		w.set_national(0, nm::global_assimilation_rate, -0.5f);
		auto const p = w.add_pop(1, w.farmers, 1100100.0f, w.overseas);
		t.setup(w, p);
		EXPECT_FLOAT_EQ(demographics::get_estimated_assimilation(w.state(), p), t.expected) << t.name;
	}
}

TEST(moves, migration_and_emigration_estimates) {
	enum class kind { internal, colonial, emigration };
	struct migration_case {
		char const* name;
		kind k;
		int32_t province;
		int32_t type; // 0 farmers, 3 aristocrats, 4 slaves, 5 craftsmen
		bool overseas_culture;
		float push;
		float expected;
	};
	// chance 0.5, scale 0.01; colonial migration technology 0.5.
	migration_case const cases[] = {
		// 0.5 x 1001 x 1 x 0.01 = 5.005
		{"internal", kind::internal, 1, 0, false, 0.0f, 6.0f},
		// x 1.5 = 7.5075
		{"internal with push", kind::internal, 1, 0, false, 0.5f, 8.0f},
		{"internal with a push below -1", kind::internal, 1, 0, false, -2.0f, 0.0f},
		{"internal from a colony", kind::internal, 3, 0, false, 0.0f, 0.0f},
		{"internal slaves", kind::internal, 1, 4, false, 0.0f, 0.0f},
		// 5.005 x 1.5 (technology)
		{"colonial", kind::colonial, 1, 0, false, 0.0f, 8.0f},
		{"colonial rich pops", kind::colonial, 1, 3, false, 0.0f, 0.0f},
		{"colonial factory workers", kind::colonial, 1, 5, false, 0.0f, 0.0f},
		{"colonial from a colony", kind::colonial, 3, 0, false, 0.0f, 0.0f},
		{"colonial from a nation without colonies", kind::colonial, 5, 0, false, 0.0f, 0.0f},
		{"emigration", kind::emigration, 1, 0, true, 0.0f, 6.0f},
		// push +1: m = 2 counts twice, 4 x 5.005 = 20.02
		{"emigration with push one", kind::emigration, 1, 0, true, 1.0f, 21.0f},
		// m = 0.5: 0.5 x 1 x 5.005 = 2.5025
		{"emigration with push minus one half", kind::emigration, 1, 0, true, -0.5f, 3.0f},
		{"emigration with push minus one and a half", kind::emigration, 1, 0, true, -1.5f, 0.0f},
		{"emigration of a culture that is not overseas", kind::emigration, 1, 0, false, 0.0f, 0.0f},
		{"emigration from an uncivilised nation", kind::emigration, 7, 0, true, 0.0f, 0.0f},
		{"emigration from a colony", kind::emigration, 3, 0, true, 0.0f, 0.0f},
		{"emigration of slaves", kind::emigration, 1, 4, true, 0.0f, 0.0f},
	};
	// One world for the table: each case sets its province's push and brings its own pop.
	moves_world w;
	auto& cd = w.state().culture_definitions;
	cd.migration_chance = w.additive(0.5f);
	cd.colonialmigration_chance = w.additive(0.5f);
	cd.emigration_chance = w.additive(0.5f);
	w.set_national(0, nm::colonial_migration, 0.5f);
	for(auto const& t : cases) {
		w.set_provincial(t.province, pm::immigrant_push, t.push);
		auto const p = w.add_pop(t.province, dcon::pop_type_id::from_index(t.type), 1001.0f, t.overseas_culture ? w.overseas : w.home);
		float const got = t.k == kind::internal ? demographics::get_estimated_internal_migration(w.state(), p)
			: t.k == kind::colonial ? demographics::get_estimated_colonial_migration(w.state(), p)
			: demographics::get_estimated_emigration(w.state(), p);
		EXPECT_FLOAT_EQ(got, t.expected) << t.name;
	}
}

// The draw of the province walk: low 16 bits of the date-keyed draw for `value`, over 65536.
float draw_of(sys::state const& ws, uint32_t value) {
	return float(rng::random64(ws, value) & 0xFFFF) / 65536.0f;
}

TEST(moves, migration_target_draws) {
	moves_world w;
	auto& c = w.con();
	c.pop_type.migration_target[w.farmers] = w.multiplicative(1.0f);
	// Weights 1 + attract: province 0 -> 1, province 1 -> 2, province 2 -> 0 (no candidate);
	// province 3 is a colony and takes no internal migrants.
	w.set_provincial(1, pm::immigrant_attract, 1.0f);
	w.set_provincial(2, pm::immigrant_attract, -1.0f);
	w.set_provincial(3, pm::immigrant_attract, 5.0f);
	std::vector<dcon::pop_id> pops;
	for(int32_t i = 0; i < 16; ++i)
		pops.push_back(w.add_pop(i % 2, w.farmers, 100.0f));

	int32_t seen[2] = {0, 0};
	for(auto p : pops) {
		float r = draw_of(w.state(), 4u * p.value - 3u);
		r -= 1.0f / 3.0f;
		auto const expected = r < 0.0f ? prov(0) : prov(1);
		EXPECT_EQ(demographics::get_migration_target(w.state(), nation(0), p), expected) << p.value;
		++seen[expected == prov(0) ? 0 : 1];
	}
	EXPECT_GT(seen[0], 0);
	EXPECT_GT(seen[1], 0);

	// Types that stay in state capitals only go to provinces 0 and 2 (now weighted 1 and 1).
	c.pop_type.state_capital_only.set(w.farmers, true);
	w.set_provincial(2, pm::immigrant_attract, 0.0f);
	for(auto p : pops) {
		float r = draw_of(w.state(), 4u * p.value - 3u);
		r -= 1.0f / 2.0f;
		EXPECT_EQ(demographics::get_migration_target(w.state(), nation(0), p), r < 0.0f ? prov(0) : prov(2)) << p.value;
	}

	// Colonial migrants draw among the colonies with their own value: provinces 2 (weight 1) and 3 (6).
	c.pop_type.state_capital_only.set(w.farmers, false);
	c.province.is_colonial.set(prov(2), true);
	for(auto p : pops) {
		float r = draw_of(w.state(), 4u * p.value - 2u);
		r -= 1.0f / 7.0f;
		EXPECT_EQ(demographics::get_colonial_migration_target(w.state(), nation(0), p), r < 0.0f ? prov(2) : prov(3)) << p.value;
	}

	// No candidate with a positive weight, no migration weights at all, or no nation: no target.
	for(int32_t i = 0; i < 4; ++i)
		w.set_provincial(i, pm::immigrant_attract, -1.0f);
	EXPECT_FALSE(demographics::get_migration_target(w.state(), nation(0), pops[0]));
	EXPECT_FALSE(demographics::get_colonial_migration_target(w.state(), nation(0), pops[0]));
	w.set_provincial(0, pm::immigrant_attract, 0.0f);
	EXPECT_EQ(demographics::get_migration_target(w.state(), nation(0), pops[0]), prov(0));
	EXPECT_FALSE(demographics::get_migration_target(w.state(), nation(5), pops[0]));
	c.pop_type.migration_target[w.farmers] = dcon::value_modifier_key{};
	EXPECT_FALSE(demographics::get_migration_target(w.state(), nation(0), pops[0]));
}

TEST(moves, emigration_target_draws) {
	moves_world w;
	auto& c = w.con();
	c.pop_type.country_migration_target[w.farmers] = w.multiplicative(1.0f);
	// Nation 3 lies on the pop's continent without bordering nation 0, nation 4 is not civilised,
	// nation 5 owns nothing: only nations 1 (weight 1 + 1) and 2 (weight 1) qualify.
	w.set_national(1, nm::global_immigrant_attract, 1.0f);
	w.set_national(3, nm::global_immigrant_attract, 9.0f);
	w.set_national(4, nm::global_immigrant_attract, 9.0f);
	w.set_national(5, nm::global_immigrant_attract, 9.0f);
	std::vector<dcon::pop_id> pops;
	for(int32_t i = 0; i < 16; ++i)
		pops.push_back(w.add_pop(1, w.farmers, 100.0f, w.overseas));

	auto draw = [&](uint32_t counter, dcon::pop_id p) {
		return float(rng::random64_with_counter(w.state(), counter, 4u * p.value - 1u) & 0xFFFF) / 65536.0f;
	};
	// A day's plan finds the destinations once and draws among them with a cache of shared answers.
	std::vector<demographics::emigration_destination> destinations;
	demographics::find_emigration_destinations(w.state(), destinations);
	trigger::shared_answers cache;
	int32_t seen[2] = {0, 0};
	for(uint32_t counter : {1000u, 1001u}) {
		for(auto p : pops) {
			float r = draw(counter, p);
			r -= 2.0f / 3.0f;
			auto const expected = r < 0.0f ? nation(1) : nation(2);
			EXPECT_EQ(demographics::get_emigration_target(w.state(), nation(0), p, counter), expected) << p.value;
			EXPECT_EQ(demographics::get_emigration_target(w.state(), nation(0), p, counter, cache, destinations), expected)
				<< p.value;
			++seen[expected == nation(1) ? 0 : 1];
		}
	}
	EXPECT_GT(seen[0], 0);
	EXPECT_GT(seen[1], 0);

	// Four candidates: 3 (weight 4, now bordering), 1 (2), 2 (1) and 4 (1, civilised now). Only the three
	// largest count, and 4's tie with 2 does not displace the earlier nation.
	(void)c.create_nation_adjacency(nation(0), nation(3));
	c.nation.is_civilized.set(nation(4), true);
	w.set_national(3, nm::global_immigrant_attract, 3.0f);
	w.set_national(4, nm::global_immigrant_attract, 0.0f);
	int32_t picked[nation_count] = {};
	for(uint32_t counter = 0; counter < 8; ++counter) {
		for(auto p : pops) {
			float r = draw(counter, p);
			r -= 4.0f / 7.0f;
			auto expected = nation(3);
			if(!(r < 0.0f)) {
				r -= 2.0f / 7.0f;
				expected = r < 0.0f ? nation(1) : nation(2);
			}
			auto const got = demographics::get_emigration_target(w.state(), nation(0), p, counter);
			EXPECT_EQ(got, expected) << p.value << " " << counter;
			++picked[got.index()];
		}
	}
	EXPECT_EQ(picked[4], 0);
	EXPECT_GT(picked[2], 0);

	// Nobody attracts: no destination. No weights for the type: none either.
	for(int32_t n = 0; n < nation_count; ++n)
		w.set_national(n, nm::global_immigrant_attract, -1.0f);
	EXPECT_FALSE(demographics::get_emigration_target(w.state(), nation(0), pops[0], 5));
	w.set_national(2, nm::global_immigrant_attract, 0.0f);
	EXPECT_EQ(demographics::get_emigration_target(w.state(), nation(0), pops[0], 5), nation(2));
	// A negative weight meets no attraction below 0: nation 1's 1 - 3 counts as 0, not as -2 (which
	// would make its weight -1 * -2 = 2 the only positive one); no other weight is positive.
	c.pop_type.country_migration_target[w.farmers] = w.multiplicative(-1.0f);
	w.set_national(1, nm::global_immigrant_attract, -3.0f);
	EXPECT_FALSE(demographics::get_emigration_target(w.state(), nation(0), pops[0], 5));
	demographics::find_emigration_destinations(w.state(), destinations);
	trigger::shared_answers later;
	EXPECT_FALSE(demographics::get_emigration_target(w.state(), nation(0), pops[0], 5, later, destinations));
	c.pop_type.country_migration_target[w.farmers] = dcon::value_modifier_key{};
	EXPECT_FALSE(demographics::get_emigration_target(w.state(), nation(0), pops[0], 5));
}

TEST(moves, find_or_create_pop) {
	moves_world w;
	auto& c = w.con();
	c.province.rgo[prov(1)] = w.coal;
	auto const farmers = w.add_pop(0, w.farmers, 100.0f);
	auto const miners = w.add_pop(1, w.laborers, 100.0f);

	// Found: the same culture, religion and type in the province; farm and mine workers follow the rgo.
	EXPECT_EQ(demographics::find_or_create_pop(w.state(), prov(0), w.home, w.religion, w.farmers, 0.3f), farmers);
	EXPECT_EQ(demographics::find_or_create_pop(w.state(), prov(1), w.home, w.religion, w.farmers, 0.3f), miners);
	EXPECT_EQ(demographics::find_or_create_pop(w.state(), prov(0), w.home, w.religion, w.laborers, 0.3f), farmers);
	EXPECT_EQ(c.pop_size(), 2u);
	EXPECT_EQ(c.pop.literacy[farmers], 0.0f);

	// Created: a farm worker moving into the mine province becomes a mine worker.
	auto const made = demographics::find_or_create_pop(w.state(), prov(1), w.overseas, w.religion, w.farmers, 0.3f);
	ASSERT_TRUE(made);
	EXPECT_EQ(c.pop_size(), 3u);
	EXPECT_EQ(c.pop.poptype[made], w.laborers);
	EXPECT_EQ(c.pop.culture[made], w.overseas);
	EXPECT_EQ(c.pop.religion[made], w.religion);
	EXPECT_EQ(c.pop.literacy[made], 0.3f);
	EXPECT_EQ(c.pop.size[made], 0.0f);
	EXPECT_EQ(c.pop_get_province(made), prov(1));
	EXPECT_FALSE(c.pop.is_primary_or_accepted_culture.get(made));
	EXPECT_EQ(demographics::find_or_create_pop(w.state(), prov(1), w.overseas, w.religion, w.laborers, 0.9f), made);

	// The owner's primary and accepted cultures mark the new pop, which starts with its type's
	// ideology weights normalised: 1 and 3 give shares of one quarter and three quarters.
	c.ideology.enabled.set(w.conservative, true);
	c.ideology.enabled.set(w.liberal, true);
	c.pop_type.ideology.get(w.clergy, w.conservative) = w.multiplicative(1.0f);
	c.pop_type.ideology.get(w.clergy, w.liberal) = w.multiplicative(3.0f);
	auto const primary = demographics::find_or_create_pop(w.state(), prov(2), w.home, w.religion, w.clergy, 0.0f);
	EXPECT_TRUE(c.pop.is_primary_or_accepted_culture.get(primary));
	EXPECT_FLOAT_EQ(c.pop.demographics.get(primary, demographics::pop_key(w.state(), w.conservative)), 0.25f);
	EXPECT_FLOAT_EQ(c.pop.demographics.get(primary, demographics::pop_key(w.state(), w.liberal)), 0.75f);
	c.nation.accepted_cultures.set(nation(0), w.overseas, true);
	auto const accepted = demographics::find_or_create_pop(w.state(), prov(2), w.overseas, w.religion, w.clergy, 0.0f);
	EXPECT_TRUE(c.pop.is_primary_or_accepted_culture.get(accepted));
	auto const unowned = demographics::find_or_create_pop(w.state(), prov(8), w.home, w.religion, w.clergy, 0.0f);
	EXPECT_FALSE(c.pop.is_primary_or_accepted_culture.get(unowned));
	EXPECT_NE(primary, accepted);
	EXPECT_EQ(c.pop_size(), 6u);
}

TEST(moves, find_or_create_pop_with_a_full_pop_table) {
	moves_world w;
	auto& c = w.con();
	auto const farmers = w.add_pop(0, w.farmers, 100.0f);
	ASSERT_TRUE(c.pop_resize(300000));
	// An existing pop is still found; a new one cannot be made, and nothing changes.
	EXPECT_EQ(demographics::find_or_create_pop(w.state(), prov(0), w.home, w.religion, w.farmers, 0.5f), farmers);
	EXPECT_FALSE(demographics::find_or_create_pop(w.state(), prov(0), w.home, w.religion, w.clergy, 0.5f));
	EXPECT_EQ(c.pop_size(), 300000u);
	EXPECT_EQ(c.pop_location_of_province(prov(0)).size(), 1u);
}

TEST(moves, type_change_estimate) {
	moves_world w;
	auto& c = w.con();
	auto& cd = w.state().culture_definitions;
	cd.promotion_chance = w.additive(0.25f);
	cd.demotion_chance = w.additive(0.0f);
	w.set_promotion(w.farmers, w.clergy, 1.0f);
	w.set_promotion(w.farmers, w.aristocrats, 3.0f);
	w.set_promotion(w.clergy, w.aristocrats, 1.0f);
	w.set_promotion(w.clergy, w.farmers, 5.0f); // downwards: never taken by a promoting pop
	// Farmers in a state capital, clergy elsewhere in the state; both promote ceil(1000 x 0.25 x 0.01) = 3.
	(void)w.add_pop(0, w.farmers, 1000.0f);
	auto const clergy = w.add_pop(1, w.clergy, 1000.0f);
	float const clergy_growth = demographics::get_monthly_pop_increase(w.state(), clergy);
	// (0.5 - 0.2) x ((35 - 30) x 0.0001 + 0.0001) x 4 x 1000
	EXPECT_NEAR(clergy_growth, 0.72f, 1e-5f);

	// Clergy: a quarter of the farmers' 3 (weights clergy 1, aristocrats 3), less its own 3, plus growth.
	EXPECT_NEAR(demographics::get_estimated_type_change(w.state(), nation(0), w.clergy), 0.75f - 3.0f + 0.72f, 1e-5f);
	// Aristocrats: three quarters of the farmers' 3 and all 3 of the clergy.
	EXPECT_NEAR(demographics::get_estimated_type_change(w.state(), nation(0), w.aristocrats), 2.25f + 3.0f, 1e-5f);
	// Aristocrats that live in state capitals only receive nobody from the clergy outside the capital.
	c.pop_type.state_capital_only.set(w.aristocrats, true);
	EXPECT_NEAR(demographics::get_estimated_type_change(w.state(), nation(0), w.aristocrats), 2.25f, 1e-5f);
	EXPECT_EQ(demographics::get_estimated_type_change(w.state(), nation(5), w.aristocrats), 0.0f);

	// A clergy focus: the farmers promote ceil(1000 x 0.75 x 0.01) = 8, all of them into clergy, and
	// the clergy, the focus type, no longer promote.
	w.set_focus(0, w.clergy, 0.5f);
	EXPECT_NEAR(demographics::get_estimated_type_change(w.state(), nation(0), w.clergy), 8.0f + 0.72f, 1e-5f);
	EXPECT_NEAR(demographics::get_estimated_type_change(w.state(), nation(0), w.aristocrats), 0.0f, 1e-5f);
}

} // namespace

namespace {

struct balance_world : moves_world {
	std::vector<dcon::pop_id> emigrants; // of nation 1, in row order
	dcon::pop_id home_emigrant;          // of nation 0

	// Nation 1 holds 200 pops in province 4: the rows listed below are emigrants (a culture of an
	// overseas group), the others stay. Its emigrants may go to nations 0, 2 and 3 (the home
	// continent), nation 0's to nations 1 and 2.
	explicit balance_world(std::initializer_list<uint32_t> emigrant_rows) {
		auto& c = con();
		state().start_date = sys::days_from_civil(1836, 1, 1);
		state().culture_definitions.emigration_chance = additive(0.5f);
		c.pop_type.country_migration_target[farmers] = multiplicative(1.0f);
		for(uint32_t row = 0; row < 200; ++row) {
			bool const emigrant = std::find(emigrant_rows.begin(), emigrant_rows.end(), row) != emigrant_rows.end();
			auto const p = add_pop(4, farmers, 1001.0f + float(row), emigrant ? overseas : home);
			if(emigrant)
				emigrants.push_back(p);
		}
		home_emigrant = add_pop(1, farmers, 3001.0f, overseas);
	}

	std::vector<float> run(dcon::nation_id selected, uint32_t workers) {
		std::vector<float> balance(con().nation_size(), 0.0f);
		parallel::set_worker_count(workers);
		parallel::for_each_range(0, con().nation_size(), [&](size_t first, size_t last) {
			for(size_t x = first; x < last; ++x)
				if(x != size_t(selected.index()))
					demographics::estimate_emigration_balance(state(), selected, uint32_t(x), balance);
		});
		demographics::estimate_emigration_balance(state(), selected, uint32_t(selected.index()), balance);
		parallel::set_worker_count(0);
		return balance;
	}
};

TEST(moves, emigration_balance_uses_the_day_of_each_move) {
	struct balance_case {
		char const* name;
		uint32_t today;                 // days since the start (1 = 1 January 1836)
		uint32_t rows[3];               // rows of nation 1's emigrants, ascending
		uint32_t day_of_move[3];        // the date each one moves on, worked out by hand
	};
	// Emigration takes slice (d + 10) mod 31 in January: block b moves on day (b - 10) mod 31 (31 for 0).
	// Block 0 -> 21 January, block 12 (row 192) -> 2 January, block 10 (row 170) -> 31 January. From 25
	// January block 0 waits for February (29 days in 1836): (0 - 10) mod 29 = 19, 19 February = day 50.
	balance_case const cases[] = {
		{"early in the month", 1, {0, 170, 192}, {21, 31, 2}},
		{"the day itself", 21, {5, 170, 192}, {21, 31, 33}},
		{"late in the month", 25, {0, 15, 170}, {50, 50, 31}},
	};
	for(auto const& t : cases) {
		balance_world w({t.rows[0], t.rows[1], t.rows[2]});
		w.state().current_date = sys::date(t.today);
		// Nation 0 attracts as much as nations 2 and 3 together, so a wrong day changes some destinations.
		w.set_national(0, nm::global_immigrant_attract, 1.0f);
		float expected_in = 0.0f;
		for(int32_t i = 0; i < 3; ++i) {
			auto const p = w.emigrants[size_t(i)];
			float const e = demographics::get_estimated_emigration(w.state(), p);
			ASSERT_GT(e, 0.0f);
			if(demographics::get_emigration_target(w.state(), nation(1), p, t.day_of_move[i]) == nation(0))
				expected_in += e;
		}
		auto const balance = w.run(nation(0), 1);

		// Nation 0's own emigrant counts against its destination (row 200, block 12).
		float const out = demographics::get_estimated_emigration(w.state(), w.home_emigrant);
		auto const to = demographics::get_emigration_target(w.state(), nation(0), w.home_emigrant,
			t.today == 25 ? 33u : (t.today == 21 ? 33u : 2u));
		ASSERT_TRUE(to);
		std::vector<float> expected(w.con().nation_size(), 0.0f);
		expected[1] = expected_in;
		expected[size_t(to.index())] -= out;
		EXPECT_EQ(balance, expected) << t.name;
	}
}

TEST(moves, emigration_balance_is_the_same_for_any_worker_count) {
	std::initializer_list<uint32_t> const rows = {0, 3, 17, 40, 64, 99, 130, 150, 171, 199};
	balance_world one(rows);
	balance_world four(rows);
	for(auto* w : {&one, &four}) {
		w->state().current_date = sys::date(7u);
		w->set_national(0, nm::global_immigrant_attract, 1.0f);
		// Nation 1 receives too, so its entry is written both by its own task and by nation 0's.
		w->set_national(1, nm::global_immigrant_attract, 2.0f);
	}
	auto const a = one.run(nation(0), 1);
	auto const b = four.run(nation(0), 4);
	EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
	EXPECT_NE(a[1], 0.0f);
}

} // namespace

} // namespace population_moves_test
