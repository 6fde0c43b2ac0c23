// The cost of a technology, the daily completion of research and the monthly invention rolls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/rng.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "tests/gamerules/culture/research_world.hpp"

namespace culture_research_test {

namespace {

using namespace research_test;
using slot = sys::national_mod_offsets;

// Writes one modifier slot of a nation directly, with no modifier behind it. A value already in
// the slot is replaced, not added to.
void set_value(world& w, int32_t n, slot s, float v) {
	w.con().nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint8_t(s))) = v;
}

// The expected costs follow base x vassal factor x (1 - years late / 150) / (1 + bonus). The
// vassal factor is 0.75 when the overlord holds the technology and 1 otherwise; years before the
// technology's own count as 0 late. The combined row gives 1000 x 0.75 x (1 - 75 / 150) / 1.25 =
// 300. The age factor has no lower bound, so 300 years late gives -1000.
TEST(technology_cost, base_times_vassal_factor_over_research_bonus_times_age) {
	struct row {
		char const* what;
		int32_t nation;
		bool tech_army; // else tech_full (army folder)
		int32_t year;
		bool overlord_has_it;
		float army_bonus, industry_bonus;
		float cost;
	};
	row const rows[] = {
		{"plain", 0, false, 1836, false, 0.0f, 0.0f, 1000.0f},
		{"before its year: no discount", 0, false, 1800, false, 0.0f, 0.0f, 1000.0f},
		{"army bonus on an army folder", 0, false, 1836, false, 0.25f, 0.0f, 800.0f},
		{"army bonus on an industry folder", 0, true, 1836, false, 0.25f, 0.0f, 1000.0f},
		{"industry bonus on an industry folder", 0, true, 1836, false, 0.0f, 1.0f, 500.0f},
		{"half the span later", 0, false, 1911, false, 0.0f, 0.0f, 500.0f},
		{"the whole span later: free", 0, false, 1986, false, 0.0f, 0.0f, 0.0f},
		{"two spans later: negative", 0, false, 2136, false, 0.0f, 0.0f, -1000.0f},
		{"vassal whose overlord lacks it", 3, false, 1836, false, 0.0f, 0.0f, 1000.0f},
		{"vassal whose overlord has it", 3, false, 1836, true, 0.0f, 0.0f, 750.0f},
		{"vassal, bonus and age together", 3, false, 1911, true, 0.25f, 0.0f, 300.0f},
		{"an overlord's technology means nothing to a free nation", 2, false, 1836, true, 0.0f, 0.0f, 1000.0f},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		// tech_army lies in folder 1, whose category is industry, so it takes the industry bonus;
		// tech_full is the one in the army folder.
		auto const t = r.tech_army ? w.tech_army : w.tech_full;
		set_value(w, r.nation, slot::army_tech_research_bonus, r.army_bonus);
		set_value(w, r.nation, slot::industry_tech_research_bonus, r.industry_bonus);
		// In the last row nation 2 is also the nation asked, so its own holding of the technology
		// must bring no discount.
		if(r.overlord_has_it)
			w.con().nation.active_technologies.set(nation(2), t, true); // nation 2 rules nation 3
		EXPECT_FLOAT_EQ(culture::effective_technology_cost(w.state(), r.year, nation(r.nation), t), r.cost);
	}
}

// A bonus of 1.0 would halve the cost to 500 if it were applied, so 1000 shows that no category
// matched.
TEST(technology_cost, a_folder_without_a_category_gets_no_bonus) {
	world w;
	set_value(w, 0, slot::army_tech_research_bonus, 1.0f);
	w.state().culture_definitions.tech_folders[0].category = culture::tech_category::none_of_them;
	EXPECT_EQ(culture::effective_technology_cost(w.state(), 1836, nation(0), w.tech_full), 1000.0f);
	// The world has two folders, so the lookup has to check the index before it reads a category.
	w.con().technology.folder_index[w.tech_full] = 9; // no such folder
	EXPECT_EQ(culture::effective_technology_cost(w.state(), 1836, nation(0), w.tech_full), 1000.0f);
}

TEST(research, the_day_completes_what_a_nation_can_pay_for) {
	struct row {
		char const* what;
		int32_t nation;
		bool holds_already;
		bool chosen;
		float points;
		uint32_t year;
		bool completes;
		// Completion takes the cost from the points only when it is positive: 1250.5 - 1000 leaves
		// 250.5, while a cost of -1000 leaves 40 at 40 instead of raising it to 1040.
		float points_after;
		bool research_cleared;
	};
	row const rows[] = {
		{"exactly the cost", 0, false, true, 1000.0f, 1836, true, 0.0f, true},
		{"more than the cost", 0, false, true, 1250.5f, 1836, true, 250.5f, true},
		{"not enough", 0, false, true, 999.0f, 1836, false, 999.0f, false},
		{"cheaper with age", 0, false, true, 500.0f, 1911, true, 0.0f, true},
		// Long after its year the cost is negative: completed at once, without gaining points.
		{"negative cost", 0, false, true, 40.0f, 2136, true, 40.0f, true},
		{"nothing chosen", 0, false, false, 5000.0f, 1836, false, 5000.0f, true},
		{"already held: dropped without a message", 0, true, true, 5000.0f, 1836, false, 5000.0f, true},
		{"a nation without provinces keeps its choice", 5, false, true, 5000.0f, 1836, false, 5000.0f, false},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& c = w.con();
		auto const n = nation(r.nation);
		w.state().local_player_nation = n;
		c.nation.research_points[n] = r.points;
		if(r.chosen)
			c.nation.current_research[n] = w.tech_full;
		if(r.holds_already)
			c.nation.active_technologies.set(n, w.tech_full, true);
		culture::update_research(w.state(), r.year);
		EXPECT_EQ(c.nation.research_points[n], r.points_after);
		EXPECT_EQ(bool(c.nation.current_research[n]), !r.research_cleared);
		EXPECT_EQ(c.nation.active_technologies.get(n, w.tech_full), r.completes || r.holds_already);
		// Completion applies the technology's effects (colonial points among them) once.
		EXPECT_EQ(c.nation.permanent_colonial_points[n], r.completes ? 3 : 0);
		notification::message m;
		// A message without a completion fails the row too, which covers the silent drop of a held
		// technology. The assertion stops on a mismatch because the fields of m mean something
		// only after a successful pop.
		ASSERT_EQ(w.state().notification_queue.pop(m), r.completes);
		if(r.completes) {
			EXPECT_STREQ(m.title, "msg_tech_title");
			EXPECT_EQ(m.type, uint8_t(notification::message_type::tech));
			EXPECT_EQ(m.source, n);
			EXPECT_FALSE(m.target);
		}
	}
}

TEST(research, every_nation_researches_on_the_same_day) {
	world w;
	auto& c = w.con();
	for(int32_t n = 0; n < 3; ++n) {
		// Nations 0 and 2 share a technology, and completing it for one must not use it up for the
		// other.
		c.nation.current_research[nation(n)] = n == 1 ? w.tech_army : w.tech_full;
		c.nation.research_points[nation(n)] = 1000.0f;
	}
	culture::update_research(w.state(), 1836);
	for(int32_t n = 0; n < 3; ++n) {
		EXPECT_FALSE(c.nation.current_research[nation(n)]) << n;
		EXPECT_EQ(c.nation.research_points[nation(n)], 0.0f) << n;
	}
	EXPECT_TRUE(c.nation.active_technologies.get(nation(1), w.tech_army));
	EXPECT_TRUE(c.nation.active_technologies.get(nation(2), w.tech_full));
}

// ---- invention rolls

// The roll of nation n for invention i today: the generator's draw for the date and the value
// ((i - 1) << 5) ^ (n - 1), taken modulo 100.
uint64_t roll(world& w, dcon::invention_id i, dcon::nation_id n) {
	// Ids count from 1, so subtracting 1 gives indices. The shift leaves five low bits for the
	// nation: invention index 2 with nation index 3 gives 64 ^ 3 = 67. This must match the value
	// the rules draw with, or the predicted rolls are wrong.
	uint32_t const value = (uint32_t(i.value - 1) << 5) ^ uint32_t(n.value - 1);
	return rng::draw64(w.state().game_seed, w.state().current_date.value, value) % 100u;
}

// Success needs a roll strictly below the chance: with a roll of 37, a chance of 37 fails and 38
// succeeds. Nation 5 is left out because it owns no province and so does not roll.
TEST(inventions, golden_draw_a_chance_equal_to_the_roll_fails_and_one_above_succeeds) {
	for(int32_t n = 0; n < 5; ++n) {
		for(int32_t above = 0; above < 2; ++above) {
			SCOPED_TRACE(testing::Message() << "nation " << n << (above ? ", chance one above the roll" : ", chance = roll"));
			world w;
			// Seed and date feed the draw, so both are fixed before roll() reads them and stay
			// unchanged until the discovery call.
			w.state().game_seed = 0x5EEDu;
			w.state().current_date = sys::date(uint32_t(4321));
			auto& c = w.con();
			auto const r = roll(w, w.inv_plain, nation(n));
			c.invention.chance[w.inv_plain] = w.chance(float(r) + float(above));
			// Every other nation already holds it, so only nation n rolls.
			for(int32_t m = 0; m < nation_count; ++m)
				c.nation.active_inventions.set(nation(m), w.inv_plain, m != n);
			culture::discover_inventions(w.state());
			EXPECT_EQ(c.nation.active_inventions.get(nation(n), w.inv_plain), above == 1);
		}
	}
}

TEST(inventions, who_rolls_owns_a_province_lacks_it_and_meets_its_limit) {
	world w;
	auto& c = w.con();
	auto& s = w.state();
	s.local_player_nation = nation(0);
	// Rolls run from 0 to 99, so a chance of 100 beats each of them and the outcome rests on
	// eligibility alone.
	c.invention.chance[w.inv_shared] = w.chance(100.0f);
	c.invention.limit[w.inv_shared] = w.civilized();
	c.nation.is_civilized.set(nation(1), false);
	// Only the holding bit is set, without the invention's effects, so colonial points above 0
	// would reveal a second application.
	c.nation.active_inventions.set(nation(2), w.inv_shared, true);
	culture::discover_inventions(s);
	bool const expected[nation_count] = {true, false, true, true, true, false};
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(c.nation.active_inventions.get(nation(n), w.inv_shared), expected[n]) << n;
	// The holder did not receive the effects a second time; a discoverer received them once.
	EXPECT_EQ(c.nation.permanent_colonial_points[nation(2)], 0);
	EXPECT_EQ(c.nation.permanent_colonial_points[nation(0)], 7);
	EXPECT_EQ(c.nation.permanent_colonial_points[nation(4)], 7);
	// The local player's discovery is announced.
	notification::message m;
	ASSERT_TRUE(s.notification_queue.pop(m));
	EXPECT_STREQ(m.title, "msg_inv_title");
	EXPECT_EQ(m.type, uint8_t(notification::message_type::invention));
	EXPECT_EQ(m.source, nation(0));
}

// The chance counts as a whole number, so 0.99 is 0 and not even a roll of 0 lies below it. A
// negative chance must stay negative in the comparison, since read as unsigned it would exceed the
// rolls. NaN and values beyond the 32-bit range count as no chance, although 1e10 and infinity are
// larger than 100.
TEST(inventions, a_chance_below_one_or_outside_the_integers_never_discovers) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct row {
		char const* what;
		float chance;
		bool discovered;
	};
	row const rows[] = {
		{"100", 100.0f, true},
		{"far above 100", 250.0f, true},
		{"0.99", 0.99f, false},
		{"0", 0.0f, false},
		{"negative", -5.0f, false},
		{"the lowest 32-bit value", -2147483648.0f, false},
		{"not a number", nan, false},
		{"above the 32-bit range", 1e10f, false},
		{"infinite", std::numeric_limits<float>::infinity(), false},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& c = w.con();
		c.invention.chance[w.inv_plain] = w.chance(r.chance);
		culture::discover_inventions(w.state());
		for(int32_t n = 0; n < 5; ++n)
			EXPECT_EQ(c.nation.active_inventions.get(nation(n), w.inv_plain), r.discovered) << n;
	}
}

TEST(inventions, the_chance_is_each_nations_own) {
	// Civilised nations have 100, the others 0.
	world w;
	auto& c = w.con();
	// The base is 0 and a segment adds 100 under the civilised condition. The sum is worked out
	// during the discovery call, so the flags cleared below still count.
	c.invention.chance[w.inv_plain] = w.chance(0.0f, 100.0f);
	c.nation.is_civilized.set(nation(0), false);
	c.nation.is_civilized.set(nation(3), false);
	culture::discover_inventions(w.state());
	bool const expected[nation_count] = {false, true, true, false, true, false};
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(c.nation.active_inventions.get(nation(n), w.inv_plain), expected[n]) << n;
}

// The world leaves the chance of inv_plain unset, which acts as a chance of 1: success needs a
// roll of exactly 0.
TEST(inventions, without_a_chance_each_eligible_nation_has_one_in_a_hundred) {
	world w;
	auto& c = w.con();
	int32_t found = 0;
	int32_t expected = 0;
	for(uint32_t day = 1; day <= 600; ++day) {
		w.state().current_date = sys::date(day);
		// A holder does not roll again, so the bit is cleared each day. That is enough because
		// inv_plain has no effects to take back.
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.active_inventions.set(nation(n), w.inv_plain, false);
		culture::discover_inventions(w.state());
		for(int32_t n = 0; n < 5; ++n) {
			found += c.nation.active_inventions.get(nation(n), w.inv_plain);
			expected += roll(w, w.inv_plain, nation(n)) == 0;
		}
		EXPECT_FALSE(c.nation.active_inventions.get(nation(5), w.inv_plain));
	}
	EXPECT_EQ(found, expected);
	// Without this bound the comparison above would also hold if both counts were 0.
	EXPECT_GT(expected, 10); // about 30 of 3000 rolls
}

} // namespace

} // namespace culture_research_test
