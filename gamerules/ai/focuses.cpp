// The computer nations' national focuses and their appointment of ruling parties.
#include "gamerules/ai/focuses.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/culture/reforms.hpp"

#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "queries/demographics.hpp"
#include "platform/assertion.hpp"
#include "script/trigger/eval/evaluator.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ai {

namespace {

// A state gets the clergy focus when its clergy share is below this x the most clergy that literacy counts
// (nation at the clergy optimum) ...
inline constexpr float clergy_target_share = 0.8f;
// ... or below this x the clergy's research optimum (nation below it).
inline constexpr float clergy_optimum_margin = 1.2f;

// Working storage for the focus step, one per thread. The list of states is refilled for each
// nation in turn, so a nested run on the same thread would overwrite the list being walked; in_use
// is there to catch that.
struct scratch {
	std::vector<dcon::state_instance_id> states;
	bool in_use = false;
};
thread_local scratch buffers;

// The enumerator value is the index into promotion_focuses, so the order of focus_role is also the
// layout of that array. The result is unset for a role to which identify_focuses matched no focus.
dcon::national_focus_id focus_of(sys::state const& ws, focus_role r) noexcept {
	return ws.national_definitions.promotion_focuses[size_t(r)];
}

float state_population(sys::state const& ws, dcon::state_instance_id s, dcon::demographic_key_key k) {
	return ws.container.state_instance.demographics.get(s, k);
}

// An undefined pop type counts as nobody, which keeps an unset id away from the key conversion.
float state_population(sys::state const& ws, dcon::state_instance_id s, dcon::pop_type_id t) {
	return t ? state_population(ws, s, demographics::to_key(ws, t)) : 0.0f;
}
// Employment sits in the same demographics table as population under a key of its own, so the two
// figures compare directly: employed >= population means that nobody of the type is out of work.
float state_employed(sys::state const& ws, dcon::state_instance_id s, dcon::pop_type_id t) {
	return t ? state_population(ws, s, demographics::to_employment_key(ws, t)) : 0.0f;
}

// Places focus f on state s of nation n when it has no limit or its limit holds there; a missing focus
// (0) is placed too. True when placed.
bool place_focus(sys::state& ws, dcon::nation_id n, dcon::state_instance_id s, dcon::national_focus_id f) {
	auto& con = ws.container;
	if(f) {
		// The limit is tested on the capital province of the state, with n as the nation it is
		// tested for.
		if(auto const limit = con.national_focus.limit[f];
			limit && !trigger::evaluate(ws, limit, con.state_instance.capital[s].index(), n.index(), -1))
			return false;
	}
	con.state_instance.owner_focus[s] = f;
	return true;
}

// 100 x part / whole truncated to a byte; an empty whole gives 0.
uint8_t percent(float part, float whole) noexcept {
	// Written as a negation so that a NaN whole also gives 0.
	if(!(whole > 0.0f))
		return 0;
	float const v = 100.0f * part / whole;
	// The range is checked before the cast because converting an out-of-range float to an integer
	// is undefined. Truncation makes 2 of 3 come out as 66, and a result of 256 or more becomes 0.
	return v >= 0.0f && v < 256.0f ? uint8_t(int32_t(v)) : uint8_t(0);
}
uint8_t percent(float fraction) noexcept {
	float const v = 100.0f * fraction;
	return v >= 0.0f && v < 256.0f ? uint8_t(int32_t(v)) : uint8_t(0);
}

// The owner focus the second pass wants for a state: balance the two factory worker types against the
// craftsmen share, else promote the owners of capital.
dcon::national_focus_id second_pass_focus(sys::state const& ws, dcon::nation_id n, dcon::state_instance_id s) {
	auto const& con = ws.container;
	auto const& defs = ws.culture_definitions;
	float const craftsmen = ws.economy_definitions.craftsmen_fraction;
	float const p = state_population(ws, s, defs.primary_factory_worker);
	float const q = state_population(ws, s, defs.secondary_factory_worker);
	float const ep = state_employed(ws, s, defs.primary_factory_worker);
	float const eq = state_employed(ws, s, defs.secondary_factory_worker);
	// Comparing whole percents lets a difference below one point pass as balanced. A state without
	// factory workers passes the employment test as 0 >= 0 and has a share of 0, so it gets this
	// focus unless the craftsmen fraction itself truncates to 0.
	if(ep >= p && percent(p, p + q) != percent(craftsmen))
		return focus_of(ws, focus_role::secondary_factory_workers);
	if(eq >= q && percent(q, p + q) != percent(1.0f - craftsmen))
		return focus_of(ws, focus_role::primary_factory_workers);
	// Pops may build, expand or open factories (with their own or invested money).
	constexpr uint32_t factory_rules = culture::issue_rule::pop_build_factory | culture::issue_rule::pop_expand_factory |
		culture::issue_rule::pop_open_factory | culture::issue_rule::pop_build_factory_invest |
		culture::issue_rule::pop_expand_factory_invest | culture::issue_rule::pop_open_factory_invest;
	// Reached when each worker type either has unemployed members or already holds its target
	// share, so more factory workers are not wanted. A single one of these rules is enough for the
	// capitalists.
	if(con.nation.is_civilized.get(n) && (con.nation.combined_issue_rules[n] & factory_rules) != 0)
		return focus_of(ws, focus_role::capitalists);
	return focus_of(ws, focus_role::aristocrats);
}

// Two passes over the same sorted states draw on one budget of places: the first serves clergy or
// soldiers, the second spends what is left on workers and owners.
void place_nation_focuses(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	auto const& defs = ws.culture_definitions;
	con.nation_set_state(n, dcon::state_instance_id{});
	int32_t places = nations::max_national_focuses(ws, n);

	auto const total_key = demographics::key(demographics::total);
	float const optimum = defs.clergy ? con.pop_type.research_optimum[defs.clergy] : 0.0f;
	float const clergy = defs.clergy ? con.nation.demographics.get(n, demographics::to_key(ws, defs.clergy)) : 0.0f;
	// A nation without population divides 0 by 0; the comparison with NaN is false, so it counts
	// as below the optimum.
	bool const at_optimum = clergy / con.nation.demographics.get(n, total_key) >= optimum;

	auto& states = buffers.states;
	states.clear();
	for(auto s : con.state_ownership_of_nation(n))
		states.push_back(s);
	// Equal populations fall back to the id, so the order does not depend on how the ownership
	// list happens to be arranged.
	std::sort(states.begin(), states.end(), [&](auto a, auto b) {
		float const pa = state_population(ws, a, total_key);
		float const pb = state_population(ws, b, total_key);
		if(pa != pb)
			return pa > pb;
		return a.index() < b.index();
	});

	bool const war_footing = con.nation.ai_is_threatened.get(n) || con.nation.is_at_war.get(n);
	// With a literacy maximum of 0.04, a nation at the optimum aims for 0.032 in each state; with
	// an optimum of 0.02, a nation below it aims for 0.024.
	float const threshold = at_optimum ? clergy_target_share * ws.defines.max_clergy_for_literacy : clergy_optimum_margin * optimum;
	for(auto s : states) {
		if(places <= 0)
			break;
		dcon::national_focus_id candidate;
		// War alone does not bring soldiers: a nation short of clergy keeps promoting clergy. Once
		// it has enough, every state is a candidate for soldiers, whatever its clergy share.
		if(at_optimum && war_footing) {
			candidate = focus_of(ws, focus_role::soldiers);
		} else if(state_population(ws, s, defs.clergy) / state_population(ws, s, total_key) < threshold) {
			candidate = focus_of(ws, focus_role::clergy);
		} else {
			continue;
		}
		// A state whose limit refuses the focus costs no place, and the next most populous one is
		// tried.
		if(place_focus(ws, n, s, candidate))
			--places;
	}
	for(auto s : states) {
		if(places <= 0)
			break;
		if(place_focus(ws, n, s, second_pass_focus(ws, n, s)))
			--places;
	}
}

} // namespace

void identify_focuses(sys::state& ws) {
	auto const& con = ws.container;
	auto const& defs = ws.culture_definitions;
	// The pop types must already be set in the culture definitions when this runs, since they are
	// copied here.
	std::array<std::pair<dcon::pop_type_id, focus_role>, focus_role_count> const roles = {{
		{defs.clergy, focus_role::clergy},
		{defs.soldiers, focus_role::soldiers},
		{defs.rgo_owner, focus_role::aristocrats},
		{defs.capitalists, focus_role::capitalists},
		{defs.primary_factory_worker, focus_role::primary_factory_workers},
		{defs.secondary_factory_worker, focus_role::secondary_factory_workers},
	}};
	for(auto f : con.national_focus_range()) {
		if(!(con.national_focus.promotion_amount[f] > 0.0f))
			continue;
		auto const type = con.national_focus.promotion_type[f];
		// The search goes on after a match, so a pop type that fills two roles gives its focus to
		// both.
		for(auto const& [pop_type, role] : roles) {
			// Without the first test, a focus with no pop type would match a role whose pop type
			// is undefined.
			if(type && type == pop_type)
				ws.national_definitions.promotion_focuses[size_t(role)] = f;
		}
	}
}

void update_national_focuses(sys::state& ws) {
	auto& con = ws.container;
	scratch_use const hold(buffers.in_use, "the focus step is not re-entered");
	// Clearing is finished for all nations before any placement, so no limit is evaluated while
	// last run's focuses still stand in computer-owned states. States of players and states
	// without an owner are left alone.
	for(auto s : con.state_instance_range()) {
		if(!con.state_instance_is_valid(s))
			continue;
		auto const owner = con.state_ownership.nation[s];
		if(owner && !con.nation.is_player_controlled.get(owner))
			con.state_instance.owner_focus[s] = dcon::national_focus_id{};
	}
	for(auto n : con.nation_range()) {
		if(!con.nation_is_valid(n) || con.nation.is_player_controlled.get(n) || con.nation.owned_province_count[n] == 0)
			continue;
		place_nation_focuses(ws, n);
	}
}

void update_ruling_party(sys::state& ws) {
	auto& con = ws.container;
	auto const today = ws.current_date;
	for(auto n : con.nation_range()) {
		if(!con.nation_is_valid(n) || con.nation.is_player_controlled.get(n) || con.nation.owned_province_count[n] == 0)
			continue;
		auto const government = con.nation.government_type[n];
		if(!government || !con.government_type.can_appoint_ruling_party.get(government) ||
			con.government_type.has_elections.get(government))
			continue;
		auto const last = con.nation.ruling_party_last_appointed[n];
		// A party appointed on day 1000 blocks the nation through day 1364; day 1365 is the first
		// on which it may change. A nation with no recorded appointment does not wait.
		if(last && today < last + 365)
			continue;
		auto const election = con.nation.election_ends[n];
		if(election && election > today)
			continue;
		dcon::national_identity_id const identity = con.identity_holder_of_nation(n);
		if(!identity)
			continue;

		auto const ruling = con.nation.ruling_party[n];
		auto const ruling_ideology = ruling ? con.political_party.ideology[ruling] : dcon::ideology_id{};
		// The ruling party's support is the mark to beat. Without a ruling party or an ideology
		// the mark is 0, so a challenger still needs some support.
		float best_support =
			ruling_ideology ? con.nation.demographics.get(n, demographics::to_key(ws, ruling_ideology)) : 0.0f;
		dcon::political_party_id best;
		uint64_t const allowed = con.government_type.ideologies_allowed[government];
		auto const first = con.national_identity.political_party_first[identity];
		int32_t const count = con.national_identity.political_party_count[identity];
		// The parties of an identity occupy consecutive ids: first 10 and count 3 cover 10, 11 and
		// 12.
		for(int32_t i = 0; first && i < count; ++i) {
			auto const p = dcon::political_party_id::from_index(first.index() + i);
			if(p == ruling || !politics::political_party_is_active(ws, n, p))
				continue;
			auto const ideology = con.political_party.ideology[p];
			// The index is checked before the shift, because shifting a 64-bit value by 64 or more
			// is undefined. Ideology 5 is tested against bit value 32.
			if(!ideology || ideology.index() >= 64 || (allowed & (uint64_t(1) << ideology.index())) == 0)
				continue;
			float const support = con.nation.demographics.get(n, demographics::to_key(ws, ideology));
			// Support belongs to the ideology, not the party, so a party sharing the ruling
			// ideology only ties and cannot replace it. Among tied challengers the lowest id wins.
			if(support > best_support) {
				best_support = support;
				best = p;
			}
		}
		if(best)
			politics::appoint_ruling_party(ws, n, best);
	}
}

} // namespace ai
