// Candidate weights with the segments sorted out once per pop, one candidate and four at a time, with
// and without a cache kept over the pops, against the plain evaluation bit for bit: segments shared
// by every candidate, groups that their shared members decide or leave open, parts that read the
// candidate and the pop, a factor that zeroes the weight before an infinite one, and segments past
// the planned ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace candidate_weights_test {

namespace {

namespace tc = trigger::codes;
using eval_test::nth;
using words = std::vector<uint16_t>;

constexpr uint16_t eq = trigger::association_eq;
constexpr uint16_t ge = trigger::association_ge;
constexpr uint16_t np = trigger::no_payload;

words scope(uint16_t code_word, words members) {
	words node{code_word, 0};
	node.insert(node.end(), members.begin(), members.end());
	node[1] = uint16_t(node.size() - 1);
	return node;
}
words concat(std::initializer_list<words> parts) {
	words r;
	for(auto const& p : parts)
		r.insert(r.end(), p.begin(), p.end());
	return r;
}

// The conditions the weights are made of, as words.
struct condition_words {
	words literate; // the pop in `this` reads at least half
	words owner_civilized;
	words owner_great;
	words fertile;
	words coastal;
	words core_of_this;
	words great;
	words civilized;
	words culture_of_this;
};
// The members together in one scope: all of them hold, or any of them.
words all_of_words(std::initializer_list<words> members) {
	return scope(trigger::scope_code::generic_scope, concat(members));
}
words any_of_words(std::initializer_list<words> members) {
	return scope(trigger::or_generic_scope, concat(members));
}
condition_words make_condition_words() {
	auto const bits = std::bit_cast<uint32_t>(0.5f);
	return {scope(tc::this_scope_pop, {uint16_t(tc::literacy_pop | ge), uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)}),
		scope(tc::owner_scope_province, {uint16_t(tc::civilized_nation | eq | np)}),
		scope(tc::owner_scope_province, {uint16_t(tc::is_greater_power_nation | eq | np)}),
		{uint16_t(tc::life_rating_province | ge), 100}, {uint16_t(tc::is_coastal_province | eq | np)},
		{uint16_t(tc::is_core_province_this_pop | eq | np)}, {uint16_t(tc::is_greater_power_nation | eq | np)},
		{uint16_t(tc::civilized_nation | eq | np)}, {uint16_t(tc::is_primary_culture_nation_this_pop | eq | np)}};
}

struct weighed {
	dcon::value_modifier_key key;
	bool provinces; // candidates: the provinces of the pop's owner, else every nation
};

TEST(candidate_weights, segments_sorted_out_once_per_pop_give_the_plain_weights) {
	auto world = eval_test::make_world();
	auto& ws = *world;
	auto& c = ws.container;
	// Most pops share one culture, so that pops of one owner find their group kept; literacy differs.
	for(auto p : c.pop_range()) {
		c.pop.literacy[p] = float(p.index() % 3) / 2.0f;
		c.pop.culture[p] = nth<dcon::culture_id>(p.index() % 5 == 0 ? 1 : 0);
	}
	c.nation.is_civilized.set(nth<dcon::nation_id>(0), true);
	c.nation.is_civilized.set(nth<dcon::nation_id>(2), true);

	auto const commit = [&](words const& w) { return sys::commit_trigger_data(ws, w); };
	auto const [literate, owner_civilized, owner_great, fertile, coastal, core_of_this, great, civilized, culture_of_this] =
		make_condition_words();
	float const inf = std::numeric_limits<float>::infinity();

	auto const province_weight = eval_test::add_value_modifier(ws, 2.0f, 0.0f,
		{{1.5f, commit(fertile)}, {0.8f, commit(coastal)}, {0.5f, commit(owner_civilized)}, {3.0f, commit(literate)},
			{1.25f, commit(scope(trigger::scope_code::generic_scope, concat({core_of_this, owner_civilized})))},
			{0.7f, commit(scope(trigger::or_generic_scope, concat({coastal, owner_great})))},
			{0.9f, commit(scope(trigger::or_generic_scope, concat({literate, fertile})))}, {4.0f, dcon::trigger_key{}},
			// The owner's scope with two members, both asked (with one, it is its member for the owner).
			{1.75f, commit(scope(tc::owner_scope_province, concat({great, civilized})))},
			{0.6f, commit(scope(uint16_t(tc::owner_scope_province | trigger::is_disjunctive_scope), concat({civilized, great})))}});
	// Zero for fertile provinces: the infinite factor after it must not turn them into NaN.
	auto const zeroing = eval_test::add_value_modifier(ws, 1.0f, 0.0f,
		{{0.0f, commit(fertile)}, {inf, commit(coastal)}, {2.0f, commit(literate)}});
	// Past the planned segments: the later ones alternate between the candidate and the pop.
	std::vector<eval_test::segment> many;
	for(uint32_t i = 0; i < trigger::candidate_modifier::kept_segments + 3; ++i)
		many.push_back({i % 2 == 0 ? 1.0625f : 0.9375f, commit(i % 3 == 0 ? literate : i % 3 == 1 ? coastal : fertile)});
	auto const long_weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f, many);
	// The pop in `this` with two members: both decide (the pops' literacy is 0, 0.5 or 1), and with none.
	auto const literacy_at_least = [](float v) {
		auto const bits = std::bit_cast<uint32_t>(v);
		return words{uint16_t(tc::literacy_pop | ge), uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
	};
	words const fully_literate = scope(tc::this_scope_pop, concat({literacy_at_least(0.5f), literacy_at_least(1.0f)}));
	auto const nation_weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f,
		{{1.5f, commit(great)}, {2.0f, commit(culture_of_this)}, {0.5f, commit(literate)}, {1.3f, commit(fully_literate)},
			{0.6f, commit(scope(tc::this_scope_pop, {}))},
			{1.1f, commit(scope(trigger::scope_code::generic_scope, concat({great, literate})))}, {0.75f, commit(civilized)},
			{1.2f, commit(scope(trigger::or_generic_scope, concat({civilized, great})))}});
	std::vector<weighed> const weights = {
		{province_weight, true}, {zeroing, true}, {long_weight, true}, {nation_weight, false}};

	size_t differing = 0;
	std::vector<uint32_t> seen;
	auto same = [&](float got, float plain, dcon::pop_id p, int32_t candidate) {
		if(std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(plain) && ++differing <= 5)
			ADD_FAILURE() << "pop " << p.index() << ", candidate " << candidate << ": " << got << " against " << plain;
		seen.push_back(std::bit_cast<uint32_t>(plain));
	};
	trigger::shared_answers provinces;
	trigger::shared_answers nations;
	// The pop types weigh with them, so that the plan of the stored conditions lists their shared
	// members and keeps the nations' candidate parts (one of which reads the pop's culture): the same
	// weights again through caches that take their plans from it.
	c.pop_type.migration_target[nth<dcon::pop_type_id>(0)] = province_weight;
	c.pop_type.country_migration_target[nth<dcon::pop_type_id>(0)] = nation_weight;
	c.pop_type.migration_target[nth<dcon::pop_type_id>(1)] = zeroing;
	c.pop_type.migration_target[nth<dcon::pop_type_id>(2)] = long_weight;
	trigger::shared_answers listed_provinces(trigger::pop_condition_plan_of(ws));
	trigger::shared_answers listed_nations(trigger::pop_condition_plan_of(ws));
	for(auto p : c.pop_range()) {
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		for(auto const& w : weights) {
			std::vector<int32_t> rows;
			if(w.provinces) {
				for(auto po : c.province_ownership_of_nation(owner))
					rows.push_back(dcon::province_id(po).index());
			} else {
				for(auto n : c.nation_range())
					rows.push_back(n.index());
			}
			int32_t const set = w.provinces ? owner.index() : -1;
			trigger::candidate_modifier alone(ws, w.key, p.index(), -1, w.provinces);
			trigger::candidate_modifier cached(ws, w.key, p.index(), w.provinces, set, w.provinces ? provinces : nations);
			trigger::candidate_modifier four(ws, w.key, p.index(), -1, w.provinces);
			trigger::candidate_modifier listed(ws, w.key, p.index(), w.provinces, set, w.provinces ? listed_provinces : listed_nations);
			for(auto row : rows) {
				float const plain = trigger::evaluate_multiplicative_modifier(ws, w.key, row, p.index(), -1);
				same(alone.weight(row), plain, p, row);
				same(cached.weight(row), plain, p, row);
			}
			// Four at a time, every other lane dead in the second pass.
			for(int32_t step : {1, 2}) {
				for(size_t i = 0; i < rows.size(); i += size_t(4 * step)) {
					int32_t lanes[4] = {-1, -1, -1, -1};
					for(int32_t k = 0; k < 4; k += step)
						if(i + size_t(k) < rows.size())
							lanes[k] = rows[i + size_t(k)];
					ve::int_vector const rows4(lanes[0], lanes[1], lanes[2], lanes[3]);
					auto const v = four.weights(rows4);
					auto const kept = listed.weights(rows4);
					for(int32_t k = 0; k < 4; ++k) {
						if(lanes[k] < 0)
							continue;
						float const plain = trigger::evaluate_multiplicative_modifier(ws, w.key, lanes[k], p.index(), -1);
						same(v[k], plain, p, lanes[k]);
						same(kept[k], plain, p, lanes[k]);
					}
				}
			}
		}
	}
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(provinces.hits(), 0u) << "pops of one culture and owner should share their kept answers";
	EXPECT_GT(listed_provinces.hits(), 0u) << "pops of one owner should share the answers of its members";
	EXPECT_GT(listed_nations.hits(), 0u);
	std::sort(seen.begin(), seen.end());
	EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 8) << "the weights should differ between candidates and pops";
}

// Compares the weights that `four` gives four candidates at once and `one` one at a time for pop `p`
// with the plain evaluation's, bit for bit, counting the comparisons and the differences (and
// keeping each plain weight's bits in `plain_weights` where given).
void compare_with_plain(sys::state const& ws, dcon::value_modifier_key w, dcon::pop_id p, std::vector<int32_t> const& rows,
	trigger::candidate_modifier& one, trigger::candidate_modifier& four, size_t& compared, size_t& differing,
	std::set<uint32_t>* plain_weights) {
	for(size_t i = 0; i < rows.size(); i += 4) {
		int32_t lanes[4] = {-1, -1, -1, -1};
		for(size_t k = 0; k < 4 && i + k < rows.size(); ++k)
			lanes[k] = rows[i + k];
		auto const v = four.weights(ve::int_vector(lanes[0], lanes[1], lanes[2], lanes[3]));
		for(int32_t k = 0; k < 4; ++k) {
			if(lanes[k] < 0)
				continue;
			float const plain = trigger::evaluate_multiplicative_modifier(ws, w, lanes[k], p.index(), -1);
			if(plain_weights)
				plain_weights->insert(std::bit_cast<uint32_t>(plain));
			for(float const got : {v[k], one.weight(lanes[k])}) {
				++compared;
				if(std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(plain) && ++differing <= 5)
					ADD_FAILURE() << "pop " << p.index() << ", candidate " << lanes[k] << ": " << got << " against " << plain;
			}
		}
	}
}

// The test world with the pops' literacy 0, 0.5 and 1 in turn and nation 0 civilised.
std::unique_ptr<sys::state> world_of_literate_pops() {
	auto world = eval_test::make_world();
	auto& c = world->container;
	for(auto p : c.pop_range())
		c.pop.literacy[p] = float(p.index() % 3) / 2.0f;
	c.nation.is_civilized.set(nth<dcon::nation_id>(0), true);
	return world;
}

// The caches of four lanes and those of one candidate at a time, each pair sharing its tables.
struct cache_pairs {
	explicit cache_pairs(trigger::pop_condition_plan const& plan)
		: provinces(plan), nations(plan, provinces), provinces_one(plan), nations_one(plan, provinces_one) { }
	trigger::shared_answers provinces;
	trigger::shared_answers nations;
	trigger::shared_answers provinces_one;
	trigger::shared_answers nations_one;
};

// Every pop with an owner weighs its owner's provinces by `province_weight` and every nation by
// `nation_weight`, one candidate at a time and four at a time, against the plain evaluation.
void weigh_every_pop(sys::state const& ws, dcon::value_modifier_key province_weight, dcon::value_modifier_key nation_weight,
	cache_pairs& caches, size_t& compared, size_t& differing) {
	auto const& c = ws.container;
	for(auto p : c.pop_range()) {
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		for(bool const by_province : {true, false}) {
			auto const w = by_province ? province_weight : nation_weight;
			std::vector<int32_t> rows;
			if(by_province) {
				for(auto po : c.province_ownership_of_nation(owner))
					rows.push_back(dcon::province_id(po).index());
			} else {
				for(auto n : c.nation_range())
					rows.push_back(n.index());
			}
			int32_t const set = by_province ? owner.index() : -1;
			// One pop weighs one candidate at a time, the next four at a time.
			trigger::candidate_modifier one(ws, w, p.index(), by_province, set, by_province ? caches.provinces_one : caches.nations_one);
			trigger::candidate_modifier four(ws, w, p.index(), by_province, set, by_province ? caches.provinces : caches.nations);
			compare_with_plain(ws, w, p, rows, one, four, compared, differing, nullptr);
		}
	}
}

// A pop type's weights with many segments on the date and the candidates' owner, whose decisions the
// caches keep per plan and id, through caches taking their plans from the stored conditions: every
// way the date and the owner decide a segment or leave it to the pop's own members and the
// candidate, against the plain evaluation bit for bit, with the date moved on between two passes
// (new caches must not take what the old ones kept).
TEST(candidate_weights, kept_decisions_of_the_date_and_the_owner_give_the_plain_weights) {
	auto world = world_of_literate_pops();
	auto& ws = *world;
	auto& c = ws.container;
	c.nation.is_civilized.set(nth<dcon::nation_id>(2), true);
	// A nation count one past a whole four, so that a nation made after the plan shares its four
	// candidates with one that has a row of kept parts.
	while(c.nation_size() % 4 != 1)
		(void)c.create_nation();

	auto const commit = [&](words const& w) { return sys::commit_trigger_data(ws, w); };
	auto const [literate, owner_civilized, owner_great, fertile, coastal, core_of_this, great, civilized, culture_of_this] =
		make_condition_words();
	uint16_t const year = uint16_t(ws.current_date.to_ymd(ws.start_date).year);
	words const this_year = {uint16_t(tc::year | ge), year};
	words const next_year = {uint16_t(tc::year | ge), uint16_t(year + 1)};
	// In turn: decided by the date (holding, failing, with owner members after it); left by the date
	// to the owner, then to the pop's own members, then to the candidate; decided by nothing shared
	// where the owner's members alone do not; shared segments on the date and the owner.
	std::vector<words> const province_kinds = {any_of_words({this_year, coastal}), all_of_words({next_year, owner_civilized, fertile}),
		all_of_words({this_year, owner_civilized, literate, coastal}), any_of_words({next_year, owner_great, literate, fertile}),
		any_of_words({owner_civilized, fertile}), all_of_words({owner_great, coastal}), owner_civilized, this_year, next_year,
		any_of_words({literate, owner_civilized, coastal})};
	// The group on the pop's culture waits for the second pass, so that in the first every open part
	// reads only the candidate and is kept per nation.
	std::vector<words> const nation_kinds = {this_year, any_of_words({next_year, great}), all_of_words({next_year, culture_of_this}),
		all_of_words({next_year, literate}), any_of_words({this_year, literate}), great, civilized};
	auto const weight_of = [&](std::vector<words> const& kinds, uint32_t count) {
		std::vector<eval_test::segment> segments;
		for(uint32_t i = 0; i < count; ++i)
			segments.push_back({1.0f + float(i % 7 + 1) / 16.0f, commit(kinds[i % kinds.size()])});
		return eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	};
	// Enough segments with owner members that the plan keeps the owner's decisions (and two planned
	// segments past those that are kept).
	auto const province_weight = weight_of(province_kinds, 3 * trigger::shared_place::least_summarized_segments);
	// Past 64 segments, so that the nations' kept candidate parts fill both words of their sets.
	auto const nation_weight = weight_of(nation_kinds, 90);
	c.pop_type.migration_target[nth<dcon::pop_type_id>(0)] = province_weight;
	c.pop_type.country_migration_target[nth<dcon::pop_type_id>(0)] = nation_weight;
	// And the owner's and the date's decisions past 64 segments, in both words of their sets.
	auto const long_province_weight = weight_of(province_kinds, 90);
	c.pop_type.migration_target[nth<dcon::pop_type_id>(1)] = long_province_weight;

	// A nation made after the plan is weighed too, with no row of kept candidate parts: its lanes
	// are evaluated, beside a nation whose parts are kept.
	(void)trigger::pop_condition_plan_of(ws);
	c.nation.is_civilized.set(c.create_nation(), true);

	size_t differing = 0;
	size_t compared = 0;
	for(int32_t pass = 0; pass < 2; ++pass) {
		auto const& plan = trigger::pop_condition_plan_of(ws);
		auto const* const planned = trigger::stored_candidate_plan(plan, province_weight, true);
		ASSERT_NE(planned, nullptr);
		EXPECT_NE(planned->summarized_places & (1u << trigger::shared_place::candidate_owner), 0u)
			<< "the plan should keep the owner's decisions";
		cache_pairs caches(plan);
		SCOPED_TRACE(pass);
		weigh_every_pop(ws, province_weight, nation_weight, caches, compared, differing);
		EXPECT_GT(caches.provinces.hits(), 0u);
		auto const* const long_planned = trigger::stored_candidate_plan(plan, long_province_weight, true);
		ASSERT_NE(long_planned, nullptr);
		EXPECT_NE(long_planned->summarized_places & (1u << trigger::shared_place::candidate_owner), 0u);
		cache_pairs long_caches(plan);
		weigh_every_pop(ws, long_province_weight, nation_weight, long_caches, compared, differing);
		// A year on: the date's segments answer the other way.
		ws.current_date = ws.current_date + 366;
	}
	EXPECT_GT(trigger::stored_candidate_plan(trigger::pop_condition_plan_of(ws), nation_weight, false)->answer_rows, 0u);
	EXPECT_LT(trigger::stored_candidate_plan(trigger::pop_condition_plan_of(ws), nation_weight, false)->answer_rows, c.nation_size())
		<< "the plan should have rows for the nations before the last one only";
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(compared, 100u);
}

// Where every live lane's candidate parts are kept, a lane takes the weight of the lane before it
// where the same of the pop's per-candidate segments hold for both: nations alike in the first word
// of their sets and not in the second must keep weights of their own.
TEST(candidate_weights, lanes_alike_in_one_word_of_their_kept_parts_keep_their_own_weights) {
	auto world = world_of_literate_pops();
	auto& ws = *world;
	auto& c = ws.container;
	auto const commit = [&](words const& w) { return sys::commit_trigger_data(ws, w); };
	auto const [literate, owner_civilized, owner_great, fertile, coastal, core_of_this, great, civilized, culture_of_this] =
		make_condition_words();
	// The first word on the great powers, the second on the civilised ones (nation 0 alone).
	std::vector<eval_test::segment> segments;
	for(uint32_t i = 0; i < 64; ++i)
		segments.push_back({1.0f + float(i % 3) / 8.0f, commit(great)});
	segments.push_back({1.5f, commit(civilized)});
	segments.push_back({0.75f, commit(literate)});
	auto const nation_weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	auto const province_weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f, {{1.5f, commit(fertile)}});
	c.pop_type.migration_target[nth<dcon::pop_type_id>(0)] = province_weight;
	c.pop_type.country_migration_target[nth<dcon::pop_type_id>(0)] = nation_weight;
	auto const& plan = trigger::pop_condition_plan_of(ws);
	ASSERT_GT(trigger::stored_candidate_plan(plan, nation_weight, false)->answer_rows, 0u);
	cache_pairs caches(plan);
	size_t compared = 0;
	size_t differing = 0;
	weigh_every_pop(ws, province_weight, nation_weight, caches, compared, differing);
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(compared, 100u);
}

// Caches made one after another in one epoch share what they keep on their thread: the later ones
// evaluate fewer members. A cache of another epoch, or of none, keeps nothing of theirs: each round
// changes what the owners' and the date's members answer first, and every weight is the plain one.
TEST(candidate_weights, caches_of_one_epoch_share_what_they_keep_and_no_others_take_it) {
	auto world = world_of_literate_pops();
	auto& ws = *world;
	auto& c = ws.container;

	auto const commit = [&](words const& w) { return sys::commit_trigger_data(ws, w); };
	auto const [literate, owner_civilized, owner_great, fertile, coastal, core_of_this, great, civilized, culture_of_this] =
		make_condition_words();
	uint16_t const year = uint16_t(ws.current_date.to_ymd(ws.start_date).year);
	words const next_year = {uint16_t(tc::year | ge), uint16_t(year + 1)};
	std::vector<words> const kinds = {all_of_words({owner_civilized, fertile}), any_of_words({next_year, owner_great, coastal}),
		all_of_words({owner_civilized, literate, coastal}), any_of_words({owner_great, fertile}), owner_civilized, next_year,
		any_of_words({next_year, civilized}), all_of_words({owner_great, great})};
	std::vector<eval_test::segment> segments;
	for(uint32_t i = 0; i < 3 * trigger::shared_place::least_summarized_segments; ++i)
		segments.push_back({1.0f + float(i % 7 + 1) / 16.0f, commit(kinds[i % kinds.size()])});
	auto const province_weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	auto const nation_weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	c.pop_type.migration_target[nth<dcon::pop_type_id>(0)] = province_weight;
	c.pop_type.country_migration_target[nth<dcon::pop_type_id>(0)] = nation_weight;

	size_t compared = 0;
	size_t differing = 0;
	// Every pop's weights through new caches; the members the caches of four lanes evaluated.
	auto const weigh_all = [&] {
		cache_pairs caches(trigger::pop_condition_plan_of(ws));
		weigh_every_pop(ws, province_weight, nation_weight, caches, compared, differing);
		return caches.provinces.misses() + caches.nations.misses();
	};
	// The owners' members and the date's answer otherwise after each round.
	auto const change = [&] {
		for(auto n : c.nation_range()) {
			c.nation.is_civilized.set(n, !c.nation.is_civilized.get(n));
			c.nation.is_great_power.set(n, !c.nation.is_great_power.get(n));
		}
		ws.current_date = ws.current_date + 366;
	};
	for(int32_t round = 0; round < 4; ++round) {
		SCOPED_TRACE(round);
		if(round < 2) {
			trigger::pop_group_epoch const still(ws);
			uint32_t const first = weigh_all();
			uint32_t const second = weigh_all();
			EXPECT_GT(first, 0u);
			EXPECT_LT(second, first) << "the second caches should find what the first kept";
		} else {
			(void)weigh_all();
		}
		change();
	}
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(compared, 100u);
}

// The decisions of the pop's religion's members kept per religion, for pops of each religion in
// turn (the segments mix them with the owner's, the pop's own and the candidate's members).
TEST(candidate_weights, kept_decisions_of_the_religion_give_the_plain_weights) {
	auto world = world_of_literate_pops();
	auto& ws = *world;
	auto& c = ws.container;

	auto const commit = [&](words const& w) { return sys::commit_trigger_data(ws, w); };
	auto const [literate, owner_civilized, owner_great, fertile, coastal, core_of_this, great, civilized, culture_of_this] =
		make_condition_words();
	auto const religion_of_this = [](uint16_t religion) {
		return scope(tc::this_scope_pop, {uint16_t(tc::religion_pop | eq), religion});
	};
	std::vector<words> const kinds = {religion_of_this(1), any_of_words({religion_of_this(1), coastal}), all_of_words({religion_of_this(2), fertile}),
		all_of_words({owner_civilized, religion_of_this(2), coastal}), any_of_words({religion_of_this(3), literate, fertile}),
		any_of_words({owner_great, religion_of_this(1)}), coastal};
	std::vector<eval_test::segment> segments;
	for(uint32_t i = 0; i < 3 * trigger::shared_place::least_summarized_segments; ++i)
		segments.push_back({1.0f + float(i % 5 + 1) / 16.0f, commit(kinds[i % kinds.size()])});
	auto const weight = eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	c.pop_type.migration_target[nth<dcon::pop_type_id>(0)] = weight;

	auto const& plan = trigger::pop_condition_plan_of(ws);
	auto const* const planned = trigger::stored_candidate_plan(plan, weight, true);
	ASSERT_NE(planned, nullptr);
	ASSERT_NE(planned->summarized_places & (1u << trigger::shared_place::religion), 0u)
		<< "the plan should keep the religion's decisions";
	// Sharing their tables, so that one pop's modifiers take what the other kept for its religion.
	trigger::shared_answers four_cache(plan);
	trigger::shared_answers one_cache(plan, four_cache);
	size_t differing = 0;
	size_t compared = 0;
	std::set<uint32_t> plain_weights;
	bool religions_seen[eval_test::religion_count] = {};
	for(auto p : c.pop_range()) {
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(!owner)
			continue;
		religions_seen[c.pop.religion[p].index()] = true;
		std::vector<int32_t> rows;
		for(auto po : c.province_ownership_of_nation(owner))
			rows.push_back(dcon::province_id(po).index());
		trigger::candidate_modifier one(ws, weight, p.index(), true, owner.index(), one_cache);
		trigger::candidate_modifier four(ws, weight, p.index(), true, owner.index(), four_cache);
		compare_with_plain(ws, weight, p, rows, one, four, compared, differing, &plain_weights);
	}
	for(bool const seen : religions_seen)
		EXPECT_TRUE(seen) << "the pops should have every religion";
	EXPECT_GT(four_cache.hits(), 0u);
	EXPECT_EQ(differing, 0u);
	EXPECT_GT(compared, 50u);
	EXPECT_GT(plain_weights.size(), 3u) << "the religions and candidates should give different weights";
}

// The calls of pops' walks over an owner's provinces, four candidates a call, against the plain
// evaluation bit for bit.
struct walk_comparison {
	explicit walk_comparison(sys::state const& ws) : ws(ws) { }
	sys::state const& ws;
	size_t differing = 0;
	size_t compared = 0;
	std::set<uint32_t> plain_weights;
	// The call's four candidates from `order`, every other lane dead where `sparse`.
	void walk(trigger::candidate_modifier& m, dcon::value_modifier_key w, dcon::pop_id p, std::vector<int32_t> const& order,
		size_t call, bool sparse = false) {
		int32_t lanes[4] = {-1, -1, -1, -1};
		for(size_t k = 0; k < 4; k += sparse ? 2 : 1)
			if(call * 4 + k < order.size())
				lanes[k] = order[call * 4 + k];
		auto const v = m.weights(ve::int_vector(lanes[0], lanes[1], lanes[2], lanes[3]));
		for(int32_t k = 0; k < 4; ++k) {
			if(lanes[k] < 0)
				continue;
			float const plain = trigger::evaluate_multiplicative_modifier(ws, w, lanes[k], p.index(), -1);
			plain_weights.insert(std::bit_cast<uint32_t>(plain));
			++compared;
			if(std::bit_cast<uint32_t>(v[k]) != std::bit_cast<uint32_t>(plain) && ++differing <= 5)
				ADD_FAILURE() << "pop " << p.index() << ", candidate " << lanes[k] << ": " << v[k] << " against " << plain;
		}
	}
};

// The candidate parts that read only the province, kept per step of the walks over an owner's
// provinces (a walk per owner, its parts shared by the plans), for the pops after: two pop types'
// weights whose segments put other parts at the same places, with parts of the same members
// combined in other ways (a member alone, in an and-group and in an or-group), walked one after the
// other, side by side (a walk that cannot grow where another began after it), in the owner's order
// and reversed, with dead lanes, through one cache and two in turn, and the date moved on for new
// caches, against the plain evaluation bit for bit.
TEST(candidate_weights, kept_steps_of_walks_give_the_plain_weights) {
	auto world = world_of_literate_pops();
	auto& ws = *world;
	auto& c = ws.container;
	// Provinces fertile and coastal in different turns, so that parts of one and the other differ.
	for(auto prov : c.province_range()) {
		c.province.life_rating[prov] = uint8_t(prov.index() % 3 == 0 ? 150 : 50);
		c.province.is_coast.set(prov, prov.index() % 4 < 2);
	}

	auto const commit = [&](words const& w) { return sys::commit_trigger_data(ws, w); };
	auto const [literate, owner_civilized, owner_great, fertile, coastal, core_of_this, great, civilized, culture_of_this] =
		make_condition_words();
	uint16_t const year = uint16_t(ws.current_date.to_ymd(ws.start_date).year);
	words const this_year = {uint16_t(tc::year | ge), year};
	words const not_coastal = {uint16_t(tc::is_coastal_province | trigger::association_ne | np)};
	// Parts of the province alone (a condition, and groups left open by the date, the owner and the
	// pop), and segments without such a part between them.
	std::vector<words> const kinds = {fertile, all_of_words({this_year, coastal}), any_of_words({owner_great, not_coastal, fertile}),
		all_of_words({literate, fertile, coastal}), owner_civilized, all_of_words({owner_civilized, not_coastal}), literate,
		any_of_words({literate, coastal}), any_of_words({owner_great, fertile, coastal}), all_of_words({this_year, fertile, not_coastal}),
		any_of_words({literate, not_coastal, fertile})};
	auto const weight_of = [&](uint32_t shift) {
		std::vector<eval_test::segment> segments;
		for(uint32_t i = 0; i < 20; ++i)
			segments.push_back({1.0f + float((i + shift) % 7 + 1) / 16.0f, commit(kinds[(i + shift) % kinds.size()])});
		return eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	};
	dcon::value_modifier_key const weights[2] = {weight_of(0), weight_of(3)};
	c.pop_type.migration_target[nth<dcon::pop_type_id>(0)] = weights[0];
	c.pop_type.migration_target[nth<dcon::pop_type_id>(1)] = weights[1];

	walk_comparison compare(ws);
	for(int32_t pass = 0; pass < 2; ++pass) {
		SCOPED_TRACE(pass);
		auto const& plan = trigger::pop_condition_plan_of(ws);
		for(auto const w : weights) {
			auto const* const planned = trigger::stored_candidate_plan(plan, w, true);
			ASSERT_NE(planned, nullptr);
			EXPECT_TRUE(planned->walks_kept) << "the plan should keep its walks' candidate parts";
		}
		// Each way over every pop twice through one cache (the second time finds the steps of the
		// first), then the pops in turn through two new caches, each of whose steps take the table's
		// places from the start: through the first, a walk of one owner by one weight; through the
		// second, another owner's by both; through the first, the first owner's by the other weight
		// (laid where the first walk was) and again by the first.
		trigger::shared_answers one_cache(plan);
		trigger::shared_answers first_cache(plan);
		trigger::shared_answers other_cache(plan);
		for(int32_t way = 0; way < 9; ++way) {
			bool const reversed = way % 4 == 2;
			bool const side_by_side = way % 4 == 1;
			bool const sparse = way % 4 == 3;
			bool const two_caches = way == 8;
			uint32_t turn = 0;
			for(auto p : c.pop_range()) {
				uint32_t const in_turn = turn++ % 4;
				auto const owner = two_caches ? nth<dcon::nation_id>(in_turn % 2)
											  : c.province_ownership.nation[c.pop_get_province(p)];
				if(!owner)
					continue;
				std::vector<int32_t> order;
				for(auto po : c.province_ownership_of_nation(owner))
					order.push_back(dcon::province_id(po).index());
				if(reversed)
					std::reverse(order.begin(), order.end());
				size_t const calls = (order.size() + 3) / 4;
				auto& through = !two_caches ? one_cache : in_turn % 2 == 1 ? other_cache : first_cache;
				// The weights in the order walked (the first, the second, or the second then the first).
				std::vector<uint32_t> walked = {0, 1};
				if(two_caches && in_turn == 0)
					walked = {0};
				else if(two_caches && in_turn == 2)
					walked = {1, 0};
				trigger::candidate_modifier first(ws, weights[0], p.index(), true, owner.index(), through);
				trigger::candidate_modifier second(ws, weights[1], p.index(), true, owner.index(), through);
				trigger::candidate_modifier* const by[2] = {&first, &second};
				if(side_by_side) {
					for(size_t call = 0; call < calls; ++call)
						for(uint32_t const k : walked)
							compare.walk(*by[k], weights[k], p, order, call, sparse);
					continue;
				}
				for(uint32_t const k : walked)
					for(size_t call = 0; call < calls; ++call)
						compare.walk(*by[k], weights[k], p, order, call, sparse);
			}
		}
		// A year on: the date's groups answer the other way.
		ws.current_date = ws.current_date + 366;
	}
	EXPECT_EQ(compare.differing, 0u);
	EXPECT_GT(compare.compared, 500u);
	EXPECT_GT(compare.plain_weights.size(), 5u) << "the candidates and pops should give different weights";
}

// More candidate parts than a step keeps: every pop type's weight with its own comparisons of the
// province's life rating (at least each rating, then below every sixth), those past the step's room
// evaluated for each pop, every pop weighing by each type's weight, walked twice through one cache,
// against the plain evaluation bit for bit.
TEST(candidate_weights, candidate_parts_past_a_steps_room_give_the_plain_weights) {
	auto world = world_of_literate_pops();
	auto& ws = *world;
	auto& c = ws.container;
	for(auto prov : c.province_range())
		c.province.life_rating[prov] = uint8_t(prov.index() * 37 % 256);
	constexpr uint32_t parts_per_type = 100;
	static_assert(parts_per_type * eval_test::pop_type_count > trigger::candidate_step_parts);
	// A segment of the owner first, so that the plans list shared members.
	auto const owner_civilized = make_condition_words().owner_civilized;
	for(int32_t t = 0; t < eval_test::pop_type_count; ++t) {
		std::vector<eval_test::segment> segments = {{1.5f, sys::commit_trigger_data(ws, owner_civilized)}};
		for(uint32_t i = 0; i < parts_per_type; ++i) {
			uint32_t const n = uint32_t(t) * parts_per_type + i;
			words const part = n < 256 ? words{uint16_t(tc::life_rating_province | ge), uint16_t(n)}
									   : words{uint16_t(tc::life_rating_province | trigger::association_lt), uint16_t((n - 256) * 6)};
			segments.push_back({1.0f + float(i % 5 + 1) / 64.0f, sys::commit_trigger_data(ws, part)});
		}
		c.pop_type.migration_target[nth<dcon::pop_type_id>(t)] = eval_test::add_value_modifier(ws, 1.0f, 0.0f, segments);
	}
	auto const& plan = trigger::pop_condition_plan_of(ws);
	uint32_t unkept = 0;
	for(int32_t t = 0; t < eval_test::pop_type_count; ++t) {
		auto const* const planned = trigger::stored_candidate_plan(plan, c.pop_type.migration_target[nth<dcon::pop_type_id>(t)], true);
		ASSERT_NE(planned, nullptr);
		ASSERT_TRUE(planned->walks_kept);
		for(uint32_t i = 0; i < planned->count; ++i)
			unkept += planned->candidate_only.has(i) && planned->step_parts[i] == trigger::no_step_part ? 1u : 0u;
	}
	EXPECT_EQ(unkept, parts_per_type * eval_test::pop_type_count - trigger::candidate_step_parts);

	walk_comparison compare(ws);
	trigger::shared_answers cache(plan);
	for(int32_t pass = 0; pass < 2; ++pass) {
		for(auto p : c.pop_range()) {
			auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
			if(!owner)
				continue;
			std::vector<int32_t> order;
			for(auto po : c.province_ownership_of_nation(owner))
				order.push_back(dcon::province_id(po).index());
			for(int32_t t = 0; t < eval_test::pop_type_count; ++t) {
				auto const w = c.pop_type.migration_target[nth<dcon::pop_type_id>(t)];
				trigger::candidate_modifier m(ws, w, p.index(), true, owner.index(), cache);
				for(size_t call = 0; call * 4 < order.size(); ++call)
					compare.walk(m, w, p, order, call);
			}
		}
	}
	EXPECT_EQ(compare.differing, 0u);
	EXPECT_GT(compare.compared, 150u);
	EXPECT_GT(compare.plain_weights.size(), 5u) << "the types and provinces should give different weights";
}

} // namespace

} // namespace candidate_weights_test
