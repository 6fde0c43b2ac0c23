// The unit details window's orders strip and its unit type counters.
#include "gui/windows/military/unit_orders.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/movement.hpp"
#include "commands/units.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gui/elements/conditional.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/reorganisation_window.hpp"
#include "gui/windows/military/unit_details_window.hpp"
#include "queries/province_kinds.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Gives null for a null id and also for an index past the definitions, so callers test the result
// before reading it.
military::unit_definition const* definition_of_type(sys::state const& state, dcon::unit_type_id t) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? &defs[size_t(t.index())] : nullptr;
}

template<tooltip_behavior Kind>
class tooltip_button : public conditional_button {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return Kind;
	}
};

// Loads the army onto a fleet in its province, splitting it first when only part of it fits.
// Update, tooltip and click each look up the army and the free room again, so none relies on what
// another found earlier.
class army_load_button : public tooltip_button<tooltip_behavior::rebuilt_after_updates> {
public:
	void on_update(sys::state& state) override {
		// Set before the early return, so a button hidden for want of an army, or because the army
		// is already aboard, is left disabled too.
		disabled = true;
		frame = 0;
		auto const a = live_army_of(state, parent);
		auto const& c = state.container;
		shown = a && !c.army_get_navy(a);
		if(!shown)
			return;
		auto const p = c.army_get_location(a);
		int32_t const best = best_free_transport(state, p);
		disabled = best <= 0;
		// Frame 1 marks the split case: some fleet has room, but the army cannot embark as it
		// stands. The button stays enabled, as a click then splits the army before embarking it.
		if(best > 0 && !military::can_embark_at(state, state.local_player_nation, p, a))
			frame = 1;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const a = live_army_of(state, parent);
		if(!a)
			return;
		auto const p = state.container.army_get_location(a);
		text::add_key_name_line(state, contents, "uw_load_is_valid");
		// The two lines can differ: room met and embarking unmet is the state in which the button
		// shows frame 1 and a click splits the army.
		text::add_condition_line(state, contents, "bramo_fleet_with_room_here", best_free_transport(state, p) > 0);
		text::add_condition_line(state, contents, "unit_load_or_unload_1",
			military::can_embark_at(state, state.local_player_nation, p, a));
	}
	void button_action(sys::state& state) override {
		auto const a = live_army_of(state, parent);
		if(!a)
			return;
		auto const& c = state.container;
		auto const player = state.local_player_nation;
		auto const p = c.army_get_location(a);
		int32_t const best = best_free_transport(state, p);
		if(best > 0 && !military::can_embark_at(state, player, p, a)) {
			// What does not fit splits off first; a split refused now leaves only the embark.
			std::vector<dcon::regiment_id> left;
			auto const members = c.army_membership_of_army(a);
			// The surplus is taken from the front of the membership list. With 5 regiments and
			// room for 3, n is 2, so members 0 and 1 split off and 3 remain to embark. When n is
			// zero or less the loop adds nothing.
			int32_t const n = int32_t(members.size()) - best;
			for(int32_t i = 0; i < n && size_t(i) < members.size(); ++i)
				left.push_back(dcon::regiment_id(members[size_t(i)]));
			(void)post_split_plan(state, a, left);
		}
		command::post::embark_army(state, player, a);
	}
};

// The counterpart of the load button, shown only while the army is aboard a navy. It posts the
// same embark_army command as loading does; there is no separate command for going ashore.
class army_unload_button : public tooltip_button<tooltip_behavior::rebuilt_after_updates> {
public:
	void on_update(sys::state& state) override {
		auto const a = live_army_of(state, parent);
		auto const& c = state.container;
		shown = a && c.army_get_navy(a);
		// The null test comes first, so the location is read only for a live army.
		disabled = !a || provinces::is_sea(state, c.army_get_location(a));
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const a = live_army_of(state, parent);
		if(!a)
			return;
		auto const& c = state.container;
		text::add_key_name_line(state, contents, "uw_unload_valid");
		text::add_condition_line(state, contents, "unit_load_or_unload_2", bool(c.army_get_navy(a)));
		text::add_condition_line(state, contents, "unit_load_or_unload_3", provinces::is_land(state, c.army_get_location(a)));
	}
	void button_action(sys::state& state) override {
		if(auto const a = live_army_of(state, parent))
			command::post::embark_army(state, state.local_player_nation, a);
	}
};

// Two buttons from one template: for a live army exactly one of them is shown, by whether it hunts
// rebels now, and with no army both are hidden. The click posts a toggle rather than a wanted
// value, so which button shows follows from the army's state at the next update.
template<bool Enable>
class rebel_hunt_button : public tooltip_button<tooltip_behavior::built_on_arrival> {
public:
	void on_update(sys::state& state) override {
		auto const a = live_army_of(state, parent);
		bool const hunting = a && state.container.army.is_rebel_hunter.get(a);
		shown = a && (Enable ? !hunting : hunting);
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, Enable ? "unit_enable_rebel_hunt" : "bramo_unit_disable_rebel_hunt");
	}
	void button_action(sys::state& state) override {
		if(auto const a = live_army_of(state, parent))
			command::post::toggle_rebel_hunting(state, state.local_player_nation, a);
	}
};

class unit_ai_control_checkbox : public checkbox {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, "bramo_ai_controlled_unit");
	}
	// Read from the army itself and not kept in the checkbox, so the tick follows the game state;
	// with no army it is off.
	bool is_active(sys::state& state) override {
		auto const a = live_army_of(state, parent);
		return a && state.container.army.is_ai_controlled.get(a);
	}
	void button_action(sys::state& state) override {
		if(auto const a = live_army_of(state, parent))
			command::post::toggle_unit_ai_control(state, state.local_player_nation, a);
	}
};

bool carries_armies(sys::state const& state, dcon::navy_id v) {
	return v && !state.container.army_transport_of_navy(v).empty();
}

// A fleet in port puts ashore every army it carries.
bool can_unload_navy(sys::state& state, element& self) {
	// carries_armies is false for a null fleet, so the location after it is read only for a real
	// one.
	auto const v = live_navy_of(state, self.parent);
	return carries_armies(state, v) && !provinces::is_sea(state, state.container.navy_get_location(v));
}
void unload_navy(sys::state& state, element& self) {
	auto const v = live_navy_of(state, self.parent);
	if(!v)
		return;
	auto const carried = state.container.army_transport_of_navy(v);
	std::vector<dcon::army_id> armies;
	// The ids are copied out before the first command is posted, so posting never happens while
	// the container's own list is being walked.
	for(auto a : carried)
		armies.push_back(dcon::army_id(a));
	for(auto a : armies)
		command::post::embark_army(state, state.local_player_nation, a);
}
void unload_navy_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const v = live_navy_of(state, self.parent);
	text::add_key_name_line(state, contents, "unload_all_armies_of_fleet");
	text::add_condition_line(state, contents, "unit_load_or_unload_4", v && carries_armies(state, v));
	text::add_condition_line(state, contents, "unit_load_or_unload_5",
		v && provinces::is_land(state, state.container.navy_get_location(v)));
}

class navy_select_land_button : public button {
public:
	void on_create(sys::state& state) override {
		button::on_create(state);
		// The shift is relative to the position from the definition, so it must be applied once
		// per element; a second on_create would move it another 48 to the left.
		base_data.position_x = int16_t(base_data.position_x - 48);
	}
	void on_update(sys::state& state) override {
		// Being at sea does not matter here, unlike for unloading: selecting the carried armies
		// only needs there to be some.
		disabled = !carries_armies(state, live_navy_of(state, parent));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, "bramo_select_carried_armies");
		text::add_condition_line(state, contents, "unit_load_or_unload_4", carries_armies(state, live_navy_of(state, parent)));
	}
	void button_action(sys::state& state) override {
		auto const v = live_navy_of(state, parent);
		if(!carries_armies(state, v))
			return;
		std::vector<dcon::army_id> armies;
		for(auto a : state.container.army_transport_of_navy(v))
			armies.push_back(dcon::army_id(a));
		// Both selections are emptied, so the fleet itself is dropped and its armies alone end up
		// selected. The armies were gathered above, before anything is cleared.
		state.selected_armies.clear();
		state.selected_navies.clear();
		for(auto a : armies)
			select_army(state, a);
	}
};

class navy_transport_capacity_text : public simple_text {
public:
	void on_create(sys::state& state) override {
		simple_text::on_create(state);
		base_data.position_x = int16_t(base_data.position_x - 50);
		on_reset_text(state);
	}
	void on_update(sys::state& state) override {
		auto const v = live_navy_of(state, parent);
		// With no live fleet both numbers are 0, which counts as equal below and shows a plain 0.
		int32_t const total = v ? military::transport_capacity(state, v) : 0;
		int32_t const free = v ? military::free_transport_capacity(state, v) : 0;
		auto const key = state.find_key("load_capacity_label");
		// Without a text for the key, the key's own name is shown and no number is filled in.
		if(!key) {
			set_text(state, "load_capacity_label");
			return;
		}
		text::substitution_map map;
		std::string const shown = transport_capacity_value(free, total);
		// An empty fleet passes its capacity as a number, a partly filled one as ready text. The
		// view points into `shown`, which is declared outside the branch so that it outlives the
		// resolving below.
		if(free == total)
			map.add(text::variable::num, text::substitution{int64_t(total)});
		else
			map.add(text::variable::num, text::substitution{std::string_view(shown)});
		set_text(state, text::resolve_string(state, key, map));
	}
};

// Ties a counter's kind to the frame of its icon; make_child of the summary item searches the
// table by kind.
struct counter_row {
	unit_counter_kind kind;
	bool army;
	int32_t frame;
};
constexpr counter_row counter_rows[] = {
	{unit_counter_kind::infantry, true, 0},
	{unit_counter_kind::cavalry, true, 1},
	{unit_counter_kind::support, true, 2},
	{unit_counter_kind::big_ships, false, 3},
	{unit_counter_kind::light_ships, false, 4},
	{unit_counter_kind::transports, false, 5},
};

// Whether a unit type (null counts as infantry) belongs to the counter's kind.
bool counted(sys::state const& state, unit_counter_kind kind, dcon::unit_type_id type) {
	auto const* d = definition_of_type(state, type);
	using military::unit_type;
	// Only a null id falls back to infantry. An id that is set but lies past the definitions also
	// has no definition, yet counts for no kind.
	if(!d)
		return kind == unit_counter_kind::infantry && !type;
	switch(kind) {
	case unit_counter_kind::infantry: return d->type == unit_type::infantry;
	case unit_counter_kind::cavalry: return d->type == unit_type::cavalry;
	// Special units have no counter of their own and are added to support.
	case unit_counter_kind::support: return d->type == unit_type::support || d->type == unit_type::special;
	case unit_counter_kind::big_ships: return d->type == unit_type::big_ship;
	case unit_counter_kind::light_ships: return d->type == unit_type::light_ship;
	case unit_counter_kind::transports: return d->type == unit_type::transport;
	}
	return false;
}

} // namespace

// The largest free room in any single fleet of the player's in the province, not the sum, because
// an army boards one fleet: fleets with 2 and 5 free give 5, not 7. Fleets in battle are passed
// over, and a null province or no suitable fleet gives 0.
int32_t best_free_transport(sys::state const& state, dcon::province_id p) {
	auto const& c = state.container;
	int32_t best = 0;
	if(!p)
		return best;
	for(auto l : c.navy_location_of_location(p)) {
		auto const v = dcon::navy_id(l);
		if(c.navy_control.controller[v] == state.local_player_nation && !c.navy_get_battle(v))
			best = std::max(best, military::free_transport_capacity(state, v));
	}
	return best;
}

// With 10 in total, all free gives "10", while 3 free gives "3 (10)".
std::string transport_capacity_value(int32_t free, int32_t total) {
	if(free == total)
		return text::format_integer(total);
	return text::format_integer(free) + " (" + text::format_integer(total) + ")";
}

// The AI control checkbox is added by hand from its own definition, for armies only. If the
// element cannot be made, the strip simply goes without it.
template<typename T>
void unit_details_buttons<T>::on_create(sys::state& state) {
	window::on_create(state);
	if constexpr(std::is_same_v<T, dcon::army_id>) {
		if(auto box = make_element<unit_ai_control_checkbox>(state, definition_or_report(state, "bramo_enable_ai_controlled")))
			add_child_to_front(std::move(box));
	}
}

// Picks the class of each named part from a table for the unit kind. The same names can mean
// different things: "header" is hidden for an army but shows the transport capacity for a navy.
// Parts of no use to a kind are listed as invisible elements.
template<typename T>
owned_element unit_details_buttons<T>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using buttons = unit_details_buttons<T>;
	if constexpr(std::is_same_v<T, dcon::army_id>) {
		static constexpr child_row<buttons> children[] = {
			{"load_button", &child_of<buttons, army_load_button>},
			{"unload_button", &child_of<buttons, army_unload_button>},
			{"enable_rebel_button", &child_of<buttons, rebel_hunt_button<true>>},
			{"disable_rebel_button", &child_of<buttons, rebel_hunt_button<false>>},
			{"select_land", &child_of<buttons, invisible_element>},
			{"attach_unit_button", &child_of<buttons, invisible_element>},
			{"detach_unit_button", &child_of<buttons, invisible_element>},
			{"header", &child_of<buttons, invisible_element>},
		};
		static_assert(child_names_unique(children));
		return make_child_from<buttons>(children, *this, state, name, id);
	} else {
		static constexpr child_row<buttons> children[] = {
			{"unload_button", &action_child<buttons, unload_navy, can_unload_navy, unload_navy_tooltip>},
			{"enable_rebel_button", &child_of<buttons, invisible_element>},
			{"disable_rebel_button", &child_of<buttons, invisible_element>},
			{"attach_unit_button", &child_of<buttons, invisible_element>},
			{"detach_unit_button", &child_of<buttons, invisible_element>},
			{"select_land", &child_of<buttons, navy_select_land_button>},
			{"header", &child_of<buttons, navy_transport_capacity_text>},
		};
		static_assert(child_names_unique(children));
		return make_child_from<buttons>(children, *this, state, name, id);
	}
}

// The member templates are defined in this source file, so the two kinds are instantiated here for
// other files to link against. A further unit kind would need its own line.
template class unit_details_buttons<dcon::army_id>;
template class unit_details_buttons<dcon::navy_id>;

// Recounts from the live unit each time and keeps no running total. The kind decides whether the
// regiments of an army or the ships of a navy are walked; only the army kinds show a strength
// beside the amount.
void unit_type_summary_item::on_update(sys::state& state) {
	auto const& c = state.container;
	bool const army_kind = kind == unit_counter_kind::infantry || kind == unit_counter_kind::cavalry
		|| kind == unit_counter_kind::support;
	uint16_t count = 0;
	int32_t men = 0;
	if(army_kind) {
		if(strength)
			strength->set_visible(state, true);
		float const per = state.defines.pop_size_per_regiment;
		if(auto const a = live_army_of(state, parent)) {
			for(auto m : c.army_membership_of_army(a)) {
				auto const r = dcon::regiment_id(m);
				if(!counted(state, kind, c.regiment.type[r]))
					continue;
				++count;
				// Strength is a share of a full regiment: at 3000 men per regiment, a strength of
				// 0.5 adds 1500. The regiment is counted above whatever its strength, so one at
				// zero still adds to the amount.
				float const each = c.regiment.strength[r] * per;
				// The sum saturates instead of overflowing. Values that are not finite or not
				// positive are skipped, each regiment is capped at 2.0e9 before the cast, and the
				// addition is done in 64 bits: 2,000,000,000 twice makes 4,000,000,000, which is
				// stored as 2,147,483,647.
				if(std::isfinite(each) && each > 0.0f)
					men = int32_t(std::min(int64_t(men) + int64_t(std::min(each, 2.0e9f)), int64_t(INT32_MAX)));
			}
		}
		// Outside the army test, so losing the army resets the text to zero rather than leaving
		// the last number standing.
		if(strength)
			strength->set_text(state, text::format_wholenum(men));
	} else {
		if(strength)
			strength->set_visible(state, false);
		if(auto const v = live_navy_of(state, parent)) {
			for(auto m : c.navy_membership_of_navy(v)) {
				auto const type = c.ship.type[dcon::ship_id(m)];
				if(type && counted(state, kind, type))
					++count;
			}
		}
	}
	if(amount)
		amount->set_text(state, text::format_float(float(count), 0));
}

owned_element unit_type_summary_item::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using item = unit_type_summary_item;
	static constexpr child_row<item> children[] = {
		{"unit_amount", &kept_child<item, simple_text, &item::amount>},
		{"unit_strength", &kept_child<item, simple_text, &item::strength>},
	};
	static_assert(child_names_unique(children));
	// The table makes the two texts that on_update writes to. The icon is handled apart because
	// its frame depends on this item's kind, which must therefore be set before the children are
	// made. Any other name gives null.
	if(auto made = make_child_from<item>(children, *this, state, name, id))
		return made;
	if(name == "unit_icon") {
		auto made = make_element<image>(state, id);
		if(made)
			for(auto const& r : counter_rows)
				if(r.kind == kind)
					made->frame = r.frame;
		return made;
	}
	return nullptr;
}

} // namespace ui
