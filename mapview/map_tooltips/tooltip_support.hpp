// Small readers and writers the map's tooltip lines share. Internal to mapview/map_tooltips.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "gamerules/narrowing.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/province_kinds.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace map::tooltip {

// The integer part of a shown figure, saturated; not a number shows 0.
[[nodiscard]] inline int64_t whole(float v) noexcept {
	return narrowing::saturate(v, INT64_MIN, INT64_MAX);
}
[[nodiscard]] inline int32_t whole32(float v) noexcept {
	return narrowing::to_int32(v);
}
// Descending order for floats with every NaN after every number (a strict weak order).
[[nodiscard]] inline bool larger_first(float a, float b) noexcept {
	if(std::isnan(a))
		return false;
	if(std::isnan(b))
		return true;
	return a > b;
}
// a / b, 0 when b is 0 or the quotient is not a number.
[[nodiscard]] inline float share(float a, float b) noexcept {
	if(b == 0.0f)
		return 0.0f;
	float const q = a / b;
	return std::isfinite(q) ? q : 0.0f;
}

[[nodiscard]] inline dcon::national_identity_id identity_of(sys::state const& s, dcon::nation_id n) noexcept {
	if(!n)
		return {};
	auto const h = s.container.identity_holder_of_nation(n);
	return h ? dcon::national_identity_id(h.value) : dcon::national_identity_id{};
}
[[nodiscard]] inline dcon::nation_id owner_of(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_ownership.nation[p];
}
[[nodiscard]] inline dcon::nation_id controller_of(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_control.nation[p];
}
// A nation id that names a living nation.
[[nodiscard]] inline bool valid_nation(sys::state const& s, dcon::nation_id n) noexcept {
	return n && uint32_t(n.index()) < s.container.nation_size() && s.container.nation_is_valid(n) &&
		s.container.province_ownership_of_nation(n).size() > 0;
}
// The three letters of an identity's tag; empty for no identity.
[[nodiscard]] inline std::string tag_of(sys::state const& s, dcon::national_identity_id i) {
	if(!i)
		return {};
	uint32_t const v = s.container.national_identity.identifying_int[i];
	std::string t;
	for(int shift : {16, 8, 0})
		if(char const c = char((v >> shift) & 0xFF); c != 0)
			t.push_back(c);
	return t;
}

// Demographic sums, 0 for a key the table does not hold.
[[nodiscard]] inline float province_value(sys::state const& s, dcon::province_id p, dcon::demographic_key_key k) noexcept {
	auto const& d = s.container.province.demographics;
	return p && k.value <= d.key_count() ? d.get(p, k) : 0.0f;
}
[[nodiscard]] inline float province_value(sys::state const& s, dcon::province_id p, int32_t row) noexcept {
	return province_value(s, p, demographics::key(row));
}
[[nodiscard]] inline float nation_value(sys::state const& s, dcon::nation_id n, int32_t row) noexcept {
	auto const& d = s.container.nation.demographics;
	auto const k = demographics::key(row);
	return n && k.value <= d.key_count() ? d.get(n, k) : 0.0f;
}
[[nodiscard]] inline uint8_t building_level(sys::state const& s, dcon::province_id p, economy::province_building_type t) noexcept {
	auto const& b = s.container.province.building_level;
	auto const k = dcon::province_building_type_key(uint8_t(t));
	return p && k.value <= b.key_count() ? b.get(p, k) : uint8_t(0);
}
[[nodiscard]] inline uint8_t max_building_level(sys::state const& s, dcon::nation_id n, economy::province_building_type t) noexcept {
	auto const& b = s.container.nation.max_building_level;
	auto const k = dcon::province_building_type_key(uint8_t(t));
	return n && k.value <= b.key_count() ? b.get(n, k) : uint8_t(0);
}
// The crime record a province's crime value names; null past the table (a damaged save).
[[nodiscard]] inline culture::crime_info const* crime_of(sys::state const& s, dcon::province_id p) noexcept {
	auto const c = s.container.province.crime[p];
	if(!c || size_t(c.index()) >= s.culture_definitions.crimes.size())
		return nullptr;
	return &s.culture_definitions.crimes[size_t(c.index())];
}

// Writing.
[[nodiscard]] inline text::layout_box open(text::layout_base& w) {
	return text::open_layout_box(w, 0);
}
inline void plain(sys::state& s, text::layout_base& w, text::layout_box& b, std::string_view t,
	text::text_colour c = text::text_colour::white) {
	text::add_unparsed_text_to_box(s, w, b, t, c, text::substitution{});
}
inline void value(sys::state& s, text::layout_base& w, text::layout_box& b, text::substitution v, text::text_colour c) {
	text::add_substitution_to_box(s, w, b, v, c);
}
inline void key(sys::state& s, text::layout_base& w, text::layout_box& b, std::string_view name,
	text::substitution_map const& m = {}) {
	text::add_key_name_text_to_box(s, w, b, name, m);
}
inline void key(sys::state& s, text::layout_base& w, text::layout_box& b, std::string_view name, text::variable v,
	text::substitution x) {
	text::add_key_name_text_with_variable_to_box(s, w, b, name, v, x);
}
inline void line_break(sys::state& s, text::layout_base& w, text::layout_box& b) {
	text::add_line_break_to_box(s, w, b);
}
inline void space(sys::state& s, text::layout_base& w, text::layout_box& b) {
	(void)text::add_space_to_box(s, w, b);
}
inline void name_key(sys::state& s, text::layout_base& w, text::layout_box& b, dcon::text_key k,
	text::text_colour c = text::text_colour::yellow) {
	text::add_substitution_to_box(s, w, b, text::substitution{k}, c);
}

// The header, then true when the mode's own lines follow (land provinces only).
inline bool header_then_land(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	province_tooltip_header(s, w, p);
	return !provinces::is_sea(s, p);
}

} // namespace map::tooltip
