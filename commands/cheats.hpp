// The developer console's cheats: commands that change the game directly, so that they travel in
// the command order to every machine of a multiplayer game like any other command.
//
// Every cheat sends the whole 76-byte record. Its payload starts with a 32-bit value where it has one
// (an f32 amount or an i32 number), followed by u16 ids. A nation field of 0 stands for the source.
// The switches the cheats flip are game-wide bytes of `sys::state::console_cheats`.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// ---- Payloads (after the 4-byte header)

struct cheat_amount_nation_data {
	float amount = 0.0f;
	dcon::nation_id nation; // 0: the source
};
struct cheat_amount_data {
	float amount = 0.0f;
};
struct cheat_number_data {
	int32_t number = 0;
};
struct cheat_number_nation_data {
	int32_t number = 0;
	dcon::nation_id nation;
};
struct cheat_nation_data {
	dcon::nation_id nation; // 0: the source
};
struct cheat_identity_data {
	dcon::national_identity_id identity;
};
struct cheat_invention_data {
	dcon::invention_id invention;
};
struct cheat_province_nation_data {
	dcon::province_id province;
	dcon::nation_id nation; // 0: the source
};
static_assert(sizeof(cheat_amount_nation_data) == 8);
static_assert(sizeof(cheat_number_nation_data) == 8);
static_assert(sizeof(cheat_province_nation_data) == 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<cheat_identity_data>{ COMMAND_FIELD(cheat_identity_data, identity) };
template<> inline constexpr field_list fields_of<cheat_amount_nation_data>{
	COMMAND_FIELD(cheat_amount_nation_data, amount),
	COMMAND_FIELD(cheat_amount_nation_data, nation, zero_allowed)
};
template<> inline constexpr field_list fields_of<cheat_amount_data>{ COMMAND_FIELD(cheat_amount_data, amount) };
template<> inline constexpr field_list fields_of<cheat_number_nation_data>{
	COMMAND_FIELD(cheat_number_nation_data, nation, zero_allowed)
};
template<> inline constexpr field_list fields_of<cheat_nation_data>{
	COMMAND_FIELD(cheat_nation_data, nation, zero_allowed)
};
template<> inline constexpr field_list fields_of<cheat_province_nation_data>{
	COMMAND_FIELD(cheat_province_nation_data, province),
	COMMAND_FIELD(cheat_province_nation_data, nation, zero_allowed)
};
template<> inline constexpr field_list fields_of<cheat_invention_data>{
	COMMAND_FIELD(cheat_invention_data, invention)
};

// ---- Rules and effects that others call

// The source may take over the nation holding the identity: that nation is held by nobody else and
// is not the source itself.
[[nodiscard]] bool can_cheat_switch_nation(sys::state const& s, dcon::nation_id source, cheat_identity_data const& d);
// Starts a crisis over the most tense flashpoint at peace (or the first one a minor power at peace
// holds), unless one is running.
void execute_cheat_start_crisis(sys::state& s, dcon::nation_id source);

// Effects of the cheats (valid without a check, except cheat_switch_nation).
void execute_cheat_switch_nation(sys::state& s, dcon::nation_id source, cheat_identity_data const& d);
void execute_cheat_add_diplomatic_points(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d);
void execute_cheat_add_money(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d);
void execute_cheat_westernize(sys::state& s, dcon::nation_id source);
void execute_cheat_unwesternize(sys::state& s, dcon::nation_id source);
void execute_cheat_add_research_points(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d);
void execute_cheat_add_cb_progress(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d);
void execute_cheat_add_infamy(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d);
void execute_cheat_add_militancy(sys::state& s, dcon::nation_id source, cheat_amount_data const& d);
void execute_cheat_end_game(sys::state& s, dcon::nation_id source);
void execute_cheat_fire_event(sys::state& s, dcon::nation_id source, cheat_number_data const& d);
void execute_cheat_fire_event_for_nation(sys::state& s, dcon::nation_id source, cheat_number_nation_data const& d);
void execute_cheat_add_prestige(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d);
void execute_cheat_force_alliance(sys::state& s, dcon::nation_id source, cheat_nation_data const& d);
void execute_cheat_toggle_ai(sys::state& s, dcon::nation_id source, cheat_nation_data const& d);
void execute_cheat_complete_constructions(sys::state& s, dcon::nation_id source);
void execute_cheat_change_province_owner(sys::state& s, dcon::nation_id source, cheat_province_nation_data const& d);
void execute_cheat_change_province_controller(sys::state& s, dcon::nation_id source,
	cheat_province_nation_data const& d);
void execute_cheat_toggle_instant_research(sys::state& s, dcon::nation_id source);
void execute_cheat_add_population(sys::state& s, dcon::nation_id source, cheat_number_data const& d);
void execute_cheat_toggle_instant_army(sys::state& s, dcon::nation_id source);
void execute_cheat_toggle_instant_industry(sys::state& s, dcon::nation_id source);
void execute_cheat_innovate(sys::state& s, dcon::nation_id source, cheat_invention_data const& d);
void execute_cheat_toggle_core(sys::state& s, dcon::nation_id source, cheat_province_nation_data const& d);
void execute_cheat_toggle_always_allow_wargoals(sys::state& s, dcon::nation_id source);
void execute_cheat_toggle_always_allow_reforms(sys::state& s, dcon::nation_id source);
void execute_cheat_toggle_always_accept_deals(sys::state& s, dcon::nation_id source);
void execute_cheat_set_auto_choice_all(sys::state& s, dcon::nation_id source);
void execute_cheat_clear_auto_choice_all(sys::state& s, dcon::nation_id source);
void execute_cheat_toggle_instant_navy(sys::state& s, dcon::nation_id source);
void execute_cheat_toggle_always_allow_decisions(sys::state& s, dcon::nation_id source);
void execute_cheat_toggle_always_display_decisions(sys::state& s, dcon::nation_id source);
void execute_cheat_add_days(sys::state& s, dcon::nation_id source, cheat_number_data const& d);

// ---- Post functions of the console (each builds the record and calls add_to_command_queue)

namespace post {
void cheat_switch_nation(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity);
void cheat_add_diplomatic_points(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n);
void cheat_add_money(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n);
void cheat_westernize(sys::state& s, dcon::nation_id source);
void cheat_unwesternize(sys::state& s, dcon::nation_id source);
void cheat_add_research_points(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n);
void cheat_add_cb_progress(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n);
void cheat_add_infamy(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n);
void cheat_start_crisis(sys::state& s, dcon::nation_id source);
void cheat_add_militancy(sys::state& s, dcon::nation_id source, float amount);
void cheat_end_game(sys::state& s, dcon::nation_id source);
void cheat_fire_event(sys::state& s, dcon::nation_id source, int32_t legacy_id);
void cheat_fire_event_for_nation(sys::state& s, dcon::nation_id source, int32_t legacy_id, dcon::nation_id n);
void cheat_add_prestige(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n);
void cheat_force_alliance(sys::state& s, dcon::nation_id source, dcon::nation_id n);
void cheat_toggle_ai(sys::state& s, dcon::nation_id source, dcon::nation_id n);
void cheat_complete_constructions(sys::state& s, dcon::nation_id source);
void cheat_change_province_owner(sys::state& s, dcon::nation_id source, dcon::province_id p, dcon::nation_id n);
void cheat_change_province_controller(sys::state& s, dcon::nation_id source, dcon::province_id p, dcon::nation_id n);
void cheat_toggle_instant_research(sys::state& s, dcon::nation_id source);
void cheat_add_population(sys::state& s, dcon::nation_id source, int32_t amount);
void cheat_toggle_instant_army(sys::state& s, dcon::nation_id source);
void cheat_toggle_instant_industry(sys::state& s, dcon::nation_id source);
void cheat_innovate(sys::state& s, dcon::nation_id source, dcon::invention_id i);
void cheat_toggle_core(sys::state& s, dcon::nation_id source, dcon::province_id p, dcon::nation_id n);
void cheat_toggle_always_allow_wargoals(sys::state& s, dcon::nation_id source);
void cheat_toggle_always_allow_reforms(sys::state& s, dcon::nation_id source);
void cheat_toggle_always_accept_deals(sys::state& s, dcon::nation_id source);
void cheat_set_auto_choice_all(sys::state& s, dcon::nation_id source);
void cheat_clear_auto_choice_all(sys::state& s, dcon::nation_id source);
void cheat_toggle_instant_navy(sys::state& s, dcon::nation_id source);
void cheat_toggle_always_allow_decisions(sys::state& s, dcon::nation_id source);
void cheat_toggle_always_display_decisions(sys::state& s, dcon::nation_id source);
void cheat_add_days(sys::state& s, dcon::nation_id source, int32_t days);
} // namespace post

} // namespace command
