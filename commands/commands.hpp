// Commands: the record every player, console and network action travels as, its types and wire
// sizes, the two ways to post one, and the single dispatch that checks and runs it.
//
// A record is 76 bytes: the type, a zero byte, the source nation and 72 bytes of payload laid out
// by the type. Only the first wire_size(type) bytes cross the network. Every record is checked
// twice with the same rule: where it is posted (a window may grey out its button) and on the game
// thread right before it runs, against the state as it then is; a record that fails is dropped
// without a trace on every machine alike.
#pragma once

#include "core/state.hpp"
#include "core/interface/interface_members.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace command {

enum class command_type : uint8_t {
	invalid = 0,
	set_national_focus = 1,
	start_research = 2,
	make_leader = 3,
	begin_province_building_construction = 4,
	increase_relations = 5,
	decrease_relations = 6,
	begin_factory_building_construction = 7,
	start_naval_unit_construction = 8,
	cancel_naval_unit_construction = 9,
	change_factory_settings = 10,
	delete_factory = 11,
	release_and_make_vassal = 12,
	release_and_play_as = 13,
	give_war_subsidies = 14,
	cancel_war_subsidies = 15,
	change_budget_settings = 16,
	start_election = 17,
	change_influence_priority = 18,
	discredit_advisors = 19,
	expel_advisors = 20,
	ban_embassy = 21,
	increase_opinion = 22,
	decrease_opinion = 23,
	add_to_sphere = 24,
	remove_from_sphere = 25,
	upgrade_colony_to_state = 26,
	invest_in_colony = 27,
	abandon_colony = 28,
	finish_colonization = 29,
	intervene_in_war = 30,
	suppress_movement = 31,
	civilize_nation = 32,
	appoint_ruling_party = 33,
	enact_issue = 34,
	enact_reform = 35,
	become_interested_in_crisis = 36,
	take_sides_in_crisis = 37,
	start_land_unit_construction = 38,
	cancel_land_unit_construction = 39,
	change_stockpile_settings = 40,
	take_decision = 41,
	make_national_event_choice = 42,
	make_free_national_event_choice = 43,
	make_provincial_event_choice = 44,
	make_free_provincial_event_choice = 45,
	fabricate_cb = 46,
	cancel_cb_fabrication = 47,
	ask_for_military_access = 48,
	ask_for_alliance = 49,
	call_to_arms = 50,
	respond_to_diplomatic_message = 51,
	cancel_military_access = 52,
	cancel_alliance = 53,
	cancel_given_military_access = 54,
	declare_war = 55,
	add_war_goal = 56,
	start_peace_offer = 58,
	add_to_peace_offer = 59,
	send_peace_offer = 60,
	move_army = 61,
	move_navy = 62,
	embark_army = 63,
	merge_armies = 64,
	merge_navies = 65,
	split_army = 66,
	split_navy = 67,
	delete_army = 68,
	delete_navy = 69,
	mark_regiments_to_split = 70,
	mark_ships_to_split = 71,
	retreat_from_naval_battle = 72,
	retreat_from_land_battle = 73,
	start_crisis_peace_offer = 74,
	invite_to_crisis = 75,
	add_to_crisis_peace_offer = 76,
	send_crisis_peace_offer = 77,
	change_admiral = 78,
	change_general = 79,
	toggle_mobilization = 80,
	give_military_access = 81,
	set_rally_point = 82,
	save_game = 83,
	cancel_factory_building_construction = 84,
	disband_undermanned_regiments = 85,
	evenly_split_army = 86,
	evenly_split_navy = 87,
	toggle_rebel_hunting = 88,
	toggle_province_selector = 89,
	toggle_province_immigrator = 90,
	state_transfer = 91,
	release_subject = 92,
	toggle_debt_spending = 93,
	move_capital = 94,
	toggle_unit_ai_control = 95,
	toggle_mobilized_ai_control = 96,
	use_province_button = 97,
	use_nation_button = 98,
	toggle_auto_create_leaders = 99,
	toggle_auto_assign_leaders = 100,
	notify_player_ban = 106,
	notify_player_kick = 107,
	notify_player_picks_nation = 108,
	notify_player_joins = 109,
	notify_player_leaves = 110,
	notify_player_oos = 111,
	notify_save_loaded = 112,
	notify_start_game = 113,
	notify_stop_game = 114,
	notify_pause_game = 115,
	notify_reload = 116,
	advance_tick = 120,
	chat_message = 121,
	cheat_switch_nation = 128,
	cheat_add_diplomatic_points = 129,
	cheat_add_money = 130,
	cheat_westernize = 131,
	cheat_unwesternize = 132,
	cheat_add_research_points = 133,
	cheat_add_cb_progress = 134,
	cheat_add_infamy = 135,
	cheat_start_crisis = 136,
	cheat_add_militancy = 137,
	cheat_end_game = 138,
	cheat_fire_event = 139,
	cheat_fire_event_for_nation = 140,
	cheat_add_prestige = 141,
	cheat_force_alliance = 142,
	cheat_toggle_ai = 143,
	cheat_complete_constructions = 144,
	cheat_change_province_owner = 145,
	cheat_change_province_controller = 146,
	cheat_toggle_instant_research = 147,
	cheat_add_population = 148,
	cheat_toggle_instant_army = 149,
	cheat_toggle_instant_industry = 150,
	cheat_innovate = 151,
	cheat_toggle_core = 152,
	cheat_toggle_always_allow_wargoals = 153,
	cheat_toggle_always_allow_reforms = 154,
	cheat_toggle_always_accept_deals = 155,
	cheat_set_auto_choice_all = 156,
	cheat_clear_auto_choice_all = 157,
	cheat_toggle_instant_navy = 158,
	cheat_toggle_always_allow_decisions = 159,
	cheat_toggle_always_display_decisions = 160,
	cheat_add_days = 161,
};

enum class command_kind : uint8_t { never_valid, player_action, network_notice, tick, chat, cheat };

// Bytes of a record of this type that go over the network: the header and the type's payload.
[[nodiscard]] uint32_t wire_size(uint8_t type) noexcept;
[[nodiscard]] command_kind kind_of(uint8_t type) noexcept;
// The type's name as the command table spells it; "" for a number no command has.
[[nodiscard]] char const* type_name(uint8_t type) noexcept;

// ---- Building records

// A zeroed record of the type and source with `payload` laid from the first payload byte.
template<typename T>
[[nodiscard]] command_record make_record(command_type type, dcon::nation_id source, T const& payload) noexcept {
	static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(command_record::data));
	command_record r;
	r.type = uint8_t(type);
	r.source = source;
	std::memcpy(r.data.data(), &payload, sizeof(T));
	return r;
}
[[nodiscard]] inline command_record make_record(command_type type, dcon::nation_id source) noexcept {
	command_record r;
	r.type = uint8_t(type);
	r.source = source;
	return r;
}
// The payload of a record read as T.
template<typename T>
[[nodiscard]] T payload_of(command_record const& r) noexcept {
	static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(command_record::data));
	T out;
	std::memcpy(&out, r.data.data(), sizeof(T));
	return out;
}

// ---- Posting

// Posts from the interface thread (windows, map, console). Dropped while the scene takes no orders
// (except network notices and chat); otherwise the first post clears the network's new-game flag.
// Single player: onto the command ring, dropped when it is full. Client or host: onto the outgoing
// ring, waiting while it is full until the game thread drains it or networking has finished.
void add_to_command_queue(sys::state& s, command_record const& r);
// Posts from the game thread (ticks, notices, computer players, a host's accepted client commands):
// onto the game thread's own queue, which never blocks and is drained before the interface's ring.
// The scene test is the same as for add_to_command_queue.
void post_from_game_thread(sys::state& s, command_record const& r,
	int16_t origin = int16_t(command_origin::game_thread));

// ---- Checking and running

// The payload is sound for its type against the state now: every id names a row in use (zero only
// where the type allows none), every float is finite and every small number is in its range.
[[nodiscard]] bool well_formed(sys::state const& s, command_record const& r);
// The source may perform the command now: well formed, a source nation where the type needs one,
// and the type's own rule.
[[nodiscard]] bool can_perform_command(sys::state const& s, command_record const& r);
// Runs the command when can_perform_command holds; otherwise nothing happens.
void execute_command(sys::state& s, command_record const& r);

// Runs every record of the game thread's queue, then every record of the single-player ring
// (rechecking it after each record so that posts made meanwhile run in the same batch); after a
// batch of at least one record it brings the derived data up to date. Returns the records run.
size_t run_single_player_commands(sys::state& s);
// The derived-data step after a batch of commands: connected regions when ownership changed,
// province statistics and relation counts when flagged, then the interface refresh.
void update_after_commands(sys::state& s);

} // namespace command
