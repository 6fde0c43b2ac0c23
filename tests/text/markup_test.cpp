// The markup reader's runs and the strings resolved from the same markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "text/markup.hpp"
#include "text/resolved.hpp"

namespace markup_test {

namespace {

using text::markup_run_kind;
using text::text_colour;

// A compact picture of the runs: text as [colour:text], values as {colour:tag}, icons as <tag:n>,
// line breaks as "|".
std::string describe(std::vector<text::markup_run> const& runs) {
	std::string out;
	for(auto const& r : runs) {
		switch(r.kind) {
		case markup_run_kind::text:
			out += "[" + std::to_string(int(r.colour)) + ":" + std::string(r.text) + "]";
			break;
		case markup_run_kind::value:
			out += "{" + std::to_string(int(r.colour)) + ":" + std::to_string(int(r.source.tag())) + "}";
			break;
		case markup_run_kind::line_break:
			out += "|";
			break;
		case markup_run_kind::icon:
			if(auto const* c = std::get_if<text::check_icon>(&r.source))
				out += "<check:" + std::to_string(int(c->kind)) + ">";
			else if(auto const* f = std::get_if<text::flag_icon>(&r.source))
				out += "<flag:" + std::to_string(f->identity.index()) + ">";
			break;
		}
	}
	return out;
}

struct markup_fixture : ::testing::Test {
	std::unique_ptr<sys::state> s = sys::make_state();
	text::substitution_map map;
	std::vector<text::markup_run> runs;

	void SetUp() override {
		auto& c = s->container;
		auto const first = c.create_national_identity(); // index 0: "ARN"
		c.national_identity.identifying_int[first] = ('A' << 16) | ('R' << 8) | 'N';
		auto const second = c.create_national_identity(); // index 1: "GER"
		c.national_identity.identifying_int[second] = ('G' << 16) | ('E' << 8) | 'R';
		map.add(text::variable::country, text::substitution{ std::string_view("Arnland") });
	}
	std::string read(std::string_view t) {
		text::parse_markup(*s, t, map, text_colour::white, runs);
		return describe(runs);
	}
};

TEST_F(markup_fixture, cuts_text_at_each_code) {
	struct row {
		std::string_view text;
		std::string_view runs;
	};
	// White is 1, red 2, yellow 4, unspecified 5, brown 15.
	row const rows[] = {
		{ "", "" },
		{ "plain", "[1:plain]" },
		{ "A\xC2\xA7RB\xC2\xA7!C", "[1:A][2:B][1:C]" },
		{ "a\xC2\xA7xb", "[1:a][5:b]" },          // an unknown letter after the sign
		{ "end\xC2\xA7", "[1:end]" },             // a sign at the very end vanishes
		{ "\xC2\xA7", "" },
		{ "x\xEF\xBF\xBDY", "[1:x]" },             // U+FFFD Y as the last bytes still sets yellow
		{ "\xEF\xBF\xBDYy", "[4:y]" },
		{ "\xEF\xBF\xBDxq", "[1:\xEF\xBF\xBDxq]" }, // not a colour letter: plain text
		{ "Who?It", "[1:Who][15:t]" },
		{ "What? No", "[1:What? No]" },
		{ "?Rred?!back", "[2:red][1:back]" },
		{ "@(T)@(F)@(A)@(N)", "<check:0><check:1><check:2><check:3>" },
		{ "@(t) @(Q)", "[1:@(t) @(Q)]" },
		{ "go @ger now", "[1:go ]<flag:1>[1: now]" },
		{ "@XYZ", "[1:@XYZ]" },
		{ "to @GE", "[1:to @GE]" },
		{ "@ARN", "<flag:0>" },
		{ "$country$ won", "{1:0}[1: won]" },
		{ "$Country$", "{1:0}" },
		{ "$tag$!", "[1:???][1:!]" },             // a variable the map lacks
		{ "$nosuchname$.", "[1:$nosuchname$][1:.]" },
		{ "a$$b", "[1:a][1:b]" },
		{ "cost: $country", "[1:cost: ]{1:0}" },    // no closing sign at the end
		{ "cost: $nosuch", "[1:cost: ][1:$nosuch]" },
		{ "tail$", "[1:tail]" },
		{ "a\\nb", "[1:a]|[1:b]" },
		{ "\xC2\xA7Ra\\nb", "[2:a]|[2:b]" },        // the colour stays over a line break
		{ "a\\", "[1:a\\]" },
		{ "\xD7\xA9\xD7\x9C\xC2\xA7G\xD7\x95", "[1:\xD7\xA9\xD7\x9C][3:\xD7\x95]" }, // other scripts pass whole
	};
	for(auto const& r : rows)
		EXPECT_EQ(read(r.text), r.runs) << r.text;
}

TEST_F(markup_fixture, colour_starts_again_at_each_text) {
	EXPECT_EQ(read("\xC2\xA7Ysun"), "[4:sun]");
	EXPECT_EQ(read("moon"), "[1:moon]");
	// The value keeps its own colour codes: the writer shows them without reading them.
	auto const key = s->add_key_utf8("greeting");
	map.add(text::variable::country, text::substitution{ key });
	read("$country$");
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_EQ(runs[0].source.tag(), text::substitution_tag::text_key);
}

TEST_F(markup_fixture, resolved_strings_drop_codes_and_keep_at_signs) {
	struct row {
		std::string_view text;
		std::string_view resolved;
	};
	row const rows[] = {
		{ "\xC2\xA7YGold\xC2\xA7! rises", "Gold rises" },
		{ "one\\ntwo", "onetwo" },
		{ "$country$ won", "Arnland won" },
		{ "$tag$ won", "??? won" },
		{ "$nosuchname$", "$nosuchname$" },
		{ "ends in $nosuchname", "ends in $nosuchname" },
		{ "@(T) done", "@(T) done" },
		{ "@ARN flag", "@ARN flag" },
		{ "Who?It", "Whot" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::resolve_text(*s, r.text, map), r.resolved) << r.text;
}

TEST_F(markup_fixture, resolved_keys_and_names) {
	EXPECT_EQ(text::resolve_string(*s, dcon::text_key{}, map), "");
	// A key without a localised text is read from its own characters.
	auto const key = s->add_key_utf8("$country$_title");
	EXPECT_EQ(text::resolve_string(*s, key, map), "Arnland_title");
	// A name that is no key comes back unread.
	EXPECT_EQ(text::resolve_key_name_string(*s, "$country$ unknown", map), "$country$ unknown");
	EXPECT_EQ(text::resolve_key_name_string(*s, "$COUNTRY$_TITLE", map), "Arnland_title");
}

} // namespace

} // namespace markup_test
