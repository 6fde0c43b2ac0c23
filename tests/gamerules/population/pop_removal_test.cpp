// The removal of small pops against deleting them one at a time from the highest id down: the same
// rows, columns, links and list orders, on the small world of moves_world.hpp grown to 2,600 pops.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gamerules/population/pop_day.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/population/moves_world.hpp"
#include "tests/gamerules/population/pop_rows_text.hpp"

namespace population_pop_removal_test {

namespace {

using namespace moves_test;

constexpr uint32_t pop_count = 2600; // three blocks of the removal's first look
constexpr float limit = 1.0f;

// The removal as one delete per pop, highest id first.
void remove_row_by_row(sys::state& s, float below) {
	auto& c = s.container;
	for(uint32_t i = c.pop_size(); i-- > 0;) {
		auto const p = dcon::pop_id::from_index(i);
		if(c.pop.size[p] < below)
			c.delete_pop(p);
	}
}

// Pops over every province with distinct values in every column, memberships, regiments and
// constructions; `small(i)` picks the pops made smaller than the limit.
void fill(world& w, std::function<bool(uint32_t)> const& small, uint32_t count = pop_count) {
	auto& c = w.con();
	dcon::ideology_id const ideologies[] = { w.conservative, w.liberal };
	auto const faction = c.create_rebel_faction();
	auto const movement = c.create_movement();
	for(uint32_t i = 0; i < count; ++i) {
		auto const type = (i % 3 == 0) ? w.farmers : (i % 3 == 1) ? w.clergy : w.craftsmen;
		auto const p = w.add_pop(int32_t((i * 7) % province_count), type, small(i) ? 0.25f * float(i % 4) : 10.0f + float(i),
			i % 5 == 0 ? w.overseas : w.home);
		float const f = float(i);
		c.pop.savings[p] = f * 0.5f;
		c.pop.consciousness[p] = f * 0.001f;
		c.pop.militancy[p] = f * 0.002f;
		c.pop.literacy[p] = f * 0.0003f;
		c.pop.employment[p] = f * 3.0f;
		c.pop.political_reform_desire[p] = f * 0.01f;
		c.pop.social_reform_desire[p] = f * 0.02f;
		c.pop.dominant_ideology[p] = ideologies[i % 2];
		c.pop.ideology_support_changed.set(p, i % 2 == 0);
		c.pop.issue_support_changed.set(p, i % 3 == 0);
		for(auto i2 : ideologies)
			c.pop.demographics.get(p, demographics::pop_key(w.state(), i2)) = f + float(i2.index());
		if(i % 11 == 0)
			(void)c.try_create_pop_rebellion_membership(p, faction);
		if(i % 13 == 0)
			(void)c.try_create_pop_movement_membership(p, movement);
		if(i % 17 == 0)
			c.regiment_set_pop(c.create_regiment(), p);
		if(i % 19 == 0)
			(void)c.create_province_land_construction(p, nation(0));
	}
}

TEST(pop_removal, leaves_every_row_link_and_list_as_deleting_one_pop_after_the_other) {
	struct case_t {
		char const* name;
		std::function<bool(uint32_t)> small;
	};
	case_t const cases[] = {
		{ "none", [](uint32_t) { return false; } },
		{ "every pop", [](uint32_t) { return true; } },
		{ "the last rows", [](uint32_t i) { return i + 40 >= pop_count; } },
		{ "the first and the last row", [](uint32_t i) { return i == 0 || i + 1 == pop_count; } },
		{ "scattered, the last row kept", [](uint32_t i) { return i % 7 == 3 && i + 1 != pop_count; } },
		{ "runs across block edges", [](uint32_t i) { return (i >= 1000 && i < 1100) || (i >= 2030 && i < 2070) || i % 97 == 0; } },
		{ "most pops", [](uint32_t i) { return i % 10 != 0; } },
	};
	for(auto const& k : cases) {
		world batched, reference;
		fill(batched, k.small);
		fill(reference, k.small);
		ASSERT_EQ(pop_rows_text(batched, pop_count), pop_rows_text(reference, pop_count)) << k.name;
		demographics::remove_pops_below(batched.state(), limit);
		remove_row_by_row(reference.state(), limit);
		uint32_t kept = 0;
		for(uint32_t i = 0; i < pop_count; ++i)
			kept += k.small(i) ? 0 : 1;
		EXPECT_EQ(batched.con().pop_size(), kept) << k.name;
		EXPECT_EQ(pop_rows_text(batched, pop_count), pop_rows_text(reference, pop_count)) << k.name;
	}
}

TEST(pop_removal, looks_at_the_rows_past_the_last_whole_sixteen) {
	// The look takes sixteen rows at a time; a table of 2,603 rows leaves eleven past the last sixteen.
	constexpr uint32_t count = pop_count + 3;
	auto small = [](uint32_t i) { return i + 2 == count || i + 4 == count || i + 5 == count || i % 9 == 4; };
	world batched, reference;
	fill(batched, small, count);
	fill(reference, small, count);
	demographics::remove_pops_below(batched.state(), limit);
	remove_row_by_row(reference.state(), limit);
	EXPECT_LT(batched.con().pop_size(), count - 290);
	EXPECT_EQ(pop_rows_text(batched, count), pop_rows_text(reference, count));
}

TEST(pop_removal, gives_the_same_rows_at_every_worker_count) {
	auto small = [](uint32_t i) { return i % 5 == 1 || (i > 2400 && i % 2 == 0); };
	world one;
	fill(one, small);
	parallel::set_worker_count(1);
	demographics::remove_pops_below(one.state(), limit);
	std::string const expected = pop_rows_text(one, pop_count);
	for(uint32_t workers : { 2u, 8u }) {
		world w;
		fill(w, small);
		parallel::set_worker_count(workers);
		demographics::remove_pops_below(w.state(), limit);
		EXPECT_EQ(pop_rows_text(w, pop_count), expected) << workers << " workers";
	}
	parallel::set_worker_count(0);
}

} // namespace

} // namespace population_pop_removal_test
