// Condition leaves on goods, factories, buildings, spending, taxes, money, debts and unemployment.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

// The figure compared is the constant 100.0f, so nothing is read from p. A threshold of 50 in the
// payload gives the same answer for each pop, and only the comparison held in the node code
// decides which answer that is.
TRIGGER_LEAF(cash_reserves_pop) {
	return compare_values_float(node.code(), 100.0f, node.get<1>());
}
// One body yields the nation, state and province forms, with demographics_of picking the matching
// column for p. Pops are handled by unemployment_pop instead, which works from the pop's own size
// and employment. The body is a macro argument, so its commas must stay inside parentheses; a bare
// comma would split it.
TRIGGER_MAIN_DEMOGRAPHICS_FAMILY(unemployment,
	return compare_values_float(node.code(), unemployment_of(p, demographics_of(ws, p)), node.get<1>());)
TRIGGER_LEAF(unemployment_pop) {
	// 1 - employment / size for pop types with unemployment; 0 otherwise and for pops of no size.
	auto const type = read(p, ws.container.pop.poptype);
	auto const size = read(p, ws.container.pop.size);
	auto const employment = read(p, ws.container.pop.employment);
	using F = decltype(size);
	// Both conditions are evaluated and merged by land as values, not short-circuited as && would
	// do. F takes the type of size, which lets the same code serve whatever type read returns for
	// p.
	auto const counts = land(read(type, ws.container.pop_type.has_unemployment), size > F(0.0f));
	// A size of 200 with 150 employed gives 1 - 150/200 = 0.25. Both arguments of choose are
	// computed before it runs, so the division also happens for a size of zero; choose then
	// discards that result and supplies 0, which is why the size check has to stay in counts.
	auto const value = choose(counts, F(1.0f) - employment / size, F(0.0f));
	return compare_values_float(node.code(), value, node.get<1>());
}
// The good in the node is compared for identity with the province's rgo, so the test is an exact
// match on one commodity. It uses slot rather than get because the payload is handed to same, not
// used as a plain id.
TRIGGER_LEAF(trade_goods_province) {
	return compare_to_true(node.code(), same(read(p, ws.container.province.rgo), node.slot<1>()));
}
// The right belongs to the nation, so the pop is first mapped to its owner.
// can_build_factory_province and can_build_factory_nation test the same bit and must change
// together with this leaf.
TRIGGER_LEAF(can_build_factory_pop) {
	auto const rules = read(pop_owner(ws, p), ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	// The mask isolates a single bit and the comparison with zero turns it into a truth value.
	// Rules of 0x41 give 0x40 and hold; rules of 0x3F give 0 and do not.
	return compare_to_true(node.code(), (rules & I(0x40)) != I(0));
}
TRIGGER_LEAF(has_building_state) {
	// The factory type comes from the node and is the same for all states tested, so it is fetched
	// once outside the lambda and captured.
	auto const type = node.get<1>();
	// The factory query takes a single state id, so apply feeds the lambda individual ids out of p
	// and gathers the answers into a value that compare_to_true can use.
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return economy::state_has_factory_of_type(ws, s, type);
	}));
}
// The fort, railroad and naval base leaves differ only in the last argument of building_present.
// The bank and university leaves further down look up the building level directly instead.
TRIGGER_LEAF(has_building_fort_province) {
	return compare_to_true(node.code(), building_present(ws, p, fort));
}
TRIGGER_LEAF(has_building_railroad_province) {
	return compare_to_true(node.code(), building_present(ws, p, railroad));
}
TRIGGER_LEAF(has_building_naval_base_province) {
	return compare_to_true(node.code(), building_present(ws, p, naval_base));
}
// The treasury is held as a stockpile entry, so reading money means indexing the stockpiles with
// commodity 0. money_province reads the same entry through the province's owner.
TRIGGER_LEAF(money_nation) {
	auto const money = dcon::commodity_id::from_index(0);
	return compare_values_float(node.code(), read(p, ws.container.nation.stockpiles, money), node.get<1>());
}
TRIGGER_LEAF(produces_nation) {
	// Production is judged by the nation's domestic market pool for the good, not by looking at
	// its provinces or factories.
	auto const pool = read(p, ws.container.nation.domestic_market_pool, node.get<1>());
	using F = decltype(pool);
	// The comparison is strict: a pool of exactly 0 does not count as producing, while any
	// positive amount, however small, does.
	return compare_to_true(node.code(), pool > F(0.0f));
}
// Unlike the nation form, this one asks about the state itself. The lambda also looks up the
// state's owner, because state_produces_commodity needs both the state and the nation that holds
// it.
TRIGGER_LEAF(produces_state) {
	auto const c = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return state_produces_commodity(ws, s, ws.container.state_ownership.nation[s], c);
	}));
}
// A province produces its rgo good, so this is the same test as trade_goods_province under a
// second name; a change to one normally belongs in the other.
TRIGGER_LEAF(produces_province) {
	return compare_to_true(node.code(), same(read(p, ws.container.province.rgo), node.slot<1>()));
}
// Neither the pop nor the good in the payload is consulted; the result depends on the node code
// alone.
TRIGGER_LEAF(produces_pop) {
	return test_never(node.code());
}
// This asks for a factory of any type, so no payload is read. has_building_factory_state performs
// the identical check, and has_building_state is the variant that requires a particular type.
TRIGGER_LEAF(has_factories_state) {
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return economy::state_has_factory(ws, s);
	}));
}
// The payload names a tag, not a nation, so holder_of first finds the nation currently behind it.
// p is passed first and the other nation second, and the from and this forms keep that order.
TRIGGER_LEAF(in_default_tag_nation) {
	return compare_to_true(node.code(), in_default(ws, p, holder_of(ws, node.slot<1>())));
}
TRIGGER_LEAF(in_default_from_nation) {
	return compare_to_true(node.code(), in_default(ws, p, f));
}
// The macro generates nation, province, state and pop forms, as the instantiation list shows, and
// supplies this_nation to the body in each case. The body can therefore ignore which kind of scope
// it started from.
TRIGGER_THIS_NATION_FAMILY(in_default_this,
	return compare_to_true(node.code(), in_default(ws, p, this_nation));)
TRIGGER_LEAF(industrial_score_nation) {
	return compare_values_ushort(node.code(), read(p, ws.container.nation.industrial_score), node.get<1>());
}
// Two scores read from the same column are compared with compare_op, whereas
// industrial_score_nation compares a score with a payload constant and goes through
// compare_values_ushort. The column is bound by reference so that it is not copied.
TRIGGER_LEAF(industrial_score_from_nation) {
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node.code(), read(p, col), read(f, col));
}
// The body matches the from form except that the second score belongs to this_nation, which the
// macro supplies for all four scope kinds.
TRIGGER_THIS_NATION_FAMILY(industrial_score_this,
	auto const& col = ws.container.nation.industrial_score;
	return compare_op(node.code(), read(p, col), read(this_nation, col));)
TRIGGER_LEAF(rich_tax_nation) {
	return compare_values_char_short(node.code(), read(p, ws.container.nation.rich_tax), node.get<1>());
}
TRIGGER_LEAF(middle_tax_nation) {
	return compare_values_char_short(node.code(), read(p, ws.container.nation.middle_tax), node.get<1>());
}
TRIGGER_LEAF(poor_tax_nation) {
	return compare_values_char_short(node.code(), read(p, ws.container.nation.poor_tax), node.get<1>());
}
// spending_of receives the nation and the column to use, so the spending leaves share one
// calculation and vary only in the category and in how the nation is found.
TRIGGER_LEAF(social_spending_nation) {
	return compare_values_float_short(node.code(), spending_of(ws, p, ws.container.nation.social_spending),
		node.get<1>());
}
// Spending is a national setting, so a pop is judged by its owner's figure. Pops of the same owner
// get the same result for the same node.
TRIGGER_LEAF(social_spending_pop) {
	return compare_values_float_short(node.code(),
		spending_of(ws, pop_owner(ws, p), ws.container.nation.social_spending),
		node.get<1>());
}
TRIGGER_LEAF(social_spending_province) {
	return compare_values_float_short(node.code(),
		spending_of(ws, province_owner(ws, p), ws.container.nation.social_spending),
		node.get<1>());
}
// The test is strict, so equal rates fail: rich 50 against poor 50 is false, and 51 against 50 is
// true. Both rates come from p and no payload is used.
TRIGGER_LEAF(rich_tax_above_poor_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.rich_tax) > read(p, ws.container.nation.poor_tax));
}
// The condition holds for a nation in which nation_has_foreign_investment finds some. That query
// takes one nation at a time, hence the apply.
TRIGGER_LEAF(can_nationalize_nation) {
	return compare_to_true(node.code(),
		apply<nation_id>(p, [&](nation_id n) { return nation_has_foreign_investment(ws, n); }));
}
TRIGGER_LEAF(big_producer_nation) {
	return test_never(node.code());
}
// The outcome does not depend on the nation. The general factory right is tested separately by
// can_build_factory_nation, which does read the issue rules.
TRIGGER_LEAF(can_build_factory_in_capital_state_nation) {
	return test_always(node.code());
}
// The pop, province and state forms each resolve their owner with a different helper, and the
// nation form passes p directly. The helper has to match the scope, since p is a different kind of
// id in each.
TRIGGER_LEAF(military_spending_pop) {
	return compare_values_float_short(node.code(),
		spending_of(ws, pop_owner(ws, p), ws.container.nation.military_spending),
		node.get<1>());
}
TRIGGER_LEAF(military_spending_province) {
	return compare_values_float_short(node.code(),
		spending_of(ws, province_owner(ws, p), ws.container.nation.military_spending),
		node.get<1>());
}
TRIGGER_LEAF(military_spending_state) {
	return compare_values_float_short(node.code(),
		spending_of(ws, state_owner(ws, p), ws.container.nation.military_spending),
		node.get<1>());
}
TRIGGER_LEAF(military_spending_nation) {
	return compare_values_float_short(node.code(), spending_of(ws, p, ws.container.nation.military_spending),
		node.get<1>());
}
// The leaf names say administration but the column is administrative_spending, which matters when
// searching for uses of that setting.
TRIGGER_LEAF(administration_spending_pop) {
	return compare_values_float_short(node.code(),
		spending_of(ws, pop_owner(ws, p), ws.container.nation.administrative_spending),
		node.get<1>());
}
TRIGGER_LEAF(administration_spending_province) {
	return compare_values_float_short(node.code(),
		spending_of(ws, province_owner(ws, p), ws.container.nation.administrative_spending), node.get<1>());
}
TRIGGER_LEAF(administration_spending_state) {
	return compare_values_float_short(node.code(),
		spending_of(ws, state_owner(ws, p), ws.container.nation.administrative_spending), node.get<1>());
}
TRIGGER_LEAF(administration_spending_nation) {
	return compare_values_float_short(node.code(), spending_of(ws, p, ws.container.nation.administrative_spending),
		node.get<1>());
}
TRIGGER_LEAF(education_spending_pop) {
	return compare_values_float_short(node.code(),
		spending_of(ws, pop_owner(ws, p), ws.container.nation.education_spending),
		node.get<1>());
}
TRIGGER_LEAF(education_spending_province) {
	return compare_values_float_short(node.code(),
		spending_of(ws, province_owner(ws, p), ws.container.nation.education_spending), node.get<1>());
}
TRIGGER_LEAF(education_spending_state) {
	return compare_values_float_short(node.code(),
		spending_of(ws, state_owner(ws, p), ws.container.nation.education_spending),
		node.get<1>());
}
TRIGGER_LEAF(education_spending_nation) {
	return compare_values_float_short(node.code(),
		spending_of(ws, p, ws.container.nation.education_spending), node.get<1>());
}
// Here p is already a state, so it goes straight to trade_goods_in together with the good from the
// payload.
TRIGGER_LEAF(trade_goods_in_state_state) {
	return compare_to_true(node.code(), trade_goods_in(ws, p, node.get<1>()));
}
// The province is replaced by the state it belongs to before the test. The answer therefore covers
// the whole state, not just the province's own rgo as in trade_goods_province.
TRIGGER_LEAF(trade_goods_in_state_province) {
	return compare_to_true(node.code(),
		trade_goods_in(ws, read(p, ws.container.province.state_membership), node.get<1>()));
}
// The payload holds the threshold at index 1 and the pop type at index 3. These positions are part
// of the node's layout, so they cannot be renumbered here alone.
TRIGGER_LEAF(pop_unemployment_nation) {
	return compare_values_float(node.code(),
		unemployment_of_type<nation_id>(ws, p, ws.container.nation.demographics, node.get<3>()),
		node.get<1>());
}
TRIGGER_LEAF(pop_unemployment_state) {
	return compare_values_float(node.code(),
		unemployment_of_type<dcon::state_instance_id>(ws, p, ws.container.state_instance.demographics, node.get<3>()),
		node.get<1>());
}
TRIGGER_LEAF(pop_unemployment_province) {
	return compare_values_float(node.code(),
		unemployment_of_type<dcon::province_id>(ws, p, ws.container.province.demographics, node.get<3>()), node.get<1>());
}
// The figure is the pop's own: a size of 400 with 100 employed gives 1 - 100/400 = 0.75, and a pop
// of size 0 gives 0. Unlike unemployment_pop, the only condition on the calculation is the size.
TRIGGER_LEAF(pop_unemployment_pop) {
	auto const size = read(p, ws.container.pop.size);
	auto const employment = read(p, ws.container.pop.employment);
	using F = decltype(size);
	return compare_values_float(node.code(), choose(size > F(0.0f), F(1.0f) - employment / size, F(0.0f)),
		node.get<1>());
}
// No pop type is read from the node. unemployment_of_this_type is given t and takes the type from
// there, so the payload carries only the threshold. p selects the place whose demographics are
// used.
TRIGGER_LEAF(pop_unemployment_this_nation) {
	return compare_values_float(node.code(),
		unemployment_of_this_type<nation_id>(ws, p, t, ws.container.nation.demographics),
		node.get<1>());
}
TRIGGER_LEAF(pop_unemployment_this_state) {
	return compare_values_float(node.code(),
		unemployment_of_this_type<dcon::state_instance_id>(ws, p, t, ws.container.state_instance.demographics),
		node.get<1>());
}
TRIGGER_LEAF(pop_unemployment_this_province) {
	return compare_values_float(node.code(),
		unemployment_of_this_type<dcon::province_id>(ws, p, t, ws.container.province.demographics), node.get<1>());
}
// The nation, state and province forms repeat the pop_unemployment calculations with the same
// payload positions, so both sets need the same edits.
TRIGGER_LEAF(unemployment_by_type_nation) {
	return compare_values_float(node.code(),
		unemployment_of_type<nation_id>(ws, p, ws.container.nation.demographics, node.get<3>()),
		node.get<1>());
}
TRIGGER_LEAF(unemployment_by_type_state) {
	return compare_values_float(node.code(),
		unemployment_of_type<dcon::state_instance_id>(ws, p, ws.container.state_instance.demographics, node.get<3>()),
		node.get<1>());
}
TRIGGER_LEAF(unemployment_by_type_province) {
	return compare_values_float(node.code(),
		unemployment_of_type<dcon::province_id>(ws, p, ws.container.province.demographics, node.get<3>()), node.get<1>());
}
// This measures the given type across the pop's whole state, not the pop itself. That sets it
// apart from pop_unemployment_pop, which looks only at the one pop.
TRIGGER_LEAF(unemployment_by_type_pop) {
	return compare_values_float(node.code(),
		unemployment_of_type<dcon::state_instance_id>(ws, pop_state(ws, p), ws.container.state_instance.demographics,
			node.get<3>()),
		node.get<1>());
}
// In this group p is the province and the third argument is the nation whose ability to build is
// tested: f in the from forms, t in the this forms. The yes_limit and no_limit forms make the same
// call, so they give equal results for equal inputs.
TRIGGER_LEAF(can_build_in_province_railroad_no_limit_from_nation) {
	return compare_to_true(node.code(), building_test(ws, p, f, railroad_possible));
}
TRIGGER_LEAF(can_build_in_province_railroad_yes_limit_from_nation) {
	return compare_to_true(node.code(), building_test(ws, p, f, railroad_possible));
}
TRIGGER_LEAF(can_build_in_province_railroad_no_limit_this_nation) {
	return compare_to_true(node.code(), building_test(ws, p, t, railroad_possible));
}
TRIGGER_LEAF(can_build_in_province_railroad_yes_limit_this_nation) {
	return compare_to_true(node.code(), building_test(ws, p, t, railroad_possible));
}
// The building kind is selected by the predicate passed last; swapping railroad_possible for
// fort_possible is the only difference from the railroad leaves.
TRIGGER_LEAF(can_build_in_province_fort_no_limit_from_nation) {
	return compare_to_true(node.code(), building_test(ws, p, f, fort_possible));
}
TRIGGER_LEAF(can_build_in_province_fort_yes_limit_from_nation) {
	return compare_to_true(node.code(), building_test(ws, p, f, fort_possible));
}
TRIGGER_LEAF(can_build_in_province_fort_no_limit_this_nation) {
	return compare_to_true(node.code(), building_test(ws, p, t, fort_possible));
}
TRIGGER_LEAF(can_build_in_province_fort_yes_limit_this_nation) {
	return compare_to_true(node.code(), building_test(ws, p, t, fort_possible));
}
// Naval bases follow the same pattern with naval_base_possible, again with f or t as the nation.
TRIGGER_LEAF(can_build_in_province_naval_base_no_limit_from_nation) {
	return compare_to_true(node.code(), building_test(ws, p, f, naval_base_possible));
}
TRIGGER_LEAF(can_build_in_province_naval_base_yes_limit_from_nation) {
	return compare_to_true(node.code(), building_test(ws, p, f, naval_base_possible));
}
TRIGGER_LEAF(can_build_in_province_naval_base_no_limit_this_nation) {
	return compare_to_true(node.code(), building_test(ws, p, t, naval_base_possible));
}
TRIGGER_LEAF(can_build_in_province_naval_base_yes_limit_this_nation) {
	return compare_to_true(node.code(), building_test(ws, p, t, naval_base_possible));
}
// The railway and fort rights in the capital are not restricted by this system.
TRIGGER_LEAF(can_build_railway_in_capital_yes_whole_state_yes_limit) {
	return test_always(node.code());
}
TRIGGER_LEAF(can_build_railway_in_capital_yes_whole_state_no_limit) {
	return test_always(node.code());
}
TRIGGER_LEAF(can_build_railway_in_capital_no_whole_state_yes_limit) {
	return test_always(node.code());
}
TRIGGER_LEAF(can_build_railway_in_capital_no_whole_state_no_limit) {
	return test_always(node.code());
}
// As with the railway forms, the whole_state and limit variants exist as separate leaves but share
// one answer, and no scope data is read.
TRIGGER_LEAF(can_build_fort_in_capital_yes_whole_state_yes_limit) {
	return test_always(node.code());
}
TRIGGER_LEAF(can_build_fort_in_capital_yes_whole_state_no_limit) {
	return test_always(node.code());
}
TRIGGER_LEAF(can_build_fort_in_capital_no_whole_state_yes_limit) {
	return test_always(node.code());
}
TRIGGER_LEAF(can_build_fort_in_capital_no_whole_state_no_limit) {
	return test_always(node.code());
}
// The three work_available leaves differ only in the demographics column, which must be the one
// indexed by the kind of id in p.
TRIGGER_LEAF(work_available_nation) {
	return compare_to_true(node.code(), work_available(ws, p, ws.container.nation.demographics, node.get<1>()));
}
TRIGGER_LEAF(work_available_state) {
	return compare_to_true(node.code(), work_available(ws, p, ws.container.state_instance.demographics, node.get<1>()));
}
TRIGGER_LEAF(work_available_province) {
	return compare_to_true(node.code(), work_available(ws, p, ws.container.province.demographics, node.get<1>()));
}
// The payload order is the reverse of the pop type leaves: the good is at index 1 and the
// threshold at index 2. With commodity 0 as the good, this reads the same stockpile entry as
// money_nation.
TRIGGER_LEAF(variable_good_name) {
	return compare_values_float(node.code(), read(p, ws.container.nation.stockpiles, node.get<1>()),
		node.get<2>());
}
TRIGGER_LEAF(can_build_factory_nation) {
	auto const rules = read(p, ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	return compare_to_true(node.code(), (rules & I(0x40)) != I(0));
}
TRIGGER_LEAF(can_build_factory_province) {
	auto const rules = read(province_owner(ws, p), ws.container.nation.combined_issue_rules);
	using I = decltype(rules);
	return compare_to_true(node.code(), (rules & I(0x40)) != I(0));
}
TRIGGER_LEAF(has_building_factory_state) {
	return compare_to_true(node.code(), apply<dcon::state_instance_id>(p, [&](dcon::state_instance_id s) {
		return economy::state_has_factory(ws, s);
	}));
}
// Factories are looked up by state, so the province is mapped to its state first. A province
// passes when a factory of the type exists anywhere in its state, even if it is counted as
// belonging to no particular province.
TRIGGER_LEAF(has_building_province) {
	auto const type = node.get<1>();
	return compare_to_true(node.code(), apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return economy::state_has_factory_of_type(ws, ws.container.province.state_membership[x], type);
	}));
}
// This is the same state-wide lookup without a type, so provinces in one state share the answer.
TRIGGER_LEAF(has_building_factory_province) {
	return compare_to_true(node.code(), apply<dcon::province_id>(p, [&](dcon::province_id x) {
		return economy::state_has_factory(ws, ws.container.province.state_membership[x]);
	}));
}
// Tax rates are stored on the nation, so the three pop forms read the owner's rate and compare it
// exactly as the nation forms do.
TRIGGER_LEAF(rich_tax_pop) {
	return compare_values_char_short(node.code(), read(pop_owner(ws, p), ws.container.nation.rich_tax), node.get<1>());
}
TRIGGER_LEAF(middle_tax_pop) {
	return compare_values_char_short(node.code(), read(pop_owner(ws, p), ws.container.nation.middle_tax), node.get<1>());
}
TRIGGER_LEAF(poor_tax_pop) {
	return compare_values_char_short(node.code(), read(pop_owner(ws, p), ws.container.nation.poor_tax), node.get<1>());
}
TRIGGER_LEAF(money_province) {
	// The treasury is the stockpile of the first commodity, money.
	return compare_values_float(node.code(),
		read(province_owner(ws, p), ws.container.nation.stockpiles, dcon::commodity_id::from_index(0)),
		node.get<1>());
}
// This reads the nation's own is_bankrupt flag and involves no second nation, unlike the
// in_default leaves that test p against another one.
TRIGGER_LEAF(in_default_bool_nation) {
	return compare_to_true(node.code(), read(p, ws.container.nation.is_bankrupt));
}
TRIGGER_LEAF(industrial_score_tag_nation) {
	// The tag is resolved to its present holder at evaluation time, so the score compared follows
	// whichever nation holds the tag then.
	auto const other = read(holder_of(ws, node.slot<1>()), ws.container.nation.industrial_score);
	return compare_op(node.code(), read(p, ws.container.nation.industrial_score), other);
}
TRIGGER_LEAF(has_factories_nation) {
	return compare_to_true(node.code(),
		apply<dcon::nation_id>(p, [&](dcon::nation_id n) { return has_factories(ws, n); }));
}
TRIGGER_LEAF(has_building_bank_province) {
	// The building_level column is indexed by a typed key, so the enum value is converted to an
	// integer and then to that key.
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::bank));
	auto const level = read(p, ws.container.province.building_level, key);
	// Any non-zero level counts as having the building. The zero is built with the type of level
	// so that the comparison works for whatever type read returned.
	return compare_to_true(node.code(), level != decltype(level)(0));
}
// Only the enum value separates this leaf from the bank one; the level test is the same.
TRIGGER_LEAF(has_building_university_province) {
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::university));
	auto const level = read(p, ws.container.province.building_level, key);
	return compare_to_true(node.code(), level != decltype(level)(0));
}

// Each name is written out in full here, including those generated by the family macros:
// in_default_this, for instance, appears with the suffixes _nation, _province, _state and _pop. A
// leaf added above needs its own entry in this list like the rest.
TRIGGER_INSTANTIATE(cash_reserves_pop)
TRIGGER_INSTANTIATE(unemployment_nation)
TRIGGER_INSTANTIATE(unemployment_state)
TRIGGER_INSTANTIATE(unemployment_province)
TRIGGER_INSTANTIATE(unemployment_pop)
TRIGGER_INSTANTIATE(trade_goods_province)
TRIGGER_INSTANTIATE(can_build_factory_pop)
TRIGGER_INSTANTIATE(has_building_state)
TRIGGER_INSTANTIATE(has_building_fort_province)
TRIGGER_INSTANTIATE(has_building_railroad_province)
TRIGGER_INSTANTIATE(has_building_naval_base_province)
TRIGGER_INSTANTIATE(money_nation)
TRIGGER_INSTANTIATE(produces_nation)
TRIGGER_INSTANTIATE(produces_state)
TRIGGER_INSTANTIATE(produces_province)
TRIGGER_INSTANTIATE(produces_pop)
TRIGGER_INSTANTIATE(has_factories_state)
TRIGGER_INSTANTIATE(in_default_tag_nation)
TRIGGER_INSTANTIATE(in_default_from_nation)
TRIGGER_INSTANTIATE(in_default_this_nation)
TRIGGER_INSTANTIATE(in_default_this_province)
TRIGGER_INSTANTIATE(in_default_this_state)
TRIGGER_INSTANTIATE(in_default_this_pop)
TRIGGER_INSTANTIATE(industrial_score_nation)
TRIGGER_INSTANTIATE(industrial_score_from_nation)
TRIGGER_INSTANTIATE(industrial_score_this_nation)
TRIGGER_INSTANTIATE(industrial_score_this_pop)
TRIGGER_INSTANTIATE(industrial_score_this_state)
TRIGGER_INSTANTIATE(industrial_score_this_province)
TRIGGER_INSTANTIATE(rich_tax_nation)
TRIGGER_INSTANTIATE(middle_tax_nation)
TRIGGER_INSTANTIATE(poor_tax_nation)
TRIGGER_INSTANTIATE(social_spending_nation)
TRIGGER_INSTANTIATE(social_spending_pop)
TRIGGER_INSTANTIATE(social_spending_province)
TRIGGER_INSTANTIATE(rich_tax_above_poor_nation)
TRIGGER_INSTANTIATE(can_nationalize_nation)
TRIGGER_INSTANTIATE(big_producer_nation)
TRIGGER_INSTANTIATE(can_build_factory_in_capital_state_nation)
TRIGGER_INSTANTIATE(military_spending_pop)
TRIGGER_INSTANTIATE(military_spending_province)
TRIGGER_INSTANTIATE(military_spending_state)
TRIGGER_INSTANTIATE(military_spending_nation)
TRIGGER_INSTANTIATE(administration_spending_pop)
TRIGGER_INSTANTIATE(administration_spending_province)
TRIGGER_INSTANTIATE(administration_spending_state)
TRIGGER_INSTANTIATE(administration_spending_nation)
TRIGGER_INSTANTIATE(education_spending_pop)
TRIGGER_INSTANTIATE(education_spending_province)
TRIGGER_INSTANTIATE(education_spending_state)
TRIGGER_INSTANTIATE(education_spending_nation)
TRIGGER_INSTANTIATE(trade_goods_in_state_state)
TRIGGER_INSTANTIATE(trade_goods_in_state_province)
TRIGGER_INSTANTIATE(pop_unemployment_nation)
TRIGGER_INSTANTIATE(pop_unemployment_state)
TRIGGER_INSTANTIATE(pop_unemployment_province)
TRIGGER_INSTANTIATE(pop_unemployment_pop)
TRIGGER_INSTANTIATE(pop_unemployment_this_nation)
TRIGGER_INSTANTIATE(pop_unemployment_this_state)
TRIGGER_INSTANTIATE(pop_unemployment_this_province)
TRIGGER_INSTANTIATE(unemployment_by_type_nation)
TRIGGER_INSTANTIATE(unemployment_by_type_state)
TRIGGER_INSTANTIATE(unemployment_by_type_province)
TRIGGER_INSTANTIATE(unemployment_by_type_pop)
TRIGGER_INSTANTIATE(can_build_in_province_railroad_no_limit_from_nation)
TRIGGER_INSTANTIATE(can_build_in_province_railroad_yes_limit_from_nation)
TRIGGER_INSTANTIATE(can_build_in_province_railroad_no_limit_this_nation)
TRIGGER_INSTANTIATE(can_build_in_province_railroad_yes_limit_this_nation)
TRIGGER_INSTANTIATE(can_build_in_province_fort_no_limit_from_nation)
TRIGGER_INSTANTIATE(can_build_in_province_fort_yes_limit_from_nation)
TRIGGER_INSTANTIATE(can_build_in_province_fort_no_limit_this_nation)
TRIGGER_INSTANTIATE(can_build_in_province_fort_yes_limit_this_nation)
TRIGGER_INSTANTIATE(can_build_in_province_naval_base_no_limit_from_nation)
TRIGGER_INSTANTIATE(can_build_in_province_naval_base_yes_limit_from_nation)
TRIGGER_INSTANTIATE(can_build_in_province_naval_base_no_limit_this_nation)
TRIGGER_INSTANTIATE(can_build_in_province_naval_base_yes_limit_this_nation)
TRIGGER_INSTANTIATE(can_build_railway_in_capital_yes_whole_state_yes_limit)
TRIGGER_INSTANTIATE(can_build_railway_in_capital_yes_whole_state_no_limit)
TRIGGER_INSTANTIATE(can_build_railway_in_capital_no_whole_state_yes_limit)
TRIGGER_INSTANTIATE(can_build_railway_in_capital_no_whole_state_no_limit)
TRIGGER_INSTANTIATE(can_build_fort_in_capital_yes_whole_state_yes_limit)
TRIGGER_INSTANTIATE(can_build_fort_in_capital_yes_whole_state_no_limit)
TRIGGER_INSTANTIATE(can_build_fort_in_capital_no_whole_state_yes_limit)
TRIGGER_INSTANTIATE(can_build_fort_in_capital_no_whole_state_no_limit)
TRIGGER_INSTANTIATE(work_available_nation)
TRIGGER_INSTANTIATE(work_available_state)
TRIGGER_INSTANTIATE(work_available_province)
TRIGGER_INSTANTIATE(variable_good_name)
TRIGGER_INSTANTIATE(can_build_factory_nation)
TRIGGER_INSTANTIATE(can_build_factory_province)
TRIGGER_INSTANTIATE(has_building_factory_state)
TRIGGER_INSTANTIATE(has_building_province)
TRIGGER_INSTANTIATE(has_building_factory_province)
TRIGGER_INSTANTIATE(rich_tax_pop)
TRIGGER_INSTANTIATE(middle_tax_pop)
TRIGGER_INSTANTIATE(poor_tax_pop)
TRIGGER_INSTANTIATE(money_province)
TRIGGER_INSTANTIATE(in_default_bool_nation)
TRIGGER_INSTANTIATE(industrial_score_tag_nation)
TRIGGER_INSTANTIATE(has_factories_nation)
TRIGGER_INSTANTIATE(has_building_bank_province)
TRIGGER_INSTANTIATE(has_building_university_province)

} // namespace trigger
