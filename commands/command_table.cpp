// The command table gathered from the topic files, and the lookups that read it.
#include "commands/command_table.hpp"

#include "platform/assertion.hpp"
#include "core/interface/interface_members.hpp"

#include <utility>

namespace command {

namespace {

// The rows installed from above (the network's notices).
std::span<command_row const> installed_rows;

struct gathered_table {
	std::array<command_row const*, 256> by_type = {};
	std::array<command_row const*, 256> in_order = {};
	size_t count = 0;

	void gather() {
		by_type = {};
		in_order = {};
		count = 0;
		for(auto rows : { movement_rows(), installed_rows, cheat_rows(), province_rows(), unit_rows(), relations_rows(),
				influence_rows(), alliance_rows(), war_rows(), peace_rows(), economy_rows(), politics_rows(),
				event_choice_rows(), colony_rows() }) {
			for(auto const& row : rows) {
				ENGINE_ASSERT(by_type[uint8_t(row.type)] == nullptr, "a command type has two rows");
				by_type[uint8_t(row.type)] = &row;
			}
		}
		for(auto const* row : by_type)
			if(row)
				in_order[count++] = row;
	}
	gathered_table() {
		gather();
	}
};

gathered_table& table() {
	static gathered_table t;
	return t;
}

constexpr std::pair<uint8_t, char const*> type_names[] = {
		{ 0, "invalid" },
		{ 1, "set_national_focus" },
		{ 2, "start_research" },
		{ 3, "make_leader" },
		{ 4, "begin_province_building_construction" },
		{ 5, "increase_relations" },
		{ 6, "decrease_relations" },
		{ 7, "begin_factory_building_construction" },
		{ 8, "start_naval_unit_construction" },
		{ 9, "cancel_naval_unit_construction" },
		{ 10, "change_factory_settings" },
		{ 11, "delete_factory" },
		{ 12, "release_and_make_vassal" },
		{ 13, "release_and_play_as" },
		{ 14, "give_war_subsidies" },
		{ 15, "cancel_war_subsidies" },
		{ 16, "change_budget_settings" },
		{ 17, "start_election" },
		{ 18, "change_influence_priority" },
		{ 19, "discredit_advisors" },
		{ 20, "expel_advisors" },
		{ 21, "ban_embassy" },
		{ 22, "increase_opinion" },
		{ 23, "decrease_opinion" },
		{ 24, "add_to_sphere" },
		{ 25, "remove_from_sphere" },
		{ 26, "upgrade_colony_to_state" },
		{ 27, "invest_in_colony" },
		{ 28, "abandon_colony" },
		{ 29, "finish_colonization" },
		{ 30, "intervene_in_war" },
		{ 31, "suppress_movement" },
		{ 32, "civilize_nation" },
		{ 33, "appoint_ruling_party" },
		{ 34, "enact_issue" },
		{ 35, "enact_reform" },
		{ 36, "become_interested_in_crisis" },
		{ 37, "take_sides_in_crisis" },
		{ 38, "start_land_unit_construction" },
		{ 39, "cancel_land_unit_construction" },
		{ 40, "change_stockpile_settings" },
		{ 41, "take_decision" },
		{ 42, "make_national_event_choice" },
		{ 43, "make_free_national_event_choice" },
		{ 44, "make_provincial_event_choice" },
		{ 45, "make_free_provincial_event_choice" },
		{ 46, "fabricate_cb" },
		{ 47, "cancel_cb_fabrication" },
		{ 48, "ask_for_military_access" },
		{ 49, "ask_for_alliance" },
		{ 50, "call_to_arms" },
		{ 51, "respond_to_diplomatic_message" },
		{ 52, "cancel_military_access" },
		{ 53, "cancel_alliance" },
		{ 54, "cancel_given_military_access" },
		{ 55, "declare_war" },
		{ 56, "add_war_goal" },
		{ 58, "start_peace_offer" },
		{ 59, "add_to_peace_offer" },
		{ 60, "send_peace_offer" },
		{ 61, "move_army" },
		{ 62, "move_navy" },
		{ 63, "embark_army" },
		{ 64, "merge_armies" },
		{ 65, "merge_navies" },
		{ 66, "split_army" },
		{ 67, "split_navy" },
		{ 68, "delete_army" },
		{ 69, "delete_navy" },
		{ 70, "mark_regiments_to_split" },
		{ 71, "mark_ships_to_split" },
		{ 72, "retreat_from_naval_battle" },
		{ 73, "retreat_from_land_battle" },
		{ 74, "start_crisis_peace_offer" },
		{ 75, "invite_to_crisis" },
		{ 76, "add_to_crisis_peace_offer" },
		{ 77, "send_crisis_peace_offer" },
		{ 78, "change_admiral" },
		{ 79, "change_general" },
		{ 80, "toggle_mobilization" },
		{ 81, "give_military_access" },
		{ 82, "set_rally_point" },
		{ 83, "save_game" },
		{ 84, "cancel_factory_building_construction" },
		{ 85, "disband_undermanned_regiments" },
		{ 86, "evenly_split_army" },
		{ 87, "evenly_split_navy" },
		{ 88, "toggle_rebel_hunting" },
		{ 89, "toggle_province_selector" },
		{ 90, "toggle_province_immigrator" },
		{ 91, "state_transfer" },
		{ 92, "release_subject" },
		{ 93, "toggle_debt_spending" },
		{ 94, "move_capital" },
		{ 95, "toggle_unit_ai_control" },
		{ 96, "toggle_mobilized_ai_control" },
		{ 97, "use_province_button" },
		{ 98, "use_nation_button" },
		{ 99, "toggle_auto_create_leaders" },
		{ 100, "toggle_auto_assign_leaders" },
		{ 106, "notify_player_ban" },
		{ 107, "notify_player_kick" },
		{ 108, "notify_player_picks_nation" },
		{ 109, "notify_player_joins" },
		{ 110, "notify_player_leaves" },
		{ 111, "notify_player_oos" },
		{ 112, "notify_save_loaded" },
		{ 113, "notify_start_game" },
		{ 114, "notify_stop_game" },
		{ 115, "notify_pause_game" },
		{ 116, "notify_reload" },
		{ 120, "advance_tick" },
		{ 121, "chat_message" },
		{ 128, "cheat_switch_nation" },
		{ 129, "cheat_add_diplomatic_points" },
		{ 130, "cheat_add_money" },
		{ 131, "cheat_westernize" },
		{ 132, "cheat_unwesternize" },
		{ 133, "cheat_add_research_points" },
		{ 134, "cheat_add_cb_progress" },
		{ 135, "cheat_add_infamy" },
		{ 136, "cheat_start_crisis" },
		{ 137, "cheat_add_militancy" },
		{ 138, "cheat_end_game" },
		{ 139, "cheat_fire_event" },
		{ 140, "cheat_fire_event_for_nation" },
		{ 141, "cheat_add_prestige" },
		{ 142, "cheat_force_alliance" },
		{ 143, "cheat_toggle_ai" },
		{ 144, "cheat_complete_constructions" },
		{ 145, "cheat_change_province_owner" },
		{ 146, "cheat_change_province_controller" },
		{ 147, "cheat_toggle_instant_research" },
		{ 148, "cheat_add_population" },
		{ 149, "cheat_toggle_instant_army" },
		{ 150, "cheat_toggle_instant_industry" },
		{ 151, "cheat_innovate" },
		{ 152, "cheat_toggle_core" },
		{ 153, "cheat_toggle_always_allow_wargoals" },
		{ 154, "cheat_toggle_always_allow_reforms" },
		{ 155, "cheat_toggle_always_accept_deals" },
		{ 156, "cheat_set_auto_choice_all" },
		{ 157, "cheat_clear_auto_choice_all" },
		{ 158, "cheat_toggle_instant_navy" },
		{ 159, "cheat_toggle_always_allow_decisions" },
		{ 160, "cheat_toggle_always_display_decisions" },
		{ 161, "cheat_add_days" },
};

} // namespace

command_row const* find_row(uint8_t type) noexcept {
	return table().by_type[type];
}

std::span<command_row const* const> all_rows() noexcept {
	auto const& t = table();
	return { t.in_order.data(), t.count };
}

uint32_t wire_size(uint8_t type) noexcept {
	auto const* row = find_row(type);
	if(row)
		return row->wire_size;
	// Numbers with no command send the whole record; the invalid type its header and one byte.
	return type == uint8_t(command_type::invalid) ? 5u : 76u;
}

command_kind kind_of(uint8_t type) noexcept {
	auto const* row = find_row(type);
	return row ? row->kind : command_kind::never_valid;
}

char const* type_name(uint8_t type) noexcept {
	for(auto const& [t, name] : type_names)
		if(t == type)
			return name;
	return "";
}

void install_rows(std::span<command_row const> rows) noexcept {
	if(installed_rows.data() == rows.data() && installed_rows.size() == rows.size())
		return;
	installed_rows = rows;
	table().gather();
}

} // namespace command
