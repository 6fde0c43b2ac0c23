// Games run by the computer alone for ten years: on the fixture world and on a small generated world
// every nation is left to the computer players, the day runs with the commands they post drained as
// the game loop drains them, and the game must show what a living world shows (wars declared and ended
// with peace, factories and railroads built, budgets set, research chosen, reforms passed) without a
// treasury, price or score that is not a finite number, and with every posted command valid when run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/game_day.hpp"
#include "gamerules/economy/economy.hpp"
#include "commands/commands.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace computer_players_integration_test {

namespace {

using namespace day_test;

constexpr int32_t ten_years = 3653;

// What a computer-only game did, counted as it ran.
struct game_record {
	int32_t wars_seen = 0;
	int32_t peace_truces = 0;
	int32_t research_chosen = 0;
	int32_t commands_posted = 0;
	int32_t commands_refused = 0;
	int32_t factories_start = 0;
	int32_t factories_end = 0;
	int32_t railroad_levels_start = 0;
	int32_t railroad_levels_end = 0;
	int32_t budgets_changed = 0;
	int32_t reforms_changed = 0;
	std::string first_bad_number;
};

int32_t railroad_levels(sys::state const& s) {
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::railroad));
	int32_t total = 0;
	for(auto p : s.container.province_range())
		total += s.container.province.building_level.get(p, key);
	return total;
}

// The first treasury, price or score that is not finite, named with the day; empty when all are.
std::string first_non_finite(sys::state const& s) {
	auto const& c = s.container;
	auto const day = " on day " + std::to_string(s.current_date.value);
	for(auto n : c.nation_range()) {
		auto const id = std::to_string(n.index());
		if(!std::isfinite(c.nation.stockpiles.get(n, economy::money)))
			return "treasury of nation " + id + day;
		if(!std::isfinite(c.nation.prestige[n]))
			return "prestige of nation " + id + day;
		if(!std::isfinite(c.nation.infamy[n]))
			return "infamy of nation " + id + day;
		if(!std::isfinite(c.nation.spending_level[n]))
			return "spending level of nation " + id + day;
	}
	for(auto k : c.commodity_range()) {
		if(!std::isfinite(c.commodity.current_price[k]))
			return "price of commodity " + std::to_string(k.index()) + day;
	}
	return {};
}

struct budget_settings {
	int8_t poor_tax, middle_tax, rich_tax, tariffs, land, naval, construction, education, administration, social,
		military;
	bool operator==(budget_settings const&) const = default;
};
budget_settings budget_of(sys::state const& s, dcon::nation_id n) {
	auto const& b = s.container.nation;
	return { b.poor_tax[n], b.middle_tax[n], b.rich_tax[n], b.tariffs[n], b.land_spending[n], b.naval_spending[n],
		b.construction_spending[n], b.education_spending[n], b.administrative_spending[n], b.social_spending[n],
		b.military_spending[n] };
}

// Every nation to the computer, then ten years of days; the commands the day posted are checked and
// run after each day, as a single-player game loop runs them.
game_record play_computer_only(sys::state& s, int32_t days) {
	auto& c = s.container;
	for(auto n : c.nation_range())
		c.nation.is_player_controlled.set(n, false);
	s.local_player_nation = dcon::nation_id{};

	game_record r;
	std::vector<budget_settings> budgets;
	std::vector<std::vector<dcon::reform_option_id>> reforms;
	for(auto n : c.nation_range()) {
		budgets.push_back(budget_of(s, n));
		std::vector<dcon::reform_option_id> chosen;
		for(auto f : c.reform_range())
			chosen.push_back(c.nation.reforms.get(n, f));
		reforms.push_back(std::move(chosen));
	}
	r.factories_start = int32_t(c.factory_size());
	r.railroad_levels_start = railroad_levels(s);

	std::vector<uint8_t> war_seen;
	for(int32_t day = 0; day < days; ++day) {
		sys::single_game_tick(s);
		for(auto const& q : s.game_thread_commands) {
			++r.commands_posted;
			if(!command::can_perform_command(s, q.record))
				++r.commands_refused;
		}
		(void)command::run_single_player_commands(s);
		for(auto w : c.war_range()) {
			if(war_seen.size() <= size_t(w.index()))
				war_seen.resize(w.index() + 1, 0);
			if(!war_seen[w.index()]) {
				war_seen[w.index()] = 1;
				++r.wars_seen;
			}
		}
		// A war's row is reused once it ends: forget the rows no longer in use.
		for(size_t i = 0; i < war_seen.size(); ++i) {
			if(war_seen[i] && !c.war_is_valid(dcon::war_id::from_index(int32_t(i))))
				war_seen[i] = 0;
		}
		for(auto n : c.nation_range()) {
			if(c.nation.current_research[n])
				++r.research_chosen;
		}
		if(r.first_bad_number.empty())
			r.first_bad_number = first_non_finite(s);
	}
	for(auto rel : c.diplomatic_relation_range()) {
		if(c.diplomatic_relation.truce_until[rel])
			++r.peace_truces;
	}
	r.factories_end = int32_t(c.factory_size());
	r.railroad_levels_end = railroad_levels(s);
	size_t i = 0;
	for(auto n : c.nation_range()) {
		if(i < budgets.size() && !(budget_of(s, n) == budgets[i]))
			++r.budgets_changed;
		if(i < reforms.size()) {
			size_t k = 0;
			for(auto f : c.reform_range()) {
				if(c.nation.reforms.get(n, f) != reforms[i][k++]) {
					++r.reforms_changed;
					break;
				}
			}
		}
		++i;
	}
	return r;
}

void expect_a_living_world(game_record const& r) {
	EXPECT_EQ(r.first_bad_number, "");
	EXPECT_GT(r.wars_seen, 0);
	EXPECT_GT(r.peace_truces, 0);
	EXPECT_GT(r.research_chosen, 0);
	EXPECT_GT(r.factories_end, r.factories_start);
	EXPECT_GT(r.railroad_levels_end, r.railroad_levels_start);
	EXPECT_GT(r.budgets_changed, 0);
	EXPECT_GT(r.reforms_changed, 0);
	EXPECT_EQ(r.commands_refused, 0) << "of " << r.commands_posted << " posted";
}

// The same ten years at one worker and at eight end in the same save bytes.
template<typename make_world>
void ten_years_at_one_and_eight_workers(make_world const& make) {
	worker_count_guard restore;
	auto one = make();
	parallel::set_worker_count(1);
	auto const record = play_computer_only(*one, ten_years);
	expect_a_living_world(record);

	auto eight = make();
	parallel::set_worker_count(8);
	(void)play_computer_only(*eight, ten_years);
	EXPECT_EQ(one->current_date, eight->current_date);
	EXPECT_TRUE(save_file(*one) == save_file(*eight)) << "the game differs between one worker and eight";
}

} // namespace

TEST(computer_players, run_the_fixture_world_for_ten_years) {
	temp_home home;
	ten_years_at_one_and_eight_workers([] { return build_fixture_world(); });
}

TEST(computer_players, run_a_generated_world_for_ten_years) {
	temp_home home;
	auto const folder = home.dir.path() / "generated";
	ten_years_at_one_and_eight_workers([&] { return build_generated_world(folder); });
}

} // namespace computer_players_integration_test
