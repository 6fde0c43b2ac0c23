// Invention texts and the line writers shared with the technology texts.
#include "descriptions/explanations/invention_texts.hpp"

#include <string>

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/culture/technology_common.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using text::text_colour;

// Writes text as it is, with no placeholder replaced. The helpers below all end here, and none of
// them opens or closes the box; that is left to the caller.
void plain(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view text, text_colour colour) {
	text::add_unparsed_text_to_box(state, layout, box, text, colour, text::substitution{});
}
// Looks the key up by name first and then writes the resulting string unparsed, so placeholders in
// it are not filled.
void plain_key(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key, text_colour colour) {
	plain(state, layout, box, text::key_name_to_plain_string(state, key), colour);
}
void plain_key(sys::state& state, text::layout_base& layout, text::layout_box& box, dcon::text_key key, text_colour colour) {
	plain(state, layout, box, text::key_to_plain_string(state, key), colour);
}

// "+" and the value in green for a rise (red when more is worse); a fall without "+", the other colour.
void signed_text(sys::state& state, text::layout_base& layout, text::layout_box& box, float value, std::string const& shown,
	bool more_is_better) {
	bool const rise = value >= 0.0f;
	// The colour is green when direction and preference agree: a build time of -5 is no rise, and
	// more is not better, so it shows green. A value of 0 counts as a rise.
	auto const colour = rise == more_is_better ? text_colour::green : text_colour::red;
	if(rise)
		plain(state, layout, box, "+", colour);
	plain(state, layout, box, shown, colour);
}

// "+" only above 0; green above 0, red otherwise.
void positive_text(sys::state& state, text::layout_base& layout, text::layout_box& box, bool positive, std::string const& shown) {
	// Unlike signed_text, it takes the sign as a flag, so the caller decides how 0 is treated, and
	// a larger value is always the good case.
	plain(state, layout, box, (positive ? "+" : "") + shown, positive ? text_colour::green : text_colour::red);
}

// Modifier records store the good as a raw byte. It is turned into an id and checked against the
// table here, so callers need to test only for none.
dcon::commodity_id commodity_of(sys::state const& state, uint8_t raw) noexcept {
	auto const id = dcon::commodity_id::from_value(raw);
	return id && id.index() < int32_t(state.container.commodity_size()) ? id : dcon::commodity_id{};
}

// Gives a pointer into the definitions, or null for no type or one beyond their end; callers must
// test it before use.
military::unit_definition const* unit_definition_of(sys::state const& state, dcon::unit_type_id type) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	return type && uint32_t(type.index()) < defs.size() ? &defs[size_t(type.index())] : nullptr;
}

} // namespace

void unit_unlock_line(sys::state& state, text::layout_base& layout, dcon::unit_type_id type, int32_t indentation) {
	auto const* def = unit_definition_of(state, type);
	auto box = text::open_layout_box(layout, indentation);
	plain_key(state, layout, box, "enable_unit_tech", text_colour::white);
	text::add_space_to_box(state, layout, box);
	// An unknown type leaves the label without a name instead of dropping the line.
	if(def)
		plain_key(state, layout, box, def->name, text_colour::yellow);
	layout.close_box(box);
}

// Writes two lines: the factory that becomes available and the good it makes.
void factory_unlock_lines(sys::state& state, text::layout_base& layout, dcon::factory_type_id type, int32_t indentation) {
	auto const& c = state.container;
	// Decided once for both lines, because the output lookup below may index the table only with a
	// known type.
	bool const known = type && type.index() < int32_t(c.factory_type_size());
	auto box = text::open_layout_box(layout, indentation);
	plain_key(state, layout, box, "enable_building_tech", text_colour::white);
	text::add_space_to_box(state, layout, box);
	if(known)
		plain_key(state, layout, box, c.factory_type.name[type], text_colour::yellow);
	layout.close_box(box);
	box = text::open_layout_box(layout, indentation);
	plain_key(state, layout, box, "activate_goods", text_colour::white);
	text::add_space_to_box(state, layout, box);
	// The good has its own range check, since a known factory type may still have no output.
	if(auto const good = known ? c.factory_type.output[type] : dcon::commodity_id{};
		good && good.index() < int32_t(c.commodity_size()))
		plain_key(state, layout, box, c.commodity.name[good], text_colour::yellow);
	layout.close_box(box);
}

// One line per record, in the order stored. Callers pass the same key twice when the effect makes
// no difference between mined and other goods.
void goods_modifier_lines(sys::state& state, text::layout_base& layout, std::span<sys::commodity_modifier const> records,
	std::string_view mine_key, std::string_view other_key, int32_t indentation) {
	auto const& c = state.container;
	for(auto const& r : records) {
		auto const good = commodity_of(state, r.type);
		auto box = text::open_layout_box(layout, indentation);
		if(good)
			text::add_key_text_to_box(state, layout, box, c.commodity.name[good]);
		text::add_space_to_box(state, layout, box);
		// A good that could not be resolved takes the other key, as the mine flag cannot be read
		// for it.
		plain_key(state, layout, box, good && c.commodity.is_mine.get(good) ? mine_key : other_key, text_colour::white);
		plain(state, layout, box, ":", text_colour::white);
		text::add_space_to_box(state, layout, box);
		// An amount of exactly 0 is written without a plus and in red.
		positive_text(state, layout, box, r.amount > 0.0f, text::format_percentage(r.amount, 1));
		layout.close_box(box);
	}
}

// Writes a heading for the units concerned, then an indented line for each statistic that changes.
// The heading also settles whether the shared fields are read as land or naval values.
void unit_modifier_lines(sys::state& state, text::layout_base& layout, sys::unit_modifier const& record, int32_t indentation) {
	auto const& md = state.military_definitions;
	auto const* def = unit_definition_of(state, record.type);
	bool land = true;
	// The two base types stand for all armies or all navies and get a general heading; they are
	// tested before the record is treated as a single unit type.
	if(record.type == md.army_base_type) {
		text::add_key_name_line(state, layout, "armies", indentation);
	} else if(record.type == md.navy_base_type) {
		text::add_key_name_line(state, layout, "navies", indentation);
		land = false;
	} else {
		auto box = text::open_layout_box(layout, indentation);
		if(def)
			text::add_key_text_to_box(state, layout, box, def->name);
		layout.close_box(box);
		// A type with no definition is treated as a land unit.
		land = def ? def->is_land : true;
	}
	auto stat = [&](std::string_view key, float value, std::string const& shown, bool more_is_better) {
		// An unchanged statistic writes nothing, so no box is opened for it.
		if(value == 0.0f)
			return;
		auto box = text::open_layout_box(layout, indentation + 15);
		text::add_key_name_text_to_box(state, layout, box, key);
		plain(state, layout, box, ": ", text_colour::white);
		signed_text(state, layout, box, value, shown, more_is_better);
		layout.close_box(box);
	};
	auto two = [](float v) { return text::format_float(v, 2); };
	// More build time is a drawback, so a positive value shows red; supply consumption is handled
	// the same way.
	stat("build_time", float(record.build_time), std::to_string(record.build_time), false);
	stat("default_org", float(record.default_organisation), std::to_string(record.default_organisation), true);
	stat("maximum_speed", record.maximum_speed, two(record.maximum_speed), true);
	stat("supply_consumption", record.supply_consumption, text::format_percentage(record.supply_consumption, 0), false);
	// Land and naval units share the same record fields, so the value in attack_or_gun_power is
	// labelled attack here and gun power below. Support is shown for land units only.
	if(land) {
		stat("attack", record.attack_or_gun_power, two(record.attack_or_gun_power), true);
		stat("defence", record.defence_or_hull, two(record.defence_or_hull), true);
		stat("reconaissance", record.reconnaissance_or_fire_range, two(record.reconnaissance_or_fire_range), true);
		stat("siege", record.siege_or_torpedo_attack, two(record.siege_or_torpedo_attack), true);
		stat("support", record.support, two(record.support), true);
		stat("discipline", record.discipline_or_evasion, two(record.discipline_or_evasion), true);
	} else {
		stat("gun_power", record.attack_or_gun_power, two(record.attack_or_gun_power), true);
		stat("hull", record.defence_or_hull, two(record.defence_or_hull), true);
		stat("gun_range", record.reconnaissance_or_fire_range, two(record.reconnaissance_or_fire_range), true);
		stat("torpedo_attack", record.siege_or_torpedo_attack, two(record.siege_or_torpedo_attack), true);
		stat("evasion", record.discipline_or_evasion, two(record.discipline_or_evasion), true);
	}
}

// The type is cast to the building enum without a check, so callers must pass an index below
// economy::max_building_types, as the loop in invention_description does.
void building_level_line(sys::state& state, text::layout_base& layout, uint32_t building_type, int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	plain_key(state, layout, box, economy::province_building_type_get_name(economy::province_building_type(building_type)),
		text_colour::white);
	text::add_space_to_box(state, layout, box);
	plain_key(state, layout, box, "tech_max_level", text_colour::white);
	plain(state, layout, box, ":", text_colour::white);
	text::add_space_to_box(state, layout, box);
	plain_key(state, layout, box, "+1", text_colour::green);
	layout.close_box(box);
}

void plurality_line(sys::state& state, text::layout_base& layout, float plurality) {
	// No effect means no line, so callers can pass the value without testing it.
	if(plurality == 0.0f)
		return;
	auto box = text::open_layout_box(layout, 15);
	text::add_key_name_text_to_box(state, layout, box, "tech_plurality");
	plain(state, layout, box, ": ", text_colour::white);
	// Plurality is given as a fraction and shown as a percentage without decimals: 0.05 appears as
	// +5% in green.
	signed_text(state, layout, box, plurality, text::format_percentage(plurality, 0), true);
	layout.close_box(box);
}

void colonial_points_line(sys::state& state, text::layout_base& layout, int32_t points, int32_t indentation) {
	if(points == 0)
		return;
	auto box = text::open_layout_box(layout, indentation);
	plain_key(state, layout, box, "colonial_points_tech", text_colour::white);
	plain(state, layout, box, ":", text_colour::white);
	text::add_space_to_box(state, layout, box);
	// Zero has already returned, so the flag being false means a real loss of points.
	positive_text(state, layout, box, points > 0, text::format_large_number(points));
	layout.close_box(box);
}

// Lists the effects in a fixed order, each written only when the invention has it. Boxes are
// opened and closed one effect at a time, so a new effect can be inserted between two blocks
// without touching the others.
void invention_description(sys::state& state, text::layout_base& layout, dcon::invention_id inv, int32_t indentation) {
	auto const& c = state.container;
	// This check covers all the lookups by inv that follow, so it must stay first.
	if(!inv || inv.index() >= int32_t(c.invention_size()))
		return;
	auto const& in = c.invention;
	if(auto const m = in.modifier[inv])
		modifier_description(state, layout, m, indentation);
	if(in.enable_gas_attack.get(inv))
		text::add_key_name_line(state, layout, "may_gas_attack", indentation);
	if(in.enable_gas_defense.get(inv))
		text::add_key_name_line(state, layout, "may_gas_defend", indentation);

	// Bounded by both the number of building types and the columns of the table, so neither the
	// enum nor the table is overrun if their sizes differ.
	uint32_t const buildings = std::min<uint32_t>(economy::max_building_types, in.increase_building.key_count());
	for(uint32_t b = 0; b < buildings; ++b) {
		if(!in.increase_building.get(inv, dcon::province_building_type_key::from_index(int32_t(b))))
			continue;
		building_level_line(state, layout, b, indentation);
	}

	if(float const prestige = in.shared_prestige[inv]; prestige > 0.0f) {
		// The nation that would get it counts as one more holder.
		int32_t holders = 1;
		// The table of active inventions may have fewer columns than there are inventions; without
		// this test the lookups would run past its end. In that case the count stays at 1.
		if(c.nation.active_inventions.key_count() > uint32_t(inv.index()))
			for(auto n : c.nation_range())
				if(c.nation.active_inventions.get(n, inv))
					++holders;
		auto box = text::open_layout_box(layout, indentation);
		text::add_key_name_text_to_box(state, layout, box, "shared_prestige_tech");
		plain(state, layout, box, ": ", text_colour::white);
		plain(state, layout, box, "+", text_colour::green);
		// The prestige is split evenly: 10 points with three nations already holding the invention
		// gives four holders and shows 2.5. The count starts at 1, so the division is never by
		// zero.
		text::add_substitution_to_box(state, layout, box, text::substitution{text::fp_one_place{prestige / float(holders)}},
			text_colour::green);
		layout.close_box(box);
	}
	plurality_line(state, layout, in.plurality[inv]);

	// The helper gives the number of unit keys to walk, and each index is turned into an id both
	// for the test and for the line.
	uint32_t const units = culture::detail::unit_type_keys(state);
	for(uint32_t u = 0; u < units; ++u)
		if(in.activate_unit.get(inv, dcon::unit_type_id::from_index(int32_t(u))))
			unit_unlock_line(state, layout, dcon::unit_type_id::from_index(int32_t(u)), indentation);
	uint32_t const factories = culture::detail::factory_type_keys(state);
	for(uint32_t t = 0; t < factories; ++t)
		if(in.activate_building.get(inv, dcon::factory_type_id::from_index(int32_t(t))))
			factory_unlock_lines(state, layout, dcon::factory_type_id::from_index(int32_t(t)), indentation);
	auto const& crimes = state.culture_definitions.crimes;
	// Goes from the last crime down to the first. Testing before the decrement lets the unsigned
	// counter reach 0 and end there without wrapping.
	for(uint32_t k = culture::detail::crime_keys(state); k-- > 0;) {
		if(!in.activate_crime.get(inv, dcon::crime_id::from_index(int32_t(k))))
			continue;
		auto box = text::open_layout_box(layout, indentation);
		plain_key(state, layout, box, "enable_crime_tech", text_colour::white);
		text::add_substitution_to_box(state, layout, box, text::substitution{crimes[k].name}, text_colour::yellow);
		layout.close_box(box);
	}

	// Factory effects use one label for all goods, while the resource effects below choose between
	// a mine and a farm label.
	goods_modifier_lines(state, layout, in.factory_goods_output.get(inv), "tech_output", "tech_output", indentation);
	goods_modifier_lines(state, layout, in.rgo_goods_output.get(inv), "tech_mine_output", "tech_farm_output", indentation);
	goods_modifier_lines(state, layout, in.factory_goods_throughput.get(inv), "tech_throughput", "tech_throughput", indentation);
	goods_modifier_lines(state, layout, in.rgo_size.get(inv), "tech_mine_size", "tech_farm_size", indentation);

	colonial_points_line(state, layout, in.colonial_points[inv], indentation);
	// An invention may change several unit types; each record gets its own heading and statistics.
	for(auto const& record : in.modified_units.get(inv))
		unit_modifier_lines(state, layout, record, indentation);
	for(auto const& r : in.rebel_org.get(inv)) {
		auto box = text::open_layout_box(layout, indentation);
		auto const type = dcon::rebel_type_id::from_value(r.type);
		// A record without a rebel type applies to rebels in general and has a label of its own.
		if(!type) {
			text::add_key_name_text_to_box(state, layout, box, "tech_rebel_org_gain");
		} else {
			// A type beyond the table leaves out the name, but the label and value are still
			// written.
			if(type.index() < int32_t(c.rebel_type_size()))
				text::add_key_text_to_box(state, layout, box, c.rebel_type.title[type]);
			text::add_space_to_box(state, layout, box);
			text::add_key_name_text_to_box(state, layout, box, "blank_org_gain");
		}
		plain(state, layout, box, ": ", text_colour::white);
		// Better organised rebels are bad for the nation, so a rise is shown in red and a fall in
		// green.
		signed_text(state, layout, box, r.amount, text::format_percentage(r.amount, 0), false);
		layout.close_box(box);
	}
}

} // namespace ui
