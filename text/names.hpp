// Plain text of keys and the displayed names of nations, states and provinces.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace text {

// Whether the current locale has a text for the key.
[[nodiscard]] bool is_localised(sys::state const& state, dcon::text_key key) noexcept;

// A text without its markup: colour codes ("§X", U+FFFD X and "?X" with a colour letter), variables
// ("$...$", or "$" to the end) and line breaks ("\n") removed. Other "?" and "@" stay.
[[nodiscard]] std::string strip_markup(std::string_view source);
// The key's localised text (its own characters when it has none) without markup; key 0 is empty.
[[nodiscard]] std::string key_to_plain_string(sys::state const& state, dcon::text_key key);
// The same for a key given by name; a name that is no registered key comes back unchanged.
[[nodiscard]] std::string key_name_to_plain_string(sys::state const& state, std::string_view name);

// Keys of a nation's name, adjective and ruler title: the government's own key of its identity
// when that key has a localised text, else the identity's (or the government's) general one.
[[nodiscard]] dcon::text_key get_name(sys::state const& state, dcon::nation_id nation);
[[nodiscard]] dcon::text_key get_adjective(sys::state const& state, dcon::nation_id nation);
[[nodiscard]] dcon::text_key get_ruler_title(sys::state const& state, dcon::nation_id nation);

// The state definition's localised name, else the name of the state's capital province.
[[nodiscard]] std::string get_state_name(sys::state const& state, dcon::state_instance_id s);

// The names of a national focus category (1 to 24) and of an influence level (0 to 7).
[[nodiscard]] std::string get_focus_category_name(sys::state const& state, uint8_t category);
[[nodiscard]] std::string get_influence_level_name(sys::state const& state, uint8_t level);
// The key naming influence level `level & 7`.
[[nodiscard]] std::string_view influence_level_key(uint8_t level) noexcept;

} // namespace text
