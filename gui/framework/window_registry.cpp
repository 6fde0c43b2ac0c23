// The window registry's rows and the opener every window goes through.
#include "gui/framework/window_registry.hpp"

#include <array>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"

namespace ui {

// The makers the rows name; each window's file defines its own.
#define BRAMO_WINDOW(id, name, group, flags, maker) owned_element maker(sys::state&, element_definition_id);
#include "gui/framework/window_list.inc"
#undef BRAMO_WINDOW

namespace {

#define BRAMO_WINDOW(id, name, group, flags, maker) window_row{window_id::id, name, window_group::group, flags, &maker},
constexpr window_row rows[] = {
#include "gui/framework/window_list.inc"
};
#undef BRAMO_WINDOW

constexpr bool rows_in_id_order() {
	for(size_t i = 0; i < std::size(rows); ++i)
		if(size_t(rows[i].id) != i)
			return false;
	return true;
}
static_assert(rows_in_id_order());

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

owned_element make_plain_window(sys::state& state, element_definition_id definition) {
	return make_element<window>(state, definition);
}

element* window_of(sys::state const& state, window_id id) noexcept {
	auto const& windows = state.ui_data.windows;
	return size_t(id) < windows.size() ? windows[size_t(id)] : nullptr;
}

void set_window(sys::state& state, window_id id, element* window) noexcept {
	slot_of(state.ui_data, id) = window;
}

namespace {

element* make_kept(sys::state& state, window_id id, std::string_view gui_name, element& parent, bool at_front) {
	element*& kept = slot_of(state.ui_data, id);
	if(kept)
		return kept;
	auto const& row = row_of(id);
	if(gui_name.empty())
		return nullptr;
	auto const definition = definition_or_report(state, gui_name);
	if(!definition)
		return nullptr;
	auto made = row.make(state, definition);
	if(!made)
		return nullptr;
	kept = made.get();
	if(at_front)
		parent.add_child_to_front(std::move(made));
	else
		parent.add_child_to_back(std::move(made));
	return kept;
}

} // namespace

element* make_window(sys::state& state, window_id id, element& parent, bool at_front) {
	return make_kept(state, id, row_of(id).gui_name, parent, at_front);
}

element* make_window_from(sys::state& state, window_id id, window_id named, element& parent, bool at_front) {
	return make_kept(state, id, row_of(named).gui_name, parent, at_front);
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

element* open_window(sys::state& state, window_id id) {
	auto* root = state.ui_data.root.get();
	if(!root)
		return nullptr;
	auto const& row = row_of(id);
	element* const existing = window_of(state, id);
	if(existing && existing->is_visible() && (row.flags & window_toggles) != 0) {
		existing->set_visible(state, false);
		return nullptr;
	}
	element* const w = existing ? existing : make_window(state, id, *root, (row.flags & window_at_front) != 0);
	if(!w)
		return nullptr;
	// A shown window is hidden first, so that showing it again updates it.
	if(w->is_visible())
		w->set_visible(state, false);
	hide_group(state, row.group);
	show(state, *w);
	if(w->parent == root)
		root->move_child_to_front(w);
	return w;
}

element* open_window(sys::state& state, window_id id, typed_payload& payload) {
	element* const w = open_window(state, id);
	if(w && w->on_message(state, payload) != message_result::consumed)
		(void)send_up(w->parent, state, payload);
	return w;
}

} // namespace ui
