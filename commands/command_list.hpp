// Every command type, once: its number, name, kind, wire size rule, payload, rule and effect. The enum, the
// name table and the command table are all generated from this list, so a new command is one line
// here (plus its payload, rule and effect in its topic file).
//
// X(number, name, kind, wire, payload, rule, effect):
//   kind     a command_kind
//   wire     payload: the header and the payload structure go over the network (a command without
//                     payload, no_payload, sends the header and one zero byte);
//            whole:   the whole record goes, whatever the payload uses (the cheats);
//            header:  only the header and one zero byte go, though the payload is read (notify_reload)
//   rule     the check (payload or source form, see command_table.hpp), or none: valid once well formed
//   effect   what the command does
//            (topic, for both: the topic file still builds the row itself)
// The numbers rise strictly from one line to the next; the gaps are numbers that no command has.
#pragma once

// The list emits nothing itself: its user passes a macro of seven parameters, which is applied to
// each row. Words such as none, topic, payload, whole and header reach that macro as bare tokens,
// so it must give them a meaning where it uses them. Rows may share a rule: split_army and
// evenly_split_army both use can_split_army and differ in their effect. A number is not a row
// index: 57 is a gap, so start_peace_offer has number 58 but is the 57th row. Each line but the
// last needs its closing backslash, and a // comment would swallow the rows after it.
#define COMMAND_TYPES(X) \
	X(1, set_national_focus, player_action, payload, national_focus_data, \
		can_set_national_focus, execute_set_national_focus) \
	X(2, start_research, player_action, payload, start_research_data, can_start_research, execute_start_research) \
	X(3, make_leader, player_action, payload, make_leader_data, can_make_leader, execute_make_leader) \
	X(4, begin_province_building_construction, player_action, payload, province_building_data, \
		can_begin_province_building_construction, execute_begin_province_building_construction) \
	X(5, increase_relations, player_action, payload, relations_target_data, \
		can_increase_relations, execute_increase_relations) \
	X(6, decrease_relations, player_action, payload, relations_target_data, \
		can_decrease_relations, execute_decrease_relations) \
	X(7, begin_factory_building_construction, player_action, payload, factory_building_data, \
		can_begin_factory_building_construction, execute_begin_factory_building_construction) \
	X(8, start_naval_unit_construction, player_action, payload, naval_unit_construction_data, \
		can_start_naval_unit_construction, execute_start_naval_unit_construction) \
	X(9, cancel_naval_unit_construction, player_action, payload, cancel_naval_unit_data, \
		can_cancel_naval_unit_construction, execute_cancel_naval_unit_construction) \
	X(10, change_factory_settings, player_action, payload, factory_settings_data, \
		none, execute_change_factory_settings) \
	X(11, delete_factory, player_action, payload, factory_in_province_data, \
		can_delete_factory, execute_delete_factory) \
	X(12, release_and_make_vassal, player_action, payload, national_identity_data, \
		can_release_and_make_vassal, execute_release_and_make_vassal) \
	X(13, release_and_play_as, player_action, payload, national_identity_data, \
		can_release_and_play_as, execute_release_and_play_as) \
	X(14, give_war_subsidies, player_action, payload, relations_target_data, \
		can_give_war_subsidies, execute_give_war_subsidies) \
	X(15, cancel_war_subsidies, player_action, payload, relations_target_data, \
		can_cancel_war_subsidies, execute_cancel_war_subsidies) \
	X(16, change_budget_settings, player_action, payload, budget_settings_data, none, execute_change_budget_settings) \
	X(17, start_election, player_action, payload, no_payload, can_start_election, execute_start_election) \
	X(18, change_influence_priority, player_action, payload, influence_priority_data, \
		can_change_influence_priority, execute_change_influence_priority) \
	X(19, discredit_advisors, player_action, payload, influence_action_data, \
		can_discredit_advisors, execute_discredit_advisors) \
	X(20, expel_advisors, player_action, payload, influence_action_data, can_expel_advisors, execute_expel_advisors) \
	X(21, ban_embassy, player_action, payload, influence_action_data, can_ban_embassy, execute_ban_embassy) \
	X(22, increase_opinion, player_action, payload, influence_target_data, \
		can_increase_opinion, execute_increase_opinion) \
	X(23, decrease_opinion, player_action, payload, influence_action_data, \
		can_decrease_opinion, execute_decrease_opinion) \
	X(24, add_to_sphere, player_action, payload, influence_target_data, can_add_to_sphere, execute_add_to_sphere) \
	X(25, remove_from_sphere, player_action, payload, influence_action_data, \
		can_remove_from_sphere, execute_remove_from_sphere) \
	X(26, upgrade_colony_to_state, player_action, payload, colony_province_data, \
		can_upgrade_colony_to_state, execute_upgrade_colony_to_state) \
	X(27, invest_in_colony, player_action, payload, colony_province_data, \
		can_invest_in_colony, execute_invest_in_colony) \
	X(28, abandon_colony, player_action, payload, colony_province_data, can_abandon_colony, execute_abandon_colony) \
	X(29, finish_colonization, player_action, payload, colony_province_data, \
		can_finish_colonization, execute_finish_colonization) \
	X(30, intervene_in_war, player_action, payload, intervene_in_war_data, \
		can_intervene_in_war, execute_intervene_in_war) \
	X(31, suppress_movement, player_action, payload, suppress_movement_data, \
		can_suppress_movement, execute_suppress_movement) \
	X(32, civilize_nation, player_action, payload, no_payload, can_civilize_nation, execute_civilize_nation) \
	X(33, appoint_ruling_party, player_action, payload, political_party_data, \
		can_appoint_ruling_party, execute_appoint_ruling_party) \
	X(34, enact_issue, player_action, payload, issue_option_data, can_enact_issue, execute_enact_issue) \
	X(35, enact_reform, player_action, payload, reform_option_data, can_enact_reform, execute_enact_reform) \
	X(36, become_interested_in_crisis, player_action, payload, no_payload, \
		can_become_interested_in_crisis, execute_become_interested_in_crisis) \
	X(37, take_sides_in_crisis, player_action, payload, take_sides_in_crisis_data, \
		can_take_sides_in_crisis, execute_take_sides_in_crisis) \
	X(38, start_land_unit_construction, player_action, payload, land_unit_construction_data, \
		can_start_land_unit_construction, execute_start_land_unit_construction) \
	X(39, cancel_land_unit_construction, player_action, payload, cancel_land_unit_data, \
		can_cancel_land_unit_construction, execute_cancel_land_unit_construction) \
	X(40, change_stockpile_settings, player_action, payload, stockpile_settings_data, \
		none, execute_change_stockpile_settings) \
	X(41, take_decision, player_action, payload, decision_data, can_take_decision, execute_take_decision) \
	X(42, make_national_event_choice, player_action, payload, national_event_choice_data, \
		none, execute_make_national_event_choice) \
	X(43, make_free_national_event_choice, player_action, payload, free_national_event_choice_data, \
		none, execute_make_free_national_event_choice) \
	X(44, make_provincial_event_choice, player_action, payload, provincial_event_choice_data, \
		none, execute_make_provincial_event_choice) \
	X(45, make_free_provincial_event_choice, player_action, payload, free_provincial_event_choice_data, \
		none, execute_make_free_provincial_event_choice) \
	X(46, fabricate_cb, player_action, payload, fabricate_cb_data, can_fabricate_cb, execute_fabricate_cb) \
	X(47, cancel_cb_fabrication, player_action, payload, no_payload, \
		can_cancel_cb_fabrication, execute_cancel_cb_fabrication) \
	X(48, ask_for_military_access, player_action, payload, alliance_target_data, \
		can_ask_for_military_access, execute_ask_for_military_access) \
	X(49, ask_for_alliance, player_action, payload, alliance_target_data, \
		can_ask_for_alliance, execute_ask_for_alliance) \
	X(50, call_to_arms, player_action, payload, call_to_arms_data, can_call_to_arms, execute_call_to_arms) \
	X(51, respond_to_diplomatic_message, player_action, payload, diplomatic_answer_data, \
		can_respond_to_diplomatic_message, execute_respond_to_diplomatic_message) \
	X(52, cancel_military_access, player_action, payload, alliance_target_data, \
		can_cancel_military_access, execute_cancel_military_access) \
	X(53, cancel_alliance, player_action, payload, alliance_target_data, can_cancel_alliance, execute_cancel_alliance) \
	X(54, cancel_given_military_access, player_action, payload, alliance_target_data, \
		can_cancel_given_military_access, execute_cancel_given_military_access) \
	X(55, declare_war, player_action, payload, declare_war_data, can_declare_war, execute_declare_war) \
	X(56, add_war_goal, player_action, payload, add_war_goal_data, can_add_war_goal, execute_add_war_goal) \
	X(58, start_peace_offer, player_action, payload, start_peace_offer_data, \
		can_start_peace_offer, execute_start_peace_offer) \
	X(59, add_to_peace_offer, player_action, payload, add_to_peace_offer_data, \
		can_add_to_peace_offer, execute_add_to_peace_offer) \
	X(60, send_peace_offer, player_action, payload, no_payload, can_send_peace_offer, execute_send_peace_offer) \
	X(61, move_army, player_action, payload, move_army_data, can_move_army, execute_move_army) \
	X(62, move_navy, player_action, payload, move_navy_data, can_move_navy, execute_move_navy) \
	X(63, embark_army, player_action, payload, embark_army_data, can_embark_army, execute_embark_army) \
	X(64, merge_armies, player_action, payload, merge_armies_data, can_merge_armies, execute_merge_armies) \
	X(65, merge_navies, player_action, payload, merge_navies_data, can_merge_navies, execute_merge_navies) \
	X(66, split_army, player_action, payload, army_data, can_split_army, execute_split_army) \
	X(67, split_navy, player_action, payload, navy_data, can_split_navy, execute_split_navy) \
	X(68, delete_army, player_action, payload, army_data, can_delete_army, execute_delete_army) \
	X(69, delete_navy, player_action, payload, navy_data, can_delete_navy, execute_delete_navy) \
	X(70, mark_regiments_to_split, player_action, payload, mark_regiments_data, none, execute_mark_regiments_to_split) \
	X(71, mark_ships_to_split, player_action, payload, mark_ships_data, none, execute_mark_ships_to_split) \
	X(72, retreat_from_naval_battle, player_action, payload, naval_battle_data, \
		can_retreat_from_naval_battle, execute_retreat_from_naval_battle) \
	X(73, retreat_from_land_battle, player_action, payload, land_battle_data, \
		can_retreat_from_land_battle, execute_retreat_from_land_battle) \
	X(74, start_crisis_peace_offer, player_action, payload, start_crisis_peace_offer_data, \
		can_start_crisis_peace_offer, execute_start_crisis_peace_offer) \
	X(75, invite_to_crisis, player_action, payload, invite_to_crisis_data, \
		can_invite_to_crisis, execute_invite_to_crisis) \
	X(76, add_to_crisis_peace_offer, player_action, payload, add_to_crisis_peace_offer_data, \
		can_add_to_crisis_peace_offer, execute_add_to_crisis_peace_offer) \
	X(77, send_crisis_peace_offer, player_action, payload, no_payload, \
		can_send_crisis_peace_offer, execute_send_crisis_peace_offer) \
	X(78, change_admiral, player_action, payload, change_admiral_data, can_change_admiral, execute_change_admiral) \
	X(79, change_general, player_action, payload, change_general_data, can_change_general, execute_change_general) \
	X(80, toggle_mobilization, player_action, payload, no_payload, none, execute_toggle_mobilization) \
	X(81, give_military_access, player_action, payload, alliance_target_data, \
		can_give_military_access, execute_give_military_access) \
	X(82, set_rally_point, player_action, payload, rally_point_data, none, execute_set_rally_point) \
	X(83, save_game, player_action, payload, save_game_data, none, execute_save_game) \
	X(84, cancel_factory_building_construction, player_action, payload, factory_in_state_data, \
		can_cancel_factory_building_construction, execute_cancel_factory_building_construction) \
	X(85, disband_undermanned_regiments, player_action, payload, army_data, \
		can_disband_undermanned_regiments, execute_disband_undermanned_regiments) \
	X(86, evenly_split_army, player_action, payload, army_data, can_split_army, execute_evenly_split_army) \
	X(87, evenly_split_navy, player_action, payload, navy_data, can_split_navy, execute_evenly_split_navy) \
	X(88, toggle_rebel_hunting, player_action, payload, army_data, none, execute_toggle_rebel_hunting) \
	X(89, toggle_province_selector, player_action, payload, province_data, \
		can_toggle_province_selector, execute_toggle_province_selector) \
	X(90, toggle_province_immigrator, player_action, payload, province_data, \
		can_toggle_province_immigrator, execute_toggle_province_immigrator) \
	X(91, state_transfer, player_action, payload, state_transfer_data, can_state_transfer, execute_state_transfer) \
	X(92, release_subject, player_action, payload, alliance_target_data, can_release_subject, execute_release_subject) \
	X(93, toggle_debt_spending, player_action, payload, no_payload, none, execute_toggle_debt_spending) \
	X(94, move_capital, player_action, payload, province_data, can_move_capital, execute_move_capital) \
	X(95, toggle_unit_ai_control, player_action, payload, army_data, none, execute_toggle_unit_ai_control) \
	X(96, toggle_mobilized_ai_control, player_action, payload, no_payload, none, execute_toggle_mobilized_ai_control) \
	X(97, use_province_button, player_action, payload, province_button_data, \
		can_use_province_button, execute_use_province_button) \
	X(98, use_nation_button, player_action, payload, nation_button_data, \
		can_use_nation_button, execute_use_nation_button) \
	X(99, toggle_auto_create_leaders, player_action, payload, no_payload, none, execute_toggle_auto_create_leaders) \
	X(100, toggle_auto_assign_leaders, player_action, payload, no_payload, none, execute_toggle_auto_assign_leaders) \
	X(106, notify_player_ban, network_notice, payload, nation_target_data, topic, topic) \
	X(107, notify_player_kick, network_notice, payload, nation_target_data, topic, topic) \
	X(108, notify_player_picks_nation, network_notice, payload, nation_target_data, topic, topic) \
	X(109, notify_player_joins, network_notice, payload, player_name_data, topic, topic) \
	X(110, notify_player_leaves, network_notice, payload, player_leaves_data, topic, topic) \
	X(111, notify_player_oos, network_notice, payload, no_payload, topic, topic) \
	X(112, notify_save_loaded, network_notice, payload, save_loaded_data, topic, topic) \
	X(113, notify_start_game, network_notice, payload, no_payload, topic, topic) \
	X(114, notify_stop_game, network_notice, payload, no_payload, topic, topic) \
	X(115, notify_pause_game, network_notice, payload, no_payload, topic, topic) \
	X(116, notify_reload, network_notice, header, no_payload, topic, topic) \
	X(117, notify_join_waits, network_notice, payload, join_waits_data, topic, topic) \
	X(120, advance_tick, tick, payload, advance_tick_data, topic, topic) \
	X(121, chat_message, chat, payload, chat_data, topic, topic) \
	X(128, cheat_switch_nation, cheat, whole, cheat_identity_data, \
		can_cheat_switch_nation, execute_cheat_switch_nation) \
	X(129, cheat_add_diplomatic_points, cheat, whole, cheat_amount_nation_data, \
		none, execute_cheat_add_diplomatic_points) \
	X(130, cheat_add_money, cheat, whole, cheat_amount_nation_data, none, execute_cheat_add_money) \
	X(131, cheat_westernize, cheat, whole, no_payload, none, execute_cheat_westernize) \
	X(132, cheat_unwesternize, cheat, whole, no_payload, none, execute_cheat_unwesternize) \
	X(133, cheat_add_research_points, cheat, whole, cheat_amount_nation_data, none, execute_cheat_add_research_points) \
	X(134, cheat_add_cb_progress, cheat, whole, cheat_amount_nation_data, none, execute_cheat_add_cb_progress) \
	X(135, cheat_add_infamy, cheat, whole, cheat_amount_nation_data, none, execute_cheat_add_infamy) \
	X(136, cheat_start_crisis, cheat, whole, no_payload, none, execute_cheat_start_crisis) \
	X(137, cheat_add_militancy, cheat, whole, cheat_amount_data, none, execute_cheat_add_militancy) \
	X(138, cheat_end_game, cheat, whole, no_payload, none, execute_cheat_end_game) \
	X(139, cheat_fire_event, cheat, whole, cheat_number_data, none, execute_cheat_fire_event) \
	X(140, cheat_fire_event_for_nation, cheat, whole, cheat_number_nation_data, \
		none, execute_cheat_fire_event_for_nation) \
	X(141, cheat_add_prestige, cheat, whole, cheat_amount_nation_data, none, execute_cheat_add_prestige) \
	X(142, cheat_force_alliance, cheat, whole, cheat_nation_data, none, execute_cheat_force_alliance) \
	X(143, cheat_toggle_ai, cheat, whole, cheat_nation_data, none, execute_cheat_toggle_ai) \
	X(144, cheat_complete_constructions, cheat, whole, no_payload, none, execute_cheat_complete_constructions) \
	X(145, cheat_change_province_owner, cheat, whole, cheat_province_nation_data, \
		none, execute_cheat_change_province_owner) \
	X(146, cheat_change_province_controller, cheat, whole, cheat_province_nation_data, \
		none, execute_cheat_change_province_controller) \
	X(147, cheat_toggle_instant_research, cheat, whole, no_payload, none, execute_cheat_toggle_instant_research) \
	X(148, cheat_add_population, cheat, whole, cheat_number_data, none, execute_cheat_add_population) \
	X(149, cheat_toggle_instant_army, cheat, whole, no_payload, none, execute_cheat_toggle_instant_army) \
	X(150, cheat_toggle_instant_industry, cheat, whole, no_payload, none, execute_cheat_toggle_instant_industry) \
	X(151, cheat_innovate, cheat, whole, cheat_invention_data, none, execute_cheat_innovate) \
	X(152, cheat_toggle_core, cheat, whole, cheat_province_nation_data, none, execute_cheat_toggle_core) \
	X(153, cheat_toggle_always_allow_wargoals, cheat, whole, no_payload, \
		none, execute_cheat_toggle_always_allow_wargoals) \
	X(154, cheat_toggle_always_allow_reforms, cheat, whole, no_payload, \
		none, execute_cheat_toggle_always_allow_reforms) \
	X(155, cheat_toggle_always_accept_deals, cheat, whole, no_payload, none, execute_cheat_toggle_always_accept_deals) \
	X(156, cheat_set_auto_choice_all, cheat, whole, no_payload, none, execute_cheat_set_auto_choice_all) \
	X(157, cheat_clear_auto_choice_all, cheat, whole, no_payload, none, execute_cheat_clear_auto_choice_all) \
	X(158, cheat_toggle_instant_navy, cheat, whole, no_payload, none, execute_cheat_toggle_instant_navy) \
	X(159, cheat_toggle_always_allow_decisions, cheat, whole, no_payload, \
		none, execute_cheat_toggle_always_allow_decisions) \
	X(160, cheat_toggle_always_display_decisions, cheat, whole, no_payload, \
		none, execute_cheat_toggle_always_display_decisions) \
	X(161, cheat_add_days, cheat, whole, cheat_number_data, none, execute_cheat_add_days)
