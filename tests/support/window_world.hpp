// A game folder as the windows see it (the fixture world unless another folder is given): the
// scenario built from it (its GUI and sprite files among it, and the program's own) and loaded as the
// program loads it, with the settings and texts it reads before its window opens (load_world), the
// interface's roots on a 1024 x 768 screen, in game as the first nation. Windows open by their
// registry id, and every element of a window can be hovered as the mouse would. For tests linked
// with the engine.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/loaded_world.hpp"
#include "tests/support/temp_dir.hpp"

namespace test_support {

struct window_world {
	temp_home home;
	std::unique_ptr<sys::state> state;

	explicit window_world(std::filesystem::path const& folder = data_path("mini_world")) {
		state = load_world(folder).state;
		if(!state)
			return;
		auto& s = *state;
		ui::make_interface_roots(s);
		s.ui_data.root->base_data.size_x = 1024;
		s.ui_data.root->base_data.size_y = 768;
		s.local_player_nation = dcon::nation_id(uint16_t(1));
		ui::switch_scene(s, ui::scene_id::in_game);
	}
	explicit operator bool() const noexcept {
		return state != nullptr;
	}
	sys::state& s() {
		return *state;
	}
	ui::element* open(ui::window_id id) {
		return ui::open_window(*state, id);
	}
	// The nation holding the identity of the tag; none when no nation holds it.
	dcon::nation_id nation_of(std::string_view tag) {
		auto const& c = state->container;
		for(auto n : c.nation_range())
			if(auto const id = c.identity_holder_of_nation(n); id
				&& nations::identifying_int_to_tag(c.national_identity.identifying_int[dcon::national_identity_id(id.value)]) == tag)
				return n;
		return {};
	}
	// Hovers the element and its subtree: the tooltip probe at each one's middle, then its tooltip
	// where it has one. Answers how many elements were hovered.
	int32_t hover_subtree(ui::element& e) {
		auto& s = *state;
		int32_t hovered = 1;
		int32_t const x = e.base_data.size_x / 2;
		int32_t const y = e.base_data.size_y / 2;
		(void)e.test_mouse(s, x, y, ui::mouse_probe::tooltip);
		if(e.tooltip_kind(s) != ui::tooltip_behavior::no_tooltip)
			ui::build_element_tooltip(s, e, x, y, 700, 10);
		for(int32_t i = 0; auto* child = e.child_at(i); ++i)
			hovered += hover_subtree(*child);
		return hovered;
	}
};

} // namespace test_support
