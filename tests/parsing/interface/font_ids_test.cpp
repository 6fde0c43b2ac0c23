// Font ids from GUI font names: size, weight and kind bits, base names, variants.
#include "parsing/interface/font_ids.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include "core/state.hpp"
#include "core/interface/interface_members.hpp"

namespace interface_font_ids_test {

namespace {

TEST(font_ids, names_give_size_weight_and_kind) {
	struct font_case {
		char const* name;
		text::font_id id;
		char const* base;
	};
	// The low six bits hold the size, 0x40 the heavy weight and 0x80 the kind. pem_22_black is
	// 0x80 + 0x40 + 22 = 0xD6, and vic_70 keeps 70 - 64 = 6.
	font_case const cases[] = {
		{ "ToolTip_Font", 0x0010, "ToolTip_Font" },
		{ "garamond_14", 0x008E, "garamond_14" },
		{ "pem_22_black", 0x00D6, "pem_22" },
		{ "arial_14_bl", 0x004E, "arial_14_bl" },
		{ "impact_small", 24 | 0x80, "impact_small" },
		{ "old_english", 50 | 0x80, "old_english" },
		{ "timefont", 24, "timefont" },
		{ "fps_font", 14, "fps_font" },
		{ "main_menu_font", 14 | 0x80, "main_menu_font" },
		{ "font12_x3", 12, "font12_x3" },
		{ "arial_black_bold", 14 | 0x40, "arial_bold" },
		{ "vic_70", 6, "vic_70" }, // sizes wrap into six bits
	};
	for(auto const& c : cases) {
		// A new state for each case: an earlier font with the same low byte would push the next
		// one to another variant.
		auto s = sys::make_state();
		EXPECT_EQ(text::name_to_font_id(*s, c.name), c.id) << c.name;
		// The base name drops "_black", but the short "_bl" stays although it sets the weight bit
		// too.
		EXPECT_EQ(text::font_base_name(c.name), c.base) << c.name;
		EXPECT_EQ(s->to_string_view(dcon::text_key(s->font_collection.font_names.at(c.id))), c.base) << c.name;
	}
	// A number too large to read gives size 0.
	EXPECT_EQ(text::font_size_from_name("size99999999999"), 0u);
}

TEST(font_ids, names_sharing_a_low_byte_get_variants_and_case_is_ignored) {
	auto s = sys::make_state();
	auto const arial = text::name_to_font_id(*s, "arial_14");
	EXPECT_EQ(arial, 14);
	EXPECT_EQ(text::name_to_font_id(*s, "ARIAL_14"), arial);
	// Another base name with the same bits takes the next variant, and keeps it.
	auto const other = text::name_to_font_id(*s, "tahoma_14");
	// The variant is counted in the high byte: 0x0100 + 14 = 0x010E.
	EXPECT_EQ(other, 0x010E);
	EXPECT_EQ(text::name_to_font_id(*s, "tahoma_14"), other);
	EXPECT_EQ(text::name_to_font_id(*s, "arial_14"), arial);
	// Five lookups leave two entries, so a repeated name does not take another variant.
	EXPECT_EQ(s->font_collection.font_names.size(), 2u);
}

TEST(font_ids, a_full_set_of_variants_shares_the_last_instead_of_searching_forever) {
	auto s = sys::make_state();
	// All these names have size 14 and no other bits, so they share the low byte 0x0E and use up
	// the 256 values of the high byte. The next name has to share 0xFF0E.
	for(int i = 0; i < 256; ++i)
		(void)text::name_to_font_id(*s, "f14_" + std::to_string(i));
	EXPECT_EQ(text::name_to_font_id(*s, "another_14"), 0xFF00 | 0x0E);
}

} // namespace

} // namespace interface_font_ids_test
