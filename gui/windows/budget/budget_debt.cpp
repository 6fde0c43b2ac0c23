// The budget window's debt: the lenders, their list and chart, and the debt check box.
#include "gui/windows/budget/budget_window.hpp"

#include <string>
#include <vector>

#include "commands/province_commands.hpp"
#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/budget/budget_parts.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace budget_parts;

namespace {

// Works out what the player's nation owes and to whom, and feeds the debt check box, the lender
// list and the pie chart from it. Debt is the negative part of the money stockpile, and
// select_lenders turns it into ranked great powers with falling weights. The list and the chart
// each call it afresh in their own update, so they agree as long as the state stays the same
// between the two. Rows fetch their share from above through query_up. The check box posts a
// command and takes its look from the state at its next update.
float debt_of(sys::state const& state, dcon::nation_id n) {
	float const t = valid_nation(state, n) ? state.container.nation.stockpiles.get(n, economy::money) : 0.0f;
	return t < 0.0f ? -t : 0.0f;
}

// A date value of 0 means no bankruptcy is set. The end date itself no longer counts as bankrupt.
// The nation is not checked here, so callers must pass a valid one.
bool is_bankrupt(sys::state const& state, dcon::nation_id n) {
	auto const until = state.container.nation.bankrupt_until[n];
	return until.value != 0 && state.current_date < until;
}

} // namespace

float max_loan_amount(sys::state const& state, dcon::nation_id n) {
	if(!valid_nation(state, n))
		return 0.0f;
	auto const& c = state.container.nation;
	float const incomes = c.total_rich_income[n] + c.total_middle_income[n] + c.total_poor_income[n];
	// The modifier is a fraction on top of 1: incomes of 1000 with 0.5 give 1500, and with -1.2
	// they give 0 through the clamp below.
	float const amount = incomes * (1.0f + nations::national_modifier(state, n, nmod::max_loan_modifier));
	return amount > 0.0f ? amount : 0.0f;
}

void select_lenders(sys::state const& state, dcon::nation_id n, std::vector<lender_weight>& out) {
	// Cleared before the debt test, so a nation without debt yields an empty list, not the
	// caller's earlier content.
	out.clear();
	float const debt = debt_of(state, n);
	if(!(debt > 0.0f))
		return;
	// A debt of 1000 wants one lender, 3000 four and 4001 seven. Fewer come out when too few great
	// powers qualify.
	size_t const wanted = debt <= 1000.0f ? 1 : debt <= 2000.0f ? 2 : debt <= 4000.0f ? 4 : 7;
	float weight = 10.0f;
	for(auto const lender : state.nations_by_rank) {
		// The ranking keeps its slots: the live nations end at the first empty one.
		if(!lender || out.size() >= wanted)
			break;
		// A skipped nation uses up neither a place nor a weight, so the weights run 10, 9, 8
		// without gaps. The seventh lender still gets 4, which keeps the sum of weights above zero
		// for any non-empty list.
		if(lender == n || !state.container.nation.is_great_power.get(lender))
			continue;
		out.push_back(lender_weight{lender, weight});
		weight -= 1.0f;
	}
}

void debt_checkbox::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	if(!valid_nation(state, n))
		return;
	frame = state.container.nation.is_debt_spending.get(n) ? 1 : 0;
	// Only the clickability depends on bankruptcy and loan size; the frame above still shows the
	// stored setting.
	disabled = is_bankrupt(state, n) || !(max_loan_amount(state, n) > 0.0f);
}
void debt_checkbox::button_action(sys::state& state) {
	if(valid_nation(state, state.local_player_nation))
		command::post::toggle_debt_spending(state, state.local_player_nation);
}
tooltip_behavior debt_checkbox::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void debt_checkbox::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = state.local_player_nation;
	if(!valid_nation(state, n))
		return;
	// Bankruptcy is tested first and returns, so just one obstacle is named even if no loan would
	// be possible either.
	if(is_bankrupt(state, n)) {
		text::add_condition_line_with_variable(state, contents, "bramo_currently_bankrupt", false, text::variable::x,
			state.container.nation.bankrupt_until[n]);
		return;
	}
	float const most = max_loan_amount(state, n);
	if(!(most > 0.0f)) {
		text::add_condition_line(state, contents, "bramo_no_loans_possible", false);
		return;
	}
	text::add_key_name_line(state, contents, "bramo_debt_spending", 0);
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_blank_line(state, contents, box);
		contents.close_box(box);
	}
	text::add_line_with_variable(state, contents, "bramo_loan_size", text::variable::x, text::money{most});
}

void debt_lender_name_text::on_update(sys::state& state) {
	// An invalid lender clears the text, so no earlier name stays in the row.
	auto const share = query_up<debt_share>(state, parent);
	set_text(state, valid_nation(state, share.lender) ? text::key_to_plain_string(state, text::get_name(state, share.lender))
																										: std::string());
}
void debt_amount_text::on_update(sys::state& state) {
	set_text(state, text::format_money(query_up<debt_share>(state, parent).amount));
}

namespace {
constexpr child_row<debt_list_row> debt_row_children[] = {
	{"who", &child_of<debt_list_row, debt_lender_name_text>},
	{"debt", &child_of<debt_list_row, debt_amount_text>},
};
static_assert(child_names_unique(debt_row_children));
} // namespace

owned_element debt_list_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<debt_list_row>(debt_row_children, *this, state, name, id);
}

void debt_listbox::on_update(sys::state& state) {
	items.clear();
	std::vector<lender_weight> lenders;
	auto const n = state.local_player_nation;
	select_lenders(state, n, lenders);
	float total = 0.0f;
	for(auto const& l : lenders)
		total += l.weight;
	float const debt = debt_of(state, n);
	// Splits the debt by weight: 1500 gives two lenders weighing 10 and 9, so about 789.47 and
	// 710.53. With no lenders the loop does not run, so the zero total is never divided by.
	for(auto const& l : lenders)
		items.push_back(debt_share{l.lender, debt * l.weight / total});
	update_rows(state);
}

void debt_piechart::on_update(sys::state& state) {
	entries.clear();
	std::vector<lender_weight> lenders;
	select_lenders(state, state.local_player_nation, lenders);
	// The slices carry raw weights, not money; they stand in the same proportions as the amounts
	// in debt_listbox.
	for(auto const& l : lenders)
		entries.push_back(entry{l.weight, l.lender, 0});
	update_chart(state);
}

} // namespace ui
