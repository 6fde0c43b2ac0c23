// The attraction tooltips of the pop details panel's ideology and issue legends on the fixture
// world: which options are open to the pop, and the reform desire's share of the pull.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "parsing/definitions/modifier_keys.hpp"
#include "gui/windows/population/pop_attraction.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/window_world.hpp"
#include "text/locales.hpp"
#include "text/localisation.hpp"

namespace pop_attraction_test {

namespace {

// A window world with one pop and the nation owning the pop's province already picked. Both ids
// stay invalid when the world fails to load, so every test asserts w, pop and owner before using
// them.
struct attraction_world : test_support::window_world {
	dcon::pop_id pop;
	dcon::nation_id owner;
	attraction_world() {
		if(!*this)
			return;
		{
			// The inner block ends this guard's life once the texts are loaded, before the
			// container is read.
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
			if(auto const locale = text::current_locale(s()))
				text::load_locale_localisation(s(), locale);
		}
		auto& c = s().container;
		for(auto p : c.pop_range()) {
			// A pop in an unowned province is passed over, because the tests need an owner whose
			// flags and issues they can set.
			if(c.province_ownership.nation[c.pop_get_province(p)]) {
				pop = p;
				break;
			}
		}
		owner = c.province_ownership.nation[c.pop_get_province(pop)];
	}
	// Scans the options by name and gives an invalid id when none matches.
	dcon::issue_option_id option(std::string_view name) {
		auto& c = s().container;
		for(auto o : c.issue_option_range())
			if(s().to_string_view(c.issue_option.name[o]) == name)
				return o;
		return {};
	}
	// The option leads to its own issue through parent_issue, so only that issue changes and
	// choices made in the owner's other issues stay. The name must exist, since the id found is
	// used as an index.
	void set_current(std::string_view name) {
		auto& c = s().container;
		auto const o = option(name);
		c.nation.issues.get(owner, c.issue_option.parent_issue[o]) = o;
	}
	std::string issue_text(std::string_view name) {
		return text_of([&](text::multi_column_layout& l) { ui::issue_attraction_tooltip(s(), l, pop, option(name)); });
	}
	// Lays out whatever fill writes and turns the glyphs back into a string, so the tests check
	// the words as drawn. The same font must serve layout and reading, as glyph numbers belong to
	// one font.
	template<typename F>
	std::string text_of(F&& fill) {
		text::layout l;
		text::layout_parameters p;
		p.right = 1000;
		p.bottom = 4000;
		p.font_id = s().ui_data.tooltip_font;
		text::multi_column_layout writer(s(), l, p, 10);
		fill(writer);
		test_support::glyph_text glyphs;
		return glyphs.of(l, s(), p.font_id);
	}
};

bool has(std::string const& text, std::string_view part) {
	return text.find(part) != std::string::npos;
}

TEST(pop_attraction, issue_options_open_by_civilisation_the_option_in_force_and_the_next_step) {
	attraction_world w;
	ASSERT_TRUE(w && w.pop && w.owner);
	auto& c = w.s().container;
	// One question to the rule: with current in force, is shown open?
	struct option_case {
		bool civilised;
		std::string_view current, shown;
		bool open;
	};
	option_case const cases[] = {
		{true, "protectionism", "protectionism", true},       // in force in a party issue: still draws
		{true, "censored_press", "censored_press", false},    // in force in a political issue: nobody
		{true, "censored_press", "free_press", true},
		{true, "wealth_voting", "no_voting", true},           // next step down
		{true, "wealth_voting", "universal_voting", true},    // next step up
		{true, "no_voting", "universal_voting", false},       // two steps away
		{false, "censored_press", "free_press", false},       // uncivilised: no reform
		{false, "protectionism", "free_trade", true},         // but party issues
	};
	for(auto const& k : cases) {
		// Checked before set_current, which would index with an invalid id if a name were unknown.
		ASSERT_TRUE(w.option(k.current) && w.option(k.shown)) << k.shown;
		c.nation.is_civilized.set(w.owner, k.civilised);
		w.set_current(k.current);
		EXPECT_EQ(ui::issue_option_open_to_pops(w.s(), w.owner, w.option(k.shown)), k.open) << k.current << " -> " << k.shown;
		auto const t = w.issue_text(k.shown);
		// The tooltip must agree with the rule: no_voting to universal_voting is closed, so its
		// text needs both "Not open" and "Attraction 0".
		EXPECT_EQ(has(t, "Not open"), !k.open) << k.shown << ": " << t;
		if(!k.open) {
			EXPECT_TRUE(has(t, "Attraction 0")) << t;
		}
	}
	// An allow condition that fails closes the option too (the fixture's middle voting step from 1840).
	c.nation.is_civilized.set(w.owner, true);
	// These two options are neighbours and the owner is civilised, so neither the step rule nor
	// civilisation can be what closes this one.
	w.set_current("no_voting");
	EXPECT_FALSE(ui::issue_option_open_to_pops(w.s(), w.owner, w.option("wealth_voting")));
}

TEST(pop_attraction, reform_desire_scales_the_pull_of_political_options) {
	attraction_world w;
	ASSERT_TRUE(w && w.pop && w.owner);
	auto& c = w.s().container;
	c.nation.is_civilized.set(w.owner, true);
	w.set_current("censored_press");
	// A desire of 0.5 is added to a base of 1, giving the 1.5 that the tooltip shows as 150%.
	c.nation.modifier_values.get(w.owner,
		dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::political_reform_desire))) = 0.5f;
	auto const political = w.issue_text("free_press");
	EXPECT_TRUE(has(political, "Reform desire")) << political;
	EXPECT_TRUE(has(political, "Desire 150%")) << political;
	// A party issue has no reform desire.
	auto const party = w.issue_text("free_trade");
	// The 0.5 desire is still set here, so the line is absent because of the kind of issue, not a
	// zero value.
	EXPECT_FALSE(has(party, "Reform desire")) << party;
}

TEST(pop_attraction, ideologies_closed_when_disabled_or_civilised_only_under_an_uncivilised_owner) {
	attraction_world w;
	ASSERT_TRUE(w && w.pop && w.owner);
	auto& c = w.s().container;
	dcon::ideology_id civilised_only, open_to_all;
	// The last ideology of each kind is kept; which one does not matter.
	for(auto i : c.ideology_range()) {
		if(c.ideology.is_civilized_only.get(i))
			civilised_only = i;
		else
			open_to_all = i;
	}
	ASSERT_TRUE(civilised_only && open_to_all);
	auto text_for = [&](dcon::ideology_id i) {
		return w.text_of([&](text::multi_column_layout& l) { ui::ideology_attraction_tooltip(w.s(), l, w.pop, i); });
	};
	// Both start enabled, so the owner's civilisation is the only thing that can tell them apart.
	c.ideology.enabled.set(civilised_only, true);
	c.ideology.enabled.set(open_to_all, true);
	c.nation.is_civilized.set(w.owner, false);
	EXPECT_TRUE(has(text_for(civilised_only), "Not available"));
	EXPECT_FALSE(has(text_for(open_to_all), "Not available"));
	c.nation.is_civilized.set(w.owner, true);
	EXPECT_FALSE(has(text_for(civilised_only), "Not available"));
	// The owner is civilised by now, leaving the enabled flag as the sole cause.
	c.ideology.enabled.set(open_to_all, false);
	EXPECT_TRUE(has(text_for(open_to_all), "Not available"));
	// No pop: nothing.
	EXPECT_EQ(w.text_of([&](text::multi_column_layout& l) { ui::ideology_attraction_tooltip(w.s(), l, dcon::pop_id{}, open_to_all); }), "");
}

} // namespace

} // namespace pop_attraction_test
