// A generated world of a fifth of the full size played by the computer alone for a few years lives:
// among the goods that are made and bought few stand at the lowest or the highest price, their mean
// price stays near the base price and none stays at one price for a year; the computer players
// declare wars, great powers among them, and end them with a peace.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/nations/nations.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace living_world_integration_test {

namespace {

using namespace day_test;

constexpr double scale = 0.2;
constexpr int32_t years = 3;

// The world of seed 7 at the scale above, built as a run builds it.
std::unique_ptr<sys::state> build_world(std::filesystem::path const& folder) {
	return build_generated_world(folder, scale);
}

// The goods made and bought on the day, with their prices over the base prices.
struct market_day {
	std::vector<dcon::commodity_id> goods;
	int32_t lowest = 0;
	int32_t highest = 0;
	double mean_ratio = 0.0;
};

market_day market_of(sys::state const& s) {
	auto const& c = s.container;
	market_day m;
	for(auto k : c.commodity_range()) {
		if(c.commodity.money_rgo.get(k) || !(c.commodity.cost[k] > 0.0f) || !(c.commodity.total_production[k] > 0.0f) ||
			!(c.commodity.total_consumption[k] > 0.0f))
			continue;
		float const price = c.commodity.current_price[k];
		float const cost = c.commodity.cost[k];
		m.goods.push_back(k);
		m.lowest += price <= cost / economy::price_range_factor ? 1 : 0;
		m.highest += price >= cost * economy::price_range_factor ? 1 : 0;
		m.mean_ratio += double(price / cost);
	}
	if(!m.goods.empty())
		m.mean_ratio /= double(m.goods.size());
	return m;
}

// The wars of the run: how many began, had a great power among their fighters, ended, and ended
// with a peace that enforced a war goal; the longest (printed).
struct war_record {
	int32_t begun = 0;
	int32_t with_great_power = 0;
	int32_t ended = 0;
	int32_t peaces = 0;
	int32_t peaces_with_goals = 0;
	int32_t longest_days = 0;
};

void count_peace(sys::state const& s, dcon::peace_offer_id offer, void* context) {
	auto& wars = *static_cast<war_record*>(context);
	if(!s.container.war_settlement.war[offer])
		return;
	++wars.peaces;
	wars.peaces_with_goals += s.container.peace_offer_item_of_peace_offer(offer).size() > 0 ? 1 : 0;
}

struct peace_watch {
	explicit peace_watch(war_record& r) { military::set_peace_watcher(&count_peace, &r); }
	~peace_watch() { military::set_peace_watcher(nullptr, nullptr); }
};

struct war_row {
	bool in_use = false;
	bool from_start = false; // the game began with it
	int32_t start = 0;
	bool great_power = false;
};

} // namespace

TEST(living_world, a_fifth_size_generated_world_keeps_its_market_and_goes_to_war_and_peace) {
	temp_home home;
	worker_count_guard restore;
	auto s = build_world(home.dir.path() / "generated");
	auto& c = s->container;
	for(auto n : c.nation_range())
		c.nation.is_player_controlled.set(n, false);
	s->local_player_nation = dcon::nation_id{};
	parallel::set_worker_count(2);

	int32_t const days = years * 365;
	war_record wars;
	peace_watch const watch(wars);
	std::vector<war_row> rows;
	// Each good's price and the last day it moved.
	std::vector<float> last_price(c.commodity_size());
	std::vector<int32_t> last_change(c.commodity_size(), 0);
	for(auto k : c.commodity_range())
		last_price[size_t(k.index())] = c.commodity.current_price[k];
	for(auto w : c.war_range()) {
		rows.resize(std::max(rows.size(), size_t(w.index()) + 1));
		rows[size_t(w.index())] = war_row{true, true, 0, false};
	}
	for(int32_t day = 1; day <= days; ++day) {
		sys::single_game_tick(*s);
		(void)command::run_single_player_commands(*s);
		for(auto w : c.war_range()) {
			if(rows.size() <= size_t(w.index()))
				rows.resize(size_t(w.index()) + 1);
			auto& row = rows[size_t(w.index())];
			if(row.in_use)
				continue;
			row = war_row{true, false, day, false};
			++wars.begun;
		}
		for(size_t i = 0; i < rows.size(); ++i) {
			auto& row = rows[i];
			auto const w = dcon::war_id::from_index(int32_t(i));
			if(!row.in_use)
				continue;
			if(c.war_is_valid(w)) {
				for(auto p : c.war_participant_of_war(w))
					row.great_power = row.great_power || c.nation.is_great_power.get(c.war_participant.nation[p]);
				wars.longest_days = std::max(wars.longest_days, day - row.start);
				continue;
			}
			row.in_use = false;
			++wars.ended;
			wars.with_great_power += row.great_power && !row.from_start ? 1 : 0;
		}
		for(auto k : c.commodity_range()) {
			if(c.commodity.current_price[k] != last_price[size_t(k.index())])
				last_change[size_t(k.index())] = day;
			last_price[size_t(k.index())] = c.commodity.current_price[k];
		}
	}
	for(auto const& row : rows)
		wars.with_great_power += row.in_use && row.great_power && !row.from_start ? 1 : 0;

	auto const market = market_of(*s);
	std::printf("goods made and bought %zu, at the lowest price %d, at the highest %d, mean price / cost %.3f\n"
				"wars begun %d (with a great power %d), ended %d, peaces %d (enforcing a goal %d), longest %d days\n",
		market.goods.size(), market.lowest, market.highest, market.mean_ratio, wars.begun, wars.with_great_power, wars.ended,
		wars.peaces, wars.peaces_with_goals, wars.longest_days);
	ASSERT_GE(market.goods.size(), 20u);
	EXPECT_LE(market.lowest, 3);
	EXPECT_LE(market.highest, 3);
	EXPECT_GE(market.mean_ratio, 0.75);
	EXPECT_LE(market.mean_ratio, 1.33);
	// A good of which less than a unit a day is asked and offered has its base price as the price
	// rule's target: it stands there by the rule.
	for(auto k : market.goods) {
		if(c.commodity.total_real_demand[k] >= 1.0f || c.commodity.total_production[k] + c.commodity.global_market_pool[k] >= 1.0f) {
			EXPECT_LT(days - last_change[size_t(k.index())], 365)
				<< s->to_string_view(c.commodity.name[k]) << " stood at " << c.commodity.current_price[k] << " since day "
				<< last_change[size_t(k.index())];
		}
	}

	EXPECT_GE(wars.begun, 3);
	EXPECT_GE(wars.with_great_power, 1);
	EXPECT_GE(wars.peaces, 2);
	EXPECT_GE(wars.peaces_with_goals, 1);
}

// Infamy falls only by the nations' "badboy" values; the generated world gives every nation at peace
// such a value, so that a nation that took a state may fabricate and go to war again some years on.
TEST(living_world, generated_nations_shed_infamy_at_peace_and_keep_it_at_war) {
	temp_home home;
	auto s = build_generated_world(home.dir.path() / "generated");
	auto& c = s->container;
	dcon::nation_id at_peace, at_war;
	for(auto n : c.nation_range()) {
		if(c.nation.owned_province_count[n] == 0)
			continue;
		auto& pick = c.war_participant_of_nation(n).empty() ? at_peace : at_war;
		if(!pick)
			pick = n;
	}
	ASSERT_TRUE(at_peace);
	ASSERT_TRUE(at_war) << "the generated world begins with wars";
	dcon::nation_id nearly_clean;
	for(auto n : c.nation_range()) {
		if(n != at_peace && c.nation.owned_province_count[n] > 0 && c.war_participant_of_nation(n).empty()) {
			nearly_clean = n;
			break;
		}
	}
	ASSERT_TRUE(nearly_clean);
	c.nation.infamy[at_peace] = 12.0f;
	c.nation.infamy[at_war] = 12.0f;
	c.nation.infamy[nearly_clean] = 0.1f;
	sys::recompute_all_national_modifiers(*s, false);
	nations::monthly_update(*s);
	// A month at peace: 12 - 0.25; at war it stays; it never goes below 0.
	EXPECT_FLOAT_EQ(c.nation.infamy[at_peace], 11.75f);
	EXPECT_FLOAT_EQ(c.nation.infamy[at_war], 12.0f);
	EXPECT_FLOAT_EQ(c.nation.infamy[nearly_clean], 0.0f);
}

} // namespace living_world_integration_test
