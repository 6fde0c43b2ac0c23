// The single-line cut's search for the longest prefix that fits with the ellipsis: found in one pass,
// it must give what measuring every candidate prefix from the longest down gives (count and width,
// exactly), for a hand-made bitmap font whose advances and kerning differ by glyph (with the joined
// C2 A3 and the lone A4 of its measuring rules), and for shaped runs of the vector and bitmap faces.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "parsing/interface/font_ids.hpp"
#include "tests/text/text_world.hpp"
#include "text/bitmap_fonts.hpp"
#include "text/shaping.hpp"

namespace ellipsis_cut_test {

namespace {

// The plain search: every length from `longest` down to 1, each measured from the start.
template<typename Measure>
text::prefix_fit plain_search(Measure const& measure, size_t longest, float extra, float room) {
	for(size_t j = longest; j > 0; --j) {
		float const w = measure(j);
		if(w + extra <= room)
			return text::prefix_fit{ j, w };
	}
	return {};
}

// The rooms to try for a run of `total` pixels: from below zero to past the end, by half pixels on
// short runs (about 200 steps on long ones).
std::vector<float> rooms_for(float total) {
	float const step = std::max(0.5f, total / 200.0f);
	std::vector<float> out;
	for(float r = -1.0f; r <= total + 12.0f; r += step)
		out.push_back(r);
	return out;
}

text::bitmap_font uneven_font() {
	text::bitmap_font f;
	for(int c = 0; c < 256; ++c)
		f.glyphs[size_t(c)].x_advance = int16_t(3 + c % 7);
	f.glyphs[0xC2].x_advance = 11;
	f.glyphs[0xA3].x_advance = 2;
	auto pair = [&](uint8_t a, uint8_t b, int32_t k) { f.kernings[uint16_t(uint32_t(a) << 8 | b)] = k; };
	pair('A', 'V', -4);
	pair('V', 'A', -3);
	pair(0xA3, 'x', -5); // after the joined pound sign and after a lone A4
	pair(0xC2, 0xA3, 6); // only where the two are not joined: at the start
	pair(0xC2, 'x', -2);
	pair('T', 'o', -9); // more than o's advance: a longer prefix may be narrower
	return f;
}

TEST(ellipsis_cut, bitmap_widths_of_every_prefix_match_text_width) {
	auto const font = uneven_font();
	std::string const lines[] = {
		"AVAVAVA", "x\xC2\xA3x\xC2\xA3xx", "\xC2\xA3x and more", "a\xA4x\xA4", "ends in \xC2", "\xC2\xA3\xC2\xA3\xC2\xA3",
		"ToToTo To", "V", std::string("nul\0byte", 8),
	};
	for(auto const& line : lines) {
		float const total = text::text_width(font, line);
		for(size_t longest = 0; longest <= line.size(); ++longest) {
			std::string_view const bytes = std::string_view(line).substr(0, longest);
			for(float const extra : { 0.0f, 5.0f, 2.5f }) {
				for(float const room : rooms_for(total)) {
					auto const want = plain_search([&](size_t j) { return text::text_width(font, bytes.substr(0, j)); }, longest, extra, room);
					auto const got = text::longest_prefix_within(font, bytes, extra, room);
					ASSERT_EQ(got.count, want.count) << '"' << line << "\" of " << longest << ", extra " << extra << ", room " << room;
					ASSERT_EQ(got.width, want.width) << '"' << line << "\" of " << longest << ", extra " << extra << ", room " << room;
				}
			}
		}
	}
}

class shaped_cut : public text_test::world { };

TEST_F(shaped_cut, shaped_runs_match_measuring_each_prefix_in_both_font_modes) {
	make_current({});
	auto const body = text::name_to_font_id(*state, "arial_14");
	auto const garamond = text::name_to_font_id(*state, "garamond_14");
	std::u16string const lines[] = {
		u"Arnland rules Velm\u00F4ra", u"AVAVAV WAVE Tokyo", u"fi fl ffi \u00C2\u00A3 \u00A4x", u"x", u"",
		std::u16string(300, u'm'),
	};
	for(uint8_t const classic : { uint8_t(0), uint8_t(1) }) {
		state->user_settings.use_classic_fonts = classic;
		auto const id = classic ? garamond : body;
		auto const kind = text::kind_of(id);
		auto& f = text::get_font(*state, kind);
		for(auto const& line : lines) {
			text::glyph_run run;
			text::shape(f, *state, kind, run, line);
			float const total = text::measure_glyph_run(*state, run, 0, run.size(), id);
			for(size_t const first : { size_t(0), size_t(2) }) {
				if(first > run.size())
					continue;
				size_t const longest = run.size() - first;
				for(float const extra : { 0.0f, 7.25f }) {
					for(float const room : rooms_for(total)) {
						auto const want = plain_search([&](size_t j) { return text::measure_glyph_run(*state, run, first, j, id); }, longest,
							extra, room);
						auto const got = text::longest_prefix_within(*state, run, first, longest, extra, room, id);
						ASSERT_EQ(got.count, want.count) << int(classic) << " " << line.size() << " from " << first << " room " << room;
						ASSERT_EQ(got.width, want.width) << int(classic) << " " << line.size() << " from " << first << " room " << room;
					}
				}
			}
		}
	}
}

} // namespace

} // namespace ellipsis_cut_test
