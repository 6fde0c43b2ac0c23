// Locale definitions, the locale folders and the choice of the current locale.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"

namespace locales_test {

namespace {

// Packs four characters with the first in the highest byte, the layout of OpenType and HarfBuzz
// tags: "Latn" gives 0x4C61746E. The casts through uint8_t keep a negative char from filling the
// higher bytes with ones.
constexpr uint32_t tag(char a, char b, char c, char d) {
	return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}
constexpr uint32_t latin = tag('L', 'a', 't', 'n');

// Parses a definition straight from memory, so a test needs no file on disk. The text is passed as
// a begin and end pointer and needs no terminator; the folder becomes the locale's name.
dcon::locale_id read(sys::state& s, std::string_view folder, std::string_view file) {
	return text::read_locale_definition(s, folder, file.data(), file.data() + file.size());
}

// The column holds a reference to the text and not the text itself, so reading it goes through
// locale_string. The template parameter lets one helper serve the name, fallback and font columns.
std::string_view str(sys::state const& s, auto const& column, dcon::locale_id l) {
	return text::locale_string(s, column, l);
}

// Covers how single values are read, then one definition that sets many keys at once. All rows
// share one state and one folder name, so they also show that nothing carries over: "rtl = no"
// follows an Arabic row and still gets the Latin script.
TEST(locales, definitions) {
	struct row {
		std::string_view file;
		bool rtl;
		uint32_t script;
	};
	// Yes, y and 1 switch rtl on in any letter case, but the word true does not. Script names are
	// matched without regard to case, a second script replaces the first, and a name that is no
	// script gives Zzzz, the code for an unknown one. Unknown keys and groups are skipped without
	// losing the keys after them, and a group given where a value belongs leaves the default.
	row const rows[] = {
		{ "", false, latin },
		{ "script = Arab\nrtl = yes", true, tag('A', 'r', 'a', 'b') },
		{ "rtl = no", false, latin },
		{ "rtl = true", false, latin },
		{ "rtl = 0", false, latin },
		{ "rtl = Yes", true, latin },
		{ "rtl = 1", true, latin },
		{ "RTL = y", true, latin },
		{ "script = latn", false, latin },
		{ "script = LATN", false, latin },
		{ "script = Latf", false, latin }, // a historic form of the script
		{ "script = Hebr\nrtl = yes", true, tag('H', 'e', 'b', 'r') },
		{ "script = \"\"", false, 0 },     // empty: the invalid script
		{ "script = 12", false, tag('Z', 'z', 'z', 'z') },
		{ "script = Cyrl\nscript = Grek", false, tag('G', 'r', 'e', 'k') },
		{ "unknown = 1\ngroup = { a = b }\nrtl = yes", true, latin },
		{ "rtl = { yes }", false, latin },
	};
	auto s = sys::make_state();
	for(auto const& r : rows) {
		auto const l = read(*s, "xx", r.file);
		ASSERT_TRUE(l) << r.file;
		EXPECT_EQ(s->container.locale.native_rtl.get(l), r.rtl) << r.file;
		EXPECT_EQ(s->container.locale.hb_script[l], r.script) << r.file;
	}

	// Repeated keys behave in two ways: a second body_font replaces the first, while each
	// body_feature is added to a list.
	auto const full = read(*s, "de-DE",
		"display_name = \"Deutsch\"\nfallback = en-US\nbody_font = a.ttf\nbody_font = b.ttf\nheader_font = h.ttf\n"
		"map_font = m.ttf\nbody_feature = liga\nbody_feature = kern\nbody_feature = smcp\nmap_feature = c2sc\n"
		"prevent_map_letterspacing = yes\ngender_mode = 70000\n");
	auto const& c = s->container;
	EXPECT_EQ(str(*s, c.locale.locale_name, full), "de-DE");
	EXPECT_EQ(str(*s, c.locale.display_name, full), "Deutsch");
	EXPECT_EQ(str(*s, c.locale.fallback, full), "en-US");
	EXPECT_EQ(str(*s, c.locale.body_font, full), "b.ttf");
	EXPECT_EQ(str(*s, c.locale.header_font, full), "h.ttf");
	EXPECT_EQ(str(*s, c.locale.map_font, full), "m.ttf");
	auto const features = c.locale.body_font_features.get(full);
	// The features must keep the order of the file, so the whole list is compared and not only its
	// length.
	EXPECT_EQ(std::vector<uint32_t>(features.begin(), features.end()),
		(std::vector<uint32_t>{ tag('l', 'i', 'g', 'a'), tag('k', 'e', 'r', 'n'), tag('s', 'm', 'c', 'p') }));
	EXPECT_EQ(c.locale.map_font_features.size(full), 1u);
	EXPECT_EQ(c.locale.header_font_features.size(full), 0u);
	EXPECT_TRUE(c.locale.prevent_letterspace.get(full));
	// The column is 16 bits wide, so 70000 wraps to 70000 - 65536 = 4464.
	EXPECT_EQ(c.locale.grammatical_gender_mode[full], uint16_t(70000));
}

TEST(locales, the_test_locale_folders) {
	auto s = sys::make_state();
	text::read_locales(*s, fs::folder{ test_support::data_path("locales").string(), nullptr });
	auto const& c = s->container;
	// The ids below are taken by index, so the count is checked first. They rely on the folders
	// being read in name order: en-US, fr-FR, he-IL.
	ASSERT_EQ(c.locale_size(), 3u);
	auto const en = dcon::locale_id::from_index(0);
	auto const fr = dcon::locale_id::from_index(1);
	auto const he = dcon::locale_id::from_index(2);
	EXPECT_EQ(str(*s, c.locale.locale_name, en), "en-US");
	EXPECT_EQ(str(*s, c.locale.locale_name, fr), "fr-FR");
	EXPECT_EQ(str(*s, c.locale.locale_name, he), "he-IL");
	EXPECT_EQ(c.locale.body_font_features.size(en), 3u);
	EXPECT_EQ(str(*s, c.locale.fallback, fr), "en-US");
	// The literal is split because the a after \xA7 is a hex digit and would otherwise become part
	// of the escape.
	EXPECT_EQ(str(*s, c.locale.display_name, fr), "Fran\xC3\xA7" "ais");
	EXPECT_TRUE(c.locale.native_rtl.get(he));
	EXPECT_FALSE(c.locale.native_rtl.get(fr));
	EXPECT_EQ(c.locale.hb_script[he], tag('H', 'e', 'b', 'r'));
	EXPECT_EQ(str(*s, c.locale.body_font, he), "DejaVuSans.ttf");

	// The settings name fr-FR: its texts, with the fallback's beneath them.
	std::memcpy(s->user_settings.locale.data(), "fr-FR", 6);
	auto const chosen = text::choose_locale(*s);
	EXPECT_EQ(chosen, fr);
	text::make_locale_current(*s, chosen, fs::folder{ test_support::data_path("locales").string(), nullptr });
	EXPECT_EQ(text::current_locale(*s), fr);
	// Looks texts up through the tables that are current, so it is only useful after
	// make_locale_current.
	auto const text_of = [&](std::string_view k) { return s->key_to_localised_text_view(s->find_key(k)); };
	// The greeting comes from the French texts, while the English-only key is found through the
	// fallback named in the French definition.
	EXPECT_EQ(text_of("test_greeting"), "Bonjour");
	EXPECT_EQ(text_of("test_only_english"), "Only in English");
	EXPECT_EQ(text_of("test_farewell"), "");
	// A line commented out with # must not register a key, not even one that keeps the # in its
	// name.
	EXPECT_FALSE(s->find_key("#test_commented"));
}

// The choice goes through three steps: a locale whose name equals the setting, else the first
// English one, else the first of all. With fr-FR and en-US present, "de-DE" picks en-US wherever
// it stands; with fr-FR and de-DE, "pl-PL" picks index 0.
TEST(locales, choice) {
	struct row {
		std::vector<std::string_view> locales;
		std::string settings; // up to 16 bytes, no terminator needed
		int32_t chosen;       // index, -1 for none
	};
	// Exactly fills the settings field, leaving no room for a terminator. The name one byte longer
	// agrees with it in all 16 bytes and still must not match.
	std::string const sixteen(16, 'x');
	std::string const seventeen = sixteen + "x";
	// The row with an embedded 0 passes the length 5 to std::string, since the plain literal would
	// be cut at the 0. The setting then reads as "fr" and matches the second locale, not fr-FR.
	row const rows[] = {
		{ { "en-US", "fr-FR" }, "de-DE", 0 },
		{ { "fr-FR", "en-US" }, "de-DE", 1 },
		{ { "fr-FR", "en-US" }, "en-us", 1 }, // compared byte for byte, then the English rule
		{ { "fr-FR", "en-US" }, "fr-FR", 0 },
		{ { "fr-FR", "en_US", "en-US" }, "", 1 },
		{ { "fr-FR", "de-DE" }, "pl-PL", 0 },
		{ { "fr-FR", sixteen, "de-DE" }, sixteen, 1 },                // all 16 bytes, no terminator
		{ { "fr-FR", seventeen, "de-DE" }, sixteen, 0 },              // never compared past 16 bytes
		{ { "fr-FR", "fr" }, std::string("fr\0FR", 5), 1 },             // up to the first 0 byte
		{ {}, "en-US", -1 },
	};
	for(auto const& r : rows) {
		auto s = sys::make_state();
		for(auto const& name : r.locales)
			ASSERT_TRUE(read(*s, name, ""));
		// Clears the whole field first, so that a setting shorter than 16 bytes is followed by 0
		// and not by what a new state holds there.
		s->user_settings.locale.fill(0);
		std::memcpy(s->user_settings.locale.data(), r.settings.data(), std::min<size_t>(16, r.settings.size()));
		auto const chosen = text::choose_locale(*s);
		// With no locales there is nothing to fall back on, and the result is the invalid id.
		EXPECT_EQ(chosen, r.chosen < 0 ? dcon::locale_id{} : dcon::locale_id::from_index(r.chosen)) << r.settings;
	}
}

TEST(locales, without_locale_folders_and_beyond_the_capacity) {
	test_support::temp_dir game;
	// The file root is added as ".", so the test has to run inside the temporary folder. The
	// current path belongs to the whole process and is put back afterwards for the tests that
	// follow.
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(game.path());
	{
		// No folder at all: one English locale in the Latin script, without fonts.
		auto s = sys::make_state();
		ASSERT_TRUE(s->file_roots.add_root("."));
		// Unlike read_locales, this also makes a locale current, as the check of current_locale
		// shows.
		text::start_locale(*s);
		ASSERT_EQ(s->container.locale_size(), 1u);
		auto const l = dcon::locale_id::from_index(0);
		EXPECT_EQ(text::current_locale(*s), l);
		EXPECT_EQ(str(*s, s->container.locale.locale_name, l), "en-US");
		EXPECT_EQ(s->container.locale.hb_script[l], latin);
		EXPECT_TRUE(str(*s, s->container.locale.body_font, l).empty());
		// A folder without locale.txt is no locale either.
		game.write("assets/localisation/notes/readme.csv", "a;b\n");
		auto t = sys::make_state();
		ASSERT_TRUE(t->file_roots.add_root("."));
		text::read_locales(*t);
		ASSERT_EQ(t->container.locale_size(), 1u);
		EXPECT_EQ(str(*t, t->container.locale.locale_name, dcon::locale_id::from_index(0)), "en-US");
	}
	// Makes two folders more than the limit. The number is padded to four digits so that name
	// order equals number order, and index 1999 is therefore l1999. The notes folder from above is
	// still there but has no locale.txt, so it does not add to the two reported.
	for(uint32_t i = 0; i < text::max_locales + 2; ++i) {
		char name[64];
		std::snprintf(name, sizeof(name), "assets/localisation/l%04u/locale.txt", i);
		// An empty definition is enough: the presence of locale.txt makes the folder a locale.
		game.write(name, "");
	}
	auto s = sys::make_state();
	ASSERT_TRUE(s->file_roots.add_root("."));
	::testing::internal::CaptureStderr();
	text::read_locales(*s);
	auto const said = ::testing::internal::GetCapturedStderr();
	// Put back once the reading is done and before the expectations; what follows uses only the
	// state in memory.
	std::filesystem::current_path(cwd);
	EXPECT_EQ(s->container.locale_size(), text::max_locales);
	// The folders past the limit are left out with one message on the error stream that gives
	// their number.
	EXPECT_NE(said.find("2 locale folders"), std::string::npos) << said;
	EXPECT_EQ(str(*s, s->container.locale.locale_name, dcon::locale_id::from_index(1999)), "l1999");
}

TEST(locales, values_the_locale_cannot_hold_are_refused_by_file_and_the_locale_is_still_read) {
	test_support::temp_dir game;
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(game.path());
	// At the limit the name is kept whole; one byte past it the value is refused and the earlier one
	// stays, and so do the keys around it.
	std::string const at_limit(65535, 'a');
	// 65535 is the largest length that 16 bits can hold, so the two strings lie on either side of
	// the limit.
	std::string const past(65536, 'b');
	game.write("assets/localisation/aa/locale.txt", "display_name = \"" + at_limit + "\"\nscript = Arab\n");
	// The refused values stand between accepted ones. "Kept" comes before the long display_name
	// and must survive it, and rtl on the last line shows that reading goes on after a refusal.
	game.write("assets/localisation/bb/locale.txt",
		"display_name = Kept\nbody_font = \"" + past + "\"\ndisplay_name = \"" + past + "\"\nrtl = yes\n");
	auto s = sys::make_state();
	ASSERT_TRUE(s->file_roots.add_root("."));
	::testing::internal::CaptureStderr();
	text::read_locales(*s);
	auto const said = ::testing::internal::GetCapturedStderr();
	std::filesystem::current_path(cwd);
	auto const& c = s->container;
	ASSERT_EQ(c.locale_size(), 2u);
	auto const aa = dcon::locale_id::from_index(0);
	auto const bb = dcon::locale_id::from_index(1);
	EXPECT_EQ(str(*s, c.locale.display_name, aa).size(), 65535u);
	EXPECT_EQ(c.locale.hb_script[aa], tag('A', 'r', 'a', 'b'));
	EXPECT_EQ(str(*s, c.locale.display_name, bb), "Kept");
	// body_font had no earlier value to keep, so refusing the long one leaves it empty.
	EXPECT_TRUE(str(*s, c.locale.body_font, bb).empty());
	EXPECT_TRUE(c.locale.native_rtl.get(bb));
	// Compares the whole output, so the value of exactly 65535 bytes in aa must cause no message.
	// The two refusals appear in file order, with lines counted from 1 and the path given relative
	// to the root.
	EXPECT_EQ(said,
		"The value of body_font on line 2 of file assets/localisation/bb/locale.txt is longer than 65535 bytes and was not read\n"
		"The value of display_name on line 3 of file assets/localisation/bb/locale.txt is longer than 65535 bytes and was not read\n");
}

} // namespace

} // namespace locales_test
