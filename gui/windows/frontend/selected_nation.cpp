// The front end's panel of the chosen nation.
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

class chosen_nation_name_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		// An id past the nation table's current size is treated like the null id and gives an
		// empty text, so the name is looked up for existing nations alone.
		if(!n || uint32_t(n.index()) >= state.container.nation_size())
			return std::string();
		return text::key_to_plain_string(state, text::get_name(state, n));
	}
};

using nation_culture_piechart = demographic_piechart<dcon::nation_id, dcon::culture_id>;
using nation_pop_type_piechart = demographic_piechart<dcon::nation_id, dcon::pop_type_id>;

// The offsets are template arguments, so moved_child<T, 20, -7> is the address of its own function
// and fits the table beside the child_of entries.
template<typename T, int16_t Dx, int16_t Dy>
constexpr auto moved_child = &child_with<selected_nation_panel, T, moved_by<Dx, Dy>>;

// The two chart names are absent here because make_child answers them before it searches this
// table.
constexpr child_row<selected_nation_panel> selected_nation_panel_children[] = {
	{"player_shield", &child_of<selected_nation_panel, nation_flag_button>},
	{"flag_overlay", &child_of<selected_nation_panel, nation_status_icon>},
	{"selected_nation_totalrank", &child_of<selected_nation_panel, nation_overall_rank_text>},
	{"selected_nation_label", &child_of<selected_nation_panel, chosen_nation_name_text>},
	{"selected_countrystatus", &child_of<selected_nation_panel, nation_status_text>},
	{"selected_fog", &child_of<selected_nation_panel, nation_government_text>},
	{"selected_prestige_rank", &child_of<selected_nation_panel, nation_prestige_rank_text>},
	{"selected_industry_rank", &child_of<selected_nation_panel, nation_industry_rank_text>},
	{"selected_military_rank", &child_of<selected_nation_panel, nation_military_rank_text>},
	{"selected_population_amount", &child_of<selected_nation_panel, nation_population_text>},
	{"wars_overlappingbox", moved_child<overlapping_enemy_flags, 0, -7>},
	{"allies_overlappingbox", moved_child<overlapping_ally_flags, 0, -7>},
	{"puppets_overlappingbox", moved_child<overlapping_puppet_flags, 20, -7>},
	{"puppets_label", &child_of<selected_nation_panel, nation_overlord_text>},
};
// A name entered twice stops the build here.
static_assert(child_names_unique(selected_nation_panel_children));

} // namespace

// One chart definition becomes three pies side by side, and one overlay definition three images;
// two are added to the panel here and the third is returned to the caller.
owned_element selected_nation_panel::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "selected_population_chart") {
		auto culture = make_element<nation_culture_piechart>(state, id);
		if(!culture)
			return nullptr;
		// Whichever of the two definitions arrives first fixes the spacing for both, so overlays
		// and pies line up. A first element 60 wide gives 64: the three then stand at x - 64, x
		// and x + 64.
		if(chart_spacing == 0)
			chart_spacing = uint16_t(culture->base_data.size_x + 4);
		int16_t const spacing = int16_t(chart_spacing);
		culture->base_data.position_x = int16_t(culture->base_data.position_x - spacing);
		add_child_to_front(std::move(culture));
		add_child_to_front(make_element<nation_ideology_piechart>(state, id));
		auto pop_types = make_moved<nation_pop_type_piechart>(state, id, spacing, 0);
		// Overlays made before the charts lie above them.
		if(left_overlay)
			move_child_to_front(left_overlay);
		if(middle_overlay)
			move_child_to_front(middle_overlay);
		return pop_types;
	}
	if(name == "selected_population_chart_overlay") {
		auto left = make_element<image>(state, id);
		if(!left)
			return nullptr;
		if(chart_spacing == 0)
			chart_spacing = uint16_t(left->base_data.size_x + 4);
		int16_t const spacing = int16_t(chart_spacing);
		left->base_data.position_x = int16_t(left->base_data.position_x - spacing);
		// The pointer is taken before the move, since add_child_to_front takes over ownership. The
		// chart branch uses it to bring the overlay forward again when the charts come later.
		left_overlay = left.get();
		add_child_to_front(std::move(left));
		auto middle = make_element<image>(state, id);
		middle_overlay = middle.get();
		add_child_to_front(std::move(middle));
		return make_moved<image>(state, id, spacing, 0);
	}
	return make_child_from<selected_nation_panel>(selected_nation_panel_children, *this, state, name, id);
}

} // namespace ui
