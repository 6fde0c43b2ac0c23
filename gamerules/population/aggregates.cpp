// The values derived from the demographic sums: dominant culture, religion, ideology and issue option
// of provinces, states, nations and pops, the dominant accepted culture of provinces, and the nations'
// non-colonial population and bureaucrats.
#include <algorithm>
#include <vector>

#include "gamerules/population/demographics.hpp"
#include "gamerules/queries/nation_queries.hpp"
#include "platform/parallel.hpp"

namespace demographics {

namespace {

// Which run a part belongs to: the full rebuild and the daily step keep separate running maxima.
enum class caller : uint8_t { full, tick };

// The running maxima of the part running on this thread, indexed by raw object id. A thread runs
// one part at a time, and every run starts by zeroing the entries it uses, so nothing passes
// between parts or runs through it. It grows with the object count and never shrinks.
float* running_maxima(caller c, uint32_t objects) {
	thread_local std::vector<float> full;
	thread_local std::vector<float> tick;
	auto& buffer = c == caller::full ? full : tick;
	if(buffer.size() < size_t(objects) + 1)
		buffer.resize(size_t(objects) + 1);
	std::fill(buffer.begin(), buffer.begin() + objects + 1, 0.0f);
	return buffer.data();
}

uint32_t land_province_count(sys::state const& ws) noexcept {
	auto const first_sea = ws.province_definitions.first_sea_province;
	uint32_t const all = ws.container.province_size();
	return first_sea ? std::min(uint32_t(first_sea.index()), all) : all;
}

// One key's row of a demographics array, or none when the array has no such key.
template<typename array>
float const* key_row(array const& a, dcon::demographic_key_key k) noexcept {
	return k.value != 0 && k.value <= a.key_count() ? a.values(k.value) : nullptr;
}

// For every candidate in ascending id, every object whose running maximum is strictly below the
// candidate's value takes it: the largest value wins, ties go to the lowest id, and a value of 0 or
// below (or not a number) never wins, leaving the result as it was.
template<typename candidate_id, typename result_column, typename row_of>
void dominant(caller c, result_column& result, uint32_t objects, uint32_t candidates, row_of const& row) {
	float* const best = running_maxima(c, objects);
	auto* const out = result.values();
	for(uint32_t x = 0; x < candidates; ++x) {
		auto const id = candidate_id::from_index(int32_t(x));
		float const* const values = row(id);
		if(!values)
			continue;
		for(uint32_t v = 1; v <= objects; ++v) {
			float const value = values[v];
			bool const wins = best[v] < value;
			best[v] = wins ? value : best[v];
			out[v] = wins ? id : out[v];
		}
	}
}

// The dominant culture among those the province's owner accepts; 0 when none of them lives there.
void dominant_accepted_culture(sys::state& ws, caller c) {
	auto& con = ws.container;
	uint32_t const land = land_province_count(ws);
	float* const best = running_maxima(c, land);
	auto* const out = con.province.dominant_accepted_culture.values();
	std::fill(out + 1, out + 1 + land, dcon::culture_id{});
	auto const* owner = con.province_ownership.nation.values();
	for(auto culture : con.culture_range()) {
		float const* const values = key_row(con.province.demographics, to_key(ws, culture));
		if(!values)
			continue;
		for(uint32_t v = 1; v <= land; ++v) {
			float const value = values[v];
			if(best[v] < value && owner[v] && nations::nation_accepts_culture(ws, owner[v], culture)) {
				best[v] = value;
				out[v] = culture;
			}
		}
	}
}

// A nation's sum of one key over its states in use whose capital is not colonial.
void non_colonial_sum(sys::state& ws, float* out, dcon::demographic_key_key k) {
	auto& con = ws.container;
	uint32_t const nations = con.nation_size();
	std::fill(out + 1, out + 1 + nations, 0.0f);
	float const* const values = k ? key_row(con.state_instance.demographics, k) : nullptr;
	if(!values)
		return;
	auto const* in_use = con.state_instance._index.values();
	auto const* owner = con.state_ownership.nation.values();
	auto const* capital = con.state_instance.capital.values();
	uint32_t const states = con.state_instance_size();
	for(uint32_t v = 1; v <= states; ++v) {
		if(in_use[v].value != v || con.province.is_colonial.get(capital[v]))
			continue;
		auto const n = owner[v];
		if(n && uint32_t(n.index()) < nations)
			out[n.value] += values[v];
	}
}

void run_part(sys::state& ws, uint32_t part, caller c) {
	auto& con = ws.container;
	uint32_t const land = land_province_count(ws);
	uint32_t const states = con.state_instance_size();
	uint32_t const nations = con.nation_size();
	uint32_t const cultures = con.culture_size();
	uint32_t const religions = con.religion_size();
	uint32_t const ideologies = con.ideology_size();
	uint32_t const options = con.issue_option_size();
	auto const& pd = con.province.demographics;
	auto const& sd = con.state_instance.demographics;
	auto const& nd = con.nation.demographics;
	auto const& popd = con.pop.demographics;
	auto pop_row = [&](dcon::pop_demographic_key_key k) -> float const* {
		return k.value <= popd.key_count() ? popd.values(k.value) : nullptr;
	};

	switch(part) {
	case 0:
		dominant<dcon::culture_id>(c, con.province.dominant_culture, land, cultures,
			[&](dcon::culture_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case 1:
		dominant<dcon::culture_id>(c, con.state_instance.dominant_culture, states, cultures,
			[&](dcon::culture_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case 2:
		dominant<dcon::culture_id>(c, con.nation.dominant_culture, nations, cultures,
			[&](dcon::culture_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case 3:
		dominant<dcon::religion_id>(c, con.province.dominant_religion, land, religions,
			[&](dcon::religion_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case 4:
		dominant<dcon::religion_id>(c, con.state_instance.dominant_religion, states, religions,
			[&](dcon::religion_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case 5:
		dominant<dcon::religion_id>(c, con.nation.dominant_religion, nations, religions,
			[&](dcon::religion_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case 6:
		dominant<dcon::ideology_id>(c, con.province.dominant_ideology, land, ideologies,
			[&](dcon::ideology_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case 7:
		dominant<dcon::ideology_id>(c, con.state_instance.dominant_ideology, states, ideologies,
			[&](dcon::ideology_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case 8:
		dominant<dcon::ideology_id>(c, con.nation.dominant_ideology, nations, ideologies,
			[&](dcon::ideology_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case 9:
		dominant<dcon::issue_option_id>(c, con.province.dominant_issue_option, land, options,
			[&](dcon::issue_option_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case 10:
		dominant<dcon::issue_option_id>(c, con.state_instance.dominant_issue_option, states, options,
			[&](dcon::issue_option_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case 11:
		dominant<dcon::issue_option_id>(c, con.nation.dominant_issue_option, nations, options,
			[&](dcon::issue_option_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case 12:
		dominant<dcon::issue_option_id>(c, con.pop.dominant_issue_option, con.pop_size(), options,
			[&](dcon::issue_option_id x) { return pop_row(pop_key(ws, x)); });
		break;
	case 13:
		dominant<dcon::ideology_id>(c, con.pop.dominant_ideology, con.pop_size(), ideologies,
			[&](dcon::ideology_id x) { return pop_row(pop_key(ws, x)); });
		break;
	case 14:
		non_colonial_sum(ws, con.nation.non_colonial_population.values(), key(total));
		break;
	case 15: {
		// Without a bureaucrat type no nation has bureaucrats.
		auto const bureaucrats = ws.culture_definitions.bureaucrats;
		non_colonial_sum(ws, con.nation.non_colonial_bureaucrats.values(),
			bureaucrats ? to_key(ws, bureaucrats) : dcon::demographic_key_key{});
		break;
	}
	case 16:
		dominant_accepted_culture(ws, c);
		break;
	default:
		break;
	}
}

void run_all_parts(sys::state& ws, caller c) {
	parallel::for_each_range(0, aggregate_part_count, [&](size_t first, size_t last) {
		for(size_t part = first; part < last; ++part)
			run_part(ws, uint32_t(part), c);
	});
}

} // namespace

void regenerate_aggregate_part(sys::state& ws, uint32_t part) {
	run_part(ws, part, caller::full);
}

void regenerate_aggregate_part_in_tick(sys::state& ws, uint32_t part) {
	run_part(ws, part, caller::tick);
}

void regenerate_aggregates(sys::state& ws) {
	run_all_parts(ws, caller::full);
}

} // namespace demographics
