// Commands of the great powers' competition for smaller nations: the influence priority, spending
// influence to raise or lower opinion levels, building and breaking spheres, and hindering a rival
// great power at a nation (discrediting or expelling its advisors, banning its embassy).
//
// The sender is a great power, the target a smaller nation and the rival a second great power. The
// computer players call the executions of increase_opinion, add_to_sphere and remove_from_sphere
// directly, after their validators.
#pragma once

#include "core/state.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// change_influence_priority: the target and the priority (0 none to 3).
struct influence_priority_data {
	dcon::nation_id target;
	uint8_t priority = 0;
	uint8_t padding = 0;
};
static_assert(sizeof(influence_priority_data) == 4);

// discredit_advisors, expel_advisors, ban_embassy, decrease_opinion, remove_from_sphere: the target
// and the rival great power (for remove_from_sphere the target's sphere leader, maybe the sender).
struct influence_action_data {
	dcon::nation_id target;
	dcon::nation_id rival;
};
static_assert(sizeof(influence_action_data) == 4);

// increase_opinion, add_to_sphere: the target, then two bytes that stay zero.
struct influence_target_data {
	dcon::nation_id target;
	uint16_t padding = 0;
};
static_assert(sizeof(influence_target_data) == 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<influence_priority_data>{
	COMMAND_FIELD(influence_priority_data, target),
	COMMAND_SMALL_FIELD(influence_priority_data, priority, 3)
};
template<> inline constexpr field_list fields_of<influence_action_data>{
	COMMAND_FIELD(influence_action_data, target),
	COMMAND_FIELD(influence_action_data, rival)
};
template<> inline constexpr field_list fields_of<influence_target_data>{ COMMAND_FIELD(influence_target_data, target) };

// The sender is a great power and the target is not.
[[nodiscard]] bool can_change_influence_priority(sys::state const& s, dcon::nation_id sender,
	influence_priority_data const& d);
[[nodiscard]] bool can_discredit_advisors(sys::state const& s, dcon::nation_id sender, influence_action_data const& d);
[[nodiscard]] bool can_expel_advisors(sys::state const& s, dcon::nation_id sender, influence_action_data const& d);
[[nodiscard]] bool can_ban_embassy(sys::state const& s, dcon::nation_id sender, influence_action_data const& d);
[[nodiscard]] bool can_increase_opinion(sys::state const& s, dcon::nation_id sender, influence_target_data const& d);
[[nodiscard]] bool can_decrease_opinion(sys::state const& s, dcon::nation_id sender, influence_action_data const& d);
[[nodiscard]] bool can_add_to_sphere(sys::state const& s, dcon::nation_id sender, influence_target_data const& d);
[[nodiscard]] bool can_remove_from_sphere(sys::state const& s, dcon::nation_id sender, influence_action_data const& d);

// Sets the priority bits of the sender's relationship with the target (created when missing); a
// priority above 3 leaves them as they are.
void execute_change_influence_priority(sys::state& s, dcon::nation_id sender, influence_priority_data const& d);
// Spends influence; the rival's advisors at the target are discredited until the penalty expires.
void execute_discredit_advisors(sys::state& s, dcon::nation_id sender, influence_action_data const& d);
// Spends influence; the rival's influence at the target is lost and its discredit lifted.
void execute_expel_advisors(sys::state& s, dcon::nation_id sender, influence_action_data const& d);
// Spends influence; the rival's embassy at the target is banned and its influence lost.
void execute_ban_embassy(sys::state& s, dcon::nation_id sender, influence_action_data const& d);
// Spends influence to raise the sender's level with the target one step.
void execute_increase_opinion(sys::state& s, dcon::nation_id sender, influence_target_data const& d);
// Spends influence to lower the rival's level with the target one step.
void execute_decrease_opinion(sys::state& s, dcon::nation_id sender, influence_action_data const& d);
// Spends influence to take the target into the sender's sphere.
void execute_add_to_sphere(sys::state& s, dcon::nation_id sender, influence_target_data const& d);
// Takes the target out of its leader's (the rival's) sphere: the leader itself pays infamy and
// prestige, another great power pays influence and relation with the leader.
void execute_remove_from_sphere(sys::state& s, dcon::nation_id sender, influence_action_data const& d);

// Posts the command for the sender from the interface thread. The game thread (the computer players'
// decrease_opinion) posts the same record with post_from_game_thread instead.
namespace post {
void change_influence_priority(sys::state& s, dcon::nation_id sender, dcon::nation_id target, uint8_t priority);
void discredit_advisors(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival);
void expel_advisors(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival);
void ban_embassy(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival);
void increase_opinion(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void decrease_opinion(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival);
void add_to_sphere(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void remove_from_sphere(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival);
} // namespace post

} // namespace command
