// Commands of a nation's own politics: elections, the ruling party, issue and reform options,
// westernisation, suppressing a movement, decisions, and releasing a nation from the sender's cores
// as a subject or to play it. Validators are pure reads the windows call; executors change the state
// (the computer players call them directly); the posts (`post::` and the name) build a record and queue it.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// ---- Payloads

struct national_identity_data {
	dcon::national_identity_id identity;
};
static_assert(sizeof(national_identity_data) == 2);

struct suppress_movement_data {
	dcon::issue_option_id option;           // 0: an independence movement
	dcon::national_identity_id identity;    // read when the option is 0
};
static_assert(sizeof(suppress_movement_data) == 4);

struct political_party_data {
	dcon::political_party_id party;
};
static_assert(sizeof(political_party_data) == 2);

struct issue_option_data {
	dcon::issue_option_id option;
};
static_assert(sizeof(issue_option_data) == 2);

struct reform_option_data {
	dcon::reform_option_id option;
};
static_assert(sizeof(reform_option_data) == 2);

struct decision_data {
	dcon::decision_id d;
};
static_assert(sizeof(decision_data) == 2);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<national_identity_data>{
	COMMAND_FIELD(national_identity_data, identity)
};
template<> inline constexpr field_list fields_of<suppress_movement_data>{
	COMMAND_FIELD(suppress_movement_data, option, zero_allowed),
	COMMAND_FIELD(suppress_movement_data, identity, zero_allowed)
};
template<> inline constexpr field_list fields_of<political_party_data>{ COMMAND_FIELD(political_party_data, party) };
template<> inline constexpr field_list fields_of<issue_option_data>{ COMMAND_FIELD(issue_option_data, option) };
template<> inline constexpr field_list fields_of<reform_option_data>{ COMMAND_FIELD(reform_option_data, option) };
template<> inline constexpr field_list fields_of<decision_data>{ COMMAND_FIELD(decision_data, d) };

// ---- Release (12, 13)

[[nodiscard]] bool can_release_and_make_vassal(sys::state const& s, dcon::nation_id source,
	national_identity_data const& d);
void execute_release_and_make_vassal(sys::state& s, dcon::nation_id source, national_identity_data const& d);
namespace post {
void release_and_make_vassal(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity);
} // namespace post

[[nodiscard]] bool can_release_and_play_as(sys::state const& s, dcon::nation_id source,
	national_identity_data const& d);
void execute_release_and_play_as(sys::state& s, dcon::nation_id source, national_identity_data const& d);
namespace post {
void release_and_play_as(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity);
} // namespace post

// ---- Elections and parties (17, 33)

[[nodiscard]] bool can_start_election(sys::state const& s, dcon::nation_id source);
void execute_start_election(sys::state& s, dcon::nation_id source);
namespace post {
void start_election(sys::state& s, dcon::nation_id source);
} // namespace post

[[nodiscard]] bool can_appoint_ruling_party(sys::state const& s, dcon::nation_id source, political_party_data const& d);
void execute_appoint_ruling_party(sys::state& s, dcon::nation_id source, political_party_data const& d);
namespace post {
void appoint_ruling_party(sys::state& s, dcon::nation_id source, dcon::political_party_id party);
} // namespace post

// ---- Movements (31)

// The movement the command names: by issue option, or by independence identity when the option is 0.
[[nodiscard]] dcon::movement_id movement_to_suppress(sys::state const& s, dcon::nation_id source, dcon::issue_option_id option,
	dcon::national_identity_id identity);
// Points the suppression of the movement costs: radicalism + 1, or radicalism x support / the
// population suppression factor when that factor is positive and the result larger.
[[nodiscard]] float suppression_cost(sys::state const& s, dcon::movement_id m);
// A player-controlled sender needs the points; a computer player may go below zero.
[[nodiscard]] bool can_suppress_movement(sys::state const& s, dcon::nation_id source, suppress_movement_data const& d);
void execute_suppress_movement(sys::state& s, dcon::nation_id source, suppress_movement_data const& d);
namespace post {
void suppress_movement(sys::state& s, dcon::nation_id source, dcon::issue_option_id option, dcon::national_identity_id identity);
} // namespace post

// ---- Westernising (32)

[[nodiscard]] bool can_civilize_nation(sys::state const& s, dcon::nation_id source);
void execute_civilize_nation(sys::state& s, dcon::nation_id source);
namespace post {
void civilize_nation(sys::state& s, dcon::nation_id source);
} // namespace post

// ---- Issues and reforms (34, 35)

[[nodiscard]] bool can_enact_issue(sys::state const& s, dcon::nation_id source, issue_option_data const& d);
void execute_enact_issue(sys::state& s, dcon::nation_id source, issue_option_data const& d);
namespace post {
void enact_issue(sys::state& s, dcon::nation_id source, dcon::issue_option_id option);
} // namespace post

[[nodiscard]] bool can_enact_reform(sys::state const& s, dcon::nation_id source, reform_option_data const& d);
void execute_enact_reform(sys::state& s, dcon::nation_id source, reform_option_data const& d);
namespace post {
void enact_reform(sys::state& s, dcon::nation_id source, dcon::reform_option_id option);
} // namespace post

// ---- Decisions (41)

[[nodiscard]] bool can_take_decision(sys::state const& s, dcon::nation_id source, decision_data const& payload);
void execute_take_decision(sys::state& s, dcon::nation_id source, decision_data const& payload);
namespace post {
void take_decision(sys::state& s, dcon::nation_id source, dcon::decision_id d);
} // namespace post

} // namespace command
