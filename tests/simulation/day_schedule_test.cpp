// The day's schedule as data: its steps in their order with their days, the days a step is due on,
// and the parallel sections' tasks, which never write the same thing twice in one section.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/game_day.hpp"

namespace day_schedule_test {

namespace {

using sys::daily;
using sys::day_when;
using sys::every_k_days;
using sys::in_months;
using sys::on_days;

// One expected row of the schedule, compared by position: row i is held against step i of the real
// list, so the place of a row in the table matters as much as its content.
struct pinned_step {
	std::string_view name;
	day_when when;
};

// The whole schedule: swapping two steps, moving one to another day or dropping one fails here.
pinned_step const pinned[] = {
	{ "requests", daily() },
	{ "weights and movement plans", daily() },
	{ "pop updates", daily() },
	{ "promotions", daily() },
	{ "assimilation", daily() },
	{ "internal migration", daily() },
	{ "colonial migration", daily() },
	{ "emigration", daily() },
	{ "conversion", daily() },
	{ "pop removal", daily() },
	{ "demographics", daily() },
	{ "nation and province refreshes", daily() },
	{ "ticking war score", daily() },
	{ "economy", daily() },
	{ "organisation", daily() },
	{ "sieges", daily() },
	{ "movement", daily() },
	{ "naval combat", daily() },
	{ "land combat", daily() },
	{ "mobilisation", daily() },
	{ "colonisation", daily() },
	{ "casus belli", daily() },
	{ "events", daily() },
	{ "research", daily() },
	{ "military scores", daily() },
	{ "rankings", daily() },
	{ "great powers", daily() },
	{ "influence", daily() },
	{ "crisis", daily() },
	{ "elections", daily() },
	{ "colonial investment", every_k_days(4, 0) },
	{ "province threats", daily() },
	{ "army targets", daily() },
	{ "obsolete ships", daily() },
	{ "monthly nation update", on_days({ 1 }) },
	{ "factory pruning", on_days({ 1 }) },
	{ "computer decisions", on_days({ 1, 16 }) },
	{ "blockades", on_days({ 2 }) },
	{ "national modifiers", on_days({ 2 }) },
	{ "province modifiers", on_days({ 2 }) },
	{ "budget bounds", on_days({ 2 }) },
	{ "leaders", on_days({ 3 }) },
	{ "computer war goals", on_days({ 3 }) },
	{ "reinforcement", on_days({ 4 }) },
	{ "movements", on_days({ 5 }) },
	{ "rebel membership", on_days({ 5 }) },
	{ "invalid factions", on_days({ 5 }) },
	{ "computer alliances", on_days({ 6 }) },
	{ "rivals and threats", on_days({ 7 }) },
	{ "attrition", on_days({ 8 }) },
	{ "ship repair", on_days({ 9 }) },
	{ "crime", on_days({ 10 }) },
	{ "nationalism", on_days({ 11 }) },
	{ "computer research", on_days({ 12 }) },
	{ "computer influence", on_days({ 13 }) },
	{ "computer focuses", on_days({ 14 }) },
	{ "inventions", on_days({ 15 }) },
	{ "computer units", on_days({ 17 }) },
	{ "computer factories", on_days({ 18 }) },
	{ "computer budgets", on_days({ 19 }) },
	{ "flashpoints", on_days({ 20 }) },
	{ "computer colonies", on_days({ 21 }) },
	{ "computer reforms", on_days({ 22 }) },
	{ "civilisation", on_days({ 23 }) },
	{ "computer war declarations", on_days({ 23 }) },
	{ "rebel victories", on_days({ 24 }) },
	{ "rebel armies", on_days({ 12, 24, 30 }) },
	{ "rebel hunters", on_days({ 12, 24, 30 }) },
	{ "defections", on_days({ 25 }) },
	{ "computer peace offers", on_days({ 26 }) },
	{ "computer crisis diplomacy", on_days({ 27 }) },
	{ "revolts", on_days({ 28 }) },
	{ "great power interventions", on_days({ 29 }) },
	{ "computer casus belli", on_days({ 31 }) },
	{ "computer ruling parties", on_days({ 31 }) },
	{ "regiment damage", daily() },
	{ "upper houses", in_months({ 1 }) },
	{ "computer influence targets", in_months({ 1, 7 }) },
	{ "colony upgrades", in_months({ 2 }) },
	{ "quarterly pulse", in_months({ 3, 6, 9, 12 }) },
	{ "small pop removal", in_months({ 4 }) },
	{ "alliance pruning", in_months({ 5, 11 }) },
	{ "yearly pulse", in_months({ 10 }) },
	{ "computer navies", every_k_days(8, 0) },
	{ "computer army transport", every_k_days(4, 1) },
	{ "computer regiment merging", every_k_days(8, 2) },
	{ "computer army moves", every_k_days(4, 3) },
	{ "computer transport matching", every_k_days(8, 4) },
	{ "war clean-up", daily() },
	{ "dead nations", daily() },
	{ "black flags", daily() },
	{ "connected regions", daily() },
	{ "province statistics", daily() },
	{ "relation counts", daily() },
	{ "history", daily() },
	{ "autosave", daily() },
};

TEST(game_day_schedule, the_steps_run_in_their_pinned_order_on_their_pinned_days) {
	auto const steps = sys::game_day_steps();
	// This must stop the test on a mismatch: the loop below counts by the real schedule and
	// indexes the pinned table with the same number, so a longer schedule would read past the
	// table's end.
	ASSERT_EQ(steps.size(), std::size(pinned));
	for(size_t i = 0; i < steps.size(); ++i) {
		// A step inserted or dropped together with another change that keeps the count shifts the
		// rows between them, so the lowest step number reported is the place to look first.
		EXPECT_EQ(std::string_view(steps[i].name), pinned[i].name) << "step " << i;
		// Compared inside EXPECT_TRUE, so a failure shows the step's name and not the two day
		// rules.
		EXPECT_TRUE(steps[i].when == pinned[i].when) << steps[i].name;
		EXPECT_NE(steps[i].run, nullptr) << steps[i].name;
	}
}

// Builds calendar values by hand. The date is given apart from month and day and need not agree
// with them: the rows below use 6 February with dates 42, 44 and 48, so that only the date
// decides.
sys::day_values day(int32_t month, int32_t d, uint32_t date) {
	sys::day_values dv;
	dv.year = 1836;
	dv.month = month;
	dv.day = d;
	// Fixed at 31 for every month, February and June included, so a rule that depends on the
	// month's length can't be tested through this helper.
	dv.days_in_month = 31;
	dv.date = date;
	return dv;
}

TEST(game_day_schedule, a_step_is_due_on_its_days_only) {
	struct row {
		day_when when;
		sys::day_values dv;
		bool due;
	};
	// The every_k_days(k, r) rows turn on the remainder of the date: 41 % 4 is 1, so (4, 1) is
	// due, while 42 % 4 is 2 and it is not; 48 % 8 is 0 and 44 % 8 is 4, so (8, 0) and (8, 4) are
	// due.
	row const rows[] = {
		{ daily(), day(7, 19, 200), true },
		{ on_days({ 12, 24, 30 }), day(3, 24, 83), true },
		{ on_days({ 12, 24, 30 }), day(3, 23, 82), false },
		{ on_days({ 31 }), day(1, 31, 30), true },
		{ on_days({ 1 }), day(1, 31, 30), false },
		{ in_months({ 3, 6, 9, 12 }), day(6, 1, 152), true },
		{ in_months({ 3, 6, 9, 12 }), day(6, 2, 153), false }, // only on the first day of the month
		{ in_months({ 3, 6, 9, 12 }), day(7, 1, 182), false },
		{ every_k_days(4, 1), day(2, 5, 41), true },
		{ every_k_days(4, 1), day(2, 6, 42), false },
		{ every_k_days(8, 0), day(2, 6, 48), true },
		{ every_k_days(8, 4), day(2, 6, 44), true },
	};
	for(auto const& r : rows)
		EXPECT_EQ(sys::is_due(r.when, r.dv), r.due) << "month " << r.dv.month << " day " << r.dv.day << " date " << r.dv.date;
}

TEST(game_day_schedule, no_two_tasks_of_a_section_write_the_same_thing_and_each_says_what_it_writes) {
	auto const sections = sys::game_day_sections();
	ASSERT_EQ(sections.size(), 3u);
	for(auto const& section : sections) {
		// Both sets start empty for each section: the same target or task name may come back in
		// another section, but not within one.
		std::set<std::string_view> written;
		std::set<std::string_view> names;
		for(auto const& task : section.tasks) {
			// The insertion reports false when the name is already there. Names must be unique
			// within a section because find_day_task picks a task by section and name.
			EXPECT_TRUE(names.insert(task.name).second) << section.name << ": two tasks named " << task.name;
			EXPECT_FALSE(task.writes[0].empty()) << section.name << ": " << task.name << " names nothing it writes";
			// The check compares the names a task declares, as exact text, so a task that starts
			// writing something new needs it added to its list. A name listed twice by one task
			// fails as well.
			for(auto w : task.writes) {
				// Unused entries are empty and are skipped; counted, the second one in a section
				// would look like a second writer.
				if(!w.empty()) {
					EXPECT_TRUE(written.insert(w).second) << section.name << ": " << w << " has two writers";
				}
			}
		}
		// Each section is run by the step of its name.
		bool stepped = false;
		// The match is by text, so renaming a step means renaming its section too.
		for(auto const& step : sys::game_day_steps())
			stepped |= std::string_view(step.name) == section.name;
		EXPECT_TRUE(stepped) << section.name;
	}
	// Both names have to match: the same task name under an unknown section gives null, as does an
	// unknown task in a real section.
	EXPECT_NE(sys::find_day_task("pop updates", "militancy"), nullptr);
	EXPECT_EQ(sys::find_day_task("pop updates", "no such task"), nullptr);
	EXPECT_EQ(sys::find_day_task("no such section", "militancy"), nullptr);
}

} // namespace

} // namespace day_schedule_test
