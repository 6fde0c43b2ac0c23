// The colour rules of the map modes, one function per mode, and what they share: the two colour
// layers being filled, safe reads of keyed columns, the selection conventions and the colour names.
#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace map::rules {

// #RRGGBB as written by people to the packed form (red in the lowest byte).
constexpr uint32_t rgb(uint32_t rrggbb) noexcept {
	return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}
static_assert(rgb(0x2EF70F) == 0x0FF72E);

inline constexpr uint32_t green = rgb(0x2EF70F);
inline constexpr uint32_t red = rgb(0xF70F0F);
inline constexpr uint32_t yellow = rgb(0xE8E46F);
inline constexpr uint32_t dark_red = rgb(0xD20000);
inline constexpr uint32_t dark_green = rgb(0x006400);
inline constexpr uint32_t dark_grey = rgb(0x222222);
inline constexpr uint32_t white = rgb(0xFFFFFF);
inline constexpr uint32_t light_grey_opaque = 0xFFAAAAAAu; // #AAAAAA with the fourth byte 0xFF

// The two layers of the colour list: primary at p, secondary at width + p.
struct layers {
	uint32_t* entries = nullptr;
	uint32_t width = 0;

	void primary(dcon::province_id p, uint32_t c) const noexcept {
		entries[p.value] = c;
	}
	void secondary(dcon::province_id p, uint32_t c) const noexcept {
		entries[width + p.value] = c;
	}
	void both(dcon::province_id p, uint32_t c) const noexcept {
		entries[p.value] = c;
		entries[width + p.value] = c;
	}
	uint32_t primary_of(dcon::province_id p) const noexcept {
		return entries[p.value];
	}
};

// A keyed column's value, or a zero value for a key the column does not hold (a key count of 0
// holds none, not even the null key's row).
template<typename column, typename id_type, typename key_type>
auto keyed(column const& col, id_type id, key_type key) noexcept {
	using value_type = std::remove_cvref_t<decltype(col.get(id, key))>;
	if(key.value == 0 || key.value > col.key_count())
		return value_type{};
	return col.get(id, key);
}

// The selected province when it names a province, else the null province.
dcon::province_id selected_province(sys::state const& s) noexcept;
// The owner of the selected province; null without a selection or for an unowned province.
dcon::nation_id selected_owner(sys::state const& s) noexcept;
// The selected owner, else the local player's nation.
dcon::nation_id reference_nation(sys::state const& s) noexcept;

// Continent slots: one per continent modifier, provinces without a continent sharing slot 0.
inline uint32_t continent_slot_count(sys::state const& s) noexcept {
	return s.container.modifier_size() + 1;
}
inline uint32_t continent_slot(sys::state const& s, dcon::province_id p) noexcept {
	uint32_t const v = s.container.province.continent[p].value;
	return v < continent_slot_count(s) ? v : 0;
}

// Nation-based and categorical modes.
void political(sys::state const& s, layers const& out);
void diplomatic(sys::state const& s, layers const& out);
void region(sys::state const& s, layers const& out);
void sphere(sys::state const& s, layers const& out);
void rank(sys::state const& s, layers const& out);
void civilization_level(sys::state const& s, layers const& out);
void players(sys::state const& s, layers const& out);
void crime(sys::state const& s, layers const& out);
void state_select(sys::state const& s, layers const& out);

// Population composition modes.
void culture(sys::state const& s, layers const& out);
void religion(sys::state const& s, layers const& out);
void ideology(sys::state const& s, layers const& out);
void issues(sys::state const& s, layers const& out);
void pop_types(sys::state const& s, layers const& out);
void party_loyalty(sys::state const& s, layers const& out);

// Gradient modes; `m` picks among those that share one form.
void continent_relative(sys::state const& s, uint8_t m, layers const& out);
void population_density(sys::state const& s, layers const& out);
void rebels(sys::state const& s, layers const& out);
void population_change(sys::state const& s, layers const& out);
void bounded_ratio(sys::state const& s, uint8_t m, layers const& out);
void rgo_output(sys::state const& s, layers const& out);
void employment(sys::state const& s, layers const& out);
void factory_workers(sys::state const& s, layers const& out);
void factories(sys::state const& s, layers const& out);
void migration(sys::state& s, layers const& out);

// Building, colonial and military modes.
void infrastructure(sys::state const& s, layers const& out);
void forts(sys::state const& s, layers const& out);
void naval_bases(sys::state const& s, layers const& out);
void recruitment(sys::state const& s, layers const& out);
void national_focus(sys::state const& s, layers const& out);
void colonial(sys::state const& s, layers const& out);
void rally_points(sys::state const& s, layers const& out);

} // namespace map::rules
