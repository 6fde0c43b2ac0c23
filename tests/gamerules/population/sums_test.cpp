// The demographic sums: every key of every province, state and nation equals a plain recount from the
// pops over random worlds; sea provinces are cleared; the daily step's rotation covers every key; one
// and four workers give the same bytes.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "gamerules/population/demographics.hpp"
#include "platform/parallel.hpp"
#include "sums_world.hpp"

namespace population_sums_test {

using namespace population_test;

namespace {

// What one pop adds to key `position` of its province, read straight off the key table.
float contribution(world const& w, dcon::pop_id pop, uint32_t position) {
	auto const& c = w.c;
	uint32_t const P = c.pop_type_size(), C = c.culture_size(), I = c.ideology_size(), O = c.issue_option_size();
	float const size = c.pop.size[pop];
	auto const type = c.pop.poptype[pop];
	int32_t const strata = c.pop_type.strata[type];
	auto movement_support = [&](uint8_t issue_type) {
		if(c.province.is_colonial.get(c.pop_get_province(pop)))
			return 0.0f;
		auto const m = c.pop_get_movement(pop);
		auto const option = m ? c.movement.associated_issue_option[m] : dcon::issue_option_id{};
		if(!option)
			return 0.0f;
		return c.issue.issue_type[c.issue_option.parent_issue[option]] == issue_type ? size : 0.0f;
	};
	switch(position) {
	case 0: return size;
	case 1: return c.pop_type.has_unemployment.get(type) ? size : 0.0f;
	case 2: return c.pop.employment[pop];
	case 3: return c.pop.consciousness[pop] * size;
	case 4: return c.pop.militancy[pop] * size;
	case 5: return size * c.pop.literacy[pop];
	case 6: return movement_support(1);
	case 7: return movement_support(2);
	default: break;
	}
	if(position < 23) {
		int32_t const group = int32_t(position - 8) / 3;
		if(strata != int32_t(position - 8) % 3)
			return 0.0f;
		switch(group) {
		case 0: return c.pop.militancy[pop] * size;
		case 1: return size * c.pop.life_needs_satisfaction[pop];
		case 2: return c.pop.everyday_needs_satisfaction[pop] * size;
		case 3: return c.pop.luxury_needs_satisfaction[pop] * size;
		default: return size;
		}
	}
	uint32_t const k = position + 1; // the 1-based key of the tables
	if(k <= 23 + P)
		return type.value == k - 23 ? size : 0.0f;
	if(k <= 23 + 2 * P) {
		if(type.value != k - 23 - P)
			return 0.0f;
		return c.pop_type.has_unemployment.get(type) ? c.pop.employment[pop] : size;
	}
	if(k <= 23 + 2 * P + C)
		return c.pop.culture[pop].value == k - 23 - 2 * P ? size : 0.0f;
	if(k <= 23 + 2 * P + C + I + O)
		return size * c.pop.demographics.values(k - 23 - 2 * P - C)[pop.value];
	return c.pop.religion[pop].value == k - 23 - 2 * P - C - I - O ? size : 0.0f;
}

// The expected province, state and nation values of one key, summed in the documented order.
struct expected_key {
	std::vector<float> provinces, states, nations;
};
expected_key recount(world const& w, uint32_t position) {
	auto const& c = w.c;
	expected_key e{ std::vector<float>(c.province_size(), 0.0f), std::vector<float>(c.state_instance_size(), 0.0f),
		std::vector<float>(c.nation_size(), 0.0f) };
	for(auto p : c.province_range())
		for(auto pop : c.pop_range())
			if(c.pop_get_province(pop) == p)
				e.provinces[p.index()] += contribution(w, pop, position);
	for(int32_t s = 0; s < int32_t(c.state_instance_size()); ++s)
		for(int32_t p = 0; p < land_count; ++p)
			if(c.province.state_membership[prov(p)] == state(s))
				e.states[s] += e.provinces[p];
	for(int32_t n = 0; n < int32_t(c.nation_size()); ++n)
		for(int32_t s = 0; s < int32_t(c.state_instance_size()); ++s)
			if(c.state_instance_is_valid(state(s)) && c.state_instance_get_nation(state(s)) == nation(n))
				e.nations[n] += e.states[s];
	return e;
}

void expect_matches_recount(world const& w) {
	auto const& c = w.c;
	uint32_t const keys = demographics::size(w.s);
	ASSERT_EQ(c.province.demographics.key_count(), keys);
	for(uint32_t position = 0; position < keys; ++position) {
		SCOPED_TRACE(testing::Message() << "key position " << position);
		auto const e = recount(w, position);
		uint32_t const k = position + 1;
		// Bit for bit: a zero's sign and a not-a-number's bits count too.
		auto const bits = [](float v) { return std::bit_cast<uint32_t>(v); };
		for(uint32_t p = 0; p < c.province_size(); ++p)
			EXPECT_EQ(bits(c.province.demographics.values(k)[p + 1]), bits(e.provinces[p])) << "province " << p;
		for(uint32_t s = 0; s < c.state_instance_size(); ++s)
			EXPECT_EQ(bits(c.state_instance.demographics.values(k)[s + 1]), bits(e.states[s])) << "state " << s;
		for(uint32_t n = 0; n < c.nation_size(); ++n)
			EXPECT_EQ(bits(c.nation.demographics.values(k)[n + 1]), bits(e.nations[n])) << "nation " << n;
	}
}

class sums_property : public testing::TestWithParam<uint64_t> { };

TEST_P(sums_property, every_key_equals_the_recount_from_the_pops) {
	world w;
	w.add_random_pops(GetParam(), 40 + int32_t(GetParam() % 7) * 9);
	w.fill_with_garbage();
	demographics::regenerate_from_pop_data(w.s);
	expect_matches_recount(w);
	// Moved pops leave the provinces' lists out of id order; the sums still add in id order.
	w.move_some_pops(GetParam() + 1);
	w.fill_with_garbage();
	demographics::regenerate_from_pop_data(w.s);
	expect_matches_recount(w);
}

INSTANTIATE_TEST_SUITE_P(random_worlds, sums_property, testing::Values(1u, 2u, 3u, 17u, 4242u));

// A full rebuild sets a share key that is 0 in every pop to 0 without its walk, while every size is
// finite: over 100 pops (a 64-value step of the check and a ragged end), each case's keys still equal
// the recount, stale values cleared, and a share in a single pop anywhere keeps its key summed.
TEST(sums, share_keys_of_zeros_equal_the_recount) {
	struct zero_case {
		char const* name;
		int32_t share_in_pop[3]; // rows 0, 1 and 2 keep a share only in this pop (-1: none); the rest are 0
		float infinite_size;     // pop 5's size where not 0
	};
	float const inf = std::numeric_limits<float>::infinity();
	zero_case const cases[] = {
		{ "every row 0", { -1, -1, -1 }, 0.0f },
		{ "a share in the first pop, one in the step, one in the ragged end", { 0, 63, 99 }, 0.0f },
		{ "a share only past the first step", { -1, 64, -1 }, 0.0f },
		{ "zeros times an infinite size are not 0", { -1, -1, -1 }, inf },
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		w.add_random_pops(5, 100);
		auto& c = w.c;
		// The pops that show a case live in a province of a state.
		for(int32_t i : { 0, 5, 63, 64, 99 })
			c.pop_set_province(nth<dcon::pop_id>(i), prov(1));
		uint32_t const rows = demographics::pop_demographics_size(w.s);
		for(uint32_t r = 1; r <= rows; ++r)
			for(uint32_t i = 0; i < c.pop_size(); ++i) {
				float& share = c.pop.demographics.values(r)[i + 1];
				bool const kept = r <= 3 && int32_t(i) == k.share_in_pop[r - 1];
				// Some zeros negative: a size times -0 adds -0, and the sum stays +0.
				share = kept ? 0.5f : (i % 3 == 0 ? -0.0f : 0.0f);
			}
		if(k.infinite_size != 0.0f)
			c.pop.size[nth<dcon::pop_id>(5)] = k.infinite_size;
		w.fill_with_garbage();
		demographics::regenerate_from_pop_data(w.s);
		expect_matches_recount(w);
	}
}

TEST(sums, sea_provinces_are_cleared_and_reach_no_state) {
	world w;
	auto const pop = w.c.create_pop();
	w.c.pop_set_province(pop, prov(12));
	w.c.pop.size[pop] = 300.0f;
	w.fill_with_garbage();
	demographics::sum_key(w.s, demographics::key(demographics::total));
	auto const* provinces = w.c.province.demographics.values(demographics::key(demographics::total).value);
	EXPECT_EQ(provinces[prov(12).value], 300.0f);
	EXPECT_EQ(provinces[prov(13).value], 0.0f); // stale, no pops
	for(int32_t s = 0; s < state_count; ++s)
		EXPECT_EQ(w.c.state_instance.demographics.get(state(s), demographics::key(demographics::total)), 0.0f);
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(w.c.nation.demographics.get(nation(n), demographics::key(demographics::total)), 0.0f);
}

TEST(sums, key_space_counts) {
	auto empty = sys::make_state();
	EXPECT_EQ(demographics::size(*empty), 23u);
	world w;
	EXPECT_EQ(demographics::size(w.s), 23u + 2 * 3 + 4 + 3 + 6 + 3);
	EXPECT_EQ(demographics::pop_demographics_size(w.s), 9u);
	// A position past the last key changes nothing.
	w.fill_with_garbage();
	demographics::regenerate_key(w.s, demographics::size(w.s));
	EXPECT_EQ(w.c.province.demographics.values(1)[1], -77.0f);
}

struct schedule_case {
	uint32_t daily, group, keys, date, task, position;
};

TEST(sums, daily_task_positions) {
	// 29 daily keys and 20 rotating ones: groups of 3, the last group short.
	schedule_case const cases[] = {
		{ 29, 3, 49, 16, 5, 5 },   // a daily key whatever the date
		{ 29, 3, 49, 8, 29, 29 },  // remainder 0: the first group
		{ 29, 3, 49, 11, 30, 39 }, // remainder 3
		{ 29, 3, 49, 14, 31, 49 }, // remainder 6: past the last key, nothing
		{ 29, 3, 49, 7, 29, 50 },  // remainder 7: all three past the end
		{ 29, 2, 42, 6, 29, 41 },  // 13 rotating keys, remainder 6: one key left
	};
	for(auto const& c : cases) {
		demographics::tick_keys const k{ nullptr, c.daily, c.group, c.keys };
		EXPECT_EQ(demographics::tick_task_position(k, sys::date(c.date), c.task), c.position)
			<< "date " << c.date << " task " << c.task;
	}
	world w;
	auto const k = demographics::tick_keys_for(w.s);
	EXPECT_EQ(k.daily_keys, 29u);
	EXPECT_EQ(k.group_size, 2u); // 16 rotating keys
	EXPECT_EQ(demographics::tick_task_count(k), 31u);
	auto none = sys::make_state();
	auto const bare = demographics::tick_keys_for(*none);
	EXPECT_EQ(bare.group_size, 0u);
	EXPECT_EQ(demographics::tick_task_count(bare), 23u);
}

TEST(sums, eight_daily_steps_equal_one_full_rebuild) {
	world daily;
	daily.add_random_pops(99, 70);
	daily.fill_with_garbage();
	for(uint32_t d = 0; d < 8; ++d) {
		daily.s.current_date = sys::date(1000 + d);
		demographics::regenerate_in_tick(daily.s);
	}
	expect_matches_recount(daily);
}

TEST(sums, a_daily_step_leaves_the_other_groups_alone) {
	world w;
	w.add_random_pops(5, 50);
	w.fill_with_garbage();
	w.s.current_date = sys::date(1003); // remainder 3: the fourth group of two
	demographics::regenerate_in_tick(w.s);
	uint32_t const daily = 29, group = 2;
	for(uint32_t position = daily; position < demographics::size(w.s); ++position) {
		bool const today = position >= daily + 3 * group && position < daily + 4 * group;
		EXPECT_EQ(w.c.nation.demographics.values(position + 1)[1] == -77.0f, !today) << position;
	}
	EXPECT_NE(w.c.nation.demographics.values(1)[1], -77.0f);
}

// Every dominant value of the provinces, states, nations and pops.
std::vector<unsigned char> dominant_bytes(world const& w) {
	auto const& c = w.c;
	std::vector<unsigned char> out;
	auto add = [&](auto const& column, uint32_t objects) {
		auto const* b = reinterpret_cast<unsigned char const*>(column.values());
		out.insert(out.end(), b, b + sizeof(*column.values()) * (objects + 1));
	};
	for(auto const* of : { &c.province.dominant_culture, &c.province.dominant_accepted_culture })
		add(*of, c.province_size());
	add(c.province.dominant_religion, c.province_size());
	add(c.province.dominant_ideology, c.province_size());
	add(c.province.dominant_issue_option, c.province_size());
	add(c.state_instance.dominant_culture, c.state_instance_size());
	add(c.state_instance.dominant_religion, c.state_instance_size());
	add(c.state_instance.dominant_ideology, c.state_instance_size());
	add(c.state_instance.dominant_issue_option, c.state_instance_size());
	add(c.nation.dominant_culture, c.nation_size());
	add(c.nation.dominant_religion, c.nation_size());
	add(c.nation.dominant_ideology, c.nation_size());
	add(c.nation.dominant_issue_option, c.nation_size());
	add(c.pop.dominant_ideology, c.pop_size());
	add(c.pop.dominant_issue_option, c.pop_size());
	return out;
}

// Every byte the full rebuild writes: sums and aggregates.
std::vector<unsigned char> written_bytes(world const& w) {
	auto const& c = w.c;
	std::vector<unsigned char> out;
	auto add = [&](void const* p, size_t n) {
		auto const* b = static_cast<unsigned char const*>(p);
		out.insert(out.end(), b, b + n);
	};
	for(uint32_t k = 1; k <= c.province.demographics.key_count(); ++k) {
		add(c.province.demographics.values(k), sizeof(float) * (c.province_size() + 1));
		add(c.state_instance.demographics.values(k), sizeof(float) * (c.state_instance_size() + 1));
		add(c.nation.demographics.values(k), sizeof(float) * (c.nation_size() + 1));
	}
	add(c.nation.non_colonial_population.values(), sizeof(float) * (c.nation_size() + 1));
	auto const dominants = dominant_bytes(w);
	out.insert(out.end(), dominants.begin(), dominants.end());
	return out;
}

TEST(sums, one_and_four_workers_write_the_same_bytes) {
	std::vector<unsigned char> results[2];
	uint32_t const workers[2] = { 1, 4 };
	for(int32_t i = 0; i < 2; ++i) {
		parallel::set_worker_count(workers[i]);
		world w;
		w.add_random_pops(31337, 400);
		demographics::regenerate_from_pop_data(w.s);
		w.s.current_date = sys::date(1005);
		demographics::regenerate_in_tick(w.s);
		results[i] = written_bytes(w);
	}
	parallel::set_worker_count(0);
	ASSERT_EQ(results[0].size(), results[1].size());
	EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size()), 0);
}

// The daily step lists the owners' accepted cultures beside the sums, on another worker, and chooses
// from those lists after them: each province's choice is the part's own, run on the same sums.
TEST(sums, the_daily_steps_dominant_accepted_culture_is_the_parts_own) {
	auto culture = [](int32_t x) { return nth<dcon::culture_id>(x); };
	for(uint32_t workers : { 1u, 4u }) {
		SCOPED_TRACE(testing::Message() << workers << " workers");
		parallel::set_worker_count(workers);
		world w;
		w.add_random_pops(4242, 160);
		w.c.nation.primary_culture[nation(0)] = culture(1);
		w.c.nation.primary_culture[nation(1)] = culture(2);
		w.c.nation.accepted_cultures.set(nation(1), culture(0), true);
		w.c.nation.accepted_cultures.set(nation(1), culture(3), true);
		// Eight days recompute every culture's key; the ninth chooses over stale results.
		for(uint32_t d = 0; d < 8; ++d) {
			w.s.current_date = sys::date(1000 + d);
			demographics::regenerate_in_tick(w.s);
		}
		for(int32_t p = 0; p < land_count; ++p)
			w.c.province.dominant_accepted_culture[prov(p)] = culture(3);
		w.s.current_date = sys::date(1008);
		demographics::regenerate_in_tick(w.s);
		std::vector<dcon::culture_id> by_day;
		for(int32_t p = 0; p < land_count; ++p)
			by_day.push_back(w.c.province.dominant_accepted_culture[prov(p)]);
		demographics::regenerate_aggregate_part(w.s, demographics::aggregate_part::province_accepted_culture);
		bool chose_accepted_not_primary = false;
		for(int32_t p = 0; p < land_count; ++p) {
			auto const part = w.c.province.dominant_accepted_culture[prov(p)];
			EXPECT_EQ(by_day[p], part) << "province " << p;
			chose_accepted_not_primary |= part == culture(0) || part == culture(3);
		}
		EXPECT_TRUE(chose_accepted_not_primary) << "the world shows the accepted cultures' lists";
	}
	parallel::set_worker_count(0);
}

// The daily step runs the dominant values that read none of its keys beside its sums and the others
// after them: on every day of the rotation, with stale sums in the keys not yet recounted, each
// province's, state's and nation's dominant value is what the part gives run again after the step,
// and so is each pop's, every pop marked as changed.
TEST(sums, the_daily_steps_dominant_values_are_the_parts_own_after_its_sums) {
	using enum demographics::aggregate_part;
	constexpr demographics::aggregate_part parts[] = { province_culture, state_culture, nation_culture,
		province_religion, state_religion, nation_religion, province_ideology, state_ideology, nation_ideology,
		province_issue_option, state_issue_option, nation_issue_option, province_accepted_culture, pop_issue_option,
		pop_ideology };
	for(uint32_t workers : { 1u, 4u }) {
		SCOPED_TRACE(testing::Message() << workers << " workers");
		parallel::set_worker_count(workers);
		world w;
		// Enough pops that a part run beside the walks that write its keys would read them half made.
		w.add_random_pops(777, 6000);
		w.c.nation.accepted_cultures.set(nation(1), nth<dcon::culture_id>(2), true);
		w.fill_with_garbage();
		for(uint32_t d = 0; d < 8; ++d) {
			SCOPED_TRACE(testing::Message() << "day " << d);
			w.s.current_date = sys::date(2000 + d);
			for(uint32_t i = 0; i < w.c.pop_size(); ++i) {
				w.c.pop.issue_support_changed.set(dcon::pop_id::from_index(int32_t(i)), true);
				w.c.pop.ideology_support_changed.set(dcon::pop_id::from_index(int32_t(i)), true);
			}
			demographics::regenerate_in_tick(w.s);
			auto const by_day = dominant_bytes(w);
			for(auto const part : parts)
				demographics::regenerate_aggregate_part(w.s, part);
			EXPECT_TRUE(by_day == dominant_bytes(w));
		}
	}
	parallel::set_worker_count(0);
}

} // namespace
} // namespace population_sums_test
