// The budget window's sliders of taxes, tariff and spending: their kinds, limits, thumbs and posts.
#include "gui/windows/budget/budget_window.hpp"

#include <algorithm>
#include <vector>

#include "commands/province_commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/narrowing.hpp"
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

using bsd = command::budget_settings_data;

using nation_columns = decltype(dcon::data_container::nation);

// A nation's byte of one budget setting.
template<auto column>
int8_t setting(sys::state const& state, dcon::nation_id n) {
	// The column is a template argument, so each table row can hold a plain function pointer to
	// its own instance, and reading a setting needs no switch over the kinds.
	return (state.container.nation.*column)[n];
}

// In each row the command byte and the reader must name the same setting: post writes through the
// first and current_setting reads through the second, so a mismatch would send one setting while
// the thumb shows another. The modifier ids are narrowed to uint8_t, so an id above 255 would lose
// its high bits. Rows with limited false carry 0, 0 as fillers that limits() returns before
// reading.
constexpr budget_slider_kind slider_kinds[] = {
	{"tax_0_slider", &bsd::poor_tax, &setting<&nation_columns::poor_tax>, bc::poor_tax,
		true, uint8_t(nmod::min_tax), uint8_t(nmod::max_tax), false},
	{"tax_1_slider", &bsd::middle_tax, &setting<&nation_columns::middle_tax>, bc::middle_tax,
		true, uint8_t(nmod::min_tax), uint8_t(nmod::max_tax), false},
	{"tax_2_slider", &bsd::rich_tax, &setting<&nation_columns::rich_tax>, bc::rich_tax,
		true, uint8_t(nmod::min_tax), uint8_t(nmod::max_tax), false},
	{"land_stockpile_slider", &bsd::land_spending, &setting<&nation_columns::land_spending>, bc::land_spending,
		false, 0, 0, false},
	{"naval_stockpile_slider", &bsd::naval_spending, &setting<&nation_columns::naval_spending>, bc::naval_spending,
		false, 0, 0, false},
	{"projects_stockpile_slider", &bsd::construction_spending, &setting<&nation_columns::construction_spending>, bc::construction_spending,
		false, 0, 0, false},
	{"exp_0_slider", &bsd::education_spending, &setting<&nation_columns::education_spending>, bc::education,
		false, 0, 0, false},
	{"exp_1_slider", &bsd::administrative_spending, &setting<&nation_columns::administrative_spending>, bc::administration,
		false, 0, 0, false},
	{"exp_2_slider", &bsd::social_spending, &setting<&nation_columns::social_spending>, bc::social_spending,
		true, uint8_t(nmod::min_social_spending), uint8_t(nmod::max_social_spending), false},
	{"exp_3_slider", &bsd::military_spending, &setting<&nation_columns::military_spending>, bc::military,
		true, uint8_t(nmod::min_military_spending), uint8_t(nmod::max_military_spending), false},
	{"tariff_slider", &bsd::tariffs, &setting<&nation_columns::tariffs>, bc::tariffs,
		true, uint8_t(nmod::min_tariff), uint8_t(nmod::max_tariff), true},
	{"domestic_investment_slider", &bsd::domestic_investment_spending, &setting<&nation_columns::domestic_investment_spending>, bc::domestic_investment,
		true, uint8_t(nmod::min_domestic_investment), uint8_t(nmod::max_domestic_investment), false},
	{"overseas_maintenance_slider", &bsd::overseas_spending, &setting<&nation_columns::overseas_spending>, bc::overseas_maintenance,
		false, 0, 0, false},
};

// A scale of zero or less counts as 1, which keeps shown_value from dividing by zero. on_update
// multiplies by the same step, so the two conversions undo each other: with a step of 10, a
// setting of 45 becomes raw 450, and 450 / 10 is 45 again.
int32_t usable_step(int32_t scale) noexcept {
	return scale > 0 ? scale : 1;
}

} // namespace

budget_slider_kind const* budget_slider_kind_of(std::string_view name) noexcept {
	return kind_named(slider_kinds, name);
}

// Falls back to 0 without a kind or a valid player nation, so on_update can place the thumb
// without a check of its own. The byte is signed and stays so when widened, which the tariff needs
// for values below zero.
int32_t budget_slider::current_setting(sys::state const& state) const {
	auto const n = state.local_player_nation;
	return kind && valid_nation(state, n) ? int32_t(kind->setting(state, n)) : 0;
}

// Integer division drops the part of a step and rounds toward zero: with a step of 10, raw 457
// shows 45 and raw -457 shows -45.
int32_t budget_slider::shown_value() const noexcept {
	return raw_value / usable_step(scale);
}

// On false the two outputs are left untouched, so a caller may use them only after true.
bool budget_slider::limits(sys::state const& state, int32_t& lower, int32_t& upper) const {
	auto const n = state.local_player_nation;
	if(!kind || !kind->limited || !valid_nation(state, n))
		return false;
	// The modifiers are fractions while the slider works in whole percents, so a minimum of 0.25
	// becomes a lower limit of 25.
	float const min = nations::national_modifier(state, n, sys::national_mod_offsets(kind->min_value));
	float const max = nations::national_modifier(state, n, sys::national_mod_offsets(kind->max_value));
	// Modifier sums from the game's files: a value that is no number counts as 0.
	lower = narrowing::to_int32(min * 100.0f);
	upper = narrowing::to_int32(max * 100.0f);
	// For the kinds other than the tariff, a maximum of zero or less counts as no cap and becomes
	// 100; otherwise a nation without such a modifier could not move the slider at all. The tariff
	// keeps its zero as a real limit.
	if(!kind->tariff && upper <= 0)
		upper = 100;
	// Raising upper to lower comes before the clamps, because clamping both to the same range
	// keeps their order. With lower 120 and upper 50, upper first becomes 120 and both end at 100;
	// std::clamp or a scrollbar given a reversed pair would have no valid range.
	upper = std::max(upper, lower);
	lower = std::clamp(lower, 0, 100);
	upper = std::clamp(upper, 0, 100);
	return true;
}

// Brings the slider in line with the nation: first the limits, then the thumb, then a report of
// its scale to the other children of the parent. The report goes out on each update, moved or not,
// since the money lines start from a scale of 1 and would otherwise show full spending.
void budget_slider::on_update(sys::state& state) {
	if(!kind)
		return;
	if(int32_t lower = 0, upper = 0; limits(state, lower, upper))
		change_settings(state, scrollbar_settings{0, 100, lower, upper, true});
	int32_t v = 0;
	// During a drag the nation still has the old setting, and writing it back would pull the thumb
	// from under the mouse. The thumb's own value is reported instead, so the preview also
	// survives an update in mid-drag.
	if(slider && state.ui_data.drag_target == slider) {
		v = shown_value();
	} else {
		v = current_setting(state);
		// The thumb stands at the setting in the slider's own steps.
		update_raw_value(state, v * usable_step(scale));
	}
	// The scale is a fraction of the full setting: a setting of 45 is sent as 0.45, by which a
	// listener multiplies its budget_term.
	if(parent) {
		typed_payload change(budget_scale_change{kind->category, float(v) / 100.0f});
		(void)parent->dispatch_broadcast(state, change);
	}
}

// The change goes up to budget_window::on_message, which broadcasts it down to the lines and
// texts. The value argument is ignored, because shown_value already gives the position in the
// slider's own steps.
void budget_slider::on_value_change(sys::state& state, int32_t) {
	if(!kind)
		return;
	(void)send_up(parent, state, budget_scale_change{kind->category, float(shown_value()) / 100.0f});
	// A drag passes through many values, so each one is only previewed and on_drag_end posts the
	// last. A change without a drag has no such end and is posted at once.
	if(slider && state.ui_data.drag_target == slider)
		return;
	post(state);
}

void budget_slider::on_drag_end(sys::state& state) {
	post(state);
}

// Shared by the end of a drag and by single changes, so both send the same clamped value. Nothing
// is changed in the state here; the thumb follows the stored setting at a later update.
void budget_slider::post(sys::state& state) {
	auto const n = state.local_player_nation;
	if(!kind || !valid_nation(state, n))
		return;
	// Only this slider's byte is written, through the member pointer of its kind; the others stay
	// as the command's own initialisation leaves them. The clamp to at most -100..100 also makes
	// the cast to int8_t lossless.
	command::budget_settings_data data;
	// Never a byte outside the setting's range, whatever range the GUI file gives the slider.
	data.*(kind->byte) = int8_t(std::clamp(shown_value(), kind->tariff ? -100 : 0, 100));
	command::post::change_budget_settings(state, n, data);
}

tooltip_behavior budget_slider::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

// Starts with the percentage the thumb shows, then adds what explains the term: modifier sources,
// goods bought or investors. Education and administration have no case of their own and get the
// percentage alone.
void budget_slider::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!kind || kind->category == bc::overseas_maintenance)
		return;
	// The nation is asked of the parents, and budget_window::on_message answers with the player's.
	// The percentage line needs no nation and is therefore written before the validity check.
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
	// Writes one line for each commodity with a demand, taking the demand as a callable so that
	// army, navy and construction share the layout. A demand of 2.5 at a price of 4 gives a cost
	// of 10. Commodity index 0 is passed over.
	auto goods = [&](auto const& demand_of) {
		for(auto g : c.commodity_range()) {
			if(g.index() == 0)
				continue;
			float const d = demand_of(g);
			// Written as a negated comparison so that a demand that is not a number is skipped
			// along with zero and negative ones.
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
		// The vector is indexed by commodity below without a bounds check, so this call has to
		// leave an entry for each commodity in the range.
		economy::construction_goods_per_day(state, n, amounts);
		auto const amount_of = [&](dcon::commodity_id g) { return amounts[size_t(g.index())]; };
		// Tests the same two conditions as goods, index and positive amount, so that the heading
		// never stands over an empty list. A change to one filter belongs in the other too.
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
		// The people of both pop types are counted together, but the needs cost is that of the
		// capitalists alone, and 0 when the definitions have no such type.
		float const people = people_of(state, n, cd.capitalists) + people_of(state, n, cd.rgo_owner);
		float const needs = cd.capitalists ? c.nation.luxury_needs_costs.get(n, cd.capitalists) : 0.0f;
		// The count is a float sum, and converting one outside the integer's range would be
		// undefined, so it is saturated to 64 bits first.
		text::add_line_with_variable(state, contents, "domestic_investment_pops", text::variable::x,
			text::large_number{narrowing::saturate(people, INT64_MIN, INT64_MAX)});
		text::add_line_with_variable(state, contents, "domestic_investment_needs", text::variable::x, text::money{needs});
		break;
	}
	default: break;
	}
}

} // namespace ui
