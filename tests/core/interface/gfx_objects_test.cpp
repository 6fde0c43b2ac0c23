// Sprite records: the kind bits read by scenario building.
#include "core/interface/gfx_objects.hpp"
#include "core/interface/ui_definitions.hpp"

#include <gtest/gtest.h>

namespace interface_gfx_objects_test {

namespace {

TEST(gfx_objects, kind_bits_come_from_the_flags_byte_only) {
	ui::gfx_object o;
	o.number_of_frames = 0x60; // the frame count sits above the flags and never counts
	EXPECT_EQ(ui::gfx_object_kind_bits(o), 0);
	o.flags = ui::gfx_object::has_click_sound | ui::gfx_object::do_transparency_check | ui::gfx_object::piechart;
	EXPECT_EQ(ui::gfx_object_kind_bits(o), 0x40);
	o.flags |= ui::gfx_object::flip_v;
	EXPECT_EQ(ui::gfx_object_kind_bits(o), 0x60);
}

} // namespace

} // namespace interface_gfx_objects_test
