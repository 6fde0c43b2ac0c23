// The budget window's terms: the day's figure of each at the nation's full setting.
#include "gui/windows/budget/budget_window.hpp"

#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/budget/budget_parts.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace budget_parts;

// Gives a figure before any slider is applied, and without the sign it takes in a money line. A
// term of 250 under a slider at 40 percent thus counts as 100 in the preview. Callers need no
// nation check, as an invalid one yields 0.
float budget_term(sys::state const& state, dcon::nation_id n, budget_category category) {
	if(!valid_nation(state, n))
		return 0.0f;
	auto const& c = state.container;
	switch(category) {
	// The last argument is the strata: 0 for poor, 1 for middle and 2 for rich.
	case bc::poor_tax: return economy::estimate_tax_income_by_strata(state, n, 0);
	case bc::middle_tax: return economy::estimate_tax_income_by_strata(state, n, 1);
	case bc::rich_tax: return economy::estimate_tax_income_by_strata(state, n, 2);
	case bc::land_spending: return economy::estimate_land_spending(state, n);
	case bc::naval_spending: return economy::estimate_naval_spending(state, n);
	case bc::construction_spending: return economy::estimate_construction_spending(state, n);
	// The income type numbers do not follow the order of the categories: education is 3,
	// administration 1 and military 2. They have to be written out and cannot be derived from the
	// category.
	case bc::education: return economy::estimate_pop_payouts_by_income_type(state, n, 3);
	case bc::administration: return economy::estimate_pop_payouts_by_income_type(state, n, 1);
	// The two estimates that hold the current setting are taken at the full one, so that the
	// slider's scale gives what the day pays.
	case bc::social_spending: return economy::estimate_social_spending(state, n, 100);
	case bc::military: return economy::estimate_pop_payouts_by_income_type(state, n, 2);
	case bc::tariffs: return economy::estimate_tariff_income(state, n);
	case bc::domestic_investment: return economy::estimate_domestic_investment(state, n, 100);
	// Keeps its place in the enumeration so that the arrays indexed by category stay aligned; as 0
	// it changes no sum.
	case bc::unused: return 0.0f;
	case bc::overseas_maintenance: return economy::estimate_overseas_penalty_spending(state, n);
	case bc::stockpile_filling: return economy::estimate_stockpile_filling_spending(state, n);
	// A net figure that can be negative: subsidies of 30 received and 50 paid with reparations of
	// 5 received and none paid give -15.
	case bc::diplomatic_balance:
		return economy::estimate_war_subsidies_income(state, n) - economy::estimate_war_subsidies_spending(state, n) +
			economy::estimate_reparations_income(state, n) - economy::estimate_reparations_spending(state, n);
	case bc::loan_interest: return economy::interest_payment(state, n);
	// Read from the nation's stored column, unlike the other terms, which are computed on each
	// call.
	case bc::subsidies: return c.nation.subsidies_spending[n];
	case bc::gold_income: return economy::estimate_gold_income(state, n);
	}
	// The switch names all the enumerators, so only a value outside the enumeration gets here.
	return 0.0f;
}

} // namespace ui
