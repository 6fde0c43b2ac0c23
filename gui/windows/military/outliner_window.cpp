// The outliner window, its list of groups and entries, its rows, its view toggles and the top bar's
// outliner button.
#include "gui/windows/military/outliner_window.hpp"

#include <algorithm>
#include <cmath>

#include "core/definitions/game_definitions.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_view.hpp"
#include "parsing/interface/font_ids.hpp"
#include "parsing/text/values.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

using kind = outliner_kind;

// Indexed by the value of outliner_view, as are the two tables below. The position of a name is
// the view number that make_child hands to the toggle, so the three tables and the enum must keep
// the same order.
constexpr std::string_view toggle_names[outliner_view_total] = {
	"outliner_view_rebel_occupations", "outliner_view_sieges", "outliner_view_hostile_sieges", "outliner_view_combat",
	"outliner_view_navalcombat", "outliner_view_armies", "outliner_view_navies", "outliner_view_factories",
	"outliner_view_buildings", "outliner_view_army_construction", "outliner_view_navy_construction",
	"outliner_view_gp_influence", "outliner_view_natfocus", "outliner_view_rallypoints", "outliner_view_stockpile",
};
// Same order as the toggle names; a toggle looks up its tooltip by its view number.
constexpr std::string_view toggle_tooltips[outliner_view_total] = {
	"ol_view_rebel_occupations", "remove_ol_view_sieges", "remove_ol_view_hostile_sieges", "ol_view_combat",
	"ol_view_navalcombat", "ol_view_armies", "ol_view_navies", "ol_view_factories", "ol_view_buildings",
	"ol_view_army_construction", "ol_view_navy_construction", "ol_view_gp_influence", "ol_view_natfocus",
	"ol_view_rallypoints", "ol_view_stockpile",
};
// Titles of the group headings, looked up by the view number that a header entry carries in its
// id.
constexpr std::string_view header_titles[outliner_view_total] = {
	"ol_rebel_occupations", "ol_sieges", "ol_hostile_sieges", "ol_combat", "ol_naval_combat", "ol_armies", "ol_navies",
	"ol_statebuilding_construction", "ol_province_construction", "ol_army_construction", "ol_navy_construciton",
	"ol_gp_influence", "ol_view_natfocus_header", "ol_view_rallypoints_header", "ol_view_stockpile_header",
};

// Builds an entry from its kind and a 16-bit id. What the id means depends on the kind: an object,
// a province, a commodity or, for a header, the number of the view.
outliner_item item(kind k, uint16_t id) {
	return outliner_item{id, uint8_t(k), 0};
}

// Elements of a row pass their parent, and the entry the row currently stands for comes back.
outliner_item entry_of(sys::state& state, element* start) {
	return query_up<outliner_item>(state, start);
}
bool is_header(outliner_item const& e) {
	return kind(e.kind) == kind::header;
}

// The entry's object when it still exists; null otherwise.
template<typename Id>
Id live(sys::state const& state, outliner_item const& e, kind k) {
	// The kind is compared first because ids of different kinds overlap: army 5 and navy 5 carry
	// the same number. An id of 0 stands for no object.
	if(kind(e.kind) != k || e.id == 0)
		return Id{};
	auto const id = Id(e.id);
	auto const& c = state.container;
	// The check is chosen at compile time from the id type. Provinces are tested against the
	// number of provinces, the others by the container's validity test. A type without a branch
	// gives an empty id every time, so a new kind of entry needs one here.
	if constexpr(std::is_same_v<Id, dcon::army_id>)
		return c.army_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::navy_id>)
		return c.navy_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::land_battle_id>)
		return c.land_battle_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::naval_battle_id>)
		return c.naval_battle_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::gp_relationship_id>)
		return c.gp_relationship_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::state_building_construction_id>)
		return c.state_building_construction_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::province_building_construction_id>)
		return c.province_building_construction_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::province_land_construction_id>)
		return c.province_land_construction_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::province_naval_construction_id>)
		return c.province_naval_construction_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::state_instance_id>)
		return c.state_instance_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::province_id>)
		return size_t(id.index()) < c.province_size() ? id : Id{};
	else
		return Id{};
}

// The province of an entry that stands for one.
dcon::province_id province_entry(sys::state const& state, outliner_item const& e) {
	// These four kinds store a province id directly. Other kinds return an empty province, even if
	// their object has a location.
	switch(kind(e.kind)) {
	case kind::rebel_occupation:
	case kind::hostile_siege:
	case kind::my_siege:
	case kind::rally_point: {
		auto const p = dcon::province_id(e.id);
		return e.id != 0 && size_t(p.index()) < state.container.province_size() ? p : dcon::province_id{};
	}
	default: return {};
	}
}

dcon::pop_id live_pop(sys::state const& state, dcon::pop_id pop) {
	auto const& c = state.container;
	// The bounds are tested before the validity check, so that the check is not asked about an
	// index outside the pops.
	return pop && size_t(pop.index()) < c.pop_size() && c.pop_is_valid(pop) ? pop : dcon::pop_id{};
}

// Null for an empty or unknown type. The pointer refers into the definition table and is not owned
// by the caller.
military::unit_definition const* definition_of_type(sys::state const& state, dcon::unit_type_id t) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? &defs[size_t(t.index())] : nullptr;
}

// Selects the province on the map and centres the view on it. An empty province leaves both the
// selection and the view alone, so callers can pass the result of a failed lookup.
void go_to_province(sys::state& state, dcon::province_id p) {
	if(!p)
		return;
	auto& m = state.map_view;
	// Has to come before the assignment below; afterwards the two ids would be equal and a change
	// could not be seen.
	m.selection_changed = p != m.selected_province;
	m.selected_province = p;
	set_selected_province(state, p);
	map::center_map_on_province(state, p);
}

std::string province_name(sys::state const& state, dcon::province_id p) {
	return p ? text::key_to_plain_string(state, state.container.province.name[p]) : std::string();
}
// Whole percent; a value that is not finite is shown as 0.
std::string percent0(float v) {
	return text::format_percentage(std::isfinite(v) ? v : 0.0f, 0);
}

// Goes from the nation to its identity and from there to the tag. A missing nation or identity
// gives an empty string.
std::string tag_of(sys::state const& state, dcon::nation_id n) {
	auto const& c = state.container;
	auto const id = n ? dcon::national_identity_id(c.identity_holder_of_nation(n).value) : dcon::national_identity_id{};
	return id ? nations::identifying_int_to_tag(c.national_identity.identifying_int[id]) : std::string();
}

// Casting a float beyond the range of int64_t is undefined, so the value is first held within
// 9.0e18, a little under the type's limit of about 9.22e18. Infinities and values that are not a
// number become 0.
int64_t truncated(float v) noexcept {
	return std::isfinite(v) ? int64_t(std::clamp(v, -9.0e18f, 9.0e18f)) : 0;
}

// "(g)" for each control group that holds the unit.
template<typename Unit>
std::string group_suffix(std::array<std::vector<Unit>, sys::control_group_count> const& groups, Unit u) {
	// Groups are visited in rising order, and a unit may be in several: one held by groups 1 and 3
	// gives "(1)(3)", one in no group an empty string.
	std::string out;
	for(size_t g = 0; g < groups.size(); ++g)
		if(std::find(groups[g].begin(), groups[g].end(), u) != groups[g].end())
			out += "(" + std::to_string(g) + ")";
	return out;
}

// Three counts named after the text variables they fill. For armies n, x and y are infantry,
// cavalry and support; for navies big ships, light ships and transports.
struct class_counts {
	int64_t n = 0, x = 0, y = 0;
};

// Shared by armies and navies, which differ in their marker, in what they count and in their
// colour.
outliner_text unit_text(sys::state& state, std::string const& marker, class_counts const& k, std::string suffix,
		dcon::province_id location, text::text_colour colour) {
	text::substitution_map map;
	// The substitution holds a view of the marker, so the caller's string has to live until the
	// text is resolved further down.
	map.add(text::variable::m, text::substitution{std::string_view(marker)});
	map.add(text::variable::n, text::substitution{k.n});
	map.add(text::variable::x, text::substitution{k.x});
	map.add(text::variable::y, text::substitution{k.y});
	auto const key = state.find_key("ol_unit_standing_text");
	// If the key is missing or has no translation, the raw key takes the place of the text and the
	// counts do not appear. The group suffix and the location are still added.
	std::string base = key && text::is_localised(state, key) ? text::resolve_string(state, key, map)
																	: std::string("ol_unit_standing_text");
	return {base + suffix + " (" + province_name(state, location) + ")", colour, true};
}

outliner_text army_text(sys::state& state, dcon::army_id a) {
	auto const& c = state.container;
	auto const location = c.army_get_location(a);
	text::text_colour colour = text::text_colour::white;
	// A battle takes precedence over attrition: an army that is fighting and also suffers
	// attrition is orange, not red. The attrition rule is not asked during a battle.
	if(c.army_get_battle(a))
		colour = text::text_colour::orange;
	else if(military::attrition_in_province(state, a, location) > 0.0f)
		colour = text::text_colour::red;
	// Regiments with an unknown type are skipped. Special units count as support, as they do in
	// the rows of the multi-unit window.
	class_counts k;
	for(auto r : c.army_membership_of_army(a)) {
		auto const* d = definition_of_type(state, c.regiment.type[dcon::regiment_id(r)]);
		if(!d)
			continue;
		using military::unit_type;
		if(d->type == unit_type::infantry)
			++k.n;
		else if(d->type == unit_type::cavalry)
			++k.x;
		else if(d->type == unit_type::support || d->type == unit_type::special)
			++k.y;
	}
	// The controlling nation's tag between two at signs, then the letter for the kind: a nation
	// with the tag ENG gives "@ENG@(A)".
	std::string const marker = "@" + tag_of(state, c.army_control.controller[a]) + "@(A)";
	return unit_text(state, marker, k, group_suffix(state.army_control_groups, a), location, colour);
}

// Works like army_text with the ship classes. There is no attrition case, and a battle shows in
// red where an army's shows in orange.
outliner_text navy_text(sys::state& state, dcon::navy_id v) {
	auto const& c = state.container;
	class_counts k;
	for(auto s : c.navy_membership_of_navy(v)) {
		auto const* d = definition_of_type(state, c.ship.type[dcon::ship_id(s)]);
		if(!d)
			continue;
		using military::unit_type;
		if(d->type == unit_type::big_ship)
			++k.n;
		else if(d->type == unit_type::light_ship)
			++k.x;
		else if(d->type == unit_type::transport)
			++k.y;
	}
	std::string const marker = "@" + tag_of(state, c.navy_control.controller[v]) + "@(N)";
	return unit_text(state, marker, k, group_suffix(state.navy_control_groups, v), c.navy_get_location(v),
		c.navy_get_battle(v) ? text::text_colour::red : text::text_colour::white);
}

// Handles two kinds of state: the player's own, shown with the focus set on it, and states of
// other owners, shown with the flashpoint focus.
outliner_text focus_text(sys::state& state, dcon::state_instance_id st) {
	auto const& c = state.container;
	auto const& defs = state.national_definitions;
	std::string const state_name = text::get_dynamic_state_name(state, st);
	// Ownership is read at the time of the call, so a state that changes hands changes its text on
	// the next update.
	if(c.state_ownership.nation[st] == state.local_player_nation) {
		auto const f = c.state_instance.owner_focus[st];
		// An own state without a usable focus shows its name alone.
		if(!f || size_t(f.index()) >= c.national_focus_size())
			return {state_name, text::text_colour::white, true};
		std::string const name = text::key_to_plain_string(state, c.national_focus.name[f]);
		auto const promoted = c.national_focus.promotion_type[f];
		// A focus that promotes no pop type has no share to show, so its name and the state are
		// enough.
		if(!promoted)
			return {name + " (" + state_name + ")", text::text_colour::white, true};
		float const total = c.state_instance.demographics.get(st, demographics::key(demographics::total));
		float const of_type = c.state_instance.demographics.get(st, demographics::to_key(state, promoted));
		// The promoted type's part of the state's population: 2000 of 100000 give 0.02, shown as 2
		// percent. An empty state gives 0 in place of a division by zero.
		float const share = total > 0.0f ? of_type / total : 0.0f;
		// Red marks a promotion focus that is over its limit in this state.
		return {text::format_percentage(share, 2) + " " + name + " (" + state_name + ")",
			nations::promotion_focus_over_limit(state, st, f) ? text::text_colour::red : text::text_colour::white, true};
	}
	// Reached for a state the player does not own. The focus id is checked before its name is
	// read; if it is not usable the text starts with an empty name.
	auto const flashpoint = defs.flashpoint_focus;
	std::string const name = flashpoint && size_t(flashpoint.index()) < c.national_focus_size()
		? text::key_to_plain_string(state, c.national_focus.name[flashpoint]) : std::string();
	return {name + " (" + state_name + ")", text::text_colour::white, true};
}

// ---- the row's elements

class header_image : public image {
public:
	// Set on update and read while drawing, so drawing does not have to query the row. The other
	// elements that show or hide themselves here work the same way.
	bool shown = false;
	void on_update(sys::state& state) override {
		shown = is_header(entry_of(state, parent));
	}
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(shown)
			image::render(state, x, y);
	}
};

class header_text : public simple_text {
public:
	void on_create(sys::state& state) override {
		// The font is written into the element's own data before the base class sets up the text.
		base_data.data.text.font = text::name_to_font_id(state, "garamond_14");
		simple_text::on_create(state);
	}
	void on_update(sys::state& state) override {
		auto const e = entry_of(state, parent);
		if(!is_header(e)) {
			// A row can stand for a header at one update and for an entry at the next, so the old
			// title has to be cleared.
			set_text(state, "");
			return;
		}
		// For a header the id is the number of its view. The range check keeps a value outside the
		// table from being used as an index and shows question marks for it.
		uint8_t const v = uint8_t(e.id & 0xFF);
		set_text(state, v < outliner_view_total ? text::key_name_to_plain_string(state, header_titles[v]) : std::string("???"));
	}
};

// The clickable body of an entry. It is hidden and disabled on header rows, where header_image and
// header_text are shown in its place.
class entry_button : public button {
public:
	bool shown = false;
	void on_update(sys::state& state) override {
		auto const e = entry_of(state, parent);
		shown = !is_header(e);
		// A header row heads the entries below it: greyed as a heading, not refused by a rule.
		disabled = is_header(e);
		greyed_for_state = disabled;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state&, int32_t, int32_t, text::multi_column_layout&) override { }
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(shown)
			button::render(state, x, y);
	}
	// Leads to whatever the entry stands for. The object is looked up again at the press, so an
	// entry whose object has ended since the last update does nothing.
	void button_action(sys::state& state) override {
		auto const e = entry_of(state, parent);
		auto const& c = state.container;
		switch(kind(e.kind)) {
		// Headers and commodities have no place on the map to go to.
		case kind::header:
		case kind::commodity:
			return;
		case kind::army:
			if(auto const a = live<dcon::army_id>(state, e, kind::army)) {
				// A plain click replaces the selection, so both lists are emptied first. This
				// happens only once the army is known to exist; otherwise a stale entry would
				// clear the selection for nothing. Units centre the map without selecting the
				// province, unlike the entries that use go_to_province.
				state.selected_armies.clear();
				state.selected_navies.clear();
				select_army(state, a);
				map::center_map_on_province(state, c.army_get_location(a));
			}
			return;
		case kind::navy:
			if(auto const v = live<dcon::navy_id>(state, e, kind::navy)) {
				state.selected_armies.clear();
				state.selected_navies.clear();
				select_navy(state, v);
				map::center_map_on_province(state, c.navy_get_location(v));
			}
			return;
		case kind::gp_relationship:
			// Opens the diplomacy window on the nation being influenced, and leaves the map where
			// it is.
			if(auto const r = live<dcon::gp_relationship_id>(state, e, kind::gp_relationship))
				(void)open_window_with(state, window_id::diplomacy, diplomacy_select_nation{c.gp_relationship_get_influence_target(r)});
			return;
		case kind::factory_construction:
			if(auto const k = live<dcon::state_building_construction_id>(state, e, kind::factory_construction)) {
				// A factory belongs to a state and not to a single province, so the view goes to
				// the state's capital.
				auto const st = c.state_building_construction_get_state(k);
				go_to_province(state, st ? c.state_instance.capital[st] : dcon::province_id{});
			}
			return;
		case kind::building_construction:
			if(auto const k = live<dcon::province_building_construction_id>(state, e, kind::building_construction))
				go_to_province(state, c.province_building_construction_get_province(k));
			return;
		case kind::land_construction:
			if(auto const k = live<dcon::province_land_construction_id>(state, e, kind::land_construction)) {
				// A regiment under construction refers to the pop it is raised from, and its place
				// is where that pop lives. The pop may no longer exist, in which case the map does
				// not move.
				auto const pop = live_pop(state, c.province_land_construction.pop[k]);
				go_to_province(state, pop ? c.pop_get_province(pop) : dcon::province_id{});
			}
			return;
		case kind::naval_construction:
			if(auto const k = live<dcon::province_naval_construction_id>(state, e, kind::naval_construction))
				go_to_province(state, c.province_naval_construction.province[k]);
			return;
		case kind::focus_state:
			if(auto const st = live<dcon::state_instance_id>(state, e, kind::focus_state))
				go_to_province(state, c.state_instance.capital[st]);
			return;
		case kind::rebel_occupation:
		case kind::hostile_siege:
		case kind::my_siege:
		case kind::rally_point:
			// The province is the entry's own id, so no object has to be looked up beyond the
			// range check in province_entry.
			go_to_province(state, province_entry(state, e));
			return;
		case kind::land_battle:
			if(auto const b = live<dcon::land_battle_id>(state, e, kind::land_battle))
				go_to_province(state, c.land_battle_get_location(b));
			return;
		case kind::naval_battle:
			if(auto const b = live<dcon::naval_battle_id>(state, e, kind::naval_battle))
				go_to_province(state, c.naval_battle_get_location(b));
			return;
		}
	}
	// The right button and the control key act like a plain click. Shift with the left button is
	// the one combination that differs.
	void button_right_action(sys::state& state) override {
		button_action(state);
	}
	void button_shift_right_action(sys::state& state) override {
		button_action(state);
	}
	void button_ctrl_right_action(sys::state& state) override {
		button_action(state);
	}
	void button_ctrl_action(sys::state& state) override {
		button_action(state);
	}
	// Adds a unit to the selection instead of replacing it.
	void button_shift_action(sys::state& state) override {
		auto const e = entry_of(state, parent);
		auto const& c = state.container;
		// Headers are turned away here, before any lookup.
		if(is_header(e))
			return;
		if(auto const a = live<dcon::army_id>(state, e, kind::army)) {
			select_army(state, a);
			map::center_map_on_province(state, c.army_get_location(a));
		} else if(auto const v = live<dcon::navy_id>(state, e, kind::navy)) {
			select_navy(state, v);
			map::center_map_on_province(state, c.navy_get_location(v));
		} else if(kind(e.kind) != kind::army && kind(e.kind) != kind::navy) {
			// Entries that are not units have nothing to add to a selection and act as on a plain
			// click. An army or navy that no longer exists reaches neither branch and the click
			// does nothing.
			button_action(state);
		}
	}
};

// An icon drawn only while its test holds for the row's entry.
template<bool (*Shown)(sys::state& state, outliner_item const& e)>
class entry_icon : public image {
public:
	bool shown = false;
	void on_update(sys::state& state) override {
		shown = Shown(state, entry_of(state, parent));
	}
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(shown)
			image::render(state, x, y);
	}
};

// For units this asks whether they are in a battle. The battle entries show the icon as long as
// their battle exists.
bool in_combat(sys::state& state, outliner_item const& e) {
	auto const& c = state.container;
	if(auto const a = live<dcon::army_id>(state, e, kind::army))
		return bool(c.army_get_battle(a));
	if(auto const v = live<dcon::navy_id>(state, e, kind::navy))
		return bool(c.navy_get_battle(v));
	return bool(live<dcon::land_battle_id>(state, e, kind::land_battle)) || bool(live<dcon::naval_battle_id>(state, e, kind::naval_battle));
}
// A unit counts as moving while it has an arrival date. Entries that are not units are never
// moving.
bool moving(sys::state& state, outliner_item const& e) {
	auto const& c = state.container;
	if(auto const a = live<dcon::army_id>(state, e, kind::army))
		return bool(c.army.arrival_time[a]);
	if(auto const v = live<dcon::navy_id>(state, e, kind::navy))
		return bool(c.navy.arrival_time[v]);
	return false;
}
bool land_rally(sys::state& state, outliner_item const& e) {
	// The kind has to be tested here because province_entry also accepts occupations and sieges,
	// and a besieged province may hold a rally point too.
	auto const p = kind(e.kind) == kind::rally_point ? province_entry(state, e) : dcon::province_id{};
	return p && state.container.province.land_rally_point.get(p);
}
bool naval_rally(sys::state& state, outliner_item const& e) {
	auto const p = kind(e.kind) == kind::rally_point ? province_entry(state, e) : dcon::province_id{};
	// A province with both rally points shows the land icon alone, so the two icons are not drawn
	// together.
	return p && state.container.province.naval_rally_point.get(p) && !state.container.province.land_rally_point.get(p);
}

class entry_text : public single_color_text {
public:
	void on_create(sys::state& state) override {
		// Position and width are set here in place of the definition's values, before the base
		// class sets up the text: from x 16 the text may reach to x 231.
		base_data.position_x = 16;
		base_data.size_x = 215;
		simple_text::on_create(state);
	}
	void on_update(sys::state& state) override {
		auto const t = outliner_entry_text_of(state, entry_of(state, parent));
		// False means that no new text could be formed, as for a construction of an unknown unit
		// type. The row then keeps both its last text and its last colour.
		if(!t.changed)
			return;
		set_text(state, t.text);
		color = t.colour;
	}
};

class outliner_row : public pulling_row {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

using outliner_row_table = child_row<outliner_row>;
// The elements of a row overlap in purpose: header parts and entry parts are all created, and on
// each update they decide from the row's entry which of them show.
constexpr outliner_row_table row_children[] = {
	{"outliner_header", &child_of<outliner_row, header_image>},
	{"header_text", &child_of<outliner_row, header_text>},
	{"outliner_standard", &child_of<outliner_row, entry_button>},
	{"combat_icon", &child_of<outliner_row, entry_icon<&in_combat>>},
	{"moving_icon", &child_of<outliner_row, entry_icon<&moving>>},
	{"rally_land_icon", &child_of<outliner_row, entry_icon<&land_rally>>},
	{"rally_navy_icon", &child_of<outliner_row, entry_icon<&naval_rally>>},
	{"entry_text", &child_of<outliner_row, entry_text>},
	{"info_text", &child_of<outliner_row, invisible_element>},
};
// A repeated name in the table stops the build.
static_assert(child_names_unique(row_children));

owned_element outliner_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<outliner_row>(row_children, *this, state, name, id);
}

// A checkbox that holds nothing but its view number. Whether the view is on is kept by the
// outliner window: the toggle asks for it with a query sent upwards and changes it with a
// broadcast, so toggle and list cannot disagree.
class view_toggle : public checkbox_button {
public:
	uint8_t view = 0;
	// The number indexes toggle_tooltips without a check, so it must be below outliner_view_total.
	// The loop in outliner_window::make_child keeps to that.
	explicit view_toggle(uint8_t v) : view(v) { }
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, toggle_tooltips[view]);
		contents.close_box(box);
	}
	bool is_active(sys::state& state) override {
		// The query starts out as off and is filled in by outliner_window::on_message.
		typed_payload payload(outliner_view_query{view, false});
		(void)send_up(parent, state, payload);
		auto const* answer = payload.get<outliner_view_query>();
		// Without an answer the box is shown as unchecked.
		return answer && answer->on;
	}
	void button_action(sys::state& state) override {
		if(!parent)
			return;
		// The broadcast is started at the parent, so that the window itself receives it and flips
		// the view in on_broadcast.
		typed_payload payload(outliner_view_flip{view});
		(void)parent->dispatch_broadcast(state, payload);
		// Comes after the flip, so that the update reads the new value and the checkbox follows
		// it.
		if(auto* w = window_of(state, window_id::outliner))
			w->dispatch_update(state);
	}
};

// Shows and hides the outliner window and mirrors its state: frame 1 while the window is open,
// frame 0 while it is closed. If the window does not exist, the button does nothing and keeps its
// frame.
class topbar_outliner_button : public button {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto* w = window_of(state, window_id::outliner);
		auto box = text::open_layout_box(contents, 0);
		// A missing window is treated like a closed one.
		text::add_key_name_text_to_box(state, contents, box, w && w->is_visible() ? "topbar_close_outliner" : "topbar_open_outliner");
		contents.close_box(box);
	}
	void on_update(sys::state& state) override {
		if(auto* w = window_of(state, window_id::outliner))
			frame = w->is_visible() ? 1 : 0;
	}
	void button_action(sys::state& state) override {
		if(auto* w = window_of(state, window_id::outliner)) {
			w->set_visible(state, !w->is_visible());
			// Called directly so that the frame changes with the press and does not wait for the
			// next update.
			on_update(state);
		}
	}
};

// Appends one entry for each id of a range. The range yields ids or relation handles, which T
// turns into the wanted id type before its value is stored in 16 bits.
template<typename T, typename Range>
void push_all(std::vector<outliner_item>& out, kind k, Range&& r) {
	for(auto id : r)
		out.push_back(item(k, uint16_t(T(id).value)));
}

} // namespace

// Builds the whole list anew: for each view that is on, a header followed by its entries. It reads
// the game state without changing it and writes its result to out alone.
void outliner_entries(sys::state& state, std::array<bool, outliner_view_total> const& on, std::vector<outliner_item>& out) {
	// Emptied before the checks on the player, so that without a valid nation the list is empty
	// and not left over from before.
	out.clear();
	auto const& c = state.container;
	auto const p = state.local_player_nation;
	if(!p || !c.nation_is_valid(p))
		return;
	// Adds an entry unless the group already holds it. The search starts at the given position, so
	// entries of earlier groups do not count as duplicates.
	auto once = [&](size_t from, outliner_item const& e) {
		if(std::find(out.begin() + std::ptrdiff_t(from), out.end(), e) == out.end())
			out.push_back(e);
	};
	// Groups appear in the order of the enum's values, whatever order the toggles have on screen.
	for(uint8_t v = 0; v < outliner_view_total; ++v) {
		if(!on[v])
			continue;
		// The header's position is kept for two uses: the start of the duplicate search and the
		// test for an empty group at the end.
		size_t const header = out.size();
		out.push_back(item(kind::header, v));
		switch(outliner_view(v)) {
		case outliner_view::rebel_occupations:
			// Provinces the player owns that no nation controls.
			for(auto pr : c.province_ownership_of_nation(p))
				if(!c.province_control.nation[dcon::province_id(pr)])
					out.push_back(item(kind::rebel_occupation, uint16_t(dcon::province_id(pr).value)));
			break;
		case outliner_view::sieges:
			// Found through the player's armies, since the besieged provinces are controlled by
			// others. Two armies at the same siege would list it twice, hence once. An army
			// without a location is skipped.
			for(auto a : c.army_control_of_controller(p)) {
				auto const where = c.army_get_location(dcon::army_id(a));
				if(where && c.province.siege_progress[where] > 0.0f)
					once(header + 1, item(kind::my_siege, uint16_t(where.value)));
			}
			break;
		case outliner_view::hostile_sieges:
			// The counterpart of the group above: provinces the player controls in which a siege
			// has made progress. Each province comes up once in this walk, so no duplicate search
			// is needed.
			for(auto pr : c.province_control_of_nation(p))
				if(c.province.siege_progress[dcon::province_id(pr)] > 0.0f)
					out.push_back(item(kind::hostile_siege, uint16_t(dcon::province_id(pr).value)));
			break;
		case outliner_view::combat:
			// Several of the player's armies can fight in one battle, which should take a single
			// line.
			for(auto a : c.army_control_of_controller(p))
				if(auto const b = c.army_get_battle(dcon::army_id(a)))
					once(header + 1, item(kind::land_battle, uint16_t(b.value)));
			break;
		case outliner_view::navalcombat:
			// As for land battles, one line however many navies take part.
			for(auto n : c.navy_control_of_controller(p))
				if(auto const b = c.navy_get_battle(dcon::navy_id(n)))
					once(header + 1, item(kind::naval_battle, uint16_t(b.value)));
			break;
		case outliner_view::armies:
			push_all<dcon::army_id>(out, kind::army, c.army_control_of_controller(p));
			break;
		case outliner_view::navies:
			push_all<dcon::navy_id>(out, kind::navy, c.navy_control_of_controller(p));
			break;
		case outliner_view::factories:
			push_all<dcon::state_building_construction_id>(out, kind::factory_construction, c.state_building_construction_of_nation(p));
			break;
		case outliner_view::buildings:
			push_all<dcon::province_building_construction_id>(out, kind::building_construction,
				c.province_building_construction_of_nation(p));
			break;
		case outliner_view::army_construction:
			push_all<dcon::province_land_construction_id>(out, kind::land_construction, c.province_land_construction_of_nation(p));
			break;
		case outliner_view::navy_construction:
			push_all<dcon::province_naval_construction_id>(out, kind::naval_construction, c.province_naval_construction_of_nation(p));
			break;
		case outliner_view::gp_influence:
			// Keeps the relations whose status has at least one bit of the mask 0x18 set; the
			// others are left out of the list.
			for(auto r : c.gp_relationship_of_great_power(p))
				if((c.gp_relationship.status[dcon::gp_relationship_id(r)] & 0x18) != 0)
					out.push_back(item(kind::gp_relationship, uint16_t(dcon::gp_relationship_id(r).value)));
			break;
		case outliner_view::natfocus: {
			// States whose focus id is unusable are passed over, so the list holds no states
			// without a focus.
			for(auto s : c.state_ownership_of_nation(p)) {
				auto const f = c.state_instance.owner_focus[dcon::state_instance_id(s)];
				if(f && size_t(f.index()) < c.national_focus_size())
					out.push_back(item(kind::focus_state, uint16_t(dcon::state_instance_id(s).value)));
			}
			// The state of the player's flashpoint focus is kept apart from the owned states'
			// focuses and comes last in the group.
			if(auto const st = c.flashpoint_focus.state[p])
				out.push_back(item(kind::focus_state, uint16_t(st.value)));
			break;
		}
		case outliner_view::rallypoints:
			for(auto pr : c.province_ownership_of_nation(p)) {
				auto const q = dcon::province_id(pr);
				// A province with both kinds of rally point gives one entry; the row's icons tell
				// the kinds apart.
				if(c.province.land_rally_point.get(q) || c.province.naval_rally_point.get(q))
					out.push_back(item(kind::rally_point, uint16_t(q.value)));
			}
			break;
		case outliner_view::stockpile:
			// Lists the commodities with a stockpile target other than 0, in index order. The
			// stored id is the commodity's value and not the loop index, and
			// outliner_entry_text_of turns it back with from_value.
			for(uint32_t i = 0; i < c.commodity_size(); ++i) {
				auto const g = dcon::commodity_id::from_index(int32_t(i));
				if(c.nation.stockpile_targets.get(p, g) != 0.0f)
					out.push_back(item(kind::commodity, uint16_t(g.value & 0xFF)));
			}
			break;
		}
		// Nothing was added after the header, so the view has no entries and its heading is taken
		// off again.
		if(out.size() == header + 1)
			out.pop_back();
	}
}

// Gives the text and colour of an entry and whether they should replace what the row shows. Cases
// whose object is gone break out of the switch and end in the empty text at the bottom.
outliner_text outliner_entry_text_of(sys::state& state, outliner_item const& e) {
	auto const& c = state.container;
	using tc = text::text_colour;
	switch(kind(e.kind)) {
	// Titles are drawn by header_text, so the entry's own text stays empty.
	case kind::header: return {std::string(), tc::white, true};
	case kind::army:
		if(auto const a = live<dcon::army_id>(state, e, kind::army))
			return army_text(state, a);
		break;
	case kind::navy:
		if(auto const v = live<dcon::navy_id>(state, e, kind::navy))
			return navy_text(state, v);
		break;
	case kind::gp_relationship:
		if(auto const r = live<dcon::gp_relationship_id>(state, e, kind::gp_relationship)) {
			auto const target = c.gp_relationship_get_influence_target(r);
			// Built as the nation's name, then the influence level and the amount without decimals
			// in brackets.
			return {text::key_to_plain_string(state, text::get_name(state, target)) + " ("
				+ text::get_influence_level_name(state, c.gp_relationship.status[r]) + ", "
				+ text::format_float(c.gp_relationship.influence[r], 0) + ")", tc::white, true};
		}
		break;
	case kind::factory_construction:
		if(auto const k = live<dcon::state_building_construction_id>(state, e, kind::factory_construction)) {
			auto const t = c.state_building_construction.type[k];
			// The name is read only when a factory type is set; otherwise the line starts with an
			// empty name.
			std::string const name = t ? text::key_to_plain_string(state, c.factory_type.name[t]) : std::string();
			return {name + " (" + percent0(economy::state_building_construction_progress(state, k)) + ")", tc::white, true};
		}
		break;
	case kind::building_construction:
		if(auto const k = live<dcon::province_building_construction_id>(state, e, kind::building_construction)) {
			auto const type = economy::province_building_type(c.province_building_construction.type[k]);
			auto const pr = c.province_building_construction_get_province(k);
			// This progress is looked up by province and building type, where the other
			// constructions use their own id.
			auto const progress = economy::province_building_construction_progress(state, pr, type);
			return {text::key_name_to_plain_string(state, economy::province_building_type_get_name(type)) + " ("
				+ percent0(progress.progress) + ")", tc::white, true};
		}
		break;
	case kind::land_construction:
		if(auto const k = live<dcon::province_land_construction_id>(state, e, kind::land_construction)) {
			auto const* d = definition_of_type(state, c.province_land_construction.type[k]);
			// Without a definition there is no name to show. The last value false makes entry_text
			// keep the text it already has.
			if(!d)
				return {std::string(), tc::white, false};
			// The place comes from the pop the regiment is raised from. If the pop is gone, the
			// name of the place stays empty and the progress is still shown.
			auto const pop = live_pop(state, c.province_land_construction.pop[k]);
			return {text::key_to_plain_string(state, d->name) + " - " + province_name(state, pop ? c.pop_get_province(pop) : dcon::province_id{})
				+ " (" + percent0(economy::province_land_construction_progress(state, k)) + ")", tc::white, true};
		}
		break;
	case kind::naval_construction:
		if(auto const k = live<dcon::province_naval_construction_id>(state, e, kind::naval_construction)) {
			auto const* d = definition_of_type(state, c.province_naval_construction.type[k]);
			if(!d)
				return {std::string(), tc::white, false};
			// Naval constructions store their province themselves, so no pop is involved.
			return {text::key_to_plain_string(state, d->name) + " - " + province_name(state, c.province_naval_construction.province[k])
				+ " (" + percent0(economy::province_naval_construction_progress(state, k)) + ")", tc::white, true};
		}
		break;
	case kind::focus_state:
		if(auto const st = live<dcon::state_instance_id>(state, e, kind::focus_state))
			return focus_text(state, st);
		break;
	case kind::rebel_occupation:
		return {province_name(state, province_entry(state, e)), tc::red, true};
	case kind::hostile_siege:
	case kind::my_siege: {
		auto const p = province_entry(state, e);
		// An entry without a valid province shows 0 percent, and the progress table is not read
		// with an empty id. A progress of 0.35 shows as 35 percent.
		std::string const t = province_name(state, p) + " (" + percent0(p ? c.province.siege_progress[p] : 0.0f) + ")";
		// Both kinds of siege share the text. Red marks one against the player, white one by the
		// player's armies.
		return {t, kind(e.kind) == kind::hostile_siege ? tc::red : tc::white, true};
	}
	case kind::land_battle:
		if(auto const b = live<dcon::land_battle_id>(state, e, kind::land_battle))
			return {province_name(state, c.land_battle_get_location(b)), tc::red, true};
		break;
	case kind::naval_battle:
		if(auto const b = live<dcon::naval_battle_id>(state, e, kind::naval_battle))
			return {province_name(state, c.naval_battle_get_location(b)), tc::red, true};
		break;
	case kind::rally_point:
		return {province_name(state, province_entry(state, e)), tc::white, true};
	case kind::commodity: {
		auto const p = state.local_player_nation;
		// Reverses how outliner_entries stored the commodity: the low byte of the id is the
		// commodity's value, with 0 for none.
		auto const g = dcon::commodity_id::from_value(e.id & 0xFF);
		if(!p || !c.nation_is_valid(p) || e.id == 0 || size_t(g.index()) >= c.commodity_size())
			break;
		// Reads as stock, a slash, target and then the commodity's name. The amounts lose their
		// fractions before they are formatted. White means the nation is drawing on this
		// stockpile, green that it is not.
		return {text::format_large_number(truncated(c.nation.stockpiles.get(p, g))) + "/"
			+ text::format_large_number(truncated(c.nation.stockpile_targets.get(p, g))) + " "
			+ text::key_to_plain_string(state, c.commodity.name[g]),
			c.nation.drawing_on_stockpiles.get(p, g) ? tc::white : tc::green, true};
	}
	}
	// An object that no longer exists shows nothing.
	return {std::string(), tc::white, true};
}

// Without the row's definition no row can be made and null is returned; definition_or_report deals
// with the report.
owned_element outliner_listbox::make_row(sys::state& state) {
	auto const id = definition_or_report(state, "outliner_entry");
	if(!id)
		return nullptr;
	return make_element<outliner_row>(state, id);
}

void outliner_listbox::fill_entries(sys::state& state) {
	std::array<bool, outliner_view_total> on{};
	// The switches belong to the window. A list placed under some other parent finds no window and
	// treats the views as on.
	auto* w = dynamic_cast<outliner_window*>(parent);
	for(uint8_t v = 0; v < outliner_view_total; ++v)
		on[v] = w ? w->view_on(state, v) : true;
	outliner_entries(state, on, entries);
}

bool outliner_window::view_on(sys::state const& state, uint8_t view) const noexcept {
	auto const& views = state.user_settings.outliner_views;
	// Views within the settings array are stored there as numbers, with 0 for off.
	if(view < views.size())
		return views[view] != 0;
	// The stockpile view is kept in the window's own stockpile_on when the settings array has no
	// place for it. Other views beyond the array count as off.
	return view == uint8_t(outliner_view::stockpile) && stockpile_on;
}

namespace {

using window_row = child_row<outliner_window>;
// The list is also kept in the window's list pointer, which on_broadcast uses to refill it after a
// flip.
constexpr window_row window_children[] = {
	{"outliner_top", &child_of<outliner_window, button>},
	{"outliner_list", &kept_child<outliner_window, outliner_listbox, &outliner_window::list>},
};
static_assert(child_names_unique(window_children));

} // namespace

owned_element outliner_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// The fixed children are tried first; a name the table does not know may still be one of the
	// toggles.
	if(auto made = make_child_from<outliner_window>(window_children, *this, state, name, id))
		return made;
	// The position of the matching name becomes the toggle's view number. A name that matches
	// nothing gives null.
	for(uint8_t v = 0; v < outliner_view_total; ++v)
		if(toggle_names[v] == name)
			return make_element<view_toggle>(state, id, v);
	return nullptr;
}

message_result outliner_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto* q = payload.get<outliner_view_query>()) {
		// Answers a toggle by writing into the payload it sent, through the same function the list
		// uses to pick its groups.
		q->on = view_on(state, q->view);
		return message_result::consumed;
	}
	// Other messages are left for someone else to handle.
	return message_result::unseen;
}

message_result outliner_window::on_broadcast(sys::state& state, typed_payload& payload) {
	auto const* flip = payload.get<outliner_view_flip>();
	if(!flip)
		return message_result::unseen;
	auto& views = state.user_settings.outliner_views;
	// The same split as in view_on: a view with a place in the settings is flipped there, the
	// stockpile view in the window. The two functions have to agree, or a flip would not be seen
	// by the query.
	if(flip->view < views.size()) {
		// Any value other than 0 counts as on and becomes 0, so the stored value is 0 or 1 after a
		// flip.
		views[flip->view] = views[flip->view] != 0 ? 0 : 1;
		// The settings are written at each flip. If that fails, a line goes to the error output
		// and the view stays flipped for the running game.
		if(!save_user_settings(state))
			std::fputs("The settings file could not be written\n", stderr);
	} else if(flip->view == uint8_t(outliner_view::stockpile)) {
		// Not followed by a save: this switch lives only as long as the window does.
		stockpile_on = !stockpile_on;
	}
	// The list is refilled at once, after the flip, so that the new group shows or vanishes. The
	// pointer is null if the window's definition had no list.
	if(list)
		list->on_update(state);
	return message_result::consumed;
}

owned_element make_outliner_window(sys::state& state, element_definition_id definition) {
	return make_element<outliner_window>(state, definition);
}

owned_element make_topbar_outliner_button(sys::state& state, element_definition_id definition) {
	return make_element<topbar_outliner_button>(state, definition);
}

} // namespace ui
