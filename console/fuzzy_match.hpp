// The console's string distances and the nation lookups built on them: an exact tag test, and a
// resolver that answers the identity or writes the closest tag or name as a suggestion.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/line_sink.hpp"
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace console {

// Single-byte insertions, deletions and substitutions, case-sensitive.
[[nodiscard]] uint32_t levenshtein_distance(std::string_view a, std::string_view b);
// The smallest distance between the text and one word of the name (split at every space).
[[nodiscard]] uint32_t word_distance(std::string_view text, std::string_view name);

// A national identity's three-letter tag.
[[nodiscard]] std::string identity_tag(sys::state const& state, dcon::national_identity_id identity);
// The plain name of the nation holding the identity, or the identity's own name when none holds it.
[[nodiscard]] std::string identity_name(sys::state const& state, dcon::national_identity_id identity);

// Some identity's tag is exactly the text (three bytes, case-sensitive).
[[nodiscard]] bool find_nation_by_tag(sys::state const& state, std::string_view text);
// The first identity (in id order) whose tag is exactly the text, null when none.
[[nodiscard]] dcon::national_identity_id identity_with_tag(sys::state const& state, std::string_view text);

struct closest_match {
	uint32_t distance = std::numeric_limits<uint32_t>::max();
	dcon::national_identity_id id;
};

// One step of the suggestion search: the identity replaces a record only when strictly closer, so
// among equals the lowest id wins.
struct closest_identity_search {
	sys::state const& state;
	std::string_view text;
	closest_match& tag;
	closest_match& name;
	void operator()(dcon::national_identity_id identity) const;
};
void update_closest_identity(closest_identity_search const& search, dcon::national_identity_id identity);

// The two suggestion lines for a text that is no tag: the closest tag when the text has three bytes,
// else the closest name by word.
void write_suggestions(sys::state const& state, line_sink& out, std::string_view text, closest_match const& tag,
	closest_match const& name);

// The identity whose tag is the text; else the suggestions are written and the answer is null.
[[nodiscard]] dcon::national_identity_id find_nation_or_suggest(sys::state const& state, line_sink& out,
	std::string_view text);

} // namespace console
