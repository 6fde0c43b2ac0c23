// The population window: its children, the messages its buttons send, the pop list it gathers and
// sorts, and the location list it builds.
#include "gui/windows/population/population_window.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/sort_orders.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// A row's place in the table below is its sort key, and the button's tooltip is read by that
// index. A row put in the middle without a matching change to pop_sort_key would shift the
// tooltips of all rows after it.
struct sort_button_row {
	std::string_view name;
	std::string_view tooltip;
};
// In key order.
constexpr sort_button_row sort_buttons[pop_sort_key_count] = {
	{"sortby_size_button", "sort_by_size"},
	{"sortby_type_button", "sort_by_type"},
	{"sortby_nationality_button", "sort_by_culture"},
	{"sortby_religion_button", "sort_by_religion"},
	{"sortby_location_button", "sort_by_location"},
	{"sortby_mil_button", "sort_by_militancy"},
	{"sortby_con_button", "sort_by_conciousness"},
	{"sortby_ideology_button", "sort_by_ideology"},
	{"sortby_issues_button", "sort_by_issues"},
	{"sortby_unemployment_button", "sort_by_unemployment"},
	{"sortby_cash_button", "sort_by_savings"},
	{"sortby_subsistence_button", "sort_by_life_needs"},
	{"sortby_eve_button", "sort_by_everyday_needs"},
	{"sortby_luxury_button", "sort_by_luxury_needs"},
	{"sortby_revoltrisk_button", "sort_by_faction"},
	{"sortby_change_button", "sort_by_growth"},
	{"sortby_literacy_button", "sort_by_literacy"},
};
// The first five keep their definition's text.
constexpr uint8_t labelled_sort_buttons = 5;

// A 1-based sprite number as a frame; 0 gives the first frame.
int32_t frame_of_sprite(uint8_t number) noexcept {
	return std::max(int32_t(number) - 1, 0);
}

template<typename T>
message_result broadcast_to_window(sys::state& state, T value) {
	auto* w = population_window_of(state);
	// Without an open population window in the registry there is nobody to tell, so the message is
	// reported as unseen instead of being sent.
	if(!w)
		return message_result::unseen;
	typed_payload payload(std::move(value));
	return w->dispatch_broadcast(state, payload);
}

// The population that build_location_list sorts by. It is 0 while the demographics table has no
// keys, so that no read goes outside it, and the order then falls back to the ids.
float total_of(sys::state const& state, dcon::state_instance_id s) noexcept {
	auto const& d = state.container.state_instance.demographics;
	return d.key_count() == 0 ? 0.0f : d.get(s, demographics::key(demographics::total));
}
float total_of(sys::state const& state, dcon::province_id p) noexcept {
	auto const& d = state.container.province.demographics;
	return d.key_count() == 0 ? 0.0f : d.get(p, demographics::key(demographics::total));
}

} // namespace

// ---- the buttons ----

void pop_sort_button::button_action(sys::state& state) {
	(void)broadcast_to_window(state, pop_list_sort{key});
}
tooltip_behavior pop_sort_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_sort_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The key is checked against the table's length before it is used as an index, so a value
	// outside it leaves the tooltip empty.
	if(uint8_t(key) < pop_sort_key_count)
		text::add_key_name_line(state, contents, sort_buttons[uint8_t(key)].tooltip);
}

void pop_type_filter_button::on_update(sys::state& state) {
	// The type is null until the window has told the button which one it stands for, so the frame
	// is left alone until then.
	if(type && uint32_t(type.index()) < state.container.pop_type_size())
		frame = frame_of_sprite(state.container.pop_type.sprite[type]);
}
void pop_type_filter_button::button_action(sys::state& state) {
	if(type)
		(void)broadcast_to_window(state, pop_type_filter_action{uint8_t(type.value), pop_type_filter_action::request});
}
void pop_type_filter_button::render(sys::state& state, int32_t x, int32_t y) {
	// The window's on_message turns this question into the answer in the same payload. It is asked
	// at each drawing, so the button stores no copy of the filter that could fall out of step with
	// type_filter.
	typed_payload query(pop_type_filter_action{uint8_t(type.value), pop_type_filter_action::request});
	(void)send_up(parent, state, query);
	auto const* answer = query.get<pop_type_filter_action>();
	bool const shown = answer && answer->kind == pop_type_filter_action::answer && answer->value != 0;
	// Grey while hidden, whatever the button's own disabled flag (it keeps taking clicks).
	bool const kept = disabled;
	disabled = !shown;
	image::render(state, x, y);
	// Put back right after drawing, since disabled was borrowed for the grey look alone. Left
	// changed, it would make the button of a hidden type refuse the click that shows it again.
	disabled = kept;
}
message_result pop_type_filter_button::on_broadcast(sys::state& state, typed_payload& payload) {
	// This is how the button learns its type: population_window::on_create sends the id once the
	// button is made. The update that follows picks the sprite for it. Other payloads are left
	// unseen.
	if(auto const* t = payload.get<dcon::pop_type_id>()) {
		type = *t;
		on_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}
tooltip_behavior pop_type_filter_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_type_filter_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const& c = state.container;
	if(!type || uint32_t(type.index()) >= c.pop_type_size())
		return;
	auto const n = state.local_player_nation;
	float size = 0.0f;
	auto const& d = c.nation.demographics;
	// The table may hold fewer keys than this type needs, for instance before it is first filled.
	// The index is checked before the read, and the size stays 0 if it does not fit.
	if(n && d.key_count() > uint32_t(demographics::to_key(state, type).index()))
		size = d.get(n, demographics::to_key(state, type));
	float const change = n ? demographics::get_estimated_type_change(state, n, type) : 0.0f;
	auto box = text::open_layout_box(contents, 0);
	text::substitution_map first;
	first.add(text::variable::who, c.pop_type.name[type]);
	first.add(text::variable::where, n);
	// Kept in a named string because the map is given a view of it, which has to stay valid until
	// the text is added to the box. The same holds for change_text below.
	auto const size_text = text::format_large_number(int64_t(size));
	first.add(text::variable::val, std::string_view(size_text));
	text::add_key_name_text_to_box(state, contents, box, "pop_size_info_on_sel", first);
	text::add_blank_line(state, contents, box);
	text::substitution_map second;
	second.add(text::variable::who, c.pop_type.name[type]);
	second.add(text::variable::where, n);
	auto const change_text = text::format_large_number(int64_t(change));
	second.add(text::variable::val, std::string_view(change_text));
	text::add_key_name_text_to_box(state, contents, box, "pop_promote_info_on_sel_2", second);
	contents.close_box(box);
}

// ---- the window ----

namespace {

template<pop_sort_key Key>
owned_element sort_child(population_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<pop_sort_button>(state, id);
	if(made) {
		made->key = Key;
		// Buttons with keys 0 to 4, size to location, keep their text. From militancy, key 5,
		// onward the text is blanked and the button moves up by one pixel.
		if(uint8_t(Key) >= labelled_sort_buttons) {
			made->set_button_text(state, "");
			made->base_data.position_y = int16_t(made->base_data.position_y - 1);
		}
	}
	return made;
}
// Shows or hides every pop type.
template<bool Value>
void set_all_filters(sys::state& state, element&) {
	(void)broadcast_to_window(state, pop_filter_select_all{Value});
}

// Maps the element names of the window's GUI definition to the functions that create them. The two
// kept_child entries also store a pointer in pop_list and location_list. Those stay null if the
// definition lacks the element, which is why they are tested before use.
constexpr child_row<population_window> population_children[] = {
	{"main_bg", &child_of<population_window, image>},
	{"bg_pops", &child_of<population_window, image>},
	{"external_scroll_slider", &child_of<population_window, image>},
	{"close_button", &child_of<population_window, generic_close_button>},
	{"pop_list", &kept_child<population_window, pop_listbox, &population_window::pop_list>},
	{"pop_province_list", &kept_child<population_window, pop_left_side_listbox, &population_window::location_list>},
	{"sortby_size_button", &sort_child<pop_sort_key::size>},
	{"sortby_type_button", &sort_child<pop_sort_key::type>},
	{"sortby_nationality_button", &sort_child<pop_sort_key::nationality>},
	{"sortby_religion_button", &sort_child<pop_sort_key::religion>},
	{"sortby_location_button", &sort_child<pop_sort_key::location>},
	{"sortby_mil_button", &sort_child<pop_sort_key::militancy>},
	{"sortby_con_button", &sort_child<pop_sort_key::consciousness>},
	{"sortby_ideology_button", &sort_child<pop_sort_key::ideology>},
	{"sortby_issues_button", &sort_child<pop_sort_key::issue>},
	{"sortby_unemployment_button", &sort_child<pop_sort_key::unemployment>},
	{"sortby_cash_button", &sort_child<pop_sort_key::cash>},
	{"sortby_subsistence_button", &sort_child<pop_sort_key::subsistence>},
	{"sortby_eve_button", &sort_child<pop_sort_key::everyday>},
	{"sortby_luxury_button", &sort_child<pop_sort_key::luxury>},
	{"sortby_revoltrisk_button", &sort_child<pop_sort_key::revolt_risk>},
	{"sortby_change_button", &sort_child<pop_sort_key::change>},
	{"sortby_literacy_button", &sort_child<pop_sort_key::literacy>},
	{"popfilter_all", &action_child<population_window, set_all_filters<true>>},
	{"popfilter_deselect_all", &action_child<population_window, set_all_filters<false>>},
};
static_assert(child_names_unique(population_children));

// The position of a named definition; (0, 0) when the GUI files lack it (reported once).
xy_pair definition_position(sys::state& state, std::string_view name) {
	auto const* d = definition_of(state, definition_or_report(state, name));
	if(!d)
		return xy_pair{0, 0};
	return xy_pair{d->position_x, d->position_y};
}

} // namespace

owned_element population_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<population_window>(population_children, *this, state, name, id);
}

// Creates the window hidden, then adds what its own definition does not contain: the distribution
// windows, the filter buttons, the details panel and the focus window. A missing definition is
// reported and that part left out, while the rest still works.
void population_window::on_create(sys::state& state) {
	window::on_create(state);
	set_visible(state, false);
	add_distribution_windows(state, *this, false, "popdistribution_start", "popdistribution_offset", distribution_windows);

	// One filter button per pop type, in one row from the start by the step.
	auto const start = definition_position(state, "popfilter_start");
	auto const step = definition_position(state, "popfilter_offset");
	auto const button_id = definition_or_report(state, "pop_filter_button");
	int32_t x = start.x;
	int32_t const types = int32_t(state.container.pop_type_size());
	for(int32_t i = 0; i < types; ++i) {
		// Done for each type before any test that can skip the button, because type_filter is
		// indexed by pop type. A skipped entry would shift the filter of all later types. Types
		// start out shown.
		type_filter.push_back(true);
		if(!button_id)
			continue;
		auto made = make_element<pop_type_filter_button>(state, button_id);
		if(!made)
			continue;
		// The position is kept in 32 bits and clamped, so a long row of types cannot wrap around
		// to the left. With a start of 100 and a step of 30 the buttons stand at 100, 130 and 160.
		// The vertical step is not used.
		made->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->base_data.position_y = start.y;
		made->parent = this;
		// The index from 0 becomes a typed id, and the broadcast gives it to the button, whose
		// on_broadcast stores it and sets the frame.
		typed_payload t(dcon::pop_type_id::from_index(i));
		(void)made->dispatch_broadcast(state, t);
		add_child_to_front(std::move(made));
		// Advances after a button has been added, so a type whose button could not be made leaves
		// no gap in the row.
		x += step.x;
	}

	if(auto panel = make_element_by_name<pop_details_window>(state, "pop_details_win")) {
		// The plain pointer is stored before the panel is moved into the children, which then own
		// it. focus_window below is kept in the same way.
		details_panel = panel.get();
		panel->parent = this;
		add_child_to_front(std::move(panel));
	} else {
		report_missing_definition(state, "pop_details_win");
	}
	if(auto focus = make_element_by_name<national_focus_window>(state, "state_focus_window")) {
		focus_window = focus.get();
		focus->parent = this;
		// Stays hidden until a state's focus button in the location list shows it.
		focus->set_visible(state, false);
		add_child_to_front(std::move(focus));
	} else {
		report_missing_definition(state, "state_focus_window");
	}
}

// A selected nation is listed itself. With a state, a province or nothing selected, the player's
// nation is listed, and gather_pop_list narrows it down to the selection.
dcon::nation_id population_window::listed_nation(sys::state const& state) const noexcept {
	if(selection.kind == pop_left_side_data::nation)
		return dcon::nation_id(selection.id);
	return state.local_player_nation;
}

// The first question about a state adds an entry for it as collapsed, which is why the function is
// not const. The key is the index, one less than the id's value: a state of value 8 has key 7.
// on_broadcast works out the same key when it toggles.
bool population_window::is_expanded(dcon::state_instance_id s) {
	auto const key = uint16_t(s.index());
	auto [at, added] = expanded_states.try_emplace(key, expanded_entry{key, false});
	return at->second.expanded;
}

bool population_window::type_shown(dcon::pop_type_id t) const noexcept {
	auto const i = size_t(t.index());
	// The null test guards the index, which is no valid position for a null type. A type beyond
	// the filter's length counts as hidden.
	return t && i < type_filter.size() && type_filter[i];
}

// Walks from the listed nation to its states, their provinces and the pops living there, and
// collects those whose type is shown. The result is in stored order, and sorting is left to
// update_pop_list.
void population_window::gather_pop_list(sys::state const& state, std::vector<dcon::pop_id>& out) const {
	out.clear();
	auto const& c = state.container;
	auto const n = listed_nation(state);
	if(!n)
		return;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		if(selection.kind == pop_left_side_data::state && s != dcon::state_instance_id(selection.id))
			continue;
		auto const owner = c.state_instance_get_nation(s);
		for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
			auto const p = dcon::province_id(m);
			// A state's definition lists all of its provinces, and some may belong to another
			// nation. Comparing the owners keeps the pops of those provinces out.
			if(!p || c.province_ownership.nation[p] != owner)
				continue;
			if(selection.kind == pop_left_side_data::province && p != dcon::province_id(selection.id))
				continue;
			for(auto pl : c.pop_location_of_province(p)) {
				auto const pop = dcon::pop_id(pl);
				if(type_shown(c.pop.poptype[pop]))
					out.push_back(pop);
			}
		}
	}
}

// Works in two stages to avoid needless work: the pops are gathered again when the game state, the
// language, the pops, the nation, the selection or the filter changed, and sorted again when that
// happened or the sort order changed. out must be the same list on each call, since an unchanged
// list is left as it is.
void population_window::update_pop_list(sys::state const& state, std::vector<dcon::pop_id>& out) {
	// Taken before the gathering, so a change counted while it runs differs from this stamp and
	// leads to a new gathering at the next update. The counters are compared just for being
	// different.
	gather_stamp const now{state.game_state_changes.load(std::memory_order_relaxed),
		state.localisation_changes.load(std::memory_order_relaxed), state.container.pop_size(), listed_nation(state),
		selection};
	bool const again = !gathered || !(now == gathered_for) || type_filter != gathered_filter;
	// The size comparison catches a list that was emptied or replaced from outside, which would
	// otherwise stay that way until something else changed.
	if(!again && sort_key == sorted_key && sort_direction == sorted_direction && out.size() == gathered_pops.size())
		return; // nothing the list depends on changed
	if(again) {
		gather_pop_list(state, gathered_pops);
		gathered_for = now;
		gathered_filter = type_filter;
		gathered = true;
	}
	sorted_key = sort_key;
	sorted_direction = sort_direction;
	// Sorts from gathered_pops into out and leaves the gathered list untouched, so a change of
	// sort order does not need a new gathering.
	pop_order.update(state, gathered_pops, sort_key, sort_direction != 0, out);
}

// Builds the rows from the top: the nation, then its states, each followed by its provinces if it
// is expanded. Unlike the pop list, it is built anew at each update.
void population_window::build_location_list(sys::state const& state, std::vector<pop_left_side_data>& out) {
	out.clear();
	auto const& c = state.container;
	auto const n = listed_nation(state);
	// The nation's row comes first even for a null nation, in which case it is the list's one row.
	out.push_back(pop_left_side_data{uint16_t(n.value), pop_left_side_data::nation});
	if(!n)
		return;
	std::vector<dcon::state_instance_id> states;
	for(auto ownership : c.state_ownership_of_nation(n))
		states.push_back(dcon::state_instance_id(ownership));
	auto colonial = [&](dcon::state_instance_id s) { return c.province.is_colonial.get(c.state_instance.capital[s]); };
	// Equal populations by id, so that the list does not depend on the stored order.
	std::sort(states.begin(), states.end(), [&](auto a, auto b) {
		bool const ca = colonial(a);
		bool const cb = colonial(b);
		// States that are not colonial come first, whatever their size. Of a colonial state with
		// 9000 people and two others with 500 and 800, the order is 800, 500, 9000.
		if(ca != cb)
			return !ca;
		float const ta = total_of(state, a);
		float const tb = total_of(state, b);
		if(ta != tb)
			return ta > tb;
		return a.index() < b.index();
	});
	std::vector<dcon::province_id> provinces;
	for(auto s : states) {
		out.push_back(pop_left_side_data{uint16_t(s.value), pop_left_side_data::state});
		// A collapsed state adds its own row and nothing else. Asking here also creates the
		// state's entry in expanded_states.
		if(!is_expanded(s))
			continue;
		provinces.clear();
		auto const owner = c.state_instance_get_nation(s);
		for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
			auto const p = dcon::province_id(m);
			// The same ownership test as in gather_pop_list, so a province listed under a state is
			// one whose pops the list can show.
			if(p && c.province_ownership.nation[p] == owner)
				provinces.push_back(p);
		}
		std::sort(provinces.begin(), provinces.end(), [&](auto a, auto b) {
			float const ta = total_of(state, a);
			float const tb = total_of(state, b);
			if(ta != tb)
				return ta > tb;
			return a.index() < b.index();
		});
		for(auto p : provinces)
			out.push_back(pop_left_side_data{uint16_t(p.value), pop_left_side_data::province});
	}
}

void population_window::on_update(sys::state& state) {
	if(pop_list) {
		// The pops are written straight into the list box's items, so update_rows has to follow
		// for the rows to show them.
		update_pop_list(state, pop_list->items);
		pop_list->update_rows(state);
	}
	if(location_list) {
		build_location_list(state, location_list->items);
		location_list->update_rows(state);
	}
}

// Broadcasts change the window: they set the selection, toggle a state or a filter, pick the sort
// order or open the details. Questions about the same things come in through on_message. Each
// change ends in dispatch_update, which rebuilds the lists.
message_result population_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* v = payload.get<pop_left_side_data>()) {
		selection = *v;
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto const* r = payload.get<pop_details_request>()) {
		if(details_panel) {
			move_child_to_front(details_panel);
			details_panel->set_visible(state, true);
			// The panel gets its own payload, since a broadcast may alter the one it is given and
			// r points into the caller's.
			typed_payload copy(*r);
			(void)details_panel->dispatch_broadcast(state, copy);
		}
		return message_result::consumed;
	}
	if(auto const* e = payload.get<pop_left_side_expand_action>()) {
		if(e->kind == pop_left_side_expand_action::request) {
			// Turns the id's value into the key that is_expanded uses, so a value of 8 toggles
			// entry 7. A value of 0 means no state and gets 0xFFFF, which keeps the subtraction
			// from going below zero.
			auto const key = e->state > 0 ? uint16_t(e->state - 1) : uint16_t(0xFFFF);
			auto [at, added] = expanded_states.try_emplace(key, expanded_entry{key, false});
			at->second.expanded = !at->second.expanded;
			dispatch_update(state);
		}
		return message_result::consumed;
	}
	if(auto const* f = payload.get<pop_type_filter_action>()) {
		// The value counts from 1, so 3 toggles slot 2. A value of 0, or one past the end, is
		// consumed without changing anything.
		if(f->kind == pop_type_filter_action::request && f->value > 0 && size_t(f->value - 1) < type_filter.size()) {
			type_filter[f->value - 1] = !type_filter[f->value - 1];
			dispatch_update(state);
		}
		return message_result::consumed;
	}
	if(auto const* all = payload.get<pop_filter_select_all>()) {
		std::fill(type_filter.begin(), type_filter.end(), all->value);
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto const* k = payload.get<pop_list_sort>()) {
		if(uint8_t(k->key) < pop_sort_key_count) {
			// A second click on the same button turns the order around. A new key starts with
			// direction 1, whatever direction the previous key had.
			if(k->key == sort_key) {
				sort_direction = sort_direction ? 0 : 1;
			} else {
				sort_key = k->key;
				sort_direction = 1;
			}
			dispatch_update(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

void population_window::on_hide(sys::state& state) {
	// The overwrite window lives in the root: it goes with the window that opened it.
	if(auto* overwrite = nf_overwrite_window_of(state))
		overwrite->set_visible(state, false);
}

// Answers questions from the elements below without changing what the window shows. The answer is
// written into the payload that came in, where the sender reads it after send_up returns.
message_result population_window::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, pop_left_side_data(selection)))
		return message_result::consumed;
	if(auto const* e = payload.get<pop_left_side_expand_action>()) {
		if(e->kind != pop_left_side_expand_action::request)
			return message_result::unseen;
		// The value is tested first, so a question for no state is answered as collapsed without
		// adding an entry.
		bool const expanded = e->state > 0 && is_expanded(dcon::state_instance_id(e->state));
		payload.assign(pop_left_side_expand_action{e->state, expanded, pop_left_side_expand_action::answer});
		return message_result::consumed;
	}
	if(auto const* f = payload.get<pop_type_filter_action>()) {
		if(f->kind != pop_type_filter_action::request)
			return message_result::unseen;
		bool const shown = f->value > 0 && type_shown(dcon::pop_type_id(f->value));
		// The field changes its meaning here: the question carries a pop type in value, the answer
		// 1 for shown or 0 for hidden. The kind tells the two apart.
		payload.assign(pop_type_filter_action{uint8_t(shown ? 1 : 0), pop_type_filter_action::answer});
		return message_result::consumed;
	}
	// The state whose focus button was clicked last, for elements such as the focus window that
	// ask for a state. Rows of the location list answer this question themselves, so theirs does
	// not get here.
	if(answer(payload, dcon::state_instance_id(focus_target)))
		return message_result::consumed;
	return message_result::unseen;
}

population_window* population_window_of(sys::state& state) noexcept {
	// The cast gives null both when no such window is registered and when the registered one is of
	// another type, so callers test the result.
	return dynamic_cast<population_window*>(window_of(state, window_id::population));
}

// Returns the list box's own items, filtered and sorted as shown. The reference follows the
// window: the next update can change what it holds, so a caller that needs the list for longer
// should copy it.
std::vector<dcon::pop_id> const& population_window_pop_list(sys::state& state) {
	// Static, so that the reference returned without a window still refers to an existing, empty
	// list.
	static std::vector<dcon::pop_id> const none;
	auto* w = population_window_of(state);
	if(!w || !w->pop_list)
		return none;
	return w->pop_list->items;
}

dcon::pop_id population_window_details_pop(sys::state& state) {
	auto* w = population_window_of(state);
	if(!w || !w->details_panel)
		return dcon::pop_id{};
	// The question starts at the panel itself, not at its parent, so the panel can answer with the
	// pop it shows. The id is passed on without checking that the pop still exists.
	return query_up<dcon::pop_id>(state, w->details_panel);
}

owned_element make_population_window(sys::state& state, element_definition_id definition) {
	return make_element<population_window>(state, definition);
}

} // namespace ui
