// The budget window's single texts: tariff, investment, maintenance, gold, subsidies, diplomatic balance
// and administrative efficiency.
#include "gui/windows/budget/budget_window.hpp"

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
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

// The stored byte is already in percent, so the sign is appended by hand. format_percentage, used
// for the broadcast below, expects a fraction.
void budget_tariff_percent_text::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	float const tariff = valid_nation(state, n) ? float(state.container.nation.tariffs[n]) : 0.0f;
	set_text(state, text::format_float(tariff, 2) + "%");
}
// Lets the text follow the tariff slider while it is dragged, before anything is stored. The next
// on_update returns to the nation's setting.
message_result budget_tariff_percent_text::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* change = payload.get<budget_scale_change>(); change && change->category == bc::tariffs)
		set_text(state, text::format_percentage(change->scale, 2));
	// Reported as unseen even when the change was used, since the same broadcast is meant for the
	// money lines as well.
	return message_result::unseen;
}

// budget_term takes this estimate at 100 percent, so multiplying by the setting here counts it
// exactly once: 500 at a setting of 40 shows 200. The text handles no broadcast and so changes
// with an update, not with the moving slider.
void domestic_investment_value_text::on_update(sys::state& state) {
	// What the day pays at the stored setting: in proportion to it.
	set_text(state, text::format_money(budget_term(state, state.local_player_nation, bc::domestic_investment) *
		float(valid_nation(state, state.local_player_nation)
			? state.container.nation.domestic_investment_spending[state.local_player_nation] : 0) / 100.0f));
}

// Scaled in the same way from the full figure. The nation is checked here because its setting is
// read directly, and the id must be valid for that.
void overseas_maintenance_value_text::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	float const v = valid_nation(state, n)
		? economy::estimate_overseas_penalty_spending(state, n) * float(state.container.nation.overseas_spending[n]) / 100.0f
		: 0.0f;
	set_text(state, text::format_money(v));
}

// Gold income has no slider, so the term is shown unscaled; an invalid nation shows as zero money,
// through budget_term.
void gold_income_text::on_update(sys::state& state) {
	set_text(state, text::format_money(budget_term(state, state.local_player_nation, bc::gold_income)));
}

void subsidies_text::on_update(sys::state& state) {
	set_text(state, text::format_money(budget_term(state, state.local_player_nation, bc::subsidies)));
}

namespace {
// The two balances are kept apart because the tooltip names each one, while the text shows only
// their sum.
struct diplomatic_parts {
	float subsidies = 0.0f;
	float reparations = 0.0f;
};
// Uses the same four estimates as the diplomatic_balance term of budget_term. The two places must
// change together, or this text and the money lines would disagree.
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
// Explains the net figure by its parts, which may cancel out: subsidies of 20 and reparations of
// -20 show 0 in the text but two lines here.
void diplomatic_balance_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = diplomatic_parts_of(state, query_up<dcon::nation_id>(state, parent));
	auto line = [&](std::string_view key, float value) {
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val, text::fp_one_place{value});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, key, map);
		contents.close_box(box);
	};
	// The sign chooses between the income and the expense wording, and a part of exactly zero gets
	// no line. The value keeps its sign, so an expense of 12 is passed on as -12.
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
// Takes a fraction, such as bureaucrats over population, and not a number already in percent.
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
// Builds three paragraphs in turn: the efficiency modifier with its sources, the share of
// bureaucrats the nation has, and the share given by the defines and its social reforms.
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
		// The modifier is an addition to a base of one, so a sum of 0.15 is shown as 115 percent.
		text::add_to_substitution_map(map, text::variable::val,
			whole_percent(1.0f + nations::national_modifier(state, n, nmod::administrative_efficiency)));
		paragraph("admin_explain_1", map);
	}
	// Stands directly after the first paragraph so that the sources are read beneath the total
	// they add up to.
	active_modifiers_description(state, contents, n, 15, uint32_t(nmod::administrative_efficiency), false);
	{
		// Both figures leave out the colonies. A nation without non-colonial people gets a share
		// of 0 instead of a division by zero.
		float const population = c.nation.non_colonial_population[n];
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val,
			whole_percent(population > 0.0f ? c.nation.non_colonial_bureaucrats[n] / population : 0.0f));
		paragraph("admin_explain_2", map);
	}
	{
		// Adds up the administrative multipliers of the options in force. An issue without an
		// option is skipped, as its empty id must not be used as an index.
		float multipliers = 0.0f;
		for(auto issue : state.culture_definitions.social_issues) {
			auto const option = c.nation.issues.get(n, issue);
			if(option)
				multipliers += c.issue_option.administrative_multiplier[option];
		}
		// The base share and the part added by reforms are shown separately as well as summed.
		// With a base of 0.01, an increment of 0.001 and multipliers adding up to 5, k is 0.005
		// and the total 1.5 percent.
		float const m = state.defines.max_bureaucracy_percentage;
		float const k = state.defines.bureaucracy_percentage_increment * multipliers;
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::val, whole_percent(m + k));
		text::add_to_substitution_map(map, text::variable::x, whole_percent(m));
		text::add_to_substitution_map(map, text::variable::y, whole_percent(k));
		paragraph("admin_explain_3", map);
	}
}

} // namespace ui
