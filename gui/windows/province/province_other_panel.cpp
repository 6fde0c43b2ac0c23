// The province view's panel for a province of another nation: who owns it and how that nation
// stands, the province's people and buildings, and the railroad the player may invest in there.
#include <string>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/province_values.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

class owner_name_text : public nation_value_text {
public:
	std::string value_text(sys::state& s, dcon::nation_id n) override {
		return n ? text::key_to_plain_string(s, text::get_name(s, n)) : std::string{};
	}
};

class province_other_window : public window {
public:
	element* flag = nullptr;
	element* workforce_chart = nullptr;
	element* ideology_chart = nullptr;
	element* culture_chart = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		if(name == "country_name")
			return make_element<owner_name_text>(s, id);
		if(name == "country_flag")
			return kept(flag, make_element<nation_flag_button>(s, id));
		if(name == "country_gov")
			return make_element<nation_government_text>(s, id);
		if(name == "country_party")
			return make_element<nation_ruling_party_text>(s, id);
		if(name == "country_prestige")
			return make_element<nation_prestige_text>(s, id);
		if(name == "country_economic")
			return make_element<nation_industry_score_text>(s, id);
		if(name == "country_military")
			return make_element<nation_military_score_text>(s, id);
		if(name == "country_total")
			return make_element<nation_total_score_text>(s, id);
		if(name == "selected_prestige_rank")
			return make_element<nation_prestige_rank_text>(s, id);
		if(name == "selected_industry_rank")
			return make_element<nation_industry_rank_text>(s, id);
		if(name == "selected_military_rank")
			return make_element<nation_military_rank_text>(s, id);
		if(name == "selected_total_rank")
			return make_element<nation_overall_rank_text>(s, id);
		if(name == "country_status")
			return make_element<nation_status_text>(s, id);
		if(name == "country_flag_overlay")
			return make_element<nation_status_icon>(s, id);
		if(name == "total_population")
			return make_element<province_population_text>(s, id);
		if(name == "puppet_label")
			return make_element<nation_overlord_text>(s, id);
		if(name == "sphere_label")
			return make_element<nation_sphere_label_text>(s, id);
		if(name == "selected_military_icon")
			return make_element<nation_mobilized_icon>(s, id);
		if(name == "our_relation")
			return make_element<nation_opinion_text>(s, id);
		if(name == "workforce_chart")
			return kept(workforce_chart, make_element<province_workforce_piechart>(s, id));
		if(name == "ideology_chart")
			return kept(ideology_chart, make_element<province_ideology_piechart>(s, id));
		if(name == "culture_chart")
			return kept(culture_chart, make_element<province_culture_piechart>(s, id));
		if(name == "invest_build_infra")
			return make_railroad_expand_button(s, id);
		if(name == "sphere_targets")
			return make_element<overlapping_sphere_flags>(s, id);
		if(name == "puppet_targets")
			return make_element<overlapping_puppet_flags>(s, id);
		if(name == "allied_targets")
			return make_element<overlapping_ally_flags>(s, id);
		if(name == "war_targets")
			return make_element<overlapping_enemy_flags>(s, id);
		if(name == "rallypoint_checkbox")
			return make_land_rally_button(s, id);
		if(name == "rallypoint_checkbox_naval")
			return make_naval_rally_button(s, id);
		if(name == "rallypoint_merge_checkbox" || name == "rallypoint_merge_checkbox_naval" ||
				name == "rallypoint_merge_icon_naval" || name == "rallypoint_merge_icon")
			return make_element<invisible_element>(s, id);
		if(auto made = make_province_element(s, name, id))
			return made;
		return make_foreign_level_icon(s, name, id);
	}
	void on_update(sys::state& s) override {
		auto const owner = query_up<dcon::nation_id>(s, parent);
		bool const shown = owner && owner != s.local_player_nation;
		if(!shown) {
			if(is_visible())
				set_visible(s, false);
			return;
		}
		for(auto* e : { flag, workforce_chart, ideology_chart, culture_chart })
			if(e)
				e->dispatch_update(s);
		if(!is_visible())
			set_visible(s, true);
	}

private:
	template<typename T>
	static owned_element kept(element*& member, std::unique_ptr<T> made) {
		member = made.get();
		return made;
	}
};

} // namespace

owned_element make_province_other_panel(sys::state& s, element_definition_id id) {
	return make_element<province_other_window>(s, id);
}

} // namespace ui
