// The event-choice commands and the local save, run through the dispatch on the event tests' world:
// a marker effect leaves a scheduled record that shows it ran, for which nation or province and with
// which random pair.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "commands/event_choices.hpp"
#include "tests/gamerules/events/events_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace event_choices_test {

namespace {

using events_test::mark;
using events_test::slot_type;
using cmd = command::command_type;

// Each choice test puts a pending event record in the world, answers it with a choice command that
// carries a copy of the record's fields, then checks whether the record is gone and which marks
// the chosen option left. Answering consumes the record, so a repeated answer has nothing left to
// match. The marks are read back by tag as seen triples, which compare as whole values and so
// check receiver and random pair together. The two save tests instead execute save_game records
// with the documents folder pointed at a temporary directory, and look at the files written and at
// SDL's event queue.
struct event_choices : events_test::events_world {
	// The pair a mark of `tag` saw, for the nation or province it ran for.
	struct seen {
		int32_t receiver = 0;
		uint32_t sixth = 0;
		uint32_t seventh = 0;
		bool operator==(seen const&) const = default;
	};
	// A mark is recognised by its date: tag 2 is scheduled for today + 2, so each tag in a test
	// needs its own number. The scheduled record holds the low random value one higher than the
	// effect saw, hence the subtraction: 101 in the record reads back as 100.
	std::vector<seen> national_runs(uint16_t tag) const {
		std::vector<seen> out;
		for(auto const& r : ws->scheduled_national_events)
			if(r.e == national_marker && r.date == sys::date(today + tag))
				out.push_back(seen{r.n.index(), r.r_lo - 1, r.r_hi});
		return out;
	}
	std::vector<seen> provincial_runs(uint16_t tag) const {
		std::vector<seen> out;
		for(auto const& m : province_marks(tag))
			out.push_back(seen{m.primary, m.sixth, m.seventh});
		return out;
	}
};

// The option index counts from zero, so choice 1 selects the second option and must leave mark 2,
// not mark 1. The older record differs from p in its date alone, which proves that the date takes
// part in the match.
TEST_F(event_choices, a_national_choice_posted_twice_runs_its_option_once_with_the_stored_pair) {
	auto& s = *ws;
	s.current_scene.id = ui::scene_id::in_game;
	s.network_mode = sys::network_mode_type::single_player;
	auto const e = national_event({}, {{nation_mark(1), {}}, {nation_mark(2), {}}});
	event::pending_national_event const p{100, 200, 2, 3, sys::date(today), e, nation(1), slot_type::nation, slot_type::nation, 0};
	event::pending_national_event older = p;
	older.date = sys::date(today - 1);
	s.pending_national_events = {p, older};

	command::post::make_national_event_choice(s, p, 1);
	command::post::make_national_event_choice(s, p, 1);
	// The result counts commands run, not choices that took effect: the second finds its record
	// gone but is still counted.
	EXPECT_EQ(command::run_single_player_commands(s), 2u);

	// The option runs in the record's primary slot (nation index 2), with the stored pair.
	EXPECT_EQ(national_runs(2), (std::vector<seen>{{2, 100, 200}}));
	EXPECT_TRUE(national_runs(1).empty());
	ASSERT_EQ(s.pending_national_events.size(), 1u);
	EXPECT_EQ(s.pending_national_events[0].date, older.date);
}

TEST_F(event_choices, options_past_17_or_without_name_and_effect_leave_the_event_waiting) {
	auto& s = *ws;
	auto const e = free_national_event({}, {{nation_mark(1), {}}});
	// The options are filled in directly to get gaps and extremes: 0 has the mark from the helper,
	// 2 has only a name, 17 is the last usable index and 3 stays empty.
	auto& options = ws->container.free_national_event.options[e];
	options[2].name = dcon::text_key(1); // a name and no effect
	options[17] = sys::event_option{dcon::text_key(1), {}, nation_mark(17)};
	event::pending_free_national_event const p{5, 6, sys::date(today), e, nation(2)};
	s.pending_free_national_events = {p};
	auto choose = [&](uint8_t option) {
		command::free_national_event_choice_data d;
		d.r_lo = p.r_lo;
		d.r_hi = p.r_hi;
		d.date = p.date;
		d.e = p.e;
		d.option = option;
		command::execute_command(s, command::make_record(cmd::make_free_national_event_choice, nation(2), d));
	};

	choose(18);
	choose(255);
	choose(3); // neither name nor effect
	EXPECT_EQ(s.pending_free_national_events.size(), 1u);
	choose(17);
	EXPECT_TRUE(s.pending_free_national_events.empty());
	EXPECT_EQ(national_runs(17), (std::vector<seen>{{2, 5, 6}}));

	// The answer with option 17 consumed the record, so it is put back for the name-only case.
	s.pending_free_national_events = {p};
	choose(2); // removed, nothing runs
	EXPECT_TRUE(s.pending_free_national_events.empty());
	// The single record is still the mark of option 17, so the name-only option scheduled nothing.
	EXPECT_EQ(s.scheduled_national_events.size(), 1u);
}

TEST_F(event_choices, a_provincial_choice_is_answered_by_the_provinces_owner_at_execution) {
	auto& s = *ws;
	auto& c = s.container;
	auto const where = province(0);
	// The owner is read from the world, and the other nation is picked to differ from it, so the
	// test does not depend on who holds province 0.
	auto const owner = c.province_ownership.nation[where];
	ASSERT_TRUE(owner);
	auto const someone_else = owner == nation(1) ? nation(2) : nation(1);
	auto const e = provincial_event({}, {{province_mark(1), {}}});
	event::pending_provincial_event const p{30, 40, 4, sys::date(today), e, where, slot_type::nation, {}};
	s.pending_provincial_events = {p};
	command::provincial_event_choice_data d;
	d.r_lo = p.r_lo;
	d.r_hi = p.r_hi;
	d.from_slot = p.from_slot;
	d.date = p.date;
	d.e = p.e;
	d.p = p.p;
	d.ft = p.ft;

	// The former owner's answer is ignored.
	command::execute_command(s, command::make_record(cmd::make_provincial_event_choice, someone_else, d));
	EXPECT_EQ(s.pending_provincial_events.size(), 1u);
	// A record that differs in any field answers nothing.
	auto other = d;
	// The waiting record has from_slot 4, and all the other fields still agree, so this one
	// difference must be enough to refuse the rightful owner's answer.
	other.from_slot = 5;
	command::execute_command(s, command::make_record(cmd::make_provincial_event_choice, owner, other));
	EXPECT_EQ(s.pending_provincial_events.size(), 1u);

	command::execute_command(s, command::make_record(cmd::make_provincial_event_choice, owner, d));
	EXPECT_TRUE(s.pending_provincial_events.empty());
	// The receiver here is the index of the province the event happened in, not of the nation that
	// answered.
	EXPECT_EQ(provincial_runs(1), (std::vector<seen>{{0, 30, 40}}));

	// The free provincial kind likewise.
	auto const f = free_provincial_event({}, {{province_mark(2), {}}});
	s.pending_free_provincial_events = {event::pending_free_provincial_event{7, 8, sys::date(today), f, where}};
	command::free_provincial_event_choice_data fd;
	fd.r_lo = 7;
	fd.r_hi = 8;
	fd.date = sys::date(today);
	fd.e = f;
	fd.p = where;
	command::execute_command(s, command::make_record(cmd::make_free_provincial_event_choice, someone_else, fd));
	EXPECT_EQ(s.pending_free_provincial_events.size(), 1u);
	command::execute_command(s, command::make_record(cmd::make_free_provincial_event_choice, owner, fd));
	EXPECT_TRUE(s.pending_free_provincial_events.empty());
	EXPECT_EQ(provincial_runs(2), (std::vector<seen>{{0, 7, 8}}));
}

TEST_F(event_choices, an_observer_saves_the_game_without_a_tag) {
	test_support::temp_dir home;
	// The save folder is found through this variable, so the test writes into its own directory.
	// It applies to the whole process and is therefore unset at the end.
	setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1);
	auto& s = *ws;
	s.local_player_nation = dcon::nation_id{};
	command::execute_command(s, command::make_record(cmd::save_game, dcon::nation_id{}, command::save_game_data{0}));
	auto const folder = home.path() / "Sorvelin Engine" / "saved games";
	std::vector<std::string> names;
	// Iterating over a missing directory would throw; with this check a save that was not written
	// shows up as a count of zero.
	if(std::filesystem::exists(folder))
		for(auto const& entry : std::filesystem::directory_iterator(folder))
			names.push_back(entry.path().filename().string());
	ASSERT_EQ(names.size(), 1u);
	// Three underscores stand in the file name where a nation's tag would be, because there is no
	// local player nation.
	EXPECT_NE(names[0].find("-___-"), std::string::npos) << names[0];
	unsetenv("XDG_DOCUMENTS_DIR");
}

// "Save and quit" closes the program once the save is written; a plain save leaves it running.
TEST_F(event_choices, saving_and_quitting_asks_the_window_to_close_and_saving_alone_does_not) {
	test_support::temp_dir home;
	setenv("XDG_DOCUMENTS_DIR", home.path().c_str(), 1);
	// The quit request is looked for in SDL's event queue, which needs the events subsystem
	// running.
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
	// A quit event left over from earlier would make the plain save look as if it had asked to
	// close.
	SDL_FlushEvent(SDL_QUIT);
	auto quit_queued = [] { return SDL_HasEvent(SDL_QUIT) == SDL_TRUE; };
	auto& s = *ws;
	auto const folder = home.path() / "Sorvelin Engine" / "saved games";
	auto saves = [&] {
		size_t n = 0;
		if(std::filesystem::exists(folder))
			for([[maybe_unused]] auto const& entry : std::filesystem::directory_iterator(folder))
				++n;
		return n;
	};
	command::execute_command(s, command::make_record(cmd::save_game, dcon::nation_id{}, command::save_game_data{0}));
	EXPECT_EQ(saves(), 1u);
	EXPECT_FALSE(quit_queued());
	// The payload value 1 asks for quitting after the save; 0 above is the plain save.
	command::execute_command(s, command::make_record(cmd::save_game, dcon::nation_id{}, command::save_game_data{1}));
	EXPECT_TRUE(quit_queued());
	// SDL_HasEvent leaves the event in the queue, so it is removed here before other tests in the
	// process can see it.
	SDL_FlushEvent(SDL_QUIT);
	SDL_QuitSubSystem(SDL_INIT_EVENTS);
	unsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace

} // namespace event_choices_test
