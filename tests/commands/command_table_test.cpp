// The command table against the protocol's names, kinds and wire sizes, the field lists against the
// wire sizes, and the posting and draining rules of both queues.
#include "commands/command_table.hpp"

#include "tests/gamerules/military/war_world.hpp"
#include "commands/cheats.hpp"
#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "gamerules/economy/economy.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace command_table_test {

namespace {

using command::command_type;

// The wire sizes as the protocol fixes them (117, the host's answer to a join that waits its turn,
// is this system's own); every other number up to 121 is 6, everything else 76.
std::map<int, uint32_t> published_wire_sizes() {
	std::map<int, uint32_t> sizes;
	auto put = [&](uint32_t size, std::initializer_list<int> types) {
		for(int t : types)
			sizes[t] = size;
	};
	auto range = [&](uint32_t size, int from, int to) {
		for(int t = from; t <= to; ++t)
			sizes[t] = size;
	};
	put(5, { 0, 3, 17, 32, 36, 37, 47, 60, 77, 80, 83, 93, 96, 99, 100, 110, 111 });
	range(5, 113, 116);
	put(8, { 1, 4, 31, 46, 50, 58, 64, 65, 74, 78, 79, 82, 91, 97, 98 });
	range(8, 18, 25);
	range(10, 7, 11);
	range(10, 61, 63);
	range(10, 66, 69);
	range(10, 84, 88);
	put(10, { 95 });
	range(12, 38, 40);
	put(16, { 55, 56, 75, 76 });
	put(17, { 16 });
	put(20, { 43 });
	put(24, { 45, 51, 70, 71 });
	put(28, { 44 });
	put(32, { 42 });
	put(48, { 121 });
	put(52, { 109 });
	put(72, { 120 });
	put(76, { 57, 112 });
	range(76, 101, 105);
	range(76, 118, 119);
	range(76, 122, 255);
	for(int t = 0; t <= 121; ++t)
		sizes.try_emplace(t, 6u);
	return sizes;
}

// The names of the command types as the protocol lists them, in rising order of numbers.
constexpr std::pair<int, char const*> published_names[] = {
	{ 0, "invalid" }, { 1, "set_national_focus" }, { 2, "start_research" }, { 3, "make_leader" },
	{ 4, "begin_province_building_construction" }, { 5, "increase_relations" }, { 6, "decrease_relations" },
	{ 7, "begin_factory_building_construction" }, { 8, "start_naval_unit_construction" },
	{ 9, "cancel_naval_unit_construction" }, { 10, "change_factory_settings" }, { 11, "delete_factory" },
	{ 12, "release_and_make_vassal" }, { 13, "release_and_play_as" }, { 14, "give_war_subsidies" },
	{ 15, "cancel_war_subsidies" }, { 16, "change_budget_settings" }, { 17, "start_election" },
	{ 18, "change_influence_priority" }, { 19, "discredit_advisors" }, { 20, "expel_advisors" }, { 21, "ban_embassy" },
	{ 22, "increase_opinion" }, { 23, "decrease_opinion" }, { 24, "add_to_sphere" }, { 25, "remove_from_sphere" },
	{ 26, "upgrade_colony_to_state" }, { 27, "invest_in_colony" }, { 28, "abandon_colony" },
	{ 29, "finish_colonization" }, { 30, "intervene_in_war" }, { 31, "suppress_movement" }, { 32, "civilize_nation" },
	{ 33, "appoint_ruling_party" }, { 34, "enact_issue" }, { 35, "enact_reform" },
	{ 36, "become_interested_in_crisis" }, { 37, "take_sides_in_crisis" }, { 38, "start_land_unit_construction" },
	{ 39, "cancel_land_unit_construction" }, { 40, "change_stockpile_settings" }, { 41, "take_decision" },
	{ 42, "make_national_event_choice" }, { 43, "make_free_national_event_choice" },
	{ 44, "make_provincial_event_choice" }, { 45, "make_free_provincial_event_choice" }, { 46, "fabricate_cb" },
	{ 47, "cancel_cb_fabrication" }, { 48, "ask_for_military_access" }, { 49, "ask_for_alliance" },
	{ 50, "call_to_arms" }, { 51, "respond_to_diplomatic_message" }, { 52, "cancel_military_access" },
	{ 53, "cancel_alliance" }, { 54, "cancel_given_military_access" }, { 55, "declare_war" }, { 56, "add_war_goal" },
	{ 58, "start_peace_offer" }, { 59, "add_to_peace_offer" }, { 60, "send_peace_offer" }, { 61, "move_army" },
	{ 62, "move_navy" }, { 63, "embark_army" }, { 64, "merge_armies" }, { 65, "merge_navies" }, { 66, "split_army" },
	{ 67, "split_navy" }, { 68, "delete_army" }, { 69, "delete_navy" }, { 70, "mark_regiments_to_split" },
	{ 71, "mark_ships_to_split" }, { 72, "retreat_from_naval_battle" }, { 73, "retreat_from_land_battle" },
	{ 74, "start_crisis_peace_offer" }, { 75, "invite_to_crisis" }, { 76, "add_to_crisis_peace_offer" },
	{ 77, "send_crisis_peace_offer" }, { 78, "change_admiral" }, { 79, "change_general" },
	{ 80, "toggle_mobilization" }, { 81, "give_military_access" }, { 82, "set_rally_point" }, { 83, "save_game" },
	{ 84, "cancel_factory_building_construction" }, { 85, "disband_undermanned_regiments" },
	{ 86, "evenly_split_army" }, { 87, "evenly_split_navy" }, { 88, "toggle_rebel_hunting" },
	{ 89, "toggle_province_selector" }, { 90, "toggle_province_immigrator" }, { 91, "state_transfer" },
	{ 92, "release_subject" }, { 93, "toggle_debt_spending" }, { 94, "move_capital" }, { 95, "toggle_unit_ai_control" },
	{ 96, "toggle_mobilized_ai_control" }, { 97, "use_province_button" }, { 98, "use_nation_button" },
	{ 99, "toggle_auto_create_leaders" }, { 100, "toggle_auto_assign_leaders" }, { 106, "notify_player_ban" },
	{ 107, "notify_player_kick" }, { 108, "notify_player_picks_nation" }, { 109, "notify_player_joins" },
	{ 110, "notify_player_leaves" }, { 111, "notify_player_oos" }, { 112, "notify_save_loaded" },
	{ 113, "notify_start_game" }, { 114, "notify_stop_game" }, { 115, "notify_pause_game" }, { 116, "notify_reload" },
	{ 117, "notify_join_waits" },
	{ 120, "advance_tick" }, { 121, "chat_message" }, { 128, "cheat_switch_nation" },
	{ 129, "cheat_add_diplomatic_points" }, { 130, "cheat_add_money" }, { 131, "cheat_westernize" },
	{ 132, "cheat_unwesternize" }, { 133, "cheat_add_research_points" }, { 134, "cheat_add_cb_progress" },
	{ 135, "cheat_add_infamy" }, { 136, "cheat_start_crisis" }, { 137, "cheat_add_militancy" },
	{ 138, "cheat_end_game" }, { 139, "cheat_fire_event" }, { 140, "cheat_fire_event_for_nation" },
	{ 141, "cheat_add_prestige" }, { 142, "cheat_force_alliance" }, { 143, "cheat_toggle_ai" },
	{ 144, "cheat_complete_constructions" }, { 145, "cheat_change_province_owner" },
	{ 146, "cheat_change_province_controller" }, { 147, "cheat_toggle_instant_research" },
	{ 148, "cheat_add_population" }, { 149, "cheat_toggle_instant_army" }, { 150, "cheat_toggle_instant_industry" },
	{ 151, "cheat_innovate" }, { 152, "cheat_toggle_core" }, { 153, "cheat_toggle_always_allow_wargoals" },
	{ 154, "cheat_toggle_always_allow_reforms" }, { 155, "cheat_toggle_always_accept_deals" },
	{ 156, "cheat_set_auto_choice_all" }, { 157, "cheat_clear_auto_choice_all" }, { 158, "cheat_toggle_instant_navy" },
	{ 159, "cheat_toggle_always_allow_decisions" }, { 160, "cheat_toggle_always_display_decisions" },
	{ 161, "cheat_add_days" },
};

command::command_kind published_kind(int t) {
	using k = command::command_kind;
	if(t >= 1 && t <= 100 && t != 57)
		return k::player_action;
	if(t >= 106 && t <= 117)
		return k::network_notice;
	if(t == 120)
		return k::tick;
	if(t == 121)
		return k::chat;
	if(t >= 128 && t <= 161)
		return k::cheat;
	return k::never_valid;
}

TEST(command_table, names_and_kinds_follow_the_protocol_list) {
	std::map<int, std::string> expected;
	for(auto const& [number, name] : published_names)
		EXPECT_TRUE(expected.emplace(number, name).second) << number;
	std::set<std::string> seen;
	for(int t = 0; t < 256; ++t) {
		std::string const name = command::type_name(uint8_t(t));
		auto const it = expected.find(t);
		EXPECT_EQ(name, it == expected.end() ? std::string{} : it->second) << "type " << t;
		if(!name.empty()) {
			EXPECT_TRUE(seen.insert(name).second) << "name given twice: " << name;
		}
		EXPECT_EQ(command::kind_of(uint8_t(t)), published_kind(t)) << "type " << t << " " << name;
		if(auto const* row = command::find_row(uint8_t(t))) {
			EXPECT_EQ(int(row->type), t) << name;
		}
	}
	EXPECT_EQ(seen.size(), 148u); // the invalid type and the 147 commands
	// The enum spells the same numbers.
	EXPECT_EQ(int(command_type::set_national_focus), 1);
	EXPECT_EQ(int(command_type::send_peace_offer), 60);
	EXPECT_EQ(int(command_type::notify_player_ban), 106);
	EXPECT_EQ(int(command_type::chat_message), 121);
	EXPECT_EQ(int(command_type::cheat_add_days), 161);
}

TEST(command_table, every_type_has_its_published_wire_size_and_row) {
	auto const sizes = published_wire_sizes();
	for(auto const& [type, size] : sizes)
		EXPECT_EQ(command::wire_size(uint8_t(type)), size) << "type " << type << " " << command::type_name(uint8_t(type));
	// Every named type but the invalid one has a row; the unnamed numbers have none.
	for(int t = 1; t < 256; ++t) {
		bool const named = *command::type_name(uint8_t(t)) != 0;
		EXPECT_EQ(command::find_row(uint8_t(t)) != nullptr, named) << "type " << t;
	}
	EXPECT_EQ(command::all_rows().size(), 147u);
	// Every command does something.
	for(auto const* row : command::all_rows())
		EXPECT_NE(row->execute, nullptr) << command::type_name(uint8_t(row->type));
}

TEST(command_table, every_field_lies_inside_its_wire_size) {
	for(auto const* row : command::all_rows()) {
		for(auto const& f : row->fields) {
			size_t const end = 4 + size_t(f.offset) + f.count * command::field_width(f.kind);
			EXPECT_LE(end, row->wire_size) << command::type_name(uint8_t(row->type));
		}
	}
}

TEST(command_table, records_of_no_command_and_stray_bytes_do_nothing) {
	war_test::world w;
	auto& s = w.state();
	for(uint8_t type : { uint8_t(0), uint8_t(57), uint8_t(101), uint8_t(119), uint8_t(127), uint8_t(200), uint8_t(255) }) {
		command::command_record r;
		r.type = type;
		r.source = war_test::nation(0);
		EXPECT_FALSE(command::well_formed(s, r)) << int(type);
		EXPECT_FALSE(command::can_perform_command(s, r)) << int(type);
	}
	// A source that names no nation in use is refused whatever the type.
	auto r = command::make_record(command_type::start_election, dcon::nation_id(dcon::nation_id::value_base_t(500)));
	EXPECT_FALSE(command::can_perform_command(s, r));
	// Acting without a nation is refused; a local save by an observer is not refused for that.
	EXPECT_FALSE(command::can_perform_command(s, command::make_record(command_type::start_election, dcon::nation_id{})));
	EXPECT_FALSE(command::can_perform_command(s, command::make_record(command_type::cheat_westernize, dcon::nation_id{})));
}

TEST(command_queue, scene_test_new_game_flag_and_full_ring) {
	war_test::world w;
	auto& s = w.state();
	auto const n = war_test::nation(0);
	s.current_scene.id = ui::scene_id::nation_picking;
	s.network_data.is_new_game = 1;
	// In the lobby only notices and chat are taken.
	command::add_to_command_queue(s, command::make_record(command_type::start_election, n));
	command::add_to_command_queue(s, command::make_record(command_type::chat_message, n));
	command::add_to_command_queue(s, command::make_record(command_type::notify_player_picks_nation, n));
	EXPECT_EQ(s.command_queue.read_available(), 2u);
	EXPECT_EQ(s.network_data.is_new_game, 1);

	// In the game every post is taken and the game is no longer new, even for a command that fails.
	s.current_scene.id = ui::scene_id::in_game;
	command::add_to_command_queue(s, command::make_record(command_type::invalid, n));
	EXPECT_EQ(s.network_data.is_new_game, 0);
	for(int i = 0; i < 1100; ++i)
		command::add_to_command_queue(s, command::make_record(command_type::start_election, n));
	EXPECT_EQ(s.command_queue.read_available(), 1024u); // the rest waits in the ring's overflow
	EXPECT_EQ(command::take_interface_posts(s, [](command::command_record const&) {}), 1103u); // with the two lobby posts

	// The game thread's posts never wait and keep their order; in the lobby they take the same test.
	s.current_scene.id = ui::scene_id::game_over;
	command::post_from_game_thread(s, command::make_record(command_type::start_election, n));
	command::post_from_game_thread(s, command::make_record(command_type::notify_player_leaves, n));
	ASSERT_EQ(s.game_thread_commands.size(), 1u);
	EXPECT_EQ(s.game_thread_commands.front().record.type, uint8_t(command_type::notify_player_leaves));
	EXPECT_EQ(s.game_thread_commands.front().origin, int16_t(command::command_origin::game_thread));
}

// The amount of a posted money cheat numbers the post.
command::command_record numbered(uint32_t i) {
	return command::make_record(command_type::cheat_add_money, war_test::nation(0),
		command::cheat_amount_nation_data{ float(i + 1), dcon::nation_id{} });
}
uint32_t number_of(command::command_record const& r) {
	return uint32_t(command::payload_of<command::cheat_amount_nation_data>(r).amount) - 1;
}

TEST(command_queue, five_thousand_posts_in_one_frame_all_run_in_the_order_posted) {
	war_test::world w;
	auto& s = w.state();
	s.current_scene.id = ui::scene_id::in_game;
	constexpr uint32_t posts = 5000;
	for(uint32_t i = 0; i < posts; ++i)
		command::add_to_command_queue(s, numbered(i));
	EXPECT_TRUE(command::interface_posts_waiting(s));
	std::vector<uint32_t> seen;
	EXPECT_EQ(command::take_interface_posts(s, [&](command::command_record const& r) { seen.push_back(number_of(r)); }), posts);
	ASSERT_EQ(seen.size(), size_t(posts));
	for(uint32_t i = 0; i < posts; ++i)
		ASSERT_EQ(seen[i], i);
	EXPECT_FALSE(command::interface_posts_waiting(s));

	// Run as the game thread runs them: every one has its effect (the sums stay exact in a float).
	// The treasury is the money commodity's stockpile, sized with the commodities.
	while(s.container.commodity_size() <= economy::money.index())
		(void)s.container.create_commodity();
	dcon::size_all_arrays(s);
	auto const money = [&] { return s.container.nation.stockpiles.get(war_test::nation(0), economy::money); };
	EXPECT_EQ(money(), 0.0f);
	for(uint32_t i = 0; i < posts; ++i)
		command::add_to_command_queue(s, numbered(i));
	EXPECT_EQ(command::run_single_player_commands(s), size_t(posts));
	EXPECT_EQ(money(), float(posts) * float(posts + 1) / 2.0f);

	// Once the overflow is empty a post takes the ring again.
	command::add_to_command_queue(s, numbered(0));
	EXPECT_EQ(s.command_queue.read_available(), 1u);
}

TEST(command_queue, posts_racing_the_drain_keep_their_order) {
	war_test::world w;
	auto& s = w.state();
	s.current_scene.id = ui::scene_id::in_game;
	constexpr uint32_t posts = 40000;
	std::atomic<bool> done = false;
	std::thread poster([&] {
		for(uint32_t i = 0; i < posts; ++i)
			command::add_to_command_queue(s, numbered(i));
		done.store(true);
	});
	std::vector<uint32_t> seen;
	seen.reserve(posts);
	auto const take = [&](command::command_record const& r) { seen.push_back(number_of(r)); };
	// A slow drain, so that the ring fills and the overflow takes posts while records are taken.
	while(!done.load()) {
		(void)command::take_interface_posts(s, take);
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	poster.join();
	(void)command::take_interface_posts(s, take);
	ASSERT_EQ(seen.size(), size_t(posts));
	for(uint32_t i = 0; i < posts; ++i)
		ASSERT_EQ(seen[i], i);
	EXPECT_FALSE(command::interface_posts_waiting(s));
}

TEST(command_queue, multiplayer_posts_never_reach_the_single_player_ring) {
	war_test::world w;
	auto& s = w.state();
	s.current_scene.id = ui::scene_id::in_game;
	for(auto mode : { sys::network_mode_type::client, sys::network_mode_type::host }) {
		s.network_mode = mode;
		command::add_to_command_queue(s, command::make_record(command_type::start_election, war_test::nation(0)));
	}
	EXPECT_EQ(s.command_queue.read_available(), 0u);
	EXPECT_EQ(s.network_data.outgoing_commands.read_available(), 2u);
	// Once networking has finished a post to a full ring is dropped instead of waiting for ever.
	for(int i = 0; i < 1022; ++i)
		command::add_to_command_queue(s, command::make_record(command_type::start_election, war_test::nation(0)));
	s.network_data.finished = 1;
	command::add_to_command_queue(s, command::make_record(command_type::start_election, war_test::nation(0)));
	EXPECT_EQ(s.network_data.outgoing_commands.read_available(), 1024u);
}

} // namespace

} // namespace command_table_test
