// The politics window's movements and rebels: the movement list and its orders, suppression, and the
// rebel factions' names, demands, strength and chance to rise.
#include "gui/windows/politics/movements.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "commands/politics.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/nan_last_order.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

// Independence comes first: a movement with a national identity is named after it, and the issue
// option is read only without one. A movement with neither gets an empty name, which sorts before
// all others.
std::string movement_sort_name(sys::state const& state, dcon::movement_id m) {
	auto const& c = state.container;
	if(auto const identity = c.movement.associated_independence[m])
		return text::key_to_plain_string(state, c.national_identity.name[identity]);
	auto const o = c.movement.associated_issue_option[m];
	return o ? text::key_to_plain_string(state, c.issue_option.movement_name[o]) : std::string();
}

// Collects the nation's movements and then orders them by keys taken once per movement. An invalid
// nation gives an empty list, and an order not handled below leaves the movements as the nation's
// relation lists them.
void visible_movements(sys::state const& state, dcon::nation_id n, movement_order order, std::vector<dcon::movement_id>& out) {
	out.clear();
	if(!valid_nation(state, n))
		return;
	auto const& c = state.container;
	for(auto row : c.movement_within_of_nation(n)) {
		// The membership relation is indexed by the movement itself, so its row converts straight
		// into the movement's id.
		dcon::movement_id const m(row);
		// Support below one whole person hides the movement: 0.4 is left out, 1.0 is shown.
		if(c.movement.pop_support[m] >= 1.0f)
			out.push_back(m);
	}
	if(order == movement_order::by_name) {
		std::vector<std::pair<std::string, dcon::movement_id>> keyed;
		keyed.reserve(out.size());
		for(auto m : out)
			keyed.emplace_back(movement_sort_name(state, m), m);
		// Equal names, including several empty ones, are settled by id, so the rows do not swap
		// places between updates.
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(int const r = a.first.compare(b.first); r != 0)
				return r < 0;
			return a.second.index() < b.second.index();
		});
		for(size_t i = 0; i < out.size(); ++i)
			out[i] = keyed[i].second;
	} else if(order == movement_order::by_support || order == movement_order::by_radicalism) {
		std::vector<std::pair<float, dcon::movement_id>> keyed;
		keyed.reserve(out.size());
		for(auto m : out)
			keyed.emplace_back(order == movement_order::by_support ? c.movement.pop_support[m] : c.movement.radicalism[m], m);
		// Largest first, values that are not numbers last, ties by id. Movements 2, 5 and 7 with
		// support 300, 300 and 1200 come out as 7, 2, 5.
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(auto const r = nan_last_compare(a.first, b.first, true); r != 0)
				return r < 0;
			return a.second.index() < b.second.index();
		});
		for(size_t i = 0; i < out.size(); ++i)
			out[i] = keyed[i].second;
	}
}

// Shared by the button's enabled state and its action, so that both apply the same conditions. The
// ids are checked first because the lines below use them as indices.
bool can_pay_suppression(sys::state const& state, dcon::nation_id n, dcon::movement_id m) {
	if(!m || !valid_nation(state, n))
		return false;
	auto const& c = state.container;
	// The movement must belong to this very nation and have at least one pop as a member.
	if(c.movement_within.nation[m] != n || c.pop_movement_membership_of_movement(m).empty())
		return false;
	// Having exactly the cost is enough.
	return c.nation.suppression_points[n] >= command::suppression_cost(state, m);
}

// The message starts at the parent and carries only the order. movements_window takes it, stores
// the order in its list and refreshes that list.
void movement_sort_button::button_action(sys::state& state) {
	(void)send_up(parent, state, movements_sort_order{order});
}

namespace {
// Suppresses the row's movement.
bool can_suppress_movement(sys::state& state, element& self) {
	// Asks about the nation the surrounding elements answer with, which need not be the player's;
	// the action below adds that check.
	return can_pay_suppression(state, nation_of(state, self.parent), query_up<dcon::movement_id>(state, self.parent));
}
void suppress_movement(sys::state& state, element& self) {
	auto const m = query_up<dcon::movement_id>(state, self.parent);
	// The player acts for its own nation only.
	auto const n = state.local_player_nation;
	// Everything is tested again at the click, since points, membership or the row's movement can
	// have changed since the button was last updated.
	if(nation_of(state, self.parent) != n || !can_pay_suppression(state, n, m))
		return;
	auto const& c = state.container;
	// The command is given the issue option and the national identity, not the movement's id, so
	// both are read here while the movement is known to exist.
	command::post::suppress_movement(state, n, c.movement.associated_issue_option[m], c.movement.associated_independence[m]);
}

// The flag is kept in a member so that on_update can hide it. The suppress button has no class of
// its own and gets its action and its enabled test as template arguments.
constexpr child_row<movement_entry> movement_children[] = {
	{"name", &child_of<movement_entry, movement_issue_text>},
	{"nationalist_name", &child_of<movement_entry, movement_name_text>},
	{"flag", &kept_child<movement_entry, nation_flag_button, &movement_entry::flag>},
	{"size", &child_of<movement_entry, movement_support_text>},
	{"radical_val", &child_of<movement_entry, movement_radicalism_text>},
	{"suppress_button", &action_child<movement_entry, suppress_movement, can_suppress_movement>},
};
static_assert(child_names_unique(movement_children));
} // namespace

owned_element movement_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<movement_entry>(movement_children, *this, state, name, id);
}
// Answers queries for a national identity with the movement's own, which is how a child such as
// the flag can learn whom to show. An empty row answers with a null identity, and every other
// message goes on to the base row.
message_result movement_entry::on_message(sys::state& state, typed_payload& payload) {
	auto const& independence = state.container.movement.associated_independence;
	if(answer(payload, content ? independence[content] : dcon::national_identity_id{}))
		return message_result::consumed;
	return listbox_row<dcon::movement_id>::on_message(state, payload);
}
void movement_entry::on_update(sys::state& state) {
	// The flag may be missing from the definition. It is shown only for independence movements, as
	// the others have no identity to take a flag from.
	if(flag)
		flag->set_visible(state, content && bool(state.container.movement.associated_independence[content]));
}

// The order is a member that outlives the update, so the sorting the player chose is applied again
// each time the list is rebuilt.
void movements_listbox::on_update(sys::state& state) {
	visible_movements(state, state.local_player_nation, order, items);
	update_rows(state);
}

namespace {
dcon::rebel_faction_id faction_of(sys::state& state, element* from) {
	return query_up<dcon::rebel_faction_id>(state, from);
}
} // namespace

void rebel_faction_name_text::on_update(sys::state& state) {
	auto const f = faction_of(state, parent);
	set_text(state, f ? rebel::rebel_name(state, f) : std::string());
}
tooltip_behavior rebel_faction_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Describes up to four parts of the rebel type, each skipped when the type does not define it. The
// demands are evaluated for the player's nation and the siege parts for its capital province, so
// the slots passed differ between the two halves.
void rebel_faction_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = faction_of(state, parent);
	auto const n = state.local_player_nation;
	if(!f || !valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto const t = c.rebel_faction.type[f];
	if(!t)
		return;
	int32_t const nation_slot = n.index();
	// Fills both leading slots with the same index and leaves the "from" side empty.
	auto condition = [&](dcon::trigger_key k, int32_t slot) {
		trigger_description(state, contents, k, slot, slot, -1);
	};
	// The last two numbers are the pair that settles random outcomes in the description, so equal
	// inputs give the same text.
	auto effect = [&](dcon::effect_key k, int32_t slot, int32_t from, uint32_t first, uint32_t second) {
		effect_description(state, contents, k, slot, slot, from, first, second);
	};
	uint32_t const faction_index = uint32_t(f.index());
	if(auto const k = c.rebel_type.demands_enforced_trigger[t]) {
		text::add_key_name_line(state, contents, "bramo_rf_demands_enforced_trigger", 0);
		condition(k, nation_slot);
	}
	if(auto const k = c.rebel_type.demands_enforced_effect[t]) {
		text::add_key_name_line(state, contents, "bramo_rf_demands_enforced_effect", 0);
		// Faction index 3 and nation index 7 give (3 << 4) ^ 7 = 55 as the second number. There is
		// no "from" side here, hence the -1.
		effect(k, nation_slot, -1, state.current_date.value, (faction_index << 4) ^ uint32_t(nation_slot));
	}
	auto const capital = c.nation.capital[n];
	if(auto const k = c.rebel_type.siege_won_trigger[t]) {
		text::add_line_with_variable(state, contents, "bramo_rf_siege_won_trigger", text::variable::x, capital);
		// A nation can be without a capital; the slot is then passed as -1.
		condition(k, capital ? capital.index() : -1);
	}
	if(auto const k = c.rebel_type.siege_won_effect[t]) {
		text::add_line_with_variable(state, contents, "bramo_rf_siege_won_effect", text::variable::x, capital);
		// Unlike the demands effect, this one passes the faction as the "from" side. The second
		// number mixes the faction with itself, so index 3 gives 48 ^ 3 = 51 whatever the
		// province.
		effect(k, capital ? capital.index() : -1, int32_t(faction_index), state.current_date.value,
			(faction_index << 4) ^ faction_index);
	}
}

void rebel_faction_type_icon::on_update(sys::state& state) {
	auto const f = faction_of(state, parent);
	auto const t = f ? state.container.rebel_faction.type[f] : dcon::rebel_type_id{};
	uint8_t const icon = t ? state.container.rebel_type.icon[t] : uint8_t(0);
	// The stored icon counts from 1, with 0 for none, while frames count from 0. Icon 3 shows
	// frame 2, and both 0 and 1 show frame 0, so the frame never becomes negative.
	frame = icon > 0 ? int32_t(icon) - 1 : 0;
}

void rebel_faction_value_text::on_update(sys::state& state) {
	auto const f = faction_of(state, parent);
	// Clears the text, so a row without a faction does not keep the figure of an earlier one.
	if(!f) {
		set_text(state, std::string_view());
		return;
	}
	auto const& c = state.container;
	switch(kind) {
	case faction_figure::people: {
		// Pop sizes are fractional and summed as floats. The total is converted with saturation
		// because a plain cast of a float outside the integer's range is undefined.
		float people = 0.0f;
		for(auto p : c.pop_rebellion_membership_of_rebel_faction(f))
			people += c.pop.size[dcon::pop_id(p)];
		set_text(state, text::format_large_number(narrowing::saturate(people, INT64_MIN, INT64_MAX)));
		break;
	}
	case faction_figure::regiments_ready:
		// What can still rise is the possible count less the regiments already active: 5 possible
		// with 2 active shows 3. The count is widened before the subtraction.
		set_text(state, text::format_large_number(int64_t(c.rebel_faction.possible_regiments[f]) - rebel::get_faction_active_regiments(state, f)));
		break;
	case faction_figure::regiments_raised: set_text(state, text::format_large_number(rebel::get_faction_active_regiments(state, f))); break;
	case faction_figure::organisation: set_text(state, text::format_percentage(c.rebel_faction.organization[f], 1)); break;
	// Serves revolt_chance, the one kind in the table below without a case of its own.
	default: set_text(state, text::format_percentage(rebel::get_faction_revolt_chance(state, f), 1)); break;
	}
}

namespace {
// Yields a maker that creates the shared value text and sets its kind, so a single class fills
// five columns of the row.
template<faction_figure Kind>
constexpr auto faction_value =
	&child_with<rebel_faction_entry, rebel_faction_value_text, member_is<&rebel_faction_value_text::kind, Kind>>;
constexpr child_row<rebel_faction_entry> faction_children[] = {
	{"size", faction_value<faction_figure::people>},
	{"name", &child_of<rebel_faction_entry, rebel_faction_name_text>},
	{"type", &child_of<rebel_faction_entry, rebel_faction_type_icon>},
	{"brigades_ready", faction_value<faction_figure::regiments_ready>},
	{"brigades_active", faction_value<faction_figure::regiments_raised>},
	{"organization", faction_value<faction_figure::organisation>},
	{"revolt_risk", faction_value<faction_figure::revolt_chance>},
};
static_assert(child_names_unique(faction_children));
} // namespace

owned_element rebel_faction_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<rebel_faction_entry>(faction_children, *this, state, name, id);
}

// Lists every faction the relation holds for the nation, without a threshold or a sort. The items
// are cleared even when the nation is not valid, which empties the rows.
void rebel_factions_listbox::on_update(sys::state& state) {
	items.clear();
	auto const n = state.local_player_nation;
	if(valid_nation(state, n))
		for(auto f : state.container.rebellion_within_of_ruler(n))
			items.push_back(dcon::rebel_faction_id(f));
	update_rows(state);
}

namespace {
// Makes a sort button whose order is fixed at compile time and raises it by Lift. The window
// argument is there only to fit the table's maker signature.
template<movement_order Order, int32_t Lift>
owned_element movement_sort(movements_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<movement_sort_button>(state, id);
	if(made) {
		made->order = Order;
		// Worked out in 32 bits and held at the lowest 16-bit value, so the narrowing cannot wrap.
		// The lifts used are 0 and 1, so only the lower bound needs guarding: a y of 30 becomes
		// 29.
		made->base_data.position_y = int16_t(std::max(int32_t(made->base_data.position_y) - Lift, int32_t(INT16_MIN)));
	}
	return made;
}
// The movement list is kept in a member because on_message has to reach it when a sort button
// reports.
constexpr child_row<movements_window> movements_children[] = {
	{"sortby_size_button", &movement_sort<movement_order::by_support, 1>},
	{"sortby_radical_button", &movement_sort<movement_order::by_radicalism, 1>},
	{"sortby_name_button", &movement_sort<movement_order::by_name, 0>},
	{"rebel_listbox", &child_of<movements_window, rebel_factions_listbox>},
	{"movements_listbox", &kept_child<movements_window, movements_listbox, &movements_window::list>},
	{"suppression_value", &child_of<movements_window, suppression_points_text>},
};
static_assert(child_names_unique(movements_children));
} // namespace

owned_element movements_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<movements_window>(movements_children, *this, state, name, id);
}
// Receives what the sort buttons send. The message is consumed even when there is no list, so it
// does not travel further up; anything else is reported as unseen.
message_result movements_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* order = payload.get<movements_sort_order>()) {
		if(list) {
			list->order = order->value;
			// Updates the list at once, so the new order shows without waiting for the next update
			// of the whole interface. The order must be stored first, since the list reads it
			// while rebuilding.
			list->dispatch_update(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
