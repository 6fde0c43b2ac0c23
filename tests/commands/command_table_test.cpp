// The command table against the published wire sizes, the field lists against the wire sizes, and
// the posting and draining rules of both queues.
#include "commands/command_table.hpp"
#include "core/network/network_state.hpp"

#include "tests/gamerules/military/war_world.hpp"
#include "core/interface/interface_members.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using command::command_type;

// The wire sizes as the protocol fixes them; every other number up to 121 is 6, everything else 76.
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
	put(8, { 1, 4, 31, 46, 50, 51, 58, 64, 65, 74, 78, 79, 82, 91, 97, 98 });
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
	put(24, { 45, 70, 71 });
	put(28, { 44 });
	put(32, { 42 });
	put(48, { 121 });
	put(52, { 109 });
	put(72, { 120 });
	put(76, { 57, 112 });
	range(76, 101, 105);
	range(76, 117, 119);
	range(76, 122, 255);
	for(int t = 0; t <= 121; ++t)
		sizes.try_emplace(t, 6u);
	return sizes;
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
	EXPECT_EQ(command::all_rows().size(), 146u);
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
	EXPECT_EQ(s.command_queue.read_available(), 1024u); // the rest was dropped

	// The game thread's posts never wait and keep their order; in the lobby they take the same test.
	s.current_scene.id = ui::scene_id::game_over;
	command::post_from_game_thread(s, command::make_record(command_type::start_election, n));
	command::post_from_game_thread(s, command::make_record(command_type::notify_player_leaves, n));
	ASSERT_EQ(s.game_thread_commands.size(), 1u);
	EXPECT_EQ(s.game_thread_commands.front().record.type, uint8_t(command_type::notify_player_leaves));
	EXPECT_EQ(s.game_thread_commands.front().origin, int16_t(command::command_origin::game_thread));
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
