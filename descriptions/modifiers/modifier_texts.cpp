// Modifier texts and the explanations of national and provincial values.
#include "descriptions/modifiers/modifier_texts.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/modifiers/modifier_factors.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/province_kinds.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"

namespace ui {

// Turns modifier values into text lines in two directions. modifier_description lists what one
// modifier holds, while the breakdowns take one value index, walk the sources of a province or
// nation and write a line for those that hold it. The breakdowns meet in source_line, which scales
// the stored value, and value_line then picks sign, format and colour. The heading flag travels by
// reference through a whole walk, so the value's name is written once, before the first
// contribution. The nation's walk ends with its provinces and carries the same flag into them.
modifier_display_info national_modifier_display(uint32_t index) noexcept {
	if(index == 0 || index > sys::national_mod_offset_count)
		return {};
	auto const look = sys::national_mod_looks[index];
	return {look.positive_is_good, look.display_kind, sys::national_mod_display_keys[index]};
}
modifier_display_info provincial_modifier_display(uint32_t index) noexcept {
	// Index 0 marks an empty entry, so values run from 1 up to and including the count. National
	// and provincial indices are separate numberings: an offset from province_values belongs here
	// and must not be looked up in the national table.
	if(index == 0 || index > sys::provincial_mod_offset_count)
		return {};
	auto const look = sys::provincial_mod_looks[index];
	return {look.positive_is_good, look.display_kind, sys::provincial_mod_display_keys[index]};
}

std::string format_modifier_value(float value, uint8_t display_kind) {
	// Only the plus is added here, since a negative number brings its own minus. Kind 0 cuts
	// towards zero, so 0.7 is shown as +0.
	std::string out = value >= 0.0f ? "+" : "";
	switch(display_kind) {
	case 0: return out + text::format_large_number(int64_t(value));
	case 1: return out + text::format_percentage(value, 1);
	case 2: return out + text::format_float(value, 2);
	case 3: return out + text::format_float(value, 3);
	default: return "x%";
	}
}

namespace {

void value_line(sys::state& state, text::layout_base& layout, std::string const& name, float value,
	modifier_display_info const& row, int32_t indentation) {
	// Compares two yes/no answers: a value of -0.1 where positive is bad gives false == false, so
	// it is good and green. Zero counts as positive, and therefore shows red when positive is bad.
	bool const good = row.positive_is_good == (value >= 0.0f);
	auto box = text::open_layout_box(layout, indentation);
	text::add_unparsed_text_to_box(state, layout, box, name, text::text_colour::white, text::substitution{});
	text::add_unparsed_text_to_box(state, layout, box, ":", text::text_colour::white, text::substitution{});
	text::add_space_to_box(state, layout, box);
	text::add_unparsed_text_to_box(state, layout, box, format_modifier_value(value, row.display_kind),
		good ? text::text_colour::green : text::text_colour::red, text::substitution{});
	layout.close_box(box);
}

// Each stored entry of a value record, up to the first empty offset.
template<typename Record, typename Visit>
void each_entry(Record const& record, Visit&& visit) {
	// A full record has no closing 0, so the size must be tested before the offset is read.
	// Entries behind a 0 are not seen, which means records have to be filled without gaps.
	for(uint32_t i = 0; i < sys::modifier_definition_size && record.offsets[i] != 0; ++i)
		visit(uint32_t(record.offsets[i]), record.values[i]);
}

template<typename Record>
void source_line(sys::state& state, text::layout_base& layout, dcon::modifier_id source, Record const& record,
	int32_t indentation, bool& heading_written, uint32_t index, float scale, modifier_display_info const& row) {
	// Callers pass a condition as scale 1 or 0. Leaving here before the heading is touched keeps a
	// condition that does not hold from writing a heading with nothing under it.
	if(scale == 0.0f)
		return;
	// The scan does not stop at the first match, so an offset stored twice in one record gives two
	// lines, which together still make up its contribution.
	each_entry(record, [&](uint32_t offset, float value) {
		if(offset != index)
			return;
		if(!heading_written) {
			heading_written = true;
			auto box = text::open_layout_box(layout, 0);
			text::add_unparsed_text_to_box(state, layout, box, text::key_name_to_plain_string(state, row.name),
				text::text_colour::yellow, text::substitution{});
			text::add_unparsed_text_to_box(state, layout, box, ":", text::text_colour::yellow, text::substitution{});
			layout.close_box(box);
		}
		value_line(state, layout, text::key_to_plain_string(state, state.container.modifier.name[source]), scale * value, row,
			indentation);
	});
}

// The walks hand on source ids without testing them, so unset ones are caught here, before they
// index the modifier table.
bool modifier_in_range(sys::state const& state, dcon::modifier_id m) noexcept {
	return m && m.index() < int32_t(state.container.modifier_size());
}

// The sources of a land province's values, in the rebuild's order, with their scales:
// visit(modifier, scale, gives_owner) where gives_owner tells whether the source's national values
// also go to the province's owner.
template<typename Visit>
void each_province_source(sys::state const& state, dcon::province_id p, Visit&& visit) {
	auto const& c = state.container;
	if(!p || uint32_t(p.index()) >= provinces::land_province_count(state))
		return;
	auto const& d = state.national_definitions;
	// The one source visited with gives_owner false: its national values are not passed on to the
	// owner.
	visit(d.land_province, 1.0f, false);
	for(auto const& e : c.province.current_modifiers.get(p))
		visit(dcon::modifier_id(e.mod_id), 1.0f, true);
	visit(c.province.terrain[p], 1.0f, true);
	visit(c.province.climate[p], 1.0f, true);
	visit(c.province.continent[p], 1.0f, true);
	if(auto const s = c.province.state_membership[p])
		if(auto const focus = c.state_instance.owner_focus[s])
			visit(c.national_focus.modifier[focus], 1.0f, true);
	auto const& crimes = state.culture_definitions.crimes;
	if(auto const crime = c.province.crime[p]; crime && uint32_t(crime.index()) < crimes.size())
		visit(crimes[crime.index()].modifier, 1.0f, true);
	auto const& levels = c.province.building_level;
	// The building's level is the scale: a stored 0.02 at level 3 contributes 0.06, and level 0
	// writes nothing.
	for(uint32_t t = 0; t < std::min<uint32_t>(economy::max_building_types, levels.key_count()); ++t)
		visit(state.economy_definitions.building_definitions[t].province_modifier,
			float(levels.get(p, dcon::province_building_type_key::from_index(int32_t(t)))), true);
	float const railroads =
		levels.key_count() != 0 ? float(levels.get(p, dcon::province_building_type_key::from_index(0))) : 0.0f;
	// Building type 0 counts a second time here, through the infrastructure modifier. Its scale is
	// level times infrastructure per level, so level 4 at 0.25 gives 1.0.
	visit(d.infrastructure, railroads * state.economy_definitions.building_definitions[0].infrastructure, true);
	bool const core = c.province.is_owner_core.get(p);
	bool const coast = c.province.is_coast.get(p);
	// A core of the owner gets no nationalism, even when the province still stores some.
	visit(d.nationalism, core ? 0.0f : c.province.nationalism[p], true);
	visit(d.non_coastal, coast ? 0.0f : 1.0f, true);
	visit(d.coastal, coast ? 1.0f : 0.0f, true);
	visit(d.overseas, provinces::is_overseas(state, p) ? 1.0f : 0.0f, true);
	visit(d.core, core ? 1.0f : 0.0f, true);
	visit(d.has_siege, c.province.siege_progress[p] > 0.0f ? 1.0f : 0.0f, true);
	visit(d.blockaded, c.province.is_blockaded.get(p) ? 1.0f : 0.0f, true);
}

} // namespace

void modifier_description(sys::state& state, text::layout_base& writer, dcon::modifier_id modifier, int32_t indentation) {
	if(!modifier_in_range(state, modifier))
		return;
	auto const& c = state.container;
	// A modifier can hold values in both records. They are shown as stored, without a scale, and
	// named after the value rather than the modifier.
	each_entry(c.modifier.province_values[modifier], [&](uint32_t offset, float value) {
		auto const row = provincial_modifier_display(offset);
		value_line(state, writer, text::key_name_to_plain_string(state, row.name), value, row, indentation);
	});
	each_entry(c.modifier.national_values[modifier], [&](uint32_t offset, float value) {
		auto const row = national_modifier_display(offset);
		value_line(state, writer, text::key_name_to_plain_string(state, row.name), value, row, indentation);
	});
}

void national_modifier_source_line(sys::state& state, text::layout_base& layout, dcon::modifier_id source,
	int32_t indentation, bool& heading_written, uint32_t national_index, float scale) {
	if(!modifier_in_range(state, source))
		return;
	source_line(state, layout, source, state.container.modifier.national_values[source], indentation, heading_written,
		national_index, scale, national_modifier_display(national_index));
}
void provincial_modifier_source_line(sys::state& state, text::layout_base& layout, dcon::modifier_id source,
	int32_t indentation, bool& heading_written, uint32_t provincial_index, float scale) {
	if(!modifier_in_range(state, source))
		return;
	source_line(state, layout, source, state.container.modifier.province_values[source], indentation, heading_written,
		provincial_index, scale, provincial_modifier_display(provincial_index));
}

void province_modifier_breakdown(sys::state& state, text::layout_base& writer, dcon::province_id province,
	int32_t indentation, bool& heading_written, uint32_t provincial_slot) {
	// The owner flag is ignored, because provincial values act in the province itself; this also
	// works for a province without an owner.
	each_province_source(state, province, [&](dcon::modifier_id m, float scale, bool) {
		provincial_modifier_source_line(state, writer, m, indentation, heading_written, provincial_slot, scale);
	});
}

void province_national_modifier_breakdown(sys::state& state, text::layout_base& layout, dcon::province_id province,
	int32_t indentation, bool& heading_written, uint32_t national_index) {
	// Without an owner there is no nation to receive the values, so nothing is listed.
	if(!province || !state.container.province_ownership.nation[province])
		return;
	each_province_source(state, province, [&](dcon::modifier_id m, float scale, bool gives_owner) {
		if(gives_owner)
			national_modifier_source_line(state, layout, m, indentation, heading_written, national_index, scale);
	});
}

void active_modifiers_description(sys::state& state, text::layout_base& writer, dcon::nation_id n, int32_t indentation,
	uint32_t national_slot, bool with_heading) {
	auto const& c = state.container;
	if(!n || !c.nation_is_valid(n))
		return;
	auto const& d = state.national_definitions;
	// Without a heading the flag starts as already set, which suppresses the heading for the whole
	// walk, provinces included.
	bool heading_written = !with_heading;
	auto line = [&](dcon::modifier_id m, float scale = 1.0f) {
		national_modifier_source_line(state, writer, m, indentation, heading_written, national_slot, scale);
	};
	line(c.nation.national_value[n]);
	line(c.nation.tech_school[n]);
	for(auto const& e : c.nation.current_modifiers.get(n))
		line(dcon::modifier_id(e.mod_id));
	// A table with no keys has not been sized, so it is skipped rather than read.
	if(c.nation.active_technologies.key_count() != 0)
		for(uint32_t i = 0; i < c.technology_size(); ++i) {
			auto const t = dcon::technology_id::from_index(int32_t(i));
			if(c.technology.modifier[t] && c.nation.active_technologies.get(n, t))
				line(c.technology.modifier[t]);
		}
	if(c.nation.active_inventions.key_count() != 0)
		for(uint32_t i = 0; i < c.invention_size(); ++i) {
			auto const t = dcon::invention_id::from_index(int32_t(i));
			if(c.invention.modifier[t] && c.nation.active_inventions.get(n, t))
				line(c.invention.modifier[t]);
		}
	bool const civilized = c.nation.is_civilized.get(n);
	uint32_t const issues = std::min(c.issue_size(), c.nation.issues.key_count());
	for(uint32_t i = 0; i < issues; ++i) {
		auto const issue = dcon::issue_id::from_index(int32_t(i));
		// An uncivilized nation takes only issues of type 0 into account; its reforms are added
		// below instead.
		if(!civilized && c.issue.issue_type[issue] != 0)
			continue;
		if(auto const option = c.nation.issues.get(n, issue))
			line(c.issue_option.modifier[option]);
	}
	if(!civilized) {
		uint32_t const reforms = std::min(c.reform_size(), c.nation.reforms.key_count());
		for(uint32_t i = 0; i < reforms; ++i)
			if(auto const option = c.nation.reforms.get(n, dcon::reform_id::from_index(int32_t(i))))
				line(c.reform_option.modifier[option]);
	}
	line(!c.war_participant_of_nation(n).empty() ? d.war : d.peace);
	// The nation's own figure is the scale here and in the next lines: infamy 10 with a stored
	// 0.01 contributes 0.1, and infamy 0 writes no line.
	line(d.badboy, c.nation.infamy[n]);
	line(d.plurality, c.nation.plurality[n]);
	line(d.war_exhaustion, c.nation.war_exhaustion[n]);
	line(d.average_literacy, sys::literacy_factor(state, n));
	line(d.total_blockaded, sys::blockade_factor(state, n));
	line(d.total_occupation, sys::occupation_factor(state, n));
	// Exactly one status applies, and the order decides: being uncivilized goes before great
	// power. With a colonial_rank of 16, rank 17 takes civ_nation and rank 16 second_power.
	if(!civilized)
		line(d.unciv_nation);
	else if(c.nation.is_great_power.get(n))
		line(d.great_power);
	else if(int32_t(c.nation.rank[n]) > int32_t(state.defines.colonial_rank))
		line(d.civ_nation);
	else
		line(d.second_power);
	// The end date itself no longer counts, and an unset date means no disarming.
	if(auto const until = c.nation.disarmed_until[n]; until && state.current_date < until)
		line(d.disarming);
	if(sys::takes_bankruptcy_modifier(state, n))
		line(d.in_bankrupcy);
	// An entry without a trigger is skipped, not taken as always true. The nation fills the first
	// two slots of the evaluation, and the third is left at -1.
	for(auto const& tm : d.triggered_modifiers)
		if(tm.modifier && tm.trigger && trigger::evaluate(state, tm.trigger, n.index(), n.index(), -1))
			line(tm.modifier);
	// Provinces write their own lines without adding them up, so the same source can appear once
	// for each province that has it.
	for(auto p : c.province_ownership_of_nation(n))
		province_national_modifier_breakdown(state, writer, dcon::province_id(p), indentation, heading_written, national_slot);
}

} // namespace ui
