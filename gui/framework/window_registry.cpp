// The window registry's rows and the opener every window goes through.
#include "gui/framework/window_registry.hpp"

#include <array>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"

namespace ui {

// The makers the rows name; each window's file defines its own.
#define BRAMO_WINDOW(id, name, group, root, flags, opening, maker) \
	owned_element maker(sys::state&, element_definition_id);
#define BRAMO_WINDOW_FORM(id, other, group, root, flags, opening, maker) \
	BRAMO_WINDOW(id, "", group, root, flags, opening, maker)
#include "gui/framework/window_list.inc"
#undef BRAMO_WINDOW_FORM
#undef BRAMO_WINDOW

namespace {

#define BRAMO_WINDOW(id, name, group, root, flags, opening, maker) \
	window_row{window_id::id, name, window_group::group, window_root::root, uint16_t(flags), uint8_t(opening), \
		&maker, window_id::id},
#define BRAMO_WINDOW_FORM(id, other, group, root, flags, opening, maker) \
	window_row{window_id::id, "", window_group::group, window_root::root, uint16_t(flags), uint8_t(opening), \
		&maker, window_id::other},
constexpr window_row rows[] = {
#include "gui/framework/window_list.inc"
};
#undef BRAMO_WINDOW_FORM
#undef BRAMO_WINDOW

constexpr bool rows_in_id_order() {
	for(size_t i = 0; i < std::size(rows); ++i)
		if(size_t(rows[i].id) != i)
			return false;
	return true;
}
static_assert(rows_in_id_order());

// A second form names a row of its own name.
constexpr bool forms_name_named_rows() {
	for(auto const& row : rows)
		if(row.named != row.id && (rows[size_t(row.named)].gui_name.empty() || !row.gui_name.empty()))
			return false;
	return true;
}
static_assert(forms_name_named_rows());

// The one window that is its root is the front end.
constexpr bool only_the_front_end_is_a_root() {
	for(auto const& row : rows)
		if(((row.flags & window_is_root) != 0) != (row.id == window_id::frontend && row.root == window_root::front_end))
			return false;
	return true;
}
static_assert(only_the_front_end_is_a_root());

element*& slot_of(ui::state& ui, window_id id) {
	if(ui.windows.size() < std::size(rows))
		ui.windows.resize(std::size(rows), nullptr);
	return ui.windows[size_t(id)];
}

void show(sys::state& state, element& window) {
	if(!window.is_visible())
		window.set_visible(state, true);
}

} // namespace

std::span<window_row const> window_rows() noexcept {
	return rows;
}

window_row const& row_of(window_id id) noexcept {
	return rows[size_t(id)];
}

element_definition_id find_last_definition_named(sys::state const& s, std::string_view name) noexcept {
	auto const key = s.key_lookup.find(name);
	if(key == s.key_lookup.end())
		return {};
	auto const& gui = s.ui_definitions.gui;
	for(size_t i = gui.size(); i-- > 0;) {
		if(gui[i].name == key->value)
			return element_definition_id(uint16_t(i + 1));
	}
	return {};
}

std::string_view definition_name_of(window_row const& row) noexcept {
	return row.gui_name.empty() && row.named != row.id ? row_of(row.named).gui_name : row.gui_name;
}

element_definition_id definition_of_row(sys::state& state, window_row const& row) {
	auto const name = definition_name_of(row);
	if(name.empty())
		return {};
	if((row.flags & window_last_definition) == 0)
		return definition_or_report(state, name);
	auto const found = find_last_definition_named(state, name);
	if(!found)
		report_missing_definition(state, name);
	return found;
}

owned_element make_plain_window(sys::state& state, element_definition_id definition) {
	return make_element<window>(state, definition);
}

element* window_of(sys::state const& state, window_id id) noexcept {
	auto const& windows = state.ui_data.windows;
	return size_t(id) < windows.size() ? windows[size_t(id)] : nullptr;
}

owned_element make_window_from(sys::state& state, window_id id, element_definition_id definition) {
	element*& kept = slot_of(state.ui_data, id);
	if(kept || (!definition && (row_of(id).flags & window_without_definition) == 0))
		return nullptr;
	auto made = row_of(id).make(state, definition);
	kept = made.get();
	return made;
}

element* root_element(sys::state const& state, window_root root) noexcept {
	switch(root) {
	case window_root::in_game: return state.ui_data.root.get();
	case window_root::front_end: return state.ui_data.nation_picker_root.get();
	}
	return nullptr;
}

element* make_window(sys::state& state, window_id id, element& parent, bool at_front) {
	if(auto* kept = window_of(state, id))
		return kept;
	auto made = make_window_from(state, id, definition_of_row(state, row_of(id)));
	auto* w = made.get();
	if(!w)
		return nullptr;
	if(at_front)
		parent.add_child_to_front(std::move(made));
	else
		parent.add_child_to_back(std::move(made));
	return w;
}

element* make_root_window(sys::state& state, window_id id) {
	if(auto* kept = window_of(state, id))
		return kept;
	if((row_of(id).flags & window_is_root) == 0)
		return nullptr;
	auto made = make_window_from(state, id, definition_of_row(state, row_of(id)));
	auto* w = made.get();
	if(w)
		replace_root(state.ui_data, state.ui_data.nation_picker_root, std::move(made));
	return w;
}

element* shown_window_of_group(sys::state const& state, window_group group) noexcept {
	if(group == window_group::none)
		return nullptr;
	for(auto const& row : rows) {
		auto* w = row.group == group ? window_of(state, row.id) : nullptr;
		if(w && w->is_visible())
			return w;
	}
	return nullptr;
}

void hide_group(sys::state& state, window_group group) {
	if(group == window_group::none)
		return;
	for(auto const& row : rows) {
		auto* w = row.group == group ? window_of(state, row.id) : nullptr;
		if(w && w->is_visible())
			w->set_visible(state, false);
	}
}

namespace {

// Finds or makes the window and shows it in front of its parent, offering it the payload (when one is
// given) before it is shown where the row or the call asks so, else once it is shown. Null when a
// toggling call hid it instead, or when it cannot be made.
element* open_row(sys::state& state, window_id id, window_opening how, typed_payload* payload) {
	auto const& row = row_of(id);
	bool const is_root = (row.flags & window_is_root) != 0;
	auto* root = root_element(state, row.root);
	// The front end's windows open in it: it is made first when it is not yet.
	if(!root && !is_root && row.root == window_root::front_end)
		root = make_root_window(state, window_id::frontend);
	if(!root && !is_root)
		return nullptr;
	uint16_t const flags = row.opening | how;
	element* const existing = window_of(state, id);
	// Made by its parent, by its root's build or with the interface's roots: never by the opener.
	if(!existing && (row.flags & (window_made_by_parent | window_without_definition)) != 0)
		return nullptr;
	if(existing && existing->is_visible() && (flags & window_toggles) != 0) {
		existing->set_visible(state, false);
		return nullptr;
	}
	element* w = existing;
	if(!w && is_root)
		w = make_root_window(state, id);
	else if(!w)
		w = make_window(state, id, *root, (row.flags & window_at_front) != 0);
	if(!w)
		return nullptr;
	auto const offer = [&] { (void)send_up(w, state, *payload); };
	bool const offered_first = payload && (row.flags & window_offered_first) != 0;
	// A shown window is hidden first, so that showing it again updates it (one offered its payload
	// first is updated by that).
	if(!offered_first && w->is_visible())
		w->set_visible(state, false);
	hide_group(state, row.group);
	if(offered_first) {
		bool const shown = w->is_visible();
		offer();
		if(shown && !w->is_visible())
			return nullptr;
	}
	show(state, *w);
	if(w->parent && (flags & window_keeps_place) == 0)
		w->parent->move_child_to_front(w);
	if(payload && !offered_first)
		offer();
	return w;
}

} // namespace

element* open_window(sys::state& state, window_id id, window_opening how) {
	return open_row(state, id, how, nullptr);
}

element* open_window(sys::state& state, window_id id, typed_payload& payload, window_opening how) {
	return open_row(state, id, how, &payload);
}

} // namespace ui
