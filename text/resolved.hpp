// Localised texts made into plain strings: variables replaced from a substitution map, colour codes
// and line breaks removed, "@" codes kept as written. Built on them: the names of states split
// between owners, and dates in the locale's words.
#pragma once
#include <string>
#include <string_view>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace text {

// The key's localised text (its own characters when it has none) resolved; key 0 gives "".
[[nodiscard]] std::string resolve_string(sys::state const& state, dcon::text_key key, substitution_map const& map);
// The same for a key given by name; a name that is no registered key comes back as it is, unread.
[[nodiscard]] std::string resolve_key_name_string(sys::state const& state, std::string_view name, substitution_map const& map);
// Any text read the same way.
[[nodiscard]] std::string resolve_text(sys::state const& state, std::string_view text, substitution_map const& map);

// A state whose definition also has provinces in other state instances is named through
// "compose_dynamic_adj_state" with its owner's adjective; any other is named as get_state_name.
[[nodiscard]] std::string get_dynamic_state_name(sys::state const& state, dcon::state_instance_id s);
// The name of the state (or, outside any, the state definition) a province belongs to.
[[nodiscard]] std::string get_province_state_name(sys::state const& state, dcon::province_id p);

// "date_string_ymd" with the year, the month's key ("january" ... "may_month_name" ... "december")
// and the day.
[[nodiscard]] std::string date_to_string(sys::state const& state, sys::date d);

} // namespace text
