// What the condition and effect keyword tables share: value readers, slot-kind sets, codes by slot
// kind, the walk over a group of forms, the name maps, the payload words and the value messages.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "parsing/context/slot_contents.hpp"
#include "parsing/text/error_handler.hpp"

namespace parsers {
struct scenario_building_context;
}

namespace keyword_forms {

using trigger::slot_contents;

// How a value key's value is read, and the handler (row) the key reaches.
// integer_or_yes_no: an integer, with the words yes and no (any case) read as 1 and 0.
enum class reader : uint8_t { yes_no, number, integer, text, integer_or_yes_no };
struct value_key {
	std::string_view key;
	reader read;
	std::string_view handler;
};

// ---- slot kinds ----

constexpr uint8_t kind_bit(slot_contents k) noexcept {
	return uint8_t(1u << uint32_t(k));
}
inline constexpr uint8_t any_kind = 0x3F;
inline constexpr uint8_t province_only = 1u << 1;
inline constexpr uint8_t state_only = 1u << 2;
inline constexpr uint8_t pop_only = 1u << 3;
inline constexpr uint8_t nation_only = 1u << 4;
inline constexpr uint8_t rebel_only = 1u << 5;

constexpr bool has_kind(uint8_t kinds, slot_contents k) noexcept {
	return int32_t(k) >= 0 && int32_t(k) < 6 && (kinds & kind_bit(k)) != 0;
}

// A code for each kind of the slot that picks it; -1: none. Fields in the order of slot_contents.
struct by_kind {
	int16_t empty = -1;
	int16_t province = -1;
	int16_t state = -1;
	int16_t pop = -1;
	int16_t nation = -1;
	int16_t rebel = -1;
	constexpr int16_t of(slot_contents k) const noexcept {
		switch(k) {
		case slot_contents::empty:
			return empty;
		case slot_contents::province:
			return province;
		case slot_contents::state:
			return state;
		case slot_contents::pop:
			return pop;
		case slot_contents::nation:
			return nation;
		case slot_contents::rebel:
			return rebel;
		}
		return -1;
	}
	constexpr std::array<int16_t, 6> all() const noexcept {
		return {empty, province, state, pop, nation, rebel};
	}
};
constexpr by_kind every_kind(int16_t code) noexcept {
	return by_kind{code, code, code, code, code, code};
}

enum class pick : uint8_t { main_slot, this_slot, from_slot };

// The kind the picked slot of a building context holds.
template<typename C>
constexpr slot_contents slot_of(pick p, C const& c) noexcept {
	switch(p) {
	case pick::main_slot:
		return c.main_slot;
	case pick::this_slot:
		return c.this_slot;
	case pick::from_slot:
		return c.from_slot;
	}
	return c.main_slot;
}

// ---- walking the forms of a row ----

// Whether no two rows of a table share a key.
template<typename Rows>
constexpr bool keys_unique(Rows const& rows) {
	for(size_t i = 0; i < std::size(rows); ++i)
		for(size_t j = i + 1; j < std::size(rows); ++j)
			if(rows[i].key == rows[j].key)
				return false;
	return true;
}

// The end of the group that starts at form i: the forms after it with the same value test.
template<typename Row, typename Same>
constexpr size_t group_end(Row const& r, size_t i, Same same) {
	size_t end = i + 1;
	while(end < r.form_count && same(r.forms[end], r.forms[i]))
		++end;
	return end;
}

template<typename Form>
struct group_fit {
	Form const* form = nullptr;     // the form that gives the code
	int16_t code = -1;
	Form const* main_fit = nullptr; // the first form that takes the main slot's kind
};
// The first form of forms [first, end) that takes the main slot's kind (and, where the form names
// them, the this and from slots' kinds) and has a code for the kind of the slot that picks it.
template<typename Row, typename C>
constexpr auto fit_in_group(Row const& r, size_t first, size_t end, C const& c) {
	using form = std::remove_cvref_t<decltype(r.forms[0])>;
	group_fit<form> fit;
	for(size_t k = first; k < end; ++k) {
		form const& g = r.forms[k];
		if(!has_kind(g.main_kinds, c.main_slot))
			continue;
		if(!fit.main_fit)
			fit.main_fit = &g;
		if constexpr(requires { g.this_kinds; }) {
			if(!has_kind(g.this_kinds, c.this_slot) || !has_kind(g.from_kinds, c.from_slot))
				continue;
		}
		int16_t const code = g.codes.of(slot_of(g.by, c));
		if(code < 0)
			continue;
		fit.form = &g;
		fit.code = code;
		return fit;
	}
	return fit;
}

// ---- names ----

enum class names : uint8_t {
	none, tags, factory_types, ideologies, religions, cultures, modifiers, commodities, cb_types, issue_options,
	culture_groups, reform_options, technologies, inventions, crimes, rebel_types, governments, terrains, pop_types,
	state_definitions, regions, issues, reforms, unit_types, leader_traits
};

// The raw id value a name has in the map (case and length exact); nothing when it has none. A tag
// is three characters packed as the tag map's keys; a terrain gives its modifier.
std::optional<uint16_t> resolve_name(names map, std::string_view text, parsers::scenario_building_context const& outer);

// ---- payloads ----

enum class payload : uint8_t {
	none,
	float_value,              // the number, two words
	float_not_negative,       // the greater of the number and 0 (NaN gives 0), two words
	float_div_100,            // the number / 100, two words
	float_times_badboy_limit, // the number * define badboy_limit, two words
	float_times_100,          // the number * 100, two words
	float_of_text,            // the text read as a number, two words
	float_zero,               // the constant 0.0, two words
	float_one,
	float_minus_one,
	hundredths,               // trunc(number * 100), low 16 bits
	low_16,                   // the integer's low 16 bits
	uint_of_text,             // the text read as an unsigned integer, low 16 bits
	id,                       // the id the name, tag or number resolved to
	canal_index,              // the integer (its range is checked by the caller)
	text_key_int32,           // the text's key less one, two words
	unit_name_int32,          // the text's unit name id less one, two words
	provincial_flag,          // the flag's id, created on first use
	global_flag,
	national_flag,
	national_variable,        // the variable's id, created on first use
	province_number,          // the province id of the integer; 0 outside the number table
	selector_modifier,        // the modifier of the province selector building
	immigrator_modifier,      // the modifier of the immigrator building
};

constexpr int payload_words(payload p) noexcept {
	switch(p) {
	case payload::none:
		return 0;
	case payload::float_value:
	case payload::float_not_negative:
	case payload::float_div_100:
	case payload::float_times_badboy_limit:
	case payload::float_times_100:
	case payload::float_of_text:
	case payload::float_zero:
	case payload::float_one:
	case payload::float_minus_one:
	case payload::text_key_int32:
	case payload::unit_name_int32:
		return 2;
	default:
		return 1;
	}
}

// What a payload is made from.
struct payload_source {
	std::string_view text;
	float number = 0.0f;
	int32_t integer = 0;
	uint16_t id = 0;
};
// Appends the words of one payload; false when a province number lies outside the number table
// (its word is then 0, and the report is the caller's).
[[nodiscard]] bool append_payload(payload p, payload_source const& v, std::vector<uint16_t>& words,
	parsers::scenario_building_context& outer, parsers::error_handler& err, int32_t line);

// The province of a province number of the game files; nothing outside the number table.
std::optional<uint16_t> province_of_number(int32_t number, parsers::scenario_building_context const& outer);

// ---- messages ----

// What follows a message's literal before its suffix.
enum class shows : uint8_t { nothing, text, quoted_text, decimal };

// literal, [value], suffix, then the file name, ", line ", the line and ")\n".
struct message {
	std::string_view literal;
	shows part = shows::text;
	std::string_view suffix = " (";
};
void report(message const& m, std::string_view text, int32_t number, parsers::error_handler& err, int32_t line);

} // namespace keyword_forms
