// The multi-unit window's rows: one selected unit each, with its values and its own buttons.
#include <cmath>

#include "commands/units.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/conditional.hpp"
#include "gui/elements/texts.hpp"
#include "gui/elements/turned_bars.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/windows/military/multi_unit_window.hpp"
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

// The row's unit, read as either kind; both none when it no longer exists.
struct row_unit {
	// The ids come from unit_of, which sets one of them or neither. Code below may therefore test
	// army first and treat navy as the remaining case, as long as it also copes with both being
	// empty.
	dcon::army_id army;
	dcon::navy_id navy;
	explicit operator bool() const noexcept {
		return army || navy;
	}
};
// The entry is asked for by climbing from start, so child elements pass their parent, the row, and
// not themselves. The id is checked against the container on each call, so callers read the unit
// afresh for every update, tooltip and press and do not keep it. An empty or stale entry gives a
// row_unit that tests false.
row_unit unit_of(sys::state& state, element* start) {
	auto const u = query_up<selected_unit>(state, start);
	auto const& c = state.container;
	row_unit r;
	if(u.kind == selected_unit::army_kind && c.army_is_valid(dcon::army_id(u.id)))
		r.army = dcon::army_id(u.id);
	else if(u.kind == selected_unit::navy_kind && c.navy_is_valid(dcon::navy_id(u.id)))
		r.navy = dcon::navy_id(u.id);
	return r;
}

// Averages over the unit's regiments or ships. Both stay 0 for a missing unit and for one without
// members.
struct means {
	float org = 0.0f;
	float strength = 0.0f;
};
// Members weigh the same whatever their type. Two regiments with org 0.5 and 1.0 give a mean org
// of 0.75.
means means_of(sys::state const& state, row_unit u) {
	auto const& c = state.container;
	means m;
	int32_t n = 0;
	if(u.army) {
		for(auto r : c.army_membership_of_army(u.army)) {
			m.org += c.regiment.org[dcon::regiment_id(r)];
			m.strength += c.regiment.strength[dcon::regiment_id(r)];
			++n;
		}
	} else if(u.navy) {
		for(auto v : c.navy_membership_of_navy(u.navy)) {
			m.org += c.ship.org[dcon::ship_id(v)];
			m.strength += c.ship.strength[dcon::ship_id(v)];
			++n;
		}
	}
	// An empty unit skips the division, since 0 divided by 0 is not a number and would end up as
	// the progress of the bars.
	if(n > 0) {
		m.org /= float(n);
		m.strength /= float(n);
	}
	return m;
}

// Both lists are cleared because armies and navies can be selected together. The test on u comes
// first, so pressing a row whose unit is gone leaves the player's selection as it was.
void select_only(sys::state& state, row_unit u) {
	if(!u)
		return;
	state.selected_armies.clear();
	state.selected_navies.clear();
	if(u.army)
		select_army(state, u.army);
	else
		select_navy(state, u.navy);
}
// A missing unit fails both tests and nothing is deselected.
void drop(sys::state& state, row_unit u) {
	if(u.army)
		deselect_army(state, u.army);
	else if(u.navy)
		deselect_navy(state, u.navy);
}
// The command is tested with an empty leader id because no leader has been picked yet. The leader
// buttons grey themselves by this answer.
bool may_change_leader(sys::state const& state, row_unit u) {
	auto const player = state.local_player_nation;
	if(u.army)
		return command::can_change_general(state, player, command::change_general_data{u.army, {}});
	if(u.navy)
		return command::can_change_admiral(state, player, command::change_admiral_data{u.navy, {}});
	return false;
}
// The row's order, when off, says which of its checks fail.
void row_order_conditions(sys::state& state, row_unit u, bool allowed, bool needs_access, text::multi_column_layout& contents) {
	// A missing unit takes the second branch with an empty army id, so the tooltip code needs no
	// guard of its own.
	if(u.navy)
		unit_order_conditions(state, u.navy, allowed, needs_access, contents);
	else
		unit_order_conditions(state, u.army, allowed, needs_access, contents);
}

// Adds the element's offset in its parent to the parent's own absolute position: a parent at (300,
// 200) and an offset of (40, 10) give (340, 210). An element without a parent has no such offset
// and is asked for its absolute position directly.
xy_pair unmirrored_position(element const& e) {
	if(!e.parent)
		return absolute_position_unmirrored(e);
	auto const p = absolute_position_unmirrored(*e.parent);
	auto const c = element::child_position_unmirrored(*e.parent, e);
	return xy_pair{int16_t(p.x + c.x), int16_t(p.y + c.y)};
}

// A plain click narrows the selection to this row's unit, and a shift click takes the unit out of
// the selection and leaves the rest.
class row_background : public button {
public:
	void button_action(sys::state& state) override {
		select_only(state, unit_of(state, parent));
	}
	void button_shift_action(sys::state& state) override {
		drop(state, unit_of(state, parent));
	}
};

// Serves two children of the row. With Photo the button also swaps its own sprite for the leader's
// portrait; without it the definition's sprite stays. Both are disabled by the same check and open
// the same window.
template<bool Photo>
class row_leader_button : public button {
public:
	// The sprite of the definition, kept because on_update overwrites it in place and needs it
	// again for a leader whose portrait falls back.
	uint16_t default_picture = 0;
	// True until the first update has saved the sprite. Saving on later updates would store a
	// leader's portrait as the default.
	bool first = true;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		// The leader id is answered by multi_unit_row::on_message, which looks it up from the unit
		// at that moment.
		add_leader_name_line(state, contents, query_up<dcon::leader_id>(state, parent));
		row_order_conditions(state, unit_of(state, parent), !disabled, true, contents);
	}
	// The sprite sits in a different member for an image definition than for a button one, so the
	// kind has to be tested. It is returned by reference because on_update assigns through it.
	uint16_t& sprite() {
		return get_kind(base_data) == element_kind::image ? base_data.data.image.sprite : base_data.data.button.sprite;
	}
	void on_update(sys::state& state) override {
		disabled = !may_change_leader(state, unit_of(state, parent));
		if constexpr(Photo) {
			// Has to run before the assignments below, which replace the value being saved.
			if(first) {
				default_picture = sprite();
				first = false;
			}
			auto const picture = leader_portrait(state, query_up<dcon::leader_id>(state, parent));
			if(picture.shown == leader_picture::kind::sprite)
				sprite() = picture.sprite;
			else if(picture.shown == leader_picture::kind::fallback)
				sprite() = default_picture;
		}
	}
	// The unit is read again at the press, as it may have gone since the last update.
	void button_action(sys::state& state) override {
		auto const u = unit_of(state, parent);
		if(!u)
			return;
		// The leader window is placed at the button's right edge, level with its top: a button at
		// x 100 with a width of 50 opens it at x 150. The target carries either the army or the
		// navy, with the other id left empty.
		auto const at = unmirrored_position(*this);
		(void)open_window_with(state, window_id::leader_selection,
			leader_selection_target{u.army, u.army ? dcon::navy_id{} : u.navy, int16_t(at.x + base_data.size_x), at.y});
	}
};

class row_leader_name : public simple_text {
public:
	void on_update(sys::state& state) override {
		// An empty or outdated leader id sets an empty text, so the name of a former leader does
		// not stay in the row.
		auto const l = query_up<dcon::leader_id>(state, parent);
		set_text(state, l && state.container.leader_is_valid(l) ? state.to_string_view(state.container.leader.name[l])
																: std::string_view());
	}
};

// Armies are shown as a number of men, navies as the sum of their ships' strength with one
// decimal.
class row_men_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		auto const& c = state.container;
		if(u.army) {
			// Strength counts as a share of a full regiment. If the define were 1000, regiments at
			// 1.0 and 0.5 would add up to 1500 men.
			float const per = state.defines.pop_size_per_regiment;
			float men = 0.0f;
			for(auto r : c.army_membership_of_army(u.army))
				men += c.regiment.strength[dcon::regiment_id(r)] * per;
			// Converting a float that does not fit into an int32_t is undefined, and so is
			// converting one that is not a number. Non-finite sums therefore become 0 and the rest
			// are held within 2.0e9 either way, below the type's limit of 2147483647.
			set_text(state, text::format_wholenum(std::isfinite(men) ? int32_t(std::clamp(men, -2.0e9f, 2.0e9f)) : 0));
		} else {
			// A missing unit also comes here; neither loop runs for it and the sum stays 0.
			float s = 0.0f;
			if(u.navy)
				for(auto v : c.navy_membership_of_navy(u.navy))
					s += c.ship.strength[dcon::ship_id(v)];
			set_text(state, text::format_float(s, 1));
		}
	}
};

class row_attrition_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		// Attrition is computed for armies at their current location. Navies and missing units
		// count as 0.
		float const a = u.army ? military::attrition_in_province(state, u.army, state.container.army_get_location(u.army)) : 0.0f;
		set_text(state, (a > 0.0f ? "?R" : "") + text::format_percentage(a, 2));
	}
};

class row_attrition_icon : public conditional_image {
public:
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		// The army test comes first, so navies and missing units hide the icon without asking the
		// rule.
		shown = u.army && military::will_receive_attrition(state, u.army);
	}
};

// Strength picks which of the two means the bar and its tooltip show, so one class serves both
// org_bar and str_bar.
template<bool Strength>
class row_mean_bar : public turned_progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void on_update(sys::state& state) override {
		auto const m = means_of(state, unit_of(state, parent));
		progress = Strength ? m.strength : m.org;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const u = unit_of(state, parent);
		auto const m = means_of(state, u);
		text::add_key_name_line(state, contents, text::format_percentage(Strength ? m.strength : m.org, 2));
		// The organisation tooltip goes on to list the player's national modifiers, those for land
		// or for naval organisation. The unit must exist here because its kind decides between the
		// two.
		if(!Strength && u)
			active_modifiers_description(state, contents, state.local_player_nation, 0,
				uint32_t(u.army ? nmod::land_organisation : nmod::naval_organisation), false);
	}
};

// The key is a reference parameter because std::string_view cannot itself be the type of a
// template parameter. The argument must therefore be a variable with static storage, which is why
// the keys below are constants at namespace scope and not literals at the point of use.
template<std::string_view const& Key>
class keyed_tooltip_button : public button {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, Key);
	}
};
constexpr std::string_view disband_key = "disband_unit";
constexpr std::string_view split_key = "splitinhalf";
constexpr std::string_view new_unit_key = "new_unit";
constexpr std::string_view deselect_key = "deselect_unit";

// Replaces the base class's tooltip timing: the text now includes the order's conditions, which
// depend on the current game state and on the button's disabled flag.
class row_disband_button : public keyed_tooltip_button<disband_key> {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override {
		keyed_tooltip_button<disband_key>::fill_tooltip(state, x, y, contents);
		row_order_conditions(state, unit_of(state, parent), !disabled, true, contents);
	}
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		auto const player = state.local_player_nation;
		// A missing unit goes to the navy side, where the empty id disables the button before the
		// command is asked.
		disabled = u.army ? !command::can_delete_army(state, player, command::army_data{u.army, {}})
						  : (!u.navy || !command::can_delete_navy(state, player, command::navy_data{u.navy, {}}));
	}
	// The order is posted for the local player. The row itself is not touched here; the list is
	// rebuilt from the selection on its own update.
	void button_action(sys::state& state) override {
		auto const u = unit_of(state, parent);
		if(u.army)
			command::post::delete_army(state, state.local_player_nation, u.army);
		else if(u.navy)
			command::post::delete_navy(state, state.local_player_nation, u.navy);
	}
};

class row_split_button : public keyed_tooltip_button<split_key> {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override {
		keyed_tooltip_button<split_key>::fill_tooltip(state, x, y, contents);
		// Passes false for needs_access where the disband button passes true, so the two tooltips
		// do not test the same conditions.
		row_order_conditions(state, unit_of(state, parent), !disabled, false, contents);
	}
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		auto const player = state.local_player_nation;
		// Follows the disband button's pattern: armies ask their command, and a missing unit ends
		// on the navy side as disabled.
		disabled = u.army ? !command::can_split_army(state, player, command::army_data{u.army, {}})
						  : (!u.navy || !command::can_split_navy(state, player, command::navy_data{u.navy, {}}));
	}
	void button_action(sys::state& state) override {
		auto const u = unit_of(state, parent);
		if(u.army)
			command::post::evenly_split_army(state, state.local_player_nation, u.army);
		else if(u.navy)
			command::post::evenly_split_navy(state, state.local_player_nation, u.navy);
	}
};

// Opens a different window for each kind, and the opening data is typed by the unit's id, so an
// army id cannot reach the navy window. A missing unit opens nothing.
class row_reorganise_button : public keyed_tooltip_button<new_unit_key> {
public:
	void button_action(sys::state& state) override {
		auto const u = unit_of(state, parent);
		if(u.army)
			(void)open_window_with(state, window_id::army_reorg, reorganisation_opening<dcon::army_id>{u.army}, window_keeps_place);
		else if(u.navy)
			(void)open_window_with(state, window_id::navy_reorg, reorganisation_opening<dcon::navy_id>{u.navy}, window_keeps_place);
	}
};

class row_deselect_button : public keyed_tooltip_button<deselect_key> {
public:
	void button_action(sys::state& state) override {
		drop(state, unit_of(state, parent));
	}
};

// Does the same as a plain click on the row's background, through a labelled button.
class select_only_unit_button : public button {
public:
	void on_update(sys::state& state) override {
		set_button_text(state, text::key_name_to_plain_string(state, "unit_select_only"));
	}
	void button_action(sys::state& state) override {
		select_only(state, unit_of(state, parent));
	}
};

// Class group 0, 1, 2: infantry, cavalry, support (army); big, light, transport (navy).
bool in_group(military::unit_definition const& d, int32_t group, bool army) {
	using military::unit_type;
	// Special units are counted with support, so they appear in the third column and are not lost
	// from the row's totals.
	if(army)
		return group == 0 ? d.type == unit_type::infantry
						  : group == 1 ? d.type == unit_type::cavalry : (d.type == unit_type::support || d.type == unit_type::special);
	return group == 0 ? d.type == unit_type::big_ship : group == 1 ? d.type == unit_type::light_ship : d.type == unit_type::transport;
}

// The icon strip holds the army classes in frames 0 to 2 and the navy classes in frames 3 to 5:
// group 1 shows frame 1 for an army and frame 4 for a navy. A missing unit shows the army frame.
template<int32_t Group>
class row_class_icon : public image {
public:
	void on_update(sys::state& state) override {
		frame = unit_of(state, parent).navy ? Group + 3 : Group;
	}
};

template<int32_t Group>
class row_class_count : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		auto const& c = state.container;
		auto const& defs = state.military_definitions.unit_definitions;
		// The order of the tests matters: the type id must be set and inside the definition table
		// before it is used as an index. Members with an unknown type are left out of the count.
		auto counted = [&](dcon::unit_type_id t) {
			return t && size_t(t.index()) < defs.size() && in_group(defs[size_t(t.index())], Group, bool(u.army));
		};
		int64_t n = 0;
		if(u.army) {
			for(auto r : c.army_membership_of_army(u.army))
				n += counted(c.regiment.type[dcon::regiment_id(r)]) ? 1 : 0;
		} else if(u.navy) {
			for(auto v : c.navy_membership_of_navy(u.navy))
				n += counted(c.ship.type[dcon::ship_id(v)]) ? 1 : 0;
		}
		set_text(state, text::format_integer(n));
	}
};

// Empty for a missing unit, so callers test the province before using it.
dcon::province_id location_of(sys::state const& state, row_unit u) {
	if(u.army)
		return state.container.army_get_location(u.army);
	if(u.navy)
		return state.container.navy_get_location(u.navy);
	return {};
}

// Selects the row's unit alone and looks at its province.
void go_to_unit(sys::state& state, element& self) {
	// The unit is read once and used for both steps, so the selection and the camera refer to the
	// same unit. If it has no province the camera stays where it is.
	auto const u = unit_of(state, self.parent);
	select_only(state, u);
	if(auto const p = location_of(state, u))
		map::center_map_on_province(state, p);
}

class row_location_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const p = location_of(state, unit_of(state, parent));
		// Without a province the text is emptied, since an empty id must not be used to read the
		// name.
		set_text(state, p ? text::key_to_plain_string(state, state.container.province.name[p]) : std::string());
	}
};

class row_name_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const u = unit_of(state, parent);
		auto const& c = state.container;
		set_text(state, u.army ? state.to_string_view(c.army.name[u.army])
							   : u.navy ? state.to_string_view(c.navy.name[u.navy]) : std::string_view());
	}
};

// Gives element classes a function of one common signature, so that the table below can hold plain
// pointers to them.
template<typename T>
owned_element made(sys::state& state, element_definition_id id) {
	return make_element<T>(state, id);
}

// Pairs the name of a child in the interface definition with the function that builds its element.
struct row_child {
	std::string_view name;
	owned_element (*make)(sys::state& state, element_definition_id id);
};
// Searched from the top by make_child, where the first match wins, so names have to be unique. A
// new child of the row needs an entry here. The location button has no class of its own and is
// built around go_to_unit.
constexpr row_child row_children[] = {
	{"unitpanel_bg", &made<row_background>},
	{"leader_photo", &made<row_leader_button<true>>},
	{"leader_button", &made<row_leader_button<false>>},
	{"unitleader", &made<row_leader_name>},
	{"leader_prestige_bar", &made<leader_prestige_bar>},
	{"unitstrength", &made<row_men_text>},
	{"unitattrition", &made<row_attrition_text>},
	{"unitattrition_icon", &made<row_attrition_icon>},
	{"org_bar", &made<row_mean_bar<false>>},
	{"str_bar", &made<row_mean_bar<true>>},
	{"disbandbutton", &made<row_disband_button>},
	{"splitinhalf", &made<row_split_button>},
	{"newunitbutton", &made<row_reorganise_button>},
	{"only_unit_from_selection_button", &made<select_only_unit_button>},
	{"remove_unit_from_selection_button", &made<row_deselect_button>},
	{"unit_inf", &made<row_class_icon<0>>},
	{"unit_inf_count", &made<row_class_count<0>>},
	{"unit_cav", &made<row_class_icon<1>>},
	{"unit_cav_count", &made<row_class_count<1>>},
	{"unit_art", &made<row_class_icon<2>>},
	{"unit_art_count", &made<row_class_count<2>>},
	{"unit_location_button", &make_action_button<go_to_unit>},
	{"unitlocation", &made<row_location_text>},
	{"unitname", &made<row_name_text>},
};

} // namespace

message_result multi_unit_row::on_message(sys::state& state, typed_payload& payload) {
	// Answers the leader queries of the row's children by writing the id into the payload they
	// sent.
	if(auto* l = payload.get<dcon::leader_id>()) {
		auto const& c = state.container;
		*l = dcon::leader_id{};
		// The unit is checked here again because content is a stored copy of the selection entry
		// and can outlive the unit. The id was emptied just before, so a missing unit reports no
		// leader.
		if(content.kind == selected_unit::army_kind && c.army_is_valid(dcon::army_id(content.id)))
			*l = c.army_get_general(dcon::army_id(content.id));
		else if(content.kind == selected_unit::navy_kind && c.navy_is_valid(dcon::navy_id(content.id)))
			*l = c.navy_get_admiral(dcon::navy_id(content.id));
		// Consumed even when the id stays empty: having no leader is a valid answer, and the query
		// should stop at this row.
		return message_result::consumed;
	}
	return listbox_row<selected_unit>::on_message(state, payload);
}

void multi_unit_row::on_create(sys::state& state) {
	// The height is reduced before the base class's on_create, so that its setup works with the
	// shorter row. A definition 100 high gives a row of 80.
	base_data.size_y = int16_t(base_data.size_y - 20);
	listbox_row<selected_unit>::on_create(state);
}

// Names that are not in the table return null.
owned_element multi_unit_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	for(auto const& r : row_children)
		if(r.name == name)
			return r.make(state, id);
	return nullptr;
}

} // namespace ui
