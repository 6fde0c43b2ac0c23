// The budget window's money lines: the terms each sums, previewed while a slider moves, and their tooltips.
#include "gui/windows/budget/budget_window.hpp"

#include <array>

#include "core/state.hpp"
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

namespace {

// A line's signs by category: +1 for each added, -1 for each subtracted, 0 for the others.
constexpr std::array<int8_t, budget_category_count> signs(std::initializer_list<bc> added,
	std::initializer_list<bc> subtracted = {}) {
	// Starts at 0 for every category, and the subtracted ones are written last, so a category in
	// both lists would end at -1.
	std::array<int8_t, budget_category_count> out{};
	for(auto const c : added)
		out[size_t(c)] = 1;
	for(auto const c : subtracted)
		out[size_t(c)] = -1;
	return out;
}

// The last field marks an expense line: its signs stay +1 and the finished sum is negated.
// "balance" mixes both directions, so it carries its expenses as -1 and leaves the flag off. The
// twelve categories it subtracts are the ones "total_exp" adds, so a new expense category belongs
// in both rows.
constexpr budget_line_kind line_kinds[] = {
	{"tax_0_inc", signs({bc::poor_tax}), false},
	{"tax_1_inc", signs({bc::middle_tax}), false},
	{"tax_2_inc", signs({bc::rich_tax}), false},
	{"tariff_val", signs({bc::tariffs}), false},
	{"total_inc", signs({bc::poor_tax, bc::middle_tax, bc::rich_tax, bc::gold_income}), false},
	{"exp_val_0", signs({bc::education}), true},
	{"exp_val_1", signs({bc::administration}), true},
	{"exp_val_2", signs({bc::social_spending}), true},
	{"exp_val_3", signs({bc::military}), true},
	{"mil_cost_val", signs({bc::land_spending, bc::naval_spending}), true},
	{"nat_stock_est", signs({bc::land_spending, bc::naval_spending, bc::construction_spending}), true},
	{"nat_stock_val", signs({bc::stockpile_filling}), true},
	{"overseas_cost_val", signs({bc::overseas_maintenance}), true},
	{"total_exp",
		signs({bc::land_spending, bc::naval_spending, bc::construction_spending, bc::education, bc::administration,
			bc::social_spending, bc::military, bc::domestic_investment, bc::overseas_maintenance, bc::stockpile_filling,
			bc::loan_interest, bc::subsidies}),
		true},
	{"balance",
		signs({bc::poor_tax, bc::middle_tax, bc::rich_tax, bc::tariffs, bc::diplomatic_balance, bc::gold_income},
			{bc::land_spending, bc::naval_spending, bc::construction_spending, bc::education, bc::administration,
				bc::social_spending, bc::military, bc::domestic_investment, bc::overseas_maintenance, bc::stockpile_filling,
				bc::loan_interest, bc::subsidies}),
		false},
};

// The tooltip's key of a term by its sign; empty for none.
std::string_view term_key(int32_t category, bool positive) noexcept {
	// The sign is that of the term as shown, after an expense line's negation, so education on an
	// expense line is looked up among the negative keys.
	if(positive) {
		switch(bc(category)) {
		case bc::poor_tax: return "bramo_budget_scaled_1";
		case bc::middle_tax: return "bramo_budget_scaled_2";
		case bc::rich_tax: return "bramo_budget_scaled_3";
		case bc::tariffs: return "bramo_budget_scaled_4";
		case bc::diplomatic_balance: return "bramo_budget_scaled_16";
		case bc::gold_income: return "bramo_budget_scaled_17";
		default: return {};
		}
	}
	switch(bc(category)) {
	case bc::land_spending: return "bramo_budget_scaled_5";
	case bc::naval_spending: return "bramo_budget_scaled_6";
	case bc::construction_spending: return "bramo_budget_scaled_7";
	case bc::education: return "bramo_budget_scaled_8";
	case bc::administration: return "bramo_budget_scaled_9";
	case bc::social_spending: return "bramo_budget_scaled_10";
	case bc::military: return "bramo_budget_scaled_11";
	case bc::domestic_investment: return "bramo_budget_scaled_12";
	case bc::overseas_maintenance: return "bramo_budget_scaled_13";
	case bc::stockpile_filling: return "bramo_budget_scaled_14";
	case bc::subsidies: return "bramo_budget_scaled_15";
	default: return {};
	}
}

} // namespace

// The result points into a constant table that lasts as long as the program, so it can be kept
// without owning it.
budget_line_kind const* budget_parts::line_kind_of(std::string_view name) noexcept {
	return kind_named(line_kinds, name);
}

// The values hold signed terms before scaling, the scales what the sliders ask for. An education
// term of 200 at scale 0.5 sums to 100, and its expense line returns -100.
float budget_scaled_text::sum() const noexcept {
	float s = 0.0f;
	for(int32_t i = 0; i < budget_category_count; ++i)
		s += values[size_t(i)] * scales[size_t(i)];
	// 0 - s: an expense line of nothing shows 0, not -0.
	return kind && kind->expense ? 0.0f - s : s;
}

// Works from the stored values and scales alone, so a moving slider can refresh the line without
// asking for the budget terms again.
void budget_scaled_text::recompute(sys::state& state) {
	float const s = sum();
	color = s < 0.0f ? text::text_colour::dark_red : s > 0.0f ? text::text_colour::dark_green : text::text_colour::black;
	set_text(state, text::format_money(s));
}

void budget_scaled_text::on_update(sys::state& state) {
	// Categories the line does not use must stay at 0, as on_broadcast and the tooltip rely on
	// that; a line without a kind shows 0. The scales are left alone, so a preview outlasts the
	// update.
	values.fill(0.0f);
	auto const n = state.local_player_nation;
	if(kind) {
		for(int32_t i = 0; i < budget_category_count; ++i)
			if(int8_t const sign = kind->signs[size_t(i)])
				values[size_t(i)] = float(sign) * budget_term(state, n, budget_category(i));
	}
	recompute(state);
}

message_result budget_scaled_text::on_broadcast(sys::state& state, typed_payload& payload) {
	auto const* change = payload.get<budget_scale_change>();
	if(!change)
		return message_result::unseen;
	auto const c = size_t(change->category);
	// The category indexes both arrays, so a value out of range is ignored.
	if(c < scales.size()) {
		scales[c] = change->scale;
		// The scale is stored even for a zero term, because a later update may fill that term in.
		// Only the redraw is skipped, as the sum cannot change.
		if(values[c] != 0.0f)
			recompute(state);
	}
	return message_result::consumed;
}

tooltip_behavior budget_scaled_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void budget_scaled_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	std::array<float, budget_category_count> terms{};
	float positive = 0.0f;
	float negative = 0.0f;
	float total = 0.0f;
	for(size_t i = 0; i < terms.size(); ++i) {
		// Uses the same product and the same negation as sum(), so the tooltip follows the slider
		// preview too.
		terms[i] = values[i] * scales[i];
		if(kind && kind->expense)
			terms[i] = -terms[i];
		if(terms[i] > 0.0f)
			positive += terms[i];
		if(terms[i] < 0.0f)
			negative += terms[i];
		total += terms[i];
	}
	auto box = text::open_layout_box(contents, 0);
	// An empty key writes no text but still breaks the line; the term's amount is in the subtotal
	// all the same.
	auto line = [&](std::string_view key, float value) {
		if(!key.empty())
			text::add_key_name_text_with_variable_to_box(state, contents, box, key, text::variable::value, text::money{value});
		text::add_line_break_to_box(state, contents, box);
	};
	// With poor tax at 300 and education at 120, both at scale 1, the balance line lists 300 under
	// income, -120 under expenses and a net of 180. A side that sums to 0 is left out with its
	// heading.
	if(positive != 0.0f) {
		line("bramo_budget_scaled_inc", positive);
		for(size_t i = 0; i < terms.size(); ++i)
			if(terms[i] > 0.0f)
				line(term_key(int32_t(i), true), terms[i]);
	}
	if(negative != 0.0f) {
		line("bramo_budget_scaled_exp", negative);
		for(size_t i = 0; i < terms.size(); ++i)
			if(terms[i] < 0.0f)
				line(term_key(int32_t(i), false), terms[i]);
	}
	// No net line appears when both sides cancel out exactly.
	if(total != 0.0f)
		line("bramo_budget_scaled_net", total);
	// Closed last, since every line above writes into this one box.
	contents.close_box(box);
}

} // namespace ui
