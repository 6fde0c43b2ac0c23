// Gradient map modes: a number per province between two end colours, relative to the largest value
// of its continent or of a nation, or a ratio that is bounded already.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gamerules/economy/production.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_modes/mode_colors.hpp"
#include "mapview/map_modes/mode_rules.hpp"
#include "queries/demographics.hpp"

namespace map::rules {

namespace {

dcon::nation_id owner_of(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_ownership.nation[p];
}
// A null filter lets every province through, so the modes need no separate path for "no nation
// selected".
bool passes(sys::state const& s, dcon::nation_id filter, dcon::province_id p) noexcept {
	return !filter || owner_of(s, p) == filter;
}
float demographic(sys::state const& s, dcon::province_id p, int32_t row) noexcept {
	return keyed(s.container.province.demographics, p, demographics::key(row));
}
float population_of(sys::state const& s, dcon::province_id p, dcon::pop_type_id t) noexcept {
	// A missing type, or one beyond the pop types, counts as no population.
	if(!t || uint32_t(t.index()) >= s.container.pop_type_size())
		return 0.0f;
	return keyed(s.container.province.demographics, p, demographics::to_key(s, t));
}
// A larger value replaces; a value that is not a number never does.
void keep_larger(float& held, float v) noexcept {
	if(v > held)
		held = v;
}
void keep_smaller(float& held, float v) noexcept {
	if(v < held)
		held = v;
}

template<typename member>
float pop_sum(sys::state const& s, dcon::province_id p, member&& value) noexcept {
	// A plain sum over the pops, not weighted by their size; a province without pops gives 0.
	float sum = 0.0f;
	for(auto pop : s.container.pop_location_of_province(p))
		sum += value(pop);
	return sum;
}

} // namespace

void continent_relative(sys::state const& s, uint8_t m, layers const& out) {
	auto const& c = s.container;
	auto const filter = selected_owner(s);
	// Picks the number that stands for a province in this mode. The default covers mobilization.
	auto const value = [&](dcon::province_id p) -> float {
		switch(mode(m)) {
		case mode::income:
			return pop_sum(s, p, [&](dcon::pop_id x) { return c.pop.savings[x]; });
		case mode::life_needs:
			return pop_sum(s, p, [&](dcon::pop_id x) { return c.pop.life_needs_satisfaction[x]; });
		case mode::everyday_needs:
			return pop_sum(s, p, [&](dcon::pop_id x) { return c.pop.everyday_needs_satisfaction[x]; });
		case mode::luxury_needs:
			return pop_sum(s, p, [&](dcon::pop_id x) { return c.pop.luxury_needs_satisfaction[x]; });
		case mode::officers:
			return population_of(s, p, s.culture_definitions.officers);
		case mode::life_rating:
			return float(c.province.life_rating[p]);
		default:
			return float(military::regiments_max_possible_from_province(s, p));
		}
	};
	// Indexed by the id's raw value, which is one more than its index; hence the extra entry.
	std::vector<float> values(size_t(c.province_size()) + 1, 0.0f);
	std::vector<float> largest(continent_slot_count(s), 0.0f);
	for(auto p : c.province_range()) {
		// With a nation selected, only its provinces enter the maxima, so each is compared with
		// that nation's best on the same continent.
		if(!passes(s, filter, p))
			continue;
		// Kept for the second pass, since the maxima are complete only after all provinces have
		// been seen and the value can be costly to sum again.
		values[p.value] = value(p);
		keep_larger(largest[continent_slot(s, p)], values[p.value]);
	}
	for(auto p : c.province_range()) {
		if(!passes(s, filter, p))
			continue;
		float const v = values[p.value];
		// Provinces that can raise no regiments stay uncoloured in the mobilization mode.
		if(mode(m) == mode::mobilization && v == 0.0f)
			continue;
		// The factor runs backwards: the largest value of a continent gives 0, and 30 against a
		// largest of 120 gives 0.75.
		out.both(p, lerp_packed_color(1.0f - v / largest[continent_slot(s, p)], dark_red, dark_green));
	}
}

void population_density(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	// With a nation selected, its provinces share one maximum across all continents and the rest
	// of the map turns grey.
	if(auto const o = selected_owner(s)) {
		float largest = 0.0f;
		for(auto p : c.province_ownership_of_nation(o))
			keep_larger(largest, demographic(s, p, demographics::total));
		for(auto p : c.province_range()) {
			if(owner_of(s, p) == o)
				out.both(p, lerp_packed_color(demographic(s, p, demographics::total) / largest, dark_red, dark_green));
			else
				out.both(p, light_grey_opaque);
		}
		return;
	}
	// Without a selection each continent has its own maximum: 50000 people where the largest
	// province holds 200000 gives 0.25.
	std::vector<float> largest(continent_slot_count(s), 0.0f);
	for(auto p : c.province_range())
		keep_larger(largest[continent_slot(s, p)], demographic(s, p, demographics::total));
	for(auto p : c.province_range())
		out.both(p, lerp_packed_color(demographic(s, p, demographics::total) / largest[continent_slot(s, p)], dark_red, dark_green));
}

void rebels(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const filter = selected_owner(s);
	std::vector<float> totals(size_t(c.province_size()) + 1, 0.0f);
	for(auto f : c.rebel_faction_range()) {
		// The selection works on the nation a faction rises within, so rebels of factions
		// elsewhere are not summed.
		if(filter && c.rebellion_within.ruler[f] != filter)
			continue;
		for(auto pop : c.pop_rebellion_membership_of_rebel_faction(f)) {
			auto const p = c.pop_location.province[pop];
			// Pops without a valid province are left out, which keeps the index within totals.
			if(p && uint32_t(p.index()) < c.province_size())
				totals[p.value] += c.pop.size[pop];
		}
	}
	std::vector<float> largest(continent_slot_count(s), 0.0f);
	for(auto p : c.province_range())
		if(totals[p.value] != 0.0f)
			keep_larger(largest[continent_slot(s, p)], totals[p.value]);
	for(auto p : c.province_range()) {
		if(!passes(s, filter, p))
			continue;
		float const total = totals[p.value];
		// No rebels gets a flat colour of its own, apart from the low end of the gradient.
		if(total == 0.0f) {
			out.both(p, rgb(0xDDDDDD));
			continue;
		}
		float const m = largest[continent_slot(s, p)];
		out.both(p, lerp_packed_color(m > 0.0f ? total / m : 0.0f, red, green));
	}
}

void population_change(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const filter = selected_owner(s);
	std::vector<float> values(size_t(c.province_size()) + 1, 0.0f);
	std::vector<float> largest(continent_slot_count(s), 0.0f);
	// Both bounds start at 0, so largest holds only growth and smallest only decline, and a
	// continent may have one of them without the other.
	std::vector<float> smallest(continent_slot_count(s), 0.0f);
	for(auto p : c.province_range()) {
		if(!passes(s, filter, p))
			continue;
		float const v = demographics::get_monthly_pop_increase_of_province(s, p);
		values[p.value] = v;
		keep_larger(largest[continent_slot(s, p)], v);
		keep_smaller(smallest[continent_slot(s, p)], v);
	}
	for(auto p : c.province_range()) {
		if(!passes(s, filter, p))
			continue;
		float const v = values[p.value];
		uint32_t const slot = continent_slot(s, p);
		// Growth and decline are scaled apart. For decline both numbers are negative, so the ratio
		// is positive: -20 against a smallest of -80 gives 0.25. The explicit test for 0 leaves a
		// value that is not a number uncoloured.
		if(v > 0.0f)
			out.both(p, lerp_packed_color(v / largest[slot], green, yellow));
		else if(v < 0.0f)
			out.both(p, lerp_packed_color(v / smallest[slot], red, yellow));
		else if(v == 0.0f)
			out.both(p, yellow);
	}
}

void bounded_ratio(sys::state const& s, uint8_t m, layers const& out) {
	auto const& c = s.container;
	auto const reference = reference_nation(s);
	auto const filter = selected_owner(s);
	for(auto p : c.province_range()) {
		auto const owner = owner_of(s, p);
		auto const state = c.province.state_membership[p];
		switch(mode(m)) {
		case mode::administration:
			// With a reference nation, only its own provinces are shown; without one, every
			// province in a state is. Leaving the switch early means the province is not written.
			if((reference && owner != reference) || !state)
				break;
			out.both(p, lerp_packed_color(provinces::state_admin_efficiency(s, state), green, red));
			break;
		case mode::supply: {
			float const limit = float(military::supply_limit_in_province(s, owner, p));
			// Limits of 50 and above look the same: 80 is cut to 50 and gives 1, while 20 gives
			// 0.4.
			out.both(p, lerp_packed_color(std::min(limit, 50.0f) / 50.0f, green, red));
			break;
		}
		case mode::relations: {
			if(!owner)
				break;
			// The reference nation has no relation with itself to look up, so it gets a fixed
			// colour.
			if(owner == reference) {
				out.both(p, rgb(0x426AE3));
				break;
			}
			auto const rel = reference ? c.find_diplomatic_relation(owner, reference) : dcon::diplomatic_relation_id{};
			// Nations without a relation record count as 0, the middle of the range. The shift
			// maps -200 to 0, 0 to 0.5 and 100 to 0.75.
			float const value = rel ? c.diplomatic_relation.value[rel] : 0.0f;
			out.both(p, lerp_packed_color((value + 200.0f) / 400.0f, green, red));
			break;
		}
		case mode::crisis:
			if(!owner || !state)
				break;
			out.both(p, lerp_packed_color(c.state_instance.flashpoint_tension[state] / 100.0f, red, green));
			break;
		case mode::consciousness:
			// The demographic row is a sum over people, so dividing by the total gives the
			// average. A sum of 30000 over 10000 people is 3, and the factor is 1 - 0.3 = 0.7.
			if(passes(s, filter, p))
				out.both(p, lerp_packed_color(1.0f - 0.1f * demographic(s, p, demographics::consciousness) /
					demographic(s, p, demographics::total), green, red));
			break;
		case mode::militancy:
			if(passes(s, filter, p)) {
				float const total = demographic(s, p, demographics::total);
				// An empty province counts as 0 militancy, which avoids dividing 0 by 0. An
				// average of 2.5 then gives a factor of 0.25.
				float const mil = total != 0.0f ? demographic(s, p, demographics::militancy) / total : 0.0f;
				out.both(p, lerp_packed_color(mil / 10.0f, red, green));
			}
			break;
		default: // literacy
			if(passes(s, filter, p))
				out.both(p, lerp_packed_color(demographic(s, p, demographics::literacy) / demographic(s, p, demographics::total),
					green, red));
			break;
		}
	}
}

void rgo_output(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const sel = selected_province(s);
	// Without a selected province the mode shows which good each province produces, in the good's
	// own colour, with 0 where there is none.
	if(!sel) {
		for(auto p : c.province_range()) {
			auto const g = c.province.rgo[p];
			out.both(p, g && uint32_t(g.index()) < c.commodity_size() ? c.commodity.color[g] : 0u);
		}
		return;
	}
	auto const g = c.province.rgo[sel];
	// A selected province without a valid good leaves the map as it is.
	if(!g || uint32_t(g.index()) >= c.commodity_size())
		return;
	auto const& production = c.province.rgo_actual_production_per_good;
	float largest = 0.0f;
	// The maximum is taken over the whole world, not per continent, and for the selected
	// province's good alone. An output of 3 against a largest of 12 gives 0.25.
	for(auto p : c.province_range())
		keep_larger(largest, keyed(production, p, g));
	for(auto p : c.province_range())
		out.both(p, lerp_packed_color(keyed(production, p, g) / largest, green, red));
}

void employment(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const filter = selected_owner(s);
	auto const primary_type = s.culture_definitions.primary_factory_worker;
	auto const secondary_type = s.culture_definitions.secondary_factory_worker;
	for(auto p : c.province_range()) {
		if(!passes(s, filter, p))
			continue;
		float size[2] = {0.0f, 0.0f};
		float employed[2] = {0.0f, 0.0f};
		for(auto pop : c.pop_location_of_province(p)) {
			auto const t = c.pop.poptype[pop];
			// Primary workers go to slot 0 and secondary ones to slot 1; other pops are skipped.
			// Testing t first keeps a pop without a type from matching a worker type that is not
			// defined.
			int32_t const layer = t && t == primary_type ? 0 : (t && t == secondary_type ? 1 : -1);
			if(layer < 0)
				continue;
			size[layer] += c.pop.size[pop];
			employed[layer] += c.pop.employment[pop];
		}
		// Each layer is written only if the province has workers of that type, which also rules
		// out a division by 0. 300 employed out of 400 gives 0.75.
		if(size[0] > 0.0f)
			out.primary(p, lerp_packed_color(employed[0] / size[0], green, red));
		if(size[1] > 0.0f)
			out.secondary(p, lerp_packed_color(employed[1] / size[1], green, red));
	}
}

void factory_workers(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const filter = selected_owner(s);
	float const target = s.economy_definitions.craftsmen_fraction;
	for(auto p : c.province_range()) {
		if(!passes(s, filter, p))
			continue;
		float const primary = population_of(s, p, s.culture_definitions.primary_factory_worker);
		float const secondary = population_of(s, p, s.culture_definitions.secondary_factory_worker);
		// If either worker type is missing the share is 0, even where the primary type is the one
		// present.
		float const share = primary != 0.0f && secondary != 0.0f ? primary / (primary + secondary) : 0.0f;
		// Falling short of the target lowers the factor and passing it changes nothing: with a
		// target of 0.8, a share of 0.5 gives 0.7, and 0.9 gives 1.1, cut to 1.
		float const t = std::min(1.0f - (target - share), 1.0f);
		out.both(p, lerp_packed_color(t, green, red));
	}
}

void factories(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const filter = selected_owner(s);
	// Starting at 1 keeps the divisions below defined when no state has a factory.
	int32_t most = 1;
	int32_t most_built = 1;
	for(auto si : c.state_instance_range()) {
		if(filter && c.state_ownership.nation[si] != filter)
			continue;
		most = std::max(most, economy::state_factory_count(s, si));
		most_built = std::max(most_built, economy::state_built_factory_count(s, si));
	}
	for(auto si : c.state_instance_range()) {
		int32_t const all = economy::state_factory_count(s, si);
		if(all <= 0)
			continue;
		int32_t const built = economy::state_built_factory_count(s, si);
		auto const owner = c.state_ownership.nation[si];
		// A state definition can be divided among several owners, so its provinces are narrowed to
		// those held by the owner of this state instance.
		for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[si])) {
			if(owner_of(s, p) != owner || (filter && owner != filter))
				continue;
			// The secondary layer shows the full count and the primary one the built count, each
			// against its own maximum. A state with factories but none built writes the secondary
			// layer alone.
			out.secondary(p, lerp_packed_color(float(all) / float(most), green, red));
			if(built > 0)
				out.primary(p, lerp_packed_color(float(built) / float(most_built), green, red));
		}
	}
}

void migration(sys::state& s, layers const& out) {
	auto const& c = s.container;
	if(auto const o = selected_owner(s)) {
		// Both ends start at 0, so 0 lies within the range even if all provinces gain or all lose.
		float hi = 0.0f;
		float lo = 0.0f;
		for(auto p : c.province_ownership_of_nation(o)) {
			keep_larger(hi, c.province.daily_net_migration[p]);
			keep_smaller(lo, c.province.daily_net_migration[p]);
		}
		// Nothing to tell apart when no province differs from 0, and hi - lo would be a division
		// by 0. Otherwise lo = -20 and hi = 60 place a province with 0 at 0.25.
		if(!(hi > lo))
			return;
		for(auto p : c.province_ownership_of_nation(o))
			out.both(p, lerp_packed_color((c.province.daily_net_migration[p] - lo) / (hi - lo), green, red));
		return;
	}
	// Per-nation sums, kept for the completed day and the loaded game they were computed for.
	auto& view = s.map_view;
	size_t const nations = size_t(c.nation_size()) + 1;
	uint32_t const load = s.load_generation.load(std::memory_order_relaxed);
	// The sums are reused until the date, the loaded game or the number of nations changes.
	// Keeping them in s.map_view is why this mode takes a state it can change.
	if(view.migration_sums_date != s.ui_date.value || view.migration_sums_load != load ||
		view.migration_sums.size() != 2 * nations) {
		auto& sums = view.migration_sums;
		// One array holds both halves: inflow for all nations first, then outflow, each indexed by
		// the raw nation id.
		sums.assign(2 * nations, 0.0f);
		float* const inflow = sums.data();
		float* const outflow = sums.data() + nations;
		for(auto p : c.province_range()) {
			auto const o = owner_of(s, p);
			float const v = c.province.daily_net_immigration[p];
			// A single infinite or undefined value would spoil its nation's sum and, through the
			// maxima, the scale for all others.
			if(!o || !std::isfinite(v))
				continue;
			if(v > 0.0f)
				inflow[o.value] += v;
			else
				outflow[o.value] += v;
		}
		// Starting at 1 and -1 avoids a division by 0 and leaves small sums small: if the largest
		// inflow is 0.5, it stays 0.5 instead of becoming 1.
		float largest = 1.0f;
		float smallest = -1.0f;
		for(size_t n = 0; n < nations; ++n) {
			largest = std::max(largest, inflow[n]);
			smallest = std::min(smallest, outflow[n]);
		}
		// Afterwards both halves lie between 0 and 1. Outflow turns positive because both numbers
		// are negative: -30 / -120 = 0.25.
		for(size_t n = 0; n < nations; ++n) {
			if(inflow[n] != 0.0f)
				inflow[n] /= largest;
			if(outflow[n] != 0.0f)
				outflow[n] /= smallest;
		}
		// The date and load number are stored with the finished sums, so the next call can tell
		// that they still hold.
		view.migration_sums_date = s.ui_date.value;
		view.migration_sums_load = load;
	}
	// Taken after the refill, because assign may have moved the array.
	float const* const inflow = view.migration_sums.data();
	float const* const outflow = view.migration_sums.data() + nations;
	for(auto p : c.province_range()) {
		auto const o = owner_of(s, p);
		if(!o)
			continue;
		float const in = inflow[o.value];
		float const away = outflow[o.value];
		uint32_t const gain = lerp_packed_color(in, rgb(0x0FFF0F), rgb(0x0F400F));
		uint32_t const loss = lerp_packed_color(away, rgb(0xFF0F0F), rgb(0x400F0F));
		// A nation with both flows shows its gain on the primary layer and its loss on the
		// secondary. With one flow, that colour fills both layers, and with none the province is
		// not written.
		if(in != 0.0f) {
			out.primary(p, gain);
			out.secondary(p, away != 0.0f ? loss : gain);
		} else if(away != 0.0f) {
			out.both(p, loss);
		}
	}
}

} // namespace map::rules
