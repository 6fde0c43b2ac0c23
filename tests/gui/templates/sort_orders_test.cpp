// The windows' list orders on a small hand-made world.
#include "gui/templates/sort_orders.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/container_sizing.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace templates_sort_orders_test {

namespace {

// World of five pops for the pop orders. The members depend on their order of declaration: s is
// bound to *state and c to s.container, so state has to stay first.
struct pop_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
	std::vector<dcon::pop_id> pops;

	// Pops 0 to 4; names chosen so that name order differs from id order, with one pair of equal names.
	pop_world() {
		// Types 0 and 2 are different ids with one name, so an order by type name has to treat
		// their pops as equal and fall back to the pop id.
		char const* type_names[] = {"Farmers", "Clerks", "Farmers"};
		for(auto const* n : type_names) {
			auto const t = c.create_pop_type();
			c.pop_type.name[t] = s.add_key_utf8(n);
		}
		char const* province_names[] = {"Zell", "Arn"};
		for(auto const* n : province_names) {
			auto const p = c.create_province();
			c.province.name[p] = s.add_key_utf8(n);
		}
		float const sizes[] = {300.0f, 100.0f, 300.0f, 200.0f, 50.0f};
		int32_t const types[] = {0, 2, 1, 0, 2};
		for(int32_t i = 0; i < 5; ++i) {
			auto const p = c.create_pop();
			c.pop.size[p] = sizes[i];
			c.pop.poptype[p] = dcon::pop_type_id::from_index(types[i]);
			// Pops 0, 2 and 4 go to Zell and pops 1 and 3 to Arn, so the order by name is the
			// reverse of the order by province id.
			c.pop_set_province(p, dcon::province_id::from_index(i % 2));
			c.pop.employment[p] = 10.0f * float(i);
			pops.push_back(p);
		}
	}
	// Sorts a copy, so every call starts from the pops in id order and no result depends on an
	// earlier sort.
	std::vector<int32_t> sorted(ui::pop_sort_key key, bool ascending) {
		auto list = pops;
		ui::sort_pop_list(s, list, key, ascending);
		std::vector<int32_t> out;
		for(auto p : list)
			out.push_back(p.index());
		return out;
	}
};

TEST(pop_sort, keys_order_with_ties_by_id_and_reverse_when_descending) {
	pop_world w;
	// Size: 4 (50), 1 (100), 3 (200), then 0 and 2 (300) by id; reversed, the larger id first.
	EXPECT_EQ(w.sorted(ui::pop_sort_key::size, true), (std::vector<int32_t>{4, 1, 3, 0, 2}));
	// Descending is the exact mirror of ascending, ties included, which is why pop 2 now stands
	// before pop 0.
	EXPECT_EQ(w.sorted(ui::pop_sort_key::size, false), (std::vector<int32_t>{2, 0, 3, 1, 4}));
	// Type names: Clerks (pop 2), then Farmers of types 0 and 2, one name, by id.
	EXPECT_EQ(w.sorted(ui::pop_sort_key::type, true), (std::vector<int32_t>{2, 0, 1, 3, 4}));
	// Location: Arn (pops 1, 3) before Zell (0, 2, 4).
	EXPECT_EQ(w.sorted(ui::pop_sort_key::location, true), (std::vector<int32_t>{1, 3, 0, 2, 4}));
	// Employment over size: 0, 0.1, 0.067, 0.15, 0.8.
	EXPECT_EQ(w.sorted(ui::pop_sort_key::unemployment, true), (std::vector<int32_t>{0, 2, 1, 3, 4}));
	// An unknown key leaves the list alone.
	EXPECT_EQ(w.sorted(ui::pop_sort_key(17), true), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(pop_sort, a_key_that_is_no_number_sorts_after_every_number) {
	pop_world w;
	// Size 0 gives 0 / 0 for unemployment; the other keys are numbers.
	w.c.pop.size[w.pops[3]] = 0.0f;
	// Pops 1 and 3 both end up as 0 / 0. NaN compares false with everything, so a plain less-than
	// would break the strict weak ordering that sorting relies on. The two count as equal, come
	// last and are ordered by id.
	w.c.pop.employment[w.pops[3]] = 0.0f;
	w.c.pop.employment[w.pops[1]] = 0.0f;
	w.c.pop.size[w.pops[1]] = 0.0f;
	EXPECT_EQ(w.sorted(ui::pop_sort_key::unemployment, true), (std::vector<int32_t>{0, 2, 4, 1, 3}));
	// The other pops keep the literacy they were created with, all equal, so they stay in id order
	// in front of pop 2.
	w.c.pop.literacy[w.pops[2]] = std::nanf("");
	EXPECT_EQ(w.sorted(ui::pop_sort_key::literacy, true), (std::vector<int32_t>{0, 1, 3, 4, 2}));
}

TEST(pop_sort, revolt_risk_puts_factions_then_movements_then_the_rest) {
	pop_world w;
	auto& c = w.c;
	// The faction has index 0, while the movement joined below is the second one made and has
	// index 1.
	auto const f = c.create_rebel_faction();
	(void)c.create_movement();
	auto const m = c.create_movement();
	(void)c.try_create_pop_rebellion_membership(w.pops[4], f);
	(void)c.try_create_pop_movement_membership(w.pops[1], m);
	// Faction (4), movement (1), then the rest by larger id first.
	EXPECT_EQ(w.sorted(ui::pop_sort_key::revolt_risk, true), (std::vector<int32_t>{4, 1, 3, 2, 0}));
	// The mirror of the ascending order again: the pops in neither group come first, now with the
	// smaller id in front.
	EXPECT_EQ(w.sorted(ui::pop_sort_key::revolt_risk, false), (std::vector<int32_t>{0, 2, 3, 1, 4}));
}

// World of four nations with nothing else set, shared by the ledger, influence, decision and naval
// tests. Each test creates the further objects it needs after the arrays have been sized.
struct nation_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
	std::vector<dcon::nation_id> nations;
	nation_world() {
		for(int32_t i = 0; i < 4; ++i)
			nations.push_back(c.create_nation());
		dcon::size_all_arrays(s);
	}
	std::vector<int32_t> ids(std::vector<dcon::nation_id> const& list) {
		std::vector<int32_t> out;
		for(auto n : list)
			out.push_back(n.index());
		return out;
	}
};

TEST(ledger_sort, prestige_is_clamped_and_the_flag_turns_the_order) {
	nation_world w;
	float const prestige[] = {5.0f, -20.0f, 50.0f, 10.0f};
	for(int32_t i = 0; i < 4; ++i)
		w.c.nation.prestige[w.nations[size_t(i)]] = prestige[i];
	auto list = w.nations;
	// The last field is the ascending flag: false puts the largest prestige first, 50, 10, 5, and
	// the negative one at the end.
	ui::sort_ledger_nations(w.s, list, {ui::ledger_country_prestige, ui::ledger_sort_kind::column, false});
	EXPECT_EQ(w.ids(list), (std::vector<int32_t>{2, 3, 0, 1}));
	ui::sort_ledger_nations(w.s, list, {ui::ledger_country_prestige, ui::ledger_sort_kind::column, true});
	EXPECT_EQ(w.ids(list), (std::vector<int32_t>{1, 0, 3, 2}));
	// Total score adds the industrial and military scores.
	w.c.nation.industrial_score[w.nations[1]] = 100;
	// Nation 1 moves from last to first. With 100 industrial score its total is at least 80 even
	// if the -20 counts in full, against 50 for nation 2. The others have only their prestige.
	ui::sort_ledger_nations(w.s, list, {ui::ledger_country_totalscore, ui::ledger_sort_kind::column, false});
	EXPECT_EQ(w.ids(list), (std::vector<int32_t>{1, 2, 3, 0}));
}

TEST(influence_sort, nations_without_a_relationship_count_as_no_influence) {
	nation_world w;
	auto const gp = w.nations[0];
	// The influenced nation is the first argument and the one exerting the influence the second.
	// The sort below looks up each listed nation's relationship with gp.
	auto const r2 = w.c.create_gp_relationship(w.nations[2], gp);
	w.c.gp_relationship.influence[r2] = 30.0f;
	auto const r3 = w.c.create_gp_relationship(w.nations[3], gp);
	w.c.gp_relationship.influence[r3] = -5.0f;
	std::vector<dcon::nation_id> list{w.nations[3], w.nations[1], w.nations[2]};
	// Here true means largest first, unlike the flag of the ledger sort. Nation 1 has no
	// relationship and counts as 0, which puts it between 30 and -5.
	ui::sort_nations_by_influence(w.s, list, gp, true);
	EXPECT_EQ(w.ids(list), (std::vector<int32_t>{2, 1, 3}));
	ui::sort_nations_by_influence(w.s, list, gp, false);
	EXPECT_EQ(w.ids(list), (std::vector<int32_t>{3, 1, 2}));
}

TEST(decision_sort, allowed_decisions_first_then_by_id) {
	nation_world w;
	auto& c = w.c;
	// The same condition code serves both triggers: with association_ne it is false for every
	// nation, with association_eq it is true.
	auto const never = sys::commit_trigger_data(w.s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_ne)});
	auto const always = sys::commit_trigger_data(w.s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq)});
	std::vector<dcon::decision_id> decisions;
	for(int32_t i = 0; i < 4; ++i)
		decisions.push_back(c.create_decision());
	c.decision.allow[decisions[0]] = never;
	c.decision.allow[decisions[1]] = always;
	c.decision.allow[decisions[3]] = never;
	// Gathered from the highest id down, as the window does; decision 2 has no allow condition.
	std::vector<dcon::decision_id> list{decisions[3], decisions[2], decisions[1], decisions[0]};
	// The conditions are evaluated for nation 0. Decision 2, without a condition, counts as
	// allowed and joins decision 1 in front; 0 and 3 follow. The input runs from high to low ids,
	// so the sort itself has to put each group in id order.
	ui::sort_decisions(w.s, list, w.nations[0]);
	std::vector<int32_t> got;
	for(auto d : list)
		got.push_back(d.index());
	EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 0, 3}));
}

TEST(naval_sort, fewer_naval_constructions_first_then_by_id) {
	nation_world w;
	auto& c = w.c;
	std::vector<dcon::province_id> provinces;
	for(int32_t i = 0; i < 3; ++i)
		provinces.push_back(c.create_province());
	(void)c.create_province_naval_construction(provinces[0], w.nations[0]);
	(void)c.create_province_naval_construction(provinces[0], w.nations[0]);
	(void)c.create_province_naval_construction(provinces[2], w.nations[0]);
	// Province 0 has two constructions, province 2 has one and province 1 none. One nation may
	// have several in the same province, and each counts, so the order becomes 1, 2, 0.
	std::vector<dcon::province_id> list{provinces[0], provinces[2], provinces[1]};
	ui::sort_naval_provinces(w.s, list);
	EXPECT_EQ(list, (std::vector<dcon::province_id>{provinces[1], provinces[2], provinces[0]}));
}

} // namespace

} // namespace templates_sort_orders_test
