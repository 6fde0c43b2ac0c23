// The fixture world's texts after a start-up: the chosen locale, nation and province names from the
// game's table, the start date in words, and a text with every kind of markup.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"
#include "text/markup.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace texts_startup_integration_test {

namespace {

TEST(texts_startup, the_fixture_world_speaks_english) {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	ASSERT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	// As the start-up does: the program's own assets folder is the lowest root for "assets" paths.
	ASSERT_TRUE(s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
	ASSERT_FALSE(err.fatal) << err.errors();
	text::start_locale(*s);
	std::filesystem::current_path(cwd);

	// The world has no locale folder of its own: the program's English locale is current, with its
	// fonts loaded and its own texts.
	auto const locale = text::current_locale(*s);
	ASSERT_TRUE(locale);
	EXPECT_EQ(text::locale_string(*s, s->container.locale.locale_name, locale), "en-US");
	EXPECT_EQ(text::locale_string(*s, s->container.locale.body_font, locale), "DejaVuSans.ttf");
	EXPECT_NE(text::get_font(*s, text::font_kind::body).face, nullptr);
	EXPECT_NE(text::get_font(*s, text::font_kind::header).face, nullptr);
	auto const own = s->find_key("bramo_option_no_name");
	ASSERT_TRUE(own);
	EXPECT_EQ(s->key_to_localised_text_view(own), "Continue");

	auto const& c = s->container;
	dcon::nation_id arnland;
	for(auto const i : c.national_identity_range())
		if(c.national_identity.identifying_int[i] == nations::tag_to_identifying_int('A', 'R', 'N'))
			arnland = c.national_identity_get_holder(i);
	ASSERT_TRUE(arnland);
	EXPECT_EQ(text::key_to_plain_string(*s, text::get_name(*s, arnland)), "Arnland");
	std::vector<std::string> provinces;
	for(auto const p : c.province_range())
		provinces.push_back(text::substitution_to_string(*s, text::substitution{ p }));
	ASSERT_GE(provinces.size(), 2u);
	EXPECT_EQ(provinces[0], "Arnholt");
	EXPECT_EQ(provinces[1], "Velm\xC3\xB4ra"); // the game's single byte, converted

	EXPECT_EQ(text::date_to_string(*s, sys::date{ 1 }), "1 January 1836");
	EXPECT_EQ(text::date_to_string(*s, sys::date(sys::year_month_day{ 1836, 5, 2 }, s->start_date)), "2 May 1836");

	text::substitution_map map;
	map.add(text::variable::country, text::substitution{ arnland });
	auto const sample = s->find_key("markup_sample");
	ASSERT_TRUE(sample);
	EXPECT_EQ(text::resolve_string(*s, sample, map), "Red green Arnland@ARN");
	std::vector<text::markup_run> runs;
	text::parse_markup(*s, s->key_to_localised_text_view(sample), map, text::text_colour::white, runs);
	ASSERT_EQ(runs.size(), 7u);
	EXPECT_EQ(runs[0].text, "Red");
	EXPECT_EQ(runs[0].colour, text::text_colour::red);
	EXPECT_EQ(runs[2].text, "green");
	EXPECT_EQ(runs[2].colour, text::text_colour::green);
	EXPECT_EQ(runs[3].colour, text::text_colour::white);
	EXPECT_EQ(runs[4].kind, text::markup_run_kind::value);
	EXPECT_EQ(text::substitution_to_string(*s, runs[4].source), "Arnland");
	EXPECT_EQ(runs[5].kind, text::markup_run_kind::line_break);
	ASSERT_EQ(runs[6].kind, text::markup_run_kind::icon);
	EXPECT_EQ(std::get<text::flag_icon>(runs[6].source).identity, c.identity_holder_of_nation(arnland));
}

} // namespace

} // namespace texts_startup_integration_test
