// The rule bits a nation's options add up to, and what losing slavery or subsidies does; slave states.
#include <gtest/gtest.h>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "tests/gamerules/culture/reforms_world.hpp"

namespace culture_rules_test {

namespace {

using namespace reforms_test;
namespace rule = culture::issue_rule;

// The call rebuilds the bits from the options the nation holds at that moment, so it has to run
// again after an option or its rules change.
TEST(update_nation_issue_rules, or_of_the_current_issue_and_reform_options) {
	world w;
	auto& c = w.c;
	c.issue_option.rules[w.p[0]] = rule::build_factory;
	c.issue_option.rules[w.a[0]] = rule::dhont;
	c.issue_option.rules[w.a[1]] = rule::rich_only; // not held
	c.reform_option.rules[w.m[0]] = rule::build_university;
	c.reform_option.rules[w.e[0]] = rule::build_bank;
	c.nation.issues.get(nation(0), w.social) = dcon::issue_option_id{}; // an empty issue adds nothing
	culture::update_nation_issue_rules(w.s, nation(0));
	EXPECT_EQ(c.nation.combined_issue_rules[nation(0)],
		rule::build_factory | rule::dhont | rule::build_university | rule::build_railway);
	EXPECT_EQ(c.nation.combined_issue_rules[nation(1)], 0u); // only the nation asked
}

// Slave pops in every province of nation 0 and a subsidised factory in each; the option rules decide
// what the nation loses.
TEST(update_nation_issue_rules, losing_slavery_or_subsidies_frees_slaves_and_ends_subsidies) {
	struct rules_case {
		char const* name;
		// A loss is a right present in the stored bits and missing from the rebuilt ones. That is
		// why the last case leaves slaves, marks and subsidies alone although neither right is
		// present.
		uint32_t before;
		uint32_t after;
		bool freed;
		bool unsubsidised;
	};
	rules_case const cases[] = {
		{"slavery kept", rule::slavery_allowed, rule::slavery_allowed, false, false},
		{"slavery lost", rule::slavery_allowed | rule::can_subsidise, rule::can_subsidise, true, false},
		{"subsidies lost", rule::can_subsidise | rule::slavery_allowed, rule::slavery_allowed, false, true},
		{"both lost", rule::can_subsidise | rule::slavery_allowed, 0, true, true},
		{"never had them", 0, 0, false, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		// The new rules go on the option and the old bits straight into the nation, so the call
		// sees the change from before to after.
		c.issue_option.rules[w.p[0]] = k.after;
		c.nation.combined_issue_rules[nation(0)] = k.before;
		dcon::pop_id slaves[4];
		dcon::factory_id factories[4];
		// These are the provinces of nation 0; province 2 belongs to another nation.
		int32_t const owned[4] = {0, 1, 3, 4};
		for(int32_t i = 0; i < 4; ++i) {
			slaves[i] = w.add_pop(owned[i], slave_type);
			c.province.is_slave.set(prov(owned[i]), true);
			factories[i] = c.create_factory();
			c.factory_set_province(factories[i], prov(owned[i]));
			c.factory.subsidized.set(factories[i], true);
		}
		// Another nation's slaves and subsidies are none of nation 0's business.
		auto const foreign = w.add_pop(2, slave_type);
		c.province.is_slave.set(prov(2), true);
		auto const foreign_factory = c.create_factory();
		c.factory_set_province(foreign_factory, prov(2));
		c.factory.subsidized.set(foreign_factory, true);
		// This pop lives in a slave province of nation 0 but is no slave, so freeing must leave
		// its type alone.
		auto const clergy_pop = w.add_pop(1, clergy);

		culture::update_nation_issue_rules(w.s, nation(0));

		EXPECT_EQ(c.nation.combined_issue_rules[nation(0)], k.after);
		for(int32_t i = 0; i < 4; ++i) {
			// Provinces 1 and 4 dig coal: their slaves become mine workers; 0 and 3 farm.
			int32_t const freed_type = owned[i] % 3 == 1 ? mine_workers : farm_workers;
			EXPECT_EQ(w.type_of(slaves[i]), k.freed ? freed_type : slave_type) << owned[i];
			EXPECT_EQ(c.province.is_slave.get(prov(owned[i])), !k.freed) << owned[i];
			EXPECT_EQ(c.factory.subsidized.get(factories[i]), !k.unsubsidised) << owned[i];
		}
		EXPECT_EQ(w.type_of(foreign), slave_type);
		EXPECT_TRUE(c.province.is_slave.get(prov(2)));
		EXPECT_TRUE(c.factory.subsidized.get(foreign_factory));
		EXPECT_EQ(w.type_of(clergy_pop), clergy);
	}
}

// Province 4 holds slaves without being marked, so the freeing has to look at the pops of an owned
// province even when its mark is not set.
TEST(update_nation_issue_rules, losing_slavery_frees_slave_pops_outside_slave_provinces_too) {
	world w;
	auto& c = w.c;
	c.nation.combined_issue_rules[nation(0)] = rule::slavery_allowed;
	auto const q = w.add_pop(4, slave_type);
	culture::update_nation_issue_rules(w.s, nation(0));
	EXPECT_EQ(w.type_of(q), mine_workers);
	EXPECT_FALSE(c.province.is_slave.get(prov(4)));
}

TEST(update_nation_issue_rules, a_nation_that_owns_nothing_and_the_null_nation_change_nothing_else) {
	world w;
	auto& c = w.c;
	// The stored slavery bit makes this a loss with no province to free; the bits still have to be
	// rebuilt to 0.
	c.nation.combined_issue_rules[nation(3)] = rule::slavery_allowed;
	culture::update_nation_issue_rules(w.s, nation(3));
	EXPECT_EQ(c.nation.combined_issue_rules[nation(3)], 0u);
	culture::update_nation_issue_rules(w.s, dcon::nation_id{});
	EXPECT_EQ(c.nation.combined_issue_rules.values()[0], 0u);
}

// Under slavery, a slave pop spreads the mark from its province to the provinces of the same state
// and owner. Without slavery or an owner, the mark is cleared and the slaves become workers of the
// kind the province needs.
TEST(fix_slaves_in_province, slave_states_under_slavery_and_freed_provinces_without_it) {
	struct slave_case {
		char const* name;
		int32_t owner; // -1: none
		bool slavery;
		bool slave_pop;       // a slave pop lives in province 0
		// An existing mark ends the work early under slavery: province 1 then stays unmarked even
		// though it shares the state.
		bool already_marked;  // province 0 is a slave province already
		bool marked[3];       // provinces 0, 1 (same state) and 2 (same definition, other owner) afterwards
		int32_t pop_type;     // the slave pop's type afterwards
	};
	slave_case const cases[] = {
		{"a slave makes the owner's part of the state a slave state", 0, true, true, false, {true, true, false}, slave_type},
		{"without slaves nothing changes", 0, true, false, false, {false, false, false}, slave_type},
		{"a slave province already marked changes nothing", 0, true, true, true, {true, false, false}, slave_type},
		{"without slavery the province is freed", 0, false, true, true, {false, false, false}, farm_workers},
		{"without an owner the province is freed", -1, true, true, true, {false, false, false}, farm_workers},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		c.nation.combined_issue_rules[nation(0)] = k.slavery ? rule::slavery_allowed : 0u;
		// Nation 1 allows slavery too, so province 2 stays unmarked because of its different owner
		// and not for lack of slavery.
		c.nation.combined_issue_rules[nation(1)] = rule::slavery_allowed;
		auto const q = w.add_pop(0, k.slave_pop ? slave_type : clergy);
		c.province.is_slave.set(prov(0), k.already_marked);
		// The owner is taken from the argument, not from the province: the last case passes null
		// while nation 0 still owns province 0 and allows slavery, and the slaves are freed.
		culture::fix_slaves_in_province(w.s, k.owner < 0 ? dcon::nation_id{} : nation(k.owner), prov(0));
		for(int32_t i = 0; i < 3; ++i)
			EXPECT_EQ(c.province.is_slave.get(prov(i)), k.marked[i]) << i;
		EXPECT_FALSE(c.province.is_slave.get(prov(3))); // another state of the owner
		EXPECT_EQ(w.type_of(q), k.slave_pop ? k.pop_type : clergy);
	}
}

// With no state there is nothing to spread the mark over, but the province itself must still
// receive it.
TEST(fix_slaves_in_province, a_province_outside_any_state_is_marked_alone) {
	world w;
	auto& c = w.c;
	c.nation.combined_issue_rules[nation(0)] = rule::slavery_allowed;
	(void)w.add_pop(5, slave_type);
	culture::fix_slaves_in_province(w.s, nation(0), prov(5));
	EXPECT_TRUE(c.province.is_slave.get(prov(5)));
	for(int32_t i = 0; i < 5; ++i)
		EXPECT_FALSE(c.province.is_slave.get(prov(i))) << i;
}

// Through the callers: a province taken from nobody is judged by its new owner's slavery, and a
// revived nation's rule bits come from the options it copies.
TEST(fix_slaves_in_province, a_province_taken_from_nobody_frees_its_slaves_under_a_free_owner) {
	for(bool slavery : {false, true}) {
		SCOPED_TRACE(slavery);
		world w;
		auto& c = w.c;
		// The bits must be in place before the transfer, because the slaves are judged during it.
		c.nation.combined_issue_rules[nation(1)] = slavery ? rule::slavery_allowed : 0u;
		auto const q = w.add_pop(5, slave_type);
		ASSERT_TRUE(provinces::change_province_owner(w.s, prov(5), nation(1)));
		EXPECT_EQ(c.province.is_slave.get(prov(5)), slavery);
		// Province 5 yields mine workers although 5 % 3 is 2, so the remainder test used for
		// nation 0's provinces does not extend to it.
		EXPECT_EQ(w.type_of(q), slavery ? slave_type : mine_workers);
	}
}

TEST(update_nation_issue_rules, a_revived_nation_takes_the_rules_of_the_options_it_copies) {
	world w;
	auto& c = w.c;
	// Nation 0's stored bits are not rebuilt after this line, so all_voting can reach nation 3
	// only through the copied option, not through a copy of nation 0's bits.
	c.issue_option.rules[w.b[1]] = rule::all_voting;
	c.nation.issues.get(nation(0), w.social) = w.b[1];
	// This old bit has to vanish: the rebuild replaces the stored bits instead of adding to them.
	c.nation.combined_issue_rules[nation(3)] = rule::rich_only;
	nations::copy_nation_attributes(w.s, nation(3), nation(0));
	EXPECT_EQ(c.nation.combined_issue_rules[nation(3)], rule::all_voting);
}

} // namespace

} // namespace culture_rules_test
