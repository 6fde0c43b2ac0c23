// Hostile and unlucky peers of a host over loopback TCP: out-of-sync notices nobody could have
// found or sent beyond a peer's share, commands for a nation the sender gave up, one address
// holding the waiting slots or guessing passwords in parallel, and a newcomer from the address of a
// held seat.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "network/notices.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "platform/user_folders.hpp"
#include "tests/network/join_fixture.hpp"
#include "tests/network/loopback_peers.hpp"
#include "core/interface/interface_members.hpp"
#include "platform/file_system.hpp"
#include "core/interface/interface_members.hpp"

namespace hostile_net_test {

namespace {

using namespace net_test;
using command::command_type;
using war_test::nation;

bool dump_written() {
	return std::filesystem::exists(std::filesystem::path(fs::oos_folder().relative_path) / "save.bin");
}

command::command_record chat(dcon::nation_id source, char const* text) {
	command::chat_data d{};
	std::memcpy(d.body.data(), text, std::strlen(text));
	return command::make_record(command_type::chat_message, source, d);
}

command::command_record oos(dcon::nation_id source) {
	return command::make_record(command_type::notify_player_oos, source);
}

// The bytes of the whole records (with the streams behind them) at the front of `bytes`.
size_t complete_prefix(std::vector<uint8_t> const& bytes) {
	size_t at = 0;
	while(at + 4 <= bytes.size()) {
		size_t next = at + command::wire_size(bytes[at]);
		if(next > bytes.size())
			break;
		if(bytes[at] == uint8_t(command_type::notify_save_loaded)) {
			uint32_t length = 0;
			std::memcpy(&length, bytes.data() + at + 4 + 64, 4);
			next += length;
			if(next > bytes.size())
				break;
		}
		at = next;
	}
	return at;
}

size_t count_of(std::vector<join_test::wire_item> const& items, command_type t) {
	return size_t(std::count_if(items.begin(), items.end(), [&](auto const& it) { return it.record.type == uint8_t(t); }));
}

// What the host sends the peer, read while the host runs its passes, up to and with the first
// record of type `last` (each step of a test ends with one), or what came in two seconds.
std::vector<join_test::wire_item> received(machine& host, joined_peer& p, command_type last) {
	std::vector<uint8_t> bytes;
	std::vector<join_test::wire_item> items;
	auto const deadline = clock_type::now() + 2s;
	while(clock_type::now() < deadline) {
		network::send_and_receive_commands(host.s());
		uint8_t sink[1 << 16];
		ssize_t const r = ::recv(p.peer.fd, sink, sizeof(sink), MSG_DONTWAIT);
		if(r > 0)
			bytes.insert(bytes.end(), sink, sink + r);
		else
			std::this_thread::sleep_for(1ms);
		items = join_test::split_wire(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(complete_prefix(bytes))));
		if(count_of(items, last) != 0)
			return items;
	}
	ADD_FAILURE() << "no record of type " << int(last) << " arrived";
	return items;
}

// The host reads until `n` chat lines wait in its game thread's queue; the records the peers sent
// before them have then been judged.
bool read_until_chats(machine& host, size_t n) {
	auto const deadline = clock_type::now() + 2s;
	while(clock_type::now() < deadline) {
		network::receive_from_client(host.s());
		auto const& q = host.s().game_thread_commands;
		if(size_t(std::count_if(q.begin(), q.end(), [](auto const& c) { return c.record.type == uint8_t(command_type::chat_message); })) >= n)
			return true;
		std::this_thread::sleep_for(1ms);
	}
	return false;
}

} // namespace

TEST(hostile_net, out_of_sync_notices_a_peer_could_not_have_found_are_refused_and_a_real_one_resyncs_once) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	host.s().game_speed.store(3);
	joined_peer player(host, "Pia");
	ASSERT_TRUE(player.ok);
	ASSERT_EQ(player.hs.nation(), nation(1));
	// The other nations with provinces are taken: the last peer watches.
	std::vector<std::unique_ptr<joined_peer>> others;
	for(char const* name : { "P2", "P3", "P4" }) {
		others.push_back(std::make_unique<joined_peer>(host, name));
		ASSERT_TRUE(others.back()->ok) << name;
	}
	joined_peer observer(host, "Otto");
	ASSERT_TRUE(observer.ok);
	ASSERT_FALSE(observer.hs.nation());
	// The states the later joins sent, up to a line of the host's behind them.
	command::add_to_command_queue(host.s(), chat(nation(0), "joined"));
	(void)received(host, player, command_type::chat_message);

	struct refused_case {
		joined_peer* sender;
		dcon::nation_id source;
		char const* why;
	};
	refused_case const refused[] = {
		{ &player, nation(2), "a nation the player does not hold" },
		{ &observer, nation(1), "an observer naming a nation" },
		{ &player, nation(1), "its own nation, with no checked tick since it joined" },
		{ &observer, dcon::nation_id{}, "an observer, with no checked tick since it joined" },
	};
	for(auto const& c : refused)
		c.sender->peer.send_record(oos(c.source));
	observer.peer.send_record(chat(dcon::nation_id{}, "end"));
	player.peer.send_record(chat(nation(1), "end"));
	ASSERT_TRUE(read_until_chats(host, 2));
	for(auto const& q : host.s().game_thread_commands)
		EXPECT_EQ(q.record.type, uint8_t(command_type::chat_message));
	auto const day = host.s().current_date;
	post_tick(host);
	auto const seen = received(host, player, command_type::advance_tick);
	EXPECT_EQ(count_of(seen, command_type::notify_player_oos), 0u);
	EXPECT_EQ(count_of(seen, command_type::notify_save_loaded), 0u);
	EXPECT_FALSE(dump_written());
	EXPECT_EQ(host.s().game_speed.load(), 3);
	EXPECT_EQ(host.s().current_date, day + 1);

	// After a tick with a checksum the player may report, once per such tick. A host at a window
	// relays it and pauses (its player resyncs by hand); a headless host sends every machine its
	// state and keeps its speed. The second round comes a spacing of reports after the first.
	host.s().console_cheats.daily_oos_check = 1;
	int window_stand_in = 0; // only whether a window exists is asked
	for(bool const windowed : { true, false }) {
		SCOPED_TRACE(windowed ? "windowed" : "headless");
		if(!windowed)
			host.s().current_date += network::oos_report_spacing_days;
		host.s().window_data = windowed ? reinterpret_cast<window::window_data*>(&window_stand_in) : nullptr;
		host.s().game_speed.store(3);
		std::filesystem::remove_all(fs::oos_folder().relative_path);
		post_tick(host);
		(void)received(host, player, command_type::advance_tick);
		for(int i = 0; i < 3; ++i)
			player.peer.send_record(oos(nation(1)));
		player.peer.send_record(chat(nation(1), "end"));
		ASSERT_TRUE(read_until_chats(host, 1));
		auto const after = received(host, player, command_type::chat_message);
		EXPECT_EQ(count_of(after, command_type::notify_player_oos), 1u);
		EXPECT_EQ(count_of(after, command_type::notify_save_loaded), windowed ? 0u : 1u);
		EXPECT_TRUE(dump_written());
		EXPECT_EQ(host.s().game_speed.load(), windowed ? 0 : 3);
	}
	post_tick(host);
	EXPECT_TRUE(pump({ &host }, [&] { return host.s().current_date == day + 4 + network::oos_report_spacing_days; }));
}

// Reports a peer could have sent, after ticks with a checksum, on a host without a window: an
// observer's are never acted on, a player's at most once in the spacing (one held meanwhile goes
// once the spacing has passed), and a peer whose reports keep being refused is dropped.
TEST(hostile_net, out_of_sync_reports_resync_at_most_once_a_spacing_and_a_peer_that_keeps_reporting_goes) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer player(host, "Pia");
	ASSERT_TRUE(player.ok);
	ASSERT_EQ(player.hs.nation(), nation(1));
	std::vector<std::unique_ptr<joined_peer>> others;
	for(char const* name : { "P2", "P3", "P4" }) {
		others.push_back(std::make_unique<joined_peer>(host, name));
		ASSERT_TRUE(others.back()->ok) << name;
	}
	joined_peer observer(host, "Otto");
	ASSERT_TRUE(observer.ok);
	ASSERT_FALSE(observer.hs.nation());
	command::add_to_command_queue(host.s(), chat(nation(0), "joined"));
	(void)received(host, player, command_type::chat_message);
	host.s().console_cheats.daily_oos_check = 1;

	struct seen_t {
		size_t relayed = 0;
		size_t resyncs = 0;
	};
	// A checked tick, then the sender's report and a line behind it; what the player was sent.
	auto const report_round = [&](joined_peer& sender, dcon::nation_id source) {
		post_tick(host);
		(void)received(host, player, command_type::advance_tick);
		sender.peer.send_record(oos(source));
		sender.peer.send_record(chat(source, "end"));
		EXPECT_TRUE(read_until_chats(host, 1));
		auto const after = received(host, player, command_type::chat_message);
		return seen_t{ count_of(after, command_type::notify_player_oos), count_of(after, command_type::notify_save_loaded) };
	};
	// The report that is one refusal too many: the sender goes, with a line saying why.
	auto const last_report = [&](joined_peer& sender, dcon::nation_id source) {
		post_tick(host);
		(void)received(host, player, command_type::advance_tick);
		testing::internal::CaptureStderr();
		sender.peer.send_record(oos(source));
		EXPECT_TRUE(sender.peer.closed_by_host(host));
		auto const line = testing::internal::GetCapturedStderr();
		EXPECT_NE(line.find("is dropped: 3 out-of-sync reports in a row were refused"), std::string::npos) << line;
		EXPECT_EQ(sender.slot(host), nullptr);
	};
	static_assert(network::max_refused_oos_reports == 3);

	for(int i = 0; i + 1 < network::max_refused_oos_reports; ++i) {
		SCOPED_TRACE(i);
		auto const seen = report_round(observer, dcon::nation_id{});
		EXPECT_EQ(seen.relayed, 0u);
		EXPECT_EQ(seen.resyncs, 0u);
	}
	last_report(observer, dcon::nation_id{});

	// The player's first report resyncs; the next, a day later, is held.
	auto seen = report_round(player, nation(1));
	EXPECT_EQ(seen.relayed, 1u);
	EXPECT_EQ(seen.resyncs, 1u);
	seen = report_round(player, nation(1));
	EXPECT_EQ(seen.relayed, 0u);
	EXPECT_EQ(seen.resyncs, 0u);
	// A day short of the spacing it is still held; once the spacing has passed it goes.
	auto const relayed_on = host.s().current_date + (-1);
	host.s().current_date = relayed_on + (network::oos_report_spacing_days - 2);
	post_tick(host); // to the last day of the spacing
	auto items = received(host, player, command_type::advance_tick);
	EXPECT_EQ(count_of(items, command_type::notify_player_oos), 0u);
	post_tick(host);
	items = received(host, player, command_type::notify_save_loaded);
	EXPECT_EQ(count_of(items, command_type::notify_player_oos), 1u);
	EXPECT_EQ(count_of(items, command_type::notify_save_loaded), 1u);

	// Reports again and again within the new spacing: refused, and the player goes at the third.
	for(int i = 0; i + 1 < network::max_refused_oos_reports; ++i) {
		SCOPED_TRACE(i);
		seen = report_round(player, nation(1));
		EXPECT_EQ(seen.relayed, 0u);
		EXPECT_EQ(seen.resyncs, 0u);
	}
	last_report(player, nation(1));
	// The drops hit the senders alone.
	for(auto& o : others)
		EXPECT_NE(o->slot(host), nullptr);
}

TEST(hostile_net, a_peer_that_left_its_nation_to_the_computer_commands_it_no_more) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	joined_peer a(host, "Anna");
	joined_peer b(host, "Bert");
	ASSERT_TRUE(a.ok);
	ASSERT_TRUE(b.ok);
	ASSERT_EQ(a.hs.nation(), nation(1));
	auto const bs = b.hs.nation(); // the ranks after the first join's reload decide which
	ASSERT_TRUE(bs);
	auto& education = host.s().container.nation.education_spending;
	int8_t const before = education[nation(1)];
	command::budget_settings_data budget{};
	budget.education_spending = int8_t(before == 10 ? 20 : 10);
	auto const order = command::make_record(command_type::change_budget_settings, nation(1), budget);

	// The leave notice and an order behind it, in one piece: both pass when read, and the order is
	// refused when relayed, the nation no longer being the sender's.
	std::vector<uint8_t> both;
	auto const leave = command::make_record(command_type::notify_player_leaves, nation(1), command::player_leaves_data{ 1 });
	both.insert(both.end(), reinterpret_cast<uint8_t const*>(&leave), reinterpret_cast<uint8_t const*>(&leave) + 5);
	both.insert(both.end(), reinterpret_cast<uint8_t const*>(&order),
		reinterpret_cast<uint8_t const*>(&order) + command::wire_size(order.type));
	a.peer.send_bytes(both.data(), both.size());
	ASSERT_TRUE(pump({ &host }, [&] { return !host.s().container.nation.is_player_controlled.get(nation(1)); }));
	EXPECT_FALSE(a.slot(host)->playing_as);
	EXPECT_EQ(education[nation(1)], before);

	// Another peer takes the nation; the first one's orders for it are refused as they arrive.
	b.peer.send_record(command::make_record(command_type::notify_player_picks_nation, bs, command::nation_target_data{ nation(1) }));
	ASSERT_TRUE(pump({ &host }, [&] { return b.slot(host)->playing_as == nation(1); }));
	a.peer.send_record(order);
	a.peer.send_record(chat(dcon::nation_id{}, "end")); // an observer may still chat
	ASSERT_TRUE(read_until_chats(host, 1));
	auto const at_b = received(host, b, command_type::chat_message);
	ASSERT_EQ(count_of(at_b, command_type::chat_message), 1u);
	EXPECT_EQ(count_of(at_b, command_type::change_budget_settings), 0u);
	EXPECT_EQ(education[nation(1)], before);

	// The nation's new player commands it.
	b.peer.send_record(command::make_record(command_type::change_budget_settings, nation(1), budget));
	ASSERT_TRUE(pump({ &host }, [&] { return education[nation(1)] != before; }));
}

TEST(hostile_net, one_address_holding_its_waiting_slots_keeps_no_newcomer_out) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	// As many idle connections as there are waiting slots in all, from one address.
	std::vector<std::unique_ptr<raw_peer>> idle;
	for(size_t i = 0; i < network::max_unauthenticated_slots; ++i)
		idle.push_back(std::make_unique<raw_peer>(host.nd().port, "127.0.0.9"));
	for(int i = 0; i < 40; ++i)
		network::send_and_receive_commands(host.s());
	EXPECT_EQ(used_slots(host.nd()), network::max_unauthenticated_per_address);
	joined_peer newcomer(host, "New", "pw", "127.0.0.10");
	EXPECT_TRUE(newcomer.ok);
}

TEST(hostile_net, parallel_connections_of_one_address_get_one_password_guess_per_wait) {
	struct guess_case {
		char const* later_guesses;
		char const* why;
	};
	guess_case const cases[] = {
		{ "pw", "the right password behind a wrong one waits out the refusal" },
		{ "wrong", "wrong ones behind the first are not counted as guesses" },
	};
	for(auto const& c : cases) {
		join_test::temp_home home;
		machine host;
		start_host(host, "pw");
		host.nd().backoff_unit_ms = 60'000;
		// Every connection is open, with its server handshake read, before any guess.
		std::vector<std::unique_ptr<raw_peer>> peers;
		for(size_t i = 0; i < network::max_unauthenticated_per_address; ++i) {
			peers.push_back(std::make_unique<raw_peer>(host.nd().port, "127.0.0.7"));
			server_handshake hs;
			ASSERT_TRUE(peers.back()->read_exact(host, hs.bytes.data(), hs.bytes.size())) << c.why;
		}
		peers[0]->send_handshake("x", "wrong");
		ASSERT_TRUE(pump({ &host }, [&] { return host.nd().failed_logins.size() == 1; })) << c.why;
		for(size_t i = 1; i < peers.size(); ++i)
			peers[i]->send_handshake("x", c.later_guesses);
		for(auto& p : peers)
			EXPECT_TRUE(p->closed_by_host(host)) << c.why;
		EXPECT_EQ(used_slots(host.nd()), 0u) << c.why;
		ASSERT_EQ(host.nd().failed_logins.size(), 1u) << c.why;
		EXPECT_EQ(host.nd().failed_logins[0].count, 1u) << c.why;
		EXPECT_FALSE(host.s().container.nation.is_player_controlled.get(nation(1))) << c.why;
	}
}

TEST(hostile_net, a_newcomer_from_the_address_of_a_held_seat_joins_and_the_seat_goes_back_to_its_player) {
	join_test::temp_home home;
	machine host;
	start_host(host, "pw");
	auto const in_step = [&](machine& client) {
		auto const* slot = std::find_if(host.nd().clients.begin(), host.nd().clients.end(),
			[&](auto const& c) { return c.socket_fd >= 0 && c.handshake == 0 && c.playing_as == client.s().local_player_nation; });
		return client.nd().handshake == 0 && !client.nd().save_stream && slot != host.nd().clients.end()
			&& slot->send_buffer.empty() && network::state_checksum(client.s()) == network::state_checksum(host.s());
	};
	{
		machine anna;
		start_client(anna, host, "Anna", "pw");
		ASSERT_TRUE(pump({ &host, &anna }, [&] { return in_step(anna); }));
		EXPECT_EQ(anna.s().local_player_nation, nation(1));
		network::finish(anna.s(), false); // dropped, not leaving: the seat is held
	}
	ASSERT_TRUE(pump({ &host }, [&] { return used_slots(host.nd()) == 0 && host.s().game_thread_commands.empty(); }));
	ASSERT_EQ(host.nd().held_seats.size(), 1u);

	// Someone else from that address plays a nation of its own.
	machine bert;
	start_client(bert, host, "Bert", "pw");
	ASSERT_TRUE(pump({ &host, &bert }, [&] { return in_step(bert); }));
	EXPECT_EQ(bert.nd().finished, 0);
	auto const bs = bert.s().local_player_nation;
	EXPECT_TRUE(bs && bs != nation(1));
	ASSERT_EQ(host.nd().held_seats.size(), 1u);

	// The player comes back: offered a free nation, then moved to its own.
	machine back;
	start_client(back, host, "Anna", "pw");
	ASSERT_TRUE(pump({ &host, &back, &bert }, [&] { return in_step(back) && in_step(bert); }));
	EXPECT_EQ(back.nd().finished, 0);
	EXPECT_EQ(back.s().local_player_nation, nation(1));
	EXPECT_TRUE(host.nd().held_seats.empty());
	for(auto* m : { &host, &back, &bert }) {
		auto const& pc = m->s().container.nation.is_player_controlled;
		EXPECT_TRUE(pc.get(nation(0)) && pc.get(nation(1)) && pc.get(bs));
		int32_t played = 0;
		for(int32_t i = 0; i < war_test::nation_count; ++i)
			played += pc.get(nation(i)) ? 1 : 0;
		EXPECT_EQ(played, 3); // the nation first offered went back to the computer
		EXPECT_EQ(command::player_name_text(m->s(), nation(1)), "Anna");
	}
	// Its commands are its own nation's.
	command::post::chat_message(back.s(), nation(1), "hello", dcon::nation_id{});
	ASSERT_TRUE(pump({ &host, &back, &bert }, [&] {
		return std::any_of(bert.s().chat_messages.begin(), bert.s().chat_messages.end(),
			[](auto const& m) { return m.body == "hello" && m.source == nation(1); });
	}));
}

} // namespace hostile_net_test
