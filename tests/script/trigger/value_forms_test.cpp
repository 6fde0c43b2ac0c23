// Condition keywords that take more than one kind of value (yes/no, a tag, a name, a number): for
// each block kind, which form each kind of value is compiled as. The codes are written as numbers so
// that a value taken by the wrong form shows as the wrong code.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/script/script_fixture.hpp"
#include "tests/script/trigger/code_words.hpp"

namespace trigger_value_forms_test {

namespace {

using namespace script_test;
using script_test::code_words::eq;
using script_test::code_words::ge;
using script_test::code_words::ne;
using script_test::code_words::never_true_placeholder;
using script_test::code_words::no_payload;

constexpr sc E = sc::empty, P = sc::province, S = sc::state, O = sc::pop, N = sc::nation;

// A code word: the code number and its comparison (and no-payload) bits.
constexpr uint16_t w(uint16_t code, uint16_t bits) {
	return uint16_t(code | bits);
}
constexpr uint16_t np = no_payload;
constexpr uint16_t X = never_true_placeholder;

#define SCOPE(key, kind) key " trigger used in an incorrect scope type " kind " (f.txt, line 1)\n"
#define SCOPE_TIGHT(key, kind) key " trigger used in an incorrect scope type " kind "(f.txt, line 1)\n"
#define INVALID(text, value) text " \"" value "\" (f.txt, line 1)\n"
#define PLAIN(text) text "f.txt, line 1)\n"
#define NOT_UNSIGNED(value) "tried to parse  " value " as an unsigned integer on line 1 of file f.txt\n"

// ENG is identity 3 (and the name of state definition 14); british is culture 2; north_sea is region
// 13; province number 5 is province 105.
keyword_case const cases[] = {
	// is_core: yes/no only in a province block, a tag in province, state and pop blocks, a province
	// number only in a nation block.
	{"is_core = yes", P, E, E, {w(698, np | eq)}, ""},
	{"is_core = Yes", P, E, E, {w(698, np | eq)}, ""},
	{"is_core = yes", S, E, E, {X}, INVALID("is_core trigger supplied with an invalid tag", "yes")},
	{"is_core = yes", O, E, E, {X}, INVALID("is_core trigger supplied with an invalid tag", "yes")},
	{"is_core = yes", N, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "yes")},
	{"is_core = no", P, E, E, {w(698, np | ne)}, ""},
	{"is_core = no", S, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "no")},
	{"is_core = no", O, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "no")},
	{"is_core = no", N, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "no")},
	{"is_core = ENG", P, E, E, {w(100, eq), 3}, ""},
	{"is_core != ENG", P, E, E, {w(100, ne), 3}, ""},
	{"is_core = eng", P, E, E, {X}, INVALID("is_core trigger supplied with an invalid tag", "eng")},
	{"is_core = ENG", S, E, E, {w(678, eq), 3}, ""},
	{"is_core = ENG", O, E, E, {w(697, eq), 3}, ""},
	{"is_core = ENG", N, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "ENG")},
	{"is_core = british", P, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "british")},
	{"is_core = british", S, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "british")},
	{"is_core = british", O, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "british")},
	{"is_core = british", N, E, E, {X}, INVALID("is_core trigger supplied with an invalid argument", "british")},
	{"is_core = 5", N, E, E, {w(93, eq), 105}, ""},
	{"is_core = 5", P, E, E, {}, SCOPE("is_core", "province")},
	{"is_core = 5", S, E, E, {}, SCOPE("is_core", "state")},
	{"is_core = 5", O, E, E, {}, SCOPE("is_core", "pop")},

	// exists: yes and no in a nation block; a tag in any block; anything else an invalid value.
	{"exists = yes", N, E, E, {w(118, np | eq)}, ""},
	{"exists = yes", S, E, E, {}, SCOPE("exists = bool", "state")},
	{"exists = yes", P, E, E, {}, SCOPE("exists = bool", "province")},
	{"exists = yes", O, E, E, {}, SCOPE("exists = bool", "pop")},
	{"exists = no", N, E, E, {w(118, np | ne)}, ""},
	{"exists = no", P, E, E, {}, SCOPE("exists = bool", "province")},
	{"exists = ENG", N, E, E, {w(119, eq), 3}, ""},
	{"exists = ENG", S, E, E, {w(119, eq), 3}, ""},
	{"exists = ENG", P, E, E, {w(119, eq), 3}, ""},
	{"exists = ENG", O, E, E, {w(119, eq), 3}, ""},
	{"exists = british", N, E, E, {X}, INVALID("exists trigger supplied with an invalid value", "british")},
	{"exists = british", P, E, E, {X}, INVALID("exists trigger supplied with an invalid value", "british")},
	{"exists = 5", N, E, E, {X}, INVALID("exists trigger supplied with an invalid value", "5")},
	{"exists = 5", O, E, E, {X}, INVALID("exists trigger supplied with an invalid value", "5")},

	// in_default: nation blocks only; yes and no before the tag.
	{"in_default = yes", N, E, E, {w(721, np | eq)}, ""},
	{"in_default = no", N, E, E, {w(721, np | ne)}, ""},
	{"in_default = ENG", N, E, E, {w(301, eq), 3}, ""},
	{"in_default = british", N, E, E, {X}, INVALID("in_default trigger supplied with an invalid value", "british")},
	{"in_default = 5", N, E, E, {X}, INVALID("in_default trigger supplied with an invalid value", "5")},
	{"in_default = yes", S, E, E, {}, SCOPE("in_default", "state")},
	{"in_default = no", P, E, E, {}, SCOPE("in_default", "province")},
	{"in_default = ENG", O, E, E, {}, SCOPE("in_default", "pop")},
	{"in_default = british", S, E, E, {}, SCOPE("in_default", "state")},
	{"in_default = 5", P, E, E, {}, SCOPE("in_default", "province")},

	// is_cultural_union: yes/no in a nation block; a tag by the main slot (nation) or else by the
	// this slot; every other value an invalid tag.
	{"is_cultural_union = yes", N, E, E, {w(74, np | eq)}, ""},
	{"is_cultural_union = yes", P, E, E, {}, SCOPE("is_cultural_union = bool", "province")},
	{"is_cultural_union = yes", O, E, E, {}, SCOPE("is_cultural_union = bool", "pop")},
	{"is_cultural_union = no", N, E, E, {w(74, np | ne)}, ""},
	{"is_cultural_union = no", O, E, E, {}, SCOPE("is_cultural_union = bool", "pop")},
	{"is_cultural_union = ENG", N, E, E, {w(81, eq), 3}, ""},
	{"is_cultural_union = ENG", P, E, E, {}, SCOPE("is_cultural_union = tag", "province")},
	{"is_cultural_union = ENG", P, O, E, {w(82, eq), 3}, ""},
	{"is_cultural_union = ENG", O, N, E, {w(85, eq), 3}, ""},
	{"is_cultural_union = british", N, E, E, {X}, INVALID("is_cultural_union trigger supplied with an invalid tag", "british")},
	{"is_cultural_union = british", P, O, E, {X}, INVALID("is_cultural_union trigger supplied with an invalid tag", "british")},
	{"is_cultural_union = 5", N, E, E, {X}, INVALID("is_cultural_union trigger supplied with an invalid tag", "5")},
	{"is_cultural_union = 5", O, N, E, {X}, INVALID("is_cultural_union trigger supplied with an invalid tag", "5")},

	// is_accepted_culture: a culture name in a nation block; any other value is yes or no by its first
	// character, in state, province and pop blocks.
	{"is_accepted_culture = yes", N, E, E, {}, SCOPE("is_accepted_culture", "nation")},
	{"is_accepted_culture = yes", S, E, E, {w(221, np | eq)}, ""},
	{"is_accepted_culture = yes", P, E, E, {w(220, np | eq)}, ""},
	{"is_accepted_culture = yes", O, E, E, {w(219, np | eq)}, ""},
	{"is_accepted_culture = no", N, E, E, {}, SCOPE("is_accepted_culture", "nation")},
	{"is_accepted_culture = no", S, E, E, {w(221, np | ne)}, ""},
	{"is_accepted_culture = no", P, E, E, {w(220, np | ne)}, ""},
	{"is_accepted_culture = no", O, E, E, {w(219, np | ne)}, ""},
	{"is_accepted_culture = ENG", N, E, E, {}, SCOPE("is_accepted_culture", "nation")},
	{"is_accepted_culture = ENG", S, E, E, {w(221, np | ne)}, ""},
	{"is_accepted_culture = ENG", P, E, E, {w(220, np | ne)}, ""},
	{"is_accepted_culture = ENG", O, E, E, {w(219, np | ne)}, ""},
	{"is_accepted_culture = british", N, E, E, {w(31, eq), 2}, ""},
	{"is_accepted_culture = british", S, E, E, {}, SCOPE("is_accepted_culture (treated as accepted_culture)", "state")},
	{"is_accepted_culture = british", P, E, E, {}, SCOPE("is_accepted_culture (treated as accepted_culture)", "province")},
	{"is_accepted_culture = british", O, E, E, {}, SCOPE("is_accepted_culture (treated as accepted_culture)", "pop")},
	{"is_accepted_culture = 5", N, E, E, {}, SCOPE("is_accepted_culture", "nation")},
	{"is_accepted_culture = 5", S, E, E, {w(221, np | ne)}, ""},
	{"is_accepted_culture = 1", P, E, E, {w(220, np | eq)}, ""},
	{"is_accepted_culture = 5", O, E, E, {w(219, np | ne)}, ""},

	// is_primary_culture: a culture name in nation and pop blocks; otherwise yes or no.
	{"is_primary_culture = yes", N, E, E, {}, SCOPE("is_primary_culture", "nation")},
	{"is_primary_culture = yes", S, E, E, {w(202, np | eq)}, ""},
	{"is_primary_culture = yes", P, E, E, {w(201, np | eq)}, ""},
	{"is_primary_culture = yes", O, E, E, {w(200, np | eq)}, ""},
	{"is_primary_culture = no", N, E, E, {}, SCOPE("is_primary_culture", "nation")},
	{"is_primary_culture = no", S, E, E, {w(202, np | ne)}, ""},
	{"is_primary_culture = no", P, E, E, {w(201, np | ne)}, ""},
	{"is_primary_culture = no", O, E, E, {w(200, np | ne)}, ""},
	{"is_primary_culture = ENG", N, E, E, {}, SCOPE("is_primary_culture", "nation")},
	{"is_primary_culture = ENG", S, E, E, {w(202, np | ne)}, ""},
	{"is_primary_culture = ENG", P, E, E, {w(201, np | ne)}, ""},
	{"is_primary_culture = ENG", O, E, E, {w(200, np | ne)}, ""},
	{"is_primary_culture = british", N, E, E, {w(30, eq), 2}, ""},
	{"is_primary_culture = british", O, E, E, {w(32, eq), 2}, ""},
	{"is_primary_culture = british", S, E, E, {}, SCOPE("is_primary_culture (treated as primary_culture or culture)", "state")},
	{"is_primary_culture = british", P, E, E, {}, SCOPE("is_primary_culture (treated as primary_culture or culture)", "province")},
	{"is_primary_culture = 5", N, E, E, {}, SCOPE("is_primary_culture", "nation")},
	{"is_primary_culture = 5", S, E, E, {w(202, np | ne)}, ""},
	{"is_primary_culture = 5", P, E, E, {w(201, np | ne)}, ""},
	{"is_primary_culture = 1", O, E, E, {w(200, np | eq)}, ""},

	// The scores: nation blocks only; a text of three characters that is not an integer is a tag,
	// anything else a number.
	{"military_score = yes", N, E, E, {X}, INVALID("military_score trigger supplied with an invalid tag", "yes")},
	{"military_score = no", N, E, E, {w(319, ge), 0}, NOT_UNSIGNED("no")},
	{"military_score = ENG", N, E, E, {w(728, ge), 3}, ""},
	{"military_score = british", N, E, E, {w(319, ge), 0}, NOT_UNSIGNED("british")},
	{"military_score = 5", N, E, E, {w(319, ge), 5}, ""},
	{"military_score = 123", N, E, E, {w(319, ge), 123}, ""},
	{"military_score = yes", S, E, E, {}, SCOPE("military_score", "state")},
	{"military_score = ENG", P, E, E, {}, SCOPE("military_score", "province")},
	{"military_score = 5", O, E, E, {}, SCOPE("military_score", "pop")},
	{"industrial_score = yes", N, E, E, {X}, INVALID("industrial_score trigger supplied with an invalid tag", "yes")},
	{"industrial_score = no", N, E, E, {w(313, ge), 0}, NOT_UNSIGNED("no")},
	{"industrial_score = ENG", N, E, E, {w(729, ge), 3}, ""},
	{"industrial_score = british", N, E, E, {w(313, ge), 0}, NOT_UNSIGNED("british")},
	{"industrial_score = 5", N, E, E, {w(313, ge), 5}, ""},
	{"industrial_score = no", S, E, E, {}, SCOPE("industrial_score", "state")},
	{"industrial_score = british", P, E, E, {}, SCOPE("industrial_score", "province")},

	// units_in_province: province blocks only; an integer is a count before a tag is looked for.
	{"units_in_province = yes", P, E, E, {X}, INVALID("units_in_province trigger supplied with an invalid tag", "yes")},
	{"units_in_province = no", P, E, E, {X}, INVALID("units_in_province trigger supplied with an invalid value", "no")},
	{"units_in_province = ENG", P, E, E, {w(638, eq), 3}, ""},
	{"units_in_province = british", P, E, E, {X}, INVALID("units_in_province trigger supplied with an invalid value", "british")},
	{"units_in_province = 5", P, E, E, {w(169, ge), 5}, ""},
	{"units_in_province = 123", P, E, E, {w(169, ge), 123}, ""},
	{"units_in_province = yes", N, E, E, {}, SCOPE("units_in_province", "nation")},
	{"units_in_province = ENG", S, E, E, {}, SCOPE("units_in_province", "state")},
	{"units_in_province = 5", O, E, E, {}, SCOPE("units_in_province", "pop")},

	// owns: an integer is a province number (nation and province blocks); any other text a state
	// definition name, then a region name (nation blocks); a name found in neither is the word 0.
	{"owns = yes", N, E, E, {0x0000}, PLAIN("owns trigger given an invalid value (")},
	{"owns = yes", P, E, E, {0x0000}, PLAIN("owns trigger given an invalid value (")},
	{"owns = no", N, E, E, {0x0000}, PLAIN("owns trigger given an invalid value (")},
	{"owns = no", S, E, E, {0x0000}, PLAIN("owns trigger given an invalid value (")},
	{"owns = ENG", N, E, E, {w(677, eq), 14}, ""},
	{"owns = ENG", P, E, E, {}, SCOPE_TIGHT("owns", "province")},
	{"owns = british", N, E, E, {0x0000}, PLAIN("owns trigger given an invalid value (")},
	{"owns = north_sea", N, E, E, {w(726, eq), 13}, ""},
	{"owns = north_sea", S, E, E, {}, SCOPE_TIGHT("owns", "state")},
	{"owns = 5", N, E, E, {w(91, eq), 105}, ""},
	{"owns = 5", P, E, E, {w(668, eq), 105}, ""},
	{"owns = 5", S, E, E, {}, SCOPE_TIGHT("owns", "state")},

	// The two from-nation tests: from, else any value is yes or no by its first character.
	{"someone_can_form_union_tag = yes", N, E, N, {w(428, np | eq)}, ""},
	{"someone_can_form_union_tag = no", P, E, N, {w(428, np | ne)}, ""},
	{"someone_can_form_union_tag = ENG", N, E, N, {w(428, np | ne)}, ""},
	{"someone_can_form_union_tag = british", S, E, N, {w(428, np | ne)}, ""},
	{"someone_can_form_union_tag = 1", O, E, N, {w(428, np | eq)}, ""},
	{"someone_can_form_union_tag = yes", N, E, E, {}, SCOPE("someone_can_form_union_tag", "nation")},
	{"is_releasable_vassal = yes", N, E, N, {w(422, np | eq)}, ""},
	{"is_releasable_vassal = no", P, E, N, {w(422, np | ne)}, ""},
	{"is_releasable_vassal = ENG", N, E, N, {w(422, np | ne)}, ""},
	{"is_releasable_vassal = british", S, E, N, {w(422, np | ne)}, ""},
	{"is_releasable_vassal = 5", O, E, N, {w(422, np | ne)}, ""},
	{"is_releasable_vassal = yes", P, E, O, {}, SCOPE("is_releasable_vassal", "province")},
};

#undef SCOPE
#undef SCOPE_TIGHT
#undef INVALID
#undef PLAIN
#undef NOT_UNSIGNED

TEST(trigger_value_forms, each_value_takes_the_form_its_block_allows) {
	world w;
	expect_cases(w, cases);
}

} // namespace

} // namespace trigger_value_forms_test
