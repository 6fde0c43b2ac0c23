// Commands that spend diplomatic points on another nation: improving or worsening the relation of the
// pair, and starting or stopping war subsidies to a nation at war.
//
// A person's nation must hold the points a command costs; a computer-run nation pays them all the
// same and may go below zero. The computer players call the executions directly.
#pragma once

#include "core/state.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// The payload of the four commands: the other nation.
struct relations_target_data {
	dcon::nation_id target;
};
static_assert(sizeof(relations_target_data) == 2);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<relations_target_data>{ COMMAND_FIELD(relations_target_data, target) };

// Sender and target differ, are not at war, the relation is below 200 and a person's sender has the points.
[[nodiscard]] bool can_increase_relations(sys::state const& s, dcon::nation_id sender, relations_target_data const& d);
// Sender and target differ, are not at war, the relation is above -200 and a person's sender has the points.
[[nodiscard]] bool can_decrease_relations(sys::state const& s, dcon::nation_id sender, relations_target_data const& d);
// The target is at war (not with the sender), gets no subsidies from the sender yet, and the points suffice.
[[nodiscard]] bool can_give_war_subsidies(sys::state const& s, dcon::nation_id sender, relations_target_data const& d);
// The sender subsidises the target, the two are not at war, and the points suffice.
[[nodiscard]] bool can_cancel_war_subsidies(sys::state const& s, dcon::nation_id sender,
	relations_target_data const& d);

// Raises the relation of the pair and spends the sender's points.
void execute_increase_relations(sys::state& s, dcon::nation_id sender, relations_target_data const& d);
// Lowers the relation of the pair and spends the sender's points.
void execute_decrease_relations(sys::state& s, dcon::nation_id sender, relations_target_data const& d);
// Starts the sender's war subsidies to the target (nothing when no relationship row is free).
void execute_give_war_subsidies(sys::state& s, dcon::nation_id sender, relations_target_data const& d);
// Stops the sender's war subsidies to the target.
void execute_cancel_war_subsidies(sys::state& s, dcon::nation_id sender, relations_target_data const& d);

// Posts the command for the sender (interface thread).
namespace post {
void increase_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void decrease_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void give_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void cancel_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
} // namespace post

} // namespace command
