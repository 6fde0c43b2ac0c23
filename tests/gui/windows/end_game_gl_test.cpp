// The game-over window's player panel on the fixture world, in the fixture's own texts: every
// statistic has its label beside it, and the ruling party's swatch shows the party's colour, or
// nothing for a nation without a ruling party.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace end_game_gl_test {

namespace {

using gltest::rgba;

struct end_game_world : test_support::gl_world {
	ui::container* panel = nullptr;

	// The window opened once the world's texts are loaded, so that its labels read them.
	[[nodiscard]] bool open_window() {
		if(!start())
			return false;
		auto* window = ui::open_window(s(), ui::window_id::end_game);
		if(!window)
			return false;
		window->dispatch_update(s());
		panel = dynamic_cast<ui::container*>(window->find_child_by_name(s(), "player_window"));
		return panel != nullptr;
	}
	ui::element const* child(std::string_view name) {
		return panel->find_child_by_name(s(), name);
	}
	// The panel's shown text that reads exactly `text`; null when none does.
	ui::simple_text const* text_reading(std::string_view text) {
		for(int32_t i = 0; auto* e = panel->child_at(i); ++i)
			if(auto* t = dynamic_cast<ui::simple_text const*>(e); t && t->is_visible() && t->text == text)
				return t;
		return nullptr;
	}
};

struct box {
	int32_t x0, y0, x1, y1;
};
box box_of(ui::element const& e) {
	auto const& b = e.base_data;
	return box{b.position_x, b.position_y, b.position_x + b.size_x, b.position_y + b.size_y};
}
bool same_row(box a, box b) {
	return a.y0 < b.y1 && b.y0 < a.y1;
}

// A value of the panel by its element's name and the label a person reads beside it.
struct row {
	char const* value;
	char const* label;
};
struct found {
	ui::element const* value = nullptr;
	ui::element const* label = nullptr;
	explicit operator bool() const {
		return value && label;
	}
};
found find(end_game_world& w, row const& r) {
	found f{w.child(r.value), w.text_reading(r.label)};
	if(!f.value)
		ADD_FAILURE() << "no element " << r.value;
	if(!f.label)
		ADD_FAILURE() << "no text reads " << r.label;
	return f;
}

TEST(end_game_gl, each_statistic_of_the_player_panel_stands_beside_its_label) {
	GL_TEST_REQUIRE_CONTEXT();
	end_game_world w;
	ASSERT_TRUE(w.open_window());
	// Each value has its label on its left in its row, and no other text between them.
	row const beside[] = {
		{"total_score", "Total score"}, {"country_rank", "Rank"}, {"country_prestige", "Prestige"},
		{"country_economic", "Industry"}, {"country_military", "Military"}, {"country_money", "Treasury"},
		{"population_value", "Population"}, {"provinces_value", "Provinces"}, {"factories_value", "Factories"},
		{"literacy_value", "Literacy"}, {"army_value", "Regiments"}, {"navy_value", "Ships"},
		{"gov_type_value", "Government"}, {"party_value", "Ruling party"}, {"technologies_value", "Technologies"},
		{"inventions_value", "Inventions"},
	};
	for(auto const& r : beside) {
		auto const f = find(w, r);
		if(!f)
			continue;
		auto const v = box_of(*f.value);
		auto const l = box_of(*f.label);
		EXPECT_TRUE(same_row(l, v)) << r.label << " is not in the row of " << r.value;
		EXPECT_LE(l.x1, v.x0) << r.label << " does not end before " << r.value;
		for(int32_t i = 0; auto* e = w.panel->child_at(i); ++i) {
			if(e == f.value || e == f.label || !e->is_visible() || !dynamic_cast<ui::simple_text const*>(e))
				continue;
			auto const o = box_of(*e);
			EXPECT_FALSE(same_row(o, v) && o.x0 >= l.x0 && o.x0 < v.x0)
				<< w.s().to_string_view(dcon::text_key(e->base_data.name)) << " stands between " << r.label << " and " << r.value;
		}
	}
	// The two charts have their captions just above them.
	for(auto const& r : {row{"ideology_chart", "Ideologies"}, row{"workforce_chart", "Workforce"}}) {
		auto const f = find(w, r);
		if(!f)
			continue;
		auto const c = box_of(*f.value);
		auto const l = box_of(*f.label);
		EXPECT_TRUE(l.x0 < c.x1 && c.x0 < l.x1) << r.label << " is not over " << r.value;
		EXPECT_LE(l.y1, c.y0) << r.label << " runs into " << r.value;
		EXPECT_LE(c.y0 - l.y1, 12) << r.label << " stands far above " << r.value;
	}
}

TEST(end_game_gl, the_party_swatch_shows_the_ruling_partys_colour_and_nothing_without_a_party) {
	GL_TEST_REQUIRE_CONTEXT();
	end_game_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto const party = c.nation.ruling_party[n];
	ASSERT_TRUE(party) << "the fixture's first nation has a ruling party";
	auto const colour = c.ideology.color[c.political_party.ideology[party]];
	rgba const ideology{uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF), 255};
	// The nation has no ruling party when the window first shows it (as one annexed before the end),
	// then its party, then none again.
	c.nation.ruling_party[n] = dcon::political_party_id{};
	ASSERT_TRUE(w.open_window());

	auto const* icon = w.child("politics_party_icon");
	ASSERT_NE(icon, nullptr);
	auto const at = ui::absolute_position(s, *icon);
	int const x = at.x + icon->base_data.size_x / 2;
	int const y = at.y + icon->base_data.size_y / 2;
	auto* window = ui::window_of(s, ui::window_id::end_game);
	ASSERT_NE(window, nullptr);
	gltest::framebuffer target(w.width, w.height);
	// The window's ground just left of the swatch, in its row.
	auto const ground_at = [&] { return target.pixel(at.x - 4, y); };

	auto const draw = [&](char const* png) {
		test_support::draw_frame(s, target, *window, test_support::update_first::yes);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", png);
	};
	draw("_no_party.png");
	EXPECT_TRUE(gltest::near(target.pixel(x, y), ground_at(), 12)) << "a box stands where no party is";
	c.nation.ruling_party[n] = party;
	draw("_party.png");
	EXPECT_TRUE(gltest::near(target.pixel(x, y), ideology, 12)) << "the party's colour";
	c.nation.ruling_party[n] = dcon::political_party_id{};
	draw("_party_lost.png");
	EXPECT_TRUE(gltest::near(target.pixel(x, y), ground_at(), 12)) << "the lost party's colour stays";
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace end_game_gl_test
