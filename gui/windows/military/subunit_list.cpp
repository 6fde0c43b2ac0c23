// The subunit list of the unit details window, its rows and the row elements.
#include "gui/windows/military/subunit_list.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using nmod = sys::national_mod_offsets;

// Fills a unit's list of regiments or ships and draws the figures of each. The list asks upwards
// for the army or navy, collects its members, sorts them and has the listbox update its rows; each
// element in a row then asks upwards for its subunit, checks that it still exists and reads its
// values from the game state, keeping just what it draws. Tooltips look the subunit up again in
// the same way. The last part works out how many men a regiment regains and shows the pop it is
// drawn from.
template<typename U>
constexpr bool is_regiment = std::is_same_v<U, dcon::regiment_id>;

bool valid(sys::state const& state, dcon::regiment_id r) noexcept {
	return r && state.container.regiment_is_valid(r);
}
bool valid(sys::state const& state, dcon::ship_id v) noexcept {
	return v && state.container.ship_is_valid(v);
}

// The subunit the element's row shows; none when it no longer exists.
template<typename U>
U live_subunit(sys::state& state, element* start) {
	// Row elements go through here, since a row may still hold an id whose subunit has been
	// destroyed; callers then need to test for null alone.
	auto const u = query_up<U>(state, start);
	return valid(state, u) ? u : U{};
}

dcon::unit_type_id type_of(sys::state const& state, dcon::regiment_id r) noexcept {
	return state.container.regiment.type[r];
}
dcon::unit_type_id type_of(sys::state const& state, dcon::ship_id v) noexcept {
	return state.container.ship.type[v];
}

military::unit_definition const* definition_of_type(sys::state const& state, dcon::unit_type_id t) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? &defs[size_t(t.index())] : nullptr;
}

template<typename U>
float org_of(sys::state const& state, U u) noexcept {
	if constexpr(is_regiment<U>)
		return state.container.regiment.org[u];
	else
		return state.container.ship.org[u];
}
template<typename U>
float strength_of(sys::state const& state, U u) noexcept {
	if constexpr(is_regiment<U>)
		return state.container.regiment.strength[u];
	else
		return state.container.ship.strength[u];
}
template<typename U>
float experience_of(sys::state const& state, U u) noexcept {
	if constexpr(is_regiment<U>)
		return state.container.regiment.experience[u];
	else
		return state.container.ship.experience[u];
}

template<typename U>
void sort_by_type(sys::state const& state, std::vector<U>& items) {
	// Larger type indices come first and equal types go by ascending id, so the order is fully
	// determined. Two untyped subunits count as equal in type and fall through to the ids.
	std::sort(items.begin(), items.end(), [&](U a, U b) {
		auto const ta = type_of(state, a), tb = type_of(state, b);
		if(ta != tb) {
			if(!ta || !tb)
				return bool(ta); // the untyped last
			return ta.index() > tb.index();
		}
		return a.index() < b.index();
	});
}

// A heading of the share's key followed by the share in its colour, in one box.
void share_line(sys::state& state, text::layout_base& writer, std::string_view key, float share) {
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, key);
	text::add_substitution_to_box(state, writer, box, text::substitution{text::percentage{share}}, share_colour(share));
	writer.close_box(box);
}

} // namespace

void sort_subunits(sys::state const& state, std::vector<dcon::regiment_id>& items) {
	sort_by_type(state, items);
}
void sort_subunits(sys::state const& state, std::vector<dcon::ship_id>& items) {
	sort_by_type(state, items);
}

// Any experience above zero shows at least frame 1: 0.01 gives 1, 0.35 gives 4, and 1.0 or more
// gives 10.
int32_t experience_frame(float experience) noexcept {
	float const tenths = std::ceil(experience * 10.0f);
	// Written as a negation so that NaN, for which the comparison is false, also gives frame 0 and
	// does not reach the integer conversion.
	if(!(tenths > 0.0f))
		return 0;
	return tenths >= 10.0f ? 10 : int32_t(tenths);
}

text::text_colour share_colour(float share) noexcept {
	// The bounds belong to the better colour: 0.9 is green and 0.5 is yellow, while 0.49 is red.
	if(share >= 0.9f)
		return text::text_colour::green;
	if(share < 0.5f)
		return text::text_colour::red;
	return text::text_colour::yellow;
}

// ---- the list and its rows

template<typename T>
void subunit_list<T>::on_create(sys::state& state) {
	// The list is made one entry taller before the base class's creation, which then works with
	// the larger size; without the entry's definition the height stays as it was.
	if(auto const* row = definition_of(state, definition_or_report(state, "subunit_entry")))
		this->base_data.size_y = int16_t(this->base_data.size_y + row->size_y);
	listbox<subunit_row<typename subunit_of<T>::type>, typename subunit_of<T>::type>::on_create(state);
}

template<typename T>
void subunit_list<T>::on_update(sys::state& state) {
	auto& c = state.container;
	// Cleared before the unit is checked, so a unit that is null or gone leaves an empty list and
	// not the previous unit's rows.
	this->items.clear();
	auto const unit = query_up<T>(state, this->parent);
	if constexpr(std::is_same_v<T, dcon::army_id>) {
		if(unit && c.army_is_valid(unit))
			for(auto m : c.army_membership_of_army(unit))
				this->items.push_back(dcon::regiment_id(m));
	} else {
		if(unit && c.navy_is_valid(unit))
			for(auto m : c.navy_membership_of_navy(unit))
				this->items.push_back(dcon::ship_id(m));
	}
	sort_subunits(state, this->items);
	this->update_rows(state);
}

template class subunit_list<dcon::army_id>;
template class subunit_list<dcon::navy_id>;

namespace {

// A child shown only in the rows of one kind of subunit; the rows of the other kind hide it.
template<typename U, typename T>
using regiment_only_t = std::conditional_t<is_regiment<U>, T, invisible_element>;
template<typename U, typename T>
using ship_only_t = std::conditional_t<is_regiment<U>, invisible_element, T>;

} // namespace

template<typename U>
owned_element subunit_row<U>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using row = subunit_row<U>;
	// Both kinds of row share the one table, and a child meant for the other kind is made as an
	// invisible element, so select_naval is hidden in a regiment's row.
	static constexpr child_row<row> children[] = {
		{"select", &child_of<row, regiment_only_t<U, image>>},
		{"select_naval", &child_of<row, ship_only_t<U, image>>},
		{"sunit_icon", &child_of<row, subunit_type_icon<U>>},
		{"subunit_name", &child_of<row, subunit_name_text<U>>},
		{"subunit_type", &child_of<row, subunit_type_text<U>>},
		{"subunit_amount", &child_of<row, regiment_only_t<U, regiment_men_text>>},
		{"subunit_amount_naval", &child_of<row, ship_only_t<U, ship_strength_text>>},
		{"connected_pop", &child_of<row, regiment_only_t<U, regiment_pop_icon>>},
		{"rebel_faction", &child_of<row, invisible_element>},
		{"unit_experience", &child_of<row, subunit_experience_icon<U>>},
		{"org_bar", &child_of<row, subunit_org_bar<U>>},
		{"str_bar", &child_of<row, subunit_strength_bar<U>>},
	};
	static_assert(child_names_unique(children));
	return make_child_from<row>(children, *this, state, name, id);
}

template class subunit_row<dcon::regiment_id>;
template class subunit_row<dcon::ship_id>;

// ---- the row's elements

template<typename U>
void subunit_type_icon<U>::on_update(sys::state& state) {
	auto const u = live_subunit<U>(state, parent);
	// Icons in the definitions count from 1 and frames from 0, so icon 3 is frame 2, and an icon
	// of 0 is held at frame 0. Without a definition the frame stays as it was.
	if(auto const* d = u ? definition_of_type(state, type_of(state, u)) : nullptr)
		frame = std::max(d->icon - 1, 0);
}

template<typename U>
void subunit_name_text<U>::on_update(sys::state& state) {
	auto const u = live_subunit<U>(state, parent);
	if(!u) {
		set_text(state, "");
		return;
	}
	if constexpr(is_regiment<U>)
		set_text(state, state.to_string_view(state.container.regiment.name[u]));
	else
		set_text(state, state.to_string_view(state.container.ship.name[u]));
}

template<typename U>
void subunit_type_text<U>::on_update(sys::state& state) {
	auto const u = live_subunit<U>(state, parent);
	auto const* d = u ? definition_of_type(state, type_of(state, u)) : nullptr;
	set_text(state, d ? text::key_to_plain_string(state, d->name) : std::string());
}

void regiment_men_text::on_update(sys::state& state) {
	auto const r = live_subunit<dcon::regiment_id>(state, parent);
	if(!r) {
		set_text(state, "");
		return;
	}
	// Strength is a share of a full regiment: at 0.5, with 3000 men to a regiment, the row shows
	// 1500.
	float const men = state.container.regiment.strength[r] * state.defines.pop_size_per_regiment;
	// Converting a float outside the integer's range is undefined, so the value is first held
	// within two thousand million either way, and a NaN or infinity is shown as 0.
	set_text(state, text::format_wholenum(std::isfinite(men) ? int32_t(std::clamp(men, -2.0e9f, 2.0e9f)) : 0));
}

void ship_strength_text::on_update(sys::state& state) {
	auto const v = live_subunit<dcon::ship_id>(state, parent);
	set_text(state, v ? text::format_percentage(state.container.ship.strength[v], 0) : std::string());
}

template<typename U>
tooltip_behavior subunit_experience_icon<U>::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
template<typename U>
void subunit_experience_icon<U>::on_update(sys::state& state) {
	auto const u = live_subunit<U>(state, parent);
	frame = u ? experience_frame(experience_of(state, u)) : 0;
}
template<typename U>
void subunit_experience_icon<U>::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const u = live_subunit<U>(state, parent);
	if(!u)
		return;
	text::add_line_with_variable(state, contents, "unit_experience", text::variable::x,
		text::substitution{text::fp_two_places{experience_of(state, u) * 100.0f}});
}

template<typename U>
tooltip_behavior subunit_org_bar<U>::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
template<typename U>
void subunit_org_bar<U>::on_update(sys::state& state) {
	auto const u = live_subunit<U>(state, parent);
	progress = u ? org_of(state, u) : 0.0f;
}
template<typename U>
void subunit_org_bar<U>::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const u = live_subunit<U>(state, parent);
	if(!u)
		return;
	share_line(state, contents, "curr_comb_org", org_of(state, u));
	// The heading shows the subunit's own share, while the modifiers listed under it are those of
	// the local player's nation.
	auto const slot = is_regiment<U> ? nmod::land_organisation : nmod::naval_organisation;
	active_modifiers_description(state, contents, state.local_player_nation, 0, uint32_t(slot), false);
}

template<typename U>
tooltip_behavior subunit_strength_bar<U>::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
template<typename U>
void subunit_strength_bar<U>::on_update(sys::state& state) {
	auto const u = live_subunit<U>(state, parent);
	progress = u ? strength_of(state, u) : 0.0f;
}
template<typename U>
void subunit_strength_bar<U>::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const u = live_subunit<U>(state, parent);
	if(!u)
		return;
	share_line(state, contents, "curr_comb_str", strength_of(state, u));
	auto const type = type_of(state, u);
	auto const* d = definition_of_type(state, type);
	auto const player = state.local_player_nation;
	// An id's value is its index plus one, with 0 for none, so a value equal to the key count is
	// the last good one: with 5 types, 5 passes and 6 ends the tooltip here.
	auto const& c = state.container;
	// An untyped subunit or an unknown player has no supply lines.
	if(!d || !player || !c.nation_is_valid(player) || type.value > c.nation.unit_stats.key_count())
		return;
	// The floor keeps heavy reductions from making the need zero or negative: a modifier of -0.25
	// gives 0.75, and one of -1.2 gives 0.01.
	float const f = std::max(1.0f + nations::national_modifier(state, player, nmod::supply_consumption), 0.01f);
	float const per_unit = c.nation.unit_stats.get(player, type).supply_consumption;
	float total = 0.0f;
	// The cost is a fixed-size set whose used entries come first; a zero commodity ends it, and
	// the size bound ends a set with no spare entry.
	for(uint32_t i = 0; i < economy::commodity_set::set_size && d->supply_cost.commodity_type[i] != 0; ++i) {
		auto const g = dcon::commodity_id(d->supply_cost.commodity_type[i]);
		if(size_t(g.index()) >= c.commodity_size())
			break;
		// With 1.5 per unit, an amount of 2 and a factor of 0.5, the need is 1.5; at a price of 4
		// that adds 6 to the total. The subunit's strength plays no part.
		float const need = per_unit * d->supply_cost.commodity_amounts[i] * f;
		float const price = c.commodity.cost[g];
		text::substitution_map map;
		map.add(text::variable::name, text::substitution{c.commodity.name[g]});
		map.add(text::variable::val, text::substitution{text::money{price}});
		map.add(text::variable::need, text::substitution{text::fp_three_places{need}});
		map.add(text::variable::cost, text::substitution{text::money{need * price}});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "bramo_spending_commodity", map);
		contents.close_box(box);
		total += need * price;
	}
	text::add_line_with_variable(state, contents, "bramo_spending_unit_1", text::variable::cost,
		text::substitution{text::money{total}});
}

template class subunit_type_icon<dcon::regiment_id>;
template class subunit_type_icon<dcon::ship_id>;
template class subunit_name_text<dcon::regiment_id>;
template class subunit_name_text<dcon::ship_id>;
template class subunit_type_text<dcon::regiment_id>;
template class subunit_type_text<dcon::ship_id>;
template class subunit_experience_icon<dcon::regiment_id>;
template class subunit_experience_icon<dcon::ship_id>;
template class subunit_org_bar<dcon::regiment_id>;
template class subunit_org_bar<dcon::ship_id>;
template class subunit_strength_bar<dcon::regiment_id>;
template class subunit_strength_bar<dcon::ship_id>;

// ---- the source pop

float regiment_reinforcement_rate(sys::state const& state, dcon::regiment_id r) noexcept {
	auto const& c = state.container;
	if(!valid(state, r))
		return 0.0f;
	auto const a = c.regiment_get_army(r);
	// An army in battle, aboard a navy or retreating regains nothing, whatever the other factors
	// say, and neither does a regiment without a live army.
	if(!a || !c.army_is_valid(a) || c.army_get_battle(a) || c.army_get_navy(a) || c.army.is_retreating.get(a))
		return 0.0f;
	auto const n = c.army_control.controller[a];
	float spending = 1.0f;
	// A rebel army has no controlling nation: spending then stays at 1, and the modifiers come
	// from the nation recorded as ruler for its faction.
	dcon::nation_id modifiers_of = n;
	if(n) {
		spending = c.nation.effective_land_spending[n];
	} else if(auto const faction = c.army_rebel_control.controller[a]) {
		modifiers_of = c.rebellion_within.ruler[faction];
	}
	auto const p = c.army_get_location(a);
	// Ownership is tested first, so an owned province counts 2.0 even while someone else controls
	// it; one merely controlled counts 1.0 and the rest 0.1. For a rebel army n is null, so the
	// tests match a province with no owner or no controlling nation.
	float location = 0.1f;
	if(p && c.province_ownership.nation[p] == n)
		location = 2.0f;
	else if(p && c.province_control.nation[p] == n)
		location = 1.0f;
	auto const modifier = [&](nmod m) { return modifiers_of ? nations::national_modifier(state, modifiers_of, m) : 0.0f; };
	// The last factor turns the share into men. With spending 0.5, a speed define of 0.2, location
	// 2.0, modifiers of 0.1 and 0, and 1000 men to a regiment: 0.5 * 0.2 * 2.0 * 1.1 * 1000 = 220.
	return spending * state.defines.reinforce_speed * location * (1.0f + modifier(nmod::reinforce_speed))
		* (1.0f + modifier(nmod::reinforce_rate)) * state.defines.pop_size_per_regiment;
}

tooltip_behavior regiment_pop_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void regiment_pop_icon::on_update(sys::state& state) {
	auto const& c = state.container;
	auto const r = live_subunit<dcon::regiment_id>(state, parent);
	auto const pop = r ? c.regiment_get_pop(r) : dcon::pop_id{};
	// An unknown pop type keeps the present frame; otherwise the sprite number, counted from 1,
	// becomes a frame counted from 0.
	auto const frame_of = [&](dcon::pop_type_id t) {
		return t && size_t(t.index()) < c.pop_type_size() ? std::max(int32_t(c.pop_type.sprite[t]) - 1, 0) : frame;
	};
	if(!pop) {
		frame = frame_of(state.culture_definitions.soldiers);
		red = 255, green = 75, blue = 75;
		return;
	}
	frame = frame_of(c.pop.poptype[pop]);
	float const size = c.pop.size[pop];
	// With a minimum of 1000 and 3000 men to a regiment, a pop of 800 is tinted red, one of 2000
	// yellow, and one of 3000 white.
	if(size < state.defines.pop_min_size_for_regiment)
		red = 220, green = 75, blue = 75;
	else if(size < state.defines.pop_size_per_regiment)
		red = 200, green = 200, blue = 0;
	else
		red = 255, green = 255, blue = 255;
}

void regiment_pop_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const& c = state.container;
	auto const r = live_subunit<dcon::regiment_id>(state, parent);
	auto const pop = r ? c.regiment_get_pop(r) : dcon::pop_id{};
	if(!pop) {
		text::add_key_name_line(state, contents, "reinforce_rate_none");
		return;
	}
	text::add_line_with_two_variables(state, contents, "x_from_y", text::variable::x,
		text::substitution{c.pop_type.name[c.pop.poptype[pop]]}, text::variable::y,
		text::substitution{c.pop_get_province(pop)});
	text::add_line_break_to_layout(state, contents);
	int64_t current = 0;
	// The relation is walked just to count the regiments drawn from this pop, the row's own
	// included.
	for(auto const from : c.regiment_source_of_pop(pop)) {
		(void)from;
		++current;
	}
	float const size = c.pop.size[pop];
	text::add_line_with_three_variables(state, contents, "pop_size_unitview", text::variable::val,
		text::substitution{text::large_number{std::isfinite(size) ? int64_t(size) : 0}}, text::variable::allowed,
		text::substitution{int64_t(military::regiments_possible_from_pop(state, pop))}, text::variable::current,
		text::substitution{current});
	float const rate = regiment_reinforcement_rate(state, r);
	// Rates below 2, and a NaN, read as none; 2.7 is shown as 2. The cap comes before the
	// conversion because a larger float might not fit in 64 bits.
	if(rate >= 2.0f)
		text::add_line_with_variable(state, contents, "reinforce_rate", text::variable::x,
			text::substitution{int64_t(std::min(rate, 9.0e18f))});
	else
		text::add_key_name_line(state, contents, "reinforce_rate_none");
}

} // namespace ui
