// The crisis and the flashpoints that feed it: the one diplomatic stand-off over a state that may run
// at a time (finding a great power to back each side, heating up, becoming a war), the monthly choice
// of each state's flashpoint identity, its daily tension, and the culture-acceptance bits of pops.
//
// The crisis lives in `sys::state::crisis_state`: type (0 none, 2 liberation, 3 colonial), phase (0
// none, 1 finding a backer for the attacker side, 2 for the defender side, 3 heating up), the index in
// `sys::state::great_powers` of the great power being asked, the temperature (0 to 100), the
// participant list (filled from the front; the first entry with id 0 ends it), the two side leaders,
// the war the last crisis became, the day the last crisis ended, and what it is over: a state and
// the identity to liberate, or a contested colony.
#pragma once

#include "core/state.hpp"

#include <cstdint>

namespace sys {

// A war goal as the crisis window lists it.
struct full_wargoal {
	dcon::nation_id added_by;
	dcon::nation_id target_nation;
	dcon::nation_id secondary_nation;
	dcon::national_identity_id wargoal_tag;
	dcon::state_definition_id state;
	dcon::cb_type_id cb;
};

} // namespace sys

namespace nations {

// How many entries the crisis participant list holds once sized.
inline constexpr uint32_t crisis_participant_capacity = 2000;

// ---- Crisis

// The daily step: ends a crisis that no longer fits, starts one after the cool-down, moves the phases
// on as backers are found, heats the crisis up and turns it into a war at 100.
void update_crisis(sys::state& s);
// The great power asked to back a side declined or could not accept: the next one is asked, or the
// crisis fizzles when none is left.
void reject_crisis_participation(sys::state& s);
// Ends the crisis (or releases the finished crisis war): every member cleared, the end date today.
void cleanup_crisis(sys::state& s);
// Asks great power gp to back the defender (attacker) side; one at war counts as refusing.
void ask_to_defend_in_crisis(sys::state& s, dcon::nation_id gp);
void ask_to_attack_in_crisis(sys::state& s, dcon::nation_id gp);
// An accepted backing request: n leads the defender (attacker) side. Nothing unless the crisis is
// looking for that side's backer.
void add_as_primary_crisis_defender(sys::state& s, dcon::nation_id n);
void add_as_primary_crisis_attacker(sys::state& s, dcon::nation_id n);
// n declares interest in the heating-up crisis: the first empty participant entry names it, merely
// interested. Nothing outside that phase, for a nation already listed, or with the list full.
void add_crisis_interest(sys::state& s, dcon::nation_id n);

// The goals at stake, as the crisis window lists them (index from 0): the crisis's own goal (two for
// a colonial crisis), then the goal each participant joined with, in list order.
[[nodiscard]] int32_t num_crisis_wargoals(sys::state const& s);
// Whether goal i belongs to the attacker side; false out of range or without a crisis.
[[nodiscard]] bool crisis_wargoal_side(sys::state const& s, int32_t i);
// Goal i; a zero record out of range.
[[nodiscard]] sys::full_wargoal get_crisis_wargoal(sys::state const& s, int32_t i);

// What the message that a crisis became a war tells, taken when it is posted: the war's leaders, the
// key of its name, and the identity and state its goal is over.
struct crisis_escalation {
	dcon::national_identity_id attacker;
	dcon::national_identity_id defender;
	dcon::text_key name;
	dcon::national_identity_id target;
	dcon::state_definition_id state;
};
[[nodiscard]] crisis_escalation crisis_escalation_of(sys::state const& s, dcon::war_id w);
// The body of that message: the war's name with its leaders and target filled in, in the line
// "msg_crisis_escalates_1".
void write_crisis_escalates_text(sys::state& s, text::layout_base& w, crisis_escalation const& e);

// ---- Flashpoints and tension

// Monthly: picks the flashpoint identity of every state (keeping a valid flashpoint focus, removing
// an invalid one), then the two derived nation bits.
void update_flashpoints(sys::state& s);
// Daily: moves the tension of every flashpoint state (0 for a state without one), within 0 to 100.
// Writes only `state_instance.flashpoint_tension`; runs in parallel over states.
void update_flashpoint_tension(sys::state& s);

// ---- Culture acceptance

// The culture is n's primary culture, or n is not null and has it accepted.
[[nodiscard]] bool is_primary_or_accepted_culture(sys::state const& s, dcon::nation_id n, dcon::culture_id c);
// Sets `pop.is_primary_or_accepted_culture` of every pop in the provinces n owns.
void update_pop_acceptance(sys::state& s, dcon::nation_id n);

} // namespace nations
