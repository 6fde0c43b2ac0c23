// The computer players' research: technology weights and the monthly choice, on the small war world
// (nations 0-4 own provinces, nation 5 owns nothing) with three technology folders.
#include <gtest/gtest.h>

#include <vector>

#include "core/container_sizing.hpp"
#include "core/rng.hpp"
#include "gamerules/ai/research.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_research_test {

namespace {

using namespace war_test;
using nv = sys::national_mod_offsets;

// These values index tech_folders, so they must stay below the size the constructor gives it, and
// a new folder has to raise both.
constexpr uint8_t army_folder = 0;
constexpr uint8_t navy_folder = 1;
constexpr uint8_t industry_folder = 2;

// Tests create their technologies with tech(), call done(), and only then set per-technology or
// per-nation flags and ask for a choice.
struct research_world : world {
	int32_t year = 0;

	research_world() {
		auto& s = state();
		s.culture_definitions.tech_folders.resize(3);
		s.culture_definitions.tech_folders[army_folder].category = culture::tech_category::army;
		s.culture_definitions.tech_folders[navy_folder].category = culture::tech_category::navy;
		s.culture_definitions.tech_folders[industry_folder].category = culture::tech_category::industry;
		year = s.current_date.to_ymd(s.start_date).year;
		// An uncivilized nation gets no choice, so without this loop choose() would return an
		// empty id.
		for(int32_t n = 0; n < nation_count; ++n)
			con().nation.is_civilized.set(nation(n), true);
	}
	// A technology of this year (so its cost is not reduced by age) with the weight given.
	dcon::technology_id tech(uint8_t folder, float weight, int32_t cost = 1000) {
		auto& c = con();
		auto const t = c.create_technology();
		c.technology.folder_index[t] = folder;
		c.technology.year[t] = int16_t(year);
		c.technology.cost[t] = cost;
		c.technology.ai_weight[t] = weight;
		return t;
	}
	void done() {
		dcon::size_all_arrays(state());
	}
	// Clears the nation's research first because update_research leaves a nation that already has
	// one alone; a second call would otherwise return the earlier answer. An empty id means that
	// no candidate was found.
	dcon::technology_id choose(dcon::nation_id n) {
		con().nation.current_research[n] = dcon::technology_id{};
		ai::update_research(state(), uint32_t(n.index()));
		return con().nation.current_research[n];
	}
};

// The expected products are floats compared exactly, without a tolerance, so multiplying the same
// factors in another order may round differently and fail. Factors combine: an army technology
// with a naval base reaches 3000 x 4.5 = 13500.
TEST(ai_research, technology_weights_follow_the_folder_the_naval_base_and_the_modifier_values) {
	research_world w;
	auto& c = w.con();
	struct weight_case {
		char const* what;
		uint8_t folder;
		bool naval_base;
		std::vector<nv> values;
		float expected;
	};
	std::vector<weight_case> const cases = {
		{"army", army_folder, false, {}, 3000.0f},
		{"navy", navy_folder, false, {}, 1000.0f * 0.9f},
		{"naval base instead of the navy factor", navy_folder, true, {}, 1000.0f * 4.5f},
		{"army with naval base", army_folder, true, {}, 3000.0f * 4.5f},
		{"research points and throughput", industry_folder, false, {nv::research_points, nv::factory_throughput},
			1000.0f * 6.0f * 1.2f},
		{"a value named twice counts twice", industry_folder, false, {nv::tax_efficiency, nv::tax_efficiency},
			1000.0f * 5.0f * 5.0f},
		{"focus, life rating, education", industry_folder, false,
			{nv::max_national_focus, nv::colonial_life_rating, nv::education_efficiency_modifier, nv::education_efficiency},
			1000.0f * 4.0f * 4.0f * 3.0f * 3.0f},
		{"pop growth, factory input and output, rgo", industry_folder, false,
			{nv::pop_growth, nv::factory_input, nv::factory_output, nv::rgo_output}, 1000.0f * 5.0f * 2.0f * 2.0f * 1.2f},
		{"other values change nothing", industry_folder, false, {nv::prestige, nv::research_points_on_conquer}, 1000.0f},
	};
	std::vector<dcon::technology_id> techs;
	for(auto const& k : cases) {
		// The stored weight starts at 0, so a nonzero result shows that the weights are computed
		// afresh and not scaled from the old value.
		auto const t = w.tech(k.folder, 0.0f);
		techs.push_back(t);
		// Rows without values keep an empty modifier id, which covers technologies that have no
		// modifier at all.
		if(!k.values.empty()) {
			auto const m = c.create_modifier();
			uint32_t i = 0;
			for(auto v : k.values) {
				// The offset and the value of one effect share a slot, so i advances only after
				// both are written.
				c.modifier.national_values[m].offsets[i] = uint8_t(v);
				c.modifier.national_values[m].values[i++] = 1.0f;
			}
			c.technology.modifier[t] = m;
		}
	}
	w.done();
	for(size_t i = 0; i < cases.size(); ++i) {
		if(cases[i].naval_base)
			c.technology.increase_building.set(techs[i],
				dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base)), true);
	}
	ai::compute_technology_weights(w.state());
	for(size_t i = 0; i < cases.size(); ++i)
		EXPECT_EQ(c.technology.ai_weight[techs[i]], cases[i].expected) << cases[i].what;
}

TEST(ai_research, only_technologies_of_this_year_whose_predecessor_is_known_are_candidates) {
	research_world w;
	auto& c = w.con();
	// Weights rise along each folder, so a technology offered before its predecessor is known
	// would win on score and show up as a wrong choice.
	auto const a0 = w.tech(army_folder, 100.0f);
	auto const a1 = w.tech(army_folder, 1000.0f);
	auto const a2 = w.tech(army_folder, 1.0e6f);     // needs a1
	auto const i0 = w.tech(industry_folder, 1.0e5f); // next year's
	auto const i1 = w.tech(industry_folder, 1.0e7f); // needs i0
	w.done();
	// tech() dates everything to the current year, so the later year has to be written over it
	// here.
	c.technology.year[i0] = int16_t(w.year + 1);

	EXPECT_EQ(w.choose(nation(0)), a0); // the first of its folder, by id
	c.nation.active_technologies.set(nation(0), a0, true);
	EXPECT_EQ(w.choose(nation(0)), a1);
	c.nation.active_technologies.set(nation(0), a1, true);
	EXPECT_EQ(w.choose(nation(0)), a2);
	c.nation.active_technologies.set(nation(0), a2, true);
	EXPECT_EQ(w.choose(nation(0)), dcon::technology_id{}); // i0 is next year's, i1 waits for it
	c.technology.year[i0] = int16_t(w.year);
	EXPECT_EQ(w.choose(nation(0)), i0);
	(void)i1;
}

// Each technology is the first of its own folder, so all three are candidates from the start and
// only the score separates them.
TEST(ai_research, the_score_is_weight_over_cost_and_a_threat_doubles_army_technologies_only) {
	research_world w;
	auto& c = w.con();
	auto const army = w.tech(army_folder, 1000.0f);
	auto const navy = w.tech(navy_folder, 1100.0f);
	auto const industry = w.tech(industry_folder, 3000.0f, 2000); // 1.5 a point
	w.done();

	EXPECT_EQ(w.choose(nation(0)), industry);
	c.nation.ai_is_threatened.set(nation(0), true);
	// Had the threat doubled the navy as well, its 2.2 would win here.
	EXPECT_EQ(w.choose(nation(0)), army); // 2.0 a point
	c.nation.active_technologies.set(nation(0), army, true);
	EXPECT_EQ(w.choose(nation(0)), industry); // the navy stays at 1.1
	c.technology.cost[industry] = 3000;   // 1.0 a point
	EXPECT_EQ(w.choose(nation(0)), navy);
}

TEST(ai_research, equal_scores_are_ordered_by_the_nations_draw_of_the_day) {
	research_world w;
	auto& c = w.con();
	auto const a = w.tech(army_folder, 1000.0f);
	auto const b = w.tech(industry_folder, 3000.0f, 1500); // 2.0 a point, as a when threatened
	w.done();
	bool saw[2] = {false, false};
	for(uint32_t day = 1000; day < 1012; ++day) {
		w.state().current_date = sys::date(day);
		// Nation 5 is left out because it owns nothing and would never choose.
		for(int32_t n = 0; n < 5; ++n) {
			c.nation.ai_is_threatened.set(nation(n), true);
			// The draw depends on the date and the nation, so it must be taken after current_date
			// is set to match the one used inside update_research.
			uint64_t const r = rng::random64(w.state(), uint32_t(n));
			// The highest bit in which the two indices differ decides, flipped or not by the same
			// bit of the draw. With indices 0 and 1, an odd draw picks the first and an even draw
			// the second.
			auto const expected = (uint64_t(a.index()) ^ r) > (uint64_t(b.index()) ^ r) ? a : b;
			saw[expected == a ? 0 : 1] = true;
			EXPECT_EQ(w.choose(nation(n)), expected) << "day " << day << ", nation " << n;
		}
	}
	EXPECT_TRUE(saw[0] && saw[1]); // the draw decides both ways
}

TEST(ai_research, nations_that_research_already_or_may_not_choose_are_left_alone) {
	research_world w;
	auto& c = w.con();
	auto const a = w.tech(army_folder, 1000.0f);
	// At 0.5 a point this loses to a's 1.0, so finding it on nation 1 afterwards proves that the
	// running research was not replaced.
	auto const b = w.tech(industry_folder, 500.0f);
	w.done();
	c.nation.is_player_controlled.set(nation(0), true);
	c.nation.current_research[nation(1)] = b;
	c.nation.is_civilized.set(nation(2), false);
	// Nation 0 is player-run, nation 1 keeps b, nation 2 is uncivilized, and nations 3 and 4 pick
	// the better score.
	dcon::technology_id const expected[nation_count] = {{}, b, {}, a, a, {}}; // nation 5 owns nothing
	// Calls update_research directly, since choose() would wipe the research that nation 1 must
	// keep.
	for(int32_t n = 0; n < nation_count; ++n)
		ai::update_research(w.state(), uint32_t(n));
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(c.nation.current_research[nation(n)], expected[n]) << "nation " << n;
}

TEST(ai_research, the_choice_is_the_same_with_one_and_four_workers) {
	// Each run builds its own world, so the second starts from the same state and not from the
	// first run's choices.
	auto run = [](uint32_t workers) {
		research_world w;
		auto& c = w.con();
		std::vector<dcon::technology_id> techs;
		for(int32_t i = 0; i < 12; ++i)
			techs.push_back(w.tech(uint8_t(i % 3), float(1000 + 100 * (i % 4)), 1000 + 250 * (i % 2)));
		w.done();
		for(int32_t n = 0; n < nation_count; ++n) {
			c.nation.ai_is_threatened.set(nation(n), n % 2 == 0);
			// Gives the nations different candidate lists. Nation 0 knows the first technology of
			// folder 0 and may go on to techs[3]; nation 3 knows techs[3] but not its predecessor.
			c.nation.active_technologies.set(nation(n), techs[size_t(n)], true);
		}
		parallel::set_worker_count(workers);
		parallel::for_each_range(0, c.nation_size(), [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				ai::update_research(w.state(), uint32_t(i));
		});
		// The worker count is not part of the world and would otherwise carry over into later
		// tests.
		parallel::set_worker_count(0);
		std::vector<dcon::technology_id> chosen;
		for(int32_t n = 0; n < nation_count; ++n)
			chosen.push_back(c.nation.current_research[nation(n)]);
		return chosen;
	};
	auto const one = run(1);
	auto const four = run(4);
	EXPECT_EQ(one, four);
	// Two runs that chose nothing would also compare equal, so this makes sure that real choices
	// were compared.
	EXPECT_TRUE(bool(one[0]) && bool(one[4]));
}

} // namespace

} // namespace ai_research_test
