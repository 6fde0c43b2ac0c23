// Variables of localised texts: a name written between two dollar signs ("$country$") and the
// enumeration that the code filling a substitution map names them by. The list of names is
// text/variable_names.inc; the enumeration and the lookup are both made from it.
#pragma once
#include <cstdint>
#include <string_view>

namespace text {

enum class variable : uint16_t {
	none = 0,
#define VARIABLE(enumerator, name) enumerator,
#include "text/variable_names.inc"
#undef VARIABLE
};

inline constexpr uint16_t variable_count = uint16_t(variable::spheremaster_union_adj); // 394

// The variable a name stands for: the length must match and ASCII letters are compared without
// regard to case; anything else (blanks included) is compared as it is. No match gives `none`.
// Allocates nothing.
[[nodiscard]] variable variable_name_to_id(std::string_view name) noexcept;

// The name of a variable as the texts write it; empty for `none` and values past the list.
[[nodiscard]] std::string_view variable_name(variable v) noexcept;

} // namespace text
