// The artisans' work and the drift of their distribution from the spread a market turn keeps, against
// the same steps working the spread out for themselves, bit for bit, for every nation of a generated
// world after some game days, one good the artisans could make unavailable to all: once as the day
// takes them (the turn keeps the spread, the settlement takes it), and once after the spread was reset
// with the distribution moved since it was kept.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "gamerules/economy/production.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace artisan_spread_integration_test {

namespace {

// A nation's rows that the artisans' work and the drift write, by good, then its artisan profit.
std::vector<uint32_t> artisan_rows(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	std::vector<uint32_t> bits;
	for(auto const* column : { &c.nation.artisan_distribution, &c.nation.artisan_actual_production, &c.nation.real_demand,
			 &c.nation.intermediate_demand }) {
		for(uint32_t k = 1; k <= column->key_count(); ++k)
			bits.push_back(std::bit_cast<uint32_t>(column->values(k)[n.index() + 1]));
	}
	bits.push_back(std::bit_cast<uint32_t>(c.nation.artisan_profit[n]));
	return bits;
}

void put_rows(sys::state& s, dcon::nation_id n, std::vector<uint32_t> const& bits) {
	auto& c = s.container;
	size_t at = 0;
	for(auto* column : { &c.nation.artisan_distribution, &c.nation.artisan_actual_production, &c.nation.real_demand,
			 &c.nation.intermediate_demand }) {
		for(uint32_t k = 1; k <= column->key_count(); ++k)
			column->values(k)[n.index() + 1] = std::bit_cast<float>(bits[at++]);
	}
	c.nation.artisan_profit[n] = std::bit_cast<float>(bits[at]);
}

} // namespace

TEST(artisan_spread, kept_by_the_turn_gives_the_settlement_the_same_bits) {
	test_support::temp_home home;
	test_support::temp_dir folder;
	day_test::worker_count_guard workers;
	auto s = day_test::build_generated_world(folder.path());
	(void)day_test::play(*s, 2, 20);
	auto& c = s->container;
	// One good the artisans could make is made unavailable to every nation: its score then depends on
	// the distribution's steepness.
	dcon::commodity_id unmade;
	for(auto k : c.commodity_range()) {
		if(k.index() > 0 && c.commodity.artisan_output_amount[k] > 0.0f) {
			unmade = k;
			break;
		}
	}
	ASSERT_TRUE(unmade);
	c.commodity.is_available_from_start.set(unmade, false);
	c.commodity.key_factory[unmade] = dcon::factory_type_id{};
	using economy::production_detail::artisan_spread;
	artisan_spread spread;
	spread.reset(*s);

	int32_t producing = 0;
	int32_t moved = 0;
	for(auto n : c.nation_range()) {
		auto const found = artisan_rows(*s, n);
		economy::update_artisan_production(*s, n, 1.0f);
		auto const worked = artisan_rows(*s, n);
		economy::update_artisan_distribution(*s, n);
		auto const drifted = artisan_rows(*s, n);

		put_rows(*s, n, found);
		economy::production_detail::update_artisan_production(*s, n, 1.0f, &spread);
		ASSERT_EQ(artisan_rows(*s, n), worked) << "nation " << n.index();
		ASSERT_TRUE(spread.kept[n.index()]);
		economy::production_detail::update_artisan_distribution(*s, n, &spread);
		ASSERT_EQ(artisan_rows(*s, n), drifted) << "nation " << n.index();
		producing += c.nation.artisan_profit[n] > 0.0f ? 1 : 0;
		moved += drifted != worked ? 1 : 0;
	}
	EXPECT_GT(producing, 0);
	EXPECT_GT(moved, 0);

	// Reset, the spreads kept above no longer hold: every distribution has drifted once since.
	spread.reset(*s);
	for(auto n : c.nation_range()) {
		auto const found = artisan_rows(*s, n);
		economy::update_artisan_distribution(*s, n);
		auto const drifted = artisan_rows(*s, n);
		put_rows(*s, n, found);
		economy::production_detail::update_artisan_distribution(*s, n, &spread);
		ASSERT_EQ(artisan_rows(*s, n), drifted) << "nation " << n.index();
	}
}

} // namespace artisan_spread_integration_test
