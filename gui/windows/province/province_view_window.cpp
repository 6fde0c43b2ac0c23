// The province view: the province selected on the map, with its header and the panel its owner
// calls for (the player's statistics and buildings, another nation's panel, the colony panel), and
// the build-units window it holds. Every element inside asks the window for the province, its owner
// and its state.
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/units/unit_building.hpp"

namespace ui {

namespace {

// Who holds the shown province, as the panels choose by it.
enum class province_holder : uint8_t { player, other, nobody };

province_holder holder_of(sys::state const& s, dcon::province_id p) {
	auto const owner = p ? s.container.province_ownership.nation[p] : dcon::nation_id{};
	if(!owner)
		return province_holder::nobody;
	return owner == s.local_player_nation ? province_holder::player : province_holder::other;
}

// Clears the map's selection and hides the province view.
void close_province_view(sys::state& s, element&) {
	auto& m = s.map_view;
	m.selection_changed = m.selection_changed || bool(m.selected_province);
	m.selected_province = dcon::province_id{};
	set_selected_province(s, dcon::province_id{});
}

class province_view_window : public window {
public:
	dcon::province_id province;
	element* header = nullptr;
	element* other = nullptr;
	element* statistics = nullptr;
	element* buildings = nullptr;
	element* colony = nullptr;

	void on_create(sys::state& s) override {
		window::on_create(s);
		set_visible(s, false);
		// The build-units window lives inside the view, in front of its panels.
		add_child_to_front(make_window_from(s, window_id::build_unit_view, definition_or_report(s, "build_unit_view")));
	}

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_view_window;
		static constexpr child_row<w> rows[] = {
			{"close_button", &action_child<w, close_province_view>},
			{"background", &child_of<w, draggable_target>},
			{"province_view_header", &panel<&make_province_view_header, &w::header, true>},
			{"province_other", &panel<&make_province_other_panel, &w::other, false>},
			{"province_colony", &panel<&make_province_colony_panel, &w::colony, false>},
			{"province_statistics", &panel<&make_province_statistics_panel, &w::statistics, false>},
			{"province_buildings", &panel<&make_province_buildings_panel, &w::buildings, true>},
			{"national_focus_window", &focus_window},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}

	message_result on_message(sys::state& s, typed_payload& payload) override {
		auto const& c = s.container;
		if(auto const* fresh = payload.get<new_row_content<dcon::province_id>>()) {
			province = fresh->item;
			return message_result::consumed;
		}
		if(answer(payload, dcon::province_id(province))
				|| answer(payload, province ? c.province_ownership.nation[province] : dcon::nation_id{})
				|| answer(payload, province ? c.province.state_membership[province] : dcon::state_instance_id{}))
			return message_result::consumed;
		return message_result::unseen;
	}
	// A replaced game closes the view, as a load clears the map's selection.
	message_result on_broadcast(sys::state& s, typed_payload& payload) override {
		if(!payload.holds<game_replaced>())
			return message_result::unseen;
		province = dcon::province_id{};
		close_province_view(s, *this);
		return message_result::seen;
	}

	void on_update(sys::state& s) override {
		for(auto* e : { header, other, statistics, buildings, colony })
			if(e)
				e->dispatch_update(s);
		auto* build = window_of(s, window_id::build_unit_view);
		if(build && build->is_visible() && holder_of(s, province) != province_holder::player)
			build->set_visible(s, false);
	}

private:
	owned_element remember(sys::state& s, element*& member, owned_element made, bool visible) {
		member = made.get();
		if(made && !visible)
			made->set_visible(s, false);
		return made;
	}

	// Rows' makers: a panel the view keeps in a member (shown at first or not); the focus window.
	template<owned_element (*Make)(sys::state&, element_definition_id), element* province_view_window::*Member,
			bool Visible>
	static owned_element panel(province_view_window& window, sys::state& s, element_definition_id id) {
		return window.remember(s, window.*Member, Make(s, id), Visible);
	}
	static owned_element focus_window(province_view_window&, sys::state& s, element_definition_id id) {
		// Registered, so that the header's focus button opens it through the registry.
		auto made = make_window_from(s, window_id::province_focus, id);
		if(made)
			made->set_visible(s, false);
		return made;
	}
};

} // namespace

owned_element make_province_focus_window(sys::state& s, element_definition_id definition) {
	return make_element<national_focus_window>(s, definition);
}

owned_element make_province_view_window(sys::state& s, element_definition_id definition) {
	return make_element<province_view_window>(s, definition);
}

} // namespace ui
