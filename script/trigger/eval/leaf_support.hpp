// What the condition leaf files share: helpers over slots and columns, and the strata family.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/definitions/game_definitions.hpp"
#include "queries/cb_queries.hpp"
#include "queries/demographics.hpp"
#include "queries/economy_queries.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "queries/state_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/leaf.hpp"
#include "script/trigger/eval/object_tests.hpp"

namespace trigger::leaf_support {

// Province of a payload or slot as a state definition, null for ids beyond the province count.
inline dcon::state_definition_id guarded_state_of(sys::state const& ws, dcon::province_id p) {
	if(p.value > ws.container.province_size())
		return dcon::state_definition_id{};
	return ws.container.province_get_state(p);
}

// The population is not all of the nation's primary culture.
template<typename Arr, typename Id>
bool has_national_minority(sys::state const& ws, dcon::nation_id n, Arr const& arr, Id x) {
	auto const c = ws.container.nation.primary_culture[n];
	float const v = c ? arr.get(x, demographics::to_key(ws, c)) : 0.0f;
	float const t = arr.get(x, demographics::key(demographics::total));
	return v != t;
}

// 1 - employed / employable, 0 when nobody is employable.
template<typename S, typename Arr>
auto unemployment_of(S s, Arr const& arr) {
	auto const e = read(s, arr, demographics::key(demographics::employable));
	auto const w = read(s, arr, demographics::key(demographics::employed));
	return choose(e > decltype(e)(0.0f), decltype(e)(1.0f) - w / e, decltype(e)(0.0f));
}


inline bool accepts(sys::state const& ws, int32_t nation, int32_t culture) {
	return nations::nation_accepts_culture(ws, dcon::nation_id::from_index(nation), dcon::culture_id::from_index(culture));
}
template<typename N, typename C>
auto accepts_lanes(sys::state const& ws, N n, C c) {
	return pairwise(n, c, [&](int32_t a, int32_t b) { return accepts(ws, a, b); });
}

// The define truncated toward zero as the processor does (NaN and out-of-range give INT32_MIN),
// then read as unsigned: a negative define admits every rank.
template<typename R>
auto rank_within_colonial(sys::state const& ws, R rank) {
	float const d = ws.defines.colonial_rank;
	int32_t const k = (d >= -2147483648.0f && d < 2147483648.0f) ? int32_t(d) : INT32_MIN;
	return lor(k < 0, rank <= R(k));
}

// One nation is the cultural union of the other's group: the union group of X's identity is the
// group of Y's primary culture, or the other way round.
template<typename X, typename Y>
auto union_between(sys::state const& ws, X x, Y y) {
	return lor(same_real(union_group(ws, identity_of(ws, x)), group_of(ws, primary_culture(ws, y))),
		same_real(union_group(ws, identity_of(ws, y)), group_of(ws, primary_culture(ws, x))));
}
// Nation X against the union identity `tag`: it is the union of X's group, or X's identity and it are
// union identities of one group.
template<typename X>
auto union_with_tag(sys::state const& ws, X x, one tag) {
	return lor(same_real(union_of(ws, group_of(ws, primary_culture(ws, x))), tag),
		same_real(union_group(ws, identity_of(ws, x)), union_group(ws, tag)));
}

inline bool province_has_core_of(sys::state const& ws, int32_t province, int32_t identity) {
	auto const& con = ws.container;
	auto const i = dcon::national_identity_id::from_index(identity);
	if(!i)
		return false;
	for(auto row : con.core_of_province(dcon::province_id::from_index(province)))
		if(con.core.identity[row] == i)
			return true;
	return false;
}

// The group of the primary culture of nation p, of pop p's culture, pop p's religion, against nation n's.
template<typename P, typename N>
auto culture_group_vs_nation(sys::state const& ws, P p, N n) {
	return same(group_of(ws, primary_culture(ws, n)), group_of(ws, primary_culture(ws, p)));
}
template<typename P, typename N>
auto pop_group_vs_nation(sys::state const& ws, P p, N n) {
	return same(group_of(ws, read(p, ws.container.pop.culture)), group_of(ws, primary_culture(ws, n)));
}
template<typename P, typename N>
auto pop_religion_vs_nation(sys::state const& ws, P p, N n) {
	return same(read(n, ws.container.nation.religion), read(p, ws.container.pop.religion));
}
template<typename P, typename I>
auto core_of_identity_lanes(sys::state const& ws, P p, I i) {
	return pairwise(p, i, [&](int32_t a, int32_t b) { return province_has_core_of(ws, a, b); });
}
template<typename P, typename O>
auto cities_against(sys::state const& ws, uint16_t w, P p, O other) {
	return compare_op(w, read(p, ws.container.nation.owned_province_count),
		read(other, ws.container.nation.owned_province_count));
}


// Pair lookups named by role, so that the two nations cannot change places unnoticed.
inline dcon::unilateral_relationship_id unilateral_from_to(sys::state const& ws, dcon::nation_id source, dcon::nation_id target) {
	return ws.container.find_unilateral_relationship(target, source);
}
inline bool grants_access(sys::state const& ws, int32_t from_nation, int32_t to_nation) {
	auto const row = unilateral_from_to(ws, dcon::nation_id::from_index(from_nation), dcon::nation_id::from_index(to_nation));
	return ws.container.unilateral_relationship.military_access.get(row);
}

template<typename P, typename O>
auto access_lanes(sys::state const& ws, P p, O other) {
	return pairwise(p, other, [&](int32_t a, int32_t b) { return grants_access(ws, a, b); });
}
template<typename P, typename O>
auto cb_lanes(sys::state const& ws, P p, O other) {
	return pairwise(p, other, [&](int32_t a, int32_t b) {
		return military::has_usable_cb_against(ws, &trigger::evaluate, dcon::nation_id::from_index(a), dcon::nation_id::from_index(b));
	});
}
template<typename A, typename B>
auto war_lanes(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return military::are_at_war(ws, dcon::nation_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
template<typename P, typename N>
auto units_lanes(sys::state const& ws, P p, N n) {
	return pairwise(p, n, [&](int32_t x, int32_t y) {
		return province_has_units_of(ws, dcon::province_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
template<typename P, typename O>
auto prestige_against(sys::state const& ws, uint16_t w, P p, O other) {
	return compare_op(w, read(p, ws.container.nation.prestige), read(other, ws.container.nation.prestige));
}
template<typename S>
auto continent_of_capital(sys::state const& ws, S n) {
	return read(read(n, ws.container.nation.capital), ws.container.province.continent);
}
template<typename S>
auto building_present(sys::state const& ws, S p, int32_t type) {
	auto const level = read(p, ws.container.province.building_level, dcon::province_building_type_key::from_index(type));
	using I = decltype(level);
	return level != I(0);
}

constexpr int32_t railroad = 0;
constexpr int32_t fort = 1;
constexpr int32_t naval_base = 2;


// The population-weighted average of a demographic key, 0 without population.
template<typename S, typename Arr>
auto average_of(S s, Arr const& arr, int32_t key) {
	return share_of_total(read(s, arr, demographics::key(key)), read(s, arr, demographics::key(demographics::total)));
}
template<typename S, typename Arr>
auto has_pops_of_type(sys::state const& ws, S s, Arr const& arr, dcon::pop_type_id type) {
	auto const size = read(s, arr, demographics::to_key(ws, type));
	using F = decltype(size);
	return size > F(0.0f);
}
template<typename N>
auto is_next_issue_option(sys::state const& ws, N n, dcon::issue_option_id o) {
	auto const issue = ws.container.issue_option.parent_issue[o];
	return apply<dcon::nation_id>(n, [&](dcon::nation_id x) {
		auto const current = get_keyed(ws.container.nation.issues, x, issue);
		return uint16_t(current.value + 1) == o.value;
	});
}
template<typename A, typename B>
auto truce_lanes(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return military::has_truce_with(ws, dcon::nation_id::from_index(x), dcon::nation_id::from_index(y));
	});
}
template<typename P, typename N>
auto primary_culture_vs_nation(sys::state const& ws, P culture, N n) {
	return same(primary_culture(ws, n), culture);
}

using dcon::nation_id;

// The union identity of the group of the nation's primary culture.
template<typename S>
auto union_of_nation(sys::state const& ws, S n) {
	return union_of(ws, group_of(ws, primary_culture(ws, n)));
}
template<typename A, typename B>
auto allied(sys::state const& ws, A a, B b) {
	return pairwise(a, b, [&](int32_t x, int32_t y) {
		return is_allied_to(ws, nation_id::from_index(x), nation_id::from_index(y));
	});
}
template<typename A, typename B>
auto in_default(sys::state const& ws, A debtor, B creditor) {
	return pairwise(debtor, creditor, [&](int32_t x, int32_t y) {
		return economy::is_bankrupt_debtor_of(ws, nation_id::from_index(x), nation_id::from_index(y));
	});
}
template<typename S>
auto crime_above_education(sys::state const& ws, S n) {
	return read(n, ws.container.nation.administrative_spending) >= read(n, ws.container.nation.education_spending);
}
// The size-weighted militancy of a strata: militancy key over total key, 0 without population.
template<typename S, typename Arr>
auto strata_militancy(S s, Arr const& arr, int32_t strata) {
	return share_of_total(read_keyed(s, arr, demographics::key(demographics::poor_militancy + strata)),
		read_keyed(s, arr, demographics::key(demographics::poor_total + strata)));
}
template<typename S>
auto pop_strata_militancy(sys::state const& ws, S s, int32_t strata) {
	auto const type_strata = read(read(s, ws.container.pop.poptype), ws.container.pop_type.strata);
	auto const m = read(s, ws.container.pop.militancy);
	using F = decltype(m);
	return choose(type_strata == strata, m, F(0.0f));
}
template<typename S>
auto same_culture_union(sys::state const& ws, S n, auto identity) {
	return same(union_of_nation(ws, n), identity);
}

using dcon::nation_id;

template<typename S>
auto group_of_nation(sys::state const& ws, S n) {
	return group_of(ws, primary_culture(ws, n));
}
template<typename S>
auto cb_target(sys::state const& ws, S n) {
	return read(n, ws.container.nation.constructing_cb_target);
}
template<typename P, typename X>
auto substate_of(sys::state const& ws, P p, X overlord) {
	return land(read(p, ws.container.nation.is_substate), same(ruler(ws, p), overlord));
}
template<typename S>
auto sphere_leader(sys::state const& ws, S n) {
	return read(n, ws.container.nation.in_sphere_of);
}
// Identity of a nation slot releasable as a vassal.
inline bool releasable(sys::state const& ws, int32_t from) {
	auto const identity = ws.container.identity_holder_of_nation(nation_id::from_index(from));
	return !ws.container.national_identity.is_not_releasable.get(identity);
}
// The pop's movement stands for an issue of the given issue type.
template<typename S>
auto in_movement_of_type(sys::state const& ws, S s, uint8_t type) {
	return apply<dcon::pop_id>(s, [&](dcon::pop_id x) {
		auto const& c = ws.container;
		auto const m = c.pop_movement_membership.movement[x];
		if(!m)
			return false;
		auto const o = c.movement.associated_issue_option[m];
		return o && c.issue.issue_type[c.issue_option.parent_issue[o]] == type;
	});
}
// The primary's demographic value of the key of the `this` pop's culture (religion) is positive;
// false when the `this` pop has none.
template<typename P, typename T, typename Arr, typename Id, typename Get>
auto has_pops_like(sys::state const& ws, P p, T t, Arr const& arr, Id, Get&& attribute) {
	return pairwise(p, t, [&](int32_t x, int32_t y) {
		auto const a = attribute(dcon::pop_id::from_index(y));
		return a && get_keyed(arr, Id::from_index(x), demographics::to_key(ws, a)) > 0.0f;
	});
}
template<typename S, typename Arr, typename K>
auto has_pops_of(sys::state const& ws, S s, Arr const& arr, K kind) {
	using R = decltype(read_keyed(s, arr, demographics::key(0)) > 0.0f);
	if(!kind)
		return R(false);
	return read_keyed(s, arr, demographics::to_key(ws, kind)) > 0.0f;
}
// Population-weighted average of an attribute key: 0 where the total is 0 (unlike average_of, a
// negative or NaN total divides).
template<typename S, typename Arr>
auto unguarded_average_of(S s, Arr const& arr, int32_t attribute) {
	auto const t = read_keyed(s, arr, demographics::key(demographics::total));
	auto const v = read_keyed(s, arr, demographics::key(attribute));
	using F = decltype(t);
	return choose(t == F(0.0f), F(0.0f), v / t);
}
// Support times the define over the non-colonial population; unguarded, so no population gives
// infinity or NaN.
inline float movement_strength(sys::state const& ws, dcon::nation_id n, float best) {
	return (best * ws.defines.movement_support_uh_factor) / ws.container.nation.non_colonial_population[n];
}

using dcon::nation_id;

template<typename S>
auto trade_goods_in(sys::state const& ws, S state, dcon::commodity_id commodity) {
	return apply<dcon::state_instance_id>(state, [&](dcon::state_instance_id s) {
		return state_has_trade_goods(ws, ws.container.state_instance.definition[s], ws.container.state_ownership.nation[s],
			commodity);
	});
}
// The nation takes part in the crisis; the list ends at its end or at the first empty record.
inline bool in_crisis(sys::state const& ws, nation_id n) {
	for(auto const& r : ws.crisis_state.participants) {
		if(!r.id)
			return false;
		if(r.id == n)
			return true;
	}
	return false;
}
// Satisfaction of a strata's needs: numerator key over the strata total, 0 without a positive total.
template<typename S, typename Arr>
auto needs_of(S s, Arr const& arr, int32_t needs_key, int32_t total_key) {
	return share_of_total(read_keyed(s, arr, demographics::key(needs_key)), read_keyed(s, arr, demographics::key(total_key)));
}
template<typename S>
auto pop_state(sys::state const& ws, S s) {
	return read(read(s, ws.container.pop_location.province), ws.container.province.state_membership);
}
template<typename A, typename B>
auto influence(sys::state const& ws, A great_power, B target) {
	return pairwise(great_power, target, [&](int32_t x, int32_t y) {
		// The container's lookup takes the target first.
		auto const row = ws.container.find_gp_relationship(nation_id::from_index(y), nation_id::from_index(x));
		return row ? ws.container.gp_relationship.influence[row] : 0.0f;
	});
}
// 1 - employed / size of a pop type in an object's demographics; 0 without a positive size.
template<typename Arr, typename Id>
float type_unemployment(sys::state const& ws, Arr const& arr, Id x, dcon::pop_type_id type) {
	if(!type)
		return 0.0f;
	float const size = get_keyed(arr, x, demographics::to_key(ws, type));
	float const employed = get_keyed(arr, x, demographics::to_employment_key(ws, type));
	return size > 0.0f ? 1.0f - employed / size : 0.0f;
}
template<typename Id, typename S, typename Arr>
auto unemployment_of_type(sys::state const& ws, S s, Arr const& arr, dcon::pop_type_id type) {
	return apply<Id>(s, [&](Id x) { return type_unemployment(ws, arr, x, type); });
}
template<typename Id, typename P, typename T, typename Arr>
auto unemployment_of_this_type(sys::state const& ws, P p, T t, Arr const& arr) {
	return pairwise(p, t, [&](int32_t x, int32_t y) {
		return type_unemployment(ws, arr, Id::from_index(x), ws.container.pop.poptype[dcon::pop_id::from_index(y)]);
	});
}

// Employed members of the pop type at least its population.
template<typename S, typename Arr>
auto work_available(sys::state const& ws, S s, Arr const& arr, dcon::pop_type_id type) {
	return read(s, arr, demographics::to_employment_key(ws, type)) >= read(s, arr, demographics::to_key(ws, type));
}

// A demographic value as a share of the total population, 0 when the total is not above 0.
template<typename S, typename Arr>
auto share_of(S s, Arr const& arr, dcon::demographic_key_key k) {
	return share_of_total(read(s, arr, k), read(s, arr, demographics::key(demographics::total)));
}

// Whether the nation a slot stands for holds the option of the issue or reform.
template<typename N, typename Arr, typename Key, typename O>
auto has_option(N n, Arr const& arr, Key group, O option) {
	return same(read(n, arr, group), option);
}
// The option is the one after the nation's current option of its reform (ids on 16 bits).
template<typename N>
auto is_next_reform_option(sys::state const& ws, N n, dcon::reform_option_id option) {
	auto const reform = ws.container.reform_option.parent_reform[option];
	auto const current = id_value(read(n, ws.container.nation.reforms, reform));
	using I = decltype(current);
	return ((current + I(1)) & I(0xFFFF)) == I(int32_t(option.value));
}

template<typename S, typename N>
auto units_in_state(sys::state const& ws, S states, N nations) {
	return pairwise(states, nations, [&](int32_t s, int32_t n) {
		return state_has_units_of_nation(ws, dcon::state_instance_id::from_index(s), dcon::nation_id::from_index(n));
	});
}
template<typename S, typename I>
auto all_core_of(sys::state const& ws, S states, I identities) {
	return pairwise(states, identities, [&](int32_t s, int32_t i) {
		return state_is_all_core_of_nation(ws, dcon::state_instance_id::from_index(s),
			dcon::national_identity_id::from_index(i));
	});
}
template<typename N, typename M>
auto core_in(sys::state const& ws, N nations, M others) {
	return pairwise(identity_of(ws, nations), others, [&](int32_t a, int32_t m) {
		return has_core_in(ws, dcon::national_identity_id::from_index(a), dcon::nation_id::from_index(m));
	});
}

// Regiments of the primary nations against those of the other nations, primary on the left.
template<typename N, typename M>
auto compare_regiments(uint16_t w, sys::state const& ws, N nations, M others) {
	return compare_op(w, read(nations, ws.container.nation.active_regiments),
		read(others, ws.container.nation.active_regiments));
}

template<typename P>
auto in_region(sys::state const& ws, P provinces, dcon::region_id region) {
	return apply<dcon::province_id>(provinces, [&](dcon::province_id x) {
		if(!x)
			return false;
		for(auto row : ws.container.region_membership_of_province(x))
			if(ws.container.region_membership.region[row] == region)
				return true;
		return false;
	});
}

template<typename N>
auto flag_set(sys::state const& ws, N nations, dcon::national_flag_key flag) {
	return read(nations, ws.container.nation.flag_variables, flag);
}

// ---- the strata family: militancy and the three needs of each strata ----

enum class strata_measure : int32_t { life_needs = 0, everyday_needs = 1, luxury_needs = 2, militancy = 3 };
namespace strata_index {
inline constexpr int32_t poor = 0;
inline constexpr int32_t middle = 1;
inline constexpr int32_t rich = 2;
} // namespace strata_index

// A nation, state or province divides the strata's key by the strata's total (0 without people of
// the strata). A pop gives its own militancy when its type belongs to the strata (else 0), and the
// needs of its state.
template<strata_measure m, int32_t strata>
struct strata_keys {
	static constexpr int32_t value = m == strata_measure::militancy ? demographics::poor_militancy + strata
																	 : demographics::poor_life_needs + 3 * int32_t(m) + strata;
	static constexpr int32_t total = demographics::poor_total + strata;
	template<typename S, typename Arr>
	static auto share(S s, Arr const& arr) {
		return share_of_total(read_keyed(s, arr, demographics::key(value)), read_keyed(s, arr, demographics::key(total)));
	}
};
template<strata_measure m, int32_t strata, typename S>
auto strata_value(sys::state const& ws, S p) {
	using keys = strata_keys<m, strata>;
	[[maybe_unused]] auto const& c = ws.container;
	constexpr code_kind k = shape_of<S>::kind;
	if constexpr(k == code_kind::nation)
		return keys::share(p, c.nation.demographics);
	else if constexpr(k == code_kind::state)
		return keys::share(p, c.state_instance.demographics);
	else if constexpr(k == code_kind::province)
		return keys::share(p, c.province.demographics);
	else if constexpr(m == strata_measure::militancy)
		return pop_strata_militancy(ws, p, strata);
	else
		return keys::share(pop_state(ws, p), c.state_instance.demographics);
}

#define TRIGGER_STRATA(name, measure, strata)                                                                           \
	TRIGGER_LEAF(name) {                                                                                                \
		return compare_values_float(node.code(),                                                                        \
			leaf_support::strata_value<leaf_support::strata_measure::measure, leaf_support::strata_index::strata>(ws, p), \
			node.get<1>());                                                                                             \
	}

// A family of four codes, one per kind of the this slot, whose test is written once over
// `this_nation`: the nation the this slot holds, or the owner of the state, province or pop it holds.
// The codes are `prefix` suffixed by that kind.
#define TRIGGER_THIS_NATION_LEAF(prefix, kind, ...)                                                                    \
	TRIGGER_LEAF(prefix##_##kind) {                                                                                    \
		auto const this_nation = nation_behind(ws, t);                                                                 \
		__VA_ARGS__                                                                                                     \
	}
#define TRIGGER_THIS_NATION_FAMILY(prefix, ...)                                                                        \
	TRIGGER_THIS_NATION_LEAF(prefix, nation, __VA_ARGS__)                                                              \
	TRIGGER_THIS_NATION_LEAF(prefix, state, __VA_ARGS__)                                                               \
	TRIGGER_THIS_NATION_LEAF(prefix, province, __VA_ARGS__)                                                            \
	TRIGGER_THIS_NATION_LEAF(prefix, pop, __VA_ARGS__)

// The demographics of a nation, state or province slot, by the slot's kind.
template<typename S>
auto const& demographics_of(sys::state const& ws, S) {
	constexpr code_kind k = shape_of<S>::kind;
	static_assert(k == code_kind::nation || k == code_kind::state || k == code_kind::province);
	if constexpr(k == code_kind::nation)
		return ws.container.nation.demographics;
	else if constexpr(k == code_kind::state)
		return ws.container.state_instance.demographics;
	else
		return ws.container.province.demographics;
}

// A family of three codes, for a nation, state and province main slot, whose test is written once
// over `demographics_of(ws, p)`, the main slot's own demographics. The codes are `prefix` suffixed by
// the main slot's kind.
#define TRIGGER_MAIN_DEMOGRAPHICS_FAMILY(prefix, ...)                                                                  \
	TRIGGER_LEAF(prefix##_nation) {                                                                                    \
		__VA_ARGS__                                                                                                     \
	}                                                                                                                   \
	TRIGGER_LEAF(prefix##_state) {                                                                                     \
		__VA_ARGS__                                                                                                     \
	}                                                                                                                   \
	TRIGGER_LEAF(prefix##_province) {                                                                                  \
		__VA_ARGS__                                                                                                     \
	}

// One body for the nation, state, province and pop forms of a code, with `main_nation` the nation
// the main slot stands for.
#define TRIGGER_MAIN_NATION_FAMILY(prefix, ...)                                                                       \
	TRIGGER_LEAF(prefix##_nation) {                                                                                    \
		auto const main_nation = nation_behind(ws, p);                                                                 \
		__VA_ARGS__                                                                                                     \
	}                                                                                                                   \
	TRIGGER_LEAF(prefix##_state) {                                                                                     \
		auto const main_nation = nation_behind(ws, p);                                                                 \
		__VA_ARGS__                                                                                                     \
	}                                                                                                                   \
	TRIGGER_LEAF(prefix##_province) {                                                                                  \
		auto const main_nation = nation_behind(ws, p);                                                                 \
		__VA_ARGS__                                                                                                     \
	}                                                                                                                   \
	TRIGGER_LEAF(prefix##_pop) {                                                                                       \
		auto const main_nation = nation_behind(ws, p);                                                                 \
		__VA_ARGS__                                                                                                     \
	}

} // namespace trigger::leaf_support
