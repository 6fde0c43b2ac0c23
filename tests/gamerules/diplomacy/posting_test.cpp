// Posting requests: the pending slots of player receivers, the immediate answers for computer-run
// receivers, the copies for the local player's request ring and the queue behind a full ring, and the
// daily expiry.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/gamerules/diplomacy/requests_fixture.hpp"

namespace diplomacy_posting_test {

namespace {

using namespace requests_test;

TEST(post, player_requests_take_the_first_free_slot_with_todays_date_and_the_129th_is_dropped) {
	request_world w;
	auto& s = w.state();
	w.player(1);
	s.pending_diplomatic_messages[0] = w.request(dm::access_request, 2, 1); // already taken
	s.pending_diplomatic_messages[0].when = sys::date(5);

	auto m = w.request(dm::state_transfer, 0, 1);
	dm::set_state(m, definition(3));
	dm::post(s, m);
	auto const& stored = s.pending_diplomatic_messages[1];
	EXPECT_EQ(stored.kind, dm::state_transfer);
	EXPECT_EQ(stored.from, nation(0));
	EXPECT_EQ(stored.to, nation(1));
	EXPECT_EQ(stored.when, s.current_date);
	EXPECT_EQ(dm::state_of(stored), definition(3));
	EXPECT_EQ(s.pending_diplomatic_messages[0].when, sys::date(5)); // untouched
	// Nation 1 is not the local player's: nothing for the request ring.
	EXPECT_EQ(s.diplomatic_request_queue.read_available(), 0u);

	// A freed slot below is used again first.
	s.pending_diplomatic_messages[0] = dm::message{};
	dm::post(s, w.request(dm::alliance_request, 2, 1));
	EXPECT_EQ(s.pending_diplomatic_messages[0].kind, dm::alliance_request);

	while(w.used_slots() < dm::max_pending_messages)
		dm::post(s, w.request(dm::alliance_request, 3, 1));
	auto const before = s.pending_diplomatic_messages;
	dm::post(s, w.request(dm::access_request, 4, 1));
	EXPECT_EQ(std::memcmp(before.data(), s.pending_diplomatic_messages.data(), sizeof(before)), 0);
}

TEST(post, a_computer_receiver_answers_at_once_and_never_takes_a_slot) {
	request_world w;
	auto& s = w.state();
	auto& c = w.con();
	// The computer never accepts a state: nothing moves.
	auto m = w.request(dm::state_transfer, 2, 0);
	dm::set_state(m, definition(3));
	dm::post(s, m);
	EXPECT_EQ(c.province_ownership.nation[prov(6)], nation(2));
	EXPECT_EQ(w.used_slots(), 0u);

	// With the always-accept switch a player's request is accepted by the computer; a state still
	// goes only between two players.
	w.player(2);
	s.console_cheats.always_accept_deals = 1;
	c.nation.owned_state_count[nation(2)] = 2;
	dm::post(s, m);
	EXPECT_EQ(c.province_ownership.nation[prov(6)], nation(2));
	dm::post(s, w.request(dm::alliance_request, 2, 4));
	EXPECT_TRUE(w.allied(2, 4));
	EXPECT_EQ(w.used_slots(), 0u);
	// The switch helps players only: a computer sender's state is still refused.
	auto back = w.request(dm::state_transfer, 4, 2);
	dm::set_state(back, definition(4));
	dm::post(s, back);
	EXPECT_EQ(c.province_ownership.nation[prov(9)], nation(4));
}

TEST(post, only_the_local_players_requests_reach_the_ring_and_a_headless_game_pushes_none) {
	request_world w;
	auto& s = w.state();
	w.player(1);
	w.player(2);
	s.local_player_nation = nation(1);
	dm::post(s, w.request(dm::alliance_request, 0, 1));
	dm::post(s, w.request(dm::alliance_request, 0, 2)); // another player's
	ASSERT_EQ(s.diplomatic_request_queue.read_available(), 1u);
	dm::message shown;
	ASSERT_TRUE(s.diplomatic_request_queue.pop(shown));
	EXPECT_EQ(std::memcmp(&shown, &s.pending_diplomatic_messages[0], sizeof(shown)), 0);

	s.local_player_nation = dcon::nation_id{};
	dm::post(s, w.request(dm::access_request, 0, 1));
	EXPECT_EQ(s.pending_diplomatic_messages[2].kind, dm::access_request); // still kept for the player
	EXPECT_EQ(s.diplomatic_request_queue.read_available(), 0u);
	EXPECT_EQ(s.diplomatic_request_overflow.size(), 0u);
}

TEST(request_ring, a_full_ring_queues_copies_in_posting_order_and_the_game_thread_never_waits) {
	request_world w;
	auto& s = w.state();
	w.player(5); // the local player
	// The interface has not drained: the ring is full of earlier requests (marked by their date).
	for(uint32_t i = 0; i < sys::diplomatic_request_capacity; ++i) {
		dm::message filler;
		filler.when = sys::date(i + 1);
		ASSERT_TRUE(s.diplomatic_request_queue.push(filler));
	}
	// Three requests from nations 0, 1 and 2: stored, their copies wait (the call returns at once).
	for(int32_t from : {0, 1, 2})
		dm::post(s, w.request(dm::alliance_request, from, 5));
	EXPECT_EQ(w.used_slots(), 3u);
	EXPECT_EQ(s.diplomatic_request_queue.read_available(), sys::diplomatic_request_capacity);
	EXPECT_EQ(s.diplomatic_request_overflow.size(), 3u);

	// The interface takes two; a pass of the loop moves two waiting copies in.
	dm::message out;
	ASSERT_TRUE(s.diplomatic_request_queue.pop(out));
	ASSERT_TRUE(s.diplomatic_request_queue.pop(out));
	dm::flush_request_queue(s);
	EXPECT_EQ(s.diplomatic_request_overflow.size(), 1u);
	EXPECT_EQ(s.diplomatic_request_queue.read_available(), sys::diplomatic_request_capacity);

	// With room for one, a new request still goes behind the copy that waited longer.
	ASSERT_TRUE(s.diplomatic_request_queue.pop(out));
	dm::post(s, w.request(dm::alliance_request, 3, 5));
	EXPECT_EQ(s.diplomatic_request_overflow.size(), 1u);

	// Draining everything shows the fillers, then the four requests in posting order.
	std::vector<dm::message> seen;
	for(;;) {
		while(s.diplomatic_request_queue.pop(out))
			seen.push_back(out);
		if(s.diplomatic_request_overflow.size() == 0)
			break;
		dm::flush_request_queue(s);
	}
	ASSERT_EQ(seen.size(), sys::diplomatic_request_capacity - 3 + 4);
	for(size_t i = 0; i + 4 < seen.size(); ++i)
		EXPECT_EQ(seen[i].when, sys::date(uint32_t(i + 4))) << i;
	for(int32_t k = 0; k < 4; ++k) {
		auto const& m = seen[seen.size() - 4 + size_t(k)];
		EXPECT_EQ(m.from, nation(k));
		EXPECT_EQ(m.kind, dm::alliance_request);
	}
}

TEST(decline_expired, a_request_posted_on_day_d_is_declined_and_freed_on_day_d_plus_15) {
	request_world w;
	auto& s = w.state();
	w.player(1);
	auto const posted = s.current_date;
	dm::post(s, w.request(dm::alliance_request, 0, 1));
	s.current_date = posted + 10;
	dm::post(s, w.request(dm::access_request, 0, 1));
	(void)w.notes();

	s.current_date = posted + 14;
	dm::decline_expired(s);
	EXPECT_EQ(w.used_slots(), 2u);
	EXPECT_EQ(w.relation(0, 1), 0.0f);

	s.current_date = posted + 15;
	dm::decline_expired(s);
	EXPECT_EQ(s.pending_diplomatic_messages[0].kind, dm::type::none);
	EXPECT_EQ(s.pending_diplomatic_messages[1].kind, dm::access_request);
	EXPECT_EQ(w.relation(0, 1), s.defines.alliance_relation_on_decline);
	auto const n = w.notes();
	ASSERT_EQ(n.size(), 1u);
	EXPECT_EQ(n[0], (request_world::note{message_type::alliance_declined, nation(1), nation(0)}));

	s.current_date = posted + 25;
	dm::decline_expired(s);
	EXPECT_EQ(w.used_slots(), 0u);
	EXPECT_EQ(w.relation(0, 1), s.defines.alliance_relation_on_decline + s.defines.askmilaccess_relation_on_decline);
}

} // namespace

} // namespace diplomacy_posting_test
