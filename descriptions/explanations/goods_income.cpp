// The goods-income tooltip of a province.
#include "descriptions/explanations/goods_income.hpp"

#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Moves the pen to `offset` pixels from the box's start (from the right edge, right to left).
void move_to(text::layout_base& layout, text::layout_box& box, int32_t offset) {
	// Sets an absolute position instead of adding to the current one, so columns line up whatever
	// the width of the text before them. Right to left, the offset is subtracted from the right
	// edge; with left 10, indent 0 and offset 90 the pen goes to 100 in the usual direction.
	box.x_position = layout.right_to_left ? float(layout.parameters.right - box.indent - offset)
		: float(layout.parameters.left + box.indent + offset);
}

// Appends the value to a box the caller has opened and still has to close. The colour depends only
// on the sign, so 0 counts as green.
void percent_after(sys::state& state, text::layout_base& layout, text::layout_box& box, float value) {
	text::add_space_to_box(state, layout, box);
	text::add_substitution_to_box(state, layout, box, text::substitution{text::percentage{value}},
		value >= 0.0f ? text::text_colour::green : text::text_colour::red);
}

} // namespace

void province_goods_income_row(sys::state& state, text::multi_column_layout& layout, dcon::province_id p, dcon::commodity_id good) {
	auto const& c = state.container;
	float const produced = c.province.rgo_actual_production_per_good.get(p, good);
	// Written as a negated comparison so that NaN is dropped along with tiny amounts, before any
	// box is opened.
	if(!(produced >= 0.0001f))
		return;
	auto box = text::open_layout_box(layout, 0);
	text::add_unparsed_text_to_box(state, layout, box, text::key_to_plain_string(state, c.commodity.name[good]),
		text::text_colour::white, text::substitution{});
	move_to(layout, box, 90);
	text::add_substitution_to_box(state, layout, box, text::substitution{text::fp_two_places{produced}}, text::text_colour::white);
	move_to(layout, box, 180);
	text::add_substitution_to_box(state, layout, box, text::substitution{text::money{c.province.rgo_profit_per_good.get(p, good)}},
		text::text_colour::white);
	text::add_space_to_box(state, layout, box);
	layout.close_box(box);
}

void province_goods_income_description(sys::state& state, text::multi_column_layout& layout, dcon::province_id p) {
	auto const& c = state.container;
	if(!p || p.index() >= int32_t(c.province_size()))
		return;
	// The per-good table may have no columns yet, and then it must not be indexed, so the rows are
	// skipped as a whole.
	if(c.province.rgo_actual_production_per_good.key_count() != 0)
		for(uint32_t k = 0; k < c.commodity_size(); ++k)
			province_goods_income_row(state, layout, p, dcon::commodity_id::from_index(int32_t(k)));
	// From here on the tooltip explains only the province's main good; without a valid one it ends
	// after the rows above.
	auto const good = c.province.rgo[p];
	if(!good || good.index() >= int32_t(c.commodity_size()))
		return;
	// May be none for an unowned province, which is why the national part of the efficiency is
	// guarded below.
	auto const owner = c.province_ownership.nation[p];

	text::add_line_with_two_variables(state, layout, "provinceview_goodsincome", text::variable::goods,
		text::substitution{c.commodity.name[good]}, text::variable::value,
		text::substitution{text::fp_three_places{c.province.rgo_full_profit[p]}});

	auto box = text::open_layout_box(layout, 0);
	text::substitution_map map;
	map.add(text::variable::curr, text::substitution{text::fp_two_places{c.province.rgo_actual_production_per_good.get(p, good)}});
	text::add_key_name_text_to_box(state, layout, box, "production_output_goods_tooltip2", map);
	text::add_key_name_text_to_box(state, layout, box, "production_output_explanation");
	layout.close_box(box);
	text::add_line_break_to_layout(state, layout);

	// Base output is the effective size times the amount of the good per unit of size, before
	// efficiency and throughput: a size of 3 at 1.5 gives 4.50.
	text::add_line_with_variable(state, layout, "production_base_output_goods_tooltip", text::variable::base,
		text::substitution{text::fp_two_places{economy::rgo_effective_size(state, owner, p, good) * c.commodity.rgo_amount[good]}});

	bool const mine = c.commodity.is_mine.get(good);
	// The bonuses are added to 1, not multiplied together: 0.10 from the province and 0.05 from
	// the owner give 1.15. Both use the mine or the farm modifier according to the good, so the
	// two choices must stay in step.
	float const efficiency = 1.0f +
		provinces::provincial_modifier(state, p, mine ? sys::provincial_mod_offsets::mine_rgo_eff : sys::provincial_mod_offsets::farm_rgo_eff) +
		(owner ? nations::national_modifier(state, owner, mine ? sys::national_mod_offsets::mine_rgo_eff : sys::national_mod_offsets::farm_rgo_eff)
			   : 0.0f);
	box = text::open_layout_box(layout, 0);
	text::add_key_name_text_to_box(state, layout, box, "production_output_efficiency_tooltip");
	percent_after(state, layout, box, efficiency);
	layout.close_box(box);
	text::add_line_break_to_layout(state, layout);

	box = text::open_layout_box(layout, 0);
	text::add_key_name_text_to_box(state, layout, box, "production_throughput_efficiency_tooltip");
	// Throughput is shown as the employment of the resource site, so changes in its workforce
	// appear here and not in the efficiency line.
	percent_after(state, layout, box, c.province.rgo_employment[p]);
	layout.close_box(box);
}

} // namespace ui
