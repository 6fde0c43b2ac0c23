// The game day's own steps on the fixture world: pops removed below one person each day and below
// twenty in April of even years, the price record every sixteenth day, and autosaves by the setting.
#include <gtest/gtest.h>
#include "core/settings/user_settings.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.hpp"
#include "core/interface/interface_records.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "platform/user_folders.hpp"
#include "simulation/game_day.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace day_schedule_integration_test {

namespace {

using namespace day_test;

// A pop found by a militancy no rule gives that day (rows 0-15 lie outside the day's rotation slices).
bool has_pop_marked(sys::state const& s, float militancy) {
	auto const& c = s.container;
	for(uint32_t i = 0; i < c.pop_size(); ++i)
		if(c.pop.militancy[dcon::pop_id::from_index(i)] == militancy)
			return true;
	return false;
}

TEST(game_day, pops_below_one_person_leave_every_day_and_below_twenty_in_april_of_even_years) {
	temp_home home;
	worker_count_guard restore;
	parallel::set_worker_count(1);
	auto game = build_fixture_world();
	auto& s = *game;
	auto& c = s.container;
	ASSERT_GE(c.pop_size(), 4u);
	auto const pop = [](uint32_t i) { return dcon::pop_id::from_index(i); };

	struct row {
		int32_t y;
		uint32_t m;
		uint32_t d; // the day the tick moves to
		float small;
		float kept;
	};
	row const rows[] = {
		{ 1836, 1, 2, 0.999f, 1.0f },  // an ordinary day: below 1 leaves, exactly 1 stays
		{ 1836, 4, 1, 19.9f, 20.0f },  // April of an even year: below 20 leaves
	};
	for(auto const& r : rows) {
		s.current_date = sys::date(uint32_t(sys::days_from_civil(r.y, r.m, r.d) - s.start_date));
		c.pop.size[pop(0)] = r.small;
		c.pop.militancy[pop(0)] = 9.125f;
		c.pop.size[pop(1)] = r.kept;
		c.pop.militancy[pop(1)] = 8.625f;
		sys::single_game_tick(s);
		ASSERT_EQ(sys::calendar_of(s).day, int32_t(r.d));
		EXPECT_FALSE(has_pop_marked(s, 9.125f)) << r.y << "-" << r.m << "-" << r.d;
		EXPECT_TRUE(has_pop_marked(s, 8.625f)) << r.y << "-" << r.m << "-" << r.d;
		for(uint32_t i = 0; i < c.pop_size(); ++i)
			EXPECT_GE(c.pop.size[pop(i)], r.m == 4 ? 20.0f : 1.0f);
	}

	// In April of an odd year a pop of 19.9 stays.
	s.current_date = sys::date(uint32_t(sys::days_from_civil(1837, 4, 1) - s.start_date));
	c.pop.size[pop(0)] = 19.9f;
	c.pop.militancy[pop(0)] = 9.125f;
	sys::single_game_tick(s);
	EXPECT_TRUE(has_pop_marked(s, 9.125f));
}

// Many pops, small ones at the ends of the rows' blocks and at the last row: the step leaves the rows
// that removing them one by one from the highest row down leaves (a removal moves the last row into
// the freed one), for one worker and for several.
TEST(game_day, pop_removal_over_many_pops_leaves_the_rows_of_the_walk_one_by_one) {
	worker_count_guard restore;
	auto const step = std::ranges::find_if(sys::game_day_steps(), [](sys::day_step const& d) {
		return std::string_view(d.name) == "pop removal";
	});
	ASSERT_NE(step, sys::game_day_steps().end());
	for(uint32_t workers : {1u, 4u}) {
		parallel::set_worker_count(workers);
		auto game = build_fixture_world();
		auto& s = *game;
		auto& c = s.container;
		auto const pop = [](uint32_t i) { return dcon::pop_id::from_index(i); };
		while(c.pop_size() < 3000)
			(void)c.create_pop();
		std::vector<float> marks; // the walk one by one on a list of the pops' marks
		for(uint32_t i = 0; i < c.pop_size(); ++i) {
			bool const small = i == 0 || i % 1024 == 1023 || i % 1024 == 0 || i % 97 == 5 || i + 1 == c.pop_size();
			c.pop.size[pop(i)] = small ? 0.5f : 2.0f;
			c.pop.militancy[pop(i)] = float(i);
			marks.push_back(small ? -1.0f : float(i));
		}
		for(size_t i = marks.size(); i-- > 0;) {
			if(marks[i] < 0.0f) {
				marks[i] = marks.back();
				marks.pop_back();
			}
		}
		step->run(s, sys::calendar_of(s));
		std::vector<float> left;
		for(uint32_t i = 0; i < c.pop_size(); ++i)
			left.push_back(c.pop.militancy[pop(i)]);
		EXPECT_EQ(left, marks) << workers << " workers";
	}
}

TEST(game_day, every_sixteenth_day_records_the_prices) {
	temp_home home;
	worker_count_guard restore;
	parallel::set_worker_count(1);
	auto game = build_fixture_world();
	auto& s = *game;
	auto& c = s.container;
	ASSERT_GT(c.commodity_size(), 0u);
	auto const com = dcon::commodity_id::from_index(0);
	auto const row = [](uint32_t r) { return dcon::price_record_slot_key::from_index(r); };
	c.commodity.price_record.get(com, row(1)) = -1.0f;
	while(s.current_date.value < 15)
		sys::single_game_tick(s);
	EXPECT_EQ(c.commodity.price_record.get(com, row(1)), -1.0f);
	sys::single_game_tick(s); // date 16
	EXPECT_EQ(c.commodity.price_record.get(com, row(1)), c.commodity.current_price[com]);
	float const recorded = c.commodity.price_record.get(com, row(1));
	sys::single_game_tick(s); // date 17 leaves it
	EXPECT_EQ(c.commodity.price_record.get(com, row(1)), recorded);
}

uint32_t count_autosaves(std::filesystem::path const& root) {
	uint32_t n = 0;
	for(auto const& e : std::filesystem::recursive_directory_iterator(root))
		if(e.is_regular_file() && e.path().filename().string().starts_with("autosave"))
			++n;
	return n;
}

TEST(game_day, autosaves_follow_the_setting) {
	temp_home home;
	worker_count_guard restore;
	parallel::set_worker_count(1);
	auto game = build_fixture_world();
	auto& s = *game;
	struct row {
		uint8_t setting;
		int32_t y;
		uint32_t m;
		uint32_t d; // the day the tick moves to
		bool written;
	};
	row const rows[] = {
		{ 3, 1836, 3, 14, true }, { 0, 1837, 1, 1, false }, { 1, 1836, 3, 1, false }, { 1, 1837, 1, 1, true },
		{ 2, 1837, 2, 1, true }, { 2, 1837, 2, 2, false },
	};
	uint32_t expected = 0;
	for(auto const& r : rows) {
		s.user_settings.autosaves = r.setting;
		s.current_date = sys::date(uint32_t(sys::days_from_civil(r.y, r.m, r.d) - s.start_date));
		sys::single_game_tick(s);
		expected += r.written ? 1u : 0u;
		EXPECT_EQ(count_autosaves(home.dir.path()), expected)
			<< "setting " << int(r.setting) << " on " << r.y << "-" << r.m << "-" << r.d;
	}
}

// The size limit of files this process writes, lowered for the scope: a write past it fails with
// EFBIG ("File too large"), as one on a full disk fails with ENOSPC, and the signal it would raise is
// ignored meanwhile.
struct file_size_limit {
	rlimit before{};
	void (*signal_before)(int) = nullptr;
	explicit file_size_limit(rlim_t bytes) {
		getrlimit(RLIMIT_FSIZE, &before);
		signal_before = std::signal(SIGXFSZ, SIG_IGN);
		rlimit const lowered{ bytes, before.rlim_max };
		setrlimit(RLIMIT_FSIZE, &lowered);
	}
	~file_size_limit() {
		setrlimit(RLIMIT_FSIZE, &before);
		std::signal(SIGXFSZ, signal_before);
	}
};

std::string file_text(std::filesystem::path const& p) {
	std::ifstream in(p, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The autosave messages the ring holds, taken out of it; the popups raised, taken too.
struct told_t {
	int log_lines = 0;
	std::vector<std::string> popups;
};
told_t take_told(sys::state& s) {
	told_t t;
	notification::message m;
	while(s.notification_queue.pop(m))
		if(m.type == notification::type_byte(notification::message_type::autosave_failed) && m.source == s.local_player_nation)
			++t.log_lines;
	auto& ui = s.ui_data;
	std::lock_guard const lock(ui.popup_lock);
	if(ui.popup_pending)
		t.popups.push_back(ui.popup_title + ": " + ui.popup_text);
	for(auto const& w : ui.popup_waiting)
		t.popups.push_back(w.title + ": " + w.text);
	ui.popup_pending = false;
	ui.popup_waiting.clear();
	return t;
}

TEST(game_day, a_failed_autosave_is_told_once_per_cause_and_keeps_the_slots_file) {
	temp_home home;
	worker_count_guard restore;
	parallel::set_worker_count(1);
	auto game = build_fixture_world();
	auto& s = *game;
	ASSERT_FALSE(s.nations_by_rank.empty());
	s.local_player_nation = s.nations_by_rank.front();
	s.user_settings.autosaves = 3; // every day
	auto const folder = std::filesystem::path(fs::save_games_folder().relative_path);

	sys::single_game_tick(s); // slot 0 written
	ASSERT_EQ(count_autosaves(home.dir.path()), 1u);
	auto const slot = s.autosave_slot;
	// The slot the next autosave writes holds an older file, which a failed write must leave whole.
	auto const slot_file = folder / ("autosave_" + std::to_string(slot) + ".bin");
	std::string const older(4096, 'k');
	{
		std::ofstream out(slot_file, std::ios::binary);
		out << older;
	}
	(void)take_told(s);

	{
		file_size_limit const full(1024);
		sys::single_game_tick(s);
		sys::single_game_tick(s);
		sys::single_game_tick(s);
	}
	auto const told = take_told(s);
	EXPECT_EQ(told.log_lines, 1) << "three failures of one cause are told once";
	ASSERT_EQ(told.popups.size(), 1u);
	EXPECT_NE(told.popups[0].find("Autosave Error"), std::string::npos) << told.popups[0];
	EXPECT_NE(told.popups[0].find("File too large"), std::string::npos) << "the reason in words: " << told.popups[0];
	EXPECT_EQ(file_text(slot_file), older) << "the slot's previous file stays";
	EXPECT_EQ(s.autosave_slot, slot) << "a failed autosave takes no slot";
	for(auto const& e : std::filesystem::directory_iterator(folder))
		EXPECT_FALSE(e.path().filename().string().starts_with(".write-")) << "no temporary file is left: " << e.path();

	// A success forgets the cause: the next failure of the same cause is told again.
	sys::single_game_tick(s);
	EXPECT_NE(file_text(slot_file), older);
	EXPECT_EQ(take_told(s).log_lines, 0);
	{
		file_size_limit const full(1024);
		sys::single_game_tick(s);
	}
	EXPECT_EQ(take_told(s).log_lines, 1);
}

} // namespace

} // namespace day_schedule_integration_test
