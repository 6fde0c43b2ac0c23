// The console's cheats: their one rule (taking over a nation) and their effects.
#include "commands/cheats.hpp"

#include "commands/player_switch.hpp"
#include "commands/command_table.hpp"
#include "commands/player_switch.hpp"

#include "gamerules/ai/ai.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace command {

namespace {

// A nation field of 0 stands for the source.
dcon::nation_id or_source(dcon::nation_id n, dcon::nation_id source) {
	return n ? n : source;
}

// Null when no rebel identity is defined or no nation holds it. Callers test their nation for null
// before comparing, so a null result excludes nobody.
dcon::nation_id rebel_nation(sys::state const& s) {
	auto const reb = s.national_definitions.rebel_id;
	return reb ? s.container.national_identity_get_holder(reb) : dcon::nation_id{};
}

// Any nonzero value becomes 0 and 0 becomes 1, so a flag holds 0 or 1 after each flip.
void flip(uint8_t& b) {
	b = b ? 0 : 1;
}

// ---- Effects

void execute_switch_nation(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity) {
	auto& c = s.container;
	// Null when no nation holds the identity. The switch still goes through then: the source loses
	// its player and the local player is left without a nation.
	auto const target = c.national_identity_get_holder(identity);
	// The rebels' player flag is neither cleared when a player leaves them nor set when one takes
	// them over.
	auto const rebels = rebel_nation(s);
	if(source && source != rebels)
		c.nation.is_player_controlled.set(source, false);
	// The player's name and, on a host, the peer's seat move with the player.
	network::switch_player_nation(s, target, source);
	// Moves only the player who was playing the source. Where someone else issued the cheat, the
	// local nation stays as it is.
	if(s.local_player_nation == source)
		s.local_player_nation = target;
	if(target && target != rebels) {
		// A player now decides for the target, so what the computer player had stored for it is
		// removed along with setting the flag.
		c.nation.is_player_controlled.set(target, true);
		ai::remove_ai_data(s, target);
	}
}

// Money is held as one entry of the nation's stockpiles. A negative amount takes money away, and
// no lower limit is applied here.
void add_money(sys::state& s, dcon::nation_id n, float amount) {
	s.container.nation.stockpiles.get(n, economy::money) += amount;
}

// Adds the same amount to each pop in the provinces the source owns, whoever controls them. The
// result is not clamped here.
void add_militancy(sys::state& s, dcon::nation_id source, float amount) {
	auto& c = s.container;
	for(auto p : c.province_ownership_of_nation(source))
		for(auto q : c.pop_location_of_province(dcon::province_id(p)))
			c.pop.militancy[dcon::pop_id(q)] += amount;
}

// Looks the event up by its legacy number among the free national events only. A number found
// there fires at most one event; an unknown number, or a null nation, does nothing.
void fire_event(sys::state& s, dcon::nation_id n, int32_t legacy_id) {
	if(!n)
		return;
	auto const& c = s.container;
	for(auto e : c.free_national_event_range()) {
		if(c.free_national_event.legacy_id[e] != uint32_t(legacy_id))
			continue;
		// The last two arguments come only from the date, the nation and the event number, so
		// running the same command on the same state passes the same values everywhere. For nation
		// index 5 and event 12 the last one is 5 ^ 12 = 9.
		event::trigger_national_event(s, e, n, s.current_date.to_raw_value(),
			uint32_t(n.index()) ^ uint32_t(legacy_id));
		return;
	}
}

// Builds nothing itself: it marks the goods of each of the source's province constructions as
// bought and leaves the construction rows in place.
void complete_constructions(sys::state& s, dcon::nation_id source) {
	auto& c = s.container;
	auto const list = c.province_building_construction_of_nation(source);
	// Counts down with the test before the decrement, so three rows are visited as 2, 1, 0, and an
	// empty list never enters the loop although size_t can't go below zero.
	for(size_t i = list.size(); i-- > 0;) {
		auto const bc = list[i];
		uint8_t const type = c.province_building_construction.type[bc];
		if(type >= economy::max_building_types)
			continue; // no such building kind: nothing to pay for
		auto const& cost = s.economy_definitions.building_definitions[type].cost;
		// The amounts are overwritten, not added to, so repeating the cheat changes nothing more.
		// Each good is set to twice its base cost: a cost of 50 gives 100 bought, whatever had
		// been bought before.
		auto& bought = c.province_building_construction.purchased_goods[bc];
		for(uint32_t k = 0; k < economy::commodity_set::set_size; ++k)
			bought.commodity_amounts[k] = cost.commodity_amounts[k] * 2.0f;
	}
}

void change_owner(sys::state& s, dcon::province_id p, dcon::nation_id n) {
	// Refused (nothing changes) when the nation would need a state instance and none is free.
	(void)provinces::change_province_owner(s, p, n);
}

// The ships are dealt with after the new controller is set, since eject_ships receives only the
// province and must find the changed state there.
void change_controller(sys::state& s, dcon::province_id p, dcon::nation_id n) {
	provinces::set_province_controller(s, p, n);
	military::eject_ships(s, p);
}

// Being in the list is the switch, so this cheat is kept per nation, while the flags turned by
// flip hold for the whole game. Adding only when absent keeps a nation from being listed twice.
void toggle_instant_research(sys::state& s, dcon::nation_id source) {
	auto& list = s.console_cheats.instant_research_nations;
	if(auto it = std::find(list.begin(), list.end(), source); it != list.end())
		list.erase(it);
	else
		list.push_back(source);
}

// Spreads the amount over the source's pops by their share of its population, rounding each share
// up. Adding 100 to pops of 333 and 667 (total 1000) gives 34 and 67, so the sum can exceed the
// amount. With -100 the changes are -33 and -66, as rounding up then goes towards zero.
void add_population(sys::state& s, dcon::nation_id source, int32_t amount) {
	auto& c = s.container;
	// Read once from the stored demographics and not updated in the loop, so growth already handed
	// out doesn't shrink the shares of later pops.
	float const total = c.nation.demographics.get(source, demographics::key(demographics::total));
	// Written as a negated comparison so that a NaN total is turned away too, as well as zero,
	// which would otherwise be a divisor below.
	if(!(total > 0.0f))
		return; // nothing to spread the amount over
	for(auto p : c.province_ownership_of_nation(source))
		for(auto q : c.pop_location_of_province(dcon::province_id(p))) {
			dcon::pop_id const pop(q);
			float& size = c.pop.size[pop];
			size += std::ceil(float(amount) * size / total);
		}
}

// Cores belong to national identities, not to nations, so the nation is first translated to the
// identity it holds. Without one there is nothing to toggle.
void toggle_core(sys::state& s, dcon::province_id p, dcon::nation_id n) {
	auto& c = s.container;
	auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(n));
	if(!identity)
		return;
	if(c.find_core(p, identity))
		provinces::remove_core(s, p, identity);
	else
		(void)provinces::add_core(s, p, identity); // false only when no core row is free
}

// Writes the value into all four event tables, national and provincial, free or not. The setting
// belongs to the events themselves, so it is not limited to the nation that issued the cheat.
void set_auto_choice(sys::state& s, uint8_t v) {
	auto& c = s.container;
	for(auto e : c.national_event_range())
		c.national_event.auto_choice[e] = v;
	for(auto e : c.free_national_event_range())
		c.free_national_event.auto_choice[e] = v;
	for(auto e : c.provincial_event_range())
		c.provincial_event.auto_choice[e] = v;
	for(auto e : c.free_provincial_event_range())
		c.free_provincial_event.auto_choice[e] = v;
}

// Only the date counter moves; the days skipped are not played through. Negative numbers go back.
void add_days(sys::state& s, int32_t days) {
	// The date stays a valid day: never before the first, never past the last the counter holds.
	int64_t const next = int64_t(s.current_date.to_raw_value()) + days;
	// The sum is made in 64 bits so that it can't wrap before it is clamped: day 10 with -50 days
	// gives -40, which becomes day 1.
	s.current_date = sys::date(uint32_t(std::clamp<int64_t>(next, 1, std::numeric_limits<uint32_t>::max())));
}

// Posts a record of the type with the payload.
template<typename P>
void queue_record(sys::state& s, command_type t, dcon::nation_id source, P const& payload) {
	// The template takes whichever payload struct the command uses; the payload has to be the one
	// that the command type's execution reads.
	add_to_command_queue(s, make_record(t, source, payload));
}
// For commands that need nothing beyond their type and source, such as the toggles.
void queue_record(sys::state& s, command_type t, dcon::nation_id source) {
	add_to_command_queue(s, make_record(t, source));
}

} // namespace

// ---- Effects

void execute_cheat_switch_nation(sys::state& s, dcon::nation_id source, cheat_identity_data const& d) {
	execute_switch_nation(s, source, d.identity);
}

void execute_cheat_add_diplomatic_points(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d) {
	// Added as given, so a negative amount takes points away. The other amount cheats on a
	// nation's fields work the same way, without limits of their own.
	s.container.nation.diplomatic_points[or_source(d.nation, source)] += d.amount;
}

void execute_cheat_add_money(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d) {
	add_money(s, or_source(d.nation, source), d.amount);
}

// Sets the flag alone, for the source itself; there is no nation field to name another.
void execute_cheat_westernize(sys::state& s, dcon::nation_id source) {
	s.container.nation.is_civilized.set(source, true);
}

void execute_cheat_unwesternize(sys::state& s, dcon::nation_id source) {
	s.container.nation.is_civilized.set(source, false);
}

void execute_cheat_add_research_points(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d) {
	s.container.nation.research_points[or_source(d.nation, source)] += d.amount;
}

// Adds to the progress value without testing whether the nation is constructing a casus belli at
// the time.
void execute_cheat_add_cb_progress(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d) {
	s.container.nation.constructing_cb_progress[or_source(d.nation, source)] += d.amount;
}

void execute_cheat_add_infamy(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d) {
	s.container.nation.infamy[or_source(d.nation, source)] += d.amount;
}

void execute_cheat_add_militancy(sys::state& s, dcon::nation_id source, cheat_amount_data const& d) {
	add_militancy(s, source, d.amount);
}

void execute_cheat_end_game(sys::state& s, dcon::nation_id) {
	// The scene id is an ordinary field, so the store goes through atomic_ref: a thread that reads
	// it atomically sees either the old scene or game_over.
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::game_over);
}

void execute_cheat_fire_event(sys::state& s, dcon::nation_id source, cheat_number_data const& d) {
	fire_event(s, source, d.number);
}

// The one cheat with a nation field that doesn't fall back to the source: a null nation reaches
// fire_event, which then does nothing.
void execute_cheat_fire_event_for_nation(sys::state& s, dcon::nation_id, cheat_number_nation_data const& d) {
	fire_event(s, d.nation, d.number);
}

void execute_cheat_add_prestige(sys::state& s, dcon::nation_id source, cheat_amount_nation_data const& d) {
	s.container.nation.prestige[or_source(d.nation, source)] += d.amount;
}

void execute_cheat_force_alliance(sys::state& s, dcon::nation_id source, cheat_nation_data const& d) {
	nations::make_alliance(s, source, or_source(d.nation, source));
}

// Works through the player flag: clearing it hands the nation to the computer, setting it takes
// the nation away. Unlike execute_switch_nation it moves no player and removes no stored
// computer-player data.
void execute_cheat_toggle_ai(sys::state& s, dcon::nation_id source, cheat_nation_data const& d) {
	auto const n = or_source(d.nation, source);
	auto& c = s.container;
	c.nation.is_player_controlled.set(n, !c.nation.is_player_controlled.get(n));
}

void execute_cheat_complete_constructions(sys::state& s, dcon::nation_id source) {
	complete_constructions(s, source);
}

// As a null nation stands for the source, this command can't leave a province without an owner.
void execute_cheat_change_province_owner(sys::state& s, dcon::nation_id source, cheat_province_nation_data const& d) {
	change_owner(s, d.province, or_source(d.nation, source));
}

void execute_cheat_change_province_controller(sys::state& s, dcon::nation_id source,
	cheat_province_nation_data const& d) {
	change_controller(s, d.province, or_source(d.nation, source));
}

void execute_cheat_toggle_instant_research(sys::state& s, dcon::nation_id source) {
	toggle_instant_research(s, source);
}

void execute_cheat_add_population(sys::state& s, dcon::nation_id source, cheat_number_data const& d) {
	add_population(s, source, d.number);
}

void execute_cheat_toggle_instant_army(sys::state& s, dcon::nation_id) {
	// One flag for the whole game, not for the nation that issued the cheat, which is why the
	// source is unused. The other flip commands work alike.
	flip(s.console_cheats.instant_army);
}

void execute_cheat_toggle_instant_industry(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.instant_industry);
}

// Applies the invention directly to the source, with no test here of whether it could have been
// discovered.
void execute_cheat_innovate(sys::state& s, dcon::nation_id source, cheat_invention_data const& d) {
	culture::apply_invention(s, source, d.invention);
}

void execute_cheat_toggle_core(sys::state& s, dcon::nation_id source, cheat_province_nation_data const& d) {
	toggle_core(s, d.province, or_source(d.nation, source));
}

void execute_cheat_toggle_always_allow_wargoals(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.always_allow_wargoals);
}

void execute_cheat_toggle_always_allow_reforms(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.always_allow_reforms);
}

void execute_cheat_toggle_always_accept_deals(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.always_accept_deals);
}

void execute_cheat_set_auto_choice_all(sys::state& s, dcon::nation_id) {
	set_auto_choice(s, 1);
}

void execute_cheat_clear_auto_choice_all(sys::state& s, dcon::nation_id) {
	set_auto_choice(s, 0);
}

void execute_cheat_toggle_instant_navy(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.instant_navy);
}

void execute_cheat_toggle_always_allow_decisions(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.always_allow_decisions);
}

void execute_cheat_toggle_always_display_decisions(sys::state& s, dcon::nation_id) {
	flip(s.console_cheats.always_display_decisions);
}

void execute_cheat_add_days(sys::state& s, dcon::nation_id, cheat_number_data const& d) {
	add_days(s, d.number);
}

// Refuses a switch to the nation already played and to one another player controls. An identity
// that is null or held by nobody gives a null target, which is allowed as long as the source isn't
// null as well.
bool can_cheat_switch_nation(sys::state const& s, dcon::nation_id source, cheat_identity_data const& d) {
	dcon::national_identity_id const identity = d.identity;
	auto const& c = s.container;
	// The identity is tested first so that a null one is never used for the lookup.
	auto const target = identity ? c.national_identity_get_holder(identity) : dcon::nation_id{};
	if(target == source)
		return false;
	return !target || !c.nation.is_player_controlled.get(target);
}

void execute_cheat_start_crisis(sys::state& s, dcon::nation_id) {
	auto& c = s.container;
	// A crisis that is already under way is left alone, including its temperature.
	if(s.crisis_state.type != 0)
		return;
	s.crisis_state.temperature = 0.0f;
	// Flashpoints and their tension are brought up to date first, because the search below reads
	// both the tags and the tension values.
	nations::update_flashpoints(s);
	nations::update_flashpoint_tension(s);

	// At peace: the state's owner and the holder of its flashpoint identity are not at war.
	auto const at_peace = [&](dcon::state_instance_id st) {
		auto const owner = c.state_ownership.nation[st];
		// A state without an owner doesn't qualify, whereas a flashpoint identity that no nation
		// holds counts as being at peace.
		if(!owner || c.nation.is_at_war.get(owner))
			return false;
		auto const tag = c.state_instance.flashpoint_tag[st];
		auto const holder = tag ? c.national_identity_get_holder(tag) : dcon::nation_id{};
		return !holder || !c.nation.is_at_war.get(holder);
	};

	dcon::state_instance_id found;
	// Starting from zero with a strict comparison skips states without tension and lets the first
	// of equals win: tensions 0, 40, 40 select the second state.
	float best = 0.0f;
	for(auto st : c.state_instance_range()) {
		if(!c.state_instance_is_valid(st))
			continue;
		float const tension = c.state_instance.flashpoint_tension[st];
		// Great powers are not excluded as owners in this pass, unlike in the fallback below.
		if(tension > best && at_peace(st)) {
			best = tension;
			found = st;
		}
	}
	// Reached when no state at peace has positive tension. The first flashpoint state in index
	// order will do, provided its owner is not a great power.
	if(!found) {
		for(auto st : c.state_instance_range()) {
			if(!c.state_instance_is_valid(st) || !c.state_instance.flashpoint_tag[st])
				continue;
			auto const owner = c.state_ownership.nation[st];
			if(owner && !c.nation.is_great_power.get(owner) && at_peace(st)) {
				found = st;
				break;
			}
		}
	}
	// Without a positive base chance no tension makes a crisis likelier; the tension keeps its value
	// rather than becoming infinite.
	if(found && s.defines.crisis_base_chance > 0.0f)
		c.state_instance.flashpoint_tension[found] = 10000.0f / s.defines.crisis_base_chance;
	// Runs even when no state was found, and decides whether a crisis begins. The tension set
	// above makes tension times base chance equal 10000: a base chance of 20 gives a tension of
	// 500.
	nations::update_crisis(s);
}

// Like the other posting functions, this only queues a record; the switch happens when the command
// is executed. The payload is brace-initialised, so the values must stand in the order of the
// struct's fields.
void post::cheat_switch_nation(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity) {
	queue_record(s, command_type::cheat_switch_nation, source, cheat_identity_data{identity});
}
// A null nation is queued as it is and replaced by the source only on execution, in or_source.
// That goes for the other posts with an optional nation too.
void post::cheat_add_diplomatic_points(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n) {
	queue_record(s, command_type::cheat_add_diplomatic_points, source, cheat_amount_nation_data{amount, n});
}
void post::cheat_add_money(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n) {
	queue_record(s, command_type::cheat_add_money, source, cheat_amount_nation_data{amount, n});
}
void post::cheat_westernize(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_westernize, source);
}
void post::cheat_unwesternize(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_unwesternize, source);
}
void post::cheat_add_research_points(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n) {
	queue_record(s, command_type::cheat_add_research_points, source, cheat_amount_nation_data{amount, n});
}
void post::cheat_add_cb_progress(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n) {
	queue_record(s, command_type::cheat_add_cb_progress, source, cheat_amount_nation_data{amount, n});
}
void post::cheat_add_infamy(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n) {
	queue_record(s, command_type::cheat_add_infamy, source, cheat_amount_nation_data{amount, n});
}
void post::cheat_start_crisis(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_start_crisis, source);
}
void post::cheat_add_militancy(sys::state& s, dcon::nation_id source, float amount) {
	queue_record(s, command_type::cheat_add_militancy, source, cheat_amount_data{amount});
}
void post::cheat_end_game(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_end_game, source);
}
void post::cheat_fire_event(sys::state& s, dcon::nation_id source, int32_t legacy_id) {
	queue_record(s, command_type::cheat_fire_event, source, cheat_number_data{legacy_id});
}
// Here the nation has to be given: the source is not put in its place when the command runs.
void post::cheat_fire_event_for_nation(sys::state& s, dcon::nation_id source, int32_t legacy_id, dcon::nation_id n) {
	queue_record(s, command_type::cheat_fire_event_for_nation, source, cheat_number_nation_data{legacy_id, n});
}
void post::cheat_add_prestige(sys::state& s, dcon::nation_id source, float amount, dcon::nation_id n) {
	queue_record(s, command_type::cheat_add_prestige, source, cheat_amount_nation_data{amount, n});
}
void post::cheat_force_alliance(sys::state& s, dcon::nation_id source, dcon::nation_id n) {
	queue_record(s, command_type::cheat_force_alliance, source, cheat_nation_data{n});
}
void post::cheat_toggle_ai(sys::state& s, dcon::nation_id source, dcon::nation_id n) {
	queue_record(s, command_type::cheat_toggle_ai, source, cheat_nation_data{n});
}
void post::cheat_complete_constructions(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_complete_constructions, source);
}
// The payload takes the province before the nation, the same order as the parameters.
void post::cheat_change_province_owner(sys::state& s, dcon::nation_id source, dcon::province_id p, dcon::nation_id n) {
	queue_record(s, command_type::cheat_change_province_owner, source, cheat_province_nation_data{p, n});
}
void post::cheat_change_province_controller(sys::state& s, dcon::nation_id source, dcon::province_id p,
	dcon::nation_id n) {
	queue_record(s, command_type::cheat_change_province_controller, source, cheat_province_nation_data{p, n});
}
void post::cheat_toggle_instant_research(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_instant_research, source);
}
// The amount is a whole number of people, and it may be negative to shrink the population.
void post::cheat_add_population(sys::state& s, dcon::nation_id source, int32_t amount) {
	queue_record(s, command_type::cheat_add_population, source, cheat_number_data{amount});
}
void post::cheat_toggle_instant_army(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_instant_army, source);
}
void post::cheat_toggle_instant_industry(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_instant_industry, source);
}
void post::cheat_innovate(sys::state& s, dcon::nation_id source, dcon::invention_id i) {
	queue_record(s, command_type::cheat_innovate, source, cheat_invention_data{i});
}
void post::cheat_toggle_core(sys::state& s, dcon::nation_id source, dcon::province_id p, dcon::nation_id n) {
	queue_record(s, command_type::cheat_toggle_core, source, cheat_province_nation_data{p, n});
}
void post::cheat_toggle_always_allow_wargoals(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_always_allow_wargoals, source);
}
void post::cheat_toggle_always_allow_reforms(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_always_allow_reforms, source);
}
void post::cheat_toggle_always_accept_deals(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_always_accept_deals, source);
}
void post::cheat_set_auto_choice_all(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_set_auto_choice_all, source);
}
void post::cheat_clear_auto_choice_all(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_clear_auto_choice_all, source);
}
void post::cheat_toggle_instant_navy(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_instant_navy, source);
}
void post::cheat_toggle_always_allow_decisions(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_always_allow_decisions, source);
}
void post::cheat_toggle_always_display_decisions(sys::state& s, dcon::nation_id source) {
	queue_record(s, command_type::cheat_toggle_always_display_decisions, source);
}
// Days may be negative; the limit at the first day is applied on execution, against the date of
// that moment and not the date of posting.
void post::cheat_add_days(sys::state& s, dcon::nation_id source, int32_t days) {
	queue_record(s, command_type::cheat_add_days, source, cheat_number_data{days});
}

} // namespace command
