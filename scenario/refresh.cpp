// Derived-data refresh after a load and the transient reset before one.
#include "scenario/refresh.hpp"
#include "core/world_map.hpp"

#include <cmath>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/ai/research.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "map/map_images.hpp"
#include "map/map_loading.hpp"
#include "scenario/finishing.hpp"
#include "scenario/map/map_definitions.hpp"

namespace sys {

namespace {

constexpr size_t ranking_list_length = 2000;

void set_state_membership(state& s) {
	auto& c = s.container;
	for(auto si : c.state_instance_range()) {
		auto const owner = c.state_ownership_get_nation(dcon::state_ownership_id{ si.value });
		for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[si])) {
			dcon::province_id const p{ m.value };
			if(c.province_ownership_get_nation(dcon::province_ownership_id{ p.value }) == owner)
				c.province.state_membership[p] = si;
		}
	}
}

void set_at_war(state& s) {
	auto& c = s.container;
	for(auto wp : c.war_participant_range()) {
		if(!c.war_participant_is_valid(wp))
			continue;
		auto const n = c.war_participant.nation[wp];
		if(c.nation_is_valid(n))
			c.nation.is_at_war.set(n, true);
	}
}

// Pops of unowned provinces belong to no nation's accepted cultures.
void set_primary_or_accepted_culture(state& s) {
	auto& c = s.container;
	for(auto p : c.pop_range())
		c.pop.is_primary_or_accepted_culture.set(p, false);
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n))
			nations::update_pop_acceptance(s, n);
}

// Values outside 0..1 (or not numbers) count as 0; a positive sum is normalised to 1. A pop whose
// values are all in range and already sum to 1 but for rounding keeps them bit for bit: dividing by
// such a sum would still change the last bits of the saved shares, and the loaded game would part
// from the game that was saved.
constexpr float normalised_sum_tolerance = 1.0e-4f;

void normalise_ideology_support(state& s) {
	auto& c = s.container;
	uint32_t const ideologies = c.ideology_size();
	for(auto p : c.pop_range()) {
		float sum = 0.0f;
		bool replaced = false;
		for(uint32_t k = 1; k <= ideologies; ++k) {
			float& v = c.pop.demographics.values(k)[p.value];
			if(!(v >= 0.0f && v <= 1.0f)) {
				v = 0.0f;
				replaced = true;
			}
			sum += v;
		}
		if(sum > 0.0f && (replaced || std::fabs(sum - 1.0f) > normalised_sum_tolerance))
			for(uint32_t k = 1; k <= ideologies; ++k)
				c.pop.demographics.values(k)[p.value] /= sum;
		// The first day recomputes the pop's dominant ideology from the shares as they are now.
		c.pop.ideology_support_changed.set(p, true);
	}
}

void move_overdue_arrivals(state& s) {
	auto& c = s.container;
	auto const tomorrow = s.current_date + 1;
	for(auto a : c.army_range())
		if(c.army_is_valid(a) && c.army.arrival_time[a] && c.army.arrival_time[a] <= s.current_date)
			c.army.arrival_time[a] = tomorrow;
	for(auto n : c.navy_range())
		if(c.navy_is_valid(n) && c.navy.arrival_time[n] && c.navy.arrival_time[n] <= s.current_date)
			c.navy.arrival_time[n] = tomorrow;
}

// The identity of the tag "reb" in any letter case; the last such identity, as the countries file
// reader chooses.
void find_rebel_identity(state& s) {
	auto& c = s.container;
	s.national_definitions.rebel_id = dcon::national_identity_id{};
	for(auto id : c.national_identity_range()) {
		uint32_t const code = c.national_identity.identifying_int[id] | 0x202020u;
		if(code == ((uint32_t('r') << 16) | (uint32_t('e') << 8) | uint32_t('b')))
			s.national_definitions.rebel_id = id;
	}
}

// The dominant terrain of each province, from the terrain and province of every pixel.
void find_province_terrain(state& s) {
	auto& d = s.world_map;
	if(d.province_id_map.empty() || d.terrain_id_by_pixel.size() != d.province_id_map.size())
		return;
	map::colour_to_province_map const no_colours;
	map::loading_context ctx(s, no_colours);
	map::compute_province_terrain(d, ctx);
}

void empty_new_item_rings(state& s) {
	s.new_national_event_queue.reset();
	s.new_free_national_event_queue.reset();
	s.new_provincial_event_queue.reset();
	s.new_free_provincial_event_queue.reset();
	s.diplomatic_request_queue.reset();
	s.diplomatic_request_overflow.clear();
	s.new_national_event_overflow.clear();
	s.new_free_national_event_overflow.clear();
	s.new_provincial_event_overflow.clear();
	s.new_free_provincial_event_overflow.clear();
}

// Every nation's rank and great-power bit are derived and not read from a file: the modifiers are
// rebuilt before both, so the values a state held before its load (or a build's own) must not reach
// them; a build and a load of its scenario then derive the same modifiers.
void clear_ranks(state& s) {
	auto& c = s.container;
	for(auto n : c.nation_range()) {
		c.nation.rank[n] = 0;
		c.nation.is_great_power.set(n, false);
	}
}

// Scores and rankings over the rebuilt modifiers, unit values and economy.
void refresh_scores(state& s) {
	nations::update_administrative_efficiency(s);
	rebel::update_movement_values(s);
	economy::regenerate_unsaved_values(s);
	military::update_land_unit_scores(s);
	military::update_capital_ship_scores(s);
	// The industrial scores are saved, and their update is a moving average over the last one: run
	// again here it would move them, and a loaded game would no longer be the saved one.
	nations::update_military_scores(s);
	nations::update_rankings(s);
	nations::update_ranking_lists(s);
}

// The flashpoint tags are saved; what follows from them is not: which nations own a flashpoint state,
// and which of those some other nation holding provinces has a usable casus belli against. The tags
// themselves are chosen again only by the month (nations::update_flashpoints), never by a load.
void recount_flashpoint_states(state& s) {
	auto& c = s.container;
	for(auto n : c.nation_range()) {
		c.nation.has_flash_point_state.set(n, false);
		c.nation.is_target_of_some_cb.set(n, false);
	}
	for(auto st : c.state_instance_range())
		if(c.state_instance_is_valid(st) && c.state_instance.flashpoint_tag[st])
			if(auto const owner = c.state_ownership_get_nation(dcon::state_ownership_id{ st.value }))
				c.nation.has_flash_point_state.set(owner, true);
	for(auto n : c.nation_range()) {
		if(!c.nation.has_flash_point_state.get(n))
			continue;
		for(auto other : c.nation_range()) {
			if(other == n || !c.nation_is_valid(other) || c.province_ownership_of_nation(other).empty())
				continue;
			if(military::has_usable_cb_against(s, other, n)) {
				c.nation.is_target_of_some_cb.set(n, true);
				break;
			}
		}
	}
}

void refresh_relations(state& s) {
	if(s.province_statistics_dirty) {
		s.province_statistics_dirty = 0;
		provinces::update_nation_province_statistics(s);
	}
	s.relation_counts_dirty = 0;
	nations::update_relation_counts(s);
	recount_flashpoint_states(s);
	s.military_access_changed = 1;
	military::update_black_flag_status(s);
}

// The province whose owner an event of this kind concerns.
dcon::nation_id owner_of(state const& s, dcon::province_id p) {
	return s.container.province_ownership_get_nation(dcon::province_ownership_id(p.value));
}

} // namespace

// The local player's pending events and requests are offered to the interface again. An event whose
// definition chooses automatically is not offered: its option is posted as the player's command once
// command::make_national_event_choice, command::make_free_national_event_choice,
// command::make_provincial_event_choice and command::make_free_provincial_event_choice exist.
void reoffer_local_player_items(state& s) {
	empty_new_item_rings(s);
	auto& c = s.container;
	auto const player = s.local_player_nation;
	for(auto const& e : s.pending_national_events)
		if(e.e && e.n == player && !c.national_event.auto_choice[e.e])
			(void)s.new_national_event_queue.push(e);
	for(auto const& e : s.pending_free_national_events)
		if(e.e && e.n == player && !c.free_national_event.auto_choice[e.e])
			(void)s.new_free_national_event_queue.push(e);
	for(auto const& e : s.pending_provincial_events)
		if(e.e && owner_of(s, e.p) == player && !c.provincial_event.auto_choice[e.e])
			(void)s.new_provincial_event_queue.push(e);
	for(auto const& e : s.pending_free_provincial_events)
		if(e.e && owner_of(s, e.p) == player && !c.free_provincial_event.auto_choice[e.e])
			(void)s.new_free_provincial_event_queue.push(e);
	for(auto const& m : s.pending_diplomatic_messages)
		if(m.kind != diplomatic_message::type::none && m.to == player)
			(void)s.diplomatic_request_queue.push(m);
}

namespace {

// Units and land constructions saved without a type: regiments and constructions take the
// irregulars, ships the first active naval type (none when there is no such type).
void fill_missing_unit_types(state& s) {
	auto& c = s.container;
	auto const irregular = s.military_definitions.irregular;
	for(auto r : c.regiment_range())
		if(c.regiment_is_valid(r) && !c.regiment.type[r])
			c.regiment.type[r] = irregular;
	for(auto lc : c.province_land_construction_range())
		if(!c.province_land_construction.type[lc])
			c.province_land_construction.type[lc] = irregular;
	dcon::unit_type_id naval;
	auto const& units = s.military_definitions.unit_definitions;
	for(size_t i = 0; i < units.size(); ++i) {
		if(!units[i].is_land && units[i].active) {
			naval = dcon::unit_type_id::from_index(int32_t(i));
			break;
		}
	}
	if(!naval)
		return;
	for(auto sh : c.ship_range())
		if(c.ship_is_valid(sh) && !c.ship.type[sh])
			c.ship.type[sh] = naval;
}

// The interface's histories start flat at the player's current first stockpile and population.
void fill_player_histories(state& s) {
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto const first = dcon::commodity_id::from_index(0);
	float const stockpile = c.commodity_size() > 0 ? c.nation.stockpiles.get(n, first) : 0.0f;
	float const population = c.nation.demographics.key_count() > 0
		? c.nation.demographics.get(n, demographics::key(demographics::total)) : 0.0f;
	s.player_stockpile_history.fill(stockpile);
	s.player_demographics_history.fill(population);
	s.player_history_stamp = s.current_date.value;
	s.player_history_nation = n;
}

} // namespace

// The refresh's order: each step reads only what the steps before it rebuilt.
void fill_unsaved_data(state& s) {
	auto& c = s.container;
	s.great_powers.reserve(nations::great_nations_count(s));
	dcon::size_all_arrays(s);
	provinces::compute_globe_positions(s);
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n))
			politics::update_nation_color(s, n);
	s.nations_by_rank.resize(ranking_list_length);
	s.nations_by_industrial_score.resize(ranking_list_length);
	s.nations_by_military_score.resize(ranking_list_length);
	s.nations_by_prestige.resize(ranking_list_length);
	s.crisis_state.participants.resize(ranking_list_length);
	find_rebel_identity(s);
	find_province_terrain(s);
	(void)parsers::number_sea_regions(s);
	parsers::set_coasts(s);
	set_issue_and_reform_parents(s);
	rebuild_technology_effects(s);
	provinces::update_connected_regions(s);
	provinces::refresh_coast_and_ports(s);
	culture::update_all_nations_issue_rules(s);
	for(auto p : c.pop_range())
		culture::update_pop_reform_desires(s, p);
	set_state_membership(s);
	demographics::regenerate_from_pop_data(s);
	clear_ranks(s);
	sys::recompute_all_national_modifiers(s, false);
	sys::recompute_all_province_modifiers(s, false);
	// The sliders are saved values, not derived ones: the running game kept them inside bounds that
	// counted the triggered modifiers, which these tables leave out until the monthly rebuild, so
	// bounding them by these tables would cut a saved tariff or tax. Only their fixed ranges are
	// enforced here; the monthly rebuild bounds them by the whole tables, as in the running game. A
	// build bounds its starting sliders in its own finishing.
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n))
			economy::bound_budget_ranges(s, n);
	set_at_war(s);
	military::update_recruitable_regiments(s);
	military::update_active_regiments(s);
	military::update_naval_supply_points(s);
	nations::restore_unsaved_nation_values(s);
	set_primary_or_accepted_culture(s);
	refresh_scores(s);
	refresh_relations(s);
	empty_new_item_rings(s);
	bool const has_player = c.nation_is_valid(s.local_player_nation);
	if(has_player) {
		c.nation.is_player_controlled.set(s.local_player_nation, true);
		reoffer_local_player_items(s);
	}
	s.ui_date = s.current_date;
	// The computer players' derived choices: focus lists, technology weights, threats, home ports.
	// Rivals stay as saved: choosing them could end alliances, and a save read back must write the
	// bytes it was read from.
	ai::identify_focuses(s);
	ai::compute_technology_weights(s);
	ai::update_threats(s);
	ai::update_home_ports(s);
	normalise_ideology_support(s);
	// The wars' daily clean-up (military::update_war_cleanup) is not run here: it deletes offers, goals
	// and wars, so a save read back would write other bytes than it was read from; the next day runs it.
	move_overdue_arrivals(s);
	fill_missing_unit_types(s);
	if(has_player)
		fill_player_histories(s);
	s.ui_refresh_requested.store(1);
}

void reset_state(state& s) {
	auto& c = s.container;
	s.province_ownership_changed = 1;
	s.game_started = 0;
	for(auto si : c.state_instance_range()) {
		c.state_instance.naval_base_is_taken.set(si, false);
		c.state_instance.capital[si] = dcon::province_id{};
	}
	for(auto n : c.nation_range()) {
		if(!c.nation_is_valid(n))
			continue;
		c.nation.combined_issue_rules[n] = 0;
		for(auto* bits : { &c.nation.is_at_war, &c.nation.is_target_of_some_cb, &c.nation.is_player_controlled,
				&c.nation.is_great_power, &c.nation.is_colonial_nation, &c.nation.has_flash_point_state,
				&c.nation.ai_is_threatened })
			bits->set(n, false);
		c.nation.allies_count[n] = 0;
		c.nation.vassals_count[n] = 0;
		c.nation.substates_count[n] = 0;
		c.nation.administrative_efficiency[n] = 0.0f;
		c.nation.in_sphere_of[n] = dcon::nation_id{};
		c.nation.ai_home_port[n] = dcon::province_id{};
	}
	for(auto p : c.pop_range()) {
		c.pop.political_reform_desire[p] = 0.0f;
		c.pop.social_reform_desire[p] = 0.0f;
		c.pop.is_primary_or_accepted_culture.set(p, false);
	}
	for(auto p : c.province_range()) {
		c.province.state_membership[p] = dcon::state_instance_id{};
		c.province.is_owner_core.set(p, false);
		c.province.is_blockaded.set(p, false);
	}
	for(auto m : c.movement_range()) {
		c.movement.pop_support[m] = 0.0f;
		c.movement.radicalism[m] = 0.0f;
	}
	for(auto sh : c.ship_range())
		if(c.ship_is_valid(sh))
			c.ship.pending_split.set(sh, false);
	for(auto r : c.regiment_range())
		if(c.regiment_is_valid(r))
			c.regiment.pending_split.set(r, false);
}

} // namespace sys
