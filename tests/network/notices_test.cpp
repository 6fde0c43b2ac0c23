// The network notices, the tick and chat, posted as records and run through the command dispatch.
#include <gtest/gtest.h>
#include "core/network/network_state.hpp"
#include "core/interface/interface_members.hpp"

#include <arpa/inet.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "scenario/refresh.hpp"
#include "platform/user_folders.hpp"
#include "tests/network/join_fixture.hpp"
#include "platform/file_system.hpp"

namespace notices_test {

namespace {

using namespace join_test;
using command::command_type;

// The source is the nation that issues the notice and the target the one it acts on. Kicks, bans
// and nation picks all carry this one payload, so the record type alone decides what happens to
// the target.
command::command_record target_record(command_type t, dcon::nation_id source, dcon::nation_id target) {
	return command::make_record(t, source, command::nation_target_data{ target });
}

// The name travels inside the notice, so running one join both gives the source nation to a player
// and stores the name that player_name_text reads back.
command::command_record joins(dcon::nation_id source, char const* name) {
	return command::make_record(command_type::notify_player_joins, source, command::player_name_data{ name_of(name) });
}

bool controlled(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.is_player_controlled.get(n);
}

// The rows only ask can_perform_command and execute nothing, so they can share one world: nations
// 1 and 2 are played, 5 is the rebels, and the others are free.
TEST(notices, validation_table) {
	war_test::world w;
	auto& s = *w.ws;
	s.container.nation.is_player_controlled.set(nation(1), true);
	s.container.nation.is_player_controlled.set(nation(2), true);
	// The rebels are known by their identity, not by a nation id, so the identity held by
	// nation(5) is registered. Nation 5 is a real nation that nobody plays, which leaves the rebel
	// rule as the reason its pick is refused.
	s.national_definitions.rebel_id = s.container.identity_holder_of_nation(nation(5));
	struct row {
		char const* what;
		command::command_record r;
		bool valid;
	};
	// A default id is the invalid one and stands for an observer or for no target. The rows
	// labelled "nation 0" use this id; nation(0) is a real nation and issues the kicks and bans.
	dcon::nation_id const none;
	// Refused rows stay close to an accepted one. Nation 1 may pick 3, but not 2, which is played.
	// The "own nation" row uses nation 3, which nobody plays, so that refusal cannot come from the
	// target being taken.
	row const rows[] = {
		{ "kick another", target_record(command_type::notify_player_kick, nation(0), nation(1)), true },
		{ "kick oneself", target_record(command_type::notify_player_kick, nation(1), nation(1)), false },
		{ "kick nation 0", target_record(command_type::notify_player_kick, nation(0), none), false },
		{ "kick past the nations", target_record(command_type::notify_player_kick, nation(0), nation(6)), false },
		{ "ban another", target_record(command_type::notify_player_ban, nation(0), nation(2)), true },
		{ "ban nation 0", target_record(command_type::notify_player_ban, nation(0), none), false },
		{ "pick a free nation", target_record(command_type::notify_player_picks_nation, nation(1), nation(3)), true },
		{ "pick a played nation", target_record(command_type::notify_player_picks_nation, nation(1), nation(2)), false },
		{ "pick the own nation", target_record(command_type::notify_player_picks_nation, nation(3), nation(3)), false },
		{ "pick the rebels", target_record(command_type::notify_player_picks_nation, nation(1), nation(5)), false },
		{ "pick from no nation", target_record(command_type::notify_player_picks_nation, none, nation(3)), false },
		{ "join as a nation", joins(nation(3), "A"), true },
		{ "join as no nation", joins(none, "A"), false },
		{ "a player leaves", command::make_record(command_type::notify_player_leaves, nation(1), command::player_leaves_data{ 1 }), true },
		{ "a computer nation leaves", command::make_record(command_type::notify_player_leaves, nation(3), command::player_leaves_data{ 1 }), false },
		{ "an observer reports out of sync", command::make_record(command_type::notify_player_oos, none), true },
		{ "an observer chats", command::make_record(command_type::chat_message, none, command::chat_data{}), true },
		{ "chat to a nation past the nations", command::make_record(command_type::chat_message, nation(1), command::chat_data{ {}, nation(6) }), false },
		{ "a tick", command::make_record(command_type::advance_tick, nation(0), command::advance_tick_data{}), true },
	};
	for(auto const& r : rows)
		EXPECT_EQ(command::can_perform_command(s, r.r), r.valid) << r.what;
}

// Names are stored as fixed-size blocks keyed by nation; this checks what the reader makes of a
// space, of a block with no end, and of a missing entry.
TEST(notices, player_name_text) {
	war_test::world w;
	auto& s = *w.ws;
	auto& names = s.network_data.player_names;
	// The text ends at the first space, so only the first word is read back.
	names[nation(1)] = name_of("Two words");
	network::name_block full;
	full.fill('x');
	names[nation(2)] = full;
	EXPECT_EQ(command::player_name_text(s, nation(1)), "Two");
	EXPECT_EQ(command::player_name_text(s, nation(2)), "???");
	EXPECT_EQ(command::player_name_text(s, nation(3)), "");
	EXPECT_EQ(names.count(nation(3)), 0u); // a lookup only: the interface calls it too
	EXPECT_EQ(command::player_name_text(s, dcon::nation_id{}), "");
	// The invalid id must not gain an entry either; reading with operator[] on the map would add
	// one for each id asked about.
	EXPECT_EQ(names.count(dcon::nation_id{}), 0u);
}

// The steps run on one client world and build on each other, so their order matters: nation 2 has
// to be joined before it can leave, and the local nation is 4 by the time the other player picks.
TEST(notices, join_leave_and_pick_move_player_control) {
	war_test::world w;
	auto& s = *w.ws;
	make_client(s, nation(1));

	command::execute_command(s, joins(nation(2), "Second"));
	EXPECT_TRUE(controlled(s, nation(2)));
	EXPECT_EQ(command::player_name_text(s, nation(2)), "Second");

	// Leaving without handing over keeps the seat; handing it to the computer frees it. The name stays.
	command::execute_command(s, command::make_record(command_type::notify_player_leaves, nation(2), command::player_leaves_data{ 0 }));
	EXPECT_TRUE(controlled(s, nation(2)));
	command::execute_command(s, command::make_record(command_type::notify_player_leaves, nation(2), command::player_leaves_data{ 1 }));
	EXPECT_FALSE(controlled(s, nation(2)));
	EXPECT_EQ(command::player_name_text(s, nation(2)), "Second");

	// The local player picks another nation and takes its name along.
	s.network_data.player_names[nation(1)] = name_of("Me");
	// One pick has four effects, checked in turn: the old nation is freed, the new one is
	// controlled, the local nation moves with it, and the name is found under the new id.
	command::execute_command(s, target_record(command_type::notify_player_picks_nation, nation(1), nation(4)));
	EXPECT_FALSE(controlled(s, nation(1)));
	EXPECT_TRUE(controlled(s, nation(4)));
	EXPECT_EQ(s.local_player_nation, nation(4));
	EXPECT_EQ(command::player_name_text(s, nation(4)), "Me");
	// Another player's pick leaves the local nation alone.
	command::execute_command(s, joins(nation(0), "Zero"));
	// The source here is nation 0 while the local nation is 4, so only the control flags of 0 and
	// 3 may change.
	command::execute_command(s, target_record(command_type::notify_player_picks_nation, nation(0), nation(3)));
	EXPECT_EQ(s.local_player_nation, nation(4));
	EXPECT_TRUE(controlled(s, nation(3)));
	EXPECT_FALSE(controlled(s, nation(0)));
}

// The kick runs before the ban, so the list that is still empty after it shows that a kick alone
// records no address.
TEST(notices, kick_and_ban_free_the_nation_and_a_ban_records_the_address) {
	war_test::world w;
	auto& s = *w.ws;
	make_host(s, nation(0));
	s.container.nation.is_player_controlled.set(nation(1), true);
	s.container.nation.is_player_controlled.set(nation(2), true);
	// Slot indices and nations differ on purpose: nation 1 sits in slot 0 and nation 2 in slot 1.
	// A ban that took the nation's index for the slot would record 10.9.9.9.
	auto& a = joined_slot(s, 0, nation(1), "A");
	auto& b = joined_slot(s, 1, nation(2), "B");
	// The slot keeps a generic socket address, so it is viewed as an IPv4 one to fill it in. The
	// family is set too, as a real connection would have it.
	auto& v4 = reinterpret_cast<sockaddr_in&>(a.address);
	v4.sin_family = AF_INET;
	ASSERT_EQ(inet_pton(AF_INET, "10.1.2.3", &v4.sin_addr), 1);
	auto& v4b = reinterpret_cast<sockaddr_in&>(b.address);
	v4b.sin_family = AF_INET;
	ASSERT_EQ(inet_pton(AF_INET, "10.9.9.9", &v4b.sin_addr), 1);

	// The two held seats differ only in their nation, so a removal that compared anything else
	// could not keep the one and drop the other.
	s.network_data.held_seats = { network::held_seat{ nation(2), {} }, network::held_seat{ nation(3), {} } };

	command::execute_command(s, target_record(command_type::notify_player_kick, nation(0), nation(2)));
	EXPECT_FALSE(controlled(s, nation(2)));
	EXPECT_TRUE(s.network_data.v4_banlist.empty());
	// The kicked player's seat is no longer kept for its address; another held seat is.
	ASSERT_EQ(s.network_data.held_seats.size(), 1u);
	EXPECT_EQ(s.network_data.held_seats[0].nation, nation(3));

	command::execute_command(s, target_record(command_type::notify_player_ban, nation(0), nation(1)));
	EXPECT_FALSE(controlled(s, nation(1)));
	ASSERT_EQ(s.network_data.v4_banlist.size(), 1u);
	EXPECT_EQ(s.network_data.v4_banlist[0], (std::array<uint8_t, 4>{ 10, 1, 2, 3 }));
	EXPECT_TRUE(s.network_data.v6_banlist.empty());

	// A client runs the same ban without any list of its own.
	war_test::world cw;
	make_client(*cw.ws, nation(3));
	// This world has no joined slot for nation 1, only its control flag, so the client has to free
	// the nation without finding a connection for it.
	cw.ws->container.nation.is_player_controlled.set(nation(1), true);
	command::execute_command(*cw.ws, target_record(command_type::notify_player_ban, nation(0), nation(1)));
	EXPECT_FALSE(controlled(*cw.ws, nation(1)));
	EXPECT_TRUE(cw.ws->network_data.v4_banlist.empty());
}

TEST(notices, ban_on_an_ipv6_host_records_the_sixteen_byte_address) {
	war_test::world w;
	auto& s = *w.ws;
	make_host(s, nation(0));
	// The host is marked as IPv6 and the slot's address is of the same family; with both set, the
	// ban goes to the sixteen-byte list.
	s.network_data.as_v6 = 1;
	auto& a = joined_slot(s, 0, nation(1), "A");
	auto& v6 = reinterpret_cast<sockaddr_in6&>(a.address);
	v6.sin6_family = AF_INET6;
	ASSERT_EQ(inet_pton(AF_INET6, "fd00::1", &v6.sin6_addr), 1);
	command::execute_command(s, target_record(command_type::notify_player_ban, nation(0), nation(1)));
	ASSERT_EQ(s.network_data.v6_banlist.size(), 1u);
	// fd00::1 written out is the byte 0xfd, fourteen zero bytes and a final 1, so setting the
	// first and last bytes of a zeroed array gives the whole address.
	std::array<uint8_t, 16> expected{};
	expected[0] = 0xfd;
	expected[15] = 1;
	EXPECT_EQ(s.network_data.v6_banlist[0], expected);
}

TEST(notices, start_stop_pause_and_save_loaded) {
	war_test::world w;
	auto& s = *w.ws;
	make_host(s, nation(0));
	// A selection and a control group are seeded so that the start has something to clear.
	s.selected_armies.push_back(dcon::army_id::from_index(0));
	s.army_control_groups[3].push_back(dcon::army_id::from_index(0));
	// The host holds a 100-byte save from before the start. Starting must drop the buffer and its
	// length together, since a length left behind would describe bytes that are gone.
	s.network_data.current_save_buffer.assign(100, 1);
	s.network_data.current_save_length = 100;

	command::execute_command(s, command::make_record(command_type::notify_start_game, nation(0)));
	EXPECT_EQ(s.game_started, 1);
	EXPECT_EQ(s.current_scene.id, ui::scene_id::in_game);
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_TRUE(s.army_control_groups[3].empty());
	EXPECT_EQ(s.network_data.current_save_length, 0u);
	EXPECT_TRUE(s.network_data.current_save_buffer.empty());

	// A nonzero speed is stored first; otherwise a pause that did nothing would also read 0.
	s.game_speed.store(3);
	command::execute_command(s, command::make_record(command_type::notify_pause_game, nation(0)));
	EXPECT_EQ(s.game_speed.load(), 0);

	command::execute_command(s, command::make_record(command_type::notify_stop_game, nation(0)));
	EXPECT_EQ(s.game_started, 0);
	EXPECT_EQ(s.current_scene.id, ui::scene_id::nation_picking);

	// The game-started flag is never saved and a reset clears it.
	s.game_started = 1;
	sys::reset_state(s);
	EXPECT_EQ(s.game_started, 0);

	auto& nd = s.network_data;
	// All three flags are raised first so that the loaded-save notice can be seen to clear each of
	// them.
	nd.is_new_game = 1;
	nd.out_of_sync = 1;
	nd.reported_oos = 1;
	command::save_loaded_data d{};
	// The checksum is any recognisable nonzero pattern: the notice copies it from the record into
	// network_state_checksum and does not work it out from this world's state.
	d.checksum.fill(0x42);
	command::execute_command(s, command::make_record(command_type::notify_save_loaded, nation(0), d));
	EXPECT_EQ(s.network_state_checksum, d.checksum);
	EXPECT_EQ(nd.is_new_game, 0);
	EXPECT_EQ(nd.out_of_sync, 0);
	EXPECT_EQ(nd.reported_oos, 0);
}

TEST(notices, reload_rebuilds_every_machine_from_itself) {
	auto const settled = settled_world();
	auto& s = *settled->ws;
	make_client(s, nation(1));
	s.container.nation.is_player_controlled.set(nation(3), true);
	// A tax changed by hand on a nation nobody plays. It must still be 6 afterwards, which shows
	// that the reload rebuilds from the current state and not from the scenario's starting values.
	s.container.nation.poor_tax[nation(2)] = 6;
	s.game_started = 1;
	s.network_data.out_of_sync = 1;
	s.network_state_checksum.fill(9);
	// Taken after the edits above and before the reload; taken any earlier, it would describe a
	// different state and the comparison would fail.
	auto const before = network::state_checksum(s);
	command::execute_command(s, command::make_record(command_type::notify_reload, nation(0)));
	EXPECT_EQ(network::state_checksum(s), before);
	EXPECT_EQ(s.container.nation.poor_tax[nation(2)], 6);
	EXPECT_EQ(s.local_player_nation, nation(1));
	// Control survives for both played nations, 1 from the client setup and 3 set by hand, and
	// nation 2 does not gain a player.
	EXPECT_TRUE(controlled(s, nation(1)));
	EXPECT_TRUE(controlled(s, nation(3)));
	EXPECT_FALSE(controlled(s, nation(2)));
	EXPECT_EQ(s.game_started, 1);
	EXPECT_EQ(s.network_data.out_of_sync, 0);
	// The reload is finished when the command returns, with no load request left for a later pass.
	EXPECT_EQ(s.pending_load.load(), sys::load_request::idle);
	EXPECT_TRUE(network::is_zero(s.network_state_checksum)); // only five bytes are sent
}

// The checksum is that of `s` at the moment of the call, so a caller makes the states differ by
// changing `s` after building the record. Without it the field stays all zero, which a client
// takes as no checksum sent.
command::command_record tick(sys::state const& s, int32_t speed, bool with_checksum) {
	command::advance_tick_data d{};
	d.speed = speed;
	if(with_checksum)
		d.checksum = network::state_checksum(s);
	return command::make_record(command_type::advance_tick, nation(0), d);
}

// A client takes the speed in the tick, held to the range 0 to 5: 9 becomes 5 and -2 becomes 0.
TEST(tick, runs_a_day_and_a_client_follows_the_hosts_clamped_speed) {
	war_test::world w;
	auto& s = *w.ws;
	make_client(s, nation(1));
	struct speed_case {
		int32_t sent;
		int32_t taken;
	};
	for(auto const [sent, taken] : { speed_case{ 3, 3 }, speed_case{ 9, 5 }, speed_case{ -2, 0 }, speed_case{ 0, 0 } }) {
		auto const date = s.current_date;
		command::execute_command(s, tick(s, sent, false));
		// The day runs whatever the speed is, even at 0: the tick itself moves the date, and the
		// speed is only carried along.
		EXPECT_EQ(s.current_date.to_raw_value(), date.to_raw_value() + 1);
		EXPECT_EQ(s.game_speed.load(), taken) << sent;
	}
	// The host keeps its own speed.
	war_test::world hw;
	make_host(*hw.ws, nation(0));
	hw.ws->game_speed.store(2);
	command::execute_command(*hw.ws, tick(*hw.ws, 5, false));
	EXPECT_EQ(hw.ws->game_speed.load(), 2);
}

// The third case is the fine one: the states really differ and the client's own daily check is on,
// yet with no checksum in the tick there is nothing to compare, so nothing is flagged.
TEST(tick, a_client_flags_out_of_sync_only_for_a_nonzero_checksum_that_differs) {
	temp_home home;
	struct oos_case {
		char const* what;
		bool send_checksum;
		bool differ;
		bool daily_check;
		bool flagged;
	};
	oos_case const cases[] = {
		{ "matching checksum", true, false, false, false },
		{ "differing checksum", true, true, false, true },
		{ "no checksum sent, states differ, own daily check on", false, true, true, false },
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		war_test::world w;
		auto& s = *w.ws;
		make_client(s, nation(1));
		s.console_cheats.daily_oos_check = c.daily_check ? 1 : 0;
		// The record is built before the tax changes, so it holds the checksum of the state as the
		// host would have it.
		auto r = tick(s, 1, c.send_checksum);
		if(c.differ)
			s.container.nation.poor_tax[nation(2)] = 1; // the client's state is no longer the host's
		command::execute_command(s, r);
		EXPECT_EQ(s.network_data.out_of_sync, c.flagged ? 1 : 0);
		// The dump must exist exactly when the client is flagged, so a match that still wrote one
		// would fail here too.
		EXPECT_EQ(std::filesystem::exists(std::filesystem::path(fs::oos_folder().relative_path) / "save.bin"), c.flagged);
		// All cases share one temporary home; a dump left by the second case would make the third
		// look flagged.
		std::filesystem::remove_all(fs::oos_folder().relative_path);
	}
}

TEST(tick, once_out_of_sync_a_client_stops_checking) {
	temp_home home;
	war_test::world w;
	auto& s = *w.ws;
	make_client(s, nation(1));
	// With the flag already up, the flag can no longer show whether a check ran, so the missing
	// dump is the evidence.
	s.network_data.out_of_sync = 1;
	s.container.nation.poor_tax[nation(2)] = 1;
	auto r = tick(s, 1, true);
	// The tax was 1 when the record was built and is 2 now. The checksum sent is nonzero and
	// differs, so without the flag this tick would write a dump.
	s.container.nation.poor_tax[nation(2)] = 2;
	command::execute_command(s, r);
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fs::oos_folder().relative_path) / "save.bin"));
}

TEST(tick, the_host_fills_the_checksum_on_the_first_of_a_month_or_with_the_daily_check) {
	war_test::world w;
	auto& s = *w.ws;
	make_host(s, nation(0));
	auto const now = s.current_date.to_ymd(s.start_date);
	// The first of March of the next year is a first of a month, with the daily check still off.
	s.current_date = sys::date(sys::year_month_day{ now.year + 1, 3, 1 }, s.start_date);
	auto r = command::make_record(command_type::advance_tick, nation(0));
	command::fill_tick_checksum(s, r);
	EXPECT_EQ(command::payload_of<command::advance_tick_data>(r).checksum, network::state_checksum(s));

	s.current_date += 1;
	// The same record is filled again on the second of March. It still holds yesterday's checksum,
	// so a zero here shows that the fill clears the field and does not merely skip it.
	command::fill_tick_checksum(s, r);
	EXPECT_TRUE(network::is_zero(command::payload_of<command::advance_tick_data>(r).checksum));
	s.console_cheats.daily_oos_check = 1;
	command::fill_tick_checksum(s, r);
	EXPECT_EQ(command::payload_of<command::advance_tick_data>(r).checksum, network::state_checksum(s));
}

TEST(oos, a_report_dumps_everywhere_pauses_only_at_a_window_and_a_headless_host_resyncs) {
	for(bool const windowed : { false, true }) {
		SCOPED_TRACE(windowed ? "windowed" : "headless");
		temp_home home;
		war_test::world host;
		war_test::world client;
		// Only whether a window exists is asked; the stand-in is never read.
		int window_stand_in = 0;
		auto* const window = windowed ? reinterpret_cast<window::window_data*>(&window_stand_in) : nullptr;
		host.ws->window_data = window;
		client.ws->window_data = window;
		make_host(*host.ws, nation(0));
		make_client(*client.ws, nation(1));
		auto& slot = joined_slot(*host.ws, 0, nation(1), "B");
		host.ws->game_speed.store(4);
		client.ws->game_speed.store(4);
		// The client has already noticed and reported the difference. Both flags start raised so
		// that the resync at the end can be seen to lower them.
		client.ws->network_data.out_of_sync = 1;
		client.ws->network_data.reported_oos = 1;
		client.ws->container.nation.poor_tax[nation(2)] = 1; // the client drifted

		auto const report = command::make_record(command_type::notify_player_oos, nation(1));
		// On a headless host this queues the resync into the slot's send buffer; that buffer is
		// all the client is given further down.
		command::execute_command(*host.ws, report);
		// A player at a window resumes after resyncing by hand; without one the game goes on.
		EXPECT_EQ(host.ws->game_speed.load(), windowed ? 0 : 4);
		// Checked before the client runs the report, so the dump found here is the host's.
		EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fs::oos_folder().relative_path) / "save.bin"));
		auto const items = split_wire(slot.send_buffer);
		ASSERT_EQ(items.size(), windowed ? 0u : 1u);
		command::execute_command(*client.ws, report);
		EXPECT_EQ(client.ws->game_speed.load(), windowed ? 0 : 4);
		if(!windowed) {
			EXPECT_EQ(items[0].record.type, 112); // no join notices in a resync
			// The client reads the host's queued bytes as if they had come over the wire. Equal
			// checksums afterwards mean that its drifted tax was replaced by the host's value.
			ASSERT_TRUE(feed_client(*client.ws, slot.send_buffer));
			EXPECT_EQ(client.ws->network_data.out_of_sync, 0);
			EXPECT_EQ(client.ws->network_data.reported_oos, 0);
			EXPECT_EQ(network::state_checksum(*client.ws), network::state_checksum(*host.ws));
		}
		host.ws->window_data = nullptr;
		client.ws->window_data = nullptr;
	}
}

TEST(chat, private_lines_reach_only_their_two_ends_and_bodies_are_cut_at_41_bytes) {
	war_test::world w;
	auto& s = *w.ws;
	make_client(s, nation(1));
	// Counts the notifications one record causes. The queue is emptied first, so leftovers from an
	// earlier record are not counted.
	auto shown = [&](command::command_record const& r) {
		notification::message m;
		while(s.notification_queue.pop(m)) { }
		command::execute_command(s, r);
		size_t n = 0;
		while(s.notification_queue.pop(m))
			++n;
		return n;
	};
	// The local nation is 1. A line to everyone shows, as does a private one sent to 1 or by 1; a
	// line from 2 to 3 has neither end here and shows nothing.
	EXPECT_EQ(shown(command::make_record(command_type::chat_message, nation(2), command::chat_data{ {}, dcon::nation_id{} })), 1u);
	EXPECT_EQ(shown(command::make_record(command_type::chat_message, nation(2), command::chat_data{ {}, nation(1) })), 1u);
	EXPECT_EQ(shown(command::make_record(command_type::chat_message, nation(1), command::chat_data{ {}, nation(3) })), 1u);
	EXPECT_EQ(shown(command::make_record(command_type::chat_message, nation(2), command::chat_data{ {}, nation(3) })), 0u);

	// The post function sends at most 41 bytes and always a terminating NUL.
	s.network_mode = sys::network_mode_type::single_player;
	s.current_scene.id = ui::scene_id::in_game;
	std::string const exact(41, 'a');
	command::post::chat_message(s, nation(1), exact, dcon::nation_id{});
	command::post::chat_message(s, nation(1), std::string(60, 'b'), nation(2));
	command::command_record r;
	ASSERT_TRUE(s.command_queue.pop(r));
	auto const d1 = command::payload_of<command::chat_data>(r);
	// The string is read up to the first NUL, so equality proves both that all 41 bytes arrived
	// and that the terminator follows directly.
	EXPECT_EQ(std::string(d1.body.data()), exact);
	ASSERT_TRUE(s.command_queue.pop(r));
	auto const d2 = command::payload_of<command::chat_data>(r);
	EXPECT_EQ(std::string(d2.body.data()), std::string(41, 'b'));
	EXPECT_EQ(d2.target, nation(2));
	// A cut falls where a character starts: 40 bytes and a two-byte character keep the 40.
	struct cut_row {
		std::string body, sent;
	};
	// The limit counts bytes, not characters. 39 plus a two-byte character is exactly 41 and stays
	// whole. 38 plus a four-byte one is 42, so the whole character goes; 37 plus four fits at 41,
	// and only the "dd" behind it is lost.
	cut_row const cuts[] = {
		{std::string(40, 'c') + "\xC3\xA9", std::string(40, 'c')},
		{std::string(39, 'c') + "\xC3\xA9", std::string(39, 'c') + "\xC3\xA9"},
		{std::string(38, 'c') + "\xF0\x9F\x98\x80", std::string(38, 'c')},
		{std::string(37, 'c') + "\xF0\x9F\x98\x80" + "dd", std::string(37, 'c') + "\xF0\x9F\x98\x80"},
	};
	for(auto const& c : cuts) {
		command::post::chat_message(s, nation(1), c.body, dcon::nation_id{});
		ASSERT_TRUE(s.command_queue.pop(r));
		EXPECT_EQ(std::string(command::payload_of<command::chat_data>(r).body.data()), c.sent) << c.body.size();
	}
}

} // namespace

TEST(chat, the_ring_keeps_the_last_32_lines_and_a_pick_renames_their_sender) {
	war_test::world w;
	auto& s = *w.ws;
	make_client(s, nation(1));
	// A one-letter body with the rest zeroed; the target stays the default id, so the line is
	// public and is kept.
	auto line = [](char c) {
		command::chat_data d{};
		d.body[0] = c;
		return d;
	};
	// A private line between two others is not kept here.
	command::execute_command(s, command::make_record(command_type::chat_message, nation(2), command::chat_data{ {}, nation(3) }));
	EXPECT_EQ(s.chat_message_index, 0);
	for(int i = 0; i < 33; ++i)
		command::execute_command(s, command::make_record(command_type::chat_message, nation(2), line(char('A' + i))));
	// The 33rd line took the first line's place.
	EXPECT_EQ(s.chat_message_index, 1);
	EXPECT_EQ(s.chat_messages[0].body, std::string(1, char('A' + 32)));
	EXPECT_EQ(s.chat_messages[1].body, "B");
	EXPECT_EQ(s.chat_messages[31].source, nation(2));

	// Nation 2's player picks nation 4: its lines follow it.
	command::execute_command(s, command::make_record(command_type::notify_player_picks_nation, nation(2),
		command::nation_target_data{ nation(4) }));
	// Makes sure that the pick took effect before the senders are looked at.
	ASSERT_TRUE(s.container.nation.is_player_controlled.get(nation(4)));
	// Nation 2 sent every line still in the ring, so all 32 slots must now name nation 4.
	for(auto const& l : s.chat_messages)
		EXPECT_EQ(l.source, nation(4));
}

// What the interface reads of the network: a slot is pending only while connected with bytes
// queued for it, and a client's stream progress is published only while a stream arrives.
TEST(publishing, pending_slots_and_the_save_progress_are_copied_for_the_interface) {
	war_test::world w;
	auto& s = *w.ws;
	auto& nd = s.network_data;
	// Client slots and published slots share their index, so slot 4 is read back at 4.
	auto& c = nd.clients[4];
	c.playing_as = nation(2);
	c.socket_fd = -1;
	c.send_buffer.assign(10, 1);
	network::publish_client_slots(s);
	EXPECT_EQ(nd.published_slots[4].has_unsent.load(), 0); // bytes left in a free slot
	// The slot still says nation 2, but a free slot is published as played by nobody.
	EXPECT_EQ(nd.published_slots[4].playing_as.load(), 0);
	c.socket_fd = 0; // 0 is a valid descriptor
	network::publish_client_slots(s);
	EXPECT_EQ(nd.published_slots[4].has_unsent.load(), 1);
	// The id's raw value is published, not its index, which leaves 0 free to mean no nation.
	EXPECT_EQ(nd.published_slots[4].playing_as.load(), nation(2).value);
	c.send_buffer.clear();
	network::publish_client_slots(s);
	EXPECT_EQ(nd.published_slots[4].has_unsent.load(), 0);
	// Descriptor 0 was only borrowed as a number, so the slot is freed again before the world is
	// torn down.
	c.socket_fd = -1;

	nd.save_data.assign(4000, 0);
	nd.recv_count = 1810;
	network::publish_save_progress(s);
	EXPECT_EQ(nd.published_save_total.load(), 0u); // no stream arriving: the count is a command's
	EXPECT_EQ(nd.published_save_received.load(), 0u);
	// Only this flag changes between the two calls: the same buffer size and count are now
	// published as the total, 4000, and the part received, 1810.
	nd.save_stream = 1;
	network::publish_save_progress(s);
	EXPECT_EQ(nd.published_save_total.load(), 4000u);
	EXPECT_EQ(nd.published_save_received.load(), 1810u);
	nd.save_stream = 0;
	nd.save_data.clear();
	nd.recv_count = 0;
}

} // namespace notices_test
