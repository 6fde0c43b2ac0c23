// The top bar's population and money: the 32-day rings the day tick writes, the population with
// its monthly change, the treasury with its budget estimate, its chart, and the national focuses.
#include <algorithm>
#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

using namespace topbar_lookups;

namespace {

// A null nation id yields 0, so the callers can format the result without a check of their own.
float total_population(sys::state const& state, dcon::nation_id n) {
	return n ? state.container.nation.demographics.get(n, demographics::key(demographics::total)) : 0.0f;
}
float treasury(sys::state const& state, dcon::nation_id n) {
	return n ? state.container.nation.stockpiles.get(n, economy::money) : 0.0f;
}
// A shown count: saturated, NaN as 0.
int64_t whole(float v) noexcept {
	// NaN is the one value unequal to itself. It has to be caught here, since std::clamp would
	// pass it through and converting it to an integer is undefined.
	if(!(v == v))
		return 0;
	// The bounds lie just inside the int64_t range, so the conversion cannot overflow. It drops
	// the fraction toward zero: 12.9 gives 12 and -0.4 gives 0.
	return int64_t(std::clamp(double(v), -9.0e18, 9.0e18));
}

// Lays out one line of runs into a multi-line text's box, from the right under a right-to-left
// locale.
struct run {
	// A run with empty text is skipped when the line is laid out, so a caller can keep a fixed
	// array and blank an optional piece such as the plus sign.
	std::string text;
	text::text_colour colour;
};
template<size_t N>
void lay_out_line(sys::state& state, multiline_text& e, run const (&runs)[N]) {
	// The layout belongs to the element and outlives the call, so the chunks, line count and
	// current line of the last update are reset before the new line is written.
	e.text_layout.chunks.clear();
	e.text_layout.number_of_lines = 0;
	e.current_line = 0;
	auto const p = box_layout_parameters(state, e.base_data, e.black_text);
	text::stacked_layout writer(state, e.text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	for(auto const& r : runs)
		if(!r.text.empty())
			text::add_unparsed_text_to_box(state, writer, box, r.text, r.colour, {});
	writer.end_line(box, 0);
	writer.close_box(box);
}

} // namespace

// ---- The rings (written by the day tick)

float history_change(std::array<float, 32> const& ring, uint32_t stamp, uint32_t days) noexcept {
	// The ring has 32 slots, so 31 days is the longest reach; 32 would land on the same slot and
	// compare a sample with itself. Requiring stamp > days means the older sample has stamp 1 or
	// later.
	if(days == 0 || days > 31 || stamp <= days)
		return 0.0f;
	// The mask wraps the stamp into the ring: for stamp 33 and one day this is slot 1 minus slot
	// 0, where slot 0 belongs to stamp 32.
	return ring[stamp & 31] - ring[(stamp - days) & 31];
}

// ---- Population

void topbar_population_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	uint32_t const stamp = state.player_history_stamp;
	auto const& ring = state.player_demographics_history;
	// Thirty days back once there are, else from the third sample on from slot 2.
	float change = 0.0f;
	// Adding 2 modulo 32 is the same as going back 30. At stamp 40 this is slot 8 minus slot 10,
	// the sample of stamp 10. At stamp 20 the other branch gives slot 20 minus slot 2, a change
	// over only 18 days, and at stamps 1 and 2 the change stays 0.
	if(stamp > 32)
		change = ring[stamp & 31] - ring[(stamp + 2) & 31];
	else if(stamp > 2)
		change = ring[stamp & 31] - ring[2];
	auto const colour = change < 0.0f ? text::text_colour::red : change > 0.0f ? text::text_colour::green : text::text_colour::white;
	run const runs[] = {
		{text::format_large_number(whole(total_population(state, n))), text::text_colour::white},
		{" (", text::text_colour::white},
		{change > 0.0f ? "+" : "", text::text_colour::green},
		{text::format_large_number(whole(change)), colour},
		{")", text::text_colour::white},
	};
	lay_out_line(state, *this, runs);
}
tooltip_behavior topbar_population_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_population_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	auto const& c = state.container;
	uint32_t const stamp = state.player_history_stamp;
	auto const& ring = state.player_demographics_history;
	// Stricter than the bar's own text, which shows a shorter change early on: this stays 0 until
	// a full thirty days can be compared, first at stamp 31 with slot 31 minus slot 1.
	float const month = stamp > 30 ? ring[stamp & 31] - ring[(stamp + 2) & 31] : 0.0f;
	int64_t growth = 0;
	for(auto owned : c.province_ownership_of_nation(n))
		for(auto located : c.pop_location_of_province(dcon::province_id(owned))) {
			auto const pop = dcon::pop_id(located);
			// Each term is cut to a whole number before it is summed, so a pop that gains 0.9 adds
			// nothing. The integer sum stays exact over many pops, but it can differ from the
			// rounded sum of the raw estimates.
			growth += whole(demographics::get_monthly_pop_increase(state, pop)) -
					whole(demographics::get_estimated_colonial_migration(state, pop)) -
					whole(demographics::get_estimated_emigration(state, pop));
		}
	float const total = total_population(state, n);
	text::add_line_with_variable(state, contents, "pop_growth_topbar_3", text::variable::curr, text::large_number{whole(total)});
	text::add_line_with_variable(state, contents, "pop_growth_topbar_2", text::variable::x, text::large_number{whole(month)});
	text::add_line_with_variable(state, contents, "pop_growth_topbar", text::variable::x, text::large_number{growth});
	text::add_line_with_variable(state, contents, "pop_growth_topbar_4", text::variable::val, text::large_number{whole(total * 4.0f)});
	text::add_line_break_to_layout(state, contents);
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::pop_growth), true);
}

// ---- Treasury and budget

namespace {

// The text keys of one budget item, chosen by the sign of its scaled amount: income for an amount
// above zero, expense for one below.
struct budget_keys {
	std::string_view income;
	std::string_view expense;
};
// Indexed like values and scales in fill_budget, so an entry can only move together with its
// counterparts there. The number inside a key is not the index: tariffs are item 10 but use the
// key ending in 4.
constexpr budget_keys item_keys[topbar_treasury_text::items] = {
	{"bramo_budget_scaled_1", ""}, {"bramo_budget_scaled_2", ""}, {"bramo_budget_scaled_3", ""},
	{"", "bramo_budget_scaled_5"}, {"", "bramo_budget_scaled_6"}, {"", "bramo_budget_scaled_7"},
	{"", "bramo_budget_scaled_8"}, {"", "bramo_budget_scaled_9"}, {"", "bramo_budget_scaled_10"},
	{"", "bramo_budget_scaled_11"}, {"bramo_budget_scaled_4", ""}, {"", "bramo_budget_scaled_12"}, {"", ""},
	{"", "bramo_budget_scaled_13"}, {"", "bramo_budget_scaled_14"}, {"bramo_budget_scaled_16", ""}, {"", ""},
	{"", "bramo_budget_scaled_15"}, {"bramo_budget_scaled_17", ""},
};

// Turns a whole percentage into a factor, 75 into 0.75. The conversion to float comes first
// because an integer division would give 0 for anything below 100.
float setting(int8_t percent) noexcept {
	return float(percent) / 100.0f;
}

} // namespace

// Stores signed amounts in values, income positive and spending negative, and the matching
// settings in scales. The two are multiplied only when the tooltip is built.
void topbar_treasury_text::fill_budget(sys::state& state, dcon::nation_id n) {
	values.fill(0.0f);
	// Items without a setting, from index 12 on, keep the factor 1. With no nation the amounts all
	// stay 0 and the tooltip gets no budget lines.
	scales.fill(1.0f);
	if(!n)
		return;
	auto const& c = state.container.nation;
	scales[0] = setting(c.poor_tax[n]);
	scales[1] = setting(c.middle_tax[n]);
	scales[2] = setting(c.rich_tax[n]);
	scales[3] = setting(c.land_spending[n]);
	scales[4] = setting(c.naval_spending[n]);
	scales[5] = setting(c.construction_spending[n]);
	scales[6] = setting(c.education_spending[n]);
	scales[7] = setting(c.administrative_spending[n]);
	scales[8] = setting(c.social_spending[n]);
	scales[9] = setting(c.military_spending[n]);
	scales[10] = setting(c.tariffs[n]);
	scales[11] = setting(c.domestic_investment_spending[n]);
	values[0] = economy::estimate_tax_income_by_strata(state, n, 0);
	values[1] = economy::estimate_tax_income_by_strata(state, n, 1);
	values[2] = economy::estimate_tax_income_by_strata(state, n, 2);
	// Spending is negated on storing because the tooltip sorts items into income and expenses by
	// sign alone.
	values[3] = -economy::estimate_land_spending(state, n);
	values[4] = -economy::estimate_naval_spending(state, n);
	values[5] = -economy::estimate_construction_spending(state, n);
	values[6] = -economy::estimate_pop_payouts_by_income_type(state, n, 3);
	values[7] = -economy::estimate_pop_payouts_by_income_type(state, n, 1);
	values[8] = -economy::estimate_social_spending(state, n);
	values[9] = -economy::estimate_pop_payouts_by_income_type(state, n, 2);
	values[10] = economy::estimate_tariff_income(state, n);
	// The owners' luxury needs times their number, at the setting and the payment scale.
	values[11] = -economy::estimate_domestic_investment(state, n);
	values[13] = -economy::estimate_overseas_penalty_spending(state, n);
	values[14] = -economy::estimate_stockpile_filling_spending(state, n);
	// Four flows share one item, so only their net counts: 5 received against 8 paid enters the
	// expenses as -3.
	values[15] = economy::estimate_war_subsidies_income(state, n) - economy::estimate_war_subsidies_spending(state, n) +
			economy::estimate_reparations_income(state, n) - economy::estimate_reparations_spending(state, n);
	float const money = treasury(state, n);
	if(money < 0.0f) {
		// The modifier raises or lowers the base rate in proportion, and the floor keeps the rate
		// at 0.01 or more however strong a reduction is. A base of 0.02 with a modifier of 0.5
		// gives 0.03, so a debt of 3000 costs 0.03 * 3000 / 30 = 3, stored as -3. A treasury at or
		// above zero leaves the item at 0.
		float const rate = std::max(0.01f, (1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::loan_interest)) *
				float(state.defines.loan_base_interest));
		values[16] = -(rate * -money / 30.0f);
	}
	values[17] = -c.subsidies_spending[n];
	values[18] = economy::estimate_gold_income(state, n);
}

void topbar_treasury_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	// The change since the previous day's sample; it reads 0 until stamp 2, when there are two
	// samples to compare.
	float const change = history_change(state.player_stockpile_history, state.player_history_stamp, 1);
	run const runs[] = {
		{text::format_money(treasury(state, n)), text::text_colour::white},
		{" (", text::text_colour::white},
		{change > 0.0f ? "+" : "", text::text_colour::green},
		{text::format_money(change),
			change > 0.0f ? text::text_colour::green : change < 0.0f ? text::text_colour::red : text::text_colour::white},
		{")", text::text_colour::white},
	};
	lay_out_line(state, *this, runs);
	// The tooltip reads the stored arrays and estimates nothing itself, so they have to be
	// refreshed at each update, even though the visible line does not use them.
	fill_budget(state, n);
}
// Rebuilding after updates keeps an open tooltip in step with the arrays that on_update refills.
tooltip_behavior topbar_treasury_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_treasury_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	std::array<float, items> scaled{};
	float income = 0.0f;
	float expenses = 0.0f;
	for(size_t i = 0; i < items; ++i) {
		scaled[i] = values[i] * scales[i];
		// Both tests are false for NaN, so such an amount enters neither total, and the loops
		// below give it no line either.
		if(scaled[i] >= 0.0f)
			income += scaled[i];
		else if(scaled[i] < 0.0f)
			expenses += scaled[i];
	}
	float const net = income + expenses;
	auto box = text::open_layout_box(contents, 0);
	// Adds one line to the shared box. The break is added even when the key is empty.
	auto line = [&](std::string_view key, float value) {
		if(!key.empty())
			text::add_key_name_text_with_variable_to_box(state, contents, box, key, text::variable::value, text::money{value});
		text::add_line_break_to_box(state, contents, box);
	};
	if(income != 0.0f) {
		line("bramo_budget_scaled_inc", income);
		for(size_t i = 0; i < items; ++i)
			if(scaled[i] > 0.0f)
				line(item_keys[i].income, scaled[i]);
	}
	if(expenses != 0.0f) {
		// The total and the items below it are passed with their negative sign, not as magnitudes.
		line("bramo_budget_scaled_exp", expenses);
		for(size_t i = 0; i < items; ++i)
			if(scaled[i] < 0.0f)
				line(item_keys[i].expense, scaled[i]);
	}
	// The net line is left out when income and expenses cancel exactly, as with 10 and -10.
	if(net != 0.0f)
		line("bramo_budget_scaled_net", net);
	contents.close_box(box);
}

void topbar_budget_linegraph::on_update(sys::state& state) {
	auto const& ring = state.player_stockpile_history;
	uint32_t const stamp = state.player_history_stamp;
	std::array<float, 32> points{};
	// Turns the 32 balances into daily changes, oldest first. At k = 1 the pair is 30 and 31 days
	// back; at k = 31 it is the current sample minus the one before it.
	for(uint32_t k = 1; k < 32; ++k)
		points[k] = ring[(stamp + k + 1) & 31] - ring[(stamp + k) & 31];
	// 32 samples give only 31 differences. Computing k = 0 the same way would subtract the newest
	// sample from the oldest across the ring's seam, so the first change is repeated instead.
	points[0] = points[1];
	set_data_points(points);
}

// ---- National focuses

void topbar_national_focus_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	int32_t const used = n ? nations::national_focuses_in_use(state, n) : 0;
	int32_t const allowed = n ? nations::max_national_focuses(state, n) : 0;
	auto const ratio = text::format_ratio(used, allowed);
	// The prefix marks a ratio with focuses still free: 1 of 3 gets it, 3 of 3 does not. Without a
	// nation the ratio is 0 of 0 and stays plain.
	show(state, used < allowed ? "?R" + ratio : ratio);
}
void topbar_national_focus_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	auto const& c = state.container;
	// The primary culture's people and those of every accepted culture; none without a primary one.
	float population = 0.0f;
	// Each culture is visited once and tested with an or, so a primary culture that is also listed
	// as accepted is not counted twice.
	for(uint32_t i = 0; i < c.culture_size(); ++i) {
		auto const k = dcon::culture_id::from_index(i);
		if(k == c.nation.primary_culture[n] || c.nation.accepted_cultures.get(n, k))
			population += c.nation.demographics.get(n, demographics::to_key(state, k));
	}
	text::substitution_map a;
	a.add(text::variable::num, text::large_number{whole(population)});
	// The share this population earns, kept as a fraction: 250000 people with a divider of 100000
	// show as 2.50. The actual maximum is a separate figure on the next line.
	a.add(text::variable::focus, text::fp_two_places{population / float(state.defines.national_focus_divider)});
	text::substitution_map b;
	b.add(text::variable::focus, int64_t(nations::max_national_focuses(state, n)));
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "tb_nationalfocus_culture", a);
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, "tb_max_focus", b);
	text::add_blank_line(state, contents, box);
	if(nations::national_focuses_in_use(state, n) < 1) {
		text::add_key_name_text_to_box(state, contents, box, "tb_nationalfocus_none");
	} else {
		for(auto ownership : c.state_ownership_of_nation(n)) {
			auto const s = dcon::state_instance_id(ownership);
			if(!c.state_instance_is_valid(s))
				continue;
			auto const focus = c.state_instance.owner_focus[s];
			// The index is checked against the number of focuses before it is used to look up the
			// name. A state without a focus adds no line.
			if(focus && uint32_t(focus.index()) < c.national_focus_size()) {
				text::add_key_text_to_box(state, contents, box, c.national_focus.name[focus]);
				text::add_line_break_to_box(state, contents, box);
			}
		}
	}
	contents.close_box(box);
	// Written to the contents directly, so it comes after the box has been closed.
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::max_national_focus), false);
}

} // namespace ui
