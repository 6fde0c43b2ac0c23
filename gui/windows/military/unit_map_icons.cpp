// The map's icon panels and the unit icons (the units root that holds them is in unit_map_icons_root.cpp).
#include "gui/windows/military/unit_map_icons.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/military/units.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/elements/turned_bars.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/unit_map_icons_reading.hpp"
#include "mapview/map_tooltips/unit_tooltips.hpp"
#include "mapview/projections.hpp"
#include "mapview/unit_arrows.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "text/formats.hpp"

namespace ui {

// ---- the shared frame

hit_result province_map_icon::hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	// A hidden panel's render returns before it touches drawn, so drawn may still be true from
	// earlier; both flags are needed. An undrawn panel also keeps its last position, and would
	// otherwise take the mouse at a place where nothing is drawn.
	if(!drawn || !shown)
		return hit_result{nullptr, xy_pair{0, 0}};
	return window::hit_test(state, x, y, probe);
}

void province_map_icon::update_icon(sys::state& state) {
	// This must run before the children: it sets shown and, in a unit icon, the figures that the
	// children copy and that children_current compares.
	on_update(state);
	update_children(state);
}

void province_map_icon::update_children(sys::state& state) {
	// The order of the two tests matters. In a unit icon children_current also records the figures
	// as handed to the children, so it may be asked only when the loop below follows on a false
	// answer; a hidden panel must not get that far.
	if(!shown || children_current())
		return;
	for(auto& c : children)
		if(c->is_visible())
			c->dispatch_update(state);
}

void province_map_icon::dispatch_update(sys::state& state) {
	update_icon(state);
	if(auto* root = dynamic_cast<unit_icons_root*>(parent))
		root->invalidate();
}

glm::vec2 province_map_icon::anchor(sys::state const& state) const {
	return state.container.province.mid_point[province];
}

// Example: screen (500.8, 300.2), width 60 and lift 22 give x = 500 - 30 + 7 = 477 and y = 300 -
// 22 = 278. The fraction is cut off, not rounded.
xy_pair map_icon_position(glm::vec2 screen, int16_t width, int16_t lift) noexcept {
	// Converting a float outside the integer's range is undefined, so the value is clamped before
	// the cast, and NaN or an infinity becomes 0.
	auto const clamp16 = [](float v) {
		return std::isfinite(v) ? int32_t(std::clamp(v, -32768.0f, 32767.0f)) : 0;
	};
	int32_t const x = clamp16(screen.x) - width / 2 + 7;
	int32_t const y = clamp16(screen.y) - lift;
	// The offsets can leave the 16-bit range again after the first clamp: -32768 with a lift of 22
	// is -32790, which would wrap to a large positive position without this second one.
	return xy_pair{int16_t(std::clamp(x, -32768, 32767)), int16_t(std::clamp(y, -32768, 32767))};
}

// The position handed down by the parent is ignored, since the map decides where the panel stands.
// The result goes into base_data as well as into the render call, so the element's recorded
// position agrees with what is drawn.
void province_map_icon::dispatch_render(sys::state& state, int32_t, int32_t) {
	if(!shown)
		return;
	auto const& d = state.world_map;
	// A map without a size would make the division below one by zero. Clearing drawn also closes
	// the panel to hit_test.
	if(d.size_x == 0 || d.size_y == 0) {
		drawn = false;
		return;
	}
	auto const at = anchor(state);
	// Map pixels become fractions of the map, with y turned round: on a map of 4000 by 2000 the
	// anchor (1000, 500) becomes (0.25, 0.75).
	glm::vec2 const map_pos(at.x / float(d.size_x), 1.0f - at.y / float(d.size_y));
	float const scale = ::window::interface_scale(state);
	// The window is measured in interface units, so the projected point comes out in the units of
	// the panel's position: 1920 by 1080 at a scale of 2 is 960 by 540.
	glm::vec2 const size(float(state.window_size.x_size) / scale, float(state.window_size.y_size) / scale);
	glm::vec2 screen;
	// Either failure leaves the old position in base_data, so drawn has to be cleared with it.
	// screen has no value of its own until map_to_screen succeeds.
	if(!map::map_to_screen(state, map_pos, size, screen) || !state.map_view.map_data.visible_provinces.test(province)) {
		drawn = false;
		return;
	}
	drawn = true;
	// Only the orientation bits are cleared and the rest of the type stays. The change is kept in
	// base_data, so repeating it on later renders alters nothing.
	if(!keeps_orientation())
		base_data.type = uint8_t(base_data.type & ~type_orientation_mask);
	auto const p = map_icon_position(screen, base_data.size_x, lift());
	base_data.position_x = p.x;
	base_data.position_y = p.y;
	window::dispatch_render(state, p.x, p.y);
}

// ---- the unit icons

bool unit_map_icon::figures::same_as(figures const& o) const noexcept {
	// The two floating-point figures are compared by their bits so that a NaN equals itself; with
	// == it would make the children update every time. The price is that 0.0 and -0.0 count as
	// different, which costs one spare update. A field added to figures has to be compared here
	// too, or a change in it alone would not reach the children.
	return background == o.background && relation == o.relation &&
		std::bit_cast<uint64_t>(strength) == std::bit_cast<uint64_t>(o.strength) &&
		std::bit_cast<uint32_t>(organisation) == std::bit_cast<uint32_t>(o.organisation) && flag == o.flag &&
		attrition == o.attrition;
}

bool unit_map_icon::reading::same_as(reading const& o) const noexcept {
	// Figures are compared only when shown, because take ignores them in a hidden reading.
	return army == o.army && navy == o.navy && shown == o.shown && (!shown || shows.same_as(o.shows));
}

unit_map_icon::reading unit_map_icon::held() const noexcept {
	reading r;
	r.army = army;
	r.navy = navy;
	r.shown = shown;
	// shown_figures keeps its old contents while the icon is hidden. Copying it only when shown
	// leaves a hidden reading with default figures.
	if(shown)
		r.shows = shown_figures;
	return r;
}

void unit_map_icon::take(reading const& r, bool port) noexcept {
	// The ids are taken even when the icon is hidden, since on_message answers from them at any
	// time.
	army = r.army;
	navy = r.navy;
	shown = r.shown;
	if(!shown) {
		if(!port) {
			strength = 0.0;
			organisation = 0.0f;
		}
		// Hidden: the next showing gives the children their figures.
		given_any = false;
		return;
	}
	strength = r.shows.strength;
	organisation = r.shows.organisation;
	shown_figures = r.shows;
}

bool unit_map_icon::children_current() noexcept {
	// Only within a units root's update: an icon updated on its own updates every child.
	bool const current = updating_root && given_any && shown_figures.same_as(given);
	given = shown_figures;
	given_any = true;
	return current;
}

void unit_map_icon::on_update(sys::state& state) {
	take(unit_reading::read_units(state, province, false, updating_root, this), false);
}

void port_unit_map_icon::on_update(sys::state& state) {
	take(unit_reading::read_units(state, province, true, updating_root, this), true);
}

glm::vec2 port_unit_map_icon::anchor(sys::state const& state) const {
	return map::get_port_location(state, province);
}

// The icon's children ask upward from their parent for an id, and the type they ask for decides
// which of these answers they get. The controllers are looked up only for an id that is set. With
// both an army and a navy present, the nation answered is the navy's controller.
message_result unit_map_icon::on_message(sys::state& state, typed_payload& payload) {
	auto const& c = state.container;
	if(answer(payload, province)
			|| answer(payload, army)
			|| answer(payload, navy)
			|| answer(payload, army ? c.army_rebel_control.controller[army] : dcon::rebel_faction_id{})
			|| answer(payload, navy ? c.navy_control.controller[navy]
					: (army ? c.army_control.controller[army] : dcon::nation_id{})))
		return message_result::consumed;
	(void)state;
	return message_result::unseen;
}

int32_t unit_relation_frame(sys::state const& state, dcon::nation_id controller, bool rebels) noexcept {
	auto const player = state.local_player_nation;
	// Rebels are ruled out before the comparison because their empty controller would equal an
	// empty local player and count as the player's own.
	if(!rebels && controller == player)
		return 0;
	if(rebels)
		return 1;
	return unit_reading::frame_of_other_nation(state, controller, military::are_in_same_war(state, controller, player));
}

// ---- the children

namespace {

// A number's text, formatted again only when the number changes (the format depends on it alone).
class number_text : public simple_text {
public:
	void show(sys::state& state, int64_t v) {
		// has_value makes the first call write its text even for 0, which is also what value
		// starts with. Text set other than through show goes unnoticed here, and the same number
		// would not restore it.
		if(has_value && v == value)
			return;
		value = v;
		has_value = true;
		set_text(state, text::format_large_number(v));
	}
	void show(sys::state& state, double v) {
		// The limit of 9.0e18 lies just inside the 64-bit range of about 9.22e18, so the cast
		// stays defined. Fractions are dropped (2.9 shows as 2), and NaN or an infinity shows as
		// 0.
		show(state, std::isfinite(v) ? int64_t(std::clamp(v, -9.0e18, 9.0e18)) : int64_t(0));
	}

private:
	int64_t value = 0;
	bool has_value = false;
};

class unit_icon_background : public button {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		frame = icon ? icon->shown_figures.background : 0;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		if(!p)
			return;
		auto const& c = state.container;
		// The tooltip covers the armies and then the navies located in the province, whatever
		// their controller, and not just the one unit whose figures the icon shows.
		for(auto l : c.army_location_of_location(p))
			map::unit_tooltip(state, contents, dcon::army_id(l));
		for(auto l : c.navy_location_of_location(p))
			map::unit_tooltip(state, contents, dcon::navy_id(l));
	}
	void button_action(sys::state& state) override {
		auto const& c = state.container;
		auto const p = query_up<dcon::province_id>(state, parent);
		// The old selection goes first, so a click on an icon with none of the player's units ends
		// with nothing selected.
		state.selected_armies.clear();
		state.selected_navies.clear();
		if(!p)
			return;
		auto const player = state.local_player_nation;
		// The navy answer only tells that the icon shows a navy; the loop then selects all the
		// player's navies in the province.
		if(query_up<dcon::navy_id>(state, parent)) {
			for(auto l : c.navy_location_of_location(p))
				if(c.navy_control.controller[dcon::navy_id(l)] == player)
					select_navy(state, dcon::navy_id(l));
		}
		// Armies get their turn when no navy was selected, also when the icon shows a foreign
		// navy: the player's armies in that province can still be picked. Transported armies are
		// left out, so of two own armies with one aboard a ship only the other is selected.
		if(state.selected_navies.empty() && query_up<dcon::army_id>(state, parent)) {
			for(auto l : c.army_location_of_location(p)) {
				auto const a = dcon::army_id(l);
				if(!unit_reading::transported(state, a) && c.army_control.controller[a] == player)
					select_army(state, a);
			}
		}
		state.ui_refresh_requested.store(1);
	}
};

class unit_icon_relation : public image {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		frame = icon ? icon->shown_figures.relation : 0;
	}
};

class unit_icon_strength : public number_text {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state& state) override {
		show(state, icon ? icon->shown_figures.strength : 0.0);
	}
};

class unit_icon_org_bar : public turned_progress_bar {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		progress = icon ? icon->shown_figures.organisation : 0.0f;
	}
};

// Presses pass through to the background: only the tooltip probe finds it.
class unit_icon_flag : public unit_panel_flag {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state& state) override {
		if(icon)
			flag_texture_handle = icon->shown_figures.flag;
		else
			unit_panel_flag::on_update(state);
	}
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe != mouse_probe::tooltip)
			return hit_result{nullptr, xy_pair{0, 0}};
		return unit_panel_flag::hit_test(state, x, y, probe);
	}
};

class unit_icon_attrition : public image {
public:
	bool active = false;
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		active = icon && icon->shown_figures.attrition;
	}
	// The symbol is left undrawn instead of being made invisible, because update_children passes
	// over invisible children and would then never switch it on again.
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override {
		if(active)
			image::dispatch_render(state, x, y);
	}
};

} // namespace

namespace {

// A child that reads its icon's figures directly.
template<typename T>
constexpr auto icon_child = &child_with<unit_map_icon, T, knows_window<&T::icon>>;

using icon_row = child_row<unit_map_icon>;
constexpr icon_row icon_children[] = {
	{"unit_panel_bg", icon_child<unit_icon_background>},
	{"unit_panel_color", icon_child<unit_icon_relation>},
	{"unit_strength", icon_child<unit_icon_strength>},
	{"unit_panel_org_bar", icon_child<unit_icon_org_bar>},
	// The flag sits a pixel above its definition.
	{"unit_panel_country_flag", &child_with<unit_map_icon, unit_icon_flag, knows_window<&unit_icon_flag::icon>, moved_by<0, -1>>},
	{"unit_panel_attr", icon_child<unit_icon_attrition>},
};
static_assert(child_names_unique(icon_children));

} // namespace

owned_element unit_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<unit_map_icon>(icon_children, *this, state, name, id);
}


// ---- the combat icon

battle_side side_in_battle(sys::state const& state, dcon::war_id war, bool attacker_flag, dcon::nation_id controller,
		bool no_role_defends) noexcept {
	// Without a war the only question is whether the unit is a rebel's. With the flag clear, a
	// rebel gives true == false and defends, while a nation gives false == false and attacks.
	if(!war)
		return (!controller) == attacker_flag ? battle_side::attacking : battle_side::defending;
	auto const role = military::get_role(state, war, controller);
	if(role == military::war_role::none)
		return no_role_defends ? battle_side::defending : battle_side::none;
	// Equality covers both ways round: a war defender with the flag clear gives false == false and
	// attacks, and a war attacker with the flag clear defends.
	return (role == military::war_role::attacker) == attacker_flag ? battle_side::attacking : battle_side::defending;
}

void combat_map_icon::on_update(sys::state& state) {
	auto const& c = state.container;
	// Both ids are reset first so that a battle that has ended does not linger. If a province
	// lists several battles of a kind, the last one visited is kept.
	land_battle = dcon::land_battle_id{};
	for(auto b : c.land_battle_location_of_location(province))
		land_battle = dcon::land_battle_id(b);
	naval_battle = dcon::naval_battle_id{};
	for(auto b : c.naval_battle_location_of_location(province))
		naval_battle = dcon::naval_battle_id(b);
	shown = land_battle || naval_battle;
}

message_result combat_map_icon::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, province)
			|| answer(payload, land_battle)
			|| answer(payload, naval_battle))
		return message_result::consumed;
	return message_result::unseen;
}

namespace {

// org is a sum until the reader divides it by members, which counts regiments or ships, not armies
// or navies. Two regiments with strengths 1.0 and 0.5 and organisation 0.6 and 0.2 give a strength
// of 4.5, org 0.8 and 2 members, hence a bar at 0.4.
struct side_totals {
	double strength = 0.0;
	float org = 0.0f;
	int32_t members = 0;
};

// The strength (regiments count three) and organisation of one side of the icon's battle.
side_totals totals_of_side(sys::state& state, element* start, bool attacking) {
	auto const& c = state.container;
	side_totals t;
	auto const want = attacking ? battle_side::attacking : battle_side::defending;
	// The id dates from the icon's last update, so its validity is checked before the battle's
	// columns are read. The land battle is preferred, and the naval one is reached when there is
	// no valid land battle.
	if(auto const b = query_up<dcon::land_battle_id>(state, start); b && c.land_battle_is_valid(b)) {
		auto const war = c.land_battle_get_war(b);
		bool const flag = c.land_battle.war_attacker_is_attacker.get(b);
		for(auto p : c.army_battle_participation_of_battle(b)) {
			auto const a = dcon::army_id(p);
			if(side_in_battle(state, war, flag, c.army_control.controller[a], false) != want)
				continue;
			for(auto m : c.army_membership_of_army(a)) {
				t.strength += double(c.regiment.strength[dcon::regiment_id(m)]) * 3.0;
				t.org += c.regiment.org[dcon::regiment_id(m)];
				++t.members;
			}
		}
	} else if(auto const v = query_up<dcon::naval_battle_id>(state, start); v && c.naval_battle_is_valid(v)) {
		auto const war = c.naval_battle_get_war(v);
		bool const flag = c.naval_battle.war_attacker_is_attacker.get(v);
		for(auto p : c.navy_battle_participation_of_battle(v)) {
			auto const n = dcon::navy_id(p);
			// A naval battle without a war counts for neither side: the rebel rule that
			// side_in_battle applies without a war is kept for land battles.
			if(!war || side_in_battle(state, war, flag, c.navy_control.controller[n], false) != want)
				continue;
			for(auto m : c.navy_membership_of_navy(n)) {
				t.strength += c.ship.strength[dcon::ship_id(m)];
				t.org += c.ship.org[dcon::ship_id(m)];
				++t.members;
			}
		}
	}
	return t;
}

template<bool Attacking>
class combat_icon_strength : public number_text {
public:
	void on_update(sys::state& state) override {
		show(state, totals_of_side(state, parent, Attacking).strength);
	}
};

// Presses pass through to the background, which opens the battle: the bars lie over its middle.
template<bool Attacking>
class combat_icon_org_bar : public turned_progress_bar {
public:
	void on_update(sys::state& state) override {
		auto const t = totals_of_side(state, parent, Attacking);
		// A side without units shows an empty bar; the test avoids dividing zero by zero.
		progress = t.members > 0 ? t.org / float(t.members) : 0.0f;
	}
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe != mouse_probe::tooltip)
			return hit_result{nullptr, xy_pair{0, 0}};
		return turned_progress_bar::hit_test(state, x, y, probe);
	}
};

template<bool Attacking>
class combat_icon_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override {
		auto const& c = state.container;
		dcon::nation_id lead;
		// The land battle comes first here as in totals_of_side, so that flags, strengths and bars
		// speak of the same battle. When neither battle is valid the rebel flag is used.
		if(auto const b = query_up<dcon::land_battle_id>(state, parent); b && c.land_battle_is_valid(b))
			lead = Attacking ? military::get_land_battle_lead_attacker(state, b) : military::get_land_battle_lead_defender(state, b);
		else if(auto const v = query_up<dcon::naval_battle_id>(state, parent); v && c.naval_battle_is_valid(v))
			lead = Attacking ? military::get_naval_battle_lead_attacker(state, v) : military::get_naval_battle_lead_defender(state, v);
		else
			return state.national_definitions.rebel_id;
		// A battle whose side has no leading nation gives an empty identity, not the rebel one.
		// The range check keeps the lookup below within the nations that exist.
		if(!lead || uint32_t(lead.index()) >= c.nation_size())
			return {};
		return dcon::national_identity_id(c.identity_holder_of_nation(lead).value);
	}
	void on_update(sys::state& state) override {
		set_current_nation(state, get_current_nation(state));
	}
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe != mouse_probe::tooltip)
			return hit_result{nullptr, xy_pair{0, 0}};
		return flag_button::hit_test(state, x, y, probe);
	}
};

// A battle icon's background opens the battle's window.
// The land battle where the icon has both.
void open_icon_battle(sys::state& state, element& self) {
	if(auto const land = query_up<dcon::land_battle_id>(state, self.parent))
		(void)open_window_with(state, window_id::land_combat, battle_opening<dcon::land_battle_id>{land}, window_keeps_place);
	else if(auto const naval = query_up<dcon::naval_battle_id>(state, self.parent))
		(void)open_window_with(state, window_id::naval_combat, battle_opening<dcon::naval_battle_id>{naval}, window_keeps_place);
}

// Moves the child up by one pixel, like the flag of the unit icon.
template<typename T>
constexpr auto lowered = &child_with<combat_map_icon, T, moved_by<0, -1>>;

using combat_row = child_row<combat_map_icon>;
// Names ending in l take false, the defending side, and those ending in r take true. Swapping an
// argument would put a side's figures under the other side's flag.
constexpr combat_row combat_children[] = {
	{"combat_panel_bg", &action_child<combat_map_icon, open_icon_battle>},
	{"unit_strengthl", &child_of<combat_map_icon, combat_icon_strength<false>>},
	{"unit_strengthr", &child_of<combat_map_icon, combat_icon_strength<true>>},
	{"combat_country_flagl", lowered<combat_icon_flag<false>>},
	{"combat_country_flagr", lowered<combat_icon_flag<true>>},
	{"unit_panel_org_barl", &child_of<combat_map_icon, combat_icon_org_bar<false>>},
	{"unit_panel_org_barr", &child_of<combat_map_icon, combat_icon_org_bar<true>>},
};
static_assert(child_names_unique(combat_children));

} // namespace

owned_element combat_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<combat_map_icon>(combat_children, *this, state, name, id);
}

// ---- the siege and mobilisation icons

namespace {

message_result answer_province(dcon::province_id province, typed_payload& payload) {
	if(answer(payload, province))
		return message_result::consumed;
	return message_result::unseen;
}

class province_siege_bar : public progress_bar {
public:
	void on_update(sys::state& state) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		// siege_map_icon decides on this same column whether it is shown, so a freshly updated
		// visible icon has a bar above zero.
		progress = p ? state.container.province.siege_progress[p] : 0.0f;
	}
};

class mobilization_icon_progress : public turned_progress_bar {
public:
	void on_update(sys::state& state) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		int32_t const possible = p ? military::mobilized_regiments_possible_from_province(state, p) : 0;
		// The bar is the share still waiting: 2 entries pending out of 5 possible regiments give
		// 0.4, and it shrinks as entries leave the schedule. No possible regiments gives 0 instead
		// of a division by zero.
		progress = possible > 0 ? float(pending_mobilization(state, p)) / float(possible) : 0.0f;
	}
};

class mobilization_icon_units_left : public number_text {
public:
	void on_update(sys::state& state) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		// The cast picks the integer overload of show; a plain int32_t converts equally well to
		// int64_t and double, and the call would be ambiguous.
		show(state, int64_t(p ? pending_mobilization(state, p) : 0));
	}
};

using mobilization_row = child_row<mobilization_map_icon>;
constexpr mobilization_row mobilization_children[] = {
	{"mobilization_progress_bar", &child_of<mobilization_map_icon, mobilization_icon_progress>},
	{"units_left", &child_of<mobilization_map_icon, mobilization_icon_units_left>},
};
static_assert(child_names_unique(mobilization_children));

} // namespace

int32_t pending_mobilization(sys::state const& state, dcon::province_id p) noexcept {
	auto const player = state.local_player_nation;
	auto const& c = state.container;
	// The nation has to be valid before its schedule is read. Only the local player's schedule
	// counts, so another nation's mobilisation shows no icon.
	if(!p || !player || !c.nation_is_valid(player))
		return 0;
	int32_t n = 0;
	// Each entry counts once, so a province scheduled several times adds up: entries for provinces
	// 7, 9 and 7 give 2 for province 7. The whole schedule is walked on each call, and a shown
	// icon calls this for itself and for each of its two children.
	for(auto const& order : c.nation.mobilization_schedule.get(player))
		if(order.where == p.value)
			++n;
	return n;
}

message_result siege_map_icon::on_message(sys::state&, typed_payload& payload) {
	return answer_province(province, payload);
}
void siege_map_icon::on_update(sys::state& state) {
	shown = state.container.province.siege_progress[province] > 0.0f;
}
owned_element siege_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "siege_progress_bar") {
		auto made = make_element<province_siege_bar>(state, id);
		// The bar is raised by one pixel here, after checking that the element was made at all.
		if(made)
			made->base_data.position_y = int16_t(made->base_data.position_y - 1);
		return made;
	}
	return nullptr;
}

message_result mobilization_map_icon::on_message(sys::state&, typed_payload& payload) {
	return answer_province(province, payload);
}
void mobilization_map_icon::on_update(sys::state& state) {
	shown = pending_mobilization(state, province) > 0;
}
owned_element mobilization_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<mobilization_map_icon>(mobilization_children, *this, state, name, id);
}

// The five make functions share one signature and return the panel as a plain element. A new panel
// has shown false, so it stays hidden until its first update.
owned_element make_mobilization_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<mobilization_map_icon>(s, d, p);
}
owned_element make_army_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<unit_map_icon>(s, d, p);
}
owned_element make_port_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<port_unit_map_icon>(s, d, p);
}
owned_element make_siege_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<siege_map_icon>(s, d, p);
}
owned_element make_combat_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<combat_map_icon>(s, d, p);
}

void make_unit_map_icons(sys::state& state) {
	auto* root = state.ui_data.units_root.get();
	// A first child means the icons were made before, so calling this again adds no second set.
	if(!root || root->child_at(0))
		return;
	std::vector<map_icon_row> rows;
	for(auto const& row : map_icon_rows())
		if(row.root == icon_root::units)
			rows.push_back(row);
	create_map_icons(state, rows);
	// Without this update the new icons would stay hidden until the next one, because shown starts
	// out false.
	root->dispatch_update(state);
}

} // namespace ui
