// The digest's population ledger: each size change counted under the step that made it, the moves
// between nations on both sides, soldiers' and rebels' losses apart, and the rest of the change as
// "other", so that a line always adds up to the change of the nation's people.
#include <gtest/gtest.h>

#include "parsing/text/values.hpp"

#include <algorithm>
#include <string_view>

#include "simulation/game_day.hpp"
#include "tests/gamerules/population/moves_world.hpp"
#include "tools/day_digest/population_log.hpp"

namespace tools_population_log_test {

namespace {

using namespace moves_test;
using digest::pop_cause;

struct log_world : world {
	log_world() {
		auto& c = ws->container;
		char const* const tags[nation_count] = {"HOM", "OTH", "NEI", "FAR", "UNC", "NON"};
		for(int32_t n = 0; n < nation_count; ++n)
			c.national_identity.identifying_int[dcon::national_identity_id::from_index(n)] =
				nations::tag_to_identifying_int(tags[n][0], tags[n][1], tags[n][2]);
	}
	// A step of the day's schedule by name (the ledger knows the steps by their names).
	static sys::day_step const& step(std::string_view name) {
		auto const steps = sys::game_day_steps();
		auto const it = std::find_if(steps.begin(), steps.end(), [&](sys::day_step const& s) { return s.name == name; });
		EXPECT_NE(it, steps.end()) << name;
		return *it;
	}
	template<typename F>
	void run(digest::population_log& log, std::string_view name, F const& change) {
		auto const& st = step(name);
		log.before_step(*ws, st);
		change();
		log.after_step(*ws, st);
	}
	float& size(dcon::pop_id p) {
		return ws->container.pop.size[p];
	}
};

TEST(population_log, every_change_is_counted_under_its_cause_and_the_line_adds_up) {
	log_world w;
	auto& c = w.ws->container;
	auto const home_a = w.add_pop(0, w.farmers, 1000.0f);
	auto const home_b = w.add_pop(1, w.craftsmen, 500.0f);
	auto const neighbour = w.add_pop(5, w.farmers, 800.0f);
	auto const neighbour_b = w.add_pop(5, w.craftsmen, 100.0f);
	auto const rebels = w.add_pop(2, w.laborers, 300.0f);
	auto const faction = c.create_rebel_faction();
	c.pop_set_rebel_faction(rebels, faction);

	digest::population_log log(*w.ws, {"HOM", "NEI"});
	ASSERT_EQ(log.unknown_tag(), "");
	// Growth of 40 at home and 8 in the neighbour's pop.
	w.run(log, "pop updates", [&] { w.size(home_a) += 40.0f; w.size(neighbour) += 8.0f; });
	// 25 promoted (one pop gives, another takes): counted once, as the people who arrived.
	w.run(log, "promotions", [&] { w.size(home_a) -= 25.0f; w.size(home_b) += 25.0f; });
	// 60 emigrate from home to the neighbour, 5 the other way.
	w.run(log, "emigration", [&] {
		w.size(home_a) -= 60.0f;
		w.size(neighbour) += 60.0f;
		w.size(neighbour_b) -= 5.0f;
		w.size(home_b) += 5.0f;
	});
	// Regiment damage: 30 soldiers and 12 rebels die.
	w.run(log, "regiment damage", [&] { w.size(home_a) -= 30.0f; w.size(rebels) -= 12.0f; });
	// A step the ledger does not watch: an event adds 7 people.
	w.run(log, "events", [&] { w.size(home_b) += 7.0f; });

	char* text = nullptr;
	size_t length = 0;
	std::FILE* out = open_memstream(&text, &length);
	log.print(*w.ws, 30, out);
	std::fclose(out);
	std::string const printed(text, length);
	std::free(text);

	auto const& home = log.lines()[0].back();
	EXPECT_TRUE(home.exists);
	EXPECT_DOUBLE_EQ(home.population, 1000.0 + 500.0 + 300.0 + 40.0 - 60.0 + 5.0 - 30.0 - 12.0 + 7.0);
	EXPECT_DOUBLE_EQ(home.change, 40.0 - 60.0 + 5.0 - 30.0 - 12.0 + 7.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::growth)], 40.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::promotion)], 25.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::emigration)], -60.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::immigration)], 5.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::battle)], -30.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::rebellion)], -12.0);
	EXPECT_DOUBLE_EQ(home.by_cause[size_t(pop_cause::other)], 7.0);

	auto const& neighbour_line = log.lines()[1].back();
	EXPECT_DOUBLE_EQ(neighbour_line.change, 8.0 + 60.0 - 5.0);
	EXPECT_DOUBLE_EQ(neighbour_line.by_cause[size_t(pop_cause::immigration)], 60.0);
	EXPECT_DOUBLE_EQ(neighbour_line.by_cause[size_t(pop_cause::emigration)], -5.0);
	EXPECT_DOUBLE_EQ(neighbour_line.by_cause[size_t(pop_cause::other)], 0.0);

	EXPECT_NE(printed.find("population 30 HOM 1750 change -50: growth +40 emigration -60 immigration +5 battle -30 "
		"rebellion -12 removed +0 other +7; moved within: promotion 25"), std::string::npos) << printed;

	// The next line counts from this one.
	w.run(log, "pop removal", [&] { w.size(home_b) = 0.0f; });
	std::FILE* sink = std::fopen("/dev/null", "w");
	log.print(*w.ws, 60, sink);
	std::fclose(sink);
	auto const& next = log.lines()[0].back();
	EXPECT_DOUBLE_EQ(next.change, -537.0);
	EXPECT_DOUBLE_EQ(next.by_cause[size_t(pop_cause::removed)], -537.0);
	EXPECT_DOUBLE_EQ(next.by_cause[size_t(pop_cause::growth)], 0.0);
}

TEST(population_log, an_unknown_tag_is_named) {
	log_world w;
	digest::population_log log(*w.ws, {"HOM", "XYZ", "Q"});
	EXPECT_EQ(log.unknown_tag(), "XYZ");
}

} // namespace

} // namespace tools_population_log_test
