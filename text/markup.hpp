// The markup of localised texts, read into runs. A text is cut at its codes:
//   "§X" (C2 A7 and a letter)   colour X from then on; an unknown letter gives `unspecified`, and a
//                              sign at the very end vanishes
//   U+FFFD X, "?X"             colour X, only when X is a colour letter; otherwise plain text
//   "@(T)" "@(F)" "@(A)" "@(N)" check icons 0 to 3
//   "@TAG"                      the flag of the national identity with that tag (letters raised to
//                              upper case); no such identity leaves the text as it is
//   "$name$"                    a variable's value from the substitution map, "???" when the map lacks
//                              it, the text as written when the name is no variable; "$name" may end
//                              the text; "$$" and a final "$" vanish
//   "\n" (backslash, n)         a line break
// The colour starts as the caller's default at every text, and "reset" ("§!", "?!") returns to it.
//
// Runs come out in text order: text in a colour, a variable's value (its text is for the writer to
// make, and to read without markup), a line break or an icon. Nothing but the caller's sink is
// touched, and the reader allocates nothing.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/colours.hpp"
#include "text/substitutions.hpp"
#include "text/variable_names.hpp"

namespace sys {
struct state;
}

namespace text {

enum class markup_run_kind : uint8_t {
	text,       // `text` in `colour`, with source none: a piece of the text itself, "???", or an
	            // unknown variable as written
	value,      // a variable's value (`source`) in `colour`: written as substitution_to_string of it,
	            // with the value as the source of its chunks
	line_break, // the current line ends; the colour stays
	icon,       // `source` is a check_icon or a flag_icon
};

struct markup_run {
	markup_run_kind kind = markup_run_kind::text;
	text_colour colour = text_colour::black;
	std::string_view text;   // text runs: a view of the text read (or of a static "???")
	substitution source;     // value runs: the value; icon runs: the icon; text runs: none
};

struct markup_options {
	// Off for texts made into plain strings: "@" codes stay as written.
	bool icons = true;
};

// The identity whose tag is the three bytes, raised to ASCII upper case (first in id order); 0 when none.
[[nodiscard]] dcon::national_identity_id identity_of_tag(sys::state const& state, char a, char b, char c) noexcept;

// Reads `text` and calls sink(markup_run const&) for each run in order. An empty text gives none.
template<typename Sink>
void read_markup(sys::state const& state, std::string_view text, substitution_map const& map, text_colour default_colour,
	markup_options options, Sink&& sink);

// The same runs appended to `out` (emptied first), for callers that keep a scratch list.
void parse_markup(sys::state const& state, std::string_view text, substitution_map const& map, text_colour default_colour,
	std::vector<markup_run>& out, markup_options options = {});

// ---------------------------------------------------------------------------------------------

inline constexpr std::string_view missing_value_text = "???";

template<typename Sink>
void read_markup(sys::state const& state, std::string_view text, substitution_map const& map, text_colour default_colour,
	markup_options options, Sink&& sink) {
	size_t const n = text.size();
	char const* const s = text.data();
	text_colour colour = default_colour;
	size_t run_start = 0;

	auto flush = [&](size_t until) {
		if(until > run_start) {
			markup_run r;
			r.kind = markup_run_kind::text;
			r.colour = colour;
			r.text = std::string_view(s + run_start, until - run_start);
			sink(static_cast<markup_run const&>(r));
		}
	};
	auto set_colour = [&](char letter) {
		auto const c = colour_code_to_colour(letter);
		colour = c == text_colour::reset ? default_colour : c;
	};
	auto emit = [&](markup_run_kind kind, std::string_view t, substitution const& source) {
		markup_run r;
		r.kind = kind;
		r.colour = colour;
		r.text = t;
		r.source = source;
		sink(static_cast<markup_run const&>(r));
	};

	size_t i = 0;
	while(i < n) {
		auto const b = uint8_t(s[i]);
		// Section sign: C2 A7, then the letter whatever it is.
		if(b == 0xC2 && i + 1 < n && uint8_t(s[i + 1]) == 0xA7) {
			flush(i);
			if(i + 2 < n) {
				set_colour(s[i + 2]);
				i += 3;
			} else {
				i += 2;
			}
			run_start = i;
			continue;
		}
		// Replacement character followed by a colour letter.
		if(b == 0xEF && i + 3 < n && uint8_t(s[i + 1]) == 0xBF && uint8_t(s[i + 2]) == 0xBD && is_colour_letter(s[i + 3])) {
			flush(i);
			set_colour(s[i + 3]);
			i += 4;
			run_start = i;
			continue;
		}
		if(b == '@' && options.icons && i + 3 < n) {
			if(s[i + 1] == '(' && s[i + 3] == ')') {
				int32_t kind = -1;
				switch(s[i + 2]) {
				case 'T': kind = 0; break;
				case 'F': kind = 1; break;
				case 'A': kind = 2; break;
				case 'N': kind = 3; break;
				default: break;
				}
				if(kind >= 0) {
					flush(i);
					emit(markup_run_kind::icon, std::string_view(), substitution{ check_icon{ uint8_t(kind) } });
					i += 4;
					run_start = i;
					continue;
				}
				// "@(" ")" around another byte: the "@" is text.
			} else if(auto const identity = identity_of_tag(state, s[i + 1], s[i + 2], s[i + 3]); identity) {
				flush(i);
				emit(markup_run_kind::icon, std::string_view(), substitution{ flag_icon{ identity } });
				i += 4;
				run_start = i;
				continue;
			}
			++i;
			continue;
		}
		if(b == '?' && i + 1 < n && is_colour_letter(s[i + 1])) {
			flush(i);
			set_colour(s[i + 1]);
			i += 2;
			run_start = i;
			continue;
		}
		if(b == '$') {
			flush(i);
			if(i + 1 == n) { // a final "$"
				i = n;
				run_start = n;
				continue;
			}
			size_t const name_start = i + 1;
			size_t name_end = name_start;
			while(name_end < n && s[name_end] != '$')
				++name_end;
			size_t const next = name_end < n ? name_end + 1 : n; // past the closing "$"
			std::string_view const name(s + name_start, name_end - name_start);
			if(!name.empty()) {
				auto const v = variable_name_to_id(name);
				if(v == variable::none) {
					emit(markup_run_kind::text, std::string_view(s + i, next - i), substitution{});
				} else if(auto const* value = map.find(v); value) {
					emit(markup_run_kind::value, std::string_view(), *value);
				} else {
					emit(markup_run_kind::text, missing_value_text, substitution{});
				}
			}
			i = next;
			run_start = i;
			continue;
		}
		if(b == '\\' && i + 1 < n && s[i + 1] == 'n') {
			flush(i);
			emit(markup_run_kind::line_break, std::string_view(), substitution{});
			i += 2;
			run_start = i;
			continue;
		}
		++i;
	}
	flush(n);
}

} // namespace text
