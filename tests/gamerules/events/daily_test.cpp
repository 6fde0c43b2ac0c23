// The daily event step: polling slices, the candidates' order and second look, unanswered events,
// delayed events and on-action picks.
#include "tests/gamerules/events/events_fixture.hpp"

#include <cstring>

#include "core/container_sizing.hpp"
#include "core/rng.hpp"
#include "platform/parallel.hpp"

namespace events_daily_test {

namespace {

using namespace events_test;

using daily_events = events_world;

TEST(event_polling_slices, a_thirty_second_a_day_with_the_remainder_on_the_last_day) {
	struct slice_case {
		uint32_t count, day, first, last;
	};
	slice_case const cases[] = {
		{100, 0, 0, 3}, {100, 1, 3, 6}, {100, 30, 90, 93}, {100, 31, 93, 100},
		{100, 32 + 31, 93, 100}, // only the low five bits of the date count
		{5, 0, 0, 0}, {5, 31, 0, 5}, {64, 7, 14, 16}, {0, 31, 0, 0},
	};
	for(auto const& k : cases) {
		auto const s = event::polling_slice(k.count, sys::date(k.day));
		EXPECT_EQ(s.first, k.first) << k.count << " events, day " << k.day;
		EXPECT_EQ(s.last, k.last) << k.count << " events, day " << k.day;
	}
}

// Day 31 of the cycle polls every event of a short list.
constexpr uint32_t last_slice_day = 1023;

TEST_F(daily_events, polled_national_events_fire_for_nations_with_provinces_in_event_then_nation_order) {
	auto& c = ws->container;
	ws->current_date = sys::date(last_slice_day);
	// Event 0 without condition or mean time: fires for every nation that owns a province.
	auto const everywhere = free_national_event(dcon::effect_key{}, {{nation_mark(1), {}}});
	// Event 1 only once: the lowest nation gets it.
	auto const once = free_national_event(dcon::effect_key{}, {{nation_mark(2), {}}});
	c.free_national_event.only_once.set(once, true);
	// Event 2 sets flag 1 for its nation; event 3 needs flag 1 unset. Both pass the poll, but event 3's
	// candidates are looked at again after event 2 fired, and dropped.
	auto const flagger = free_national_event(dcon::effect_key{}, {{effect_of({effect::set_country_flag_nation, 1}), {}}});
	auto const unflagged = free_national_event(dcon::effect_key{}, {{nation_mark(3), {}}});
	c.free_national_event.trigger[unflagged] = condition(
		{uint16_t(trigger::codes::has_country_flag_nation | trigger::association_ne), 1});
	// Event 4 with a huge mean time: practically never.
	auto const rare = free_national_event(dcon::effect_key{}, {{nation_mark(4), {}}});
	c.free_national_event.mtth[rare] = weight(1.0e9f);
	(void)everywhere;
	(void)flagger;

	event::poll_free_national_events(*ws);

	std::vector<mark> owners;
	for(int32_t n : {0, 1, 2, 3, 4}) // nation 5 owns nothing
		owners.push_back(mark{n, n, 0, 0});
	auto const slots = [](std::vector<mark> marks) {
		for(auto& m : marks)
			m.sixth = m.seventh = 0;
		return marks;
	};
	// The marks are dated from the polling day.
	auto const marks_of = [&](uint16_t tag) {
		std::vector<mark> out;
		for(auto const& r : ws->scheduled_national_events)
			if(r.e == national_marker && r.date == sys::date(last_slice_day + tag))
				out.push_back(mark{r.primary_slot, r.from_slot, r.r_lo - 1, r.r_hi});
		return out;
	};
	EXPECT_EQ(slots(marks_of(1)), owners);
	EXPECT_EQ(slots(marks_of(2)), (std::vector<mark>{{0, 0, 0, 0}}));
	EXPECT_TRUE(marks_of(3).empty());
	EXPECT_TRUE(marks_of(4).empty());
	// The pair: first (event index << 3) ^ day, second the nation index, plus one for the option.
	auto const m = marks_of(1);
	ASSERT_EQ(m.size(), 5u);
	EXPECT_EQ(m[3].sixth, (0u << 3) ^ last_slice_day);
	EXPECT_EQ(m[3].seventh, 3u + 1u);
	EXPECT_EQ(marks_of(2)[0].sixth, (1u << 3) ^ last_slice_day);
	for(int32_t n : {0, 1, 2, 3, 4})
		EXPECT_TRUE(c.nation.flag_variables.get(nation(n), dcon::national_flag_key(1)));
}

TEST_F(daily_events, polled_provincial_events_fire_for_owned_land_provinces) {
	ws->current_date = sys::date(last_slice_day);
	auto const e = free_provincial_event(dcon::effect_key{}, {{province_mark(1), {}}});
	auto const rare = free_provincial_event(dcon::effect_key{}, {{province_mark(2), {}}});
	ws->container.free_provincial_event.mtth[rare] = weight(1.0e9f);
	event::poll_free_provincial_events(*ws);
	std::vector<int32_t> fired;
	for(auto const& r : ws->scheduled_provincial_events) {
		if(r.date == sys::date(last_slice_day + 1)) {
			fired.push_back(r.p.index());
			// First value the province index, second (event index << 3) ^ day: the option runs with
			// (first, second) = the immediate pair.
			EXPECT_EQ(r.r_lo - 1, uint32_t(r.p.index()));
			EXPECT_EQ(r.r_hi, (uint32_t(e.index()) << 3) ^ last_slice_day);
		}
		EXPECT_NE(r.date, sys::date(last_slice_day + 2));
	}
	// Land provinces 0-8 have owners; 9 has none and 10-13 are sea.
	EXPECT_EQ(fired, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// With more nations than one polling task takes, every nation that owns a province and meets the
// condition still gets the event once, in nation order, at any worker count.
TEST_F(daily_events, polled_national_events_reach_every_nation_of_a_large_world_in_order) {
	for(uint32_t workers : {1u, 4u}) {
		ws = eval_test::make_world();
		SetUp();
		auto& c = ws->container;
		while(c.nation_size() < 203)
			(void)c.create_nation();
		dcon::size_all_arrays(*ws);
		std::vector<int32_t> expected;
		for(int32_t n = 0; n < 203; ++n) {
			bool const owner = n < 5 || n % 7 != 0; // nation 5 of the small world owns nothing
			bool const flagged = n % 3 != 0;
			if(n >= 6)
				c.nation.owned_province_count[nation(n)] = owner ? uint16_t(1) : uint16_t(0);
			c.nation.flag_variables.set(nation(n), dcon::national_flag_key(2), flagged);
			if(c.nation.owned_province_count[nation(n)] != 0 && flagged)
				expected.push_back(n);
		}
		ws->current_date = sys::date(last_slice_day);
		auto const e = free_national_event(nation_mark(1), {});
		c.free_national_event.trigger[e] = condition({uint16_t(trigger::codes::has_country_flag_nation | trigger::association_eq), 2});
		parallel::set_worker_count(workers);
		event::poll_free_national_events(*ws);
		parallel::set_worker_count(0);
		std::vector<int32_t> fired;
		for(auto const& r : ws->scheduled_national_events)
			if(r.e == national_marker && r.date == sys::date(last_slice_day + 1))
				fired.push_back(r.primary_slot);
		EXPECT_EQ(fired, expected) << workers << " workers";
	}
}

// A mean time of m gives a poll the chance 1 - (1 - 1/m)^16 of firing: over many nations and days the
// share of firings is close to it, and a draw decides each one the same way at 1 and at 4 workers.
TEST_F(daily_events, polling_fires_the_same_events_for_any_worker_count) {
	auto const run = [&](uint32_t workers) {
		ws = eval_test::make_world();
		SetUp();
		auto& c = ws->container;
		auto const unset_flag_2 = condition({uint16_t(trigger::codes::has_country_flag_nation | trigger::association_ne), 2});
		for(int32_t i = 0; i < 256; ++i) {
			auto const e = free_national_event(nation_mark(1), {});
			c.free_national_event.mtth[e] = weight(20.0f);
			if(i % 3 == 0)
				c.free_national_event.trigger[e] = unset_flag_2;
			if(i % 5 == 0)
				c.free_national_event.only_once.set(e, true);
		}
		c.nation.flag_variables.set(nation(1), dcon::national_flag_key(2), true);
		parallel::set_worker_count(workers);
		for(uint32_t d = 0; d < 64; ++d) {
			ws->current_date = sys::date(today + d);
			event::poll_free_national_events(*ws);
		}
		parallel::set_worker_count(0);
		return std::move(ws->scheduled_national_events);
	};
	auto const a = run(1);
	auto const b = run(4);
	ASSERT_EQ(a.size(), b.size());
	EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])), 0);
	// Each poll fires with chance 1 - 0.95^16 = 0.56: two cycles of 204 repeatable events for 5
	// nations (4 where the condition shuts out nation 1) and 52 only-once events give about 1117.
	EXPECT_GT(a.size(), 1000u);
	EXPECT_LT(a.size(), 1240u);
}

TEST_F(daily_events, unanswered_events_take_their_first_option_after_thirty_days) {
	auto const nat = national_event(dcon::effect_key{}, {{nation_mark(1), {}}, {nation_mark(9), {}}});
	auto const free_nat = free_national_event(dcon::effect_key{}, {{nation_mark(2), {}}});
	auto const prov = provincial_event(dcon::effect_key{}, {{province_mark(3), {}}});
	auto const free_prov = free_provincial_event(dcon::effect_key{}, {{province_mark(4), {}}});
	sys::date const expired(today - 30), waiting(today - 29);
	ws->pending_national_events = {
		{5, 6, 2, 3, waiting, nat, nation(2), slot_type::nation, slot_type::nation, 0},
		{1, 2, 2, 7, expired, nat, nation(2), slot_type::nation, slot_type::none, 0},
	};
	ws->pending_free_national_events = {{3, 4, expired, free_nat, nation(1)}, {3, 4, waiting, free_nat, nation(0)}};
	ws->pending_provincial_events = {{7, 8, 1, expired, prov, province(4), slot_type::nation, {}}};
	ws->pending_free_provincial_events = {{9, 10, expired, free_prov, province(6)}};

	event::resolve_expired_events(*ws);

	EXPECT_EQ(nation_marks(1), (std::vector<mark>{{2, 2, 1, 2}}));
	EXPECT_TRUE(nation_marks(9).empty());
	EXPECT_EQ(nation_marks(2), (std::vector<mark>{{1, 1, 3, 4}}));
	EXPECT_EQ(province_marks(3), (std::vector<mark>{{4, 4, 7, 8}}));
	EXPECT_EQ(province_marks(4), (std::vector<mark>{{6, 6, 9, 10}}));
	ASSERT_EQ(ws->pending_national_events.size(), 1u);
	EXPECT_EQ(ws->pending_national_events[0].date, waiting);
	ASSERT_EQ(ws->pending_free_national_events.size(), 1u);
	EXPECT_EQ(ws->pending_free_national_events[0].n, nation(0));
	EXPECT_TRUE(ws->pending_provincial_events.empty());
	EXPECT_TRUE(ws->pending_free_provincial_events.empty());
}

// A delayed national event's immediate effect schedules another one for today: it fires in the next
// pass of the same call, unless the pass limit is reached. A provincial record's word at offset 4 is
// the immediate effect's first value.
TEST_F(daily_events, delayed_events_fire_in_passes_with_the_records_words) {
	auto const follow_up = national_event(nation_mark(2), {});
	auto const first = national_event(
		effect_of({effect::country_event_immediate_this_nation, follow_up.value}), {{nation_mark(1), {}}});
	auto const prov = provincial_event(province_mark(3), {});
	for(float passes : {75000.0f, 1.0f}) {
		SCOPED_TRACE(passes);
		ws->defines.bramo_max_event_iterations = passes;
		ws->scheduled_national_events = {
			{11, 20, 3, 2, sys::date(today - 2), first, nation(3), slot_type::nation, slot_type::nation, 0},
			{1, 1, 0, 0, sys::date(today + 1), first, nation(0), slot_type::nation, slot_type::none, 0},
		};
		ws->scheduled_provincial_events = {{21, 22, -1, sys::date(today), prov, province(5), slot_type::none, {}}};

		event::fire_delayed_events(*ws);

		EXPECT_EQ(nation_marks(1), (std::vector<mark>{{3, 3, 11, 21}}));
		EXPECT_EQ(province_marks(3), (std::vector<mark>{{5, 5, 22, 21}}));
		size_t waiting = 0;
		for(auto const& r : ws->scheduled_national_events)
			waiting += r.e != national_marker;
		if(passes > 1.0f) {
			// The follow-up's record got (sixth + 1, seventh) = (12, 20) and fired in the next pass.
			EXPECT_EQ(nation_marks(2), (std::vector<mark>{{3, 3, 12, 20}}));
			EXPECT_EQ(waiting, 1u); // tomorrow's record
		} else {
			EXPECT_TRUE(nation_marks(2).empty());
			EXPECT_EQ(waiting, 2u);
		}
		ASSERT_EQ(ws->scheduled_provincial_events.size(), 1u);
		EXPECT_EQ(ws->scheduled_provincial_events[0].e, provincial_marker);
		ws->scheduled_national_events.clear();
		ws->scheduled_provincial_events.clear();
	}
}

TEST_F(daily_events, an_on_action_list_fires_one_event_by_weight_among_those_whose_condition_holds) {
	auto const a = national_event(nation_mark(1), {});
	auto const b = national_event(nation_mark(2), {});
	auto const d = national_event(nation_mark(3), {});
	std::vector<sys::fixed_event> const list = {
		{2, a, never(), 0},
		{3, b, dcon::trigger_key{}, 0},
		{5, d, always(), 0},
	};
	auto const n = nation(1); // owns two provinces
	event::fire_fixed_event(*ws, list, 1, slot_type::nation, n, -1, slot_type::none);
	uint64_t const r = rng::random64(*ws, 1u + 2u * 8u) % 8u;
	std::vector<mark> const fired{{1, 1, today, 1}};
	EXPECT_TRUE(nation_marks(1).empty());
	EXPECT_EQ(nation_marks(r < 3 ? 2 : 3), fired);
	EXPECT_TRUE(nation_marks(r < 3 ? 3 : 2).empty());

	ws->scheduled_national_events.clear();
	std::vector<sys::fixed_event> const weightless = {{0, b, dcon::trigger_key{}, 0}, {0, d, dcon::trigger_key{}, 0}};
	event::fire_fixed_event(*ws, weightless, 1, slot_type::nation, n, -1, slot_type::none);
	event::fire_fixed_event(*ws, std::vector<sys::fixed_event>{{4, a, never(), 0}}, 1, slot_type::nation, n, -1,
		slot_type::none);
	EXPECT_TRUE(ws->scheduled_national_events.empty());
}

TEST_F(daily_events, the_daily_step_polls_resolves_and_fires_delayed_events) {
	ws->current_date = sys::date(last_slice_day);
	auto const polled = free_national_event(dcon::effect_key{}, {{nation_mark(1), {}}});
	ws->container.free_national_event.trigger[polled] = condition({uint16_t(trigger::codes::has_country_flag_nation | trigger::association_eq), 3});
	ws->container.nation.flag_variables.set(nation(4), dcon::national_flag_key(3), true);
	auto const delayed = national_event(nation_mark(2), {});
	auto const answer = free_provincial_event(dcon::effect_key{}, {{province_mark(3), {}}});
	ws->scheduled_national_events = {{1, 2, 0, 0, sys::date(last_slice_day), delayed, nation(0), slot_type::nation, slot_type::none, 0}};
	ws->pending_free_provincial_events = {{5, 6, sys::date(last_slice_day - 30), answer, province(1)}};
	ws->container.free_provincial_event.only_once.set(answer, true);
	ws->container.free_provincial_event.has_been_triggered.set(answer, true);

	event::update_events(*ws);

	size_t polled_marks = 0, delayed_marks = 0, answered = 0;
	for(auto const& r : ws->scheduled_national_events) {
		polled_marks += r.date == sys::date(last_slice_day + 1) && r.primary_slot == 4;
		delayed_marks += r.date == sys::date(last_slice_day + 2) && r.primary_slot == 0;
	}
	for(auto const& r : ws->scheduled_provincial_events)
		answered += r.date == sys::date(last_slice_day + 3) && r.p == province(1);
	EXPECT_EQ(polled_marks, 1u);
	EXPECT_EQ(delayed_marks, 1u);
	EXPECT_EQ(answered, 1u);
	EXPECT_TRUE(ws->pending_free_provincial_events.empty());
}

} // namespace

} // namespace events_daily_test
