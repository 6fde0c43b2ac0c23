// Elections and the upper house: who may vote and how much, the campaign with its events, the count
// that moves provincial loyalty and picks the new party in power, and the yearly upper house.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/politics/elections_internal.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/politics/politics_internal.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"

namespace politics {

namespace {

// A pop votes for its ideology with its consciousness / this as the weight, for the party's issues with the rest.
inline constexpr float consciousness_vote_divisor = 20.0f;
// When the nation's average militancy is above this, the largest tally wins outright.
inline constexpr float rigged_election_militancy = 5.0f;
// Campaign events are spaced by this share of the campaign event base time.
inline constexpr float campaign_event_spacing = 0.5f;
// Under primary-culture voting a pop of an accepted culture votes with this share of its size.
inline constexpr float accepted_culture_vote = 0.5f;

// Buffers reused from call to call so that the daily step allocates nothing once they have grown.
struct scratch {
	// Parties standing in the count under way. Entry i of tallies and of counts belongs to entry i
	// here.
	std::vector<dcon::political_party_id> candidates;
	// Result for the whole nation so far, in units that depend on the voting rule.
	std::vector<float> tallies;
	// Votes in the province being counted, cleared before each one.
	std::vector<float> counts;
	// Tallies summed by ideology group, indexed by the group's index.
	std::vector<float> group_totals;
	// Upper house result by ideology index: raw sums first, percentages at the end.
	std::vector<float> shares;
	std::vector<float> state_votes;
	// Points into the event list of the national definitions, so it holds good only while that
	// list is unchanged.
	std::vector<sys::fixed_election_event const*> kept;
};
// One set per thread, so calls on different threads do not disturb each other. On one thread the
// contents last only until the next user: count_election still reads candidates and tallies after
// set_ruling_party, so nothing called from there may refill those two.
thread_local scratch buffers;

// A null ideology or issue option has no column in the pop's demographics, so it counts as no
// support instead of being looked up.
float support_of(sys::state const& s, dcon::pop_id p, dcon::ideology_id g) noexcept {
	return g ? s.container.pop.demographics.get(p, demographics::pop_key(s, g)) : 0.0f;
}
float support_of(sys::state const& s, dcon::pop_id p, dcon::issue_option_id o) noexcept {
	return o ? s.container.pop.demographics.get(p, demographics::pop_key(s, o)) : 0.0f;
}

// The votes of pop p (of weight w > 0, in province r) for party `party`.
float votes_for(sys::state const& s, dcon::pop_id p, float w, dcon::political_party_id party, dcon::nation_id n,
	dcon::province_id r) noexcept {
	// The factors multiply: party loyalty, local voters, the ruling party bonus, the weight and
	// the pop's opinion. With a weight of 100, loyalty 0.5, no modifiers, consciousness 5,
	// ideology support 0.4 and issue support 0.8, the result is 1.5 * 100 * (0.25 * 0.4 + 0.75 *
	// 0.8) = 105. A vote can therefore exceed the pop's weight.
	auto const& c = s.container;
	auto const g = c.political_party.ideology[party];
	// The count clamps loyalty to -1 to 1, so loyalty + 1 runs from 0, where the party gets
	// nothing here, to 2, where its votes double.
	float const loyalty = g ? c.province.party_loyalty.get(r, g) : 0.0f;
	float const voters = provinces::provincial_modifier(s, r, sys::provincial_mod_offsets::number_of_voters);
	float const ruling = party == c.nation.ruling_party[n]
		? nations::national_modifier(s, n, sys::national_mod_offsets::ruling_party_support) +
			provinces::provincial_modifier(s, r, sys::provincial_mod_offsets::local_ruling_party_support) + 1.0f
		: 1.0f;
	// Sums the pop's support for the party's stance on each party issue, so parties sharing a
	// stance share that support.
	float issues = 0.0f;
	for(auto const i : s.culture_definitions.party_issues)
		issues += support_of(s, p, c.political_party.party_issues.get(party, i));
	float const conscious = c.pop.consciousness[p] / consciousness_vote_divisor;
	return (loyalty + 1.0f) * (voters + 1.0f) * ruling * w * (conscious * support_of(s, p, g) + (1.0f - conscious) * issues);
}

// The first index of the largest value (a later one replaces it only when strictly larger).
size_t first_largest(std::vector<float> const& v) noexcept {
	// An empty vector would also give 0, so callers need at least one entry; count_election
	// returns earlier when there is no candidate.
	size_t best = 0;
	for(size_t i = 1; i < v.size(); ++i)
		if(v[i] > v[best])
			best = i;
	return best;
}

// Works in three stages: gather the candidates, count province by province while shifting loyalty,
// then choose a winner from the national tallies and install it. The notification and the fixed
// event come last, when the new ruling party is in place.
void count_election(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	auto& b = buffers;
	auto const gov = c.nation.government_type[n];
	b.candidates.clear();
	auto const parties = detail::parties_of(s, n);
	for(int32_t i = 0; i < parties.count; ++i) {
		auto const p = parties[i];
		auto const g = c.political_party.ideology[p];
		// The ideology must be non-null because it later indexes provincial loyalty and the
		// ideology groups without another check.
		if(g && detail::allows(s, gov, g) && political_party_is_active(s, n, p))
			b.candidates.push_back(p);
	}
	// With nobody to elect, the old ruling party stays, and neither a message nor the finished
	// event follows.
	if(b.candidates.empty())
		return;
	size_t const k = b.candidates.size();
	b.tallies.assign(k, 0.0f);
	b.counts.resize(k);

	uint32_t const rules = c.nation.combined_issue_rules[n];
	float const boost = s.defines.loyalty_boost_on_party_win;
	for(auto ownership : c.province_ownership_of_nation(n)) {
		dcon::province_id const r(ownership);
		if(c.province.is_colonial.get(r))
			continue;
		std::fill(b.counts.begin(), b.counts.end(), 0.0f);
		float sum = 0.0f;
		for(auto x : c.pop_location_of_province(r)) {
			dcon::pop_id const p(x);
			float const w = pop_vote_weight(s, p, n);
			// Written as a negated comparison so that a NaN weight is skipped as well.
			if(!(w > 0.0f))
				continue;
			for(size_t i = 0; i < k; ++i) {
				float const v = votes_for(s, p, w, b.candidates[i], n, r);
				b.counts[i] += v;
				sum += v;
			}
		}
		// A province without votes moves no loyalty and adds nothing to any tally.
		if(!(sum > 0.0f))
			continue;
		size_t const winner = first_largest(b.counts);
		auto const g = c.political_party.ideology[b.candidates[winner]];
		float& loyalty = c.province.party_loyalty.get(r, g);
		// The local winner gains loyalty in proportion to its share of the votes. With a boost of
		// 0.1, no modifier and 60 of 100 votes, loyalty rises by 0.06. This happens after the
		// province's pops have voted, so it affects the next election and not this one.
		loyalty = std::clamp(loyalty + (provinces::provincial_modifier(s, r, sys::provincial_mod_offsets::boost_strongest_party) + 1.0f) *
			boost * (b.counts[winner] / sum), -1.0f, 1.0f);
		// Suppose a province casts 60, 30 and 10. Under largest_share the first party adds 60 and
		// the others nothing; under dhont they add 0.6, 0.3 and 0.1, so big and small provinces
		// weigh the same; otherwise they add 60, 30 and 10. If both bits are set, largest_share
		// wins.
		if(rules & culture::issue_rule::largest_share) {
			b.tallies[winner] += b.counts[winner];
		} else if(rules & culture::issue_rule::dhont) {
			for(size_t i = 0; i < k; ++i)
				b.tallies[i] += b.counts[i] / sum;
		} else {
			for(size_t i = 0; i < k; ++i)
				b.tallies[i] += b.counts[i];
		}
	}

	float const population = c.nation.demographics.get(n, demographics::key(demographics::total));
	float const militancy = c.nation.demographics.get(n, demographics::key(demographics::militancy));
	size_t winner = 0;
	// The demographic value is a sum over the population, so it is divided to get the average. The
	// population test comes first to avoid dividing by zero.
	bool const rigged = population > 0.0f && militancy / population > rigged_election_militancy;
	if(rigged) {
		winner = first_largest(b.tallies);
	} else {
		// Calm nations choose a family of ideologies first, then its strongest party.
		b.group_totals.assign(c.ideology_group_size(), 0.0f);
		// Grouping can defeat the largest party. With tallies of 40 in one group and 35 and 30 in
		// another, the groups hold 40 and 65, so the party with 35 wins; in the militant branch
		// above it would be the one with 40.
		for(size_t i = 0; i < k; ++i) {
			auto const group = c.ideology_get_ideology_group(c.political_party.ideology[b.candidates[i]]);
			if(group)
				b.group_totals[size_t(group.index())] += b.tallies[i];
		}
		int32_t chosen = -1;
		// Starting below zero lets a group with a total of 0 be chosen when no votes were cast. If
		// no candidate belongs to the chosen group, winner keeps its initial 0, the first
		// candidate.
		float chosen_total = -1.0f;
		for(size_t gi = 0; gi < b.group_totals.size(); ++gi)
			if(b.group_totals[gi] > chosen_total) {
				chosen = int32_t(gi);
				chosen_total = b.group_totals[gi];
			}
		bool found = false;
		for(size_t i = 0; i < k; ++i) {
			auto const group = c.ideology_get_ideology_group(c.political_party.ideology[b.candidates[i]]);
			if(chosen < 0 || group.index() != chosen)
				continue;
			// The flag is needed because winner starts at 0, a party that may belong to another
			// group and must not be compared against.
			if(!found || b.tallies[i] > b.tallies[winner]) {
				winner = i;
				found = true;
			}
		}
	}
	set_ruling_party(s, n, b.candidates[winner]);

	if(notification::wanted(s)) {
		// Summed only when someone can read it. The share is of the tallies, so its meaning
		// follows the voting rule used above.
		float all = 0.0f;
		for(size_t i = 0; i < k; ++i)
			all += b.tallies[i];
		// No votes anywhere: the winner holds no share.
		float const share = all > 0.0f ? b.tallies[winner] / all : 0.0f;
		notification::post(s, notification::message_type::electiondone, "msg_election_end_title",
			[key = rigged ? "msg_election_end_1" : "msg_election_end_2", name = c.political_party.name[b.candidates[winner]],
				share](sys::state& t, text::layout_base& w) {
				text::add_line_with_two_variables(
					t, w, key, text::variable::x, name, text::variable::y, text::percentage{ share });
			},
			n);
	}
	// Outside the notification test on purpose of the rules: the event is part of the simulation
	// and fires with or without a local player.
	event::fire_fixed_event(s, s.national_definitions.on_election_finished, n.index(), event::slot_type::nation, n, -1,
		event::slot_type::none);
}

} // namespace

dcon::national_event_id pick_campaign_event(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	auto& b = buffers;
	b.kept.clear();
	uint32_t weights = 0;
	for(auto const& entry : s.national_definitions.on_election_tick) {
		// An entry without a condition is kept for any nation. Weights are summed over the kept
		// entries alone, so the chances are relative to what is possible today.
		if(entry.condition && !trigger::evaluate(s, entry.condition, n.index(), n.index(), -1))
			continue;
		b.kept.push_back(&entry);
		weights += entry.chance;
	}
	// The zero test also protects the modulo below.
	if(b.kept.empty() || weights == 0)
		return dcon::national_event_id{};
	uint64_t const draw = rng::random64(s, uint32_t(c.nation.owned_province_count[n]) * 8u + uint32_t(n.index()));
	int64_t remainder = int64_t(draw % weights);
	// Walks the weights until the draw is used up. With chances 30, 50 and 20 and a draw of 45,
	// the first leaves 15 and the second -35, so the second is picked. The remainder is signed so
	// that it can drop below zero.
	for(auto const* entry : b.kept) {
		remainder -= int64_t(entry->chance);
		if(remainder < 0)
			return entry->id;
	}
	return dcon::national_event_id{};
}

bool is_campaign_event_day(sys::state const& s, dcon::nation_id n) {
	auto const end = s.container.nation.election_ends[n];
	uint32_t const w = uint32_t(int32_t(s.defines.campaign_event_base_time * campaign_event_spacing));
	// A campaign too short to space its events has none.
	if(w == 0)
		return false;
	// Keyed by the end date and the nation, not by today's date, so each daily call rebuilds the
	// same schedule and none has to be stored.
	auto const u = rng::random128_with_counter(s, end.to_raw_value(), uint32_t(n.index()));
	uint32_t const u0 = uint32_t(u.first >> 32);
	uint32_t const u1 = uint32_t(u.first);
	uint32_t const u2 = uint32_t(u.second >> 32);
	uint32_t const u3 = uint32_t(u.second);
	// Must mirror the length that start_election uses, 30 days per unit of campaign_duration, or
	// the schedule would shift against the campaign.
	auto const start = end + -(int32_t(s.defines.campaign_duration) * 30);
	// Each gap is w plus a draw below w. With w = 30, the first event falls on day 30 to 59 and
	// the fourth on day 120 to 236. The gaps are positive, so the four days differ. Days beyond
	// the end do not fire, because update_elections asks only before the end date.
	uint32_t const d1 = w + u2 % w;
	uint32_t const d2 = d1 + w + u3 % w;
	uint32_t const d3 = d2 + w + u0 % w;
	uint32_t const d4 = d3 + w + u1 % w;
	int32_t const day = s.current_date - start;
	// Checked before the cast, since a negative day would become a huge unsigned number.
	if(day < 0)
		return false;
	uint32_t const t = uint32_t(day);
	return t == d1 || t == d2 || t == d3 || t == d4;
}

float pop_vote_weight(sys::state const& s, dcon::pop_id p, dcon::nation_id n) {
	auto const& c = s.container;
	auto const type = c.pop.poptype[p];
	if(!type || !n || c.pop_type.voting_forbidden.get(type))
		return 0.0f;
	// The stratum picks the national modifier that scales the vote; a negative modifier is raised
	// to 0, and a stratum other than 0, 1 or 2 has no vote.
	float v = 0.0f;
	switch(c.pop_type.strata[type]) {
	case 0:
		v = std::max(0.0f, nations::national_modifier(s, n, sys::national_mod_offsets::poor_vote));
		break;
	case 1:
		v = std::max(0.0f, nations::national_modifier(s, n, sys::national_mod_offsets::middle_vote));
		break;
	case 2:
		v = std::max(0.0f, nations::national_modifier(s, n, sys::national_mod_offsets::rich_vote));
		break;
	default:
		return 0.0f;
	}
	float const size = c.pop.size[p];
	uint32_t const rules = c.nation.combined_issue_rules[n];
	bool const accepted = c.pop.is_primary_or_accepted_culture.get(p);
	// Tested before culture_voting, so it prevails if both are set. For a pop of 1000 and a vote
	// factor of 0.5, primary culture gives 500, an accepted one 250 and others 0. Under
	// culture_voting the first two would both give 500.
	if(rules & culture::issue_rule::primary_culture_voting) {
		if(c.pop.culture[p] == c.nation.primary_culture[n])
			return v * size;
		return accepted ? v * size * accepted_culture_vote : 0.0f;
	}
	if(rules & culture::issue_rule::culture_voting)
		return accepted ? v * size : 0.0f;
	return v * size;
}

float pop_vote_for_party(sys::state const& s, dcon::pop_id p, dcon::political_party_id party, dcon::nation_id n,
	dcon::province_id r) {
	if(!party || !r)
		return 0.0f;
	// Also covers a null nation, for which the weight is 0, so votes_for is reached only with a
	// valid nation and a positive weight. Whether the party is active or allowed to stand is not
	// checked here.
	float const w = pop_vote_weight(s, p, n);
	if(!(w > 0.0f))
		return 0.0f;
	return votes_for(s, p, w, party, n, r);
}

void start_election(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	// An end date of today or later means that a campaign is running or its count is due, so a
	// second call changes nothing.
	if(!n || c.nation.election_ends[n] >= s.current_date)
		return;
	c.nation.election_ends[n] = s.current_date + int32_t(s.defines.campaign_duration) * 30;
	if(n == s.local_player_nation) {
		// The end date is captured by value, so the text keeps the date announced even if the
		// nation's field changes later.
		notification::post(s, notification::message_type::electionstart, "msg_election_start_title",
			[ends = c.nation.election_ends[n]](sys::state& t, text::layout_base& w) {
				text::add_line_with_variable(t, w, "msg_election_start_1", text::variable::x, ends);
			},
			n);
	}
	event::fire_fixed_event(s, s.national_definitions.on_election_started, n.index(), event::slot_type::nation, n, -1,
		event::slot_type::none);
}

void update_elections(sys::state& s) {
	auto& c = s.container;
	// Three cases by date: on the end day the votes are counted, after the term a new campaign
	// starts, and before the end day an event may fire. Between the count and the end of the term
	// nothing happens. The count needs an exact date match, so this has to run once a day.
	for(auto n : c.nation_range()) {
		// A nation that owns no province has no voters and holds no election.
		if(!c.nation_is_valid(n) || c.province_ownership_of_nation(n).empty())
			continue;
		auto const gov = c.nation.government_type[n];
		if(!gov || !c.government_type.has_elections.get(gov))
			continue;
		auto const end = c.nation.election_ends[n];
		if(s.current_date == end) {
			count_election(s, n);
		} else if(s.current_date >= end + int32_t(float(c.government_type.duration[gov]) * 30.5f)) {
			start_election(s, n);
		} else if(s.current_date < end && is_campaign_event_day(s, n)) {
			if(auto const e = pick_campaign_event(s, n); e)
				event::trigger_national_event(s, e, n, s.current_date.to_raw_value(), uint32_t(n.index()), n.index(),
					event::slot_type::nation, -1, event::slot_type::none);
		}
	}
}

// Shares are gathered by one of the rules, scaled to a total of 100 and written to the nation.
// When no votes can be gathered, the ruling party's ideology takes the whole house.
void recalculate_upper_house(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	if(!n)
		return;
	auto& b = buffers;
	auto const gov = c.nation.government_type[n];
	uint32_t const rules = c.nation.combined_issue_rules[n];
	// Bounded by both the number of ideologies and the width of the nation's table, so neither is
	// read past its end.
	uint32_t const ideologies = std::min(c.ideology_size(), c.nation.upper_house.key_count());
	b.shares.assign(ideologies, 0.0f);
	auto const ruling = c.nation.ruling_party[n];
	auto const ruling_ideology = ruling ? c.political_party.ideology[ruling] : dcon::ideology_id{};
	auto allowed = [&](uint32_t g) { return detail::allows(s, gov, dcon::ideology_id::from_index(int32_t(g))); };

	bool fall_back = false;
	if(rules & culture::issue_rule::same_as_ruling_party) {
		fall_back = true;
	} else {
		float sum = 0.0f;
		if(rules & culture::issue_rule::state_vote) {
			// Every state's voters count as one whole vote, however many they are.
			b.state_votes.resize(ideologies);
			for(auto ownership : c.state_ownership_of_nation(n)) {
				dcon::state_instance_id const st(ownership);
				// A state is judged colonial by its capital, unlike the other branch, which looks
				// at each province.
				auto const capital = c.state_instance.capital[st];
				if(capital && c.province.is_colonial.get(capital))
					continue;
				std::fill(b.state_votes.begin(), b.state_votes.end(), 0.0f);
				for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[st])) {
					dcon::province_id const r(m);
					// A state definition can span provinces of several owners, so those of other
					// nations are passed over.
					if(c.province_ownership.nation[r] != n)
						continue;
					for(auto x : c.pop_location_of_province(r)) {
						dcon::pop_id const p(x);
						float const w = pop_vote_weight(s, p, n);
						if(!(w > 0.0f))
							continue;
						for(uint32_t g = 0; g < ideologies; ++g)
							if(allowed(g))
								b.state_votes[g] += w * support_of(s, p, dcon::ideology_id::from_index(int32_t(g)));
					}
				}
				float total = 0.0f;
				for(uint32_t g = 0; g < ideologies; ++g)
					total += b.state_votes[g];
				if(total > 0.0f)
					for(uint32_t g = 0; g < ideologies; ++g) {
						// If one state votes 900 to 100 and another 0 to 10, the shares are 0.9
						// and 1.1 out of 2, which end as 45 and 55. The ten voters count as much
						// as the thousand.
						b.shares[g] += b.state_votes[g] / total;
						sum += b.state_votes[g] / total;
					}
			}
		} else {
			bool const rich_only = (rules & culture::issue_rule::rich_only) != 0;
			for(auto ownership : c.province_ownership_of_nation(n)) {
				dcon::province_id const r(ownership);
				if(c.province.is_colonial.get(r))
					continue;
				for(auto x : c.pop_location_of_province(r)) {
					dcon::pop_id const p(x);
					float w = 0.0f;
					// Here the weight is the bare size of pops in stratum 2; voting modifiers and
					// culture rules play no part.
					if(rich_only) {
						auto const type = c.pop.poptype[p];
						if(!type || c.pop_type.strata[type] != 2 || !(c.pop.size[p] > 0.0f))
							continue;
						w = c.pop.size[p];
					} else {
						w = pop_vote_weight(s, p, n);
						if(!(w > 0.0f))
							continue;
					}
					for(uint32_t g = 0; g < ideologies; ++g)
						if(allowed(g)) {
							float const v = w * support_of(s, p, dcon::ideology_id::from_index(int32_t(g)));
							b.shares[g] += v;
							sum += v;
						}
				}
			}
		}
		if(sum > 0.0f) {
			for(uint32_t g = 0; g < ideologies; ++g)
				b.shares[g] = b.shares[g] * (100.0f / sum);
		} else {
			std::fill(b.shares.begin(), b.shares.end(), 0.0f);
			fall_back = true;
		}
	}
	// Shares are all zero at this point, so the ruling ideology gets 100. Without one, the house
	// stays empty.
	if(fall_back && ruling_ideology && uint32_t(ruling_ideology.index()) < ideologies)
		b.shares[size_t(ruling_ideology.index())] = 100.0f;
	// Zeros are written too, which clears seats left from the previous house.
	for(uint32_t g = 0; g < ideologies; ++g)
		c.nation.upper_house.get(n, dcon::ideology_id::from_index(int32_t(g))) = b.shares[g];

	if(n == s.local_player_nation) {
		// Its body: a line per ideology holding seats, the shares as they are now.
		std::vector<std::pair<dcon::ideology_id, float>> seats;
		// Copied out of the shared buffer because the body runs later, when the buffer may hold
		// another nation's shares.
		for(uint32_t g = 0; g < ideologies; ++g)
			if(b.shares[g] > 0.0f)
				seats.emplace_back(dcon::ideology_id::from_index(int32_t(g)), b.shares[g]);
		notification::post(s, notification::message_type::upperhouse, "msg_upper_house_title",
			[seats = std::move(seats)](sys::state& t, text::layout_base& w) {
				text::add_key_name_line(t, w, "msg_upper_house_1");
				for(auto const& [ideology, share] : seats)
					text::add_line_with_two_variables(t, w, "msg_upper_house_2", text::variable::x,
						text::fp_one_place{ share }, text::variable::y, t.container.ideology.name[ideology]);
			},
			n);
	}
}

void recalculate_upper_houses(sys::state& s) {
	auto const& c = s.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		// A nation without provinces is skipped and keeps the upper house it had.
		if(c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
			recalculate_upper_house(s, n);
	}
}

} // namespace politics
