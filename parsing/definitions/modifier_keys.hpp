// The modifier value offsets shared by the whole program and the table of modifier keys of the game
// files, both made from the one list in modifier_keys.inc.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace sys {

// A national modifier value: 1 to 126; 0 marks an empty slot of a stored list.
enum class national_mod_offsets : uint8_t {
	none = 0,
#define MODIFIER_NATIONAL(offset, name, display, look) name = offset,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_NATIONAL
};

// A provincial modifier value: 1 to 51; 0 marks an empty slot of a stored list.
enum class provincial_mod_offsets : uint8_t {
	none = 0,
#define MODIFIER_PROVINCIAL(offset, name, display, counterpart, look) name = offset,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_PROVINCIAL
};

inline constexpr uint32_t national_mod_offset_count = 126;
inline constexpr uint32_t provincial_mod_offset_count = 51;

// The text key each value is shown under, by offset (entry 0 is empty).
inline constexpr std::array<std::string_view, national_mod_offset_count + 1> national_mod_display_keys = {
	"",
#define MODIFIER_NATIONAL(offset, name, display, look) display,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_NATIONAL
};
inline constexpr std::array<std::string_view, provincial_mod_offset_count + 1> provincial_mod_display_keys = {
	"",
#define MODIFIER_PROVINCIAL(offset, name, display, counterpart, look) display,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_PROVINCIAL
};

// How a value is shown: 0 a whole number, 1 a percentage with one place, 2 and 3 with two and three
// places; and whether a positive value is good for its holder.
struct modifier_look {
	uint8_t display_kind = 1;
	bool positive_is_good = true;
};
namespace modifier_looks {
inline constexpr modifier_look whole_up{0, true};
inline constexpr modifier_look whole_down{0, false};
inline constexpr modifier_look percent_up{1, true};
inline constexpr modifier_look percent_down{1, false};
inline constexpr modifier_look two_places_up{2, true};
inline constexpr modifier_look two_places_down{2, false};
inline constexpr modifier_look three_places_up{3, true};
} // namespace modifier_looks

// The look of each value, by offset (entry 0 is unused).
inline constexpr std::array<modifier_look, national_mod_offset_count + 1> national_mod_looks = {
	modifier_look{},
#define MODIFIER_NATIONAL(offset, name, display, look) modifier_looks::look,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_NATIONAL
};
inline constexpr std::array<modifier_look, provincial_mod_offset_count + 1> provincial_mod_looks = {
	modifier_look{},
#define MODIFIER_PROVINCIAL(offset, name, display, counterpart, look) modifier_looks::look,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_PROVINCIAL
};

// The national value that a provincial value becomes when a modifier acting only on a nation is
// stored; none for the provincial values that have no national counterpart.
inline constexpr std::array<national_mod_offsets, provincial_mod_offset_count + 1> provincial_to_national = {
	national_mod_offsets::none,
#define MODIFIER_PROVINCIAL(offset, name, display, counterpart, look) national_mod_offsets::counterpart,
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_PROVINCIAL
};

} // namespace sys

namespace parsers {

enum class modifier_list : uint8_t { national, provincial };

// One key of a modifier block: the list it writes, the offset (a second offset for the two keys
// that record their value twice) and the factor the value read is multiplied by.
struct modifier_key_entry {
	std::string_view key;
	modifier_list list = modifier_list::national;
	uint8_t offset = 0;
	uint8_t second_offset = 0; // 0: one entry
	float scale = 1.0f;
};

inline constexpr modifier_key_entry modifier_key_table[] = {
#define MODIFIER_KEY(key, list, value, scale) {key, modifier_list::list, uint8_t(sys::list##_mod_offsets::value), 0, scale},
#define MODIFIER_KEY_TWICE(key, list, first, second) \
	{key, modifier_list::list, uint8_t(sys::list##_mod_offsets::first), uint8_t(sys::list##_mod_offsets::second), 1.0f},
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_KEY
#undef MODIFIER_KEY_TWICE
};
inline constexpr size_t modifier_key_count = std::size(modifier_key_table);

// Keys every modifier block accepts and drops unread.
inline constexpr std::array<std::string_view, 4> ignored_modifier_keys = {
	"rich_savings_modifier", "middle_savings_modifier", "local_factory_owner_cost", "unit_recruitment_time"};

namespace modifier_key_checks {

consteval bool offsets_in_order() {
	uint32_t n = 0;
#define MODIFIER_NATIONAL(offset, name, display, look) \
	if(offset != ++n)                            \
		return false;
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_NATIONAL
	if(n != sys::national_mod_offset_count)
		return false;
	n = 0;
#define MODIFIER_PROVINCIAL(offset, name, display, counterpart, look) \
	if(offset != ++n)                                           \
		return false;
#include "parsing/definitions/modifier_keys.inc"
#undef MODIFIER_PROVINCIAL
	return n == sys::provincial_mod_offset_count;
}

consteval bool keys_are_lower_case_and_distinct() {
	for(size_t i = 0; i < modifier_key_count; ++i) {
		for(char c : modifier_key_table[i].key) {
			if(c >= 'A' && c <= 'Z')
				return false;
		}
		for(size_t j = i + 1; j < modifier_key_count; ++j) {
			if(modifier_key_table[i].key == modifier_key_table[j].key)
				return false;
		}
	}
	return true;
}

static_assert(offsets_in_order(), "the national and provincial lists must run 1..126 and 1..51 without gaps");
static_assert(modifier_key_count == 186, "the modifier vocabulary has 186 keys");
static_assert(keys_are_lower_case_and_distinct(), "modifier keys are distinct and written in lower case");

} // namespace modifier_key_checks

} // namespace parsers
