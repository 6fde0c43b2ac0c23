// The filters and sort keys of the windows that list nations, and the nation status text.
#include "gui/frame/nation_lists.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "commands/alliances.hpp"
#include "core/state.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Decides which nations a list shows and in what order. nation_passes_filter tests one nation
// against the player, and sort_nations_by reorders a whole list by a key byte. The sorts are
// stable, so before the optional final reversal nations that tie keep their earlier order; a
// missing relationship reads as 0, so such nations compare like the rest. Name sorting goes
// through nation_name_places, which keeps the built names and their ranking for as long as the
// caller keeps the object.
float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const r = s.container.find_diplomatic_relation(a, b);
	return r ? s.container.diplomatic_relation.value[r] : 0.0f;
}
// The great power's relationship with the nation it influences (the pair is target first).
uint8_t gp_status(sys::state const& s, dcon::nation_id gp, dcon::nation_id n) {
	auto const r = s.container.find_gp_relationship(n, gp);
	return r ? s.container.gp_relationship.status[r] : uint8_t(0);
}
float gp_influence(sys::state const& s, dcon::nation_id gp, dcon::nation_id n) {
	auto const r = s.container.find_gp_relationship(n, gp);
	return r ? s.container.gp_relationship.influence[r] : 0.0f;
}
float investment(sys::state const& s, dcon::nation_id investor, dcon::nation_id n) {
	auto const r = s.container.find_unilateral_relationship(n, investor);
	return r ? s.container.unilateral_relationship.foreign_investment[r] : 0.0f;
}
bool borders(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	return a && b && bool(s.container.find_nation_adjacency(a, b));
}

template<typename F>
void stable_by(std::vector<dcon::nation_id>& list, F&& before) {
	std::stable_sort(list.begin(), list.end(), before);
}

// Sorts by a rank made once per nation, ascending; equal ranks keep the list's order. One integer
// sort of the rank and the place in the list, which gives the stable sort's order; the buffers are
// the thread's own.
template<typename Rank>
void stable_by_rank(std::vector<dcon::nation_id>& list, Rank&& rank) {
	thread_local std::vector<uint64_t> keyed;
	thread_local std::vector<dcon::nation_id> listed;
	keyed.clear();
	// Ranks have to fit in 32 bits. Ranks 7, 3, 7 become the pairs (7, 0), (3, 1), (7, 2), which
	// sort to places 1, 0, 2; the low half of each key then gives the place back.
	for(size_t i = 0; i < list.size(); ++i)
		keyed.push_back(uint64_t(rank(list[i])) << 32 | uint64_t(i));
	std::sort(keyed.begin(), keyed.end());
	listed.assign(list.begin(), list.end());
	for(size_t i = 0; i < list.size(); ++i)
		list[i] = listed[size_t(uint32_t(keyed[i]))];
}

// The same for ranks below `bound`: a counting sort, which keeps the list's order of equal ranks.
template<typename Rank>
void stable_by_small_rank(std::vector<dcon::nation_id>& list, uint32_t bound, Rank&& rank) {
	thread_local std::vector<uint32_t> starts;
	thread_local std::vector<dcon::nation_id> listed;
	// The extra slot lets each rank be counted one place up, so that the running sum turns counts
	// into start positions. Ranks 1, 0, 1 with bound 2 give 0, 1, 2 and then 0, 1, 3: rank 0 goes
	// to slot 0, rank 1 to slots 1 and 2. rank is called twice per nation and must answer the same
	// both times.
	starts.assign(size_t(bound) + 1, 0);
	for(auto n : list)
		++starts[size_t(rank(n)) + 1];
	for(size_t r = 1; r < starts.size(); ++r)
		starts[r] += starts[r - 1];
	listed.assign(list.begin(), list.end());
	for(auto n : listed)
		list[starts[size_t(rank(n))]++] = n;
}

} // namespace

bool nation_passes_filter(sys::state& s, nation_filter filter, dcon::nation_id player, dcon::nation_id n) {
	auto const& c = s.container;
	switch(filter) {
	case nation_filter::neighbours:
		return borders(s, player, n);
	case nation_filter::sphere:
		// Without the test for player, a null player would match the nations in nobody's sphere.
		return player && c.nation.in_sphere_of[n] == player;
	case nation_filter::enemies:
		return military::are_at_war(s, player, n);
	case nation_filter::allies:
		return nations::are_allied(s, player, n);
	case nation_filter::would_ally:
		return ai::will_accept_alliance(s, n, player) && command::can_ask_for_alliance(s, player, command::alliance_target_data{ n });
	case nation_filter::neighbours_through_subjects:
		// A nation passes through the border of one of its subjects; its own border counts only
		// while it has no ruler. A bordering subject without subjects of its own thus brings in
		// its ruler, not itself.
		for(auto subject : c.overlord_of_ruler(n))
			if(borders(s, subject, player))
				return true;
		return !c.overlord.ruler[n] && borders(s, n, player);
	case nation_filter::prioritised_outside_sphere:
		return nations::influence::get_priority(gp_status(s, player, n)) != 0 && c.nation.in_sphere_of[n] != player;
	// The value all and unlisted values let everything through.
	default:
		return true;
	}
}

bool compare_nation_names(sys::state& s, dcon::nation_id a, dcon::nation_id b) {
	auto const x = text::key_to_plain_string(s, text::get_name(s, a));
	auto const y = text::key_to_plain_string(s, text::get_name(s, b));
	// Bytes are compared unsigned, so those above 127 come after plain ASCII even where char is
	// signed.
	return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
		[](char l, char r) { return uint8_t(l) < uint8_t(r); });
}

// Counts the factories in the provinces the nation owns: provinces with 2, 0 and 3 give 5.
int32_t nation_sort_value_sum(sys::state const& s, dcon::nation_id n) {
	int32_t total = 0;
	for(auto p : s.container.province_ownership_of_nation(n))
		total += int32_t(s.container.factory_location_of_province(p).size());
	return total;
}

bool compare_foreign_investment(sys::state const& s, dcon::nation_id great_power, dcon::nation_id a, dcon::nation_id b) {
	return greater_nan_last(investment(s, great_power, a), investment(s, great_power, b));
}

void nation_name_places::refresh(sys::state& s, std::vector<dcon::nation_id> const& list) {
	auto const& c = s.container;
	// A new text stamp makes the stored names stale; a name is rebuilt when its nation is next
	// listed.
	if(auto const now = text::current_text_stamp(s); now != texts) {
		std::fill(made.begin(), made.end(), uint8_t(0));
		texts = now;
	}
	bool changed = false;
	for(auto n : list) {
		size_t const i = size_t(n.index());
		if(i >= names.size()) {
			size_t const size = std::max(size_t(c.nation_size()), i + 1);
			names.resize(size);
			identities.resize(size);
			governments.resize(size);
			made.resize(size, uint8_t(0));
			places.resize(size, 0);
		}
		auto const identity = c.identity_holder_of_nation(n);
		auto const government = c.nation.government_type[n];
		// The name is taken to depend on the identity and the government, so a change in either
		// rebuilds it.
		if(made[i] && identities[i] == identity && governments[i] == government)
			continue;
		names[i] = text::key_to_plain_string(s, text::get_name(s, n));
		identities[i] = identity;
		governments[i] = government;
		made[i] = 1;
		changed = true;
	}
	if(!changed)
		return;
	// All nations with a built name are ranked, not just the listed ones, so the places stay
	// comparable when another list is sorted with the same object.
	order.clear();
	for(size_t i = 0; i < made.size(); ++i)
		if(made[i])
			order.push_back(uint32_t(i));
	std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
		// string_view also compares chars as unsigned bytes, which matches compare_nation_names.
		// The id breaks ties only to fix the order.
		int const by_name = std::string_view(names[a]).compare(names[b]);
		return by_name != 0 ? by_name < 0 : a < b;
	});
	uint32_t place = 0;
	for(size_t k = 0; k < order.size(); ++k) {
		// Equal names share a place, so the stable sort leaves them in list order: Aa, Bb, Bb, Cc
		// get 0, 1, 1, 2.
		if(k > 0 && names[order[k]] != names[order[k - 1]])
			++place;
		places[order[k]] = place;
	}
}

void sort_nations_by(sys::state& s, std::vector<dcon::nation_id>& list, uint8_t key, bool in_order) {
	nation_name_places names;
	sort_nations_by(s, list, key, in_order, names);
}

void sort_nations_by(sys::state& s, std::vector<dcon::nation_id>& list, uint8_t key, bool in_order, nation_name_places& names) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	switch(nation_sort(key)) {
	case nation_sort::name:
		// Only nations have places; a list holding no-nation (its empty name) is sorted by the names.
		if(std::all_of(list.begin(), list.end(), [](dcon::nation_id n) { return bool(n); })) {
			names.refresh(s, list);
			stable_by_small_rank(list, uint32_t(names.order.size()), [&](dcon::nation_id n) { return names.places[size_t(n.index())]; });
		} else {
			stable_by(list, [&](dcon::nation_id a, dcon::nation_id b) { return compare_nation_names(s, a, b); });
		}
		break;
	case nation_sort::sphere_leader:
		stable_by(list, [&](dcon::nation_id a, dcon::nation_id b) {
			auto const la = c.nation.in_sphere_of[a];
			auto const lb = c.nation.in_sphere_of[b];
			// Nations with a leader come before those without; two without one tie. Among the
			// rest, the higher leader id comes first, which groups each sphere.
			if(!la || !lb)
				return bool(la) && !lb;
			return la.value > lb.value;
		});
		break;
	case nation_sort::industrial_rank:
		stable_by(list, [&](auto a, auto b) { return c.nation.industrial_rank[a] < c.nation.industrial_rank[b]; });
		break;
	case nation_sort::military_rank:
		stable_by(list, [&](auto a, auto b) { return c.nation.military_rank[a] < c.nation.military_rank[b]; });
		break;
	case nation_sort::prestige_rank:
		stable_by(list, [&](auto a, auto b) { return c.nation.prestige_rank[a] < c.nation.prestige_rank[b]; });
		break;
	case nation_sort::overall_rank:
		stable_by(list, [&](auto a, auto b) { return c.nation.rank[a] < c.nation.rank[b]; });
		break;
	case nation_sort::relations:
		stable_by(list, [&](auto a, auto b) { return greater_nan_last(relation_value(s, player, a), relation_value(s, player, b)); });
		break;
	case nation_sort::opinion:
		stable_by(list, [&](auto a, auto b) {
			// The status byte also carries the priority, so it is masked to the level first.
			return nations::influence::is_greater_level(uint8_t(gp_status(s, player, a) & nations::influence::level_mask),
				uint8_t(gp_status(s, player, b) & nations::influence::level_mask));
		});
		break;
	case nation_sort::influence_priority:
		stable_by(list, [&](auto a, auto b) {
			return nations::influence::get_priority(gp_status(s, player, a)) > nations::influence::get_priority(gp_status(s, player, b));
		});
		break;
	case nation_sort::player_investment:
		stable_by(list, [&](auto a, auto b) { return greater_nan_last(investment(s, player, a), investment(s, player, b)); });
		break;
	case nation_sort::player_influence:
		stable_by(list, [&](auto a, auto b) { return greater_nan_last(gp_influence(s, player, a), gp_influence(s, player, b)); });
		break;
	case nation_sort::factories:
		stable_by(list, [&](auto a, auto b) { return nation_sort_value_sum(s, a) > nation_sort_value_sum(s, b); });
		break;
	default:
		// Keys 0x40 to 0x7F pick influence and keys from 0x80 investment; the remainder is the
		// great power's place, so 0x42 reads place 2. Unlisted keys below 0x40 sort nothing.
		if(key >= uint8_t(nation_sort::great_power_influence) && key < uint8_t(nation_sort::great_power_investment)) {
			auto const gp = nations::get_nth_great_power(s, uint16_t(key - uint8_t(nation_sort::great_power_influence)));
			// The great power's influence over each nation, 0 without a relationship: its own few
			// relationships read once rather than one look-up per listed nation.
			thread_local std::vector<float> influence;
			// Reset on each call, since the buffer outlives it. Without a valid great power the
			// values stay 0 and the list keeps its order.
			influence.assign(c.nation_size(), 0.0f);
			if(gp && c.nation_is_valid(gp))
				for(auto r : c.gp_relationship_of_great_power(gp))
					if(auto const target = c.gp_relationship.influence_target[r]; target && size_t(target.index()) < influence.size())
						influence[size_t(target.index())] = c.gp_relationship.influence[r];
			stable_by_rank(list, [&](dcon::nation_id n) {
				size_t const i = size_t(n.index());
				return nan_last_key(i < influence.size() ? influence[i] : 0.0f, true);
			});
		} else if(key >= uint8_t(nation_sort::great_power_investment)) {
			auto const gp = nations::get_nth_great_power(s, uint16_t(key - uint8_t(nation_sort::great_power_investment)));
			stable_by(list, [&](auto a, auto b) { return compare_foreign_investment(s, gp, a, b); });
		}
		break;
	}
	// Reverses the finished list as a whole, so ties are turned round too, and entries placed
	// last, such as nations without a sphere leader, come first.
	if(!in_order)
		std::reverse(list.begin(), list.end());
}

std::string nation_status_key(sys::state& s, dcon::nation_id n) {
	static constexpr char const* keys[] = { "diplomacy_greatnation_status", "diplomacy_colonialnation_status",
		"diplomacy_civilizednation_status", "diplomacy_almost_western_nation_status", "diplomacy_uncivilizednation_status",
		"diplomacy_primitivenation_status" };
	// The texts follow the numbers of get_status; anything beyond the sixth uses the last, so 7
	// reads index 5.
	auto const status = size_t(nations::get_status(s, n));
	return text::key_name_to_plain_string(s, keys[std::min(status, std::size(keys) - 1)]);
}

} // namespace ui
