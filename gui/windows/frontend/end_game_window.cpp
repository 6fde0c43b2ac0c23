// The game-over window "back_end": the year, the great powers in two rows of flags, the leading
// nations below them, the player's own statistics and the button that ends the program.
#include "gui/windows/frontend/end_game_window.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/frontend/frontend_window.hpp"

namespace ui {

namespace {

// A nation of the lists: it holds its slot and owns land.
bool stands(sys::state const& state, dcon::nation_id n) {
	// The null id is refused before anything is indexed with it, and an unused slot before its
	// province count is read. A nation that exists but owns no province does not pass.
	return n && state.container.nation_is_valid(n) && state.container.nation.owned_province_count[n] != 0;
}

} // namespace

// Walks the state's great-power entries once and counts those that pass the test, copying out the
// ones whose count falls in the four wanted. With seven entries standing and `first` = 4, the
// counts run 0 to 6 and entries 4, 5 and 6 are listed.
void end_game_great_powers(sys::state const& state, size_t first, std::vector<dcon::nation_id>& out) {
	out.clear();
	size_t standing = 0;
	for(auto const& g : state.great_powers) {
		// An entry alone is not enough: the nation must also still carry the great-power flag. A
		// refused entry is skipped before the count, so it takes no place in either box.
		if(!stands(state, g.nation) || !state.container.nation.is_great_power.get(g.nation))
			continue;
		if(standing >= first && standing < first + 4)
			out.push_back(g.nation);
		// Counted whether or not the nation was listed, so `standing` is the place among the
		// entries that passed. If the third entry is refused, the first box shows entries 1, 2, 4
		// and 5 and the second starts at entry 6.
		++standing;
	}
}

// Two limits work together: how far down the ranking to look and how many nations to list. With a
// `colonial_rank` of 16 and a `great_nations_count` of 8, it looks at 16 ranks and lists at most
// 8. If one of the eight great powers ranks 18th, nine others stand in the first 16 and the ninth
// is left out.
void end_game_second_rank_nations(sys::state const& state, std::vector<dcon::nation_id>& out) {
	out.clear();
	float const rank = state.defines.colonial_rank;
	float const quota_f = rank - state.defines.great_nations_count;
	// Damaged defines (NaN, negative) list nothing rather than converting an unusable value.
	if(!(quota_f >= 1.0f) || !(rank >= 1.0f))
		return;
	// An infinite define passes the test above, so the value is capped before the cast, which
	// would otherwise be undefined. The cast drops the fraction: 8.5 gives 8.
	int64_t quota = int64_t(std::min(quota_f, 1.0e6f));
	// The ranking's own size bounds the walk, so a large define cannot index past its end.
	size_t const limit = std::min(state.nations_by_rank.size(), size_t(std::min(rank, 1.0e6f)));
	for(size_t i = 0; i < limit && quota > 0; ++i) {
		auto const n = state.nations_by_rank[i];
		// The ranking ends at its first 0; what follows is left over from earlier days.
		if(!n)
			break;
		// A great power or a landless nation uses up one of the ranks looked at but none of the
		// quota.
		if(!stands(state, n) || state.container.nation.is_great_power.get(n))
			continue;
		out.push_back(n);
		--quota;
	}
}

namespace {

// Weaker than `stands`: a nation without land passes, so the player's panel can still count the
// rest for it. The null test comes first, as the id is used as an index.
bool valid(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n);
}

// Reads the count kept with the nation instead of walking its provinces. An invalid nation shows
// 0.
class owned_provinces_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		return std::to_string(valid(state, n) ? state.container.nation.owned_province_count[n] : 0);
	}
};
// Adds up the factories of each province the nation owns: provinces with 2, 0 and 5 give 7.
// Factories it may have a part in elsewhere are not counted.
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
// Counts the memberships of the armies the nation controls, so an army without regiments adds
// nothing. An invalid nation skips the walk and shows 0.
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
// The same count as for regiments, taken over navies and their memberships: the result is ships,
// not fleets.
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
// Tests the nation's flag for each technology in the game. The validity test stands outside the
// loop, so no flag is read for a bad id.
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
// Works as the technology count does, over the inventions and their own flags.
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
	// The shift is added to the position the definition gave, so this must run once per element: a
	// second call would move it twice as far and swap the size back.
	e.base_data.position_x = int16_t(e.base_data.position_x + dx);
	e.base_data.position_y = int16_t(e.base_data.position_y + dy);
	// A box 40 wide and 60 high becomes 60 wide and 40 high. The top left corner stays where the
	// shift put it.
	std::swap(e.base_data.size_x, e.base_data.size_y);
}

} // namespace

// Position, size and rotation are changed before the base class's `on_create`, so that it starts
// from the turned box.
void end_game_flag_button::on_create(sys::state& state) {
	turn_on_its_side(*this, 21, -25);
	// Drawn a quarter turn as a rotation of "-1.5708" turns it, whatever the definition says.
	base_data.type = uint8_t((base_data.type & ~type_rotation_mask) | (2u << type_rotation_shift));
	nation_flag_button::on_create(state);
}
// Shifted 24 to the right where the first flag moves 21, and it keeps the rotation bits of its
// definition, which the first one overwrites.
void end_game_flag_button2::on_create(sys::state& state) {
	turn_on_its_side(*this, 24, -25);
	nation_flag_button::on_create(state);
}
void end_game_flag_button::button_action(sys::state&) { }
void end_game_flag_button2::button_action(sys::state&) { }

// ---- Rows and lists

namespace {

constexpr child_row<end_game_great_power_row> end_game_great_power_row_children[] = {
	{"country_flag", &child_of<end_game_great_power_row, nation_flag_button>},
	{"country_flag_overlay", &child_of<end_game_great_power_row, nation_status_icon>},
	{"score", &child_of<end_game_great_power_row, nation_total_score_text>},
	{"country_name", &child_of<end_game_great_power_row, nation_name_text>},
};
// Two rows with one name would leave it unclear which element the name makes, so a duplicate stops
// the build.
static_assert(child_names_unique(end_game_great_power_row_children));

} // namespace

owned_element end_game_great_power_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<end_game_great_power_row>(end_game_great_power_row_children, *this, state, name, id);
}
// Answers with the row's own nation. If the row let the request pass, it would go up to the
// window, which answers with the local player's, and each row would show the player.
message_result end_game_great_power_row::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, nation))
		return message_result::consumed;
	return message_result::unseen;
}

// Only the id is stored; the row's flag, score and name ask for it through the row's `on_message`.
void end_game_nation_box::update_subelement(sys::state& state, end_game_great_power_row& sub, dcon::nation_id const& n) {
	(void)state;
	// The box's own update runs before its children's: the row shows the nation in this pass.
	sub.nation = n;
}
// The list is refilled before the rows are matched to it. In the other order the rows would show
// the nations of the previous update.
void end_game_nation_box::on_update(sys::state& state) {
	nations(state, contents);
	update_subelements(state);
}

void end_game_great_powers_box::nations(sys::state& state, std::vector<dcon::nation_id>& out) {
	end_game_great_powers(state, 0, out);
}
// Skips the four nations of the first box. Both boxes run the same walk over the same entries, so
// no nation falls between them; a ninth standing great power is in neither.
void end_game_great_powers_box2::nations(sys::state& state, std::vector<dcon::nation_id>& out) {
	end_game_great_powers(state, 4, out);
}
void end_game_second_rank_box::nations(sys::state& state, std::vector<dcon::nation_id>& out) {
	end_game_second_rank_nations(state, out);
}
// The rows are of the same class as those of the great powers; only the GUI definition they are
// built from differs.
std::string_view end_game_second_rank_box::subelement_name(sys::state&) {
	return "second_rank_entry";
}

// ---- The player panel and the window

namespace {

// The panel has no `on_message` of its own, so its children's request for a nation goes on to the
// window, which answers with the local player's. The ledger button is replaced by an element that
// is not shown.
constexpr child_row<end_game_player_window> end_game_player_window_children[] = {
	{"country_flag1", &child_of<end_game_player_window, end_game_flag_button>},
	{"country_flag2", &child_of<end_game_player_window, end_game_flag_button2>},
	{"country_name", &child_of<end_game_player_window, nation_name_text>},
	{"country_class", &child_of<end_game_player_window, nation_status_text>},
	{"total_score", &child_of<end_game_player_window, nation_total_score_text>},
	{"country_rank", &child_of<end_game_player_window, nation_overall_rank_text>},
	{"country_prestige", &child_of<end_game_player_window, nation_prestige_text>},
	{"country_economic", &child_of<end_game_player_window, nation_industry_score_text>},
	{"country_military", &child_of<end_game_player_window, nation_military_score_text>},
	{"country_money", &child_of<end_game_player_window, nation_treasury_text>},
	{"population_value", &child_of<end_game_player_window, nation_population_text>},
	{"provinces_value", &child_of<end_game_player_window, owned_provinces_text>},
	{"factories_value", &child_of<end_game_player_window, owned_factories_text>},
	{"literacy_value", &child_of<end_game_player_window, nation_demographic_share_text>},
	{"army_value", &child_of<end_game_player_window, regiment_count_text>},
	{"navy_value", &child_of<end_game_player_window, ship_count_text>},
	{"gov_type_value", &child_of<end_game_player_window, nation_government_text>},
	{"politics_party_icon", &child_of<end_game_player_window, ruling_ideology_icon>},
	{"party_value", &child_of<end_game_player_window, nation_ruling_party_text>},
	{"technologies_value", &child_of<end_game_player_window, technology_count_text>},
	{"inventions_value", &child_of<end_game_player_window, invention_count_text>},
	{"ideology_chart", &child_of<end_game_player_window, nation_ideology_piechart>},
	{"workforce_chart", &child_of<end_game_player_window, end_game_pop_type_piechart>},
	{"ledger_button", &child_of<end_game_player_window, invisible_element>},
};
static_assert(child_names_unique(end_game_player_window_children));

} // namespace

owned_element end_game_player_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<end_game_player_window>(end_game_player_window_children, *this, state, name, id);
}

namespace {

constexpr child_row<end_game_window> end_game_window_children[] = {
	{"year_text", &child_of<end_game_window, world_year_text>},
	{"great_powers_list", &child_of<end_game_window, end_game_great_powers_box>},
	{"great_powers_list2", &child_of<end_game_window, end_game_great_powers_box2>},
	{"second_rank_list", &child_of<end_game_window, end_game_second_rank_box>},
	{"exit", &action_child<end_game_window, close_program>},
	{"player_window", &child_of<end_game_window, end_game_player_window>},
};
static_assert(child_names_unique(end_game_window_children));

} // namespace

owned_element end_game_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<end_game_window>(end_game_window_children, *this, state, name, id);
}
// Reached by requests that no list row has answered. The nation is read at each request and not
// stored, so there is no copy to keep up to date.
message_result end_game_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	return message_result::unseen;
}

owned_element make_end_game_window(sys::state& state, element_definition_id definition) {
	return make_element<end_game_window>(state, definition);
}

} // namespace ui
