// Technology texts.
#include "descriptions/explanations/technology_texts.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/explanations/invention_texts.hpp"
#include "gamerules/culture/technology_common.hpp"
#include "script/trigger/contains_technology.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

// Writes the text of one technology into a layout: its own effects in a fixed order, then the
// inventions whose limit tests for it. technology_description leads and calls
// technology_inventions_description once per invention, handing the same heading flag through the
// whole loop, so the heading comes before the first match and is left out when there is none. Both
// functions return without writing when their id is null or past the end of its table.
void technology_inventions_description(sys::state& state, dcon::technology_id technology, text::layout_base& layout,
	bool& heading_written, dcon::invention_id invention) {
	auto const& c = state.container;
	if(!invention || invention.index() >= int32_t(c.invention_size()))
		return;
	// Only the limit's own text is searched for the technology. No nation is passed in, so an
	// invention is listed whatever its other conditions are.
	if(!trigger::contains_technology_test(state, c.invention.limit[invention], technology))
		return;
	if(!heading_written) {
		heading_written = true;
		auto box = text::open_layout_box(layout, 0);
		layout.end_line(box, text::layout_line_advance(state, layout.parameters)); // one empty line first
		text::add_key_name_text_to_box(state, layout, box, "be_invent");
		layout.close_box(box);
	}
	auto box = text::open_layout_box(layout, 0);
	text::add_substitution_to_box(state, layout, box, text::substitution{c.invention.name[invention]}, text::text_colour::yellow);
	layout.close_box(box);
	// The name stands at indentation 0, so 15 sets the invention's effects in beneath it.
	invention_description(state, layout, invention, 15);
}

void technology_description(sys::state& state, text::layout_base& layout, dcon::technology_id tech) {
	auto const& c = state.container;
	if(!tech || tech.index() >= int32_t(c.technology_size()))
		return;
	auto const& t = c.technology;
	if(auto const m = t.modifier[tech])
		modifier_description(state, layout, m, 0);
	// The smaller of the two bounds keeps b inside both the known building types and the keys the
	// table was sized for; an unsized table gives 0 and the loop is skipped.
	uint32_t const buildings = std::min<uint32_t>(economy::max_building_types, t.increase_building.key_count());
	for(uint32_t b = 0; b < buildings; ++b)
		if(t.increase_building.get(tech, dcon::province_building_type_key::from_index(int32_t(b))))
			building_level_line(state, layout, b, 0);
	plurality_line(state, layout, t.plurality[tech]);
	uint32_t const units = culture::detail::unit_type_keys(state);
	for(uint32_t u = 0; u < units; ++u)
		if(t.activate_unit.get(tech, dcon::unit_type_id::from_index(int32_t(u))))
			unit_unlock_line(state, layout, dcon::unit_type_id::from_index(int32_t(u)), 0);
	uint32_t const factories = culture::detail::factory_type_keys(state);
	for(uint32_t f = 0; f < factories; ++f)
		if(t.activate_building.get(tech, dcon::factory_type_id::from_index(int32_t(f))))
			factory_unlock_lines(state, layout, dcon::factory_type_id::from_index(int32_t(f)), 0);
	// goods_modifier_lines takes two text keys. The RGO calls pass one for mines and one for
	// farms; factory output has no such split, so it passes the same key twice.
	goods_modifier_lines(state, layout, t.factory_goods_output.get(tech), "tech_output", "tech_output", 0);
	goods_modifier_lines(state, layout, t.rgo_goods_output.get(tech), "tech_mine_output", "tech_farm_output", 0);
	goods_modifier_lines(state, layout, t.rgo_size.get(tech), "tech_mine_size", "tech_farm_size", 0);
	colonial_points_line(state, layout, t.colonial_points[tech], 0);
	for(auto const& record : t.modified_units.get(tech))
		unit_modifier_lines(state, layout, record, 0);
	bool heading_written = false;
	// The link is held in the invention's limit, not in the technology, so finding the matches
	// means going through the whole invention table.
	for(uint32_t i = 0; i < c.invention_size(); ++i)
		technology_inventions_description(state, tech, layout, heading_written, dcon::invention_id::from_index(int32_t(i)));
}

} // namespace ui
