// The generated world's events as its players meet them: the build of the world reports no problem
// (every picture an event or decision names exists, every event is fired by something), the great
// powers and the first rows of the front end's list see a few event windows a year and not a flood,
// and no option gives more than a tenth of what the median great power earns or researches in its
// first year.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "platform/parallel.hpp"
#include "simulation/game_day.hpp"
#include "tests/support/loaded_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"
#include "worldgen/worldgen.hpp"

namespace generated_events_integration_test {

namespace {

namespace fsys = std::filesystem;

// A world small enough for every run of the tests: about 150 provinces and a dozen nations, as
// many provinces a nation as at the full size.
constexpr double reduced_scale = 0.05;


std::vector<fsys::path> files_below(fsys::path const& folder) {
	std::vector<fsys::path> out;
	for(auto const& e : fsys::directory_iterator(folder))
		if(e.is_regular_file() && e.path().extension() == ".txt")
			out.push_back(e.path());
	std::sort(out.begin(), out.end());
	return out;
}

// The largest amount of money and of research points any effect of the folder's files gives or
// takes, as written. The generator writes money given or taken as "treasury"; "money = " stands
// only in conditions (a sum held), which give nothing.
struct largest_amounts {
	double money = 0;
	double research = 0;
	std::string money_line, research_line;
};
void add_amounts(fsys::path const& folder, largest_amounts& l) {
	std::regex const amount("\\b(treasury|research_points)\\s*=\\s*(-?[0-9.]+)");
	for(auto const& file : files_below(folder)) {
		auto const text = test_support::read_file(file);
		for(std::sregex_iterator m(text.begin(), text.end(), amount), end; m != end; ++m) {
			double const v = std::abs(std::stod((*m)[2].str()));
			bool const research = (*m)[1] == "research_points";
			auto& largest = research ? l.research : l.money;
			if(v > largest) {
				largest = v;
				(research ? l.research_line : l.money_line) = file.filename().string() + ": " + m->str();
			}
		}
	}
}

// Every nation's event windows by game year, and the great powers' first-year figures.
struct measured_play {
	std::vector<dcon::nation_id> measured; // the great powers of the first day, then the first rows not among them
	size_t great_power_count = 0;
	std::map<dcon::nation_id, std::vector<int32_t>> events_by_year;
	std::map<dcon::nation_id, int32_t> provincial_events; // of all years
	std::map<dcon::nation_id, int32_t> provinces_at_end;
	// Days of each year on which the nation held no land, when it has no government to tell of events,
	// or held land but was not played (a nation that comes back after its fall is the computer's): no
	// player then sees its events.
	std::map<dcon::nation_id, std::vector<int32_t>> landless_days;
	std::map<dcon::nation_id, std::vector<int32_t>> unplayed_days;
	std::vector<double> first_year_income, first_year_research; // of the great powers
	std::vector<std::string> names;
};

// Plays `years` years with the measured nations in the hands of players who answer nothing (their
// events wait for them, as on screen), counting each event that reaches one of them.
measured_play play(sys::state& s, int32_t years) {
	measured_play m;
	auto& c = s.container;
	for(auto const& g : s.great_powers)
		m.measured.push_back(g.nation);
	m.great_power_count = m.measured.size();
	auto const rows = ui::playable_nations(s, ui::playable_countries_sort{}.value);
	for(size_t i = 0; i < std::min<size_t>(5, rows.size()); ++i)
		if(std::find(m.measured.begin(), m.measured.end(), rows[i]) == m.measured.end())
			m.measured.push_back(rows[i]);
	for(auto n : m.measured) {
		c.nation.is_player_controlled.set(n, true);
		m.events_by_year[n].assign(size_t(years), 0);
		m.landless_days[n].assign(size_t(years), 0);
		m.unplayed_days[n].assign(size_t(years), 0);
		m.names.push_back(text::key_to_plain_string(s, text::get_name(s, n)));
	}
	m.first_year_income.assign(m.great_power_count, 0.0);
	m.first_year_research.assign(m.great_power_count, 0.0);

	// An event's record is told apart by its random values, day, event and receiver.
	std::set<std::tuple<int, uint32_t, uint32_t, int32_t, uint32_t, uint32_t>> seen;
	auto count = [&](int kind, uint32_t lo, uint32_t hi, sys::date d, uint32_t e, dcon::nation_id n, int32_t year) {
		if(!seen.emplace(kind, lo, hi, d.to_raw_value(), e, uint32_t(n.index())).second)
			return;
		if(auto it = m.events_by_year.find(n); it != m.events_by_year.end()) {
			++it->second[size_t(year)];
			m.provincial_events[n] += kind >= 2 ? 1 : 0;
		}
	};
	int32_t const days = years * 365;
	for(int32_t day = 0; day < days; ++day) {
		int32_t const year = day / 365;
		if(year == 0) {
			for(size_t g = 0; g < m.great_power_count; ++g) {
				auto const n = m.measured[g];
				m.first_year_income[g] += economy::estimate_tax_income(s, n) + economy::estimate_tariff_income(s, n) +
					economy::estimate_gold_income(s, n);
				m.first_year_research[g] += nations::daily_research_points(s, n);
			}
		}
		sys::single_game_tick(s);
		for(auto n : m.measured)
			if(c.nation.owned_province_count[n] == 0)
				++m.landless_days[n][size_t(year)];
			else if(!c.nation.is_player_controlled.get(n))
				++m.unplayed_days[n][size_t(year)];
		for(auto const& r : s.pending_national_events)
			count(0, r.r_lo, r.r_hi, r.date, uint32_t(r.e.index()), r.n, year);
		for(auto const& r : s.pending_free_national_events)
			count(1, r.r_lo, r.r_hi, r.date, uint32_t(r.e.index()), r.n, year);
		for(auto const& r : s.pending_provincial_events)
			count(2, r.r_lo, r.r_hi, r.date, uint32_t(r.e.index()) * 65536u + uint32_t(r.p.index()), c.province_ownership.nation[r.p], year);
		for(auto const& r : s.pending_free_provincial_events)
			count(3, r.r_lo, r.r_hi, r.date, uint32_t(r.e.index()) * 65536u + uint32_t(r.p.index()), c.province_ownership.nation[r.p], year);
	}
	for(auto n : m.measured)
		m.provinces_at_end[n] = int32_t(c.nation.owned_province_count[n]);
	return m;
}

double median(std::vector<double> v) {
	std::sort(v.begin(), v.end());
	// Of an even count, the lower of the two middle values: the stricter bound.
	return v.empty() ? 0.0 : v[(v.size() - 1) / 2];
}

// Plays the world and checks what the issue asks of it; prints the figures when `print`.
void check_world(uint64_t seed, double scale, int32_t years, bool print) {
	SCOPED_TRACE("seed " + std::to_string(seed));
	test_support::temp_home home;
	test_support::temp_dir world;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{ seed, scale }, world.path(), error)) << error;
	auto b = test_support::load_world(world.path());
	ASSERT_FALSE(b.built.fatal);
	ASSERT_TRUE(b.state);
	auto& s = *b.state;
	s.user_settings.autosaves = 0;
	// A new game draws its own seed; the figures are those of one fixed game.
	s.game_seed = 0x5EED0DA1u;

	largest_amounts largest;
	add_amounts(world.path() / "events", largest);
	add_amounts(world.path() / "decisions", largest);

	parallel::set_worker_count(print ? 8 : 4);
	auto const m = play(s, years);
	parallel::set_worker_count(0);
	ASSERT_GE(m.great_power_count, 4u);

	double const income = median(m.first_year_income);
	double const research = median(m.first_year_research);
	if(print) {
		std::printf("seed %llu: median great power's first year: income %.0f, research %.0f; a tenth: %.0f and %.1f\n",
			static_cast<unsigned long long>(seed), income, research, income / 10, research / 10);
		std::printf("largest money of an effect %.0f (%s)\nlargest research %.0f (%s)\n", largest.money, largest.money_line.c_str(),
			largest.research, largest.research_line.c_str());
	}
	EXPECT_LE(largest.money, income / 10) << largest.money_line;
	EXPECT_LE(largest.research, research / 10) << largest.research_line;

	for(size_t i = 0; i < m.measured.size(); ++i) {
		auto const n = m.measured[i];
		auto const& by_year = m.events_by_year.at(n);
		auto const& landless = m.landless_days.at(n);
		auto const& unplayed = m.unplayed_days.at(n);
		double total = 0;
		int32_t fewest = 1 << 30; // of the years it held land and was played throughout
		std::string row;
		for(size_t y = 0; y < by_year.size(); ++y) {
			total += by_year[y];
			row += " " + std::to_string(by_year[y]);
			if(landless[y] > 0)
				row += " (" + std::to_string(landless[y]) + " days without land)";
			if(unplayed[y] > 0)
				row += " (" + std::to_string(unplayed[y]) + " days not played)";
			if(landless[y] == 0 && unplayed[y] == 0)
				fewest = std::min(fewest, by_year[y]);
		}
		char const* what = i < m.great_power_count ? "great power" : "front row";
		if(print)
			std::printf("%-11s %-20s events by year:%s  mean %.1f (of them provincial %d; provinces at the end %d)\n", what,
				m.names[i].c_str(), row.c_str(), total / double(years), m.provincial_events.at(n), m.provinces_at_end.at(n));
		SCOPED_TRACE(std::string(what) + " " + m.names[i] + ", events by year:" + row);
		if(fewest < (1 << 30)) {
			EXPECT_GE(fewest, 2);
		}
		EXPECT_LE(total / double(years), 12.0);
	}
}

} // namespace

TEST(generated_events, the_build_reports_no_problem_and_every_picture_named_exists) {
	for(uint64_t seed : { 7u, 11u }) {
		SCOPED_TRACE(seed);
		test_support::temp_home home;
		test_support::temp_dir world;
		std::string error;
		ASSERT_TRUE(worldgen::generate(worldgen::options{ seed, reduced_scale }, world.path(), error)) << error;
		auto const b = test_support::load_world(world.path());
		EXPECT_FALSE(b.built.fatal);
		EXPECT_TRUE(b.state);
		EXPECT_EQ(b.report.errors(), "");
		EXPECT_EQ(b.report.warnings(), "");

		// An event without its picture shows the fallback in silence: each name is looked for as the
		// builder looks for it.
		std::regex const picture("\\bpicture\\s*=\\s*\"([^\"]+)\"");
		size_t named = 0;
		for(auto const* folder : { "events", "decisions" }) {
			for(auto const& file : files_below(world.path() / folder)) {
				auto const text = test_support::read_file(file);
				for(std::sregex_iterator m(text.begin(), text.end(), picture), end; m != end; ++m) {
					++named;
					auto const base = world.path() / "gfx" / "pictures" / folder / (*m)[1].str();
					bool const found = fsys::exists(base.string() + ".tga") || fsys::exists(base.string() + ".dds") ||
						fsys::exists(base.string() + ".png");
					EXPECT_TRUE(found) << (*m)[1].str() << " named in " << file.filename().string();
				}
			}
		}
		EXPECT_GT(named, 20u);
	}
}

// Two years of a reduced world, seeds 7 and 11: its events come as often for a nation as at the
// full size (their mean times shrink with their number).
TEST(generated_events, great_powers_and_first_rows_see_two_to_twelve_events_a_year_and_no_option_outweighs_a_tenth_of_a_year) {
	for(uint64_t seed : { 7u, 11u })
		check_world(seed, reduced_scale, 2, false);
}

// The full-size figures over five years (minutes of play): run with --gtest_also_run_disabled_tests.
TEST(generated_events, DISABLED_full_size_five_years) {
	for(uint64_t seed : { 7u, 11u })
		check_world(seed, 1.0, 5, true);
}

} // namespace generated_events_integration_test
