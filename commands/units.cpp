// Unit organisation, leaders and military automation.
#include "commands/units.hpp"

#include "core/definitions/game_definitions.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/unit_order_checks.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/provinces/paths.hpp"
#include "commands/command_table.hpp"
#include "commands/commands.hpp"

#include <algorithm>
#include <vector>

namespace command {

namespace {

// This asks for armies aboard, not for transport ships: a navy of empty transports does not count
// as carrying.
bool carries_armies(sys::state const& ws, dcon::navy_id v) {
	return !ws.container.army_transport_of_navy(v).empty();
}

// A new army of the source where `old` stands, carrying its black flag; none when the table is full.
dcon::army_id new_army_beside(sys::state& ws, dcon::nation_id source, dcon::army_id old) {
	auto& c = ws.container;
	auto const a = c.create_army();
	if(!a)
		return a;
	// Only the controller, the location and the black flag are taken over. General, path,
	// transport link and automation flags are not copied, so a caller that wants one of them on
	// the new army must set it.
	c.army_control_set_controller(a, source);
	c.army_set_location(a, c.army_get_location(old));
	c.army.black_flag.set(a, c.army.black_flag.get(old));
	return a;
}
dcon::navy_id new_navy_beside(sys::state& ws, dcon::nation_id source, dcon::navy_id old) {
	auto& c = ws.container;
	auto const v = c.create_navy();
	if(!v)
		return v;
	// The admiral and the path stay with the old navy. execute_split_navy hands the admiral over
	// itself when the old navy ends up empty.
	c.navy_control_set_controller(v, source);
	c.navy_set_location(v, c.navy_get_location(old));
	return v;
}

// The local player's selection follows its own units: what a command deletes leaves it, what a split
// makes of a selected unit joins it. The interface reads it at the next frame.
bool selects_for(sys::state const& ws, dcon::nation_id source) {
	// The first test matters when no local player is set: two invalid ids would compare equal, and
	// a command without a source would then touch the selection.
	return source && source == ws.local_player_nation;
}
// The gap is filled with the last entry, so the order is not kept: dropping A from A, B, C leaves
// C, B. The result tells whether x was selected, which the even splits use to decide if the new
// unit joins. Only one entry is removed, so the list must hold no duplicates.
template<typename Id>
bool drop_from_selection(std::vector<Id>& selected, Id x) {
	for(size_t i = selected.size(); i-- > 0;) {
		if(selected[i] == x) {
			selected[i] = selected.back();
			selected.pop_back();
			return true;
		}
	}
	return false;
}
template<typename Id>
bool is_selected(std::vector<Id> const& selected, Id x) {
	return std::find(selected.begin(), selected.end(), x) != selected.end();
}
template<typename Id>
void add_to_selection(std::vector<Id>& selected, Id x) {
	// Keeping entries unique is what lets drop_from_selection stop at its first hit; a second copy
	// would stay behind after the unit is deleted.
	if(!is_selected(selected, x))
		selected.push_back(x);
}

// Collection lists of the splits, reused from call to call.
std::vector<dcon::regiment_id>& regiment_scratch() {
	// There is one list per thread, and each call empties it. A second call therefore wipes what
	// an earlier caller on the same thread still holds, so a split must be done with its list
	// before anything else asks for one.
	thread_local std::vector<dcon::regiment_id> list;
	list.clear();
	return list;
}
std::vector<dcon::ship_id>& ship_scratch() {
	thread_local std::vector<dcon::ship_id> list;
	list.clear();
	return list;
}

// The class of a unit type, if the type is defined.
bool class_of(sys::state const& ws, dcon::unit_type_id t, military::unit_type& out) {
	// On false, out is left as it was, so callers must not read it. An index past the end of the
	// definitions is treated like an unset type.
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!t || size_t(t.index()) >= defs.size())
		return false;
	out = defs[size_t(t.index())].type;
	return true;
}

// The group an army's regiment alternates in when split evenly: support and special together,
// cavalry, infantry; -1 for any other class, which stays.
int32_t army_split_group(sys::state const& ws, dcon::regiment_id r) {
	military::unit_type t{};
	if(!class_of(ws, ws.container.regiment.type[r], t))
		return -1;
	// Support and special share one count, so an army with one support and one special regiment
	// sends the later of the two away instead of keeping both.
	switch(t) {
	case military::unit_type::support:
	case military::unit_type::special:
		return 0;
	case military::unit_type::cavalry:
		return 1;
	case military::unit_type::infantry:
		return 2;
	default:
		return -1;
	}
}
// The same for a navy's ship: big ships, light ships, transports.
int32_t navy_split_group(sys::state const& ws, dcon::ship_id s) {
	military::unit_type t{};
	if(!class_of(ws, ws.container.ship.type[s], t))
		return -1;
	// The numbers only tell the groups apart, but they index the three flags of
	// every_second_of_group, so they must stay within 0 to 2.
	switch(t) {
	case military::unit_type::big_ship:
		return 0;
	case military::unit_type::light_ship:
		return 1;
	case military::unit_type::transport:
		return 2;
	default:
		return -1;
	}
}

// Every second member of each group, in list order (the first of a group stays).
template<typename member_id, typename members_t, typename group_fn>
void every_second_of_group(members_t const& members, std::vector<member_id>& out, group_fn&& group) {
	// One flag per group says whether its next member moves. For infantry I1, cavalry C1, infantry
	// I2 and I3, cavalry C2, in that order, I2 and C2 are picked: I1 and C1 set their flags, I2
	// moves and clears the infantry flag, I3 stays and sets it again, and C2 moves. A fourth group
	// would need a larger array.
	bool moves[3] = { false, false, false };
	for(auto m : members) {
		int32_t const g = group(m);
		// Members without a group are skipped before the flags are indexed, as -1 would reach
		// outside the array.
		if(g < 0)
			continue;
		if(moves[g])
			out.push_back(m);
		moves[g] = !moves[g];
	}
}

// Where a rebel hunter or computer-run army calls home: its final destination, else where it stands.
void set_home_province(sys::state& ws, dcon::army_id a) {
	auto& c = ws.container;
	// A path holds its destination at index 0, not the next step, so a marching army gets the
	// place it is heading for as its home.
	auto const path = c.army.path.get(a);
	c.army.ai_province[a] = path.empty() ? c.army_get_location(a) : path[0];
}

} // namespace

// ---- leaders

bool can_make_leader(sys::state const& ws, dcon::nation_id source) {
	// The source is tested first because it indexes the points column. Holding exactly the
	// recruiting cost is enough.
	return source && ws.container.nation.leadership_points[source] >= ws.defines.leader_recruit_cost;
}
void execute_make_leader(sys::state& ws, dcon::nation_id source, make_leader_data const& d) {
	// Any non-zero byte means a general, though post::make_leader writes only 0 or 1. No points
	// are subtracted in this function itself.
	bool const is_general = d.is_general != 0;
	// A full leader table recruits no one and costs nothing.
	(void)military::create_leader(ws, source, is_general);
}
void post::make_leader(sys::state& ws, dcon::nation_id source, bool is_general) {
	add_to_command_queue(ws, make_record(command_type::make_leader, source, make_leader_data{ uint8_t(is_general ? 1 : 0) }));
}

bool can_change_general(sys::state const& ws, dcon::nation_id source, change_general_data const& d) {
	// The payload is unpacked for the overload that takes plain ids, so the rule itself is written
	// in one place.
	return can_change_general(ws, source, d.army, d.leader);
}
bool can_change_admiral(sys::state const& ws, dcon::nation_id source, change_admiral_data const& d) {
	return can_change_admiral(ws, source, d.navy, d.leader);
}

// An admiral never leads an army, nor a general a navy.
void execute_change_general(sys::state& ws, dcon::nation_id, change_general_data const& d) {
	// Neither this execution nor the admiral's looks at the leader or the unit again; the link is
	// set as given, so the matching can_change check has to come first.
	dcon::army_id const a = d.army;
	dcon::leader_id const l = d.leader;
	ws.container.army_set_general(a, l);
}
void execute_change_admiral(sys::state& ws, dcon::nation_id, change_admiral_data const& d) {
	dcon::navy_id const v = d.navy;
	dcon::leader_id const l = d.leader;
	ws.container.navy_set_admiral(v, l);
}
void post::change_general(sys::state& ws, dcon::nation_id source, dcon::army_id a, dcon::leader_id l) {
	add_to_command_queue(ws, make_record(command_type::change_general, source, change_general_data{ a, l }));
}
void post::change_admiral(sys::state& ws, dcon::nation_id source, dcon::navy_id v, dcon::leader_id l) {
	add_to_command_queue(ws, make_record(command_type::change_admiral, source, change_admiral_data{ v, l }));
}

// ---- merging

bool can_merge_armies(sys::state const& ws, dcon::nation_id source, merge_armies_data const& d) {
	dcon::army_id const kept = d.kept;
	dcon::army_id const merged = d.merged;
	auto const& c = ws.container;
	// An army must not be merged into itself: the execution moves regiments until the merged army
	// is empty, and with both ids the same that loop would never end.
	if(kept == merged || !usable_army(ws, source, kept) || !usable_army(ws, source, merged))
		return false;
	// Both armies must be off their ships. The execution moves regiments only and does not deal
	// with a transport link.
	if(c.army_get_navy(kept) || c.army_get_navy(merged))
		return false;
	if(c.army_get_location(kept) != c.army_get_location(merged))
		return false;
	return !c.army_get_battle(kept) && !c.army_get_battle(merged);
}

bool can_merge_navies(sys::state const& ws, dcon::nation_id source, merge_navies_data const& d) {
	dcon::navy_id const kept = d.kept;
	dcon::navy_id const merged = d.merged;
	auto const& c = ws.container;
	if(kept == merged || !usable_navy(ws, source, kept) || !usable_navy(ws, source, merged))
		return false;
	// Unlike armies aboard, navies with armies aboard may merge, because execute_merge_navies
	// moves those armies over as well.
	if(c.navy_get_location(kept) != c.navy_get_location(merged))
		return false;
	return !c.navy_get_battle(kept) && !c.navy_get_battle(merged);
}

void execute_merge_armies(sys::state& ws, dcon::nation_id source, merge_armies_data const& d) {
	dcon::army_id const kept = d.kept;
	dcon::army_id const merged = d.merged;
	auto& c = ws.container;
	// The kept army's own general has precedence; the other one comes over only to fill an empty
	// post. This has to happen while the merged army still exists.
	if(!c.army_get_general(kept)) {
		if(auto const g = c.army_get_general(merged))
			c.army_set_general(kept, g);
	}
	// The kept army halts. Path and arrival time are cleared together, so that no arrival date
	// remains for a march that was called off.
	c.army.path.resize(kept, 0);
	c.army.arrival_time[kept] = sys::date{};
	// Reassigning a regiment takes it out of the merged army's list, so the first entry is read
	// afresh each time. Walking the list with an iterator would go wrong as it shrinks.
	while(!c.army_membership_of_army(merged).empty())
		c.regiment_set_army(c.army_membership_of_army(merged)[0], kept);
	// Only the merged army leaves the selection. If the kept one was not selected, it is not added
	// in its place.
	if(selects_for(ws, source))
		(void)drop_from_selection(ws.selected_armies, merged);
	// The cleanup comes last, when the regiments and any general to be kept no longer hang on the
	// merged army.
	military::cleanup_army(ws, merged);
}

void execute_merge_navies(sys::state& ws, dcon::nation_id source, merge_navies_data const& d) {
	dcon::navy_id const kept = d.kept;
	dcon::navy_id const merged = d.merged;
	auto& c = ws.container;
	// As with armies, the kept navy's admiral stays and the merged navy's fills the post only if
	// it is empty.
	if(!c.navy_get_admiral(kept)) {
		if(auto const l = c.navy_get_admiral(merged))
			c.navy_set_admiral(kept, l);
	}
	c.navy.path.resize(kept, 0);
	c.navy.arrival_time[kept] = sys::date{};
	while(!c.navy_membership_of_navy(merged).empty())
		c.ship_set_navy(c.navy_membership_of_navy(merged)[0], kept);
	// The armies aboard are moved to the kept navy before the cleanup, so none is still linked to
	// a navy that is about to go. The list shrinks with each move, as the ship list does.
	while(!c.army_transport_of_navy(merged).empty())
		c.army_set_navy(c.army_transport_of_navy(merged)[0], kept);
	if(selects_for(ws, source))
		(void)drop_from_selection(ws.selected_navies, merged);
	military::cleanup_navy(ws, merged);
}

void post::merge_armies(sys::state& ws, dcon::nation_id source, dcon::army_id kept, dcon::army_id merged) {
	add_to_command_queue(ws, make_record(command_type::merge_armies, source, merge_armies_data{ kept, merged }));
}
void post::merge_navies(sys::state& ws, dcon::nation_id source, dcon::navy_id kept, dcon::navy_id merged) {
	add_to_command_queue(ws, make_record(command_type::merge_navies, source, merge_navies_data{ kept, merged }));
}

// ---- splitting

void execute_mark_regiments_to_split(sys::state& ws, dcon::nation_id source, mark_regiments_data const& d) {
	auto const& regiments = d.regiments;
	auto& c = ws.container;
	// Marks are flipped, not set: sending a regiment again takes its mark off, and one listed
	// twice in a record ends as it began. An unset, vanished or foreign entry is skipped and the
	// rest still apply.
	for(auto r : regiments) {
		if(!r || !c.regiment_is_valid(r))
			continue;
		auto const a = c.regiment_get_army(r);
		if(a && c.army_control.controller[a] == source)
			c.regiment.pending_split.set(r, !c.regiment.pending_split.get(r));
	}
}

void execute_mark_ships_to_split(sys::state& ws, dcon::nation_id source, mark_ships_data const& d) {
	auto const& ships = d.ships;
	auto& c = ws.container;
	for(auto s : ships) {
		if(!s || !c.ship_is_valid(s))
			continue;
		auto const v = c.ship_get_navy(s);
		// Ownership is judged by the navy's controller at the time the command runs, so a ship
		// that has changed hands since the post is left alone.
		if(v && c.navy_control.controller[v] == source)
			c.ship.pending_split.set(s, !c.ship.pending_split.get(s));
	}
}

void post::mark_regiments_to_split(sys::state& ws, dcon::nation_id source,
	std::array<dcon::regiment_id, split_marks_per_record> const& regiments) {
	add_to_command_queue(ws, make_record(command_type::mark_regiments_to_split, source, mark_regiments_data{ regiments }));
}
void post::mark_ships_to_split(sys::state& ws, dcon::nation_id source, std::array<dcon::ship_id, split_marks_per_record> const& ships) {
	add_to_command_queue(ws, make_record(command_type::mark_ships_to_split, source, mark_ships_data{ ships }));
}

bool can_split_army(sys::state const& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	auto const& c = ws.container;
	// An army aboard a navy cannot split, since new_army_beside does not give the new army a
	// transport link. Whether any regiment is marked is not asked here; without a mark the
	// execution does nothing.
	return usable_army(ws, source, a) && !c.army_get_navy(a) && !c.army_get_battle(a);
}
bool can_split_navy(sys::state const& ws, dcon::nation_id source, navy_data const& d) {
	dcon::navy_id const v = d.navy;
	auto const& c = ws.container;
	// The split executions move ships but no armies, so a loaded navy is refused; otherwise its
	// armies could stay tied to a navy that has lost its transports.
	return usable_navy(ws, source, v) && !c.navy_get_battle(v) && !carries_armies(ws, v);
}

void execute_split_army(sys::state& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	auto& c = ws.container;
	// Marks are looked for before anything is created, so that a split without marks leaves no
	// empty army behind.
	bool any_marked = false;
	for(auto r : c.army_membership_of_army(a))
		any_marked = any_marked || c.regiment.pending_split.get(r);
	if(!any_marked)
		return;
	// The new army comes first: with the table full nothing is changed, the marks included.
	auto const fresh = new_army_beside(ws, source, a);
	if(!fresh)
		return;
	// The regiments are collected first and moved afterwards, because moving one changes the list
	// being walked. Each mark is cleared on the way, or the next split would move the same
	// regiments again.
	auto& moving = regiment_scratch();
	for(auto r : c.army_membership_of_army(a)) {
		if(c.regiment.pending_split.get(r)) {
			c.regiment.pending_split.set(r, false);
			moving.push_back(r);
		}
	}
	for(auto r : moving)
		c.regiment_set_army(r, fresh);
	// The answer is taken once, while the old army is surely still in the list, and used again
	// below. After a partial split both armies are selected.
	bool const selected = selects_for(ws, source) && is_selected(ws.selected_armies, a);
	if(selected)
		add_to_selection(ws.selected_armies, fresh);
	// With every regiment marked, say 3 of 3, the new army simply replaces the old one: it gets
	// the general, and the empty army leaves the selection and is cleaned up. After a partial
	// split the general stays with the old army.
	if(c.army_membership_of_army(a).empty()) {
		c.army_set_general(fresh, c.army_get_general(a));
		if(selected)
			(void)drop_from_selection(ws.selected_armies, a);
		military::cleanup_army(ws, a);
	}
}

void execute_split_navy(sys::state& ws, dcon::nation_id source, navy_data const& d) {
	dcon::navy_id const v = d.navy;
	auto& c = ws.container;
	bool any_marked = false;
	for(auto s : c.navy_membership_of_navy(v))
		any_marked = any_marked || c.ship.pending_split.get(s);
	if(!any_marked)
		return;
	// The new navy is created before any mark is cleared, so with a full table the ships keep
	// their marks and the command can be sent again.
	auto const fresh = new_navy_beside(ws, source, v);
	if(!fresh)
		return;
	auto& moving = ship_scratch();
	for(auto s : c.navy_membership_of_navy(v)) {
		if(c.ship.pending_split.get(s)) {
			c.ship.pending_split.set(s, false);
			moving.push_back(s);
		}
	}
	for(auto s : moving)
		c.ship_set_navy(s, fresh);
	bool const selected = selects_for(ws, source) && is_selected(ws.selected_navies, v);
	if(selected)
		add_to_selection(ws.selected_navies, fresh);
	// If all ships moved, the admiral must be handed over before the cleanup, while the old navy
	// can still be asked for him.
	if(c.navy_membership_of_navy(v).empty()) {
		c.navy_set_admiral(fresh, c.navy_get_admiral(v));
		if(selected)
			(void)drop_from_selection(ws.selected_navies, v);
		military::cleanup_navy(ws, v);
	}
}

void execute_evenly_split_army(sys::state& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	auto& c = ws.container;
	auto& moving = regiment_scratch();
	every_second_of_group(c.army_membership_of_army(a), moving,
		[&](dcon::regiment_id r) { return army_split_group(ws, r); });
	// An army with one infantry and one cavalry regiment ends here: each is the first of its group
	// and stays, so there is nothing to move. Split marks play no part in an even split.
	if(moving.empty())
		return;
	auto const fresh = new_army_beside(ws, source, a);
	if(!fresh)
		return;
	// The old army cannot end up empty, because the first member of each group stays. That is why
	// there is no cleanup and the general is not moved.
	for(auto r : moving)
		c.regiment_set_army(r, fresh);
	// The selection passes from the old army to the new one, unlike the split by marks, which
	// leaves both selected.
	if(selects_for(ws, source) && drop_from_selection(ws.selected_armies, a))
		add_to_selection(ws.selected_armies, fresh);
}

void execute_evenly_split_navy(sys::state& ws, dcon::nation_id source, navy_data const& d) {
	dcon::navy_id const v = d.navy;
	auto& c = ws.container;
	auto& moving = ship_scratch();
	// Three big ships and two transports send one of each to the new navy, the second in list
	// order. An odd ship stays with the old one.
	every_second_of_group(c.navy_membership_of_navy(v), moving, [&](dcon::ship_id s) { return navy_split_group(ws, s); });
	if(moving.empty())
		return;
	auto const fresh = new_navy_beside(ws, source, v);
	if(!fresh)
		return;
	for(auto s : moving)
		c.ship_set_navy(s, fresh);
	if(selects_for(ws, source) && drop_from_selection(ws.selected_navies, v))
		add_to_selection(ws.selected_navies, fresh);
}

void post::split_army(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::split_army, source, army_data{ a, {} }));
}
void post::split_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v) {
	add_to_command_queue(ws, make_record(command_type::split_navy, source, navy_data{ v, {} }));
}
void post::evenly_split_army(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::evenly_split_army, source, army_data{ a, {} }));
}
void post::evenly_split_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v) {
	add_to_command_queue(ws, make_record(command_type::evenly_split_navy, source, navy_data{ v, {} }));
}

// ---- deleting and disbanding

bool can_delete_army(sys::state const& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	auto const& c = ws.container;
	// Besides being out of battle, the army must stand where strict_access_at admits the source,
	// so deletion is not possible just anywhere.
	return usable_army(ws, source, a) && !c.army_get_battle(a) && strict_access_at(ws, source, c.army_get_location(a));
}
bool can_delete_navy(sys::state const& ws, dcon::nation_id source, navy_data const& d) {
	dcon::navy_id const v = d.navy;
	auto const& c = ws.container;
	// The armies aboard have to leave first; the execution has no step that would put them
	// anywhere else.
	return usable_navy(ws, source, v) && !carries_armies(ws, v) && !c.navy_get_battle(v) &&
		strict_access_at(ws, source, c.navy_get_location(v));
}
void execute_delete_army(sys::state& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	// The selection holds bare ids, so the army is taken out before the cleanup; an id left behind
	// would no longer stand for it.
	if(selects_for(ws, source))
		(void)drop_from_selection(ws.selected_armies, a);
	military::cleanup_army(ws, a);
}
void execute_delete_navy(sys::state& ws, dcon::nation_id source, navy_data const& d) {
	dcon::navy_id const v = d.navy;
	if(selects_for(ws, source))
		(void)drop_from_selection(ws.selected_navies, v);
	military::cleanup_navy(ws, v);
}
void post::delete_army(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::delete_army, source, army_data{ a, {} }));
}
void post::delete_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v) {
	add_to_command_queue(ws, make_record(command_type::delete_navy, source, navy_data{ v, {} }));
}

bool can_disband_undermanned_regiments(sys::state const& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	// This asks less than deleting the army: neither its location nor being aboard a navy matters,
	// only that it is not in battle.
	return usable_army(ws, source, a) && !ws.container.army_get_battle(a);
}

void execute_disband_undermanned_regiments(sys::state& ws, dcon::nation_id, army_data const& d) {
	dcon::army_id const a = d.army;
	auto& c = ws.container;
	auto& doomed = regiment_scratch();
	float const minimum = ws.defines.pop_min_size_for_regiment;
	for(auto r : c.army_membership_of_army(a)) {
		// A regiment without a pop goes too, and testing that first keeps an unset id from
		// indexing the sizes. The comparison is strict: with a minimum of 1000, a pop of 999 loses
		// its regiment and one of exactly 1000 keeps it.
		auto const p = c.regiment_get_pop(r);
		if(!p || c.pop.size[p] < minimum)
			doomed.push_back(r);
	}
	// Deleting a regiment takes it out of its army and pop lists, clears its columns (split mark
	// included) and frees its id.
	for(auto r : doomed)
		c.delete_regiment(r);
}

void post::disband_undermanned_regiments(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::disband_undermanned_regiments, source, army_data{ a, {} }));
}

// ---- military automation

void execute_toggle_mobilization(sys::state& ws, dcon::nation_id source) {
	// The direction is read when the command runs, not when it is posted, so two of these in a row
	// cancel each other out.
	if(ws.container.nation.is_mobilized.get(source))
		military::end_mobilization(ws, source);
	else
		military::start_mobilization(ws, source);
}

void execute_toggle_rebel_hunting(sys::state& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	auto& c = ws.container;
	// The controller is tested in the execution itself, so a record naming another nation's army
	// changes nothing.
	if(c.army_control.controller[a] != source)
		return;
	// Switching off clears the flag and nothing else: a march already under way goes on, and the
	// stored home province stays.
	if(c.army.is_rebel_hunter.get(a)) {
		c.army.is_rebel_hunter.set(a, false);
		return;
	}
	// The home is noted before send_rebel_hunter, which may give the army a new path; taken
	// afterwards, the target of the hunt could become its home.
	set_home_province(ws, a);
	// An army in battle or aboard a navy is not sent off now, but it still gets its home and the
	// flag.
	if(!c.army_get_battle(a) && !c.army_get_navy(a))
		military::send_rebel_hunter(ws, a, c.army_get_location(a));
	c.army.is_rebel_hunter.set(a, true);
}

void execute_toggle_unit_ai_control(sys::state& ws, dcon::nation_id source, army_data const& d) {
	dcon::army_id const a = d.army;
	auto& c = ws.container;
	if(c.army_control.controller[a] != source)
		return;
	// Giving the army back to its nation also resets its activity, so no old value is there when
	// control is switched on again.
	if(c.army.is_ai_controlled.get(a)) {
		c.army.ai_activity[a] = 0;
		c.army.is_ai_controlled.set(a, false);
		return;
	}
	// Computer control replaces rebel hunting: the hunter flag is cleared first, so the army does
	// not follow both.
	c.army.is_rebel_hunter.set(a, false);
	// As in execute_toggle_rebel_hunting, the home must be read from the army's present path
	// before it is sent anywhere.
	set_home_province(ws, a);
	if(!c.army_get_battle(a) && !c.army_get_navy(a))
		military::send_rebel_hunter(ws, a, c.army_get_location(a));
	c.army.ai_activity[a] = 0;
	c.army.is_ai_controlled.set(a, true);
}

void execute_toggle_mobilized_ai_control(sys::state& ws, dcon::nation_id source) {
	// The reference is to the column of all nations, not to one nation's bit, so the source has to
	// be given to both get and set.
	auto& bit = ws.container.nation.mobilized_is_ai_controlled;
	bit.set(source, !bit.get(source));
}
void execute_toggle_auto_create_leaders(sys::state& ws, dcon::nation_id source) {
	// The flag behind this command is the column auto_create_admirals; look for that name to find
	// where the setting is stored.
	auto& bit = ws.container.nation.auto_create_admirals;
	bit.set(source, !bit.get(source));
}
void execute_toggle_auto_assign_leaders(sys::state& ws, dcon::nation_id source) {
	auto& bit = ws.container.nation.auto_assign_leaders;
	bit.set(source, !bit.get(source));
}

void post::toggle_mobilization(sys::state& ws, dcon::nation_id source) {
	// No payload is needed: the source in the record says it all. The same holds for the three
	// other nation-wide toggles below.
	add_to_command_queue(ws, make_record(command_type::toggle_mobilization, source));
}
void post::toggle_rebel_hunting(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::toggle_rebel_hunting, source, army_data{ a, {} }));
}
void post::toggle_unit_ai_control(sys::state& ws, dcon::nation_id source, dcon::army_id a) {
	add_to_command_queue(ws, make_record(command_type::toggle_unit_ai_control, source, army_data{ a, {} }));
}
void post::toggle_mobilized_ai_control(sys::state& ws, dcon::nation_id source) {
	add_to_command_queue(ws, make_record(command_type::toggle_mobilized_ai_control, source));
}
void post::toggle_auto_create_leaders(sys::state& ws, dcon::nation_id source) {
	add_to_command_queue(ws, make_record(command_type::toggle_auto_create_leaders, source));
}
void post::toggle_auto_assign_leaders(sys::state& ws, dcon::nation_id source) {
	add_to_command_queue(ws, make_record(command_type::toggle_auto_assign_leaders, source));
}

} // namespace command
