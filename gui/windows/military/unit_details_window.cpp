// The unit details window (army and navy forms) and its status row.
#include "gui/windows/military/unit_details_window.hpp"
#include "gui/windows/military/subunit_list.hpp"
#include "gui/windows/military/unit_orders.hpp"
#include "gui/windows/military/unit_top_panel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Builds the details window of one selected army or navy and keeps its status row current. The
// window holds only a unit id; its children ask for it by sending a query up through live_army_of
// or live_navy_of, which turn the id of a vanished unit into an invalid one, so the row falls back
// to zero. Supply figures for both the bar and its tooltip come from supply_terms_of, which keeps
// the two in step. Deselecting closes the reorganisation windows first, then clears the selection
// and hides this window.
template<typename T>
constexpr bool is_army = std::is_same_v<T, dcon::army_id>;

// Null for an unset type or one beyond the loaded definitions, so callers must test the result
// before reading it.
military::unit_definition const* unit_definition_of(sys::state const& state, dcon::unit_type_id type) noexcept {
	auto const& defs = state.military_definitions.unit_definitions;
	if(!type || size_t(type.index()) >= defs.size())
		return nullptr;
	return &defs[size_t(type.index())];
}

// The result is dropped on purpose: the deselect path goes on in the same way whether or not the
// message was taken.
void deliver_to_reorganisation(sys::state& state, window_id id) {
	(void)send_up(window_of(state, id), state, reorganisation_action::commit_and_close);
}

// A whole percentage, truncated (a product a hair below a whole number is that number); 0 for a
// value that is no number.
int64_t truncated_percent(float share) noexcept {
	float const p = text::near_whole(share * 100.0f);
	// The finite test has to come before the cast, since converting NaN or infinity to an integer
	// is undefined. A share of 0.956 gives 95.
	return std::isfinite(p) ? int64_t(p) : 0;
}

} // namespace

// Start from the asking element's parent. The id is tested for being set before the container is
// asked whether that army still exists.
dcon::army_id live_army_of(sys::state& state, element* start) {
	auto const a = query_up<dcon::army_id>(state, start);
	return a && state.container.army_is_valid(a) ? a : dcon::army_id{};
}
dcon::navy_id live_navy_of(sys::state& state, element* start) {
	auto const v = query_up<dcon::navy_id>(state, start);
	return v && state.container.navy_is_valid(v) ? v : dcon::navy_id{};
}

// ---- the window

template<typename T>
void unit_details_window<T>::on_create(sys::state& state) {
	window::on_create(state);
	base_data.position_y = 250;

	// Both offsets stay 0 when the definition is absent; the three counters then share one spot
	// and the list moves up accordingly.
	int16_t dx = 0;
	int16_t dy = 0;
	if(auto const* offset = definition_of(state, definition_or_report(state, "unittype_item_offset"))) {
		dx = offset->position_x;
		dy = offset->position_y;
	}
	int16_t counter_y = 0;
	if(auto const* counter = definition_of(state, definition_or_report(state, "unittype_item")))
		counter_y = counter->position_y;
	// The kinds are picked at compile time; both arms have the same array type, which the
	// conditional needs. Their order is the order of the counters from the top.
	constexpr std::array<unit_counter_kind, 3> kinds = is_army<T>
		? std::array{unit_counter_kind::infantry, unit_counter_kind::cavalry, unit_counter_kind::support}
		: std::array{unit_counter_kind::big_ships, unit_counter_kind::light_ships, unit_counter_kind::transports};
	auto const counter_definition = definition_or_report(state, "unittype_item");
	for(int16_t i = 0; i < 3; ++i) {
		auto made = make_element<unit_type_summary_item>(state, counter_definition, kinds[size_t(i)]);
		// All three counters use the same definition, so the loop ends at the first one that can't
		// be made.
		if(!made)
			break;
		// Replaces the position from the definition. With an offset of (4, 30) the counters stand
		// at (20, 0), (24, 30) and (28, 60).
		made->base_data.position_x = int16_t(unit_counter_x + i * dx);
		made->base_data.position_y = int16_t(i * dy);
		add_child_to_front(std::move(made));
	}
	if(auto list = make_element<subunit_list<T>>(state, definition_or_report(state, "sup_subunits"))) {
		// Leaves room for three counter rows plus a margin: with dy 30 and counter_y 10 the list
		// starts at 3 * 30 + 40 + 10 = 140.
		list->base_data.position_y = int16_t(3 * dy + 40 + counter_y);
		list->base_data.size_y = int16_t(list->base_data.size_y + 32);
		add_child_to_front(std::move(list));
	}
	if(auto buttons = make_element<unit_details_buttons<T>>(state, definition_or_report(state, "sup_buttons_window"))) {
		buttons->base_data.position_y = base_data.size_y; // below the window's lower edge
		add_child_to_front(std::move(buttons));
	}
	if(auto top = make_element<unit_details_top_panel<T>>(state, definition_or_report(state, "unitpanel"))) {
		top->base_data.position_y = -80; // above the upper edge, the front child
		add_child_to_front(std::move(top));
	}
}

template<typename T>
message_result unit_details_window<T>::on_message(sys::state& state, typed_payload& payload) {
	// Answers the children's query by writing into the payload. The id goes out unchecked, which
	// is why live_army_of and live_navy_of test it themselves.
	if(T* query = payload.get<T>()) {
		*query = unit;
		return message_result::consumed;
	}
	// Only the id is stored; the children pick the unit up when their on_update next runs.
	if(auto const* shown = payload.get<unit_to_show<T>>()) {
		unit = shown->unit;
		return message_result::consumed;
	}
	if(auto const* action = payload.get<unit_panel_action>()) {
		if(*action == unit_panel_action::deselect) {
			// Both reorganisation windows are told, whichever form this is, and before the
			// selection is cleared, so that a pending plan is delivered while its unit is still
			// selected.
			deliver_to_reorganisation(state, window_id::army_reorg);
			deliver_to_reorganisation(state, window_id::navy_reorg);
			state.selected_armies.clear();
			state.selected_navies.clear();
			set_visible(state, false);
			// The selection is shared state that other elements may show, so a refresh is
			// requested once everything has changed.
			state.ui_refresh_requested.store(1);
		}
		// Panel actions of either kind stop at this window; deselect is the one it acts on.
		return message_result::consumed;
	}
	return message_result::unseen;
}

namespace {

// A child the army's window shows and the navy's window hides.
template<typename T, typename Army>
using army_only_t = std::conditional_t<is_army<T>, Army, invisible_element>;

} // namespace

template<typename T>
owned_element unit_details_window<T>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using panel = unit_details_window<T>;
	// Maps child names to factories, once per unit kind. In the navy form the four reconnaissance
	// and engineering names still get an element, but an invisible one.
	static constexpr child_row<panel> children[] = {
		{"unit_bottom_bg", &child_of<panel, image>},
		{"icon_speed", &child_of<panel, image>},
		{"icon_supplies_small", &child_of<panel, image>},
		{"unitstatus_dugin", &child_of<panel, image>},
		{"speed", &child_of<panel, unit_speed_text<T>>},
		{"icon_recon", &child_of<panel, army_only_t<T, image>>},
		{"icon_engineer", &child_of<panel, army_only_t<T, image>>},
		{"recon", &child_of<panel, army_only_t<T, army_recon_text>>},
		{"engineer", &child_of<panel, army_only_t<T, army_engineer_text>>},
		{"supply_status", &child_of<panel, unit_supply_status_bar>},
	};
	// A name entered twice fails the build instead of leaving one of its rows without effect.
	static_assert(child_names_unique(children));
	return make_child_from<panel>(children, *this, state, name, id);
}

// The member bodies live in this source file, so both forms must be instantiated here for other
// files to link against them.
template class unit_details_window<dcon::army_id>;
template class unit_details_window<dcon::navy_id>;

namespace {
template<typename T>
owned_element make_hidden(sys::state& state, element_definition_id definition) {
	// The flag is set directly on the new element; a failed creation is passed on as null.
	auto made = make_element<unit_details_window<T>>(state, definition);
	if(made)
		made->flags |= element::is_invisible_mask;
	return made;
}
} // namespace

owned_element make_army_status_window(sys::state& state, element_definition_id definition) {
	return make_hidden<dcon::army_id>(state, definition);
}
owned_element make_navy_status_window(sys::state& state, element_definition_id definition) {
	return make_hidden<dcon::navy_id>(state, definition);
}

// ---- the status row

uint16_t shown_unit_speed(float speed) noexcept {
	// Written as a negation so that NaN also ends here. With the upper bound below, the final cast
	// only sees values that fit: 4.9 gives 4 and 70000 gives 65535.
	if(!(speed > 0.0f))
		return 0;
	if(speed >= 65535.0f)
		return 65535;
	return uint16_t(speed);
}

float army_best_stat(sys::state const& state, dcon::army_id army, regiment_stat stat) noexcept {
	auto const& c = state.container;
	if(!army || !c.army_is_valid(army))
		return 0.0f;
	// Starting from 0 means a negative stat never shows. Regiments with 0, 0.2 and 0.5 give 0.5:
	// the best one counts, not the sum or the mean.
	float best = 0.0f;
	for(auto m : c.army_membership_of_army(army)) {
		auto const* d = unit_definition_of(state, c.regiment.type[dcon::regiment_id(m)]);
		if(!d)
			continue;
		// The definition's fields serve land and naval units alike; for a regiment they hold
		// reconnaissance and siege.
		float const v = stat == regiment_stat::reconnaissance ? d->reconnaissance_or_fire_range : d->siege_or_torpedo_attack;
		best = std::max(best, v);
	}
	return best;
}

namespace {

// A default value, with no needs and both factors 0, is the answer when there is no valid player
// nation or no unit; the share then comes out as 0.
struct supply_terms {
	economy::commodity_set needs;
	float slider = 0.0f; // the land or naval spending as a fraction
	float level = 0.0f;  // the nation's spending level
};

supply_terms supply_terms_of(sys::state const& state, dcon::army_id army, dcon::navy_id navy) noexcept {
	supply_terms t;
	auto const& c = state.container;
	auto const player = state.local_player_nation;
	if(!player || !c.nation_is_valid(player))
		return t;
	// The army wins if both ids are set. Spending is stored in percent, so 75 becomes 0.75.
	if(army) {
		t.needs = military::army_supply_consumption(state, player, army);
		t.slider = float(c.nation.land_spending[player]) / 100.0f;
	} else if(navy) {
		t.needs = military::navy_supply_consumption(state, player, navy);
		t.slider = float(c.nation.naval_spending[player]) / 100.0f;
	} else {
		return t;
	}
	t.level = c.nation.spending_level[player];
	return t;
}

float satisfaction(sys::state const& state, uint8_t commodity) noexcept {
	auto const& c = state.container;
	auto const g = dcon::commodity_id(commodity);
	// A commodity outside the container counts as unmet and is never used as an index.
	if(size_t(g.index()) >= c.commodity_size())
		return 0.0f;
	return c.nation.demand_satisfaction.get(state.local_player_nation, g);
}

} // namespace

float unit_supply_share(sys::state const& state, dcon::army_id army, dcon::navy_id navy) noexcept {
	auto const t = supply_terms_of(state, army, navy);
	uint32_t const entries = std::min<uint32_t>(economy::commodity_set::set_size, state.container.commodity_size());
	float total = 0.0f;
	float sum = 0.0f;
	// The needs are packed from the front, so the first zero commodity ends them.
	for(uint32_t i = 0; i < entries && t.needs.commodity_type[i] != 0; ++i) {
		float const amount = t.needs.commodity_amounts[i];
		total += amount;
		// For 4 units fully met and 1 half met, at level 1 and slider 0.8, the sum is 3.2 + 0.4 =
		// 3.6 out of 5, a share of 0.72.
		sum += amount * satisfaction(state, t.needs.commodity_type[i]) * t.level * t.slider;
	}
	// Without needs the total is 0, and dividing would give NaN for the bar.
	return total > 0.0f ? sum / total : 0.0f;
}

template<typename T>
void unit_speed_text<T>::on_update(sys::state& state) {
	float speed = 0.0f;
	if constexpr(is_army<T>) {
		if(auto const a = live_army_of(state, parent))
			speed = military::army_speed(state, a);
	} else {
		if(auto const v = live_navy_of(state, parent))
			speed = military::navy_speed(state, v);
	}
	auto const key = state.find_key("speed");
	// Without the text key the bare word is shown and no speed is filled in.
	if(!key) {
		set_text(state, "speed");
		return;
	}
	text::substitution_map map;
	map.add(text::variable::val, text::substitution{int64_t(shown_unit_speed(speed))});
	set_text(state, text::resolve_string(state, key, map));
}

template class unit_speed_text<dcon::army_id>;
template class unit_speed_text<dcon::navy_id>;

void army_recon_text::on_update(sys::state& state) {
	float const m = army_best_stat(state, live_army_of(state, parent), regiment_stat::reconnaissance);
	set_text(state, text::format_percentage(m, 2));
}

void army_engineer_text::on_update(sys::state& state) {
	float const m = army_best_stat(state, live_army_of(state, parent), regiment_stat::siege);
	set_text(state, text::format_percentage(m, 2));
}

tooltip_behavior unit_supply_status_bar::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void unit_supply_status_bar::on_update(sys::state& state) {
	auto const a = live_army_of(state, parent);
	// The navy is looked up only when there is no live army, so at most one id is set.
	progress = unit_supply_share(state, a, a ? dcon::navy_id{} : live_navy_of(state, parent));
}

std::string_view supply_line_key(float d) noexcept {
	// The float 0.95 widens to about 0.94999999 and so takes the middle line. NaN fails both
	// comparisons and takes the low one.
	double const wide = double(d);
	if(d == 1.0f || wide >= 0.95)
		return "unit_current_supply_high";
	if(wide >= 0.5 && wide < 0.95)
		return "unit_current_supply_mid";
	return "unit_current_supply_low";
}

void unit_supply_status_bar::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const a = live_army_of(state, parent);
	auto const v = a ? dcon::navy_id{} : live_navy_of(state, parent);
	float const share = unit_supply_share(state, a, v);
	text::add_line_with_variable(state, contents, "unit_current_supply", text::variable::val,
		text::substitution{truncated_percent(share)});
	text::add_line_break_to_layout(state, contents);
	auto const t = supply_terms_of(state, a, v);
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		auto const g = t.needs.commodity_type[i];
		float const amount = t.needs.commodity_amounts[i];
		// Empty slots are skipped here, not taken as the end. The zero test must precede g - 1,
		// and the negated comparison also drops a NaN amount.
		if(g == 0 || !(amount > 0.0f) || size_t(g - 1) >= state.container.commodity_size())
			continue;
		// The key and the percentage follow the good's own satisfaction, while the delivered
		// amount also takes level and slider: 4 needed at 0.5, level 1 and slider 0.8 reads 1.6 of
		// 4, at 50 percent.
		float const d = satisfaction(state, g);
		text::add_line_with_four_variables(state, contents, supply_line_key(d),
			text::variable::what, text::substitution{state.container.commodity.name[dcon::commodity_id(g)]},
			text::variable::val, text::substitution{text::fp_three_places{amount * d * t.level * t.slider}},
			text::variable::value, text::substitution{text::fp_three_places{amount}},
			text::variable::total, text::substitution{truncated_percent(d)});
	}
}

} // namespace ui
