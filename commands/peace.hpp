// Commands of peace and of the crisis: building a peace offer (start, add goals, send), the crisis
// peace offer between the two crisis leaders, and the great powers' interest, side and invitations
// in a crisis.
//
// Each command has a validator (`can_…`, a pure read), an executor (`execute_…`, also called by the
// computer players) and a post (`post::` and the name) that queues the record from the interface thread.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// ---- Payloads, laid out as they travel

struct take_sides_in_crisis_data {
	uint8_t side = 0; // 1 backs the attacker
};
static_assert(sizeof(take_sides_in_crisis_data) == 1);

struct start_peace_offer_data {
	dcon::nation_id target;
	dcon::war_id war;
	uint8_t is_concession = 0;
};
static_assert(sizeof(start_peace_offer_data) == 4);

struct add_to_peace_offer_data {
	dcon::wargoal_id wargoal;
};
static_assert(sizeof(add_to_peace_offer_data) == 2);

// The concession flag sits where an ordinary offer keeps it.
struct start_crisis_peace_offer_data {
	uint8_t padding[3] = {0, 0, 0};
	uint8_t is_concession = 0;
};
static_assert(sizeof(start_crisis_peace_offer_data) == 4);

struct invite_to_crisis_data {
	dcon::nation_id invited;
	dcon::nation_id target; // the target of the proposed goal
	dcon::state_definition_id state;
	dcon::national_identity_id tag;
	dcon::nation_id secondary;
	dcon::cb_type_id cb;
};
static_assert(sizeof(invite_to_crisis_data) == 12);

struct add_to_crisis_peace_offer_data {
	dcon::nation_id added_by;
	dcon::nation_id target;
	dcon::state_definition_id state;
	dcon::national_identity_id tag;
	dcon::nation_id secondary;
	dcon::cb_type_id cb;
};
static_assert(sizeof(add_to_crisis_peace_offer_data) == 12);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<take_sides_in_crisis_data>{
	COMMAND_SMALL_FIELD(take_sides_in_crisis_data, side, 1)
};
template<> inline constexpr field_list fields_of<start_peace_offer_data>{
	COMMAND_FIELD(start_peace_offer_data, target),
	COMMAND_FIELD(start_peace_offer_data, war)
};
template<> inline constexpr field_list fields_of<add_to_peace_offer_data>{
	COMMAND_FIELD(add_to_peace_offer_data, wargoal)
};
template<> inline constexpr field_list fields_of<invite_to_crisis_data>{
	COMMAND_FIELD(invite_to_crisis_data, invited),
	COMMAND_FIELD(invite_to_crisis_data, target),
	COMMAND_FIELD(invite_to_crisis_data, state, zero_allowed),
	COMMAND_FIELD(invite_to_crisis_data, tag, zero_allowed),
	COMMAND_FIELD(invite_to_crisis_data, secondary, zero_allowed),
	COMMAND_FIELD(invite_to_crisis_data, cb)
};
template<> inline constexpr field_list fields_of<add_to_crisis_peace_offer_data>{
	COMMAND_FIELD(add_to_crisis_peace_offer_data, added_by),
	COMMAND_FIELD(add_to_crisis_peace_offer_data, target),
	COMMAND_FIELD(add_to_crisis_peace_offer_data, state, zero_allowed),
	COMMAND_FIELD(add_to_crisis_peace_offer_data, tag, zero_allowed),
	COMMAND_FIELD(add_to_crisis_peace_offer_data, secondary, zero_allowed),
	COMMAND_FIELD(add_to_crisis_peace_offer_data, cb)
};

// ---- Crisis interest and sides

// A great power at peace and not disarmed, not yet listed, while the crisis heats up.
[[nodiscard]] bool can_become_interested_in_crisis(sys::state const& s, dcon::nation_id source);
void execute_become_interested_in_crisis(sys::state& s, dcon::nation_id source);
namespace post {
void become_interested_in_crisis(sys::state& s, dcon::nation_id source);
} // namespace post

// The sender is listed in the heating-up crisis and has not chosen a side yet.
[[nodiscard]] bool can_take_sides_in_crisis(sys::state const& s, dcon::nation_id source);
void execute_take_sides_in_crisis(sys::state& s, dcon::nation_id source, take_sides_in_crisis_data const& d);
namespace post {
void take_sides_in_crisis(sys::state& s, dcon::nation_id source, bool back_attacker);
} // namespace post

// ---- Peace offers in a war

// The sender may start an offer to the target in the war: a leader of one side with a member of the
// other, and only the two leaders in a crisis war.
[[nodiscard]] bool can_start_peace_offer(sys::state const& s, dcon::nation_id source, start_peace_offer_data const& d);
// Makes a new offer the sender's pending one; nothing when the offer table is full.
void execute_start_peace_offer(sys::state& s, dcon::nation_id source, start_peace_offer_data const& d);
namespace post {
void start_peace_offer(sys::state& s, dcon::nation_id source, dcon::nation_id target, dcon::war_id w,
	bool is_concession);
} // namespace post

// The goal is one of the war's that the sender's pending offer may carry.
[[nodiscard]] bool can_add_to_peace_offer(sys::state const& s, dcon::nation_id source,
	add_to_peace_offer_data const& d);
void execute_add_to_peace_offer(sys::state& s, dcon::nation_id source, add_to_peace_offer_data const& d);
namespace post {
void add_to_peace_offer(sys::state& s, dcon::nation_id source, dcon::wargoal_id g);
} // namespace post

// The sender has a pending offer in a war.
[[nodiscard]] bool can_send_peace_offer(sys::state const& s, dcon::nation_id source);
// Applies the offer at once when the sender has won outright and the goals cost at most 100 (never a
// concession to a player), else asks the target.
void execute_send_peace_offer(sys::state& s, dcon::nation_id source);
namespace post {
void send_peace_offer(sys::state& s, dcon::nation_id source);
} // namespace post

// ---- Crisis peace offers

// The sender leads a side of the heating-up crisis and has no pending offer.
[[nodiscard]] bool can_start_crisis_peace_offer(sys::state const& s, dcon::nation_id source);
// Makes a new crisis offer to the other leader, with the crisis's own goal where the kind of the
// offer carries it; nothing when the offer or goal table lacks room.
void execute_start_crisis_peace_offer(sys::state& s, dcon::nation_id source, start_crisis_peace_offer_data const& d);
namespace post {
void start_crisis_peace_offer(sys::state& s, dcon::nation_id source, bool is_concession);
} // namespace post

// A crisis leader offers the invited great power a side with the proposed goal, and a player has the
// point it costs.
[[nodiscard]] bool can_invite_to_crisis(sys::state const& s, dcon::nation_id source, invite_to_crisis_data const& d);
void execute_invite_to_crisis(sys::state& s, dcon::nation_id source, invite_to_crisis_data const& d);
namespace post {
void invite_to_crisis(sys::state& s, dcon::nation_id source, dcon::nation_id invited, dcon::nation_id target,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary, dcon::cb_type_id cb);
} // namespace post

// The goal is one at stake in the crisis and not yet in the sender's pending crisis offer.
[[nodiscard]] bool can_add_to_crisis_peace_offer(sys::state const& s, dcon::nation_id source,
	add_to_crisis_peace_offer_data const& d);
void execute_add_to_crisis_peace_offer(sys::state& s, dcon::nation_id source, add_to_crisis_peace_offer_data const& d);
namespace post {
void add_to_crisis_peace_offer(sys::state& s, dcon::nation_id source, dcon::nation_id added_by, dcon::nation_id target,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary, dcon::cb_type_id cb);
} // namespace post

// The sender leads a side of the heating-up crisis and has a pending offer without a war.
[[nodiscard]] bool can_send_crisis_peace_offer(sys::state const& s, dcon::nation_id source);
void execute_send_crisis_peace_offer(sys::state& s, dcon::nation_id source);
namespace post {
void send_crisis_peace_offer(sys::state& s, dcon::nation_id source);
} // namespace post

} // namespace command
