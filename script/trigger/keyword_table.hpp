// The condition keywords as data: one row per handler, each a list of value forms tried in order.
//
// A row names its key (the text its messages use), the wrong-scope key text, and its forms. A form
// says which values it takes (any, the words this / from / this_union / yes-or-no / project_bramo
// or a word of its own, an integer, a number, a three-character tag, a name found in a map, or a
// value it rejects), which main slot kinds it accepts, which slot picks the code and the code for
// each kind of that slot, what the payload is, how the relation becomes comparison bits, and what
// is written and said when a name resolves to nothing. Consecutive forms with the same value test
// (and map and word) form one group: the first form of the group whose slots fit gives the code;
// when none fits, the group's wrong-scope message is given. A form marked pass_other_mains is
// skipped, value and all, under a main slot it does not accept: the value goes on to the next form.
// Codes are written by name (trigger/code_list.inc); the order of the slot kinds differs per key.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "script/keyword_forms.hpp"
#include "script/trigger/codes.hpp"

namespace trigger::keywords {

enum class match : uint8_t {
	any,                 // every value (the parsed number, integer or yes/no; any text)
	this_word,           // "this", any case
	from_word,           // "from", any case
	this_union_word,     // "this_union", any case
	yes_or_no_word,      // "yes" or "no", any case; yes is "yes"
	project_bramo_word,  // "project_bramo", any case; counts as yes
	word,                // one of the form's words ("a|b"), any case
	integer_text,        // an optional "-" and digits only
	number_text,         // an integer, or any text not three characters long
	tag,                 // exactly three characters, looked up as a tag
	name,                // looked up in the form's map
	reject,              // every value, reported as invalid
};
using keyword_forms::any_kind;
using keyword_forms::by_kind;
using keyword_forms::every_kind;
using keyword_forms::kind_bit;
using keyword_forms::names;
using keyword_forms::nation_only;
using keyword_forms::payload;
using keyword_forms::pick;
using keyword_forms::pop_only;
using keyword_forms::province_only;
using keyword_forms::rebel_only;
using keyword_forms::state_only;

enum class compare : uint8_t { numeric, boolean, yes_no, immigration };
// What is written when the value names nothing (or is rejected) besides the report.
enum class on_miss : uint8_t { nothing, placeholder, always_true_word };
// The report of a value that names nothing: literal "value" (file, line) / literal(file, line) /
// literal value (file, line).
enum class shape : uint8_t { quoted, plain, unquoted };

struct form {
	match m = match::any;
	uint8_t main_kinds = any_kind;  // main slot kinds the form accepts
	pick by = pick::main_slot;      // the slot whose kind picks the code
	by_kind codes;
	uint8_t this_kinds = any_kind;  // kinds the this slot must hold as well
	uint8_t from_kinds = any_kind;  // kinds the from slot must hold as well
	payload pay = payload::none;
	compare cmp = compare::boolean;
	names map = names::none;
	on_miss miss = on_miss::nothing;  // written when the name resolves to nothing (or on reject)
	bool miss_tries_next = false;     // a name that resolves to nothing goes on to the next form
	bool pass_other_mains = false;    // under another main kind the value goes on to the next form
	shape miss_shape = shape::quoted;
	std::string_view word = {};           // the words of match::word, "|" between alternatives
	std::string_view scope_text = {};     // wrong-scope key text of the form's group; empty: the row's
	std::string_view invalid_text = {};   // for a name that resolves to nothing; for province_number, a bad number
	std::string_view pick_fail_text = {}; // main fits, the picking slot does not: this text, naming that slot
	bool pick_fail_tight = true;          // ... followed by "(" (else " (")
};

inline constexpr size_t max_forms = 12;

struct row {
	std::string_view key;        // the handler's key
	std::string_view scope_text; // its wrong-scope key text
	std::array<form, max_forms> forms = {};
	uint8_t form_count = 0;
	uint8_t main_first = any_kind; // main kinds checked before the value is looked at
	bool tight = false;            // the row's own wrong-scope message puts "(" without the blank
	bool placeholder_on_scope_error = false; // every wrong-scope message is preceded by 0x6934
};

// A row from its forms; the wrong-scope text is the key's own unless given.
template<typename... F>
constexpr row make_row(std::string_view key, std::string_view scope_text, F... f) {
	row r{key, scope_text, {f...}, uint8_t(sizeof...(F))};
	return r;
}
constexpr row slot_first(row r, uint8_t main_kinds) {
	r.main_first = main_kinds;
	return r;
}
constexpr row tight_paren(row r) {
	r.tight = true;
	return r;
}
constexpr row placeholder_on_scope_error(row r) {
	r.placeholder_on_scope_error = true;
	return r;
}

// Shorthands for the common forms.
constexpr form numeric(by_kind codes, payload p = payload::float_value) {
	return form{.codes = codes, .pay = p, .cmp = compare::numeric};
}
constexpr form yes_no(by_kind codes) {
	return form{.codes = codes, .cmp = compare::yes_no};
}

} // namespace trigger::keywords
