// Factory employment: the hiring order of a state's factories, the daily move of their employment
// toward what the state's factory workers allow, the workers' employment, hiring priorities, the
// monthly closing of idle loss-making factories in crowded states, and the factory counts.
#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "core/container/byte_rows.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/employment_internal.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "queries/state_queries.hpp"
#include "platform/parallel.hpp"

namespace economy {

using namespace production_detail;

namespace {

// Each day a factory's employment moves this share of the way to what the state's workers fill ...
inline constexpr float employment_step = 0.09f;
// ... and keeps this share of its old value.
inline constexpr float employment_keep = 0.91f;
// A factory is idle, and may be closed when it loses money, when its scale is below this / (levels x
// workers per level).
inline constexpr float idle_scale_workers = 10.0f;
// A factory whose production scale is below this counts as closed.
inline constexpr float closed_scale = 0.0001f;

bool is_working(sys::state const& ws, dcon::factory_id f) noexcept {
	return !ws.container.factory.unprofitable.get(f) || ws.container.factory.subsidized.get(f);
}
int32_t priority_value(sys::state const& ws, dcon::factory_id f) noexcept {
	return 2 * int32_t(ws.container.factory.priority_high.get(f)) + int32_t(ws.container.factory.priority_low.get(f));
}

using provinces::for_each_owned_province;

// The sort buffer of the thread that hires for a state.
std::vector<dcon::factory_id>& hiring_buffer() {
	thread_local std::vector<dcon::factory_id> buffer;
	return buffer;
}

} // namespace

bool factory_employment_order(sys::state const& ws, dcon::factory_id a, dcon::factory_id b) noexcept {
	bool const working_a = is_working(ws, a);
	if(working_a != is_working(ws, b))
		return working_a;
	int32_t const priority_a = priority_value(ws, a);
	int32_t const priority_b = priority_value(ws, b);
	if(priority_a != priority_b)
		return priority_a > priority_b;
	return a.index() < b.index();
}

void set_factory_priority(sys::state& ws, dcon::factory_id f, int32_t priority) noexcept {
	ws.container.factory.priority_high.set(f, priority >= 2);
	ws.container.factory.priority_low.set(f, (priority & 1) != 0);
}

namespace {

using employment_detail::workers_employed;

// A state's hiring: its factories' employment moves toward what its workers allow. Each owned
// province's index goes to province_state[province index] where that is given.
workers_employed hire_for_state(sys::state& ws, dcon::state_instance_id s, uint32_t* province_state) {
	auto& c = ws.container;
	auto const primary_type = ws.culture_definitions.primary_factory_worker;
	auto const secondary_type = ws.culture_definitions.secondary_factory_worker;
	float const primary_share = ws.economy_definitions.craftsmen_fraction;
	float const jobs_per_level = ws.defines.bramo_factory_per_level_employment;

	float primary_left = demographic_size(ws, c.state_instance.demographics, s, primary_type);
	float secondary_left = demographic_size(ws, c.state_instance.demographics, s, secondary_type);
	float const primary_start = primary_left;
	float const secondary_start = secondary_left;

	auto& order = hiring_buffer();
	order.clear();
	for_each_owned_province(ws, s, [&](dcon::province_id p) {
		for(auto f : c.factory_location_of_province(p))
			order.push_back(f);
		if(province_state)
			province_state[p.index()] = uint32_t(s.index());
	});
	std::sort(order.begin(), order.end(),
		[&](dcon::factory_id a, dcon::factory_id b) { return factory_employment_order(ws, a, b); });

	// Factories with the same working flag and priority hire together, each group from what the
	// groups before it left.
	size_t first = 0;
	while(first < order.size()) {
		bool const working = is_working(ws, order[first]);
		int32_t const priority = priority_value(ws, order[first]);
		size_t last = first + 1;
		while(last < order.size() && is_working(ws, order[last]) == working && priority_value(ws, order[last]) == priority)
			++last;

		float jobs = 0.0f;
		for(size_t i = first; i < last; ++i)
			jobs += float(c.factory.level[order[i]]) * jobs_per_level * c.factory.production_scale[order[i]];

		float const primary_needed = jobs * primary_share;
		float const primary_filled = primary_left >= primary_needed ? 1.0f : primary_left / primary_needed;
		float const secondary_needed = jobs * (1.0f - primary_share);
		float const secondary_filled = secondary_left >= secondary_needed ? 1.0f : secondary_left / secondary_needed;
		for(size_t i = first; i < last; ++i) {
			auto const f = order[i];
			float const scale = c.factory.production_scale[f];
			c.factory.primary_employment[f] = employment_step * primary_filled * scale + employment_keep * c.factory.primary_employment[f];
			c.factory.secondary_employment[f] = employment_step * secondary_filled * scale + employment_keep * c.factory.secondary_employment[f];
		}
		primary_left = std::max(primary_left - primary_needed, 0.0f);
		secondary_left = std::max(secondary_left - secondary_needed, 0.0f);
		first = last;
	}

	workers_employed e;
	e.primary = primary_start == 0.0f ? 1.0f : 1.0f - primary_left / primary_start;
	e.secondary = secondary_start == 0.0f ? 1.0f : 1.0f - secondary_left / secondary_start;
	return e;
}

using employment_detail::worker_employment;

} // namespace

void update_state_factory_employment(sys::state& ws, dcon::state_instance_id s) {
	auto& c = ws.container;
	auto const e = hire_for_state(ws, s, nullptr);
	for_each_owned_province(ws, s, [&](dcon::province_id p) {
		for(auto pop : c.pop_location_of_province(p))
			c.pop.employment[pop] = worker_employment(ws, c.pop.poptype[pop], c.pop.size[pop], c.pop.employment[pop], e);
	});
}

void employment_detail::hire_for_factories(sys::state& ws, factory_hiring& out) {
	auto& c = ws.container;
	uint32_t const count = c.state_instance_size();
	auto& employed = out.employed;
	auto& province_state = out.province_state;
	// A province of no state (and the null province, slot 0) takes the last entry, which is no state's.
	out.no_state = count;
	employed.assign(size_t(count) + 1, workers_employed{});
	province_state.assign(size_t(c.province_size()) + 1, out.no_state);
	parallel::for_each_block_range(0, count, parallel::ids_per_line, [&](size_t begin, size_t end) {
		for(size_t i = begin; i < end; ++i) {
			auto const s = dcon::state_instance_id::from_index(int32_t(i));
			if(c.state_instance_is_valid(s))
				employed[i] = hire_for_state(ws, s, province_state.data() + 1);
		}
	});
	out.types.clear();
	for(auto const t : {ws.culture_definitions.primary_factory_worker, ws.culture_definitions.secondary_factory_worker})
		out.types.push_back(t.value);
}

namespace {

// By raw type id, the shares a type takes in the walk: its RGO share as slaves or as paid workers (as
// rgo_worker_employment gives it), then its factory share as primary or secondary workers.
namespace takes {
constexpr uint8_t rgo_slaves = 1;
constexpr uint8_t rgo_workers = 2;
constexpr uint8_t rgo = rgo_slaves | rgo_workers;
constexpr uint8_t primary = 4;
constexpr uint8_t secondary = 8;
constexpr uint8_t factory = primary | secondary;
} // namespace takes

// The pop rows a task of the walk takes: 128 lines of a pop column. Tasks of a line or a few (some 700
// a walk on the full-size world) cost the workers more in passing them to one another than their rows.
inline constexpr size_t pops_per_walk_task = 128 * parallel::ids_per_line;

// The walk over the rows of the types in `types`, with the halves given. Each row's value is chosen
// rather than branched to: the rows of the halves' types follow no pattern. A row it does not change
// is written with its own value.
template<bool with_rgos, bool with_factories>
void employ_rows(sys::state& ws, std::span<uint8_t const> types, uint8_t const* kind_of, employment_detail::rgo_hiring const* rgos,
	employment_detail::factory_hiring const* factories) {
	auto& c = ws.container;
	uint8_t const* const type = reinterpret_cast<uint8_t const*>(c.pop.poptype.values() + 1);
	static_assert(sizeof(c.pop.poptype.values()[0]) == 1);
	auto const* const size = c.pop.size.values() + 1;
	auto const* const location = c.pop_location.province.values() + 1;
	float* const employment = c.pop.employment.values() + 1;
	parallel::for_each_block_range(0, c.pop_size(), pops_per_walk_task, [&](size_t first, size_t last) {
		dcon::for_each_row_holding(type, first, last, types, [&](size_t i) {
			uint32_t const p = location[i].value;
			uint8_t const kind = kind_of[type[i]];
			float v = employment[i];
			if constexpr(with_rgos) {
				// The null province's slot (0) stands for a province past the land: it hires no one.
				uint32_t const q = p < rgos->hiring.size() ? p : 0;
				auto const& e = rgos->employed[q];
				float const share = (kind & takes::rgo_slaves) ? e.slaves : e.workers;
				bool const hires = (kind & takes::rgo) != 0 && rgos->hiring[q] != 0;
				v = hires ? size[i] * share : v;
			}
			if constexpr(with_factories) {
				uint32_t const s = factories->province_state[p];
				auto const& e = factories->employed[s];
				// Chosen by a mask: primary and secondary workers alternate with no pattern, and a
				// branch on them mispredicted about every second row.
				uint32_t const secondary = uint32_t((kind & takes::primary) == 0) * ~uint32_t(0);
				float const share = std::bit_cast<float>(
					(std::bit_cast<uint32_t>(e.primary) & ~secondary) | (std::bit_cast<uint32_t>(e.secondary) & secondary));
				bool const hires = (kind & takes::factory) != 0 && s != factories->no_state;
				v = hires ? share * size[i] : v;
			}
			employment[i] = v;
		});
	});
}

} // namespace

void employment_detail::employ_pops(sys::state& ws, rgo_hiring const* rgos, factory_hiring const* factories) {
	// The rows of the types either half employs (each pop's employment is its own, so the order of the
	// rows does not matter), each listed once, and what each type takes. The list is the call's own:
	// a thread that waits inside one half's walk may run the other's.
	uint8_t kind_of[256] = {};
	uint8_t listed[256];
	size_t count = 0;
	auto const list = [&](uint8_t t, uint8_t kind) {
		if(kind_of[t] == 0)
			listed[count++] = t;
		kind_of[t] = uint8_t(kind_of[t] | kind);
	};
	auto const& cd = ws.culture_definitions;
	if(rgos) {
		for(uint8_t const t : rgos->types) {
			bool const slaves = cd.slaves && t == cd.slaves.value;
			list(t, slaves ? takes::rgo_slaves : takes::rgo_workers);
		}
	}
	if(factories) {
		for(uint8_t const t : factories->types)
			list(t, t == cd.primary_factory_worker.value ? takes::primary : takes::secondary);
	}
	std::span<uint8_t const> const types(listed, count);
	if(rgos && factories)
		employ_rows<true, true>(ws, types, kind_of, rgos, factories);
	else if(rgos)
		employ_rows<true, false>(ws, types, kind_of, rgos, factories);
	else if(factories)
		employ_rows<false, true>(ws, types, kind_of, rgos, factories);
}

namespace {
thread_local employment_detail::rgo_hiring rgo_hiring_of_thread;
thread_local employment_detail::factory_hiring factory_hiring_of_thread;
} // namespace

void update_factory_employment(sys::state& ws) {
	employment_detail::hire_for_factories(ws, factory_hiring_of_thread);
	employment_detail::employ_pops(ws, nullptr, &factory_hiring_of_thread);
}

void update_employment(sys::state& ws) {
	auto& rgos = rgo_hiring_of_thread;
	auto& factories = factory_hiring_of_thread;
	// Where no type takes both shares, each half's walk writes only its own types' rows: it follows its
	// own hiring, and the factories' walk runs while the RGOs still hire.
	auto const& cd = ws.culture_definitions;
	auto const takes_both = [&](dcon::pop_type_id t) {
		return t && ((cd.slaves && t == cd.slaves) || ws.container.pop_type.is_paid_rgo_worker.get(t));
	};
	if(!takes_both(cd.primary_factory_worker) && !takes_both(cd.secondary_factory_worker)) {
		parallel::invoke({
			[&] {
				employment_detail::hire_for_rgos(ws, rgos);
				employment_detail::employ_pops(ws, &rgos, nullptr);
			},
			[&] {
				employment_detail::hire_for_factories(ws, factories);
				employment_detail::employ_pops(ws, nullptr, &factories);
			},
		});
		return;
	}
	parallel::invoke({ [&] { employment_detail::hire_for_rgos(ws, rgos); },
		[&] { employment_detail::hire_for_factories(ws, factories); } });
	employment_detail::employ_pops(ws, &rgos, &factories);
}

void prune_factories(sys::state& ws) {
	auto& c = ws.container;
	float const jobs_per_level = ws.defines.bramo_factory_per_level_employment;
	int32_t const crowded = int32_t(ws.defines.factories_per_state);
	for(auto s : c.state_instance_range()) {
		auto const owner = c.state_ownership.nation[s];
		if(c.nation.is_player_controlled.get(owner) && (c.nation.combined_issue_rules[owner] & culture::issue_rule::destroy_factory) != 0)
			continue;
		int32_t count = 0;
		dcon::factory_id candidate;
		for_each_owned_province(ws, s, [&](dcon::province_id p) {
			for(auto f : c.factory_location_of_province(p)) {
				++count;
				float const level = float(c.factory.level[f]);
				bool const idle = c.factory.production_scale[f] < idle_scale_workers / (level * jobs_per_level);
				if(c.factory.unprofitable.get(f) && idle && (!candidate || c.factory.level[f] < c.factory.level[candidate]))
					candidate = f;
			}
		});
		if(!candidate || count + 4 < crowded)
			continue;
		auto const type = c.factory.building_type[candidate];
		c.delete_factory(candidate);
		for(auto construction : c.state_building_construction_of_state(s)) {
			if(c.state_building_construction.type[construction] == type) {
				c.delete_state_building_construction(construction);
				break;
			}
		}
	}
}

bool nation_has_closed_factories(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	for(auto p : c.province_ownership_of_nation(n)) {
		for(auto f : c.factory_location_of_province(p)) {
			if(c.factory.production_scale[f] < closed_scale)
				return true;
		}
	}
	return false;
}

int32_t state_built_factory_count(sys::state const& ws, dcon::state_instance_id s) noexcept {
	int32_t count = 0;
	for_each_owned_province(ws, s,
		[&](dcon::province_id p) { count += int32_t(ws.container.factory_location_of_province(p).size()); });
	return count;
}

int32_t state_factory_count(sys::state const& ws, dcon::state_instance_id s) noexcept {
	int32_t count = state_built_factory_count(ws, s);
	if(!s)
		return count;
	for(auto construction : ws.container.state_building_construction_of_state(s)) {
		if(!ws.container.state_building_construction.is_upgrade.get(construction))
			++count;
	}
	return count;
}

} // namespace economy
