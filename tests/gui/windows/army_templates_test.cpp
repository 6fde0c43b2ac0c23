// The army template store: records read from files of any size, their nations and counts never
// trusted, saving and removing by name, the name entry, and the file written and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/edit_box.hpp"
#include "gui/elements/texts.hpp"
#include "gui/windows/units/army_templates.hpp"
#include "tests/support/window_world.hpp"

namespace army_templates_test {

namespace {

// Fills the buffer with i * 7 + 1 cut to a byte, a pattern that repeats only after 256 bytes.
// Neighbouring records of 134 bytes therefore differ, and a reader that starts at a wrong offset
// fails the comparison. `tail` adds bytes after the last whole record.
std::vector<uint8_t> bytes_of_records(size_t records, size_t tail) {
	std::vector<uint8_t> bytes(records * sizeof(ui::army_template) + tail);
	for(size_t i = 0; i < bytes.size(); ++i)
		bytes[i] = uint8_t(i * 7 + 1);
	return bytes;
}

TEST(army_templates, files_of_any_size_give_their_whole_records) {
	struct file_case {
		size_t records, tail, read;
	};
	// 133 bytes are one short of a record and give none, 2 records with 32 bytes more give 2, and
	// 32769 records are cut to the ceiling of 32768.
	for(auto const c : {file_case{0, 0, 0}, file_case{0, 133, 0}, file_case{1, 0, 1}, file_case{1, 1, 1},
			file_case{2, 32, 2}, file_case{32769, 0, 32768}}) {
		auto const bytes = bytes_of_records(c.records, c.tail);
		auto const read = ui::read_army_templates(bytes);
		ASSERT_EQ(read.size(), c.read) << c.records << "+" << c.tail;
		// back() on an empty vector is undefined, so the cases that read nothing stop at the size
		// check.
		if(c.read) {
			// Only the last record read is compared, over all its 134 bytes, starting at
			// `reserved`. In the capped case that is record 32767, at byte 4390778, so the first
			// 32768 records are the ones kept.
			EXPECT_EQ(std::memcmp(read.back().reserved.data(), bytes.data() + (c.read - 1) * 134, 134), 0);
		}
	}
}

TEST(army_templates, a_record_names_only_nations_and_unit_types_the_scenario_has) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::army_template t{};
	// Every count is 9, so a 0 below can only come from a refused unit type, never from an empty
	// slot.
	t.counts.fill(9);
	// Nation ids start at 1 and end at nation_size() itself. The values sit on both sides of each
	// end, with the largest 16-bit number as the extreme.
	for(uint16_t const n : {uint16_t(0), uint16_t(1), uint16_t(s.container.nation_size()), uint16_t(s.container.nation_size() + 1),
			uint16_t(65535)}) {
		// The record holds the nation as two bytes, low and high: 300 is 0x012C, stored as 44 and
		// 1.
		t.nation_low = uint8_t(n & 0xFF);
		t.nation_high = uint8_t(n >> 8);
		bool const valid = n >= 1 && n <= s.container.nation_size();
		EXPECT_EQ(ui::army_template_nation(s, t), valid ? dcon::nation_id(n) : dcon::nation_id{}) << n;
	}
	auto const types = s.military_definitions.unit_definitions.size();
	ASSERT_GT(types, 0u);
	// With fewer than 48 types, types + 1 is still a slot inside the record. The 0 expected for it
	// below then tests the scenario's list of types and not the end of the array.
	ASSERT_LT(types, 48u);
	EXPECT_EQ(ui::army_template_count(s, t, dcon::unit_type_id(uint8_t(1))), 9);
	EXPECT_EQ(ui::army_template_count(s, t, dcon::unit_type_id(uint8_t(types))), 9);
	EXPECT_EQ(ui::army_template_count(s, t, dcon::unit_type_id(uint8_t(types + 1))), 0); // kept, not a type here
	EXPECT_EQ(ui::army_template_count(s, t, dcon::unit_type_id(uint8_t(49))), 0);        // past the record
	EXPECT_EQ(ui::army_template_count(s, t, dcon::unit_type_id(uint8_t(200))), 0);
	EXPECT_EQ(ui::army_template_count(s, t, dcon::unit_type_id{}), 0);
}

// Takes the whole field by its size and does not stop at a zero byte, so the comparisons see
// padding spaces and zero bytes too.
std::string name_of(ui::army_template const& t) {
	return std::string(reinterpret_cast<char const*>(t.name.data()), t.name.size());
}

TEST(army_templates, names_are_trimmed_cut_and_padded) {
	struct name_case {
		std::string_view typed, stored;
	};
	// Blanks, tabs and line ends go from both ends before the name is cut or padded to 20 bytes.
	// The cut counts bytes, not characters: the last name has 19 letters and a two-byte character,
	// and only that character's first byte, C3, fits.
	for(auto const c : {name_case{"guard", "guard               "}, name_case{"  \t guard \r\n", "guard               "},
			name_case{"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"}, name_case{"", "                    "},
			name_case{"nineteen_characters\xC3\xA9", "nineteen_characters\xC3"}}) {
		auto t = ui::new_army_template();
		ui::set_army_template_name(t, c.typed);
		EXPECT_EQ(name_of(t), c.stored) << c.typed;
	}
	// A zeroed record has 20 zero bytes as its name, while one given an empty name has 20 spaces,
	// so the two can be told apart.
	ui::army_template never_named{};
	EXPECT_EQ(name_of(never_named), std::string(20, '\0'));
}

TEST(army_templates, saving_a_name_twice_keeps_one_record_in_its_place) {
	std::vector<ui::army_template> store;
	auto a = ui::new_army_template();
	ui::set_army_template_name(a, "first");
	auto b = ui::new_army_template();
	ui::set_army_template_name(b, "second");
	ui::save_army_template(store, a, dcon::nation_id(uint16_t(3)));
	ui::save_army_template(store, b, dcon::nation_id(uint16_t(3)));
	// The count and the nation both change before the second save, so the checks can tell a
	// replaced record from one that was left alone. As "second" was saved in between, finding
	// "first" still at index 0 shows that it was replaced in place and not removed and appended.
	a.counts[0] = 5;
	ui::save_army_template(store, a, dcon::nation_id(uint16_t(4)));
	ASSERT_EQ(store.size(), 2u);
	EXPECT_EQ(name_of(store[0]), name_of(a));
	EXPECT_EQ(store[0].counts[0], 5);
	EXPECT_EQ(store[0].nation_low, 4);
	// `a` serves as the key here; the record behind it moves up to index 0.
	ui::remove_army_template(store, a);
	ASSERT_EQ(store.size(), 1u);
	EXPECT_EQ(name_of(store[0]), name_of(b));
	ui::remove_army_template(store, a); // not there: nothing
	EXPECT_EQ(store.size(), 1u);
}

TEST(army_templates, the_store_is_written_and_read_back_per_scenario) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// The scenario's file name decides which store is written and read, so an empty one would make
	// the round trip below meaningless.
	ASSERT_FALSE(s.loaded_scenario_file.empty());
	std::vector<ui::army_template> store;
	for(auto const* name : {"alpha", "beta", "gamma"}) {
		auto t = ui::new_army_template();
		ui::set_army_template_name(t, name);
		t.counts[1] = 2;
		t.reserved[5] = 77; // kept as it is
		ui::save_army_template(store, t, s.local_player_nation);
	}
	ASSERT_TRUE(ui::write_army_templates(s, store));
	std::vector<ui::army_template> read;
	ui::load_army_templates(s, read);
	ASSERT_EQ(read.size(), 3u);
	// Compares raw bytes, so the order of the records, their nations, counts, padded names and the
	// reserved byte set to 77 must all survive the file.
	EXPECT_EQ(std::memcmp(read.data(), store.data(), 3 * sizeof(ui::army_template)), 0);
	// A scenario name that is not one file's name is neither written nor read, and the store in
	// memory stays as it is.
	s.loaded_scenario_file = "../escape";
	EXPECT_FALSE(ui::write_army_templates(s, store));
	EXPECT_EQ(store.size(), 3u);
	ui::load_army_templates(s, read);
	EXPECT_EQ(read.size(), 3u);
}

} // namespace

} // namespace army_templates_test

namespace army_templates_test {

namespace {

// Passes a null parent on as null, so lookups can be chained and a missing element shows up at the
// caller's own check.
ui::element* named(sys::state& s, ui::element* e, std::string_view name) {
	return e ? e->find_child_by_name(s, name) : nullptr;
}

TEST(army_template_builder, a_named_template_is_saved_listed_read_back_and_removed) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* builder = ui::open_window(s, ui::window_id::macro_builder);
	ASSERT_NE(builder, nullptr);
	auto* input = dynamic_cast<ui::edit_box*>(named(s, builder, "input"));
	ASSERT_NE(input, nullptr);
	s.ui_data.edit_target = input; // the entry has the keyboard, as a click on it gives
	// The name goes in one character at a time, as typed, with blanks around it. They have to be
	// gone from the stored name checked below.
	for(char const ch : std::string_view("  guards "))
		input->on_text(s, uint32_t(ch));
	auto* save = dynamic_cast<ui::button*>(named(s, builder, "save_template"));
	ASSERT_NE(save, nullptr);
	save->button_action(s);
	// The list shows it, and the file holds it.
	auto* list = named(s, builder, "template_listbox");
	ASSERT_NE(list, nullptr);
	std::vector<std::string> shown;
	for(int32_t i = 0; auto* row = list->child_at(i); ++i)
		if(row->is_visible())
			if(auto* text = dynamic_cast<ui::simple_text*>(named(s, row, "name")); text && !text->text.empty())
				shown.push_back(text->text);
	// Exactly one row has text, and it is the stored form: the 6 letters of "guards" and 14 spaces
	// to fill 20.
	EXPECT_EQ(shown, std::vector<std::string>{"guards              "});
	std::vector<ui::army_template> on_disk;
	// Reads into a store of the test's own, so the record must come from the file and not from the
	// window's memory.
	ui::load_army_templates(s, on_disk);
	ASSERT_EQ(on_disk.size(), 1u);
	EXPECT_EQ(ui::army_template_nation(s, on_disk[0]), s.local_player_nation);

	// A new template, then selecting the stored one puts its name back into the entry.
	dynamic_cast<ui::button*>(named(s, builder, "new_template"))->button_action(s);
	// Found again after "new_template" was pressed, so the row comes from the list as it stands
	// now. Of the visible rows with a "background" button the last one is taken; one template is
	// stored.
	ui::element* row = nullptr;
	for(int32_t i = 0; auto* r = list->child_at(i); ++i)
		if(r->is_visible() && named(s, r, "background"))
			row = r;
	ASSERT_NE(row, nullptr);
	dynamic_cast<ui::button*>(named(s, row, "background"))->button_action(s);
	// The entry gets the stored name with its padding, not the text as it was typed.
	EXPECT_EQ(input->text, "guards              ");
	// The stored template is still the selected one here, so this press is what has to empty the
	// file.
	dynamic_cast<ui::button*>(named(s, builder, "remove_template"))->button_action(s);
	// The file is empty now: a fresh store reads nothing from it.
	std::vector<ui::army_template> fresh;
	ui::load_army_templates(s, fresh);
	EXPECT_TRUE(fresh.empty());
}

} // namespace

} // namespace army_templates_test

namespace army_templates_test {

namespace {

// Leaves the player a single soldier pop, asks for three regiments of one type, and compares the
// returned plan with the commands that reached the queue. The same template is then applied to a
// foreign province, where plan and queue must both stay empty.
TEST(army_template_apply, one_pop_gives_about_half_of_a_type_and_nothing_outside_the_players_provinces) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	dcon::province_id own;
	// Ownership is walked to its end, but only the first province found is kept.
	for(auto owned : c.province_ownership_of_nation(player))
		if(!own)
			own = dcon::province_id(owned);
	ASSERT_TRUE(own);
	// Exactly one soldier pop in the region, big enough for several regiments.
	dcon::pop_id soldiers;
	// Takes the soldier type from the pops of all the player's provinces, not just the chosen one.
	// Another soldier pop nearby could supply the third regiment and break the counts below.
	for(auto owned : c.province_ownership_of_nation(player))
		for(auto member : c.pop_location_of_province(dcon::province_id(owned)))
			if(c.pop.poptype[dcon::pop_id(member)] == s.culture_definitions.soldiers)
				c.pop.poptype[dcon::pop_id(member)] = dcon::pop_type_id{};
	// Whichever pop comes first in the province is turned into the soldiers; its type, size and
	// culture are all overwritten.
	for(auto member : c.pop_location_of_province(own)) {
		soldiers = dcon::pop_id(member);
		break;
	}
	ASSERT_TRUE(soldiers);
	c.pop.poptype[soldiers] = s.culture_definitions.soldiers;
	c.pop.size[soldiers] = 60000.0f;
	c.pop.culture[soldiers] = c.nation.primary_culture[player];
	dcon::unit_type_id land;
	auto const& defs = s.military_definitions.unit_definitions;
	// Asks the game's own rule for the first land type this pop's culture can build here, so the
	// test does not depend on a particular unit list. Definitions count from 0 and ids from 1,
	// hence i + 1.
	for(size_t i = 0; i < defs.size() && !land; ++i) {
		auto const u = dcon::unit_type_id(uint8_t(i + 1));
		if(defs[i].is_land && command::can_start_land_unit_construction(s, player,
				command::land_unit_construction_data{own, c.pop.culture[soldiers], u}))
			land = u;
	}
	ASSERT_TRUE(land);
	// The pop could support all three regiments by size. The limit of two below therefore comes
	// from the template's spreading over pops and not from a lack of men.
	ASSERT_GE(military::regiments_possible_from_pop(s, soldiers), 3);

	ui::army_template t = ui::new_army_template();
	t.counts[size_t(land.index())] = 3;
	auto const plan = ui::apply_army_template(s, t, own, true, true);
	EXPECT_EQ(plan.posted, 2u); // 3 wanted: the pop gives two, the third would need another pop
	// What could not be placed stays in the plan by type: 3 wanted less 2 posted leaves 1.
	EXPECT_EQ(plan.left[size_t(land.index())], 1);
	command::command_record r;
	size_t records = 0;
	// Empties the queue while checking it. The last check of this test needs it empty, since a
	// record left here would look like one posted for the foreign province.
	while(s.command_queue.pop(r)) {
		++records;
		EXPECT_EQ(r.type, uint8_t(command::command_type::start_land_unit_construction));
		EXPECT_EQ(r.source, player);
		command::land_unit_construction_data d;
		// The payload lies in the record as raw bytes; copying it into a struct avoids reading it
		// through a pointer of another type.
		std::memcpy(&d, r.data.data(), sizeof(d));
		EXPECT_EQ(d.location, own);
		EXPECT_EQ(d.type, land);
		EXPECT_EQ(d.template_province, own);
	}
	EXPECT_EQ(records, 2u);
	// A province of another nation places nothing.
	dcon::province_id foreign;
	// Province ids run from 1 to province_size() inclusive. Provinces without an owner are passed
	// over, so the one found really belongs to another nation.
	for(uint32_t i = 1; i <= c.province_size() && !foreign; ++i)
		if(auto const p = dcon::province_id(uint16_t(i)); c.province_ownership.nation[p] && c.province_ownership.nation[p] != player)
			foreign = p;
	ASSERT_TRUE(foreign);
	auto const none = ui::apply_army_template(s, t, foreign, true, true);
	EXPECT_TRUE(none.candidates.empty());
	EXPECT_EQ(none.posted, 0u);
	EXPECT_FALSE(s.command_queue.pop(r));
}

TEST(army_template_builder, unit_rows_count_up_and_down_within_a_byte) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* builder = ui::open_window(s, ui::window_id::macro_builder);
	ASSERT_NE(builder, nullptr);
	auto* units = named(s, builder, "unit_listbox");
	ASSERT_NE(units, nullptr);
	ui::element* row = nullptr;
	// Rows without a unit type are skipped. No break ends the loop, so the last visible row with a
	// type is used.
	for(int32_t i = 0; auto* r = units->child_at(i); ++i)
		if(r->is_visible() && ui::query_up<dcon::unit_type_id>(s, r))
			row = r;
	ASSERT_NE(row, nullptr);
	auto const u = ui::query_up<dcon::unit_type_id>(s, row);
	EXPECT_TRUE(s.military_definitions.unit_definitions[size_t(u.index())].is_land); // land mode first
	auto* b = dynamic_cast<ui::button*>(named(s, row, "background"));
	auto* text = dynamic_cast<ui::simple_text*>(named(s, row, "name"));
	ASSERT_TRUE(b && text);
	b->button_action(s);
	b->button_action(s);
	// Only the front of the text is compared, as what follows the count depends on the unit type
	// of the row.
	EXPECT_EQ(text->text.substr(0, 4), "(2) ");
	b->button_right_action(s);
	b->button_right_action(s);
	// Two clicks up and three down: without a floor the byte would wrap to 255 here.
	b->button_right_action(s); // stays at 0
	EXPECT_EQ(text->text.substr(0, 4), "(0) ");
	// 300 clicks from 0 must stop at 255; a byte that wrapped would show 300 - 256 = 44.
	for(int i = 0; i < 300; ++i)
		b->button_action(s);
	EXPECT_EQ(text->text.substr(0, 6), "(255) ");
}

} // namespace

} // namespace army_templates_test
