// Pop growth and the militancy, consciousness and literacy estimates, against values worked out by
// hand from the formulas on the small world of moves_world.hpp.
#include <gtest/gtest.h>

#include "gamerules/population/pop_moves.hpp"
#include "tests/gamerules/population/moves_world.hpp"

namespace population_growth_test {

namespace {

using namespace moves_test;
using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;

struct growth_world : world {
	growth_world() {
		auto& d = ws->defines;
		d.min_life_rating_for_growth = 30.0f;
		d.life_rating_growth_bonus = 0.0001f;
		d.base_popgrowth = 0.0001f;
		d.life_need_starvation_limit = 0.2f;
	}
};

struct growth_case {
	char const* name;
	uint8_t life_rating;
	float life_rating_modifier;
	float life_needs;
	float tech_growth;     // national tech_pop_growth
	float province_growth; // provincial modifier_population_growth
	bool slave;
	float expected; // for a pop of 1000
};

TEST(growth, monthly_increase_of_one_pop) {
	growth_case const cases[] = {
		// g = (35 - 30) x 0.0001 + 0.0001 = 0.0006; (1 - 0.2) x 0.0006 x 4 x 1000
		{"life rating between the limits", 35, 0.0f, 1.0f, 0.0f, 0.0f, false, 1.92f},
		// life rating 50 counts as 40: g = 0.0011
		{"life rating above 40", 50, 0.0f, 1.0f, 0.0f, 0.0f, false, 3.52f},
		// 25 x (1 + 1) = 50, again 40
		{"life rating modifier counts before the cap", 25, 1.0f, 1.0f, 0.0f, 0.0f, false, 3.52f},
		// below the minimum only the base growth is left: g = 0.0001
		{"life rating below the minimum", 20, 0.0f, 1.0f, 0.0f, 0.0f, false, 0.32f},
		// at the starvation limit only (0.01 + 0.02) x 0.1 x 1000 remains
		{"life needs at the starvation limit", 35, 0.0f, 0.2f, 0.01f, 0.02f, false, 3.0f},
		// starving: (0 - 0.2) x 0.0006 x 4 x 1000
		{"starving pop shrinks", 35, 0.0f, 0.0f, 0.0f, 0.0f, false, -0.48f},
		{"slaves never grow", 35, 0.0f, 1.0f, 0.01f, 0.02f, true, 0.0f},
	};
	// One world for the table: each case sets every value it reads and brings its own pop.
	growth_world w;
	for(auto const& t : cases) {
		w.con().province.life_rating[prov(1)] = t.life_rating;
		w.set_provincial(1, pm::life_rating, t.life_rating_modifier);
		w.set_provincial(1, pm::population_growth, t.province_growth);
		w.set_national(0, nm::pop_growth, t.tech_growth);
		auto const p = w.add_pop(1, t.slave ? w.slaves : w.farmers, 1000.0f);
		w.con().pop.life_needs_satisfaction[p] = t.life_needs;
		EXPECT_NEAR(demographics::get_monthly_pop_increase(w.state(), p), t.expected, 1e-4f) << t.name;
	}
}

TEST(growth, sums_over_province_state_and_nation) {
	growth_world w;
	auto& c = w.con();
	// Each farmer pop of 1000 with full life needs grows 1.92 a month (life rating 35).
	for(int32_t p : {0, 0, 1, 2, 5})
		c.pop.life_needs_satisfaction[w.add_pop(p, w.farmers, 1000.0f)] = 1.0f;
	EXPECT_NEAR(demographics::get_monthly_pop_increase_of_province(w.state(), prov(0)), 3.84f, 1e-4f);
	EXPECT_NEAR(demographics::get_monthly_pop_increase_of_state(w.state(), w.state_of[0]), 5.76f, 1e-4f);
	EXPECT_NEAR(demographics::get_monthly_pop_increase_of_nation(w.state(), nation(0)), 7.68f, 1e-4f);
	EXPECT_EQ(demographics::get_monthly_pop_increase_of_nation(w.state(), nation(5)), 0.0f);
	EXPECT_EQ(demographics::get_monthly_pop_increase_of_province(w.state(), prov(8)), 0.0f);

	// A province of the state's definition held by another nation does not count for the state.
	c.province_ownership_set_nation(prov(1), nation(2));
	EXPECT_NEAR(demographics::get_monthly_pop_increase_of_state(w.state(), w.state_of[0]), 3.84f, 1e-4f);
}

struct militancy_world : world {
	militancy_world() {
		auto& d = ws->defines;
		d.mil_has_everyday_need = -0.1f;
		d.mil_lack_everyday_need = 0.1f;
		d.mil_no_life_need = 0.2f;
		d.mil_has_luxury_need = -0.2f;
		d.mil_non_accepted = 0.1f;
		d.mil_require_reform = 0.1f;
		d.mil_ideology = 0.05f;
		d.mil_ruling_party = -0.05f;
		d.bramo_overseas_mil = 0.1f;
	}
};

TEST(growth, militancy_change_term_by_term) {
	// Every case starts from a home pop of province 1 with all needs at one half (no need terms).
	struct militancy_case {
		char const* name;
		void (*setup)(militancy_world&, dcon::pop_id);
		float expected;
	};
	militancy_case const cases[] = {
		{"nothing moves it", [](militancy_world&, dcon::pop_id) {}, 0.0f},
		{"everyday needs met", [](militancy_world& w, dcon::pop_id p) { w.con().pop.everyday_needs_satisfaction[p] = 1.0f; },
			-0.05f},
		{"everyday needs lacking", [](militancy_world& w, dcon::pop_id p) { w.con().pop.everyday_needs_satisfaction[p] = 0.0f; },
			0.05f},
		{"life needs lacking", [](militancy_world& w, dcon::pop_id p) { w.con().pop.life_needs_satisfaction[p] = 0.0f; }, 0.1f},
		{"life needs above one half change nothing",
			[](militancy_world& w, dcon::pop_id p) { w.con().pop.life_needs_satisfaction[p] = 1.0f; }, 0.0f},
		{"luxury needs met", [](militancy_world& w, dcon::pop_id p) { w.con().pop.luxury_needs_satisfaction[p] = 1.0f; }, -0.1f},
		{"non-accepted culture",
			[](militancy_world& w, dcon::pop_id p) {
				w.con().pop.is_primary_or_accepted_culture.set(p, false);
				w.set_national(0, nm::non_accepted_pop_militancy_modifier, 0.5f);
			},
			0.15f},
		{"war exhaustion", [](militancy_world& w, dcon::pop_id) { w.con().nation.war_exhaustion[nation(0)] = 10.0f; }, 0.05f},
		{"modifiers of a core province",
			[](militancy_world& w, dcon::pop_id) {
				w.set_national(0, nm::global_pop_militancy_modifier, 0.01f);
				w.set_provincial(1, pm::pop_militancy_modifier, 0.02f);
				w.set_national(0, nm::core_pop_militancy_modifier, 0.04f);
			},
			0.07f},
		// (0.6 + 0.2) x 0.1 x 0.25
		{"reform desire", [](militancy_world& w, dcon::pop_id p) {
			 w.con().pop.social_reform_desire[p] = 0.6f;
			 w.con().pop.political_reform_desire[p] = 0.2f;
		 }, 0.02f},
		{"conservative support", [](militancy_world& w, dcon::pop_id p) {
			 w.con().pop.demographics.get(p, demographics::pop_key(w.state(), w.conservative)) = 0.4f;
		 }, 0.02f},
		{"ruling party support", [](militancy_world& w, dcon::pop_id p) {
			 w.con().pop.demographics.get(p, demographics::pop_key(w.state(), w.liberal)) = 0.5f;
		 }, -0.025f},
		{"no ruling party ideology", [](militancy_world& w, dcon::pop_id p) {
			 w.con().pop.demographics.get(p, demographics::pop_key(w.state(), w.liberal)) = 0.5f;
			 w.con().political_party.ideology[w.party] = dcon::ideology_id{};
		 }, 0.0f},
		{"decay of the current militancy", [](militancy_world& w, dcon::pop_id p) { w.con().pop.militancy[p] = 3.0f; }, -0.03f},
	};
	for(auto const& t : cases) {
		militancy_world w;
		auto const p = w.add_pop(1, w.farmers, 1000.0f);
		t.setup(w, p);
		EXPECT_NEAR(demographics::get_estimated_militancy_change(w.state(), p), t.expected, 1e-6f) << t.name;
	}
}

TEST(growth, militancy_in_an_overseas_colony) {
	militancy_world w;
	auto& c = w.con();
	w.set_national(0, nm::core_pop_militancy_modifier, 0.3f);
	c.nation.overseas_penalty[nation(0)] = 0.2f;
	c.nation.spending_level[nation(0)] = 1.0f;
	// Province 3 is a colony on another continent and in another region than the capital.
	auto const p = w.add_pop(3, w.farmers, 1000.0f);
	c.pop.social_reform_desire[p] = 1.0f;
	// Only the overseas term: (0.5 - 0.2 x 1) x 2 x 0.1; neither core modifier nor reform desire.
	EXPECT_NEAR(demographics::get_estimated_militancy_change(w.state(), p), 0.06f, 1e-6f);
	// A colony that is not overseas has neither of them and no overseas term.
	c.province.connected_region_id[prov(3)] = c.province.connected_region_id[prov(0)];
	EXPECT_NEAR(demographics::get_estimated_militancy_change(w.state(), p), 0.0f, 1e-6f);
}

struct awareness_world : world {
	awareness_world() {
		auto& d = ws->defines;
		d.con_literacy = 0.5f;
		d.con_luxury_goods = 0.1f;
		d.con_poor_clergy = 0.2f;
		d.con_midrich_clergy = 0.4f;
		d.con_colonial_factor = 0.5f;
		d.base_clergy_for_literacy = 0.01f;
		d.max_clergy_for_literacy = 0.05f;
		d.literacy_change_speed = 0.5f;
	}
};

TEST(growth, consciousness_change_is_a_size_weighted_average) {
	awareness_world w;
	auto& c = w.con();
	c.nation.plurality[nation(0)] = 20.0f;
	w.set_national(0, nm::literacy_con_impact, 1.0f);
	w.set_national(0, nm::global_pop_consciousness_modifier, 0.01f);
	w.set_national(0, nm::core_pop_consciousness_modifier, 0.02f);
	w.set_national(0, nm::non_accepted_pop_consciousness_modifier, 0.05f);
	w.set_provincial(3, pm::pop_consciousness_modifier, 0.03f);
	w.set_province_people(1, 1000.0f, 100.0f);

	// A poor home pop of province 1: 2 x (20 / 10) x 0.5 x 0.5 x 1 / 10 + 0.1 x 0.2 + 0.1 x 0.5 + 0.01 + 0.02
	// - 1 x 0.01 = 0.1 + 0.02 + 0.05 + 0.03 - 0.01 = 0.19.
	auto const a = w.add_pop(1, w.farmers, 1000.0f);
	c.pop.literacy[a] = 0.5f;
	c.pop.consciousness[a] = 1.0f;
	// A middle-strata pop of another culture in the colony (no clergy figures there):
	// 2 x 2 x 0.5 x 0.2 x 0.5 / 10 + 0 + 0.1 x 1 + 0.01 + 0.03 + 0.05 = 0.02 + 0.1 + 0.09 = 0.21.
	auto const b = w.add_pop(3, w.clergy, 3000.0f, w.overseas);
	c.pop.literacy[b] = 0.2f;
	c.pop.luxury_needs_satisfaction[b] = 1.0f;

	w.set_nation_people(0, 4000.0f);
	EXPECT_NEAR(demographics::get_estimated_consciousness_change(w.state(), nation(0)), (0.19f * 1000.0f + 0.21f * 3000.0f) / 4000.0f,
		1e-5f);
	// The middle strata take the middle and rich clergy factor: move b next to the clergy of province 1.
	c.pop_set_province(b, prov(1));
	// b now: 2 x 2 x 0.5 x 0.2 x 1 / 10 + 0.1 x 0.4 + 0.1 + 0.01 + 0.02 + 0.05 = 0.04 + 0.04 + 0.18 = 0.26
	EXPECT_NEAR(demographics::get_estimated_consciousness_change(w.state(), nation(0)), (0.19f * 1000.0f + 0.26f * 3000.0f) / 4000.0f,
		1e-5f);

	// No population: no average, and no division by zero.
	w.set_nation_people(0, 0.0f);
	EXPECT_EQ(demographics::get_estimated_consciousness_change(w.state(), nation(0)), 0.0f);
	EXPECT_EQ(demographics::get_estimated_consciousness_change(w.state(), nation(5)), 0.0f);
	EXPECT_EQ(demographics::get_estimated_literacy_change(w.state(), nation(5)), 0.0f);
}

TEST(growth, literacy_change_follows_the_clergy_ramp) {
	struct literacy_case {
		char const* name;
		float base, max;     // clergy limits
		float clergy_share;  // of province 1
		float literacy;      // of the one pop
		float expected;      // change per person
	};
	// National factor: 80 / 100 x 1 x (1 + 0.5) x (1 + 0.25) x 0.5 x 0.01 = 0.0075 at full clergy factor.
	literacy_case const cases[] = {
		{"in the middle of the ramp", 0.01f, 0.05f, 0.03f, 0.5f, 0.00375f},
		{"above the ramp counts as its top", 0.01f, 0.05f, 0.2f, 0.5f, 0.0075f},
		{"below the ramp nothing is taught", 0.01f, 0.05f, 0.005f, 0.5f, 0.0f},
		{"literacy is capped at one", 0.01f, 0.05f, 0.2f, 0.998f, 0.002f},
		{"literacy is raised to at least 0.01", 0.01f, 0.05f, 0.0f, 0.0f, 0.01f},
		// Limits in the wrong order: a step at the lower limit rather than a division by a negative span.
		{"equal limits, clergy above", 0.02f, 0.02f, 0.03f, 0.5f, 0.0075f},
		{"inverted limits, clergy above the lower", 0.04f, 0.01f, 0.05f, 0.5f, 0.0075f},
		{"inverted limits, clergy below", 0.04f, 0.01f, 0.03f, 0.5f, 0.0f},
	};
	// One world for the table: each case sets every value it reads, and its pop leaves afterwards.
	awareness_world w;
	auto& c = w.con();
	for(auto const& t : cases) {
		w.state().defines.base_clergy_for_literacy = t.base;
		w.state().defines.max_clergy_for_literacy = t.max;
		c.nation.education_spending[nation(0)] = 80;
		c.nation.spending_level[nation(0)] = 1.0f;
		w.set_national(0, nm::education_efficiency_modifier, 0.5f);
		w.set_national(0, nm::education_efficiency, 0.25f);
		w.set_province_people(1, 1000.0f, 1000.0f * t.clergy_share);
		auto const p = w.add_pop(1, w.farmers, 500.0f);
		c.pop.literacy[p] = t.literacy;
		w.set_nation_people(0, 500.0f);
		EXPECT_NEAR(demographics::get_estimated_literacy_change(w.state(), nation(0)), t.expected, 1e-6f) << t.name;
		c.delete_pop(p);
	}
}

} // namespace

} // namespace population_growth_test
