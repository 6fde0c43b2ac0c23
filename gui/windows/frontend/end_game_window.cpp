// The game-over window "back_end": the year, the great powers in two rows of flags, the leading
// nations below them, the player's own statistics and the button that ends the program.
#include "gui/windows/frontend/end_game_window.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/frontend/frontend_window.hpp"

namespace ui {

std::vector<dcon::nation_id> end_game_great_powers(sys::state const& state, size_t first) {
	std::vector<dcon::nation_id> out;
	for(size_t i = first; i < first + 4 && i < state.great_powers.size(); ++i)
		if(state.container.nation_is_valid(state.great_powers[i].nation))
			out.push_back(state.great_powers[i].nation);
	return out;
}

std::vector<dcon::nation_id> end_game_second_rank_nations(sys::state const& state) {
	std::vector<dcon::nation_id> out;
	float const rank = state.defines.colonial_rank;
	float const quota_f = rank - state.defines.great_nations_count;
	// Damaged defines (NaN, negative) list nothing rather than converting an unusable value.
	if(!(quota_f >= 1.0f) || !(rank >= 1.0f))
		return out;
	int64_t quota = int64_t(std::min(quota_f, 1.0e6f));
	size_t const limit = std::min(state.nations_by_rank.size(), size_t(std::min(rank, 1.0e6f)));
	for(size_t i = 0; i < limit && quota > 0; ++i) {
		auto const n = state.nations_by_rank[i];
		if(!state.container.nation_is_valid(n) || state.container.nation.is_great_power.get(n))
			continue;
		out.push_back(n);
		--quota;
	}
	return out;
}

namespace {

bool valid(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n);
}

class owned_provinces_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		return std::to_string(valid(state, n) ? state.container.nation.owned_province_count[n] : 0);
	}
};
class owned_factories_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		int64_t count = 0;
		if(valid(state, n))
			for(auto owned : state.container.province_ownership_of_nation(n))
				count += int64_t(state.container.factory_location_of_province(owned).size());
		return std::to_string(count);
	}
};
class regiment_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		int64_t count = 0;
		if(valid(state, n))
			for(auto a : state.container.army_control_of_controller(n))
				count += int64_t(state.container.army_membership_of_army(a).size());
		return std::to_string(count);
	}
};
class ship_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		int64_t count = 0;
		if(valid(state, n))
			for(auto v : state.container.navy_control_of_controller(n))
				count += int64_t(state.container.navy_membership_of_navy(v).size());
		return std::to_string(count);
	}
};
class technology_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		int64_t count = 0;
		if(valid(state, n))
			for(auto t : state.container.technology_range())
				count += state.container.nation.active_technologies.get(n, t) ? 1 : 0;
		return std::to_string(count);
	}
};
class invention_count_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		int64_t count = 0;
		if(valid(state, n))
			for(auto i : state.container.invention_range())
				count += state.container.nation.active_inventions.get(n, i) ? 1 : 0;
		return std::to_string(count);
	}
};

using end_game_pop_type_piechart = demographic_piechart<dcon::nation_id, dcon::pop_type_id>;

} // namespace

// ---- The flags of the player panel

namespace {

// Moves the element, then swaps its width and height: the flags stand on their side.
void turn_on_its_side(element& e, int16_t dx, int16_t dy) {
	e.base_data.position_x = int16_t(e.base_data.position_x + dx);
	e.base_data.position_y = int16_t(e.base_data.position_y + dy);
	std::swap(e.base_data.size_x, e.base_data.size_y);
}

} // namespace

void end_game_flag_button::on_create(sys::state& state) {
	turn_on_its_side(*this, 21, -25);
	// Drawn a quarter turn as a rotation of "-1.5708" turns it, whatever the definition says.
	base_data.type = uint8_t((base_data.type & ~type_rotation_mask) | (2u << type_rotation_shift));
	nation_flag_button::on_create(state);
}
void end_game_flag_button2::on_create(sys::state& state) {
	turn_on_its_side(*this, 24, -25);
	nation_flag_button::on_create(state);
}
void end_game_flag_button::button_action(sys::state&) { }
void end_game_flag_button2::button_action(sys::state&) { }

// ---- Rows and lists

owned_element end_game_great_power_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "country_flag")
		return make_element<nation_flag_button>(state, id);
	if(name == "country_flag_overlay")
		return make_element<nation_status_icon>(state, id);
	if(name == "score")
		return make_element<nation_total_score_text>(state, id);
	if(name == "country_name")
		return make_element<nation_name_text>(state, id);
	return nullptr;
}
message_result end_game_great_power_row::on_message(sys::state&, typed_payload& payload) {
	if(auto* n = payload.get<dcon::nation_id>()) {
		*n = nation;
		return message_result::consumed;
	}
	return message_result::unseen;
}

void end_game_nation_box::update_subelement(sys::state& state, end_game_great_power_row& sub, dcon::nation_id const& n) {
	(void)state;
	// The box's own update runs before its children's: the row shows the nation in this pass.
	sub.nation = n;
}
void end_game_nation_box::on_update(sys::state& state) {
	contents = nations(state);
	update_subelements(state);
}

std::vector<dcon::nation_id> end_game_great_powers_box::nations(sys::state& state) {
	return end_game_great_powers(state, 0);
}
std::vector<dcon::nation_id> end_game_great_powers_box2::nations(sys::state& state) {
	return end_game_great_powers(state, 4);
}
std::vector<dcon::nation_id> end_game_second_rank_box::nations(sys::state& state) {
	return end_game_second_rank_nations(state);
}
std::string_view end_game_second_rank_box::subelement_name(sys::state&) {
	return "second_rank_entry";
}

// ---- The player panel and the window

owned_element end_game_player_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "country_flag1")
		return make_element<end_game_flag_button>(state, id);
	if(name == "country_flag2")
		return make_element<end_game_flag_button2>(state, id);
	if(name == "country_name")
		return make_element<nation_name_text>(state, id);
	if(name == "country_class")
		return make_element<nation_status_text>(state, id);
	if(name == "total_score")
		return make_element<nation_total_score_text>(state, id);
	if(name == "country_rank")
		return make_element<nation_overall_rank_text>(state, id);
	if(name == "country_prestige")
		return make_element<nation_prestige_text>(state, id);
	if(name == "country_economic")
		return make_element<nation_industry_score_text>(state, id);
	if(name == "country_military")
		return make_element<nation_military_score_text>(state, id);
	if(name == "country_money")
		return make_element<nation_treasury_text>(state, id);
	if(name == "population_value")
		return make_element<nation_population_text>(state, id);
	if(name == "provinces_value")
		return make_element<owned_provinces_text>(state, id);
	if(name == "factories_value")
		return make_element<owned_factories_text>(state, id);
	if(name == "literacy_value")
		return make_element<nation_demographic_share_text>(state, id);
	if(name == "army_value")
		return make_element<regiment_count_text>(state, id);
	if(name == "navy_value")
		return make_element<ship_count_text>(state, id);
	if(name == "gov_type_value")
		return make_element<nation_government_text>(state, id);
	if(name == "politics_party_icon")
		return make_element<ruling_ideology_icon>(state, id);
	if(name == "party_value")
		return make_element<nation_ruling_party_text>(state, id);
	if(name == "technologies_value")
		return make_element<technology_count_text>(state, id);
	if(name == "inventions_value")
		return make_element<invention_count_text>(state, id);
	if(name == "ideology_chart")
		return make_element<nation_ideology_piechart>(state, id);
	if(name == "workforce_chart")
		return make_element<end_game_pop_type_piechart>(state, id);
	if(name == "ledger_button")
		return make_element<invisible_element>(state, id);
	return nullptr;
}

owned_element end_game_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "year_text")
		return make_element<world_year_text>(state, id);
	if(name == "great_powers_list")
		return make_element<end_game_great_powers_box>(state, id);
	if(name == "great_powers_list2")
		return make_element<end_game_great_powers_box2>(state, id);
	if(name == "second_rank_list")
		return make_element<end_game_second_rank_box>(state, id);
	if(name == "exit")
		return make_element<exit_button>(state, id);
	if(name == "player_window")
		return make_element<end_game_player_window>(state, id);
	return nullptr;
}
message_result end_game_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto* n = payload.get<dcon::nation_id>()) {
		*n = state.local_player_nation;
		return message_result::consumed;
	}
	return message_result::unseen;
}

owned_element make_end_game_window(sys::state& state, element_definition_id definition) {
	return make_element<end_game_window>(state, definition);
}

} // namespace ui
