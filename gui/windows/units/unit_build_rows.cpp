// The rows of the build lists and queues, their buttons, and the unit tooltips they and the
// unit-type buttons show. Every order and cancel is the local player's.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "commands/economy.hpp"
#include "core/interface/interface_records.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "gamerules/military/units.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/windows/units/unit_build_rows.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Gives null for the null id and for an id past the end of the definitions; callers test the
// result instead of the id. The pointer leads into the definitions and owns nothing.
military::unit_definition const* definition_of(sys::state const& s, dcon::unit_type_id u) {
	auto const& defs = s.military_definitions.unit_definitions;
	return u && size_t(u.index()) < defs.size() ? &defs[size_t(u.index())] : nullptr;
}

// The nation's own figures for a type, or all zeros if either id is null or not covered. Values
// start at 1, so with 20 keys the values 1 to 20 pass the test.
sys::unit_variable_stats stats_of(sys::state const& s, dcon::nation_id n, dcon::unit_type_id u) {
	auto const& column = s.container.nation.unit_stats;
	if(!n || !s.container.nation_is_valid(n) || !u || u.value > column.key_count())
		return {};
	return column.get(n, u);
}

// The caller formats the figure, so the choice of digits and percent stays beside each stat.
void stat_line(sys::state& s, text::layout_base& layout, std::string_view key, std::string const& value) {
	text::add_line_with_variable(s, layout, key, text::variable::x, text::substitution{std::string_view(value)});
}

// Discipline and maneuver are read from the unit's definition, the other shown figures from the
// nation's stats. Recon and siege lines are dropped at zero, and the definition decides whether
// there is a support line at all.
void land_stat_lines(sys::state& s, text::layout_base& layout, military::unit_definition const& d,
		sys::unit_variable_stats const& st) {
	if(st.reconnaissance_or_fire_range > 0.0f)
		stat_line(s, layout, "unit_recon", text::format_float(st.reconnaissance_or_fire_range, 2));
	if(st.siege_or_torpedo_attack > 0.0f)
		stat_line(s, layout, "unit_siege", text::format_float(st.siege_or_torpedo_attack, 2));
	stat_line(s, layout, "unit_attack", text::format_float(st.attack_or_gun_power, 2));
	stat_line(s, layout, "unit_defence", text::format_float(st.defence_or_hull, 2));
	stat_line(s, layout, "unit_discipline", text::format_percentage(d.discipline_or_evasion, 0));
	if(d.support > 0.0f)
		stat_line(s, layout, "unit_support", text::format_float(st.support, 0));
	stat_line(s, layout, "unit_maneuver", text::format_float(d.maneuver, 0));
	stat_line(s, layout, "unit_max_speed", text::format_float(st.maximum_speed, 2));
	stat_line(s, layout, "unit_supply_consumption", text::format_percent_value(st.supply_consumption, 0));
}

// The unit-type button writes the supply consumption as a percentage, a build button as a number.
void naval_stat_lines(sys::state& s, text::layout_base& layout, military::unit_definition const& d,
		sys::unit_variable_stats const& st, bool consumption_as_percentage) {
	stat_line(s, layout, "unit_max_speed", text::format_float(st.maximum_speed, 2));
	stat_line(s, layout, "unit_attack", text::format_float(st.attack_or_gun_power, 2));
	// The field that means siege for land units holds the torpedo attack for ships, and the line
	// is left out for ships that have none.
	if(st.siege_or_torpedo_attack > 0.0f)
		stat_line(s, layout, "unit_torpedo_attack", text::format_float(st.siege_or_torpedo_attack, 2));
	stat_line(s, layout, "unit_hull", text::format_float(st.defence_or_hull, 2));
	// Shares its field with the land units' reconnaissance.
	stat_line(s, layout, "unit_fire_range", text::format_float(st.reconnaissance_or_fire_range, 2));
	if(d.discipline_or_evasion > 0.0f)
		stat_line(s, layout, "unit_evasion", text::format_percentage(d.discipline_or_evasion, 0));
	stat_line(s, layout, "unit_supply_consumption",
		consumption_as_percentage ? text::format_percentage(st.supply_consumption, 0)
								  : text::format_percent_value(st.supply_consumption, 0));
	text::add_line_with_variable(s, layout, "unit_supply_load", text::variable::x,
		text::substitution{int64_t(d.supply_consumption_score)});
}

// A shown figure as a whole number: truncated, saturated, NaN 0.
int64_t whole(float v) {
	// NaN fails both comparisons and so ends as 0, while the infinities go to the ends of the
	// 32-bit range. They must be caught here, as converting them to an integer is undefined.
	if(!std::isfinite(v))
		return v > 0.0f ? std::numeric_limits<int32_t>::max() : v < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
	// The conversion drops the fraction, so 1234.9 becomes 1234.
	return int64_t(std::clamp(v, float(std::numeric_limits<int32_t>::min()), float(std::numeric_limits<int32_t>::max())));
}

std::string key_text(sys::state const& s, std::string_view key, text::substitution_map const& map) {
	return text::resolve_key_name_string(s, key, map);
}

// The name of the continent of the province its row answers.
class province_continent_text : public simple_text {
public:
	// The enclosing row turns its province into a continent and answers the query with it; a null
	// answer empties the text.
	void on_update(sys::state& s) override {
		auto const m = query_up<dcon::modifier_id>(s, parent);
		set_text(s, m ? text::key_to_plain_string(s, s.container.modifier.name[m]) : std::string{});
	}
};

// A row's child pointers stay null when its definition lacks the element, so hiding and showing
// has to accept null.
void show(sys::state& s, element* e, bool visible) {
	if(e)
		e->set_visible(s, visible);
}

} // namespace

// An unknown type has an empty name, which callers can join into longer texts without a test.
std::string unit_type_name(sys::state const& s, dcon::unit_type_id u) {
	auto const* d = definition_of(s, u);
	return d ? text::key_to_plain_string(s, d->name) : std::string{};
}

// Icons are numbered from 1 and frames from 0: icon 3 is frame 2. An icon of 0 is held at frame 0
// instead of becoming -1.
int32_t unit_icon_frame(sys::state const& s, dcon::unit_type_id u) {
	auto const* d = definition_of(s, u);
	return d ? std::max(d->icon - 1, 0) : 0;
}

// Expects a name that starts with the prefix, whose 12 characters are dropped without being
// compared: "unit_folder_12" gives 12. A name without digits after them gives 0.
int32_t unit_folder_number(std::string_view name) noexcept {
	constexpr std::string_view prefix = "unit_folder_";
	// Also needed for the substr below, which throws when its start lies past the end; in a
	// noexcept function that would end the program.
	if(name.size() < prefix.size())
		return 0;
	auto const digits = name.substr(prefix.size());
	size_t n = 0;
	// Reading stops at the first character that is not a digit, so "unit_folder_7b" gives 7.
	while(n < digits.size() && digits[n] >= '0' && digits[n] <= '9')
		++n;
	if(n == 0)
		return 0;
	int32_t value = 0;
	auto const [end, error] = std::from_chars(digits.data(), digits.data() + n, value);
	(void)end;
	// On overflow std::from_chars leaves value as it was, here 0, so the largest number is
	// returned explicitly.
	return error == std::errc::result_out_of_range ? std::numeric_limits<int32_t>::max() : value;
}

// Compares the pop's share of a full regiment, raised to at least bramo_full_reinforce, with 1.
// With 1000 per regiment, a pop of 600 and a setting of 0.5, the larger is 0.6 and the pop is
// understaffed. A setting of 1 or more means no pop ever is.
bool pop_understaffed(sys::state const& s, dcon::pop_id p) {
	if(!p)
		return false;
	float const per_regiment = s.defines.pop_size_per_regiment;
	// A regiment size of zero or less would make the division meaningless, so the share counts as
	// 0 and the setting alone decides.
	float const share = per_regiment > 0.0f ? s.container.pop.size[p] / per_regiment : 0.0f;
	return std::max(share, s.defines.bramo_full_reinforce) < 1.0f;
}

// Protanopia and deuteranopia share one tint. Achromatopsia gets equal channels, a plain grey, and
// every other mode takes the default.
uint32_t understaffed_tint(sys::colour_blind_mode color_blind_mode) noexcept {
	switch(color_blind_mode) {
	case sys::colour_blind_mode::protanopia:
	case sys::colour_blind_mode::deuteranopia:
		return 0xFF64FF;
	case sys::colour_blind_mode::achromatopsia:
		return 0xC4C4C4;
	default:
		return 0xC4C4FF;
	}
}

// Writes the name and the stats, and for a type that is not both active and unlocked also the
// inventions that would activate it.
void unit_type_tooltip(sys::state& s, text::layout_base& layout, dcon::unit_type_id u) {
	auto const* d = definition_of(s, u);
	if(!d)
		return;
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	text::add_line(s, layout, d->name);
	// Without a valid player nation the figures are zeros, but the lines are still written.
	auto const st = stats_of(s, player, u);
	if(d->is_land)
		land_stat_lines(s, layout, *d, st);
	else
		naval_stat_lines(s, layout, *d, st, true);
	bool const unlocked = player && c.nation_is_valid(player) && u.value <= c.nation.active_unit.key_count() &&
		c.nation.active_unit.get(player, u);
	// Both conditions must hold to end here; a type that fails either one goes on to the list of
	// inventions.
	if(d->active && unlocked)
		return;
	auto const& activates = c.invention.activate_unit;
	// The flags are indexed by unit type below, so a type the table does not cover has to stop
	// here.
	if(u.value > activates.key_count())
		return;
	for(uint32_t i = 0; i < c.invention_size(); ++i) {
		auto const inv = dcon::invention_id::from_index(i);
		if(!activates.get(inv, u))
			continue;
		text::add_line_with_variable(s, layout, "activated_by_with_a_chance_of", text::variable::x,
			text::substitution{c.invention.name[inv]});
		// The player's nation is passed for the first two scope arguments and -1 for the third, so
		// the chance is described as it stands for the player.
		additive_value_modifier_description(s, layout, c.invention.chance[inv], int32_t(player.index()),
			int32_t(player.index()), -1);
	}
}

// Names the unit and the place, then gives the stats. For land units a warning about a pop too
// small for a full regiment comes between the two.
void unit_build_tooltip(sys::state& s, text::layout_base& layout, dcon::unit_type_id u, dcon::province_id p,
		dcon::pop_id pop, bool naval) {
	auto const* d = definition_of(s, u);
	if(!d)
		return;
	// Kept in a local because the substitution holds only a view of the characters, which must
	// outlive the call.
	auto const name = unit_type_name(s, u);
	// A null province leaves the place empty instead of being passed on as an id.
	text::add_line_with_two_variables(s, layout, "military_build_unit_tooltip", text::variable::name,
		text::substitution{std::string_view(name)}, text::variable::loc,
		p ? text::substitution{p} : text::substitution{std::string_view()});
	auto const st = stats_of(s, s.local_player_nation, u);
	// Ships are built without a pop, so the naval case ends before the staffing test.
	if(naval) {
		naval_stat_lines(s, layout, *d, st, false);
		return;
	}
	if(pop && pop_understaffed(s, pop)) {
		auto const size = text::format_wholenum(int32_t(whole(s.container.pop.size[pop])));
		text::add_line_with_variable(s, layout, "understaffed_regiment", text::variable::value,
			text::substitution{std::string_view(size)});
	}
	land_stat_lines(s, layout, *d, st);
}

// The share of the needed goods already bought, from 0 to 1, over all of the province's
// constructions of one kind. The goods are added up by amount, so a commodity needed in large
// numbers weighs more than a scarce one.
float unit_construction_progress(sys::state const& s, dcon::province_id p, bool naval) {
	if(!p)
		return 0.0f;
	auto const& c = s.container;
	double done = 0.0, needed = 0.0;
	auto const add = [&](dcon::unit_type_id u, economy::commodity_set const& bought) {
		auto const* d = definition_of(s, u);
		if(!d)
			return;
		// A commodity type of 0 marks the end of the cost list, which may be shorter than the set.
		for(uint32_t i = 0; i < economy::commodity_set::set_size && d->build_cost.commodity_type[i] != 0; ++i) {
			float const cost = d->build_cost.commodity_amounts[i];
			float have = 0.0f;
			// The bought goods are matched by commodity and not by position, so the two sets need
			// not be in the same order.
			for(uint32_t k = 0; k < economy::commodity_set::set_size; ++k)
				if(bought.commodity_type[k] == d->build_cost.commodity_type[i])
					have = bought.commodity_amounts[k];
			// Goods beyond the cost do not count. With costs of 10 and 5 and purchases of 20 and
			// 0, done is 10 and needed 15, a progress of about 0.67.
			done += double(std::min(cost, have));
			needed += double(cost);
		}
	};
	if(naval) {
		for(auto const k : c.province_naval_construction_of_province(p))
			add(c.province_naval_construction.type[k], c.province_naval_construction.purchased_goods[k]);
	} else {
		// Land constructions hang on pops and not on the province, so they are reached through the
		// pops that live there; only soldiers are looked at.
		for(auto const member : c.pop_location_of_province(p)) {
			auto const pop = dcon::pop_id(member);
			if(c.pop.poptype[pop] != s.culture_definitions.soldiers)
				continue;
			for(auto const k : c.province_land_construction_of_pop(pop))
				add(c.province_land_construction.type[k], c.province_land_construction.purchased_goods[k]);
		}
	}
	// With no constructions nothing is needed, and the progress is 0 instead of a division by
	// zero.
	float const progress = needed > 0.0 ? float(done / needed) : 0.0f;
	return std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
}

void fill_cancel_all_tooltip(sys::state& s, text::multi_column_layout& contents) {
	text::add_key_name_line(s, contents, "mil_construction_cancel_all");
}

// Orders one unit of the type in each owned province that allows it. A null continent means no
// limit by continent, so callers that want one must make sure they have it.
void post_group_build(sys::state& s, dcon::unit_type_id u, dcon::modifier_id continent, bool naval) {
	auto const player = s.local_player_nation;
	if(!u || !player)
		return;
	auto const& c = s.container;
	uint32_t const cultures = c.culture_size();
	for(auto const member : c.province_ownership_of_nation(player)) {
		auto const p = dcon::province_id(member);
		if(continent && c.province.continent[p] != continent)
			continue;
		if(naval) {
			// Each order is tested by itself, so a province that cannot build is passed over and
			// the rest still get theirs.
			if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{p, u}))
				command::post::start_naval_unit_construction(s, player, p, u);
			continue;
		}
		// Culture values start at 1, as 0 is the null id. Every culture is tried in every
		// province, and the command's own test picks out those that can raise the unit, so one
		// press may order several units in one province.
		for(uint32_t k = 1; k <= cultures; ++k) {
			auto const culture = dcon::culture_id::from_value(k);
			if(command::can_start_land_unit_construction(s, player, command::land_unit_construction_data{p, culture, u}))
				command::post::start_land_unit_construction(s, player, p, culture, u);
		}
	}
}

// ---- the build button ----

void unit_build_button::on_update(sys::state& s) {
	// Reset on each update, because the row is reused and the tint of an earlier, understaffed pop
	// would otherwise remain.
	color = 0xFFFFFF;
	if(branch != unit_branch::navy && pop_understaffed(s, query_up<buildable_unit_entry>(s, parent).pop))
		color = understaffed_tint(s.user_settings.color_blind_mode);
}

void unit_build_button::button_action(sys::state& s) {
	auto const entry = query_up<buildable_unit_entry>(s, parent);
	// A type named by the row's entry goes first; otherwise the type comes from a query further
	// up, which lets one list serve a single chosen type.
	auto const u = entry.unit_type ? entry.unit_type : query_up<dcon::unit_type_id>(s, parent);
	auto const province = query_up<dcon::province_id>(s, parent);
	// The player's orders only, whoever owns what the window shows.
	auto const player = s.local_player_nation;
	if(!u || !province || !player)
		return;
	if(branch == unit_branch::navy) {
		if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{province, u}))
			command::post::start_naval_unit_construction(s, player, province, u);
		return;
	}
	// The row answers with the culture of its entry's pop, or the null culture if it has none; the
	// test that follows decides about it.
	auto const culture = query_up<dcon::culture_id>(s, parent);
	if(command::can_start_land_unit_construction(s, player, command::land_unit_construction_data{province, culture, u}))
		command::post::start_land_unit_construction(s, player, province, culture, u);
}

void unit_build_button::fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const entry = query_up<buildable_unit_entry>(s, parent);
	// Picks the type in the same way as the press does, so the tooltip describes the unit that
	// would be ordered.
	auto const u = entry.unit_type ? entry.unit_type : query_up<dcon::unit_type_id>(s, parent);
	unit_build_tooltip(s, contents, u, query_up<dcon::province_id>(s, parent), entry.pop, branch == unit_branch::navy);
}

// ---- the continent heading's button ----

void unit_build_group_button::button_action(sys::state& s) {
	auto const continent = query_up<dcon::modifier_id>(s, parent);
	// Without a continent nothing is ordered, because post_group_build would take the null id as
	// every continent.
	if(continent)
		post_group_build(s, query_up<dcon::unit_type_id>(s, parent), continent, branch == unit_branch::navy);
}

void unit_build_group_button::button_shift_action(sys::state& s) {
	// The null continent is passed on purpose here: a shift press builds on all continents.
	post_group_build(s, query_up<dcon::unit_type_id>(s, parent), dcon::modifier_id{}, branch == unit_branch::navy);
}

void unit_build_group_button::fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const u = query_up<dcon::unit_type_id>(s, parent);
	auto const continent = query_up<dcon::modifier_id>(s, parent);
	auto const name = unit_type_name(s, u);
	auto const where =
		continent ? text::key_to_plain_string(s, s.container.modifier.name[continent]) : std::string{};
	text::add_line_with_two_variables(s, contents, "military_build_unit_tooltip", text::variable::name,
		text::substitution{std::string_view(name)}, text::variable::loc, text::substitution{std::string_view(where)});
	text::add_key_name_line(s, contents, "shift_to_build_all_continents");
}

// ---- a cost slot ----

owned_element unit_build_cost::make_child(sys::state& s, std::string_view n, element_definition_id id) {
	using w = unit_build_cost;
	// Both parts are also kept in members, since on_update writes the amount and the icon into
	// them.
	static constexpr child_row<w> rows[] = {
		{"goods_type", &kept_child<w, image, &w::goods_type>},
		{"value", &kept_child<w, simple_text_element, &w::value>},
	};
	static_assert(child_names_unique(rows));
	return make_child_from<w>(rows, *this, s, n, id);
}

// Copies icon and amount into the two parts. Either part may be absent from the definition.
void unit_build_cost::on_update(sys::state& s) {
	if(value)
		value->set_text(s, text::format_float(text::near_whole(amount), 0));
	if(goods_type)
		goods_type->frame = icon;
}

// ---- a place or continent row ----

void buildable_unit_row::on_create(sys::state& s) {
	if(auto const cost = definition_or_report(s, "build_resource_cost")) {
		for(auto& slot : cost_slots) {
			auto made = make_element<unit_build_cost>(s, cost);
			// Stopping at the first failure leaves the used slots at the front of the array and
			// nulls after them, an order fill_costs relies on.
			if(!made)
				break;
			// The pointer is taken before the move, which hands ownership to the child list.
			slot = made.get();
			add_child_to_front(std::move(made));
		}
	}
	window::on_create(s);
}

namespace {

// A button of the row without its definition's text, kept in a member.
template<typename Row, typename T, auto Member>
constexpr auto kept_blank_button = &child_with<Row, T, blank_button_text, kept_in<Member>>;

// The pop's size, and from the same definition 14 pixels below it the province's brigades.
owned_element pop_size_and_brigades(buildable_unit_row& row, sys::state& s, element_definition_id id) {
	if(auto second = make_element<simple_text_element>(s, id)) {
		// Only the second text is moved, down by 14 pixels. The first keeps the place given in the
		// definition.
		second->base_data.position_y = int16_t(second->base_data.position_y + 14);
		// The row keeps a plain pointer, and the child list becomes the owner in the next step.
		row.brigades = second.get();
		row.add_child_to_back(std::move(second));
	}
	return kept_child<buildable_unit_row, simple_text_element, &buildable_unit_row::popsize>(row, s, id);
}

} // namespace

owned_element buildable_unit_row::make_child(sys::state& s, std::string_view n, element_definition_id id) {
	using w = buildable_unit_row;
	// The pointers kept here are what on_update works with. The "popsize" entry makes two texts
	// out of one definition, which is why it has its own maker.
	static constexpr child_row<w> rows[] = {
		{"build_button", kept_blank_button<w, unit_build_button, &w::build_button>},
		{"build_button_group", kept_blank_button<w, unit_build_group_button, &w::build_button_group>},
		{"name", &kept_child<w, simple_text_element, &w::name>},
		{"province", &kept_child<w, simple_text_element, &w::province>},
		{"time_to_build", &kept_child<w, simple_text_element, &w::time_to_build>},
		{"unit_strip", &kept_child<w, image, &w::unit_strip>},
		{"popsize", &pop_size_and_brigades},
	};
	static_assert(child_names_unique(rows));
	return make_child_from<w>(rows, *this, s, n, id);
}

message_result buildable_unit_row::on_message(sys::state& s, typed_payload& payload) {
	auto const& c = s.container;
	// New content replaces the entry, and the update goes to the whole row at once, so the buttons
	// ask for the new entry and not the old one.
	if(auto const* fresh = payload.get<new_row_content<buildable_unit_entry>>()) {
		entry = fresh->item;
		dispatch_update(s);
		return message_result::consumed;
	}
	// The children learn their pop's culture, their province and their continent from here. An
	// entry without a pop answers with the null culture, which ends the search at this row.
	if(answer(payload, buildable_unit_entry(entry))
			|| answer(payload, entry.pop ? dcon::culture_id(c.pop.culture[entry.pop]) : dcon::culture_id{})
			|| answer(payload, dcon::province_id(entry.province))
			|| answer(payload, dcon::modifier_id(entry.continent)))
		return message_result::consumed;
	// Other queries, such as the one for the chosen unit type, pass on to the elements above.
	return message_result::unseen;
}

// Puts the unit's goods into the slots from right to left. The index i runs over the cost list and
// j over the slots used, so goods without an amount leave no gaps.
void buildable_unit_row::fill_costs(sys::state& s, dcon::unit_type_id u, float factor) {
	auto const* d = definition_of(s, u);
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	float const efficiency = player && c.nation_is_valid(player) ? c.nation.administrative_efficiency[player] : 0.0f;
	// The slots are lined up with the build button's width, or with the row's when there is no
	// button.
	int32_t const right = build_button ? build_button->base_data.size_x : base_data.size_x;
	size_t j = 0;
	for(uint32_t i = 0; d && i < economy::commodity_set::set_size && j < cost_slot_count; ++i) {
		float const amount = d->build_cost.commodity_amounts[i];
		// Written as a negation so that NaN is skipped along with zero and negative amounts.
		if(!(amount > 0.0f))
			continue;
		auto* slot = cost_slots[j];
		if(!slot)
			break;
		auto const g = dcon::commodity_id(d->build_cost.commodity_type[i]);
		// A null commodity or one past the end of the table gets icon 0 instead of a read outside
		// the table.
		slot->icon = g && size_t(g.index()) < c.commodity_size() ? c.commodity.icon[g] : 0;
		// Lower administrative efficiency makes building dearer. At full efficiency the multiplier
		// is 1 and at 0.5 it is 1.5, so an amount of 10 for a group of 3 shows 1.5 * 10 * 3 = 45.
		slot->amount = (2.0f - efficiency) * amount * factor;
		// With a right edge of 300 and slots 40 wide, the first slot stands at 260 and the second
		// at 220.
		slot->base_data.position_x = int16_t(right - int32_t(j + 1) * slot->base_data.size_x);
		slot->set_visible(s, true);
		// The slot's text and image change only in its own update, so it is run here, after both
		// values have been set.
		slot->on_update(s);
		++j;
	}
}

// The same row serves as a continent heading or as a single place, depending on whether the entry
// has a continent. Rows are reused, so each form must show what the other one hides.
void buildable_unit_row::on_update(sys::state& s) {
	auto const u = entry.unit_type ? entry.unit_type : query_up<dcon::unit_type_id>(s, parent);
	auto const* d = definition_of(s, u);
	if(!d)
		return;
	auto const& c = s.container;
	// All slots are hidden first; a unit with fewer goods than the one before would otherwise keep
	// its leftover costs.
	for(auto* slot : cost_slots)
		show(s, slot, false);
	if(unit_strip)
		unit_strip->frame = unit_icon_frame(s, u);
	if(entry.continent) {
		// The heading shows the cost of the whole group, one unit for each of its group_count
		// places.
		fill_costs(s, u, float(entry.group_count));
		show(s, build_button, false);
		show(s, popsize, false);
		show(s, brigades, false);
		show(s, time_to_build, false);
		if(build_button_group) {
			build_button_group->set_visible(s, true);
			// The group button reads its branch when pressed, so it has to be told which kind of
			// unit the row now holds.
			build_button_group->branch = entry.branch;
		}
		if(province)
			province->set_text(s, text::key_to_plain_string(s, c.modifier.name[entry.continent]));
		if(name)
			name->set_text(s, std::to_string(entry.group_count) + " " + unit_type_name(s, u));
		return;
	}
	// Brings back the parts that the row's last use as a continent heading may have hidden.
	show(s, build_button, true);
	show(s, popsize, true);
	show(s, brigades, true);
	show(s, time_to_build, true);
	fill_costs(s, u, 1.0f);
	show(s, build_button_group, false);
	if(time_to_build) {
		text::substitution_map map;
		map.add(text::variable::x, int64_t(d->build_time));
		time_to_build->set_text(s, key_text(s, "unit_build_time", map));
	}
	// Ships and entries without a pop have no size or brigades to report, and the texts are
	// emptied because they may hold another entry's.
	if(entry.branch == unit_branch::navy || !entry.pop) {
		if(popsize)
			popsize->set_text(s, "");
		if(brigades)
			brigades->set_text(s, "");
	} else {
		// Shown in thousands with one decimal, so a pop of 12300 reads 12.3. The text is stored in
		// a member because the substitution map below takes only a view of it.
		pop_size_text = text::format_float(c.pop.size[entry.pop] / 1000.0f, 1);
		if(popsize) {
			text::substitution_map map;
			map.add(text::variable::x, std::string_view(pop_size_text));
			popsize->set_text(s, key_text(s, "unit_build_unit_pop_size", map));
		}
		if(brigades) {
			auto const where = c.pop_location.province[entry.pop];
			// Counts the regiments of all soldier pops in the province, not just this row's pop,
			// because the limit shown beside it also belongs to the province.
			int64_t raised = 0;
			for(auto const member : c.pop_location_of_province(where)) {
				auto const p = dcon::pop_id(member);
				if(c.pop.poptype[p] == s.culture_definitions.soldiers)
					raised += int64_t(c.regiment_source_of_pop(p).size());
			}
			text::substitution_map map;
			map.add(text::variable::x, raised);
			map.add(text::variable::y, int64_t(military::regiments_max_possible_from_province(s, where)));
			brigades->set_text(s, key_text(s, "unit_build_unit_brigades", map));
		}
	}
	if(province)
		province->set_text(s, entry.province ? text::key_to_plain_string(s, c.province.name[entry.province]) : std::string{});
	if(build_button) {
		build_button->branch = entry.branch;
		// The button's image has the naval look in frame 1 and the land look in frame 0.
		build_button->frame = entry.branch == unit_branch::navy ? 1 : 0;
	}
	if(name) {
		if(entry.branch == unit_branch::navy || !entry.pop) {
			name->set_text(s, unit_type_name(s, u));
		} else {
			// The number is shown only from two possible regiments on: 3 gives the prefix "(3) "
			// and 1 gives none.
			std::string prefix = entry.possible_regiments >= 2 ? "(" + std::to_string(entry.possible_regiments) + ") " : "";
			name->set_text(s, prefix + text::key_to_plain_string(s, c.culture.name[c.pop.culture[entry.pop]]) + " " +
				unit_type_name(s, u));
		}
	}
}

// ---- a construction in the queue ----

void cancel_unit_construction_button::on_update(sys::state& s) {
	// Another nation's construction is shown but not the player's to cancel.
	disabled = !is_players_construction(s, query_up<unit_construction_entry>(s, parent));
}

// The entry is asked for at the moment of the press, so the cancel goes to the construction the
// row shows then.
void cancel_unit_construction_button::button_action(sys::state& s) {
	post_cancel(s, query_up<unit_construction_entry>(s, parent));
}
// The text depends on disabled, which on_update sets, so the tooltip has to be built again after
// updates.
tooltip_behavior cancel_unit_construction_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void cancel_unit_construction_button::fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) {
	// Only a construction that is not the player's gets a text, as the reason why the button is
	// disabled.
	if(disabled)
		text::add_condition_line(s, contents, "bramo_construction_ours", false);
}

owned_element unit_construction_row::make_child(sys::state& s, std::string_view n, element_definition_id id) {
	using w = unit_construction_row;
	// The definition's "button" is replaced by an invisible element, and "button2" is the one that
	// cancels.
	static constexpr child_row<w> rows[] = {
		{"button", &child_of<w, invisible_element>},
		{"button2", kept_blank_button<w, cancel_unit_construction_button, &w::cancel_button>},
		{"unit_strip", &kept_child<w, image, &w::unit_strip>},
		{"name", &kept_child<w, simple_text_element, &w::name>},
		{"province", &child_of<w, province_name_text>},
		{"continent", &child_of<w, province_continent_text>},
	};
	static_assert(child_names_unique(rows));
	return make_child_from<w>(rows, *this, s, n, id);
}

// Adds answers for the province and its continent, which the two place texts ask for. Everything
// else, including the query for the entry itself, goes to the base row.
message_result unit_construction_row::on_message(sys::state& s, typed_payload& payload) {
	auto const continent = [&] {
		auto const p = province_of(s);
		return p ? dcon::modifier_id(s.container.province.continent[p]) : dcon::modifier_id{};
	};
	if(answer(payload, [&] { return province_of(s); }) || answer(payload, continent))
		return message_result::consumed;
	return listbox_row<unit_construction_entry>::on_message(s, payload);
}

void unit_construction_row::on_update(sys::state& s) {
	auto const& c = s.container;
	dcon::unit_type_id u;
	std::string text;
	// The branch decides which of the two construction ids is read; a null id leads to a null
	// type.
	if(content.branch == unit_branch::navy) {
		u = content.naval_construction ? c.province_naval_construction.type[content.naval_construction] : dcon::unit_type_id{};
		text = unit_type_name(s, u);
	} else {
		u = content.land_construction ? c.province_land_construction.type[content.land_construction] : dcon::unit_type_id{};
		auto const pop = content.land_construction ? c.province_land_construction.pop[content.land_construction] : dcon::pop_id{};
		// A land unit is named with the culture of the pop that raises it, a ship by its type
		// alone.
		text = (pop ? text::key_to_plain_string(s, c.culture.name[c.pop.culture[pop]]) + " " : std::string{}) + unit_type_name(s, u);
	}
	// Without a type the row keeps what it showed before.
	if(!u)
		return;
	if(unit_strip)
		unit_strip->frame = unit_icon_frame(s, u);
	if(name)
		name->set_text(s, text);
	if(cancel_button)
		cancel_button->branch = content.branch;
}

// A naval construction stores its province, while a land construction is found through its pop and
// so is placed where the pop lives. A null id at any step gives the null province.
dcon::province_id unit_construction_row::province_of(sys::state const& s) const {
	auto const& c = s.container;
	if(content.branch == unit_branch::navy)
		return content.naval_construction ? c.province_naval_construction.province[content.naval_construction] : dcon::province_id{};
	auto const pop = content.land_construction ? c.province_land_construction.pop[content.land_construction] : dcon::pop_id{};
	return pop ? dcon::province_id(c.pop_location.province[pop]) : dcon::province_id{};
}

} // namespace ui
