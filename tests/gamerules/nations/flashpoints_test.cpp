// Flashpoints: the monthly choice of each state's identity, the two nation bits, the daily tension
// (by hand from its terms, and the same at any worker count), and the culture-acceptance bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gamerules/nations/crisis.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/nations/crisis_world.hpp"

namespace nations_flashpoints_test {

namespace {

using namespace crisis_test;

dcon::culture_id culture(int32_t i) {
	return dcon::culture_id::from_index(i);
}

// Writes the count of one culture and leaves the state's total as it is. A caller that needs a
// share of the population sets the total too, as make_movement does.
void set_population(world& w, dcon::state_instance_id st, int32_t c, float amount) {
	w.con().state_instance.demographics.get(st, demographics::to_key(w.state(), culture(c))) = amount;
}

// An independence movement for identity 5 in nation 1, with support 2000, in a state of 1000 people of
// whom 400 are of culture 1.
void make_movement(world& w, float radicalism) {
	auto& c = w.con();
	auto const m = c.create_movement();
	c.movement_set_nation(m, nation(1));
	// The movement counts towards the tension because this identity is also the state's tag. One
	// row below points it at another identity to show that.
	c.movement.associated_independence[m] = identity(5);
	c.movement.radicalism[m] = radicalism;
	c.movement.pop_support[m] = 2000.0f;
	// The total divides the culture's count, so the 400 people set next are a share of 0.4.
	c.state_instance.demographics.get(w.flashpoint, demographics::key(demographics::total)) = 1000.0f;
	set_population(w, w.flashpoint, 1, 400.0f);
}

TEST(flashpoints, the_tag_is_a_releasable_identity_of_a_culture_the_owner_does_not_accept) {
	struct row {
		char const* what;
		void (*setup)(world&);
		int32_t tag; // the identity expected, -1 none
	};
	// Each setup changes a fresh world in which identity 5, of culture 1, has a core in province 5
	// of nation 1. The first row changes nothing and shows that this core gives the tag.
	row const rows[] = {
		{"a foreign core", [](world&) {}, 5},
		{"only cores of the owner's culture",
			[](world& w) {
				// The foreign core is replaced by one of the owner's own culture, so the state
				// still has a core but none that can become the tag.
				w.con().delete_core(w.con().find_core(prov(5), identity(5)));
				(void)w.con().create_core(prov(4), identity(4));
			},
			-1},
		{"not releasable", [](world& w) { w.con().national_identity.is_not_releasable.set(identity(5), true); }, -1},
		{"an accepted culture", [](world& w) { w.con().nation.accepted_cultures.set(nation(1), culture(1), true); }, -1},
		{"a core outside the owner's part of the state",
			[](world& w) {
				(void)provinces::change_province_owner(w.state(), prov(5), nation(4));
			},
			-1},
		{"the more populous culture replaces the first met",
			[](world& w) {
				// Identity 3 gets a core in province 4, which is met before identity 5's core in
				// province 5. The 300 people of culture 1 then beat the 100 of culture 2, so the
				// later core wins.
				w.con().national_identity.primary_culture[identity(3)] = culture(2);
				(void)w.con().create_core(prov(4), identity(3));
				set_population(w, w.flashpoint, 2, 100.0f);
				set_population(w, w.flashpoint, 1, 300.0f);
			},
			5},
		{"equal populations keep the first met",
			[](world& w) {
				w.con().national_identity.primary_culture[identity(3)] = culture(2);
				(void)w.con().create_core(prov(4), identity(3));
				// With 200 against 200 the later core does not replace the earlier one. The
				// comparison has to stay strict and the visiting order fixed, or this row would
				// give 5.
				set_population(w, w.flashpoint, 2, 200.0f);
				set_population(w, w.flashpoint, 1, 200.0f);
			},
			3},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		r.setup(w);
		// Looked up through province 4, which stays with nation 1 in all rows, whereas province 5
		// changes hands in one of them.
		auto const st = w.con().province.state_membership[prov(4)];
		nations::update_flashpoints(w.state());
		EXPECT_EQ(w.con().state_instance.flashpoint_tag[st], r.tag < 0 ? dcon::national_identity_id{} : identity(r.tag));
		// The nation's bit has to agree with the tag: set when its state got one and clear
		// otherwise.
		EXPECT_EQ(w.con().nation.has_flash_point_state.get(nation(1)), r.tag >= 0);
	}
}

TEST(flashpoints, a_flashpoint_focus_names_the_tag_while_valid_and_is_removed_otherwise) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	s.defines.colonial_rank = 3.0f;
	// Gives nation 4's identity a culture that nation 1 does not accept. Together with the core
	// created next, this makes it a valid tag for the focus.
	c.national_identity.primary_culture[identity(4)] = culture(2);
	(void)c.create_core(prov(4), identity(4));
	// Nation 4 ranks 5th, below the colonial rank: its focus holds and names its identity.
	c.nation_set_state(nation(4), w.flashpoint);
	nations::update_flashpoints(s);
	EXPECT_EQ(c.state_instance.flashpoint_tag[w.flashpoint], identity(4));
	EXPECT_EQ(c.nation_get_state(nation(4)), w.flashpoint);

	// Ranked within the colonial rank, the focus goes and the tag is picked from the cores: identity 5
	// (province 5) has more people of its culture than identity 4 (province 4).
	c.nation.rank[nation(4)] = 3;
	// Ten people of culture 1 against none set for culture 2 make the cores point to identity 5.
	// The tag therefore has to change, which shows it was picked anew and not left over from the
	// focus.
	set_population(w, w.flashpoint, 1, 10.0f);
	nations::update_flashpoints(s);
	// The link is checked from both ends, from the nation to its state and from the state to its
	// focusing nation.
	EXPECT_EQ(c.nation_get_state(nation(4)), dcon::state_instance_id{});
	EXPECT_EQ(c.flashpoint_focus_of_state(w.flashpoint), dcon::nation_id{});
	EXPECT_EQ(c.state_instance.flashpoint_tag[w.flashpoint], identity(5));
}

TEST(flashpoints, an_owner_of_a_flashpoint_is_a_target_while_some_owner_holds_a_usable_cb) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	// The always-usable cb types give everyone a cb against everyone.
	nations::update_flashpoints(s);
	for(int32_t n = 0; n < war_test::nation_count; ++n) {
		// Everyone can be attacked here, yet nation 1 alone gets the bits, because it alone owns a
		// state with a tag.
		EXPECT_EQ(c.nation.has_flash_point_state.get(nation(n)), n == 1) << n;
		EXPECT_EQ(c.nation.is_target_of_some_cb.get(nation(n)), n == 1) << n;
	}
	// Takes away the casus belli that everyone had. The next update has to clear the target bit
	// set by the first one, so the bit must be recomputed and not just added to, while the
	// flashpoint bit stays.
	for(auto cb : c.cb_type_range())
		c.cb_type.type_bits[cb] &= ~military::cb_flag::always;
	nations::update_flashpoints(s);
	EXPECT_TRUE(c.nation.has_flash_point_state.get(nation(1)));
	EXPECT_FALSE(c.nation.is_target_of_some_cb.get(nation(1)));
}

// State C of nation 1 (rank 2 of 8 great nations) with tension 50: every day it loses 1 (decay) and
// 0.4 (rank 2), and gains or loses by the other terms.
TEST(flashpoints, the_daily_tension_adds_its_terms) {
	struct row {
		char const* what;
		void (*setup)(world&);
		float start;
		float expected;
	};
	// Without other terms a day ends at 50 - 1.4 = 48.6. Being the target of a cb or a running
	// crisis adds 0.5, giving 49.1, and a great power at war or disarmed takes 5, giving 43.6.
	// Disarmament still counts on the day it ends but not the day after. Outside the great nations
	// the 0.4 for rank is not taken, which leaves 49.
	row const rows[] = {
		{"decay and rank", [](world&) {}, 50.0f, 48.6f},
		{"target of a cb", [](world& w) { w.con().nation.is_target_of_some_cb.set(nation(1), true); }, 50.0f, 49.1f},
		// 10 x 0.01 x 400 x 2000 / (1000 x 4000) = 0.02
		{"an independence movement", [](world& w) { make_movement(w, 10.0f); }, 50.0f, 48.62f},
		{"an independence movement, capped", [](world& w) { make_movement(w, 1.0e6f); }, 50.0f, 58.6f},
		{"a movement for another identity",
			[](world& w) {
				// With this radicalism a matching movement would reach the cap of 10 and give
				// 58.6, so the expected 48.6 shows that the movement is ignored altogether.
				make_movement(w, 1.0e6f);
				// Index 0 is the movement just made, which holds as long as the world starts
				// without movements.
				w.con().movement.associated_independence[dcon::movement_id::from_index(0)] = identity(4);
			},
			50.0f, 48.6f},
		{"a flashpoint focus",
			[](world& w) {
				// The amount is added once for the focus set on the next line: 48.6 + 0.25 =
				// 48.85.
				w.state().national_definitions.flashpoint_amount = 0.25f;
				w.con().nation_set_state(nation(4), w.flashpoint);
			},
			50.0f, 48.85f},
		{"a crisis runs", [](world& w) { w.crisis().type = 3; }, 50.0f, 49.1f},
		{"ranked past the great nations", [](world& w) { w.con().nation.rank[nation(1)] = 9; }, 50.0f, 49.0f},
		{"unranked", [](world& w) { w.con().nation.rank[nation(1)] = 0; }, 50.0f, 49.0f},
		{"a great power at war in Europe", [](world& w) { w.con().nation.is_at_war.set(nation(2), true); }, 50.0f, 43.6f},
		{"two great powers at war count once",
			[](world& w) {
				// Nations 0 and 2 are both great powers here. A sum over them would take 10 and
				// give 38.6.
				w.con().nation.is_at_war.set(nation(0), true);
				w.con().nation.is_at_war.set(nation(2), true);
			},
			50.0f, 43.6f},
		{"a great power disarmed until today",
			[](world& w) { w.con().nation.disarmed_until[nation(0)] = w.state().current_date; }, 50.0f, 43.6f},
		{"a great power disarmed until yesterday",
			[](world& w) { w.con().nation.disarmed_until[nation(0)] = w.state().current_date + -1; }, 50.0f, 48.6f},
		{"a great power at war in America",
			[](world& w) {
				w.con().nation.is_at_war.set(nation(0), true);
				// Moves nation 0's own province out of Europe, so the same war costs nothing.
				w.con().province.continent[prov(0)] = w.america;
			},
			50.0f, 48.6f},
		{"never below 0", [](world&) {}, 0.5f, 0.0f},
		{"never above 100", [](world& w) { make_movement(w, 1.0e6f); }, 99.0f, 100.0f},
		{"no tag: 0", [](world& w) { w.con().state_instance.flashpoint_tag[w.flashpoint] = {}; }, 30.0f, 0.0f},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		// The result is kept within 0 and 100: 0.5 - 1.4 gives 0, and 99 - 1.4 + 10 = 107.6 gives
		// 100. Without a tag, 30 drops to 0 at once and not to 28.6.
		w.con().state_instance.flashpoint_tension[w.flashpoint] = r.start;
		r.setup(w);
		// The tension pass runs alone. update_flashpoints would choose the tag and the target bit
		// again and undo what the setups wrote by hand.
		nations::update_flashpoint_tension(w.state());
		EXPECT_NEAR(w.con().state_instance.flashpoint_tension[w.flashpoint], r.expected, 1e-4f);
	}
}

TEST(flashpoints, the_tension_pass_gives_the_same_bytes_at_one_and_four_workers) {
	auto run = [](uint32_t workers) {
		world w;
		auto& c = w.con();
		// Hundreds of extra states give the pass a range to split. Owners, definitions, capitals
		// and tags repeat with different periods, so neighbouring states take different terms.
		for(int32_t i = 0; i < 400; ++i) {
			auto const st = c.create_state_instance();
			c.state_instance.definition[st] = definition(i % 5);
			c.state_instance_set_nation(st, nation(i % 5));
			c.state_instance.capital[st] = prov(i % war_test::land_count);
			c.state_instance.flashpoint_tag[st] = i % 7 == 0 ? dcon::national_identity_id{} : identity(5);
			// Starts run from 0 to 99, and most are not exact as floats, so a changed order of
			// additions can show in the last bits.
			c.state_instance.flashpoint_tension[st] = float(i % 101) * 0.99f;
		}
		c.nation.is_target_of_some_cb.set(nation(3), true);
		c.nation.is_at_war.set(nation(2), true);
		c.province.continent[prov(6)] = w.america;
		parallel::set_worker_count(workers);
		// Each day starts from the result of the day before, so a small difference between the
		// runs would be carried along.
		for(int32_t day = 0; day < 5; ++day)
			nations::update_flashpoint_tension(w.state());
		parallel::set_worker_count(0);
		// Reads the values as one block starting at index 0, which relies on them lying side by
		// side in the order of their ids.
		auto const* begin = &c.state_instance.flashpoint_tension[dcon::state_instance_id::from_index(0)];
		return std::vector<float>(begin, begin + c.state_instance_size());
	};
	auto const one = run(1);
	auto const four = run(4);
	// Has to stop the test on a mismatch, because memcmp reads one.size() floats from both
	// vectors.
	ASSERT_EQ(one.size(), four.size());
	EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * sizeof(float)), 0);
}

TEST(flashpoints, pop_acceptance_follows_the_owners_primary_and_accepted_cultures) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto make_pop = [&](int32_t p, int32_t cult, bool bit) {
		auto const pop = c.create_pop();
		c.pop_set_province(pop, prov(p));
		c.pop.culture[pop] = culture(cult);
		c.pop.is_primary_or_accepted_culture.set(pop, bit);
		return pop;
	};
	// The first two pops start with the opposite of the bit they should end with, so the update
	// has to both set and clear it.
	auto const primary = make_pop(4, 0, false);
	auto const foreign = make_pop(5, 1, true);
	auto const elsewhere = make_pop(0, 1, true); // nation 0's province: untouched
	nations::update_pop_acceptance(s, nation(1));
	EXPECT_TRUE(c.pop.is_primary_or_accepted_culture.get(primary));
	EXPECT_FALSE(c.pop.is_primary_or_accepted_culture.get(foreign));
	EXPECT_TRUE(c.pop.is_primary_or_accepted_culture.get(elsewhere));
	// The bit is stored on the pop, so a change to the nation's cultures reaches it with the next
	// update and not by itself.
	c.nation.accepted_cultures.set(nation(1), culture(1), true);
	nations::update_pop_acceptance(s, nation(1));
	EXPECT_TRUE(c.pop.is_primary_or_accepted_culture.get(foreign));
	EXPECT_TRUE(nations::is_primary_or_accepted_culture(s, nation(1), culture(1)));
	EXPECT_FALSE(nations::is_primary_or_accepted_culture(s, nation(1), culture(2)));
	// The null nation accepts nothing beyond its (null) primary culture.
	EXPECT_FALSE(nations::is_primary_or_accepted_culture(s, dcon::nation_id{}, culture(1)));
}

} // namespace

} // namespace nations_flashpoints_test
