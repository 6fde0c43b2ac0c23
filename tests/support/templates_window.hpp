// The window the templates' end-to-end test and benchmark make from the fixture's templates file:
// a list of every nation by name ("test_list", rows "test_list_entry" with a "name" text) and the
// culture chart ("culture_chart") of the province the window answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "text/layout.hpp"
#include "text/names.hpp"

namespace test_support::templates {

inline std::string nation_name(sys::state& s, dcon::nation_id n) {
	return n ? text::key_to_plain_string(s, text::get_name(s, n)) : std::string();
}

struct nation_name_label : ui::nation_value_text {
	std::string value_text(sys::state& s, dcon::nation_id n) override {
		return nation_name(s, n);
	}
};

struct nation_row : ui::listbox_row<dcon::nation_id> {
	nation_name_label* label = nullptr;
	ui::owned_element make_child(sys::state& s, std::string_view name, ui::element_definition_id id) override {
		if(name != "name")
			return nullptr;
		auto made = ui::make_element<nation_name_label>(s, id);
		label = made.get();
		return made;
	}
};

// Every nation, in id order.
struct nation_list : ui::listbox<nation_row, dcon::nation_id> {
	std::string_view row_definition_name() override {
		return "test_list_entry";
	}
	void on_update(sys::state& s) override {
		items.clear();
		for(uint32_t i = 0; i < s.container.nation_size(); ++i)
			items.push_back(dcon::nation_id(uint16_t(i + 1)));
		update_rows(s);
	}
	std::vector<std::string> shown() const {
		std::vector<std::string> r;
		for(auto* row : rows)
			if(row->is_visible() && row->label)
				r.push_back(row->label->text);
		return r;
	}
};

// The window: answers its children's question of the province with the one it shows.
struct templates_window : ui::window {
	dcon::province_id province;
	nation_list* list = nullptr;
	ui::province_culture_piechart* chart = nullptr;

	ui::owned_element make_child(sys::state& s, std::string_view name, ui::element_definition_id id) override {
		if(name == "test_list") {
			auto made = ui::make_element<nation_list>(s, id);
			list = made.get();
			return made;
		}
		if(name == "culture_chart") {
			auto made = ui::make_element<ui::province_culture_piechart>(s, id);
			chart = made.get();
			return made;
		}
		return nullptr;
	}
	ui::message_result on_message(sys::state&, ui::typed_payload& payload) override {
		if(payload.holds<dcon::province_id>()) {
			payload.assign<dcon::province_id>(dcon::province_id(province));
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

} // namespace test_support::templates
