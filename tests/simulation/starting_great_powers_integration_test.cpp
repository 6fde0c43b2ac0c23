// The great powers a build starts with: ranked from the finished scores, so that the refresh after
// the build ranks the nations the same way and the first day neither drops nor adds a great power.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "simulation/game_day.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/support/temp_dir.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"
#include "queries/nation_queries.hpp"
#include "worldgen/worldgen.hpp"

namespace starting_great_powers_integration_test {

namespace {

namespace fsys = std::filesystem;

std::vector<dcon::nation_id> ranking(sys::state const& s) {
	std::vector<dcon::nation_id> out;
	for(auto n : s.nations_by_rank) {
		if(!n)
			break;
		out.push_back(n);
	}
	return out;
}

std::vector<dcon::nation_id> great_powers(sys::state const& s) {
	std::vector<dcon::nation_id> out;
	for(auto const& g : s.great_powers)
		out.push_back(g.nation);
	return out;
}

void replace_all(fsys::path const& p, std::string_view from, std::string_view to) {
	auto text = test_support::read_file(p);
	size_t replaced = 0;
	for(auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
		text.replace(at, from.size(), to);
		++replaced;
	}
	ASSERT_GT(replaced, 0u) << from;
	std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The fixture as it is, and a copy in which Belmark (prestige 5, civilised, third by prestige of
// the three great-power places) owns no province: Corvania holds Belcastra.
TEST(starting_great_powers, come_from_the_finished_ranking_and_stand_on_the_first_day) {
	struct variant {
		char const* name;
		void (*edit)(fsys::path const& world);
	};
	variant const variants[] = {
		{"the fixture world", [](fsys::path const&) {}},
		{"a civilised nation with prestige and no province",
			[](fsys::path const& w) { replace_all(w / "history/provinces/southland/5 - Belcastra.txt", "= BEL\n", "= COR\n"); }},
	};
	test_support::temp_home home;
	for(auto const& v : variants) {
		SCOPED_TRACE(v.name);
		test_support::temp_dir tmp;
		auto const world = tmp.path() / "world";
		fsys::copy(test_support::data_path("mini_world"), world, fsys::copy_options::recursive);
		v.edit(world);

		auto s = sys::make_state();
		{
			auto const cwd = fsys::current_path();
			fsys::current_path(world);
			ASSERT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
			parsers::error_handler err;
			sys::build_scenario(*s, err, {1836, 1, 1});
			fsys::current_path(cwd);
			ASSERT_FALSE(err.fatal) << err.errors();
		}
		auto& c = s->container;
		auto const built_ranking = ranking(*s);
		auto const starting = great_powers(*s);
		ASSERT_EQ(starting.size(), 3u);
		for(auto g : starting)
			EXPECT_FALSE(c.province_ownership_of_nation(g).empty()) << "great power " << g.index() << " owns no province";

		// The refresh a game runs after the build ranks the nations the same way.
		sys::fill_unsaved_data(*s);
		EXPECT_EQ(ranking(*s), built_ranking);
		EXPECT_EQ(great_powers(*s), starting);

		// The first day finds every great power of the start in its place: none lost, none new.
		s->user_settings.autosaves = 0;
		sys::single_game_tick(*s);
		auto after = great_powers(*s);
		auto sorted_start = starting;
		std::sort(after.begin(), after.end());
		std::sort(sorted_start.begin(), sorted_start.end());
		EXPECT_EQ(after, sorted_start);
		for(auto n : c.nation_range())
			EXPECT_EQ(c.nation.is_great_power.get(n), std::binary_search(after.begin(), after.end(), n)) << n.index();
	}
}

// The generated full-size world (seed 7): the build's great powers are the first of its ranking, the
// refresh ranks as the build did, and the first day keeps them. Its nations' military scores rest on
// their unit values, which a build must derive as a load does.
TEST(starting_great_powers, are_the_first_by_rank_on_the_generated_world) {
	test_support::temp_home home;
	test_support::temp_dir tmp;
	auto const world = tmp.path() / "world";
	std::string problem;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 1.0}, world, problem)) << problem;

	auto s = sys::make_state();
	{
		auto const cwd = fsys::current_path();
		fsys::current_path(world);
		ASSERT_TRUE(s->file_roots.add_root("."));
		parsers::error_handler err;
		sys::build_scenario(*s, err, {1836, 1, 1});
		fsys::current_path(cwd);
		ASSERT_FALSE(err.fatal) << err.errors();
	}
	auto& c = s->container;
	size_t const wanted = nations::great_nations_count(*s);
	auto const first_by_rank = [&] {
		auto r = ranking(*s);
		r.resize(std::min(r.size(), wanted));
		std::sort(r.begin(), r.end());
		return r;
	};
	auto const sorted_powers = [&] {
		auto g = great_powers(*s);
		std::sort(g.begin(), g.end());
		return g;
	};
	auto const built_ranking = ranking(*s);
	ASSERT_GE(built_ranking.size(), wanted);
	ASSERT_EQ(great_powers(*s).size(), wanted);
	EXPECT_EQ(sorted_powers(), first_by_rank());
	for(auto g : great_powers(*s))
		EXPECT_EQ(c.nation.rank[g], std::find(built_ranking.begin(), built_ranking.end(), g) - built_ranking.begin() + 1);

	sys::fill_unsaved_data(*s);
	EXPECT_EQ(ranking(*s), built_ranking);
	EXPECT_EQ(sorted_powers(), first_by_rank());
	for(auto g : great_powers(*s))
		EXPECT_LE(c.nation.rank[g], wanted) << "great power " << g.index();

	// The first day neither drops nor adds a great power.
	auto const starting = sorted_powers();
	s->user_settings.autosaves = 0;
	sys::single_game_tick(*s);
	EXPECT_EQ(sorted_powers(), starting);
}

} // namespace

} // namespace starting_great_powers_integration_test
