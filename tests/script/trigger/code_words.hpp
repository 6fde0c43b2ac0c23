// Short names for writing expected condition words: a code by its name, joined with its comparison
// and flags (`tc::badboy_nation | ge`), so a case shows which code it means.
#pragma once
#include <cstdint>

#include "script/trigger/codes.hpp"

namespace script_test::code_words {

namespace tc = trigger::codes;

using trigger::is_disjunctive_scope;
using trigger::is_existence_scope;
using trigger::never_true_placeholder;
using trigger::no_payload;
using trigger::or_generic_scope;
using trigger::placeholder_not_scope;

inline constexpr uint16_t eq = trigger::association_eq;
inline constexpr uint16_t gt = trigger::association_gt;
inline constexpr uint16_t ge = trigger::association_ge;
inline constexpr uint16_t lt = trigger::association_lt;
inline constexpr uint16_t le = trigger::association_le;
inline constexpr uint16_t ne = trigger::association_ne;

} // namespace script_test::code_words
