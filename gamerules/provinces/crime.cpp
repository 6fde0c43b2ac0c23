// Crime in the provinces and the decay of nationalism.
#include "gamerules/provinces/provinces.hpp"

#include <vector>

#include "core/rng.hpp"
#include "core/state.hpp"
#include "platform/parallel.hpp"
#include "queries/province_kinds.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace provinces {

namespace {

// A province's nationalism falls by this each month, never below 0.
inline constexpr float nationalism_decay = 0.083f;

// A crime may strike a province when it is active by default or switched on by the owner, and its
// condition (if any) holds for the province with the owner as `this`.
bool crime_is_candidate(sys::state const& s, dcon::province_id p, dcon::nation_id owner, uint32_t k) {
	auto const& info = s.culture_definitions.crimes[k];
	auto const& active = s.container.nation.active_crime;
	if(!info.available_by_default && !(k < active.key_count() && active.get(owner, dcon::crime_id::from_index(k))))
		return false;
	return !info.trigger || trigger::evaluate(s, info.trigger, p.index(), owner.index(), -1);
}

} // namespace

void update_crime(sys::state& s) {
	auto& c = s.container;
	auto const& crimes = s.culture_definitions.crimes;
	// Each state's administrative efficiency, worked out once for all its provinces and side by side:
	// it reads no crime and no crime count, the only values the walk below writes. The tasks write
	// the game thread's vector through the reference (in them the thread_local name is their own).
	thread_local std::vector<float> scratch;
	auto& state_efficiency = scratch;
	state_efficiency.resize(c.state_instance_size());
	parallel::for_each_range(0, state_efficiency.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const st = dcon::state_instance_id::from_index(uint32_t(i));
			state_efficiency[i] = c.state_instance_is_valid(st) ? state_admin_efficiency(s, st) : 0.0f;
		}
	});
	uint32_t const land = land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		auto const owner = c.province_ownership.nation[p];
		if(!owner)
			continue;
		auto const st = c.province.state_membership[p];
		float const f = st ? crime_fighting_percent_of(s, owner, state_efficiency[size_t(st.index())]) : 0.0f;
		float const scaled = f * 256.0f;
		int64_t const threshold = scaled >= 0.0f ? (scaled < 1.0e9f ? int64_t(scaled) : int64_t(1'000'000'000))
			: (scaled > -1.0e9f ? int64_t(scaled) : int64_t(-1'000'000'000)); // a NaN gives 0
		auto const r = rng::random128(s, uint32_t(4u * uint32_t(p.value) - 3u));
		int64_t const roll = int64_t(r.first & 0xFFu);
		auto const current = c.province.crime[p];
		if(roll >= threshold) {
			if(current) {
				c.province.crime[p] = dcon::crime_id{};
				if(!is_overseas(s, p) && c.nation.central_crime_count[owner] > 0)
					c.nation.central_crime_count[owner] = uint16_t(c.nation.central_crime_count[owner] - 1);
			}
			continue;
		}
		if(current)
			continue;
		// The candidates: crimes active by default or switched on by the owner whose condition holds.
		uint32_t candidates = 0;
		for(uint32_t k = 0; k < crimes.size(); ++k) {
			if(crime_is_candidate(s, p, owner, k))
				++candidates;
		}
		if(candidates == 0)
			continue;
		uint64_t pick = r.second % candidates;
		for(uint32_t k = 0; k < crimes.size(); ++k) {
			if(!crime_is_candidate(s, p, owner, k))
				continue;
			if(pick == 0) {
				c.province.crime[p] = dcon::crime_id::from_index(k);
				break;
			}
			--pick;
		}
		if(!is_overseas(s, p) && c.nation.central_crime_count[owner] < UINT16_MAX)
			c.nation.central_crime_count[owner] = uint16_t(c.nation.central_crime_count[owner] + 1);
	}
}

void decay_nationalism(sys::state& s) {
	auto& c = s.container;
	uint32_t const land = land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		float const v = c.province.nationalism[p] - nationalism_decay;
		c.province.nationalism[p] = v > 0.0f ? v : 0.0f;
	}
}

} // namespace provinces
