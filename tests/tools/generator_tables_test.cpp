// Errors of the generators' tables: each damaged line is reported with its file and line.
#include "tools/schema_reader/schema_reader.hpp"
#include "tools/stream_gen/bits_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace generator_tables_test {

namespace {

// A file that can't be opened gives an empty string and no error here; the caller's checks on the
// parsed table then fail instead. Binary mode keeps the bytes as they are on disk.
std::string file_text(std::string const& path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// Replaces the first `from` in `text` by `to`; the 1-based line where it stood.
uint32_t replace_once(std::string& text, std::string const& from, std::string const& to) {
	auto at = text.find(from);
	// An EXPECT, since gtest's ASSERT macros return without a value and so can't stand in a
	// function that returns a number. The early return below keeps npos out of replace(); its 0 is
	// no valid line, as lines count from 1.
	EXPECT_NE(at, std::string::npos) << from;
	if(at == std::string::npos)
		return 0;
	text.replace(at, from.size(), to);
	return uint32_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
}

// The five texts are given by position, so their order must match that of schema::table_texts. The
// files are read anew on each call, which lets every case damage a copy of its own.
schema::table_texts real_schema() {
	std::string const dir = ENGINE_SCHEMA_DIR;
	return {file_text(dir + "/kinds.txt"), file_text(dir + "/objects.txt"), file_text(dir + "/relationships.txt"),
		file_text(dir + "/types.txt"), file_text(dir + "/keys.txt")};
}

TEST(schema_table, the_real_table_reads_cleanly) {
	schema::table t;
	std::string errors;
	EXPECT_TRUE(schema::read_table(real_schema(), t, errors)) << errors;
	EXPECT_TRUE(errors.empty());
}

// Each case makes one edit to the real tables, and read_table must then fail with an error that
// names the edited file and line.
TEST(schema_table, each_damaged_line_is_named_with_its_file_and_line) {
	struct case_t {
		char const* file; // which text the edit goes into
		char const* from;
		char const* to;
		char const* error;
	};
	// Each `from` is matched byte for byte, column spacing included, and the first match is the
	// one edited. Realigning or changing such a line in the schema files therefore means updating
	// its case here. For example, leader_images is raised from 126 to 300 while its id width stays
	// 8 bits, which can tell apart just 256 values.
	case_t const cases[] = {
		{"kinds.txt", "2    political_party ", "2    national_identity ", "kind listed twice"},
		{"kinds.txt", "leader_images                      126     8", "leader_images                      300     8", "capacity does not fit the id width"},
		{"kinds.txt", "object free_list float_buffer", "object free_list float_bufer", "unknown flag 'float_bufer'"},
		{"kinds.txt", "object append pop_back", "object append try_create", "create_if_absent, try_create, force_create and emptied_with_target are flags of relationships"},
		{"kinds.txt", "object append pop_back", "object append deferred_delete", "deferred_delete is a flag of move_last objects"},
		{"kinds.txt", "1    national_identity                  2000    16", "1    national_identity                  2000    12", "id width must be 8, 16 or 32"},
		{"kinds.txt", "scenario,save,unsaved  object append pop_back", "scenario,saved,unsaved  object append pop_back", "unknown mask 'saved'"},
		{"objects.txt", "life_rating                                  save       scalar    uint8_t", "life_rating                                  save       scalar    uint7_t", "province.life_rating: unknown type 'uint7_t'"},
		{"objects.txt", "life_rating                                  save       scalar", "life_rating                                  kept       scalar", "unknown kept-in class 'kept'"},
		{"objects.txt", "object province\n", "object provinces\n", "'provinces' is not an object kind"},
		{"relationships.txt", "pair ordered identity province 15", "pair ordered identity province 14", "core: pair key does not fit its ids"},
		{"relationships.txt", "pair unordered 15", "pair unordered 40", "province_adjacency: pair key does not fit its ids"},
		{"relationships.txt", "pair ordered identity province 15", "pair ordered identity nation 15", "core: ordered pair must name its two links"},
		{"relationships.txt", "prop type                   save       scalar  uint8_t", "prop type                   save       scalar  uint9_t", "province_adjacency.type: unknown type 'uint9_t'"},
		{"relationships.txt", "alias holder", "alias holder twice", "expected one line: alias <name>"},
		{"types.txt", "uint16_t                                                 uint16_t                                                 2", "uint16_t                                                 uint16_t                                                 two", "expected: stream type, C++ type, bytes"},
		{"keys.txt", "crime                sys::crime_count", "crime                sys::crime_count int", "'int' is not an object kind"},
		{"keys.txt", "crime                sys::crime_count", "crime", "expected: key, count function, [id kind]"},
		{"keys.txt", "crime                sys::crime_count", "unit_type            sys::crime_count", "key listed twice"},
		{"keys.txt", "crime                sys::crime_count", "commodity            sys::crime_count", "'commodity' is a kind: its arrays follow the kind's rows"},
		{"keys.txt", "crime                sys::crime_count", "crimes               sys::crime_count", "'crimes' keys no array"},
	};
	for(auto const& c : cases) {
		auto texts = real_schema();
		// Any name other than the four compared falls through to types.txt, so a misspelt file
		// name shows up as a `from` that isn't found.
		std::string& text = std::string(c.file) == "kinds.txt" ? texts.kinds
			: std::string(c.file) == "objects.txt"            ? texts.objects
			: std::string(c.file) == "relationships.txt"      ? texts.relationships
			: std::string(c.file) == "keys.txt"               ? texts.keys
															  : texts.types;
		// No edit in this table adds or removes a newline, so the line found before the edit is
		// also the line the reader sees.
		uint32_t const line = replace_once(text, c.from, c.to);
		schema::table t;
		std::string errors;
		EXPECT_FALSE(schema::read_table(texts, t, errors)) << c.error;
		std::string const expected = std::string(c.file) + ":" + std::to_string(line) + ": ";
		auto at = errors.find(expected);
		// The message has to start right where the prefix ends. With the prefix "kinds.txt:12: ",
		// 14 characters long, found at `at`, it must be found at `at` + 14; the same message
		// reported for another line doesn't count. The npos test comes first so that `at` is a
		// real position in the sum. Text after the message is not compared.
		EXPECT_TRUE(at != std::string::npos && errors.find(c.error, at) == at + expected.size())
			<< "expected '" << expected << c.error << "' in:\n" << errors;
	}
}

TEST(schema_table, cross_checks_name_the_kinds_line) {
	// The fault is put into relationships.txt, but the error is expected at the kind's line in
	// kinds.txt, since the two tables are compared with each other.
	auto texts = real_schema();
	// A link whose stored width is not its target's id width.
	replace_once(texts.relationships, "link group                  culture_group      16", "link group                  culture_group      8 ");
	// Replaces the text by itself: kinds.txt stays unchanged, and the call serves just to find the
	// line number.
	uint32_t const line = replace_once(texts.kinds, "7    culture_group_membership", "7    culture_group_membership");
	schema::table t;
	std::string errors;
	EXPECT_FALSE(schema::read_table(texts, t, errors));
	EXPECT_NE(errors.find("kinds.txt:" + std::to_string(line) + ": culture_group_membership.group: link width differs"), std::string::npos)
		<< errors;
}

// An array key is a kind, a fixed width or a key with a count function; never two of them, never none.
TEST(schema_table, every_array_key_has_one_source_of_its_width) {
	struct case_t {
		char const* file;
		char const* from;
		char const* to;
		char const* error;
	};
	// These errors carry a file name but no line, and the file named is the one that uses the key:
	// deleting national_variable from keys.txt is reported against objects.txt, where
	// nation.variables needs it. The first two cases take away a key's one source; the last two
	// add a fixed width to a key that already has a source.
	case_t const cases[] = {
		{"keys.txt", "national_variable    sys::national_variable_count\n", "",
			"objects.txt: nation.variables: key 'national_variable' needs a kind, a fixed width or a line in keys.txt"},
		{"objects.txt", "province_building_type:8", "province_building_type",
			"objects.txt: province.building_level: key 'province_building_type' needs a kind, a fixed width or a line in keys.txt"},
		{"objects.txt", "unit_type\n", "unit_type:4\n", "objects.txt: national_identity.unit_names_first: key 'unit_type' needs no fixed width"},
		{"objects.txt", "ideology\n", "ideology:4\n", "objects.txt: province.party_loyalty: key 'ideology' needs no fixed width"},
	};
	for(auto const& c : cases) {
		auto texts = real_schema();
		// Both branches are lvalues of the same type, so the conditional yields a reference and
		// the edit lands in `texts` itself. The returned line is dropped because the expected
		// errors have none.
		replace_once(std::string(c.file) == "keys.txt" ? texts.keys : texts.objects, c.from, c.to);
		schema::table t;
		std::string errors;
		EXPECT_FALSE(schema::read_table(texts, t, errors)) << c.error;
		EXPECT_NE(errors.find(c.error), std::string::npos) << "expected '" << c.error << "' in:\n" << errors;
	}
	// The party issues are issue ids, as many as the party issues reach.
	schema::table t;
	std::string errors;
	ASSERT_TRUE(schema::read_table(real_schema(), t, errors)) << errors;
	auto const* party = t.find_counted_key("party_issue");
	// Fatal, because the pointer is dereferenced just below.
	ASSERT_NE(party, nullptr);
	EXPECT_EQ(party->id_kind, "issue");
	EXPECT_EQ(party->count_function, "sys::party_issue_width");
}

// The undamaged text is read first, so that an error in the cases below can come just from their
// edit.
TEST(stream_bits_table, gaps_unknown_masks_and_bad_bits_are_named_with_their_line) {
	std::string const real = file_text(ENGINE_STREAM_BITS);
	{
		std::vector<std::string> errors;
		auto rows = stream_gen::read_bits_text("stream_bits.txt", real, errors);
		EXPECT_TRUE(errors.empty());
		// The number of rows is written out and has to follow the table when a bit is added or
		// removed. As bits run from 0 without gaps, 949 rows end at bit 948.
		EXPECT_EQ(rows.size(), 949u);
	}
	struct case_t {
		char const* from;
		char const* to;
		uint32_t line_offset; // the error's line relative to the edited one
		char const* error;
	};
	// The first case deletes the row of bit 1 together with its newline, so the row of bit 2 moves
	// up to the same line number and is the one reported; that is why its offset is 0.
	case_t const cases[] = {
		{"1\tnational_identity\tcolor\tscenario\n", "", 0, "bits must run from 0 without gaps"},
		{"1\tnational_identity\tcolor\tscenario", "1\tnational_identity\tcolor\tscenery", 0, "unknown mask scenery"},
		{"1\tnational_identity\tcolor\tscenario", "x1\tnational_identity\tcolor\tscenario", 0, "bit 'x1' is not a number"},
		{"1\tnational_identity\tcolor\tscenario", "1\tnational_identity\tcolor\tscenario\tshiny", 0, "unknown flag shiny"},
		{"1\tnational_identity\tcolor\tscenario", "1\tnational_identity\tcolor", 0, "expected bit, name, property and masks"},
	};
	for(auto const& c : cases) {
		std::string text = real;
		uint32_t const line = replace_once(text, c.from, c.to) + c.line_offset;
		std::vector<std::string> errors;
		(void)stream_gen::read_bits_text("stream_bits.txt", text, errors);
		// Fatal, because front() on an empty vector is undefined.
		ASSERT_FALSE(errors.empty()) << c.error;
		// The first error is compared as a whole string, unlike the searches in the schema tests;
		// later errors caused by the same edit are not looked at.
		EXPECT_EQ(errors.front(), "stream_bits.txt:" + std::to_string(line) + ": " + c.error);
	}
}

} // namespace

} // namespace generator_tables_test
