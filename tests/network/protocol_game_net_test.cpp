// A host and a client play the fixture world together over loopback, each stepped through the
// game loop's pass: the days come from the host's ticks, and both machines end in one state.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "core/state.hpp"
#include "engine/game_loop.hpp"
#include "engine/startup.hpp"
#include "gamerules/economy/economy.hpp"
#include "queries/demographics.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/game_files.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"
#include "core/network/network_state.hpp"

namespace protocol_game_net_test {

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

using test_support::temp_home;

// Writes the first bookmark of the fixture world as a scenario file.
void write_fixture_scenario(native_string const& name) {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	ASSERT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
	std::filesystem::current_path(cwd);
	ASSERT_FALSE(err.fatal) << err.errors();
	ASSERT_TRUE(sys::write_scenario_file(*s, name, 1));
}

std::unique_ptr<sys::state> load_machine(native_string const& scenario) {
	auto s = sys::make_state();
	EXPECT_TRUE(engine::load_scenario(*s, scenario));
	s->user_settings.autosaves = 0;
	s->current_scene.id = ui::scene_id::in_game;
	return s;
}

} // namespace

// The two play different nations: each day fills each machine's top-bar rings with its own nation's
// treasury and population, which the checksum leaves out.
TEST(protocol_game_net, host_and_client_play_sixty_days_in_lockstep_without_going_out_of_sync) {
	temp_home home;
	native_string const scenario = "lockstep-0.bin";
	write_fixture_scenario(scenario);
	auto host = load_machine(scenario);
	auto client = load_machine(scenario);

	host->network_mode = sys::network_mode_type::host;
	host->network_data.port = 0;
	std::memcpy(host->network_data.player_name.data(), "Host", 4);
	network::init(*host);
	ASSERT_TRUE(host->local_player_nation);

	client->network_mode = sys::network_mode_type::client;
	client->network_data.port = host->network_data.port;
	std::memcpy(client->network_data.player_name.data(), "Guest", 5);
	network::init(*client);

	auto const delays = sys::speed_delays(*host);
	auto const start = host->current_date;
	// The client joins while the host already plays.
	host->game_speed.store(5);
	auto const deadline = clock_type::now() + 60s;
	while(clock_type::now() < deadline && host->current_date.value < start.value + 60) {
		sys::game_loop_pass(*host, delays);
		sys::game_loop_pass(*client, delays);
	}
	host->game_speed.store(0);
	ASSERT_GE(host->current_date.value, start.value + 60);
	// The host's last tick may still be on its way.
	sys::game_loop_pass(*host, delays);
	while(clock_type::now() < deadline
		&& (client->current_date != host->current_date || client->network_data.save_stream || client->network_data.handshake))
		sys::game_loop_pass(*client, delays);

	EXPECT_EQ(client->network_data.finished, 0);
	EXPECT_EQ(client->current_date, host->current_date);
	EXPECT_NE(client->local_player_nation, host->local_player_nation);
	EXPECT_TRUE(client->local_player_nation);
	EXPECT_EQ(client->network_data.out_of_sync, 0);
	EXPECT_EQ(host->network_data.out_of_sync, 0);
	EXPECT_EQ(network::state_checksum(*client), network::state_checksum(*host));
	for(auto* m : {host.get(), client.get()}) {
		auto const n = m->local_player_nation;
		auto const today = m->current_date.value;
		EXPECT_EQ(m->player_history_stamp, today);
		EXPECT_EQ(m->player_stockpile_history[today & 31], m->container.nation.stockpiles.get(n, economy::money));
		EXPECT_EQ(m->player_demographics_history[today & 31], m->container.nation.demographics.get(n, demographics::key(demographics::total)));
	}
	EXPECT_NE(client->player_demographics_history, host->player_demographics_history);
	network::finish(*client, true);
	network::finish(*host, true);
}

} // namespace protocol_game_net_test
