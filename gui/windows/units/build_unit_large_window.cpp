// The military window's large build-units window: one button per unit type picks what to build; the
// list shows every place of the player's nation where it can be built, grouped by continent, beside
// the queue of everything of the mode being built. Every order and cancel is the local player's.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commands/economy.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/units/unit_build_rows.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "text/lines.hpp"

namespace ui {

// Shows where the player's nation can build one chosen unit type, beside its queue. An opening
// message becomes a broadcast of an empty army or navy id, which sets the branch, swaps the
// visible elements and picks the default type. A click on a type button goes up to the window,
// which stores the type, refreshes both lists and broadcasts it back so that the buttons set their
// frames. The buildable list asks upward for the type while updating, so it must be stored before
// the refresh.
std::vector<buildable_unit_entry> nation_buildable_units(sys::state const& s, dcon::unit_type_id u, bool naval) {
	std::vector<buildable_unit_entry> out;
	auto const player = s.local_player_nation;
	if(!u || !player)
		return out;
	auto const& c = s.container;
	std::vector<dcon::culture_id> cultures;
	std::vector<buildable_unit_entry> candidates;
	std::vector<dcon::modifier_id> continents;
	for(auto const member : c.province_ownership_of_nation(player)) {
		auto const p = dcon::province_id(member);
		auto const continent = dcon::modifier_id(c.province.continent[p]);
		// Compared after the province is done, so a continent gets a heading only when one of its
		// provinces gave a row.
		size_t const before = candidates.size();
		if(naval) {
			if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{p, u}))
				candidates.push_back(buildable_unit_entry{{}, p, unit_branch::navy, continent, 0, 0, {}});
		} else {
			// Only a culture with a soldier pop here can give a row: the others are not asked about.
			soldier_cultures_of(s, p, cultures);
			for(auto const culture : cultures) {
				if(!command::can_start_land_unit_construction(s, player, command::land_unit_construction_data{p, culture, u}))
					continue;
				auto const pop = soldier_pop_of(s, p, culture);
				// One row stands for a culture in a province and speaks for its first soldier pop
				// of sufficient size. Without spare regiments there is no row, even when the
				// command would be allowed.
				int32_t const spare = pop ? possible_regiments_of(s, pop) : 0;
				if(spare > 0)
					candidates.push_back(buildable_unit_entry{pop, p, unit_branch::army, continent, 0, int16_t(std::min(spare, 32767)), {}});
			}
		}
		if(candidates.size() > before && std::find(continents.begin(), continents.end(), continent) == continents.end())
			continents.push_back(continent);
	}
	for(auto const continent : continents) {
		int32_t group = 0;
		// The heading's total is summed in 32 bits and capped only when stored as int16_t.
		// Provinces with 3 and 2 spare regiments give 5; a ship row counts 1.
		for(auto const& e : candidates)
			if(e.continent == continent)
				group += naval ? 1 : e.possible_regiments;
		out.push_back(buildable_unit_entry{{}, {}, naval ? unit_branch::navy : unit_branch::army, continent, int16_t(std::min(group, 32767)), 0, {}});
		// Regiments: the pops that fill a whole regiment first, each kind in the order found.
		for(int pass = 0; pass < (naval ? 1 : 2); ++pass) {
			// e is a copy: clearing its continent leaves candidates whole for the next pass, and
			// within a group only the heading carries it. Ship rows have no pop, so naval is
			// tested before pop_understaffed is asked.
			for(auto e : candidates) {
				if(e.continent != continent || (!naval && pop_understaffed(s, e.pop) != (pass == 1)))
					continue;
				e.continent = {};
				out.push_back(e);
			}
		}
	}
	return out;
}

std::vector<unit_construction_entry> nation_unit_queue(sys::state const& s, bool naval) {
	std::vector<unit_construction_entry> out;
	auto const player = s.local_player_nation;
	if(!player)
		return out;
	auto const& c = s.container;
	if(naval) {
		// Only the id of the entry's own branch has meaning. The other is set to value 1, which
		// tests as valid, so readers must look at branch first.
		for(auto const k : c.province_naval_construction_of_nation(player))
			out.push_back(unit_construction_entry{dcon::province_land_construction_id::from_value(1),
				dcon::province_naval_construction_id(k), unit_branch::navy});
	} else {
		for(auto const k : c.province_land_construction_of_nation(player))
			out.push_back(unit_construction_entry{dcon::province_land_construction_id(k),
				dcon::province_naval_construction_id::from_value(1), unit_branch::army});
	}
	return out;
}

namespace {

class unit_type_button : public button {
public:
	dcon::unit_type_id unit_type;

	void on_update(sys::state& s) override {
		// An invalid type counts as not available, so a button that matched nothing is disabled as
		// well.
		disabled = !unit_available(s, query_up<dcon::nation_id>(s, parent), unit_type);
	}
	// Leaves its own frame alone: the window answers with a broadcast, which marks this button and
	// clears the others together.
	void button_action(sys::state& s) override {
		// A button that matched no unit type chooses nothing.
		if(unit_type)
			send_up(parent, s, unit_type_selection{unit_type});
	}
	message_result on_broadcast(sys::state&, typed_payload& payload) override {
		auto const* chosen = payload.get<unit_type_selection>();
		if(!chosen)
			return message_result::unseen;
		// The button's own type is tested too, since a branch without a default type broadcasts an
		// invalid selection that an unmatched button would equal.
		frame = unit_type && chosen->type == unit_type ? 1 : 0;
		return message_result::consumed;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	// The type and, when it cannot be chosen, why: no type of the button's kind, or not unlocked.
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		if(!unit_type) {
			text::add_condition_line(s, contents, "bramo_unit_folder_has_type", false);
			return;
		}
		unit_type_tooltip(s, contents, unit_type);
		if(disabled)
			text::add_condition_line(s, contents, "bramo_unit_type_unlocked", false);
	}
};

class nation_buildable_unit_list : public listbox<buildable_unit_row, buildable_unit_entry>, public naval_flag {
public:
	std::string_view row_definition_name() override {
		return "build_unit_entry_wide";
	}
	void on_update(sys::state& s) override {
		// Without a chosen type the list comes out empty. The window sets branch before it asks
		// for this update.
		items = nation_buildable_units(s, query_up<dcon::unit_type_id>(s, parent), branch == unit_branch::navy);
		update_rows(s);
	}
};

class nation_unit_construction_queue : public listbox<unit_construction_row, unit_construction_entry>, public naval_flag {
public:
	std::string_view row_definition_name() override {
		return "queue_unit_entry";
	}
	void on_update(sys::state& s) override {
		items = nation_unit_queue(s, branch == unit_branch::navy);
		update_rows(s);
	}
};

class cancel_all_units_button : public button, public naval_flag {
public:
	// Takes the branch from the broadcast itself, as the window keeps no pointer to this button as
	// it does for the two lists.
	message_result on_broadcast(sys::state&, typed_payload& payload) override {
		if(payload.holds<dcon::army_id>())
			branch = unit_branch::army;
		else if(payload.holds<dcon::navy_id>())
			branch = unit_branch::navy;
		else
			return message_result::unseen;
		return message_result::consumed;
	}
	void button_action(sys::state& s) override {
		// The queue is gathered anew at the click into its own vector, so posting cancels does not
		// disturb the container being walked.
		for(auto const& e : nation_unit_queue(s, branch == unit_branch::navy))
			post_cancel(s, e);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		fill_cancel_all_tooltip(s, contents);
	}
};

void close_large_window(sys::state& s) {
	// Undoes the opening, which hid both unit lists.
	for(auto const id : { window_id::army_unit_list, window_id::navy_unit_list })
		if(auto* list = window_of(s, id))
			list->set_visible(s, true);
	if(auto* large = window_of(s, window_id::build_unit_view_large))
		large->set_visible(s, false);
}

class build_unit_large_close_button : public button {
public:
	void button_action(sys::state& s) override {
		close_large_window(s);
	}
	void on_update(sys::state& s) override {
		auto const player = s.local_player_nation;
		auto const until = player ? s.container.nation.disarmed_until[player] : sys::date{};
		// An unset date never closes the window, and on the date itself it may stay open. The
		// check runs at updates, so an open window closes at the first one after disarmament
		// begins.
		if(until && s.current_date < until)
			close_large_window(s);
	}
};

// Counts the nation's whole queue of one branch; without a player nation the text is 0.
template<bool Naval>
class units_in_construction_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const player = s.local_player_nation;
		size_t n = 0;
		if(player) {
			if constexpr(Naval)
				n = s.container.province_naval_construction_of_nation(player).size();
			else
				n = s.container.province_land_construction_of_nation(player).size();
		}
		set_text(s, std::to_string(n));
	}
};

class build_unit_large_window : public window {
public:
	dcon::unit_type_id selected_unit_type;
	// Set while the type buttons are made, each match overwriting the one before, so the default
	// is the type matched last for its branch. It stays invalid when no button matched.
	dcon::unit_type_id army_default_unit_type;
	dcon::unit_type_id navy_default_unit_type;
	// Pointers that own nothing, kept to show and hide elements with the branch. A button can
	// stand in both lists when land and naval types share its icon number.
	std::vector<element*> army_elements;
	std::vector<element*> navy_elements;
	nation_buildable_unit_list* list = nullptr;
	nation_unit_construction_queue* queue = nullptr;

	void on_create(sys::state& s) override {
		window::on_create(s);
		set_visible(s, false);
	}
	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override {
		if(n == "cancel_all_units")
			return make_element<cancel_all_units_button>(s, id);
		if(n == "build_army_label")
			return registered(army_elements, make_element<simple_text_element>(s, id));
		if(n == "build_navy_label")
			return registered(navy_elements, make_element<simple_text_element>(s, id));
		if(n == "close")
			return make_element<build_unit_large_close_button>(s, id);
		if(n == "list") {
			auto made = make_element<nation_buildable_unit_list>(s, id);
			made->branch = unit_branch::navy;
			list = made.get();
			return made;
		}
		if(n == "queue") {
			auto made = make_element<nation_unit_construction_queue>(s, id);
			made->branch = unit_branch::navy;
			queue = made.get();
			return made;
		}
		if(n == "external_scroll_slider_list" || n == "external_scroll_slider_queue")
			return make_element<invisible_element>(s, id);
		if(n == "units_being_built_number") {
			// One layout name gives two elements: the land count is added here, the naval one is
			// returned as the child. The pointer is recorded before the move empties land.
			if(auto land = make_element<units_in_construction_text<false>>(s, id)) {
				army_elements.push_back(land.get());
				add_child_to_back(std::move(land));
			}
			return registered(navy_elements, make_element<units_in_construction_text<true>>(s, id));
		}
		if(n.starts_with("unit_folder_"))
			return make_unit_type_button(s, n, id);
		if(n == "military_recruit_bg")
			return make_element<image>(s, id);
		return nullptr;
	}
	message_result on_broadcast(sys::state& s, typed_payload& payload) override {
		bool const army = payload.holds<dcon::army_id>();
		if(!army && !payload.holds<dcon::navy_id>())
			return message_result::unseen;
		// Switching branch drops the earlier choice in favour of the default.
		selected_unit_type = army ? army_default_unit_type : navy_default_unit_type;
		// Hidden before the others are shown, so that a button in both lists ends up visible.
		for(auto* e : army ? navy_elements : army_elements)
			e->set_visible(s, false);
		auto const branch = army ? unit_branch::army : unit_branch::navy;
		if(list)
			list->branch = branch;
		if(queue)
			queue->branch = branch;
		for(auto* e : army ? army_elements : navy_elements)
			e->set_visible(s, true);
		// Type and branch are set above, as the lists read them while updating. The broadcast that
		// follows carries a selection, which this handler passes over, so it does not start itself
		// again.
		refresh_lists(s);
		typed_payload chosen{unit_type_selection{selected_unit_type}};
		(void)dispatch_broadcast(s, chosen);
		return message_result::consumed;
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		if(auto const* mode = payload.get<build_units_mode>()) {
			// Opened: the window covers the military window's unit lists.
			for(auto const id : { window_id::army_unit_list, window_id::navy_unit_list })
				if(auto* unit_list = window_of(s, id))
					unit_list->set_visible(s, false);
			// The ids are empty: only their type tells the branch.
			typed_payload units = mode->naval ? typed_payload{dcon::navy_id{}} : typed_payload{dcon::army_id{}};
			(void)dispatch_broadcast(s, units);
			return message_result::consumed;
		}
		if(auto const* chosen = payload.get<unit_type_selection>()) {
			// Stored before the refresh, since the list asks for it through the answer further
			// down.
			selected_unit_type = chosen->type;
			refresh_lists(s);
			typed_payload again{unit_type_selection{selected_unit_type}};
			(void)dispatch_broadcast(s, again);
			return message_result::consumed;
		}
		if(answer(payload, dcon::unit_type_id(selected_unit_type)))
			return message_result::consumed;
		// The military window answers the player's nation; so does the window when it stands alone.
		if(answer(payload, dcon::nation_id(s.local_player_nation)))
			return message_result::consumed;
		return message_result::unseen;
	}

private:
	static owned_element registered(std::vector<element*>& into, owned_element made) {
		// An element that was not made is not recorded, so the show and hide loops need no null
		// check.
		if(made)
			into.push_back(made.get());
		return made;
	}
	void refresh_lists(sys::state& s) {
		if(list)
			list->dispatch_update(s);
		if(queue)
			queue->dispatch_update(s);
	}
	owned_element make_unit_type_button(sys::state& s, std::string_view n, element_definition_id id) {
		auto made = make_element<unit_type_button>(s, id);
		if(!made)
			return made;
		// With number 0 the loop does not run and the button keeps an invalid type.
		int32_t const icon = unit_folder_number(n);
		auto const& defs = s.military_definitions.unit_definitions;
		// Every unit type with the icon number: the button keeps the last, and is registered per match.
		for(size_t i = 0; icon != 0 && i < defs.size(); ++i) {
			if(defs[i].icon != icon)
				continue;
			auto const u = dcon::unit_type_id::from_index(i);
			made->unit_type = u;
			if(defs[i].is_land) {
				army_default_unit_type = u;
				army_elements.push_back(made.get());
			} else {
				navy_default_unit_type = u;
				navy_elements.push_back(made.get());
			}
		}
		return made;
	}
};

} // namespace

owned_element make_build_unit_large_window(sys::state& s, element_definition_id id) {
	return make_element<build_unit_large_window>(s, id);
}

} // namespace ui
