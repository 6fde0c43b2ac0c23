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
#include "gui/templates/listbox.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

int32_t possible_regiments_of(sys::state const& s, dcon::pop_id p) {
	auto const& c = s.container;
	int32_t n = military::regiments_possible_from_pop(s, p);
	n -= int32_t(c.province_land_construction_of_pop(p).size());
	n -= int32_t(c.regiment_source_of_pop(p).size());
	return std::max(n, 0);
}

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

bool unit_available(sys::state const& s, dcon::nation_id n, dcon::unit_type_id u) {
	auto const& defs = s.military_definitions.unit_definitions;
	if(!u || size_t(u.index()) >= defs.size())
		return false;
	auto const& active = s.container.nation.active_unit;
	return defs[size_t(u.index())].active || (n && u.value <= active.key_count() && active.get(n, u));
}

std::vector<buildable_unit_entry> province_buildable_units(sys::state const& s, dcon::province_id province, bool naval) {
	std::vector<buildable_unit_entry> out;
	auto const player = s.local_player_nation;
	if(!province || !player)
		return out;
	auto const& defs = s.military_definitions.unit_definitions;
	uint32_t const cultures = s.container.culture_size();
	for(size_t i = 0; i < defs.size(); ++i) {
		auto const u = dcon::unit_type_id(uint8_t(i + 1));
		if(!unit_available(s, player, u) || defs[i].is_land == naval)
			continue;
		if(naval) {
			if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{ province, u }))
				out.push_back(buildable_unit_entry{ {}, province, 1, {}, 0, 0, u });
			continue;
		}
		for(uint32_t k = 1; k <= cultures; ++k) {
			auto const culture = dcon::culture_id(uint16_t(k));
			if(!command::can_start_land_unit_construction(s, player,
					command::land_unit_construction_data{ province, culture, u }))
				continue;
			auto const pop = soldier_pop_of(s, province, culture);
			int32_t const spare = pop ? possible_regiments_of(s, pop) : 0;
			if(spare > 0)
				out.push_back(buildable_unit_entry{ pop, province, 0, {}, 0, int16_t(std::min(spare, 32767)), u });
		}
	}
	return out;
}

std::vector<unit_construction_entry> province_unit_queue(sys::state const& s, dcon::province_id province, bool naval) {
	std::vector<unit_construction_entry> out;
	auto const& c = s.container;
	if(naval) {
		if(province)
			for(auto k : c.province_naval_construction_of_province(province))
				out.push_back(unit_construction_entry{ dcon::province_land_construction_id(uint16_t(1)),
					dcon::province_naval_construction_id(k), 1 });
		return out;
	}
	if(auto const player = s.local_player_nation) {
		for(auto k : c.province_land_construction_of_nation(player)) {
			auto const pop = c.province_land_construction.pop[k];
			if(pop && c.pop_location.province[pop] == province)
				out.push_back(unit_construction_entry{ dcon::province_land_construction_id(k),
					dcon::province_naval_construction_id(uint16_t(1)), 0 });
		}
	}
	return out;
}

void post_cancel(sys::state& s, unit_construction_entry const& e) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	if(e.naval) {
		auto const k = e.naval_construction;
		if(k && c.province_naval_construction.nation[k] == player)
			command::post::cancel_naval_unit_construction(s, player, c.province_naval_construction.province[k],
				c.province_naval_construction.type[k]);
	} else {
		auto const k = e.land_construction;
		auto const pop = k ? c.province_land_construction.pop[k] : dcon::pop_id{};
		if(pop && c.province_land_construction.nation[k] == player)
			command::post::cancel_land_unit_construction(s, player, c.pop_location.province[pop], c.pop.culture[pop],
				c.province_land_construction.type[k]);
	}
}

bool is_players_construction(sys::state const& s, unit_construction_entry const& e) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	if(!player)
		return false;
	return e.naval ? e.naval_construction && c.province_naval_construction.nation[e.naval_construction] == player
				   : e.land_construction && c.province_land_construction.nation[e.land_construction] == player;
}

namespace {

std::string unit_name(sys::state const& s, dcon::unit_type_id u) {
	auto const& defs = s.military_definitions.unit_definitions;
	return u && size_t(u.index()) < defs.size() ? text::key_to_plain_string(s, defs[size_t(u.index())].name) : std::string{};
}
int32_t icon_frame(sys::state const& s, dcon::unit_type_id u) {
	auto const& defs = s.military_definitions.unit_definitions;
	return u && size_t(u.index()) < defs.size() ? std::max(defs[size_t(u.index())].icon - 1, 0) : 0;
}

// Something that takes its naval flag from its window.
struct naval_flag {
	uint8_t naval = 0;
};

class unit_build_button : public button, public naval_flag {
public:
	void button_action(sys::state& s) override {
		auto const entry = query_up<buildable_unit_entry>(s, parent);
		auto const u = entry.unit_type ? entry.unit_type : query_up<dcon::unit_type_id>(s, parent);
		auto const province = query_up<dcon::province_id>(s, parent);
		// The player's orders only, whoever owns what the window shows.
		auto const player = s.local_player_nation;
		if(!u || !province || !player)
			return;
		if(naval) {
			if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{ province, u }))
				command::post::start_naval_unit_construction(s, player, province, u);
			return;
		}
		auto const culture = query_up<dcon::culture_id>(s, parent);
		if(command::can_start_land_unit_construction(s, player, command::land_unit_construction_data{ province, culture, u }))
			command::post::start_land_unit_construction(s, player, province, culture, u);
	}
};

class buildable_unit_row : public window {
public:
	buildable_unit_entry entry;
	unit_build_button* build_button = nullptr;
	simple_text* name = nullptr;
	image* unit_strip = nullptr;
	simple_text* province = nullptr;

	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override {
		if(n == "build_button") {
			auto made = make_element<unit_build_button>(s, id);
			made->set_button_text(s, "");
			build_button = made.get();
			return made;
		}
		if(n == "name")
			return kept(name, make_element<simple_text_element>(s, id));
		if(n == "unit_strip")
			return kept(unit_strip, make_element<image>(s, id));
		if(n == "province")
			return kept(province, make_element<simple_text_element>(s, id));
		return nullptr;
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		auto const& c = s.container;
		if(auto const* fresh = payload.get<new_row_content<buildable_unit_entry>>()) {
			entry = fresh->item;
			dispatch_update(s);
			return message_result::consumed;
		}
		if(payload.holds<buildable_unit_entry>()) {
			payload.assign<buildable_unit_entry>(buildable_unit_entry(entry));
			return message_result::consumed;
		}
		if(payload.holds<dcon::culture_id>()) {
			payload.assign<dcon::culture_id>(entry.pop ? dcon::culture_id(c.pop.culture[entry.pop]) : dcon::culture_id{});
			return message_result::consumed;
		}
		if(payload.holds<dcon::province_id>()) {
			payload.assign<dcon::province_id>(dcon::province_id(entry.province));
			return message_result::consumed;
		}
		if(payload.holds<dcon::modifier_id>()) {
			payload.assign<dcon::modifier_id>(dcon::modifier_id(entry.continent));
			return message_result::consumed;
		}
		return message_result::unseen;
	}
	void on_update(sys::state& s) override {
		auto const u = entry.unit_type ? entry.unit_type : query_up<dcon::unit_type_id>(s, parent);
		if(!u)
			return;
		auto const& c = s.container;
		if(unit_strip)
			unit_strip->frame = icon_frame(s, u);
		if(province)
			province->set_text(s, entry.province ? text::key_to_plain_string(s, c.province.name[entry.province]) : std::string{});
		if(build_button) {
			build_button->naval = entry.naval;
			build_button->frame = entry.naval ? 1 : 0;
		}
		if(name) {
			if(entry.naval || !entry.pop) {
				name->set_text(s, unit_name(s, u));
			} else {
				std::string prefix = entry.possible_regiments >= 2 ? "(" + std::to_string(entry.possible_regiments) + ") " : "";
				name->set_text(s, prefix + text::key_to_plain_string(s, c.culture.name[c.pop.culture[entry.pop]]) + " " +
					unit_name(s, u));
			}
		}
	}

private:
	template<typename T>
	static owned_element kept(T*& member, std::unique_ptr<T> made) {
		member = made.get();
		return made;
	}
	template<typename T, typename U>
	static owned_element kept(T*& member, std::unique_ptr<U> made) {
		member = made.get();
		return made;
	}
};

class province_buildable_unit_list : public listbox<buildable_unit_row, buildable_unit_entry>, public naval_flag {
public:
	std::string_view row_definition_name() override {
		return "build_unit_entry";
	}
	void on_update(sys::state& s) override {
		items = province_buildable_units(s, query_up<dcon::province_id>(s, parent), naval != 0);
		update_rows(s);
	}
};

class cancel_unit_construction_button : public button, public naval_flag {
public:
	void on_update(sys::state& s) override {
		// Another nation's construction is shown but not the player's to cancel.
		disabled = !is_players_construction(s, query_up<unit_construction_entry>(s, parent));
	}
	void button_action(sys::state& s) override {
		post_cancel(s, query_up<unit_construction_entry>(s, parent));
	}
};

class unit_construction_row : public listbox_row<unit_construction_entry> {
public:
	cancel_unit_construction_button* cancel_button = nullptr;
	image* unit_strip = nullptr;
	simple_text* name = nullptr;

	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override {
		if(n == "button")
			return make_element<invisible_element>(s, id);
		if(n == "button2") {
			auto made = make_element<cancel_unit_construction_button>(s, id);
			made->set_button_text(s, "");
			cancel_button = made.get();
			return made;
		}
		if(n == "unit_strip") {
			auto made = make_element<image>(s, id);
			unit_strip = made.get();
			return made;
		}
		if(n == "name") {
			auto made = make_element<simple_text_element>(s, id);
			name = made.get();
			return made;
		}
		return nullptr;
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		if(payload.holds<dcon::province_id>()) {
			payload.assign<dcon::province_id>(province_of(s));
			return message_result::consumed;
		}
		if(payload.holds<dcon::modifier_id>()) {
			auto const p = province_of(s);
			payload.assign<dcon::modifier_id>(p ? dcon::modifier_id(s.container.province.continent[p]) : dcon::modifier_id{});
			return message_result::consumed;
		}
		return listbox_row<unit_construction_entry>::on_message(s, payload);
	}
	void on_update(sys::state& s) override {
		auto const& c = s.container;
		dcon::unit_type_id u;
		std::string text;
		if(content.naval) {
			u = content.naval_construction ? c.province_naval_construction.type[content.naval_construction] : dcon::unit_type_id{};
			text = unit_name(s, u);
		} else {
			u = content.land_construction ? c.province_land_construction.type[content.land_construction] : dcon::unit_type_id{};
			auto const pop = content.land_construction ? c.province_land_construction.pop[content.land_construction] : dcon::pop_id{};
			text = (pop ? text::key_to_plain_string(s, c.culture.name[c.pop.culture[pop]]) + " " : std::string{}) + unit_name(s, u);
		}
		if(!u)
			return;
		if(unit_strip)
			unit_strip->frame = icon_frame(s, u);
		if(name)
			name->set_text(s, text);
		if(cancel_button)
			cancel_button->naval = content.naval;
	}

private:
	dcon::province_id province_of(sys::state const& s) const {
		auto const& c = s.container;
		if(content.naval)
			return content.naval_construction ? c.province_naval_construction.province[content.naval_construction] : dcon::province_id{};
		auto const pop = content.land_construction ? c.province_land_construction.pop[content.land_construction] : dcon::pop_id{};
		return pop ? dcon::province_id(c.pop_location.province[pop]) : dcon::province_id{};
	}
};

class province_unit_construction_queue : public listbox<unit_construction_row, unit_construction_entry>, public naval_flag {
public:
	std::string_view row_definition_name() override {
		return "queue_unit_entry";
	}
	void on_update(sys::state& s) override {
		items = province_unit_queue(s, query_up<dcon::province_id>(s, parent), naval != 0);
		update_rows(s);
	}
};

class province_cancel_all_units_button : public button, public naval_flag {
public:
	void button_action(sys::state& s) override {
		for(auto const& e : province_unit_queue(s, query_up<dcon::province_id>(s, parent), naval != 0))
			post_cancel(s, e);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(s, contents, "mil_construction_cancel_all");
	}
};

class build_unit_close_button : public button {
public:
	void button_action(sys::state& s) override {
		if(auto* w = s.ui_data.build_unit_view)
			w->set_visible(s, false);
	}
	void on_update(sys::state& s) override {
		auto const player = s.local_player_nation;
		auto const until = player ? s.container.nation.disarmed_until[player] : sys::date{};
		if(until && s.current_date < until)
			button_action(s);
	}
};

class build_unit_window : public window {
public:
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
			made->naval = 1;
			list = made.get();
			return made;
		}
		if(n == "queue") {
			auto made = make_element<province_unit_construction_queue>(s, id);
			made->naval = 1;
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
		uint8_t const naval = army ? 0 : 1;
		if(cancel_all)
			cancel_all->naval = naval;
		if(list) {
			list->naval = naval;
			list->dispatch_update(s);
		}
		if(queue) {
			queue->naval = naval;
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
