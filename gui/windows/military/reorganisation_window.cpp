// The reorganisation window, its lists, rows and buttons, its opener and the split plan's posts.
#include "gui/windows/military/reorganisation_window.hpp"

#include <algorithm>
#include <array>
#include <type_traits>

#include "commands/units.hpp"
#include "core/state.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"

namespace ui {

namespace {

// Lets the player divide an army or navy into a part that stays and a part that leaves, and turns
// that choice into commands. The window holds the unit and the marked subunits; rows and lists
// keep no plan of their own. A transfer button sends a toggle up, the window edits its marks and
// dispatches an update, and both lists then ask it for the unit and the marks and refill
// themselves. The close button runs commit, which posts flag flips in records and then the split.
// Marks are emptied when the window is shown, hidden or switched to another unit.
template<typename U>
constexpr bool is_regiment = std::is_same_v<U, dcon::regiment_id>;

dcon::unit_type_id type_of(sys::state const& state, dcon::regiment_id r) noexcept {
	return state.container.regiment.type[r];
}
dcon::unit_type_id type_of(sys::state const& state, dcon::ship_id v) noexcept {
	return state.container.ship.type[v];
}

// The unit's subunits in membership order; none for a unit that no longer exists.
void members_of(sys::state const& state, dcon::army_id a, std::vector<dcon::regiment_id>& out) {
	// A unit that is null or gone leaves out untouched, so callers hand in an empty vector.
	auto const& c = state.container;
	if(a && c.army_is_valid(a))
		for(auto m : c.army_membership_of_army(a))
			out.push_back(dcon::regiment_id(m));
}
void members_of(sys::state const& state, dcon::navy_id v, std::vector<dcon::ship_id>& out) {
	auto const& c = state.container;
	if(v && c.navy_is_valid(v))
		for(auto m : c.navy_membership_of_navy(v))
			out.push_back(dcon::ship_id(m));
}
dcon::army_id unit_of(sys::state const& state, dcon::regiment_id r) noexcept {
	return r && state.container.regiment_is_valid(r) ? state.container.regiment_get_army(r) : dcon::army_id{};
}
dcon::navy_id unit_of(sys::state const& state, dcon::ship_id v) noexcept {
	return v && state.container.ship_is_valid(v) ? state.container.ship_get_navy(v) : dcon::navy_id{};
}
// The flag held in the game state, as distinct from the window's own marks; post_plan compares the
// two.
bool flagged(sys::state const& state, dcon::regiment_id r) noexcept {
	return state.container.regiment.pending_split.get(r);
}
bool flagged(sys::state const& state, dcon::ship_id v) noexcept {
	return state.container.ship.pending_split.get(v);
}

template<typename U>
bool contains(std::vector<U> const& v, U x) {
	return std::find(v.begin(), v.end(), x) != v.end();
}

template<typename U>
void send_toggle(sys::state& state, element* from, U subunit) {
	if(from && subunit)
		(void)send_up(from, state, reorganisation_toggle<U>{subunit});
}

// The split plan's posts, for either kind of unit.
template<typename T, typename U>
bool post_plan(sys::state& state, T unit, std::vector<U> const& marked) {
	auto const player = state.local_player_nation;
	// The membership is read afresh, since subunits may have been lost or moved after they were
	// marked; such marks are passed over.
	std::vector<U> members;
	members_of(state, unit, members);
	// The flips that leave exactly the marked members flagged: the marked not yet flagged, in the
	// order marked, then the flagged ones no longer marked.
	std::vector<U> flips;
	// The posts flip a flag, so a subunit listed twice would end up as it began; the last test
	// keeps a duplicate mark from adding a second flip. With A and B marked and B and C flagged,
	// the flips are A, then C.
	for(auto u : marked)
		if(contains(members, u) && !flagged(state, u) && !contains(flips, u))
			flips.push_back(u);
	bool any_marked = false;
	for(auto u : members) {
		bool const wanted = contains(marked, u);
		any_marked = any_marked || wanted;
		if(flagged(state, u) && !wanted)
			flips.push_back(u);
	}
	if(!any_marked)
		return false;
	// Permission is asked before the first post, so a refused split leaves the flags as they were.
	if constexpr(is_regiment<U>) {
		if(!command::can_split_army(state, player, command::army_data{unit, {}}))
			return false;
	} else {
		if(!command::can_split_navy(state, player, command::navy_data{unit, {}}))
			return false;
	}
	// Flips go out in fixed-size records: with ten to a record, 23 flips make three, the last
	// holding three ids and seven null ones from the batch's initialisation. With no flips the
	// flags already match, and just the split is posted.
	for(size_t first = 0; first < flips.size(); first += command::split_marks_per_record) {
		std::array<U, command::split_marks_per_record> batch{};
		for(size_t k = 0; k < batch.size() && first + k < flips.size(); ++k)
			batch[k] = flips[first + k];
		if constexpr(is_regiment<U>)
			command::post::mark_regiments_to_split(state, player, batch);
		else
			command::post::mark_ships_to_split(state, player, batch);
	}
	// The split names just the unit and relies on the flags, so it has to follow the marks.
	if constexpr(is_regiment<U>)
		command::post::split_army(state, player, unit);
	else
		command::post::split_navy(state, player, unit);
	return true;
}

// Larger type values come first, so an untyped subunit, whose value is 0, ends up last. The id
// breaks ties, giving one fixed order although std::sort is not stable.
template<typename U>
void sort_by_type_then_id(sys::state const& state, std::vector<U>& items) {
	std::sort(items.begin(), items.end(), [&](U a, U b) {
		auto const ta = type_of(state, a), tb = type_of(state, b);
		if(ta != tb)
			return ta.value > tb.value;
		return a.index() < b.index();
	});
}

} // namespace

bool post_split_plan(sys::state& state, dcon::army_id unit, std::vector<dcon::regiment_id> const& marked) {
	return post_plan(state, unit, marked);
}
bool post_split_plan(sys::state& state, dcon::navy_id unit, std::vector<dcon::ship_id> const& marked) {
	return post_plan(state, unit, marked);
}

// ---- rows

template<typename U>
void reorganisation_row<U>::on_create(sys::state& state) {
	this->base_data.position_x = int16_t(this->base_data.position_x + reorganisation_row_shift_x);
	this->base_data.position_y = int16_t(this->base_data.position_y + reorganisation_row_shift_y);
	listbox_row<U>::on_create(state);
}

template<typename U>
owned_element reorganisation_row<U>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using row = reorganisation_row<U>;
	// Whichever of the three button names a row's definition uses becomes the transfer button.
	// Both strength texts are listed for either kind of row; each asks for its own kind of subunit
	// and stays blank when it gets none.
	static constexpr child_row<row> children[] = {
		{"band_reorg_regiment", &child_of<row, reorganisation_transfer_button<U>>},
		{"band_reorg_naval", &child_of<row, reorganisation_transfer_button<U>>},
		{"transferbutton", &child_of<row, reorganisation_transfer_button<U>>},
		{"unit_icon", &child_of<row, subunit_type_icon<U>>},
		{"subunit_name", &child_of<row, subunit_name_text<U>>},
		{"subunit_type", &child_of<row, subunit_type_text<U>>},
		{"subunit_strength", &child_of<row, regiment_men_text>},
		{"subunit_strength_naval", &child_of<row, ship_strength_text>},
		{"connected_pop", &child_of<row, std::conditional_t<is_regiment<U>, regiment_pop_icon, invisible_element>>},
		{"rebel_faction", &child_of<row, invisible_element>},
		{"org_bar", &child_of<row, subunit_org_bar<U>>},
		{"str_bar", &child_of<row, subunit_strength_bar<U>>},
	};
	static_assert(child_names_unique(children));
	return make_child_from<row>(children, *this, state, name, id);
}

template<typename U>
void reorganisation_transfer_button<U>::button_action(sys::state& state) {
	send_toggle(state, parent, query_up<U>(state, parent));
}

// Toggles every member of the unit with this row's type, whichever list it is in. With three of a
// type and one of them marked, the result is two marked and one not.
template<typename U>
void reorganisation_transfer_button<U>::button_shift_action(sys::state& state) {
	auto const own = query_up<U>(state, parent);
	auto const unit = unit_of(state, own);
	if(!unit)
		return;
	std::vector<U> members;
	members_of(state, unit, members);
	// Type and members are taken before the first toggle, since each toggle makes the window
	// update and the row may show another subunit afterwards.
	auto const type = type_of(state, own);
	for(auto u : members)
		if(type_of(state, u) == type)
			send_toggle(state, parent, u);
}

template<typename U>
tooltip_behavior reorganisation_transfer_button<U>::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}

// ---- lists

template<typename U>
void reorganisation_list<U>::on_update(sys::state& state) {
	using unit_type = std::conditional_t<is_regiment<U>, dcon::army_id, dcon::navy_id>;
	auto const unit = query_up<unit_type>(state, this->parent);
	auto const marked = query_up<reorganisation_marked_list<U>>(state, this->parent).marked;
	this->items.clear();
	std::vector<U> members;
	members_of(state, unit, members);
	// The two lists share this test with opposite values of right, so each member lands in exactly
	// one of them, and a mark on a lost subunit shows in neither.
	for(auto u : members)
		if(contains(marked, u) == right)
			this->items.push_back(u);
	sort_by_type_then_id(state, this->items);
	this->update_rows(state);
}

// ---- the window

namespace {

// The balance and close buttons ask the window to act.
template<reorganisation_action Action>
void send_reorganisation_action(sys::state& state, element& self) {
	if(self.parent)
		(void)send_up(self.parent, state, Action);
}

} // namespace

template<typename T>
message_result reorganisation_window<T>::on_message(sys::state& state, typed_payload& payload) {
	if(T* query = payload.get<T>()) {
		*query = unit;
		return message_result::consumed;
	}
	if(auto const* opening = payload.get<reorganisation_opening<T>>()) {
		open_on(state, opening->unit);
		return message_result::consumed;
	}
	if(auto const* toggle = payload.get<reorganisation_toggle<subunit>>()) {
		// A second toggle of the same subunit takes the mark back, so toggling adds no duplicates,
		// and erase keeps the rest in the order they were marked.
		auto const it = std::find(marked.begin(), marked.end(), toggle->subunit);
		if(it != marked.end())
			marked.erase(it);
		else
			marked.push_back(toggle->subunit);
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto* list = payload.get<reorganisation_marked_list<subunit>>()) {
		list->marked = marked;
		return message_result::consumed;
	}
	if(auto const* action = payload.get<reorganisation_action>()) {
		if(*action == reorganisation_action::commit_and_close)
			commit(state);
		else if(*action == reorganisation_action::balance)
			balance(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Replaces the present marks. With members of types 7, 7, 7, 4, 4 after sorting, positions 1 and 3
// are kept: the second 7 and the first 4 leave, and three stay. A unit of one member ends with no
// marks.
template<typename T>
void reorganisation_window<T>::balance(sys::state& state) {
	marked.clear();
	members_of(state, unit, marked);
	std::stable_sort(marked.begin(), marked.end(),
		[&](subunit a, subunit b) { return type_of(state, a).value > type_of(state, b).value; });
	size_t kept = 0;
	for(size_t i = 1; i < marked.size(); i += 2)
		marked[kept++] = marked[i];
	marked.resize(kept);
	dispatch_update(state);
}

template<typename T>
void reorganisation_window<T>::commit(sys::state& state) {
	std::vector<subunit> members;
	members_of(state, unit, members);
	// With nothing marked, or just subunits the unit has lost, there is no split to make and the
	// window closes without a post. As this is tested first, a false result from the post means
	// the split was refused.
	bool const any = std::any_of(marked.begin(), marked.end(), [&](subunit u) { return contains(members, u); });
	// A unit that may not split now (in battle, retreating, aboard) keeps its plan, and nothing is posted.
	if(any && !post_split_plan(state, unit, marked))
		return;
	marked.clear();
	set_visible(state, false);
}

template<typename T>
void reorganisation_window<T>::on_update(sys::state& state) {
	// name_text is filled in through make_child, so it is null until the layout's child has been
	// made.
	if(!name_text)
		return;
	auto const& c = state.container;
	if constexpr(std::is_same_v<T, dcon::army_id>)
		name_text->set_text(state, unit && c.army_is_valid(unit) ? state.to_string_view(c.army.name[unit]) : "");
	else
		name_text->set_text(state, unit && c.navy_is_valid(unit) ? state.to_string_view(c.navy.name[unit]) : "");
}

template<typename T>
void reorganisation_window<T>::on_create(sys::state& state) {
	window::on_create(state);
	base_data.position_y = int16_t(base_data.position_y + 29);
}

template<typename T>
void reorganisation_window<T>::on_show(sys::state& state) {
	// Cleared before the base call, so that whatever is updated as the window shows finds an empty
	// plan.
	marked.clear();
	window::on_show(state);
}

template<typename T>
void reorganisation_window<T>::on_hide(sys::state& state) {
	marked.clear();
	window::on_hide(state);
}

template<typename T>
owned_element reorganisation_window<T>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using panel = reorganisation_window<T>;
	static constexpr child_row<panel> children[] = {
		{"reorg_bg", &child_of<panel, image>},
		{"reorg_label", &child_of<panel, simple_text>},
		{"unitname_2", &child_of<panel, simple_text>},
		{"unitname_1", &kept_child<panel, simple_text, &panel::name_text>},
		{"cell_window_left", &child_of<panel, invisible_element>},
		{"cell_window_right", &child_of<panel, invisible_element>},
		{"external_scroll_slider_left", &child_of<panel, invisible_element>},
		{"external_scroll_slider_right", &child_of<panel, invisible_element>},
		{"balancebutton", &action_child<panel, send_reorganisation_action<reorganisation_action::balance>>},
		{"closebutton", &action_child<panel, send_reorganisation_action<reorganisation_action::commit_and_close>>},
	};
	static_assert(child_names_unique(children));
	if(auto made = make_child_from<panel>(children, *this, state, name, id))
		return made;
	// The lists take a constructor argument saying which side they show, so they are made here and
	// not by the table.
	if(name == "left_list" || name == "right_list") {
		auto made = make_element<reorganisation_list<subunit>>(state, id, name == "right_list");
		if(made)
			made->base_data.size_x = int16_t(made->base_data.size_x + reorganisation_list_widening);
		return made;
	}
	return nullptr;
}

// Before it is shown: a hidden window is updated as it is shown.
template<typename T>
void reorganisation_window<T>::open_on(sys::state& state, T opened) {
	// Compared before unit is overwritten. A hidden window just takes the unit; a visible one
	// closes if it already shows that unit, and otherwise switches to it.
	bool const changed = is_visible() && unit != opened;
	unit = opened;
	if(!unit || !is_visible())
		return;
	if(!changed) {
		// Closing this way does not go through commit, so the plan is not posted.
		set_visible(state, false);
		dispatch_update(state);
		return;
	}
	// Another unit's marks are not this one's plan.
	marked.clear();
	dispatch_update(state);
}

// The member templates are defined in this file, so other files link against these instantiations;
// a further kind of unit would need its own lines here.
template class reorganisation_row<dcon::regiment_id>;
template class reorganisation_row<dcon::ship_id>;
template class reorganisation_transfer_button<dcon::regiment_id>;
template class reorganisation_transfer_button<dcon::ship_id>;
template class reorganisation_list<dcon::regiment_id>;
template class reorganisation_list<dcon::ship_id>;
template class reorganisation_window<dcon::army_id>;
template class reorganisation_window<dcon::navy_id>;

namespace {

template<typename T>
owned_element make_hidden_reorganisation(sys::state& state, element_definition_id definition) {
	auto made = make_element<reorganisation_window<T>>(state, definition);
	if(made)
		made->flags |= element::is_invisible_mask;
	return made;
}

} // namespace

owned_element make_army_reorg_window(sys::state& state, element_definition_id definition) {
	return make_hidden_reorganisation<dcon::army_id>(state, definition);
}
owned_element make_navy_reorg_window(sys::state& state, element_definition_id definition) {
	return make_hidden_reorganisation<dcon::navy_id>(state, definition);
}

} // namespace ui
