// The markup reader's out-of-line parts: the flag tag lookup and the list form.
#include "text/markup.hpp"

#include "core/state.hpp"

namespace text {

namespace {

// Finds the national identity for a three-letter flag tag by scanning the identities for its
// packed number, and collects the runs of read_markup in a caller's vector.
constexpr char upper(char c) noexcept {
	return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

} // namespace

dcon::national_identity_id identity_of_tag(sys::state const& state, char a, char b, char c) noexcept {
	// "eng" packs to 0x454E47, first letter highest. The uint8_t casts stop bytes from 0x80 up
	// from sign-extending over the other letters.
	uint32_t const tag = (uint32_t(uint8_t(upper(a))) << 16) | (uint32_t(uint8_t(upper(b))) << 8) | uint32_t(uint8_t(upper(c)));
	auto const& container = state.container;
	for(auto const id : container.national_identity_range())
		if(container.national_identity.identifying_int[id] == tag)
			return id;
	return dcon::national_identity_id{};
}

void parse_markup(sys::state const& state, std::string_view text, substitution_map const& map, text_colour default_colour,
	std::vector<markup_run>& out, markup_options options) {
	out.clear();
	read_markup(state, text, map, default_colour, options, [&](markup_run const& r) { out.push_back(r); });
}

} // namespace text
