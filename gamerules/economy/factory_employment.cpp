// Factory employment: the hiring order of a state's factories, the daily move of their employment
// toward what the state's factory workers allow, the workers' employment, hiring priorities, the
// monthly closing of idle loss-making factories in crowded states, and the factory counts.
#include <algorithm>
#include <vector>

#include "core/container/byte_rows.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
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

// The shares of a state's factory workers that its factories employ.
struct workers_employed {
	float primary = 1.0f;
	float secondary = 1.0f;
};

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

// The employment of a factory worker pop of type t (else its own) by its state's shares.
inline float worker_employment(sys::state const& ws, dcon::pop_type_id t, float size, float employment,
	workers_employed const& e) noexcept {
	if(t == ws.culture_definitions.primary_factory_worker)
		return e.primary * size;
	if(t == ws.culture_definitions.secondary_factory_worker)
		return e.secondary * size;
	return employment;
}

} // namespace

void update_state_factory_employment(sys::state& ws, dcon::state_instance_id s) {
	auto& c = ws.container;
	auto const e = hire_for_state(ws, s, nullptr);
	for_each_owned_province(ws, s, [&](dcon::province_id p) {
		for(auto pop : c.pop_location_of_province(p))
			c.pop.employment[pop] = worker_employment(ws, c.pop.poptype[pop], c.pop.size[pop], c.pop.employment[pop], e);
	});
}

void update_factory_employment(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const count = c.state_instance_size();
	// Each state's shares and the state of each owned province, then the workers' employment in one
	// walk over the pop rows (each pop's is its own, so the order does not matter).
	thread_local std::vector<workers_employed> employed_of_thread;
	thread_local std::vector<uint32_t> province_state_of_thread;
	auto& employed = employed_of_thread;
	auto& province_state = province_state_of_thread;
	// A province of no state (and the null province, slot 0) takes the last entry, which is no state's.
	uint32_t const no_state = count;
	employed.assign(size_t(count) + 1, workers_employed{});
	province_state.assign(size_t(c.province_size()) + 1, no_state);
	parallel::for_each_block_range(0, count, parallel::ids_per_line, [&](size_t begin, size_t end) {
		for(size_t i = begin; i < end; ++i) {
			auto const s = dcon::state_instance_id::from_index(int32_t(i));
			if(c.state_instance_is_valid(s))
				employed[i] = hire_for_state(ws, s, province_state.data() + 1);
		}
	});
	auto const primary_type = ws.culture_definitions.primary_factory_worker;
	auto const secondary_type = ws.culture_definitions.secondary_factory_worker;
	auto const* const type = c.pop.poptype.values() + 1;
	auto const* const size = c.pop.size.values() + 1;
	auto const* const location = c.pop_location.province.values() + 1;
	float* const employment = c.pop.employment.values() + 1;
	static_assert(sizeof(type[0]) == 1);
	auto const* const type_bytes = reinterpret_cast<uint8_t const*>(type);
	parallel::for_each_block_range(0, c.pop_size(), parallel::ids_per_line, [&](size_t first, size_t last) {
		dcon::for_each_row_holding(type_bytes, first, last, {primary_type.value, secondary_type.value}, [&](size_t i) {
			uint32_t const s = province_state[location[i].value];
			if(s != no_state)
				employment[i] = worker_employment(ws, type[i], size[i], employment[i], employed[s]);
		});
	});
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
