// The unit details window's top panel: the unit's name, leader, location, men, attrition, mean
// organisation and strength, and its actions (split, disband, deselect, reorganise).
#include "gui/windows/military/unit_top_panel.hpp"

#include <cmath>

#include "commands/units.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/unit_order_checks.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/conditional.hpp"
#include "gui/elements/turned_bars.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/windows/military/reorganisation_window.hpp"
#include "gui/windows/military/unit_order_reasons.hpp"
#include "mapview/map_view.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using nmod = sys::national_mod_offsets;

// Every `if constexpr` below branches on this at compile time, so only the matching branch has to
// compile for a given unit type. Anything that is not an army id takes the navy branch.
template<typename T>
constexpr bool is_army = std::is_same_v<T, dcon::army_id>;

// The unit is looked up afresh on each call from an element of the window instead of being stored.
// Callers pass the parent of the button or text, and test the result because it may be null.
template<typename T>
T live_unit(sys::state& state, element* start) {
	if constexpr(is_army<T>)
		return live_army_of(state, start);
	else
		return live_navy_of(state, start);
}

// Also serves as the empty result: a default one stands in when no unit is shown, so the bars read
// 0.
struct member_means {
	float strength = 0.0f;
	float org = 0.0f;
	int32_t count = 0;
};

// The means over the unit's regiments or ships; 0 for a unit without any.
template<typename T>
member_means means_of(sys::state const& state, T unit) {
	auto const& c = state.container;
	member_means m;
	// Each member counts equally, whatever its size or type. Two regiments at strengths 1.0 and
	// 0.5 sum to 1.5 with count 2, which gives a mean of 0.75.
	if constexpr(is_army<T>) {
		for(auto r : c.army_membership_of_army(unit)) {
			m.strength += c.regiment.strength[dcon::regiment_id(r)];
			m.org += c.regiment.org[dcon::regiment_id(r)];
			++m.count;
		}
	} else {
		for(auto v : c.navy_membership_of_navy(unit)) {
			m.strength += c.ship.strength[dcon::ship_id(v)];
			m.org += c.ship.org[dcon::ship_id(v)];
			++m.count;
		}
	}
	// An empty unit must skip the division, since 0/0 in floating point would give NaN and carry
	// it into the bars.
	if(m.count > 0) {
		m.strength /= float(m.count);
		m.org /= float(m.count);
	}
	return m;
}

// A null unit yields a null leader, so callers can pass the result of live_unit straight in and
// test only the leader.
template<typename T>
dcon::leader_id leader_of_unit(sys::state const& state, T unit) {
	if(!unit)
		return {};
	if constexpr(is_army<T>)
		return state.container.army_get_general(unit);
	else
		return state.container.navy_get_admiral(unit);
}

// Asks the same check the command itself offers, with an empty leader id, because no candidate has
// been chosen at this point. The answer is about the unit shown, not about a particular leader.
template<typename T>
bool may_change_leader(sys::state const& state, T unit) {
	if(!unit)
		return false;
	if constexpr(is_army<T>)
		return command::can_change_general(state, state.local_player_nation, command::change_general_data{unit, {}});
	else
		return command::can_change_admiral(state, state.local_player_nation, command::change_admiral_data{unit, {}});
}

// The target has one field for an army and one for a navy; the one that does not apply is left as
// an empty id. The position is passed along for the panel, and whether it opened is ignored.
template<typename T>
void open_leader_panel(sys::state& state, T unit, int16_t x, int32_t y) {
	if constexpr(is_army<T>)
		(void)open_window_with(state, window_id::leader_selection, leader_selection_target{unit, {}, x, y});
	else
		(void)open_window_with(state, window_id::leader_selection, leader_selection_target{{}, unit, x, y});
}

// Adds the element's offset within its parent to the parent's absolute position, both without
// mirroring. A parent at (100, 200) and an offset of (30, 40) give (130, 240). An element without
// a parent has no offset to add, so its own absolute position is used.
xy_pair unmirrored_position(element const& e) {
	if(!e.parent)
		return absolute_position_unmirrored(e);
	auto const p = absolute_position_unmirrored(*e.parent);
	auto const c = element::child_position_unmirrored(*e.parent, e);
	return xy_pair{int16_t(p.x + c.x), int16_t(p.y + c.y)};
}

void key_line(sys::state& state, text::multi_column_layout& contents, std::string_view key) {
	text::add_key_name_line(state, contents, key);
}

// Adds nothing at all for a unit without a leader, so no empty box is opened. The name is added as
// stored text, not as a key to look up.
template<typename T>
void leader_tooltip(sys::state& state, element* self, text::multi_column_layout& contents) {
	auto const l = leader_of_unit(state, live_unit<T>(state, self->parent));
	if(!l)
		return;
	auto box = text::open_layout_box(contents, 0);
	text::add_unparsed_text_to_box(state, contents, box, state.to_string_view(state.container.leader.name[l]),
		text::text_colour::white, text::substitution{});
	contents.close_box(box);
}

// The buttons do not act on the window themselves: they send an action to their parent, and the
// panel's on_message decides what happens. An element without a parent sends nothing.
void send_action(sys::state& state, element* self, unit_panel_action action) {
	if(self->parent)
		(void)send_up(self->parent, state, action);
}

// ---- the element classes

template<typename T>
class unit_name_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const u = live_unit<T>(state, parent);
		auto const& c = state.container;
		if constexpr(is_army<T>)
			set_text(state, u ? state.to_string_view(c.army.name[u]) : "");
		else
			set_text(state, u ? state.to_string_view(c.navy.name[u]) : "");
	}
};

// The panel's buttons, each with its key as the tooltip.
void deselect_tooltip(sys::state& state, element&, text::multi_column_layout& contents) {
	key_line(state, contents, "deselect_unit");
}
void deselect_unit(sys::state& state, element& self) {
	send_action(state, &self, unit_panel_action::deselect);
}

void reorganise_tooltip(sys::state& state, element&, text::multi_column_layout& contents) {
	key_line(state, contents, "new_unit");
}
void open_reorganisation(sys::state& state, element& self) {
	send_action(state, &self, unit_panel_action::open_reorganisation);
}

// The conditions of a unit order that is off, for the unit the panel shows.
template<typename T>
void panel_order_conditions(sys::state& state, element& self, bool allowed, bool needs_access, text::multi_column_layout& contents) {
	// The callers pass the same test that enables their button as `allowed`, which keeps the
	// tooltip in step with the button's state.
	ui::unit_order_conditions(state, live_unit<T>(state, self.parent), allowed, needs_access, contents);
}

// Declared ahead of its definition because the tooltip just below already calls it.
template<typename T>
bool can_split_unit(sys::state& state, element& self);
template<typename T>
void split_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	key_line(state, contents, "splitinhalf");
	panel_order_conditions<T>(state, self, can_split_unit<T>(state, self), false, contents);
}
template<typename T>
bool can_split_unit(sys::state& state, element& self) {
	// The null test must stay first in both branches, since the id is then used to index the
	// container. The army's conditions are read here directly: controlled by the local player, not
	// retreating, not aboard a navy and not in battle. A navy goes through the command's own check
	// instead.
	auto const u = live_unit<T>(state, self.parent);
	auto const& c = state.container;
	if constexpr(is_army<T>)
		return u && c.army_control.controller[u] == state.local_player_nation && !c.army.is_retreating.get(u)
			&& !c.army_get_navy(u) && !c.army_get_battle(u);
	else
		return u && command::can_split_navy(state, state.local_player_nation, command::navy_data{u, {}});
}
template<typename T>
void split_unit(sys::state& state, element& self) {
	// The unit is looked up again at the click and may be gone by then, in which case nothing is
	// posted or selected.
	auto const u = live_unit<T>(state, self.parent);
	if(!u)
		return;
	if constexpr(is_army<T>) {
		command::post::evenly_split_army(state, state.local_player_nation, u);
		select_army(state, u);
	} else {
		command::post::evenly_split_navy(state, state.local_player_nation, u);
		select_navy(state, u);
	}
}

template<typename T>
bool can_disband_unit(sys::state& state, element& self) {
	auto const u = live_unit<T>(state, self.parent);
	if constexpr(is_army<T>)
		return u && command::can_delete_army(state, state.local_player_nation, command::army_data{u, {}});
	else
		return u && command::can_delete_navy(state, state.local_player_nation, command::navy_data{u, {}});
}
template<typename T>
void disband_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	key_line(state, contents, "disband_unit");
	panel_order_conditions<T>(state, self, can_disband_unit<T>(state, self), true, contents);
}
template<typename T>
void disband_unit(sys::state& state, element& self) {
	// The unit is read before anything is sent, because the deselect at the end concerns the very
	// selection this lookup depends on.
	auto const u = live_unit<T>(state, self.parent);
	if(!u)
		return;
	if constexpr(is_army<T>)
		command::post::delete_army(state, state.local_player_nation, u);
	else
		command::post::delete_navy(state, state.local_player_nation, u);
	// Sent last, after the command has been posted with the unit's id, and sent for armies and
	// navies alike.
	send_action(state, &self, unit_panel_action::deselect);
}

// One test, allowed(), decides both whether the button is disabled and whether the tooltip lists
// conditions, so the two agree.
class army_disband_undermanned_button : public tinted_button {
public:
	// Rebuilt as the army's state changes under the pointer (it may enter a battle).
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		key_line(state, contents, "disband_too_small_unit");
		auto const a = live_army_of(state, parent);
		// When the order can be given, the tooltip ends after its key line; the conditions appear
		// only while the button is off.
		if(allowed(state, a))
			return;
		// Without an army the other conditions have nothing to be tested on, so a single failed
		// line is shown and the rest is skipped.
		if(!a) {
			text::add_condition_line(state, contents, "bramo_unit_selected", false);
			return;
		}
		// Both lines are written with their own result, so the player sees which one holds and
		// which one fails.
		text::add_condition_line(state, contents, "bramo_unit_usable", command::usable_army(state, state.local_player_nation, a));
		text::add_condition_line(state, contents, "bramo_unit_not_in_battle", !state.container.army_get_battle(a));
	}
	// We command the army, out of retreat and out of battle.
	static bool allowed(sys::state& state, dcon::army_id a) {
		// These are the same two tests that fill_tooltip lists line by line. A condition added
		// here needs its line there too, or the button would be off with no failed line to explain
		// it.
		return command::usable_army(state, state.local_player_nation, a) && !state.container.army_get_battle(a);
	}
	void on_update(sys::state& state) override {
		auto const a = live_army_of(state, parent);
		disabled = !allowed(state, a);
		// Set on each update, so a change of the colour blind setting shows at the next one. The
		// second value packs 255, 196 and 196 from the lowest byte up, which is 0xC4C4FF;
		// red-green blind modes get 0xFFFFFF, which has no tint.
		color = sys::red_green_blind(state.user_settings.color_blind_mode) ? 0xFFFFFFu : (255u | (196u << 8) | (196u << 16));
	}
	void button_action(sys::state& state) override {
		if(auto const a = live_army_of(state, parent))
			command::post::disband_undermanned_regiments(state, state.local_player_nation, a);
	}
};

// One class serves both bars: `Strength` picks the mean strength when true and the mean
// organisation when false, in the bar as well as in its tooltip.
template<typename T, bool Strength>
class unit_mean_bar : public turned_progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void on_update(sys::state& state) override {
		auto const u = live_unit<T>(state, parent);
		auto const m = u ? means_of(state, u) : member_means{};
		progress = Strength ? m.strength : m.org;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const u = live_unit<T>(state, parent);
		// Computed again instead of reading `progress`, so the figure does not depend on when the
		// bar was last updated.
		auto const m = u ? means_of(state, u) : member_means{};
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, Strength ? "curr_comb_str" : "curr_comb_org");
		text::add_substitution_to_box(state, contents, box, text::substitution{text::percentage{Strength ? m.strength : m.org}},
			text::text_colour::yellow);
		contents.close_box(box);
		// Only the organisation bar goes on to list the nation's modifiers, taking the land slot
		// for an army and the naval one for a navy.
		if(!Strength) {
			auto const slot = is_army<T> ? nmod::land_organisation : nmod::naval_organisation;
			active_modifiers_description(state, contents, state.local_player_nation, 0, uint32_t(slot), true);
		}
	}
};

// The navy form keeps the icon hidden; only armies are tested for attrition.
template<typename T>
class unit_attrition_icon : public conditional_image {
public:
	void on_update(sys::state& state) override {
		if constexpr(is_army<T>) {
			auto const a = live_army_of(state, parent);
			shown = a && military::will_receive_attrition(state, a);
		} else {
			shown = false;
		}
	}
};

template<typename T>
class unit_attrition_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		if constexpr(is_army<T>) {
			auto const a = live_army_of(state, parent);
			// No army counts as 0, and the location is read only once the army is known to exist.
			// Anything not above 0 leaves the text blank instead of showing a zero percentage.
			float const x = a ? military::attrition_in_province(state, a, state.container.army_get_location(a)) : 0.0f;
			set_text(state, x > 0.0f ? text::format_percentage(x, 1) : std::string());
		} else {
			set_text(state, "");
		}
	}
};

template<typename T>
class unit_strength_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const u = live_unit<T>(state, parent);
		// The overload is chosen by the id type: an army shows its men, a navy its number of
		// ships.
		set_text(state, text::format_large_number(u ? unit_men_shown(state, u) : 0));
	}
};

// Null in, null out: a missing unit gives a null province, which callers test before using it as
// an index or moving the map.
template<typename T>
dcon::province_id location_of(sys::state const& state, T unit) {
	if(!unit)
		return {};
	if constexpr(is_army<T>)
		return state.container.army_get_location(unit);
	else
		return state.container.navy_get_location(unit);
}

template<typename T>
class unit_location_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const p = location_of(state, live_unit<T>(state, parent));
		// A province name is a key that has to be turned into text, unlike the unit and leader
		// names, which are read directly as strings.
		set_text(state, p ? text::key_to_plain_string(state, state.container.province.name[p]) : std::string());
	}
};

void location_tooltip(sys::state& state, element&, text::multi_column_layout& contents) {
	key_line(state, contents, "uw_loc_iro");
}
template<typename T>
void centre_on_unit(sys::state& state, element& self) {
	// With no unit, or a unit without a province, the map stays where it is.
	if(auto const p = location_of(state, live_unit<T>(state, self.parent)))
		map::center_map_on_province(state, p);
}

template<typename T>
class unit_leader_name_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const l = leader_of_unit(state, live_unit<T>(state, parent));
		set_text(state, l ? state.to_string_view(state.container.leader.name[l]) : std::string_view());
	}
};

// The leader's name button opens the leader panel at itself when the leader may change.
template<typename T>
void open_leader_panel_here(sys::state& state, element& self) {
	auto const u = live_unit<T>(state, self.parent);
	// The table gives this button no enabling test, so the check has to be made here at the click;
	// otherwise the panel would open for a unit whose leader may not change.
	if(!may_change_leader(state, u))
		return;
	auto const at = unmirrored_position(self);
	open_leader_panel(state, u, at.x, at.y);
}
template<typename T>
void unit_leader_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	leader_tooltip<T>(state, &self, contents);
}

template<typename T>
class unit_leader_photo : public button {
public:
	// The sprite the element was defined with, kept so that it can be put back after a portrait
	// has replaced it. 0 means it has not been recorded yet.
	uint16_t definition_sprite = 0;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		leader_tooltip<T>(state, this, contents);
		auto const u = live_unit<T>(state, parent);
		ui::unit_order_conditions(state, u, may_change_leader(state, u), true, contents);
	}
	// The element may be defined as an image or as a button, and each kind stores its sprite in a
	// different member of the data. Returning a reference lets on_update both read and replace the
	// right one.
	uint16_t& sprite() {
		return get_kind(base_data) == element_kind::image ? base_data.data.image.sprite : base_data.data.button.sprite;
	}
	void on_update(sys::state& state) override {
		// Must come before the portrait is written below, or a leader's picture would be recorded
		// as the default.
		if(definition_sprite == 0)
			definition_sprite = sprite();
		auto const u = live_unit<T>(state, parent);
		disabled = !may_change_leader(state, u);
		auto const picture = leader_portrait(state, leader_of_unit(state, u));
		// A sprite portrait replaces the picture and a fallback restores the defined one, so the
		// previous leader's portrait does not linger. For any other kind the current sprite is
		// left alone.
		if(picture.shown == leader_picture::kind::sprite)
			sprite() = picture.sprite;
		else if(picture.shown == leader_picture::kind::fallback)
			sprite() = definition_sprite;
	}
	void button_action(sys::state& state) override {
		auto const u = live_unit<T>(state, parent);
		if(!u)
			return;
		auto const at = unmirrored_position(*this);
		// Opens at the photo's right edge, so the panel does not cover it: a photo at x 40 that is
		// 64 wide gives 104. The name button opens the panel at its own position instead.
		open_leader_panel(state, u, int16_t(at.x + base_data.size_x), at.y);
	}
};

owned_element invisible(sys::state& state, element_definition_id id) {
	return make_element<invisible_element>(state, id);
}

} // namespace

int64_t unit_men_shown(sys::state const& state, dcon::army_id army) {
	auto const& c = state.container;
	if(!army || !c.army_is_valid(army))
		return 0;
	float const per = state.defines.pop_size_per_regiment;
	int64_t men = 0;
	for(auto r : c.army_membership_of_army(army)) {
		float const m = c.regiment.strength[dcon::regiment_id(r)] * per;
		// Converting NaN, infinity or a value out of range to an integer is undefined, so such
		// values are skipped and the rest capped before the cast. At the cap of 1e15 it would take
		// over nine thousand regiments to overflow the sum.
		if(std::isfinite(m) && m > 0.0f)
			men += int64_t(std::min(m, 1.0e15f));
	}
	return men;
}
int64_t unit_men_shown(sys::state const& state, dcon::navy_id navy) {
	auto const& c = state.container;
	if(!navy || !c.navy_is_valid(navy))
		return 0;
	// Ships are counted whatever their strength, so a damaged ship still counts as one.
	return int64_t(c.navy_membership_of_navy(navy).size());
}

template<typename T>
message_result unit_details_top_panel<T>::on_message(sys::state& state, typed_payload& payload) {
	// The payload may hold another type, in which case get returns null and the message is
	// reported as unseen so that it is not swallowed here.
	auto const* action = payload.get<unit_panel_action>();
	if(!action)
		return message_result::unseen;
	if(*action == unit_panel_action::deselect) {
		// The panel does not clear the selection itself. It passes the action on to its own
		// parent, because the message counts as consumed here and would otherwise go no further.
		if(parent)
			(void)send_up(parent, state, unit_panel_action::deselect);
	} else if(*action == unit_panel_action::open_reorganisation) {
		// The unit is looked up when the message arrives; if there is none, no window opens, yet
		// the message is still consumed.
		if(auto const u = live_unit<T>(state, parent))
			(void)open_window_with(state, reorganisation_window_of<T>, reorganisation_opening<T>{u}, window_keeps_place);
	}
	return message_result::consumed;
}

template<typename T>
void unit_details_top_panel<T>::on_create(sys::state& state) {
	// Must run first: the two fields read below are filled by make_child while the children are
	// built. Copying the sprite afterwards also makes it irrelevant which of the two disband
	// buttons was built first.
	window::on_create(state);
	if(disband_undermanned && disband_sprite != 0 && get_kind(disband_undermanned->base_data) == element_kind::button)
		disband_undermanned->base_data.data.button.sprite = disband_sprite;
}

template<typename T>
owned_element unit_details_top_panel<T>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using panel = unit_details_top_panel<T>;
	// Maps each element name to the function that makes it. In the action rows the click handler
	// comes first, then the enabling test (null for none), then the tooltip. Children that need
	// further work after being made are handled by name below.
	static constexpr child_row<panel> children[] = {
		{"unitpanel_bg", &child_of<panel, image>},
		{"leader_prestige_icon", &child_of<panel, invisible_element>},
		{"leader_prestige_bar", &child_of<panel, invisible_element>},
		{"prestige_bar_frame", &child_of<panel, invisible_element>},
		{"only_unit_from_selection_button", &child_of<panel, invisible_element>},
		{"remove_unit_from_selection_button", &action_child<panel, deselect_unit, nullptr, deselect_tooltip, tooltip_behavior::built_on_arrival>},
		{"newunitbutton", &action_child<panel, open_reorganisation, nullptr, reorganise_tooltip, tooltip_behavior::built_on_arrival>},
		{"splitinhalf", &action_child<panel, split_unit<T>, can_split_unit<T>, split_tooltip<T>, tooltip_behavior::built_on_arrival>},
		{"str_bar", &child_of<panel, unit_mean_bar<T, true>>},
		{"org_bar", &child_of<panel, unit_mean_bar<T, false>>},
		{"unitattrition_icon", &child_of<panel, unit_attrition_icon<T>>},
		{"unitattrition", &child_of<panel, unit_attrition_text<T>>},
		{"unitstrength", &child_of<panel, unit_strength_text<T>>},
		{"unitlocation", &child_of<panel, unit_location_text<T>>},
		{"unit_location_button", &action_child<panel, centre_on_unit<T>, nullptr, location_tooltip, tooltip_behavior::built_on_arrival>},
		{"unitleader", &child_of<panel, unit_leader_name_text<T>>},
		{"leader_button", &action_child<panel, open_leader_panel_here<T>, nullptr, unit_leader_tooltip<T>>},
		{"unit_activity", &child_of<panel, image>},
		{"leader_photo", &child_of<panel, unit_leader_photo<T>>},
	};
	// Stops the build if a name is listed twice, since a lookup by name could reach only one of
	// the rows.
	static_assert(child_names_unique(children));
	if(name == "unitname") {
		auto made = make_element<unit_name_text<T>>(state, id);
		if(made) {
			// Moves the name 9 to the right and 4 down from its defined place, so (20, 10) becomes
			// (29, 14). This happens once, when the element is made.
			made->base_data.position_x = int16_t(made->base_data.position_x + 9);
			made->base_data.position_y = int16_t(made->base_data.position_y + 4);
		}
		return made;
	}
	if(name == "disbandbutton") {
		auto made = make_action_button<disband_unit<T>, can_disband_unit<T>, disband_tooltip<T>, tooltip_behavior::built_on_arrival>(state, id);
		// The sprite is read only when the element really is a button, because other kinds keep
		// different data there. If it is not, the field stays 0 and on_create leaves the other
		// button's sprite alone.
		if(made && get_kind(made->base_data) == element_kind::button)
			disband_sprite = made->base_data.data.button.sprite;
		return made;
	}
	if(name == "disbandtoosmallbutton") {
		if constexpr(!is_army<T>) {
			// A navy has no undermanned regiments to disband, so its form puts an invisible
			// element in this place and leaves the pointer null.
			return invisible(state, id);
		} else {
			auto made = make_element<army_disband_undermanned_button>(state, id);
			// A plain pointer that owns nothing: ownership leaves with the returned element. It is
			// null if the element could not be made, which on_create checks.
			disband_undermanned = made.get();
			return made;
		}
	}
	return make_child_from<panel>(children, *this, state, name, id);
}

// The member functions are defined in this source file, so the forms used elsewhere must be
// instantiated here. Another unit type would need its own line, or linking would fail.
template class unit_details_top_panel<dcon::army_id>;
template class unit_details_top_panel<dcon::navy_id>;

} // namespace ui
