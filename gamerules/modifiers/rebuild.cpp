// The rebuilds of the national and provincial modifier tables from all their sources.
//
// Every table cell receives its additions in one fixed order of sources, whatever the worker count:
// only the clearing of the columns runs in parallel (one column per task). Sources that apply one
// modifier to every row with a per-row factor or condition sweep the touched columns four rows at a
// time; the passes that add a province's share to its owner do so lane by lane in province order,
// so that provinces of one owner in the same group of four accumulate exactly as one by one.
#include <algorithm>
#include <cstring>

#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "gamerules/modifiers/modifier_factors.hpp"
#include "gamerules/modifiers/modifier_records.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/province_kinds.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace sys {

// ---- per-nation factors and tests, shared by the whole-table and the one-nation rebuilds ----

float literacy_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& d = ws.container.nation.demographics;
	if(d.key_count() <= uint32_t(demographics::literacy))
		return 0.0f;
	float const total = d.get(n, demographics::key(demographics::total));
	return total > 0.0f ? d.get(n, demographics::key(demographics::literacy)) / total : 0.0f;
}

float blockade_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const ports = ws.container.nation.central_ports[n];
	return ports != 0 ? float(ws.container.nation.central_blockaded[n]) / float(ports) : 0.0f;
}

float occupation_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	auto const continent = c.province.continent[c.nation.capital[n]];
	uint32_t count = 0;
	uint32_t occupied = 0;
	for(auto ownership : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(ownership);
		if(c.province.continent[p] != continent)
			continue;
		++count;
		auto const controller = c.province_control.nation[p];
		if(controller && controller != n)
			++occupied;
	}
	return count != 0 ? float(occupied) / float(count) : 0.0f;
}

// The bankruptcy modifier once: a nation that holds it as a timed modifier already has its values.
bool takes_bankruptcy_modifier(sys::state const& ws, dcon::nation_id n) noexcept {
	if(!ws.container.nation.is_bankrupt.get(n))
		return false;
	auto const m = ws.national_definitions.in_bankrupcy;
	for(auto const& e : ws.container.nation.current_modifiers.get(n))
		if(e.mod_id == m.value)
			return false;
	return true;
}

namespace {

// ---- per-nation steps that walk the live nations one by one ----

// The national value, the tech school and the timed modifiers.
void apply_own_modifiers(sys::state& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	apply_modifier_values_to_nation(ws, n, c.nation.national_value[n]);
	apply_modifier_values_to_nation(ws, n, c.nation.tech_school[n]);
	for(auto const& e : c.nation.current_modifiers.get(n))
		apply_modifier_values_to_nation(ws, n, dcon::modifier_id(e.mod_id));
}

// The held options of the issues (an uncivilised nation only its party issues), the held options of the
// reforms (uncivilised nations only), then war or peace.
void apply_politics_and_war(sys::state& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	bool const civilized = c.nation.is_civilized.get(n);
	uint32_t const issues = std::min(c.issue_size(), c.nation.issues.key_count());
	for(uint32_t i = 0; i < issues; ++i) {
		auto const issue = dcon::issue_id::from_index(int32_t(i));
		if(!civilized && c.issue.issue_type[issue] != 0)
			continue;
		if(auto const option = c.nation.issues.get(n, issue))
			apply_modifier_values_to_nation(ws, n, c.issue_option.modifier[option]);
	}
	if(!civilized) {
		uint32_t const reforms = std::min(c.reform_size(), c.nation.reforms.key_count());
		for(uint32_t i = 0; i < reforms; ++i) {
			if(auto const option = c.nation.reforms.get(n, dcon::reform_id::from_index(int32_t(i))))
				apply_modifier_values_to_nation(ws, n, c.reform_option.modifier[option]);
		}
	}
	bool const at_war = !c.war_participant_of_nation(n).empty();
	apply_modifier_values_to_nation(ws, n, at_war ? ws.national_definitions.war : ws.national_definitions.peace);
}

// The rank class, then disarmament.
void apply_rank_and_disarmament(sys::state& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	auto const& d = ws.national_definitions;
	dcon::modifier_id rank_class;
	if(!c.nation.is_civilized.get(n))
		rank_class = d.unciv_nation;
	else if(c.nation.is_great_power.get(n))
		rank_class = d.great_power;
	else if(int32_t(c.nation.rank[n]) > int32_t(ws.defines.colonial_rank))
		rank_class = d.civ_nation;
	else
		rank_class = d.second_power;
	apply_modifier_values_to_nation(ws, n, rank_class);
	auto const until = c.nation.disarmed_until[n];
	if(until && ws.current_date < until)
		apply_modifier_values_to_nation(ws, n, d.disarming);
}

// Zeroes rows [0, rows) of slots 1 .. slot_count, one task per slot.
template<typename Table>
void clear_columns(Table& table, uint32_t slot_count, uint32_t rows) {
	if(rows == 0)
		return;
	parallel::for_each_range(1, size_t(slot_count) + 1, [&](size_t first, size_t last) {
		for(size_t s = first; s < last; ++s)
			std::memset(static_cast<void*>(table.values(uint32_t(s)) + 1), 0, size_t(rows) * sizeof(float));
	});
}

// col[r] += v where the lane mask holds, for every row of [0, count).
template<typename Tag, typename Mask>
void masked_sweep(float* col, uint32_t count, float v, Mask&& mask) {
	ve::execute_serial<Tag>(count, [&](auto t) {
		auto const add = ve::select(mask(t), ve::fp_vector(v), ve::fp_vector(0.0f));
		ve::store(t, col, ve::load(t, col) + add);
	});
}

// The factors of a group's rows; lanes past the last row are 0.
template<typename Id, typename Tags, typename Factor>
ve::fp_vector lane_factors(Tags t, Factor&& f) {
	int32_t live = ve::vector_size;
	if constexpr(requires { t.subcount; })
		live = t.subcount;
	alignas(16) float lanes[ve::vector_size] = {};
	for(int32_t j = 0; j < live; ++j)
		lanes[j] = f(Id::from_index(t.value + j));
	return ve::fp_vector(lanes[0], lanes[1], lanes[2], lanes[3]);
}

// ---- national four-lane sources ----

// A modifier's national values for every nation row whose bit is set in `bits` (one bit per nation).
void apply_to_nations_with_bit(sys::state& ws, dcon::modifier_id m, uint8_t const* bits, uint32_t count) {
	auto& table = ws.container.nation.modifier_values;
	each_modifier_entry(ws.container.modifier.national_values[m], table.key_count(), [&](uint32_t s, float v) {
		masked_sweep<dcon::nation_id>(table.values(s) + 1, count, v, [&](auto t) { return ve::load_bit_nibble(bits, t.value); });
	});
}

// A static modifier's national values times each nation row's factor (0 for an absent modifier).
template<typename Factor>
void apply_scaled_static(sys::state& ws, dcon::modifier_id m, Factor&& f) {
	if(!m)
		return;
	auto& table = ws.container.nation.modifier_values;
	uint32_t const count = ws.container.nation_size();
	each_modifier_entry(ws.container.modifier.national_values[m], table.key_count(), [&](uint32_t s, float v) {
		float* col = table.values(s) + 1;
		ve::execute_serial<dcon::nation_id>(count, [&](auto t) {
			ve::store(t, col, ve::load(t, col) + ve::fp_vector(v) * lane_factors<dcon::nation_id>(t, f));
		});
	});
}

void apply_triggered_to_all_nations(sys::state& ws) {
	auto& table = ws.container.nation.modifier_values;
	int32_t const count = int32_t(ws.container.nation_size());
	for(auto const& tm : ws.national_definitions.triggered_modifiers) {
		if(!tm.modifier || !tm.trigger)
			continue;
		auto const& values = ws.container.modifier.national_values[tm.modifier];
		for(int32_t first = 0; first < count; first += ve::vector_size) {
			auto const group = ve::contiguous_tags<dcon::nation_id>(first);
			auto const holds =
				trigger::evaluate_contiguous(ws, tm.trigger, group, group, -1) & ve::lanes_below(count - first);
			if(ve::none(holds))
				continue;
			each_modifier_entry(values, table.key_count(), [&](uint32_t s, float v) {
				float* col = table.values(s) + 1;
				for(int32_t j = 0; j < ve::vector_size; ++j)
					if(holds[j])
						col[first + j] += v;
			});
		}
	}
}

// Removes the entries that expired before today: walked from the last, the last entry fills each hole.
template<typename Column, typename Id>
void expire(Column& lists, Id holder, date today) {
	auto const entries = lists.get(holder);
	uint32_t size = uint32_t(entries.size());
	for(uint32_t i = size; i-- > 0;) {
		if(entries[i].expiration && entries[i].expiration < today) {
			entries[i] = entries[size - 1];
			--size;
		}
	}
	if(size != entries.size())
		lists.resize(holder, size);
}

// ---- provincial sources ----

// A static modifier's provincial values times each land province's factor, and its national values times
// the same factor to each province's owner; a factor of 0 adds nothing. Each entry is one pass.
template<typename Factor>
void apply_scaled_province_static(sys::state& ws, dcon::modifier_id m, uint32_t land, Factor&& f) {
	if(!m)
		return;
	auto& c = ws.container;
	auto& ptable = c.province.modifier_values;
	each_modifier_entry(c.modifier.province_values[m], ptable.key_count(), [&](uint32_t s, float v) {
		float* col = ptable.values(s) + 1;
		ve::execute_serial<dcon::province_id>(land, [&](auto t) {
			auto const factor = lane_factors<dcon::province_id>(t, f);
			auto const add = ve::select(factor != ve::fp_vector(0.0f), ve::fp_vector(v) * factor, ve::fp_vector(0.0f));
			ve::store(t, col, ve::load(t, col) + add);
		});
	});
	auto& ntable = c.nation.modifier_values;
	auto const* owners = c.province_ownership.nation.values() + 1;
	each_modifier_entry(c.modifier.national_values[m], ntable.key_count(), [&](uint32_t s, float v) {
		float* col = ntable.values(s);
		ve::execute_serial<dcon::province_id>(land, [&](auto t) {
			auto const factor = lane_factors<dcon::province_id>(t, f);
			auto const share = ve::fp_vector(v) * factor;
			auto const live = factor != ve::fp_vector(0.0f); // lanes past the last province have factor 0
			// Lane by lane in province order: two provinces of one owner both add their share.
			for(int32_t j = 0; j < ve::vector_size; ++j) {
				auto const owner = owners[t.value + j];
				if(owner && live[j])
					col[owner.value] += share[j];
			}
		});
	});
}

} // namespace

void recompute_all_national_modifiers(sys::state& ws, bool full) {
	auto& c = ws.container;
	auto& table = c.nation.modifier_values;
	uint32_t const count = c.nation_size();
	auto const& d = ws.national_definitions;

	if(full) {
		for(uint32_t i = 0; i < count; ++i)
			expire(c.nation.current_modifiers, dcon::nation_id::from_index(int32_t(i)), ws.current_date);
	}
	uint32_t const slots = std::min(table.key_count(), national_mod_offset_count);
	clear_columns(table, slots, count);
	if(count == 0 || slots == 0)
		return;

	for(auto n : c.nation_range())
		apply_own_modifiers(ws, n);

	if(c.nation.active_technologies.key_count() != 0) {
		for(uint32_t i = 0; i < c.technology_size(); ++i) {
			auto const t = dcon::technology_id::from_index(int32_t(i));
			if(auto const m = c.technology.modifier[t])
				apply_to_nations_with_bit(ws, m, c.nation.active_technologies.bits(t.value), count);
		}
	}
	if(c.nation.active_inventions.key_count() != 0) {
		for(uint32_t i = 0; i < c.invention_size(); ++i) {
			auto const t = dcon::invention_id::from_index(int32_t(i));
			if(auto const m = c.invention.modifier[t])
				apply_to_nations_with_bit(ws, m, c.nation.active_inventions.bits(t.value), count);
		}
	}

	for(auto n : c.nation_range())
		apply_politics_and_war(ws, n);

	apply_scaled_static(ws, d.badboy, [&](dcon::nation_id n) { return c.nation.infamy[n]; });
	apply_scaled_static(ws, d.plurality, [&](dcon::nation_id n) { return c.nation.plurality[n]; });
	apply_scaled_static(ws, d.war_exhaustion, [&](dcon::nation_id n) { return c.nation.war_exhaustion[n]; });
	apply_scaled_static(ws, d.average_literacy, [&](dcon::nation_id n) { return literacy_factor(ws, n); });
	apply_scaled_static(ws, d.total_blockaded, [&](dcon::nation_id n) { return blockade_factor(ws, n); });
	apply_scaled_static(ws, d.total_occupation, [&](dcon::nation_id n) { return occupation_factor(ws, n); });

	for(auto n : c.nation_range())
		apply_rank_and_disarmament(ws, n);

	if(d.in_bankrupcy) {
		auto const bankrupt = [&](dcon::nation_id n) { return takes_bankruptcy_modifier(ws, n) ? 1.0f : 0.0f; };
		each_modifier_entry(c.modifier.national_values[d.in_bankrupcy], table.key_count(), [&](uint32_t s, float v) {
			masked_sweep<dcon::nation_id>(table.values(s) + 1, count, v,
				[&](auto t) { return lane_factors<dcon::nation_id>(t, bankrupt) != ve::fp_vector(0.0f); });
		});
	}

	if(full)
		apply_triggered_to_all_nations(ws);
}

void recompute_national_modifiers(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	if(!c.nation_is_valid(n))
		return;
	auto& table = c.nation.modifier_values;
	auto const& d = ws.national_definitions;
	uint32_t const slots = std::min(table.key_count(), national_mod_offset_count);
	if(slots == 0)
		return;
	for(uint32_t s = 1; s <= slots; ++s)
		table.values(s)[n.value] = 0.0f;

	apply_own_modifiers(ws, n);
	if(c.nation.active_technologies.key_count() != 0) {
		for(uint32_t i = 0; i < c.technology_size(); ++i) {
			auto const t = dcon::technology_id::from_index(int32_t(i));
			if(c.technology.modifier[t] && c.nation.active_technologies.get(n, t))
				apply_modifier_values_to_nation(ws, n, c.technology.modifier[t]);
		}
	}
	if(c.nation.active_inventions.key_count() != 0) {
		for(uint32_t i = 0; i < c.invention_size(); ++i) {
			auto const t = dcon::invention_id::from_index(int32_t(i));
			if(c.invention.modifier[t] && c.nation.active_inventions.get(n, t))
				apply_modifier_values_to_nation(ws, n, c.invention.modifier[t]);
		}
	}
	apply_politics_and_war(ws, n);

	auto scaled = [&](dcon::modifier_id m, float f) {
		if(m)
			add_national_values(ws, c.modifier.national_values[m], n, f);
	};
	scaled(d.badboy, c.nation.infamy[n]);
	scaled(d.plurality, c.nation.plurality[n]);
	scaled(d.war_exhaustion, c.nation.war_exhaustion[n]);
	scaled(d.average_literacy, literacy_factor(ws, n));
	scaled(d.total_blockaded, blockade_factor(ws, n));
	scaled(d.total_occupation, occupation_factor(ws, n));

	apply_rank_and_disarmament(ws, n);
	if(takes_bankruptcy_modifier(ws, n))
		apply_modifier_values_to_nation(ws, n, d.in_bankrupcy);

	for(auto const& tm : d.triggered_modifiers) {
		if(tm.modifier && tm.trigger && trigger::evaluate(ws, tm.trigger, n.index(), n.index(), -1))
			apply_modifier_values_to_nation(ws, n, tm.modifier);
	}
}

void recompute_all_province_modifiers(sys::state& ws, bool full) {
	auto& c = ws.container;
	auto& table = c.province.modifier_values;
	uint32_t const land = provinces::land_province_count(ws);
	auto const& d = ws.national_definitions;

	if(full) {
		for(uint32_t i = 0; i < land; ++i)
			expire(c.province.current_modifiers, dcon::province_id::from_index(int32_t(i)), ws.current_date);
	}
	uint32_t const slots = std::min(table.key_count(), provincial_mod_offset_count);
	clear_columns(table, slots, land);
	if(land == 0 || slots == 0)
		return;

	if(d.land_province) {
		each_modifier_entry(c.modifier.province_values[d.land_province], table.key_count(), [&](uint32_t s, float v) {
			masked_sweep<dcon::province_id>(table.values(s) + 1, land, v, [](auto) { return ve::vbitfield_type(true); });
		});
	}

	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		for(auto const& e : c.province.current_modifiers.get(p))
			apply_modifier_values_to_province(ws, p, dcon::modifier_id(e.mod_id));
	}
	// Terrain of every province, then climate, then continent.
	for(auto const* column : {&c.province.terrain, &c.province.climate, &c.province.continent}) {
		for(uint32_t i = 0; i < land; ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			apply_modifier_values_to_province(ws, p, (*column)[p]);
		}
	}
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		if(auto const focus = c.state_instance.owner_focus[c.province.state_membership[p]])
			apply_modifier_values_to_province(ws, p, c.national_focus.modifier[focus]);
	}
	auto const& crimes = ws.culture_definitions.crimes;
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const crime = c.province.crime[p];
		if(crime && uint32_t(crime.index()) < crimes.size())
			apply_modifier_values_to_province(ws, p, crimes[crime.index()].modifier);
	}

	auto& levels = c.province.building_level;
	if(levels.key_count() != 0) {
		for(uint32_t t = 0; t < std::min<uint32_t>(economy::max_building_types, levels.key_count()); ++t) {
			auto const key = dcon::province_building_type_key::from_index(int32_t(t));
			apply_scaled_province_static(ws, ws.economy_definitions.building_definitions[t].province_modifier, land,
				[&](dcon::province_id p) { return float(levels.get(p, key)); });
		}
	}
	float const infrastructure = ws.economy_definitions.building_definitions[0].infrastructure;
	auto const railroad = dcon::province_building_type_key::from_index(0);
	apply_scaled_province_static(ws, d.infrastructure, land, [&](dcon::province_id p) {
		return levels.key_count() != 0 ? float(levels.get(p, railroad)) * infrastructure : 0.0f;
	});
	apply_scaled_province_static(ws, d.nationalism, land,
		[&](dcon::province_id p) { return c.province.is_owner_core.get(p) ? 0.0f : c.province.nationalism[p]; });
	apply_scaled_province_static(ws, d.non_coastal, land,
		[&](dcon::province_id p) { return c.province.is_coast.get(p) ? 0.0f : 1.0f; });
	apply_scaled_province_static(ws, d.coastal, land,
		[&](dcon::province_id p) { return c.province.is_coast.get(p) ? 1.0f : 0.0f; });
	apply_scaled_province_static(ws, d.overseas, land,
		[&](dcon::province_id p) { return provinces::is_overseas(ws, p) ? 1.0f : 0.0f; });
	apply_scaled_province_static(ws, d.core, land,
		[&](dcon::province_id p) { return c.province.is_owner_core.get(p) ? 1.0f : 0.0f; });
	apply_scaled_province_static(ws, d.has_siege, land,
		[&](dcon::province_id p) { return c.province.siege_progress[p] > 0.0f ? 1.0f : 0.0f; });
	apply_scaled_province_static(ws, d.blockaded, land,
		[&](dcon::province_id p) { return c.province.is_blockaded.get(p) ? 1.0f : 0.0f; });
}

} // namespace sys
