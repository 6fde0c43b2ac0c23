// The demographic sums: one key at a time, from the pops into their provinces, land provinces into
// their states, states in use into their owners; the full rebuild and the daily step that runs the
// keys as parallel tasks.
#include "gamerules/population/demographics.hpp"

#include <algorithm>

#include "platform/parallel.hpp"

namespace demographics {

namespace {

// Land provinces are the ids below the first sea province; without one, every province is land.
uint32_t land_province_count(sys::state const& ws) noexcept {
	auto const first_sea = ws.province_definitions.first_sea_province;
	uint32_t const all = ws.container.province_size();
	return first_sea ? std::min(uint32_t(first_sea.index()), all) : all;
}

// Pop values by 0-based pop row, read through the raw-id columns (row r is raw id r + 1).
struct pop_columns {
	float const* size;
	dcon::pop_type_id const* type;
	uint8_t const* strata; // by raw pop type id
	dcon::province_id const* location;

	explicit pop_columns(dcon::data_container const& con) noexcept
		: size(con.pop.size.values() + 1), type(con.pop.poptype.values() + 1), strata(con.pop_type.strata.values()),
		  location(con.pop_location.province.values() + 1) { }

	// The strata of the pop's type; a pop without a type has none (-1).
	int32_t strata_of(uint32_t i) const noexcept {
		return type[i] ? int32_t(strata[type[i].value]) : -1;
	}
};

// Sums one key: `contribution(i)` is what pop row i adds to its province (0 when it fails the key's
// filter, never a product with a mask, so a NaN of a filtered-out pop adds nothing).
template<typename F>
void sum_into(sys::state& ws, dcon::demographic_key_key key, F const& contribution) {
	auto& con = ws.container;
	uint32_t const k = key.value;
	if(k == 0 || k > con.province.demographics.key_count() || k > con.state_instance.demographics.key_count() ||
		k > con.nation.demographics.key_count())
		return;

	// Provinces, sea provinces too: a pop left in a sea province must not carry yesterday's sum.
	float* const province_values = con.province.demographics.values(k);
	uint32_t const province_count = con.province_size();
	std::fill(province_values + 1, province_values + 1 + province_count, 0.0f);

	// The province being added to is kept in a register while consecutive pops live there; the
	// additions are the same, in the same order, as adding into the column directly. A contribution
	// of exactly 0 is skipped: adding it would leave the sum's bits as they are (a sum is never -0).
	pop_columns const pops(con);
	uint32_t const pop_count = con.pop_size();
	uint32_t current = 0;
	float running = 0.0f;
	for(uint32_t i = 0; i < pop_count; ++i) {
		uint32_t const p = pops.location[i].value;
		if(p == 0)
			continue;
		float const v = contribution(i);
		if(v == 0.0f)
			continue;
		if(p != current) {
			if(current != 0)
				province_values[current] = running;
			current = p;
			running = province_values[p];
		}
		running += v;
	}
	if(current != 0)
		province_values[current] = running;

	float* const state_values = con.state_instance.demographics.values(k);
	uint32_t const state_count = con.state_instance_size();
	std::fill(state_values + 1, state_values + 1 + state_count, 0.0f);
	auto const* membership = con.province.state_membership.values();
	uint32_t const land = land_province_count(ws);
	for(uint32_t v = 1; v <= land; ++v) {
		auto const s = membership[v];
		if(s && uint32_t(s.index()) < state_count)
			state_values[s.value] += province_values[v];
	}

	float* const nation_values = con.nation.demographics.values(k);
	uint32_t const nation_count = con.nation_size();
	std::fill(nation_values + 1, nation_values + 1 + nation_count, 0.0f);
	auto const* in_use = con.state_instance._index.values();
	auto const* owner = con.state_ownership.nation.values();
	for(uint32_t v = 1; v <= state_count; ++v) {
		if(in_use[v].value != v)
			continue;
		auto const n = owner[v];
		if(n && uint32_t(n.index()) < nation_count)
			nation_values[n.value] += state_values[v];
	}
}

// A fixed key's contribution of pop row i.
void sum_fixed(sys::state& ws, int32_t row) {
	auto const& con = ws.container;
	pop_columns const pops(con);
	float const* const employment = con.pop.employment.values() + 1;
	auto const key_value = key(row);

	auto by_strata = [&](float const* column, int32_t strata, bool weighted) {
		sum_into(ws, key_value, [&, column, strata, weighted](uint32_t i) {
			if(pops.strata_of(i) != strata)
				return 0.0f;
			return weighted ? column[i] * pops.size[i] : pops.size[i];
		});
	};
	auto weighted = [&](float const* column) {
		sum_into(ws, key_value, [&, column](uint32_t i) { return column[i] * pops.size[i]; });
	};
	auto movement_support = [&](uint8_t issue_type) {
		auto const* movement = con.pop_movement_membership.movement.values() + 1;
		sum_into(ws, key_value, [&, movement, issue_type](uint32_t i) {
			auto const p = pops.location[i];
			auto const m = movement[i];
			if(!m || con.province.is_colonial.get(p))
				return 0.0f;
			auto const option = con.movement.associated_issue_option[m];
			if(!option)
				return 0.0f;
			auto const issue = con.issue_option.parent_issue[option];
			return issue && con.issue.issue_type[issue] == issue_type ? pops.size[i] : 0.0f;
		});
	};
	float const* const militancy_column = con.pop.militancy.values() + 1;
	float const* const life = con.pop.life_needs_satisfaction.values() + 1;
	float const* const everyday = con.pop.everyday_needs_satisfaction.values() + 1;
	float const* const luxury = con.pop.luxury_needs_satisfaction.values() + 1;

	switch(row) {
	case total:
		sum_into(ws, key_value, [&](uint32_t i) { return pops.size[i]; });
		break;
	case employable:
		sum_into(ws, key_value, [&](uint32_t i) {
			return con.pop_type.has_unemployment.get(pops.type[i]) ? pops.size[i] : 0.0f;
		});
		break;
	case employed:
		sum_into(ws, key_value, [&](uint32_t i) { return employment[i]; });
		break;
	case consciousness:
		weighted(con.pop.consciousness.values() + 1);
		break;
	case militancy:
		weighted(militancy_column);
		break;
	case literacy:
		weighted(con.pop.literacy.values() + 1);
		break;
	case political_movement_support:
		movement_support(1);
		break;
	case social_movement_support:
		movement_support(2);
		break;
	case poor_militancy:
	case middle_militancy:
	case rich_militancy:
		by_strata(militancy_column, row - poor_militancy, true);
		break;
	case poor_life_needs:
	case middle_life_needs:
	case rich_life_needs:
		by_strata(life, row - poor_life_needs, true);
		break;
	case poor_everyday_needs:
	case middle_everyday_needs:
	case rich_everyday_needs:
		by_strata(everyday, row - poor_everyday_needs, true);
		break;
	case poor_luxury_needs:
	case middle_luxury_needs:
	case rich_luxury_needs:
		by_strata(luxury, row - poor_luxury_needs, true);
		break;
	case poor_total:
	case middle_total:
	case rich_total:
		by_strata(nullptr, row - poor_total, false);
		break;
	default:
		break;
	}
}

void sum_pop_type(sys::state& ws, dcon::demographic_key_key k, dcon::pop_type_id t) {
	pop_columns const pops(ws.container);
	sum_into(ws, k, [&](uint32_t i) { return pops.type[i] == t ? pops.size[i] : 0.0f; });
}

void sum_pop_type_employment(sys::state& ws, dcon::demographic_key_key k, dcon::pop_type_id t) {
	pop_columns const pops(ws.container);
	float const* const employment = ws.container.pop.employment.values() + 1;
	sum_into(ws, k, [&](uint32_t i) { return pops.type[i] == t ? employment[i] : 0.0f; });
}

void sum_culture(sys::state& ws, dcon::demographic_key_key k, dcon::culture_id c) {
	pop_columns const pops(ws.container);
	auto const* culture = ws.container.pop.culture.values() + 1;
	sum_into(ws, k, [&](uint32_t i) { return culture[i] == c ? pops.size[i] : 0.0f; });
}

void sum_religion(sys::state& ws, dcon::demographic_key_key k, dcon::religion_id r) {
	pop_columns const pops(ws.container);
	auto const* religion = ws.container.pop.religion.values() + 1;
	sum_into(ws, k, [&](uint32_t i) { return religion[i] == r ? pops.size[i] : 0.0f; });
}

// Supporters of an ideology or issue option: size times the pop's share; pops carry no shares
// until their array is sized, and then add nothing.
void sum_pop_share(sys::state& ws, dcon::demographic_key_key k, dcon::pop_demographic_key_key share_key) {
	auto const& con = ws.container;
	pop_columns const pops(con);
	if(share_key.value == 0 || share_key.value > con.pop.demographics.key_count()) {
		sum_into(ws, k, [](uint32_t) { return 0.0f; });
		return;
	}
	float const* const share = con.pop.demographics.values(share_key.value) + 1;
	sum_into(ws, k, [&](uint32_t i) { return share[i] * pops.size[i]; });
}

uint32_t daily_key_count(sys::state const& ws) noexcept {
	return uint32_t(fixed_key_count) + 2 * ws.container.pop_type_size();
}

} // namespace

void zero_key_rows(sys::state& ws, dcon::demographic_key_key key) {
	auto& con = ws.container;
	if(key.value == 0 || key.value > con.province.demographics.key_count())
		return;
	float* const values = con.province.demographics.values(key.value);
	std::fill(values + 1, values + 1 + con.province_size(), 0.0f);
}

void regenerate_key(sys::state& ws, uint32_t position) {
	auto const& con = ws.container;
	uint32_t const pop_types = con.pop_type_size();
	uint32_t const cultures = con.culture_size();
	uint32_t const ideologies = con.ideology_size();
	uint32_t const options = con.issue_option_size();
	uint32_t const religions = con.religion_size();
	auto const k = key(int32_t(position));
	uint32_t p = position;
	if(p < uint32_t(fixed_key_count)) {
		sum_fixed(ws, int32_t(p));
		return;
	}
	p -= uint32_t(fixed_key_count);
	if(p < pop_types) {
		sum_pop_type(ws, k, dcon::pop_type_id::from_index(int32_t(p)));
		return;
	}
	p -= pop_types;
	if(p < pop_types) {
		auto const t = dcon::pop_type_id::from_index(int32_t(p));
		// A type that is never unemployed counts its whole size as employed.
		if(con.pop_type.has_unemployment.get(t))
			sum_pop_type_employment(ws, k, t);
		else
			sum_pop_type(ws, k, t);
		return;
	}
	p -= pop_types;
	if(p < cultures) {
		sum_culture(ws, k, dcon::culture_id::from_index(int32_t(p)));
		return;
	}
	p -= cultures;
	if(p < ideologies + options) {
		// Ideologies, then issue options: the same order as the pop's own shares.
		sum_pop_share(ws, k, dcon::pop_demographic_key_key::from_index(int32_t(p)));
		return;
	}
	p -= ideologies + options;
	if(p < religions)
		sum_religion(ws, k, dcon::religion_id::from_index(int32_t(p)));
}

void sum_key(sys::state& ws, dcon::demographic_key_key k) {
	if(k)
		regenerate_key(ws, uint32_t(k.index()));
}

void regenerate_from_pop_data(sys::state& ws) {
	uint32_t const count = size(ws);
	parallel::for_each_range(0, count, [&](size_t first, size_t last) {
		for(size_t position = first; position < last; ++position)
			regenerate_key(ws, uint32_t(position));
	});
	regenerate_aggregates(ws);
}

tick_keys tick_keys_for(sys::state& ws) {
	tick_keys k;
	k.ws = &ws;
	k.key_count = size(ws);
	k.daily_keys = std::min(daily_key_count(ws), k.key_count);
	k.group_size = (k.key_count - k.daily_keys + 7u) / 8u;
	return k;
}

uint32_t tick_task_position(tick_keys const& k, sys::date today, uint32_t task) noexcept {
	if(task < k.daily_keys)
		return task;
	return task + (today.to_raw_value() % 8u) * k.group_size;
}

void regenerate_key_in_tick(tick_keys const& k, uint32_t task) {
	uint32_t const position = tick_task_position(k, k.ws->current_date, task);
	if(position < k.key_count)
		regenerate_key(*k.ws, position);
}

void regenerate_in_tick(sys::state& ws) {
	auto const k = tick_keys_for(ws);
	uint32_t const tasks = tick_task_count(k);
	if(tasks == 1) {
		regenerate_key_in_tick(k, 0);
	} else {
		parallel::for_each_range(0, tasks, [&](size_t first, size_t last) {
			for(size_t task = first; task < last; ++task)
				regenerate_key_in_tick(k, uint32_t(task));
		});
	}
	parallel::for_each_range(0, aggregate_part_count, [&](size_t first, size_t last) {
		for(size_t part = first; part < last; ++part)
			regenerate_aggregate_part_in_tick(ws, uint32_t(part));
	});
}

} // namespace demographics
