// Factory employment: the hiring order, hiring by groups in a state, the workers' employment, the
// monthly closing of factories, the factory counts, and the same bytes at one and at four workers.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/production.hpp"
#include "platform/parallel.hpp"
#include "production_world.hpp"

namespace economy_production_employment_test {

namespace {

using namespace production_test;

struct factory_flags {
	bool unprofitable;
	bool subsidized;
	int32_t priority;
};

TEST(production_employment, hiring_order_puts_working_factories_first_then_priority_then_id) {
	world w;
	auto& c = w.con();
	factory_flags const flags[] = {
		{true, false, 3},  // 0: losing money, top priority: still last
		{false, false, 0}, // 1
		{true, true, 0},   // 2: subsidised losses hire with the working ones
		{false, false, 2}, // 3
		{false, false, 2}, // 4
		{true, false, 0},  // 5
	};
	std::vector<dcon::factory_id> factories;
	for(auto const& f : flags) {
		auto const id = w.add_factory(prov(0), w.steel_mill, 1, 1.0f);
		c.factory.unprofitable.set(id, f.unprofitable);
		c.factory.subsidized.set(id, f.subsidized);
		economy::set_factory_priority(w.state(), id, f.priority);
		factories.push_back(id);
	}
	auto sorted = factories;
	std::sort(sorted.begin(), sorted.end(),
		[&](dcon::factory_id a, dcon::factory_id b) { return economy::factory_employment_order(w.state(), a, b); });
	int32_t const expected[] = {3, 4, 1, 2, 0, 5};
	for(size_t i = 0; i < sorted.size(); ++i)
		EXPECT_EQ(sorted[i], factories[size_t(expected[i])]) << "place " << i;
	EXPECT_FALSE(economy::factory_employment_order(w.state(), factories[3], factories[3]));
}

TEST(production_employment, priority_bits) {
	world w;
	auto& c = w.con();
	auto const f = w.add_factory(prov(0), w.steel_mill, 1, 1.0f);
	struct row {
		int32_t priority;
		bool high, low;
	};
	for(auto r : {row{0, false, false}, row{1, false, true}, row{2, true, false}, row{3, true, true}}) {
		economy::set_factory_priority(w.state(), f, r.priority);
		EXPECT_EQ(c.factory.priority_high.get(f), r.high) << r.priority;
		EXPECT_EQ(c.factory.priority_low.get(f), r.low) << r.priority;
	}
}

// State 0 (provinces 0 and 1): two working factories (levels 1 and 2, the second at half scale) hire
// as one group of 20000 jobs, 16000 primary and 4000 secondary; a loss-making factory comes after.
struct hiring_state {
	world w;
	dcon::factory_id small, large, losing;
	dcon::pop_id craftsmen_a, craftsmen_b, clerks;
	hiring_state(float craftsmen, float clerk_count) {
		auto& c = w.con();
		small = w.add_factory(prov(0), w.steel_mill, 1, 1.0f);
		large = w.add_factory(prov(1), w.steel_mill, 2, 0.5f);
		losing = w.add_factory(prov(1), w.steel_mill, 1, 1.0f);
		c.factory.unprofitable.set(losing, true);
		c.factory.primary_employment[losing] = 0.5f;
		c.factory.secondary_employment[losing] = 0.5f;
		craftsmen_a = w.add_pop(prov(0), w.craftsmen, 0.6f * craftsmen);
		craftsmen_b = w.add_pop(prov(1), w.craftsmen, 0.4f * craftsmen);
		clerks = w.add_pop(prov(1), w.clerks, clerk_count);
		// A factory of another state takes none of these workers.
		(void)w.add_factory(prov(2), w.steel_mill, 5, 1.0f);
	}
	void run() {
		economy::update_state_factory_employment(w.state(), w.base_state(0));
	}
};

TEST(production_employment, a_short_state_fills_groups_in_order_and_leaves_later_groups_none) {
	hiring_state h(15000.0f, 2000.0f);
	auto& c = h.w.con();
	h.run();
	// Primary: 15000 of 16000 needed, 0.9375; secondary 2000 of 4000, 0.5 (of jobs x (1 - 0.8)).
	float const primary = 15000.0f / 16000.0f;
	float const secondary = 2000.0f / (20000.0f * (1.0f - 0.8f));
	EXPECT_FLOAT_EQ(c.factory.primary_employment[h.small], 0.09f * primary);
	EXPECT_FLOAT_EQ(c.factory.primary_employment[h.large], 0.09f * primary * 0.5f);
	EXPECT_FLOAT_EQ(c.factory.secondary_employment[h.small], 0.09f * secondary);
	EXPECT_FLOAT_EQ(c.factory.secondary_employment[h.large], 0.09f * secondary * 0.5f);
	// Nothing is left for the losing factory: its employment decays by 9 %.
	EXPECT_FLOAT_EQ(c.factory.primary_employment[h.losing], 0.91f * 0.5f);
	EXPECT_FLOAT_EQ(c.factory.secondary_employment[h.losing], 0.91f * 0.5f);
	// Every worker is needed, so all are employed.
	EXPECT_FLOAT_EQ(c.pop.employment[h.craftsmen_a], 9000.0f);
	EXPECT_FLOAT_EQ(c.pop.employment[h.craftsmen_b], 6000.0f);
	EXPECT_FLOAT_EQ(c.pop.employment[h.clerks], 2000.0f);
}

TEST(production_employment, a_subsidised_loss_maker_hires_with_the_working_factories) {
	hiring_state h(15000.0f, 2000.0f);
	auto& c = h.w.con();
	c.factory.subsidized.set(h.losing, true);
	h.run();
	// One group of 30000 jobs: 15000 of the 24000 primary workers needed.
	float const primary = 15000.0f / 24000.0f;
	EXPECT_FLOAT_EQ(c.factory.primary_employment[h.small], 0.09f * primary);
	EXPECT_FLOAT_EQ(c.factory.primary_employment[h.losing], 0.09f * primary + 0.91f * 0.5f);
}

TEST(production_employment, with_enough_workers_employment_approaches_the_production_scale) {
	hiring_state h(100000.0f, 100000.0f);
	auto& c = h.w.con();
	h.run();
	// 16000 + 8000 primary and 4000 + 2000 secondary of 100000 each are taken.
	EXPECT_FLOAT_EQ(c.pop.employment[h.craftsmen_a], 0.24f * 60000.0f);
	EXPECT_FLOAT_EQ(c.pop.employment[h.craftsmen_b], 0.24f * 40000.0f);
	EXPECT_FLOAT_EQ(c.pop.employment[h.clerks], 0.06f * 100000.0f);
	for(int32_t day = 1; day < 200; ++day)
		h.run();
	EXPECT_NEAR(c.factory.primary_employment[h.small], 1.0f, 1e-6f);
	EXPECT_NEAR(c.factory.primary_employment[h.large], 0.5f, 1e-6f);
	EXPECT_NEAR(c.factory.secondary_employment[h.large], 0.5f, 1e-6f);
	EXPECT_NEAR(c.factory.primary_employment[h.losing], 1.0f, 1e-6f);
}

// With enough workers the state takes 24 % of its craftsmen and 6 % of its clerks: each kind of
// factory worker keeps its own share in the state's own pass, in the day's factory walk and in the
// day's whole employment.
TEST(production_employment, primary_and_secondary_workers_take_their_own_shares_in_every_pass) {
	using pass = void (*)(hiring_state&);
	pass const passes[] = {
		[](hiring_state& h) { h.run(); },
		[](hiring_state& h) { economy::update_factory_employment(h.w.state()); },
		[](hiring_state& h) { economy::update_employment(h.w.state()); },
	};
	for(size_t i = 0; i < std::size(passes); ++i) {
		hiring_state h(100000.0f, 100000.0f);
		passes[i](h);
		auto const& c = h.w.con();
		EXPECT_FLOAT_EQ(c.pop.employment[h.craftsmen_a], 0.24f * 60000.0f) << "pass " << i;
		EXPECT_FLOAT_EQ(c.pop.employment[h.craftsmen_b], 0.24f * 40000.0f) << "pass " << i;
		EXPECT_FLOAT_EQ(c.pop.employment[h.clerks], 0.06f * 100000.0f) << "pass " << i;
	}
}

TEST(production_employment, a_state_without_factory_workers_counts_them_all_employed) {
	hiring_state h(0.0f, 0.0f);
	auto& c = h.w.con();
	h.run();
	EXPECT_EQ(c.factory.primary_employment[h.small], 0.0f);
	EXPECT_FLOAT_EQ(c.factory.primary_employment[h.losing], 0.91f * 0.5f);
	EXPECT_EQ(c.pop.employment[h.craftsmen_a], 0.0f);
}

// Prunes state 0 of nation 0 with `count` level-2 factories, the first of them idle and losing money
// (the candidate), with a construction of its type and one of another type.
struct prune_case {
	const char* what;
	int32_t count;
	bool player, destroy_rule;
	bool candidate_profitable;
	float candidate_scale;
	bool pruned;
};

TEST(production_employment, monthly_closing_table) {
	// Idle means below 10 / (2 x 10000) = 0.0005 of scale; factories_per_state is 8.
	prune_case const rows[] = {
		{"four short of the limit: closed", 4, false, false, false, 0.0f, true},
		{"five short of the limit: kept", 3, false, false, false, 0.0f, false},
		{"at the limit: closed", 8, false, false, false, 0.0f, true},
		{"a player with the law keeps it", 4, true, true, false, 0.0f, false},
		{"a player without the law loses it", 4, true, false, false, 0.0f, true},
		{"the computer closes whatever its laws", 4, false, true, false, 0.0f, true},
		{"a profitable idle factory stays", 4, false, false, true, 0.0f, false},
		{"a loss-making busy factory stays", 4, false, false, false, 0.001f, false},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const n = nation(0);
		auto const s = w.base_state(0);
		c.nation.is_player_controlled.set(n, r.player);
		c.nation.combined_issue_rules[n] = r.destroy_rule ? culture::issue_rule::destroy_factory : 0u;
		for(int32_t i = 0; i < r.count; ++i) {
			auto const f = w.add_factory(prov(i % 2), i == 0 ? w.radio_factory : w.steel_mill, 2, 0.5f);
			c.factory.unprofitable.set(f, i != 0 || !r.candidate_profitable);
			if(i == 0)
				c.factory.production_scale[f] = r.candidate_scale;
		}
		auto const other_plan = c.create_state_building_construction(s, n);
		c.state_building_construction.type[other_plan] = w.steel_mill;
		auto const radio_plan = c.create_state_building_construction(s, n);
		c.state_building_construction.type[radio_plan] = w.radio_factory;

		economy::prune_factories(w.state());

		int32_t radios = 0;
		for(auto f : c.factory_location_of_province(prov(0)))
			radios += c.factory.building_type[f] == w.radio_factory ? 1 : 0;
		EXPECT_EQ(radios, r.pruned ? 0 : 1) << r.what;
		EXPECT_EQ(economy::state_built_factory_count(w.state(), s), r.count - (r.pruned ? 1 : 0)) << r.what;
		auto const plans = c.state_building_construction_of_state(s);
		ASSERT_EQ(plans.size(), r.pruned ? 1u : 2u) << r.what;
		EXPECT_EQ(c.state_building_construction.type[plans[0]], w.steel_mill) << r.what;
	}
}

TEST(production_employment, closing_takes_the_lowest_level_candidate_first_found_among_equals) {
	world w;
	auto& c = w.con();
	auto const s = w.base_state(0);
	uint8_t const levels[] = {3, 1, 2, 1, 4};
	std::vector<dcon::factory_id> factories;
	for(auto level : levels) {
		auto const f = w.add_factory(prov(0), w.steel_mill, level, 0.0f);
		c.factory.unprofitable.set(f, true);
		factories.push_back(f);
	}
	// The scales of the survivors tell them apart after the move-last deletion.
	for(size_t i = 0; i < factories.size(); ++i)
		c.factory.production_scale[factories[i]] = float(i) * 1e-6f;
	economy::prune_factories(w.state());
	std::vector<float> left;
	for(auto f : c.factory_location_of_province(prov(0)))
		left.push_back(c.factory.production_scale[f] * 1e6f);
	std::sort(left.begin(), left.end());
	ASSERT_EQ(left.size(), 4u);
	EXPECT_FLOAT_EQ(left[0], 0.0f);
	EXPECT_FLOAT_EQ(left[1], 2.0f); // factory 1 (level 1, found first) is gone, factory 3 stays
	EXPECT_FLOAT_EQ(left[2], 3.0f);
	EXPECT_FLOAT_EQ(left[3], 4.0f);
	EXPECT_EQ(economy::state_built_factory_count(w.state(), s), 4);
}

TEST(production_employment, factory_counts_and_closed_factories) {
	world w;
	auto& c = w.con();
	auto const s0 = w.base_state(0);
	auto const s1 = w.base_state(1);
	auto const a = w.add_factory(prov(0), w.steel_mill, 1, 1.0f);
	(void)w.add_factory(prov(1), w.steel_mill, 1, 1.0f);
	(void)w.add_factory(prov(6), w.steel_mill, 1, 1.0f); // unowned: nobody's
	auto const build = c.create_state_building_construction(s0, nation(0));
	c.state_building_construction.type[build] = w.radio_factory;
	auto const upgrade = c.create_state_building_construction(s0, nation(0));
	c.state_building_construction.is_upgrade.set(upgrade, true);
	(void)c.create_state_building_construction(s1, nation(0));

	EXPECT_EQ(economy::state_built_factory_count(w.state(), s0), 2);
	EXPECT_EQ(economy::state_factory_count(w.state(), s0), 3);
	EXPECT_EQ(economy::state_built_factory_count(w.state(), s1), 0);
	EXPECT_EQ(economy::state_factory_count(w.state(), s1), 1);
	EXPECT_EQ(economy::state_factory_count(w.state(), dcon::state_instance_id{}), 0);

	EXPECT_FALSE(economy::nation_has_closed_factories(w.state(), nation(0)));
	c.factory.production_scale[a] = 0.00009f;
	EXPECT_TRUE(economy::nation_has_closed_factories(w.state(), nation(0)));
	EXPECT_FALSE(economy::nation_has_closed_factories(w.state(), nation(1)));
	EXPECT_FALSE(economy::nation_has_closed_factories(w.state(), nation(2)));
}

// Forty extra states with mixed factories, RGOs and pops: the day's employment passes give the same
// bytes on one worker and on four.
// A world of 40 extra states with RGO workers, slaves, factory workers and factories in every land
// province.
void fill_employment_world(world& w) {
	auto& c = w.con();
	int32_t const land = w.state().province_definitions.first_sea_province.index();
	for(int32_t i = 0; i < land; ++i) {
		auto const p = prov(i);
		c.province.rgo_size[p] = 40000.0f * float(1 + i % 3);
		c.province.rgo_employment_per_good.get(p, w.grain) = 1000.0f * float(i % 7);
		w.add_pop(p, w.farmers, 5000.0f + 700.0f * float(i % 5));
		w.add_pop(p, w.slaves, 300.0f * float(i % 4));
		w.add_pop(p, w.craftsmen, 4000.0f + 900.0f * float(i % 6));
		w.add_pop(p, w.clerks, 500.0f + 100.0f * float(i % 3));
		for(int32_t k = 0; k < 1 + i % 3; ++k) {
			auto const f = w.add_factory(p, w.steel_mill, uint8_t(1 + (i + k) % 4), 0.25f * float(1 + (i * k) % 4));
			c.factory.unprofitable.set(f, (i + k) % 3 == 0);
			c.factory.subsidized.set(f, (i + k) % 5 == 0);
			economy::set_factory_priority(w.state(), f, (i * 7 + k) % 4);
		}
	}
}

std::vector<std::byte> employment_bytes(world& w) {
	auto& c = w.con();
	std::vector<std::byte> bytes;
	auto append = [&](void const* p, size_t n) {
		auto const* b = static_cast<std::byte const*>(p);
		bytes.insert(bytes.end(), b, b + n);
	};
	append(c.factory.primary_employment.rows(), c.factory_size() * sizeof(float));
	append(c.factory.secondary_employment.rows(), c.factory_size() * sizeof(float));
	append(c.pop.employment.rows(), c.pop_size() * sizeof(float));
	append(c.province.rgo_employment.rows(), c.province_size() * sizeof(float));
	append(c.province.rgo_employment_per_good.values(w.grain.value) + 1, c.province_size() * sizeof(float));
	return bytes;
}

std::vector<std::byte> employment_bytes(uint32_t workers) {
	world w(40);
	auto& c = w.con();
	fill_employment_world(w);
	parallel::set_worker_count(workers);
	for(int32_t day = 0; day < 5; ++day) {
		economy::update_rgo_employment(w.state());
		economy::update_factory_employment(w.state());
	}
	parallel::set_worker_count(0);
	(void)c;
	return employment_bytes(w);
}

TEST(production_employment, employment_in_parallel_gives_the_same_bytes_on_one_and_four_workers) {
	auto const one = employment_bytes(1);
	auto const four = employment_bytes(4);
	ASSERT_EQ(one.size(), four.size());
	EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size()), 0);
	// The passes did work: some pop is partly employed.
	EXPECT_TRUE(std::any_of(one.begin(), one.end(), [](std::byte b) { return b != std::byte{0}; }));
}

// The day's RGO and factory employment (every province's and state's hiring, then walks over the
// pop rows) against each province's and state's own hiring and walk over its pops: a province held
// by another nation than its state's, a typeless pop and the unowned provinces' pops keep their
// factory employment, the unowned provinces' pops their RGO employment.
TEST(production_employment, the_days_employment_is_each_provinces_and_states_own) {
	world day(40), plain(40);
	for(world* w : {&day, &plain}) {
		fill_employment_world(*w);
		auto& c = w->con();
		auto const taken = prov(3); // of the states of nation 1, held by nation 0
		c.province_ownership_set_nation(taken, nation(0));
		for(auto pop : c.pop_location_of_province(taken))
			c.pop.employment[pop] = 17.0f;
		auto const typeless = w->add_pop(prov(5), w->craftsmen, 800.0f);
		c.pop.poptype[typeless] = dcon::pop_type_id{};
		c.pop.employment[typeless] = 19.0f;
		for(int32_t i : {80 + 6, 80 + 7}) {
			c.pop.employment[w->add_pop(prov(i), w->craftsmen, 900.0f)] = 23.0f;
			c.pop.employment[w->add_pop(prov(i), w->farmers, 700.0f)] = 23.0f;
		}
	}
	int32_t const land = day.state().province_definitions.first_sea_province.index();
	for(int32_t round = 0; round < 3; ++round) {
		economy::update_rgo_employment(day.state());
		economy::update_factory_employment(day.state());
		for(int32_t i = 0; i < land; ++i)
			economy::update_province_rgo_employment(plain.state(), prov(i));
		for(auto s : plain.con().state_instance_range())
			economy::update_state_factory_employment(plain.state(), s);
	}
	EXPECT_EQ(employment_bytes(day), employment_bytes(plain));
	auto const& c = day.con();
	int32_t kept = 0;
	for(auto pop : c.pop_range())
		kept += c.pop.employment[pop] == 17.0f || c.pop.employment[pop] == 19.0f || c.pop.employment[pop] == 23.0f;
	// The taken province's factory workers (its RGO hires for its owner), the typeless pop and the four
	// pops of the unowned provinces.
	int32_t taken_workers = 0;
	for(auto pop : c.pop_location_of_province(prov(3)))
		taken_workers += c.pop.poptype[pop] == day.craftsmen || c.pop.poptype[pop] == day.clerks;
	EXPECT_EQ(taken_workers, 2);
	EXPECT_EQ(kept, taken_workers + 5);
}

// The day's employment in one pass (both hirings side by side, one walk over the pops) against the
// RGOs' pass then the factories', over five days at one and four workers; in the second world the
// factories' primary workers are paid RGO workers too, so that the order in which a pop takes its
// shares shows: the factory's share is the one it keeps where its state hires.
TEST(production_employment, the_days_employment_in_one_pass_is_the_two_passes_in_turn) {
	for(bool const both : {false, true}) {
		for(uint32_t const workers : {1u, 4u}) {
			world fused(40), in_turn(40);
			for(world* w : {&fused, &in_turn}) {
				fill_employment_world(*w);
				auto& c = w->con();
				c.pop_type.is_paid_rgo_worker.set(w->craftsmen, both);
				// Every second province's RGO employs a small share of its workers.
				int32_t const land = w->state().province_definitions.first_sea_province.index();
				for(int32_t i = 0; i < land; i += 2) {
					c.province.rgo_size[prov(i)] = 2000.0f;
					c.province.rgo_employment_per_good.get(prov(i), w->grain) = 500.0f;
				}
			}
			parallel::set_worker_count(workers);
			for(int32_t day = 0; day < 5; ++day) {
				economy::update_employment(fused.state());
				economy::update_rgo_employment(in_turn.state());
				economy::update_factory_employment(in_turn.state());
			}
			parallel::set_worker_count(0);
			EXPECT_EQ(employment_bytes(fused), employment_bytes(in_turn)) << "both " << both << ", workers " << workers;
			// The shares differ: some farmer is partly employed, so that a craftsman's RGO share is not
			// its factory share.
			auto const& c = fused.con();
			bool farmer_partly_employed = false;
			for(auto pop : c.pop_range())
				farmer_partly_employed = farmer_partly_employed ||
					(c.pop.poptype[pop] == fused.farmers && c.pop.employment[pop] < 0.5f * c.pop.size[pop]);
			EXPECT_TRUE(farmer_partly_employed);
		}
	}
}

} // namespace

} // namespace economy_production_employment_test
