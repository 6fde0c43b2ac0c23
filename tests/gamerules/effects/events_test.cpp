// Effects that schedule events: the records they leave, word by word, and when they leave none.
#include <gtest/gtest.h>
#include <memory>

#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_events_test {

namespace {

using words = std::vector<uint16_t>;
using event::slot_type;

struct scheduled_events : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world();
	void SetUp() override {
		auto& c = ws->container;
		(void)c.create_national_event();
		auto const several = c.create_national_event(); // national event 2 allows several instances
		c.national_event.allow_multiple_instances.set(several, true);
		(void)c.create_provincial_event();
		ws->current_date = sys::date(500);
	}
	void run(words const& w, int32_t p, int32_t t, uint32_t r_hi, uint32_t r_lo) {
		EXPECT_EQ(effect::execute(*ws, sys::commit_effect_data(*ws, w), p, t, -1, r_hi, r_lo), 0u);
	}
};

// The effects run alone at the root, so they receive (r_lo, r_hi) = (the seventh argument, the sixth).
TEST_F(scheduled_events, national_records_word_by_word) {
	struct national_case {
		char const* what;
		words effect;
		int32_t primary, this_slot;
		int32_t nation; // -1: no record
		uint32_t date, first, second;
		slot_type from_kind;
	};
	uint32_t const r_lo = 0x1000u, r_hi = 0xFFFFFFFFu; // the second value wraps when advanced
	std::vector<national_case> const cases = {
		{"in 7 days, this a nation", {effect::country_event_this_nation, 1, 7}, 2, 3, 2, 507, r_hi + 1, r_lo, slot_type::nation},
		{"today, this a state", {effect::country_event_immediate_this_state, 1}, 1, 4, 1, 500, r_hi + 1, r_lo, slot_type::state},
		{"a day count of 0 is today", {effect::country_event_this_pop, 1, 0}, 3, 11, 3, 500, r_hi + 1, r_lo, slot_type::pop},
		{"for the owner of province 4, words the other way", {effect::country_event_province_this_province, 1, 2}, 4, 6, 2,
			502, r_lo + 1, r_hi, slot_type::province},
		{"an unowned province schedules nothing", {effect::country_event_immediate_province_this_nation, 1}, 9, 0, -1, 0, 0,
			0, slot_type::none},
		{"an empty primary schedules nothing", {effect::country_event_this_nation, 1, 1}, -1, 0, -1, 0, 0, 0, slot_type::none},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		ws->scheduled_national_events.clear();
		run(c.effect, c.primary, c.this_slot, r_hi, r_lo);
		if(c.nation < 0) {
			EXPECT_TRUE(ws->scheduled_national_events.empty());
			continue;
		}
		ASSERT_EQ(ws->scheduled_national_events.size(), 1u);
		auto const& r = ws->scheduled_national_events[0];
		EXPECT_EQ(r.r_lo, c.first);
		EXPECT_EQ(r.r_hi, c.second);
		EXPECT_EQ(r.primary_slot, c.nation);
		EXPECT_EQ(r.n, dcon::nation_id::from_index(c.nation));
		EXPECT_EQ(r.pt, slot_type::nation);
		EXPECT_EQ(r.from_slot, c.this_slot);
		EXPECT_EQ(r.ft, c.from_kind);
		EXPECT_EQ(r.date, sys::date(c.date));
		EXPECT_EQ(r.e, dcon::national_event_id(1));
	}
}

TEST_F(scheduled_events, one_national_record_per_event_nation_and_day_unless_several_are_allowed) {
	run({effect::country_event_this_nation, 1, 3}, 0, 0, 1, 2);
	run({effect::country_event_this_nation, 1, 3}, 0, 0, 5, 6); // the same day: dropped
	run({effect::country_event_this_nation, 1, 4}, 0, 0, 1, 2); // another day
	run({effect::country_event_this_nation, 1, 3}, 1, 0, 1, 2); // another nation
	run({effect::country_event_this_nation, 2, 3}, 0, 0, 1, 2);
	run({effect::country_event_this_nation, 2, 3}, 0, 0, 1, 2); // allows several
	EXPECT_EQ(ws->scheduled_national_events.size(), 5u);
	EXPECT_EQ(ws->scheduled_national_events[0].r_lo, 2u); // the first one stays
}

TEST_F(scheduled_events, provincial_records_are_never_merged) {
	run({effect::province_event_this_state, 1, 10}, 4, 2, 41, 42);
	run({effect::province_event_this_state, 1, 10}, 4, 2, 41, 42);
	run({effect::province_event_immediate_this_pop, 1}, 14, 2, 41, 42); // no province 14
	ASSERT_EQ(ws->scheduled_provincial_events.size(), 2u);
	auto const& r = ws->scheduled_provincial_events[1];
	EXPECT_EQ(r.r_lo, 41u + 1); // (second value + 1, first value): the root got first 42, second 41
	EXPECT_EQ(r.r_hi, 42u);
	EXPECT_EQ(r.from_slot, 2);
	EXPECT_EQ(r.ft, slot_type::state);
	EXPECT_EQ(r.date, sys::date(510));
	EXPECT_EQ(r.p, dcon::province_id::from_index(4));
	EXPECT_EQ(r.e, dcon::provincial_event_id(1));
}

} // namespace

} // namespace effects_events_test
