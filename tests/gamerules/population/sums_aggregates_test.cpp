// The values derived from the sums: dominant values (largest wins, ties to the lowest id, nothing
// above 0 keeps the old result), the dominant accepted culture, and the non-colonial totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "gamerules/population/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "sums_world.hpp"

namespace population_sums_aggregates_test {

using namespace population_test;

namespace {

using part_runner = void (*)(sys::state&, demographics::aggregate_part);

// One dominant part and where its candidate values live.
struct dominant_part {
	demographics::aggregate_part part;
	char const* name;
	std::function<float&(world&, int32_t candidate)> value;
};

dcon::pop_id first_pop() {
	return nth<dcon::pop_id>(0);
}

std::vector<dominant_part> dominant_parts() {
	using namespace demographics;
	auto const p = prov(2);
	auto const s = state(1);
	auto const n = nation(1);
	auto culture = [](int32_t x) { return nth<dcon::culture_id>(x); };
	auto religion = [](int32_t x) { return nth<dcon::religion_id>(x); };
	auto ideology = [](int32_t x) { return nth<dcon::ideology_id>(x); };
	auto option = [](int32_t x) { return nth<dcon::issue_option_id>(x); };
	return {
		{ aggregate_part::province_culture, "province culture", [=](world& w, int32_t x) -> float& { return w.c.province.demographics.get(p, to_key(w.s, culture(x))); } },
		{ aggregate_part::state_culture, "state culture", [=](world& w, int32_t x) -> float& { return w.c.state_instance.demographics.get(s, to_key(w.s, culture(x))); } },
		{ aggregate_part::nation_culture, "nation culture", [=](world& w, int32_t x) -> float& { return w.c.nation.demographics.get(n, to_key(w.s, culture(x))); } },
		{ aggregate_part::province_religion, "province religion", [=](world& w, int32_t x) -> float& { return w.c.province.demographics.get(p, to_key(w.s, religion(x))); } },
		{ aggregate_part::state_religion, "state religion", [=](world& w, int32_t x) -> float& { return w.c.state_instance.demographics.get(s, to_key(w.s, religion(x))); } },
		{ aggregate_part::nation_religion, "nation religion", [=](world& w, int32_t x) -> float& { return w.c.nation.demographics.get(n, to_key(w.s, religion(x))); } },
		{ aggregate_part::province_ideology, "province ideology", [=](world& w, int32_t x) -> float& { return w.c.province.demographics.get(p, to_key(w.s, ideology(x))); } },
		{ aggregate_part::state_ideology, "state ideology", [=](world& w, int32_t x) -> float& { return w.c.state_instance.demographics.get(s, to_key(w.s, ideology(x))); } },
		{ aggregate_part::nation_ideology, "nation ideology", [=](world& w, int32_t x) -> float& { return w.c.nation.demographics.get(n, to_key(w.s, ideology(x))); } },
		{ aggregate_part::province_issue_option, "province option", [=](world& w, int32_t x) -> float& { return w.c.province.demographics.get(p, to_key(w.s, option(x))); } },
		{ aggregate_part::state_issue_option, "state option", [=](world& w, int32_t x) -> float& { return w.c.state_instance.demographics.get(s, to_key(w.s, option(x))); } },
		{ aggregate_part::nation_issue_option, "nation option", [=](world& w, int32_t x) -> float& { return w.c.nation.demographics.get(n, to_key(w.s, option(x))); } },
		{ aggregate_part::pop_issue_option, "pop option", [=](world& w, int32_t x) -> float& { return w.c.pop.demographics.get(first_pop(), pop_key(w.s, option(x))); } },
		{ aggregate_part::pop_ideology, "pop ideology", [=](world& w, int32_t x) -> float& { return w.c.pop.demographics.get(first_pop(), pop_key(w.s, ideology(x))); } },
	};
}

// A part's result at its object, as a raw id value, and setting it.
uint16_t result_of(world& w, demographics::aggregate_part part) {
	auto& c = w.c;
	auto const p = prov(2);
	auto const s = state(1);
	auto const n = nation(1);
	using enum demographics::aggregate_part;
	switch(part) {
	case province_culture: return c.province.dominant_culture[p].value;
	case state_culture: return c.state_instance.dominant_culture[s].value;
	case nation_culture: return c.nation.dominant_culture[n].value;
	case province_religion: return c.province.dominant_religion[p].value;
	case state_religion: return c.state_instance.dominant_religion[s].value;
	case nation_religion: return c.nation.dominant_religion[n].value;
	case province_ideology: return c.province.dominant_ideology[p].value;
	case state_ideology: return c.state_instance.dominant_ideology[s].value;
	case nation_ideology: return c.nation.dominant_ideology[n].value;
	case province_issue_option: return c.province.dominant_issue_option[p].value;
	case state_issue_option: return c.state_instance.dominant_issue_option[s].value;
	case nation_issue_option: return c.nation.dominant_issue_option[n].value;
	case pop_issue_option: return c.pop.dominant_issue_option[first_pop()].value;
	case pop_ideology: return c.pop.dominant_ideology[first_pop()].value;
	default: return 0xFFFF;
	}
}
void set_result(world& w, demographics::aggregate_part part, uint16_t v) {
	auto& c = w.c;
	auto const p = prov(2);
	auto const s = state(1);
	auto const n = nation(1);
	uint8_t const b = uint8_t(v);
	using enum demographics::aggregate_part;
	switch(part) {
	case province_culture: c.province.dominant_culture[p] = dcon::culture_id(v); break;
	case state_culture: c.state_instance.dominant_culture[s] = dcon::culture_id(v); break;
	case nation_culture: c.nation.dominant_culture[n] = dcon::culture_id(v); break;
	case province_religion: c.province.dominant_religion[p] = dcon::religion_id(b); break;
	case state_religion: c.state_instance.dominant_religion[s] = dcon::religion_id(b); break;
	case nation_religion: c.nation.dominant_religion[n] = dcon::religion_id(b); break;
	case province_ideology: c.province.dominant_ideology[p] = dcon::ideology_id(b); break;
	case state_ideology: c.state_instance.dominant_ideology[s] = dcon::ideology_id(b); break;
	case nation_ideology: c.nation.dominant_ideology[n] = dcon::ideology_id(b); break;
	case province_issue_option: c.province.dominant_issue_option[p] = dcon::issue_option_id(v); break;
	case state_issue_option: c.state_instance.dominant_issue_option[s] = dcon::issue_option_id(v); break;
	case nation_issue_option: c.nation.dominant_issue_option[n] = dcon::issue_option_id(v); break;
	case pop_issue_option: c.pop.dominant_issue_option[first_pop()] = dcon::issue_option_id(v); break;
	case pop_ideology: c.pop.dominant_ideology[first_pop()] = dcon::ideology_id(b); break;
	default: break;
	}
}

struct value_case {
	char const* name;
	float values[3];
	uint16_t before; // raw id value before the run
	uint16_t after;
};

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(aggregates, dominant_values_of_every_part) {
	value_case const cases[] = {
		{ "largest wins", { 5.0f, 9.0f, 7.0f }, 1, 2 },
		{ "a tie goes to the lowest id", { 5.0f, 7.0f, 7.0f }, 1, 2 },
		{ "a tie of the first two", { 7.0f, 7.0f, 1.0f }, 3, 1 },
		{ "nothing above zero keeps the old result", { 0.0f, -1.0f, 0.0f }, 3, 3 },
		{ "not a number never wins", { nan, 2.0f, 1.0f }, 3, 2 },
	};
	world w;
	(void)w.c.create_pop();
	for(part_runner run : { &demographics::regenerate_aggregate_part, &demographics::regenerate_aggregate_part_in_tick }) {
		for(auto const& part : dominant_parts()) {
			for(auto const& k : cases) {
				SCOPED_TRACE(testing::Message() << part.name << ": " << k.name);
				for(int32_t x = 0; x < 3; ++x)
					part.value(w, x) = k.values[x];
				set_result(w, part.part, k.before);
				// Every writer of a pop's shares marks the pop for the day's pass.
				w.c.pop.issue_support_changed.set(first_pop(), true);
				w.c.pop.ideology_support_changed.set(first_pop(), true);
				run(w.s, part.part);
				EXPECT_EQ(result_of(w, part.part), k.after);
			}
		}
	}
}

// The day's pass takes only the pops marked as changed, and clears their marks; the pass after a
// rebuild takes every pop.
TEST(aggregates, the_days_pass_recomputes_only_the_pops_whose_support_changed) {
	world w;
	(void)w.c.create_pop();
	for(auto const& part : dominant_parts()) {
		if(part.part != demographics::aggregate_part::pop_issue_option && part.part != demographics::aggregate_part::pop_ideology)
			continue;
		SCOPED_TRACE(part.name);
		auto& flags = part.part == demographics::aggregate_part::pop_issue_option ? w.c.pop.issue_support_changed : w.c.pop.ideology_support_changed;
		float const values[3] = {5.0f, 9.0f, 7.0f};
		for(int32_t x = 0; x < 3; ++x)
			part.value(w, x) = values[x];
		set_result(w, part.part, 1);
		flags.set(first_pop(), false);
		demographics::regenerate_aggregate_part_in_tick(w.s, part.part);
		EXPECT_EQ(result_of(w, part.part), 1u) << "an unmarked pop keeps its value";
		flags.set(first_pop(), true);
		demographics::regenerate_aggregate_part_in_tick(w.s, part.part);
		EXPECT_EQ(result_of(w, part.part), 2u);
		EXPECT_FALSE(flags.get(first_pop()));
		set_result(w, part.part, 1);
		demographics::regenerate_aggregate_part(w.s, part.part);
		EXPECT_EQ(result_of(w, part.part), 2u) << "the pass after a rebuild takes every pop";
	}
}

// The pops' parts take sixteen, then four, then one pop at a time in blocks of 256: over a few blocks
// and a ragged end, every pop gets the answer of its own values. The day's pass takes eight marked
// pops of one flag byte together and the others one by one: marked in whole bytes, in parts of bytes
// and not at all, each pop gets its answer or keeps its old value.
TEST(aggregates, every_pop_of_many_takes_its_own_dominant_value) {
	value_case const cases[] = {
		{ "largest wins", { 5.0f, 9.0f, 7.0f }, 1, 2 },
		{ "a tie goes to the lowest id", { 5.0f, 7.0f, 7.0f }, 1, 2 },
		{ "nothing above zero keeps the old result", { 0.0f, -1.0f, 0.0f }, 3, 3 },
		{ "not a number never wins", { nan, 2.0f, 1.0f }, 3, 2 },
		{ "the first alone", { 4.0f, 0.0f, nan }, 2, 1 },
		{ "the last alone", { -2.0f, nan, 0.5f }, 0, 3 },
		{ "a tie of the first two", { 7.0f, 7.0f, 1.0f }, 3, 1 },
		{ "zeros of either sign never win", { -0.0f, 0.0f, -0.0f }, 2, 2 },
		{ "not a number after the largest", { 3.0f, nan, 2.0f }, 0, 1 },
	};
	constexpr int32_t pop_count = 603;
	world w;
	for(int32_t i = 0; i < pop_count; ++i)
		(void)w.c.create_pop();
	dcon::size_all_arrays(w.s);
	auto& c = w.c;
	auto const ideology = [](int32_t x) { return nth<dcon::ideology_id>(x); };
	auto const option = [](int32_t x) { return nth<dcon::issue_option_id>(x); };
	for(int32_t i = 0; i < pop_count; ++i) {
		auto const pop = nth<dcon::pop_id>(i);
		auto const& k = cases[uint32_t(i) % std::size(cases)];
		for(int32_t x = 0; x < 3; ++x) {
			c.pop.demographics.get(pop, demographics::pop_key(w.s, ideology(x))) = k.values[x];
			c.pop.demographics.get(pop, demographics::pop_key(w.s, option(x))) = k.values[x];
		}
		c.pop.dominant_ideology[pop] = dcon::ideology_id(uint8_t(k.before));
		c.pop.dominant_issue_option[pop] = dcon::issue_option_id(k.before);
	}
	demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::pop_issue_option);
	demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::pop_ideology);
	for(int32_t i = 0; i < pop_count; ++i) {
		auto const pop = nth<dcon::pop_id>(i);
		auto const& k = cases[uint32_t(i) % std::size(cases)];
		EXPECT_EQ(c.pop.dominant_ideology[pop].value, k.after) << "pop " << i << ": " << k.name;
		EXPECT_EQ(c.pop.dominant_issue_option[pop].value, k.after) << "pop " << i << ": " << k.name;
	}

	// Rows 8b to 8b + 7 share flag byte b: bytes 0 and 1 of every three marked whole, byte 2 in its
	// first three rows; the last byte (rows 600 to 602) is a part of one.
	auto marked = [](int32_t i) { return (i / 8) % 3 != 2 || i % 8 < 3; };
	for(int32_t i = 0; i < pop_count; ++i) {
		auto const pop = nth<dcon::pop_id>(i);
		auto const& k = cases[uint32_t(i) % std::size(cases)];
		c.pop.dominant_ideology[pop] = dcon::ideology_id(uint8_t(k.before));
		c.pop.dominant_issue_option[pop] = dcon::issue_option_id(k.before);
		c.pop.ideology_support_changed.set(pop, marked(i));
		c.pop.issue_support_changed.set(pop, marked(i));
	}
	demographics::regenerate_aggregate_part_in_tick(w.s, demographics::aggregate_part::pop_issue_option);
	demographics::regenerate_aggregate_part_in_tick(w.s, demographics::aggregate_part::pop_ideology);
	for(int32_t i = 0; i < pop_count; ++i) {
		auto const pop = nth<dcon::pop_id>(i);
		auto const& k = cases[uint32_t(i) % std::size(cases)];
		uint32_t const expected = marked(i) ? k.after : k.before;
		EXPECT_EQ(c.pop.dominant_ideology[pop].value, expected) << "day's pass, pop " << i << ": " << k.name;
		EXPECT_EQ(c.pop.dominant_issue_option[pop].value, expected) << "day's pass, pop " << i << ": " << k.name;
		EXPECT_FALSE(c.pop.ideology_support_changed.get(pop));
		EXPECT_FALSE(c.pop.issue_support_changed.get(pop));
	}
}

TEST(aggregates, dominant_accepted_culture) {
	world w;
	auto const& c = w.c;
	auto culture = [](int32_t x) { return nth<dcon::culture_id>(x); };
	auto set = [&](int32_t p, int32_t x, float v) {
		w.c.province.demographics.get(prov(p), demographics::to_key(w.s, culture(x))) = v;
	};
	// Nation 1 (provinces 3-8): primary culture 2, accepts culture 1.
	w.c.nation.primary_culture[nation(1)] = culture(2);
	w.c.nation.accepted_cultures.set(nation(1), culture(1), true);
	w.c.nation.primary_culture[nation(0)] = culture(3);
	set(3, 0, 100.0f); // foreign and largest
	set(3, 1, 30.0f);
	set(3, 2, 30.0f);
	set(4, 2, 5.0f); // only the primary culture
	set(1, 0, 50.0f); // nation 0 accepts none of the cultures living there
	set(11, 1, 50.0f); // no owner
	for(int32_t p = 0; p < land_count; ++p)
		w.c.province.dominant_accepted_culture[prov(p)] = culture(0);
	demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::province_accepted_culture);
	demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::province_culture);
	struct expectation {
		int32_t province;
		dcon::culture_id accepted;
		dcon::culture_id dominant;
	} const expected[] = {
		{ 3, culture(1), culture(0) }, // accepted tie: the lower id; the foreign culture does not hide it
		{ 4, culture(2), culture(2) },
		{ 1, dcon::culture_id{}, culture(0) },
		{ 11, dcon::culture_id{}, culture(1) },
		{ 7, dcon::culture_id{}, dcon::culture_id{} }, // no pops: cleared
	};
	for(auto const& e : expected) {
		EXPECT_EQ(c.province.dominant_accepted_culture[prov(e.province)], e.accepted) << "province " << e.province;
		EXPECT_EQ(c.province.dominant_culture[prov(e.province)], e.dominant) << "province " << e.province;
	}
}

// A world of `land` land provinces and one sea province, `cultures` cultures and `nations` nations.
std::unique_ptr<sys::state> culture_world(int32_t land, int32_t cultures, int32_t nations) {
	auto owner = sys::make_state();
	auto& c = owner->container;
	for(int32_t i = 0; i < cultures; ++i)
		(void)c.create_culture();
	for(int32_t i = 0; i < nations; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < land + 1; ++i)
		(void)c.create_province();
	owner->province_definitions.first_sea_province = prov(land);
	dcon::size_all_arrays(*owner);
	return owner;
}

// Many land provinces (past a block of 256, ragged against sixteen and four) with mostly absent
// cultures, ties, zeros, negatives and not-a-numbers: every province's dominant accepted culture and
// dominant culture are those of a plain walk over its cultures.
TEST(aggregates, dominant_cultures_of_many_provinces_equal_a_plain_walk) {
	constexpr int32_t land = 301;
	constexpr int32_t cultures = 6;
	constexpr int32_t nations = 3;
	auto owner = culture_world(land, cultures, nations);
	auto& ws = *owner;
	auto& c = ws.container;
	auto culture = [](int32_t x) { return nth<dcon::culture_id>(x); };
	for(int32_t n = 0; n < nations; ++n) {
		c.nation.primary_culture[nation(n)] = culture(n);
		c.nation.accepted_cultures.set(nation(n), culture(n + 3), true);
	}
	generator g{ 99 };
	float const odd[] = { 0.0f, -0.0f, -3.0f, nan, 8.0f };
	for(int32_t p = 0; p < land; ++p) {
		if(int32_t const o = g.below(nations + 1); o < nations)
			c.province_ownership_set_nation(prov(p), nation(o));
		for(int32_t x = 0; x < cultures; ++x) {
			// Whole runs of provinces without a culture, as the world mostly has.
			int32_t const r = (p / 16) % 3 == 1 ? 9 : g.below(9);
			c.province.demographics.get(prov(p), demographics::to_key(ws, culture(x))) =
				r < 4 ? float(1 + g.below(3)) : r < 5 ? odd[g.below(5)] : 0.0f;
		}
		c.province.dominant_culture[prov(p)] = culture(p % cultures);
	}
	demographics::regenerate_aggregate_part(ws, demographics::aggregate_part::province_accepted_culture);
	demographics::regenerate_aggregate_part(ws, demographics::aggregate_part::province_culture);
	for(int32_t p = 0; p < land; ++p) {
		auto const n = c.province_ownership.nation[prov(p)];
		dcon::culture_id accepted{};
		dcon::culture_id dominant = culture(p % cultures);
		float best_accepted = 0.0f;
		float best = 0.0f;
		for(int32_t x = 0; x < cultures; ++x) {
			float const v = c.province.demographics.get(prov(p), demographics::to_key(ws, culture(x)));
			if(best < v) {
				best = v;
				dominant = culture(x);
			}
			if(n && best_accepted < v && (x == n.index() || x == n.index() + 3)) {
				best_accepted = v;
				accepted = culture(x);
			}
		}
		EXPECT_EQ(c.province.dominant_accepted_culture[prov(p)], accepted) << "province " << p;
		EXPECT_EQ(c.province.dominant_culture[prov(p)], dominant) << "province " << p;
	}
}

// Owners past a byte of nation ids, each with its primary culture (also marked accepted for some) and
// accepted cultures drawn from a seed, a nation with accepted cultures but no land: every province's
// dominant accepted culture is that of a plain walk over the cultures its owner accepts.
TEST(aggregates, dominant_accepted_culture_of_many_owners_equals_a_plain_walk) {
	constexpr int32_t land = 40;
	constexpr int32_t cultures = 7;
	constexpr int32_t nations = 21;
	auto owner = culture_world(land, cultures, nations);
	auto& ws = *owner;
	auto& c = ws.container;
	auto culture = [](int32_t x) { return nth<dcon::culture_id>(x); };
	generator g{ 5 };
	for(int32_t n = 0; n < nations; ++n) {
		c.nation.primary_culture[nation(n)] = culture(g.below(cultures));
		for(int32_t x = 0; x < cultures; ++x)
			if(g.below(3) == 0)
				c.nation.accepted_cultures.set(nation(n), culture(x), true);
	}
	for(int32_t p = 0; p < land; ++p) {
		// Nation 20 owns nothing.
		if(int32_t const o = g.below(nations); o < nations - 1)
			c.province_ownership_set_nation(prov(p), nation(o));
		for(int32_t x = 0; x < cultures; ++x)
			c.province.demographics.get(prov(p), demographics::to_key(ws, culture(x))) = float(g.below(4));
		c.province.dominant_accepted_culture[prov(p)] = culture(0);
	}
	demographics::regenerate_aggregate_part(ws, demographics::aggregate_part::province_accepted_culture);
	int32_t past_the_first_byte = 0;
	int32_t not_primary = 0;
	for(int32_t p = 0; p < land; ++p) {
		auto const n = c.province_ownership.nation[prov(p)];
		dcon::culture_id accepted{};
		float best = 0.0f;
		for(int32_t x = 0; x < cultures && n; ++x) {
			float const v = c.province.demographics.get(prov(p), demographics::to_key(ws, culture(x)));
			if(best < v && nations::nation_accepts_culture(ws, n, culture(x))) {
				best = v;
				accepted = culture(x);
			}
		}
		EXPECT_EQ(c.province.dominant_accepted_culture[prov(p)], accepted) << "province " << p;
		past_the_first_byte += accepted && n.index() >= 8;
		not_primary += accepted && accepted != c.nation.primary_culture[n];
	}
	EXPECT_GT(past_the_first_byte, 0);
	EXPECT_GT(not_primary, 0);
}

TEST(aggregates, non_colonial_population_and_bureaucrats) {
	auto const bureaucrats = nth<dcon::pop_type_id>(1);
	for(bool with_bureaucrats : { true, false }) {
		SCOPED_TRACE(with_bureaucrats ? "bureaucrat type" : "no bureaucrat type");
		world w;
		auto& c = w.c;
		w.s.culture_definitions.bureaucrats = with_bureaucrats ? bureaucrats : dcon::pop_type_id{};
		// State 2's capital is the colonial province 5: it counts for nothing, whatever its others.
		c.state_instance.capital[state(2)] = prov(5);
		c.state_instance.capital[state(1)] = prov(3);
		float const totals[state_count] = { 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };
		for(int32_t s = 0; s < state_count; ++s) {
			c.state_instance.demographics.get(state(s), demographics::key(demographics::total)) = totals[s];
			c.state_instance.demographics.get(state(s), demographics::to_key(w.s, bureaucrats)) = totals[s] / 100.0f;
		}
		for(int32_t n = 0; n < nation_count; ++n) {
			c.nation.non_colonial_population[nation(n)] = -1.0f;
			c.nation.non_colonial_bureaucrats[nation(n)] = -1.0f;
		}
		demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::non_colonial_population);
		demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::non_colonial_bureaucrats);
		float const population[nation_count] = { 1000.0f, 2000.0f, 0.0f, 0.0f };
		for(int32_t n = 0; n < nation_count; ++n) {
			EXPECT_EQ(c.nation.non_colonial_population[nation(n)], population[n]) << "nation " << n;
			EXPECT_EQ(c.nation.non_colonial_bureaucrats[nation(n)], with_bureaucrats ? population[n] / 100.0f : 0.0f)
				<< "nation " << n;
		}
	}
}

// The daily step runs beside its sums each part that reads none of the keys they write: a part says
// it reads a key of every candidate kind it compares, and no other. The pops' parts read no sums; the
// non-colonial totals read the total and the bureaucrats' size, without a bureaucrat type nothing.
TEST(aggregates, a_part_reads_the_keys_of_its_own_candidates) {
	world w;
	auto const bureaucrats = nth<dcon::pop_type_id>(1);
	w.s.culture_definitions.bureaucrats = bureaucrats;
	using namespace demographics;
	using enum aggregate_part;
	struct kind_case {
		char const* name;
		dcon::demographic_key_key key;
		std::vector<aggregate_part> readers;
	};
	kind_case const cases[] = {
		{ "a culture", to_key(w.s, nth<dcon::culture_id>(3)),
			{ province_culture, state_culture, nation_culture, province_accepted_culture } },
		{ "a religion", to_key(w.s, nth<dcon::religion_id>(0)), { province_religion, state_religion, nation_religion } },
		{ "an ideology", to_key(w.s, nth<dcon::ideology_id>(2)), { province_ideology, state_ideology, nation_ideology } },
		{ "an issue option", to_key(w.s, nth<dcon::issue_option_id>(5)),
			{ province_issue_option, state_issue_option, nation_issue_option } },
		{ "the total", key(total), { non_colonial_population } },
		{ "the bureaucrats' size", to_key(w.s, bureaucrats), { non_colonial_bureaucrats } },
		{ "another type's size", to_key(w.s, nth<dcon::pop_type_id>(0)), {} },
		{ "the employed", key(employed), {} },
	};
	uint32_t const keys = size(w.s);
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		std::vector<uint8_t> marked(size_t(keys) + 1, 0);
		ASSERT_TRUE(k.key.value != 0 && k.key.value <= keys);
		marked[k.key.value] = 1;
		for(uint32_t part = 0; part < aggregate_part_count; ++part) {
			bool const reader = std::find(k.readers.begin(), k.readers.end(), aggregate_part(part)) != k.readers.end();
			EXPECT_EQ(aggregate_part_reads_keys(w.s, aggregate_part(part), marked), reader) << "part " << part;
		}
		// A span that ends before the key marks nothing.
		std::span<uint8_t const> const shorter(marked.data(), k.key.value);
		for(uint32_t part = 0; part < aggregate_part_count; ++part)
			EXPECT_FALSE(aggregate_part_reads_keys(w.s, aggregate_part(part), shorter)) << "part " << part;
	}
	std::vector<uint8_t> every(size_t(keys) + 1, 1);
	w.s.culture_definitions.bureaucrats = dcon::pop_type_id{};
	EXPECT_FALSE(aggregate_part_reads_keys(w.s, non_colonial_bureaucrats, every)) << "no bureaucrat type";
	EXPECT_FALSE(aggregate_part_reads_keys(w.s, pop_issue_option, every));
	EXPECT_FALSE(aggregate_part_reads_keys(w.s, pop_ideology, every));
	EXPECT_FALSE(aggregate_part_reads_keys(w.s, aggregate_part::count, every));
}

// A full rebuild passes over the shares that are 0 in every pop: with some of them, and with every
// ideology, each pop's, land province's, state's and nation's dominant ideology and issue option is
// that of a plain walk over the shares and sums (nothing above 0 keeps the old result).
TEST(aggregates, a_full_rebuild_passes_over_shares_of_zeros) {
	struct zero_case {
		char const* name;
		std::vector<int32_t> ideologies; // the rows that are 0 in every pop
		std::vector<int32_t> options;
	};
	zero_case const cases[] = {
		{ "the first ideology and two options", { 0 }, { 0, 3 } },
		{ "every ideology", { 0, 1, 2 }, { 5 } },
	};
	constexpr uint8_t before = 2;
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		w.add_random_pops(9, 60);
		auto& c = w.c;
		for(auto const& [rows, first] : { std::pair{ &k.ideologies, 0 }, std::pair{ &k.options, int32_t(c.ideology_size()) } })
			for(int32_t r : *rows)
				std::fill_n(c.pop.demographics.values(uint32_t(first + r + 1)) + 1, c.pop_size(), 0.0f);
		for(auto p : c.pop_range()) {
			c.pop.dominant_ideology[p] = dcon::ideology_id(before);
			c.pop.dominant_issue_option[p] = dcon::issue_option_id(before);
		}
		for(int32_t p = 0; p < land_count; ++p) {
			c.province.dominant_ideology[prov(p)] = dcon::ideology_id(before);
			c.province.dominant_issue_option[prov(p)] = dcon::issue_option_id(before);
		}
		for(int32_t x = 0; x < state_count; ++x) {
			c.state_instance.dominant_ideology[state(x)] = dcon::ideology_id(before);
			c.state_instance.dominant_issue_option[state(x)] = dcon::issue_option_id(before);
		}
		for(int32_t n = 0; n < nation_count; ++n) {
			c.nation.dominant_ideology[nation(n)] = dcon::ideology_id(before);
			c.nation.dominant_issue_option[nation(n)] = dcon::issue_option_id(before);
		}
		demographics::regenerate_from_pop_data(w.s);

		// The first largest value above 0 by raw id, else `before`.
		auto const plain = [&](uint32_t candidates, auto const& value) {
			float best = 0.0f;
			uint32_t winner = before;
			for(uint32_t x = 0; x < candidates; ++x)
				if(best < value(x)) {
					best = value(x);
					winner = x + 1;
				}
			return winner;
		};
		uint32_t const ideologies = c.ideology_size();
		uint32_t const options = c.issue_option_size();
		auto const ideology = [](uint32_t x) { return dcon::ideology_id::from_index(int32_t(x)); };
		auto const option = [](uint32_t x) { return dcon::issue_option_id::from_index(int32_t(x)); };
		for(auto p : c.pop_range()) {
			EXPECT_EQ(c.pop.dominant_ideology[p].value,
				plain(ideologies, [&](uint32_t x) { return c.pop.demographics.get(p, demographics::pop_key(w.s, ideology(x))); }))
				<< "pop " << p.index();
			EXPECT_EQ(c.pop.dominant_issue_option[p].value,
				plain(options, [&](uint32_t x) { return c.pop.demographics.get(p, demographics::pop_key(w.s, option(x))); }))
				<< "pop " << p.index();
		}
		auto const expect_level = [&](char const* level, auto& a, auto& dominant_ideology, auto& dominant_option, auto id, int32_t count) {
			for(int32_t i = 0; i < count; ++i) {
				auto const o = id(i);
				EXPECT_EQ(dominant_ideology[o].value,
					plain(ideologies, [&](uint32_t x) { return a.get(o, demographics::to_key(w.s, ideology(x))); }))
					<< level << " " << i;
				EXPECT_EQ(dominant_option[o].value,
					plain(options, [&](uint32_t x) { return a.get(o, demographics::to_key(w.s, option(x))); }))
					<< level << " " << i;
			}
		};
		expect_level("province", c.province.demographics, c.province.dominant_ideology, c.province.dominant_issue_option,
			[](int32_t i) { return prov(i); }, land_count);
		expect_level("state", c.state_instance.demographics, c.state_instance.dominant_ideology,
			c.state_instance.dominant_issue_option, [](int32_t i) { return state(i); }, state_count);
		expect_level("nation", c.nation.demographics, c.nation.dominant_ideology, c.nation.dominant_issue_option,
			[](int32_t i) { return nation(i); }, nation_count);
	}
}

TEST(aggregates, a_part_past_the_last_does_nothing) {
	world w;
	w.c.nation.non_colonial_population[nation(0)] = 5.0f;
	demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::count);
	EXPECT_EQ(w.c.nation.non_colonial_population[nation(0)], 5.0f);
}

} // namespace
} // namespace population_sums_aggregates_test
