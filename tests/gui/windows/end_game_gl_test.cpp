// The game-over window's player panel on the fixture world, in the fixture's own texts: every
// statistic has its label beside it, and the ruling party's swatch shows the party's colour, or
// nothing for a nation without a ruling party. On a generated world every row of the lists shows
// its nation's flag.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/end_game_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace end_game_gl_test {

namespace {

using gltest::rgba;

struct end_game_world : test_support::gl_world {
	ui::container* panel = nullptr;

	end_game_world() = default;
	explicit end_game_world(std::filesystem::path const& folder) : gl_world(folder) { }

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

TEST(end_game_gl, every_row_shows_its_nations_flag_on_a_generated_world) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 1.0}, folder.path(), error)) << error;
	end_game_world w(folder.path());
	ASSERT_TRUE(w.open_window());
	auto& s = w.s();
	auto& c = s.container;
	auto* window = ui::window_of(s, ui::window_id::end_game);
	ASSERT_NE(window, nullptr);
	gltest::framebuffer target(w.width, w.height);
	test_support::draw_frame(s, target, *window, test_support::update_first::yes);
	test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", "_generated_flags.png");

	// The rows' flag boxes are 36 x 24; the flag shows through the 24 x 16 mask centred in the box. A
	// generated flag is a tricolour whose outer bands are the country's colour and whose middle band
	// stands out from it, lying or standing: its corners are in the colour, its middle is not.
	int32_t rows = 0;
	for(auto const* list : {"great_powers_list", "great_powers_list2", "second_rank_list"}) {
		auto* box = dynamic_cast<ui::end_game_nation_box*>(window->find_child_by_name(s, list));
		ASSERT_NE(box, nullptr) << list;
		for(auto* row : box->subelements) {
			if(!row->is_visible())
				continue;
			++rows;
			auto const* flag = row->find_child_by_name(s, "country_flag");
			ASSERT_NE(flag, nullptr);
			ASSERT_EQ(flag->base_data.size_x, 36);
			ASSERT_EQ(flag->base_data.size_y, 24);
			auto const at = ui::absolute_position(s, *flag);
			int const x0 = at.x + 6;
			int const y0 = at.y + 4;
			auto const identity = c.identity_holder_of_nation(row->nation);
			ASSERT_TRUE(identity);
			uint32_t const colour = c.national_identity.color[dcon::national_identity_id(identity.value)];
			rgba const country{uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF), 255};
			EXPECT_TRUE(gltest::probe_rect(target, x0 + 1, y0 + 1, 3, 3, country, 12))
				<< list << ": the flag's corner of nation " << row->nation.index();
			EXPECT_TRUE(gltest::probe_rect(target, x0 + 20, y0 + 12, 3, 3, country, 12))
				<< list << ": the flag's far corner of nation " << row->nation.index();
			EXPECT_FALSE(gltest::near(target.pixel(x0 + 12, y0 + 8), country, 40))
				<< list << ": the flag's middle band of nation " << row->nation.index();
		}
	}
	EXPECT_EQ(rows, 16) << "eight great powers and eight nations of the second rank";
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace end_game_gl_test
