// Debt: who may borrow, the interest on a negative treasury, the daily bankruptcy test and what a
// bankruptcy does.
#include "gamerules/events/events.hpp"
#include "gamerules/economy/budget.hpp"

#include "gamerules/economy/construction_internal.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"

#include <algorithm>

namespace economy {

using namespace detail;

namespace {

// The interest rate on a negative treasury is at least this ...
inline constexpr float least_interest_rate = 0.01f;
// ... per this many days.
inline constexpr float interest_period_days = 30.0f;

} // namespace

bool can_take_loans(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	if(!c.nation.is_debt_spending.get(n))
		return false;
	auto const until = c.nation.bankrupt_until[n];
	return !until || ws.current_date >= until;
}

float interest_payment(sys::state const& ws, dcon::nation_id n) noexcept {
	float const t = treasury(ws, n);
	if(!(t < 0.0f))
		return 0.0f;
	float const rate =
		std::max((1.0f + nations::national_modifier(ws, n, nmod::loan_interest)) * ws.defines.loan_base_interest, least_interest_rate);
	return rate * -t / interest_period_days;
}

void go_bankrupt(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	auto const today = ws.current_date;
	// The great powers other than n hear of it: a second default within the ban of an earlier one, a
	// default above the small debt limit, or a small default.
	auto const& defaults = (c.nation.bankrupt_until[n] && today < c.nation.bankrupt_until[n])
		? ws.national_definitions.on_debtor_default_second
		: (treasury(ws, n) < -ws.defines.small_debt_limit ? ws.national_definitions.on_debtor_default
																  : ws.national_definitions.on_debtor_default_small);
	for(size_t i = 0; i < ws.great_powers.size(); ++i) {
		auto const g = ws.great_powers[i].nation;
		if(g && g != n)
			event::fire_fixed_event(ws, defaults, g.index(), event::slot_type::nation, g, n.index(), event::slot_type::nation);
	}
	int32_t const ban_days = to_int32(ws.defines.bankrupcy_duration * 365.0f);
	int32_t const bad_debt_days = to_int32(ws.defines.bankruptcy_external_loan_years * 365.0f);
	sys::add_modifier_to_nation(ws, n, ws.national_definitions.in_bankrupcy, today + ban_days);
	sys::add_modifier_to_nation(ws, n, ws.national_definitions.bad_debter, today + bad_debt_days);

	treasury(ws, n) = 0.0f;
	c.nation.is_debt_spending.set(n, false);
	c.nation.bankrupt_until[n] = today + ban_days;
	c.nation.is_bankrupt.set(n, true);

	notification::post(ws, notification::message_type::bankruptcy, "msg_bankruptcy_title",
		[who = notification::identity_at_posting(ws, n)](sys::state& st, text::layout_base& w) {
			text::add_line_with_variable(st, w, "msg_bankruptcy_1", text::variable::x, who);
		},
		n);
}

void update_bankruptcy(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	if(c.nation.is_bankrupt.get(n) && ws.current_date >= c.nation.bankrupt_until[n])
		c.nation.is_bankrupt.set(n, false);
	float const t = treasury(ws, n);
	if(!(t < 0.0f))
		return;
	float const income = c.nation.total_middle_income[n] + c.nation.total_rich_income[n] + c.nation.total_poor_income[n];
	float const capacity = std::max(income * (1.0f + nations::national_modifier(ws, n, nmod::max_loan_modifier)), 0.0f);
	if(t < -capacity)
		go_bankrupt(ws, n);
}

void update_bankruptcies(sys::state& ws) {
	for(auto n : ws.container.nation_range())
		update_bankruptcy(ws, n);
}

} // namespace economy
