// The host's pieces that need no socket: the password hash, error texts, choosing a nation,
// relaying, moving a player and clearing a slot.
#include <gtest/gtest.h>
#include "core/network/network_state.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/game_loop.hpp"
#include "commands/commands.hpp"
#include "commands/cheats.hpp"
#include "commands/player_switch.hpp"
#include "network/notices.hpp"
#include "network/network.hpp"
#include "tests/gamerules/military/war_world.hpp"
#include "core/interface/interface_members.hpp"

namespace protocol_test {

namespace {

using command::command_type;
using war_test::nation;

// The text fills the front of a 16-byte block and the rest stays zero. No terminator is written or
// checked for, so the text may be at most 16 bytes long.
std::array<uint8_t, 16> password_of(char const* text) {
	std::array<uint8_t, 16> p{};
	std::memcpy(p.data(), text, std::strlen(text));
	return p;
}

} // namespace

// The hash is taken over the whole fixed block under a 32-byte key, so the same key and block must
// give the same value each time, while a change in either must show.
TEST(protocol, password_hash_depends_on_every_byte_and_on_the_runs_key) {
	std::array<uint8_t, 32> key{};
	key[0] = 1;
	auto const right = password_of("open sesame");
	auto const stored = network::password_hash(key, right.data());
	EXPECT_EQ(network::password_hash(key, right.data()), stored);
	// "open sesame" is 11 bytes long, so indices 11 to 15 flip a bit in the zero padding. Those
	// must change the hash as well: a hash that stopped at the text's end would fail here from i =
	// 11 on.
	for(size_t i = 0; i < 16; ++i) {
		auto wrong = right;
		wrong[i] ^= 0x80;
		EXPECT_NE(network::password_hash(key, wrong.data()), stored) << i;
	}
	// The key differs in its last byte here, while key[0] was set above, so a hash that read just
	// the front of the key would not tell the two apart.
	auto other_key = key;
	other_key[31] = 7;
	EXPECT_NE(network::password_hash(other_key, right.data()), stored);

	uint8_t a[5] = { 1, 2, 3, 4, 5 };
	uint8_t b[5] = { 1, 2, 3, 4, 5 };
	EXPECT_TRUE(network::equal_in_constant_time(a, b, 5));
	// The difference sits first in the last byte, then in the first one. A comparison that leaves
	// out either end, or keeps just the result of the final byte, fails one of the two checks.
	b[4] = 6;
	EXPECT_FALSE(network::equal_in_constant_time(a, b, 5));
	b[4] = 5;
	b[0] = 0;
	EXPECT_FALSE(network::equal_in_constant_time(a, b, 5));
	network::wipe(a, sizeof(a));
	// The OR of the five bytes is zero only if each of them is zero.
	EXPECT_EQ(a[0] | a[1] | a[2] | a[3] | a[4], 0);
}

TEST(protocol, error_text_names_the_case_then_the_code_and_the_systems_words) {
	struct row {
		int code;
		char const* prefix;
	} const rows[] = {
		{ ECONNRESET, "Host game was lost! " },
		{ EHOSTDOWN, "Host game is down! " },
		{ EHOSTUNREACH, "Host game is unreachable! " },
		{ ECONNREFUSED, "A network issue occurred! " },
	};
	for(auto const& r : rows) {
		auto const text = network::error_text(r.code);
		std::string const head = std::string(r.prefix) + "Technical details: " + std::to_string(r.code) + " => ";
		// This has to stop the test on failure: with a text shorter than the head, the
		// substr(head.size()) below would throw std::out_of_range.
		ASSERT_GE(text.size(), head.size());
		EXPECT_EQ(text.substr(0, head.size()), head);
		EXPECT_EQ(text.substr(head.size()), std::strerror(r.code));
	}
}

TEST(protocol, a_free_nation_is_the_first_by_rank_no_player_or_slot_holds_that_owns_land) {
	// Each step takes away the nation picked before it, so the answer walks down the rank list: 2,
	// then 0, then 1, then the null id once nobody is left. Nation 5 leads the list throughout and
	// is passed over each time.
	war_test::world w;
	auto& s = w.state();
	s.network_mode = sys::network_mode_type::host;
	// Nation 5 owns nothing; the rest own land.
	s.nations_by_rank = { nation(5), nation(2), nation(0), nation(1) };
	EXPECT_EQ(network::pick_free_nation(s), nation(2));
	s.container.nation.is_player_controlled.set(nation(2), true);
	EXPECT_EQ(network::pick_free_nation(s), nation(0));
	s.network_data.clients[7].socket_fd = 1000; // a slot still in its handshake holds its nation too
	s.network_data.clients[7].playing_as = nation(0);
	EXPECT_EQ(network::pick_free_nation(s), nation(1));
	s.network_data.clients[8].socket_fd = 1001;
	s.network_data.clients[8].playing_as = nation(1);
	EXPECT_EQ(network::pick_free_nation(s), dcon::nation_id{});
	// 1000 and 1001 are made-up numbers, not descriptors this test opened. The slots are marked
	// free again so that nothing acting on them later takes the numbers for open sockets.
	s.network_data.clients[7].socket_fd = -1;
	s.network_data.clients[8].socket_fd = -1;
}

TEST(protocol, broadcast_appends_wire_bytes_to_every_connected_slot_and_never_a_save) {
	war_test::world w;
	auto& s = w.state();
	auto& nd = s.network_data;
	nd.clients[0].socket_fd = 1000; // joined
	nd.clients[0].handshake = 0;
	nd.clients[3].socket_fd = 1001; // handshake pending: it gets them after the state
	auto chat = command::make_record(command_type::chat_message, nation(1));
	// A chat is 48 bytes on the wire, 4 of header and 44 of data. data[60] would be byte 64 of the
	// record.
	chat.data[60] = 0xEE; // past the wire size: never sent
	network::broadcast_command(s, chat);
	network::broadcast_command(s, command::make_record(command_type::save_game, nation(1)));
	network::broadcast_command(s, command::make_record(command_type::notify_player_leaves, nation(1), uint8_t(0)));
	for(size_t i : { size_t(0), size_t(3) }) {
		auto const& b = nd.clients[i].send_buffer;
		// 48 bytes of chat and 5 of the leave notice (4 of header, 1 of data). The save was
		// broadcast between them, so the notice starting right at byte 48 shows that it left
		// nothing behind.
		ASSERT_EQ(b.size(), 48u + 5u) << i;
		EXPECT_EQ(b[0], uint8_t(command_type::chat_message));
		EXPECT_EQ(b[48], uint8_t(command_type::notify_player_leaves));
	}
	EXPECT_TRUE(nd.clients[1].send_buffer.empty());
	for(auto i : { 0, 3 })
		nd.clients[size_t(i)].socket_fd = -1;
}

TEST(protocol, switching_nation_moves_the_name_and_joined_slots_only_and_never_for_nation_zero) {
	war_test::world w;
	auto& s = w.state();
	auto& nd = s.network_data;
	s.network_mode = sys::network_mode_type::host;
	nd.player_names[nation(1)] = network::name_block{ 'A', 'n', 'n' };
	nd.player_names[nation(2)] = network::name_block{ 'O', 'l', 'd' };
	nd.clients[0].socket_fd = 1000;
	nd.clients[0].handshake = 0;
	nd.clients[0].playing_as = nation(1);
	nd.clients[1].socket_fd = 1001; // still awaiting its password
	// Same nation as slot 0, so the pending handshake is what keeps this slot from moving.
	nd.clients[1].playing_as = nation(1);
	nd.clients[2].socket_fd = 1002; // an observer
	nd.clients[2].handshake = 0;

	// The new nation comes first, the old one second: this moves the player of nation 1 to nation
	// 2.
	network::switch_player_nation(s, nation(2), nation(1));
	EXPECT_EQ(nd.player_names[nation(2)][0], 'A'); // overwritten
	EXPECT_EQ(nd.clients[0].playing_as, nation(2));
	EXPECT_EQ(nd.clients[1].playing_as, nation(1));

	// The observer's slot holds the null id, which equals the old nation given here. Matching
	// slots by nation alone would seat the observer in nation 3.
	network::switch_player_nation(s, nation(3), dcon::nation_id{});
	EXPECT_EQ(nd.clients[2].playing_as, dcon::nation_id{});
	EXPECT_FALSE(nd.player_names.contains(nation(3)));
	// The other direction: a null target must neither create a name entry under the null id nor
	// take nation 2 from slot 0.
	network::switch_player_nation(s, dcon::nation_id{}, nation(2));
	EXPECT_FALSE(nd.player_names.contains(dcon::nation_id{}));
	EXPECT_EQ(nd.clients[0].playing_as, nation(2));
	for(auto i : { 0, 1, 2 })
		nd.clients[size_t(i)].socket_fd = -1;
}

namespace {

// The wire types a peer receives, in order.
std::vector<uint8_t> received_types(int fd) {
	// A single read that does not wait: the bytes must already be there, fit in 64 KiB and end on
	// a whole record. With nothing to read, recv gives -1 and the list stays empty.
	std::vector<uint8_t> bytes(1 << 16);
	ssize_t const n = ::recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
	std::vector<uint8_t> types;
	// Records lie back to back without a length field. The first byte of each is its type, and the
	// type's wire size leads to the next one.
	for(ssize_t at = 0; n > 0 && at < n; at += ssize_t(command::wire_size(bytes[size_t(at)])))
		types.push_back(bytes[size_t(at)]);
	return types;
}

} // namespace

TEST(protocol, host_runs_its_own_queue_then_the_interfaces_and_relays_cheats_only_from_its_own_player) {
	war_test::world w;
	auto& s = w.state();
	auto& nd = s.network_data;
	s.network_mode = sys::network_mode_type::host;
	s.current_scene.id = ui::scene_id::in_game;
	s.local_player_nation = nation(0);
	int pair[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
	// The slot takes over pair[0], which is let go through reset_slot at the end. The test reads
	// and closes pair[1], the peer's end.
	nd.clients[0].socket_fd = pair[0];
	nd.clients[0].handshake = 0;
	nd.clients[0].playing_as = nation(1);

	command::cheat_amount_nation_data infamy{ 2.0f, nation(3) };
	auto const cheat = command::make_record(command_type::cheat_add_infamy, nation(0), infamy);
	auto const observer_cheat = command::make_record(command_type::cheat_add_infamy, dcon::nation_id{}, infamy);
	auto const chat = command::make_record(command_type::chat_message, nation(1));
	auto const leave = command::make_record(command_type::notify_player_leaves, nation(0), uint8_t(0));
	// The leave notice is queued last, in the game thread's queue, yet is expected first at the
	// peer, since that queue is run before the interface's.
	command::add_to_command_queue(s, chat);           // the host's interface: runs after the game thread's
	command::add_to_command_queue(s, cheat);          // its own player's cheat: relayed and run
	command::add_to_command_queue(s, observer_cheat); // no nation: dropped
	command::post_from_game_thread(s, cheat);         // the game thread is no player: dropped
	command::post_from_game_thread(s, cheat, 0);      // a client's: dropped
	command::post_from_game_thread(s, leave);
	network::send_and_receive_commands(s);

	// Four cheats of 2.0 each aim at nation 3 and one may run. A second one getting through would
	// give 4.0.
	EXPECT_EQ(s.container.nation.infamy[nation(3)], 2.0f);
	std::vector<uint8_t> const expected = { uint8_t(command_type::notify_player_leaves),
		uint8_t(command_type::chat_message), uint8_t(command_type::cheat_add_infamy) };
	EXPECT_EQ(received_types(pair[1]), expected);
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
	EXPECT_EQ(s.command_queue.read_available(), 0u); // nothing of a multiplayer game goes to the single-player ring

	// After a command ran, a machine that found itself out of sync reports it once.
	nd.out_of_sync = 1;
	command::add_to_command_queue(s, chat);
	network::send_and_receive_commands(s);
	// The report is left in the game thread's queue for a later pass, so it can be looked at here
	// before it runs.
	ASSERT_EQ(s.game_thread_commands.size(), 1u);
	EXPECT_EQ(s.game_thread_commands.front().record.type, uint8_t(command_type::notify_player_oos));
	// Without this the next pass would run the report itself, and the check for an empty queue
	// would no longer be about a second report alone.
	s.game_thread_commands.clear();
	command::add_to_command_queue(s, chat);
	network::send_and_receive_commands(s);
	EXPECT_TRUE(s.game_thread_commands.empty());

	network::reset_slot(s, 0);
	EXPECT_EQ(nd.clients[0].socket_fd, -1);
	::close(pair[1]);
}

TEST(protocol, a_host_pass_posts_the_days_tick_for_the_next_pass_and_holds_it_for_a_slow_reader) {
	war_test::world w;
	auto& s = w.state();
	auto& nd = s.network_data;
	s.network_mode = sys::network_mode_type::host;
	s.current_scene.id = ui::scene_id::in_game;
	s.local_player_nation = nation(0);
	s.game_speed.store(5); // no delay between days
	auto const delays = sys::speed_delays(s);
	int pair[2];
	ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
	nd.clients[0].socket_fd = pair[0];
	nd.clients[0].handshake = 0;
	nd.clients[0].playing_as = nation(1);

	// A joined slot with more than the pacing limit unsent: no day is due.
	nd.clients[0].send_buffer.assign(network::pacing_limit + 1, 0);
	EXPECT_FALSE(network::host_may_tick(s));
	// Kept to show that the pass below just queues the tick and leaves the date alone.
	auto const today = s.current_date;
	nd.clients[0].send_buffer.clear();
	sys::game_loop_pass(s, delays);
	// The tick waits in the game thread's queue: the day runs when it is executed.
	ASSERT_EQ(s.game_thread_commands.size(), 1u);
	EXPECT_EQ(s.game_thread_commands.front().record.type, uint8_t(command_type::advance_tick));
	EXPECT_EQ(s.current_date, today);
	int32_t speed = 0;
	// The speed is a 4-byte integer that starts 64 bytes into the tick's data. It is copied out
	// because that position in a byte array promises no alignment for an int32_t.
	std::memcpy(&speed, s.game_thread_commands.front().record.data.data() + 64, 4);
	EXPECT_EQ(speed, 5);

	nd.clients[0].send_buffer.assign(network::pacing_limit + 1, 0);
	// The tick of the first pass is dropped unrun, so a tick found after the second pass could
	// only have been posted by it.
	s.game_thread_commands.clear();
	// The socket pair takes what fits; more than the limit stays behind, so no new tick is posted.
	nd.clients[0].send_buffer.resize(size_t(16) << 20);
	sys::game_loop_pass(s, delays);
	EXPECT_TRUE(s.game_thread_commands.empty());

	network::reset_slot(s, 0);
	::close(pair[1]);
}

} // namespace protocol_test
