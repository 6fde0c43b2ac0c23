// Alliances, subject nations, cutting every tie of a nation, removing a dead nation, releasing a
// nation from another's territory, and prestige.
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "platform/assertion.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace nations {

namespace {

// Cached counts fall by one; a count already at 0 (stale after a load gone wrong) stays there.
void decrement(uint16_t& count) noexcept {
	if(count > 0)
		--count;
}

} // namespace

void make_alliance(sys::state& s, dcon::nation_id a, dcon::nation_id b) {
	if(a == b)
		return;
	auto& con = s.container;
	auto rel = con.find_diplomatic_relation(a, b);
	if(!rel)
		rel = con.create_diplomatic_relation(a, b);
	if(!rel) // the relation table is full: no alliance, no notification
		return;
	if(!con.diplomatic_relation.are_allied.get(rel)) {
		con.diplomatic_relation.are_allied.set(rel, true);
		++con.nation.allies_count[a];
		++con.nation.allies_count[b];
	}
	// The interface shows the player's own alliances through the request that made them.
	if(a != s.local_player_nation && b != s.local_player_nation)
		notification::post(s, notification::message_type::alliance_starts, "msg_alliance_starts_title",
			[x = notification::identity_at_posting(s, a), y = notification::identity_at_posting(s, b)](
				sys::state& t, text::layout_base& w) {
				text::add_line_with_two_variables(t, w, "msg_alliance_starts_1", text::variable::x, x, text::variable::y, y);
			},
			a, b);
}

bool end_alliance(sys::state& s, dcon::nation_id a, dcon::nation_id b) {
	auto& con = s.container;
	auto const rel = con.find_diplomatic_relation(a, b);
	if(!rel || !con.diplomatic_relation.are_allied.get(rel))
		return false;
	con.diplomatic_relation.are_allied.set(rel, false);
	decrement(con.nation.allies_count[con.diplomatic_relation_get_related_nations(rel, 0)]);
	decrement(con.nation.allies_count[con.diplomatic_relation_get_related_nations(rel, 1)]);
	return true;
}

void break_alliance(sys::state& s, dcon::nation_id a, dcon::nation_id b) {
	if(!end_alliance(s, a, b))
		return;
	if(a != s.local_player_nation)
		// The names as they read now: a government change later does not rename the ended alliance.
		notification::post(s, notification::message_type::alliance_ends, "msg_alliance_ends_title",
			[x = text::get_name(s, a), y = text::get_name(s, b)](sys::state& t, text::layout_base& w) {
				text::add_line_with_two_variables(t, w, "msg_alliance_ends_1", text::variable::x, x, text::variable::y, y);
			},
			a, b);
}

void make_vassal(sys::state& s, dcon::nation_id subject, dcon::nation_id overlord) {
	auto& con = s.container;
	if(subject == overlord || !subject || !overlord)
		return;
	if(con.nation.owned_province_count[subject] == 0 || con.nation.owned_province_count[overlord] == 0)
		return;
	// A subject may not become the overlord of its own ruler: the chain of rulers would never end.
	if(rules_over(s, subject, overlord))
		return;
	if(con.nation_get_ruler(subject) == overlord) {
		if(con.nation.is_substate.get(subject)) {
			con.nation.is_substate.set(subject, false);
			decrement(con.nation.substates_count[overlord]);
		}
		return;
	}
	if(con.nation_get_ruler(subject))
		release_vassal(s, subject);
	con.nation_set_ruler(subject, overlord);
	++con.nation.vassals_count[overlord];
	politics::update_nation_color(s, subject);
}

void release_vassal(sys::state& s, dcon::nation_id subject) {
	auto& con = s.container;
	auto const overlord = con.nation_get_ruler(subject);
	if(!overlord)
		return;
	if(con.nation.is_substate.get(subject)) {
		con.nation.is_substate.set(subject, false);
		decrement(con.nation.substates_count[overlord]);
	}
	decrement(con.nation.vassals_count[overlord]);
	con.nation_set_ruler(subject, dcon::nation_id{});
	politics::update_nation_color(s, subject);
}

void break_all_diplomatic_ties(sys::state& s, dcon::nation_id n) {
	auto& con = s.container;
	// Deleting a relationship moves the last row into its place and its list entry too: take the
	// lists from their ends.
	for(auto rows = con.gp_relationship_of_great_power(n); !rows.empty(); rows = con.gp_relationship_of_great_power(n)) {
		auto const r = rows.back();
		auto const t = con.gp_relationship.influence_target[r];
		if(con.nation.in_sphere_of[t] == n)
			con.nation.in_sphere_of[t] = dcon::nation_id{};
		con.delete_gp_relationship(r);
	}
	for(auto rows = con.gp_relationship_of_influence_target(n); !rows.empty();
		rows = con.gp_relationship_of_influence_target(n))
		con.delete_gp_relationship(rows.back());
	con.nation.in_sphere_of[n] = dcon::nation_id{};

	for(auto rel : con.diplomatic_relation_of_related_nations(n)) {
		if(!con.diplomatic_relation.are_allied.get(rel))
			continue;
		con.diplomatic_relation.are_allied.set(rel, false);
		decrement(con.nation.allies_count[con.diplomatic_relation_get_related_nations(rel, 0)]);
		decrement(con.nation.allies_count[con.diplomatic_relation_get_related_nations(rel, 1)]);
	}

	// Releasing moves the list's last subject into the freed entry, one already visited.
	auto subjects = con.overlord_of_ruler(n);
	for(size_t i = subjects.size(); i-- > 0;) {
		auto const sub = subjects[i];
		if(!con.nation.is_substate.get(sub))
			release_vassal(s, sub);
		subjects = con.overlord_of_ruler(n);
	}
}

void cleanup_nation(sys::state& s, dcon::nation_id n) {
	auto& con = s.container;
	if(!con.nation_is_valid(n))
		return;

	// Giving a province back moves the list's last entry into its place: take the list from its end.
	for(auto held = con.province_control_of_nation(n); !held.empty(); held = con.province_control_of_nation(n)) {
		auto const p = held.back();
		auto const owner = con.province_ownership.nation[p];
		provinces::set_province_controller(s, p, owner == n ? dcon::nation_id{} : owner);
	}

	for(auto leaders = con.leader_loyalty_of_nation(n); !leaders.empty(); leaders = con.leader_loyalty_of_nation(n))
		con.delete_leader(leaders.back());

	for(auto subjects = con.overlord_of_ruler(n); !subjects.empty(); subjects = con.overlord_of_ruler(n)) {
		auto const sub = subjects.back();
		con.nation.is_substate.set(sub, false);
		release_vassal(s, sub);
	}
	release_vassal(s, n);

	for(auto rows = con.diplomatic_relation_of_related_nations(n); !rows.empty();
		rows = con.diplomatic_relation_of_related_nations(n)) {
		auto const rel = rows.back();
		// A deleted alliance leaves the partner's count behind; the recount below puts it right.
		con.delete_diplomatic_relation(rel);
	}
	for(auto rows = con.unilateral_relationship_of_source(n); !rows.empty(); rows = con.unilateral_relationship_of_source(n))
		con.delete_unilateral_relationship(rows.back());
	for(auto rows = con.unilateral_relationship_of_target(n); !rows.empty(); rows = con.unilateral_relationship_of_target(n))
		con.delete_unilateral_relationship(rows.back());
	for(auto rows = con.movement_within_of_nation(n); !rows.empty(); rows = con.movement_within_of_nation(n))
		con.delete_movement(rows.back());

	// The slot is re-created empty at once (a deleted slot heads the free list), still holding its
	// identity so that the identity can be released again.
	auto const identity = con.identity_holder_of_nation(n);
	con.delete_nation(n);
	[[maybe_unused]] auto const again = con.create_nation();
	ENGINE_ASSERT(again == n, "a freed nation slot heads the free list");
	if(identity && !con.identity_holder.nation[identity])
		con.identity_holder_set_nation(identity, n);

	for(auto m : con.nation_range()) {
		if(con.nation.in_sphere_of[m] != n)
			continue;
		// The sphere's leader first, as every sphere message names it; n is named by the identity it
		// held, its row being empty now.
		notification::post(s, notification::message_type::rem_sphere, "msg_rem_sphere_title",
			[x = identity, y = notification::identity_at_posting(s, m)](sys::state& t, text::layout_base& w) {
				text::add_line_with_two_variables(t, w, "msg_rem_sphere_1", text::variable::x, x, text::variable::y, y);
			},
			n, m);
		con.nation.in_sphere_of[m] = dcon::nation_id{};
	}

	s.rebel_factions_dirty = 1;
	s.relation_counts_dirty = 1;
	if(identity) {
		auto const gov = con.nation.government_type[n];
		uint32_t const gov_color = gov ? con.national_identity.government_color.get(identity, gov) : 0u;
		con.nation.color[n] = gov_color != 0 ? gov_color : con.national_identity.color[identity];
	}
	s.map_colors_dirty.store(1, std::memory_order_release);

	if(n == s.local_player_nation && s.network_mode == sys::network_mode_type::single_player)
		std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::game_over);
}

void release_nation(sys::state& s, dcon::national_identity_id i, dcon::nation_id from) {
	auto& con = s.container;
	if(!i || !from)
		return;
	auto released = con.identity_holder.nation[i];
	if(released == from)
		return;
	if(!released) {
		released = con.create_nation();
		if(!released) // no free nation slot: nothing is released
			return;
		con.identity_holder_set_nation(i, released);
	}
	if(con.nation.owned_province_count[released] == 0)
		copy_nation_attributes(s, released, from);
	// The core list of i does not change while provinces move; a move refused for want of a state
	// instance leaves that province with `from`.
	for(auto core : con.core_of_identity(i)) {
		auto const p = con.core_get_province(core);
		if(con.province_ownership.nation[p] == from)
			(void)provinces::change_province_owner(s, p, released);
	}
	con.nation.capital[released] = provinces::pick_capital(s, released);
	if(con.province_ownership.nation[con.nation.capital[from]] != from)
		con.nation.capital[from] = provinces::pick_capital(s, from);
}

void remove_cores_in_owned_provinces(sys::state& s, dcon::nation_id n, dcon::national_identity_id i) {
	auto& con = s.container;
	// Deleting a core moves the last core into its place: walk the identity's list from the end.
	auto cores = con.core_of_identity(i);
	for(size_t k = cores.size(); k-- > 0;) {
		auto const row = cores[k];
		if(con.province_ownership.nation[con.core.province[row]] == n)
			con.delete_core(row);
		cores = con.core_of_identity(i);
	}
}

namespace {

constexpr float prestige_ceiling = 2147483648.0f;

// delta as it is added to n's prestige: a gain scaled by n's prestige modifier.
float scaled_prestige(sys::state const& s, dcon::nation_id n, float delta) {
	return delta > 0.0f ? delta * (1.0f + national_modifier(s, n, sys::national_mod_offsets::prestige)) : delta;
}

// n's prestige after adding delta, kept in [0, 2^31].
float prestige_after(sys::state const& s, dcon::nation_id n, float delta) {
	return std::clamp(s.container.nation.prestige[n] + scaled_prestige(s, n, delta), 0.0f, prestige_ceiling);
}

} // namespace

double prestige_change(sys::state const& s, dcon::nation_id n, float delta) {
	if(!n)
		return 0.0;
	// The scaled amount itself, not the difference of two rounded floats: 1.3 + 15 - 1.3 in float is
	// 14.999999, and a whole-number display of it would read one less than the 15 added.
	double const p = s.container.nation.prestige[n];
	double const g = scaled_prestige(s, n, delta);
	return std::clamp(p + g, 0.0, double(prestige_ceiling)) - p;
}

void adjust_prestige(sys::state& s, dcon::nation_id n, float delta) {
	if(n)
		s.container.nation.prestige[n] = prestige_after(s, n, delta);
}

} // namespace nations
