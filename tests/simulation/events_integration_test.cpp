// A game of the fixture world played by the computer alone, end to end through the real day: events
// fire by polling, by an on-action list and by delay, national and provincial ones, the computer
// takes their options and the options' effects change the game; elections are held and reforms
// enacted. A copy of the world gets a file of events of its own, each leaving a flag behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "simulation/game_day.hpp"

namespace events_integration_test {

namespace {

using namespace day_test;

// The free events poll every day of their slice; the option the computer must not take has no
// weight. Each taken option leaves a flag and schedules a second event ten days on.
constexpr std::string_view trial_events = R"(
country_event = {
	id = 3101
	title = "EVT_3101_NAME"
	desc = "EVT_3101_DESC"
	fire_only_once = yes
	trigger = { tag = ARN }
	mean_time_to_happen = { days = 1 }
	option = {
		name = "EVT_3101_A"
		ai_chance = { factor = 0 }
		set_country_flag = trial_refused
	}
	option = {
		name = "EVT_3101_B"
		ai_chance = { factor = 1 }
		set_country_flag = trial_polled
		country_event = { id = 3102 days = 10 }
	}
}
country_event = {
	id = 3102
	title = "EVT_3102_NAME"
	desc = "EVT_3102_DESC"
	is_triggered_only = yes
	option = {
		name = "EVT_3102_A"
		set_country_flag = trial_delayed
	}
}
country_event = {
	id = 3103
	title = "EVT_3103_NAME"
	desc = "EVT_3103_DESC"
	is_triggered_only = yes
	option = {
		name = "EVT_3103_A"
		set_country_flag = trial_pulse
	}
}
province_event = {
	id = 3201
	title = "EVT_3201_NAME"
	desc = "EVT_3201_DESC"
	fire_only_once = yes
	trigger = { owned_by = BEL }
	mean_time_to_happen = { days = 1 }
	option = {
		name = "EVT_3201_A"
		ai_chance = { factor = 0 }
		set_province_flag = trial_refused
	}
	option = {
		name = "EVT_3201_B"
		ai_chance = { factor = 1 }
		set_province_flag = trial_polled
		province_event = { id = 3202 days = 10 }
	}
}
province_event = {
	id = 3202
	title = "EVT_3202_NAME"
	desc = "EVT_3202_DESC"
	is_triggered_only = yes
	option = {
		name = "EVT_3202_A"
		set_province_flag = trial_delayed
	}
}
)";

// A copy of the fixture world with the trial events, and the quarterly pulse firing 3103 alone.
std::filesystem::path world_with_trial_events(std::filesystem::path const& folder) {
	namespace fsys = std::filesystem;
	fsys::copy(test_support::data_path("mini_world"), folder, fsys::copy_options::recursive);
	std::ofstream(folder / "events/Trials.txt", std::ios::binary) << trial_events;
	auto const on_actions = folder / "common/on_actions.txt";
	std::string text = test_support::read_file(on_actions);
	auto const at = text.find("25 = 1104");
	EXPECT_NE(at, std::string::npos);
	text.replace(at, 9, "25 = 3103");
	std::ofstream(on_actions, std::ios::binary | std::ios::trunc) << text;
	return folder;
}

// The position of a flag among the names of its kind, or -1 when no script named it.
int32_t flag_index(sys::state const& s, std::vector<dcon::text_key> const& names, std::string_view name) {
	for(size_t i = 0; i < names.size(); ++i) {
		if(s.to_string_view(names[i]) == name)
			return int32_t(i);
	}
	return -1;
}

bool nation_has(sys::state const& s, dcon::nation_id n, std::string_view flag) {
	int32_t const i = flag_index(s, s.national_definitions.flag_variable_names, flag);
	return i >= 0 && s.container.nation.flag_variables.get(n, dcon::national_flag_key::from_index(i));
}
bool province_has(sys::state const& s, dcon::province_id p, std::string_view flag) {
	int32_t const i = flag_index(s, s.province_definitions.flag_variable_names, flag);
	return i >= 0 && s.container.province.flag_variables.get(p, dcon::province_flag_key::from_index(i));
}

// The nation's chosen issue and reform options, in their groups' order.
std::vector<uint32_t> laws_of(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	std::vector<uint32_t> laws;
	for(auto i : c.issue_range())
		laws.push_back(c.nation.issues.get(n, i).value);
	for(auto r : c.reform_range())
		laws.push_back(c.nation.reforms.get(n, r).value);
	return laws;
}

void play_days(sys::state& s, int32_t days) {
	for(int32_t d = 0; d < days; ++d) {
		sys::single_game_tick(s);
		(void)command::run_single_player_commands(s);
	}
}

} // namespace

TEST(fixture_world_game, events_fire_elections_are_held_and_reforms_are_enacted) {
	temp_home home;
	auto game = build_fixture_world(world_with_trial_events(home.dir.path() / "world"));
	auto& s = *game;
	auto& c = s.container;
	for(auto n : c.nation_range())
		c.nation.is_player_controlled.set(n, false);
	s.local_player_nation = dcon::nation_id{};
	auto const arn = nation_of(s, "ARN");
	auto const bel = nation_of(s, "BEL");
	ASSERT_TRUE(arn && bel);
	std::vector<sys::date> election_ends;
	std::vector<std::vector<uint32_t>> laws;
	for(auto n : c.nation_range()) {
		election_ends.push_back(c.nation.election_ends[n]);
		laws.push_back(laws_of(s, n));
	}

	// The first quarterly pulse comes on the first of March; the free events are polled by then too.
	play_days(s, 61);
	ASSERT_EQ(s.current_date.to_ymd(s.start_date), (sys::year_month_day{ 1836, 3, 2 }));
	for(auto n : c.nation_range()) {
		if(!c.province_ownership_of_nation(n).empty()) {
			EXPECT_TRUE(nation_has(s, n, "trial_pulse")) << "nation " << n.index();
		}
	}
	EXPECT_TRUE(nation_has(s, arn, "trial_polled"));
	EXPECT_FALSE(nation_has(s, arn, "trial_refused"));
	for(auto n : c.nation_range()) {
		if(n != arn) {
			EXPECT_FALSE(nation_has(s, n, "trial_polled")) << "the trigger names ARN alone";
		}
	}
	dcon::province_id polled;
	for(auto p : c.province_range()) {
		EXPECT_FALSE(province_has(s, p, "trial_refused"));
		if(province_has(s, p, "trial_polled")) {
			EXPECT_FALSE(polled) << "the event fires only once";
			polled = p;
		}
	}
	ASSERT_TRUE(polled);
	EXPECT_EQ(c.province_ownership.nation[polled], bel);

	// Ten days after its option, each delayed event has fired and taken its only option.
	play_days(s, 11);
	EXPECT_TRUE(nation_has(s, arn, "trial_delayed"));
	EXPECT_TRUE(province_has(s, polled, "trial_delayed"));
	EXPECT_EQ(s.pending_national_events.size() + s.pending_provincial_events.size(), 0u) << "the computer answers at once";

	// Elections come every 48 months: in five years one is started and counted, and laws change.
	play_days(s, 5 * 365 - 72);
	int32_t elections = 0;
	int32_t laws_changed = 0;
	for(auto n : c.nation_range()) {
		auto const i = size_t(n.index());
		auto const end = c.nation.election_ends[n];
		if(end != election_ends[i] && end <= s.current_date)
			++elections;
		if(laws_of(s, n) != laws[i])
			++laws_changed;
	}
	EXPECT_GT(elections, 0);
	EXPECT_GT(laws_changed, 0);
}

} // namespace events_integration_test
