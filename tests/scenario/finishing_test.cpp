// The finishing steps: a nation with provinces and no government ends the build as a fatal problem;
// a built world's keyed arrays have the widths of the schema; the second demographic recount equals
// a full one.
#include "scenario/finishing.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/population/demographics.hpp"
#include "queries/demographics.hpp"
#include "parsing/text/values.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/record_stream.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace finishing_test {

namespace {

TEST(finish_scenario, an_owner_without_a_government_is_fatal) {
	for(bool with_government : { false, true }) {
		auto state = sys::make_state();
		auto& c = state->container;
		parsers::scenario_building_context ctx(*state);
		parsers::error_handler err;
		auto const identity = c.create_national_identity();
		c.national_identity.identifying_int[identity] = nations::tag_to_identifying_int('B', 'E', 'L');
		auto const nation = c.create_nation();
		(void)c.try_create_identity_holder(nation, identity);
		auto const province = c.create_province();
		c.province_ownership_set_nation(dcon::province_ownership_id(province.value), nation);
		c.province_set_state(province, c.create_state_definition()); // so the province gets a state
		if(with_government)
			c.nation.government_type[nation] = c.create_government_type();
		auto const unowned = c.create_national_identity(); // gets a nation of its own, owning nothing
		sys::map_image_thread map_thread;
		sys::finish_scenario(*state, err, ctx, map_thread);
		EXPECT_TRUE(c.national_identity_get_holder(unowned));
		if(with_government) {
			EXPECT_EQ(err.errors(), "");
			EXPECT_FALSE(err.fatal);
		} else {
			EXPECT_EQ(err.errors(), "BEL exists but has no governmentnt (This will result in a crash)\n");
			EXPECT_TRUE(err.fatal);
		}
	}
}

// A step that reports more lines than one file may list is cut under its own name: the closing
// line names the flags step, not the file the builder read last. 600 tags with a plain and a
// monarchy flag each miss 1200 files.
TEST(finish_scenario, the_reports_of_a_step_are_counted_under_its_name) {
	auto state = sys::make_state();
	auto& c = state->container;
	parsers::scenario_building_context ctx(*state);
	parsers::error_handler err("history/wars/Coast_War.txt");
	for(int i = 0; i < 600; ++i) {
		auto const id = c.create_national_identity();
		c.national_identity.identifying_int[id] =
			nations::tag_to_identifying_int(char('A' + i / 100), char('A' + i / 10 % 10), char('A' + i % 10));
	}
	c.government_type.flag[c.create_government_type()] = 4;
	sys::map_image_thread map_thread;
	sys::finish_scenario(*state, err, ctx, map_thread);
	auto const& warnings = err.warnings();
	EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1001);
	EXPECT_TRUE(warnings.ends_with("... and 200 more problems in file finishing (flags) that are not listed\n")) << warnings.substr(warnings.size() - 200);
	EXPECT_EQ(warnings.find("Coast_War"), std::string::npos);
}

// Every array of the record catalogue (written by the other generator from the same schema) has the
// width its key gives: the kind's rows, the fixed width, or the key's count function.
TEST(finish_scenario, every_keyed_array_of_the_fixture_world_has_its_schema_width) {
	scenario_test::build_fixture w;
	{
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		ASSERT_TRUE(w.state->file_roots.add_root("."));
		sys::build_scenario(*w.state, w.err, {1836, 1, 1});
	}
	ASSERT_FALSE(w.err.fatal) << w.err.errors();
	auto const& s = *w.state;
	auto const& c = s.container;
	using namespace dcon::stream;
	auto const& cat = dcon::container_catalogue();
	uint32_t arrays = 0;
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(r.what != record_kind::array && r.what != record_kind::bit_array)
			continue;
		++arrays;
		uint32_t const expected = r.key == key_source::kind_rows ? cat.kinds[r.key_kind].size(&c)
			: r.key == key_source::fixed ? r.key_count
			: dcon::array_key_width(s, cat.counted_key_names[r.counted_key]);
		EXPECT_EQ(r.array_width(&c), expected) << cat.kinds[r.kind].name << "." << r.property;
	}
	EXPECT_GT(arrays, 70u);

	// The counts behind the counted keys, as the rules and the fixture world give them.
	EXPECT_EQ(c.nation.demographics.key_count(), demographics::size(s));
	EXPECT_EQ(c.state_instance.demographics.key_count(), demographics::size(s));
	EXPECT_EQ(c.province.demographics.key_count(), demographics::size(s));
	ASSERT_FALSE(s.culture_definitions.party_issues.empty());
	uint32_t last_party_issue = 0;
	for(auto i : s.culture_definitions.party_issues)
		last_party_issue = std::max(last_party_issue, uint32_t(i.index() + 1));
	EXPECT_EQ(c.political_party.party_issues.key_count(), last_party_issue);
	EXPECT_EQ(c.nation.unit_stats.key_count(), uint32_t(s.military_definitions.unit_definitions.size()));
	EXPECT_GT(c.nation.unit_stats.key_count(), 0u);
	EXPECT_EQ(c.nation.modifier_values.key_count(), 126u);
	EXPECT_EQ(c.province.modifier_values.key_count(), 51u);
}

// The demographic sums and the values derived from them, as bits, one named column each.
struct demographic_column {
	std::string name;
	std::vector<uint32_t> bits;
};
std::vector<demographic_column> demographic_columns(sys::state const& s) {
	auto const& c = s.container;
	std::vector<demographic_column> out;
	auto add = [&](std::string name, auto const* values, uint32_t count) {
		auto& column = out.emplace_back(demographic_column{ std::move(name), {} });
		for(uint32_t i = 1; i <= count; ++i) {
			uint32_t v = 0;
			std::memcpy(&v, values + i, sizeof(values[i]));
			column.bits.push_back(v);
		}
	};
	for(uint32_t k = 1; k <= c.province.demographics.key_count(); ++k) {
		add("province key " + std::to_string(k), c.province.demographics.values(k), c.province_size());
		add("state key " + std::to_string(k), c.state_instance.demographics.values(k), c.state_instance_size());
		add("nation key " + std::to_string(k), c.nation.demographics.values(k), c.nation_size());
	}
	add("province culture", c.province.dominant_culture.values(), c.province_size());
	add("province religion", c.province.dominant_religion.values(), c.province_size());
	add("province ideology", c.province.dominant_ideology.values(), c.province_size());
	add("province option", c.province.dominant_issue_option.values(), c.province_size());
	add("province accepted culture", c.province.dominant_accepted_culture.values(), c.province_size());
	add("state culture", c.state_instance.dominant_culture.values(), c.state_instance_size());
	add("state religion", c.state_instance.dominant_religion.values(), c.state_instance_size());
	add("state ideology", c.state_instance.dominant_ideology.values(), c.state_instance_size());
	add("state option", c.state_instance.dominant_issue_option.values(), c.state_instance_size());
	add("nation culture", c.nation.dominant_culture.values(), c.nation_size());
	add("nation religion", c.nation.dominant_religion.values(), c.nation_size());
	add("nation ideology", c.nation.dominant_ideology.values(), c.nation_size());
	add("nation option", c.nation.dominant_issue_option.values(), c.nation_size());
	add("non-colonial population", c.nation.non_colonial_population.values(), c.nation_size());
	add("non-colonial bureaucrats", c.nation.non_colonial_bureaucrats.values(), c.nation_size());
	add("pop ideology", c.pop.dominant_ideology.values(), c.pop_size());
	add("pop option", c.pop.dominant_issue_option.values(), c.pop_size());
	return out;
}

// The build's second demographic recount sums only the keys of the pop columns that the steps since
// the first write: every key and derived value it leaves is what a full recount of the same state
// makes, bit for bit. The fixture's steps between change keys of each of those columns (the employed,
// the needs, the shares), so a recount that left one of them out would show.
TEST(finish_scenario, the_second_demographic_recount_equals_a_full_one) {
	scenario_test::build_fixture w;
	auto& s = *w.state;
	std::vector<demographic_column> first, second, full;
	sys::build_options options;
	options.step_done = [&](std::string_view step) {
		if(step == "finishing: demographics")
			first = demographic_columns(s);
		if(step == "finishing: demographics again") {
			second = demographic_columns(s);
			demographics::regenerate_from_pop_data(s);
			full = demographic_columns(s);
		}
	};
	{
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		ASSERT_TRUE(s.file_roots.add_root("."));
		sys::build_scenario(s, w.err, {1836, 1, 1}, options);
	}
	ASSERT_FALSE(w.err.fatal) << w.err.errors();
	ASSERT_FALSE(full.empty());
	ASSERT_EQ(second.size(), full.size());
	ASSERT_EQ(first.size(), full.size());
	for(size_t i = 0; i < full.size(); ++i)
		EXPECT_EQ(second[i].bits, full[i].bits) << full[i].name;

	auto const& c = s.container;
	auto const changed = [&](int32_t position) {
		std::string const name = "province key " + std::to_string(position + 1);
		for(size_t i = 0; i < full.size(); ++i)
			if(full[i].name == name)
				return first[i].bits != full[i].bits;
		return false;
	};
	// The keys of each column the steps between write, as 0-based positions: some of each changed.
	uint32_t const types = c.pop_type_size();
	uint32_t const first_share = uint32_t(demographics::fixed_key_count) + 2 * types + c.culture_size();
	struct column_keys {
		char const* name;
		std::vector<int32_t> positions;
	};
	column_keys groups[] = { { "employment", { demographics::employed } }, { "needs", {} }, { "shares", {} } };
	for(auto t : c.pop_type_range())
		groups[0].positions.push_back(demographics::to_employment_key(s, t).index());
	for(int32_t k = demographics::poor_life_needs; k <= demographics::rich_luxury_needs; ++k)
		groups[1].positions.push_back(k);
	for(uint32_t k = 0; k < demographics::pop_demographics_size(s); ++k)
		groups[2].positions.push_back(int32_t(first_share + k));
	for(auto const& g : groups)
		EXPECT_TRUE(std::any_of(g.positions.begin(), g.positions.end(), changed)) << g.name;
}

} // namespace

// The fixture world's history gives Arnland the decision found_academy: its effect has run when the
// build ends (a flag, prestige and an event five days on).
TEST(finish_scenario, history_decisions_run_their_effects) {
	scenario_test::build_fixture w;
	{
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		ASSERT_TRUE(w.state->file_roots.add_root("."));
		sys::build_scenario(*w.state, w.err, {1836, 1, 1});
	}
	ASSERT_FALSE(w.err.fatal) << w.err.errors();
	auto const& s = *w.state;
	auto const& c = s.container;
	dcon::nation_id arnland;
	for(uint32_t i = 0; i < c.national_identity_size(); ++i) {
		auto const id = dcon::national_identity_id::from_index(int32_t(i));
		if(nations::identifying_int_to_tag(c.national_identity.identifying_int[id]) == "ARN")
			arnland = c.national_identity_get_holder(id);
	}
	ASSERT_TRUE(arnland);
	auto const& names = s.national_definitions.flag_variable_names;
	auto const flag = std::find_if(names.begin(), names.end(), [&](dcon::text_key k) { return s.to_string_view(k) == "academy_founded"; });
	ASSERT_NE(flag, names.end());
	EXPECT_TRUE(c.nation.flag_variables.get(arnland, dcon::national_flag_key(uint16_t(flag - names.begin() + 1))));
	EXPECT_EQ(c.nation.prestige[arnland], 12.0f); // 10 from the history file, 2 from the decision
	auto const scheduled = std::count_if(s.scheduled_national_events.begin(), s.scheduled_national_events.end(),
		[&](auto const& e) { return e.n == arnland && e.e && e.date == s.current_date + 5; });
	EXPECT_EQ(scheduled, 1);
}

} // namespace finishing_test
