// The state checksum, the save stream's checks, joins and the pending load.
#include <gtest/gtest.h>
#include "core/network/network_state.hpp"
#include "core/threads.hpp"

#include <zstd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "serialization/compressed_section.hpp"
#include "serialization/checksum.hpp"
#include "serialization/file_headers.hpp"
#include "platform/user_folders.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/network/join_fixture.hpp"
#include "core/interface/interface_members.hpp"
#include "platform/file_system.hpp"
#include "tests/serialization/zero_frame.hpp"

namespace save_stream_test {

namespace {

using namespace join_test;
using command::command_type;

TEST(state_checksum, equal_states_agree_and_one_changed_value_differs) {
	war_test::world a;
	war_test::world b;
	auto const before = network::state_checksum(*a.ws);
	EXPECT_FALSE(network::is_zero(before));
	EXPECT_EQ(before, network::state_checksum(*b.ws));

	a.ws->container.nation.poor_tax[nation(1)] = 7;
	auto const changed = network::state_checksum(*a.ws);
	EXPECT_NE(before, changed);
	// Values outside the save mask do not count: player control is each machine's own.
	b.ws->container.nation.poor_tax[nation(1)] = 7;
	b.ws->container.nation.is_player_controlled.set(nation(2), true);
	EXPECT_EQ(changed, network::state_checksum(*b.ws));
}

// The saved state outside the container counts as the save writes it; what each machine keeps of
// its own (its nation, its player's histories) does not.
TEST(state_checksum, covers_the_saved_members_every_machine_holds_alike) {
	struct change {
		char const* what;
		void (*apply)(sys::state&);
		bool counts;
	};
	change const cases[] = {
		{ "date", [](sys::state& s) { s.current_date += 1; }, true },
		{ "seed", [](sys::state& s) { s.game_seed ^= 1; }, true },
		{ "pending national event", [](sys::state& s) { s.pending_national_events.push_back({}); }, true },
		{ "pending provincial event's date",
			[](sys::state& s) {
				s.pending_provincial_events.push_back({});
				s.pending_provincial_events.back().date = sys::date(9);
			},
			true },
		{ "pending free national event", [](sys::state& s) { s.pending_free_national_events.push_back({}); }, true },
		{ "pending free provincial event", [](sys::state& s) { s.pending_free_provincial_events.push_back({}); }, true },
		{ "scheduled national event", [](sys::state& s) { s.scheduled_national_events.push_back({}); }, true },
		{ "pending request", [](sys::state& s) { s.pending_diplomatic_messages[2].kind = diplomatic_message::type(2); }, true },
		{ "unit name", [](sys::state& s) { (void)s.add_unit_name("Ney"); }, true },
		{ "local nation", [](sys::state& s) { s.local_player_nation = nation(3); }, false },
		{ "player's stockpile history", [](sys::state& s) { s.player_stockpile_history.fill(5.0f); }, false },
		{ "player's population history", [](sys::state& s) { s.player_demographics_history.fill(5.0f); }, false },
	};
	for(auto const& c : cases) {
		war_test::world a;
		auto const before = network::state_checksum(*a.ws);
		c.apply(*a.ws);
		EXPECT_EQ(network::state_checksum(*a.ws) != before, c.counts) << c.what;
	}
}

TEST(save_stream, prepared_stream_loads_into_a_client_with_the_hosts_checksum) {
	auto const host_world = settled_world();
	auto& host = *host_world;
	war_test::world client;
	make_host(*host.ws, nation(0));
	make_client(*client.ws, nation(1));
	host.ws->container.nation.poor_tax[nation(2)] = 11;
	host.ws->container.nation.is_player_controlled.set(nation(4), true);

	ASSERT_TRUE(network::prepare_save_for_transfer(*host.ws));
	auto& nd = host.ws->network_data;
	ASSERT_GE(nd.current_save_length, 8u);
	uint32_t c = 0;
	std::memcpy(&c, nd.current_save_buffer.data(), 4);
	EXPECT_EQ(c + 8, nd.current_save_length);
	EXPECT_EQ(nd.current_save_checksum, network::state_checksum(*host.ws));
	EXPECT_EQ(host.ws->local_player_nation, nation(0)); // written as none, then put back

	auto& cd = client.ws->network_data;
	cd.save_data.assign(nd.current_save_buffer.begin(), nd.current_save_buffer.begin() + nd.current_save_length);
	cd.save_stream = 1;
	ASSERT_TRUE(network::client_load_received_save(*client.ws));
	EXPECT_EQ(network::state_checksum(*client.ws), nd.current_save_checksum);
	EXPECT_EQ(client.ws->container.nation.poor_tax[nation(2)], 11);
	// The client keeps its own nation and its own view of who plays.
	EXPECT_EQ(client.ws->local_player_nation, nation(1));
	EXPECT_TRUE(client.ws->container.nation.is_player_controlled.get(nation(1)));
	EXPECT_FALSE(client.ws->container.nation.is_player_controlled.get(nation(4)));
	EXPECT_EQ(cd.save_stream, 0);
	EXPECT_TRUE(cd.save_data.empty());
	EXPECT_EQ(client.ws->current_scene.id, ui::scene_id::nation_picking);
}

// The stream a host sends is the section it writes now: the same bytes again while the state has
// not changed, and a stream of the new section as soon as anything saved has.
TEST(save_stream, holds_the_section_of_the_state_as_it_is_at_each_preparation) {
	auto const host_world = settled_world();
	auto& s = *host_world->ws;
	make_host(s, nation(0));
	auto const stream_now = [&] {
		EXPECT_TRUE(network::prepare_save_for_transfer(s));
		auto const& nd = s.network_data;
		return std::vector<uint8_t>(nd.current_save_buffer.begin(), nd.current_save_buffer.begin() + nd.current_save_length);
	};
	auto const section_now = [&] {
		auto const local = s.local_player_nation;
		s.local_player_nation = dcon::nation_id{};
		std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
		out.resize(size_t(sys::write_save_section(out.data(), s) - out.data()));
		s.local_player_nation = local;
		return out;
	};
	auto const first = stream_now();
	EXPECT_EQ(stream_now(), first) << "an unchanged state";

	auto const tax = s.container.nation.poor_tax[nation(2)];
	s.container.nation.poor_tax[nation(2)] = int8_t(tax + 3);
	auto const changed = stream_now();
	EXPECT_NE(changed, first);
	std::vector<uint8_t> back;
	ASSERT_TRUE(network::decode_save_stream(changed.data(), changed.size(), back));
	EXPECT_EQ(back, section_now()) << "the stream of a changed state holds the section as it is now";
	EXPECT_EQ(s.network_data.current_save_checksum, network::state_checksum(s));

	s.container.nation.poor_tax[nation(2)] = tax;
	EXPECT_EQ(stream_now(), first) << "the same state compresses to the same stream";
}

// A stream of [c][r][frame] with the sizes written as given.
std::vector<uint8_t> stream_of(std::vector<uint8_t> const& frame, uint32_t c, uint32_t r) {
	std::vector<uint8_t> out(8 + frame.size());
	std::memcpy(out.data(), &c, 4);
	std::memcpy(out.data() + 4, &r, 4);
	if(!frame.empty())
		std::memcpy(out.data() + 8, frame.data(), frame.size());
	return out;
}

std::vector<uint8_t> frame_of(std::vector<uint8_t> const& raw) {
	std::vector<uint8_t> f(ZSTD_compressBound(raw.size()));
	auto const n = ZSTD_compress(f.data(), f.size(), raw.data(), raw.size(), 3);
	f.resize(n);
	return f;
}

TEST(save_stream, hostile_streams_are_refused_and_leave_the_state_untouched) {
	war_test::world host;
	make_host(*host.ws, nation(0));
	host.ws->container.nation.poor_tax[nation(2)] = 11;
	ASSERT_TRUE(network::prepare_save_for_transfer(*host.ws));
	auto const& nd = host.ws->network_data;
	std::vector<uint8_t> const good(nd.current_save_buffer.begin(), nd.current_save_buffer.begin() + nd.current_save_length);
	uint32_t c = 0;
	uint32_t r = 0;
	std::memcpy(&c, good.data(), 4);
	std::memcpy(&r, good.data() + 4, 4);
	std::vector<uint8_t> const frame(good.begin() + 8, good.end());

	// A sound stream of a state whose unit name table lost its last NUL: the names would be read
	// past the table.
	std::vector<uint8_t> unterminated_names;
	{
		war_test::world damaged;
		make_host(*damaged.ws, nation(0));
		(void)damaged.ws->add_unit_name("Ney");
		damaged.ws->unit_names.text.pop_back();
		ASSERT_TRUE(network::prepare_save_for_transfer(*damaged.ws));
		auto const& dd = damaged.ws->network_data;
		unterminated_names.assign(dd.current_save_buffer.begin(), dd.current_save_buffer.begin() + dd.current_save_length);
	}
	auto corrupt = good;
	corrupt[8 + corrupt.size() / 2 - 4] ^= 0xFF;
	auto const garbage_raw = std::vector<uint8_t>(4096, 0xAB);

	struct hostile {
		char const* what;
		std::vector<uint8_t> bytes;
	};
	std::vector<hostile> const cases = {
		{ "empty", {} },
		{ "seven bytes", std::vector<uint8_t>(good.begin(), good.begin() + 7) },
		{ "c longer than the rest", stream_of(frame, c + 1, r) },
		{ "c shorter than the rest", stream_of(frame, c - 1, r) },
		{ "r zero", stream_of(frame, c, 0) },
		{ "r 2^31", stream_of(frame, c, 0x8000'0000u) },
		{ "r above the frame's content size", stream_of(frame, c, r + 1) },
		{ "r below the frame's content size", stream_of(frame, c, r - 1) },
		{ "corrupt frame", corrupt },
		{ "garbage section", stream_of(frame_of(garbage_raw), uint32_t(frame_of(garbage_raw).size()), 4096) },
		{ "unit name table without its last NUL", unterminated_names },
	};
	for(auto const& h : cases) {
		SCOPED_TRACE(h.what);
		war_test::world client;
		make_client(*client.ws, nation(1));
		auto const before = network::state_checksum(*client.ws);
		auto& cd = client.ws->network_data;
		cd.save_data = h.bytes;
		cd.save_stream = 1;
		EXPECT_FALSE(network::client_load_received_save(*client.ws));
		EXPECT_EQ(network::state_checksum(*client.ws), before);
		EXPECT_EQ(client.ws->local_player_nation, nation(1));
		EXPECT_TRUE(client.ws->container.nation.is_player_controlled.get(nation(1)));
		// The clock stops for good: the state is not the host's.
		EXPECT_EQ(client.ws->current_scene.id, ui::scene_id::game_over);
		EXPECT_EQ(cd.save_stream, 0);
	}
}

// A host's stream of a few kilobytes whose frame holds 256 MiB of zeros: the client follows the
// section while it is decompressed and refuses it within a few chunks of room.
TEST(save_stream, a_stream_stating_256_mib_of_zeros_is_refused_within_a_few_chunks) {
	constexpr uint32_t stated = 1u << 28;
	auto const stream = stream_test::section_around(stream_test::zero_frame(stated), stated);
	ASSERT_LT(stream.size(), 64u * 1024u);
	war_test::world client;
	make_client(*client.ws, nation(1));
	client.ws->current_scene.id = ui::scene_id::in_game;
	auto const before = network::state_checksum(*client.ws);
	client.ws->network_data.save_data = stream;
	sys::reset_largest_section_room();
	EXPECT_FALSE(network::client_load_received_save(*client.ws));
	EXPECT_EQ(network::state_checksum(*client.ws), before);
	EXPECT_LE(sys::largest_section_room(), 4 * sys::section_chunk_bytes);
	EXPECT_GT(sys::largest_section_room(), 0u);
}

// A notify_save_loaded as it arrives, announcing `length` stream bytes.
void receive_save_loaded(sys::state& s, uint32_t length) {
	auto& nd = s.network_data;
	nd.recv_buffer = {};
	nd.recv_buffer[0] = uint8_t(command_type::notify_save_loaded);
	std::memcpy(nd.recv_buffer.data() + 4 + 64, &length, 4);
}

TEST(save_stream, announced_length_limit_and_minimum) {
	war_test::world client;
	make_client(*client.ws, nation(1));
	auto& cd = client.ws->network_data;
	struct length_case {
		uint32_t length;
		bool accepted;
		char const* refusal; // the popup's text, which names nothing of an earlier socket read
	};
	length_case const cases[] = {
		{ 31'999'999, true, "" },
		{ 32'000'000, false, "Network save stream too big: 32000000" },
		{ 0xFFFF'FFFF, false, "Network save stream too big: 4294967295" },
		{ 7, false, "Network save stream too short: 7" },
		{ 0, false, "Network save stream too short: 0" },
		{ 8, true, "" },
	};
	auto& popup = client.ws->ui_data;
	for(auto const& [length, accepted, refusal] : cases) {
		SCOPED_TRACE(length);
		cd.save_stream = 0;
		cd.save_data.clear();
		popup.popup_pending = false;
		popup.popup_text.clear();
		receive_save_loaded(*client.ws, length);
		errno = EAGAIN; // as the last non-blocking read of the record left it
		testing::internal::CaptureStderr();
		EXPECT_EQ(network::client_handle_message(*client.ws), accepted);
		(void)testing::internal::GetCapturedStderr();
		EXPECT_EQ(cd.save_stream, accepted ? 1 : 0);
		EXPECT_EQ(cd.save_data.size(), accepted ? length : 0u);
		EXPECT_EQ(popup.popup_text, refusal);
	}
}

TEST(save_stream, bytes_past_the_wire_size_are_not_read) {
	war_test::world client;
	make_client(*client.ws, nation(1));
	client.ws->network_state_checksum.fill(0x55);
	auto& nd = client.ws->network_data;
	nd.recv_buffer.fill(0xEE); // stale bytes of an earlier record
	nd.recv_buffer[0] = uint8_t(command_type::notify_reload);
	nd.recv_buffer[1] = 0;
	nd.recv_buffer[2] = 0;
	nd.recv_buffer[3] = 0;
	nd.recv_buffer[4] = 0;
	ASSERT_TRUE(network::client_handle_message(*client.ws));
	EXPECT_TRUE(network::is_zero(client.ws->network_state_checksum));
}

TEST(join, running_game_join_reloads_host_and_every_client_to_one_state) {
	temp_home home;
	war_test::world host;
	war_test::world old_client;
	war_test::world newcomer;
	make_host(*host.ws, nation(0));
	make_client(*old_client.ws, nation(1));
	for(auto* s : { host.ws.get(), old_client.ws.get(), newcomer.ws.get() }) {
		s->current_scene.id = ui::scene_id::in_game;
		s->container.nation.is_player_controlled.set(nation(1), true);
	}
	// The old client heard of the host's player when it joined.
	old_client.ws->container.nation.is_player_controlled.set(nation(0), true);
	host.ws->network_data.is_new_game = 0;
	host.ws->network_data.player_names[nation(0)] = name_of("Host");
	host.ws->network_data.player_names[nation(1)] = name_of("Old");
	auto& old_slot = joined_slot(*host.ws, 0, nation(1), "Old");
	auto& new_slot = joined_slot(*host.ws, 1, nation(2), "New Player");
	make_client(*newcomer.ws, nation(2));
	host.ws->console_cheats.instant_army = 1;
	host.ws->console_cheats.instant_research_nations = { nation(3) };
	// A day the host ran while the newcomer's handshake was pending: its tick is queued for the
	// newcomer, but the state already holds it.
	host.ws->container.nation.poor_tax[nation(4)] = 9;
	auto tick = command::make_record(command_type::advance_tick, nation(0));
	new_slot.send_buffer.assign(reinterpret_cast<uint8_t const*>(&tick), reinterpret_cast<uint8_t const*>(&tick) + 72);

	ASSERT_TRUE(network::send_state_to_joining_client(*host.ws, 1));

	auto const items = split_wire(new_slot.send_buffer);
	std::vector<uint8_t> types;
	for(auto const& it : items)
		types.push_back(it.record.type);
	std::vector<uint8_t> const expected = { 109, 109, 109, 113, 112, 149, 147 };
	EXPECT_EQ(types, expected); // no tick behind the state
	ASSERT_EQ(items.size(), expected.size());
	EXPECT_EQ(items[0].record.source, nation(0));
	EXPECT_EQ(items[1].record.source, nation(1));
	EXPECT_EQ(items[2].record.source, nation(2));
	EXPECT_EQ(0, std::memcmp(items[2].record.data.data(), "New", 3));
	EXPECT_EQ(items[6].record.source, nation(3));
	// The joiner's nation is a player's everywhere, and its name came from its handshake.
	EXPECT_TRUE(host.ws->container.nation.is_player_controlled.get(nation(2)));
	EXPECT_EQ(command::player_name_text(*host.ws, nation(2)), "New");
	EXPECT_EQ(host.ws->current_scene.id, ui::scene_id::in_game);
	EXPECT_EQ(host.ws->local_player_nation, nation(0));

	// The old client gets the newcomer's join, the start and the stream, but not the players it knows
	// nor the newcomer's switches.
	std::vector<uint8_t> old_types;
	for(auto const& it : split_wire(old_slot.send_buffer))
		old_types.push_back(it.record.type);
	EXPECT_EQ(old_types, (std::vector<uint8_t>{ 109, 113, 112 }));

	newcomer.ws->network_data.hearing_roster = 1; // as its handshake left it
	ASSERT_TRUE(feed_client(*newcomer.ws, new_slot.send_buffer));
	ASSERT_TRUE(feed_client(*old_client.ws, old_slot.send_buffer));
	auto const host_sum = network::state_checksum(*host.ws);
	EXPECT_EQ(network::state_checksum(*newcomer.ws), host_sum);
	EXPECT_EQ(network::state_checksum(*old_client.ws), host_sum);
	EXPECT_EQ(newcomer.ws->network_state_checksum, host.ws->network_data.current_save_checksum);
	EXPECT_EQ(newcomer.ws->container.nation.poor_tax[nation(4)], 9);
	// The switches that game rules read reach the joiner as the host has them.
	EXPECT_EQ(newcomer.ws->console_cheats.instant_army, 1);
	EXPECT_EQ(newcomer.ws->console_cheats.instant_research_nations, (std::vector<dcon::nation_id>{ nation(3) }));
	for(auto* s : { host.ws.get(), old_client.ws.get(), newcomer.ws.get() }) {
		for(int i : { 0, 1, 2 })
			EXPECT_TRUE(s->container.nation.is_player_controlled.get(nation(i))) << i;
		EXPECT_EQ(s->game_started, 1);
	}
	EXPECT_EQ(newcomer.ws->local_player_nation, nation(2));
	EXPECT_EQ(old_client.ws->local_player_nation, nation(1));
	// One join line on every machine: the newcomer's.
	for(auto* s : { host.ws.get(), old_client.ws.get(), newcomer.ws.get() }) {
		std::vector<dcon::nation_id> joined;
		for(auto const& m : s->chat_messages)
			if(m.source && m.body == "chat_player_joins")
				joined.push_back(m.source);
		EXPECT_EQ(joined, (std::vector<dcon::nation_id>{ nation(2) }));
	}
}

TEST(join, lobby_join_of_an_unchanged_scenario_gets_notices_then_what_was_broadcast) {
	war_test::world host;
	make_host(*host.ws, nation(0));
	host.ws->network_data.player_names[nation(0)] = name_of("Host");
	auto& other = joined_slot(*host.ws, 0, nation(1), "Other");
	host.ws->container.nation.is_player_controlled.set(nation(1), true);
	host.ws->network_data.player_names[nation(1)] = name_of("Other");
	auto& slot = joined_slot(*host.ws, 1, nation(3), "Third");
	auto chat = command::make_record(command_type::chat_message, nation(1));
	slot.send_buffer.assign(reinterpret_cast<uint8_t const*>(&chat), reinterpret_cast<uint8_t const*>(&chat) + 48);

	ASSERT_TRUE(network::send_state_to_joining_client(*host.ws, 1));

	std::vector<uint8_t> types;
	for(auto const& it : split_wire(slot.send_buffer))
		types.push_back(it.record.type);
	EXPECT_EQ(types, (std::vector<uint8_t>{ 109, 109, 109, 121 })); // no stream
	std::vector<uint8_t> other_types;
	for(auto const& it : split_wire(other.send_buffer))
		other_types.push_back(it.record.type);
	EXPECT_EQ(other_types, (std::vector<uint8_t>{ 109 })); // only the newcomer's notice
	EXPECT_TRUE(host.ws->container.nation.is_player_controlled.get(nation(3)));
}

TEST(join, lobby_join_after_a_load_gets_the_prepared_stream_for_itself_only) {
	auto const host_world = settled_world();
	auto& host = *host_world;
	war_test::world client;
	make_host(*host.ws, nation(0));
	host.ws->container.nation.poor_tax[nation(2)] = 5;
	host.ws->network_data.is_new_game = 0;
	ASSERT_TRUE(network::prepare_save_for_transfer(*host.ws));
	auto& other = joined_slot(*host.ws, 0, nation(1), "Other");
	auto& slot = joined_slot(*host.ws, 1, nation(3), "Third");
	ASSERT_TRUE(network::send_state_to_joining_client(*host.ws, 1));

	auto const items = split_wire(slot.send_buffer);
	ASSERT_FALSE(items.empty());
	EXPECT_EQ(items[0].record.type, 112);
	dcon::nation_id target;
	std::memcpy(&target, items[0].record.data.data() + 68, 2);
	EXPECT_EQ(target, nation(3));
	for(auto const& it : split_wire(other.send_buffer))
		EXPECT_NE(it.record.type, 112);

	make_client(*client.ws, nation(3));
	ASSERT_TRUE(feed_client(*client.ws, slot.send_buffer));
	EXPECT_EQ(network::state_checksum(*client.ws), network::state_checksum(*host.ws));
}

TEST(join, lobby_join_with_no_stream_after_the_start_gets_a_fresh_one) {
	war_test::world host;
	war_test::world client;
	make_host(*host.ws, nation(0));
	host.ws->container.nation.poor_tax[nation(2)] = 5;
	host.ws->network_data.is_new_game = 0; // a started game went back to the lobby: no stream kept
	auto& slot = joined_slot(*host.ws, 1, nation(3), "Third");
	ASSERT_TRUE(network::send_state_to_joining_client(*host.ws, 1));
	auto const items = split_wire(slot.send_buffer);
	ASSERT_FALSE(items.empty());
	EXPECT_EQ(items[0].record.type, 112);
	EXPECT_GE(items[0].stream.size(), 8u);
	make_client(*client.ws, nation(3));
	ASSERT_TRUE(feed_client(*client.ws, slot.send_buffer));
	EXPECT_EQ(network::state_checksum(*client.ws), network::state_checksum(*host.ws));
}

// A host whose state every load would refuse (here a waiting event whose slot names no nation)
// turns the newcomer away, in a running game and in the lobby of a started one: nothing is queued
// for it, nothing of the join reaches the other clients or runs on the host, and the host's state
// is what it was.
TEST(join, a_host_that_cannot_send_its_state_refuses_the_join_and_changes_nothing) {
	for(auto const scene : { ui::scene_id::in_game, ui::scene_id::nation_picking }) {
		SCOPED_TRACE(int(scene));
		war_test::world host;
		make_host(*host.ws, nation(0));
		host.ws->current_scene.id = scene;
		host.ws->network_data.is_new_game = 0;
		host.ws->network_data.player_names[nation(0)] = name_of("Host");
		event::scheduled_provincial_event bad{};
		bad.e = host.ws->container.provincial_event_size() > 0 ? dcon::provincial_event_id(1)
			: host.ws->container.create_provincial_event();
		ASSERT_TRUE(bad.e);
		bad.p = dcon::province_id::from_index(0);
		bad.from_slot = int32_t(host.ws->container.nation_size()) + 7;
		bad.ft = event::slot_type::nation;
		bad.date = host.ws->current_date + 3;
		host.ws->scheduled_provincial_events.push_back(bad);
		auto& other = joined_slot(*host.ws, 0, nation(1), "Other");
		host.ws->container.nation.is_player_controlled.set(nation(1), true);
		auto& slot = joined_slot(*host.ws, 1, nation(3), "Third");
		auto chat = command::make_record(command_type::chat_message, nation(1));
		slot.send_buffer.assign(reinterpret_cast<uint8_t const*>(&chat), reinterpret_cast<uint8_t const*>(&chat) + 48);
		auto const before = network::state_checksum(*host.ws);

		EXPECT_FALSE(network::send_state_to_joining_client(*host.ws, 1));
		EXPECT_TRUE(slot.send_buffer.empty());
		EXPECT_TRUE(other.send_buffer.empty());
		EXPECT_FALSE(host.ws->container.nation.is_player_controlled.get(nation(3)));
		EXPECT_EQ(network::state_checksum(*host.ws), before);
		EXPECT_EQ(host.ws->network_data.current_save_length, 0u);
		EXPECT_EQ(host.ws->current_scene.id, scene);
	}
}

TEST(join, a_join_announces_every_played_nation_and_never_nation_zero) {
	war_test::world host;
	make_host(*host.ws, dcon::nation_id{}); // a headless host plays no nation
	host.ws->current_scene.id = ui::scene_id::in_game;
	host.ws->container.nation.is_player_controlled.set(nation(1), true); // a held seat
	host.ws->network_data.player_names[nation(1)] = name_of("Away");
	auto& slot = joined_slot(*host.ws, 0, dcon::nation_id{}, "Watcher");
	ASSERT_TRUE(network::send_state_to_joining_client(*host.ws, 0));
	std::vector<dcon::nation_id> announced;
	for(auto const& it : split_wire(slot.send_buffer))
		if(it.record.type == 109)
			announced.push_back(it.record.source);
	EXPECT_EQ(announced, (std::vector<dcon::nation_id>{ nation(1) }));
	EXPECT_FALSE(host.ws->container.nation.is_player_controlled.get(dcon::nation_id{}));
}

TEST(resync, host_reloads_itself_and_sends_the_stream_to_every_joined_slot) {
	war_test::world host;
	war_test::world client;
	make_host(*host.ws, nation(0));
	host.ws->network_data.out_of_sync = 1;
	host.ws->container.nation.poor_tax[nation(2)] = 3;
	auto& slot = joined_slot(*host.ws, 0, nation(1), "A");
	auto& pending = host.ws->network_data.clients[1];
	pending.socket_fd = 200; // still in its handshake
	network::resync_clients(*host.ws);
	EXPECT_TRUE(pending.send_buffer.empty());
	auto const items = split_wire(slot.send_buffer);
	ASSERT_EQ(items.size(), 1u);
	EXPECT_EQ(items[0].record.type, 112);
	EXPECT_EQ(host.ws->network_data.out_of_sync, 0);
	make_client(*client.ws, nation(1));
	client.ws->network_data.out_of_sync = 1;
	client.ws->network_data.reported_oos = 1;
	ASSERT_TRUE(feed_client(*client.ws, slot.send_buffer));
	EXPECT_EQ(client.ws->network_data.out_of_sync, 0);
	EXPECT_EQ(client.ws->network_data.reported_oos, 0);
	EXPECT_EQ(network::state_checksum(*client.ws), network::state_checksum(*host.ws));
}

TEST(pending_load, request_byte_protocol) {
	war_test::world w;
	auto& s = *w.ws;
	EXPECT_TRUE(network::request_pending_load(s, "first.bin", false));
	EXPECT_EQ(s.pending_load.load(), sys::load_request::requested);
	// One load is queued: a second request is refused and changes nothing.
	EXPECT_FALSE(network::request_pending_load(s, "second.bin", true));
	EXPECT_EQ(s.pending_load_path, "first.bin");
	EXPECT_EQ(s.pending_load_is_scenario, 0);
	// While the game thread replaces the state (2), a request is taken and stays queued after it.
	s.pending_load.store(sys::load_request::replacing);
	EXPECT_TRUE(network::request_pending_load(s, "third.bin", true));
	EXPECT_EQ(s.pending_load.load(), sys::load_request::requested);
	EXPECT_EQ(s.pending_load_path, "third.bin");
	EXPECT_EQ(s.pending_load_is_scenario, 1);
}

// The interface asks again and again while the game thread runs what it asked: every request
// taken runs exactly once, none is lost while a load is under way.
TEST(pending_load, no_request_is_lost_while_the_game_thread_loads) {
	temp_home home;
	war_test::world w;
	auto& s = *w.ws;
	constexpr int requests = 40;
	std::atomic<int> taken = 0;
	auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	std::thread ui([&] {
		while(taken.load() < requests && std::chrono::steady_clock::now() < deadline) {
			if(network::request_pending_load(s, "missing.bin", taken.load() % 2 == 0))
				taken.fetch_add(1);
			std::this_thread::yield();
		}
	});
	int ran = 0;
	while(std::chrono::steady_clock::now() < deadline && (taken.load() < requests || s.pending_load.load() != sys::load_request::idle)) {
		if(network::run_pending_load(s))
			++ran;
	}
	ui.join();
	ASSERT_EQ(taken.load(), requests) << "the requests were not all taken within 60 s";
	EXPECT_EQ(ran, requests);
	EXPECT_EQ(s.pending_load.load(), sys::load_request::idle);
}

TEST(pending_load, a_missing_save_leaves_the_game_as_it_was_and_idles_the_byte) {
	temp_home home;
	war_test::world w;
	auto& s = *w.ws;
	s.container.nation.poor_tax[nation(2)] = 4;
	auto const before = network::state_checksum(s);
	EXPECT_FALSE(network::run_pending_load(s)); // nothing asked
	ASSERT_TRUE(network::request_pending_load(s, "missing.bin", false));
	EXPECT_TRUE(network::run_pending_load(s));
	EXPECT_EQ(s.pending_load.load(), sys::load_request::idle);
	EXPECT_EQ(network::state_checksum(s), before);
	EXPECT_EQ(s.save_list_changed.load(), 1);
}

TEST(pending_load, a_save_file_replaces_the_state_and_a_host_streams_it) {
	temp_home home;
	auto const settled = settled_world();
	auto& w = *settled;
	auto& s = *w.ws;
	make_host(s, nation(0));
	auto& slot = joined_slot(s, 0, nation(1), "A");
	s.container.nation.poor_tax[nation(2)] = 4;
	std::vector<uint8_t> file;
	ASSERT_TRUE(sys::make_save_file(s, "x", 1, file));
	auto const saved = network::state_checksum(s);
	ASSERT_TRUE(fs::write_file(fs::save_games_folder(), "x.bin", reinterpret_cast<char const*>(file.data()), uint32_t(file.size())));
	s.container.nation.poor_tax[nation(2)] = 8;
	ASSERT_NE(network::state_checksum(s), saved);
	ASSERT_TRUE(network::request_pending_load(s, "x.bin", false));
	EXPECT_TRUE(network::run_pending_load(s));
	EXPECT_EQ(s.pending_load.load(), sys::load_request::idle);
	EXPECT_EQ(network::state_checksum(s), saved);
	EXPECT_EQ(s.network_data.is_new_game, 0);
	EXPECT_EQ(s.local_player_nation, nation(0));
	EXPECT_TRUE(s.container.nation.is_player_controlled.get(nation(0)));
	auto const items = split_wire(slot.send_buffer);
	ASSERT_EQ(items.size(), 1u);
	EXPECT_EQ(items[0].record.type, 112);
}

// A save made while nation 2 was played (its header names nation 2's identity), loaded while
// nation 1 is picked: in single player the holder of the saved identity becomes the player's
// nation, as a pick in the list makes it; a header naming no identity, or one past the table,
// keeps the pick; a host keeps its own nation (every machine keeps its own).
TEST(pending_load, a_single_player_load_plays_the_holder_of_the_saved_identity) {
	struct row {
		char const* what;
		sys::network_mode_type mode;
		int32_t picked; // -1: none
		int32_t tag;    // the header's identity: -1 as written
		int32_t expect; // -1: none
	};
	row const rows[] = {
		{"single player, nation 1 picked", sys::network_mode_type::single_player, 1, -1, 2},
		{"single player, nothing picked", sys::network_mode_type::single_player, -1, -1, 2},
		{"header without identity", sys::network_mode_type::single_player, 1, 0, 1},
		{"identity past the table", sys::network_mode_type::single_player, 1, 0xFFFF, 1},
		{"host", sys::network_mode_type::host, 0, -1, 0},
	};
	for(auto const& r : rows) {
		temp_home home;
		auto const settled = settled_world();
		auto& s = *settled->ws;
		auto& c = s.container;
		s.local_player_nation = nation(2);
		c.nation.is_player_controlled.set(nation(2), true);
		// A request waits for each of two nations: the load offers the one of the nation played.
		for(int32_t to : { 1, 2 }) {
			auto& m = s.pending_diplomatic_messages[size_t(to)];
			m = {};
			m.kind = diplomatic_message::type::alliance_request;
			m.from = nation(3);
			m.to = nation(to);
			m.when = s.current_date;
		}
		std::vector<uint8_t> file;
		ASSERT_TRUE(sys::make_save_file(s, "x", 1, file)) << r.what;
		if(r.tag >= 0) {
			sys::save_header h;
			std::vector<uint8_t> section;
			sys::checksum_key key;
			std::memcpy(key.data, s.scenario_checksum.data(), sizeof(key.data));
			ASSERT_TRUE(sys::parse_save_file(file.data(), file.size(), key, h, section)) << r.what;
			h.tag = uint16_t(r.tag);
			ASSERT_TRUE(sys::build_save_file(h, section.data(), section.size(), file)) << r.what;
		}
		ASSERT_TRUE(fs::write_file(fs::save_games_folder(), "x.bin", reinterpret_cast<char const*>(file.data()), uint32_t(file.size())));
		c.nation.is_player_controlled.set(nation(2), false);
		s.local_player_nation = r.picked >= 0 ? nation(r.picked) : dcon::nation_id{};
		if(r.picked >= 0)
			c.nation.is_player_controlled.set(nation(r.picked), true);
		s.network_mode = r.mode;
		ASSERT_TRUE(network::request_pending_load(s, "x.bin", false));
		ASSERT_TRUE(network::run_pending_load(s));
		ASSERT_EQ(s.loaded_save_file, "x.bin") << r.what;
		EXPECT_EQ(s.local_player_nation, r.expect >= 0 ? nation(r.expect) : dcon::nation_id{}) << r.what;
		if(r.expect >= 0) {
			EXPECT_TRUE(c.nation.is_player_controlled.get(nation(r.expect))) << r.what;
		}
		if(r.expect == 2) {
			EXPECT_FALSE(c.nation.is_player_controlled.get(nation(1))) << r.what << ": the pick before is let go";
		}
		std::vector<dcon::nation_id> offered;
		diplomatic_message::message m;
		while(s.diplomatic_request_queue.pop(m))
			offered.push_back(m.to);
		auto const expected = r.expect == 1 || r.expect == 2 ? std::vector<dcon::nation_id>{ nation(r.expect) }
																												: std::vector<dcon::nation_id>{};
		EXPECT_EQ(offered, expected) << r.what;
	}
}

} // namespace

namespace {

using namespace join_test;

// The 200-byte handshake of a host of `s`, giving `nation` and seed 0x01020304.
void receive_server_handshake(sys::state& client, std::array<uint8_t, 64> const& scenario, std::array<uint8_t, 64> const& state,
	uint16_t nation_value) {
	auto& hs = client.network_data.server_handshake;
	hs = {};
	std::memcpy(hs.data(), scenario.data(), 64);
	std::memcpy(hs.data() + 64, state.data(), 64);
	uint32_t const seed = 0x01020304;
	std::memcpy(hs.data() + 128, &seed, 4);
	std::memcpy(hs.data() + 132, &nation_value, 2);
}

TEST(client_handshake, takes_over_checksum_seed_and_nation_and_queues_its_own) {
	war_test::world w;
	auto& s = *w.ws;
	s.network_mode = sys::network_mode_type::client;
	s.scenario_checksum.fill(3);
	std::array<uint8_t, 64> state_sum;
	state_sum.fill(7);
	receive_server_handshake(s, s.scenario_checksum, state_sum, nation(4).value);
	auto& nd = s.network_data;
	nd.player_name = name_of("Me");
	nd.password.fill('p');
	ASSERT_TRUE(network::client_check_scenario(s));
	EXPECT_EQ(s.network_state_checksum, state_sum);
	EXPECT_EQ(s.game_seed, 0x01020304u);
	EXPECT_EQ(s.local_player_nation, nation(4));
	EXPECT_TRUE(s.container.nation.is_player_controlled.get(nation(4)));
	ASSERT_EQ(nd.send_buffer.size(), 112u);
	EXPECT_EQ(0, std::memcmp(nd.send_buffer.data(), "Me", 3));
	EXPECT_EQ(nd.send_buffer[48], 'p');
	EXPECT_EQ(nd.send_buffer[63], 'p');
	EXPECT_EQ(nd.send_buffer[64], 0);
	EXPECT_EQ(nd.password, (std::array<uint8_t, 16>{})); // no copy stays
	EXPECT_EQ(nd.handshake, 0);
}

// A frame reads the state under its shared hold: the handshake, which may read a scenario over the
// state and takes over the host's seed and nation, waits until the frame lets go.
TEST(client_handshake, waits_for_a_frame_that_reads_the_state) {
	war_test::world w;
	auto& s = *w.ws;
	s.network_mode = sys::network_mode_type::client;
	receive_server_handshake(s, s.scenario_checksum, {}, nation(3).value);
	std::atomic<int> done = 0;
	auto frame = std::make_unique<sys::game_state_read_hold>(s.threads);
	std::thread game([&] {
		bool const ok = network::client_check_scenario(s);
		done.store(ok ? 1 : 2);
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	EXPECT_EQ(done.load(), 0);
	EXPECT_FALSE(bool(s.local_player_nation));
	frame.reset();
	game.join();
	EXPECT_EQ(done.load(), 1);
	EXPECT_EQ(s.local_player_nation, nation(3));
}

TEST(client_handshake, nation_zero_makes_an_observer_and_a_nation_past_the_count_is_refused) {
	war_test::world w;
	auto& s = *w.ws;
	s.network_mode = sys::network_mode_type::client;
	receive_server_handshake(s, s.scenario_checksum, {}, 0);
	ASSERT_TRUE(network::client_check_scenario(s));
	EXPECT_FALSE(bool(s.local_player_nation));

	war_test::world w2;
	auto& t = *w2.ws;
	t.network_mode = sys::network_mode_type::client;
	receive_server_handshake(t, t.scenario_checksum, {}, uint16_t(war_test::nation_count + 1));
	EXPECT_FALSE(network::client_check_scenario(t));
	EXPECT_FALSE(bool(t.local_player_nation));
	EXPECT_TRUE(t.network_data.send_buffer.empty());
	EXPECT_EQ(t.network_data.handshake, 1);
}

TEST(client_handshake, finds_the_hosts_scenario_under_any_name_or_refuses) {
	temp_home home;
	war_test::world host;
	std::vector<uint8_t> file;
	ASSERT_TRUE(sys::make_scenario_file(*host.ws, 1, 12345, file));
	// Another scenario first in the listing, then a damaged copy, then the host's under another name.
	std::vector<uint8_t> other = file;
	other[4 + 16] ^= 1;
	auto const folder = fs::scenarios_folder();
	ASSERT_TRUE(fs::write_file(folder, "a_other.bin", reinterpret_cast<char const*>(other.data()), uint32_t(other.size())));
	// A file with the host's header whose sections are cut off is passed over.
	ASSERT_TRUE(fs::write_file(folder, "b_broken.bin", reinterpret_cast<char const*>(file.data()), 200));
	ASSERT_TRUE(fs::write_file(folder, "zz renamed.bin", reinterpret_cast<char const*>(file.data()), uint32_t(file.size())));

	war_test::world client;
	auto& s = *client.ws;
	s.network_mode = sys::network_mode_type::client;
	s.scenario_checksum.fill(1);
	receive_server_handshake(s, host.ws->scenario_checksum, {}, nation(2).value);
	ASSERT_TRUE(network::client_check_scenario(s));
	EXPECT_EQ(s.scenario_checksum, host.ws->scenario_checksum);
	EXPECT_EQ(s.local_player_nation, nation(2));

	war_test::world lost;
	auto& t = *lost.ws;
	t.network_mode = sys::network_mode_type::client;
	std::array<uint8_t, 64> unknown;
	unknown.fill(0x77);
	receive_server_handshake(t, unknown, {}, nation(2).value);
	EXPECT_FALSE(network::client_check_scenario(t));
	EXPECT_TRUE(t.network_data.send_buffer.empty());
}

} // namespace

namespace {

using namespace join_test;

// Damaged save sections in well-formed streams, as a hostile host could send them: each is either
// read whole or refused with the state as it was.
TEST(save_stream, damaged_sections_in_sound_frames_are_read_whole_or_refused_untouched) {
	auto const host_world = settled_world();
	auto& host = *host_world->ws;
	make_host(host, nation(0));
	std::vector<uint8_t> section(size_t(sys::sizeof_save_section(host).total));
	section.resize(size_t(sys::write_save_section(section.data(), host) - section.data()));

	war_test::world client;
	make_client(*client.ws, nation(1));
	uint64_t x = 0x9E3779B97F4A7C15ull; // a fixed sequence of positions and values
	size_t refused = 0;
	for(int i = 0; i < 48; ++i) {
		x ^= x << 13;
		x ^= x >> 7;
		x ^= x << 17;
		auto damaged = section;
		if(i % 4 == 3)
			damaged.resize(size_t(x % damaged.size()) + 1); // cut short
		else
			damaged[size_t(x % damaged.size())] ^= uint8_t(1u << (x >> 61));
		std::vector<uint8_t> stream(size_t(sys::compressed_section_bound(damaged.size())));
		auto const* end = sys::write_compressed_section(stream.data(), damaged.data(), damaged.size(), 1);
		ASSERT_NE(end, nullptr);
		stream.resize(size_t(end - stream.data()));

		client.ws->current_scene.id = ui::scene_id::in_game;
		auto const before = network::state_checksum(*client.ws);
		client.ws->network_data.save_data = stream;
		if(!network::client_load_received_save(*client.ws)) {
			++refused;
			EXPECT_EQ(network::state_checksum(*client.ws), before) << i;
			EXPECT_EQ(client.ws->local_player_nation, nation(1)) << i;
		}
	}
	EXPECT_GT(refused, 0u);
}

} // namespace

} // namespace save_stream_test
