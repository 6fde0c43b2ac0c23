// Pop incomes: government payments, the minimum wage, the split of factory profit and RGO value, and
// the per-nation settlement that taxes pops, books output and pays wages and profits.
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"

#include <algorithm>
#include <bit>
#include <vector>

#include "core/ve/ve.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

// A pop's savings are held within 0 and this before the day's income tax ...
inline constexpr float savings_cap = 2000.0f;
// ... and each strata's income total rises by at most this a day.
inline constexpr float strata_income_daily_rise = 2000.0f;
// The owners of a province's RGO take this share of its value first, and the rest keeps this share ...
inline constexpr float rgo_owner_share = 0.05f;
inline constexpr float rgo_value_kept = 0.95f;
// ... then, when the value covers the workers' need, the owners take this share of what is left over it
// and the workers keep this share of it beside their need.
inline constexpr float rgo_owner_surplus_share = 0.8f;
inline constexpr float rgo_worker_surplus_share = 0.2f;
// The minimum wage factors count the workers' life and everyday needs costs x the minimum wage x this.
inline constexpr float minimum_wage_needs_scale = 1.1f;
// A factory surplus in a state with capitalists goes this share to the secondary workers, ...
inline constexpr float surplus_secondary_share = 0.2f;
// ... this share to the primary workers ...
inline constexpr float surplus_primary_share = 0.1f;
// ... and this share to the capitalists.
inline constexpr float surplus_capitalist_share = 0.7f;
// Without capitalists, each kind of worker takes this share of the surplus.
inline constexpr float surplus_worker_share_without_owners = 0.5f;

// A demographic value, 0 for a key the arrays do not hold (a missing pop type gives none).
template<typename column, typename id>
float demographic(column const& values, id row, dcon::demographic_key_key k) noexcept {
	return k && k.value <= values.key_count() ? values.get(row, k) : 0.0f;
}
dcon::demographic_key_key size_key(sys::state const& ws, dcon::pop_type_id t) noexcept {
	return t ? demographics::to_key(ws, t) : dcon::demographic_key_key{};
}
dcon::demographic_key_key employed_key(sys::state const& ws, dcon::pop_type_id t) noexcept {
	return t ? demographics::to_employment_key(ws, t) : dcon::demographic_key_key{};
}

float per_head(float amount, float heads) noexcept {
	return heads > 0.0f ? amount / heads : 0.0f;
}

// A nation's spending that its pops' government payments read, worked out once for all its pops.
struct payment_rates {
	float admin = 0.0f;
	float mil = 0.0f;
	float edu = 0.0f;
	float inv = 0.0f;
	float soc = 0.0f;
	float pension = 0.0f;
	float unemployment = 0.0f;
};
payment_rates payment_rates_of(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	float const level = c.nation.spending_level[n];
	payment_rates r;
	r.admin = float(c.nation.administrative_spending[n]) * level / 100.0f;
	r.mil = float(c.nation.military_spending[n]) * level / 100.0f;
	r.edu = float(c.nation.education_spending[n]) * level / 100.0f;
	r.inv = float(c.nation.domestic_investment_spending[n]) * level / 100.0f;
	r.soc = c.nation.administrative_efficiency[n] * level * float(c.nation.social_spending[n]) / 100.0f;
	r.pension = nations::national_modifier(ws, n, nmod::pension_level);
	r.unemployment = nations::national_modifier(ws, n, nmod::unemployment_benefit);
	return r;
}

// The government payment of one pop of type t owned by n; the terms are added in one fixed order.
// The settlements pay it from a table of the nation's types (type_payment).
[[gnu::always_inline]] inline float government_payment(sys::state const& ws, payment_rates const& r, dcon::nation_id n, dcon::pop_type_id t,
	dcon::pop_id pop) noexcept {
	auto const& c = ws.container;
	float const size = c.pop.size[pop];
	float const s = size * pop_payment_scale;
	float const life = c.nation.life_needs_costs.get(n, t);
	float const everyday = c.nation.everyday_needs_costs.get(n, t);
	float const luxury = c.nation.luxury_needs_costs.get(n, t);

	auto wage = [&](uint8_t income_type, float cost) {
		switch(income_type) {
		case 1:
			return r.admin * s * cost;
		case 2:
			return r.mil * s * cost;
		case 3:
			return r.edu * s * cost;
		default:
			return 0.0f;
		}
	};
	uint8_t const life_type = c.pop_type.life_needs_income_type[t];
	float sum = 0.0f;
	sum += wage(life_type, life);
	sum += wage(c.pop_type.everyday_needs_income_type[t], everyday);
	sum += wage(c.pop_type.luxury_needs_income_type[t], luxury);
	if(life_type < 1 || life_type > 3) {
		sum += life * r.pension * r.soc * s;
		if(c.pop_type.has_unemployment.get(t))
			sum += life * r.unemployment * (size - c.pop.employment[pop]) * r.soc * pop_payment_scale;
	}
	if(t == ws.culture_definitions.capitalists)
		sum += r.inv * s * luxury;
	if(t == ws.culture_definitions.rgo_owner)
		sum += r.inv * s * luxury;
	return sum;
}

// One nation's government payment to a pop of one type, worked out once for all its pops: the
// terms of government_payment that apply to the type, in the same order (a term that does not
// apply adds +0 there, to a sum that starts at +0: the same bits as passing it over). The factors
// that read nothing of the pop are multiplied ahead in government_payment's order.
struct type_payment {
	float life = 0.0f; // the nation's needs costs of the type
	float everyday = 0.0f;
	float luxury = 0.0f;
	float life_rate = 0.0f; // the rate of each basket's income type
	float everyday_rate = 0.0f;
	float luxury_rate = 0.0f;
	float pension = 0.0f;      // life x pension x social
	float unemployment = 0.0f; // life x unemployment benefit
	bool life_paid = false; // the basket's income type pays
	bool everyday_paid = false;
	bool luxury_paid = false;
	bool pensioned = false;  // the life basket pays none: a pension, and an unemployment benefit
	bool unemployed = false; // ... when the type has unemployment
	bool investor = false;   // the capitalists' investment term
	bool owner = false;      // the RGO owners'
};
void type_payments_of(sys::state const& ws, payment_rates const& r, dcon::nation_id n, std::vector<type_payment>& out) {
	auto const& c = ws.container;
	uint32_t const types = c.pop_type_size();
	out.resize(types);
	auto rate = [&](uint8_t income_type) {
		switch(income_type) {
		case 1:
			return r.admin;
		case 2:
			return r.mil;
		case 3:
			return r.edu;
		default:
			return 0.0f;
		}
	};
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		auto& e = out[j];
		e.life = c.nation.life_needs_costs.get(n, t);
		e.everyday = c.nation.everyday_needs_costs.get(n, t);
		e.luxury = c.nation.luxury_needs_costs.get(n, t);
		uint8_t const life_type = c.pop_type.life_needs_income_type[t];
		uint8_t const everyday_type = c.pop_type.everyday_needs_income_type[t];
		uint8_t const luxury_type = c.pop_type.luxury_needs_income_type[t];
		e.life_rate = rate(life_type);
		e.everyday_rate = rate(everyday_type);
		e.luxury_rate = rate(luxury_type);
		e.life_paid = life_type >= 1 && life_type <= 3;
		e.everyday_paid = everyday_type >= 1 && everyday_type <= 3;
		e.luxury_paid = luxury_type >= 1 && luxury_type <= 3;
		e.pensioned = !e.life_paid;
		e.unemployed = e.pensioned && c.pop_type.has_unemployment.get(t);
		e.pension = e.life * r.pension * r.soc;
		e.unemployment = e.life * r.unemployment;
		e.investor = t == ws.culture_definitions.capitalists;
		e.owner = t == ws.culture_definitions.rgo_owner;
	}
}

// government_payment of a pop of the table's type: the same bits.
[[gnu::always_inline]] inline float government_payment(sys::state const& ws, payment_rates const& r, type_payment const& e,
	dcon::pop_id pop) noexcept {
	auto const& c = ws.container;
	float const size = c.pop.size[pop];
	float const s = size * pop_payment_scale;
	float sum = 0.0f;
	if(e.life_paid)
		sum += e.life_rate * s * e.life;
	if(e.everyday_paid)
		sum += e.everyday_rate * s * e.everyday;
	if(e.luxury_paid)
		sum += e.luxury_rate * s * e.luxury;
	if(e.pensioned) {
		sum += e.pension * s;
		if(e.unemployed)
			sum += e.unemployment * (size - c.pop.employment[pop]) * r.soc * pop_payment_scale;
	}
	if(e.investor)
		sum += r.inv * s * e.luxury;
	if(e.owner)
		sum += r.inv * s * e.luxury;
	return sum;
}

// Market satisfaction of every pop type of the nation being settled: the thread's own buffer.
thread_local std::vector<basket_satisfaction> type_satisfaction;
thread_local std::vector<dcon::pop_type_id> type_ids;

// The income tax of the pops in the provinces the nation controls, and the cap of their satisfaction
// by their type's market satisfaction (type_satisfaction, worked out before), in one walk over them.
// When `paying`, the walk first pays the government incomes of the pops in every province the nation
// owns, as pay_government_incomes would: nothing between that pass and the tax reads or writes them.
template<bool paying>
void collect_income_tax_and_cap_satisfaction(sys::state& ws, dcon::nation_id n) noexcept {
	auto& c = ws.container;
	float const efficiency = nations::tax_efficiency(ws, n);
	float const rates[3] = {float(c.nation.poor_tax[n]), float(c.nation.middle_tax[n]), float(c.nation.rich_tax[n])};
	// The settlements change only their own nation's spending, and this one has not yet.
	payment_rates const pay = paying ? payment_rates_of(ws, n) : payment_rates{};
	thread_local std::vector<type_payment> payments_of_thread;
	auto& payments = payments_of_thread;
	if constexpr(paying)
		type_payments_of(ws, pay, n, payments);
	ve::lane_sums sums; // by strata
	// By type value (the null type first): the lane of the type's strata among the sums (all bits
	// set there, +0 in the others, as lane_sums::add) and its tax rate.
	struct type_tax {
		__m128 lane;
		float rate;
	};
	thread_local std::vector<type_tax> taxes_of_thread;
	auto& taxes = taxes_of_thread;
	taxes.resize(size_t(c.pop_type_size()) + 1);
	for(size_t v = 0; v < taxes.size(); ++v) {
		uint32_t const strata =
			std::min(uint32_t(c.pop_type.strata[dcon::pop_type_id::from_value(dcon::pop_type_id::value_base_t(v))]), 2u);
		taxes[v].lane = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_set1_epi32(int32_t(strata)), _mm_set_epi32(3, 2, 1, 0)));
		taxes[v].rate = rates[strata];
	}
	// Each takes the lower of the two (the value where either is NaN): chosen, not branched to.
	auto cap = [](float& value, float limit) { value = limit < value ? limit : value; };
	for(auto p : c.province_ownership_of_nation(n)) {
		bool const controlled = c.province_control.nation[p] == n;
		if(!paying && !controlled)
			continue;
		for(auto pop : c.pop_location_of_province(p)) {
			auto const t = c.pop.poptype[pop];
			auto const& tax = taxes[size_t(t.value)];
			float& savings = c.pop.savings[pop];
			if constexpr(paying) {
				savings += t ? government_payment(ws, pay, payments[size_t(t.index())], pop) : 0.0f;
				if(!controlled)
					continue;
			}
			savings = std::clamp(savings, 0.0f, savings_cap);
			sums.sums += ve::fp_vector(_mm_and_ps(tax.lane, _mm_set1_ps(savings)));
			savings -= savings * efficiency * tax.rate / 100.0f;
			if(!t)
				continue;
			auto const& m = type_satisfaction[size_t(t.index())];
			cap(c.pop.life_needs_satisfaction[pop], m.life);
			cap(c.pop.everyday_needs_satisfaction[pop], m.everyday);
			cap(c.pop.luxury_needs_satisfaction[pop], m.luxury);
		}
	}
	float& poor = c.nation.total_poor_income[n];
	float& middle = c.nation.total_middle_income[n];
	float& rich = c.nation.total_rich_income[n];
	poor = std::clamp(sums[0], 0.0f, poor + strata_income_daily_rise);
	middle = std::clamp(sums[1], 0.0f, middle + strata_income_daily_rise);
	rich = std::clamp(sums[2], 0.0f, rich + strata_income_daily_rise);
	c.nation.stockpiles.get(n, money) += (poor * rates[0] + middle * rates[1] + rich * rates[2]) / 100.0f * efficiency;
}

struct wage_factors {
	float minimum = 0.0f; // per worker of a factory, before the needs scaling
	float farm = 0.0f;
	float mine = 0.0f;
};

// What a pop of one type is paid in a state: the RGO wage or not, and a share per head of the
// factories' profit or the owners' pool, or none. Each choice is a mask of all bits set (taken) or
// clear, so that the walk over the pops chooses by bits: the compiler makes a choice of two floats a
// branch, which the types of neighbouring pops mispredict.
struct state_pay {
	uint32_t rgo = 0;
	uint32_t share = 0;
	float per_head = 0.0f;
};
// `taken` where the mask's bits are set, `kept` where they are clear.
inline float chosen(uint32_t mask, float taken, float kept) noexcept {
	return std::bit_cast<float>((std::bit_cast<uint32_t>(taken) & mask) | (std::bit_cast<uint32_t>(kept) & ~mask));
}

// The artisans' pay per head where the states' walks over the pops pay it as the artisans' share (see
// artisans_paid_by_states), else none.
struct artisan_share {
	bool paid = false;
	float per_head = 0.0f;
};

// Pays the RGO workers and owners and the factory profits of one state, and the artisans' pay when
// `artisans` says so.
void pay_state(sys::state& ws, dcon::state_instance_id s, dcon::nation_id n, wage_factors const& wages,
	artisan_share const& artisans) noexcept {
	auto& c = ws.container;
	auto const& cd = ws.culture_definitions;
	float const scale = ws.defines.zv_needs_scaling_factor;
	float const owners = demographic(c.state_instance.demographics, s, size_key(ws, cd.capitalists)) +
		demographic(c.state_instance.demographics, s, size_key(ws, cd.rgo_owner));
	float owner_pool = 0.0f;
	float profit = 0.0f;
	auto const definition = c.state_instance.definition[s];
	// The RGO wage per worker of each owned province of the state, in walk order.
	thread_local std::vector<float> rgo_pay_of_thread;
	auto& rgo_pay = rgo_pay_of_thread;
	rgo_pay.clear();

	for(auto p : c.abstract_state_membership_of_state(definition)) {
		if(c.province_ownership.nation[p] != n)
			continue;
		for(auto f : c.factory_location_of_province(p))
			profit += std::max(c.factory.full_profit[f], 0.0f);

		auto const good = c.province.rgo[p];
		float const wage = good && c.commodity.is_mine.get(good) ? wages.mine : wages.farm;
		float need = 0.0f;
		float workers = 0.0f;
		for(auto t : cd.rgo_workers) {
			need += wage / scale * demographic(c.province.demographics, p, employed_key(ws, t));
			workers += demographic(c.province.demographics, p, size_key(ws, t));
		}
		float value = c.province.rgo_full_profit[p];
		if(owners > 0.0f) {
			owner_pool += rgo_owner_share * value;
			value = rgo_value_kept * value;
		}
		if(need <= value && owners > 0.0f) {
			owner_pool += rgo_owner_surplus_share * (value - need);
			value = rgo_worker_surplus_share * (value - need) + need;
		}
		rgo_pay.push_back(per_head(value, workers));
	}

	// One walk over the pops: each is paid its RGO wage, then its share of the factories' profit and
	// of the owners' pool, which read none of the wages. Which of the two a pop's type takes, and its
	// share per head, are looked up by type index, and each payment is chosen rather than branched to:
	// the types of neighbouring pops follow no pattern.
	float const owner_share = owners > 0.0f ? owner_pool / owners : 0.0f;
	auto const split = distribute_factory_profit(ws, s, wages.minimum / scale, profit);
	thread_local std::vector<state_pay> pay_of_thread;
	auto& pay = pay_of_thread;
	uint32_t const types = c.pop_type_size();
	pay.resize(types);
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		auto& e = pay[j];
		e.rgo = c.pop_type.is_paid_rgo_worker.get(t) ? ~0u : 0u;
		e.share = ~0u;
		if(t == cd.primary_factory_worker)
			e.per_head = split.per_primary_worker;
		else if(t == cd.secondary_factory_worker)
			e.per_head = split.per_secondary_worker;
		else if(t == cd.capitalists)
			e.per_head = split.per_capitalist + owner_share;
		else if(t == cd.rgo_owner)
			e.per_head = owner_share;
		else if(artisans.paid && t == cd.artisans)
			e.per_head = artisans.per_head;
		else
			e.share = 0u;
	}
	size_t owned = 0;
	for(auto p : c.abstract_state_membership_of_state(definition)) {
		if(c.province_ownership.nation[p] != n)
			continue;
		float const rgo_wage = rgo_pay[owned++];
		for(auto pop : c.pop_location_of_province(p)) {
			auto const t = c.pop.poptype[pop];
			if(!t)
				continue;
			auto const& e = pay[size_t(t.index())];
			float& savings = c.pop.savings[pop];
			float const size = c.pop.size[pop];
			float value = savings;
			float const waged = value + rgo_wage * size;
			value = chosen(e.rgo, waged, value);
			float const shared = value + size * e.per_head;
			savings = chosen(e.share, shared, value);
		}
	}
}

// Whether the states' walks over the pops can pay the artisans of n as pay_artisans would, and at
// what per head: where they reach every pop of the provinces n owns once, and the artisans take no
// other pay there. pay_artisans adds per head x size to an artisan's savings, which nothing else
// between it and those walks reads or writes; as the share of a type that takes nothing else, the
// walk adds size x per head to the same savings, the same bits.
artisan_share artisans_paid_by_states(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	auto const t = cd.artisans;
	artisan_share r;
	if(!t || c.pop_type.is_paid_rgo_worker.get(t) || t == cd.primary_factory_worker || t == cd.secondary_factory_worker ||
		t == cd.capitalists || t == cd.rgo_owner)
		return r;
	// A walk takes the owned provinces of its state's definition; each is taken only in the walk of the
	// state it is a member of, so at most once, and the walks take as many as n owns: each of them once.
	size_t reached = 0;
	for(auto s : c.state_ownership_of_nation(n)) {
		for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
			if(c.province_ownership.nation[p] != n)
				continue;
			if(c.province.state_membership[p] != s)
				return r;
			++reached;
		}
	}
	if(reached != c.province_ownership_of_nation(n).size())
		return r;
	float const artisans = production_detail::demographic_size(ws, c.nation.demographics, n, t);
	// pay_artisans pays nothing without artisans.
	r.paid = artisans > 0.0f;
	r.per_head = r.paid ? c.nation.artisan_profit[n] / artisans : 0.0f;
	return r;
}

} // namespace

float pop_min_wage_factor(sys::state const& ws, dcon::nation_id n, float minimum_wage) noexcept {
	auto const& c = ws.container;
	auto const t = ws.culture_definitions.primary_factory_worker;
	if(!t)
		return 0.0f;
	float const size = demographic(c.nation.demographics, n, size_key(ws, t));
	float const ratio = size > 0.0f ? demographic(c.nation.demographics, n, employed_key(ws, t)) / size : 1.0f;
	return (c.nation.life_needs_costs.get(n, t) + c.nation.everyday_needs_costs.get(n, t)) * minimum_wage * minimum_wage_needs_scale *
		(ratio * ratio * ratio);
}

profit_distribution distribute_factory_profit(sys::state const& ws, dcon::state_instance_id s, float wage_factor,
	float profit) noexcept {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	auto const& demo = c.state_instance.demographics;
	float const primary = demographic(demo, s, size_key(ws, cd.primary_factory_worker));
	float const secondary = demographic(demo, s, size_key(ws, cd.secondary_factory_worker));
	float const owners = demographic(demo, s, size_key(ws, cd.capitalists));
	float const primary_wages = wage_factor * demographic(demo, s, employed_key(ws, cd.primary_factory_worker));
	float const secondary_wages = wage_factor * demographic(demo, s, employed_key(ws, cd.secondary_factory_worker));

	profit_distribution r;
	if(profit >= primary_wages + secondary_wages) {
		float const surplus = profit - primary_wages - secondary_wages;
		if(owners > 0.0f) {
			r.per_secondary_worker = per_head(surplus_secondary_share * surplus + secondary_wages, secondary);
			r.per_primary_worker = per_head(surplus_primary_share * surplus + primary_wages, primary);
			r.per_capitalist = per_head(surplus_capitalist_share * surplus, owners);
		} else if(secondary > 0.0f) {
			r.per_secondary_worker = per_head(surplus_worker_share_without_owners * surplus + secondary_wages, secondary);
			r.per_primary_worker = per_head(surplus_worker_share_without_owners * surplus + primary_wages, primary);
		} else {
			r.per_primary_worker = per_head(profit, primary);
		}
	} else {
		float const each = per_head(profit, primary + secondary);
		r.per_primary_worker = each;
		r.per_secondary_worker = each;
	}
	return r;
}

void pay_government_incomes(sys::state& ws) noexcept {
	auto& c = ws.container;
	thread_local std::vector<payment_rates> rates_of_thread;
	auto& rates = rates_of_thread;
	rates.resize(c.nation_size());
	for(uint32_t i = 0; i < c.nation_size(); ++i)
		rates[i] = payment_rates_of(ws, dcon::nation_id::from_index(int32_t(i)));
	// A pop's payment reads only its own rows and its owner's values, and writes only its savings.
	parallel::for_each_block_range(0, c.pop_size(), parallel::ids_per_line, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const pop = dcon::pop_id::from_index(int32_t(i));
			auto const t = c.pop.poptype[pop];
			auto const n = c.province_ownership.nation[c.pop_location.province[pop]];
			// Nothing for a pop without a type or an owner: a zero added as to any other.
			c.pop.savings[pop] += t && n ? government_payment(ws, rates[size_t(n.index())], n, t, pop) : 0.0f;
		}
	});
}

void production_detail::pay_government_incomes_of_no_nation(sys::state& ws) noexcept {
	auto& c = ws.container;
	// Every pop lies in at most one province's list: when the lists hold them all, every pop has a
	// place, and the pops of no nation are those of the provinces without an owner.
	size_t placed = 0;
	for(auto p : c.province_range()) {
		auto const pops = c.pop_location_of_province(p);
		placed += pops.size();
		if(c.province_ownership.nation[p])
			continue;
		for(auto pop : pops)
			c.pop.savings[pop] += 0.0f;
	}
	if(placed == c.pop_size())
		return;
	for(auto pop : c.pop_range()) {
		if(!c.pop_location.province[pop])
			c.pop.savings[pop] += 0.0f;
	}
}

namespace {
template<bool paying>
void nation_economy(sys::state& ws, dcon::nation_id n, production_detail::rgo_booking const* booking,
	needs_weight_goods const* weight_goods, production_detail::artisan_spread const* spread,
	std::span<uint8_t const> land_construction_provinces) noexcept {
	auto& c = ws.container;
	if(c.province_ownership_of_nation(n).empty())
		return;

	// The market satisfaction reads none of what the tax and the tariffs change.
	uint32_t const types = c.pop_type_size();
	type_satisfaction.resize(types);
	type_ids.resize(types);
	for(uint32_t j = 0; j < types; ++j)
		type_ids[j] = dcon::pop_type_id::from_index(int32_t(j));
	market_satisfaction_by_pop_types(ws, n, type_ids, type_satisfaction);

	// Nothing between the tax and the settlement of the nation's provinces reads the pops'
	// satisfaction, so it is capped in the tax's walk over the pops.
	collect_income_tax_and_cap_satisfaction<paying>(ws, n);
	c.nation.stockpiles.get(n, money) += imports_value(ws, n) * effective_tariff_rate(ws, n);

	update_effective_spending_and_refunds(ws, n);

	auto const& cd = ws.culture_definitions;
	float const minimum_wage = nations::national_modifier(ws, n, nmod::minimum_wage);
	wage_factors wages;
	wages.minimum = pop_min_wage_factor(ws, n, minimum_wage);
	wages.farm = (c.nation.life_needs_costs.get(n, cd.farmers) + c.nation.everyday_needs_costs.get(n, cd.farmers)) *
		minimum_wage * minimum_wage_needs_scale;
	wages.mine = (c.nation.life_needs_costs.get(n, cd.laborers) + c.nation.everyday_needs_costs.get(n, cd.laborers)) *
		minimum_wage * minimum_wage_needs_scale;

	deliver_artisan_output(ws, n);

	for(auto p : c.province_ownership_of_nation(n)) {
		for(auto f : c.factory_location_of_province(p))
			settle_factory_output(ws, f, n, wages.minimum);
		if(booking)
			book_rgo_output(ws, p, n, *booking);
		else
			book_rgo_output(ws, p, n);
	}

	// The artisans are paid in the states' walks over the pops where that gives the same bits.
	auto const artisans = artisans_paid_by_states(ws, n);
	if(!artisans.paid)
		pay_artisans(ws, n);

	for(auto s : c.state_ownership_of_nation(n))
		pay_state(ws, s, n, wages, artisans);

	buy_construction_goods(ws, n, land_construction_provinces);
	if(weight_goods)
		update_needs_weights(ws, n, *weight_goods);
	else
		update_needs_weights(ws, n);
	production_detail::update_artisan_distribution(ws, n, spread);
}
} // namespace

void update_nation_economy(sys::state& ws, dcon::nation_id n) noexcept {
	nation_economy<false>(ws, n, nullptr, nullptr, nullptr, {});
}
void production_detail::update_nation_economy(sys::state& ws, dcon::nation_id n, rgo_booking const& booking,
	needs_weight_goods const& weight_goods, bool paying, artisan_spread const* spread,
	std::span<uint8_t const> land_construction_provinces) noexcept {
	if(paying)
		nation_economy<true>(ws, n, &booking, &weight_goods, spread, land_construction_provinces);
	else
		nation_economy<false>(ws, n, &booking, &weight_goods, spread, land_construction_provinces);
}

} // namespace economy
