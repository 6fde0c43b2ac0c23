// GUI files: record order and ids, element keys, scrollbar parts, pairs, script blocks and the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "parsing/interface/gfx_files.hpp"
#include "parsing/interface/gui_files.hpp"
#include "tests/parsing/interface/gui_test_keys.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/interface/ui_definitions.hpp"

namespace interface_gui_files_test {

namespace {

// Parses small GUI texts and checks the records, script queues and reports they leave behind. The
// fixture ties one key store, one set of definitions, one parsing context and one error handler
// together, so repeated parse calls add to the same state. Element ids count from 1 in storage
// order, so gui[0] has id 1 and a first_child of 0 names nothing. Tests that compare whole error
// texts use a new fixture for each case, as reports pile up in the handler.
struct gui_fixture {
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err{"tree.gui"};

	gui_fixture() {
		// Registers the one sprite these tests can refer to. Being the first, it gets id 1, which
		// is the value expected wherever GFX_icon is used.
		parsers::gfx_object icon;
		icon.name = "GFX_icon";
		EXPECT_NE(parsers::register_gfx_object(icon, context, err, 1).object, nullptr);
	}
	void parse(std::string_view text) {
		parsers::token_generator gen(text);
		parsers::parse_gui_file(gen, err, context);
	}
	std::string_view name(ui::element_definition const& d) const { return keys.text(d.name); }
	// Lists names in storage order, so comparing the result also checks the ids.
	std::vector<std::string_view> names() const {
		std::vector<std::string_view> r;
		for(auto const& d : defs.gui)
			r.push_back(name(d));
		return r;
	}
	// Returns the first record with the name. On a miss it records a failure and returns an empty
	// record, so the test goes on to its other checks.
	ui::element_definition const& by_name(std::string_view n) const {
		for(auto const& d : defs.gui) {
			if(name(d) == n)
				return d;
		}
		// Static because the function returns a reference, which must stay valid after the call.
		static ui::element_definition none{};
		ADD_FAILURE() << "no element " << n;
		return none;
	}
};

TEST(gui_files, fixture_tree_is_stored_subtree_first_with_its_keys) {
	gui_fixture f;
	auto text = test_support::read_file(test_support::data_path("interface/gui/tree.gui"));
	f.parse(text);

	// A window stores only the first id and the number of its children, so siblings must lie next
	// to each other. The children of b, x and y, therefore come before the run a, b, d, and w
	// follows its own children. With ids from 1 this gives x 1, y 2, a 3, b 4, d 5, w 6.
	std::vector<std::string_view> const order = {"x", "y", "a", "b", "d", "w", "top_script", "edit", "pos", "l", "R",
		"S", "bar", "dialog", "check", "instant", "box", "list"};
	EXPECT_EQ(f.names(), order);

	auto const& w = f.by_name("w");
	EXPECT_EQ(ui::get_kind(w), ui::element_kind::window);
	EXPECT_EQ(w.data.window.first_child, 3); // a
	EXPECT_EQ(w.data.window.child_count, 3);
	EXPECT_EQ(w.data.window.window_flags, ui::window_moveable);
	EXPECT_EQ(w.position_x, 10);
	EXPECT_EQ(w.position_y, 20);
	EXPECT_TRUE(ui::is_top_level(w));

	auto const& b = f.by_name("b");
	EXPECT_EQ(b.data.window.first_child, 1);
	EXPECT_EQ(b.data.window.child_count, 2);
	EXPECT_FALSE(ui::is_top_level(b));
	EXPECT_EQ(b.position_x, 20); // table_layout after size (10, 20) with (2, 3)
	EXPECT_EQ(b.position_y, 60);

	auto const& a = f.by_name("a");
	EXPECT_EQ(a.data.image.sprite, 1);
	EXPECT_EQ(a.data.image.frame_and_shield, 7); // frames 3 then 4 OR together
	EXPECT_FLOAT_EQ(a.data.image.scale, 0.5f);
	EXPECT_EQ(f.by_name("y").data.image.frame_and_shield, ui::image_is_shield);

	auto const& x = f.by_name("x");
	EXPECT_EQ(f.keys.text(x.data.button.text), "ok");
	EXPECT_EQ(x.data.button.font, f.keys.fonts.at("vic_18"));
	EXPECT_EQ(x.data.button.shortcut, 123);
	EXPECT_EQ(x.data.button.button_flags, uint16_t(ui::alignment::right) | (2 << ui::button_click_sound_shift));

	auto const& edit = f.by_name("edit");
	EXPECT_EQ(ui::get_kind(edit), ui::element_kind::text);
	EXPECT_EQ(edit.data.text.text_flags,
		ui::text_is_edit | uint16_t(ui::alignment::centered) | (1 << ui::text_background_shift));
	EXPECT_EQ(f.by_name("instant").data.text.text_flags, ui::text_is_instant);
	EXPECT_EQ(f.by_name("check").data.button.button_flags, ui::button_is_checkbox);

	auto const& pos = f.by_name("pos");
	EXPECT_EQ(ui::get_kind(pos), ui::element_kind::window);
	// A position is stored as a window with first_child 0, unlike a real window without children,
	// which gets the next free id.
	EXPECT_EQ(pos.data.window.first_child, 0);
	EXPECT_EQ(pos.data.window.child_count, 0);

	// slots: left button, right button, slider; "l" matches "L" without regard to case
	auto const& bar = f.by_name("bar");
	// Ids 10, 11 and 12 are l, R and S.
	EXPECT_EQ(bar.data.scrollbar.first_child, 10);
	EXPECT_EQ(bar.data.scrollbar.child_count, 3);
	EXPECT_EQ(ui::get_step_size(bar), ui::step_size::twenty_five);
	EXPECT_EQ(bar.data.scrollbar.scrollbar_flags, 0x40 | ui::scrollbar_horizontal);
	// Only the low 16 bits are kept: 70000 - 65536 = 4464.
	EXPECT_EQ(bar.data.scrollbar.max_value, uint16_t(70000));

	auto const& dialog = f.by_name("dialog");
	EXPECT_EQ(dialog.data.window.window_flags, ui::window_is_dialog);
	EXPECT_EQ(ui::get_rotation(dialog), ui::rotation::minus_90);
	EXPECT_EQ(ui::get_orientation(dialog), ui::orientation::center);

	auto const& box = f.by_name("box");
	EXPECT_EQ(box.data.overlapping_box.alignment, uint8_t(ui::alignment::left)); // assigned, last wins
	EXPECT_FLOAT_EQ(box.data.overlapping_box.spacing, 2.5f);

	auto const& list = f.by_name("list");
	EXPECT_EQ(list.data.listbox.background, 1);
	// The field has 8 bits, so 300 is stored as 300 - 256 = 44.
	EXPECT_EQ(list.data.listbox.spacing, uint8_t(300));
	EXPECT_EQ(list.data.listbox.offset_x, 4);
	EXPECT_EQ(list.data.listbox.offset_y, 5);

	// only the top-level edit box extends a window; the position and the inner window do not
	ASSERT_EQ(f.defs.extensions.size(), 1u);
	EXPECT_EQ(f.keys.text(f.defs.extensions[0].window_name), "w");
	// Id 8 is the edit box, the eighth name in the order above.
	EXPECT_EQ(f.defs.extensions[0].definition.value, 8);

	// script blocks: the child button gets its own id, the later allow wins
	using pass = parsers::button_script_pass;
	auto const& scripts = f.context.button_scripts;
	auto const& nation_allows = scripts.queue(pass::nation_allows);
	ASSERT_EQ(nation_allows.size(), 2u);
	// The first of the two allow blocks stays in the queue, but with target 0 it belongs to no
	// button. The later one has target 5, the button d.
	EXPECT_EQ(nation_allows[0].target.value, 0);
	EXPECT_EQ(nation_allows[1].target.value, 5);
	EXPECT_EQ(nation_allows[1].kind, pass::nation_allows);
	EXPECT_EQ(nation_allows[1].file_name, "tree.gui");
	// Read from a copy, because the queue is held by const reference and taking a token moves the
	// reader on.
	auto kept = nation_allows[1].tokens;
	EXPECT_EQ(kept.get().content, "always");
	ASSERT_EQ(scripts.queue(pass::nation_effects).size(), 1u);
	EXPECT_EQ(scripts.queue(pass::nation_effects)[0].target.value, 5);
	ASSERT_EQ(scripts.queue(pass::province_effects).size(), 1u);
	// Id 7 is top_script, so a button outside any window gets its script target in the same way.
	EXPECT_EQ(scripts.queue(pass::province_effects)[0].target.value, 7);
	EXPECT_TRUE(scripts.queue(pass::province_allows).empty());
	// no script bit until the blocks are compiled
	EXPECT_EQ(ui::script_button_bits(f.by_name("d")), 0);

	EXPECT_EQ(f.err.errors(), "multiple allow conditions for a button defined on line  21 of file tree.gui\n");
}

TEST(gui_files, window_without_children_points_past_itself) {
	gui_fixture f;
	f.parse("guiTypes = { }\n");
	EXPECT_TRUE(f.defs.gui.empty());
	f.parse("guiTypes = { windowType = { name = \"lone\" } }");
	ASSERT_EQ(f.defs.gui.size(), 1u);
	// first_child is the next free id before the window itself is stored. Here that is 1, which
	// the window then takes, so a reader must check child_count before following first_child.
	EXPECT_EQ(f.defs.gui[0].data.window.first_child, 1);
	EXPECT_EQ(f.defs.gui[0].data.window.child_count, 0);
	EXPECT_EQ(f.defs.gui[0].flags, ui::flag_top_level);
	EXPECT_TRUE(f.err.errors().empty());
}

TEST(gui_files, common_position_and_size_keys) {
	gui_fixture f;
	// Keys take effect in the order written. In the first icon table_layout multiplies by a size
	// that is still 0 and moves nothing, the two add_position keys then give 6, and add_size grows
	// the size to 2 by 4 before maxwidth replaces the width.
	f.parse("guiTypes = { iconType = { table_layout = { 5 5 } add_size = { 1 2 } add_size = { 1 2 } "
			"add_position = { 3 3 } add_position = { 3 3 } maxwidth = 70000 } "
			"iconType = { size = { 1 1 } maxsize = { 4 5 } position = { 9 9 } position = { 1 1 } maxheight = bad } }");
	ASSERT_EQ(f.defs.gui.size(), 2u);
	auto const& first = f.defs.gui[0];
	EXPECT_EQ(first.position_x, 6);
	EXPECT_EQ(first.position_y, 6);
	EXPECT_EQ(first.size_x, int16_t(uint16_t(70000)));
	EXPECT_EQ(first.size_y, 4);
	auto const& second = f.defs.gui[1];
	EXPECT_EQ(second.size_x, 4);
	// The unreadable maxheight is reported and stored as 0, replacing the 5 from maxsize.
	EXPECT_EQ(second.size_y, 0);
	// position replaces the earlier value, whereas add_position adds to it.
	EXPECT_EQ(second.position_x, 1);
	EXPECT_EQ(f.err.errors(), "tried to parse  bad as an integer on line 1 of file tree.gui\n");
}

// A button's size written with a 0 is marked (it would otherwise look like no size at all); the last
// size written decides, and other kinds are not marked.
TEST(gui_files, a_buttons_size_written_with_a_0_is_marked) {
	gui_fixture f;
	// One 0 in either direction is enough for the mark, and maxsize counts like size. For the
	// button named later, the second size has to clear the mark again.
	f.parse("guiTypes = { guiButtonType = { name = \"none\" } guiButtonType = { name = \"zero\" size = { 0 0 } } "
			"guiButtonType = { name = \"half\" size = { x = 0 y = 20 } } checkboxType = { name = \"box\" maxsize = { 12 0 } } "
			"guiButtonType = { name = \"later\" size = { 0 0 } size = { 5 5 } } guiButtonType = { name = \"sized\" size = { 5 5 } } "
			"iconType = { name = \"icon\" size = { 0 0 } } }");
	struct row {
		char const* name;
		bool marked;
	};
	row const rows[] = {{"none", false}, {"zero", true}, {"half", true}, {"box", true}, {"later", false}, {"sized", false},
		{"icon", false}};
	for(auto const& r : rows)
		EXPECT_EQ((f.by_name(r.name).flags & ui::flag_zero_size_written) != 0, r.marked) << r.name;
}

// A number the record's field cannot hold keeps its low bits, as the records store it, and is reported.
TEST(gui_files, numbers_cut_to_their_field_are_reported) {
	struct cut_case {
		char const* element;
		int32_t value; // the field as stored
		char const* warnings;
	};
	// These lambdas capture nothing, so they convert to the plain function pointers in the table.
	// Widening to int32_t lets signed and unsigned fields share one comparison.
	auto const size_x = [](ui::element_definition const& d) { return int32_t(d.size_x); };
	auto const position_x = [](ui::element_definition const& d) { return int32_t(d.position_x); };
	auto const spacing = [](ui::element_definition const& d) { return int32_t(d.data.listbox.spacing); };
	auto const max_value = [](ui::element_definition const& d) { return int32_t(d.data.scrollbar.max_value); };
	auto const border_y = [](ui::element_definition const& d) { return int32_t(d.data.text.border_y); };
	struct field_case {
		cut_case c;
		int32_t (*field)(ui::element_definition const&);
	};
	// The report gives the number after any arithmetic, not the one in the text. In the third case
	// 30000 + 3000 = 33000 is stored as 33000 - 65536 = -32536, with the line of the key that
	// overflowed; in the fourth, 200 * 300 = 60000 becomes -5536.
	field_case const cases[] = {
		{{"iconType = { maxwidth = 70000 }", int16_t(uint16_t(70000)),
			"the number 70000 does not fit a signed 16-bit field and is cut to 4464 on line 1 of file tree.gui\n"}, size_x},
		{{"iconType = { size = { 40000 1 } }", -25536,
			"the number 40000 does not fit a signed 16-bit field and is cut to -25536 on line 1 of file tree.gui\n"}, size_x},
		{{"iconType = { position = { 30000 0 }\nadd_position = { 3000 0 } }", -32536,
			"the number 33000 does not fit a signed 16-bit field and is cut to -32536 on line 2 of file tree.gui\n"}, position_x},
		{{"iconType = { size = { 300 300 } table_layout = { 200 0 } }", int16_t(uint16_t(60000)),
			"the number 60000 does not fit a signed 16-bit field and is cut to -5536 on line 1 of file tree.gui\n"}, position_x},
		{{"textBoxType = { bordersize = { 0 -32769 } }", 32767,
			"the number -32769 does not fit a signed 16-bit field and is cut to 32767 on line 1 of file tree.gui\n"}, border_y},
		{{"listBoxType = { spacing = 256 }", 0,
			"the number 256 does not fit an unsigned 8-bit field and is cut to 0 on line 1 of file tree.gui\n"}, spacing},
		{{"scrollbarType = { maxvalue = 65537 }", 1,
			"the number 65537 does not fit an unsigned 16-bit field and is cut to 1 on line 1 of file tree.gui\n"}, max_value},
		// The extremes of each field are kept silently.
		{{"iconType = { size = { -32768 32767 } }", -32768, ""}, size_x},
		{{"listBoxType = { spacing = 255 }", 255, ""}, spacing},
		{{"scrollbarType = { maxvalue = 65535 }", 65535, ""}, max_value},
	};
	for(auto const& [c, field] : cases) {
		// A new fixture for each case keeps earlier warnings out of the comparison and puts the
		// element at gui[0].
		gui_fixture f;
		f.parse(std::string("guiTypes = { ") + c.element + " }");
		ASSERT_EQ(f.defs.gui.size(), 1u) << c.element;
		EXPECT_EQ(field(f.defs.gui[0]), c.value) << c.element;
		// A cut number is a warning and leaves the error text empty, unlike a number that does not
		// fit 32 bits.
		EXPECT_EQ(f.err.warnings(), c.warnings) << c.element;
		EXPECT_EQ(f.err.errors(), "") << c.element;
	}
}

// A number past 32 bits is read as 0, and said so, wherever a GUI file gives an integer.
TEST(gui_files, numbers_past_32_bits_are_reported_and_read_as_0) {
	auto const size_x = [](ui::element_definition const& d) { return int32_t(d.size_x); };
	auto const size_y = [](ui::element_definition const& d) { return int32_t(d.size_y); };
	auto const position_x = [](ui::element_definition const& d) { return int32_t(d.position_x); };
	auto const spacing = [](ui::element_definition const& d) { return int32_t(d.data.listbox.spacing); };
	auto const max_value = [](ui::element_definition const& d) { return int32_t(d.data.scrollbar.max_value); };
	// Masks off the shield bit, leaving the seven bits of the frame.
	auto const frame = [](ui::element_definition const& d) { return int32_t(d.data.image.frame_and_shield & 0x7F); };
	struct wide_case {
		char const* element;
		char const* number;
		int32_t (*field)(ui::element_definition const&);
	};
	// Several values would leave something other than 0 if just their low bits were kept, such as
	// 1 for 4294967297 and 2 for 4294967298. The negative case lies one below the smallest 32-bit
	// integer, and 2147483648 one above the largest signed one.
	wide_case const cases[] = {
		{ "iconType = { maxwidth = 4294967296 }", "4294967296", size_x },
		{ "iconType = { maxheight = -2147483649 }", "-2147483649", size_y },
		{ "iconType = { size = { x = 99999999999 y = 1 } }", "99999999999", size_x },
		{ "iconType = { size = { 1 y = 2147483648 } }", "2147483648", size_y },
		{ "iconType = { position = { 8589934592 0 } }", "8589934592", position_x },
		{ "listBoxType = { spacing = 4294967296 }", "4294967296", spacing },
		{ "scrollbarType = { maxvalue = 4294967297 }", "4294967297", max_value },
		{ "iconType = { frame = 4294967298 }", "4294967298", frame },
	};
	for(auto const& c : cases) {
		gui_fixture f;
		f.parse(std::string("guiTypes = { ") + c.element + " }");
		ASSERT_EQ(f.defs.gui.size(), 1u) << c.element;
		EXPECT_EQ(c.field(f.defs.gui[0]), 0) << c.element;
		EXPECT_EQ(f.err.errors(), std::string("the number ") + c.number + " does not fit 32 bits and is read as 0 on line 1 of file tree.gui\n")
			<< c.element;
	}
	// The 32-bit extremes are no misfit.
	gui_fixture f;
	// maxvalue is read as unsigned, so it accepts 4294967295 where a signed key would not. Both
	// numbers are still too wide for their 16-bit fields, but that is a matter for warnings, and
	// only errors are compared here.
	f.parse("guiTypes = { iconType = { maxwidth = -2147483648 } scrollbarType = { maxvalue = 4294967295 } }");
	EXPECT_EQ(f.err.errors(), "");
}

TEST(gui_files, pair_blocks) {
	struct pair_case {
		std::string_view body;
		int32_t x;
		int32_t y;
		int32_t reports;
	};
	// Free values fill x first and then y; a further one replaces y and is reported. A written 0
	// counts as a value: in "5 0 7" the 7 is one too many, and in "y = 0 5 6" the 5 goes to x
	// while the 6 replaces the named y. Named keys ignore case.
	pair_case const cases[] = {
		{"5", 5, 0, 0},
		{"5 6", 5, 6, 0},
		{"5 6 7", 5, 7, 1},
		{"5 0 7", 5, 7, 1},
		{"y = 0 5 6", 5, 6, 1},
		{"X = 3 Y = 4", 3, 4, 0},
		{"", 0, 0, 0},
	};
	for(auto const& c : cases) {
		gui_fixture f;
		// parse_pair starts after the opening brace, so the body has none. The word after the
		// closing brace shows where the parser stops.
		std::string text = std::string(c.body) + " } rest";
		parsers::token_generator gen(text);
		auto p = parsers::parse_pair(gen, f.err, f.context);
		EXPECT_EQ(p.x, c.x) << c.body;
		EXPECT_EQ(p.y, c.y) << c.body;
		// The flag lives in the shared context, so it must be clear again after each pair, or the
		// next pair's first value could be taken for y.
		EXPECT_FALSE(f.context.pair_has_x) << c.body;
		// Getting this word next proves that the closing brace was consumed and nothing after it.
		EXPECT_EQ(gen.get().content, "rest") << c.body;
		// Each report ends in a newline, so counting newlines counts reports.
		int32_t lines = 0;
		for(char ch : f.err.errors())
			lines += ch == '\n';
		EXPECT_EQ(lines, c.reports) << c.body;
	}
	gui_fixture f;
	std::string text = "1 2\n3 }";
	parsers::token_generator gen(text);
	auto const p = parsers::parse_pair(gen, f.err, f.context);
	EXPECT_EQ(p.x, 1);
	EXPECT_EQ(p.y, 3); // the extra value still replaces y
	EXPECT_EQ(f.err.errors(), "More than 2 elements for pair tree.gui line 2\n");
}

TEST(gui_files, scrollbar_parts_fill_their_slots) {
	gui_fixture f;
	// The children are written as S, L, R, T but stored by slot: left button, right button,
	// slider, then the one left over. Names that match no child, such as nothing and Q, are passed
	// over without a report, and unmatched children keep their written order.
	f.parse("guiTypes = { scrollbarType = { slider = \"S\" leftbutton = \"L\" rightbutton = \"R\" track = \"nothing\" "
			"guiButtonType = { name = \"S\" } guiButtonType = { name = \"L\" } guiButtonType = { name = \"R\" } "
			"iconType = { name = \"T\" } } "
			"scrollbarType = { leftbutton = \"Q\" iconType = { name = \"A\" } iconType = { name = \"B\" } } }");
	EXPECT_EQ(f.names(), (std::vector<std::string_view>{"L", "R", "S", "T", "", "A", "B", ""}));
	EXPECT_EQ(f.defs.gui[4].data.scrollbar.first_child, 1);
	EXPECT_EQ(f.defs.gui[4].data.scrollbar.child_count, 4);
	// Four parts and the first scrollbar take ids 1 to 5, so A has id 6.
	EXPECT_EQ(f.defs.gui[7].data.scrollbar.first_child, 6);
	EXPECT_TRUE(f.err.errors().empty()) << f.err.errors();

	// Case is ignored and the last match wins, so "b" finds index 2 rather than the B at 1. A name
	// that is absent gives -1.
	std::vector<std::string_view> names = {"a", "B", "b", ""};
	EXPECT_EQ(parsers::last_child_named(names, "b"), 2);
	EXPECT_EQ(parsers::last_child_named(names, ""), 3);
	EXPECT_EQ(parsers::last_child_named(names, "c"), -1);
}

TEST(gui_files, keyword_value_reports) {
	gui_fixture f;
	f.parse("guiTypes = {\n"
			"guiButtonType = { format = middle clicksound = Click shortcut = a shortcut = \"!\" spriteType = \"gfx_icon\" }\n"
			"textBoxType = { format = middle texturefile = \"gfx\\interface\\tiles_dialog.tga\" }\n"
			"iconType = { frame = 128 frame = 127 rotation = 0.0 rotation = 3.14 rotation = -1.57 orientation = centerup }\n"
			"scrollbarType = { stepsize = 5 }\n"
			"windowType = { unknown = 1 bare { x } }\n"
			"}\n");
	ASSERT_EQ(f.defs.gui.size(), 5u);
	// The letter a is stored as the code of the capital A, 65, and the rejected "!" leaves it in
	// place.
	EXPECT_EQ(f.defs.gui[0].data.button.shortcut, 65);
	// Sprite names are case sensitive, so gfx_icon does not find GFX_icon and the sprite stays 0.
	EXPECT_EQ(f.defs.gui[0].data.button.sprite, 0);
	// 128 needs an eighth bit, which the frame does not have, so it is reported and adds nothing;
	// 127 is the largest frame.
	EXPECT_EQ(f.defs.gui[2].data.image.frame_and_shield, 127);
	// Rotations that are not recognised are reported and leave the earlier one standing.
	EXPECT_EQ(ui::get_rotation(f.defs.gui[2]), ui::rotation::upright);
	EXPECT_EQ(f.err.errors(),
		"tried to parse middle as an alignment on line 2 of file tree.gui\n"
		"tried to parse  Click as a click sound on line 2 of file tree.gui\n"
		"tried to parse  ! as a key name on line 2 of file tree.gui\n"
		"referenced unknown gfx object  gfx_icon on line 2 of file tree.gui\n"
		"tried to parse  middle as an alignment on line 3 of file tree.gui\n"
		"tried to parse  gfx\\interface\\tiles_dialog.tga as a text box background on line 3 of file tree.gui\n"
		"asked for more than 127 frames on line 4 of file tree.gui\n"
		"tried to parse  3.14 as a rotation on line 4 of file tree.gui\n"
		"tried to parse  -1.57 as a rotation on line 4 of file tree.gui\n"
		"tried to parse  centerup as an orientation on line 4 of file tree.gui\n"
		"tried to parse  5 as a step size on line 5 of file tree.gui\n"
		"unexpected value key unknown found on line 6 of file tree.gui\n"
		"unexpected free value bare found on line 6 of file tree.gui\n"
		"unhandled free set beginning with  { found on line 6 of file tree.gui\n");
}

std::string window_with_children(int32_t count, std::string_view child) {
	std::string text = "guiTypes = { windowType = { name = \"big\"\n";
	for(int32_t i = 0; i < count; ++i) {
		text += child;
		text += "\n";
	}
	text += "} }\n";
	return text;
}

// Sprite names that no sprite file defines are reported and kept by the stored record's id, for the
// interface to name: in windows, scrollbars and at the top level, for icons and both button keys.
TEST(gui_files, unknown_sprite_names_are_kept_by_definition) {
	gui_fixture f;
	f.parse("guiTypes = {\n"
			"windowType = { name = \"w\"\n"
			"  iconType = { name = \"known\" spriteType = \"GFX_icon\" }\n"
			"  iconType = { name = \"lost_icon\" spriteType = \"GFX_lost\" }\n"
			"  guiButtonType = { name = \"lost_button\" quadTextureSprite = \"GFX_gone\" }\n"
			"  guiButtonType = { name = \"found_later\" spriteType = \"GFX_gone\" quadTextureSprite = \"GFX_icon\" }\n"
			"  scrollbarType = { name = \"bar\" guiButtonType = { name = \"part\" spriteType = \"GFX_part\" } }\n"
			"}\n"
			"guiButtonType = { name = \"top\" spriteType = \"GFX_lost\" }\n"
			"}\n");
	// Pairs each element name with its missing sprite name, so the expected list does not depend
	// on ids.
	std::vector<std::pair<std::string_view, std::string_view>> kept;
	for(auto const& m : f.defs.missing_sprites) {
		// Checks the handle before the next line uses it as an index.
		ASSERT_TRUE(m.definition && size_t(m.definition.index()) < f.defs.gui.size());
		kept.emplace_back(f.name(f.defs.gui[size_t(m.definition.index())]), f.keys.text(m.name));
	}
	std::vector<std::pair<std::string_view, std::string_view>> const expected = {
		{"lost_icon", "GFX_lost"}, {"lost_button", "GFX_gone"}, {"part", "GFX_part"}, {"top", "GFX_lost"}};
	// Sorted copies compare the contents alone; the order of the list is checked separately below.
	auto sorted = kept;
	std::sort(sorted.begin(), sorted.end());
	auto sorted_expected = expected;
	std::sort(sorted_expected.begin(), sorted_expected.end());
	EXPECT_EQ(sorted, sorted_expected);
	for(size_t i = 1; i < f.defs.missing_sprites.size(); ++i)
		EXPECT_LT(f.defs.missing_sprites[i - 1].definition.value, f.defs.missing_sprites[i].definition.value);
	EXPECT_EQ(f.by_name("lost_button").data.button.sprite, 0);
	EXPECT_EQ(f.by_name("found_later").data.button.sprite, 1);
	for(auto const& d : f.defs.gui)
		EXPECT_EQ(d.reserved[0] | d.reserved[1], 0) << "the stored record keeps no mark: " << f.name(d);
	EXPECT_EQ(f.err.errors(),
		"referenced unknown gfx object  GFX_lost on line 4 of file tree.gui\n"
		"referenced unknown gfx object  GFX_gone on line 5 of file tree.gui\n"
		"referenced unknown gfx object  GFX_gone on line 6 of file tree.gui\n"
		"referenced unknown gfx object  GFX_part on line 7 of file tree.gui\n"
		"referenced unknown gfx object  GFX_lost on line 9 of file tree.gui\n");
}

TEST(gui_files, children_past_255_are_reported_and_dropped) {
	gui_fixture f;
	f.parse(window_with_children(300, "nationScriptButtonType = { effect = { a = b } }"));
	// 255 children and the window itself.
	ASSERT_EQ(f.defs.gui.size(), 256u);
	auto const& big = f.defs.gui.back();
	EXPECT_EQ(big.data.window.child_count, 255);
	EXPECT_EQ(big.data.window.first_child, 1);
	EXPECT_EQ(f.err.errors(),
		"more than 255 children in one window; the rest are dropped from line 257 of file tree.gui\n");
	auto const& effects = f.context.button_scripts.queue(parsers::button_script_pass::nation_effects);
	// Scripts are queued while the buttons are read, before the limit applies, so all 300 are
	// here. Entry 254 belongs to the last stored child, id 255.
	ASSERT_EQ(effects.size(), 300u);
	EXPECT_EQ(effects[254].target.value, 255);
	EXPECT_EQ(effects[255].target.value, 0); // dropped: never compiled

	gui_fixture s;
	std::string text = "guiTypes = { scrollbarType = {\n";
	for(int32_t i = 0; i < 256; ++i)
		text += "iconType = { }\n";
	text += "} }";
	s.parse(text);
	EXPECT_EQ(s.defs.gui.back().data.scrollbar.child_count, 255);
	EXPECT_EQ(s.err.errors(),
		"more than 255 parts in one scrollbar; the rest are dropped from line 257 of file tree.gui\n");
}

TEST(gui_files, records_past_65535_are_reported_and_not_stored) {
	gui_fixture f;
	// Leaves room for three more records, as 65535 is the largest id that 16 bits can hold.
	f.defs.gui.resize(65532);
	f.parse(window_with_children(5, "iconType = { }") + "guiTypes = { iconType = { } windowType = { } }");
	// three children fit; the window itself and everything after it do not
	EXPECT_EQ(f.defs.gui.size(), 65535u);
	EXPECT_EQ(f.err.errors(),
		"more than 65535 GUI elements; the rest are not stored from line 7 of file tree.gui\n");
	// The three stored records are icons, so no window was stored with children missing.
	for(size_t i = 65532; i < f.defs.gui.size(); ++i)
		EXPECT_EQ(ui::get_kind(f.defs.gui[i]), ui::element_kind::image);

	// a window whose children fill the vector: no wrapped first child
	gui_fixture g;
	// No room is left at all, so the next free id would be 65536, which is 0 in 16 bits. The
	// window must be reported and left out.
	g.defs.gui.resize(65535);
	g.parse("guiTypes = { windowType = { } }");
	EXPECT_EQ(g.defs.gui.size(), 65535u);
	EXPECT_EQ(g.err.errors(),
		"more than 65535 GUI elements; the rest are not stored from line 1 of file tree.gui\n");
}

} // namespace

} // namespace interface_gui_files_test
