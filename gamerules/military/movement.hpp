// Movement of armies and navies along their stored paths, transport by sea, merging on arrival, rally
// points, the black flag of armies without access, the ejection of navies from ports they may no
// longer use, and sieges. The arrival of a unit in a province, which starts or joins battles, belongs
// to the battle services (land_battles.hpp, naval_battles.hpp).
//
// Every service here runs on the game thread; only the per-province part of the siege step runs on
// workers, inside update_sieges.
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace military {

// ---- speeds and arrival dates ----

// The distance the army covers in a day: railroad, slowest regiment (doubled while retreating), general.
[[nodiscard]] float army_speed(sys::state const& ws, dcon::army_id a) noexcept;
// The same for a navy: slowest ship (doubled while retreating) and admiral.
[[nodiscard]] float navy_speed(sys::state const& ws, dcon::navy_id v) noexcept;
// The day the unit reaches `next` from where it stands, at its current speed.
[[nodiscard]] sys::date army_arrival_time(sys::state const& ws, dcon::army_id a, dcon::province_id next) noexcept;
[[nodiscard]] sys::date navy_arrival_time(sys::state const& ws, dcon::navy_id v, dcon::province_id next) noexcept;

// ---- the daily step ----

// Every army (in id order), then every navy, whose next step is due today takes it.
void update_movement(sys::state& ws);

// ---- transport ----

// Ships of class transport in the navy.
[[nodiscard]] int32_t transport_capacity(sys::state const& ws, dcon::navy_id v) noexcept;
// Transport capacity minus the regiments of every army the navy carries (may be negative).
[[nodiscard]] int32_t free_transport_capacity(sys::state const& ws, dcon::navy_id v) noexcept;
// The first navy of the nation in the sea province whose free capacity holds every regiment of the
// army; none when there is no such navy.
[[nodiscard]] dcon::navy_id find_transport_navy(sys::state const& ws, dcon::nation_id n, dcon::province_id p,
	dcon::army_id a) noexcept;
// Sends the navies in the port whose controller may no longer use it out to the port's sea province,
// with the armies they carry. Game thread only (keeps scratch between calls).
void eject_ships(sys::state& ws, dcon::province_id p);
// A rebel hunter in `location` takes a land path to the first province of its controller's rebel
// targets it can reach (nearest first, not the one it stands in), else back to its home province; its
// arrival date is set and its dig-in lost. Game thread only: it keeps its lists between calls.
void send_rebel_hunter(sys::state& ws, dcon::army_id a, dcon::province_id location);

// ---- merging and rally points ----

// The army gives every regiment to the first other army in its province with the same controller
// that is not itself moving to merge; nothing when there is none. The emptied army is deleted by the
// daily war housekeeping.
void merge_army_on_arrival(sys::state& ws, dcon::army_id a);
// The same for a navy, which also hands over the armies it carries.
void merge_navy_on_arrival(sys::state& ws, dcon::navy_id v);
// A new army of a player's nation in `p` goes to the rally province (0: the nearest rally point of
// the nation in p's region) and merges there; nothing for a nation no player controls.
void move_new_army_to_rally_point(sys::state& ws, dcon::nation_id n, dcon::army_id a, dcon::province_id p,
	dcon::province_id rally);
// The same for a new navy, with naval rally points.
void move_new_navy_to_rally_point(sys::state& ws, dcon::nation_id n, dcon::navy_id v, dcon::province_id p,
	dcon::province_id rally);

// ---- black flag ----

// When military access changed: every army's black flag says whether it stands where its controller
// has no access; the change flag is cleared.
void update_black_flag_status(sys::state& ws);

// ---- sieges ----

// Daily: every owned land province's siege progresses (in parallel), then the sieges that reached 1
// complete in ascending province id.
void update_sieges(sys::state& ws);
// Applies the day's siege result of one land province: its new controller, nation or rebel faction.
void complete_siege(sys::state& ws, dcon::province_id p);
// Some army in the province is controlled by a rebel faction.
[[nodiscard]] bool rebels_in_province(sys::state const& ws, dcon::province_id p) noexcept;

} // namespace military
