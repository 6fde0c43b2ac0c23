// The pops' consumption of every good at once (one walk over the pops) against the figure of one good
// asked good by good, bit for bit, for every nation of a generated world after some game days, and
// again where a weight or a pop's size is not finite (then no term may be passed over as a zero), and where
// single pops hold values on which the weighing's comparisons tie or meet a NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace pop_consumption_integration_test {

namespace {

// Goods whose figures differ in any bit; counts the goods above 0 and the NaNs seen.
int32_t differing_goods(sys::state const& s, dcon::nation_id n, int32_t& positive, int32_t& nans) {
	auto const& c = s.container;
	std::vector<float> all(c.commodity_size(), -1.0f);
	economy::pop_consumption_of_goods(s, n, all);
	int32_t differing = 0;
	for(uint32_t i = 0; i < c.commodity_size(); ++i) {
		float const one = economy::pop_consumption(s, n, dcon::commodity_id::from_index(int32_t(i)));
		differing += std::bit_cast<uint32_t>(one) != std::bit_cast<uint32_t>(all[i]) ? 1 : 0;
		positive += all[i] > 0.0f ? 1 : 0;
		nans += std::isnan(all[i]) ? 1 : 0;
	}
	return differing;
}

// A generated world after 20 days at two workers, with the home and folder it was made in.
struct played_world {
	test_support::temp_home home;
	test_support::temp_dir folder;
	day_test::worker_count_guard workers;
	std::unique_ptr<sys::state> s = day_test::build_generated_world(folder.path());
	played_world() { (void)day_test::play(*s, 2, 20); }
};

TEST(pop_consumption_of_goods, equals_the_figure_of_each_good_bit_for_bit) {
	played_world w;
	auto& s = w.s;
	auto& c = s->container;

	int32_t positive = 0;
	int32_t nans = 0;
	for(auto n : c.nation_range())
		EXPECT_EQ(differing_goods(*s, n, positive, nans), 0) << n.index();
	EXPECT_GT(positive, int32_t(c.commodity_size())); // the comparison saw real demand
	EXPECT_EQ(nans, 0);

	// Without a valid nation every figure is 0.
	std::vector<float> all(c.commodity_size(), -1.0f);
	economy::pop_consumption_of_goods(*s, dcon::nation_id{}, all);
	EXPECT_EQ(all, std::vector<float>(c.commodity_size(), 0.0f));

	// The nation with the most pops, one of its goods that some pop type does not need, and one of its pops.
	dcon::nation_id n;
	size_t most = 0;
	for(auto m : c.nation_range()) {
		size_t count = 0;
		for(auto p : c.province_ownership_of_nation(m))
			count += c.pop_location_of_province(p).size();
		if(count > most) {
			most = count;
			n = m;
		}
	}
	ASSERT_TRUE(n);
	dcon::pop_id pop;
	for(auto p : c.province_ownership_of_nation(n))
		for(auto x : c.pop_location_of_province(p))
			if(!pop && c.pop.poptype[x])
				pop = x;
	ASSERT_TRUE(pop);
	// A good the nation's pops buy that the type of that pop does not need: where the world's pop types
	// all need every good, that type's needs of a good another type needs too are taken away.
	auto const type = c.pop.poptype[pop];
	auto needs = [&](dcon::pop_type_id t, dcon::commodity_id g) {
		return c.pop_type.life_needs.get(t, g) != 0.0f || c.pop_type.everyday_needs.get(t, g) != 0.0f ||
			c.pop_type.luxury_needs.get(t, g) != 0.0f;
	};
	dcon::commodity_id k;
	for(uint32_t i = 1; i < c.commodity_size() && !k; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		if(!economy::commodity_available(*s, n, g) || economy::pop_consumption(*s, n, g) <= 0.0f)
			continue;
		for(auto t : c.pop_type_range())
			if(t != type && needs(t, g))
				k = g;
	}
	ASSERT_TRUE(k);
	c.pop_type.life_needs.get(type, k) = 0.0f;
	c.pop_type.everyday_needs.get(type, k) = 0.0f;
	c.pop_type.luxury_needs.get(type, k) = 0.0f;

	float const inf = std::numeric_limits<float>::infinity();
	struct perturbation {
		char const* what;
		float* value;
	} const cases[] = {
		{"an infinite weight of one good", &c.nation.life_needs_weights.get(n, k)},
		{"a pop of infinite size", &c.pop.size[pop]},
	};
	for(auto const& p : cases) {
		float const kept = *p.value;
		*p.value = inf;
		int32_t seen_nans = 0;
		EXPECT_EQ(differing_goods(*s, n, positive, seen_nans), 0) << p.what;
		EXPECT_GT(seen_nans, 0) << p.what; // inf x a need of 0 is NaN: the terms were all taken
		*p.value = kept;
	}

	// Pops weighed in one group of four and the next: values where the weighing's comparisons tie or
	// meet a NaN, where a cost is zero, and where money is negative or not finite. Each must give the
	// figures of the one-pop-at-a-time weighing.
	std::vector<dcon::pop_id> first;
	for(auto p : c.province_ownership_of_nation(n))
		for(auto x : c.pop_location_of_province(p))
			if(c.pop.poptype[x] && first.size() < 6)
				first.push_back(x);
	ASSERT_EQ(first.size(), 6u);
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct pop_field {
		char const* what;
		float& (*of)(sys::state&, dcon::pop_id);
	} const fields[] = {
		{"savings", [](sys::state& ws, dcon::pop_id p) -> float& { return ws.container.pop.savings[p]; }},
		{"size", [](sys::state& ws, dcon::pop_id p) -> float& { return ws.container.pop.size[p]; }},
		{"life satisfaction", [](sys::state& ws, dcon::pop_id p) -> float& { return ws.container.pop.life_needs_satisfaction[p]; }},
		{"everyday satisfaction",
			[](sys::state& ws, dcon::pop_id p) -> float& { return ws.container.pop.everyday_needs_satisfaction[p]; }},
		{"luxury satisfaction",
			[](sys::state& ws, dcon::pop_id p) -> float& { return ws.container.pop.luxury_needs_satisfaction[p]; }},
	};
	float const values[] = {nan, -nan, inf, -inf, 0.0f, -0.0f, -5.0f, 2.0f, 1.0f, 1e30f};
	for(auto const& f : fields) {
		for(size_t j = 0; j < first.size(); ++j) {
			float const kept = f.of(*s, first[j]);
			for(float v : values) {
				f.of(*s, first[j]) = v;
				int32_t seen_nans = 0;
				EXPECT_EQ(differing_goods(*s, n, positive, seen_nans), 0) << f.what << " of pop " << j << " = " << v;
			}
			f.of(*s, first[j]) = kept;
		}
	}
	// A basket that costs nothing or whose cost is not a number: the shares divide by it.
	auto const t = c.pop.poptype[first[1]];
	for(float v : {0.0f, -0.0f, nan, inf}) {
		float const kept = c.nation.everyday_needs_costs.get(n, t);
		c.nation.everyday_needs_costs.get(n, t) = v;
		int32_t seen_nans = 0;
		EXPECT_EQ(differing_goods(*s, n, positive, seen_nans), 0) << "everyday cost " << v;
		c.nation.everyday_needs_costs.get(n, t) = kept;
	}
}

// The day's consumption pass adds each good's terms, three a pop type, to the nation's demand: from
// a cleared demand it is the figure of the good, bit for bit, for every nation; with an invention
// factor other than 1 for every other nation (it weighs the everyday and luxury terms, not the life
// ones), a goods factor and strata factors that round, and an infinite weight for one nation (its
// terms then hold NaNs, which the pass adds too).
TEST(pop_consumption_of_goods, the_days_pass_adds_the_figure_of_each_good) {
	played_world w;
	auto& s = w.s;
	auto& c = s->container;

	ASSERT_GT(c.invention_size(), 0u);
	s->defines.invention_impact_on_demand = 0.3f;
	s->defines.base_goods_demand = 0.73f;
	using nmod = sys::national_mod_offsets;
	auto modifier = [&](dcon::nation_id n, nmod m) -> float& {
		return c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
	};
	dcon::nation_id first;
	for(auto n : c.nation_range()) {
		if(c.province_ownership_of_nation(n).empty())
			continue;
		if(!first)
			first = n;
		c.nation.active_inventions.set(n, dcon::invention_id::from_index(0), n.index() % 2 == 0);
		// Each strata its own factors, so that a type's terms take its strata's.
		modifier(n, nmod::poor_life_needs) = 0.3f;
		modifier(n, nmod::middle_everyday_needs) = -0.2f;
		modifier(n, nmod::rich_luxury_needs) = 0.45f;
		modifier(n, nmod::rich_life_needs) = 0.1f;
	}
	ASSERT_TRUE(first);
	c.nation.everyday_needs_weights.get(first, dcon::commodity_id::from_index(1)) = std::numeric_limits<float>::infinity();

	int32_t positive = 0, nans = 0, weighed_inventions = 0;
	for(auto n : c.nation_range()) {
		if(c.province_ownership_of_nation(n).empty())
			continue;
		float const goods = economy::pop_goods_factor(*s, n);
		float const inventions = economy::pop_invention_factor(*s, n);
		weighed_inventions += inventions != 1.0f ? 1 : 0;
		std::vector<float> figure(c.commodity_size(), 0.0f);
		for(uint32_t i = 1; i < c.commodity_size(); ++i)
			figure[i] = economy::pop_consumption(*s, n, dcon::commodity_id::from_index(int32_t(i)));
		for(uint32_t i = 0; i < c.commodity_size(); ++i)
			c.nation.real_demand.get(n, dcon::commodity_id::from_index(int32_t(i))) = 0.0f;
		economy::update_pop_consumption(*s, n, goods, inventions);
		for(uint32_t i = 1; i < c.commodity_size(); ++i) {
			float const got = c.nation.real_demand.get(n, dcon::commodity_id::from_index(int32_t(i)));
			EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(figure[i]))
				<< "nation " << n.index() << " good " << i << ": " << got << " against " << figure[i];
			positive += got > 0.0f ? 1 : 0;
			nans += std::isnan(got) ? 1 : 0;
		}
	}
	EXPECT_GT(positive, int32_t(c.commodity_size())); // the comparison saw real demand
	EXPECT_GT(weighed_inventions, 0);
	EXPECT_GT(nans, 0); // the infinite weight's terms
}

// The market's satisfaction of the baskets of every type at once, four types at a time where their
// indices follow one another, against each type asked alone, bit for bit: in type order, in reverse
// (no four follow one another) and from the second type on (four at a time from another start), on
// the played world and again with a satisfaction of each good that differs from nation to nation and
// from good to good, and weights that do not sum to a whole.
TEST(market_satisfaction_by_pop_types, equals_each_type_asked_alone_bit_for_bit) {
	played_world w;
	auto& s = *w.s;
	auto& c = s.container;
	uint32_t const types = c.pop_type_size();
	ASSERT_GT(types, 5u);
	ASSERT_NE(types % 4, 0u) << "the last types are weighed one by one";
	std::vector<dcon::pop_type_id> in_order;
	for(uint32_t j = 0; j < types; ++j)
		in_order.push_back(dcon::pop_type_id::from_index(int32_t(j)));
	std::vector<dcon::pop_type_id> reversed(in_order.rbegin(), in_order.rend());
	std::vector<dcon::pop_type_id> from_second(in_order.begin() + 1, in_order.end());

	auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
	int32_t below_one = 0;
	auto compare = [&] {
		int32_t differing = 0;
		for(auto n : c.nation_range()) {
			for(auto const* list : {&in_order, &reversed, &from_second}) {
				std::vector<economy::basket_satisfaction> all(list->size());
				economy::market_satisfaction_by_pop_types(s, n, *list, all);
				for(size_t j = 0; j < list->size(); ++j) {
					auto const one = economy::market_satisfaction_by_pop_type(s, n, (*list)[j]);
					differing += bits(one.life) != bits(all[j].life) || bits(one.everyday) != bits(all[j].everyday) ||
						bits(one.luxury) != bits(all[j].luxury);
					below_one += all[j].life < 1.0f || all[j].everyday < 1.0f || all[j].luxury < 1.0f;
				}
			}
		}
		return differing;
	};
	EXPECT_EQ(compare(), 0);
	for(auto n : c.nation_range()) {
		for(auto k : c.commodity_range()) {
			c.nation.demand_satisfaction.get(n, k) = float((n.index() * 7 + k.index() * 3) % 10) / 9.0f;
			c.nation.everyday_needs_weights.get(n, k) *= 1.0f + float(k.index() % 3) / 7.0f;
		}
	}
	below_one = 0;
	EXPECT_EQ(compare(), 0);
	EXPECT_GT(below_one, 100) << "the comparison should see baskets served in part";
}

// The market pass counts every nation's active inventions at once (the pop invention factor's
// input): the same counts as each nation's inventions counted one by one, with inventions spread so
// that nations of every byte of an invention's row, the last one's included, hold different counts.
TEST(pop_invention_factor, every_nation_counted_at_once_as_counted_alone) {
	played_world w;
	auto& s = *w.s;
	auto& c = s.container;
	ASSERT_GT(c.nation_size(), 8u) << "an invention's row of nations takes more than one byte";
	ASSERT_GT(c.invention_size(), 5u);
	for(auto n : c.nation_range())
		for(auto i : c.invention_range())
			c.nation.active_inventions.set(n, i, (uint32_t(n.index()) * 5u + uint32_t(i.index()) * 3u) % 7u < uint32_t(n.index() % 4));
	auto const last = dcon::nation_id::from_index(int32_t(c.nation_size() - 1));
	c.nation.active_inventions.set(last, dcon::invention_id::from_index(0), true);

	std::vector<uint32_t> counts;
	economy::production_detail::active_invention_counts(s, counts);
	ASSERT_EQ(counts.size(), size_t(c.nation_size()));
	std::vector<uint32_t> seen;
	for(auto n : c.nation_range()) {
		uint32_t alone = 0;
		for(auto i : c.invention_range())
			alone += c.nation.active_inventions.get(n, i) ? 1u : 0u;
		EXPECT_EQ(counts[size_t(n.index())], alone) << n.index();
		EXPECT_EQ(economy::pop_invention_factor(s, n), 1.0f + float(alone) * s.defines.invention_impact_on_demand);
		seen.push_back(alone);
	}
	std::sort(seen.begin(), seen.end());
	EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 3) << "the nations should hold different counts";
}

} // namespace

} // namespace pop_consumption_integration_test
