// The first interface roots (nation picking with the front-end windows) and the interface scale.
#include "gui/frame/roots.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "platform/assertion.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/ingame_root.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "parsing/interface/font_ids.hpp"

namespace ui {

namespace {

element_definition* definition_named(sys::state& s, std::string_view name) {
	auto const id = find_definition_by_name(s, name);
	if(!id || size_t(id.index()) >= s.ui_definitions.gui.size())
		return nullptr;
	return &s.ui_definitions.gui[size_t(id.index())];
}

constexpr std::string_view upper_left_names[] = { "state_info", "production_goods_name", "factory_info",
	"new_factory_option", "ledger_legend_entry", "project_info" };
constexpr std::string_view movable_names[] = { "pop_details_win", "trade_flow", "event_election_window",
	"invest_project_window", "ledger", "province_view", "releaseconfirm", "build_factory", "defaultdiplomacydialog",
	"gpselectdiplomacydialog", "makecbdialog", "declarewardialog", "setuppeacedialog", "setupcrisisbackdowndialog",
	"endofnavalcombatpopup", "endoflandcombatpopup", "ingame_lobby_window" };

} // namespace

void make_interface_roots(sys::state& state) {
	auto& ui = state.ui_data;
	install_default_factory(state);
	// The unit icons' root is made by its registry row (its class is the windows' own); the one made
	// before goes first, so that the registry keeps the new one.
	replace_root(ui, ui.units_root, std::unique_ptr<container>());
	auto units = make_window_from(state, window_id::units_root, {});
	ENGINE_ASSERT(dynamic_cast<container*>(units.get()) != nullptr, "the units root is a container");
	replace_root(ui, ui.units_root, std::unique_ptr<container>(static_cast<container*>(units.release())));
	replace_root(ui, ui.rgo_icons_root, std::make_unique<container>());
	replace_root(ui, ui.province_values_root, std::make_unique<container>());
	replace_root(ui, ui.root, std::make_unique<container>());
	auto tooltip = std::make_unique<tooltip_window>();
	tooltip->flags = uint8_t(tooltip->flags | element::is_invisible_mask);
	replace_root(ui, ui.tooltip_window, std::move(tooltip));
	note_current_game(state);
	// The game the window opens on shows the player's nation first (the map's opening zoom stops).
	map::show_nation_first_view(state, state.local_player_nation);
}

void create_ui_roots(sys::state& s) {
	auto& ui = s.ui_data;
	// The windows made below make their plain children through the default factory.
	install_default_factory(s);
	for(auto const name : upper_left_names) {
		if(auto* d = definition_named(s, name))
			d->type = uint8_t(d->type & ~type_orientation_mask);
	}
	for(auto const name : movable_names) {
		if(auto* d = definition_named(s, name); d && get_kind(*d) == element_kind::window)
			d->data.window.window_flags = uint8_t(d->data.window.window_flags | window_moveable);
	}
	if(auto* d = definition_named(s, "decision_entry")) {
		d->position_x = 0;
		d->position_y = 0;
	}
	if(auto* d = definition_named(s, "bg_main_menus"))
		ui.main_menu_background = d->data.image.sprite;
	// The front end, made by the registry as its root with its own windows; one made before goes.
	if(definition_of_row(s, row_of(window_id::frontend))) {
		replace_root(ui, ui.nation_picker_root, std::unique_ptr<element>());
		if(make_root_window(s, window_id::frontend))
			attach_root_windows(s, window_root::front_end);
	}
	map::set_map_mode(s, map::mode::political);
	ui.tooltip_font = text::name_to_font_id(s, "ToolTip_Font");
}

void set_root_size(sys::state& s, int32_t width, int32_t height) {
	if(auto* root = s.ui_data.root.get()) {
		root->base_data.size_x = int16_t(std::clamp(width, 0, 32767));
		root->base_data.size_y = int16_t(std::clamp(height, 0, 32767));
	}
	if(auto* outliner = window_of(s, window_id::outliner))
		outliner->dispatch_update(s);
}

void set_ui_scale(sys::state& s, float scale) {
	s.user_settings.ui_scale = scale;
	float const usable = ::window::interface_scale(s);
	set_root_size(s, int32_t(float(s.window_size.x_size) / usable), int32_t(float(s.window_size.y_size) / usable));
}

} // namespace ui
