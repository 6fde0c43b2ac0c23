// Per-object tests of the condition codes 32 to 278 that walk lists; every form calls them once
// per lane, so the answers cannot drift between forms.
#include <cstring>

#include "gamerules/nations_queries_032.hpp"
#include "script/trigger_eval_lanes_032.hpp"

namespace trigger {

// Answers yes-or-no and counting questions about one province, state or nation by walking rows of
// the container. The walks that look for a match stop at the first one and give false when there
// is none, while the two counts run to the end of their lists. Leader names are compared through
// unit_name_text, which turns a name id into bounded text, and vassal release is decided by asking
// the nation rules about one identity after another.
bool has_unclaimed_cores(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i) {
	auto const& con = ws.container;
	for(auto row : con.core_of_identity(i)) {
		auto const p = con.core.province[row];
		if(p && con.province_ownership.nation[p] != n)
			return true;
	}
	return false;
}

// Adds up the regiments of the armies located here, so an army without regiments adds nothing.
uint32_t count_regiments_in_province(sys::state const& ws, dcon::province_id p) {
	auto const& con = ws.container;
	uint32_t total = 0;
	for(auto a : con.army_location_of_location(p))
		total += uint32_t(con.army_membership_of_army(a).size());
	return total;
}

uint32_t count_ships(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	uint32_t total = 0;
	for(auto v : con.navy_control_of_controller(n))
		total += uint32_t(con.navy_membership_of_navy(v).size());
	return total;
}

bool state_produces_commodity(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n, dcon::commodity_id c) {
	auto const& con = ws.container;
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s])) {
		// A state definition can be split between owners, so provinces not held by n are skipped
		// and their output does not count.
		if(con.province_ownership.nation[p] != n)
			continue;
		if(con.province.rgo[p] == c)
			return true;
		for(auto f : con.factory_location_of_province(p))
			if(con.factory_type.output[con.factory.building_type[f]] == c)
				return true;
	}
	return false;
}

bool province_is_core_of_culture(sys::state const& ws, dcon::province_id p, dcon::culture_id c) {
	auto const& con = ws.container;
	for(auto row : con.core_of_province(p))
		if(con.national_identity.primary_culture[con.core.identity[row]] == c)
			return true;
	return false;
}

bool has_truce_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	auto const until = ws.container.diplomatic_relation.truce_until[ws.container.find_diplomatic_relation(a, b)];
	// The truce is over on its own date: with an end value of 100 it holds on day 99 and not on
	// day 100. A value of 0 means no truce.
	return until.value != 0 && ws.current_date.value < until.value;
}

bool has_truce_with_identity(sys::state const& ws, dcon::nation_id a, dcon::national_identity_id t) {
	return has_truce_with(ws, a, ws.container.identity_holder.nation[t]);
}

bool has_empty_adjacent_province(sys::state const& ws, dcon::province_id p) {
	auto const& con = ws.container;
	auto const first_sea = ws.province_definitions.first_sea_province;
	for(auto row : con.province_adjacency_of_connected_provinces(p)) {
		// A row joins two provinces in either order, so when end 0 is p itself the neighbour is
		// end 1.
		auto q = con.province_adjacency_get_connected_provinces(row, 0);
		if(q == p)
			q = con.province_adjacency_get_connected_provinces(row, 1);
		// Sea provinces begin at first_sea, and the bound keeps unowned sea from counting as empty
		// land.
		if(q && q.value < first_sea.value && !con.province_ownership.nation[q])
			return true;
	}
	return false;
}

std::string_view unit_name_text(sys::state const& ws, dcon::unit_name_id name) noexcept {
	auto const& names = ws.unit_names;
	// Name ids start at 1, so id 1 reads offsets[0] and an id equal to the number of offsets is
	// still valid.
	if(!name || name.value > names.offsets.size())
		return {};
	uint32_t const start = names.offsets[name.value - 1];
	if(start >= names.text.size())
		return {};
	char const* first = names.text.data() + start;
	size_t const room = names.text.size() - start;
	// The search for the closing NUL is limited to the text that is left; if there is none, the
	// name runs to the end.
	void const* nul = std::memchr(first, 0, room);
	return std::string_view(first, nul ? size_t(static_cast<char const*>(nul) - first) : room);
}

bool has_leader_named(sys::state const& ws, dcon::nation_id n, dcon::unit_name_id name) {
	auto const& con = ws.container;
	// Texts are compared and not ids, so two ids with the same spelling match.
	auto const wanted = unit_name_text(ws, name);
	for(auto l : con.leader_loyalty_of_nation(n)) {
		auto const text = unit_name_text(ws, con.leader.name[l]);
		if(text.size() == wanted.size() && text == wanted)
			return true;
	}
	return false;
}

bool can_create_vassals(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	// War rules out a release, so the walk over the identities is not started.
	if(con.nation.is_at_war.get(n))
		return false;
	for(uint32_t i = 0; i < con.national_identity_size(); ++i) {
		if(nations::can_release_as_vassal(ws, n, dcon::national_identity_id::from_index(int32_t(i))))
			return true;
	}
	return false;
}

bool has_dated_modifier(std::span<sys::dated_modifier const> list, uint16_t mod) {
	for(auto const& m : list)
		if(m.mod_id == mod)
			return true;
	return false;
}

bool province_has_units_of(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const& con = ws.container;
	for(auto a : con.army_location_of_location(p))
		if(con.army_control.controller[a] == n)
			return true;
	return false;
}

bool nation_has_faction_of_type(sys::state const& ws, dcon::nation_id n, dcon::rebel_type_id type) {
	auto const& con = ws.container;
	for(auto r : con.rebellion_within_of_ruler(n))
		if(con.rebel_faction.type[r] == type)
			return true;
	return false;
}

} // namespace trigger
