// The province view's panel for a province of another nation: who owns it and how that nation
// stands, the province's people and buildings, and the railroad the player may invest in there.
#include <string>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/child_table.hpp"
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

// The name shown is that of the nation the base class finds above the text, and a null nation
// gives an empty string.
class owner_name_text : public nation_value_text {
public:
	std::string value_text(sys::state& s, dcon::nation_id n) override {
		return n ? text::key_to_plain_string(s, text::get_name(s, n)) : std::string{};
	}
};

class province_other_window : public window {
public:
	// These are borrowed pointers to children the window owns, filled in by the kept_child rows as
	// the layout is built. Any of them stays null when the layout lacks that child.
	element* flag = nullptr;
	element* workforce_chart = nullptr;
	element* ideology_chart = nullptr;
	element* culture_chart = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_other_window;
		// Most children follow their own updates and need only a type. The flag and the three
		// charts are also kept by pointer so that on_update can refresh them itself.
		static constexpr child_row<w> rows[] = {
			{"country_name", &child_of<w, owner_name_text>},
			{"country_flag", &kept_child<w, nation_flag_button, &w::flag>},
			{"country_gov", &child_of<w, nation_government_text>},
			{"country_party", &child_of<w, nation_ruling_party_text>},
			{"country_prestige", &child_of<w, nation_prestige_text>},
			{"country_economic", &child_of<w, nation_industry_score_text>},
			{"country_military", &child_of<w, nation_military_score_text>},
			{"country_total", &child_of<w, nation_total_score_text>},
			{"selected_prestige_rank", &child_of<w, nation_prestige_rank_text>},
			{"selected_industry_rank", &child_of<w, nation_industry_rank_text>},
			{"selected_military_rank", &child_of<w, nation_military_rank_text>},
			{"selected_total_rank", &child_of<w, nation_overall_rank_text>},
			{"country_status", &child_of<w, nation_status_text>},
			{"country_flag_overlay", &child_of<w, nation_status_icon>},
			{"total_population", &child_of<w, province_population_text>},
			{"puppet_label", &child_of<w, nation_overlord_text>},
			{"sphere_label", &child_of<w, nation_sphere_label_text>},
			{"selected_military_icon", &child_of<w, nation_mobilized_icon>},
			{"our_relation", &child_of<w, nation_opinion_text>},
			{"workforce_chart", &kept_child<w, province_workforce_piechart, &w::workforce_chart>},
			{"ideology_chart", &kept_child<w, province_ideology_piechart, &w::ideology_chart>},
			{"culture_chart", &kept_child<w, province_culture_piechart, &w::culture_chart>},
			{"invest_build_infra", &made_by<w, &make_railroad_expand_button>},
			{"sphere_targets", &child_of<w, overlapping_sphere_flags>},
			{"puppet_targets", &child_of<w, overlapping_puppet_flags>},
			{"allied_targets", &child_of<w, overlapping_ally_flags>},
			{"war_targets", &child_of<w, overlapping_enemy_flags>},
		};
		static_assert(child_names_unique(rows));
		// The makers are tried in turn and the first to return an element wins, so a name in the
		// table above takes precedence over the same name in a shared maker. The last maker's
		// result is returned as it is, null included.
		if(auto made = make_child_from<w>(rows, *this, s, name, id))
			return made;
		if(auto made = make_rally_point_child(s, name, id))
			return made;
		if(auto made = make_province_element(s, name, id))
			return made;
		return make_foreign_level_icon(s, name, id);
	}
	void on_update(sys::state& s) override {
		auto const owner = query_up<dcon::nation_id>(s, parent);
		// The panel is for foreign provinces only: an unowned province and one of the player's own
		// both hide it, and the early return then skips the refresh of the flag and charts.
		bool const shown = owner && owner != s.local_player_nation;
		if(!shown) {
			if(is_visible())
				set_visible(s, false);
			return;
		}
		// The flag and charts are updated before the panel is made visible, so that it does not
		// come up with the previous province's flag and figures.
		for(auto* e : { flag, workforce_chart, ideology_chart, culture_chart })
			if(e)
				e->dispatch_update(s);
		// As with hiding above, the call is made only on a real change; moving from one foreign
		// province to another leaves the panel open and just refreshes it.
		if(!is_visible())
			set_visible(s, true);
	}
};

} // namespace

owned_element make_province_other_panel(sys::state& s, element_definition_id id) {
	return make_element<province_other_window>(s, id);
}

} // namespace ui
