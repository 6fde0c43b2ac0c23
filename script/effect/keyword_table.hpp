// The effect keywords as data: one row per handler, each a list of value forms tried in order.
//
// A row names its keyword (the handler's own name, which its messages use whatever alias was
// written), its wrong-scope literal and its forms. A form says which values it takes (any value,
// yes or no, a sign, one integer, one of the words this / from / reb / union / this_union /
// from_union / none / current, a name found in a map, a tag, a province number of the game files,
// a canal index, or a value it rejects), which slot picks the code and the code for each kind of
// that slot, which main slot kinds it accepts, the payload words in order, and what is said when a
// name resolves to nothing. The first form whose value test passes decides: its name is resolved
// (a miss reports the form's message, or goes on to the next form), then the form and the forms
// after it with the same value test are tried for the slots; when none fits, the scope message
// (the form's literal, else the row's) names the kind in the main slot. A row can test the main
// slot before it looks at the value (`slot_first`). Codes with no payload are written 0x4000 |
// code, unless a form says `bare`. Codes are written by name (script/effect/code_list.hpp).
//
// Rows live in one file per topic (effect_rows_*.hpp), each a `std::array` of rows plus a tuple of
// its block-form keys; effect/keyword_rows.hpp concatenates them into the one table. To add keys:
//   - a value key: add a row whose `key` is the handler name that effect/vocabulary.hpp gives the
//     key (aliases are listed there and reach the same row). A key whose behaviour fits no row can
//     still be a row: give `handler` a function (keyword_value const&, error_handler&, int32_t
//     line, parsers::effect_building_context&) and the engine calls it in place of the forms.
//   - a block key: add `parsers::group<&parse_<record>, &compile_effect_<key>>("<key>")` to the
//     file's block tuple, with the sub-parser of effect/arguments.hpp that effect/vocabulary.hpp
//     names for the key and a handler (parsers::effect_body&, <record> const&, error_handler&,
//     int32_t line, parsers::effect_building_context&). Value and block keys without a row or
//     handler yet report "effect key <key> cannot be compiled yet".
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "platform/ascii.hpp"
#include "script/effect/codes.hpp"
#include "script/keyword_forms.hpp"

namespace parsers {
struct effect_building_context;
struct scenario_building_context;

// The value words this, from and reb: exactly that many characters, A-Z folded to a-z and every
// other byte compared as it is.
constexpr bool is_this_token(std::string_view v) noexcept {
	return ::text::equals_lower_ci(v, "this");
}
constexpr bool is_from_token(std::string_view v) noexcept {
	return ::text::equals_lower_ci(v, "from");
}
constexpr bool is_reb_token(std::string_view v) noexcept {
	return ::text::equals_lower_ci(v, "reb");
}
static_assert(is_this_token("ThIs") && !is_this_token("this_") && !is_from_token("fro") && is_reb_token("REB"));
static_assert(!is_this_token("\xD4his") && !is_reb_token("r\xC5" "b"));
} // namespace parsers

namespace effect::keywords {

using trigger::slot_contents;

// The value as the key's reader gave it.
struct keyword_value {
	std::string_view text; // the token's text (text reader only)
	float number = 0.0f;
	int32_t integer = 0;
	bool yes = false;
	bool has_integer = false; // read by the integer reader
};

enum class match : uint8_t {
	any,
	yes,            // the bool reader gave yes
	no,
	not_negative,   // the number is 0 or more (negative zero included)
	equals,         // the integer equals the form's `equals`
	this_word,      // exactly "this", any case; likewise below
	from_word,
	reb_word,
	union_word,
	this_union_word,
	from_union_word,
	none_word,
	current_word,
	name,            // looked up in the form's map
	tag,             // three characters looked up as a tag (anything else misses)
	province_number, // 0 <= n < the size of the province number table
	canal_index,     // 1 <= n <= the number of canals
	reject,          // every value, reported with the form's message
};
using keyword_forms::any_kind;
using keyword_forms::by_kind;
using keyword_forms::every_kind;
using keyword_forms::kind_bit;
using keyword_forms::message;
using keyword_forms::names;
using keyword_forms::nation_only;
using keyword_forms::pick;
using keyword_forms::pop_only;
using keyword_forms::province_of_number;
using keyword_forms::province_only;
using keyword_forms::resolve_name;
using keyword_forms::shows;
using keyword_forms::state_only;
using pay = keyword_forms::payload;

inline constexpr size_t max_payload = 3;

struct form {
	match m = match::any;
	int32_t equals = 0;
	uint8_t main_kinds = any_kind; // main slot kinds the form accepts besides its code
	pick by = pick::main_slot;     // the slot whose kind picks the code
	by_kind codes = {};
	std::array<pay, max_payload> payload = {};
	names map = names::none;
	bool miss_tries_next = false; // a name that resolves to nothing goes on to the next form
	bool node_on_miss = false;    // after the miss message the code is written with a 0 id word
	bool bare = false;            // written without 0x4000 although the code has no payload
	message scope = {};           // wrong-scope literal of the form's group; empty: the row's
	pick scope_names = pick::main_slot; // the slot whose kind the wrong-scope message names
	message miss = {};            // an unresolved name, or every value of a reject form
};

using handler_fn = void (*)(keyword_value const&, parsers::error_handler&, int32_t, parsers::effect_building_context&);

inline constexpr size_t max_forms = 8;

struct row {
	std::string_view key;           // the handler's keyword
	std::string_view scope_literal; // "<key> effect used in an incorrect scope type "
	std::array<form, max_forms> forms = {};
	uint8_t form_count = 0;
	uint8_t main_first = any_kind;        // main kinds tested before the value is looked at
	std::string_view negative_warning = {}; // warning literal for a negative number, before anything else
	handler_fn handler = nullptr;    // the key's own handler, in place of the forms
};

template<typename... F>
constexpr row make_row(std::string_view key, std::string_view scope_literal, F... f) {
	return row{key, scope_literal, {f...}, uint8_t(sizeof...(F))};
}
constexpr row slot_first(row r, uint8_t main_kinds) {
	r.main_first = main_kinds;
	return r;
}
constexpr row handler_row(std::string_view key, handler_fn fn) {
	row r{key, {}};
	r.handler = fn;
	return r;
}

// The common shapes.
constexpr form value_form(by_kind codes, pay p = pay::none) {
	return form{.codes = codes, .payload = {p}};
}
constexpr form word_form(match m, by_kind codes, pick by = pick::main_slot) {
	return form{.m = m, .by = by, .codes = codes};
}
constexpr form name_form(names map, by_kind codes, std::string_view miss_literal) {
	return form{.m = match::name, .codes = codes, .payload = {pay::id}, .map = map, .miss = {miss_literal}};
}
constexpr form reject_form(message miss) {
	return form{.m = match::reject, .miss = miss};
}

// Compiles one keyword from its row: appends one whole node or nothing, and its reports.
void compile_keyword(row const& r, keyword_value const& v, parsers::error_handler& err, int32_t line,
	parsers::effect_building_context& context);

} // namespace effect::keywords

// The scope literal of a keyword: "<key> effect used in an incorrect scope type ".
#define EFFECT_SCOPE_TEXT(key) key " effect used in an incorrect scope type "
