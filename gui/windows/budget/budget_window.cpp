// The budget window: the treasury, the thirteen sliders of taxes, tariff and spending, the money
// lines that preview a slider while it moves, the detail texts and the two loan dialogs.
#include "gui/windows/budget/budget_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "commands/province_commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using nmod = sys::national_mod_offsets;
using bc = budget_category;

bool valid_nation(sys::state const& state, dcon::nation_id n) noexcept {
	return n && state.container.nation_is_valid(n);
}

float people_of(sys::state const& state, dcon::nation_id n, dcon::pop_type_id t) {
	return t ? state.container.nation.demographics.get(n, demographics::to_key(state, t)) : 0.0f;
}

} // namespace

float budget_term(sys::state const& state, dcon::nation_id n, budget_category category) {
	if(!valid_nation(state, n))
		return 0.0f;
	auto const& c = state.container;
	switch(category) {
	case bc::poor_tax: return economy::estimate_tax_income_by_strata(state, n, 0);
	case bc::middle_tax: return economy::estimate_tax_income_by_strata(state, n, 1);
	case bc::rich_tax: return economy::estimate_tax_income_by_strata(state, n, 2);
	case bc::land_spending: return economy::estimate_land_spending(state, n);
	case bc::naval_spending: return economy::estimate_naval_spending(state, n);
	case bc::construction_spending: return economy::estimate_construction_spending(state, n);
	case bc::education: return economy::estimate_pop_payouts_by_income_type(state, n, 3);
	case bc::administration: return economy::estimate_pop_payouts_by_income_type(state, n, 1);
	// The two estimates that hold the current setting are taken at the full one, so that the
	// slider's scale gives what the day pays.
	case bc::social_spending: return economy::estimate_social_spending(state, n, 100);
	case bc::military: return economy::estimate_pop_payouts_by_income_type(state, n, 2);
	case bc::tariffs: return economy::estimate_tariff_income(state, n);
	case bc::domestic_investment: return economy::estimate_domestic_investment(state, n, 100);
	case bc::unused: return 0.0f;
	case bc::overseas_maintenance: return economy::estimate_overseas_penalty_spending(state, n);
	case bc::stockpile_filling: return economy::estimate_stockpile_filling_spending(state, n);
	case bc::diplomatic_balance:
		return economy::estimate_war_subsidies_income(state, n) - economy::estimate_war_subsidies_spending(state, n) +
			economy::estimate_reparations_income(state, n) - economy::estimate_reparations_spending(state, n);
	case bc::loan_interest: return economy::interest_payment(state, n);
	case bc::subsidies: return c.nation.subsidies_spending[n];
	case bc::gold_income: return economy::estimate_gold_income(state, n);
	}
	return 0.0f;
}

// ---- sliders ----

namespace {

using bsd = command::budget_settings_data;

constexpr budget_slider_kind slider_kinds[] = {
	{"tax_0_slider", &bsd::poor_tax, bc::poor_tax, true, uint8_t(nmod::min_tax), uint8_t(nmod::max_tax), false},
	{"tax_1_slider", &bsd::middle_tax, bc::middle_tax, true, uint8_t(nmod::min_tax), uint8_t(nmod::max_tax), false},
	{"tax_2_slider", &bsd::rich_tax, bc::rich_tax, true, uint8_t(nmod::min_tax), uint8_t(nmod::max_tax), false},
	{"land_stockpile_slider", &bsd::land_spending, bc::land_spending, false, 0, 0, false},
	{"naval_stockpile_slider", &bsd::naval_spending, bc::naval_spending, false, 0, 0, false},
	{"projects_stockpile_slider", &bsd::construction_spending, bc::construction_spending, false, 0, 0, false},
	{"exp_0_slider", &bsd::education_spending, bc::education, false, 0, 0, false},
	{"exp_1_slider", &bsd::administrative_spending, bc::administration, false, 0, 0, false},
	{"exp_2_slider", &bsd::social_spending, bc::social_spending, true, uint8_t(nmod::min_social_spending),
		uint8_t(nmod::max_social_spending), false},
	{"exp_3_slider", &bsd::military_spending, bc::military, true, uint8_t(nmod::min_military_spending),
		uint8_t(nmod::max_military_spending), false},
	{"tariff_slider", &bsd::tariffs, bc::tariffs, true, uint8_t(nmod::min_tariff), uint8_t(nmod::max_tariff), true},
	{"domestic_investment_slider", &bsd::domestic_investment_spending, bc::domestic_investment, true,
		uint8_t(nmod::min_domestic_investment), uint8_t(nmod::max_domestic_investment), false},
	{"overseas_maintenance_slider", &bsd::overseas_spending, bc::overseas_maintenance, false, 0, 0, false},
};

int8_t setting_of(sys::state const& state, dcon::nation_id n, int8_t bsd::*byte) {
	auto const& c = state.container.nation;
	if(byte == &bsd::education_spending) return c.education_spending[n];
	if(byte == &bsd::military_spending) return c.military_spending[n];
	if(byte == &bsd::administrative_spending) return c.administrative_spending[n];
	if(byte == &bsd::social_spending) return c.social_spending[n];
	if(byte == &bsd::land_spending) return c.land_spending[n];
	if(byte == &bsd::naval_spending) return c.naval_spending[n];
	if(byte == &bsd::construction_spending) return c.construction_spending[n];
	if(byte == &bsd::poor_tax) return c.poor_tax[n];
	if(byte == &bsd::middle_tax) return c.middle_tax[n];
	if(byte == &bsd::rich_tax) return c.rich_tax[n];
	if(byte == &bsd::tariffs) return c.tariffs[n];
	if(byte == &bsd::domestic_investment_spending) return c.domestic_investment_spending[n];
	return c.overseas_spending[n];
}

int32_t usable_step(int32_t scale) noexcept {
	return scale > 0 ? scale : 1;
}

} // namespace

budget_slider_kind const* budget_slider_kind_of(std::string_view name) noexcept {
	for(auto const& k : slider_kinds)
		if(k.name == name)
			return &k;
	return nullptr;
}

int32_t budget_slider::current_setting(sys::state const& state) const {
	auto const n = state.local_player_nation;
	return kind && valid_nation(state, n) ? int32_t(setting_of(state, n, kind->byte)) : 0;
}

int32_t budget_slider::shown_value() const noexcept {
	return raw_value / usable_step(scale);
}

bool budget_slider::limits(sys::state const& state, int32_t& lower, int32_t& upper) const {
	auto const n = state.local_player_nation;
	if(!kind || !kind->limited || !valid_nation(state, n))
		return false;
	float const min = nations::national_modifier(state, n, sys::national_mod_offsets(kind->min_value));
	float const max = nations::national_modifier(state, n, sys::national_mod_offsets(kind->max_value));
	// Modifier sums from the game's files: a value that is no number counts as 0.
	lower = narrowing::to_int32(min * 100.0f);
	upper = narrowing::to_int32(max * 100.0f);
	if(!kind->tariff && upper <= 0)
		upper = 100;
	upper = std::max(upper, lower);
	lower = std::clamp(lower, 0, 100);
	upper = std::clamp(upper, 0, 100);
	return true;
}

void budget_slider::on_update(sys::state& state) {
	if(!kind)
		return;
	if(int32_t lower = 0, upper = 0; limits(state, lower, upper))
		change_settings(state, scrollbar_settings{0, 100, lower, upper, true});
	int32_t v = 0;
	if(slider && state.ui_data.drag_target == slider) {
		v = shown_value();
	} else {
		v = current_setting(state);
		// The thumb stands at the setting in the slider's own steps.
		update_raw_value(state, v * usable_step(scale));
	}
	if(parent) {
		typed_payload change(budget_scale_change{kind->category, float(v) / 100.0f});
		(void)parent->dispatch_broadcast(state, change);
	}
}

void budget_slider::on_value_change(sys::state& state, int32_t) {
	if(!kind)
		return;
	(void)send_up(parent, state, budget_scale_change{kind->category, float(shown_value()) / 100.0f});
	if(slider && state.ui_data.drag_target == slider)
		return;
	post(state);
}

void budget_slider::on_drag_end(sys::state& state) {
	post(state);
}

void budget_slider::post(sys::state& state) {
	auto const n = state.local_player_nation;
	if(!kind || !valid_nation(state, n))
		return;
	command::budget_settings_data data;
	// Never a byte outside the setting's range, whatever range the GUI file gives the slider.
	data.*(kind->byte) = int8_t(std::clamp(shown_value(), kind->tariff ? -100 : 0, 100));
	command::post::change_budget_settings(state, n, data);
}

tooltip_behavior budget_slider::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void budget_slider::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!kind || kind->category == bc::overseas_maintenance)
		return;
	auto const n = query_up<dcon::nation_id>(state, parent);
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_with_variable_to_box(state, contents, box, "bramo_budget_setting_percent",
			text::variable::perc, text::int_percentage{shown_value()});
		contents.close_box(box);
	}
	if(!valid_nation(state, n))
		return;
	auto explain = [&](std::initializer_list<nmod> values) {
		for(auto v : values)
			active_modifiers_description(state, contents, n, 0, uint32_t(v), true);
	};
	auto const& c = state.container;
	auto goods = [&](auto const& demand_of) {
		for(auto g : c.commodity_range()) {
			if(g.index() == 0)
				continue;
			float const d = demand_of(g);
			if(!(d > 0.0f))
				continue;
			float const p = c.commodity.current_price[g];
			text::substitution_map map;
			text::add_to_substitution_map(map, text::variable::name, c.commodity.name[g]);
			text::add_to_substitution_map(map, text::variable::val, text::money{p});
			text::add_to_substitution_map(map, text::variable::need, text::fp_three_places{d});
			text::add_to_substitution_map(map, text::variable::cost, text::money{d * p});
			auto box = text::open_layout_box(contents, 0);
			text::add_key_name_text_to_box(state, contents, box, "bramo_spending_commodity", map);
			contents.close_box(box);
		}
	};
	switch(kind->category) {
	case bc::poor_tax:
	case bc::middle_tax:
	case bc::rich_tax: explain({nmod::tax_efficiency, nmod::min_tax, nmod::max_tax}); break;
	case bc::social_spending: explain({nmod::min_social_spending, nmod::max_social_spending}); break;
	case bc::military: explain({nmod::min_military_spending, nmod::max_military_spending}); break;
	case bc::tariffs: explain({nmod::tariff_efficiency_modifier, nmod::min_tariff, nmod::max_tariff}); break;
	case bc::land_spending: goods([&](dcon::commodity_id g) { return c.nation.army_demand.get(n, g); }); break;
	case bc::naval_spending: goods([&](dcon::commodity_id g) { return c.nation.navy_demand.get(n, g); }); break;
	case bc::construction_spending: {
		// What the constructions take a day now, at today's satisfaction: a new one shows at once.
		std::vector<float> amounts;
		economy::construction_goods_per_day(state, n, amounts);
		auto const amount_of = [&](dcon::commodity_id g) { return amounts[size_t(g.index())]; };
		bool any = false;
		for(auto g : c.commodity_range())
			any = any || (g.index() != 0 && amount_of(g) > 0.0f);
		if(any) {
			text::add_key_name_line(state, contents, "bramo_spending_total", 0);
			goods(amount_of);
		}
		break;
	}
	case bc::domestic_investment: {
		auto const& cd = state.culture_definitions;
		float const people = people_of(state, n, cd.capitalists) + people_of(state, n, cd.rgo_owner);
		float const needs = cd.capitalists ? c.nation.luxury_needs_costs.get(n, cd.capitalists) : 0.0f;
		text::add_line_with_variable(state, contents, "domestic_investment_pops", text::variable::x,
			text::large_number{narrowing::saturate(people, INT64_MIN, INT64_MAX)});
		text::add_line_with_variable(state, contents, "domestic_investment_needs", text::variable::x, text::money{needs});
		break;
	}
	default: break;
	}
}

// ---- money lines ----

namespace {

// A line's signs by category: +1 for each added, -1 for each subtracted, 0 for the others.
constexpr std::array<int8_t, budget_category_count> signs(std::initializer_list<bc> added,
	std::initializer_list<bc> subtracted = {}) {
	std::array<int8_t, budget_category_count> out{};
	for(auto const c : added)
		out[size_t(c)] = 1;
	for(auto const c : subtracted)
		out[size_t(c)] = -1;
	return out;
}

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

budget_line_kind const* line_kind_of(std::string_view name) noexcept {
	for(auto const& k : line_kinds)
		if(k.name == name)
			return &k;
	return nullptr;
}

// The tooltip's key of a term by its sign; empty for none.
std::string_view term_key(int32_t category, bool positive) noexcept {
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

float budget_scaled_text::sum() const noexcept {
	float s = 0.0f;
	for(int32_t i = 0; i < budget_category_count; ++i)
		s += values[size_t(i)] * scales[size_t(i)];
	// 0 - s: an expense line of nothing shows 0, not -0.
	return kind && kind->expense ? 0.0f - s : s;
}

void budget_scaled_text::recompute(sys::state& state) {
	float const s = sum();
	color = s < 0.0f ? text::text_colour::dark_red : s > 0.0f ? text::text_colour::dark_green : text::text_colour::black;
	set_text(state, text::format_money(s));
}

void budget_scaled_text::on_update(sys::state& state) {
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
	if(c < scales.size()) {
		scales[c] = change->scale;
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
	auto line = [&](std::string_view key, float value) {
		if(!key.empty())
			text::add_key_name_text_with_variable_to_box(state, contents, box, key, text::variable::value, text::money{value});
		text::add_line_break_to_box(state, contents, box);
	};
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
	if(total != 0.0f)
		line("bramo_budget_scaled_net", total);
	contents.close_box(box);
}

// ---- single texts ----

void budget_tariff_percent_text::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	float const tariff = valid_nation(state, n) ? float(state.container.nation.tariffs[n]) : 0.0f;
	set_text(state, text::format_float(tariff, 2) + "%");
}
message_result budget_tariff_percent_text::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* change = payload.get<budget_scale_change>(); change && change->category == bc::tariffs)
		set_text(state, text::format_percentage(change->scale, 2));
	return message_result::unseen;
}

void domestic_investment_value_text::on_update(sys::state& state) {
	// What the day pays at the stored setting: in proportion to it.
	set_text(state, text::format_money(budget_term(state, state.local_player_nation, bc::domestic_investment) *
		float(valid_nation(state, state.local_player_nation)
			? state.container.nation.domestic_investment_spending[state.local_player_nation] : 0) / 100.0f));
}

void overseas_maintenance_value_text::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	float const v = valid_nation(state, n)
		? economy::estimate_overseas_penalty_spending(state, n) * float(state.container.nation.overseas_spending[n]) / 100.0f
		: 0.0f;
	set_text(state, text::format_money(v));
}

void gold_income_text::on_update(sys::state& state) {
	set_text(state, text::format_money(budget_term(state, state.local_player_nation, bc::gold_income)));
}

void subsidies_text::on_update(sys::state& state) {
	set_text(state, text::format_money(budget_term(state, state.local_player_nation, bc::subsidies)));
}

namespace {
struct diplomatic_parts {
	float subsidies = 0.0f;
	float reparations = 0.0f;
};
diplomatic_parts diplomatic_parts_of(sys::state const& state, dcon::nation_id n) {
	if(!valid_nation(state, n))
		return {};
	return {economy::estimate_war_subsidies_income(state, n) - economy::estimate_war_subsidies_spending(state, n),
		economy::estimate_reparations_income(state, n) - economy::estimate_reparations_spending(state, n)};
}
} // namespace

void diplomatic_balance_text::on_update(sys::state& state) {
	auto const p = diplomatic_parts_of(state, state.local_player_nation);
	set_text(state, text::format_money(p.subsidies + p.reparations));
}
tooltip_behavior diplomatic_balance_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void diplomatic_balance_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = diplomatic_parts_of(state, query_up<dcon::nation_id>(state, parent));
	auto line = [&](std::string_view key, float value) {
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val, text::fp_one_place{value});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, key, map);
		contents.close_box(box);
	};
	if(p.subsidies > 0.0f)
		line("warsubsidies_income", p.subsidies);
	else if(p.subsidies < 0.0f)
		line("warsubsidies_expense", p.subsidies);
	if(p.reparations > 0.0f)
		line("warindemnities_income", p.reparations);
	else if(p.reparations < 0.0f)
		line("warindemnities_expense", p.reparations);
}

namespace {
text::percentage whole_percent(float fraction) {
	return text::percentage{fraction};
}
} // namespace

void administrative_efficiency_text::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	float const e = valid_nation(state, n) ? state.container.nation.administrative_efficiency[n] : 0.0f;
	set_text(state, text::format_percentage(e, 2));
}
tooltip_behavior administrative_efficiency_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void administrative_efficiency_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto paragraph = [&](std::string_view key, text::substitution_map const& map) {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, key, map);
		contents.close_box(box);
	};
	{
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val,
			whole_percent(1.0f + nations::national_modifier(state, n, nmod::administrative_efficiency)));
		paragraph("admin_explain_1", map);
	}
	active_modifiers_description(state, contents, n, 15, uint32_t(nmod::administrative_efficiency), false);
	{
		float const population = c.nation.non_colonial_population[n];
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val,
			whole_percent(population > 0.0f ? c.nation.non_colonial_bureaucrats[n] / population : 0.0f));
		paragraph("admin_explain_2", map);
	}
	{
		float multipliers = 0.0f;
		for(auto issue : state.culture_definitions.social_issues) {
			auto const option = c.nation.issues.get(n, issue);
			if(option)
				multipliers += c.issue_option.administrative_multiplier[option];
		}
		float const m = state.defines.max_bureaucracy_percentage;
		float const k = state.defines.bureaucracy_percentage_increment * multipliers;
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val, whole_percent(m + k));
		text::add_to_substitution_map(map, text::variable::x, whole_percent(m));
		text::add_to_substitution_map(map, text::variable::y, whole_percent(k));
		paragraph("admin_explain_3", map);
	}
}

// ---- pop lists and needs charts ----

namespace {

// Calls f(pop) for every pop living in a province the nation owns.
template<typename F>
void for_each_owned_pop(sys::state const& state, dcon::nation_id n, F&& f) {
	auto const& c = state.container;
	for(auto owned : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(owned);
		for(auto located : c.pop_location_of_province(p))
			f(dcon::pop_id(located));
	}
}

constexpr budget_pop_list_kind pop_list_kinds[] = {
	{"tax_0_pops", 0, 0, "pop_listitem"},
	{"tax_1_pops", 1, 0, "pop_listitem"},
	{"tax_2_pops", 2, 0, "pop_listitem"},
	{"exp_0_pops", -1, 3, "pop_listitem_small"},
	{"exp_1_pops", -1, 1, "pop_listitem_small"},
	{"exp_3_pops", -1, 2, "pop_listitem"},
};

budget_pop_list_kind const* pop_list_kind_of(std::string_view name) noexcept {
	for(auto const& k : pop_list_kinds)
		if(k.name == name)
			return &k;
	return nullptr;
}

} // namespace

strata_needs count_strata_needs(sys::state const& state, dcon::nation_id n, dcon::pop_type_id t) {
	strata_needs out;
	if(!valid_nation(state, n) || !t)
		return out;
	auto const& c = state.container;
	for_each_owned_pop(state, n, [&](dcon::pop_id pop) {
		if(c.pop.poptype[pop] != t)
			return;
		float const size = c.pop.size[pop];
		out.total += size;
		size_t const bucket = c.pop.luxury_needs_satisfaction[pop] > 0.95f ? 4
			: c.pop.everyday_needs_satisfaction[pop] > 0.95f               ? 3
			: c.pop.life_needs_satisfaction[pop] > 0.95f                   ? 2
			: c.pop.life_needs_satisfaction[pop] > 0.01f                   ? 1
																																		: 0;
		out.buckets[bucket] += size;
	});
	return out;
}

void budget_pop_icon::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	disabled = !valid_nation(state, n) || !type || !(people_of(state, n, type) >= 1.0f);
}
tooltip_behavior budget_pop_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void budget_pop_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!type)
		return;
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	auto const counted = count_strata_needs(state, n, type);
	auto paragraph = [&](auto&& write) {
		auto box = text::open_layout_box(contents, 0);
		write(box);
		contents.close_box(box);
	};
	auto empty_line = [&] { paragraph([&](text::layout_box& box) { text::add_blank_line(state, contents, box); }); };
	paragraph([&](text::layout_box& box) {
		text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, c.pop_type.name[type]),
			text::text_colour::white);
	});
	if(!(counted.total > 0.0f)) {
		empty_line();
		text::add_key_name_line(state, contents, "no_pops_of_type", 0);
		return;
	}
	static constexpr int32_t strata_rows[] = {demographics::poor_total, demographics::middle_total, demographics::rich_total};
	uint8_t const strata = c.pop_type.strata[type];
	float const m = valid_nation(state, n) && strata < 3 ? c.nation.demographics.get(n, demographics::key(strata_rows[strata])) : 0.0f;
	paragraph([&](text::layout_box& box) {
		text::add_key_name_text_with_variable_to_box(state, contents, box, "percent_of_pop_strata", text::variable::val,
			text::percentage{counted.total / m});
		text::add_string_to_box(state, contents, box,
			" (" + text::format_large_number(narrowing::saturate(m, INT64_MIN, INT64_MAX)) + ")", text::text_colour::white);
	});
	empty_line();
	static constexpr std::string_view types[] = {"no_need", "some_life_needs", "life_needs", "everyday_needs", "luxury_needs"};
	for(size_t i = 0; i < 5; ++i) {
		auto const share = text::format_percent_value(counted.buckets[i] / counted.total, 1);
		auto const kind = text::key_name_to_plain_string(state, types[i]);
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val, std::string_view(share));
		text::add_to_substitution_map(map, text::variable::type, std::string_view(kind));
		paragraph([&](text::layout_box& box) {
			text::add_key_name_text_to_box(state, contents, box, i == 0 ? "budget_strata_no_need" : "budget_strata_need", map);
		});
	}
}

namespace {
constexpr child_row<budget_pop_row> pop_row_children[] = {
	{"pop", &kept_child<budget_pop_row, budget_pop_icon, &budget_pop_row::icon>},
};
static_assert(child_names_unique(pop_row_children));
} // namespace

owned_element budget_pop_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<budget_pop_row>(pop_row_children, *this, state, name, id);
}
message_result budget_pop_row::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* fresh = payload.get<new_row_content<dcon::pop_type_id>>()) {
		if(icon) {
			icon->type = fresh->item;
			uint8_t const sprite = fresh->item ? state.container.pop_type.sprite[fresh->item] : uint8_t(0);
			// A sprite of 0 names no frame: the first one.
			icon->frame = sprite > 0 ? int32_t(sprite) - 1 : 0;
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

std::string_view budget_pop_list::subelement_name(sys::state&) {
	return kind ? kind->row : std::string_view("pop_listitem");
}
void budget_pop_list::update_subelement(sys::state& state, budget_pop_row& sub, dcon::pop_type_id const& item) {
	update_subelement_by_content(state, sub, item);
}
void budget_pop_list::fill(sys::state& state) {
	contents.clear();
	auto const& c = state.container;
	if(kind) {
		for(auto t : c.pop_type_range()) {
			bool const listed = kind->strata >= 0 ? c.pop_type.strata[t] == uint8_t(kind->strata)
				: c.pop_type.life_needs_income_type[t] == kind->income_type ||
					c.pop_type.everyday_needs_income_type[t] == kind->income_type ||
					c.pop_type.luxury_needs_income_type[t] == kind->income_type;
			if(listed)
				contents.push_back(t);
		}
	}
	update_subelements(state);
}

strata_chart_values strata_chart(sys::state const& state, dcon::nation_id n, uint8_t strata) {
	strata_chart_values out;
	auto const& c = state.container;
	constexpr int32_t groups = strata_chart_points / ve::vector_size;
	// Level i holds the pops whose average satisfaction is at least i / 32 + 0.01.
	ve::fp_vector thresholds[groups];
	for(int32_t g = 0; g < groups; ++g)
		for(int32_t j = 0; j < ve::vector_size; ++j)
			thresholds[g].set(j, float(g * ve::vector_size + j) / float(strata_chart_points) + 0.01f);
	// Which pop types count, by raw id (0, no type, never does).
	std::array<bool, 256> counted{};
	for(auto t : c.pop_type_range())
		counted[t.value] = c.pop_type.strata[t] == strata;
	ve::fp_vector levels[groups];
	// Lane 0: the sizes (the total, in pop order). Lane 1: minus each pop's product a x size times the
	// count of levels it reaches. One register, so that the walk's adds chain through registers alone.
	ve::fp_vector sums;
	// One walk. A pop is added to every level it reaches and +0 to the others: the levels start at +0
	// and no sum of sizes becomes -0, so an added +0 changes no bit, and each level gets the same adds
	// in the same order as a pass per level would give.
	auto const add = [&](dcon::pop_id pop) {
		if(!counted[c.pop.poptype[pop].value])
			return;
		float const size = c.pop.size[pop];
		float const a =
			(c.pop.life_needs_satisfaction[pop] + c.pop.everyday_needs_satisfaction[pop] + c.pop.luxury_needs_satisfaction[pop]) / 3.0f;
		ve::fp_vector const av(a);
		ve::fp_vector const sv(size);
		// Each lane counts -1 for every level it reached.
		__m128i minus_reached = _mm_setzero_si128();
		for(int32_t g = 0; g < groups; ++g) {
			auto const reached = av >= thresholds[g];
			levels[g] += ve::fp_vector(_mm_and_ps(_mm_castsi128_ps(reached.v), sv.v));
			minus_reached = _mm_add_epi32(minus_reached, reached.v);
		}
		minus_reached = _mm_add_epi32(minus_reached, _mm_shuffle_epi32(minus_reached, _MM_SHUFFLE(1, 0, 3, 2)));
		minus_reached = _mm_add_epi32(minus_reached, _mm_shuffle_epi32(minus_reached, _MM_SHUFFLE(2, 3, 0, 1)));
		// A pop reaching no level adds +0 (its product may be infinite): lane 0 of the first levels' test.
		__m128 const product = _mm_and_ps(_mm_castsi128_ps((av >= thresholds[0]).v),
			_mm_mul_ps(_mm_cvtepi32_ps(minus_reached), _mm_mul_ps(av.v, sv.v)));
		sums += ve::fp_vector(_mm_unpacklo_ps(sv.v, product));
	};
	if(valid_nation(state, n))
		for_each_owned_pop(state, n, add);
	out.total = sums[0];
	// The sizes counted into the levels, summed level by level, and the products: they set the colour
	// only, so their last bits may differ from one running sum over the passes.
	float sizes = 0.0f;
	for(int32_t g = 0; g < groups; ++g) {
		for(int32_t j = 0; j < ve::vector_size; ++j) {
			out.levels[size_t(g * ve::vector_size + j)] = levels[g][j];
			sizes += levels[g][j];
		}
	}
	float const product_sum = -sums[1];
	float const d = product_sum / (sizes + 0.0001f);
	out.colour = ogl::color3{1.0f - d / 2.0f, std::sqrt(d), 0.8f * std::sqrt(d)};
	return out;
}

void strata_needs_chart::on_create(sys::state& state) {
	base_data.position_x = int16_t(std::max(int32_t(base_data.position_x) - 25, int32_t(INT16_MIN)));
	base_data.size_x = int16_t(std::min(int32_t(base_data.size_x) * 2, int32_t(INT16_MAX)));
	base_data.size_y = int16_t(std::min(int32_t(base_data.size_y) * 2, int32_t(INT16_MAX)));
	line_graph::on_create(state);
	has_color = true;
}
void strata_needs_chart::on_update(sys::state& state) {
	if(!parent)
		return;
	auto const values = strata_chart(state, state.local_player_nation, strata);
	color = state.user_settings.color_blind_mode == 4 ? ogl::color3{0.0f, 0.0f, 0.0f} : values.colour;
	set_data_points_in_range(values.levels, 0.0f, values.total);
}

// ---- debt ----

namespace {

float debt_of(sys::state const& state, dcon::nation_id n) {
	float const t = valid_nation(state, n) ? state.container.nation.stockpiles.get(n, economy::money) : 0.0f;
	return t < 0.0f ? -t : 0.0f;
}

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
	float const amount = incomes * (1.0f + nations::national_modifier(state, n, nmod::max_loan_modifier));
	return amount > 0.0f ? amount : 0.0f;
}

void select_lenders(sys::state const& state, dcon::nation_id n, std::vector<lender_weight>& out) {
	out.clear();
	float const debt = debt_of(state, n);
	if(!(debt > 0.0f))
		return;
	size_t const wanted = debt <= 1000.0f ? 1 : debt <= 2000.0f ? 2 : debt <= 4000.0f ? 4 : 7;
	float weight = 10.0f;
	for(auto const lender : state.nations_by_rank) {
		// The ranking keeps its slots: the live nations end at the first empty one.
		if(!lender || out.size() >= wanted)
			break;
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
	if(is_bankrupt(state, n)) {
		text::add_line_with_variable(state, contents, "bramo_currently_bankrupt", text::variable::x,
			state.container.nation.bankrupt_until[n]);
		return;
	}
	float const most = max_loan_amount(state, n);
	if(!(most > 0.0f)) {
		text::add_key_name_line(state, contents, "bramo_no_loans_possible", 0);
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
	for(auto const& l : lenders)
		items.push_back(debt_share{l.lender, debt * l.weight / total});
	update_rows(state);
}

void debt_piechart::on_update(sys::state& state) {
	entries.clear();
	std::vector<lender_weight> lenders;
	select_lenders(state, state.local_player_nation, lenders);
	for(auto const& l : lenders)
		entries.push_back(entry{l.weight, l.lender, 0});
	update_chart(state);
}

// ---- the loan dialogs and the yes/no buttons ----

void send_bool_up(element& button, sys::state& state, bool value) {
	(void)send_up(button.parent, state, value);
}
void yes_button::button_action(sys::state& state) {
	send_bool_up(*this, state, true);
}
void no_button::button_action(sys::state& state) {
	send_bool_up(*this, state, false);
}

namespace {
constexpr child_row<loan_dialog> loan_children[] = {
	{"bg", &child_of<loan_dialog, image>},
	{"take_loan_label", &child_of<loan_dialog, simple_text>},
	{"repay_loan_label", &child_of<loan_dialog, simple_text>},
	{"ok", &child_of<loan_dialog, button>},
	{"cancel", &child_of<loan_dialog, generic_close_button>},
	{"money_value", &child_of<loan_dialog, simple_text>},
};
static_assert(child_names_unique(loan_children));
} // namespace

owned_element loan_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<loan_dialog>(loan_children, *this, state, name, id);
}

// ---- the window ----

owned_element make_budget_window(sys::state& state, element_definition_id definition) {
	return make_element<budget_window>(state, definition);
}

message_result budget_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	if(auto const* take = payload.get<bool>()) {
		if(auto* dialog = *take ? take_loan : repay_loan) {
			dialog->set_visible(state, true);
			move_child_to_front(dialog);
		}
		return message_result::consumed;
	}
	if(payload.holds<budget_scale_change>()) {
		(void)dispatch_broadcast(state, payload);
		return message_result::unseen;
	}
	return message_result::unseen;
}

namespace {

template<typename T>
owned_element invisible(budget_window&, sys::state& state, element_definition_id id) {
	return make_element<T>(state, id);
}

template<uint8_t Strata>
owned_element strata_chart_child(budget_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<strata_needs_chart>(state, id);
	if(made)
		made->strata = Strata;
	return made;
}

owned_element tariff_percent(budget_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<budget_tariff_percent_text>(state, id);
	if(made)
		made->base_data.position_x = int16_t(std::min(int32_t(made->base_data.position_x) + 10, int32_t(INT16_MAX)));
	return made;
}

constexpr child_row<budget_window> window_children[] = {
	{"main_bg", &child_of<budget_window, image>},
	{"bg_budget", &child_of<budget_window, image>},
	{"close_button", &child_of<budget_window, generic_close_button>},
	{"domestic_investment_value", &child_of<budget_window, domestic_investment_value_text>},
	{"overseas_maintenance_value", &child_of<budget_window, overseas_maintenance_value_text>},
	{"tariffs_percent", &tariff_percent},
	{"total_funds_val", &child_of<budget_window, nation_treasury_text>},
	{"national_bank_val", &child_of<budget_window, zero_money_text>},
	{"debt_val", &child_of<budget_window, nation_debt_text>},
	{"interest_val", &child_of<budget_window, nation_interest_text>},
	{"gold_inc", &child_of<budget_window, gold_income_text>},
	{"admin_efficiency", &child_of<budget_window, administrative_efficiency_text>},
	{"ind_sub_val", &child_of<budget_window, subsidies_text>},
	{"diplomatic_balance", &child_of<budget_window, diplomatic_balance_text>},
	{"tariff_mid", &invisible<invisible_element>},
	{"tab_takenloans", &invisible<invisible_element>},
	{"tab_givenloans", &invisible<invisible_element>},
	{"givenloans_text", &invisible<invisible_element>},
	{"take_loan", &invisible<invisible_element>},
	{"repay_loan", &invisible<invisible_element>},
	{"gunboat_alert", &invisible<invisible_element>},
	{"overlay_0", &invisible<invisible_element>},
	{"overlay_1", &invisible<invisible_element>},
	{"overlay_2", &invisible<invisible_element>},
	{"debt_checkbox", &child_of<budget_window, debt_checkbox>},
	{"debt_listbox", &child_of<budget_window, debt_listbox>},
	{"chart_debt", &child_of<budget_window, debt_piechart>},
	{"chart_0", &strata_chart_child<0>},
	{"chart_1", &strata_chart_child<1>},
	{"chart_2", &strata_chart_child<2>},
};
static_assert(child_names_unique(window_children));

} // namespace

owned_element budget_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<budget_window>(window_children, *this, state, name, id))
		return made;
	if(auto const* k = budget_slider_kind_of(name)) {
		// The kind is known before the scrollbar's creation sets its range from the definition.
		auto slider = make_element<budget_slider>(state, id);
		if(slider)
			slider->kind = k;
		return slider;
	}
	if(auto const* k = pop_list_kind_of(name)) {
		auto list = make_element<budget_pop_list>(state, id);
		if(list) {
			list->kind = k;
			list->fill(state);
		}
		return list;
	}
	if(auto const* k = line_kind_of(name)) {
		auto line = make_element<budget_scaled_text>(state, id);
		if(line)
			line->kind = k;
		return line;
	}
	return nullptr;
}

void budget_window::on_create(sys::state& state) {
	window::on_create(state);
	auto dialog = [&](std::string_view name) -> loan_dialog* {
		auto made = make_element_by_name<loan_dialog>(state, name);
		if(!made) {
			report_missing_definition(state, name);
			return nullptr;
		}
		auto* kept = made.get();
		made->base_data.position_y = int16_t(std::max(int32_t(made->base_data.position_y) - 66, int32_t(INT16_MIN)));
		made->set_visible(state, false);
		add_child_to_front(std::move(made));
		return kept;
	};
	take_loan = dialog("take_loan_window");
	repay_loan = dialog("repay_loan_window");
	set_visible(state, false);
}

} // namespace ui
