// Derived province data: connected regions and nation adjacencies, the per-nation province counters,
// blockade and coast flags, state naval-base claims, and the administration of states.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/state.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "platform/parallel.hpp"

namespace provinces {

namespace {

// Bit columns pack eight rows to a byte: parallel bodies that set bits take whole blocks of rows, so no
// two tasks ever write the same byte.
inline constexpr uint32_t bit_block = 64;

// The row count is rounded up to whole blocks and the last block is trimmed. A count of 130 gives
// three blocks: rows 0 to 63, 64 to 127, and 128 to 129. One call of the body may span several
// blocks, so it must loop over the half-open range it gets.
template<typename Body>
void for_each_block(uint32_t count, Body&& body) {
	uint32_t const blocks = (count + bit_block - 1) / bit_block;
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		body(uint32_t(first) * bit_block, std::min(count, uint32_t(last) * bit_block));
	});
}

// A core of the nation's identity lies on the province.
bool is_core_of(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const& c = ws.container;
	// A null nation, which is what an unowned province passes in, and a nation without an identity
	// both have no cores here.
	auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(n));
	return n && identity && c.find_core(p, identity);
}

// Rebuilds the nation's counters from zero, so running it again does not add up twice. It reads
// the coast and blockade bits as they stand, so those must be refreshed first. The colonial flag
// is a bit, which is why nations are handed out in whole bit blocks.
void count_nation(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	auto& nat = c.nation;
	nat.central_province_count[n] = 0;
	nat.central_blockaded[n] = 0;
	nat.central_rebel_controlled[n] = 0;
	nat.rebel_controlled_count[n] = 0;
	nat.central_ports[n] = 0;
	nat.central_crime_count[n] = 0;
	nat.total_ports[n] = 0;
	nat.occupied_count[n] = 0;
	nat.owned_state_count[n] = 0;
	nat.is_colonial_nation.set(n, false);

	auto const owned = c.province_ownership_of_nation(n);
	// This count takes in every owned province, while the counters in the loop below skip the ones
	// that are not land. Clamping matters because a plain cast of 65536 would wrap to 0.
	nat.owned_province_count[n] = uint16_t(std::min<size_t>(owned.size(), UINT16_MAX));
	// A capital the nation still owns is kept; only an unset or lost one is picked anew.
	if(auto const capital = nat.capital[n]; !capital || c.province_ownership.nation[capital] != n)
		nat.capital[n] = pick_capital(ws, n);

	bool colonial = false;
	for(auto p : owned) {
		if(!is_land(ws, p))
			continue;
		bool const rebels = bool(c.province_rebel_control.rebel_faction[p]);
		bool const coastal = c.province.is_coast.get(p);
		if(rebels)
			nat.rebel_controlled_count[n] = saturating_increment(nat.rebel_controlled_count[n]);
		if(coastal)
			nat.total_ports[n] = saturating_increment(nat.total_ports[n]);
		// A province without a controlling nation is not counted as occupied. Rebel control has
		// its own counter above.
		if(auto const controller = c.province_control.nation[p]; controller && controller != n)
			nat.occupied_count[n] = saturating_increment(nat.occupied_count[n]);
		// One colonial land province is enough to mark the whole nation. The result is gathered in
		// a local and stored after the loop.
		colonial = colonial || c.province.is_colonial.get(p);
		// The central counters leave out overseas provinces, unlike the totals above. A nation
		// with five coastal provinces, two of them overseas, ends with 5 total ports and 3 central
		// ports.
		if(!is_overseas(ws, p)) {
			nat.central_province_count[n] = saturating_increment(nat.central_province_count[n]);
			if(c.province.is_blockaded.get(p))
				nat.central_blockaded[n] = saturating_increment(nat.central_blockaded[n]);
			if(coastal)
				nat.central_ports[n] = saturating_increment(nat.central_ports[n]);
			if(rebels)
				nat.central_rebel_controlled[n] = saturating_increment(nat.central_rebel_controlled[n]);
			if(c.province.crime[p])
				nat.central_crime_count[n] = saturating_increment(nat.central_crime_count[n]);
		}
	}
	nat.is_colonial_nation.set(n, colonial);
	nat.owned_state_count[n] = uint16_t(std::min<size_t>(c.state_ownership_of_nation(n).size(), UINT16_MAX));
}

// Only a province its owner still controls can be blockaded, so an occupied one reports false
// whatever navies lie off its port.
bool is_blockaded(sys::state const& ws, dcon::province_id p) {
	auto const& c = ws.container;
	auto const owner = c.province_ownership.nation[p];
	if(!owner || c.province_control.nation[p] != owner)
		return false;
	auto const port = c.province.port_to[p];
	if(!port)
		return false;
	for(auto navy : c.navy_location_of_location(port)) {
		// A navy that is retreating or tied up in a battle does not hold a blockade.
		if(c.navy.is_retreating.get(navy) || c.navy_battle_participation.battle[navy])
			continue;
		// The navy's controller goes first because are_at_war answers false for a null first
		// nation, so a navy without a controller blockades nothing.
		if(military::are_at_war(ws, c.navy_control.controller[navy], owner))
			return true;
	}
	return false;
}

} // namespace

// Flood-fills the land provinces into regions with a common owner and collects the pairs of
// neighbouring nations on the way. Region ids start at 1.
void update_connected_regions(sys::state& ws) {
	if(!ws.province_ownership_changed)
		return;
	// Clearing the flag here makes further calls return at once until ownership changes again.
	ws.province_ownership_changed = 0;
	auto& c = ws.container;

	(void)c.nation_adjacency_resize(0);
	// Zero doubles as the mark for "not reached yet", so old ids must be wiped before the fill
	// starts.
	for(auto p : c.province_range())
		c.province.connected_region_id[p] = 0;
	auto& coastal_regions = ws.province_definitions.connected_region_is_coastal;
	coastal_regions.clear();

	std::vector<dcon::province_id> stack;
	uint16_t region = 0;
	for(int32_t i = int32_t(land_province_count(ws)) - 1; i >= 0; --i) {
		auto const start = dcon::province_id::from_index(i);
		if(c.province.connected_region_id[start])
			continue;
		++region;
		bool coastal = false;
		stack.push_back(start);
		while(!stack.empty()) {
			// A province can be pushed by several neighbours before it gets its id. Taking it off
			// the stack again only repeats the same writes, since the stack is emptied before the
			// next region begins.
			auto const q = stack.back();
			stack.pop_back();
			coastal = coastal || c.province.is_coast.get(q);
			c.province.connected_region_id[q] = region;
			for(auto adjacency : c.province_adjacency_of_connected_provinces(q)) {
				// Sea links and impassable borders neither join regions nor make two nations
				// adjacent.
				if((c.province_adjacency.type[adjacency] & (adjacency_land_to_sea | adjacency_impassable)) != 0)
					continue;
				auto const a = c.province_adjacency_get_connected_provinces(adjacency, 0);
				auto const b = c.province_adjacency_get_connected_provinces(adjacency, 1);
				auto const owner_a = c.province_ownership.nation[a];
				auto const owner_b = c.province_ownership.nation[b];
				// Two unowned neighbours also compare equal, so unowned land forms regions of its
				// own.
				if(owner_a == owner_b) {
					// One of the two ends is q itself, which already has its id, so only the
					// province across the border can be pushed.
					if(!c.province.connected_region_id[a])
						stack.push_back(a);
					if(!c.province.connected_region_id[b])
						stack.push_back(b);
				} else if(owner_a && owner_b) {
					// The same border is met from both sides and often at several provinces, so
					// the pair is looked up before it is added. The row is created with the
					// smaller nation id first.
					if(!c.find_nation_adjacency(owner_a, owner_b)) {
						// A full table leaves the pair out; nothing else depends on the row being there.
						(void)c.create_nation_adjacency(std::min(owner_a, owner_b), std::max(owner_a, owner_b));
					}
				}
			}
		}
		// Entry region - 1 belongs to the region: region 1 is stored at index 0.
		coastal_regions.push_back(coastal);
	}

	// This comes after the rebuild so that it works with the new regions and adjacencies.
	military::remove_invalid_wargoals(ws);
	// The release store lets a thread that reads the flag with acquire ordering also see the
	// writes made before it.
	ws.map_labels_dirty.store(1, std::memory_order_release);
}

// Refreshes the owner-core bits, then the nation counters, then the state capitals. Blockade and
// coast bits are taken as they are, so a caller that changed them must update them before this
// call.
void update_nation_province_statistics(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const land = land_province_count(ws);
	for_each_block(land, [&](uint32_t first, uint32_t last) {
		for(uint32_t i = first; i < last; ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			c.province.is_owner_core.set(p, is_core_of(ws, p, c.province_ownership.nation[p]));
		}
	});
	for_each_block(c.nation_size(), [&](uint32_t first, uint32_t last) {
		for(uint32_t i = first; i < last; ++i)
			count_nation(ws, dcon::nation_id::from_index(int32_t(i)));
	});
	// A capital is a whole column entry and not a bit, so the blocks of bit_block rows are not
	// needed here.
	parallel::for_each_block_range(0, c.state_instance_size(), parallel::ids_per_line, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const s = dcon::state_instance_id::from_index(int32_t(i));
			if(!c.state_instance_is_valid(s))
				continue;
			auto const owner = c.state_ownership.nation[s];
			dcon::province_id capital;
			if(owner) {
				// The first province in the definition's order that the state's owner holds
				// becomes the capital. With provinces A, B and C, of which the owner holds B and
				// C, that is B. A state without an owner gets a null capital.
				for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
					if(c.province_ownership.nation[p] == owner) {
						capital = p;
						break;
					}
				}
			}
			c.state_instance.capital[s] = capital;
		}
	});
}

// On the calling thread: a task of the day's nation refreshes, whose walk over the provinces costs
// less than a parallel loop's start on eight workers.
void update_blockaded_provinces(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const land = land_province_count(ws);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		// The loop is serial, so neighbouring bits can be written without splitting the rows into
		// blocks.
		c.province.is_blockaded.set(p, is_blockaded(ws, p));
	}
}

// Recounts only central_blockaded, from the bits update_blockaded_provinces has set, so that must
// have run first. The test matches the one in count_nation, and both must change together or the
// two counts drift apart.
void update_blockades(sys::state& ws) {
	auto& c = ws.container;
	parallel::for_each_block_range(0, c.nation_size(), parallel::ids_per_line, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			uint16_t count = 0;
			for(auto p : c.province_ownership_of_nation(n))
				if(is_land(ws, p) && c.province.is_blockaded.get(p) && !is_overseas(ws, p))
					count = saturating_increment(count);
			c.nation.central_blockaded[n] = count;
		}
	});
}

// The coast and naval-base flags are only raised here and not lowered. A province or state that
// already carries one keeps it.
void refresh_coast_and_ports(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const land = land_province_count(ws);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		for(auto adjacency : c.province_adjacency_of_connected_provinces(p)) {
			uint8_t const type = c.province_adjacency.type[adjacency];
			// A single passable link to the sea makes the province coastal, so the search stops at
			// the first.
			if((type & adjacency_land_to_sea) != 0 && (type & adjacency_impassable) == 0) {
				c.province.is_coast.set(p, true);
				break;
			}
		}
	}
	for(auto s : c.state_instance_range()) {
		if(any_owned_province(ws, s, [&](dcon::province_id p) {
			   if(building_level(ws, p, economy::province_building_type::naval_base) > 0)
				   return true;
			   // A base still under construction claims the state just as a finished one does.
			   for(auto b : c.province_building_construction_of_province(p))
				   if(c.province_building_construction.type[b] == uint8_t(economy::province_building_type::naval_base))
					   return true;
			   return false;
		   }))
			c.state_instance.naval_base_is_taken.set(s, true);
	}
	// Blockades come before the statistics because count_nation reads the blockade bits. Both come
	// after the coast bits, which feed the port counters.
	update_blockaded_provinces(ws);
	update_nation_province_statistics(ws);
}

float state_bureaucrat_population(sys::state const& ws, dcon::state_instance_id s) noexcept {
	auto const& c = ws.container;
	auto const bureaucrats = ws.culture_definitions.bureaucrats;
	float total = 0.0f;
	if(!s || !bureaucrats)
		return total;
	auto const owner = c.state_ownership.nation[s];
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		// A state definition can be split between owners, so the provinces held by others are left
		// out.
		if(c.province_ownership.nation[p] != owner)
			continue;
		// Bureaucrats of a culture that is neither primary nor accepted do not count.
		for(auto pop : c.pop_location_of_province(p))
			if(c.pop.poptype[pop] == bureaucrats && c.pop.is_primary_or_accepted_culture.get(pop))
				total += c.pop.size[pop];
	}
	return total;
}

// Adds the non-core term, the national modifier, the base define and the bureaucrats' share, then
// clamps the sum to 0..1. A null or unpopulated state gives 0.
float state_admin_efficiency(sys::state const& ws, dcon::state_instance_id s) noexcept {
	auto const& c = ws.container;
	if(!s)
		return 0.0f;
	auto const& totals = c.state_instance.demographics;
	auto const total_key = demographics::key(demographics::total);
	// If the demographics column has no row for the total, the population reads as 0 and the
	// function returns early.
	float const population = total_key.value <= totals.key_count() ? totals.get(s, total_key) : 0.0f;
	// Written as a negated comparison so that NaN is turned away too. The division by population
	// below relies on this check.
	if(!(population > 0.0f))
		return 0.0f;
	auto const owner = c.state_ownership.nation[s];

	// Sums the multiplier of the option the owner has chosen for each social issue.
	float multiplier = 0.0f;
	for(auto issue : ws.culture_definitions.social_issues)
		multiplier += c.issue_option.administrative_multiplier[c.nation.issues.get(owner, issue)];

	int32_t noncore = 0;
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s]))
		if(c.province_ownership.nation[p] == owner && !is_core_of(ws, p, owner))
			++noncore;
	// The term is added to the result, so the sign of the define decides its effect. With -0.05,
	// three non-core provinces would contribute -0.15.
	float const noncore_penalty = ws.defines.noncore_tax_penalty * float(noncore);

	// The staffing share is capped at 1. With a tax efficiency of 100, for example, 300
	// bureaucrats among 60000 people give 300 * 100 / 60000 = 0.5.
	float const bureaucracy =
		std::min(1.0f, state_bureaucrat_population(ws, s) * ws.culture_definitions.bureaucrat_tax_efficiency / population);
	float const denominator =
		multiplier * ws.defines.bureaucracy_percentage_increment + ws.defines.max_bureaucracy_percentage;
	// Without a positive share to reach, bureaucrats add nothing rather than an infinity.
	float const bureaucrat_term = denominator > 0.0f ? bureaucracy / denominator : 0.0f;
	float const result = noncore_penalty + nations::national_modifier(ws, owner, sys::national_mod_offsets::administrative_efficiency) +
		ws.defines.base_country_admin_efficiency + bureaucrat_term;
	return std::clamp(result, 0.0f, 1.0f);
}

float crime_fighting_percent(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const s = c.province.state_membership[p];
	auto const owner = c.province_ownership.nation[p];
	// Without a state or an owner the result is a plain 0 and not min_crimefight_percent.
	if(!s || !owner)
		return 0.0f;
	return crime_fighting_percent_of(ws, owner, state_admin_efficiency(ws, s));
}

// Blends national and state efficiency by w, then maps the blend onto the range from minimum to
// maximum. With w 0.25, nation 0.8 and state 0.4 the blend is 0.7; a range of 0.1 to 0.5 turns
// that into 0.1 + 0.7 * 0.4 = 0.38.
float crime_fighting_percent_of(sys::state const& ws, dcon::nation_id owner, float state_efficiency) noexcept {
	float const w = ws.defines.admin_efficiency_crimefight_percent;
	return ((1.0f - w) * ws.container.nation.administrative_efficiency[owner] + w * state_efficiency) *
			(ws.defines.max_crimefight_percent - ws.defines.min_crimefight_percent) +
		ws.defines.min_crimefight_percent;
}

} // namespace provinces
