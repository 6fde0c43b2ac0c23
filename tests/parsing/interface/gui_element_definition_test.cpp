// The 32-byte GUI element record: defaults per kind and the stored byte layout.
#include <gtest/gtest.h>

#include <cstring>

#include "core/interface/gui_element_definition.hpp"

namespace interface_gui_element_definition_test {

namespace {

// Copies a record into plain bytes so that the tests can compare the stored layout itself,
// including bytes that no accessor shows. One test builds the expected 32 bytes for each kind and
// compares them whole, so a stray default anywhere fails. The other sets fields, then checks
// single bytes and reads the packed ones back through the accessors. The expected bytes assume
// little-endian storage.
std::array<uint8_t, 32> bytes_of(ui::element_definition const& d) {
	std::array<uint8_t, 32> b{};
	std::memcpy(b.data(), &d, 32);
	return b;
}

TEST(gui_element_definition, fresh_records_are_zero_but_for_kind_and_defaults) {
	ui::element_kind const kinds[] = {ui::element_kind::window, ui::element_kind::button, ui::element_kind::text,
		ui::element_kind::image, ui::element_kind::overlapping_box, ui::element_kind::listbox,
		ui::element_kind::scrollbar};
	for(auto k : kinds) {
		auto b = bytes_of(ui::make_element_definition(k));
		std::array<uint8_t, 32> expected{};
		// The kind lives in byte 28, and for most kinds it is the only byte that is not zero.
		expected[28] = uint8_t(k);
		if(k == ui::element_kind::image || k == ui::element_kind::overlapping_box) {
			float one = 1.0f; // scale / spacing at offset 12
			std::memcpy(expected.data() + 12, &one, 4);
		}
		if(k == ui::element_kind::scrollbar)
			expected[16] = 1; // max_value
		EXPECT_EQ(b, expected) << int(k);
	}
}

TEST(gui_element_definition, fields_land_at_their_stored_offsets) {
	auto d = ui::make_element_definition(ui::element_kind::scrollbar);
	d.position_x = -2;
	d.size_y = 0x0102;
	d.name = 0x0A0B0C0D;
	d.data.scrollbar.first_child = 0x3344;
	d.data.scrollbar.child_count = 6;
	d.data.scrollbar.scrollbar_flags = 0x40 | ui::scrollbar_horizontal;
	// Orientation is ORed in because the same byte already holds the kind; a plain assignment
	// would erase it. The result, 0xC7, carries both.
	d.type |= uint8_t(uint8_t(ui::orientation::center) << ui::type_orientation_shift);
	d.flags = ui::flag_top_level;
	auto b = bytes_of(d);
	// -2 is 0xFFFE in 16 bits, stored low byte first.
	EXPECT_EQ(b[0], 0xFE);
	EXPECT_EQ(b[1], 0xFF);
	EXPECT_EQ(b[6], 0x02);
	EXPECT_EQ(b[7], 0x01);
	EXPECT_EQ(b[8], 0x0D);
	EXPECT_EQ(b[11], 0x0A);
	EXPECT_EQ(b[18], 0x44);
	EXPECT_EQ(b[19], 0x33);
	EXPECT_EQ(b[20], 6);
	EXPECT_EQ(b[21], 0x60);
	EXPECT_EQ(b[28], 0xC7);
	EXPECT_EQ(b[29], 1);
	EXPECT_EQ(ui::get_kind(d), ui::element_kind::scrollbar);
	EXPECT_EQ(ui::get_orientation(d), ui::orientation::center);
	// The step size comes from the 0x40 set in scrollbar_flags, which shares its byte with the
	// horizontal flag.
	EXPECT_EQ(ui::get_step_size(d), ui::step_size::twenty_five);
	EXPECT_TRUE(ui::is_top_level(d));

	auto btn = ui::make_element_definition(ui::element_kind::button);
	btn.data.button.sprite = 0x1234;
	btn.data.button.shortcut = 65;
	btn.data.button.button_flags = ui::button_is_nation_script;
	auto bb = bytes_of(btn);
	EXPECT_EQ(bb[20], 0x34);
	EXPECT_EQ(bb[21], 0x12);
	EXPECT_EQ(bb[26], 65);
	EXPECT_EQ(bb[18], 0x40);
	// The script bits are returned in place, not shifted down, so the value equals the flag byte.
	EXPECT_EQ(ui::script_button_bits(btn), 0x40);
}

} // namespace

} // namespace interface_gui_element_definition_test
