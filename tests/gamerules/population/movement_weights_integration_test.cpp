// The movement weights with their shared condition parts kept, one candidate and four at a time,
// and kept across the pops of one culture and owner (also the promotion conditions that read of a
// pop only those), against the plain evaluation, on the generated world, whose pop types weigh
// candidates with conditions that reach the candidate's owner, the owner's provinces and their core
// holders, and the pop: every weight bit for bit, and every pop's drawn destination, at the start
// and after days of play; and the day's migration plans, whose threads keep their caches, likewise,
// also with the owned-province scopes of the weights answered once per nation and pop culture for all
// the plans of a still state.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gamerules/population/pop_day.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace population_movement_weights_integration_test {

namespace {

constexpr int32_t no_slot = -1;

struct movement_world : ::testing::Test {
	static void SetUpTestSuite() {
		home = new test_support::temp_home();
		folder = new test_support::temp_dir();
	}
	static void TearDownTestSuite() {
		delete folder;
		delete home;
	}
	static inline test_support::temp_home* home = nullptr;
	static inline test_support::temp_dir* folder = nullptr;
	day_test::worker_count_guard workers;
};

// The candidates' weights four at a time against the plain ones: in consecutive groups, then with
// every other lane dead (dead lanes must not change the live ones).
template<typename Same>
void expect_lanes_equal(sys::state const& s, trigger::candidate_modifier& four, dcon::value_modifier_key w,
	dcon::pop_id p, std::vector<int32_t> const& rows, Same const& same) {
	for(uint32_t step : {1u, 2u}) {
		for(size_t i = 0; i < rows.size(); i += 4 * step) {
			int32_t lanes[4] = {-1, -1, -1, -1};
			for(uint32_t k = 0; k < 4; k += step)
				if(i + k < rows.size())
					lanes[k] = rows[i + k];
			auto const v = four.weights(ve::int_vector(lanes[0], lanes[1], lanes[2], lanes[3]));
			for(int32_t k = 0; k < 4; ++k)
				if(lanes[k] >= 0)
					same(v[k], trigger::evaluate_multiplicative_modifier(s, w, lanes[k], p.index(), no_slot), p);
		}
	}
}

// Every weight of every pop for every candidate its draws weigh: provinces of the pop's owner, then
// nations abroad; the promotion entries of its type with one memo per pop. Counts the distinct
// province weights, so that the comparison is known to see conditions that hold and that fail.
size_t expect_weights_equal(sys::state const& s) {
	auto const& c = s.container;
	std::set<uint32_t> seen;
	size_t differing = 0;
	auto same = [&](float got, float plain, dcon::pop_id p) {
		if(std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(plain) && ++differing <= 5)
			ADD_FAILURE() << "pop " << p.value << ": " << got << " against the plain " << plain;
	};
	// Kept over the pops in row order: the conditions that read of a pop only its culture and owner.
	trigger::pop_group_answers group;
	for(auto p : c.pop_range()) {
		auto const type = c.pop.poptype[p];
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		if(auto const w = c.pop_type.migration_target[type]; w) {
			trigger::candidate_modifier kept(s, w, p.index(), no_slot, true);
			trigger::candidate_modifier four(s, w, p.index(), no_slot, true);
			std::vector<int32_t> rows;
			for(auto po : c.province_ownership_of_nation(owner)) {
				auto const prov = dcon::province_id(po);
				float const plain = trigger::evaluate_multiplicative_modifier(s, w, prov.index(), p.index(), no_slot);
				same(kept.weight(prov.index()), plain, p);
				seen.insert(std::bit_cast<uint32_t>(plain));
				rows.push_back(prov.index());
			}
			expect_lanes_equal(s, four, w, p, rows, same);
		}
		if(auto const w = c.pop_type.country_migration_target[type]; w) {
			trigger::candidate_modifier kept(s, w, p.index(), no_slot, false);
			trigger::candidate_modifier four(s, w, p.index(), no_slot, false);
			std::vector<int32_t> rows;
			for(auto x : c.nation_range()) {
				float const plain = trigger::evaluate_multiplicative_modifier(s, w, x.index(), p.index(), no_slot);
				same(kept.weight(x.index()), plain, p);
				rows.push_back(x.index());
			}
			expect_lanes_equal(s, four, w, p, rows, same);
		}
		trigger::condition_memo memo(s, p.index(), p.index(), no_slot);
		trigger::condition_memo grouped(s, p.index(), group);
		for(auto u : c.pop_type_range()) {
			auto const m = c.pop_type.promotion.get(type, u);
			if(!m)
				continue;
			float const plain = trigger::evaluate_additive_modifier(s, m, p.index(), p.index(), no_slot);
			same(memo.additive(m), plain, p);
			same(grouped.additive(m), plain, p);
		}
	}
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(group.hits(), 100u) << "pops of one culture and owner should share their promotion conditions";
	return seen.size();
}

// Every pop's three draws as the plain draws make them; returns how many found a destination.
size_t expect_draws_equal(sys::state const& s) {
	auto const& c = s.container;
	size_t found = 0;
	for(auto p : c.pop_range()) {
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		auto const to = demographics::get_migration_target(s, owner, p);
		EXPECT_EQ(to, demographics::get_migration_target_plain(s, owner, p)) << p.value;
		EXPECT_EQ(demographics::get_colonial_migration_target(s, owner, p),
			demographics::get_colonial_migration_target_plain(s, owner, p)) << p.value;
		for(uint32_t counter : {1u, 77u}) {
			auto const abroad = demographics::get_emigration_target(s, owner, p, counter);
			EXPECT_EQ(abroad, demographics::get_emigration_target_plain(s, owner, p, counter)) << p.value;
			if(abroad) {
				EXPECT_EQ(demographics::get_migration_target(s, abroad, p), demographics::get_migration_target_plain(s, abroad, p));
			}
		}
		found += to ? 1 : 0;
	}
	return found;
}

// The pops of the world in row order (the rows of a province lie together), or in an order that
// changes owner and culture from one pop to the next as often as it can.
std::vector<dcon::pop_id> pops_in_order(sys::state const& s, bool shuffled) {
	auto const& c = s.container;
	std::vector<dcon::pop_id> pops;
	for(auto p : c.pop_range())
		pops.push_back(p);
	if(shuffled) {
		std::vector<dcon::pop_id> out;
		size_t const half = (pops.size() + 1) / 2;
		for(size_t i = 0; i < half; ++i) {
			out.push_back(pops[i]);
			if(i + half < pops.size())
				out.push_back(pops[i + half]);
		}
		pops = std::move(out);
	}
	return pops;
}

// Every pop's weights and draws starting from the shared answers kept for its culture and owner,
// against the plain ones, through one cache of each kind for all pops (with the planned segments of
// the stored conditions and their members' kept answers, or planned by the cache); returns the pops
// that found their group kept.
uint32_t expect_cached_equal(sys::state const& s, bool shuffled, bool stored_plans) {
	auto const& c = s.container;
	size_t differing = 0;
	auto same = [&](float got, float plain, dcon::pop_id p) {
		if(std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(plain) && ++differing <= 5)
			ADD_FAILURE() << "pop " << p.value << ": " << got << " against the plain " << plain;
	};
	// With the stored plans the caches share what they keep by id, as the day's caches of a task do.
	auto answers = [&](trigger::shared_answers* alongside) {
		if(!stored_plans)
			return std::make_unique<trigger::shared_answers>();
		auto const& plan = trigger::pop_condition_plan_of(s);
		return alongside ? std::make_unique<trigger::shared_answers>(plan, *alongside)
						 : std::make_unique<trigger::shared_answers>(plan);
	};
	auto const provinces_kept = answers(nullptr);
	auto const nations_kept = answers(provinces_kept.get());
	auto const draws_kept = answers(provinces_kept.get());
	auto const abroad_kept = answers(nations_kept.get());
	auto& provinces = *provinces_kept;
	auto& nations = *nations_kept;
	auto& draws = *draws_kept;
	auto& abroad_draws = *abroad_kept;
	for(auto p : pops_in_order(s, shuffled)) {
		auto const type = c.pop.poptype[p];
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		if(auto const w = c.pop_type.migration_target[type]; w) {
			trigger::candidate_modifier cached(s, w, p.index(), true, owner.index(), provinces);
			std::vector<int32_t> rows;
			for(auto po : c.province_ownership_of_nation(owner))
				rows.push_back(dcon::province_id(po).index());
			expect_lanes_equal(s, cached, w, p, rows, same);
		}
		if(auto const w = c.pop_type.country_migration_target[type]; w) {
			trigger::candidate_modifier cached(s, w, p.index(), false, -1, nations);
			std::vector<int32_t> rows;
			for(auto x : c.nation_range())
				rows.push_back(x.index());
			expect_lanes_equal(s, cached, w, p, rows, same);
		}
		EXPECT_EQ(demographics::get_migration_target(s, owner, p, draws), demographics::get_migration_target_plain(s, owner, p))
			<< p.value;
		EXPECT_EQ(demographics::get_colonial_migration_target(s, owner, p, draws),
			demographics::get_colonial_migration_target_plain(s, owner, p)) << p.value;
		auto const abroad = demographics::get_emigration_target(s, owner, p, 77u, abroad_draws);
		EXPECT_EQ(abroad, demographics::get_emigration_target_plain(s, owner, p, 77u)) << p.value;
		if(abroad) {
			EXPECT_EQ(demographics::get_migration_target(s, abroad, p, draws),
				demographics::get_migration_target_plain(s, abroad, p)) << p.value;
		}
	}
	EXPECT_EQ(differing, 0u);
	return provinces.hits() + nations.hits();
}

// Pops of one culture and owner that differ in what else the weights read of them: literacy by row.
void vary_literacy(sys::state& s) {
	for(auto p : s.container.pop_range())
		s.container.pop.literacy[p] = float(p.index() % 10) / 10.0f;
}

// Rounds of the comparisons, each followed by days of play.
void compare_as_the_game_goes_on(sys::state& s, int32_t rounds, uint32_t least_cached_hits) {
	vary_literacy(s);
	for(int32_t round = 0; round < rounds; ++round) {
		EXPECT_GT(expect_weights_equal(s), 3u) << "the weights should differ between candidates";
		EXPECT_GT(expect_draws_equal(s), 10u);
		for(bool const stored : {false, true}) {
			EXPECT_GT(expect_cached_equal(s, false, stored), least_cached_hits)
				<< "pops of one province should share their kept answers";
			(void)expect_cached_equal(s, true, stored);
		}
		(void)day_test::play(s, round == 1 ? 4 : 1, 15);
	}
}

// The small generated world with its pop types weighed as a large mod weighs them, made in `folder`.
std::unique_ptr<sys::state> build_mod_shaped_world(std::filesystem::path const& folder) {
	worldgen::options o;
	o.seed = 7;
	o.scale = 0.03;
	o.mod_shaped_pops = true;
	std::string error;
	EXPECT_TRUE(worldgen::generate(o, folder, error)) << error;
	return day_test::build_generated_world(folder);
}

TEST_F(movement_world, kept_condition_parts_give_the_plain_weights_and_draws_as_the_game_goes_on) {
	auto s = day_test::build_generated_world(folder->path());
	compare_as_the_game_goes_on(*s, 3, 1000u);
}

// The same on pop types weighed as a large mod weighs them: blocks on the date, the candidate's
// owner's ranks and technologies, and the pop's literacy, culture and religion (through `THIS`).
TEST_F(movement_world, kept_condition_parts_give_the_plain_weights_and_draws_on_mod_shaped_pop_types) {
	test_support::temp_dir mod_folder;
	auto s = build_mod_shaped_world(mod_folder.path());
	compare_as_the_game_goes_on(*s, 2, 100u);
}

// The internal migration and emigration plans of every slice of a month on `workers` workers (in a
// pop group epoch, as the day makes them, where `still`) against the plain draws of every planned row.
void expect_plans_draw_plain(sys::state& s, uint32_t workers, bool still) {
	auto const& c = s.container;
	demographics::pop_move_plan internal;
	demographics::pop_move_plan abroad;
	parallel::set_worker_count(workers);
	{
		std::optional<trigger::pop_group_epoch> epoch;
		if(still)
			epoch.emplace(s);
		for(uint32_t slice = 0; slice < 30; ++slice) {
			demographics::plan_internal_migration(s, internal, slice, 30);
			demographics::plan_emigration(s, abroad, slice, 30);
		}
	}
	size_t moving = 0;
	size_t differing = 0;
	for(auto p : c.pop_range()) {
		auto const r = size_t(p.index());
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(internal.amount[r] > 0.0f) {
			++moving;
			differing += internal.province[r] != demographics::get_migration_target_plain(s, owner, p) ? 1 : 0;
		}
		if(abroad.amount[r] > 0.0f) {
			++moving;
			auto const nation = demographics::get_emigration_target_plain(s, owner, p, s.current_date.value);
			auto const to = nation ? demographics::get_migration_target_plain(s, nation, p) : dcon::province_id{};
			differing += abroad.province[r] != to ? 1 : 0;
		}
	}
	EXPECT_GT(moving, 100u) << workers;
	EXPECT_EQ(differing, 0u) << workers;
}

// The day's internal migration and emigration plans, every slice of a month on one worker and on
// four, against the plain draws of every planned row: the draw caches a thread keeps from one range of
// a plan to the next serve that plan alone, never another world's plan or the same world's after a
// change. The plans of two worlds (the plain one and the mod-shaped one) alternate; between two
// plans of a world its nations' ranks turn around (the caches keep what the candidate nations' ranks
// decide), then days of play.
TEST_F(movement_world, the_day_plans_draw_the_plain_destinations_plan_after_plan) {
	test_support::temp_dir mod_folder;
	std::unique_ptr<sys::state> worlds[2] = { day_test::build_generated_world(folder->path()),
		build_mod_shaped_world(mod_folder.path()) };
	for(auto& s : worlds)
		vary_literacy(*s);
	for(int32_t round = 0; round < 2; ++round) {
		for(auto& world : worlds) {
			for(bool const turned : { false, true }) {
				if(turned) {
					auto& ranks = world->container.nation.rank;
					for(auto x : world->container.nation_range())
						ranks[x] = std::remove_cvref_t<decltype(ranks[x])>(world->container.nation_size() - ranks[x]);
				}
				for(uint32_t workers : { 1u, 4u }) {
					SCOPED_TRACE(testing::Message() << "round " << round << (turned ? ", ranks turned" : ""));
					expect_plans_draw_plain(*world, workers, false);
				}
			}
			(void)day_test::play(*world, 4, 10);
		}
	}
}

// Every pop's migration weights (the provinces of its owner, then every nation), as bits, in an order
// that changes owner and culture from pop to pop as often as it can: the plain evaluation, or through
// the caches the plans use.
std::vector<uint32_t> migration_weights(sys::state const& s, bool cached) {
	auto const& c = s.container;
	std::vector<uint32_t> out;
	auto const& plan = trigger::pop_condition_plan_of(s);
	trigger::shared_answers provinces(plan);
	trigger::shared_answers nations(plan, provinces);
	for(auto p : pops_in_order(s, true)) {
		auto const type = c.pop.poptype[p];
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		auto weigh = [&](dcon::value_modifier_key w, bool same_owner, std::vector<int32_t> const& rows) {
			if(!w)
				return;
			if(!cached) {
				for(auto row : rows)
					out.push_back(std::bit_cast<uint32_t>(trigger::evaluate_multiplicative_modifier(s, w, row, p.index(), no_slot)));
				return;
			}
			trigger::candidate_modifier m(s, w, p.index(), same_owner, same_owner ? owner.index() : -1,
				same_owner ? provinces : nations);
			for(size_t i = 0; i < rows.size(); i += 4) {
				int32_t lanes[4] = {-1, -1, -1, -1};
				for(size_t k = 0; k < 4 && i + k < rows.size(); ++k)
					lanes[k] = rows[i + k];
				auto const v = m.weights(ve::int_vector(lanes[0], lanes[1], lanes[2], lanes[3]));
				for(size_t k = 0; k < 4 && i + k < rows.size(); ++k)
					out.push_back(std::bit_cast<uint32_t>(v[int32_t(k)]));
			}
		};
		std::vector<int32_t> rows;
		for(auto po : c.province_ownership_of_nation(owner))
			rows.push_back(dcon::province_id(po).index());
		weigh(c.pop_type.migration_target[type], true, rows);
		rows.clear();
		for(auto x : c.nation_range())
			rows.push_back(x.index());
		weigh(c.pop_type.country_migration_target[type], false, rows);
	}
	return out;
}

// The owned-province scopes of the migration weights kept for a pop group epoch, as the plans' threads
// keep them: every weight bit for bit as the plain one, through the caches and plainly, and the day's
// plans drawing the plain destinations on one worker and on four. Between two epochs the nations'
// primary cultures turn, which changes the answers of the scopes that read the pop's culture: the
// next epoch must not take the last one's.
TEST_F(movement_world, owned_province_answers_kept_per_epoch_give_the_plain_weights_and_draws) {
	auto world = day_test::build_generated_world(folder->path());
	auto& s = *world;
	auto& c = s.container;
	vary_literacy(s);
	std::vector<uint32_t> last;
	for(int32_t round = 0; round < 2; ++round) {
		SCOPED_TRACE(testing::Message() << "round " << round);
		if(round > 0) {
			std::vector<dcon::culture_id> cultures;
			for(auto x : c.nation_range())
				cultures.push_back(c.nation.primary_culture[x]);
			for(auto x : c.nation_range())
				c.nation.primary_culture[x] = cultures[(size_t(x.index()) + 1) % cultures.size()];
		}
		auto const plain = migration_weights(s, false);
		if(round > 0) {
			EXPECT_NE(plain, last) << "the turned cultures should change some weights";
		}
		last = plain;
		{
			trigger::pop_group_epoch const still(s);
			auto const kept = trigger::owned_province_answers_of_epoch(s);
			ASSERT_TRUE(kept.answers);
			trigger::keeping_owned_province_answers const keep(kept.answers.get(), kept.generation);
			EXPECT_EQ(migration_weights(s, true), plain);
			EXPECT_EQ(migration_weights(s, false), plain);
			// The weights' scopes that read the pop's culture were answered from the table.
			auto const& k = *kept.answers;
			size_t answered = 0;
			for(uint32_t kind = 0; kind < k.kinds; ++kind) {
				if(k.kind_keys[kind] != trigger::owned_answer_key::nation_and_pop_culture)
					continue;
				for(size_t i = k.kind_first[kind]; i < k.kind_first[kind + 1]; ++i)
					answered += k.answers[i].load() >> 1 == kept.generation ? 1 : 0;
			}
			EXPECT_GT(answered, 10u);
		}
		for(uint32_t workers : {1u, 4u})
			expect_plans_draw_plain(s, workers, true);
	}
}

} // namespace

} // namespace population_movement_weights_integration_test
