// The military window's unit rows: standing units and units in the making.
#include "gui/windows/military/unit_entry_rows.hpp"

#include <algorithm>
#include <cmath>

#include "commands/economy.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "mapview/map_view.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Fills the rows of the military window's army and navy lists, where one row type shows either a
// standing unit or one still being built. A row holds an entry made of a kind and a bare id, and
// small helpers turn that into a typed id only if the kind fits and the object still exists. New
// content arrives as a message, is stored and sets off an update, in which the row writes into the
// children it kept pointers to and shows the group that suits the kind. The background, leader,
// location and cancel button instead query the row for its entry or province.
template<typename Entry>
constexpr bool is_navy_list = std::is_same_v<Entry, navy_list_entry>;

// The same number can name an army, a navy or a construction, so the entry's kind decides how it
// may be read. A wrong kind or a vanished object gives an invalid id; the three helpers below work
// alike.
dcon::army_id army_of(sys::state const& state, alternative_entry const& e) {
	auto const a = dcon::army_id(e.id);
	return e.alternative == standing_unit && a && state.container.army_is_valid(a) ? a : dcon::army_id{};
}
dcon::navy_id navy_of(sys::state const& state, alternative_entry const& e) {
	auto const v = dcon::navy_id(e.id);
	return e.alternative == standing_unit && v && state.container.navy_is_valid(v) ? v : dcon::navy_id{};
}
dcon::province_land_construction_id land_construction_of(sys::state const& state, alternative_entry const& e) {
	auto const lc = dcon::province_land_construction_id(e.id);
	return e.alternative == regiment_in_construction && lc && state.container.province_land_construction_is_valid(lc)
		? lc : dcon::province_land_construction_id{};
}
dcon::province_naval_construction_id naval_construction_of(sys::state const& state, alternative_entry const& e) {
	auto const nc = dcon::province_naval_construction_id(e.id);
	return e.alternative == ship_in_construction && nc && state.container.province_naval_construction_is_valid(nc)
		? nc : dcon::province_naval_construction_id{};
}
dcon::pop_id pop_of(sys::state const& state, dcon::province_land_construction_id lc) {
	auto const pop = lc ? state.container.province_land_construction.pop[lc] : dcon::pop_id{};
	// The index is checked against the container's size before validity is asked, so an id out of
	// range is never looked up.
	return pop && size_t(pop.index()) < state.container.pop_size() && state.container.pop_is_valid(pop) ? pop : dcon::pop_id{};
}

// Null for an unset or out-of-range type; callers then leave out whatever depends on the
// definition.
military::unit_definition const* definition_of_type(sys::state const& state, dcon::unit_type_id t) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? &defs[size_t(t.index())] : nullptr;
}

// The entry of the row the element sits in.
template<typename Entry>
Entry entry_of(sys::state& state, element* start) {
	return query_up<Entry>(state, start);
}

// A unit in the making has no leader: army_of and navy_of reject its kind, which gives an invalid
// id here.
template<typename Entry>
dcon::leader_id leader_of_entry(sys::state& state, element* start) {
	auto const e = entry_of<Entry>(state, start);
	if constexpr(is_navy_list<Entry>) {
		auto const v = navy_of(state, e);
		return v ? state.container.navy_get_admiral(v) : dcon::leader_id{};
	} else {
		auto const a = army_of(state, e);
		return a ? state.container.army_get_general(a) : dcon::leader_id{};
	}
}

template<typename Entry>
class entry_background : public button {
public:
	void on_update(sys::state& state) override {
		// Set again at each update because a row can be given a different entry, going from a
		// standing unit to a construction or back.
		interactable = entry_of<Entry>(state, parent).alternative == standing_unit;
	}
	void button_action(sys::state& state) override {
		// The entry is copied and its unit checked again at the click, since the unit may have
		// vanished after the last update; in that case nothing changes, not even the selection.
		auto const e = entry_of<Entry>(state, parent);
		dcon::province_id p;
		if constexpr(is_navy_list<Entry>) {
			auto const v = navy_of(state, e);
			if(!v)
				return;
			p = state.container.navy_get_location(v);
		} else {
			auto const a = army_of(state, e);
			if(!a)
				return;
			p = state.container.army_get_location(a);
		}
		// Both selections are emptied first, so the clicked unit replaces what was selected,
		// armies and navies alike.
		state.selected_armies.clear();
		state.selected_navies.clear();
		map::center_map_on_province(state, p);
		if(auto* military = window_of(state, window_id::military))
			military->set_visible(state, false);
		// Uses the entry copied at the start, so hiding the window can't change which unit gets
		// selected.
		if constexpr(is_navy_list<Entry>)
			select_navy(state, navy_of(state, e));
		else
			select_army(state, army_of(state, e));
	}
};

// The cancel button of a unit in the making: open for one in a province the player owns.
template<typename Entry>
bool can_cancel_construction(sys::state& state, element& self) {
	auto const e = entry_of<Entry>(state, self.parent);
	auto const p = province_of_entry(state, e, is_navy_list<Entry>);
	// The province is tested before it serves as an index. A regiment's province comes from its
	// pop, so without a valid pop the button stays closed.
	bool const own = p && state.container.province_ownership.nation[p] == state.local_player_nation;
	if constexpr(is_navy_list<Entry>)
		return naval_construction_of(state, e) && own;
	else
		return land_construction_of(state, e) && own;
}
template<typename Entry>
void cancel_construction(sys::state& state, element& self) {
	auto const& c = state.container;
	auto const e = entry_of<Entry>(state, self.parent);
	auto const p = province_of_entry(state, e, is_navy_list<Entry>);
	// Repeats the ownership test of can_cancel_construction, because the button's state may date
	// from before the province changed hands.
	if(!p || c.province_ownership.nation[p] != state.local_player_nation)
		return;
	if constexpr(is_navy_list<Entry>) {
		// The command names the nation, province and unit type, not the construction itself; the
		// id is only needed to read the type.
		if(auto const nc = naval_construction_of(state, e))
			command::post::cancel_naval_unit_construction(state, state.local_player_nation, p,
				c.province_naval_construction.type[nc]);
	} else {
		if(auto const lc = land_construction_of(state, e)) {
			auto const pop = pop_of(state, lc);
			// The pop supplies the culture that the command needs besides the type. A province was
			// found above, which for a regiment already requires a valid pop, so the empty culture
			// is just a guard.
			command::post::cancel_land_unit_construction(state, state.local_player_nation, p,
				pop ? c.pop.culture[pop] : dcon::culture_id{}, c.province_land_construction.type[lc]);
		}
	}
}

template<typename Entry>
class entry_progress_bar : public progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const& c = state.container;
		auto const e = entry_of<Entry>(state, parent);
		// For a standing unit both stay empty; the definition lookup then gives null and the
		// tooltip has no lines.
		economy::commodity_set bought;
		dcon::unit_type_id type;
		if(auto const lc = land_construction_of(state, e)) {
			bought = c.province_land_construction.purchased_goods[lc];
			type = c.province_land_construction.type[lc];
		} else if(auto const nc = naval_construction_of(state, e)) {
			bought = c.province_naval_construction.purchased_goods[nc];
			type = c.province_naval_construction.type[nc];
		}
		auto const* d = definition_of_type(state, type);
		auto const player = state.local_player_nation;
		if(!d || !player || !c.nation_is_valid(player))
			return;
		// Lower administrative efficiency raises the cost: at 0.25 the factor is 1.75, so 20 of a
		// good becomes 35, and at 1 the listed cost applies.
		float const factor = 2.0f - c.nation.administrative_efficiency[player];
		for(uint32_t i = 0; i < economy::commodity_set::set_size && d->build_cost.commodity_type[i] != 0; ++i) {
			auto const g = dcon::commodity_id(d->build_cost.commodity_type[i]);
			if(size_t(g.index()) >= c.commodity_size())
				break;
			float const needed = d->build_cost.commodity_amounts[i] * factor;
			float have = 0.0f;
			// The purchased goods are searched by commodity, so their slots need not match the
			// order of the build cost. A good not found there counts as 0.
			for(uint32_t k = 0; k < economy::commodity_set::set_size; ++k)
				if(bought.commodity_type[k] == g.value)
					have = bought.commodity_amounts[k];
			// Goods beyond the need show as just the need: 40 bought of 35 reads 35 / 35. The
			// inner max keeps the upper bound from falling below 0, which std::clamp requires.
			have = std::clamp(have, 0.0f, std::max(needed, 0.0f));
			auto box = text::open_layout_box(contents, 0);
			text::add_string_to_box(state, contents, box,
				text::key_to_plain_string(state, c.commodity.name[g]) + ": " + text::format_float(have, 2) + " / "
					+ text::format_float(needed, 2),
				text::text_colour::white);
			contents.close_box(box);
		}
	}
};

// The key is a reference template argument, so it must name an object with static storage, such as
// the two constants below; a string literal can't be passed directly.
template<std::string_view const& Key>
class percent_tooltip_bar : public progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		// Reads the bar's own progress as the row last set it, so tooltip and bar agree without
		// another query; 0.75 reads 75.
		float const p = text::near_whole(progress * 100.0f);
		text::add_line_with_variable(state, contents, Key, text::variable::val,
			text::substitution{int64_t(std::isfinite(p) ? p : 0.0f)});
	}
};
constexpr std::string_view morale_key = "military_morale_tooltip";
constexpr std::string_view strength_key = "military_strength_tooltip2";

template<typename Entry>
class entry_leader_image : public image {
public:
	// Holds the sprite the definition came with, which the first portrait would otherwise
	// overwrite for good.
	uint16_t own_picture = 0;
	bool first = true;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void on_update(sys::state& state) override {
		// Must run before the sprite is changed below, and just once: on a later update the field
		// may already hold some leader's portrait.
		if(first) {
			own_picture = base_data.data.image.sprite;
			first = false;
		}
		auto const picture = leader_portrait(state, leader_of_entry<Entry>(state, parent));
		// The fallback puts the definition's sprite back, so a row that gets a new entry doesn't
		// keep the previous leader's face. Any other kind leaves the picture as it is.
		if(picture.shown == leader_picture::kind::sprite)
			base_data.data.image.sprite = picture.sprite;
		else if(picture.shown == leader_picture::kind::fallback)
			base_data.data.image.sprite = own_picture;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		add_leader_name_line(state, contents, leader_of_entry<Entry>(state, parent));
	}
};

class entry_location_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		// Asks for a province, not the entry; the row works it out with province_of_entry, so this
		// text needn't know the kind of unit.
		auto const p = query_up<dcon::province_id>(state, parent);
		set_text(state, p ? text::key_to_plain_string(state, state.container.province.name[p]) : std::string());
	}
};

// Accepts null, because a child pointer of the row is only filled when the layout asks for a child
// of that name.
void set_shown(sys::state& state, element* e, bool shown) {
	if(e)
		e->set_visible(state, shown);
}

} // namespace

// The list flag matters only for standing units, where the kind alone doesn't tell an army from a
// navy. The result is invalid when the object is gone or the kind is unknown.
dcon::province_id province_of_entry(sys::state const& state, alternative_entry const& e, bool navy_list) {
	auto const& c = state.container;
	switch(e.alternative) {
	case standing_unit:
		if(navy_list) {
			auto const v = navy_of(state, e);
			return v ? c.navy_get_location(v) : dcon::province_id{};
		} else {
			auto const a = army_of(state, e);
			return a ? c.army_get_location(a) : dcon::province_id{};
		}
	case regiment_in_construction: {
		// A regiment in the making is placed where its pop lives, while a ship's province is read
		// from the construction itself.
		auto const pop = pop_of(state, land_construction_of(state, e));
		return pop ? c.pop_get_province(pop) : dcon::province_id{};
	}
	case ship_in_construction: {
		auto const nc = naval_construction_of(state, e);
		return nc ? c.province_naval_construction.province[nc] : dcon::province_id{};
	}
	default:
		return {};
	}
}

template<typename Entry>
message_result unit_entry_row<Entry>::on_message(sys::state& state, typed_payload& payload) {
	// The children's two queries, for the province and for the whole entry, are answered from the
	// current item.
	if(answer(payload, [&] { return province_of_entry(state, item, is_navy_list<Entry>); })
			|| answer(payload, item))
		return message_result::consumed;
	if(auto const* fresh = payload.get<new_row_content<Entry>>()) {
		// The item has to be stored before the update is dispatched, since the update reads it and
		// the children query it.
		item = fresh->item;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

template<typename Entry>
void unit_entry_row<Entry>::on_update(sys::state& state) {
	auto const& c = state.container;
	bool const standing = item.alternative == standing_unit;
	auto strip_and_progress = [&](dcon::unit_type_id type, float progress) {
		auto const* d = definition_of_type(state, type);
		if(unit_strip && d)
			unit_strip->frame = std::max(d->icon - 1, 0);
		if(unit_progress)
			unit_progress->progress = progress;
		if(name)
			name->set_text(state, d ? text::key_to_plain_string(state, d->name) : std::string());
	};
	if(auto const lc = land_construction_of(state, item)) {
		strip_and_progress(c.province_land_construction.type[lc], economy::province_land_construction_progress(state, lc));
	} else if(auto const nc = naval_construction_of(state, item)) {
		strip_and_progress(c.province_naval_construction.type[nc], economy::province_naval_construction_progress(state, nc));
	} else if(standing) {
		int32_t count = 0;
		float total_men = 0.0f;
		float full = 0.0f;
		float org = 0.0f;
		float const per = state.defines.pop_size_per_regiment;
		// A zero, negative or non-finite regiment size is not used at all; men and full strength
		// then both stay 0 and the bar is empty.
		bool const usable_define = per > 0.0f && std::isfinite(per);
		std::string_view unit_name;
		if constexpr(is_navy_list<Entry>) {
			if(auto const v = navy_of(state, item)) {
				unit_name = state.to_string_view(c.navy.name[v]);
				for(auto m : c.navy_membership_of_navy(v)) {
					// A ship's strength is added as it stands, so full strength equals the number
					// of ships: 1, 0.5, 0.5 and 1 give 3 of 4, a bar of 0.75.
					total_men += c.ship.strength[dcon::ship_id(m)];
					org += c.ship.org[dcon::ship_id(m)];
					++count;
				}
				full = float(count);
			}
		} else {
			if(auto const a = army_of(state, item)) {
				unit_name = state.to_string_view(c.army.name[a]);
				for(auto m : c.army_membership_of_army(a)) {
					// Strength is a fraction of a regiment's men. With 1000 per regiment,
					// strengths 1 and 0.5 give 1500 of 2000, again 0.75.
					if(usable_define)
						total_men += per * c.regiment.strength[dcon::regiment_id(m)];
					org += c.regiment.org[dcon::regiment_id(m)];
					++count;
				}
				full = usable_define ? float(count) * per : 0.0f;
			}
		}
		if(name)
			name->set_text(state, unit_name);
		// A unit without members, or one that no longer exists, has a full strength of 0; the test
		// avoids dividing by it.
		if(strength_progress)
			strength_progress->progress = full > 0.0f ? total_men / full : 0.0f;
		// The plain mean of the members' organisation, each counting the same whatever its
		// strength.
		if(morale_progress)
			morale_progress->progress = count > 0 ? org / float(count) : 0.0f;
		// The sum is truncated, and a non-finite one shows 0 because it can't be cast to an
		// integer.
		if(men)
			men->set_text(state, text::format_large_number(std::isfinite(total_men) ? int64_t(total_men) : 0));
		if(regiments)
			regiments->set_text(state, text::format_integer(count));
	}
	// Runs at every update because the row may have held the other kind before. These children
	// belong to a unit in the making and the next group to a standing one, so one group shows
	// while the other is hidden.
	for(element* e : {static_cast<element*>(unit_strip), static_cast<element*>(military_cancel_unit),
			 static_cast<element*>(unit_eta), static_cast<element*>(unit_progress)})
		set_shown(state, e, !standing);
	for(element* e : {static_cast<element*>(leader), static_cast<element*>(regiments), static_cast<element*>(men),
			 static_cast<element*>(morale_progress), static_cast<element*>(strength_progress)})
		set_shown(state, e, standing);
	for(element* e : {moving, digin, combat})
		set_shown(state, e, false);
}

template<typename Entry>
owned_element unit_entry_row<Entry>::make_child(sys::state& state, std::string_view n, element_definition_id id) {
	// Made as T, kept in the member.
	auto keep = [&]<typename T, typename M>(M*& member) -> owned_element {
		// The member is a plain pointer that owns nothing: ownership leaves with the returned
		// element. It is null if creation failed, which is why on_update tests these pointers.
		auto made = make_element<T>(state, id);
		member = made.get();
		return made;
	};
	// Not kept in a member, as the background finds its entry by querying and the row never writes
	// to it.
	if(n == "military_unit_entry_bg")
		return make_element<entry_background<Entry>>(state, id);
	// The element type can't be deduced from the arguments, hence the explicit call of the
	// lambda's operator; the member's type is deduced.
	if(n == "unit_progress")
		return keep.template operator()<entry_progress_bar<Entry>>(unit_progress);
	if(n == "leader")
		return keep.template operator()<entry_leader_image<Entry>>(leader);
	if(n == "unit_strip")
		return keep.template operator()<image>(unit_strip);
	if(n == "name")
		return keep.template operator()<simple_text>(name);
	if(n == "location")
		return keep.template operator()<entry_location_text>(location);
	if(n == "unit_eta")
		return keep.template operator()<simple_text>(unit_eta);
	if(n == "military_cancel_unit") {
		// The action and its condition are template arguments, so the button stores no entry and
		// each call queries the row's current one.
		auto made = make_action_button<cancel_construction<Entry>, can_cancel_construction<Entry>>(state, id);
		military_cancel_unit = static_cast<action_button*>(made.get());
		return made;
	}
	if(n == "regiments")
		return keep.template operator()<simple_text>(regiments);
	if(n == "men")
		return keep.template operator()<simple_text>(men);
	if(n == "morale_progress")
		return keep.template operator()<percent_tooltip_bar<morale_key>>(morale_progress);
	if(n == "strength_progress")
		return keep.template operator()<percent_tooltip_bar<strength_key>>(strength_progress);
	if(n == "moving")
		return keep.template operator()<image>(moving);
	if(n == "digin")
		return keep.template operator()<image>(digin);
	if(n == "combat")
		return keep.template operator()<image>(combat);
	// A name not handled above gives null, which leaves it to the caller.
	return nullptr;
}

// The members are defined in this source file, so both list kinds have to be instantiated here.
template class unit_entry_row<army_list_entry>;
template class unit_entry_row<navy_list_entry>;

} // namespace ui
