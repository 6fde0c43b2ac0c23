// Pie charts: shares and slice counts, the texels, hostile amounts, the slice under a point, the
// tooltip line, and the demographic charts filled from what their ancestors answer.
#include "gui/elements/default_factory.hpp"
#include "gui/templates/piechart.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/container_sizing.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/layout_text.hpp"

namespace templates_piechart_test {

namespace {

using culture_chart = ui::piechart<dcon::culture_id>;

// World for the charts: three cultures with known colours, and amounts stored so that the source
// of a chart can be told from its result. The province holds only cultures 0 and 1, the nation
// only culture 2, so a chart that reads the wrong location shows the wrong keys.
struct chart_world : gui_test::gui_text_world {
	dcon::culture_id cultures[3];
	dcon::province_id province;
	dcon::nation_id nation;
	chart_world() {
		auto& c = s().container;
		// The three bytes of each colour differ, so a swapped channel shows up: 0x030201 has to
		// become the texel 1, 2, 3.
		uint32_t const colours[] = {0x030201u, 0x0A0B0Cu, 0x102030u};
		char const* names[] = {"dulmish", "belish", "orrish"};
		for(int i = 0; i < 3; ++i) {
			cultures[i] = c.create_culture();
			c.culture.color[cultures[i]] = colours[i];
			c.culture.name[cultures[i]] = s().add_key_win1252(names[i]);
		}
		province = c.create_province();
		nation = c.create_nation();
		// Needs the cultures to exist already and has to come before the writes below, because the
		// demographics are indexed by keys made from the culture ids.
		dcon::size_all_arrays(s());
		// 7000 and 3000 of 10000 are shares of 0.7 and 0.3, which the location test expects back
		// as 140 and 60 of 200 slices.
		c.province.demographics.get(province, demographics::to_key(s(), cultures[0])) = 7000.0f;
		c.province.demographics.get(province, demographics::to_key(s(), cultures[1])) = 3000.0f;
		c.nation.demographics.get(nation, demographics::to_key(s(), cultures[2])) = 10.0f;
	}
	// Slice counts in the order the chart holds its entries. After update_chart that is the sorted
	// order, not the order in which a test pushed them.
	std::vector<int32_t> slices(culture_chart const& chart) const {
		std::vector<int32_t> r;
		for(auto const& e : chart.entries)
			r.push_back(e.slices);
		return r;
	}
	// The text of the tooltip of the point, chunk by chunk.
	std::vector<std::string> tooltip(ui::element& chart, int32_t x, int32_t y) {
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 1000;
		p.font_id = garamond;
		text::multi_column_layout writer(s(), l, p, 10);
		// The chart writes into l through the writer, so the chunks can be read only after this
		// call. No mouse test is made here: a point outside the circle reaches fill_tooltip as
		// well.
		chart.fill_tooltip(s(), x, y, writer);
		std::vector<std::string> r;
		test_support::glyph_text glyphs;
		for(auto const& c : l.chunks)
			r.push_back(glyphs.of(c, s(), p.font_id));
		return r;
	}
};

// A chart as a definition describes it: the size is the radius and x is the centre. on_create is
// not called here, so the geometry stays in that form until a test calls it; update_chart works
// without it.
std::unique_ptr<culture_chart> chart_of_radius(int16_t r) {
	auto chart = std::make_unique<culture_chart>();
	chart->base_data = ui::make_element_definition(ui::element_kind::image);
	chart->base_data.position_x = 100;
	chart->base_data.position_y = 10;
	chart->base_data.size_x = r;
	chart->base_data.size_y = r;
	return chart;
}

TEST(piechart, slices_are_shares_of_200_with_the_leftover_to_the_largest_first) {
	chart_world w;
	auto chart = chart_of_radius(50);
	// Replaces the entries and lets update_chart rework them in place. It turns amounts into
	// shares, sorts them and may empty the list, so the result can be shorter than the input. Keys
	// repeat every three values, which does not merge entries.
	auto fill = [&](std::vector<float> const& values) {
		chart->entries.clear();
		for(size_t i = 0; i < values.size(); ++i)
			chart->entries.push_back({values[i], dcon::culture_id::from_index(int32_t(i % 3)), 0});
		chart->update_chart(w.s());
		return w.slices(*chart);
	};
	EXPECT_EQ(fill({5.0f}), std::vector<int32_t>({200}));
	// Each third of 200 is 66.67, so 66 whole slices each make 198, and the two left over go to
	// the first two entries.
	EXPECT_EQ(fill({1.0f, 1.0f, 1.0f}), std::vector<int32_t>({67, 67, 66}));
	EXPECT_EQ(fill({1.0f, 3.0f}), std::vector<int32_t>({150, 50})); // sorted, largest first
	// update_chart overwrites the amount with its share of the total: 3 of 4 is 0.75.
	EXPECT_FLOAT_EQ(chart->entries[0].value, 0.75f);
	EXPECT_EQ(fill({0.0f, 0.0f}), std::vector<int32_t>{});
	EXPECT_EQ(fill({}), std::vector<int32_t>{});

	// 250 equal amounts: none owns a slice by division; the first 200 get one each.
	auto const many = fill(std::vector<float>(250, 2.0f));
	ASSERT_EQ(many.size(), 250u);
	int32_t sum = 0;
	for(size_t i = 0; i < many.size(); ++i) {
		EXPECT_EQ(many[i], i < 200 ? 1 : 0) << i;
		sum += many[i];
	}
	EXPECT_EQ(sum, 200);

	// Hostile amounts: not numbers, infinities and negatives count as 0; an overflowing total empties.
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	float const big = std::numeric_limits<float>::max();
	// The three amounts that count as 0 keep their entries, with no slices, because the total of 1
	// is still usable. In the next case the total is 0 and the whole list is dropped.
	EXPECT_EQ(fill({nan, 1.0f, -5.0f, inf}), std::vector<int32_t>({200, 0, 0, 0}));
	EXPECT_EQ(fill({nan, -1.0f}), std::vector<int32_t>{});
	EXPECT_EQ(fill({big, big}), std::vector<int32_t>{});
	// The total, 0.6 of the largest float, is finite, but 200 times the first amount is not, so
	// the division has to come before the multiplication. The shares of 2/3 and 1/3 give 133 and
	// 66 slices, and the one left goes to the larger.
	EXPECT_EQ(fill({big * 0.4f, big * 0.2f}), std::vector<int32_t>({134, 66})); // the product overflows alone
	EXPECT_EQ(fill({1.0f, std::numeric_limits<float>::denorm_min()}), std::vector<int32_t>({200, 0}));
}

// The texture has 200 texels, one per slice, of three bytes each: 600 bytes, already there before
// the first update.
TEST(piechart, texels_hold_each_entrys_colour_over_its_slices_then_black) {
	chart_world w;
	auto chart = chart_of_radius(50);
	ASSERT_EQ(chart->texture.data.size(), 600u);
	// Pushed smallest first. Sorting puts culture 0 with 150 slices in front, so the colour
	// changes between texels 149 and 150.
	chart->entries = {{1.0f, w.cultures[1], 0}, {3.0f, w.cultures[0], 0}};
	// Cleared by hand so that the check after the update can only pass if update_chart set it.
	chart->texture.data_updated = 0;
	chart->update_chart(w.s());
	EXPECT_EQ(chart->texture.data_updated, 1);
	auto const texel = [&](size_t i) {
		auto const& d = chart->texture.data;
		return std::array<int, 3>{d[i * 3], d[i * 3 + 1], d[i * 3 + 2]};
	};
	EXPECT_EQ(texel(0), (std::array<int, 3>{1, 2, 3})); // red from the low byte
	EXPECT_EQ(texel(149), (std::array<int, 3>{1, 2, 3}));
	EXPECT_EQ(texel(150), (std::array<int, 3>{12, 11, 10}));
	EXPECT_EQ(texel(199), (std::array<int, 3>{12, 11, 10}));
	// An update without entries must still rewrite the texels, or the colours of the previous fill
	// would stay.
	chart->entries.clear();
	chart->update_chart(w.s());
	for(size_t i = 0; i < 200; ++i)
		EXPECT_EQ(texel(i), (std::array<int, 3>{0, 0, 0})) << i;
}

// Many entries, a few large ones holding many slices, most too small for one, some hostile: the
// texels are each entry's colour over its slices in the sorted order, then black, as a plain fill
// gives them.
TEST(piechart, texels_of_many_entries_match_a_plain_fill) {
	chart_world w;
	ui::piechart<dcon::issue_option_id> chart;
	// A fixed seed and wrapping unsigned arithmetic give the same 700 amounts on every run.
	uint32_t x = 12345u;
	for(int32_t i = 0; i < 700; ++i) {
		x = x * 1664525u + 1013904223u;
		// Ten entries, at i = 3, 73 and so on to 633, get 10000 to 100000, together 550000. The
		// others stay below 100, so none of them reaches a whole slice by division: 99 of 550000
		// is 0.036 of 200. The two replacements below never fall on one of the ten.
		float value = i % 70 == 3 ? float(10000 * (i / 70 + 1)) : float((x >> 8) % 100u);
		if(i % 97 == 5)
			value = std::numeric_limits<float>::quiet_NaN();
		if(i % 50 == 7)
			value = 0.0f;
		chart.entries.push_back({value, dcon::issue_option_id(uint16_t(i + 1)), 0});
	}
	chart.update_chart(w.s());
	std::vector<uint8_t> expected;
	int32_t with_slices = 0;
	// The expected bytes follow the chart's own order and slice counts, so this loop checks how
	// the texels are written. The size check after it makes sure that the slices add up to 200.
	for(auto const& e : chart.entries) {
		uint32_t const c = ui::piechart_color(w.s(), e.key);
		with_slices += e.slices > 0 ? 1 : 0;
		for(int32_t n = 0; n < e.slices; ++n)
			expected.insert(expected.end(), {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)});
	}
	ASSERT_EQ(expected.size(), 600u);
	// Even the smallest large entry, 10000, owns at least three slices, as the total stays below
	// 620000. That makes ten entries with slices before any leftover is handed out.
	EXPECT_GE(with_slices, 10);
	EXPECT_LT(with_slices, 690); // and many get none
	EXPECT_GT(chart.entries.front().slices, 20);
	EXPECT_EQ(chart.texture.data, expected);
}

TEST(piechart, keys_without_a_colour_of_their_own) {
	chart_world w;
	auto& c = w.s().container;
	// Issue options by their id's mixed colour; parties by their ideology's; religions their own.
	auto const o1 = c.create_issue_option();
	// The colours expected below depend on o1 and o2 being the first two options created; another
	// option made before them would change both.
	auto const o2 = c.create_issue_option();
	auto const ideology = c.create_ideology();
	c.ideology.color[ideology] = 0x00ABCDEFu;
	auto const party = c.create_political_party();
	auto const partyless = c.create_political_party();
	c.political_party.ideology[party] = ideology;
	auto const religion = c.create_religion();
	c.religion.color[religion] = 0x123456u;
	EXPECT_EQ(ui::piechart_color(w.s(), o1) & 0xFFFFFFu, 0xEAE9E8u); // 232, 233, 234
	EXPECT_EQ(ui::piechart_color(w.s(), o2) & 0xFFFFFFu, 0x0B3F84u); // 132, 63, 11
	EXPECT_EQ(ui::piechart_color(w.s(), party), 0x00ABCDEFu);
	// A party without an ideology has no colour to borrow and comes out black.
	EXPECT_EQ(ui::piechart_color(w.s(), partyless), 0u);
	EXPECT_EQ(ui::piechart_color(w.s(), religion), 0x123456u);

	ui::piechart<dcon::political_party_id> parties;
	parties.entries = {{2.0f, party, 0}};
	parties.update_chart(w.s());
	// The only party owns all 200 slices, so byte 0 is the red of the first texel and byte 599 the
	// blue of the last.
	EXPECT_EQ(parties.texture.data[0], 0xEF);
	EXPECT_EQ(parties.texture.data[599], 0xAB);
}

TEST(piechart, the_slice_under_a_point_runs_clockwise_from_the_left) {
	struct row {
		float dx, dy;
		int32_t slice;
	};
	// y grows downwards, so dy = -10 is up, a quarter turn from the left: slice 50. The centre has
	// no direction and counts as slice 0. For (-10, 1) the angle is 5.7 degrees short of a full
	// turn, or 3.2 slices, which leaves 196.8 and so slice 196.
	for(auto const& r : {row{0, 0, 0}, row{-10, 0, 0}, row{0, -10, 50}, row{10, 0, 100}, row{0, 10, 150},
					row{-10, -10, 25}, row{-10, 1, 196}})
		EXPECT_EQ(ui::piechart_slice_at(r.dx, r.dy), r.slice) << r.dx << "," << r.dy;
	// A hair below the leftward direction: the last slice, or 200, which no entry owns.
	for(float dy : {1.0e-4f, 1.0e-30f}) {
		int32_t const s = ui::piechart_slice_at(-10.0f, dy);
		EXPECT_TRUE(s == 199 || s == 200) << s;
	}
}

TEST(piechart, geometry_mouse_drawing_and_tooltips) {
	chart_world w;
	auto chart = chart_of_radius(40);
	chart->on_create(w.s());
	// on_create turns the centre into a left edge, 100 - 40 = 60, and doubles the size to 80. y is
	// left alone, so it is the top edge both before and after.
	EXPECT_EQ(chart->base_data.position_x, 60);
	EXPECT_EQ(chart->base_data.position_y, 10);
	EXPECT_EQ(chart->base_data.size_x, 80);
	EXPECT_EQ(chart->radius, 40.0f);
	EXPECT_EQ(chart->test_mouse(w.s(), 40, 40, ui::mouse_probe::click), ui::message_result::consumed);
	// Points are relative to the chart's corner, with the centre at (40, 40). This one is exactly
	// 40 away, so the rim belongs to the circle; (2, 2) is about 54 away and does not.
	EXPECT_EQ(chart->test_mouse(w.s(), 40, 0, ui::mouse_probe::tooltip), ui::message_result::consumed);
	EXPECT_EQ(chart->test_mouse(w.s(), 2, 2, ui::mouse_probe::click), ui::message_result::unseen); // a corner
	EXPECT_EQ(chart->test_mouse(w.s(), 40, 40, ui::mouse_probe::scroll), ui::message_result::unseen);

	w.sink.clear();
	chart->render(w.s(), 5, 6); // no entries: nothing
	EXPECT_TRUE(w.sink.records().empty());
	w.s().set_localised_text(w.s().container.culture.name[w.cultures[0]], w.s().add_locale_data_utf8("Dulmish"));
	// The shares come to 109.46, 90.54 and 0.002 of 200 slices. Whole slices make 109, 90 and 0,
	// and the one left over goes to the largest entry, which sorting has put first.
	chart->entries = {{0.4527f, w.cultures[0], 0}, {0.5473f, w.cultures[1], 0}, {1.0e-5f, w.cultures[2], 0}};
	chart->update_chart(w.s());
	chart->render(w.s(), 5, 6);
	ASSERT_EQ(w.sink.records().size(), 1u);
	EXPECT_EQ(w.sink.records()[0].kind, ogl::primitive::piechart);
	EXPECT_EQ(w.sink.records()[0].width, 80.0f);

	// Belish owns slices 0 to 109, Dulmish the rest but the last, which the tiny share holds.
	EXPECT_EQ(w.slices(*chart), std::vector<int32_t>({110, 90, 0}));
	auto const up = w.tooltip(*chart, 40, 5); // slice 50
	ASSERT_FALSE(up.empty());
	EXPECT_EQ(up.back(), "54.7%");
	// The offset (20, 35) points 60 degrees past the right, which is 33 slices after slice 100.
	// Slices 110 to 199 are Dulmish. The point lies 40.3 from the centre, just beyond the radius,
	// and still gets its text.
	auto const right_below = w.tooltip(*chart, 60, 75); // slice 133
	ASSERT_GE(right_below.size(), 3u);
	EXPECT_EQ(right_below[0], "Dulmish");
	EXPECT_EQ(right_below[1], ":");
	EXPECT_EQ(right_below.back(), "45.3%");
	chart->entries = {{1.0f, w.cultures[0], 0}, {1.0e-5f, w.cultures[2], 0}};
	chart->update_chart(w.s());
	// update_chart gave 200 and 0 here. The tooltip goes by these counts, so changing them is
	// enough to put the tiny share under slice 199, where the point (1, 41) falls.
	chart->entries[0].slices = 199; // the tiny share made visible: ">0.0%"
	chart->entries[1].slices = 1;
	EXPECT_EQ(w.tooltip(*chart, 1, 41).back(), ">0.0%");
}

TEST(piechart, made_by_name_the_definitions_x_is_the_centre) {
	chart_world w;
	parsers::state_text_keys keys(*w.state);
	parsers::building_gfx_context context(keys, w.state->ui_definitions);
	parsers::token_generator gen(R"(guiTypes = { iconType = { name = "culture_chart" position = { x = 100 y = 10 } size = { x = 40 y = 40 } } })");
	parsers::parse_gui_file(gen, w.err, context);
	ui::fill_definitions_by_name(w.s());
	ui::install_default_factory(w.s());
	// The name is found whatever its case. The element comes back with its geometry already
	// converted, as if on_create had been called on it.
	auto chart = ui::make_element_by_name<ui::piechart<dcon::nation_id>>(w.s(), "CULTURE_CHART");
	ASSERT_NE(chart, nullptr);
	EXPECT_EQ(chart->base_data.position_x, 60);
	EXPECT_EQ(chart->base_data.size_x, 80);
	EXPECT_EQ(chart->base_data.size_y, 80);
	EXPECT_EQ(chart->radius, 40.0f);
	EXPECT_TRUE(chart->entries.empty());
	EXPECT_EQ(chart->texture.data.size(), 600u);
	EXPECT_EQ(ui::make_element_by_name<ui::piechart<dcon::nation_id>>(w.s(), "no_chart"), nullptr);
}

// A parent that answers the location query with a fixed id of any type.
template<typename Answer>
struct answering_parent : ui::container {
	Answer answer;
	explicit answering_parent(Answer a) : answer(a) { }
	ui::message_result on_message(sys::state&, ui::typed_payload& payload) override {
		// Answers with its own type whatever was asked, and consumes the message so that the
		// question climbs no further. The chart has to check the type of the answer itself.
		payload.assign<Answer>(Answer(answer));
		return ui::message_result::consumed;
	}
};

TEST(piechart, demographic_charts_read_the_answered_location) {
	chart_world w;
	// Only the parent pointer is set; the parent does not own the chart. on_update asks upwards
	// for the location, reads its amounts and builds the slices in one call.
	auto entries_of = [&](ui::element& parent) {
		ui::province_culture_piechart chart;
		chart.parent = &parent;
		chart.on_update(w.s());
		std::vector<std::pair<int32_t, int32_t>> r;
		for(auto const& e : chart.entries)
			r.emplace_back(e.key.index(), e.slices);
		return r;
	};
	answering_parent<dcon::province_id> by_province(w.province);
	EXPECT_EQ(entries_of(by_province), (std::vector<std::pair<int32_t, int32_t>>{{0, 140}, {1, 60}}));
	answering_parent<dcon::nation_id> by_nation(w.nation);
	EXPECT_EQ(entries_of(by_nation), (std::vector<std::pair<int32_t, int32_t>>{{2, 200}}));
	// A province chart under a window that answers only a pop stays empty; so does one nobody answers.
	answering_parent<dcon::pop_id> by_pop(dcon::pop_id::from_index(0));
	EXPECT_TRUE(entries_of(by_pop).empty());
	ui::container silent;
	EXPECT_TRUE(entries_of(silent).empty());
	// The grandparent answers when the parent does not.
	ui::container middle;
	// A plain container leaves the question unanswered, so it passes on to the province's parent
	// and both of the province's cultures arrive.
	middle.parent = &by_province;
	EXPECT_EQ(entries_of(middle).size(), 2u);
	// Without a parent nothing is asked.
	ui::province_culture_piechart orphan;
	orphan.on_update(w.s());
	EXPECT_TRUE(orphan.entries.empty());
}

// The pop, province and nation charts of ideologies each read their own location's values.
TEST(piechart, ideology_charts_read_the_pop_the_province_or_the_nation) {
	chart_world w;
	auto& c = w.s().container;
	dcon::ideology_id ideologies[3];
	for(auto& i : ideologies)
		i = c.create_ideology();
	auto const pop = c.create_pop();
	// Called a second time because the constructor sized the arrays before these ideologies and
	// this pop existed.
	dcon::size_all_arrays(w.s());
	// Each location has its own pattern of amounts, so the slices tell which one was read: 3 to 1
	// for the pop, two equal amounts for the province, a single one for the nation. Amounts of 0
	// get no entry.
	float const pop_values[] = {0.0f, 3.0f, 1.0f};
	float const province_values[] = {1.0f, 0.0f, 1.0f};
	float const nation_values[] = {0.0f, 0.0f, 5.0f};
	for(int i = 0; i < 3; ++i) {
		// Pops are indexed with pop_key, while provinces and nations share to_key.
		c.pop.demographics.get(pop, demographics::pop_key(w.s(), ideologies[i])) = pop_values[i];
		c.province.demographics.get(w.province, demographics::to_key(w.s(), ideologies[i])) = province_values[i];
		c.nation.demographics.get(w.nation, demographics::to_key(w.s(), ideologies[i])) = nation_values[i];
	}
	using slices_t = std::vector<std::pair<int32_t, int32_t>>;
	auto entries_of = [&](auto& chart, ui::element& parent) {
		chart.parent = &parent;
		chart.on_update(w.s());
		slices_t r;
		for(auto const& e : chart.entries)
			r.emplace_back(e.key.index(), e.slices);
		return r;
	};
	answering_parent<dcon::pop_id> by_pop(pop);
	answering_parent<dcon::province_id> by_province(w.province);
	answering_parent<dcon::nation_id> by_nation(w.nation);
	ui::pop_ideology_piechart pop_chart;
	EXPECT_EQ(entries_of(pop_chart, by_pop), (slices_t{{1, 150}, {2, 50}}));
	// The same chart is asked again under another parent, so this also shows that an update
	// replaces the old entries and does not add to them.
	EXPECT_EQ(entries_of(pop_chart, by_province), (slices_t{{0, 100}, {2, 100}}));
	// Filled from the nation first. The empty result under the pop afterwards means that an answer
	// of the wrong type also clears what was there.
	ui::nation_ideology_piechart nation_chart;
	EXPECT_EQ(entries_of(nation_chart, by_nation), (slices_t{{2, 200}}));
	// A nation chart answered with a pop reads nothing.
	EXPECT_TRUE(entries_of(nation_chart, by_pop).empty());
}

} // namespace

} // namespace templates_piechart_test
