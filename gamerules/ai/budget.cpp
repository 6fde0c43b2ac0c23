// The computer players' monthly budget: spending sliders from what each costs against the money at
// hand, taxes that follow the strata's militancy, and tariffs that follow the treasury.
#include "gamerules/ai/budget.hpp"

#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/economy.hpp"
#include "queries/demographics.hpp"

#include <algorithm>
#include <cstdint>

namespace ai {

namespace {

// Budget income types of the payouts.
inline constexpr int32_t administration_income = 1;
inline constexpr int32_t military_income = 2;
inline constexpr int32_t education_income = 3;

// The lowest tax the step sets once it touches a tax.
inline constexpr int32_t tax_floor = 10;

// Land spending factor at war.
inline constexpr float land_factor_at_war = 1.0f;
// Land spending factor at peace.
inline constexpr float land_factor_at_peace = 0.5f;
// Naval spending factor at war.
inline constexpr float naval_factor_at_war = 0.5f;
// Naval spending factor at peace.
inline constexpr float naval_factor_at_peace = 0.25f;
// Education spending factor at war.
inline constexpr float education_factor_at_war = 0.025f;
// Education spending factor at peace.
inline constexpr float education_factor_at_peace = 0.1f;
// Overseas spending factor at war.
inline constexpr float overseas_factor_at_war = 0.00625f;
// Overseas spending factor at peace.
inline constexpr float overseas_factor_at_peace = 0.025f;
// Administration spending factor at war.
inline constexpr float administration_factor_at_war = 0.125f;
// Administration spending factor at peace.
inline constexpr float administration_factor_at_peace = 0.5f;
// Added to the land factor when the nation is threatened.
inline constexpr float threatened_land_bonus = 0.25f;
// Added to the naval factor when the nation is threatened.
inline constexpr float threatened_naval_bonus = 0.125f;
// The education, overseas and administration factors are multiplied by this when the nation is threatened.
inline constexpr float threatened_factor_scale = 0.75f;
// Land and naval spending take this share of factor x budget x 100 / (estimated spending + 1).
inline constexpr float army_budget_share = 0.5f;
// Land and naval spending are capped at this (unless at war and threatened).
inline constexpr float army_slider_cap = 25.0f;
// Construction spending: this share of the budget x 100 / (estimated construction spending + 1).
inline constexpr float construction_budget_share = 0.05f;
// Construction and education spending never go below this.
inline constexpr float lowest_education_and_construction = 1.0f;
// Domestic investment (civilised nations): 100 x sqrt(this share of the budget / (estimated investment + 1)).
inline constexpr float investment_budget_share = 0.05f;
// Military spending cap: 100 x sqrt(this share of the budget / (military payouts + 1)).
inline constexpr float military_cap_budget_share = 0.05f;
// Administrative efficiency is clamped to this..1 before it scales administration spending.
inline constexpr float lowest_counted_efficiency = 0.01f;
// Administration spending counts max(1 - efficiency, this).
inline constexpr float least_inefficiency = 0.25f;
// Every tax target is (1 - stratum militancy) x range + this.
inline constexpr float tax_target_floor = 10.0f;
// Tax target range of the stratum taxed lightly: the poor when the state builds factories, otherwise the rich.
inline constexpr float narrow_tax_range = 20.0f;
// Tax target range of the middle stratum.
inline constexpr float middle_tax_range = 50.0f;
// Tax target range of the stratum taxed heavily: the rich when the state builds factories, otherwise the poor.
inline constexpr float wide_tax_range = 80.0f;

// clamp that sends NaN to the lower bound, so a broken estimate can never reach a slider.
float clamp_slider(float v, float lo, float hi) noexcept {
	if(!(v >= lo))
		return lo;
	return hi < v ? hi : v;
}

// A value already clamped into -100..100, truncated toward zero.
int32_t slider(float v) noexcept {
	return int32_t(v);
}

// The root the budget uses on every machine alike: x times the two-step fast inverse square root.
float root(float x) noexcept {
	return economy::fast_sqrt(x);
}

struct tax_rule {
	int32_t target;
	int32_t step;
};

void raise_tax(int8_t& tax, tax_rule r) noexcept {
	tax = int8_t(std::min(std::max(int32_t(tax) + r.step, tax_floor), std::max(r.target, tax_floor)));
}
void lower_tax(int8_t& tax, tax_rule r) noexcept {
	tax = int8_t(std::min(std::max(int32_t(tax) - r.step, tax_floor), std::max(r.target, tax_floor)));
}

// (militancy × size summed over the stratum) / max(stratum's population, 1) / 10.
float stratum_militancy(sys::state const& ws, dcon::nation_id n, int32_t stratum) noexcept {
	auto const& sums = ws.container.nation.demographics;
	auto const militancy = demographics::key(demographics::poor_militancy + stratum);
	auto const population = demographics::key(demographics::poor_total + stratum);
	if(militancy.value > sums.key_count() || population.value > sums.key_count())
		return 0.0f;
	return sums.get(n, militancy) / std::max(sums.get(n, population), 1.0f) / 10.0f;
}

} // namespace

void update_budget(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	if(!n || c.nation.is_player_controlled.get(n) || c.nation.owned_province_count[n] == 0)
		return;

	bool const at_war = c.nation.is_at_war.get(n);
	bool const threatened = c.nation.ai_is_threatened.get(n);
	auto const& stock = c.nation.stockpiles;
	float const treasury = economy::money.value <= stock.key_count() ? stock.get(n, economy::money) : 0.0f;
	float const budget = economy::estimate_tax_income(ws, n) + treasury / 365.0f;

	float land_factor = at_war ? land_factor_at_war : land_factor_at_peace;
	float naval_factor = at_war ? naval_factor_at_war : naval_factor_at_peace;
	float education_factor = at_war ? education_factor_at_war : education_factor_at_peace;
	float overseas_factor = at_war ? overseas_factor_at_war : overseas_factor_at_peace;
	float administration_factor = at_war ? administration_factor_at_war : administration_factor_at_peace;
	if(threatened) {
		land_factor += threatened_land_bonus;
		naval_factor += threatened_naval_bonus;
		education_factor *= threatened_factor_scale;
		overseas_factor *= threatened_factor_scale;
		administration_factor *= threatened_factor_scale;
	}

	if(at_war && threatened) {
		c.nation.land_spending[n] = int8_t(100);
		c.nation.naval_spending[n] = int8_t(75);
	} else {
		float const land = land_factor * budget * 100.0f / (economy::estimate_land_spending(ws, n) + 1.0f) * army_budget_share;
		float const naval = naval_factor * budget * 100.0f / (economy::estimate_naval_spending(ws, n) + 1.0f) * army_budget_share;
		c.nation.land_spending[n] = int8_t(slider(clamp_slider(land, 0.0f, army_slider_cap)));
		c.nation.naval_spending[n] = int8_t(slider(clamp_slider(naval, 0.0f, army_slider_cap)));
	}

	float const construction = clamp_slider(
		construction_budget_share * budget * 100.0f / (economy::estimate_construction_spending(ws, n) + 1.0f), lowest_education_and_construction, 100.0f);
	c.nation.construction_spending[n] = int8_t(slider(construction));

	float const education = clamp_slider(
		100.0f * root(education_factor * budget /
							(economy::estimate_pop_payouts_by_income_type(ws, n, education_income) + 1.0f)),
		lowest_education_and_construction, 100.0f);
	c.nation.education_spending[n] = int8_t(slider(education));

	float const investment = c.nation.is_civilized.get(n)
		? clamp_slider(100.0f * root(investment_budget_share * budget / (economy::estimate_domestic_investment(ws, n) + 1.0f)), 0.0f, 100.0f)
		: 0.0f;
	c.nation.domestic_investment_spending[n] = int8_t(slider(investment));

	float const military_cap = clamp_slider(
		100.0f * root(military_cap_budget_share * budget / (economy::estimate_pop_payouts_by_income_type(ws, n, military_income) + 1.0f)),
		0.0f, 100.0f);
	float const efficiency = clamp_slider(c.nation.administrative_efficiency[n], lowest_counted_efficiency, 1.0f);
	float const administration = clamp_slider(
		100.0f * root(std::max(1.0f - efficiency, least_inefficiency) * administration_factor * budget /
							(economy::estimate_pop_payouts_by_income_type(ws, n, administration_income) + 1.0f)),
		0.0f, 100.0f);
	float const overseas = clamp_slider(
		overseas_factor * budget * 100.0f / (economy::estimate_overseas_penalty_spending(ws, n) + 1.0f), 0.0f, 100.0f);

	float const poor_militancy = stratum_militancy(ws, n, 0);
	float const middle_militancy = stratum_militancy(ws, n, 1);
	float const rich_militancy = stratum_militancy(ws, n, 2);

	uint32_t const rules = c.nation.combined_issue_rules[n];
	bool const state_builds =
		(rules & (culture::issue_rule::build_factory | culture::issue_rule::expand_factory)) != 0;
	tax_rule const poor = state_builds ? tax_rule{slider(clamp_slider((1.0f - poor_militancy) * narrow_tax_range + tax_target_floor, -100.0f, 100.0f)), 2}
										: tax_rule{slider(clamp_slider((1.0f - poor_militancy) * wide_tax_range + tax_target_floor, -100.0f, 100.0f)), 5};
	tax_rule const middle = tax_rule{slider(clamp_slider((1.0f - middle_militancy) * middle_tax_range + tax_target_floor, -100.0f, 100.0f)), 3};
	tax_rule const rich = state_builds ? tax_rule{slider(clamp_slider((1.0f - rich_militancy) * wide_tax_range + tax_target_floor, -100.0f, 100.0f)), 5}
										: tax_rule{slider(clamp_slider((1.0f - rich_militancy) * narrow_tax_range + tax_target_floor, -100.0f, 100.0f)), 2};
	auto raise_all = [&] {
		raise_tax(c.nation.poor_tax[n], poor);
		raise_tax(c.nation.middle_tax[n], middle);
		raise_tax(c.nation.rich_tax[n], rich);
	};

	int32_t const education_slider = slider(education);
	int32_t const construction_slider = slider(construction);
	bool const underfunded = education_slider < 50 || construction_slider < 50;
	if(underfunded)
		raise_all();

	int32_t military = c.nation.military_spending[n];
	int32_t social = c.nation.social_spending[n];
	float const last_treasury = c.nation.last_treasury[n];
	bool const tight = c.nation.spending_level[n] < 1.0f || !(treasury > last_treasury) || underfunded;
	if(tight) {
		if(!threatened)
			military = std::min(military - 5, state_builds ? 75 : 50);
		social = std::max(social - 2, 0);
		raise_all();
	} else {
		military = std::min(military + 10, threatened ? 50 : 15);
		social = std::min(social + 2, slider(clamp_slider(poor_militancy * 100.0f, -100.0f, 100.0f)));
		lower_tax(c.nation.poor_tax[n], poor);
		lower_tax(c.nation.middle_tax[n], middle);
		lower_tax(c.nation.rich_tax[n], rich);
	}

	c.nation.tariffs[n] = int8_t(treasury > last_treasury ? 0 : (c.nation.is_great_power.get(n) ? 15 : 25));
	c.nation.administrative_spending[n] = int8_t(slider(administration));
	c.nation.overseas_spending[n] = int8_t(slider(overseas));
	military = std::min(military, slider(military_cap));
	c.nation.military_spending[n] = int8_t(std::clamp(military, -128, 127));
	c.nation.social_spending[n] = int8_t(std::clamp(social, -128, 127));

	economy::bound_budget_settings(ws, n);
}

} // namespace ai
