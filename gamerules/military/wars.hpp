// The military services of wars: casus belli, wars and their participants, war goals, peace offers,
// war score, war names and the daily war housekeeping. Game-thread services unless a comment says a
// function only reads; the read-only war and truce questions live in gamerules/queries.
#pragma once
#include <cstdint>
#include <string>

#include "core/state.hpp"
#include "queries/cb_queries.hpp"
#include "queries/military_queries.hpp"

namespace military {

// How a war ends: who leaves it as loser.
enum class war_result : uint8_t {
	none = 0,          // nobody loses
	attacker_won = 1,  // every defender leaves as loser
	defender_won = 2,  // every attacker leaves as loser
};

// ---- casus belli ----

// cb_conditions_satisfied with the condition evaluator as the test.
[[nodiscard]] bool cb_conditions_satisfied(sys::state const& ws, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb);
// As cb_conditions_satisfied, and some state or third nation is left that the war's identical goals
// (same adder, cb type and target) do not already claim.
[[nodiscard]] bool cb_conditions_satisfied_for_war(sys::state const& ws, dcon::nation_id actor,
	dcon::nation_id target, dcon::cb_type_id cb, dcon::war_id w);
// The cb type's conditions hold for one concrete war goal.
[[nodiscard]] bool cb_instance_conditions_satisfied(sys::state const& ws, dcon::nation_id actor,
	dcon::nation_id target, dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag,
	dcon::nation_id secondary);
// has_usable_cb_against with the condition evaluator as the test.
[[nodiscard]] bool has_usable_cb_against(sys::state const& ws, dcon::nation_id n, dcon::nation_id target);
// Deletes every war goal of a war whose target no longer owns a state of the goal's state definition
// (colony goals excepted).
void remove_invalid_wargoals(sys::state& ws);
// Daily: ends reparations due today, drops expired casus belli and advances, cancels, discovers and
// completes fabrications.
void update_cbs(sys::state& ws);
// The nation's fabrication becomes known: infamy, relations, tension and a notification.
void discover_cb_fabrication(sys::state& ws, dcon::nation_id n);
// The costs of a cb type: the per-option defines summed over its peace options, times its factor.
[[nodiscard]] float cb_infamy(sys::state const& ws, dcon::cb_type_id cb);
[[nodiscard]] float truce_break_cb_prestige(sys::state const& ws, dcon::cb_type_id cb);
[[nodiscard]] float truce_break_cb_militancy(sys::state const& ws, dcon::cb_type_id cb);
[[nodiscard]] float truce_break_cb_infamy(sys::state const& ws, dcon::cb_type_id cb);

// ---- war goal redundancy (read-only) ----

// Some goal of the war against the target already claims the state definition.
[[nodiscard]] bool state_claimed_in_war(sys::state const& ws, dcon::war_id w, dcon::nation_id adder,
	dcon::nation_id target, dcon::state_definition_id state);
// The war already holds this goal, or goals that together claim everything it would.
[[nodiscard]] bool war_goal_is_redundant(sys::state const& ws, dcon::nation_id adder, dcon::war_id w,
	dcon::nation_id target, dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag,
	dcon::nation_id secondary);

// ---- military access, truces and allied wars ----

// Sets source's access through target's territory, creating their relationship when missing.
void give_military_access(sys::state& ws, dcon::nation_id source, dcon::nation_id target);
// Clears source's access through target's territory; creates nothing.
void remove_military_access(sys::state& ws, dcon::nation_id source, dcon::nation_id target);
// Takes b out of every war in which it fights on a's side.
void remove_from_allied_wars(sys::state& ws, dcon::nation_id a, dcon::nation_id b);
// The pair's truce runs until today + days, unless it already runs longer.
void set_truce(sys::state& ws, dcon::nation_id a, dcon::nation_id b, int32_t days);
// Truces of months × 31 days between every pair of opposing participants without an overlord.
void set_truces_between_sides(sys::state& ws, dcon::war_id w, int32_t months);
// Truces of months × 31 days between the nation and every other participant without an overlord.
void set_truces_with_participants(sys::state& ws, dcon::war_id w, dcon::nation_id n, int32_t months);

// ---- wars and participants ----

// Declares a war; the new war, or none (and nothing changed) when the war table is full.
[[nodiscard]] dcon::war_id create_war(sys::state& ws, dcon::nation_id attacker, dcon::nation_id target,
	dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary);
// Brings the nation (and its subjects) into the war on one side; nothing for a nation that already
// takes part, owns no province, or when the participant table is full.
void add_to_war(sys::state& ws, dcon::war_id w, dcon::nation_id n, bool as_attacker, bool on_war_creation);
// The nation may join the war on that side: compatible sides, and the primary attacker is neither its
// sphere leader nor its overlord.
[[nodiscard]] bool joining_war_is_possible(sys::state const& ws, dcon::war_id w, dcon::nation_id n,
	bool as_attacker);
// Calls to arms from the war leader to its allies (and, for the defender, its sphere leader).
void call_defender_allies(sys::state& ws, dcon::war_id w);
void call_attacker_allies(sys::state& ws, dcon::war_id w);
// Takes the nation and its subjects out of the war: failed-goal penalties, occupations handed back.
void remove_from_war(sys::state& ws, dcon::war_id w, dcon::nation_id n, bool as_loser);
// Ends the war: every participant leaves (losers by the result) and the war row is deleted.
void end_war(sys::state& ws, dcon::war_id w, war_result result);

// ---- war goals, peace cost, prestige and infamy ----

// The goal table has room for a goal on the state: add_wargoal makes one row per enemy owner of a part
// of it, so one per owner of a part bounds it (one for a goal without a state).
[[nodiscard]] bool has_room_for_wargoal(sys::state const& ws, dcon::state_definition_id state);
// The share of the nation's population that supports the jingoism option; 0 without population.
[[nodiscard]] float jingoism_share(sys::state const& ws, dcon::nation_id n);
// Adds the goal (one per enemy owner of the state, for a state goal), runs the cb's on_add effect and
// uses up the adder's fabricated cb.
void add_wargoal(sys::state& ws, dcon::war_id w, dcon::nation_id adder, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary);
// The worth of a province in war-score points, valued for the nation.
[[nodiscard]] int32_t province_point_cost(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
// The peace cost of one goal in war-score points, at most 100.
[[nodiscard]] int32_t peace_cost(sys::state const& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target, dcon::nation_id secondary, dcon::state_definition_id state,
	dcon::national_identity_id tag);
// The summed peace costs of the goals of attackers, and of all others.
[[nodiscard]] int32_t attacker_peace_cost(sys::state const& ws, dcon::war_id w);
[[nodiscard]] int32_t defender_peace_cost(sys::state const& ws, dcon::war_id w);
// The prestige a successful goal of this cb type earns the nation.
[[nodiscard]] float successful_cb_prestige(sys::state const& ws, dcon::cb_type_id cb, dcon::nation_id n);
// The infamy of adding a goal of this cb type against the target.
[[nodiscard]] float wargoal_infamy(sys::state const& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target);
// Recounts the support of the jingoism option in the provinces the nation controls, its states and
// itself.
void recount_jingoism_support(sys::state& ws, dcon::nation_id n);

// ---- peace ----

// Enforces one goal's peace options (war none for a crisis).
void implement_war_goal(sys::state& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target, dcon::nation_id secondary, dcon::state_definition_id state,
	dcon::national_identity_id tag);
// The offer may be accepted: it has a sender and is either a crisis offer or settles a live war both
// parties take part in.
[[nodiscard]] bool can_accept_peace_offer(sys::state const& ws, dcon::peace_offer_id offer);
// The receiver accepts: the goals are enforced, then the war ends or the parties make a separate peace.
void accept_peace_offer(sys::state& ws, dcon::peace_offer_id offer);
// The receiver refuses: the sender is told and the offer is detached from its war.
void reject_peace_offer(sys::state& ws, dcon::peace_offer_id offer);
// Deletes the offer with its goals, freeing the pending requests that name it.
void cleanup_peace_offer(sys::state& ws, dcon::peace_offer_id offer);
// A watcher of accepted peace offers, called with the offer before its goals are enforced (while the
// offer still holds them and its war still stands). Tools that log a game's wars set one; the game
// sets none, and a watcher only reads. Null clears it.
using peace_watcher = void (*)(sys::state const& ws, dcon::peace_offer_id offer, void* context);
void set_peace_watcher(peace_watcher watcher, void* context);
// Takes the member out of its sphere and, when new_gp is a great power, into new_gp's.
void take_from_sphere(sys::state& ws, dcon::nation_id member, dcon::nation_id new_gp);

// ---- war score ----

// Advances the ticking score of every war goal attached to a war, in goal id order.
void update_ticking_war_score(sys::state& ws);
// The war's score in [-100, 100] from the primary attacker's side, and its parts.
[[nodiscard]] float primary_warscore(sys::state const& ws, dcon::war_id w);
[[nodiscard]] float primary_warscore_from_occupation(sys::state const& ws, dcon::war_id w);
[[nodiscard]] float primary_warscore_from_blockades(sys::state const& ws, dcon::war_id w);
[[nodiscard]] float primary_warscore_from_war_goals(sys::state const& ws, dcon::war_id w);
// from's score against target in [0, 100] (the primary score, or its negation, between the leaders).
[[nodiscard]] float directed_warscore(sys::state const& ws, dcon::war_id w, dcon::nation_id from,
	dcon::nation_id target);

// ---- names and housekeeping ----

// The key the war's name is shown under: the special key K_A_D (the war's name key, then the name keys
// of the primary attacker's and defender's identities) when the key store knows it, else the war's
// name key.
[[nodiscard]] dcon::text_key war_name_key(sys::state const& ws, dcon::war_id w);
// What a war's name is written from, taken when a message about the war is posted: its body writes
// the name later, when the war may have ended and its id may name another war. The nations are held
// by identity, so a nation gone by then is still named.
struct war_name_parts {
	// The war and its start while it lasts, whose name is then written as it is at that moment; none
	// for a name that is only rebuilt from the parts below.
	dcon::war_id war;
	sys::date start;
	dcon::text_key name;
	dcon::national_identity_id first;  // the primary attacker
	dcon::national_identity_id second; // the original target, or the primary defender for a settlement
	dcon::national_identity_id third;  // the war's over_tag
	dcon::state_definition_id state;   // the war's over_state
};
// The parts of the war's name as its declaration and joining messages show it: the key of
// war_name_key, second = the original target, and the war itself.
[[nodiscard]] war_name_parts war_name_at(sys::state const& ws, dcon::war_id w);
// The parts a peace settlement rebuilds the name from: the war's own name key (no special key),
// second = the primary defender; never the war as it is later.
[[nodiscard]] war_name_parts settled_war_name_at(sys::state const& ws, dcon::war_id w);
// The name of the parts' war while it still exists (the same id, start and original target), else
// the name written from the parts, colour codes removed: "order" empty, "first" and "second" the
// adjectives of those nations, "second_country" the second nation, "third" the over_tag, "state" the
// state and "country_adj" the over_tag's adjective. An identity names its holder, or itself when no
// nation holds it any more.
[[nodiscard]] std::string war_name(sys::state const& ws, war_name_parts const& parts);
// The war's name as it is now.
[[nodiscard]] std::string war_name(sys::state const& ws, dcon::war_id w);
// Daily: deletes stale offers and goals, re-elects or ends leaderless wars, deletes empty units.
void update_war_cleanup(sys::state& ws);
// Gives every army without a general (navy without an admiral) the first free leader of its
// controller of the right kind.
void give_leaders_to_units(sys::state& ws);

} // namespace military
