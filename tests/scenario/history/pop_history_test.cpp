// Pop history files and CSV rows over a hand-filled world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/parallel.hpp"

#include "tests/scenario/history/history_fixture.hpp"

namespace history_pop_history_test {

namespace {

using history_test::world;
using namespace std::string_literals;

// Reads the text as a pop history file into the world's own context. What the context holds, such
// as the provinces to skip, therefore carries over from one call to the next.
parsers::error_handler read_pops(world& w, std::string_view text) {
	return history_test::read(text,
		[&](parsers::token_generator& gen, parsers::error_handler& err) { parsers::parse_pop_history_file(gen, err, w.context); });
}

// The table counterpart of read_pops. It works on the same context, so pops and skips left by a
// text file count for the rows too; its reports name p.csv.
parsers::error_handler read_csv(world& w, std::string_view text) {
	parsers::error_handler err("p.csv");
	parsers::parse_pop_history_csv(*w.state, text.data(), text.data() + text.size(), err, w.context);
	return err;
}

// A view of the province's pops, not a copy. New pops go to the end of the list, which is why the
// tests can pick them out by position.
std::span<dcon::pop_id const> pops(world& w, uint16_t province) {
	return w.c.pop_location_of_province(dcon::province_id(province));
}

TEST(pop_history, pops_merge_and_join_one_faction_per_owner) {
	world w;
	// Only provinces 1 and 2 get an owner; province 3 stays without one, so that its rebel has no
	// nation to rise against.
	w.c.province_ownership_set_nation(dcon::province_id(1), w.rus);
	w.c.province_ownership_set_nation(dcon::province_id(2), w.rus);
	// Keys such as Culture are read in either case, but pop type names are not: Farmers is as
	// unknown as knights. An unknown type costs only its own block, and the pops after it are
	// still read.
	auto const err = read_pops(w,
		"1 = {\n"
		"  farmers = { culture = english religion = protestant size = 1000 militancy = 2 rebel_type = jacobin }\n"
		"  farmers = { Culture = english religion = protestant size = 1500 militancy = 12 }\n"
		"  farmers = { culture = french religion = protestant size = 10 militancy = -1 }\n"
		"  soldiers = { culture = english religion = protestant size = 0 }\n"
		"  Farmers = { culture = english religion = protestant size = 5 }\n"
		"  knights = { culture = english religion = protestant size = 5 }\n"
		"  farmers = { culture = welsh religion = protestant size = 5 }\n"
		"  size = 5\n"
		"}\n"
		"2 = { soldiers = { culture = english religion = catholic size = 7 rebel_type = jacobin } }\n"
		"3 = { soldiers = { culture = english religion = catholic size = 7 rebel_type = jacobin } }\n"
		"4 = { farmers = { culture = english religion = protestant size = 5 } }\n"
		"7 = { farmers = { culture = english religion = protestant size = 5 } }\n"
		"x = { }\n");
	ASSERT_EQ(pops(w, 1).size(), 2u);
	auto const first = pops(w, 1)[0];
	// The repeated pop adds its size; militancy is the mean by size: (2 x 1000 + 10 x 1500) / 2500.
	EXPECT_FLOAT_EQ(w.c.pop.size[first], 2500.0f);
	EXPECT_FLOAT_EQ(w.c.pop.militancy[first], 6.8f);
	// A militancy out of range is warned about and brought to the nearest bound, so -1 becomes 0,
	// just as the 12 above counts as 10.
	EXPECT_FLOAT_EQ(w.c.pop.militancy[pops(w, 1)[1]], 0.0f);
	ASSERT_EQ(pops(w, 2).size(), 1u);
	// One faction for the owner, shared by its provinces; province 3 has no owner.
	auto const faction = w.c.pop_get_rebel_faction(first);
	ASSERT_TRUE(faction);
	// The repeated farmers name no rebel type, yet the pop they join keeps the faction it got from
	// the first block.
	EXPECT_EQ(w.c.pop_get_rebel_faction(pops(w, 2)[0]), faction);
	EXPECT_EQ(w.c.rebel_faction_get_ruler(faction), w.rus);
	EXPECT_EQ(w.c.rebellion_within_of_ruler(w.rus).size(), 1u);
	// Having no owner costs the pop its faction, not its place: it is made all the same.
	ASSERT_EQ(pops(w, 3).size(), 1u);
	EXPECT_FALSE(w.c.pop_get_rebel_faction(pops(w, 3)[0]));
	// Blocks with a refused province id must not leave their pops with the null province.
	EXPECT_TRUE(pops(w, 0).empty());
	EXPECT_EQ(err.errors(),
		"Invalid pop type Farmers (f.txt line 6)\n"
		"Invalid pop type knights (f.txt line 7)\n"
		"Invalid culture welsh (f.txt line 8)\n"
		"unexpected value key size found on line 9 of file f.txt\n"
		"Province id 4 is invalid (f.txt)\n"
		"Province id 7 is invalid (f.txt)\n"
		"tried to parse  x as an integer on line 0 of file f.txt\n"
		"Province id x is invalid (f.txt)\n");
	// An unknown culture is reported twice, as an error for the name and then as a warning for the
	// pop that is dropped for want of one. A size of 0 also drops the pop, while a militancy out
	// of range does not.
	EXPECT_EQ(err.warnings(),
		"Pop with too much militancy 12.000000 (f.txt line 3)\n"
		"Pop farmers english protestant given again in the same province; its size is added to the first (f.txt line 3)\n"
		"Pop with too much militancy -1.000000 (f.txt line 4)\n"
		"Pop with invalid size 0.000000 (f.txt line 5)\n"
		"Pop with no culture (f.txt line 8)\n"
		"Rebel specified on a province without owner (f.txt line 12)\n");
}

// A province that has pops before the history gives it more: a repeated pop joins the first of its
// kind there, the one from before, in a file and in a CSV row alike; another kind is a pop of its own.
TEST(pop_history, a_pop_given_again_joins_the_provinces_pop_from_before) {
	world w;
	// Makes a pop directly in the container, past the readers, with the three values that decide
	// its kind: culture, religion and type. The order of the calls is the order in the province's
	// list.
	auto make = [&](uint16_t culture, float size) {
		auto const p = w.c.create_pop();
		w.c.pop.culture[p] = dcon::culture_id(culture);
		w.c.pop.religion[p] = dcon::religion_id(1);
		w.c.pop.poptype[p] = dcon::pop_type_id(1);
		w.c.pop.size[p] = size;
		w.c.pop_set_province(p, dcon::province_id(1));
		return p;
	};
	auto const french = make(2, 40.0f);
	auto const english = make(1, 100.0f);
	auto const twin = make(1, 7.0f); // the same kind again: the first of it is `english`
	auto const err = read_pops(w,
		"1 = {\n"
		"  farmers = { culture = english religion = protestant size = 10 }\n"
		"  farmers = { culture = english religion = catholic size = 3 }\n"
		"  farmers = { culture = french religion = protestant size = 2 }\n"
		"}\n");
	EXPECT_EQ(err.errors(), "");
	ASSERT_EQ(pops(w, 1).size(), 4u);
	EXPECT_FLOAT_EQ(w.c.pop.size[english], 110.0f);
	// The size goes to the first match alone: 100 + 10 for english, nothing for its twin.
	EXPECT_FLOAT_EQ(w.c.pop.size[twin], 7.0f);
	EXPECT_FLOAT_EQ(w.c.pop.size[french], 42.0f);
	// The same culture and type with another religion is another kind, so this pop is new and
	// stands fourth, after the three made by hand.
	EXPECT_EQ(w.c.pop.religion[pops(w, 1)[3]], dcon::religion_id(2));
	(void)read_csv(w, "1;5;english;catholic;farmers;\n");
	// The row finds the catholic pop that the file made: 3 + 5 = 8, and the list stays at four.
	ASSERT_EQ(pops(w, 1).size(), 4u);
	EXPECT_FLOAT_EQ(w.c.pop.size[pops(w, 1)[3]], 8.0f);
}

TEST(pop_history, csv_rows_start_from_an_empty_entry) {
	world w;
	w.c.province_ownership_set_nation(dcon::province_id(1), w.rus);
	// The columns are province, size, culture, religion, type and an optional rebel type. After
	// two good rows come one with an unknown culture, five with one field left empty each, one
	// with a bad province and one with a negative size. The last row is good again, which shows
	// that a refused row does not stop the table.
	auto const err = read_csv(w,
		"1;100;english;protestant;farmers;jacobin\n"
		"1;200;french;protestant;farmers;\n"
		"1;300;welsh;catholic;farmers\n"
		";1;english;protestant;farmers\n"
		"1;;english;protestant;farmers\n"
		"1;1;;protestant;farmers\n"
		"1;1;english;;farmers\n"
		"1;1;english;protestant;\n"
		"4;1;english;protestant;farmers\n"
		"1;-5;english;protestant;farmers\n"
		"# a comment line is counted too\r\n"
		"1;50;english;protestant;farmers\n");
	// Of the three good rows the last repeats the first, so two pops remain, the first with 100 +
	// 50.
	ASSERT_EQ(pops(w, 1).size(), 2u);
	EXPECT_FLOAT_EQ(w.c.pop.size[pops(w, 1)[0]], 150.0f);
	EXPECT_TRUE(w.c.pop_get_rebel_faction(pops(w, 1)[0]));
	// The second row names no rebel type: it does not inherit the first row's.
	EXPECT_FALSE(w.c.pop_get_rebel_faction(pops(w, 1)[1]));
	EXPECT_EQ(w.c.pop.culture[pops(w, 1)[1]], dcon::culture_id(2));
	// Each row with an empty field gives one report, for the field that is missing, and makes no
	// pop.
	EXPECT_EQ(err.errors(),
		"Invalid culture welsh (p.csv line 0)\n"
		"Unspecified province id (p.csv)\n"
		"Unspecified size (p.csv)\n"
		"Unspecified culture (p.csv)\n"
		"Unspecified religion (p.csv)\n"
		"Unspecified type (p.csv)\n"
		"Province id 4 is invalid (p.csv)\n");
	EXPECT_EQ(err.warnings(),
		"Pop with no culture (p.csv line 0)\n"
		"Pop with invalid size -5.000000 (p.csv line 0)\n"
		"Pop farmers english protestant given again in the same province; its size is added to the first (p.csv line 12)\n");
}

TEST(pop_history, a_fallback_folder_reads_only_provinces_without_pops) {
	world w;
	(void)read_pops(w, "1 = { farmers = { culture = english religion = protestant size = 100 } }");
	// Marks the provinces that have pops at this moment, here province 1 alone. Pops made
	// afterwards do not extend the marks.
	parsers::skip_pop_history_of_provinces_with_pops(w.context);
	// The whole block of province 1 is passed over, its unknown culture included, which is why no
	// error is expected.
	auto const err = read_pops(w,
		"1 = { farmers = { culture = english religion = protestant size = 999 } farmers = { culture = welsh } }\n"
		"2 = { farmers = { culture = english religion = protestant size = 50 } }\n");
	auto const csv = read_csv(w, "1;7;french;protestant;farmers\n2;8;french;protestant;farmers\n");
	ASSERT_EQ(pops(w, 1).size(), 1u);
	EXPECT_FLOAT_EQ(w.c.pop.size[pops(w, 1)[0]], 100.0f);
	// Province 2 had no pops when the marks were set, so both the file and the table may add to
	// it, although the file had filled it by the time the table was read.
	EXPECT_EQ(pops(w, 2).size(), 2u);
	EXPECT_EQ(err.errors(), "");
	EXPECT_EQ(csv.errors(), "");
	// With the marks cleared, the row refused for province 1 before is now taken.
	parsers::clear_pop_history_skips(w.context);
	(void)read_csv(w, "1;7;french;protestant;farmers\n");
	EXPECT_EQ(pops(w, 1).size(), 2u);
}

// Every pop of provinces 1-3 with its values and faction's type, and the two report texts.
std::string pops_and_reports(world& w, parsers::error_handler const& err) {
	// Everything goes into one string, so a single comparison covers values, order and reports.
	// The pop's index is written too: the same pops made in another order would not match. A pop
	// without a faction shows -1.
	std::string out;
	for(uint16_t p = 1; p <= 3; ++p) {
		for(auto const pop : pops(w, p)) {
			auto const faction = w.c.pop_get_rebel_faction(pop);
			out += std::to_string(p) + " " + std::to_string(pop.index()) + " " + std::to_string(w.c.pop.poptype[pop].index()) + " " +
				std::to_string(w.c.pop.culture[pop].index()) + " " + std::to_string(w.c.pop.religion[pop].index()) + " " +
				std::to_string(w.c.pop.size[pop]) + " " + std::to_string(w.c.pop.militancy[pop]) + " " +
				std::to_string(faction ? int32_t(w.c.rebel_faction.type[faction].index()) : -1) + "\n";
		}
	}
	return out + err.errors() + "--\n" + err.warnings();
}

TEST(pop_history, files_read_side_by_side_give_the_pops_and_reports_of_reading_them_in_turn) {
	// Clean files and files with reports; the same pop given in several files, some of them clean;
	// a rebel on a province without owner in a clean file; an empty file; then two tables.
	std::vector<std::string> const texts = {
		"1 = { farmers = { culture = english religion = protestant size = 1000 militancy = 2 rebel_type = jacobin } }\n"
		"2 = { soldiers = { culture = french religion = catholic size = 40 } }\n",
		"1 = { farmers = { culture = welsh religion = protestant size = 5 } farmers = { culture = english religion = protestant size = 500 } }\n",
		"1 = { farmers = { culture = english religion = protestant size = 300 militancy = 8 } }\n"
		"3 = { soldiers = { culture = english religion = catholic size = 7 rebel_type = jacobin } }\n",
		"",
		"2 = { soldiers = { culture = french religion = catholic size = 10 militancy = 11 } farmers = { culture = french religion = catholic size = 3 } }\n",
		"2 = { farmers = { culture = french religion = catholic size = 4 } }\n",
	};
	// Tables after the text files: a clean one that gives a pop given before, one with a report.
	std::vector<std::string> const tables = {
		"1;20;english;protestant;farmers;\n# a comment line\n2;6;french;catholic;farmers\n",
		"1;-5;english;protestant;farmers\n3;9;english;catholic;farmers\n",
	};
	// One name per input, text files first and tables after them, so table i has the name at
	// texts.size() + i.
	std::vector<std::string> const names = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.csv", "h.csv"};

	// The yardstick: every file is read in turn into one world with one error handler. Only the
	// handler's file name changes between files, so that each report names its source.
	world plain;
	plain.c.province_ownership_set_nation(dcon::province_id(1), plain.rus);
	parsers::error_handler plain_err;
	for(size_t i = 0; i < texts.size(); ++i) {
		plain_err.file_name = names[i];
		parsers::token_generator gen(texts[i]);
		parsers::parse_pop_history_file(gen, plain_err, plain.context);
	}
	for(size_t i = 0; i < tables.size(); ++i) {
		plain_err.file_name = names[texts.size() + i];
		parsers::parse_pop_history_csv(*plain.state, tables[i].data(), tables[i].data() + tables[i].size(), plain_err, plain.context);
	}
	// Merges run across files and tables. Province 1's english farmers, for one, add up to 1000 +
	// 500 + 300 + 20 = 1820.
	auto const expected = pops_and_reports(plain, plain_err);
	// The fixture shows the faults: a merge in a clean file, reports in two files, the owner's rebel.
	EXPECT_NE(expected.find("given again in the same province; its size is added to the first (c.txt line 1)"), std::string::npos);
	EXPECT_NE(expected.find("Invalid culture welsh (b.txt line 1)"), std::string::npos);
	EXPECT_NE(expected.find("Rebel specified on a province without owner (c.txt line 2)"), std::string::npos);
	EXPECT_NE(expected.find("its size is added to the first (g.csv line 3)"), std::string::npos);
	EXPECT_NE(expected.find("Pop with invalid size -5.000000 (h.csv line 0)"), std::string::npos);

	// The flag is true for a table and false for a text file. The order here must be that of the
	// yardstick, because a repeated pop joins whichever came first.
	std::vector<parsers::pop_history_text> files;
	for(size_t i = 0; i < texts.size(); ++i)
		files.push_back({texts[i], names[i], false});
	for(size_t i = 0; i < tables.size(); ++i)
		files.push_back({tables[i], names[texts.size() + i], true});
	// With one worker and with eight, the result must be the same to the last character, pop
	// indices and order of reports included.
	for(uint32_t workers : {1u, 8u}) {
		SCOPED_TRACE(workers);
		world w;
		w.c.province_ownership_set_nation(dcon::province_id(1), w.rus);
		parsers::error_handler err;
		parallel::set_worker_count(workers);
		parsers::parse_pop_history_files(files, err, w.context);
		// The count does not belong to the world, so it is put back to 0 before anything else
		// runs.
		parallel::set_worker_count(0);
		EXPECT_EQ(pops_and_reports(w, err), expected);
	}

	// Files the build's thread opened itself have no reading ahead: they are read as they are made,
	// between files made from their readings.
	for(size_t first_unread : {0u, 1u}) {
		SCOPED_TRACE(first_unread);
		world w;
		w.c.province_ownership_set_nation(dcon::province_id(1), w.rus);
		// All readings are finished before the first pop is made. A reading therefore cannot know
		// which pops earlier files will have made, and joining repeated pops is left to the maker.
		std::vector<parsers::pop_history_reading> ahead;
		for(size_t i = 0; i < files.size(); ++i)
			ahead.push_back(i % 2 == first_unread ? nullptr : parsers::read_pop_history_ahead(files[i], w.context));
		parsers::error_handler err;
		// One maker takes all files in their order. A null reading tells it to read that file on
		// the spot.
		parsers::pop_history_maker maker(w.context);
		for(size_t i = 0; i < files.size(); ++i)
			maker.make(files[i], ahead[i].get(), err);
		EXPECT_EQ(pops_and_reports(w, err), expected);
	}
}

} // namespace

} // namespace history_pop_history_test
