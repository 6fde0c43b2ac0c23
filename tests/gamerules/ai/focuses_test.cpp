// The computer nations' national focuses and ruling parties, on the small war world: nation 0 holds
// states A (provinces 0, 1) and B (province 2), nation 4 state E (provinces 9, 10), nation 5 nothing.
#include <gtest/gtest.h>

#include <vector>

#include "core/container_sizing.hpp"
#include "gamerules/ai/focuses.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_focuses_test {

namespace {

using namespace war_test;
using role = ai::focus_role;

// Builds a trigger of a single code word without payload and returns its key. The association
// alone decides the outcome: `always` tested with eq holds, with ne it fails. That gives a focus
// limit with a known answer, independent of the nation or state it is evaluated for.
dcon::trigger_key condition(sys::state& s, bool holds) {
	auto const association = holds ? trigger::association_eq : trigger::association_ne;
	return sys::commit_trigger_data(s, {uint16_t(trigger::codes::always | trigger::no_payload | association)});
}

// The war world with everything the focus rules read. By default each nation is civilised and has
// one focus place, so a test sets only the shares and flags it is about. The arrays `types` and
// `focuses` share the index of `focus_role`, which lets `focus(role)` name the expected result.
struct focus_world : world {
	// One pop type per role, in role order, and one promotion focus each.
	std::array<dcon::pop_type_id, ai::focus_role_count> types;
	std::array<dcon::national_focus_id, ai::focus_role_count> focuses;

	focus_world() {
		auto& c = con();
		auto& s = state();
		for(auto& t : types)
			t = c.create_pop_type();
		// The definitions must point at the same pop types as the role order, because roles are
		// matched to focuses through the promoted pop type. A swapped pair here would make
		// `focus(role)` name the wrong focus.
		auto& d = s.culture_definitions;
		d.clergy = types[size_t(role::clergy)];
		d.soldiers = types[size_t(role::soldiers)];
		d.rgo_owner = types[size_t(role::aristocrats)];
		d.capitalists = types[size_t(role::capitalists)];
		d.primary_factory_worker = types[size_t(role::primary_factory_workers)];
		d.secondary_factory_worker = types[size_t(role::secondary_factory_workers)];
		for(size_t i = 0; i < focuses.size(); ++i) {
			focuses[i] = c.create_national_focus();
			c.national_focus.promotion_type[focuses[i]] = types[i];
			c.national_focus.promotion_amount[focuses[i]] = 0.2f;
		}
		// Comes after the pop types and focuses are created and before any demographics are
		// written, since the demographic keys used below depend on the pop types that exist.
		dcon::size_all_arrays(s);
		c.pop_type.research_optimum[d.clergy] = 0.05f; // max_clergy_for_literacy is 0.02
		// The target share of primary workers among both kinds: 75 primary and 25 secondary
		// workers are in balance.
		s.economy_definitions.craftsmen_fraction = 0.75f;
		// The lowest-numbered land province of a state becomes its capital, as the scan goes
		// upward and stops at the first match. A state instance without a definition gets none.
		for(auto st : c.state_instance_range()) {
			auto const def = c.state_instance.definition[st];
			for(int32_t p = 0; p < land_count; ++p) {
				if(c.province.state_membership[prov(p)] == st && def) {
					c.state_instance.capital[st] = prov(p);
					break;
				}
			}
		}
		// Enough people of the primary culture for many focuses; the technology allows `places(n)`.
		for(int32_t n = 0; n < nation_count; ++n) {
			c.nation.demographics.get(nation(n), demographics::to_key(s, dcon::culture_id::from_index(0))) = 1.0e8f;
			c.nation.is_civilized.set(nation(n), true);
			places(nation(n), 1);
		}
		// Has to be last: it looks through the focuses' promotion types and amounts set above and
		// fills the `promotion_focuses` table that the tests' updates draw from.
		ai::identify_focuses(s);
	}
	// One place exists without any modifier, so the modifier holds the count less one: `places(n,
	// 1)` writes 0 and `places(n, 2)` writes 1.
	void places(dcon::nation_id n, int32_t count) {
		con().nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::max_national_focus))) =
			float(count - 1);
	}
	dcon::state_instance_id state_of(int32_t province) {
		return con().province.state_membership[prov(province)];
	}
	// Returns a reference into the state's demographics, so an assignment to the call changes the
	// world directly.
	float& people(dcon::state_instance_id st, dcon::demographic_key_key k) {
		return con().state_instance.demographics.get(st, k);
	}
	// A state's population, clergy share and factory workers (employed ones after them).
	void fill(dcon::state_instance_id st, float total, float clergy, float p = 0, float q = 0, float ep = 0, float eq = 0) {
		// Clergy is given as a share but the workers as heads: `fill(st, 1000, 0.1, 50, 50, 40,
		// 50)` writes 100 clergy, 50 workers of each kind, and 40 and 50 of them employed. The
		// worker counts are not checked against the total.
		auto& s = state();
		people(st, demographics::key(demographics::total)) = total;
		people(st, demographics::to_key(s, types[size_t(role::clergy)])) = clergy * total;
		people(st, demographics::to_key(s, types[size_t(role::primary_factory_workers)])) = p;
		people(st, demographics::to_key(s, types[size_t(role::secondary_factory_workers)])) = q;
		people(st, demographics::to_employment_key(s, types[size_t(role::primary_factory_workers)])) = ep;
		people(st, demographics::to_employment_key(s, types[size_t(role::secondary_factory_workers)])) = eq;
	}
	// The nation's clergy share.
	void clergy(dcon::nation_id n, float share) {
		// Only the ratio matters, so the total is a round 10000: a share of 0.05 becomes 500
		// clergy. The nation's figures are written apart from those of its states and need not add
		// up with them.
		auto& s = state();
		con().nation.demographics.get(n, demographics::key(demographics::total)) = 10000.0f;
		con().nation.demographics.get(n, demographics::to_key(s, types[size_t(role::clergy)])) = share * 10000.0f;
	}
	dcon::national_focus_id focus(role r) const {
		return focuses[size_t(r)];
	}
	// The focus now set on the state that contains this province; an invalid id means the state
	// has none.
	dcon::national_focus_id on(int32_t province) {
		return con().state_instance.owner_focus[state_of(province)];
	}
};

TEST(ai_focuses, each_role_gets_the_last_focus_that_promotes_its_pop_type) {
	focus_world w;
	auto& c = w.con();
	for(size_t i = 0; i < ai::focus_role_count; ++i)
		EXPECT_EQ(w.state().national_definitions.promotion_focuses[i], w.focuses[i]) << i;

	// Promotes clergy by 0.1, less than the 0.2 of the focus made in the constructor, so its win
	// below shows that the order of creation decides and not the amount.
	auto const later_clergy = c.create_national_focus();
	c.national_focus.promotion_type[later_clergy] = w.types[size_t(role::clergy)];
	c.national_focus.promotion_amount[later_clergy] = 0.1f;
	// Its promotion amount is never set. Although it comes last for soldiers, the earlier soldiers
	// focus has to keep the role.
	auto const no_amount = c.create_national_focus();
	c.national_focus.promotion_type[no_amount] = w.types[size_t(role::soldiers)];
	ai::identify_focuses(w.state());
	auto const& found = w.state().national_definitions.promotion_focuses;
	EXPECT_EQ(found[size_t(role::clergy)], later_clergy);
	EXPECT_EQ(found[size_t(role::soldiers)], w.focus(role::soldiers));
}

// Two games in one process: a world whose game has no promotion focus places none of the other
// world's, whichever was built first.
TEST(ai_focuses, a_world_without_promotion_focuses_places_none_of_another_worlds) {
	// Stays alive with its table filled while the second world is identified and updated, so focus
	// ids kept outside the game state would show up in the second world's states.
	focus_world first;
	world second;
	ai::identify_focuses(second.state());
	ai::update_national_focuses(second.state());
	for(auto st : second.con().state_instance_range())
		EXPECT_EQ(second.con().state_instance.owner_focus[st], dcon::national_focus_id{}) << st.index();
}

TEST(ai_focuses, the_first_pass_gives_soldiers_or_clergy_to_the_most_populous_states) {
	struct first_pass_case {
		char const* what;
		float nation_clergy; // the optimum is 0.05
		bool at_war;
		bool threatened;
		bool soldiers_limit_holds;
		float clergy_a, clergy_b; // A holds 2000 people, B 1000
		role on_a, on_b;
		bool a_empty, b_empty;
	};
	// Nation 0 has one place for two states, so one of them stays empty and its `on_` role is
	// ignored. State A is looked at first, having more people. Below the optimum the bar is 1.2 x
	// 0.05 = 0.06: A at 0.07 is passed over, B at 0.059 gets clergy, even at war. In peace at the
	// optimum it is 0.8 x 0.02 = 0.016, between A's 0.017 and B's 0.015.
	first_pass_case const cases[] = {
		{"at war with clergy enough: soldiers on the larger state", 0.05f, true, false, true, 0.1f, 0.1f,
			role::soldiers, role::soldiers, false, true},
		{"threatened counts as war", 0.06f, false, true, true, 0.1f, 0.1f, role::soldiers, role::soldiers, false, true},
		// The soldiers' limit fails: nothing in the first pass, so the second places a factory worker
		// focus there (no workers: the secondary ones).
		{"soldiers refused by their limit", 0.06f, true, false, false, 0.1f, 0.1f,
			role::secondary_factory_workers, role::soldiers, false, true},
		{"below the optimum: clergy where under 1.2 x optimum", 0.04f, true, false, true, 0.07f, 0.059f,
			role::clergy, role::clergy, true, false},
		{"at the optimum in peace: clergy where under 0.8 x the literacy cap", 0.05f, false, false, true, 0.017f,
			0.015f, role::clergy, role::clergy, true, false},
	};
	for(auto const& k : cases) {
		focus_world w;
		auto& c = w.con();
		auto const n = nation(0);
		w.clergy(n, k.nation_clergy);
		c.nation.is_at_war.set(n, k.at_war);
		c.nation.ai_is_threatened.set(n, k.threatened);
		// The limit is attached after `identify_focuses` has run, so it has to be evaluated during
		// the update for the refused case to come out as expected.
		c.national_focus.limit[w.focus(role::soldiers)] = condition(w.state(), k.soldiers_limit_holds);
		w.fill(w.state_of(0), 2000.0f, k.clergy_a);
		w.fill(w.state_of(2), 1000.0f, k.clergy_b);

		ai::update_national_focuses(w.state());

		EXPECT_EQ(w.on(0), k.a_empty ? dcon::national_focus_id{} : w.focus(k.on_a)) << k.what;
		EXPECT_EQ(w.on(2), k.b_empty ? dcon::national_focus_id{} : w.focus(k.on_b)) << k.what;
	}
}

TEST(ai_focuses, the_second_pass_balances_factory_workers_against_the_craftsmen_share_else_promotes_owners) {
	struct second_pass_case {
		char const* what;
		float p, q, ep, eq; // primary and secondary workers, then the employed ones; craftsmen 0.75
		bool civilised;
		uint32_t rules;
		role expected;
	};
	// With 75 and 25 workers, all employed, the share equals the target and the choice falls to
	// the owners. In the last case the share is 50, off the target, but 40 of 50 employed in both
	// groups means neither kind is promoted. The rule bits matter only for a civilised nation:
	// 0x40 gives capitalists in one row and aristocrats in the uncivilised one.
	second_pass_case const cases[] = {
		{"no workers at all: a share of 0", 0, 0, 0, 0, true, 0, role::secondary_factory_workers},
		{"primary employed, share 50 not 75", 50, 50, 50, 0, true, 0, role::secondary_factory_workers},
		{"primary unemployed, secondary employed, share 50 not 25", 50, 50, 40, 50, true, 0,
			role::primary_factory_workers},
		{"balanced: capitalists where pops may build factories", 75, 25, 75, 25, true, 0x40, role::capitalists},
		{"balanced: capitalists by a rule bit", 75, 25, 75, 25, true, 0x10000, role::capitalists},
		{"balanced without the rules: aristocrats", 75, 25, 75, 25, true, 0x200, role::aristocrats},
		{"uncivilised: aristocrats", 75, 25, 75, 25, false, 0x40, role::aristocrats},
		{"both unemployed: owners", 50, 50, 40, 40, true, 0x100, role::capitalists},
	};
	for(auto const& k : cases) {
		focus_world w;
		auto& c = w.con();
		auto const n = nation(4);
		// Both clergy shares are 0.1: the nation is above the optimum of 0.05 and the state above
		// 0.016, so the first pass leaves the nation's only place to the second.
		w.clergy(n, 0.1f); // no clergy focus wanted
		w.fill(w.state_of(9), 1000.0f, 0.1f, k.p, k.q, k.ep, k.eq);
		c.nation.is_civilized.set(n, k.civilised);
		c.nation.combined_issue_rules[n] = k.rules;

		ai::update_national_focuses(w.state());
		EXPECT_EQ(w.on(9), w.focus(k.expected)) << k.what;
	}
}

TEST(ai_focuses, the_second_pass_replaces_the_first_and_a_missing_focus_still_uses_a_place) {
	{
		focus_world w;
		auto const n = nation(4); // one state, two places
		// With a single place the first pass would use it up and clergy would stay. The second
		// place lets the second pass reach the same state and overwrite the focus.
		w.places(n, 2);
		w.clergy(n, 0.01f);
		w.fill(w.state_of(9), 1000.0f, 0.0f); // wants clergy, then (no workers) secondary workers
		ai::update_national_focuses(w.state());
		EXPECT_EQ(w.on(9), w.focus(role::secondary_factory_workers));
	}
	{
		focus_world w;
		auto const n = nation(0); // two states, one place, and no secondary workers focus in the game
		// Emptied after the constructor has identified the focuses; the update works from the
		// table as it stands and does not fill it again.
		w.state().national_definitions.promotion_focuses[size_t(role::secondary_factory_workers)] = dcon::national_focus_id{};
		w.clergy(n, 0.1f);
		w.fill(w.state_of(0), 2000.0f, 0.1f);
		w.fill(w.state_of(2), 1000.0f, 0.1f, 75, 25, 75, 25);
		// An old focus on the state that will get no place, to show that the update clears a
		// nation's focuses before handing out new ones.
		w.con().state_instance.owner_focus[w.state_of(2)] = w.focus(role::clergy);
		ai::update_national_focuses(w.state());
		EXPECT_EQ(w.on(0), dcon::national_focus_id{});
		EXPECT_EQ(w.on(2), dcon::national_focus_id{}); // cleared, and the place went to state A
	}
}

TEST(ai_focuses, only_computer_nations_with_provinces_are_refocused_and_their_flashpoint_focus_cleared) {
	focus_world w;
	auto& c = w.con();
	c.nation.is_player_controlled.set(nation(1), true);
	c.state_instance.owner_focus[w.state_of(4)] = w.focus(role::clergy); // nation 1's state C
	// Without any clergy this state would be a candidate for a new focus, but its player's choice
	// has to stay.
	w.fill(w.state_of(4), 1000.0f, 0.0f);
	// The nation's link to a foreign state is separate from the `owner_focus` of that state.
	// Nation 0 loses its link in the update, while nation 1, run by a player, keeps the one set
	// next.
	c.nation_set_state(nation(0), w.state_of(9)); // a flashpoint focus in nation 4's state
	c.nation_set_state(nation(1), w.state_of(6));
	ai::update_national_focuses(w.state());
	EXPECT_EQ(w.on(4), w.focus(role::clergy));
	EXPECT_EQ(c.nation_get_state(nation(0)), dcon::state_instance_id{});
	EXPECT_EQ(c.nation_get_state(nation(1)), w.state_of(6));
}

// ---- ruling party

struct party_world : world {
	dcon::government_type_id government;
	dcon::ideology_id second_ideology;
	dcon::ideology_id banned_ideology;
	dcon::political_party_id second;   // the second ideology
	dcon::political_party_id banned;   // an ideology the government does not allow
	dcon::political_party_id inactive; // the second ideology, but its time is over

	// Makes nation 0's government one that appoints its ruling party, with the ruling ideology at
	// a support of 100 as the bar to beat.
	party_world() {
		auto& c = con();
		auto& s = state();
		second_ideology = c.create_ideology();
		banned_ideology = c.create_ideology();
		government = c.create_government_type();
		c.government_type.can_appoint_ruling_party.set(government, true);
		c.government_type.ideologies_allowed[government] =
			(uint64_t(1) << ideology.index()) | (uint64_t(1) << second_ideology.index());
		// Identity 0's parties: the ruling one of the world, then these three.
		banned = c.create_political_party();
		// Created before `second` and sharing its ideology, so both have equal support. If the end
		// date were ignored, this party would be met first and could be taken in its place.
		inactive = c.create_political_party();
		second = c.create_political_party();
		c.political_party.ideology[banned] = banned_ideology;
		c.political_party.ideology[inactive] = second_ideology;
		c.political_party.ideology[second] = second_ideology;
		dcon::size_all_arrays(s);
		// The end date is today, the tightest case: a party whose end date has been reached no
		// longer counts as active.
		c.political_party.end_date[inactive] = s.current_date;
		auto const identity = dcon::national_identity_id::from_index(0);
		// An identity's parties are a first id and a count, so the three new ones must directly
		// follow the world's `party` in order of creation; the count of 4 covers all of them.
		c.national_identity.political_party_first[identity] = party;
		c.national_identity.political_party_count[identity] = 4;
		c.nation.government_type[nation(0)] = government;
		support(ideology, 100.0f);
	}
	void support(dcon::ideology_id i, float amount) {
		con().nation.demographics.get(nation(0), demographics::to_key(state(), i)) = amount;
	}
	dcon::political_party_id ruling() {
		return con().nation.ruling_party[nation(0)];
	}
};

TEST(ai_ruling_party, an_appointing_government_takes_the_best_supported_allowed_active_party) {
	struct party_case {
		char const* what;
		float second_support, banned_support;
		int32_t days_since_appointment; // -1: never appointed
		int32_t election_ends_in;       // days from today; -1: no election
		bool elections;
		bool player;
		bool changes;
	};
	// Each row changes little from the first, where 101 against 100 brings in `second`. With the
	// banned ideology at 500 and the second at 50, nothing allowed beats 100 and the ruling party
	// stays. A year must have passed since the last appointment, hence 364 and 365.
	party_case const cases[] = {
		{"more support", 101.0f, 0.0f, -1, -1, false, false, true},
		{"equal support keeps the ruling party", 100.0f, 0.0f, -1, -1, false, false, false},
		{"a banned ideology's support does not count", 50.0f, 500.0f, -1, -1, false, false, false},
		{"364 days after the last appointment", 101.0f, 0.0f, 364, -1, false, false, false},
		{"365 days after", 101.0f, 0.0f, 365, -1, false, false, true},
		{"during an election", 101.0f, 0.0f, -1, 1, false, false, false},
		{"the election ends today", 101.0f, 0.0f, -1, 0, false, false, true},
		{"a government with elections", 101.0f, 0.0f, -1, -1, true, false, false},
		{"played by a person", 101.0f, 0.0f, -1, -1, false, true, false},
	};
	for(auto const& k : cases) {
		party_world w;
		auto& c = w.con();
		auto const today = w.state().current_date;
		w.support(w.second_ideology, k.second_support);
		w.support(w.banned_ideology, k.banned_support);
		// A value of -1 leaves the date unset, which stands for a nation that never appointed a
		// party. The subtraction is unsigned, so the world's date must be at least 365 days from
		// its start.
		if(k.days_since_appointment >= 0)
			c.nation.ruling_party_last_appointed[nation(0)] = sys::date(today.to_raw_value() - uint32_t(k.days_since_appointment));
		// 0 sets the end to today, which already counts as over; 1 sets it to tomorrow, so the
		// election still blocks the appointment.
		if(k.election_ends_in >= 0)
			c.nation.election_ends[nation(0)] = today + k.election_ends_in;
		c.government_type.has_elections.set(w.government, k.elections);
		c.nation.is_player_controlled.set(nation(0), k.player);

		ai::update_ruling_party(w.state());
		EXPECT_EQ(w.ruling(), k.changes ? w.second : w.party) << k.what;
	}
}

} // namespace

} // namespace ai_focuses_test
