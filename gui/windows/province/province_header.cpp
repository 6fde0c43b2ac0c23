// The province view's header: the province's and its state's names, the terrain picture, the siege
// under way, the administrative efficiency, the colony upgrade, and the button that moves the
// player's capital here with every condition of the move in its tooltip.
#include <string_view>

#include "commands/province_commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/province_header_values.hpp"
#include "gui/values/province_values.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "queries/nation_queries.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

class province_name_text : public province_value_text {
public:
	std::string value_text(sys::state& s, dcon::province_id p) override {
		return p ? text::key_to_plain_string(s, s.container.province.name[p]) : std::string{};
	}
};

} // namespace

// The conditions of moving nation n's capital to p, in the order the tooltip lists them.
std::array<bool, move_capital_condition_count> move_capital_conditions(sys::state const& s, dcon::nation_id n,
		dcon::province_id p) {
	std::array<bool, move_capital_condition_count> met{};
	if(!n || !p)
		return met;
	auto const& c = s.container;
	auto const capital = c.nation.capital[n];
	met[0] = s.crisis_state.type == 0;
	met[1] = !c.nation.is_at_war.get(n);
	met[2] = p != capital;
	met[3] = !c.province.is_colonial.get(p);
	// Without a capital the tests against it have nothing to fail on.
	met[4] = !capital || c.province.continent[p] == c.province.continent[capital];
	met[5] = nations::nation_accepts_culture(s, n, c.province.dominant_culture[p]);
	met[6] = !(c.province.siege_progress[p] > 0.0f);
	met[7] = !capital || !(c.province.siege_progress[capital] > 0.0f);
	met[8] = c.province_ownership.nation[p] == n;
	met[9] = c.province_control.nation[p] == n;
	met[10] = c.province.is_owner_core.get(p);
	return met;
}

namespace {

class move_capital_button : public button {
public:
	void on_update(sys::state& s) override {
		disabled = !command::can_move_capital(s, s.local_player_nation, command::province_data{ province(s) });
	}
	void button_action(sys::state& s) override {
		auto const p = province(s);
		if(command::can_move_capital(s, s.local_player_nation, command::province_data{ p }))
			command::post::move_capital(s, s.local_player_nation, p);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		static constexpr std::string_view keys[] = { "bramo_mvcap_2", "bramo_mvcap_3", "bramo_mvcap_4", "bramo_mvcap_5",
			"bramo_mvcap_6", "bramo_mvcap_7", "bramo_mvcap_8", "bramo_mvcap_9", "bramo_mvcap_10", "bramo_mvcap_11",
			"bramo_mvcap_12" };
		auto const met = move_capital_conditions(s, s.local_player_nation, province(s));
		text::add_key_name_line(s, contents, "bramo_mvcap_1");
		for(size_t i = 0; i < met.size(); ++i)
			text::add_condition_line(s, contents, keys[i], met[i]);
	}

private:
	dcon::province_id province(sys::state& s) {
		return query_up<dcon::province_id>(s, parent);
	}
};

class province_view_header : public window {
public:
	element* colony_button = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		if(name == "state_name")
			return make_element<province_state_text>(s, id);
		if(name == "province_name")
			return make_element<province_name_text>(s, id);
		if(name == "prov_terrain")
			return make_element<province_terrain_image>(s, id);
		if(name == "occupation_progress")
			return make_element<province_occupation_progress_bar>(s, id);
		if(name == "admin_efficiency")
			return make_element<state_admin_efficiency_text>(s, id);
		if(name == "bramo_move_capital")
			return make_element<move_capital_button>(s, id);
		if(name == "colony_button") {
			auto made = make_element<colony_upgrade_button>(s, id);
			colony_button = made.get();
			return made;
		}
		return nullptr;
	}
	void on_update(sys::state& s) override {
		auto const p = query_up<dcon::province_id>(s, parent);
		bool const colonial = p && s.container.province.is_colonial.get(p);
		if(colony_button && colony_button->is_visible() != colonial)
			colony_button->set_visible(s, colonial);
	}
};

} // namespace

owned_element make_province_view_header(sys::state& s, element_definition_id id) {
	return make_element<province_view_header>(s, id);
}

} // namespace ui
