// The values derived from the demographic sums: dominant culture, religion, ideology and issue option
// of provinces, states, nations and pops, the dominant accepted culture of provinces, and the nations'
// non-colonial population and bureaucrats.
#include <algorithm>
#include <bit>
#include <emmintrin.h>
#include <xmmintrin.h>
#include <span>
#include <vector>

#include "gamerules/population/demographics.hpp"
#include "queries/province_kinds.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace demographics {

namespace {

// One key's row of a demographics array, or none when the array has no such key.
template<typename array>
float const* key_row(array const& a, dcon::demographic_key_key k) noexcept {
	return k.value != 0 && k.value <= a.key_count() ? a.values(k.value) : nullptr;
}

// Objects are taken in blocks whose running maxima live on the stack; blocks are independent, so
// they run in parallel.
constexpr uint32_t object_block = 256;

// Objects first .. first + 4 × vectors - 1 against every candidate, their running maxima and winners
// in registers: a lane takes the candidate where the compare of that lane alone would (a
// not-a-number value compares false). max(value, best) is the value exactly when best < value, so it
// keeps the same maximum as that select. `winner` holds the lanes' results as they were, and then the
// new ones. Where most candidates are absent from most objects (`spread::sparse`), a candidate none
// of whose values is above its lane's maximum is passed over: it would change no lane.
enum class spread : uint8_t { dense, sparse };
template<uint32_t vectors, spread candidates_spread = spread::dense, typename row_at_fn>
void dominant_lanes(row_at_fn const& row_at, uint32_t candidates, uint32_t first, int32_t* winner) {
	__m128 best[vectors];
	__m128i won[vectors];
#pragma GCC unroll 4
	for(uint32_t j = 0; j < vectors; ++j) {
		best[j] = _mm_setzero_ps();
		won[j] = _mm_loadu_si128(reinterpret_cast<__m128i const*>(winner + 4 * j));
	}
	for(uint32_t x = 0; x < candidates; ++x) {
		float const* const values = row_at(x);
		if(!values)
			continue;
		__m128 value[vectors];
		__m128 wins[vectors];
#pragma GCC unroll 4
		for(uint32_t j = 0; j < vectors; ++j) {
			value[j] = _mm_loadu_ps(values + first + 4 * j);
			wins[j] = _mm_cmplt_ps(best[j], value[j]);
		}
		if constexpr(candidates_spread == spread::sparse) {
			__m128 any = wins[0];
#pragma GCC unroll 4
			for(uint32_t j = 1; j < vectors; ++j)
				any = _mm_or_ps(any, wins[j]);
			if(_mm_movemask_ps(any) == 0)
				continue;
		}
		__m128i const id = _mm_set1_epi32(int32_t(x + 1));
#pragma GCC unroll 4
		for(uint32_t j = 0; j < vectors; ++j) {
			__m128i const w = _mm_castps_si128(wins[j]);
			best[j] = _mm_max_ps(value[j], best[j]);
			won[j] = _mm_or_si128(_mm_and_si128(w, id), _mm_andnot_si128(w, won[j]));
		}
	}
#pragma GCC unroll 4
	for(uint32_t j = 0; j < vectors; ++j)
		_mm_storeu_si128(reinterpret_cast<__m128i*>(winner + 4 * j), won[j]);
}

// The same where every candidate is eligible: sixteen objects at a time, then four, then one.
// `spread::sparse`: most candidates are absent from most objects, as most cultures and religions are
// from most provinces, states and nations.
template<typename candidate_id, spread candidates_spread = spread::dense, typename result_column, typename row_of>
void dominant(result_column& result, uint32_t objects, uint32_t candidates, row_of const& row) {
	auto* const out = result.values();
	uint32_t const blocks = (objects + object_block - 1) / object_block;
	parallel::for_each_range(0, blocks, [&](size_t first_block, size_t last_block) {
		// The first candidates' rows, looked up once.
		constexpr uint32_t cached_rows = 256;
		float const* cached[cached_rows];
		uint32_t const cached_count = std::min(candidates, cached_rows);
		for(uint32_t x = 0; x < cached_count; ++x)
			cached[x] = row(candidate_id::from_index(int32_t(x)));
		auto row_at = [&](uint32_t x) { return x < cached_rows ? cached[x] : row(candidate_id::from_index(int32_t(x))); };

		for(size_t b = first_block; b < last_block; ++b) {
			uint32_t const first = 1 + uint32_t(b) * object_block;
			uint32_t const n = std::min(object_block, objects + 1 - first);
			alignas(16) int32_t winner[object_block];
			for(uint32_t v = 0; v < n; ++v)
				winner[v] = int32_t(out[first + v].value);
			uint32_t v = 0;
			for(; v + 16 <= n; v += 16)
				dominant_lanes<4, candidates_spread>(row_at, candidates, first + v, winner + v);
			for(; v + 4 <= n; v += 4)
				dominant_lanes<1, candidates_spread>(row_at, candidates, first + v, winner + v);
			// The last objects one by one.
			for(; v < n; ++v) {
				float best = 0.0f;
				for(uint32_t x = 0; x < candidates; ++x) {
					float const* const values = row_at(x);
					if(values && best < values[first + v]) {
						best = values[first + v];
						winner[v] = int32_t(x + 1);
					}
				}
			}
			using raw = typename candidate_id::value_base_t;
			for(uint32_t v2 = 0; v2 < n; ++v2)
				out[first + v2] = candidate_id{ raw(winner[v2]) };
		}
	});
}

// Pops first_pop .. first_pop + 4 × vectors - 1 through the lanes, from the values they had.
template<uint32_t vectors, typename candidate_id, typename row_at_fn>
void dominant_of_run(candidate_id* out, uint32_t first_pop, uint32_t candidates, row_at_fn const& row_at) {
	using raw = typename candidate_id::value_base_t;
	alignas(16) int32_t winner[4 * vectors];
	for(uint32_t k = 0; k < 4 * vectors; ++k)
		winner[k] = int32_t(out[first_pop + k].value);
	dominant_lanes<vectors>(row_at, candidates, first_pop, winner);
	for(uint32_t k = 0; k < 4 * vectors; ++k)
		out[first_pop + k] = candidate_id{ raw(winner[k]) };
}

// The same for the pops whose support changed: those whose bit in `changed` is set, which is then
// cleared. A pop's dominant value depends only on its own shares and, when no share is above 0, on the
// value it had, so the other pops' values are what a new pass would give them. Sixteen or eight pops
// that all changed take the lanes above, the others one at a time as the lanes choose: the first
// largest share above 0 wins.
template<typename candidate_id, typename result_column, typename flags, typename row_of>
void dominant_of_changed(result_column& result, flags& changed, uint32_t pops, uint32_t candidates, row_of const& row) {
	auto* const out = result.values();
	uint8_t* const bits = changed.bits();
	constexpr uint32_t bytes_per_task = 256;
	uint32_t const bytes = (pops + 7) / 8;
	uint32_t const tasks = (bytes + bytes_per_task - 1) / bytes_per_task;
	parallel::for_each_range(0, tasks, [&](size_t first_task, size_t last_task) {
		constexpr uint32_t cached_rows = 256;
		float const* cached[cached_rows];
		uint32_t const cached_count = std::min(candidates, cached_rows);
		for(uint32_t x = 0; x < cached_count; ++x)
			cached[x] = row(candidate_id::from_index(int32_t(x)));
		auto row_at = [&](uint32_t x) { return x < cached_rows ? cached[x] : row(candidate_id::from_index(int32_t(x))); };
		using raw = typename candidate_id::value_base_t;
		uint32_t const end = std::min(bytes, uint32_t(last_task) * bytes_per_task);
		auto const next_changed = [&](uint32_t from) {
			while(from < end && bits[from] == 0)
				++from;
			return from;
		};
		// The shares' lines of the next changed pops are fetched while these are compared: each pop's
		// candidates lie in as many rows, whose lines the blends wrote on other threads.
		auto const fetch = [&](uint32_t first_pop, uint32_t last_pop) {
			for(uint32_t x = 0; x < candidates; ++x) {
				if(float const* const values = row_at(x)) {
					_mm_prefetch(reinterpret_cast<char const*>(values + first_pop), _MM_HINT_T0);
					_mm_prefetch(reinterpret_cast<char const*>(values + last_pop), _MM_HINT_T0);
				}
			}
		};
		for(uint32_t byte = next_changed(uint32_t(first_task) * bytes_per_task), ahead = 0; byte < end; byte = ahead) {
			// Sixteen or eight changed pops together (the day's weights mark whole blocks) take the lanes.
			uint32_t const first_pop = byte * 8 + 1;
			bool const sixteen = bits[byte] == 0xFF && byte + 1 < end && bits[byte + 1] == 0xFF && first_pop + 15 <= pops;
			ahead = next_changed(byte + (sixteen ? 2 : 1));
			if(ahead < end)
				fetch(ahead * 8 + 1, std::min(ahead * 8 + 16, pops));
			if(sixteen) {
				dominant_of_run<4>(out, first_pop, candidates, row_at);
				bits[byte] = 0;
				bits[byte + 1] = 0;
				continue;
			}
			if(bits[byte] == 0xFF && first_pop + 7 <= pops) {
				dominant_of_run<2>(out, first_pop, candidates, row_at);
				bits[byte] = 0;
				continue;
			}
			for(uint32_t k = 0; k < 8; ++k) {
				uint32_t const v = byte * 8 + k + 1; // the raw id of pop row byte x 8 + k
				if(!(bits[byte] & (1u << k)) || v > pops)
					continue;
				float best = 0.0f;
				int32_t winner = int32_t(out[v].value);
				for(uint32_t x = 0; x < candidates; ++x) {
					float const* const values = row_at(x);
					if(values && best < values[v]) {
						best = values[v];
						winner = int32_t(x + 1);
					}
				}
				out[v] = candidate_id{ raw(winner) };
			}
			bits[byte] = 0;
		}
	});
}

} // namespace

// Each owner's accepted cultures (its primary one among them) are listed once in ascending id, and a
// province compares only those.
void list_accepted_cultures(sys::state& ws, accepted_culture_lists& lists) {
	auto& con = ws.container;
	uint32_t const land = provinces::land_province_count(ws);
	uint32_t const nations = con.nation_size();
	uint32_t const cultures = con.culture_size();
	auto const* owner = con.province_ownership.nation.values();
	auto& rows = lists.rows;
	auto& owns = lists.owns;
	auto& first_accepted = lists.first_accepted;
	auto& accepted = lists.accepted;
	rows.resize(cultures);
	for(uint32_t x = 0; x < cultures; ++x)
		rows[x] = key_row(con.province.demographics, to_key(ws, dcon::culture_id::from_index(int32_t(x))));
	owns.assign(size_t(nations) + 1, 0);
	for(uint32_t v = 1; v <= land; ++v)
		if(owner[v] && uint32_t(owner[v].index()) < nations)
			owns[owner[v].value] = 1;
	// The owners' (nation, culture) pairs, as nations::nation_accepts_culture answers them: each
	// owner's primary culture, and the set bits of each culture's row of accepting nations a byte at a
	// time, where most bytes are 0; sorted, each pair once.
	auto& pairs = lists.pairs;
	pairs.clear();
	auto const pair = [](uint32_t n, uint32_t x) { return uint64_t(n) << 32 | x; };
	for(uint32_t n = 1; n <= nations; ++n) {
		auto const primary = con.nation.primary_culture[dcon::nation_id{ dcon::nation_id::value_base_t(n) }];
		if(owns[n] && primary && uint32_t(primary.index()) < cultures && rows[primary.index()])
			pairs.push_back(pair(n, uint32_t(primary.index())));
	}
	auto const& accepting = con.nation.accepted_cultures;
	uint32_t const keyed = std::min(cultures, accepting.key_count());
	uint32_t const bytes = (nations + 7) / 8;
	for(uint32_t x = 0; x < keyed; ++x) {
		if(!rows[x])
			continue;
		uint8_t const* const bits = accepting.bits(x + 1);
		for(uint32_t b = 0; b < bytes; ++b) {
			for(uint32_t set = bits[b]; set != 0; set &= set - 1) {
				uint32_t const n = b * 8 + uint32_t(std::countr_zero(set)) + 1;
				if(n <= nations && owns[n])
					pairs.push_back(pair(n, x));
			}
		}
	}
	std::sort(pairs.begin(), pairs.end());
	pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
	first_accepted.assign(size_t(nations) + 2, 0);
	accepted.resize(pairs.size());
	size_t i = 0;
	for(uint32_t n = 1; n <= nations; ++n) {
		first_accepted[n] = uint32_t(i);
		for(; i < pairs.size() && uint32_t(pairs[i] >> 32) == n; ++i)
			accepted[i] = uint32_t(pairs[i]);
	}
	first_accepted[nations + 1] = uint32_t(i);
}

// The largest value above 0 among the owner's list wins, ties to the lowest id, as a walk over every
// culture that skipped the others would choose.
void choose_accepted_cultures(sys::state& ws, accepted_culture_lists const& lists) {
	auto& con = ws.container;
	uint32_t const land = provinces::land_province_count(ws);
	uint32_t const nations = con.nation_size();
	auto* const out = con.province.dominant_accepted_culture.values();
	std::fill(out + 1, out + 1 + land, dcon::culture_id{});
	auto const* owner = con.province_ownership.nation.values();
	ENGINE_ASSERT(lists.first_accepted.size() == size_t(nations) + 2, "the accepted cultures are listed for these nations");
	// The caller's lists, read by the workers.
	float const* const* const row_of = lists.rows.data();
	uint32_t const* const list_start = lists.first_accepted.data();
	uint32_t const* const list = lists.accepted.data();
	uint32_t const blocks = (land + object_block - 1) / object_block;
	parallel::for_each_range(0, blocks, [&](size_t first_block, size_t last_block) {
		uint32_t const first = 1 + uint32_t(first_block) * object_block;
		uint32_t const last = std::min(1 + uint32_t(last_block) * object_block, land + 1);
		for(uint32_t v = first; v < last; ++v) {
			auto const n = owner[v];
			if(!n || uint32_t(n.index()) >= nations)
				continue;
			float best = 0.0f;
			for(uint32_t a = list_start[n.value]; a < list_start[n.value + 1]; ++a) {
				uint32_t const x = list[a];
				float const value = row_of[x][v];
				if(best < value) {
					best = value;
					out[v] = dcon::culture_id::from_index(int32_t(x));
				}
			}
		}
	});
}

namespace {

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

// `dominant` over ideologies or issue options, where a candidate marked in `zero_rows` (by 1-based pop
// key) is 0 in every pop, province, state and nation: it is above 0 nowhere, so it would change no
// running maximum, and it is passed over; with no other candidate every value stays as it is.
template<typename candidate_id, typename result_column, typename row_of>
void dominant_of_shares(sys::state const& ws, result_column& result, uint32_t objects, uint32_t candidates,
	std::span<uint8_t const> zero_rows, row_of const& row) {
	if(zero_rows.empty()) {
		dominant<candidate_id>(result, objects, candidates, row);
		return;
	}
	auto const is_zero = [&](candidate_id x) {
		auto const k = pop_key(ws, x);
		return k.value < zero_rows.size() && zero_rows[k.value] != 0;
	};
	for(uint32_t x = 0; x < candidates; ++x) {
		if(is_zero(candidate_id::from_index(int32_t(x))))
			continue;
		dominant<candidate_id>(result, objects, candidates,
			[&](candidate_id y) -> float const* { return is_zero(y) ? nullptr : row(y); });
		return;
	}
}

// In the day, the pops' dominant issue option and ideology are recomputed for the pops whose support
// changed since the last day; after a rebuild, for every pop, passing over the candidates of
// `zero_rows`.
void run_part(sys::state& ws, aggregate_part part, bool in_tick, std::span<uint8_t const> zero_rows = {}) {
	auto& con = ws.container;
	uint32_t const land = provinces::land_province_count(ws);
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

	using enum aggregate_part;
	switch(part) {
	case province_culture:
		dominant<dcon::culture_id, spread::sparse>(con.province.dominant_culture, land, cultures,
			[&](dcon::culture_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case state_culture:
		dominant<dcon::culture_id, spread::sparse>(con.state_instance.dominant_culture, states, cultures,
			[&](dcon::culture_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case nation_culture:
		dominant<dcon::culture_id, spread::sparse>(con.nation.dominant_culture, nations, cultures,
			[&](dcon::culture_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case province_religion:
		dominant<dcon::religion_id, spread::sparse>(con.province.dominant_religion, land, religions,
			[&](dcon::religion_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case state_religion:
		dominant<dcon::religion_id, spread::sparse>(con.state_instance.dominant_religion, states, religions,
			[&](dcon::religion_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case nation_religion:
		dominant<dcon::religion_id, spread::sparse>(con.nation.dominant_religion, nations, religions,
			[&](dcon::religion_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case province_ideology:
		dominant_of_shares<dcon::ideology_id>(ws, con.province.dominant_ideology, land, ideologies, zero_rows,
			[&](dcon::ideology_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case state_ideology:
		dominant_of_shares<dcon::ideology_id>(ws, con.state_instance.dominant_ideology, states, ideologies, zero_rows,
			[&](dcon::ideology_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case nation_ideology:
		dominant_of_shares<dcon::ideology_id>(ws, con.nation.dominant_ideology, nations, ideologies, zero_rows,
			[&](dcon::ideology_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case province_issue_option:
		dominant_of_shares<dcon::issue_option_id>(ws, con.province.dominant_issue_option, land, options, zero_rows,
			[&](dcon::issue_option_id x) { return key_row(pd, to_key(ws, x)); });
		break;
	case state_issue_option:
		dominant_of_shares<dcon::issue_option_id>(ws, con.state_instance.dominant_issue_option, states, options, zero_rows,
			[&](dcon::issue_option_id x) { return key_row(sd, to_key(ws, x)); });
		break;
	case nation_issue_option:
		dominant_of_shares<dcon::issue_option_id>(ws, con.nation.dominant_issue_option, nations, options, zero_rows,
			[&](dcon::issue_option_id x) { return key_row(nd, to_key(ws, x)); });
		break;
	case pop_issue_option: {
		auto const row = [&](dcon::issue_option_id x) { return pop_row(pop_key(ws, x)); };
		if(in_tick)
			dominant_of_changed<dcon::issue_option_id>(con.pop.dominant_issue_option, con.pop.issue_support_changed,
				con.pop_size(), options, row);
		else
			dominant_of_shares<dcon::issue_option_id>(ws, con.pop.dominant_issue_option, con.pop_size(), options, zero_rows, row);
		break;
	}
	case pop_ideology: {
		auto const row = [&](dcon::ideology_id x) { return pop_row(pop_key(ws, x)); };
		if(in_tick)
			dominant_of_changed<dcon::ideology_id>(con.pop.dominant_ideology, con.pop.ideology_support_changed,
				con.pop_size(), ideologies, row);
		else
			dominant_of_shares<dcon::ideology_id>(ws, con.pop.dominant_ideology, con.pop_size(), ideologies, zero_rows, row);
		break;
	}
	case non_colonial_population:
		non_colonial_sum(ws, con.nation.non_colonial_population.values(), key(total));
		break;
	case non_colonial_bureaucrats: {
		// Without a bureaucrat type no nation has bureaucrats.
		auto const bureaucrats = ws.culture_definitions.bureaucrats;
		non_colonial_sum(ws, con.nation.non_colonial_bureaucrats.values(),
			bureaucrats ? to_key(ws, bureaucrats) : dcon::demographic_key_key{});
		break;
	}
	case province_accepted_culture: {
		thread_local accepted_culture_lists lists;
		list_accepted_cultures(ws, lists);
		choose_accepted_cultures(ws, lists);
		break;
	}
	case count:
		break;
	}
}

} // namespace

bool aggregate_part_reads_keys(sys::state const& ws, aggregate_part part, std::span<uint8_t const> keys) {
	auto const& con = ws.container;
	auto const marked = [&](dcon::demographic_key_key k) { return k.value < keys.size() && keys[k.value] != 0; };
	auto const any_of = [&]<typename candidate_id>(uint32_t candidates, candidate_id) {
		for(uint32_t x = 0; x < candidates; ++x)
			if(marked(to_key(ws, candidate_id::from_index(int32_t(x)))))
				return true;
		return false;
	};
	using enum aggregate_part;
	switch(part) {
	case province_culture:
	case state_culture:
	case nation_culture:
	case province_accepted_culture:
		return any_of(con.culture_size(), dcon::culture_id{});
	case province_religion:
	case state_religion:
	case nation_religion:
		return any_of(con.religion_size(), dcon::religion_id{});
	case province_ideology:
	case state_ideology:
	case nation_ideology:
		return any_of(con.ideology_size(), dcon::ideology_id{});
	case province_issue_option:
	case state_issue_option:
	case nation_issue_option:
		return any_of(con.issue_option_size(), dcon::issue_option_id{});
	case pop_issue_option:
	case pop_ideology:
		return false;
	case non_colonial_population:
		return marked(key(total));
	case non_colonial_bureaucrats: {
		auto const bureaucrats = ws.culture_definitions.bureaucrats;
		return bureaucrats && marked(to_key(ws, bureaucrats));
	}
	case count:
		break;
	}
	return false;
}

void regenerate_aggregate_part(sys::state& ws, aggregate_part part) {
	run_part(ws, part, false);
}

void regenerate_aggregate_part_in_tick(sys::state& ws, aggregate_part part) {
	run_part(ws, part, true);
}

void regenerate_aggregates(sys::state& ws) {
	regenerate_aggregates(ws, {});
}

void regenerate_aggregates(sys::state& ws, std::vector<uint8_t> const& zero_rows) {
	parallel::for_each_range(0, aggregate_part_count, [&](size_t first, size_t last) {
		for(size_t part = first; part < last; ++part)
			run_part(ws, aggregate_part(part), false, zero_rows);
	});
}

} // namespace demographics
