// Firing events: who decides, with which random pair, what waits for a player, and which events are
// ignored.
#include "tests/gamerules/events/events_fixture.hpp"

#include <vector>

#include "core/rng.hpp"

namespace events_firing_test {

namespace {

using namespace events_test;

using firing = events_world;

// The option a computer takes between two weighted options, worked out from the draw for `key`.
uint32_t expected_of_two(sys::state const& ws, uint32_t key, float w0, float w1) {
	// The low 16 bits of the draw become a fraction from 0 up to, but not including, 1: a draw
	// ending in 0x4000 gives 16384 / 65536 = 0.25.
	float const x = float(rng::random64(ws, key) & 0xFFFFu) / 65536.0f;
	// The first option owns the range from 0 up to its share of the total. With weights 1 and 3 it
	// is taken while x is below 0.25, the second from 0.25 on. Two zero weights would make the
	// share NaN and the comparison false, giving 1, so cases without a positive total must state
	// their expected option themselves.
	return x - w0 / (w0 + w1) < 0.0f ? 0u : 1u;
}

// One event is fired at nation 1 under four kinds of receiver. The immediate effect must run
// within the call in each of them; only what follows differs: a player leaves a pending record and
// no option mark, a computer runs one option before the call returns.
TEST_F(firing, a_national_event_informs_runs_its_immediate_effect_then_waits_for_a_player_or_is_decided) {
	struct receiver_case {
		char const* what;
		bool player = false;
		bool local = false;
		bool major = false;
		size_t messages = 0;
	};
	receiver_case const cases[] = {
		{"computer nation, ordinary event: nobody hears of it", false, false, false, 0},
		{"computer nation, major event: the local player hears of it", false, false, true, 1},
		{"another player's nation: waits, no window here", true, false, false, 0},
		{"the local player's nation: waits, window and message", true, true, false, 1},
	};
	auto const e = national_event(nation_mark(1), {{nation_mark(2), weight(1.0f)}, {nation_mark(3), weight(3.0f)}});
	auto const n = nation(1);
	for(auto const& k : cases) {
		SCOPED_TRACE(k.what);
		// Marks, records and messages pile up in the one world all cases share. Without this reset
		// a mark left by an earlier case would be counted for the present one.
		ws->scheduled_national_events.clear();
		ws->pending_national_events.clear();
		ws->new_national_event_queue.reset();
		ws->notification_queue.reset();
		ws->container.nation.is_player_controlled.set(n, k.player);
		ws->container.national_event.is_major.set(e, k.major);
		ws->local_player_nation = k.local ? n : nation(3);

		// The pair is 10, 20; the primary slot is nation 1 and the from slot nation 4. They differ
		// so that a swapped argument shows up in the marks or in the pending record.
		event::trigger_national_event(*ws, e, n, 10, 20, 1, slot_type::nation, 4, slot_type::nation);

		EXPECT_EQ(ws->notification_queue.read_available(), k.messages);
		// The immediate effect sees nation 1 both as primary and as its own slot. The from slot,
		// 4, is no part of a mark and is checked on the pending record instead.
		EXPECT_EQ(nation_marks(1), (std::vector<mark>{{1, 1, 10, 20}}));
		// The choice hangs on a key made of the receiver's 1, shifted left by 5, and the event's
		// index; for index 3 that is 32 ^ 3 = 35. The pair 10, 20 plays no part in it. Drawing
		// again after the event has fired works because the number follows from state and key, not
		// from a running sequence.
		auto const chosen = expected_of_two(*ws, (1u << 5) ^ uint32_t(e.index()), 1.0f, 3.0f);
		if(k.player) {
			EXPECT_TRUE(nation_marks(2).empty() && nation_marks(3).empty());
			ASSERT_EQ(ws->pending_national_events.size(), 1u);
			auto const& r = ws->pending_national_events[0];
			EXPECT_EQ(r.r_lo, 10u);
			EXPECT_EQ(r.r_hi, 21u); // the option runs with the second value one higher
			EXPECT_EQ(r.primary_slot, 1);
			EXPECT_EQ(r.from_slot, 4);
			EXPECT_EQ(r.date, sys::date(today));
			EXPECT_EQ(r.e, e);
			EXPECT_EQ(r.n, n);
			EXPECT_EQ(r.pt, slot_type::nation);
			EXPECT_EQ(r.ft, slot_type::nation);
			// Every player's record waits in the pending list, but only the local player's is also
			// queued for a window.
			EXPECT_EQ(ws->new_national_event_queue.read_available(), k.local ? 1u : 0u);
		} else {
			EXPECT_TRUE(ws->pending_national_events.empty());
			EXPECT_EQ(nation_marks(chosen == 0 ? 2 : 3), (std::vector<mark>{{1, 1, 10, 21}}));
			EXPECT_TRUE(nation_marks(chosen == 0 ? 3 : 2).empty());
		}
	}
}

TEST_F(firing, the_computer_chooses_by_weight_among_the_options_that_have_one) {
	struct choice_case {
		char const* what;
		float w0, w1; // < 0: the option has no AI weight
		int32_t expected; // -1: worked out from the draw
	};
	choice_case const cases[] = {
		{"weights 1 and 3", 1.0f, 3.0f, -1},
		{"weights 5 and 1", 5.0f, 1.0f, -1},
		{"all weights 0: the first option", 0.0f, 0.0f, 0},
		{"no weights at all: the first option", -1.0f, -1.0f, 0},
		{"only the second option weighs: always it", -1.0f, 0.5f, 1},
		{"negative total: the first option", -1.0f, -2.0f, 0},
	};
	auto const n = nation(2);
	for(auto const& k : cases) {
		SCOPED_TRACE(k.what);
		ws->scheduled_national_events.clear();
		// A negative weight stands for "no AI weight", except in the negative-total case.
		bool const negative_total = k.w1 == -2.0f;
		// A default key means the option has no weight at all, while weight(0.0f) is a real
		// modifier that evaluates to 0. The two are set up differently and must both end at the
		// first option.
		auto const w0 = k.w0 < 0.0f && !negative_total ? dcon::value_modifier_key{} : weight(k.w0);
		auto const w1 = k.w1 < 0.0f && !negative_total ? dcon::value_modifier_key{} : weight(k.w1);
		// A fresh event per case has a new index and so a new draw key, which is why the expected
		// option is worked out from `e` inside the loop.
		auto const e = national_event(dcon::effect_key{}, {{nation_mark(2), w0}, {nation_mark(3), w1}});
		event::trigger_national_event(*ws, e, n, 7, 8, 2, slot_type::nation, -1, slot_type::none);
		uint32_t const expected =
			k.expected >= 0 ? uint32_t(k.expected) : expected_of_two(*ws, (2u << 5) ^ uint32_t(e.index()), k.w0, k.w1);
		// Exactly one mark on the chosen side and none on the other proves that one option ran,
		// once, and not both.
		EXPECT_EQ(nation_marks(expected == 0 ? 2 : 3).size(), 1u);
		EXPECT_TRUE(nation_marks(expected == 0 ? 3 : 2).empty());
	}
}

TEST_F(firing, empty_events_are_ignored_and_others_fire) {
	auto& c = ws->container;
	struct empty_case {
		char const* what;
		bool name, immediate, option_name, option_effect;
		bool fires;
	};
	empty_case const cases[] = {
		{"nothing at all", false, false, false, false, false},
		{"a name only", true, false, false, false, true},
		{"an immediate effect only", false, true, false, false, true},
		{"a first option with a name", false, false, true, false, true},
		{"a first option with an effect", false, false, false, true, true},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.what);
		ws->scheduled_national_events.clear();
		// The helper gives every event a name, and here it gets no options, so the name and the
		// first option are overwritten below to leave just the parts the case asks for.
		auto const e = free_national_event(k.immediate ? nation_mark(1) : dcon::effect_key{}, {});
		c.free_national_event.name[e] = k.name ? dcon::text_key(1) : dcon::text_key{};
		auto& o = c.free_national_event.options[e][0];
		o.name = k.option_name ? dcon::text_key(1) : dcon::text_key{};
		o.effect = k.option_effect ? nation_mark(2) : dcon::effect_key{};
		event::trigger_national_event(*ws, e, nation(0), 1, 2);
		// This flag is the only trace of firing in the cases with a name alone, as no effect is
		// there to leave a mark. For the wholly empty event it must stay unset.
		EXPECT_EQ(c.free_national_event.has_been_triggered.get(e), k.fires);
		EXPECT_EQ(nation_marks(1).size(), k.immediate ? 1u : 0u);
		// An option that has an effect but no name is still run by the computer.
		EXPECT_EQ(nation_marks(2).size(), k.option_effect ? 1u : 0u);
	}
}

TEST_F(firing, a_free_national_event_runs_for_its_nation_and_fires_once_when_only_once) {
	auto& c = ws->container;
	auto const once = free_national_event(nation_mark(1), {{nation_mark(2), {}}});
	auto const again = free_national_event(nation_mark(3), {{nation_mark(4), {}}});
	c.free_national_event.only_once.set(once, true);
	// Nation 2 comes first, so the marks show that `once` is spent for the whole world: nation 0
	// is refused although it never had the event itself.
	for(int32_t n : {2, 0}) {
		event::trigger_national_event(*ws, once, nation(n), 50, 60);
		event::trigger_national_event(*ws, again, nation(n), 50, 60);
	}
	// Slots (n, n); the option's pair has the second value one higher.
	EXPECT_EQ(nation_marks(1), (std::vector<mark>{{2, 2, 50, 60}}));
	EXPECT_EQ(nation_marks(2), (std::vector<mark>{{2, 2, 50, 61}}));
	EXPECT_EQ(nation_marks(3), (std::vector<mark>{{2, 2, 50, 60}, {0, 0, 50, 60}}));
	EXPECT_EQ(nation_marks(4), (std::vector<mark>{{2, 2, 50, 61}, {0, 0, 50, 61}}));

	// Turning nation 1 into a player only now leaves the computer's marks above untouched, and
	// `again` may fire a third time because it is not limited to once.
	c.nation.is_player_controlled.set(nation(1), true);
	event::trigger_national_event(*ws, again, nation(1), 50, 60);
	ASSERT_EQ(ws->pending_free_national_events.size(), 1u);
	auto const& r = ws->pending_free_national_events[0];
	EXPECT_EQ(r.r_lo, 50u);
	EXPECT_EQ(r.r_hi, 61u);
	EXPECT_EQ(r.e, again);
	EXPECT_EQ(r.n, nation(1));
	EXPECT_EQ(r.date, sys::date(today));
}

// The province's owner after the immediate effect decides, with the immediate effect's pair unchanged.
TEST_F(firing, a_provincial_event_is_decided_by_the_owner_with_the_immediate_pair) {
	auto& c = ws->container;
	auto const fixed = provincial_event(province_mark(1), {{province_mark(2), {}}});
	auto const free = free_provincial_event(province_mark(3), {{province_mark(4), {}}});

	event::trigger_provincial_event(*ws, fixed, province(2), 40, 30, 3, slot_type::nation);
	event::trigger_provincial_event(*ws, fixed, province(9), 40, 30, -1, slot_type::none); // unowned
	event::trigger_provincial_event(*ws, free, province(4), 41, 31);
	// Province 9 has no owner to ask, yet its option runs just as a computer's would. Equal pairs
	// here and for tag 2 show that, unlike in national events, the second value is not raised for
	// the option.
	EXPECT_EQ(province_marks(1), (std::vector<mark>{{2, 2, 40, 30}, {9, 9, 40, 30}}));
	EXPECT_EQ(province_marks(2), (std::vector<mark>{{2, 2, 40, 30}, {9, 9, 40, 30}}));
	EXPECT_EQ(province_marks(3), (std::vector<mark>{{4, 4, 41, 31}}));
	EXPECT_EQ(province_marks(4), (std::vector<mark>{{4, 4, 41, 31}}));
	EXPECT_TRUE(c.free_provincial_event.has_been_triggered.get(free));

	// Province 2 belongs to nation 1, province 4 to nation 2.
	c.nation.is_player_controlled.set(nation(1), true);
	c.nation.is_player_controlled.set(nation(2), true);
	ws->local_player_nation = nation(1);
	// The earlier marks must go, or the counts below would include those of the computer's round.
	ws->scheduled_provincial_events.clear();
	event::trigger_provincial_event(*ws, fixed, province(2), 40, 30, 3, slot_type::nation);
	event::trigger_provincial_event(*ws, free, province(4), 41, 31);
	// The immediate effect does not wait for the player; only the option does.
	EXPECT_EQ(province_marks(1).size(), 1u);
	EXPECT_TRUE(province_marks(2).empty() && province_marks(4).empty());
	ASSERT_EQ(ws->pending_provincial_events.size(), 1u);
	auto const& r = ws->pending_provincial_events[0];
	EXPECT_EQ(r.r_lo, 40u);
	EXPECT_EQ(r.r_hi, 30u);
	EXPECT_EQ(r.from_slot, 3);
	EXPECT_EQ(r.ft, slot_type::nation);
	EXPECT_EQ(r.e, fixed);
	EXPECT_EQ(r.p, province(2));
	ASSERT_EQ(ws->pending_free_provincial_events.size(), 1u);
	EXPECT_EQ(ws->pending_free_provincial_events[0].r_lo, 41u);
	EXPECT_EQ(ws->pending_free_provincial_events[0].r_hi, 31u);
	// Only the local player's record goes to its window; only its province's event is told.
	EXPECT_EQ(ws->new_provincial_event_queue.read_available(), 1u);
	EXPECT_EQ(ws->new_free_provincial_event_queue.read_available(), 0u);
	EXPECT_EQ(ws->notification_queue.read_available(), 1u);
}

// A full window ring never holds up the game: the record still waits in the pending list.
TEST_F(firing, a_full_event_ring_does_not_stop_the_game) {
	auto const e = free_national_event(dcon::effect_key{}, {{nation_mark(1), {}}});
	// Both settings are needed to reach the ring: player control makes the record wait, and being
	// local sends it to the window.
	ws->container.nation.is_player_controlled.set(nation(0), true);
	ws->local_player_nation = nation(0);
	// The loop counter is passed as the first random value, so each record carries its firing
	// number and the order can be checked at the end.
	for(size_t i = 0; i < sys::event_queue_capacity + 5; ++i)
		event::trigger_national_event(*ws, e, nation(0), uint32_t(i), 0);
	EXPECT_EQ(ws->pending_free_national_events.size(), sys::event_queue_capacity + 5);
	auto& ring = ws->new_free_national_event_queue;
	auto& waiting = ws->new_free_national_event_overflow;
	EXPECT_EQ(ring.read_available(), sys::event_queue_capacity);
	EXPECT_EQ(waiting.size(), 5u);

	// The interface takes three copies; the waiting ones follow as room appears, oldest first, and a
	// new copy queues behind them.
	event::pending_free_national_event out;
	for(int k = 0; k < 3; ++k)
		ASSERT_TRUE(ring.pop(out));
	// Three free places take three of the five waiting copies, which leaves two and a full ring.
	event::flush_event_queues(*ws);
	EXPECT_EQ(waiting.size(), 2u);
	// With the ring full again the new copy joins the two waiting ones. Were it to enter the ring
	// before them, the order check at the end would fail.
	event::trigger_national_event(*ws, e, nation(0), uint32_t(sys::event_queue_capacity + 5), 0);
	EXPECT_EQ(waiting.size(), 3u);
	std::vector<uint32_t> handed;
	// Each pop frees one place and each flush refills it, so the loop ends only when ring and
	// overflow are both empty.
	while(ring.pop(out)) {
		handed.push_back(out.r_lo);
		event::flush_event_queues(*ws);
	}
	EXPECT_TRUE(waiting.empty());
	auto const& pending = ws->pending_free_national_events;
	// The pending list keeps all capacity + 6 records, as popping the ring does not touch it. The
	// three copies taken first were not collected, so the hand-out starts at pending record 3.
	ASSERT_EQ(handed.size(), pending.size() - 3);
	for(size_t i = 0; i < handed.size(); ++i)
		EXPECT_EQ(handed[i], pending[i + 3].r_lo) << i;
}

} // namespace

} // namespace events_firing_test
