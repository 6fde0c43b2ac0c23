// The province view's build-units window: in army or navy mode, the unit types that can be raised or
// laid down in the province shown (regiments once per culture of a soldier pop with regiments to
// spare), each with its build button, beside the queue of what is being built there with its cancel
// buttons. Every order is the local player's.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commands/economy.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/units/unit_build_rows.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Gathers what can be built in one province and what is being built there, and posts the cancels;
// the nation-wide window draws on several of the same functions. The window gets its branch as a
// message holding an army or navy id, hands it to the cancel button and both lists, then has the
// lists gather their rows again. The lists ask upward for the province, which the window itself
// does not answer, so it must come from above. Ownership is checked again when a cancel is posted.
int32_t possible_regiments_of(sys::state const& s, dcon::pop_id p) {
	auto const& c = s.container;
	int32_t n = military::regiments_possible_from_pop(s, p);
	n -= int32_t(c.province_land_construction_of_pop(p).size());
	n -= int32_t(c.regiment_source_of_pop(p).size());
	// 3 possible, 1 being built and 3 raised give -1, answered as 0, so callers need only test for
	// more than 0.
	return std::max(n, 0);
}

// Answers the first match in the province's pop order. The type and size tests are those of
// soldier_cultures_of, so each culture from there finds a pop here while the state is unchanged.
dcon::pop_id soldier_pop_of(sys::state const& s, dcon::province_id province, dcon::culture_id culture) {
	auto const& c = s.container;
	auto const soldiers = s.culture_definitions.soldiers;
	for(auto member : c.pop_location_of_province(province)) {
		auto const p = dcon::pop_id(member);
		if(c.pop.culture[p] == culture && c.pop.poptype[p] == soldiers && c.pop.size[p] >= s.defines.pop_min_size_for_regiment)
			return p;
	}
	return {};
}

void soldier_cultures_of(sys::state const& s, dcon::province_id province, std::vector<dcon::culture_id>& out) {
	// Cleared here, so a caller can reuse one vector from province to province.
	out.clear();
	auto const& c = s.container;
	auto const soldiers = s.culture_definitions.soldiers;
	for(auto member : c.pop_location_of_province(province)) {
		auto const p = dcon::pop_id(member);
		if(c.pop.poptype[p] == soldiers && c.pop.size[p] >= s.defines.pop_min_size_for_regiment)
			out.push_back(c.pop.culture[p]);
	}
	// unique drops only neighbours, so equal cultures must be sorted together first: 7, 3, 7
	// becomes 3, 7.
	std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.value < b.value; });
	out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool unit_available(sys::state const& s, dcon::nation_id n, dcon::unit_type_id u) {
	auto const& defs = s.military_definitions.unit_definitions;
	if(!u || size_t(u.index()) >= defs.size())
		return false;
	auto const& active = s.container.nation.active_unit;
	// A type active by its definition is open to every nation; otherwise the nation must have it
	// unlocked. Values start at 1, so one equal to the key count is still inside.
	return defs[size_t(u.index())].active || (n && u.value <= active.key_count() && active.get(n, u));
}

std::vector<buildable_unit_entry> province_buildable_units(sys::state const& s, dcon::province_id province, bool naval) {
	std::vector<buildable_unit_entry> out;
	auto const player = s.local_player_nation;
	if(!province || !player)
		return out;
	auto const& defs = s.military_definitions.unit_definitions;
	// Only a culture with a soldier pop here can give a row: the others are not asked about.
	std::vector<dcon::culture_id> cultures;
	soldier_cultures_of(s, province, cultures);
	for(size_t i = 0; i < defs.size(); ++i) {
		auto const u = dcon::unit_type_id::from_index(i);
		// The second test drops the other branch: land types in navy mode, ships in army mode.
		if(!unit_available(s, player, u) || defs[i].is_land == naval)
			continue;
		if(naval) {
			// A ship needs no pop and no culture, so one yes from the command gives the single row
			// of its type.
			if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{ province, u }))
				out.push_back(buildable_unit_entry{ {}, province, unit_branch::navy, {}, 0, 0, u });
			continue;
		}
		for(auto const culture : cultures) {
			if(!command::can_start_land_unit_construction(s, player,
					command::land_unit_construction_data{ province, culture, u }))
				continue;
			// The command check is per culture, the room per pop: a culture may be allowed and
			// still give no row when its first large enough pop has nothing to spare.
			auto const pop = soldier_pop_of(s, province, culture);
			int32_t const spare = pop ? possible_regiments_of(s, pop) : 0;
			if(spare > 0)
				out.push_back(buildable_unit_entry{ pop, province, unit_branch::army, {}, 0, int16_t(std::min(spare, 32767)), u });
		}
	}
	return out;
}

std::vector<unit_construction_entry> province_unit_queue(sys::state const& s, dcon::province_id province, bool naval) {
	std::vector<unit_construction_entry> out;
	auto const& c = s.container;
	if(naval) {
		// Ships hang on the province itself and are listed whoever builds them; regiments below
		// are found through the player's constructions and the province of their pop.
		if(province)
			for(auto k : c.province_naval_construction_of_province(province))
				out.push_back(unit_construction_entry{ dcon::province_land_construction_id::from_value(1),
					dcon::province_naval_construction_id(k), unit_branch::navy });
		return out;
	}
	if(auto const player = s.local_player_nation) {
		for(auto k : c.province_land_construction_of_nation(player)) {
			// A construction without a pop has no province to compare and is left out.
			auto const pop = c.province_land_construction.pop[k];
			if(pop && c.pop_location.province[pop] == province)
				out.push_back(unit_construction_entry{ dcon::province_land_construction_id(k),
					dcon::province_naval_construction_id::from_value(1), unit_branch::army });
		}
	}
	return out;
}

void post_cancel(sys::state& s, unit_construction_entry const& e) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	if(e.branch == unit_branch::navy) {
		auto const k = e.naval_construction;
		// The id is tested before it is used, and constructions of other nations are passed over,
		// since province_unit_queue may list their ships. The command names province and type, not
		// the id.
		if(k && c.province_naval_construction.nation[k] == player)
			command::post::cancel_naval_unit_construction(s, player, c.province_naval_construction.province[k],
				c.province_naval_construction.type[k]);
	} else {
		auto const k = e.land_construction;
		// Province and culture come from the pop, so without one nothing is posted.
		auto const pop = k ? c.province_land_construction.pop[k] : dcon::pop_id{};
		if(pop && c.province_land_construction.nation[k] == player)
			command::post::cancel_land_unit_construction(s, player, c.pop_location.province[pop], c.pop.culture[pop],
				c.province_land_construction.type[k]);
	}
}

bool is_players_construction(sys::state const& s, unit_construction_entry const& e) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	// Without this, a construction with no nation would match a missing player.
	if(!player)
		return false;
	// branch decides which id to read, as the other one also tests as valid.
	return e.branch == unit_branch::navy ? e.naval_construction && c.province_naval_construction.nation[e.naval_construction] == player
				   : e.land_construction && c.province_land_construction.nation[e.land_construction] == player;
}

namespace {

class province_buildable_unit_list : public listbox<buildable_unit_row, buildable_unit_entry>, public naval_flag {
public:
	std::string_view row_definition_name() override {
		return "build_unit_entry";
	}
	void on_update(sys::state& s) override {
		items = province_buildable_units(s, query_up<dcon::province_id>(s, parent), branch == unit_branch::navy);
		update_rows(s);
	}
};

class province_unit_construction_queue : public listbox<unit_construction_row, unit_construction_entry>, public naval_flag {
public:
	std::string_view row_definition_name() override {
		return "queue_unit_entry";
	}
	void on_update(sys::state& s) override {
		items = province_unit_queue(s, query_up<dcon::province_id>(s, parent), branch == unit_branch::navy);
		update_rows(s);
	}
};

class province_cancel_all_units_button : public button, public naval_flag {
public:
	void button_action(sys::state& s) override {
		// Gathered anew at the click, so orders that came in since the last update are cancelled
		// too.
		for(auto const& e : province_unit_queue(s, query_up<dcon::province_id>(s, parent), branch == unit_branch::navy))
			post_cancel(s, e);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		fill_cancel_all_tooltip(s, contents);
	}
};

class build_unit_close_button : public button {
public:
	void button_action(sys::state& s) override {
		if(auto* w = window_of(s, window_id::build_unit_view))
			w->set_visible(s, false);
	}
	void on_update(sys::state& s) override {
		auto const player = s.local_player_nation;
		auto const until = player ? s.container.nation.disarmed_until[player] : sys::date{};
		// Closes as the button would while the disarmament lasts; on the date itself the window
		// may stay open.
		if(until && s.current_date < until)
			button_action(s);
	}
};

class build_unit_window : public window {
public:
	// These pointers own nothing and stay null until make_child meets their names, so on_message
	// tests them.
	province_cancel_all_units_button* cancel_all = nullptr;
	province_buildable_unit_list* list = nullptr;
	province_unit_construction_queue* queue = nullptr;

	void on_create(sys::state& s) override {
		window::on_create(s);
		set_visible(s, false);
	}
	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override {
		if(n == "cancel_all_units") {
			auto made = make_element<province_cancel_all_units_button>(s, id);
			cancel_all = made.get();
			return made;
		}
		if(n == "close")
			return make_element<build_unit_close_button>(s, id);
		if(n == "list") {
			auto made = make_element<province_buildable_unit_list>(s, id);
			made->branch = unit_branch::navy;
			list = made.get();
			return made;
		}
		if(n == "queue") {
			auto made = make_element<province_unit_construction_queue>(s, id);
			made->branch = unit_branch::navy;
			queue = made.get();
			return made;
		}
		if(n == "province_recruit_bg")
			return make_element<image>(s, id);
		if(n == "external_scroll_slider_list" || n == "external_scroll_slider_queue" || n == "cell_window_list" ||
				n == "cell_window_queue")
			return make_element<invisible_element>(s, id);
		return nullptr;
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		bool const army = payload.holds<dcon::army_id>();
		if(!army && !payload.holds<dcon::navy_id>())
			return message_result::unseen;
		auto const branch = army ? unit_branch::army : unit_branch::navy;
		if(cancel_all)
			cancel_all->branch = branch;
		if(list) {
			// The branch goes in before dispatch_update, because the list reads it in on_update;
			// the other way round it would show the rows of the former branch. The cancel button
			// reads its branch at the click and needs no update.
			list->branch = branch;
			list->dispatch_update(s);
		}
		if(queue) {
			queue->branch = branch;
			queue->dispatch_update(s);
		}
		return message_result::consumed;
	}
};

} // namespace

owned_element make_build_unit_window(sys::state& s, element_definition_id id) {
	return make_element<build_unit_window>(s, id);
}

} // namespace ui
