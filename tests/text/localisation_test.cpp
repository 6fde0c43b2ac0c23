// The key store, the localised texts and the load order of the localisation tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "tests/support/temp_dir.hpp"
#include "parsing/interface/csv_localisation.hpp"
#include "text/localisation.hpp"
#include "text/locales.hpp"

namespace localisation_test {

namespace {

std::string text_of(sys::state const& s, std::string_view key) {
	return std::string(s.key_to_localised_text_view(s.find_key(key)));
}

TEST(key_store, keys_texts_and_unit_names) {
	auto s = sys::make_state();
	// Offset 0 holds the empty string, so the first key is 2 and the one after a three-byte key 6.
	EXPECT_EQ(s->add_key_utf8("abc").value, 2u);
	EXPECT_EQ(s->add_key_utf8("defg").value, 6u);
	EXPECT_EQ(s->add_key_utf8("ABC").value, 2u);
	EXPECT_EQ(s->to_string_view(s->add_key_utf8("aBc")), "abc");
	// Bit 5 folds "[" into "{" too.
	EXPECT_EQ(s->add_key_utf8("[x]"), s->add_key_utf8("{X}"));
	auto const size = s->key_buffer.size();
	EXPECT_FALSE(s->add_key_utf8(""));
	EXPECT_EQ(s->key_buffer.size(), size);
	EXPECT_FALSE(s->find_key(""));
	EXPECT_FALSE(s->find_key("never"));
	EXPECT_EQ(s->key_to_localised_text_view(dcon::text_key{}), "");
	EXPECT_EQ(s->key_to_localised_text_view(s->find_key("abc")), "abc"); // no text: the key itself

	// The game's single-byte text: the section sign becomes "?", 0xA3 the cent sign, 0x0B a space.
	EXPECT_EQ(s->to_string_view(s->add_key_win1252("\xA7Ygold")), "?Ygold");
	EXPECT_EQ(s->to_string_view(s->add_key_win1252_string(std::string("Velm\xF4ra"))), "Velm\xC3\xB4ra");
	auto const cent = s->add_locale_data_win1252("\xA3");
	EXPECT_EQ(std::string_view(s->locale_text_buffer.data() + cent), "\xC2\xA2");
	auto const blank = s->add_locale_data_win1252("a\x0B" "b\xAD");
	EXPECT_EQ(std::string_view(s->locale_text_buffer.data() + blank), "a b-");
	// An empty UTF-8 text is the leading 0 byte; an empty game text a 0 byte of its own.
	EXPECT_EQ(s->add_locale_data_utf8(""), 0u);
	auto const before = s->locale_text_buffer.size();
	EXPECT_EQ(s->add_locale_data_win1252(""), before);
	EXPECT_EQ(s->locale_text_buffer.size(), before + 1);

	auto const a = s->add_unit_name("HMS \xA7Victory");
	auto const b = s->add_unit_name("HMS \xA7Victory");
	EXPECT_NE(a, b);
	EXPECT_EQ(s->to_string_view(a), "HMS ?Victory");
	EXPECT_EQ(s->to_string_view(a), s->to_string_view(b));
	EXPECT_FALSE(s->add_unit_name(""));
}

TEST(localisation, language_columns) {
	struct row {
		std::string_view name;
		int32_t column;
	};
	row const rows[] = { { "en-US", 1 }, { "en", 1 }, { "fr-FR", 2 }, { "de-DE", 3 }, { "pl", 4 }, { "es", 5 }, { "it", 6 },
		{ "sv", 7 }, { "cs", 8 }, { "hu", 9 }, { "nl", 10 }, { "pt_BR", 11 }, { "ru", 12 }, { "fi", 13 }, { "EN-US", 0 },
		{ "e", 0 }, { "", 0 }, { "ja-JP", 0 }, { "he-IL", 0 } };
	for(auto const& r : rows)
		EXPECT_EQ(text::localisation_column(r.name), r.column) << r.name;
}

// A game folder with the game's tables, the program's loose tables and three locales' own tables.
struct game_folder : ::testing::Test {
	test_support::temp_dir game;
	std::filesystem::path cwd = std::filesystem::current_path();
	std::unique_ptr<sys::state> s = sys::make_state();

	void SetUp() override {
		// The game's tables (single-byte); "#" lines after the first are comments, the first line
		// of a file never is.
		game.write("localisation/a.csv",
			"#first;read as a line;texte\r\n"
			"shared;from a;de a;aus a\r\n"
			"game_only;game \xA7Rtext;jeu\r\n"
			"# a comment;never read\r\n"
			"#another;never read\r\n"
			"emptied;the game's text;le jeu\r\n"
			"overridden_by_b;from a\r\n"
			"loose_over_game;from the game;du jeu\r\n");
		game.write("localisation/b.csv", "overridden_by_b;from b;de b\r\nshared;from b;de b\r\n");
		game.write("assets/localisation/loose.csv", "loose;loose text;texte libre\nshared;loose;libre\nloose_over_game;loose;libre\n");
		// The locales' own tables are UTF-8 with their text in column 1.
		game.write("assets/localisation/en-US/locale.txt", "script = Latn\n");
		game.write("assets/localisation/en-US/own.csv", "shared;own English\nemptied;\nenglish_only;only here\n");
		game.write("assets/localisation/fr-FR/locale.txt", "fallback = en-US\n");
		game.write("assets/localisation/fr-FR/own.csv", "shared;propre\n");
		game.write("assets/localisation/ja-JP/locale.txt", "script = Jpan\n");
		game.write("assets/localisation/ja-JP/own.csv", "japanese_only;\xE6\x97\xA5\xE6\x9C\xAC\n");
		std::filesystem::current_path(game.path());
		ASSERT_TRUE(s->file_roots.add_root("."));
		text::read_locales(*s);
		ASSERT_EQ(s->container.locale_size(), 3u);
	}
	void TearDown() override { std::filesystem::current_path(cwd); }

	dcon::locale_id locale(std::string_view name) {
		for(auto l : s->container.locale_range())
			if(text::locale_string(*s, s->container.locale.locale_name, l) == name)
				return l;
		return dcon::locale_id{};
	}
};

TEST_F(game_folder, the_last_definition_read_wins) {
	struct row {
		std::string_view key;
		std::string_view en;
		std::string_view fr;
		std::string_view ja;
	};
	row const rows[] = {
		{ "#first", "read as a line", "texte", "#first" },
		{ "shared", "own English", "propre", "shared" },
		{ "game_only", "game ?Rtext", "jeu", "game_only" },
		// An empty own field replaces the game's text; the French game column comes after English.
		{ "emptied", "", "le jeu", "emptied" },
		{ "overridden_by_b", "from b", "de b", "overridden_by_b" },
		{ "loose", "loose text", "texte libre", "loose" },
		{ "loose_over_game", "loose", "libre", "loose_over_game" },
		{ "english_only", "only here", "only here", "english_only" }, // through the fallback
		{ "japanese_only", "", "", "\xE6\x97\xA5\xE6\x9C\xAC" }, // not a key before its table is read
	};
	for(auto const* name : { "en-US", "fr-FR", "ja-JP" }) {
		text::make_locale_current(*s, locale(name));
		EXPECT_EQ(text::current_locale(*s), locale(name));
		for(auto const& r : rows) {
			auto const want = name[0] == 'e' ? r.en : name[0] == 'f' ? r.fr : r.ja;
			EXPECT_EQ(text_of(*s, r.key), want) << name << " " << r.key;
		}
		// Comment lines register nothing.
		EXPECT_FALSE(s->find_key("# a comment"));
		EXPECT_FALSE(s->find_key("#another"));
	}
	// A locale without a game column reads only its own folder: none of the game's keys has a text.
	EXPECT_FALSE(s->localised_text_index.contains(s->find_key("game_only")));
	EXPECT_EQ(s->locale_text_buffer.front(), 0);
}

// The program's own tables (its assets folder, apart from the roots) fill only keys without a text:
// the game's, a mod's and the locale's own texts stay, an empty text included, and a mod's table of
// the same file name hides none of the program's keys.
TEST_F(game_folder, the_program_texts_fill_only_keys_without_text) {
	game.write("program/localisation/loose_program.csv", "program_loose;loose program;programme libre\nloose;program\n");
	game.write("program/localisation/en-US/bramo.csv",
		"shared;program\ngame_only;program\nemptied;program\nenglish_only;program\nprogram_only;program text\n"
		"program_en_only;English program\nmod_key;program\n");
	game.write("program/localisation/fr-FR/bramo.csv", "program_only;programme\n");
	game.write("assets/localisation/en-US/bramo.csv", "mod_key;mod text\n");
	ASSERT_TRUE(s->file_roots.set_assets_folder((game.path() / "program").native()));
	struct row {
		std::string_view key;
		std::string_view en;
		std::string_view fr;
		std::string_view ja;
	};
	row const rows[] = {
		{ "shared", "own English", "propre", "shared" },
		{ "game_only", "game ?Rtext", "jeu", "game_only" },
		{ "emptied", "", "le jeu", "emptied" },
		{ "english_only", "only here", "only here", "english_only" },
		{ "loose", "loose text", "texte libre", "loose" },
		{ "mod_key", "mod text", "mod text", "mod_key" },
		{ "program_only", "program text", "programme", "program_only" },
		{ "program_en_only", "English program", "English program", "program_en_only" }, // through the fallback
		{ "program_loose", "loose program", "programme libre", "program_loose" },
	};
	for(auto const* name : { "en-US", "fr-FR", "ja-JP" }) {
		text::make_locale_current(*s, locale(name));
		for(auto const& r : rows) {
			auto const want = name[0] == 'e' ? r.en : name[0] == 'f' ? r.fr : r.ja;
			EXPECT_EQ(text_of(*s, r.key), want) << name << " " << r.key;
		}
	}
	// A kept text costs the buffer nothing: the program's line of "shared" adds no bytes.
	ASSERT_TRUE(s->file_roots.set_assets_folder(""));
	text::make_locale_current(*s, locale("en-US"));
	auto const without_program = s->locale_text_buffer.size();
	game.write("program2/localisation/en-US/bramo.csv", "shared;program\n");
	ASSERT_TRUE(s->file_roots.set_assets_folder((game.path() / "program2").native()));
	text::make_locale_current(*s, locale("en-US"));
	EXPECT_EQ(text_of(*s, "shared"), "own English");
	EXPECT_EQ(s->locale_text_buffer.size(), without_program);
}

// The texts of the program's own windows (single-byte tables of its world interface) fill the keys that
// the game and the program's other tables leave without a text, so that such a window standing in for
// a game's shows its labels: the game's texts and the program's own tables keep theirs.
TEST_F(game_folder, the_program_windows_texts_fill_keys_that_the_game_lacks) {
	game.write("program/world_interface/localisation/budget.csv",
		"stand_in_label;Treasury:;Tresor :\nshared;window;window\ngame_only;window;window\nprogram_only;window;window\n");
	game.write("program/localisation/en-US/bramo.csv", "program_only;program text\n");
	ASSERT_TRUE(s->file_roots.set_assets_folder((game.path() / "program").native()));
	struct row {
		std::string_view key;
		std::string_view en;
		std::string_view fr;
	};
	row const rows[] = {
		{ "stand_in_label", "Treasury:", "Tresor :" },
		{ "shared", "own English", "propre" },
		{ "game_only", "game ?Rtext", "jeu" },
		{ "program_only", "program text", "window" }, // the locale's own texts before its fallback's
	};
	for(auto const* name : { "en-US", "fr-FR" }) {
		text::make_locale_current(*s, locale(name));
		for(auto const& r : rows)
			EXPECT_EQ(text_of(*s, r.key), name[0] == 'e' ? r.en : r.fr) << name << " " << r.key;
	}
	// A locale without a game column reads no single-byte table, the windows' neither.
	text::make_locale_current(*s, locale("ja-JP"));
	EXPECT_EQ(text_of(*s, "stand_in_label"), "stand_in_label");
}

TEST(localisation, hostile_tables_give_what_their_lines_hold) {
	struct row {
		std::string_view name;
		std::string bytes;
		bool utf8;
		std::string_view key;  // a key the table must define ("" for none)
		std::string_view text;
		size_t entries;
	};
	std::string const long_line = "long;" + std::string(1 << 20, 'x');
	row const rows[] = {
		{ "empty", "", false, "", "", 0 },
		{ "line breaks only", "\r\n\n\r\r", false, "", "", 0 },
		{ "separators only", ";;;;;;;;;;;;;;;;;;;;", false, "", "", 0 },
		{ "no separator", "lonely", false, "lonely", "", 1 },
		{ "no line end", "k;v", true, "k", "v", 1 },
		{ "a lone CR ends the line", "k;v\rq;w", true, "q", "w", 2 },
		{ "fields past the fourteenth", "k;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16", false, "k", "1", 1 },
		{ "NUL in the key", std::string("k\0z;v", 5), true, "k", "v", 1 },
		{ "NUL in the text", std::string("k;a\0b", 5), true, "k", "a", 1 },
		{ "comments only after the first line", "#c;1\n#d;2\n#e;3", true, "#c", "1", 1 },
		{ "bad UTF-8 kept as bytes", "k;\xFF\xFE", true, "k", "\xFF\xFE", 1 },
		{ "byte-order mark", "\xEF\xBB\xBFk;v", true, "k", "v", 1 },
		{ "control bytes become spaces", "k;\x01\x05\x7F\x81", false, "k", "\x01   ", 1 },
		// Past the longest text a line may give: the key is registered, without a text.
		{ "a megabyte line", long_line, true, "long", "long", 0 },
	};
	for(auto const& r : rows) {
		auto s = sys::make_state();
		s->locale_text_buffer.push_back(0);
		text::read_localisation_table(*s, r.bytes.data(), r.bytes.data() + r.bytes.size(), r.utf8, 1);
		EXPECT_EQ(s->localised_text_index.size(), r.entries) << r.name;
		if(!r.key.empty()) {
			ASSERT_TRUE(s->find_key(r.key)) << r.name;
			EXPECT_EQ(s->key_to_localised_text_view(s->find_key(r.key)), r.text) << r.name;
		}
	}
	// Columns outside 1 to 13 give every key the empty text.
	auto s = sys::make_state();
	std::string_view const line = "k;one;two";
	text::read_localisation_table(*s, line.data(), line.data() + line.size(), false, 14);
	EXPECT_EQ(text_of(*s, "k"), "");
}

TEST(localisation, texts_past_the_limit_are_refused_with_their_file_and_line) {
	std::string const at_limit(parsers::max_localisation_text_bytes, 'a');
	std::string const past(parsers::max_localisation_text_bytes + 1, 'b');
	for(bool const utf8 : { true, false }) {
		auto s = sys::make_state();
		s->locale_text_buffer.assign(1, 0);
		std::string const table = "kept;" + at_limit + "\nfirst;short\n# a comment\n\nfirst;" + past + "\nafter;fine\n";
		parsers::error_handler errors("localisation/long.csv");
		text::read_localisation_table(*s, table.data(), table.data() + table.size(), utf8, 1, errors);
		EXPECT_EQ(text_of(*s, "kept").size(), at_limit.size()) << utf8;
		EXPECT_EQ(text_of(*s, "first"), "short") << utf8;
		EXPECT_EQ(text_of(*s, "after"), "fine") << utf8;
		EXPECT_EQ(errors.errors(), "The text of first on line 5 of file localisation/long.csv is longer than 65535 bytes and was not read\n")
			<< utf8;
		// The refused text takes no room.
		EXPECT_LT(s->locale_text_buffer.size(), at_limit.size() + 64) << utf8;
	}
}

TEST_F(game_folder, a_refused_text_is_reported_on_stderr_by_its_tables_path) {
	game.write("assets/localisation/en-US/zz_long.csv", "zz_long;" + std::string(70000, 'x') + "\n");
	::testing::internal::CaptureStderr();
	text::make_locale_current(*s, locale("en-US"));
	auto const said = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "The text of zz_long on line 1 of file assets/localisation/en-US/zz_long.csv is longer than 65535 bytes and was not read\n");
	EXPECT_EQ(text_of(*s, "shared"), "own English");
}

} // namespace

} // namespace localisation_test
