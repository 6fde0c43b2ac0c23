// Politics, government and research elements: the tooltips of the ruling party, government,
// reform and national value texts, the technology school, the research bar and its tooltip, the
// ideology colours, the upper house's shares and the two pie charts.
#include <gtest/gtest.h>

#include "gamerules/culture/reforms.hpp"
#include "tests/gui/nation_world.hpp"
#include "text/formats.hpp"
#include "text/substitutions.hpp"

namespace gui_politics_test {

namespace {

using gui_test::nation_world;

// Identities for both nations, so that their names and adjectives come from the locale.
struct identity_world : nation_world {
	dcon::national_identity_id arnland, belland;
	identity_world() {
		arnland = c.create_national_identity();
		belland = c.create_national_identity();
		// The base constructor sized the arrays before these identities existed, so they are sized
		// again before the names and adjectives are written. The identity of other is Arnland and
		// the player's is Belland, which lets a test tell from the text alone which nation was
		// described.
		dcon::size_all_arrays(s());
		(void)c.try_create_identity_holder(other, arnland);
		(void)c.try_create_identity_holder(player, belland);
		c.national_identity.name[arnland] = localise("ARN", "Arnland");
		c.national_identity.adjective[arnland] = localise("ARN_ADJ", "Arnlandic");
		c.national_identity.name[belland] = localise("BEL", "Belland");
		c.national_identity.adjective[belland] = localise("BEL_ADJ", "Bellish");
	}
};

TEST(politics_tooltips, ruling_party_names_its_ideology_in_brackets) {
	nation_world w;
	w.localise("topbar_ruling_party", "Ruling: $curr$");
	auto& text = w.made<ui::nation_ruling_party_text>();
	EXPECT_EQ(text.tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
	auto const t = w.tooltip_of(text);
	EXPECT_EQ(t.text, "Ruling: Freedom Party (Liberal) "); // then the blank line's space
	EXPECT_EQ(t.lines, 3);
	// The element is not updated after this. The tooltip asks the window for its nation each time
	// it is filled, so clearing the answer is enough to empty it.
	w.window.value<dcon::nation_id>() = dcon::nation_id{};
	EXPECT_EQ(w.tooltip_of(text).lines, 0);
}

TEST(politics_tooltips, government_describes_the_nation_only_when_the_description_is_localised) {
	identity_world w;
	auto& text = w.made<ui::nation_government_text>();
	// No description text: the name shows, the tooltip stays empty.
	w.c.government_type.desc[w.government] = w.s().add_key_win1252("democracy_desc");
	// This text was set by the single update inside made, before desc was given a key, so it rests
	// on the government's name alone.
	EXPECT_EQ(text.text, "Democracy");
	EXPECT_EQ(w.tooltip_of(text).lines, 0);

	// This puts a text behind the key already stored in desc. The test relies on the same string
	// giving the same key, so desc is not assigned again.
	w.localise("democracy_desc", "$country_adj$ rule of $country$ from $capital$ in $continentname$");
	// All provinces of this world share one continent, so Northland does not tell the two nations
	// apart. Harbour does: it is the capital of other, while the player's is Ridge.
	EXPECT_EQ(w.tooltip_of(text).text, "Arnlandic rule of Arnland from Harbour in Northland");
	// The adjective its identity has for the government wins when it has a text.
	w.c.national_identity.government_adjective.get(w.arnland, w.government) = w.localise("ARN_democracy_ADJ", "Republican");
	EXPECT_EQ(w.tooltip_of(text).text, "Republican rule of Arnland from Harbour in Northland");
}

TEST(politics_tooltips, reforms_show_the_largest_support_for_a_current_option_of_their_kind) {
	nation_world w;
	auto& c = w.c;
	// Makes an issue of the given kind with one option and links the option to its issue. It does
	// not make the option current for a nation; that is done below for chosen pairs.
	auto issue_of = [&](culture::issue_category kind) {
		auto const issue = c.create_issue();
		auto const option = c.create_issue_option();
		c.issue.issue_type[issue] = uint8_t(kind);
		c.issue_option.parent_issue[option] = issue;
		return std::pair{issue, option};
	};
	auto const [slavery, slavery_option] = issue_of(culture::issue_category::social);
	auto const [wages, wages_option] = issue_of(culture::issue_category::social);
	auto const [unheld, unheld_option] = issue_of(culture::issue_category::social);
	auto const [army, army_option] = issue_of(culture::issue_category::party);
	// The nation columns used below are keyed by issue and by issue option, so they must be sized
	// after the last of these is created and before the first write.
	dcon::size_all_arrays(w.s());
	// The unheld pair is left out on purpose, so its option has support among the people without
	// being in force in the nation.
	for(auto [issue, option] : {std::pair{slavery, slavery_option}, {wages, wages_option}, {army, army_option}})
		c.nation.issues.get(w.other, issue) = option;
	// Support is kept as a number of people, not a share. The tooltip has to divide it by the
	// total population.
	auto support = [&](dcon::issue_option_id o) -> float& {
		return c.nation.demographics.get(w.other, demographics::to_key(w.s(), o));
	};
	w.demographic(w.other, demographics::total) = 200.0f;
	support(slavery_option) = 30.0f;
	support(wages_option) = 50.0f;
	support(unheld_option) = 150.0f; // not the nation's option
	support(army_option) = 190.0f;   // not a social issue
	w.localise("percent_wants_to_enact_reform", "$x$ want reform");
	auto shown = [&](float share) {
		return text::substitution_to_string(w.s(), text::substitution{text::percentage_one_place{share}}) + " want reform";
	};
	// The candidates are 30 / 200 = 0.15 and 50 / 200 = 0.25, and the larger one is shown, not
	// their sum of 0.40. Counting the unheld option would give 0.75, and counting the party issue
	// 0.95.
	EXPECT_EQ(w.tooltip_of(w.made<ui::social_reforms_available_text>()).text, shown(0.25f));
	// No issue of the political kind exists here, so the search finds no candidate and the line
	// still appears with a share of 0.
	EXPECT_EQ(w.tooltip_of(w.made<ui::political_reforms_available_text>()).text, shown(0.0f));
	// No population: 0, not a division by zero.
	w.demographic(w.other, demographics::total) = 0.0f;
	EXPECT_EQ(w.tooltip_of(w.made<ui::social_reforms_available_text>()).text, shown(0.0f));
}

TEST(politics_tooltips, national_value_and_school_describe_the_modifier_for_the_player) {
	identity_world w;
	auto& c = w.c;
	c.modifier.desc[w.national_value] = w.localise("nv_order_desc", "In $country$ ($country_adj$) of $capital$, $continentname$");
	c.nation.national_value[w.other] = w.national_value;
	c.nation.tech_school[w.other] = w.school;
	auto& value = w.made<ui::national_value_text>();
	// The window shows Arnland; the description speaks of the player's Belland and its capital.
	auto const t = w.tooltip_of(value);
	// The helper joins lines without a separator, so the name runs straight into the description.
	// The line count checked next is what shows that they are two lines.
	EXPECT_EQ(t.text, "OrderIn Belland (Bellish) of Ridge, Northland");
	EXPECT_EQ(t.lines, 2);

	auto& school = w.made<ui::tech_school_text>();
	EXPECT_EQ(school.text, "Army School");
	EXPECT_EQ(w.tooltip_of(school).text, "Army School"); // no description text: the name alone
	{
		// The layout is built by hand because tooltip_of returns only text and a line count, while
		// the colour is held in the chunks.
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 400;
		p.font_id = w.garamond;
		text::multi_column_layout writer(w.s(), l, p, 10);
		ui::national_modifier_tooltip(w.s(), writer, w.school);
		ASSERT_FALSE(l.chunks.empty());
		EXPECT_EQ(l.chunks[0].colour, text::text_colour::yellow);
	}

	w.localise("traditional_academic", "Traditional Academic");
	c.nation.tech_school[w.other] = dcon::modifier_id{};
	c.nation.national_value[w.other] = dcon::modifier_id{};
	// The text changes only on an update, so the school element needs this call. The two tooltips
	// below read the nation when they are filled and need none.
	school.on_update(w.s());
	EXPECT_EQ(school.text, "Traditional Academic");
	EXPECT_EQ(w.tooltip_of(school).lines, 0);
	EXPECT_EQ(w.tooltip_of(value).lines, 0);
}

// A technology of cost 100 in the current year, 40 points invested.
struct research_world : nation_world {
	// Points to a child held by the window, so it is valid only as long as the window keeps that
	// child. The constructor does not update it; a test must call on_update before reading
	// progress.
	ui::tech_research_icon* bar = nullptr;
	research_world() {
		c.technology.cost[steam] = 100;
		c.technology.year[steam] = int16_t(s().current_date.to_ymd(s().start_date).year);
		c.nation.current_research[other] = steam;
		c.nation.research_points[other] = 40.0f;
		demographic(other, demographics::total) = 1000.0f;
		localise("technologyview_research_tooltip", "$tech$ by $date$");
		localise("technologyview_research_invested_tooltip", "$invested$ of $cost$");
		localise("technologyview_no_research_tooltip", "Nothing researched");
		window.add_child_to_front(ui::make_element<ui::tech_research_icon>(s(), definition(ui::element_kind::image, 100, 10)));
		bar = static_cast<ui::tech_research_icon*>(window.child_at(0));
	}
	void daily_points(float v) {
		// Nothing else in this world is set up to add research points, so the tests treat this
		// modifier as the whole daily gain.
		modifier(other, sys::national_mod_offsets::research_points) = v;
	}
	std::string date_text(int32_t days) {
		return text::substitution_to_string(s(), text::substitution{s().current_date + days});
	}
};

TEST(research_bar, fills_with_the_invested_share_and_dates_the_completion) {
	research_world w;
	w.bar->on_update(w.s());
	EXPECT_FLOAT_EQ(w.bar->progress, 0.4f);
	EXPECT_EQ(w.bar->tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);

	w.daily_points(5.0f); // 60 points to go: 12 days
	auto t = w.tooltip_of(*w.bar);
	EXPECT_EQ(t.text, "Steam by " + w.date_text(12) + "40 of 100");
	EXPECT_EQ(t.lines, 2);

	// No daily points, or a completion past the calendar: the line without its date; the invested line stays.
	for(float daily : {0.0f, -1.0f, 1.0e-9f}) {
		// With 60 points to go, 0 would divide by zero, -1 would put the completion 60 days in the
		// past, and 1.0e-9 would need about 6.0e10 days, more than a 32-bit integer holds.
		w.daily_points(daily);
		t = w.tooltip_of(*w.bar);
		EXPECT_EQ(t.text.rfind("Steam by ", 0), 0u) << daily;
		// The date from the earlier rate of 5 points must be gone too, which catches a tooltip
		// that keeps its last result.
		EXPECT_EQ(t.text.find(w.date_text(12)), std::string::npos) << daily;
		EXPECT_NE(t.text.find("40 of 100"), std::string::npos) << daily;
		EXPECT_EQ(t.lines, 2) << daily;
	}

	// No research: an empty bar and the no-research line.
	w.c.nation.current_research[w.other] = dcon::technology_id{};
	w.bar->on_update(w.s());
	EXPECT_EQ(w.bar->progress, 0.0f);
	t = w.tooltip_of(*w.bar);
	EXPECT_EQ(t.text, "Nothing researched");
	// No nation: nothing.
	w.window.value<dcon::nation_id>() = dcon::nation_id{};
	EXPECT_EQ(w.tooltip_of(*w.bar).lines, 0);
}

TEST(ideology_elements, icons_take_the_ideology_colour_and_the_share_text_needs_both_answers) {
	nation_world w;
	// The pointer argument serves only to deduce T and is never read, which is why the callers
	// pass a typed null.
	auto icon = [&]<typename T>(T*) -> T& {
		w.window.add_child_to_front(ui::make_element<T>(w.s(), w.definition(ui::element_kind::image, 10, 10)));
		auto& i = *static_cast<T*>(w.window.child_at(0));
		i.on_update(w.s());
		return i;
	};
	// The window answers reactionary while the ruling party is liberal, so the two icons must come
	// out in different colours and a mix-up of their sources would show.
	w.window.value<dcon::ideology_id>() = w.reactionary;
	auto& ruling = icon(static_cast<ui::ruling_ideology_icon*>(nullptr));
	// Red is the lowest byte of the packed colour: 0x00C08040 gives red 0x40, green 0x80 and blue
	// 0xC0.
	EXPECT_EQ((std::array{ruling.red, ruling.green, ruling.blue}), (std::array<uint8_t, 3>{0x40, 0x80, 0xC0})); // liberal
	auto& answered = icon(static_cast<ui::ideology_icon*>(nullptr));
	EXPECT_EQ((std::array{answered.red, answered.green, answered.blue}), (std::array<uint8_t, 3>{0x30, 0x20, 0x10}));

	w.c.nation.upper_house.get(w.other, w.reactionary) = 62.5f; // kept in percent
	auto& share = w.made<ui::upper_house_share_text>();
	EXPECT_EQ(share.text, text::format_percentage(0.625f, 1));
	w.window.value<dcon::ideology_id>() = dcon::ideology_id{};
	// The stored share changes as well, so an update that still wrote the text without an ideology
	// would show 10 percent and fail the check.
	w.c.nation.upper_house.get(w.other, w.reactionary) = 10.0f;
	share.on_update(w.s());
	EXPECT_EQ(share.text, text::format_percentage(0.625f, 1)); // left as it was
}

struct chart_world : nation_world {
	dcon::pop_type_id farmers;
	chart_world() {
		farmers = c.create_pop_type();
		dcon::size_all_arrays(s());
	}
	// The two supports are shares of the pop from 0 to 1, not head counts. The pop type's stratum
	// is never set, and the voter test relies on that default being the one poor_vote covers.
	void pop(dcon::province_id p, float size, float liberal_support, float reactionary_support) {
		auto const pop = c.create_pop();
		c.pop_set_province(pop, p);
		c.pop.poptype[pop] = farmers;
		c.pop.size[pop] = size;
		c.pop.demographics.get(pop, demographics::pop_key(s(), liberal)) = liberal_support;
		c.pop.demographics.get(pop, demographics::pop_key(s(), reactionary)) = reactionary_support;
	}
	template<typename Chart>
	Chart& chart() {
		auto d = ui::make_element_definition(ui::element_kind::image);
		d.position_x = 50;
		d.size_x = 20;
		d.size_y = 20;
		window.add_child_to_front(ui::make_element<Chart>(s(), add_definition(d)));
		auto& made = *static_cast<Chart*>(window.child_at(0));
		made.on_update(s());
		return made;
	}
	template<typename Chart>
	static std::vector<std::pair<dcon::ideology_id, int32_t>> slices(Chart const& chart) {
		std::vector<std::pair<dcon::ideology_id, int32_t>> r;
		// The chart's own order is kept, so comparing the lists also checks that the largest slice
		// comes first.
		for(auto const& e : chart.entries)
			r.emplace_back(e.key, int32_t(e.slices));
		return r;
	}
};

TEST(ideology_piecharts, upper_house_and_voters_by_ideology) {
	chart_world w;
	using slice_list = std::vector<std::pair<dcon::ideology_id, int32_t>>;
	w.c.nation.upper_house.get(w.other, w.liberal) = 25.0f;
	w.c.nation.upper_house.get(w.other, w.reactionary) = 75.0f;
	// The slices add up to 200: 75 percent gives 150 and 25 percent gives 50. Reactionary leads
	// although liberal was created first.
	EXPECT_EQ(chart_world::slices(w.chart<ui::upper_house_piechart>()), (slice_list{{w.reactionary, 150}, {w.liberal, 50}}));

	// Votes weigh by size where the nation lets the stratum vote; the player's province is not counted.
	w.modifier(w.other, sys::national_mod_offsets::poor_vote) = 1.0f;
	w.pop(w.home, 100.0f, 0.8f, 0.2f);
	w.pop(w.second, 300.0f, 0.0f, 1.0f);
	w.pop(w.foreign, 1000.0f, 1.0f, 0.0f);
	auto& voters = w.chart<ui::voter_ideology_piechart>();
	// Liberal has 100 * 0.8 = 80 votes and reactionary 100 * 0.2 + 300 = 320, out of 400, which
	// gives 40 and 160 of the 200 slices. Counting the foreign pop would add 1000 liberal votes
	// and reverse the order.
	EXPECT_EQ(chart_world::slices(voters), (slice_list{{w.reactionary, 160}, {w.liberal, 40}}));

	// Nobody votes: the chart holds nothing to draw.
	w.modifier(w.other, sys::national_mod_offsets::poor_vote) = 0.0f;
	// The same chart is updated again, not a new one, so its earlier slices and pixels have to be
	// cleared for the checks below to pass.
	voters.on_update(w.s());
	EXPECT_TRUE(voters.entries.empty());
	EXPECT_TRUE(std::all_of(voters.texture.data.begin(), voters.texture.data.end(), [](uint8_t b) { return b == 0; }));
	// Nor for no nation.
	w.window.value<dcon::nation_id>() = dcon::nation_id{};
	// The upper house of other still holds 25 and 75, so the chart is empty only because the
	// window answers no nation.
	EXPECT_TRUE(w.chart<ui::upper_house_piechart>().entries.empty());
}

} // namespace

} // namespace gui_politics_test
