// The support and promotion weights with their conditions answered once per group of pops, against
// the evaluation for each pop, on a generated world whose pop types are weighed as a large mod weighs
// them (thousands of blocks on the pops' types, cultures, religions, literacy, militancy, provinces and
// nations): every weight bit for bit, at the start and after days of play; and the new pops' support
// on the plain generated world, whose few weights are weighed block by block.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/population/pop_day.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace population_mod_shaped_weights_integration_test {

namespace {

// The small generated world, with the mod's pop type weights or as it is made without them.
template<bool mod_shaped>
struct generated_world : ::testing::Test {
	static void SetUpTestSuite() {
		home = new test_support::temp_home();
		folder = new test_support::temp_dir();
		worldgen::options o;
		o.seed = 7;
		o.scale = 0.03;
		o.mod_shaped_pops = mod_shaped;
		std::string error;
		ASSERT_TRUE(worldgen::generate(o, folder->path(), error)) << error;
	}
	static void TearDownTestSuite() {
		delete folder;
		delete home;
	}
	static inline test_support::temp_home* home = nullptr;
	static inline test_support::temp_dir* folder = nullptr;
	day_test::worker_count_guard workers;
};
using mod_shaped_world = generated_world<true>;
using plain_world = generated_world<false>;

// Every block of every pop's type through one memo over all pops in row order, against the plain
// evaluation; returns the memo's hits over its misses.
double expect_blocks_equal(sys::state const& s) {
	auto const& c = s.container;
	size_t differing = 0, blocks = 0;
	auto same = [&](float got, float plain, dcon::pop_id p) {
		++blocks;
		if(std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(plain) && ++differing <= 5)
			ADD_FAILURE() << "pop " << p.value << ": " << got << " against the plain " << plain;
	};
	trigger::pop_group_conditions memo(s);
	for(auto p : c.pop_range()) {
		int32_t const r = p.index();
		auto const type = c.pop.poptype[p];
		for(auto i : c.ideology_range())
			if(auto const m = c.pop_type.ideology.get(type, i); m)
				same(memo.multiplicative(m, r), trigger::evaluate_multiplicative_modifier(s, m, r, r, -1), p);
		for(auto o : c.issue_option_range())
			if(auto const m = c.pop_type.issues.get(type, o); m)
				same(memo.multiplicative(m, r), trigger::evaluate_multiplicative_modifier(s, m, r, r, -1), p);
		for(auto u : c.pop_type_range())
			if(auto const m = c.pop_type.promotion.get(type, u); m)
				same(memo.additive(m, r), trigger::evaluate_additive_modifier(s, m, r, r, -1), p);
	}
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(blocks, size_t(c.pop_size()) * 10) << "each pop should be weighed by many blocks";
	return double(memo.hits()) / double(memo.misses() ? memo.misses() : 1);
}

std::vector<uint32_t> bits_of(sys::support_weight_table const& t) {
	std::vector<uint32_t> out(t.storage.size());
	std::memcpy(out.data(), t.storage.data(), t.storage.size() * sizeof(float));
	return out;
}

// The weights tables of every slice grouped and per pop; returns how many weights differ from 1 (the
// blocks' conditions both hold and fail).
size_t expect_tables_equal(sys::state& s, uint32_t slices) {
	size_t moved = 0;
	for(uint32_t k = 0; k < slices; ++k) {
		demographics::update_ideology_weights(s, k, slices, demographics::pop_weighing::grouped);
		demographics::update_issue_weights(s, k, slices, demographics::pop_weighing::grouped);
		auto const ideologies = bits_of(s.ideology_support_weights);
		auto const issues = bits_of(s.issue_support_weights);
		demographics::update_ideology_weights(s, k, slices, demographics::pop_weighing::per_pop);
		demographics::update_issue_weights(s, k, slices, demographics::pop_weighing::per_pop);
		EXPECT_TRUE(ideologies == bits_of(s.ideology_support_weights)) << "ideology weights of slice " << k;
		EXPECT_TRUE(issues == bits_of(s.issue_support_weights)) << "issue weights of slice " << k;
		for(auto b : issues)
			moved += b != 0 && b != std::bit_cast<uint32_t>(1.0f);
	}
	return moved;
}

// The world with pops of one group that differ in their own values: literacy and militancy by row.
auto world_of_varied_pops(std::filesystem::path const& folder) {
	auto s = day_test::build_generated_world(folder);
	auto& c = s->container;
	for(auto p : c.pop_range()) {
		c.pop.literacy[p] = float(p.index() % 10) / 10.0f;
		c.pop.militancy[p] = float(p.index() % 7);
	}
	return s;
}

TEST_F(mod_shaped_world, grouped_weights_are_the_per_pop_weights_as_the_game_goes_on) {
	auto s = world_of_varied_pops(folder->path());
	for(int32_t round = 0; round < 3; ++round) {
		EXPECT_GT(expect_blocks_equal(*s), 1.0) << "pops alike should share their answers";
		EXPECT_GT(expect_tables_equal(*s, round == 0 ? 1 : 5), 100u);
		(void)day_test::play(*s, round == 1 ? 4 : 1, 12);
	}
}

// Every pop's shares of every demographic key, as bits, row by row.
std::vector<uint32_t> all_shares_of(dcon::data_container const& c) {
	std::vector<uint32_t> out;
	for(uint32_t k = 1; k <= c.pop.demographics.key_count(); ++k) {
		float const* const row = c.pop.demographics.values(k) + 1;
		for(uint32_t r = 0; r < c.pop_size(); ++r)
			out.push_back(std::bit_cast<uint32_t>(row[r]));
	}
	return out;
}

// The starting opinions of every pop, grouped and per pop, from the same shares before (the rows a
// pop takes no part in keep theirs), at one and at eight workers: the same bits, and opinions that
// are neither all nor nothing.
TEST_F(mod_shaped_world, starting_opinions_grouped_are_the_per_pop_ones) {
	auto s = world_of_varied_pops(folder->path());
	auto& c = s->container;
	auto const before = all_shares_of(c);
	auto restore = [&] {
		size_t at = 0;
		for(uint32_t k = 1; k <= c.pop.demographics.key_count(); ++k) {
			float* const row = c.pop.demographics.values(k) + 1;
			for(uint32_t r = 0; r < c.pop_size(); ++r)
				row[r] = std::bit_cast<float>(before[at++]);
		}
	};
	culture::init_pop_ideology_and_issue_support(*s, demographics::pop_weighing::per_pop);
	auto const plain = all_shares_of(c);
	size_t partial = 0;
	for(auto b : plain)
		partial += b != 0 && b != std::bit_cast<uint32_t>(1.0f);
	EXPECT_GT(partial, size_t(c.pop_size())) << "most pops should hold several opinions";
	for(uint32_t const workers : {0u, 8u}) {
		parallel::set_worker_count(workers);
		restore();
		culture::init_pop_ideology_and_issue_support(*s, demographics::pop_weighing::grouped);
		auto const grouped = all_shares_of(c);
		ASSERT_EQ(grouped.size(), plain.size());
		size_t unequal = 0;
		for(size_t i = 0; i < plain.size(); ++i)
			if(grouped[i] != plain[i] && ++unequal <= 5)
				ADD_FAILURE() << "key " << i / c.pop_size() + 1 << ", pop row " << i % c.pop_size() << " at " << workers
							  << " workers";
		EXPECT_EQ(unequal, 0u);
	}
	parallel::set_worker_count(0);
}

// A pop's shares of every demographic key, as bits.
std::vector<uint32_t> shares_of(dcon::data_container const& c, dcon::pop_id p) {
	std::vector<uint32_t> out;
	for(uint32_t k = 1; k <= c.pop.demographics.key_count(); ++k)
		out.push_back(std::bit_cast<uint32_t>(c.pop.demographics.values(k)[p.index() + 1]));
	return out;
}

// A new pop's support (its owner in `this`) and the promotion plan, grouped and per pop, on the world
// played a few days: the same bits. Grouped, the support's kept answers of one pop serve all its
// ideologies and options, and one memo kept over many pops (as the new pops of one task share it)
// serves them all; the plan's task walks runs of blocks.
TEST_F(mod_shaped_world, new_pops_support_and_promotion_plan_grouped_are_the_per_pop_ones) {
	auto s = day_test::build_generated_world(folder->path());
	auto& c = s->container;
	(void)day_test::play(*s, 4, 3);
	std::vector<dcon::pop_id> pops;
	std::vector<std::vector<uint32_t>> plain;
	for(auto p : c.pop_range()) {
		if(p.index() % 5 != 0)
			continue;
		demographics::set_initial_support(*s, p, demographics::pop_weighing::per_pop);
		pops.push_back(p);
		plain.push_back(shares_of(c, p));
	}
	ASSERT_GT(pops.size(), 100u);
	size_t unequal = 0, shared_unequal = 0;
	trigger::pop_group_conditions shared(*s);
	for(size_t i = 0; i < pops.size(); ++i) {
		demographics::set_initial_support(*s, pops[i], demographics::pop_weighing::grouped);
		if(shares_of(c, pops[i]) != plain[i] && ++unequal <= 5)
			ADD_FAILURE() << "the support of pop " << pops[i].value;
		demographics::set_initial_support(*s, pops[i], shared);
		if(shares_of(c, pops[i]) != plain[i] && ++shared_unequal <= 5)
			ADD_FAILURE() << "the support of pop " << pops[i].value << " through the kept memo";
	}
	EXPECT_EQ(unequal, 0u);
	EXPECT_EQ(shared_unequal, 0u);
	EXPECT_GT(shared.hits(), 10 * shared.misses()) << "the pops should share most answers";

	// Rows of pops weighed together (the new pops of a task): a whole block, the most rows at once,
	// a short run and one pop, each against the shares the pops get one by one.
	struct rows_at_once {
		uint32_t first;
		uint32_t count;
	};
	uint32_t const lanes = trigger::pop_group_conditions::max_lanes;
	ASSERT_GT(c.pop_size(), 200 + lanes);
	size_t together_unequal = 0;
	trigger::pop_group_conditions together(*s);
	for(auto const run : {rows_at_once{16, 16}, rows_at_once{100, lanes}, rows_at_once{37, 5}, rows_at_once{c.pop_size() - 1, 1}}) {
		std::vector<std::vector<uint32_t>> one_by_one;
		for(uint32_t r = run.first; r < run.first + run.count; ++r) {
			demographics::set_initial_support(*s, dcon::pop_id::from_index(int32_t(r)), demographics::pop_weighing::per_pop);
			one_by_one.push_back(shares_of(c, dcon::pop_id::from_index(int32_t(r))));
		}
		demographics::set_initial_support(*s, run.first, run.first + run.count, together);
		for(uint32_t r = run.first; r < run.first + run.count; ++r)
			if(shares_of(c, dcon::pop_id::from_index(int32_t(r))) != one_by_one[r - run.first] && ++together_unequal <= 5)
				ADD_FAILURE() << "the support of pop " << r << " weighed with rows " << run.first << " to "
							  << run.first + run.count - 1;
	}
	EXPECT_EQ(together_unequal, 0u);

	// Any number of rows at once, as a step's new pops (rows that begin and end inside blocks), at
	// one and at eight workers: each row gets the shares it gets on its own, none is missed.
	for(uint32_t const workers : {0u, 8u}) {
		parallel::set_worker_count(workers);
		uint32_t const first = 37;
		uint32_t const last = std::min(c.pop_size(), first + 301);
		std::vector<std::vector<uint32_t>> one_by_one;
		for(uint32_t r = first; r < last; ++r) {
			demographics::set_initial_support(*s, dcon::pop_id::from_index(int32_t(r)), demographics::pop_weighing::per_pop);
			one_by_one.push_back(shares_of(c, dcon::pop_id::from_index(int32_t(r))));
			for(auto i : c.ideology_range())
				c.pop.demographics.values(demographics::pop_key(*s, i).value)[r + 1] = -7.0f;
			for(auto o : c.issue_option_range())
				c.pop.demographics.values(demographics::pop_key(*s, o).value)[r + 1] = -7.0f;
		}
		demographics::set_initial_support(*s, first, last);
		size_t range_unequal = 0;
		for(uint32_t r = first; r < last; ++r)
			if(shares_of(c, dcon::pop_id::from_index(int32_t(r))) != one_by_one[r - first] && ++range_unequal <= 5)
				ADD_FAILURE() << "the support of pop " << r << " weighed with rows " << first << " to " << last - 1
							  << " at " << workers << " workers";
		EXPECT_EQ(range_unequal, 0u);
	}
	parallel::set_worker_count(0);

	size_t moving = 0;
	for(uint32_t slice = 0; slice < 3; ++slice) {
		demographics::pop_move_plan grouped, plain;
		demographics::plan_promotion(*s, grouped, slice, 3, demographics::pop_weighing::grouped);
		demographics::plan_promotion(*s, plain, slice, 3, demographics::pop_weighing::per_pop);
		ASSERT_EQ(grouped.amount.size(), plain.amount.size());
		for(size_t r = 0; r < grouped.amount.size(); ++r) {
			EXPECT_EQ(std::bit_cast<uint32_t>(grouped.amount[r]), std::bit_cast<uint32_t>(plain.amount[r])) << "row " << r;
			EXPECT_EQ(grouped.type[r], plain.type[r]) << "row " << r;
			moving += plain.amount[r] > 0.0f;
		}
	}
	EXPECT_GT(moving, 0u) << "some pops should promote or demote";
}

// Every pop weighed as a new pop, all rows at once (by type and owner), against each weighed alone
// with the rows' shares overwritten between: the same bits.
void expect_new_pops_get_their_own_support(sys::state& s) {
	auto& c = s.container;
	uint32_t const pops = c.pop_size();
	std::vector<std::vector<uint32_t>> one_by_one;
	for(uint32_t r = 0; r < pops; ++r) {
		auto const p = dcon::pop_id::from_index(int32_t(r));
		demographics::set_initial_support(s, p, demographics::pop_weighing::per_pop);
		one_by_one.push_back(shares_of(c, p));
		for(auto i : c.ideology_range())
			c.pop.demographics.values(demographics::pop_key(s, i).value)[r + 1] = -7.0f;
		for(auto o : c.issue_option_range())
			c.pop.demographics.values(demographics::pop_key(s, o).value)[r + 1] = -7.0f;
	}
	demographics::set_initial_support(s, 0, pops);
	size_t unequal = 0;
	for(uint32_t r = 0; r < pops; ++r)
		if(shares_of(c, dcon::pop_id::from_index(int32_t(r))) != one_by_one[r] && ++unequal <= 5)
			ADD_FAILURE() << "the support of pop " << r;
	EXPECT_EQ(unequal, 0u);
}

// Every second nation uncivilised, and the nations' reform desires scaling their pops' political and
// social options by factors above and below 1, 0 and below 0.
void vary_owners(sys::state& s) {
	auto& c = s.container;
	using nm = sys::national_mod_offsets;
	float const desires[5] = { 1.5f, -0.5f, -1.0f, -1.5f, 0.0f };
	for(auto n : c.nation_range()) {
		c.nation.is_civilized.set(n, n.index() % 2 == 0);
		c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint32_t(nm::political_reform_desire))) =
			desires[n.index() % 5];
		c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint32_t(nm::social_reform_desire))) =
			desires[(n.index() + 2) % 5];
	}
}

// A step's new pops of one type weighed together whose owners differ in the options they weigh
// (every second nation uncivilised, which weighs no political or social option): every row gets the
// shares it gets on its own.
TEST_F(mod_shaped_world, new_pops_of_owners_that_weigh_other_options_get_their_own_support) {
	auto s = day_test::build_generated_world(folder->path());
	auto& c = s->container;
	for(auto n : c.nation_range())
		c.nation.is_civilized.set(n, n.index() % 2 == 0);
	// Some type has pops of owners of both kinds, side by side in its lanes.
	std::vector<uint8_t> kinds(c.pop_type_size(), 0);
	for(auto p : c.pop_range()) {
		auto const owner = c.province_ownership.nation[dcon::province_ownership_id{ c.pop_get_province(p).value }];
		if(owner && c.pop.poptype[p])
			kinds[c.pop.poptype[p].index()] |= uint8_t(c.nation.is_civilized.get(owner) ? 1 : 2);
	}
	ASSERT_TRUE(std::count(kinds.begin(), kinds.end(), uint8_t(3)) > 0);
	expect_new_pops_get_their_own_support(*s);
}

// The owners' reform desires scale their pops' political and social options (by factors above and
// below 1, 0 and below 0; the uncivilised owners' pops take none of those options), and the pops of
// a type without ideology weights have no usable ideology total: their shares stay unnormalised, as
// each pop's own.
TEST_F(mod_shaped_world, new_pops_with_reform_desires_and_a_type_without_ideologies_get_their_own_support) {
	auto s = day_test::build_generated_world(folder->path());
	auto& c = s->container;
	vary_owners(*s);
	auto const bare = dcon::pop_type_id::from_index(0);
	for(auto i : c.ideology_range())
		c.pop_type.ideology.get(bare, i) = dcon::value_modifier_key{};
	uint32_t bare_pops = 0;
	for(auto p : c.pop_range())
		bare_pops += c.pop.poptype[p] == bare ? 1 : 0;
	ASSERT_GT(bare_pops, 0u);
	expect_new_pops_get_their_own_support(*s);
}

// On the plain world, after days of play, at one and at eight workers, with the owners' kinds and
// reform desires as varied as above: every new pop's shares are those it gets on its own.
TEST_F(plain_world, new_pops_get_their_own_support) {
	auto s = day_test::build_generated_world(folder->path());
	(void)day_test::play(*s, 4, 3);
	vary_owners(*s);
	for(uint32_t const workers : { 1u, 8u }) {
		SCOPED_TRACE(workers);
		parallel::set_worker_count(workers);
		expect_new_pops_get_their_own_support(*s);
	}
}

} // namespace

} // namespace population_mod_shaped_weights_integration_test
