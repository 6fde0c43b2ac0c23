// String distances, tag lookups and the suggestions for a mistyped tag or a nation's full name.
#include "console/fuzzy_match.hpp"

#include <algorithm>
#include <vector>

#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "text/names.hpp"

namespace console {

// Fills a table row by row in which cell i * w + j is the distance from the first i bytes of a to
// the first j bytes of b. Each cell takes the cheapest step from its left, upper and diagonal
// neighbours, so those must be ready first. "ab" against "b" gives the rows 0 1, 1 1 and 2 1, and
// the last cell answers 1.
uint32_t levenshtein_distance(std::string_view a, std::string_view b) {
	if(a.empty())
		return uint32_t(b.size());
	if(b.empty())
		return uint32_t(a.size());
	size_t const w = b.size() + 1;
	std::vector<uint32_t> cells((a.size() + 1) * w);
	for(size_t j = 0; j < w; ++j)
		cells[j] = uint32_t(j);
	for(size_t i = 1; i <= a.size(); ++i) {
		cells[i * w] = uint32_t(i);
		for(size_t j = 1; j < w; ++j) {
			uint32_t const replace = cells[(i - 1) * w + j - 1] + (a[i - 1] == b[j - 1] ? 0u : 1u);
			cells[i * w + j] = std::min({cells[i * w + j - 1] + 1, cells[(i - 1) * w + j] + 1, replace});
		}
	}
	return cells.back();
}

// Takes the best word, so "STATES" is at distance 0 from "UNITED STATES OF AMERICA". Two spaces in
// a row, or an empty name, give an empty word, whose distance is the length of the text.
uint32_t word_distance(std::string_view text, std::string_view name) {
	uint32_t best = std::numeric_limits<uint32_t>::max();
	size_t start = 0;
	while(true) {
		size_t const space = name.find(' ', start);
		auto const word = name.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
		best = std::min(best, levenshtein_distance(text, word));
		if(space == std::string_view::npos)
			return best;
		start = space + 1;
	}
}

std::string identity_tag(sys::state const& state, dcon::national_identity_id identity) {
	return nations::identifying_int_to_tag(state.container.national_identity.identifying_int[identity]);
}

std::string identity_name(sys::state const& state, dcon::national_identity_id identity) {
	auto const holder = state.container.identity_holder.nation[identity];
	if(holder)
		return text::key_to_plain_string(state, text::get_name(state, holder));
	return text::key_to_plain_string(state, state.container.national_identity.name[identity]);
}

dcon::national_identity_id identity_with_tag(sys::state const& state, std::string_view text) {
	// Must come before the three bytes are indexed. The tag is then turned into its integer once,
	// and the loop compares integers instead of strings.
	if(text.size() != 3)
		return {};
	uint32_t const code = nations::tag_to_identifying_int(text[0], text[1], text[2]);
	uint32_t const count = state.container.national_identity_size();
	for(uint32_t i = 0; i < count; ++i) {
		auto const id = dcon::national_identity_id::from_index(int32_t(i));
		if(state.container.national_identity.identifying_int[id] == code)
			return id;
	}
	return {};
}

bool find_nation_by_tag(sys::state const& state, std::string_view text) {
	return bool(identity_with_tag(state, text));
}

namespace {
std::string upper(std::string text) {
	for(auto& c : text)
		if(c >= 'a' && c <= 'z')
			c = char(c - 'a' + 'A');
	return text;
}
} // namespace

// The call is const yet updates the caller's records, because tag and name are references.
void closest_identity_search::operator()(dcon::national_identity_id identity) const {
	uint32_t const by_tag = levenshtein_distance(text, identity_tag(state, identity));
	if(by_tag < tag.distance)
		tag = closest_match{by_tag, identity};
	// The name is raised to capitals, a to z only, while the text is compared as typed. What is
	// measured is the identity's own name, not that of a nation holding it.
	uint32_t const by_name =
		word_distance(text, upper(text::key_to_plain_string(state, state.container.national_identity.name[identity])));
	if(by_name < name.distance)
		name = closest_match{by_name, identity};
}

void update_closest_identity(closest_identity_search const& search, dcon::national_identity_id identity) {
	search(identity);
}

void write_suggestions(sys::state const& state, line_sink& out, std::string_view text, closest_match const& tag,
	closest_match const& name) {
	// The length alone picks the record: "ENX" is read as a mistyped tag, "ENGLND" as a name.
	bool const as_tag = text.size() == 3;
	auto const id = as_tag ? tag.id : name.id;
	// Null when the search was offered no identity, since any real distance beats the starting
	// maximum; then just the closing line is written.
	if(id) {
		auto const t = identity_tag(state, id);
		std::string line = as_tag ? "Tag could refer to @" : "Name could refer to @";
		line.append(t).append(" \"?Y").append(t).append("?W\" (?Y").append(identity_name(state, id));
		// The id as it is stored (row index plus one), the number the other id displays show.
		line.append("?W) Id #").append(std::to_string(id.value));
		out.write_line(line);
	}
	out.write_line(as_tag ? "Is this what you meant?" : "You need to use ?Ytags?W (3-letters) instead of the full name");
}

dcon::national_identity_id find_nation_or_suggest(sys::state const& state, line_sink& out, std::string_view text) {
	// An exact tag returns before any distance is computed; the slower search over every identity
	// runs only after a failed lookup.
	if(auto const found = identity_with_tag(state, text))
		return found;
	closest_match tag;
	closest_match name;
	closest_identity_search const search{state, text, tag, name};
	uint32_t const count = state.container.national_identity_size();
	for(uint32_t i = 0; i < count; ++i)
		search(dcon::national_identity_id::from_index(int32_t(i)));
	write_suggestions(state, out, text, tag, name);
	return {};
}

} // namespace console
