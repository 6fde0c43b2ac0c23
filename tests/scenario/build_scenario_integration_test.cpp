// Builds the fixture world for its bookmarks with the readers that exist, and broken copies of it.
#include "scenario/build_scenario.hpp"
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/property_mask.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace build_scenario_integration_test {

namespace {

namespace fsys = std::filesystem;

struct built {
	std::unique_ptr<sys::state> state;
	parsers::error_handler err;
};

// Builds the world in `folder`, made the working folder and the one content root.
built build_in(fsys::path const& folder, sys::year_month_day date) {
	auto const previous = fsys::current_path();
	fsys::current_path(folder);
	built b{sys::make_state(), {}};
	EXPECT_TRUE(b.state->file_roots.add_root("."));
	sys::build_scenario(*b.state, b.err, date);
	fsys::current_path(previous);
	return b;
}

fsys::path world() {
	return test_support::data_path("mini_world");
}

std::vector<uint8_t> scenario_records(sys::state const& s) {
	dcon::property_mask mask;
	dcon::make_scenario_mask(mask);
	std::vector<uint8_t> bytes(dcon::serialize_size(s.container, mask));
	uint8_t* cursor = bytes.data();
	dcon::serialize(s.container, cursor, mask);
	EXPECT_EQ(cursor, bytes.data() + bytes.size());
	return bytes;
}

constexpr sys::year_month_day first_thaw{1836, 1, 1};
constexpr sys::year_month_day long_summer{1850, 6, 1};

TEST(build_scenario, fixture_world_both_bookmarks) {
	for(auto date : { first_thaw, long_summer }) {
		auto b = build_in(world(), date);
		auto& s = *b.state;
		auto& c = s.container;
		EXPECT_FALSE(b.err.fatal) << b.err.errors();
		// Defines and dates.
		EXPECT_EQ(s.start_date, sys::year_month_day_to_days({1836, 1, 1}));
		EXPECT_EQ(s.end_date, sys::year_month_day_to_days({1936, 1, 1}));
		EXPECT_FLOAT_EQ(s.defines.investment_score_factor, 0.00005f);
		EXPECT_EQ(s.current_date.to_ymd(s.start_date), date);
		// Tags in file order, the rebel tag, a nation for every identity at the end.
		ASSERT_EQ(c.national_identity_size(), 5u);
		char const* tags[] = { "ARN", "BEL", "COR", "DUL", "REB" };
		for(uint16_t i = 0; i < 5; ++i) {
			dcon::national_identity_id const id(uint16_t(i + 1));
			EXPECT_EQ(nations::identifying_int_to_tag(c.national_identity.identifying_int[id]), tags[i]);
			EXPECT_TRUE(c.national_identity_get_holder(id));
		}
		EXPECT_EQ(s.national_definitions.rebel_id, dcon::national_identity_id(5));
		// Country files: colour, graphical culture (COR's from its template), parties.
		dcon::national_identity_id const arn(1), cor(3);
		EXPECT_EQ(c.national_identity.color[arn], 40u | (90u << 8) | (170u << 16));
		EXPECT_EQ(c.national_identity.graphical_culture[arn], 14);
		EXPECT_EQ(c.national_identity.graphical_culture[cor], 14);
		EXPECT_EQ(c.national_identity.political_party_count[arn], 2);
		EXPECT_EQ(c.national_identity.political_party_count[cor], 2);
		EXPECT_EQ(s.to_string_view(c.political_party.name[c.national_identity.political_party_first[cor]]), "COR_crown_loyalists");
		// Leader pictures: one set with an admiral and a general.
		ASSERT_EQ(c.leader_images_size(), 1u);
		EXPECT_EQ(c.leader_images.admirals.size(dcon::leader_images_id(1)), 1u);
		EXPECT_EQ(c.leader_images.generals.size(dcon::leader_images_id(1)), 1u);
		// The money good in the reserved commodity, the other goods after it; the pop types of the
		// folder; the two base unit types, then the four of the units folder.
		ASSERT_EQ(c.commodity_size(), 9u);
		EXPECT_EQ(s.to_string_view(c.commodity.name[dcon::commodity_id(1)]), "silverleaf");
		EXPECT_EQ(s.to_string_view(c.commodity.name[dcon::commodity_id(2)]), "muskets");
		ASSERT_EQ(c.pop_type_size(), 11u);
		EXPECT_EQ(s.to_string_view(c.pop_type.name[dcon::pop_type_id(1)]), "aristocrats");
		EXPECT_EQ(s.to_string_view(c.pop_type.name[dcon::pop_type_id(11)]), "soldiers");
		ASSERT_EQ(s.military_definitions.unit_definitions.size(), 6u);
		EXPECT_EQ(s.to_string_view(s.military_definitions.unit_definitions[4].name), "infantry");
		// The map images are read without a report (their rows: fixture_map_integration_test).
		EXPECT_EQ(s.world_map.size_x, 12u);
		EXPECT_EQ(b.err.errors().find("Map image"), std::string::npos);
		// The units folder gives all three roles.
		EXPECT_EQ(b.err.errors().find("(or equivalent unit type) found"), std::string::npos);
	}
}

TEST(build_scenario, two_builds_give_the_same_records) {
	for(auto date : { first_thaw, long_summer }) {
		auto a = build_in(world(), date);
		auto b = build_in(world(), date);
		EXPECT_EQ(scenario_records(*a.state), scenario_records(*b.state));
		EXPECT_EQ(a.state->key_buffer, b.state->key_buffer);
		EXPECT_EQ(a.err.errors(), b.err.errors());
		EXPECT_EQ(a.err.warnings(), b.err.warnings());
	}
}

struct variant {
	char const* name;
	void (*edit)(fsys::path const& world);
	char const* line; // expected in the errors, or null: the report equals the clean build's
	bool fatal;
};

void append(fsys::path const& p, std::string_view text) {
	std::ofstream out(p, std::ios::binary | std::ios::app);
	out << text;
}

void write(fsys::path const& p, std::string_view text) {
	fsys::create_directories(p.parent_path());
	std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

void replace_text(fsys::path const& p, std::string_view from, std::string_view to) {
	auto text = test_support::read_file(p);
	auto const at = text.find(from);
	ASSERT_NE(at, std::string::npos) << from;
	text.replace(at, from.size(), to);
	std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

TEST(build_scenario, broken_variants) {
	auto const clean = build_in(world(), first_thaw);
	variant const variants[] = {
		{ "missing issues.txt", [](fsys::path const& w) { fsys::remove(w / "common/issues.txt"); },
			"File common/issues.txt could not be opened\n", true },
		{ "missing definition.csv", [](fsys::path const& w) { fsys::remove(w / "map/definition.csv"); },
			"File map/definition.csv could not be opened\n", true },
		{ "missing optional map files", [](fsys::path const& w) { fsys::remove(w / "map/adjacencies.csv"); }, nullptr, false },
		{ "unknown define key", [](fsys::path const& w) { append(w / "common/defines.lua", "foo = 1\n"); },
			"Unknown define key foo (<path>, line 15)\n", false },
		{ "template that includes itself",
			[](fsys::path const& w) { append(w / "common/templates/southern_crown.txt", "template = \"southern_crown.txt\"\n"); },
			"template southern_crown.txt is already being read and includes itself (southern_crown.txt line 13); it was not read "
			"again\n",
			false },
		// File names are matched without case, in folders and by name.
		{ "mixed-case folder file", [](fsys::path const& w) { fsys::rename(w / "units/infantry.txt", w / "units/Infantry.TXT"); },
			nullptr, false },
		{ "mixed-case named file", [](fsys::path const& w) { fsys::rename(w / "common/goods.txt", w / "common/Goods.Txt"); },
			nullptr, false },
		{ "unknown government colour",
			[](fsys::path const& w) { replace_text(w / "common/countries/Arnland.txt", "absolute_monarchy", "tyranny"); },
			"Invalid government type tyranny (countries/Arnland.txt line 3)\n", false },
		// Modifier blocks of buildings and technology schools report keys that are no modifier key.
		{ "misspelt building modifier key",
			[](fsys::path const& w) { replace_text(w / "common/buildings.txt", "defence = 1", "defence = 1\n\tdefense_bonus = 1"); },
			"unexpected value key defense_bonus found on line 22 of file buildings.txt\n", false },
		{ "misspelt school modifier key",
			[](fsys::path const& w) {
				replace_text(w / "common/technology.txt", "army_tech_research_bonus = 0.15",
					"army_tech_research_bonus = 0.15\n\t\tarmy_tech_reserch_bonus = 0.1");
			},
			"unexpected value key army_tech_reserch_bonus found on line 15 of file technology.txt\n", false },
		// News, tutorial and battle plan files are read for their reports.
		{ "unknown key in a news file", [](fsys::path const& w) { write(w / "news/styles.txt", "pattern = { }\ntitle = x\n"); },
			"unexpected value key title found on line 2 of file ", false },
		{ "unknown group in a tutorial file", [](fsys::path const& w) { write(w / "tutorial/lessons.txt", "lesson = { }\n"); },
			"unexpected group key lesson found on line 1 of file ", false },
		{ "unknown group in a battle plan file",
			[](fsys::path const& w) { write(w / "battleplans/plans.txt", "tool_arrow = { }\ntool_arrows = { }\n"); },
			"unexpected group key tool_arrows found on line 2 of file ", false },
	};
	for(auto const& v : variants) {
		test_support::temp_dir tmp;
		auto const copy = tmp.path() / "world";
		fsys::copy(world(), copy, fsys::copy_options::recursive);
		v.edit(copy);
		auto const b = build_in(copy, first_thaw);
		EXPECT_EQ(b.err.fatal, v.fatal) << v.name;
		if(!v.line) {
			EXPECT_EQ(b.err.errors(), clean.err.errors()) << v.name;
			continue;
		}
		std::string line = v.line;
		if(auto p = line.find("<path>"); p != std::string::npos)
			line.replace(p, 6, "./common/defines.lua"); // the path as the content root "." gives it
		EXPECT_NE(b.err.errors().find(line), std::string::npos) << v.name << "\n" << b.err.errors();
	}
}

} // namespace

} // namespace build_scenario_integration_test
