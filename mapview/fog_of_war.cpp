// The fog of war.
#include "mapview/fog_of_war.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "queries/military_queries.hpp"

namespace map {

// Duplicates and null locations stay in the list; update_fog_of_war skips the nulls, and setting a
// bit twice changes nothing.
void collect_seen_provinces(sys::state const& s, std::vector<dcon::province_id>& seen, dcon::nation_id n) {
	auto const& c = s.container;
	for(auto p : c.province_control_of_nation(n))
		seen.push_back(dcon::province_id(p));
	for(auto a : c.army_control_of_controller(n))
		seen.push_back(c.army_location.location[dcon::army_id(a)]);
	for(auto v : c.navy_control_of_controller(n))
		seen.push_back(c.navy_location.location[dcon::navy_id(v)]);
}

void update_fog_of_war(display_data& d, sys::state const& s) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	bool const has_player = c.nation_is_valid(player);
	std::vector<dcon::province_id> seen;
	if(has_player) {
		collect_seen_provinces(s, seen, player);
		for(auto subject : c.overlord_of_ruler(player))
			collect_seen_provinces(s, seen, dcon::nation_id(subject));
		for(auto rel : c.diplomatic_relation_of_related_nations(player)) {
			if(!c.diplomatic_relation.are_allied.get(rel))
				continue;
			auto const first = c.diplomatic_relation_get_related_nations(rel, 0);
			// The player may be either of the relation's two nations, so the ally is whichever one
			// is not the player.
			auto const ally = first == player ? c.diplomatic_relation_get_related_nations(rel, 1) : first;
			if(!c.nation_is_valid(ally))
				continue;
			collect_seen_provinces(s, seen, ally);
			for(auto subject : c.overlord_of_ruler(ally))
				collect_seen_provinces(s, seen, dcon::nation_id(subject));
		}
		// Unlike with an ally above, the subjects of a nation found here are not added.
		for(auto n : c.nation_range()) {
			if(n != player && military::are_allied_in_war(s, n, player))
				collect_seen_provinces(s, seen, n);
		}
	}

	uint32_t const count = c.province_size();
	// Entry 0 belongs to no province, hence count + 1. Starting from the seen colour lets the
	// early return below leave the whole list as seen.
	d.province_fow_colors.assign(size_t(count) + 1, fog_seen);
	auto const rebels = s.national_definitions.rebel_id;
	bool const player_is_rebel = has_player && rebels && c.identity_holder.nation[rebels] == player;
	// In any other network mode, switching the fog off in the settings has no effect.
	bool const fog_off = !s.user_settings.fow_enabled && s.network_mode == sys::network_mode_type::single_player;
	// The scene that shows the whole map (nation picking) sees everything.
	if(player_is_rebel || fog_off || s.current_scene.no_fog_of_war != 0) {
		d.visible_provinces.assign(count + 1, true);
		return;
	}
	d.visible_provinces.assign(count + 1, false);
	for(auto p : seen) {
		if(!p)
			continue;
		d.visible_provinces.set(p);
		// Neighbours are set in the bits but not added to seen, so sight reaches one step,
		// whatever the adjacency's type. With provinces 1, 2 and 3 in a row and only an army in 1,
		// province 2 is seen and 3 is not.
		for(auto j : c.province_adjacency_of_connected_provinces(p)) {
			auto const first = c.province_adjacency_get_connected_provinces(j, 0);
			auto const other = first == p ? c.province_adjacency_get_connected_provinces(j, 1) : first;
			if(other)
				d.visible_provinces.set(other);
		}
	}
	// Starts at 1, so entry 0 keeps the seen colour.
	for(uint32_t n = 1; n <= count; ++n) {
		if(!d.visible_provinces.test(dcon::province_id{uint16_t(n)}))
			d.province_fow_colors[n] = fog_unseen;
	}
}

} // namespace map
