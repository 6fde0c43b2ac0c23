// The pops' dominant issue option and ideology, which the day's demographics step recomputes only for
// the pops whose support changed, against a full recomputation at the same point of every day of a
// generated world's game: its events move support, pops are born, move and die, and the support of a
// slice of the pops is blended each day.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "simulation/game_day.hpp"
#include "gamerules/population/demographics.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace population_pop_dominant_values_integration_test {

namespace {

struct dominant_columns {
	std::vector<dcon::issue_option_id> options;
	std::vector<dcon::ideology_id> ideologies;
};

dominant_columns read_columns(sys::state const& s) {
	auto const& c = s.container;
	dominant_columns r;
	for(auto p : c.pop_range()) {
		r.options.push_back(c.pop.dominant_issue_option[p]);
		r.ideologies.push_back(c.pop.dominant_ideology[p]);
	}
	return r;
}

size_t count_differing(dominant_columns const& a, dominant_columns const& b) {
	size_t n = 0;
	for(size_t i = 0; i < std::min(a.options.size(), b.options.size()); ++i)
		n += (a.options[i] != b.options[i] ? 1 : 0) + (a.ideologies[i] != b.ideologies[i] ? 1 : 0);
	return n;
}

TEST(pop_dominant_values, recomputed_for_changed_pops_they_equal_a_full_pass_every_day) {
	test_support::temp_home home;
	test_support::temp_dir folder;
	day_test::worker_count_guard workers;
	auto s = day_test::build_generated_world(folder.path());
	// Nearly even shares, the first a little ahead, so that each pop's first blend decides its dominant
	// values anew; then a full pass, so that the game starts from values that agree with them.
	auto& c = s->container;
	uint32_t const rows = demographics::pop_demographics_size(*s);
	for(auto p : c.pop_range())
		for(uint32_t k = 1; k <= rows; ++k)
			c.pop.demographics.values(k)[p.value] = k == 1 || k == c.ideology_size() + 1 ? 0.0101f : 0.01f;
	demographics::regenerate_aggregate_part(*s, demographics::aggregate_part::pop_issue_option);
	demographics::regenerate_aggregate_part(*s, demographics::aggregate_part::pop_ideology);
	size_t changed_values = 0;
	auto before = read_columns(*s);
	for(int32_t day = 1; day <= 75; ++day) {
		parallel::set_worker_count(day % 3 == 0 ? 4 : 1);
		// The day as single_game_tick runs it, step by step.
		s->current_date += 1;
		auto const dv = sys::calendar_of(*s);
		for(auto const& step : sys::game_day_steps()) {
			step.run(*s, dv);
			if(std::string_view(step.name) != "demographics")
				continue;
			// The full pass at the same point leaves the values as the day made them.
			auto const kept = read_columns(*s);
			demographics::regenerate_aggregate_part(*s, demographics::aggregate_part::pop_issue_option);
			demographics::regenerate_aggregate_part(*s, demographics::aggregate_part::pop_ideology);
			ASSERT_EQ(count_differing(kept, read_columns(*s)), 0u) << "day " << day;
			changed_values += count_differing(before, kept);
			before = kept;
		}
	}
	// The comparison saw values change.
	EXPECT_GT(changed_values, size_t(c.pop_size()));
}

} // namespace

} // namespace population_pop_dominant_values_integration_test
