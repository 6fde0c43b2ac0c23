// An event of a battle on-action list is a provincial event: it runs with its province as `this`,
// so the event its option schedules records that province as a province. The record passes the
// load-time validation, a save made while it waits loads and writes the same bytes, and the
// scheduled event fires in that province on its day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "gamerules/events/events.hpp"
#include "commands/commands.hpp"
#include "serialization/record_validation.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "simulation/game_day.hpp"

namespace battle_events_integration_test {

namespace {

using namespace day_test;

constexpr std::string_view battle_events = R"(
province_event = {
	id = 3301
	title = "EVT_3301_NAME"
	desc = "EVT_3301_DESC"
	is_triggered_only = yes
	option = {
		name = "EVT_3301_A"
		set_province_flag = battle_won_here
		province_event = { id = 3302 days = 5 }
	}
}
province_event = {
	id = 3302
	title = "EVT_3302_NAME"
	desc = "EVT_3302_DESC"
	is_triggered_only = yes
	option = {
		name = "EVT_3302_A"
		set_province_flag = battle_remembered
	}
}
)";

// A copy of the fixture world whose on_battle_won list names 3301 before its block is read.
std::filesystem::path world_with_battle_events(std::filesystem::path const& folder) {
	namespace fsys = std::filesystem;
	fsys::copy(test_support::data_path("mini_world"), folder, fsys::copy_options::recursive);
	std::ofstream(folder / "events/Battles.txt", std::ios::binary) << battle_events;
	auto const on_actions = folder / "common/on_actions.txt";
	std::string text = test_support::read_file(on_actions);
	auto const at = text.find("40000 = 2001");
	EXPECT_NE(at, std::string::npos);
	text.insert(at, "100 = 3301\n\t");
	std::ofstream(on_actions, std::ios::binary | std::ios::trunc) << text;
	return folder;
}

dcon::provincial_event_id event_titled(sys::state const& s, std::string_view title) {
	for(auto e : s.container.provincial_event_range())
		if(s.to_string_view(s.container.provincial_event.name[e]) == title)
			return e;
	return {};
}

bool province_has(sys::state const& s, dcon::province_id p, std::string_view flag) {
	auto const& names = s.province_definitions.flag_variable_names;
	for(size_t i = 0; i < names.size(); ++i)
		if(s.to_string_view(names[i]) == flag)
			return s.container.province.flag_variables.get(p, dcon::province_flag_key::from_index(int32_t(i)));
	return false;
}

} // namespace

TEST(fixture_world_game, a_battle_event_schedules_its_follow_up_in_its_province_and_a_save_then_loads) {
	temp_home home;
	native_string const scenario = "battle.bin";
	auto game = build_fixture_world(world_with_battle_events(home.dir.path() / "world"));
	auto& s = *game;
	auto& c = s.container;
	for(auto n : c.nation_range())
		c.nation.is_player_controlled.set(n, false);
	s.local_player_nation = dcon::nation_id{};
	ASSERT_TRUE(sys::write_scenario_file(s, scenario, 1));

	auto const won = event_titled(s, "EVT_3301_NAME");
	ASSERT_TRUE(won);
	ASSERT_EQ(s.national_definitions.on_battle_won.front().id, won);
	// The province of the highest index: past the nation rows, so that a province recorded as a
	// nation names no nation and the record is refused on load.
	dcon::province_id field;
	for(auto p : c.province_range())
		field = p;
	ASSERT_TRUE(field);
	ASSERT_GE(size_t(field.index()), c.nation_size());
	dcon::nation_id loser = dcon::nation_id(1);
	ASSERT_TRUE(c.nation_is_valid(loser));

	// The battle's on-action fires the event in its province, the other side as from; no player
	// holds the province, so the option is taken at once.
	event::trigger_provincial_event(s, won, field, 7, 11, loser.index(), event::slot_type::nation);
	EXPECT_TRUE(province_has(s, field, "battle_won_here"));
	ASSERT_EQ(s.scheduled_provincial_events.size(), 1u);
	auto const r = s.scheduled_provincial_events.front();
	EXPECT_EQ(r.p, field);
	EXPECT_EQ(r.ft, event::slot_type::province);
	EXPECT_EQ(r.from_slot, field.index());
	auto const checked = records::validate_records(s);
	EXPECT_TRUE(checked.valid) << checked.report;

	// A save made while the event waits loads, writes the same bytes and keeps the record.
	auto const saved = save_file(s);
	auto loaded = load_game(scenario, saved);
	ASSERT_EQ(loaded->scheduled_provincial_events.size(), 1u);
	EXPECT_EQ(loaded->scheduled_provincial_events.front().ft, event::slot_type::province);
	EXPECT_TRUE(save_file(*loaded) == saved);

	// On its day the follow-up fires in the battle's province, in the running and the loaded game.
	for(auto* g : { &s, loaded.get() }) {
		for(int32_t d = 0; d < 6; ++d) {
			sys::single_game_tick(*g);
			(void)command::run_single_player_commands(*g);
		}
		EXPECT_TRUE(province_has(*g, field, "battle_remembered"));
		EXPECT_TRUE(g->scheduled_provincial_events.empty());
	}
}

} // namespace battle_events_integration_test
