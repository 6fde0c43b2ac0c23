// The in-game interface's build: the state-selection and game-over roots, the map icons from their
// table and the windows of the in-game root from the window registry.
#include "gui/frame/ingame_root.hpp"

#include <algorithm>
#include <iterator>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "queries/province_kinds.hpp"

namespace ui {

// Turns two tables, the map icon list and the window registry, into live elements under the
// interface's root containers. build_ingame_ui drives it: it replaces the legend and end-screen
// roots, has create_map_icons fill the icon roots, then has attach_root_windows add the registry's
// rows. Both tables are walked in order, and later elements end up in front of earlier ones. The
// icon roots have to exist before the build, because a missing one is passed over.
#define BRAMO_MAP_ICON(name, provinces, root, maker) owned_element maker(sys::state&, element_definition_id, dcon::province_id);
#include "gui/frame/map_icon_list.inc"
#undef BRAMO_MAP_ICON

namespace {

// The same list is expanded a second time, now into table rows. Each row takes its maker's
// address, so the declarations above have to come first.
#define BRAMO_MAP_ICON(name, provinces, root, maker) map_icon_row{name, icon_provinces::provinces, icon_root::root, &maker},
constexpr map_icon_row icon_rows[] = {
#include "gui/frame/map_icon_list.inc"
};
#undef BRAMO_MAP_ICON

// Lends the container that a root kind stands for; ownership stays with the interface state. Null
// means that the root is not made, and create_map_icons then skips its rows.
container* icon_root_of(ui::state& ui, icon_root r) noexcept {
	switch(r) {
	case icon_root::units: return ui.units_root.get();
	case icon_root::rgo_icons: return ui.rgo_icons_root.get();
	case icon_root::province_values: return ui.province_values_root.get();
	}
	return nullptr;
}

// Makes the window of a registry row as its own root (not attached anywhere).
owned_element make_unattached(sys::state& s, window_id id, std::string_view name) {
	return make_window_from(s, id, definition_or_report(s, name));
}

} // namespace

std::vector<window_row> ingame_root_windows() {
	std::vector<window_row> out;
	for(auto const& row : window_rows())
		if((row.flags & window_in_root) && row.root == window_root::in_game)
			out.push_back(row);
	return out;
}

std::span<map_icon_row const> map_icon_rows() noexcept {
	return icon_rows;
}

owned_element make_no_map_icon(sys::state&, element_definition_id, dcon::province_id) {
	return nullptr;
}

void attach_root_windows(sys::state& s, window_root which) {
	for(auto const& r : window_rows())
		if(r.root == which)
			attach_root_windows(s, {&r, 1});
}

void attach_root_windows(sys::state& s, std::span<window_row const> rows) {
	for(auto const& r : rows) {
		auto* root = root_element(s, r.root);
		// A window that window_of already finds is passed over, so a second walk over the same
		// rows makes no duplicates.
		if(!root || (r.flags & window_in_root) == 0 || window_of(s, r.id))
			continue;
		auto made = make_window_from(s, r.id, definition_of_row(s, r));
		if(!made)
			continue;
		auto* w = made.get();
		if(r.flags & window_chat_offset) {
			// The sum is clamped as an int before it is narrowed to 16 bits: 32760 plus an offset
			// of 20 gives 32767 instead of wrapping round to -32756.
			w->base_data.position_x = int16_t(std::clamp(w->base_data.position_x + chat_window_offset.x, -32768, 32767));
			w->base_data.position_y = int16_t(std::clamp(w->base_data.position_y + chat_window_offset.y, -32768, 32767));
		}
		if(r.flags & window_updated)
			w->dispatch_update(s);
		root->add_child_to_front(std::move(made));
		if(r.flags & window_hidden)
			w->set_visible(s, false);
		// This comes after window_hidden, so for a row with both flags the network mode has the
		// last word.
		if(r.flags & window_network_only)
			w->set_visible(s, s.network_mode != sys::network_mode_type::single_player);
	}
}

namespace {

// Calls f(province) for the provinces a row makes icons for, in increasing id order.
template<typename F>
void for_each_icon_province(sys::state const& s, icon_provinces which, F&& f) {
	uint32_t const all = s.container.province_size();
	// Stopping at the land count relies on land provinces holding the lowest ids: with 10
	// provinces of which 6 are land, land visits indices 0 to 5, while with_port walks all 10 and
	// skips those without a port.
	uint32_t const count = which == icon_provinces::land ? provinces::land_province_count(s) : all;
	auto const& ports = s.container.province.port_to;
	for(uint32_t i = 0; i < count; ++i) {
		auto const p = dcon::province_id::from_index(i);
		if(which != icon_provinces::with_port || ports[p])
			f(p);
	}
}

} // namespace

std::vector<dcon::province_id> icon_provinces_of(sys::state const& s, icon_provinces which) {
	std::vector<dcon::province_id> out;
	for_each_icon_province(s, which, [&](dcon::province_id p) { out.push_back(p); });
	return out;
}

namespace {

// The elements, their parent already set, in front of the children: the last of them front-most.
void splice_to_front(container& c, std::vector<owned_element>&& made) {
	if(made.empty())
		return;
	// The first child is the front-most. With A and B made and C already there, the result is B,
	// A, C.
	std::reverse(made.begin(), made.end());
	if(!c.children.empty())
		made.insert(made.end(), std::make_move_iterator(c.children.begin()), std::make_move_iterator(c.children.end()));
	c.children = std::move(made);
}

} // namespace

void add_children_to_front(container& c, std::vector<owned_element>&& made) {
	// Nulls go first, since the loop below dereferences what is left.
	made.erase(std::remove(made.begin(), made.end(), nullptr), made.end());
	for(auto& e : made)
		e->parent = &c;
	splice_to_front(c, std::move(made));
}

void create_map_icons(sys::state& s, std::span<map_icon_row const> rows) {
	auto& ui = s.ui_data;
	// The icons of one root are gathered over its rows, then put in front in one move.
	std::vector<owned_element> made;
	for(auto const root_kind : { icon_root::units, icon_root::rgo_icons, icon_root::province_values }) {
		auto* root = icon_root_of(ui, root_kind);
		if(!root)
			continue;
		made.clear();
		// One slot per row, with 8 to spare beyond the built-in table; rows past the end are
		// passed over. A slot left empty makes the second pass skip its row.
		element_definition_id definitions[std::size(icon_rows) + 8] = {};
		size_t total = 0;
		for(size_t r = 0; r < rows.size() && r < std::size(definitions); ++r) {
			auto const& row = rows[r];
			if(row.root != root_kind || row.make == &make_no_map_icon)
				continue;
			definitions[r] = definition_or_report(s, row.gui_name);
			if(definitions[r])
				for_each_icon_province(s, row.provinces, [&](dcon::province_id) { ++total; });
		}
		made.reserve(total);
		for(size_t r = 0; r < rows.size() && r < std::size(definitions); ++r) {
			if(!definitions[r])
				continue;
			auto const& row = rows[r];
			for_each_icon_province(s, row.provinces, [&](dcon::province_id p) {
				// The parent is set while the icon is still in the cache.
				if(auto icon = row.make(s, definitions[r], p)) {
					icon->parent = root;
					made.push_back(std::move(icon));
				}
			});
		}
		splice_to_front(*root, std::move(made));
		made = std::vector<owned_element>();
	}
}

void build_ingame_ui(sys::state& s) {
	auto& ui = s.ui_data;
	if(ui.ingame_ui_built)
		return;
	// Set before the work, so that a call arriving during the build returns at once.
	ui.ingame_ui_built = true;
	if(auto legend = make_unattached(s, window_id::select_legend, "bramo_select_legend_window"))
		replace_root(ui, ui.select_states_root, std::move(legend));
	{
		auto screen = std::make_unique<container>();
		// Taken before release, because the end-game window is put into this container after the
		// root has passed to the interface state.
		auto* end_root = screen.get();
		replace_root(ui, ui.end_screen_root, owned_element(screen.release()));
		(void)make_window(s, window_id::end_game, *end_root, true);
	}
	create_map_icons(s, icon_rows);
	attach_root_windows(s, window_root::in_game);
	if(ui.rgo_icons_root)
		ui.rgo_icons_root->dispatch_update(s);
	if(ui.units_root)
		ui.units_root->dispatch_update(s);
}

} // namespace ui
