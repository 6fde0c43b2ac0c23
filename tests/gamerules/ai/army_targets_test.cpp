// Attack targets of the computer players' ready armies, their gathering, their march on the target
// and the end of an attack; the parallel steps at one and four workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/ai/army_world.hpp"

namespace ai_army_targets_test {

namespace {

using namespace army_test;
namespace activity = ai::army_activity;

void arrive(world& w, dcon::army_id a, int32_t p) {
	w.c.army_set_location(a, prov(p));
	w.c.army.path.assign(a, std::span<dcon::province_id const>{});
	w.c.army.arrival_time[a] = sys::date{};
}

// At peace nation 0 attacks the rebels in its own provinces and in its subject's, not those of others.
TEST(ai_army_targets, at_peace_a_nation_attacks_only_rebels_at_home_and_in_its_subjects) {
	world w;
	w.c.nation_set_ruler(nation(2), nation(0));
	(void)w.army(-1, 2, {infantry});
	(void)w.army(-1, 5, {infantry});
	(void)w.army(-1, 4, {infantry});
	auto const near = w.army(0, 1, {infantry, infantry, infantry});
	auto const far = w.army(0, 0, {infantry, infantry, infantry});

	ai::assign_army_targets(w.ws, nation(0));

	// Each target needs one location: the army there gathers where it stands.
	EXPECT_EQ(w.c.army.ai_activity[near], activity::gathering);
	EXPECT_EQ(w.c.army.ai_province[near], prov(2));
	EXPECT_TRUE(w.c.army.path.get(near).empty());
	EXPECT_EQ(w.c.army.ai_activity[far], activity::gathering);
	EXPECT_EQ(w.c.army.ai_province[far], prov(5));
}

// Nation 0 at war with nation 1, whose army of four infantry holds province 3 (threat radius: the
// province itself). The enemy weighs (1 + 1) x 4 x 0.55 = 4.4; the army at 2 (2 infantry, strength
// 2) is not enough alone, with the army at 0 (3 infantry) it is: both gather in province 1, between
// them, and the army on the island is not needed.
TEST(ai_army_targets, armies_are_added_nearest_first_until_they_outweigh_the_enemy_and_gather_between) {
	world w;
	w.ws.defines.bramo_ai_threat_radius = -0.99999f;
	(void)w.war(0, 1);
	(void)w.army(1, 3, {infantry, infantry, infantry, infantry});
	ASSERT_FLOAT_EQ(ai::enemy_strength_near(w.ws, prov(3), nation(0)), 4.4f);
	auto const west = w.army(0, 0, {infantry, infantry, infantry});
	auto const east = w.army(0, 2, {infantry, infantry});
	auto const tired = w.army(0, 1, {infantry}, 1.0f, 0.1f);
	auto const islander = w.army(0, island_a, {infantry, infantry, infantry});

	ai::assign_army_targets(w.ws, nation(0));

	for(auto a : {west, east}) {
		EXPECT_EQ(w.c.army.ai_activity[a], activity::gathering);
		EXPECT_EQ(w.c.army.ai_province[a], prov(3));
		EXPECT_EQ(w.path_of(a), (std::vector<int32_t>{1}));
		EXPECT_EQ(w.c.army.arrival_time[a], military::army_arrival_time(w.ws, a, prov(1)));
	}
	for(auto a : {tired, islander}) {
		EXPECT_EQ(w.c.army.ai_activity[a], activity::on_defence);
		EXPECT_TRUE(w.c.army.path.get(a).empty());
	}

	// One more enemy regiment and all the ready armies together fall short: nothing is attacked,
	// not even the weaker province 4 beyond.
	world v;
	v.ws.defines.bramo_ai_threat_radius = -0.99999f;
	(void)v.war(0, 1);
	(void)v.army(1, 3, {infantry, infantry, infantry, infantry, infantry, infantry, infantry, infantry, infantry});
	std::vector<dcon::army_id> ours = {v.army(0, 0, {infantry, infantry, infantry}), v.army(0, 2, {infantry, infantry}),
		v.army(0, island_a, {infantry, infantry, infantry})};
	ai::assign_army_targets(v.ws, nation(0));
	for(auto a : ours)
		EXPECT_EQ(v.c.army.ai_activity[a], activity::on_defence);
}

// At war a nation takes max(min(G, 3), (G + 1) / 3) targets a day: 3 with 9 ready armies, 2 with 2.
TEST(ai_army_targets, at_war_the_number_of_targets_follows_the_ready_armies) {
	for(int32_t ready : {9, 2}) {
		world w;
		w.ws.defines.bramo_ai_attack_target_radius = -1.0f; // clears no other candidate
		(void)w.war(0, 1);
		(void)w.war(0, 2);
		w.c.province_control_set_nation(prov(island_b), dcon::nation_id{});
		int32_t const spots[] = {0, 2, 1, island_a, island_b};
		std::vector<dcon::army_id> armies;
		for(int32_t i = 0; i < ready; ++i)
			armies.push_back(w.army(0, spots[i % 5], {infantry}));
		ai::assign_army_targets(w.ws, nation(0));
		std::set<int32_t> targets;
		for(auto a : armies) {
			if(w.c.army.ai_activity[a] == activity::gathering)
				targets.insert(w.c.army.ai_province[a].index());
		}
		EXPECT_EQ(targets.size(), ready == 9 ? 3u : 2u) << ready;
	}
}

// Two locations exactly as far from the target, either strong enough alone: the lower province id is
// taken first.
TEST(ai_army_targets, of_two_equally_near_locations_the_lower_province_is_taken_first) {
	world w;
	auto& mid = w.c.province.mid_point_b;
	mid[prov(1)] = glm::vec3(1.0f, 0.0f, 0.0f);
	mid[prov(0)] = glm::vec3(0.6f, 0.8f, 0.0f);
	mid[prov(2)] = glm::vec3(0.6f, 0.0f, 0.8f);
	ASSERT_EQ(provinces::sorting_distance(w.ws, prov(0), prov(1)), provinces::sorting_distance(w.ws, prov(2), prov(1)));
	w.c.province_control_set_nation(prov(1), dcon::nation_id{});
	(void)w.army(-1, 1, {infantry});
	auto const high = w.army(0, 2, {infantry, infantry, infantry});
	auto const low = w.army(0, 0, {infantry, infantry, infantry});
	ai::assign_army_targets(w.ws, nation(0));
	EXPECT_EQ(w.c.army.ai_activity[low], activity::gathering);
	EXPECT_EQ(w.c.army.ai_province[low], prov(1));
	EXPECT_EQ(w.c.army.ai_activity[high], activity::on_defence);
}

// A person leads the attacks of the nation they play.
TEST(ai_army_targets, a_played_nation_gets_no_targets) {
	world w;
	w.c.nation.is_player_controlled.set(nation(0), true);
	(void)w.army(-1, 2, {infantry});
	auto const a = w.army(0, 1, {infantry, infantry, infantry});
	ai::assign_army_targets(w.ws, nation(0));
	EXPECT_EQ(w.c.army.ai_activity[a], activity::on_defence);
}

// Comrades meet before they march: the army in the gathering province waits while another of the
// same attack is on its way there, then all of them set out together.
TEST(ai_army_movement, gathered_attackers_march_together_once_all_have_arrived) {
	world w;
	(void)w.war(0, 1);
	auto const waiting = w.army(0, 1, {infantry});
	auto const coming = w.army(0, 0, {cavalry});
	for(auto a : {waiting, coming}) {
		w.c.army.ai_activity[a] = activity::gathering;
		w.c.army.ai_province[a] = prov(3);
	}
	w.c.army.path.assign(coming, std::vector<dcon::province_id>{prov(1)});
	w.c.army.arrival_time[coming] = w.ws.current_date + 2;

	ai::move_armies(w.ws);
	EXPECT_TRUE(w.c.army.path.get(waiting).empty());
	EXPECT_EQ(w.c.army.ai_activity[waiting], activity::gathering);

	arrive(w, coming, 1);
	ai::move_armies(w.ws);
	for(auto a : {waiting, coming}) {
		EXPECT_EQ(w.path_of(a), (std::vector<int32_t>{2, 3}));
		EXPECT_EQ(w.c.army.ai_activity[a], activity::attacking);
		EXPECT_EQ(w.c.army.arrival_time[a], military::army_arrival_time(w.ws, a, prov(2)));
	}
	EXPECT_NE(w.c.army.arrival_time[waiting], w.c.army.arrival_time[coming]); // each at its own speed
}

// How the movement step treats one attacker: by its state, where it stands and who holds its target.
TEST(ai_army_movement, attackers_march_wait_or_give_up) {
	struct row {
		std::string name;
		uint8_t state;
		int32_t at;
		int32_t target;
		std::function<void(world&)> setup;
		uint8_t state_after;
		bool keeps_target;
		std::vector<int32_t> path;
	};
	auto const none = [](world&) {};
	std::vector<row> const rows = {
		{"marching on, away from the target", activity::attacking, 1, 3, none, activity::attacking, true, {2, 3}},
		{"at a target the enemy still holds", activity::attacking, 3, 3, none, activity::attacking, true, {}},
		{"at a target rebels hold", activity::attacking, 3, 3,
			[](world& w) {
				w.c.province_control_set_nation(prov(3), dcon::nation_id{});
				w.c.province_set_rebel_faction(prov(3), w.rebels);
			},
			activity::attacking, true, {}},
		{"at a target its own side took", activity::attacking, 3, 3,
			[](world& w) { w.c.province_control_set_nation(prov(3), nation(0)); }, activity::on_defence, false, {}},
		{"at a target whose holder made peace", activity::attacking, 5, 5, none, activity::on_defence, false, {}},
		{"no access to the target any more", activity::attacking, 1, 5, none, activity::on_defence, false, {}},
		{"no way by land", activity::attacking, 1, island_b,
			[](world& w) { w.c.province_control_set_nation(prov(island_b), nation(1)); }, activity::on_defence, false, {}},
		{"gathering without access", activity::gathering, 1, 5, none, activity::on_defence, false, {}},
		{"gathering without a way by land", activity::gathering, 1, island_b,
			[](world& w) {
				w.c.province_control_set_nation(prov(island_b), nation(1));
				w.navy(0, 0, {transport, transport});
			},
			activity::shipped_to_target, true, {}},
		{"gathering, and no ships", activity::gathering, 1, island_b,
			[](world& w) { w.c.province_control_set_nation(prov(island_b), nation(1)); }, activity::on_defence, false, {}},
		{"waiting for ships", activity::waiting_for_ships, 1, island_b,
			[](world& w) {
				w.c.province_control_set_nation(prov(island_b), nation(1));
				w.navy(0, 0, {transport, transport});
			},
			activity::shipped_to_target, true, {}},
		{"waiting for ships without access", activity::waiting_for_ships, 1, 5, none, activity::on_defence, false, {}},
	};
	for(auto const& r : rows) {
		world w;
		(void)w.war(0, 1);
		r.setup(w);
		auto const a = w.army(0, r.at, {infantry});
		w.c.army.ai_activity[a] = r.state;
		w.c.army.ai_province[a] = prov(r.target);
		ai::move_armies(w.ws);
		EXPECT_EQ(w.c.army.ai_activity[a], r.state_after) << r.name;
		EXPECT_EQ(w.c.army.ai_province[a], r.keeps_target ? prov(r.target) : dcon::province_id{}) << r.name;
		EXPECT_EQ(w.path_of(a), r.path) << r.name;
	}
}

// A world busy enough for every nation's threats and targets: two wars, rebels, armies everywhere.
void fill_busy_world(world& w) {
	(void)w.war(0, 1);
	(void)w.war(2, 0);
	w.c.province_control_set_nation(prov(island_b), dcon::nation_id{});
	(void)w.army(-1, island_b, {infantry});
	for(int32_t p : {0, 1, 2, 3, 4, 5, island_a}) {
		w.provincial(p, sys::provincial_mod_offsets::supply_limit) = float(10 + 3 * p);
		for(int32_t n = 0; n < 3; ++n) {
			auto const a = w.army(n, p, {infantry, cavalry, artillery}, 0.5f + 0.1f * float(p), 0.9f);
			if((p + n) % 3 == 0)
				w.c.army.ai_province[a] = prov(p);
		}
	}
}

struct army_plan {
	uint8_t activity;
	dcon::province_id province;
	uint8_t dig_in;
	sys::date arrival;
	std::vector<int32_t> path;
	bool operator==(army_plan const&) const = default;
};

std::vector<army_plan> run_parallel_steps(uint32_t workers) {
	world w;
	fill_busy_world(w);
	parallel::set_worker_count(workers);
	auto const nations = w.c.nation_size();
	parallel::for_each_range(0, nations, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			ai::evaluate_province_threats(w.ws, dcon::nation_id::from_index(int32_t(i)));
	});
	parallel::for_each_range(0, nations, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			ai::assign_army_targets(w.ws, dcon::nation_id::from_index(int32_t(i)));
	});
	parallel::set_worker_count(0);
	std::vector<army_plan> out;
	for(auto a : w.c.army_range())
		out.push_back(army_plan{w.c.army.ai_activity[a], w.c.army.ai_province[a], w.c.army.dig_in[a], w.c.army.arrival_time[a], w.path_of(a)});
	return out;
}

TEST(ai_army_targets, threats_and_targets_are_the_same_at_one_and_four_workers) {
	auto const one = run_parallel_steps(1);
	auto const four = run_parallel_steps(4);
	EXPECT_EQ(one, four);
	// The steps did something to compare: posts moved and attacks began.
	EXPECT_TRUE(std::any_of(one.begin(), one.end(), [](army_plan const& p) { return p.activity == activity::gathering; }));
	EXPECT_TRUE(std::any_of(one.begin(), one.end(), [](army_plan const& p) { return !p.path.empty(); }));
}

} // namespace

} // namespace ai_army_targets_test
