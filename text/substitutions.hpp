// Substitution values: one value that localised text can show (a name, a number, a date, a piece of
// text, an icon), and the map from variables to values that the code writing a text fills for the
// occasion. A value is also the source every laid-out chunk keeps, so the element under the mouse can
// tell what a piece of text stands for.
//
// The alternative's index is its fixed tag (substitution::tag()): the drawing code tests 20
// (check_icon) and 21 (flag_icon) to find icon chunks. Build a value with the alternative's type:
//   text::substitution{ province }            a province (tag 2)
//   text::substitution{ text::money{ 1.5f } } money (tag 13)
//   text::substitution{}                       none (tag 9), the default
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "text/variable_names.hpp"

namespace sys {
struct state;
}

namespace text {

// Alternatives that share a payload type with another one are told apart by these wrappers.
struct fp_one_place { float value = 0.0f; };
struct none { };
struct fp_two_places { float value = 0.0f; };
struct fp_three_places { float value = 0.0f; };
// As fp_three_places, but with its own bounds for tiny values (">0.000", "<0.000").
struct fp_three_places_alt { float value = 0.0f; };
struct money { float value = 0.0f; };
struct large_number { int64_t value = 0; };
struct percentage { float value = 0.0f; };           // a fraction: 0.25 is 25%
struct percentage_one_place { float value = 0.0f; }; // a fraction
struct int_percentage { int32_t value = 0; };        // already in percent
struct int_wholenum { int32_t value = 0; };
struct check_icon { uint8_t kind = 0; };             // 0 to 3: the icons of "@(T)", "@(F)", "@(A)", "@(N)"
struct flag_icon { dcon::national_identity_id identity; };

enum class substitution_tag : uint8_t {
	string_view = 0,
	text_key = 1,
	province_id = 2,
	state_instance_id = 3,
	nation_id = 4,
	national_identity_id = 5,
	int64 = 6,
	fp_one_place = 7,
	date = 8,
	none = 9,
	fp_two_places = 10,
	fp_three_places = 11,
	fp_three_places_alt = 12,
	money = 13,
	large_number = 14,
	percentage = 15,
	percentage_one_place = 16,
	int_percentage = 17,
	int_wholenum = 18,
	state_definition_id = 19,
	check_icon = 20,
	flag_icon = 21,
};

// The alternatives in tag order. A string_view does not own its characters: a value held in a map
// or as a chunk's source is good only while they live.
using substitution_variant = std::variant<std::string_view, dcon::text_key, dcon::province_id, dcon::state_instance_id,
	dcon::nation_id, dcon::national_identity_id, int64_t, fp_one_place, sys::date, none, fp_two_places, fp_three_places,
	fp_three_places_alt, money, large_number, percentage, percentage_one_place, int_percentage, int_wholenum,
	dcon::state_definition_id, check_icon, flag_icon>;

struct substitution : substitution_variant {
	using substitution_variant::substitution_variant;
	constexpr substitution() noexcept : substitution_variant(none{}) { }

	[[nodiscard]] constexpr substitution_tag tag() const noexcept { return substitution_tag(index()); }
	[[nodiscard]] constexpr bool is_icon() const noexcept {
		return tag() == substitution_tag::check_icon || tag() == substitution_tag::flag_icon;
	}
};
static_assert(std::variant_size_v<substitution_variant> == 22);
static_assert(std::is_same_v<std::variant_alternative_t<20, substitution_variant>, check_icon>);
static_assert(std::is_same_v<std::variant_alternative_t<21, substitution_variant>, flag_icon>);

// At most one value per variable; built for one text and dropped after it. Holds its few entries in
// order of insertion.
class substitution_map {
public:
	// Sets the variable's value, replacing an earlier one.
	void add(variable v, substitution value);
	// The variable's value, or null when the map has none.
	[[nodiscard]] substitution const* find(variable v) const noexcept;
	[[nodiscard]] size_t size() const noexcept { return entries.size(); }
	[[nodiscard]] bool empty() const noexcept { return entries.empty(); }
	void clear() noexcept { entries.clear(); }

private:
	std::vector<std::pair<variable, substitution>> entries;
};

inline void add_to_substitution_map(substitution_map& map, variable v, substitution value) {
	map.add(v, value);
}

// The text a value shows, in the current locale and from the game state as it is now. The id
// alternatives must hold ids of existing objects. An alternative without a text (none, the icons)
// gives "?".
[[nodiscard]] std::string substitution_to_string(sys::state const& state, substitution const& value);

} // namespace text
