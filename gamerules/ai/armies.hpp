// The computer players' land forces: the fighting value of armies, the posts that idle armies hold
// (province threats), the provinces they attack, their marches there and to nearby battles, and the
// shipping of armies that cannot walk to where they are sent.
//
// Every army carries one plan: `army.ai_activity` (the states below) and `army.ai_province` (its post
// or target). The steps only set paths, arrival dates and these two columns; the daily movement step
// walks the paths, embarks and lands.
#pragma once
#include <cstdint>
#include <vector>

#include "core/state.hpp"

namespace ai {

// Values of `army.ai_activity`.
namespace army_activity {
inline constexpr uint8_t unassigned = 0;         // newly raised, or its nation was taken over by a person
inline constexpr uint8_t on_defence = 1;         // ai_province is its post (0: none)
inline constexpr uint8_t gathering = 2;          // ai_province is its target; meeting its comrades first
inline constexpr uint8_t merging = 3;            // marching to merge into another army
inline constexpr uint8_t shipped_to_post = 4;    // waiting for, or aboard, a transport to its post
inline constexpr uint8_t shipped_to_target = 5;  // waiting for, or aboard, a transport to its target
inline constexpr uint8_t attacking = 7;          // landed or marching on its target
inline constexpr uint8_t waiting_for_ships = 8;  // queued for a transport to its target
} // namespace army_activity

// ---- strength ----

// The regiments' strength times organisation, lowered when infantry, support and cavalry are out of
// balance; 0 for an army without fighting regiments.
[[nodiscard]] float army_composition(sys::state const& ws, dcon::army_id a);
// What the army is worth defending where it stands (terrain, fort, gas defence, its general).
[[nodiscard]] float army_defensive_strength(sys::state const& ws, dcon::army_id a);
// What the army is worth attacking (gas attack, its general).
[[nodiscard]] float army_offensive_strength(sys::state const& ws, dcon::army_id a);
// The defensive strength of the armies that threaten province p for nation n: at war the enemies' and
// rebels' armies nearby, at peace the rebel armies in p; overestimated.
[[nodiscard]] float enemy_strength_near(sys::state const& ws, dcon::province_id p, dcon::nation_id n);
// The army has regiments and its first regiment has recovered enough organisation to set out.
[[nodiscard]] bool army_ready(sys::state const& ws, dcon::nation_id n, dcon::army_id a);

// ---- posts and transport ----

// Gives the nation's idle armies (on defence) the provinces that need them most as their posts.
// A parallel body: writes only the posts of the nation's own armies.
void evaluate_province_threats(sys::state& ws, dcon::nation_id n);
// Marches armies on defence to their posts over land; ships those of computer nations that cannot walk.
void update_army_transport(sys::state& ws);
// Armies waiting for a transport embark on, or walk to, the navy waiting for them; without one they
// give up their destination.
void match_armies_with_transports(sys::state& ws);
// The nation's largest navy that is free to carry armies (home or idle, empty); none otherwise.
[[nodiscard]] dcon::navy_id find_transport_navy(sys::state const& ws, dcon::nation_id n);
// Ships the armies of the list: a navy is sent to an embarkation point, the armies march there in
// groups bound for one connected region and go to `state_when_shipped` (shipped_to_post or
// shipped_to_target). The list is consumed.
void arrange_transport(sys::state& ws, std::vector<dcon::army_id>& armies, uint8_t state_when_shipped);

// ---- attacks ----

// Chooses the nation's attack targets for its ready armies and sends them to their gathering
// provinces. A parallel body: writes only the plans and paths of the nation's own armies.
void assign_army_targets(sys::state& ws, dcon::nation_id n);
// Moves gathered attackers on their targets, queues those that need ships, ends finished attacks.
void move_armies(sys::state& ws);
// A battle started in p: the nation's ready armies nearby march there and back.
void gather_to_battle(sys::state& ws, dcon::nation_id n, dcon::province_id p);

} // namespace ai
