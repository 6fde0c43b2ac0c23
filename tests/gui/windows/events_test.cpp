// The event windows on the fixture world: a pending event opens the window of its kind (a kind
// without a definition counts nothing), closed windows are reused from their pool, the option buttons
// post the choice for the local player only and close the window, expired windows close at the
// next game update, so do the windows of a replaced game, and open windows hold the clock only where
// the player asked for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/event_choices.hpp"
#include "core/settings/user_settings.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/events/event_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace events_test {

namespace {

struct world : test_support::window_world {
	dcon::nation_id player() {
		return s().local_player_nation;
	}
	// Gives the empty id when the title is unknown or no event bears it, so callers assert on the
	// id before relying on it. The test on key keeps an unknown title from matching an event whose
	// name is empty.
	dcon::national_event_id national(std::string_view title) {
		auto const key = s().find_key(title);
		for(uint32_t i = 0; i < s().container.national_event_size(); ++i) {
			dcon::national_event_id const e(uint16_t(i + 1));
			if(key && s().container.national_event.name[e] == key)
				return e;
		}
		return {};
	}
	event::pending_event harvest_fair() {
		event::pending_national_event r;
		// The numbers 11 and 22 only need to be recognisable: the option test expects to find them
		// again in the posted command.
		r.r_lo = 11;
		r.r_hi = 22;
		r.primary_slot = player().index();
		r.pt = event::slot_type::nation;
		// Dating the event today keeps it from counting as expired, which happens 30 days later.
		r.date = s().current_date;
		r.e = national("EVT_1001_NAME");
		r.n = player();
		return event::pending_event(r);
	}
	event::pending_event harvest_in_capital() {
		event::pending_provincial_event r;
		r.r_lo = 5;
		r.date = s().current_date;
		r.e = dcon::provincial_event_id(uint16_t(1));
		r.p = s().container.nation.capital[player()];
		return event::pending_event(r);
	}
	// The list follows the root's child order, where index 0 is the front. The window opened last
	// is therefore at [0], and tests that open two rely on that.
	std::vector<ui::event_window*> open_windows() {
		std::vector<ui::event_window*> out;
		for(int32_t i = 0; auto* c = s().ui_data.root->child_at(i); ++i) {
			if(auto* w = dynamic_cast<ui::event_window*>(c); w && w->is_visible())
				out.push_back(w);
		}
		return out;
	}
	int32_t open_count(ui::event_window_kind k) {
		return s().ui_data.event_window_open_counts[size_t(k)].load();
	}
	size_t pooled(ui::event_window_kind k) {
		return s().ui_data.event_window_pools[size_t(k)].size();
	}
	// Looks at direct children only and returns the first match in child order, or null when there
	// is none.
	template<typename T>
	T* child_of(ui::element& e) {
		for(int32_t i = 0; auto* c = e.child_at(i); ++i) {
			if(auto* found = dynamic_cast<T*>(c))
				return found;
		}
		return nullptr;
	}
	// Reading empties the queue. Tests call it once to throw away earlier commands before a press,
	// and keep the result in a local when they need to look at it more than once.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		return out;
	}
	// The first row's button of a window's option list (the last rows are the first items).
	template<typename T>
	T* option_button(ui::event_window& w, uint32_t option) {
		return find<T>(w, option);
	}

private:
	template<typename T>
	T* find(ui::element& e, uint32_t option) {
		// Both the button and the row holding it must be visible, so a hidden row does not count
		// as an offered option. T separates the choice button from the auto button of the same
		// option.
		if(auto* b = dynamic_cast<T*>(&e); b && e.is_visible() &&
			ui::query_up<ui::event_option_index>(s(), e.parent).value == option && e.parent && e.parent->is_visible())
			return b;
		for(int32_t i = 0; auto* c = e.child_at(i); ++i) {
			if(auto* found = find<T>(*c, option))
				return found;
		}
		return nullptr;
	}
};

// Copies the bytes out instead of casting, since the record's buffer need not be aligned for Data.
// The caller must check the record's type first, because nothing here tells whether Data is the
// right layout.
template<typename Data>
Data choice_payload(command::command_record const& r) {
	Data d;
	std::memcpy(&d, r.data.data(), sizeof(d));
	return d;
}

TEST(event_windows, closed_windows_are_reused_last_closed_first_at_their_defined_place) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_TRUE(w.harvest_fair().national.e);
	using k = ui::event_window_kind;
	EXPECT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	EXPECT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	auto const open = w.open_windows();
	ASSERT_EQ(open.size(), 2u);
	EXPECT_EQ(s.ui_data.root->child_at(0), open[0]) << "the second event is in front";
	EXPECT_EQ(w.open_count(k::national), 2);
	// The window opened first has been pushed back to index 1 by the second one.
	auto* first = open[1];
	auto* second = open[0];
	first->base_data.position_x = 7; // dragged away
	// The order of these two closes decides the reuse below: second goes into the pool last and so
	// has to come out first.
	EXPECT_TRUE(first->close(s));
	EXPECT_TRUE(second->close(s));
	// A repeated close must not count the window down again, which would take the open count from
	// 0 to -1, nor put it into the pool twice.
	EXPECT_FALSE(second->close(s)) << "a second close changes nothing";
	EXPECT_EQ(w.open_count(k::national), 0);
	EXPECT_EQ(w.pooled(k::national), 2u);
	EXPECT_TRUE(w.open_windows().empty());
	EXPECT_FALSE(first->is_visible());
	// A closed window is detached from the root and kept by the pool, so the pointers held here
	// stay usable.
	EXPECT_EQ(first->parent, nullptr);

	EXPECT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	ASSERT_EQ(w.open_windows().size(), 1u);
	EXPECT_EQ(w.open_windows()[0], second) << "the last closed comes back first";
	EXPECT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	EXPECT_EQ(w.open_windows()[0], first);
	// The pooled window still carried the 7 set above; opening has to put back the 200 of its
	// definition.
	EXPECT_EQ(first->base_data.position_x, 200) << "a dragged window reopens where its definition puts it";
	EXPECT_EQ(w.pooled(k::national), 0u);
	EXPECT_EQ(w.open_count(k::national), 2);
}

TEST(event_windows, each_kind_opens_its_own_window_and_a_missing_one_counts_nothing) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	using k = ui::event_window_kind;
	auto fair = w.harvest_fair();
	ASSERT_TRUE(fair.national.e);
	EXPECT_EQ(ui::window_kind_of(s, fair), k::national);
	// Named by an election with an issue: the election window, taken out of this world's definitions.
	if(auto const key = s.find_key("event_election_window"))
		s.ui_data.defs_by_name.erase(key);
	auto& ticks = s.national_definitions.on_election_tick;
	ticks.push_back(sys::fixed_election_event{1, fair.national.e, {}, dcon::issue_id(uint16_t(1)), 0});
	EXPECT_EQ(ui::window_kind_of(s, fair), k::election);
	EXPECT_FALSE(ui::open_pending_event_windows(s, fair));
	EXPECT_EQ(w.open_count(k::election), 0) << "a window never made holds no clock";
	EXPECT_TRUE(w.open_windows().empty());
	// The entry pushed above is the last one, so back() reaches it; only its issue is taken away,
	// and the event falls back to the national kind.
	ticks.back().issue_group = {};
	EXPECT_EQ(ui::window_kind_of(s, fair), k::national) << "an election entry without an issue";
	// A national window parked in its pool is never taken by a major event, election entry or not.
	EXPECT_TRUE(ui::open_pending_event_windows(s, fair));
	ASSERT_EQ(w.open_windows().size(), 1u);
	auto* national_window = w.open_windows()[0];
	EXPECT_EQ(national_window->window_kind(), k::national);
	EXPECT_TRUE(national_window->close(s));
	// The issue is restored before the event becomes major, so both conditions hold at once and
	// the result shows that major wins over election.
	ticks.back().issue_group = dcon::issue_id(uint16_t(1));
	s.container.national_event.is_major.set(fair.national.e, true);
	EXPECT_EQ(ui::window_kind_of(s, fair), k::major);
	EXPECT_TRUE(ui::open_pending_event_windows(s, fair));
	ASSERT_EQ(w.open_windows().size(), 1u);
	EXPECT_EQ(w.open_windows()[0]->window_kind(), k::major);
	EXPECT_NE(w.open_windows()[0], national_window);
	// The parked national window is still in its own pool, so the major window was not taken from
	// there.
	EXPECT_EQ(w.pooled(k::national), 1u);
	EXPECT_EQ(w.open_count(k::major), 1);
	EXPECT_EQ(ui::window_kind_of(s, w.harvest_in_capital()), k::provincial);
}

TEST(event_windows, an_option_posts_the_choice_for_the_local_player_and_closes_the_window) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const fair = w.harvest_fair();
	ASSERT_TRUE(ui::open_pending_event_windows(s, fair));
	// at() throws when no window is open, so a failed open ends the test here instead of reading
	// past the vector's end.
	auto* win = w.open_windows().at(0);
	auto* button = w.option_button<ui::event_option_button>(*win, 0);
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(button->text, "Celebrate the harvest");
	EXPECT_EQ(w.option_button<ui::event_option_button>(*win, 1), nullptr) << "one option";
	(void)w.posted();
	button->button_action(s);
	auto const posted = w.posted();
	ASSERT_EQ(posted.size(), 1u);
	// The type is checked before the payload is read, as it decides which data layout the bytes
	// have.
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::make_national_event_choice));
	EXPECT_EQ(posted[0].source, w.player());
	auto const d = choice_payload<command::national_event_choice_data>(posted[0]);
	EXPECT_EQ(d.r_lo, 11u);
	EXPECT_EQ(d.r_hi, 22u);
	EXPECT_EQ(d.e, fair.national.e);
	EXPECT_EQ(d.option, 0);
	EXPECT_TRUE(w.open_windows().empty());
	EXPECT_EQ(w.open_count(ui::event_window_kind::national), 0);
	EXPECT_EQ(s.container.national_event.auto_choice[fair.national.e], 0) << "a plain choice stores nothing";

	// The auto button stores the choice for later firings and answers this one.
	ASSERT_TRUE(ui::open_pending_event_windows(s, fair));
	auto* again = w.option_button<ui::event_auto_button>(*w.open_windows().at(0), 0);
	ASSERT_NE(again, nullptr);
	again->button_action(s);
	// The stored value is the option's number plus one: option 0 is stored as 1, which leaves 0
	// free to mean that no automatic choice is set.
	EXPECT_EQ(s.container.national_event.auto_choice[fair.national.e], 1);
	EXPECT_EQ(w.posted().size(), 1u);
	EXPECT_TRUE(w.open_windows().empty());
}

TEST(event_windows, a_window_left_open_for_another_nation_only_closes) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// A national event of the player, then the player takes another nation.
	ASSERT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	// A provincial event in the player's capital, then the capital changes hands.
	auto const local = w.player();
	auto const feast = w.harvest_in_capital();
	ASSERT_TRUE(feast.provincial.p);
	ASSERT_TRUE(ui::open_pending_event_windows(s, feast));
	auto windows = w.open_windows();
	ASSERT_EQ(windows.size(), 2u);
	// The provincial window was opened second and so lies in front, at index 0.
	auto* provincial = windows[0];
	auto* national = windows[1];
	ASSERT_EQ(provincial->window_kind(), ui::event_window_kind::provincial);

	(void)w.posted();
	// Picks an id that is sure to differ from the player's: player 1 gives 2, any other player
	// gives 1.
	dcon::nation_id const other(uint16_t(local.value == 1 ? 2 : 1));
	// The button is looked up while the nation is still the player's, so the press alone meets the
	// changed nation.
	auto* choose = w.option_button<ui::event_option_button>(*national, 0);
	ASSERT_NE(choose, nullptr);
	s.local_player_nation = other;
	choose->button_action(s);
	EXPECT_TRUE(w.posted().empty()) << "not the player's nation any more";
	// The player is put back before the second half, so that the change of owner is the only
	// reason left for the provincial choice to be refused.
	s.local_player_nation = local;

	auto* store = w.option_button<ui::event_option_button>(*provincial, 0);
	ASSERT_NE(store, nullptr);
	ASSERT_TRUE(provinces::change_province_owner(s, feast.provincial.p, other));
	store->button_action(s);
	EXPECT_TRUE(w.posted().empty()) << "not the player's province any more";
	EXPECT_TRUE(w.open_windows().empty()) << "both buttons still close their windows";
	EXPECT_EQ(w.open_count(ui::event_window_kind::national), 0);
	EXPECT_EQ(w.open_count(ui::event_window_kind::provincial), 0);
}

TEST(event_windows, an_expired_window_closes_at_the_next_update_but_never_a_reused_one) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const fair = w.harvest_fair();
	ASSERT_TRUE(ui::open_pending_event_windows(s, fair));
	auto* win = w.open_windows().at(0);
	// Day 29 is the last on which the window stays; day 30, set below, is the first on which an
	// update queues it for closing.
	s.current_date = fair.national.date + 29;
	win->dispatch_update(s);
	EXPECT_TRUE(s.ui_data.event_windows_to_close.empty());
	s.current_date = fair.national.date + 30;
	win->dispatch_update(s);
	win->dispatch_update(s);
	EXPECT_EQ(s.ui_data.event_windows_to_close.size(), 2u) << "queued at each update";
	// Answered before the queue ran, then reused for a fresh event: the stale entries must not close it.
	auto* button = w.option_button<ui::event_option_button>(*win, 0);
	ASSERT_NE(button, nullptr);
	// The press sends the window back to its pool while both queued entries still refer to it.
	button->button_action(s);
	auto fresh = w.harvest_fair();
	fresh.national.date = s.current_date;
	ASSERT_TRUE(ui::open_pending_event_windows(s, fresh));
	// The same window object now shows a live event. Running the queue must therefore not close a
	// window merely because an entry refers to it.
	ASSERT_EQ(w.open_windows().at(0), win);
	ui::close_queued_event_windows(s);
	EXPECT_EQ(w.open_windows().size(), 1u);
	EXPECT_EQ(w.open_count(ui::event_window_kind::national), 1);

	// The fresh event expires in turn and goes at the next game update.
	s.current_date = fresh.national.date + 30;
	win->dispatch_update(s);
	ui::close_queued_event_windows(s);
	EXPECT_TRUE(w.open_windows().empty());
	EXPECT_EQ(w.open_count(ui::event_window_kind::national), 0);
	EXPECT_TRUE(s.ui_data.event_windows_to_close.empty());
}

TEST(event_windows, a_fired_event_reaches_its_window_through_the_frame_update) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const fair = w.harvest_fair();
	ASSERT_TRUE(s.new_national_event_queue.push(fair.national));
	// The request is raised by hand because the test itself put the event into the queue.
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	ASSERT_EQ(w.open_windows().size(), 1u);
	EXPECT_EQ(w.open_count(ui::event_window_kind::national), 1);
	// With an automatic choice stored, the next firing is answered without a window.
	s.container.national_event.auto_choice[fair.national.e] = 1;
	(void)w.posted();
	ASSERT_TRUE(s.new_national_event_queue.push(fair.national));
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	// The one window counted here is the one from the first firing, still open; the second firing
	// added a command and no window.
	EXPECT_EQ(w.open_windows().size(), 1u);
	EXPECT_EQ(w.posted().size(), 1u);
}

// The event of an open window belongs to the game it fired in: a replaced game hides the window at
// once, forgets its event and parks it at the next game update, so that it no longer holds the clock.
TEST(event_windows, a_replaced_game_closes_the_open_windows_at_the_next_frame) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	ASSERT_EQ(w.open_windows().size(), 1u);
	// The pointer is kept now because open_windows can no longer find the window once it has left
	// the root.
	auto* const window = w.open_windows()[0];
	network::reload_own_state(s);
	ui::on_frame_ui(s);
	EXPECT_TRUE(w.open_windows().empty());
	EXPECT_EQ(window->parent, nullptr);
	EXPECT_EQ(w.pooled(ui::event_window_kind::national), 1u);
	EXPECT_EQ(w.open_count(ui::event_window_kind::national), 0);
	// The event's ids point into the game that was replaced, where the same number could mean
	// another row, so a parked window must not keep them.
	EXPECT_FALSE(window->event.national.e);
	EXPECT_TRUE(s.ui_data.event_windows_to_close.empty());
}

TEST(event_windows, open_windows_hold_the_clock_only_where_the_player_chose_pause) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& settings = s.user_settings.self_message_settings;
	auto& counts = s.ui_data.event_window_open_counts;
	using k = ui::event_window_kind;
	struct row {
		size_t setting;
		k kind;
	};
	// Each row pairs a message setting with the window kind it governs, so a setting read for the
	// wrong kind shows up as a failure.
	constexpr row rows[] = {{24, k::provincial}, {25, k::national}, {26, k::major}};
	for(auto const& r : rows) {
		// The counts are written directly and no window is opened, which lets each pass look at a
		// single kind with all others at 0.
		for(auto& c : counts)
			c.store(0);
		// 9 is 8 + 1 and lacks the bit of value 4, so an open window does not pause; the value 4
		// set below has that bit and does.
		settings[24] = settings[25] = settings[26] = 9;
		counts[size_t(r.kind)].store(1);
		EXPECT_FALSE(ui::events_pause_game(s)) << "default handling has no pause bit, setting " << r.setting;
		settings[r.setting] = 4;
		EXPECT_TRUE(ui::events_pause_game(s)) << r.setting;
		counts[size_t(r.kind)].store(0);
		EXPECT_FALSE(ui::events_pause_game(s)) << "no window of that kind open, setting " << r.setting;
	}
	settings[24] = settings[25] = settings[26] = 4;
	// The loop has left the other counts at 0, so the three election windows are all that could
	// pause, even with every listed setting asking for it.
	counts[size_t(k::election)].store(3);
	EXPECT_FALSE(ui::events_pause_game(s)) << "election windows never pause";

	// Open windows destroyed with the in-game root no longer hold the clock.
	for(auto& c : counts)
		c.store(0);
	// The national setting is still 4 from above, so a window that is really opened pauses the
	// game too.
	ASSERT_TRUE(ui::open_pending_event_windows(s, w.harvest_fair()));
	EXPECT_TRUE(ui::events_pause_game(s));
	// The new roots replace the one holding the window. If the count were not reset with it, the
	// clock would stay held by a window nobody can close.
	ui::make_interface_roots(s);
	EXPECT_FALSE(ui::events_pause_game(s));
	EXPECT_EQ(w.open_count(k::national), 0);
}

TEST(event_windows, texts_and_tooltips_of_fixed_and_free_events) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const fair = w.harvest_fair();
	ASSERT_TRUE(ui::open_pending_event_windows(s, fair));
	auto* win = w.open_windows().at(0);
	auto* title = w.child_of<ui::event_title_text>(*win);
	ASSERT_NE(title, nullptr);
	test_support::glyph_text glyphs;
	EXPECT_EQ(glyphs.of(title->text_layout, s, ui::definition_font(title->base_data)), "A Harvest Fair");
	// The first option is taken by itself 30 days after the event fired.
	auto* option = w.option_button<ui::event_option_button>(*win, 0);
	ASSERT_NE(option, nullptr);
	// These are the same 30 days after which the window expires.
	auto const auto_day = text::date_to_string(s, fair.national.date + 30);
	std::string const taken = "Chosen by itself on " + auto_day;
	// Only the beginning is compared, so whatever the tooltip says after the date does not matter
	// here.
	EXPECT_EQ(test_support::tooltip_of(w.s(), *option).substr(0, taken.size()), taken);

	auto* requirements = w.child_of<ui::event_requirements_icon>(*win);
	auto* odds = w.child_of<ui::event_odds_icon>(*win);
	ASSERT_NE(requirements, nullptr);
	ASSERT_NE(odds, nullptr);
	EXPECT_EQ(test_support::tooltip_of(w.s(), *requirements), "Requirements:Fired by other events.");
	EXPECT_EQ(test_support::tooltip_of(w.s(), *odds), "Odds:Fired by other events.");
	// The switch stays on for the rest of the test, which is why the free event's requirements
	// below also begin with its id.
	s.console_cheats.show_ids_in_tooltips = 1;
	EXPECT_EQ(test_support::tooltip_of(w.s(), *requirements),
		"Requirements:Nation Event ID:" + std::to_string(fair.national.e.value) + "Fired by other events.");

	// A free event with its legacy id; without a mean time it is always possible.
	ASSERT_GT(s.container.free_national_event_size(), 0u);
	dcon::free_national_event_id const free_event(uint16_t(1));
	event::pending_free_national_event r;
	r.e = free_event;
	r.n = w.player();
	r.date = s.current_date;
	// This is the largest 32-bit value, 4294967295; text made from it as a signed number would
	// read -1.
	s.container.free_national_event.legacy_id[free_event] = 0xFFFFFFFFu;
	// With the trigger removed no condition is listed, so the expected text ends after the legacy
	// id.
	s.container.free_national_event.trigger[free_event] = {};
	// The mean time is saved before it is cleared, because the last part of the test puts it back.
	auto const mtth = s.container.free_national_event.mtth[free_event];
	ASSERT_TRUE(mtth) << "the fixture's free event has a mean time to happen";
	s.container.free_national_event.mtth[free_event] = {};
	ASSERT_TRUE(ui::open_pending_event_windows(s, event::pending_event(r)));
	auto* free_window = w.open_windows().at(0);
	ASSERT_NE(free_window, win);
	EXPECT_EQ(test_support::tooltip_of(w.s(), *w.child_of<ui::event_requirements_icon>(*free_window)),
		"Requirements:Free Nation Event ID:1Legacy:4294967295");
	EXPECT_EQ(test_support::tooltip_of(w.s(), *w.child_of<ui::event_odds_icon>(*free_window)), "Odds:Always");
	// With its mean time the odds show its current value and its base (this event's 24 months has
	// no factors).
	EXPECT_TRUE(free_window->close(s));
	s.container.free_national_event.mtth[free_event] = mtth;
	ASSERT_TRUE(ui::open_pending_event_windows(s, event::pending_event(r)));
	auto* free_odds = w.child_of<ui::event_odds_icon>(*w.open_windows().at(0));
	ASSERT_NE(free_odds, nullptr);
	// The 24 months count 30 days each: 24 * 30 = 720. Without factors the product equals the
	// base, so both show 720.00.
	EXPECT_EQ(test_support::tooltip_of(w.s(), *free_odds), "Odds:product 720.00base 720.00");
}

TEST(event_windows, the_province_of_a_provincial_event_is_a_link_to_it) {
	world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const feast = w.harvest_in_capital();
	ASSERT_TRUE(ui::open_pending_event_windows(s, feast));
	auto* win = w.open_windows().at(0);
	auto* link = w.child_of<ui::event_province_link>(*win);
	ASSERT_NE(link, nullptr);
	EXPECT_EQ(link->text, text::key_to_plain_string(s, s.container.province.name[feast.provincial.p]));
	// The link leaves the scroll wheel unclaimed, though it does take the left button below.
	EXPECT_EQ(link->test_mouse(s, 1, 1, ui::mouse_probe::scroll), ui::message_result::unseen);
	// Starting from a zoom of 2 makes the 8 expected after the press a visible change.
	s.map_view.zoom = 2.0f;
	EXPECT_EQ(link->on_lbutton_down(s, 1, 1, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(s.map_view.selected_province, feast.provincial.p);
	EXPECT_EQ(s.map_view.zoom, 8.0f);
	// Province 0 does nothing, but the press is still taken.
	win->event.provincial.p = {};
	// The earlier press left the province selected, so the selection is cleared first; otherwise
	// the check below would see the old value.
	s.map_view.selected_province = {};
	EXPECT_EQ(link->on_lbutton_down(s, 1, 1, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_FALSE(s.map_view.selected_province);
}

} // namespace

} // namespace events_test
