// Commands that start and shape wars: fabricating a casus belli and abandoning it, declaring war,
// adding a war goal to a running war, and intervening in a war others fight.
//
// Each command has a validator (`can_…`, a pure read that windows call to enable a button and the
// dispatch calls again right before the command runs), an executor (`execute_…`, which the computer
// players also call directly) and a post (`post::` and the name) that builds the record and queues it from
// the interface thread.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// ---- Payloads, laid out as they travel

struct intervene_in_war_data {
	dcon::war_id war;
	uint8_t side = 0; // 1 joins the attackers, 0 the defenders
};
static_assert(sizeof(intervene_in_war_data) == 2);

struct fabricate_cb_data {
	dcon::nation_id target;
	dcon::cb_type_id cb;
};
static_assert(sizeof(fabricate_cb_data) == 4);

struct declare_war_data {
	dcon::nation_id target;
	dcon::state_definition_id state; // none for a goal without a state
	dcon::national_identity_id tag;  // none for a goal without an identity
	dcon::nation_id secondary;       // none for a goal without a third nation
	dcon::cb_type_id cb;
	uint8_t call_allies = 0; // non-zero: the sender's allies are called to arms too
	uint8_t padding = 0;
};
static_assert(sizeof(declare_war_data) == 12);

// The war sits where a declaration keeps its cb type, and the cb type after it.
struct add_war_goal_data {
	dcon::nation_id target;
	dcon::state_definition_id state;
	dcon::national_identity_id tag;
	dcon::nation_id secondary;
	dcon::war_id war;
	uint8_t padding = 0;
	dcon::cb_type_id cb;
};
static_assert(sizeof(add_war_goal_data) == 12);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<intervene_in_war_data>{
	COMMAND_FIELD(intervene_in_war_data, war),
	COMMAND_SMALL_FIELD(intervene_in_war_data, side, 1)
};
template<> inline constexpr field_list fields_of<fabricate_cb_data>{
	COMMAND_FIELD(fabricate_cb_data, target),
	COMMAND_FIELD(fabricate_cb_data, cb)
};
template<> inline constexpr field_list fields_of<declare_war_data>{
	COMMAND_FIELD(declare_war_data, target),
	COMMAND_FIELD(declare_war_data, state, zero_allowed),
	COMMAND_FIELD(declare_war_data, tag, zero_allowed),
	COMMAND_FIELD(declare_war_data, secondary, zero_allowed),
	COMMAND_FIELD(declare_war_data, cb)
};
template<> inline constexpr field_list fields_of<add_war_goal_data>{
	COMMAND_FIELD(add_war_goal_data, target),
	COMMAND_FIELD(add_war_goal_data, state, zero_allowed),
	COMMAND_FIELD(add_war_goal_data, tag, zero_allowed),
	COMMAND_FIELD(add_war_goal_data, secondary, zero_allowed),
	COMMAND_FIELD(add_war_goal_data, war),
	COMMAND_FIELD(add_war_goal_data, cb)
};

// ---- Casus belli fabrication

// The sender may start fabricating a casus belli of this type against the target.
[[nodiscard]] bool can_fabricate_cb(sys::state const& s, dcon::nation_id source, fabricate_cb_data const& d);
// Starts the fabrication and pays its diplomatic points; the progress is left as it is.
void execute_fabricate_cb(sys::state& s, dcon::nation_id source, fabricate_cb_data const& d);
namespace post {
void fabricate_cb(sys::state& s, dcon::nation_id source, dcon::nation_id target, dcon::cb_type_id cb);
} // namespace post

// The sender is fabricating a casus belli.
[[nodiscard]] bool can_cancel_cb_fabrication(sys::state const& s, dcon::nation_id source);
// Abandons the fabrication: no target, no type, no progress, not discovered.
void execute_cancel_cb_fabrication(sys::state& s, dcon::nation_id source);
namespace post {
void cancel_cb_fabrication(sys::state& s, dcon::nation_id source);
} // namespace post

// ---- War declaration

// The sender may declare war on the target (on its overlord, when it has one) with a goal of this cb
// type, which it must hold against the target unless the type is always usable.
[[nodiscard]] bool can_declare_war(sys::state const& s, dcon::nation_id source, declare_war_data const& d);
// Declares the war: points and relations, the truce-break penalties, the used casus belli, the war with
// its first goal and the calls to arms. Nothing at all when the war, participant or goal table is full.
void execute_declare_war(sys::state& s, dcon::nation_id source, declare_war_data const& d);
namespace post {
void declare_war(sys::state& s, dcon::nation_id source, declare_war_data const& d);
} // namespace post

// ---- War goals

// The sender may add this goal against an enemy of the war.
[[nodiscard]] bool can_add_war_goal(sys::state const& s, dcon::nation_id source, add_war_goal_data const& d);
// Adds the goal when it is still valid and the goal table has room: points, relations, infamy, goal.
void execute_add_war_goal(sys::state& s, dcon::nation_id source, add_war_goal_data const& d);
namespace post {
void add_war_goal(sys::state& s, dcon::nation_id source, dcon::war_id w, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary);
} // namespace post

// ---- Intervention

// The sender, a great power outside the crisis, may join the war on that side.
[[nodiscard]] bool can_intervene_in_war(sys::state const& s, dcon::nation_id source, intervene_in_war_data const& d);
// Joins the war; in a war that is not great, first takes a status-quo goal against the primary
// attacker unless a defender already holds one. Nothing when the tables lack room for it.
void execute_intervene_in_war(sys::state& s, dcon::nation_id source, intervene_in_war_data const& d);
namespace post {
void intervene_in_war(sys::state& s, dcon::nation_id source, dcon::war_id w, bool join_attackers);
} // namespace post

} // namespace command
