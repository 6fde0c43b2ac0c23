// The small pieces the province view's panels share: the province's good, its supply limit, the
// flags of those with a core on it, the diplomat button and the railroad's construction progress.
#include <string>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/population/population_messages.hpp"
#include "gui/windows/production/production_messages.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "commands/economy.hpp"
#include "descriptions/explanations/goods_income.hpp"
#include "text/lines.hpp"
#include "gui/elements/diplomacy_selection.hpp"

namespace ui {

namespace {

// The lookup climbs from the element handed in, so callers pass their parent and take the province
// from whatever stands above them. The result is null when nothing above has one, and each caller
// handles that case.
dcon::province_id province_of(sys::state& s, element* from) {
	return query_up<dcon::province_id>(s, from);
}

// The icon number itself is the frame: the goods' strip starts at no good.
class province_rgo_icon : public image {
public:
	bool income_tooltip = false; // the statistics panel's: what the RGO produces and earns
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		auto const k = p ? s.container.province.rgo[p] : dcon::commodity_id{};
		// No one is subtracted here, unlike the one-based icon numbers of modifiers and focuses:
		// icon 5 shows frame 5, and frame 0 stands for both no province and no good.
		frame = k ? int32_t(s.container.commodity.icon[k]) : 0;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = province_of(s, parent);
		// The flag picks one of two tooltips. In income mode a missing province leaves the tooltip
		// empty, and the good's bare name is never used as a fallback.
		if(income_tooltip) {
			if(p)
				province_goods_income_description(s, contents, p);
			return;
		}
		if(auto const k = p ? s.container.province.rgo[p] : dcon::commodity_id{})
			text::add_line(s, contents, s.container.commodity.name[k]);
	}
};

class province_supply_limit_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		// The limit is worked out for the local player's nation, whoever owns the province, so the
		// same province can read differently for another player.
		set_text(s, p ? std::to_string(military::supply_limit_in_province(s, s.local_player_nation, p)) : std::string{});
	}
};

class province_core_flags : public overlapping_flags_box {
public:
	void on_update(sys::state& s) override {
		populate(s);
	}
	void populate(sys::state& s) override {
		// The list is emptied before the province is looked up, so losing the province leaves an
		// empty row and not the flags of the last one.
		contents.clear();
		auto const& c = s.container;
		if(auto const p = province_of(s, parent))
			for(auto k : c.core_of_province(p))
				contents.push_back(c.core.identity[k]);
		update_subelements(s);
	}
};

void send_diplomat(sys::state& s, element& self) {
	// The nation comes from the elements above the button, not from the province's ownership
	// record. Without one the press does nothing.
	if(auto const owner = query_up<dcon::nation_id>(s, self.parent))
		(void)open_window_with(s, window_id::diplomacy, diplomacy_select_nation{owner});
}

// Opens the population window on the province's pops.
void open_popscreen(sys::state& s, element& self) {
	auto const p = province_of(s, self.parent);
	auto* w = window_of(s, window_id::population);
	// A population window that is already on screen is reused. It is opened only when absent or
	// hidden, and this has to come before the broadcast, which needs a window to be sent through.
	if(!w || !w->is_visible())
		w = open_window(s, window_id::population);
	if(!w || !p)
		return;
	// The id travels as its raw value beside a tag saying it is a province, since the number alone
	// would not tell the receiver what kind of place it names.
	typed_payload location{pop_left_side_data{uint16_t(p.value), pop_left_side_data::province}};
	(void)w->dispatch_broadcast(s, location);
}
void open_popscreen_tooltip(sys::state& s, element& self, text::multi_column_layout& contents) {
	if(auto const p = province_of(s, self.parent))
		text::add_line_with_variable(s, contents, "pw_open_popscreen", text::variable::loc,
			text::substitution{s.container.province.name[p]});
}

// The investment button opens the production window's investment in the province's state; usable
// when the player may build some factory there.
dcon::state_instance_id invested_state(sys::state& s, element& self) {
	auto const p = province_of(s, self.parent);
	// The state is null both without a province and for a province that belongs to no state; the
	// two callers below treat these alike.
	return p ? dcon::state_instance_id(s.container.province.state_membership[p]) : dcon::state_instance_id{};
}
bool can_invest_in_factory(sys::state& s, element& self) {
	auto const st = invested_state(s, self);
	bool disabled = true;
	auto const& c = s.container;
	// The search ends at the first factory type the player may build. If type 0 is refused and
	// type 1 allowed, disabled turns false at i = 1 and later types are not asked. Without a state
	// the body never runs, disabled keeps its starting true and the button is unusable.
	for(uint32_t i = 0; st && disabled && i < c.factory_type_size(); ++i)
		disabled = !command::can_begin_factory_building_construction(s, s.local_player_nation,
			command::factory_building_data{st, dcon::factory_type_id::from_index(int32_t(i)), 0});
	return !disabled;
}
void invest_in_factory(sys::state& s, element& self) {
	if(auto const st = invested_state(s, self))
		(void)open_window_with(s, window_id::production, production_at_state{st});
}

bool railroad_under_construction(sys::state const& s, dcon::province_id p) {
	auto const& c = s.container;
	if(!p)
		return false;
	// A province can have several constructions at once, so the walk goes on past other building
	// types until it meets a railroad. The stored type is a plain byte, hence the cast of the
	// enumerator.
	for(auto k : c.province_building_construction_of_province(p))
		if(c.province_building_construction.type[k] == uint8_t(economy::province_building_type::railroad))
			return true;
	return false;
}

class province_railroad_progress_bar : public progress_bar {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		// The bar reads the railroad's progress without checking that one is being built; the
		// window around it decides whether the bar is seen.
		progress = p ? economy::province_building_construction_progress(s, p, economy::province_building_type::railroad).progress
					 : 0.0f;
	}
};

// Drawn, with its bar, only while a railroad is being built in the province; never takes the mouse.
class province_railroad_progress_window : public window {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		static constexpr child_row<province_railroad_progress_window> rows[] = {
			{"building_progress", &child_of<province_railroad_progress_window, province_railroad_progress_bar>},
		};
		// Two rows with the same name stop the build here, so a name can stand for one child only.
		static_assert(child_names_unique(rows));
		return make_child_from<province_railroad_progress_window>(rows, *this, s, name, id);
	}
	void dispatch_render(sys::state& s, int32_t x, int32_t y) override {
		// The test guards the dispatch and not just the window's own drawing, because the dispatch
		// is what reaches the bar inside.
		if(railroad_under_construction(s, province_of(s, parent)))
			window::dispatch_render(s, x, y);
	}
	message_result test_mouse(sys::state&, int32_t, int32_t, mouse_probe) override {
		return message_result::unseen;
	}
};

} // namespace

owned_element make_province_goods_income_icon(sys::state& s, element_definition_id id) {
	auto made = make_element<province_rgo_icon>(s, id);
	// The flag is set after the element is made because the factory takes only the state and the
	// definition. A failed creation is passed on as null.
	if(made)
		made->income_tooltip = true;
	return made;
}

owned_element make_province_element(sys::state& s, std::string_view name, element_definition_id id) {
	if(name == "goods_type")
		return make_element<province_rgo_icon>(s, id);
	if(name == "supply_limit")
		return make_element<province_supply_limit_text>(s, id);
	if(name == "core_icons")
		return make_element<province_core_flags>(s, id);
	if(name == "send_diplomat")
		return make_action_button<send_diplomat>(s, id);
	// The second argument is the usability test, which this button does without; the invest button
	// below passes can_invest_in_factory in that place.
	if(name == "open_popscreen")
		return make_action_button<open_popscreen, nullptr, open_popscreen_tooltip>(s, id);
	if(name == "invest_factory_button")
		return make_action_button<invest_in_factory, can_invest_in_factory>(s, id);
	if(name == "infra_progress_win")
		return make_element<province_railroad_progress_window>(s, id);
	// Null means the name is not one of these pieces, which lets a panel's make_child go on to its
	// next maker.
	return nullptr;
}

} // namespace ui
