// Plain text of keys, the names of nations, states and provinces, the text of substitution values
// and dates, on a small hand-made world.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "core/container_sizing.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"
#include "text/substitutions.hpp"

namespace names_test {

namespace {

// A hand-made world in which each name lookup has one case that succeeds and one that must fall
// back. Arnland has texts for its adjective and its republic, while Belmark has bare keys for
// both. The two nations split one state definition between them, p3 belongs to no state, and
// free_tag is held by no nation.
struct small_world : ::testing::Test {
	std::unique_ptr<sys::state> s = sys::make_state();
	dcon::national_identity_id arn, bel, free_tag;
	dcon::nation_id arnland, belmark;
	dcon::government_type_id republic;
	dcon::state_definition_id north;
	dcon::province_id p1, p2, p3;
	dcon::state_instance_id north_arn, north_bel;

	// Registers the key and points it at a newly stored text. Calling it again with the same key
	// replaces the text that the key shows, which plain_text_of_keys relies on.
	dcon::text_key localise(std::string_view key, std::string_view text) {
		auto const k = s->add_key_utf8(key);
		s->set_localised_text(k, s->add_locale_data_utf8(text));
		return k;
	}

	void SetUp() override {
		auto& c = s->container;
		// Offset 0 of the buffer stands for the empty text, so this byte has to go in before the
		// first localise; otherwise "President" would start there.
		s->locale_text_buffer.push_back(0);
		republic = c.create_government_type();
		// Arrays indexed by government type are sized once the only such type exists and before
		// government_name is written for it below.
		dcon::size_arrays(*s, { dcon::array_key::government_type });
		c.government_type.ruler_name[republic] = localise("president", "President");

		arn = c.create_national_identity();
		// The colour code inside the name shows whether a caller strips markup: the plain string
		// is "Arnland".
		c.national_identity.name[arn] = localise("ARN", "Arn\xC2\xA7Rland");
		c.national_identity.adjective[arn] = localise("ARN_ADJ", "Arnish");
		// The three letters are packed with the first one highest: "ARN" gives 0x41524E. With it
		// set, "@ARN" names a real tag, and the plain text must still keep it as written.
		c.national_identity.identifying_int[arn] = ('A' << 16) | ('R' << 8) | 'N';
		bel = c.create_national_identity();
		c.national_identity.name[bel] = localise("BEL", "Belmark");
		c.national_identity.adjective[bel] = s->add_key_utf8("BEL_ADJ"); // no text
		free_tag = c.create_national_identity();
		c.national_identity.name[free_tag] = localise("FRE", "Free Cities");

		arnland = c.create_nation();
		(void)c.try_create_identity_holder(arnland, arn);
		belmark = c.create_nation();
		(void)c.try_create_identity_holder(belmark, bel);
		c.nation.government_type[arnland] = republic;
		c.nation.government_type[belmark] = republic;
		// Arnland's republic has a name of its own; Belmark's is a key without a text.
		c.national_identity.government_name.get(arn, republic) = localise("ARN_republic", "Arnish Republic");
		c.national_identity.government_name.get(bel, republic) = s->add_key_utf8("BEL_republic");

		p1 = c.create_province();
		p2 = c.create_province();
		p3 = c.create_province();
		c.province.name[p1] = localise("PROV1", "Arnholt");
		c.province.name[p2] = localise("PROV2", "Velm\xC3\xB4ra");
		c.province.name[p3] = s->add_key_utf8("PROV3");
		north = c.create_state_definition();
		c.state_definition.name[north] = localise("NORTH", "The North");
		// Both provinces share one definition but are put into different state instances below,
		// which is what makes the state count as split.
		c.province_set_state(p1, north);
		c.province_set_state(p2, north);

		north_arn = c.create_state_instance();
		c.state_instance.definition[north_arn] = north;
		c.state_instance.capital[north_arn] = p1;
		c.state_instance_set_nation(north_arn, arnland);
		c.province.state_membership[p1] = north_arn;
		north_bel = c.create_state_instance();
		c.state_instance.definition[north_bel] = north;
		c.state_instance.capital[north_bel] = p2;
		c.state_instance_set_nation(north_bel, belmark);
		c.province.state_membership[p2] = north_bel;

		// The sentence and date patterns are ordinary localised texts, so composed names and dates
		// depend on them. Only January and May get month names; the dates test uses February as
		// the month without one.
		localise("compose_dynamic_adj_state", "$adj$ $state$");
		localise("date_string_ymd", "$day$ $month$ $year$");
		localise("january", "January");
		localise("may_month_name", "May");
	}
	std::string name_of(dcon::nation_id n) { return text::key_to_plain_string(*s, text::get_name(*s, n)); }
};

// Plain text drops colour codes, line breaks and variables without substituting anything. In
// "$a$b$c$" the signs pair up as $a$ and $c$, leaving "b"; in "Who?It" the pair "?I" is a colour
// code, leaving "Whot". A "?" at the very end has no letter after it and stays.
TEST_F(small_world, plain_text_of_keys) {
	struct row {
		std::string_view text;
		std::string_view plain;
	};
	row const rows[] = {
		{ "\xC2\xA7YGold\xC2\xA7! rises", "Gold rises" },
		{ "ends\xC2\xA7", "ends" },
		{ "a\xEF\xBF\xBDGb", "ab" },
		{ "a\xEF\xBF\xBDxb", "a\xEF\xBF\xBDxb" },
		{ "Who?It", "Whot" },
		{ "Why?", "Why?" },
		{ "cost: $X", "cost: " },
		{ "$a$b$c$", "b" },
		{ "one\\ntwo", "onetwo" },
		{ "back\\", "back\\" },
		{ "@(T) @ARN", "@(T) @ARN" },
	};
	for(auto const& r : rows) {
		// The same key is given a new text on each pass, so both lookups below must read the
		// current text.
		auto const k = localise("plain_case", r.text);
		EXPECT_EQ(text::key_to_plain_string(*s, k), r.plain) << r.text;
		EXPECT_EQ(text::key_name_to_plain_string(*s, "plain_case"), r.plain) << r.text;
	}
	EXPECT_EQ(text::key_to_plain_string(*s, dcon::text_key{}), "");
	// A key without a text shows its own characters, read the same way.
	EXPECT_EQ(text::key_to_plain_string(*s, s->add_key_utf8("raw?Rkey")), "rawkey");
	// A name that is no key comes back as it is.
	EXPECT_EQ(text::key_name_to_plain_string(*s, "\xC2\xA7Rnot a key"), "\xC2\xA7Rnot a key");
	// No keys with these names are registered here, so the names themselves come back. An index of
	// 99 gets the general name "category".
	EXPECT_EQ(text::get_focus_category_name(*s, 99), "category");
	EXPECT_EQ(text::get_focus_category_name(*s, 8), "tier_1_focus");
	EXPECT_EQ(text::get_influence_level_name(*s, 7), "rel_neutral");
	EXPECT_EQ(text::get_influence_level_name(*s, 5), "rel_sphere_of_influence");
}

TEST_F(small_world, names_of_nations_and_states) {
	EXPECT_EQ(name_of(arnland), "Arnish Republic");
	// Belmark's republic has a key but no text: its identity's name shows.
	EXPECT_EQ(name_of(belmark), "Belmark");
	// The key is returned even though it has no text; falling back is left to whoever composes the
	// name.
	EXPECT_EQ(text::get_adjective(*s, belmark), s->container.national_identity.adjective[bel]);
	EXPECT_EQ(text::key_to_plain_string(*s, text::get_ruler_title(*s, arnland)), "President");
	s->container.nation.government_type[arnland] = dcon::government_type_id{};
	// Without a government type there is no government name to look up, so the identity's own name
	// shows, with its colour code dropped.
	EXPECT_EQ(name_of(arnland), "Arnland");
	s->container.nation.government_type[arnland] = republic;

	EXPECT_EQ(text::get_state_name(*s, north_arn), "The North");
	// Split between two owners: named through the owner's adjective when it has a text.
	EXPECT_EQ(text::get_dynamic_state_name(*s, north_arn), "Arnish The North");
	// Belmark's adjective has no text, so the split state keeps its plain name instead of showing
	// "BEL_ADJ".
	EXPECT_EQ(text::get_dynamic_state_name(*s, north_bel), "The North");
	EXPECT_EQ(text::get_province_state_name(*s, p2), "The North");
	// Whole again: its plain name.
	s->container.province.state_membership[p2] = north_arn;
	// North_bel still exists with the same definition, so a split is judged by where the provinces
	// belong and not by how many instances there are.
	EXPECT_EQ(text::get_dynamic_state_name(*s, north_arn), "The North");
	// A state definition without a text is named by its capital; outside any state instance, by
	// its first province.
	s->container.province.state_membership[p2] = north_bel;
	s->container.state_definition.name[north] = s->add_key_utf8("NORTH_UNNAMED");
	// The capital's name replaces only the state part: north_arn has capital p1, so "$adj$
	// $state$" gives "Arnish Arnholt".
	EXPECT_EQ(text::get_dynamic_state_name(*s, north_arn), "Arnish Arnholt");
	EXPECT_EQ(text::get_state_name(*s, north_bel), "Velm\xC3\xB4ra");
	s->container.province.state_membership[p1] = dcon::state_instance_id{};
	EXPECT_EQ(text::get_province_state_name(*s, p1), "Arnholt");
	// P3 has no state definition at all, so there is nothing to name, and its own unlocalised key
	// is not used.
	EXPECT_EQ(text::get_province_state_name(*s, p3), "");
}

TEST_F(small_world, substitution_texts) {
	struct row {
		text::substitution value;
		std::string_view text;
	};
	auto const coloured = localise("coloured", "\xC2\xA7Rred\xC2\xA7!");
	constexpr float nan = std::numeric_limits<float>::quiet_NaN();
	// Rounding and marks to keep: 2.25 is an exact tie and goes to the even digit, 2.2. A tiny
	// non-zero value gets ">" or "<" by its sign, while exact zero has no mark. 999999 is scaled
	// to thousands before it is rounded, so it shows 1000.0K and does not move up a unit. Whole
	// numbers get one comma only, before the last three digits: 1234,567.
	row const rows[] = {
		{ text::substitution{ std::string_view("as is $x$") }, "as is $x$" },
		{ text::substitution{ std::string_view() }, "" },
		{ text::substitution{ coloured }, "\xC2\xA7Rred\xC2\xA7!" }, // a key keeps its markup
		{ text::substitution{ s->add_key_utf8("unlocalised") }, "unlocalised" },
		{ text::substitution{ dcon::text_key{} }, "" },
		{ text::substitution{ p2 }, "Velm\xC3\xB4ra" },
		{ text::substitution{ north_arn }, "Arnish The North" },
		{ text::substitution{ arnland }, "Arnish Republic" },
		{ text::substitution{ arn }, "Arnish Republic" },    // held: the holder's name
		{ text::substitution{ free_tag }, "Free Cities" },   // held by no nation: its own name
		{ text::substitution{ int64_t(-1234567) }, "-1234567" },
		{ text::substitution{ text::fp_one_place{ 2.25f } }, "2.2" },
		{ text::substitution{ sys::date{ 1 } }, "1 January 1970" },
		{ text::substitution{}, "?" },
		{ text::substitution{ text::fp_two_places{ 0.005f } }, ">0.00" },
		{ text::substitution{ text::fp_three_places{ 0.0f } }, "0.000" },
		{ text::substitution{ text::fp_three_places_alt{ 0.0005f } }, ">0.000" },
		{ text::substitution{ text::fp_three_places_alt{ -0.0005f } }, "<0.000" },
		{ text::substitution{ text::fp_three_places_alt{ 0.0f } }, "0.000" },
		{ text::substitution{ text::fp_three_places_alt{ 2.5f } }, "2.500" },
		{ text::substitution{ text::money{ 999999.0f } }, "1000.0K \xC2\xA3" },
		{ text::substitution{ text::money{ nan } }, "#inf" },
		{ text::substitution{ text::large_number{ 12345 } }, "12.3K" },
		{ text::substitution{ text::percentage{ 0.25f } }, "25%" },
		{ text::substitution{ text::percentage_one_place{ 0.125f } }, "12.5%" },
		{ text::substitution{ text::int_percentage{ -5 } }, "-5%" },
		{ text::substitution{ text::int_wholenum{ 1234567 } }, "1234,567" },
		{ text::substitution{ north }, "The North" },
		{ text::substitution{ text::check_icon{ 2 } }, "?" },
		{ text::substitution{ text::flag_icon{ arn } }, "?" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::substitution_to_string(*s, r.value), r.text) << int(r.value.tag());
	EXPECT_EQ(text::substitution{}.tag(), text::substitution_tag::none);
	// Pins the number of the flag icon's tag, so renumbering the tags fails here.
	EXPECT_EQ(text::substitution{ text::flag_icon{} }.tag(), text::substitution_tag(21));
	EXPECT_TRUE(text::substitution{ text::check_icon{} }.is_icon());

	text::substitution_map map;
	map.add(text::variable::country, text::substitution{ arnland });
	// A second value for the same variable replaces the first: the size stays 1 and Belmark is
	// found.
	map.add(text::variable::country, text::substitution{ belmark });
	EXPECT_EQ(map.size(), 1u);
	ASSERT_NE(map.find(text::variable::country), nullptr);
	EXPECT_EQ(text::substitution_to_string(*s, *map.find(text::variable::country)), "Belmark");
	EXPECT_EQ(map.find(text::variable::tag), nullptr);
}

TEST_F(small_world, dates) {
	// A sys::date counts days relative to start_date, with 1 as the start day itself. The same
	// value 1 that read as 1970 in substitution_texts therefore reads as 1836 here.
	s->start_date = sys::year_month_day_to_days({ 1836, 1, 1 });
	EXPECT_EQ(text::date_to_string(*s, sys::date{ 1 }), "1 January 1836");
	// 17 May is 137 days after 1 January in the leap year 1836, so the stored value is 138.
	EXPECT_EQ(text::date_to_string(*s, sys::date(sys::year_month_day{ 1836, 5, 17 }, s->start_date)), "17 May 1836");
	// A month key that is not registered shows as its variable's empty value.
	EXPECT_EQ(text::date_to_string(*s, sys::date(sys::year_month_day{ 1836, 2, 3 }, s->start_date)), "3  1836");
	// A locale without the date text shows the key name.
	s->localised_text_index.erase(s->find_key("date_string_ymd"));
	// Only the text was erased. The key is still registered, so its own characters are shown and
	// no day, month or year is filled in.
	EXPECT_EQ(text::date_to_string(*s, sys::date{ 1 }), "date_string_ymd");
}

} // namespace

} // namespace names_test
