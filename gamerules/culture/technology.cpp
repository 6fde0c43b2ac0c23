// Technologies and inventions: what holding one adds to a nation, taking it away again, the cost of
// a technology and the daily completion of research.
//
// Apply and remove touch only the columns the technology or invention names, in one fixed order, so
// that removing right after applying gives back every integer and bit (floats up to rounding).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/culture/technology_common.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/modifiers/modifier_records.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"
#include "queries/nation_queries.hpp"

namespace culture {

namespace {

// The sign of a change: apply adds, remove subtracts.
enum class direction : int8_t { add = 1, subtract = -1 };

float signed_amount(direction d, float amount) noexcept {
	return d == direction::add ? amount : -amount;
}

// The amount is a fraction and the stored plurality a percentage held between 0 and 100: an amount
// of 0.05 moves it by 5 points, and 98 with that added stops at 100.
void change_plurality(sys::state& s, dcon::nation_id n, float amount, direction d) {
	float& plurality = s.container.nation.plurality[n];
	plurality = std::clamp(plurality + signed_amount(d, 100.0f * amount), 0.0f, 100.0f);
}

// The national values of the modifier, added or subtracted entry by entry in list order.
void change_national_values(sys::state& s, dcon::nation_id n, dcon::modifier_id m, direction d) {
	// A technology or invention may carry no modifier; the null id must not reach the lookup of
	// the value list.
	if(m)
		sys::add_national_values(s, s.container.modifier.national_values[m], n, signed_amount(d, 1.0f));
}

// One level more (or less) of each flagged building type; a level never wraps below 0.
template<typename Flags, typename Source>
void change_building_levels(sys::state& s, dcon::nation_id n, Flags const& flags, Source source, direction d) {
	auto& levels = s.container.nation.max_building_level;
	uint32_t const types = detail::building_type_keys(s);
	for(uint32_t b = 0; b < types; ++b) {
		auto const key = dcon::province_building_type_key::from_index(int32_t(b));
		if(!flags.get(source, key))
			continue;
		// The reference points into the nation's column, so the assignments below write the stored
		// level directly.
		uint8_t& level = levels.get(n, key);
		if(d == direction::add)
			level = uint8_t(level + 1);
		else if(level > 0)
			level = uint8_t(level - 1);
	}
}

// Sets (apply) or clears (remove) n's activation bit of every key flagged for the source.
template<typename Key, typename Flags, typename Column, typename Source>
void change_activation(Flags const& flags, Column& column, uint32_t keys, dcon::nation_id n, Source source,
	direction d) {
	// The bit keeps no count of its sources: subtracting clears it even where another technology
	// or invention the nation holds flags the same key. Keys that are not flagged keep their bit
	// either way.
	for(uint32_t k = 0; k < keys; ++k) {
		auto const key = Key::from_index(int32_t(k));
		if(flags.get(source, key))
			column.set(n, key, d == direction::add);
	}
}

// Each entry's amount into the nation's value of its commodity, in list order.
template<typename Table>
void change_goods(Table& table, dcon::nation_id n, std::span<sys::commodity_modifier const> list, direction d) {
	// Types count from 1 here, with 0 for an entry that names no commodity. The test drops those
	// and any type beyond the table's width before the table is indexed.
	for(auto const& e : list)
		if(e.type != 0 && e.type <= table.key_count())
			table.values(e.type)[n.value] += signed_amount(d, e.amount);
}

// Unlike in the goods lists, type 0 here means every rebel type. A list with 0.10 for type 0 and
// 0.05 for type 3 therefore adds 0.15 to type 3 and 0.10 to each other type.
void change_rebel_org(sys::state& s, dcon::nation_id n, std::span<sys::rebel_org_modifier const> list, direction d) {
	auto& table = s.container.nation.rebel_org_modifier;
	// Both the loop over all types and the test of a single one stay within this bound, so a table
	// narrower than the number of rebel types is not overrun.
	uint32_t const types = std::min(s.container.rebel_type_size(), table.key_count());
	for(auto const& e : list) {
		float const amount = signed_amount(d, e.amount);
		if(e.type == 0) {
			for(uint32_t k = 1; k <= types; ++k)
				table.values(k)[n.value] += amount;
		} else if(e.type <= types) {
			table.values(e.type)[n.value] += amount;
		}
	}
}

// One entry can change many rows: an entry for the army or navy base type is spread over the land
// or naval types from index 2 on, any other entry changes its own type alone. Adding and
// subtracting visit the same rows, so one undoes the other.
void change_unit_stats(sys::state& s, dcon::nation_id n, std::span<sys::unit_modifier const> list, direction d) {
	auto& stats = s.container.nation.unit_stats;
	for(auto const& e : list)
		detail::each_target_unit_type(s, e.type, [&](dcon::unit_type_id type) {
			if(d == direction::add)
				military::add_stats(stats.get(n, type), e);
			else
				military::subtract_stats(stats.get(n, type), e);
		});
}

// Shared body of apply and remove. It does not look at the old bit, so a second call in the same
// direction changes the amounts again while the bit stays as it is; callers must test for
// possession first.
void change_technology(sys::state& s, dcon::nation_id n, dcon::technology_id t, direction d) {
	auto& c = s.container;
	c.nation.active_technologies.set(n, t, d == direction::add);
	change_national_values(s, n, c.technology.modifier[t], d);
	change_plurality(s, n, c.technology.plurality[t], d);
	change_building_levels(s, n, c.technology.increase_building, t, d);
	int32_t const points = d == direction::add ? c.technology.colonial_points[t] : -c.technology.colonial_points[t];
	// The sum is formed in 32 bits and narrowed when stored, so the running total has to stay
	// within the range of a signed 16-bit value.
	c.nation.permanent_colonial_points[n] = int16_t(c.nation.permanent_colonial_points[n] + points);
	change_activation<dcon::factory_type_id>(c.technology.activate_building, c.nation.active_building, detail::factory_type_keys(s), n, t, d);
	change_activation<dcon::unit_type_id>(c.technology.activate_unit, c.nation.active_unit, detail::unit_type_keys(s), n, t, d);
	change_goods(c.nation.rgo_goods_output, n, c.technology.rgo_goods_output.get(t), d);
	change_goods(c.nation.factory_goods_output, n, c.technology.factory_goods_output.get(t), d);
	change_goods(c.nation.rgo_size, n, c.technology.rgo_size.get(t), d);
	change_unit_stats(s, n, c.technology.modified_units.get(t), d);
}

// `holders`: the existing nations that hold the invention once n's bit is changed, where the caller
// counts them; otherwise they are counted here.
void change_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i, direction d,
	std::optional<uint32_t> holders = std::nullopt) {
	auto& c = s.container;
	bool const add = d == direction::add;
	// This has to come before the prestige step at the end, which counts holders by this bit and
	// relies on it being changed already.
	c.nation.active_inventions.set(n, i, add);
	change_national_values(s, n, c.invention.modifier[i], d);
	change_building_levels(s, n, c.invention.increase_building, i, d);
	int32_t const points = add ? c.invention.colonial_points[i] : -c.invention.colonial_points[i];
	c.nation.permanent_colonial_points[n] = int16_t(c.nation.permanent_colonial_points[n] + points);
	// The two gas bits are touched only by an invention that enables them; setting them
	// unconditionally would let any other invention clear them on removal.
	if(c.invention.enable_gas_attack.get(i))
		c.nation.has_gas_attack.set(n, add);
	if(c.invention.enable_gas_defense.get(i))
		c.nation.has_gas_defense.set(n, add);
	change_plurality(s, n, c.invention.plurality[i], d);
	change_activation<dcon::factory_type_id>(c.invention.activate_building, c.nation.active_building, detail::factory_type_keys(s), n, i, d);
	change_activation<dcon::unit_type_id>(c.invention.activate_unit, c.nation.active_unit, detail::unit_type_keys(s), n, i, d);
	change_activation<dcon::crime_id>(c.invention.activate_crime, c.nation.active_crime, detail::crime_keys(s), n, i, d);
	change_goods(c.nation.rgo_goods_output, n, c.invention.rgo_goods_output.get(i), d);
	change_goods(c.nation.rgo_size, n, c.invention.rgo_size.get(i), d);
	change_goods(c.nation.factory_goods_output, n, c.invention.factory_goods_output.get(i), d);
	change_goods(c.nation.factory_goods_throughput, n, c.invention.factory_goods_throughput.get(i), d);
	change_rebel_org(s, n, c.invention.rebel_org.get(i), d);
	change_unit_stats(s, n, c.invention.modified_units.get(i), d);

	float const shared = c.invention.shared_prestige[i];
	// The test also spares the walk over all nations for the inventions that share no prestige.
	if(shared > 0.0f) {
		// The holders counted after the bit changed: the new holder counts, the one giving it up not.
		uint32_t const count = holders ? *holders : invention_holders(s, i);
		// With 12 to share, the first holder gains 12, the second 6 and the third 4; earlier
		// holders keep what they got. When one of three gives it up, two are counted after the
		// change and the added 1 makes the divisor 3 again, so 4 is passed as the loss. On adding,
		// the count includes n and so is at least 1, which keeps the division valid.
		if(add)
			nations::adjust_prestige(s, n, shared / float(count));
		else
			nations::adjust_prestige(s, n, -(shared / float(count + 1)));
	}
}

} // namespace

bool research_bonus_slot(tech_category category, sys::national_mod_offsets& slot) noexcept {
	using o = sys::national_mod_offsets;
	switch(category) {
	case tech_category::army: slot = o::army_tech_research_bonus; return true;
	case tech_category::navy: slot = o::navy_tech_research_bonus; return true;
	case tech_category::commerce: slot = o::commerce_tech_research_bonus; return true;
	case tech_category::culture: slot = o::culture_tech_research_bonus; return true;
	case tech_category::industry: slot = o::industry_tech_research_bonus; return true;
	case tech_category::military_theory: slot = o::military_theory_tech_research_bonus; return true;
	case tech_category::population: slot = o::population_tech_research_bonus; return true;
	case tech_category::diplomacy: slot = o::diplomacy_tech_research_bonus; return true;
	case tech_category::flavor: slot = o::flavor_tech_research_bonus; return true;
	// The slot is left as the caller set it, so it may be used only after a true result.
	default: return false;
	}
}

void apply_technology(sys::state& s, dcon::nation_id n, dcon::technology_id t) {
	change_technology(s, n, t, direction::add);
}
void remove_technology(sys::state& s, dcon::nation_id n, dcon::technology_id t) {
	change_technology(s, n, t, direction::subtract);
}
void apply_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i) {
	change_invention(s, n, i, direction::add);
}
// The count is used as a divisor when the invention shares prestige, so it must already include n
// and never be 0.
void apply_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i, uint32_t holders) {
	change_invention(s, n, i, direction::add, holders);
}
uint32_t invention_holders(sys::state const& s, dcon::invention_id i) {
	auto const& c = s.container;
	uint32_t count = 0;
	// Slots that are not valid nations are passed over, so a bit still set in one does not shrink
	// the share of the others.
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && c.nation.active_inventions.get(n, i))
			++count;
	return count;
}
// Possession is not tested: for a nation without the invention the amounts would still be
// subtracted, so callers check the bit first.
void remove_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i) {
	change_invention(s, n, i, direction::subtract);
}

// Multiplies the base cost by the vassal, bonus and age factors. With a cost of 1000, no overlord,
// a research bonus of 0.25 and a date half of tech_year_span after the technology's year, the
// result is 1000 * 1 * 0.8 * 0.5 = 400.
float effective_technology_cost(sys::state const& s, int32_t year, dcon::nation_id n, dcon::technology_id t) {
	auto const& c = s.container;
	float const base = float(c.technology.cost[t]);
	// The vassal factor applies only while the overlord itself holds the technology; a nation
	// without an overlord, or with one that lacks it, pays the plain cost.
	auto const overlord = c.overlord.ruler[n];
	float const vassal_factor =
		overlord && c.nation.active_technologies.get(overlord, t) ? s.defines.tech_factor_vassal : 1.0f;
	// Stays 1, meaning no bonus, when the folder index is out of range or its category has no
	// research value.
	float g = 1.0f;
	uint8_t const folder = c.technology.folder_index[t];
	auto const& folders = s.culture_definitions.tech_folders;
	sys::national_mod_offsets slot{};
	if(folder < folders.size() && research_bonus_slot(folders[folder].category, slot))
		g = 1.0f + nations::national_modifier(s, n, slot);
	// Before the technology's year the age is negative and is raised to 0, so research ahead of
	// time costs the full amount. After one whole span the factor reaches 0, and beyond that it
	// turns negative.
	float const age = float(year - int32_t(c.technology.year[t])) / s.defines.tech_year_span;
	float const age_factor = 1.0f - std::max(age, 0.0f);
	return base * vassal_factor * (1.0f / g) * age_factor;
}

void update_research(sys::state& s, uint32_t year) {
	auto& c = s.container;
	for(auto n : c.nation_range()) {
		if(!c.nation_is_valid(n) || c.nation.owned_province_count[n] == 0)
			continue;
		auto const t = c.nation.current_research[n];
		if(!t)
			continue;
		// The technology may have been gained by another route while it was selected. Dropping the
		// choice here costs no points and keeps its effects from being added twice.
		if(c.nation.active_technologies.get(n, t)) {
			c.nation.current_research[n] = dcon::technology_id{};
			continue;
		}
		float const cost = effective_technology_cost(s, int32_t(year), n, t);
		// Points above the cost carry over: 1000 points against a cost of 400 leave 600. At most
		// one technology is completed per nation and call, since the choice is cleared afterwards.
		if(c.nation.research_points[n] >= cost) {
			// A cost below 0 (long after the technology's year) completes it without crediting points.
			c.nation.research_points[n] -= std::max(cost, 0.0f);
			apply_technology(s, n, t);
			// Its body names the technology and tells what it does, read when shown.
			notification::post(s, notification::message_type::tech, "msg_tech_title",
				[t](sys::state& st, text::layout_base& w) {
					// The technology is captured by value because the nation's current research is
					// cleared just below, before the text is built.
					text::add_line_with_variable(st, w, "msg_tech_1", text::variable::x, st.container.technology.name[t]);
					if(auto const describe = st.message_describers.technology)
						describe(st, w, t);
				},
				n);
			// With the choice empty, the following days skip this nation until a new technology is
			// selected.
			c.nation.current_research[n] = dcon::technology_id{};
		}
	}
}

} // namespace culture
