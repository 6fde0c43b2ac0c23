// The migration mode's tooltip: the estimate is kept per owner, game day and loaded game (a game
// loaded on the same day recomputes it), and the flow lines list ten nations and the rest when it
// reaches one person.
#include "mapview/map_tooltips/migration_tooltip.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/map_tooltips/province_tooltip.hpp"
#include "network/save_stream.hpp"
#include "serialization/sections.hpp"
#include "tests/mapview/map_tooltips/tooltip_world.hpp"

namespace map_tooltips_migration_tooltip_test {

namespace {

using lines = std::vector<std::string>;

class migration_tooltip : public tooltip_test::world {
protected:
	void SetUp() override {
		tooltip_test::world::SetUp();
		arn = nation_of("ARN");
		cor = nation_of("COR");
		ASSERT_TRUE(arn && cor);
		localised("im_em_header", "Moves of ");
		localised("monthly_immigration_lab", "In $x$ (top $y$)");
		localised("monthly_emigration_lab", "Out $x$ (top $y$)");
		localised("pop_other_cult", "others");
	}
	uint64_t recomputations_after(dcon::nation_id n) { return map::migration_estimate_for(s(), n).recomputations; }
	// The state replaced by a copy of itself, as a load or a resync does; the day stays the same.
	void reload_in_place() {
		auto const sizes = sys::sizeof_save_section(s());
		std::vector<uint8_t> section(size_t(sizes.total));
		auto const end = sys::write_save_section(section.data(), s());
		ASSERT_TRUE(network::replace_state_from_section(s(), section.data(), size_t(end - section.data())));
	}
	dcon::nation_id arn;
	dcon::nation_id cor;
};

TEST_F(migration_tooltip, the_estimate_is_kept_per_owner_day_and_loaded_game) {
	uint64_t const first = recomputations_after(arn);
	EXPECT_EQ(recomputations_after(arn), first); // the mouse moves within the owner's provinces
	EXPECT_EQ(recomputations_after(cor), first + 1);
	EXPECT_EQ(recomputations_after(arn), first + 2);

	auto const day = s().ui_date;
	auto const before = map::migration_estimate_for(s(), arn).entries.size();
	reload_in_place();
	ASSERT_EQ(s().ui_date, day);
	EXPECT_EQ(recomputations_after(arn), first + 3); // the same owner and day, another game
	EXPECT_EQ(map::migration_estimate_for(s(), arn).entries.size(), before);
	EXPECT_EQ(recomputations_after(arn), first + 3);

	s().ui_date += 1;
	EXPECT_EQ(recomputations_after(arn), first + 4);
	EXPECT_EQ(recomputations_after(arn), first + 4);
}

TEST_F(migration_tooltip, only_owned_provinces_get_lines_and_an_owner_without_flows_gets_its_box) {
	s().map_view.active_map_mode = map::mode::migration;
	EXPECT_TRUE(lines_of([&](auto& w) { map::province_tooltip(s(), w, dcon::province_id{6}); }).empty());
	EXPECT_TRUE(lines_of([&](auto& w) { map::province_tooltip(s(), w, dcon::province_id{7}); }).empty());
	auto const l = lines_of([&](auto& w) { map::province_tooltip(s(), w, dcon::province_id{1}); });
	ASSERT_FALSE(l.empty());
	EXPECT_EQ(l[0], "Moves of [flag] Arnland");
	// Nobody leaves or comes on the fixture's first day: the owner's box alone.
	ASSERT_TRUE(map::migration_estimate_for(s(), arn).entries.empty());
	EXPECT_EQ(l.size(), 1u);
}

TEST_F(migration_tooltip, ten_nations_then_the_rest_from_one_person) {
	std::vector<dcon::nation_id> nations;
	for(auto n : s().container.nation_range())
		nations.push_back(n);
	ASSERT_GE(nations.size(), 5u);
	// Entries as the estimate sorts them; nation ids repeat, only their names are shown.
	auto estimate = [&](std::vector<float> const& in, std::vector<float> const& out) {
		map::migration_estimate e;
		for(size_t i = 0; i < in.size(); ++i) {
			e.entries.push_back({in[i], nations[i % nations.size()]});
			e.total_in += in[i];
		}
		for(size_t i = 0; i < out.size(); ++i) {
			e.entries.push_back({out[i], nations[i % nations.size()]});
			e.total_out += out[i];
		}
		return e;
	};
	struct row {
		char const* name;
		std::vector<float> in;
		std::vector<float> out;
		size_t boxes;          // lines after the owner's box
		std::string last_line;
	};
	std::vector<float> ten(10, 100.0f);
	auto eleven = [&](float last) {
		auto v = ten;
		v.push_back(last);
		return v;
	};
	std::vector<row> const rows = {
		{"ten sources", ten, {}, 11, "100 [flag]"},
		{"an eleventh of half a person", eleven(0.5f), {}, 11, ""},
		{"an eleventh of five", eleven(5.0f), {}, 12, "5 others"},
		{"emigration only", {}, {-30.0f, -20.0f}, 3, ""},
		{"eleven destinations", {}, {-9, -8, -7, -6, -5, -4, -3, -2, -1.5f, -1.2f, -1.0f}, 12, "1 others"},
	};
	for(auto const& r : rows) {
		auto const e = estimate(r.in, r.out);
		auto const l = lines_of([&](auto& w) { map::migration_flow_lines(s(), w, e); });
		ASSERT_EQ(l.size(), r.boxes) << r.name;
		if(r.in.empty()) {
			EXPECT_EQ(l[0].rfind("Out ", 0), 0u) << r.name; // no immigration heading
		} else {
			EXPECT_EQ(l[0], "In " + std::to_string(int64_t(e.total_in)) + " (top 10)") << r.name;
		}
		if(!r.last_line.empty()) {
			EXPECT_EQ(l.back().rfind(r.last_line, 0), 0u) << r.name << ": " << l.back();
		}
		EXPECT_EQ(l.back().find("others") != std::string::npos, r.last_line.find("others") != std::string::npos) << r.name;
	}
}

} // namespace

} // namespace map_tooltips_migration_tooltip_test
